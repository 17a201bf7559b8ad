// The concentration and dilution calculator: the fields it drives through
// the concentration engine (checked against published densities and
// molarities), the stock field and the dilution text, the clipboard report,
// the reload after the density-table editor saved, and the saved comments
// (golden bytes of conctxt.dat).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calculators/concengine.h"
#include "calculators/conscalc.h"
#include "bilingualnames.h"
#include "calculators/consdens.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace {

// One concdens.dat record: name on line 1, formula on 2, the table on 69.
std::string DensityRecord(const std::string& name, const std::string& formula, const std::string& table) {
  std::vector<std::string> lines(100);
  lines[0] = "\\";
  lines[1] = name;
  lines[2] = formula;
  lines[69] = table;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Hydrochloric acid and sodium chloride at 20 °C (CRC Handbook,
// Concentrative Properties of Aqueous Solutions).
const char* const kHclTable =
    "0 0.9982\x07"
    "2 1.0081\x07"
    "4 1.0179\x07"
    "6 1.0278\x07"
    "8 1.0376\x07"
    "10 1.0474\x07"
    "12 1.0574\x07"
    "16 1.0776\x07"
    "20 1.0980\x07"
    "24 1.1187\x07"
    "28 1.1392\x07"
    "32 1.1593\x07"
    "36 1.1789\x07"
    "38 1.1885";
const char* const kNaclTable =
    "0 0.9982\x07"
    "2 1.0125\x07"
    "6 1.0413\x07"
    "10 1.0707\x07"
    "14 1.1009";

// A comment record of conctxt.dat: name on line 1, comment on line 13.
std::string CommentRecord(const std::string& name, const std::string& comment) {
  std::vector<std::string> lines(100);
  lines[0] = "\\";
  lines[1] = name;
  lines[13] = comment;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

class ConcCalcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    data_.CopyShippedAtomdata();
    WriteFile("concdens.dat",
              DensityRecord("NaCl", "NaCl", kNaclTable) + DensityRecord("HCl", "HCl", kHclTable) + "\\\r\n");
  }
  void WriteFile(const char* name, const std::string& bytes) {
    std::ofstream(data_.Atomdata() / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const char* name) {
    std::ifstream in(data_.Atomdata() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Choose(DialogDriver& d, const std::string& name) {
    d.DropDown(IDC_CONC_SUBSTANCE);
    ASSERT_TRUE(d.SelectText(IDC_CONC_SUBSTANCE, name));
  }
  // Into the field of quantity q and typing there.
  static void Type(DialogDriver& d, int q, const std::string& text) {
    d.Focus(kConcQuantityField[q]);
    d.SetText(kConcQuantityField[q], text);
  }
  static std::string Field(DialogDriver& d, int q) { return d.Text(kConcQuantityField[q]); }

  TempDataFolder data_{"valdro-conscalc"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> changed_{g_EditorDataChanged, 0};
};

TEST_F(ConcCalcTest, TypingMassPerCentShowsEveryOtherQuantity) {
  DialogDriver d("CONSCALC");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - CONCENTRATION AND DILUTION CALCULATOR");
  EXPECT_EQ(d.Count(IDC_CONC_SUBSTANCE), 0);  // read when it opens
  d.SetText(IDC_CONC_STOCK, "5");
  Choose(d, "HCl");
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "HCl");
  EXPECT_NEAR(Number(d.Text(IDC_CONC_WEIGHT)), 36.46, 0.005);  // IUPAC
  EXPECT_EQ(d.Text(IDC_CONC_STOCK), "");
  for (int q = 1; q <= 10; ++q) EXPECT_EQ(Field(d, q), "") << q;

  Type(d, CQ_WW, "10");
  // 10 % HCl: 1.0474 g/mL, 2.873 mol/L, 3.047 mol/kg (CRC Handbook);
  // 10.474 g per 100 mL and a mole fraction of 0.0520 follow from them.
  EXPECT_EQ(Field(d, CQ_WW), "10");
  EXPECT_EQ(Field(d, CQ_DENSITY), "1.0474");
  EXPECT_NEAR(Number(Field(d, CQ_MOLAR)), 2.873, 0.0005);
  EXPECT_NEAR(Number(Field(d, CQ_MOLAL)), 3.047, 0.0005);
  EXPECT_NEAR(Number(Field(d, CQ_WV)), 10.474, 0.0005);
  EXPECT_NEAR(Number(Field(d, CQ_FRACTION)), 0.0520, 0.00005);
  EXPECT_EQ(d.Text(IDC_CONC_STATUS), "Calculation status: OK");

  // Into another field and out again: nothing changes.
  std::vector<std::string> before;
  for (int q = 1; q <= 10; ++q) before.push_back(Field(d, q));
  d.Focus(kConcQuantityField[CQ_MOLAL]);
  d.Focus(IDC_CONC_COMMENT_NAME);
  for (int q = 1; q <= 10; ++q) EXPECT_EQ(Field(d, q), before[q - 1]) << q;
  EXPECT_EQ(g_ConcState.active, CQ_MOLAL);

  // A volume then gives the amounts: 100 mL of it hold 10.474 g HCl.
  Type(d, CQ_VOLUME, "100");
  EXPECT_NEAR(Number(Field(d, CQ_SOLUTE_MASS)), 10.474, 0.0005);
  EXPECT_NEAR(Number(Field(d, CQ_SOLUTION_MASS)), 104.74, 0.005);
  EXPECT_NEAR(Number(Field(d, CQ_SOLUTE_MOL)), 0.2873, 0.00005);
  // A blank inside the number: the value the check accepted, 200 mL, not 2.
  Type(d, CQ_VOLUME, "2 00");
  EXPECT_NEAR(Number(Field(d, CQ_SOLUTE_MASS)), 20.948, 0.001);
  EXPECT_EQ(d.Text(IDC_CONC_STATUS), "Calculation status: OK");

  // Clear keeps the substance; choosing another empties every field.
  d.Click(IDC_CONC_CLEAR);
  for (int q = 1; q <= 10; ++q) EXPECT_EQ(Field(d, q), "") << q;
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "HCl");
  Type(d, CQ_WW, "10");
  Choose(d, "NaCl");
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "NaCl");
  for (int q = 1; q <= 10; ++q) EXPECT_EQ(Field(d, q), "") << q;
}

TEST_F(ConcCalcTest, SubstanceListKeepsItsPlaceAndAVanishedNameLoadsNothing) {
  DialogDriver d("CONSCALC");
  Choose(d, "HCl");
  EXPECT_EQ(d.Selection(IDC_CONC_SUBSTANCE), 1);
  d.DropDown(IDC_CONC_SUBSTANCE);
  EXPECT_EQ(d.Items(IDC_CONC_SUBSTANCE), (std::vector<std::string>{"NaCl", "HCl"}));
  EXPECT_EQ(d.Selection(IDC_CONC_SUBSTANCE), 1);

  // The file changed behind the open list: HCl is gone.
  WriteFile("concdens.dat", DensityRecord("NaCl", "NaCl", kNaclTable) + "\\\r\n");
  d.Select(IDC_CONC_SUBSTANCE, 1);
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "");
  EXPECT_EQ(g_ConcState.pairCount, 0);
  EXPECT_EQ(g_ConcState.formulaMass, 0.0f);
  Type(d, CQ_WW, "10");
  EXPECT_EQ(d.Text(IDC_CONC_STATUS), "Calculation status: MISSING SUBSTANCE");
  EXPECT_EQ(Field(d, CQ_DENSITY), "");

  std::filesystem::remove(data_.Atomdata() / "concdens.dat");
  d.DropDown(IDC_CONC_SUBSTANCE);
  EXPECT_EQ(d.Count(IDC_CONC_SUBSTANCE), 0);
}

// A substance's name typed exactly and left loads nothing, nor does the
// list opened and closed; a pick loads it.
TEST_F(ConcCalcTest, OnlyAPickLoadsASubstance) {
  DialogDriver d("CONSCALC");
  ASSERT_TRUE(d.Ok());
  d.ShowActive();
  d.DropDown(IDC_CONC_SUBSTANCE);
  d.TypeKeys(IDC_CONC_SUBSTANCE, "HCl");
  Type(d, CQ_WW, "10");
  EXPECT_EQ(d.Text(IDC_CONC_SUBSTANCE), "HCl");
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "");
  EXPECT_EQ(Field(d, CQ_WW), "10");
  d.Focus(IDC_CONC_SUBSTANCE);
  d.OpenListAndEscape(IDC_CONC_SUBSTANCE);
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "");
  EXPECT_EQ(Field(d, CQ_WW), "10");

  d.PickFromList(IDC_CONC_SUBSTANCE, "HCl");
  EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "HCl");
}

// A recipe or report names only the substance whose numbers it holds. Any
// name typed over the loaded substance's (typed with real keys: another
// entry's, its formula, a part of a name, one of the user's own) shows NAME NOT PICKED FROM LIST, no recipe
// and no result but the typed ones, and the report names the substance loaded; the loaded name again (in any
// letter case, blanks around it) brings the recipe back under it. Picking the named entry loads it.
TEST_F(ConcCalcTest, ANameOtherThanTheLoadedOneShowsNoRecipe) {
  // The shipped file: 25 % stock, 100 mL of 1 M. By hand, 100 mL of 1 M
  // hold 5.844 g NaCl or 9.808 g H2SO4, so 4 times that of 25 % stock:
  // 23.377 g and 39.232 g, or at 1.1888 and 1.1783 g/mL (CRC Handbook,
  // 25 % NaCl and H2SO4 at 20 degrees C) 19.665 mL and 33.296 mL.
  std::filesystem::remove(data_.Atomdata() / "concdens.dat");
  data_.CopyShippedAtomdata({"concdens.dat"});
  const std::string nacl = "Sodium chloride (natriumklorid)", acid = "Sulfuric acid (svovelsyre)";
  auto recipe = [](DialogDriver& d) {
    d.SetText(IDC_CONC_STOCK, "25");
    d.Select(IDC_CONC_STOCK_UNIT, STOCK_WW);
    Type(d, CQ_MOLAR, "1");
    Type(d, CQ_VOLUME, "100");
  };
  // The stock the recipe's volume line (" mL ") or mass line (" g ") adds.
  auto stock = [](const std::string& procedure, const char* unit) {
    const size_t line = std::string(unit) == " mL " ? procedure.find("\r\n") : procedure.rfind("\r\n");
    if (line == std::string::npos) return 0.0;
    const size_t add = std::min(procedure.find(" add ", line), procedure.find(" tilsett ", line));
    return add == std::string::npos ? 0.0 : Number(procedure.substr(procedure.find(' ', add + 1)));
  };
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    SCOPED_TRACE(language);
    g_LanguageCode = language;
    const bool no = language == kLanguageNorwegian;
    const std::string notPicked =
        no ? "Beregningsstatus: NAVN IKKE VALGT FRA LISTEN" : "Calculation status: NAME NOT PICKED FROM LIST";
    const std::string ok = no ? "Beregningsstatus: OK" : "Calculation status: OK";
    DialogDriver d("CONSCALC");
    ASSERT_TRUE(d.Ok());
    d.ShowActive();
    d.DropDown(IDC_CONC_SUBSTANCE);
    d.PickFromList(IDC_CONC_SUBSTANCE, nacl);
    ASSERT_EQ(d.Text(IDC_CONC_FORMULA), "NaCl");
    recipe(d);
    const std::string procedure = d.Text(IDC_CONC_PROCEDURE);
    ASSERT_NE(procedure.find(nacl), std::string::npos) << procedure;
    EXPECT_NEAR(stock(procedure, " g "), 23.377, 0.001);
    EXPECT_NEAR(stock(procedure, " mL "), 19.665, 0.01);
    const std::string density = Field(d, CQ_DENSITY);
    ASSERT_NE(density, "");

    for (const std::string& typed :
         {acid, std::string("  sulfuric ACID (svovelsyre) "), std::string("H2SO4"), std::string("svovelsyre"),
          std::string("Sulfuric acid"), std::string("NaCl"), std::string("Brine")}) {
      SCOPED_TRACE(typed);
      d.TypeKeys(IDC_CONC_SUBSTANCE, typed);
      EXPECT_EQ(d.Text(IDC_CONC_STATUS), notPicked);
      EXPECT_EQ(d.Text(IDC_CONC_PROCEDURE), "");
      EXPECT_EQ(Field(d, CQ_DENSITY), "");
      EXPECT_EQ(Field(d, CQ_MOLAR), "1");  // what was typed stays
      EXPECT_EQ(Field(d, CQ_VOLUME), "100");
      // Left with Tab, and a number typed again: still nothing named wrong.
      d.Focus(kConcQuantityField[CQ_VOLUME]);
      Type(d, CQ_VOLUME, "100");
      EXPECT_EQ(d.Text(IDC_CONC_STATUS), notPicked);
      EXPECT_EQ(d.Text(IDC_CONC_PROCEDURE), "");
      d.Click(IDC_CONC_COPY);
      const std::string report = GetClipboardText();
      EXPECT_EQ(report.rfind((no ? "Stoff: " : "Substance: ") + nacl + "\r\n", 0), 0u) << report;
      EXPECT_EQ(report.find((no ? "Formel: " : "Formula: ") + std::string("NaCl\r\n")),
                report.find("\r\n") + 2)
          << report;
      for (const char* other : {"ulfuric", "ULFURIC", "svovelsyre", "H2SO4", "Brine"})
        EXPECT_EQ(report.find(other), std::string::npos) << report;
      EXPECT_EQ(report.find(no ? "Framgangsm" : "Procedure"), std::string::npos) << report;
    }

    // The loaded substance's own name, in another case and with blanks:
    // the recipe is back under that name.
    for (const std::string& typed :
         {std::string("sodium chloride (NATRIUMKLORID)"), std::string(" Sodium chloride (natriumklorid) ")}) {
      d.TypeKeys(IDC_CONC_SUBSTANCE, typed);
      EXPECT_EQ(d.Text(IDC_CONC_STATUS), ok) << typed;
      EXPECT_EQ(Field(d, CQ_DENSITY), density) << typed;
      Type(d, CQ_VOLUME, "100");
      EXPECT_NE(d.Text(IDC_CONC_PROCEDURE).find(" " + typed + " "), std::string::npos) << typed;
      EXPECT_NEAR(stock(d.Text(IDC_CONC_PROCEDURE), " g "), 23.377, 0.001) << typed;
      d.Click(IDC_CONC_COPY);
      EXPECT_EQ(GetClipboardText().rfind((no ? "Stoff: " : "Substance: ") + typed + "\r\n", 0), 0u) << typed;
    }

    // The named entry picked from the list (it is marked there) loads it.
    d.TypeKeys(IDC_CONC_SUBSTANCE, acid);
    d.Focus(kConcQuantityField[CQ_MOLAR]);
    d.DropDown(IDC_CONC_SUBSTANCE);
    d.PickFromList(IDC_CONC_SUBSTANCE, acid);
    EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "H2SO4");
    EXPECT_EQ(d.Text(IDC_CONC_STATUS), ok);
    recipe(d);
    const std::string picked = d.Text(IDC_CONC_PROCEDURE);
    EXPECT_NE(picked.find(acid), std::string::npos) << picked;
    EXPECT_NEAR(stock(picked, " g "), 39.232, 0.001);
    EXPECT_NEAR(stock(picked, " mL "), 33.296, 0.01);
  }
}

// One list serves both faces: every shipped substance carries its Norwegian
// name after the English one, and a renamed entry still loads its record.
TEST_F(ConcCalcTest, ShippedSubstancesCarryTheirNorwegianNames) {
  // The shipped file in place of the fixture's own.
  std::filesystem::remove(data_.Atomdata() / "concdens.dat");
  data_.CopyShippedAtomdata({"concdens.dat"});
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    DialogDriver d("CONSCALC");
    d.DropDown(IDC_CONC_SUBSTANCE);
    const std::vector<std::string> names = d.Items(IDC_CONC_SUBSTANCE);
    EXPECT_EQ(names.size(), 30u) << language;
    for (const std::string& name : names) EXPECT_TRUE(NamesBothLanguages(name)) << language << ": " << name;
    const struct {
      const char* name;
      const char* formula;
    } renamed[] = {
        {"Ethanol (etanol)", "C2H5OH"}, {"Methanol (metanol)", "CH3OH"}, {"Glycerol (glyserol)", "C3H8O3"}};
    for (const auto& r : renamed) {
      Choose(d, r.name);
      EXPECT_EQ(d.Text(IDC_CONC_FORMULA), r.formula) << language;
    }
  }
}

TEST_F(ConcCalcTest, StockConcentrationAndDilutionInstructions) {
  struct Case {
    std::int32_t language;
    const char* stock;
    std::string procedure;
  };
  const std::string volumeEn = "      ******** Dilution by volume ********\r\n";
  const std::string volumeNo = "      ******** Volumfortynning ********\r\n";
  const Case cases[] = {
      // 1 M from 12 M: 100/12 mL of stock, about 70 mL of water first.
      {kLanguageEnglish, "12",
       volumeEn +
           "Put about 70 mL of water into a flask and add 8.33333 mL HCl stock conc. Add water until 100 mL\r\n"
           "       ******** Dilution by mass ********\r\n"
           "Put about 70 g of water into a flask and add "},
      {kLanguageNorwegian, "12",
       volumeNo + "Overf\xF8r omtrent 70 mL vann til en m\xE5lekolbe og tilsett 8.33333 mL HCl konsentrat. "
                  "Tilsett vann til 100 mL\r\n"
                  "       ******** Massefortynning ********\r\n"
                  "Overf\xF8r omtrent 70 g vann til en kolbe og tilsett "},
      // The blank goes before the number is read: 10 M, and 10 mL of it.
      {kLanguageEnglish, "1 0",
       volumeEn + "Put about 70 mL of water into a flask and add 10 mL HCl stock conc."},
      {kLanguageEnglish, "   ", ""},
      {kLanguageEnglish, "1,5", "Illegal number!"},
      {kLanguageNorwegian, "1,5", "Ugyldig tall!"},
      {kLanguageEnglish, "0.5", "Stock concentration to low!"},
  };
  for (const Case& c : cases) {
    g_LanguageCode = c.language;
    DialogDriver d("CONSCALC");
    Choose(d, "HCl");
    d.SetText(IDC_CONC_STOCK, c.stock);
    EXPECT_EQ(d.Text(IDC_CONC_PROCEDURE), "") << c.stock;  // nothing known yet
    Type(d, CQ_MOLAR, "1");
    Type(d, CQ_VOLUME, "100");
    const std::string shown = d.Text(IDC_CONC_PROCEDURE);
    if (c.procedure.empty() || c.procedure.back() == '!')
      EXPECT_EQ(shown, c.procedure) << c.stock;
    else
      EXPECT_EQ(shown.substr(0, c.procedure.size()), c.procedure) << c.stock;
  }
}

// A field is read whole: "1e" is no 1 and "2x" no 2. While it is typed
// such a text counts as no number; leaving the field, the number box names
// it as the window shows it, quotes the typing and says why, and nothing is
// written: every field keeps what was typed and no recipe is given.
TEST_F(ConcCalcTest, AFieldThatDoesNotReadWholeIsNamedInTheNumberBox) {
  const struct {
    std::int32_t language;
    int field;  // quantity 1..10, 0 for the stock
    const char* typed;
    const char* named;  // as the box names the field, then its reason
  } cases[] = {
      {kLanguageEnglish, CQ_MOLAR, "1,5", "M (mol/L): 1,5\nA decimal comma: write 1.5, not 1,5."},
      {kLanguageEnglish, CQ_VOLUME, "1e", "V solu. (mL): 1e\nNot a number: \"1e\"."},
      {kLanguageEnglish, 0, "2x", "Stock concentration: 2x\nNot a number: \"2x\"."},
      {kLanguageNorwegian, CQ_VOLUME, "2x", "V l\xF8sn. (mL): 2x\nIkke et tall: \"2x\"."},
      {kLanguageNorwegian, 0, "1e", "Kons. konsentrat: 1e\nIkke et tall: \"1e\"."},
      {kLanguageNorwegian, CQ_MOLAR, "1e", "M (mol/L): 1e\nIkke et tall: \"1e\"."},
  };
  for (const auto& c : cases) {
    g_LanguageCode = c.language;
    const bool english = c.language == kLanguageEnglish;
    DialogDriver d("CONSCALC");
    Choose(d, "HCl");
    d.Focus(IDC_CONC_STOCK);
    d.SetText(IDC_CONC_STOCK, "12");
    Type(d, CQ_MOLAR, "1");
    Type(d, CQ_VOLUME, "100");
    ASSERT_NE(d.Text(IDC_CONC_PROCEDURE).find(english ? "add 8.33333 mL HCl" : "tilsett 8.33333 mL HCl"),
              std::string::npos);
    const ControlId id = c.field == 0 ? IDC_CONC_STOCK : kConcQuantityField[c.field];
    d.Focus(id);
    d.SetText(id, c.typed);
    EXPECT_TRUE(d.MessageBoxes().empty()) << c.typed;  // no box while it is typed
    std::vector<std::string> shown;
    for (int q = 1; q <= 10; ++q) shown.push_back(Field(d, q));
    d.Focus(IDC_CONC_COMMENT_NAME);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << c.typed;
    const std::string& text = d.MessageBoxes()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), english ? "ILLEGAL NUMBER" : "TALLFEIL");
    EXPECT_NE(text.find(std::string("\n\n") + c.named), std::string::npos) << text;
    EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
    // The typing stands in every field, and the leave wrote none.
    EXPECT_EQ(d.Text(id), c.typed);
    EXPECT_EQ(d.Text(IDC_CONC_STOCK), c.field == 0 ? c.typed : "12");
    EXPECT_EQ(Field(d, CQ_MOLAR), c.field == CQ_MOLAR ? c.typed : "1");
    EXPECT_EQ(Field(d, CQ_VOLUME), c.field == CQ_VOLUME ? c.typed : "100");
    for (int q = 1; q <= 10; ++q) EXPECT_EQ(Field(d, q), shown[q - 1]) << q;
    // No recipe: read as the number it starts with, 1e would have made one.
    const std::string procedure = d.Text(IDC_CONC_PROCEDURE);
    EXPECT_EQ(procedure.find("********"), std::string::npos) << c.typed << ": " << procedure;
    if (c.field != 0) {
      EXPECT_EQ(d.Text(IDC_CONC_STATUS),
                english ? "Calculation status: ILLEGAL NUMBER" : "Beregningsstatus: UGYLDIG TALL");
    } else {
      EXPECT_EQ(procedure, english ? "Illegal number!" : "Ugyldig tall!") << c.typed;
    }
  }
  // Passing through a field the calculator wrote, or a blank one, says
  // nothing; a number typed whole is taken as before.
  g_LanguageCode = kLanguageEnglish;
  DialogDriver d("CONSCALC");
  Choose(d, "HCl");
  Type(d, CQ_WW, "10");
  d.Focus(kConcQuantityField[CQ_MOLAR]);
  d.Focus(IDC_CONC_STOCK);
  d.Focus(kConcQuantityField[CQ_VOLUME]);
  Type(d, CQ_VOLUME, "1e2");
  d.Focus(IDC_CONC_COMMENT_NAME);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_NEAR(Number(Field(d, CQ_SOLUTE_MASS)), 10.474, 0.0005);
}

TEST_F(ConcCalcTest, ReportInBothLanguages) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool no = language == kLanguageNorwegian;
    DialogDriver d("CONSCALC");
    SetClipboardText("old");
    d.Click(IDC_CONC_COPY);
    EXPECT_EQ(GetClipboardText(), "");

    Choose(d, "HCl");
    Type(d, CQ_WW, "10");
    const std::string head = std::string(no ? "Stoff: HCl\r\nFormel: HCl\r\nFormelvekt: "
                                            : "Substance: HCl\r\nFormula: HCl\r\nFormula weight: ") +
                             d.Text(IDC_CONC_WEIGHT) + "\r\n";
    auto concentration = [&] {
      return std::string("\r\n -------------------- ") + (no ? "Konsentrasjon" : "Concentration") +
             " -------------------- \r\n" + "M= " + Field(d, CQ_MOLAR) + " mol/L\r\n" +
             "m= " + Field(d, CQ_MOLAL) + " mol/kg\r\n" + "x= " + Field(d, CQ_FRACTION) + "\r\n" +
             (no ? "vekt/vekt% (w/w%)= " : "weight/weight% (w/w%)= ") + Field(d, CQ_WW) + " \r\n" +
             (no ? "vekt/volum% (w/v%)= " : "weight/volume% (w/v%)= ") + Field(d, CQ_WV) + " \r\n" +
             "d= " + Field(d, CQ_DENSITY) + " g/mL";
    };
    d.Click(IDC_CONC_COPY);
    EXPECT_EQ(GetClipboardText(), head + concentration());

    Type(d, CQ_MOLAR, "1");
    Type(d, CQ_VOLUME, "100");
    d.SetText(IDC_CONC_STOCK, "5");
    ASSERT_NE(d.Text(IDC_CONC_PROCEDURE), "");
    const std::string amount = std::string("\r\n\r\n -------------------- ") + (no ? "Mengde" : "Amount") +
                               " -------------------- \r\n" + (no ? "masse= " : "mass= ") +
                               Field(d, CQ_SOLUTE_MASS) + " g\r\n" + "n= " + Field(d, CQ_SOLUTE_MOL) +
                               " mol\r\n" + (no ? "V(l\xF8sn)= " : "V(solu)= ") + "100 mL\r\n" +
                               (no ? "m(l\xF8sn)= " : "m(solu)= ") + Field(d, CQ_SOLUTION_MASS) + " g\r\n";
    const std::string dilution = std::string("\r\n\r\n -------------------- ") +
                                 (no ? "Fortynning" : "Dilution") + " -------------------- \r\n" +
                                 (no ? "Konsentrasjon konsentrat= 5Molar" : "Stock concentration= 5Molar");
    const std::string procedure = std::string("\r\n\r\n") +
                                  (no ? "Framgangsm\xE5te - fortynning" : "Procedure - dilution") + "\r\n" +
                                  d.Text(IDC_CONC_PROCEDURE);
    d.Click(IDC_CONC_COPY);
    const std::string full = head + concentration() + amount + dilution + procedure;
    EXPECT_EQ(GetClipboardText(), full);
    EXPECT_GT(full.size(), 500u);
    // 1 M HCl holds 3.6 % HCl by mass at 1.016 g/mL (CRC Handbook).
    EXPECT_NEAR(Number(Field(d, CQ_WW)), 3.6, 0.05);
    EXPECT_NEAR(Number(Field(d, CQ_DENSITY)), 1.016, 0.001);
  }
}

// The report gives the stock as the calculation read it, as the quantity
// fields give theirs; a text that is no number stands as typed, and blanks
// alone are no stock.
TEST_F(ConcCalcTest, ReportGivesTheStockThatWasUsed) {
  const struct {
    const char* typed;
    const char* line;  // "" for no dilution block
  } cases[] = {
      {"1 2", "Stock concentration= 12Molar"},
      {"012.50", "Stock concentration= 12.5Molar"},
      {"1.2e1", "Stock concentration= 12Molar"},
      {"1,5", "Stock concentration= 1,5Molar"},
      {"   ", ""},
  };
  DialogDriver d("CONSCALC");
  Choose(d, "HCl");
  Type(d, CQ_MOLAR, "1");
  Type(d, CQ_VOLUME, "100");
  for (const auto& c : cases) {
    d.SetText(IDC_CONC_STOCK, c.typed);
    d.Click(IDC_CONC_COPY);
    const std::string report = GetClipboardText();
    const size_t block = report.find(" -------------------- Dilution -------------------- \r\n");
    if (*c.line == '\0') {
      EXPECT_EQ(block, std::string::npos) << c.typed;
      continue;
    }
    ASSERT_NE(block, std::string::npos) << c.typed;
    const size_t start = report.find("\r\n", block) + 2;
    EXPECT_EQ(report.substr(start, report.find("\r\n", start) - start), c.line) << c.typed;
  }
  // 12 M it was: 100/12 mL of stock.
  d.SetText(IDC_CONC_STOCK, "1 2");
  EXPECT_NE(d.Text(IDC_CONC_PROCEDURE).find("add 8.33333 mL HCl"), std::string::npos);
}

TEST_F(ConcCalcTest, ReportIsNeverCut) {
  ConcentrationReportFields f;
  f.substance = std::string(300, 'a');
  f.molarity = f.molality = f.fraction = f.ww = f.wv = f.density = std::string(200, '1');
  f.soluteMass = f.soluteMol = f.volume = f.solutionMass = std::string(200, '2');
  f.procedure = std::string(900, 'p');
  const std::string report = ConcentrationReport(f, false);
  EXPECT_GT(report.size(), 3000u);
  EXPECT_EQ(report.substr(report.size() - 900), f.procedure);
}

TEST_F(ConcCalcTest, ReloadOnlyAfterTheDensityEditorSaved) {
  for (bool save : {true, false}) {
    DialogDriver d("CONSCALC");
    Choose(d, "HCl");
    Type(d, CQ_WW, "10");
    d.SetText(IDC_CONC_COMMENT, "note");
    d.OnNestedDialog([&](VDialog& e) {
      if (save) {
        e.GetDlgItem(IDC_CONSDENS_NAME)->UserSetText("Potassium chloride");
        e.GetDlgItem(IDC_CONSDENS_FORMULA)->UserSetText("KCl");
        e.GetDlgItem(IDC_CONSDENS_TABLE)->UserSetText("0 0.9982\r\n4 1.0239\r\n8 1.0500");
        e.GetDlgItem(IDC_CONSDENS_LIST)->UserSelect(1);
        e.GetDlgItem(IDC_CONSDENS_AFTER)->UserClick();
      }
      return IDCANCEL;
    });
    d.Click(IDC_CONC_DENSITY_DATA);
    ASSERT_EQ(d.NestedDialogs(), std::vector<std::string>{"CONSDENS"});
    d.Activate();
    if (save) {
      EXPECT_EQ(Field(d, CQ_DENSITY), "");
      EXPECT_EQ(Field(d, CQ_MOLAR), "");
      EXPECT_EQ(d.Text(IDC_CONC_COMMENT), "");
      EXPECT_EQ(d.Text(IDC_CONC_FORMULA), "");
      EXPECT_EQ(d.Count(IDC_CONC_SUBSTANCE), 0);
      EXPECT_EQ(d.Text(IDC_CONC_SUBSTANCE), "");
      EXPECT_EQ(g_EditorDataChanged, 0);
      d.DropDown(IDC_CONC_SUBSTANCE);
      EXPECT_EQ(d.Items(IDC_CONC_SUBSTANCE), (std::vector<std::string>{"NaCl", "HCl", "Potassium chloride"}));
    } else {
      EXPECT_EQ(Field(d, CQ_DENSITY), "1.0474");
      EXPECT_EQ(d.Text(IDC_CONC_COMMENT), "note");
      EXPECT_EQ(d.Text(IDC_CONC_SUBSTANCE), "HCl");
    }
  }
}

TEST_F(ConcCalcTest, NorwegianTexts) {
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("CONSCALC");
  EXPECT_EQ(d.Caption(), "VALDRO Studie - KONSENTRASJON OG FORTYNNINGSKALKULATOR");
  EXPECT_EQ(d.Text(IDC_CONC_STATUS), "Beregningsstatus: OK");
  EXPECT_EQ(d.Text(IDC_CONC_BEFORE), "F\xF8r");
  EXPECT_EQ(d.Text(IDC_CONC_SOLUTION_LABEL), "l\xF8sn.");
  EXPECT_EQ(d.Items(IDC_CONC_STOCK_UNIT), (std::vector<std::string>{"Molar", "molal", "w/w%", "w/v%", "x"}));
  Choose(d, "HCl");
  Type(d, CQ_WW, "1,5");
  EXPECT_EQ(d.Text(IDC_CONC_STATUS), "Beregningsstatus: UGYLDIG TALL");
}

// ---- Saved comments ----------------------------------------------------------------

class ConcCommentTest : public ConcCalcTest {
 protected:
  void Write(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    WriteFile("conctxt.dat", bytes + "\\\r\n");
  }
  std::string Golden(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    return bytes + "\\\r\n";
  }
  static void Fill(DialogDriver& d, const std::string& name, const std::string& comment) {
    d.SetText(IDC_CONC_COMMENT_NAME, name);
    d.SetText(IDC_CONC_COMMENT, comment);
  }
};

TEST_F(ConcCommentTest, GoldenFilesForEachOperation) {
  const std::string a = CommentRecord("A", "first"), b = CommentRecord("B", "second"),
                    c = CommentRecord("C", "third");
  Write({a});
  DialogDriver d("CONSCALC");
  EXPECT_EQ(d.Items(IDC_CONC_COMMENT_LIST), std::vector<std::string>{"A"});
  EXPECT_EQ(d.Selection(IDC_CONC_COMMENT_LIST), 0);
  Fill(d, "B", "second");
  d.Click(IDC_CONC_AFTER);
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({a, b}));
  EXPECT_EQ(d.Selection(IDC_CONC_COMMENT_LIST), 1);
  d.Select(IDC_CONC_COMMENT_LIST, 0);
  Fill(d, "C", "third");
  d.Click(IDC_CONC_BEFORE);
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({c, a, b}));
  EXPECT_EQ(d.Selection(IDC_CONC_COMMENT_LIST), 0);

  // Replace under its own name in another case; Before and After refuse it.
  d.Select(IDC_CONC_COMMENT_LIST, 1);
  Fill(d, "a", "new");
  for (ControlId button : {IDC_CONC_BEFORE, IDC_CONC_AFTER}) d.Click(button);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box element!\n\n");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({c, a, b}));
  d.Click(IDC_CONC_REPLACE);
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({c, CommentRecord("a", "new"), b}));
  EXPECT_EQ(d.Items(IDC_CONC_COMMENT_LIST), (std::vector<std::string>{"C", "a", "B"}));
  EXPECT_EQ(d.Selection(IDC_CONC_COMMENT_LIST), 1);

  // Deleting the last selects the new last; the only one empties the file.
  d.Select(IDC_CONC_COMMENT_LIST, 2);
  d.Click(IDC_CONC_DELETE);
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({c, CommentRecord("a", "new")}));
  EXPECT_EQ(d.Selection(IDC_CONC_COMMENT_LIST), 1);
  d.Click(IDC_CONC_DELETE);
  d.Click(IDC_CONC_DELETE);
  EXPECT_EQ(ReadFile("conctxt.dat"), "\\\r\n");
  EXPECT_EQ(d.Count(IDC_CONC_COMMENT_LIST), 0);
  d.Click(IDC_CONC_DELETE);  // nothing to delete
  EXPECT_EQ(ReadFile("conctxt.dat"), "\\\r\n");
  EXPECT_EQ(d.MessageBoxes().size(), 2u);
}

TEST_F(ConcCommentTest, MissingFileIsCreatedAndNoSelectionIsRefused) {
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("CONSCALC");
  EXPECT_EQ(d.Count(IDC_CONC_COMMENT_LIST), 0);
  Fill(d, "\\blank", "x\\y");
  d.Click(IDC_CONC_BEFORE);
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({CommentRecord(" blank", "x y")}));
  EXPECT_EQ(d.Items(IDC_CONC_COMMENT_LIST), std::vector<std::string>{" blank"});
  d.Select(IDC_CONC_COMMENT_LIST, -1);
  Fill(d, "other", "");
  d.Click(IDC_CONC_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
  EXPECT_EQ(d.Count(IDC_CONC_COMMENT_LIST), 1);
}

TEST_F(ConcCommentTest, TextsComeBackAsTyped) {
  const std::string longName = std::string(85, 'n') + "12345";  // 90 characters
  Write({CommentRecord("Same", "older"), CommentRecord("Same", "newer")});
  DialogDriver d("CONSCALC");
  d.DoubleClick(IDC_CONC_COMMENT_LIST, 0);  // a later record of the name wins
  EXPECT_EQ(d.Text(IDC_CONC_COMMENT), "newer");

  d.Select(IDC_CONC_COMMENT_LIST, 1);
  Fill(d, "L\xF8sning \xE6\xF8\xE5", "x\r\ny \xC6\xD8\xC5");
  d.Click(IDC_CONC_AFTER);
  Fill(d, longName, "long");
  d.Click(IDC_CONC_AFTER);
  EXPECT_EQ(d.Text(IDC_CONC_COMMENT_NAME), longName.substr(0, 78));
  EXPECT_EQ(ReadFile("conctxt.dat"), Golden({CommentRecord("Same", "older"), CommentRecord("Same", "newer"),
                                             CommentRecord("L\xF8sning \xE6\xF8\xE5", "x\x07y \xC6\xD8\xC5"),
                                             CommentRecord(longName.substr(0, 78), "long")}));
  EXPECT_EQ(d.Items(IDC_CONC_COMMENT_LIST).back(), longName.substr(0, 78));

  d.Click(IDC_CONC_ERASE_TEXT);
  EXPECT_EQ(d.Text(IDC_CONC_COMMENT), "");
  d.DoubleClick(IDC_CONC_COMMENT_LIST, 3);
  EXPECT_EQ(d.Text(IDC_CONC_COMMENT), "long");
  d.DoubleClick(IDC_CONC_COMMENT_LIST, 2);
  EXPECT_EQ(d.Text(IDC_CONC_COMMENT_NAME), "L\xF8sning \xE6\xF8\xE5");
  EXPECT_EQ(d.Text(IDC_CONC_COMMENT), "x\r\ny \xC6\xD8\xC5");
}

TEST_F(ConcCommentTest, ShippedData) {
  std::filesystem::remove_all(data_.Atomdata());
  data_.CopyShippedAtomdata({"concdens.dat", "conctxt.dat"});
  DialogDriver d("CONSCALC");
  ASSERT_EQ(d.Count(IDC_CONC_COMMENT_LIST), 2);
  for (int k = 0; k < 2; ++k) {
    d.Click(IDC_CONC_ERASE_TEXT);
    d.DoubleClick(IDC_CONC_COMMENT_LIST, k);
    EXPECT_EQ(d.Text(IDC_CONC_COMMENT_NAME), d.Items(IDC_CONC_COMMENT_LIST)[k]);
    EXPECT_NE(d.Text(IDC_CONC_COMMENT).find("\r\n"), std::string::npos) << k;
    // One file serves both languages: each comment speaks both.
    EXPECT_NE(d.Text(IDC_CONC_COMMENT).find("\r\nEN: "), std::string::npos) << k;
    EXPECT_NE(d.Text(IDC_CONC_COMMENT).find("\r\nNO: "), std::string::npos) << k;
  }
  // 36 % hydrochloric acid is 11.64 mol/L (CRC Handbook).
  Choose(d, "Hydrochloric acid (saltsyre)");
  Type(d, CQ_WW, "36");
  EXPECT_NEAR(Number(Field(d, CQ_MOLAR)), 11.64, 0.02);
  EXPECT_EQ(d.Text(IDC_CONC_STATUS), "Calculation status: OK");
}

}  // namespace
