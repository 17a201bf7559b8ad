// The function plot's X Y data and limit fields as numbers: what the plot
// writes into a field it reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/elements.h"
#include "dialogdriver.h"
#include "funcplot/funcplot.h"
#include "funcplot/plotstate.h"
#include "funcplotfixture.h"
#include "shell/recordeditor.h"

using namespace funcplot;

namespace {

class FuncPlotNumbersTest : public FuncPlotFixture {
 protected:
  static std::vector<std::string> Limits(DialogDriver& d) {
    std::vector<std::string> limits;
    for (int i = 0; i < 4; ++i) limits.push_back(d.Text(PlotLimitField(i)));
    return limits;
  }
  // The points the paint drew, as X Y.
  static std::vector<std::pair<float, float>> DrawnPoints() {
    std::vector<std::pair<float, float>> points;
    for (int j = 2; j <= static_cast<int>(g_PlotPoints[0][1]); ++j)
      points.emplace_back(g_PlotPoints[2][j], g_PlotPoints[3][j]);
    return points;
  }
};

}  // namespace

// Data of values a float holds, however large or small, draw their points,
// and the limits the paint writes ("8.9999501E+37") are read by every
// later Calculate without a box, giving the same limits again.
TEST_F(FuncPlotNumbersTest, LimitsThePaintWritesReadBack) {
  const struct {
    const char* data;
    std::vector<std::pair<float, float>> points;
  } cases[] = {
      {"9e37 30", {{9e37f, 30}}},
      {"1 2\r\n3 9e37", {{1, 2}, {3, 9e37f}}},
      {"-1E38 1\r\n1E38 2", {{-1e38f, 1}, {1e38f, 2}}},
      {"1 -3.4E38\r\n2 -3.3E38", {{1, -3.4e38f}, {2, -3.3e38f}}},
      {"0 1.23457E31\r\n1 -1E36", {{0, 1.23457e31f}, {1, -1e36f}}},
      {"1E-40 1\r\n2E-40 2", {{1e-40f, 1}, {2e-40f, 2}}},
      {"1E37 5", {{1e37f, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, c.data);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(DrawnPoints(), c.points);
    const std::vector<std::string> written = Limits(d);
    float limits[4];
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(written[i].empty()) << i;
      limits[i] = g_PlotLimits[i];
    }
    for (const auto& [x, y] : c.points) {
      EXPECT_TRUE(x >= limits[0] && x <= limits[1]) << x;
      EXPECT_TRUE(y >= limits[2] && y <= limits[3]) << y;
    }
    for (int again = 0; again < 2; ++again) {
      d.Click(IDC_FP_CALCULATE);
      d.Paint();
      ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      EXPECT_EQ(Limits(d), written);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(g_PlotLimits[i], limits[i]) << i;
      EXPECT_EQ(DrawnPoints(), c.points);
    }
  }
}
