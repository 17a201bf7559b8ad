// Named plots: the 19 lines of a stored plot after its marker line, the
// option string of line 10, and what a record sets when it is loaded. No
// window here; the window reads its fields into a record and shows one.
#pragma once

#include <string>
#include <vector>

namespace funcplot {

// The nine options of line 10, positions 1 to 9; positions 10 to 50 are "0".
struct PlotOptionValues {
  int showPoints = 0, showGrid = 0, showFrame = 0, derivativeMode = 0, useRadians = 0, showMode = 0,
      integralOff = 0, gridSolid = 0, marginIndex = 0;
};
constexpr int PLOT_OPTION_STRING_LENGTH = 50;
constexpr int NAMED_PLOT_OPTION_LINE = 10;
std::string BuildPlotOptionString(const PlotOptionValues& v);
// Every value is 0 first; a position beyond the end of a shorter line
// counts as "0".
PlotOptionValues ParsePlotOptionString(const std::string& line);
// The current option settings, and setting them.
PlotOptionValues CurrentPlotOptions();
void SetPlotOptions(const PlotOptionValues& v);

// What a stored record sets; a line the record lacks sets nothing.
struct NamedPlotLoad {
  // The lines whose text fills a field of the window as it stands (the name,
  // the title and axis texts, the limits, f(x) and g(x,y)): line, text.
  std::vector<std::pair<int, std::string>> textLines;
  // Lines 6 to 9: the window reads each limit from its field as typed.
  bool hasLimits[4] = {false, false, false, false};
  bool hasData = false;
  std::string data;  // as stored: a line break mark for each line break
  bool hasOptions = false;
  PlotOptionValues options;
  bool hasModel = false, hasParameter = false, hasComPort = false, hasMaxPoints = false, hasInterval = false;
  int model = 0, parameter = 0, comPort = 0, maxPoints = 0, intervalMs = 0;
};
// fields[0] is line 1 (the name).
NamedPlotLoad ReadNamedPlotRecord(const std::vector<std::string>& fields);

}  // namespace funcplot
