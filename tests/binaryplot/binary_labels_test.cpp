// The point labels and the legend of every shipped binary experiment read
// clear: each experiment painted as the window paints it after a double
// click on its list entry, in both languages (the labels differ in length),
// every label stays off every line drawn (the curves, the grid, the frame
// and the squares around the curve points), off every symbol and every
// other text, and inside the plot frame, so none runs into the side panel;
// and the legend's box (the plot painted once more without it tells what
// the legend draws) is crossed by no curve, grid line or symbol of the plot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binaryfixture.h"
#include "binaryplot/binarystate.h"
#include "plotlabels.h"

namespace {

TEST_F(BinaryPlotFixture, ShippedExperimentLabelsAndLegendsStayClearOfLinesSymbolsAndThePanel) {
  data_.CopyShippedAtomdata({"enbiplot.dat", "nobiplot.dat"});
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    WriteSettings({});
    DialogDriver d("BINARY");
    ASSERT_TRUE(d.Ok());
    const std::vector<std::string> experiments = d.Items(IDC_BP_EXPERIMENTS);
    EXPECT_EQ(experiments.size(), 5u) << language;
    std::size_t labelled = 0;
    for (int e = 0; e < static_cast<int>(experiments.size()); ++e) {
      SCOPED_TRACE(experiments[e]);
      d.DoubleClick(IDC_BP_EXPERIMENTS, e);
      const VRect client = d.Dialog().GetClientRect();
      LabelPlacesDC dc({client.right, client.bottom});
      d.Dialog().PaintInto(dc);

      using binaryplot::g_BinaryFrameX, binaryplot::g_BinaryFrameY, binaryplot::g_BinaryPoints;
      VRect area{static_cast<int>(g_BinaryFrameX[0]), static_cast<int>(g_BinaryFrameY[0]),
                 static_cast<int>(g_BinaryFrameX[2]), static_cast<int>(g_BinaryFrameY[2])};
      ASSERT_LT(area.right, SidePanelLeft(d.Dialog()));

      const std::vector<std::string> labels = ShownPointLabels(g_BinaryPoints);
      labelled += labels.empty() ? 0 : 1;
      for (const std::string& fault : LabelFaults(dc, labels, area)) ADD_FAILURE() << fault;
      for (const std::string& fault : PaintedLegendFaults(d.Dialog(), g_BinaryLegendSize))
        ADD_FAILURE() << fault;
    }
    // The solubility curves, the phase diagram and the titration have labels.
    EXPECT_GE(labelled, 3u) << language;
  }
}

}  // namespace
