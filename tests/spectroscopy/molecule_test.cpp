// The molecule-file reader, the atom styles and the viewer's picture steps.
#include "spectroscopy/molecule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "spectroscopy/moleculelimits.h"
#include "tooltest.h"

namespace {

namespace fs = std::filesystem;

// Reads a file below VALDRO_DATS_DIR. A failed read becomes a test failure that names the path,
// but the string is still returned so the calling test goes on and fails in its own checks.
std::string ShippedBytes(const fs::path& relative) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes((fs::path(VALDRO_DATS_DIR) / relative).string(), bytes)) << relative;
  return bytes;
}

const AtomStyleTable& ShippedStyles() {
  // The table is parsed with English names on the first call only and kept in a function-local
  // static. Every later call, and every ReadText that uses the default, shares that one table.
  static const AtomStyleTable table = [] {
    AtomStyleTable t;
    ParseAtomStyles(ShippedBytes("mwpara.dat"), kLanguageEnglish, t);
    return t;
  }();
  return table;
}

// An atom line with the atom name in columns 13-16, the coordinates in
// columns 31-54 and the element in columns 77-78.
std::string AtomLine(const char* name, double x, double y, double z, const char* element = "") {
  // A name of at most four characters and coordinates that fit eight columns give a 78-character
  // line, so the element lands in columns 77-78. Wider values shift every later column, and
  // snprintf cuts anything past 95 characters.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer,
                "ATOM      1 %-4s MOL A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s", name, x, y, z,
                element);
  return buffer;
}

// Holds the two out-parameters that ReadPdbBytes fills, so a test gets both from one call.
struct Read {
  MoleculeData molecule;
  MolViewState view;
};

Read ReadText(const std::string& text, const AtomStyleTable& styles = ShippedStyles()) {
  Read r;
  ReadPdbBytes("dats\\pdbfiles\\test.pdb", "BASE", true, text, styles, r.molecule, r.view);
  // Every read made through this helper also checks that the result keeps the molecule limits. An
  // empty string means no limit is broken.
  EXPECT_EQ(MoleculeLimitBroken(r.molecule, r.view, styles), "");
  return r;
}

// The style index is not range-checked, so it must come from the shipped table, as the reader's
// styles do.
std::string SymbolOfStyle(int style) { return ShippedStyles().styles[style].symbol; }

TEST(MoleculeReader, CoordinatesFromTheirColumnsWithZNegated) {
  // Symmetric about the origin, so centring leaves the values as read.
  const Read r =
      ReadText(AtomLine(" C", -123.456, 7.5, 2.25) + "\r\n" + AtomLine(" C", 123.456, -7.5, -2.25) + "\r\n");
  ASSERT_EQ(r.molecule.atoms.size(), 2u);
  EXPECT_FLOAT_EQ(r.molecule.atoms[0].x, -123.456f);
  EXPECT_FLOAT_EQ(r.molecule.atoms[0].y, 7.5f);
  // The file's z of 2.25 is stored as -2.25.
  EXPECT_FLOAT_EQ(r.molecule.atoms[0].z, -2.25f);
  // Confirms that AtomLine puts x in 0-based columns 30-37, which the field replacements in later
  // tests rely on.
  EXPECT_EQ(AtomLine(" C", -123.456, 0, 0).substr(30, 8), "-123.456");
}

// A coordinate that is no finite single-precision number (a blank field,
// letters, a blank inside the number) skips its atom line, counted; the
// other atoms are read as if it were not there, so the zoom stays.
TEST(MoleculeReader, AtomLinesWithCoordinatesThatAreNotFiniteAreSkippedAndCounted) {
  // The same two atoms without the bad line give the reference zoom for the comparison below.
  const std::string good = AtomLine(" C", -1, 0, 0) + "\r\n" + AtomLine(" C", 1, 0, 0) + "\r\n";
  // Each string is exactly eight characters, so replacing a field keeps the later columns in
  // place. The hexadecimal form and the comma decimal must also skip the line.
  for (const char* odd : {"     nan", "     inf", "    -inf", "   1e39 ", "-1e38888", "        ", "  abc   ",
                          "   1.5x ", "  1 5   ", "0x1p+120", "  12,5  "}) {
    for (int field = 0; field < 3; ++field) {
      std::string bad = AtomLine(" O", 0, 0, 0);
      // Field 0, 1 or 2 starts at column 30, 38 or 46: x, y or z.
      bad.replace(30 + 8 * field, 8, odd);
      const Read r =
          ReadText(AtomLine(" C", -1, 0, 0) + "\r\n" + bad + "\r\n" + AtomLine(" C", 1, 0, 0) + "\r\n");
      ASSERT_EQ(r.molecule.atoms.size(), 2u) << odd << " " << field;
      EXPECT_EQ(r.molecule.skippedAtomRecords, 1) << odd;
      // The skipped line is not in atomRecordCount: three atom lines give 2 kept and 1 skipped.
      EXPECT_EQ(r.molecule.atomRecordCount, 2) << odd;
      // atoms[1] is the third line's atom, so the bad line left no gap. Its x stays 1 because the
      // centre of -1 and 1 is 0.
      EXPECT_FLOAT_EQ(r.molecule.atoms[1].x, 1.0f) << odd;
      EXPECT_FLOAT_EQ(r.view.zoom, ReadText(good).view.zoom) << odd;
    }
  }
  // Blanks around a number are no fault; a line that ends before the z
  // field has no z.
  const Read padded = ReadText(AtomLine(" C", 0, 0, 0).replace(30, 8, "  -2.5  ") + "\r\n");
  EXPECT_EQ(padded.molecule.skippedAtomRecords, 0);
  EXPECT_EQ(padded.molecule.atoms.size(), 1u);
  // 46 characters end right after the y field (30 + 8 + 8), so z is missing.
  EXPECT_EQ(ReadText(AtomLine(" C", 0, 0, 0).substr(0, 46) + "\r\n").molecule.skippedAtomRecords, 1);
  // Empty input gives no atoms and no limit failure.
  EXPECT_EQ(ReadText("").molecule.atoms.size(), 0u);
}

TEST(MoleculeReader, ElementSymbolOfAnAtomLine) {
  struct Case {
    const char* name;
    const char* element;
    const char* symbol;
  } cases[] = {
      {" C", "", "C"},      // alpha carbon, no element column
      {"CA", "", "Ca"},     // the name's two letters: calcium
      {"1H", "", "H"},      // a digit, then the letter
      {"HG21", "", "Hg"},   // without the element column the name says mercury
      {"HG21", " H", "H"},  // the element column wins
      {"FE", "FE", "Fe"},  {" CA", "CA", "Ca"},
      {"CA", " C", "C"},   {"CA", "Q1", "Ca"},  // no symbol of the table in 77-78: the name's
      {"12", "", ""},
  };
  // The element column decides when it holds a symbol of the table. Otherwise the name decides,
  // and a name without letters gives the empty symbol.
  for (const Case& c : cases) {
    EXPECT_EQ(AtomLineSymbol(AtomLine(c.name, 0, 0, 0, c.element), ShippedStyles()), c.symbol)
        << c.name << " / " << c.element;
  }
  const Read r = ReadText(AtomLine("Q ", 0, 0, 0) + "\n" + AtomLine(" C", 1, 0, 0) + "\n");
  EXPECT_EQ(r.molecule.atoms[0].style, 0);  // unknown: the first style
  EXPECT_EQ(SymbolOfStyle(r.molecule.atoms[1].style), "C");
  // The summary has one "symbol = count  (name)" line per style present, joined by CR LF, and ends
  // with the total.
  EXPECT_EQ(r.molecule.summary, "X = 1  (Unknown)\r\nC = 1  (Carbon)\r\nTOTAL = 2");
}

// Worked values: an extent of 10 gives 200 / 10.5; an extent of 0.4 gives 200 / 0.4; one atom, or
// atoms on one point, give 100.
TEST(MoleculeReader, ZoomAndCentre) {
  struct Case {
    std::vector<double> xs;
    float zoom;
    float firstX;
  } cases[] = {
      {{3.0}, 100, 0},                  // one atom: at the origin
      {{-2.0, 8.0}, 200 / 10.5f, -5},   // 10 apart: +-5
      {{4.0, 4.0, 4.0}, 100, 0},        // all on one point
      {{0.0, 0.4}, 200 / 0.4f, -0.2f},  // an extent below 0.5
  };
  for (const Case& c : cases) {
    std::string text;
    // Every atom has y = z = 1, so after centring y must be exactly 0 (the check below uses exact
    // equality).
    for (double x : c.xs) text += AtomLine(" C", x, 1, 1) + "\r\n";
    const Read r = ReadText(text);
    EXPECT_FLOAT_EQ(r.view.zoom, c.zoom) << c.xs.size();
    EXPECT_FLOAT_EQ(r.view.initialZoom, c.zoom);
    EXPECT_NEAR(r.molecule.atoms[0].x, c.firstX, 1e-6);
    EXPECT_EQ(r.molecule.atoms[0].y, 0);
  }
}

TEST(MoleculeReader, AtomsBeyondTheLimitAreCountedNotKept) {
  // 7000 and 6008 records lie past the kept limit, and 6007 sits at or below it, depending on
  // kMaxKeptAtoms.
  for (int records : {7000, 6008, 6007}) {
    std::string text;
    // Odd lines are N and even lines O. The coordinates i % 50 and i / 50 (at most 139) stay
    // inside the eight-column fields.
    for (int i = 0; i < records; ++i) text += AtomLine(i % 2 ? " N" : " O", i % 50, i / 50, 0) + "\r\n";
    const Read r = ReadText(text);
    // Unlike skipped lines, atom lines past the limit still count, both here and in the summary.
    EXPECT_EQ(r.molecule.atomRecordCount, records);
    EXPECT_EQ(static_cast<int>(r.molecule.atoms.size()), std::min(records, kMaxKeptAtoms));
    const std::string total = "TOTAL = " + std::to_string(records);
    EXPECT_EQ(r.molecule.summary.substr(r.molecule.summary.size() - total.size()), total);
    // The N count is records / 2 over all lines, including those that were not kept: 6007 records
    // give 3003.
    EXPECT_NE(r.molecule.summary.find("N = " + std::to_string(records / 2) + "  (Nitrogen)"),
              std::string::npos);
  }
}

TEST(MoleculeReader, LinesEndAtControlCharactersAndLongOnesAreCut) {
  // 300 characters: 253, one dropped, 46.
  std::string tail = "COMPND    tail" + std::string(32, 't');
  // 253 + 1 + 46 = 300 characters before the line end.
  ASSERT_EQ(tail.size(), 46u);
  std::string head = "REMARK" + std::string(247, 'h');
  const Read r = ReadText(head + "!" + tail + "\r\n");
  // The first piece appears in info cut to 96 characters. The tail, which starts with COMPND,
  // shows up as a line of its own.
  EXPECT_EQ(r.molecule.info, head.substr(0, 96) + "\r\n" + tail + "\r\n");

  const std::string lf =
      "COMPND    water\n" + AtomLine(" O", 0, 0, 0) + "\n" + AtomLine(" H", 0.96, 0, 0) + "\n";
  std::string crlf, cr, nul;
  // Builds CR LF, bare CR and NUL-ended copies of the LF text. Each must read exactly like the LF
  // version.
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
    nul += c == '\n' ? '\0' : c;
  }
  const Read base = ReadText(lf);
  for (const std::string& variant : {crlf, cr, nul}) {
    const Read other = ReadText(variant);
    EXPECT_EQ(other.molecule.info, base.molecule.info);
    EXPECT_EQ(other.molecule.summary, base.molecule.summary);
    EXPECT_EQ(other.molecule.atoms.size(), 2u);
  }
}

TEST(MoleculeReader, ShortAtomLinesAndDescriptiveLines) {
  // Ends after y: no z, so the line is skipped and counted.
  std::string shortLine = AtomLine(" C", 1, 2, 9).substr(0, 46);
  const Read r = ReadText(shortLine + "\n" + AtomLine(" C", -1, -2, 0) + "\nAUTHOR    us\nHEADER    no\n" +
                          "  REMARK indented\n");
  ASSERT_EQ(r.molecule.atoms.size(), 1u);
  EXPECT_EQ(r.molecule.skippedAtomRecords, 1);
  // HEADER is left out of info. AUTHOR and the indented REMARK go in, each followed by CR LF.
  EXPECT_EQ(r.molecule.info, "AUTHOR    us\r\n  REMARK indented\r\n");

  std::string many;
  // Each remark is 127 characters, cut to 96 in info. Only the first ten fit, and the other forty
  // are dropped.
  for (int i = 0; i < 50; ++i) many += "REMARK " + std::string(120, 'r') + "\n";
  const Read full = ReadText(many);
  EXPECT_EQ(full.molecule.info.size(), 10u * 98u);  // ten lines of 96 + CR LF stay below 1000
}

TEST(MoleculeReader, TitleAndAFileThatCannotBeOpened) {
  TempDataFolder folder("valdro-molecule");
  // ReadPdbFile fills the globals g_Molecule and g_MolView. Resetting the molecule first keeps
  // results from earlier tests out of the checks.
  g_Molecule = MoleculeData();
  ReadPdbFile("dats\\pdbfiles\\missing.pdb", "VIEWER");
  EXPECT_TRUE(g_Molecule.atoms.empty());
  EXPECT_EQ(g_Molecule.summary, "TOTAL = 0");
  EXPECT_EQ(g_Molecule.info, "");
  // The title is the given prefix, " - ", and the part of the path after the last backslash.
  EXPECT_EQ(g_Molecule.title, "VIEWER - missing.pdb");
  EXPECT_TRUE(g_Molecule.newFile);
  EXPECT_EQ(g_MolView.zoom, 100);
  EXPECT_EQ(g_MolView.initialZoom, 100);

  MoleculeData m;
  MolViewState v;
  // A 260-character path leaves the title with no name part after the separator.
  ReadPdbBytes(std::string(260, 'p'), "VIEWER", false, "", ShippedStyles(), m, v);
  EXPECT_EQ(m.title, "VIEWER - ");  // a path too long to name
}

TEST(AtomStyles, ShippedFileHoldsEveryElementOnce) {
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    AtomStyleTable t;
    ParseAtomStyles(ShippedBytes("mwpara.dat"), language, t);
    // Both languages yield the same 104 records. Style 0 is the unknown "X".
    ASSERT_EQ(t.count, 104);
    EXPECT_EQ(t.styles[0].symbol, "X");
    std::map<std::string, int> seen;
    for (int i = 0; i < t.count; ++i) {
      const AtomStyleRecord& s = t.styles[i];
      EXPECT_EQ(++seen[s.symbol], 1) << s.symbol;
      EXPECT_GT(s.radius1, 0);
      EXPECT_GT(s.radius2, 0);
      EXPECT_FLOAT_EQ(s.radius1, s.radius3 / 2) << s.symbol;
      EXPECT_FALSE(s.name.empty()) << s.symbol;
      if (i > 0) {
        // For every real element, the style index equals the index FindElementBySymbol returns for
        // its symbol.
        EXPECT_EQ(FindElementBySymbol(s.symbol.c_str()), i) << s.symbol;
      }
    }
  }
  // Published radii: covalent (Cordero 2008) and van der Waals (Bondi 1964).
  struct Radii {
    int z;
    float covalent, vdw;
  } radii[] = {{1, 0.31f, 1.20f},  {6, 0.76f, 1.70f},  {7, 0.71f, 1.55f},  {8, 0.66f, 1.52f},
               {11, 1.66f, 2.27f}, {17, 1.02f, 1.75f}, {26, 1.32f, 2.44f}, {79, 1.36f, 1.66f}};
  for (const Radii& r : radii) {
    // radius2 is checked against the covalent radius, and radius3 against the van der Waals
    // radius.
    EXPECT_FLOAT_EQ(ShippedStyles().styles[r.z].radius2, r.covalent) << r.z;
    EXPECT_FLOAT_EQ(ShippedStyles().styles[r.z].radius3, r.vdw) << r.z;
  }
  AtomStyleTable norwegian;
  ParseAtomStyles(ShippedBytes("mwpara.dat"), kLanguageNorwegian, norwegian);
  EXPECT_EQ(norwegian.styles[0].name, "Ukjent");
  EXPECT_EQ(norwegian.styles[47].name, "S\xF8lv");
}

TEST(AtomStyles, RecordRules) {
  // Blocks are separated by lines holding one backslash. The first block holds the three scale
  // factors and the folder. The block holding only "ignored" adds no style.
  const std::string file =
      "\\\nscale 1\n2.0\nscale 2\n1\nscale 3\n1\nfolder\nx\\\n\\\nignored\n"
      "\\\nXy9\n0\n0.5\n1\n1\n300\n-1\n7\nA name far too long\nKort\n"
      "\\\nC\n6\n0.85\n0.76\n1.7\n144\n144\n144\nCarbon\nKarbon\n\\\n";
  AtomStyleTable t;
  t.styles[0].name = "kept";
  // The name of style 0 is preset so the test can tell whether the overlong name replaced it.
  ParseAtomStyles(file, kLanguageEnglish, t);
  EXPECT_EQ(t.count, 2);
  // "Xy9" is cut to its first two characters. Records are stored in file order, which is why
  // carbon later sits at index 1, not 6.
  EXPECT_EQ(t.styles[0].symbol, "Xy");
  // The file's 0.5 times the first scale factor 2.0 gives 1.0.
  EXPECT_FLOAT_EQ(t.styles[0].radius1, 1.0f);  // times scale factor 1
  EXPECT_EQ(t.styles[0].red, 300 & 0xFF);
  // A colour keeps only the low byte of its value: 300 becomes 44 and -1 becomes 255.
  EXPECT_EQ(t.styles[0].green, 0xFF);
  EXPECT_EQ(t.styles[0].name, "kept");  // 15 characters or more: not taken
  EXPECT_EQ(t.folder, "x\\");

  // More than 104 style records: the rest is not read.
  std::string big = "\\\n\\\n";
  // One empty header block, then 110 carbon records. Reading stops at 104.
  for (int i = 0; i < 110; ++i) big += "\\\nC\n6\n1\n1\n1\n0\n0\n0\nC\nC\n";
  AtomStyleTable b;
  ParseAtomStyles(big, kLanguageEnglish, b);
  EXPECT_EQ(b.count, 104);

  // Its lines end at LF, CR LF, or in a file without LF at CR: each reads
  // as the same table.
  for (const char* end : {"\r\n", "\r"}) {
    std::string ended;
    // Rebuilds the file with every LF replaced by the given ending.
    for (char c : file) ended += c == '\n' ? std::string(end) : std::string(1, c);
    AtomStyleTable e;
    e.styles[0].name = "kept";
    ParseAtomStyles(ended, kLanguageEnglish, e);
    SCOPED_TRACE(testing::PrintToString(end));
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.styles[0].symbol, "Xy");
    EXPECT_FLOAT_EQ(e.styles[0].radius1, 1.0f);
    EXPECT_EQ(e.styles[1].symbol, "C");
    EXPECT_FLOAT_EQ(e.styles[1].radius3, 1.7f);
    EXPECT_EQ(e.styles[1].name, "Carbon");
    EXPECT_EQ(e.folder, "x\\");
  }

  // The temporary folder has no mwpara.dat, so LoadAtomStyles must leave the table set on the next
  // line as it is.
  TempDataFolder folder("valdro-styles");  // no mwpara.dat: the table stays
  g_AtomStyles = t;
  LoadAtomStyles();
  EXPECT_EQ(g_AtomStyles.count, 2);
}

// Every shipped molecule: the per-element counts are those of its element
// columns, and the small molecules have their published formulas. Every
// line keeps to the format's 80 columns, so the file information shows each
// title and remark line whole (a longer remark goes on in further lines).
TEST(ShippedMolecules, CountsAgreeWithElementColumnsAndFormulas) {
  const std::map<std::string, std::map<std::string, int>> formulas = {
      {"water.pdb", {{"H", 2}, {"O", 1}}},
      {"ammonia.pdb", {{"H", 3}, {"N", 1}}},
      {"methane.pdb", {{"C", 1}, {"H", 4}}},
      {"carbdiox.pdb", {{"C", 1}, {"O", 2}}},
      {"ethene.pdb", {{"C", 2}, {"H", 4}}},
      {"ethanol.pdb", {{"C", 2}, {"H", 6}, {"O", 1}}},
      {"acetic.pdb", {{"C", 2}, {"H", 4}, {"O", 2}}},
      {"benzene.pdb", {{"C", 6}, {"H", 6}}},
      {"cyclohex.pdb", {{"C", 6}, {"H", 12}}},
      {"glucose.pdb", {{"C", 6}, {"H", 12}, {"O", 6}}},
      {"caffeine.pdb", {{"C", 8}, {"H", 10}, {"N", 4}, {"O", 2}}},
      {"aspirin.pdb", {{"C", 9}, {"H", 8}, {"O", 4}}},
      {"c60.pdb", {{"C", 60}}},
      {"nacl.pdb", {{"Cl", 13}, {"Na", 14}}},
      {"diamond.pdb", {{"C", 18}}},
  };
  int files = 0;
  // Every file in pdbfiles is checked, not just those listed in formulas.
  for (const auto& entry : fs::directory_iterator(fs::path(VALDRO_DATS_DIR) / "pdbfiles")) {
    const std::string name = entry.path().filename().string();
    const std::string bytes = ShippedBytes(fs::path("pdbfiles") / name);
    std::map<std::string, int> columns;
    std::vector<std::string> described;
    std::size_t at = 0;
    // Splits at LF and drops a trailing CR, so CR LF files are measured without the CR.
    while (at < bytes.size()) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), 80u) << name << ": " << line;
      for (const char* record : {"COMPND", "REMARK", "AUTHOR"})
        if (line.rfind(record, 0) == 0) described.push_back(line);
      if (line.rfind("ATOM", 0) != 0 && line.rfind("HETATM", 0) != 0) continue;
      std::string e;
      // The element column is taken from 0-based columns 76-77 with blanks removed. The first
      // letter is kept as is and later letters are lowercased, so "CL" becomes "Cl".
      for (char c : line.substr(76, 2))
        if (c != ' ') e += e.empty() ? c : static_cast<char>(std::tolower(c));
      ++columns[e];
    }
    const Read r = ReadText(bytes);
    std::map<std::string, int> read;
    for (int i = 0; i < ShippedStyles().count; ++i)
      if (r.molecule.countPerStyle[i] > 0) read[SymbolOfStyle(i)] = r.molecule.countPerStyle[i];
    EXPECT_EQ(read, columns) << name;
    EXPECT_NE(r.molecule.info.find("COMPND"), std::string::npos) << name;
    EXPECT_NE(r.molecule.info.find("REMARK"), std::string::npos) << name;
    for (const std::string& line : described)
      EXPECT_NE(r.molecule.info.find(line + "\r\n"), std::string::npos) << name << ": " << line;
    auto f = formulas.find(name);
    if (f != formulas.end()) {
      EXPECT_EQ(read, f->second) << name;
    }
    ++files;
  }
  // Bounds on how many files pdbfiles holds.
  EXPECT_GE(files, 15);
  EXPECT_LE(files, 25);
}

TEST(ShippedMolecules, BondLengthsOfTheComputedStructures) {
  // Nearest neighbours: C60 1.401 and 1.458 (Hedberg 1991), diamond
  // a*sqrt(3)/4 = 1.5446 (a = 3.567), NaCl a/2 = 2.820.
  struct Case {
    const char* file;
    float shortest;
  } cases[] = {{"c60.pdb", 1.401f}, {"diamond.pdb", 1.5446f}, {"nacl.pdb", 2.820f}};
  for (const Case& c : cases) {
    const Read r = ReadText(ShippedBytes(fs::path("pdbfiles") / c.file));
    float best = 1e9f;
    // Compares every pair of atoms to find the nearest-neighbour distance. After the coordinate
    // shifts the reader makes, that distance is the value checked.
    for (std::size_t i = 0; i < r.molecule.atoms.size(); ++i)
      for (std::size_t j = i + 1; j < r.molecule.atoms.size(); ++j) {
        const MoleculeAtom& a = r.molecule.atoms[i];
        const MoleculeAtom& b = r.molecule.atoms[j];
        best = std::min(best, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
      }
    EXPECT_NEAR(best, c.shortest, 0.002) << c.file;
  }
}

TEST(MoleculeView, TurnOrderDiscAndSizeSteps) {
  MoleculeData m;
  m.atoms = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}};
  // The first angle turns in the x-z plane: (1,0,0) becomes (cos 0.2, 0, sin 0.2), and (0,0,2)
  // moves to x = -2 sin 0.2. The second angle turns in the y-z plane.
  RotateMolecule(m, 0.2f, 0);
  EXPECT_NEAR(m.atoms[0].x, std::cos(0.2), 1e-6);
  EXPECT_NEAR(m.atoms[0].z, std::sin(0.2), 1e-6);
  EXPECT_NEAR(m.atoms[2].x, -2 * std::sin(0.2), 1e-6);
  RotateMolecule(m, 0, 0.5f);
  EXPECT_NEAR(m.atoms[1].y, std::cos(0.5), 1e-6);
  EXPECT_NEAR(m.atoms[1].z, std::sin(0.5), 1e-6);

  std::vector<std::int32_t> order;
  std::vector<float> keys;
  // order lists atom indices by ascending z. keys is a buffer that DepthOrder fills alongside it.
  DepthOrder(m, order, keys);
  ASSERT_EQ(order.size(), 3u);
  for (int k = 1; k < 3; ++k) EXPECT_LE(m.atoms[order[k - 1]].z, m.atoms[order[k]].z);

  // Two carbon atoms 10 apart: zoom 200/10.5, drawn radius 0.85 * zoom.
  const float zoom = 200 / 10.5f;
  // The centre is at (480, 343) at scale 1 and edges are truncated. x = -5 × 19.05 = -95.24 and r
  // = 16.19, so left = 368.57 → 368 and right = 400.95 → 400.
  const DiscBox b = AtomDisc({-5, 0, 0, 0}, 0.85f * zoom, zoom, 1);
  EXPECT_EQ(b.left, 368);  // -95.24 - 16.19 + 480
  EXPECT_EQ(b.top, 326);   // -16.19 + 343
  EXPECT_EQ(b.right, 400);
  EXPECT_EQ(b.bottom, 359);
  const DiscBox b3 = AtomDisc({-5, 0, 0, 0}, 0.85f * zoom, zoom, 3);
  // The scale multiplies before truncation: 368.57 × 3 = 1105.7 → 1105.
  EXPECT_EQ(b3.left, 1105);  // 368.57 * 3
  // A huge x and a NaN y give edges clamped to ±1000000 instead of undefined conversions.
  const DiscBox far = AtomDisc({3e38f, NAN, 0, 0}, 1, 1e10f, 3);
  EXPECT_EQ(far.left, 1000000);
  EXPECT_EQ(far.top, -1000000);

  MolViewState v;
  v.zoom = v.initialZoom = 2;
  // From zoom 2, five steps in are allowed and the sixth is refused. Zooming out has the same
  // count.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ZoomIn(v));
  EXPECT_FALSE(ZoomIn(v));
  v.zoom = 2;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(ZoomOut(v));
  EXPECT_FALSE(ZoomOut(v));
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(AtomsLarger(v));
  EXPECT_FALSE(AtomsLarger(v));
  // 2.853 is 1.1 to the eleventh power, and the 0.3186 below is one over 1.1 to the twelfth.
  EXPECT_NEAR(v.atomSize, 2.853, 0.001);
  v.atomSize = 1;
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(AtomsSmaller(v));
  EXPECT_FALSE(AtomsSmaller(v));
  EXPECT_NEAR(v.atomSize, 0.3186, 0.0001);
}

// Real entries mangled in many ways: the reader never fails and keeps every
// limit (MoleculeLimitBroken, checked in ReadText).
TEST(MoleculeReader, SurvivesMangledFiles) {
  // A fixed seed makes every run mangle the same bytes.
  std::mt19937 random(43);
  const std::string sources[] = {ShippedBytes("pdbfiles/caffeine.pdb"), ShippedBytes("pdbfiles/1hpv.pdb")};
  // Returns a uniform index below n. It returns 0 when n is 0, because the distribution's range
  // would otherwise be empty.
  auto pick = [&](std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (const std::string& source : sources) {
    for (int round = 0; round < 60; ++round) {
      std::string bytes = source;
      // Six kinds of damage cycle through the 60 rounds, so each kind runs ten times per source.
      switch (round % 6) {
        case 0: bytes.resize(pick(bytes.size())); break;
        case 1:
          for (int k = 0; k < 200; ++k) bytes[pick(bytes.size())] = static_cast<char>(pick(256));
          break;
        case 2:
          // Inserts a random CR, LF or NUL. The index 0-2 stays within the literal's three
          // characters.
          for (int k = 0; k < 100; ++k) bytes.insert(pick(bytes.size()), 1, "\r\n\0"[pick(3)]);
          break;
        case 3: bytes.insert(pick(bytes.size()), std::string(10000, "A9-. e"[pick(6)])); break;
        case 4:
          for (char& c : bytes) c = static_cast<char>(pick(256));
          break;
        case 5: {
          // Numbers at the edges of what the fields hold.
          const char* odd[] = {"9.99e+99", "-1e38888", "     nan", "    -inf", "1.7e+38 ", "0x1p+120"};
          // Only ATOM matches whose whole coordinate area lies inside the bytes get one random
          // field overwritten.
          for (std::size_t at = bytes.find("ATOM"); at != std::string::npos && at + 54 < bytes.size();
               at = bytes.find("ATOM", at + 1))
            bytes.replace(at + 30 + 8 * pick(3), 8, odd[pick(6)]);
          break;
        }
      }
      Read r = ReadText(bytes);
      // Turned, the discs still land inside the bounds of a picture.
      RotateMolecule(r.molecule, 1.0f, 2.0f);
      for (const MoleculeAtom& a : r.molecule.atoms) {
        const DiscBox b = AtomDisc(a, AtomRadius(a, ShippedStyles(), r.view, false), r.view.zoom, 3);
        for (int c : {b.left, b.top, b.right, b.bottom}) ASSERT_LE(std::abs(c), 1000000) << round;
      }
    }
  }
}

}  // namespace
