#include "ternaryplot/triexperiment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plots/plotdata.h"
#include "plots/plotrecord.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "shell/recordfile.h"
#include "ternaryplot/tristate.h"

namespace ternary {

namespace {

// Widest line width accepted anywhere in the record: curve widths, per-set interpolation widths
// and the thin-line option all use it.
constexpr int kWidthMax = 6;

// One option of the option string: where it sits, how it is written and the
// values a loaded digit may give it.
enum class Digit { Flag, Level, FirstDigit };
// One table row serves both TernaryOptionString and ApplyOptions, so a new option needs only a row
// at a free position below OPTION_STRING_LENGTH. Position 1 is not in the table; it is written
// separately from g_TernaryCurrentSet.
struct OptionDigit {
  int position;
  // Points at the setting's global itself, so loading writes straight through it.
  int* value;
  Digit kind;
  int low, high;  // Level: written when low..high, else "0"
};

const OptionDigit kOptions[] = {
    {0, &g_TernaryGridScaleMode, Digit::Level, 1, 3},
    {2, &g_TernaryPercentScale, Digit::Flag, 0, 1},
    {3, &g_TernarySymbolSize, Digit::Level, 1, 3},
    {4, &g_TernaryLabelSize, Digit::FirstDigit, 0, 5},
    {5, &g_TernarySpareOption, Digit::Flag, 0, 1},
    {6, &g_TernaryScaleNumbers, Digit::Flag, 0, 1},
    {7, &g_TernaryLegendSize, Digit::Level, 1, 3},
    {8, &g_TernaryDottedGrid, Digit::Flag, 0, 1},
    {9, &g_TernaryAngledScale, Digit::Flag, 0, 1},
    {10, &g_TernaryShowFillColors, Digit::Flag, 0, 1},
    {11, &g_TernaryShowSplinePoints, Digit::Flag, 0, 1},
    {12, &g_TernaryShowSplines, Digit::Flag, 0, 1},
    {13, &g_TernarySetSymbolMode[0], Digit::Level, 1, 2},
    {14, &g_TernarySetSymbolMode[1], Digit::Level, 1, 2},
    {15, &g_TernarySetSymbolMode[2], Digit::Level, 1, 2},
    {16, &g_TernarySetSymbolMode[3], Digit::Level, 1, 2},
    {17, &g_TernarySetSymbolMode[4], Digit::Level, 1, 2},
    {18, &g_TernarySetSymbolMode[5], Digit::Level, 1, 2},
    {19, &g_TernaryExtendedScale, Digit::Flag, 0, 1},
    {20, &g_TernaryCoarseGrid, Digit::Flag, 0, 1},
    {21, &g_TernaryScaleTextSize, Digit::Level, 1, 3},
    {22, &g_TernaryTitleSize, Digit::Level, 1, 3},
    {23, &g_TernaryCornerNameSize, Digit::Level, 1, 3},
    {24, &g_TernaryAxisTextSize, Digit::Level, 1, 3},
    {25, &g_TernaryCrossPlotAB, Digit::Flag, 0, 1},
    {26, &g_TernaryCrossPlotAC, Digit::Flag, 0, 1},
    {27, &g_TernaryCrossPlotBC, Digit::Flag, 0, 1},
    {28, &g_TernaryLegendFrame, Digit::Flag, 0, 1},
    {29, &g_TernaryViewCoordinates, Digit::Flag, 0, 1},
    {30, &g_TernaryFillColorMode, Digit::Flag, 0, 1},
    {31, &g_TernaryFrameWidth, Digit::FirstDigit, 1, 4},
    {32, &g_TernaryThinLineAll, Digit::FirstDigit, 1, kWidthMax},
    {33, &g_TernaryArrowWidth, Digit::FirstDigit, 0, 3},
    // Read after position 30, so that this one decides the fill colour mode.
    {34, &g_TernaryFillColorMode, Digit::FirstDigit, 0, 1},
    {35, &g_TernaryScalePercentSign, Digit::Flag, 0, 1},
};

// Puts one blank before each value, so the line never ends in a blank. For example, appending {3,
// -1} to "0" gives "0 3 -1".
void AppendInts(std::string& line, std::initializer_list<int> values) {
  for (int v : values) line += " " + std::to_string(v);
}

// The value of the four characters at `pos` (non-numbers 0).
int FieldAt(const std::string& line, size_t pos, size_t width) {
  // A position at or past the line's end gives 0 without reaching substr, so a short line reads as
  // empty fields.
  return pos < line.size() ? ParseLeadingInt(line.substr(pos, width)) : 0;
}

// snprintf cuts the text to TEXT_FIELD - 1 characters and always terminates it, so field must hold
// TEXT_FIELD bytes.
void CopyText(char* field, const std::string& text) { std::snprintf(field, TEXT_FIELD, "%s", text.c_str()); }

// Tokens 0 to 2 are connect, width and colour, and tokens 3 to 5 (written as "0 0 0") are skipped.
// From token 6 on, tokens pair up as X Y. An odd trailing token is dropped, and pairs beyond
// CURVE_MAX_POINTS are ignored. For example, "1 2 5 0 0 0 10 20 30" gives Count 1 with the point
// (10, 20).
void ApplyCurve(PlotCurve& curve, const std::string& line) {
  const std::vector<std::string> t = SplitAtBlanks(line);
  auto at = [&t](size_t i) { return i < t.size() ? ParseLeadingInt(t[i]) : 0; };
  // A connect or width outside its range becomes the global default passed as the last argument.
  curve.Connect = PlotRecordInRange(at(0), 0, 1, g_TernaryConnectAll);
  curve.Width = PlotRecordInRange(at(1), 1, kWidthMax, g_TernaryThinLineAll);
  curve.Color = TernaryColorIndex(at(2));
  int count = 0;
  for (size_t i = 6; i + 1 < t.size() && count < CURVE_MAX_POINTS; i += 2, ++count) {
    curve.X[count] = ParseLeadingInt(t[i]);
    curve.Y[count] = ParseLeadingInt(t[i + 1]);
  }
  curve.Count = count;
}

// Reads the seed line in the layout TernaryRecordLines writes: edit mode, current curve, current
// seed, then one colour X Y triple per seed.
void ApplySeeds(const std::string& line) {
  const std::vector<std::string> t = SplitAtBlanks(line);
  auto at = [&t](size_t i) { return i < t.size() ? ParseLeadingInt(t[i]) : 0; };
  g_TernaryEditMode = PlotRecordInRange(at(0), 0, 1, 0);
  g_TernaryCurrentCurve = PlotRecordInRange(at(1), 0, CURVE_COUNT - 1, 0);
  g_TernaryCurrentSeed = PlotRecordInRange(at(2), 0, SEED_COUNT - 1, 0);
  // Only complete triples are read, and seeds past them keep their values. For example, 11 tokens
  // hold triples at 3..5 and 6..8, and the next would need token 11, so 2 seeds are set.
  for (size_t j = 0; j < SEED_COUNT && 3 + 3 * j + 2 < t.size(); ++j) {
    FillSeed& seed = g_TernaryFillSeeds[j];
    seed.Color = TernaryColorIndex(at(3 + 3 * j));
    seed.X = at(4 + 3 * j);
    seed.Y = at(5 + 3 * j);
  }
}

// Reads one character per table row. A short line or a non-digit leaves that option alone. Rows
// apply in table order, so position 34 overrides position 30.
void ApplyOptions(const std::string& line) {
  for (const OptionDigit& o : kOptions) {
    if (static_cast<size_t>(o.position) >= line.size()) continue;
    const char c = line[o.position];
    if (c < '0' || c > '9') continue;
    const int v = c - '0';
    // Flags and levels may also be 0; a first digit only its own range.
    const int low = o.kind == Digit::FirstDigit ? o.low : 0;
    // For example, a '0' is ignored for the frame width (a first digit, range 1..4), but is taken
    // as 0 for a Level option with range 1..3.
    if (v >= low && v <= o.high) *o.value = v;
  }
  // Position 1 is written but never read back, so a loaded record always starts on the first set.
  g_TernaryCurrentSet = 0;
}

}  // namespace

// Positions not listed in the table stay '0'. A Flag is written only when it is 1, and a Level
// only within low..high; otherwise the digit is '0'. For example, a symbol size of 4 (Level 1..3)
// is saved as '0', and ApplyOptions reads that back as 0.
std::string TernaryOptionString() {
  std::string s(OPTION_STRING_LENGTH, '0');
  for (const OptionDigit& o : kOptions) {
    const int v = *o.value;
    char c = '0';
    // A first digit is the first character of the value's decimal text; for example, a width of 4
    // gives '4'.
    if (o.kind == Digit::FirstDigit)
      c = std::to_string(v)[0];
    else if (v >= (o.kind == Digit::Flag ? 1 : o.low) && v <= o.high)
      c = static_cast<char>('0' + v);
    s[o.position] = c;
  }
  const int set = g_TernaryCurrentSet;
  // Only sets 1 to 3 are written; any other value becomes '0'.
  s[1] = set >= 1 && set <= 3 ? static_cast<char>('0' + set) : '0';
  return s;
}

std::vector<std::string> TernaryRecordLines(const TernaryRecordTexts& texts) {
  std::vector<std::string> lines;
  lines.reserve(EXPERIMENT_LINE_COUNT);
  lines.push_back(PlotRecordText(texts.name, EXPERIMENT_TEXT_MAX));
  for (const PlotCurve& c : g_TernaryCurves) {
    std::string line =
        std::to_string(c.Connect) + " " + std::to_string(c.Width) + " " + std::to_string(c.Color) + " 0 0 0";
    // Count is clamped before the loop, so the loop never reads past the point arrays; a negative
    // Count writes no points.
    const int count = PlotRecordInRange(c.Count, 0, CURVE_MAX_POINTS, 0);
    for (int i = 0; i < count; ++i) AppendInts(line, {c.X[i], c.Y[i]});
    lines.push_back(line);
  }
  std::string poly;
  // Writes one digit and one blank per curve, so curve i's digit sits at column 2*i, where
  // ApplyTernaryRecord reads it.
  for (const PlotCurve& c : g_TernaryCurves) poly += c.Poly == 1 ? "1 " : "0 ";
  lines.push_back(poly);
  lines.resize(55);  // lines 33 to 55 empty
  lines.push_back(PlotRecordSixFields(g_TernarySetInterpolation));
  lines.push_back(PlotRecordSixFields(g_TernarySetInterpColor));
  lines.push_back(PlotRecordSixFields(g_TernarySetInterpWidth));
  lines.push_back(PlotRecordSixFields(g_TernarySetFillColor));
  std::string seeds = std::to_string(g_TernaryEditMode) + " " + std::to_string(g_TernaryCurrentCurve) + " " +
                      std::to_string(g_TernaryCurrentSeed);
  for (const FillSeed& s : g_TernaryFillSeeds) AppendInts(seeds, {s.Color, s.X, s.Y});
  lines.push_back(seeds);
  // Saves the title as last drawn (g_TernaryTitleText), not texts.title.
  lines.push_back(PlotRecordText(g_TernaryTitleText, TEXT_FIELD - 1));
  lines.push_back(TernaryOptionString());
  for (const std::string& t : texts.axis) lines.push_back(PlotRecordText(t, EXPERIMENT_TEXT_MAX));
  for (const std::string& t : texts.corner) lines.push_back(PlotRecordText(t, EXPERIMENT_TEXT_MAX));
  for (int k = 0; k < PLOT_SET_COUNT; ++k) lines.push_back(PlotRecordDataSet(g_PlotDataText[k]));
  lines.resize(76);  // lines 75, 76 empty
  lines.push_back(std::to_string(g_TernaryLegendX));
  lines.push_back(std::to_string(g_TernaryLegendY));
  for (const char* t : g_TernaryLegendTexts) lines.push_back(PlotRecordText(t, TEXT_FIELD - 1));
  lines.resize(86);  // lines 85, 86 empty
  for (const TernaryCrossPlotBox& b : g_TernaryCrossBoxes) {
    lines.push_back(std::to_string(b.Left));
    lines.push_back(std::to_string(b.Top));
  }
  lines.resize(EXPERIMENT_LINE_COUNT);
  return lines;
}

void ApplyTernaryRecord(const std::vector<std::string>& lines, TernaryRecordTexts& texts) {
  const int last = std::min<int>(static_cast<int>(lines.size()), 92);
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines[n - 1];
    auto cut = [&line](size_t max) { return line.substr(0, max); };
    if (n == 1) {
      texts.name = cut(EXPERIMENT_TEXT_MAX);
    } else if (n <= 31) {
      ApplyCurve(g_TernaryCurves[n - 2], line);
    } else if (n == 32) {
      for (int i = 0; i < CURVE_COUNT; ++i)
        g_TernaryCurves[i].Poly = PlotRecordInRange(FieldAt(line, 2 * i, 2), 0, 1, 0);
    } else if (n >= 56 && n <= 59) {
      for (int k = 0; k < PLOT_SET_COUNT; ++k) {
        // Reads four-character fields every five columns, so set k's value starts at column 5*k;
        // for example, set 2 is read from columns 10 to 13.
        const int v = FieldAt(line, 5 * k, 4);
        if (n == 56) g_TernarySetInterpolation[k] = PlotRecordInRange(v, 0, 1, 0);
        if (n == 57) g_TernarySetInterpColor[k] = TernaryColorIndex(v);
        // A width outside 1..kWidthMax becomes 2.
        if (n == 58) g_TernarySetInterpWidth[k] = PlotRecordInRange(v, 1, kWidthMax, 2);
        if (n == 59) g_TernarySetFillColor[k] = TernaryColorIndex(v);
      }
    } else if (n == 60) {
      ApplySeeds(line);
    } else if (n == 61) {
      texts.title = cut(TEXT_FIELD - 1);
      // The title goes both to the edit's text and to the drawn title, which is what
      // TernaryRecordLines saves.
      CopyText(g_TernaryTitleText, texts.title);
    } else if (n == 62) {
      ApplyOptions(line);
    } else if (n >= 63 && n <= 65) {
      texts.axis[n - 63] = cut(EXPERIMENT_TEXT_MAX);
    } else if (n >= 66 && n <= 68) {
      texts.corner[n - 66] = cut(EXPERIMENT_TEXT_MAX);
    } else if (n >= 69 && n <= 74) {
      g_PlotDataText[n - 69] = ExpandLineBreaksWithin(line, PLOT_TEXT_READ);
    } else if (n == 77) {
      g_TernaryLegendX = ParseLeadingInt(line);
    } else if (n == 78) {
      g_TernaryLegendY = ParseLeadingInt(line);
    } else if (n >= 79 && n <= 84) {
      CopyText(g_TernaryLegendTexts[n - 79], line);
    } else if (n >= 87) {
      TernaryCrossPlotBox& b = g_TernaryCrossBoxes[(n - 87) / 2];
      ((n - 87) % 2 == 0 ? b.Left : b.Top) = ParseLeadingInt(line);
    }
  }
}

std::string TernaryRecordWork(const std::vector<std::string>& lines) {
  return PlotRecordWork(lines, {62}, 60);  // line 62 options, 60 seeds
}

}  // namespace ternary
