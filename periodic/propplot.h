// What the two property graphs share (the periodic table's plot view and the
// property graph dialog): the value of a numeric property per element with
// its missing rule, the range that always holds 0, the main-groups filter of
// the range, and the eight main-group bands.
//
// Properties are named by the periodic table's radio ids, the kProperty...
// codes of periodic/ptable.h.
#pragma once

// The value of the property for element z; false when it is missing (a
// table value of exactly -1 or -999) or the property has no plot value.
bool PlotValue(int property, int z, float* value);

// Elements whose values count for the range of the main-groups layout:
// 1-20, 31-38, 49-56 and 81-89 (actinium counts, though no band holds it).
bool CountsForMainGroups(int z);

// Maximum and minimum over the elements with a value, both starting at 0 so
// the range always holds 0; with mainGroupsOnly only the elements above.
struct PlotRange {
  float maximum = 0.0f;
  float minimum = 0.0f;
};
PlotRange PlotValueRange(int property, bool mainGroupsOnly);
// The number of elements with a value.
int PlotValueCount(int property);

// The eight main groups: members in order of atomic number, the band's start
// (a column of the plot view, an x of the property graph; each drawn member
// moves it on by kBandStep first) and the caption.
struct MainGroupBand {
  int members[7];
  int memberCount;
  int start;
  const char* caption;
};
constexpr int kBandStep = 13;
extern const MainGroupBand kMainGroupBands[8];
// The band (0..7) that holds element z, -1 for none.
int MainGroupBandOf(int z);
