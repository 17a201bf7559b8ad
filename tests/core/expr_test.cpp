#include "core/expr.h"

#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kDeg = 0.017453292;  // the degree-mode factor

// Restores the process-wide settings a test changes.
class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLanguage_ = g_LanguageCode;
    savedAngle_ = g_CalcAngleMode;
    g_LanguageCode = kLanguageEnglish;
  }
  void TearDown() override {
    g_LanguageCode = savedLanguage_;
    g_CalcAngleMode = savedAngle_;
  }
  std::int32_t savedLanguage_ = 0;
  int savedAngle_ = 0;
};

double Near(double expected) { return std::fabs(expected) * 1e-13 + 1e-13; }

struct ValueCase {
  const char* text;
  double expected;
};

// ---- Values -------------------------------------------------------------

TEST_F(ExprTest, ValuesInRadianModeAtXEquals3) {
  const ValueCase cases[] = {
      // implicit multiplication
      {"2x^2", 18.0},
      {"3(x+1)", 12.0},
      {"(x+1)(x-1)", 8.0},
      {"2pi", 2 * kPi},
      {"xsin(0)", 0.0},
      {"2e", 2 * kE},
      {"2xsin(x)", 6 * std::sin(3.0)},
      {"pipi", kPi * kPi},
      {"x.5", 1.5},
      {"2 x + 1", 7.0},
      {"\t-x", -3.0},
      // 'E' is the exponent mark, 'e' the constant
      {"2E3", 2000.0},
      {"2e3", 2 * kE * 3},
      {"1.5E+3", 1500.0},
      {"1.5E-3", 0.0015},
      {"X^2", 9.0},
      // signs and powers; a chain of powers groups to the right
      {"-2^2", -4.0},
      {"2^-2", 0.25},
      {"2*-3^2", 18.0},
      {"2^3^2", 512.0},
      {"(2^3^2)", 512.0},
      {"2^(1/2)^2", std::pow(2.0, 0.25)},
      {"--x", 3.0},
      {"x--2", 5.0},
      {"x+-2", 1.0},
      {"(-x)^2", 9.0},
      // the exponential stays one factor
      {"exp(1)", kE},
      {"2exp(0)", 2.0},
      {"EXP(2)^3", std::pow(std::pow(kE, 2.0), 3.0)},
      {"exp(x)exp(1)", std::pow(kE, 3.0) * kE},
      // remainder, division, functions
      {"7%3", 1.0},
      {"-7%3", -1.0},
      {"7/2", 3.5},
      {"10-4-3", 3.0},
      {"64/4/2", 8.0},
      {"sqrt(16)+abs(-2)", 6.0},
      {"floor(2.7)+ceil(2.2)", 5.0},
      {"ceil(2.5)", 3.0},
      {"CEIL(2.5)", 3.0},
      {"log(1000)", std::log10(1000.0)},
      {"ln(e)", 1.0},
      {"sin(x)", std::sin(3.0)},
      {"cos(x)", std::cos(3.0)},
      {"tan(1)", std::tan(1.0)},
      {"asin(0.5)", std::asin(0.5)},
      {"acos(0.5)", std::acos(0.5)},
      {"atan(1)", std::atan(1.0)},
      {"sinh(1)", std::sinh(1.0)},
      {"cosh(1)", std::cosh(1.0)},
      {"tanh(1)", std::tanh(1.0)},
      {"deg(pi)", 180.0},
      {"rad(180)", kPi},
      {"sqrt(x^2+16)", 5.0},
  };
  for (const ValueCase& c : cases) {
    double r = -1.0;
    EXPECT_EQ(ExprValueAt(0, 1, c.text, r, 3.0, 0.0), 0) << c.text;
    EXPECT_NEAR(r, c.expected, Near(c.expected)) << c.text;
  }
}

TEST_F(ExprTest, ValuesInDegreeModeUseTheDecimalFactor) {
  const ValueCase cases[] = {
      {"sin(30)", std::sin(30 * kDeg)},
      {"cos(60)", std::cos(60 * kDeg)},
      {"tan(45)", std::tan(45 * kDeg)},
      {"asin(1)", std::asin(1.0) / kDeg},
      {"atan(1)", std::atan(1.0) / kDeg},
      {"sinh(1)", std::sinh(kDeg)},
      {"deg(pi)", 180.0},
      {"rad(180)", kPi},
      {"sin(x)", std::sin(3 * kDeg)},
  };
  for (const ValueCase& c : cases) {
    double r = -1.0;
    EXPECT_EQ(ExprValueAt(0, 0, c.text, r, 3.0, 0.0), 0) << c.text;
    EXPECT_NEAR(r, c.expected, Near(c.expected)) << c.text;
  }
  // Hand values of the decimal factor (not the exact pi/180).
  double r = 0.0;
  ExprValueAt(0, 0, "sin(30)", r, 0.0, 0.0);
  EXPECT_NEAR(r, 0.49999998649, 1e-11);
  ExprValueAt(0, 0, "asin(1)", r, 0.0, 0.0);
  EXPECT_NEAR(r, 90.0000026812, 1e-10);
}

TEST_F(ExprTest, XAndYReachTheExpressionAtFullPrecision) {
  double r = 0.0;
  ASSERT_EQ(ExprValueAt(0, 1, "x^2", r, 1.2345678, 0.0), 0);
  EXPECT_NEAR(r, 1.52415765279684, 1e-14);
  ASSERT_EQ(ExprValueAt(1, 1, "xy", r, 1000000.5, 4.0), 0);
  EXPECT_EQ(r, 4000002.0);
  ASSERT_EQ(ExprValueAt(1, 1, "x-y", r, -2.5, 1e-9), 0);
  EXPECT_EQ(r, -2.5 - 1e-9);
}

TEST_F(ExprTest, RndStaysWithinItsArgument) {
  for (int i = 0; i < 50; ++i) {
    double r = -1.0;
    ASSERT_EQ(ExprValueAt(0, 1, "rnd(10)", r, 0.0, 0.0), 0);
    EXPECT_GE(r, 0.0);
    EXPECT_LE(r, 10.0);
  }
}

// ---- Error codes ----------------------------------------------------------

struct CodeCase {
  const char* text;
  int code;
};

TEST_F(ExprTest, ErrorCodesOfTheFrontEnd) {
  const CodeCase cases[] = {
      // evaluation
      {"1/0", 3},
      {"7%0", 3},
      {"x/(x-3)", 3},
      {"ln(0)", 10},
      {"log(-1)", 10},
      {"ln(-1)+1/0", 3},
      {"2+", 1},
      {"2.3.4", 1},
      {"1.2.3+x", 1},
      {"", 9},
      // pre-check
      {"x=3", 12},
      {"a+1", 12},
      {"_path", 12},
      {"log10(x)", 12},
      {"E5", 12},
      {"2E", 12},
      {"y", 12},
      {"sin(x,2)", 12},
      {"x$", 12},
      {"MCALC(H2O)", 12},
      {"1E5E3", 18},
      {"1E5.2E1", 18},
      {"2*/3", 13},
      {"sin()", 13},
      {"()", 13},
      {"sin(x", 14},
      {"x)", 14},
      {"12345678901234567890", 15},
      {"1234567890123456789", 0},
      {"p(1)", 17},
      {"x^", 12},
      {"x.", 12},
      {".", 12},
  };
  for (const CodeCase& c : cases) {
    double r = 0.0;
    EXPECT_EQ(ExprValueAt(0, 1, c.text, r, 3.0, 0.0), c.code) << c.text;
  }
}

TEST_F(ExprTest, AnOverlongExpressionIsRefused) {
  std::string text = "x";
  for (int i = 0; i < 600; ++i) text += "+1";  // 1201 characters
  double r = 0.0;
  EXPECT_EQ(ExprValueAt(0, 1, text, r, 0.0, 0.0), EXPR_ERROR_TOO_LONG);
  // Implicit multiplication may push a text past the limit as well.
  std::string grows;
  for (int i = 0; i < 400; ++i) grows += "2x";  // 800 characters, 1199 prepared
  EXPECT_EQ(ExprValueAt(0, 1, grows, r, 1.0, 0.0), EXPR_ERROR_TOO_LONG);
  std::string fits;
  for (int i = 0; i < 300; ++i) fits += "+x";
  ASSERT_EQ(ExprValueAt(0, 1, fits, r, 2.0, 0.0), 0);
  EXPECT_EQ(r, 600.0);
}

TEST_F(ExprTest, EvaluatorCodesAndAssignments) {
  ClearExprVariables();
  g_ExprAngleFactor = 1.0;
  const CodeCase cases[] = {
      {"foo(2)", 6}, {"sin(1,2)", 7}, {"(2", 2}, {"q", 4},      {"", 9},
      {"2 3", 1},    {"$", 1},        {"2*", 1}, {"sin(1)", 0}, {"1e400", 0},
  };
  for (const CodeCase& c : cases) {
    g_ExprError = 0;
    double r = 0.0;
    int assignment = -1;
    EXPECT_EQ(ExprEvaluate(c.text, r, assignment), 0) << c.text;
    EXPECT_EQ(g_ExprError, c.code) << c.text;
    // Once set, the code is returned without evaluating.
    if (c.code != 0) {
      EXPECT_EQ(ExprEvaluate("1", r, assignment), c.code) << c.text;
    }
  }

  // A text beyond the work-text bound is refused, not parsed.
  g_ExprError = 0;
  double r = 0.0;
  int assignment = 0;
  ExprEvaluate(std::string(100000, '('), r, assignment);
  EXPECT_EQ(g_ExprError, EXPR_ERROR_TOO_LONG);

  g_ExprError = 0;
  ExprEvaluate("a=2+3", r, assignment);
  EXPECT_EQ(assignment, 1);
  EXPECT_EQ(r, 5.0);
  ExprEvaluate("(b=4)*0+a*b", r, assignment);
  EXPECT_EQ(assignment, 0);
  EXPECT_EQ(r, 20.0);
  ExprEvaluate("a=", r, assignment);
  EXPECT_EQ(assignment, 1);
  double v = 0.0;
  EXPECT_EQ(GetExprValue("a", v), 0);
  EXPECT_EQ(GetExprValue("pi", v), 1);
  EXPECT_EQ(v, kPi);
  EXPECT_EQ(g_ExprError, 0);

  // All 50 slots taken: the next assignment fails with 5.
  ClearExprVariables();
  for (int i = 0; i < EXPR_MAX_VARIABLES; ++i) ASSERT_EQ(SetExprVariable("v" + std::to_string(i), i), 1);
  EXPECT_EQ(SetExprVariable("extra", 1.0), 0);
  ExprEvaluate("extra=1", r, assignment);
  EXPECT_EQ(g_ExprError, 5);
  // Replacing an existing name needs no free slot; names are cut to 15.
  EXPECT_EQ(SetExprVariable("v7", 70.0), 1);
  ASSERT_EQ(GetExprValue("v7", v), 1);
  EXPECT_EQ(v, 70.0);
  ClearExprVariables();
  EXPECT_EQ(SetExprVariable("abcdefghijklmnopq", 1.5), 1);
  EXPECT_EQ(GetExprValue("abcdefghijklmno", v), 1);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(DeleteExprVariable("abcdefghijklmno"), 1);
  EXPECT_EQ(DeleteExprVariable("abcdefghijklmno"), 0);
  g_ExprError = 0;
}

TEST_F(ExprTest, ErrorTextsInBothLanguages) {
  struct TextCase {
    int code;
    const char* english;
    const char* norwegian;
  } cases[] = {
      {1, "SYNTAX-ERROR", "TEGNFEIL"},
      {2, "BRACKET-ERROR", "PARENTESFEIL"},
      {3, "DIVZERO-ERROR", "DIVNULL FEIL"},
      {8, "MISS.ARG-ERROR", "MANGL. ARGU."},
      {10, "LOG <=0 ERROR", "LOG <=0 FEIL"},
      {11, "UNSPEC.-ERROR", "USPES. FEIL"},
      {13, "SYNTAX-ERROR", "TEGNFEIL"},
      {14, "BRACKET-ERROR", "PARENTESFEIL"},
      {16, "VARIABLE-ERROR", "VARIABELFEIL"},
      {17, "MISS-OPE-ERROR", "MANGL.OPERAT."},
      {18, "E..?..E -ERROR", "E..?..E FEIL"},
      {99, "GEN.PLOT-ERROR", "GEN.PLT-FEIL"},
      {0, "", ""},
      {19, "", ""},
      {50, "", ""},
      {100, "", ""},
      {-1, "", ""},
  };
  for (const TextCase& c : cases) {
    std::string text = "junk";
    ExprErrorText(text, c.code, kLanguageEnglish);
    EXPECT_EQ(text, c.english) << c.code;
    ExprErrorText(text, c.code, kLanguageNorwegian);
    EXPECT_EQ(text, c.norwegian) << c.code;
    EXPECT_LE(text.size(), 15u);
  }
}

// ---- Preparation passes ---------------------------------------------------

TEST_F(ExprTest, ImplicitMultiplicationAndLeadingMinus) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"2x", "2*x"},
      {"xy", "x*y"},
      {"x.5y", "x*.5*y"},
      {"(x+1)(x-1)", "(x+1)*(x-1)"},
      {"3(x)", "3*(x)"},
      {"(x)2", "(x)*2"},
      {"2pi", "2*pi"},
      {"pipi", "pi*pi"},
      {"pix", "pi*x"},
      {"2e5", "2*e*5"},
      {"2E5", "2E5"},
      {"epi", "e*pi"},
      {"3sin(x)", "3*sin(x)"},
      {"xsin(x)", "x*sin(x)"},
      {"pisin(x)", "pi*sin(x)"},
      {"sinh(x)", "sinh(x)"},
      {"2ceil(x)", "2*ceil(x)"},
      {"deg(x)", "deg(x)"},
      {"(1)sin(x)", "(1)*sin(x)"},
      {"2MCALC(H2O)", "2*MCALC(H2O)"},
      {"ex", "e*x"},
      {"e(x)", "e*(x)"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    InsertImplicitMultiplication(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  const struct {
    const char* in;
    const char* out;
  } minus[] = {{"-x", "0-x"}, {"(-2)", "(0-2)"}, {"2-x", "2-x"}, {"-(-x)", "0-(0-x)"}};
  for (const auto& c : minus) {
    std::string t = c.in;
    PrefixLeadingMinus(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  std::string upper = "SIN(X)+PI";
  EXPECT_EQ(CheckExpressionSyntax(upper, 0), 0);
  EXPECT_EQ(upper, "sin(x)+pi");
  std::string withY = "x*y";
  EXPECT_EQ(CheckExpressionSyntax(withY, 1), 0);
  EXPECT_EQ(CheckExpressionSyntax(withY, 0), 12);
}

// ---- Value table ----------------------------------------------------------

TEST_F(ExprTest, TableRowsAndTheirFormat) {
  g_CalcAngleMode = 1;
  std::string out;
  ASSERT_EQ(ExprTable(out, "x^2", TableXs::ByStep(1.0, 1.0, 3), 28112), 0);
  EXPECT_EQ(out, "1          1\r\n2          4\r\n3          9\r\n");

  // The last row lands exactly on the stop value.
  ASSERT_EQ(ExprTable(out, "x", TableXs::ByStep(0.0, 0.1, 11), 28112), 0);
  const std::string lastRow = "1          1\r\n";
  ASSERT_GE(out.size(), lastRow.size());
  EXPECT_EQ(out.substr(out.size() - lastRow.size()), lastRow);
  EXPECT_EQ(out.substr(0, 14), "0          0\r\n");

  // Each row is the decimal the start and step make, never a sum of steps:
  // from -1 by 0.1 the tenths as a pupil writes them, 0 among them (a sum
  // gives -1.38778E-16).
  ASSERT_EQ(ExprTable(out, "x", TableXs::ByStep(-1.0, 0.1, 21), 28112), 0);
  std::string tenths;
  for (int k = -10; k <= 10; ++k) {
    std::string x = k == 0 ? "0" : std::abs(k) == 10 ? "1" : "0." + std::to_string(std::abs(k));
    if (k < 0) x.insert(0, "-");
    tenths += x + std::string(11 - x.size(), ' ') + x + "\r\n";
  }
  EXPECT_EQ(out, tenths);

  // Short exponents.
  ASSERT_EQ(ExprTable(out, "0.000015", TableXs::Between(0.0, 1.0, 1), 28112), 0);
  EXPECT_EQ(out, "1          1.5E-5\r\n");
  ASSERT_EQ(ExprTable(out, "1E20", TableXs::Between(0.0, 1e20, 1), 28112), 0);
  EXPECT_EQ(out, "1E20       1E20\r\n");

  // x keeps its full precision: distinct values a step of 0.5 apart.
  ASSERT_EQ(ExprTable(out, "2x-2000000", TableXs::ByStep(1000000.0, 0.5, 3), 28112), 0);
  EXPECT_EQ(out, "1E6        0\r\n1E6        1\r\n1E6        2\r\n");

  // The angle mode comes from the calculator setting.
  g_CalcAngleMode = 0;
  ASSERT_EQ(ExprTable(out, "sin(x)", TableXs::ByStep(30.0, 30.0, 1), 28112), 0);
  char expected[64];
  std::snprintf(expected, sizeof expected, "30         %G\r\n", std::sin(30 * kDeg));
  EXPECT_EQ(out, expected);
}

TEST_F(ExprTest, TableStopsAtErrorsAndAtItsLimit) {
  g_CalcAngleMode = 1;
  std::string out = "old";
  EXPECT_EQ(ExprTable(out, "y", TableXs::ByStep(0.0, 1.0, 3), 28112), 4);
  EXPECT_EQ(out, "");
  out = "old";
  EXPECT_EQ(ExprTable(out, "x=1", TableXs::ByStep(0.0, 1.0, 3), 28112), 12);
  EXPECT_EQ(out, "");
  // The rows before the failing one stay.
  EXPECT_EQ(ExprTable(out, "1/(x-2)", TableXs::ByStep(0.0, 1.0, 4), 28112), 3);
  EXPECT_EQ(out, "0          -0.5\r\n1          -1\r\n");
  // Rows stop once the text has reached limit - 80, without a code.
  EXPECT_EQ(ExprTable(out, "x", TableXs::ByStep(1.0, 1.0, 100), 100), 0);
  EXPECT_EQ(out, "1          1\r\n2          2\r\n");
}

// ---- Values at points -----------------------------------------------------

TEST_F(ExprTest, ValuesAtPointsReplaceTheYHalf) {
  std::vector<float> pts(2 * EXPR_POINT_STRIDE, 0.0f);
  pts[0] = 1.0f;
  pts[1] = 2.0f;
  pts[EXPR_POINT_STRIDE + 0] = 10.0f;
  pts[EXPR_POINT_STRIDE + 1] = 20.0f;
  ASSERT_EQ(ExprValuesAtPoints(1, 1, 2, "x+y", pts.data()), 0);
  EXPECT_EQ(pts[EXPR_POINT_STRIDE + 0], 11.0f);
  EXPECT_EQ(pts[EXPR_POINT_STRIDE + 1], 22.0f);

  // Mode 0 does not admit y.
  EXPECT_EQ(ExprValuesAtPoints(0, 1, 2, "x+y", pts.data()), 12);
  ASSERT_EQ(ExprValuesAtPoints(0, 0, 2, "sin(30x)", pts.data()), 0);
  EXPECT_EQ(pts[EXPR_POINT_STRIDE + 0], static_cast<float>(std::sin(30 * kDeg)));

  // The loop stops at the first failing point; later points keep their y.
  pts[0] = 1.0f;
  pts[1] = 2.0f;
  pts[2] = 3.0f;
  pts[EXPR_POINT_STRIDE + 2] = 99.0f;
  EXPECT_EQ(ExprValuesAtPoints(1, 1, 3, "1/(x-2)", pts.data()), 3);
  EXPECT_EQ(pts[EXPR_POINT_STRIDE + 0], -1.0f);
  EXPECT_EQ(pts[EXPR_POINT_STRIDE + 2], 99.0f);
}

// ---- Integrals --------------------------------------------------------------

TEST_F(ExprTest, IntegralsAgainstClosedForms) {
  // Romberg stops when the last two extrapolations agree to 1e-8, which
  // leaves curved integrands accurate to about 1e-6.
  const struct {
    const char* text;
    int radians;
    double a, b, expected, relTol;
  } cases[] = {
      {"x^2", 1, 0.0, 3.0, 9.0, 1e-12},
      {"x^2", 1, 3.0, 0.0, -9.0, 1e-12},
      {"x^2", 1, 2.0, 2.0, 0.0, 0.0},
      {"3", 1, -2.0, 5.0, 21.0, 1e-12},
      {"4/(1+x^2)", 1, 0.0, 1.0, kPi, 1e-8},
      {"sin(x)", 0, 0.0, 180.0, 2.0 / kDeg, 1e-7},
      {"exp(x)", 1, 0.0, 1.0, kE - 1.0, 1e-8},
      {"sqrt(x)", 1, 1.0, 4.0, 14.0 / 3.0, 1e-7},
      {"1/x", 1, 1.0, 10.0, std::log(10.0), 1e-6},
      // defined on [a, b] only: nothing may be evaluated outside it
      {"ln(x)", 1, 0.01, 1.0, -0.99 - 0.01 * std::log(0.01), 1e-6},  // x ln x - x
      {"sqrt(x-1)", 1, 1.0, 2.0, 2.0 / 3.0, 1e-5},
      {"1/(0.0001+x^2)", 1, -1.0, 1.0, 200.0 * std::atan(100.0), 1e-6},
  };
  for (const auto& c : cases) {
    std::string message = "junk";
    double r = 0.0;
    EXPECT_EQ(ExprIntegrate(c.text, message, r, c.radians, c.a, c.b), 0) << c.text;
    EXPECT_EQ(message, "") << c.text;
    EXPECT_NEAR(r, c.expected, c.relTol * std::fabs(c.expected) + 1e-15) << c.text;
  }
}

TEST_F(ExprTest, IntegralFailuresAreWorded) {
  std::string message;
  double r = 0.0;
  EXPECT_EQ(ExprIntegrate("1/x", message, r, 1, -1.0, 1.0), 3);
  EXPECT_EQ(message, "DIVZERO-ERROR");
  g_LanguageCode = kLanguageNorwegian;
  EXPECT_EQ(ExprIntegrate("1/x", message, r, 1, -1.0, 1.0), 3);
  EXPECT_EQ(message, "DIVNULL FEIL");
  EXPECT_EQ(ExprIntegrate("2*/x", message, r, 1, 0.0, 1.0), 13);
  EXPECT_EQ(message, "TEGNFEIL");
  EXPECT_EQ(ExprIntegrate("y", message, r, 1, 0.0, 1.0), 12);
  // A curve Romberg cannot settle on within ten rows.
  const int code = ExprIntegrate("sin(1/x)", message, r, 1, 0.0001, 1.0);
  EXPECT_TRUE(code == EXPR_INTEGRAL_DIVERGENCE || code == EXPR_INTEGRAL_BUDGET) << code;
  EXPECT_EQ(message, code == EXPR_INTEGRAL_DIVERGENCE ? "DIVERGENS" : "ITER.FEIL");
  g_LanguageCode = kLanguageEnglish;
  EXPECT_EQ(ExprIntegrate("sin(1/x)", message, r, 1, 0.0001, 1.0), code);
  EXPECT_EQ(message, code == EXPR_INTEGRAL_DIVERGENCE ? "DIVERGENCE" : "ITER-ERR");
}

// ---- Curve sampling ---------------------------------------------------------

class CurveTest : public ExprTest {
 protected:
  int Sample(const char* text, int order, float a, float b, const float window[4], const int geometry[4]) {
    for (auto& row : rows_)
      for (float& v : row) v = -7.0f;
    return SampleExpressionCurve(1, 1, order, 1, text, integral_, absIntegral_, a, b, value_, window, range_,
                                 geometry, rows_);
  }
  float Column(int k) const { return rows_[2][k]; }
  float Row(int k) const { return rows_[3][k]; }
  float rows_[4][CURVE_SAMPLE_ROW];
  double integral_ = 0.0, absIntegral_ = 0.0, value_ = 0.0;
  float range_[2] = {0.0f, 0.0f};
};

TEST_F(CurveTest, AnyOrderKeepsThePointCountRepresentable) {
  const float window[4] = {0.0f, 2.0f, -1.0f, 1.0f};
  const int geometry[4] = {130, 610, 100, 540};
  // Every difference quotient of a constant is exactly 0.
  for (int order : {3, 5000, INT_MAX}) {
    SCOPED_TRACE(order);
    ASSERT_EQ(Sample("1", order, 0.0f, 2.0f, window, geometry), 0);
    EXPECT_EQ(Column(1), 99.0f);
    EXPECT_EQ(Row(2), 610.0f - 270.0f);  // y 0 halfway up the 540 rows
    EXPECT_EQ(Row(101), 610.0f - 270.0f);
  }
}

TEST_F(CurveTest, IntegralsOfTheSamplesAndTheirDifferences) {
  const float window[4] = {0.0f, 2.0f, 0.0f, 4.0f};
  const int geometry[4] = {130, 610, 750, 540};
  ASSERT_EQ(Sample("x^2", 0, 0.0f, 2.0f, window, geometry), 0);
  EXPECT_NEAR(integral_, 8.0 / 3.0, 1e-5);
  EXPECT_NEAR(absIntegral_, 8.0 / 3.0, 1e-5);
  ASSERT_EQ(Sample("x^2", 1, 0.0f, 2.0f, window, geometry), 0);  // integral of 2x
  EXPECT_NEAR(integral_, 4.0, 1e-4);
  ASSERT_EQ(Sample("x^2", 2, 0.0f, 2.0f, window, geometry), 0);  // integral of 2
  EXPECT_NEAR(integral_, 4.0, 1e-3);
  ASSERT_EQ(Sample("x-1", 0, 0.0f, 2.0f, window, geometry), 0);
  EXPECT_NEAR(integral_, 0.0, 1e-9);
  EXPECT_NEAR(absIntegral_, 1.0, 1e-5);
  // With order 1 the points are samples of the derivative 2x.
  ASSERT_EQ(Sample("x^2", 1, 0.0f, 2.0f, window, geometry), 0);
  EXPECT_EQ(Column(1), 749.0f);
  const double step = 2.0 / 750.0;  // 751 samples over [0, 2]
  EXPECT_NEAR(Row(2), 610.0 - (2.0 * (step / 2.0)) * 540.0 / 4.0, 1e-2);
}

TEST_F(CurveTest, ZigzagMarksTheIntegral) {
  const float window[4] = {0.0f, 9.0f, -2.0f, 2.0f};
  const int geometry[4] = {0, 100, 10, 100};
  ASSERT_EQ(Sample("(-1)^floor(x)", 0, 0.0f, 9.0f, window, geometry), 0);
  EXPECT_EQ(integral_, CURVE_OSCILLATION_MARK);
  ASSERT_EQ(Sample("x", 0, 0.0f, 9.0f, window, geometry), 0);
  EXPECT_NEAR(integral_, 40.5, 1e-9);
}

TEST_F(CurveTest, PixelsGapsAndEdges) {
  const int geometry[4] = {100, 500, 10, 200};  // samples at x = 0, 1, ..., 9
  {
    const float window[4] = {0.0f, 9.0f, 0.0f, 10.0f};
    ASSERT_EQ(Sample("x", 0, 0.0f, 0.0f, window, geometry), 0);
    EXPECT_EQ(Column(1), 9.0f);
    EXPECT_EQ(rows_[2][CURVE_SAMPLE_ROW - 1], 0.0f);
    for (int k = 2; k <= 11; ++k) {
      EXPECT_EQ(Column(k), 100.0f + (k - 2)) << k;
      EXPECT_NEAR(Row(k), 500.0 - 20.0 * (k - 2), 1e-3) << k;
    }
    EXPECT_NEAR(range_[0], 0.0f, 1e-6);
    EXPECT_EQ(range_[1], 9.0f);
  }
  {
    // Below the window: the first point is a gap; the point before the curve
    // enters from below moves onto the bottom row of its own column.
    const float window[4] = {0.0f, 9.0f, 5.0f, 10.0f};
    ASSERT_EQ(Sample("x", 0, 0.0f, 0.0f, window, geometry), 0);
    for (int k = 2; k <= 5; ++k) {
      EXPECT_EQ(Column(k), CURVE_SAMPLE_GAP) << k;
      EXPECT_EQ(Row(k), CURVE_SAMPLE_GAP) << k;
    }
    EXPECT_EQ(Column(6), 104.0f);
    EXPECT_EQ(Row(6), 499.0f);
    EXPECT_EQ(Column(7), 105.0f);
    EXPECT_EQ(Row(7), 500.0f);
  }
  {
    // Entering from above, then leaving through the top.
    const float window[4] = {0.0f, 9.0f, 0.0f, 5.0f};
    ASSERT_EQ(Sample("10-x", 0, 0.0f, 0.0f, window, geometry), 0);
    EXPECT_EQ(Column(2), CURVE_SAMPLE_GAP);
    EXPECT_EQ(Column(6), 104.0f);  // value 6, moved onto the top row
    EXPECT_EQ(Row(6), 301.0f);
    EXPECT_EQ(Row(7), 300.0f);  // value 5 on the top edge
    const float low[4] = {0.0f, 9.0f, 0.0f, 5.5f};
    ASSERT_EQ(Sample("x", 0, 0.0f, 0.0f, low, geometry), 0);
    EXPECT_EQ(Column(8), 106.0f);  // value 6 after 5: leaves through the top
    EXPECT_EQ(Row(8), 301.0f);
    EXPECT_EQ(Column(9), CURVE_SAMPLE_GAP);
  }
  {
    // A window with a zero-wide y range is widened, not divided by.
    const float window[4] = {0.0f, 9.0f, 3.0f, 3.0f};
    ASSERT_EQ(Sample("3", 0, 0.0f, 0.0f, window, geometry), 0);
    for (int k = 2; k <= 11; ++k) EXPECT_NEAR(Row(k), 400.0f, 1e-2) << k;
  }
}

TEST_F(CurveTest, SuggestedRanges) {
  const int geometry[4] = {100, 500, 10, 200};
  const float window[4] = {0.0f, 9.0f, -10.0f, 10.0f};
  ASSERT_EQ(Sample("5", 0, 0.0f, 0.0f, window, geometry), 0);
  EXPECT_FLOAT_EQ(range_[0], static_cast<float>(5.0 - 5.0 * 6.01e-6));
  EXPECT_FLOAT_EQ(range_[1], static_cast<float>(5.0 + 5.0 * 6.01e-6));
  ASSERT_EQ(Sample("-5", 0, 0.0f, 0.0f, window, geometry), 0);
  EXPECT_LT(range_[0], -5.0f);
  EXPECT_GT(range_[1], -5.0f);
  ASSERT_EQ(Sample("0", 0, 0.0f, 0.0f, window, geometry), 0);
  EXPECT_FLOAT_EQ(range_[0], -6.01e-6f);
  EXPECT_FLOAT_EQ(range_[1], 6.01e-6f);

  // A pole: the 15 most extreme values at either end stay outside.
  const int wide[4] = {0, 600, 750, 500};
  const float poleWindow[4] = {0.0f, 9.0f, -10.0f, 10.0f};
  ASSERT_EQ(Sample("1/(x-4.5)", 0, 0.0f, 0.0f, poleWindow, wide), 0);
  const double h = 9.0 / 749.0;  // the samples straddle the pole symmetrically
  const double fifteenth = 1.0 / (14.5 * h);
  EXPECT_NEAR(range_[1], fifteenth, 1e-3);
  EXPECT_NEAR(range_[0], -fifteenth, 1e-3);
}

TEST_F(CurveTest, ColumnsWithoutAValueAreGapsAndTheDomainsEndIsSampled) {
  // 10 columns over -1..1: x = -1 + 2j/9, none at 0; 200 rows for -3..3.
  const int geometry[4] = {100, 500, 10, 200};
  const float window[4] = {-1.0f, 1.0f, -3.0f, 3.0f};
  auto row = [](double y) { return 500.0 - (y + 3.0) * 200.0 / 6.0; };
  struct Case {
    const char* text;
    double firstRow;  // of the column left of 0
    double atOne;     // the value of the last column, at x = 1
  };
  // sqrt and x^0.5 have no value below 0 (NaN), ln raises its code there.
  // The column left of 0 (k = 6) is sampled at the domain's end, 0: sqrt
  // starts at 0; ln there lies far below the window, so the curve leaves
  // it through the bottom row.
  const Case cases[] = {{"sqrt(x)", row(0.0), 1.0}, {"x^0.5", row(0.0), 1.0}, {"ln(x)", 499.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Sample(c.text, 0, 0.0f, 0.0f, window, geometry), 0);
    EXPECT_EQ(Column(1), 9.0f);
    for (int k = 2; k < 6; ++k) EXPECT_EQ(Column(k), CURVE_SAMPLE_GAP) << k;
    EXPECT_EQ(Column(6), 104.0f);
    EXPECT_NEAR(Row(6), c.firstRow, 1e-3);
    EXPECT_NEAR(Row(11), row(c.atOne), 1e-3);
  }
  EXPECT_NEAR(Row(7), row(std::log(1.0 / 9.0)), 1e-3);  // ln at x = 1/9
  // A half circle reaches the axis at both ends, and its trapezoids over
  // the columns with values add up to pi/2.
  const int wide[4] = {0, 600, 750, 500};
  const float around[4] = {-2.0f, 2.0f, -1.0f, 1.0f};
  ASSERT_EQ(Sample("sqrt(1-x^2)", 0, -2.0f, 2.0f, around, wide), 0);
  EXPECT_NEAR(integral_, std::acos(-1.0) / 2.0, 2e-3);
  int first = 2, last = 751;
  while (Column(first) == CURVE_SAMPLE_GAP) ++first;
  while (Column(last) == CURVE_SAMPLE_GAP) --last;
  EXPECT_NEAR(Row(first), 600.0 - 250.0, 1.0);  // y 0, halfway up
  EXPECT_NEAR(Row(last), 600.0 - 250.0, 1.0);
  EXPECT_NEAR(Column(first), 750.0 / 4.0, 1.0);  // x = -1 a quarter of the way in
  EXPECT_NEAR(Column(last), 750.0 * 3.0 / 4.0, 1.0);
}

TEST_F(CurveTest, FailuresWriteNoPoints) {
  const int geometry[4] = {100, 500, 10, 200};
  const float window[4] = {0.0f, 2.0f, 0.0f, 10.0f};
  // Only a window without any value fails: no sample is a finite number, or
  // every one raises the evaluator's code.
  EXPECT_EQ(Sample("10^(400+x)", 0, 0.0f, 0.0f, window, geometry), EXPR_PLOT_RANGE_ERROR);
  EXPECT_EQ(Column(1), 0.0f);
  EXPECT_EQ(Sample("sqrt(-1-x)", 0, 0.0f, 0.0f, window, geometry), EXPR_PLOT_RANGE_ERROR);
  EXPECT_EQ(Column(1), 0.0f);
  EXPECT_EQ(Sample("ln(-1-x)", 0, 0.0f, 0.0f, window, geometry), 10);
  EXPECT_EQ(Column(1), 0.0f);
  // Overflowing part of the way is a gap from there on, not a failure.
  EXPECT_EQ(Sample("10^(400x)", 0, 0.0f, 0.0f, window, geometry), 0);
  EXPECT_EQ(Sample("2*/x", 0, 0.0f, 0.0f, window, geometry), 13);
  EXPECT_EQ(Column(1), 0.0f);
  EXPECT_EQ(Column(2), -7.0f);
  EXPECT_EQ(Sample("y", 0, 0.0f, 0.0f, window, geometry), 12);
  // The sampler never evaluates at exactly 0.
  const float around[4] = {-1.0f, 1.0f, -100.0f, 100.0f};
  const int three[4] = {0, 100, 3, 100};
  EXPECT_EQ(Sample("1/x", 0, -1.0f, 1.0f, around, three), 0);
  // Mode 0 only evaluates at x = 0.
  double v = 0.0;
  EXPECT_EQ(SampleExpressionCurve(0, 1, 0, 1, "x+2", integral_, absIntegral_, 0.0f, 0.0f, v, window, range_,
                                  geometry, rows_),
            0);
  EXPECT_EQ(v, 2.0);
  EXPECT_EQ(SampleExpressionCurve(0, 1, 0, 1, "1/x", integral_, absIntegral_, 0.0f, 0.0f, v, window, range_,
                                  geometry, rows_),
            3);
}

// ---- Molar-mass terms ---------------------------------------------------------

// Water from H 1.00794 and O 15.9994 (hand sum 18.01528).
constexpr double kWater = 2 * 1.00794 + 15.9994;

double NumberAt(const std::string& text, std::size_t pos) { return std::strtod(text.c_str() + pos, nullptr); }

TEST_F(ExprTest, McalcTermsBecomeMolarMasses) {
  std::string t = "2MCALC(H2O)";
  ASSERT_EQ(SubstituteMcalc(t), 0);
  ASSERT_EQ(t.substr(0, 2), "2*");
  EXPECT_NEAR(NumberAt(t, 2), kWater, 0.002);

  t = "MCALC(H2O)x";
  ASSERT_EQ(SubstituteMcalc(t), 0);
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t.substr(t.size() - 2), "*x");
  EXPECT_NEAR(NumberAt(t, 0), kWater, 0.002);

  t = "2 \xE6mcalc( NaCl )/2";  // blanks and non-ASCII bytes go
  ASSERT_EQ(SubstituteMcalc(t), 0);
  EXPECT_EQ(t.substr(0, 2), "2*");
  EXPECT_NEAR(NumberAt(t, 2), 22.98977 + 35.453, 0.01);
  EXPECT_EQ(t.substr(t.size() - 2), "/2");

  t = "MCALC(H2O)+MCALC(H2O)";
  ASSERT_EQ(SubstituteMcalc(t), 0);
  double r = 0.0;
  ASSERT_EQ(ExprValueAt(0, 1, t, r, 0.0, 0.0), 0);
  EXPECT_NEAR(r, 2 * kWater, 0.004);

  t = "x+1";
  ASSERT_EQ(SubstituteMcalc(t), 0);
  EXPECT_EQ(t, "x+1");

  const CodeCase failures[] = {
      {"MCALC(H2O", 1},
      {"MCALC(4gC,C2H6)", 3},
      {"MCALC(Qq)", 2},
  };
  for (const CodeCase& c : failures) {
    std::string s = c.text;
    EXPECT_EQ(SubstituteMcalc(s), c.code) << c.text;
  }
  std::string longFormula = "MCALC(" + std::string(79, 'C') + ")";
  EXPECT_EQ(SubstituteMcalc(longFormula), 1);
}

}  // namespace

// ---- The program form against the text walk ------------------------------

namespace {

// Random texts from the language's pieces, with some junk mixed in so that
// invalid texts and texts the walk rejects after the pre-check come up too.
// rnd is left out: its generator advances with every call, so the two runs
// could not see the same numbers.
std::string RandomExpression(std::mt19937& gen, int depth) {
  static const char* const kAtoms[] = {"x",      "y",     "pi", "e",  "2", "0", "0.5", "3.25", "1E3",
                                       "2.5E-3", "1E400", "7",  "10", "x", "x", ".5",  "2.3.4"};
  static const char* const kFunctions[] = {"sin",  "cos",  "tan", "asin", "acos", "atan", "sinh",
                                           "cosh", "tanh", "exp", "ln",   "log",  "sqrt", "floor",
                                           "ceil", "abs",  "deg", "rad",  "foo"};
  static const char* const kOperators[] = {"+", "-", "*", "/", "%", "^", "", "*-", "^-"};
  static const char* const kJunk[] = {"(", ")", ",", "=", "#", "xx", "EE", "--"};
  std::uniform_int_distribution<int> pick(0, 99);
  const int roll = pick(gen);
  if (depth <= 0 || roll < 30) {
    std::string atom = kAtoms[pick(gen) % (sizeof kAtoms / sizeof *kAtoms)];
    if (pick(gen) < 15) atom = "-" + atom;
    return atom;
  }
  if (roll < 45) {
    return std::string(kFunctions[pick(gen) % (sizeof kFunctions / sizeof *kFunctions)]) + "(" +
           RandomExpression(gen, depth - 1) + ")";
  }
  if (roll < 55) return "(" + RandomExpression(gen, depth - 1) + ")";
  std::string text = RandomExpression(gen, depth - 1) +
                     kOperators[pick(gen) % (sizeof kOperators / sizeof *kOperators)] +
                     RandomExpression(gen, depth - 1);
  if (pick(gen) < 3) text.insert(pick(gen) % (text.size() + 1), kJunk[pick(gen) % 8]);
  return text;
}

}  // namespace

TEST_F(ExprTest, ProgramFormMatchesTheTextWalkBitForBit) {
  std::mt19937 gen(20261214);
  const double xs[] = {0.0, 1.0, -1.0, 0.5, 2.0, -3.7, 1e-9, 1e10, 90.0, -0.0, 3.0, 1e300};
  // yAllowed and withY: plot points supply y; the value table admits y but
  // never supplies it; the other front-ends neither admit nor supply it.
  const struct {
    int yAllowed;
    bool withY;
  } modes[] = {{0, false}, {1, true}, {1, false}};
  int compared = 0, compiled = 0;
  for (int n = 0; n < 4000; ++n) {
    const std::string text = RandomExpression(gen, 1 + n % 5);
    for (int radians = 0; radians <= 1; ++radians) {
      for (const auto& mode : modes) {
        std::string work;
        if (ExprPrepare(text, radians, mode.yAllowed, work) != 0) continue;
        std::vector<int> codes;
        std::vector<double> values;
        for (double x : xs) {
          double r = 0.0;
          codes.push_back(ExprEvaluateTextAt(work, x, mode.withY, 2.0 * x - 1.0, r));
          values.push_back(r);
        }
        const int walkError = g_ExprError;
        double walkX = 0.0;
        GetExprValue("x", walkX);

        std::string again;
        ASSERT_EQ(ExprPrepare(text, radians, mode.yAllowed, again), 0);
        ExprProgram program(again, mode.withY);
        compiled += program.Compiled();
        for (std::size_t i = 0; i < std::size(xs); ++i) {
          double r = 0.0;
          const int code = program.Evaluate(xs[i], 2.0 * xs[i] - 1.0, r);
          SCOPED_TRACE(text + " -> " + work + " at x=" + std::to_string(xs[i]));
          ASSERT_EQ(code, codes[i]);
          // Every number to the last bit; a NaN is a NaN (which of two NaN
          // operands a sum or product passes on is the compiler's choice).
          if (std::isnan(values[i])) {
            ASSERT_TRUE(std::isnan(r)) << r;
          } else {
            ASSERT_EQ(std::memcmp(&r, &values[i], sizeof r), 0) << r << " vs " << values[i];
          }
        }
        EXPECT_EQ(g_ExprError, walkError) << work;
        double programX = 0.0;
        GetExprValue("x", programX);
        EXPECT_EQ(programX, walkX) << work;
        ++compared;
      }
    }
  }
  // Both kinds of text came up: ones the program runs and ones left to the walk.
  EXPECT_GT(compiled, 1000);
  EXPECT_GT(compared - compiled, 50);
}

TEST_F(ExprTest, ProgramFormKeepsTheGeneratorSequence) {
  // rnd draws from one generator; the program draws in the text walk's order,
  // so a value table of rnd(x) has every value inside [0, x].
  std::string out;
  g_CalcAngleMode = 1;
  ASSERT_EQ(ExprTable(out, "rnd(x)+0*rnd(x)", TableXs::ByStep(1.0, 1.0, 50), 30006), 0);
  int rows = 0;
  for (std::size_t p = 0; p < out.size(); p = out.find("\r\n", p) + 2, ++rows) {
    const double x = std::strtod(out.c_str() + p, nullptr);
    const double v = std::strtod(out.c_str() + p + 11, nullptr);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, x);
  }
  EXPECT_EQ(rows, 50);
}

TEST_F(ExprTest, ProgramPowersMatchTheLibraryAtRoundingMidpoints) {
  // Numbers of 17 to 30 significant bits have exact squares, cubes and
  // fourth powers many of which lie on or next to a rounding midpoint, where
  // plain products and the library's pow part ways.
  std::mt19937_64 gen(7);
  std::vector<double> xs;
  for (int i = 0; i < 100000; ++i)
    xs.push_back(std::ldexp(static_cast<double>(gen() >> (34 + i % 14)), -(20 + i % 30)) *
                 (i % 3 == 0 ? -1.0 : 1.0));
  for (const char* text : {"x^2", "x^3", "x^4", "2^x", "x^2.5"}) {
    SCOPED_TRACE(text);
    std::string work;
    ASSERT_EQ(ExprPrepare(text, 1, 0, work), 0);
    ExprProgram program(work, false);
    ASSERT_EQ(program.Compiled(), 1);
    int productDiffers = 0;
    for (double x : xs) {
      double walk = 0.0, run = 0.0;
      g_ExprError = 0;
      ExprEvaluateTextAt(work, x, false, 0.0, walk);
      program.Evaluate(x, 0.0, run);
      if (std::isnan(walk)) {
        ASSERT_TRUE(std::isnan(run)) << x;
      } else {
        ASSERT_EQ(std::memcmp(&walk, &run, sizeof run), 0) << x;
      }
      productDiffers += text[2] == '2' && text[3] == '\0' && x * x != walk;
      productDiffers += text[2] == '3' && x * x * x != walk;
    }
    if (text[2] == '3' || (text[2] == '2' && text[3] == '\0')) {
      EXPECT_GT(productDiffers, 100);  // the sample does reach the midpoints
    }
  }
}
