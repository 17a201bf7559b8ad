// The plots' data-set parser on any six texts, in every range-check and log
// mode: counts within 1003, labels within 100 bytes and terminated, a
// fault named by its token as typed, the bounding box and ticks of whatever
// came out. The seeds hold a set of each fault kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/numscan.h"
#include "plots/plotdata.h"
#include "plots/plotgeom.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static auto table = std::make_unique<PlotPointTable>();
  const uint8_t control = data[0];
  const std::string all(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Sets are separated by byte 0xFF; a set may repeat its text to reach the
  // 30006-character limit.
  std::size_t from = 0;
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    const std::size_t to = std::min(all.find('\xFF', from), all.size());
    g_PlotDataText[s] = from < all.size() ? all.substr(from, to - from) : std::string();
    if ((control >> 4) & 1)
      while (!g_PlotDataText[s].empty() && g_PlotDataText[s].size() < 31000)
        g_PlotDataText[s] += g_PlotDataText[s];
    from = to + 1;
  }
  PlotDataFault fault;
  const int result = ParsePlotTable(control & 1, (control >> 1) & 3, *table, &fault);
  FuzzCheck(result == 0 || result == 1, "result 0 or 1");
  if (fault.set >= 0) {
    const std::string& text = g_PlotDataText[fault.set];
    FuzzCheck(table->Count[fault.set] == 0, "a set at fault counts no point");
    FuzzCheck(fault.offset < text.size() && !fault.token.empty(), "the fault lies in its set's text");
    FuzzCheck(text.compare(fault.offset, fault.token.size(), fault.token) == 0,
              "the fault's token is the text as typed");
    // A half pair is named by its X, a number; a label before it is named
    // only for a half pair.
    double x = 0.0;
    FuzzCheck(!fault.halfPair || ReadTypedNumber(fault.token, x, NUMBER_SCAN_FLOAT_VALUE),
              "a half pair's token is its X");
    FuzzCheck(fault.halfPair || fault.label.empty(), "only a half pair names a label");
  }
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    FuzzCheck(table->Count[s] >= 0 && table->Count[s] <= PLOT_MAX_POINTS, "count within 1003");
    for (int i = 0; i < table->Count[s]; ++i)
      FuzzCheck(std::memchr(table->Label[s][i], '\0', PLOT_LABEL_SIZE) != nullptr &&
                    std::strlen(table->Label[s][i]) <= 100,
                "label terminated within 100 bytes");
  }
  float box[4];
  PlotBoundingBox(*table, box);
  char labels[2][PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE];
  float values[2][PLOT_MAX_TICKS], steps[2];
  PlotAxisTicks(control % 5, (control >> 3) % 5, labels, values, box[0], box[1], box[2], box[3], steps);
  for (int axis = 0; axis < 2; ++axis)
    for (int i = 0; i < PLOT_MAX_TICKS; ++i)
      FuzzCheck(std::memchr(labels[axis][i], '\0', PLOT_TICK_LABEL_SIZE) != nullptr, "tick label terminated");
  return 0;
}
