/*
 * Converts the binary plot state to and from the fixed 99-line text of a saved experiment.
 * BinaryRecordLines places each part of the state at a set line number and pads the gaps with
 * empty lines through resize. ApplyBinaryRecord walks the lines by number and hands each one to a
 * parser that clamps what it reads with PlotRecordInRange. The kOptions table drives both
 * BinaryOptionString and ApplyOptions, so each option keeps the same character position when
 * written and when read. The writer's line numbers and the reader's branches must match exactly.
 */
#include "binaryplot/binexperiment.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "binaryplot/binarystate.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "plots/plotrecord.h"
#include "shell/recordfile.h"

namespace binaryplot {

namespace {

// Checked before each point pair is appended, so a curve line ends at the first pair written after
// it reaches this length.
constexpr size_t kCurveLineLimit = 29910;  // no point is added to a longer curve line
constexpr int kCurveWidthMax = 8;
constexpr int kInterpolationModeMax = 4;
constexpr int kInterpolationWidthMax = 40;

// One option digit of the option string and the values a loaded digit may
// give it.
struct OptionDigit {
  int position;
  int* value;
  // An entry with high -1 can never be read back, because every digit is at least 0.
  int high;  // digits 0..high are taken
};

// Positions 25 and 26 are missing here; the tick modes there are unsigned char, not int, and are
// handled through kTickModeX/kTickModeY.
const OptionDigit kOptions[] = {
    {0, &g_BinaryGridStyle, 3},
    {1, &g_BinaryCurrentSet, 5},
    {2, &g_BinaryScaleStyle, 3},
    {3, &g_BinaryLegendSize, 3},
    {4, &g_BinaryLabelSize, 5},
    {5, &g_BinaryShowCurves, 1},
    {6, &g_BinarySpareOption, 9},
    {7, &g_BinaryLegendFrame, 1},
    {8, &g_BinaryDefaultInterpolation, -1},  // written, never read back
    {9, &g_BinaryShowCurvePoints, 1},
    {10, &g_BinaryShowFills, 1},
    {11, &g_BinaryFrameStyle, 3},
    {12, &g_BinaryDottedGrid, 1},
    {13, &g_BinarySymbolModes[0], 2},
    {14, &g_BinarySymbolModes[1], 2},
    {15, &g_BinarySymbolModes[2], 2},
    {16, &g_BinarySymbolModes[3], 2},
    {17, &g_BinarySymbolModes[4], 2},
    {18, &g_BinarySymbolModes[5], 2},
    {19, &g_BinarySymbolSize, 3},
    {20, &g_BinaryScaleTextSize, 4},
    {21, &g_BinaryTitleSize, 4},
    {22, &g_BinaryAxisTextSize, 4},
    {23, &g_BinaryMargin, 3},
    {24, &g_BinaryLogMode, 3},
    {27, &g_BinaryFrameWidth, 4},
    {28, &g_BinaryViewCoordinates, 1},
    {29, &g_BinaryFillColourMode, 1},
    {30, &g_BinaryStopFillAtLines, 1},
};
constexpr int kTickModeX = 25, kTickModeY = 26, kTickModeMax = 4;

// A number of the record as a float; what is no finite number (nan, inf,
// words) is 0, and what passes the float's range stops at its limit.
float Real(const std::string& text) {
  // atof gives 0 for words, and nan or inf give 0 through isfinite. For example, "1e300" clamps to
  // FLT_MAX.
  const double v = std::atof(text.c_str());
  if (!std::isfinite(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// snprintf keeps at most kTextSize-1 characters and always ends the field with a terminator.
void CopyText(char* field, const std::string& text) { std::snprintf(field, kTextSize, "%s", text.c_str()); }

// Tokens 0 to 2 are connect, width and colour; tokens 3 to 5 (written as "0 0 0") are skipped;
// pairs start at token 6. For example, "1 2 5 0 0 0 0.5 1 2 3" gives connect 1, width 2, colour 5
// and points (0.5,1) and (2,3). A width outside 1..8 takes g_BinaryThinLineAll.
void ApplyCurve(PlotCurve& curve, const std::string& line) {
  const std::vector<std::string> t = SplitAtBlanks(line);
  auto at = [&t](size_t i) { return i < t.size() ? ParseLeadingInt(t[i]) : 0; };
  curve.connect = PlotRecordInRange(at(0), 0, 1, 0);
  curve.width = PlotRecordInRange(at(1), 1, kCurveWidthMax, g_BinaryThinLineAll);
  curve.colour = PlotRecordInRange(at(2), 0, PLOT_COLOR_COUNT - 1, 0);
  int count = 0;
  // A trailing unpaired token is dropped, and the limit of 49 keeps count below kCurvePoints.
  for (size_t i = 6; i + 1 < t.size() && count < kCurveMaxPoints; i += 2, ++count) {
    curve.x[count] = Real(t[i]);
    curve.y[count] = Real(t[i + 1]);
  }
  curve.count = count;
}

// Three header integers, then groups of placed, colour, x and y starting at token 3. A group is
// read only if all four of its tokens exist. Seeds past the last full group keep their values.
void ApplySeeds(const std::string& line) {
  const std::vector<std::string> t = SplitAtBlanks(line);
  auto at = [&t](size_t i) { return i < t.size() ? ParseLeadingInt(t[i]) : 0; };
  g_BinaryEditMode = PlotRecordInRange(at(0), 0, 1, 0);
  g_BinaryCurrentCurve = PlotRecordInRange(at(1), 0, kCurveCount - 1, 0);
  g_BinaryCurrentSeed = PlotRecordInRange(at(2), 0, kSeedCount - 1, 0);
  for (size_t j = 0; j < kSeedCount && 3 + 4 * j + 3 < t.size(); ++j) {
    FillSeed& seed = g_BinaryFillSeeds[j];
    seed.placed = PlotRecordInRange(at(3 + 4 * j), 0, 1, 0);
    seed.colour = PlotRecordInRange(at(4 + 4 * j), 0, PLOT_COLOR_COUNT - 1, 0);
    seed.x = Real(t[5 + 4 * j]);
    seed.y = Real(t[6 + 4 * j]);
  }
}

// Twelve fields of one or two digits, each followed by a blank.
void ApplyInterpolation(const std::string& line) {
  auto digit = [&line](size_t p) { return p < line.size() && line[p] >= '0' && line[p] <= '9'; };
  size_t p = 0;
  for (int i = 0; i < 2 * PLOT_SET_COUNT; ++i) {
    // A missing or non-digit field gives 0, which the width range 1..40 then replaces with its
    // fallback.
    int v = digit(p) ? line[p] - '0' : 0;
    if (digit(p) && digit(p + 1)) v = 10 * v + (line[++p] - '0');
    // Steps past the field's last digit and its blank. For example, in "3 12 ", field 0 reads 3
    // and p becomes 2; field 1 reads 12, with p moving to 3 and then to 5.
    p += 2;
    if (i < PLOT_SET_COUNT)
      g_BinaryInterpolationModes[i] =
          PlotRecordInRange(v, 0, kInterpolationModeMax, g_BinaryDefaultInterpolation);
    else
      g_BinaryInterpolationWidths[i - PLOT_SET_COUNT] =
          PlotRecordInRange(v, 1, kInterpolationWidthMax, g_BinaryDefaultInterpolationWidth);
  }
}

void ApplyOptions(const std::string& line) {
  // Returns -1 for a position past the end or a non-digit, and that value never passes the range
  // check below.
  auto digit = [&line](int p) {
    return static_cast<size_t>(p) < line.size() && line[p] >= '0' && line[p] <= '9' ? line[p] - '0' : -1;
  };
  for (const OptionDigit& o : kOptions) {
    const int v = digit(o.position);
    if (v >= 0 && v <= o.high) *o.value = v;
  }
  if (int v = digit(kTickModeX); v >= 0 && v <= kTickModeMax)
    g_BinaryTickModeX = static_cast<unsigned char>(v);
  if (int v = digit(kTickModeY); v >= 0 && v <= kTickModeMax)
    g_BinaryTickModeY = static_cast<unsigned char>(v);
}

}  // namespace

std::string BinaryOptionString() {
  // Positions not in kOptions and not a tick mode stay '0'.
  std::string s(kOptionStringLength, '0');
  // Only the first character of each value's decimal text is stored.
  for (const OptionDigit& o : kOptions) s[o.position] = std::to_string(*o.value)[0];
  // Loading a record then sets g_BinaryCurrentSet to 0, because '0' is within its range.
  s[1] = '0';  // the current set is not kept
  s[kTickModeX] = std::to_string(g_BinaryTickModeX)[0];
  s[kTickModeY] = std::to_string(g_BinaryTickModeY)[0];
  return s;
}

// Layout: name 1, curves 2-31, poly flags 32, colours 52-53, function texts 54-59, seeds 60,
// interpolation 61, options 62, title and axes 63-65, data sets 69-74, legends 79-84, legend
// position 87-88, zoom 89-90, original view 91-94, limits 95-98; 99 stays empty.
std::vector<std::string> BinaryRecordLines(const BinaryRecordTexts& texts) {
  std::vector<std::string> lines;
  lines.reserve(kExperimentLineCount);
  lines.push_back(PlotRecordText(texts.name, kExperimentTextMax));
  for (const PlotCurve& c : g_BinaryCurves) {
    std::string line =
        std::to_string(c.connect) + " " + std::to_string(c.width) + " " + std::to_string(c.colour) + " 0 0 0";
    const int count = PlotRecordInRange(c.count, 0, kCurveMaxPoints, 0);
    for (int i = 0; i < count && line.size() < kCurveLineLimit; ++i)
      line += FormatNumber(" %G", c.x[i]) + FormatNumber(" %G", c.y[i]);
    lines.push_back(line);
  }
  std::string poly;
  for (const PlotCurve& c : g_BinaryCurves) poly += c.poly == 1 ? "1 " : "0 ";
  lines.push_back(poly);
  lines.resize(51);  // lines 33 to 51 empty
  lines.push_back(PlotRecordSixFields(g_BinaryInterpolationColours));
  lines.push_back(PlotRecordSixFields(g_BinaryFillColours));
  for (const char* t : g_BinaryFunctionTexts) lines.push_back(PlotRecordText(t, kTextSize - 1));
  std::string seeds = std::to_string(g_BinaryEditMode) + " " + std::to_string(g_BinaryCurrentCurve) + " " +
                      std::to_string(g_BinaryCurrentSeed);
  for (const FillSeed& s : g_BinaryFillSeeds)
    seeds += " " + std::to_string(s.placed) + " " + std::to_string(s.colour) + FormatNumber(" %G", s.x) +
             FormatNumber(" %G", s.y);
  lines.push_back(seeds);
  std::string interpolation;
  for (int v : g_BinaryInterpolationModes) interpolation += std::to_string(v) + " ";
  for (int v : g_BinaryInterpolationWidths) interpolation += std::to_string(v) + " ";
  lines.push_back(interpolation);
  lines.push_back(BinaryOptionString());
  lines.push_back(PlotRecordText(texts.title, kExperimentTextMax));
  lines.push_back(PlotRecordText(texts.xAxis, kExperimentTextMax));
  lines.push_back(PlotRecordText(texts.yAxis, kExperimentTextMax));
  lines.resize(68);  // lines 66 to 68 empty
  for (int k = 0; k < PLOT_SET_COUNT; ++k) lines.push_back(PlotRecordDataSet(g_PlotDataText[k]));
  lines.resize(78);  // lines 75 to 78 empty
  for (const char* t : g_BinaryLegendTexts) lines.push_back(PlotRecordText(t, kTextSize - 1));
  lines.resize(86);  // lines 85, 86 empty
  lines.push_back(std::to_string(g_BinaryLegendX));
  lines.push_back(std::to_string(g_BinaryLegendY));
  lines.push_back(FormatNumber("%G", g_BinaryZoomX));
  lines.push_back(FormatNumber("%G", g_BinaryZoomY));
  for (float v : g_BinaryOriginalView) lines.push_back(FormatNumber("%G", v));
  for (const std::string& t : texts.limits) lines.push_back(PlotRecordText(t, kExperimentLimitMax));
  lines.resize(kExperimentLineCount);
  return lines;
}

void ApplyBinaryRecord(const std::vector<std::string>& lines, BinaryRecordTexts& texts) {
  const int last = std::min<int>(static_cast<int>(lines.size()), 98);
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines[n - 1];
    auto cut = [&line](size_t max) { return line.substr(0, max); };
    if (n == 1) {
      texts.name = cut(kExperimentTextMax);
    } else if (n <= 31) {
      ApplyCurve(g_BinaryCurves[n - 2], line);
    } else if (n == 32) {
      for (int i = 0; i < kCurveCount; ++i) {
        // Flag i is parsed from the two characters starting at offset 2*i; past the end it counts
        // as 0.
        const size_t p = 2 * static_cast<size_t>(i);
        g_BinaryCurves[i].poly =
            PlotRecordInRange(p < line.size() ? ParseLeadingInt(line.substr(p, 2)) : 0, 0, 1, 0);
      }
    } else if (n == 52 || n == 53) {
      for (int k = 0; k < PLOT_SET_COUNT; ++k) {
        // The six colour fields are read at 5-character steps, up to 4 characters each, and
        // indices outside the table become 0.
        const size_t p = 5 * static_cast<size_t>(k);
        const int v = PlotRecordInRange(p < line.size() ? ParseLeadingInt(line.substr(p, 4)) : 0, 0,
                                        PLOT_COLOR_COUNT - 1, 0);
        (n == 52 ? g_BinaryInterpolationColours : g_BinaryFillColours)[k] = v;
      }
    } else if (n >= 54 && n <= 59) {
      CopyText(g_BinaryFunctionTexts[n - 54], line);
    } else if (n == 60) {
      ApplySeeds(line);
    } else if (n == 61) {
      ApplyInterpolation(line);
    } else if (n == 62) {
      ApplyOptions(line);
    } else if (n == 63) {
      texts.title = cut(kExperimentTextMax);
    } else if (n == 64) {
      texts.xAxis = cut(kExperimentTextMax);
    } else if (n == 65) {
      texts.yAxis = cut(kExperimentTextMax);
    } else if (n >= 69 && n <= 74) {
      g_PlotDataText[n - 69] = ExpandLineBreaksWithin(line, PLOT_TEXT_READ);
    } else if (n >= 79 && n <= 84) {
      CopyText(g_BinaryLegendTexts[n - 79], line);
    } else if (n == 87) {
      g_BinaryLegendX = ParseLeadingInt(line);
    } else if (n == 88) {
      g_BinaryLegendY = ParseLeadingInt(line);
    } else if (n == 89) {
      g_BinaryZoomX = Real(line);
    } else if (n == 90) {
      g_BinaryZoomY = Real(line);
    } else if (n >= 91 && n <= 94) {
      g_BinaryOriginalView[n - 91] = Real(line);
    } else if (n >= 95) {
      texts.limits[n - 95] = cut(kExperimentLimitMax);
    }
  }
}

std::string BinaryRecordWork(const std::vector<std::string>& lines) {
  // Line 62 options; 89, 90 zoom; 91 to 94 original view; 95 to 98 limits.
  return PlotRecordWork(lines, {62, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98}, 60);
}

}  // namespace binaryplot
