#include "core/tabletokens.h"

#include <algorithm>
#include <charconv>

#include "core/storedline.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '-' || c == '+'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E'; }

// The characters that may part tokens under a rule; the CR of the Blanks
// rule and the '+' of the NonNumber rule are judged by their neighbours
// (Separates).
void MarkSeparators(const TableTokenRule& rule, bool (&may)[256]) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    switch (rule.separators) {
      case TableSeparators::Blanks: may[c] = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; break;
      case TableSeparators::Whitespace:
        may[c] = ch == ' ' || IsControlChar(ch) || (rule.alsoSeparates != '\0' && ch == rule.alsoSeparates);
        break;
      case TableSeparators::NonNumber: may[c] = !IsNumberChar(ch); break;
    }
  }
}

bool Separates(TableSeparators kind, const bool (&may)[256], std::string_view text, std::size_t i) {
  const char c = text[i];
  if (!may[static_cast<unsigned char>(c)]) return false;
  if (kind == TableSeparators::Blanks && c == '\r') return i + 1 == text.size() || text[i + 1] == '\n';
  if (kind == TableSeparators::NonNumber && c == '+')
    return !(i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E'));
  return true;
}

}  // namespace

int ScanTableToken(std::string_view token, int precision, double& value) {
  value = 0.0;
  const char first = token.empty() ? '\0' : token[0];
  // A word that begins with no sign, digit, point or exponent mark is no
  // number, and most labels are such words.
  if (!token.empty() && !(IsDigit(first) || IsSign(first) || first == '.' || first == 'e' || first == 'E'))
    return 13;
  // Plain decimals ("-12.5", "3", ".25"): what the scanner accepts of them
  // is plain, and from_chars rounds as its conversion does.
  if (token.size() <= static_cast<std::size_t>(NUMBER_SCAN_MAX_CHARS)) {
    std::size_t i = first == '-' ? 1 : 0, digits = 0, points = 0;
    for (; i < token.size(); ++i) {
      if (IsDigit(token[i]))
        ++digits;
      else if (token[i] == '.')
        ++points;
      else
        break;
    }
    if (i == token.size() && digits > 0 && points <= 1) {
      std::from_chars(token.data(), token.data() + token.size(), value);
      return 0;
    }
  }
  std::string text(token), accepted;
  char following = '\0';
  int rangeClass = 0, position = 0;
  return ParseNumber(text, accepted, NUMBER_SCAN_WHOLE_TEXT, precision, following, rangeClass, position,
                     value);
}

TableTokenReader::TableTokenReader(std::string_view text, const TableTokenRule& rule)
    : text_(text), rule_(rule), end_(std::min(text.size(), rule.limit)) {
  MarkSeparators(rule, separates_);
}

bool TableTokenReader::Next(TableToken& t) {
  std::size_t i = at_;
  for (; i < end_; ++i) {
    if (rule_.nulEnds && text_[i] == '\0') {
      at_ = end_;
      return false;
    }
    if (!Separates(rule_.separators, separates_, text_, i)) break;
    if (text_[i] == '\n') {
      ++line_;
      lineStart_ = i + 1;
    }
  }
  if (i >= end_) {
    at_ = end_;
    return false;
  }
  const std::size_t start = i;
  while (i < end_ && !(rule_.nulEnds && text_[i] == '\0') &&
         !Separates(rule_.separators, separates_, text_, i))
    ++i;
  at_ = i;
  t.text = text_.substr(start, i - start);
  t.offset = start;
  t.line = line_;
  t.column = static_cast<int>(start - lineStart_) + 1;
  t.atLimit = i == rule_.limit;
  t.value = 0.0;
  t.code = 13;
  t.kind = TableTokenKind::Label;
  if (!rule_.scan) return true;
  t.code = ScanTableToken(t.text, rule_.precision, t.value);
  if (t.code == 0) t.kind = TableTokenKind::Number;
  return true;
}

std::size_t TextReadEnd(std::string_view text, std::size_t limit) {
  text = text.substr(0, limit);
  return std::min(text.find('\0'), text.size());
}

void OddLineCheck::Add(const NumberPlace& number) {
  if (firstLine_ == 0) firstLine_ = number.line;
  if (open_.count > 0 && number.line != open_.line) {
    if (odd_.line == 0 && open_.count % 2 != 0) odd_ = open_;
    open_ = OddLine{};
  }
  open_.line = number.line;
  ++open_.count;
  open_.last = added_++;
  open_.offset = number.offset;
}

OddLine OddLineCheck::Result() const {
  // One line of numbers is a list read across, whatever its count.
  if (firstLine_ == 0 || open_.line == firstLine_) return OddLine{};
  if (odd_.line != 0) return odd_;
  return open_.count % 2 != 0 ? open_ : OddLine{};
}

void BlankNonNumberCharacters(std::string& text, std::size_t end) {
  bool may[256] = {};
  MarkSeparators(TableTokenRule{TableSeparators::NonNumber}, may);
  // An exponent mark is never blanked, so each '+' is judged by the
  // character typed before it.
  end = std::min(end, text.size());
  for (std::size_t i = 0; i < end; ++i)
    if (Separates(TableSeparators::NonNumber, may, text, i)) text[i] = ' ';
}
