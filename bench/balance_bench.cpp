// The matrix balancer on the classic hard redox case, and the trial search in
// its worst case: eight independent groups and no solution, so that every
// stage of the default bounds runs.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/balance.h"
#include "core/reaction.h"

static void BM_MatrixBalancerHardCase(benchmark::State& state) {
  static char eq[kBalanceEquationSize], bal[kBalancedTextSize], tab[kBalanceTableSize],
      rep[kBalanceReportSize];
  for (auto _ : state) {
    std::strcpy(eq, "K4Fe(CN)6+KMnO4+H2SO4>KHSO4+Fe2(SO4)3+MnSO4+HNO3+CO2+H2O");
    BalanceStatus status;
    benchmark::DoNotOptimize(BalanceEquationReport(status, eq, bal, tab, rep));
  }
}
BENCHMARK(BM_MatrixBalancerHardCase);

static void BM_TrialSearchEightGroupsWorstCase(benchmark::State& state) {
  // Every species holds H and O, so none couples to another: eight groups.
  // The lead side has H:O = 2:1, the other side 1:1, so no candidate passes.
  static TrialSearchInput in;
  in = TrialSearchInput();
  const float counts[8][2] = {{2, 1}, {4, 2}, {6, 3}, {8, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  for (int s = 0; s < 8; ++s) {
    TrialSpecies& sp = in.species[s];
    std::memset(&sp, 0, sizeof sp);
    sp.totals[0] = counts[s][0];
    sp.totals[7] = counts[s][1];
    sp.elements[sp.elementCount++] = 0;
    sp.elements[sp.elementCount++] = 7;
  }
  in.speciesCount = 8;
  in.leadCount = 4;
  in.elementList[in.elementListCount++] = 0;
  in.elementList[in.elementListCount++] = 7;
  static TrialSearchResult out;
  for (auto _ : state) benchmark::DoNotOptimize(SearchTrialCoefficients(in, out));
  state.counters["candidates"] = static_cast<double>(out.candidates);
  state.counters["groups"] = out.groupCount;
}
BENCHMARK(BM_TrialSearchEightGroupsWorstCase)->Unit(benchmark::kMillisecond);
