// The benchmarks' main and the running program they measure in (running.h).
#include "bench/running.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QPointingDevice>

#include "bench/brief.h"
#include "bench/failedrows.h"
#include "bench/scratchdata.h"
#include "core/datafile.h"
#include "platform/app.h"
#include "shell/app.h"

namespace running {
namespace {

struct Registered {
  const char* name;
  std::function<void()> work;
  std::function<void()> setUp;
};

// Function-local, so that registrations from any file's static objects find
// it made.
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}

std::map<std::string, double>& MeasuredBefore() {
  static std::map<std::string, double> measured;
  return measured;
}

// The data folder main makes for the whole run, the root every benchmark
// starts from.
std::string& BenchDataRoot() {
  static std::string root;
  return root;
}

bool g_started = false;

// The running program's end, as at the program's exit: the main window
// goes while the application object is still whole. Before the data folder
// goes, which the program may still write to as it ends.
void EndProgram() {
  if (!g_started) return;
  if (Cwm_MainWnd* frame = theApp.MainWindow(); frame && frame->IsWindow()) frame->DestroyWindow();
  theApp.ExitInstance();
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void StartProgram() {
  // Whatever ran before, the program works in the run's data folder.
  SetDataRoot(BenchDataRoot());
  if (g_started) return;
  g_started = true;
  static int argc = 1;
  static char name[] = "valdro";
  static char* argv[] = {name, nullptr};
  theApp.InitApplication(argc, argv);
  // Qt makes its list of input devices on first use and takes it down at
  // exit before what was made earlier: made now, it is still there when
  // the program's end below hides the main window.
  QPointingDevice::primaryPointingDevice();
  // Nobody is there to answer a message box (a real one on a desktop would
  // wait for ever): it is noted and answered with its first button.
  SetMessageBoxHook([](const MessageBoxCall& call) {
    std::fprintf(stderr, "[message box] %s\n", call.text.c_str());
    const unsigned buttons = call.flags & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
  });
  if (!theApp.InitInstance() || !theApp.MainWindow()) {
    std::fprintf(stderr, "running: the main window did not start\n");
    std::exit(1);
  }
  // Shown at start-up; the paint follows.
  ShowAndPaint(*theApp.MainWindow());
}

void ShowAndPaint(VWindow& window) {
  window.ShowWindow(SW_SHOW);
  // Not exposed, and so not painted, before its events have run.
  ProcessPendingEvents();
  window.UpdateWindow();
}

double MinSeconds(const std::function<void()>& work, int rounds, const std::function<void()>& setUp) {
  double best = std::numeric_limits<double>::infinity();
  for (int r = 0; r < rounds; ++r) {
    if (setUp) setUp();
    best = std::min(best, Seconds(work));
  }
  return best;
}

Times AlternateMinSeconds(const std::function<void()>& ours, const std::function<void()>& yardstick,
                          int rounds) {
  Times best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  for (int r = 0; r < rounds; ++r) {
    best.ours = std::min(best.ours, Seconds(ours));
    best.yardstick = std::min(best.yardstick, Seconds(yardstick));
  }
  return best;
}

RunningYardstick::RunningYardstick(const char* name, std::function<void()> work,
                                   std::function<void()> setUp) {
  Registry().push_back({name, std::move(work), std::move(setUp)});
}

double SecondsBeforeApplication(const std::string& name) {
  auto it = MeasuredBefore().find(name);
  return it == MeasuredBefore().end() ? std::nan("") : it->second;
}

void ReportRatio(benchmark::State& state, const std::string& oursName, double ours,
                 const std::string& yardstickName, double yardstick) {
  state.counters[oursName + "_ms"] = ours * 1e3;
  state.counters[yardstickName + "_ms"] = yardstick * 1e3;
  state.counters["ratio"] = ours / yardstick;
}

}  // namespace running

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // --brief: the sizes of bench/brief.h.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--brief")
      bench::g_brief = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (bench::g_brief) benchmark::AddCustomContext("sizes", "brief: a hundredth of each benchmark's");
  // Every benchmark reads the shipped data files from a copy of its own
  // run, never from the checkout, whatever the working folder.
  ScratchDataFolder data("bench", ScratchDataFolder::ShippedDats);
  running::BenchDataRoot() = data.Root().string();
  // Before any benchmark can make the application object.
  for (const running::Registered& r : running::Registry())
    running::MeasuredBefore()[r.name] = running::MinSeconds(r.work, running::kRounds, r.setUp);
  bench::FailedRowsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  running::EndProgram();
  benchmark::Shutdown();
  return reporter.ExitCode("valdro_bench");
}
