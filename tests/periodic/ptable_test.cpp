// The periodic table's layout and property values without a window.
#include "periodic/ptable.h"

#include <gtest/gtest.h>

#include "core/elements.h"
#include "tooltest.h"

namespace {

// Red reads the lowest byte and Blue the byte at bits 16 to 23 of a packed colour, so the tests
// assume red sits lowest in what TableRgb builds.
int Red(TableColour c) { return static_cast<int>(c & 0xFF); }
int Blue(TableColour c) { return static_cast<int>((c >> 16) & 0xFF); }
// The colour the trend tests expect for an element that has no value for the chosen property.
constexpr TableColour kGrey = TableRgb(192, 192, 192);

// With a line index, only that entry is returned; otherwise the first three entries are joined
// with nothing between, so a value split over lines compares as one string, and a cell with no
// value gives "". The result must have at least three entries, and category colours are off.
std::string Line(int property, int z, int line = -1) {
  auto lines = CellValueLines(property, z, false);
  if (line >= 0) return lines[line];
  return lines[0] + lines[1] + lines[2];
}

}  // namespace

// Cells are 70 pixels square and step by 69, so neighbours share an edge: Hf (72) at 224 is 155 +
// 69 right of La (57), and He at 1190 is 17 + 17 x 69. The rows of 58 and 90 lie below the main
// table.
TEST(PeriodicLayout, CellsStandAtTheirPublishedRectangles) {
  struct Case {
    int z, left, top, right, bottom;
  } cases[] = {{1, 17, 63, 87, 133},     {2, 1190, 63, 1260, 133}, {57, 155, 402, 225, 472},
               {58, 293, 540, 363, 610}, {72, 224, 402, 294, 472}, {87, 17, 471, 87, 541},
               {89, 155, 471, 225, 541}, {90, 293, 607, 363, 677}, {103, 1190, 607, 1260, 677}};
  for (const Case& c : cases) {
    CellBox b = CellRect(c.z);
    EXPECT_EQ(b.left, c.left) << c.z;
    EXPECT_EQ(b.top, c.top) << c.z;
    EXPECT_EQ(b.right, c.right) << c.z;
    EXPECT_EQ(b.bottom, c.bottom) << c.z;
  }
  EXPECT_EQ(TableTop(), 66);
  // Every element has one cell; no two cells share a centre.
  for (int a = 1; a <= kElementCount; ++a)
    for (int b = a + 1; b <= kElementCount; ++b) {
      double ax, ay, bx, by;
      CellCentre(a, &ax, &ay);
      CellCentre(b, &bx, &by);
      EXPECT_FALSE(ax == bx && ay == by) << a << " " << b;
    }
}

TEST(PeriodicLayout, CategoriesFollowTheGroups) {
  EXPECT_EQ(ElementCategory(1), 0);
  EXPECT_EQ(ElementCategory(87), 1);
  EXPECT_EQ(ElementCategory(26), 3);
  EXPECT_EQ(ElementCategory(84), 5);
  EXPECT_EQ(ElementCategory(86), 6);
  EXPECT_EQ(ElementCategory(57), 7);
  EXPECT_EQ(ElementCategory(89), 8);
  EXPECT_EQ(ElementCategory(85), 9);
  // Category 9 holds the five halogens counted below.
  EXPECT_EQ(CategoryColour(9), TableRgb(118, 209, 255));
  int counts[10] = {};
  // counts has one slot for each category 0 to 9.
  for (int z = 1; z <= kElementCount; ++z) ++counts[ElementCategory(z)];
  EXPECT_EQ(counts[9], 5);   // F, Cl, Br, I, At
  EXPECT_EQ(counts[3], 29);  // three rows of transition metals
}

TEST(PeriodicTrends, PhaseMeltingPointAndOxideColours) {
  // Under the phase trend, red 126 marks a liquid, 254 a gas, and a solid such as Fe has red 0
  // with blue 255.
  TrendValues phase = ComputeTrendValues(kPropertyPhase);
  EXPECT_EQ(Red(TrendColour(phase, 35)), 126);  // Br, liquid
  EXPECT_EQ(Red(TrendColour(phase, 80)), 126);  // Hg
  int gases = 0;
  for (int z : {1, 2, 7, 8, 9, 10, 17, 18, 36, 54, 86}) {
    EXPECT_EQ(Red(TrendColour(phase, z)), 254) << z;
    ++gases;
  }
  EXPECT_EQ(gases, 11);
  EXPECT_EQ(Red(TrendColour(phase, 26)), 0);
  EXPECT_EQ(Blue(TrendColour(phase, 26)), 255);

  // Melting values are shifted by minus the minimum, so He's -272.2 becomes 0 and Fe's 1535
  // becomes 1807.2; value is indexed by z - 1. Elements 97 to 103 have no melting point and show
  // grey, while 96 does.
  TrendValues melting = ComputeTrendValues(kPropertyMeltingPoint);
  EXPECT_FLOAT_EQ(melting.minimum, -272.2f);
  EXPECT_FLOAT_EQ(melting.value[1], 0.0f);               // He lifted to 0
  EXPECT_FLOAT_EQ(melting.value[25], 1535.0f + 272.2f);  // Fe
  for (int z = 97; z <= 103; ++z) EXPECT_EQ(TrendColour(melting, z), kGrey) << z;
  EXPECT_NE(TrendColour(melting, 96), kGrey);

  // Oxide values are lifted by 1 from the minimum of -1, so Li's 8 - 8 = 0 is stored as 1.
  TrendValues oxide = ComputeTrendValues(kPropertyOxide);
  EXPECT_FLOAT_EQ(oxide.minimum, -1.0f);
  EXPECT_EQ(TrendColour(oxide, 2), kGrey);  // helium has no oxide
  EXPECT_FLOAT_EQ(oxide.value[2], 1.0f);    // Li: 8 - 8, lifted by 1
}

TEST(PeriodicTrends, ValueTextsOfTheCells) {
  // Restores the language after the test, which switches to Norwegian below.
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageEnglish);
  struct Case {
    int property, z;
    const char* text;
  } cases[] = {{kPropertyMass, 1, "1.0079"},
               {kPropertyMass, 92, "238.02"},
               {kPropertyDensity, 26, "7.860"},
               {kPropertyMeltingPoint, 2, "-272.2"},
               {kPropertyMeltingPoint, 6, "3550.0"},
               {kPropertyMeltingPoint, 1, "-259.1"},
               {kPropertyOxidationStates, 6, "4,-4,2"},
               {kPropertyOxidationStates, 8, "-2"},
               {kPropertyOxidationStates, 1, "1,-1"},
               {kPropertyOxide, 3, "Basic"},
               {kPropertyAtomicNumber, 26, "26"},
               {kPropertyStableIsotopes, 26, "4"},
               {kPropertyPhase, 35, "Liquid"},
               {kPropertyPhase, 1, "Gas"},
               {kPropertyPhase, 26, "Solid"},
               {kPropertyMeltingPoint, 100, ""}};
  for (const Case& c : cases) EXPECT_EQ(Line(c.property, c.z), c.text) << c.property << " " << c.z;
  // A single text stands on line 1, or on line 2 under category colours
  // and for names.
  EXPECT_EQ(Line(kPropertyMass, 1, 0), "1.0079");
  // With category colours on, a single value moves from index 0 to index 1.
  EXPECT_EQ(CellValueLines(kPropertyMass, 1, true)[1], "1.0079");
  EXPECT_EQ(Line(kPropertyName, 59, 1), "Praseodymium");
  // Thallium's configuration: three pieces, the fourth left out.
  auto tl = CellValueLines(kPropertyConfiguration, 81, true);
  EXPECT_EQ(tl[0], "[Xe]4f^14");
  EXPECT_EQ(tl[1], "5d^10");
  EXPECT_EQ(tl[2], "6s^2");
  // English structure names go over two lines.
  auto fe = CellValueLines(kPropertyStructure, 26, false);
  EXPECT_EQ(fe[0], "Cubic, body-");
  EXPECT_EQ(fe[1], "centered");
  // The same cells in Norwegian, where the structure text stays on one line.
  g_LanguageCode = kLanguageNorwegian;
  EXPECT_EQ(Line(kPropertyOxide, 3), "Basisk");
  EXPECT_EQ(Line(kPropertyStructure, 26), "Romsentrert kubisk");
  EXPECT_EQ(Line(kPropertyName, 26, 1), "Jern");
}

TEST(PeriodicFraming, OutlinesGoThroughCellCorners) {
  // Choice 15 gives no outline, and 12 and 5 give identical ones.
  EXPECT_TRUE(FramingPolylines(15, 66).empty());
  auto d = FramingPolylines(12, 66);
  auto t = FramingPolylines(5, 66);
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].size(), t[0].size());
  for (size_t i = 0; i < d[0].size(); ++i) {
    EXPECT_EQ(d[0][i].x, t[0][i].x);
    EXPECT_EQ(d[0][i].y, t[0][i].y);
  }
  // Alkali metals: from H's bottom-left down to Fr's bottom.
  auto alkali = FramingPolylines(1, 66);
  // Five points: the H cell's left edge at 17 and bottom at 133, then down to 541, the bottom of
  // Fr's cell.
  ASSERT_EQ(alkali[0].size(), 5u);
  EXPECT_EQ(alkali[0][0].x, 17);
  EXPECT_EQ(alkali[0][0].y, 133);
  EXPECT_EQ(alkali[0][1].y, 541);
  // Noble gases start at the table's top line; two polylines for the f-block.
  EXPECT_EQ(FramingPolylines(10, 66)[0][0].y, 66);
  EXPECT_EQ(FramingPolylines(14, 66).size(), 2u);
  // Every polyline of choices 1 to 14 ends on its starting point.
  for (int choice = 1; choice <= 14; ++choice)
    for (const auto& line : FramingPolylines(choice, 66)) {
      EXPECT_EQ(line.front().x, line.back().x) << choice;  // closed
      EXPECT_EQ(line.front().y, line.back().y) << choice;
    }
}

TEST(PeriodicLayout, CircleLiftsFollowTheList) {
  // Spot checks of single entries; the second argument gives a different lift, as 19 and 74 with
  // true show.
  EXPECT_EQ(CircleTextLift(1, false), 2);
  EXPECT_EQ(CircleTextLift(19, true), 14);
  EXPECT_EQ(CircleTextLift(87, false), 12);
  EXPECT_EQ(CircleTextLift(83, false), 5);
  EXPECT_EQ(CircleTextLift(60, false), 6);
  EXPECT_EQ(CircleTextLift(95, false), 3);
  EXPECT_EQ(CircleTextLift(74, true), 15);
}
