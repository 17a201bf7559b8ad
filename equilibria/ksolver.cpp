/*
 * Solves solubility-product problems for a compound that gives a cations and b anions (and
 * optionally c of a fourth product) per formula unit, taking the coefficients from the leading
 * numbers of the species texts. ChooseSolubilityCase picks the case from which value texts are
 * filled. The chosen solver writes the ion concentrations into values, then writes the amounts,
 * each a concentration of s times the solvent value m, into amounts. FormatSpeciesMasses then
 * weighs those amounts into masses. Every number is read from and written back as %G text.
 */
#include "equilibria/ksolver.h"

#include <cmath>

#include "core/formula.h"
#include "core/textutil.h"
#include "equilibria/eqtext.h"

namespace {

// Texts handed to the formula engine are cut to this many characters.
constexpr std::size_t kWeighTextMax = 79;
// A sweep covers its bracket in ten steps; rounding may add one or two. The
// cap only stops a sweep whose step no longer moves s.
constexpr int kSweepStepsMax = 64;
// Each pass narrows the bracket to two steps, a fifth of its width, so 22 passes narrow it by
// about 5^22.
constexpr int kCommonIonPasses = 22;

double Value(const std::string& text) { return LeadingNumber(text); }

// Leading number of a species text, 1 when it has none (or it is 0).
double Coefficient(const std::string& text) {
  const double v = LeadingNumber(text);
  // "Ag+", with no leading number, and an explicit "0" both count as coefficient 1.
  return v == 0.0 ? 1.0 : v;
}

// The formula engine's value of "<number><letter><formula>" (letter g: the
// amount in mol of so many grams; m: the mass of so many mol), or -1.
float Weigh(const std::string& number, char letter, const std::string& formula) {
  std::string text = number + letter + formula;
  // The text is cut before the stars are put in and the low characters removed.
  if (text.size() > kWeighTextMax) text.resize(kWeighTextMax);
  HydrateStars(text);
  RemoveCharsBelow(text, 33);
  return WeighFormulaText(text);
}

struct Coefficients {
  double a, b, c;
};

Coefficients Read(const DissociationSpecies& species) {
  return {Coefficient(species.cation), Coefficient(species.anion), Coefficient(species.fourth)};
}

// s of the closed form s = (K / (a^a b^b))^(1 / (a + b)).
double PlainSolubility(double k, double a, double b) {
  // Example: K 4e-9, a 1, b 2 gives a^a*b^b = 4 and (1e-9)^(1/3) = 0.001. The cation is then 0.001
  // and the anion 0.002, and 0.001*0.002^2 gives back 4e-9.
  return std::pow(k / (std::pow(a, a) * std::pow(b, b)), 1.0 / (a + b));
}

void WriteAmounts(SpeciesAmounts& amounts, const DissociationSpecies& species, double compound, double cation,
                  double anion, double fourth) {
  amounts.text[0] = FormatG(compound);
  amounts.text[1] = FormatG(cation);
  amounts.text[2] = FormatG(anion);
  if (IsFilled(species.fourth)) amounts.text[3] = FormatG(fourth);
}

// The cation or the anion case: the given ion's concentration fixes s, the
// other ion's concentration and Ksp.
int SolveFromOneIon(const DissociationSpecies& species, SpeciesAmounts& amounts, SpeciesMasses& masses,
                    SolubilityProductValues& values, const std::string& solvent, bool fromCation) {
  // A negative coefficient returns 1 with nothing written.
  if (HasNegativeCoefficient(species)) return 1;
  const Coefficients co = Read(species);
  const double a = std::fabs(co.a), b = std::fabs(co.b), m = Value(solvent);
  double cation, anion;
  if (fromCation) {
    // The sign of the typed concentration is dropped, so "-0.02" reads as 0.02.
    cation = std::fabs(Value(values.text[kCationValue]));
    // Example: a 2, b 1, cation 0.02 gives anion 0.01 and Ksp 0.02^2*0.01 = 4e-6.
    anion = cation / a * b;
    values.text[kKspValue] = FormatG(std::pow(cation, a) * std::pow(anion, b));
    values.text[kAnionValue] = FormatG(anion);
    WriteAmounts(amounts, species, anion / b * m, anion / b * a * m, anion * m, cation / a * co.c * m);
  } else {
    anion = std::fabs(Value(values.text[kAnionValue]));
    cation = anion / b * a;
    values.text[kKspValue] = FormatG(std::pow(anion, b) * std::pow(cation, a));
    values.text[kCationValue] = FormatG(cation);
    WriteAmounts(amounts, species, cation / a * m, cation * m, cation / a * b * m, cation / a * co.c * m);
  }
  return FormatSpeciesMasses(species, amounts, masses);
}

}  // namespace

bool HasNegativeCoefficient(const DissociationSpecies& species) {
  return LeadingNumber(species.cation) < 0.0 || LeadingNumber(species.anion) < 0.0 ||
         LeadingNumber(species.fourth) < 0.0;
}

void ConvertAmountToCation(const DissociationSpecies& species, std::string& amount, const std::string& mass,
                           SolubilityProductValues& values, const std::string& solvent) {
  // The conversion runs only when every value text is blank.
  for (const std::string& v : values.text)
    if (IsFilled(v)) return;
  const double c1 = Coefficient(species.cation);
  const double m = Value(solvent);
  double n = 0.0;
  // A typed amount wins over a mass. A mass is weighed as "<mass>g<compound>" into mol, and a
  // rejected formula leaves the amount empty and n at 0.
  if (IsFilled(amount) && m > 0.0) {
    n = Value(amount);
  } else if (IsFilled(mass) && m > 0.0) {
    const float moles = Weigh(mass, 'g', species.compound);
    amount = moles > -1.0f ? FormatG(moles) : std::string();
    n = Value(amount);
  }
  // Example: 0.01 mol, cation coefficient 2 and m 0.5 give 0.04. With m 0 or below, e is NaN or
  // not above 0, so nothing is written.
  const double e = n * c1 / m;
  if (e > 0.0) values.text[kCationValue] = FormatG(e);
}

int ChooseSolubilityCase(const SolubilityProductValues& values) {
  const bool k = IsFilled(values.text[kKspValue]);
  const bool c = IsFilled(values.text[kCationValue]);
  const bool a = IsFilled(values.text[kAnionValue]);
  const bool x = IsFilled(values.text[kCommonCationValue]);
  const bool y = IsFilled(values.text[kCommonAnionValue]);
  // Refusals are tested first. Ksp with a common ion and nothing else falls through to
  // kCaseCommonIon, while Ksp with the cation refuses as several quantities.
  if (k && (c || a) && (x || y)) return kRefuseConcentrationBesideKspAndCommon;
  if ((k && (c || a)) || (c && a)) return kRefuseSeveralQuantities;
  if (((c || a) && (x || y)) || (x && y)) return kRefuseCommonIonBesideConcentration;
  if ((x || y) && !k) return kRefuseCommonIonWithoutKsp;
  if (k && !x && !y) return kCaseKsp;
  if (c) return kCaseCation;
  if (a) return kCaseAnion;
  if (k) return kCaseCommonIon;
  return kCaseNone;
}

int SolveSolubilityFromKsp(const DissociationSpecies& species, SpeciesAmounts& amounts, SpeciesMasses& masses,
                           SolubilityProductValues& values, const std::string& solvent) {
  if (HasNegativeCoefficient(species)) return 1;
  const double k = Value(values.text[kKspValue]);
  // A Ksp that is zero, negative or not a number leaves everything unchanged and returns 0.
  if (!(k > 0.0)) return 0;
  const Coefficients co = Read(species);
  const double a = std::fabs(co.a), b = std::fabs(co.b), m = Value(solvent);
  const double s = PlainSolubility(k, a, b);
  const double cation = a * s, anion = b * s;
  values.text[kCationValue] = FormatG(cation);
  values.text[kAnionValue] = FormatG(anion);
  WriteAmounts(amounts, species, cation / a * m, cation * m, cation / a * b * m, cation / a * co.c * m);
  return FormatSpeciesMasses(species, amounts, masses);
}

int SolveSolubilityFromCation(const DissociationSpecies& species, SpeciesAmounts& amounts,
                              SpeciesMasses& masses, SolubilityProductValues& values,
                              const std::string& solvent) {
  return SolveFromOneIon(species, amounts, masses, values, solvent, true);
}

int SolveSolubilityFromAnion(const DissociationSpecies& species, SpeciesAmounts& amounts,
                             SpeciesMasses& masses, SolubilityProductValues& values,
                             const std::string& solvent) {
  return SolveFromOneIon(species, amounts, masses, values, solvent, false);
}

int SolveSolubilityWithCommonIon(const DissociationSpecies& species, SpeciesAmounts& amounts,
                                 SpeciesMasses& masses, SolubilityProductValues& values,
                                 const std::string& solvent) {
  if (HasNegativeCoefficient(species)) return 1;
  const Coefficients co = Read(species);
  const double a = co.a, b = co.b, m = Value(solvent);
  const bool commonCation = IsFilled(values.text[kCommonCationValue]);
  const double ion = Value(values.text[commonCation ? kCommonCationValue : kCommonAnionValue]);
  const double k = Value(values.text[kKspValue]);
  // The ion product Q(s), with the common ion's concentration added to its own ion. Q rises with s
  // for s at or above 0.
  auto product = [&](double s) {
    return commonCation ? std::pow(a * s + ion, a) * std::pow(b * s, b)
                        : std::pow(a * s, a) * std::pow(b * s + ion, b);
  };
  auto inBand = [&](double q) {
    const double ratio = q / k;
    return ratio >= 0.999999 && ratio <= 1.000001;
  };

  // A common ion only lowers the solubility, so the plain s bounds the search from above. The
  // first sweep walks [0, plain s] in tenths.
  double hi = PlainSolubility(k, a, b), lo = 0.0, step = hi / 10.0;
  double s = 0.0, q = 0.0, prev = 0.0;
  // Example: with hi 1e-3 and step 1e-4, if Q first passes Ksp at 4e-4, the next bracket is 3e-4
  // to 5e-4 with step 2e-5.
  for (int pass = 0; pass < kCommonIonPasses; ++pass) {
    if (inBand(q)) break;
    // A step that is not positive (or not a number) can never reach Ksp.
    if (!(step > 0.0)) break;
    s = lo;
    bool over = false;
    // A sweep stops at the first s whose Q passes Ksp, or when the next step would pass hi.
    for (int n = 0; n < kSweepStepsMax && s + step <= hi && !over; ++n) {
      prev = s;
      s = s + step;
      q = product(s);
      if (q > k) over = true;
    }
    lo = prev;
    hi = s + step;
    step = (hi - lo) / 10.0;
  }
  // The result is kept only when the last Q is within a millionth of Ksp; otherwise both
  // concentrations are written as "0".
  if (inBand(q) && s > 0.0) {
    values.text[kCationValue] = FormatG(a * s);
    values.text[kAnionValue] = FormatG(b * s);
  } else {
    values.text[kCationValue] = "0";
    values.text[kAnionValue] = "0";
  }
  WriteAmounts(amounts, species, s * m, s * a * m, b * s * m, s * co.c * m);
  return FormatSpeciesMasses(species, amounts, masses);
}

int FormatSpeciesMasses(const DissociationSpecies& species, SpeciesAmounts& amounts, SpeciesMasses& masses) {
  const std::string* texts[4] = {&species.compound, &species.cation, &species.anion, &species.fourth};
  for (int i = 0; i < 4; ++i) {
    // Each amount is weighed as "<amount>m<formula>", the mass of so many mol. When the species
    // text starts with a number, such as the 2 of "2Ag+", the engine's value is divided by it.
    const float result = Weigh(amounts.text[i], 'm', *texts[i]);
    if (result > -1.0f) {
      const double v = LeadingNumber(*texts[i]);
      masses.text[i] = FormatG(v > 0.0 ? result / v : result);
    } else {
      // A species the engine rejects loses both its mass and its amount text.
      masses.text[i].clear();
      amounts.text[i].clear();
    }
  }
  // Always 0, so every solver returning this result returns 0 once it has solved.
  return 0;
}
