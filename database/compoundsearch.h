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
// ">50 dec" and "~50" are all searchable.
//
// A search compares one field, the key field, with a term: as a substring
// (letters A to Z folded unless the search is case-sensitive) or, for the
// numeric fields with the numeric option, as a number strictly within the
// tolerance of the term's value. Each matching compound gives one entry of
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

// The result label of field 2 to 13 (English in both languages).
const char* CompoundResultLabel(int field);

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
};

// Searches the lines of the data file (without line ends). keyField is 2 to
// 13, or 0 for none; term is the key field's text. No key field and a term
// of only blanks give an empty text; otherwise the text starts with the
// separator line, with the summary "  Search results match: Viewed = v /
// Total = t  " written over it from its 21st character.
CompoundSearchResult SearchCompounds(const std::vector<std::string>& lines, int keyField,
                                     const std::string& term, const CompoundSearchOptions& options);

// The typed tolerance in thousandths: the number the text begins with
// (leading blanks skipped; 0 when none) times 1000, truncated toward zero and
// held within the int range.
int ToleranceThousandths(const std::string& text);
