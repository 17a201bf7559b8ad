// The display reporter of valdro_bench: the library's own, as its flags
// make it, which also notes each row that stopped with an error.
//
// A row that could not do what it names (SkipWithError) fails the run, so
// that a benchmark timing a click that shows nothing is not read as a
// figure. The rows are still shown as the library shows them without a
// reporter of ours: --benchmark_format picks console, json or csv, and the
// console's colour (--benchmark_color, by default only on a terminal) and
// counter table (--benchmark_counters_tabular) follow their flags.
// --benchmark_out and its format stay the library's, since the file
// reporter is left to it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class FailedRowsReporter : public benchmark::BenchmarkReporter {
 public:
  // After benchmark::Initialize, which reads the flags the display
  // reporter is made from.
  FailedRowsReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
    shown_->ReportRuns(runs);
  }

  void Finalize() override { shown_->Finalize(); }

  const std::vector<std::string>& Failed() const { return failed_; }

  // Names each failed row on stderr, as `program: row: why`; the exit code
  // of the run, 1 when a row failed.
  int ExitCode(const char* program) const {
    for (const std::string& failed : failed_) std::fprintf(stderr, "%s: %s\n", program, failed.c_str());
    return failed_.empty() ? 0 : 1;
  }

 private:
  // Owned here, as the library owns and deletes the one it takes when it is
  // given no display reporter (with one given, it never asks for its own).
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
  std::vector<std::string> failed_;
};

}  // namespace bench
