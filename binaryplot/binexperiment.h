// A saved binary experiment: the whole plot (data sets, curves, seeds,
// texts, legend, interpolation, options, zoom and limits) as the 99 lines
// that follow a record's marker in enbiplot.dat / nobiplot.dat. The codec
// works on the state of binaryplot/binarystate.h and the settings; the texts
// that live in the window's edits travel in BinaryRecordTexts.
#pragma once

#include <string>
#include <vector>

namespace binaryplot {

constexpr int kExperimentLineCount = 99;
constexpr int kExperimentTextMax = 251;   // name, title, axis texts
constexpr int kExperimentLimitMax = 101;  // the limit edits
constexpr int kOptionStringLength = 100;

// The texts that the window's edits hold.
struct BinaryRecordTexts {
  std::string name;       // edit 10503
  std::string title;      // edit 10499
  std::string xAxis;      // edit 10461
  std::string yAxis;      // edit 10496
  std::string limits[4];  // edits 107..110: X-min, Y-min, X-max, Y-max
};

// The record's lines 1 to 99 from the state and the data-set slots 0 to 5
// of g_PlotDataText. No line begins with a backslash or holds a line break.
std::vector<std::string> BinaryRecordLines(const BinaryRecordTexts& texts);

// The 100-character option string of line 62.
std::string BinaryOptionString();

// Applies a record's lines (lines[0] is line 1) to the state and returns the
// texts for the edits; what the record lacks keeps its value. Damaged or
// hand-edited lines stay within the state: at most 49 points a curve and 60
// seeds, texts cut to their fields, colour indices outside the table as 0,
// widths and modes outside their ranges as Initialize sets them, option
// digits outside their ranges leave the option as it was, non-numbers 0.
void ApplyBinaryRecord(const std::vector<std::string>& lines, BinaryRecordTexts& texts);

// The user's work in a record's lines: data sets, texts, curves, seeds and
// the per-set styles, without the name, the option string, the view (zoom,
// original view, limits) and the current curve and seed.
std::string BinaryRecordWork(const std::vector<std::string>& lines);

}  // namespace binaryplot
