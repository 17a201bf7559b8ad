// The catalogue of inorganic compounds (dats\datfiles\atomdata\eninordb.dat,
// one file for both languages) and its search.
//
// Compound record, the lines after the "\" marker:
//   1 empty
//   2 Name (the list key)            8 Boiling point, degrees Celsius
//   3 Formula, without blanks         9 Density, g/mL
//   4 CAS number                     10 Solubility in water, g/100 mL
//   5 Appearance                     11 Qualitative solubility
//   6 Formula weight, g/mol ("%g")   12 Misc.(1)
//   7 Melting point, degrees Celsius 13 Misc.(2)
//   14 to 19 empty
// Every field is free text of at most 199 characters; the numeric fields 6
// to 10 are searched by the first number that stands in them, so "801",
// ">50 dec" and "~50" are all searchable. The editor stores no value there
// that this reading would take for another number ("2,28" read as 2).
//
// A search compares one field, the key field, with a term: as a substring
// (letters A to Z folded unless the search is case-sensitive) or, for the
// numeric fields with the numeric option, as a number equal to the term's
// value in single precision, as the field is stored (so a tolerance of 0
// finds the equal values), or strictly within the tolerance of it. Each matching compound gives one entry of
// the result text, a block of twelve labelled lines or, compressed, one line
// with the key field's value and the name.
#pragma once

#include <string>
#include <vector>

constexpr const char* kCompoundFilePath = "dats\\datfiles\\atomdata\\eninordb.dat";

// Field numbers of the compound record.
enum : int {
  COMPOUND_NAME = 2,
  COMPOUND_FORMULA = 3,
  COMPOUND_FORMULA_WEIGHT = 6,
  COMPOUND_SOLUBILITY = 10,
  COMPOUND_LAST_FIELD = 13,
  COMPOUND_RECORD_FIELDS = 19,
};

// Characters of a field that an editor or search field takes.
constexpr size_t kCompoundFieldChars = 199;
// The result text stops taking entries at this length.
constexpr size_t kCompoundResultLimit = 209070;

inline bool IsNumericCompoundField(int field) {
  return field >= COMPOUND_FORMULA_WEIGHT && field <= COMPOUND_SOLUBILITY;
}

struct CompoundSearchOptions {
  bool caseSensitive = false;
  bool numeric = false;
  bool compressed = false;
  int toleranceThousandths = 0;
};

struct CompoundSearchResult {
  std::string text;  // empty when there was nothing to search for
  int viewed = 0;
  int total = 0;
  // A numeric search whose term is no number ("2,16", ">50", "abc"): nothing
  // was searched, and the window says so.
  bool unreadableNumber = false;
};

// Searches the lines of the data file (without line ends). keyField is 2 to
// 13, or 0 for none; term is the key field's text. No key field and a term
// of only blanks give an empty text; a numeric search needs a term that is
// one number and nothing else (ReadStrictNumber). Otherwise the text starts
// with the separator line, with the summary "  Search results match: Viewed
// = v / Total = t  " written over it from its 21st character.
CompoundSearchResult SearchCompounds(const std::vector<std::string>& lines, int keyField,
                                     const std::string& term, const CompoundSearchOptions& options);

// The typed tolerance in thousandths: the number times 1000, truncated
// toward zero and held within the int range; a text of only blanks is 0.
// False, with thousandths unchanged, when the text is not one number.
bool ReadToleranceThousandths(const std::string& text, int& thousandths);

// True when the numeric search finds a stored value of a numeric field by
// the number it was typed with: an empty text, or one that begins (after
// blanks and one sign of comparison <, > or ~) with one number, ended by the
// text's end, a blank or "(", and read by the search as that number. So
// "500 dec", "180 (sublimes)" and ">50" pass, while "2,28", "abc" and a
// lone "dec." do not.
bool IsSearchableCompoundValue(const std::string& text);

// The search reads a power of ten only with a capital E and no plus sign
// (ExtractNumber reads "1.5e3" as 1.5): for a value whose number reads but
// is found by another, the number as the search reads it ("1.5e3" gives
// "1.5E3", "2.5E+3" "2.5E3"). Empty for any other text.
std::string SearchableCompoundNumber(const std::string& text);
