// Formula engine throughput: formulas per second over a mixed set of plain
// formulas, groups, hydrates, isotopes, ions, amounts and rejected input.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/formula.h"

namespace {

// Each benchmark pass parses this whole list in order, so the formulas/s counter counts every
// entry once per pass, whether the engine accepts it or not.
const char* const kMixedFormulas[] = {
    "H2O",        "NaCl",       "C6H12O6",   "Ca3(PO4)2",  "K4[Fe(CN)6]", "[Co(NH3)6]Cl3",
    "CuSO4*5H2O", "5H2O*CuSO4", "Al2(SO4)3", "CH3-CH2-OH", "D2O",         "U[235]F6",
    "HDO",        "Na+",        "SO4-2",     "Fe+++",      "Cl-.5",       "e-",
    "2gNaCl",     "3mH2O",      "4gC,C2H6",  "2mH2,C2H6",  "S,H2SO4",     "(Li)2(Be(B)3(C(N)4)5)6",
    "HCl(aq)",    "Ca(OH*2)",   "NH4+Cl",    "U[236]F6",   "C1E7",        "CH3(CH2)16COOH",
};

// Shared body of the three benchmarks below: option goes straight to ParseFormulaMass, and
// withTable also builds the composition text for each formula whose mass comes out above zero.
void FormulaMass(benchmark::State& state, std::uint8_t option, bool withTable) {
  FormulaCounts counts;
  std::uint8_t flags[kFormulaElements];
  std::vector<char> table(kCompositionTextSize);
  char formula[kFormulaRewriteBufferSize];
  std::int64_t parsed = 0;
  for (auto _ : state) {
    for (const char* text : kMixedFormulas) {
      // Copied afresh every pass because ParseFormulaMass gets a writable buffer, so each parse
      // starts from the listed text.
      std::strcpy(formula, text);
      std::int32_t kind = 0;
      float charge = 0.0f, second = 0.0f;
      float value = ParseFormulaMass(&counts, 0, formula, flags, 1, option, &kind, &charge, &second);
      if (withTable && value > 0.0f) FormulaCompositionText(&counts, table.data(), flags, 0, table.size());
      benchmark::DoNotOptimize(value);
      ++parsed;
    }
  }
  // kIsRate divides by the elapsed time, so 30 formulas over 1000 passes in 0.5 s reports 60000
  // formulas/s.
  state.counters["formulas/s"] = benchmark::Counter((double)parsed, benchmark::Counter::kIsRate);
}

void BM_FormulaMassOnly(benchmark::State& state) { FormulaMass(state, 0, false); }
void BM_FormulaMassAndCounts(benchmark::State& state) { FormulaMass(state, 3, false); }
void BM_FormulaWithCompositionTable(benchmark::State& state) { FormulaMass(state, 3, true); }

}  // namespace

BENCHMARK(BM_FormulaMassOnly);
BENCHMARK(BM_FormulaMassAndCounts);
BENCHMARK(BM_FormulaWithCompositionTable);
