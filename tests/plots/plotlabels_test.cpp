// Which words of a data set stay one label and which numbers stand apart,
// worked out by hand for each row and, over generated sets, held against
// a reading of the set rules written apart from the parser: character by
// character on a copy of the text, as the rules are stated, with none of
// the parser's words or marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/numscan.h"
#include "plotdatafixture.h"
#include "plots/plotdata.h"

namespace {

struct Point {
  float x = 0.0f, y = 0.0f;
  std::string label;
  float angle = 0.0f;  // of a labelled point
  bool labelled = false;
};

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The scanner's reading of a whole token; 0 when it is no number.
double TokenValue(const std::string& token, bool& isNumber) {
  std::string text = token, accepted;
  char following = '\0';
  int rangeClass = 0, position = 0;
  double value = 0.0;
  isNumber = ParseNumber(text, accepted, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_DOUBLE, following, rangeClass,
                         position, value) == 0;
  return isNumber ? value : 0.0;
}

const char kTags[] =
    "[1s][2s][3s][4s][5s][6s][ss][ms][bs][Rs][Gs][Bs][Ws][BS][Fs][Ys][Cs][sf][mf][bf][hf][gf][tf][if][uf]"
    "[Rf][Gf][Bf][Wf][Ff][Yf][Cf][-s][-t][ih][il]";

// A label token of fewer than 100 characters into its point: the angle
// tag read and taken out, the joiners made blanks, the label cut after its
// last style tag.
void LabelPoint(std::string token, char joiner, Point& p) {
  p.labelled = true;
  p.angle = 0.0f;
  const std::size_t angle = token.find("[_");
  if (angle != std::string::npos) {
    const std::size_t close = token.find(']', angle + 2);
    const std::string degrees =
        token.substr(angle + 2, close == std::string::npos ? std::string::npos : close - angle - 2);
    p.angle = static_cast<float>(std::strtod(degrees.c_str(), nullptr) * 10.0);
    token.erase(angle, close == std::string::npos ? std::string::npos : close - angle + 1);
  }
  for (char& c : token)
    if (c == joiner) c = ' ';
  std::size_t cut = std::string::npos;
  for (std::size_t k = 0; k + 3 < token.size(); ++k)
    for (std::size_t t = 0; t + 4 < sizeof kTags; t += 4)
      if (token.compare(k, 4, kTags + t, 4) == 0) cut = k + 4;
  if (cut != std::string::npos) token.resize(cut);
  p.label = token;
}

// What the rules read of one set: its complete points, or a fault, and
// then the set draws nothing.
struct Reading {
  std::vector<Point> points;
  bool fault = false;
};

// One set as the rules read it (binary plot, linear axes), for texts of
// short labels that hold a blank. The rules as stated, with the program's
// own readings where it departs from them on purpose:
//   - A '+' begins a number as a digit does, and so does a sign before a
//     point: "2 +5" and "2 -.5" part as "2 -5" does (where the rules keep
//     "+5" and "-.5" in a label after a number).
//   - What brackets hold is a number when it is one with the blanks that
//     parted it read away: "[5 6]" is label text "5 6 ", as "[56]" is (the
//     rules read the characters as they stand, so "[5" and "6]" are words).
//   - A set draws nothing rather than read a word as a coordinate: a token
//     that is no number where no point is complete yet (the rules read it
//     as 0), and, in a set whose numbers stand on more than one line, a
//     line that leaves an X waiting for its Y (the rules pair it with the
//     next line's first number). A number that ends a label of more than
//     one word, on a line after the last number and not in brackets, is
//     such an X.
Reading ReadByTheRules(const std::string& typed) {
  // The working copy: a CR LF pair one blank, other control characters
  // blanks; and the line of the typed text each character stands on.
  std::string c;
  std::vector<int> lineOf;
  for (std::size_t i = 0, line = 1; i < typed.size() && typed[i] != '\0' && c.size() < 30006; ++i) {
    lineOf.push_back(static_cast<int>(line));
    if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') {
      c += ' ';
      ++i;
    } else {
      const unsigned char ch = static_cast<unsigned char>(typed[i]);
      c += ch >= 1 && ch <= 31 ? ' ' : typed[i];
    }
    if (typed[i] == '\n') ++line;
  }
  const std::size_t n = c.size();
  // The joiner: the first printable character the copy lacks.
  char joiner = '_';
  for (int ch = 32; ch <= 126 && joiner == '_'; ++ch)
    if (c.find(static_cast<char>(ch)) == std::string::npos) joiner = static_cast<char>(ch);
  if (joiner == '_' && c.find('_') != std::string::npos)
    for (char& ch : c)
      if (ch == '_') ch = ' ';
  // Every blank from the first non-blank to the second-to-last character
  // joins.
  for (std::size_t i = c.find_first_not_of(' '); i != std::string::npos && i + 1 < n; ++i)
    if (c[i] == ' ') c[i] = joiner;
  // Numbers part: from a digit, point or minus before joiners that a number
  // follows, forward and back over the number class.
  const auto inClass = [&](std::size_t i) {
    const char ch = c[i];
    return Digit(ch) || ch == '.' || ch == '-' || ch == joiner ||
           (ch == 'E' && i + 1 < n && (c[i + 1] == '-' || Digit(c[i + 1])));
  };
  const auto at = [&](std::size_t i) { return i < n ? c[i] : '\0'; };
  for (std::size_t p = 0; p + 1 < n; ++p) {
    if (!(Digit(c[p]) || c[p] == '.' || c[p] == '-') || c[p + 1] != joiner) continue;
    std::size_t q = p + 1;
    while (q < n && c[q] == joiner) ++q;
    const bool number = Digit(at(q)) || ((at(q) == '.' || at(q) == '-') && Digit(at(q + 1)));
    const bool signedNumber = (at(q) == '+' && Digit(at(q + 1))) ||
                              ((at(q) == '+' || at(q) == '-') && at(q + 1) == '.' && Digit(at(q + 2)));
    if (!number && !signedNumber) continue;
    for (std::size_t i = p; i < n && inClass(i); ++i)
      if (c[i] == joiner) c[i] = ' ';
    for (std::size_t i = p; i >= 1 && inClass(i); --i)
      if (c[i] == joiner) c[i] = ' ';
  }
  // A number in brackets becomes label text; its characters are held.
  std::vector<bool> held(n, false);
  for (std::size_t i = 1; i < n; ++i) {
    const std::size_t close = c[i] == '[' ? c.find(']', i + 1) : std::string::npos;
    if (close == std::string::npos || close - i - 1 > 200) continue;
    std::string inside = c.substr(i + 1, close - i - 1);
    bool isNumber = false;
    if (inside.find(joiner) == std::string::npos && inside.rfind(' ', 0) != 0) {
      inside.erase(std::remove(inside.begin(), inside.end(), ' '), inside.end());
      TokenValue(inside, isNumber);
    }
    if (!isNumber) continue;
    c[i] = Digit(c[i - 1]) || c[i - 1] == ' ' ? ' ' : joiner;
    for (std::size_t k = i + 1; k < close; ++k) {
      held[k] = c[k] != ' ';
      if (c[k] == ' ') c[k] = joiner;
    }
    c[close] = joiner;
    i = close;
  }
  // The tokens: a number, or anything before the first point, is a
  // coordinate; any other token labels the last complete point.
  Reading reading;
  std::vector<Point>& points = reading.points;
  std::vector<int> numberLines;  // the line of each number, in order
  Point next;
  bool expectX = true, labelLast = false;
  std::size_t labelStart = 0, labelEnd = 0;
  for (std::size_t i = 0; points.size() < 1003;) {
    while (i < n && c[i] == ' ') ++i;
    if (i >= n) break;
    const std::size_t start = i;
    while (i < n && c[i] != ' ') ++i;
    const std::string token = c.substr(start, i - start);
    bool isNumber = false;
    const double value = TokenValue(token, isNumber);
    if (!isNumber && !points.empty()) {
      LabelPoint(token, joiner, points.back());
      labelLast = true;
      labelStart = start;
      labelEnd = i;
      continue;
    }
    if (!isNumber) {
      reading.fault = true;
      return reading;
    }
    labelLast = false;
    numberLines.push_back(lineOf[start]);
    (expectX ? next.x : next.y) = static_cast<float>(value);
    if (!expectX) points.push_back(next);
    expectX = !expectX;
  }
  // The last label's last word, a number on a line of its own after the
  // last number, is an X.
  while (labelEnd > labelStart && c[labelEnd - 1] == joiner) --labelEnd;
  const std::size_t lastJoin = labelLast ? c.rfind(joiner, labelEnd - 1) : std::string::npos;
  if (expectX && lastJoin != std::string::npos && lastJoin >= labelStart && !held[lastJoin + 1] &&
      lineOf[lastJoin + 1] > numberLines.back()) {
    bool isNumber = false;
    TokenValue(c.substr(lastJoin + 1, labelEnd - lastJoin - 1), isNumber);
    if (isNumber) numberLines.push_back(lineOf[lastJoin + 1]);
  }
  // Numbers on more than one line: each line holds whole pairs.
  if (!numberLines.empty() && numberLines.front() != numberLines.back())
    for (std::size_t k = 0; k < numberLines.size() && !reading.fault;) {
      const std::size_t from = k;
      while (k < numberLines.size() && numberLines[k] == numberLines[from]) ++k;
      reading.fault = (k - from) % 2 != 0;
    }
  if (reading.fault) points.clear();
  return reading;
}

class PlotLabelsTest : public PlotDataFixture {
 protected:
  // The parser's points of the first set, none when it finds a fault.
  std::vector<Point> Points(const std::string& text) {
    Parse(text);
    std::vector<Point> points;
    for (int i = 0; i < table_->Count[0]; ++i)
      points.push_back({table_->X[0][i], table_->Y[0][i], table_->Label[0][i], table_->Angle[0][i], false});
    return points;
  }
};

void ExpectSamePoints(const std::vector<Point>& got, const std::vector<Point>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(got[i].x, want[i].x);
    EXPECT_FLOAT_EQ(got[i].y, want[i].y);
    EXPECT_EQ(got[i].label, want[i].label);
    if (want[i].labelled) {
      EXPECT_FLOAT_EQ(got[i].angle, want[i].angle);
    }
  }
}

// A '+' and a small 'e' are no number characters: a label whose last word
// holds one keeps the words before it when a number follows, on its line
// or the next. A minus, a point, digits and an 'E' before a minus or a
// digit are: such words part from the label before them.
TEST_F(PlotLabelsTest, ALabelKeepsItsWordsBeforeANumber) {
  const struct {
    const char* text;
    std::vector<Point> points;
  } cases[] = {
      // Ions.
      {"1 2 Fe 3+\r\n3 4", {{1, 2, "Fe 3+", 0, true}, {3, 4, ""}}},
      {"1 2 Fe 3+ 3 4", {{1, 2, "Fe 3+", 0, true}, {3, 4, ""}}},
      {"1 2 Cu 2+ ion\r\n3 4", {{1, 2, "Cu 2+ ion", 0, true}, {3, 4, ""}}},
      {"1 2 an e-\n3 4", {{1, 2, "an e-", 0, true}, {3, 4, ""}}},
      {"1 2 Na +\r\n3 4", {{1, 2, "Na +", 0, true}, {3, 4, ""}}},
      {"1 2 Na 1e5 3 4", {{1, 2, "Na 1e5", 0, true}, {3, 4, ""}}},
      {"1 2 OH- 3 4", {{1, 2, "OH-", 0, true}, {3, 4, ""}}},
      // A tag or an angle after such a word.
      {"1 2 3+ [bf]", {{1, 2, "3+ [bf]", 0, true}}},
      {"4 33 2+ [_90]", {{4, 33, "2+ ", 900, true}}},
      {"1 2 Fe 3+[Rs] 3 4", {{1, 2, "Fe 3+[Rs]", 0, true}, {3, 4, ""}}},
      {"1 2 Na+ [_45]\r\n5 6 Cl- [Gf]", {{1, 2, "Na+ ", 450, true}, {5, 6, "Cl- [Gf]", 0, true}}},
      // Words wholly of number characters before a number part, as a
      // minus alone: the label before ends there, and the minus, the last
      // label of (1, 2), replaces it.
      {"1 2 Cl -\r\n3 4", {{1, 2, "-", 0, true}, {3, 4, ""}}},
      {"1 2 SO4 2- 3 4", {{1, 2, "2-", 0, true}, {3, 4, ""}}},
      // The numbers the class still parts from a label before and after.
      {"1 2 A 1E-5 3", {{1, 2, "A", 0, true}, {1e-5f, 3, ""}}},
      {"1 2 A -3 4 B", {{1, 2, "A", 0, true}, {-3, 4, "B", 0, true}}},
      {"1 2 A .5 4", {{1, 2, "A", 0, true}, {0.5f, 4, ""}}},
      {"1 2 3.6E+1 4 A", {{1, 2, ""}, {36, 4, "A", 0, true}}},
      // A number with a '+' after a label stays a word of it: 4 waits as
      // the next X.
      {"1 2 A 3.6E+1 4", {{1, 2, "A 3.6E+1", 0, true}}},
      // After a number, a '+' or a sign before a point begins a number.
      {"1 2 A 3 +5", {{1, 2, "A", 0, true}, {3, 5, ""}}},
      {"1 2 A 3 -.5 B", {{1, 2, "A", 0, true}, {3, -0.5f, "B", 0, true}}},
      {"1 2 +.25 4", {{1, 2, ""}, {0.25f, 4, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectSamePoints(Points(c.text), c.points);
    const Reading rules = ReadByTheRules(c.text);
    EXPECT_FALSE(rules.fault);
    ExpectSamePoints(rules.points, c.points);
  }
}

// A number in brackets is label text wherever it stands, even when blanks
// stand inside the brackets and when it begins a line: it never gives a
// coordinate, and never an X waiting for its Y.
TEST_F(PlotLabelsTest, BracketsNeverGiveACoordinate) {
  const struct {
    const char* text;
    std::vector<Point> points;
  } cases[] = {
      {"1 2 [5 6]", {{1, 2, "5 6 ", 0, true}}},
      {"1 2 [5\r\n6] 7 8", {{1, 2, "5 6 ", 0, true}, {7, 8, ""}}},
      {"1 2 Tallet er[5 6]", {{1, 2, "Tallet er 5 6 ", 0, true}}},
      {"1 2 [5] 6 7", {{1, 2, "5 ", 0, true}, {6, 7, ""}}},
      // On a line of its own, or ending one.
      {"1 2\r\n[5 6]", {{1, 2, "5 6 ", 0, true}}},
      {"1 2\n[5]", {{1, 2, "5 ", 0, true}}},
      {"1 2\r\n[5 6]\r\n3 4", {{1, 2, "5 6 ", 0, true}, {3, 4, ""}}},
      {"1 2\r\nTallet er [1 000]", {{1, 2, "Tallet er  1 000 ", 0, true}}},
      {"1 2\r\n3 4\r\n[1 000]", {{1, 2, ""}, {3, 4, "1 000 ", 0, true}}},
      {"1 2\r\nx [-3 .5]", {{1, 2, "x  -3 .5 ", 0, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectSamePoints(Points(c.text), c.points);
    const Reading rules = ReadByTheRules(c.text);
    EXPECT_FALSE(rules.fault);
    ExpectSamePoints(rules.points, c.points);
  }
}

// Generated sets of pairs and labels of ions, tags, angles, brackets and
// numbers written every way: the parser refuses the sets the rules refuse,
// and every other gives the points, labels and angles the rules give.
TEST_F(PlotLabelsTest, GeneratedSetsReadAsTheRulesReadThem) {
  const char* const numbers[] = {"1",  "2.5",  "-3",   ".5", "1E-5", "3.6E+1", "7",
                                 "10", "0.25", "-0.5", "+5", "-.5",  "+.25"};
  const char* const words[] = {"Fe",    "3+",      "2+",   "+",   "e-",    "an",      "Cu",     "ion",
                               "Cl",    "-",       "OH-",  "SO4", "2-",    "Na+",     "[bf]",   "[Rs]",
                               "[_90]", "3+[Rs]",  "[5]",  "5",   "pH",    "1e5",     "x",      "Pr\xF8ve",
                               "[-t]",  "2+[_45]", "1E-5", "-3",  ".5",    "e",       "E-",     "3.6E+1",
                               "12",    "H2O",     "+5",   "-.5", "[5 6]", "[1 000]", "[-3 .5]"};
  const char* const blanks[] = {" ", " ", " ", "  ", "\t"};
  const char* const lineEnds[] = {"\r\n", "\n", " ", "\r\n\r\n"};
  std::mt19937 gen(1017);
  const auto pick = [&gen](const auto& list) { return list[gen() % (sizeof list / sizeof list[0])]; };
  int read = 0, refused = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int lines = 1 + static_cast<int>(gen() % 4);
    for (int l = 0; l < lines; ++l) {
      if (l > 0) text += pick(lineEnds);
      // A line of a pair and its label, or of label words alone.
      const bool pair = l == 0 || gen() % 5 != 0;
      if (pair) text += std::string(pick(numbers)) + pick(blanks) + pick(numbers);
      const int count = static_cast<int>(gen() % 4) + (pair ? 0 : 1);
      for (int w = 0; w < count; ++w) text += std::string(pair || w > 0 ? pick(blanks) : "") + pick(words);
    }
    const std::vector<Point> parsed = Points(text);
    const Reading rules = ReadByTheRules(text);
    SCOPED_TRACE(text);
    EXPECT_EQ(table_->Count[0] == 0, rules.fault) << "a set at fault draws nothing";
    ExpectSamePoints(parsed, rules.points);
    ++(rules.fault ? refused : read);
    if (HasFailure()) break;
  }
  // Both are common: most sets read, and many hold a half pair.
  EXPECT_GT(read, 10000);
  EXPECT_GT(refused, 1000);
}

}  // namespace
