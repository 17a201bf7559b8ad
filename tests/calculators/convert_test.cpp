// The unit conversions: the factor table against NIST SP 811, conversions
// through the dialog against published values, the number check, the
// focus rule and the active field that outlives the dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calculators/convert.h"
#include "calculators/unitconv.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "tooltest.h"

namespace {

TEST(UnitTable, FactorsAgreeWithPublishedValues) {
  // NIST Special Publication 811 (2008), Appendix B, in base units per
  // unit; the rows kept on purpose carry the value the table states.
  const std::map<int, double> published = {
      {112, 1.488164},   {113, 47.88026},    {114, 133.3224},  {115, 249.0889},  {116, 2989.067},
      {117, 3386.389},   {118, 6894.757},    {119, 1e5},       {120, 101325},    {121, 107251.7},
      {122, 15444256},   {148, 1e-7},        {149, 2.684520e6}, {150, 4.1855e6}, {151, 1.055056e8},
      {152, 4.1868},     {153, 1055.056},    {154, 3.6e6},     {168, 745.6999},  {169, 735.4988},
      {191, 1e-5},       {192, 0.1382550},   {193, 0.2780139}, {194, 4.448222},  {195, 9.80665},
      {196, 9964.016},   {172, 0.0254},      {173, 0.3048},    {174, 0.9144},    {175, 1609.34},
      {209, 6.479891e-5}, {210, 0.0311035},  {211, 0.45359237},
  };
  int bases = 0;
  for (const UnitField& u : kUnitFields) {
    if (u.group == UNIT_TEMPERATURE) continue;
    if (u.factor == 1.0f) {
      ++bases;
      continue;
    }
    auto it = published.find(u.id);
    ASSERT_NE(it, published.end()) << u.id;
    EXPECT_NEAR(u.factor / it->second, 1.0, 5e-6) << u.id;  // six significant digits
  }
  EXPECT_EQ(bases, UNIT_GROUP_COUNT - 1);
}

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  // Into the field, a number, Enter.
  static void Convert(DialogDriver& d, int id, const std::string& text) {
    d.Focus(id);
    d.SetText(id, text);
    d.Enter();
  }
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> active_{g_ActiveUnitField, 0};
};

TEST_F(ConvertTest, ConversionsMatchPublishedValues) {
  struct Case {
    int field;
    const char* typed;
    std::vector<std::pair<int, const char*>> shown;
  };
  const Case cases[] = {
      {101, "1", {{102, "-272.15"}, {103, "-457.87"}}},
      {102, "100", {{101, "373.15"}, {103, "212"}}},
      {103, "32", {{101, "273.15"}, {102, "0"}}},
      {103, "-40", {{101, "233.15"}, {102, "-40"}}},
      {175, "1", {{171, "1609.34"}, {172, "63359.8"}, {173, "5279.99"}, {174, "1760"}}},
      {171, "1 000", {{172, "39370.1"}, {173, "3280.84"}, {174, "1093.61"}, {175, "0.621373"}}},
      {120, "1", {{111, "101325"}, {114, "760.002"}, {118, "14.6959"}, {119, "1.01325"}}},
      {154, "1", {{147, "3.6E+06"}, {148, "3.6E+13"}, {152, "859845"}, {153, "3412.13"}}},
      {211, "1", {{208, "0.453592"}, {209, "7000"}, {210, "14.5833"}}},
      {114, "1000", {{117, "39.3699"}}},
      {151, "1", {{153, "100000"}}},
      {150, "1", {{147, "4.1855E+06"}}},
      {169, "1", {{167, "735.499"}}},
      {196, "1", {{194, "2240"}}},
  };
  DialogDriver d("CONVERT");
  ASSERT_TRUE(d.Ok());
  for (const Case& c : cases) {
    Convert(d, c.field, c.typed);
    EXPECT_EQ(d.Text(c.field), c.typed);
    for (const auto& s : c.shown) EXPECT_EQ(d.Text(s.first), s.second) << c.field << " " << c.typed << " " << s.first;
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(ConvertTest, MalformedNumbersChangeNothing) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    DialogDriver d("CONVERT");
    Convert(d, 119, "1");
    const std::string atmospheres = d.Text(120);
    // The last one passes the number check, but its value in pascal lies
    // beyond single precision.
    for (const char* typed : {"1.2.3", "--5", "5a", "   ", "1E38"}) {
      d.SetText(119, typed);
      d.Enter();
      EXPECT_EQ(d.Text(120), atmospheres) << typed;
      EXPECT_EQ(d.Text(119), typed);
    }
    ASSERT_EQ(d.MessageBoxes().size(), 5u);
    const bool no = language == kLanguageNorwegian;
    EXPECT_EQ(d.MessageBoxes()[0].text, no ? "TALLFEIL\n\n" : "NUMBER ERROR\n\n");
    EXPECT_EQ(d.MessageBoxes()[0].caption, no ? "VALDRO Studie" : "VALDRO Studio");
    EXPECT_EQ(d.MessageBoxes()[0].flags, static_cast<unsigned>(MB_OK));
  }
}

// A temperature at or below absolute zero, in whichever scale it is typed,
// is refused with its own box, and no other scale is filled.
TEST_F(ConvertTest, TemperaturesAtOrBelowAbsoluteZeroAreRefused) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    DialogDriver d("CONVERT");
    const std::pair<int, const char*> refused[] = {
        {102, "-300"}, {102, "-273.15"}, {101, "0"}, {101, "-26.85"}, {103, "-459.67"}, {103, "-500"}};
    for (const auto& [field, typed] : refused) {
      Convert(d, field, typed);
      ASSERT_FALSE(d.MessageBoxes().empty()) << typed;
      EXPECT_EQ(d.MessageBoxes().back().text, AbsoluteZeroText(english)) << typed;
      EXPECT_EQ(d.MessageBoxes().back().caption, english ? "VALDRO Studio" : "VALDRO Studie");
      for (int other : {101, 102, 103}) {
        if (other != field) {
          EXPECT_EQ(d.Text(other), "") << typed;
        }
      }
    }
    EXPECT_EQ(d.MessageBoxes().size(), std::size(refused));
    // Just above it: -273 °C is 0.15 K.
    d.ClearMessageBoxes();
    Convert(d, 102, "-273");
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(d.Text(101), "0.15");
  }
}

TEST_F(ConvertTest, FocusBlanksItsGroupAndTheActiveFieldOutlivesTheDialog) {
  {
    DialogDriver d("CONVERT");
    EXPECT_EQ(d.Caption(), "VALDRO Studio - CONVERSIONS");
    d.SetText(171, "1");
    d.Enter();  // no field entered since the start: nothing
    EXPECT_EQ(d.Text(172), "");
    Convert(d, 120, "1");
    Convert(d, 171, "1");
    d.Focus(119);  // the bar field keeps its result, the other pressures go
    EXPECT_EQ(d.Text(119), "1.01325");
    for (int id = 111; id <= 122; ++id) EXPECT_EQ(d.Text(id), id == 119 ? "1.01325" : "") << id;
    EXPECT_EQ(d.Text(172), "39.3701");  // other groups stay
    d.Enter();
    EXPECT_EQ(d.Text(120), "1");
    d.SetText(119, "");
    d.Enter();  // the active field empty: nothing, no box
    EXPECT_EQ(d.Text(120), "1");
    EXPECT_TRUE(d.MessageBoxes().empty());
    d.Escape();
    EXPECT_TRUE(d.Ended());
  }
  EXPECT_EQ(g_ActiveUnitField, 119);
  DialogDriver d("CONVERT");
  d.SetText(119, "2");
  d.Enter();
  EXPECT_EQ(d.Text(111), "200000");
}

TEST_F(ConvertTest, NorwegianTexts) {
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("CONVERT");
  EXPECT_EQ(d.Caption(), "VALDRO - KONVERTERINGER");
  EXPECT_EQ(d.Text(159), "hk t");
  EXPECT_EQ(d.Text(100), "Temperatur");
  g_LanguageCode = kLanguageEnglish;
  DialogDriver e("CONVERT");
  EXPECT_EQ(e.Text(159), "hp h");
  EXPECT_EQ(e.Text(146), "Pressure - Stress - Force/area");
}

}  // namespace
