// The gas equations: each group solved for its open field (molar volume,
// textbook cases, Maxwell speeds against published values), the field and
// denominator errors, the unit switches and the focus rules of the dialog.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calculators/gaseq1.h"
#include "calculators/gaslaws.h"
#include "calculators/unitconv.h"
#include "core/elements.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "realboxes.h"
#include "tooltest.h"

namespace {

TEST(GasLaws, SolvesEachGroupForItsOpenField) {
  struct Case {
    int group;
    std::vector<std::string> texts;
    int unit, si;
    GasOutcome outcome;
    int field;
    const char* text;
  };
  const Case cases[] = {
      // 22.414 L/mol at 0 °C and 1 atm (CODATA); R here is 0.082057.
      {GAS_IDEAL, {"1", "", "1", "273.15"}, GAS_KELVIN, 0, GasOutcome::Solved, 1, "22.4139"},
      {GAS_IDEAL, {"101325", "", "1", "273.15"}, GAS_KELVIN, 1, GasOutcome::Solved, 1, "0.022414"},
      {GAS_IDEAL, {"1", "", "1", "0"}, GAS_CELSIUS, 0, GasOutcome::Solved, 1, "22.4139"},
      {GAS_IDEAL, {"1", "", "1", "32"}, GAS_FAHRENHEIT, 0, GasOutcome::Solved, 1, "22.4139"},
      // 82.057 L hold 1 mol at 1 atm and 1000 K, that is 1340.33 °F.
      {GAS_IDEAL, {"1", "82.057", "1", ""}, GAS_FAHRENHEIT, 0, GasOutcome::Solved, 3, "1340.33"},
      {GAS_IDEAL, {"2", "41.0285", "1", "x"}, GAS_KELVIN, 0, GasOutcome::Solved, 3, "1000"},
      {GAS_IDEAL, {"", "82.057", "1", "1000"}, GAS_KELVIN, 0, GasOutcome::Solved, 0, "1"},
      {GAS_IDEAL, {"1", "82.057", "", "1000"}, GAS_KELVIN, 0, GasOutcome::Solved, 2, "1"},
      {GAS_IDEAL, {"1", "", "", "273.15"}, GAS_KELVIN, 0, GasOutcome::FieldError, 0, ""},
      {GAS_IDEAL, {"1", "2", "3", "4"}, GAS_KELVIN, 0, GasOutcome::FieldError, 0, ""},
      {GAS_COMBINED, {"1", "2", "300", "2", "", "300"}, 0, 0, GasOutcome::Solved, 4, "1"},
      {GAS_COMBINED, {"", "2", "300", "2", "1", "300"}, 0, 0, GasOutcome::Solved, 0, "1"},
      {GAS_COMBINED, {"1", "2", "300", "2", "1", ""}, 0, 0, GasOutcome::Solved, 5, "300"},
      // Hydrogen diffuses four times as fast as oxygen.
      {GAS_GRAHAM, {"", "100", "32", "2"}, 0, 0, GasOutcome::Solved, 0, "400"},
      {GAS_GRAHAM, {"400", "", "32", "2"}, 0, 0, GasOutcome::Solved, 1, "100"},
      {GAS_GRAHAM, {"400", "100", "", "2"}, 0, 0, GasOutcome::Solved, 2, "32"},
      {GAS_GRAHAM, {"400", "100", "32", ""}, 0, 0, GasOutcome::Solved, 3, "2"},
      {GAS_KINETIC, {"", "2", "3"}, 0, 0, GasOutcome::Solved, 0, "9"},
      {GAS_KINETIC, {"9", "2", ""}, 0, 0, GasOutcome::Solved, 2, "3"},
      {GAS_KINETIC, {"9", "", "3"}, 0, 0, GasOutcome::Solved, 1, "2"},
      // A body at rest: no energy, and no mass follows from a speed of 0.
      {GAS_KINETIC, {"", "2", "0"}, 0, 0, GasOutcome::Solved, 0, "0"},
      {GAS_KINETIC, {"0", "2", ""}, 0, 0, GasOutcome::Solved, 2, "0"},
      {GAS_KINETIC, {"9", "", "0"}, 0, 0, GasOutcome::Denominator, 0, ""},
      {GAS_MAXWELL, {"", "300", "0", "", ""}, 0, 0, GasOutcome::Nothing, 0, ""},
      {GAS_MAXWELL, {"1", "300", "", "", ""}, 0, 0, GasOutcome::Nothing, 0, ""},
      {GAS_MAXWELL, {"", "300", "", "", ""}, 0, 0, GasOutcome::FieldError, 0, ""},
  };
  for (const Case& c : cases) {
    const GasResult r = SolveGasEquation(c.group, c.texts, c.unit, c.si);
    EXPECT_EQ(r.outcome, c.outcome) << c.group << " " << c.text;
    if (c.outcome != GasOutcome::Solved) {
      EXPECT_TRUE(r.writes.empty());
      continue;
    }
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes[0].first, c.field);
    EXPECT_EQ(r.writes[0].second, c.text) << c.group;
  }
}

// A temperature at or below absolute zero in its scale is refused before any
// arithmetic: the ideal gas law in each unit, both temperatures of the
// combined law and the Maxwell temperature (kelvin).
TEST(GasLaws, TemperaturesAtOrBelowAbsoluteZeroAreRefused) {
  struct Case {
    int group;
    std::vector<std::string> texts;
    int unit;
  } refused[] = {
      {GAS_IDEAL, {"1", "", "1", "-300"}, GAS_KELVIN},
      {GAS_IDEAL, {"1", "", "1", "0"}, GAS_KELVIN},
      {GAS_IDEAL, {"1", "", "1", "-300"}, GAS_CELSIUS},
      {GAS_IDEAL, {"1", "", "1", "-273.15"}, GAS_CELSIUS},
      {GAS_IDEAL, {"1", "", "1", "-459.67"}, GAS_FAHRENHEIT},
      {GAS_IDEAL, {"1", "", "1", "-1000"}, GAS_FAHRENHEIT},
      {GAS_IDEAL, {"1", "1", "", "-1"}, GAS_KELVIN},
      {GAS_COMBINED, {"1", "2", "-5", "2", "", "300"}, GAS_KELVIN},
      {GAS_COMBINED, {"1", "2", "300", "2", "", "0"}, GAS_KELVIN},
      {GAS_MAXWELL, {"", "-300", "0.032", "", ""}, GAS_KELVIN},
      {GAS_MAXWELL, {"", "0", "0.032", "", ""}, GAS_KELVIN},
  };
  for (const Case& c : refused) {
    const GasResult r = SolveGasEquation(c.group, c.texts, c.unit, 0);
    EXPECT_EQ(r.outcome, GasOutcome::BelowAbsoluteZero)
        << c.group << " " << c.texts[c.group == GAS_MAXWELL ? 1 : 3];
    EXPECT_TRUE(r.writes.empty());
  }
  // Just above it the law answers: 0.15 K, -459 °F (0.372 K).
  EXPECT_EQ(SolveGasEquation(GAS_IDEAL, {"1", "", "1", "-273"}, GAS_CELSIUS, 0).outcome, GasOutcome::Solved);
  EXPECT_EQ(SolveGasEquation(GAS_IDEAL, {"1", "", "1", "-459"}, GAS_FAHRENHEIT, 0).outcome,
            GasOutcome::Solved);
}

// A pressure, volume, amount, speed of diffusion, molar mass or mass at or
// below zero, and a negative energy or speed of a moving body, are refused
// before any arithmetic, naming the quantity; a text that is no number stays
// the open field.
TEST(GasLaws, QuantitiesThatCannotBeSoSmallAreRefused) {
  struct Case {
    int group;
    std::vector<std::string> texts;
    int field;
    const char* english;
  } refused[] = {
      {GAS_IDEAL, {"-1", "", "1", "273.15"}, 0, "The pressure must be above zero."},
      {GAS_IDEAL, {"0", "", "1", "273.15"}, 0, "The pressure must be above zero."},
      {GAS_IDEAL, {"1", "-22.4", "", "273.15"}, 1, "The volume must be above zero."},
      {GAS_IDEAL, {"1", "", "-1", "273.15"}, 2, "The amount must be above zero."},
      {GAS_IDEAL, {"1", "", "0", "273.15"}, 2, "The amount must be above zero."},
      {GAS_COMBINED, {"1", "0", "300", "2", "", "300"}, 1, "The volume must be above zero."},
      {GAS_COMBINED, {"1", "2", "300", "-2", "", "300"}, 3, "The pressure must be above zero."},
      {GAS_COMBINED, {"1", "2", "300", "2", "-1", ""}, 4, "The volume must be above zero."},
      {GAS_GRAHAM, {"", "-100", "32", "2"}, 1, "The speed must be above zero."},
      {GAS_GRAHAM, {"", "100", "-32", "2"}, 2, "The molar mass or density must be above zero."},
      {GAS_GRAHAM, {"400", "", "0", "2"}, 2, "The molar mass or density must be above zero."},
      {GAS_KINETIC, {"-9", "2", ""}, 0, "The energy cannot be below zero."},
      {GAS_KINETIC, {"", "-2", "3"}, 1, "The mass must be above zero."},
      {GAS_KINETIC, {"9", "0", ""}, 1, "The mass must be above zero."},
      {GAS_KINETIC, {"", "2", "-3"}, 2, "The speed cannot be below zero."},
  };
  for (const Case& c : refused) {
    const GasResult r = SolveGasEquation(c.group, c.texts, GAS_KELVIN, 0);
    EXPECT_EQ(r.outcome, GasOutcome::NotPositive) << c.english;
    EXPECT_TRUE(r.writes.empty()) << c.english;
    EXPECT_EQ(r.field, c.field) << c.english;
    EXPECT_EQ(GasNotPositiveText(c.group, r.field, true), std::string("NUMBER ERROR\n\n") + c.english);
    EXPECT_EQ(GasNotPositiveText(c.group, r.field, false).rfind("TALLFEIL\n\n", 0), 0u);
  }
  EXPECT_EQ(GasNotPositiveText(GAS_IDEAL, 0, false), "TALLFEIL\n\nTrykket m\xE5 v\xE6re over null.");
  EXPECT_EQ(GasNotPositiveText(GAS_KINETIC, 0, false), "TALLFEIL\n\nEnergien kan ikke v\xE6re under null.");
  // Letters in a field make it the open one, whatever sign they carry.
  const GasResult open = SolveGasEquation(GAS_IDEAL, {"1", "-x", "1", "273.15"}, GAS_KELVIN, 0);
  EXPECT_EQ(open.outcome, GasOutcome::Solved);
}

// A result beyond the double range is the short error word, not "INF".
TEST(GasLaws, ResultsBeyondRangeShowTheErrorText) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    const GasResult r = SolveGasEquation(GAS_KINETIC, {"", "1E200", "1E200"}, 0, 0);
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(r.writes[0].second, language == kLanguageEnglish ? "Error" : "Feil");
  }
}

TEST(GasLaws, MaxwellSpeedsOfOxygen) {
  // O2 at 300 K: most probable 394.8, mean 445.5 and rms 483.6 m/s; the
  // mean here takes pi as 3.14.
  const GasResult r = SolveGasEquation(GAS_MAXWELL, {"", "300", "0.032", "", ""}, 0, 0);
  ASSERT_EQ(r.outcome, GasOutcome::Solved);
  ASSERT_EQ(r.writes.size(), 3u);
  const double expected[3] = {394.8, 445.6, 483.6};
  const char letters[3] = {'A', 'B', 'C'};
  const int fields[3] = {0, 3, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.writes[i].first, fields[i]);
    EXPECT_EQ(r.writes[i].second[0], letters[i]);
    EXPECT_NEAR(std::strtod(r.writes[i].second.c_str() + 1, nullptr), expected[i], 0.1);
  }
}

class GasDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApplication(); }
  static void Fill(DialogDriver& d, std::vector<std::pair<ControlId, const char*>> fields) {
    for (const auto& f : fields) {
      d.Focus(f.first);
      d.SetText(f.first, f.second);
    }
  }
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> group_{g_ActiveGasGroup, 0};
  GlobalGuard<int> si_{g_GasSiUnits, 0};
};

TEST_F(GasDialogTest, OpensInTheIdealGasLawAndEnterSolves) {
  DialogDriver d("GASEQ1");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_ActiveGasGroup, GAS_IDEAL);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - GAS EQUATIONS");
  EXPECT_FALSE(d.Visible(IDC_GAS_CALCULATE));
  d.SetText(IDC_GAS_PRESSURE, "1");  // no click: the field has the focus already
  d.SetText(IDC_GAS_MOLES, "1");
  d.SetText(IDC_GAS_TEMPERATURE, "273.15");
  d.Control(IDC_GAS_PRESSURE)->UserKey(VK_RETURN);  // a real key press in the field
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "22.4139");

  // Entering a field empties it: it becomes the open one.
  d.Focus(IDC_GAS_TEMPERATURE);
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "273.15");
  d.SetText(IDC_GAS_PRESSURE, "0");
  d.Focus(IDC_GAS_VOLUME);
  d.Enter();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "NUMBER ERROR\n\nThe pressure must be above zero.");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  // A mass from an energy at a speed of 0 has a zero denominator.
  d.Focus(IDC_GAS_MASS);
  d.SetText(IDC_GAS_ENERGY, "9");
  d.SetText(IDC_GAS_SPEED, "0");
  d.Enter();
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[1].text, "Calculation Error: Denominator=0 !!");
  d.ClearMessageBoxes();
  d.Focus(IDC_GAS_VOLUME);
  d.SetText(IDC_GAS_PRESSURE, "1");
  d.SetText(IDC_GAS_VOLUME, "litres");  // letters count as the open field
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "22.4139");

  Fill(d, {{IDC_GAS_SPEED1, "400"}, {IDC_GAS_MASS2, "32"}, {IDC_GAS_MASS1, "2"}, {IDC_GAS_SPEED2, ""}});
  d.SetText(IDC_GAS_MASS2, "");
  d.Enter();  // two open fields
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "One of the fields must be empty.\nThe rest of the fields must contain valid numbers.");
  EXPECT_EQ(d.Text(IDC_GAS_SPEED2), "");
  Fill(d, {{IDC_GAS_MASS, "2"}, {IDC_GAS_SPEED, "3"}, {IDC_GAS_ENERGY, ""}});
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_ENERGY), "9");
}

TEST_F(GasDialogTest, UnitSwitches) {
  DialogDriver d("GASEQ1");
  EXPECT_EQ(d.Items(IDC_GAS_TEMPERATURE_UNIT), (std::vector<std::string>{"K", "C", "F"}));
  EXPECT_EQ(d.Selection(IDC_GAS_TEMPERATURE_UNIT), 0);
  Fill(d,
       {{IDC_GAS_P1, "1"}, {IDC_GAS_PRESSURE, "1"}, {IDC_GAS_MOLES, "1"}, {IDC_GAS_TEMPERATURE, "273.15"}});
  d.Click(IDC_GAS_SI);
  EXPECT_EQ(g_GasSiUnits, 1);
  EXPECT_EQ(d.Checked(IDC_GAS_SI), 1);
  EXPECT_EQ(d.Text(IDC_GAS_PRESSURE_UNIT), "Pa");
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME_UNIT), "   m   =");
  EXPECT_EQ(d.Text(IDC_GAS_R_VALUE), "mol*8.3144621");
  EXPECT_EQ(d.Text(IDC_GAS_R_UNIT), "        J");
  EXPECT_EQ(d.Text(IDC_GAS_R_EXPONENT), "");
  for (ControlId id : ControlIdsThrough(IDC_GAS_PRESSURE, IDC_GAS_TEMPERATURE))
    EXPECT_EQ(d.Text(id), "") << id;
  EXPECT_EQ(d.Text(IDC_GAS_P1), "1");
  Fill(d, {{IDC_GAS_PRESSURE, "101325"},
           {IDC_GAS_MOLES, "1"},
           {IDC_GAS_TEMPERATURE, "273.15"},
           {IDC_GAS_VOLUME, ""}});
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "0.022414");
  d.Click(IDC_GAS_SI);
  EXPECT_EQ(d.Text(IDC_GAS_R_VALUE), "mol * 0.082057");
  EXPECT_EQ(d.Text(IDC_GAS_R_EXPONENT), "3");

  // The unit list empties the temperature only; Fahrenheit in and out.
  Fill(d, {{IDC_GAS_PRESSURE, "1"},
           {IDC_GAS_MOLES, "1"},
           {IDC_GAS_VOLUME, "82.057"},
           {IDC_GAS_TEMPERATURE, "5"},
           {IDC_GAS_ENERGY, ""}});
  d.Select(IDC_GAS_TEMPERATURE_UNIT, 2);
  EXPECT_EQ(g_ActiveGasGroup, GAS_IDEAL);
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "");
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "82.057");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "1340.33");
  d.SetText(IDC_GAS_TEMPERATURE, "32");
  d.Focus(IDC_GAS_VOLUME);
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "22.4139");
}

// The unit already shown, picked again from the open list with real
// clicks, is no new unit: T stays beside n and Enter solves with it, in
// kelvin and in a unit picked before; another unit still empties T.
TEST_F(GasDialogTest, PickingTheShownUnitAgainKeepsTheTemperature) {
  DialogDriver d("GASEQ1");
  ASSERT_TRUE(d.Ok());
  d.ShowActive();
  Fill(d, {{IDC_GAS_PRESSURE, "1"}, {IDC_GAS_MOLES, "1"}, {IDC_GAS_TEMPERATURE, "273.15"}});
  d.Focus(IDC_GAS_VOLUME);
  d.PickFromList(IDC_GAS_TEMPERATURE_UNIT, "K");
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "273.15");
  d.Focus(IDC_GAS_VOLUME);
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "22.4139");  // 22.414 L/mol at 0 C, 1 atm (CODATA)

  d.PickFromList(IDC_GAS_TEMPERATURE_UNIT, "C");
  EXPECT_EQ(d.Selection(IDC_GAS_TEMPERATURE_UNIT), GAS_CELSIUS);
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "");
  Fill(d, {{IDC_GAS_TEMPERATURE, "0"}});
  d.PickFromList(IDC_GAS_TEMPERATURE_UNIT, "C");
  EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "0");
  d.Focus(IDC_GAS_VOLUME);
  d.Enter();
  EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "22.4139");
}

// A refused field shows the NUMBER ERROR box in the window's language and
// leaves the open field empty, in each group: a temperature at or below
// absolute zero (-300 C, 0 K), a pressure of -1 atm (no negative volume), a
// mass of -2 kg (no negative kinetic energy), a molar mass of -32.
TEST_F(GasDialogTest, RefusalsShowANumberErrorBoxAndLeaveTheOpenFieldEmpty) {
  struct Case {
    int temperatureUnit;                                    // the unit list's entry: 0 K, 1 C
    std::vector<std::pair<ControlId, const char*>> fields;  // the open field last
    std::string (*text)(bool english);
  };
  const Case cases[] = {
      {1,
       {{IDC_GAS_PRESSURE, "1"}, {IDC_GAS_MOLES, "1"}, {IDC_GAS_TEMPERATURE, "-300"}, {IDC_GAS_VOLUME, ""}},
       [](bool english) { return AtOrBelowAbsoluteZeroText(english); }},
      {0,
       {{IDC_GAS_P1, "1"},
        {IDC_GAS_V1, "2"},
        {IDC_GAS_T1, "300"},
        {IDC_GAS_P2, "2"},
        {IDC_GAS_T2, "0"},
        {IDC_GAS_V2, ""}},
       [](bool english) { return AtOrBelowAbsoluteZeroText(english); }},
      {0,
       {{IDC_GAS_PRESSURE, "-1"},
        {IDC_GAS_MOLES, "1"},
        {IDC_GAS_TEMPERATURE, "298.15"},
        {IDC_GAS_VOLUME, ""}},
       [](bool english) { return GasNotPositiveText(GAS_IDEAL, 0, english); }},
      {0,
       {{IDC_GAS_MASS, "-2"}, {IDC_GAS_SPEED, "3"}, {IDC_GAS_ENERGY, ""}},
       [](bool english) { return GasNotPositiveText(GAS_KINETIC, 1, english); }},
      {0,
       {{IDC_GAS_SPEED2, "100"}, {IDC_GAS_MASS2, "-32"}, {IDC_GAS_MASS1, "2"}, {IDC_GAS_SPEED1, ""}},
       [](bool english) { return GasNotPositiveText(GAS_GRAHAM, 2, english); }},
  };
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    for (const Case& c : cases) {
      const ControlId open = c.fields.back().first;
      SCOPED_TRACE(open);
      DialogDriver d("GASEQ1");
      d.Select(IDC_GAS_TEMPERATURE_UNIT, c.temperatureUnit);
      Fill(d, c.fields);
      d.Enter();
      EXPECT_EQ(d.Text(open), "");
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, c.text(english));
      EXPECT_EQ(d.MessageBoxes()[0].text.rfind(english ? "NUMBER ERROR\n\n" : "TALLFEIL\n\n", 0), 0u);
      EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
    }
  }
}

// A refusal changes no field: the box's focus coming back to the field
// Enter was pressed in is no entering of that field. P 1 and T 300 with V
// and n open give the field error; after the box, on the shown window with
// a real box that takes the keyboard and hands it back, both stay, and
// filling V then solves for n without the box again.
TEST_F(GasDialogTest, ARefusalBoxLeavesEveryFieldAsTyped) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    SCOPED_TRACE(language);
    DialogDriver d("GASEQ1");
    QWidget* window = d.Dialog().Widget();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* pressure = d.Control(IDC_GAS_PRESSURE)->Widget();
    QWidget* temperature = d.Control(IDC_GAS_TEMPERATURE)->Widget();
    QTest::keyClicks(pressure, "1");  // the first field has the focus
    QTest::mouseClick(temperature, Qt::LeftButton);
    QTest::keyClicks(temperature, "300");
    // Real boxes, each answered with OK once it is up and active.
    SetMessageBoxHook(nullptr);
    RealBoxAnswerer realBoxes;
    const std::vector<std::string>& boxes = realBoxes.Texts();
    QTest::keyClick(temperature, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(language == kLanguageEnglish ? "One of the fields must be empty."
                                                         : "Ett av feltene skal v"),
              std::string::npos);
    // The window system hands the keyboard back to the dialog, in the same
    // field.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), temperature);
    EXPECT_EQ(d.Text(IDC_GAS_PRESSURE), "1");
    EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "300");
    EXPECT_EQ(d.Text(IDC_GAS_VOLUME), "");
    EXPECT_EQ(d.Text(IDC_GAS_MOLES), "");
    // Fixing what the box named: V filled, n is the one open field.
    QWidget* volume = d.Control(IDC_GAS_VOLUME)->Widget();
    QTest::mouseClick(volume, Qt::LeftButton);
    QTest::keyClicks(volume, "24.6171");
    QTest::keyClick(volume, Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 1u);
    // n = P V / (R T) = 1 * 24.6171 / (0.082057 * 300) = 1.
    EXPECT_EQ(d.Text(IDC_GAS_MOLES), "1");
    EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "300");
    // Entering a field afresh still empties it.
    QTest::mouseClick(temperature, Qt::LeftButton);
    EXPECT_EQ(d.Text(IDC_GAS_TEMPERATURE), "");
  }
}

TEST_F(GasDialogTest, NorwegianTexts) {
  g_LanguageCode = kLanguageNorwegian;
  g_GasSiUnits = 1;
  DialogDriver d("GASEQ1");
  EXPECT_EQ(d.Caption(), "VALDRO - GASSLIKNINGER");
  EXPECT_EQ(d.Text(IDC_GAS_IDEAL_GROUP), "Ideell Gasslov     ");
  EXPECT_EQ(d.Checked(IDC_GAS_SI), 1);
  EXPECT_EQ(d.Text(IDC_GAS_PRESSURE_UNIT), "Pa");
  d.Enter();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "Ett av feltene skal v\xE6re tomt.\nDe resterende feltene skal inneholde gyldige tallverdier.");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
}

}  // namespace
