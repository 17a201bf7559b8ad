// The FID file readers and writers and the FT-NMR command language.
#include "spectroscopy/nmrcommand.h"

#include <gtest/gtest.h>

#include "capturedoutput.h"
#include "fifo.h"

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

// Each test starts from a default workspace that InitNmrWorkspace then sets up, and the destructor
// frees it again. Run hands back only the reply a line gives, while printed collects what the
// engine also writes to standard output.
struct NmrCommandFixture : ::testing::Test {
  CapturedOutput printed;  // the command line's replies, also written to standard output
  TempDataFolder folder{"valdro-nmr"};
  NmrCommandFixture() {
    // The assignment must come first: assigning a fresh NmrWorkspace after InitNmrWorkspace would
    // throw away what the init just set up.
    g_NmrWorkspace = NmrWorkspace();  // the scalar settings outlive InitNmrWorkspace
    InitNmrWorkspace();
  }
  // Pairs with the InitNmrWorkspace in the constructor, so no buffer outlives its test.
  ~NmrCommandFixture() override { FreeNmrWorkspace(); }
  std::string Path(const std::string& name) { return (folder.Path() / name).string(); }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // RunNmrCommandLine appends each command's answer to reply, so a line that is all accepted and
  // shows no value gives "".
  std::string Run(const std::string& line) {
    std::string reply;
    RunNmrCommandLine(line, reply);
    return reply;
  }
  // The buffer that the readers fill and the commands act on; later tests show that after "work 5"
  // the workspace's workIndex is 5.
  NmrBuffer& Current() { return g_NmrWorkspace.Current(); }
};

// ---- Value codings and readers ----------------------------------------------------------

TEST(FidCodingTest, Words24AndReals48) {
  // The expectations fix the layout: the first byte is least significant and the top bit of the
  // third is the sign, so 0x800000 is -8388608 and 0xFFFFFF is -1.
  const unsigned char words[][3] = {{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x80}, {0x01, 0x00, 0x00}};
  EXPECT_EQ(DecodeWord24(words[0]), -1);
  EXPECT_EQ(DecodeWord24(words[1]), -8388608);
  EXPECT_EQ(DecodeWord24(words[2]), 1);
  // The tolerance scales with the value, so 0.0 must come back exactly, while 1e30 may differ by
  // 1e20.
  for (double v : {0.0, 1.0, -1.0, 5000.0, 300.13, -2.5e-7, 1e30, 0.75}) {
    unsigned char r[6];
    EncodeReal48(v, r);
    EXPECT_NEAR(DecodeReal48(r), v, std::fabs(v) * 1e-10) << v;
  }
}

// The imaginary values run up from -8388608, the lowest 24-bit word, so the extreme end of the
// range must also round-trip.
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
  EXPECT_EQ(ReadPackedFidFile(Path("fid.001")), "");
  NmrBuffer& b = Current();
  ASSERT_EQ(b.Points(), 1024);  // TD 2048
  EXPECT_EQ(b.data[0][0], -512);
  EXPECT_EQ(b.data[1][1023], -8388608 + 1023);
  EXPECT_NEAR(b.sw, 5000, 1e-6);
  EXPECT_NEAR(b.spectrometerFrequency, 300.13, 1e-8);
  EXPECT_EQ(b.ph0Total, 30);
  EXPECT_EQ(b.ph1Total, -45);
  // With resi set to 512, the same 1024-point file is read as 512 points, and the acquisition time
  // follows the kept points: 512 / 5000 Hz = 0.1024 s.
  b.resi = 512;
  EXPECT_EQ(ReadPackedFidFile(Path("fid.001")), "");
  EXPECT_EQ(b.Points(), 512);
  EXPECT_NEAR(b.acquisitionTime, 512 / 5000.0, 1e-12);
}

// Files that are no readable FID are refused with their reason, and the
// buffer keeps the points and values it held.
TEST_F(NmrCommandFixture, DamagedFilesAreRefusedAndTheBufferKeepsItsPoints) {
  // One good FID in both layouts is the source for every damaged file below, each made by cutting
  // or overwriting bytes of these two.
  FidFileData fid;
  fid.re.assign(2048, 100.0);
  fid.im.assign(2048, -100.0);
  fid.sw = 3000;
  fid.spectrometerFrequency = 300;
  ASSERT_TRUE(WritePackedFidFile(Path("packed"), fid));
  ASSERT_TRUE(WriteByteOrderFidFile(Path("float"), fid, true, true));
  std::string packed, floats;
  {
    std::ifstream in(Path("packed"), std::ios::binary);
    packed.assign(std::istreambuf_iterator<char>(in), {});
    std::ifstream in2(Path("float"), std::ios::binary);
    floats.assign(std::istreambuf_iterator<char>(in2), {});
  }
  // 768 header bytes plus 2048 points of 6 bytes: 768 + 12288 = 13056.
  ASSERT_EQ(packed.size(), 13056u);
  std::string random(5000, '\0');
  std::mt19937 rng(72);
  for (char& c : random) c = static_cast<char>(rng());
  std::string nanPoint = floats;
  // The byte-order header ends at 488 and the block's 4-byte point count follows; with 8 bytes per
  // point, point index 7 starts at 488 + 4 + 56, which the reason counts as point 8.
  nanPoint.replace(488 + 4 + 8 * 7, 4, std::string("\x00\x00\xC0\x7F", 4));  // a quiet NaN
  std::string negativeSw = packed;
  unsigned char r[6];
  EncodeReal48(-3000, r);
  // The packed header's sweep width sits in the six bytes at 159, as the refusal that quotes -3000
  // Hz shows.
  negativeSw.replace(159, 6, reinterpret_cast<const char*>(r), 6);
  std::string tenBlocks = floats;
  // Bytes 8 to 11 hold the block count, least significant byte first; 10 is one above the 9
  // allowed.
  tenBlocks.replace(8, 4, std::string("\x0A\x00\x00\x00", 4));
  std::string hugeCount = floats;
  // The first block's point count at 488 becomes 2147483647, far above the 4194303 a block may
  // hold.
  hugeCount.replace(488, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  const struct {
    const char* name;
    std::string bytes;
    bool packed;
    const char* reason;  // a piece of the reason given
  } cases[] = {
      {"cut packed", packed.substr(0, 3000), true,
       "the header announces 2048 points, but the file holds only 372 points (3000 bytes); a packed FID file "
       "of 2048 points holds at least 13056 bytes (the 768-byte header and 6 bytes for each point)"},
      {"empty packed", "", true,
       "the file holds 0 bytes; a packed FID file holds a 768-byte header and then 6 bytes for each point"},
      {"random packed", random, true, "the header announces"},
      {"negative sweep width", negativeSw, true,
       "the header gives the sweep width as -3000 Hz; it must be a number of 0 Hz or more"},
      {"cut byte-order", floats.substr(0, 3000), false,
       "block 1 announces 2048 points, but the file holds only 313 points (2508 bytes) after the block's point "
       "count; each point takes 8 bytes, so the block needs 16384 bytes"},
      {"empty byte-order", "", false,
       "the file holds 0 bytes; a byte-order FID file begins with a header of at least 16 bytes"},
      {"random byte-order", random, false, "the header gives its own length as "},
      {"not a number", nanPoint, false, "point 8 of block 1 is not a number (it is infinite or undefined)"},
      {"ten blocks", tenBlocks, false,
       "the header announces 10 blocks of points; a byte-order FID file holds 1 to 9 blocks"},
      {"huge count", hugeCount, false,
       "block 1 announces 2147483647 points; a block holds 1 to 4194303 points"},
  };
  // A good read first sets 2048 points of value 100 and a sweep width of 3000. The offset is set
  // by hand, so a failed read that touched any header field would show.
  NmrBuffer& b = Current();
  ASSERT_EQ(ReadByteOrderFidFile(Path("float")), "");
  b.offsetFrequency = 1500;
  // The cut packed file gives (3000 - 768) / 6 = 372 points. The cut byte-order file gives (3000 -
  // 488 - 4) / 8 = 313 whole points of the 2048 × 8 = 16384 bytes needed. After each refusal the
  // buffer must still hold exactly what the good read left.
  for (const auto& c : cases) {
    WriteBytes("damaged", c.bytes);
    const std::string why =
        c.packed ? ReadPackedFidFile(Path("damaged")) : ReadByteOrderFidFile(Path("damaged"));
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    ASSERT_EQ(b.Points(), 2048) << c.name;
    EXPECT_EQ(b.data[0][7], 100.0) << c.name;
    EXPECT_EQ(b.sw, 3000) << c.name;
    EXPECT_EQ(b.offsetFrequency, 1500) << c.name;
  }
  // A missing file gets a reason of its own and leaves the 2048 points in place.
  EXPECT_EQ(ReadPackedFidFile(Path("missing")), "the file cannot be opened");
  EXPECT_EQ(ReadByteOrderFidFile(Path("missing")), "the file cannot be opened");
  EXPECT_EQ(b.Points(), 2048);
  // A pipe of the FID's name is refused with its reason, never waited on.
  ASSERT_TRUE(MakePipe(Path("pipe")));
  for (bool packed : {true, false}) {
    std::string why;
    ASSERT_TRUE(EndsWithoutWaitingOn(Path("pipe"), [&] {
      why = packed ? ReadPackedFidFile(Path("pipe")) : ReadByteOrderFidFile(Path("pipe"));
    }));
    EXPECT_EQ(why, "the name is not that of a file (a folder, pipe or device)");
  }
  EXPECT_EQ(b.Points(), 2048);
}

// The size is weighed against what the layout can hold before a byte is
// read: a file of 1.5 GB (sparse, so the test writes nothing) is refused
// at once by both readers.
TEST_F(NmrCommandFixture, OversizedFilesAreRefusedBeforeReading) {
  // Only 16 points are written; resize_file then makes the file 1.5 GB, so the refusal must come
  // from the size alone.
  FidFileData fid;
  fid.re.assign(16, 1.0);
  fid.im.assign(16, 0.0);
  ASSERT_TRUE(WriteByteOrderFidFile(Path("big"), fid, true, true));
  std::filesystem::resize_file(Path("big"), 1500000000);
  FidFileData out;
  // The packed limit is 768 + 4194303 × 6 = 25166586 bytes.
  EXPECT_EQ(
      ParsePackedFidFile(Path("big"), 0, out),
      "the file holds 1500000000 bytes, more than a packed FID file can hold (at most 25166586 bytes: the "
      "768-byte header and up to 4194303 points of 6 bytes)");
  // The byte-order limit for one block is the 488-byte header, the 4-byte count and 4194303 × 8
  // bytes: 33554916.
  EXPECT_EQ(
      ParseByteOrderFidFile(Path("big"), 0, out),
      "the file holds 1500000000 bytes, more than a byte-order FID file of 1 block(s) can hold (at most "
      "33554916 bytes: the header and up to 4194303 points of 8 bytes in each block)");
  // A refused parse leaves the output structure empty.
  EXPECT_TRUE(out.re.empty());
}

// Each pass covers one pairing of value kind (real or not) and byte order, with a fresh
// InitNmrWorkspace before each read. The -2.0 at point 3 and the negative imaginary values check
// that the sign survives every pairing. The acquisition time is 1024 / 5000 = 0.2048 s.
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
      EXPECT_EQ(ReadByteOrderFidFile(Path("b.fid")), "");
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
  // Bytes 4 to 7 give the header length in 4-byte words after the first 8 bytes: 0x78 = 120 gives
  // 8 + 480 = 488, where the block starts. Bytes 8 to 11 give one block.
  header += std::string("\x00\x00\x00\x78", 4) + std::string("\x00\x00\x00\x01", 4) + std::string(4, '\0');
  header.resize(488, '\0');
  // A block of two points, each a real and an imaginary float: point 0 is (1.0, 1000.0) and point
  // 1 is (-2.0, 0).
  std::string block = std::string("\x00\x00\x00\x02", 4) + std::string("\x3F\x80\x00\x00", 4) +
                      std::string("\x44\x7A\x00\x00", 4) + std::string("\xC0\x00\x00\x00", 4) +
                      std::string(4, '\0');
  WriteBytes("be.fid", header + block);
  EXPECT_EQ(ReadByteOrderFidFile(Path("be.fid")), "");
  EXPECT_EQ(Current().data[0][0], 1.0);
  EXPECT_EQ(Current().data[1][0], 1000.0);
  EXPECT_EQ(Current().data[0][1], -2.0);
  // Two blocks: the buffer holds the last; a header that ends before 448
  // gives no parameters, and the buffer keeps its own.
  std::string two = header;
  // Bytes 8 to 11 now give two blocks. A header length of 0x6F = 111 words ends the header at 8 +
  // 444 = 452, so only the sweep width at 448 fits.
  two.replace(8, 4, std::string("\x00\x00\x00\x02", 4));
  two.replace(4, 4, std::string("\x00\x00\x00\x6F", 4));  // ends at 452: only the sweep width
  two.replace(448, 4, std::string("\x44\x7A\x00\x00", 4));
  two.resize(452);
  Current().offsetFrequency = 77;
  // The first block holds one point of zeros and the second is the two-point block, so only the
  // last block's points stay. The offset of 77 survives because its field lies past 452, and 2
  // points at 1000 Hz give 0.002 s.
  WriteBytes("two.fid", two + std::string("\x00\x00\x00\x01", 4) + std::string(8, '\0') + block);
  EXPECT_EQ(ReadByteOrderFidFile(Path("two.fid")), "");
  EXPECT_EQ(Current().Points(), 2);
  EXPECT_EQ(Current().data[0][1], -2.0);
  EXPECT_EQ(Current().sw, 1000.0);
  EXPECT_EQ(Current().offsetFrequency, 77);
  EXPECT_NEAR(Current().acquisitionTime, 0.002, 1e-15);
}

// ---- The command language ---------------------------------------------------------------

TEST_F(NmrCommandFixture, SizesSetAndShownValues) {
  // "set 0" fills all 1024 points of both parts with the set value, so the last imaginary point is
  // 0.
  EXPECT_EQ(Run("si 1024 set 0"), "");
  EXPECT_EQ(Current().Points(), 1024);
  EXPECT_EQ(Current().data[1][1023], 0.0);
  EXPECT_EQ(Run("si"), " si=1024");
  // A typed ph0 is shown in parentheses; once "ph" has run, the same value is shown plain.
  EXPECT_EQ(Run("ph0 30 ph0"), " ph0=(30.000000)");
  Run("ph");
  EXPECT_EQ(Run("ph0"), " ph0=30.000000");
  // set does not take a negative number: -1 is then read as a command word.
  EXPECT_EQ(Run("set -1"), " set=0.000000 -1: no such command");
  EXPECT_EQ(g_NmrWorkspace.setValue, 0.0);
  // par shows every scalar setting in one fixed order. Running it twice just repeats the text.
  const std::string par = Run("par");
  EXPECT_EQ(par,
            " work=0 si=1024 resi=0 set=0.000000 dm=0 sw = 0.000000 scf=0.490000 ph0=30.000000"
            " ph1=0.000000 piv=0.000000 lb=0.000000");
  EXPECT_EQ(Run("par par"), par + par);
  // bye ends the line, so the si after it shows nothing.
  EXPECT_EQ(Run("bye si"), "");
}

// Every refused or unknown command answers with what was refused and why,
// and a refused value changes nothing.
TEST_F(NmrCommandFixture, RefusedAndUnknownCommandsAnswerAndKeepTheState) {
  // The state every refusal below must leave alone: 1024 points, all filled with 1.
  Run("si 1024 set 1");
  WriteBytes("short.fid", std::string(100, '\x01'));
  const std::string shortFid = Path("short.fid");
  FidFileData one;  // a readable FID of one point: no trace to draw
  one.re.assign(1, 1.0);
  one.im.assign(1, 0.0);
  ASSERT_TRUE(WritePackedFidFile(Path("one.fid"), one));
  ASSERT_TRUE(WriteByteOrderFidFile(Path("one.b"), one, true, true));
  const std::string onePoint =
      " refused: it gives 1 point; the FID is drawn as a line from point to point and needs at least 2 points";
  // An overflowing buffer number gets the same range reason as 5000. A /g prefix is not echoed.
  // The zoom range runs to the point count, 1024. On the empty buffer 7, each of ph, em, dr and
  // bft refuses in turn within one reply. Bare queries, such as the "?" in the last case, answer
  // nothing.
  const struct {
    std::string line, reply;
  } cases[] = {
      {"xyz", " xyz: no such command"},
      {"work 5000", " work 5000 refused: the buffer number must lie within 0 to 2045"},
      {"work 99999999999999", " work 99999999999999 refused: the buffer number must lie within 0 to 2045"},
      {"dm 7", " dm 7 refused: the display mode must be 0 real, 1 imaginary or 2 both"},
      {"si 4000000", " si 4000000 refused: the count must be a power of two from 2 to 131072"},
      {"/g si 4000000", " si 4000000 refused: the count must be a power of two from 2 to 131072"},
      {"zoom 50 50", " zoom refused: the range must be two different points from 0 to 1024"},
      {"zoom 10 5000", " zoom refused: the range must be two different points from 0 to 1024"},
      {"re " + shortFid,
       " re " + shortFid +
           " refused: the file holds 100 bytes; a packed FID file holds a 768-byte header and then 6 bytes for "
           "each point"},
      {"re " + Path("one.fid"), " re " + Path("one.fid") + onePoint},
      {"ren " + Path("one.b"), " ren " + Path("one.b") + onePoint},
      {"ree fid 3",
       " ree fid 3 refused: the numbers must be 000 to 999 after the first '.', into buffers up to 2045"},
      {"ree", " ree refused: it must be followed by a file name with a number and the last number"},
      {"work 7 ph em dr bft work 0",
       " ph refused: the buffer must not be empty em refused: the buffer must not be empty dr refused: the buffer must not be empty"
       " bft refused: the buffer must not be empty"},
      {"dm 1 scf 2 ? dm 0 work 3 work 0", ""},
  };
  // After all the cases, each scalar and buffer checked here must hold its earlier value, since
  // every case either refuses or restores what it changed.
  for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.reply) << c.line;
  const NmrBuffer& b = Current();
  EXPECT_EQ(g_NmrWorkspace.workIndex, 0);
  EXPECT_EQ(g_NmrWorkspace.displayMode, 0);
  EXPECT_EQ(b.Points(), 1024);
  EXPECT_EQ(g_NmrWorkspace.buffers[1].Points(), 0);
  EXPECT_EQ(b.data[0].size(), 1024u);
  EXPECT_EQ(b.data[0][5], 1.0);
  EXPECT_EQ(b.zoomTo, 0);
  // A file longer than the longest transform is kept, but "set" does not
  // fill it.
  Current().size[0] = Current().size[1] = NMR_FFT_MAX_POINTS + 1;
  EXPECT_EQ(Run("set 0"), " set refused: the buffer must hold at most 131072 points");
  EXPECT_EQ(Current().data[0][5], 1.0);
  // The sizes are put back so the later checks see an ordinary 1024-point buffer.
  Current().size[0] = Current().size[1] = 1024;
  // Each refusal is also one line of the engine's output.
  printed.Take();
  Run("dm 7");
  Run("x");
  EXPECT_EQ(printed.Take(),
            " dm 7 refused: the display mode must be 0 real, 1 imaginary or 2 both\n x: no such command\n");
}

// Values no later step could use are refused where they are typed, each
// with one line, and change nothing: a count the transform cannot take, a
// number beyond a double, a sweep width of 0 or below, and a line
// broadening whose window leaves the range of a double over the buffer
// (4096 points at 5000 Hz: 5000 x 1400 / 4096 = 1708.98 Hz).
TEST_F(NmrCommandFixture, UnusableValuesAreRefusedWhereTyped) {
  // The sweep width is still 0 here, so any lb is refused, because its limit depends on the sweep
  // width.
  EXPECT_EQ(Run("lb 2"), " lb 2 refused: the buffer's sweep width must be above 0 Hz");
  EXPECT_EQ(Run("si 4096 set 1 sw 5000 lb 1.5 ph0 10 scf 0.3"), "");
  const struct {
    std::string line, reply;
  } cases[] = {
      {"si 3", " si 3 refused: the count must be a power of two from 2 to 131072"},
      {"si 0", " si 0 refused: the count must be a power of two from 2 to 131072"},
      {"si 1", " si 1 refused: the count must be a power of two from 2 to 131072"},
      {"/g si 1000", " si 1000 refused: the count must be a power of two from 2 to 131072"},
      {"lb 1e300", " lb 1e300 refused: it must lie within -1708.98 to 1708.98 Hz here"},
      {"lb -1709", " lb -1709 refused: it must lie within -1708.98 to 1708.98 Hz here"},
      {"sw 0", " sw 0 refused: the sweep width must be above 0 Hz"},
      {"sw -5", " sw -5 refused: the sweep width must be above 0 Hz"},
      {"set 1e999", " set 1e999 refused: it must be a finite number"},
      {"mul 1e400", " mul 1e400 refused: it must be a finite number"},
      {"ph0 -1e309", " ph0 -1e309 refused: it must be a finite number"},
      {"piv 1e309", " piv 1e309 refused: it must be a finite number"},
      {"scf 1e39", " scf 1e39 refused: it must be a finite number"},
      {"gsin 1 1e999", " gsin 1e999 refused: it must be a finite number"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.reply) << c.line;
  const NmrBuffer& b = Current();
  EXPECT_EQ(b.Points(), 4096);
  EXPECT_EQ(g_NmrWorkspace.buffers[7].Points(), 0);
  EXPECT_EQ(b.sw, 5000);
  EXPECT_EQ(g_NmrWorkspace.pendingLb, 1.5);
  EXPECT_EQ(g_NmrWorkspace.pendingPh0, 10);
  EXPECT_EQ(g_NmrWorkspace.setValue, 1);
  // scf is compared as a float, so 0.3 is checked against 0.3f.
  EXPECT_FLOAT_EQ(g_NmrWorkspace.scf[0][0], 0.3f);
  EXPECT_EQ(b.data[0][5], 1.0);
  // The edges themselves are taken.
  EXPECT_EQ(Run("lb -1708.9 si 131072 si 2"), "");
  EXPECT_EQ(g_NmrWorkspace.pendingLb, -1708.9);
  EXPECT_EQ(b.Points(), 2);
}

// An argument is read whole, a count in digits: one that only starts as a
// number is refused with the number fields' reason and changes nothing,
// and the rest of the line runs.
TEST_F(NmrCommandFixture, ArgumentsAreReadWhole) {
  // The settings each refusal below must leave unchanged.
  EXPECT_EQ(Run("si 4096 set 1 sw 5000 lb 1.5 ph0 10 piv 3 scf 0.3 mul 2 zoom 10 20"), "");
  const struct {
    std::string line, reply;
  } cases[] = {
      {"lb 1,5", " lb 1,5 refused: A decimal comma: write 1.5, not 1,5."},
      {"ph0 -2x", " ph0 -2x refused: Not a number: \"-2x\"."},
      {"piv 7.5.1", " piv 7.5.1 refused: Not a number: \"7.5.1\"."},
      {"sw 1e", " sw 1e refused: Not a number: \"1e\"."},
      {"set 2,5", " set 2,5 refused: A decimal comma: write 2.5, not 2,5."},
      {"mul 3,0", " mul 3,0 refused: A decimal comma: write 3.0, not 3,0."},
      {"scf 0,5", " scf 0,5 refused: A decimal comma: write 0.5, not 0,5."},
      {"si 1024x", " si 1024x refused: Not a whole number: \"1024x\"."},
      {"si 1e3", " si 1e3 refused: Write the whole number in digits: 1000, not 1e3."},
      {"work 2.5", " work 2.5 refused: Not a whole number: \"2.5\"."},
      {"dm 1,0", " dm 1,0 refused: Not a whole number: \"1,0\"."},
      {"resi 8.0", " resi 8.0 refused: Write the whole number in digits: 8, not 8.0."},
      {"zoom 5,5", " zoom 5,5 refused: A decimal comma: write 5.5, not 5,5."},
      {"zoom 5 30x", " zoom 30x refused: Not a number: \"30x\"."},
      {"gsin 1 2,5", " gsin 2,5 refused: A decimal comma: write 2.5, not 2,5."},
      {"ree fid.001 3x", " ree 3x refused: Not a whole number: \"3x\"."},
      // A word that is no command stands where the argument does: a letter
      // Windows-1252 lacks, read as "?", is no command "?2".
      {"lb ?2", " lb ?2 refused: Not a number: \"?2\"."},
      {"lb abc", " lb abc refused: Not a number: \"abc\"."},
      {"dm x", " dm x refused: Not a whole number: \"x\"."},
      // The line goes on after a refused number; the prefix is spent.
      {"lb 2,5 dm 1 dm 0", " lb 2,5 refused: A decimal comma: write 2.5, not 2,5."},
      {"/g resi 1,5 resi 4", " resi 1,5 refused: Not a whole number: \"1,5\"."},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.reply) << c.line;
  const NmrBuffer& b = Current();
  EXPECT_EQ(b.Points(), 4096);
  EXPECT_EQ(b.sw, 5000);
  EXPECT_EQ(g_NmrWorkspace.pendingLb, 1.5);
  EXPECT_EQ(g_NmrWorkspace.pendingPh0, 10);
  EXPECT_EQ(b.piv, 3);
  EXPECT_EQ(g_NmrWorkspace.setValue, 1);
  EXPECT_EQ(g_NmrWorkspace.mulValue, 2);
  EXPECT_FLOAT_EQ(g_NmrWorkspace.scf[0][0], 0.3f);
  EXPECT_EQ(g_NmrWorkspace.workIndex, 0);
  EXPECT_EQ(g_NmrWorkspace.displayMode, 0);
  EXPECT_EQ(b.resi, 4);
  // The /g case's "resi 4" reached only the current buffer, because the refused "resi 1,5" had
  // used up the prefix, so buffer 7 keeps 0.
  EXPECT_EQ(g_NmrWorkspace.buffers[7].resi, 0);
  EXPECT_EQ(b.zoomFrom, 10);
  EXPECT_EQ(b.zoomTo, 20);
  // A command word is the next command, the one before it showing its
  // value; so is "-1" after a command without a sign.
  for (const char* next : {"par",  "si", "work", "set", "zoom", "mul", "gexp", "gsin", "gf", "dm",  "scf",
                           "resi", "ph", "ph0",  "ph1", "piv",  "lb",  "sw",   "em",   "ft", "bft", "re",
                           "ren",  "dr", "ree",  "ai",  "dy",   "dx",  "?",    "/g",   "bye"}) {
    // Followed by a command word, lb and dm show their own value, and the reply never quotes the
    // word as their refused argument.
    for (const char* command : {"lb", "dm"}) {
      const std::string reply = Run(std::string(command) + " " + next);
      EXPECT_EQ(reply.rfind(std::string(" ") + command + "=", 0), 0u) << command << " " << next;
      EXPECT_EQ(reply.find(std::string(command) + " " + next), std::string::npos) << reply;
    }
  }
  // dm takes no sign, so -1 is read as a command and is unknown.
  EXPECT_EQ(Run("dm -1"), " dm=0 -1: no such command");
  // Whole arguments are taken as before.
  EXPECT_EQ(Run("lb 2.5 dm 1 zoom 5 30"), "");
  EXPECT_EQ(g_NmrWorkspace.pendingLb, 2.5);
  EXPECT_EQ(g_NmrWorkspace.displayMode, 1);
  EXPECT_EQ(b.zoomFrom, 5);
  EXPECT_EQ(b.zoomTo, 30);
}

// A transform makes the buffer a spectrum; new points (a file, set, a
// window function on an empty buffer) make it a decay again.
TEST_F(NmrCommandFixture, TheBufferKnowsWhetherItHoldsASpectrum) {
  // A fresh buffer holds a decay, not a spectrum.
  EXPECT_FALSE(Current().spectrum);
  Run("si 8 set 1 ft");
  EXPECT_TRUE(Current().spectrum);
  Run("set 1");
  EXPECT_FALSE(Current().spectrum);
  // bft turns buffer 0 into a spectrum, while gsin on the empty buffer 3 gives that buffer a decay
  // and leaves buffer 0 as it was.
  Run("bft work 3 gsin 1 1 0");
  EXPECT_TRUE(g_NmrWorkspace.buffers[0].spectrum);
  EXPECT_FALSE(Current().spectrum);
  FidFileData fid;
  fid.re = fid.im = std::vector<double>(4, 1.0);
  ASSERT_TRUE(WritePackedFidFile(Path("four.fid"), fid));
  // Reading a file over the spectrum in buffer 0 makes it a decay again.
  Run("work 0 re " + Path("four.fid"));
  EXPECT_FALSE(Current().spectrum);
}

TEST_F(NmrCommandFixture, WindowFunctionsAndZoom) {
  // gsin 1 1 0 on a buffer never filled: the window itself over 256 points.
  Run("gsin 1 1 0");
  NmrBuffer& b = Current();
  ASSERT_EQ(b.Points(), 256);
  EXPECT_NEAR(b.data[0][64], 1.0, 1e-12);
  EXPECT_NEAR(b.data[1][128], -1.0, 1e-12);
  // After "set 1", gexp 256 100 brings the real part to 1/e at point 100 and leaves the imaginary
  // part at 1.
  Run("set 1 gexp 256 100");
  EXPECT_NEAR(b.data[0][100], std::exp(-1.0), 1e-12);
  EXPECT_EQ(b.data[1][100], 1.0);
  EXPECT_EQ(Run("gexp 5 x"), " gexp x refused: Not a number: \"x\".");
  EXPECT_EQ(Run("gexp 5 ft"), " dm=0");  // a command ends the arguments
  EXPECT_EQ(g_NmrWorkspace.decayAmplitude, 5);
  // Ends given in reverse order are stored in order.
  Run("zoom 100 50");
  EXPECT_EQ(b.zoomFrom, 50);
  EXPECT_EQ(b.zoomTo, 100);
  // Equal ends leave the buffer with no zoom, zoomTo 0.
  Run("zoom 50 50");
  EXPECT_EQ(b.zoomTo, 0);
  // si raised beyond the arrays: processing grows them with zeros.
  Run("si 4096 ft");
  EXPECT_GE(b.data[0].size(), 4096u);
}

TEST_F(NmrCommandFixture, GlobalFtWritesAStarPerBuffer) {
  // Buffers 0 and 5 each hold 8 points of 1, and work ends on buffer 5.
  Run("si 8 set 1 work 5 si 8 set 1");
  printed.Take();
  Run("/g ft");
  const std::string out = printed.Take();
  // The 16-character prefix ends in one star, and 2046 more follow, 2047 stars in all.
  ASSERT_EQ(out.rfind("FT in progress *", 0), 0u);
  EXPECT_EQ(out.substr(16), std::string(2046, '*') + "\n");
  EXPECT_EQ(g_NmrWorkspace.workIndex, 5);
  // The transform of eight ones sums to 8, which appears at index 4 in both buffers.
  EXPECT_NEAR(g_NmrWorkspace.buffers[0].data[0][4], 8.0, 1e-12);
  EXPECT_NEAR(g_NmrWorkspace.buffers[5].data[0][4], 8.0, 1e-12);
  // /g reaches every buffer but leaves work on 5 and is cleared once the line ends.
  EXPECT_FALSE(g_NmrWorkspace.globalPrefix);
  // The unknown word uses up the prefix, so "si 16" never reaches buffer 0.
  Run("/g nothing si 16");
  EXPECT_EQ(g_NmrWorkspace.buffers[0].Points(), 8);
}

TEST_F(NmrCommandFixture, SeriesLoading) {
  FidFileData fid;
  fid.re = fid.im = std::vector<double>(4, 7.0);
  // fid.001 to fid.003, each of four points.
  for (int i = 1; i <= 3; ++i) WritePackedFidFile(Path("fid." + FormatNumber3(i)), fid);
  // ree reads 001 through 003 into buffers 10, 11 and 12, counting up from the work buffer, which
  // stays 10.
  Run("work 10 ree " + Path("fid.001") + " 003");
  EXPECT_EQ(g_NmrWorkspace.workIndex, 10);
  for (int k = 10; k < 13; ++k) EXPECT_EQ(g_NmrWorkspace.buffers[k].Points(), 4) << k;
  EXPECT_EQ(g_NmrWorkspace.buffers[13].Points(), 0);
  // From 2044, three files would need buffers 2044 to 2046, past the last one, so nothing is read.
  Run("work 2044 ree " + Path("fid.001") + " 003");  // would run past buffer 2045
  EXPECT_EQ(g_NmrWorkspace.buffers[2044].Points(), 0);
  EXPECT_EQ(FormatNumber3(7), "007");
}

TEST_F(NmrCommandFixture, RandomLinesAndFilesKeepTheLimits) {
  std::mt19937 rng(11);
  // Commands mixed with edge and malformed numbers. Every file name is turned into the mutated
  // file's path.
  const char* words[] = {"si",   "work", "set",         "zoom",  "mul", "gexp", "gsin", "gf",     "dm", "scf",
                         "resi", "ph",   "ph0",         "ph1",   "piv", "lb",   "sw",   "em",     "ft", "bft",
                         "dr",   "par",  "?",           "/g",    "ree", "re",   "ren",  "-1",     "0",  "3",
                         "4096", "2045", "99999999999", "1e308", "x.y", "-",    ".5",   "fid.001"};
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
    // Each round takes a prefix of the good file, 0 bytes up to all of it, and overwrites up to
    // five random bytes; an empty prefix is left as it is.
    std::string mutated = bytes.substr(0, rng() % (bytes.size() + 1));
    for (int k = 0; k < 5 && !mutated.empty(); ++k)
      mutated[rng() % mutated.size()] = static_cast<char>(rng());
    WriteBytes("m.fid", mutated);
    std::string reply;
    RunNmrCommandLine(line, reply);
    // Whatever the line and file, work stays a valid buffer index and the display mode stays 0 to
    // 2.
    ASSERT_GE(g_NmrWorkspace.workIndex, 0);
    ASSERT_LT(g_NmrWorkspace.workIndex, NMR_BUFFER_COUNT);
    ASSERT_GE(g_NmrWorkspace.displayMode, 0);
    ASSERT_LE(g_NmrWorkspace.displayMode, 2);
    // The data can grow past the longest transform only by what a file brings, and a file cannot
    // give more points than its byte count.
    ASSERT_LE(Current().data[0].size(), static_cast<size_t>(NMR_FFT_MAX_POINTS) + bytes.size());
  }
}

}  // namespace
