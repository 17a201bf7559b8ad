// A saved ternary experiment: the whole picture (data sets, curves, seeds,
// texts, legend, cross-plot boxes and options) as the 99 lines that follow a
// record's marker in entrplot.dat / notrplot.dat. The codec works on the
// state of ternaryplot/tristate.h and the settings; the texts that live in
// the window's edits travel in TernaryRecordTexts.
#pragma once

#include <string>
#include <vector>

namespace ternary {

constexpr int EXPERIMENT_LINE_COUNT = 99;
constexpr int EXPERIMENT_TEXT_MAX = 251;  // name, axis texts, corner names
constexpr int OPTION_STRING_LENGTH = 50;

// The texts that the window's edits hold.
struct TernaryRecordTexts {
  std::string name;       // edit 10167
  std::string title;      // edit 10547 (loading only; saving takes the title as drawn)
  std::string axis[3];    // edits 10387..10389
  std::string corner[3];  // edits 10454..10456
};

// The record's lines 1 to 99 from the state, the title as last drawn and
// the data-set slots 0 to 5 of g_PlotDataText. No line begins with a
// backslash or holds a line break.
std::vector<std::string> TernaryRecordLines(const TernaryRecordTexts& texts);

// The 50-digit option string of line 62.
std::string TernaryOptionString();

// Applies a record's lines (lines[0] is line 1) to the state and returns the
// texts for the edits. What the record lacks keeps its value. Damaged or
// hand-edited lines stay within the state: at most 49 points a curve and 60
// seeds, texts cut to their fields, colour indices outside the table as 0,
// widths and flags outside their ranges as Initialize sets them, option
// digits outside their ranges leave the option as it was, non-numbers 0.
// The current set becomes set 1.
void ApplyTernaryRecord(const std::vector<std::string>& lines, TernaryRecordTexts& texts);

// The user's work in a record's lines: data sets, texts, curves, seeds, the
// per-set styles and box places, without the name, the option string and
// the current curve and seed.
std::string TernaryRecordWork(const std::vector<std::string>& lines);

}  // namespace ternary
