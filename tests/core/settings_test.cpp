#include "core/settings.h"

#include "core/datafile.h"
#include "filefailureprint.h"
#include "core/elements.h"
#include "readfault.h"
#include "sparsefile.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every line that holds a setting, by its number in the settings file.
const int kValueLines[] = {3,   5,   7,   9,   11,  13,  15,  17,  19,  30,  32,  33,  34,  35,  36,  37,
                           38,  39,  40,  41,  42,  43,  44,  46,  47,  48,  55,  56,  57,  58,  59,  60,
                           61,  62,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,
                           82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,
                           98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113,
                           114, 115, 117, 118, 119, 121, 122, 123, 124, 125, 128, 130, 131, 132, 133, 149,
                           150, 151, 153, 154, 155, 156, 157, 158, 159, 160, 161, 170, 171, 172, 173, 174,
                           175, 176, 177, 178, 179, 180, 190, 191, 192, 210, 211, 220, 230, 231, 238};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("valdro_settings_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "dats");
    SetDataRoot(root_.string());
  }
  void TearDown() override {
    fs::remove_all(root_);
    SetDataRoot(".");
  }
  fs::path File() const { return root_ / "dats" / "chempar.dat"; }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  static std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  }
  // The full layout with line n holding the number n on every value line,
  // and the fixed marker and key texts.
  static std::vector<std::string> NumberedLayout() {
    std::vector<std::string> lines(kSettingsLineCount, "0");
    lines[0] = "XXXXXXXXXX";
    const char* keys[] = {
        "iLANGVALDRO=",   "cMMMODVALDRO=",  "cMMSTRVALDRO=",  "cSKMULTIVALDRO=", "iSKDEFVALDRO=",
        "iBALMINVALDRO=", "iBALMIDVALDRO=", "iBALMAXVALDRO=", "dSKDEVVALDRO="};
    for (int k = 0; k < 9; ++k) lines[1 + 2 * k] = keys[k];
    for (int line : kValueLines) lines[line - 1] = std::to_string(line);
    lines[19 - 1] = "19.250000";
    lines[62 - 1] = "C6H12O6 glucose, 76 characters or so, with blanks   and a trailing blank ";
    return lines;
  }
  fs::path root_;
};

TEST_F(SettingsTest, ShippedFileRoundTripsByteForByte) {
  fs::copy_file(fs::path(VALDRO_DATS_DIR) / "chempar.dat", File());
  const std::string before = Slurp(File());
  LoadSettings();
  EXPECT_EQ(g_LanguageCode, 44);
  EXPECT_EQ(g_BalMin, 1);
  EXPECT_EQ(g_BalMid, 10);
  EXPECT_EQ(g_BalMax, 20);
  EXPECT_FLOAT_EQ(g_ChemDbTolerance, 1.1f);
  EXPECT_GE(g_AlertIntervalSeconds, 1);
  EXPECT_LE(g_AlertIntervalSeconds, 10);
  std::string error;
  ASSERT_TRUE(SaveSettings(&error)) << error;
  const std::string after = Slurp(File());
  EXPECT_EQ(after, before);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), kSettingsLineCount);
  EXPECT_EQ(after.substr(0, 12), "XXXXXXXXXX\r\n");
}

TEST_F(SettingsTest, SearchBoundsAreHeldWhereTheSearchCannotOverflow) {
  struct Case {
    const char *min, *mid, *max;
    int wantMin, wantMid, wantMax;
  } cases[] = {
      {"1", "2147483647", "20", 1, kTrialBoundLimit, 20},
      {"1", "-2147483648", "-2147483648", 1, -kTrialBoundLimit, -kTrialBoundLimit},
      {"-2147483648", "99999999999", "-100000001", -kTrialBoundLimit, kTrialBoundLimit, -kTrialBoundLimit},
      {"-5", "-100", "-10000", -5, -100, -10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " " + c.mid + " " + c.max);
    std::vector<std::string> lines = NumberedLayout();
    lines[13 - 1] = c.min;
    lines[15 - 1] = c.mid;
    lines[17 - 1] = c.max;
    Put(File(), Join(lines));
    LoadSettings();
    EXPECT_EQ(g_BalMin, c.wantMin);
    EXPECT_EQ(g_BalMid, c.wantMid);
    EXPECT_EQ(g_BalMax, c.wantMax);
    ASSERT_TRUE(SaveSettings());
    std::vector<std::string> saved;
    ASSERT_TRUE(ReadLines(File().string(), saved));
    EXPECT_EQ(saved[15 - 1], std::to_string(c.wantMid));
  }
  g_BalMin = 1;
  g_BalMid = 10;
  g_BalMax = 20;
}

TEST_F(SettingsTest, AFileThatCannotBeReadWholeIsNotSaved) {
  fs::copy_file(fs::path(VALDRO_DATS_DIR) / "chempar.dat", File());
  const std::string before = Slurp(File());
  std::string error;
  {
    ReadFault fault(100);
    EXPECT_FALSE(SaveSettings(&error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp(File()), before);
}

// A settings file grown far past any settings file (a sparse one of
// 64 GiB) is a file that cannot be read: the read says why, no option
// changes, and a save refuses it and writes nothing.
TEST_F(SettingsTest, AFileTooLargeToReadIsNeitherTakenNorSaved) {
  ASSERT_TRUE(MakeSparseFile(File().string()));
  const auto before = FileIdentity(File().string());
  const std::vector<std::string> options = SettingsLines();
  FileFailure why = FileFailure::None;
  EXPECT_EQ(LoadSettings(&why), ReadStatus::Failed);
  EXPECT_EQ(why, FileFailure::TooLarge);
  EXPECT_EQ(SettingsLines(), options);
  why = FileFailure::None;
  EXPECT_FALSE(SaveSettings(nullptr, &why));
  EXPECT_EQ(why, FileFailure::TooLarge);
  EXPECT_EQ(FileIdentity(File().string()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "dats"), fs::directory_iterator()), 1);
}

// A settings file read whole at start-up and grown since to more lines
// than a data file can have (a classmate's line ends appended) is read
// again by the save, which refuses it for its lines, keeps the options and
// writes nothing.
TEST_F(SettingsTest, ASaveRefusesAFileGrownPastTheLineLimitSinceStartUp) {
  fs::copy_file(fs::path(VALDRO_DATS_DIR) / "chempar.dat", File());
  ASSERT_EQ(LoadSettings(), ReadStatus::Read);
  const std::vector<std::string> options = SettingsLines();
  std::ofstream(File(), std::ios::binary | std::ios::app) << std::string(kDataFileLineLimit, '\n');
  const auto before = FileIdentity(File().string());
  std::string error;
  FileFailure why = FileFailure::None;
  EXPECT_FALSE(SaveSettings(&error, &why));
  EXPECT_EQ(why, FileFailure::TooManyLines);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(SettingsLines(), options);
  EXPECT_EQ(FileIdentity(File().string()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "dats"), fs::directory_iterator()), 1);
}

TEST_F(SettingsTest, EveryLineReachesItsOwnSettingAndComesBack) {
  std::vector<std::string> lines = NumberedLayout();
  // Lines without a setting keep whatever they hold.
  lines[25 - 1] = "7";
  lines[245 - 1] = "future";
  Put(File(), Join(lines));
  g_SatpReplaceOption = 5;
  LoadSettings();

  struct Case {
    int line;
    long value;
  } cases[] = {
      {3, g_LanguageCode},
      {5, g_ChemDbFormulaOptions},
      {7, g_ChemDbCopyBack},
      {9, g_ChemDbQueryMode},
      {11, g_ChemDbDefaultSearchLine},
      {13, g_BalMin},
      {15, g_BalMid},
      {17, g_BalMax},
      {30, g_StartupFeature},
      {34, g_ChemDbInsertAfter},
      {37, g_PhraseSection},
      {41, g_PeriodicProperty},
      {43, g_MainGroupsOnly},
      {46, g_ThermoQuantityIndex},
      {47, g_SatpAddOption},
      {61, g_SpectroMsTolerance},
      {68, g_TernaryScalePercentSign},
      {80, g_TernaryReservedOption},
      {90, g_TernarySpareOption},
      {93, g_TernaryThinLineAll},
      {94, g_TernaryConnectAll},
      {98, g_TernaryArrowWidth},
      {99, g_BinaryStopFillAtLines},
      {115, g_BinaryThinLineAll},
      {119, g_PrintQuality},
      {128, g_BinaryViewCoordinates},
      {130, g_CompoundSearchCaseSensitive},
      {133, g_CompoundSearchCompressed},
      {149, g_GridLineSolid},
      {155, g_PrintPointsX},
      {161, g_MarginIndex},
      {170, g_LoggerSpareOption},
      {173, g_LoggerBaudRate},
      {178, g_AlertIntervalSeconds},
      {179, g_AlertRepeatCount},
      {180, g_AlertAutoClear},
      {190, g_CalcAngleMode},
      {192, g_CalcPointCount},
      {210, g_MolViewRotateAsPoints},
      {220, g_NmrOperation},
      {230, g_TurnEquationFlags},
      {231, g_RedoxBalanceOptions},
      {238, g_GasSiUnits},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.line) << "line " << c.line;
  EXPECT_EQ(g_SatpReplaceOption, 0) << "line 48 always reads as 0";
  EXPECT_FLOAT_EQ(g_ChemDbTolerance, 19.25f);
  EXPECT_EQ(g_SpectroFormula, lines[62 - 1]);

  std::string error;
  ASSERT_TRUE(SaveSettings(&error)) << error;
  lines[48 - 1] = "0";
  EXPECT_EQ(Slurp(File()), Join(lines));
}

TEST_F(SettingsTest, ValuesAreReadByTheirType) {
  std::vector<std::string> lines = NumberedLayout();
  lines[3 - 1] = "  47 Norwegian";  // leading blanks, stops at the first non-digit
  lines[5 - 1] = "300";             // one byte keeps its low 8 bits: 44
  lines[7 - 1] = "200";             // and is kept signed: -56
  lines[11 - 1] = "abc";            // no digits: 0
  lines[13 - 1] = "-3";
  lines[30 - 1] = "99999999999999";  // saturates instead of overflowing
  Put(File(), Join(lines));
  LoadSettings();
  EXPECT_EQ(g_LanguageCode, 47);
  EXPECT_EQ(g_ChemDbFormulaOptions, 44);
  EXPECT_EQ(g_ChemDbCopyBack, -56);
  EXPECT_EQ(g_ChemDbDefaultSearchLine, 0);
  EXPECT_EQ(g_BalMin, -3);
  EXPECT_EQ(g_StartupFeature, 2147483647);
  std::vector<std::string> out = SettingsLines();
  EXPECT_EQ(out[3 - 1], "47");
  EXPECT_EQ(out[5 - 1], "44");
  EXPECT_EQ(out[7 - 1], "-56");
  EXPECT_EQ(out[11 - 1], "0");
}

TEST_F(SettingsTest, EmptyLinesKeepTheirValueAndLaterLinesStillCount) {
  std::vector<std::string> lines = NumberedLayout();
  lines[15 - 1] = "";
  Put(File(), Join(lines));
  g_BalMid = 12345;
  LoadSettings();
  EXPECT_EQ(g_BalMid, 12345);
  EXPECT_EQ(g_BalMax, 17);
  EXPECT_EQ(g_GasSiUnits, 238);
}

TEST_F(SettingsTest, LongLinesAndAMissingLastLineEndShiftNothing) {
  std::vector<std::string> lines = NumberedLayout();
  lines[62 - 1] = std::string(300, 'x');  // far beyond any fixed read buffer
  lines.resize(237);
  const std::string bytes = Join(lines) + "1";  // line 238 without a line end
  Put(File(), bytes);
  LoadSettings();
  EXPECT_EQ(g_SpectroFormula, std::string(300, 'x'));
  EXPECT_EQ(g_ShowGrid, 153);
  EXPECT_EQ(g_GasSiUnits, 1) << "the last character of an unterminated last line is kept";
}

TEST_F(SettingsTest, ShortOrMissingFilesChangeOnlyWhatTheyHold) {
  g_BalMax = 77;
  g_GasSiUnits = 66;
  LoadSettings();  // no file at all
  EXPECT_EQ(g_BalMax, 77);
  EXPECT_EQ(g_GasSiUnits, 66);

  std::vector<std::string> lines = NumberedLayout();
  lines.resize(13);  // up to g_BalMin
  Put(File(), Join(lines));
  LoadSettings();
  EXPECT_EQ(g_BalMin, 13);
  EXPECT_EQ(g_BalMax, 77);
  EXPECT_EQ(g_GasSiUnits, 66);
}

TEST_F(SettingsTest, SaveRestoresTheFullLayoutFromABareFile) {
  // Line 1 and the key lines hold garbage: the reader ignores them and the
  // writer puts the fixed texts back.
  std::vector<std::string> lines = NumberedLayout();
  lines[0] = "garbage";
  lines[2 - 1] = "LANG";
  lines[18 - 1] = "";
  Put(File(), Join(lines));
  LoadSettings();
  ASSERT_TRUE(SaveSettings());
  std::vector<std::string> out;
  ASSERT_TRUE(ReadLines(File().string(), out));
  ASSERT_EQ(out.size(), 248u);
  EXPECT_EQ(out[0], "XXXXXXXXXX");
  EXPECT_EQ(out[2 - 1], "iLANGVALDRO=");
  EXPECT_EQ(out[18 - 1], "dSKDEVVALDRO=");
  EXPECT_EQ(out[19 - 1], "19.250000");
}

TEST_F(SettingsTest, ASaveKeepsWhatAnotherInstanceSavedAndThisOneLeftAlone) {
  std::vector<std::string> lines = NumberedLayout();
  Put(File(), Join(lines));
  LoadSettings();
  // This instance changes two options, one of them back to what it read.
  g_CalcAngleMode = 1;
  g_BalMax = 99;
  g_BalMax = 17;
  // Another instance saves its own changes meanwhile.
  lines[41 - 1] = "5";
  lines[190 - 1] = "7";
  lines[17 - 1] = "18";
  lines[25 - 1] = "9";
  lines[62 - 1] = "the other instance's formula";
  Put(File(), Join(lines));

  std::string error;
  ASSERT_TRUE(SaveSettings(&error)) << error;
  std::vector<std::string> saved;
  ASSERT_TRUE(ReadLines(File().string(), saved));
  ASSERT_EQ(saved.size(), 248u);
  EXPECT_EQ(saved[190 - 1], "1") << "changed here: this instance's value";
  EXPECT_EQ(saved[41 - 1], "5");
  EXPECT_EQ(saved[17 - 1], "18") << "back to the value read: not a change";
  EXPECT_EQ(saved[25 - 1], "9");
  EXPECT_EQ(saved[62 - 1], "the other instance's formula");
  EXPECT_EQ(saved[238 - 1], "238");
  // What was kept from the file is what this instance now holds too.
  EXPECT_EQ(g_PeriodicProperty, 5);
  EXPECT_EQ(g_BalMax, 18);
  EXPECT_EQ(g_SpectroFormula, "the other instance's formula");

  // The save counts as the last read: a later save keeps the other
  // instance's next change to an option this one saved before.
  lines = saved;
  lines[190 - 1] = "3";
  Put(File(), Join(lines));
  ASSERT_TRUE(SaveSettings(&error)) << error;
  ASSERT_TRUE(ReadLines(File().string(), saved));
  EXPECT_EQ(saved[190 - 1], "3");
  EXPECT_EQ(g_CalcAngleMode, 3);
  g_BalMin = 1;
  g_BalMid = 10;
  g_BalMax = 20;
}

// The tolerance line is written as its field writes it, the shortest text
// that reads back as it, and comes back at the next start: a tiny one is
// no 0, and 123.456 is no 123.456001. A line read that still holds the
// value keeps its form ("1.100000", as the shipped file has it).
TEST_F(SettingsTest, ToleranceIsWrittenAsItsFieldAndReadBack) {
  std::vector<std::string> lines = NumberedLayout();
  lines[19 - 1] = "1.100000";
  Put(File(), Join(lines));
  LoadSettings();
  EXPECT_EQ(SettingsLines()[19 - 1], "1.100000");
  const struct {
    float tolerance;
    const char* line;
  } cases[] = {{123.456f, "123.456"}, {1.1f, "1.1"},    {1e-7f, "1E-07"},
               {0.0f, "0"},           {1e28f, "1E+28"}, {3e38f, "3E+38"}};
  for (const auto& c : cases) {
    g_ChemDbTolerance = c.tolerance;
    lines = SettingsLines();
    EXPECT_EQ(lines[19 - 1], c.line);
    Put(File(), Join(lines));
    g_ChemDbTolerance = 1.1f;
    LoadSettings();
    EXPECT_EQ(g_ChemDbTolerance, c.tolerance) << c.line;
  }
  g_ChemDbTolerance = 1.1f;
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  Put(File(), "old\r\n");
  g_FileSystemCalls.fsync = [](int) {
    errno = ENOSPC;
    return -1;
  };
  std::string error;
  FileFailure why = FileFailure::None;
  const bool saved = SaveSettings(&error, &why);
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(why, FileFailure::DiskFull);
  EXPECT_EQ(Slurp(File()), "old\r\n");
}

// A link planted in the data folder under a name a scratch file might have
// is never written through: the save writes the settings file itself, which
// stays a regular file.
TEST_F(SettingsTest, ASaveNeverWritesThroughAPlantedLink) {
  Put(File(), "old\r\n");
  const fs::path victim = root_ / "victim.txt";
  Put(victim, "keep\n");
  fs::create_symlink(victim, root_ / "dats" / "chempar.dat.tmp");
  std::string error;
  ASSERT_TRUE(SaveSettings(&error)) << error;
  EXPECT_EQ(Slurp(victim), "keep\n");
  EXPECT_FALSE(fs::is_symlink(File()));
  EXPECT_EQ(Slurp(File()), JoinLines(SettingsLines()));
}

TEST(AlertInterval, StaysWithinOneToTenSeconds) {
  const int cases[][2] = {{-4, 1}, {0, 1}, {1, 1}, {7, 7}, {10, 10}, {11, 10}, {25, 10}};
  for (const auto& c : cases) EXPECT_EQ(AlertIntervalInRange(c[0]), c[1]) << c[0];
}

}  // namespace
