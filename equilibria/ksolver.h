// The solubility-product solver. A sparingly soluble compound dissolves into
// a cations and b anions per formula unit (and c of an optional fourth
// product); from the one quantity given (Ksp, an ion concentration, an amount
// or mass of compound, or Ksp with a common ion from another source) it
// computes the molar solubility, the ion concentrations, Ksp, and the amount
// and mass of each species in the given mass of solvent.
//
// Concentrations are mol per kg of solvent, the solvent mass kg, amounts mol,
// masses g. Quantities travel as texts (see eqtext.h); every computed number
// is written with "%G".
#pragma once

#include <string>

#include "equilibria/dissociation.h"

// Indexes of SolubilityProductValues::text.
enum SolubilityValue : int {
  kKspValue = 0,
  kCationValue = 1,
  kCommonCationValue = 2,  // input only
  kAnionValue = 3,
  kCommonAnionValue = 4,  // input only
};

struct SolubilityProductValues {
  std::string text[5];
};

// Compound, cation, anion, fourth product, in this order.
struct SpeciesAmounts {
  std::string text[4];  // mol
};
struct SpeciesMasses {
  std::string text[4];  // g
};

// Outcomes of ChooseSolubilityCase, tested in this order.
enum SolubilityCase : int {
  kRefuseConcentrationBesideKspAndCommon = 1,  // K and (C or A) and (X or Y)
  kRefuseSeveralQuantities = 2,                // (K and (C or A)) or (C and A)
  kRefuseCommonIonBesideConcentration = 3,     // ((C or A) and (X or Y)) or (X and Y)
  kRefuseCommonIonWithoutKsp = 4,              // (X or Y) and not K
  kCaseKsp = 5,
  kCaseCation = 6,
  kCaseAnion = 7,
  kCaseCommonIon = 8,
  kCaseNone = 9,
};

// True when the cation, anion or fourth text begins with a negative number;
// such a dissociation is refused before anything is solved.
bool HasNegativeCoefficient(const DissociationSpecies& species);

// When none of the five values is filled, turns the amount of compound (or,
// failing that, its mass through the formula engine, which also fills the
// amount text) into the cation concentration amount x a / solvent. Does
// nothing otherwise, or for a solvent mass not above 0.
void ConvertAmountToCation(const DissociationSpecies& species, std::string& amount, const std::string& mass,
                           SolubilityProductValues& values, const std::string& solvent);

// Which refusal or case the filled values ask for.
int ChooseSolubilityCase(const SolubilityProductValues& values);

// The four cases. Each returns 0 after writing its values, the four amounts
// and (through FormatSpeciesMasses) the masses; 1 without any change for a
// negative coefficient.
int SolveSolubilityFromKsp(const DissociationSpecies& species, SpeciesAmounts& amounts, SpeciesMasses& masses,
                           SolubilityProductValues& values, const std::string& solvent);
int SolveSolubilityFromCation(const DissociationSpecies& species, SpeciesAmounts& amounts,
                              SpeciesMasses& masses, SolubilityProductValues& values,
                              const std::string& solvent);
int SolveSolubilityFromAnion(const DissociationSpecies& species, SpeciesAmounts& amounts,
                             SpeciesMasses& masses, SolubilityProductValues& values,
                             const std::string& solvent);
// Searches s with (a s + I)^a (b s)^b = Ksp for a common cation of
// concentration I (or (a s)^a (b s + I)^b for a common anion) by narrowing
// sweeps; a search that does not reach Ksp within one part in a million
// writes "0" for both ion concentrations.
int SolveSolubilityWithCommonIon(const DissociationSpecies& species, SpeciesAmounts& amounts,
                                 SpeciesMasses& masses, SolubilityProductValues& values,
                                 const std::string& solvent);

// The mass of each species from its amount: the formula engine weighs
// "<amount>m<species text>" and the result is divided by the species' leading
// number. A species the engine cannot weigh (an empty fourth text among them)
// gets empty amount and mass texts. Returns 0.
int FormatSpeciesMasses(const DissociationSpecies& species, SpeciesAmounts& amounts, SpeciesMasses& masses);
