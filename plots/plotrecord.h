// Line helpers that the experiment files of both plots share: a text field,
// a data-set text, a row of six per-set values and a value held to its
// range. Header only, so that each plot's tool library has them without
// linking the other.
#pragma once

#include <cstdio>
#include <string>

#include "plots/plotdata.h"
#include "shell/recordeditor.h"

// A text line of at most `max` characters: its first line only, never
// beginning with a backslash.
inline std::string PlotRecordText(const std::string& text, size_t max) {
  return StoredLine(RecordFieldSpec(0, max), text);
}

// A data-set text on one line: every backslash and LINE_BREAK_MARK a blank,
// line feeds LINE_BREAK_MARK, other control characters but tab dropped, at
// most the first 30006 characters read.
inline std::string PlotRecordDataSet(const std::string& text) {
  return StoredLine(RecordFieldSpec(0, PLOT_TEXT_READ,
                                    RecordFieldSpec::MULTI_LINE | RecordFieldSpec::BLANK_MARKS),
                    text);
}

// Six per-set values as "%04d %04d %04d %04d %04d %04d".
inline std::string PlotRecordSixFields(const int* values) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%04d %04d %04d %04d %04d %04d", values[0], values[1], values[2],
                values[3], values[4], values[5]);
  return buf;
}

// The value when it lies in low..high, else `otherwise`.
inline int PlotRecordInRange(int value, int low, int high, int otherwise) {
  return value >= low && value <= high ? value : otherwise;
}
