// The point labels and the legend of every shipped ternary experiment read
// clear: each experiment painted as the window paints it after a double
// click on its list entry, in both languages (the labels differ in length),
// every label stays off every line drawn (the triangle, its grid and ticks,
// the curves), off every symbol and every other text (scale numbers, corner
// names, the legend), and inside the plot, so none runs into the side
// panel; and the legend's box (the plot painted once more without it tells
// what the legend draws) is crossed by no curve, grid line or symbol of the
// plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plotlabels.h"
#include "ternaryfixture.h"

using namespace ternary;

namespace {

TEST_F(TernaryFixture, ShippedExperimentLabelsAndLegendsStayClearOfLinesSymbolsAndThePanel) {
  data_.CopyShippedAtomdata({"entrplot.dat", "notrplot.dat"});
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    WriteSettings({});
    DialogDriver& d = Open();
    const std::vector<std::string> experiments = d.Items(IDC_TP_EXPERIMENTS);
    EXPECT_EQ(experiments.size(), 3u) << language;
    for (int e = 0; e < static_cast<int>(experiments.size()); ++e) {
      SCOPED_TRACE(experiments[e]);
      d.DoubleClick(IDC_TP_EXPERIMENTS, e);
      const VRect client = d.Dialog().GetClientRect();
      LabelPlacesDC dc({client.right, client.bottom});
      d.Dialog().PaintInto(dc);

      const VRect area{0, 0, std::min(PLOT_RECT_RIGHT, SidePanelLeft(d.Dialog())), PLOT_RECT_BOTTOM};

      const std::vector<std::string> labels = ShownPointLabels(g_TernaryPoints);
      EXPECT_GE(labels.size(), 5u);
      for (const std::string& fault : LabelFaults(dc, labels, area)) ADD_FAILURE() << fault;
      for (const std::string& fault : PaintedLegendFaults(d.Dialog(), g_TernaryLegendSize))
        ADD_FAILURE() << fault;
    }
  }
}

}  // namespace
