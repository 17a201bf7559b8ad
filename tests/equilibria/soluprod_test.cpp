// The solubility-product calculator and its data editor driven headless, and
// the shipped table of solubility products.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "dissociationtool.h"
#include "equilibria/dissociation.h"
#include "equilibria/eqtext.h"
#include "equilibria/soluprod.h"
#include "platform/app.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace {

const char* const kTwoSalts =
    "\\\r\nAgCl\r\nsilver chloride\r\ns\xF8lvklorid\r\n\r\n\r\nAg+\r\nCl-\r\n1.77E-10\r\n25\r\n"
    "\\\r\nAg2S\r\nsilver sulfide\r\ns\xF8lvsulfid\r\n\r\n\r\n2Ag+\r\nS-2\r\n6.3E-50\r\n25\r\n"
    "\\\r\n";

class SolubilityProductTool : public DissociationToolTest {
 protected:
  void SetUp() override {
    data_.CopyShippedAtomdata();
    Write(kTwoSalts);
  }
  void Write(const std::string& bytes) {
    std::ofstream(data_.Atomdata() / "solprod.dat", std::ios::binary) << bytes;
  }
  std::string Bytes() {
    std::string bytes;
    ReadFileBytes((data_.Atomdata() / "solprod.dat").string(), bytes);
    return bytes;
  }
  // The fields only a calculation writes.
  static constexpr ControlId kResultOnly[] = {
      IDC_SP_AMOUNT_CATION, IDC_SP_AMOUNT_ANION,      IDC_SP_AMOUNT_FOURTH,   IDC_SP_MASS_CATION,
      IDC_SP_MASS_ANION,    IDC_SP_MASS_FOURTH,       IDC_SP_RESULT_KSP,      IDC_SP_RESULT_CATION,
      IDC_SP_RESULT_ANION,  IDC_SP_RESULT_CATION_EXP, IDC_SP_RESULT_ANION_EXP};
  // Calculate, with what an earlier calculation showed in the result
  // fields: the boxes it gave, and whether a box came up while an earlier
  // result still stood beside it.
  static bool CalculateOverStaleResults(DialogDriver& d, std::vector<MessageBoxCall>& boxes) {
    bool staleBesideBox = false;
    for (ControlId id : kResultOnly) d.Dialog().SetDlgItemText(id, "stale");
    SetMessageBoxHook([&](const MessageBoxCall& call) {
      boxes.push_back(call);
      for (ControlId id : kResultOnly) staleBesideBox = staleBesideBox || d.Text(id) == "stale";
      return IDOK;
    });
    d.Click(IDC_SP_CALCULATE);
    SetMessageBoxHook(nullptr);  // it holds this call's locals
    return staleBesideBox;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    ReadLines((data_.Atomdata() / "solprod.dat").string(), lines);
    return lines;
  }
  TempDataFolder data_{"valdro-soluprod"};
};

TEST_F(SolubilityProductTool, ExamplesGiveTheWorkedResults) {
  DialogDriver d("SOLUPROD");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SOLUBILITY PRODUCT");
  EXPECT_EQ(d.Text(IDC_SP_SOLVENT), "1");

  d.Click(IDC_SP_EXAMPLE_1);
  EXPECT_EQ(d.Text(IDC_SP_NAME_EN), "Example 1");
  EXPECT_EQ(d.Text(IDC_SP_NAME_NO), "Eksempel 1");
  EXPECT_EQ(d.Text(IDC_SP_RESULT_KSP), "");
  d.Click(IDC_SP_CALCULATE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_SP_RESULT_KSP), "1.77E-10");
  EXPECT_EQ(d.Text(IDC_SP_RESULT_CATION), "1.33041E-05");
  EXPECT_EQ(d.Text(IDC_SP_RESULT_ANION), "1.33041E-05");
  EXPECT_EQ(d.Text(IDC_SP_AMOUNT), "6.65207E-06");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION), "Ag+");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_ANION), "Cl-");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION_EXP), "");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_ANION_EXP), "");

  d.Click(IDC_SP_EXAMPLE_2);
  d.Enter();  // Calculate is the default button
  EXPECT_EQ(d.Text(IDC_SP_RESULT_KSP), "5.00004E-51");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION_EXP), "2");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_ANION_EXP), "");

  d.Click(IDC_SP_EXAMPLE_4);
  d.Click(IDC_SP_CALCULATE);
  EXPECT_EQ(d.Text(IDC_SP_RESULT_CATION), "1.8E-09");
  EXPECT_EQ(d.Text(IDC_SP_RESULT_ANION), "0.1");
  EXPECT_EQ(d.Text(IDC_SP_AMOUNT), "1.8E-06");

  d.Click(IDC_SP_EXAMPLE_5);
  d.Click(IDC_SP_CALCULATE);
  EXPECT_EQ(d.Text(IDC_SP_RESULT_CATION), "0.000264717");
  EXPECT_EQ(d.Text(IDC_SP_RESULT_ANION), "0.000529433");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_ANION_EXP), "2");
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
}

TEST_F(SolubilityProductTool, RefusalsAndTheirMessages) {
  struct Case {
    const char *formula, *cation, *anion;
    std::vector<std::pair<ControlId, const char*>> fields;
    const char* box;  // the headline of the one box
  };
  const std::vector<Case> cases = {
      {"AgCl", "Ag+", "Cl-", {{IDC_SP_KSP, "0"}}, "ILLEGAL NUMBER"},
      {"AgCl", "Ag+", "Cl-", {{IDC_SP_CATION_CONC, "-1E-5"}}, "ILLEGAL NUMBER"},
      {"AgCl", "Ag+", "Cl-", {{IDC_SP_KSP, "1E-10x"}}, "ILLEGAL NUMBER"},
      {"AgCl", "Ag+", "Cl-", {{IDC_SP_KSP, "1E-10"}, {IDC_SP_SOLVENT, "0"}}, "MISSING SOLVENT"},
      {"AgCl", "Ag+", "Cl-", {{IDC_SP_KSP, "1E-10"}, {IDC_SP_SOLVENT, "1a"}}, "ILLEGAL NUMBER"},
      {"2AgCl", "Ag+", "Cl-", {{IDC_SP_KSP, "1E-10"}}, "ILLEGAL COMPUND"},
      {"AgCl",
       "Ag+",
       "Cl-",
       {{IDC_SP_KSP, "1E-10"}, {IDC_SP_CATION_CONC, "1E-5"}},
       "ERRONEOUS USE OF NUMBER FIELD\n\nOnly one"},
      {"AgCl", "Ag+", "Cl-", {{IDC_SP_COMMON_ANION, "0.1"}}, "MISSING SOLUBILITY PRODUCT"},
      {"AgCl",
       "Ag+",
       "Cl-",
       {{IDC_SP_KSP, "1E-10"}, {IDC_SP_COMMON_ANION, "0.1"}, {IDC_SP_COMMON_CATION, "0.1"}},
       "ERRONEOUS USE OF NUMBER FIELD (COMMON ION EFFECT CALC.)"},
      {"Ag2S", "Ag+", "S-2", {{IDC_SP_KSP, "6.3E-50"}}, "BALANCE ERROR IN DISSOC. EXPR."},
      {"AgCl", "Xq+", "Cl-", {{IDC_SP_KSP, "1E-10"}}, "FORMULA ERROR OR UNSOLVED"},
      // A negative coefficient is refused before the common-ion search.
      {"Ag2S", "-1Ag+", "S-2", {{IDC_SP_KSP, "6.3E-50"}, {IDC_SP_COMMON_CATION, "0.1"}}, "ILLEGAL NUMBER"},
  };
  for (const Case& c : cases) {
    std::vector<MessageBoxCall> boxes;
    DialogDriver d("SOLUPROD");
    ASSERT_TRUE(d.Ok());
    d.SetText(IDC_SP_FORMULA, c.formula);
    d.SetText(IDC_SP_CATION, c.cation);
    d.SetText(IDC_SP_ANION, c.anion);
    for (const auto& [id, text] : c.fields) d.SetText(id, text);
    // What an earlier calculation showed: it must be gone when the box
    // comes up, and stay gone.
    const bool staleBesideBox = CalculateOverStaleResults(d, boxes);
    ASSERT_EQ(boxes.size(), 1u) << c.box;
    EXPECT_EQ(boxes[0].text.rfind(c.box, 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "VALDRO");
    EXPECT_FALSE(staleBesideBox) << c.box;
    for (ControlId id : kResultOnly) EXPECT_EQ(d.Text(id), "") << c.box << " " << id;
  }
  // A balance error empties the results.
  DialogDriver d("SOLUPROD");
  d.Click(IDC_SP_EXAMPLE_2);
  d.Click(IDC_SP_CALCULATE);
  d.SetText(IDC_SP_CATION, "Ag+");
  d.Click(IDC_SP_CALCULATE);
  EXPECT_EQ(Box(d).rfind("BALANCE ERROR", 0), 0u);
  EXPECT_EQ(d.Text(IDC_SP_RESULT_KSP), "");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION), "");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION_EXP), "");
}

// A number that does not read whole, or one not above 0 where it must be,
// is refused in the number box: it names the field as the window shows it
// (a concentration by its ion, without the coefficient), quotes the text as
// typed and says why. The results go before the box and nothing is written
// after it, so every field keeps what was typed.
TEST_F(SolubilityProductTool, ARefusedNumberNamesItsFieldAndEveryFieldKeepsItsTyping) {
  struct Case {
    const char *formula, *cation;
    RefusedNumberCase field;
  };
  const Case cases[] = {
      {"AgCl", "Ag+", {IDC_SP_KSP, "1,77E-10", "Ksp", "Ksp", false}},
      {"Ag2S", "2Ag+", {IDC_SP_CATION_CONC, "1e", "[Ag+]", "[Ag+]", false}},
      {"AgCl", "Ag+", {IDC_SP_ANION_CONC, "0", "[Cl-]", "[Cl-]", true}},
      {"AgCl",
       "Ag+",
       {IDC_SP_COMMON_ANION, "0,1", "Additional ion supply (Common Ion Effect) [Cl-]",
        "Eksternt ionebidrag (fellesioneffekt) [Cl-]", false}},
      // The solvent before any other number: the mass typed after it stays.
      {"AgCl", "Ag+", {IDC_SP_SOLVENT, "0 ,5", "Mass (solvent)", "Masse (l\xF8sn.middel)", false}},
      {"AgCl", "Ag+", {IDC_SP_AMOUNT, "2.5.1", "Mol", "Mol", false}},
      {"AgCl", "Ag+", {IDC_SP_MASS, "-3", "Mass(g)", "Masse(g)", true}},
  };
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    const bool english = language == kLanguageEnglish;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field.typed) + (english ? " (English)" : " (Norwegian)"));
      DialogDriver d("SOLUPROD");
      ASSERT_TRUE(d.Ok());
      d.SetText(IDC_SP_FORMULA, c.formula);
      d.SetText(IDC_SP_CATION, c.cation);
      d.SetText(IDC_SP_ANION, c.formula[2] == 'S' ? "S-2" : "Cl-");
      const auto typed = c.field.TypedAmong({{IDC_SP_SOLVENT, "0.5"}, {IDC_SP_MASS, "2"}});
      for (const auto& [id, text] : typed) d.SetText(id, text);
      std::vector<MessageBoxCall> boxes;
      const bool staleBesideBox = CalculateOverStaleResults(d, boxes);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.field.Box(english));
      EXPECT_EQ(boxes[0].caption, "VALDRO");
      EXPECT_FALSE(staleBesideBox);
      for (const auto& [id, text] : typed) EXPECT_EQ(d.Text(id), text) << id;
      EXPECT_EQ(d.Text(IDC_SP_CATION), c.cation);
      for (ControlId id : kResultOnly) EXPECT_EQ(d.Text(id), "") << id;
      EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION), "");
    }
  }
}

// The compound's amount and mass are inputs and answers alike: a refusal
// empties them where they still show the last calculation's answer, and
// keeps them where they were typed.
TEST_F(SolubilityProductTool, ARefusalEmptiesTheCompoundsAnswersNotItsTyping) {
  DialogDriver d("SOLUPROD");
  d.Click(IDC_SP_EXAMPLE_1);  // Ksp given: amount and mass are answers
  d.Click(IDC_SP_CALCULATE);
  ASSERT_NE(d.Text(IDC_SP_AMOUNT), "");
  ASSERT_NE(d.Text(IDC_SP_MASS), "");
  d.SetText(IDC_SP_SOLVENT, "0");
  d.Click(IDC_SP_CALCULATE);
  EXPECT_EQ(Box(d).rfind("MISSING SOLVENT", 0), 0u);
  EXPECT_EQ(d.Text(IDC_SP_AMOUNT), "");
  EXPECT_EQ(d.Text(IDC_SP_MASS), "");

  d.ClearMessageBoxes();
  d.Click(IDC_SP_EXAMPLE_2);  // the amount typed: only the mass is an answer
  d.Click(IDC_SP_CALCULATE);
  ASSERT_NE(d.Text(IDC_SP_MASS), "");
  d.SetText(IDC_SP_FORMULA, "2Ag2S");
  d.Click(IDC_SP_CALCULATE);
  EXPECT_EQ(Box(d).rfind("ILLEGAL COMPUND", 0), 0u);
  EXPECT_EQ(d.Text(IDC_SP_AMOUNT), "1.07722E-17");
  EXPECT_EQ(d.Text(IDC_SP_MASS), "");

  // An answer the user has since typed over is typing.
  d.ClearMessageBoxes();
  d.Click(IDC_SP_EXAMPLE_1);
  d.Click(IDC_SP_CALCULATE);
  d.SetText(IDC_SP_MASS, "0.5");
  d.SetText(IDC_SP_SOLVENT, "0");
  d.Click(IDC_SP_CALCULATE);
  EXPECT_EQ(d.Text(IDC_SP_MASS), "0.5");
  EXPECT_EQ(d.Text(IDC_SP_AMOUNT), "");
}

// A solprod.dat that is there but cannot be read (a folder of its name)
// leaves the list empty and says so at the first drop-down only.
TEST_F(SolubilityProductTool, AnUnreadableFileIsSaidOnce) {
  std::filesystem::remove(data_.Atomdata() / "solprod.dat");
  std::filesystem::create_directory(data_.Atomdata() / "solprod.dat");
  DialogDriver d("SOLUPROD");
  d.DropDown(IDC_SP_FORMULA);
  d.DropDown(IDC_SP_FORMULA);
  EXPECT_EQ(d.Count(IDC_SP_FORMULA), 0);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            ListReadFailedBoxText(true, FileFailure::NotAFile, "dats\\datfiles\\atomdata\\solprod.dat"));
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("READ ERROR", 0), 0u);
}

TEST_F(SolubilityProductTool, NoNumberShowsOnlyTheExpression) {
  DialogDriver d("SOLUPROD");
  d.SetText(IDC_SP_FORMULA, "Ca3(PO4)2");
  d.SetText(IDC_SP_CATION, "3Ca+2");
  d.SetText(IDC_SP_ANION, "2PO4-3");
  d.Click(IDC_SP_CALCULATE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION), "Ca+2");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_ANION), "PO4-3");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_CATION_EXP), "3");
  EXPECT_EQ(d.Text(IDC_SP_EXPR_ANION_EXP), "2");
  for (ControlId id : {IDC_SP_AMOUNT, IDC_SP_AMOUNT_CATION, IDC_SP_MASS, IDC_SP_RESULT_KSP,
                       IDC_SP_RESULT_CATION, IDC_SP_RESULT_CATION_EXP, IDC_SP_INPUT_CATION_EXP})
    EXPECT_EQ(d.Text(id), "") << id;
}

TEST_F(SolubilityProductTool, FocusClearsWhatCannotBeCombined) {
  struct Case {
    ControlId focus;
    std::vector<ControlId> kept, emptied;
  };
  const std::vector<Case> cases = {
      {IDC_SP_KSP,
       {IDC_SP_KSP, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION},
       {IDC_SP_CATION_CONC, IDC_SP_ANION_CONC}},
      {IDC_SP_CATION_CONC,
       {IDC_SP_CATION_CONC},
       {IDC_SP_KSP, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION}},
      {IDC_SP_ANION_CONC,
       {IDC_SP_ANION_CONC},
       {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION}},
      {IDC_SP_COMMON_CATION,
       {IDC_SP_KSP, IDC_SP_COMMON_CATION},
       {IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_ANION}},
      {IDC_SP_COMMON_ANION,
       {IDC_SP_KSP, IDC_SP_COMMON_ANION},
       {IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION}},
      {IDC_SP_AMOUNT,
       {IDC_SP_AMOUNT},
       {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION,
        IDC_SP_MASS}},
      {IDC_SP_MASS,
       {IDC_SP_MASS},
       {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION,
        IDC_SP_AMOUNT}},
  };
  const ControlId all[] = {IDC_SP_KSP,          IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION,
                           IDC_SP_COMMON_ANION, IDC_SP_AMOUNT,      IDC_SP_MASS};
  DialogDriver d("SOLUPROD");
  for (const Case& c : cases) {
    for (ControlId id : all) d.SetText(id, "1");
    d.Dialog().SetDlgItemText(IDC_SP_RESULT_KSP, "1");
    d.Focus(c.focus);
    for (ControlId id : c.kept) EXPECT_EQ(d.Text(id), "1") << c.focus << " " << id;
    for (ControlId id : c.emptied) EXPECT_EQ(d.Text(id), "") << c.focus << " " << id;
    EXPECT_EQ(d.Text(IDC_SP_RESULT_KSP), "") << c.focus;
  }
}

TEST_F(SolubilityProductTool, ListIsReadAtEveryDropDownAndAPickCalculates) {
  DialogDriver d("SOLUPROD");
  d.SetText(IDC_SP_FORMULA, "typed");
  d.DropDown(IDC_SP_FORMULA);
  EXPECT_EQ(d.Items(IDC_SP_FORMULA), (std::vector<std::string>{"AgCl", "Ag2S"}));
  EXPECT_EQ(d.Text(IDC_SP_FORMULA), "typed");
  d.Select(IDC_SP_FORMULA, 1);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_SP_NAME_EN), "silver sulfide");
  EXPECT_EQ(d.Text(IDC_SP_CATION), "2Ag+");
  EXPECT_EQ(d.Text(IDC_SP_KSP), "6.3E-50");
  EXPECT_EQ(d.Text(IDC_SP_TEMPERATURE), "25");
  EXPECT_EQ(d.Text(IDC_SP_RESULT_KSP), "6.3E-50");
  // (6.3E-50 / 4)^(1/3) = 2.50665E-17 mol/kg, twice that of Ag+.
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_SP_RESULT_CATION)), 5.0133E-17, 0.0001E-17);
  Write("\\\r\n");
  d.DropDown(IDC_SP_FORMULA);
  EXPECT_EQ(d.Count(IDC_SP_FORMULA), 0);
}

// Only a pick loads a record: a salt of the list typed and left keeps the
// typed Ksp, the list opened and closed keeps a typed common ion; a pick
// loads the salt.
TEST_F(SolubilityProductTool, OnlyAPickLoadsARecord) {
  DialogDriver d("SOLUPROD");
  ASSERT_TRUE(d.Ok());
  d.ShowActive();
  d.DropDown(IDC_SP_FORMULA);
  d.Focus(IDC_SP_KSP);
  d.SetText(IDC_SP_KSP, "1E-30");
  d.TypeKeys(IDC_SP_FORMULA, "Ag2S");
  d.Focus(IDC_SP_CALCULATE);
  EXPECT_EQ(d.Text(IDC_SP_FORMULA), "Ag2S");
  EXPECT_EQ(d.Text(IDC_SP_KSP), "1E-30");
  EXPECT_EQ(d.Text(IDC_SP_NAME_EN), "");

  d.Focus(IDC_SP_COMMON_ANION);
  d.SetText(IDC_SP_COMMON_ANION, "0.1");
  d.Focus(IDC_SP_FORMULA);
  d.OpenListAndEscape(IDC_SP_FORMULA);
  EXPECT_EQ(d.Text(IDC_SP_COMMON_ANION), "0.1");
  EXPECT_EQ(d.Text(IDC_SP_KSP), "1E-30");

  d.PickFromList(IDC_SP_FORMULA, "AgCl");
  EXPECT_EQ(d.Text(IDC_SP_NAME_EN), "silver chloride");
  EXPECT_EQ(d.Text(IDC_SP_KSP), "1.77E-10");
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
}

TEST_F(SolubilityProductTool, EditorChecksStoresAndInsertsBefore) {
  DialogDriver d("SOLUDATA");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SOLUBILITY PRODUCT - SOLUBILITY DATA");
  EXPECT_EQ(d.Items(IDC_SPD_LIST), (std::vector<std::string>{"AgCl", "Ag2S"}));
  d.DoubleClick(IDC_SPD_LIST, 1);
  EXPECT_EQ(d.Text(IDC_SPD_NAME_NO), "s\xF8lvsulfid");
  EXPECT_EQ(d.Text(IDC_SPD_KSP), "6.3E-50");

  // Unbalanced and a bad Ksp: the balance box, then the number box; nothing stored.
  auto fill = [&](const char* formula, const char* cation, const char* anion, const char* ksp) {
    d.SetText(IDC_SPD_FORMULA, formula);
    d.SetText(IDC_SPD_NAME_EN, "name");
    d.SetText(IDC_SPD_NAME_NO, "navn");
    d.SetText(IDC_SPD_CATION, cation);
    d.SetText(IDC_SPD_ANION, anion);
    d.SetText(IDC_SPD_FOURTH, "");
    d.SetText(IDC_SPD_KSP, ksp);
    d.SetText(IDC_SPD_TEMPERATURE, "25");
  };
  fill("PbI2", "Pb+2", "I-", "x");
  d.Click(IDC_SPD_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(Box(d, 0).rfind("ILLEGAL ADD/REPLACE! BALANCE ERROR IN DISSOC. EXPR.", 0), 0u);
  EXPECT_EQ(Box(d, 1).rfind("ILLEGAL NUMBER", 0), 0u);
  // The number box names the field and quotes it; the field keeps it.
  EXPECT_EQ(Box(d, 1),
            IllegalNumberText(true) + "\n\nKsp: x\n" + RefusedNumberText("x", true, NUMBER_SCAN_DOUBLE));
  EXPECT_EQ(d.Text(IDC_SPD_KSP), "x");
  EXPECT_EQ(Lines().size(), 21u);

  // Blanks inside Ksp go; Enter inserts before the selected record.
  d.ClearMessageBoxes();
  fill("PbI2", "Pb+2", "2I-", "9.8 E-9");
  d.Select(IDC_SPD_LIST, 1);
  d.Enter();
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Items(IDC_SPD_LIST), (std::vector<std::string>{"AgCl", "PbI2", "Ag2S"}));
  EXPECT_EQ(d.Text(IDC_SPD_KSP), "9.8E-9");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[11], "PbI2");
  EXPECT_EQ(lines[16], "Pb+2");
  EXPECT_EQ(lines[17], "2I-");
  EXPECT_EQ(lines[18], "9.8E-9");
  EXPECT_EQ(lines[19], "25");

  // Empty Ksp and temperature: empty lines; a leading backslash becomes a blank.
  fill("\\CuI", "Cu+", "I-", "");
  d.SetText(IDC_SPD_TEMPERATURE, "");
  d.Click(IDC_SPD_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_SPD_FORMULA), " CuI");
  lines = Lines();
  ASSERT_EQ(lines.size(), 41u);
  const int k = 20;  // after PbI2
  EXPECT_EQ(lines[k], "\\");
  EXPECT_EQ(lines[k + 1], " CuI");
  EXPECT_EQ(lines[k + 8], "");
  EXPECT_EQ(lines[k + 9], "");

  // The key is exact: "AgCl" is refused, "AGCL" would be another formula.
  fill("AgCl", "Ag+", "Cl-", "1E-10");
  d.Click(IDC_SPD_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(Box(d).rfind("DUPLICATION WARNING", 0), 0u);
  EXPECT_NE(Box(d).find("list box formula!"), std::string::npos);
}

// A name pasted with line breaks shows them as blanks; it is stored as shown,
// on its one line, and the record keeps its layout.
TEST_F(SolubilityProductTool, APastedNameWithLineBreaksIsStoredAsShown) {
  DialogDriver d("SOLUDATA");
  d.SetText(IDC_SPD_FORMULA, "PbSO4");
  d.SetText(IDC_SPD_NAME_EN, "Lead\r\nsulfate\nX");
  d.SetText(IDC_SPD_NAME_NO, "bly\rsulfat");
  d.SetText(IDC_SPD_CATION, "Pb+2");
  d.SetText(IDC_SPD_ANION, "SO4-2");
  d.SetText(IDC_SPD_KSP, "2.53E-8");
  d.SetText(IDC_SPD_TEMPERATURE, "25");
  d.Click(IDC_SPD_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_SPD_NAME_EN), "Lead  sulfate X");  // what the field shows
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 31u);
  const auto at = std::find(lines.begin(), lines.end(), "PbSO4");
  ASSERT_NE(at, lines.end());
  const std::size_t k = at - lines.begin();
  ASSERT_LT(k + 9, lines.size());
  EXPECT_EQ(lines[k - 1], "\\");
  EXPECT_EQ(lines[k + 1], "Lead  sulfate X");
  EXPECT_EQ(lines[k + 2], "bly sulfat");
  EXPECT_EQ(lines[k + 5], "Pb+2");
  EXPECT_EQ(lines[k + 7], "2.53E-8");
  EXPECT_EQ(lines[k + 9], "\\");
}

// Random files: both lists show field 1 of every record in file order, a
// pick loads its record and either calculates or says why not, and neither
// window writes the file.
TEST_F(SolubilityProductTool, RandomFilesGiveTheFilesRecordsAndLeaveTheFile) {
  const std::vector<std::string> headlines = {"ILLEGAL NUMBER",
                                              "MISSING SOLVENT",
                                              "ILLEGAL COMPUND",
                                              "ERRONEOUS USE OF NUMBER FIELD",
                                              "MISSING SOLUBILITY PRODUCT",
                                              "BALANCE ERROR IN DISSOC. EXPR.",
                                              "FORMULA ERROR OR UNSOLVED DISSOC. EXPR."};
  std::mt19937 random(29);
  const std::string alphabet = "\\\r\nAgClS2+-E0123456789. *()H";
  for (int n = 0; n < 20; ++n) {
    const std::string file = RandomText(random, alphabet, 400);
    SCOPED_TRACE(file);
    Write(file);
    RecordFile records;
    records.Read((data_.Atomdata() / "solprod.dat").string());
    const std::vector<std::string> keys = records.Keys(1);

    DialogDriver d("SOLUPROD");
    d.DropDown(IDC_SP_FORMULA);
    EXPECT_EQ(d.Items(IDC_SP_FORMULA), keys);
    for (int i = 0; i < d.Count(IDC_SP_FORMULA) && i < 5; ++i) {
      d.ClearMessageBoxes();
      d.Select(IDC_SP_FORMULA, i);
      const int k = records.FindExact(1, keys[i]);
      EXPECT_EQ(d.Text(IDC_SP_FORMULA), keys[i]);
      EXPECT_EQ(d.Text(IDC_SP_CATION), records.Field(k, 6));
      EXPECT_EQ(d.Text(IDC_SP_ANION), records.Field(k, 7));
      EXPECT_LE(d.MessageBoxes().size(), 1u);
      for (const auto& box : d.MessageBoxes()) {
        EXPECT_TRUE(std::any_of(headlines.begin(), headlines.end(), [&](const std::string& h) {
          return box.text.rfind(h, 0) == 0;
        })) << box.text;
      }
      for (ControlId id : {IDC_SP_RESULT_KSP, IDC_SP_RESULT_CATION, IDC_SP_RESULT_ANION, IDC_SP_AMOUNT_CATION,
                           IDC_SP_AMOUNT_ANION, IDC_SP_MASS_CATION, IDC_SP_MASS_ANION}) {
        const std::string text = d.Text(id);
        double value = 0.0;
        EXPECT_TRUE(text.empty() || (ReadTypedNumber(text, value) && std::isfinite(LeadingNumber(text))))
            << id << ": " << text;
      }
    }
    DialogDriver e("SOLUDATA");
    EXPECT_EQ(e.Items(IDC_SPD_LIST), keys);
    for (int i = 0; i < e.Count(IDC_SPD_LIST) && i < 5; ++i) {
      e.DoubleClick(IDC_SPD_LIST, i);
      EXPECT_EQ(e.Text(IDC_SPD_FORMULA), keys[i]);
    }
    EXPECT_EQ(Bytes(), file);
  }
}

// ---- The shipped table: CRC Handbook of Chemistry and Physics, "Solubility
// Product Constants" (25 C); the sulfides from its table of sulfides.

TEST(ShippedSolubilityProducts, EveryRecordBalancesAndCalculates) {
  GlobalGuard<int> min{g_BalMin, 1}, mid{g_BalMid, 10}, max{g_BalMax, 20};
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/solprod.dat"));
  EXPECT_GE(file.RecordCount(), 60u);
  EXPECT_LE(file.RecordCount(), 80u);
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < file.RecordCount(); ++k) {
    const std::string key = file.Field(k, 1);
    for (const std::string& other : keys) EXPECT_NE(key, other);
    keys.push_back(key);
    EXPECT_LE(key.size(), 35u);
    EXPECT_FALSE(file.Field(k, 2).empty()) << key;
    EXPECT_FALSE(file.Field(k, 3).empty()) << key;
    EXPECT_GT(LeadingNumber(file.Field(k, 8)), 0.0) << key;
    EXPECT_EQ(file.Field(k, 9), "25") << key;
    const DissociationSpecies species{key, file.Field(k, 6), file.Field(k, 7), file.Field(k, 5)};
    std::string formula[2], coefficient[2];
    SplitCoefficientFormula(species, formula, coefficient);
    EXPECT_EQ(BuildReactionText(species, coefficient), 0) << key;
  }
  // Choosing each record in the window calculates without a box.
  TempDataFolder data("valdro-solprod-shipped");
  data.CopyShippedAtomdata({"solprod.dat"});
  DialogDriver d("SOLUPROD");
  d.DropDown(IDC_SP_FORMULA);
  ASSERT_EQ(static_cast<std::size_t>(d.Count(IDC_SP_FORMULA)), file.RecordCount());
  for (int i = 0; i < d.Count(IDC_SP_FORMULA); ++i) {
    d.Select(IDC_SP_FORMULA, i);
    EXPECT_TRUE(d.MessageBoxes().empty()) << keys[i] << ": " << d.MessageBoxes()[0].text;
    d.ClearMessageBoxes();
    EXPECT_GT(LeadingNumber(d.Text(IDC_SP_RESULT_CATION)), 0.0) << keys[i];
  }
}

TEST(ShippedSolubilityProducts, TextbookSolubilities) {
  // s of CaF2 = (3.45E-11 / 4)^(1/3) = 2.05E-4 mol/kg; of PbI2 1.35E-3.
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  TempDataFolder data("valdro-solprod-textbook");
  data.CopyShippedAtomdata({"solprod.dat"});
  DialogDriver d("SOLUPROD");
  d.DropDown(IDC_SP_FORMULA);
  ASSERT_TRUE(d.SelectText(IDC_SP_FORMULA, "CaF2"));
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_SP_AMOUNT)), 2.05e-4, 0.01e-4);
  ASSERT_TRUE(d.SelectText(IDC_SP_FORMULA, "PbI2"));
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_SP_AMOUNT)), 1.35e-3, 0.01e-3);
}

}  // namespace
