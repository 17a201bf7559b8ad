#include "core/tabletokens.h"

#include <algorithm>
#include <charconv>

#include "core/storedline.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '-' || c == '+'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E'; }

// Which characters part tokens under a rule: a table of the characters
// that may, the CR of the Blanks rule and the '+' of the NonNumber rule
// judged by their neighbours.
class Separators {
 public:
  explicit Separators(const TableTokenRule& rule) : kind_(rule.separators) {
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      switch (kind_) {
        case TableSeparators::Blanks: may_[c] = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; break;
        case TableSeparators::Whitespace:
          may_[c] =
              ch == ' ' || IsControlChar(ch) || (rule.alsoSeparates != '\0' && ch == rule.alsoSeparates);
          break;
        case TableSeparators::NonNumber: may_[c] = !IsNumberChar(ch); break;
      }
    }
  }

  bool At(const std::string& text, std::size_t i) const {
    const char c = text[i];
    if (!may_[static_cast<unsigned char>(c)]) return false;
    if (kind_ == TableSeparators::Blanks && c == '\r') return i + 1 == text.size() || text[i + 1] == '\n';
    if (kind_ == TableSeparators::NonNumber && c == '+')
      return !(i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E'));
    return true;
  }

 private:
  TableSeparators kind_;
  bool may_[256] = {};
};

}  // namespace

int ScanTableToken(const std::string& token, int precision, double& value) {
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
  std::string text = token, accepted;
  char following = '\0';
  int rangeClass = 0, position = 0;
  return ParseNumber(text, accepted, NUMBER_SCAN_WHOLE_TEXT, precision, following, rangeClass, position,
                     value);
}

void ReadTableTokens(const std::string& text, const TableTokenRule& rule, std::vector<TableToken>& tokens) {
  // The tokens' texts keep their room from call to call.
  std::size_t used = 0;
  const Separators separates(rule);
  const std::size_t n = std::min(text.size(), rule.limit);
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < n;) {
    if (rule.nulEnds && text[i] == '\0') break;
    if (separates.At(text, i)) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !(rule.nulEnds && text[i] == '\0') && !separates.At(text, i)) ++i;
    if (used == tokens.size()) tokens.emplace_back();
    TableToken& t = tokens[used++];
    t.text.assign(text, start, i - start);
    t.offset = start;
    t.line = line;
    t.column = static_cast<int>(start - lineStart) + 1;
    t.atLimit = i == rule.limit;
    t.code = ScanTableToken(t.text, rule.precision, t.value);
    t.kind = TableTokenKind::Label;
    if (t.code == 0) {
      t.kind = TableTokenKind::Number;
    } else if (t.text.size() > 2 && t.text.front() == '[' && t.text.back() == ']') {
      double inside = 0.0;
      const int code = ScanTableToken(t.text.substr(1, t.text.size() - 2), rule.precision, inside);
      if (code == 0) {
        t.kind = TableTokenKind::BracketedNumber;
        t.code = 0;
        t.value = inside;
      }
    }
  }
  tokens.resize(used);
}

OddLine FirstOddLine(const std::vector<NumberPlace>& numbers) {
  OddLine odd;
  if (numbers.empty() || numbers.front().line == numbers.back().line) return odd;
  for (std::size_t k = 0; k < numbers.size();) {
    std::size_t next = k;
    while (next < numbers.size() && numbers[next].line == numbers[k].line) ++next;
    if ((next - k) % 2 != 0) {
      odd.line = numbers[k].line;
      odd.count = static_cast<int>(next - k);
      odd.last = next - 1;
      return odd;
    }
    k = next;
  }
  return odd;
}

void BlankNonNumberCharacters(std::string& text, std::size_t end) {
  const Separators separates(TableTokenRule{TableSeparators::NonNumber});
  // An exponent mark is never blanked, so each '+' is judged by the
  // character typed before it.
  end = std::min(end, text.size());
  for (std::size_t i = 0; i < end; ++i)
    if (separates.At(text, i)) text[i] = ' ';
}
