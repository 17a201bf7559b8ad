// The function-plot window's paint: it reads the fields, samples f(x), runs
// the data pipeline, writes the fit and integral readouts and draws the
// plot, on the screen and, at a larger scale, into a picture to print or
// copy.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/elements.h"
#include "core/expr.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "funcplot/curvesample.h"
#include "funcplot/datapipeline.h"
#include "funcplot/funcplot.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "plots/plotpictures.h"

using namespace funcplot;

namespace {

// Texts of the fields are read up to these lengths.
constexpr std::size_t kFieldTextMax = 251;
constexpr std::size_t kLimitTextMax = 37;
// Beyond this many characters the data field warns.
constexpr std::size_t kDataTextWarnLength = 28106;

// A pixel coordinate from a store value; values that are not usable numbers
// land far outside the window instead of reaching an undefined conversion.
int Pixel(double v) {
  if (!(std::fabs(v) < 1e8)) return v > 0 ? 100000000 : -100000000;
  return static_cast<int>(v);
}

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

// ---- The paint --------------------------------------------------------------------------

void Cwm_FUNCPLOTDlg::OnPaint(VDC& dc, const VRect& update) {
  SetCursorShape(VCursor::Wait);
  ResetPlotStores();
  g_HaveFunction = 0;
  float* limits = g_PlotLimits;

  // Limits given the wrong way round are exchanged in the fields.
  for (int pair = 0; pair < 2; ++pair) {
    float& lo = limits[2 * pair];
    float& hi = limits[2 * pair + 1];
    if (lo > hi) {
      std::swap(lo, hi);
      ShowLimit(2 * pair, LimitText(lo, hi - lo));
      ShowLimit(2 * pair + 1, LimitText(hi, hi - lo));
    }
  }
  const bool xFlat = limits[0] == limits[1];
  const bool yFlat = limits[2] == limits[3];
  const bool allZero = limits[0] == 0 && limits[1] == 0 && limits[2] == 0 && limits[3] == 0;
  if (allZero || xFlat != yFlat) g_PlotScaleState = SCALE_AUTO;

  const bool showData = g_PlotShowMode == 0 || g_PlotShowMode == 2;
  const bool showFunction = g_PlotShowMode == 0 || g_PlotShowMode == 1;
  const std::string fieldData = GetDlgItemText(IDC_FP_DATA).substr(0, PLOT_DATA_TEXT_MAX);
  g_PlotDataText = fieldData;
  // f(x) and g(x,y) reach the evaluator whole or not at all: cut, each would
  // be another expression, plotted or applied to the data as if it were the
  // one typed.
  const std::string typedFunction = showFunction ? GetDlgItemText(IDC_FP_FUNCTION) : "";
  const std::string function = typedFunction.size() > kFieldTextMax ? "" : typedFunction;
  g_PlotTitle = GetDlgItemText(IDC_FP_TITLE).substr(0, kFieldTextMax);
  g_XAxisText = GetDlgItemText(IDC_FP_XTEXT).substr(0, kFieldTextMax);
  g_YAxisText = GetDlgItemText(IDC_FP_YTEXT).substr(0, kFieldTextMax);
  const std::string typedGxy = GetDlgItemText(IDC_FP_GXY);
  const std::string gxy = typedGxy.size() > kFieldTextMax ? "" : typedGxy;

  g_HaveFunction = HasVisibleChar(function);
  const bool gGiven = HasVisibleChar(gxy) != 0;
  bool dataGiven = HasDigit(g_PlotDataText) != 0;
  g_FunctionSampleStatus = 1;

  if (!dataGiven && (gGiven || g_HaveFunction) && g_PlotScaleState == SCALE_AUTO && limits[0] == limits[1]) {
    ShowLimit(0, "-10");
    ShowLimit(1, "10");
    limits[0] = -10.0f;
    limits[1] = 10.0f;
  }
  gxyError_ = 0;
  if (gGiven && !dataGiven) {
    // g(x,y) alone: a table of g over the X range becomes the data, in the
    // plot's own angle unit; a g that fails leaves the field as it was.
    // The limits are kept in single precision: the rows stand where their
    // decimals put them, -0.01f as -0.01.
    gxyError_ = ExprTable(g_PlotDataText, gxy, TableXs::BetweenSingle(limits[0], limits[1], 1001),
                          PLOT_DATA_TEXT_MAX + 1, g_UseRadians);
    if (gxyError_ != 0) {
      g_PlotDataText.clear();
    } else {
      dataGiven = true;
      SetDlgItemText(IDC_FP_DATA, g_PlotDataText);
      if (showData) {
        ShowLimit(2, GetDlgItemText(IDC_FP_XMIN).substr(0, kLimitTextMax));
        ShowLimit(3, GetDlgItemText(IDC_FP_XMAX).substr(0, kLimitTextMax));
      } else {
        g_PlotDataText.clear();
      }
    }
  }
  if (!showData || !HasMoreDataPairsThan(g_PlotDataText, g_DerivativeMode)) {
    dataGiven = false;
    g_PlotDataText.clear();
  }

  // f(x): its Y range sets the view when it is plotted alone, or widens the
  // data's range.
  double fSum = 0.0, fAbs = 0.0, unusedValue = 0.0;
  float yRange[2] = {0.0f, 0.0f};
  FunctionRange fx;
  if (g_HaveFunction && (!dataGiven || !showData)) {
    if (g_PlotScaleState == SCALE_AUTO) limits[2] = limits[3] = 0.0f;
    // f's Y range is the one over the X range the axis will show, which the
    // pipeline decides from these limits.
    float sampled[4] = {limits[0], limits[1], limits[2], limits[3]};
    ShownAxisRange(sampled[0], sampled[1]);
    g_FunctionSampleStatus =
        SampleExpressionCurve(1, g_UseRadians, g_DerivativeMode, 1, function, fSum, fAbs, 0.0f, 0.0f,
                              unusedValue, sampled, yRange, g_PlotFrame, g_PlotCurves);
    if (g_PlotScaleState == SCALE_AUTO) {
      const float pad = (yRange[1] - yRange[0]) / 40.0f;
      limits[2] = yRange[0] - pad;
      limits[3] = yRange[1] + pad;
      g_PlotScaleState = SCALE_KEEP;
    }
  } else if (g_PlotShowMode == 0 && dataGiven && g_HaveFunction) {
    if (g_PlotScaleState == SCALE_AUTO) {
      const float m = g_AutoscaleMargin;
      const float d = (limits[1] - limits[0]) * (1.0f + m) / (1.0f + 2.0f * m);
      limits[0] += d;
      limits[1] -= d;
    }
    g_FunctionSampleStatus =
        SampleExpressionCurve(1, g_UseRadians, g_DerivativeMode, 1, function, fSum, fAbs, 0.0f, 0.0f,
                              unusedValue, limits, yRange, g_PlotFrame, g_PlotCurves);
    if (g_PlotScaleState == SCALE_AUTO) fx = {yRange[0], yRange[1], 1.0f};
  }

  PlotDataResult data;
  FuncPlotDataEngine(g_PlotDataText, gxy, fx, data);
  if (data.gxyStatus != 0) gxyError_ = data.gxyStatus;
  const int lastIndex = static_cast<int>(g_PlotPoints[0][1]);
  SetDlgItemText(IDC_FP_POINT_COUNT, "Points: " + std::to_string(std::max(lastIndex - 1, 0)));
  if (lastIndex > 0 || g_HaveFunction) {
    // The limits become the range the axes show, also where a tiny span was
    // widened for the ticks: the limit fields, the integral and the zoom go
    // by the range the plot is drawn against.
    limits[LIMIT_XMIN] = data.shown.xmin;
    limits[LIMIT_XMAX] = data.shown.xmax;
    limits[LIMIT_YMIN] = data.shown.ymin;
    limits[LIMIT_YMAX] = data.shown.ymax;
  }

  // The integral runs over the interpolated part of the data, else the view.
  double lo = data.firstX, hi = data.lastX;
  const double lo0 = lo, hi0 = hi;
  if (lo != hi && g_FitModelCode > 1000) {
    if (limits[1] <= hi) hi = limits[1];
    if (limits[0] >= lo) lo = limits[0];
  } else {
    lo = limits[0];
    hi = limits[1];
  }
  double fInt = 0.0;
  int integralStatus = 0;
  std::string integralMessage;
  if (g_FunctionSampleStatus == 0) {
    // Drawn against the range the pipeline drew the axes, points and fit by;
    // a view in which f has no value at all is said like any other failure.
    const float view[4] = {data.view.xmin, data.view.xmax, data.view.ymin, data.view.ymax};
    g_FunctionSampleStatus = SampleExpressionCurve(1, g_UseRadians, g_DerivativeMode, 1, function, fSum, fAbs,
                                                   static_cast<float>(lo), static_cast<float>(hi),
                                                   unusedValue, view, yRange, g_PlotFrame, g_PlotCurves);
  }
  if (g_FunctionSampleStatus == 0) {
    if (g_DerivativeMode == 0 && g_IntegralOff == 0) {
      integralStatus = ExprIntegrate(function, integralMessage, fInt, g_UseRadians, lo, hi);
    }
  }

  // Warnings, once for each data text that deserves one; none while the
  // logger fills the field (a box would stop nothing and hide the plot).
  const bool english = g_LanguageCode != kLanguageNorwegian;
  RefuseTooLongExpression("f(x)", typedFunction, warnedFunctionText_, false);
  RefuseTooLongExpression("g(x,y)", typedGxy, warnedGxyText_, false);
  if (g_LoggerRunning == 1) {
    warnedDataText_ = fieldData;
  } else if (lastIndex > 1002 || g_PlotDataText.size() > kDataTextWarnLength) {
    if (fieldData != warnedDataText_) {
      warnedDataText_ = fieldData;
      if (lastIndex > 1002) {
        const std::string text =
            english ? "Possible input error or\n\nTOO MANY X,Y-points\n\nMax 1000 X,Y-points!"
                    : "FOR MANGE X,Y-punkter\n\nMax 1000 X,Y-punkter!";
        ShowMessageBox(this, text, "VALDRO", MB_OK);
      } else if (english) {
        ShowMessageBox(this, "TOO MANY CHARACTERS IN DATA: (X Y) EDIT FIELD", EditionCaption(true), MB_OK);
      } else {
        ShowMessageBox(this, "FOR MANGE TEGN I EDITERINGSFELTET DATA: (X Y)", EditionCaption(false), MB_OK);
      }
    }
  } else {
    warnedDataText_.clear();
  }

  // The readout starts empty and the fit's texts are written at every paint
  // (empty without a fit), so that nothing of an earlier data set stays
  // beside the plot of this one.
  if (g_IntegralOff == 0) {
    SetDlgItemText(IDC_FP_INTEGRAL_LABEL, "    ?(x)dx  =");
    SetDlgItemText(IDC_FP_INTEGRAL_VALUE, "");
    SetDlgItemText(IDC_FP_UPPER, "");
    SetDlgItemText(IDC_FP_LOWER, "");
  }
  const bool textsOnly = lastIndex == 0 && !g_HaveFunction;
  SetDlgItemText(IDC_FP_FIT_TEXT, data.fitTexts.function);
  SetDlgItemText(IDC_FP_R2, data.fitTexts.rSquared);
  SetDlgItemText(IDC_FP_SSE, data.fitTexts.sse);
  if (!textsOnly && g_IntegralOff == 0) {
    // As the limit fields write the X range.
    const double xSpan = static_cast<double>(limits[1]) - limits[0];
    SetDlgItemText(IDC_FP_UPPER, LimitText(hi, xSpan));
    SetDlgItemText(IDC_FP_LOWER, LimitText(lo, xSpan));
    double gInt = data.splineIntegral;
    if (!data.fitTexts.function.empty() && integralStatus == 0 && g_FitModelCode < 1000) {
      // The fit as drawn, not its text, whose rounded coefficients cannot
      // carry a polynomial far from X = 0.
      integralStatus =
          ExprIntegrate(FitFunctionExpression(data.function), integralMessage, gInt, g_UseRadians, lo, hi);
    }
    const double dSum = data.curveSums.sum, dAbs = data.curveSums.absSum;
    // A zigzagging f(x) has no trapezoid sum worth showing.
    const bool oscillating = fSum == CURVE_OSCILLATION_MARK;
    double fIntUsed = g_DerivativeMode == 0 ? fInt : fSum;
    const bool fUsesSum = g_DerivativeMode != 0;
    if (dAbs != 0.0 && std::fabs(dSum) / dAbs < 1e-6) gInt = 0.0;
    if (!oscillating && fAbs != 0.0 && std::fabs(fSum) / fAbs < 1e-6) fIntUsed = 0.0;
    const bool exact = g_DerivativeMode == 0;
    std::string label;
    std::string value;
    bool outside = false;
    bool unknown = false;
    const bool functionOk = g_HaveFunction && g_FunctionSampleStatus == 0;
    if (lastIndex > 2 && functionOk) {
      label = exact ? "(f(x)-g(x))dx=" : "(f(x)-g(x))dx~";
      if (oscillating) {
        unknown = true;
      } else if (std::fabs(fSum - dSum) / (fAbs + dAbs) < 1e-5) {
        value = "0.0000";
      } else {
        value = FormatNumber("%f", fIntUsed - gInt);
      }
      outside = (hi0 < lo || lo0 > hi) && g_FitModelCode > 1000;
    } else if (lastIndex > 2) {
      label = exact ? "    g(x)dx  =" : "    g(x)dx  ~";
      value = FormatNumber("%f", gInt);
      outside = (hi0 < lo || lo0 > hi) && g_FitModelCode > 1000;
    } else if (functionOk) {
      label = exact ? "    f(x)dx  =" : "    f(x)dx  ~";
      if (oscillating && fUsesSum)
        unknown = true;
      else
        value = FormatNumber("%f", fIntUsed);
    }
    if (data.fitTexts.function.empty() && g_FitModelCode < 1000) {
      if (g_FunctionSampleStatus == 0 && !(oscillating && fUsesSum)) {
        label = exact ? "    f(x)dx  =" : "    f(x)dx  ~";
        value = FormatNumber("%G", fIntUsed);
      } else {
        unknown = true;
      }
    }
    if (unknown) {
      label = "    ?(x)dx  =";
      value.clear();
    }
    if (!label.empty()) SetDlgItemText(IDC_FP_INTEGRAL_LABEL, label);
    if (!value.empty()) {
      // Four decimals, rounded both ways; the shorter text wins.
      const double v = std::atof(value.c_str());
      const std::string a = FormatNumber("%.5G", std::ceil(v * 10000.0 - 0.1) / 10000.0 + 0.0);
      const std::string b = FormatNumber("%.5G", std::ceil(v * 10000.0 + 0.1) / 10000.0 + 0.0);
      value = a.size() < b.size() ? a : b;
      if (outside) {
        SetDlgItemText(IDC_FP_UPPER, "");
        SetDlgItemText(IDC_FP_LOWER, "");
        SetDlgItemText(IDC_FP_INTEGRAL_LABEL, english ? "X OUTSIDE" : "X   UTENF.");
        SetDlgItemText(IDC_FP_INTEGRAL_VALUE, english ? " INTERP.AREA" : " INTERP.OMR.");
      } else if (integralStatus > 0 && g_DerivativeMode == 0) {
        SetDlgItemText(IDC_FP_INTEGRAL_VALUE, integralMessage);
      } else {
        SetDlgItemText(IDC_FP_INTEGRAL_VALUE, value);
      }
    }
  }

  DrawPlot(dc, textsOnly);
  DrawExpressionErrors(dc, g_HaveFunction ? g_FunctionSampleStatus : 0, gxyError_);
  g_PlotScaleState = SCALE_KEEP;
  if (g_IntegralOff != 0) {
    SetDlgItemText(IDC_FP_INTEGRAL_LABEL, "INTEGRAL");
    SetDlgItemText(IDC_FP_INTEGRAL_VALUE, english ? "DEACTIVATED" : "DEAKTIVERT");
    SetDlgItemText(IDC_FP_UPPER, "");
    SetDlgItemText(IDC_FP_LOWER, "");
  }
  FitIntegralReadout();
  SetCursorShape(VCursor::Arrow);
  CSimModalDlg::OnPaint(dc, update);
}

void Cwm_FUNCPLOTDlg::FitIntegralReadout() {
  // The caption's first letter just clear of the integral sign (its leading
  // blanks behind it), the caption as wide as its text, and the value from
  // there to the readout's edge: a long value ("DIVZERO-ERROR") has room,
  // and neither ever covers the other.
  VControl* sign = GetDlgItem(IDC_FP_INTEGRAL_SIGN);
  VControl* caption = GetDlgItem(IDC_FP_INTEGRAL_LABEL);
  VControl* value = GetDlgItem(IDC_FP_INTEGRAL_VALUE);
  if (!sign || !caption || !value) return;
  const VRect c = caption->RectInDialog();
  const VRect v = value->RectInDialog();
  // Measured from the sign on the whole row, where no word of it wraps.
  const int left = sign->RectInDialog().right;
  caption->MoveWindow({left, c.top, v.right, c.bottom});
  VControl::TextLayout text;
  int inkLeft = left + 2, inkRight = left;
  if (caption->GetTextLayout(&text) && !text.words.empty()) {
    inkLeft = text.words.front().left;
    for (const VRect& word : text.words) inkRight = std::max(inkRight, word.right);
  }
  const int shift = left + 2 - inkLeft;
  const int split = std::min(inkRight + shift + 5, v.right);
  caption->MoveWindow({left + shift, c.top, split, c.bottom});
  value->MoveWindow({split, v.top, v.right, v.bottom});
}

bool Cwm_FUNCPLOTDlg::RefuseTooLongExpression(const char* name, const std::string& typed, std::string& warned,
                                              bool always) {
  if (typed.size() <= kFieldTextMax) {
    warned.clear();
    return false;
  }
  if (always || typed != warned) {
    warned = typed;
    const bool english = g_LanguageCode != kLanguageNorwegian;
    ShowMessageBox(this, PlottedExpressionTooLongText(english, name, kFieldTextMax, typed.size()),
                   EditionCaption(english), MB_OK | MB_ICONWARNING);
  }
  return true;
}

void Cwm_FUNCPLOTDlg::DrawExpressionErrors(VDC& dc, int functionCode, int gxyCode) {
  // The evaluator's own words, in red across the middle of the frame where
  // the curve would be.
  std::vector<std::string> lines;
  for (const auto& [code, name] :
       {std::pair<int, const char*>{functionCode, "f(x): "}, {gxyCode, "g(x,y): "}}) {
    if (code <= 0) continue;
    std::string text;
    ExprErrorText(text, code, g_LanguageCode);
    if (text.empty()) ExprErrorText(text, EXPR_ERROR_TOO_LONG, g_LanguageCode);
    lines.push_back(name + text);
  }
  if (lines.empty()) return;
  const int left = g_PlotFrame[FRAME_LEFT];
  const int width = g_PlotFrame[FRAME_WIDTH];
  const int middle = g_PlotFrame[FRAME_BOTTOM] - g_PlotFrame[FRAME_HEIGHT] / 2;
  dc.SelectFont(PlotFont(g_PlotFontHeights[2], 0, 700));
  dc.SetBkMode(TRANSPARENT);
  const ColorRef before = dc.SetTextColor(0x0000FF);
  const int step = dc.GetTextHeight() + 4;
  int y = middle - step * static_cast<int>(lines.size()) / 2;
  for (const std::string& line : lines) {
    dc.TextOut(left + (width - dc.GetTextExtent(line).cx) / 2, y, line);
    y += step;
  }
  dc.SetTextColor(before);
}

void Cwm_FUNCPLOTDlg::DrawPlot(VDC& dc, bool textsOnly, const PlotScale& m) {
  const int left = g_PlotFrame[FRAME_LEFT];
  const int bottom = g_PlotFrame[FRAME_BOTTOM];
  const int width = g_PlotFrame[FRAME_WIDTH];
  const int height = g_PlotFrame[FRAME_HEIGHT];
  const int right = left + width;
  const int top = bottom - height;
  int leftmostLabel = left;
  auto line = [&](double x0, double y0, double x1, double y1) {
    dc.MoveTo(m.X(x0), m.Y(y0));
    dc.LineTo(m.X(x1), m.Y(y1));
  };
  if (!textsOnly) {
    if (g_LoggerAlertOn == 1 && !m.picture) {
      dc.SelectSolidBrush(0x0000FF);
      dc.Rectangle(left, top, right, bottom);
    }
    const int xLast = g_PlotTicks[0][1];
    const int yLast = g_PlotTicks[2][1];
    if (g_ShowGrid == 1) {
      // In a picture each grid line is two or three 1-pixel lines side by side.
      dc.SelectPen(g_GridLineSolid == 1 ? PS_SOLID : PS_DOT, 1, 0x000000);
      for (int offset : m.GridOffsets()) {
        for (int k = 2; k <= xLast && k < PLOT_TICK_CAPACITY; ++k) {
          const int x = m.X(g_PlotTicks[0][k]) + offset;
          dc.MoveTo(x, m.Y(g_PlotTicks[1][k]));
          dc.LineTo(x, m.Y(top));
        }
        for (int k = 2; k <= yLast && k < PLOT_TICK_CAPACITY; ++k) {
          const int y = m.Y(g_PlotTicks[3][k]) + offset;
          dc.MoveTo(m.X(g_PlotTicks[2][k]), y);
          dc.LineTo(m.X(right), y);
        }
      }
    }
    for (int i = 0; i < 4; ++i) {
      // To a thousandth of the span: also a plot whose span is tiny against
      // its size says the range it shows, and keeps it when read again. A
      // limit the field already says exactly (2 pi typed as 6.283185) stays
      // as typed: the plot was drawn by it, and a save keeps what was typed.
      std::string text =
          LimitText(g_PlotLimits[i], static_cast<double>(g_PlotLimits[i | 1]) - g_PlotLimits[i & 2]);
      const std::string typed = GetDlgItemText(PlotLimitField(i));
      double read = 0.0;
      const bool saysIt = typed.find_first_not_of(" \t") != std::string::npos &&
                          ReadTypedNumber(typed, read, NUMBER_SCAN_FLOAT_VALUE) &&
                          static_cast<float>(read) == g_PlotLimits[i];
      if (saysIt) text = typed;
      ShowLimit(i, text);
      g_PrevPlotLimits[i] = saysIt ? g_PlotLimits[i] : static_cast<float>(std::atof(text.c_str()));
    }
    const int thick = m.Width(2, 2 * m.s + 2);
    if (g_ShowFrame == 1) {
      dc.SelectPen(PS_SOLID, thick, 0x000000);
      line(left, top, right, top);
      line(left, bottom, right, bottom);
      line(left, top, left, bottom);
      line(right, top, right, bottom);
    }

    const int lastPoint = std::min(static_cast<int>(g_PlotPoints[0][1]), PLOT_POINT_CAPACITY - 1);
    auto inside = [&](int k) {
      const float x = g_PlotPoints[0][k];
      const float y = g_PlotPoints[1][k];
      return y > 0.0f && x >= left && x <= right && y >= top && y <= bottom;
    };
    bool allInside = true;
    for (int k = 2; k <= lastPoint; ++k) allInside = allInside && inside(k);
    auto drawCurve = [&](int row) {
      const int count = static_cast<int>(g_PlotCurves[row][1]);
      for (int k = 2; k < count + 2 && k + 1 < PLOT_CURVE_CAPACITY; ++k) {
        const float x0 = g_PlotCurves[row][k], x1 = g_PlotCurves[row][k + 1];
        const float y0 = g_PlotCurves[row + 1][k], y1 = g_PlotCurves[row + 1][k + 1];
        if (y0 <= 0.0f || x0 == PLOT_NOT_SET || x1 == PLOT_NOT_SET) continue;
        line(x0, y0, x1, y1);
      }
    };
    dc.SelectPen(PS_SOLID, thick, 0x000000);
    if (g_FitModelCode == FIT_POLYLINE && allInside) {
      for (int k = 2; k < lastPoint; ++k) {
        line(g_PlotPoints[0][k], g_PlotPoints[1][k], g_PlotPoints[0][k + 1], g_PlotPoints[1][k + 1]);
      }
    } else {
      drawCurve(0);
    }
    if (g_FunctionSampleStatus <= 0 && g_HaveFunction) {
      dc.SelectPen(PS_SOLID, thick, 0x0000FF);
      drawCurve(2);
    }
    if (g_ShowPoints == 1) {
      for (int k = 2; k <= lastPoint; ++k) {
        if (inside(k)) DrawPointSymbol(dc, g_PlotPoints[0][k], g_PlotPoints[1][k], m);
      }
    }
    if (g_FitModelCode == FIT_VERTICAL_LINES) {
      dc.SelectPen(PS_SOLID, m.Width(2, 2 * m.s), 0x000000);
      const int zero = std::clamp(Pixel(g_ZeroLineY), top, bottom);
      for (int k = 2; k <= lastPoint; ++k) {
        const float x = g_PlotPoints[0][k];
        if (x < left || x > right) continue;
        line(x, std::clamp(Pixel(g_PlotPoints[1][k]), top, bottom), x, zero);
      }
    }

    dc.SelectFont(PlotFont(m.FontHeight(0)));
    dc.SelectPen(PS_SOLID, m.Width(1, m.s), 0x000000);
    for (int k = 2; k <= xLast && k < PLOT_TICK_CAPACITY; ++k) {
      const int x = g_PlotTicks[0][k], y = g_PlotTicks[1][k];
      line(x, y, x, y + 5);
      const std::string label = g_PlotTickLabels[0][k];
      const int a = (Contains(label, '.') ? 2 : 0) + (Contains(label, '-') ? 2 : 0);
      dc.TextOut(m.X(x - 4 * static_cast<int>(label.size()) + a), m.Y(y + 5), label);
    }
    for (int k = 2; k <= yLast && k < PLOT_TICK_CAPACITY; ++k) {
      const int x = g_PlotTicks[2][k], y = g_PlotTicks[3][k];
      line(x, y, x - 5, y);
      const std::string label = g_PlotTickLabels[1][k];
      const int a = (Contains(label, '.') ? 4 : 0) + (Contains(label, '-') ? 2 : 0);
      const int labelX = x - 8 * static_cast<int>(label.size()) - 5 + a;
      dc.TextOut(m.X(labelX), m.Y(y - 8), label);
      leftmostLabel = std::min(leftmostLabel, labelX);
    }
  }
  // Title, X-axis text and the rotated Y-axis text, placed by their widths
  // in screen pixels.
  dc.SelectFont(PlotFont(m.FontHeight(2)));
  double textWidth = dc.GetTextExtent(g_PlotTitle).cx / m.s;
  dc.TextOut(m.X(static_cast<int>(left + width / 2.0 - textWidth / 2.0)), m.Y(25), g_PlotTitle);
  dc.SelectFont(PlotFont(m.FontHeight(1)));
  textWidth = dc.GetTextExtent(g_XAxisText).cx / m.s;
  dc.TextOut(m.X(static_cast<int>(left + width / 2.0 - textWidth / 2.0)), m.Y(bottom + 24), g_XAxisText);
  dc.SelectFont(PlotFont(m.FontHeight(1), 900));
  textWidth = dc.GetTextExtent(g_YAxisText).cx / m.s;
  const int yTextX = leftmostLabel - 28 > 0 ? leftmostLabel - 5 - 28 : -4;
  dc.TextOut(m.X(yTextX), m.Y(static_cast<int>(bottom - height / 2.0 + textWidth / 2.0)), g_YAxisText);
}

// ---- The picture ----------------------------------------------------------------------------

int PlotScale::X(double x) const { return Pixel(picture ? x * s : x); }
int PlotScale::Y(double y) const { return Pixel(picture ? y * s - (25 * s - 6) : y); }
int PlotScale::Width(int screen, double pictureWidth) const {
  return picture ? static_cast<int>(pictureWidth) : screen;
}
int PlotScale::FontHeight(int index) const {
  return picture ? static_cast<int>(g_PlotFontHeights[index] * s) : g_PlotFontHeights[index];
}
std::vector<int> PlotScale::GridOffsets() const {
  if (!picture) return {0};
  std::vector<int> offsets;
  if (s > 0.98) offsets.push_back(-1);
  if (s > 1.98) offsets.push_back(0);
  if (s > 2.98) offsets.push_back(1);
  return offsets;
}

void Cwm_FUNCPLOTDlg::DrawPointSymbol(VDC& dc, float x, float y, const PlotScale& m) {
  if (!m.picture) {
    static VBitmap symbol;
    static const bool loaded = VBitmap::LoadResource("BA_CO7", &symbol);
    if (loaded) dc.BitBlt(Pixel(x - 3.0f + 0.5f), Pixel(y - 3.0f), 7, 7, symbol, 0, 0, SRCCOPY);
    return;
  }
  // The 64-pixel symbol shrunk to 16 x 16; its white pixels leave the
  // picture as it is.
  static const PlotPicture* const symbol = FindPlotPicture(PlotSymbolName(0, 64));
  if (!symbol) return;
  DrawPlotPicture(dc, *symbol, Pixel(x * m.s - 8 + 0.5), Pixel(y * m.s - 8 + 0.5 - (25 * m.s - 6)), 16, 16);
}

void Cwm_FUNCPLOTDlg::DrawPicture(VDC& dc, double s) {
  const bool textsOnly = !(g_PlotPoints[0][1] > 0.0f || g_HaveFunction == 1);
  DrawPlot(dc, textsOnly, PlotScale{s, true});
}

void Cwm_FUNCPLOTDlg::PaintPlotNow() {
  const VRect r = GetClientRect();
  VBitmap image(std::max(r.Width(), 1), std::max(r.Height(), 1), 0xFFFFFF);
  VImageDC dc(image);
  PaintInto(dc);
}
