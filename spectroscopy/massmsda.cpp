/*
 * Binds and runs the MS fragment reference editor. MsFragmentEditorConfig maps record lines to the
 * formula, mass and name controls. The base class subclasses and styles those controls, and each
 * list button runs editor_ with ComputeMass as its check. ComputeMass reads the formula, writes
 * its mass into the mass field and refuses any text that does not give a molar mass. A
 * double-click on the list shows the selected fragment's formula, stored mass and name, and Erase
 * clears all three fields.
 */
#include "spectroscopy/massmsda.h"

#include <cstdio>

#include "core/elements.h"
#include "spectroscopy/refeditor.h"
#include "spectroscopy/peakassign.h"

namespace {

// Index k binds m_Labels[k]; index k of kButtonIds binds m_Buttons[k].
const ControlId kLabelIds[3] = {IDC_MMS_LABEL_FORMULA, IDC_MMS_LABEL_NAME, IDC_MMS_LABEL_MASS};
const ControlId kButtonIds[8] = {IDC_MMS_ADD_GROUP, IDC_MMS_EDIT_GROUP, IDC_MMS_BEFORE, IDC_MMS_AFTER,
                                 IDC_MMS_REPLACE,   IDC_MMS_DELETE,     IDC_MMS_ERASE,  IDC_CANCEL};

}  // namespace

RecordEditorConfig MsFragmentEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig(
      IsEnglish() ? "dats\\datfiles\\atomdata\\enmsfrag.dat" : "dats\\datfiles\\atomdata\\nomsfrag.dat",
      RecordNoun::Formula);
  c.keyField = 1;
  c.keyControl = IDC_MMS_FORMULA;
  c.keyReadLength = 251;
  c.fields = {
      F(IDC_MMS_FORMULA, 78), F(IDC_MMS_MASS, 251), F(), F(IDC_MMS_NAME, 251), F(), F(), F(), F(), F()};
  // Fragments are formulas: compared exactly, as every formula key is.
  c.keyComparison = KeyComparison::Exact;
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  return c;
}

// ---- The generated base --------------------------------------------------------------------

Cwm_MASSMSDATBaseDlg::Cwm_MASSMSDATBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_MASSMSDATBaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_MMS_LIST, this);
  m_Edits[0].SubclassDlgItem(IDC_MMS_FORMULA, this);
  m_Edits[1].SubclassDlgItem(IDC_MMS_NAME, this);
  // The mass field is kept outside m_Edits, so it is not styled with the editor's edits and gets
  // its own style below.
  m_Mass.SubclassDlgItem(IDC_MMS_MASS, this);
  for (int k = 0; k < 3; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
  for (int k = 0; k < 8; ++k) m_Buttons[k].SubclassDlgItem(kButtonIds[k], this);
}

void Cwm_MASSMSDATBaseDlg::StyleControls() {
  StyleReferenceEditor(m_List, m_Edits, m_Labels, m_Buttons);
  // The read-only mass field lies on the dialog's grey.
  StyleStandard(m_Mass);
  ArialBold(m_Mass);
}

// ---- The editor ----------------------------------------------------------------------------

Cwm_MASSMSDATDlg::Cwm_MASSMSDATDlg(const char* templateName, VWindow* parent)
    : Cwm_MASSMSDATBaseDlg(templateName, parent), editor_(MsFragmentEditorConfig(), view_) {
  // Every operation goes through ComputeMass, which ignores the string it is handed.
  MapHandler(IDC_MMS_BEFORE, NOTIFY_CLICKED, [this] { AddMsFragment(RecordOperation::Before); });
  MapHandler(IDC_MMS_AFTER, NOTIFY_CLICKED, [this] { AddMsFragment(RecordOperation::After); });
  MapHandler(IDC_MMS_REPLACE, NOTIFY_CLICKED, [this] { AddMsFragment(RecordOperation::Replace); });
  MapHandler(IDC_MMS_DELETE, NOTIFY_CLICKED, [this] { AddMsFragment(RecordOperation::Delete); });
  MapNotification(IDC_MMS_LIST, NOTIFY_DBLCLK, &Cwm_MASSMSDATDlg::ShowMsFragment);
  MapCommand(IDC_MMS_ERASE, &Cwm_MASSMSDATDlg::EraseMsFragmentFields);
}

Cwm_MASSMSDATDlg::~Cwm_MASSMSDATDlg() = default;

int Cwm_MASSMSDATDlg::UserInit() {
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SPECTROSCOPY - MS DATA");
    SetDlgItemText(IDC_MMS_LABEL_FORMULA, "Iso.formula :");
    SetDlgItemText(IDC_MMS_LABEL_NAME, "Assignment :");
    SetDlgItemText(IDC_MMS_LABEL_MASS, "Calc. mass :");
    SetDlgItemText(IDC_MMS_ADD_GROUP, "Add iso.formula");
    SetEnglishListButtons(*this, IDC_MMS_EDIT_GROUP, IDC_MMS_ERASE);
  }
  return 1;
}

void Cwm_MASSMSDATDlg::AddMsFragment(RecordOperation op) {
  editor_.Run(op, [this](std::string&) { return ComputeMass(); });
}

// The mass goes into its field before the list checks, so it shows the new
// formula's mass even when the fragment is then refused as a duplicate. Only
// a molar mass is stored: an amount ("2gNaCl") is no fragment.
bool Cwm_MASSMSDATDlg::ComputeMass() {
  int kind = 0;
  // The formula is cut to 78 characters, its stored length, before it is read. kind stays 0 unless
  // FormulaTextMass sets it.
  float mass = FormulaTextMass(GetDlgItemText(IDC_MMS_FORMULA).substr(0, 78), 3, 0, &kind);
  // A record is refused if the mass is zero or negative, or if kind is 3 or more.
  if (mass > 0.0f && kind < 3) {
    char text[64];
    // "%f" writes six decimals; for example, a mass of 18.5 shows as "18.500000".
    std::snprintf(text, sizeof text, "%f", mass);
    SetDlgItemText(IDC_MMS_MASS, text);
    return true;
  }
  // The caption is "VALDRO" in both languages, unlike the IR editor, which uses EditionCaption.
  view_.ShowMessage(IsEnglish() ? "FORMULA ERROR\n\n" : "FORMELFEIL\n\n", "VALDRO", RECORD_MB_OK);
  return false;
}

void Cwm_MASSMSDATDlg::ShowMsFragment() {
  std::vector<std::string> fields;
  if (editor_.FetchSelected(fields) < 0) return;
  ShowRecordLines(*this, fields, {{1, IDC_MMS_FORMULA}, {2, IDC_MMS_MASS}, {4, IDC_MMS_NAME}});
}

void Cwm_MASSMSDATDlg::EraseMsFragmentFields() {
  // The mass field is cleared as well, so a stale mass never stays beside an empty formula.
  for (ControlId id : {IDC_MMS_NAME, IDC_MMS_FORMULA, IDC_MMS_MASS}) SetDlgItemText(id, "");
}

VALDRO_REGISTER_DIALOG(Cwm_MASSMSDATDlg, "MASSMSDAT");
