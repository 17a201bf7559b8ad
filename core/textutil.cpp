/*
 * String helpers that treat each std::string as if NUL-terminated: tests for characters and
 * substrings, scanners that find where a number or bracket ends, in-place edits with int positions
 * that are clipped to the text, and rewrites of formula text (signs, case, exponents). No function
 * keeps state between calls; SplitWord's place lives in the caller's cursor, which must start at
 * 0. Length overruns in SplitWord and ReadInputLine go to FormatErrorMessage with code 18 and the
 * limit in the argument.
 */
#include "core/textutil.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/errors.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Character at i, or NUL past the end: the texts behave as NUL-terminated.
char At(const std::string& text, int i) {
  return (i >= 0 && i < static_cast<int>(text.size())) ? text[i] : '\0';
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Windows-1252 codes of the Norwegian letters.
constexpr unsigned char kSmallAE = 230, kCapitalAE = 198;
constexpr unsigned char kSmallOSlash = 248, kCapitalOSlash = 216;
constexpr unsigned char kSmallARing = 229, kCapitalARing = 197;

// Only ASCII letters and the three Norwegian small letters change; every other byte, accented or
// not, is returned as it is.
char ToUpper1252(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  switch (static_cast<unsigned char>(c)) {
    case kSmallAE: return static_cast<char>(kCapitalAE);
    case kSmallOSlash: return static_cast<char>(kCapitalOSlash);
    case kSmallARing: return static_cast<char>(kCapitalARing);
    default: return c;
  }
}

// The length guard of ReplaceSubstrings: every text stays below it.
constexpr int kReplaceSubstringsGuard = 250;
// CompactExponent leaves texts of this many characters or more alone.
constexpr int kCompactExponentLimit = 39;
// ExtractNumber gives up on a number text longer than this.
constexpr int kExtractNumberMaxSpan = 100;
// SplitWord accepts texts of at most this many characters (one blank is
// appended to them on the first call).
constexpr int kSplitWordMaxChars = 2047;

}  // namespace

// A NUL is never in the set, and the set is read only up to its first NUL.
int CharInSet(const std::string& set, char c) {
  if (c == '\0') return 0;
  for (char s : set) {
    if (s == '\0') break;
    if (s == c) return 1;
  }
  return 0;
}

int HasDigit(const std::string& text) {
  for (char c : text) {
    if (IsDigit(c)) return 1;
  }
  return 0;
}

// Only printable ASCII from '!' to '~' counts; blanks, control characters and bytes above 126 do
// not.
int HasVisibleChar(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 33 && u <= 126) return 1;
  }
  return 0;
}

int FindSubstring(const std::string& text, const std::string& pattern) {
  const std::string::size_type at = text.find(pattern);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Gives 1 when pattern stands at position in full; empty text or pattern gives 0, and foldCase 1
// folds only ASCII letters, so MatchAt("exp(", "EXP(", 0, 1) is 1.
int MatchAt(const std::string& text, const std::string& pattern, int position, int foldCase) {
  const int length = Length(text);
  const int patternLength = Length(pattern);
  if (position < 0 || position >= length || length == 0 || patternLength == 0 || length < patternLength) {
    return 0;
  }
  if (position + patternLength > length) return 0;
  for (int k = 0; k < patternLength; ++k) {
    char a = text[position + k];
    char b = pattern[k];
    if (foldCase == 1) {
      a = FoldAscii(a);
      b = FoldAscii(b);
    }
    if (a != b) return 0;
  }
  return 1;
}

// Gives the index just past the number that starts at position. Digits and '.' go on; a lowercase
// 'e' before a sign or digit opens an exponent; a sign is taken only right after that 'e' and
// before a digit. For "2e-3x" from 0 the scan stops at 'x' and gives 4; an uppercase 'E' ends the
// number.
int ScanNumberEnd(const std::string& text, int position) {
  if (position < 0) return position;
  int state = 1;
  int i = position;
  while (i < Length(text)) {
    const char c = text[i];
    const char next = At(text, i + 1);
    if (IsDigit(c) || c == '.') {
      state = 1;
    } else if (state == 2 && IsSign(c) && IsDigit(next)) {
      state = 1;
    } else if (c == 'e' && (IsSign(next) || IsDigit(next))) {
      state = 2;
    } else {
      state = 0;
    }
    if (state == 0) break;
    ++i;
  }
  return i;
}

// position is the index just after an opening bracket, so depth starts at 1; for "(a(b)c)" from 1
// it gives 6. With no match, or a negative position, it gives 0.
int MatchParen(const std::string& text, int position) {
  if (position < 0) return 0;
  int depth = 1;
  for (int i = position; i < Length(text); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      --depth;
      if (depth == 0) return i;
    }
  }
  return 0;
}

// dest gets the part of [start, end) inside source; 1 only when all end - start characters were
// copied, so a range running past either end gives 0 though the part inside is copied.
int CopyRange(std::string& dest, const std::string& source, int start, int end) {
  dest.clear();
  const int length = Length(source);
  if (start >= length) return 0;
  for (int i = start < 0 ? 0 : start; i < end && i < length; ++i) dest += source[i];
  return (end - start > 0 && Length(dest) == end - start) ? 1 : 0;
}

void DeleteCharAt(std::string& text, int position) {
  if (position < 0 || position >= Length(text)) return;
  text.erase(static_cast<std::string::size_type>(position), 1);
}

void InsertCharAt(std::string& text, char c, int position) {
  if (position < 0 || position > Length(text)) return;
  text.insert(text.begin() + position, c);
}

// Bounds given the wrong way round are exchanged: (5, 2) on "abcdefg" erases "cde". Always gives
// 0.
int DeleteRange(std::string& text, int start, int end) {
  const int length = Length(text);
  if (start < 0) start = 0;
  if (end < start) {
    const int t = start;
    start = end;
    end = t;
  }
  // A negative end exchanged into start must not reach before the text.
  if (start < 0) start = 0;
  if (end > length) end = length;
  if (start >= length || end <= start) return 0;
  text.erase(static_cast<std::string::size_type>(start), static_cast<std::string::size_type>(end - start));
  return 0;
}

// A negative position inserts at the front, one at or past the end appends; always gives 0.
int InsertStringAt(std::string& text, const std::string& str, int position) {
  if (position < 0) position = 0;
  if (position >= Length(text)) {
    text += str;
  } else {
    text.insert(static_cast<std::string::size_type>(position), str);
  }
  return 0;
}

// Goes through CharInSet, so NUL bytes in text are always kept.
void RemoveChars(std::string& text, const std::string& set) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (!CharInSet(set, c)) kept += c;
  }
  text.swap(kept);
}

// Bytes are compared as signed char, so those from 128 up read as negative: a limit of 32 drops
// control characters and also the Windows-1252 letters.
void RemoveCharsBelow(std::string& text, int limit) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (static_cast<int>(static_cast<signed char>(c)) >= limit) kept += c;
  }
  text.swap(kept);
}

int RemoveBlanks(std::string& text) {
  const int before = Length(text);
  RemoveChars(text, " ");
  return before - Length(text);
}

// Positions are searched only below limit. If a replacement would make the text longer than limit,
// it stops with 0 and keeps the replacements already made; otherwise it gives 1.
int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement, int limit,
               int foldCase) {
  const int patternLength = Length(pattern);
  const int replacementLength = Length(replacement);
  for (int i = 0; i < limit && i < Length(text); ++i) {
    if (!MatchAt(text, pattern, i, foldCase)) continue;
    if (Length(text) + replacementLength - patternLength > limit) return 0;
    text.replace(static_cast<std::string::size_type>(i), static_cast<std::string::size_type>(patternLength),
                 replacement);
    // Continue after the replacement; it is never searched again.
    i += replacementLength - 1;
  }
  return 1;
}

// Each pass replaces the first match from the text's start, so a replacement that holds search is
// matched again. A match at the same place as the one before ends the loop after one more
// replacement: "a" to "aa" on "a" gives "aaa". Gives 1 if anything was replaced.
int ReplaceSubstrings(std::string& text, const std::string& search, const std::string& replacement,
                      int dropLineFeeds) {
  bool replaced = false;
  bool repeated = false;
  std::string::size_type previous = std::string::npos;
  // The text after the next replacement must stay below the guard.
  while (Length(text) - Length(search) + Length(replacement) < kReplaceSubstringsGuard) {
    const std::string::size_type at = text.find(search);
    if (at == std::string::npos || repeated) break;
    replaced = true;
    if (at == previous) repeated = true;
    previous = at;
    text.replace(at, search.size(), replacement);
    if (dropLineFeeds == 1) RemoveChars(text, "\n");
  }
  return replaced ? 1 : 0;
}

// "3--+2" collapses to "3+2": an even count of '-' gives '+'; a lone sign stays. Only uppercase
// 'E' is seen as an exponent mark in the last pass.
void NormaliseSigns(std::string& text) {
  // Runs of signs become one sign.
  std::string collapsed;
  collapsed.reserve(text.size());
  for (int i = 0; i < Length(text);) {
    if (IsSign(text[i]) && IsSign(At(text, i + 1))) {
      int minus = 0;
      while (i < Length(text) && IsSign(text[i])) {
        if (text[i] == '-') ++minus;
        ++i;
      }
      collapsed += (minus % 2 == 1) ? '-' : '+';
    } else {
      collapsed += text[i++];
    }
  }
  text.swap(collapsed);

  // The exponential is evaluated as the constant e raised to the bracket.
  ReplaceAll(text, "EXP(", "e^(", Length(text) + 1, 1);

  // "2E+5" -> "2E5"; a '+' that ends the text stays.
  std::string result;
  result.reserve(text.size());
  for (int i = 0; i < Length(text); ++i) {
    if (text[i] == '+' && i > 0 && text[i - 1] == 'E' && i + 1 < Length(text)) continue;
    result += text[i];
  }
  text.swap(result);
}

// Mode 0 raises every character, mode 1 lowers ASCII letters, mode 2 raises the first and lowers
// the rest; other modes change nothing. Stops at the first line feed and gives 1 then, else 0.
int ConvertCase(std::string& text, int mode) {
  for (int i = 0; i < Length(text); ++i) {
    const char c = text[i];
    if (c == '\n') return 1;
    if (mode == 0 || (mode == 2 && i == 0)) {
      text[i] = ToUpper1252(c);
    } else if (mode == 1 || mode == 2) {
      text[i] = FoldAscii(c);
    }
  }
  return 0;
}

// Drops the '+' after the first exponent mark and up to two leading zeros of that exponent:
// "1.5E+005" becomes "1.5E5", "2e-05" becomes "2e-5". Once skip is set, later marks are left
// alone. Texts of the limit or longer give 1 untouched; others give 0.
int CompactExponent(std::string& text) {
  const int length = Length(text);
  if (length >= kCompactExponentLimit) return 1;
  std::string out;
  int skip = 0;
  for (int o = 0; o < kCompactExponentLimit && o + skip < length; ++o) {
    out += text[o + skip];
    if (o == 0 || skip != 0) continue;
    const bool markThenPlus = (text[o] == 'E' || text[o] == 'e') && At(text, o + 1) == '+';
    const bool markThenMinus = (text[o - 1] == 'E' || text[o - 1] == 'e') && text[o] == '-';
    if (!markThenPlus && !markThenMinus) continue;
    const int sign = markThenPlus ? o + 1 : o;
    if (markThenPlus) ++skip;
    for (int z = sign + 1; z <= sign + 2 && At(text, z) == '0'; ++z) ++skip;
  }
  if (skip > 0 && Length(out) < kCompactExponentLimit) text = out;
  return 0;
}

// Takes the run of digits, '.', 'E' and '-' around the first digit: "x=-1.5E-3kg" gives -0.0015f.
// There is no number when there is no digit, the run is over the span limit, or the run is
// malformed. A lowercase 'e' ends the run.
float ExtractNumber(const std::string& text) {
  const int length = Length(text);
  int first = 0;
  while (first < length && !IsDigit(text[first])) ++first;
  if (first >= length) return EXTRACT_NUMBER_NONE;

  auto inNumber = [](char c) { return IsDigit(c) || c == '.' || c == 'E' || c == '-'; };
  int start = first;
  while (start > 0 && inNumber(text[start - 1])) --start;
  int end = first;
  while (end < length && inNumber(text[end])) ++end;
  if (end - start > kExtractNumberMaxSpan) return EXTRACT_NUMBER_NONE;
  const std::string span = text.substr(static_cast<std::string::size_type>(start),
                                       static_cast<std::string::size_type>(end - start));

  // Keep one exponent: behind the first 'E' an optional '-' and its digits.
  std::string number = span;
  const std::string::size_type mark = span.find('E');
  if (mark != std::string::npos) {
    std::string::size_type cut = mark + 1;
    // A mark that ends the run is dropped: "1E" reads as 1.
    if (cut == span.size()) {
      cut = mark;
    } else {
      if (span[cut] == '-' && cut + 1 < span.size()) ++cut;
      while (cut < span.size() && IsDigit(span[cut])) ++cut;
    }
    number = span.substr(0, cut);
  }

  int marks = 0;
  int minuses = 0;
  for (char c : span) {
    if (c == 'E') ++marks;
    if (c == '-') ++minuses;
  }
  // More than one mark, more than one '-' without a mark, or more than two with one.
  bool malformed = marks > 1 || (marks == 0 && minuses > 1) || (marks == 1 && minuses > 2);
  if (!malformed && number.size() >= 2) {
    const int n = Length(number);
    for (int i = 0; i < n && !malformed; ++i) {
      if (number[i] != 'E') continue;
      if (i == 0 || !IsDigit(number[i - 1])) malformed = true;
      const char next = At(number, i + 1);
      // A mark left without digits ("1E-" cut to "1E") is malformed too.
      if (!IsDigit(next) && next != '-') malformed = true;
      if (next == '-' && !IsDigit(At(number, i + 2))) malformed = true;
    }
  }
  if (malformed) return EXTRACT_NUMBER_NONE;
  return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

// Returns the next blank-separated word from cursor and moves cursor past the blank that ends it;
// wordStart gets the cursor before leading blanks are skipped. For "ab cd" the calls give "ab"
// (cursor 3), "cd" (cursor 6), then "".
std::string SplitWord(std::string& text, std::string& word, int& cursor, int& wordStart) {
  word.clear();
  // The first call may meet the text as the caller gave it; later calls also
  // see the blank that the first call appended.
  const int allowed = kSplitWordMaxChars + (cursor == 0 ? 0 : 1);
  if (Length(text) > allowed) {
    text.clear();
    cursor = 1;
    char argument[48];
    std::snprintf(argument, sizeof argument, "%d (csplit func.)", kSplitWordMaxChars);
    FormatErrorMessage(18, argument);
    return word;
  }
  if (cursor < 0) cursor = 0;
  // The added blank ends the last word, and it happens only when cursor is 0.
  if (cursor == 0) text += ' ';
  wordStart = cursor;
  const int length = Length(text);
  while (cursor < length && text[cursor] == ' ') ++cursor;
  while (cursor < length && text[cursor] != ' ') word += text[cursor++];
  // At the text's end the cursor steps one past the length, and later calls leave it there.
  if (cursor <= length) ++cursor;
  return word;
}

// The formula loses its blanks even when no suffix is split off. A formula of more than three
// characters that ends with a phase symbol (the first that matches, in list order) or with
// kSatpSymbol loses that ending to suffix and the function gives 0; otherwise it gives 1.
int SplitPhaseSuffix(std::string& formula, std::string& suffix) {
  suffix.clear();
  RemoveBlanks(formula);
  if (formula.size() <= 3) return 1;
  auto split = [&](const std::string& s) {
    if (formula.size() < s.size() || formula.compare(formula.size() - s.size(), s.size(), s) != 0)
      return false;
    suffix = s;
    formula.erase(formula.size() - s.size());
    return true;
  };
  for (const char* phase : kPhaseSymbols)
    if (split(phase)) return 0;
  return split(kSatpSymbol) ? 0 : 1;
}

// Reads up to the line feed or EOF; the line feed is consumed and not stored, and a CR before it
// is kept. Past limit characters the buffer is emptied, the error is reported once, and the rest
// of the line is read and dropped. Gives limit minus the characters read: limit 5 on "abcdefg"
// gives -2.
int ReadInputLine(std::string& buffer, int limit, std::FILE* in) {
  buffer.clear();
  if (limit <= 0 || in == nullptr) return limit;
  int count = 0;
  bool overflow = false;
  for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    ++count;
    if (overflow) continue;
    if (Length(buffer) < limit) {
      buffer += static_cast<char>(c);
    } else {
      overflow = true;
      buffer.clear();
      char argument[48];
      std::snprintf(argument, sizeof argument, "%d (igetstr func.)", limit);
      FormatErrorMessage(18, argument);
    }
  }
  return limit - count;
}

// Overwrites rather than inserts, so the length stays: "x\n" becomes "\r\n". A line feed at index
// 0 gets no CR.
void ConvertLineEndsToCrLf(std::string& text) {
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == '\n') text[i - 1] = '\r';
}

// Output beyond 63 characters is cut; format must take one double.
std::string FormatNumber(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}
