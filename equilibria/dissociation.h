// The dissociation of a salt, acid or base as the calculators and their data
// editors describe it: the compound, the cation and the anion each written
// with its coefficient in front ("Ag2S", "2Ag+", "S-2") and an optional
// fourth product (water of crystallisation, "2H2O"). The check balances the
// equation without the typed coefficients and tells whether the balancer
// finds exactly the coefficients that were typed.
#pragma once

#include <string>

struct DissociationSpecies {
  std::string compound;  // left-hand side, no coefficient ("CH3COOH+H2O" for an acid)
  std::string cation;    // "2Ag+", "H3O+"
  std::string anion;     // "S-2", "2F-"
  std::string fourth;    // optional fourth product with its coefficient, or empty
};

// Results of BuildReactionText.
enum DissociationCheck : int {
  kDissociationBalanced = 0,  // the typed coefficients are the balanced ones
  kDissociationWrongCoefficients = 1,
  kDissociationBalanceFailed = 2,  // the balancer could not balance it (or it is too long)
};

// Splits the cation and anion texts (blanks removed) into formula and
// coefficient: formula[0] and coefficient[0] for the cation, [1] for the
// anion. A coefficient is the leading number exactly as typed ("2", "02",
// "2.0"), or empty when there is none or its value is 1 or not above 0; the
// formula is the rest of the text after the leading number. Returns 0.
int SplitCoefficientFormula(const DissociationSpecies& species, std::string formula[2],
                            std::string coefficient[2]);

// Builds "compound>cation+anion[+fourth]" without the given coefficient texts
// (and without the fourth text's leading number), balances it with the trial
// balancer within g_BalMin, g_BalMid and g_BalMax, and compares the balanced
// equation with "compound=cation+anion[+fourth]" as typed. Returns a
// DissociationCheck code; the balancer's message is left in g_ErrorMessage.
int BuildReactionText(const DissociationSpecies& species, const std::string coefficient[2]);
