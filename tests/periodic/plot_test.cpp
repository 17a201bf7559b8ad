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
#include "plotviewproperties.h"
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
  GlobalGuard<int> property_{g_PeriodicProperty, kPropertyMass};
  GlobalGuard<int> groups_{g_MainGroupsOnly, 0};
  GlobalGuard<int> graph_{g_PropertyGraphProperty, ControlIdNumber(IDC_PG_ATOMIC_VOLUME)};
};

}  // namespace

TEST_F(PropertyPlot, AllElementsStandEvenlyAtTheHeightOfTheirValues) {
  const VRecordingDC& rec = Plot(kPropertyMass, 0);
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
  const VRecordingDC& melting = Plot(kPropertyMeltingPoint, 0);
  auto s = Symbols(melting);
  EXPECT_EQ(s.size(), 96u);
  EXPECT_EQ(s.count("Bk"), 0u);
  EXPECT_EQ(s.count("Lr"), 0u);
  const PlotRange range = PlotValueRange(kPropertyMeltingPoint, false);
  const float k = 520.0f / (range.maximum - range.minimum);
  EXPECT_TRUE(HasText(melting, "-272.2", 1, 633 - static_cast<int>(k * -272.2f)));
  EXPECT_GT(s["He"].y, 634);

  // Electrical conductivity: H and He have none, Li comes first without a line.
  const VRecordingDC& conduct = Plot(kPropertyElectricalConductivity, 0);
  const int n = PlotValueCount(kPropertyElectricalConductivity);
  auto c = Symbols(conduct);
  ASSERT_EQ(static_cast<int>(c.size()), n);
  const float step = 103.0f / n * 11.0f;
  EXPECT_EQ(c["Li"].x, static_cast<int>(55.0f + step));
  EXPECT_EQ(c.count("H"), 0u);
  EXPECT_EQ(static_cast<int>(conduct.CallsNamed("LineTo").size()), (n - 1) + 3);  // joins and the axes
  EXPECT_NEAR(c["Be"].x - c["Li"].x, 1133.0 / n, 1.0);
}

TEST_F(PropertyPlot, MainGroupsStandInBandsJoinedPerGroup) {
  const VRecordingDC& rec = Plot(kPropertyMass, 1);
  const PlotRange range = PlotValueRange(kPropertyMass, true);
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
  const VRecordingDC& density = Plot(kPropertyDensity, 1);
  auto d = Symbols(density);
  EXPECT_EQ(d.count("Fr"), 0u);
  EXPECT_EQ(d.count("At"), 0u);
  auto dl = density.CallsNamed("Polyline");
  EXPECT_EQ(dl[0].args.size(), 12u);  // H to Cs
  EXPECT_EQ(dl[6].args.size(), 8u);   // F to I
}

TEST_F(PropertyPlot, ThePlotViewLeavesThePropertyGraphsChoiceAlone) {
  Plot(kPropertyMass, 0);
  EXPECT_EQ(g_PropertyGraphProperty, ControlIdNumber(IDC_PG_ATOMIC_VOLUME));
  EXPECT_EQ(SettingsLines()[41], "107");
}

// The property graph's symbols in the order it draws them.
struct Drawn {
  int z, x, y;
};
std::vector<Drawn> GraphSymbols(const VRecordingDC& rec) {
  std::vector<Drawn> out;
  for (const DrawCall& c : rec.CallsNamed("TextOut"))
    if (int z = FindElementBySymbol(c.text.c_str()))
      out.push_back({z, static_cast<int>(c.args[0]), static_cast<int>(c.args[1])});
  return out;
}

// All elements: the symbols packed from left to right by their heights and
// widths, with no line joining them. Positions worked out by hand from the
// widths the graph's font measures (Times New Roman, cell height 12).
TEST_F(PropertyPlot, PropertyGraphPacksEverySymbolByItsWidth) {
  VRecordingDC measure;
  VFontSpec font;
  font.height = 12;
  font.face = "Times New Roman";
  measure.SelectFont(font);
  auto Width = [&](const char* symbol) { return measure.GetTextExtent(symbol).cx; };
  ASSERT_EQ(Width("H"), 7);
  ASSERT_EQ(Width("He"), 12);
  ASSERT_EQ(Width("Li"), 9);
  ASSERT_EQ(Width("Sb"), 11);
  ASSERT_EQ(Width("Te"), 11);
  ASSERT_EQ(Width("I"), 3);
  ASSERT_EQ(Width("Cs"), 11);

  g_PropertyGraphProperty = kPropertyMass;  // no id of this dialog
  DialogDriver d("PERSYSGRAF");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_PropertyGraphProperty, ControlIdNumber(IDC_PG_MASS));
  EXPECT_EQ(d.Checked(IDC_PG_MASS), 1);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - PERIODIC TABLE - GRAPHICS");
  EXPECT_EQ(d.Text(IDC_PG_MAIN_GROUPS), "Group IA - VIIIA");

  // Relative atomic mass, 0 to 260: every symbol, once, in order of atomic
  // number. Tops: 393 - trunc(250 m / 260): H 393, He 390, Li 387, Be 385;
  // Sb 276, Te 271, I 271, Xe 267; Cs 266, Ba 261. Neighbours stand fewer
  // than 8 pixels apart in height, so each moves right by the width of the
  // one before: He 20 + 7, Li 27 + 12, Be 39 + 9; I 533 + 11, Xe 544 + 3.
  // Cs starts the second sweep at 20; Ba 20 + 11.
  const VRecordingDC& mass = d.Paint();
  EXPECT_TRUE(HasText(mass, "Increasing atomic number", 450, 407));
  const std::vector<Drawn> m = GraphSymbols(mass);
  ASSERT_EQ(m.size(), 103u);
  for (int z = 1; z <= kElementCount; ++z) EXPECT_EQ(m[z - 1].z, z);
  const std::map<int, Placed> expected = {
      {1, {20, 393}},   {2, {27, 390}},   {3, {39, 387}},   {4, {48, 385}},  {51, {522, 276}},
      {52, {533, 271}}, {53, {544, 271}}, {54, {547, 267}}, {55, {20, 266}}, {56, {31, 261}}};
  for (const auto& [z, at] : expected) {
    EXPECT_EQ(m[z - 1].x, at.x) << g_ElementTable[z - 1].Symbol;
    EXPECT_EQ(m[z - 1].y, at.y) << g_ElementTable[z - 1].Symbol;
  }
  // No joining line: the base line, the value axis and its tick only.
  EXPECT_TRUE(mass.CallsNamed("Polyline").empty());
  EXPECT_EQ(mass.CallsNamed("LineTo").size(), 3u);

  // Every property: the elements with a value from the first on, none left
  // out between (only a tail that would start at x 620 or further right);
  // each value inside the frame; a symbol at the height of the one before
  // never runs into it; no line among the symbols.
  for (ControlId radio : ControlIdsThrough(IDC_PG_MASS, IDC_PG_STABLE_ISOTOPES)) {
    const int property = kPlotViewProperties[ControlIdsApart(IDC_PG_MASS, radio)];
    d.Click(radio);
    const VRecordingDC& rec = d.Paint();
    std::vector<int> withValue;
    for (int z = 1; z <= kElementCount; ++z) {
      float v;
      if (PlotValue(property, z, &v)) withValue.push_back(z);
    }
    const std::vector<Drawn> drawn = GraphSymbols(rec);
    ASSERT_LE(drawn.size(), withValue.size()) << radio;
    EXPECT_GT(drawn.size(), 60u) << radio;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const Drawn& s = drawn[i];
      const char* symbol = g_ElementTable[s.z - 1].Symbol;
      EXPECT_EQ(s.z, withValue[i]) << radio << " " << symbol;
      EXPECT_LT(s.x, 620) << radio << " " << symbol;
      EXPECT_GE(s.y + 6, 149) << radio << " " << symbol;
      EXPECT_LE(s.y + 6, 399) << radio << " " << symbol;
      if (i == 0 || (s.z == 55 && radio == IDC_PG_MASS)) continue;  // the second sweep
      const Drawn& before = drawn[i - 1];
      EXPECT_GT(s.x, before.x) << radio << " " << symbol;
      if (std::abs(s.y - before.y) < 8) {
        EXPECT_GE(s.x, before.x + Width(g_ElementTable[before.z - 1].Symbol)) << radio << " " << symbol;
      }
    }
    EXPECT_TRUE(rec.CallsNamed("Polyline").empty()) << radio;
  }

  // Melting points, -272.2 (He) to 3550: helium, the lowest, stands on the
  // base line; the zero level rises by 250 x 272.2 / 3822.2 = 17.8, 17
  // pixels. H (top 392) and He (393) stand side by side, He at 20 + 7;
  // Li (365) and Be (292) each move on by the melting point's step of 4.
  d.Click(IDC_PG_MELTING_POINT);
  EXPECT_EQ(d.Invalidated().back().top, 130);
  const VRecordingDC& melt = d.Paint();
  EXPECT_EQ(g_PropertyGraphProperty, ControlIdNumber(IDC_PG_MELTING_POINT));
  const PlotRange range = PlotValueRange(kPropertyMeltingPoint, false);
  EXPECT_FLOAT_EQ(range.minimum, -272.2f);
  EXPECT_FLOAT_EQ(range.maximum, 3550.0f);
  EXPECT_TRUE(HasText(melt, "0", 4, 382 - 8));
  EXPECT_TRUE(HasText(melt, ">", 610, 382 - 8));
  EXPECT_TRUE(HasText(melt, "-272.2", 4, 401));
  const std::vector<Drawn> t = GraphSymbols(melt);
  ASSERT_GE(t.size(), 4u);
  EXPECT_TRUE(t[0].z == 1 && t[0].x == 20 && t[0].y == 392);
  EXPECT_TRUE(t[1].z == 2 && t[1].x == 27 && t[1].y == 393);
  EXPECT_TRUE(t[2].z == 3 && t[2].x == 31 && t[2].y == 365);
  EXPECT_TRUE(t[3].z == 4 && t[3].x == 35 && t[3].y == 292);
  EXPECT_EQ(Symbols(melt).count("Lr"), 0u);
  EXPECT_EQ(melt.CallsNamed("LineTo").size(), 4u);  // and the tick at the lowest value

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
    EXPECT_EQ(g_PropertyGraphProperty, ControlIdNumber(IDC_PG_MASS));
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
