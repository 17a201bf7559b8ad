// The molecule viewer window, driven headless.
#include "spectroscopy/molview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "spectroscopy/molecule.h"
#include "tooltest.h"

namespace {

namespace fs = std::filesystem;

std::string CarbonLine(double x, double y, double z) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer,
                "HETATM    1  C   MOL     1    %8.3f%8.3f%8.3f  1.00  0.00           C\r\n", x, y, z);
  return buffer;
}

class MolViewTest : public ::testing::Test {
 protected:
  MolViewTest() : folder_("valdro-molview") {
    folder_.CopyShippedData();
    g_MolView = MolViewState();
  }
  void WriteMolecule(const std::string& name, const std::string& text) {
    std::ofstream(folder_.Path() / "dats/pdbfiles" / name, std::ios::binary) << text;
  }
  // Double-clicks the file; the set-cursor moment of the release that ends
  // the double-click shows it, with nothing else happening.
  void Open(DialogDriver& d, const std::string& name) {
    ASSERT_TRUE(d.SelectText(IDC_MV_FILES, name)) << name;
    d.DoubleClick(IDC_MV_FILES, d.Selection(IDC_MV_FILES));
  }
  static std::vector<DrawCall> Discs(const VRecordingDC& dc) { return dc.CallsNamed("Ellipse"); }

  TempDataFolder folder_;
  GlobalGuard<int> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> fileInfo_{g_MolViewShowFileInfo, 0};
  GlobalGuard<int> points_{g_MolViewRotateAsPoints, 0};
  GlobalGuard<int> quality_{g_PrintQuality, 0};
};

// The shipped molecule files' names, sorted.
std::vector<std::string> ShippedMoleculeNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(VALDRO_DATS_DIR) / "pdbfiles"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(MolViewTest, OpensWithTheSortedFileListAndNoMolecule) {
  WriteMolecule("AAA.PDB", CarbonLine(0, 0, 0));
  WriteMolecule("notes.txt", "");
  WriteMolecule(".pdb", "");
  // Neither a folder nor a link that leads nowhere is a molecule file, and
  // neither ends the listing.
  fs::create_directory(folder_.Path() / "dats/pdbfiles/folder.pdb");
  fs::create_symlink(folder_.Path() / "gone.pdb", folder_.Path() / "dats/pdbfiles/0gone.pdb");
  DialogDriver d("MOLVIEW");
  ASSERT_TRUE(d.Ok());
  std::vector<std::string> expected = ShippedMoleculeNames();
  expected.insert(expected.begin() + 3, "AAA.PDB");
  ASSERT_EQ(expected[2], "3al1.pdb");
  EXPECT_EQ(d.Items(IDC_MV_FILES), expected);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - MOLECULAR 3-D VIEWER");
  EXPECT_EQ(d.Text(IDC_MV_FILE_INFO), "File info");
  EXPECT_EQ(d.Checked(IDC_MV_STATISTICS), 1);
  EXPECT_EQ(g_AtomStyles.count, 104);

  d.Click(IDC_MV_FILE_INFO);  // before any file: nothing to show
  EXPECT_EQ(g_MolViewShowFileInfo, 1);
  EXPECT_EQ(d.Text(IDC_MV_TEXT), "");
  const VRecordingDC& dc = d.Paint();
  EXPECT_TRUE(Discs(dc).empty());
  const std::vector<DrawCall> lines = dc.CallsNamed("LineTo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].ToString(), "LineTo(961,685)");
  EXPECT_EQ(lines[1].ToString(), "LineTo(961,0)");
  d.Escape();
  EXPECT_TRUE(d.Ended());
}

// A folder of more molecule files than a list holds lists the first of them
// in sorted order, whatever order the folder gives them in, and says once
// that the list is cut, in the face's language.
TEST_F(MolViewTest, AFolderOfMoreFilesThanAListHoldsListsItsFirstAndSaysSo) {
  std::vector<std::string> all = ShippedMoleculeNames();
  const std::size_t planted = kListRowLimit + 2 - all.size();
  for (std::size_t k = 0; k < planted; ++k) {
    // Half of them sort before every shipped name, half after.
    const std::string name = (k % 2 ? "z" : "0") + std::to_string(k) + ".pdb";
    std::ofstream(folder_.Path() / "dats/pdbfiles" / name);
    all.push_back(name);
  }
  std::sort(all.begin(), all.end());
  all.resize(kListRowLimit);
  const struct {
    std::int32_t language;
    std::string box;
  } faces[] = {
      {kLanguageEnglish,
       "LIST CUT\n\nThe list shows only the first 20000\nof its 20002 entries from the folder below.\n\n"
       "dats\\pdbfiles\\"},
      {kLanguageNorwegian,
       "LISTEN ER AVKORTET\n\nListen viser bare de f\xF8rste 20000\nav sine 20002 oppf\xF8ringer fra mappen "
       "nedenfor.\n\ndats\\pdbfiles\\"},
  };
  for (const auto& face : faces) {
    GlobalGuard<int> language(g_LanguageCode, face.language);
    DialogDriver d("MOLVIEW");
    EXPECT_EQ(d.Items(IDC_MV_FILES), all);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, face.box);
    Open(d, "water.pdb");  // a shipped molecule among the first still opens
    EXPECT_EQ(g_Molecule.atoms.size(), 3u);
    EXPECT_EQ(d.MessageBoxes().size(), 1u);
  }
}

TEST_F(MolViewTest, NorwegianTextsAndTheFileInfoSetting) {
  GlobalGuard<int> norwegian(g_LanguageCode, kLanguageNorwegian);
  GlobalGuard<int> info(g_MolViewShowFileInfo, 1);
  DialogDriver d("MOLVIEW");
  EXPECT_EQ(d.Caption(), "3-D MOLEKYLFRAMVISER");
  EXPECT_EQ(d.Text(IDC_MV_FILE_INFO), "Filinformasjon");
  EXPECT_EQ(d.Checked(IDC_MV_FILE_INFO), 1);
  Open(d, "water.pdb");
  EXPECT_NE(d.Text(IDC_MV_TEXT).find("COMPND    Water"), std::string::npos);
  d.Click(IDC_MV_STATISTICS);
  EXPECT_EQ(d.Text(IDC_MV_TEXT), "H = 2  (Hydrogen)\r\nO = 1  (Oksygen)\r\nTOTAL = 3");
}

TEST_F(MolViewTest, ReadsADoubleClickedFileAndDrawsItsDiscs) {
  WriteMolecule("pair.pdb", CarbonLine(-2, 1, 3) + CarbonLine(8, 1, 3));
  DialogDriver d("MOLVIEW");
  d.DoubleClick(IDC_MV_FILES, -1);  // nothing chosen: nothing read
  EXPECT_FALSE(g_Molecule.newFile);
  Open(d, "pair.pdb");
  EXPECT_EQ(d.Text(IDC_MV_TEXT), "C = 2  (Carbon)\r\nTOTAL = 2");
  EXPECT_FALSE(d.Invalidated().empty());
  const VRecordingDC& dc = d.Paint();
  EXPECT_EQ(d.Caption(), "VALDRO Studio - MOLECULAR 3-D VIEWER - pair.pdb");
  const std::vector<DrawCall> discs = Discs(dc);
  ASSERT_EQ(discs.size(), 2u);
  // Zoom 200/10.5, radius 0.85 * zoom: hand-computed boxes around (480, 343).
  EXPECT_EQ(discs[0].ToString(), "Ellipse(368,326,400,359)");
  EXPECT_EQ(discs[1].ToString(), "Ellipse(559,326,591,359)");
  // Carbon grey inside, black outline.
  EXPECT_EQ(d.PaintedImage().GetPixel(384, 342), MakeRgb(144, 144, 144));
  EXPECT_EQ(d.PaintedImage().GetPixel(368, 342), 0x000000u);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(MolViewTest, ADragTurnsTheMoleculeAtTheNextPaint) {
  WriteMolecule("pair.pdb", CarbonLine(-5, 0, 0) + CarbonLine(5, 0, 0));
  DialogDriver d("MOLVIEW");
  d.Activate();  // a drag turns only an active window's molecule
  Open(d, "pair.pdb");
  d.Paint();
  d.Press(500, 300);
  d.Drag(490, 300);  // 10 pixels to the left
  EXPECT_FLOAT_EQ(g_MolView.a1, 0.2f);
  EXPECT_FLOAT_EQ(g_MolView.a2, 0);
  d.Paint();
  EXPECT_NEAR(g_Molecule.atoms[1].x, 5 * std::cos(0.2), 1e-5);
  EXPECT_NEAR(g_Molecule.atoms[1].z, 5 * std::sin(0.2), 1e-5);

  // A size button's paint does not turn, though the button is still down.
  const float x = g_Molecule.atoms[1].x;
  d.Click(IDC_MV_ATOMS_LARGER);
  d.Paint();
  EXPECT_EQ(g_Molecule.atoms[1].x, x);

  // Beyond the drawing area the drag ends.
  d.Drag(965, 300);
  EXPECT_FALSE(g_MolView.dragging);
  d.Drag(900, 300);
  EXPECT_NE(g_MolView.a1, (965 - 900) * 0.02f);
  d.Release(900, 300);
  EXPECT_FALSE(g_MolView.buttonDown);

  // Inactive, a press starts no drag.
  d.Deactivate();
  d.Press(500, 300);
  EXPECT_FALSE(g_MolView.dragging);
}

TEST_F(MolViewTest, AtomsAsPointsWhileDragging) {
  GlobalGuard<int> points(g_MolViewRotateAsPoints, 1);
  WriteMolecule("pair.pdb", CarbonLine(-5, 0, 0) + CarbonLine(5, 0, 0));
  DialogDriver d("MOLVIEW");
  d.Activate();  // a drag turns only an active window's molecule
  Open(d, "pair.pdb");
  d.Paint();
  d.Press(500, 300);
  d.Drag(499, 300);
  const std::vector<DrawCall> discs = Discs(d.Paint());
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_EQ(discs[0].args[2] - discs[0].args[0], 2);  // radius 1
  d.Release(499, 300);
  EXPECT_FALSE(g_MolView.dragging);
  EXPECT_GT(Discs(d.Paint())[0].args[2] - Discs(d.Paint())[0].args[0], 2);
}

TEST_F(MolViewTest, SizeButtonsStopAtTheirLimits) {
  DialogDriver d("MOLVIEW");
  Open(d, "water.pdb");
  const float start = g_MolView.zoom;
  for (int i = 0; i < 6; ++i) d.Click(IDC_MV_ZOOM_IN);
  EXPECT_NEAR(g_MolView.zoom, start * std::pow(1.5, 5), start * 1e-5);
  for (int i = 0; i < 12; ++i) d.Click(IDC_MV_ZOOM_OUT);
  EXPECT_NEAR(g_MolView.zoom, start / std::pow(1.5, 5), start * 1e-5);
  for (int i = 0; i < 12; ++i) d.Click(IDC_MV_ATOMS_LARGER);
  EXPECT_NEAR(g_MolView.atomSize, 2.853, 0.001);
  EXPECT_TRUE(g_MolView.skipRotation);
  // The atom size survives another file and another opening.
  Open(d, "benzene.pdb");
  DialogDriver again("MOLVIEW");
  EXPECT_NEAR(g_MolView.atomSize, 2.853, 0.001);
}

TEST_F(MolViewTest, TooManyAtomsWarnsOnceOnlyWhenAtomsWereLeftOut) {
  std::string big;
  for (int i = 0; i < 7000; ++i) big += CarbonLine(i % 20, (i / 20) % 20, i / 400);
  WriteMolecule("big.pdb", big);
  std::string exact;
  for (int i = 0; i < 6008; ++i) exact += CarbonLine(i % 20, (i / 20) % 20, i / 400);
  WriteMolecule("exact.pdb", exact);

  DialogDriver d("MOLVIEW");
  Open(d, "big.pdb");
  EXPECT_EQ(Discs(d.Paint()).size(), 6008u);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "Too many atoms in molecule.\n\nMany of the atoms in the molecule will not be viewed!");
  EXPECT_NE(d.Text(IDC_MV_TEXT).find("TOTAL = 7000"), std::string::npos);
  d.Paint();
  EXPECT_EQ(d.MessageBoxes().size(), 1u);

  d.ClearMessageBoxes();
  Open(d, "exact.pdb");
  d.Paint();
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// An empty file, one without atom records and one of random bytes hold no
// atom to show; a line with a coordinate that is no finite number is
// skipped and counted. Each says so once, in the face's language.
TEST_F(MolViewTest, FilesWithoutReadableAtomsAndSkippedLinesAreReported) {
  std::string random(3000, '\0');
  std::mt19937 rng(5);
  for (char& c : random) c = static_cast<char>(rng());
  WriteMolecule("empty.pdb", "");
  WriteMolecule("remarks.pdb", "COMPND    NOTHING\r\nREMARK   1 no atoms here\r\nEND\r\n");
  WriteMolecule("random.pdb", random);
  std::string nan = CarbonLine(1, 2, 3);
  nan.replace(38, 8, "     nan");
  WriteMolecule("nan.pdb", CarbonLine(0, 0, 0) + nan + CarbonLine(1, 1, 1));
  std::string letters = CarbonLine(1, 2, 3), blank = CarbonLine(4, 5, 6);
  letters.replace(30, 8, "  x=1.0 ");
  blank.replace(46, 8, "        ");
  WriteMolecule("words.pdb", CarbonLine(0, 0, 0) + letters + blank + CarbonLine(1, 1, 1));
  const std::string none =
      "NO ATOMS TO SHOW\n\nThe file holds no readable atoms (no ATOM or HETATM line with three finite coordinates).";
  const struct {
    int language;
    const char* file;
    std::string text;
    size_t discs;
  } cases[] = {
      {kLanguageEnglish, "empty.pdb", none, 0},
      {kLanguageEnglish, "remarks.pdb", none, 0},
      {kLanguageEnglish, "random.pdb", none, 0},
      {kLanguageEnglish, "nan.pdb",
       "ATOMS SKIPPED\n\n1 atom line(s) skipped: their coordinates are not finite numbers.", 2},
      {kLanguageEnglish, "words.pdb",
       "ATOMS SKIPPED\n\n2 atom line(s) skipped: their coordinates are not finite numbers.", 2},
      {kLanguageNorwegian, "nan.pdb",
       "ATOMER HOPPET OVER\n\n1 atomlinje(r) ble hoppet over: koordinatene er ikke endelige tall.", 2},
      {kLanguageNorwegian, "empty.pdb",
       "INGEN ATOMER \xC5 VISE\n\nFilen har ingen lesbare atomer (ingen ATOM- eller HETATM-linje med tre endelige "
       "koordinater).",
       0},
  };
  for (const auto& c : cases) {
    g_LanguageCode = c.language;
    DialogDriver d("MOLVIEW");
    Open(d, c.file);
    EXPECT_EQ(Discs(d.Paint()).size(), c.discs) << c.file;
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << c.file;
    EXPECT_EQ(d.MessageBoxes()[0].text, c.text) << c.file;
    EXPECT_EQ(d.MessageBoxes()[0].caption,
              c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    d.Paint();
    EXPECT_EQ(d.MessageBoxes().size(), 1u) << c.file;
  }
  // A file of atoms says nothing.
  g_LanguageCode = kLanguageEnglish;
  DialogDriver d("MOLVIEW");
  Open(d, "water.pdb");
  d.Paint();
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(MolViewTest, PrintsAndCopiesAtTheQualityScale) {
  std::vector<VSize> printed;
  SetPrintHook([&](const VBitmap& image, const std::string& doc) {
    EXPECT_EQ(doc, "VALDRO.IMG");
    printed.push_back({image.Width(), image.Height()});
    return PrintOutcome::Printed;
  });
  WriteMolecule("pair.pdb", CarbonLine(-5, 0, 0) + CarbonLine(5, 0, 0));
  DialogDriver d("MOLVIEW");
  Open(d, "pair.pdb");
  {
    GlobalGuard<int> best(g_PrintQuality, 3);
    d.Click(IDC_MV_PRINT);
  }
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].cx, 2880);
  EXPECT_EQ(printed[0].cy, 2052);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "Print image?");
  EXPECT_FALSE(g_Molecule.newFile);  // the new title came with the picture

  d.Click(IDC_MV_COPY);
  EXPECT_EQ(d.MessageBoxes().back().text, "Copy to Clipboard?");
  VBitmap copied;
  ASSERT_TRUE(GetClipboardImage(&copied));
  EXPECT_EQ(copied.Width(), 1920);
  EXPECT_EQ(copied.Height(), 1368);
  // The left atom's disc at twice the screen scale: grey at its centre.
  EXPECT_EQ(copied.GetPixel(2 * 384, 2 * 342), MakeRgb(144, 144, 144));

  SetPrintHook([](const VBitmap&, const std::string&) { return PrintOutcome::NoPrinter; });
  d.Click(IDC_MV_PRINT);
  EXPECT_EQ(d.MessageBoxes().back().text, "No printer found!");
  SetPrintHook(nullptr);
}

}  // namespace
