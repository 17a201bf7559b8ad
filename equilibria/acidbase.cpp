#include "equilibria/acidbase.h"

#include <cmath>

#include "equilibria/eqtext.h"

namespace {

enum Given : int { kI = 1, kA = 2, kC = 4, kK = 8, kPH = 16, kCI = 32, kCA = 64 };

// The given sets, case n at index n - 1.
constexpr int kCaseSets[17] = {
    kI | kK | kCA, kPH | kK | kCA, kA | kK | kCI, kC | kK | kCI, kC | kK | kCA, kC | kK,
    kA | kK,       kI | kK,        kPH | kK,      kI | kC,       kA | kC,       kC | kK | kPH,
    kI | kC | kK,  kA | kC | kK,   kI | kA | kK,  kA | kK | kPH, kC | kPH,
};

// The totals of cases 12 to 14 stay below this length.
constexpr std::size_t kSumTextBelow = 36;

double Num(const std::string& text) { return LeadingNumber(text); }

class Solver {
 public:
  Solver(AcidBaseQuantities& q, std::string& pH, bool base) : q_(q), pH_(pH), base_(base) {}

  // pH of a concentration of H3O+ (acid) or OH- (base).
  double PHFrom(double x) const { return base_ ? -std::log10(1e-14 / x) : -std::log10(x); }
  // The concentration of H3O+ (acid) or OH- (base) at a pH.
  double ConcentrationAt(double p) const { return base_ ? std::pow(10.0, -(14.0 - p)) : std::pow(10.0, -p); }
  void WritePH(double x) { pH_ = FormatG(PHFrom(x)); }

  // x of x^2 + (K + added) x - K C = 0. b, b^2 and the square root are held
  // in single precision, which the shown buffer results depend on; when
  // that loses 4 K C against b^2 the root comes from the form without
  // cancellation, in double precision, never from the negative root.
  static double QuadraticRoot(double k, double c, double added) {
    const float b = static_cast<float>(k + added);
    const float b2 = b * b;
    const double d = static_cast<double>(b2) + 4.0 * k * c;
    const float r = static_cast<float>(std::sqrt(d));
    double x = (-static_cast<double>(b) + static_cast<double>(r)) * 0.5;
    if (!(x > 0.0)) {
      const double bd = k + added;
      const double denominator = bd + std::sqrt(bd * bd + 4.0 * k * c);
      x = denominator > 0.0 ? 2.0 * k * c / denominator : 0.0;
    }
    return x;
  }

  // "<given> + <s>", s appended only while the whole text stays short.
  static std::string SumText(const std::string& given, float s) {
    std::string text = given + " + ";
    const std::string tail = FormatG(s);
    if (text.size() + tail.size() < kSumTextBelow) text += tail;
    return CutQuantityText(text);
  }

  int Run(int number, double cI, double cA);

 private:
  AcidBaseQuantities& q_;
  std::string& pH_;
  bool base_;
};

int Solver::Run(int number, double cI, double cA) {
  std::string& I = q_.ion;
  std::string& A = q_.conjugate;
  std::string& C = q_.undissociated;
  const double K = Num(q_.constant);
  switch (number) {
    case 1:
      A = FormatG(Num(I) + cA);
      C = FormatG(Num(I) * Num(A) / K);
      WritePH(Num(I));
      return kAcidBaseSolved;
    case 2:
      I = FormatG(ConcentrationAt(Num(pH_)));
      A = FormatG(Num(I) + cA);
      C = FormatG(Num(I) * Num(A) / K);
      return kAcidBaseSolved;
    case 3:
      I = FormatG(Num(A) + cI);
      C = FormatG(Num(I) * Num(A) / K);
      WritePH(Num(I));
      return kAcidBaseSolved;
    case 4:
      A = FormatG(QuadraticRoot(K, Num(C), cI));
      I = FormatG(Num(A) + cI);
      WritePH(Num(I));
      C = FormatG(Num(C) - Num(A));
      return kAcidBaseSolved;
    case 5:
    case 6:
      I = FormatG(QuadraticRoot(K, Num(C), number == 5 ? cA : 0.0));
      A = FormatG(Num(I) + (number == 5 ? cA : 0.0));
      WritePH(Num(I));
      C = FormatG(Num(C) - Num(I));
      return kAcidBaseSolved;
    case 7:
    case 8: {
      const std::string given = number == 7 ? A : I;
      (number == 7 ? I : A) = given;
      C = FormatG(Num(given) * Num(given) / K);
      WritePH(static_cast<float>(Num(given)));
      return kAcidBaseSolved;
    }
    case 9:
      A = FormatG(ConcentrationAt(static_cast<float>(Num(pH_))));
      I = A;
      C = FormatG(Num(I) * Num(I) / K);
      return kAcidBaseSolved;
    case 10:
    case 11: {
      const std::string given = number == 10 ? I : A;
      (number == 10 ? A : I) = given;
      const float x = static_cast<float>(Num(given));
      const float square = x * x;
      const float rest = static_cast<float>(Num(C) - Num(given));
      C = FormatG(rest);
      WritePH(Num(given));
      if (rest <= 0.0f) return kAcidBaseNegative;
      q_.constant = FormatG(static_cast<double>(square) / rest);
      return kAcidBaseSolved;
    }
    case 12: {
      I = FormatG(ConcentrationAt(static_cast<float>(Num(pH_))));
      const double i = Num(I);
      C = FormatG(Num(C) - i);
      const float rest = static_cast<float>(Num(C));
      const float s = static_cast<float>((K * rest - i * i) / i);
      if (s < 0.0f) return kAcidBaseNegative;
      A = SumText(I, s);
      return kAcidBaseSolved;
    }
    case 13: {
      const std::string given = I;
      const float i = static_cast<float>(Num(given));
      WritePH(Num(given));
      C = FormatG(Num(C) - Num(given));
      const float rest = static_cast<float>(Num(C));
      const float s = static_cast<float>((K * rest - static_cast<double>(i) * i) / i);
      if (s < 0.0f) return kAcidBaseNegative;
      A = SumText(given, s);
      I = FormatG(i);
      return kAcidBaseSolved;
    }
    case 14: {
      const std::string given = A;
      const float a = static_cast<float>(Num(given));
      C = FormatG(Num(C) - Num(given));
      if (Num(given) == 0.0) return kAcidBaseDivisionByZero;
      const float rest = static_cast<float>(Num(C));
      const float s = static_cast<float>((K * rest - static_cast<double>(a) * a) / a);
      WritePH(static_cast<double>(a) + s);
      if (s < 0.0f) return kAcidBaseNegative;
      I = SumText(given, s);
      A = FormatG(a);
      return kAcidBaseSolved;
    }
    case 15:
      if (K == 0.0) return kAcidBaseDivisionByZero;
      C = FormatG(Num(I) * Num(A) / K);
      WritePH(Num(I));
      return kAcidBaseSolved;
    case 16:
      I = FormatG(ConcentrationAt(static_cast<float>(Num(pH_))));
      if (K == 0.0) return kAcidBaseDivisionByZero;
      C = FormatG(Num(I) * Num(A) / K);
      return kAcidBaseSolved;
    case 17: {
      I = FormatG(ConcentrationAt(static_cast<float>(Num(pH_))));
      A = I;
      C = FormatG(Num(C) - Num(I));
      const float rest = static_cast<float>(Num(C));
      if (rest == 0.0f) return kAcidBaseDivisionByZero;
      // A concentration left undissociated cannot be negative.
      if (rest < 0.0f) return kAcidBaseNegative;
      q_.constant = FormatG(Num(I) * Num(A) / rest);
      return kAcidBaseSolved;
    }
    default: return kAcidBaseUnknownSet;
  }
}

}  // namespace

int AcidBaseCase(int filledMask) {
  for (int n = 0; n < 17; ++n)
    if (kCaseSets[n] == filledMask) return n + 1;
  return 0;
}

int AcidBaseSolver(AcidBaseQuantities& quantities, std::string& pH, const std::string& addedIon,
                   const std::string& addedConjugate, unsigned char baseMode) {
  int mask = 0;
  if (IsFilled(quantities.ion)) mask |= kI;
  if (IsFilled(quantities.conjugate)) mask |= kA;
  if (IsFilled(quantities.undissociated)) mask |= kC;
  if (IsFilled(quantities.constant)) mask |= kK;
  if (IsFilled(pH)) mask |= kPH;
  if (IsFilled(addedIon)) mask |= kCI;
  if (IsFilled(addedConjugate)) mask |= kCA;
  const int number = AcidBaseCase(mask);
  if (number == 0) return kAcidBaseUnknownSet;
  Solver solver(quantities, pH, baseMode != 0);
  return solver.Run(number, Num(addedIon), Num(addedConjugate));
}
