/*
 * Solubility-product calculator window plus the editor of its data file. A calculation reads the
 * dissociation (compound, cation, anion and fourth component) and the number fields, then checks
 * them in a fixed order. ChooseSolubilityCase then picks which quantity drives the result, the
 * matching solver fills amounts, masses and values in place, and everything is written back with
 * the Ksp expression. Every refusal first empties the result-only fields, and
 * answerAmount_/answerMass_ remember which compound amount and mass texts were answers, so typed
 * input is never wiped. Focus handlers empty the inputs that would conflict with the one being
 * typed, and choosing a formula loads its record and calculates at once. The editor stores a
 * record through RecordListEditor only after both the dissociation check and the number check
 * pass.
 */
#include "equilibria/soluprod.h"

#include <initializer_list>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "equilibria/dissociation.h"
#include "equilibria/eqforms.h"
#include "equilibria/eqtext.h"
#include "equilibria/ksolver.h"
#include "shell/looks.h"

namespace {

// The one record file behind both the calculator's formula list and the data editor, so edits made
// in the editor show up the next time the list drops down.
const char* const kDataFile = "dats\\datfiles\\atomdata\\solprod.dat";
// Species fields are cut to this many characters before blanks are removed, so blanks inside the
// first 37 characters count toward the limit.
constexpr std::size_t kFieldChars = 37;
// Line length handed to the record readers when filling the formula list and showing a record.
constexpr std::size_t kLineChars = 253;

// The amount and mass rows and the result row: what every new input empties.
const ControlId kResultRowIds[] = {IDC_SP_AMOUNT,          IDC_SP_AMOUNT_CATION, IDC_SP_AMOUNT_ANION,
                                   IDC_SP_AMOUNT_FOURTH,   IDC_SP_MASS,          IDC_SP_MASS_CATION,
                                   IDC_SP_MASS_ANION,      IDC_SP_MASS_FOURTH,   IDC_SP_RESULT_KSP,
                                   IDC_SP_RESULT_CATION,   IDC_SP_RESULT_ANION,  IDC_SP_RESULT_CATION_EXP,
                                   IDC_SP_RESULT_ANION_EXP};
// Of these, the fields that only show results (the compound's amount and
// mass are inputs too): a refusal empties them, so that no answer to earlier
// inputs stands beside its box.
const ControlId kShownResultIds[] = {IDC_SP_AMOUNT_CATION,     IDC_SP_AMOUNT_ANION,    IDC_SP_AMOUNT_FOURTH,
                                     IDC_SP_MASS_CATION,       IDC_SP_MASS_ANION,      IDC_SP_MASS_FOURTH,
                                     IDC_SP_RESULT_KSP,        IDC_SP_RESULT_CATION,   IDC_SP_RESULT_ANION,
                                     IDC_SP_RESULT_CATION_EXP, IDC_SP_RESULT_ANION_EXP};

// Chooses the English or the other-language text; every bilingual message goes through it.
std::string Pick(bool english, const char* en, const char* no) { return english ? en : no; }

// The name of the calculator's number field id in the number box, as the
// window shows it: Ksp, the amount, mass and solvent by their labels, a
// concentration by its ion in brackets, a common ion's under its group's
// title.
std::string NumberFieldName(const VDialog& dialog, ControlId id, const DissociationSpecies& species,
                            bool english) {
  // Index 0 holds the cation and index 1 the anion, both here and in CalculateSolubilityProduct.
  // An ion with no formula falls back to a generic word, giving "[anion]" for example.
  std::string formula[2], coefficient[2];
  SplitCoefficientFormula(species, formula, coefficient);
  const std::string cation =
      "[" + (formula[0].empty() ? Pick(english, "cation", "kation") : formula[0]) + "]";
  const std::string anion = "[" + (formula[1].empty() ? std::string("anion") : formula[1]) + "]";
  // The common-ion group's title is the prefix, so in English a common cation is named "Additional
  // ion supply (Common Ion Effect) [cation]" with the bracketed formula when there is one.
  const std::string common = dialog.GetDlgItemText(IDC_SP_COMMON_GROUP) + " ";
  switch (id) {
    case IDC_SP_KSP: return "Ksp";
    case IDC_SP_CATION_CONC: return cation;
    case IDC_SP_ANION_CONC: return anion;
    case IDC_SP_COMMON_CATION: return common + cation;
    case IDC_SP_COMMON_ANION: return common + anion;
    case IDC_SP_SOLVENT: return dialog.GetDlgItemText(IDC_SP_SOLVENT_LABEL);
    case IDC_SP_AMOUNT: return dialog.GetDlgItemText(IDC_SP_AMOUNT_LABEL);
    // Reached for IDC_SP_MASS and any other id, which are all named by the mass label.
    default: return dialog.GetDlgItemText(IDC_SP_MASS_LABEL);
  }
}

}  // namespace

// Shown when BuildReactionText reports wrong coefficients; the editor shows it too, behind its own
// prefix.
std::string SolubilityBalanceErrorText(bool english) {
  return Pick(english, "BALANCE ERROR IN DISSOC. EXPR.\n\nDissoc. expr. not in balance!",
              "BALANSERINGSFEIL I DISSOSIASJONSUTTRYKKET\n\nVALDRO har registrert at "
              "dissosiasjonsutrykket inneholder feile koeffisienter.!");
}

// Shown for every other result of BuildReactionText that is not balanced.
std::string SolubilityFormulaErrorText(bool english) {
  return Pick(english,
              "FORMULA ERROR OR UNSOLVED DISSOC. EXPR.\n\nPossible errors:\n1) Unknown/missing "
              "token/symbols in dissoc. expr.\n2) Dissoc. expr. not in balance.",
              "FORMELFEIL I ELLER UL\xD8SBART DISSOSIASJONSUTTRYKK\n\nF\xF8lgende feil er "
              "sannsynlig\n1) Ukjente/manglende tegn/symboler i et eller flere av "
              "dissosiasjonsutrykkets felter.\n2) Dissosiasjonsutrykket er ikke balansert.");
}

// The 37-character cut comes before blank removal, so "Ag Cl" and "AgCl" both read as "AgCl" only
// while they fit in the cut.
std::string ReadQuantityField(const VDialog& dialog, ControlId id) {
  std::string text = dialog.GetDlgItemText(id).substr(0, kFieldChars);
  RemoveBlanks(text);
  return text;
}

// Nothing is cut here, so a long typed number is judged whole instead of being read as a shorter
// prefix that happens to be valid.
std::string ReadNumberText(const VDialog& dialog, ControlId id) {
  std::string text = dialog.GetDlgItemText(id);
  RemoveBlanks(text);
  return text;
}

// Callers skip empty text before calling. ReadTypedNumber has to accept the whole text, and
// !(value > 0.0) also refuses a NaN. With positive set, "0" and "-2" are refused, while "-2"
// passes when positive is false.
bool IsRefusedNumber(const std::string& text, bool positive) {
  double value = 0.0;
  return !ReadTypedNumber(text, value) || (positive && !(value > 0.0));
}

// Called only after IsRefusedNumber refused the text. When ReadNumberField cannot read it, that
// call has already shown its box and we stop. When it reads, the only remaining reason is a value
// not above 0, which gets the second box.
void RefuseEquilibriumNumber(VDialog& dialog, const EquilibriumNumberField& field) {
  double value = 0.0;
  if (!ReadNumberField(&dialog, field.id, field.name, value, "VALDRO")) return;
  // It reads: refused for its value.
  RefuseFieldWithReason(&dialog, field.id, field.name,
                        field.name + (IsEnglish() ? " must be above 0." : " m\xE5 v\xE6re over 0."),
                        "VALDRO");
}

// ---- The calculator: generated base ----------------------------------------------------

Cwm_SOLUPRODBaseDlg::Cwm_SOLUPRODBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

// The combo is subclassed on its own, and all other controls are grouped by role so that
// StyleControls can style each group in one loop.
void Cwm_SOLUPRODBaseDlg::BindControls() {
  m_Formula.SubclassDlgItem(IDC_SP_FORMULA, this);
  BindControlObjects(
      m_Inputs,
      {IDC_SP_CATION, IDC_SP_ANION, IDC_SP_FOURTH, IDC_SP_AMOUNT, IDC_SP_MASS, IDC_SP_SOLVENT, IDC_SP_KSP,
       IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION},
      this);
  BindControlObjects(
      m_Results,
      {IDC_SP_NAME_EN, IDC_SP_NAME_NO, IDC_SP_TEMPERATURE, IDC_SP_EXPR_CATION, IDC_SP_EXPR_ANION,
       IDC_SP_AMOUNT_CATION, IDC_SP_AMOUNT_ANION, IDC_SP_AMOUNT_FOURTH, IDC_SP_MASS_CATION, IDC_SP_MASS_ANION,
       IDC_SP_MASS_FOURTH, IDC_SP_RESULT_KSP, IDC_SP_RESULT_CATION, IDC_SP_RESULT_ANION},
      this);
  BindControlObjects(m_Labels,
                     {IDC_SP_EQUALS_LABEL,       IDC_SP_UNDISSOCIATED_LABEL, IDC_SP_PLUS_FOURTH_LABEL,
                      IDC_SP_PLUS_ANION_LABEL,   IDC_SP_NAME_EN_LABEL,       IDC_SP_NAME_NO_LABEL,
                      IDC_SP_TEMPERATURE_LABEL,  IDC_SP_DEGREE_LABEL,        IDC_SP_CELSIUS_LABEL,
                      IDC_SP_COLUMNS_LABEL,      IDC_SP_INPUT_EQUALS_LABEL,  IDC_SP_INPUT_TIMES_LABEL,
                      IDC_SP_EXPR_EQUALS_LABEL,  IDC_SP_EXPR_TIMES_LABEL,    IDC_SP_SOLVENT_LABEL,
                      IDC_SP_SOLVENT_UNIT_LABEL, IDC_SP_AMOUNT_LABEL,        IDC_SP_MASS_LABEL,
                      IDC_SP_EXAMPLES_LABEL,     IDC_SP_RESULT_TIMES_LABEL,  IDC_SP_RESULT_EQUALS_LABEL,
                      IDC_SP_KSP_K_LABEL,        IDC_SP_KSP_SP_LABEL},
                     this);
  BindControlObjects(
      m_Brackets,
      {IDC_SP_EXPR_ANION_OPEN, IDC_SP_EXPR_CATION_OPEN, IDC_SP_EXPR_ANION_CLOSE, IDC_SP_EXPR_CATION_CLOSE,
       IDC_SP_INPUT_CATION_OPEN, IDC_SP_INPUT_ANION_OPEN, IDC_SP_INPUT_CATION_CLOSE, IDC_SP_INPUT_ANION_CLOSE,
       IDC_SP_COMMON_CATION_CLOSE, IDC_SP_COMMON_CATION_OPEN, IDC_SP_COMMON_ANION_CLOSE,
       IDC_SP_COMMON_ANION_OPEN, IDC_SP_RESULT_CATION_OPEN, IDC_SP_RESULT_CATION_CLOSE,
       IDC_SP_RESULT_ANION_OPEN, IDC_SP_RESULT_ANION_CLOSE},
      this);
  BindControlObjects(m_Exponents,
                     {IDC_SP_INPUT_CATION_EXP, IDC_SP_INPUT_ANION_EXP, IDC_SP_EXPR_CATION_EXP,
                      IDC_SP_EXPR_ANION_EXP, IDC_SP_RESULT_CATION_EXP, IDC_SP_RESULT_ANION_EXP},
                     this);
  // Group boxes are bound as button objects.
  BindControlObjects(m_Groups, {IDC_SP_EQUATION_GROUP, IDC_SP_COMMON_GROUP, IDC_SP_RESULT_GROUP}, this);
  BindControlObjects(m_Buttons,
                     {IDC_SP_DATA_OPEN, IDC_SP_CALCULATE, IDC_CANCEL, IDC_SP_EXAMPLE_1, IDC_SP_EXAMPLE_2,
                      IDC_SP_EXAMPLE_3, IDC_SP_EXAMPLE_4, IDC_SP_EXAMPLE_5, IDC_SP_EXAMPLE_6},
                     this);
}

// Inputs and buttons get ArialBold, while results, labels and group boxes get the standard bold
// style.
void Cwm_SOLUPRODBaseDlg::StyleControls() {
  ArialBold(m_Formula);
  for (auto& c : m_Inputs) ArialBold(*c);
  for (auto& c : m_Buttons) ArialBold(*c);
  for (auto& c : m_Results) StyleStandardBold(*c);
  for (auto& c : m_Labels) StyleStandardBold(*c);
  for (auto& c : m_Groups) StyleStandardBold(*c);
  for (auto& c : m_Brackets) {
    // The standard style comes first and the 24-size Helv font after it, so the brackets end up
    // taller than the text they enclose.
    StyleStandard(*c);
    c->CreateControlFont(24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  }
  for (auto& c : m_Exponents) StyleStandard(*c);
}

// ---- The calculator ------------------------------------------------------------------------

Cwm_SOLUPRODDlg::Cwm_SOLUPRODDlg(const char* templateName, VWindow* parent)
    : Cwm_SOLUPRODBaseDlg(templateName, parent) {
  // Calculate is the only command path into CalculateSolubilityProduct; picking a formula reaches
  // it through LoadSolubilityProductRecord.
  MapCommand(IDC_SP_CALCULATE, &Cwm_SOLUPRODDlg::CalculateSolubilityProduct);
  // The list is refilled each time it opens, so records stored in the data editor meanwhile appear
  // in it.
  MapNotification(IDC_SP_FORMULA, NOTIFY_DROPDOWN, &Cwm_SOLUPRODDlg::FillSolubilityProductList);
  MapNotification(IDC_SP_FORMULA, NOTIFY_SELCHANGE, &Cwm_SOLUPRODDlg::LoadSolubilityProductRecord);
  // The solvent is not in this list, so focusing it never empties anything and its value survives
  // between calculations.
  for (ControlId id : {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION,
                       IDC_SP_COMMON_ANION, IDC_SP_AMOUNT, IDC_SP_MASS})
    MapHandler(id, NOTIFY_SETFOCUS, [this, id] { ClearOnInputFocus(id); });
  const ControlId examples[6] = {IDC_SP_EXAMPLE_1, IDC_SP_EXAMPLE_2, IDC_SP_EXAMPLE_3,
                                 IDC_SP_EXAMPLE_4, IDC_SP_EXAMPLE_5, IDC_SP_EXAMPLE_6};
  // n runs from 1 to 6 and is captured by value, so each button passes its own number and the
  // example index is n - 1.
  for (int n = 1; n <= 6; ++n)
    MapHandler(examples[n - 1], NOTIFY_CLICKED, [this, n] { ShowSolubilityProductExample(n); });
  // The data editor runs modally over this window; its return value is ignored.
  MapHandler(IDC_SP_DATA_OPEN, NOTIFY_CLICKED, [this] { RunSolubilityProductDataDialog(this); });
}

// The solvent starts at "1", so a first calculation passes the solvent check. English texts
// replace the template's texts only when IsEnglish.
int Cwm_SOLUPRODDlg::UserInit() {
  SetDlgItemText(IDC_SP_SOLVENT, "1");
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SOLUBILITY PRODUCT");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_SP_NAME_EN_LABEL, "Name:");
    SetDlgItemText(IDC_SP_NAME_NO_LABEL, "Trivial name etc:");
    SetDlgItemText(IDC_SP_EQUATION_GROUP, "Equation of dissociation");
    SetDlgItemText(IDC_SP_UNDISSOCIATED_LABEL, "Undissociated component");
    // The runs of spaces line the three column names up over the formula, cation and anion fields.
    SetDlgItemText(IDC_SP_COLUMNS_LABEL,
                   "Formula" + std::string(41, ' ') + "Cation (+?)" + std::string(29, ' ') + "Anion (-?) ");
    SetDlgItemText(IDC_SP_COMMON_GROUP, "Additional ion supply (Common Ion Effect)");
    SetDlgItemText(IDC_SP_CALCULATE, "Calculate");
    SetDlgItemText(IDC_SP_EXAMPLES_LABEL, "Examples:");
    SetDlgItemText(IDC_SP_RESULT_GROUP, "Calculated values");
    SetDlgItemText(IDC_SP_DATA_OPEN, "Solubility data");
    SetDlgItemText(IDC_SP_MASS_LABEL, "Mass(g)");
    SetDlgItemText(IDC_SP_SOLVENT_LABEL, "Mass (solvent)");
  }
  return 1;
}

// All of the calculator's own refusal messages come up through this box under the "VALDRO" title.
void Cwm_SOLUPRODDlg::Message(const std::string& text) { ShowMessageBox(this, text, "VALDRO", MB_OK); }

void Cwm_SOLUPRODDlg::CalculateSolubilityProduct() {
  const bool english = IsEnglish();
  const DissociationSpecies species{
      ReadQuantityField(*this, IDC_SP_FORMULA), ReadQuantityField(*this, IDC_SP_CATION),
      ReadQuantityField(*this, IDC_SP_ANION), ReadQuantityField(*this, IDC_SP_FOURTH)};
  // 1. The number fields, each read whole, up to the first refused one.
  bool invalid = false, numberGiven = false;
  // Stays kNoControl unless a filled field fails to read (or is not above 0). Later checks compare
  // against it so that the refused field keeps its text.
  ControlId refusedId = kNoControl;
  // This order decides which field is named first when several are wrong; Ksp is checked before
  // the concentrations, for example. A solvent of 0 passes here because it is not positive-only,
  // and it is refused later with the solvent message.
  for (ControlId id : {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_ANION,
                       IDC_SP_COMMON_CATION, IDC_SP_SOLVENT, IDC_SP_AMOUNT, IDC_SP_MASS}) {
    const std::string text = ReadNumberText(*this, id);
    // An empty field is neither checked nor counted as given.
    if (text.empty()) continue;
    const bool positive = id != IDC_SP_SOLVENT;
    // Only a filled field other than the solvent counts, so the default solvent "1" alone leaves
    // numberGiven false.
    numberGiven = numberGiven || positive;
    if (IsRefusedNumber(text, positive)) {
      refusedId = id;
      break;
    }
  }

  // With no number typed, the solvers ran on an amount of "1" only to build the expression. This
  // then empties every answer and driving number field and the input exponents, leaving just the
  // written-out Ksp expression.
  auto finish = [&] {
    if (!numberGiven) {
      ClearOnInputFocus(IDC_SP_AMOUNT);
      for (ControlId id : {IDC_SP_AMOUNT, IDC_SP_INPUT_CATION_EXP, IDC_SP_INPUT_ANION_EXP})
        SetDlgItemText(id, "");
    }
    // invalid is set only by a negative coefficient, whose only message is this number box.
    if (invalid) ShowNumberErrorBox(this);
  };
  // The results go before the box comes up, so that it never stands beside
  // the answer to earlier inputs: the compound's amount and mass too where
  // they still show the last calculation's answer rather than typing.
  auto clearAnswers = [&] {
    for (ControlId id : kShownResultIds) SetDlgItemText(id, "");
    // The amount or mass is emptied only while it still shows the recorded answer and is not the
    // refused field. If the last answer was "0.002" and the user then typed "0.003" there, the
    // field keeps "0.003".
    for (const auto& [id, answer] :
         {std::pair{IDC_SP_AMOUNT, answerAmount_}, std::pair{IDC_SP_MASS, answerMass_}})
      if (id != refusedId && !answer.empty() && GetDlgItemText(id) == answer) SetDlgItemText(id, "");
    // After a refusal no answer is on screen, so the records are dropped; a later refusal must not
    // clear text the user typed that happens to equal an old answer.
    answerAmount_.clear();
    answerMass_.clear();
  };
  // Results are cleared, then the message box (if any) is shown, then finish; the box therefore
  // never stands beside old answers.
  auto refuse = [&](const std::string& message) {
    clearAnswers();
    if (!message.empty()) Message(message);
    finish();
  };
  // A refused number: its box, and no field written after it, so that
  // every field keeps what was typed.
  if (refusedId != kNoControl) {
    // The solvent is passed with positive false, so its box only says why the text does not read.
    clearAnswers();
    return RefuseEquilibriumNumber(
        *this, {refusedId, NumberFieldName(*this, refusedId, species, english), refusedId != IDC_SP_SOLVENT});
  }

  // A negative coefficient has no meaning in a dissociation.
  if (HasNegativeCoefficient(species)) {
    // refuse("") shows no message of its own; finish shows the number error box because invalid is
    // now set.
    invalid = true;
    return refuse("");
  }
  // values.text is indexed by the k...Value constants, and the solver and the writing code below
  // use the same indices.
  SolubilityProductValues values;
  values.text[kKspValue] = ReadNumberText(*this, IDC_SP_KSP);
  values.text[kCationValue] = ReadNumberText(*this, IDC_SP_CATION_CONC);
  values.text[kCommonCationValue] = ReadNumberText(*this, IDC_SP_COMMON_CATION);
  values.text[kAnionValue] = ReadNumberText(*this, IDC_SP_ANION_CONC);
  values.text[kCommonAnionValue] = ReadNumberText(*this, IDC_SP_COMMON_ANION);
  SpeciesAmounts amounts;
  SpeciesMasses masses;
  // Without a driving number the amount defaults to "1" so the solvers still produce a result;
  // finish then empties what they showed.
  amounts.text[0] = numberGiven ? ReadNumberText(*this, IDC_SP_AMOUNT) : "1";
  masses.text[0] = ReadNumberText(*this, IDC_SP_MASS);
  const std::string solvent = ReadNumberText(*this, IDC_SP_SOLVENT);
  // The amount, else the mass, is an input only when no concentration or
  // Ksp is given; otherwise both are answers.
  bool valueGiven = false;
  for (const std::string& v : values.text) valueGiven = valueGiven || IsFilled(v);
  // With Ksp "1.8E-10" given and an amount "0.002" left from the last calculation, amountTyped is
  // false: the amount counts as an answer, is overwritten and is recorded in answerAmount_.
  const bool amountTyped = !valueGiven && IsFilled(amounts.text[0]);
  const bool massTyped = !valueGiven && !amountTyped && IsFilled(masses.text[0]);

  // Runs before the solvent and compound checks and before ChooseSolubilityCase, so the case is
  // chosen from values as this call leaves them.
  ConvertAmountToCation(species, amounts.text[0], masses.text[0], values, solvent);
  // An empty, zero or negative solvent is refused, and the negated comparison also refuses a NaN.
  if (!(LeadingNumber(solvent) > 0.0)) {
    return refuse(Pick(english, "MISSING SOLVENT\n\nSolvent mass >0 before calc.!",
                       "MANGLENDE L\xD8SNINGSMIDDEL\n\nL\xF8sningsmiddelets masse >0 kreves angitt "
                       "f\xF8r beregning!"));
  }
  // A compound with a leading number, such as "2AgCl", is refused; the check passes only when
  // LeadingNumber gives 0 for the compound.
  if (LeadingNumber(species.compound) != 0.0) {
    return refuse(Pick(english, "ILLEGAL COMPUND\n\nCompund/formula shouldn't be argumented by a number!",
                       "ULOVLIG FORBINDELSE\n\nForbindelsen kan ikke v\xE6re argumentert med tall!"));
  }
  // Each of the four refusal cases gets its own message. The solvers fill amounts, masses and
  // values in place, and any other case ends through finish with nothing written.
  switch (ChooseSolubilityCase(values)) {
    case kRefuseConcentrationBesideKspAndCommon:
      return refuse(Pick(english,
                         "ERRONEOUS USE OF NUMBER FIELD\n\nFollowing values can/should be used reg. common "
                         "ion effect calc.:\nsolubility product + conc. of common ion!",
                         "FEILAKTIG BRUK AV NUMMERFELTER\n\nVed fellesionberegninger skal kun "
                         "l\xF8selighetsproduktet\nsamt kons. av fellesionet angis!"));
    case kRefuseSeveralQuantities:
      return refuse(Pick(english,
                         "ERRONEOUS USE OF NUMBER FIELD\n\nOnly one of the following number fields "
                         "can/should be\nused during a non-common ion effect calc.:\n\n1)Comp. amount of "
                         "mol\n2)Comp. dissolved mass\n3)Anion conc.\n4)Cation conc.\n5)Solubility product",
                         "FEILAKTIG BRUK AV NUMMERFELTER\n\nVed beregninger som ikke involverer\n"
                         "fellesioneffekt, angis kun en av f\xF8lgende verdier:\n\n1)Forbindelsens "
                         "oppl\xF8ste molmengde\n2)Forbindelsens oppl\xF8ste masse\n3)Anion-kons.\n"
                         "4)Kation-kons.\n5)L\xF8selighetsproduktet"));
    case kRefuseCommonIonBesideConcentration:
      return refuse(Pick(english,
                         "ERRONEOUS USE OF NUMBER FIELD (COMMON ION EFFECT CALC.)\n\nLegal used fields "
                         "during common ion calc.:\nTHE common ion + solubility product!",
                         "FEILAKTIG PLASSERTE VERDIER VED FELLESIONBEREGNING\n\nVed beregninger som "
                         "involverer fellesion angis kun ett fellesion, samt l\xF8selighetsproduktet!"));
    case kRefuseCommonIonWithoutKsp:
      return refuse(Pick(english,
                         "MISSING SOLUBILITY PRODUCT\n\nMissing solubility product (common ion effect "
                         "calc.)!",
                         "MANGLENDE L\xD8SELIGHETSPRODUKT\n\nVed fellesionberegninger kreves "
                         "l\xF8selighetsproduktet angitt!"));
    case kCaseKsp: SolveSolubilityFromKsp(species, amounts, masses, values, solvent); break;
    case kCaseCation: SolveSolubilityFromCation(species, amounts, masses, values, solvent); break;
    case kCaseAnion: SolveSolubilityFromAnion(species, amounts, masses, values, solvent); break;
    case kCaseCommonIon: SolveSolubilityWithCommonIon(species, amounts, masses, values, solvent); break;
    default: return finish();
  }

  // The reaction text is built after solving. When it is not balanced, the solved values are
  // dropped and the expression and exponent fields are emptied before the box appears.
  std::string formula[2], coefficient[2];
  SplitCoefficientFormula(species, formula, coefficient);
  const int code = BuildReactionText(species, coefficient);
  if (code != kDissociationBalanced) {
    for (ControlId id : {IDC_SP_EXPR_CATION, IDC_SP_EXPR_ANION, IDC_SP_EXPR_CATION_EXP, IDC_SP_EXPR_ANION_EXP,
                         IDC_SP_INPUT_CATION_EXP, IDC_SP_INPUT_ANION_EXP})
      SetDlgItemText(id, "");
    return refuse(code == kDissociationWrongCoefficients ? SolubilityBalanceErrorText(english)
                                                         : SolubilityFormulaErrorText(english));
  }

  // Index 0 is the compound, then cation, anion and fourth component, matching the slots of
  // amounts.text and masses.text.
  const ControlId amountIds[4] = {IDC_SP_AMOUNT, IDC_SP_AMOUNT_CATION, IDC_SP_AMOUNT_ANION,
                                  IDC_SP_AMOUNT_FOURTH};
  const ControlId massIds[4] = {IDC_SP_MASS, IDC_SP_MASS_CATION, IDC_SP_MASS_ANION, IDC_SP_MASS_FOURTH};
  for (int i = 0; i < 4; ++i) {
    SetDlgItemText(amountIds[i], amounts.text[i]);
    SetDlgItemText(massIds[i], masses.text[i]);
  }
  // A typed amount or mass is recorded as empty, so clearAnswers can never erase typed input; a
  // computed one is recorded as the window now shows it.
  answerAmount_ = amountTyped ? "" : GetDlgItemText(IDC_SP_AMOUNT);
  answerMass_ = massTyped ? "" : GetDlgItemText(IDC_SP_MASS);
  SetDlgItemText(IDC_SP_EXPR_CATION, formula[0]);
  SetDlgItemText(IDC_SP_EXPR_ANION, formula[1]);
  // The coefficient is written into the expression, input and result rows so that all three
  // exponents agree.
  for (ControlId id : {IDC_SP_EXPR_CATION_EXP, IDC_SP_INPUT_CATION_EXP, IDC_SP_RESULT_CATION_EXP})
    SetDlgItemText(id, coefficient[0]);
  for (ControlId id : {IDC_SP_EXPR_ANION_EXP, IDC_SP_INPUT_ANION_EXP, IDC_SP_RESULT_ANION_EXP})
    SetDlgItemText(id, coefficient[1]);
  SetDlgItemText(IDC_SP_RESULT_KSP, values.text[kKspValue]);
  // The shown ion concentration is the dissolved part plus the common-ion supply. In example 4 the
  // shown anion value is the dissolved sulfate plus the common anion's 0.1, formatted by FormatG.
  SetDlgItemText(IDC_SP_RESULT_CATION, FormatG(LeadingNumber(values.text[kCationValue]) +
                                               LeadingNumber(values.text[kCommonCationValue])));
  SetDlgItemText(IDC_SP_RESULT_ANION, FormatG(LeadingNumber(values.text[kAnionValue]) +
                                              LeadingNumber(values.text[kCommonAnionValue])));
  // Runs on success too, so a calculation with no typed number still ends with the answer fields
  // emptied.
  finish();
}

// The two flags live in the window, so the unreadable-file and cut-list boxes each appear at most
// once however often the list is opened.
void Cwm_SOLUPRODDlg::FillSolubilityProductList() {
  FillRecordKeyCombo(*this, m_Formula, kDataFile, kLineChars, unreadableSaid_, listCutSaid_);
}

// Inputs are emptied first, so values of an earlier record or calculation do not stay in fields
// the new record leaves empty.
void Cwm_SOLUPRODDlg::LoadSolubilityProductRecord() {
  for (ControlId id :
       {IDC_SP_AMOUNT, IDC_SP_AMOUNT_CATION, IDC_SP_AMOUNT_ANION, IDC_SP_MASS, IDC_SP_MASS_CATION,
        IDC_SP_MASS_ANION, IDC_SP_EXPR_CATION, IDC_SP_EXPR_ANION, IDC_SP_KSP, IDC_SP_CATION_CONC,
        IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION})
    SetDlgItemText(id, "");
  const int sel = m_Formula.GetCurSel();
  // With no selection the fields stay empty and nothing is calculated.
  if (sel < 0) return;
  ShowRecordByKey(*this, kDataFile, m_Formula.GetText(sel), kLineChars,
                  {{1, IDC_SP_FORMULA},
                   {2, IDC_SP_NAME_EN},
                   {3, IDC_SP_NAME_NO},
                   {5, IDC_SP_FOURTH},
                   {6, IDC_SP_CATION},
                   {7, IDC_SP_ANION},
                   {8, IDC_SP_KSP},
                   {9, IDC_SP_TEMPERATURE}});
  // Calculates right away with whatever the record supplied, so picking a formula shows its
  // results without pressing Calculate.
  CalculateSolubilityProduct();
}

// The result row is always emptied, along with the inputs that would conflict with the focused
// one, and the focused field itself is skipped. Focusing Ksp keeps the common ions, since Ksp plus
// one common ion is the pairing the refusal messages allow.
void Cwm_SOLUPRODDlg::ClearOnInputFocus(ControlId id) {
  std::vector<ControlId> clear(std::begin(kResultRowIds), std::end(kResultRowIds));
  switch (id) {
    case IDC_SP_KSP: clear.insert(clear.end(), {IDC_SP_CATION_CONC, IDC_SP_ANION_CONC}); break;
    case IDC_SP_CATION_CONC:
      clear.insert(clear.end(), {IDC_SP_KSP, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION});
      break;
    case IDC_SP_ANION_CONC:
      clear.insert(clear.end(), {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_COMMON_CATION, IDC_SP_COMMON_ANION});
      break;
    case IDC_SP_COMMON_CATION:
      clear.insert(clear.end(), {IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_ANION});
      break;
    case IDC_SP_COMMON_ANION:
      clear.insert(clear.end(), {IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION});
      break;
    // For IDC_SP_MASS the amount, being in the result row, is emptied; for IDC_SP_AMOUNT the mass
    // is.
    default:  // the amount or the mass of compound
      clear.insert(clear.end(), {IDC_SP_KSP, IDC_SP_CATION_CONC, IDC_SP_ANION_CONC, IDC_SP_COMMON_CATION,
                                 IDC_SP_COMMON_ANION});
      break;
  }
  // The skip matters because the amount and mass are themselves in the result row.
  for (ControlId field : clear)
    if (field != id) SetDlgItemText(field, "");
}

// n must lie in 1 to 6, which are the only values the constructor passes. Everything is emptied
// first, then seven inputs and the names are filled; calculating is left to the Calculate button.
void Cwm_SOLUPRODDlg::ShowSolubilityProductExample(int n) {
  for (ControlId id : {IDC_SP_AMOUNT,
                       IDC_SP_AMOUNT_CATION,
                       IDC_SP_AMOUNT_ANION,
                       IDC_SP_AMOUNT_FOURTH,
                       IDC_SP_MASS,
                       IDC_SP_MASS_CATION,
                       IDC_SP_MASS_ANION,
                       IDC_SP_MASS_FOURTH,
                       IDC_SP_EXPR_CATION,
                       IDC_SP_EXPR_ANION,
                       IDC_SP_KSP,
                       IDC_SP_CATION_CONC,
                       IDC_SP_ANION_CONC,
                       IDC_SP_COMMON_CATION,
                       IDC_SP_COMMON_ANION,
                       IDC_SP_FOURTH,
                       IDC_SP_RESULT_KSP,
                       IDC_SP_RESULT_CATION,
                       IDC_SP_RESULT_ANION,
                       IDC_SP_RESULT_CATION_EXP,
                       IDC_SP_RESULT_ANION_EXP})
    SetDlgItemText(id, "");
  struct Example {
    const char *formula, *cation, *anion, *ksp, *amount, *commonAnion, *solvent;
  };
  // Each example gives either Ksp or an amount. Examples 4 and 6 pair Ksp with a common-anion
  // concentration of 0.1.
  static const Example kExamples[6] = {
      {"AgCl", "Ag+", "Cl-", "1.77E-10", "", "", "0.5"},
      {"Ag2S", "2Ag+", "S-2", "", "1.07722E-17", "", "1"},
      {"BaSO4", "Ba+2", "SO4-2", "1.8E-10", "", "", "1000"},
      {"BaSO4", "Ba+2", "SO4-2", "1.8E-10", "", "0.1", "1000"},
      {"MgF2", "Mg+2", "2F-", "7.42E-11", "", "", "0.5"},
      {"MgF2", "Mg+2", "2F-", "7.42E-11", "", "0.1", "0.5"},
  };
  const Example& e = kExamples[n - 1];
  SetDlgItemText(IDC_SP_FORMULA, e.formula);
  SetDlgItemText(IDC_SP_CATION, e.cation);
  SetDlgItemText(IDC_SP_ANION, e.anion);
  SetDlgItemText(IDC_SP_KSP, e.ksp);
  SetDlgItemText(IDC_SP_AMOUNT, e.amount);
  SetDlgItemText(IDC_SP_COMMON_ANION, e.commonAnion);
  SetDlgItemText(IDC_SP_SOLVENT, e.solvent);
  // Both name fields are set whatever the language.
  SetDlgItemText(IDC_SP_NAME_EN, "Example " + std::to_string(n));
  SetDlgItemText(IDC_SP_NAME_NO, "Eksempel " + std::to_string(n));
  SetDlgItemText(IDC_SP_TEMPERATURE, "25");
}

// Registered under the same name as the calculator's window template.
VALDRO_REGISTER_DIALOG(Cwm_SOLUPRODDlg, "SOLUPROD");

// ---- The data editor ---------------------------------------------------------------------

RecordEditorConfig SolubilityProductEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig(kDataFile, RecordNoun::Formula);
  // The key is the record's first line, edited in the formula control.
  c.keyField = 1;
  c.keyControl = IDC_SPD_FORMULA;
  // The key is stored cut to 35 characters; the duplicate test and the list
  // see the same cut text.
  c.keyReadLength = 35;
  // Field specs follow the record's line order, with F() standing for the empty fourth line; Ksp
  // and temperature are stored with blanks removed.
  c.fields = {F(IDC_SPD_FORMULA, 35, F::BLANK_IN_CONTROL),
              F(IDC_SPD_NAME_EN, 251),
              F(IDC_SPD_NAME_NO, 251),
              F(),
              F(IDC_SPD_FOURTH, 35),
              F(IDC_SPD_CATION, 35),
              F(IDC_SPD_ANION, 35),
              F(IDC_SPD_KSP, 35, F::REMOVE_BLANKS),
              F(IDC_SPD_TEMPERATURE, 35, F::REMOVE_BLANKS)};
  // Formulas: "CoS" and "COS" are different salts.
  c.keyComparison = KeyComparison::Exact;
  return c;
}

// Returns the modal result to the caller.
int RunSolubilityProductDataDialog(VWindow* parent) {
  return RunModalDialogOf<Cwm_SOLUPROClicked100Dlg>("SOLUDATA", parent);
}

Cwm_SOLUPROClicked100BaseDlg::Cwm_SOLUPROClicked100BaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

// The three group boxes are bound with the buttons and told apart by id when styled.
void Cwm_SOLUPROClicked100BaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_SPD_LIST, this);
  BindControlObjects(m_Fields,
                     {IDC_SPD_NAME_EN, IDC_SPD_NAME_NO, IDC_SPD_FORMULA, IDC_SPD_CATION, IDC_SPD_ANION,
                      IDC_SPD_FOURTH, IDC_SPD_KSP, IDC_SPD_TEMPERATURE},
                     this);
  BindControlObjects(m_Labels,
                     {IDC_SPD_NAME_EN_LABEL, IDC_SPD_NAME_NO_LABEL, IDC_SPD_COLUMNS_LABEL, IDC_SPD_KSP_LABEL,
                      IDC_SPD_TEMPERATURE_LABEL, IDC_SPD_DEGREE_LABEL, IDC_SPD_CELSIUS_LABEL,
                      IDC_SPD_KSP_SP_LABEL, IDC_SPD_EQUALS_LABEL, IDC_SPD_PLUS_ANION_LABEL,
                      IDC_SPD_UNDISSOCIATED_LABEL, IDC_SPD_PLUS_FOURTH_LABEL},
                     this);
  BindControlObjects(m_Buttons,
                     {IDC_SPD_EQUATION_GROUP, IDC_SPD_EDIT_LIST_GROUP, IDC_SPD_ADD_GROUP, IDC_SPD_ERASE,
                      IDC_SPD_BEFORE, IDC_SPD_AFTER, IDC_SPD_REPLACE, IDC_SPD_DELETE, IDC_CANCEL},
                     this);
}

void Cwm_SOLUPROClicked100BaseDlg::StyleControls() {
  ArialBold(m_List);
  for (auto& c : m_Fields) ArialBold(*c);
  for (auto& c : m_Labels) StyleStandardBold(*c);
  // Group boxes get the standard style first; every control in this group then gets ArialBold
  // last.
  for (auto& c : m_Buttons) {
    const ControlId id = c->GetDlgCtrlID();
    if (id == IDC_SPD_EQUATION_GROUP || id == IDC_SPD_EDIT_LIST_GROUP || id == IDC_SPD_ADD_GROUP)
      StyleStandard(*c);
    ArialBold(*c);
  }
}

// view_ is declared before editor_, so it is already built when editor_ takes it here; view_ in
// turn relies on m_List from the base.
Cwm_SOLUPROClicked100Dlg::Cwm_SOLUPROClicked100Dlg(const char* templateName, VWindow* parent)
    : Cwm_SOLUPROClicked100BaseDlg(templateName, parent), editor_(SolubilityProductEditorConfig(), view_) {
  // Before, After and Replace go through the checks before storing, while Delete goes straight to
  // the editor.
  MapNotification(IDC_SPD_LIST, NOTIFY_DBLCLK, &Cwm_SOLUPROClicked100Dlg::LoadSolubilityProductDataRecord);
  MapHandler(IDC_SPD_BEFORE, NOTIFY_CLICKED,
             [this] { CheckSolubilityProductDataRecord(RecordOperation::Before); });
  MapHandler(IDC_SPD_AFTER, NOTIFY_CLICKED,
             [this] { CheckSolubilityProductDataRecord(RecordOperation::After); });
  MapHandler(IDC_SPD_REPLACE, NOTIFY_CLICKED,
             [this] { CheckSolubilityProductDataRecord(RecordOperation::Replace); });
  MapHandler(IDC_SPD_DELETE, NOTIFY_CLICKED, [this] { editor_.Delete(); });
  MapCommand(IDC_SPD_ERASE, &Cwm_SOLUPROClicked100Dlg::EraseSolubilityProductFields);
}

// The list is loaded before the English labels are set.
int Cwm_SOLUPROClicked100Dlg::UserInit() {
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SOLUBILITY PRODUCT - SOLUBILITY DATA");
    SetDlgItemText(IDC_SPD_NAME_EN_LABEL, "Name:");
    SetDlgItemText(IDC_SPD_NAME_NO_LABEL, "Trivial name etc.:");
    SetDlgItemText(IDC_SPD_EQUATION_GROUP, "Equation of dissociation");
    SetDlgItemText(IDC_SPD_COLUMNS_LABEL,
                   " Formula" + std::string(37, ' ') + "Cation (+?)" + std::string(22, ' ') + "Anion (-?)");
    SetDlgItemText(IDC_SPD_UNDISSOCIATED_LABEL, "Undissociated component");
    SetDlgItemText(IDC_SPD_KSP_LABEL, "Solubility product   K");
    SetDlgItemText(IDC_SPD_ERASE, "Erase text");
    SetDlgItemText(IDC_SPD_EDIT_LIST_GROUP, "Edit list box");
    SetDlgItemText(IDC_SPD_ADD_GROUP, "Add formula");
    SetDlgItemText(IDC_SPD_BEFORE, "Before");
    SetDlgItemText(IDC_SPD_AFTER, "After");
    SetDlgItemText(IDC_SPD_REPLACE, "Replace");
    SetDlgItemText(IDC_SPD_DELETE, "Delete");
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  return 1;
}

// A negative result means nothing usable is selected, and the fields are left as they are.
void Cwm_SOLUPROClicked100Dlg::LoadSolubilityProductDataRecord() {
  std::vector<std::string> fields;
  if (editor_.FetchSelected(fields) < 0) return;
  const std::pair<int, ControlId> lines[] = {
      {1, IDC_SPD_FORMULA}, {2, IDC_SPD_NAME_EN}, {3, IDC_SPD_NAME_NO}, {5, IDC_SPD_FOURTH},
      {6, IDC_SPD_CATION},  {7, IDC_SPD_ANION},   {8, IDC_SPD_KSP},     {9, IDC_SPD_TEMPERATURE}};
  // A record with fewer lines leaves the controls for its missing lines unchanged; fields[line -
  // 1] is read only when it exists.
  for (const auto& [line, id] : lines)
    if (static_cast<std::size_t>(line) <= fields.size()) SetDlgItemText(id, fields[line - 1]);
}

// Returns true only for a balanced dissociation. Any other code shows the matching text behind the
// "ILLEGAL ADD/REPLACE!" prefix or its other-language counterpart.
bool CheckDissociationBeforeStoring(RecordListView& view, const DissociationSpecies& species) {
  const bool english = IsEnglish();
  std::string formula[2], coefficient[2];
  SplitCoefficientFormula(species, formula, coefficient);
  const int code = BuildReactionText(species, coefficient);
  if (code == kDissociationBalanced) return true;
  const std::string prefix = english ? "ILLEGAL ADD/REPLACE! " : "INGEN LAGRING! ";
  view.ShowMessage(prefix + (code == kDissociationWrongCoefficients ? SolubilityBalanceErrorText(english)
                                                                    : SolubilityFormulaErrorText(english)),
                   "VALDRO", RECORD_MB_OK);
  return false;
}

// Empty fields pass. The first refused field shows its box and stops the loop, so later fields are
// not reported.
bool CheckNumbersBeforeStoring(VDialog& dialog, std::initializer_list<EquilibriumNumberField> fields) {
  for (const EquilibriumNumberField& field : fields) {
    const std::string text = ReadNumberText(dialog, field.id);
    if (!text.empty() && IsRefusedNumber(text, field.positive)) {
      RefuseEquilibriumNumber(dialog, field);
      return false;
    }
  }
  return true;
}

// The species is read exactly as the calculator reads it, so a record stored here loads there with
// the same cut.
bool Cwm_SOLUPROClicked100Dlg::CheckDissociationAndNumbers() {
  const DissociationSpecies species{
      ReadQuantityField(*this, IDC_SPD_FORMULA), ReadQuantityField(*this, IDC_SPD_CATION),
      ReadQuantityField(*this, IDC_SPD_ANION), ReadQuantityField(*this, IDC_SPD_FOURTH)};
  // Both checks run, so that both boxes are seen.
  const bool balanced = CheckDissociationBeforeStoring(view_, species);
  // Both fields are positive-free, so any Ksp or temperature that reads whole passes, including 0.
  const bool numbers =
      CheckNumbersBeforeStoring(*this, {{IDC_SPD_KSP, "Ksp", false}, {IDC_SPD_TEMPERATURE, "Temp.", false}});
  return balanced && numbers;
}

// The editor stores the record only when the check returns true; the string parameter is not used.
void Cwm_SOLUPROClicked100Dlg::CheckSolubilityProductDataRecord(RecordOperation op) {
  editor_.Add(op, [this](std::string&) { return CheckDissociationAndNumbers(); });
}

// Only the eight edit fields are emptied; the list and the file are untouched.
void Cwm_SOLUPROClicked100Dlg::EraseSolubilityProductFields() {
  for (ControlId id : {IDC_SPD_NAME_EN, IDC_SPD_NAME_NO, IDC_SPD_FORMULA, IDC_SPD_CATION, IDC_SPD_ANION,
                       IDC_SPD_FOURTH, IDC_SPD_KSP, IDC_SPD_TEMPERATURE})
    SetDlgItemText(id, "");
}

// Registered under the same name RunSolubilityProductDataDialog opens.
VALDRO_REGISTER_DIALOG(Cwm_SOLUPROClicked100Dlg, "SOLUDATA");
