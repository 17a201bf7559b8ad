// Benchmarks of the paths a user drives from a window, measured as the
// program runs them: in a process whose application object exists and has
// shown and painted the main window, with a copy of the shipped data files
// as the data folder. Their names start with BM_Running and each prints a
// counter "ratio": its time over its yardstick's.
//
// Two kinds of yardstick:
// - the same work in this process before the application object was made:
//   a RunningYardstick object at namespace scope registers the work, and
//   main times it before anything else runs;
// - other work timed in the running program itself (a plain QPainter replay
//   of the same drawing, say), in alternate rounds with ours.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

class VWindow;

namespace running {

// Rounds whose minimum time is kept, on either side of a ratio.
constexpr int kRounds = 10;

// Makes this process the running program, once: the application object
// and the main window with its start page shown and painted as at
// start-up. Message boxes are answered with their first button (and noted
// on stderr). Every call points the data root at the run's copy of the
// shipped dats/ (made by main, removed at exit), whatever ran before.
// Every BM_Running benchmark calls it first; one that writes files works in
// a ScratchDataFolder (bench/scratchdata.h) of its own, made after it.
void StartProgram();

// Shows a window of the running program and lets it be painted, as on
// screen: after this its UpdateWindow paints at once.
void ShowAndPaint(VWindow& window);

// The minimum wall time of `rounds` runs of the work, in seconds; `setUp`,
// when given, runs untimed before each.
double MinSeconds(const std::function<void()>& work, int rounds = kRounds,
                  const std::function<void()>& setUp = {});

// Ours and the yardstick in alternate rounds (so that both see the same
// machine); minimum times in seconds.
struct Times {
  double ours;
  double yardstick;
};
Times AlternateMinSeconds(const std::function<void()>& ours, const std::function<void()>& yardstick,
                          int rounds = kRounds);

// Work that main times (MinSeconds, with its untimed set-up) before the
// application object exists. Construct at namespace scope; the name finds
// the time again.
class RunningYardstick {
 public:
  RunningYardstick(const char* name, std::function<void()> work, std::function<void()> setUp = {});
};
// The time main took for the named work; NaN when it was not measured.
double SecondsBeforeApplication(const std::string& name);

// Sets the counters <ours>_ms, <yardstick>_ms and ratio = ours / yardstick.
void ReportRatio(benchmark::State& state, const std::string& oursName, double ours,
                 const std::string& yardstickName, double yardstick);

}  // namespace running
