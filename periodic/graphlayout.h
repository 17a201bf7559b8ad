// Where the property graph dialog sets its element symbols, worked out
// without a drawing context: the vertical scale of a value, and the
// all-elements layout, which packs the symbols from left to right in order
// of atomic number by their heights and widths.
#pragma once

#include <vector>

// The scale of the graph: the whole range of values fills the 250 pixels
// from the base line (y 399) up to the top of the value axis. The range
// always holds 0; when it reaches below 0 the zero level rises, so that the
// lowest value still stands on the base line.
struct GraphScale {
  int zeroY;   // the level of 0
  int top;     // the top of the value axis
  float span;  // maximum - minimum, above 0
  // The top of the symbol of a value: 6 pixels above the value's height.
  int SymbolTop(float value) const;
};
constexpr int kGraphBase = 399;
constexpr int kGraphHeight = 250;
// minimum <= 0 <= maximum and minimum < maximum.
GraphScale MakeGraphScale(float minimum, float maximum);

// The all-elements layout. Each element with a value, in order of atomic
// number, moves x on from the element before: when their symbols' tops lie
// fewer than kGraphCloseHeights pixels apart the new symbol stands beside
// the one before (x moves on by that symbol's width), else it moves on by
// the property's small step only, the two standing apart in height.
// With a second sweep, caesium (55) and the heavier elements start again
// at the left edge (relative atomic mass, whose symbols all stand close:
// one sweep is too narrow for them). A symbol that would start at
// kGraphRight or further is not drawn.
constexpr int kGraphLeft = 20;
constexpr int kGraphRight = 620;
constexpr int kGraphCloseHeights = 8;
constexpr int kSecondSweepStart = 55;

struct GraphElement {
  int z;      // atomic number
  int top;    // the top of its symbol (GraphScale::SymbolTop)
  int width;  // the width of its symbol in the graph's font
};
struct PackedSymbol {
  int z;
  int x, y;  // the top-left corner of its symbol
};
// elements: those with a value, in order of atomic number. Answers the
// symbols to draw, in the same order.
std::vector<PackedSymbol> PackGraphSymbols(const std::vector<GraphElement>& elements, int step,
                                           bool secondSweep);
