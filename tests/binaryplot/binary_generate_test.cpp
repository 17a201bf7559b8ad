// Data sets generated from f(x) or an element property, and the help text.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "binaryfixture.h"
#include "decimalrows.h"
#include "shell/recordeditor.h"

using namespace binaryplot;

namespace {

class BinaryGenerate : public BinaryPlotFixture {
 protected:
  BinaryGenerate() {
    WriteSettings({{118, 0}});
    d_ = std::make_unique<DialogDriver>("BINARY");
    g_CalcAngleMode = 1;  // the settings file said degrees
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::string text = d_->Text(IDC_BP_DATA);
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
      rows.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return rows;
  }
  const std::string* RowOf(const std::vector<std::string>& rows, const std::string& z) {
    for (const std::string& r : rows)
      if (r.compare(0, z.size() + 1, z + " ") == 0) return &r;
    return nullptr;
  }
  GlobalGuard<int> radians_{g_CalcAngleMode, 1};
  std::unique_ptr<DialogDriver> d_;
};

// What lies beyond the 16th decimal place of x's double, times 1E16.
double Beyond16thPlace(double x) { return 1e16 * x - std::floor(1e16 * x); }

std::string G(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%G", v);
  return b;
}

}  // namespace

TEST_F(BinaryGenerate, FunctionTableOverTheDefaultRange) {
  for (int radians : {1, 0}) {
    g_CalcAngleMode = radians;
    d_->SetText(IDC_BP_XMIN, "");
    d_->SetText(IDC_BP_XMAX, "");
    d_->SetText(IDC_BP_POINTS, "");
    d_->SetText(IDC_BP_FUNCTION, "sin(x)");
    d_->Click(IDC_BP_GENERATE);
    EXPECT_EQ(d_->Text(IDC_BP_XMIN), "-10");
    EXPECT_EQ(d_->Text(IDC_BP_XMAX), "10");
    EXPECT_EQ(d_->Text(IDC_BP_POINTS), "10");
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    // sin(-10 rad) = 0.544021, sin(-10 degrees) = -0.173648.
    EXPECT_EQ(rows[0], radians ? "-10        0.544021" : "-10        -0.173648");
    EXPECT_EQ(rows[1].substr(0, 8), "-7.77778");  // steps of 20/9
    EXPECT_EQ(rows[9].substr(0, 2), "10");
  }
  d_->Paint();
  EXPECT_EQ(d_->Text(IDC_BP_XMIN), "-10");
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "10");
  EXPECT_EQ(d_->Text(IDC_BP_YMIN), G(std::sin(-10.0 * M_PI / 180)));
}

// Each generated row shows the x that the typed X-min, X-max and count
// make in decimal, 0 as "0" (from -0.3 to 0.7 a binary step makes it
// 5.55112E-17), the last at X-max, and its value is taken at that x: every
// X-min from -3.0 to 3.0 by 0.1, in steps of 0.1, 0.2, 0.25 and 0.05,
// compared with the rows written out from the digits.
TEST_F(BinaryGenerate, EachRowShowsTheDecimalTheRangeMakes) {
  const long long steps[] = {10, 20, 25, 5};  // hundredths
  for (long long step : steps) {
    const int rows = static_cast<int>(600 / step) + 1;
    for (long long tenths = -30; tenths <= 30; ++tenths) {
      const long long first = tenths * 10, last = first + (rows - 1) * step;
      d_->SetText(IDC_BP_XMIN, DecimalText(first, 2));
      d_->SetText(IDC_BP_XMAX, DecimalText(last, 2));
      d_->SetText(IDC_BP_POINTS, std::to_string(rows));
      const bool valueToo = tenths % 3 == 0;
      d_->SetText(IDC_BP_FUNCTION, valueToo ? "1E16*x-floor(1E16*x)" : "x");
      d_->Click(IDC_BP_GENERATE);
      EXPECT_EQ(d_->Text(IDC_BP_DATA),
                DecimalRows(first, step, 2, rows, valueToo ? Beyond16thPlace : nullptr))
          << DecimalText(first, 2) << " to " << DecimalText(last, 2) << " in " << rows;
    }
  }
  // The case as a pupil meets it: from -0.3 to 0.7 in 11 points.
  d_->SetText(IDC_BP_XMIN, "-0.3");
  d_->SetText(IDC_BP_XMAX, "0.7");
  d_->SetText(IDC_BP_POINTS, "11");
  d_->SetText(IDC_BP_FUNCTION, "x");
  d_->Click(IDC_BP_GENERATE);
  const auto shown = Rows();
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown[3], "0          0");
  EXPECT_EQ(shown[10], "0.7        0.7");
}

// The count of points is read in its range, 10 to 1001: one outside it,
// however written, is refused naming the range, and the data set and the
// field stay as they were; none is held to the range without a word.
TEST_F(BinaryGenerate, PointCountIsReadInItsRange) {
  d_->SetText(IDC_BP_FUNCTION, "x*x");
  d_->SetText(IDC_BP_POINTS, "12");
  d_->Click(IDC_BP_GENERATE);
  const std::string before = d_->Text(IDC_BP_DATA);
  ASSERT_EQ(Rows().size(), 12u);
  struct Case {
    std::int32_t language;
    const char* typed;
    std::size_t rows;  // 0: refused
    const char* why;
  } cases[] = {
      {kLanguageEnglish, "10000", 0, "Too large: a whole number from 10 to 1001."},
      {kLanguageEnglish, "1e4", 0, "Too large: a whole number from 10 to 1001."},
      {kLanguageEnglish, "9e37", 0, "Too large: a whole number from 10 to 1001."},
      {kLanguageNorwegian, "5000", 0, "For stort: et heltall fra 10 til 1001."},
      {kLanguageEnglish, "3", 0, "Too small: a whole number from 10 to 1001."},
      {kLanguageNorwegian, "-5", 0, "For lite: et heltall fra 10 til 1001."},
      {kLanguageEnglish, "1e2", 0, "Write the whole number in digits: 100, not 1e2."},
      {kLanguageEnglish, "2,5", 0, "Not a whole number: \"2,5\"."},
      {kLanguageEnglish, "1001", 1001, ""},
      {kLanguageEnglish, "10", 10, ""},
      {kLanguageNorwegian, "25", 25, ""},
      {kLanguageEnglish, "", 10, ""},  // a blank count is the least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g_LanguageCode = c.language;
    d_->SetText(IDC_BP_DATA, before);
    d_->SetText(IDC_BP_POINTS, c.typed);
    d_->ClearMessageBoxes();
    d_->Click(IDC_BP_GENERATE);
    if (c.rows == 0) {
      ASSERT_EQ(d_->MessageBoxes().size(), 1u);
      EXPECT_EQ(d_->MessageBoxes()[0].text,
                IllegalNumberText(c.language == kLanguageEnglish) + "\n\nPts: " + c.typed + "\n" + c.why);
      EXPECT_EQ(d_->Text(IDC_BP_POINTS), c.typed);
      EXPECT_EQ(d_->Text(IDC_BP_DATA), before);
      continue;
    }
    EXPECT_TRUE(d_->MessageBoxes().empty());
    EXPECT_EQ(Rows().size(), c.rows);
    EXPECT_EQ(d_->Text(IDC_BP_POINTS), std::to_string(c.rows));
  }
}

TEST_F(BinaryGenerate, ElementPropertiesAgainstTheAtomicNumber) {
  d_->SetText(IDC_BP_FUNCTION, "Melting point(C)+Symbol");
  d_->Click(IDC_BP_GENERATE);
  auto rows = Rows();
  std::size_t withValue = 0;
  for (const ElementRecord& e : g_ElementTable)
    withValue += e.MeltingPoint != -999.0f && e.MeltingPoint != -1.0f;
  EXPECT_EQ(rows.size(), withValue);
  EXPECT_LT(withValue, 103u);
  // Tin melts at 231.93 C (CRC Handbook).
  const std::string* tin = RowOf(rows, "50");
  ASSERT_NE(tin, nullptr);
  EXPECT_EQ(*tin, "50    231.928 Sn ");
  // Tin has ten stable isotopes; the English list spells the entry
  // without the hyphen.
  d_->SetText(IDC_BP_FUNCTION, "Number of stable isotopes+Name");
  d_->Click(IDC_BP_GENERATE);
  rows = Rows();
  ASSERT_NE(RowOf(rows, "50"), nullptr);
  EXPECT_EQ(*RowOf(rows, "50"), "50    10 Tin");
  d_->SetText(IDC_BP_FUNCTION, "Melting point(C)*sin(x)");
  d_->Click(IDC_BP_GENERATE);
  rows = Rows();
  ASSERT_NE(RowOf(rows, "50"), nullptr);
  EXPECT_EQ(*RowOf(rows, "50"), "50    " + G(231.928f * std::sin(50.0)));
}

TEST_F(BinaryGenerate, NorwegianNamesComeFromTheTable) {
  g_LanguageCode = kLanguageNorwegian;
  WriteSettings({});
  DialogDriver d("BINARY");
  d.SetText(IDC_BP_FUNCTION, "Smeltepunkt(C)+Navn");
  d.Click(IDC_BP_GENERATE);
  std::string text = d.Text(IDC_BP_DATA);
  EXPECT_NE(text.find("50    231.928 Tinn\r\n"), std::string::npos);
  g_LanguageCode = kLanguageEnglish;
}

TEST_F(BinaryGenerate, ExpressionErrorIsShownAndTheDataKept) {
  d_->SetText(IDC_BP_DATA, "1 2");
  d_->SetText(IDC_BP_FUNCTION, "sin(");
  d_->Click(IDC_BP_GENERATE);
  EXPECT_EQ(d_->Text(IDC_BP_DATA), "1 2");
  EXPECT_EQ(d_->Text(IDC_BP_STATUS), "BRACKET-ERROR");
  d_->SetText(IDC_BP_FUNCTION, "x");
  d_->Click(IDC_BP_GENERATE);
  EXPECT_EQ(d_->Text(IDC_BP_STATUS), "");
}

TEST_F(BinaryGenerate, OneTypedLimitTakesTheOtherFromTheLastView) {
  Plot(*d_, "0 0 5 5");
  d_->SetText(IDC_BP_XMIN, "100");
  d_->SetText(IDC_BP_XMAX, "");
  d_->SetText(IDC_BP_FUNCTION, "x");
  d_->Click(IDC_BP_GENERATE);
  EXPECT_EQ(d_->Text(IDC_BP_XMAX), "20");  // the view's X-min 0 + 20
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front().substr(0, 3), "100");
  EXPECT_EQ(rows.back().substr(0, 2), "20");
}

// The first picture after Generate is drawn over the limits it computed:
// y = x*x from 0 to 5 runs from 0 to 25, whatever the view was before.
TEST_F(BinaryGenerate, FirstPictureUsesTheLimitsJustComputed) {
  Plot(*d_, "0 -1 1 1");
  d_->SetText(IDC_BP_XMIN, "0");
  d_->SetText(IDC_BP_XMAX, "5");
  d_->SetText(IDC_BP_POINTS, "11");
  d_->SetText(IDC_BP_FUNCTION, "x*x");
  d_->Click(IDC_BP_GENERATE);
  d_->Paint();
  const std::vector<std::string> limits = {d_->Text(IDC_BP_XMIN), d_->Text(IDC_BP_YMIN),
                                           d_->Text(IDC_BP_XMAX), d_->Text(IDC_BP_YMAX)};
  EXPECT_EQ(limits, (std::vector<std::string>{"0", "0", "5", "25"}));
  const std::vector<float> drawn(g_BinaryViewBox, g_BinaryViewBox + 4);
  EXPECT_EQ(drawn, (std::vector<float>{0, 0, 5, 25}));
  // The next paint keeps them.
  d_->Paint();
  EXPECT_EQ(std::vector<float>(g_BinaryViewBox, g_BinaryViewBox + 4), drawn);
}

// An error text of Generate belongs to the data it was made for: loading an
// experiment clears it.
TEST_F(BinaryGenerate, LoadingAnExperimentClearsTheGenerateError) {
  d_.reset();
  data_.CopyShippedAtomdata({"enbiplot.dat"});
  d_ = std::make_unique<DialogDriver>("BINARY");
  d_->SetText(IDC_BP_FUNCTION, "sin(");
  d_->Click(IDC_BP_GENERATE);
  ASSERT_EQ(d_->Text(IDC_BP_STATUS), "BRACKET-ERROR");
  ASSERT_GT(d_->Count(IDC_BP_EXPERIMENTS), 0);
  d_->DoubleClick(IDC_BP_EXPERIMENTS, 0);
  EXPECT_EQ(d_->Text(IDC_BP_STATUS), "");
}

TEST_F(BinaryGenerate, HelpTextsInBothLanguages) {
  struct Case {
    int language;
    std::size_t lines;
    const char* first;
    const char* last;
    bool endsWithBreak;
  } cases[] = {
      {kLanguageEnglish, 41, "                  MOUSE", "100 20 BlackText outside frame [il][hf]", true},
      {kLanguageNorwegian, 38, "                MUSBRUK", "9 90 Tekst[-s][tf][_180]", false}};
  for (const Case& c : cases) {
    g_LanguageCode = c.language;
    d_->ClearMessageBoxes();
    d_->Click(IDC_BP_HELP);
    ASSERT_EQ(d_->MessageBoxes().size(), 1u);
    const MessageBoxCall& box = d_->MessageBoxes()[0];
    EXPECT_EQ(box.caption, "VALDRO Studio");
    std::vector<std::string> lines;
    std::stringstream ss(box.text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), c.first);
    EXPECT_EQ(lines.back(), c.last);
    EXPECT_EQ(box.text.back() == '\n', c.endsWithBreak);
  }
  EXPECT_NE(d_->MessageBoxes()[0].text.find("og fjernes med h\xF8yre musknapp."), std::string::npos);
  g_LanguageCode = kLanguageEnglish;
}
