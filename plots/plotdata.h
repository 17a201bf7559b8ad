// Data sets of the binary and the ternary plot: the six typed texts, the
// point table they parse into, and the style tags a point label may carry.
//
// A data-set text mixes numbers and words. Numbers pair up into points (X Y,
// or A B in percent in the ternary plot); any other word labels the last
// complete point, and several words stay one label ("1 2 Point A 3 4 Point B"
// labels (1, 2) "Point A" and (3, 4) "Point B"). Before a number the words
// made only of digits, points, minus signs and an 'E' before a minus or a
// digit part from the label ("Cl -" then "3 4" labels "-"); a '+' or a
// small 'e' keeps a word in its label ("Fe 3+", "Cu 2+ ion", "an e-"). A
// label may hold style tags ("[Rs]", "[bf]" ...), an angle tag "[_90]" and
// numbers as text ("[123]", "[5 6]"), which never give a coordinate.
// Only one plot is open at a time, so both share the text slots.
#pragma once

#include <cstddef>
#include <string>

#include "core/numscan.h"

constexpr int PLOT_SET_COUNT = 6;
constexpr int PLOT_TEXT_SLOTS = 7;      // sets 0..5, slot 6 scratch
constexpr int PLOT_TEXT_READ = 30006;   // characters of a set that are read
constexpr int PLOT_MAX_POINTS = 1003;   // points of a set
constexpr int PLOT_POINT_SLOTS = 1004;  // entries of the arrays
constexpr int PLOT_LABEL_SIZE = 101;    // a label of at most 100 bytes
constexpr int PLOT_TOKEN_MAX = 200;     // the longest bracketed number
constexpr int PLOT_STYLE_TAG_COUNT = 36;

// Slots 0 to 5: the data-set texts of the open plot. Slot 6: scratch of the
// experiment files; nothing in it survives a call.
extern std::string g_PlotDataText[PLOT_TEXT_SLOTS];

struct PlotPointTable {
  float X[PLOT_SET_COUNT][PLOT_POINT_SLOTS];      // binary: X (log10 on a log axis); ternary: A %
  float Y[PLOT_SET_COUNT][PLOT_POINT_SLOTS];      // binary: Y; ternary: B %
  float Angle[PLOT_SET_COUNT][PLOT_POINT_SLOTS];  // label angle, tenths of a degree
  char Label[PLOT_SET_COUNT][PLOT_POINT_SLOTS][PLOT_LABEL_SIZE];  // with its tags
  int Count[PLOT_SET_COUNT];
};

// The 36 four-character style tags, in the groups: symbol shape (1s..6s),
// symbol size (ss ms bs), symbol colour (Rs Gs Bs Ws BS Fs Ys Cs), label font
// size (sf mf bf hf gf), label style (tf if uf), label colour (Rf Gf Bf Wf Ff
// Yf Cf), hide symbol (-s), hide text (-t), ignore hiding (ih), ignore limits
// (il). The renderers test labels against this one table.
extern const char* const g_PlotStyleTags[PLOT_STYLE_TAG_COUNT];

// True when the label holds the tag (four characters, "[..]").
bool LabelHasTag(const char* label, const char* tag);

// A token of a data set that the parser takes for a number and that does
// not read whole as one: a token where a coordinate is read while no point
// of its set is complete ("1,5 30 P 2", "Title 1 2"), or one written as a
// number anywhere ("1,5", "1.2.3": digits, points, commas and an exponent,
// after an optional sign). The table is single precision and reads every
// value a float holds however written ("1E37", "3.4E38"; one too small for
// it, "1E-307", as the nearest it holds), the way the generator and the
// files write them (NUMBER_SCAN_FLOAT_VALUE); a value beyond ("1e39") does
// not read. Such a set draws no point: read as 0, or as the label of the
// point before it, it would put points where none were typed.
//
// In a set whose numbers stand on more than one line a pair never takes its
// numbers from two lines: a line that leaves an X waiting for its Y ("3
// NaN", "3" then "5 6" below, "Sample 1" above "3 4") is a fault of the set
// too (halfPair), named by that X. The last line keeps that rule: a number
// that ends the words of a last line holding no number of its own ("NaN 6"
// under "3 4") is such an X, not a word of the label before. A set of one
// line reads as a list ("1 2 3" is one point and a 3 left over), and a
// label after a complete pair on its line stays its label ("3 4 Sample 2").
struct PlotDataFault {
  int set = -1;            // the first set holding one (0 to 5), -1 when none does
  std::size_t offset = 0;  // where the token (or the waiting X) begins in that set's text
  std::string token;       // the token (or the waiting X) as typed
  bool halfPair = false;   // a line left with an X waiting for its Y
  std::string label;       // a half pair's: the label right before its X ("Sample", "[3]")
                           // as typed, brackets and all, a line break a blank; empty when a
                           // number or nothing is
};

// Parses the six texts g_PlotDataText[0..5] into the table.
//   rangeCheckMode 0: the ternary check (a labelled point outside the
//     triangle gets the label "[-s][-t]" unless its label holds "[il]");
//     any other value: no check.
//   logMode 0 none, 1 log10 of X, 2 log10 of Y, 3 both.
// Returns 1 when a logarithm of a value <= 0 was asked for (that coordinate
// keeps its previous content; the point still counts), else 0. Writes every
// Count, and X, Y, Label, Angle of the points read; other entries keep what
// they held. A set with a token that does not read or a half pair
// (PlotDataFault) counts no point; the first fault goes into *fault when
// given.
int ParsePlotTable(int rangeCheckMode, int logMode, PlotPointTable& table, PlotDataFault* fault = nullptr);
