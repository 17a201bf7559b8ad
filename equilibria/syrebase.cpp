/*
 * Runs the weak acid/base calculator window: the formula box lists and loads records from
 * acconst.dat, and Calculate reads the typed numbers, checks them, passes them to AcidBaseSolver
 * and writes back the equation and the results. Cwm_SYREBASEBaseDlg groups the controls into role
 * vectors and styles each group. StyleControls relies on the vectors BindControls fills.
 * Cwm_SYREBASEDlg maps the combo notifications and the buttons to its handlers. The dialog's
 * fields are the only state the handlers share: loading a record or an example only fills fields,
 * and CalculateWeakAcidBase reads them afresh on every call.
 */
#include "equilibria/syrebase.h"

#include <cmath>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/textutil.h"
#include "equilibria/acidbase.h"
#include "equilibria/dissociation.h"
#include "equilibria/eqforms.h"
#include "equilibria/eqtext.h"
#include "equilibria/soluprod.h"
#include "equilibria/syrekons.h"
#include "shell/looks.h"

namespace {

const char* const kDataFile = "dats\\datfiles\\atomdata\\acconst.dat";
// RawField cuts every species and formula field to this many characters before any comparison, so
// longer typed text is cut before it is checked.
constexpr std::size_t kFieldChars = 37;
// Both the list fill and the record load get this same value.
constexpr std::size_t kLineChars = 253;

// The seven number fields, pH and K among them; Erase and the examples clear these and leave the
// formula, ion and conjugate fields alone.
const ControlId kNumberInputIds[] = {IDC_AB_UNDISSOCIATED,
                                     IDC_AB_ION_CONC,
                                     IDC_AB_CONJUGATE_CONC,
                                     IDC_AB_ADDED_CONJUGATE,
                                     IDC_AB_ADDED_ION,
                                     IDC_AB_PH,
                                     IDC_AB_K};
// The six result displays, cleared together whenever there is no solved result.
const ControlId kResultIds[] = {IDC_AB_RESULT_ION, IDC_AB_RESULT_CONJUGATE, IDC_AB_RESULT_UNDISSOCIATED,
                                IDC_AB_RESULT_K,   IDC_AB_RESULT_PK,        IDC_AB_RESULT_PH};

// Builds the std::string from whichever literal the language picks.
std::string Pick(bool english, const char* en, const char* no) { return english ? en : no; }

// The range box. Without the conjugate or a common ion: pH 7 itself (and
// an ion of 1E-7) means an acid or base that gave nothing, so it is legal
// only where a common ion or the conjugate makes up the balance.
std::string RangeErrorText(bool english) {
  return Pick(english,
              "ILLEGAL H3O+/OH- CONC. OR pH-VALUE \n\nLegal pH-values and [H3O+/OH-]:\n\n"
              "ACID: pH<7 and [H3O+]>1E-7\nBASE: pH>7 and [OH-]>1E-7\n"
              "pH 7 only with a common ion or a given [conjugate].",
              "UGYLDIG H3O+/OH- KONS. ELLER pH-VERDI \n\nLovlige pH-verdier og [H3O+/OH-]:\n\n"
              "SYRE: pH<7 og [H3O+]>1E-7\nBASE: pH>7 og [OH-]>1E-7\n"
              "pH 7 bare med fellesion eller oppgitt [korresp. base/syre].");
}

// The range box where [ion] or the pH is given beside the conjugate
// (conjugate names it as the window does): no solution is more basic (for a
// base more acid) than the conjugate alone makes it. The bound is named as
// AcidBaseBoundTexts writes it, so that it solves when typed; the pH of the
// conjugate alone as it is, unmoved.
std::string RangeErrorText(bool english, bool base, const AcidBaseShownBound& bound,
                           const std::string& conjugate) {
  // The bound arrives as text already formatted, so the box shows exactly the figures
  // AcidBaseBoundTexts wrote; with a limit pH of, say, 4.5 an acid line reads "ACID: pH>4.5 or
  // [H3O+]<" followed by the lowest ion.
  const std::string& pH = bound.limitPH;
  const std::string& ion = bound.lowestIon;
  const std::string impossible = base ? "BASE: pH<" + pH + Pick(english, " or ", " eller ") + "[OH-]<" + ion
                                      : Pick(english, "ACID", "SYRE") + ": pH>" + pH +
                                            Pick(english, " or ", " eller ") + "[H3O+]<" + ion;
  return Pick(english, "ILLEGAL H3O+/OH- CONC. OR pH-VALUE \n\nWith ",
              "UGYLDIG H3O+/OH- KONS. ELLER pH-VERDI \n\nMed ") +
         conjugate + Pick(english, " given, no solution has\n\n", " gitt har ingen l\xF8sning\n\n") +
         impossible + "\n\npH " + bound.conjugatePH + Pick(english, " is that of ", " er den til ") +
         conjugate + Pick(english, " alone.", " alene.");
}

// The text is not trimmed; substr returns the whole text when it is shorter than kFieldChars.
std::string RawField(const VDialog& dialog, ControlId id) {
  return dialog.GetDlgItemText(id).substr(0, kFieldChars);
}

// The name of number field id in the number box, as the window shows it:
// pH and K by their labels, a concentration by its species in brackets (as
// typed above its column), a common ion's under its group's title.
std::string NumberFieldName(const VDialog& dialog, ControlId id, bool english) {
  // Blanks are stripped from the species field, and an empty field falls back to the unnamed text:
  // an ion field " H3O+ " gives "[H3O+]", and an empty conjugate field gives "[conjugate]" in
  // English.
  auto bracketed = [&](ControlId speciesId, const std::string& unnamed) {
    std::string species = RawField(dialog, speciesId);
    RemoveBlanks(species);
    return "[" + (species.empty() ? unnamed : species) + "]";
  };
  const std::string ion = bracketed(IDC_AB_ION, "H3O+/OH-");
  const std::string conjugate = bracketed(IDC_AB_CONJUGATE, Pick(english, "conjugate", "korresp. base/syre"));
  // The group box caption plus a space, so a common-ion field reads as the caption followed by the
  // bracketed species.
  const std::string common = dialog.GetDlgItemText(IDC_AB_COMMON_GROUP) + " ";
  switch (id) {
    case IDC_AB_PH: return "pH";
    case IDC_AB_K: return "K";
    case IDC_AB_ION_CONC: return ion;
    case IDC_AB_CONJUGATE_CONC: return conjugate;
    case IDC_AB_ADDED_ION: return common + ion;
    case IDC_AB_ADDED_CONJUGATE: return common + conjugate;
    // IDC_AB_UNDISSOCIATED falls here and is named by the bracketed formula.
    default: return bracketed(IDC_AB_FORMULA, Pick(english, "formula", "formel"));
  }
}

}  // namespace

// ---- The generated base ---------------------------------------------------------------

Cwm_SYREBASEBaseDlg::Cwm_SYREBASEBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_SYREBASEBaseDlg::BindControls() {
  m_Formula.SubclassDlgItem(IDC_AB_FORMULA, this);
  BindControlObjects(m_Inputs,
                     {IDC_AB_CONJUGATE, IDC_AB_ION, IDC_AB_ADDED_CONJUGATE, IDC_AB_ADDED_ION, IDC_AB_PH,
                      IDC_AB_K, IDC_AB_CONJUGATE_CONC, IDC_AB_ION_CONC, IDC_AB_UNDISSOCIATED},
                     this);
  BindControlObjects(
      m_Displays,
      {IDC_AB_NAME_EN, IDC_AB_NAME_NO, IDC_AB_TEMPERATURE, IDC_AB_EXPR_CONJUGATE, IDC_AB_EXPR_ION,
       IDC_AB_EXPR_FORMULA, IDC_AB_RESULT_PH, IDC_AB_RESULT_PK, IDC_AB_RESULT_K, IDC_AB_RESULT_CONJUGATE,
       IDC_AB_RESULT_ION, IDC_AB_RESULT_UNDISSOCIATED},
      this);
  BindControlObjects(m_Labels,
                     {IDC_AB_NAME_EN_LABEL, IDC_AB_NAME_NO_LABEL, IDC_AB_TEMPERATURE_LABEL,
                      IDC_AB_DEGREE_LABEL, IDC_AB_CELSIUS_LABEL, IDC_AB_WATER_H_LABEL, IDC_AB_WATER_2_LABEL,
                      IDC_AB_WATER_O_LABEL, IDC_AB_PLUS_WATER_LABEL, IDC_AB_EXPR_K_LABEL,
                      IDC_AB_FORMULA_LABEL, IDC_AB_RESULT_PH_LABEL, IDC_AB_PH_LABEL, IDC_AB_RESULT_PK_LABEL,
                      IDC_AB_EXAMPLES_LABEL, IDC_AB_BEFORE_DISSOCIATION_LABEL, IDC_AB_ION_LABEL},
                     this);
  // IDC_AB_RESULT_EQUALS_LABEL must stay last in this list, because StyleControls refonts
  // m_Signs.back() as the result "=".
  BindControlObjects(m_Signs,
                     {IDC_AB_EQUALS_LABEL, IDC_AB_PLUS_ION_LABEL, IDC_AB_EXPR_EQUALS_LABEL,
                      IDC_AB_K_EQUALS_LABEL, IDC_AB_RESULT_EQUALS_LABEL},
                     this);
  BindControlObjects(
      m_Brackets,
      {IDC_AB_EXPR_CONJUGATE_OPEN,   IDC_AB_EXPR_ION_CLOSE,        IDC_AB_EXPR_CONJUGATE_CLOSE,
       IDC_AB_EXPR_FORMULA_CLOSE,    IDC_AB_EXPR_ION_OPEN,         IDC_AB_EXPR_FORMULA_OPEN,
       IDC_AB_ION_CONC_OPEN,         IDC_AB_ION_CONC_CLOSE,        IDC_AB_CONJUGATE_CONC_OPEN,
       IDC_AB_UNDISSOCIATED_OPEN,    IDC_AB_UNDISSOCIATED_CLOSE,   IDC_AB_CONJUGATE_CONC_CLOSE,
       IDC_AB_ADDED_CONJUGATE_OPEN,  IDC_AB_ADDED_CONJUGATE_CLOSE, IDC_AB_ADDED_ION_CLOSE,
       IDC_AB_ADDED_ION_OPEN,        IDC_AB_RESULT_ION_OPEN,       IDC_AB_RESULT_UNDISSOCIATED_OPEN,
       IDC_AB_RESULT_CONJUGATE_OPEN, IDC_AB_RESULT_ION_CLOSE,      IDC_AB_RESULT_UNDISSOCIATED_CLOSE,
       IDC_AB_RESULT_CONJUGATE_CLOSE},
      this);
  BindControlObjects(m_Groups, {IDC_AB_COMMON_GROUP, IDC_AB_RESULT_GROUP, IDC_AB_EQUATION_GROUP}, this);
  BindControlObjects(
      m_Buttons,
      {IDC_AB_CALCULATE, IDC_AB_ERASE, IDC_AB_DATA_OPEN, IDC_CANCEL, IDC_AB_EXAMPLE_1, IDC_AB_EXAMPLE_2,
       IDC_AB_EXAMPLE_3, IDC_AB_EXAMPLE_4, IDC_AB_EXAMPLE_5, IDC_AB_EXAMPLE_6},
      this);
}

void Cwm_SYREBASEBaseDlg::StyleControls() {
  ArialBold(m_Formula);
  for (auto& c : m_Inputs) ArialBold(*c);
  for (auto& c : m_Buttons) ArialBold(*c);
  for (auto& c : m_Labels) StyleStandardBold(*c);
  for (auto& c : m_Groups) StyleStandardBold(*c);
  for (auto& c : m_Displays) StyleStandardBold(*c);
  for (auto& c : m_Signs) StyleStandard(*c);
  // The "=" of the results in the plain face.
  m_Signs.back()->CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  // Each bracket gets the standard style first and then its own larger, weight-400 font.
  for (auto& c : m_Brackets) {
    StyleStandard(*c);
    c->CreateControlFont(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  }
}

// ---- The window --------------------------------------------------------------------------

Cwm_SYREBASEDlg::Cwm_SYREBASEDlg(const char* templateName, VWindow* parent)
    : Cwm_SYREBASEBaseDlg(templateName, parent) {
  // The list is refilled each time it drops down; picking an entry loads that record and
  // recalculates.
  MapNotification(IDC_AB_FORMULA, NOTIFY_DROPDOWN, &Cwm_SYREBASEDlg::FillAcidBaseList);
  MapNotification(IDC_AB_FORMULA, NOTIFY_SELCHANGE, &Cwm_SYREBASEDlg::LoadAcidBaseRecord);
  MapCommand(IDC_AB_CALCULATE, &Cwm_SYREBASEDlg::CalculateWeakAcidBase);
  MapCommand(IDC_AB_ERASE, &Cwm_SYREBASEDlg::EraseWeakAcidBaseInputs);
  const ControlId examples[6] = {IDC_AB_EXAMPLE_1, IDC_AB_EXAMPLE_2, IDC_AB_EXAMPLE_3,
                                 IDC_AB_EXAMPLE_4, IDC_AB_EXAMPLE_5, IDC_AB_EXAMPLE_6};
  // n is captured by value, so button k shows example k; examples[n - 1] maps 1..6 onto the array.
  for (int n = 1; n <= 6; ++n)
    MapHandler(examples[n - 1], NOTIFY_CLICKED, [this, n] { ShowWeakAcidBaseExample(n); });
  MapHandler(IDC_AB_DATA_OPEN, NOTIFY_CLICKED, [this] { RunAcidBaseDataDialog(this); });
}

// Only English replaces the captions; otherwise they are left as they are.
int Cwm_SYREBASEDlg::UserInit() {
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - WEAK ACID/BASE");
    const std::pair<ControlId, const char*> texts[] = {{IDC_CANCEL, "Close"},
                                                       {IDC_AB_DATA_OPEN, "Acid/base data"},
                                                       {IDC_AB_NAME_EN_LABEL, "Name:"},
                                                       {IDC_AB_NAME_NO_LABEL, "Trivial name etc.:"},
                                                       {IDC_AB_FORMULA_LABEL, "Formula"},
                                                       {IDC_AB_COMMON_GROUP, "Common ion effect (buffer)"},
                                                       {IDC_AB_RESULT_GROUP, "Calculated values"},
                                                       {IDC_AB_EXAMPLES_LABEL, "Examples:"},
                                                       {IDC_AB_BEFORE_DISSOCIATION_LABEL, "->Before dissoc."},
                                                       {IDC_AB_ERASE, "Erase text"},
                                                       {IDC_AB_EQUATION_GROUP, "Equation of dissociation"},
                                                       {IDC_AB_CALCULATE, "Calculate"}};
    for (const auto& [id, text] : texts) SetDlgItemText(id, text);
  }
  return 1;
}

void Cwm_SYREBASEDlg::Message(const std::string& text) { ShowMessageBox(this, text, "VALDRO", MB_OK); }

void Cwm_SYREBASEDlg::FillAcidBaseList() {
  // The two member flags outlive each drop-down, so the record reader can tell whether its read
  // error or cut-list box was already shown.
  FillRecordKeyCombo(*this, m_Formula, kDataFile, kLineChars, unreadableSaid_, listCutSaid_);
}

void Cwm_SYREBASEDlg::LoadAcidBaseRecord() {
  const int sel = m_Formula.GetCurSel();
  // With no selection (sel < 0) nothing is loaded, but the number fields are still reset and
  // Calculate still runs.
  if (sel >= 0)
    ShowRecordByKey(*this, kDataFile, m_Formula.GetText(sel), kLineChars,
                    {{1, IDC_AB_FORMULA},
                     {2, IDC_AB_NAME_EN},
                     {3, IDC_AB_NAME_NO},
                     {6, IDC_AB_ION},
                     {7, IDC_AB_CONJUGATE},
                     {8, IDC_AB_K},
                     {9, IDC_AB_TEMPERATURE}});
  // Numbers left over from the previous record are cleared, and [undissociated] is set to 1, so
  // the recalculation works from the loaded K alone.
  for (ControlId id :
       {IDC_AB_ADDED_ION, IDC_AB_ADDED_CONJUGATE, IDC_AB_PH, IDC_AB_ION_CONC, IDC_AB_CONJUGATE_CONC})
    SetDlgItemText(id, "");
  SetDlgItemText(IDC_AB_UNDISSOCIATED, "1");
  CalculateWeakAcidBase();
}

// Sets at most one message from steps 1 to 7. Each later check assigns over failure, so when
// several apply the coefficient error wins over the ion error, that over the range, and that over
// a refused number.
void Cwm_SYREBASEDlg::CalculateWeakAcidBase() {
  const bool english = IsEnglish();
  // 1. Products typed the other way round are exchanged.
  std::string conjugate = RawField(*this, IDC_AB_CONJUGATE);
  RemoveBlanks(conjugate);
  // An ion typed into the conjugate field is swapped into the ion field; the ion field receives
  // the blank-stripped text.
  if (conjugate == "H3O+" || conjugate == "OH-") {
    const std::string previousIon = GetDlgItemText(IDC_AB_ION);
    SetDlgItemText(IDC_AB_ION, conjugate);
    SetDlgItemText(IDC_AB_CONJUGATE, previousIon);
  }
  // 2. The mode.
  std::string ion = RawField(*this, IDC_AB_ION);
  RemoveBlanks(ion);
  // Base mode is chosen only for exactly "OH-" after blanks are removed; any other ion text means
  // acid mode.
  const unsigned char baseMode = ion == "OH-" ? 1 : 0;

  // 3. The numbers, each read whole, up to the first refused one; the ranges
  // below look at those read only.
  std::string text[7];
  const ControlId order[7] = {IDC_AB_ADDED_ION,      IDC_AB_ADDED_CONJUGATE, IDC_AB_PH, IDC_AB_ION_CONC,
                              IDC_AB_CONJUGATE_CONC, IDC_AB_UNDISSOCIATED,   IDC_AB_K};
  enum { kAddedIon, kAddedConjugate, kPH, kIon, kConjugate, kUndissociated, kK };
  enum Failure { kNone, kInvalidNumber, kRange, kIonError, kCoefficient };
  Failure failure = kNone;
  int refused = 0;
  for (int i = 0; i < 7; ++i) {
    text[i] = ReadNumberText(*this, order[i]);
    // An empty field is not a failure; it is left empty for the solver to fill in or to report as
    // a missing number.
    if (text[i].empty()) continue;
    // pH is checked with the flag false and every other field with true; RefuseEquilibriumNumber
    // later gets the same flag.
    if (IsRefusedNumber(text[i], i != kPH)) {
      failure = kInvalidNumber;
      refused = i;
      // The refused field and all later ones are cleared: if pH (index 2) is refused, only the two
      // added amounts keep their text.
      for (int j = i; j < 7; ++j) text[j].clear();
      break;
    }
  }
  // 4. Ranges: beside the conjugate or a common ion, those of the solutions
  // that exist; else pH 7 and 1E-7 bound them.
  AcidBaseQuantities q{text[kIon], text[kConjugate], text[kUndissociated], text[kK]};
  std::string pH = text[kPH];
  const AcidBaseRange range = AcidBaseGivenRange(q, pH, text[kAddedIon], text[kAddedConjugate], baseMode);
  if (range.companion) {
    // With a companion, the input is refused only when a bound exists and the given values fall
    // outside it.
    if (range.bounded && !range.within) failure = kRange;
  } else {
    // Without a companion, an acid pH above 7 or a base pH below 7 is refused, while pH exactly 7
    // passes here; for example an acid pH of 7.5 gives kRange.
    if (!pH.empty() && (baseMode ? LeadingNumber(pH) < 7.0 : LeadingNumber(pH) > 7.0)) failure = kRange;
    // An ion concentration below 1E-7 is refused in both modes.
    if (!text[kIon].empty() && LeadingNumber(text[kIon]) < 1E-7) failure = kRange;
  }
  // 5. The ion, exactly as typed.
  const std::string ionTyped = RawField(*this, IDC_AB_ION);
  // Unlike step 2, the text is not stripped of blanks, so " H3O+" fails here.
  if (ionTyped != "H3O+" && ionTyped != "OH-") failure = kIonError;
  // 6. Coefficients.
  for (ControlId id : {IDC_AB_FORMULA, IDC_AB_ION, IDC_AB_CONJUGATE})
    if (LeadingNumber(RawField(*this, id)) != 0.0) failure = kCoefficient;

  // 7. The one message, or the solver.
  int solverResult = -1;
  // The range box, built only when it is shown.
  auto rangeText = [&] {
    // A bounded range gets the detailed box, with the bound computed from the same inputs;
    // otherwise the plain pH 7 box is shown.
    return range.bounded
               ? RangeErrorText(english, baseMode,
                                AcidBaseBoundTexts(q, pH, text[kAddedIon], text[kAddedConjugate], baseMode),
                                NumberFieldName(*this, IDC_AB_CONJUGATE_CONC, english))
               : RangeErrorText(english);
  };
  switch (failure) {
    case kCoefficient:
      Message(Pick(english, "ILLEGAL USE OF COEFFICIENT IN DISSOCATION FIELD\n\n",
                   "ULOVLIG BRUK AV KOEFFISIENTER I DISSOSIASJONSFELT\n\n"));
      break;
    case kIonError:
      Message(Pick(english, "MISSING H3O+ OR OH- IN DISSOCATION FIELD\n\n",
                   "MANGLENDE H3O+ ELLER OH- I DISSOSIASJONSFELT\n\n"));
      break;
    case kRange: Message(rangeText()); break;
    case kInvalidNumber:
      // The results go before the box, and nothing is drawn after it: every
      // field keeps what was typed.
      for (ControlId id : kResultIds) SetDlgItemText(id, "");
      // The field is named as the window shows it and carries the same flag as IsRefusedNumber.
      return RefuseEquilibriumNumber(
          *this, {order[refused], NumberFieldName(*this, order[refused], english), refused != kPH});
    // The solver runs only when every check passed; the results written below read q and pH after
    // this call.
    case kNone: solverResult = AcidBaseSolver(q, pH, text[kAddedIon], text[kAddedConjugate], baseMode); break;
  }

  // 8. The equation, always.
  std::string formula = RawField(*this, IDC_AB_FORMULA);
  RemoveBlanks(formula);
  std::string ionText = RawField(*this, IDC_AB_ION), conjugateText = RawField(*this, IDC_AB_CONJUGATE);
  RemoveBlanks(ionText);
  RemoveBlanks(conjugateText);
  // "+H2O" is added only below 35 characters: "CH3COOH" (7) becomes "CH3COOH+H2O", while a 35 or
  // 36 character formula is passed without water.
  const DissociationSpecies species{formula.size() < 35 ? formula + "+H2O" : formula, ionText, conjugateText,
                                    ""};
  std::string split[2], coefficient[2];
  // Only the coefficients are used afterwards; split is not read again.
  SplitCoefficientFormula(species, split, coefficient);
  const int code = BuildReactionText(species, coefficient);
  if (code == kDissociationWrongCoefficients) Message(SolubilityBalanceErrorText(english));
  if (code == kDissociationBalanceFailed) Message(SolubilityFormulaErrorText(english));
  if (code == kDissociationBalanced) {
    // Solver messages are shown only when the equation balances; otherwise the balance error is
    // the only box. After a failed check solverResult stays -1 and matches none of these.
    if (solverResult == kAcidBaseUnknownSet)
      Message(Pick(english,
                   "UNKNOWN COMBINATION OF NUMBERS\n\nPossible errors:\nNumber fields contain to "
                   "few numbers, too many numbers,\nor unknown combination of numb.",
                   "UKJENTE TALLKOMBINASJONER\n\nFeil oppst\xE5tt som f\xF8lge av at:\n"
                   "Tallfeltene inneholder for f\xE5 tall, for mange tall,\neller ukjente "
                   "tallkombinasjoner"));
    if (solverResult == kAcidBaseOutOfRange) Message(rangeText());
    if (solverResult == kAcidBaseDivisionByZero || solverResult == kAcidBaseNegative)
      Message(Pick(english, "ILLEGAL NUMB. IN EXPR.\n\nProblem caused by:\nNumbers to high/low",
                   "UGYLDIG(E) TALLVERDI(ER) I UTTRYKK\n\nBeregning lar seg ikke "
                   "gjennomf\xF8re fordi:\nTallverdien i ett eller flere av feltene er for "
                   "h\xF8y eller for lav"));
    SetDlgItemText(IDC_AB_EXPR_ION, ionText);
    SetDlgItemText(IDC_AB_EXPR_CONJUGATE, conjugateText);
    // The formula display takes the raw field text, while the ion and conjugate displays take the
    // blank-stripped text.
    SetDlgItemText(IDC_AB_EXPR_FORMULA, GetDlgItemText(IDC_AB_FORMULA));
  } else {
    for (ControlId id : {IDC_AB_EXPR_ION, IDC_AB_EXPR_CONJUGATE, IDC_AB_EXPR_FORMULA}) SetDlgItemText(id, "");
  }

  // 9. The results.
  if (solverResult != kAcidBaseSolved) {
    for (ControlId id : kResultIds) SetDlgItemText(id, "");
    return;
  }
  const std::pair<ControlId, const std::string*> outputs[] = {{IDC_AB_RESULT_ION, &q.ion},
                                                              {IDC_AB_RESULT_CONJUGATE, &q.conjugate},
                                                              {IDC_AB_RESULT_UNDISSOCIATED, &q.undissociated},
                                                              {IDC_AB_RESULT_K, &q.constant},
                                                              {IDC_AB_RESULT_PH, &pH}};
  // An empty value skips its display, which then keeps its earlier text.
  for (const auto& [id, value] : outputs)
    if (!value->empty()) SetDlgItemText(id, *value);
  // pK only of a K above 0.
  const double k = LeadingNumber(q.constant);
  // pK = -log10 K; K 1.75E-5 gives log10 = 0.243 - 5 = -4.757, so pK is about 4.757. A K of zero
  // or below leaves pK empty.
  SetDlgItemText(IDC_AB_RESULT_PK, k > 0.0 ? FormatG(-std::log10(k)) : std::string());
}

void Cwm_SYREBASEDlg::ShowWeakAcidBaseExample(int n) {
  struct Example {
    const char *formula, *ion, *conjugate, *ionConc, *undissociated, *k, *pH, *addedConjugate;
  };
  static const Example kExamples[6] = {
      {"CH3COOH", "H3O+", "CH3COO-", "", "0.1", "1.75E-5", "", ""},
      {"CH3COOH", "H3O+", "CH3COO-", "0.002", "", "1.75E-5", "", ""},
      {"CH3COOH", "H3O+", "CH3COO-", "", "", "1.75E-5", "4", ""},
      {"CH3COOH", "H3O+", "CH3COO-", "", "0.1", "1.75E-5", "", "0.1"},
      {"CH3COOH", "H3O+", "CH3COO-", "", "0.001", "1.75E-5", "7", ""},
      {"HCN", "H3O+", "CN-", "1E-6", "0.2", "5.85E-10", "", ""},
  };
  // n comes from the constructor's handlers, 1 to 6.
  const Example& e = kExamples[n - 1];
  SetDlgItemText(IDC_AB_NAME_EN, "Example " + std::to_string(n));
  SetDlgItemText(IDC_AB_NAME_NO, "Eksempel " + std::to_string(n));
  // Every number field is cleared first, so fields an example does not set, such as the added ion,
  // end up empty.
  for (ControlId id : kNumberInputIds) SetDlgItemText(id, "");
  SetDlgItemText(IDC_AB_FORMULA, e.formula);
  SetDlgItemText(IDC_AB_ION, e.ion);
  SetDlgItemText(IDC_AB_CONJUGATE, e.conjugate);
  SetDlgItemText(IDC_AB_ION_CONC, e.ionConc);
  SetDlgItemText(IDC_AB_UNDISSOCIATED, e.undissociated);
  SetDlgItemText(IDC_AB_K, e.k);
  SetDlgItemText(IDC_AB_PH, e.pH);
  SetDlgItemText(IDC_AB_ADDED_CONJUGATE, e.addedConjugate);
  for (ControlId id : {IDC_AB_EXPR_ION, IDC_AB_EXPR_CONJUGATE, IDC_AB_EXPR_FORMULA}) SetDlgItemText(id, "");
  // The example only fills the fields; nothing is calculated until Calculate is pressed.
  for (ControlId id : kResultIds) SetDlgItemText(id, "");
}

void Cwm_SYREBASEDlg::EraseWeakAcidBaseInputs() {
  // The formula, ion and conjugate fields, the equation and the results keep their text.
  for (ControlId id : kNumberInputIds) SetDlgItemText(id, "");
}

VALDRO_REGISTER_DIALOG(Cwm_SYREBASEDlg, "SYREBASE");
