// The numeric work of two windows as the running program does it, against
// the same work in this process before the application object was made:
// - Best fit chosen for 1003 pasted points in the function plot, with the
//   repaint that fits them;
// - the scientific calculator's value table of 1001 rows of an expression
//   with exp and sin, with its integral.
#include <memory>
#include <string>

#include "bench/growthdata.h"
#include "bench/running.h"
#include "calculators/calcline.h"
#include "calculators/calculator.h"
#include "core/settings.h"
#include "funcplot/datapipeline.h"
#include "funcplot/fitcurve.h"
#include "funcplot/funcplot.h"

namespace {

// The pasted points, made once.
const std::string& GrowthText() {
  static const std::string text = NoisyGrowthText(1003);
  return text;
}

// The plot's data work of one paint with that model. The plot keeps the
// last fit until the points or the model change, so the straight line is
// fitted (untimed) between two best fits, as when the user picks another
// model and then Best fit again.
void PlotDataWork(int model) {
  const int saved = g_FitModelCode;
  g_FitModelCode = model;
  std::string work = GrowthText();
  funcplot::ResetPlotStores();
  funcplot::g_PlotScaleState = funcplot::SCALE_AUTO;
  funcplot::FunctionRange fx;
  funcplot::PlotDataResult result;
  funcplot::FuncPlotDataEngine(work, "", fx, result);
  g_FitModelCode = saved;
}

running::RunningYardstick g_bestFitBefore(
    "bestfit", [] { PlotDataWork(FIT_BEST); }, [] { PlotDataWork(FIT_LINE); });

// The model list's rows of Best fit and of the straight line.
constexpr int kRowBestFit = 4;
constexpr int kRowLine = FIT_LINE + 1;

void BM_RunningFuncPlotBestFit1003(benchmark::State& state) {
  running::StartProgram();
  const int savedModel = g_FitModelCode;
  auto plot = std::make_unique<Cwm_FUNCPLOTDlg>("FUNCPLOT", nullptr);
  if (!plot->CreateForTest()) {
    state.SkipWithError("no FUNCPLOT window");
    return;
  }
  running::ShowAndPaint(*plot);
  plot->SetDlgItemText(IDC_FP_DATA, GrowthText());
  auto choose = [&plot](int row) {
    plot->GetDlgItem(IDC_FP_MODEL)->UserSelect(row);
    plot->UpdateWindow();
  };
  double ours = 0;
  for (auto _ : state)
    ours = running::MinSeconds([&] { choose(kRowBestFit); }, running::kRounds, [&] { choose(kRowLine); });
  plot->DestroyWindow();
  g_FitModelCode = savedModel;
  running::ReportRatio(state, "window", ours, "before_app", running::SecondsBeforeApplication("bestfit"));
}
BENCHMARK(BM_RunningFuncPlotBestFit1003)->Iterations(1)->Unit(benchmark::kMillisecond);

// The calculator's settings for the table: radians, x from 0 to 20 in the
// most points it makes.
struct TableSettings {
  int angle = g_CalcAngleMode, range = g_CalcXRangeMode, points = g_CalcPointCount;
  TableSettings() {
    g_CalcAngleMode = 1;
    g_CalcXRangeMode = 1;
    g_CalcPointCount = kCalcMaxPoints;
  }
  ~TableSettings() {
    g_CalcAngleMode = angle;
    g_CalcXRangeMode = range;
    g_CalcPointCount = points;
  }
};

const char kTableLine[] = "exp(-0.1*x)*sin(x)+exp(0.05*x)";

void TableWork() {
  TableSettings settings;
  benchmark::DoNotOptimize(EvaluateCalculatorLine(kTableLine, 0.0, 20.0));
}

running::RunningYardstick g_tableBefore("table", TableWork);

void BM_RunningCalculatorTable1001(benchmark::State& state) {
  running::StartProgram();
  auto calculator = std::make_unique<Cwm_CALCULATORDlg>("CALCULATOR", nullptr);
  if (!calculator->CreateForTest()) {
    state.SkipWithError("no CALCULATOR window");
    return;
  }
  running::ShowAndPaint(*calculator);
  double ours = 0;
  for (auto _ : state)
    ours = running::MinSeconds(TableWork, running::kRounds, [&] { calculator->UpdateWindow(); });
  calculator->DestroyWindow();
  running::ReportRatio(state, "running", ours, "before_app", running::SecondsBeforeApplication("table"));
}
BENCHMARK(BM_RunningCalculatorTable1001)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
