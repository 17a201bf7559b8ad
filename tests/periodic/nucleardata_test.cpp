// The shipped nuclear and magnetic data of the element window: isotope.dat
// (one record for every stable isotope of the element table, values from
// IUPAC 2001, Pure Appl. Chem. 73 (2001) 1795-1818, Table 1, and N. J. Stone,
// At. Data Nucl. Data Tables 90 (2005) 75-176), suscept.dat and the plain
// sources of the unstable-isotope and decay files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "periodic/elementfiles.h"
#include "isotopelines.h"
#include "tooltest.h"

namespace {

class ShippedNuclearData : public ::testing::Test {
 protected:
  ShippedNuclearData() { folder_.CopyShippedData(); }
  TempDataFolder folder_{"valdro-nuclear"};
};

std::vector<std::string> Record(const std::string& key) {
  std::vector<std::string> f;
  ReadIsotopeDataRecord(key, f);
  return f;
}

}  // namespace

TEST_F(ShippedNuclearData, EveryStableIsotopeHasOneRecordThatFitsItsRow) {
  std::set<std::string> tableKeys;
  for (int z = 1; z <= kElementCount; ++z) {
    const IsotopeRecord& iso = g_IsotopeTable[z - 1];
    for (int k = 0; k < kMaxIsotopes && iso.IsotopeMass[k] != 0.0f; ++k) {
      char key[32];
      std::snprintf(key, sizeof key, "%s[%d]", g_ElementTable[z - 1].Symbol,
                    static_cast<int>(iso.IsotopeMass[k] + 0.5f));
      tableKeys.insert(key);
      std::vector<std::string> f = Record(key);
      ASSERT_FALSE(f[0].empty()) << key << " has no record";
      EXPECT_LE(f[0].size(), 3u) << key;
      for (int i = 1; i < 8; ++i) EXPECT_LE(f[i].size(), 8u) << key << " field " << i + 1;
      // The page-0 row as the window builds it: isotope, abundance, the mass
      // padded to 11, spin, then frequency, receptivity, moment, quadrupole
      // and magnetogyric ratio, empty fields shown as three blanks.
      for (std::string& s : f)
        if (s.empty()) s = "   ";
      char abundance[32], mass[32];
      std::snprintf(abundance, sizeof abundance, "%.3f", static_cast<double>(iso.Abundance[k]));
      std::snprintf(mass, sizeof mass, "%.6f", static_cast<double>(iso.IsotopeMass[k]));
      std::string massText = mass;
      if (massText.size() >= 5 && massText.size() <= 10) massText.resize(11, ' ');
      const std::string row = std::string(key) + "\t" + abundance + "\t" + massText + f[0] + "\t" + f[6] +
                              "\t" + f[3] + "\t" + f[4] + "\t" + f[5] + "\t" + f[2];
      EXPECT_LE(row.size(), 78u) << row;
    }
  }
  EXPECT_EQ(tableKeys.size(), 286u);
  // No record for a key the table lacks.
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdef/isotope.dat", lines));
  int records = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "\\") {
      ++records;
      EXPECT_EQ(tableKeys.count(lines[i + 1]), 1u) << lines[i + 1];
    }
  EXPECT_EQ(records, 286);
}

TEST_F(ShippedNuclearData, SpinsAndFrequenciesAreThePublishedOnes) {
  EXPECT_EQ(Record("H[1]")[0], "1/2");
  EXPECT_EQ(Record("H[2]")[0], "1");
  EXPECT_EQ(Record("N[14]")[0], "1");
  EXPECT_EQ(Record("C[12]")[0], "0");
  EXPECT_EQ(Record("C[12]")[6], "");
  const struct {
    const char* key;
    double mhz;
  } frequencies[] = {{"H[1]", 100.000}, {"C[13]", 25.145}, {"P[31]", 40.481}, {"F[19]", 94.094}};
  for (const auto& f : frequencies) EXPECT_NEAR(std::atof(Record(f.key)[6].c_str()), f.mhz, 0.001) << f.key;
  // 1H: magnetic moment 2.79285, magnetogyric ratio 26.752E7, receptivity 1.
  EXPECT_EQ(Record("H[1]")[4], "2.79285");
  EXPECT_NEAR(std::atof(Record("H[1]")[2].c_str()), 2.6752e8, 1e4);
  EXPECT_NEAR(std::atof(Record("H[1]")[3].c_str()), 1.0, 1e-3);
  EXPECT_EQ(Record("H[2]")[5], "0.286");
}

// suscept.dat: the CRC Handbook's "Magnetic Susceptibility of the Elements
// and Inorganic Compounds", in 10^-4 cm3/mol.
TEST_F(ShippedNuclearData, SusceptibilitiesAreNumbersOrFerromagnets) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdef/suscept.dat", lines));
  int records = 0;
  for (const std::string& l : lines) records += l == "\\";
  EXPECT_EQ(records, kElementCount);
  auto chi = [](int z, int row) {
    std::vector<std::string> f;
    ReadSusceptibilityRecord(z, f);
    return f[3 * row + 2];
  };
  for (int z = 1; z <= kElementCount; ++z) {
    std::vector<std::string> f;
    ReadSusceptibilityRecord(z, f);
    for (const std::string& field : f) EXPECT_LT(field.size(), 8u) << z << " " << field;
    for (int row = 0; row < 6; ++row) {
      const std::string& value = f[3 * row + 2];
      if (value.empty() || value == "Ferro.") continue;
      char* end = nullptr;
      std::strtod(value.c_str(), &end);
      EXPECT_EQ(*end, '\0') << z << " " << value;
    }
  }
  EXPECT_LT(std::atof(chi(83, 0).c_str()), 0.0);  // bismuth, strongly diamagnetic
  EXPECT_LT(std::atof(chi(29, 0).c_str()), 0.0);  // copper
  EXPECT_GT(std::atof(chi(13, 0).c_str()), 0.0);  // aluminium
  EXPECT_GT(std::atof(chi(78, 0).c_str()), 0.0);  // platinum
  EXPECT_EQ(chi(26, 0), "Ferro.");
  EXPECT_NEAR(std::atof(chi(83, 0).c_str()), -2.801, 1e-9);
}

// The plain sources of the scrambled files (resources/atomdef/), whose values
// come from NUBASE2020 (Chinese Physics C 45 (2021) 030001), AME2020 (030003)
// and the ENSDF evaluations.
namespace {

struct Nuclide {
  int z = 0, a = 0;
  bool metastable = false;
};

// "U[238]", "Tc[99]m" -> Z, A and the isomer mark; false when it is none.
bool ParseNuclide(const std::string& text, Nuclide* n) {
  size_t open = text.find('['), close = text.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  n->z = FindElementBySymbol(text.substr(0, open).c_str());
  n->a = std::atoi(text.substr(open + 1, close - open - 1).c_str());
  n->metastable = text.substr(close + 1) == "m";
  return n->z > 0 && n->a > 0 && (close + 1 == text.size() || n->metastable);
}

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t end = line.find(by, start);
    out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// The display lines of the source, without the comment lines before the
// first record.
std::vector<std::string> SourceLines(const char* name) {
  std::vector<std::string> lines, out;
  EXPECT_TRUE(ReadLines(std::string(VALDRO_SOURCE_DIR) + "/resources/atomdef/" + name, lines));
  bool inRecords = false;
  for (const std::string& l : lines) {
    if (!l.empty() && l[0] == '\\') inRecords = true;
    if (inRecords) out.push_back(l);
  }
  return out;
}

// A half-life "12.32 y" (or "4 h#", estimated or approximate) in years, in
// the units the legend names.
double Years(const std::string& text) {
  const std::vector<std::string> parts = Split(text.substr(0, text.find('#')), ' ');
  if (parts.size() != 2) return -1;
  const double second = 1.0 / (365.25 * 86400);
  const std::map<std::string, double> kUnits = {{"ky", 1e3},           {"y", 1.0},
                                                {"d", 86400 * second}, {"h", 3600 * second},
                                                {"m", 60 * second},    {"s", second},
                                                {"ms", 1e-3 * second}, {"\xB5s", 1e-6 * second},
                                                {"ns", 1e-9 * second}, {"as", 1e-18 * second},
                                                {"ys", 1e-24 * second}};
  const auto unit = kUnits.find(parts[1]);
  return unit == kUnits.end() ? -1 : std::atof(parts[0].c_str()) * unit->second;
}

bool IsMode(const std::string& text) {
  static const char* const kModes[] = {"a", "b-", "b+", "EC", "IT", "n", "SF"};
  std::string mode = text.substr(0, text.find(' '));
  for (const char* m : kModes)
    if (mode == m) return true;
  return false;
}

}  // namespace

TEST(ShippedDecayData, UnstableIsotopeLinesHaveNineColumnsInTheLegendsUnits) {
  std::map<std::string, double> halfLives;
  for (const std::string& line : SourceLines("uisotope.txt")) {
    if (line.empty() || line[0] == '\\') continue;
    if (line[0] == ' ') {  // the decay modes of the line above
      EXPECT_EQ(line.find_first_not_of(' '), kIsotopeColumns[3]) << line;
      for (const std::string& mode : Split(line.substr(kIsotopeColumns[3]), ','))
        EXPECT_TRUE(IsMode(mode)) << line;
      continue;
    }
    const std::vector<std::string> c = IsotopeFields(line);
    Nuclide n;
    ASSERT_TRUE(ParseNuclide(c[0], &n)) << line;
    EXPECT_NEAR(std::atof(c[1].c_str()), n.a, 0.5) << line;
    EXPECT_GT(Years(c[2]), 0.0) << line;
    if (!c[3].empty()) {
      for (const std::string& mode : Split(c[3], ',')) EXPECT_TRUE(IsMode(mode)) << line;
    }
    halfLives[c[0]] = Years(c[2]);
  }
  const double second = 1.0 / (365.25 * 86400);
  const struct {
    const char* isotope;
    double years;
  } published[] = {{"H[3]", 12.32},
                   {"C[14]", 5700},
                   {"Co[60]", 5.271},
                   {"I[131]", 8.025 / 365.25},
                   {"U[238]", 4.468e9},
                   {"U[233]", 1.5919e5},
                   {"Po[212]", 294.4e-9 * second},
                   {"Po[214]", 163.47e-6 * second},
                   {"H[4]", 139e-24 * second}};
  for (const auto& p : published) {
    ASSERT_EQ(halfLives.count(p.isotope), 1u) << p.isotope;
    EXPECT_NEAR(halfLives[p.isotope], p.years, p.years * 0.01) << p.isotope;
  }
}

TEST(ShippedDecayData, EveryArrowBalancesAndTheNaturalSeriesEndInLead) {
  const std::vector<std::string> lines = SourceLines("decay.txt");
  // Each arrow between two nuclide lines.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] != '|') continue;
    Nuclide parent, daughter;
    ASSERT_TRUE(ParseNuclide(Split(lines[i - 1], '\t')[0], &parent)) << lines[i - 1];
    ASSERT_TRUE(ParseNuclide(Split(lines[i + 1], '\t')[0], &daughter)) << lines[i + 1];
    const std::vector<std::string> arrow = Split(lines[i], '\t');
    ASSERT_GE(arrow.size(), 2u) << lines[i];
    const std::string& mode = arrow[1];
    int dA = 0, dZ = 0;
    if (mode == "a")
      dA = -4, dZ = -2;
    else if (mode == "b-")
      dZ = 1;
    else if (mode == "b+" || mode == "EC")
      dZ = -1;
    else if (mode == "n")
      dA = -1;
    else
      ASSERT_EQ(mode, "IT") << lines[i];
    EXPECT_EQ(daughter.a, parent.a + dA) << lines[i - 1] << " " << mode << " " << lines[i + 1];
    EXPECT_EQ(daughter.z, parent.z + dZ) << lines[i - 1] << " " << mode << " " << lines[i + 1];
    if (arrow.size() > 2) {
      EXPECT_EQ(arrow[2].back(), '%') << lines[i];
    }
  }
  // The series from their parents to the stable end.
  auto walk = [&lines](const std::string& parent, int* alphas, int* betas) {
    *alphas = *betas = 0;
    size_t i = 0;
    while (i < lines.size() && Split(lines[i], '\t')[0] != parent) ++i;
    for (++i; i < lines.size() && !lines[i].empty() && lines[i][0] == '|'; i += 2) {
      const std::string mode = Split(lines[i], '\t')[1];
      *alphas += mode == "a";
      *betas += mode == "b-";
      if (Split(lines[i + 1], '\t').back() == "stable") return Split(lines[i + 1], '\t')[0];
    }
    return std::string();
  };
  int alphas, betas;
  EXPECT_EQ(walk("U[238]", &alphas, &betas), "Pb[206]");
  EXPECT_EQ(alphas, 8);
  EXPECT_EQ(betas, 6);
  EXPECT_EQ(walk("Th[232]", &alphas, &betas), "Pb[208]");
  EXPECT_EQ(walk("U[235]", &alphas, &betas), "Pb[207]");
  EXPECT_EQ(walk("Np[237]", &alphas, &betas), "Bi[209]");
}

// Both languages show the decay page, so a heading names its chain's first
// nuclide by symbol and mass number ("* Fe-52", "* Ag-108m, EC"), not by an
// English name.
TEST(ShippedDecayData, HeadingsNameTheirNuclideBySymbolAndMassNumber) {
  const std::vector<std::string> lines = SourceLines("decay.txt");
  int headings = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].compare(0, 2, "* ") != 0) continue;
    ++headings;
    const std::string nuclide = Split(lines[i + 1], '\t')[0];
    Nuclide n;
    ASSERT_TRUE(ParseNuclide(nuclide, &n)) << lines[i + 1];
    const std::string name =
        "* " + nuclide.substr(0, nuclide.find('[')) + "-" + std::to_string(n.a) + (n.metastable ? "m" : "");
    const std::string rest = lines[i].substr(std::min(name.size(), lines[i].size()));
    EXPECT_TRUE(lines[i].compare(0, name.size(), name) == 0 &&
                (rest.empty() || rest.compare(0, 2, ", ") == 0 || rest.compare(0, 2, " (") == 0))
        << lines[i];
  }
  EXPECT_GT(headings, 300);
}

// The unstable-isotope page's columns begin under their headings: the heading
// edits stand at these left edges and widths in dialog units (x 1.5 pixels),
// the list's text begins about 6 pixels from the dialog's edge, and its
// fixed-pitch face is 8 pixels a character. Every isotope line keeps its
// fields in their columns, so no column drifts.
TEST(ShippedDecayData, UnstableIsotopeColumnsStandUnderTheirHeadings) {
  const struct {
    int left, width;
  } headings[9] = {{2, 43},   {46, 43},  {90, 55},  {146, 30}, {177, 47},
                   {225, 47}, {273, 33}, {307, 39}, {347, 82}};
  for (size_t k = 0; k < 9; ++k) {
    const double x = 6 + 8.0 * kIsotopeColumns[k];
    EXPECT_GE(x, headings[k].left * 1.5) << k;
    EXPECT_LT(x, (headings[k].left + headings[k].width) * 1.5 - 8) << k;
  }
  int lines = 0;
  for (const std::string& line : SourceLines("uisotope.txt")) {
    if (line.empty() || line[0] == '\\' || line[0] == ' ') continue;
    ++lines;
    const std::vector<std::string> c = IsotopeFields(line);
    // Rebuilt from its fields in their columns, the line is what is shipped.
    std::string rebuilt;
    for (size_t k = 0; k < 9; ++k) {
      if (c[k].empty()) continue;
      if (rebuilt.size() < kIsotopeColumns[k]) rebuilt.resize(kIsotopeColumns[k], ' ');
      rebuilt += c[k];
    }
    EXPECT_EQ(rebuilt, line);
    EXPECT_LE(line.size(), 76u) << line;  // within the list's width
    // No value runs into the next column, and a blank parts it from a value
    // there.
    for (size_t k = 0; k + 1 < 9; ++k) {
      const size_t room = kIsotopeColumns[k + 1] - kIsotopeColumns[k] - (c[k + 1].empty() ? 0 : 1);
      EXPECT_LE(c[k].size(), room) << line;
    }
  }
  EXPECT_GT(lines, 380);
}
