// The property graph's layout without a window: the vertical scale and the
// packing of the all-elements row.
#include "periodic/graphlayout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Found by argument lookup, so at the namespace of PackedSymbol.
static bool operator==(const PackedSymbol& a, const PackedSymbol& b) {
  return a.z == b.z && a.x == b.x && a.y == b.y;
}
static void PrintTo(const PackedSymbol& s, std::ostream* os) {
  *os << "Z " << s.z << " at " << s.x << "," << s.y;
}

namespace {

struct PackCase {
  const char* name;
  std::vector<GraphElement> elements;  // z, top, width
  int step;
  bool secondSweep;
  std::vector<PackedSymbol> expected;  // z, x, y
};

}  // namespace

TEST(GraphLayout, ScalePutsTheWholeRangeBetweenTheBaseLineAndTheAxisTop) {
  // Relative atomic mass: 0 to 260 (Lr). H (1.00794): 250 x 1.00794 / 260
  // = 0.97 pixels above the base line, its top 6 above: 393.
  const GraphScale mass = MakeGraphScale(0.0f, 260.0f);
  EXPECT_EQ(mass.zeroY, 399);
  EXPECT_EQ(mass.top, 149);
  EXPECT_EQ(mass.SymbolTop(1.00794f), 393);
  EXPECT_EQ(mass.SymbolTop(132.90543f), 266);  // Cs: 127.79
  EXPECT_EQ(mass.SymbolTop(260.0f), 143);
  // Melting points: -272.2 (He) to 3550 (C). The zero level rises by
  // 250 x 272.2 / 3822.2 = 17.80 to 382; He's top is then 6 above the base
  // line, H (-259.14, 16.95 below zero) one pixel higher.
  const GraphScale melting = MakeGraphScale(-272.2f, 3550.0f);
  EXPECT_EQ(melting.zeroY, 382);
  EXPECT_EQ(melting.top, 149);
  EXPECT_EQ(melting.SymbolTop(-272.2f), 393);
  EXPECT_EQ(melting.SymbolTop(-259.14f), 392);
  // C (3550): 250 x 3550 / 3822.2 = 232.19 above the zero level: 382 - 6 - 232.
  EXPECT_EQ(melting.SymbolTop(3550.0f), 144);
}

TEST(GraphLayout, SymbolsArePackedByHeightAndWidth) {
  const PackCase cases[] = {
      {"close heights stand side by side, each by the width of the one before",
       {{1, 393, 7}, {2, 390, 12}, {3, 387, 9}, {4, 385, 11}},
       3,
       false,
       {{1, 20, 393}, {2, 27, 390}, {3, 39, 387}, {4, 48, 385}}},
      {"8 pixels apart or more moves on by the step only",
       {{1, 392, 7}, {2, 393, 12}, {3, 365, 9}, {4, 292, 11}, {5, 300, 7}},
       4,
       false,
       {{1, 20, 392}, {2, 27, 393}, {3, 31, 365}, {4, 35, 292}, {5, 39, 300}}},
      {"7 pixels apart is still close",
       {{1, 100, 12}, {2, 107, 7}, {3, 100, 7}},
       5,
       false,
       {{1, 20, 100}, {2, 32, 107}, {3, 39, 100}}},
      {"an element without a value leaves no gap: the one before it stands there",
       {{1, 300, 7}, {3, 301, 9}, {4, 330, 11}, {6, 331, 12}},
       3,
       false,
       {{1, 20, 300}, {3, 27, 301}, {4, 30, 330}, {6, 41, 331}}},
      {"Cs starts the second sweep at the left edge",
       {{53, 271, 3}, {54, 267, 12}, {55, 266, 11}, {56, 261, 11}},
       3,
       true,
       {{53, 20, 271}, {54, 23, 267}, {55, 20, 266}, {56, 31, 261}}},
      {"without the second sweep Cs follows on",
       {{53, 271, 3}, {54, 267, 12}, {55, 266, 11}, {56, 261, 11}},
       3,
       false,
       {{53, 20, 271}, {54, 23, 267}, {55, 35, 266}, {56, 46, 261}}},
  };
  for (const PackCase& c : cases)
    EXPECT_EQ(PackGraphSymbols(c.elements, c.step, c.secondSweep), c.expected) << c.name;
}

TEST(GraphLayout, SymbolsStartingAt620OrFurtherRightAreNotDrawn) {
  // 50 close symbols 12 wide: x = 20 + 12 i, so i = 49 starts at 608 and
  // i = 50 at 620; with a 600-wide first symbol the second starts at 620.
  std::vector<GraphElement> row;
  for (int z = 1; z <= 60; ++z) row.push_back({z, 300, 12});
  const std::vector<PackedSymbol> drawn = PackGraphSymbols(row, 3, false);
  ASSERT_EQ(drawn.size(), 50u);
  EXPECT_EQ(drawn.back().z, 50);
  EXPECT_EQ(drawn.back().x, 608);

  const std::vector<PackedSymbol> wide =
      PackGraphSymbols({{1, 300, 599}, {2, 300, 7}, {3, 300, 7}}, 3, false);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[1].x, 619);
  EXPECT_EQ(PackGraphSymbols({{1, 300, 600}, {2, 300, 7}}, 3, false).size(), 1u);
  // A second sweep brings the symbols after Cs back into the frame.
  std::vector<GraphElement> mass;
  for (int z = 1; z <= 103; ++z) mass.push_back({z, 300, 12});
  const std::vector<PackedSymbol> sweeps = PackGraphSymbols(mass, 3, true);
  ASSERT_EQ(sweeps.size(), 50u + 49u);  // H to Sn (Z 50 at 608), Cs to Lr (Z 103 at 20 + 48 x 12 = 596)
  EXPECT_EQ(sweeps[50].z, 55);
  EXPECT_EQ(sweeps[50].x, 20);
  EXPECT_EQ(sweeps.back().z, 103);
  EXPECT_EQ(sweeps.back().x, 596);
}
