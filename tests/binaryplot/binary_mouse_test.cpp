// Mouse editing of the binary plot on a view of 0..10 on both axes
// (x = 130 + 75 X, y = 600 - 52 Y): curve points, fill seeds, the legend
// drag, the zoom rectangle and the readout's repaints.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>

#include "binaryfixture.h"
#include "platform/app.h"

using namespace binaryplot;

namespace {

class BinaryMouse : public BinaryPlotFixture {
 protected:
  void Open(std::map<int, int> lines = {}) {
    std::map<int, int> all = {{118, 0}, {117, 0}, {109, 0}, {114, 1}, {108, 0}, {128, 0}};
    for (auto& [k, v] : lines) all[k] = v;
    WriteSettings(all);
    d_.reset();  // its hooks go before the next driver sets them
    d_ = std::make_unique<DialogDriver>("BINARY");
    Plot(*d_, "0 0 10 10");
  }
  std::unique_ptr<DialogDriver> d_;
};

}  // namespace

TEST_F(BinaryMouse, ClicksAddPointsToTheCurrentCurve) {
  Open({{114, 0}});
  d_->LeftClickAt(505, 340);
  EXPECT_EQ(g_BinaryCurves[0].count, 0);
  d_->Click(IDC_BP_SHOW_POINTS);
  d_->LeftClickAt(205, 340);
  d_->LeftClickAt(805, 340);
  d_->LeftClickAt(505, 340);  // between the two: appended all the same
  ASSERT_EQ(g_BinaryCurves[0].count, 3);
  EXPECT_FLOAT_EQ(g_BinaryCurves[0].x[2], 5.0f);
  EXPECT_FLOAT_EQ(g_BinaryCurves[0].y[2], 5.0f);
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(0), "1   spline/poly IU");
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(11), "12 spline/poly");
  EXPECT_EQ(d_->Selection(IDC_BP_CURVE_LIST), 0);
  g_BinaryCurves[0].count = 49;
  d_->LeftClickAt(355, 340);
  EXPECT_EQ(g_BinaryCurves[0].count, 49);
}

TEST_F(BinaryMouse, NorwegianItemsOfTheCurveList) {
  g_LanguageCode = kLanguageNorwegian;
  Open();
  d_->LeftClickAt(505, 340);
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(0), "1   spline  IB");
  d_->Select(IDC_BP_EDIT_MODE, 1);
  d_->LeftClickAt(505, 340);
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(0), "1   fyll      IB");
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(59), "60 fyll");
  g_LanguageCode = kLanguageEnglish;
}

TEST_F(BinaryMouse, PressGrabsTheLowestCurveAndPointAndDragsInsideTheView) {
  Open();
  g_BinaryCurves[1].count = 1;
  g_BinaryCurves[1].x[0] = 5.0f;
  g_BinaryCurves[1].y[0] = 5.0f;
  g_BinaryCurves[2].count = 2;
  g_BinaryCurves[2].x[0] = g_BinaryCurves[2].x[1] = 5.05f;
  g_BinaryCurves[2].y[0] = g_BinaryCurves[2].y[1] = 5.05f;
  d_->Press(505, 340);
  EXPECT_EQ(g_BinaryHitState, 2);
  EXPECT_EQ(g_BinaryGrabItem, 1);
  g_BinaryCurves[1].count = 0;
  d_->Release(505, 340);
  d_->Press(505, 340);
  EXPECT_EQ(g_BinaryGrabItem, 2);
  EXPECT_EQ(g_BinaryGrabPoint, 0);
  d_->Drag(580, 340);  // one unit right
  EXPECT_NEAR(g_BinaryCurves[2].x[0], 6.05f, 1e-4);
  d_->Drag(880, 340);  // the target would be on the edge: not taken
  EXPECT_NEAR(g_BinaryCurves[2].x[0], 6.05f, 1e-4);
  d_->Release(880, 340);
}

TEST_F(BinaryMouse, RightClickRemovesACurvesOnlyPoint) {
  Open();
  d_->LeftClickAt(505, 340);
  d_->RightClickAt(506, 341);
  EXPECT_EQ(g_BinaryCurves[0].count, 0);
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(0), "1   spline/poly");
}

TEST_F(BinaryMouse, FillSeedsArePlacedGrabbedMovedAndRemoved) {
  Open();
  d_->Select(IDC_BP_EDIT_MODE, 1);
  d_->LeftClickAt(505, 340);
  EXPECT_EQ(g_BinaryFillSeeds[0].placed, 1);
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(0), "1   fill      IU");
  d_->Press(505, 340);
  EXPECT_EQ(g_BinaryHitState, 2);
  d_->Drag(580, 392);
  d_->Release(580, 392);
  EXPECT_NEAR(g_BinaryFillSeeds[0].x, 6.0f, 1e-4);
  EXPECT_NEAR(g_BinaryFillSeeds[0].y, 4.0f, 1e-4);
  // The current seed again, at data (0, 0) where the unplaced seeds sit.
  d_->LeftClickAt(131, 599);
  EXPECT_EQ(g_BinaryFillSeeds[0].placed, 1);
  EXPECT_NEAR(g_BinaryFillSeeds[0].x, 0.0133f, 1e-3);
  EXPECT_EQ(g_BinaryFillSeeds[1].placed, 0);
  d_->RightClickAt(131, 599);
  EXPECT_EQ(g_BinaryFillSeeds[0].placed, 0);
  EXPECT_EQ(d_->Items(IDC_BP_CURVE_LIST).at(0), "1   fill");
}

TEST_F(BinaryMouse, LegendDragStopsAtThePlotEdges) {
  Open({{108, 1}});
  d_->SetText(IDC_BP_LEGEND_TEXT, "Legend");
  d_->Paint();
  ASSERT_EQ(g_BinaryLegendCount, 1);
  d_->MouseMove(380, 445);
  EXPECT_EQ(CurrentCursorShape(), VCursor::SizeAll);
  d_->MouseMove(505, 340);
  EXPECT_EQ(CurrentCursorShape(), VCursor::Cross);
  d_->Press(380, 445);
  d_->Drag(-500, 445);
  EXPECT_EQ(g_BinaryLegendX, 0);
  d_->Drag(929, 445);
  EXPECT_EQ(g_BinaryLegendX, 930 - g_BinaryLegendWidth - 1);
  d_->Release(929, 445);
}

TEST_F(BinaryMouse, RightDragZoomsAndAClickRestores) {
  Open();
  d_->Press(205, 288, true);
  d_->Drag(305, 388, true);
  // The dotted rectangle is on the window while the mouse moves.
  EXPECT_NE(d_->Dialog().ShownImage().GetPixel(206, 288), d_->PaintedImage().GetPixel(206, 288));
  d_->Release(305, 388, true);
  EXPECT_EQ(d_->Text(IDC_BP_XMIN), "1");
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "2.33333");
  EXPECT_EQ(d_->Text(IDC_BP_YMIN), "4.07692");
  EXPECT_EQ(d_->Text(IDC_BP_YMAX), "6");
  EXPECT_NEAR(g_BinaryZoomX, 0.133333f, 1e-5);
  d_->Paint();
  d_->Press(400, 400, true);
  d_->Drag(402, 402, true);
  d_->Release(402, 402, true);
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "10");
  EXPECT_EQ(g_BinaryZoomX, 1.0f);
  EXPECT_EQ(g_BinaryZoomY, 1.0f);
}

// The shipped KNO3 / NaCl experiment types its limits (0..100, 0..260) and
// keeps no view from before a zoom (0 0 0 0): a right click on empty space
// must leave its limits and curves alone; after a zoom it returns to them.
TEST_F(BinaryMouse, RightClickWithoutAZoomKeepsALoadedExperimentsView) {
  data_.CopyShippedAtomdata({"enbiplot.dat"});
  Open();
  ASSERT_TRUE(d_->SelectText(IDC_BP_EXPERIMENTS, "Solubility of KNO3 and NaCl in water"));
  d_->DoubleClick(IDC_BP_EXPERIMENTS, d_->Selection(IDC_BP_EXPERIMENTS));
  d_->Paint();
  const float shipped[4] = {0, 0, 100, 260};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(g_BinaryViewBox[i], shipped[i]);
  const std::string limits[4] = {"0", "0", "100", "260"};
  auto expectShippedView = [&] {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d_->Text(BinaryLimitField(i)), limits[i]);
    d_->Paint();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g_BinaryViewBox[i], shipped[i]);
    EXPECT_EQ(g_BinaryZoomX, 1.0f);
    EXPECT_EQ(g_BinaryZoomY, 1.0f);
  };
  d_->RightClickAt(160, 120);  // far from every point
  expectShippedView();
  // A drag too small to zoom is a click too.
  d_->Press(160, 120, true);
  d_->Drag(162, 122, true);
  d_->Release(162, 122, true);
  expectShippedView();
  // A zoom, then a click: back to the typed view, not to 0 0 0 0.
  d_->Press(205, 288, true);
  d_->Drag(505, 548, true);
  d_->Release(505, 548, true);
  EXPECT_EQ(d_->Text(IDC_BP_XMIN), "10");
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "50");
  d_->Paint();
  d_->RightClickAt(160, 120);
  expectShippedView();
}

// The same click as real mouse events on the shown window.
TEST_F(BinaryMouse, RealRightClickWithoutAZoomKeepsTheTypedLimits) {
  Open();
  d_->SetText(IDC_BP_XMIN, "-5");
  d_->SetText(IDC_BP_XMAX, "20");
  d_->Paint();
  ASSERT_EQ(g_BinaryViewBox[0], -5.0f);
  ASSERT_EQ(g_BinaryViewBox[2], 20.0f);
  g_BinaryOriginalView[0] = g_BinaryOriginalView[1] = g_BinaryOriginalView[2] = g_BinaryOriginalView[3] = 0;
  QWidget* window = d_->Dialog().Widget();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(160, 120));
  EXPECT_EQ(d_->Text(IDC_BP_XMIN), "-5");
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "20");
  d_->Paint();
  EXPECT_EQ(g_BinaryViewBox[0], -5.0f);
  EXPECT_EQ(g_BinaryViewBox[2], 20.0f);
}

TEST_F(BinaryMouse, ZoomBeyondSinglePrecisionRestoresTheView) {
  Open();
  Plot(*d_, "100000 0 100010 10");
  d_->Press(400, 300, true);
  d_->Drag(404, 304, true);
  d_->Release(404, 304, true);
  EXPECT_EQ(d_->Text(IDC_BP_XMIN), "100000");
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "100010");
  EXPECT_EQ(g_BinaryZoomX, 1.0f);
}

TEST_F(BinaryMouse, ReadoutRepaintsOnlyOverThePlot) {
  Open({{128, 1}});
  d_->Paint();
  d_->MouseMove(500, 300);
  EXPECT_TRUE(AskedPlotRepaint(*d_));
  d_->Paint();
  d_->MouseMove(950, 300);
  EXPECT_FALSE(AskedPlotRepaint(*d_));
}

TEST_F(BinaryMouse, LeavingTheClientAreaEndsADrag) {
  Open();
  d_->LeftClickAt(505, 340);
  d_->Press(505, 340);
  ASSERT_EQ(g_BinaryHitState, 2);
  d_->NcMouseMove();
  d_->Drag(580, 340);
  d_->Release(580, 340);
  EXPECT_FLOAT_EQ(g_BinaryCurves[0].x[0], 5.0f);
}
