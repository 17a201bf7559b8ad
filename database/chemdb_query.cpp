#include "database/chemdb_query.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb_cursor.h"
#include "database/chemdb_list.h"

namespace chemdb_engine {

namespace {

// A line of this many characters or more (without its line end) counts as
// empty for matching.
constexpr std::size_t kUselessLineChars = kFieldLineChars + 1;

}  // namespace

// What matching sees of a line.
std::string_view Matchable(std::string_view line) {
  return line.size() >= kUselessLineChars ? std::string_view() : line;
}

// The formula engine with the database's two options from the settings. It
// works on a copy of the size that the copy-back mode may write into; only
// with the copy-back flag 1 do at most kRecordSlotChars characters of the
// rewritten text return into `formula`. Returns the engine's value.
float ParseWithDbOptions(std::string& formula, FormulaCounts* counts, std::uint8_t* isotopeFlags,
                         std::uint8_t quiet) {
  char buffer[kFormulaRewriteBufferSize] = {};
  std::strncpy(buffer, formula.c_str(), sizeof buffer - 1);
  std::int32_t kind = 0;
  float charge = 0.0f;
  float second = 0.0f;
  const float mass =
      ParseFormulaMass(counts, static_cast<std::uint8_t>(g_ChemDbCopyBack), buffer, isotopeFlags, quiet,
                       static_cast<std::uint8_t>(g_ChemDbFormulaOptions), &kind, &charge, &second);
  buffer[sizeof buffer - 1] = '\0';
  if (g_ChemDbCopyBack == 1) formula = Cut(buffer, kRecordSlotChars);
  return mass;
}

std::string CompactComposition(const FormulaCounts* counts, const std::uint8_t* isotopeFlags) {
  std::vector<char> text(kCompositionTextSize);
  FormulaCompositionText(counts, text.data(), isotopeFlags, 1, text.size());
  return std::string(text.data());
}

}  // namespace chemdb_engine

using namespace chemdb_engine;

namespace {

// A numeric line or term as its number field reads a typed number (its
// blanks read away, the whole text one number in the single-precision
// range), so that every form a field accepts and stores ("1.5E3", "+801",
// "2.5e-3") is found by the value it stands for, and a value typed into a
// property search field reads as the field took it.
bool ReadChemDbNumber(std::string_view text, double& value) {
  return ReadTypedNumber(std::string(text), value, NUMBER_SCAN_SINGLE);
}

// The line keys of the query language.
struct KeyEntry {
  const char* key;
  int line;
  int groupSize;  // 0 for a single line
  int exact;      // 1 when the key always compares whole lines
};
const KeyEntry kKeys[] = {
    {"in", 2, 0, 0},  {"cas", 5, 0, 0}, {"mf", 8, 0, 0},  {"sf", 11, 0, 1}, {"fm", 10, 0, 0},
    {"co", 14, 0, 0}, {"ir", 35, 3, 0}, {"qu", 39, 0, 1}, {"de", 41, 0, 0}, {"mp", 54, 0, 0},
    {"bp", 73, 0, 0}, {"ip", 88, 0, 0}, {"na", 7, 4, 0},
};
const int kIrLines[] = {35, 36, 37};

bool IsNameLine(int line) { return line == 3 || line == 4 || line == 7 || line == 9; }

// A key word: fills `lines` with the line(s) it names (-1 for "?") and the
// kind; returns a parse status.
int ParseQueryKey(const std::string& word, std::vector<int>& lines, int& exactKey) {
  lines.clear();
  exactKey = 0;
  if (word == "?") {
    lines.push_back(-1);
    return CHEMDB_OK;
  }
  for (const KeyEntry& entry : kKeys) {
    if (word != entry.key) continue;
    exactKey = entry.exact;
    if (entry.groupSize == 3)
      lines.assign(std::begin(kIrLines), std::end(kIrLines));
    else if (entry.groupSize == 4)
      lines.assign(std::begin(kNameLines), std::end(kNameLines));
    else
      lines.push_back(entry.line);
    return CHEMDB_OK;
  }
  // A whole number names its line.
  std::size_t k = (!word.empty() && word[0] == '-') ? 1 : 0;
  if (k == word.size()) return CHEMDB_UNKNOWN_KEY;
  long long number = 0;
  for (; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') return CHEMDB_UNKNOWN_KEY;
    if (number < 1000000) number = number * 10 + (word[k] - '0');
  }
  if (word[0] == '-') number = -number;
  if (number < 1 || number >= kChemRecordLines) return CHEMDB_BAD_LINE_KEY;
  lines.push_back(static_cast<int>(number));
  return CHEMDB_OK;
}

// A value word for the term(s) of one key; fills `value`.
int ParseQueryValue(const std::string& word, int line, int exact, FormulaCounts* counts, std::string& value) {
  if (word.size() > kMaxQueryValueChars) return CHEMDB_VALUE_TOO_LONG;
  value = word;
  if (line == CHEM_COMPOSITION || line == CHEM_QUALITY_FORMULA) {
    std::uint8_t isotopeFlags[kFormulaElements] = {};
    if (ParseWithDbOptions(value, counts, isotopeFlags, 0) <= 0.0f) return CHEMDB_NOT_A_FORMULA;
    value = Cut(CompactComposition(counts, isotopeFlags), kRecordSlotChars);
    if (line == CHEM_QUALITY_FORMULA) MakeQualityFormula(value);
  }
  if (exact) value += '\n';
  return CHEMDB_OK;
}

void ReportStatus(int status) {
  switch (status) {
    case CHEMDB_VALUE_TOO_LONG: FormatErrorMessage(40, "50"); break;
    case CHEMDB_TOO_MANY_SEPARATORS: FormatErrorMessage(41, "18"); break;
    case CHEMDB_EMPTY_BETWEEN: FormatErrorMessage(42); break;
    case CHEMDB_BAD_SEPARATOR: FormatErrorMessage(43); break;
    case CHEMDB_KEY_TWICE: FormatErrorMessage(45); break;
    case CHEMDB_UNKNOWN_KEY: FormatErrorMessage(46); break;
    case CHEMDB_TOO_MANY_TERMS: FormatErrorMessage(47); break;
    case CHEMDB_MISSING_VALUE: FormatErrorMessage(20); break;
    default: break;  // 0, 1 and 9 add no message of their own
  }
}

}  // namespace

bool IsNumericChemLine(int line) {
  switch (line) {
    case 10:
    case 35:
    case 36:
    case 37:
    case 41:
    case 45:
    case 54:
    case 73:
    case 86:
    case 88:
    case 191: return true;
    default: return false;
  }
}

std::string ChemDbMassText(float mass) { return mass > 0.0f ? SingleFieldNumberText(mass) : std::string(); }

bool SameChemDbMass(const std::string& line, const std::string& other) {
  // By the field's scanner, not strtod: the search reads the line so, and a line it refuses is no mass.
  double a = 0.0, b = 0.0;
  return ReadTypedNumber(line, a, NUMBER_SCAN_SINGLE) && ReadTypedNumber(other, b, NUMBER_SCAN_SINGLE) &&
         static_cast<float>(a) == static_cast<float>(b);
}

std::string ComputedChemDbMassText(std::string formula) {
  if (formula.empty() || formula == " ") return std::string();
  FormulaCounts counts;
  std::uint8_t isotopeFlags[kFormulaElements] = {};
  const std::string message = g_ErrorMessage;  // a '?' in the formula words one even when quiet
  const float mass = ParseWithDbOptions(formula, &counts, isotopeFlags, 1);
  g_ErrorMessage = message;
  return ChemDbMassText(mass);
}

int ParseChemDbQuery(int languageCode, std::string& digits, ChemDbQuery& query, FormulaCounts* counts,
                     std::string& commandWord, int maintenanceMode, std::string& commandText, int& cursor,
                     int& wordStart) {
  (void)maintenanceMode;  // no maintenance commands exist
  query = ChemDbQuery();
  query.exact = commandWord == "sk";
  FormulaCounts local;
  if (!counts) counts = &local;

  // The query is the rest of the text, blanks inside it included: a value
  // such as a name of several words is searched for as typed. Only the
  // blanks around it, and around each key and value, are not part of it.
  const auto blank = [](char c) { return c == ' '; };
  std::size_t begin = std::min<std::size_t>(commandText.size(), cursor > 0 ? cursor : 0);
  std::size_t end = commandText.size();
  while (begin < end && blank(commandText[begin])) ++begin;
  while (end > begin && blank(commandText[end - 1])) --end;
  wordStart = static_cast<int>(begin);
  query.word = commandText.substr(begin, end - begin);
  commandWord = query.word;

  // The separators: "\" and "|" alternate, never two in a row, at most 35.
  int status = CHEMDB_OK;
  std::vector<std::size_t> separatorsAt;
  for (std::size_t k = begin; k < end && status == CHEMDB_OK; ++k) {
    const char c = commandText[k];
    if (c != '\\' && c != '|') continue;
    const int count = static_cast<int>(separatorsAt.size()) + 1;
    const char following = k + 1 < commandText.size() ? commandText[k + 1] : '\0';
    if (count > kMaxQuerySeparators)
      status = CHEMDB_TOO_MANY_SEPARATORS;
    else if (following == '\\' || following == '|')
      status = CHEMDB_EMPTY_BETWEEN;
    else if (count % 2 == 1 && c == '|')
      status = CHEMDB_BAD_SEPARATOR;
    else
      separatorsAt.push_back(k);
  }
  query.hasSeparators = !separatorsAt.empty() || status != CHEMDB_OK;

  if (status == CHEMDB_OK && query.hasSeparators) {
    // Key and value in turn, each the text between two separators; a group
    // key yields one term per line.
    const auto piece = [&](std::size_t w) {
      std::size_t from = w == 0 ? begin : separatorsAt[w - 1] + 1;
      std::size_t to = w < separatorsAt.size() ? separatorsAt[w] : end;
      while (from < to && blank(commandText[from])) ++from;
      while (to > from && blank(commandText[to - 1])) --to;
      return commandText.substr(from, to - from);
    };
    bool lastWasKey = false;
    std::vector<int> lines;
    int exactKey = 0;
    const std::size_t words = separatorsAt.size() + 1;
    for (std::size_t w = 0; w < words && status == CHEMDB_OK; ++w) {
      if (query.termCount >= kMaxQueryTerms) {
        status = CHEMDB_TOO_MANY_TERMS;
        break;
      }
      commandWord = piece(w);
      if (w % 2 == 0) {
        status = ParseQueryKey(commandWord, lines, exactKey);
        lastWasKey = true;
        continue;
      }
      lastWasKey = false;
      const int exact = (query.exact || exactKey) ? 1 : 0;
      // Only a single term or a group's last member is checked for a line
      // that an earlier term already names.
      for (int t = 0; t < query.termCount; ++t)
        if (query.terms[t].line == lines.back()) status = CHEMDB_KEY_TWICE;
      if (status != CHEMDB_OK) break;
      std::string value;
      status = ParseQueryValue(commandWord, lines.back(), exact, counts, value);
      if (status != CHEMDB_OK) break;
      const int size = lines.size() > 1 ? static_cast<int>(lines.size()) : 0;
      for (std::size_t m = 0; m < lines.size(); ++m) {
        if (query.termCount >= kMaxQueryTerms) {
          status = CHEMDB_TOO_MANY_TERMS;
          break;
        }
        QueryTerm& term = query.terms[query.termCount++];
        term.line = lines[m];
        term.value = value;
        term.exact = exact;
        term.groupSize = size;
        term.groupRest = size ? size - static_cast<int>(m) : 0;
      }
    }
    for (int t = 0; t < query.termCount; ++t) {
      QueryTerm& term = query.terms[t];
      if (IsNameLine(term.line)) ConvertCase(term.value, 0);
      std::string_view value = term.value;
      if (!value.empty() && value.back() == '\n') value.remove_suffix(1);
      term.isNumber = ReadChemDbNumber(value, term.number);
    }
    if (status == CHEMDB_OK && lastWasKey) status = CHEMDB_MISSING_VALUE;
  }
  if (status == CHEMDB_OK) {
    digits = LanguageDigits(languageCode);
  }
  ReportStatus(status);
  cursor = static_cast<int>(std::min(end + 1, commandText.size()));
  return status;
}

bool MatchRecordField(std::string_view line, int lineNumber, const ChemDbQuery& query,
                      ChemDbMatchState& state) {
  if (IsMarkerLine(line)) state = ChemDbMatchState();
  const std::string_view seen = Matchable(line);
  const bool numeric = IsNumericChemLine(lineNumber);
  for (int t = 0; t < query.termCount; ++t) {
    const QueryTerm& term = query.terms[t];
    if (term.line != lineNumber && term.line != -1) continue;
    if (state.flagged[t]) continue;
    bool satisfied;
    if (numeric) {
      double lineValue = 0.0;
      satisfied = term.isNumber && ReadChemDbNumber(seen, lineValue);
      if (satisfied) {
        const float difference = static_cast<float>(lineValue - term.number);
        satisfied = difference > -g_ChemDbTolerance && difference < g_ChemDbTolerance;
      }
    } else if (term.exact) {
      satisfied =
          term.value.size() == seen.size() + 1 && std::string_view(term.value).substr(0, seen.size()) == seen;
    } else {
      satisfied = seen.find(term.value) != std::string_view::npos;
    }
    if (!satisfied) continue;
    if (term.groupSize == 0) {
      state.flagged[t] = true;
      state.satisfied += 1;
    } else {
      // The group counts once, with all its members; its other members are
      // not tested again in this record.
      const int first = t - (term.groupSize - term.groupRest);
      for (int m = first; m < first + term.groupSize; ++m) state.flagged[m] = true;
      state.satisfied += term.groupSize;
      t = first + term.groupSize - 1;
    }
  }
  return query.termCount > 0 && state.satisfied == query.termCount;
}
