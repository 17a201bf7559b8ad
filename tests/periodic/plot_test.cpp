// The two property graphs: the periodic table's plot view and the property
// graph dialog, through the recording context.
#include <gtest/gtest.h>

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
  GlobalGuard<int> property_{g_PeriodicProperty, 605};
  GlobalGuard<int> groups_{g_MainGroupsOnly, 0};
  GlobalGuard<int> graph_{g_PropertyGraphProperty, 107};
};

}  // namespace

TEST_F(PropertyPlot, AllElementsStandEvenlyAtTheHeightOfTheirValues) {
  const VRecordingDC& rec = Plot(605, 0);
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
  const VRecordingDC& melting = Plot(606, 0);
  auto s = Symbols(melting);
  EXPECT_EQ(s.size(), 96u);
  EXPECT_EQ(s.count("Bk"), 0u);
  EXPECT_EQ(s.count("Lr"), 0u);
  const PlotRange range = PlotValueRange(606, false);
  const float k = 520.0f / (range.maximum - range.minimum);
  EXPECT_TRUE(HasText(melting, "-272.2", 1, 633 - static_cast<int>(k * -272.2f)));
  EXPECT_GT(s["He"].y, 634);

  // Electrical conductivity: H and He have none, Li comes first without a line.
  const VRecordingDC& conduct = Plot(617, 0);
  const int n = PlotValueCount(617);
  auto c = Symbols(conduct);
  ASSERT_EQ(static_cast<int>(c.size()), n);
  const float step = 103.0f / n * 11.0f;
  EXPECT_EQ(c["Li"].x, static_cast<int>(55.0f + step));
  EXPECT_EQ(c.count("H"), 0u);
  EXPECT_EQ(static_cast<int>(conduct.CallsNamed("LineTo").size()), (n - 1) + 3);  // joins and the axes
  EXPECT_NEAR(c["Be"].x - c["Li"].x, 1133.0 / n, 1.0);
}

TEST_F(PropertyPlot, MainGroupsStandInBandsJoinedPerGroup) {
  const VRecordingDC& rec = Plot(605, 1);
  const PlotRange range = PlotValueRange(605, true);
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
  const VRecordingDC& density = Plot(609, 1);
  auto d = Symbols(density);
  EXPECT_EQ(d.count("Fr"), 0u);
  EXPECT_EQ(d.count("At"), 0u);
  auto dl = density.CallsNamed("Polyline");
  EXPECT_EQ(dl[0].args.size(), 12u);  // H to Cs
  EXPECT_EQ(dl[6].args.size(), 8u);   // F to I
}

TEST_F(PropertyPlot, ThePlotViewLeavesThePropertyGraphsChoiceAlone) {
  Plot(605, 0);
  EXPECT_EQ(g_PropertyGraphProperty, 107);
  EXPECT_EQ(SettingsLines()[41], "107");
}

TEST_F(PropertyPlot, PropertyGraphPacksSymbolsByHeight) {
  g_PropertyGraphProperty = 605;  // no id of this dialog
  DialogDriver d("PERSYSGRAF");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_PropertyGraphProperty, 101);
  EXPECT_EQ(d.Checked(101), 1);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - PERIODIC TABLE - GRAPHICS");
  EXPECT_EQ(d.Text(10333), "Group IA - VIIIA");
  const VRecordingDC& rec = d.Paint();
  auto s = Symbols(rec);
  // H, He and Li lie within 8 pixels: packed by the widths 7 and 12.
  EXPECT_EQ(s["H"].x, 20);
  EXPECT_EQ(s["He"].x, 27);
  EXPECT_EQ(s["Li"].x, 39);
  EXPECT_EQ(s["Re"].x - s["W"].x, 12);  // W is as wide as two letters
  EXPECT_EQ(s["Cs"].x, 20);  // the second sweep
  EXPECT_LT(s["Cs"].y, s["H"].y);
  EXPECT_TRUE(HasText(rec, ">", 610, 391));
  EXPECT_TRUE(HasText(rec, "Increasing atomic number", 450, 407));
  // Symbols that would start at x 620 or beyond are cut off.
  const int properties[15] = {605, 606, 608, 609, 610, 611, 696, 613, 614, 617, 618, 612, 616, 615, 623};
  int cut = 0;
  for (int radio = 101; radio <= 115; ++radio) {
    d.Click(radio);
    auto all = Symbols(d.Paint());
    for (const auto& [symbol, p] : all) EXPECT_LT(p.x, 620) << radio << " " << symbol;
    if (static_cast<int>(all.size()) < PlotValueCount(properties[radio - 101])) ++cut;
  }
  EXPECT_GT(cut, 0);
  d.Click(101);

  // Melting points: negative ones stand below the base line.
  d.Click(102);
  EXPECT_EQ(d.Invalidated().back().top, 130);
  const VRecordingDC& melt = d.Paint();
  EXPECT_EQ(g_PropertyGraphProperty, 102);
  auto m = Symbols(melt);
  EXPECT_GT(m["He"].y, 399);
  EXPECT_LT(m["Fe"].y, 399);
  EXPECT_EQ(m.count("Lr"), 0u);

  // The check box toggles the main groups and repaints the area below the band.
  d.Click(10333);
  EXPECT_EQ(g_MainGroupsOnly, 1);
  ASSERT_FALSE(d.Invalidated().empty());
  const VRect area = d.Invalidated().back();
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 130);
  EXPECT_EQ(area.right, 635);
  EXPECT_EQ(area.bottom, 426);
  const VRecordingDC& bands = d.Paint();
  auto b = Symbols(bands);
  EXPECT_EQ(b["H"].x, 25);
  EXPECT_EQ(b["Li"].x, 38);
  EXPECT_EQ(b.count("Fe"), 0u);
  EXPECT_EQ(b.count("Ac"), 0u);
  d.Click(10333);
  EXPECT_EQ(g_MainGroupsOnly, 0);
}

TEST_F(PropertyPlot, PropertyGraphInNorwegianAndThroughItsRunFunction) {
  g_LanguageCode = kLanguageNorwegian;
  g_PropertyGraphProperty = 0;
  {
    DialogDriver d("PERSYSGRAF");
    EXPECT_EQ(g_PropertyGraphProperty, 101);
    EXPECT_EQ(d.Caption(), "VALDRO - PERIODESYSTEMET - GRAFIKK");
    EXPECT_EQ(d.Text(101), "Relativ atommasse  u");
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
