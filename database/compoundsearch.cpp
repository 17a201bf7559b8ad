#include "database/compoundsearch.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/textutil.h"
#include "shell/recordfile.h"

namespace {

const char* const kLabels[] = {"Name:",           "Formula:",          "CAS:",
                               "Appearance:",     "FW (g/mol):",       "MP (C):",
                               "BP (C):",         "Density (g/mL):",   "Solubility (g/100mL):",
                               "Qual. solubility:", "Misc.(1):",       "Misc.(2):"};

constexpr size_t kLabelColumn = 22;
constexpr size_t kCompressedColumn = 50;
// Characters of a field compared in the substring search.
constexpr size_t kComparedChars = 200;

std::string FoldAToZ(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

// The standard conversion of text to a number: leading blanks skipped, then a
// sign, digits, a decimal point and an exponent; 0 when no number begins the
// text. Only decimal notation is read.
double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t j = i;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
  size_t digits = 0;
  while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++digits;
  if (j < text.size() && text[j] == '.') {
    ++j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++digits;
  }
  if (digits == 0) return 0.0;
  if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
    size_t k = j + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
      while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
      j = k;
    }
  }
  double value = std::strtod(text.substr(i, j - i).c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

void AppendEntry(std::string& out, const std::vector<std::string>& fields, int keyField,
                 bool compressed) {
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

const char* CompoundResultLabel(int field) {
  if (field < COMPOUND_NAME || field > COMPOUND_LAST_FIELD) return "";
  return kLabels[field - COMPOUND_NAME];
}

int ToleranceThousandths(const std::string& text) {
  double thousandths = std::trunc(LeadingNumber(text) * 1000.0);
  if (thousandths >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (thousandths <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(thousandths);
}

CompoundSearchResult SearchCompounds(const std::vector<std::string>& lines, int keyField,
                                     const std::string& term, const CompoundSearchOptions& options) {
  CompoundSearchResult result;
  if (keyField < COMPOUND_NAME || keyField > COMPOUND_LAST_FIELD) return result;
  if (term.find_first_not_of(' ') == std::string::npos) return result;
  const std::string folded = options.caseSensitive ? term : FoldAToZ(term);

  const bool numeric = options.numeric && IsNumericCompoundField(keyField);
  const double target = LeadingNumber(term);
  const double tolerance = static_cast<float>(options.toleranceThousandths / 1000.0);
  bool termHasDigit = false;
  for (char c : term)
    if (std::isdigit(static_cast<unsigned char>(c))) termHasDigit = true;

  std::string& out = result.text;
  out = std::string(94, '*') + "\r\n";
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
    if (!inRecord) continue;
    ++lineNo;
    if (lineNo < COMPOUND_NAME || lineNo > COMPOUND_LAST_FIELD) continue;
    const std::string& text = line;
    if (lineNo == keyField) {
      if (numeric) {
        float v = ExtractNumber(text);
        matched = termHasDigit && v != EXTRACT_NUMBER_NONE && v > target - tolerance &&
                  v < target + tolerance;
      } else {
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

  char summary[96];
  std::snprintf(summary, sizeof summary, "  Search results match: Viewed = %i / Total = %i  ",
                result.viewed, result.total);
  for (size_t i = 0; summary[i] && 20 + i < out.size(); ++i) out[20 + i] = summary[i];
  return result;
}
