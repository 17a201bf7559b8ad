#include "plots/plotdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/storedline.h"
#include "core/tabletokens.h"

std::string g_PlotDataText[PLOT_TEXT_SLOTS];

const char* const g_PlotStyleTags[PLOT_STYLE_TAG_COUNT] = {
    "[1s]", "[2s]", "[3s]", "[4s]", "[5s]", "[6s]",                  // shape
    "[ss]", "[ms]", "[bs]",                                          // symbol size
    "[Rs]", "[Gs]", "[Bs]", "[Ws]", "[BS]", "[Fs]", "[Ys]", "[Cs]",  // symbol colour
    "[sf]", "[mf]", "[bf]", "[hf]", "[gf]",                          // label size
    "[tf]", "[if]", "[uf]",                                          // label style
    "[Rf]", "[Gf]", "[Bf]", "[Wf]", "[Ff]", "[Yf]", "[Cf]",          // label colour
    "[-s]", "[-t]", "[ih]", "[il]",                                  // hide, ignore
};

bool LabelHasTag(const char* label, const char* tag) { return std::strstr(label, tag) != nullptr; }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '-' || c == '+'; }

// What a set reads as a number: a word that begins with a sign, a digit or
// a point and that the scanner reads whole as a value a float holds ("1E37",
// "3.72008E-44"; "1e39" is refused rather than made infinite).
bool PlotNumber(std::string_view word, double& value) {
  value = 0.0;
  const char first = word.empty() ? '\0' : word[0];
  if (!(IsDigit(first) || IsSign(first) || first == '.')) return false;
  return ScanTableToken(word, NUMBER_SCAN_FLOAT_VALUE, value) == 0;
}

bool PlotNumber(std::string_view word) {
  double value = 0.0;
  return PlotNumber(word, value);
}

// Written as a number: an optional sign, digits, points and commas holding
// a digit, and an optional exponent of the same ("1,5", "1e-320", "1.2.3",
// "1e5.5"). A label does not look so ("3rd", "C3S", "2-methyl", "4e").
bool WrittenAsNumber(std::string_view t) {
  std::size_t i = 0;
  auto digitsAt = [&] {
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digit = false;
    for (; i < t.size() && (IsDigit(t[i]) || t[i] == '.' || t[i] == ','); ++i) digit = digit || IsDigit(t[i]);
    return digit;
  };
  if (!digitsAt()) return false;
  if (i == t.size()) return true;
  if (t[i] != 'e' && t[i] != 'E') return false;
  ++i;
  return digitsAt() && i == t.size();
}

// ---- From words to the set's tokens ----------------------------------------------------
//
// The words of a set (the core's token pass, parted at blanks and control
// characters) become its tokens so: the words of a label stay one token,
// and numbers stand apart from each other and from the words around them.
// Each character read is marked as a set reads it: part of a word, a
// separator that joins the words of one label (a blank there in the
// label), or one that parts two tokens; the CR of a CR LF pair goes with
// its LF. A word held in brackets as a number is marked apart: it is label
// text wherever it stands, and never a coordinate. The marks stand in one
// buffer of fixed size, a mark for each character a set may have read, so
// a set of any length takes no memory.

enum class Mark : unsigned char { Word, Held, Join, Part, Skip };

bool IsWord(Mark mark) { return mark == Mark::Word || mark == Mark::Held; }

Mark g_marks[PLOT_TEXT_READ];  // the set being read

// A number may begin the word: a digit, or a point before one, after an
// optional sign ("5", ".5", "+5", "-.5", "5a").
bool BeginsNumber(std::string_view w) {
  std::size_t q = 0;
  if (q < w.size() && IsSign(w[q])) ++q;
  if (q < w.size() && w[q] == '.') ++q;
  return q < w.size() && IsDigit(w[q]);
}

// Every character of the word is of the class that parts numbers from
// the words beside them: digits, points, minus signs, and an 'E' before a
// minus or a digit ("1E-5", "-", "2-3"). A '+' and a small 'e' are not,
// so a label ending in an ion keeps its words ("Fe 3+", "Cu 2+ ion", "an
// e-"), as does one ending in a number written with either ("Na 1e5").
bool InNumberClass(std::string_view w) {
  for (std::size_t i = 0; i < w.size(); ++i) {
    const char c = w[i];
    if (IsDigit(c) || c == '.' || c == '-') continue;
    if (c == 'E' && i + 1 < w.size() && (w[i + 1] == '-' || IsDigit(w[i + 1]))) continue;
    return false;
  }
  return true;
}

// Two neighbouring words part where the first ends as a number does (a
// digit, a point, a minus) and the second begins a number.
bool Parts(std::string_view word, std::string_view next) {
  const char last = word.back();
  return (IsDigit(last) || last == '.' || last == '-') && BeginsNumber(next);
}

// The separator from `from` to `to` marked so.
void MarkSeparator(const std::string& text, std::size_t n, std::size_t from, std::size_t to, Mark mark) {
  for (std::size_t i = from; i < to; ++i)
    g_marks[i] = text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? Mark::Skip : mark;
}

// The marks of the words and the separators of text's first n characters,
// the words taken as the token pass gives them. Which separators part:
// between two words that part, and on from there through the words wholly
// of the number class on either side ("1 2 3 Point A" parts "1", "2" and
// "3" and keeps "Point A"; "Sample 1" alone stays a label). A separator
// after a number-class word joins until two words that part further on
// reach back to it. The blanks that begin the text part, and so does the
// last character of the text when it is a blank: one blank or a line break
// after the last word parts it from nothing, more join it ("5" and two
// blanks is a word "5" and a blank).
void MarkWords(const std::string& text, std::size_t n, const TableTokenRule& rule) {
  TableTokenReader reader(text, rule);
  TableToken word, previous;
  std::size_t count = 0;
  bool reach = false;          // the parting reaches forward to the separator after previous
  bool previousClass = false;  // previous is of the number class
  std::size_t runFrom = 0;  // where the separators begin before the run of number-class words up to previous
  while (reader.Next(word)) {
    if (count++ == 0) {
      MarkSeparator(text, n, 0, word.offset, Mark::Part);
    } else {
      const bool parts = Parts(previous.text, word.text);
      reach = parts || (reach && previousClass);
      MarkSeparator(text, n, previous.End(), word.offset, reach ? Mark::Part : Mark::Join);
      if (parts && previousClass) {
        std::replace(g_marks + runFrom, g_marks + previous.offset, Mark::Join, Mark::Part);
        runFrom = previous.End();
      }
    }
    std::fill(g_marks + word.offset, g_marks + word.End(), Mark::Word);
    const bool wordClass = InNumberClass(word.text);
    if (wordClass && !previousClass) runFrom = count == 1 ? 0 : previous.End();
    previousClass = wordClass;
    previous = word;
  }
  if (count == 0) {
    MarkSeparator(text, n, 0, n, Mark::Part);
    return;
  }
  MarkSeparator(text, n, previous.End(), n, reach && previousClass ? Mark::Part : Mark::Join);
  if (previous.End() < n) g_marks[n - 1] = Mark::Part;
}

// A number in brackets is label text wherever it stands, and never a
// coordinate: its brackets join it to the words around it ("Tallet
// er[123]" is one label, "Tallet er 123 "), but the opening one parts it
// from a number or a parted blank before it ("1 2" and "[5]" on the next
// line label (1, 2) "5 "), and its words are held (Mark::Held). What the
// brackets hold reads as a number with the blanks that part it read away,
// and those blanks join it ("1 2 [5 6]" labels (1, 2) "5 6 ", and so does
// "[5 6]" on a line of its own; "Tallet er [1 000]" is a label, never an
// X 000). A text without a separator keeps that rule ("5[3]" is no point).
void MarkBrackets(const std::string& text, std::size_t n) {
  Mark* const marks = g_marks;
  for (std::size_t i = 1; i < n; ++i) {
    if (text[i] != '[') continue;
    const std::size_t close = text.find(']', i + 1);
    if (close == std::string::npos || close >= n) return;
    // No more than PLOT_TOKEN_MAX characters of a copy that holds a CR LF
    // pair as one: a CR is at most every other character.
    if (close - i - 1 > 2 * static_cast<std::size_t>(PLOT_TOKEN_MAX)) continue;
    char inside[PLOT_TOKEN_MAX];
    std::size_t length = 0, size = 0;
    bool joined = false, blankFirst = false;
    for (std::size_t j = i + 1; j < close; ++j) {
      if (marks[j] == Mark::Skip) continue;
      blankFirst = blankFirst || (length == 0 && marks[j] == Mark::Part);
      ++length;
      joined = joined || marks[j] == Mark::Join;
      if (marks[j] == Mark::Word && size < sizeof inside) inside[size++] = text[j];
    }
    if (length > static_cast<std::size_t>(PLOT_TOKEN_MAX) || joined || blankFirst ||
        !PlotNumber(std::string_view(inside, size)))
      continue;
    const bool partsBefore =
        marks[i - 1] == Mark::Part || (marks[i - 1] == Mark::Word && IsDigit(text[i - 1]));
    marks[i] = partsBefore ? Mark::Part : Mark::Join;
    marks[close] = Mark::Join;
    std::replace(marks + i + 1, marks + close, Mark::Part, Mark::Join);
    std::replace(marks + i + 1, marks + close, Mark::Word, Mark::Held);
    i = close;
  }
}

// A word of a token as typed, its line, and whether brackets hold it as
// a number.
struct Piece {
  std::size_t offset = 0;
  std::size_t length = 0;
  int line = 1;
  bool held = false;
};

// A token: from start to end, the joining separators before its first
// word (a closing bracket after a parted blank begins one) and after its
// last, its count of words, and its first, second and last word.
struct Token {
  std::size_t start = 0, end = 0;
  int leadingJoins = 0, trailingJoins = 0;
  int words = 0;
  Piece first, second, last;
};

// The token that begins at or after i, of the first n characters, i then
// past it. False when no token is left.
bool NextToken(const std::string& text, std::size_t n, std::size_t& i, int& line, Token& token) {
  for (; i < n && (g_marks[i] == Mark::Part || g_marks[i] == Mark::Skip); ++i)
    if (text[i] == '\n') ++line;
  if (i >= n) return false;
  token = Token{};
  // A CR LF pair begins where its CR stands.
  token.start = i > 0 && g_marks[i - 1] == Mark::Skip ? i - 1 : i;
  while (i < n && g_marks[i] != Mark::Part) {
    if (IsWord(g_marks[i])) {
      const std::size_t start = i;
      while (i < n && g_marks[i] == g_marks[start]) ++i;
      const Piece piece{start, i - start, line, g_marks[start] == Mark::Held};
      if (token.words == 0) token.first = piece;
      if (token.words == 1) token.second = piece;
      token.last = piece;
      ++token.words;
      token.trailingJoins = 0;
      continue;
    }
    if (g_marks[i] == Mark::Join) ++(token.words == 0 ? token.leadingJoins : token.trailingJoins);
    if (text[i] == '\n') ++line;
    ++i;
  }
  token.end = i;
  return true;
}

// The word of the token that begins at or after i, i then past it. False
// when no word of it is left.
bool NextPiece(const Token& token, std::size_t& i, Piece& piece) {
  while (i < token.end && !IsWord(g_marks[i])) ++i;
  if (i >= token.end) return false;
  piece.offset = i;
  piece.held = g_marks[i] == Mark::Held;
  while (i < token.end && g_marks[i] == g_marks[piece.offset]) ++i;
  piece.length = i - piece.offset;
  return true;
}

std::string_view PieceText(const std::string& text, const Piece& p) {
  return std::string_view(text).substr(p.offset, p.length);
}

// Where the brackets that hold the word at offset open (a held word).
std::size_t OpeningBracket(const std::string& text, std::size_t offset) { return text.rfind('[', offset); }

// A label as the table keeps it, into label: its words with a blank for
// each separator that joins them.
void LabelText(const std::string& text, const Token& token, std::string& label) {
  label.clear();
  for (std::size_t i = token.start; i < token.end; ++i) {
    if (IsWord(g_marks[i]))
      label += text[i];
    else if (g_marks[i] == Mark::Join)
      label += ' ';
  }
}

// The label from start to end as typed: its opening bracket kept ("[3]"),
// a line break or another control character a blank, and the blanks that
// end it dropped.
std::string TypedLabel(const std::string& text, std::size_t start, std::size_t end) {
  if (g_marks[start] == Mark::Held) start = OpeningBracket(text, start);
  std::string label;
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n') continue;
    label += IsControlChar(text[i]) ? ' ' : text[i];
  }
  label.resize(label.find_last_not_of(' ') + 1);
  return label;
}

double LeadingNumber(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.')) return 0.0;
  std::size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      end = j;
    }
  }
  return std::strtod(s.substr(0, end).c_str(), nullptr);
}

void CopyLabel(char* cell, const std::string& text) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(PLOT_LABEL_SIZE - 1));
  std::memcpy(cell, text.data(), n);
  cell[n] = '\0';
}

// A label too long to show: a note and the tags that matter most.
std::string LongLabelNote(const std::string& token) {
  static const char* const kOneOf[] = {"[1s]", "[2s]", "[3s]", "[4s]", "[5s]", "[6s]", "[Fs]",
                                       "[Ys]", "[Cs]", "[Ws]", "[Rs]", "[Gs]", "[Bs]", "[BS]",
                                       "[ss]", "[ms]", "[bs]", "[Ff]", "[Yf]", "[Cf]", "[Wf]",
                                       "[Bf]", "[Gf]", "[Rf]", "[if]", "[uf]", "[tf]", "[gf]"};
  static const char* const kEach[] = {"[hf]", "[bf]", "[mf]", "[sf]", "[-s]", "[il]", "[ih]"};
  char note[32];
  std::snprintf(note, sizeof note, g_LanguageCode == kLanguageNorwegian ? "Max %d tegn" : "Max %d chars",
                100);
  std::string label = note;
  const char* last = nullptr;
  for (const char* tag : kOneOf)
    if (token.find(tag) != std::string::npos) last = tag;
  if (last != nullptr && label.size() + 4 < 100) label += last;
  for (const char* tag : kEach)
    if (token.find(tag) != std::string::npos && label.size() + 4 < 100) label += tag;
  return label;
}

// A label for point `point` of set `set`: its angle tag taken out, what
// follows its last style tag dropped, or when too long to show a note.
// The token is the label's text, edited in place.
void StoreLabel(int rangeCheckMode, std::string& token, PlotPointTable& t, int set, int point) {
  if (rangeCheckMode == 0 && token.find("[il]") == std::string::npos) {
    const float x = t.X[set][point], y = t.Y[set][point];
    if (x < 0.0f || y < 0.0f || x > 100.0f || y > 100.0f || x + y > 100.0f) token = "[-s][-t]";
  }
  t.Angle[set][point] = 0.0f;
  const std::size_t angle = token.find("[_");
  if (angle != std::string::npos) {
    const std::size_t close = token.find(']', angle + 2);
    const std::size_t end = close == std::string::npos ? token.size() : close;
    t.Angle[set][point] = static_cast<float>(LeadingNumber(token.substr(angle + 2, end - angle - 2)) * 10.0);
    token.erase(angle, close == std::string::npos ? std::string::npos : close - angle + 1);
  }
  char* cell = t.Label[set][point];
  if (token.size() < 100) {
    // Whatever follows the last tag is dropped.
    std::size_t cut = std::string::npos;
    for (std::size_t k = 0; k + 3 < token.size(); ++k) {
      if (token[k] != '[' || token[k + 3] != ']') continue;
      for (const char* tag : g_PlotStyleTags) {
        if (std::memcmp(token.data() + k, tag, 4) == 0) {
          cut = k + 4;
          break;
        }
      }
    }
    if (cut != std::string::npos) token.resize(cut);
    CopyLabel(cell, token);
    return;
  }
  if (token.find("[-t]") != std::string::npos) {
    cell[0] = '\0';
    return;
  }
  CopyLabel(cell, LongLabelNote(token));
}

// How far a set's text is read: to a NUL or PLOT_TEXT_READ characters.
std::size_t ReadLength(const std::string& text) { return TextReadEnd(text, PLOT_TEXT_READ); }

// A text that holds every printable character leaves no character free to
// join a label's words with but the underscore, which it takes: an
// underscore typed there parts words as a blank does.
bool HoldsEveryPrintable(const std::string& text, std::size_t n) {
  bool seen[128] = {};
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A control character is read as a blank.
    const unsigned char c = IsControlChar(text[i]) ? ' ' : static_cast<unsigned char>(text[i]);
    if (c <= 126 && !seen[c]) {
      seen[c] = true;
      ++count;
    }
  }
  return count == 95;
}

// The set's words, separators and brackets marked; the count of its
// characters read.
std::size_t MarkSet(const std::string& text) {
  const std::size_t n = ReadLength(text);
  TableTokenRule rule{TableSeparators::Whitespace, NUMBER_SCAN_FLOAT_VALUE, n};
  rule.alsoSeparates = HoldsEveryPrintable(text, n) ? '_' : '\0';
  rule.nulEnds = true;
  rule.scan = false;  // a word that may be a number is read where its token is known
  MarkWords(text, n, rule);
  MarkBrackets(text, n);
  return n;
}

// The first word of a token that is no number where one must be, into
// word: any word that does not read where the token is a coordinate, else
// a word written as a number that does not read; where the token is a
// coordinate and its words read, a number in brackets, which is label
// text ("[90]" in "4[90] 1 2"), else the first word that is no number of
// its own as the words stand run together (the word after the first
// joining separator, or the first word when none follows one). False when
// there is none.
bool UnreadWord(const std::string& text, const Token& token, bool coordinate, Piece& word) {
  Piece p;
  for (std::size_t i = token.start; NextPiece(token, i, p);) {
    const std::string_view piece = PieceText(text, p);
    if ((coordinate || WrittenAsNumber(piece)) && !PlotNumber(piece)) {
      word = p;
      return true;
    }
  }
  if (!coordinate) return false;
  for (std::size_t i = token.start; NextPiece(token, i, p);) {
    if (p.held) {
      word = p;
      return true;
    }
  }
  if (token.leadingJoins > 0)
    word = token.words == 0 ? Piece{token.start, 0, 1} : token.first;
  else
    word = token.words > 1 ? token.second : token.first;
  return true;
}

// The fault of a word that does not read, named as typed (a number in
// brackets with its brackets).
void NameUnreadWord(const std::string& text, int set, const Piece& word, PlotDataFault& fault) {
  fault.set = set;
  fault.offset = word.offset;
  fault.token = PieceText(text, word);
  if (word.held) {
    fault.offset = OpeningBracket(text, word.offset);
    fault.token = text.substr(fault.offset, text.find(']', fault.offset) + 1 - fault.offset);
  }
}

// A coordinate into its cell, its logarithm on a logarithmic axis; 1 when
// that logarithm was asked of a value <= 0 (the cell keeps what it held).
int StoreCoordinate(double value, bool logAxis, float& cell) {
  if (!logAxis) {
    cell = static_cast<float>(value);
  } else if (value <= 0.0) {
    return 1;
  } else {
    cell = static_cast<float>(std::log10(value));
  }
  return 0;
}

// What names an X a line may leave waiting: its length, and where the
// label right before it begins (npos when a number or nothing comes first).
struct XName {
  std::size_t length = 0;
  std::size_t labelAt = std::string::npos;
};

// The numbers of a set, fed to the line check as they are read, with the
// names of the two X the check may find waiting: the latest number, and
// the last one of a line left odd before the latest line.
struct SetNumbers {
  OddLineCheck check;
  std::size_t added = 0;
  int lastLine = 0;
  XName latest, odd;

  void Add(const Piece& number, std::size_t labelAt) {
    const XName before = latest;
    check.Add({number.line, number.offset});
    latest = {number.length, labelAt};
    lastLine = number.line;
    ++added;
    // The check finds a line left odd when the next line's first number
    // comes: its waiting X is the number before this one.
    const OddLine found = check.Result();
    if (found.line != 0 && found.last + 2 == added) odd = before;
  }
};

// The last line keeps the rule of the others. On any other line a number
// that ends the words of a line holding no number of its own stands in the
// X place once the next line begins with a number; at the end of the text
// nothing follows it, and it would become a word of the label of the point
// before ("NaN 6" under "3 4"), its value dropped unsaid. It is the X of a
// pair whose Y is missing.
void AddLastLineX(const std::string& text, const Token& label, SetNumbers& numbers) {
  if (label.words == 0 || (label.words < 2 && label.leadingJoins == 0)) return;
  const Piece& word = label.last;
  if (word.line <= numbers.lastLine || word.held || !PlotNumber(PieceText(text, word))) return;
  numbers.Add(word, label.words > 1 ? label.start : std::string::npos);
}

// In a set whose numbers stand on more than one line, the line that leaves
// an X waiting for its Y: the fault, named by that X and the label before
// it. False when every line holds whole pairs.
bool HalfPair(const std::string& text, int set, const SetNumbers& numbers, PlotDataFault& fault) {
  const OddLine odd = numbers.check.Result();
  if (odd.line == 0) return false;
  if (fault.set < 0) {
    const XName& x = odd.last + 1 == numbers.added ? numbers.latest : numbers.odd;
    fault.set = set;
    fault.offset = odd.offset;
    fault.token = text.substr(odd.offset, x.length);
    fault.halfPair = true;
    if (x.labelAt != std::string::npos) fault.label = TypedLabel(text, x.labelAt, odd.offset);
  }
  return true;
}

// One set into the table: its count of points, 0 for a set at fault (the
// first fault of all sets goes into fault).
int ReadSet(int set, int rangeCheckMode, int logMode, PlotPointTable& table, PlotDataFault& fault,
            int& logError) {
  // Held for good and reused, as the paint reads six sets each time.
  static std::string& labelText = *new std::string;
  const std::string& text = g_PlotDataText[set];
  const std::size_t n = MarkSet(text);
  SetNumbers numbers;
  Token token, label;  // the token read, and the last label read
  int count = 0, line = 1;
  bool expectX = true, labelLast = false;
  for (std::size_t i = 0; count < PLOT_MAX_POINTS && NextToken(text, n, i, line, token);) {
    double value = 0.0;
    // Blanks that join a number to nothing ("5" and two blanks at the end)
    // leave it a number; a number in brackets stays text.
    const bool number = token.leadingJoins == 0 && token.words == 1 && !token.first.held &&
                        PlotNumber(PieceText(text, token.first), value);
    if (!number) {
      // A coordinate that does not read, or a number that does not (alone
      // or a word of a label): the set draws nothing rather than a point
      // where none was typed.
      Piece unread;
      if (UnreadWord(text, token, count == 0, unread)) {
        if (fault.set < 0) NameUnreadWord(text, set, unread, fault);
        return 0;
      }
      LabelText(text, token, labelText);
      StoreLabel(rangeCheckMode, labelText, table, set, count - 1);
      label = token;
      labelLast = true;
      continue;
    }
    numbers.Add(token.first, labelLast ? label.start : std::string::npos);
    labelLast = false;
    const bool logAxis = expectX ? (logMode == 1 || logMode == 3) : (logMode == 2 || logMode == 3);
    logError |= StoreCoordinate(value, logAxis, expectX ? table.X[set][count] : table.Y[set][count]);
    if (!expectX) {
      table.Label[set][count][0] = '\0';
      table.Angle[set][count] = 0.0f;
      ++count;
    }
    expectX = !expectX;
  }
  if (expectX && labelLast) AddLastLineX(text, label, numbers);
  return HalfPair(text, set, numbers, fault) ? 0 : count;
}

}  // namespace

int ParsePlotTable(int rangeCheckMode, int logMode, PlotPointTable& table, PlotDataFault* fault) {
  int logError = 0;
  PlotDataFault unused;
  PlotDataFault& first = fault ? *fault : unused;
  for (int set = 0; set < PLOT_SET_COUNT; ++set)
    table.Count[set] = ReadSet(set, rangeCheckMode, logMode, table, first, logError);
  return logError;
}
