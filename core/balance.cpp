/*
 * Balances a chemical equation typed as text, and writes the balanced equation, a report with the
 * element matrix and the coefficients, and a table of amounts and masses. BalanceEquationReport
 * goes through numbered steps: it cleans the text, marks separators, splits the species, counts
 * electrons, ions and isotopes, analyses each species with the formula engine into a matrix
 * column, solves with SolveLinearSystem, and scales the result to integers. Problems are tallied
 * in status slots, and finalResult turns them into the return code. The caller's equation buffer
 * is rewritten in place, and the large work arrays are thread_local statics.
 */
#include "core/balance.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/formula.h"
#include "core/numscan.h"
#include "core/textutil.h"

namespace {

// Appends to a caller's buffer of fixed size; whatever does not fit is cut.
class BoundedText {
 public:
  // A size of 0 means nothing is ever written, not even the terminating NUL.
  BoundedText(char* buffer, std::size_t size) : buf_(buffer), size_(size) {
    if (size_ > 0) buf_[0] = '\0';
  }
  // Adding stops one byte short of the end to keep room for the NUL. Once the buffer is full,
  // every later Add is a no-op.
  void Add(const char* s) {
    while (*s && len_ + 1 < size_) buf_[len_++] = *s++;
    if (size_ > 0) buf_[len_] = '\0';
  }
  void Add(const std::string& s) { Add(s.c_str()); }
  // Each formatted piece is cut to 127 characters before it is added.
  void AddF(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char piece[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    Add(piece);
  }
  void Repeat(const char* s, int times) {
    for (int i = 0; i < times; ++i) Add(s);
  }

 private:
  char* buf_;
  std::size_t size_;
  std::size_t len_ = 0;
};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }

// Splits at every blank; at most `limit` parts are kept.
int SplitAtBlanks(const std::string& text, std::string* parts, int limit) {
  int count = 0;
  std::size_t start = 0;
  while (count < limit) {
    std::size_t blank = text.find(' ', start);
    parts[count++] = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return count;
}

// Writes a number the way the table shows it: as a whole number when it lies
// within 0.001 per cent of one, else with "%G".
std::string TableNumber(double a) {
  char piece[64];
  double magnitude = std::fabs(a);
  if (magnitude > 0.0 && magnitude < 1073741824.0) {
    long n = RoundToInt(a);
    if (std::fabs(a - static_cast<double>(n)) * 100.0 / magnitude < 0.001) {
      std::snprintf(piece, sizeof piece, "%ld", n);
      return piece;
    }
  }
  std::snprintf(piece, sizeof piece, "%G", a);
  return piece;
}

// Because the floor is used, a negative value has a positive fraction: -0.25 gives 0.75.
double FractionalPart(double c) { return c - std::floor(c); }

// For example, 2.99998 has a fraction of 0.99998, which is 0.00002 from 1, so it counts as an
// integer.
bool NearInteger(double c) {
  double f = FractionalPart(c);
  return f <= 5e-05 || 1.0 - f <= 5e-05;
}

enum AmountKind { kNoAmount, kMassAmount, kMolAmount, kElementAmount };

}  // namespace

// Gaussian elimination with partial pivoting on a row-major matrix of stride kBalanceMatrixStride,
// with one row per element and one column per species. The last column acts as the right-hand
// side, so the columns-1 unknowns solved are those of the equation with the last species'
// coefficient at -1, and the caller therefore takes absolute values. With no rows or no columns it
// returns true and leaves x untouched.
bool SolveLinearSystem(int rows, int columns, double* matrix, double* x) {
  auto at = [matrix](int r, int c) -> double& { return matrix[r * kBalanceMatrixStride + c]; };
  if (rows <= 0 || columns <= 0) return true;
  double largest = 0.0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) largest = std::fmax(largest, std::fabs(at(r, c)));
  // The zero threshold scales with the matrix. For example, a largest entry of 4 makes every pivot
  // of 4e-9 or less count as zero.
  const double tiny = 1e-9 * std::fmax(1.0, largest);

  for (int c = 0; c <= rows - 2; ++c) {
    for (int r = c + 1; r < rows; ++r) {
      if (std::fabs(at(r, c)) > std::fabs(at(c, c))) {
        // Whole rows are swapped across the full stride, so the right-hand column moves along with
        // them.
        for (int j = 0; j < kBalanceMatrixStride; ++j) std::swap(at(r, j), at(c, j));
      }
    }
    if (std::fabs(at(c, c)) <= tiny) continue;  // nothing to eliminate with
    for (int r = c + 1; r < rows; ++r) {
      double f = at(r, c) / at(c, c);
      for (int j = 0; j < kBalanceMatrixStride; ++j) at(r, j) -= f * at(c, j);
    }
  }
  // Only the rows that determine an unknown are solved; rows beyond them are
  // checked by the caller against the final coefficients.
  int solvedRows = rows < columns - 1 ? rows : columns - 1;
  for (int c = solvedRows - 1; c >= 0; --c) {
    // A zero pivot among the rows being solved leaves an unknown undetermined, so the system is
    // reported as not solvable.
    if (std::fabs(at(c, c)) <= tiny) return false;
    double value = at(c, columns - 1);
    for (int j = c + 1; j <= columns - 2; ++j) value -= at(c, j) * x[j];
    x[c] = value / at(c, c);
  }
  return true;
}

int BalanceEquationReport(BalanceStatus& status, char* equation, char* balancedOut, char* tableOut,
                          char* reportOut) {
  // The status slots are: 1, the 1-based index of a species the engine refused; 2, a zero
  // coefficient; 3, electrons; 4, ions; 5, isotopes; 6, the 1-based index of a compound found on
  // both sides; 7, result lines without "g/mol"; 8, the species count; 9, an overlong species; 10,
  // a character above 'z'; 11, the number of arrows.
  status = BalanceStatus();
  BoundedText balanced(balancedOut, kBalancedTextSize);
  BoundedText table(tableOut, kBalanceTableSize);
  BoundedText report(reportOut, kBalanceReportSize);

  // 1. The typed text, for the report's head.
  std::size_t typedLength = 0;
  while (typedLength < kBalanceEquationSize - 1 && equation[typedLength]) ++typedLength;
  const std::string typed(equation, typedLength);

  // 2., 3. Illegal characters; blanks and control characters go.
  std::string text;
  // Characters above 'z' are flagged but kept, while blanks and control characters are dropped.
  for (std::size_t i = 0; i < typed.size() && i < static_cast<std::size_t>(kBalanceScanChars); ++i) {
    unsigned char c = static_cast<unsigned char>(HydrateStar(typed[i]));
    if (c > 'z') status[10] = 1;
    if (c > 32) text += static_cast<char>(c);
  }
  // 4. Arrows.
  for (char c : text)
    if (c == '>') ++status[11];

  // 5. Separators, found walking backwards: a '+' or '>' separates only when
  // an element symbol (or an electron) follows it before the next separator.
  int separators = 0, lastReactant = 0;
  bool arrowPassed = false, symbolSeen = false;
  // The loop stops at index 1, so a '+' or '>' at the start never separates. For example, in
  // "Na++Cl->NaCl" the 'N' after '>' makes the arrow a separator, and the 'C' makes the second '+'
  // one. The first '+' follows with no symbol in between, so it stays as Na's charge.
  for (int i = static_cast<int>(text.size()) - 1; i >= 1; --i) {
    char c = text[i];
    char next = i + 1 < static_cast<int>(text.size()) ? text[i + 1] : '\0';
    char next2 = i + 2 < static_cast<int>(text.size()) ? text[i + 2] : '\0';
    if ((IsUpper(c) && c != 'E') || (c == 'E' && (next == 's' || next == 'u')) ||
        (!IsUpper(c) && next == 'e' && next2 == '-'))
      symbolSeen = true;
    if ((c == '+' || c == '>') && symbolSeen) {
      if (c == '+') {
        ++separators;
        // The '+' signs found after the arrow has been passed lie among the reactants, so
        // lastReactant ends as the index of the last reactant. For example, "H2+O2>H2O" gives 1.
        if (arrowPassed) ++lastReactant;
      } else {
        arrowPassed = true;
      }
      text[i] = ' ';
      symbolSeen = false;
    }
  }
  // The caller's text is rewritten in place as the steps change it.
  auto writeBack = [&text, equation]() { std::memcpy(equation, text.c_str(), text.size() + 1); };
  writeBack();
  // The first slot that is set decides the result, in order 1 to 11. Slot 7 tolerates one line
  // without "g/mol", and slot 11 needs exactly one arrow. When nothing is set, the result is 1 if
  // unsolved and 0 otherwise.
  auto finalResult = [&status](bool unsolved) {
    if (status[1] > 0) return 1;
    if (status[2] > 0) return 2;
    if (status[3] > 0) return 3;
    if (status[4] > 0) return 4;
    if (status[5] > 0) return 5;
    if (status[6] > 0) return 6;
    if (status[7] > 1) return 7;
    if (status[8] >= 51) return 8;
    if (status[9] >= 1) return 9;
    if (status[10] > 0) return 10;
    if (status[11] != 1) return 11;
    return unsolved ? 1 : 0;
  };

  // 6. Species count.
  const int speciesCount = separators + 2;
  if (speciesCount >= kBalanceMaxSpecies + 1) {
    status[8] = speciesCount;
    return finalResult(false);
  }

  // 7. Kept texts: as typed, without an amount prefix, with the state symbol.
  std::string parts[kBalanceMaxSpecies];
  std::string kept[kBalanceMaxSpecies];
  int keptCount = SplitAtBlanks(text, parts, kBalanceMaxSpecies);
  for (int k = 0; k < keptCount; ++k) {
    const std::string& p = parts[k];
    std::size_t begin = 0;
    // The last amount marker wins. For example, "2gS,H2SO4" first sets begin to 2 at "2g", then to
    // 4 at "S,", which keeps "H2SO4".
    for (std::size_t j = 0; j + 1 < p.size(); ++j) {
      char c = p[j], n = p[j + 1];
      if ((IsDigit(c) || c == '.') && (n == 'g' || n == 'm')) begin = j + 2;
      if ((IsLetter(c) || IsDigit(c) || c == ']') && n == ',') begin = j + 2;
    }
    kept[k] = p.substr(begin, 79);
  }

  // 8. State symbols go from the working text.
  for (const char* state : kPhaseSymbols) ReplaceAll(text, state, "", 1022, 0);
  ReplaceAll(text, kSatpSymbol, "", 1022, 0);
  writeBack();

  // 9. Working texts, with the electron, ion and isotope counts.
  std::string working[kBalanceMaxSpecies];
  int split = SplitAtBlanks(text, parts, kBalanceMaxSpecies);
  for (int k = 0; k < split; ++k) {
    const std::string& w = parts[k];
    const std::size_t len = w.size();
    // A species of 79 characters or more stops the analysis at once, with slot 9 set.
    if (len >= 79) {
      status[9] = 79;
      return finalResult(false);
    }
    working[k] = w;
    // An electron is "e-" alone or a trailing "e-" not preceded by a capital, so "2e-" is an
    // electron while "Fe-" counts as an ion. "Fe+3" ends in a sign and a digit, so it is also an
    // ion.
    bool electron = w == "e-" || (len > 2 && w.compare(len - 2, 2, "e-") == 0 && !IsUpper(w[len - 3]));
    if (electron) {
      ++status[3];
    } else if (len > 0 && (w[len - 1] == '+' || w[len - 1] == '-' ||
                           (len > 1 && IsDigit(w[len - 1]) && (w[len - 2] == '+' || w[len - 2] == '-')))) {
      ++status[4];
    }
    for (std::size_t j = 0; j < len; ++j) {
      if (w[j] != '[') continue;
      std::size_t d = j + 1;
      while (d < len && IsDigit(w[d]) && d - j <= 3) ++d;
      // Only one to three digits in brackets count as an isotope, for example "[2]" in "H[2]2SO4".
      if (d > j + 1 && d - j - 1 <= 3 && d < len && w[d] == ']') ++status[5];
    }
  }

  // 10. Species analysis: masses, result lines and the element matrix.
  static thread_local double matrix[kBalanceMaxElements * kBalanceMatrixStride];
  static thread_local double original[kBalanceMaxElements * kBalanceMatrixStride];
  static thread_local char composition[kCompositionTextSize];
  // The statics persist between calls, so the matrix is zeroed here. The original copy is
  // overwritten before it is used.
  std::memset(matrix, 0, sizeof matrix);
  double coeff[kBalanceMaxSpecies] = {};
  float mass[kBalanceMaxSpecies] = {};
  std::string elements[kBalanceMaxElements];
  int elementCount = 0;
  bool tooManyElements = false;
  int reference = -1;
  AmountKind referenceKind = kNoAmount;
  float referenceMolar = 0.0f, referenceValue = 0.0f;

  auto analyse = [&](const std::string& formula, float* value, std::int32_t* kind, float* second) {
    char buffer[kFormulaRewriteBufferSize] = {};
    std::strncpy(buffer, formula.c_str(), sizeof buffer - 1);
    static thread_local FormulaCounts counts;
    std::uint8_t flags[kFormulaElements] = {};
    float charge = 0.0f;
    *value = ParseFormulaMass(&counts, kFormulaModeNormal, buffer, flags, 0, 3, kind, &charge, second);
    // On failure the composition is emptied, so the column loop adds nothing for that species.
    if (*value > -1.0f)
      FormulaCompositionText(&counts, composition, flags, 0, sizeof composition);
    else
      composition[0] = '\0';
  };

  int n = 0;
  for (int k = 0; k < split && n < kBalanceMaxSpecies; ++k) {
    // An empty part from doubled blanks ends the list of species.
    if (working[k].empty()) break;
    float value = 0.0f, second = 0.0f;
    std::int32_t kind = 0;
    analyse(working[k], &value, &kind, &second);
    // A refused species stops the loop, and n stays the count of species before it.
    if (value <= -1.0f) {
      status[1] = k + 1;
      break;
    }
    mass[k] = value;
    char line[kMassResultTextSize] = {};
    FormatMassResult(&kind, &second, &value, line);
    if (std::strstr(line, "g/mol") == nullptr) ++status[7];

    // An amount prefix makes this species the reference of the amounts.
    const std::string& w = working[k];
    std::size_t scan = w.size() < 50 ? w.size() : 50;
    std::size_t mark = std::string::npos;
    // Only the first 50 characters are searched. The first digit or '.' followed by 'g' or 'm'
    // marks an amount prefix.
    for (std::size_t j = 0; j + 1 < scan; ++j) {
      if ((IsDigit(w[j]) || w[j] == '.') && (w[j + 1] == 'g' || w[j + 1] == 'm')) {
        mark = j;
        break;
      }
    }
    if (mark != std::string::npos) {
      std::size_t begin = mark + 2;
      for (std::size_t j = begin; j + 1 < scan; ++j)
        if ((IsLetter(w[j]) || IsDigit(w[j]) || w[j] == ']') && w[j + 1] == ',') begin = j + 2;
      const std::string prefix = w.substr(0, begin);
      const bool comma = prefix.find(',') != std::string::npos;
      // A comma anywhere in the prefix means an amount of an element, even with a 'g'. For
      // example, "2gH2SO4" is a mass amount, "2mH2SO4" a mol amount, and "2gS,H2SO4" an element
      // amount.
      if (prefix.find('g') != std::string::npos && !comma)
        referenceKind = kMassAmount;
      else if (prefix.find('m') != std::string::npos && !comma)
        referenceKind = kMolAmount;
      else
        referenceKind = kElementAmount;
      reference = k;
      // The bare formula replaces the prefixed text, so the report and the check for a compound on
      // both sides use it.
      working[k] = w.substr(begin, 50 > begin ? 50 - begin : 0);
      // The value shown on the result line: from its first digit up to
      // its first lower-case letter.
      const char* digit = line;
      while (*digit && !IsDigit(*digit)) ++digit;
      std::string number;
      for (const char* p = digit; *p && !IsLower(*p); ++p) number += *p;
      referenceValue = static_cast<float>(std::strtod(number.c_str(), nullptr));
      // The bare formula is analysed again for its molar mass, which also refills the composition
      // from which its matrix column is built.
      analyse(working[k], &value, &kind, &second);
      if (value <= 0.0f) {  // no compound to scale by
        status[1] = k + 1;
        break;
      }
      referenceMolar = value;
      mass[k] = value;
    }

    // Matrix column from the composition table: one row per element.
    const bool product = k > lastReactant;
    for (const char* row = composition; *row && !tooManyElements;) {
      const char* end = std::strchr(row, '\n');
      // Only rows starting with a capital are read. An isotope bracket is skipped, so "H[2]" adds
      // to the same row as "H", and the count is the number after the tab.
      if (IsUpper(*row)) {
        std::string symbol(1, *row);
        const char* p = row + 1;
        if (IsLower(*p)) symbol += *p++;
        if (*p == '[')
          while (*p && *p != ']') ++p;
        while (*p && *p != '\t') ++p;
        double count = std::strtod(p, nullptr);
        if (product) count = -count;
        int e = 0;
        while (e < elementCount && elements[e] != symbol) ++e;
        if (e == elementCount) {
          // More distinct elements than the matrix holds stop the analysis, with the result
          // returned as unsolved.
          if (elementCount == kBalanceMaxElements) {
            tooManyElements = true;
            break;
          }
          elements[elementCount++] = symbol;
        }
        matrix[e * kBalanceMatrixStride + k] += count;
      }
      if (!end) break;
      row = end + 1;
    }
    if (tooManyElements) break;
    n = k + 1;
  }

  // 12. A compound on both sides.
  for (int r = 0; r <= lastReactant && r < n && status[6] == 0; ++r)
    for (int p = lastReactant + 1; p < n; ++p)
      if (working[r] == working[p]) {
        status[6] = r + 1;
        break;
      }

  // No report is written when no species was analysed or the elements overflowed.
  if (n == 0 || tooManyElements) return finalResult(true);

  // 13. Report head.
  report.Add("Unbalanced equation: ");
  report.Add(typed);
  report.Add(" \n");
  // The rule is 21 dashes longer than the typed text, which is the length of "Unbalanced equation:
  // ".
  report.Repeat("-", static_cast<int>(typed.size()) + 21);
  report.Add(" \n");

  // 14. The matrix, species names on two lines of tab columns.
  bool wide = false;
  for (int k = 0; k < n; ++k)
    if ((k % 2 == 1 && working[k].size() > 7) || working[k].size() > 15) wide = true;
  const char* mark = wide ? "" : "|";
  // Even-indexed species go on the first line and odd-indexed ones on the second, which is shifted
  // one column so that the names alternate.
  for (int line = 0; line < 2; ++line) {
    report.Add("\n\t");
    if (line == 1) {
      report.Add(mark);
      report.Add("\t");
    }
    for (int k = line; k < n; k += 2) {
      report.Add(working[k]);
      if (working[k].size() > 7) {
        report.Add("\t");
      } else if (k % 2 == 1 && k != n - 1) {
        report.Add("\t");
        report.Add(mark);
        report.Add("\t");
      } else {
        report.Add("\t\t");
      }
    }
  }
  report.Add(wide ? "\t" : "\n\t");
  for (int k = 0; k < n; ++k) {
    report.Add(mark);
    report.Add("\t");
  }
  report.Add("\n");
  report.Repeat("--------", n + 1);
  for (int e = 0; e < elementCount; ++e) {
    report.Add("\n");
    report.Add(elements[e]);
    report.Add("\t");
    for (int k = 0; k < n; ++k) report.AddF("%G\t", matrix[e * kBalanceMatrixStride + k]);
  }
  report.Add("\n");
  report.Repeat("--------", n + 1);

  // 15. Solve with the last coefficient fixed at 1.
  std::memcpy(original, matrix, sizeof matrix);
  bool solvable = SolveLinearSystem(elementCount, n, matrix, coeff);
  // The solver writes at most the first n-1 coefficients, so the last one is fixed here. Any
  // coefficient it could not reach stays 0 and sets slot 2.
  coeff[n - 1] = 1.0;

  // 16. Real coefficients.
  report.Add("\nCOEFFS:\t");
  for (int k = 0; k < n; ++k) {
    if (coeff[k] < 0.0) coeff[k] = -coeff[k];
    if (coeff[k] == 0.0) coeff[k] = 0.0;  // no "-0" in the report
    if (coeff[k] == 0.0) status[2] = 1;
    report.AddF("%.3g\t", coeff[k]);
  }

  // 17. Integers, first phase: scale by the smallest distance to an integer.
  bool unfinished = false;
  bool away = true;
  // Every coefficient is divided by the smallest non-zero distance to an integer. For H2 + O2 >
  // H2O the solved values are 1, 0.5 and 1, so d is 0.5 and the product is 2, 1, 2, all integers.
  for (int pass = 0; pass < 100 && away; ++pass) {
    double d = 1.0;
    for (int k = 0; k < n; ++k) {
      double f = FractionalPart(coeff[k]);
      if (f > 1e-12 && f < d)
        d = f;
      else if (1.0 - f > 1e-12 && 1.0 - f < d)
        d = 1.0 - f;
    }
    if (d == 1.0) {
      away = false;
      break;
    }
    bool bound = false;
    for (int k = 0; k < n; ++k)
      if (coeff[k] * (1.0 / d) > 2147483648.0) bound = true;
    if (bound) {
      unfinished = true;
      break;
    }
    away = false;
    for (int k = 0; k < n; ++k) {
      coeff[k] *= 1.0 / d;
      if (!NearInteger(coeff[k])) away = true;
    }
  }
  if (away) unfinished = true;

  // 18. Second phase: the first small multiplier that makes all integral.
  bool noInteger = false;
  if (unfinished) {
    noInteger = true;
    // The second phase tries each multiplier from 2 to 99999 on the values the first phase left,
    // and the first one that makes all integers is applied.
    for (long m = 2; m <= 99999 && noInteger; ++m) {
      bool all = true;
      for (int k = 0; k < n && all; ++k) all = NearInteger(coeff[k] * m);
      if (all) {
        for (int k = 0; k < n; ++k) coeff[k] *= m;
        noInteger = false;
      }
    }
  }

  // The integer coefficients must be positive and balance every element
  // row, the rows the elimination did not use included.
  bool consistent = solvable;
  if (consistent && !noInteger) {
    for (int k = 0; k < n; ++k)
      if (std::llround(coeff[k]) <= 0) consistent = false;
    for (int e = 0; e < elementCount && consistent; ++e) {
      double sum = 0.0, scale = 0.0;
      for (int k = 0; k < n; ++k) {
        // The check uses the rounded integers against the matrix as built, with a tolerance
        // relative to the sizes of the terms.
        double term = original[e * kBalanceMatrixStride + k] * static_cast<double>(std::llround(coeff[k]));
        sum += term;
        scale += std::fabs(term);
      }
      if (std::fabs(sum) > 1e-5 * scale + 1e-9) consistent = false;
    }
  }

  // 19.1 Balanced equation.
  for (int k = 0; k < n; ++k) {
    // A coefficient of 1 is not written. The "=" follows the last reactant, and each species is
    // written in its kept form, state symbol included.
    if (coeff[k] > 1.0001) balanced.AddF("%G", coeff[k]);
    balanced.Add(kept[k]);
    balanced.Add(" ");
    balanced.Add(k == lastReactant ? "=" : (k == n - 1 ? "" : "+"));
    balanced.Add(" ");
  }
  // 19.2 Integer coefficients and the multiplier applied.
  report.Add("\nINTEG:\t");
  for (int k = 0; k < n; ++k) report.AddF("%g\t", coeff[k]);
  // The last coefficient started at 1, so its value now is the whole multiplier applied, for
  // example 2 for 2H2 + O2 = 2H2O.
  report.AddF("\nThe integer coefficients were obtained by multiplying the 'COEFFS' by %G \n", coeff[n - 1]);
  report.Add("\nBalanced equation: ");
  report.Add(balancedOut);

  // 19.3 Amounts (mol) and masses (g).
  const float cr = reference >= 0 ? static_cast<float>(coeff[reference]) : 1.0f;
  const float v = referenceValue, mr = referenceMolar;
  for (int k = 0; k < n; ++k) {
    const float mk = mass[k];
    const double ck = coeff[k];
    float grams = 0.0f;
    double amount = ck;
    switch (reference >= 0 ? referenceKind : kNoAmount) {
      // Without an amount prefix, the grams are the rounded coefficient times the molar mass.
      case kNoAmount: grams = static_cast<float>(RoundToInt(ck)) * mk; break;
      case kMassAmount:
        // The reference's grams are its molar mass times the value read from its result line.
        grams = k == reference ? mr * v : static_cast<float>(mk * v * ck / cr);
        amount = grams / mk;
        break;
      case kMolAmount:
        if (k == reference) {
          grams = v;
          amount = v / mk;
        } else {
          amount = (v / mr / cr) * ck;
          grams = static_cast<float>(mk * amount);
        }
        break;
      case kElementAmount:
        grams = k == reference ? v : static_cast<float>((v / mr) * mk * ck / cr);
        amount = grams / mk;
        break;
    }
    // The coefficients are no longer needed once the equation is written, so the array now holds
    // the amounts.
    coeff[k] = amount;
    // 19.4 The row.
    const std::size_t len = working[k].size();
    table.Add(working[k]);
    // The padding keeps the amount column aligned. A name of 7 characters or fewer gets 5 tabs,
    // one of 8 to 15 gets 4, and so on down to 1.
    table.Repeat("\t", len > 31 ? 1 : len > 23 ? 2 : len > 15 ? 3 : len > 7 ? 4 : 5);
    const std::string amountText = TableNumber(amount);
    table.Add(amountText);
    table.Add(amountText.size() > 7 ? "\t" : "\t\t");
    table.Add(TableNumber(grams));
    table.Add(" \n");
  }
  // 19.5 Leave the generic text behind.
  FormatErrorMessage(99, "");
  // The result is unsolved when no multiplier made all the coefficients integers or the check
  // failed. That gives 1 unless an earlier slot already decides the result.
  return finalResult(noInteger || !consistent);
}
