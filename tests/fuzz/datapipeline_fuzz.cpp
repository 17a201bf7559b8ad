// The function plot's data pipeline on any data text a user could paste or a
// device could send: the scan, g(x,y), the derivative, every curve model,
// the limits, ticks and curve samples. The stores must keep their counts
// inside their capacities and the fit texts must hold no NAN or INF.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/settings.h"
#include "funcplot/datapipeline.h"
#include "fuzz/fuzzcheck.h"

namespace {

const int kModels[] = {2, 1001, 1002, 1003, 1, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace funcplot;
  if (size < 1) return 0;
  const uint8_t control = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.size() > PLOT_DATA_TEXT_MAX) text.resize(PLOT_DATA_TEXT_MAX);

  g_FitModelCode = kModels[control % 13];
  g_DerivativeMode = (control >> 4) % 3;
  g_PlotScaleState = (control & 0x40) ? SCALE_KEEP : SCALE_AUTO;
  ResetPlotStores();
  // The word a refusal names lies in the text and holds no separator.
  const DataFault fault = FirstDataFault(text, true);
  if (fault.kind == DataFault::Kind::Word)
    FuzzCheck(!fault.word.empty() && text.compare(fault.offset, fault.word.size(), fault.word) == 0 &&
                  fault.word.find_first_of(" \t\r\n,") == std::string::npos,
              "the refused word stands in the text");
  FunctionRange fx;
  PlotDataResult result;
  FuncPlotDataEngine(text, (control & 0x80) ? "y*x" : "", fx, result);

  FuzzCheck(g_PlotPoints[0][1] <= PLOT_POINT_CAPACITY - 1, "points inside their store");
  FuzzCheck(g_PlotCurves[0][1] <= PLOT_CURVE_CAPACITY - 3, "samples inside the curve store");
  FuzzCheck(g_PlotTicks[0][1] < PLOT_TICK_CAPACITY && g_PlotTicks[2][1] < PLOT_TICK_CAPACITY,
            "ticks inside their store");
  for (const std::string* t : {&result.fitTexts.function, &result.fitTexts.rSquared, &result.fitTexts.sse}) {
    FuzzCheck(t->find("NAN") == std::string::npos && t->find("INF") == std::string::npos,
              "no NAN or INF in a fit text");
  }
  return 0;
}
