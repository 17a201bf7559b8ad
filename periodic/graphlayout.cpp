/*
 * Computes the property graph's vertical scale and its left-to-right symbol packing from plain
 * numbers, with no drawing involved.
 */
#include "periodic/graphlayout.h"

#include <cstdlib>

int GraphScale::SymbolTop(float value) const {
  return zeroY - 6 - static_cast<int>(kGraphHeight * value / span);
}

GraphScale MakeGraphScale(float minimum, float maximum) {
  const float span = maximum - minimum;
  // Example: minimum -50 and maximum 200 give span 250, zeroY 349 and top 149; SymbolTop(200) is
  // then 143.
  return {kGraphBase - static_cast<int>(kGraphHeight * -minimum / span), kGraphBase - kGraphHeight, span};
}

std::vector<PackedSymbol> PackGraphSymbols(const std::vector<GraphElement>& elements, int step,
                                           bool secondSweep) {
  std::vector<PackedSymbol> drawn;
  int x = kGraphLeft;
  const GraphElement* before = nullptr;
  for (const GraphElement& e : elements) {
    // before stays the previous element even when that one was not drawn.
    if (before) x += std::abs(e.top - before->top) < kGraphCloseHeights ? before->width : step;
    if (secondSweep && e.z == kSecondSweepStart) x = kGraphLeft;
    if (x < kGraphRight) drawn.push_back({e.z, x, e.top});
    before = &e;
  }
  return drawn;
}
