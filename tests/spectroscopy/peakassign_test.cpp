// Peak assignment: peak-list parsing, the MS enumeration and lookup, the IR
// and NMR workers with their scores, the report's headers, line ends and
// limits, and the shipped reference tables.
#include "spectroscopy/peakassign.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "tooltest.h"

namespace {

// Folder, relative to what DataPath resolves, that WriteRecords and the robustness test write
// reference files into; the fixture constructor creates data.Atomdata() so that these writes have
// a folder to land in.
const char* const kDir = "dats\\datfiles\\atomdata\\";

// Each guard is given the value the tests take as their start: English, MS by enumeration (lookup
// 0), isotope formulas hidden and a hit percentage of 100; a test that needs another value assigns
// the global directly.
struct SpectroFixture : ::testing::Test {
  TempDataFolder data{"spectro"};
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> lookup{g_SpectroMsLookup, 0};
  GlobalGuard<int> iso{g_SpectroShowIsotopeFormula, 0};
  GlobalGuard<int> hit{g_SpectroHitPercent, 100};

  // std::ofstream does not create folders, so without this the record files written by
  // WriteRecords would never open.
  SpectroFixture() { std::filesystem::create_directories(data.Atomdata()); }

  // Writes a record file: each record is its lines after the marker, every
  // line ended by end.
  std::string WriteRecords(const std::string& name, const std::vector<std::vector<std::string>>& records,
                           const std::string& end = "\r\n") {
    // The head line stands before the first marker, as the lines ShippedRecords collects as head
    // do; a lone backslash opens each record and one more closes the file. One record {"A", "B"}
    // with CR LF gives "test data\r\n\\\r\nA\r\nB\r\n\\\r\n".
    std::string text = "test data" + end;
    for (const auto& rec : records) {
      text += "\\" + end;
      for (const auto& line : rec) text += line + end;
    }
    text += "\\" + end;
    std::string path = DataPath(kDir + name);
    // Binary mode writes "\r\n", "\n" or "\r" byte for byte, with no newline translation, so the
    // line-end test sees exactly the ends it chose. The temporary stream is closed at the end of
    // the statement, before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// Builds 19 lines, the size the shipped IR check demands: name, an empty line, comment, then eight
// low/high pairs from index 3. Unused pairs stay empty, and ranges past the eighth are dropped.
std::vector<std::string> IrRecord(const std::string& name,
                                  std::vector<std::pair<std::string, std::string>> ranges) {
  std::vector<std::string> rec = {name, "", "comment"};
  for (size_t r = 0; r < 8; ++r) {
    rec.push_back(r < ranges.size() ? ranges[r].first : "");
    rec.push_back(r < ranges.size() ? ranges[r].second : "");
  }
  return rec;
}

// Builds 49 lines, the size the shipped NMR check demands: name, comment, tolerance, 45 shift
// slots from index 3 (resize pads with empty texts or cuts extra shifts) and a closing empty line.
std::vector<std::string> NmrRecord(const std::string& name, const std::string& tolerance,
                                   std::vector<std::string> shifts) {
  std::vector<std::string> rec = {name, "comment", tolerance};
  shifts.resize(45);
  rec.insert(rec.end(), shifts.begin(), shifts.end());
  rec.push_back("");
  return rec;
}

// Nine lines, as the shipped MS check demands: formula key, mass text, an empty line, the
// assignment text and five empty lines.
std::vector<std::string> MsRecord(const std::string& formula, const std::string& mass,
                                  const std::string& assignment) {
  return {formula, mass, "", assignment, "", "", "", "", ""};
}

// std::getline splits only at '\n', so the CR of a CR LF end stays on the line (the header test
// checks line.back() == '\r'), and a closing "\n" adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The search restarts one character after each hit, so overlapping hits count: "aa" occurs twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

// ---- Peak lists ---------------------------------------------------------------

// Blanks, tabs and line breaks part the values, and so does a comma before
// one of them or at the end; a value that does not read whole as a number
// is left out and the first such one named.
TEST(PeakListTest, TokensSeparatorsAndSigns) {
  // bad is the first refused token, or "" when none is refused.
  struct Case {
    const char* text;
    PeakListKind kind;
    std::vector<float> values;
    const char* bad;
  } cases[] = {
      {"29,43", PeakListKind::Positive, {}, "29,43"},
      {"1715,5 2950", PeakListKind::Positive, {2950}, "1715,5"},
      {"12,5, 7", PeakListKind::Positive, {7}, "12,5"},
      {"29, 43", PeakListKind::Positive, {29, 43}, ""},
      {"29,\t43,\r\n58,\n77,", PeakListKind::Positive, {29, 43, 58, 77}, ""},
      {"7.3, -1.2 ,0", PeakListKind::AnySign, {7.3f, -1.2f}, ",0"},
      {"29 , 43", PeakListKind::Positive, {29, 43}, ""},
      {"29,, 43", PeakListKind::Positive, {43}, "29,"},
      {", 43", PeakListKind::Positive, {43}, ""},
      {"29\t43", PeakListKind::Positive, {29, 43}, ""},
      {"7.3\t1.2", PeakListKind::AnySign, {7.3f, 1.2f}, ""},
      {"1 2\n3\r\n4", PeakListKind::Positive, {1, 2, 3, 4}, ""},
      {"-5 10", PeakListKind::Positive, {10}, ""},
      {"-5 10", PeakListKind::AnySign, {-5, 10}, ""},
      {"0 1.5", PeakListKind::Positive, {1.5f}, ""},
      {"0 1.5", PeakListKind::AnySign, {0, 1.5f}, ""},
      {"1.5e3 +43", PeakListKind::Positive, {1500, 43}, ""},
      {"  7.5  abc 8 1.2.3 ", PeakListKind::Positive, {7.5f, 8}, "abc"},
      {"5 - 3", PeakListKind::AnySign, {5, 3}, "-"},
      {"1e39 2", PeakListKind::AnySign, {2}, "1e39"},  // beyond single precision
      {"", PeakListKind::AnySign, {}, ""},
  };
  // With Positive, zero and negative values are dropped without being named ("-5 10" gives {10}
  // and no bad token), while AnySign keeps them. Only the first refused token is named, so "1.2.3"
  // after "abc" is dropped silently.
  for (const Case& c : cases) {
    std::string bad;
    std::size_t badAt = std::string::npos;
    EXPECT_EQ(ParsePeakList(c.text, c.kind, &bad, &badAt), c.values) << c.text;
    EXPECT_EQ(bad, c.bad) << c.text;
    // Where the token named stands in the text.
    if (*c.bad) {
      // badAt is the token's first character in the original text: in "7.3, -1.2 ,0" the refused
      // ",0" starts at index 10.
      EXPECT_EQ(std::string(c.text).substr(badAt, bad.size()), bad) << c.text;
    } else {
      // badAt starts as npos, so a parse that names nothing must leave it there.
      EXPECT_EQ(badAt, std::string::npos) << c.text;
    }
  }
}

TEST(PeakListTest, Limits) {
  std::string many;
  for (int i = 1; i <= 120; ++i) many += std::to_string(i) + " ";
  std::vector<float> v = ParsePeakList(many, PeakListKind::Positive);
  // The scan stops at character 252 (here within the 70s) or after 99 values.
  EXPECT_LE(v.size(), 99u);
  EXPECT_EQ(v.front(), 1);
  std::string hundred;
  // 120 tokens of "1 " make 240 characters, below the character stop, so only the 99-value cap can
  // end this scan.
  for (int i = 0; i < 120; ++i) hundred += "1 ";
  EXPECT_EQ(ParsePeakList(hundred, PeakListKind::Positive).size(), 99u);
  // A token of 36 characters ends the scan and is named; one of 35 is
  // longer than a number can be written, and the scan goes on after it.
  std::string bad;
  EXPECT_EQ(ParsePeakList("5 " + std::string(36, '1') + " 6", PeakListKind::Positive, &bad),
            std::vector<float>{5});
  EXPECT_EQ(bad, std::string(36, '1'));
  // Reset so that the next check sees only what the second call names.
  bad.clear();
  EXPECT_EQ(ParsePeakList("5 " + std::string(35, '1') + " 6", PeakListKind::Positive, &bad),
            (std::vector<float>{5, 6}));
  EXPECT_EQ(bad, std::string(35, '1'));
}

// ---- Headers and line ends -------------------------------------------------------

TEST_F(SpectroFixture, HeadersInBothLanguagesEndInCrLf) {
  // Every section has a list, so all four headers are written even though no line follows them.
  SpectrumPeakLists lists{"1000", "1000", "99", "500"};  // nothing matches
  struct Case {
    int language, lookup, iso;
    const char* ms;
    const char* ir;
  } cases[] = {
      {44, 0, 0, "MASS******FORMULA", "CM-1******IR-ASSIGNMENT"},
      {44, 1, 0, "MASS******MS-ASSIGNMENT", "CM-1******IR-ASSIGNMENT"},
      {44, 1, 1, "MASS******FORMULA***************MS-ASSIGNMENT", "CM-1******IR-ASSIGNMENT"},
      {47, 0, 0, "MASSE*****FORMEL", "CM-1******IR-TILORDNING"},
      {47, 1, 0, "MASSE*****MS-TILORDNING", "CM-1******IR-TILORDNING"},
      {47, 1, 1, "MASSE*****FORMEL****************MS-TILORDNING", "CM-1******IR-TILORDNING"},
  };
  // Language code 44 gives the English texts and 47 the Norwegian ones. With lookup 0 the MS
  // header names FORMULA. With lookup 1 it names MS-ASSIGNMENT, and the isotope setting adds a
  // FORMULA column before it.
  for (const Case& c : cases) {
    g_LanguageCode = c.language;
    g_SpectroMsLookup = c.lookup;
    g_SpectroShowIsotopeFormula = c.iso;
    std::string report;
    EXPECT_EQ(SpectroAssignPeaks("1", "CH4", report, lists, {}), 0);
    std::vector<std::string> lines = Lines(report);
    // Four lines, the headers alone: no peak matches, so no assignment line follows any of them.
    ASSERT_EQ(lines.size(), 4u) << report;
    for (const std::string& line : lines) {
      // Each header is padded to 76 characters with asterisks, and the CR left by getline makes
      // 77; the check on columns 60 to 75 proves the padding.
      EXPECT_EQ(line.size(), 77u);
      EXPECT_EQ(line.back(), '\r');
    }
    // rfind(x, 0) == 0 is a starts-with test: the header must begin with the expected text.
    EXPECT_EQ(lines[0].rfind(c.ms, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind(c.ir, 0), 0u);
    EXPECT_EQ(lines[2].rfind(c.language == 44 ? "PPM*******H[1]-ASSIGNMENT" : "PPM*******H[1]-TILORDNING", 0),
              0u);
    EXPECT_EQ(
        lines[3].rfind(c.language == 44 ? "PPM*******C[13]-ASSIGNMENT" : "PPM*******C[13]-TILORDNING", 0),
        0u);
    EXPECT_EQ(lines[0].substr(60, 16), std::string(16, '*'));
  }
}

TEST_F(SpectroFixture, EmptyListGivesNoSectionAndEveryLineEndsInCrLf) {
  std::string report;
  // Only MS peaks are given, so the IR, H and C sections get empty lists.
  SpectroAssignPeaks("200", "C2H6O", report, {"29 31 46", "", "", ""}, {});
  EXPECT_EQ(report.find("CM-1"), std::string::npos);
  std::vector<std::string> lines = Lines(report);
  // More than three lines: the MS header plus enumeration lines for the three peaks.
  ASSERT_GT(lines.size(), 3u);
  for (const std::string& line : lines) {
    // The enumeration text ends its lines in " \n"; in the report every line, enumeration lines
    // included, must end in CR LF and none may be empty.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
  }
}

// ---- MS by enumeration -------------------------------------------------------------

// The values at the start of each line of a peak text.
std::vector<double> LineValues(const std::string& peakText) {
  // std::atof reads the leading number of each line, which is the mass written left-justified in
  // the first ten columns.
  std::vector<double> values;
  for (const std::string& line : Lines(peakText)) values.push_back(std::atof(line.c_str()));
  return values;
}

TEST(MsIterateTest, EthylFragmentAndCharge) {
  // 200 electron masses is about 0.11 u, so the window around 29.0 runs from about 28.89 to 29.11
  // and takes in C2H5 at 29.062 but not C2H4 at 28.054.
  const float w = static_cast<float>(200 * ELECTRON_MASS_U);
  std::string neutral, cation;
  EXPECT_EQ(SpectroMsIterate("C2H5", neutral, 0, 29.0f, w), 0);
  EXPECT_EQ(SpectroMsIterate("C2H5+", cation, 0, 29.0f, w), 0);
  // C2H5 with standard atomic weights: 2 x 12.011 + 5 x 1.008 = 29.062.
  ASSERT_EQ(Lines(neutral).size(), 1u);
  EXPECT_NEAR(LineValues(neutral)[0], 29.062, 0.001);
  // After the ten-column value comes the fragment and then (29 - length) / 8 tabs: "C2H5" has 4
  // characters, so 25 / 8 gives 3 tabs, then " \n".
  EXPECT_EQ(neutral.substr(10), "C2H5\t\t\t \n");
  // The charge moves every mass down by one electron mass.
  std::string a, b;
  SpectroMsIterate("C2H5", a, 0, 20.0f, static_cast<float>(20000 * ELECTRON_MASS_U));
  // 20000 electron masses is about 11 u, wide enough for many fragments. The cation's sums start
  // from minus one electron mass, so line for line its masses lie that much lower.
  SpectroMsIterate("C2H5+", b, 0, 20.0f, static_cast<float>(20000 * ELECTRON_MASS_U));
  std::vector<double> va = LineValues(a), vb = LineValues(b);
  ASSERT_EQ(va.size(), vb.size());
  ASSERT_GT(va.size(), 5u);
  // The "%G" texts keep six digits: 0.0005 or 0.0006 apart.
  for (size_t i = 0; i < va.size(); ++i) EXPECT_NEAR(va[i] - vb[i], ELECTRON_MASS_U, 6e-5);
}

TEST(MsIterateTest, IsotopeFormulasShownOrStripped) {
  std::string off, on;
  const float w = static_cast<float>(100 * ELECTRON_MASS_U);
  SpectroMsIterate("C[12]2H[1]5", off, 0, 29.04f, w);
  SpectroMsIterate("C[12]2H[1]5", on, 1, 29.04f, w);
  // 2 x 12 + 5 x 1.00782503 = 29.03913.
  EXPECT_NEAR(LineValues(off).at(0), 29.0391, 0.0001);
  EXPECT_EQ(off.substr(10), "C2H5\t\t\t \n");
  // Shown, the fragment "C[12]2H[1]5" has 11 characters, so (29 - 11) / 8 gives 2 tabs; stripped,
  // it is "C2H5" with 3 tabs.
  EXPECT_EQ(on.substr(10), "C[12]2H[1]5\t\t \n");
}

TEST(MsIterateTest, OnePiecePerOccurrence) {
  std::string text;
  SpectroMsIterate("CH3CH2OH", text, 0, 15.03f, static_cast<float>(100 * ELECTRON_MASS_U));
  // CH3 (15.035): either carbon with three hydrogens from the three hydrogen
  // pieces (bounds 4, 3, 2): 2 x 6 combinations.
  EXPECT_EQ(Lines(text).size(), 12u) << text;
  // C + H2 + H from either carbon and pieces 1 and 5 or 3 and 5.
  EXPECT_EQ(Count(text, "CH2H\t"), 4);
  // Fragment text follows piece order, so the second carbon joined to the first piece's three
  // hydrogens writes "H3C"; only the first carbon with that piece writes "CH3".
  EXPECT_EQ(Count(text, "CH3\t"), 1);
}

TEST(MsIterateTest, StrictBoundsAndStatuses) {
  std::string text;
  // Window 0: P - w < v < P + w holds for no v.
  EXPECT_EQ(SpectroMsIterate("C", text, 0, 12.011f, 0.0f), 0);
  EXPECT_TRUE(text.empty());
  // The empty combination has mass c0 (0 here): a line with no formula.
  EXPECT_EQ(SpectroMsIterate("C", text, 0, 0.0001f, 0.001f), 0);
  // "0" padded to ten columns, an empty fragment and (29 - 0) / 8 = 3 tabs.
  EXPECT_EQ(text, "0         \t\t\t \n");

  // Status 0 is success; each nonzero status refuses the formula.
  struct Case {
    const char* formula;
    int status;
  } cases[] = {
      {"", 5},
      {"Xx", 5},
      {"Ca(OH)2", 1},  // brackets stay in the pieces "Ca(" and "H)"
      {"HHeLiBeBCNOFNeNaMgAlSiPSClArKCaScTiV", 6},
      {"CHCHCHCHCHCHCHCHCHCHCHCH", 4},  // 24 pieces
      {"C12H22O11", 0},
      {"C10000H10000N10000O10000", 4},  // too many combinations
  };
  for (const Case& c : cases) {
    // A peak of 1e6 with a window of 1 matches nothing, so only the status and the empty text are
    // tested.
    EXPECT_EQ(SpectroMsIterate(c.formula, text, 0, 1e6f, 1.0f), c.status) << c.formula;
    if (c.status != 0) {
      EXPECT_TRUE(text.empty());
    }
  }
}

// The enumeration written plainly: every combination visited and summed in
// full. The engine skips runs of combinations that cannot give a line; its
// lines must be these.
std::string PlainEnumeration(const std::string& formula, float peak, float window) {
  // The charge is read only from a closing '+'; the piece loop stops at that character.
  float charge = formula.back() == '+' ? 1.0f : 0.0f;
  float c0 = static_cast<float>(-charge * ELECTRON_MASS_U);
  std::vector<std::string> symbols;
  std::vector<long> bounds;
  std::vector<float> masses;
  for (size_t i = 0; i < formula.size() && formula[i] != '+';) {
    size_t j = i + 1;
    while (j < formula.size() && std::islower(static_cast<unsigned char>(formula[j]))) ++j;
    size_t k = j;
    while (k < formula.size() && std::isdigit(static_cast<unsigned char>(formula[k]))) ++k;
    symbols.push_back(formula.substr(i, j - i));
    long c = std::atol(formula.substr(j, k - j).c_str());
    // A count c gives c + 1 choices (0 to c), and a piece without digits has one atom and so two
    // choices: "C6H5Br+" gives bounds 7, 6 and 2.
    bounds.push_back(c > 0 ? c + 1 : 2);
    masses.push_back(FormulaTextMass(symbols.back(), 2));
    i = k;
  }
  std::string text;
  std::vector<long> count(symbols.size(), 0);
  for (;;) {
    float v = c0;
    // Sums in float, piece by piece, so that its rounding, and with it the "%G" text, can equal
    // the engine's byte for byte.
    for (size_t j = 0; j < count.size(); ++j) v += static_cast<float>(count[j]) * masses[j];
    if (peak - window < v && v < peak + window) {
      std::string fragment;
      for (size_t j = 0; j < count.size(); ++j)
        if (count[j] > 0) fragment += symbols[j] + (count[j] > 1 ? std::to_string(count[j]) : "");
      char value[32];
      std::snprintf(value, sizeof value, "%-10G", static_cast<double>(v));
      // Fragments longer than 29 characters get no tabs; 22 characters give (29 - 22) / 8 = 0.
      text +=
          value + fragment + std::string(fragment.size() > 29 ? 0 : (29 - fragment.size()) / 8, '\t') + " \n";
      // The size is checked after the line is added, so the last line may cross 944 before the
      // mark ends the text.
      if (text.size() > 944) return text + "....... \n";
    }
    size_t j = 0;
    while (j < count.size() && ++count[j] == bounds[j]) count[j++] = 0;
    if (j == count.size()) return text;
  }
}

TEST(MsIterateTest, SkippingKeepsEveryLine) {
  const char* formulas[] = {"CH3CH2OH", "C6H5Br+",      "C3H6O",   "C2H4O2",
                            "C7H8",     "CH3COOCH2CH3", "C4H9NO2", "CCl4"};
  for (const char* f : formulas) {
    for (float peak : {1.0f, 15.0f, 29.0f, 43.0f, 58.0f, 77.0f, 91.0f, 156.0f}) {
      for (int electrons : {1, 100, 2000, 20000}) {
        // From one electron mass up to 20000 (about 0.0005 to 11 u); the exact text comparison
        // proves that skipping loses no line and keeps their order.
        const float w = static_cast<float>(electrons * ELECTRON_MASS_U);
        std::string text;
        EXPECT_EQ(SpectroMsIterate(f, text, 0, peak, w), 0);
        EXPECT_EQ(text, PlainEnumeration(f, peak, w)) << f << " " << peak << " " << electrons;
      }
    }
  }
}

TEST(MsIterateTest, LargeCountsEndQuickly) {
  // Tens of thousands of combinations below the window, or a window that is
  // not a number: no line, and no walk through them all.
  std::string text;
  // 40001 x 40001 combinations, about 1.6e9, and the peak lies below the largest mass, about
  // 520760, so only skipping keeps this short.
  EXPECT_EQ(SpectroMsIterate("C40000H40000", text, 0, 5e5f, 1e-3f), 0);
  // Every comparison with NaN is false, so no combination can fall in this window.
  EXPECT_EQ(SpectroMsIterate("C40000H40000", text, 0, 5e5f, std::nanf("")), 0);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(SpectroMsIterate("C400H400N400", text, 0, 4e3f, 1e-3f), 0);
}

TEST(MsIterateTest, PeakTextLimit) {
  std::string text;
  SpectroMsIterate("CH3CH2CH2CH2CH2CH3", text, 0, 57.0f, static_cast<float>(1000 * ELECTRON_MASS_U));
  // More than 944 characters, so the limit mark was written.
  ASSERT_GT(text.size(), 944u);
  EXPECT_EQ(text.substr(text.size() - 9), "....... \n");
  std::string before = text.substr(0, text.size() - 9);
  EXPECT_LE(before.size(), 944u + 40u);
  // The second-to-last '\n' ends the line before the one that crossed the limit, so all the text
  // up to it stays within 944 characters.
  EXPECT_LE(before.substr(0, before.rfind('\n', before.size() - 2) + 1).size(), 944u);
}

// ---- MS by lookup ----------------------------------------------------------------------

TEST_F(SpectroFixture, LookupBoundsAreInclusiveAndRecordsOncePerSection) {
  const float w = static_cast<float>(ELECTRON_MASS_U);
  char edge[64], beyond[64];
  // "%.17g" writes 28 + w in full, so the record reads back as the window's upper end; the one at
  // 28 + 2w lies outside. Unlike the enumeration, the lookup includes both ends.
  std::snprintf(edge, sizeof edge, "%.17g", 28.0 + static_cast<double>(w));
  std::snprintf(beyond, sizeof beyond, "%.17g", 28.0 + 2 * static_cast<double>(w));
  std::string path =
      WriteRecords("enmsfrag.dat", {MsRecord("C[12]O[16]+", "28", "CO+ carbon monoxide"),
                                    MsRecord("A", edge, "at the edge"), MsRecord("B", beyond, "beyond")});
  ReportedRecordFlags flags{};
  std::string text;
  EXPECT_EQ(SpectroMsLookup(text, flags, path, 28.0f, w), 0);
  // With isotope formulas off the line is the mass padded to ten columns, then the assignment
  // text, then " \n"; the formula is not shown.
  EXPECT_NE(text.find("28        CO+ carbon monoxide \n"), std::string::npos) << text;
  EXPECT_NE(text.find("at the edge"), std::string::npos);
  EXPECT_EQ(text.find("beyond"), std::string::npos);
  // Marked: not again in this section.
  SpectroMsLookup(text, flags, path, 28.0f, w);
  EXPECT_TRUE(text.empty());
  // Window 0: only a mass equal to the peak as a float.
  flags.fill(0);
  // As floats, 28 + w differs from 28, so with window 0 only the CO record at "28" is listed.
  SpectroMsLookup(text, flags, path, 28.0f, 0.0f);
  EXPECT_EQ(Lines(text).size(), 1u);
  // Isotope formulas on: the formula and its tabs follow the value.
  flags.fill(0);
  g_SpectroShowIsotopeFormula = 1;
  SpectroMsLookup(text, flags, path, 28.0f, 0.0f);
  // The 11-character formula gets (29 - 11) / 8 = 2 tabs, the same rule as the enumeration.
  EXPECT_EQ(text, "28        C[12]O[16]+\t\tCO+ carbon monoxide \n");
  // A missing file gives nothing.
  EXPECT_EQ(SpectroMsLookup(text, flags, path + "x", 28.0f, w), 0);
  EXPECT_TRUE(text.empty());
}

TEST_F(SpectroFixture, LookupLimitMark) {
  std::vector<std::vector<std::string>> records;
  for (int i = 0; i < 1200; ++i) records.push_back(MsRecord("X" + std::to_string(i), "50", "fragment"));
  std::string path = WriteRecords("enmsfrag.dat", records);
  ReportedRecordFlags flags{};
  std::string text;
  // 20 characters a line: a line is begun while the text plus "50" stays
  // below 984, so 50 lines and the mark.
  EXPECT_EQ(SpectroMsLookup(text, flags, path, 50.0f, 0.0f), 2);
  // Each line is "50" padded to ten columns, "fragment" and " \n": 20 characters. The mark "....
  // \n" adds 6.
  EXPECT_EQ(text.size(), 50u * 20u + 6u);
  EXPECT_EQ(text.substr(text.size() - 6), ".... \n");
  // Flags are indexed from 1. Record 51 is marked although only 50 lines were written: it was
  // reached and marked, but its line was refused.
  for (int r = 1; r <= 51; ++r) EXPECT_EQ(flags[r], 1) << r;
  EXPECT_EQ(flags[52], 0);
  // Records 998 and on are never marked: a second peak lists them again.
  for (int i = 1; i < 998; ++i) flags[i] = 1;
  SpectroMsLookup(text, flags, path, 50.0f, 0.0f);
  // Records 998 to 1200, 203 of them, stay open, so the same 50 lines and the mark come back on
  // both calls.
  EXPECT_EQ(Lines(text).size(), 51u);
  SpectroMsLookup(text, flags, path, 50.0f, 0.0f);
  EXPECT_EQ(Lines(text).size(), 51u);
}

// ---- IR ----------------------------------------------------------------------------------

TEST_F(SpectroFixture, IrCountsAndScores) {
  std::string path = WriteRecords(
      "enirdata.dat", {IrRecord("Ketone", {{"1700", "1725"}, {"1100", "1230"}, {"2800", "2900"}})});
  struct Case {
    const char* peaks;
    int hit;
    const char* expected;  // under the first peak
  } cases[] = {
      {"1715 1200 2850", 100, "1715 (3/3)Ketone \n"},
      {"1715 1200", 100, ""},
      {"1715 1200", 50, "1715 (2/3)Ketone \n"},
      {"1715", 50, ""},
      {"1715", 1, "1715 (1/3)Ketone \n"},
      {"1716 1715", 1, "1716 (1/3)Ketone \n"},
      {"3000 1715", 1, ""},  // 3000 is no counted peak
  };
  for (const Case& c : cases) {
    g_SpectroHitPercent = c.hit;
    std::vector<float> peaks = ParsePeakList(c.peaks, PeakListKind::Positive);
    ReportedRecordFlags flags{};
    std::string text;
    // The peak listed under is peaks[0]. A record is listed only if that peak lies in one of its
    // ranges ("3000 1715" gives nothing). The score counts the ranges holding a peak over all the
    // record's ranges: "1715 1200" gives 2/3, enough at 50 percent but not at 100.
    SpectroIrAssign(text, path, flags, peaks[0], peaks, 1);
    EXPECT_EQ(text, c.expected) << c.peaks << " " << c.hit;
  }
  // The least count, and a peak counted for one range only: both peaks lie
  // in the first range, the second range is empty of peaks.
  g_SpectroHitPercent = 1;
  std::vector<float> peaks = {1710, 1720};
  ReportedRecordFlags flags{};
  std::string text;
  SpectroIrAssign(text, path, flags, 1720, peaks, 1);
  EXPECT_EQ(text, "");
  SpectroIrAssign(text, path, flags, 1710, peaks, 4);
  // Here the three-range record is not listed with 4 and is listed with 3, scored 1/3: two peaks
  // in one range count for that range once.
  EXPECT_EQ(text, "");
  SpectroIrAssign(text, path, flags, 1710, peaks, 3);
  EXPECT_EQ(text, "1710 (1/3)Ketone \n");
}

// A reference file's lines end as every data file's do: at CR LF, at LF,
// or, in a file without LF, at CR; a CR-only file is no one line.
TEST_F(SpectroFixture, ReferenceLinesEndAtCrLfLfOrCr) {
  const std::vector<float> peaks = {1715, 1200, 2850};
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const std::string ir = WriteRecords(
        "enirdata.dat", {IrRecord("Ketone", {{"1700", "1725"}, {"1100", "1230"}, {"2800", "2900"}})}, end);
    ReportedRecordFlags flags{};
    std::string text;
    SpectroIrAssign(text, ir, flags, 1715, peaks, 1);
    // All three line ends must give the same assignment as the CR LF file.
    EXPECT_EQ(text, "1715 (3/3)Ketone \n") << testing::PrintToString(end);
    const std::string nmr = WriteRecords("enhnmr.dat", {NmrRecord("Methyl", "0.1", {"0.9"})}, end);
    ReportedRecordFlags nmrFlags{};
    std::string shifts;
    // 0.92 is 0.02 from the shift 0.9, inside the tolerance 0.1, so the one-shift record scores
    // 1/1.
    SpectroNmrAssign(shifts, nmr, nmrFlags, 0.92f, {0.92f}, 1);
    EXPECT_EQ(shifts, "0.92 (1/1)Methyl \n") << testing::PrintToString(end);
  }
}

TEST_F(SpectroFixture, RecordsFrom998AreListedUnderEveryPeak) {
  std::vector<std::vector<std::string>> records;
  records.push_back(IrRecord("First", {{"1700", "1750"}, {"2800", "2900"}}));
  for (int i = 2; i < 998; ++i) records.push_back(IrRecord("Filler", {}));
  // First is record 1, the fillers are records 2 to 997, and Late is record 998.
  records.push_back(IrRecord("Late", {{"1700", "1750"}, {"2800", "2900"}}));
  WriteRecords("enirdata.dat", records);
  std::string report;
  SpectroAssignPeaks("0", "", report, {"", "1715 2850", "", ""}, {});
  EXPECT_EQ(Count(report, "First"), 1);
  // First is marked under 1715 and skipped under 2850; Late, past the marking range, comes under
  // both peaks. The expected text also shows that the report's lines end in CR LF.
  EXPECT_EQ(Count(report, "Late"), 2);
  EXPECT_NE(report.find("1715 (2/2)First\r\n1715 (2/2)Late\r\n2850 (2/2)Late\r\n"), std::string::npos)
      << report;
}

TEST_F(SpectroFixture, GroupLimitRefusesLinesButMarksRecords) {
  std::vector<std::vector<std::string>> records;
  // 40 records, each with a 60-character name and one range, 1700 to 1750, that both peaks fall
  // in.
  for (int i = 0; i < 40; ++i) records.push_back(IrRecord(std::string(60, 'a' + i % 26), {{"1700", "1750"}}));
  std::string path = WriteRecords("enirdata.dat", records);
  std::vector<float> peaks = {1710, 1720};
  ReportedRecordFlags flags{};
  std::string text;
  // Status 2 marks that the section's limit refused lines.
  EXPECT_EQ(SpectroIrAssign(text, path, flags, 1710, peaks, 1), 2);
  EXPECT_LT(text.size(), 1018u);
  // "1710 (1/1)" is 10 characters, the name 60 and " \n" 2, making 72; 14 lines are 1008
  // characters, and a fifteenth would pass 1018.
  EXPECT_EQ(Lines(text).size(), 14u);  // 72 characters a line
  // All 40 records are marked, including those whose lines were refused.
  for (int r = 1; r <= 40; ++r) EXPECT_EQ(flags[r], 1) << r;
}

// ---- NMR ---------------------------------------------------------------------------------

TEST_F(SpectroFixture, NmrCountsAndScores) {
  // Ethyl has two shifts (the empty middle slot is skipped), so its scores are out of 2; Wide has
  // one shift and a tolerance of 0.3.
  std::string path = WriteRecords(
      "enhnmr.dat", {NmrRecord("Ethyl", "0.15", {"1.22", "", "3.69"}), NmrRecord("Wide", "0.3", {"2.0"})});
  struct Case {
    const char* peaks;
    int hit;
    float x;
    const char* expected;
  } cases[] = {
      {"1.2 3.7", 100, 1.2f, "1.2  (2/2)Ethyl \n"},
      {"1.2", 100, 1.2f, ""},
      {"1.2", 50, 1.2f, "1.2  (1/2)Ethyl \n"},
      {"1.2", 1, 1.2f, "1.2  (1/2)Ethyl \n"},
      // Two peaks farther apart than the tolerance both count for one shift.
      {"1.8 2.25", 100, 1.8f, "1.8  (1/1)Wide \n"},
      {"-0.5 1.2", 1, -0.5f, ""},
  };
  for (const Case& c : cases) {
    g_SpectroHitPercent = c.hit;
    std::vector<float> peaks = ParsePeakList(c.peaks, PeakListKind::AnySign);
    ReportedRecordFlags flags{};
    std::string text;
    SpectroNmrAssign(text, path, flags, c.x, peaks, 1);
    EXPECT_EQ(text, c.expected) << c.peaks << " " << c.hit;
  }
  // Least count 3 bars the two-shift record.
  g_SpectroHitPercent = 1;
  std::vector<float> peaks = {1.2f};
  ReportedRecordFlags flags{};
  std::string text;
  SpectroNmrAssign(text, path, flags, 1.2f, peaks, 3);
  EXPECT_EQ(text, "");
}

// ---- Section and report limits ------------------------------------------------------------

TEST_F(SpectroFixture, SectionAndReportLimits) {
  std::vector<std::vector<std::string>> records;
  // 1100 records, each matching a shift of 1 within 0.5, so every peak of 1 has far more lines
  // than a section can hold.
  for (int i = 0; i < 1100; ++i) records.push_back(NmrRecord(std::string(40, 'n'), "0.5", {"1"}));
  WriteRecords("enhnmr.dat", records);
  WriteRecords("encnmr.dat", records);
  g_SpectroHitPercent = 1;
  std::string peaks;
  for (int i = 0; i < 60; ++i) peaks += "1 ";
  std::string report;
  // A window of 5000 electron masses, about 2.7 u, over 40 hexane peaks fills the MS section with
  // enumeration lines.
  SpectroAssignPeaks("5000", "CH3CH2CH2CH2CH2CH3", report,
                     {"57 58 59 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 "
                      "81 82 83 84 85 86 87 88 89 90 91 92 93 94 95 96",
                      "", peaks, peaks},
                     {});
  size_t h1 = report.find("PPM*******H[1]");
  ASSERT_NE(h1, std::string::npos);
  // The H[1] header starts near character 30000: the MS section stopped at its limit.
  EXPECT_GT(h1, 29000u);
  EXPECT_LT(h1, 30000u);
  EXPECT_LT(report.size() - h1, 30000u + 4u);
  // The H[1] section also stops near 30000 characters, and the report stops near 60010 with "...."
  // before the C[13] header is written.
  EXPECT_EQ(report.find("C[13]"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 4), "....");
  EXPECT_LT(report.size(), 60010u + 4u);
}

// ---- The shipped tables --------------------------------------------------------------------

// The records of a shipped file (lines after each marker, the end marker's
// empty record dropped) and the lines before the first marker.
std::vector<std::vector<std::string>> ShippedRecords(const std::string& name,
                                                     std::vector<std::string>* head = nullptr) {
  std::vector<std::string> lines;
  // VALDRO_DATS_DIR is a macro naming the shipped data folder; ReadLines reports whether the file
  // could be read.
  EXPECT_TRUE(ReadLines(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/" + name, lines)) << name;
  std::vector<std::vector<std::string>> records;
  bool inRecord = false;
  for (const std::string& line : lines) {
    // A line that starts with a backslash opens a record; the lines before the first one are the
    // head.
    if (!line.empty() && line[0] == '\\') {
      records.emplace_back();
      inRecord = true;
    } else if (inRecord) {
      records.back().push_back(line);
    } else if (head) {
      head->push_back(line);
    }
  }
  EXPECT_FALSE(records.empty());
  if (!records.empty()) {
    // The closing marker opens one last, empty record, which is dropped here.
    EXPECT_TRUE(records.back().empty()) << name << " ends in a lone marker";
    records.pop_back();
  }
  return records;
}

bool IsNumberLine(const std::string& text) {
  char* end = nullptr;
  // strtod must use up the whole text: leading blanks pass, trailing ones or any other character
  // do not, and an empty text is refused by the check below.
  std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

TEST(ShippedTablesTest, EveryRecordInRange) {
  for (const char* lang : {"en", "no"}) {
    std::vector<std::string> head;
    auto ir = ShippedRecords(std::string(lang) + "irdata.dat", &head);
    EXPECT_GE(ir.size(), 60u);
    EXPECT_LE(ir.size(), 80u);
    EXPECT_FALSE(head.empty()) << "sources";
    for (const auto& rec : ir) {
      ASSERT_EQ(rec.size(), 19u) << rec[0];
      int ranges = 0;
      for (int r = 0; r < 8; ++r) {
        const std::string& lo = rec[3 + 2 * r];
        const std::string& hi = rec[4 + 2 * r];
        // The two ends of a range are both filled or both empty.
        EXPECT_EQ(lo.empty(), hi.empty()) << rec[0];
        if (lo.empty()) continue;
        ++ranges;
        ASSERT_TRUE(IsNumberLine(lo) && IsNumberLine(hi)) << rec[0];
        double l = std::atof(lo.c_str()), h = std::atof(hi.c_str());
        EXPECT_GE(l, 400) << rec[0];
        EXPECT_LE(h, 4000) << rec[0];
        EXPECT_LE(l, h) << rec[0];
      }
      EXPECT_GE(ranges, 1) << rec[0];
    }
    struct Nmr {
      const char* stem;
      double low, high, tolLow, tolHigh;
    } nmrs[] = {{"hnmr.dat", -1, 14, 0.1, 0.3}, {"cnmr.dat", -10, 230, 2, 5}};
    for (const Nmr& n : nmrs) {
      auto recs = ShippedRecords(std::string(lang) + n.stem);
      EXPECT_GE(recs.size(), 50u);
      EXPECT_LE(recs.size(), 70u);
      for (const auto& rec : recs) {
        ASSERT_EQ(rec.size(), 49u) << rec[0];
        double t = std::atof(rec[2].c_str());
        EXPECT_GE(t, n.tolLow * 0.999) << rec[0];
        EXPECT_LE(t, n.tolHigh * 1.001) << rec[0];
        int shifts = 0;
        for (int i = 3; i < 48; ++i) {
          if (rec[i].empty()) continue;
          ++shifts;
          ASSERT_TRUE(IsNumberLine(rec[i])) << rec[0];
          EXPECT_GE(std::atof(rec[i].c_str()), n.low) << rec[0];
          EXPECT_LE(std::atof(rec[i].c_str()), n.high) << rec[0];
        }
        EXPECT_GE(shifts, 1) << rec[0];
      }
    }
    auto ms = ShippedRecords(std::string(lang) + "msfrag.dat");
    EXPECT_GE(ms.size(), 100u);
    EXPECT_LE(ms.size(), 150u);
    for (const auto& rec : ms) {
      ASSERT_EQ(rec.size(), 9u) << rec[0];
      float mass = FormulaTextMass(rec[0], 3);
      char text[64];
      // The stored mass must be exactly the "%f" text of the formula's mass, six decimals, as the
      // MS editor stores "27.994366".
      std::snprintf(text, sizeof text, "%f", mass);
      EXPECT_EQ(rec[1], text) << rec[0];
      // Every key ends in '+', a cation.
      EXPECT_EQ(rec[0].back(), '+') << rec[0];
      EXPECT_FALSE(rec[3].empty());
    }
  }
}

TEST(ShippedTablesTest, LanguagesHoldTheSameRecords) {
  // Same records in the same order with the same numbers; only texts differ.
  struct Pair {
    const char* stem;
    std::vector<int> numbers;  // record lines (0-based) that hold numbers or keys
  } pairs[] = {
      {"irdata.dat", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {"hnmr.dat", {}},
      {"cnmr.dat", {}},
      {"msfrag.dat", {0, 1}},
  };
  for (auto& p : pairs) {
    if (p.numbers.empty())
      for (int i = 2; i < 48; ++i) p.numbers.push_back(i);
    auto en = ShippedRecords(std::string("en") + p.stem);
    auto no = ShippedRecords(std::string("no") + p.stem);
    ASSERT_EQ(en.size(), no.size()) << p.stem;
    for (size_t k = 0; k < en.size(); ++k) {
      ASSERT_EQ(en[k].size(), no[k].size()) << p.stem << " " << k;
      for (int i : p.numbers) EXPECT_EQ(en[k][i], no[k][i]) << p.stem << " " << en[k][0];
    }
  }
}

TEST(ShippedTablesTest, MethylCationMass) {
  // CH3+ from 12C and 1H, less one electron: 15.02293 u.
  for (const char* lang : {"en", "no"}) {
    auto ms = ShippedRecords(std::string(lang) + "msfrag.dat");
    bool found = false;
    for (const auto& rec : ms) {
      if (rec[0] != "C[12]H[1]3+") continue;
      found = true;
      EXPECT_NEAR(std::atof(rec[1].c_str()), 15.02293, 1e-5);
    }
    EXPECT_TRUE(found);
  }
}

struct ShippedFixture : SpectroFixture {
  ShippedFixture() {
    // The tests below read the shipped tables from the temporary folder, in both languages.
    data.CopyShippedAtomdata({"enirdata.dat", "noirdata.dat", "enhnmr.dat", "nohnmr.dat", "encnmr.dat",
                              "nocnmr.dat", "enmsfrag.dat", "nomsfrag.dat"});
  }
};

TEST_F(ShippedFixture, AcetoneIsAssigned) {
  // At 50 percent the ketone record's 1/2 passes.
  g_SpectroHitPercent = 50;
  const SpectrumPeakLists acetone{"43 58", "1715", "2.17", "30.8 206.7"};
  struct Case {
    int language;
    const char *ketone, *protons, *methyl, *carbonyl, *acetyl;
  } cases[] = {
      {44, "1715 (1/2)Ketone, saturated (C=O)", "2.17 (1/1)Methyl ketone",
       "30.8 (1/1)Methyl of a methyl ketone", "206.7(1/1)Ketone carbonyl carbon, saturated", "CH3CO+ acetyl"},
      {47, "1715 (1/2)Keton, mettet (C=O)", "2.17 (1/1)Metylketon", "30.8 (1/1)Metyl i et metylketon",
       "206.7(1/1)Ketonkarbonylkarbon, mettet", "CH3CO+ acetyl"},
  };
  for (const Case& c : cases) {
    g_LanguageCode = c.language;
    for (int mode : {0, 1}) {
      g_SpectroMsLookup = mode;
      std::string report;
      SpectroAssignPeaks("200", "C3H6O", report, acetone, {1, 1, 1});
      EXPECT_NE(report.find(c.ketone), std::string::npos) << report;
      EXPECT_NE(report.find(c.protons), std::string::npos) << report;
      EXPECT_NE(report.find(c.methyl), std::string::npos) << report;
      EXPECT_NE(report.find(c.carbonyl), std::string::npos) << report;
      if (mode == 1) {
        EXPECT_NE(report.find(c.acetyl), std::string::npos) << report;
      } else {
        // In enumeration mode the MS peaks 43 and 58 are assigned the formulas C2H3O and C3H6O.
        EXPECT_NE(report.find("C2H3O"), std::string::npos) << report;
        EXPECT_NE(report.find("C3H6O"), std::string::npos) << report;
      }
    }
  }
}

// ---- Robustness -------------------------------------------------------------------------------

TEST_F(SpectroFixture, RandomInputsKeepEveryLimit) {
  // A fixed seed makes every run draw the same inputs.
  std::mt19937 rng(4711);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The characters include markers, CR, LF, a control character and a byte above 127.
  const std::string alphabet = "0123456789.-, \t+eE[]()CHNOSclBr\\\n\r\x07\xe6";
  auto randomText = [&](int maxLen) {
    std::string t;
    int n = pick(maxLen);
    for (int i = 0; i < n; ++i) t += alphabet[pick(static_cast<int>(alphabet.size()))];
    return t;
  };
  const char* formulas[] = {"C2H6O", "CH3CH2OH", "C12H22O11", "C6H5Br+", "C[13]H4",
                            "H2O-",  "",         "Xx",        "C2H5+",   "CHCl3"};
  for (int round = 0; round < 60; ++round) {
    for (const char* name : {"enmsfrag.dat", "enirdata.dat", "enhnmr.dat", "encnmr.dat"}) {
      std::string text;
      int lines = pick(400);
      // About one line in eight is a lone marker; the others hold up to 39 random characters.
      for (int i = 0; i < lines; ++i) text += (pick(8) == 0 ? "\\" : randomText(40)) + "\r\n";
      std::ofstream(DataPath(std::string(kDir) + name), std::ios::binary) << text;
    }
    g_SpectroMsLookup = pick(2);
    g_SpectroShowIsotopeFormula = pick(2);
    g_SpectroHitPercent = pick(101);
    SpectrumPeakLists lists{randomText(260), randomText(260), randomText(260), randomText(260)};
    std::string report;
    std::string formula = pick(3) == 0 ? randomText(30) : formulas[pick(10)];
    SpectroAssignPeaks(std::to_string(pick(3000)), formula, report, lists,
                       {pick(5) - 1, pick(5) - 1, pick(5) - 1});
    // Only the report's size bound is checked: near 60010 characters plus the mark and line ends,
    // whatever the inputs.
    EXPECT_LT(report.size(), 60010u + 16u);
  }
}

}  // namespace
