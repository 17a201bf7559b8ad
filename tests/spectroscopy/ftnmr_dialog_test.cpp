// The FT-NMR window driven headless: loading the shipped FIDs in both
// layouts, the axis ticks, the gestures and the operation lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "capturedoutput.h"
#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "spectroscopy/ftnmrdlg.h"
#include "spectroscopy/nmrengine.h"
#include "spectroscopy/nmrfiles.h"
#include "tooltest.h"

namespace {

struct Tick {
  int x;
  std::string label;
};

struct FtNmrWindow : ::testing::Test {
  // What the window writes to standard output: the command line's replies
  // and the transform's progress line. Each test takes and checks what its
  // steps print; whatever is left at its end was printed unasked.
  CapturedOutput printed;
  TempDataFolder data{"valdro-ftnmr-dlg"};
  GlobalGuard<int> operation{g_NmrOperation, 0};

  FtNmrWindow() {
    g_FtNmrWindow = FtNmrWindowState();
    g_NmrWorkspace = NmrWorkspace();
  }
  ~FtNmrWindow() override { SetFileDialogHook(nullptr); }
  // Nothing may be left untaken at a test's end. A test that failed shows
  // all that was captured anyway, its own failure lines among it (they go
  // to standard output too), so it is not checked again.
  void TearDown() override {
    if (!HasFailure()) {
      EXPECT_EQ(printed.Take(), "") << "printed and not checked";
    }
  }
  // The line the console shows for a command run from the window: the
  // reply the field shows.
  void ExpectPrintedAsReplied(DialogDriver& d) { EXPECT_EQ(printed.Take(), d.Text(IDC_FTN_REPLY) + "\n"); }
  void CopyExamples() {
    std::filesystem::create_directories(data.Path() / "dats");
    std::filesystem::copy(std::filesystem::path(VALDRO_DATS_DIR) / "ftnmr", data.Path() / "dats/ftnmr",
                          std::filesystem::copy_options::recursive);
  }
  std::string PathOf(const std::string& name) { return (data.Path() / name).string(); }
  NmrBuffer& Buffer() { return g_NmrWorkspace.Current(); }
  // What a window opened on the example FID shows, to hold a refusal
  // against: the buffer keeps that FID and the next paint draws the same
  // trace. The workspace starts as at program start.
  struct Shown {
    std::vector<double> data;
    size_t traceCalls = 0;
  };
  static void FreshWorkspace() {
    g_FtNmrWindow = FtNmrWindowState();
    g_NmrWorkspace = NmrWorkspace();
  }
  Shown ShownExample(DialogDriver& d) {
    d.Activate();  // the default file
    EXPECT_EQ(Buffer().Points(), 4096);
    return {Buffer().data[0], d.Paint().CallsNamed("LineTo").size()};
  }
  void ExpectStillShown(DialogDriver& d, const Shown& shown) {
    EXPECT_EQ(Buffer().data[0], shown.data);
    EXPECT_EQ(Buffer().zoomTo, 4096);
    EXPECT_EQ(d.Paint().CallsNamed("LineTo").size(), shown.traceCalls);
  }
  // Opens a file through Open; the set-cursor moment that follows loads it.
  void Open(DialogDriver& d, const std::string& path) {
    SetFileDialogHook([path](const std::string&, std::string* out) {
      *out = path;
      return true;
    });
    d.Click(IDC_FTN_OPEN);
    d.Activate();
    d.Release(700, 500);  // the release that ends the load request
  }
  // A buffer of n points set by hand (the window shows whatever the
  // workspace holds).
  void SetPoints(int n, double value = 0) {
    NmrBuffer& b = Buffer();
    b.size[0] = b.size[1] = n;
    for (int c = 0; c < 2; ++c) {
      b.data[c].assign(static_cast<size_t>(n), value);
      b.owned[c] = 1;
    }
    b.zoomFrom = 0;
    b.zoomTo = n;
  }
  // The major ticks of a paint (a 6-pixel stroke down from the axis) with
  // their labels, in drawing order.
  static std::vector<Tick> MajorTicks(const VRecordingDC& dc) {
    std::vector<Tick> ticks;
    std::vector<std::string> labels;
    const std::vector<DrawCall>& calls = dc.Calls();
    for (size_t i = 1; i < calls.size(); ++i) {
      const DrawCall& c = calls[i];
      const DrawCall& before = calls[i - 1];
      if (c.op == "LineTo" && before.op == "MoveTo" && c.args[0] == before.args[0] &&
          c.args[1] - before.args[1] == 6)
        ticks.push_back({static_cast<int>(c.args[0]), ""});
      if (c.op == "TextOut") labels.push_back(c.text);
    }
    for (size_t k = 0; k < std::min(ticks.size(), labels.size()); ++k) ticks[k].label = labels[k];
    return ticks;
  }
  static int MinorTicks(const VRecordingDC& dc, int from, int to) {
    int count = 0;
    const std::vector<DrawCall>& calls = dc.Calls();
    for (size_t i = 1; i < calls.size(); ++i)
      if (calls[i].op == "LineTo" && calls[i - 1].op == "MoveTo" &&
          calls[i].args[0] == calls[i - 1].args[0] && calls[i].args[1] - calls[i - 1].args[1] == 3 &&
          calls[i].args[0] > from && calls[i].args[0] < to)
        ++count;
    return count;
  }
};

// ---- Axis ----------------------------------------------------------------------------------

TEST_F(FtNmrWindow, AxisStepsTicksAndLabels) {
  const struct {
    const char* name;
    int unit;
    double acquisitionTime, sw, offset;
    int points;
    std::vector<std::string> labels;  // in drawing order
    int firstX, secondX;              // the first two major ticks
    int minorPerStep;
  } cases[] = {
      {"seconds",
       0,
       0.72,
       0,
       0,
       1024,
       {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45", "0.5", "0.55", "0.6", "0.65",
        "0.7"},
       12,
       54,
       4},
      {"points",
       3,
       0,
       0,
       0,
       1024,
       {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"},
       12,
       71,
       9},
      // From the right: o = -25.2, the first tick at 592.2 labelled -400.
      {"hz",
       2,
       0,
       1200,
       150,
       1024,
       {"-400", "-300", "-200", "-100", "0", "100", "200", "300", "400", "500", "600", "700"},
       592,
       541,
       9},
  };
  for (const auto& c : cases) {
    DialogDriver d("FTNMRDLG");
    ASSERT_TRUE(d.Ok());
    d.Activate();
    SetPoints(c.points);
    Buffer().acquisitionTime = c.acquisitionTime;
    Buffer().sw = c.sw;
    Buffer().offsetFrequency = c.offset;
    d.Select(IDC_FTN_UNITS, c.unit);
    const VRecordingDC& dc = d.Paint();
    const std::vector<Tick> ticks = MajorTicks(dc);
    std::vector<std::string> labels;
    for (const Tick& t : ticks) labels.push_back(t.label);
    EXPECT_EQ(labels, c.labels) << c.name;
    ASSERT_GE(ticks.size(), 2u) << c.name;
    EXPECT_EQ(ticks[0].x, c.firstX) << c.name;
    EXPECT_EQ(ticks[1].x, c.secondX) << c.name;
    EXPECT_EQ(MinorTicks(dc, std::min(ticks[0].x, ticks[1].x), std::max(ticks[0].x, ticks[1].x)),
              c.minorPerStep)
        << c.name;
    if (c.unit == 2) {
      const std::vector<DrawCall> texts = dc.CallsNamed("TextOut");
      EXPECT_EQ(texts[0].args[0], 581);  // the left edge of "-400"
    }
  }
}

TEST_F(FtNmrWindow, AxisWithoutScaleDrawsNoTicksAndEnds) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetPoints(1024, 5.0);  // a zero span: the trace lies on the baseline
  // No acquisition time (Seconds), no frequency (PPM).
  for (int unit : {0, 1}) {
    d.Select(IDC_FTN_UNITS, unit);
    const VRecordingDC& dc = d.Paint();
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty()) << unit;
    EXPECT_FALSE(dc.CallsNamed("LineTo").empty()) << unit;
  }
}

// ---- Files -----------------------------------------------------------------------------------

TEST_F(FtNmrWindow, MissingDefaultFileLeavesAnEmptyWhitePlot) {
  DialogDriver d("FTNMRDLG");
  ASSERT_TRUE(d.Ok());
  d.Activate();
  EXPECT_EQ(Buffer().Points(), 0);
  const VRecordingDC& dc = d.Paint();
  EXPECT_TRUE(dc.CallsNamed("LineTo").empty());
  EXPECT_EQ(d.PaintedImage().GetPixel(300, 300), 0xFFFFFFu);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(FtNmrWindow, ShippedFilesLoadInTheirLayouts) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  ASSERT_TRUE(d.Ok());
  d.Activate();  // the default file
  EXPECT_EQ(Buffer().Points(), 4096);
  EXPECT_DOUBLE_EQ(Buffer().sw, 5000);
  EXPECT_DOUBLE_EQ(Buffer().offsetFrequency, 1500);
  EXPECT_EQ(g_FtNmrWindow.loadRequest, 0);
  const struct {
    const char* name;
    int points;
    double sw, sf, offset;
  } files[] = {
      {"ethylacetate_13c.dat", 16384, 15000, 75.47, 7170},
      {"ethylacetate_1h.dat", 2048, 3000, 300, 0},  // packed: no offset of its own
      {"nuts.dat", 4096, 5000, 300, 1500},
  };
  for (const auto& f : files) {
    Open(d, PathOf(std::string("dats/ftnmr/") + f.name));
    const NmrBuffer& b = Buffer();
    EXPECT_EQ(b.Points(), f.points) << f.name;
    EXPECT_NEAR(b.sw, f.sw, 1e-3) << f.name;
    EXPECT_NEAR(b.spectrometerFrequency, f.sf, 1e-4) << f.name;
    EXPECT_DOUBLE_EQ(b.offsetFrequency, f.offset) << f.name;
    EXPECT_NEAR(b.acquisitionTime, f.points / f.sw, 1e-9) << f.name;
    EXPECT_EQ(b.zoomTo, f.points) << f.name;
  }
}

TEST_F(FtNmrWindow, ByteOrderReadingStandsForPowersOfTwoElsePackedIsTried) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  FidFileData fid;
  fid.re.assign(2048, 1.0);
  fid.im.assign(2048, 0.0);
  fid.sw = 4000;
  ASSERT_TRUE(WriteByteOrderFidFile(PathOf("two.dat"), fid, true, true));
  Open(d, PathOf("two.dat"));
  EXPECT_EQ(Buffer().Points(), 2048);  // not a square, still this layout
  EXPECT_DOUBLE_EQ(Buffer().sw, 4000);
  fid.re.assign(1000, 1.0);
  fid.im.assign(1000, 0.0);
  ASSERT_TRUE(WritePackedFidFile(PathOf("packed.dat"), fid));
  Open(d, PathOf("packed.dat"));
  EXPECT_EQ(Buffer().Points(), 1000);
  EXPECT_DOUBLE_EQ(Buffer().data[0][999], 1.0);
}

// A file of random bytes, files cut short, a header with a negative value
// count, FIDs of one point and an empty file: the window says the file is no readable FID and
// why, in the face's language: what the file holds and what a FID file must
// hold, in bytes, values and points. The buffer keeps the FID it showed, so
// the next paint draws the same trace.
TEST_F(FtNmrWindow, UnreadableFilesAreRefusedAndTheShownFidStays) {
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  CopyExamples();
  auto bytesOf = [&](const std::string& name) {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string cut = bytesOf("dats/ftnmr/ethylacetate_1h.dat");
  ASSERT_EQ(cut.size(), 13056u);  // packed: 768 + 2048 points of 6 bytes
  // The header word of the value count, little-endian 24 bits, made -6046250.
  std::string count = cut;
  count.replace(120, 3, std::string("\xD6\xBD\xA3", 3));
  cut.resize(3000);
  FidFileData fid;
  fid.re.assign(2048, 1.0);
  fid.im.assign(2048, 0.0);
  ASSERT_TRUE(WriteByteOrderFidFile(PathOf("floats.dat"), fid, true, true));
  std::string floats = bytesOf("floats.dat");
  ASSERT_EQ(floats.size(), 488u + 4 + 8 * 2048);  // header, point count, points of 8 bytes
  floats.resize(488 + 4 + 8 * 26 + 5);
  // A FID of one point, in each layout: a trace needs two.
  FidFileData one;
  one.re.assign(1, 1.0);
  one.im.assign(1, 0.0);
  one.sw = 4000;
  ASSERT_TRUE(WriteByteOrderFidFile(PathOf("one.dat"), one, true, true));
  ASSERT_TRUE(WritePackedFidFile(PathOf("onepacked.dat"), one));
  const std::string onePoint = bytesOf("one.dat"), onePacked = bytesOf("onepacked.dat");
  std::string random(13056, '\0');
  std::mt19937 rng(3);
  for (char& c : random) c = static_cast<char>(rng());
  const struct {
    const char* name;
    std::string bytes;
    const char* english;  // a piece of the box text
    const char* norwegian;
  } files[] = {
      {"random.dat", random, "As a byte-order file: the header gives its own length as ",
       "Som fil med byterekkef\xF8lgemerke: hodet oppgir sin egen lengde som "},
      {"cut.dat", cut,
       "As a packed file: the header announces 2048 points, but the file holds only 372 points (3000 bytes); "
       "a packed FID file of 2048 points holds at least 13056 bytes (the 768-byte header and 6 bytes for "
       "each point).",
       "Som pakket fil: hodet oppgir 2048 punkter, men filen har bare 372 punkter (3000 byte); en pakket "
       "FID-fil med 2048 punkter har minst 13056 byte (hodet p\xE5 768 byte og 6 byte for hvert punkt)."},
      {"count.dat", count,
       "As a packed file: the header gives the number of values as -6046250; the header of a packed FID file "
       "must give 2 or more, a real and an imaginary value for each point.",
       "Som pakket fil: hodet oppgir antall verdier som -6046250; hodet i en pakket FID-fil m\xE5 oppgi 2 "
       "eller flere, en reell og en imagin\xE6r verdi for hvert punkt."},
      {"short.dat", floats,
       "As a byte-order file: block 1 announces 2048 points, but the file holds only 26 points (213 bytes) "
       "after the block's point count; each point takes 8 bytes, so the block needs 16384 bytes.",
       "Som fil med byterekkef\xF8lgemerke: blokk 1 oppgir 2048 punkter, men filen har bare 26 punkter (213 "
       "byte) etter blokkens punktantall; hvert punkt tar 8 byte, s\xE5 blokken trenger 16384 byte."},
      {"one.dat", onePoint,
       "As a byte-order file: it gives 1 point; the FID is drawn as a line from point to point and needs at "
       "least 2 points.",
       "Som fil med byterekkef\xF8lgemerke: den gir 1 punkt; FID-en tegnes som en linje fra punkt til punkt og "
       "trenger minst 2 punkter."},
      {"onepacked.dat", onePacked,
       "As a packed file: it gives 1 point; the FID is drawn as a line from point to point and needs at least 2 "
       "points.",
       "Som pakket fil: den gir 1 punkt; FID-en tegnes som en linje fra punkt til punkt og trenger minst 2 "
       "punkter."},
      {"empty.dat", "",
       "As a byte-order file: the file holds 0 bytes; a byte-order FID file begins with a header of at least "
       "16 bytes.\nAs a packed file: the file holds 0 bytes; a packed FID file holds a 768-byte header and "
       "then 6 bytes for each point.",
       "Som fil med byterekkef\xF8lgemerke: filen har 0 byte; en FID-fil med byterekkef\xF8lgemerke begynner "
       "med et hode p\xE5 minst 16 byte.\nSom pakket fil: filen har 0 byte; en pakket FID-fil har et hode "
       "p\xE5 768 byte og deretter 6 byte for hvert punkt."},
  };
  for (std::int32_t face : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = face;
    const bool english = face == kLanguageEnglish;
    FreshWorkspace();
    DialogDriver d("FTNMRDLG");
    const Shown shown = ShownExample(d);
    for (const auto& f : files) {
      SCOPED_TRACE(f.name);
      std::ofstream(PathOf(f.name), std::ios::binary) << f.bytes;
      d.ClearMessageBoxes();
      SetFileDialogHook([&](const std::string&, std::string* out) {
        *out = PathOf(f.name);
        return true;
      });
      d.Click(IDC_FTN_OPEN);
      d.Activate();
      d.MouseMove(300, 300);  // more set-cursor moments before any release: no second try
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      const std::string& text = d.MessageBoxes()[0].text;
      const std::string heading = english ? "NOT A READABLE FID FILE" : "IKKE EN LESBAR FID-FIL";
      EXPECT_EQ(text.rfind(heading + "\n\n" + PathOf(f.name) + "\n\n", 0), 0u) << text;
      EXPECT_NE(text.find(english ? f.english : f.norwegian), std::string::npos) << text;
      EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
      ExpectStillShown(d, shown);
    }
  }
}

// The command line makes no buffer of one point either: a file read with
// "re", "ren" or "ree" (also one that "resi" cuts to a point) and "si 1" are
// refused, the window says so in the box Open gives, in the face's language,
// and the FID on show stays.
TEST_F(FtNmrWindow, CommandsThatWouldLeaveOnePointAreRefusedWithOpensBox) {
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  CopyExamples();
  FidFileData one;
  one.re.assign(1, 1.0);
  one.im.assign(1, 0.0);
  one.sw = 4000;
  const std::string packed = PathOf("onepacked.001"), byteOrder = PathOf("one.dat");
  ASSERT_TRUE(WriteByteOrderFidFile(byteOrder, one, true, true));
  ASSERT_TRUE(WritePackedFidFile(packed, one));
  const std::string example = PathOf("dats/ftnmr/ethylacetate_1h.dat");
  const std::string onePointEnglish =
      "it gives 1 point; the FID is drawn as a line from point to point and needs at least 2 points.";
  const std::string onePointNorwegian =
      "den gir 1 punkt; FID-en tegnes som en linje fra punkt til punkt og trenger minst 2 punkter.";
  const struct {
    std::string line;
    std::string file;  // the file the box names; none for si
    bool packed;
  } cases[] = {
      {"re " + packed, packed, true},
      {"ren " + byteOrder, byteOrder, false},
      {"ree " + packed + " 1", packed, true},
      {"resi 1 re " + example + " resi 0", example, true},
      {"si 1", "", false},
  };
  for (std::int32_t face : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = face;
    const bool english = face == kLanguageEnglish;
    FreshWorkspace();
    DialogDriver d("FTNMRDLG");
    const Shown shown = ShownExample(d);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      const std::string why = english ? onePointEnglish : onePointNorwegian;
      std::string expected;
      if (c.file.empty())
        expected = (english ? "TOO FEW POINTS\n\nsi 1: " : "FOR F\xC5 PUNKTER\n\nsi 1: ") + why;
      else if (english)
        expected = "NOT A READABLE FID FILE\n\n" + c.file +
                   (c.packed ? "\n\nAs a packed file: " : "\n\nAs a byte-order file: ") + why;
      else
        expected = "IKKE EN LESBAR FID-FIL\n\n" + c.file +
                   (c.packed ? "\n\nSom pakket fil: " : "\n\nSom fil med byterekkef\xF8lgemerke: ") + why;
      d.ClearMessageBoxes();
      d.SetText(IDC_FTN_COMMAND, c.line);
      d.Click(IDC_FTN_RUN);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, expected);
      EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
      EXPECT_NE(d.Text(IDC_FTN_REPLY).find("refused"), std::string::npos);
      ExpectPrintedAsReplied(d);
      EXPECT_EQ(Buffer().Points(), 4096);
      ExpectStillShown(d, shown);
    }
    // Two points make a trace: no box.
    d.ClearMessageBoxes();
    d.SetText(IDC_FTN_COMMAND, "si 2");
    d.Click(IDC_FTN_RUN);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(Buffer().Points(), 2);
  }
}

// A FID of two points is a line from the first to the second, under it the
// time axis of its acquisition time, 2 / 5000 Hz = 0.4 ms: the step 0.2 ms
// lies 604.8 x 0.2 / 0.4 = 302.4 pixels apart, so the ticks 0, 0.0002 and
// 0.0004 stand at x 12, 315 and 617, the last on the plot's right edge.
// The second point, the last tenth, lies on the baseline; the zero level is
// then 3.7E6 x 0.49 x 534 / 0.3E6 = 3227 pixels below it, and the axis,
// tied to the zero level, stays on the plot's lower edge with its labels
// whole, the last one short of the panel.
TEST_F(FtNmrWindow, ATwoPointFidIsDrawnWithItsTimeAxis) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  FidFileData two;
  two.re = {4.0e6, 3.7e6};
  two.im = {0.0, -1.5e6};
  two.sw = 5000;
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "byte-order");
    const std::string path = PathOf(packed ? "two.pk" : "two.bo");
    ASSERT_TRUE(packed ? WritePackedFidFile(path, two) : WriteByteOrderFidFile(path, two, true, true));
    Open(d, path);
    ASSERT_EQ(Buffer().Points(), 2);
    EXPECT_DOUBLE_EQ(Buffer().acquisitionTime, 0.0004);
    const VRecordingDC& dc = d.Paint();
    const std::vector<Tick> ticks = MajorTicks(dc);
    std::vector<std::string> labels;
    std::vector<int> xs;
    for (const Tick& t : ticks) labels.push_back(t.label), xs.push_back(t.x);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "0.0002", "0.0004"}));
    EXPECT_EQ(xs, (std::vector<int>{12, 315, 617}));
    EXPECT_EQ(MinorTicks(dc, 12, 315), 4);
    // Every label whole on the plot: the last tick lies on its right edge.
    VRecordingDC measure;
    VFontSpec font;
    font.height = NMR_LABEL_HEIGHT;
    font.face = "Times New Roman";
    measure.SelectFont(font);
    for (const DrawCall& t : dc.CallsNamed("TextOut")) {
      EXPECT_GE(t.args[0], 0) << t.text;
      EXPECT_LE(t.args[0] + measure.GetTextExtent(t.text).cx, NMR_PLOT_WIDTH) << t.text;
      EXPECT_GE(t.args[1], 0) << t.text;
      EXPECT_LE(t.args[1] + NMR_LABEL_HEIGHT, NMR_PLOT_HEIGHT) << t.text;
    }
    // The trace: the first point starts it high on the plot, the second
    // ends it on the baseline row, 303 pixels on.
    const std::vector<DrawCall> moves = dc.CallsNamed("MoveTo"), lines = dc.CallsNamed("LineTo");
    ASSERT_FALSE(moves.empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(moves[0].args[0], 12);
    EXPECT_EQ(lines[0].args[0], 315);
    EXPECT_EQ(lines[0].args[1], 267);
    EXPECT_GE(moves[0].args[1], 0);
    EXPECT_LT(moves[0].args[1], 267);
  }
}

// The usual path: a file opened, transformed with the button, then a file
// that is no FID chosen. Until the refusal the pointer only moves over the
// window and its buttons (every move a set-cursor moment) and the refused
// file's box comes and goes: the spectrum on show stays in the buffer and
// in the picture.
TEST_F(FtNmrWindow, ARefusedFileKeepsTheTransformedSpectrum) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetFileDialogHook([&](const std::string&, std::string* out) {
    *out = PathOf("dats/ftnmr/ethylacetate_1h.dat");
    return true;
  });
  d.Click(IDC_FTN_OPEN);
  d.Activate();
  ASSERT_EQ(Buffer().Points(), 2048);
  d.MouseMove(300, 300);
  d.Click(IDC_FTN_TRANSFORM);
  EXPECT_EQ(printed.Take(), "FT in progress *\n");
  ASSERT_TRUE(Buffer().spectrum);
  const std::vector<double> spectrum = Buffer().data[0];
  const std::vector<DrawCall> picture = d.Paint().Calls();
  std::ofstream(PathOf("empty.dat"), std::ios::binary) << "";
  SetFileDialogHook([&](const std::string&, std::string* out) {
    d.Activate();  // the window is active again before the dialog returns
    *out = PathOf("empty.dat");
    return true;
  });
  d.MouseMove(20, 500);
  d.Click(IDC_FTN_OPEN);
  d.Activate();
  d.MouseMove(300, 300);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_TRUE(Buffer().spectrum);
  EXPECT_EQ(Buffer().data[0], spectrum);
  EXPECT_EQ(g_FtNmrWindow.axisUnit, 1);
  EXPECT_EQ(d.Paint().Calls().size(), picture.size());
}

// Ethanol: after "Fourier Transform" each line lies where the window's own
// ppm axis labels its shift (CH3 triplet 1.2, OH 2.6, CH2 quartet 3.7).
TEST_F(FtNmrWindow, TransformedEthanolLinesSitOnTheirShifts) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  d.Activate();
  d.Select(IDC_FTN_SPECTRUM_LIST, 2);
  d.Select(IDC_FTN_FID_LIST, 0);
  d.Click(IDC_FTN_TRANSFORM);
  EXPECT_EQ(printed.Take(), "FT in progress *\n");
  EXPECT_EQ(d.Selection(IDC_FTN_SPECTRUM_LIST), -1);
  EXPECT_EQ(d.Selection(IDC_FTN_FID_LIST), -1);
  EXPECT_EQ(d.Items(IDC_FTN_UNITS)[static_cast<size_t>(d.Selection(IDC_FTN_UNITS))], "PPM");
  EXPECT_EQ(g_NmrOperation, -1);

  const std::vector<Tick> ticks = MajorTicks(d.Paint());
  ASSERT_GE(ticks.size(), 2u);
  const Tick& a = ticks.front();
  const Tick& z = ticks.back();
  const double ppmPerPixel = (std::stod(z.label) - std::stod(a.label)) / (z.x - a.x);
  const NmrBuffer& b = Buffer();
  const double L = 0.02 * 630, k = 0.96 * 630 / b.Points();
  auto ppmAt = [&](double i) { return std::stod(a.label) + (i * k + L - a.x) * ppmPerPixel; };

  const std::vector<double>& re = b.data[0];
  const double top = *std::max_element(re.begin(), re.end());
  std::vector<int> peaks;
  for (size_t i = 1; i + 1 < re.size(); ++i)
    if (re[i] > 0.05 * top && re[i] >= re[i - 1] && re[i] > re[i + 1]) peaks.push_back(static_cast<int>(i));
  ASSERT_EQ(peaks.size(), 8u);  // quartet, singlet, triplet from the left
  auto centre = [&](size_t first, size_t count) {
    double sum = 0;
    for (size_t j = first; j < first + count; ++j) sum += peaks[j];
    return sum / static_cast<double>(count);
  };
  const double onePoint = 5000.0 / 300 / 4096;
  // Ticks are whole pixels: allow one point and one pixel.
  const double slack = onePoint + std::fabs(ppmPerPixel);
  EXPECT_NEAR(ppmAt(centre(0, 4)), 3.7, slack);
  EXPECT_NEAR(ppmAt(centre(4, 1)), 2.6, slack);
  EXPECT_NEAR(ppmAt(centre(5, 3)), 1.2, slack);
}

// ---- Gestures ------------------------------------------------------------------------------

TEST_F(FtNmrWindow, YScalingDragRunsScfAndShowsTheValue) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  d.Activate();
  d.Select(IDC_FTN_SPECTRUM_LIST, 0);
  EXPECT_EQ(d.Text(IDC_FTN_VALUE), "Scf=0.49");
  d.Press(300, 300);
  d.Drag(300, 280);
  EXPECT_EQ(d.Text(IDC_FTN_REPLY), "0.590000");
  EXPECT_EQ(d.Text(IDC_FTN_VALUE), "0.590000");
  EXPECT_FLOAT_EQ(g_NmrWorkspace.scf[0][0], 0.59f);
  EXPECT_FLOAT_EQ(g_NmrWorkspace.scf[1][0], 0.59f);
}

TEST_F(FtNmrWindow, PivotPressIsClampedToThePoints) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetPoints(1000);
  d.Select(IDC_FTN_SPECTRUM_LIST, 1);
  const struct {
    int x;
    double piv;
  } presses[] = {{0, 0}, {12, 0}, {315, 500}, {629, 999}};
  for (const auto& p : presses) {
    d.LeftClickAt(p.x, 200);
    EXPECT_NEAR(Buffer().piv, p.piv, 1e-9) << p.x;
    EXPECT_EQ(d.Text(IDC_FTN_REPLY), " ph0=0.000000");
    ExpectPrintedAsReplied(d);
  }
}

TEST_F(FtNmrWindow, ZoomDrags) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetPoints(4096);
  const double k = 0.96 * 630 / 4096;
  // A right drag of one pixel shows everything again.
  Buffer().zoomFrom = 100;
  Buffer().zoomTo = 200;
  d.Press(300, 300, true);
  d.Release(301, 300, true);
  EXPECT_EQ(Buffer().zoomFrom, 0);
  EXPECT_EQ(Buffer().zoomTo, 4096);
  // Reaching the margin ends the drag there, without a release.
  d.Press(100, 100, true);
  d.Drag(200, 150, true);
  EXPECT_EQ(g_FtNmrWindow.bandEnd.x, 200);
  d.Drag(300, 530, true);
  EXPECT_EQ(g_FtNmrWindow.zoomDragActive, 0);
  d.Paint();
  EXPECT_NEAR(Buffer().zoomFrom, (100 - 12.6) / k, 1e-9);
  EXPECT_NEAR(Buffer().zoomTo, (300 - 12.6) / k, 1e-9);
  // Wholly right of the last point: everything again, and the paint ends.
  Buffer().zoomFrom = 0;
  Buffer().zoomTo = 4096;
  d.Press(618, 300, true);
  d.Release(629, 300, true);
  d.Paint();
  EXPECT_EQ(Buffer().zoomFrom, 0);
  EXPECT_EQ(Buffer().zoomTo, 4096);
}

TEST_F(FtNmrWindow, ApodizeDragShowsZeroNearZero) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetPoints(1024, 1.0);
  Buffer().sw = 5000;
  d.Select(IDC_FTN_FID_LIST, 3);
  EXPECT_EQ(d.Text(IDC_FTN_PARAMETER), "0.000000");
  EXPECT_EQ(d.Text(IDC_FTN_OPTIONS), "Exponential");
  d.Press(300, 300);
  d.Drag(300, 301);
  EXPECT_EQ(d.Text(IDC_FTN_PARAMETER), "0.05");
  d.Drag(300, 300);  // back by the same amount: a rounding remainder shows as 0
  EXPECT_EQ(d.Text(IDC_FTN_PARAMETER), "0");
  d.Drag(300, 320);
  EXPECT_EQ(d.Text(IDC_FTN_PARAMETER), "1");
  d.Release(300, 320);
  const VRecordingDC& dc = d.Paint();
  EXPECT_FALSE(dc.CallsNamed("SelectPen").empty());
  EXPECT_LT(Buffer().data[0][1000], 1.0);  // the preview is applied
}

TEST_F(FtNmrWindow, ZeroFillingOffersSizesAroundThePointCount) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  const std::vector<std::string> sizes = {"125", "250", "500", "1000", "2000", "4000", "8000"};
  SetPoints(1000);
  d.Select(IDC_FTN_FID_LIST, 1);
  EXPECT_EQ(d.Items(IDC_FTN_OPTIONS), sizes);
  EXPECT_EQ(d.Text(IDC_FTN_OPTIONS), "2000");
  d.Click(IDC_FTN_EXECUTE);
  EXPECT_EQ(Buffer().Points(), 2000);
  EXPECT_EQ(Buffer().zoomTo, 2000);
  SetPoints(1001);
  d.Select(IDC_FTN_FID_LIST, 1);
  EXPECT_EQ(d.Items(IDC_FTN_OPTIONS), sizes);
  EXPECT_EQ(d.Text(IDC_FTN_OPTIONS), "");
}

// After zero filling 4096 to 8192 points the seconds axis spans the new
// acquisition time, 8192 dwells of 0.2 ms: labels 0 to 1.6 in steps of 0.2.
TEST_F(FtNmrWindow, ZeroFilledAxisSpansTheNewAcquisitionTime) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetPoints(4096, 1.0);
  Buffer().sw = 5000;
  Buffer().acquisitionTime = 0.8192;
  d.Select(IDC_FTN_FID_LIST, 1);
  ASSERT_EQ(d.Text(IDC_FTN_OPTIONS), "8192");
  d.Click(IDC_FTN_EXECUTE);
  ASSERT_EQ(Buffer().Points(), 8192);
  EXPECT_DOUBLE_EQ(Buffer().acquisitionTime, 1.6384);
  std::vector<std::string> labels;
  for (const Tick& t : MajorTicks(d.Paint())) labels.push_back(t.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2", "1.4", "1.6"}));
  // A size the engine cannot hold, or one that leaves fewer points than the
  // plot draws, is refused in the reply field.
  for (const char* size : {"999999", "1", "0", ""}) {
    d.SetText(IDC_FTN_OPTIONS, size);
    d.Click(IDC_FTN_EXECUTE);
    EXPECT_EQ(Buffer().Points(), 8192) << size;
    EXPECT_EQ(d.Text(IDC_FTN_REPLY),
              std::string(" Zero filling to ") + size + " refused: the size must be 2 to 131072 points");
  }
  // The transform of a count that is no power of two says why it did not
  // run, and leaves the decay alone.
  d.SetText(IDC_FTN_OPTIONS, "8000");
  d.Click(IDC_FTN_EXECUTE);
  ASSERT_EQ(Buffer().Points(), 8000);
  const std::vector<double> decay[2] = {Buffer().data[0], Buffer().data[1]};
  d.Click(IDC_FTN_TRANSFORM);
  EXPECT_EQ(d.Text(IDC_FTN_REPLY),
            " ft refused: the point count must be a power of two up to 131072, not 8000");
  EXPECT_EQ(printed.Take(), "FT in progress *\n" + d.Text(IDC_FTN_REPLY) + "\n");
  // Still the decay, in seconds, as it was: no phase turned.
  EXPECT_EQ(g_FtNmrWindow.axisUnit, 0);
  EXPECT_FALSE(Buffer().spectrum);
  EXPECT_EQ(Buffer().data[0], decay[0]);
  EXPECT_EQ(Buffer().data[1], decay[1]);
  EXPECT_EQ(Buffer().ph0Total, 0.0);
}

// The shift count and the zero-filling size are read whole: a text that is
// no whole number is refused in the number box naming the operation, and
// the decay, the reply and the typed text stay ("4096,5" is no 4096).
TEST_F(FtNmrWindow, ShiftAndSizeAreRefusedUnlessWhole) {
  GlobalGuard<std::int32_t> english{g_LanguageCode, kLanguageEnglish};
  DialogDriver d("FTNMRDLG");
  d.Activate();
  SetPoints(1000, 1.0);
  const std::vector<double> decay = Buffer().data[0];
  const struct {
    int entry;
    ControlId field;
    const char* typed;
    const char* named;
  } cases[] = {
      {0, IDC_FTN_PARAMETER, "12,5", "Fid Shift: 12,5\nNot a whole number: \"12,5\"."},
      {0, IDC_FTN_PARAMETER, "2.5", "Fid Shift: 2.5\n"},
      {1, IDC_FTN_OPTIONS, "4096,5", "Zero Filling: 4096,5\nNot a whole number: \"4096,5\"."},
      {1, IDC_FTN_OPTIONS, "abc", "Zero Filling: abc\nNot a whole number: \"abc\"."},
      {1, IDC_FTN_OPTIONS, "2000.5", "Zero Filling: 2000.5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    d.Select(IDC_FTN_FID_LIST, c.entry);
    d.SetText(c.field, c.typed);
    const std::string reply = d.Text(IDC_FTN_REPLY);
    d.ClearMessageBoxes();
    d.Click(IDC_FTN_EXECUTE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find(c.named), std::string::npos) << d.MessageBoxes()[0].text;
    EXPECT_EQ(d.Text(c.field), c.typed);
    EXPECT_EQ(d.Text(IDC_FTN_REPLY), reply);
    EXPECT_EQ(Buffer().Points(), 1000);
    EXPECT_EQ(Buffer().data[0], decay);
  }
}

// After "Fourier Transform" the buffer holds a spectrum: Fid Shift and Zero
// Filling would squeeze it onto the unchanged ppm axis, so both are refused
// with one line and the spectrum stays; a FID opened again takes them.
TEST_F(FtNmrWindow, FidShiftAndZeroFillingRefuseASpectrum) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  d.Activate();
  ASSERT_EQ(Buffer().Points(), 4096);
  d.Click(IDC_FTN_TRANSFORM);
  EXPECT_EQ(printed.Take(), "FT in progress *\n");
  const std::vector<double> spectrum = Buffer().data[0];
  const struct {
    int entry;
    const char* parameter;
    const char* reply;
  } cases[] = {{0, "100", " Fid Shift refused: the buffer must hold a FID, not a spectrum"},
               {1, nullptr, " Zero Filling refused: the buffer must hold a FID, not a spectrum"}};
  for (const auto& c : cases) {
    d.Select(IDC_FTN_FID_LIST, c.entry);
    if (c.parameter) d.SetText(IDC_FTN_PARAMETER, c.parameter);
    d.Click(IDC_FTN_EXECUTE);
    EXPECT_EQ(d.Text(IDC_FTN_REPLY), c.reply);
    EXPECT_EQ(Buffer().Points(), 4096) << c.entry;
    EXPECT_EQ(Buffer().data[0], spectrum) << c.entry;
  }
  Open(d, PathOf("dats/ftnmr/nuts.dat"));
  d.Select(IDC_FTN_FID_LIST, 1);
  ASSERT_EQ(d.Text(IDC_FTN_OPTIONS), "8192");
  d.Click(IDC_FTN_EXECUTE);
  EXPECT_EQ(Buffer().Points(), 8192);
}

// The unit box and the axis follow what is drawn: a transform typed on the
// command line shows ppm as the button's does, and a FID read again shows
// seconds, in the box as well.
TEST_F(FtNmrWindow, TheAxisUnitFollowsWhatIsDrawn) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  d.Activate();
  auto unit = [&] { return d.Items(IDC_FTN_UNITS)[static_cast<size_t>(d.Selection(IDC_FTN_UNITS))]; };
  ASSERT_EQ(unit(), "Seconds");
  d.SetText(IDC_FTN_COMMAND, "ft");
  d.Click(IDC_FTN_RUN);
  EXPECT_EQ(printed.Take(), "FT in progress *\n");
  EXPECT_EQ(unit(), "PPM");
  EXPECT_EQ(g_FtNmrWindow.axisUnit, 1);
  // 5000 Hz at 300 MHz about 5 ppm: the axis runs from 13.3 ppm down to
  // -3.3 in steps of 2, drawn from the right.
  const std::vector<Tick> ticks = MajorTicks(d.Paint());
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().label, "-2");
  EXPECT_EQ(ticks.back().label, "12");
  d.SetText(IDC_FTN_COMMAND, "re " + PathOf("dats/ftnmr/ethylacetate_1h.dat"));
  d.Click(IDC_FTN_RUN);
  EXPECT_EQ(unit(), "Seconds");
  d.Click(IDC_FTN_TRANSFORM);
  EXPECT_EQ(printed.Take(), "FT in progress *\n");
  EXPECT_EQ(unit(), "PPM");
  Open(d, PathOf("dats/ftnmr/nuts.dat"));
  EXPECT_EQ(unit(), "Seconds");
  EXPECT_EQ(g_FtNmrWindow.axisUnit, 0);
  // A line that changes no buffer's kind leaves the user's choice alone.
  d.Select(IDC_FTN_UNITS, 3);
  d.SetText(IDC_FTN_COMMAND, "dm 0 si");
  d.Click(IDC_FTN_RUN);
  EXPECT_EQ(d.Text(IDC_FTN_REPLY), " si=4096");
  ExpectPrintedAsReplied(d);
  EXPECT_EQ(unit(), "Points");
}

// A refused argument is quoted in the reply as the user typed it: a Greek
// letter stays one, never the "?" Windows-1252 reads it as, and never a
// command of its own.
TEST_F(FtNmrWindow, TheReplyQuotesARefusedArgumentAsTyped) {
  DialogDriver d("FTNMRDLG");
  d.Activate();
  const double lb = g_NmrWorkspace.pendingLb;
  d.SetText(IDC_FTN_COMMAND, "");
  d.Control(IDC_FTN_COMMAND)
      ->UserTypeUtf8Keys(
          "lb \xCE\xB1"
          "2 dm");
  d.Click(IDC_FTN_RUN);
  EXPECT_EQ(d.Control(IDC_FTN_REPLY)->ShownTextUtf8(),
            " lb \xCE\xB1"
            "2 refused: Not a number: \"\xCE\xB1"
            "2\". dm=0");
  EXPECT_EQ(d.Text(IDC_FTN_REPLY), " lb ?2 refused: Not a number: \"?2\". dm=0");
  // The console has no letters beyond Windows-1252: it prints the bytes,
  // one line for each answer.
  EXPECT_EQ(printed.Take(), " lb ?2 refused: Not a number: \"?2\".\n dm=0\n");
  EXPECT_EQ(g_NmrWorkspace.pendingLb, lb);
}

// Every reply stands whole in the reply field: the field wraps its text and
// shows four lines, which hold the longest refusals; a longer reply
// ("par") scrolls.
TEST_F(FtNmrWindow, RepliesAreReadableInTheField) {
  CopyExamples();
  DialogDriver d("FTNMRDLG");
  d.Activate();
  VControl* reply = d.Control(IDC_FTN_REPLY);
  ASSERT_TRUE(reply->Template().flags & CF_MULTILINE);
  EXPECT_TRUE(reply->Template().flags & CF_VSCROLL);
  EXPECT_FALSE(reply->Template().flags & (CF_HSCROLL | CF_AUTOHSCROLL));
  for (const char* line : {"si 999999", "lb 1e300", "work 99999999999999", "dm 7", "zoom 50 50", "ree fid 3",
                           "sw -5", "set 1e999"}) {
    d.SetText(IDC_FTN_COMMAND, line);
    d.Click(IDC_FTN_RUN);
    EXPECT_NE(d.Text(IDC_FTN_REPLY).find("refused"), std::string::npos) << line;
    EXPECT_LE(reply->GetLineCount(), 4) << d.Text(IDC_FTN_REPLY);
    ExpectPrintedAsReplied(d);
  }
  d.Click(IDC_FTN_TRANSFORM);
  EXPECT_EQ(printed.Take(), "FT in progress *\n");
  d.Select(IDC_FTN_FID_LIST, 1);
  d.Click(IDC_FTN_EXECUTE);
  EXPECT_LE(reply->GetLineCount(), 4) << d.Text(IDC_FTN_REPLY);
}

TEST_F(FtNmrWindow, NextOpeningSelectsTheSavedOperation) {
  {
    DialogDriver d("FTNMRDLG");
    d.Select(IDC_FTN_SPECTRUM_LIST, 3);
  }
  EXPECT_EQ(g_NmrOperation, 3);
  DialogDriver d("FTNMRDLG");
  EXPECT_EQ(d.Selection(IDC_FTN_SPECTRUM_LIST), 3);
  g_NmrOperation = 101;
  DialogDriver other("FTNMRDLG");
  EXPECT_EQ(other.Selection(IDC_FTN_SPECTRUM_LIST), -1);
}

}  // namespace
