#include "core/expr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "core/elements.h"
#include "core/errors.h"
#include "core/formula.h"
#include "core/settings.h"
#include "core/textutil.h"

// ---------------------------------------------------------------------------
// Tables and state
// ---------------------------------------------------------------------------

double g_ExprAngleFactor = EXPR_DEGREE_FACTOR;
int g_ExprError = 0;
ExprVariable g_ExprVariables[EXPR_MAX_VARIABLES];

namespace {

constexpr double kPi = 3.141592653589793;

// The classic portable generator of the C library (values 0 to 32767),
// never seeded, so its sequence repeats from every start of the program.
std::uint32_t g_RandomState = 1;
int NextRandom() {
  g_RandomState = g_RandomState * 1103515245u + 12345u;
  return static_cast<int>((g_RandomState / 65536u) % 32768u);
}

double FnSin(double a) { return std::sin(a * g_ExprAngleFactor); }
double FnCos(double a) { return std::cos(a * g_ExprAngleFactor); }
double FnTan(double a) { return std::tan(a * g_ExprAngleFactor); }
double FnAsin(double a) { return std::asin(a) / g_ExprAngleFactor; }
double FnAcos(double a) { return std::acos(a) / g_ExprAngleFactor; }
double FnAtan(double a) { return std::atan(a) / g_ExprAngleFactor; }
double FnSinh(double a) { return std::sinh(a * g_ExprAngleFactor); }
double FnCosh(double a) { return std::cosh(a * g_ExprAngleFactor); }
double FnTanh(double a) { return std::tanh(a * g_ExprAngleFactor); }
double FnExp(double a) { return std::exp(a); }
double FnLn(double a) {
  if (a <= 0.0) {
    g_ExprError = 10;
    return a;
  }
  return std::log(a);
}
double FnLog(double a) {
  if (a <= 0.0) {
    g_ExprError = 10;
    return a;
  }
  return std::log10(a);
}
double FnSqrt(double a) { return std::sqrt(a); }
double FnFloor(double a) { return std::floor(a); }
double FnCeil(double a) { return std::ceil(a); }
double FnAbs(double a) { return std::fabs(a); }
double FnDeg(double a) { return a * 180.0 / kPi; }
double FnRad(double a) { return a * kPi / 180.0; }
double FnRnd(double a) { return a * NextRandom() * (1.0 / 32767.0); }

}  // namespace

const ExprFunction g_ExprFunctions[EXPR_FUNCTION_COUNT + 1] = {
    {"sin", 1, FnSin},   {"cos", 1, FnCos},     {"tan", 1, FnTan},   {"asin", 1, FnAsin},
    {"acos", 1, FnAcos}, {"atan", 1, FnAtan},   {"sinh", 1, FnSinh}, {"cosh", 1, FnCosh},
    {"tanh", 1, FnTanh}, {"exp", 1, FnExp},     {"ln", 1, FnLn},     {"log", 1, FnLog},
    {"sqrt", 1, FnSqrt}, {"floor", 1, FnFloor}, {"ceil", 1, FnCeil}, {"abs", 1, FnAbs},
    {"deg", 1, FnDeg},   {"rad", 1, FnRad},     {"rnd", 1, FnRnd},   {nullptr, 0, nullptr},
};

const ExprConstant g_ExprConstants[3] = {
    {"pi", 3.141592653589793},
    {"e", 2.718281828459045},
    {"", 0.0},
};

// ---------------------------------------------------------------------------
// Variable table
// ---------------------------------------------------------------------------

namespace {
std::string CutName(const std::string& name) { return name.substr(0, EXPR_NAME_MAX); }
}  // namespace

void ClearExprVariables() {
  for (ExprVariable& v : g_ExprVariables) {
    v.name[0] = '\0';
    v.value = 0.0;
  }
}

int DeleteExprVariable(const std::string& name) {
  const std::string key = CutName(name);
  for (ExprVariable& v : g_ExprVariables) {
    if (v.name[0] != '\0' && key == v.name) {
      v.name[0] = '\0';
      v.value = 0.0;
      return 1;
    }
  }
  return 0;
}

int SetExprVariable(const std::string& name, double value) {
  DeleteExprVariable(name);
  const std::string key = CutName(name);
  for (ExprVariable& v : g_ExprVariables) {
    if (v.name[0] == '\0') {
      std::memcpy(v.name, key.c_str(), key.size() + 1);
      v.value = value;
      return 1;
    }
  }
  return 0;
}

int GetExprValue(const std::string& name, double& value) {
  const std::string key = CutName(name);
  if (key.empty()) return 0;
  for (const ExprVariable& v : g_ExprVariables) {
    if (v.name[0] != '\0' && key == v.name) {
      value = v.value;
      return 1;
    }
  }
  for (const ExprConstant* c = g_ExprConstants; c->name[0] != '\0'; ++c) {
    if (key == c->name) {
      value = c->value;
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The evaluator
// ---------------------------------------------------------------------------

namespace {

enum TokenKind { kEnd = 0, kName = 1, kDelimiter = 2, kNumber = 3 };

struct EvalState {
  const std::string* text = nullptr;
  std::size_t cursor = 0;
  std::string token;
  int kind = kEnd;
};
// Never destroyed: an expression may be evaluated at any point of the
// program's exit.
EvalState& g_State = *new EvalState;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char CharAt(const std::string& t, std::size_t i) { return i < t.size() ? t[i] : '\0'; }

bool IsDelimiter(char c) { return c != '\0' && std::strchr("+-*/%^(),=", c) != nullptr; }

void SkipBlanks() {
  const std::string& t = *g_State.text;
  while (g_State.cursor < t.size() && (t[g_State.cursor] == ' ' || t[g_State.cursor] == '\t'))
    ++g_State.cursor;
}

void ExprNextToken() {
  const std::string& t = *g_State.text;
  SkipBlanks();
  g_State.kind = kEnd;
  g_State.token.clear();
  const char c = CharAt(t, g_State.cursor);
  if (c == '\0') return;
  if (IsDelimiter(c)) {
    g_State.token = c;
    g_State.kind = kDelimiter;
    ++g_State.cursor;
  } else if (IsDigit(c) || c == '.') {
    g_State.kind = kNumber;
    const std::size_t end = static_cast<std::size_t>(ScanNumberEnd(t, static_cast<int>(g_State.cursor)));
    g_State.token = t.substr(g_State.cursor, end - g_State.cursor);
    g_State.cursor = end;
  } else if ((c >= 'a' && c <= 'z') || c == '_') {
    g_State.kind = kName;
    for (;;) {
      const char ch = CharAt(t, g_State.cursor);
      if (!((ch >= 'a' && ch <= 'z') || IsDigit(ch) || ch == '_')) break;
      if (static_cast<int>(g_State.token.size()) < EXPR_NAME_MAX) g_State.token += ch;
      ++g_State.cursor;
    }
  } else {
    // A character the language does not know.
    g_State.token = c;
    ++g_State.cursor;
    g_ExprError = 1;
  }
  SkipBlanks();
}

bool TokenIs(char c) {
  return g_State.kind == kDelimiter && g_State.token.size() == 1 && g_State.token[0] == c;
}

void ExprAssignment(double& result, int& assignment);
void ExprSum(double& result);

// The value of the number token. The whole token must be one number:
// "2.3.4" or "1e5e3" is no number (error 1).
double NumberTokenValue() {
  const char* first = g_State.token.data();
  const char* last = first + g_State.token.size();
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(first, last, value);
  if (r.ec == std::errc::result_out_of_range) {
    value = std::strtod(g_State.token.c_str(), nullptr);  // inf or 0, as the C library gives
  } else if (r.ec != std::errc() || r.ptr != last) {
    g_ExprError = 1;
  }
  return value;
}

void ExprPrimary(double& result) {
  const std::string& t = *g_State.text;
  if (TokenIs('(')) {
    ExprNextToken();
    if (TokenIs(')')) g_ExprError = 8;
    int inner = 0;
    ExprAssignment(result, inner);
    if (!TokenIs(')')) g_ExprError = 2;
    ExprNextToken();
  } else if (g_State.kind == kNumber) {
    result = NumberTokenValue();
    ExprNextToken();
  } else if (g_State.kind == kName && CharAt(t, g_State.cursor) == '(') {
    const ExprFunction* f = g_ExprFunctions;
    while (f->name != nullptr && g_State.token != f->name) ++f;
    if (f->name == nullptr) {
      g_ExprError = 6;
      ExprNextToken();
      return;
    }
    ExprNextToken();  // the '('
    double args[4] = {0.0, 0.0, 0.0, 0.0};
    int count = 0;
    do {
      ExprNextToken();
      if (TokenIs(')') || TokenIs(',')) g_ExprError = 8;
      int inner = 0;
      ExprAssignment(args[count], inner);
      ++count;
    } while (count < 4 && TokenIs(','));
    ExprNextToken();  // the ')'
    if (count != f->argumentCount) g_ExprError = 7;
    result = f->function(args[0]);
  } else if (g_State.kind == kName) {
    if (!GetExprValue(g_State.token, result)) g_ExprError = 4;
    ExprNextToken();
  } else {
    g_ExprError = 1;
  }
}

void ExprUnary(double& result) {
  char sign = '\0';
  if (TokenIs('+') || TokenIs('-')) {
    sign = g_State.token[0];
    ExprNextToken();
  }
  ExprPrimary(result);
  if (sign == '-') result = -result;
}

// A chain of powers groups to the right: a^b^c is a^(b^c).
void ExprPower(double& result) {
  ExprUnary(result);
  if (TokenIs('^')) {
    ExprNextToken();
    double exponent = 0.0;
    ExprPower(exponent);
    result = std::pow(result, exponent);
  }
}

void ExprProduct(double& result) {
  ExprPower(result);
  while (TokenIs('*') || TokenIs('/') || TokenIs('%')) {
    const char op = g_State.token[0];
    ExprNextToken();
    double t = 0.0;
    ExprPower(t);
    if (op == '*') {
      result = result * t;
    } else if (t == 0.0) {
      g_ExprError = 3;  // the left operand keeps its value
    } else if (op == '/') {
      result = result / t;
    } else {
      result = std::fmod(result, t);
    }
  }
}

void ExprSum(double& result) {
  ExprProduct(result);
  while (TokenIs('+') || TokenIs('-')) {
    const char op = g_State.token[0];
    ExprNextToken();
    double t = 0.0;
    ExprProduct(t);
    result = (op == '+') ? result + t : result - t;
  }
}

void ExprAssignment(double& result, int& assignment) {
  const std::string& t = *g_State.text;
  if (g_State.kind == kName && CharAt(t, g_State.cursor) == '=') {
    const std::string name = g_State.token;
    ExprNextToken();  // '='
    ExprNextToken();  // first token of the right side
    if (g_State.kind == kEnd) {
      DeleteExprVariable(name);
    } else {
      ExprSum(result);
      if (!SetExprVariable(name, result)) g_ExprError = 5;
    }
    assignment = 1;
    return;
  }
  ExprSum(result);
  assignment = 0;
}

}  // namespace

int ExprEvaluate(const std::string& text, double& result, int& assignment) {
  if (g_ExprError != 0) return g_ExprError;
  // The grammar recurses once per bracket; the work-text bound keeps that shallow.
  if (text.size() >= static_cast<std::size_t>(EXPR_WORK_TEXT_SIZE)) {
    g_ExprError = EXPR_ERROR_TOO_LONG;
    return 0;
  }
  g_State.text = &text;
  g_State.cursor = 0;
  result = 0.0;
  assignment = 0;
  ExprNextToken();
  if (g_State.kind == kEnd && g_ExprError == 0) {
    g_ExprError = 9;
    g_State.text = nullptr;
    return 0;
  }
  ExprAssignment(result, assignment);
  // Nothing may be left over after a complete expression.
  if (g_State.kind != kEnd && g_ExprError == 0) g_ExprError = 1;
  g_State.text = nullptr;
  return 0;
}

// ---------------------------------------------------------------------------
// Prepared expressions as programs
// ---------------------------------------------------------------------------
//
// The program is the text walk's own order of work written down once: the
// parser below follows the evaluator's grammar token for token and, where the
// evaluator computes, appends a step. Evaluating the steps on a stack then
// performs the same double operations in the same order, calls the same
// functions and raises the data-dependent codes (division by zero, ln/log of
// a value <= 0) at the same points. Every other code depends on the text
// alone; a text that meets one is left to the text walk.

namespace {

enum ProgramCode {
  kOpConst,
  kOpX,
  kOpY,
  kOpNeg,
  kOpAdd,
  kOpSub,
  kOpMul,
  kOpDiv,
  kOpMod,
  kOpPow,
  kOpCall,
};

struct ProgramBuilder {
  std::vector<ExprProgram::Op>& ops;
  bool withY;
  void Emit(int code, int index = 0, double value = 0.0) { ops.push_back({code, index, value}); }
};

void BuildSum(ProgramBuilder& b);

// Nested expressions: an assignment is never part of a prepared text, so
// meeting one leaves the text to the walk.
void BuildAssignment(ProgramBuilder& b) {
  if (g_State.kind == kName && CharAt(*g_State.text, g_State.cursor) == '=') {
    g_ExprError = 1;
    return;
  }
  BuildSum(b);
}

void BuildPrimary(ProgramBuilder& b) {
  const std::string& t = *g_State.text;
  if (TokenIs('(')) {
    ExprNextToken();
    if (TokenIs(')')) g_ExprError = 8;
    BuildAssignment(b);
    if (!TokenIs(')')) g_ExprError = 2;
    ExprNextToken();
  } else if (g_State.kind == kNumber) {
    b.Emit(kOpConst, 0, NumberTokenValue());
    ExprNextToken();
  } else if (g_State.kind == kName && CharAt(t, g_State.cursor) == '(') {
    int index = 0;
    while (g_ExprFunctions[index].name != nullptr && g_State.token != g_ExprFunctions[index].name) ++index;
    if (g_ExprFunctions[index].name == nullptr) {
      g_ExprError = 6;
      ExprNextToken();
      return;
    }
    ExprNextToken();  // the '('
    int count = 0;
    do {
      ExprNextToken();
      if (TokenIs(')') || TokenIs(',')) g_ExprError = 8;
      BuildAssignment(b);
      ++count;
    } while (count < 4 && TokenIs(','));
    ExprNextToken();  // the ')'
    if (count != g_ExprFunctions[index].argumentCount) g_ExprError = 7;
    b.Emit(kOpCall, index);
  } else if (g_State.kind == kName) {
    // At evaluation the variable table holds x (and y) only; other names
    // are the constants.
    double value = 0.0;
    if (g_State.token == "x") {
      b.Emit(kOpX);
    } else if (g_State.token == "y" && b.withY) {
      b.Emit(kOpY);
    } else if (g_State.token != "y" && GetExprValue(g_State.token, value)) {
      b.Emit(kOpConst, 0, value);
    } else {
      g_ExprError = 4;
    }
    ExprNextToken();
  } else {
    g_ExprError = 1;
  }
}

void BuildUnary(ProgramBuilder& b) {
  char sign = '\0';
  if (TokenIs('+') || TokenIs('-')) {
    sign = g_State.token[0];
    ExprNextToken();
  }
  BuildPrimary(b);
  if (sign == '-') b.Emit(kOpNeg);
}

void BuildPower(ProgramBuilder& b) {
  BuildUnary(b);
  if (TokenIs('^')) {
    ExprNextToken();
    BuildPower(b);
    b.Emit(kOpPow);
  }
}

void BuildProduct(ProgramBuilder& b) {
  BuildPower(b);
  while (TokenIs('*') || TokenIs('/') || TokenIs('%')) {
    const char op = g_State.token[0];
    ExprNextToken();
    BuildPower(b);
    b.Emit(op == '*' ? kOpMul : op == '/' ? kOpDiv : kOpMod);
  }
}

void BuildSum(ProgramBuilder& b) {
  BuildProduct(b);
  while (TokenIs('+') || TokenIs('-')) {
    const char op = g_State.token[0];
    ExprNextToken();
    BuildProduct(b);
    b.Emit(op == '+' ? kOpAdd : kOpSub);
  }
}

}  // namespace

namespace {

// The stack program in the form that runs: the top of the stack lives in an
// accumulator, and a number or variable that is the right operand of the
// next operation rides along with it instead of being pushed.
enum RunCode {
  kRunLoadConst,
  kRunLoadX,
  kRunLoadY,
  kRunNeg,
  kRunCall,
  kRunAdd,
  kRunSub,
  kRunMul,
  kRunDiv,
  kRunMod,
  kRunPow,  // left from the stack
  kRunAddConst,
  kRunSubConst,
  kRunMulConst,
  kRunDivConst,
  kRunModConst,
  kRunPowConst,
  kRunAddX,
  kRunSubX,
  kRunMulX,
  kRunDivX,
  kRunModX,
  kRunPowX,
  kRunAddY,
  kRunSubY,
  kRunMulY,
  kRunDivY,
  kRunModY,
  kRunPowY,
  kRunLoadXPowConst,  // x^n, the commonest term of a polynomial
};

std::vector<ExprProgram::Op> ToRunForm(const std::vector<ExprProgram::Op>& program, int& depth) {
  std::vector<ExprProgram::Op> run;
  int stack = 0;
  depth = 0;
  for (std::size_t i = 0; i < program.size(); ++i) {
    const ExprProgram::Op& op = program[i];
    const bool operand = op.code == kOpConst || op.code == kOpX || op.code == kOpY;
    const bool binaryNext =
        i + 1 < program.size() && program[i + 1].code >= kOpAdd && program[i + 1].code <= kOpPow;
    if (op.code == kOpX && i + 2 < program.size() && program[i + 1].code == kOpConst &&
        program[i + 2].code == kOpPow) {
      run.push_back({kRunLoadXPowConst, 0, program[i + 1].value});
      depth = std::max(depth, ++stack);
      i += 2;
      continue;
    }
    if (operand && binaryNext) {
      const int binary = program[i + 1].code;
      // A zero divisor written as a number keeps the general form, which
      // raises the division code.
      const bool zeroConst = op.code == kOpConst && op.value == 0.0;
      if (!(zeroConst && (binary == kOpDiv || binary == kOpMod))) {
        const int base = op.code == kOpConst ? kRunAddConst : op.code == kOpX ? kRunAddX : kRunAddY;
        run.push_back({base + (binary - kOpAdd), 0, op.value});
        ++i;
        continue;
      }
    }
    switch (op.code) {
      case kOpConst: run.push_back({kRunLoadConst, 0, op.value}); break;
      case kOpX: run.push_back({kRunLoadX, 0, 0.0}); break;
      case kOpY: run.push_back({kRunLoadY, 0, 0.0}); break;
      case kOpNeg: run.push_back({kRunNeg, 0, 0.0}); break;
      case kOpCall: run.push_back({kRunCall, op.index, 0.0}); break;
      default: run.push_back({kRunAdd + (op.code - kOpAdd), 0, 0.0}); break;
    }
    if (operand) depth = std::max(depth, ++stack);
    if (op.code >= kOpAdd && op.code <= kOpPow) --stack;
  }
  return run;
}

// a^b as std::pow gives it. For b = 2, 3 and 4 the power is formed as an
// unevaluated sum hi + lo (exact products by fma) that is within 2^-100 of
// the exact value, and rounded once. The library's pow stays within 0.54 ulp
// of the exact value (glibc since 2.28), so where the exact power lies within
// 0.45 ulp of that rounded sum, both give the same double. Powers near a
// rounding midpoint, zeros, tiny, huge and non-finite values go to the
// library.
inline double Power(double a, double b) {
  const int n = b == 2.0 ? 2 : b == 3.0 ? 3 : b == 4.0 ? 4 : 0;
  if (n != 0) {
    double hi = a * a;
    double lo = std::fma(a, a, -hi);  // a^2 = hi + lo exactly
    if (n == 3) {
      const double p = hi * a;
      lo = std::fma(hi, a, -p) + lo * a;
      hi = p;
    } else if (n == 4) {
      const double p = hi * hi;
      lo = std::fma(hi, hi, -p) + 2.0 * hi * lo;
      hi = p;
    }
    const double r = hi + lo;
    const double magnitude = std::fabs(r);
    if (magnitude >= 0x1p-900 && magnitude <= 0x1p900) {
      const double residual = lo - (r - hi);  // hi + lo - r, exactly
      std::uint64_t bits;
      std::memcpy(&bits, &magnitude, sizeof bits);
      bits &= 0x7ff0000000000000ULL;
      double unit;  // r's power of two: one ulp is 2^-52 of it
      std::memcpy(&unit, &bits, sizeof unit);
      if (std::fabs(residual) < 0.45 * 0x1p-52 * unit) return r;
    }
  }
  return std::pow(a, b);
}

}  // namespace

ExprProgram::ExprProgram(const std::string& work, bool withY) : work_(work), withY_(withY) {
  if (work_.size() >= static_cast<std::size_t>(EXPR_WORK_TEXT_SIZE)) return;
  const int saved = g_ExprError;
  g_ExprError = 0;
  g_State.text = &work_;
  g_State.cursor = 0;
  std::vector<Op> program;
  ExprNextToken();
  if (g_State.kind == kEnd) {
    g_ExprError = 9;
  } else {
    ProgramBuilder builder{program, withY_};
    BuildAssignment(builder);
    if (g_State.kind != kEnd) g_ExprError = 1;
  }
  compiled_ = g_ExprError == 0;
  g_State.text = nullptr;
  g_ExprError = saved;
  if (!compiled_) return;
  int depth = 0;
  ops_ = ToRunForm(program, depth);
  stack_.assign(static_cast<std::size_t>(depth) + 1, 0.0);
}

// Built twice, with and without the fused multiply-add instruction, and the
// machine's own chosen at load time: the exact products of Power then cost
// one instruction where the processor has it. The rounding of every other
// operation is unchanged (the core never contracts a*b+c on its own). Only
// with GCC: clang 14 leaves the member's clones unresolved at link time.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("fma", "default")))
#endif
int ExprProgram::Evaluate(double x, double y, double& result) {
  if (!compiled_) return ExprEvaluateTextAt(work_, x, withY_, y, result);
  // The table entries the text walk would set, in the slots it would use:
  // found once, then written directly.
  if (xSlot_ == nullptr) {
    SetExprVariable("x", x);
    if (withY_) SetExprVariable("y", y);
    for (ExprVariable& v : g_ExprVariables) {
      if (std::strcmp(v.name, "x") == 0) xSlot_ = &v.value;
      if (std::strcmp(v.name, "y") == 0) ySlot_ = &v.value;
    }
  } else {
    *xSlot_ = x;
    if (withY_) *ySlot_ = y;
  }
  result = 0.0;
  if (g_ExprError != 0) return g_ExprError;
  double* sp = stack_.data();  // sp[0] is never read: the first load pushes nothing useful
  double acc = 0.0;
  int error = 0;
  for (const Op& op : ops_) {
    double right = 0.0;
    switch (op.code) {
      case kRunLoadConst:
        *++sp = acc;
        acc = op.value;
        continue;
      case kRunLoadX:
        *++sp = acc;
        acc = x;
        continue;
      case kRunLoadY:
        *++sp = acc;
        acc = y;
        continue;
      case kRunLoadXPowConst:
        *++sp = acc;
        acc = Power(x, op.value);
        continue;
      case kRunNeg: acc = -acc; continue;
      case kRunCall: acc = g_ExprFunctions[op.index].function(acc); continue;
      case kRunAdd: acc = *sp-- + acc; continue;
      case kRunSub: acc = *sp-- - acc; continue;
      case kRunMul: acc = *sp-- * acc; continue;
      case kRunPow: acc = Power(*sp--, acc); continue;
      case kRunDiv:
      case kRunMod:
        right = acc;
        acc = *sp--;
        break;
      case kRunAddConst: acc = acc + op.value; continue;
      case kRunSubConst: acc = acc - op.value; continue;
      case kRunMulConst: acc = acc * op.value; continue;
      case kRunPowConst: acc = Power(acc, op.value); continue;
      case kRunDivConst: acc = acc / op.value; continue;  // never 0
      case kRunModConst: acc = std::fmod(acc, op.value); continue;
      case kRunAddX: acc = acc + x; continue;
      case kRunSubX: acc = acc - x; continue;
      case kRunMulX: acc = acc * x; continue;
      case kRunPowX: acc = Power(acc, x); continue;
      case kRunDivX:
      case kRunModX: right = x; break;
      case kRunAddY: acc = acc + y; continue;
      case kRunSubY: acc = acc - y; continue;
      case kRunMulY: acc = acc * y; continue;
      case kRunPowY: acc = Power(acc, y); continue;
      case kRunDivY:
      case kRunModY: right = y; break;
    }
    // Division and remainder by a value: a zero divisor raises the code
    // and the left operand keeps its value.
    const bool remainder = op.code == kRunMod || op.code == kRunModX || op.code == kRunModY;
    if (right == 0.0)
      error = 3;
    else
      acc = remainder ? std::fmod(acc, right) : acc / right;
    if (error != 0) g_ExprError = error;
    error = 0;
  }
  result = acc;
  return g_ExprError;
}

// ---------------------------------------------------------------------------
// Preparation passes
// ---------------------------------------------------------------------------

void PrefixLeadingMinus(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && (i == 0 || text[i - 1] == '(')) {
      text.insert(i, 1, '0');
      ++i;
    }
  }
}

namespace {

// "0.123456789xyXY": digits, point, and the variables in either case.
bool InN(char c) { return c != '\0' && std::strchr("0.123456789xyXY", c) != nullptr; }
bool IsXY(char c) { return c == 'x' || c == 'y' || c == 'X' || c == 'Y'; }

bool MatchFold(const std::string& text, const char* pattern, std::size_t pos) {
  return MatchAt(text, pattern, static_cast<int>(pos), 1) != 0;
}

// Index of the function whose name is exactly the run of letters (at most 8,
// lower-cased) at pos, or -1; len receives the run's length.
int FunctionAt(const std::string& text, std::size_t pos, std::size_t& len) {
  std::string run;
  while (pos + run.size() < text.size() && run.size() < 8 && IsLetter(text[pos + run.size()]))
    run += Lower(text[pos + run.size()]);
  len = run.size();
  if (run.empty()) return -1;
  for (int k = 0; k < EXPR_FUNCTION_COUNT; ++k)
    if (run == g_ExprFunctions[k].name) return k;
  return -1;
}

// A pass over neighbouring pairs: '*' goes between text[i] and text[i+1]
// where the rule holds; the scan continues behind the inserted '*'.
template <typename Rule>
void PairPass(std::string& text, Rule rule) {
  std::size_t i = 0;
  while (i + 1 < text.size()) {
    if (rule(text, i)) {
      text.insert(i + 1, 1, '*');
      i += 2;
    } else {
      ++i;
    }
  }
}

// The exponential is written "e^(...)" after the sign pass; bracketing each
// "EXP(...)" term first keeps it one factor, so that "EXP(2)^3" stays
// (e^2)^3 under right-grouping powers.
void BracketExpTerms(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (MatchFold(text, "EXP(", i)) {
      const int close = MatchParen(text, static_cast<int>(i) + 4);
      if (close > 0) {
        text.insert(static_cast<std::size_t>(close) + 1, 1, ')');
        text.insert(i, 1, '(');
        i += 5;
        continue;
      }
    }
    ++i;
  }
}

}  // namespace

void InsertImplicitMultiplication(std::string& text) {
  // 1. before x or y
  PairPass(text, [](const std::string& t, std::size_t i) { return InN(t[i]) && IsXY(t[i + 1]); });
  // 2. after x or y
  PairPass(text, [](const std::string& t, std::size_t i) { return IsXY(t[i]) && InN(t[i + 1]); });
  // 3. after ')'
  PairPass(text, [](const std::string& t, std::size_t i) {
    const char n = t[i + 1];
    return t[i] == ')' && (InN(n) || n == 'e' || n == '(') && !MatchFold(t, "EXP(", i + 1);
  });
  // 4. before '('
  PairPass(text,
           [](const std::string& t, std::size_t i) { return (InN(t[i]) || t[i] == ')') && t[i + 1] == '('; });
  // 5. before a function name
  {
    std::size_t i = 1;
    while (i < text.size()) {
      std::size_t len = 0;
      if (IsLetter(text[i]) && FunctionAt(text, i, len) >= 0) {
        const char before = text[i - 1];
        const bool afterPi =
            (before == 'i' || before == 'I') && i >= 2 && (text[i - 2] == 'p' || text[i - 2] == 'P');
        if (CharAt(text, i + len) == '(' && (InN(before) || before == 'e' || before == ')' || afterPi)) {
          text.insert(i, 1, '*');
          ++i;
        }
        i += len;
      } else {
        ++i;
      }
    }
  }
  // 6. before a molar-mass term
  {
    std::size_t i = 1;
    while (i < text.size()) {
      if (MatchFold(text, "MCALC(", i)) {
        const char before = text[i - 1];
        if (InN(before) || before == 'e' || before == ')') {
          text.insert(i, 1, '*');
          ++i;
        }
        i += 6;
      } else {
        ++i;
      }
    }
  }
  // 7. before "pi"
  {
    std::size_t i = 0;
    while (i + 1 < text.size()) {
      const char c = text[i];
      if ((InN(c) || c == 'e' || c == ')') && MatchFold(text, "pi", i + 1)) {
        text.insert(i + 1, 1, '*');
        i += 4;
      } else {
        ++i;
      }
    }
  }
  // 8. after "pi"
  PairPass(text, [](const std::string& t, std::size_t i) {
    if (i < 1 || !MatchFold(t, "pi", i - 1)) return false;
    const char n = t[i + 1];
    return InN(n) || n == 'e' || n == '(';
  });
  // 9. between "pi" and "pi"
  PairPass(text, [](const std::string& t, std::size_t i) {
    return i >= 1 && MatchFold(t, "pi", i - 1) && MatchFold(t, "pi", i + 1);
  });
  // 10. after the constant e
  PairPass(text, [](const std::string& t, std::size_t i) {
    if (t[i] != 'e' || MatchFold(t, "exp(", i) || MatchFold(t, "eg(", i)) return false;
    const char n = t[i + 1];
    return InN(n) || n == '(' || MatchFold(t, "pi", i + 1);
  });
  // 11. before the constant e
  PairPass(text, [](const std::string& t, std::size_t i) {
    const char c = t[i];
    return (InN(c) || c == ')' || c == 'e') && t[i + 1] == 'e' && !MatchFold(t, "EXP(", i + 1);
  });
}

// ---------------------------------------------------------------------------
// Syntax pre-check
// ---------------------------------------------------------------------------

namespace {

bool InSet(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Stage 1: the upper-case 'E' as exponent mark. 0, 1 or 7.
int CheckExponentMarks(const std::string& t) {
  const std::size_t n = t.size();
  if (n == 0) return 0;
  auto isFunctionTail = [&](std::size_t i) { return MatchFold(t, "EG(", i) || MatchFold(t, "EIL(", i); };
  if (t[0] == 'E') return 1;
  if (n > 1 && t[1] == 'E' && !isFunctionTail(1) && !IsDigit(t[0])) return 1;
  for (std::size_t i = 2; i < n; ++i) {
    if (t[i] != 'E' || isFunctionTail(i)) continue;
    const char next = CharAt(t, i + 1);
    if (!(IsDigit(next) || next == '-')) return 1;
    if (next == '-' && !IsDigit(CharAt(t, i + 2))) return 1;
    const char before = t[i - 1];
    if (!(IsDigit(before) || before == '.')) return 1;
    if (before == '.' && !IsDigit(t[i - 2])) return 1;
  }
  // Two exponent marks in one number.
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i] != 'E' || MatchFold(t, "EG(", i)) continue;
    std::size_t j = i + 1;
    if (CharAt(t, j) == '-') ++j;
    while (IsDigit(CharAt(t, j)) || CharAt(t, j) == '.') ++j;
    if (CharAt(t, j) == 'E') return 7;
  }
  return 0;
}

// Stage 3: operands, operators and function names in turn.
int CheckTokens(const std::string& t, int yAllowed) {
  bool operandExpected = true;
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n) {
    const char c = t[i];
    if (InSet("+*-/^%", c)) {
      operandExpected = true;
      ++i;
    } else if (c == '(' || c == ')') {
      ++i;
    } else if ((IsDigit(c) || c == '.') && operandExpected) {
      const int end = ScanNumberEnd(t, static_cast<int>(i));
      i = std::max(static_cast<std::size_t>(end), i + 1);
      operandExpected = false;
    } else if (operandExpected && (c == 'x' || c == 'e' || (yAllowed && c == 'y')) &&
               !IsLetter(CharAt(t, i + 1))) {
      if (i > 0 && IsLetter(t[i - 1])) return 1;
      operandExpected = false;
      ++i;
    } else if (operandExpected && MatchFold(t, "pi", i) && !IsLetter(CharAt(t, i + 2))) {
      if (i > 0 && IsLetter(t[i - 1])) return 1;
      operandExpected = false;
      i += 2;
    } else if (IsLetter(c)) {
      std::size_t len = 0;
      if (FunctionAt(t, i, len) < 0 || CharAt(t, i + len) != '(') return 1;
      i += len;
    } else {
      return 1;
    }
  }
  return 0;
}

// Stage 9: the length of every number.
bool HasLongNumber(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size()) {
    if (!(IsDigit(t[i]) || t[i] == '.')) {
      ++i;
      continue;
    }
    const std::size_t j = static_cast<std::size_t>(ScanNumberEnd(t, static_cast<int>(i)));
    if (j - i > EXPR_LONGEST_NUMBER) return true;
    i = j;
  }
  return false;
}

}  // namespace

int CheckExpressionSyntax(std::string& text, int yAllowed) {
  int error = CheckExponentMarks(text);
  for (char& c : text) c = Lower(c);
  const std::string& t = text;
  const std::size_t n = t.size();

  if (error == 0) error = CheckTokens(t, yAllowed);
  if (error == 0) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (InSet("+*(-/^%", t[i]) && InSet("*)/^%", t[i + 1])) {
        error = 2;
        break;
      }
    }
  }
  // Missing operator before '(' (set over an earlier error).
  if (n >= 2 && IsLetter(t[0]) && t[1] == '(') {
    error = 6;
  } else {
    for (std::size_t i = 2; i < n; ++i) {
      if (t[i] != '(' || InSet("+*(-/^%", t[i - 1])) continue;
      const char a = t[i - 2], b = t[i - 1];
      if (IsLetter(a) && IsLetter(b) && a != 'p' && b != 'i') continue;
      error = 6;
      break;
    }
  }
  // A dangling operator at the end (set over an earlier error).
  if (n > 0 && (t[n - 1] == '-' || t[n - 1] == '^')) error = 1;
  if (error == 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (t[i] != '.') continue;
      const bool digitBefore = i > 0 && IsDigit(t[i - 1]);
      const bool digitAfter = IsDigit(CharAt(t, i + 1));
      if (!digitBefore && !digitAfter) {
        error = 1;
        break;
      }
    }
  }
  if (error == 0) {
    int depth = 0;
    for (char c : t) {
      if (c == '(') ++depth;
      if (c == ')' && --depth < 0) break;
    }
    if (depth != 0) error = 3;
  }
  if (error == 0 && HasLongNumber(t)) error = 4;
  if (error == 0) {
    int run = 0;
    for (char c : t) {
      if (InSet("+-*()/^%", c) || IsDigit(c)) run = 0;
      if (++run >= 14) {
        error = 5;
        break;
      }
    }
  }
  return error == 0 ? 0 : error + 11;
}

// ---------------------------------------------------------------------------
// Error texts
// ---------------------------------------------------------------------------

void ExprErrorText(std::string& buffer, int code, int languageCode) {
  struct Row {
    int code;
    const char* english;
    const char* norwegian;
  };
  static const Row kRows[] = {
      {1, "SYNTAX-ERROR", "TEGNFEIL"},         {2, "BRACKET-ERROR", "PARENTESFEIL"},
      {3, "DIVZERO-ERROR", "DIVNULL FEIL"},    {4, "UNKNOWN-ERROR", "UKJENT FEIL"},
      {5, "MAXVAR-ERROR", "MAXVAR FEIL"},      {6, "BADFUNC-ERROR", "FUNKSJ. FEIL"},
      {7, "ARGUMENT-ERROR", "ARGUMENTFEIL"},   {8, "MISS.ARG-ERROR", "MANGL. ARGU."},
      {9, "EMPTY-ERROR", "TOMFEIL"},           {10, "LOG <=0 ERROR", "LOG <=0 FEIL"},
      {11, "UNSPEC.-ERROR", "USPES. FEIL"},    {12, "SYNTAX-ERROR", "TEGNFEIL"},
      {13, "SYNTAX-ERROR", "TEGNFEIL"},        {14, "BRACKET-ERROR", "PARENTESFEIL"},
      {15, "NUMBER-ERROR", "TALLFEIL"},        {16, "VARIABLE-ERROR", "VARIABELFEIL"},
      {17, "MISS-OPE-ERROR", "MANGL.OPERAT."}, {18, "E..?..E -ERROR", "E..?..E FEIL"},
      {99, "GEN.PLOT-ERROR", "GEN.PLT-FEIL"},
  };
  buffer.clear();
  for (const Row& r : kRows) {
    if (r.code == code) {
      buffer = (languageCode == kLanguageNorwegian) ? r.norwegian : r.english;
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Front-ends
// ---------------------------------------------------------------------------

int ExprPrepare(const std::string& expression, int radians, int yAllowed, std::string& work) {
  g_ExprAngleFactor = radians ? EXPR_RADIAN_FACTOR : EXPR_DEGREE_FACTOR;
  g_ExprError = 0;
  work = expression;
  ClearExprVariables();
  RemoveChars(work, " \t");
  if (work.size() >= static_cast<std::size_t>(EXPR_WORK_TEXT_SIZE)) return EXPR_ERROR_TOO_LONG;
  PrefixLeadingMinus(work);
  BracketExpTerms(work);
  NormaliseSigns(work);
  InsertImplicitMultiplication(work);
  if (work.size() >= static_cast<std::size_t>(EXPR_WORK_TEXT_SIZE)) return EXPR_ERROR_TOO_LONG;
  return CheckExpressionSyntax(work, yAllowed);
}

int ExprEvaluateTextAt(const std::string& work, double x, bool withY, double y, double& result) {
  SetExprVariable("x", x);
  if (withY) SetExprVariable("y", y);
  int assignment = 0;
  result = 0.0;
  const int code = ExprEvaluate(work, result, assignment);
  return code != 0 ? code : g_ExprError;
}

namespace {

std::string FormatCompact(double v) {
  if (!std::isfinite(v)) return NonFiniteResultText();
  std::string s = FiniteResultText("%G", v);
  CompactExponent(s);
  return s;
}

}  // namespace

int ExprValueAt(int mode, int radians, const std::string& expression, double& result, double x, double y) {
  std::string work;
  const int code = ExprPrepare(expression, radians, mode == 1 ? 1 : 0, work);
  if (code != 0) return code;
  return ExprEvaluateTextAt(work, x, mode == 1, y, result);
}

int ExprTable(std::string& output, const std::string& expression, const TableXs& xs, int limit, int radians) {
  output.clear();
  std::string work;
  if (radians < 0) radians = g_CalcAngleMode != 0 ? 1 : 0;
  int code = ExprPrepare(expression, radians, 1, work);
  if (code != 0) return code;
  ExprProgram program(work, false);
  for (int row = 0; row < xs.Rows() && static_cast<long>(output.size()) < static_cast<long>(limit) - 80;
       ++row) {
    const double x = xs.At(row);
    double value = 0.0;
    code = program.Evaluate(x, 0.0, value);
    if (code != 0) break;
    std::string line = FormatCompact(x);
    if (line.size() < 10) line.append(10 - line.size(), ' ');
    line += ' ';
    line += FormatCompact(value);
    line += "\r\n";
    output += line;
  }
  return code;
}

int ExprValuesAtPoints(int mode, int radians, int count, const std::string& expression, float* points) {
  std::string work;
  const bool withY = mode == 1;
  int code = ExprPrepare(expression, radians, withY ? 1 : 0, work);
  if (code != 0) return code;
  count = std::min(count, EXPR_POINT_STRIDE);
  ExprProgram program(work, withY);
  for (int i = 0; i < count && code == 0; ++i) {
    double value = 0.0;
    code = program.Evaluate(points[i], points[EXPR_POINT_STRIDE + i], value);
    points[EXPR_POINT_STRIDE + i] = static_cast<float>(value);
  }
  return code;
}

namespace {

// Points of one direction of the break-point scan.
std::vector<double> ScanBreakPoints(ExprProgram& program, double a, double b, bool forward, int& code) {
  std::vector<double> points;
  const double h0 = forward ? (b - a) / 20.0 : -(b - a) / 20.0;
  const double end = forward ? b : a;
  double cur = forward ? a : b;
  for (int step = 0; step < 20 && code == 0 && (forward ? cur < b : cur > a); ++step) {
    // The probes stay inside [a, b]: outside it the integrand may not even
    // be defined (ln(x) from 0.01 to 1).
    auto probe = [&](double x) { return std::min(std::max(x, a), b); };
    double f0 = 0.0, f1 = 0.0, f2 = 0.0;
    code = program.Evaluate(cur, 0.0, f0);
    if (code == 0) code = program.Evaluate(probe(cur + h0), 0.0, f1);
    if (code == 0) code = program.Evaluate(probe(cur + 2.0 * h0), 0.0, f2);
    double h = h0;
    if (f1 != f2) {
      const double r = std::fabs((f0 - f1) / (f1 - f2));
      if (r != 0.0) h = (r < 1.0) ? 10.0 * h0 * r : 10.0 * h0 / r;
    }
    // Infinite values near a pole give no usable ratio: keep the base step.
    if (!std::isfinite(h)) h = h0;
    if ((h < 0.0 && cur + h < a) || (h > 0.0 && cur + h > b) || step == 19)
      cur = end;
    else
      cur += h;
    points.push_back(cur);
  }
  return points;
}

}  // namespace

int ExprIntegrate(const std::string& expression, std::string& message, double& result, int radians, double a,
                  double b) {
  message.clear();
  result = 0.0;
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  std::string work;
  int code = ExprPrepare(expression, radians, 0, work);
  if (code != 0) {
    ExprErrorText(message, code, g_LanguageCode);
    return code;
  }
  ExprProgram program(work, false);

  // 1. Break-point scan in both directions.
  int scanCode = 0;
  std::vector<double> forward = ScanBreakPoints(program, a, b, true, scanCode);
  std::vector<double> backward = ScanBreakPoints(program, a, b, false, scanCode);

  // 2. Ascending break points ending with b.
  if (backward.size() > 1) {
    backward.pop_back();
    std::reverse(backward.begin(), backward.end());
    backward.push_back(b);
  }
  std::vector<double> breaks;
  if (forward.size() > 1 && backward.size() > 1) {
    std::size_t i = 0, j = 0;
    while (i < forward.size() || j < backward.size()) {
      double next;
      if (j >= backward.size() || (i < forward.size() && forward[i] < backward[j])) {
        next = forward[i++];
      } else if (i >= forward.size() || backward[j] < forward[i]) {
        next = backward[j++];
      } else {
        next = forward[i++];
        ++j;
      }
      breaks.push_back(next);
    }
  } else if (forward.size() > 1) {
    breaks = forward;
  } else if (backward.size() > 1) {
    breaks = backward;
  } else {
    breaks.push_back(b);
  }

  // 3. Romberg: the whole interval on a small budget, else the sub-intervals.
  const double tolerance = std::pow(10.0, -8.0);
  int passCode = 0;
  int count = 0;
  double total = 0.0;
  for (int pass = 0; pass < 2; ++pass) {
    const int budget = pass == 0 ? 100 : 6000;
    total = 0.0;
    count = 0;
    passCode = 0;
    std::vector<std::pair<double, double>> intervals;
    if (pass == 0) {
      intervals.emplace_back(a, b);
    } else {
      double lo = a;
      for (double m : breaks) {
        intervals.emplace_back(lo, m);
        lo = m;
      }
    }
    auto F = [&](double x) {
      double v = 0.0;
      const int c = program.Evaluate(x, 0.0, v);
      ++count;
      if (c != 0) passCode = c;
      return v;
    };
    for (std::size_t k = 0; k < intervals.size() && passCode == 0 && count < budget; ++k) {
      const double lo = intervals[k].first, hi = intervals[k].second;
      double R[10][10] = {};
      double H = hi - lo;
      const double flo = F(lo);
      const double fhi = F(hi);
      R[0][0] = (flo + fhi) * H * 0.5;
      double last = R[0][0];
      bool converged = false;
      for (int n = 1; n <= 9 && !converged && passCode == 0 && count < budget; ++n) {
        H *= 0.5;
        double sum = 0.0;
        const long top = (1L << n) - 1;
        for (long j = 1; j <= top && count < budget && passCode == 0; j += 2)
          sum += F(lo + static_cast<double>(j) * H);
        R[n][0] = R[n - 1][0] * 0.5 + H * sum;
        for (int m = 1; m <= n; ++m)
          R[n][m] = R[n][m - 1] + (R[n][m - 1] - R[n - 1][m - 1]) / (std::pow(4.0, m) - 1.0);
        converged = std::fabs(R[n][n] - R[n][n - 1]) <= tolerance * std::fabs(R[n][n]);
        last = R[n][n];
      }
      if (passCode == 0 && !converged) passCode = EXPR_INTEGRAL_DIVERGENCE;
      total += last;
    }
    if (pass == 0 && count < 100) break;
  }
  result = total;

  // 4. The code and its words.
  code = passCode != 0 ? passCode : g_ExprError;
  if (code >= 1 && code <= 99) {
    ExprErrorText(message, code, g_LanguageCode);
  } else if (code == EXPR_INTEGRAL_DIVERGENCE) {
    message = norwegian ? "DIVERGENS" : "DIVERGENCE";
  } else if (count >= 1 && count < 5998) {
    message.clear();
    code = 0;
  } else {
    code = EXPR_INTEGRAL_BUDGET;
    message = norwegian ? "ITER.FEIL" : "ITER-ERR";
  }
  return code;
}

namespace {

constexpr double kDoubleRangeEdge = 1.7976931348623151e308;
constexpr double kListStart = 1.797693134862315e308;
constexpr double kWiden = 6.01e-06;
constexpr double kNearZeroX = 1.1754943510000002e-28;

// A zero-wide range is opened by a small fraction of its size (or by a small
// absolute amount around 0), keeping low below high for either sign.
void WidenFlatRange(double& low, double& high) {
  if (low != high) return;
  low -= kWiden * std::fabs(low);
  high += kWiden * std::fabs(high);
  if (low == high) {
    low = -kWiden;
    high = kWiden;
  }
}

// One sample of the curve: the value at x, or NaN where the function has
// none there (an evaluation error such as ln of a negative number, or a
// value beyond the double range). The error is cleared, so that the next
// sample is evaluated afresh; the first one met is kept in firstError.
double SampleAt(ExprProgram& program, double x, int& firstError) {
  if (x == 0.0) x = kNearZeroX;
  double v = 0.0;
  int code = program.Evaluate(x, 0.0, v);
  if (code == 0 && (v <= -kDoubleRangeEdge || v >= kDoubleRangeEdge || std::isnan(v)))
    code = EXPR_PLOT_RANGE_ERROR;
  if (code == 0) return v;
  if (firstError == 0) firstError = code;
  g_ExprError = 0;
  return std::numeric_limits<double>::quiet_NaN();
}

// Where a sample without a value lies next to one with a value, the
// function's domain ends between them: the sample moves to the last x
// before that end, so that a curve such as sqrt(x) from 0 or a half circle
// reaches its end instead of stopping a column short.
void SampleToDomainEdges(ExprProgram& program, std::vector<double>& xs, std::vector<double>& ys) {
  const std::size_t n = ys.size();
  std::vector<bool> sampled(n);  // as sampled, before any sample moves
  for (std::size_t j = 0; j < n; ++j) sampled[j] = !std::isnan(ys[j]);
  for (std::size_t j = 0; j < n; ++j) {
    if (sampled[j]) continue;
    const bool leftValue = j > 0 && sampled[j - 1];
    const bool rightValue = j + 1 < n && sampled[j + 1];
    if (leftValue == rightValue) continue;  // inside a gap, or a single missing sample
    double outside = xs[j], inside = leftValue ? xs[j - 1] : xs[j + 1];
    int ignored = 0;
    for (int i = 0; i < 64; ++i) {
      const double mid = outside + (inside - outside) / 2.0;
      if (mid == outside || mid == inside) break;
      const double v = SampleAt(program, mid, ignored);
      if (std::isnan(v)) {
        outside = mid;
      } else {
        inside = xs[j] = mid;
        ys[j] = v;
      }
    }
  }
}

// Whether a pole of the sampled function lies between samples k - 1 and
// k: toward it the steps grow more than twofold on both sides, as they do
// toward a pole whatever constant the function adds, and they turn there
// (not all three of one sign), which a steep but continuous rise does not.
// A difference quotient across a pole is no slope of the function: a line
// from the one branch to the other.
bool PoleBetween(const std::vector<double>& ys, std::size_t k) {
  if (k < 3 || k + 2 >= ys.size()) return false;
  const double before2 = ys[k - 2] - ys[k - 3], before = ys[k - 1] - ys[k - 2], across = ys[k] - ys[k - 1],
               after = ys[k + 1] - ys[k], after2 = ys[k + 2] - ys[k + 1];
  const bool growing =
      std::fabs(before) > 2.0 * std::fabs(before2) && std::fabs(after) > 2.0 * std::fabs(after2);
  const bool oneSign = (before > 0 && across > 0 && after > 0) || (before < 0 && across < 0 && after < 0);
  return growing && !oneSign;
}

}  // namespace

int SampleExpressionCurve(int mode, int radians, int order, int /*unusedCurve*/,
                          const std::string& expression, double& integral, double& absIntegral,
                          float integrationStart, float integrationEnd, double& value, const float window[4],
                          float yRange[2], const int geometry[4], float (*curveRows)[CURVE_SAMPLE_ROW]) {
  std::string work;
  int code = ExprPrepare(expression, radians, 0, work);
  if (mode != 1) {
    if (code == 0) code = ExprEvaluateTextAt(work, 0.0, false, 0.0, value);
    return code;
  }

  float* columns = curveRows[2];
  float* rows = curveRows[3];
  columns[1] = 0.0f;
  columns[CURVE_SAMPLE_ROW - 1] = 0.0f;
  integral = 0.0;
  absIntegral = 0.0;
  if (code != 0) return code;
  ExprProgram program(work, false);

  // The tools ask for orders 0 to 2; a larger order only lengthens the
  // sampled list, so it is held to a width, which keeps N representable.
  const int D = std::clamp(order, 0, CURVE_SAMPLE_MAX_WIDTH);
  const int W = std::clamp(geometry[2], 0, CURVE_SAMPLE_MAX_WIDTH);
  const int N = W + D;

  double largest[15], smallest[15];
  std::fill(std::begin(largest), std::end(largest), -kListStart);
  std::fill(std::begin(smallest), std::end(smallest), kListStart);
  bool oscillating = false;
  std::vector<double> xs, ys;

  // A sample without a value is a gap (NaN), as a pole is: it never costs
  // the rest of the curve. Only a window without any value fails, with the
  // first code met there.
  int windowError = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const double start = pass == 0 ? integrationStart : window[0];
    const double end = pass == 0 ? integrationEnd : window[1];
    const double step = N > 1 ? (end - start) / (N - 1) : 0.0;
    columns[1] = 0.0f;
    xs.clear();
    ys.clear();
    int passError = 0;
    for (int j = 0; j < N; ++j) {
      const double x = start + j * step;
      xs.push_back(x == 0.0 ? kNearZeroX : x);
      ys.push_back(SampleAt(program, x, passError));
    }
    if (pass == 1) windowError = passError;
    if (passError != 0) SampleToDomainEdges(program, xs, ys);
    for (std::size_t k = 1; k < ys.size(); ++k) {
      if (k >= 3) {
        const double d1 = ys[k - 2] - ys[k - 3];
        const double d2 = ys[k - 1] - ys[k - 2];
        const double d3 = ys[k] - ys[k - 1];
        if ((d1 > 0 && d2 < 0 && d3 > 0) || (d1 < 0 && d2 > 0 && d3 < 0)) oscillating = true;
      }
      const double piece = (xs[k] - xs[k - 1]) * (ys[k] + ys[k - 1]) / 2.0;
      if (pass == 0 && D == 0 && !std::isnan(piece)) {
        integral += piece;
        absIntegral += std::fabs(piece);
      }
    }
    // Difference quotients: each pass shortens the list by one; a quotient
    // beside a gap is a gap, and so is one across a pole of the function.
    for (int d = 1; d <= D && xs.size() > 1; ++d) {
      std::vector<double> nx, ny;
      std::vector<double> pieces;
      for (std::size_t k = 1; k < xs.size(); ++k) {
        nx.push_back((xs[k - 1] + xs[k]) / 2.0);
        ny.push_back(d == 1 && PoleBetween(ys, k) ? std::numeric_limits<double>::quiet_NaN()
                                                  : (ys[k] - ys[k - 1]) / (xs[k] - xs[k - 1]));
        if (pass == 0 && d == D && nx.size() >= 2) {
          const std::size_t m = nx.size();
          const double piece = (nx[m - 1] - nx[m - 2]) * (ny[m - 1] + ny[m - 2]) / 2.0;
          if (std::isnan(piece)) continue;
          pieces.push_back(piece);
          integral += piece;
          absIntegral += std::fabs(piece);
        }
      }
      if (!pieces.empty() && (D == 1 || D == 2)) {
        // The difference points lack half a step (D 1) or a step (D 2)
        // at each end of the range.
        const double weight = D == 1 ? 0.5 : 1.0;
        integral += weight * (pieces.front() + pieces.back());
        absIntegral += weight * (std::fabs(pieces.front()) + std::fabs(pieces.back()));
      }
      xs.swap(nx);
      ys.swap(ny);
    }
  }

  // 3. Extremes, neighbour jumps and the suggested range.
  double maxJump = 0.0;
  bool neighboursEqual = false;
  const int count = std::min<int>(W, static_cast<int>(ys.size()));
  int values = 0;
  for (int k = 0; k < count; ++k) {
    const double v = ys[k];
    if (!std::isnan(v)) ++values;
    for (int i = 0; i < 15; ++i) {
      if (v >= largest[i]) {
        std::copy_backward(largest + i, largest + 14, largest + 15);
        largest[i] = v;
        break;
      }
    }
    for (int i = 0; i < 15; ++i) {
      if (v <= smallest[i]) {
        std::copy_backward(smallest + i, smallest + 14, smallest + 15);
        smallest[i] = v;
        break;
      }
    }
    if (k > 0) {
      maxJump = std::max(maxJump, std::fabs(v - ys[k - 1]));
      if (v == ys[k - 1]) neighboursEqual = true;
    }
  }
  double low = smallest[0], high = largest[0];

  // 4. Pixels.
  const int L = geometry[0], B = geometry[1], H = geometry[3];
  double ymin = window[2], ymax = window[3];
  WidenFlatRange(ymin, ymax);
  bool anyValue = false;
  for (int k = 2; k < count + 2; ++k) {
    const double v = ys[k - 2];
    // After a gap the curve starts afresh, as at the first point.
    const double p = k == 2 || std::isnan(ys[k - 3]) ? v : ys[k - 3];
    if (std::isnan(v)) {
      columns[k] = CURVE_SAMPLE_GAP;
      rows[k] = CURVE_SAMPLE_GAP;
      continue;
    }
    anyValue = true;
    const float column = static_cast<float>(L + (k - 2));
    if (ymin <= v && v <= ymax) {
      columns[k] = column;
      rows[k] = static_cast<float>(B - (v - ymin) * H / (ymax - ymin));
      if (k > 2 && p > ymax) {
        columns[k - 1] = static_cast<float>(L + (k - 3));
        rows[k - 1] = static_cast<float>(B - H + 1);
      } else if (k > 2 && p < ymin) {
        columns[k - 1] = static_cast<float>(L + (k - 3));
        rows[k - 1] = static_cast<float>(B - 1);
      }
    } else if (v > ymax && p < ymax) {
      columns[k] = column;
      rows[k] = static_cast<float>(B - H + 1);
    } else if (v < ymin && p > ymin) {
      columns[k] = column;
      rows[k] = static_cast<float>(B - 1);
    } else {
      columns[k] = CURVE_SAMPLE_GAP;
      rows[k] = CURVE_SAMPLE_GAP;
    }
  }

  if (!anyValue) {
    columns[1] = 0.0f;
    return windowError != 0 ? windowError : EXPR_PLOT_RANGE_ERROR;
  }

  // 5. Point count and the suggested range.
  columns[1] = static_cast<float>(W - 1);
  if (low == high) {
    WidenFlatRange(low, high);
  } else if (values >= 15 && largest[14] - smallest[14] < maxJump && !neighboursEqual) {
    // A pole: leave up to 14 extreme values at either end outside.
    low = smallest[14];
    high = largest[14];
  }
  yRange[0] = static_cast<float>(low);
  yRange[1] = static_cast<float>(high);

  // 6. A zigzag from sample to sample has no meaningful integral.
  if (oscillating) integral = CURVE_OSCILLATION_MARK;

  return 0;
}

int SubstituteMcalc(std::string& text) {
  HydrateStars(text);
  RemoveCharsBelow(text, 33);

  // '*' where a term touches an operand.
  for (int i = 0; i <= 250 && i < static_cast<int>(text.size()); ++i) {
    if (!MatchFold(text, "MCALC(", static_cast<std::size_t>(i))) continue;
    if (i > 0 && !InSet("+-*(/^%", text[i - 1])) {
      text.insert(static_cast<std::size_t>(i), 1, '*');
      ++i;
    }
    const int close = MatchParen(text, i + 6);
    if (close > 0 && close + 1 < static_cast<int>(text.size()) && !InSet("+-*)/^%", text[close + 1]))
      text.insert(static_cast<std::size_t>(close) + 1, 1, '*');
  }

  // Each term replaced by its molar mass.
  for (;;) {
    int pos = -1;
    for (int i = 0; i <= 250 && i + 1 < static_cast<int>(text.size()); ++i) {
      if (MatchFold(text, "MCALC(", static_cast<std::size_t>(i))) {
        pos = i;
        break;
      }
    }
    if (pos < 0) return 0;
    const int open = pos + 6;
    const int close = MatchParen(text, open);
    if (close <= 0 || close - open >= 79) return 1;
    std::string formula;
    CopyRange(formula, text, open, close);
    DeleteRange(text, pos, close + 1);
    if (formula.find(',') != std::string::npos) return 3;

    char buffer[kFormulaRewriteBufferSize] = {};
    std::memcpy(buffer, formula.c_str(), formula.size());
    FormulaCounts counts{};
    std::uint8_t isotopeFlags[kFormulaElements] = {};
    std::int32_t kind = 0;
    float charge = 0.0f;
    float secondValue = 0.0f;
    const float mass = ParseFormulaMass(&counts, kFormulaModeNormal, buffer, isotopeFlags, 0, 3, &kind,
                                        &charge, &secondValue);
    if (!(mass > -1.0f)) return 2;
    char number[64];
    std::snprintf(number, sizeof number, "%G", static_cast<double>(mass));
    InsertStringAt(text, number, pos);
  }
}
