/*
 * Edits the substance records of thermody.dat in a modal dialog built like the half-cell editor,
 * with ThermoDataEditorConfig describing the layout to the shared RecordListEditor. Before, After
 * and Replace go through CheckFormulaAndNumbers, which may rewrite the key. A formula whose state
 * symbol splits off and whose molar mass is positive is stored without blanks once the four
 * numbers pass. Any other text can be saved, on the user's yes, as a comment behind a leading '"'.
 * The calorie button converts the four value boxes only after all of them read as numbers.
 */
#include "reactions/termodat.h"
#include "shell/looks.h"

#include <iterator>
#include <vector>

#include "core/elements.h"
#include "core/formula.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "platform/app.h"
#include "reactions/redoxdat.h"

namespace {

// kValueIds and kValueNames are parallel: index i names the same box in CheckNumbers,
// ConvertCaloriesToJoules and LoadThermoDataRecord, in the order enthalpy, Gibbs energy, entropy,
// heat capacity.
constexpr ControlId kValueIds[4] = {IDC_TDAT_ENTHALPY, IDC_TDAT_GIBBS, IDC_TDAT_ENTROPY, IDC_TDAT_HEATCAP};
// The value fields' names in the number box, as each row shows it: the
// quantity and its unit.
const char* const kValueNames[4] = {"fH (kJ/mol)", "fG (kJ/mol)", "S (J/(K mol))", "Cp (J/(K mol))"};
// Characters of a value field taken by the conversion.
constexpr size_t kValueReadLength = 37;
// Characters of the key field taken for the formula test.
constexpr size_t kFormulaReadLength = 251;

// True when the formula without its state symbol is one the formula engine
// takes (a molar mass above 0).
bool FormulaAccepted(const std::string& formula) {
  // std::string::copy writes no terminator, so the zero-filled buffer ends the copied formula and
  // leaves kFormulaRewriteBufferSize zeroed characters behind it.
  std::vector<char> buffer(formula.size() + kFormulaRewriteBufferSize + 1, '\0');
  formula.copy(buffer.data(), formula.size());
  FormulaCounts counts{};
  std::vector<std::uint8_t> isotopes(kFormulaElements, 0);
  std::int32_t kind = 0;
  float charge = 0.0f;
  float second = 0.0f;
  // Only the returned mass decides; counts, isotopes, kind, charge and the second output are
  // discarded, and a mass of 0 or below rejects the formula.
  float mass = ParseFormulaMass(&counts, kFormulaModeNormal, buffer.data(), isotopes.data(), 1, 3, &kind,
                                &charge, &second);
  return mass > 0.0f;
}

}  // namespace

std::string ThermoCommentQuestionText(bool english) {
  return english ? "Save as a comment?" : "Lagre som en kommentar?";
}

std::string ThermoCommentQuestionCaption(bool english) {
  return english ? "VALDRO Studio - Formula error or missing state symbol!!"
                 : "VALDRO Studie - Formelfeil eller manglende fase (g)..(s)..!!";
}

RecordEditorConfig ThermoDataEditorConfig() {
  using F = RecordFieldSpec;
  // The formula is key field 2, read at the same 251-character width that CheckFormulaAndNumbers
  // takes.
  RecordEditorConfig c = MakeRecordEditorConfig("dats\\datfiles\\atomdata\\thermody.dat", RecordNoun::Formula,
                                                RecordCaption::Plain, MissingHighlight::BeforeUsing);
  c.keyField = 2;
  c.keyControl = IDC_TDAT_FORMULA;
  c.keyReadLength = kFormulaReadLength;
  c.blankKeyInControl = true;
  // The entries follow the record's lines: the first is empty and the fifth always writes "1".
  // LoadThermoDataRecord therefore reads the formula at index 1, the names at 2 and 3 and the
  // values at 5 to 8.
  c.fields = {F(),
              F(IDC_TDAT_FORMULA, 251),
              F(IDC_TDAT_NAME, 251),
              F(IDC_TDAT_NAME2, 251),
              F::Constant("1"),
              F(IDC_TDAT_ENTHALPY, 35, F::REMOVE_BLANKS),
              F(IDC_TDAT_GIBBS, 35, F::REMOVE_BLANKS),
              F(IDC_TDAT_ENTROPY, 35, F::REMOVE_BLANKS),
              F(IDC_TDAT_HEATCAP, 35, F::REMOVE_BLANKS)};
  // Keys are formulas: "Co(g)" and "CO(g)" are different substances, and the
  // engine and the loader match keys exactly, so the duplicate test does too.
  c.keyComparison = KeyComparison::Exact;
  // Keys starting with '"' are the comments CheckFormulaAndNumbers writes, so the same comment may
  // stand twice; an empty key is not exempt.
  c.exemptFromDuplicateTest = [](const std::string& key) { return !key.empty() && key[0] == '"'; };
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  // Unlike the redox config, saving here does not mark the data file changed, and
  // WriteThermoDataDelete does not set g_DataFileChanged either.
  c.setsDataFileChanged = false;
  return c;
}

// Opens by template name; "TERMODATA" is the name registered at the end of this file.
int RunThermochemicalDataDialog(VWindow* parent) { return RunModalDialog("TERMODATA", parent); }

// ---- The generated base ------------------------------------------------------------

Cwm_TERMODATABaseDlg::Cwm_TERMODATABaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

// Value boxes, formula parts and units are bound from id arrays by index, so m_Values[i] is the
// box of kValueIds[i].
void Cwm_TERMODATABaseDlg::BindControls() {
  m_LabelName.SubclassDlgItem(IDC_TDAT_LABEL_NAME, this);
  m_Name.SubclassDlgItem(IDC_TDAT_NAME, this);
  m_LabelName2.SubclassDlgItem(IDC_TDAT_LABEL_NAME2, this);
  m_Name2.SubclassDlgItem(IDC_TDAT_NAME2, this);
  m_LabelFormula.SubclassDlgItem(IDC_TDAT_LABEL_FORMULA, this);
  m_Formula.SubclassDlgItem(IDC_TDAT_FORMULA, this);
  for (int i = 0; i < 4; ++i) m_Values[i].SubclassDlgItem(kValueIds[i], this);
  m_DeltaH.SubclassDlgItem(IDC_TDAT_H_DELTA, this);
  m_DeltaG.SubclassDlgItem(IDC_TDAT_G_DELTA, this);
  const ControlId parts[10] = {IDC_TDAT_H_F, IDC_TDAT_H_H, IDC_TDAT_H_O, IDC_TDAT_G_F,  IDC_TDAT_G_G,
                               IDC_TDAT_G_O, IDC_TDAT_S_S, IDC_TDAT_S_O, IDC_TDAT_CP_C, IDC_TDAT_CP_P};
  for (int i = 0; i < 10; ++i) m_LabelParts[i].SubclassDlgItem(parts[i], this);
  const ControlId units[4] = {IDC_TDAT_UNIT_H, IDC_TDAT_UNIT_G, IDC_TDAT_UNIT_S, IDC_TDAT_UNIT_CP};
  for (int i = 0; i < 4; ++i) m_Units[i].SubclassDlgItem(units[i], this);
  m_Temp.SubclassDlgItem(IDC_TDAT_TEMP, this);
  m_TempDegree.SubclassDlgItem(IDC_TDAT_TEMP_DEGREE, this);
  m_TempC.SubclassDlgItem(IDC_TDAT_TEMP_C, this);
  m_CalToJ.SubclassDlgItem(IDC_TDAT_CALTOJ, this);
  m_Erase.SubclassDlgItem(IDC_TDAT_ERASE, this);
  m_List.SubclassDlgItem(IDC_TDAT_LIST, this);
  m_GroupEdit.SubclassDlgItem(IDC_TDAT_GROUP_EDIT, this);
  m_GroupAdd.SubclassDlgItem(IDC_TDAT_GROUP_ADD, this);
  m_Before.SubclassDlgItem(IDC_TDAT_BEFORE, this);
  m_After.SubclassDlgItem(IDC_TDAT_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_TDAT_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_TDAT_DELETE, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_FileWrite.SubclassDlgItem(IDC_TDAT_FILEWRITE, this);
}

// Every text control gets ArialBold at size -11. The edit boxes and list use StyleWhite without
// the OPAQUE argument the half-cell editor passes, and the two delta controls show the "DELTA"
// image instead.
void Cwm_TERMODATABaseDlg::StyleControls() {
  CSimColorControl* standard[] = {&m_LabelName,  &m_LabelName2, &m_LabelFormula, &m_Temp,
                                  &m_TempDegree, &m_TempC,      &m_CalToJ,       &m_Erase,
                                  &m_GroupEdit,  &m_GroupAdd,   &m_Before,       &m_After,
                                  &m_Replace,    &m_Delete,     &m_Close,        &m_FileWrite};
  for (CSimColorControl* c : standard) {
    StyleStandard(*c);
    ArialBold(*c, -11);
  }
  for (CUserStatic& s : m_LabelParts) {
    StyleStandard(s);
    ArialBold(s, -11);
  }
  for (CUserStatic& s : m_Units) {
    StyleStandard(s);
    ArialBold(s, -11);
  }
  CSimColorControl* fields[] = {&m_Name, &m_Name2, &m_Formula, &m_List};
  for (CSimColorControl* c : fields) {
    StyleWhite(*c);
    ArialBold(*c, -11);
  }
  for (CUserEdit& e : m_Values) {
    StyleWhite(e);
    ArialBold(e, -11);
  }
  m_DeltaH.SetImage("DELTA", 1, 1);
  m_DeltaG.SetImage("DELTA", 1, 1);
}

// ---- The editor ------------------------------------------------------------------------

Cwm_TERMODATADlg::Cwm_TERMODATADlg(const char* templateName, VWindow* parent)
    : Cwm_TERMODATABaseDlg(templateName, parent) {
  MapCommand(IDC_TDAT_BEFORE, &Cwm_TERMODATADlg::CheckThermoDataRecordBefore);
  MapCommand(IDC_TDAT_AFTER, &Cwm_TERMODATADlg::CheckThermoDataRecordAfter);
  MapCommand(IDC_TDAT_REPLACE, &Cwm_TERMODATADlg::CheckThermoDataRecordReplace);
  MapCommand(IDC_TDAT_DELETE, &Cwm_TERMODATADlg::WriteThermoDataDelete);
  MapNotification(IDC_TDAT_LIST, NOTIFY_DBLCLK, &Cwm_TERMODATADlg::LoadThermoDataRecord);
  MapCommand(IDC_TDAT_CALTOJ, &Cwm_TERMODATADlg::ConvertCaloriesToJoules);
  MapCommand(IDC_TDAT_ERASE, &Cwm_TERMODATADlg::EraseThermoDataFields);
}

int Cwm_TERMODATADlg::UserInit() {
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - THERMOCHEMISTRY - THERMOCHEMICAL DATA");
    SetDlgItemText(IDC_TDAT_LABEL_NAME, "Name:");
    SetDlgItemText(IDC_TDAT_LABEL_NAME2, "Trivial name etc.:");
    SetDlgItemText(IDC_TDAT_LABEL_FORMULA, "Formula:");
    SetDlgItemText(IDC_TDAT_ERASE, "Erase text");
    SetDlgItemText(IDC_TDAT_GROUP_EDIT, "Edit list box");
    SetDlgItemText(IDC_TDAT_GROUP_ADD, "Add formula");
    SetDlgItemText(IDC_TDAT_BEFORE, "Before");
    SetDlgItemText(IDC_TDAT_AFTER, "After");
    SetDlgItemText(IDC_TDAT_REPLACE, "Replace");
    SetDlgItemText(IDC_TDAT_DELETE, "Delete");
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  return 1;
}

// The key is passed by reference so the check can replace what the editor stores: the blank-free
// formula or the marked comment.
void Cwm_TERMODATADlg::CheckThermoDataRecord(RecordOperation op) {
  editor_.Add(op, [this](std::string& key) { return CheckFormulaAndNumbers(key); });
}

void Cwm_TERMODATADlg::CheckThermoDataRecordBefore() { CheckThermoDataRecord(RecordOperation::Before); }
void Cwm_TERMODATADlg::CheckThermoDataRecordAfter() { CheckThermoDataRecord(RecordOperation::After); }
void Cwm_TERMODATADlg::CheckThermoDataRecordReplace() { CheckThermoDataRecord(RecordOperation::Replace); }

void Cwm_TERMODATADlg::WriteThermoDataDelete() { editor_.Delete(); }

// CheckNumberFields stops at the first box that fails, so with several bad values only the first
// in kValueIds order is reported.
bool Cwm_TERMODATADlg::CheckNumbers() {
  std::vector<NamedNumberField> fields;
  for (int i = 0; i < 4; ++i) fields.push_back({kValueIds[i], kValueNames[i]});
  return CheckNumberFields(*this, fields);
}

// The number test decides only on the formula path; a comment saved with Yes is stored without
// checking the value boxes. typed keeps the first 251 characters as entered, blanks included, for
// that comment.
bool Cwm_TERMODATADlg::CheckFormulaAndNumbers(std::string& key) {
  const std::string typed = key.substr(0, kFormulaReadLength);
  std::string formula = typed;
  std::string state;
  // Both tests must pass: SplitPhaseSuffix must return 0 with formula and state apart, and the
  // bare formula must parse to a positive mass.
  if (SplitPhaseSuffix(formula, state) == 0 && FormulaAccepted(formula)) {
    if (!CheckNumbers()) return false;
    // A formula is stored without blanks: "H2 O (l)" is H2O(l).
    key = formula + state;
    return true;
  }
  bool english = IsEnglish();
  // Any answer other than IDYES refuses the add.
  if (view_.ShowMessage(ThermoCommentQuestionText(english), ThermoCommentQuestionCaption(english),
                        MB_YESNO) != IDYES) {
    // The number test still runs and may report as well; nothing is saved.
    CheckNumbers();
    return false;
  }
  // A comment is text for the reader of the list: it keeps its words as
  // typed, behind the comment mark.
  key = typed;
  // A text such as abc is stored as "abc with the leading mark added. One already starting with
  // '"' stays as typed, and an empty text becomes the lone mark '"'.
  if (key.empty() || key[0] != '"') key.insert(key.begin(), '"');
  return true;
}

// As in the half-cell loader, a failed fetch leaves the boxes as they are. resize(9) makes indexes
// 1 to 8 valid for short records, loading blanks for missing lines.
void Cwm_TERMODATADlg::LoadThermoDataRecord() {
  std::vector<std::string> fields;
  if (editor_.FetchSelected(fields) < 0) return;
  fields.resize(9);
  SetDlgItemText(IDC_TDAT_FORMULA, fields[1]);
  SetDlgItemText(IDC_TDAT_NAME, fields[2]);
  SetDlgItemText(IDC_TDAT_NAME2, fields[3]);
  for (int i = 0; i < 4; ++i) SetDlgItemText(kValueIds[i], fields[5 + i]);
}

void Cwm_TERMODATADlg::ConvertCaloriesToJoules() {
  // The four values are read whole before any is converted: one that is
  // no number ("1,5" is no 1) is refused in the number box, and every
  // field keeps its text. Named by what each row shows: the quantity and
  // its unit.
  const std::string caption = EditionCaption(IsEnglish());
  std::string texts[4];
  for (int i = 0; i < 4; ++i) {
    // Each box is cut to 37 characters before blanks are removed, so blanks count toward that
    // width. Unlike CheckNumberFields, this read passes no single-precision flag, and an empty box
    // is skipped rather than refused.
    texts[i] = GetDlgItemText(kValueIds[i]).substr(0, kValueReadLength);
    RemoveBlanks(texts[i]);
    double value = 0.0;
    if (!texts[i].empty() && !ReadTypedNumber(texts[i], value)) {
      RefuseNumberField(this, kValueIds[i], kValueNames[i], caption);
      return;
    }
  }
  // Reached only when all four boxes read, so no box is converted before a later one fails. An
  // empty box stays empty instead of going through ConvertCaloriesText: with only enthalpy filled,
  // just that box changes.
  for (int i = 0; i < 4; ++i)
    SetDlgItemText(kValueIds[i], texts[i].empty() ? texts[i] : ConvertCaloriesText(texts[i]));
}

// Clears the formula, both names and the four values; the list and its selection stay.
void Cwm_TERMODATADlg::EraseThermoDataFields() {
  for (ControlId id : {IDC_TDAT_FORMULA, IDC_TDAT_NAME, IDC_TDAT_NAME2, IDC_TDAT_ENTHALPY, IDC_TDAT_GIBBS,
                       IDC_TDAT_ENTROPY, IDC_TDAT_HEATCAP})
    SetDlgItemText(id, "");
}

VALDRO_REGISTER_DIALOG(Cwm_TERMODATADlg, "TERMODATA");
