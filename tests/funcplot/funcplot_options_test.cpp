// The function plot's option handlers, the mouse zoom on the window, the
// help box and the cursor flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "funcplot/fitcurve.h"
#include "funcplot/funcplot.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"
#include "funcplotfixture.h"

using namespace funcplot;

namespace {

class FuncPlotOptionsTest : public FuncPlotFixture {
 protected:
  FuncPlotOptionsTest() { g_MarginIndex = 0; }

  // X 0..750 and Y 0..540 on screen: one data unit per pixel.
  void ShowPixelView(DialogDriver& d) {
    d.SetText(IDC_FP_FUNCTION, "x");
    const char* limits[4] = {"0", "750", "0", "540"};
    for (int i = 0; i < 4; ++i) d.SetText(IDC_FP_XMIN + i, limits[i]);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
  }
  std::string Limits(DialogDriver& d) {
    return d.Text(IDC_FP_XMIN) + " " + d.Text(IDC_FP_XMAX) + " " + d.Text(IDC_FP_YMIN) + " " +
           d.Text(IDC_FP_YMAX);
  }
};

TEST_F(FuncPlotOptionsTest, EachOptionSetsItsStateAndKeepsOrAutoscales) {
  DialogDriver d("FUNCPLOT");
  struct Case {
    int id;
    int* value;
    int after;
    int scaleState;  // before the paint: 1 keeps the limits, 0 autoscales
  };
  const Case cases[] = {
      {IDC_FP_POINTS, &g_ShowPoints, 0, SCALE_KEEP},
      {IDC_FP_GRID, &g_ShowGrid, 1, SCALE_KEEP},
      {IDC_FP_FRAME, &g_ShowFrame, 0, SCALE_KEEP},
      {IDC_FP_DOTTED, &g_GridLineSolid, 0, SCALE_KEEP},
      {IDC_FP_RADIANS, &g_UseRadians, 0, SCALE_KEEP},
      {IDC_FP_INTEGRAL_ON, &g_IntegralOff, 1, SCALE_KEEP},
      {IDC_FP_SHOW_DATA, &g_PlotShowMode, 1, SCALE_KEEP},
      {IDC_FP_SHOW_FUNCTION, &g_PlotShowMode, 3, SCALE_KEEP},
      {IDC_FP_DERIV_Y1, &g_DerivativeMode, 1, SCALE_AUTO},
      {IDC_FP_DERIV_Y2, &g_DerivativeMode, 2, SCALE_AUTO},
      {IDC_FP_DERIV_Y, &g_DerivativeMode, 0, SCALE_AUTO},
  };
  for (const Case& c : cases) {
    d.Paint();  // the fields show the limits in use
    d.Click(c.id);
    EXPECT_EQ(*c.value, c.after) << c.id;
    EXPECT_EQ(g_PlotScaleState, c.scaleState) << c.id;
  }
  EXPECT_EQ(d.Checked(IDC_FP_DERIV_Y) + d.Checked(IDC_FP_DERIV_Y1) + d.Checked(IDC_FP_DERIV_Y2), 1);
}

TEST_F(FuncPlotOptionsTest, ModelListAndMarginRadios) {
  DialogDriver d("FUNCPLOT");
  for (int row = 0; row < 13; ++row) {
    d.Select(IDC_FP_MODEL, row);
    EXPECT_EQ(g_FitModelCode, ModelCodeOfRow(row));
  }
  const int expected[13] = {2, 1001, 1002, 1003, 1, 4, 5, 6, 7, 8, 9, 10, 11};
  for (int row = 0; row < 13; ++row) EXPECT_EQ(ModelCodeOfRow(row), expected[row]);
  g_FitModelCode = 7;
  d.Control(IDC_FP_MODEL)->SetCurSel(-1);
  d.As<Cwm_FUNCPLOTDlg>().SelectFitModel();
  EXPECT_EQ(g_FitModelCode, 7);
  EXPECT_EQ(g_PlotScaleState, SCALE_KEEP);  // still redrawn with the limits

  const int radios[4] = {IDC_FP_MARGIN_0, IDC_FP_MARGIN_2, IDC_FP_MARGIN_5, IDC_FP_MARGIN_10};
  const float fractions[4] = {0.0f, 0.01f, 0.025f, 0.05f};
  for (int i = 0; i < 4; ++i) {
    d.Click(radios[i]);
    EXPECT_EQ(g_MarginIndex, i);
    EXPECT_FLOAT_EQ(g_AutoscaleMargin, fractions[i]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d.Checked(radios[k]), k == i ? 1 : 0);
  }
}

TEST_F(FuncPlotOptionsTest, TextNoticesAutoscaleOrRepaint) {
  DialogDriver d("FUNCPLOT");
  d.Paint();
  g_PlotScaleState = SCALE_KEEP;
  d.SetText(IDC_FP_TITLE, "A title");
  EXPECT_EQ(g_PlotScaleState, SCALE_KEEP);
  d.SetText(IDC_FP_DATA, "1 2 3 4");
  EXPECT_EQ(g_PlotScaleState, SCALE_AUTO);
}

TEST_F(FuncPlotOptionsTest, DragZoomsAndAClickComesBack) {
  DialogDriver d("FUNCPLOT");
  ShowPixelView(d);
  ASSERT_EQ(Limits(d), "0 750 0 540");
  d.Press(230, 170);
  d.Drag(330, 270);
  d.Drag(430, 370);
  d.Release(435, 380);  // the corner of the last move counts
  EXPECT_EQ(Limits(d), "100 300 240 440");
  d.Paint();
  EXPECT_FLOAT_EQ(g_PlotLimits[0], 100.0f);
  EXPECT_FLOAT_EQ(g_PlotLimits[3], 440.0f);
  d.Press(500, 300);
  d.Release(500, 300);
  EXPECT_EQ(Limits(d), "0 750 0 540");
  EXPECT_EQ(g_ZoomActive, 0);
}

TEST_F(FuncPlotOptionsTest, AClickAndTheUnzoomGiveBackTheLimitFieldsTexts) {
  g_FitModelCode = FIT_LINE;
  for (double offset : {1e5, 1e6}) {
    SCOPED_TRACE(offset);
    std::string data;
    char line[64];
    for (int i = 0; i < 50; ++i) {
      std::snprintf(line, sizeof line, "%.0f %.3f\r\n", offset + i, 20 + 0.1 * i);
      data += line;
    }
    DialogDriver d("FUNCPLOT");
    d.Click(IDC_FP_MARGIN_2);
    d.SetText(IDC_FP_DATA, data);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    const std::string shown = Limits(d);
    // The integral runs over the X range the fields show, written alike.
    EXPECT_EQ(d.Text(IDC_FP_LOWER), d.Text(IDC_FP_XMIN));
    EXPECT_EQ(d.Text(IDC_FP_UPPER), d.Text(IDC_FP_XMAX));
    d.Press(500, 300);
    d.Release(500, 300);
    d.Paint();
    EXPECT_EQ(Limits(d), shown);
    d.Press(230, 170);
    d.Drag(430, 370);
    d.Release(430, 370);
    d.Paint();
    EXPECT_NE(Limits(d), shown);
    d.Press(500, 300);
    d.Release(500, 300);
    d.Paint();
    EXPECT_EQ(Limits(d), shown);
  }
}

TEST_F(FuncPlotOptionsTest, TheRightButtonZoomsAlike) {
  DialogDriver d("FUNCPLOT");
  ShowPixelView(d);
  d.Press(430, 370, true);
  d.Drag(230, 170, true);
  d.Release(230, 170, true);
  EXPECT_EQ(Limits(d), "300 100 440 240");  // right to left: the paint exchanges them
  d.Paint();
  EXPECT_EQ(Limits(d), "100 300 240 440");
}

TEST_F(FuncPlotOptionsTest, ThinBandsRefusedZoomsAndLeavingTheFrame) {
  DialogDriver d("FUNCPLOT");
  ShowPixelView(d);
  d.Press(230, 170);
  d.Drag(430, 171);  // one pixel high
  d.Release(430, 171);
  EXPECT_EQ(Limits(d), "0 750 0 540");

  // Two zooms of 50 each: the second is refused and the first view returns.
  d.Press(130, 600);
  d.Drag(145, 610);
  d.Release(145, 610);
  d.Paint();
  ASSERT_EQ(g_ZoomActive, 1);
  d.Press(130, 600);
  d.Drag(145, 610);
  d.Release(145, 610);
  EXPECT_EQ(Limits(d), "0 750 0 540");
  d.Paint();

  // Out of the frame with the button held: the last corner inside counts.
  d.Press(230, 170);
  d.Drag(430, 370);
  d.Drag(950, 370);
  EXPECT_EQ(Limits(d), "100 300 240 440");
  d.Paint();
  // A release outside the frame without a band does nothing.
  d.Press(950, 300);
  d.Release(960, 310);
  EXPECT_EQ(Limits(d), "100 300 240 440");
}

TEST_F(FuncPlotOptionsTest, TheBandIsAnInvertingRectangleOnTheShownImage) {
  DialogDriver d("FUNCPLOT");
  ShowPixelView(d);
  const VBitmap before = d.Dialog().ShownImage();
  d.Press(230, 170);
  d.Drag(430, 370);
  int changed = 0;
  for (int x = 230; x < 430; ++x)
    changed += d.Dialog().ShownImage().GetPixel(x, 170) != before.GetPixel(x, 170);
  EXPECT_GT(changed, 50);
  d.Drag(430, 370);  // the same rectangle twice: gone, then drawn again
  d.Release(430, 370);
  d.Paint();  // the redraw replaces it
  EXPECT_EQ(d.Dialog().ShownImage().GetPixel(300, 170), d.PaintedImage().GetPixel(300, 170));
}

TEST_F(FuncPlotOptionsTest, NothingToZoomOnlyRewritesTheLimits) {
  DialogDriver d("FUNCPLOT");
  d.Paint();
  EXPECT_EQ(Limits(d), "   ");  // nothing drawn, no limits written
  d.Press(230, 170);
  d.Drag(430, 370);
  EXPECT_EQ(g_ZoomCrossCursor, 1);  // the press inside the frame, not a move
  EXPECT_EQ(g_ZoomCorner.x, 230);   // no band follows the mouse
  d.Release(430, 370);
  EXPECT_EQ(Limits(d), "0 0 0 0");  // the click rewrote the current limits
}

TEST_F(FuncPlotOptionsTest, HelpBoxInEveryLanguage) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> lang(g_LanguageCode, language);
    DialogDriver d("FUNCPLOT");
    d.Click(IDC_FP_HELP);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const MessageBoxCall& box = d.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "VALDRO Studio");
    const char* const lines[] = {
        "                       MOUSE ZOOM\n",
        "Zoom in by moving the mouse cursor with the right mouse button depressed.\n",
        "Un-zoom by clicking the right mouse button.\n\n",
        "         DATA MANIPULATION: (g(x,y)=)\n",
        "Select Test or Create after inserting a function Y=sin(x) or e.g. Y=x\n",
        "If data exist in the data/text field, it is possible to manipulate data e.g. Y=xy \n",
        "Test = View result graphically without changing the data/text field content\n",
        "Create = Change text field content\n\n",
        "         PLOT  FUNCTION: f(x)\n",
        "Plot a function e.g. Y=sin(x)\n"};
    std::string expected;
    for (const char* line : lines) expected += line;
    EXPECT_EQ(box.text, expected);
  }
}

TEST_F(FuncPlotOptionsTest, CursorFlagOverControls) {
  DialogDriver d("FUNCPLOT");
  d.MouseMove(300, 300);
  EXPECT_EQ(g_CursorOverOtherControl, 0);
  d.HoverControl(IDC_FP_DATA);
  EXPECT_EQ(g_CursorOverOtherControl, 0);
  d.HoverControl(IDC_FP_CALCULATE);
  EXPECT_EQ(g_CursorOverOtherControl, 1);
  d.Control(IDC_FP_TITLE)->UserHover();  // a real hover through the widget
  EXPECT_EQ(g_CursorOverOtherControl, 1);
  d.Control(IDC_FP_DATA)->UserHover();
  EXPECT_EQ(g_CursorOverOtherControl, 0);
}

}  // namespace
