// The shipped nuclear data of the stable isotopes (isotope.dat): one record
// for every stable isotope of the element table, with values from IUPAC 2001
// (Pure Appl. Chem. 73 (2001) 1795-1818, Table 1) and N. J. Stone, At. Data
// Nucl. Data Tables 90 (2005) 75-176.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "periodic/elementfiles.h"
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
      std::snprintf(key, sizeof key, "%s[%d]", g_ElementTable[z - 1].Symbol, static_cast<int>(iso.IsotopeMass[k] + 0.5f));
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
      const std::string row = std::string(key) + "\t" + abundance + "\t" + massText + f[0] + "\t" + f[6] + "\t" +
                              f[3] + "\t" + f[4] + "\t" + f[5] + "\t" + f[2];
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
