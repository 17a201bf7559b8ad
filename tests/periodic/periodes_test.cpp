// The periodic table dialog: opening in both languages, the painted table
// through the recording context, clicks and the properties window.
#include "periodic/periodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "periodic/egenskap.h"
#include "periodic/ptable.h"
#include "platform/app.h"
#include "plotlabels.h"
#include "plotviewproperties.h"
#include "tooltest.h"

namespace {

// Every piece of the dialog's process-wide state, given back after a test.
class PeriodicTable : public ::testing::Test {
 protected:
  PeriodicTable() { EnsureApplication(); }
  ~PeriodicTable() override {
    if (g_ElementPropertiesWindow) g_ElementPropertiesWindow->DestroyWindow();
    SetScreenSizeForTests({0, 0});
    ProcessPendingEvents();
  }
  // The centre of an element's cell, clicked.
  static void ClickElement(DialogDriver& d, int z) {
    d.LeftClickAt((g_CellLeft[z - 1] + g_CellRight[z - 1]) / 2, (g_CellTop[z - 1] + g_CellBottom[z - 1]) / 2);
  }
  static std::vector<DrawCall> Texts(const VRecordingDC& rec, const std::string& text) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : rec.CallsNamed("TextOut"))
      if (c.text == text) out.push_back(c);
    return out;
  }
  // The font selected for the last TextOut of that text.
  static std::vector<long long> FontOf(const VRecordingDC& rec, const std::string& text) {
    std::vector<long long> font;
    for (const DrawCall& c : rec.Calls()) {
      if (c.op == "SelectFont") font = c.args;
      if (c.op == "TextOut" && c.text == text) return font;
    }
    return {};
  }

  TempDataFolder folder_{"valdro-periodic"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> property_{g_PeriodicProperty, kPropertyAtomicNumber};
  GlobalGuard<int> groups_{g_MainGroupsOnly, 0};
  GlobalGuard<int> page_{g_ElementPropertiesPage, 0};
  GlobalGuard<int> selected_{g_SelectedElement, 0};
  GlobalGuard<int> left_{g_PropertiesWindowLeft, -1};
  GlobalGuard<int> top_{g_PropertiesWindowTop, -1};
  GlobalGuard<std::uint8_t> view_{g_TableView, 1};
  GlobalGuard<std::uint8_t> symbols_{g_ShowSymbols, 1};
  GlobalGuard<std::uint8_t> text_{g_ShowPropertyText, 1};
  GlobalGuard<std::uint8_t> category_{g_CategoryColours, 0};
  GlobalGuard<std::uint8_t> framing_{g_FramingChoice, 15};
  GlobalGuard<std::uint8_t> popup_{g_PropertiesPopUp, 1};
  GlobalGuard<std::uint8_t> shown_{g_PropertiesWindowShown, 0};
  GlobalGuard<std::uint8_t> placed_{g_PropertiesWindowPlaced, 0};
  GlobalGuard<std::uint8_t> cells_{g_CellsPlaced, 0};
  GlobalGuard<int> tableProperty_{g_TableViewProperty, kPropertyName};
  GlobalGuard<int> plotProperty_{g_PlotViewProperty, kPropertyMass};
};

}  // namespace

TEST_F(PeriodicTable, EnglishOpeningResetsNorwegianKeeps) {
  g_PeriodicProperty = kPropertyDensity;
  g_ShowSymbols = 0;
  {
    DialogDriver d("PERIODESYSTEMET");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Caption(), "VALDRO Studio - PERIODIC TABLE");
    EXPECT_EQ(g_PeriodicProperty, kPropertyName);
    EXPECT_EQ(d.Checked(IDC_PT_NAME), 1);
    EXPECT_EQ(d.Text(IDC_PT_NAME), "Name (standard color coding)");
    EXPECT_EQ(d.Text(IDC_PT_GROUP_CAPTION), "Group");
    EXPECT_EQ(d.Checked(IDC_PT_SYMBOLS), 1);
    EXPECT_EQ(d.Checked(IDC_PT_TRENDS), 1);  // trends by colour: category colours off
    EXPECT_EQ(d.Checked(IDC_PT_FRAMING_OFF), 1);
    EXPECT_FALSE(d.Visible(IDC_PT_GROUPS));
    EXPECT_EQ(d.Text(IDC_PT_GRAPHICS), "Graphics");
    d.Click(IDC_PT_GRAPHICS);  // the property graph opens over the table
    EXPECT_EQ(d.NestedDialogs(), std::vector<std::string>{"PERSYSGRAF"});
    EXPECT_EQ(d.Dialog().GetWindowRect().left, 0);
    d.Click(IDC_PT_DENSITY);
    EXPECT_EQ(g_PeriodicProperty, kPropertyDensity);
    EXPECT_EQ(d.Checked(IDC_PT_NAME), 0);
    d.Click(IDC_PT_TEXT);
    EXPECT_EQ(g_ShowPropertyText, 0);
  }
  g_TableView = 0;  // left in the plot view: the next opening starts in the table view
  g_LanguageCode = kLanguageNorwegian;
  {
    DialogDriver d("PERIODESYSTEMET");
    EXPECT_EQ(d.Caption(), "VALDRO - PERIODESYSTEMET");
    EXPECT_EQ(g_TableView, 1);
    EXPECT_EQ(d.Text(IDC_PT_NAME), "Navn");
    EXPECT_EQ(d.Text(IDC_PT_GRAPHICS), "Grafikk");
    d.Click(IDC_PT_GRAPHICS);
    EXPECT_EQ(d.NestedDialogs(), std::vector<std::string>{"PERSYSGRAF"});
    EXPECT_EQ(g_ShowPropertyText, 0);
    EXPECT_EQ(d.Checked(IDC_PT_TEXT), 0);
    EXPECT_EQ(d.Checked(IDC_PT_DENSITY), 1);
    EXPECT_EQ(g_PeriodicProperty, kPropertyDensity);
  }
  g_PeriodicProperty = 624;  // no such radio
  DialogDriver d("PERIODESYSTEMET");
  EXPECT_EQ(g_PeriodicProperty, kPropertyAtomicNumber);
  EXPECT_EQ(d.Checked(IDC_PT_ATOMIC_NUMBER), 1);
}

TEST_F(PeriodicTable, PaintingDrawsCellsLegendFramingAndSelection) {
  DialogDriver d("PERIODESYSTEMET");
  const VRecordingDC& rec = d.Paint();
  EXPECT_EQ(g_CellsPlaced, 1);
  EXPECT_EQ(g_TableTop, 66);
  EXPECT_EQ(rec.CallsNamed("Rectangle").size(), 103u);
  // Names on line 2; Praseodymium in the smaller font.
  EXPECT_EQ(FontOf(rec, "Praseodymium")[0], 13);
  EXPECT_EQ(FontOf(rec, "Iron")[0], 15);
  EXPECT_EQ(FontOf(rec, "Fe")[0], 30);
  // The legend.
  ASSERT_EQ(Texts(rec, "NOTES:").size(), 1u);
  EXPECT_EQ(Texts(rec, "NOTES:")[0].args, (std::vector<long long>{17, 547}));
  EXPECT_EQ(Texts(rec, "Blue symbols:  Liquid")[0].args, (std::vector<long long>{17, 595}));
  EXPECT_EQ(Texts(rec, "Period")[0].args, (std::vector<long long>{0, 56}));
  EXPECT_EQ(FontOf(rec, "Period")[2], 900);
  EXPECT_EQ(Texts(rec, " 1")[0].args[1], 83);
  EXPECT_EQ(Texts(rec, " 7")[0].args[1], 490);
  EXPECT_TRUE(rec.CallsNamed("Polyline").empty());  // no framing, no selection

  // Framing 12 draws the transition metals' outline; Fe selected gets a
  // white 5-pixel frame inside its cell.
  d.Click(IDC_PT_FRAMING_D_BLOCK);
  EXPECT_EQ(g_FramingChoice, 12);
  EXPECT_EQ(d.Checked(IDC_PT_FRAMING_OFF), 0);
  g_SelectedElement = 26;
  const VRecordingDC& framed = d.Paint();
  auto lines = framed.CallsNamed("Polyline");
  ASSERT_EQ(lines.size(), 2u);
  auto five = FramingPolylines(5, 66);
  EXPECT_EQ(lines[0].args.size(), five[0].size() * 2);
  EXPECT_EQ(lines[1].args, (std::vector<long long>{500, 266, 500, 335, 569, 335, 569, 266, 500, 266}));
  std::vector<DrawCall> pens = framed.CallsNamed("SelectPen");
  EXPECT_EQ(pens.back().args, (std::vector<long long>{PS_SOLID, 5, 0xFFFFFF}));
  EXPECT_EQ(pens[pens.size() - 2].args, (std::vector<long long>{PS_SOLID, 9, 0}));

  // Symbols off: no symbols and no legend, the values stay.
  d.Click(IDC_PT_SYMBOLS);
  const VRecordingDC& bare = d.Paint();
  EXPECT_TRUE(Texts(bare, "Fe").empty());
  EXPECT_TRUE(Texts(bare, "NOTES:").empty());
  EXPECT_TRUE(Texts(bare, "Period").empty());
  EXPECT_EQ(Texts(bare, "Iron").size(), 1u);
}

TEST_F(PeriodicTable, RadiiAreCirclesAndAtomicVolumeShowsItsNote) {
  DialogDriver d("PERIODESYSTEMET");
  d.Click(IDC_PT_COVALENT_RADIUS);
  const VRecordingDC& rec = d.Paint();
  auto ellipses = rec.CallsNamed("Ellipse");
  ASSERT_EQ(ellipses.size(), 103u);
  EXPECT_TRUE(rec.CallsNamed("Rectangle").empty());
  // Radon has no covalent radius: a circle of diameter 0 at its cell centre
  // (1225, 437 + 4), and its symbol is still drawn.
  bool rnCircle = false;
  for (const DrawCall& e : ellipses)
    if (e.args == std::vector<long long>{1225, 441, 1225, 441}) rnCircle = true;
  EXPECT_TRUE(rnCircle);
  EXPECT_EQ(Texts(rec, "Rn").size(), 1u);
  EXPECT_EQ(d.Text(IDC_PT_NOTE), "");
  d.Click(IDC_PT_ATOMIC_VOLUME);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_PT_NOTE).substr(0, 23), "* Atomic volume data fo");
  // The picture beside the two rows loads without a report.
  VBitmap a1xx;
  ASSERT_TRUE(VBitmap::LoadResource("A1XX", &a1xx));
  EXPECT_EQ(a1xx.Width(), 59);
  EXPECT_EQ(a1xx.Height(), 150);
  d.Render();
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(PeriodicTable, ClicksSelectShowAndHideThePropertiesWindow) {
  SetScreenSizeForTests({1920, 1080});
  DialogDriver d("PERIODESYSTEMET");
  d.LeftClickAt(50, 100);  // before the first paint: no cells yet
  EXPECT_EQ(g_SelectedElement, 0);
  d.Paint();
  // Li (63..? bottom 200) and Na (top 198) overlap in rows 198 and 199.
  d.LeftClickAt(50, 199);
  EXPECT_EQ(g_SelectedElement, 11);
  ASSERT_NE(g_ElementPropertiesWindow, nullptr);
  EXPECT_EQ(g_PropertiesWindowShown, 1);
  // The first selection on a large screen: beside the table, tops aligned.
  VRect table = d.Dialog().GetWindowRect();
  VRect props = g_ElementPropertiesWindow->GetWindowRect();
  EXPECT_EQ(props.left, table.right);
  EXPECT_EQ(props.top, table.top);
  EXPECT_EQ(g_ElementPropertiesWindow->GetDlgItemText(IDC_EGP_SYMBOL), "Na");
  // The selected element again: window hidden, no selection; a third click
  // shows it again.
  d.LeftClickAt(50, 210);
  EXPECT_EQ(g_SelectedElement, 0);
  EXPECT_FALSE(g_ElementPropertiesWindow->IsWindowVisible());
  d.LeftClickAt(50, 210);
  EXPECT_EQ(g_SelectedElement, 11);
  EXPECT_TRUE(g_ElementPropertiesWindow->IsWindowVisible());
  ClickElement(d, 26);
  EXPECT_EQ(g_ElementPropertiesWindow->GetDlgItemText(IDC_EGP_SYMBOL), "Fe");
  // The user closes the window somewhere else; the next selection brings it
  // back there.
  g_ElementPropertiesWindow->MoveWindow({300, 200, 300 + props.Width(), 200 + props.Height()});
  g_ElementPropertiesWindow->PressEscape();
  EXPECT_EQ(g_SelectedElement, 0);
  EXPECT_EQ(g_PropertiesWindowLeft, 300);
  ClickElement(d, 8);
  ASSERT_NE(g_ElementPropertiesWindow, nullptr);
  EXPECT_EQ(g_ElementPropertiesWindow->GetWindowRect().left, 300);
  EXPECT_EQ(g_ElementPropertiesWindow->GetWindowRect().top, 200);
  EXPECT_EQ(g_PropertiesWindowLeft, -1);
  // With the pop-up off the window goes, and a second click keeps the selection.
  d.Click(IDC_PT_POPUP);
  EXPECT_FALSE(g_ElementPropertiesWindow->IsWindowVisible());
  ClickElement(d, 8);
  EXPECT_EQ(g_SelectedElement, 8);
  ClickElement(d, 8);
  EXPECT_EQ(g_SelectedElement, 8);
  d.Click(IDC_PT_POPUP);  // on again: the window shows the selection
  EXPECT_TRUE(g_ElementPropertiesWindow->IsWindowVisible());
}

TEST_F(PeriodicTable, EachViewKeepsItsOwnProperty) {
  DialogDriver d("PERIODESYSTEMET");
  d.Paint();
  d.Click(IDC_PT_MELTING_POINT);
  ClickElement(d, 26);
  ASSERT_NE(g_ElementPropertiesWindow, nullptr);
  d.Click(IDC_PT_PLOT);
  EXPECT_EQ(g_TableView, 0);
  EXPECT_EQ(d.Checked(IDC_PT_MASS), 1);
  EXPECT_EQ(d.Checked(IDC_PT_MELTING_POINT), 0);
  EXPECT_TRUE(d.Visible(IDC_PT_GROUPS));
  EXPECT_FALSE(d.Visible(IDC_PT_NAME));
  EXPECT_FALSE(d.Visible(IDC_PT_FRAMING_OFF));
  EXPECT_FALSE(d.Visible(IDC_PT_PICTURE));
  EXPECT_FALSE(g_ElementPropertiesWindow->IsWindowVisible());
  bool plotted = false;  // the plot view: relative atomic mass, H first at x 66
  for (const DrawCall& c : d.Paint().CallsNamed("TextOut"))
    if (c.text == "H" && c.args[0] == 66) plotted = true;
  EXPECT_TRUE(plotted);
  d.Click(IDC_PT_DENSITY);
  d.Click(IDC_PT_PLOT);
  EXPECT_EQ(g_TableView, 1);
  EXPECT_EQ(d.Checked(IDC_PT_MELTING_POINT), 1);
  EXPECT_EQ(g_PeriodicProperty, kPropertyMeltingPoint);
  EXPECT_TRUE(g_ElementPropertiesWindow->IsWindowVisible());
  d.Click(IDC_PT_PLOT);
  EXPECT_EQ(d.Checked(IDC_PT_DENSITY), 1);  // the plot view kept its own
}

// The plot view draws nowhere under the window's controls, for every one of
// its 15 properties, in both layouts and both languages: no scale number,
// symbol, caption or line lies under the options at the top or the button
// at the foot (a lowest value below 0, as the melting and boiling points
// have, takes the scale below the level of 0), and all of it stays in the
// window.
TEST_F(PeriodicTable, ThePlotViewKeepsClearOfTheControlsForEveryProperty) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    DialogDriver d("PERIODESYSTEMET");
    ASSERT_TRUE(d.Ok());
    d.Click(IDC_PT_PLOT);
    ASSERT_EQ(g_TableView, 0);
    const VRect client = d.Dialog().GetClientRect();
    for (int groups : {0, 1}) {
      if (g_MainGroupsOnly != groups) d.Click(IDC_PT_GROUPS);
      ASSERT_EQ(g_MainGroupsOnly, groups);
      for (int property : kPlotViewProperties) {
        d.Click(PropertyRadio(property));
        ASSERT_EQ(g_PeriodicProperty, property);
        SCOPED_TRACE(std::to_string(language) + (groups ? " groups " : " all ") + std::to_string(property));
        LabelPlacesDC dc({client.right, client.bottom});
        d.Dialog().PaintInto(dc);
        ASSERT_GT(dc.texts.size(), 20u);
        for (const LabelPlacesDC::Text& t : dc.texts) {
          const std::string name = "\"" + t.text + "\" at " + PlacesText(t.cell);
          EXPECT_TRUE(t.cell.left >= 0 && t.cell.top >= 0 && t.cell.right <= client.right &&
                      t.cell.bottom <= client.bottom)
              << name << " leaves the window";
          for (VControl* c : d.Dialog().Controls())
            if (c->IsWindowVisible() && CellsOverlap(t.cell, c->RectInDialog()))
              ADD_FAILURE() << name << " lies under control " << c->Id() << " at "
                            << PlacesText(c->RectInDialog());
        }
        for (const LabelPlacesDC::Segment& s : dc.segments)
          for (VControl* c : d.Dialog().Controls())
            if (c->IsWindowVisible() && SegmentCrosses(s, c->RectInDialog()))
              ADD_FAILURE() << "the line " << s.from.x << "," << s.from.y << " - " << s.to.x << "," << s.to.y
                            << " runs under control " << c->Id() << " at " << PlacesText(c->RectInDialog());
      }
    }
  }
}
