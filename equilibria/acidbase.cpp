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

// The ion product of water.
constexpr double kKw = 1e-14;

double Num(const std::string& text) { return LeadingNumber(text); }

class Solver {
 public:
  Solver(AcidBaseQuantities& q, std::string& pH, bool base) : q_(q), pH_(pH), base_(base) {}

  // pH of a concentration of H3O+ (acid) or OH- (base).
  double PHFrom(double x) const { return base_ ? -std::log10(1e-14 / x) : -std::log10(x); }
  // The concentration of H3O+ (acid) or OH- (base) at a pH.
  double ConcentrationAt(double p) const { return base_ ? std::pow(10.0, -(14.0 - p)) : std::pow(10.0, -p); }
  void WritePH(double x) { pH_ = FormatG(PHFrom(x)); }

  // The concentration of H3O+ (acid) or OH- (base) at equilibrium when C of
  // the acid (base) and cA of its conjugate are dissolved together with cI of
  // the ion from another source. It is the root of the charge balance
  //   g(x) = x - cI - Kw / x + (cA x - C K) / (K + x) = 0,
  // the form of x + cA = [conjugate] + [OH-] + cI (acid; a base has [OH-]
  // for x and [H3O+] = Kw / x) with the conjugate (C + cA) K / (K + x) taken
  // over one denominator, so that cA does not cancel against the conjugate.
  // g rises with x from minus infinity at 0 to above zero at cI + C + 1E-7
  // and beyond, so the root is bracketed, and halving the bracket
  // on the logarithmic scale finds it to the last bit of a double; it is
  // never negative, whatever the sizes of C, K and the added ions.
  static double EquilibriumIon(double k, double c, double cI, double cA) {
    auto g = [&](double x) { return x - cI - kKw / x + (cA * x - c * k) / (k + x); };
    double low = 1e-300;
    double high = 2.0 * (cI + c) + 1e-7;
    if (!(g(high) > 0.0)) return high;  // not finite: the texts show it
    for (int step = 0; step < 200; ++step) {
      const double middle = std::sqrt(low) * std::sqrt(high);
      if (!(middle > low && middle < high)) break;
      (g(middle) > 0.0 ? high : low) = middle;
    }
    return 0.5 * (low + high);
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
    case 5:
    case 6: {
      // The acid (base) and its conjugate split by x / (K + x), both from
      // the whole of them, so a strong acid keeps its tiny undissociated
      // rest and a buffer its digits.
      const double added = number == 5 ? cA : 0.0;
      const double x = EquilibriumIon(K, Num(C), number == 4 ? cI : 0.0, added);
      const double whole = Num(C) + added;
      I = FormatG(x);
      A = FormatG(whole * (K / (K + x)));
      WritePH(Num(I));
      C = FormatG(whole * (x / (K + x)));
      return kAcidBaseSolved;
    }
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
