/*
 * Runs the search window of the inorganic compounds. The constructor maps each control to a
 * handler. Focusing one of the twelve fields makes its record field (2 to 13) the search key in
 * g_CompoundSearchKey and empties the other fields. Search reads that field's text, builds the
 * options from the global settings and the catalogue file read anew, and shows the text of
 * ::SearchCompounds. The tolerance is kept in thousandths and taken from its field on the focus,
 * change and kill-focus notifications. On activation the window reloads when the editor has
 * rewritten the file.
 */
#include "database/searchin.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "database/compoundsearch.h"
#include "platform/app.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"

// Entry k is the field of record field COMPOUND_NAME + k, so every lookup indexes it with field -
// COMPOUND_NAME; with key 3 (Focused<3>, the formula) the index is 1, IDC_SIN_FORMULA.
const ControlId kCompoundFieldIds[12] = {IDC_SIN_NAME,        IDC_SIN_FORMULA,        IDC_SIN_CAS,
                                         IDC_SIN_APPEARANCE,  IDC_SIN_FORMULA_WEIGHT, IDC_SIN_MELTING,
                                         IDC_SIN_BOILING,     IDC_SIN_DENSITY,        IDC_SIN_SOLUBILITY,
                                         IDC_SIN_QUALITATIVE, IDC_SIN_MISC1,          IDC_SIN_MISC2};

// Bound in this order to m_Labels[0..11]; SearchCompounds takes a field's label text from here to
// name it in the refusal box.
const CompoundFieldLabel kCompoundFieldLabels[12] = {{IDC_COMPOUND_LABEL_NAME, "Name"},
                                                     {IDC_COMPOUND_LABEL_FORMULA, "Formula"},
                                                     {IDC_COMPOUND_LABEL_CAS, "CAS"},
                                                     {IDC_COMPOUND_LABEL_APPEARANCE, "Appearance"},
                                                     {IDC_COMPOUND_LABEL_FORMULA_WEIGHT, "Formula Weight"},
                                                     {IDC_COMPOUND_LABEL_MELTING, "Melting point"},
                                                     {IDC_COMPOUND_LABEL_BOILING, "Boiling point"},
                                                     {IDC_COMPOUND_LABEL_DENSITY, "Density"},
                                                     {IDC_COMPOUND_LABEL_SOLUBILITY, "Solubility in water"},
                                                     {IDC_COMPOUND_LABEL_QUALITATIVE, "Qual. solubility"},
                                                     {IDC_COMPOUND_LABEL_MISC1, "Misc.(1)"},
                                                     {IDC_COMPOUND_LABEL_MISC2, "Misc.(2)"}};

// Zero leaves SearchCompounds without a search, and the toggles and tolerance tracking then do not
// search.
int g_CompoundSearchKey = 0;

namespace {

constexpr size_t kToleranceChars = 69;

// The labels after the fields' own.
const ControlId kOtherLabelIds[9] = {
    IDC_SIN_TOLERANCE_SIGN,  IDC_SIN_UNIT_FORMULA_WEIGHT, IDC_SIN_DEGREE_MELTING,
    IDC_SIN_CELSIUS_MELTING, IDC_SIN_DEGREE_BOILING,      IDC_SIN_CELSIUS_BOILING,
    IDC_SIN_UNIT_DENSITY,    IDC_SIN_UNIT_SOLUBILITY,     IDC_SIN_LABEL_RESULT};

// The tolerance is stored as an integer in thousandths and shown divided by 1000 with "%G": 50
// shows "0.05", 1500 shows "1.5".
std::string ToleranceText() {
  char text[64];
  std::snprintf(text, sizeof text, "%G", g_CompoundSearchTolerance / 1000.0);
  return text;
}

}  // namespace

// Runs the editor's template "SEARCHINO2" modally over the given parent.
int RunCompoundEditorDialog(VWindow* parent) { return RunModalDialog("SEARCHINO2", parent); }

// ---- The generated base ----------------------------------------------------------------

Cwm_SEARCHINORG1BaseDlg::Cwm_SEARCHINORG1BaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_SEARCHINORG1BaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_SIN_LIST, this);
  for (int k = 0; k < 12; ++k) m_Fields[k].SubclassDlgItem(kCompoundFieldIds[k], this);
  m_Tolerance.SubclassDlgItem(IDC_SIN_TOLERANCE, this);
  m_Result.SubclassDlgItem(IDC_SIN_RESULT, this);
  const ControlId buttons[5] = {IDC_SIN_SEARCH, IDC_SIN_ERASE, IDC_SIN_EDIT, IDC_SIN_HELP, IDC_CANCEL};
  for (int k = 0; k < 5; ++k) m_Buttons[k].SubclassDlgItem(buttons[k], this);
  const ControlId checks[3] = {IDC_SIN_NUMERIC, IDC_SIN_CASE, IDC_SIN_COMPRESSED};
  for (int k = 0; k < 3; ++k) m_Checks[k].SubclassDlgItem(checks[k], this);
  m_Groups[0].SubclassDlgItem(IDC_SIN_GROUP_NUMERIC_FIELDS, this);
  m_Groups[1].SubclassDlgItem(IDC_SIN_GROUP_LIST, this);
  for (int k = 0; k < 12; ++k) m_Labels[k].SubclassDlgItem(kCompoundFieldLabels[k].id, this);
  // The other labels follow from index 12 in kOtherLabelIds order, so index 14 is the melting
  // degree sign and 16 the boiling one; StyleControls styles those two indices, and reordering
  // that array would restyle other labels.
  for (int k = 0; k < 9; ++k) m_Labels[12 + k].SubclassDlgItem(kOtherLabelIds[k], this);
}

void Cwm_SEARCHINORG1BaseDlg::StyleControls() {
  for (CUserStatic& c : m_Labels) StyleStandardBold(c);
  for (CUserButton& c : m_Checks) StyleStandardBold(c);
  for (CUserButton& c : m_Groups) StyleStandardBold(c);
  for (CUserButton& c : m_Buttons) ArialBold(c);
  for (CUserEdit& c : m_Fields) {
    StyleWhite(c, OPAQUE);
    ArialBold(c);
  }
  StyleWhite(m_Tolerance, OPAQUE);
  ArialBold(m_Tolerance);
  StyleWhite(m_List, OPAQUE);
  ArialBold(m_List);
  // Fixed pitch, so that the values of the result stand in their columns.
  StyleWhite(m_Result, OPAQUE);
  Fixedsys(m_Result, -11);
  // The raised "o" of the degree marks.
  ArialBold(m_Labels[14], -9);
  ArialBold(m_Labels[16], -9);
}

// ---- The search window --------------------------------------------------------------------

Cwm_SEARCHINORG1Dlg::Cwm_SEARCHINORG1Dlg(const char* templateName, VWindow* parent)
    : Cwm_SEARCHINORG1BaseDlg(templateName, parent) {
  // A double-click on a name shows that compound's record.
  MapNotification(IDC_SIN_LIST, NOTIFY_DBLCLK, &Cwm_SEARCHINORG1Dlg::ShowCompoundRecord);
  // The template argument is the record field number, not the array index, so each field must keep
  // the number of its place in kCompoundFieldIds plus COMPOUND_NAME.
  MapNotification(IDC_SIN_NAME, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<2>);
  MapNotification(IDC_SIN_FORMULA, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<3>);
  MapNotification(IDC_SIN_CAS, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<4>);
  MapNotification(IDC_SIN_APPEARANCE, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<5>);
  MapNotification(IDC_SIN_FORMULA_WEIGHT, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<6>);
  MapNotification(IDC_SIN_MELTING, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<7>);
  MapNotification(IDC_SIN_BOILING, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<8>);
  MapNotification(IDC_SIN_DENSITY, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<9>);
  MapNotification(IDC_SIN_SOLUBILITY, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<10>);
  MapNotification(IDC_SIN_QUALITATIVE, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<11>);
  MapNotification(IDC_SIN_MISC1, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<12>);
  MapNotification(IDC_SIN_MISC2, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::Focused<13>);
  MapCommand(IDC_SIN_NUMERIC, &Cwm_SEARCHINORG1Dlg::ToggleNumericSearch);
  MapCommand(IDC_SIN_CASE, &Cwm_SEARCHINORG1Dlg::ToggleCaseSensitive);
  MapCommand(IDC_SIN_COMPRESSED, &Cwm_SEARCHINORG1Dlg::ToggleCompressedView);
  // Focus, change and kill-focus together let a refused entry fall back to the tolerance held when
  // the field was entered.
  MapNotification(IDC_SIN_TOLERANCE, NOTIFY_SETFOCUS, &Cwm_SEARCHINORG1Dlg::RememberTolerance);
  MapNotification(IDC_SIN_TOLERANCE, NOTIFY_CHANGE, &Cwm_SEARCHINORG1Dlg::TrackSearchTolerance);
  MapNotification(IDC_SIN_TOLERANCE, NOTIFY_KILLFOCUS, &Cwm_SEARCHINORG1Dlg::CommitSearchTolerance);
  MapCommand(IDC_SIN_SEARCH, &Cwm_SEARCHINORG1Dlg::SearchCompounds);
  MapCommand(IDC_SIN_ERASE, &Cwm_SEARCHINORG1Dlg::ClearFieldsForErase);
  MapCommand(IDC_SIN_EDIT, &Cwm_SEARCHINORG1Dlg::EditCompounds);
  MapCommand(IDC_SIN_HELP, &Cwm_SEARCHINORG1Dlg::ShowCompoundSearchHelp);
}

int Cwm_SEARCHINORG1Dlg::UserInit() {
  LoadCompoundNames();
  return 1;
}

bool Cwm_SEARCHINORG1Dlg::ReadCompoundFile(std::vector<std::string>& lines) {
  return ReadListFile(this, kCompoundFilePath, lines, IsEnglish(), "VALDRO", &unreadableSaid_);
}

// The list shows each record's name field in file order, and the first name is selected only when
// there is at least one record.
void Cwm_SEARCHINORG1Dlg::LoadCompoundNames() {
  std::vector<std::string> lines;
  ReadCompoundFile(lines);
  RecordFile file;
  file.SetLines(std::move(lines));
  m_List.ResetContent();
  m_List.AddStrings(ListEntries(file, COMPOUND_NAME));
  if (file.RecordCount() > 0) m_List.SetCurSel(0);
  SayListCut(this, kCompoundFilePath, file.RecordCount(), IsEnglish(), "VALDRO", listCutSaid_);
  // Without English the template's own texts stay.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SEARCH INORGANIC COMPOUNDS");
    for (const CompoundFieldLabel& label : kCompoundFieldLabels) SetDlgItemText(label.id, label.english);
    static const std::pair<ControlId, const char*> kEnglish[] = {
        {IDC_SIN_GROUP_LIST, "Name - Compounds"},
        {IDC_SIN_NUMERIC, "Numeric Search"},
        {IDC_SIN_SEARCH, "Search"},
        {IDC_SIN_ERASE, "Erase text"},
        {IDC_SIN_EDIT, "Edit Compounds"},
        {IDC_SIN_HELP, "Help"},
        {IDC_SIN_LABEL_RESULT, "Search results"},
        {IDC_SIN_CASE, "Case sensitivity"},
        {IDC_SIN_COMPRESSED, "Compressed search result view"}};
    for (const auto& [id, text] : kEnglish) SetDlgItemText(id, text);
  }
  // The options live in globals that outlive the window, so each opening shows their current
  // state; only the value 1 shows as checked.
  CheckDlgButton(IDC_SIN_CASE, g_CompoundSearchCaseSensitive == 1);
  CheckDlgButton(IDC_SIN_NUMERIC, g_CompoundSearchNumeric == 1);
  CheckDlgButton(IDC_SIN_COMPRESSED, g_CompoundSearchCompressed == 1);
  SetDlgItemText(IDC_SIN_TOLERANCE, ToleranceText());
  // Sets the fallback for a refused tolerance to the value now shown.
  toleranceOnEntry_ = g_CompoundSearchTolerance;
}

// The others are emptied before the key is set, so only the field that is searched holds text.
void Cwm_SEARCHINORG1Dlg::SelectSearchKey(int field) {
  ClearOtherSearchFields(field);
  g_CompoundSearchKey = field;
}

// Passing 0 keeps no field, since the loop runs only over field numbers COMPOUND_NAME to
// COMPOUND_LAST_FIELD; the result text is emptied too.
void Cwm_SEARCHINORG1Dlg::ClearOtherSearchFields(int keptField) {
  for (int f = COMPOUND_NAME; f <= COMPOUND_LAST_FIELD; ++f)
    if (f != keptField) SetDlgItemText(kCompoundFieldIds[f - COMPOUND_NAME], "");
  SetDlgItemText(IDC_SIN_RESULT, "");
}

// Leaves g_CompoundSearchKey as it is.
void Cwm_SEARCHINORG1Dlg::ClearFieldsForErase() { ClearOtherSearchFields(0); }

void Cwm_SEARCHINORG1Dlg::SearchCompounds() {
  // Emptied first, so that every early return leaves no stale result.
  SetDlgItemText(IDC_SIN_RESULT, "");
  int key = g_CompoundSearchKey;
  if (key < COMPOUND_NAME || key > COMPOUND_LAST_FIELD) return;
  // The term is cut to kCompoundFieldChars before it reaches the search.
  std::string term = GetDlgItemText(kCompoundFieldIds[key - COMPOUND_NAME]).substr(0, kCompoundFieldChars);
  CompoundSearchOptions options;
  options.caseSensitive = g_CompoundSearchCaseSensitive == 1;
  options.numeric = g_CompoundSearchNumeric == 1;
  options.compressed = g_CompoundSearchCompressed == 1;
  options.toleranceThousandths = g_CompoundSearchTolerance;
  // A file that cannot be read is no catalogue without a match: no count.
  std::vector<std::string> lines;
  if (!ReadCompoundFile(lines)) {
    SetDlgItemText(IDC_SIN_RESULT, UnreadableFileText(IsEnglish()));
    return;
  }
  // The leading :: calls the free search function, which this member's own name would otherwise
  // hide.
  CompoundSearchResult result = ::SearchCompounds(lines, key, term, options);
  // A numeric search reads its term whole: one that is no number is named
  // with its field's label.
  if (result.unreadableNumber)
    RefuseNumberField(this, kCompoundFieldIds[key - COMPOUND_NAME],
                      GetDlgItemText(kCompoundFieldLabels[key - COMPOUND_NAME].id), "VALDRO");
  // The result is still shown after a refused number, once the box has been closed.
  SetDlgItemText(IDC_SIN_RESULT, result.text);
}

void Cwm_SEARCHINORG1Dlg::ShowCompoundRecord() {
  int sel = m_List.GetCurSel();
  std::string name = sel >= 0 ? m_List.GetText(sel) : std::string();
  // Clearing comes before the name is set; in the other order the clear would empty the name
  // again.
  ClearOtherSearchFields(0);
  g_CompoundSearchKey = COMPOUND_NAME;
  // With no selection (-1) the name is empty and the search runs with an empty term.
  SetDlgItemText(IDC_SIN_NAME, name);
  SearchCompounds();
}

void Cwm_SEARCHINORG1Dlg::RememberTolerance() { toleranceOnEntry_ = g_CompoundSearchTolerance; }

// While it is typed, the tolerance follows every text that is a number.
void Cwm_SEARCHINORG1Dlg::TrackSearchTolerance() {
  // When the text is no number, the tolerance stays as it was; the refusal waits for
  // CommitSearchTolerance.
  if (g_CompoundSearchKey == 0) return;
  ReadTypedTolerance();
}

bool Cwm_SEARCHINORG1Dlg::ReadTypedTolerance() {
  // The text is cut to kToleranceChars before it is read, and a number read is written straight
  // into g_CompoundSearchTolerance.
  return ReadToleranceThousandths(GetDlgItemText(IDC_SIN_TOLERANCE).substr(0, kToleranceChars),
                                  g_CompoundSearchTolerance);
}

void Cwm_SEARCHINORG1Dlg::CommitSearchTolerance() {
  if (ReadTypedTolerance()) {
    // The field is rewritten from the stored thousandths, so a typed "0.050" shows as "0.05".
    SetDlgItemText(IDC_SIN_TOLERANCE, ToleranceText());
    toleranceOnEntry_ = g_CompoundSearchTolerance;
    return;
  }
  // The search keeps the tolerance it had, and the field what was typed,
  // for the user to mend.
  g_CompoundSearchTolerance = toleranceOnEntry_;
  // The box names the field by the current text of its sign label.
  RefuseNumberField(this, IDC_SIN_TOLERANCE, GetDlgItemText(IDC_SIN_TOLERANCE_SIGN), "VALDRO");
  RefuseLeave();  // Enter in the field then does not search
}

namespace {
// Any value other than 1 becomes 1, and 1 becomes 0.
void Toggle(int& option) { option = option == 1 ? 0 : 1; }
}  // namespace

void Cwm_SEARCHINORG1Dlg::ToggleCaseSensitive() {
  Toggle(g_CompoundSearchCaseSensitive);
  // The result is redone at once with the new option only while a field is the key.
  if (g_CompoundSearchKey) SearchCompounds();
}

void Cwm_SEARCHINORG1Dlg::ToggleNumericSearch() {
  Toggle(g_CompoundSearchNumeric);
  if (g_CompoundSearchKey) SearchCompounds();
}

void Cwm_SEARCHINORG1Dlg::ToggleCompressedView() {
  Toggle(g_CompoundSearchCompressed);
  if (g_CompoundSearchKey) SearchCompounds();
}

void Cwm_SEARCHINORG1Dlg::OnActivate(int state) {
  // Reloads before the base handles the activation.
  ReloadCompoundSearch();
  Cwm_SEARCHINORG1BaseDlg::OnActivate(state);
}

void Cwm_SEARCHINORG1Dlg::ReloadCompoundSearch() {
  // The editor sets 1 when it opens and 2 after each rewrite, so only a rewrite reloads.
  if (g_EditorDataChanged <= 1) return;
  // Reset to 0 first, so one save reloads once and later activations do nothing.
  g_EditorDataChanged = 0;
  LoadCompoundNames();
  // The old key and result may refer to records that have changed, so both are dropped.
  g_CompoundSearchKey = 0;
  ClearOtherSearchFields(0);
}

void Cwm_SEARCHINORG1Dlg::ShowCompoundSearchHelp() {
  ShowMessageBox(this,
                 "Compressed search result: View only specific searched constant/property + "
                 "compound name\n",
                 "Help - VALDRO Studio search", MB_OK);
}

void Cwm_SEARCHINORG1Dlg::EditCompounds() { RunCompoundEditorDialog(this); }

// Creates this class for the template "SEARCHINORG1".
VALDRO_REGISTER_DIALOG(Cwm_SEARCHINORG1Dlg, "SEARCHINORG1");
