// Line helpers that the experiment files of both plots share: a text field,
// a data-set text, a row of six per-set values and a value held to its
// range. Header only, so that each plot's tool library has them without
// linking the other.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "plots/plotdata.h"
#include "shell/recordeditor.h"

// A text line of at most `max` characters: its first line only, never
// beginning with a backslash.
inline std::string PlotRecordText(const std::string& text, size_t max) {
  return StoredLine(RecordFieldSpec(kNoControl, max), text);
}

// A data-set text on one line: every backslash and LINE_BREAK_MARK a blank,
// line feeds LINE_BREAK_MARK, other control characters but tab dropped, at
// most the first 30006 characters read.
inline std::string PlotRecordDataSet(const std::string& text) {
  return StoredLine(
      RecordFieldSpec(kNoControl, PLOT_TEXT_READ, RecordFieldSpec::MULTI_LINE | RecordFieldSpec::BLANK_MARKS),
      text);
}

// Six per-set values as "%04d %04d %04d %04d %04d %04d".
inline std::string PlotRecordSixFields(const int* values) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04d %04d %04d %04d %04d %04d", values[0], values[1], values[2], values[3],
                values[4], values[5]);
  return buf;
}

// The value when it lies in low..high, else `otherwise`.
inline int PlotRecordInRange(int value, int low, int high, int otherwise) {
  return value >= low && value <= high ? value : otherwise;
}

// The user's work in a plot's record lines (lines[0] is line 1), for the
// question before the window closes: the lines joined, without the name
// (line 1) and the lines of view state that drawing recomputes (viewLines,
// numbered from 1), and without the edit mode, current curve and current
// seed that lead the seeds line (seedsLine).
inline std::string PlotRecordWork(std::vector<std::string> lines, std::initializer_list<int> viewLines,
                                  int seedsLine) {
  auto blank = [&lines](int n) {
    if (n >= 1 && n <= static_cast<int>(lines.size())) lines[n - 1].clear();
  };
  blank(1);
  for (int n : viewLines) blank(n);
  if (seedsLine >= 1 && seedsLine <= static_cast<int>(lines.size())) {
    std::string& seeds = lines[seedsLine - 1];
    size_t cut = 0;
    for (int field = 0; field < 3 && cut != std::string::npos; ++field) cut = seeds.find(' ', cut + 1);
    seeds.erase(0, cut == std::string::npos ? seeds.size() : cut);
  }
  std::string work;
  for (const std::string& line : lines) work += line + '\n';
  return work;
}
