// The FID file readers and writers and the FT-NMR command language.
#include "spectroscopy/nmrcommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "spectroscopy/nmrengine.h"
#include "spectroscopy/nmrfiles.h"
#include "tooltest.h"

namespace {

struct NmrCommandFixture : ::testing::Test {
  TempDataFolder folder{"valdro-nmr"};
  NmrCommandFixture() {
    g_NmrWorkspace = NmrWorkspace();  // the scalar settings outlive InitNmrWorkspace
    InitNmrWorkspace();
  }
  ~NmrCommandFixture() override { FreeNmrWorkspace(); }
  std::string Path(const std::string& name) { return (folder.Path() / name).string(); }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Run(const std::string& line) {
    std::string reply;
    RunNmrCommandLine(line, reply);
    return reply;
  }
  NmrBuffer& Current() { return g_NmrWorkspace.Current(); }
};

// ---- Value codings and readers ----------------------------------------------------------

TEST(FidCodingTest, Words24AndReals48) {
  const unsigned char words[][3] = {{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x80}, {0x01, 0x00, 0x00}};
  EXPECT_EQ(DecodeWord24(words[0]), -1);
  EXPECT_EQ(DecodeWord24(words[1]), -8388608);
  EXPECT_EQ(DecodeWord24(words[2]), 1);
  for (double v : {0.0, 1.0, -1.0, 5000.0, 300.13, -2.5e-7, 1e30, 0.75}) {
    unsigned char r[6];
    EncodeReal48(v, r);
    EXPECT_NEAR(DecodeReal48(r), v, std::fabs(v) * 1e-10) << v;
  }
}

TEST_F(NmrCommandFixture, PackedFileRoundTripAndLimits) {
  FidFileData fid;
  for (int i = 0; i < 1024; ++i) {
    fid.re.push_back(i - 512);
    fid.im.push_back(-8388608 + i);
  }
  fid.sw = 5000;
  fid.spectrometerFrequency = 300.13;
  fid.ph0 = 30;
  fid.ph1 = -45;
  ASSERT_TRUE(WritePackedFidFile(Path("fid.001"), fid));
  ReadPackedFidFile(Path("fid.001"));
  NmrBuffer& b = Current();
  ASSERT_EQ(b.Points(), 1024);  // TD 2048
  EXPECT_EQ(b.data[0][0], -512);
  EXPECT_EQ(b.data[1][1023], -8388608 + 1023);
  EXPECT_NEAR(b.sw, 5000, 1e-6);
  EXPECT_NEAR(b.spectrometerFrequency, 300.13, 1e-8);
  EXPECT_EQ(b.ph0Total, 30);
  EXPECT_EQ(b.ph1Total, -45);
  b.resi = 512;
  ReadPackedFidFile(Path("fid.001"));
  EXPECT_EQ(b.Points(), 512);
  // A file cut short: only the points it holds.
  std::string bytes;
  {
    std::ifstream in(Path("fid.001"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  WriteBytes("cut", bytes.substr(0, 768 + 6 * 10 + 3));
  b.resi = 0;
  ReadPackedFidFile(Path("cut"));
  EXPECT_EQ(b.Points(), 10);
  // A missing file leaves the buffer as it was.
  ReadPackedFidFile(Path("missing"));
  EXPECT_EQ(b.Points(), 10);
}

TEST_F(NmrCommandFixture, ByteOrderFiles) {
  FidFileData fid;
  for (int i = 0; i < 1024; ++i) {
    fid.re.push_back(i == 3 ? -2.0 : 1000.0);
    fid.im.push_back(-i);
  }
  fid.sw = 5000;
  fid.offsetFrequency = 1500;
  for (bool real : {true, false}) {
    for (bool lsb : {true, false}) {
      ASSERT_TRUE(WriteByteOrderFidFile(Path("b.fid"), fid, real, lsb));
      InitNmrWorkspace();
      EXPECT_EQ(ReadByteOrderFidFile(Path("b.fid")), 0);
      NmrBuffer& b = Current();
      ASSERT_EQ(b.Points(), 1024);
      EXPECT_EQ(b.data[0][3], -2.0);
      EXPECT_EQ(b.data[0][4], 1000.0);
      EXPECT_EQ(b.data[1][1023], -1023.0);  // negative integers round-trip
      EXPECT_NEAR(b.acquisitionTime, 0.2048, 1e-12);
      EXPECT_EQ(b.offsetFrequency, 1500);
    }
  }
  // The reals 3F800000, 447A0000, C0000000 most significant byte first.
  std::string header("\x04\x03\x02\x01", 4);
  header += std::string("\x00\x00\x00\x78", 4) + std::string("\x00\x00\x00\x01", 4) +
            std::string(4, '\0');
  header.resize(488, '\0');
  std::string block = std::string("\x00\x00\x00\x02", 4) + std::string("\x3F\x80\x00\x00", 4) +
                      std::string("\x44\x7A\x00\x00", 4) + std::string("\xC0\x00\x00\x00", 4) +
                      std::string(4, '\0');
  WriteBytes("be.fid", header + block);
  EXPECT_EQ(ReadByteOrderFidFile(Path("be.fid")), 0);
  EXPECT_EQ(Current().data[0][0], 1.0);
  EXPECT_EQ(Current().data[1][0], 1000.0);
  EXPECT_EQ(Current().data[0][1], -2.0);
  // Ten blocks: no block is read, the parameters are.
  std::string ten = header;
  ten.replace(8, 4, std::string("\x00\x00\x00\x0A", 4));
  ten.replace(448, 4, std::string("\x44\x7A\x00\x00", 4));
  WriteBytes("ten.fid", ten + block);
  EXPECT_EQ(ReadByteOrderFidFile(Path("ten.fid")), 0);
  EXPECT_EQ(Current().Points(), 2);
  EXPECT_EQ(Current().sw, 1000.0);
  // A huge count is cut to what the file holds.
  std::string huge = header + std::string("\x7F\xFF\xFF\xFF", 4) + block.substr(4);
  WriteBytes("huge.fid", huge);
  ReadByteOrderFidFile(Path("huge.fid"));
  EXPECT_EQ(Current().Points(), 2);
  EXPECT_EQ(ReadByteOrderFidFile(Path("missing")), 1);
}

// ---- The command language ---------------------------------------------------------------

TEST_F(NmrCommandFixture, SizesSetAndShownValues) {
  EXPECT_EQ(Run("si 1024 set 0"), "");
  EXPECT_EQ(Current().Points(), 1024);
  EXPECT_EQ(Current().data[1][1023], 0.0);
  EXPECT_EQ(Run("si"), " si=1024");
  EXPECT_EQ(Run("ph0 30 ph0"), " ph0=(30.000000)");
  Run("ph");
  EXPECT_EQ(Run("ph0"), " ph0=30.000000");
  // set does not take a negative number: -1 is then read as a command word.
  EXPECT_EQ(Run("set -1"), " set=0.000000");
  EXPECT_EQ(g_NmrWorkspace.setValue, 0.0);
  const std::string par = Run("par");
  EXPECT_EQ(par,
            " work=0 si=1024 resi=0 set=0.000000 dm=0 sw = 0.000000 scf=0.490000 ph0=30.000000"
            " ph1=0.000000 piv=0.000000 lb=0.000000");
  EXPECT_EQ(Run("par par"), par + par);
  EXPECT_EQ(Run("bye si"), "");
}

TEST_F(NmrCommandFixture, RefusedValuesKeepTheState) {
  struct Case {
    const char* line;
    const char* reply;
  } cases[] = {
      {"work 2046", " work=0"}, {"work 99999999999999", " work=0"}, {"dm 3", " dm=0"},
      {"work 2045", ""},        {"dm 2", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.reply) << c.line;
  EXPECT_EQ(g_NmrWorkspace.workIndex, 2045);
  EXPECT_EQ(g_NmrWorkspace.displayMode, 2);
}

TEST_F(NmrCommandFixture, WindowFunctionsAndZoom) {
  // gsin 1 1 0 on a buffer never filled: the window itself over 256 points.
  Run("gsin 1 1 0");
  NmrBuffer& b = Current();
  ASSERT_EQ(b.Points(), 256);
  EXPECT_NEAR(b.data[0][64], 1.0, 1e-12);
  EXPECT_NEAR(b.data[1][128], -1.0, 1e-12);
  Run("set 1 gexp 256 100");
  EXPECT_NEAR(b.data[0][100], std::exp(-1.0), 1e-12);
  EXPECT_EQ(b.data[1][100], 1.0);
  EXPECT_EQ(Run("gexp 5 x"), " dm=0");
  EXPECT_EQ(g_NmrWorkspace.decayAmplitude, 5);
  Run("zoom 100 50");
  EXPECT_EQ(b.zoomFrom, 50);
  EXPECT_EQ(b.zoomTo, 100);
  Run("zoom 50 50");
  EXPECT_EQ(b.zoomTo, 0);
  // si raised beyond the arrays: processing grows them with zeros.
  Run("si 4096 ft");
  EXPECT_GE(b.data[0].size(), 4096u);
}

TEST_F(NmrCommandFixture, GlobalFtWritesAStarPerBuffer) {
  Run("si 8 set 1 work 5 si 8 set 1");
  testing::internal::CaptureStdout();
  Run("/g ft");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(out.rfind("FT in progress *", 0), 0u);
  EXPECT_EQ(out.substr(16), std::string(2046, '*') + "\n");
  EXPECT_EQ(g_NmrWorkspace.workIndex, 5);
  EXPECT_NEAR(g_NmrWorkspace.buffers[0].data[0][4], 8.0, 1e-12);
  EXPECT_NEAR(g_NmrWorkspace.buffers[5].data[0][4], 8.0, 1e-12);
  EXPECT_FALSE(g_NmrWorkspace.globalPrefix);
  Run("/g nothing si 16");
  EXPECT_EQ(g_NmrWorkspace.buffers[0].Points(), 8);
}

TEST_F(NmrCommandFixture, SeriesLoading) {
  FidFileData fid;
  fid.re = fid.im = std::vector<double>(4, 7.0);
  for (int i = 1; i <= 3; ++i) WritePackedFidFile(Path("fid." + FormatNumber3(i)), fid);
  Run("work 10 ree " + Path("fid.001") + " 003");
  EXPECT_EQ(g_NmrWorkspace.workIndex, 10);
  for (int k = 10; k < 13; ++k) EXPECT_EQ(g_NmrWorkspace.buffers[k].Points(), 4) << k;
  EXPECT_EQ(g_NmrWorkspace.buffers[13].Points(), 0);
  Run("work 2044 ree " + Path("fid.001") + " 003");  // would run past buffer 2045
  EXPECT_EQ(g_NmrWorkspace.buffers[2044].Points(), 0);
  EXPECT_EQ(FormatNumber3(7), "007");
}

TEST_F(NmrCommandFixture, RandomLinesAndFilesKeepTheLimits) {
  std::mt19937 rng(11);
  const char* words[] = {"si", "work", "set", "zoom", "mul", "gexp", "gsin", "gf", "dm", "scf",
                         "resi", "ph", "ph0", "ph1", "piv", "lb", "sw", "em", "ft", "bft",
                         "dr", "par", "?", "/g", "ree", "re", "ren", "-1", "0", "3", "4096",
                         "2045", "99999999999", "1e308", "x.y", "-", ".5", "fid.001"};
  FidFileData fid;
  fid.re = fid.im = std::vector<double>(64, 3.0);
  WritePackedFidFile(Path("fid.001"), fid);
  std::string bytes;
  {
    std::ifstream in(Path("fid.001"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (int round = 0; round < 300; ++round) {
    std::string line;
    int n = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) {
      std::string w = words[rng() % (sizeof words / sizeof *words)];
      if (w == "fid.001" || w == "re" || w == "ren") w += " " + Path("m.fid");
      line += w + " ";
    }
    std::string mutated = bytes.substr(0, rng() % (bytes.size() + 1));
    for (int k = 0; k < 5 && !mutated.empty(); ++k) mutated[rng() % mutated.size()] = static_cast<char>(rng());
    WriteBytes("m.fid", mutated);
    std::string reply;
    RunNmrCommandLine(line, reply);
    ASSERT_GE(g_NmrWorkspace.workIndex, 0);
    ASSERT_LT(g_NmrWorkspace.workIndex, NMR_BUFFER_COUNT);
    ASSERT_GE(g_NmrWorkspace.displayMode, 0);
    ASSERT_LE(g_NmrWorkspace.displayMode, 2);
    ASSERT_LE(Current().data[0].size(), static_cast<size_t>(NMR_FFT_MAX_POINTS) + bytes.size());
  }
}

}  // namespace
