/*
 * Edits the list of named formulas kept in a language-dependent record file, through a record
 * editor configured with the name as the case-insensitive key and the formula as the second field.
 * The buttons call the editor's add, replace and delete operations. Each add or replace first
 * passes the formula through the formula engine, and an unparsable formula brings up a message.
 * Double-clicking a list entry copies its name and formula back into the two fields.
 */
#include "calculators/molclc2.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/formula.h"
#include "shell/recordfile.h"

// Registers the dialog under "MOLCLC2", the name RunNamedFormulaDialog opens.
VALDRO_REGISTER_DIALOG(Cwm_MOLCLC2Dlg, "MOLCLC2");

namespace {

// Characters of a field taken: the name and the formula are read as the
// file's fields allow.
constexpr size_t kNameChars = 251;
constexpr size_t kFormulaFieldChars = 219;

// Shared by the editor configuration and FormulaAccepted, so the formula is validated exactly as
// it would be stored.
RecordFieldSpec FormulaField() { return RecordFieldSpec(IDC_MOLCLC2_FORMULA, kFormulaFieldChars); }

RecordEditorConfig NamedFormulaEditorConfig() {
  // Field numbers in the record are 1-based, so the fields vector is indexed with the field number
  // minus one.
  RecordEditorConfig c = MakeRecordEditorConfig(NamedFormulaFileName(), RecordNoun::Equation);
  c.keyField = kNamedFormulaNameField;
  c.keyControl = IDC_MOLCLC2_NAME;
  c.keyReadLength = kNameChars;
  c.blankKeyInControl = true;
  c.fields.resize(kNamedFormulaRecordFields);
  c.fields[kNamedFormulaNameField - 1] = RecordFieldSpec(IDC_MOLCLC2_NAME, kNameChars);
  c.fields[kNamedFormulaFormulaField - 1] = FormulaField();
  // Names are the user's own words: "Water" and "water" are one entry.
  c.keyComparison = KeyComparison::IgnoreCase;
  c.setsDataFileChanged = true;
  return c;
}

void StyleArial(CSimColorControl& c, int weight) {
  c.CreateControlFont(-11, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 34, "Arial");
}

}  // namespace

// The Norwegian interface reads its own file; every other language uses the English one.
std::string NamedFormulaFileName() {
  return g_LanguageCode == kLanguageNorwegian ? "dats\\datfiles\\atomdata\\nomolclc.dat"
                                              : "dats\\datfiles\\atomdata\\enmolclc.dat";
}

// Returns whatever RunModalDialog returns for the registered dialog.
int RunNamedFormulaDialog(VWindow* parent) { return RunModalDialog("MOLCLC2", parent); }

// ---- Generated part ------------------------------------------------------------------

void Cwm_MOLCLC2BaseDlg::BindControls() {
  m_Name.SubclassDlgItem(IDC_MOLCLC2_NAME, this);
  m_Formula.SubclassDlgItem(IDC_MOLCLC2_FORMULA, this);
  m_NameLabel.SubclassDlgItem(IDC_MOLCLC2_NAME_LABEL, this);
  m_FormulaLabel.SubclassDlgItem(IDC_MOLCLC2_FORMULA_LABEL, this);
  m_List.SubclassDlgItem(IDC_MOLCLC2_LIST, this);
  m_Erase.SubclassDlgItem(IDC_MOLCLC2_ERASE, this);
  m_Before.SubclassDlgItem(IDC_MOLCLC2_BEFORE, this);
  m_After.SubclassDlgItem(IDC_MOLCLC2_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_MOLCLC2_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_MOLCLC2_DELETE, this);
  m_EditGroup.SubclassDlgItem(IDC_MOLCLC2_EDIT_LIST_GROUP, this);
  m_AddGroup.SubclassDlgItem(IDC_MOLCLC2_ADD_GROUP, this);
  m_Unused.SubclassDlgItem(IDC_MOLCLC2_UNUSED_EDIT, this);
  m_WriteFile.SubclassDlgItem(IDC_MOLCLC2_WRITE_FILE, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

// Group boxes and field labels get bold Arial on light grey; buttons, fields and the list get
// bold; the unused field, the write-file control and Close get a weight of 400.
void Cwm_MOLCLC2BaseDlg::StyleControls() {
  for (CSimColorControl* c :
       std::initializer_list<CSimColorControl*>{&m_EditGroup, &m_AddGroup, &m_NameLabel, &m_FormulaLabel}) {
    StyleArial(*c, 700);
    c->SetColors(0, 0, 1, kLightGrey, TRANSPARENT);
    c->SetBackgroundColor(kLightGrey);
  }
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{
           &m_Before, &m_After, &m_Replace, &m_Delete, &m_Erase, &m_Name, &m_Formula, &m_List})
    StyleArial(*c, 700);
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{&m_Unused, &m_WriteFile, &m_Close})
    StyleArial(*c, 400);
}

// ---- The editor ----------------------------------------------------------------------

Cwm_MOLCLC2Dlg::Cwm_MOLCLC2Dlg(const char* name, VWindow* parent)
    : Cwm_MOLCLC2BaseDlg(name, parent), editor_(NamedFormulaEditorConfig(), view_) {
  MapCommand(IDC_MOLCLC2_BEFORE, &Cwm_MOLCLC2Dlg::AddBefore);
  MapCommand(IDC_MOLCLC2_AFTER, &Cwm_MOLCLC2Dlg::AddAfter);
  MapCommand(IDC_MOLCLC2_REPLACE, &Cwm_MOLCLC2Dlg::ReplaceSelected);
  MapCommand(IDC_MOLCLC2_DELETE, &Cwm_MOLCLC2Dlg::DeleteSelected);
  MapCommand(IDC_MOLCLC2_ERASE, &Cwm_MOLCLC2Dlg::EraseText);
  // A double-click on the list loads the selected entry into the name and formula fields.
  MapNotification(IDC_MOLCLC2_LIST, NOTIFY_DBLCLK, &Cwm_MOLCLC2Dlg::LoadSelectedNamedFormula);
}

int Cwm_MOLCLC2Dlg::UserInit() {
  // Loads the record file into the editor before the English captions are set.
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - MOLECULAR CALCULATOR - NAME AND FORMULA");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_MOLCLC2_BEFORE, "Before");
    SetDlgItemText(IDC_MOLCLC2_AFTER, "After");
    SetDlgItemText(IDC_MOLCLC2_REPLACE, "Replace");
    SetDlgItemText(IDC_MOLCLC2_DELETE, "Delete");
    SetDlgItemText(IDC_MOLCLC2_ERASE, "Erase text");
    SetDlgItemText(IDC_MOLCLC2_EDIT_LIST_GROUP, "Edit list box");
    SetDlgItemText(IDC_MOLCLC2_ADD_GROUP, "Add name");
    SetDlgItemText(IDC_MOLCLC2_NAME_LABEL, "Name :");
    SetDlgItemText(IDC_MOLCLC2_FORMULA_LABEL, "Formula :");
  }
  return 1;
}

void Cwm_MOLCLC2Dlg::AddBefore() { AddNamedFormula(RecordOperation::Before); }
void Cwm_MOLCLC2Dlg::AddAfter() { AddNamedFormula(RecordOperation::After); }
void Cwm_MOLCLC2Dlg::ReplaceSelected() { AddNamedFormula(RecordOperation::Replace); }
// Deleting needs no formula check, so it goes straight to the editor.
void Cwm_MOLCLC2Dlg::DeleteSelected() { editor_.Delete(); }

void Cwm_MOLCLC2Dlg::EraseText() {
  SetDlgItemText(IDC_MOLCLC2_FORMULA, "");
  SetDlgItemText(IDC_MOLCLC2_NAME, "");
}

void Cwm_MOLCLC2Dlg::AddNamedFormula(RecordOperation op) {
  // The callback ignores the string the editor passes and returns the result of the formula check.
  editor_.Add(op, [this](std::string&) { return FormulaAccepted(); });
}

bool Cwm_MOLCLC2Dlg::FormulaAccepted() {
  // The formula as the file will hold it: a pasted control character is
  // dropped there, as from the name, and is no fault of the formula.
  const std::string typed = StoredLine(FormulaField(), GetDlgItemText(IDC_MOLCLC2_FORMULA));
  // The engine removes blanks in place; a formula that long is refused anyway.
  std::vector<char> buffer(std::max(typed.size(), static_cast<size_t>(kFormulaRewriteBufferSize)) + 1, '\0');
  // The buffer is zero-filled and at least one byte longer than the text, so the copied formula is
  // always NUL-terminated for the engine.
  std::memcpy(buffer.data(), typed.data(), typed.size());
  FormulaCounts counts;
  std::uint8_t isotopeFlags[kFormulaElements];
  std::int32_t kind = 0;
  float charge = 0.0f;
  float second = 0.0f;
  float result = ParseFormulaMass(&counts, kFormulaModeNormal, buffer.data(), isotopeFlags, 0, 3, &kind,
                                  &charge, &second);
  // A result above -1 counts as a formula the engine could read.
  if (result > -1.0f) return true;
  // The field takes more than the engine reads: say where the limit lies.
  const bool tooLong = std::strlen(buffer.data()) > static_cast<size_t>(kFormulaMaxChars);
  const std::string limit = std::to_string(kFormulaMaxChars);
  // Any other parse failure shows only the heading, without a reason.
  if (IsEnglish())
    view_.ShowMessage(
        tooLong ? "FORMULA ERROR\n\nA formula can have at most " + limit + " characters, blanks not counted."
                : "FORMULA ERROR\n\n",
        EditionCaption(true), MB_OK);
  else
    view_.ShowMessage(
        tooLong ? "FORMELFEIL\n\nEn formel kan ha h\xF8yst " + limit + " tegn, blanke ikke medregnet."
                : "FORMELFEIL\n\n",
        EditionCaption(false), MB_OK);
  return false;
}

void Cwm_MOLCLC2Dlg::LoadSelectedNamedFormula() {
  std::vector<std::string> fields;
  // A negative return means no entry was fetched, so the fields keep their text.
  if (editor_.FetchSelected(fields) < 0) return;
  // A record with fewer fields is padded with empty strings, so both indices below exist.
  fields.resize(kNamedFormulaRecordFields);
  SetDlgItemText(IDC_MOLCLC2_NAME, fields[kNamedFormulaNameField - 1]);
  SetDlgItemText(IDC_MOLCLC2_FORMULA, fields[kNamedFormulaFormulaField - 1]);
}
