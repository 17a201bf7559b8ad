#include "plots/plotdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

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
bool PlotNumber(const std::string& word, double& value) {
  value = 0.0;
  const char first = word.empty() ? '\0' : word[0];
  if (!(IsDigit(first) || IsSign(first) || first == '.')) return false;
  return ScanTableToken(word, NUMBER_SCAN_FLOAT_VALUE, value) == 0;
}

bool PlotNumber(const std::string& word) {
  double value = 0.0;
  return PlotNumber(word, value);
}

// Written as a number: an optional sign, digits, points and commas holding
// a digit, and an optional exponent of the same ("1,5", "1e-320", "1.2.3",
// "1e5.5"). A label does not look so ("3rd", "C3S", "2-methyl", "4e").
bool WrittenAsNumber(const std::string& t) {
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
// its LF.

enum class Mark : unsigned char { Word, Join, Part, Skip };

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
bool Parts(const std::vector<TableToken>& words, std::size_t k) {
  if (k + 1 >= words.size()) return false;
  const char last = words[k].text.back();
  return (IsDigit(last) || last == '.' || last == '-') && BeginsNumber(words[k + 1].text);
}

// Which separators part: between two words that part, and on from there
// through the words wholly of the number class on either side ("1 2 3
// Point A" parts "1", "2" and "3" and keeps "Point A"; "Sample 1" alone
// stays a label). parted[k] is the separator after word k, the last one's
// the blanks that end the text.
void PartedSeparators(const std::vector<TableToken>& words, std::vector<char>& parted) {
  const std::size_t count = words.size();
  parted.assign(count, 0);
  for (std::size_t k = count; k-- > 1;)
    parted[k - 1] = InNumberClass(words[k].text) && (Parts(words, k) || parted[k]);
  bool reach = false;
  for (std::size_t k = 0; k < count; ++k) {
    reach = Parts(words, k) || (k > 0 && reach && InNumberClass(words[k].text));
    parted[k] = parted[k] || reach;
  }
}

// The marks of the words and the separators of text's first n characters.
// A label joins its words; the blanks that begin the text part, and so
// does the last character of the text when it is a blank: one blank or a
// line break after the last word parts it from nothing, more join it
// ("5" and two blanks is a word "5" and a blank).
void MarkSeparators(const std::string& text, std::size_t n, const std::vector<TableToken>& words,
                    const std::vector<char>& parted, std::vector<Mark>& marks) {
  marks.assign(n, Mark::Part);
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') marks[i] = Mark::Skip;
  for (std::size_t k = 0; k < words.size(); ++k) {
    std::fill(marks.begin() + words[k].offset, marks.begin() + words[k].End(), Mark::Word);
    if (parted[k]) continue;
    const std::size_t end = k + 1 < words.size() ? words[k + 1].offset : n;
    for (std::size_t i = words[k].End(); i < end; ++i)
      if (marks[i] != Mark::Skip) marks[i] = Mark::Join;
  }
  if (!words.empty() && words.back().End() < n) marks[n - 1] = Mark::Part;
}

// A number in brackets is label text: its brackets join it to the words
// around it ("Tallet er[123]" is one label, "Tallet er 123 "), but the
// opening one parts it from a number or a parted blank before it. In a
// text without a separator, both brackets part. What the brackets hold
// reads as a number with the blanks that part it read away, and those
// blanks join it, so that brackets never give a coordinate ("1 2 [5 6]"
// labels (1, 2) "5 6 ").
void MarkBrackets(const std::string& text, std::size_t n, bool oneWord, std::vector<Mark>& marks) {
  for (std::size_t i = 1; i < n; ++i) {
    if (text[i] != '[') continue;
    const std::size_t close = text.find(']', i + 1);
    if (close == std::string::npos || close >= n) return;
    // No more than PLOT_TOKEN_MAX characters of a copy that holds a CR LF
    // pair as one: a CR is at most every other character.
    if (close - i - 1 > 2 * static_cast<std::size_t>(PLOT_TOKEN_MAX)) continue;
    std::string inside;
    std::size_t length = 0;
    bool joined = false, blankFirst = false;
    for (std::size_t j = i + 1; j < close; ++j) {
      if (marks[j] == Mark::Skip) continue;
      blankFirst = blankFirst || (length == 0 && marks[j] == Mark::Part);
      ++length;
      joined = joined || marks[j] == Mark::Join;
      if (marks[j] == Mark::Word) inside += text[j];
    }
    if (length > static_cast<std::size_t>(PLOT_TOKEN_MAX) || joined || blankFirst || !PlotNumber(inside))
      continue;
    const bool partsBefore =
        marks[i - 1] == Mark::Part || (marks[i - 1] == Mark::Word && IsDigit(text[i - 1]));
    marks[i] = oneWord || partsBefore ? Mark::Part : Mark::Join;
    marks[close] = oneWord ? Mark::Part : Mark::Join;
    std::replace(marks.begin() + i + 1, marks.begin() + close, Mark::Part, Mark::Join);
    i = close;
  }
}

// A word of a token as typed, its line, and the separators that join it to
// the next word of its token (the blanks of the label between them).
struct Piece {
  std::size_t offset = 0;
  std::size_t length = 0;
  int line = 1;
  int joinsAfter = 0;
};

// A token: where it begins, the joining separators before its first word
// (a closing bracket after a parted blank begins one), and its words.
struct Token {
  std::size_t start = 0;
  int leadingJoins = 0;
  std::vector<Piece> pieces;
};

// The token that begins at or after i, i then past it. False when no token
// is left.
bool NextToken(const std::string& text, const std::vector<Mark>& marks, std::size_t& i, int& line,
               Token& token) {
  const std::size_t n = marks.size();
  for (; i < n && (marks[i] == Mark::Part || marks[i] == Mark::Skip); ++i)
    if (text[i] == '\n') ++line;
  if (i >= n) return false;
  // A CR LF pair begins where its CR stands.
  token.start = i > 0 && marks[i - 1] == Mark::Skip ? i - 1 : i;
  token.leadingJoins = 0;
  token.pieces.clear();
  while (i < n && marks[i] != Mark::Part) {
    if (marks[i] == Mark::Word) {
      const std::size_t start = i;
      while (i < n && marks[i] == Mark::Word) ++i;
      token.pieces.push_back({start, i - start, line, 0});
      continue;
    }
    if (marks[i] == Mark::Join)
      ++(token.pieces.empty() ? token.leadingJoins : token.pieces.back().joinsAfter);
    if (text[i] == '\n') ++line;
    ++i;
  }
  return true;
}

std::string PieceText(const std::string& text, const Piece& p) { return text.substr(p.offset, p.length); }

// The word stands right after an opening bracket: a number there is label text.
bool Bracketed(const std::string& text, std::size_t offset) { return offset > 0 && text[offset - 1] == '['; }

// A label as the table keeps it: its words with a blank for each
// separator that joins them.
std::string LabelText(const std::string& text, const Token& token) {
  std::string label(static_cast<std::size_t>(token.leadingJoins), ' ');
  for (const Piece& p : token.pieces) {
    label.append(text, p.offset, p.length);
    label.append(static_cast<std::size_t>(p.joinsAfter), ' ');
  }
  return label;
}

// The label from start to end as typed: its opening bracket kept ("[3]"),
// a line break or another control character a blank, and the blanks that
// end it dropped.
std::string TypedLabel(const std::string& text, std::size_t start, std::size_t end) {
  if (Bracketed(text, start)) --start;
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
void StoreLabel(int rangeCheckMode, std::string token, PlotPointTable& t, int set, int point) {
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
        if (token.compare(k, 4, tag) == 0) {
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

// What one set's reading keeps between its steps; held for good and
// reused, as the paint reads six sets each time.
struct SetReading {
  std::vector<TableToken> words;
  std::size_t nextWord = 0;  // the first word that may hold the next piece asked about
  std::vector<char> parted;
  std::vector<Mark> marks;
  Token token, label;  // the token read, and the last label read
  // Every number read, the length of its text, and where the label right
  // before it begins (npos when a number or nothing comes first).
  std::vector<NumberPlace> numbers;
  std::vector<std::size_t> lengths, labelBefore;

  // Whether the piece, asked about in the order of the text, reads as a
  // number: a whole word as the token pass read it, a part of one (cut at
  // a bracket) read afresh.
  bool Number(const std::string& text, const Piece& piece, double& value) {
    while (nextWord < words.size() && words[nextWord].End() <= piece.offset) ++nextWord;
    if (nextWord == words.size() || words[nextWord].offset != piece.offset ||
        words[nextWord].text.size() != piece.length)
      return PlotNumber(PieceText(text, piece), value);
    const TableToken& word = words[nextWord];
    const char first = word.text[0];
    value = word.value;
    return word.IsNumber() && (IsDigit(first) || IsSign(first) || first == '.');
  }
};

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

// The set's tokens marked into r.marks.
void MarkSet(const std::string& text, std::size_t n, SetReading& r) {
  TableTokenRule rule{TableSeparators::Whitespace, NUMBER_SCAN_FLOAT_VALUE, n};
  rule.alsoSeparates = HoldsEveryPrintable(text, n) ? '_' : '\0';
  rule.nulEnds = true;
  ReadTableTokens(text, rule, r.words);
  PartedSeparators(r.words, r.parted);
  MarkSeparators(text, n, r.words, r.parted, r.marks);
  const bool oneWord = r.words.size() == 1 && r.words[0].offset == 0 && r.words[0].End() == n;
  MarkBrackets(text, n, oneWord, r.marks);
}

// The first word of a token that is no number where one must be, into
// word: any word that does not read where the token is a coordinate, else
// a word written as a number that does not read; where the token is a
// coordinate and its words read but stand run together, the first that is
// no number of its own (the word after the first joining separator, or
// the first word when none follows one: "[90]"). False when there is none.
bool UnreadWord(const std::string& text, const Token& token, bool coordinate, SetReading& r, Piece& word) {
  for (const Piece& p : token.pieces) {
    double value = 0.0;
    if ((coordinate || WrittenAsNumber(PieceText(text, p))) && !r.Number(text, p, value)) {
      word = p;
      return true;
    }
  }
  if (!coordinate) return false;
  if (token.leadingJoins > 0)
    word = token.pieces.empty() ? Piece{token.start, 0, 1, 0} : token.pieces[0];
  else
    word = token.pieces.size() > 1 ? token.pieces[1] : token.pieces[0];
  return true;
}

// The fault of a word that does not read, named as typed (a number in
// brackets with its brackets).
void NameUnreadWord(const std::string& text, int set, const Piece& word, PlotDataFault& fault) {
  fault.set = set;
  fault.offset = word.offset;
  fault.token = PieceText(text, word);
  if (Bracketed(text, word.offset)) {
    fault.offset -= 1;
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

// The last line keeps the rule of the others. On any other line a number
// that ends the words of a line holding no number of its own stands in the
// X place once the next line begins with a number; at the end of the text
// nothing follows it, and it would become a word of the label of the point
// before ("NaN 6" under "3 4"), its value dropped unsaid. It is the X of a
// pair whose Y is missing.
void AddLastLineX(const std::string& text, std::size_t labelAt, SetReading& r) {
  const std::vector<Piece>& words = r.label.pieces;
  if (words.empty() || (words.size() < 2 && r.label.leadingJoins == 0)) return;
  const Piece& word = words.back();
  double value = 0.0;
  if (word.line <= r.numbers.back().line || Bracketed(text, word.offset) || !r.Number(text, word, value))
    return;
  r.numbers.push_back({word.line, word.offset});
  r.lengths.push_back(word.length);
  r.labelBefore.push_back(words.size() > 1 ? labelAt : std::string::npos);
}

// In a set whose numbers stand on more than one line, the line that leaves
// an X waiting for its Y: the fault, named by that X and the label before
// it. False when every line holds whole pairs.
bool HalfPair(const std::string& text, int set, const SetReading& r, PlotDataFault& fault) {
  const OddLine odd = FirstOddLine(r.numbers);
  if (odd.line == 0) return false;
  if (fault.set < 0) {
    const std::size_t x = r.numbers[odd.last].offset;
    fault.set = set;
    fault.offset = x;
    fault.token = text.substr(x, r.lengths[odd.last]);
    fault.halfPair = true;
    if (r.labelBefore[odd.last] != std::string::npos)
      fault.label = TypedLabel(text, r.labelBefore[odd.last], x);
  }
  return true;
}

// One set into the table: its count of points, 0 for a set at fault (the
// first fault of all sets goes into fault).
int ReadSet(int set, int rangeCheckMode, int logMode, PlotPointTable& table, PlotDataFault& fault,
            int& logError) {
  static SetReading& r = *new SetReading;
  const std::string& text = g_PlotDataText[set];
  MarkSet(text, ReadLength(text), r);
  r.nextWord = 0;
  r.numbers.clear();
  r.lengths.clear();
  r.labelBefore.clear();
  int count = 0, line = 1;
  bool expectX = true;
  std::size_t labelAt = std::string::npos;  // the label just read
  for (std::size_t i = 0; count < PLOT_MAX_POINTS && NextToken(text, r.marks, i, line, r.token);) {
    const Token& token = r.token;
    double value = 0.0;
    // Blanks that join a number to nothing ("5" and two blanks at the end)
    // leave it a number; a number in brackets stays text.
    const bool number = token.leadingJoins == 0 && token.pieces.size() == 1 &&
                        r.Number(text, token.pieces[0], value) &&
                        (token.pieces[0].joinsAfter == 0 || !Bracketed(text, token.start));
    if (!number) {
      // A coordinate that does not read, or a number that does not (alone
      // or a word of a label): the set draws nothing rather than a point
      // where none was typed.
      Piece unread;
      if (UnreadWord(text, token, count == 0, r, unread)) {
        if (fault.set < 0) NameUnreadWord(text, set, unread, fault);
        return 0;
      }
      StoreLabel(rangeCheckMode, LabelText(text, token), table, set, count - 1);
      labelAt = token.start;
      r.label = token;
      continue;
    }
    const Piece& first = token.pieces[0];
    r.numbers.push_back({first.line, first.offset});
    r.lengths.push_back(first.length);
    r.labelBefore.push_back(labelAt);
    labelAt = std::string::npos;
    const bool logAxis = expectX ? (logMode == 1 || logMode == 3) : (logMode == 2 || logMode == 3);
    logError |= StoreCoordinate(value, logAxis, expectX ? table.X[set][count] : table.Y[set][count]);
    if (!expectX) {
      table.Label[set][count][0] = '\0';
      table.Angle[set][count] = 0.0f;
      ++count;
    }
    expectX = !expectX;
  }
  if (expectX && labelAt != std::string::npos) AddLastLineX(text, labelAt, r);
  return HalfPair(text, set, r, fault) ? 0 : count;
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
