/*
 * Edits the inorganic compound file through the shared RecordListEditor, with the name as a key
 * compared without regard to case. Before any add, the dialog checks the typed data. The formula
 * must give the formula engine a positive value, and each searched numeric field must be a number
 * the search reads back as typed. Just before every rewrite, the beforeRewrite hook sets
 * g_EditorDataChanged to 2; for all operations except Delete it also normalises the formula and
 * fills in the weight computed from it. g_EditorDataChanged is set to 1 when the list is loaded.
 */
#include "database/search1.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/elements.h"
#include "core/formula.h"
#include "core/textutil.h"
#include "database/compoundsearch.h"
#include "database/searchin.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

namespace {

// The labels after the fields' own.
const ControlId kOtherLabelIds[7] = {
    IDC_SI2_UNIT_FORMULA_WEIGHT, IDC_SI2_DEGREE_MELTING, IDC_SI2_CELSIUS_MELTING, IDC_SI2_DEGREE_BOILING,
    IDC_SI2_CELSIUS_BOILING,     IDC_SI2_UNIT_DENSITY,   IDC_SI2_UNIT_SOLUBILITY};

// The engine's value for a formula without blanks; kind receives the result
// kind. The engine removes blanks in place and may write past the text, so it
// works on a copy of its own size.
float FormulaValue(const std::string& formula, std::int32_t* kind) {
  // A formula longer than the engine takes returns -1 without calling the engine, so callers treat
  // it as refused.
  if (formula.size() > static_cast<size_t>(kFormulaMaxChars)) return -1.0f;
  // The zero fill supplies the terminating NUL after the copied text.
  std::vector<char> buffer(kFormulaRewriteBufferSize + 1, '\0');
  std::memcpy(buffer.data(), formula.data(), formula.size());
  FormulaCounts counts;
  // The counts, isotope flags, charge and second value are outputs that go unused here.
  std::uint8_t isotopeFlags[kFormulaElements];
  float charge = 0.0f, second = 0.0f;
  *kind = 0;
  return ParseFormulaMass(&counts, kFormulaModeNormal, buffer.data(), isotopeFlags, 0, 3, kind, &charge,
                          &second);
}

// The parameter is taken by value, so the blanks are removed from a copy.
std::string WithoutBlanks(std::string text) {
  RemoveBlanks(text);
  return text;
}

}  // namespace

std::string CompoundFormulaWeight(const std::string& formula) {
  std::int32_t kind = 0;
  float value = FormulaValue(formula, &kind);
  // The negated comparison also refuses NaN. A kind of 3 or more gives no weight, even when the
  // value is positive.
  if (!(value > 0.0f) || kind >= 3) return "";
  char text[64];
  // %g keeps six significant digits, so 58.442771 becomes "58.4428".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool CompoundFormulaAccepted(const std::string& typed) {
  std::int32_t kind = 0;
  // The text is cut to the field's length and stripped of blanks, as FillFormulaWeight does, so
  // the check sees the formula that will be stored. Any result kind is accepted here.
  return FormulaValue(WithoutBlanks(typed.substr(0, kCompoundFieldChars)), &kind) > 0.0f;
}

RecordEditorConfig CompoundEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig(kCompoundFilePath, RecordNoun::Name);
  c.keyField = COMPOUND_NAME;
  c.keyControl = IDC_SI2_NAME;
  // The name is taken as it is stored, for list, duplicate test and file.
  c.keyReadLength = kCompoundFieldChars;
  c.blankKeyInControl = false;
  // The empty first spec leaves the record's first line unbound; the field ids follow it in order.
  c.fields.push_back(F());
  for (ControlId id : kCompoundFieldIds)
    c.fields.push_back(F(id, kCompoundFieldChars, id == IDC_SI2_FORMULA ? F::REMOVE_BLANKS : 0u));
  // Pads the layout with empty specs to the full record length.
  c.fields.resize(COMPOUND_RECORD_FIELDS);
  // Names a user chose.
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  return c;
}

// ---- The generated base ----------------------------------------------------------------

Cwm_SEARCHINO2BaseDlg::Cwm_SEARCHINO2BaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_SEARCHINO2BaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_SI2_LIST, this);
  // There are twelve fields, six buttons and four group boxes. The first twelve labels belong to
  // the fields and the last seven are unit and degree labels.
  for (int k = 0; k < 12; ++k) m_Fields[k].SubclassDlgItem(kCompoundFieldIds[k], this);
  const ControlId buttons[6] = {IDC_SI2_BEFORE, IDC_SI2_AFTER, IDC_SI2_REPLACE,
                                IDC_SI2_DELETE, IDC_SI2_ERASE, IDC_CANCEL};
  for (int k = 0; k < 6; ++k) m_Buttons[k].SubclassDlgItem(buttons[k], this);
  const ControlId groups[4] = {IDC_SI2_GROUP_NUMERIC, IDC_SI2_GROUP_SAVE, IDC_SI2_GROUP_EDIT_LIST,
                               IDC_SI2_GROUP_LIST};
  for (int k = 0; k < 4; ++k) m_Groups[k].SubclassDlgItem(groups[k], this);
  for (int k = 0; k < 12; ++k) m_Labels[k].SubclassDlgItem(kCompoundFieldLabels[k].id, this);
  for (int k = 0; k < 7; ++k) m_Labels[12 + k].SubclassDlgItem(kOtherLabelIds[k], this);
}

void Cwm_SEARCHINO2BaseDlg::StyleControls() {
  for (CUserStatic& c : m_Labels) StyleStandardBold(c);
  for (CUserButton& c : m_Groups) StyleStandardBold(c);
  for (CUserButton& c : m_Buttons) ArialBold(c);
  for (CUserEdit& c : m_Fields) {
    StyleWhite(c, OPAQUE);
    ArialBold(c);
  }
  // The computed formula weight is no field to type into.
  StyleStandard(m_Fields[COMPOUND_FORMULA_WEIGHT - COMPOUND_NAME]);
  StyleWhite(m_List, OPAQUE);
  ArialBold(m_List);
  // Labels 13 and 15 are the degree signs for melting and boiling, drawn smaller.
  ArialBold(m_Labels[13], -9);
  ArialBold(m_Labels[15], -9);
}

// ---- The editor ---------------------------------------------------------------------------

Cwm_SEARCHINO2Dlg::Cwm_SEARCHINO2Dlg(const char* templateName, VWindow* parent)
    : Cwm_SEARCHINO2BaseDlg(templateName, parent), editor_(EditorConfig(), view_) {
  MapNotification(IDC_SI2_LIST, NOTIFY_DBLCLK, &Cwm_SEARCHINO2Dlg::ShowCompoundForEdit);
  MapCommand(IDC_SI2_BEFORE, &Cwm_SEARCHINO2Dlg::AddCompoundBefore);
  MapCommand(IDC_SI2_AFTER, &Cwm_SEARCHINO2Dlg::AddCompoundAfter);
  MapCommand(IDC_SI2_REPLACE, &Cwm_SEARCHINO2Dlg::AddCompoundReplace);
  MapCommand(IDC_SI2_DELETE, &Cwm_SEARCHINO2Dlg::WriteCompoundFile);
  MapCommand(IDC_SI2_ERASE, &Cwm_SEARCHINO2Dlg::EraseCompoundFields);
}

RecordEditorConfig Cwm_SEARCHINO2Dlg::EditorConfig() {
  RecordEditorConfig c = CompoundEditorConfig();
  // The lambda captures this, so the config must stay with this dialog's editor.
  c.beforeRewrite = [this](RecordOperation op) {
    g_EditorDataChanged = 2;
    // A delete writes no typed data, so only adds recompute the weight.
    if (op != RecordOperation::Delete) FillFormulaWeight();
  };
  return c;
}

int Cwm_SEARCHINO2Dlg::UserInit() {
  LoadCompoundEditorList();
  return 1;
}

void Cwm_SEARCHINO2Dlg::LoadCompoundEditorList() {
  g_EditorDataChanged = 1;
  editor_.Load();
  if (!IsEnglish()) return;
  SetWindowText("VALDRO Studio - SEARCH INORGANIC COMPOUNDS - EDIT COMPOUNDS");
  for (const CompoundFieldLabel& label : kCompoundFieldLabels) SetDlgItemText(label.id, label.english);
  static const std::pair<ControlId, const char*> kEnglish[] = {
      {IDC_SI2_GROUP_LIST, "Name - Compounds"},
      // the editor computes the weight when it saves
      {IDC_COMPOUND_LABEL_FORMULA_WEIGHT, "Form.Weight(aut.)"},
      {IDC_SI2_GROUP_NUMERIC, "Numerical search data"},
      {IDC_SI2_BEFORE, "Before"},
      {IDC_SI2_AFTER, "After"},
      {IDC_SI2_REPLACE, "Replace"},
      {IDC_SI2_DELETE, "Delete"},
      {IDC_SI2_GROUP_SAVE, "Save"},
      {IDC_SI2_GROUP_EDIT_LIST, "Edit list box"},
      {IDC_SI2_ERASE, "Erase text"}};
  for (const auto& [id, text] : kEnglish) SetDlgItemText(id, text);
}

void Cwm_SEARCHINO2Dlg::ShowCompoundForEdit() {
  std::vector<std::string> fields;
  if (editor_.FetchSelected(fields) < 0) return;
  // Padding lets fields[f - 1] be read for every field up to COMPOUND_LAST_FIELD, and missing
  // lines show empty.
  fields.resize(COMPOUND_LAST_FIELD);
  for (int f = COMPOUND_NAME; f <= COMPOUND_LAST_FIELD; ++f)
    SetDlgItemText(kCompoundFieldIds[f - COMPOUND_NAME], fields[f - 1]);
}

void Cwm_SEARCHINO2Dlg::AddCompound(RecordOperation op) {
  // Returning false stops the add before anything is written.
  editor_.Add(op, [this](std::string&) {
    if (!CompoundFormulaAccepted(GetDlgItemText(IDC_SI2_FORMULA))) {
      view_.ShowMessage(IsEnglish() ? "CHEMICAL FORMULA ERROR\n\n" : "FEIL I KJEMISK FORMEL\n\n", "VALDRO",
                        RECORD_MB_OK);
      return false;
    }
    // The typed values of the searched fields (the formula weight is
    // computed): each must be found again by the number it was typed with.
    for (int f = COMPOUND_FORMULA_WEIGHT + 1; f <= COMPOUND_SOLUBILITY; ++f) {
      // These are the fields from just after the formula weight through solubility, the ones the
      // search compares numerically.
      const ControlId id = kCompoundFieldIds[f - COMPOUND_NAME];
      const std::string typed = GetDlgItemText(id).substr(0, kCompoundFieldChars);
      if (IsSearchableCompoundValue(typed)) continue;
      const bool english = IsEnglish();
      std::string why = english ? "A value is one number, perhaps after <, > or ~ and before a note: "
                                  "801, >50, 1465 (sublimes)."
                                : "En verdi er ett tall, eventuelt etter <, > eller ~ og foran en "
                                  "merknad: 801, >50, 1465 (sublimerer).";
      // A number the search would read as another ("1.5e3" as 1.5): the
      // form it takes.
      const std::string form = SearchableCompoundNumber(typed);
      if (!form.empty())
        why = english ? "A power of ten takes a capital E and no plus sign: write " + form + "."
                      : "En tierpotens skrives med stor E og uten plusstegn: skriv " + form + ".";
      // The label text is read from the dialog, so the message names the field in the language now
      // shown.
      RefuseFieldWithReason(this, id, GetDlgItemText(kCompoundFieldLabels[f - COMPOUND_NAME].id), why,
                            "VALDRO");
      // Only the first refused field is reported, and the focus moves to it.
      GotoDlgCtrl(id);
      return false;
    }
    return true;
  });
}

void Cwm_SEARCHINO2Dlg::FillFormulaWeight() {
  std::string formula = WithoutBlanks(GetDlgItemText(IDC_SI2_FORMULA).substr(0, kCompoundFieldChars));
  // The normalised formula is written back, so the edit shows what is stored.
  SetDlgItemText(IDC_SI2_FORMULA, formula);
  // The weight comes out empty when CompoundFormulaWeight finds no usable value.
  SetDlgItemText(IDC_SI2_FORMULA_WEIGHT, CompoundFormulaWeight(formula));
}

void Cwm_SEARCHINO2Dlg::AddCompoundBefore() { AddCompound(RecordOperation::Before); }
void Cwm_SEARCHINO2Dlg::AddCompoundAfter() { AddCompound(RecordOperation::After); }
void Cwm_SEARCHINO2Dlg::AddCompoundReplace() { AddCompound(RecordOperation::Replace); }
void Cwm_SEARCHINO2Dlg::WriteCompoundFile() { editor_.Delete(); }

void Cwm_SEARCHINO2Dlg::EraseCompoundFields() {
  // This also clears the computed weight, which the next save refills.
  for (ControlId id : kCompoundFieldIds) SetDlgItemText(id, "");
}

VALDRO_REGISTER_DIALOG(Cwm_SEARCHINO2Dlg, "SEARCHINO2");
