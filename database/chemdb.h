// The chemicals database engine: the file list, the 200-line record, the
// key\value query language, the walk to the next matching record across the
// files, browsing, and create, overwrite and delete.
//
// The list file (dats\opendats.dat, one entry a line, Windows-1252, CR LF):
//   line 1, 2   headers beginning with "*" (skipped)
//   then        one database file per line, nothing between them, named
//               relative to the data folder with backslashes; each "?" takes
//               the next digit of LANGUAGE_CODE_DIGITS ("047" or "044"), so
//               "dats\kjemdb\uorg??.dat" opens dats\kjemdb\uorg04.dat
//   then        the end entry, a file that opens and holds no record (an
//               empty file of zero bytes; the window's name list passes over
//               any line containing "avslutt.dat")
//   last        a line beginning with "*"
// The walk's counting (where the database ends, the last record, the file
// steps) relies on exactly this layout.
//
// A database file: records of 200 lines, each opened by a lone "\" line (the
// marker, line 1 of the record), the last record followed by a lone "\" line
// (the end marker); a file of n records has n + 1 lines beginning with "\".
// Lines in front of the first marker belong to no record, so a file without
// any marker (a damaged one) holds none; a record's lines end at the next
// marker. The last marker with nothing but empty lines after it is the end
// marker, so a blank line after it is no record; a file that ends in a
// record (a line with text after its last marker), its end marker missing,
// holds that record too. A missing file is an empty one: it holds no
// record, and a new record stored in it creates it.
// Lines end with CR LF; LF is read as a line end too, and a lone CR inside
// a line is data.
// Lines 2 to 198 and 200 are short fields: a field line of 49 or more
// characters is seen as empty by matching.
// Line 199 is the data sheet text (at most 30007 characters), its line
// breaks stored as BEL; a record created or overwritten gets line 200 empty.
// A rewrite writes every line it does not replace back byte for byte, line
// end included, whatever its length and content; a line it writes in place
// of one it read ends as that line did, and the others as the file ends its
// lines (LF in a file where no LF follows a CR, CR in a file that only CR
// ends, else CR LF). A rewrite that would make the file larger than
// kDataFileSizeLimit, which no read takes, writes nothing. An overwrite
// replaces only the lines the user changed and those computed from the
// formula, and writes all 200 lines of a record the file cut short.
//
// Every search, step and edit reads the files sequentially, through one
// record cursor (ChemDbRecords below) that holds the record rules above;
// nothing is indexed or cached between commands, except the bytes of the
// file that the record on show came from: an edit of that file is written
// only while the file still holds exactly them. The database's files are
// the run of file lines the list begins with; a file it names a second
// time holds no record there, and the files are read in the list's order
// while they stay within kChemDbFilesByteLimit together: the first file
// that would bring them past it, and every file after it, is refused as
// too large. An edit writes nothing that would make a file read drop out,
// nor, while a file is left out, make the files larger. An edit keeps no more
// than the file as read, those bytes and the file as rewritten: of its
// lines, only where the record edited lies. Files are only ever opened
// read-only; a rewrite goes through a scratch file beside the database file and an
// atomic rename, so a failed edit leaves the file byte for byte as it was.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/formula.h"

// ---- Files ------------------------------------------------------------------

// The list's system name, also as boxes name it.
constexpr const char* kChemDbFileList = "dats\\opendats.dat";

// The longest line of the list that can name a file: a path holds at most
// 4095 characters (PATH_MAX with its end).
constexpr std::size_t kLongestFileNameChars = 4095;

// The most lines the list may have. Each line that names a file costs a
// look-up at every step and search, and a database is a few files (the
// shipped list has six lines), so a list of more is damaged, not large.
constexpr std::size_t kChemDbListLineLimit = 1024;

// The most bytes the database's files hold together: twice the largest
// file, so that a database whose one file is near the limit still has room
// for others beside it, while a list of a thousand lines that name large
// files (or one large file under a thousand names) costs about one read of
// this.
constexpr std::size_t kChemDbFilesByteLimit = 2 * kDataFileSizeLimit;

// Reads the list's lines as LineWalker cuts them. A list of more than
// kChemDbListLineLimit lines (FileFailure::TooManyLines) or with a line
// longer than kLongestFileNameChars (FileFailure::BadName, *longLine then
// the number of the first such line, from 1) is damaged: it is refused
// whole (ReadStatus::Failed) before a path is made of any line, so that one
// box says what is wrong with the list.
bool ReadChemDbFileList(std::vector<std::string>& list, ReadStatus* status = nullptr,
                        FileFailure* why = nullptr, std::size_t* longLine = nullptr);

// The window's name list: the name line (line 3, cut to 255 characters) of
// each record with a name, file by file as the walks number the list's
// files (passing over the end entry, "avslutt.dat"), at most `limit`. The
// files that cannot be read are counted also past the limit, as far as
// their open tells without reading them.
struct ChemDbNameList {
  std::vector<std::string> names;
  bool full = false;  // more names than the limit
  // The list itself could not be read (ReadChemDbFileList).
  ReadStatus listStatus = ReadStatus::Read;
  FileFailure listWhy = FileFailure::None;
  std::size_t listLine = 0;
  // The files that are there but could not be read, the first named.
  int unread = 0;
  std::string firstUnread;
  FileFailure firstWhy = FileFailure::None;
  // It was not read because the files before it hold as many bytes as
  // the database's files may hold together (kChemDbFilesByteLimit).
  bool firstPastLimit = false;
};
ChemDbNameList ReadChemDbNames(std::size_t limit);

// ---- The record -------------------------------------------------------------

constexpr int kChemRecordLines = 200;
constexpr int kRecordSlotCount = 201;         // slots 0 to 200
constexpr std::size_t kRecordSlotChars = 51;  // a slot holds at most this
constexpr std::size_t kFieldLineChars = 48;   // longest useful field line
constexpr std::size_t kDataSheetTextChars = 30007;
constexpr int kDataSheetSections = 10;  // each ended by "|"

// Record lines that the system names (line n of a record, the marker is 1).
enum ChemRecordLine : int {
  CHEM_MARK = 1,
  CHEM_INDEX = 2,             // searched by a query word without keys
  CHEM_NAME = 3,              // capitals
  CHEM_ALTERNATIVE_NAME = 4,  // capitals
  CHEM_CAS_NUMBER = 5,
  CHEM_ENGLISH_NAME = 7,  // capitals
  CHEM_FORMULA = 8,
  CHEM_EXTRA_NAME = 9,     // capitals, no window field
  CHEM_FORMULA_MASS = 10,  // numeric; ChemDbMassText when computed on save
  CHEM_COMPOSITION = 11,   // compact composition text, computed on save
  CHEM_COLOUR = 14,
  CHEM_APPEARANCE = 22,
  CHEM_ODOUR = 27,
  CHEM_IR_FIRST = 35,         // 35, 36, 37: numeric, searched together
  CHEM_QUALITY_FORMULA = 39,  // composition without counts, computed on save
  CHEM_DENSITY_PREFIX = 40,
  CHEM_DENSITY = 41,  // kg/dm3, numeric
  CHEM_VAPOUR_DENSITY_PREFIX = 44,
  CHEM_VAPOUR_DENSITY = 45,  // air = 1, numeric
  CHEM_MELTING_POINT_PREFIX = 53,
  CHEM_MELTING_POINT = 54,  // degrees Celsius, numeric
  CHEM_BOILING_POINT_PREFIX = 72,
  CHEM_BOILING_POINT = 73,  // degrees Celsius, numeric
  CHEM_VAPOUR_PRESSURE_TEMPERATURE = 84,
  CHEM_VAPOUR_PRESSURE_PREFIX = 85,
  CHEM_VAPOUR_PRESSURE = 86,  // kPa, numeric
  CHEM_FLASH_POINT_PREFIX = 87,
  CHEM_FLASH_POINT = 88,  // degrees Celsius, numeric
  CHEM_REFERENCES = 157,
  CHEM_DATA_SHEET_NUMBER = 159,
  CHEM_REVISED = 160,
  CHEM_ENVIRONMENT_HAZARD = 169,  // symbol codes, at most 2 characters
  CHEM_HEALTH_HAZARD = 170,       // "T+" stored as "Tx"
  CHEM_FIRE_HAZARD = 171,         // "F+" stored as "Fx"
  CHEM_MANUFACTURER = 175,
  CHEM_SOLUBILITY_TEMPERATURE = 180,
  CHEM_LABEL = 181,
  CHEM_TOXICITY_METHOD = 182,
  CHEM_TOXICITY = 183,
  CHEM_SOLUBILITY = 184,
  CHEM_SOLVENTS = 185,
  CHEM_ADMINISTRATIVE_NORM_UNIT = 187,
  CHEM_ADMINISTRATIVE_NORM = 188,
  CHEM_FLAMMABILITY_LIMITS = 189,  // vol.%
  CHEM_PERMITTIVITY_TEMPERATURE = 190,
  CHEM_PERMITTIVITY = 191,  // numeric
  CHEM_PACKAGING = 193,
  CHEM_OTHER = 194,
  CHEM_TLV_VALUE = 195,
  CHEM_TLV_UNIT = 196,
  CHEM_DATA_SHEET = 199,  // the data sheet text
  CHEM_LAST_LINE = 200,   // always written empty
};

// Lines that a search compares as numbers.
bool IsNumericChemLine(int line);

// The records of one database file's bytes, as every walk reads them: the
// search, the steps, the edits and the window's name list. Each rule of the
// record is here once:
// - a marker line is a line, as LineWalker cuts them, that IsMarkerLine
//   (core/storedline.h) takes for one: it begins with kMarkerChar, "\";
// - record n runs from the n-th marker line up to the next marker line or
//   the end of the bytes; the lines in front of the first marker belong to
//   no record;
// - a record has lines when a line stands between its marker line and the
//   next marker line (or the end): a marker right before another, or at the
//   end, is a record of no lines, which no step shows;
// - the end marker is the last marker line when nothing but empty lines
//   follow it: it opens no record;
// - the records held are the marker lines less the end marker.
// Whole runs of marker lines, and of lines in a record nothing looks into,
// are passed by looking at the bytes 16 at a time, so that any walk costs
// about a read of the bytes, whatever the records hold.
class ChemDbRecords {
 public:
  struct Record {
    int number = 0;         // from 1; 0 for no record
    std::size_t begin = 0;  // where its marker line begins
    std::size_t body = 0;   // where its marker line ends: its line 2 begins
    std::size_t end = 0;    // where the next marker line begins, or the size
    explicit operator bool() const { return number > 0; }
    bool HasLines() const { return end > body; }
  };

  explicit ChemDbRecords(std::string_view bytes);
  std::string_view Bytes() const { return bytes_; }

  // The marker lines, the end marker among them; and the records held.
  int Markers() const;
  int Held() const;
  bool IsEndMarker(const Record& record) const;

  // Record `number` (the end marker's number too); none past the markers.
  Record At(int number) const;
  Record First() const { return At(1); }
  // The record after `record`: the marker line at its end; none there.
  Record After(const Record& record) const;
  // The first record with lines from `record` on (itself when it has
  // some); none, also where only the end marker follows.
  Record WithLinesFrom(const Record& record) const;
  // The last record with lines before `record` (of the whole file for no
  // record); none when there is none.
  Record WithLinesBefore(const Record& record) const;
  // The record whose bytes hold the byte at `at`, from `record` on.
  Record Holding(const Record& record, std::size_t at) const;
  // Calls take(record number, line) with line n (2 or more) of every
  // record that has one, the end marker not, in order, until take returns
  // false.
  void EachLine(int n, const std::function<bool(int, std::string_view)>& take) const;
  // A walker over the lines from `at` (where a line begins) on.
  LineWalker LinesFrom(std::size_t at) const;

 private:
  Record MarkerAt(std::size_t begin, int number) const;
  std::size_t NextLine(std::size_t at) const;
  std::size_t Find(std::size_t from, std::size_t to, bool marker) const;
  std::size_t FindLast(std::size_t from, std::size_t to, bool marker) const;
  std::size_t CountMarkers(std::size_t from, std::size_t to) const;
  std::size_t NthMarker(std::size_t from, std::size_t n, std::size_t* missing) const;
  std::size_t EndMarker() const;

  std::string_view bytes_;
  LineWalker lines_;
  char end_;                                       // what ends a line: LF, or CR in a text without LF
  mutable int markers_ = -1;                       // counted at the first ask
  mutable std::size_t endMarker_ = kNotLookedFor;  // where it begins; npos for none
  static constexpr std::size_t kNotLookedFor = std::string_view::npos - 1;
};

// ---- Shared buffers (process-wide) --------------------------------------------

// Slot n holds line n of a record without its line end, at most
// kRecordSlotChars characters.
using RecordSlotArray = std::array<std::string, kRecordSlotCount>;

// The data sheet text of the current record (line 199): ten sections, each
// ended by "|", line breaks as CR LF; at most kDataSheetTextChars characters.
extern std::string g_DataSheetText;

// The current record's hazard symbol codes (lines 170, 171, 169), at most two
// characters each; the database window copies them from and to the slots.
extern std::string g_HealthHazardSymbol;
extern std::string g_FireHazardSymbol;
extern std::string g_EnvironmentHazardSymbol;

// g_LanguageCode in decimal padded with zeros to three characters ("047").
extern std::string LANGUAGE_CODE_DIGITS;
void BuildLanguageCodeDigits();

// ---- Where the engine stands ---------------------------------------------------------

// The place: the position counters, the file being walked and the current
// record's lines. A window that must come back to a record (a search that
// finds nothing) keeps this one value and puts it back whole; the names
// below are its parts, as every command reads and writes them.
struct ChemDbPlace {
  int fileNumber = 0;     // list entry being walked, 1 = first file; 0 past the end
  int recordNumber = 0;   // current record in its file; an edit code while an edit runs
  int editRecord = 0;     // record a search starts after, or an edit applies to
  int lastEdit = 0;       // what recordNumber held when the last walk began
  int recordsBefore = 0;  // records in the files before the current one
  // The base name of the database file being walked (after the last
  // backslash, up to the first "."), at most 77 characters.
  std::string fileBaseName;
  // The current record. Slot 0 belongs to nobody; the database window uses
  // slots 0 to 5 and 100 to 105 as scratch space while it builds a search.
  RecordSlotArray slots;
};
extern ChemDbPlace g_ChemDbPlace;

extern int& g_ChemDbFileNumber;
extern int& g_ChemDbRecordNumber;
extern int& g_ChemDbEditRecord;
extern int& g_ChemDbLastEdit;
extern int& g_ChemDbRecordsBefore;
extern std::string& g_ChemDbFileBaseName;
extern RecordSlotArray& RecordSlots;

// ---- The data sheet window's hand-over ------------------------------------------

extern int g_DataSheetState;         // 0 no window, 1 idle, 2 load at next activation, 3 packing
extern int g_DataSheetWarning;       // 0, 1 "|" replaced, 2 a section removed, 3 both
extern int g_PhraseTransferPending;  // set by the phrase lists, cleared by the data sheet
// Set by the data sheet window while it exists (null otherwise): packs its
// ten fields into g_DataSheetText now, as its activation would (state 3, then 1).
extern void (*g_PackOpenDataSheet)();

// The steps through the database's records, each a button of the window.
// ChemDbCommand takes one (TakeStep in database/chemdb_cursor.cpp) in a
// switch that names every code and has no default, so a code added here
// and not taken there fails every build (-Werror=switch in the root
// CMakeLists.txt). Each step passes records of no lines (a marker right
// before the next, in a damaged file), as ">" does.
enum class ChemDbStep {
  First,     // "<<": the first record of the database
  Next,      // ">": the record after the one on show, from the place
  Back,      // "<": the last record before the one on show
  Last,      // ">>": the last record of the database
  NextFile,  // "Fil >": the first record of the next file that holds one
  BackFile,  // "Fil <": the first record of the file "<" from its first record reaches
};

// The edit a command makes, each a button of the window; none for a search
// or a step. While an edit runs, g_ChemDbRecordNumber holds its code, and
// after it g_ChemDbLastEdit does, so that the search that follows starts at
// the edited place (ChemDbEditCodeOf reads it back).
enum class ChemDbEditCode : int {
  None = 0,
  Delete = -1,        // "d": the record on show
  InsertAfter = -2,   // "i": a new record after the one on show
  InsertBefore = -3,  // "b": a new record before it
  Overwrite = -4,     // "c": the record on show
};

// The edit code a position counter holds; None for a record number.
ChemDbEditCode ChemDbEditCodeOf(int counter);

// File number 1, the record numbers, last edit and records before 0.
void ResetChemDbPosition();

// ---- List lines and record preparation --------------------------------------------

// 1 for a line to skip (begins with "*" or is empty; left unchanged), else 0
// after turning the line (given without its line end), in place, into the
// file name to open: each "?" takes the next unused digit while digits remain.
int ExpandLanguageCode(std::string& line, const std::string& digits);

// The quality formula of a compact composition text, in place: digits and
// "." outside brackets are dropped; an isotope's mass number right after
// "(" or "[" stays. "H4C" -> "HC", "H[2]2O" -> "H[2]O".
std::string& MakeQualityFormula(std::string& text);

// The formula mass as line 10 of a record and the window's mass field hold
// it, in a form the numeric search and the field read back
// (SingleFieldNumberText, the shortest text that reads back as the mass:
// "18.01528", "1.00794E+25", "2380289E+30"); empty for no mass (0 or less)
// and for one that no form within the reach of a single-precision number
// holds (1E37 and more).
std::string ChemDbMassText(float mass);

// Whether two mass lines hold the same mass as the field reads them (a
// single-precision value). A save keeps a mass line that holds the mass it
// computes as the line stands, so that a record stored in an earlier form
// ("18.015280") is not rewritten for the form alone, and so does the
// window's mass field when the formula field is left; a changed mass is
// written as ChemDbMassText writes it.
bool SameChemDbMass(const std::string& line, const std::string& other);

// The mass line a save computes from a formula while the automatic formula
// mass is on (PrepareChemRecord): ChemDbMassText of the formula engine's
// mass with the database's options. Writes no message.
std::string ComputedChemDbMassText(std::string formula);

// Prepares the slots and g_DataSheetText for storing (create, overwrite):
// data sheet cleaned and its line breaks turned into BEL, slots cleaned,
// names in capitals, formula mass (when automatic formula mass is on),
// composition and quality formula computed from the formula in slot 8.
// Cleaning drops the control characters (but the data sheet's tabs and
// line breaks) first and then puts a blank before a backslash that begins
// what is left, so that no line stored reads as a record marker: the rules
// of core/storedline.h.
void PrepareChemRecord(RecordSlotArray& slots, FormulaCounts* counts);

// ---- Query --------------------------------------------------------------------

constexpr int kMaxQueryTerms = 17;  // a query word holds at most 17 terms
constexpr int kMaxQuerySeparators = 35;
constexpr std::size_t kMaxQueryValueChars = 50;

struct QueryTerm {
  int line = 0;       // record line, -1 for the key "?"
  std::string value;  // an exact term's value ends with "\n"
  int exact = 0;      // 0 substring, 1 whole line
  int groupSize = 0;  // members of the term's group (0 for a single term)
  int groupRest = 0;  // members from this one to the group's end
  // The value as a number field reads it, read once when the query is
  // parsed: a numeric line is compared with it, and a value that is no
  // number matches no numeric line.
  bool isNumber = false;
  double number = 0.0;
};

struct ChemDbQuery {
  std::array<QueryTerm, kMaxQueryTerms + 1> terms;
  int termCount = 0;
  bool hasSeparators = false;
  bool exact = false;  // command word "sk"
  std::string word;    // the query word of a search without keys
};

// Parse status values (0 accepted); the status with its error code is
// reported through FormatErrorMessage, except 1 and 9 (see ChemDbCommand).
enum : int {
  CHEMDB_OK = 0,
  CHEMDB_BAD_LINE_KEY = 1,         // numeric key outside 1 to 199, no message
  CHEMDB_VALUE_TOO_LONG = 2,       // code 40, "50"
  CHEMDB_TOO_MANY_SEPARATORS = 3,  // code 41, "18"
  CHEMDB_EMPTY_BETWEEN = 4,        // code 42
  CHEMDB_BAD_SEPARATOR = 5,        // code 43
  CHEMDB_KEY_TWICE = 6,            // code 45
  CHEMDB_UNKNOWN_KEY = 7,          // code 46
  CHEMDB_TOO_MANY_TERMS = 8,       // code 47
  CHEMDB_NOT_A_FORMULA = 9,        // the formula engine's message stands
  CHEMDB_MISSING_VALUE = 35,       // code 20
};

// Parses the query that follows the command word in commandText (the
// cursors as SplitWord left them after the command word): the rest of the
// text, blanks inside it included ("na\VANN, DESTILLERT" is one term);
// the blanks around the query and around each key and value are dropped.
// The command word buffer receives the query, then each key and value read.
// maintenanceMode is always 0 here.
int ParseChemDbQuery(int languageCode, std::string& digits, ChemDbQuery& query, FormulaCounts* counts,
                     std::string& commandWord, int maintenanceMode, std::string& commandText, int& cursor,
                     int& wordStart);

// ---- Walk ------------------------------------------------------------------------

enum class ChemDbEdit { None, Delete, Insert, Overwrite };

// Per-record match state of MatchRecordField.
struct ChemDbMatchState {
  int satisfied = 0;
  std::array<bool, kMaxQueryTerms + 1> flagged{};
};

// Tests one line (without its line end) of a record against the terms;
// returns true when the record is found on this line. A numeric line
// (IsNumericChemLine) and its terms are read as a number field reads a
// typed number and match within g_ChemDbTolerance.
bool MatchRecordField(std::string_view line, int lineNumber, const ChemDbQuery& query,
                      ChemDbMatchState& state);

// Walk results.
enum : int { CHEMDB_WALK_DONE = 0, CHEMDB_WALK_END = 3, CHEMDB_WALK_NOT_OPENED = 4 };

// Walks one database file (its resolved path): a search, or the rewrite of a
// pending edit. *written (when not null) is set true when an edit rewrote
// the file.
int WalkChemDbFile(RecordSlotArray& slots, FormulaCounts* counts, const std::string& path,
                   const ChemDbQuery& query, ChemDbEdit edit, bool* written = nullptr);

// ---- Commands ----------------------------------------------------------------------

// How the last edit command went.
enum class ChemDbEditOutcome {
  NotAnEdit,   // the command was a search
  Written,     // the file was rewritten
  NotWritten,  // the rewrite failed (FileFailure::TooLarge: the file would
               // grow past kDataFileSizeLimit, or the files together past
               // kChemDbFilesByteLimit), nothing written
  NotThere,    // the file holds no record at the place the edit applies to
               // (nothing was shown from it): nothing written
  ReadFailed,  // the list or the database file could not be read
  Changed,     // the file is no longer as the record on show was read from
               // it (another window or program wrote it): nothing written
};

// An edit refused because it would take the files together past their
// limit, or further past it.
struct ChemDbRoomRefusal {
  // The first file the limit already leaves out ("" for none): the edit
  // would have made the files before it larger still.
  std::string leftOut;
  // A later name of the list for the edited file, a second link to it
  // ("" for none): the save gives the edited name a new file, and that
  // name keeps the bytes the file holds now, which then count apart.
  std::string parted;
};

// What one command did.
struct ChemDbResult {
  // The parse status: 0 when the query was accepted, found or not.
  int status = CHEMDB_OK;
  // Whether an edit reached the file.
  ChemDbEditOutcome outcome = ChemDbEditOutcome::NotAnEdit;
  // Why a file could not be read or written, and that file's system name
  // ("dats\kjemdb\uorg04.dat"; "" when none failed). A search or a step
  // reports only a list or the first database file it read that is there
  // but cannot be read: the walk passes over such a file as over one that
  // holds no record. A step that reaches the end of the database has
  // passed every file of the list: it reports the first of them that
  // cannot be read, also one before the file it began in, as far as its
  // open tells.
  FileFailure why = FileFailure::None;
  std::string file;
  // Such a failure (FileFailure::TooLarge) is of the database's files
  // together, not of the file alone: the file was left out for
  // kChemDbFilesByteLimit, or an edit would have grown its file past what
  // the other files leave of it (which would leave the file, or one after
  // it, out of the database), or, while a file is left out, would have
  // made the files larger still.
  bool pastFilesLimit = false;
  // More of an edit refused for the files together.
  ChemDbRoomRefusal room;
};

// Runs one command. commandWord "s" (substring) or "sk" (whole lines) with
// commandText "s <query word> ..." for a search, cursors as SplitWord left
// them after the command word, and no edit code; or an empty word and text
// with an edit code, cursors 0.
// `step` (a search's text then "s ") takes that step instead of looking for
// the query's next match: it reads only the files it passes, as they are
// now ("<" the file on show back to the record it reaches, ">>" every file
// once). With no record to reach, "<" and "Fil <" show the record on show
// again (the first of the database when none is on show); ">" and "Fil >"
// past the last record reach the end of the database, as a search that
// finds nothing does (file number 0), and the caller shows the first record.
// linesAsRead (when not null) gives a create the lines of a record another
// window or program removed while it was on show, as they were read
// (ShownChemDbRecordLines): each line the slots still give as it was
// loaded is stored as read, not cut to a slot, unless a CR inside it would
// end it in the file as it now ends its lines.
ChemDbResult ChemDbCommand(std::string& commandWord, std::string& commandText, RecordSlotArray& slots,
                           ChemDbEditCode editCode, int& cursor, int& wordStart, FormulaCounts* counts,
                           std::optional<ChemDbStep> step = std::nullopt,
                           const std::vector<std::string>* linesAsRead = nullptr);

// Where the record on show now stands in the file it was shown from, as
// that file now is (another window or program may have written it since):
// the number of the record whose name line equals name, letter case
// ignored (of several, the one nearest to nearRecord), or 0 when no record
// has that name or the file cannot be read. *records (when not null) is the
// number of records the file now holds. A file that no longer holds what
// was shown is read into memory already held (ShownFile::LetGo), its bytes
// as shown let go: from then on an edit finds it changed and
// ShownChemDbRecordLines gives nothing, until a record is shown again; so
// the lines of the record on show as read are taken before.
int FindShownChemDbRecord(const std::string& name, int nearRecord, int* records = nullptr);

// The lines of record `record` (the marker first, each whole, without its
// line end) of the file the record on show was read from, as that file was
// when it was read: at most the kChemRecordLines that an edit stores, how
// many lines the record may have; empty when it holds no such record.
std::vector<std::string> ShownChemDbRecordLines(int record);

// The window shows no record (its database holds none): the file a record
// was last shown from no longer holds the record on show.
void ForgetShownChemDbFile();

// The memory every walk and step reads a database file into, kept for the
// next file: a search reads the whole database, and fresh memory for each
// file would cost more than reading it. The window's name list reads into
// it too, so a large file takes its memory once. A record shown takes this
// memory whole when its file fills about that much of it, leaving the
// memory its file held in its place, and a copy of its bytes otherwise (a
// small file read where a large one was), so that this keeps the large
// file's memory; an edit of the file on show makes the new bytes here, and
// the file after FILE CHANGED is read here too. The file on show is not
// read into it again while it holds what was shown. So, whatever the
// order of the files and the clicks, a large file is held once beside the
// file on show, and a click that reads it again reads it into memory
// already held.
FileReadBuffer& ChemDbReadBuffer();

// The window has closed: the memory that the walks keep for the next file
// and the bytes of the file a record was last shown from are given back,
// so that a large database file costs nothing once its window is gone.
void ReleaseChemDbMemory();
