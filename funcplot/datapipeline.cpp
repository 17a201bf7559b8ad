#include "funcplot/datapipeline.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/expr.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/tabletokens.h"
#include "core/textutil.h"

namespace funcplot {

namespace {

// Characters from this index on are neither cleaned nor read.
constexpr std::size_t kScanEnd = 28108;

// Pixel coordinates from float arithmetic, truncated; a value that is not
// a usable number (a degenerate view) lands far outside every frame instead
// of reaching an undefined conversion.
int TruncPixel(float v) {
  if (!(std::fabs(v) < 1e9f)) return v > 0.0f ? 1000000000 : -1000000000;
  return static_cast<int>(v);
}

bool HasLetterOrDigit(const std::string& text) {
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// Replaces the n points by the n - 1 difference quotients between
// neighbours; a pair with equal X gives no point.
int Differentiate(PointList& p, int n) {
  int m = 0;
  for (int k = 1; k < n; ++k) {
    const float dx = p[k] - p[k - 1];
    if (dx == 0.0f) continue;
    const float x = (p[k] + p[k - 1]) * 0.5f;
    const float y = (p[SPLINE_STRIDE + k] - p[SPLINE_STRIDE + k - 1]) / dx;
    p[m] = x;
    p[SPLINE_STRIDE + m] = y;
    ++m;
  }
  return m;
}

void SortPoints(PointList& p, int n) {
  if (n < 2) return;
  static std::int32_t order[SPLINE_STRIDE];
  static float ys[SPLINE_STRIDE];
  for (int k = 0; k < n; ++k) {
    order[k] = k;
    ys[k] = p[SPLINE_STRIDE + k];
  }
  SortByKey(p.data(), order, 0, n - 1);
  for (int k = 0; k < n; ++k) p[SPLINE_STRIDE + k] = ys[order[k]];
}

// Widens lo..hi by pad on each side. Beside the largest float a pad would
// make a limit, or the span the pixel mapping divides by, infinite: there
// the ends go as far as a float holds them and their span.
void WidenWithinFloat(float& lo, float& hi, float pad) {
  const float wideLo = lo - pad;
  const float wideHi = hi + pad;
  if (std::isfinite(wideHi - wideLo)) {
    lo = wideLo;
    hi = wideHi;
    return;
  }
  const double most = FLT_MAX;
  const double room = std::max(most - (static_cast<double>(hi) - lo), 0.0) / 2.0;
  const double d = pad > room ? room : pad > 0.0f ? pad : 0.0;
  lo = static_cast<float>(std::max(lo - d, -most));
  hi = static_cast<float>(std::min(hi + d, most));
}

void WidenEqualEnds(float& lo, float& hi, float otherLo, float otherHi) {
  if (hi != lo) return;
  const float half = otherHi != otherLo ? (otherHi - otherLo) * 0.5f : 1.0f;
  hi += half;
  lo -= half;
}

struct TickRule {
  float unit = 0.0f;
  float step = 0.0f;
};

TickRule TickRuleOf(float span) {
  TickRule rule;
  if (!(span > 0.0f) || !std::isfinite(span)) return rule;
  const float lg = std::log10(span);
  const int k = static_cast<int>(lg - 0.5f);
  const float decade = static_cast<float>(std::pow(10.0, k));
  float e = span <= 2.0f * decade ? 1.00001f : 0.0f;
  if (span >= 11.0f * decade) e = 0.0f;
  const int t = static_cast<int>(lg - e);
  rule.unit = static_cast<float>(std::pow(10.0, t));
  const float r = span / rule.unit;
  const float f = r <= 2.0f ? 0.2f : r <= 2.5f ? 0.25f : r <= 5.0f ? 0.5f : 1.0f;
  rule.step = f * rule.unit;
  return rule;
}

// Widens a range whose span is tiny against its larger end (by 5E-5 of its
// decade on each side), so that the ticks' labels tell values apart.
void WidenTinySpan(float& lo, float& hi) {
  const float m = std::fabs(hi) > std::fabs(lo) ? hi : lo;
  if (m != 0.0f && std::fabs((hi - lo) / m) < 5e-5f) {
    const float delta = static_cast<float>(std::pow(10.0, std::floor(std::log10(std::fabs(m)))) * 5e-5);
    WidenWithinFloat(lo, hi, delta);
  }
}

}  // namespace

void ShownAxisRange(float& lo, float& hi) {
  if (hi == lo) {
    hi += 1.0f;
    lo -= 1.0f;
  }
  WidenTinySpan(lo, hi);
}

PlotNumberScan ScanPlotNumbers(std::string& text, PointList& points, int maxPairs) {
  PlotNumberScan scan;
  TableTokenRule rule{TableSeparators::NonNumber, NUMBER_SCAN_FLOAT_VALUE, kScanEnd};
  rule.nulEnds = true;
  TableTokenReader reader(text, rule);
  maxPairs = std::clamp(maxPairs, 0, NUMBER_LIST_MAX_PAIRS);
  const std::size_t end = TextReadEnd(text, kScanEnd);
  // The lines of the numbers read.
  OddLineCheck lines;
  for (TableToken t; scan.pairs < maxPairs && reader.Next(t);) {
    // The points are single precision: every value a float holds reads,
    // however written ("3.4028235E38" is the largest), and one beyond it
    // is refused like any token that is no number, never made infinite.
    // So is a token longer than a number is written, not cut short.
    if (!t.IsNumber()) {
      scan.rejected = true;
      scan.rejectedAt = t.offset;
      break;
    }
    ++scan.numbers;
    // Read, a value rounds to the nearest float: the largest for one
    // written just above it.
    const float single =
        static_cast<float>(std::clamp(t.value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    if (scan.numbers % 2 != 0) {
      points[scan.pairs] = single;
    } else {
      points[SPLINE_STRIDE + scan.pairs] = single;
      ++scan.pairs;
    }
    lines.Add({t.line, t.offset});
  }
  // In a table of lines a pair never takes its X from one line and its Y
  // from the next: a word dropped as a separator ("3 NaN") would shift
  // every later pair. The fault names the start of that X's line. Where
  // the reading stops after its last pair, the line it stops in holds an
  // odd count so far only when a line before it does (the pairs' numbers
  // are even), so that earlier line is named.
  const OddLine odd = lines.Result();
  if (!scan.rejected && odd.line != 0) {
    const std::size_t x = odd.offset;
    const std::size_t lineEnd = x == 0 ? std::string::npos : text.rfind('\n', x - 1);
    scan.rejected = true;
    scan.rejectedAt = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    scan.oddLineNumbers = odd.count;
  }
  BlankNonNumberCharacters(text, end);
  // Every axis is single precision, its span too: values further apart
  // than the largest float would make the span infinite, every point fall
  // on the axis's start and no tick be placed.
  for (int axis = 1; axis <= 2 && !scan.rejected && scan.pairs > 0; ++axis) {
    const float* values = points.data() + (axis == 1 ? 0 : SPLINE_STRIDE);
    const auto [lo, hi] = std::minmax_element(values, values + scan.pairs);
    if (static_cast<double>(*hi) - *lo <= FLT_MAX) continue;
    scan.rejected = true;
    scan.wideAxis = axis;
    scan.wideLo = *lo;
    scan.wideHi = *hi;
  }
  return scan;
}

DataFault FirstDataFault(const std::string& text, bool english) {
  static PointList scratch;
  std::string scanned = text;
  const PlotNumberScan scan = ScanPlotNumbers(scanned, scratch);
  DataFault fault;
  if (!scan.rejected) return fault;
  if (scan.wideAxis > 0) {
    fault.kind = DataFault::Kind::Wide;
    const std::string axis = scan.wideAxis == 1 ? "X" : "Y";
    const std::string lo = FormatNumber("%G", scan.wideLo), hi = FormatNumber("%G", scan.wideHi),
                      most = FormatNumber("%G", FLT_MAX);
    fault.text =
        english
            ? "the " + axis + " values run from " + lo + " to " + hi +
                  ", further apart than the plot can span: the largest less the smallest is at most " + most +
                  "."
            : axis + "-verdiene g\xE5r fra " + lo + " til " + hi +
                  ", lenger fra hverandre enn plottet kan spenne over: den st\xF8rste minus den minste er "
                  "h\xF8yst " +
                  most + ".";
    return fault;
  }
  if (scan.oddLineNumbers > 0) {
    fault.kind = DataFault::Kind::OddLine;
    const std::size_t start = scan.rejectedAt;
    std::string line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string number =
        std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
    const std::string count = std::to_string(scan.oddLineNumbers);
    fault.text =
        (english ? "line " : "linje ") + number + ": " + line.substr(0, 40) + "\n" +
        (english ? "An odd count of numbers (" + count +
                       "): each line holds whole X Y pairs, and a pair never takes its Y from the next line."
                 : "Et odde antall tall (" + count +
                       "): hver linje har hele X Y-par, og et par tar aldri Y fra neste linje.");
    return fault;
  }
  fault.kind = DataFault::Kind::Word;
  const char* const kSeparators = " \t\r\n,";
  const std::size_t before = text.find_last_of(kSeparators, scan.rejectedAt);
  fault.offset = before == std::string::npos ? 0 : before + 1;
  const std::size_t end = text.find_first_of(kSeparators, scan.rejectedAt);
  fault.word = text.substr(fault.offset, end == std::string::npos ? std::string::npos : end - fault.offset);
  return fault;
}

int HasMoreDataPairsThan(std::string& text, int m) {
  static PointList scratch;
  const PlotNumberScan scan = ScanPlotNumbers(text, scratch);
  return !scan.rejected && scan.pairs > m ? 1 : 0;
}

float TickStep(float span) { return TickRuleOf(span).step; }

std::string LimitText(double value, double span) {
  if (!std::isfinite(value)) return "";
  const double tolerance = std::fabs(span) * 1e-3;
  char buffer[40];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    if (std::fabs(std::strtod(buffer, nullptr) - value) <= tolerance) break;
  }
  return buffer;
}

std::vector<std::string> AxisTickLabels(const std::vector<double>& ticks, double step) {
  const double tolerance = std::fabs(step) / 100.0;
  auto zero = [tolerance](double v) { return -tolerance < v && v < tolerance; };
  auto format = [](const char* form, int digits, double v) {
    char buffer[320];  // room for any double; a label is cut to its cell when stored
    std::snprintf(buffer, sizeof buffer, form, digits, v);
    return std::string(buffer);
  };
  // Six digits would put 1.000125E+10 on a step of 2.5E+5 a fifth of a step
  // away from its tick: the axis takes the digits its most exacting tick
  // needs, so that 1000025 does not stand beside 1.00002E+6.
  int digits = 6;
  for (double v : ticks) {
    while (!zero(v) && digits < 15 &&
           std::fabs(std::strtod(format("%.*G", digits, v).c_str(), nullptr) - v) > tolerance)
      ++digits;
  }
  std::vector<std::string> labels;
  bool plain = false, exponent = false;
  auto make = [&](int n) {
    labels.clear();
    plain = exponent = false;
    for (double v : ticks) {
      labels.push_back(zero(v) ? "0" : format("%.*G", n, v));
      const bool e = labels.back().find('E') != std::string::npos;
      exponent = exponent || e;
      plain = plain || (!e && !zero(v));
    }
  };
  // One notation: "%G" writes 1E+6 beside 999980; a digit more writes both
  // plainly, else every label takes an exponent.
  make(digits);
  if (plain && exponent) make(digits + 1);
  if (plain && exponent) make(digits);
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    std::string& label = labels[k];
    if (zero(ticks[k])) continue;
    std::size_t e = label.find('E');
    if (exponent && e == std::string::npos) {
      // "%G" without its trailing zeros, in the exponent form.
      label = format("%.*E", digits - 1, ticks[k]);
      e = label.find('E');
      std::size_t end = e;
      while (label[end - 1] == '0') --end;
      if (label[end - 1] == '.') --end;
      label.erase(end, e - end);
      e = end;
    }
    if (e == std::string::npos) continue;
    std::size_t zeros = 0;  // after the exponent's sign
    while (e + 2 + zeros + 1 < label.size() && label[e + 2 + zeros] == '0') ++zeros;
    label.erase(e + 2, zeros);
  }
  return labels;
}

void PlaceAxisTicks(int axis, const PlotView& view) {
  const float lo = axis == 0 ? view.xmin : view.ymin;
  const float hi = axis == 0 ? view.xmax : view.ymax;
  const float span = hi - lo;
  const TickRule rule = TickRuleOf(span);
  if (rule.step == 0.0f || !std::isfinite(rule.step)) return;
  const double step = rule.step;
  const double unit = rule.unit;
  double start =
      lo >= 0.0f ? lo + step - std::fabs(std::fmod(lo, unit)) : lo + std::fabs(std::fmod(lo, step));
  if (start - unit == lo) start = lo;
  // Every tick is a multiple of the step, counted in steps from the first:
  // summed in single precision, ticks near 1E+10 drift off the round values
  // (1.0000001E+10 where 1E+10 belongs).
  const double first = std::round(start / step);
  std::vector<double> ticks;
  for (int round = 0; round < PLOT_TICK_CAPACITY; ++round) {
    const double value = (first + round) * step;
    if (!(value <= hi + span / 1000.0)) break;
    if (value >= lo && ticks.size() + 2 < static_cast<std::size_t>(PLOT_TICK_CAPACITY))
      ticks.push_back(value);
  }
  const std::vector<std::string> labels = AxisTickLabels(ticks, step);
  const FrameMapping map(g_PlotFrame, view);
  const int row = axis == 0 ? 0 : 2;
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const int slot = 2 + static_cast<int>(k);
    std::snprintf(g_PlotTickLabels[axis][slot], PLOT_LABEL_SIZE, "%s", labels[k].c_str());
    if (axis == 0) {
      g_PlotTicks[row][slot] =
          TruncPixel(static_cast<float>(map.left + (ticks[k] - view.xmin) * map.width / map.dx));
      g_PlotTicks[row + 1][slot] = TruncPixel(map.bottom);
    } else {
      g_PlotTicks[row][slot] = TruncPixel(map.left);
      g_PlotTicks[row + 1][slot] =
          TruncPixel(static_cast<float>(map.bottom - (ticks[k] - view.ymin) * map.height / map.dy));
    }
    g_PlotTicks[row][1] = slot;
  }
}

namespace {

// The last fit of the plot and what it was made from.
struct KeptFit {
  int model = 0;  // as asked: FIT_BEST or a model code; 0 while none is kept
  std::vector<float> xs, ys;
  int code = 0;  // the model fitted (FIT_BEST's winner, 0 when none fits)
  bool fitted = false;
  FitCoefficients coef{};
  FitQuality quality;
  FitFunction function;
  FitTexts texts;
};

// The fit of the first n points by model (FIT_BEST or a code 4..11), made
// anew only when the points (to the bit) or the model differ from the last.
const KeptFit& FitOf(const PointList& points, int n, int model) {
  static KeptFit kept;
  const float* xs = points.data();
  const float* ys = points.data() + SPLINE_STRIDE;
  const size_t count = static_cast<size_t>(std::max(n, 0));
  if (kept.model == model && kept.xs.size() == count &&
      (count == 0 || (std::memcmp(kept.xs.data(), xs, count * sizeof(float)) == 0 &&
                      std::memcmp(kept.ys.data(), ys, count * sizeof(float)) == 0)))
    return kept;
  KeptFit fresh;
  fresh.model = model;
  fresh.xs.assign(xs, xs + count);
  fresh.ys.assign(ys, ys + count);
  if (model == FIT_BEST) {
    fresh.code = FitBestModel(points, n, fresh.coef, fresh.quality, &fresh.function);
    fresh.fitted = fresh.code != 0;
  } else {
    fresh.code = model;
    fresh.fitted = FitCurveModel(points, n, model, fresh.coef, fresh.quality, &fresh.function) == 0;
  }
  if (fresh.fitted) {
    fresh.texts =
        FormatFitTexts(true, fresh.function, fresh.quality, ChooseFitTextForm(fresh.function, n, xs, ys));
  }
  kept = std::move(fresh);
  return kept;
}

}  // namespace

int FuncPlotDataEngine(std::string& dataText, const std::string& gxyText, FunctionRange& fx,
                       PlotDataResult& result) {
  result = PlotDataResult();
  static PointList points;
  points.fill(0.0f);
  const PlotNumberScan scan = ScanPlotNumbers(dataText, points);
  if (scan.rejected) return 0;
  int n = scan.pairs;

  if (HasLetterOrDigit(gxyText)) {
    // A g that fails at some point leaves every point as read, not half
    // of them transformed.
    static PointList read;
    read = points;
    result.gxyStatus = ExprValuesAtPoints(1, g_UseRadians, n, gxyText, points.data());
    if (result.gxyStatus != 0) points = read;
  }
  SortPoints(points, n);
  if (g_DerivativeMode == 1 || g_DerivativeMode == 2) {
    n = n >= 2 ? Differentiate(points, n) : 0;
    if (g_DerivativeMode == 2) n = n >= 2 ? Differentiate(points, n) : 0;
  }
  const float* xs = points.data();
  const float* ys = points.data() + SPLINE_STRIDE;
  result.pointCount = n;
  if (n >= 2) {
    result.firstX = xs[0];
    result.lastX = xs[n - 1];
  }

  // Fit: every paint comes here, and the best fit of many points takes long,
  // so the last fit is kept until the points or the model change.
  // The curve, the texts and the figures are all of the fit's one function.
  int code = g_FitModelCode;
  bool fitted = false;
  if (code == FIT_BEST || (code >= FIT_LINE && code <= FIT_CUBIC)) {
    const KeptFit& fit = FitOf(points, n, code);
    code = fit.code;
    fitted = fit.fitted;
    result.quality = fit.quality;
    result.function = fit.function;
    result.fitTexts = fit.texts;
  }
  result.fitCode = fitted ? code : 0;

  // Axis limits. A text without any number leaves the limits as they are.
  bool autoscale = g_PlotScaleState != SCALE_KEEP && scan.numbers > 0;
  float xmin = g_PlotLimits[LIMIT_XMIN];
  float xmax = g_PlotLimits[LIMIT_XMAX];
  float ymin = g_PlotLimits[LIMIT_YMIN];
  float ymax = g_PlotLimits[LIMIT_YMAX];
  if (autoscale) {
    xmin = xmax = xs[0];
    ymin = ymax = ys[0];
    for (int k = 0; k < n; ++k) {
      xmin = std::min(xmin, xs[k]);
      xmax = std::max(xmax, xs[k]);
      ymin = std::min(ymin, ys[k]);
      ymax = std::max(ymax, ys[k]);
    }
  }
  if (n == 0 && fx.state == 1.0f) {
    fx.state = 2.0f;
    ymin = fx.min;
    ymax = fx.max;
    g_PlotScaleState = SCALE_AUTO;
    autoscale = true;
  }
  if (autoscale && fx.state == 1.0f) {
    ymin = std::min(ymin, fx.min);
    ymax = std::max(ymax, fx.max);
  }
  ShownAxisRange(ymin, ymax);
  ShownAxisRange(xmin, xmax);
  WidenEqualEnds(xmin, xmax, ymin, ymax);
  WidenEqualEnds(ymin, ymax, xmin, xmax);
  if (autoscale) {
    const float m = g_AutoscaleMargin;
    if (fx.state != 2.0f) {
      WidenWithinFloat(xmin, xmax, std::fabs((xmax - xmin) * m));
      g_PlotLimits[LIMIT_XMIN] = xmin;
      g_PlotLimits[LIMIT_XMAX] = xmax;
    }
    WidenWithinFloat(ymin, ymax, std::fabs((ymax - ymin) * m));
    g_PlotLimits[LIMIT_YMIN] = ymin;
    g_PlotLimits[LIMIT_YMAX] = ymax;
  }
  PlotView view{xmin, xmax, ymin, ymax};
  WidenWithinFloat(view.xmin, view.xmax, std::fabs((xmax - xmin) * 1e-6f));
  WidenWithinFloat(view.ymin, view.ymax, std::fabs((ymax - ymin) * 1e-6f));
  result.shown = {xmin, xmax, ymin, ymax};
  float* viewSlots[4] = {&view.xmin, &view.xmax, &view.ymin, &view.ymax};
  float* shownSlots[4] = {&result.shown.xmin, &result.shown.xmax, &result.shown.ymin, &result.shown.ymax};
  for (int i = 0; i < 4; ++i) {
    if (g_LoggerFixedLimits[i] != PLOT_NOT_SET) {
      *viewSlots[i] = *shownSlots[i] = g_LoggerFixedLimits[i];
      g_PlotLimits[i] = g_LoggerFixedLimits[i];
    }
  }
  result.view = view;

  // The points' pixels.
  const FrameMapping map(g_PlotFrame, view);
  g_ZeroLineY = map.bottom + FrameMapping::Share(view.ymin, map.height, map.dy);
  for (int j = 0; j < n && j + 2 < PLOT_POINT_CAPACITY; ++j) {
    g_PlotPoints[0][2 + j] = map.PixelX(xs[j]);
    g_PlotPoints[1][2 + j] = map.PixelY(ys[j]);
    g_PlotPoints[2][2 + j] = xs[j];
    g_PlotPoints[3][2 + j] = ys[j];
    g_PlotPoints[0][1] = g_PlotPoints[2][1] = static_cast<float>(j + 2);
  }

  PlaceAxisTicks(0, view);
  PlaceAxisTicks(1, view);

  // Curve 0.
  if (fitted) {
    SampleFittedCurve(result.function, view, g_PlotFrame, g_PlotCurves, result.curveSums);
  } else if ((g_FitModelCode == FIT_POLYLINE || g_FitModelCode == FIT_NATURAL_SPLINE) && n >= 2) {
    SampleInterpolation(g_FitModelCode, points, n, g_PlotLimits[LIMIT_XMIN], g_PlotLimits[LIMIT_XMAX], view,
                        g_PlotFrame, g_PlotCurves, result.curveSums, result.splineIntegral);
  }
  return 0;
}

}  // namespace funcplot
