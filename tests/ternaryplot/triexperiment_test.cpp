// Saved ternary experiments: the record codec without a window, damaged
// records, the list editing and loading through the window, and the shipped
// experiment files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experimentlist.h"
#include "ternaryfixture.h"
#include "ternaryplot/triexperiment.h"

using namespace ternary;

namespace {

using Strings = std::vector<std::string>;

// Clears every part of the plot state that a record carries: layout, curves, seeds, cross boxes,
// data sets, title and current set. TernaryRecordLines reads these globals and ApplyTernaryRecord
// writes them, so each codec test resets them first.
void ResetState() {
  ResetTernaryLayout();
  ResetTernaryCurves(0);
  ResetTernarySeeds();
  ResetTernaryCrossBoxes();
  ResetTernaryDataSets();
  g_TernaryTitleText[0] = '\0';
  g_TernaryCurrentSet = 0;
}

// A state that uses every kind of line.
void FillState() {
  ResetState();
  // Curve 3 is filled to CURVE_MAX_POINTS. X starts at 8300 and climbs by 400, and Y starts at
  // 26600 and falls by 100. The curve's line, lines[4], then begins with these two numbers, and
  // X[48] = 8300 + 400 * 48 can be checked after the load.
  PlotCurve& c = g_TernaryCurves[3];
  c.Count = CURVE_MAX_POINTS;
  for (int i = 0; i < c.Count; ++i) {
    c.X[i] = 8300 + 400 * i;
    c.Y[i] = 26600 - 100 * i;
  }
  c.Connect = 1;
  c.Width = 4;
  c.Color = 22;
  c.Poly = 1;
  // Seeds are {X, Y, Colour}. Slot 59 is filled so that the last seed the damaged-record test
  // checks is also covered by the round trip.
  g_TernaryFillSeeds[0] = {12000, 20000, 7};
  g_TernaryFillSeeds[59] = {18300, 9000, 3};
  g_TernarySetInterpolation[2] = 1;
  g_TernarySetInterpColor[2] = 11;
  g_TernarySetInterpWidth[2] = 5;
  g_TernarySetFillColor[4] = 9;
  g_TernarySetSymbolMode[1] = 2;
  g_TernaryGridScaleMode = 2;
  g_TernaryFrameWidth = 3;
  g_TernaryCrossPlotAC = 1;
  g_TernaryLegendX = 512;
  g_TernaryLegendY = 33;
  g_TernaryCrossBoxes[1].Left = 777;
  g_TernaryCrossBoxes[2].Top = 444;
  std::snprintf(g_TernaryTitleText, TEXT_FIELD, "%s", "\\Title");
  std::snprintf(g_TernaryLegendTexts[5], TEXT_FIELD, "%s", "Legend \xE6\xF8\xE5");
  g_PlotDataText[0] = "10 20 Bl\xE5 \\ x\r\n30 40\r\n";
  g_PlotDataText[5] = "1 2";
}

}  // namespace

TEST(TernaryExperimentCodec, FullStateRoundTripsAndSavesTheSameLines) {
  FillState();
  TernaryRecordTexts texts;
  texts.name = "\\Name";
  texts.axis[1] = "B axis";
  texts.corner[2] = "SiO\xB2";
  const Strings lines = TernaryRecordLines(texts);
  // Each record is a fixed 99 lines. Curve i sits on lines[1 + i], the seeds on lines[59], the
  // title on lines[60] and the options on lines[61].
  ASSERT_EQ(lines.size(), 99u);
  for (const std::string& line : lines) {
    EXPECT_FALSE(IsMarkerLine(line)) << line;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  }
  EXPECT_EQ(lines[0], " Name");
  EXPECT_EQ(lines[4].substr(0, 26), "1 4 22 0 0 0 8300 26600 87");
  EXPECT_EQ(lines[31].substr(0, 8), "0 0 0 1 ");
  // Interpolation widths are saved as four-digit fields, one per set. Set 3, index 2, carries the
  // 5 set in FillState.
  EXPECT_EQ(lines[57], "0002 0002 0005 0002 0002 0002");
  // Unused seed slots are saved with X = -1. That is why seed 1 reads back as -1 below.
  EXPECT_EQ(lines[59].substr(0, 24), "0 0 0 7 12000 20000 0 -1");
  EXPECT_EQ(lines[60], " Title");
  EXPECT_EQ(lines[68],
            "10 20 Bl\xE5   x\x07"
            "30 40\x07");

  ResetState();
  TernaryRecordTexts loaded;
  ApplyTernaryRecord(lines, loaded);
  EXPECT_EQ(loaded.name, " Name");
  EXPECT_EQ(loaded.title, " Title");
  EXPECT_EQ(loaded.corner[2], "SiO\xB2");
  EXPECT_EQ(g_PlotDataText[0], "10 20 Bl\xE5   x\r\n30 40\r\n");
  EXPECT_EQ(g_TernaryCurves[3].Count, 49);
  EXPECT_EQ(g_TernaryCurves[3].X[48], 8300 + 400 * 48);
  EXPECT_EQ(g_TernaryCurves[3].Poly, 1);
  EXPECT_EQ(g_TernaryFillSeeds[1].X, -1);
  EXPECT_EQ(g_TernaryFillSeeds[59].Color, 3);
  EXPECT_EQ(g_TernaryFrameWidth, 3);
  EXPECT_EQ(g_TernaryCrossBoxes[2].Top, 444);
  EXPECT_STREQ(g_TernaryLegendTexts[5], "Legend \xE6\xF8\xE5");
  // Saving what was loaded gives the same 99 lines again, so a load and save pass changes nothing.
  EXPECT_EQ(TernaryRecordLines(loaded), lines);
}

// Builds the 50-character option string, then loads a record whose only non-empty line is the
// options. This checks which digit drives which setting.
TEST(TernaryExperimentCodec, OptionDigitsAndTheCurrentSet) {
  ResetState();
  g_TernaryCurrentSet = 4;  // set 5
  g_TernaryFillColorMode = 1;
  std::string options = TernaryOptionString();
  EXPECT_EQ(options.size(), 50u);
  EXPECT_EQ(options[1], '0');
  EXPECT_EQ(options[30], '1');
  EXPECT_EQ(options[34], '1');

  Strings lines(99);
  options[30] = '1';
  options[34] = '0';
  options[1] = '3';
  lines[61] = options;
  TernaryRecordTexts texts;
  ApplyTernaryRecord(lines, texts);
  // Position 30 is also '1' here, yet the fill colour mode follows position 34 alone.
  EXPECT_EQ(g_TernaryFillColorMode, 0);  // position 34 decides
  // The digit 3 at position 1 is ignored. Loading always selects set index 0, whatever set was
  // current when saved.
  EXPECT_EQ(g_TernaryCurrentSet, 0);     // always set 1
}

TEST(TernaryExperimentCodec, DamagedRecordStaysWithinTheState) {
  ResetState();
  g_TernaryThinLineAll = 2;
  g_TernaryArrowWidth = 1;
  // Every line except the ones set below stays empty, so the loader must accept blank lines for
  // every other field.
  Strings lines(99);
  // Width 9 and colour 9999 are out of range. Eighty pairs are more than a curve holds. The
  // asserts expect CURVE_MAX_POINTS points, with Y[48] = 2 * 48 = 96, width 2 and colour 0.
  lines[1] = "1 9 9999 0 0 0";
  for (int i = 0; i < 80; ++i) lines[1] += " " + std::to_string(i) + " " + std::to_string(2 * i);
  lines[2] = "x y z 0 0 0 5";  // half a pair, non-numbers
  // Widths 9 and -3 read back as 2, and 4 is kept. The expected fallback of 2 matches the
  // g_TernaryThinLineAll value set above.
  lines[57] = "0009 -003 0004";
  // The leading three numbers 7, 99 and -5 are expected to leave edit mode, current curve and
  // current seed at 0. In each triplet "9999 j 1" the colour comes first. So seed 59 takes X = 59,
  // and its colour 9999 becomes 0.
  lines[59] = "7 99 -5";
  for (int j = 0; j < 70; ++j) lines[59] += " 9999 " + std::to_string(j) + " 1";
  lines[60] = std::string(300, 'T');
  std::string options(50, '0');
  options[33] = '8';  // no such arrow width
  options[13] = 'x';
  lines[61] = options;
  // 40000 \x07 characters would expand to 80000 bytes of CRLF. Both data lines are expected to be
  // cut to 30006 bytes, the title and a legend text to 255.
  lines[68] = std::string(40000, '\x07');
  lines[69] = std::string(40000, 'd');
  lines[78] = std::string(400, 'L');
  TernaryRecordTexts texts;
  ApplyTernaryRecord(lines, texts);

  EXPECT_EQ(g_TernaryCurves[0].Count, CURVE_MAX_POINTS);
  EXPECT_EQ(g_TernaryCurves[0].Y[48], 96);
  EXPECT_EQ(g_TernaryCurves[0].Width, 2);
  EXPECT_EQ(g_TernaryCurves[0].Color, 0);
  EXPECT_EQ(g_TernaryCurves[1].Count, 0);
  EXPECT_EQ(g_TernaryCurves[1].Connect, 0);
  EXPECT_EQ(g_TernaryCurves[1].Width, 2);
  EXPECT_EQ(g_TernarySetInterpWidth[0], 2);
  EXPECT_EQ(g_TernarySetInterpWidth[1], 2);
  EXPECT_EQ(g_TernarySetInterpWidth[2], 4);
  EXPECT_EQ(g_TernaryEditMode, 0);
  EXPECT_EQ(g_TernaryCurrentCurve, 0);
  EXPECT_EQ(g_TernaryCurrentSeed, 0);
  EXPECT_EQ(g_TernaryFillSeeds[59].X, 59);
  EXPECT_EQ(g_TernaryFillSeeds[59].Color, 0);
  EXPECT_EQ(texts.title.size(), 255u);
  EXPECT_EQ(g_TernaryArrowWidth, 1);
  EXPECT_EQ(g_TernarySetSymbolMode[0], 0);
  EXPECT_EQ(g_PlotDataText[0].size(), 30006u);
  EXPECT_EQ(g_PlotDataText[1].size(), 30006u);
  EXPECT_EQ(std::string(g_TernaryLegendTexts[0]).size(), 255u);
}

// ---- Through the window ----------------------------------------------------------------

namespace {

// Builds one record as file bytes: a lone backslash line as the marker, then the encoded lines,
// each ending in CRLF. The lines come from the current globals, so callers change state between
// calls to get different records.
std::string Record(const std::string& name) {
  TernaryRecordTexts texts;
  texts.name = name;
  texts.axis[0] = name;  // work of its own
  std::string bytes = "\\\r\n";
  for (const std::string& line : TernaryRecordLines(texts)) bytes += line + "\r\n";
  return bytes;
}

}  // namespace

// The shared list checker gets the list, name, insert, replace and delete controls plus the
// caption "VALDRO", and opens a fresh window through the lambda.
TEST_F(TernaryFixture, ExperimentListEditing) {
  experimentlist::CheckListEditing(data_.Atomdata() / "entrplot.dat",
                                   {IDC_TP_EXPERIMENTS, IDC_TP_EXPERIMENT_NAME, IDC_TP_BEFORE, IDC_TP_AFTER,
                                    IDC_TP_REPLACE, IDC_TP_DELETE_EXPERIMENT, "VALDRO"},
                                   Record, [this]() -> DialogDriver& { return Open(); });
}

TEST_F(TernaryFixture, AFileChangedRetryKeepsTheOthersSaveAndTheTyping) {
  experimentlist::CheckFileChangedRetry(data_.Atomdata() / "entrplot.dat",
                                        {IDC_TP_EXPERIMENTS, IDC_TP_EXPERIMENT_NAME, IDC_TP_BEFORE,
                                         IDC_TP_AFTER, IDC_TP_REPLACE, IDC_TP_DELETE_EXPERIMENT, "VALDRO"},
                                        Record, [this]() -> DialogDriver& { return Open(); },
                                        {{"title", IDC_TP_TITLE, 60},
                                         {"axis text A", IDC_TP_AXIS_A, 62},
                                         {"corner name C", IDC_TP_CORNER_C, 67},
                                         {"data of set 1", IDC_TP_DATA, 68},
                                         {"data of set 2", kNoControl, 69}});
}

// One turns the grid on, the other the legend's frame off: both stay.
TEST_F(TernaryFixture, AFileChangedRetryKeepsTheOthersOptionsAndTheWindows) {
  experimentlist::CheckFileChangedOptionRetry(
      data_.Atomdata() / "entrplot.dat",
      {IDC_TP_EXPERIMENTS, IDC_TP_EXPERIMENT_NAME, IDC_TP_BEFORE, IDC_TP_AFTER, IDC_TP_REPLACE,
       IDC_TP_DELETE_EXPERIMENT, "VALDRO"},
      Record, [this]() -> DialogDriver& { return Open(); }, 61, TernaryOptionString,
      {{"grid", IDC_TP_GRID, 0},
       {"legend frame", IDC_TP_LEGEND_FRAME, 28},
       {"dotted grid", IDC_TP_DOTTED, 8}});
}

TEST_F(TernaryFixture, DoubleClickLoadsTheExactNameAndSetsTheControls) {
  // The upper record is built with title "Upper", data and legend. After a reset the lower one
  // gets only title "Lower". The file holds "alloy" first, then "Alloy", then a closing marker
  // line.
  ResetState();
  g_PlotDataText[0] = "20 30 Bi";
  g_TernarySetInterpColor[0] = 5;
  g_TernarySetInterpolation[0] = 1;
  std::snprintf(g_TernaryLegendTexts[0], TEXT_FIELD, "%s", "Eutectics");
  std::snprintf(g_TernaryTitleText, TEXT_FIELD, "%s", "Upper");
  const std::string upper = Record("Alloy");
  ResetState();
  std::snprintf(g_TernaryTitleText, TEXT_FIELD, "%s", "Lower");
  WriteExperiments("entrplot.dat", Record("alloy") + upper + "\\\r\n");

  DialogDriver& d = Open();
  // Fill mode is picked before the load, so the asserts show that loading returns the mode to 0.
  d.Select(IDC_TP_MODE, 1);
  // Index 1 is "Alloy". The name differs from "alloy" only in case, so the loaded title shows the
  // exact name was matched.
  d.DoubleClick(IDC_TP_EXPERIMENTS, 1);
  EXPECT_EQ(d.Text(IDC_TP_TITLE), "Upper");
  EXPECT_EQ(d.Text(IDC_TP_EXPERIMENT_NAME), "Alloy");
  EXPECT_EQ(d.Text(IDC_TP_DATA), "20 30 Bi");
  EXPECT_EQ(d.Text(IDC_TP_LEGEND_TEXT), "Eutectics");
  EXPECT_EQ(d.Selection(IDC_TP_INTERP_COLOR), 5);
  EXPECT_EQ(d.Selection(IDC_TP_INTERPOLATION), 1);
  EXPECT_EQ(d.Selection(IDC_TP_MODE), 0);
  EXPECT_EQ(g_TernaryEditMode, 0);
  EXPECT_EQ(d.MessageBoxes().size(), 0u);
}

// The shipped experiments were saved by the window itself. Their data: the
// Bi-Pb-Sn binary eutectics (Bi-Sn 57 wt % Bi, 139 degC; Bi-Pb 55.5 wt % Bi,
// 125 degC (OECD/NEA lead-bismuth eutectic handbook); Pb-Sn 61.9 wt % Sn,
// 183 degC) and the ternary eutectic 52.5 Bi,
// 32.0 Pb, 15.5 Sn at 95 degC (ASM Handbook vol. 3; CRC Handbook, low-melting
// alloys, with Rose's metal 50/25/25, 98 degC); CaO-SiO2-Al2O3 of typical
// binders (Taylor, Cement Chemistry, 1997; Lothenbach, Scrivener and Hooton,
// Cem. Concr. Res. 41 (2011) 1244) scaled to the three oxides, and pure
// phases by stoichiometry with IUPAC atomic weights; the soil texture classes
// and boundaries of the USDA soil texture triangle (Soil Survey Manual, USDA
// Handbook 18).
TEST_F(TernaryFixture, EveryShippedExperimentLoadsParsesAndSavesBackByteForByte) {
  experimentlist::CheckShippedExperiments(
      {"entrplot.dat", "notrplot.dat"}, 3,
      [](const Strings& fields) {
        // Each record must load, its set 0 table must parse with no fault (fault.set stays -1),
        // and re-encoding must return the fields for a byte-for-byte comparison.
        ResetState();
        TernaryRecordTexts texts;
        ApplyTernaryRecord(fields, texts);
        PlotDataFault fault;
        EXPECT_EQ(ParsePlotTable(0, 0, g_TernaryPoints, &fault), 0);
        EXPECT_EQ(fault.set, -1) << fault.token;
        return TernaryRecordLines(texts);
      },
      g_TernaryPoints);
}
