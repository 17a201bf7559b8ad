#include "equilibria/solcurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/numscan.h"
#include "core/textutil.h"
#include "equilibria/eqtext.h"

namespace {

constexpr std::size_t kFieldChars = 69;
const char* const kRangeError = "Range Error";

double FieldValue(const std::string& text) { return LeadingNumber(text.substr(0, kFieldChars)); }

double Fahrenheit(double celsius) { return celsius * 9 / 5 + 32; }

// A pixel offset of a scaled value, truncated toward zero; values that are
// not finite or far outside any window are held at a harmless distance.
int PixelOffset(float v) {
  if (!(v == v)) return 0;
  if (v > 100000.0f) return 100000;
  if (v < -100000.0f) return -100000;
  return static_cast<int>(v);
}

// Width of a label of len characters at 14 pixels: 3.5 pixels a character.
int LabelWidth(std::size_t len) { return static_cast<int>(len * 14 / 4); }

// Spline samples t = lo, lo + dx, ... while t <= hi, the position kept in
// single precision, ten per pixel column of a square of `size` pixels.
template <class F>
void ForEachSample(const SolubilityCurve& curve, float lo, float hi, int size, F f) {
  const float dx = (hi - lo) * 0.1f / static_cast<float>(size);
  if (!(dx > 0.0f)) return;
  for (float t = lo; t <= hi; t += dx) {
    f(t, curve.Value(t));
    if (t + dx == t) break;  // the step no longer moves t
  }
}

// The frame, the spline sampled ten times a pixel column (with two or more
// rows) and a cross on every row. The samples widen [yLo, yHi] (from the
// first row's value alone when fromSamplesOnly), to a band of at least 0.002.
void AddCurveAndCrosses(GraphDrawing& g, const SolubilityCurve& curve, float xLo, float xHi, float& yLo,
                        float& yHi, bool fromSamplesOnly) {
  g.frame = true;
  std::vector<float> ts, ss;
  if (curve.n >= 2) {
    if (fromSamplesOnly) yLo = yHi = curve.Y(0);
    ForEachSample(curve, xLo, xHi, g.size, [&](float t, float s) {
      ts.push_back(t);
      ss.push_back(s);
      yLo = std::fmin(yLo, s);
      yHi = std::fmax(yHi, s);
    });
    if (yHi < yLo + 0.001f) {
      yHi = yLo + 0.001f;
      yLo = yHi - 0.002f;
    }
  }
  const float sx = g.size / (xHi - xLo), sy = g.size / (yHi - yLo);
  auto pixel = [&](float x, float y) {
    return GraphPoint{g.left + PixelOffset((x - xLo) * sx), g.top + g.size - PixelOffset((y - yLo) * sy)};
  };
  if (curve.n >= 2) {
    g.curve.push_back(pixel(curve.X(0), curve.Y(0)));
    for (std::size_t i = 0; i < ts.size(); ++i) g.curve.push_back(pixel(ts[i], ss[i]));
  }
  for (int i = 0; i < curve.n; ++i) g.crosses.push_back(pixel(curve.X(i), curve.Y(i)));
}

}  // namespace

float SolubilityCurve::Value(float t) const {
  int k = 0;
  while (k <= n - 3 && X(k + 1) <= t) ++k;
  const float d = t - X(k);
  const float a = coefficients[k], b = coefficients[SPLINE_STRIDE + k],
              c = coefficients[2 * SPLINE_STRIDE + k], e = coefficients[3 * SPLINE_STRIDE + k];
  return a + b * d + c * static_cast<float>(std::pow(d, 2.0)) + e * static_cast<float>(std::pow(d, 3.0));
}

SolubilityCurve ReadSolubilityCurve(const std::string& table, bool expandSingleRow) {
  SolubilityCurve curve;
  std::string text = table.substr(0, kSolubilityTableChars);
  curve.n = ParseNumberList(1, text, curve.points);
  if (curve.n == 1 && expandSingleRow) {
    const float x = curve.X(0), y = curve.Y(0);
    std::string two = FormatNumber("%G ", x - 0.0001) + FormatNumber("%G ", y - 0.0001) +
                      FormatNumber("%G ", x + 0.0001) + FormatNumber("%G ", y + 0.0001);
    curve.n = ParseNumberList(1, two, curve.points);
    if (curve.n == 2 && !(curve.X(0) < curve.X(1))) {
      // Six digits cannot tell the two temperatures apart (from
      // 100.0001 upward): keep them apart in single precision.
      float lo = x - 0.0001f, hi = x + 0.0001f;
      if (!(lo < hi)) {
        lo = std::nextafter(x, -INFINITY);
        hi = std::nextafter(x, INFINITY);
      }
      curve.points[0] = lo;
      curve.points[1] = hi;
    }
  }
  if (curve.n >= 2)
    CubicSplineCoefficients(SPLINE_NATURAL, curve.points, curve.coefficients, curve.n, curve.X(0),
                            curve.X(curve.n - 1));
  return curve;
}

double MassPercentFromGramsPer100(double g) { return g / (g / 100 + 1); }

std::string GramsPer100Text(double w) {
  if (!(w < 100.0)) return "";
  return FormatG(w / (1 - w / 100));
}

std::string MolPerKgText(double w, double fw) {
  if (!(w < 100.0) || !(fw > 0.0)) return "";
  return FormatG(w * 10 / (fw * (1 - w / 100)));
}

bool InterpolateSolubilityFields(const std::string& table, const std::string& formulaWeight,
                                 std::string fields[kSolubilityFieldCount], int* refused) {
  int input = -1;
  for (int i = 0; i < kSolubilityFieldCount && input < 0; ++i)
    if (IsFilled(fields[i].substr(0, kFieldChars))) input = i;
  if (input < 0) return true;
  // The value is the one the check reads: "2 0" is 20, as in every number
  // field, and never the 2 it starts with.
  double value = 0.0;
  if (!ReadTypedNumber(fields[input].substr(0, kFieldChars), value)) {
    if (refused) *refused = input;
    return false;
  }
  const SolubilityCurve curve = ReadSolubilityCurve(table, true);
  const double fw = FieldValue(formulaWeight);

  float temperature = 0.0f, target = 0.0f;
  switch (input) {
    case kFieldKelvin:
      fields[kFieldCelsius] = FormatG(value - 273.15);
      fields[kFieldFahrenheit] = FormatG(Fahrenheit(value - 273.15));
      temperature = static_cast<float>(value - 273.15);
      break;
    case kFieldCelsius:
      temperature = static_cast<float>(value);
      fields[kFieldKelvin] = FormatG(temperature + 273.15);
      fields[kFieldFahrenheit] = FormatG(Fahrenheit(temperature));
      break;
    case kFieldFahrenheit:
      fields[kFieldKelvin] = FormatG((value - 32) / 9 * 5 + 273.15);
      fields[kFieldCelsius] = FormatG((value - 32) / 9 * 5);
      temperature = static_cast<float>((value - 32) / 9 * 5);
      break;
    case kFieldMassPercent: target = static_cast<float>(value); break;
    case kFieldGramsPer100: target = static_cast<float>(MassPercentFromGramsPer100(value)); break;
    default: target = static_cast<float>(value * fw / (value * fw / 100 + 10)); break;
  }
  if (curve.n == 0) return true;

  const int n = curve.n;
  const float first = curve.X(0), last = curve.X(n - 1);
  auto rangeError = [&] {
    for (int i = 0; i < kSolubilityFieldCount; ++i)
      if (i != input) fields[i] = kRangeError;
  };

  if (input <= kFieldFahrenheit) {
    if (temperature < first || temperature > last) {
      rangeError();
      return true;
    }
    fields[kFieldMassPercent] = FormatG(curve.Value(temperature));
    const double v = LeadingNumber(fields[kFieldMassPercent]);
    fields[kFieldMolPerKg] = MolPerKgText(v, fw);
    fields[kFieldGramsPer100] = GramsPer100Text(v);
    return true;
  }

  // Scan the curve for the temperatures at which it reaches the target.
  float step = (last - first) * 1e-5f;
  float t = first, previous = curve.Y(0);
  bool has1 = false, has2 = false;
  float r1 = 0.0f, r2 = 0.0f;
  int points = 0, changes = 0;
  while (t <= last && changes < 5) {
    const bool longRun = points > 100000;
    ++points;
    if (longRun) {
      step = step * 10.0f;
      points = 0;
      ++changes;
    }
    const float s = curve.Value(t);
    if ((previous < target && target <= s) || (previous >= target && target > s)) {
      if (!has1) {
        r1 = t;
        has1 = true;
      } else if (!has2) {
        r2 = t;
        has2 = true;
      }
    }
    previous = s;
    t = t + step;
  }
  // Rows that hold the target exactly give their own temperatures.
  bool exactFirst = false;
  for (int i = 0; i < n; ++i) {
    if (curve.Y(i) != target) continue;
    if (!exactFirst) {
      r1 = curve.X(i);
      has1 = exactFirst = true;
    } else {
      r2 = curve.X(i);
      has2 = true;
    }
  }
  if (!has1) {
    rangeError();
    return true;
  }
  if (!has2) {
    fields[kFieldCelsius] = FormatG(r1);
    fields[kFieldKelvin] = FormatG(r1 + 273.15);
    fields[kFieldFahrenheit] = FormatG(Fahrenheit(r1));
  } else {
    auto pair = [](double a, double b) { return "(1)=" + FormatG(a) + " , (2)=" + FormatG(b); };
    fields[kFieldCelsius] = pair(r1, r2);
    fields[kFieldKelvin] = pair(r1 + 273.15, r2 + 273.15);
    fields[kFieldFahrenheit] = pair(Fahrenheit(r1), Fahrenheit(r2));
  }
  const std::string targetText = FormatG(target);
  const double v = LeadingNumber(targetText);
  if (input != kFieldMassPercent) fields[kFieldMassPercent] = targetText;
  if (input != kFieldGramsPer100) fields[kFieldGramsPer100] = GramsPer100Text(v);
  if (input != kFieldMolPerKg) fields[kFieldMolPerKg] = MolPerKgText(v, fw);
  return true;
}

// ---- Graphs ----

GraphDrawing SolubilityCurveGraph(const std::string& table, int tempUnit, int concUnit,
                                  const std::string& formulaWeight, bool english) {
  constexpr int kSize = 320, kLeft = 80, kTop = 40;
  GraphDrawing g;
  g.left = kLeft;
  g.top = kTop;
  g.size = kSize;
  g.crossArm = 6;
  g.crossThickness = 3;
  const SolubilityCurve curve = ReadSolubilityCurve(table, false);
  const int n = curve.n;
  if (n == 0) return g;

  float xLo = curve.X(0), xHi = curve.X(n - 1), yLo = curve.Y(0), yHi = curve.Y(0);
  if (n == 1) {
    xLo = curve.X(0) - 1;
    xHi = curve.X(0) + 1;
    yLo = curve.Y(0) - 0.0001f;
    yHi = curve.Y(0) + 0.0001f;
  } else {
    // The rows set the y range; with a span to draw, the samples widen it.
    for (int i = 0; i < n; ++i) {
      yLo = std::fmin(yLo, curve.Y(i));
      yHi = std::fmax(yHi, curve.Y(i));
    }
  }
  if (xHi - xLo > 1e-5f) AddCurveAndCrosses(g, curve, xLo, xHi, yLo, yHi, false);

  // End values in the chosen units.
  auto temp = [&](double c) {
    return tempUnit == kTempKelvin ? c + 273.15 : tempUnit == kTempFahrenheit ? Fahrenheit(c) : c;
  };
  const double fw = FieldValue(formulaWeight);
  auto conc = [&](double w) {
    return concUnit == kConcGramsPer100 ? GramsPer100Text(w)
           : concUnit == kConcMolPerKg  ? MolPerKgText(w, fw)
                                        : FormatG(w);
  };
  const int below = kTop + kSize + 14 / 2;
  for (const std::string& s : {FormatG(temp(xLo))})
    g.texts.push_back({kLeft - LabelWidth(s.size()), below, s, 14, 0});
  for (const std::string& s : {FormatG(temp(xHi))})
    g.texts.push_back({kLeft + kSize - LabelWidth(s.size()), below, s, 14, 0});
  // The y end values end left of the crosses' arms, so that a row at either
  // end of the range never has its cross drawn over its value.
  const int yLabelEnd = kLeft - g.crossArm - 3;
  g.texts.push_back({yLabelEnd, kTop + kSize - 7, conc(yLo), 14, 0, true});
  g.texts.push_back({yLabelEnd, kTop - 7, conc(yHi), 14, 0, true});

  static const char* const kYTitles[2][3] = {
      {"w/w%", "Gram oppl\xF8st stoff per 100 gram vann ", "mol per Kg vann"},
      {"w/w%", "Grams of solute per 100 grams of water ", "mol per Kg of water"}};
  static const char* const kXTitles[2][3] = {
      {"Temperatur - Celsius", "Temperatur - Kelvin", "Temperatur - Fahrenheit"},
      {"Temperature - Celsius", "Temperature - Kelvin", "Temperature - Fahrenheit"}};
  const std::string yTitle = kYTitles[english][concUnit >= 0 && concUnit <= 2 ? concUnit : 0];
  const std::string xTitle = kXTitles[english][tempUnit >= 0 && tempUnit <= 2 ? tempUnit : 0];
  g.texts.push_back({54, static_cast<int>(200 + yTitle.size() * 7 / 2.4), yTitle, 16, 900});
  g.texts.push_back({kLeft + kSize / 2 - LabelWidth(xTitle.size()), below, xTitle, 16, 0});
  return g;
}

GraphDrawing SolubilityPreviewGraph(const std::string& table) {
  constexpr int kSize = 100, kLeft = 38, kTop = 60;
  GraphDrawing g;
  g.left = kLeft;
  g.top = kTop;
  g.size = kSize;
  g.crossArm = 4;
  g.crossThickness = 1;
  // A table that storing refuses draws nothing: its numbers read as one
  // list would pair across lines ("20 36,0" is 20, 36 and 0).
  if (!NumberPairLineFault(table, true).empty()) return g;
  const SolubilityCurve curve = ReadSolubilityCurve(table, false);
  const int n = curve.n;
  if (n == 0) return g;

  float tMin = curve.X(0), tMax = curve.X(n - 1), wMin = curve.Y(0), wMax = curve.Y(0);
  if (n == 1) {
    const float w = curve.Y(0);
    const float d = (w > -0.01f && w < 0.01f)   ? 0.01f
                    : (w > -0.1f && w < 0.1f)   ? 0.1f
                    : (w > -1.0f && w < 1.0f)   ? 1.0f
                    : (w > -10.0f && w < 10.0f) ? 10.0f
                                                : 100.0f;
    tMin = curve.X(0) - d;
    tMax = curve.X(0) + d;
    wMin = w - d;
    wMax = w + d;
  } else {
    // Without a span to sample, the rows give the value labels.
    for (int i = 0; i < n; ++i) {
      wMin = std::fmin(wMin, curve.Y(i));
      wMax = std::fmax(wMax, curve.Y(i));
    }
  }
  if (tMax - tMin > 0.00001f) AddCurveAndCrosses(g, curve, tMin, tMax, wMin, wMax, true);

  auto add = [&](const std::string& s, int x, int y) { g.texts.push_back({x, y, s, 14, 0}); };
  const int below = kTop + kSize + 7;
  std::string s = FormatG(tMin);
  add(s, kLeft - LabelWidth(s.size()), below);
  s = "Celsius";
  add(s, kLeft + kSize / 2 - LabelWidth(s.size()), below);
  s = FormatG(tMax);
  add(s, kLeft + kSize - LabelWidth(s.size()), below);
  const char* format = wMax < 10 ? "%1.2f" : "%2.1f";
  s = FormatNumber(format, wMin);
  add(s, kLeft - 2 * LabelWidth(s.size()) + 4, kTop + kSize - 7);
  s = FormatNumber(format, wMax);
  add(s, kLeft - 2 * LabelWidth(s.size()) + 4, kTop - 7);
  g.texts.push_back({kLeft - LabelWidth(4) - 7, kTop + kSize / 2 + 7, "w/w%", 11, 900});
  return g;
}

MassPercentRows ConvertRowsToMassPercent(const std::string& table, bool english) {
  const std::string unchanged = english ? "\nThe table is unchanged." : "\nTabellen er uendret.";
  std::string text = table.substr(0, kSolubilityTableChars - 1);
  // The check that Replace runs reads the rows: a line that is not one
  // temperature and one mass ("0 35,7") would be read as other pairs and
  // converted wrongly without a word, and each number is read whole, for
  // the reason the scanner gives.
  MassPercentRows out;
  std::vector<NumberPairLine> rows;
  out.fault = NumberPairLineFault(text, english, &rows);
  if (!out.fault.empty()) {
    out.fault += unchanged;
    return out;
  }
  // The first line in the text that leaves no water to dissolve in.
  for (const NumberPairLine& row : rows) {
    if (static_cast<float>(row.y) > -100.0f) continue;
    out.fault = TableLineAt(table, row.offset, english) + "\n" +
                (english ? "The mass is -100 g or less per 100 g of water."
                         : "Massen er -100 g eller mindre per 100 g vann.") +
                unchanged;
    return out;
  }
  // Sorted by temperature; rows of one temperature keep their order.
  std::stable_sort(rows.begin(), rows.end(), [](const NumberPairLine& a, const NumberPairLine& b) {
    return static_cast<float>(a.x) < static_cast<float>(b.x);
  });
  for (const NumberPairLine& row : rows)
    out.rows += FormatNumber("%G ", static_cast<float>(row.x)) +
                FormatNumber("%G \r\n", MassPercentFromGramsPer100(static_cast<float>(row.y)));
  return out;
}
