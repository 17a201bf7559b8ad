// The formula engine and its result texts.
//
// ParseFormulaMass works on std::string copies of the caller's text; the only
// writes into caller memory are the blank removal (which shortens the text in
// place), the outputs, and in mode 1 the rewritten text, which is cut to
// kFormulaRewriteBufferSize - 1 characters. So no input, however malformed,
// can make the engine write past a buffer.

#include "core/formula.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"

namespace {

constexpr float kDeuteriumMass = 2.014f;  // stored mass of hydrogen slot 1
constexpr int kDeuteriumSlot = 1;
const char* const kEngineTag = " (dcalk.func.)";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsLower(c) || IsUpper(c); }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.'; }

// Character at i, or NUL past the end: lets the checks look ahead freely.
char At(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

// The error codes raised so far; the lowest one is reported.
class RaisedCodes {
 public:
  void Raise(int code) { mask_ |= 1u << code; }
  bool Has(int code) const { return (mask_ & (1u << code)) != 0; }
  bool Any() const { return mask_ != 0; }
  int Lowest() const {
    for (int code = 1; code < 32; ++code)
      if (Has(code)) return code;
    return 0;
  }

 private:
  unsigned mask_ = 0;
};

// Reads one number (count, amount, charge or hydrate number) that starts at
// text[pos] with the shared scanner in its continue mode and single-precision
// limits. The scanner gets the tail from pos on, so the letter in front of a
// count (the "e" of "Fe2") is never taken for an exponent mark. On success
// *end is the index just past the number.
bool ReadNumber(const std::string& text, std::size_t pos, double* value, std::size_t* end) {
  std::string tail = text.substr(pos < text.size() ? pos : text.size());
  std::string numberText;
  char following = '\0';
  int rangeClass = 2;
  int position = 0;
  double v = 0.0;
  int code = ParseNumber(tail, numberText, NUMBER_SCAN_CONTINUE, NUMBER_SCAN_SINGLE, following, rangeClass,
                         position, v);
  if (code > 0 || numberText.empty()) return false;
  *value = v;
  *end = pos + numberText.size();
  return true;
}

// Slot of element z whose mass number is massNumber, or -1.
int FindIsotopeSlot(int z, int massNumber) {
  if (z < 1 || z > kElementCount) return -1;
  const IsotopeRecord& rec = g_IsotopeTable[z - 1];
  for (int slot = 0; slot < rec.IsotopeCount && slot < kMaxIsotopes; ++slot)
    if (IsotopeMassNumber(z, slot) == massNumber) return slot;
  return -1;
}

// Atom counts of one bracket group, kept sparse: a formula names few elements.
struct CountEntry {
  int row;
  int col;
  float n;
};

struct GroupSum {
  float mass = 0.0f;
  std::vector<CountEntry> counts;

  void AddCount(int row, int col, float n) {
    for (CountEntry& e : counts)
      if (e.row == row && e.col == col) {
        e.n += n;
        return;
      }
    counts.push_back({row, col, n});
  }
  void AddScaled(const GroupSum& inner, float factor) {
    mass += inner.mass * factor;
    for (const CountEntry& e : inner.counts) AddCount(e.row, e.col, e.n * factor);
  }
  float CountOf(int row, int col) const {
    for (const CountEntry& e : counts)
      if (e.row == row && e.col == col) return e.n;
    return 0.0f;
  }
};

// One call of the engine: the working texts and everything its stages share.
class FormulaParser {
 public:
  RaisedCodes codes;
  bool question = false;
  bool electron = false;

  // Amount prefix.
  bool prefix = false;      // an amount prefix was recognised
  bool gramPrefix = false;  // "ng" with n != 0
  bool gramsUsed = false;   // the comma form turned the grams into mol
  bool comma = false;       // element-in-compound form
  float grams = 0.0f;
  float multiplier = 1.0f;
  int namedZ = 0;  // named element of the comma form (0: none)
  int namedRow = kFormulaPlainRow;

  float chargeRead = 0.0f;
  std::string rewritten;    // the bracketed text that is evaluated (and given back in mode 1)
  std::vector<int> massAt;  // mass number attached to each character of `rewritten`
  std::string typed;        // the caller's text after the bond dashes went

  GroupSum perUnit;  // sum and counts of one formula unit
  bool symbolFound = false;
  std::uint8_t flags[kFormulaElements] = {};

  void Run(std::string text);

 private:
  std::vector<std::size_t> match_;  // closing bracket of each '(' of `rewritten`
  bool stop_ = false;               // a malformed number ends the evaluation

  void CheckTypedText(std::string& t);
  void ReadAmountPrefix(std::string& t);
  std::size_t ReadElementPart(const std::string& t, std::size_t p, bool molAmount);
  void ReadCharge(std::string& t);
  std::string CopyWithRoundBrackets(const std::string& t);
  void BuildRewrittenText(const std::string& u);
  void CheckBrackets();
  void Evaluate();
  GroupSum EvaluateGroup(std::size_t open, std::size_t close);
  bool ReadFactor(std::size_t* i, std::size_t close, float* factor);
};

// Checks on the text as typed: empty brackets, bond dashes (removed here),
// stray mass numbers, misplaced stars and brackets.
void FormulaParser::CheckTypedText(std::string& t) {
  // Empty bracket pair.
  if (!t.empty() && t[0] != '-') {
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      if (std::strchr("([{", t[i]) && std::strchr(")]}", t[i + 1])) codes.Raise(3);
  }

  // Bond dashes ("CH3-CH2-OH"). Only dashes before the last character that
  // cannot belong to a trailing charge are bond marks.
  if (t.find('-') != std::string::npos) {
    long last = -1;
    for (std::size_t i = 1; i < t.size(); ++i) {
      char c = t[i];
      if (!(IsDigit(c) || c == '.' || IsSign(c) || c == 'E' || c == 'e')) last = (long)i;
    }
    if (last > 1) {
      const std::size_t limit = (std::size_t)last + 1;
      std::vector<bool> bond(t.size(), false);
      for (std::size_t i = 1; i <= limit && i < t.size(); ++i) {
        char before = t[i - 1];
        char after = At(t, i + 1);
        if (t[i] == '-' && (before == ')' || before == ']' || IsDigit(before) || IsLetter(before)) &&
            (after == '(' || IsLetter(after)))
          bond[i] = true;
      }
      // Every bond mark needs an element symbol since the previous one.
      bool capital = false;
      for (std::size_t i = 0; i <= limit && i < t.size(); ++i) {
        if (bond[i]) {
          if (!capital) codes.Raise(1);
          capital = false;
        } else if (i < limit && IsUpper(t[i])) {
          if (t[i] != 'E' || IsLower(At(t, i + 1))) capital = true;
        }
      }
      std::string kept;
      for (std::size_t i = 0; i < t.size(); ++i)
        if (!bond[i]) kept += t[i];
      t.swap(kept);
    }
  }

  // A square-bracketed number must follow an element symbol.
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '[' || (i > 0 && IsLetter(t[i - 1]))) continue;
    std::size_t j = i + 1;
    while (IsDigit(At(t, j))) ++j;
    if (j > i + 1 && (j == t.size() || t[j] == ']')) codes.Raise(1);
  }

  if (At(t, 0) == '*') codes.Raise(4);

  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    char next = At(t, i + 1);
    if (c == '?') question = true;
    if (IsNumberChar(c) && (next == 'm' || next == 'g') && At(t, i + 2) == '*') codes.Raise(4);
    if ((c == ')' || c == ']') && IsLower(next)) codes.Raise(1);
    if ((c == '(' || c == '[') && (next == '(' || next == '[') && IsNumberChar(At(t, i + 2))) codes.Raise(1);
  }
  std::size_t star = t.rfind('*');
  if (star != std::string::npos) {
    bool onlyNumber = true;
    for (std::size_t i = star + 1; i < t.size(); ++i)
      if (!IsNumberChar(t[i])) onlyNumber = false;
    if (onlyNumber) codes.Raise(8);
  }

  if (!t.empty() && (t[0] == ')' || t.back() == '(')) codes.Raise(3);
}

// The element part of the comma form, starting at p. Returns the index up to
// which the prefix is removed.
std::size_t FormulaParser::ReadElementPart(const std::string& t, std::size_t p, bool molAmount) {
  std::size_t q = p;
  std::string symbol;
  if (IsUpper(At(t, q))) {
    symbol += t[q++];
    if (IsLower(At(t, q))) symbol += t[q++];
  }
  bool deuterium = false;
  if (symbol == "D") {
    deuterium = true;
    namedZ = 1;
    namedRow = kDeuteriumSlot;
    if (gramPrefix && !gramsUsed) {
      multiplier = grams / kDeuteriumMass;
      gramsUsed = true;
    }
  } else if (!symbol.empty()) {
    namedZ = FindElementBySymbol(symbol.c_str());
    namedRow = kFormulaPlainRow;
  }

  // Optional atom count: mol of H2 are twice the mol of H; grams of H2 are
  // grams of hydrogen, so a gram amount ignores it.
  auto readCount = [&]() {
    if (!IsNumberChar(At(t, q))) return;
    double k = 0.0;
    std::size_t end = q;
    if (!ReadNumber(t, q, &k, &end)) {
      codes.Raise(9);
      return;
    }
    if (molAmount) multiplier *= (float)k;
    q = end;
  };
  readCount();

  char c = At(t, q);
  if (c == ',') {
    if (gramPrefix && !gramsUsed && namedZ > 0) {
      multiplier = grams / g_ElementTable[namedZ - 1].RelativeAtomicMass;
      gramsUsed = true;
    }
    return q + 1;
  }
  if (c == '(' || c == '[') {
    std::size_t r = q + 1;
    long massNumber = 0;
    while (IsDigit(At(t, r))) {
      if (massNumber < 100000) massNumber = massNumber * 10 + (t[r] - '0');
      ++r;
    }
    char close = At(t, r);
    if (r == q + 1 || (close != ')' && close != ']')) {
      codes.Raise(1);
      return q + 1;
    }
    int slot = deuterium ? -1 : FindIsotopeSlot(namedZ, (int)massNumber);
    if (slot < 0) {
      codes.Raise(2);
    } else {
      namedRow = slot;
      if (gramPrefix && !gramsUsed) {
        multiplier = grams / g_IsotopeTable[namedZ - 1].IsotopeMass[slot];
        gramsUsed = true;
      }
    }
    q = r + 1;
    readCount();
    if (At(t, q) == ',') return q + 1;
  }
  // The element part does not end at the comma: the character standing
  // there goes with the prefix, and what is left is rejected later.
  return q < t.size() ? q + 1 : t.size();
}

// An amount prefix ("2g", "3m", "4gC,") at the front of the text.
void FormulaParser::ReadAmountPrefix(std::string& t) {
  if (!(IsDigit(At(t, 0)) || (At(t, 0) == '.' && IsDigit(At(t, 1))))) return;
  double n = 0.0;
  std::size_t end = 0;
  if (!ReadNumber(t, 0, &n, &end)) {
    codes.Raise(9);
    return;
  }
  const char c = At(t, end);
  const bool hasComma = t.find(',') != std::string::npos;
  bool molAmount = false;
  std::size_t elementStart = end;
  if (c == 'm' || (IsUpper(c) && hasComma)) {
    molAmount = true;
    multiplier = (float)n;
    elementStart = (c == 'm') ? end + 1 : end;
  } else if (c == 'g') {
    // "0g" is an amount of nothing: taken like "0m".
    if (n == 0.0) {
      molAmount = true;
      multiplier = 0.0f;
    } else {
      gramPrefix = true;
      grams = (float)n;
    }
    elementStart = end + 1;
  } else {
    return;  // a leading multiplier, handled with the hydrate parts
  }
  prefix = true;
  std::size_t removeEnd = elementStart;
  if (hasComma) {
    comma = true;
    removeEnd = ReadElementPart(t, elementStart, molAmount);
  }
  t.erase(0, removeEnd);
}

// A trailing charge: "Na+", "SO4--", "Fe+3", "Cl-.5".
void FormulaParser::ReadCharge(std::string& t) {
  std::size_t i = 0;
  for (; i < t.size(); ++i)
    if (IsSign(t[i]) && (i == 0 || t[i - 1] != 'E')) break;
  if (i >= t.size()) return;

  const char sign = t[i];
  const float unit = sign == '+' ? 1.0f : -1.0f;
  float charge = unit;
  std::size_t j = i + 1;
  int signs = 1;
  while (j < t.size() && t[j] == sign) {
    charge += unit;
    ++j;
    ++signs;
  }
  bool reachedEnd = (j == t.size());
  if (!reachedEnd && signs == 1 && IsNumberChar(t[j])) {
    std::size_t k = j;
    while (IsNumberChar(At(t, k))) ++k;
    if (!IsSign(At(t, k))) {  // a digit directly followed by a sign ends the reading
      double n = 0.0;
      std::size_t end = j;
      if (!ReadNumber(t, j, &n, &end)) {
        codes.Raise(9);
      } else {
        if (n != 0.0) charge = unit * (float)n;
        if (end == t.size())
          reachedEnd = true;
        else
          codes.Raise(9);
      }
    }
  }
  chargeRead = charge;
  if (reachedEnd) t.erase(i);
}

// Square brackets become round, '?' goes, and the points and stars are
// checked.
std::string FormulaParser::CopyWithRoundBrackets(const std::string& t) {
  std::string u;
  u.reserve(t.size());
  for (char c : t) {
    if (c == '?') continue;
    u += c == '[' ? '(' : c == ']' ? ')' : c;
  }
  int points = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    char c = u[i];
    if (IsNumberChar(c)) {
      if (c == '.') {
        if (++points == 2) codes.Raise(9);
        bool digitBefore = i > 0 && IsDigit(u[i - 1]);
        if (!digitBefore && !IsDigit(At(u, i + 1))) codes.Raise(1);
      }
    } else {
      points = 0;
    }
    if (c == '*' && At(u, i + 1) == '*') codes.Raise(8);
  }
  return u;
}

// Mass-number groups removed and attached to their symbols, the leading
// multiplier and the hydrate parts written as groups, and the whole wrapped
// in one pair of brackets: "CuSO4*5H2O" becomes "(CuSO4(H2O)5)".
void FormulaParser::BuildRewrittenText(const std::string& u) {
  if (IsNumberChar(At(u, 0))) {
    double n = 0.0;
    std::size_t end = 0;
    if (!ReadNumber(u, 0, &n, &end))
      codes.Raise(9);
    else if (At(u, end) == '*')
      codes.Raise(4);
  }

  // Mass numbers: "(" + digits + ")" directly after an element symbol.
  std::string v;
  std::vector<int> mass;
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (u[i] == '(' && IsDigit(At(u, i + 1))) {
      std::size_t j = i + 1;
      int number = 0;
      while (IsDigit(At(u, j))) {
        if (number < 100000) number = number * 10 + (u[j] - '0');
        ++j;
      }
      if (At(u, j) == ')') {
        if (!v.empty() && IsLetter(v.back()) && mass.back() == 0)
          mass.back() = number;
        else
          codes.Raise(1);  // a bracketed number that follows no symbol
        i = j;
        continue;
      }
      codes.Raise(1);
    }
    v += u[i];
    mass.push_back(0);
  }

  // Split into hydrate parts at the stars outside every bracket.
  std::vector<std::size_t> starts{0};
  int depth = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '(') ++depth;
    if (v[i] == ')') --depth;
    if (v[i] == '*') {
      if (depth > 0)
        codes.Raise(5);
      else
        starts.push_back(i + 1);
    }
  }

  rewritten = "(";
  massAt.assign(1, 0);
  auto append = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < v.size(); ++i) {
      rewritten += v[i];
      massAt.push_back(mass[i]);
    }
  };
  auto appendText = [&](const std::string& s) {
    rewritten += s;
    massAt.resize(rewritten.size(), 0);
  };
  for (std::size_t part = 0; part < starts.size(); ++part) {
    std::size_t from = starts[part];
    std::size_t to = part + 1 < starts.size() ? starts[part + 1] - 1 : v.size();
    std::string number;
    if (IsNumberChar(At(v, from)) && from < to) {
      double n = 0.0;
      std::size_t end = from;
      if (!ReadNumber(v, from, &n, &end) || end > to) {
        codes.Raise(9);
      } else {
        number = v.substr(from, end - from);
        from = end;
      }
    }
    if (part == 0 && number.empty()) {
      append(from, to);
      continue;
    }
    // A star followed by nothing but a number names no part.
    if (part > 0 && from >= to) codes.Raise(8);
    appendText("(");
    append(from, to);
    appendText(")" + number);
  }
  appendText(")");
}

// Every ')' closes a '(' and every '(' is closed.
void FormulaParser::CheckBrackets() {
  match_.assign(rewritten.size(), 0);
  std::vector<std::size_t> open;
  bool ok = true;
  for (std::size_t i = 0; i < rewritten.size(); ++i) {
    if (rewritten[i] == '(') open.push_back(i);
    if (rewritten[i] == ')') {
      if (open.empty()) {
        ok = false;
        break;
      }
      match_[open.back()] = i;
      open.pop_back();
    }
  }
  if (!open.empty()) ok = false;
  if (!ok && !codes.Has(5)) codes.Raise(3);
}

// A count or group multiplier at *i. False when a malformed number ended the
// evaluation.
bool FormulaParser::ReadFactor(std::size_t* i, std::size_t close, float* factor) {
  *factor = 1.0f;
  if (*i >= close || !IsNumberChar(rewritten[*i])) return true;
  double n = 0.0;
  std::size_t end = *i;
  if (!ReadNumber(rewritten, *i, &n, &end) || end > close) {
    codes.Raise(9);
    stop_ = true;
    return false;
  }
  *factor = (float)n;
  *i = end;
  if (*i < close && IsLower(rewritten[*i])) codes.Raise(1);
  return true;
}

// Groups are summed from the innermost outwards: the inner groups of a group
// first, then its own atoms from left to right.
GroupSum FormulaParser::EvaluateGroup(std::size_t open, std::size_t close) {
  std::vector<GroupSum> inner;
  for (std::size_t i = open + 1; i < close && !stop_;) {
    if (rewritten[i] == '(') {
      inner.push_back(EvaluateGroup(i, match_[i]));
      i = match_[i] + 1;
    } else {
      ++i;
    }
  }
  GroupSum sum;
  std::size_t next = 0;
  std::size_t i = open + 1;
  while (i < close && !stop_) {
    const char c = rewritten[i];
    float factor = 1.0f;
    if (c == '(') {
      const GroupSum& group = inner[next++];
      i = match_[i] + 1;
      if (!ReadFactor(&i, close, &factor)) break;
      sum.AddScaled(group, factor);
      continue;
    }
    if (IsNumberChar(c)) {  // a number that follows neither a symbol nor a group
      codes.Raise(1);
      if (!ReadFactor(&i, close, &factor)) break;
      continue;
    }
    // Element symbol: one character and a small letter after it.
    const std::size_t start = i;
    std::string symbol(1, c);
    ++i;
    if (i < close && IsLower(rewritten[i])) symbol += rewritten[i++];
    int massNumber = massAt[start] ? massAt[start] : massAt[i - 1];

    bool known = true;
    int row = kFormulaPlainRow;
    int col = 0;
    float atomMass = 0.0f;
    if (symbol == "D") {
      if (massNumber) {
        codes.Raise(2);
        known = false;
      } else {
        row = kDeuteriumSlot;
        atomMass = kDeuteriumMass;
        flags[0] = 1;
      }
    } else {
      int z = FindElementBySymbol(symbol.c_str());
      if (z == 0) {
        codes.Raise(1);
        known = false;
      } else if (massNumber) {
        int slot = FindIsotopeSlot(z, massNumber);
        if (slot < 0) {
          codes.Raise(2);
          known = false;
        } else {
          row = slot;
          col = z - 1;
          atomMass = g_IsotopeTable[z - 1].IsotopeMass[slot];
          flags[z - 1] = 1;
        }
      } else {
        col = z - 1;
        atomMass = g_ElementTable[z - 1].RelativeAtomicMass;
      }
    }
    if (known) symbolFound = true;
    if (!ReadFactor(&i, close, &factor)) break;
    if (known) {
      sum.mass += atomMass * factor;
      sum.AddCount(row, col, factor);
    }
  }
  return sum;
}

void FormulaParser::Evaluate() {
  if (rewritten.size() < 2) return;
  perUnit = EvaluateGroup(0, match_[0]);
}

void FormulaParser::Run(std::string t) {
  CheckTypedText(t);
  typed = t;

  if (IsSign(At(t, 0))) codes.Raise(9);
  electron = (t == "e-");

  // Exponent letters: "1e-3" is read as "1E-3".
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (t[i] != 'e' || !IsNumberChar(t[i - 1])) continue;
    char next = At(t, i + 1);
    if (IsDigit(next) || (IsSign(next) && IsNumberChar(At(t, i + 2)))) t[i] = 'E';
  }

  if (t.find(',') != std::string::npos && !IsNumberChar(At(t, 0))) t.insert(0, "1m");
  ReadAmountPrefix(t);
  if (!electron) ReadCharge(t);

  std::string u = CopyWithRoundBrackets(t);
  BuildRewrittenText(u);
  CheckBrackets();

  if (!electron && !codes.Has(1) && !codes.Has(3) && !codes.Has(5) && !codes.Has(9)) Evaluate();
  if (electron) chargeRead = -1.0f;
}

void WriteCounts(FormulaCounts* counts, const GroupSum& perUnit, float factor) {
  for (const CountEntry& e : perUnit.counts) counts->Counts[e.row][e.col] = e.n * factor;
}

}  // namespace

float ParseFormulaMass(FormulaCounts* counts, std::uint8_t mode, char* formula, std::uint8_t* isotopeFlags,
                       std::uint8_t quiet, std::uint8_t option, std::int32_t* kind, float* charge,
                       float* secondValue) {
  std::int32_t kindSink = 0;
  float chargeSink = 0.0f;
  float secondSink = 0.0f;
  if (!kind) kind = &kindSink;
  if (!charge) charge = &chargeSink;
  if (!secondValue) secondValue = &secondSink;

  const bool wantCounts = (option & 6) != 0;
  const bool askElectrons = (*charge == kFormulaAskElectrons);
  *kind = 0;
  *charge = 0.0f;
  *secondValue = 0.0f;
  if (wantCounts && counts) std::memset(counts, 0, sizeof *counts);
  if (wantCounts && isotopeFlags) std::memset(isotopeFlags, 0, kFormulaElements);

  // Blanks go in the caller's buffer, and a middle dot becomes '*' there.
  std::string text;
  if (formula) {
    char* w = formula;
    for (const char* r = formula; *r; ++r)
      if (*r != ' ') *w++ = HydrateStar(*r);
    *w = '\0';
    text = formula;
  }

  FormulaParser p;
  if ((int)text.size() > kFormulaMaxChars) {
    p.codes.Raise(6);
  } else {
    p.Run(text);
    // Bond dashes leave the caller's text too; it can only get shorter.
    if (formula && p.typed.size() < text.size()) std::memcpy(formula, p.typed.c_str(), p.typed.size() + 1);
  }

  const float sum = p.perUnit.mass;
  float total = (float)(((double)sum - (double)p.chargeRead * kElectronMolarMass) * (double)p.multiplier);
  *charge = p.chargeRead * p.multiplier;
  float multiplier = p.multiplier;

  // Element-in-compound: mol of the named element become mol of the compound.
  bool namedMissing = false;
  if (p.comma && !p.codes.Any()) {
    float c = p.namedZ > 0 ? p.perUnit.CountOf(p.namedRow, p.namedZ - 1) : 0.0f;
    if (c == 0.0f) {
      namedMissing = true;
    } else {
      multiplier /= c;
      total /= c;
    }
  }
  const bool gramAmount = p.gramPrefix && !p.gramsUsed;
  if (!p.codes.Any() && (namedMissing || (!p.electron && !p.symbolFound) || (gramAmount && total == 0.0f)))
    p.codes.Raise(7);

  if (wantCounts && isotopeFlags) std::memcpy(isotopeFlags, p.flags, kFormulaElements);
  const std::int32_t prefixMark = p.prefix ? 3 : 0;

  if (p.codes.Any()) {
    if (quiet != 1) FormatErrorMessage(p.codes.Lowest(), kEngineTag);
    *kind = prefixMark;
    return -1.0f;
  }

  float value;
  if (gramAmount) {
    *kind = kFormulaGramAmountBare;
    *secondValue = total;
    value = p.grams / total;
  } else if (p.comma) {
    *kind = kFormulaInCompoundBare;
    *secondValue = total;
    value = multiplier;
  } else {
    *kind = kFormulaPlain;
    *secondValue = multiplier;
    value = total;
  }
  *kind += prefixMark;

  if (wantCounts && counts && total != 0.0f) {
    float factor = 1.0f;
    if (mode != kFormulaModePerUnit) factor = gramAmount ? multiplier * (p.grams / total) : multiplier;
    WriteCounts(counts, p.perUnit, factor);
  }
  if (mode == kFormulaModeRewrite && formula) {
    std::size_t n = p.rewritten.size();
    if (n > (std::size_t)kFormulaRewriteBufferSize - 1) n = kFormulaRewriteBufferSize - 1;
    std::memcpy(formula, p.rewritten.data(), n);
    formula[n] = '\0';
  }

  // A '?' marks a formula the user has not finished.
  if (p.question && value > 0.0f) {
    FormatErrorMessage(1, kEngineTag);
    return -1.0f;
  }

  if (p.chargeRead != 0.0f || askElectrons) {
    float protons = 0.0f;
    if (wantCounts)
      for (const CountEntry& e : p.perUnit.counts) protons += (float)(e.col + 1) * e.n;
    if (askElectrons) *charge = protons - p.chargeRead;
    if (p.chargeRead > protons) {
      if (quiet != 1) FormatErrorMessage(10, kEngineTag);
      return -1.0f;
    }
  }
  return value;
}

int FormatMassResult(const std::int32_t* kind, const float* secondValue, const float* value, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  if (!kind || !secondValue || !value) return 0;
  const bool english = g_LanguageCode == kLanguageEnglish;
  const char* formulaMass = english ? "Formula mass = " : "Formelmasse = ";
  const char* mass = english ? "Mass = " : "Masse = ";
  const char* amount = english ? "Amount(n) = " : "Mengde(n) = ";
  const double v = *value;
  const double second = *secondValue;
  char line[160];
  line[0] = '\0';
  const bool twoValues = *kind == 2 || *kind == 5;
  if (!std::isfinite(v) || (twoValues && !std::isfinite(second))) {
    std::snprintf(line, sizeof line, "%s", NonFiniteResultText().c_str());
  } else
    switch (*kind) {
      case 0: std::snprintf(line, sizeof line, "%s%G g/mol", formulaMass, v); break;
      case 3: std::snprintf(line, sizeof line, "%s%G g", mass, v); break;
      case 1:
      case 4: std::snprintf(line, sizeof line, "%s%G mol", amount, v); break;
      case 2: std::snprintf(line, sizeof line, "%s%G g/mol  %s%G mol", formulaMass, second, amount, v); break;
      case 5: std::snprintf(line, sizeof line, "%s%G g  %s%G mol", mass, second, amount, v); break;
      default: break;
    }
  // The callers' fields hold kMassResultTextSize bytes.
  std::snprintf(out, kMassResultTextSize, "%s", line);
  return 0;
}

namespace {

// "%G", or for a whole positive count the plain integer ("" for 1), whichever
// is shorter.
std::string CompactCount(float n) {
  char g[48];
  std::snprintf(g, sizeof g, "%G", (double)n);
  if (n == std::floor(n) && n >= 1.0f && n < 1e15f) {
    if (n == 1.0f) return std::string();
    char whole[48];
    std::snprintf(whole, sizeof whole, "%ld", (long)n);
    return std::strlen(g) < std::strlen(whole) ? std::string(g) : std::string(whole);
  }
  return g;
}

void AppendColumn(std::string& out, double x) {
  char cell[48];
  int len = std::snprintf(cell, sizeof cell, "%G", x);
  out += cell;
  out += len < 8 ? "\t\t" : "\t";
}

void AppendRow(std::string& out, const std::string& label, float n, float atomMass, float total) {
  out += label;
  out += '\t';
  AppendColumn(out, n);
  AppendColumn(out, n * atomMass);
  char percent[64];
  // The total is single precision, the share is worked out in double.
  std::snprintf(percent, sizeof percent, "%f \n", (double)atomMass * 100.0 * (double)n / (double)total);
  out += percent;
}

}  // namespace

char* FormulaCompositionText(const FormulaCounts* counts, char* out, const std::uint8_t* isotopeFlags,
                             std::uint8_t compact, std::size_t outSize) {
  if (!out || outSize == 0) return out;
  out[0] = '\0';
  if (!counts) return out;
  const auto& c = counts->Counts;
  auto flagged = [&](int col) { return isotopeFlags && isotopeFlags[col] != 0; };

  float total = 0.0f;
  for (int col = 0; col < kFormulaElements; ++col)
    total += g_ElementTable[col].RelativeAtomicMass * c[kFormulaPlainRow][col];
  for (int col = 0; col < kFormulaElements; ++col)
    if (flagged(col))
      for (int slot = 0; slot < kMaxIsotopes; ++slot)
        total += g_IsotopeTable[col].IsotopeMass[slot] * c[slot][col];

  std::string table;
  std::string compactText;
  for (int col = 0; col < kFormulaElements; ++col) {
    const ElementRecord& element = g_ElementTable[col];
    const float n = c[kFormulaPlainRow][col];
    if (n != 0.0f) {
      AppendRow(table, element.Symbol, n, element.RelativeAtomicMass, total);
      compactText += element.Symbol;
      compactText += CompactCount(n);
    }
    if (!flagged(col)) continue;
    for (int slot = 0; slot < kMaxIsotopes; ++slot) {
      const float k = c[slot][col];
      if (k == 0.0f) continue;
      const float isotopeMass = g_IsotopeTable[col].IsotopeMass[slot];
      char label[16];
      std::snprintf(label, sizeof label, "%s[%d]", element.Symbol, (int)(isotopeMass + 0.5f));
      AppendRow(table, label, k, isotopeMass, total);
      compactText += label;
      compactText += CompactCount(k);
    }
  }
  const std::string& text = compact == 1 ? compactText : table;
  std::size_t n = text.size() < outSize - 1 ? text.size() : outSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return out;
}
