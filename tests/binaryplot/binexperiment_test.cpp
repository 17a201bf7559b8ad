// Saved binary experiments: the record codec without a window, damaged
// records, the list editing and loading through the window, and the shipped
// experiment files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "binaryfixture.h"
#include "binaryplot/binexperiment.h"
#include "experimentlist.h"
#include "shell/recordfile.h"

using namespace binaryplot;

namespace {

using Strings = std::vector<std::string>;

// The state a fresh window holds with the shipped settings' defaults.
void ResetState() {
  // Each curve is zeroed whole, so its count and every point drop to 0, and the width then goes
  // back to 1, which the zeroing alone would leave at 0.
  for (PlotCurve& c : g_BinaryCurves) {
    std::memset(&c, 0, sizeof c);
    c.width = 1;
  }
  std::memset(g_BinaryFillSeeds, 0, sizeof g_BinaryFillSeeds);
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    g_PlotDataText[k].clear();
    g_BinaryLegendTexts[k][0] = g_BinaryFunctionTexts[k][0] = 0;
    g_BinaryInterpolationModes[k] = 0;
    g_BinaryInterpolationWidths[k] = 2;
    // Each set's interpolation colour starts as its own index, so set 3 draws in colour 3.
    g_BinaryInterpolationColours[k] = k;
    g_BinaryFillColours[k] = 0;
    g_BinarySymbolModes[k] = 0;
  }
  g_BinaryEditMode = g_BinaryCurrentCurve = g_BinaryCurrentSeed = 0;
  g_BinaryCurrentSet = 0;
  g_BinaryLogMode = 0;
  g_BinaryZoomX = g_BinaryZoomY = 1.0f;
  std::memset(g_BinaryOriginalView, 0, sizeof g_BinaryOriginalView);
}

}  // namespace

TEST(BinaryExperimentCodec, FullStateRoundTripsAndSavesTheSameBytes) {
  ResetState();
  // With y = 1e-5·i² + 1/3, y[0] prints as 0.333333 and x[1] as 0.5, which is why those two
  // numbers follow the six leading fields in lines[30], curve 29's line.
  PlotCurve& c = g_BinaryCurves[29];
  // The round trip below reads back 49, the same count that was saved.
  c.count = kCurveMaxPoints;
  for (int i = 0; i < c.count; ++i) {
    c.x[i] = 0.5f * i;
    c.y[i] = 1e-5f * static_cast<float>(i * i) + 1.0f / 3.0f;
  }
  c.connect = 1;
  c.width = 8;
  c.colour = 22;
  c.poly = 1;
  // In lines[59] this seed appears after three leading fields as placed 1, colour 7, x 12.5, y
  // -3.25; seed 1 follows as four zeros.
  g_BinaryFillSeeds[0] = {12.5f, -3.25f, 7, 1};  // placed
  g_BinaryFillSeeds[1] = {0, 0, 0, 0};           // never placed
  g_BinaryLogMode = 3;
  g_BinaryTickModeX = 4;
  g_BinaryMargin = 2;
  g_BinarySymbolModes[5] = 2;
  g_BinaryInterpolationModes[1] = 4;
  g_BinaryInterpolationWidths[1] = 40;
  // Fill colours are written as four zero-padded digits, so set 2's 19 shows as 0019 in lines[52].
  g_BinaryFillColours[2] = 19;
  g_BinaryLegendX = 611;
  g_BinaryZoomX = 2.5f;
  g_BinaryOriginalView[3] = -1.5e-7f;
  // The data holds bytes beyond ASCII, CRLF breaks and a backslash, the cases that the
  // one-line-per-field codec must turn into something else.
  g_PlotDataText[2] = "1 2 \xE6\xF8\xE5\r\n3 4 back\\slash\r\n";
  std::snprintf(g_BinaryLegendTexts[4], kTextSize, "%s", "Legend");
  std::snprintf(g_BinaryFunctionTexts[0], kTextSize, "%s", "sin(x)");
  BinaryRecordTexts texts;
  texts.name = "Full";
  // A leading backslash would read as a record marker, so lines[62] carries a blank in its place,
  // and the blank stays after loading.
  texts.title = "\\Title";
  texts.xAxis =
      "T (\xB0"
      "C)";
  texts.limits[1] = "1E-05";

  const Strings lines = BinaryRecordLines(texts);
  // A record is 99 lines, and none of them may look like a marker or break a line, or the file's
  // record split would shift.
  ASSERT_EQ(lines.size(), 99u);
  for (const std::string& line : lines) {
    EXPECT_FALSE(IsMarkerLine(line)) << line;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(lines[30].substr(0, 30), "1 8 22 0 0 0 0 0.333333 0.5 0.");
  EXPECT_EQ(lines[52], "0000 0000 0019 0000 0000 0000");
  EXPECT_EQ(lines[59].substr(0, 30), "0 0 0 1 7 12.5 -3.25 0 0 0 0 0");
  // Six interpolation modes with set 1's 4, then six widths with set 1's 40; the line ends in a
  // blank.
  EXPECT_EQ(lines[60], "0 4 0 0 0 0 2 40 2 2 2 2 ");
  // The options are a fixed 100-character string, and positions 23 to 25 carry the digits 2, 3 and
  // 4 set above.
  EXPECT_EQ(lines[61].size(), 100u);
  EXPECT_EQ(lines[61].substr(23, 3), "234");
  EXPECT_EQ(lines[62], " Title");
  // Each CRLF becomes \x07 and the backslash becomes a blank.
  EXPECT_EQ(lines[70],
            "1 2 \xE6\xF8\xE5\x07"
            "3 4 back slash\x07");
  EXPECT_EQ(lines[88], "2.5");
  EXPECT_EQ(lines[93], "-1.5E-07");

  // The state is cleared first, so every value checked below can only have come from the record.
  ResetState();
  BinaryRecordTexts loaded;
  ApplyBinaryRecord(lines, loaded);
  EXPECT_EQ(loaded.title, " Title");
  EXPECT_EQ(loaded.limits[1], "1E-05");
  // The \x07 marks turn back into CRLF, but the backslash stays a blank, so only the second save
  // is byte-stable.
  EXPECT_EQ(g_PlotDataText[2], "1 2 \xE6\xF8\xE5\r\n3 4 back slash\r\n");
  EXPECT_EQ(g_BinaryCurves[29].count, 49);
  EXPECT_EQ(g_BinaryCurves[29].poly, 1);
  EXPECT_EQ(g_BinaryFillSeeds[0].placed, 1);
  EXPECT_EQ(g_BinaryFillSeeds[1].placed, 0);
  EXPECT_EQ(g_BinaryLogMode, 3);
  EXPECT_EQ(g_BinaryTickModeX, 4);
  EXPECT_EQ(g_BinaryInterpolationWidths[1], 40);
  EXPECT_STREQ(g_BinaryFunctionTexts[0], "sin(x)");
  // Saving what was loaded gives the very lines that were applied.
  EXPECT_EQ(BinaryRecordLines(loaded), lines);
}

TEST(BinaryExperimentCodec, DamagedRecordStaysWithinTheState) {
  ResetState();
  // These are the fallbacks for fields that are missing or out of range; the asserts expect a
  // width of 2, a mode of 1 and a width of 3 from them.
  g_BinaryThinLineAll = 2;
  g_BinaryDefaultInterpolation = 1;
  g_BinaryDefaultInterpolationWidth = 3;
  g_BinaryGridStyle = 2;
  Strings lines(99);
  // Width 99 and colour 9999 are out of range, 80 pairs exceed the slots, and 1e999 overflows; the
  // expected state is width 2, colour 0, the count cut to kCurveMaxPoints and finite values.
  lines[1] = "1 99 9999 0 0 0";
  for (int i = 0; i < 80; ++i) lines[1] += " " + std::to_string(i) + " 1e999";
  // Unreadable and non-finite fields leave curve 1 with a single point at 0, 0.
  lines[2] = "a b c 0 0 0 nan inf";
  lines[51] = "9999 -001";
  lines[53] = std::string(400, 'f');
  // The header 5 77 -1 is refused, so edit mode and current curve stay 0; each seed's placed 3 and
  // colour 9999 fall to 0, while x keeps j, so seed 59 has x 59.
  lines[59] = "5 77 -1";
  for (int j = 0; j < 70; ++j) lines[59] += " 3 9999 " + std::to_string(j) + " x";
  // Modes 9 and 99 fall back to the default 1, x reads as 0, and the missing widths take the
  // default 3.
  lines[60] = "9 99 x ";
  lines[61] = std::string(100, '9');
  // 40000 bells would expand into 80000 characters; the text keeps 15003 of them, and each becomes
  // CRLF, giving 30006.
  lines[68] = std::string(40000, '\x07');
  // Over-long texts are cut to 255 characters.
  lines[80] = std::string(400, 'L');
  BinaryRecordTexts texts;
  ApplyBinaryRecord(lines, texts);

  EXPECT_EQ(g_BinaryCurves[0].count, kCurveMaxPoints);
  EXPECT_EQ(g_BinaryCurves[0].width, 2);
  EXPECT_EQ(g_BinaryCurves[0].colour, 0);
  EXPECT_TRUE(std::isfinite(g_BinaryCurves[0].y[48]));
  EXPECT_EQ(g_BinaryCurves[1].count, 1);
  EXPECT_EQ(g_BinaryCurves[1].x[0], 0.0f);
  EXPECT_EQ(g_BinaryCurves[1].y[0], 0.0f);
  EXPECT_EQ(g_BinaryInterpolationColours[0], 0);
  EXPECT_EQ(g_BinaryInterpolationColours[1], 0);
  EXPECT_EQ(std::strlen(g_BinaryFunctionTexts[0]), 255u);
  EXPECT_EQ(g_BinaryEditMode, 0);
  EXPECT_EQ(g_BinaryCurrentCurve, 0);
  EXPECT_EQ(g_BinaryFillSeeds[59].x, 59.0f);
  EXPECT_EQ(g_BinaryFillSeeds[59].placed, 0);
  EXPECT_EQ(g_BinaryFillSeeds[59].colour, 0);
  EXPECT_EQ(g_BinaryInterpolationModes[0], 1);   // 9
  EXPECT_EQ(g_BinaryInterpolationModes[1], 1);   // 99
  EXPECT_EQ(g_BinaryInterpolationModes[2], 0);   // x
  EXPECT_EQ(g_BinaryInterpolationWidths[0], 3);  // missing
  EXPECT_EQ(g_BinaryGridStyle, 2);               // digit 9 is no grid style
  EXPECT_EQ(g_BinarySpareOption, 9);
  EXPECT_EQ(g_PlotDataText[0].size(), 30006u);
  EXPECT_EQ(std::strlen(g_BinaryLegendTexts[2]), 255u);
}

// ---- Through the window ----------------------------------------------------------------

namespace {

std::string Record(const std::string& name) {
  BinaryRecordTexts texts;
  texts.name = name;
  texts.xAxis = name;  // work of its own
  // The marker line comes first, then every record line ends in CRLF, the layout the experiment
  // file uses.
  std::string bytes = "\\\r\n";
  for (const std::string& line : BinaryRecordLines(texts)) bytes += line + "\r\n";
  return bytes;
}

const experimentlist::ListControls kExperimentControls = {
    IDC_BP_EXPERIMENTS, IDC_BP_EXPERIMENT_NAME,   IDC_BP_BEFORE,  IDC_BP_AFTER,
    IDC_BP_REPLACE,     IDC_BP_DELETE_EXPERIMENT, "VALDRO Studio"};

// Opens a fresh window in `window` (the one before closed first).
experimentlist::OpenWindow FreshWindow(std::unique_ptr<DialogDriver>& window) {
  // The old dialog is destroyed before the new one opens, so only one is ever alive; `window` is
  // captured by reference and must outlive the returned function.
  return [&window]() -> DialogDriver& {
    window.reset();
    window = std::make_unique<DialogDriver>("BINARY");
    return *window;
  };
}

}  // namespace

TEST_F(BinaryPlotFixture, ExperimentListEditing) {
  std::unique_ptr<DialogDriver> window;
  experimentlist::CheckListEditing(data_.Atomdata() / "enbiplot.dat", kExperimentControls, Record,
                                   FreshWindow(window));
}

TEST_F(BinaryPlotFixture, AFileChangedRetryKeepsTheOthersSaveAndTheTyping) {
  std::unique_ptr<DialogDriver> window;
  // Each entry gives a label, the control that edits the field (kNoControl where none shows) and
  // its line in the record, matching the indices checked in the codec test.
  experimentlist::CheckFileChangedRetry(data_.Atomdata() / "enbiplot.dat", kExperimentControls, Record,
                                        FreshWindow(window),
                                        {{"title", IDC_BP_TITLE, 62},
                                         {"X-axis text", IDC_BP_XTEXT, 63},
                                         {"Y-axis text", IDC_BP_YTEXT, 64},
                                         {"data of set 1", IDC_BP_DATA, 68},
                                         {"data of set 2", kNoControl, 69}});
}

// One turns the grid on, the other the frame off: both stay.
TEST_F(BinaryPlotFixture, AFileChangedRetryKeepsTheOthersOptionsAndTheWindows) {
  // The records' grid is off, their frame on.
  GlobalGuard<int> grid(g_BinaryGridStyle, 0);
  // The guards give the options back after the test.
  GlobalGuard<int> frame(g_BinaryFrameStyle, 1);
  std::unique_ptr<DialogDriver> window;
  experimentlist::CheckFileChangedOptionRetry(data_.Atomdata() / "enbiplot.dat", kExperimentControls, Record,
                                              FreshWindow(window), 61, BinaryOptionString,
                                              {{"grid", IDC_BP_GRID_STYLE1, 0},
                                               {"frame", IDC_BP_FRAME_STYLE0, 11},
                                               {"legend frame", IDC_BP_LEGEND_FRAME, 7},
                                               {"dotted grid", IDC_BP_DOTTED, 12}});
}

// Item 1 is the record named "Log", whose name differs from the first record's only in case.
TEST_F(BinaryPlotFixture, DoubleClickLoadsTheExactNameAndTheLogAxes) {
  ResetState();
  g_BinaryLogMode = 2;
  g_PlotDataText[0] = "10 100\r\n20 1000";
  std::snprintf(g_BinaryLegendTexts[0], kTextSize, "%s", "Upper");
  BinaryRecordTexts texts;
  texts.name = "Log";
  texts.title = "Upper";
  texts.limits[3] = "1000";
  std::string upper = "\\\r\n";
  for (const std::string& line : BinaryRecordLines(texts)) upper += line + "\r\n";
  // The state is cleared again before the file is written, so the window can only show what it
  // loads from it.
  ResetState();
  std::ofstream(data_.Atomdata() / "enbiplot.dat", std::ios::binary) << Record("log") + upper + "\\\r\n";

  DialogDriver d("BINARY");
  d.DoubleClick(IDC_BP_EXPERIMENTS, 1);
  EXPECT_EQ(d.Text(IDC_BP_TITLE), "Upper");
  EXPECT_EQ(d.Text(IDC_BP_DATA), "10 100\r\n20 1000");
  EXPECT_EQ(d.Text(IDC_BP_LEGEND_TEXT), "Upper");
  EXPECT_EQ(d.Text(IDC_BP_YMAX), "1000");
  EXPECT_EQ(g_BinaryLogMode, 2);
  EXPECT_EQ(d.Selection(IDC_BP_LOG_MODE), 2);
  EXPECT_EQ(d.MessageBoxes().size(), 0u);
}

// The shipped experiments were saved by the window itself. Their data:
// solubility of KNO3 and NaCl in water, g per 100 g water (CRC Handbook of
// Chemistry and Physics, aqueous solubility of inorganic compounds); vapour
// pressure of water (CRC Handbook, vapour pressure of water 0 to 370 degC);
// the Pb-Sn invariant points (ASM Handbook vol. 3, Alloy Phase Diagrams:
// melting points 327.5 and 231.9 degC, eutectic 183 degC at 61.9 wt % Sn,
// solubility limits 18.3 and 97.8 wt % Sn); the titration of 25.00 mL
// 0.100 M HCl with 0.100 M NaOH calculated with Kw = 1.0E-14; melting points
// from the element tables through the window's property generator.
TEST_F(BinaryPlotFixture, EveryShippedExperimentLoadsParsesAndSavesBackByteForByte) {
  // Each shipped record is applied, its set-1 table parsed under its own log mode with no fault
  // token, and it is saved back for the byte-for-byte comparison.
  experimentlist::CheckShippedExperiments(
      {"enbiplot.dat", "nobiplot.dat"}, 5,
      [](const Strings& fields) {
        ResetState();
        BinaryRecordTexts texts;
        ApplyBinaryRecord(fields, texts);
        PlotDataFault fault;
        EXPECT_EQ(ParsePlotTable(1, g_BinaryLogMode, g_BinaryPoints, &fault), 0);
        EXPECT_EQ(fault.set, -1) << fault.token;
        return BinaryRecordLines(texts);
      },
      g_BinaryPoints);
}
