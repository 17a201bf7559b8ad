#include "funcplot/namedplot.h"

#include <algorithm>
#include <climits>

#include "core/numscan.h"
#include "core/settings.h"
#include "funcplot/plotstate.h"

namespace funcplot {

namespace {

char Flag(int value) { return value == 1 ? '1' : '0'; }
// An out-of-range value is written as '0'; for example derivativeMode 3 with highest 2 gives '0',
// which reads back as 0.
char Digit(int value, int highest) {
  return value >= 1 && value <= highest ? static_cast<char>('0' + value) : '0';
}
// Any character that is not a digit reads as 0, and so does the '0' fill past the end of a short
// line.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The lines shown as they stand, besides the limits of lines 6 to 9.
const int kTextLines[] = {1, 3, 4, 5, 16, 17};

}  // namespace

std::string BuildPlotOptionString(const PlotOptionValues& v) {
  std::string s(PLOT_OPTION_STRING_LENGTH, '0');
  s[0] = Flag(v.showPoints);
  s[1] = Flag(v.showGrid);
  s[2] = Flag(v.showFrame);
  s[3] = Digit(v.derivativeMode, 2);
  s[4] = Flag(v.useRadians);
  s[5] = Digit(v.showMode, 3);
  s[6] = Flag(v.integralOff);
  s[7] = Flag(v.gridSolid);
  // Only the first character of the index's decimal text is kept: 7 gives '7', but 12 gives '1'.
  s[8] = std::to_string(v.marginIndex)[0];
  return s;
}

PlotOptionValues ParsePlotOptionString(const std::string& line) {
  auto at = [&line](std::size_t i) { return i < line.size() ? line[i] : '0'; };
  PlotOptionValues v;
  v.showPoints = at(0) == '1';
  v.showGrid = at(1) == '1';
  v.showFrame = at(2) == '1';
  v.derivativeMode = DigitValue(at(3));
  v.useRadians = at(4) == '1';
  v.showMode = DigitValue(at(5));
  v.integralOff = at(6) == '1';
  v.gridSolid = at(7) == '1';
  v.marginIndex = DigitValue(at(8));
  return v;
}

PlotOptionValues CurrentPlotOptions() {
  return {g_ShowPoints,   g_ShowGrid,    g_ShowFrame,     g_DerivativeMode, g_UseRadians,
          g_PlotShowMode, g_IntegralOff, g_GridLineSolid, g_MarginIndex};
}

void SetPlotOptions(const PlotOptionValues& v) {
  g_ShowPoints = v.showPoints;
  g_ShowGrid = v.showGrid;
  g_ShowFrame = v.showFrame;
  g_DerivativeMode = v.derivativeMode;
  g_UseRadians = v.useRadians;
  g_PlotShowMode = v.showMode;
  g_IntegralOff = v.integralOff;
  g_GridLineSolid = v.gridSolid;
  g_MarginIndex = v.marginIndex;
}

NamedPlotLoad ReadNamedPlotRecord(const std::vector<std::string>& fields) {
  NamedPlotLoad out;
  // Lines are numbered from 1, so line L exists when at least L fields came. A record of 9 fields
  // has its limits but no options.
  auto has = [&fields](int line) { return static_cast<int>(fields.size()) >= line; };
  auto field = [&fields](int line) -> const std::string& { return fields[line - 1]; };
  for (int line : kTextLines)
    if (has(line)) out.textLines.emplace_back(line, field(line));
  for (int i = 0; i < 4; ++i) {
    if (!has(6 + i)) continue;
    out.textLines.emplace_back(6 + i, field(6 + i));
    out.hasLimits[i] = true;
  }
  if ((out.hasOptions = has(NAMED_PLOT_OPTION_LINE)))
    out.options = ParsePlotOptionString(field(NAMED_PLOT_OPTION_LINE));
  if ((out.hasModel = has(12))) out.model = ParseLeadingInt(field(12));
  if ((out.hasData = has(13))) out.data = field(13);
  if ((out.hasParameter = has(14))) out.parameter = ParseLeadingInt(field(14));
  if ((out.hasComPort = has(15))) out.comPort = ParseLeadingInt(field(15));
  if ((out.hasMaxPoints = has(18))) out.maxPoints = ParseLeadingInt(field(18));
  if ((out.hasInterval = has(19))) {
    // Seconds in the file; a number too large for milliseconds saturates.
    const int seconds = std::clamp(ParseLeadingInt(field(19)), INT_MIN / 1000, INT_MAX / 1000);
    out.intervalMs = seconds * 1000;
  }
  return out;
}

}  // namespace funcplot
