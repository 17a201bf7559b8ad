// The FID generator: its arguments, and decays whose transform puts each
// line where the ppm axis of the FT-NMR window labels it.
#include "spectroscopy/fidgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capturedoutput.h"
#include "core/datafile.h"
#include "fifo.h"
#include "spectroscopy/nmrcommand.h"
#include "spectroscopy/nmrengine.h"
#include "tooltest.h"

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while ((start = text.find_first_not_of(' ', start)) != std::string::npos) {
    size_t end = text.find(' ', start);
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

TEST(FidGenArgumentsTest, ReadsOptionsAndLines) {
  FidGenRequest r;
  std::string error;
  ASSERT_TRUE(ParseFidGenArguments(
      Words("-layout packed -msb -points 2048 -sw 3000 -sf 75.47 -offset -1500 -t2 0.5 -noise 0.01 "
            "-seed 7 out.dat 1.2:3:3:7 -0.5:1"),
      r, error))
      << error;
  EXPECT_EQ(r.layout, FidLayout::Packed);
  EXPECT_TRUE(r.mostSignificantFirst);
  EXPECT_EQ(r.points, 2048);
  EXPECT_DOUBLE_EQ(r.sf, 75.47);
  EXPECT_DOUBLE_EQ(r.offsetHz, -1500);
  EXPECT_EQ(r.seed, 7u);
  EXPECT_EQ(r.path, "out.dat");
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].lines, 3);
  EXPECT_DOUBLE_EQ(r.lines[0].couplingHz, 7);
  EXPECT_DOUBLE_EQ(r.lines[1].ppm, -0.5);

  const struct {
    const char* args;
    const char* error;
  } refused[] = {
      {"", "no output file"},
      {"out.dat", "no lines"},
      {"-points 1000x out.dat 1:1", "bad value for -points: 1000x"},
      {"-points 262144 out.dat 1:1", "bad value for -points: 262144"},
      {"-sw 0 out.dat 1:1", "bad value for -sw: 0"},
      {"-sw nan out.dat 1:1", "bad value for -sw: nan"},
      {"-layout text out.dat 1:1", "bad value for -layout: text"},
      {"-t2", "-t2 needs a value"},
      {"-x 1 out.dat 1:1", "unknown option -x"},
      {"out.dat 1", "bad line 1 (PPM:INTENSITY or PPM:INTENSITY:LINES:J)"},
      {"out.dat 1:1:3", "bad line 1:1:3 (PPM:INTENSITY or PPM:INTENSITY:LINES:J)"},
      {"out.dat 1:-1", "bad line 1:-1 (PPM:INTENSITY or PPM:INTENSITY:LINES:J)"},
      {"out.dat 1:1:0:7", "bad line 1:1:0:7 (PPM:INTENSITY or PPM:INTENSITY:LINES:J)"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(ParseFidGenArguments(Words(c.args), r, error)) << c.args;
    EXPECT_EQ(error, c.error) << c.args;
  }
}

struct FidGenFixture : ::testing::Test {
  CapturedOutput printed;  // the transform's progress line on standard output
  TempDataFolder folder{"valdro-fidgen"};
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  FidGenFixture() {
    g_NmrWorkspace = NmrWorkspace();
    InitNmrWorkspace();
  }
  ~FidGenFixture() override { FreeNmrWorkspace(); }
  std::string Path(const std::string& name) { return (folder.Path() / name).string(); }
  NmrBuffer& Current() { return g_NmrWorkspace.Current(); }
  // The ppm the window's axis shows at point i of an unzoomed spectrum.
  double PpmAt(double i) {
    const NmrBuffer& b = Current();
    const double u = b.sw / b.spectrometerFrequency;
    return b.offsetFrequency / b.spectrometerFrequency + u / 2 - i * u / b.Points();
  }
  // Indexes of the local maxima of the real channel above `fraction` of the
  // largest, from the left.
  std::vector<int> Peaks(double fraction) {
    const std::vector<double>& re = Current().data[0];
    const double top = *std::max_element(re.begin(), re.end());
    std::vector<int> peaks;
    for (size_t i = 1; i + 1 < re.size(); ++i)
      if (re[i] > fraction * top && re[i] >= re[i - 1] && re[i] > re[i + 1])
        peaks.push_back(static_cast<int>(i));
    return peaks;
  }
};

// The generated file replaces an earlier one only when written whole; a
// pipe of the name is refused at once, and a symbolic link of the name gives
// way to the new file without its target being written.
TEST_F(FidGenFixture, TheFileOfTheNameIsNeverLost) {
  FidGenRequest r;
  std::string error;
  ASSERT_TRUE(ParseFidGenArguments(Words("-layout packed -points 64 " + Path("g.dat") + " 1:1"), r, error));
  const std::string earlier(5002, 'x');
  std::ofstream(r.path, std::ios::binary) << earlier;
  g_FileSystemCalls.fsync = [](int) {
    errno = ENOSPC;
    return -1;
  };
  const bool written = WriteGeneratedFid(r, &error);
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  EXPECT_EQ(FileBytes(r.path), earlier);

  const std::string pipe = Path("p.dat");
  ASSERT_TRUE(MakePipe(pipe));
  r.path = pipe;
  ASSERT_TRUE(EndsWithoutWaitingOn(pipe, [&] { EXPECT_FALSE(WriteGeneratedFid(r)); }));

  const std::string victim = Path("victim.txt"), link = Path("l.dat");
  std::ofstream(victim, std::ios::binary) << "keep";
  std::filesystem::create_symlink(victim, link);
  r.path = link;
  ASSERT_TRUE(WriteGeneratedFid(r));
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileBytes(link).size(), 768u + 64 * 6);  // header and 64 packed point pairs
  EXPECT_EQ(FileBytes(victim), "keep");
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    entries += !entry.is_directory();
  EXPECT_EQ(entries, 4u);  // g.dat, p.dat, victim.txt, l.dat: no scratch left
}

// Ethanol in 1H at 300 MHz: CH3 triplet 1.2 ppm, OH singlet 2.6, CH2
// quartet 3.7, J 7 Hz, areas 3:1:2.
TEST_F(FidGenFixture, EthanolLinesLandOnTheirShifts) {
  FidGenRequest r;
  std::string error;
  ASSERT_TRUE(ParseFidGenArguments(
      Words("-sw 5000 -sf 300 -offset 1500 -t2 0.3 " + Path("e.dat") + " 1.2:3:3:7 2.6:1 3.7:2:4:7"), r,
      error));
  ASSERT_TRUE(WriteGeneratedFid(r));
  ASSERT_EQ(ReadByteOrderFidFile(r.path), "");
  ASSERT_EQ(Current().Points(), 4096);
  EXPECT_DOUBLE_EQ(Current().offsetFrequency, 1500);
  std::string reply;
  RunNmrCommandLine("ft", reply);
  const std::vector<int> peaks = Peaks(0.05);
  // Quartet, singlet, triplet from the left: 4 + 1 + 3 lines.
  ASSERT_EQ(peaks.size(), 8u);
  const double hzPerPoint = 5000.0 / 4096;
  const double shifts[] = {3.7, 3.7, 3.7, 3.7, 2.6, 1.2, 1.2, 1.2};
  const double offsets[] = {10.5, 3.5, -3.5, -10.5, 0, 7, 0, -7};
  for (size_t k = 0; k < peaks.size(); ++k)
    EXPECT_NEAR(PpmAt(peaks[k]), shifts[k] + offsets[k] / 300, hzPerPoint / 300) << k;
}

// On exact bins (1 Hz a point) the heights of a multiplet follow the
// binomial coefficients: 1:2:1 and 1:3:3:1.
TEST_F(FidGenFixture, MultipletHeightsAreBinomial) {
  FidGenRequest r;
  std::string error;
  ASSERT_TRUE(ParseFidGenArguments(
      Words("-sw 4096 -sf 100 -offset 0 -t2 0.5 " + Path("m.dat") + " 5:4:4:8 -5:4:3:8"), r, error));
  ASSERT_TRUE(WriteGeneratedFid(r));
  ASSERT_EQ(ReadByteOrderFidFile(r.path), "");
  std::string reply;
  RunNmrCommandLine("ft", reply);
  const std::vector<int> peaks = Peaks(0.05);
  ASSERT_EQ(peaks.size(), 7u);
  const double heights[] = {1, 3, 3, 1, 2, 4, 2};
  const std::vector<double>& re = Current().data[0];
  for (size_t k = 0; k < peaks.size(); ++k)
    EXPECT_NEAR(re[static_cast<size_t>(peaks[k])] / re[static_cast<size_t>(peaks[0])], heights[k],
                0.05 * heights[k])
        << k;
}

TEST_F(FidGenFixture, EveryLayoutReadsBackTheSamePoints) {
  const struct {
    const char* options;
    bool packed;
  } layouts[] = {
      {"-layout float", false},
      {"-layout float -msb", false},
      {"-layout int", false},
      {"-layout packed", true},
  };
  // Points round to words or to float (about 0.25 near 4e6).
  for (const auto& l : layouts) {
    FidGenRequest r;
    std::string error;
    ASSERT_TRUE(
        ParseFidGenArguments(Words(std::string(l.options) + " -points 1024 -sw 3000 -sf 75.47 -noise 0.001 " +
                                   Path("f.dat") + " 20:1 77:2"),
                             r, error));
    ASSERT_TRUE(WriteGeneratedFid(r));
    const FidFileData fid = SynthesizeFid(r);
    InitNmrWorkspace();
    EXPECT_EQ(l.packed ? ReadPackedFidFile(r.path) : ReadByteOrderFidFile(r.path), "") << l.options;
    const NmrBuffer& b = Current();
    ASSERT_EQ(b.Points(), 1024) << l.options;
    EXPECT_NEAR(b.sw, 3000, 1e-3) << l.options;
    EXPECT_NEAR(b.spectrometerFrequency, 75.47, 1e-4) << l.options;
    for (size_t i = 0; i < 1024; ++i) {
      ASSERT_NEAR(b.data[0][i], fid.re[i], 0.5) << l.options << " " << i;
      ASSERT_NEAR(b.data[1][i], fid.im[i], 0.5) << l.options << " " << i;
    }
  }
}

}  // namespace
