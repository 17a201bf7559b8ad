// The unit conversions: the factor table against NIST SP 811, conversions
// through the dialog against published values, the number check, the
// focus rule and the active field that outlives the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calculators/convert.h"
#include "calculators/unitconv.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "shell/recordeditor.h"
#include "tooltest.h"

namespace {

// A unit field by its name, so that a failing row names its unit.
struct Unit {
  ControlId id;
  const char* name;
};
#define UNIT(name) (Unit{IDC_CONVERT_##name, #name})

TEST(UnitTable, FactorsAgreeWithPublishedValues) {
  // NIST Special Publication 811 (2008), Appendix B, in base units per
  // unit; the rows kept on purpose carry the value the table states.
  const std::vector<std::pair<Unit, double>> published = {
      {UNIT(PDL_PER_FT2), 1.488164},
      {UNIT(LBF_PER_FT2), 47.88026},
      {UNIT(MMHG), 133.3224},
      {UNIT(IN_H2O), 249.0889},
      {UNIT(FT_H2O), 2989.067},
      {UNIT(IN_HG), 3386.389},
      {UNIT(PSI), 6894.757},
      {UNIT(BAR), 1e5},
      {UNIT(ATMOSPHERE), 101325},
      {UNIT(TONF_PER_FT2), 107251.7},
      {UNIT(TONF_PER_IN2), 15444256},
      {UNIT(ERG), 1e-7},
      {UNIT(HP_HOUR), 2.684520e6},
      {UNIT(THERMIE), 4.1855e6},
      {UNIT(THERM), 1.055056e8},
      {UNIT(CALORIE), 4.1868},
      {UNIT(BTU), 1055.056},
      {UNIT(KWH), 3.6e6},
      {UNIT(HP), 745.6999},
      {UNIT(METRIC_HP), 735.4988},
      {UNIT(DYNE), 1e-5},
      {UNIT(POUNDAL), 0.1382550},
      {UNIT(OUNCE_FORCE), 0.2780139},
      {UNIT(POUND_FORCE), 4.448222},
      {UNIT(KILOGRAM_FORCE), 9.80665},
      {UNIT(TON_FORCE), 9964.016},
      {UNIT(INCH), 0.0254},
      {UNIT(FOOT), 0.3048},
      {UNIT(YARD), 0.9144},
      {UNIT(MILE), 1609.34},
      {UNIT(GRAIN), 6.479891e-5},
      {UNIT(OUNCE), 0.0311035},
      {UNIT(POUND), 0.45359237},
  };
  int bases = 0;
  for (const UnitField& u : kUnitFields) {
    if (u.group == UNIT_TEMPERATURE) continue;
    if (u.factor == 1.0f) {
      ++bases;
      continue;
    }
    auto it =
        std::find_if(published.begin(), published.end(), [&](const auto& p) { return p.first.id == u.id; });
    ASSERT_NE(it, published.end()) << "no published factor for field " << u.id;
    EXPECT_NEAR(u.factor / it->second, 1.0, 5e-6) << it->first.name;  // six significant digits
  }
  EXPECT_EQ(bases, UNIT_GROUP_COUNT - 1);
}

class ConvertTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  // Into the field, a number, Enter.
  static void Convert(DialogDriver& d, ControlId id, const std::string& text) {
    d.Focus(id);
    d.SetText(id, text);
    d.Enter();
  }
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<ControlId> active_{g_ActiveUnitField, kNoControl};
};

TEST_F(ConvertTest, ConversionsMatchPublishedValues) {
  struct Case {
    Unit field;
    const char* typed;
    std::vector<std::pair<Unit, const char*>> shown;
  };
  const Case cases[] = {
      {UNIT(KELVIN), "1", {{UNIT(CELSIUS), "-272.15"}, {UNIT(FAHRENHEIT), "-457.87"}}},
      {UNIT(CELSIUS), "100", {{UNIT(KELVIN), "373.15"}, {UNIT(FAHRENHEIT), "212"}}},
      {UNIT(FAHRENHEIT), "32", {{UNIT(KELVIN), "273.15"}, {UNIT(CELSIUS), "0"}}},
      {UNIT(FAHRENHEIT), "-40", {{UNIT(KELVIN), "233.15"}, {UNIT(CELSIUS), "-40"}}},
      {UNIT(MILE),
       "1",
       {{UNIT(METRE), "1609.34"}, {UNIT(INCH), "63359.8"}, {UNIT(FOOT), "5279.99"}, {UNIT(YARD), "1760"}}},
      {UNIT(METRE),
       "1 000",
       {{UNIT(INCH), "39370.1"}, {UNIT(FOOT), "3280.84"}, {UNIT(YARD), "1093.61"}, {UNIT(MILE), "0.621373"}}},
      {UNIT(ATMOSPHERE),
       "1",
       {{UNIT(PASCAL), "101325"}, {UNIT(MMHG), "760.002"}, {UNIT(PSI), "14.6959"}, {UNIT(BAR), "1.01325"}}},
      {UNIT(KWH),
       "1",
       {{UNIT(JOULE), "3.6E+06"}, {UNIT(ERG), "3.6E+13"}, {UNIT(CALORIE), "859845"}, {UNIT(BTU), "3412.13"}}},
      {UNIT(POUND), "1", {{UNIT(KILOGRAM), "0.453592"}, {UNIT(GRAIN), "7000"}, {UNIT(OUNCE), "14.5833"}}},
      {UNIT(MMHG), "1000", {{UNIT(IN_HG), "39.3699"}}},
      {UNIT(THERM), "1", {{UNIT(BTU), "100000"}}},
      {UNIT(THERMIE), "1", {{UNIT(JOULE), "4.1855E+06"}}},
      {UNIT(METRIC_HP), "1", {{UNIT(WATT), "735.499"}}},
      {UNIT(TON_FORCE), "1", {{UNIT(POUND_FORCE), "2240"}}},
  };
  DialogDriver d("CONVERT");
  ASSERT_TRUE(d.Ok());
  for (const Case& c : cases) {
    Convert(d, c.field.id, c.typed);
    EXPECT_EQ(d.Text(c.field.id), c.typed);
    for (const auto& s : c.shown)
      EXPECT_EQ(d.Text(s.first.id), s.second) << c.typed << " " << c.field.name << " in " << s.first.name;
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(ConvertTest, MalformedNumbersChangeNothing) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    DialogDriver d("CONVERT");
    Convert(d, IDC_CONVERT_BAR, "1");
    const std::string atmospheres = d.Text(IDC_CONVERT_ATMOSPHERE);
    // The last one passes the number check, but its value in pascal lies
    // beyond single precision.
    for (const char* typed : {"1.2.3", "--5", "5a", "   ", "1E38"}) {
      d.SetText(IDC_CONVERT_BAR, typed);
      d.Enter();
      EXPECT_EQ(d.Text(IDC_CONVERT_ATMOSPHERE), atmospheres) << typed;
      EXPECT_EQ(d.Text(IDC_CONVERT_BAR), typed);
    }
    ASSERT_EQ(d.MessageBoxes().size(), 5u);
    const bool no = language == kLanguageNorwegian;
    // A text that does not read gets the number box, naming the unit.
    const char* notANumber = no ? "Ikke et tall" : "Not a number";
    EXPECT_EQ(d.MessageBoxes()[0].text,
              IllegalNumberText(!no) + "\n\nbar: 1.2.3\n" + notANumber + ": \"1.2.3\".");
    EXPECT_EQ(d.MessageBoxes()[3].text,
              IllegalNumberText(!no) + "\n\nbar:    \n" + (no ? "Ikke noe tall." : "No number."));
    EXPECT_EQ(d.MessageBoxes()[4].text, no ? "TALLFEIL\n\n" : "NUMBER ERROR\n\n");
    for (const MessageBoxCall& box : d.MessageBoxes()) {
      EXPECT_EQ(box.caption, no ? "VALDRO Studie" : "VALDRO Studio");
      EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK));
    }
  }
  // The Norwegian window names a unit as it labels it.
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("CONVERT");
  Convert(d, IDC_CONVERT_HP, "1,5");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            IllegalNumberText(false) + "\n\nhk: 1,5\nDesimalkomma: skriv 1.5, ikke 1,5.");
  EXPECT_EQ(d.Text(IDC_CONVERT_HP), "1,5");
  EXPECT_EQ(d.Text(IDC_CONVERT_WATT), "");
}

// A temperature below absolute zero, in whichever scale it is typed, is
// refused with its own box, and no other scale is filled; absolute zero
// itself, typed in any scale and in any form that reads as it, converts to
// the other two exactly (0 K = -273.15 °C = -459.67 °F, by definition of
// the scales), as does a temperature just above it.
TEST_F(ConvertTest, TemperaturesBelowAbsoluteZeroAreRefusedAndAbsoluteZeroConverts) {
  // The box says what the window does: absolute zero converts, below it
  // does not.
  const std::string kRefusedEnglish =
      "NUMBER ERROR\n\nA temperature must not be below absolute zero:\n0 K = -273.15 \xB0"
      "C = -459.67 \xB0"
      "F";
  const std::string kRefusedNorwegian =
      "TALLFEIL\n\nEn temperatur kan ikke v\xE6re under det absolutte nullpunkt:\n0 K = -273.15 \xB0"
      "C = -459.67 \xB0"
      "F";
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    DialogDriver d("CONVERT");
    const std::pair<ControlId, const char*> refused[] = {
        {IDC_CONVERT_CELSIUS, "-300"},        {IDC_CONVERT_CELSIUS, "-273.15001"},
        {IDC_CONVERT_KELVIN, "-1E-9"},        {IDC_CONVERT_KELVIN, "-26.85"},
        {IDC_CONVERT_FAHRENHEIT, "-459.671"}, {IDC_CONVERT_FAHRENHEIT, "-500"}};
    for (const auto& [field, typed] : refused) {
      Convert(d, field, typed);
      ASSERT_FALSE(d.MessageBoxes().empty()) << typed;
      EXPECT_EQ(d.MessageBoxes().back().text, english ? kRefusedEnglish : kRefusedNorwegian) << typed;
      EXPECT_EQ(d.MessageBoxes().back().caption, english ? "VALDRO Studio" : "VALDRO Studie");
      for (ControlId other : {IDC_CONVERT_KELVIN, IDC_CONVERT_CELSIUS, IDC_CONVERT_FAHRENHEIT}) {
        if (other != field) {
          EXPECT_EQ(d.Text(other), "") << typed;
        }
      }
    }
    EXPECT_EQ(d.MessageBoxes().size(), std::size(refused));
    d.ClearMessageBoxes();
    const struct {
      ControlId field;
      const char* typed;
      const char* kelvin;
      const char* celsius;
      const char* fahrenheit;
    } converted[] = {
        {IDC_CONVERT_KELVIN, "0", "0", "-273.15", "-459.67"},
        {IDC_CONVERT_CELSIUS, "-273.15", "0", "-273.15", "-459.67"},
        {IDC_CONVERT_CELSIUS, "-2.7315E2", "0", "-2.7315E2", "-459.67"},  // the typed field as typed
        {IDC_CONVERT_FAHRENHEIT, "-459.67", "0", "-273.15", "-459.67"},
        {IDC_CONVERT_FAHRENHEIT, "-459.670", "0", "-273.15", "-459.670"},
        {IDC_CONVERT_CELSIUS, "-273", "0.15", "-273", "-459.4"},  // just above it
    };
    for (const auto& c : converted) {
      Convert(d, c.field, c.typed);
      EXPECT_TRUE(d.MessageBoxes().empty()) << c.typed;
      EXPECT_EQ(d.Text(IDC_CONVERT_KELVIN), c.kelvin) << c.typed;
      EXPECT_EQ(d.Text(IDC_CONVERT_CELSIUS), c.celsius) << c.typed;
      EXPECT_EQ(d.Text(IDC_CONVERT_FAHRENHEIT), c.fahrenheit) << c.typed;
    }
  }
}

TEST_F(ConvertTest, FocusBlanksItsGroupAndTheActiveFieldOutlivesTheDialog) {
  {
    DialogDriver d("CONVERT");
    EXPECT_EQ(d.Caption(), "VALDRO Studio - CONVERSIONS");
    d.SetText(IDC_CONVERT_METRE, "1");
    d.Enter();  // no field entered since the start: nothing
    EXPECT_EQ(d.Text(IDC_CONVERT_INCH), "");
    Convert(d, IDC_CONVERT_ATMOSPHERE, "1");
    Convert(d, IDC_CONVERT_METRE, "1");
    d.Focus(IDC_CONVERT_BAR);  // the bar field keeps its result, the other pressures go
    EXPECT_EQ(d.Text(IDC_CONVERT_BAR), "1.01325");
    for (ControlId id : ControlIdsThrough(IDC_CONVERT_PASCAL, IDC_CONVERT_TONF_PER_IN2))
      EXPECT_EQ(d.Text(id), id == IDC_CONVERT_BAR ? "1.01325" : "") << id;
    EXPECT_EQ(d.Text(IDC_CONVERT_INCH), "39.3701");  // other groups stay
    d.Enter();
    EXPECT_EQ(d.Text(IDC_CONVERT_ATMOSPHERE), "1");
    d.SetText(IDC_CONVERT_BAR, "");
    d.Enter();  // the active field empty: nothing, no box
    EXPECT_EQ(d.Text(IDC_CONVERT_ATMOSPHERE), "1");
    EXPECT_TRUE(d.MessageBoxes().empty());
    d.Escape();
    EXPECT_TRUE(d.Ended());
  }
  EXPECT_EQ(g_ActiveUnitField, IDC_CONVERT_BAR);
  DialogDriver d("CONVERT");
  d.SetText(IDC_CONVERT_BAR, "2");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_CONVERT_PASCAL), "200000");
}

TEST_F(ConvertTest, NorwegianTexts) {
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("CONVERT");
  EXPECT_EQ(d.Caption(), "VALDRO - KONVERTERINGER");
  EXPECT_EQ(d.Text(IDC_CONVERT_HP_HOUR_LABEL), "hk t");
  EXPECT_EQ(d.Text(IDC_CONVERT_TEMPERATURE_GROUP), "Temperatur");
  g_LanguageCode = kLanguageEnglish;
  DialogDriver e("CONVERT");
  EXPECT_EQ(e.Text(IDC_CONVERT_HP_HOUR_LABEL), "hp h");
  EXPECT_EQ(e.Text(IDC_CONVERT_PRESSURE_GROUP), "Pressure - Stress - Force/area");
}

}  // namespace
