// The equilibrium engines' searches: the dissociation check (one trial
// balance) and the common-ion search of the solubility-product solver, whose
// narrowing sweeps run their full 22 passes when the root lies too deep.
#include <benchmark/benchmark.h>

#include "equilibria/dissociation.h"
#include "equilibria/ksolver.h"

static void BM_DissociationCheckPhosphate(benchmark::State& state) {
  const DissociationSpecies species{"Ca3(PO4)2", "3Ca+2", "2PO4-3", ""};
  for (auto _ : state) {
    std::string formula[2], coefficient[2];
    SplitCoefficientFormula(species, formula, coefficient);
    benchmark::DoNotOptimize(BuildReactionText(species, coefficient));
  }
}
BENCHMARK(BM_DissociationCheckPhosphate);

static void BM_CommonIonSearch(benchmark::State& state) {
  // Found (BaSO4 beside 0.1 mol/kg sulfate) and never found (Ag2S beside
  // 0.001 mol/kg silver, 27 decades down): all 22 passes.
  const bool deep = state.range(0) != 0;
  const DissociationSpecies species = deep ? DissociationSpecies{"Ag2S", "2Ag+", "S-2", ""}
                                           : DissociationSpecies{"BaSO4", "Ba+2", "SO4-2", ""};
  for (auto _ : state) {
    SolubilityProductValues values;
    values.text[kKspValue] = deep ? "6.3E-50" : "1.8E-10";
    values.text[deep ? kCommonCationValue : kCommonAnionValue] = deep ? "0.001" : "0.1";
    SpeciesAmounts amounts;
    SpeciesMasses masses;
    benchmark::DoNotOptimize(SolveSolubilityWithCommonIon(species, amounts, masses, values, "1"));
  }
}
BENCHMARK(BM_CommonIonSearch)->Arg(0)->Arg(1);
