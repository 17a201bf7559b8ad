// valdro_bench's reporter (bench/failedrows.h) over two rows of known kind,
// for bench/check/failedrows_test.sh: BM_Counted, which counts its items in
// two counters, and BM_Refused, which stops with an error as a benchmark
// does that cannot do what it names.
#include <benchmark/benchmark.h>

#include "bench/failedrows.h"

namespace {

void BM_Counted(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) sum += i;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["items"] =
      benchmark::Counter(64.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["width"] = 64;
}
BENCHMARK(BM_Counted)->Iterations(1000);

void BM_Refused(benchmark::State& state) { state.SkipWithError("the row could not do what it names"); }
BENCHMARK(BM_Refused);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::FailedRowsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.ExitCode("failedrows_check");
}
