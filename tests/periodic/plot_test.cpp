// The two property graphs: the periodic table's plot view and the property
// graph dialog, through the recording context.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "periodic/periodes.h"
#include "periodic/persysgr.h"
#include "periodic/propplot.h"
#include "platform/app.h"
#include "tooltest.h"

namespace {

struct Placed {
  int x, y;
};

// Where each element symbol was drawn (the first TextOut of that text).
std::map<std::string, Placed> Symbols(const VRecordingDC& rec) {
  std::map<std::string, Placed> out;
  for (const DrawCall& c : rec.CallsNamed("TextOut")) {
    if (FindElementBySymbol(c.text.c_str()) == 0 || out.count(c.text)) continue;
    out[c.text] = {static_cast<int>(c.args[0]), static_cast<int>(c.args[1])};
  }
  return out;
}

bool HasText(const VRecordingDC& rec, const std::string& text, int x, int y) {
  for (const DrawCall& c : rec.CallsNamed("TextOut"))
    if (c.text == text && c.args[0] == x && c.args[1] == y) return true;
  return false;
}

class PropertyPlot : public ::testing::Test {
 protected:
  PropertyPlot() { EnsureApplication(); }
  const VRecordingDC& Plot(int property, int groups) {
    g_PeriodicProperty = property;
    g_MainGroupsOnly = groups;
    rec_.Clear();
    PaintPropertyPlot(rec_);
    return rec_;
  }
  VRecordingDC rec_;
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> property_{g_PeriodicProperty, IDC_PT_MASS};
  GlobalGuard<int> groups_{g_MainGroupsOnly, 0};
  GlobalGuard<int> graph_{g_PropertyGraphProperty, IDC_PG_ATOMIC_VOLUME};
};

}  // namespace

TEST_F(PropertyPlot, AllElementsStandEvenlyAtTheHeightOfTheirValues) {
  const VRecordingDC& rec = Plot(IDC_PT_MASS, 0);
  auto s = Symbols(rec);
  ASSERT_EQ(s.size(), 103u);
  const float k = 600.0f / 260.0f;
  for (int z = 1; z <= kElementCount; ++z) {
    const Placed& p = s[g_ElementTable[z - 1].Symbol];
    EXPECT_EQ(p.x, 55 + 11 * z) << z;
    EXPECT_EQ(p.y, 634 - static_cast<int>(k * g_ElementTable[z - 1].RelativeAtomicMass)) << z;
  }
  EXPECT_EQ(s["H"].x, 66);
  EXPECT_EQ(s["Lr"].x, 1188);
  EXPECT_TRUE(HasText(rec, "260", 1, 633 - 600));
  EXPECT_TRUE(HasText(rec, "0", 1, 632));
  EXPECT_TRUE(HasText(rec, ">", 1195, 631));
  EXPECT_TRUE(HasText(rec, "Increasing atomic number", 1040, 664));
  // Joining lines start at the middle of the symbols: H to He.
  auto moves = rec.CallsNamed("MoveTo");
  auto lines = rec.CallsNamed("LineTo");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(moves[0].args, (std::vector<long long>{71, s["H"].y + 8}));
  EXPECT_EQ(lines[0].args, (std::vector<long long>{82, s["He"].y + 8}));
}

TEST_F(PropertyPlot, MissingValuesAreLeftOutAndNegativeOnesGoBelowZero) {
  const VRecordingDC& melting = Plot(IDC_PT_MELTING_POINT, 0);
  auto s = Symbols(melting);
  EXPECT_EQ(s.size(), 96u);
  EXPECT_EQ(s.count("Bk"), 0u);
  EXPECT_EQ(s.count("Lr"), 0u);
  const PlotRange range = PlotValueRange(IDC_PT_MELTING_POINT, false);
  const float k = 520.0f / (range.maximum - range.minimum);
  EXPECT_TRUE(HasText(melting, "-272.2", 1, 633 - static_cast<int>(k * -272.2f)));
  EXPECT_GT(s["He"].y, 634);

  // Electrical conductivity: H and He have none, Li comes first without a line.
  const VRecordingDC& conduct = Plot(IDC_PT_ELECTRICAL_CONDUCTIVITY, 0);
  const int n = PlotValueCount(IDC_PT_ELECTRICAL_CONDUCTIVITY);
  auto c = Symbols(conduct);
  ASSERT_EQ(static_cast<int>(c.size()), n);
  const float step = 103.0f / n * 11.0f;
  EXPECT_EQ(c["Li"].x, static_cast<int>(55.0f + step));
  EXPECT_EQ(c.count("H"), 0u);
  EXPECT_EQ(static_cast<int>(conduct.CallsNamed("LineTo").size()), (n - 1) + 3);  // joins and the axes
  EXPECT_NEAR(c["Be"].x - c["Li"].x, 1133.0 / n, 1.0);
}

TEST_F(PropertyPlot, MainGroupsStandInBandsJoinedPerGroup) {
  const VRecordingDC& rec = Plot(IDC_PT_MASS, 1);
  const PlotRange range = PlotValueRange(IDC_PT_MASS, true);
  EXPECT_FLOAT_EQ(range.maximum, 227.028f);  // actinium counts though it is not drawn
  const float k = 380.0f / range.maximum;
  auto s = Symbols(rec);
  EXPECT_EQ(s.count("Ac"), 0u);
  EXPECT_EQ(s.count("Fe"), 0u);
  EXPECT_EQ(s["H"].x, 50);   // 26 right of column 12 (x 24)
  EXPECT_EQ(s["Li"].x, 76);  // members 26 pixels apart
  EXPECT_EQ(s["He"].x, (520 + 13) * 2);
  EXPECT_TRUE(HasText(rec, "227.028", 1, 633 - static_cast<int>(k * range.maximum)));
  const int captionTop = 620 - static_cast<int>(k * range.maximum);
  EXPECT_TRUE(HasText(rec, "1/IA", 122, captionTop));
  EXPECT_TRUE(HasText(rec, "18/VIIIA", 1118, captionTop));
  bool separator = false;
  for (const DrawCall& l : rec.CallsNamed("LineTo"))
    if (l.args == std::vector<long long>{1222, captionTop}) separator = true;
  EXPECT_TRUE(separator);
  // One polyline per group; Fr and Ra end the first two.
  auto lines = rec.CallsNamed("Polyline");
  ASSERT_EQ(lines.size(), 8u);
  ASSERT_EQ(lines[0].args.size(), 14u);
  EXPECT_EQ(lines[0].args[12], s["Fr"].x + 8);
  EXPECT_EQ(lines[0].args[13], s["Fr"].y + 8);
  EXPECT_EQ(lines[1].args[10], s["Ra"].x + 8);

  // Density: Fr and At have none; their groups' lines join the neighbours.
  const VRecordingDC& density = Plot(IDC_PT_DENSITY, 1);
  auto d = Symbols(density);
  EXPECT_EQ(d.count("Fr"), 0u);
  EXPECT_EQ(d.count("At"), 0u);
  auto dl = density.CallsNamed("Polyline");
  EXPECT_EQ(dl[0].args.size(), 12u);  // H to Cs
  EXPECT_EQ(dl[6].args.size(), 8u);   // F to I
}

TEST_F(PropertyPlot, ThePlotViewLeavesThePropertyGraphsChoiceAlone) {
  Plot(IDC_PT_MASS, 0);
  EXPECT_EQ(g_PropertyGraphProperty, IDC_PG_ATOMIC_VOLUME);
  EXPECT_EQ(SettingsLines()[41], "107");
}

// Every property, all elements: one point per element with a value on one
// line, left to right in order of atomic number (no second sweep), each
// value inside the frame between the base line (399) and the top of the
// value axis (149), and each drawn symbol on its own point without running
// into another symbol.
TEST_F(PropertyPlot, PropertyGraphKeepsAtomicNumberInOneRowInsideTheFrame) {
  g_PropertyGraphProperty = IDC_PT_MASS;  // no id of this dialog
  DialogDriver d("PERSYSGRAF");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_PropertyGraphProperty, IDC_PG_MASS);
  EXPECT_EQ(d.Checked(IDC_PG_MASS), 1);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - PERIODIC TABLE - GRAPHICS");
  EXPECT_EQ(d.Text(IDC_PG_MAIN_GROUPS), "Group IA - VIIIA");
  EXPECT_TRUE(HasText(d.Paint(), "Increasing atomic number", 450, 407));
  const int properties[15] = {IDC_PT_MASS,
                              IDC_PT_MELTING_POINT,
                              IDC_PT_BOILING_POINT,
                              IDC_PT_DENSITY,
                              IDC_PT_COVALENT_RADIUS,
                              IDC_PT_ATOMIC_RADIUS,
                              IDC_PT_ATOMIC_VOLUME,
                              IDC_PT_IONISATION_POTENTIAL,
                              IDC_PT_HEAT_CAPACITY,
                              IDC_PT_ELECTRICAL_CONDUCTIVITY,
                              IDC_PT_THERMAL_CONDUCTIVITY,
                              IDC_PT_ELECTRONEGATIVITY,
                              IDC_PT_HEAT_OF_FUSION,
                              IDC_PT_HEAT_OF_VAPORIZATION,
                              IDC_PT_STABLE_ISOTOPES};
  for (int radio = IDC_PG_MASS; radio <= IDC_PG_STABLE_ISOTOPES; ++radio) {
    d.Click(radio);
    const VRecordingDC& rec = d.Paint();
    const std::vector<DrawCall> lines = rec.CallsNamed("Polyline");
    ASSERT_EQ(lines.size(), 1u) << radio;
    const std::vector<long long>& p = lines[0].args;  // x0 y0 x1 y1 ...
    ASSERT_EQ(static_cast<int>(p.size()), 2 * PlotValueCount(properties[radio - IDC_PG_MASS])) << radio;
    std::map<int, Placed> point;  // by atomic number
    for (int z = 1, k = 0; z <= kElementCount; ++z) {
      float v;
      if (!PlotValue(properties[radio - IDC_PG_MASS], z, &v)) continue;
      point[z] = {static_cast<int>(p[2 * k]), static_cast<int>(p[2 * k + 1])};
      if (k > 0) {
        EXPECT_GT(p[2 * k], p[2 * k - 2]) << radio << " Z " << z;
      }
      EXPECT_GE(point[z].y, 148) << radio << " Z " << z;
      EXPECT_LE(point[z].y, 399) << radio << " Z " << z;
      EXPECT_LT(point[z].x, 610) << radio << " Z " << z;
      ++k;
    }
    std::vector<std::pair<int, Placed>> drawn;  // atomic number, where
    for (const auto& [symbol, at] : Symbols(rec)) drawn.push_back({FindElementBySymbol(symbol.c_str()), at});
    EXPECT_GT(drawn.size(), 20u) << radio;
    for (const auto& [z, at] : drawn) {
      EXPECT_EQ(at.y + 6, point[z].y) << radio << " " << g_ElementTable[z - 1].Symbol;
      EXPECT_GT(point[z].x, at.x) << radio << " " << g_ElementTable[z - 1].Symbol;
      EXPECT_LT(point[z].x, at.x + 8) << radio << " " << g_ElementTable[z - 1].Symbol;
      for (const auto& [other, there] : drawn) {
        if (other == z) continue;
        EXPECT_FALSE(std::abs(there.x - at.x) < 5 && std::abs(there.y - at.y) < 8)
            << radio << " " << g_ElementTable[z - 1].Symbol << " on " << g_ElementTable[other - 1].Symbol;
      }
    }
  }
  // Relative atomic mass: H first at the left edge, the lowest.
  d.Click(IDC_PG_MASS);
  auto mass = Symbols(d.Paint());
  ASSERT_EQ(mass.count("H"), 1u);
  EXPECT_EQ(mass["H"].x, 20);
  for (const auto& [symbol, at] : mass) EXPECT_LE(at.y, mass["H"].y) << symbol;

  // Melting points: helium, the lowest, stands on the base line, and the
  // zero level rises by 250 x 272.2 / (3550 + 272.2) = 17.8, 17 pixels.
  d.Click(IDC_PG_MELTING_POINT);
  EXPECT_EQ(d.Invalidated().back().top, 130);
  const VRecordingDC& melt = d.Paint();
  EXPECT_EQ(g_PropertyGraphProperty, IDC_PG_MELTING_POINT);
  const PlotRange range = PlotValueRange(IDC_PT_MELTING_POINT, false);
  const int zeroY = 399 - static_cast<int>(250 * -range.minimum / (range.maximum - range.minimum));
  EXPECT_EQ(zeroY, 382);
  EXPECT_TRUE(HasText(melt, "0", 4, zeroY - 8));
  EXPECT_TRUE(HasText(melt, ">", 610, zeroY - 8));
  char low[32];
  std::snprintf(low, sizeof low, "%G", static_cast<double>(range.minimum));
  EXPECT_TRUE(HasText(melt, low, 4, 401));
  const std::vector<DrawCall> meltLine = melt.CallsNamed("Polyline");
  ASSERT_EQ(meltLine.size(), 1u);
  EXPECT_EQ(meltLine[0].args[3], 399);  // He, the second point
  EXPECT_EQ(Symbols(melt).count("Lr"), 0u);

  // The check box toggles the main groups and repaints the area below the
  // band; negative melting points stay inside the frame there as well.
  d.Click(IDC_PG_MAIN_GROUPS);
  EXPECT_EQ(g_MainGroupsOnly, 1);
  ASSERT_FALSE(d.Invalidated().empty());
  const VRect area = d.Invalidated().back();
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 130);
  EXPECT_EQ(area.right, 635);
  EXPECT_EQ(area.bottom, 426);
  auto b = Symbols(d.Paint());
  EXPECT_EQ(b["H"].x, 25);
  EXPECT_EQ(b["Li"].x, 38);
  EXPECT_EQ(b.count("Fe"), 0u);
  EXPECT_EQ(b.count("Ac"), 0u);
  for (const auto& [symbol, at] : b) {
    EXPECT_LE(at.y + 6, 399) << symbol;
    EXPECT_GE(at.y + 6, 148) << symbol;
  }
  d.Click(IDC_PG_MAIN_GROUPS);
  EXPECT_EQ(g_MainGroupsOnly, 0);
}

TEST_F(PropertyPlot, PropertyGraphInNorwegianAndThroughItsRunFunction) {
  g_LanguageCode = kLanguageNorwegian;
  g_PropertyGraphProperty = 0;
  {
    DialogDriver d("PERSYSGRAF");
    EXPECT_EQ(g_PropertyGraphProperty, IDC_PG_MASS);
    EXPECT_EQ(d.Caption(), "VALDRO - PERIODESYSTEMET - GRAFIKK");
    EXPECT_EQ(d.Text(IDC_PG_MASS), "Relativ atommasse  u");
    EXPECT_TRUE(HasText(d.Paint(), "\xD8kende atomnummer", 450, 407));
  }
  VDialog::SetModalHook([](VDialog& dlg) {
    EXPECT_EQ(dlg.TemplateName(), "PERSYSGRAF");
    dlg.PressEscape();
    return 0;
  });
  EXPECT_EQ(RunPropertyGraphDialog(nullptr), IDCANCEL);
  VDialog::SetModalHook(nullptr);
}
