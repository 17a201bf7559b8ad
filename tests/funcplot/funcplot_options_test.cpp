// The function plot's option handlers, the mouse zoom on the window, the
// help box and the cursor flag.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    for (int i = 0; i < 4; ++i) d.SetText(PlotLimitField(i), limits[i]);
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
    ControlId id;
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

// A limit is read whole: "1,5" or "1.5x" is refused with the field's name
// and why, never read as the 1 or 1.5 it starts with, and the text stays
// for the user to mend, also through the paint that follows; the plot keeps
// the limits it has, and so do the integral's bounds. An empty field, or
// one of blanks only, is a free limit, 0.
TEST_F(FuncPlotOptionsTest, ALimitThatIsNoNumberIsRefusedWithItsFieldAndWhyAndKept) {
  const char* const names[4] = {"X-min", "X-max", "Y-min", "Y-max"};
  const char* const shown[4] = {"-1", "5", "-2", "30"};
  struct Case {
    std::int32_t language;
    const char* typed;
    const char* why;  // the box's last line; "" for no box
    float read;       // the limit read when there is no box
  };
  const Case cases[] = {
      {kLanguageEnglish, "1,5", "A decimal comma: write 1.5, not 1,5.", 0},
      {kLanguageNorwegian, "1,5", "Desimalkomma: skriv 1.5, ikke 1,5.", 0},
      {kLanguageEnglish, "1.5x", "Not a number: \"1.5x\".", 0},
      {kLanguageNorwegian, "1.5x", "Ikke et tall: \"1.5x\".", 0},
      {kLanguageEnglish, "nan", "Not a number: \"nan\".", 0},
      {kLanguageEnglish, "1e39", "Out of range: a number from -3.40282E+38 to 3.40282E+38.", 0},
      {kLanguageNorwegian, "-3.5E38",
       "Utenfor omr\xE5"
       "det: et tall fra -3.40282E+38 til 3.40282E+38.",
       0},
      // Every value a float holds reads, as the paint writes the limits
      // (FuncPlotNumbersTest reads large ones back): one too small for a
      // float as the nearest it holds.
      {kLanguageEnglish, "1E-307", "", 0.0f},
      {kLanguageEnglish, "", "", 0.0f},
      {kLanguageEnglish, "   ", "", 0.0f},
      {kLanguageNorwegian, " ", "", 0.0f},
      {kLanguageEnglish, "1.5", "", 1.5f},
      {kLanguageNorwegian, "1.5", "", 1.5f},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      for (bool enter : {false, true}) {
        SCOPED_TRACE(std::string(names[i]) + " \"" + c.typed + "\"" + (enter ? " Enter" : " Calculate") +
                     (c.language == kLanguageEnglish ? " en" : " no"));
        g_LanguageCode = c.language;
        DialogDriver d("FUNCPLOT");
        d.SetText(IDC_FP_FUNCTION, "x^2");
        for (int j = 0; j < 4; ++j) d.SetText(PlotLimitField(j), shown[j]);
        d.Click(IDC_FP_CALCULATE);
        d.Paint();
        const std::string lower = d.Text(IDC_FP_LOWER), upper = d.Text(IDC_FP_UPPER);
        ASSERT_EQ(lower, "-1");
        d.Focus(PlotLimitField(i));
        d.SetText(PlotLimitField(i), c.typed);
        if (enter)
          d.Enter();
        else
          d.Click(IDC_FP_CALCULATE);
        d.Paint();
        if (!*c.why) {
          EXPECT_TRUE(d.MessageBoxes().empty());
          EXPECT_EQ(g_PlotLimits[i], c.read);
          continue;
        }
        ASSERT_EQ(d.MessageBoxes().size(), 1u);
        const std::string& text = d.MessageBoxes()[0].text;
        const bool english = c.language == kLanguageEnglish;
        EXPECT_EQ(text.substr(0, text.find('\n')), english ? "ILLEGAL NUMBER" : "TALLFEIL");
        EXPECT_NE(text.find(std::string("\n\n") + names[i] + ": " + c.typed + "\n" + c.why),
                  std::string::npos)
            << text;
        EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
        EXPECT_EQ(d.Text(PlotLimitField(i)), c.typed);
        for (int j = 0; j < 4; ++j) {
          EXPECT_EQ(g_PlotLimits[j], static_cast<float>(std::atof(shown[j])));
          if (j != i) {
            EXPECT_EQ(d.Text(PlotLimitField(j)), shown[j]);
          }
        }
        EXPECT_EQ(d.Text(IDC_FP_LOWER), lower);
        EXPECT_EQ(d.Text(IDC_FP_UPPER), upper);
        // Mended, it is read.
        d.SetText(PlotLimitField(i), "1.5");
        d.Click(IDC_FP_CALCULATE);
        d.Paint();
        EXPECT_EQ(d.MessageBoxes().size(), 1u);
        EXPECT_EQ(g_PlotLimits[i], 1.5f);
      }
    }
  }
}

// A refused limit holds all four fields as typed: the user types several,
// one is refused, and neither the Calculate that refused nor a paint after
// the box writes any of them (a fresh plot's default -10 to 10, or the
// limits of the plot on show, once went over the fields); nothing new is
// drawn. Mended, the fields are read and the plot follows them.
TEST_F(FuncPlotOptionsTest, ARefusedLimitKeepsEveryLimitFieldAsTypedAndDrawsNothingNew) {
  g_LanguageCode = kLanguageEnglish;
  for (bool plotOnShow : {false, true}) {
    SCOPED_TRACE(plotOnShow ? "plot on show" : "fresh plot");
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, "x");
    if (plotOnShow) {
      d.Click(IDC_FP_CALCULATE);
      d.Paint();
      ASSERT_EQ(d.Text(IDC_FP_XMAX), "10");
    }
    const float before[4] = {g_PlotLimits[0], g_PlotLimits[1], g_PlotLimits[2], g_PlotLimits[3]};
    d.SetText(IDC_FP_XMIN, "1,5");
    d.SetText(IDC_FP_XMAX, "4");
    d.SetText(IDC_FP_YMAX, "7");
    const std::string yMin = d.Text(IDC_FP_YMIN);
    const std::size_t invalidated = d.Invalidated().size();
    d.Click(IDC_FP_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find("\n\nX-min: 1,5\nA decimal comma: write 1.5, not 1,5."),
              std::string::npos);
    EXPECT_EQ(d.Invalidated().size(), invalidated);
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(d.Text(IDC_FP_XMIN), "1,5");
      EXPECT_EQ(d.Text(IDC_FP_XMAX), "4");
      EXPECT_EQ(d.Text(IDC_FP_YMIN), yMin);
      EXPECT_EQ(d.Text(IDC_FP_YMAX), "7");
      if (pass == 0) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(g_PlotLimits[j], before[j]) << j;
      }
      d.Paint();  // the window shown again after the box
    }
    d.SetText(IDC_FP_XMIN, "1.5");
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    EXPECT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(g_PlotLimits[0], 1.5f);
    EXPECT_EQ(g_PlotLimits[1], 4.0f);
    EXPECT_EQ(d.Text(IDC_FP_XMIN), "1.5");
    EXPECT_EQ(d.Text(IDC_FP_XMAX), "4");
  }
}

// The data logger's fixed Y limits are read the same way: a text that is
// no number changes neither limit; an empty field frees its limit.
TEST_F(FuncPlotOptionsTest, ALoggerLimitThatIsNoNumberIsRefused) {
  g_LoggerOn = 1;
  GlobalGuard<float> fixedYmin{g_LoggerFixedLimits[LIMIT_YMIN], FLT_MAX};
  GlobalGuard<float> fixedYmax{g_LoggerFixedLimits[LIMIT_YMAX], FLT_MAX};
  struct Case {
    ControlId field;
    const char* typed;
    const char* box;  // the line naming the field; "" for no box
    float fixed;      // the limit afterwards
  };
  const Case cases[] = {
      {IDC_FP_LOGGER_YMIN, "1,5", "Y-Min: 1,5\nA decimal comma: write 1.5, not 1,5.", 0.0f},
      {IDC_FP_LOGGER_YMAX, "1,5", "Y-Max: 1,5\nA decimal comma: write 1.5, not 1,5.", 50.0f},
      {IDC_FP_LOGGER_YMIN, "1.5x", "Y-Min: 1.5x\nNot a number: \"1.5x\".", 0.0f},
      {IDC_FP_LOGGER_YMAX, "abc", "Y-Max: abc\nNot a number: \"abc\".", 50.0f},
      {IDC_FP_LOGGER_YMIN, "", "", FLT_MAX},
      {IDC_FP_LOGGER_YMAX, "1.5", "", 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, "0 10\r\n1 20\r\n2 80");
    d.SetText(IDC_FP_LOGGER_YMIN, "0");
    d.SetText(IDC_FP_LOGGER_YMAX, "50");
    d.Click(IDC_FP_SET_LIMITS);
    d.SetText(c.field, c.typed);
    d.Click(IDC_FP_SET_LIMITS);
    const int limit = c.field == IDC_FP_LOGGER_YMIN ? LIMIT_YMIN : LIMIT_YMAX;
    EXPECT_EQ(g_LoggerFixedLimits[limit], c.fixed);
    EXPECT_EQ(g_LoggerFixedLimits[LIMIT_YMIN + LIMIT_YMAX - limit], limit == LIMIT_YMIN ? 50.0f : 0.0f);
    EXPECT_EQ(d.Text(c.field), c.typed);
    if (!*c.box) {
      EXPECT_TRUE(d.MessageBoxes().empty());
      continue;
    }
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find(std::string("\n\n") + c.box), std::string::npos)
        << d.MessageBoxes()[0].text;
  }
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

  const ControlId radios[4] = {IDC_FP_MARGIN_0, IDC_FP_MARGIN_2, IDC_FP_MARGIN_5, IDC_FP_MARGIN_10};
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
