// The formula information window beside the chemicals database window,
// driven headless on a small database written by the test.
#include <gtest/gtest.h>

#include "kjemik1fixture.h"

namespace {

// ---- Formula information ---------------------------------------------------

TEST_F(ChemDbWindowTest, FormulaInformationFollowsTheRecordShown) {
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_FORMULA_INFO);
    ASSERT_NE(g_FormulaInfoWindow, nullptr);
    EXPECT_EQ(g_FormulaInfoOpen, 1);
    Cwm_FORMELINFODlg* info = g_FormulaInfoWindow;
    EXPECT_EQ(info->GetWindowText(), "FORMELINFORMASJON");
    std::string line = info->GetDlgItemText(IDC_FI_RESULT);
    ASSERT_EQ(line.rfind("Formelmasse = ", 0), 0u) << line;
    EXPECT_NEAR(std::atof(line.c_str() + 14), 58.443, 0.002);  // NaCl
    const std::string table = info->GetDlgItemText(IDC_FI_TABLE);
    EXPECT_EQ(table.rfind("Na", 0), 0u);
    EXPECT_NE(table.find("\r\nCl"), std::string::npos);
    EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
    EXPECT_EQ(table.find(" \n"), std::string::npos);
    // The heading's words begin over the table's columns: the count at the
    // first tab stop, the mass at the third, the share at the fifth (each
    // column's text is inset by the field's frame, less than two cells).
    VControl* heading = info->GetDlgItem(IDC_FI_HEADER);
    VControl* field = info->GetDlgItem(IDC_FI_TABLE);
    ASSERT_TRUE(heading && field);
    ASSERT_GT(field->TabStopWidth(), 0);
    VBitmap scratch(8, 8);
    VImageDC dc(scratch);
    dc.SelectFont(heading->Font());
    const int cell = dc.GetTextExtent("M").cx;
    const std::string words = info->GetDlgItemText(IDC_FI_HEADER);
    const struct {
      const char* word;
      int tabStops;
    } columns[] = {{"Mol", 1}, {"Masse(g)", 3}, {"Masseprosent", 5}};
    for (const auto& c : columns) {
      const std::size_t at = words.find(c.word);
      ASSERT_NE(at, std::string::npos) << c.word;
      const int wordX = heading->RectInDialog().left + dc.GetTextExtent(words.substr(0, at)).cx;
      const int columnX = field->RectInDialog().left + c.tabStops * field->TabStopWidth();
      EXPECT_GE(wordX, columnX) << c.word;
      EXPECT_LE(wordX, columnX + 2 * cell) << c.word;
    }
    // Each step updates it; a second click brings the same window.
    d.Click(IDC_KDB_LAST);
    EXPECT_EQ(g_FormulaInfoWindow, info);
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Feil ", 0), 0u);
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_TABLE), "");
    EXPECT_EQ(g_ErrorMessage, "");
    info->OnActivate(WA_INACTIVE);  // recomputed on every activation change
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Feil ", 0), 0u);
    d.Click(IDC_KDB_PREVIOUS);
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Formelmasse = ", 0), 0u);  // H2SO4
    d.Click(IDC_KDB_FORMULA_INFO);
    EXPECT_EQ(g_FormulaInfoWindow, info);
    {
      GlobalGuard<std::int32_t> english(g_LanguageCode, 44);
      info->OnActivate(WA_ACTIVE);
      EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Formula mass = ", 0), 0u);
      EXPECT_EQ(info->GetDlgItemText(IDC_FI_HEADER).rfind("Atom     Mol", 0), 0u);
    }
  }
  // Closing the database window closed it.
  EXPECT_EQ(g_FormulaInfoWindow, nullptr);
  EXPECT_EQ(g_FormulaInfoOpen, 0);
}

}  // namespace
