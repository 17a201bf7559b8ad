// The equilibrium engines on any texts a user could type into the species and
// quantity fields: the input is cut at '|' into the compound, the cation, the
// anion, the fourth product and one quantity. The dissociation check, the
// four solubility-product cases and the weak acid and base solver run on
// them; each answers within its codes and writes only short texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "equilibria/acidbase.h"
#include "equilibria/dissociation.h"
#include "equilibria/ksolver.h"
#include "fuzz/fuzzcheck.h"

namespace {

std::vector<std::string> Split(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size && parts.size() <= 6; ++i) {
    if (data[i] == '|')
      parts.emplace_back();
    else
      parts.back() += static_cast<char>(data[i]);
  }
  parts.resize(6);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::vector<std::string> p = Split(data + 1, size - 1);
  const DissociationSpecies species{p[0], p[1], p[2], p[3]};

  std::string formula[2], coefficient[2];
  SplitCoefficientFormula(species, formula, coefficient);
  const int code = BuildReactionText(species, coefficient);
  FuzzCheck(code >= 0 && code <= 2, "the check answers 0, 1 or 2");

  SolubilityProductValues values;
  values.text[control % 5] = p[4];
  if (control & 8) values.text[kKspValue] = "1E-10";
  SpeciesAmounts amounts;
  SpeciesMasses masses;
  std::string amount = p[5];
  ConvertAmountToCation(species, amount, p[5], values, "1");
  switch (ChooseSolubilityCase(values)) {
    case kCaseKsp: SolveSolubilityFromKsp(species, amounts, masses, values, "1"); break;
    case kCaseCation: SolveSolubilityFromCation(species, amounts, masses, values, "1"); break;
    case kCaseAnion: SolveSolubilityFromAnion(species, amounts, masses, values, "1"); break;
    case kCaseCommonIon: SolveSolubilityWithCommonIon(species, amounts, masses, values, "0.5"); break;
    default: break;
  }
  for (const std::string& t : masses.text) FuzzCheck(t.size() < 40, "mass texts stay short");

  AcidBaseQuantities q{(control & 1) ? p[0] : "", (control & 2) ? p[1] : "", (control & 4) ? p[2] : "",
                       (control & 16) ? p[3] : ""};
  std::string pH = (control & 32) ? p[4] : "";
  const int result =
      AcidBaseSolver(q, pH, (control & 64) ? p[5] : "", (control & 128) ? p[4] : "", control & 1);
  FuzzCheck(result >= 0 && result <= 4, "the solver answers 0 to 4");
  return 0;
}
