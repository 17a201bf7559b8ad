// Per-evaluation time of a prepared expression at 10^6 points, side by side
// with muparser (a bytecode evaluator, used here only as a yardstick), for
// ten kinds of expression. Counters: ns per evaluation of both and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/expr.h"

#ifdef VALDRO_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

struct Pair {
  const char* ours;
  const char* yardstick;  // the same function in muparser's notation
};

const Pair kExpressions[] = {
    {"3x^2-2x+1", "3*x^2-2*x+1"},
    {"x^4-3x^3+2x^2-x+7", "x^4-3*x^3+2*x^2-x+7"},
    {"((x+1)(x-2)+3)(x-4)/5", "((x+1)*(x-2)+3)*(x-4)/5"},
    {"1/(1+1/(2+1/(3+1/(4+x))))", "1/(1+1/(2+1/(3+1/(4+x))))"},
    {"sin(x)", "sin(x)"},
    {"sin(x)cos(x)+cos(2x)", "sin(x)*cos(x)+cos(2*x)"},
    {"exp(0-x*x/2)", "exp(0-x*x/2)"},
    {"ln(x+2)+sqrt(x+3)", "ln(x+2)+sqrt(x+3)"},
    {"sqrt(x*x+1)/(1+ln(x*x+1))", "sqrt(x*x+1)/(1+ln(x*x+1))"},
    {"2.5sin(x)^2+0.5exp(x/10)-ln(x+11)/3", "2.5*sin(x)^2+0.5*exp(x/10)-ln(x+11)/3"},
};

constexpr int kPoints = 1000000;
constexpr int kRounds = 50;  // the two alternate, so a busy machine slows both alike

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ExprPerEvaluation(benchmark::State& state) {
  const Pair& p = kExpressions[state.range(0)];
  state.SetLabel(p.ours);
  double ours = 0.0, yardstick = 0.0, sink = 0.0;
  for (auto _ : state) {
    std::string work;
    if (ExprPrepare(p.ours, 1, 0, work) != 0) {
      state.SkipWithError("expression refused");
      return;
    }
    ExprProgram program(work, false);
#ifdef VALDRO_HAVE_MUPARSER
    mu::Parser parser;
    double x = 0.0;
    parser.DefineVar("x", &x);
    parser.SetExpr(p.yardstick);
#endif
    for (int round = 0; round < kRounds; ++round) {
      const int first = round * (kPoints / kRounds), last = first + kPoints / kRounds;
      auto start = std::chrono::steady_clock::now();
      for (int i = first; i < last; ++i) {
        double v = 0.0;
        program.Evaluate(i * 1e-5, 0.0, v);
        sink += v;
      }
      ours += Seconds(start);
#ifdef VALDRO_HAVE_MUPARSER
      start = std::chrono::steady_clock::now();
      for (int i = first; i < last; ++i) {
        x = i * 1e-5;
        sink += parser.Eval();
      }
      yardstick += Seconds(start);
#endif
    }
  }
  benchmark::DoNotOptimize(sink);
  const double evaluations = static_cast<double>(state.iterations()) * kPoints;
  state.counters["valdro_ns"] = ours / evaluations * 1e9;
  if (yardstick > 0.0) {
    state.counters["muparser_ns"] = yardstick / evaluations * 1e9;
    state.counters["ratio"] = ours / yardstick;
  }
}
BENCHMARK(BM_ExprPerEvaluation)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
