// The element properties window: panel, pages, English texts, the one
// window and what it leaves behind when it goes.
#include "periodic/egenskap.h"

#include "controlidprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "periodic/elementfiles.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "fifo.h"
#include "isotopelines.h"
#include "tooltest.h"

namespace {

class ElementWindow : public ::testing::Test {
 protected:
  ElementWindow() {
    EnsureApplication();
    std::filesystem::create_directories(Atomdef());
    ClearMessageBoxLog();
    SetMessageBoxHook([](const MessageBoxCall&) { return IDOK; });
  }
  ~ElementWindow() override {
    if (g_ElementPropertiesWindow) g_ElementPropertiesWindow->DestroyWindow();
    SetMessageBoxHook(nullptr);
    ProcessPendingEvents();
  }
  std::filesystem::path Atomdef() const { return folder_.Path() / "dats/datfiles/atomdef"; }
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(Atomdef() / name, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  Cwm_EgenskaperDlg& Show(int z) {
    g_SelectedElement = z;
    Cwm_EgenskaperDlg* w = ShowElementProperties(nullptr);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  std::vector<std::string> Lines(VDialog& w) {
    std::vector<std::string> out;
    VControl* list = w.GetDlgItem(IDC_EGP_LIST);
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
    return out;
  }

  TempDataFolder folder_{"valdro-egenskap"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageNorwegian};
  GlobalGuard<int> page_{g_ElementPropertiesPage, 0};
  GlobalGuard<int> selected_{g_SelectedElement, 0};
  GlobalGuard<int> left_{g_PropertiesWindowLeft, -1};
  GlobalGuard<int> top_{g_PropertiesWindowTop, -1};
};

}  // namespace

TEST_F(ElementWindow, PanelShowsTheElementTables) {
  Cwm_EgenskaperDlg& w = Show(26);
  struct Case {
    ControlId id;
    const char* text;
  } iron[] = {{IDC_EGP_NAME, "Jern"},
              {IDC_EGP_MASS, "55.8450"},
              {IDC_EGP_MELTING_POINT, "1535.0000"},
              {IDC_EGP_DENSITY, "7.8600"},
              {IDC_EGP_CONFIGURATION, "[Ar]3d^6 4s^2"},
              {IDC_EGP_OXIDATION_STATES, "2,3"},
              {IDC_EGP_SYMBOL, "Fe"},
              {IDC_EGP_ATOMIC_NUMBER, "26"},
              {IDC_EGP_STABLE_ISOTOPES, "4"},
              {IDC_EGP_STRUCTURE, "Romsentrert kubisk"},
              {IDC_EGP_ACID_BASE, "Amfot."}};
  for (const Case& c : iron) EXPECT_EQ(w.GetDlgItemText(c.id), c.text) << c.id;
  // Helium has no oxide code but a thermal conductivity.
  Show(2);
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_ACID_BASE), "");
  EXPECT_FALSE(w.GetDlgItemText(IDC_EGP_THERMAL_CONDUCTIVITY).empty());
  // Lawrencium has neither temperature; hydrogen's negative ones are shown.
  Show(103);
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_MELTING_POINT), "");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_BOILING_POINT), "");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_MASS), "260.0000");
  Show(1);
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_MELTING_POINT), "-259.1400");
  g_LanguageCode = kLanguageEnglish;
  Show(26);
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_NAME), "Iron");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_ACID_BASE), "Amphot.");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_STRUCTURE), "Cubic, body centered");
}

TEST_F(ElementWindow, StableIsotopePageJoinsTheTableAndIsotopeDat) {
  Write("isotope.dat", {"\\", "H[1]", "1/2", "", "26.7522E7", "1.00",    "2.79285", "",      "100.000", "",
                        "\\", "H[2]", "1",   "", "4.1066E7",  "9.65E-3", "0.85744", "0.286", "15.351",  ""});
  Cwm_EgenskaperDlg& w = Show(1);
  std::vector<std::string> lines = Lines(w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "H[1]\t99.985\t1.007825   1/2\t100.000\t1.00\t2.79285\t   \t26.7522E7");
  EXPECT_EQ(lines[1].substr(0, 24), "H[2]\t0.015\t2.014000   1\t");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING1_TOP), "Stabile");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING9_BOTTOM), "forhold(rad/T s)");
  // Carbon has no record: three blanks in every column.
  Show(6);
  lines = Lines(w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "C[12]\t98.900\t12.000000     \t   \t   \t   \t   \t   ");
  // Technetium has no stable isotope: headings only.
  Show(43);
  EXPECT_TRUE(Lines(w).empty());
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING5_TOP), "Resonans");
  // An overlong record is cut to the row's 78 characters.
  Write("isotope.dat", {"\\", "Fe[56]", std::string(200, '0')});
  Show(26);
  EXPECT_EQ(Lines(w)[0].size(), 78u);
}

TEST_F(ElementWindow, OtherPagesReadTheirFiles) {
  Write("egrstoff.dat", {"1", "H", "Hydrogen", "Hydrogen is the lightest element."});
  Write("suscept.dat",
        {"\\", "H2 (g)", "293", "-0.0398", "H2 (l)", "20.3", "-0.0540", "Very long name", "x", "y"});
  std::vector<std::string> stored;
  std::string error;
  std::vector<std::string> source;
  for (int z = 1; z <= kElementCount; ++z) {
    source.push_back("\\" + std::to_string(z) + " " + g_ElementTable[z - 1].Symbol);
    if (z == 1) source.push_back("H[3]\t3.016049\t12.32 y");
  }
  ASSERT_TRUE(PackScrambledSource(source, stored, &error)) << error;
  Write("uisotope.dat", stored);
  Write("decay.dat", stored);
  g_LanguageCode = kLanguageEnglish;
  Cwm_EgenskaperDlg& w = Show(1);
  w.GetDlgItem(IDC_EGP_RADIO_HISTORY)->UserClick();
  EXPECT_EQ(g_ElementPropertiesPage, 1);
  EXPECT_EQ(Lines(w), std::vector<std::string>{"Hydrogen is the lightest element."});
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING1_BOTTOM), "History");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING1_TOP), "");

  w.GetDlgItem(IDC_EGP_RADIO_SUSCEPTIBILITY)->UserClick();
  EXPECT_EQ(Lines(w), (std::vector<std::string>{"H2 (g)\t293\t-0.0398", "H2 (l)\t20.3\t-0.0540",
                                                "Very long namex\ty", "\t\t", "\t\t", "\t\t"}));
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING3_BOTTOM), "(10-4 cgs)");
  Show(2);  // no record: still six lines
  EXPECT_EQ(Lines(w), std::vector<std::string>(6, "\t\t"));

  Show(1);
  w.GetDlgItem(IDC_EGP_RADIO_UNSTABLE)->UserClick();
  EXPECT_EQ(Lines(w), std::vector<std::string>{"H[3]\t3.016049\t12.32 y"});
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HEADING3_TOP), "    Half-life");
  w.GetDlgItem(IDC_EGP_RADIO_DECAY)->UserClick();
  EXPECT_EQ(Lines(w), std::vector<std::string>{"H[3]\t3.016049\t12.32 y"});
  for (ControlId id : {IDC_EGP_HEADING1_TOP, IDC_EGP_HEADING1_BOTTOM, IDC_EGP_HEADING2_TOP,
                       IDC_EGP_HEADING3_TOP, IDC_EGP_HEADING9_TOP, IDC_EGP_HEADING8_BOTTOM})
    EXPECT_EQ(w.GetDlgItemText(id), "") << id;
  // Clicking the page already shown reads its file again.
  Write("decay.dat", {});
  w.GetDlgItem(IDC_EGP_RADIO_DECAY)->UserClick();
  EXPECT_TRUE(Lines(w).empty());
}

// An element record of more lines than a list holds (a classmate's planted
// decay file) shows its first kListRowLimit rows and says so once a
// window, however often the page is shown again.
TEST_F(ElementWindow, ARecordOfMoreRowsThanAListHoldsShowsItsFirst) {
  std::vector<std::string> source;
  std::vector<std::string> rows;
  for (int z = 1; z <= kElementCount; ++z) {
    source.push_back("\\" + std::to_string(z) + " " + g_ElementTable[z - 1].Symbol);
    if (z != 1) continue;
    for (std::size_t k = 0; k < kListRowLimit + 3; ++k)
      rows.push_back("H[" + std::to_string(k) + "]\t1.0\t1 y");
    source.insert(source.end(), rows.begin(), rows.end());
  }
  std::vector<std::string> stored;
  std::string error;
  ASSERT_TRUE(PackScrambledSource(source, stored, &error)) << error;
  Write("decay.dat", stored);
  g_LanguageCode = kLanguageEnglish;
  g_ElementPropertiesPage = 4;
  Cwm_EgenskaperDlg& w = Show(1);
  const std::vector<std::string> shown = Lines(w);
  ASSERT_EQ(shown.size(), kListRowLimit);
  EXPECT_EQ(shown.back(), rows[kListRowLimit - 1]);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text,
            "LIST CUT\n\nThe list shows only the first 20000\nof its 20003 entries from the file below."
            "\n\ndats\\datfiles\\atomdef\\decay.dat");
  EXPECT_EQ(MessageBoxLog()[0].caption, "VALDRO Studio");
  w.GetDlgItem(IDC_EGP_RADIO_DECAY)->UserClick();
  Show(1);
  EXPECT_EQ(Lines(w).size(), kListRowLimit);
  EXPECT_EQ(MessageBoxLog().size(), 1u);
}

// A folder, pipe or device in place of a page's file leaves the page empty
// and says why in a box: once per file while the window is open, however
// often the page is shown again.
TEST_F(ElementWindow, AnUnreadableFileIsReportedOncePerOpenWithItsReason) {
  g_LanguageCode = kLanguageEnglish;
  const std::filesystem::path text = Atomdef() / "egrstoff.dat";
  ASSERT_TRUE(MakePipe(text.string()));
  std::filesystem::create_directories(Atomdef() / "suscept.dat");
  g_ElementPropertiesPage = 1;
  Cwm_EgenskaperDlg* w = nullptr;
  ASSERT_TRUE(EndsWithoutWaitingOn(text.string(), [&] { w = &Show(26); }));
  EXPECT_TRUE(Lines(*w).empty());
  const std::string reason =
      "READ ERROR\n\nThe data file could not be read:\n"
      "a folder, pipe or device has the file's name.\n\n";
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  // Every box names its file in the one form the other windows use too.
  EXPECT_EQ(MessageBoxLog()[0].text, reason + "dats\\datfiles\\atomdef\\egrstoff.dat");
  EXPECT_EQ(MessageBoxLog()[0].caption, "VALDRO Studio");
  // Shown again, for this element or another, by radio or by focus: no box.
  w->GetDlgItem(IDC_EGP_RADIO_HISTORY)->UserClick();
  Show(8);
  w->GetDlgItem(IDC_EGP_FOCUS)->UserFocus();
  EXPECT_EQ(MessageBoxLog().size(), 1u);
  // Another page's file has a box of its own, once too.
  w->GetDlgItem(IDC_EGP_RADIO_SUSCEPTIBILITY)->UserClick();
  w->GetDlgItem(IDC_EGP_RADIO_SUSCEPTIBILITY)->UserClick();
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_EQ(MessageBoxLog()[1].text, reason + "dats\\datfiles\\atomdef\\suscept.dat");
  // A window opened anew reports again, in its language, and names the
  // Norwegian description file in the same form.
  w->PressEscape();
  ClearMessageBoxLog();
  g_LanguageCode = kLanguageNorwegian;
  std::filesystem::create_directories(Atomdef() / "ngrstoff.dat");
  g_ElementPropertiesPage = 1;
  w = &Show(8);
  w->GetDlgItem(IDC_EGP_RADIO_SUSCEPTIBILITY)->UserClick();
  const std::string norwegian =
      "LESEFEIL\n\nDatafilen kunne ikke leses:\n"
      "en mappe, et r\xF8r eller en enhet har filens navn.\n\n";
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_EQ(MessageBoxLog()[0].text, norwegian + "dats\\datfiles\\atomdef\\ngrstoff.dat");
  EXPECT_EQ(MessageBoxLog()[1].text, norwegian + "dats\\datfiles\\atomdef\\suscept.dat");
  EXPECT_EQ(MessageBoxLog()[0].caption, "VALDRO S");
}

TEST_F(ElementWindow, EnglishTextsAreWrittenOnEveryRefreshAndTheLegendIsBilingual) {
  Cwm_EgenskaperDlg& w = Show(26);
  EXPECT_EQ(w.GetWindowText(), "VALDRO - PERIODESYSTEMET - EGENSKAPER");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_NAME_LABEL), "Navn:");
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_HELP), "Hjelp");
  w.GetDlgItem(IDC_EGP_HELP)->UserClick();
  g_LanguageCode = kLanguageEnglish;
  Show(26);
  EXPECT_EQ(w.GetWindowText(), "VALDRO Studio - PERIODIC TABLE - PROPERTIES");
  const std::pair<ControlId, const char*> english[] = {
      {IDC_EGP_RADIO_HISTORY, "History"},
      {IDC_EGP_RADIO_ISOTOPES, "Stable isotopes"},
      {IDC_EGP_RADIO_UNSTABLE, "Unstable isotopes"},
      {IDC_EGP_RADIO_DECAY, "Decay"},
      {IDC_EGP_RADIO_SUSCEPTIBILITY, "Susceptibility"},
      {IDC_EGP_HELP, "Help"},
      {IDC_CANCEL, "Close"},
      {IDC_EGP_ACID_BASE_LABEL, "Acid-base properties:"},
      {IDC_EGP_NAME_LABEL, "Name:"},
      {IDC_EGP_MELTING_POINT_LABEL, "Melting point"},
      {IDC_EGP_ATOMIC_NUMBER_LABEL, "Atomic number:"},
      {IDC_EGP_STABLE_ISOTOPES_LABEL, "Number of stable isotopes:"}};
  for (const auto& [id, text] : english) EXPECT_EQ(w.GetDlgItemText(id), text) << id;
  w.SetDlgItemText(IDC_EGP_NAME_LABEL, "changed");
  w.GetDlgItem(IDC_EGP_LIST)->UserFocus();
  w.GetDlgItem(IDC_EGP_FOCUS)->UserFocus();  // the focus reaching 10104 refreshes
  EXPECT_EQ(w.GetDlgItemText(IDC_EGP_NAME_LABEL), "Name:");
  w.GetDlgItem(IDC_EGP_HELP)->UserClick();
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_EQ(MessageBoxLog()[0].caption, "VALDRO S");
  EXPECT_EQ(MessageBoxLog()[0].text.substr(0, 48), "USTABILE ISOTOPER/NEDBRYTNING - TEGN & SYMBOLER:");
  EXPECT_NE(MessageBoxLog()[0].text.find("y=\xE5r\n"), std::string::npos);
  // The units of the half-lives below a millisecond and above 100000 years.
  EXPECT_NE(
      MessageBoxLog()[0].text.find(
          "\n    \xB5s=mikrosekunder;ns=nanosekunder;as=attosekunder;ys=yoktosekunder;ky=1000 \xE5r\n\nFor mer"),
      std::string::npos);
  // EC stands for a combined branch that the evaluation does not split.
  EXPECT_NE(MessageBoxLog()[0].text.find(
                "\nEC = orbital elektoninnfanging (med eventuell positronemisjon der grenen ikke er delt)\n"),
            std::string::npos);
  // An isomeric transition goes down, from the higher state to the lower.
  EXPECT_NE(MessageBoxLog()[0].text.find(
                "\nIT = isomerisk transisjon fra h\xF8yere til lavere isomerisk tilstand\n"),
            std::string::npos);
  EXPECT_EQ(MessageBoxLog()[1].caption, "VALDRO Studio");
  EXPECT_NE(MessageBoxLog()[1].text.find("\nSF = spontaneous fission \ngs = gr.state\n"), std::string::npos);
  EXPECT_NE(
      MessageBoxLog()[1].text.find("\n    \xB5s=microseconds;ns=nanoseconds;as=attoseconds;ys=yoctoseconds;"
                                   "ky=1000 years\n"),
      std::string::npos);
  EXPECT_NE(
      MessageBoxLog()[1].text.find(
          "\nEC = orbital electron capture (with any positron emission where the evaluation gives no split)\n"),
      std::string::npos);
  // The '#' after the values of the unstable-isotope page is explained.
  EXPECT_NE(MessageBoxLog()[0].text.find("\n# = ansl\xE5tt ut fra systematikk eller omtrentlig verdi\n"),
            std::string::npos);
  EXPECT_NE(MessageBoxLog()[1].text.find("\n# = value estimated from systematics or approximate\n"),
            std::string::npos);
  EXPECT_EQ(std::count(MessageBoxLog()[1].text.begin(), MessageBoxLog()[1].text.end(), '\n'), 16);
}

TEST_F(ElementWindow, OneWindowThatClearsTheSelectionAndKeepsItsPlaceWhenClosed) {
  g_ElementPropertiesPage = 2;
  Cwm_EgenskaperDlg& first = Show(26);
  EXPECT_EQ(first.IsDlgButtonChecked(IDC_EGP_RADIO_SUSCEPTIBILITY), 1);
  // A new selection in an open window shows at once, also after the user
  // clicked into the window.
  first.GetDlgItem(IDC_EGP_LIST)->UserFocus();
  Cwm_EgenskaperDlg& second = Show(29);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.GetDlgItemText(IDC_EGP_SYMBOL), "Cu");
  first.GetDlgItem(IDC_EGP_RADIO_DECAY)->UserClick();
  VRect r = first.GetWindowRect();
  first.PressEscape();
  EXPECT_EQ(g_ElementPropertiesWindow, nullptr);
  EXPECT_EQ(g_SelectedElement, 0);
  EXPECT_EQ(g_PropertiesWindowLeft, r.left);
  EXPECT_EQ(g_PropertiesWindowTop, r.top);
  EXPECT_EQ(g_ElementPropertiesPage, 4);
  Cwm_EgenskaperDlg& again = Show(8);
  EXPECT_EQ(again.IsDlgButtonChecked(IDC_EGP_RADIO_DECAY), 1);
  // No element: the list is emptied, the panel keeps what it showed.
  again.SetDlgItemText(IDC_EGP_SYMBOL, "O");
  g_SelectedElement = 0;
  again.ShowElementPropertyPage();
  EXPECT_EQ(again.GetDlgItemText(IDC_EGP_SYMBOL), "O");
  EXPECT_TRUE(Lines(again).empty());
  // The list expands tabs every 32 dialog units; the hidden controls stay so.
  EXPECT_EQ(again.GetDlgItem(IDC_EGP_LIST)->TabStopWidth(), 48);
  const ControlId hidden[] = {IDC_OK,          IDC_CANCEL,           IDC_EGP_EMPTY_EDIT,
                              IDC_EGP_PICTURE, IDC_EGP_OPEN_BRACKET, IDC_EGP_CLOSE_BRACKET};
  for (ControlId id : hidden) EXPECT_FALSE(again.GetDlgItem(id)->IsWindowVisible()) << id;
}

// The stable-isotope table's columns start under their headings, and a
// column wider than its heading's room pushes the next stop on rather than
// the rest of its row; the other pages keep the list's even stops.
TEST_F(ElementWindow, IsotopeColumnsStandUnderTheirHeadings) {
  Write("isotope.dat", {"\\", "H[1]", "1/2", "", "26.7522E7", "1.00",    "2.79285", "",      "100.000", "",
                        "\\", "H[2]", "1",   "", "4.1066E7",  "9.65E-3", "0.85744", "0.286", "15.351",  ""});
  Cwm_EgenskaperDlg& w = Show(1);
  VControl* list = w.GetDlgItem(IDC_EGP_LIST);
  const std::vector<int> stops = list->TabStops();
  const ControlId headings[] = {IDC_EGP_HEADING2_TOP, IDC_EGP_HEADING3_TOP, IDC_EGP_HEADING5_TOP,
                                IDC_EGP_HEADING6_TOP, IDC_EGP_HEADING7_TOP, IDC_EGP_HEADING8_TOP,
                                IDC_EGP_HEADING9_TOP};
  ASSERT_EQ(stops.size(), std::size(headings));
  for (std::size_t k = 0; k < stops.size(); ++k) {
    EXPECT_GE(stops[k], w.GetDlgItem(headings[k])->RectInDialog().left - list->RectInDialog().left) << k;
    if (k > 0) {
      EXPECT_GT(stops[k], stops[k - 1]);
    }
  }
  // The magnetic moments ("2.79285", seven cells) need more room than the
  // quadrupole heading leaves them.
  EXPECT_EQ(stops[5], stops[4] + 8 * kFixedsysAdvance);
  g_ElementPropertiesPage = 1;
  Show(1);
  EXPECT_TRUE(list->TabStops().empty());
}

// The shipped unstable isotopes as the page shows them, in both languages,
// for every element: each column begins under its heading, and every value
// ends before the next column begins, a blank before a value there. The
// list's fixed-pitch face is kFixedsysAdvance pixels a character; its text
// begins 3 pixels inside the list's edge. A half-life, measured in the
// list's face, ends left of the decay modes' heading ("806.9 ms", never
// "806.92 ms" with its unit under "Ned-" or "Decay").
TEST_F(ElementWindow, UnstableIsotopeValuesStayInTheirColumnsOnThePage) {
  folder_.CopyShippedData();
  const ControlId headings[9] = {IDC_EGP_HEADING1_TOP, IDC_EGP_HEADING2_TOP, IDC_EGP_HEADING3_TOP,
                                 IDC_EGP_HEADING4_TOP, IDC_EGP_HEADING5_TOP, IDC_EGP_HEADING6_TOP,
                                 IDC_EGP_HEADING7_TOP, IDC_EGP_HEADING8_TOP, IDC_EGP_HEADING9_TOP};
  g_ElementPropertiesPage = 3;
  for (std::int32_t language : {kLanguageNorwegian, kLanguageEnglish}) {
    g_LanguageCode = language;
    int isotopes = 0;
    for (int z = 1; z <= kElementCount; ++z) {
      Cwm_EgenskaperDlg& w = Show(z);
      const int textLeft = w.GetDlgItem(IDC_EGP_LIST)->RectInDialog().left + 3;
      auto x = [textLeft](size_t column) { return textLeft + static_cast<int>(column) * kFixedsysAdvance; };
      VBitmap surface(8, 8);
      VImageDC face(surface);
      face.SelectFont(w.GetDlgItem(IDC_EGP_LIST)->Font());
      const int modesHeading = std::min(w.GetDlgItem(IDC_EGP_HEADING4_TOP)->RectInDialog().left,
                                        w.GetDlgItem(IDC_EGP_HEADING4_BOTTOM)->RectInDialog().left);
      for (size_t k = 0; k < 9; ++k) {
        const VRect heading = w.GetDlgItem(headings[k])->RectInDialog();
        EXPECT_GE(x(kIsotopeColumns[k]), heading.left) << k;
        EXPECT_LE(x(kIsotopeColumns[k]) + kFixedsysAdvance, heading.right) << k;
      }
      for (const std::string& line : Lines(w)) {
        if (line[0] == ' ') {  // the decay modes of the line above, in their column
          EXPECT_EQ(line.find_first_not_of(' '), kIsotopeColumns[3]) << line;
          continue;
        }
        ++isotopes;
        const std::vector<std::string> c = IsotopeFields(line);
        const int halfLifeRight =
            textLeft + face.GetTextExtent(line.substr(0, kIsotopeColumns[2] + c[2].size())).cx;
        EXPECT_LT(halfLifeRight, modesHeading) << language << " " << line;
        for (size_t k = 0; k + 1 < 9; ++k) {
          if (c[k].empty()) continue;
          const int end = x(kIsotopeColumns[k] + c[k].size());
          EXPECT_LE(end, x(kIsotopeColumns[k + 1]) - (c[k + 1].empty() ? 0 : kFixedsysAdvance))
              << language << " " << line;
        }
      }
    }
    EXPECT_GT(isotopes, 380) << language;
  }
}

// The decay chains in the Norwegian face: every word is a symbol (a nuclide,
// a decay mode, a unit of the legend's, "PET", a series such as "4n+2") or
// Norwegian; the stable end of a chain reads "stabil", in English "stable".
TEST_F(ElementWindow, NorwegianDecayPageShowsNoEnglishWord) {
  folder_.CopyShippedData();
  g_ElementPropertiesPage = 4;
  const std::set<std::string> symbols = {"|", "*", "a", "b-", "b+", "EC",    "IT", "n",  "SF", "ky", "y",
                                         "d", "h", "m", "s",  "ms", "\xB5s", "ns", "as", "ys", "PET"};
  const std::regex nuclide(R"([A-Z][a-z]?(\[\d+\]|-\d+)m?)"), number(R"([\d.]+(E[-+]?\d+)?%?)"),
      series(R"(4n(\+\d)?)");
  int stable = 0;
  for (int z = 1; z <= kElementCount; ++z) {
    for (const std::string& line : Lines(Show(z))) {
      std::string text = line;
      for (char& ch : text)
        if (ch == '\t' || ch == ',' || ch == '(' || ch == ')' || ch == '#') ch = ' ';
      std::istringstream words(text);
      for (std::string word; words >> word;) {
        stable += word == "stabil";
        EXPECT_TRUE(word == "stabil" || symbols.count(word) || std::regex_match(word, nuclide) ||
                    std::regex_match(word, number) || std::regex_match(word, series))
            << z << ": " << word << " in " << line;
      }
    }
  }
  EXPECT_GT(stable, 300);
  g_LanguageCode = kLanguageEnglish;
  const std::vector<std::string> uranium = Lines(Show(92));
  EXPECT_EQ(std::count(uranium.begin(), uranium.end(), "Pb[206]\tstable"), 1) << uranium.size();
}
