// The expression evaluator and its front-ends.
//
// The evaluator computes one arithmetic expression typed by a user in double
// precision: decimal numbers, + - * / % ^, brackets, 19 functions of one
// argument, the constants pi and e and the variables x and y. An upper-case
// 'E' marks an exponent ("1.5E-3"); a lower-case 'e' is the constant e.
// Juxtaposition multiplies ("2x", "3sin(x)", "2pi", "(x+1)(x-1)"). A sign
// binds tighter than '^' ("2*-3^2" is 18); a chain of powers groups to the
// right ("2^3^2" is 512).
//
// Tools reach the evaluator only through the front-ends (ExprValueAt,
// ExprTable, ExprValuesAtPoints, ExprIntegrate, SampleExpressionCurve). Each
// prepares the user's text once (blanks dropped, leading minus, signs
// normalised, implicit multiplication, syntax pre-check) and then evaluates
// it for every point with x (and y) set at full double precision.
//
// Error codes (ExprErrorText words them, language code 47 Norwegian):
//   1 syntax (also a malformed number or tokens left after the expression)
//   2 bracket  3 division by zero  4 unknown name  5 no free variable slot
//   6 unknown function  7 argument count  8 missing argument  9 empty
//  10 ln/log of a value <= 0
//  11 the expression is too long once prepared (EXPR_ERROR_TOO_LONG)
//  12..18 pre-check: 12 syntax, 13 operator sequence, 14 brackets,
//         15 number too long, 16 name too long, 17 missing operator,
//         18 two exponent marks
//  99 curve sampling found no finite value in its window
// ExprIntegrate adds 100 (divergence) and 101 (evaluation budget).
//
// All state is process-wide; one evaluation at a time, on one thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/tablexs.h"

// ---- Tables and state ----

constexpr int EXPR_FUNCTION_COUNT = 19;
constexpr int EXPR_MAX_VARIABLES = 50;
constexpr int EXPR_NAME_MAX = 15;          // longer names are cut
constexpr int EXPR_WORK_TEXT_SIZE = 1024;  // prepared text must stay below this
// The most characters of one number, its exponent included; a longer one is
// a syntax error.
constexpr std::size_t EXPR_LONGEST_NUMBER = 19;
constexpr int EXPR_ERROR_TOO_LONG = 11;

// Angle factors: degree mode uses this decimal value, not the exact pi/180.
constexpr double EXPR_DEGREE_FACTOR = 0.017453292;
constexpr double EXPR_RADIAN_FACTOR = 1.0;

struct ExprFunction {
  const char* name;   // nullptr marks the end of the table
  int argumentCount;  // 1 for every built-in function
  double (*function)(double);
};
// sin cos tan asin acos atan sinh cosh tanh exp ln log sqrt floor ceil abs
// deg rad rnd, then the end mark.
extern const ExprFunction g_ExprFunctions[EXPR_FUNCTION_COUNT + 1];

struct ExprConstant {
  char name[EXPR_NAME_MAX + 1];  // empty name marks the end
  double value;
};
extern const ExprConstant g_ExprConstants[3];  // pi, e, end mark

struct ExprVariable {
  char name[EXPR_NAME_MAX + 1];  // empty name marks a free slot
  double value;
};
extern ExprVariable g_ExprVariables[EXPR_MAX_VARIABLES];

// EXPR_DEGREE_FACTOR (the start value) or EXPR_RADIAN_FACTOR.
extern double g_ExprAngleFactor;

// The evaluator's error code, 0 for none; the last error raised wins.
extern int g_ExprError;

// ---- The evaluator ----

// Evaluates text (already prepared: lower case, no blanks). When g_ExprError
// is already set, returns it at once and evaluates nothing. Otherwise returns
// 0; an error raised during the evaluation is left in g_ExprError (and the
// next call returns it). assignment receives 1 when the top level was an
// assignment "name=..." (which stores or, with an empty right side, deletes a
// variable), else 0. Tokens left over after a complete expression, a
// malformed number ("2.3.4") and a text of EXPR_WORK_TEXT_SIZE characters or
// more are errors too (1, 1 and EXPR_ERROR_TOO_LONG).
int ExprEvaluate(const std::string& text, double& result, int& assignment);

// Syntax pre-check of a text prepared for evaluation; lower-cases A..Z in the
// text on the way. yAllowed 1 admits the variable y. Returns 0 or 12..18.
int CheckExpressionSyntax(std::string& text, int yAllowed);

// Inserts '*' wherever juxtaposition means multiplication ("2x" -> "2*x",
// "(x+1)(x-1)" -> "(x+1)*(x-1)", "2pi" -> "2*pi", "2sin(x)" -> "2*sin(x)").
// An upper-case 'E' is left alone ("2E5" stays), a lower-case 'e' is the
// constant ("2e5" -> "2*e*5").
void InsertImplicitMultiplication(std::string& text);

// Inserts '0' before a '-' that begins the text or follows '(':
// "-x" -> "0-x", "(-2)" -> "(0-2)".
void PrefixLeadingMinus(std::string& text);

// The short text of an evaluator code (at most 15 characters); language code
// 47 gives Norwegian, any other English. Codes without a text give "".
void ExprErrorText(std::string& buffer, int code, int languageCode);

// ---- Variable table ----

// Empties all slots (empty name, value 0.0).
void ClearExprVariables();
// Empties the slot of that name: 1, or 0 when there is none.
int DeleteExprVariable(const std::string& name);
// Replaces a variable of that name, storing the name (cut to 15 characters)
// in the first free slot: 1, or 0 when no slot is free.
int SetExprVariable(const std::string& name, double value);
// The variable of that name, else the constant of that name: 1 with value,
// else 0.
int GetExprValue(const std::string& name, double& value);

// ---- Prepared expressions for many evaluations ----

// The preparation every front-end applies once before its first evaluation:
// sets the angle factor (radians 1 or degrees), clears the error and the
// variable table, drops blanks, applies the sign and implicit-multiplication
// passes and the pre-check (yAllowed admits y). Returns 0 or a code.
int ExprPrepare(const std::string& expression, int radians, int yAllowed, std::string& work);

// One evaluation of a prepared text by walking the text, with x (and, when
// withY, y) set in the variable table: the reference for ExprProgram.
int ExprEvaluateTextAt(const std::string& work, double x, bool withY, double y, double& result);

// A prepared text turned once into a program (numbers converted, names and
// functions resolved, x and y as slots) and evaluated per point with the
// values, error codes and variable-table effects of ExprEvaluateTextAt. A
// text the program cannot express exactly (one the text walk meets an error
// in whatever the point) keeps the text walk. Angle factor and random
// generator are read at each evaluation, as the text walk reads them.
class ExprProgram {
 public:
  ExprProgram(const std::string& work, bool withY);
  // 1 when the program runs, 0 when evaluations walk the text.
  int Compiled() const { return compiled_ ? 1 : 0; }
  int Evaluate(double x, double y, double& result);

  // One step of the program: an operation code, a function index, a number.
  struct Op {
    int code;
    int index;
    double value;
  };

 private:
  std::string work_;
  bool withY_;
  bool compiled_ = false;
  std::vector<Op> ops_;
  std::vector<double> stack_;
  double* xSlot_ = nullptr;
  double* ySlot_ = nullptr;
};

// ---- Front-ends ----

// Stride between the x half and the y half of a point list.
constexpr int EXPR_POINT_STRIDE = 1004;
// Length of one row of a curve-sample output.
constexpr int CURVE_SAMPLE_ROW = 1010;
// Widest plot (points at elements 2 .. W+1 of a row, element 1009 reserved).
constexpr int CURVE_SAMPLE_MAX_WIDTH = 1007;
// Value of both rows at a gap of the sampled curve.
constexpr float CURVE_SAMPLE_GAP = 3.4028235e38f;
// Integral mark of a curve that zigzags between neighbouring samples.
constexpr double CURVE_OSCILLATION_MARK = 3.4028234659999998e38;

// Codes of ExprIntegrate beyond the evaluator's.
constexpr int EXPR_INTEGRAL_DIVERGENCE = 100;
constexpr int EXPR_INTEGRAL_BUDGET = 101;
// Code of SampleExpressionCurve for a window in which no sample is a finite
// number (sqrt of negative numbers only, values beyond the double range).
constexpr int EXPR_PLOT_RANGE_ERROR = 99;

// One value. mode 0 supplies x; mode 1 supplies x and y and lets the
// pre-check admit y. radians 1: trigonometric functions take radians, 0:
// degrees. Returns 0 or a code.
int ExprValueAt(int mode, int radians, const std::string& expression, double& result, double x, double y);

// A text table of values: one row per x of xs (core/tablexs.h: each x the
// decimal the typed bounds make, the last row at exactly the stop). A row is
// x in "%G" (exponent compacted) padded with blanks to 10 characters, one
// blank, the value at that x in "%G", CR LF. Rows stop at the first failing
// row (its code is returned; earlier rows stay) or once the output has
// reached (limit - 80) characters. radians 1 or 0 gives the angle unit; -1
// (the default) takes the calculator's setting g_CalcAngleMode (non-zero:
// radians). y is admitted by the pre-check but never supplied.
int ExprTable(std::string& output, const std::string& expression, const TableXs& xs, int limit,
              int radians = -1);

// Values at a list of points: points[i] is x, points[EXPR_POINT_STRIDE + i]
// is y (mode 1 supplies it and admits y; mode 0 supplies x only) and receives
// the result as a single-precision value. Stops at the first failing point
// and returns its code. count is at most EXPR_POINT_STRIDE.
int ExprValuesAtPoints(int mode, int radians, int count, const std::string& expression, float* points);

// Definite integral from a to b by Romberg extrapolation over sub-intervals
// found by a break-point scan. message receives "" on success, otherwise the
// words of the failure in the language of g_LanguageCode (the evaluator's
// short text, "DIVERGENCE"/"DIVERGENS" for 100, "ITER-ERR"/"ITER.FEIL" for
// 101). Returns 0 or a code.
int ExprIntegrate(const std::string& expression, std::string& message, double& result, int radians, double a,
                  double b);

// Plot window of SampleExpressionCurve: x minimum, x maximum, y minimum,
// y maximum. Plot geometry: pixel column of the left edge, pixel row of the
// bottom edge, width W and height H in pixels (at most
// CURVE_SAMPLE_MAX_WIDTH columns are used).
// Mode 1 samples the expression (or, with order D 1 or 2, its D-th
// difference quotient) at one x per pixel column of the window and writes
// the pixel points into curveRows[2] (columns) and curveRows[3] (rows) at
// elements 2 .. W+1; curveRows[2][1] receives the number of points minus one
// (0 on failure), curveRows[2][1009] 0; a gap is CURVE_SAMPLE_GAP in both
// rows. A column where the function has no value (an evaluation error, a
// value beyond the double range) is a gap too, and the column next to a
// column with a value is sampled at the end of the function's domain
// between them; only a window without any value fails (its first code, or
// EXPR_PLOT_RANGE_ERROR). Over [integrationStart, integrationEnd] it sums the
// trapezoids between samples with values into integral and absIntegral
// (CURVE_OSCILLATION_MARK when the curve zigzags), and yRange[0], yRange[1]
// receive a suggested y range of the values.
// Mode 0 only evaluates the expression at x = 0 into value.
// unusedCurve is accepted for the callers' convenience and ignored.
int SampleExpressionCurve(int mode, int radians, int order, int unusedCurve, const std::string& expression,
                          double& integral, double& absIntegral, float integrationStart, float integrationEnd,
                          double& value, const float window[4], float yRange[2], const int geometry[4],
                          float (*curveRows)[CURVE_SAMPLE_ROW]);

// The calculator's molar-mass terms: every MCALC(formula) (any case) is
// replaced in place by the formula's molar mass in "%G", with '*' inserted
// where the term touches an operand. Characters below code 33 and all
// non-ASCII bytes are dropped first. Only terms starting at index 0 to 250
// are looked at. Returns 0, 1 (closing bracket missing or formula of 79
// characters or more), 2 (the formula engine rejected the formula; its
// message is in g_ErrorMessage) or 3 (the formula contains ','); on failure
// the text is left partly substituted.
int SubstituteMcalc(std::string& text);
