// The element data files of dats\datfiles\atomdef\ and their readers: the
// element descriptions (one file per language), the nuclear data of the
// stable isotopes, the magnetic susceptibility table, and the unstable
// isotopes and decay lists, which are stored scrambled.
//
// Every reader opens its file, reads it from the start and closes it within
// the one call; nothing is cached, so the element window always shows the
// files as they are on disk. No reader parses numbers: every field is text
// shown as it stands. Lines of any length are read whole (a CR before the
// line feed is dropped). A file that cannot be opened reads as an empty one;
// each reader's *why (when not null) tells why a file that is there (a
// folder, pipe or device in its place, say) could not be read, and is
// FileFailure::None when the file was read or is missing.
//
// Description files (ngrstoff.dat Norwegian, egrstoff.dat English): the
// description of element Z is line 4Z, one paragraph; lines 4Z-3 to 4Z-1 hold
// Z, the symbol and the name and are never read.
//
// isotope.dat: records that begin with a "\" line; record line 2 is the key
// "%s[%d]" (symbol and mass number), lines 3 to 10 are fields 1 to 8: spin,
// (not shown), magnetogyric ratio, relative receptivity, magnetic moment,
// quadrupole moment, resonance frequency, (not shown).
//
// suscept.dat: record Z (the Z-th "\" line) belongs to element Z; its lines
// 2 to 21 are fields 1 to 20, six rows of substance, temperature and molar
// susceptibility in fields 1 to 18.
//
// uisotope.dat and decay.dat, the scrambled files: every physical line has a
// parity (1 for odd line numbers, counted from 1 over the whole file). A
// record begins with a line whose first byte is the record marker of that
// line's parity; record Z belongs to element Z and each of its further
// lines, descrambled, is one display line. The plain sources live in
// resources/atomdef/ and the packer (PackScrambledSource) writes the stored
// form.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/datafile.h"

// The system's names of the six files.
extern const char kNorwegianTextFile[];
extern const char kEnglishTextFile[];
extern const char kIsotopeDataFile[];
extern const char kSusceptibilityFile[];
extern const char kUnstableIsotopeFile[];
extern const char kDecayFile[];
// The description file of the current language.
const char* ElementTextFile();

// Rows a description may fill: a longer one stops here.
constexpr int kMaxDescriptionRows = 98;
// The width the element window wraps its descriptions to.
constexpr int kDescriptionWidth = 77;
constexpr int kIsotopeFieldCount = 8;
constexpr int kSusceptibilityFieldCount = 20;

// The description of element z in the current language (g_LanguageCode 47
// Norwegian, otherwise English), wrapped by whole words into rows of at most
// width-1 characters: a row ends at the last word end that keeps it below the
// width, the blank after it is dropped, a run of blanks wraps like a word,
// and a word of width-1 or more characters is cut hard after width-1
// characters. An empty description gives one empty row. Returns the number
// of rows (0 when the file cannot be opened or has no line 4z), at most
// kMaxDescriptionRows; rows holds exactly that many.
int LoadElementText(std::vector<std::string>& rows, int z, int width, FileFailure* why = nullptr);
// The wrap alone, on a given text.
int WrapDescription(const std::string& text, int width, std::vector<std::string>& rows);

// The eight fields of the first isotope.dat record whose key line equals
// key exactly (case and blanks count). Absent fields stay empty.
void ReadIsotopeDataRecord(const std::string& key, std::vector<std::string>& fields,
                           FileFailure* why = nullptr);
// The twenty fields of record z of suscept.dat; absent ones stay empty.
void ReadSusceptibilityRecord(int z, std::vector<std::string>& fields, FileFailure* why = nullptr);
// Hands each display line of record z of a scrambled file (a system name
// such as kUnstableIsotopeFile), descrambled and in file order, to sink.
void ReadScrambledRecord(const std::string& systemName, int z,
                         const std::function<void(const std::string&)>& sink, FileFailure* why = nullptr);

// The record markers of the scrambled form, by parity. Both lie outside the
// scrambled codes 32..127 and are neither TAB, CR nor LF, so no data line can
// begin a record.
char ScrambledRecordMarker(int parity);
// One stored line into its display text, in place: the text ends at the first
// line feed; each code 32..127 is shifted by the parity's amount (modulo the
// 96 codes) and then substituted; other bytes stay as they are.
void DescrambleLine(std::string& line, int parity);
// The inverse of DescrambleLine for that parity.
void ScrambleLine(std::string& line, int parity);

// Turns a plain source (lines without line ends) into the stored lines of a
// scrambled file. The source may begin with comment lines; then each element
// from 1 to 103 in order has a "\" line holding its atomic number and symbol
// ("\26 Fe") followed by its display lines. Refuses (false and a reason in
// *error, naming the source line) a missing, repeated or out-of-order element,
// a symbol that is not the element's, and any byte outside 32..126 and
// 160..255 other than TAB, and the two record markers.
bool PackScrambledSource(const std::vector<std::string>& source, std::vector<std::string>& stored,
                         std::string* error);
