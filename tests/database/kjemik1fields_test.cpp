// The chemicals database window's record fields, driven headless on a small
// database written by the test: the number and formula fields, the mass,
// the tolerance, the property lists, clearing the fields and what closing
// would lose.
#include <gtest/gtest.h>

#include "kjemik1fixture.h"

namespace {

struct NumberCase {
  ControlId field;
  const char* typed;
  const char* shown;
  bool box;
};

TEST_F(ChemDbWindowTest, NumberFields) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const NumberCase cases[] = {
      {IDC_KDB_MELTING_POINT, " 12 ", "12", false}, {IDC_KDB_MELTING_POINT, "1,5", "1,5", true},
      {IDC_KDB_MELTING_POINT, "", "", false},       {IDC_KDB_PROPERTY1_VALUE, "-1.5E3", "-1.5E3", false},
      {IDC_KDB_TOLERANCE, "x", "x", true},          {IDC_KDB_TOLERANCE, "", "", false},
      {IDC_KDB_TOLERANCE, "0.25", "0.25", false},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.typed);
    d.ClearMessageBoxes();
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Focus(IDC_KDB_NAME);  // leaves the field
    EXPECT_EQ(d.Text(c.field), c.shown);
    EXPECT_EQ(LastBoxTitle(d), c.box ? "TALLFEIL" : "");
  }
  EXPECT_FLOAT_EQ(g_ChemDbTolerance, 0.25f);
}

// Enter in a number field takes it before "-->" searches: ethanol melts at
// -114, 4 from -110, found within 5 and not within 0.5, whatever the
// tolerance was; a refused number gives its box and no search.
TEST_F(ChemDbWindowTest, EnterSearchesWithTheNumberTypedInTheField) {
  g_ChemDbProperty1 = 2;  // "Smeltepunkt"
  g_ChemDbProperty2 = 3;
  DialogDriver d("KJEMIKALIEDATABASE");
  d.SetText(IDC_KDB_PROPERTY1_VALUE, "-110");
  struct Case {
    ControlId field;
    const char* typed;
    const char* box;   // the only box, "" for none
    const char* name;  // the record shown after
  } cases[] = {
      {IDC_KDB_TOLERANCE, "5", "", "ETANOL"},
      {IDC_KDB_TOLERANCE, "0.5", "INGEN FLERE TREFF", "NATRIUMKLORID"},
      {IDC_KDB_PROPERTY1_VALUE, "-114,5", "TALLFEIL", "NATRIUMKLORID"},
      {IDC_KDB_PROPERTY1_VALUE, "-114.3", "", "ETANOL"},
      {IDC_KDB_TOLERANCE, "fem", "TALLFEIL", "NATRIUMKLORID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.Click(IDC_KDB_FIRST);
    d.ClearMessageBoxes();
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Enter();
    ASSERT_EQ(d.MessageBoxes().size(), *c.box ? 1u : 0u);
    EXPECT_EQ(LastBoxTitle(d), c.box);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), c.name);
  }
  // The refused text stays for the user to mend; the search kept the
  // tolerance it had.
  EXPECT_EQ(d.Text(IDC_KDB_TOLERANCE), "fem");
  EXPECT_FLOAT_EQ(g_ChemDbTolerance, 0.5f);
  d.SetText(IDC_KDB_TOLERANCE, "0.5");
  // A plain search field searches on Enter as before.
  d.SetText(IDC_KDB_PROPERTY1_VALUE, "");
  d.Focus(IDC_KDB_NAME_SEARCH);
  d.SetText(IDC_KDB_NAME_SEARCH, "ACETON");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ACETON");
}

// A number field stores every form it accepts, and the property search
// finds it by its value, whichever form the search value takes.
TEST_F(ChemDbWindowTest, AStoredNumberIsFoundInEveryFormItsFieldAccepts) {
  g_ChemDbProperty1 = 2;  // "Smeltepunkt"
  g_ChemDbProperty2 = 3;
  GlobalGuard<float> tolerance(g_ChemDbTolerance, 0.5f);
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL, -114
  d.Focus(IDC_KDB_MELTING_POINT);
  d.SetText(IDC_KDB_MELTING_POINT, "-1.14E2");
  d.Focus(IDC_KDB_NAME);
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Lines(First())[kChemRecordLines + CHEM_MELTING_POINT - 1], "-1.14E2");
  for (const auto& [typed, name] : std::vector<std::pair<std::string, std::string>>{
           {"-114", "ETANOL"}, {"-1.14E2", "ETANOL"}, {"-11.4e1", "ETANOL"}, {"+8.01E2", "NATRIUMKLORID"}}) {
    SCOPED_TRACE(typed);
    d.Click(IDC_KDB_LAST);
    d.Focus(IDC_KDB_PROPERTY1_VALUE);
    d.SetText(IDC_KDB_PROPERTY1_VALUE, typed);
    d.Focus(IDC_KDB_PROPERTY2_VALUE);
    d.Click(IDC_KDB_SEARCH);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
  }
}

// The number box names the field as its label reads and quotes the text
// as typed, which stays; the other fields keep theirs.
TEST_F(ChemDbWindowTest, RefusedNumberIsNamedAndKept) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const struct {
    ControlId field;
    const char* typed;
    const char* named;
  } cases[] = {
      {IDC_KDB_MELTING_POINT, "-114,5", "Smeltepunkt: -114,5\nDesimalkomma: skriv -114.5, ikke -114,5."},
      {IDC_KDB_DENSITY, "0,79", "Tetthet: 0,79\nDesimalkomma: skriv 0.79, ikke 0,79."},
      {IDC_KDB_TOLERANCE, "fem", "Toleranse +/-: fem\nIkke et tall: \"fem\"."},
      {IDC_KDB_DATA_SHEET_NUMBER, "12a", "DB nr.: 12a\nIkke et tall: \"12a\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    d.SetText(IDC_KDB_BOILING_POINT, "78.3");
    d.ClearMessageBoxes();
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Focus(IDC_KDB_NAME);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& box = d.MessageBoxes()[0].text;
    EXPECT_EQ(box.substr(box.size() - std::string(c.named).size()), c.named) << box;
    EXPECT_EQ(d.Text(c.field), c.typed);
    EXPECT_EQ(d.Text(IDC_KDB_BOILING_POINT), "78.3");
    d.SetText(c.field, "");
  }
}

TEST_F(ChemDbWindowTest, FormulaFieldFillsTheMass) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Focus(IDC_KDB_FORMULA);
  d.SetText(IDC_KDB_FORMULA, "Xx");
  d.Focus(IDC_KDB_NAME);
  EXPECT_EQ(d.Text(IDC_KDB_FORMULA_MASS), "");
  EXPECT_EQ(d.Text(kMessage).rfind("Feil ", 0), 0u) << d.Text(kMessage);
  d.Focus(IDC_KDB_FORMULA);
  d.SetText(IDC_KDB_FORMULA, "NaCl");
  d.Focus(IDC_KDB_NAME);
  // NaCl: 58.443 g/mol (22.990 + 35.453).
  EXPECT_NEAR(std::atof(d.Text(IDC_KDB_FORMULA_MASS).c_str()), 58.443, 0.002);
  EXPECT_EQ(d.Text(kMessage), "");
  EXPECT_EQ(g_ErrorMessage, "");
  // A record whose formula the engine refuses shows its message.
  d.Click(IDC_KDB_LAST);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "FEIL");
  EXPECT_EQ(d.Text(kMessage).rfind("Feil ", 0), 0u);
}

// A mass of 1E27 g/mol and more (which "%f" writes as no number) is shown
// and stored so that its own field takes it when left, and the search for
// the mass as shown finds the record. Uranium: 238.02891 g/mol (IUPAC).
TEST_F(ChemDbWindowTest, ALargeComputedMassIsReadBackByItsFieldAndTheSearch) {
  g_ChemDbProperty1 = 1;  // "Formelmasse"
  g_ChemDbProperty2 = 2;
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL
  d.Focus(IDC_KDB_FORMULA);
  d.SetText(IDC_KDB_FORMULA, "U1E25");
  d.Focus(IDC_KDB_FORMULA_MASS);
  const std::string mass = d.Text(IDC_KDB_FORMULA_MASS);
  EXPECT_EQ(mass, "2.3802889E+27");
  d.Focus(IDC_KDB_NAME);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(d.Text(IDC_KDB_FORMULA_MASS), mass);
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Lines(First())[kChemRecordLines + CHEM_FORMULA_MASS - 1], mass);
  d.Click(IDC_KDB_LAST);
  d.Focus(IDC_KDB_PROPERTY1_VALUE);
  d.SetText(IDC_KDB_PROPERTY1_VALUE, mass);
  d.Focus(IDC_KDB_PROPERTY2_VALUE);
  d.Click(IDC_KDB_SEARCH);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
}

// A mass of 1E31 g/mol and more is stored with no point before its
// exponent, which the field's reach takes, so that a search for it within
// a tolerance finds it: C125E33 is 1.501375E36 g/mol
// (carbon 12.011, IUPAC), 1.375E33 from 15E35, found within 1E34 and not
// within 1E33. The tolerance field writes what it holds as it reads it:
// a window opened again shows a huge or tiny tolerance so that leaving the
// field keeps it, one typed as 123.456 shows as typed, and a tiny
// tolerance finds the equal value.
TEST_F(ChemDbWindowTest, AHugeMassIsFoundWithinAHugeToleranceAndATinyOneIsKept) {
  g_ChemDbProperty1 = 1;  // "Formelmasse"
  g_ChemDbProperty2 = 2;
  GlobalGuard<float> tolerance(g_ChemDbTolerance, 1.1f);
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_NEXT);  // ETANOL
    d.Focus(IDC_KDB_FORMULA);
    d.SetText(IDC_KDB_FORMULA, "C125E33");
    d.Focus(IDC_KDB_NAME);
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    const std::string line = Lines(First())[kChemRecordLines + CHEM_FORMULA_MASS - 1];
    double stored = 0.0;
    ASSERT_TRUE(ReadTypedNumber(line, stored, NUMBER_SCAN_SINGLE)) << line;
    EXPECT_NEAR(stored / 1.501375e36, 1.0, 5e-6) << line;
    const struct {
      const char* tolerance;
      const char* name;
    } cases[] = {{"1E34", "ETANOL"}, {"1E33", "NATRIUMKLORID"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tolerance);
      d.Click(IDC_KDB_FIRST);
      d.Focus(IDC_KDB_TOLERANCE);
      d.SetText(IDC_KDB_TOLERANCE, c.tolerance);
      d.Focus(IDC_KDB_PROPERTY1_VALUE);
      d.SetText(IDC_KDB_PROPERTY1_VALUE, "15E35");
      d.Focus(IDC_KDB_NAME);
      d.ClearMessageBoxes();
      d.Click(IDC_KDB_SEARCH);
      EXPECT_EQ(d.Text(IDC_KDB_NAME), c.name);
    }
  }
  const struct {
    const char* typed;
    const char* shown;  // by the window opened again
    bool search;        // ethanol's melting point is looked for
  } tolerances[] = {{"1E28", "1E+28", false},
                    {"15E35", "15E+35", false},
                    {"0.0000001", "1E-07", true},
                    {"123.456", "123.456", false},
                    {"0", "0", false}};
  for (const auto& t : tolerances) {
    SCOPED_TRACE(t.typed);
    float typed = 0.0f;
    {
      DialogDriver d("KJEMIKALIEDATABASE");
      d.Focus(IDC_KDB_TOLERANCE);
      d.SetText(IDC_KDB_TOLERANCE, t.typed);
      d.Focus(IDC_KDB_NAME);
      typed = g_ChemDbTolerance;
      EXPECT_EQ(typed, static_cast<float>(std::strtod(t.typed, nullptr)));
    }
    DialogDriver d("KJEMIKALIEDATABASE");
    EXPECT_EQ(d.Text(IDC_KDB_TOLERANCE), t.shown);
    d.Focus(IDC_KDB_TOLERANCE);
    d.Focus(IDC_KDB_NAME);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(g_ChemDbTolerance, typed);
    // Ethanol's melting point, -114, is found within a tiny tolerance (a
    // huge one finds every melting point, and 0 none).
    if (!t.search) continue;
    d.Click(IDC_KDB_FIRST);
    d.Focus(IDC_KDB_PROPERTY2_VALUE);
    d.SetText(IDC_KDB_PROPERTY2_VALUE, "-114");
    d.Focus(IDC_KDB_NAME);
    d.Click(IDC_KDB_SEARCH);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  }
}

TEST_F(ChemDbWindowTest, PropertyListsExcludeEachOther) {
  g_ChemDbProperty2 = 3;  // "Kokepunkt"
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_TRUE(d.SelectText(IDC_KDB_PROPERTY1_LIST, "Smeltepunkt"));
  EXPECT_EQ(g_ChemDbProperty1, 2);
  EXPECT_EQ(g_ChemDbProperty2, 3);
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY1_UNIT_BEFORE), "o");
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY1_UNIT), "C");
  EXPECT_FALSE(InList(d, IDC_KDB_PROPERTY2_LIST, "Smeltepunkt"));
  EXPECT_TRUE(InList(d, IDC_KDB_PROPERTY2_LIST, "Formelmasse"));
  EXPECT_FALSE(InList(d, IDC_KDB_PROPERTY1_LIST, "Kokepunkt"));
  EXPECT_EQ(d.Items(IDC_KDB_PROPERTY1_LIST).size(), 7u);
  // Focus on a list refills it as it stands.
  d.Focus(IDC_KDB_PROPERTY2_LIST);
  EXPECT_EQ(d.Items(IDC_KDB_PROPERTY2_LIST).size(), 7u);
  // The search key follows the chosen property.
  d.SetText(IDC_KDB_PROPERTY1_VALUE, "-114");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(Window(d).LastCommandText(), "s mp\\-114   ");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
}

TEST_F(ChemDbWindowTest, SettingsOutsideThePropertiesAreTakenAsTheFirstTwo) {
  g_ChemDbProperty1 = 12;
  g_ChemDbProperty2 = 12;
  DialogDriver d("KJEMIKALIEDATABASE");
  EXPECT_EQ(g_ChemDbProperty1, 1);
  EXPECT_EQ(g_ChemDbProperty2, 2);
  g_ChemDbProperty1 = 3;
  g_ChemDbProperty2 = 3;
  DialogDriver again("KJEMIKALIEDATABASE");
  EXPECT_EQ(g_ChemDbProperty1, 3);
  EXPECT_EQ(g_ChemDbProperty2, 4);
}

TEST_F(ChemDbWindowTest, ClearingTheRecordFields) {
  DialogDriver d("KJEMIKALIEDATABASE");
  g_HealthHazardSymbol = "Xn";
  d.AnswerMessageBoxes({IDCANCEL});
  d.Click(IDC_KDB_CLEAR_RECORD);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  d.AnswerMessageBoxes({IDNO});
  d.Click(IDC_KDB_CLEAR_RECORD);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "");
  EXPECT_FALSE(g_DataSheetText.empty());
  d.Click(IDC_KDB_WARNINGS);  // no questions: as after Yes
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_CLEAR_RECORD);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_TRUE(g_DataSheetText.empty());
  EXPECT_TRUE(g_HealthHazardSymbol.empty());
}

// Lukk or Esc closed the window and a changed field was gone without a word.
TEST_F(ChemDbWindowTest, ClosingAsksWhenAShownFieldDiffersFromTheRecord) {
  const std::string question = UnsavedWorkQuestion(false);  // Norwegian in both faces
  for (std::int32_t language : {47, 44}) {
    SCOPED_TRACE(language);
    GlobalGuard<std::int32_t> face(g_LanguageCode, language);
    DialogDriver d("KJEMIKALIEDATABASE");
    ASSERT_TRUE(d.Ok());
    d.SetText(IDC_KDB_NAME, "NATRIUMKLORID (ren)");
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, question);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
    EXPECT_EQ(d.MessageBoxes()[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID (ren)");
    d.AnswerMessageBoxes({IDYES});
    d.Click(IDC_CANCEL);  // "Lukk"
    EXPECT_TRUE(d.Ended());
  }

  // Nothing changed, or the change stored, or another record shown: no
  // question. Visiting the fields changes nothing either.
  const std::vector<std::function<void(DialogDriver&)>> nothingToLose = {
      [](DialogDriver&) {},
      [](DialogDriver& d) {
        d.Focus(IDC_KDB_FORMULA);
        d.Focus(IDC_KDB_FORMULA_MASS);
        d.Focus(IDC_KDB_NAME);
        d.Click(IDC_KDB_DATA_SHEET);
        d.Click(IDC_KDB_NEXT);
        d.Click(IDC_KDB_PREVIOUS);
      },
      [](DialogDriver& d) {
        d.SetText(IDC_KDB_NAME, "natriumklorid");
        d.Click(IDC_KDB_OVERWRITE);
      },
      [](DialogDriver& d) {
        d.SetText(IDC_KDB_NAME, "NATRIUMKLORID (ren)");
        d.Click(IDC_KDB_NEXT);
      },
      [](DialogDriver& d) {
        d.AnswerMessageBoxes({IDYES});
        d.Click(IDC_KDB_CLEAR_RECORD);
      },
  };
  for (size_t k = 0; k < nothingToLose.size(); ++k) {
    SCOPED_TRACE(k);
    DialogDriver d("KJEMIKALIEDATABASE");
    nothingToLose[k](d);
    d.ClearMessageBoxes();
    d.Escape();
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_TRUE(d.Ended());
  }

  // The data sheet and its hazard symbols belong to the record too; so does
  // a new record typed into cleared fields.
  const std::vector<std::function<void(DialogDriver&)>> changes = {
      [](DialogDriver& d) {
        d.Click(IDC_KDB_DATA_SHEET);
        g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], "R1 R11");
      },
      [](DialogDriver&) { g_FireHazardSymbol = "F"; },  // as a pick in the data sheet sets it
      [](DialogDriver& d) {
        d.AnswerMessageBoxes({IDNO});
        d.Click(IDC_KDB_CLEAR_RECORD);
        d.SetText(IDC_KDB_NAME, "KALIUMKLORID");
      },
  };
  for (size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    DialogDriver d("KJEMIKALIEDATABASE");
    changes[k](d);
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, question);
    EXPECT_FALSE(d.Ended());
  }
}

// The automatic formula mass ticked, a save stores the mass computed from
// the formula; unticked, the mass field as it shows. So a tick alone is
// work to lose only when the two differ: not over a record whose stored
// mass is the computed one (sodium chloride once overwritten, its mass
// then put back in a longer form, as an earlier writer gave one: the same
// mass, which a save keeps as it stands), but over ethanol, stored without a
// mass. What is typed into the mass field while the mass is computed is no
// work either.
TEST_F(ChemDbWindowTest, ATickOfTheAutomaticMassIsWorkOnlyWhenItChangesWhatASaveStores) {
  const std::string question = UnsavedWorkQuestion(false);
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_FALSE(d.Text(IDC_KDB_FORMULA_MASS).empty());
  }
  std::vector<std::string> lines = Lines(First());
  std::string& mass = lines[CHEM_FORMULA_MASS - 1];
  mass = FormatNumber("%.8f", std::strtof(mass.c_str(), nullptr));
  ASSERT_EQ(mass.size() - mass.find('.'), 9u) << mass;
  WriteFile(First(), lines);
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_EQ(Lines(First())[CHEM_FORMULA_MASS - 1], mass);
  }
  const struct {
    signed char automatic;  // before the click
    bool toEthanol;
    const char* massTyped;  // nullptr: the tick clicked instead
    bool asks;
  } cases[] = {{1, false, nullptr, false},
               {0, false, nullptr, false},
               {1, true, nullptr, true},
               {0, true, nullptr, true},
               {1, true, "99", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.automatic) + (c.toEthanol ? " ETANOL " : " NATRIUMKLORID ") +
                 (c.massTyped ? c.massTyped : "tick"));
    g_ChemDbAutoFormulaMass = c.automatic;
    DialogDriver d("KJEMIKALIEDATABASE");
    if (c.toEthanol) d.Click(IDC_KDB_NEXT);
    if (c.massTyped)
      d.SetText(IDC_KDB_FORMULA_MASS, c.massTyped);
    else
      d.Click(IDC_KDB_AUTO_MASS);
    EXPECT_EQ(g_ChemDbAutoFormulaMass, c.massTyped ? c.automatic : 1 - c.automatic);
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), c.asks ? 1u : 0u) << LastBoxTitle(d);
    if (c.asks) {
      EXPECT_EQ(d.MessageBoxes()[0].text, question);
    }
    EXPECT_EQ(d.Ended(), !c.asks);
  }
}

// A mass line the user did not change is written as it was read, also
// once the formula field was entered and left, which computes the mass
// anew: for each line that holds the computed mass as the field reads it
// (written by an earlier writer with more digits or an exponent), an
// overwrite after the formula field was left, or after the formula was
// changed and typed back, leaves the file byte for byte as it was, and the
// mass field shows the line as read. A line that holds another mass is
// replaced by the computed one whether the formula field was entered or
// not; with the automatic mass unticked, no line is.
TEST_F(ChemDbWindowTest, AMassAsReadStaysOnceTheFormulaFieldIsEnteredAndLeft) {
  {
    // Each record overwritten once: its computed lines stand as a save
    // writes them.
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_OVERWRITE);
    d.Click(IDC_KDB_NEXT);
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  }
  const std::vector<std::string> base = Lines(First());
  enum Action { Nothing, EnterAndLeave, AwayAndBack };
  for (const auto& [record, formula] : {std::pair{0, "NaCl"}, {1, "C2H6O"}}) {
    const std::size_t massAt = record * kChemRecordLines + CHEM_FORMULA_MASS - 1;
    const std::string computed = base[massAt];
    const float mass = std::strtof(computed.c_str(), nullptr);
    // NaCl 58.44 and C2H6O 46.07 g/mol.
    ASSERT_NEAR(mass, record == 0 ? 58.44 : 46.07, 0.01) << computed;
    const std::string forms[] = {computed, FormatNumber("%.6f", mass), FormatNumber("%.8f", mass),
                                 FormatNumber("%.7E", mass), FormatNumber("%.1f", mass)};
    for (const std::string& form : forms) {
      const bool holds = static_cast<float>(std::strtod(form.c_str(), nullptr)) == mass;
      for (const signed char automatic : {1, 0}) {
        for (const Action action : {Nothing, EnterAndLeave, AwayAndBack}) {
          SCOPED_TRACE(std::string(formula) + " " + form + (automatic ? " computed " : " typed ") +
                       std::to_string(action));
          g_ChemDbAutoFormulaMass = automatic;
          std::vector<std::string> lines = base;
          lines[massAt] = form;
          WriteFile(First(), lines);
          const std::string before = FileBytes(First());
          DialogDriver d("KJEMIKALIEDATABASE");
          if (record == 1) d.Click(IDC_KDB_NEXT);
          ASSERT_EQ(d.Text(IDC_KDB_FORMULA_MASS), form);
          if (action != Nothing) {
            d.Focus(IDC_KDB_FORMULA);
            if (action == AwayAndBack) {
              d.SetText(IDC_KDB_FORMULA, "H2O2");
              d.Focus(IDC_KDB_NAME);
              d.Focus(IDC_KDB_FORMULA);
              d.SetText(IDC_KDB_FORMULA, formula);
            }
            d.Focus(IDC_KDB_NAME);
            EXPECT_EQ(d.Text(IDC_KDB_FORMULA_MASS), automatic && !holds ? computed : form);
          }
          d.Click(IDC_KDB_OVERWRITE);
          ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
          const std::string after = FileBytes(First());
          if (holds || !automatic) {
            EXPECT_TRUE(after == before) << Lines(First())[massAt];
          } else {
            EXPECT_TRUE(Lines(First()) == base) << Lines(First())[massAt];
          }
        }
      }
    }
  }
}

// Every shipped record, its formula field entered and left and the record
// then overwritten, leaves the database files byte for byte as shipped
// (the water record holds its mass as "18.015280").
TEST(ShippedChemDbWindow, EveryRecordOverwrittenOnceItsFormulaFieldWasLeftStaysAsShipped) {
  TempDataFolder data("valdro-shipped-chemdbwin");
  data.CopyShippedData();
  GlobalGuard<std::int32_t> language(g_LanguageCode, 47);
  GlobalGuard<signed char> automatic(g_ChemDbAutoFormulaMass, 1);
  GlobalGuard<int> warnings(g_ChemDbNoWarnings, 1);
  const auto bytesOf = [](const fs::path& path) {
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    return bytes;
  };
  std::map<fs::path, std::string> shipped;
  for (const auto& entry : fs::directory_iterator(data.Path() / "dats/kjemdb"))
    shipped[entry.path()] = bytesOf(entry.path());
  ASSERT_NE(shipped.find(data.Path() / "dats/kjemdb/uorg04.dat"), shipped.end());
  DialogDriver d("KJEMIKALIEDATABASE");
  int records = 0;
  do {
    SCOPED_TRACE(d.Text(IDC_KDB_NAME));
    d.Focus(IDC_KDB_FORMULA);
    d.Focus(IDC_KDB_NAME);
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    for (const auto& [path, bytes] : shipped) ASSERT_TRUE(bytesOf(path) == bytes) << path;
    ++records;
    d.Click(IDC_KDB_NEXT);
  } while (d.Text(kRecordPos) != "1" && records < 1000);
  EXPECT_GT(records, 100);
}

}  // namespace
