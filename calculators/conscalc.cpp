/*
 * The concentration calculator window: it binds and styles its controls and routes typing in the
 * ten quantity fields and the stock field into the engine state g_ConcState. A change in the
 * active field runs ChooseDrivingFields, then ConcConvert or ConcAmountConvert, then
 * ShowConcentrationResults. That call formats through FormatConcentrationResults and writes the
 * fields with showingResults_ set, so its own writes start no calculation. Picking a substance
 * resets fields and state, reads the formula and density pairs from the density file and builds
 * the tables. The window also keeps named comments in a record file and copies a text report to
 * the clipboard.
 */
#include "calculators/conscalc.h"

#include <cstdio>
#include <utility>

#include "calculators/concengine.h"
#include "calculators/consdens.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numeric.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

VALDRO_REGISTER_DIALOG(Cwm_CONSCALCDlg, "CONSCALC");

namespace {

// Characters of a field that the calculation reads, and of the substance
// name that the dilution text quotes.
constexpr size_t kFieldChars = 78;
constexpr size_t kSubstanceNameChars = 95;

// BindControls binds m_Labels from this array with a loop bound of 19, the array's length.
constexpr ControlId kStaticIds[19] = {IDC_CONC_LABEL_WW,
                                      IDC_CONC_LABEL_WV,
                                      IDC_CONC_LABEL_DENSITY,
                                      IDC_CONC_UNIT_DENSITY,
                                      IDC_CONC_LABEL_MOLAR,
                                      IDC_CONC_LABEL_MOLAL,
                                      IDC_CONC_LABEL_SOLUTE_MASS,
                                      IDC_CONC_UNIT_SOLUTE_MOL,
                                      IDC_CONC_LABEL_VOLUME,
                                      IDC_CONC_UNIT_SOLUTION_MASS,
                                      IDC_CONC_LABEL_FRACTION,
                                      IDC_CONC_UNIT_VOLUME,
                                      IDC_CONC_UNIT_SOLUTE_MASS,
                                      IDC_CONC_UNIT_MOLAR,
                                      IDC_CONC_UNIT_MOLAL,
                                      IDC_CONC_LABEL_SOLUTE_MOL,
                                      IDC_CONC_LABEL_SOLUTION_MASS,
                                      IDC_CONC_SOLUTION_LABEL,
                                      IDC_CONC_VOLUME_SOLUTION_LABEL};
constexpr ControlId kGroupIds[13] = {
    IDC_CONC_GROUP_DILUTION,  IDC_CONC_GROUP_AMOUNT,    IDC_CONC_GROUP_COMMENT_NAME, IDC_CONC_GROUP_SAVE,
    IDC_CONC_GROUP_EDIT_LIST, IDC_CONC_GROUP_PROCEDURE, IDC_CONC_GROUP_FORMULA,      IDC_CONC_GROUP_STOCK,
    IDC_CONC_STATUS,          IDC_CONC_SUBSTANCE_BOX,   IDC_CONC_CONCENTRATION_BOX,  IDC_CONC_GROUP_WEIGHT,
    IDC_CONC_GROUP_COMMENTS};
// The quantity fields in the order the resets empty them (the density
// field is emptied by the refresh that emptying the stock field runs).
constexpr ControlId kResetOrder[9] = {IDC_CONC_SOLUTE_MASS,   IDC_CONC_SOLUTE_MOL, IDC_CONC_VOLUME,
                                      IDC_CONC_SOLUTION_MASS, IDC_CONC_WV,         IDC_CONC_MOLAR,
                                      IDC_CONC_MOLAL,         IDC_CONC_WW,         IDC_CONC_FRACTION};

// The order follows ConcStockUnit, because SelectStockUnit stores the list index as the unit.
const char* const kStockUnits[5] = {"Molar", "molal", "w/w%", "w/v%", "x"};

// Each number field as the window shows it, by its symbol and unit, in
// English and Norwegian (quantities 1..10; index 0 is the stock field).
const char* const kFieldNames[11][2] = {
    {"Stock concentration", "Kons. konsentrat"},
    {"w/w%", "w/w%"},
    {"w/v%", "w/v%"},
    {"M (mol/L)", "M (mol/L)"},
    {"d (g/mL)", "d (g/mL)"},
    {"m (mol/kg)", "m (mol/kg)"},
    {"x", "x"},
    {"mass (g)", "masse (g)"},
    {"n (mol)", "n (mol)"},
    {"V solu. (mL)", "V l\xF8sn. (mL)"},
    {"m solu. (g)", "m l\xF8sn. (g)"},
};

const char* const kCalculatorTitleEnglish = "VALDRO Studio - CONCENTRATION AND DILUTION CALCULATOR";
const char* const kCalculatorTitleNorwegian = "VALDRO Studie - KONSENTRASJON OG FORTYNNINGSKALKULATOR";
const char* const kSelectSubstance = "Select a substance";

struct Caption {
  ControlId id;
  const char* english;
};
// Set at each English reset; the Norwegian reset sets only the amount and concentration captions.
const Caption kEnglishCaptions[] = {
    {IDC_CONC_SUBSTANCE_BOX, kSelectSubstance},
    {IDC_CONC_GROUP_FORMULA, "Formula"},
    {IDC_CONC_GROUP_WEIGHT, "Formula weight"},
    {IDC_CONC_GROUP_DILUTION, "Dilution"},
    {IDC_CONC_GROUP_STOCK, "Stock concentration"},
    {IDC_CONC_GROUP_PROCEDURE, "Procedure - dilution"},
    {IDC_CONC_STATUS, "Calculation status: OK"},
    {IDC_CONC_GROUP_AMOUNT, "Amount"},
    {IDC_CONC_CONCENTRATION_BOX, "Concentration"},
    {IDC_CONC_GROUP_COMMENTS, "Comments etc."},
    {IDC_CONC_GROUP_COMMENT_NAME, "Name - comment"},
    {IDC_CONC_LABEL_SOLUTE_MASS, " mass"},
    {IDC_CONC_GROUP_EDIT_LIST, "Edit list box"},
    {IDC_CONC_GROUP_SAVE, "Save"},
    {IDC_CONC_BEFORE, "Before"},
    {IDC_CONC_AFTER, "After"},
    {IDC_CONC_REPLACE, "Replace"},
    {IDC_CONC_DELETE, "Delete"},
    {IDC_CONC_DENSITY_DATA, "Density data"},
    {IDC_CONC_CLEAR_ALL, "Clear all"},
    {IDC_CONC_COPY, "Copy calculation to clipboard"},
    {IDC_CONC_SOLUTION_LABEL, "solu."},
    {IDC_CONC_VOLUME_SOLUTION_LABEL, "solu."},
    {IDC_CONC_ERASE_TEXT, "Erase Text"},
    {IDC_CONC_CLEAR, "Clear"},
    {IDC_CANCEL, "Close"},
};

RecordEditorConfig CommentEditorConfig() {
  RecordEditorConfig c = MakeRecordEditorConfig(kConcCommentFile, RecordNoun::Name, RecordCaption::Edition);
  c.keyField = kCommentNameField;
  c.keyControl = IDC_CONC_COMMENT_NAME;
  c.keyReadLength = 0;  // the whole name: the check below cuts it where the field shows it
  // Field numbers are one-based, hence the -1 index.
  c.fields.resize(kCommentRecordFields);
  c.fields[kCommentNameField - 1] = RecordFieldSpec(IDC_CONC_COMMENT_NAME, kCommentNameChars);
  c.fields[kCommentTextField - 1] = RecordFieldSpec(
      IDC_CONC_COMMENT, kCommentTextChars, RecordFieldSpec::MULTI_LINE | RecordFieldSpec::BLANK_MARKS);
  // Comment names match without regard to case in the editor.
  c.keyComparison = KeyComparison::IgnoreCase;
  return c;
}

std::string FormatG(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

// Each section appears only when its leading field has text: the concentration block needs the
// molarity, the amount block the solute mass, and the dilution block the stock. Lines end in CR
// LF.
std::string ConcentrationReport(const ConcentrationReportFields& f, bool norwegian) {
  const std::string crlf = "\r\n";
  auto heading = [&](const char* word) {
    return " -------------------- " + std::string(word) + " -------------------- " + crlf;
  };
  std::string r;
  if (!f.substance.empty()) r += (norwegian ? "Stoff: " : "Substance: ") + f.substance;
  if (!f.formula.empty()) r += crlf + (norwegian ? "Formel: " : "Formula: ") + f.formula;
  if (!f.weight.empty()) r += crlf + (norwegian ? "Formelvekt: " : "Formula weight: ") + f.weight + crlf;
  if (!f.molarity.empty()) {
    r += crlf + heading(norwegian ? "Konsentrasjon" : "Concentration");
    r += "M= " + f.molarity + " mol/L" + crlf;
    r += "m= " + f.molality + " mol/kg" + crlf;
    r += "x= " + f.fraction + crlf;
    r += (norwegian ? "vekt/vekt% (w/w%)= " : "weight/weight% (w/w%)= ") + f.ww + " " + crlf;
    r += (norwegian ? "vekt/volum% (w/v%)= " : "weight/volume% (w/v%)= ") + f.wv + " " + crlf;
    r += "d= " + f.density + " g/mL";
  }
  if (!f.soluteMass.empty()) {
    r += crlf + crlf + heading(norwegian ? "Mengde" : "Amount");
    r += (norwegian ? "masse= " : "mass= ") + f.soluteMass + " g" + crlf;
    r += "n= " + f.soluteMol + " mol" + crlf;
    r += (norwegian ? "V(l\xF8sn)= " : "V(solu)= ") + f.volume + " mL" + crlf;
    r += (norwegian ? "m(l\xF8sn)= " : "m(solu)= ") + f.solutionMass + " g" + crlf;
  }
  if (!f.stock.empty()) {
    r += crlf + crlf + heading(norwegian ? "Fortynning" : "Dilution");
    r += (norwegian ? "Konsentrasjon konsentrat= " : "Stock concentration= ") + f.stock + f.stockUnit;
  }
  if (!f.procedure.empty())
    r += crlf + crlf + (norwegian ? "Framgangsm\xE5te - fortynning" : "Procedure - dilution") + crlf +
         f.procedure;
  return r;
}

// ---- Generated part ------------------------------------------------------------------

void Cwm_CONSCALCBaseDlg::BindControls() {
  m_StockUnit.SubclassDlgItem(IDC_CONC_STOCK_UNIT, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_Formula.SubclassDlgItem(IDC_CONC_FORMULA, this);
  m_Procedure.SubclassDlgItem(IDC_CONC_PROCEDURE, this);
  m_Before.SubclassDlgItem(IDC_CONC_BEFORE, this);
  m_After.SubclassDlgItem(IDC_CONC_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_CONC_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_CONC_DELETE, this);
  m_CommentList.SubclassDlgItem(IDC_CONC_COMMENT_LIST, this);
  m_CommentName.SubclassDlgItem(IDC_CONC_COMMENT_NAME, this);
  m_Info.SubclassDlgItem(IDC_CONC_INFO, this);
  m_Stock.SubclassDlgItem(IDC_CONC_STOCK, this);
  m_Weight.SubclassDlgItem(IDC_CONC_WEIGHT, this);
  m_Comment.SubclassDlgItem(IDC_CONC_COMMENT, this);
  m_DensityData.SubclassDlgItem(IDC_CONC_DENSITY_DATA, this);
  m_Substance.SubclassDlgItem(IDC_CONC_SUBSTANCE, this);
  // Quantity q is bound to m_Quantity[q - 1] through kConcQuantityField.
  for (int q = 1; q <= 10; ++q) m_Quantity[q - 1].SubclassDlgItem(kConcQuantityField[q], this);
  m_Clear.SubclassDlgItem(IDC_CONC_CLEAR, this);
  m_EraseText.SubclassDlgItem(IDC_CONC_ERASE_TEXT, this);
  m_Copy.SubclassDlgItem(IDC_CONC_COPY, this);
  for (int i = 0; i < 19; ++i) m_Labels[i].SubclassDlgItem(kStaticIds[i], this);
  for (int i = 0; i < 13; ++i) m_Groups[i].SubclassDlgItem(kGroupIds[i], this);
  MapHandler(IDC_CONC_DENSITY_DATA, NOTIFY_CLICKED, [this] { RunConcDensDialog(this); });
}

void Cwm_CONSCALCBaseDlg::StyleControls() {
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{
           &m_StockUnit, &m_Close, &m_Before, &m_After, &m_Replace, &m_Delete, &m_CommentList, &m_CommentName,
           &m_Info, &m_Stock, &m_Comment, &m_DensityData, &m_Substance, &m_Clear, &m_EraseText, &m_Copy})
    ArialBold(*c);
  for (CUserEdit& q : m_Quantity) ArialBold(q);
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{&m_Formula, &m_Procedure, &m_Weight})
    StyleStandardBold(*c);
  for (CUserStatic& l : m_Labels) StyleStandardBold(l);
  for (CUserButton& g : m_Groups) StyleStandardBold(g);
}

int Cwm_CONSCALCBaseDlg::ColorHook(ControlId id, VControlColors* answer) {
  // A quantity field's colour is left to QuantityColorHook with its quantity number; any other
  // control gets -1.
  for (int q = 1; q <= 10; ++q)
    if (kConcQuantityField[q] == id) return QuantityColorHook(q, answer);
  return -1;
}

int Cwm_CONSCALCBaseDlg::QuantityColorHook(int, VControlColors*) { return 0; }

// ---- The calculator ------------------------------------------------------------------

Cwm_CONSCALCDlg::Cwm_CONSCALCDlg(const char* name, VWindow* parent)
    : Cwm_CONSCALCBaseDlg(name, parent), comments_(CommentEditorConfig(), view_) {
  for (int q = 1; q <= 10; ++q) {
    MapHandler(kConcQuantityField[q], NOTIFY_SETFOCUS, [this, q] { OnQuantityFocus(q); });
    MapHandler(kConcQuantityField[q], NOTIFY_CHANGE, [this, q] { OnQuantityChange(q); });
    MapHandler(kConcQuantityField[q], NOTIFY_KILLFOCUS, [this, q] {
      // Only the field last typed into holds the user's typing: the others
      // the calculator writes.
      if (q == g_ConcState.last) CheckFieldLeft(q);
    });
  }
  MapNotification(IDC_CONC_STOCK, NOTIFY_CHANGE, &Cwm_CONSCALCDlg::ReadStockConcentration);
  MapHandler(IDC_CONC_STOCK, NOTIFY_KILLFOCUS, [this] { CheckFieldLeft(0); });
  MapNotification(IDC_CONC_STOCK_UNIT, NOTIFY_SELCHANGE, &Cwm_CONSCALCDlg::SelectStockUnit);
  MapNotification(IDC_CONC_SUBSTANCE, NOTIFY_DROPDOWN, &Cwm_CONSCALCDlg::FillSubstanceList);
  MapNotification(IDC_CONC_SUBSTANCE, NOTIFY_SELCHANGE, &Cwm_CONSCALCDlg::LoadSubstanceDensityTable);
  // A name typed over the loaded substance's takes its results and recipe
  // away at once, and the loaded name brings them back.
  MapNotification(IDC_CONC_SUBSTANCE, NOTIFY_COMBO_EDITCHANGE, &Cwm_CONSCALCDlg::ShowConcentrationResults);
  MapCommand(IDC_CONC_CLEAR, &Cwm_CONSCALCDlg::ResetConcentrationFields);
  MapCommand(IDC_CONC_COPY, &Cwm_CONSCALCDlg::CopyConcentrationReport);
  MapHandler(IDC_CONC_BEFORE, NOTIFY_CLICKED,
             [this] { InsertConcentrationComment(RecordOperation::Before); });
  MapHandler(IDC_CONC_AFTER, NOTIFY_CLICKED, [this] { InsertConcentrationComment(RecordOperation::After); });
  MapHandler(IDC_CONC_REPLACE, NOTIFY_CLICKED,
             [this] { InsertConcentrationComment(RecordOperation::Replace); });
  MapHandler(IDC_CONC_DELETE, NOTIFY_CLICKED, [this] { comments_.Delete(); });
  MapNotification(IDC_CONC_COMMENT_LIST, NOTIFY_DBLCLK, &Cwm_CONSCALCDlg::LoadConcentrationComment);
  MapCommand(IDC_CONC_ERASE_TEXT, &Cwm_CONSCALCDlg::EraseCommentText);
}

int Cwm_CONSCALCDlg::QuantityColorHook(int, VControlColors*) { return 0; }

// First the state and all fields are emptied, then the titles and captions are set, then the unit
// list is filled with Molar selected to match stockUnit.
int Cwm_CONSCALCDlg::UserInit() {
  g_EditorDataChanged = 0;
  comments_.Load();
  ClearConcentrationCalculator();
  ResetConcentrationFields();
  for (const char* unit : kStockUnits) m_StockUnit.AddString(unit);
  m_StockUnit.SetCurSel(0);
  // A full reset again, since ResetConcentrationFields does only a partial one.
  ResetConcentrationState(1);
  g_ConcState.stockUnit = STOCK_MOLAR;
  return 1;
}

void Cwm_CONSCALCDlg::OnActivate(int state) {
  // A value above 1 clears the calculator, loaded tables included.
  if (g_EditorDataChanged > 1) {
    g_EditorDataChanged = 0;
    ClearConcentrationCalculator();
  }
  Cwm_CONSCALCBaseDlg::OnActivate(state);
}

// OnQuantityChange compares against this, so only the focused field drives a calculation.
void Cwm_CONSCALCDlg::OnQuantityFocus(int quantity) { g_ConcState.active = quantity; }

void Cwm_CONSCALCDlg::OnQuantityChange(int quantity) {
  // The calculator's own writes raise this too; only the field the user is
  // in drives a calculation.
  if (quantity != g_ConcState.active || showingResults_) return;
  std::string text = GetDlgItemText(kConcQuantityField[quantity]).substr(0, kFieldChars);
  ChooseDrivingFields(quantity);
  // The code is stored per quantity, where FormatConcentrationResults reads it.
  g_ConcState.status[quantity] =
      quantity <= CQ_FRACTION ? ConcConvert(text, 1, quantity) : ConcAmountConvert(text, quantity);
  ShowConcentrationResults();
}

bool Cwm_CONSCALCDlg::NameIsNotPicked(const std::string& typed) const {
  // With no substance loaded, no name counts as not picked.
  if (loadedName_.empty()) return false;
  // Spaces are trimmed at both ends and the compare ignores case, so "  salt " matches "Salt".
  const size_t first = typed.find_first_not_of(' ');
  const std::string name =
      first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
  return !EqualIgnoringCase(name, loadedName_);
}

void Cwm_CONSCALCDlg::ShowConcentrationResults() {
  std::string dilution, status, caption;
  const std::string name = m_Substance.GetWindowText();
  // The dilution text quotes the name cut to 95 characters, but the whole typed name is compared.
  FormatConcentrationResults(name.substr(0, kSubstanceNameChars), dilution, status, caption,
                             NameIsNotPicked(name));
  // The results written here never start a calculation of their own, not
  // even in a field that has the focus without having been typed into.
  showingResults_ = true;
  const ConcentrationState& s = g_ConcState;
  // The partner and last fields keep the user's typing and are never overwritten here.
  for (int q = 1; q <= 10; ++q)
    if (q != s.partner && q != s.last) SetDlgItemText(kConcQuantityField[q], s.results[q]);
  showingResults_ = false;
  SetDlgItemText(IDC_CONC_PROCEDURE, dilution);
  SetDlgItemText(IDC_CONC_STATUS, status);
  SetDlgItemText(IDC_CONC_CONCENTRATION_BOX, caption);
}

void Cwm_CONSCALCDlg::ReadStockConcentration() {
  // Read whole as the quantity fields are, its blanks gone ("5 0" is 50).
  std::string text = GetDlgItemText(IDC_CONC_STOCK).substr(0, kFieldChars);
  RemoveChars(text, " \t");
  double value = 0.0;
  // An empty text stores the empty marker and an unreadable one the bad marker; either way,
  // BuildDilutionProcedure decides what to show.
  g_ConcState.stock = text.empty()                                       ? kConcEmptyStock
                      : ReadTypedNumber(text, value, NUMBER_SCAN_SINGLE) ? static_cast<float>(value)
                                                                         : kConcBadStock;
  ShowConcentrationResults();
}

void Cwm_CONSCALCDlg::CheckFieldLeft(int field) {
  // While it is typed, a text that does not read is shown as no number
  // (status or dilution text); leaving it, the number box says why. The
  // typing stays, and Enter in the field then does nothing more.
  const ControlId id = field == 0 ? IDC_CONC_STOCK : kConcQuantityField[field];
  const bool english = IsEnglish();
  float value = 0.0f;
  bool blank = false;
  if (!ReadNumberField(this, id, kFieldNames[field][english ? 0 : 1], value, EditionCaption(english), &blank))
    RefuseLeave();
}

void Cwm_CONSCALCDlg::SelectStockUnit() {
  const int unit = m_StockUnit.GetCurSel();
  // An index outside the five units leaves the unit as it was.
  if (unit >= STOCK_MOLAR && unit <= STOCK_FRACTION) g_ConcState.stockUnit = unit;
  ShowConcentrationResults();
}

void Cwm_CONSCALCDlg::FillSubstanceList() {
  // The list is refilled from the file, and the selection is restored by its index.
  const int selected = m_Substance.GetCurSel();
  m_Substance.ResetContent();
  // Read at every drop-down; an unreadable file is said at the first.
  std::vector<std::string> lines;
  ReadListFile(this, kConcDensFile, lines, IsEnglish(), EditionCaption(IsEnglish()), &unreadableSaid_);
  RecordFile file;
  file.SetLines(std::move(lines));
  m_Substance.AddStrings(ListEntries(file, kDensityNameField));
  if (selected >= 0) m_Substance.SetCurSel(selected);
  SayListCut(this, kConcDensFile, file.RecordCount(), IsEnglish(), EditionCaption(IsEnglish()), listCutSaid_);
}

void Cwm_CONSCALCDlg::LoadSubstanceDensityTable() {
  const int selected = m_Substance.GetCurSel();
  const std::string name = selected >= 0 ? m_Substance.GetText(selected) : std::string();
  // The pick's name before the reset's refresh, which would otherwise take
  // it for another substance's than the one loaded.
  loadedName_ = name;
  // This resets the fields and the partial state, so the tables of the substance before are
  // overwritten below.
  ResetConcentrationFields();
  // A name the file no longer holds (or a missing file) loads nothing: no
  // formula and no pairs, never those of the substance before.
  RecordFile file;
  file.Read(DataPath(kConcDensFile));
  // Only an exact name match in the file loads anything.
  const int k = selected >= 0 ? file.FindExact(kDensityNameField, name) : -1;
  loadedName_ = k >= 0 ? name : std::string();
  const std::string formula =
      k >= 0 ? file.Field(k, kDensityFormulaField).substr(0, kDensityFormulaChars) : "";
  std::string pairs = k >= 0 ? ExpandLineBreaks(file.Field(k, kDensityTableField)) : "";
  SetDlgItemText(IDC_CONC_FORMULA, formula);

  ConcentrationState& s = g_ConcState;
  s.tables.ww = PointList{};
  // The pair count is what ParseNumberList reports; an empty table gives 0.
  s.pairCount = pairs.empty() ? 0 : ParseNumberList(1, pairs, s.tables.ww);
  s.formulaMass = DensityFormulaMass(formula);
  SetDlgItemText(IDC_CONC_WEIGHT, FormatG(s.formulaMass));
  // A malformed table ends with pairCount 0, and conversions then return 5.
  BuildConcentrationTables();
}

void Cwm_CONSCALCDlg::ResetConcentrationFields() {
  // A partial reset keeps the loaded tables and the density range.
  ResetConcentrationState(0);
  g_ConcState.active = 0;
  // Emptying the stock raises its change notification, which reads the stock and refreshes the
  // results.
  SetDlgItemText(IDC_CONC_STOCK, "");
  for (ControlId id : kResetOrder) SetDlgItemText(id, "");
  if (IsEnglish()) {
    SetWindowText(kCalculatorTitleEnglish);
    for (const Caption& c : kEnglishCaptions) SetDlgItemText(c.id, c.english);
  } else {
    SetWindowText(kCalculatorTitleNorwegian);
    SetDlgItemText(IDC_CONC_GROUP_AMOUNT, "Mengde");
    SetDlgItemText(IDC_CONC_CONCENTRATION_BOX, "Konsentrasjon");
  }
}

void Cwm_CONSCALCDlg::ClearConcentrationCalculator() {
  // A full reset, and pairCount and formulaMass are zeroed here, because ResetConcentrationState
  // leaves them.
  ResetConcentrationState(1);
  g_ConcState.pairCount = 0;  // the tables are gone
  for (ControlId id : {IDC_CONC_FORMULA, IDC_CONC_STOCK, IDC_CONC_PROCEDURE, IDC_CONC_COMMENT})
    SetDlgItemText(id, "");
  for (ControlId id : kResetOrder) SetDlgItemText(id, "");
  SetDlgItemText(IDC_CONC_WEIGHT, "");
  if (g_LanguageCode != kLanguageNorwegian) SetDlgItemText(IDC_CONC_SUBSTANCE_BOX, kSelectSubstance);
  m_Substance.ResetContent();
  // With no loaded name, NameIsNotPicked is false for any text.
  loadedName_.clear();
  g_ConcState.active = 0;
  g_ConcState.formulaMass = 0.0f;
}

void Cwm_CONSCALCDlg::CopyConcentrationReport() {
  ConcentrationReportFields f;
  // The report names the substance whose numbers it gives: under any other
  // name, the one loaded.
  f.substance = m_Substance.GetWindowText();
  if (NameIsNotPicked(f.substance)) f.substance = loadedName_;
  f.formula = GetDlgItemText(IDC_CONC_FORMULA);
  f.weight = GetDlgItemText(IDC_CONC_WEIGHT);
  f.molarity = GetDlgItemText(kConcQuantityField[CQ_MOLAR]);
  f.molality = GetDlgItemText(kConcQuantityField[CQ_MOLAL]);
  f.fraction = GetDlgItemText(kConcQuantityField[CQ_FRACTION]);
  f.ww = GetDlgItemText(kConcQuantityField[CQ_WW]);
  f.wv = GetDlgItemText(kConcQuantityField[CQ_WV]);
  f.density = GetDlgItemText(kConcQuantityField[CQ_DENSITY]);
  f.soluteMass = GetDlgItemText(kConcQuantityField[CQ_SOLUTE_MASS]);
  f.soluteMol = GetDlgItemText(kConcQuantityField[CQ_SOLUTE_MOL]);
  f.volume = GetDlgItemText(kConcQuantityField[CQ_VOLUME]);
  f.solutionMass = GetDlgItemText(kConcQuantityField[CQ_SOLUTION_MASS]);
  // The stock as the calculation used it ("1 2" was read as 12), as the
  // quantity fields show theirs; a text that is no number stays as typed.
  const float stock = g_ConcState.stock;
  // An empty stock gives no dilution section in the report.
  f.stock = stock == kConcEmptyStock ? std::string()
            : stock == kConcBadStock ? GetDlgItemText(IDC_CONC_STOCK)
                                     : FiniteResultText("%g", stock);
  f.stockUnit = m_StockUnit.GetWindowText();
  f.procedure = GetDlgItemText(IDC_CONC_PROCEDURE);
  // The report goes over whole, however long the fields are.
  SetClipboardText(ConcentrationReport(f, g_LanguageCode == kLanguageNorwegian));
}

// ---- Saved comments ------------------------------------------------------------------

void Cwm_CONSCALCDlg::LoadConcentrationComment() {
  const int selected = m_CommentList.GetCurSel();
  if (selected < 0) return;
  const std::string name = m_CommentList.GetText(selected);
  RecordFile file;
  // An unreadable comment file loads nothing.
  if (!file.Read(DataPath(kConcCommentFile))) return;
  // A later record of the same name wins.
  int found = -1;
  // The name compare here is exact and case-sensitive, unlike the editor's.
  for (size_t k = 0; k < file.RecordCount(); ++k)
    if (file.Field(k, kCommentNameField) == name) found = static_cast<int>(k);
  if (found < 0) return;
  SetDlgItemText(IDC_CONC_COMMENT_NAME, file.Field(found, kCommentNameField));
  // Stored line breaks are expanded for the multi-line field.
  SetDlgItemText(IDC_CONC_COMMENT, ExpandLineBreaks(file.Field(found, kCommentTextField)));
}

void Cwm_CONSCALCDlg::InsertConcentrationComment(RecordOperation op) {
  // A name is stored with at most 78 characters; the field and the list
  // show it so before the duplicate test, so that list and file agree.
  comments_.Add(op, [](std::string& name) {
    if (name.size() > kCommentNameChars) name.resize(kCommentNameChars);
    return true;
  });
}

void Cwm_CONSCALCDlg::EraseCommentText() { SetDlgItemText(IDC_CONC_COMMENT, ""); }
