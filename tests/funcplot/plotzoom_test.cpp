// The zoom arithmetic without a window: the band's four limit texts, the
// click, the degenerate band and the magnification limit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "funcplot/plotzoom.h"

namespace funcplot {
namespace {

const float kView[4] = {0, 750, 0, 540};

TEST(ComputeZoom, BandGivesTheFourLimitTexts) {
  ZoomResult z = ComputeZoom({230, 170}, {430, 370}, kView, kView);
  EXPECT_TRUE(z.zoomed);
  EXPECT_EQ(g_ZoomActive, 1);
  EXPECT_EQ(z.limits[0], "100");
  EXPECT_EQ(z.limits[1], "300");
  EXPECT_EQ(z.limits[2], "240");
  EXPECT_EQ(z.limits[3], "440");
  // Right to left: X-min above X-max, for the paint to exchange.
  z = ComputeZoom({430, 370}, {230, 170}, kView, kView);
  EXPECT_EQ(z.limits[0], "300");
  EXPECT_EQ(z.limits[1], "100");
}

TEST(ComputeZoom, ClicksAndThinBandsRestoreTheSavedLimits) {
  const float zoomed[4] = {100, 300, 240, 440};
  for (auto corner : {ZoomPoint{231, 170}, ZoomPoint{430, 171}, ZoomPoint{230, 170}}) {
    ZoomResult z = ComputeZoom({230, 170}, corner, zoomed, kView);
    EXPECT_FALSE(z.zoomed);
    EXPECT_EQ(g_ZoomActive, 0);
    EXPECT_EQ(z.limits[0], "0");
    EXPECT_EQ(z.limits[1], "750");
    EXPECT_EQ(z.limits[3], "540");
  }
}

TEST(ComputeZoom, MagnificationBeyondTheLimitIsRefusedForBothAxes) {
  // A band of 15 x 10.8 pixels magnifies 50 times.
  ZoomResult first = ComputeZoom({130, 610}, {145, 599}, kView, kView);
  ASSERT_TRUE(first.zoomed);
  const float once[4] = {0, 15, 0, 11};
  // The same band again: 2500 times the saved view in X.
  ZoomResult second = ComputeZoom({130, 610}, {145, 599}, once, kView);
  EXPECT_FALSE(second.zoomed);
  EXPECT_EQ(second.limits[1], "750");
  EXPECT_EQ(second.limits[2], "0");
  // A saved span of 0 never refuses.
  const float flat[4] = {5, 5, 0, 540};
  EXPECT_TRUE(ComputeZoom({230, 170}, {430, 370}, kView, flat).zoomed);
}

TEST(ComputeZoom, TextsHaveTheDigitsOfTheLimitFields) {
  // Readings by the second at 1E+6: the un-zoom gives back what the limit
  // fields showed (999946.2, not 999946), and the zoom's limits hold the
  // band to a thousandth of its span.
  const float saved[4] = {999946.2f, 1000102.8f, 24.5f, 27.3f};
  ZoomResult z = ComputeZoom({300, 300}, {300, 300}, saved, saved);
  EXPECT_EQ(z.limits[0], "999946.2");
  EXPECT_EQ(z.limits[1], "1000102.8");
  EXPECT_EQ(z.limits[2], "24.5");
  EXPECT_EQ(z.limits[3], "27.3");
  z = ComputeZoom({230, 170}, {430, 370}, saved, saved);
  ASSERT_TRUE(z.zoomed);
  const double x0 = saved[0], dx = double(saved[1]) - saved[0];
  const double xa = x0 + dx * 100 / 750, xb = x0 + dx * 300 / 750;
  EXPECT_NEAR(std::atof(z.limits[0].c_str()), xa, (xb - xa) * 1e-3);
  EXPECT_NEAR(std::atof(z.limits[1].c_str()), xb, (xb - xa) * 1e-3);
}

TEST(InsidePlotFrame, AllFourEdgesCount) {
  EXPECT_TRUE(InsidePlotFrame(130, 70));
  EXPECT_TRUE(InsidePlotFrame(880, 610));
  EXPECT_FALSE(InsidePlotFrame(129, 300));
  EXPECT_FALSE(InsidePlotFrame(500, 611));
}

}  // namespace
}  // namespace funcplot
