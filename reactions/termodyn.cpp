/*
 * Runs the thermochemistry tool: the base class attaches and styles the template's controls, and
 * the derived class maps commands and fills them. On opening, the record-list editor loads
 * thermequ.dat into the list, and the quantity choice and both satp options are restored from
 * globals. Calculate checks that thermody.dat can be read, cleans the equation text, and may add
 * or replace state symbols. It then hands fixed-size, zero-filled buffers to
 * ReactionThermodynamics and shows what it wrote back. A quantity change does not recalculate at
 * once; it sets recalcPending_, which the next OnSetCursor acts on.
 */
#include "reactions/termodyn.h"
#include "shell/looks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/errors.h"
#include "core/formula.h"
#include "core/reaction.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "platform/app.h"
#include "reactions/balanser.h"
#include "reactions/termodat.h"
#include "shell/recordfile.h"

namespace {

// Characters of the equation field taken by Calculate and the quantity
// change (a buffer of 254).
constexpr size_t kEquationReadLength = 253;
// Characters of the equation field stored in thermequ.dat (a buffer of 252).
constexpr size_t kStoredEquationLength = 251;
// Characters of the balanced equation kept in front of the missing-data
// message.
constexpr size_t kShortenedEquationLength = 49;

}  // namespace

// The position of each entry is the index kept in g_ThermoQuantityIndex, so the order must stay in
// step with what the engine takes for each index.
std::vector<std::string> ThermoQuantityEntries(bool english) {
  return {"Mol", english ? "Mass(g)" : "Masse(g)", "Delta Gf0 (kJ)", "S0 (J/K)", "Cp0 (J/K)"};
}

RecordEditorConfig ThermoEquationEditorConfig() {
  RecordEditorConfig c =
      MakeRecordEditorConfig("dats\\datfiles\\atomdata\\thermequ.dat", RecordNoun::Equation);
  c.lineFile = true;
  // The single field is the equation control, read to 251 characters, and it is also the key.
  c.fields = {RecordFieldSpec(IDC_THERMO_EQUATION, kStoredEquationLength)};
  c.keyField = 1;
  c.keyControl = IDC_THERMO_EQUATION;
  c.keyReadLength = kStoredEquationLength;
  c.blankKeyInControl = false;
  // Equations are chemistry: "Co" and "CO" differ, so a new equation is a
  // duplicate only when it equals a stored one exactly.
  c.keyComparison = KeyComparison::Exact;
  c.setsDataFileChanged = true;
  return c;
}

// ---- The generated base ------------------------------------------------------------

Cwm_TERMODYNAMIKKBaseDlg::Cwm_TERMODYNAMIKKBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {
  MapCommand(IDC_THERMO_DATA, &Cwm_TERMODYNAMIKKBaseDlg::OpenThermochemicalData);
}

// The editor's return value is dropped; when it cannot be created, RunThermochemicalDataDialog has
// already shown its own message.
void Cwm_TERMODYNAMIKKBaseDlg::OpenThermochemicalData() { RunThermochemicalDataDialog(this); }

void Cwm_TERMODYNAMIKKBaseDlg::BindControls() {
  m_LabelEquation.SubclassDlgItem(IDC_THERMO_LABEL_EQUATION, this);
  m_Equation.SubclassDlgItem(IDC_THERMO_EQUATION, this);
  m_SatpAdd.SubclassDlgItem(IDC_THERMO_SATP_ADD, this);
  m_SatpReplace.SubclassDlgItem(IDC_THERMO_SATP_REPLACE, this);
  m_Calculate.SubclassDlgItem(IDC_THERMO_CALCULATE, this);
  m_LabelBalanced.SubclassDlgItem(IDC_THERMO_LABEL_BALANCED, this);
  m_Balanced.SubclassDlgItem(IDC_THERMO_BALANCED, this);
  m_HeadCompound.SubclassDlgItem(IDC_THERMO_HEAD_COMPOUND, this);
  m_HeadDelta.SubclassDlgItem(IDC_THERMO_HEAD_DELTA, this);
  // The order H, f, o, kJ matches the four header parts declared for m_HeadParts.
  const ControlId head[4] = {IDC_THERMO_HEAD_H, IDC_THERMO_HEAD_F, IDC_THERMO_HEAD_O, IDC_THERMO_HEAD_KJ};
  for (int i = 0; i < 4; ++i) m_HeadParts[i].SubclassDlgItem(head[i], this);
  m_Quantity.SubclassDlgItem(IDC_THERMO_QUANTITY, this);
  m_Table.SubclassDlgItem(IDC_THERMO_TABLE, this);
  m_DeltaH.SubclassDlgItem(IDC_THERMO_H_DELTA, this);
  const ControlId hParts[3] = {IDC_THERMO_H_H, IDC_THERMO_H_O, IDC_THERMO_H_EQ};
  for (int i = 0; i < 3; ++i) m_HParts[i].SubclassDlgItem(hParts[i], this);
  m_ResultH.SubclassDlgItem(IDC_THERMO_DH, this);
  m_DeltaS.SubclassDlgItem(IDC_THERMO_S_DELTA, this);
  const ControlId sParts[3] = {IDC_THERMO_S_S, IDC_THERMO_S_O, IDC_THERMO_S_EQ};
  for (int i = 0; i < 3; ++i) m_SParts[i].SubclassDlgItem(sParts[i], this);
  m_ResultS.SubclassDlgItem(IDC_THERMO_DS, this);
  m_LabelList.SubclassDlgItem(IDC_THERMO_LABEL_LIST, this);
  m_List.SubclassDlgItem(IDC_THERMO_LIST, this);
  m_GroupEdit.SubclassDlgItem(IDC_THERMO_GROUP_EDIT, this);
  m_GroupAdd.SubclassDlgItem(IDC_THERMO_GROUP_ADD, this);
  m_Before.SubclassDlgItem(IDC_THERMO_BEFORE, this);
  m_After.SubclassDlgItem(IDC_THERMO_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_THERMO_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_THERMO_DELETE, this);
  m_Data.SubclassDlgItem(IDC_THERMO_DATA, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_FileWrite.SubclassDlgItem(IDC_THERMO_FILEWRITE, this);
  m_HiddenEdit.SubclassDlgItem(IDC_THERMO_HIDDEN_EDIT, this);
}

void Cwm_TERMODYNAMIKKBaseDlg::StyleControls() {
  CSimColorControl* standard[] = {&m_LabelEquation, &m_SatpAdd,      &m_SatpReplace, &m_Calculate,
                                  &m_LabelBalanced, &m_HeadCompound, &m_LabelList,   &m_GroupEdit,
                                  &m_GroupAdd,      &m_Before,       &m_After,       &m_Replace,
                                  &m_Delete,        &m_Data,         &m_Close,       &m_FileWrite};
  for (CSimColorControl* c : standard) {
    StyleStandard(*c);
    ArialBold(*c, -11);
  }
  // The symbol labels and the two sums in the fixed-pitch face.
  for (CUserStatic& s : m_HeadParts) {
    StyleStandard(s);
    Fixedsys(s);
  }
  // Each array decays to a pointer to its first element, so one loop styles the three parts of
  // both the H and the S line.
  for (CUserStatic* group : {m_HParts, m_SParts})
    for (int i = 0; i < 3; ++i) {
      StyleStandard(group[i]);
      Fixedsys(group[i]);
    }
  StyleStandard(m_ResultH);
  Fixedsys(m_ResultH);
  StyleStandard(m_ResultS);
  Fixedsys(m_ResultS);
  // Input in white, results on grey.
  StyleWhite(m_Equation);
  ArialBold(m_Equation, -11);
  StyleWhite(m_List);
  ArialBold(m_List, -11);
  StyleStandard(m_Balanced);
  ArialBold(m_Balanced, -11);
  StyleStandard(m_Table);
  NarrowFixedTable(m_Table);
  ArialBold(m_Quantity, -12);
  ArialBold(m_HiddenEdit, -11);
  m_HeadDelta.SetImage("DELTA", 1, 1);
  m_DeltaH.SetImage("DELTA", 1, 1);
  m_DeltaS.SetImage("DELTA", 1, 1);
}

// ---- The tool ----------------------------------------------------------------------------

Cwm_TERMODYNAMIKKDlg::Cwm_TERMODYNAMIKKDlg(const char* templateName, VWindow* parent)
    : Cwm_TERMODYNAMIKKBaseDlg(templateName, parent) {
  MapCommand(IDC_THERMO_CALCULATE, &Cwm_TERMODYNAMIKKDlg::CalculateReactionThermochemistry);
  // A double click calculates whatever the equation field holds; SelectThermoEquation is the
  // handler that copies a list entry into that field.
  MapNotification(IDC_THERMO_LIST, NOTIFY_DBLCLK, &Cwm_TERMODYNAMIKKDlg::CalculateReactionThermochemistry);
  MapNotification(IDC_THERMO_LIST, NOTIFY_SELCHANGE, &Cwm_TERMODYNAMIKKDlg::SelectThermoEquation);
  MapCommand(IDC_THERMO_BEFORE, &Cwm_TERMODYNAMIKKDlg::CheckThermoEquationBefore);
  MapCommand(IDC_THERMO_AFTER, &Cwm_TERMODYNAMIKKDlg::CheckThermoEquationAfter);
  MapCommand(IDC_THERMO_REPLACE, &Cwm_TERMODYNAMIKKDlg::CheckThermoEquationReplace);
  MapCommand(IDC_THERMO_DELETE, &Cwm_TERMODYNAMIKKDlg::WriteThermoEquationListDelete);
  // The hidden file-write button rewrites only as a Delete: an insertion must
  // pass the check, which puts the new entry into the list as well.
  MapCommand(IDC_THERMO_FILEWRITE, &Cwm_TERMODYNAMIKKDlg::WriteThermoEquationListDelete);
  MapNotification(IDC_THERMO_QUANTITY, NOTIFY_SELCHANGE, &Cwm_TERMODYNAMIKKDlg::SelectThermoQuantity);
  MapCommand(IDC_THERMO_SATP_ADD, &Cwm_TERMODYNAMIKKDlg::ToggleSatpAdd);
  MapCommand(IDC_THERMO_SATP_REPLACE, &Cwm_TERMODYNAMIKKDlg::ToggleSatpReplace);
}

int Cwm_TERMODYNAMIKKDlg::UserInit() {
  // The list must be filled before the handlers can insert or delete relative to a selection.
  editor_.Load();
  const bool english = IsEnglish();
  // Without English, the texts of the dialog template stay as they are.
  if (english) {
    SetWindowText("VALDRO Studio - THERMOCHEMISTRY");
    SetDlgItemText(IDC_THERMO_LABEL_EQUATION, "Unbalanced thermochemical equation");
    SetDlgItemText(IDC_THERMO_SATP_ADD,
                   "Add Standard Ambient Temperature and Pressure (satp) to species with a "
                   "missing state symbol");
    SetDlgItemText(IDC_THERMO_SATP_REPLACE,
                   "Replace all thermochemical state symbols in DB by (satp) during calculation");
    SetDlgItemText(IDC_THERMO_CALCULATE, "Calculate");
    SetDlgItemText(IDC_THERMO_LABEL_BALANCED, "Balanced thermochemical equation");
    SetDlgItemText(IDC_THERMO_HEAD_COMPOUND, "Compund(state)");
    SetDlgItemText(IDC_THERMO_LABEL_LIST, "Unbalanced thermochemical equations");
    SetDlgItemText(IDC_THERMO_GROUP_EDIT, "Edit list box (add/delete equation)");
    SetDlgItemText(IDC_THERMO_GROUP_ADD, "Add equation");
    SetDlgItemText(IDC_THERMO_BEFORE, "Before");
    SetDlgItemText(IDC_THERMO_AFTER, "After");
    SetDlgItemText(IDC_THERMO_REPLACE, "Replace");
    SetDlgItemText(IDC_THERMO_DELETE, "Delete");
    SetDlgItemText(IDC_THERMO_DATA, "Thermochemical data");
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  m_Quantity.ResetContent();
  for (const std::string& entry : ThermoQuantityEntries(english)) m_Quantity.AddString(entry);
  // Restoring the selection from the global keeps the chosen quantity across openings of the tool.
  m_Quantity.SetCurSel(g_ThermoQuantityIndex);
  // Only the value 1 shows as checked; any other stored value shows unchecked.
  m_SatpAdd.SetCheck(g_SatpAddOption == 1 ? 1 : 0);
  m_SatpReplace.SetCheck(g_SatpReplaceOption == 1 ? 1 : 0);
  return 1;
}

void Cwm_TERMODYNAMIKKDlg::OnSetCursor() {
  if (recalcPending_) {
    // The flag is cleared before calculating, so each pending request runs once.
    recalcPending_ = false;
    CalculateReactionThermochemistry();
  }
  Cwm_TERMODYNAMIKKBaseDlg::OnSetCursor();
}

void Cwm_TERMODYNAMIKKDlg::CalculateReactionThermochemistry() {
  // Old results are cleared first, so every early return leaves the three result fields empty.
  SetDlgItemText(IDC_THERMO_DH, "");
  SetDlgItemText(IDC_THERMO_DS, "");
  SetDlgItemText(IDC_THERMO_TABLE, "");
  // The balancer finds nothing in a data file it cannot read and would call
  // every compound's data missing: the file's read error is said instead.
  std::vector<std::string> data;
  // dataUnreadableSaid_ goes to ReadListFile; it is the dialog's record that thermody.dat's read
  // error was already shown.
  if (!ReadListFile(this, kThermoDataFile, data, IsEnglish(), "VALDRO", &dataUnreadableSaid_)) {
    SetDlgItemText(IDC_THERMO_BALANCED, UnreadableFileText(IsEnglish()));
    return;
  }
  // The balancer reads the file itself: its lines are not held twice.
  std::vector<std::string>().swap(data);
  SetCursorShape(VCursor::Wait);

  std::string text = GetDlgItemText(IDC_THERMO_EQUATION).substr(0, kEquationReadLength);
  g_ErrorMessage.clear();
  // Hydrate dots become '*'; then blanks, control characters and every other
  // byte of 128 or more go.
  HydrateStars(text);
  RemoveCharsBelow(text, 33);

  bool fits = true;
  // Adding comes before replacing. In replace mode the satp symbols just added are left alone, and
  // every phase symbol then becomes satp. ReplaceAll returns false when the text would pass
  // kThermoEquationLimit.
  if (g_SatpAddOption == 1) fits = AddSatpToBareSpecies(text);
  if (fits && g_SatpReplaceOption == 1)
    for (const char* state : kPhaseSymbols)
      if (!ReplaceAll(text, state, kSatpSymbol, kThermoEquationLimit, 0)) fits = false;
  if (!fits) {
    // The states would make the equation longer than the balancer takes.
    FormatErrorMessage(18, std::to_string(kThermoEquationLimit));
    SetDlgItemText(IDC_THERMO_BALANCED, g_ErrorMessage);
    FormatErrorMessage(99, "");
    SetCursorShape(VCursor::Arrow);
    return;
  }

  std::vector<char> equation(kReactionEquationSize, '\0');
  std::memcpy(equation.data(), text.data(), text.size());
  std::vector<char> table(kReactionTableSize, '\0');
  char enthalpyMissing = 0;
  char entropyMissing = 0;
  float dH = 0.0f;
  float dS = 0.0f;
  int status = ReactionThermodynamics(2, &enthalpyMissing, &entropyMissing, 1, g_BalMin, g_BalMid, g_BalMax,
                                      &dH, &dS, equation.data(), table.data());
  if (status != kReactionOk) {
    SetDlgItemText(IDC_THERMO_BALANCED, g_ErrorMessage);
  } else {
    SetDlgItemText(IDC_THERMO_BALANCED, equation.data());
    std::string rows = table.data();
    ConvertLineEndsToCrLf(rows);
    SetDlgItemText(IDC_THERMO_TABLE, rows);
    // A missing value shows as "? kJ"; a non-finite one shows NonFiniteResultText with no unit;
    // otherwise %G gives, for example, -285.83 as "-285.83 kJ".
    auto shown = [](bool missing, float v, const char* unit) -> std::string {
      if (missing) return std::string("? ") + unit;
      if (!std::isfinite(v)) return NonFiniteResultText();
      return FiniteResultText("%G", v) + " " + unit;
    };
    SetDlgItemText(IDC_THERMO_DH, shown(enthalpyMissing, dH, "kJ"));
    SetDlgItemText(IDC_THERMO_DS, shown(entropyMissing, dS, "J/K"));
    // Only missing enthalpy data adds the message. A balanced equation of 70 characters keeps its
    // first 49, then "......", then the message. Missing entropy shows only "? J/K".
    if (enthalpyMissing) {
      FormatErrorMessage(51, "");
      std::string shortened = GetDlgItemText(IDC_THERMO_BALANCED).substr(0, kShortenedEquationLength);
      SetDlgItemText(IDC_THERMO_BALANCED, shortened + "......" + g_ErrorMessage);
    }
  }
  FormatErrorMessage(99, "");
  SetCursorShape(VCursor::Arrow);
}

void Cwm_TERMODYNAMIKKDlg::SelectThermoEquation() {
  // With no selection, GetCurSel gives a negative index and the field is left untouched.
  int sel = m_List.GetCurSel();
  if (sel >= 0) SetDlgItemText(IDC_THERMO_EQUATION, m_List.GetText(sel));
}

void Cwm_TERMODYNAMIKKDlg::SelectThermoQuantity() {
  int sel = m_Quantity.GetCurSel();
  // The index is stored even when the equation is empty; only a field that still holds text after
  // blanks are removed schedules a recalculation.
  if (sel >= 0) g_ThermoQuantityIndex = static_cast<signed char>(sel);
  std::string text = GetDlgItemText(IDC_THERMO_EQUATION).substr(0, kEquationReadLength);
  RemoveBlanks(text);
  if (!text.empty()) recalcPending_ = true;
}

void Cwm_TERMODYNAMIKKDlg::ToggleSatpAdd() {
  // Any value other than 1 becomes 1, and 1 becomes 0. The recalculation runs at once, so the
  // results follow the new setting.
  g_SatpAddOption = g_SatpAddOption == 1 ? 0 : 1;
  CalculateReactionThermochemistry();
}

void Cwm_TERMODYNAMIKKDlg::ToggleSatpReplace() {
  g_SatpReplaceOption = g_SatpReplaceOption == 1 ? 0 : 1;
  CalculateReactionThermochemistry();
}

// The three insertions differ only in the RecordOperation handed to the editor; the editor reads
// the equation control as the new record.
void Cwm_TERMODYNAMIKKDlg::CheckThermoEquationBefore() { editor_.Add(RecordOperation::Before); }
void Cwm_TERMODYNAMIKKDlg::CheckThermoEquationAfter() { editor_.Add(RecordOperation::After); }
void Cwm_TERMODYNAMIKKDlg::CheckThermoEquationReplace() { editor_.Add(RecordOperation::Replace); }
void Cwm_TERMODYNAMIKKDlg::WriteThermoEquationListDelete() { editor_.Delete(); }

// The registered name is the template name that the tool is opened by.
VALDRO_REGISTER_DIALOG(Cwm_TERMODYNAMIKKDlg, "TERMODYNAMIKK");
