#include "database/compoundsearch.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "core/numscan.h"
#include "core/textutil.h"
#include "shell/recordfile.h"

namespace {

// Labels of fields 2 to 13 in order, indexed by field minus COMPOUND_NAME; AppendEntry pads each
// to kLabelColumn, so none may be longer than that column (the longest here has 21 characters).
const char* const kLabels[] = {"Name:",
                               "Formula:",
                               "CAS:",
                               "Appearance:",
                               "FW (g/mol):",
                               "MP (C):",
                               "BP (C):",
                               "Density (g/mL):",
                               "Solubility (g/100mL):",
                               "Qual. solubility:",
                               "Misc.(1):",
                               "Misc.(2):"};

// A compressed entry pads the key value to kCompressedColumn; a key of that length or longer is
// followed by the name with no blank between them.
constexpr size_t kLabelColumn = 22;
constexpr size_t kCompressedColumn = 50;
// Characters of a field compared in the substring search.
constexpr size_t kComparedChars = 200;

// Only bytes A to Z are folded, so letters outside ASCII keep their case in both the term and the
// field.
std::string FoldAToZ(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

void AppendEntry(std::string& out, const std::vector<std::string>& fields, int keyField, bool compressed) {
  if (compressed) {
    const std::string& key = fields[keyField - COMPOUND_NAME];
    out += key;
    if (key.size() < kCompressedColumn) out.append(kCompressedColumn - key.size(), ' ');
    out += fields[0];
    out += "\r\n";
    return;
  }
  for (int f = COMPOUND_NAME; f <= COMPOUND_LAST_FIELD; ++f) {
    std::string label = kLabels[f - COMPOUND_NAME];
    out += label;
    out.append(kLabelColumn - label.size(), ' ');
    out += fields[f - COMPOUND_NAME];
    out += "\r\n";
  }
  out += std::string(94, '*') + "\r\n";
}

}  // namespace

// A blank text skips the reading, so value stays 0 and thousandths becomes 0. Truncation goes
// toward zero: "0.0259" gives 25.9 and then 25, and "-1.5" gives -1500. The clamp comes before the
// cast because converting an out-of-range double to int is undefined.
bool ReadToleranceThousandths(const std::string& text, int& thousandths) {
  double value = 0.0;
  if (text.find_first_not_of(" \t") != std::string::npos && !ReadStrictNumber(text, value)) return false;
  const double scaled = std::trunc(value * 1000.0);
  thousandths = scaled >= static_cast<double>(INT_MAX)   ? INT_MAX
                : scaled <= static_cast<double>(INT_MIN) ? INT_MIN
                                                         : static_cast<int>(scaled);
  return true;
}

namespace {

// Where the number of a stored value stands: after blanks and one sign of
// comparison, up to the text's end, a blank or "(". False for a text with
// nothing after the sign.
bool ValueNumberAt(const std::string& text, size_t& start, size_t& length) {
  start = text.find_first_not_of(' ');
  if (start != std::string::npos && (text[start] == '<' || text[start] == '>' || text[start] == '~'))
    start = text.find_first_not_of(' ', start + 1);
  if (start == std::string::npos) return false;
  const size_t end = text.find_first_of(" (", start);
  length = end == std::string::npos ? text.size() - start : end - start;
  return true;
}

}  // namespace

// A value passes when its number reads alone and ExtractNumber, reading the whole text as the
// search does, gives the same float. A blank text passes because the search has nothing in it to
// miss.
bool IsSearchableCompoundValue(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return true;
  size_t start = 0, length = 0;
  double value = 0.0;
  return ValueNumberAt(text, start, length) &&
         ReadStrictNumber(text.substr(start, length), value, NUMBER_SCAN_SINGLE) &&
         ExtractNumber(text) == static_cast<float>(value);
}

std::string SearchableCompoundNumber(const std::string& text) {
  size_t start = 0, length = 0;
  double value = 0.0;
  if (!ValueNumberAt(text, start, length)) return "";
  const std::string number = text.substr(start, length);
  if (!ReadStrictNumber(number, value, NUMBER_SCAN_SINGLE)) return "";
  std::string written;
  for (size_t i = 0; i < number.size(); ++i) {
    // The mark is tested on the original text, so "2.5E+3" loses its "+", while a sign at the
    // start, with nothing before it, is kept.
    const bool afterMark = i > 0 && (number[i - 1] == 'e' || number[i - 1] == 'E');
    if (number[i] == '+' && afterMark) continue;
    written += number[i] == 'e' ? 'E' : number[i];
  }
  // An unchanged number is either found already or cannot be helped by rewriting, so nothing is
  // offered.
  if (written == number) return "";
  std::string rewritten = text;
  rewritten.replace(start, length, written);
  // The rewrite is offered only if the whole text with it passes the check: "1.5e+3 dec" becomes
  // "1.5E3 dec", which passes, so "1.5E3" is returned.
  return IsSearchableCompoundValue(rewritten) ? written : "";
}

CompoundSearchResult SearchCompounds(const std::vector<std::string>& lines, int keyField,
                                     const std::string& term, const CompoundSearchOptions& options) {
  CompoundSearchResult result;
  // An out-of-range key field (0 included) or a blank term returns empty text with both counts at
  // zero.
  if (keyField < COMPOUND_NAME || keyField > COMPOUND_LAST_FIELD) return result;
  if (term.find_first_not_of(' ') == std::string::npos) return result;
  const std::string folded = options.caseSensitive ? term : FoldAToZ(term);

  // The numeric option applies only to fields 6 to 10; with any other key field the search falls
  // back to the substring comparison.
  const bool numeric = options.numeric && IsNumericCompoundField(keyField);
  double target = 0.0;
  if (numeric && !ReadStrictNumber(term, target)) {
    result.unreadableNumber = true;
    return result;
  }
  // The tolerance is rounded to float like the stored values: 25 thousandths gives 0.025f, widened
  // back to double.
  const double tolerance = static_cast<float>(options.toleranceThousandths / 1000.0);

  std::string& out = result.text;
  out = std::string(94, '*') + "\r\n";
  // Twelve slots: fields 2 to 13 at index field minus 2.
  std::vector<std::string> fields(COMPOUND_LAST_FIELD - 1);
  bool inRecord = false;
  bool matched = false;
  int lineNo = 0;
  for (const std::string& line : lines) {
    if (IsMarkerLine(line)) {
      inRecord = true;
      matched = false;
      for (std::string& f : fields) f.clear();
      lineNo = 0;
      continue;
    }
    // Lines before the first marker belong to no record.
    if (!inRecord) continue;
    ++lineNo;
    if (lineNo < COMPOUND_NAME || lineNo > COMPOUND_LAST_FIELD) continue;
    const std::string& text = line;
    if (lineNo == keyField) {
      if (numeric) {
        // Compared as the field stores its values, in single precision,
        // where the typed 2.17 and the stored 2.17 are one: the equal value
        // matches whatever the tolerance (0 included), the others strictly
        // within it.
        const float v = ExtractNumber(text);
        // With target 2.17 and tolerance 0.01, low is 2.16f and high is 2.18f, and a stored 2.18
        // is excluded because the bounds are strict. With a negative tolerance, low exceeds high
        // and nothing matches.
        const float low = static_cast<float>(target - tolerance),
                    high = static_cast<float>(target + tolerance);
        matched = v != EXTRACT_NUMBER_NONE &&
                  ((tolerance >= 0.0 && v == static_cast<float>(target)) || (v > low && v < high));
      } else {
        // Only the first kComparedChars characters are searched, so a term that reaches past them
        // never matches.
        std::string compared = text.substr(0, kComparedChars);
        if (!options.caseSensitive) compared = FoldAToZ(compared);
        matched = compared.find(folded) != std::string::npos;
      }
    }
    fields[lineNo - COMPOUND_NAME] = text;
    if (lineNo == COMPOUND_LAST_FIELD && matched) {
      ++result.total;
      if (out.size() < kCompoundResultLimit) {
        AppendEntry(out, fields, keyField, options.compressed);
        ++result.viewed;
      }
    }
  }

  // The copy stops at the summary's NUL or at the text's end, so the text never grows. With no
  // match, the 96-character text reads 20 stars, the summary and then the remaining stars.
  char summary[96];
  std::snprintf(summary, sizeof summary, "  Search results match: Viewed = %i / Total = %i  ", result.viewed,
                result.total);
  for (size_t i = 0; summary[i] && 20 + i < out.size(); ++i) out[20 + i] = summary[i];
  return result;
}
