// The four readers of typed number tables at the sizes a pupil types (10
// and 200 pairs), at the most a window reads (1003 pairs) and on texts of
// 1 and 10 MB (the pair check reads them whole, the others to their
// limit). Each is timed twice:
//   - First: the call in a process of its own, as a window's first
//     Calculate (call/tablereader_call.cpp), the median of a few runs; with
//     the page faults the call took, the most bytes it held at once in
//     blocks of new ("peak") and the blocks it took.
//   - Warm: calls one after the other, with the page faults a call takes.
// The same file builds at earlier commits, so that the readers can be run
// beside each other.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/brief.h"
#include "bench/tablereaders.h"

namespace {

struct Size {
  const char* name;
  int pairs;
  std::size_t bytes;
};

constexpr Size kSizes[] = {{"10pairs", 10, 0},
                           {"200pairs", 200, 0},
                           {"1003pairs", 1003, 0},
                           {"1MB", 0, 1u << 20},
                           {"10MB", 0, 10u << 20}};

constexpr bench::TableReader kReaders[] = {bench::TableReader::PairCheck, bench::TableReader::NumberList,
                                           bench::TableReader::FunctionPlot, bench::TableReader::PlotSets};

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

std::size_t Bytes(const Size& size) { return bench::Scaled(size.bytes); }

void Warm(benchmark::State& state, bench::TableReader reader, Size size) {
  bench::TableReaderCall call(reader, size.pairs, Bytes(size));
  benchmark::DoNotOptimize(call.Call());  // the first call is First's
  const long faults = PageFaults();
  for (auto _ : state) benchmark::DoNotOptimize(call.Call());
  state.counters["faults"] = benchmark::Counter(static_cast<double>(PageFaults() - faults) /
                                                static_cast<double>(state.iterations()));
}

void First(benchmark::State& state, bench::TableReader reader, Size size) {
  const int runs = bench::g_brief ? 1 : size.bytes > 0 ? 3 : 9;
  const std::string command = std::string(VALDRO_TABLEREADER_CALL) + " " +
                              std::to_string(static_cast<int>(reader)) + " " + std::to_string(size.pairs) +
                              " " + std::to_string(Bytes(size));
  // The time, the page faults, the peak of bytes held and the blocks taken
  // of each run.
  std::vector<double> measured[4];
  for (auto _ : state) {
    for (int r = 0; r < runs; ++r) {
      std::FILE* out = popen(command.c_str(), "r");
      long long ns = 0;
      long faults = 0;
      std::size_t peak = 0, blocks = 0;
      int read = 0;
      const bool ok =
          out && std::fscanf(out, "%lld %ld %zu %zu %d", &ns, &faults, &peak, &blocks, &read) == 5;
      if (out) pclose(out);
      if (!ok) {
        state.SkipWithError("the first call's process did not answer");
        return;
      }
      measured[0].push_back(static_cast<double>(ns));
      measured[1].push_back(static_cast<double>(faults));
      measured[2].push_back(static_cast<double>(peak));
      measured[3].push_back(static_cast<double>(blocks));
    }
    double median[4];
    for (int m = 0; m < 4; ++m) {
      std::vector<double>& v = measured[m];
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      median[m] = v[v.size() / 2];
      v.clear();
    }
    state.SetIterationTime(median[0] * 1e-9);
    state.counters["faults"] = median[1];
    state.counters["peak"] =
        benchmark::Counter(median[2], benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["blocks"] = median[3];
  }
}

const bool g_registered = [] {
  for (const bench::TableReader reader : kReaders) {
    for (const Size& size : kSizes) {
      const std::string name = std::string(bench::TableReaderName(reader)) + "/" + size.name;
      benchmark::RegisterBenchmark(("BM_TableReaderFirst/" + name).c_str(), First, reader, size)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("BM_TableReaderWarm/" + name).c_str(), Warm, reader, size)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
