// The scientific calculator without its window: how a key edits the
// expression line, and what one evaluation of the line shows.
#pragma once

#include <string>

// A key changes the line only while the result stays shorter than this.
constexpr int kCalcLineLimit = 200;
// Characters of the expression line that are read.
constexpr int kCalcLineReadChars = 250;
// The value table's text limit.
constexpr int kCalcTableBufferSize = 28112;
// Range of the number of x, y points.
constexpr int kCalcMinPoints = 2;
constexpr int kCalcMaxPoints = 1001;

enum class CalcKeyKind {
  Insert,  // a token key, a digit or a constant value
  Clear,   // CLR
  Delete,  // DEL: the character before the caret, or the selection
};

// The expression line with its selection [start, end) (start == end: the
// caret).
struct CalcLineState {
  std::string line;
  int start = 0;
  int end = 0;
};

// One key on the line: a selection is replaced by the token (Insert) or
// removed (Delete, which then deletes nothing more); Delete without a
// selection removes the character before the caret; Clear empties the line.
// A key whose result would reach kCalcLineLimit characters is refused: the
// line stays and the caret goes to the start of the selection.
CalcLineState ApplyCalculatorKey(const CalcLineState& before, CalcKeyKind kind,
                                 const std::string& token = std::string());

// True when the text holds a character of code 33 to 127 among its first
// 253.
bool HasVisibleCharacter(const std::string& text);

// The point count brought into kCalcMinPoints..kCalcMaxPoints (a count
// read as a long, however large, too).
int ClampPointCount(long count);

// What one evaluation writes. The result, the table and the integral value
// are always written; the limits only when setLimits is true.
struct CalcOutcome {
  std::string result;
  std::string table;
  std::string integral;
  bool setLimits = false;
  std::string lower;
  std::string upper;
  bool startShownAsZero = false;  // write "0" into the x start field
};

// Evaluates the line at the x start value x0 and, when the line uses x and
// the step is not zero, makes the value table and the definite integral
// over the range; v is the step, or in stop mode the stop value. The angle
// mode, x-range mode and point count are the calculator's settings. Errors
// are words in the result field in the current language.
CalcOutcome EvaluateCalculatorLine(const std::string& line, double x0, double v);
