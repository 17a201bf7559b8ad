#include "plots/plotdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/elements.h"
#include "core/numscan.h"
#include "plotdatafixture.h"

namespace {

using PlotDataTest = PlotDataFixture;

struct Case {
  const char* text;
  int rangeCheck;  // 0 ternary check, 1 none
  int count;
  float x0, y0;
  const char* label0;
  float angle0;
  float x1, y1;  // second point (or the unfinished X): checked when not -777
  const char* label1;
};

TEST_F(PlotDataTest, DataSetTexts) {
  const Case cases[] = {
      {"1 2 3 4", 1, 2, 1, 2, "", 0, 3, 4, ""},
      {"1 2 3", 1, 1, 1, 2, "", 0, 3, -777, "untouched"},
      {"1 2 [5]", 1, 1, 1, 2, "5 ", 0, -777, -777, "untouched"},
      {"1 2 Point A 3 4 Point B", 1, 2, 1, 2, "Point A", 0, 3, 4, "Point B"},
      {"1 2 Sample 5 B", 1, 1, 1, 2, "Sample 5 B", 0, -777, -777, "untouched"},
      {"7 70 Vinklet tekst[_90]", 1, 1, 7, 70, "Vinklet tekst", 900, -777, -777, "untouched"},
      {"8 80 Tallet er[123]", 1, 1, 8, 80, "Tallet er 123 ", 0, -777, -777, "untouched"},
      {"9 90 Tekst[-s][tf][_180] mer", 1, 1, 9, 90, "Tekst[-s][tf]", 1800, -777, -777, "untouched"},
      {"1 2 R\xE6v \xF8l \xE5s", 1, 1, 1, 2, "R\xE6v \xF8l \xE5s", 0, -777, -777, "untouched"},
      {"1\t2\r\nA\x01"
       "B",
       1, 1, 1, 2, "A B", 0, -777, -777, "untouched"},
      {"12", 1, 0, 12, -777, "untouched", 0, -777, -777, "untouched"},
      {"1 2 Red[Rs][bf] tail", 1, 1, 1, 2, "Red[Rs][bf]", 0, -777, -777, "untouched"},
      {"1 2 first 3 4 5 6 x y", 1, 3, 1, 2, "first", 0, 3, 4, ""},
      {"-1.5 2E-3 ok", 1, 1, -1.5f, 0.002f, "ok", 0, -777, -777, "untouched"},
      // Parting reaches back through every word of the number class before
      // a number, and on from one only through such words: the blanks after
      // a label join it to nothing but the last.
      {"1 2 A 3 E5 4", 1, 2, 1, 2, "E5", 0, 3, 4, ""},
      {"1 2 P  ", 1, 1, 1, 2, "P ", 0, -777, -777, "untouched"},
      // Words that only look like numbers in part stay labels.
      {"1 2 3rd C3S 2-methyl 4e", 1, 1, 1, 2, "3rd C3S 2-methyl 4e", 0, -777, -777, "untouched"},
      // Only too small for single precision: the nearest the table holds.
      {"1 3.72008E-44", 1, 1, 1, 3.72008E-44f, "", 0, -777, -777, "untouched"},
      {"1E-307 1E-50", 1, 1, 0, 0, "", 0, -777, -777, "untouched"},
      // Every value a float holds, however written, as the generator and
      // the files write them.
      {"1E37 9e37", 1, 1, 1e37f, 9e37f, "", 0, -777, -777, "untouched"},
      // An exponent mark 'E' ends its number before a label and parts it
      // from one before it.
      {"1 9E37 P 2E3 -5E-1 Q", 1, 2, 1, 9e37f, "P", 0, 2000, -0.5f, "Q"},
      {"1.23457E31 -1E36", 1, 1, 1.23457e31f, -1e36f, "", 0, -777, -777, "untouched"},
      {"3.4E38 -3.40282347E+38", 1, 1, 3.4e38f, -3.40282347e38f, "", 0, -777, -777, "untouched"},
      {"1e-40 -1.4E-45", 1, 1, 1e-40f, -1.4e-45f, "", 0, -777, -777, "untouched"},
      // Signed numbers, in every form the scanner reads.
      {"1 +5 -.5e-3 +.25E+2", 1, 2, 1, 5, "", 0, -0.0005f, 25, ""},
      {"+1 -2 Label", 1, 1, 1, -2, "Label", 0, -777, -777, "untouched"},
      // The ternary check: only points that get a label token are marked.
      {"60 50 Far", 0, 1, 60, 50, "[-s][-t]", 0, -777, -777, "untouched"},
      {"60 50 Far[il]", 0, 1, 60, 50, "Far[il]", 0, -777, -777, "untouched"},
      {"20 30 In -5 10 Out", 0, 2, 20, 30, "In", 0, -5, 10, "[-s][-t]"},
      {"60 50 Far", 1, 1, 60, 50, "Far", 0, -777, -777, "untouched"},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(c.text, c.rangeCheck), 0);
    EXPECT_EQ(table_->Count[0], c.count);
    EXPECT_FLOAT_EQ(table_->X[0][0], c.x0);
    EXPECT_FLOAT_EQ(table_->Y[0][0], c.y0);
    EXPECT_STREQ(table_->Label[0][0], c.label0);
    if (c.count > 0) {
      EXPECT_FLOAT_EQ(table_->Angle[0][0], c.angle0);
    }
    EXPECT_FLOAT_EQ(table_->X[0][1], c.x1);
    EXPECT_FLOAT_EQ(table_->Y[0][1], c.y1);
    EXPECT_STREQ(table_->Label[0][1], c.label1);
  }
}

// A token where a coordinate is read that is no number, or one written as
// a number that does not read (beyond what a float holds, or not a number
// at all), is never read as 0 or a label: its set draws no point and the
// first such token is named with where it begins in its set's text.
TEST_F(PlotDataTest, ATokenThatDoesNotReadDrawsNoPointOfItsSet) {
  const struct {
    const char* text;
    std::size_t offset;
    const char* token;
  } cases[] = {
      {"1,5 30 P 2", 0, "1,5"},
      {"?2 30 P 2", 0, "?2"},  // a letter Windows-1252 lacks
      {"3.5E38 30 P 2", 0, "3.5E38"},
      {"10 1e39", 3, "1e39"},
      {"10 -1e39", 3, "-1e39"},
      {"10 1e99999", 3, "1e99999"},
      {"Title 1 2", 0, "Title"},
      {"Two words 1 2", 0, "Two"},
      {"[5] 1 2", 0, "[5]"},
      // A number in brackets is label text in the Y place too, also in a
      // text with no blank, and is named, brackets and all.
      {"4[90] 1 2", 1, "[90]"},
      {"8 [-23]", 2, "[-23]"},
      {"5[3]", 1, "[3]"},
      {"5[3] 4", 1, "[3]"},
      {"5 [1 000] 4", 2, "[1 000]"},
      {"Tallet[5]", 0, "Tallet"},
      {"1 Title 2", 2, "Title"},
      // A small 'e' keeps a word in a label: "9e37 P" stands where Y is read.
      {"1 9e37 P", 7, "P"},
      // The token that does not read is named, not the good number before
      // it.
      {"1 +5x", 2, "+5x"},
      {"1 -.5e-3x", 2, "-.5e-3x"},
      {"1 ++5", 2, "++5"},
      // After a point, written as a number: alone, or a word of a label.
      {"10 20 P\r\n1,5 30 Q", 9, "1,5"},
      {"10 20 1.2.3 30 40", 6, "1.2.3"},
      {"10 20\r\n\r\n30 1,5e3", 12, "1,5e3"},
      {"10 20 pH 4,5", 9, "4,5"},
  };
  for (const auto& c : cases) {
    SetUp();
    SCOPED_TRACE(c.text);
    g_PlotDataText[2] = "1 2 3 4";
    g_PlotDataText[4] = c.text;
    g_PlotDataText[5] = "1 2,5";  // a later fault is not the one named
    PlotDataFault fault;
    EXPECT_EQ(ParsePlotTable(0, 0, *table_, &fault), 0);
    EXPECT_EQ(table_->Count[2], 2);
    EXPECT_EQ(table_->Count[4], 0);
    EXPECT_EQ(table_->Count[5], 0);
    EXPECT_EQ(fault.set, 4);
    EXPECT_EQ(fault.offset, c.offset);
    EXPECT_EQ(fault.token, c.token);
    EXPECT_EQ(std::string(c.text).substr(c.offset, std::strlen(c.token)), c.token);
  }
  SetUp();
  PlotDataFault none;
  g_PlotDataText[0] = "10 20 P\r\n30 40 Sample 5 B";
  ParsePlotTable(0, 0, *table_, &none);
  EXPECT_EQ(none.set, -1);
}

// In a set whose numbers stand on more than one line, a pair never takes
// its numbers from two lines: the line that leaves an X waiting for its Y
// is named by that X, and the set draws nothing ("3 NaN" would otherwise
// label (1, 2) "NaN" and draw (3, 5) and (6, 7), which nobody typed).
TEST_F(PlotDataTest, APairNeverTakesItsNumbersFromTwoLines) {
  const struct {
    const char* text;
    std::size_t offset;  // where the waiting X begins
    const char* place;
    const char* token;  // the X
    const char* label;  // the label right before it
  } halves[] = {
      {"1 2\r\n3 NaN\r\n5 6\r\n7 8", 5, "line 2, column 1", "3", ""},
      {"1 2\n3 NaN\n5 6\n7 8", 4, "line 2, column 1", "3", ""},
      {"1 2\r\n3\r\n5 6", 5, "line 2, column 1", "3", ""},
      {"1 2 3\r\n4 5", 4, "line 1, column 5", "3", ""},
      {"10 20 P 1\r\n30 40 Sample 5 B", 8, "line 1, column 9", "1", "P"},
      {"1 2\r\n3 4\r\n5", 10, "line 3, column 1", "5", ""},  // the last line's X waits for nothing
      {"\r\n  7\r\n8 9", 4, "line 2, column 3", "7", ""},
      {"1 2 Pr\xF8ve 1\r\n3 4 Pr\xF8ve 2", 10, "line 1, column 11", "1", "Pr\xF8ve"},
      // A word in the X place of the last line is refused as on any other.
      {"1 2\r\n3 4\r\nNaN 6", 14, "line 3, column 5", "6", "NaN"},
      {"1 2\r\nNaN 6\r\n3 4", 9, "line 2, column 5", "6", "NaN"},
      {"10 20\n30 40\nx 80", 14, "line 3, column 3", "80", "x"},
      {"1 2\r\n3 4\r\nNaN -6.5e1\r\n\r\n", 14, "line 3, column 5", "-6.5e1", "NaN"},
      {"1 2\r\n3 4\r\nSample A 2", 19, "line 3, column 10", "2", "Sample A"},
      {"1 2 Note\r\n6", 10, "line 2, column 1", "6", "Note"},
      // The label as typed: a number in brackets keeps them, a line break
      // is a blank.
      {"1 2\r\n[3] 4", 9, "line 2, column 5", "4", "[3]"},
      {"1 2\r\n[3] 4\r\n5 6", 9, "line 2, column 5", "4", "[3]"},
      {"1 2\r\nSample [1] 5", 16, "line 2, column 12", "5", "Sample [1]"},
      {"1 2\r\nA\r\nB 5", 10, "line 3, column 3", "5", "A B"},
      // Blanks after the last number join it to nothing.
      {"1 2\r\n3 4\r\n5  ", 10, "line 3, column 1", "5", ""},
      {"1 2\r\n3 4\r\nx 5 \x01", 12, "line 3, column 3", "5", "x"},
  };
  for (const auto& c : halves) {
    SetUp();
    SCOPED_TRACE(c.text);
    g_PlotDataText[1] = "1 2 3 4";
    g_PlotDataText[3] = c.text;
    g_PlotDataText[4] = "1 2\r\n3";  // a later fault is not the one named
    PlotDataFault fault;
    EXPECT_EQ(ParsePlotTable(1, 0, *table_, &fault), 0);
    EXPECT_EQ(table_->Count[1], 2);
    EXPECT_EQ(table_->Count[3], 0);
    EXPECT_EQ(table_->Count[4], 0);
    EXPECT_EQ(fault.set, 3);
    EXPECT_TRUE(fault.halfPair);
    EXPECT_EQ(fault.offset, c.offset);
    EXPECT_EQ(TablePlaceAt(c.text, fault.offset, true), c.place);
    EXPECT_EQ(fault.token, c.token);
    EXPECT_EQ(fault.label, c.label);
  }
  // Whole pairs line by line, labels after them or on lines of their own,
  // blank lines, and a set of one line read as a list, keep their reading.
  const struct {
    const char* text;
    int count;
    float lastX, lastY;
    const char* label0;
  } wholes[] = {
      {"1 2 Point A\r\n3 4 Point B", 2, 3, 4, "Point A"},
      {"1 2\r\n\r\n3 4\r\n", 2, 3, 4, ""},
      {"1 2 x 3 4", 2, 3, 4, "x"},
      {"1 2 3", 1, 1, 2, ""},
      {"1 2 3\r\n", 1, 1, 2, ""},
      {"1 2\r\nlabel on its own line\r\n3 4", 2, 3, 4, "label on its own line"},
      // A label after a complete pair on its line, a number in brackets,
      // and a last line with a pair of its own after the word.
      {"1 2\r\n3 4 Sample 2", 2, 3, 4, ""},
      {"1 2\r\n3 4\r\nSample [2]", 2, 3, 4, ""},
      {"1 2\r\n3 4\r\nSample[2]\r\n", 2, 3, 4, ""},
      {"1 2\r\n3 4\r\n[3] [4]", 2, 3, 4, ""},
      {"1 2\r\n3 4\r\nSample [1] [5]", 2, 3, 4, ""},
      {"1 2\r\n3 4\r\nNaN 6 7", 3, 6, 7, ""},
      {"1 2 3 4 NaN 6", 2, 3, 4, ""},
      {"1 2 3 \x01", 1, 1, 2, ""},
      {"60 \x01", 0, 0, 0, ""},
  };
  for (const auto& c : wholes) {
    SetUp();
    SCOPED_TRACE(c.text);
    g_PlotDataText[0] = c.text;
    PlotDataFault fault;
    ParsePlotTable(1, 0, *table_, &fault);
    EXPECT_EQ(fault.set, -1);
    ASSERT_EQ(table_->Count[0], c.count);
    if (c.count == 0) continue;  // a lone X
    EXPECT_EQ(table_->X[0][c.count - 1], c.lastX);
    EXPECT_EQ(table_->Y[0][c.count - 1], c.lastY);
    EXPECT_STREQ(table_->Label[0][0], c.label0);
  }
}

TEST_F(PlotDataTest, LogarithmicAxes) {
  // log10 of X only: the 0 is refused and its cell keeps what it held, the
  // point still counts.
  EXPECT_EQ(Parse("0 5 1 5", 1, 1), 1);
  EXPECT_EQ(table_->Count[0], 2);
  EXPECT_FLOAT_EQ(table_->X[0][0], -777.0f);
  EXPECT_FLOAT_EQ(table_->Y[0][0], 5.0f);
  EXPECT_FLOAT_EQ(table_->X[0][1], 0.0f);
  SetUp();
  EXPECT_EQ(Parse("100 1000 0.01 -3", 1, 3), 1);
  EXPECT_FLOAT_EQ(table_->X[0][0], 2.0f);
  EXPECT_FLOAT_EQ(table_->Y[0][0], 3.0f);
  EXPECT_FLOAT_EQ(table_->X[0][1], -2.0f);
  EXPECT_FLOAT_EQ(table_->Y[0][1], -777.0f);
  SetUp();
  EXPECT_EQ(Parse("100 1000", 1, 2), 0);
  EXPECT_FLOAT_EQ(table_->X[0][0], 100.0f);
  EXPECT_FLOAT_EQ(table_->Y[0][0], 3.0f);
}

TEST_F(PlotDataTest, LongLabelsAndTokens) {
  const std::string filler(60, 'a');  // labels of 100 to 200 characters
  struct Long {
    std::string label;
    int language;
    const char* stored;
  } cases[] = {
      {filler + "[Rs]" + filler + "[3s]", kLanguageEnglish, "Max 100 chars[Rs]"},
      {filler + filler + "[Rs][3s]", kLanguageNorwegian, "Max 100 tegn[Rs]"},
      {filler + "[Rs][-t]" + filler, kLanguageEnglish, ""},
      {filler + "[sf][il][1s][hf]" + filler, kLanguageEnglish, "Max 100 chars[1s][hf][sf][il]"},
      {std::string(99, 'b'), kLanguageEnglish, nullptr},  // under 100: kept whole
  };
  for (const Long& c : cases) {
    SetUp();
    g_LanguageCode = c.language;
    Parse("1 2 " + c.label);
    EXPECT_STREQ(table_->Label[0][0], c.stored ? c.stored : c.label.c_str());
  }
  // A word of any length is a label: one of 300 characters shows the note,
  // and the points after it are read.
  for (std::size_t length : {200u, 201u, 300u}) {
    SetUp();
    Parse("1 2 " + std::string(length, 'c') + "[Rs] 3 4");
    EXPECT_EQ(table_->Count[0], 2) << length;
    EXPECT_STREQ(table_->Label[0][0], "Max 100 chars[Rs]") << length;
    EXPECT_EQ(table_->X[0][1], 3.0f) << length;
  }
}

TEST_F(PlotDataTest, PrintableCharactersAndLimits) {
  // A text using all 95 printable characters has no free joiner: the
  // underscore joins the words, so an underscore typed in a label shows as
  // a blank.
  std::string all;
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  Parse("1 2 a_b " + all);
  EXPECT_EQ(table_->Count[0], 1);
  EXPECT_EQ(std::string(table_->Label[0][0]).substr(0, 5), "a b  ");

  // 1004 points: the last is never read.
  std::string many;
  for (int i = 0; i < 1004; ++i) many += std::to_string(i) + " " + std::to_string(2 * i) + " ";
  SetUp();
  Parse(many);
  EXPECT_EQ(table_->Count[0], PLOT_MAX_POINTS);
  EXPECT_FLOAT_EQ(table_->X[0][1002], 1002.0f);
  EXPECT_FLOAT_EQ(table_->X[0][1003], -777.0f);

  // Only the first 30006 characters count.
  SetUp();
  // Characters 30005 and 30006 are "3 ": the 3 is an X without its Y.
  Parse("1 2 " + std::string(30000, ' ') + "3 4 5 6");
  EXPECT_EQ(table_->Count[0], 1);
  EXPECT_FLOAT_EQ(table_->X[0][1], 3.0f);
  EXPECT_FLOAT_EQ(table_->Y[0][1], -777.0f);

  // Every set is parsed on its own.
  SetUp();
  g_PlotDataText[3] = "5 6 Three";
  Parse("1 2");
  EXPECT_EQ(table_->Count[0], 1);
  EXPECT_EQ(table_->Count[3], 1);
  EXPECT_STREQ(table_->Label[3][0], "Three");
  EXPECT_EQ(table_->Count[5], 0);
}

TEST_F(PlotDataTest, RandomTextsStayInsideTheLimits) {
  std::mt19937 gen(1214);
  const char kNumberish[] = "0123456789-.E[]_ ";
  for (int n = 0; n < 300; ++n) {
    for (int s = 0; s < PLOT_SET_COUNT; ++s) {
      const int length = static_cast<int>(gen() % (n % 10 == 0 ? 30010 : 400));
      std::string text(length, ' ');
      for (char& c : text)
        c = (n % 2) ? kNumberish[gen() % (sizeof kNumberish - 1)] : static_cast<char>(gen() % 256);
      g_PlotDataText[s] = text;
    }
    const int result = ParsePlotTable(n % 3 == 0 ? 0 : 1, n % 4, *table_);
    EXPECT_TRUE(result == 0 || result == 1);
    for (int s = 0; s < PLOT_SET_COUNT; ++s) {
      ASSERT_GE(table_->Count[s], 0);
      ASSERT_LE(table_->Count[s], PLOT_MAX_POINTS);
      for (int i = 0; i < table_->Count[s]; ++i) ASSERT_LE(std::strlen(table_->Label[s][i]), 100u);
    }
  }
}

}  // namespace

namespace {

TEST_F(PlotDataTest, CoordinatesAreTheNumberScannersValues) {
  // The first token of a set is always a coordinate: its value must be the
  // number scanner's reading of every value a float holds, whatever the
  // token; one the scanner refuses so draws no point.
  std::mt19937 gen(42);
  const char kChars[] = "0123456789-+.eE";
  for (int n = 0; n < 8000; ++n) {
    std::string token(1 + gen() % 40, '0');
    for (char& c : token) c = kChars[gen() % (sizeof kChars - 1)];
    if (n % 3 == 0)
      token =
          std::to_string(static_cast<int>(gen() % 100000) - 50000) + "." + std::to_string(gen() % 1000000);
    std::string text = token, numberText;
    char following = '\0';
    int rangeClass = 0, position = 0;
    double expected = 0.0;
    const bool reads = ParseNumber(text, numberText, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_FLOAT_VALUE,
                                   following, rangeClass, position, expected) == 0;
    SetUp();
    Parse(token + " 1");
    ASSERT_EQ(table_->Count[0], reads ? 1 : 0) << token;
    ASSERT_EQ(table_->X[0][0], reads ? static_cast<float>(expected) : -777.0f) << token;
  }
}

}  // namespace
