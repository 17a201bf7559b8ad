#include "equilibria/acidbase.h"

#include <cmath>
#include <cstdlib>

#include "core/textutil.h"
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

// The ion product of water, and the concentration of each of its ions in
// pure water.
constexpr double kKw = 1e-14;
constexpr double kNeutral = 1e-7;

double Num(const std::string& text) { return LeadingNumber(text); }

// pH of a concentration of H3O+ (acid) or OH- (base).
double PHOfIon(double x, bool base) { return base ? -std::log10(kKw / x) : -std::log10(x); }
// The concentration of H3O+ (acid) or OH- (base) at a pH.
double IonAtPH(double p, bool base) { return base ? std::pow(10.0, -(14.0 - p)) : std::pow(10.0, -p); }

// The bits of the texts that are filled.
int FilledMask(const AcidBaseQuantities& q, const std::string& pH, const std::string& addedIon,
               const std::string& addedConjugate) {
  int mask = 0;
  if (IsFilled(q.ion)) mask |= kI;
  if (IsFilled(q.conjugate)) mask |= kA;
  if (IsFilled(q.undissociated)) mask |= kC;
  if (IsFilled(q.constant)) mask |= kK;
  if (IsFilled(pH)) mask |= kPH;
  if (IsFilled(addedIon)) mask |= kCI;
  if (IsFilled(addedConjugate)) mask |= kCA;
  return mask;
}

// What the acid (base) and any added H3O+ (OH-) gave net at the equilibrium
// concentration x of that ion: x - Kw / x, the rest coming from water, which
// gives the other ion in the same amount. Written as a product so that it
// is exactly 0 at neutral and keeps its digits near it.
double NetIon(double x) { return (x - kNeutral) * ((x + kNeutral) / x); }

// The concentration x at which the net ion is b: the positive root of
// x^2 - b x - Kw = 0, taken without cancellation and without overflow.
double IonOfNet(double b) {
  const double h = std::hypot(0.5 * b, kNeutral);
  return b >= 0.0 ? 0.5 * b + h : kKw / (h - 0.5 * b);
}

// What is left undissociated of c when the ion is at x: c less the net ion.
// Of a c near x the two are taken apart first; a c far below x (a trace of
// acid near neutral) loses nothing to x and Kw / x cancelling, since the
// net ion is exactly 0 at neutral.
double RestOf(double c, double x) { return c >= 0.5 * x ? (c - x) + kKw / x : c - NetIon(x); }

// Every case follows from three balances, written for acid mode (a base
// has [OH-] for the ion and [H3O+] for water's other ion):
//   charge:      [conjugate] = x - Kw / x - cI + cA
//   mass:        undissociated + [conjugate] = C + cA
//   equilibrium: K * undissociated = x * [conjugate]
// with x the ion concentration and C the acid before dissociation. A set of
// given values that none of the acid's solutions can have is refused.
class Solver {
 public:
  Solver(AcidBaseQuantities& q, std::string& pH, bool base)
      : q_(q), pH_(pH), base_(base), pHGiven_(IsFilled(pH)) {}

  // The text of a computed value; one that is not finite fails the case.
  std::string Out(double x) {
    if (!std::isfinite(x)) overflow_ = true;
    return FormatG(x);
  }
  // The pH of the concentration text shown.
  void WritePH(const std::string& shown) { pH_ = Out(PHOfIon(Num(shown), base_)); }

  // The ion concentration of a case given it, typed or as a pH.
  double GivenIon() const { return pHGiven_ ? IonAtPH(Num(pH_), base_) : Num(q_.ion); }
  // Of the ion and the pH, shows the one not given: the ion x of a pH, the
  // pH of a typed ion.
  void ShowOther(double x) {
    if (pHGiven_)
      q_.ion = Out(x);
    else
      WritePH(q_.ion);
  }

  // The given text where it already shows the value to its six digits (so
  // that a typed 1E-6 stays 1E-6), else the value written anew.
  std::string SameOr(const std::string& given, double value) {
    const std::string shown = Out(value);
    const double g = Num(given);
    return FormatG(g) == shown && Num(shown) == g ? given : shown;
  }

  // "<part> + <s>", s appended only while the whole text stays short.
  std::string SumText(const std::string& part, double s) {
    std::string text = part + " + ";
    const std::string tail = Out(s);
    if (text.size() + tail.size() < kSumTextBelow) text += tail;
    return CutQuantityText(text);
  }

  int Run(int number, double cI, double cA);
  bool Overflowed() const { return overflow_; }

 private:
  AcidBaseQuantities& q_;
  std::string& pH_;
  bool base_;
  bool pHGiven_;
  bool overflow_ = false;
};

}  // namespace

double AcidBaseEquilibriumIon(double k, double c, double cI, double cA) {
  // The charge balance with the conjugate (C + cA) K / (K + x) taken over
  // one denominator, so that cA does not cancel against the conjugate:
  //   g(x) = x - cI - Kw / x + (cA x - C K) / (K + x).
  // g rises with x from minus infinity at 0 to above C at 2 (cI + C + 1E-7),
  // so the root is bracketed, with room to spare for a C so small beside
  // 1E-7 that it is lost in the sum; halving the bracket on the
  // logarithmic scale until no double lies inside finds it to the last bit.
  auto g = [&](double x) { return x - cI - kKw / x + (cA * x - c * k) / (k + x); };
  double low = 1e-300;
  double high = 2.0 * (cI + c + kNeutral);
  // C K or cA x beyond a double: no answer rather than a wrong one.
  if (!std::isfinite(c * k) || !std::isfinite(cA * high) || !(g(high) > 0.0) || !std::isfinite(g(high)))
    return std::nan("");
  for (int step = 0; step < 200; ++step) {
    const double middle = std::sqrt(low) * std::sqrt(high);
    if (!(middle > low && middle < high)) break;
    (g(middle) > 0.0 ? high : low) = middle;
  }
  return 0.5 * (low + high);
}

namespace {

int Solver::Run(int number, double cI, double cA) {
  std::string& I = q_.ion;
  std::string& A = q_.conjugate;
  std::string& C = q_.undissociated;
  const double K = Num(q_.constant);
  switch (number) {
    case 1:
    case 2: {
      // The ion and the added conjugate: the conjugate by the charge
      // balance, the acid before dissociation (undissociated + net ion)
      // never below 0.
      const double x = GivenIon();
      const double a = NetIon(x) + cA;
      const double u = x * a / K;
      if (!(a > 0.0) || u + NetIon(x) < 0.0) return kAcidBaseOutOfRange;
      ShowOther(x);
      A = Out(a);
      C = Out(u);
      return kAcidBaseSolved;
    }
    case 3:
    case 7: {
      // The conjugate (and the added ion): the ion is what they and water
      // give together.
      const double a = Num(A);
      const double x = IonOfNet(a + (number == 3 ? cI : 0.0));
      I = number == 3 ? Out(x) : SameOr(A, x);
      C = Out(x * a / K);
      WritePH(I);
      return kAcidBaseSolved;
    }
    case 4:
    case 5:
    case 6: {
      // The acid (base) and its conjugate split by x / (K + x), both from
      // the whole of them, so a strong acid keeps its tiny undissociated
      // rest and a buffer its digits.
      const double added = number == 5 ? cA : 0.0;
      const double x = AcidBaseEquilibriumIon(K, Num(C), number == 4 ? cI : 0.0, added);
      const double whole = Num(C) + added;
      I = Out(x);
      A = Out(whole * (K / (K + x)));
      WritePH(I);
      C = Out(whole * (x / (K + x)));
      return kAcidBaseSolved;
    }
    case 8:
    case 9: {
      // The ion alone: the acid (base) gave all of it but water's share.
      const double x = GivenIon();
      const double a = NetIon(x);
      if (!(a > 0.0)) return kAcidBaseOutOfRange;
      ShowOther(x);
      A = SameOr(I, a);
      C = Out(x * a / K);
      return kAcidBaseSolved;
    }
    case 10:
    case 17: {
      const double x = GivenIon();
      const double a = NetIon(x);
      if (!(a > 0.0)) return kAcidBaseOutOfRange;
      ShowOther(x);
      A = SameOr(I, a);
      const double u = RestOf(Num(C), x);
      C = Out(u);
      if (number == 17 && u == 0.0) return kAcidBaseDivisionByZero;
      // A concentration left undissociated cannot be 0 or negative.
      if (!(u > 0.0)) return kAcidBaseNegative;
      q_.constant = Out(x * a / u);
      return kAcidBaseSolved;
    }
    case 11: {
      const double a = Num(A);
      const double x = IonOfNet(a);
      const double u = Num(C) - a;
      I = SameOr(A, x);
      C = Out(u);
      WritePH(I);
      if (!(u > 0.0)) return kAcidBaseNegative;
      q_.constant = Out(x * a / u);
      return kAcidBaseSolved;
    }
    case 12:
    case 13: {
      // The ion, C and K: the conjugate salt s that must be added. The
      // total conjugate shows what the acid (base) gave and s.
      const double x = GivenIon();
      const double dissociated = NetIon(x);
      const double u = RestOf(Num(C), x);
      C = Out(u);
      if (!(u > 0.0)) return kAcidBaseNegative;
      const double s = K * u / x - dissociated;
      if (s < 0.0) return kAcidBaseNegative;
      ShowOther(x);
      A = SumText(SameOr(I, dissociated), s);
      // A typed ion is shown anew once the part it gave has its text.
      I = Out(x);
      return kAcidBaseSolved;
    }
    case 14: {
      // The conjugate, C and K: the H3O+ (OH-) s that must be added. The
      // total ion shows what the acid (base) and water gave, and s.
      const std::string given = A;
      const double a = Num(given);
      if (a == 0.0) return kAcidBaseDivisionByZero;
      const double u = Num(C) - a;
      C = Out(u);
      if (!(u > 0.0)) return kAcidBaseNegative;
      const double x = K * u / a;
      const double s = (x - a) - kKw / x;
      if (s < 0.0) return kAcidBaseNegative;
      I = SumText(SameOr(given, a + kKw / x), s);
      A = Out(a);
      pH_ = Out(PHOfIon(x, base_));
      return kAcidBaseSolved;
    }
    case 15:
    case 16: {
      if (K == 0.0) return kAcidBaseDivisionByZero;
      const double x = GivenIon();
      ShowOther(x);
      C = Out(x * Num(A) / K);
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

AcidBaseRange AcidBaseGivenRange(const AcidBaseQuantities& q, const std::string& pH,
                                 const std::string& addedIon, const std::string& addedConjugate,
                                 unsigned char baseMode) {
  AcidBaseRange range;
  range.companion = IsFilled(q.conjugate) || IsFilled(addedIon) || IsFilled(addedConjugate);
  const int number = AcidBaseCase(FilledMask(q, pH, addedIon, addedConjugate));
  if (number != 1 && number != 2 && number != 15 && number != 16) return range;
  const bool base = baseMode != 0;
  const double k = Num(q.constant);
  range.bounded = true;
  // The most basic solution of an acid (the most acid of a base) holds no
  // acid beyond what its conjugate makes of itself: for an added conjugate
  // the root of the charge balance with C = 0; for a conjugate A at
  // equilibrium the x at which the undissociated acid x A / K and the H3O+
  // x together balance the OH- Kw / x, x^2 (1 + A / K) = Kw.
  range.lowestIon = number <= 2 ? AcidBaseEquilibriumIon(k, 0.0, 0.0, Num(addedConjugate))
                                : kNeutral / std::sqrt(1.0 + Num(q.conjugate) / k);
  range.limitPH = PHOfIon(range.lowestIon, base);
  if (number > 2 && base) {
    // A base's bound is 7 - log10(1 + A / K) / 2, which nears 0 where A / K
    // nears 1E+14: taken as that difference, it keeps none of its digits
    // there. Written as -log10(Kw (1 + A / K)) / 2 about 1, it keeps them.
    const double m = kKw * (Num(q.conjugate) / k);
    range.limitPH = -0.5 * (m < 0.5 ? std::log10(m + kKw) : std::log1p((m - 1.0) + kKw) / std::log(10.0));
  }
  const double x = IsFilled(pH) ? IonAtPH(Num(pH), base) : Num(q.ion);
  // A bound beyond a double bounds nothing here; the solver refuses it.
  range.within = !(x < range.lowestIon);
  return range;
}

namespace {

// The text of bound at the six digits of "%G", moved one unit of its last
// digit at a time (up or down) until inRange takes it; a few units at most,
// since only the rounding of the sixth digit and the last bits of the
// bound's own computation stand between the two.
template <class InRange>
std::string TowardSolutions(double bound, bool up, InRange inRange) {
  std::string shown = FormatG(bound);
  if (!std::isfinite(bound)) return shown;
  for (int step = 0; step < 4 && !inRange(shown); ++step) {
    const double value = Num(shown);
    // The exponent as "%G" writes it, so that the unit is that of its last
    // digit whatever log10 would make of a power of ten.
    const std::string scientific = FormatNumber("%.5E", value);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('E') + 1);
    const double unit = std::pow(10.0, exponent - 5);
    shown = FormatG(up ? value + unit : value - unit);
  }
  return shown;
}

}  // namespace

AcidBaseShownBound AcidBaseBoundTexts(const AcidBaseQuantities& q, const std::string& pH,
                                      const std::string& addedIon, const std::string& addedConjugate,
                                      unsigned char baseMode) {
  const AcidBaseRange range = AcidBaseGivenRange(q, pH, addedIon, addedConjugate, baseMode);
  if (!range.bounded) return {};
  // The set with [ion] or the pH given as text instead of the typed one;
  // the solver refuses it for the range, or not.
  auto inRange = [&](const std::string& ion, const std::string& givenPH) {
    AcidBaseQuantities trial = q;
    trial.ion = ion;
    std::string trialPH = givenPH;
    return AcidBaseSolver(trial, trialPH, addedIon, addedConjugate, baseMode) != kAcidBaseOutOfRange;
  };
  AcidBaseShownBound shown;
  shown.conjugatePH = FormatG(range.limitPH);
  shown.lowestIon =
      TowardSolutions(range.lowestIon, true, [&](const std::string& s) { return inRange(s, ""); });
  shown.limitPH =
      TowardSolutions(range.limitPH, baseMode != 0, [&](const std::string& s) { return inRange("", s); });
  return shown;
}

int AcidBaseSolver(AcidBaseQuantities& quantities, std::string& pH, const std::string& addedIon,
                   const std::string& addedConjugate, unsigned char baseMode) {
  const int number = AcidBaseCase(FilledMask(quantities, pH, addedIon, addedConjugate));
  if (number == 0) return kAcidBaseUnknownSet;
  const AcidBaseRange range = AcidBaseGivenRange(quantities, pH, addedIon, addedConjugate, baseMode);
  if (range.bounded && !range.within) return kAcidBaseOutOfRange;
  Solver solver(quantities, pH, baseMode != 0);
  const int result = solver.Run(number, Num(addedIon), Num(addedConjugate));
  // A value beyond a double is refused, never shown.
  return result == kAcidBaseSolved && solver.Overflowed() ? kAcidBaseNegative : result;
}
