// The weak acid and base solver. One weak acid (or base) in water, perhaps
// with a common ion from another source: from the quantities that are known
// it fills in the others. Seventeen sets of known quantities are solved; any
// other set is refused unchanged. Every set is solved from the solution's
// charge and mass balances with water's own ions (Kw = 1E-14), so a very
// dilute or very weak acid stays acid and its conjugate never shows more than
// the acid gave; a given value that no solution of the acid (base) can have
// is refused.
//
// Acid mode: I is [H3O+], A the conjugate base, C the acid (given: before
// dissociation; computed: undissociated at equilibrium), K is Ka, cI added
// H3O+, cA added conjugate base. Base mode: I is [OH-], A the conjugate acid,
// K is Kb, the pH stays a pH (Kw = 1E-14). Texts as in eqtext.h.
#pragma once

#include <string>

struct AcidBaseQuantities {
  std::string ion;            // I
  std::string conjugate;      // A
  std::string undissociated;  // C
  std::string constant;       // K
};

enum AcidBaseResult : int {
  kAcidBaseSolved = 0,
  kAcidBaseUnknownSet = 1,  // not one of the seventeen sets; nothing changed
  kAcidBaseDivisionByZero = 2,
  kAcidBaseNegative = 3,    // a concentration that cannot be (C' <= 0, added ion < 0),
                            // or a value beyond a double
  kAcidBaseOutOfRange = 4,  // a given [ion] or pH that the acid (base) cannot have
                            // (AcidBaseGivenRange)
};

// Solves the set of filled texts (quantities, pH, added ion, added
// conjugate). The added texts are only read. On results 2 and 3 some texts
// have been rewritten already and mean nothing. baseMode 0 acid, 1 base.
int AcidBaseSolver(AcidBaseQuantities& quantities, std::string& pH, const std::string& addedIon,
                   const std::string& addedConjugate, unsigned char baseMode);

// The [H3O+] (acid) or [OH-] (base) at equilibrium when C of the acid (base)
// with constant K and cA of its conjugate are dissolved with cI of that ion
// from another source: the root of the charge balance to the last bit, NaN
// when C K is beyond a double.
double AcidBaseEquilibriumIon(double k, double c, double cI, double cA);

// Which [ion] or pH a given set can have. Where the conjugate or a common
// ion is given, the acid's (base's) own pH 7 bounds nothing: its conjugate
// makes an acid's solution basic and a base's acid. Where [ion] or the pH is
// given beside the conjugate or the added conjugate (sets 1, 2, 15 and 16),
// the solutions reach from any acid pH (base pH) up to (down to) the pH of
// the conjugate alone, with no acid (base) of its own; the solver refuses
// what lies beyond with kAcidBaseOutOfRange.
struct AcidBaseRange {
  bool companion = false;  // the conjugate, the added conjugate or the added ion is given
  bool bounded = false;    // [ion] or the pH beside the conjugate: the bound below holds
  double lowestIon = 0.0;  // the lowest [H3O+] (acid) or [OH-] (base) of a solution
  double limitPH = 0.0;    // its pH: the highest of an acid, the lowest of a base
  bool within = true;      // the given [ion] or pH has a solution
};
AcidBaseRange AcidBaseGivenRange(const AcidBaseQuantities& q, const std::string& pH,
                                 const std::string& addedIon, const std::string& addedConjugate,
                                 unsigned char baseMode);

// The bound of a bounded set as the range box names it: the lowest [ion]
// and the limit pH, each written with "%G" and, where its six digits would
// fall beyond the bound, moved one unit of the last digit toward the
// solutions (the [ion] up, an acid's pH down, a base's up), until the
// solver's own range test takes it. So either text, typed back in place of
// the given [ion] or pH, is a solution. Beside them the limit pH itself,
// "%G" of it unmoved: the pH of the conjugate alone. Empty texts for a set
// that is not bounded.
struct AcidBaseShownBound {
  std::string lowestIon;
  std::string limitPH;
  std::string conjugatePH;
};
AcidBaseShownBound AcidBaseBoundTexts(const AcidBaseQuantities& q, const std::string& pH,
                                      const std::string& addedIon, const std::string& addedConjugate,
                                      unsigned char baseMode);

// The case (1 to 17) that a set of filled texts selects, 0 when none does.
// Bits: 1 I, 2 A, 4 C, 8 K, 16 pH, 32 cI, 64 cA.
int AcidBaseCase(int filledMask);
