// The solubility chart: reading uanalys1.dat into the grid and the notes,
// the click-to-cell mapping, the shipped chart against its picture, and the
// window in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/datafile.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "equilibria/solchart.h"
#include "equilibria/solgrid.h"
#include "platform/dc.h"
#include "tooltest.h"

namespace {

std::vector<std::string> SmallFile() {
  return {"a comment before the first section",
          "\\",
          "00 00 00",
          "00 0105  0203",
          "00 07 99 0600",
          "\\",
          "one",
          "two",
          "three",
          "four",
          "five",
          "six",
          "\\",
          "en",
          "to",
          "tre",
          "fire",
          "fem",
          "seks",
          "sju",
          "\\",
          "ignored"};
}

TEST(SolubilityChartGrid, CellsShowTheirNotesInTheLanguage) {
  SolubilityChartData data;
  ReadSolubilityChart(SmallFile(), true, data);
  // (60, 50): column 1, row 1.
  EXPECT_EQ(SolubilityChartColumn(60), 1);
  EXPECT_EQ(SolubilityChartRow(50), 1);
  EXPECT_EQ(SolubilityChartCellText(data, 60, 50), "one\r\nfive\r\n");
  // Two blanks leave an empty cell (column 2), then column 3 holds 0203.
  EXPECT_EQ(SolubilityChartCellText(data, 18 + 31 * 2 + 5, 50), "");
  EXPECT_EQ(SolubilityChartCellText(data, 18 + 31 * 3 + 5, 50), "two\r\nthree\r\n");
  // The heading cell (0, 3) at (10, 100), and "00" in the heading row.
  EXPECT_EQ(SolubilityChartColumn(10), 0);
  EXPECT_EQ(SolubilityChartRow(100), 3);
  EXPECT_EQ(SolubilityChartCellText(data, 10, 10), "");
  // Note 7 was not read in English, 99 is beyond the stores, "0600" is note 6.
  EXPECT_EQ(SolubilityChartCellText(data, 60, 81), "");
  EXPECT_EQ(SolubilityChartCellText(data, 18 + 31 * 2 + 5, 81), "");
  EXPECT_EQ(SolubilityChartCellText(data, 18 + 31 * 3 + 5, 81), "six\r\n");
  // Right of the last token and far outside the grid.
  EXPECT_EQ(SolubilityChartCellText(data, 650, 50), "");
  EXPECT_EQ(SolubilityChartCellText(data, 5000, 5000), "");

  ReadSolubilityChart(SmallFile(), false, data);
  EXPECT_EQ(SolubilityChartCellText(data, 60, 50), "en\r\nfem\r\n");
  EXPECT_EQ(SolubilityChartCellText(data, 60, 81), "sju\r\n");
}

TEST(SolubilityChartGrid, OversizedFilesStayInsideTheStores) {
  std::vector<std::string> lines = {"\\"};
  std::string wide;
  // 60 tokens, the first longer than a cell keeps.
  for (int i = 0; i < 60; ++i) wide += i ? " 03" : "0102030405";
  for (int r = 0; r < 40; ++r) lines.push_back(wide);
  lines.push_back("\\");
  for (int n = 0; n < 30; ++n) lines.push_back(std::string(400, 'x'));
  SolubilityChartData data;
  ReadSolubilityChart(lines, true, data);
  EXPECT_EQ(data.grid[29][0], "0102030");  // 7 characters kept
  EXPECT_EQ(data.grid[29][49], "03");
  EXPECT_EQ(data.notes[19].size(), static_cast<size_t>(kSolLineChars));
  EXPECT_EQ(SolubilityChartCellText(data, 10, 50),
            data.notes[0] + "\r\n" + data.notes[1] + "\r\n" + data.notes[2] + "\r\n");
  EXPECT_EQ(SolubilityChartCellText(data, 18 + 31 * 49 + 5, 4 + 31 * 29 + 5), data.notes[2] + "\r\n");
}

TEST(SolubilityChartGrid, AMissingFileKeepsWhatWasRead) {
  TempDataFolder folder("valdro-solchart");
  std::filesystem::create_directories(folder.Path() / "dats/datfiles/atomdata");
  {
    std::ofstream out(folder.Path() / "dats/datfiles/atomdata/uanalys1.dat", std::ios::binary);
    for (const std::string& l : SmallFile()) out << l << "\r\n";
  }
  ASSERT_TRUE(LoadSolubilityChartFile(DataPath(kSolubilityChartFile), true));
  const std::string before = SolubilityChartCellText(g_SolubilityChart, 60, 50);
  EXPECT_EQ(before, "one\r\nfive\r\n");
  // Read again: the same.
  ASSERT_TRUE(LoadSolubilityChartFile(DataPath(kSolubilityChartFile), true));
  EXPECT_EQ(SolubilityChartCellText(g_SolubilityChart, 60, 50), before);
  std::filesystem::remove(folder.Path() / "dats/datfiles/atomdata/uanalys1.dat");
  EXPECT_FALSE(LoadSolubilityChartFile(DataPath(kSolubilityChartFile), true));
  EXPECT_EQ(SolubilityChartCellText(g_SolubilityChart, 60, 50), before);
  g_SolubilityChart = SolubilityChartData();
}

// The shipped chart: every cell's centre pixel in the picture has the colour
// that the cell's first note names, a cross (black centre) where nothing is
// listed, and the cell borders lie on the 31-pixel pitch.
TEST(SolubilityChartGrid, ShippedChartAgreesWithItsPicture) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/uanalys1.dat", lines));
  SolubilityChartData data;
  ReadSolubilityChart(lines, true, data);
  VBitmap picture;
  ASSERT_TRUE(VBitmap::LoadResource("ANALYSE", &picture));
  ASSERT_EQ(picture.Width(), 700);
  ASSERT_EQ(picture.Height(), 468);
  auto rgb = [&](int x, int y) { return picture.GetPixel(x, y) & 0xFFFFFF; };
  auto colorref = [](int r, int g, int b) { return static_cast<unsigned>(r | g << 8 | b << 16); };
  // The colour of each colour note, named by its English text.
  const struct {
    const char* note;
    unsigned colour;
  } colours[] = {
      {"White precipitate.", colorref(222, 222, 222)},
      {"Black precipitate.", 0},
      {"Yellow precipitate.", colorref(255, 230, 0)},
      {"Brown precipitate.", colorref(140, 80, 30)},
      {"Soluble in water.", 0xFFFFFF},
      {"Decomposes in water (hydrolysis).", colorref(255, 250, 200)},
      {"Green precipitate.", colorref(40, 160, 60)},
      {"Blue or blue-green precipitate.", colorref(60, 140, 230)},
      {"Red or red-brown precipitate.", colorref(190, 40, 20)},
      {"Orange precipitate.", colorref(255, 140, 0)},
      {"Pink or violet precipitate.", colorref(240, 150, 190)},
      {"No such compound is listed.", 0},
  };
  int cells = 0;
  for (int row = 1; row <= 14; ++row) {
    for (int column = 1; column <= 21; ++column) {
      const int x = 18 + 31 * column + 15, y = 4 + 31 * row + 15;
      ASSERT_EQ(SolubilityChartColumn(x), column);
      ASSERT_EQ(SolubilityChartRow(y), row);
      const std::string text = SolubilityChartCellText(data, x, y);
      ASSERT_FALSE(text.empty()) << row << "," << column;
      const std::string first = text.substr(0, text.find('\r'));
      bool named = false;
      for (const auto& c : colours) {
        if (first != c.note) continue;
        EXPECT_EQ(rgb(x, y), c.colour) << row << "," << column << " " << first;
        named = true;
      }
      EXPECT_TRUE(named) << row << "," << column << " starts with " << first;
      // Its left border on the pitch.
      EXPECT_EQ(rgb(18 + 31 * column, y - 10), 0u) << row << "," << column;
      ++cells;
    }
  }
  EXPECT_EQ(cells, 294);
  // Published facts the chart must show: AgCl white, AgI yellow, PbI2 yellow,
  // BaSO4 white, CuS black, CdS yellow, Cu(OH)2 blue, Fe(OH)3 red-brown.
  auto cellOf = [&](int column, int row) {
    const std::string t = SolubilityChartCellText(data, 18 + 31 * column + 15, 4 + 31 * row + 15);
    return t.substr(0, t.find('\r'));
  };
  EXPECT_EQ(cellOf(2, 4), "White precipitate.");
  EXPECT_EQ(cellOf(2, 6), "Yellow precipitate.");
  EXPECT_EQ(cellOf(3, 6), "Yellow precipitate.");
  EXPECT_EQ(cellOf(19, 12), "White precipitate.");
  EXPECT_EQ(cellOf(5, 3), "Black precipitate.");
  EXPECT_EQ(cellOf(6, 3), "Yellow precipitate.");
  EXPECT_EQ(cellOf(5, 14), "Blue or blue-green precipitate.");
  EXPECT_EQ(cellOf(12, 14), "Red or red-brown precipitate.");
}

TEST(SolubilityChartWindow, ClicksShowNotesInBothLanguages) {
  TempDataFolder folder("valdro-solchart");
  folder.CopyShippedAtomdata({"uanalys1.dat"});
  {
    GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageNorwegian};
    DialogDriver d("SOLCHART");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Caption(), "VALDRO - L\xD8SELIGHETSTABELL");
    EXPECT_FALSE(d.Visible(IDC_CANCEL));
    d.LeftClickAt(18 + 31 * 2 + 15, 4 + 31 * 4 + 15);  // AgCl
    EXPECT_EQ(d.Text(IDC_SOL_NOTES).substr(0, 15), "Hvitt bunnfall.");
  }
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  DialogDriver d("SOLCHART");
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SOLUBILITY CHART");
  EXPECT_EQ(d.Text(IDC_SOL_FLAME_FRAME), "Flame Test");
  d.LeftClickAt(18 + 31 * 2 + 15, 4 + 31 * 4 + 15);
  EXPECT_EQ(d.Text(IDC_SOL_NOTES),
            "White precipitate.\r\nDoes not dissolve in dilute acids.\r\n"
            "Dissolves in ammonia water (ammine complex).\r\n");
  d.LeftClickAt(720, 300);  // on the flame test: beyond the grid's tokens
  EXPECT_EQ(d.Text(IDC_SOL_NOTES), "");
  d.Escape();
  EXPECT_TRUE(d.Ended());
}

}  // namespace
