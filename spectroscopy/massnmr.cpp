/*
 * Builds the record layout for the proton or carbon shift file and runs the dialog that edits it
 * through the shared list editor. The constructor builds editor_ from g_SpectroReferenceKind, so
 * the kind must be set before the dialog is created, and the file then stays fixed for the
 * dialog's life. Before, After, Replace and Delete all go through Run with CheckShifts as the
 * check. A double-click copies the selected record into the 48 edit fields, and Erase blanks them.
 */
#include "spectroscopy/massnmr.h"

#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "spectroscopy/refeditor.h"
#include "spectroscopy/massirda.h"
#include "spectroscopy/masssp.h"
#include "shell/service.h"

namespace {

const ControlId kLabelIds[3] = {IDC_MNM_LABEL_NAME, IDC_MNM_LABEL_COMMENT, IDC_MNM_LABEL_TOLERANCE};
const ControlId kButtonIds[9] = {IDC_MNM_RANGE_GROUP, IDC_MNM_EDIT_GROUP, IDC_MNM_ADD_GROUP,
                                 IDC_MNM_BEFORE,      IDC_MNM_AFTER,      IDC_MNM_REPLACE,
                                 IDC_MNM_DELETE,      IDC_MNM_ERASE,      IDC_CANCEL};

// Kind 4 picks the carbon file and title; every other value, 0 and 3 included, gives the proton
// ones.
bool IsCarbon(int kind) { return kind == 4; }

// Field 0 the tolerance, 1 to 45 the shifts, named as the window shows
// them: the tolerance by its label, a shift by its place in the three
// columns of fifteen under the range group.
std::string NmrShiftFieldName(int field, bool english) {
  if (field == 0) return "+/-";
  // Fields are numbered down each column: field 17 gives column 16 / 15 + 1 = 2 and row 16 % 15 +
  // 1 = 2, and field 45 gives column 3, row 15.
  const std::string column = std::to_string((field - 1) / 15 + 1);
  const std::string row = std::to_string((field - 1) % 15 + 1);
  return english ? "Resonance range, column " + column + ", row " + row
                 : "Resonansomr\xE5"
                   "de, kolonne " +
                       column + ", rad " + row;
}

// Value field k of the 46 that are checked: 0 the tolerance, then the shifts.
ControlId CheckedValueField(int k) { return k == 0 ? IDC_MNM_TOLERANCE : NmrShiftField(k - 1); }

}  // namespace

RecordEditorConfig NmrShiftEditorConfig(int kind) {
  using F = RecordFieldSpec;
  const std::string file = std::string("dats\\datfiles\\atomdata\\") + (IsEnglish() ? "en" : "no") +
                           (IsCarbon(kind) ? "cnmr.dat" : "hnmr.dat");
  RecordEditorConfig c = MakeRecordEditorConfig(file, RecordNoun::Element);
  c.keyField = 1;
  c.keyControl = IDC_MNM_NAME;
  // With the 45 shifts and the trailing F() these make 49 specs, one for each record line from 1
  // to 49, each value read up to 251 characters.
  c.fields = {F(IDC_MNM_NAME, 251), F(IDC_MNM_COMMENT, 251), F(IDC_MNM_TOLERANCE, 251)};
  for (int k = 0; k < 45; ++k) c.fields.push_back(F(NmrShiftField(k), 251));
  c.fields.push_back(F());
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  return c;
}

// ---- The generated base --------------------------------------------------------------------

Cwm_MASSNMRBaseDlg::Cwm_MASSNMRBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_MASSNMRBaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_MNM_LIST, this);
  m_Edits[0].SubclassDlgItem(IDC_MNM_NAME, this);
  m_Edits[1].SubclassDlgItem(IDC_MNM_COMMENT, this);
  m_Edits[2].SubclassDlgItem(IDC_MNM_TOLERANCE, this);
  // Shift k lands in m_Edits[3 + k], so indices 3 to 47 hold shifts 1 to 45.
  for (int k = 0; k < 45; ++k) m_Edits[3 + k].SubclassDlgItem(NmrShiftField(k), this);
  for (int k = 0; k < 3; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
  for (int k = 0; k < 9; ++k) m_Buttons[k].SubclassDlgItem(kButtonIds[k], this);
}

void Cwm_MASSNMRBaseDlg::StyleControls() { StyleReferenceEditor(m_List, m_Edits, m_Labels, m_Buttons); }

// ---- The editor ----------------------------------------------------------------------------

Cwm_MASSNMRDlg::Cwm_MASSNMRDlg(const char* templateName, VWindow* parent)
    : Cwm_MASSNMRBaseDlg(templateName, parent), editor_(NmrShiftEditorConfig(g_SpectroReferenceKind), view_) {
  MapHandler(IDC_MNM_BEFORE, NOTIFY_CLICKED, [this] { AddNmrShiftGroup(RecordOperation::Before); });
  MapHandler(IDC_MNM_AFTER, NOTIFY_CLICKED, [this] { AddNmrShiftGroup(RecordOperation::After); });
  MapHandler(IDC_MNM_REPLACE, NOTIFY_CLICKED, [this] { AddNmrShiftGroup(RecordOperation::Replace); });
  // Delete is routed through the same Run call, with the same check, as the three add operations.
  MapHandler(IDC_MNM_DELETE, NOTIFY_CLICKED, [this] { AddNmrShiftGroup(RecordOperation::Delete); });
  MapNotification(IDC_MNM_LIST, NOTIFY_DBLCLK, &Cwm_MASSNMRDlg::ShowNmrShiftGroup);
  MapCommand(IDC_MNM_ERASE, &Cwm_MASSNMRDlg::EraseNmrShiftFields);
}

Cwm_MASSNMRDlg::~Cwm_MASSNMRDlg() = default;

int Cwm_MASSNMRDlg::UserInit() {
  editor_.Load();
  // The title re-reads the global, so it matches the file chosen in the constructor only while the
  // kind has not changed since.
  const bool carbon = IsCarbon(g_SpectroReferenceKind);
  if (IsEnglish()) {
    SetWindowText(carbon ? "VALDRO Studio - SPECTROSCOPY - C[13] DATA"
                         : "VALDRO Studio - SPECTROSCOPY - H[1] DATA");
    SetDlgItemText(IDC_MNM_LABEL_NAME, "Assignment :");
    SetDlgItemText(IDC_MNM_LABEL_COMMENT, "Comment :");
    SetDlgItemText(IDC_MNM_RANGE_GROUP, "Resonance range (ppm)");
    SetDlgItemText(IDC_MNM_ADD_GROUP, "Add assignment");
    SetEnglishListButtons(*this, IDC_MNM_EDIT_GROUP, IDC_MNM_ERASE);
  } else {
    SetWindowText(carbon ? "SPEKTROSKOPI - C[13] DATA" : "SPEKTROSKOPI - H[1] DATA");
  }
  return 1;
}

void Cwm_MASSNMRDlg::AddNmrShiftGroup(RecordOperation op) {
  // The string Run passes is ignored; CheckShifts reads the fields from the window itself, and its
  // false answer refuses the operation.
  editor_.Run(op, [this](std::string&) { return CheckShifts(); });
}

// Every one of the 46 value fields is checked, the tolerance first; each
// finding replaces the one before, so the last one in field order is shown.
bool Cwm_MASSNMRDlg::CheckShifts() {
  enum { NONE, NUMBER_ERROR, OUT_OF_RANGE, NEGATIVE } finding = NONE;
  int refused = 0;          // the field whose number error is the finding
  std::string refusedText;  // its text as checked
  for (int k = 0; k < 46; ++k) {
    std::string text = GetDlgItemText(CheckedValueField(k)).substr(0, 35);
    RemoveBlanks(text);
    // A field left empty after the 35-character cut and blank removal is accepted.
    if (text.empty()) continue;
    double value = 0.0;
    if (IsReferenceNumberError(text, value)) {
      finding = NUMBER_ERROR;
      refused = k;
      refusedText = text;
    }
    // This check runs even after a number error in the same field, and a later field replaces an
    // earlier finding: a tolerance of "-2" gives NEGATIVE, but a shift of 2000 further on turns it
    // into OUT_OF_RANGE, and only that is reported. The bounds 1000 and -1000 themselves pass.
    if (value > 1000.0 || value < -1000.0) finding = OUT_OF_RANGE;
    // Only the tolerance must not be negative; 0 passes, and shifts may be negative.
    if (k == 0 && value < 0.0) finding = NEGATIVE;
  }
  if (finding == NONE) return true;
  const bool english = IsEnglish();
  if (finding == NUMBER_ERROR) {
    // The message names the field through NmrShiftFieldName, so a bad entry in field 17 is
    // reported in English as "Resonance range, column 2, row 2".
    RefuseFieldWithReason(this, CheckedValueField(refused), NmrShiftFieldName(refused, english),
                          RefusedNumberText(refusedText, english, NUMBER_SCAN_SINGLE),
                          EditionCaption(english));
    return false;
  }
  const char* text = "";
  // NONE and NUMBER_ERROR have already returned, so the default case is NEGATIVE.
  switch (finding) {
    case OUT_OF_RANGE: text = english ? "NUMBER TO HIGH/LOW \n\n" : "FOR H\xD8Y/LAV TALLVERDI\n\n"; break;
    default:
      text = english ? "THE +/- FIELD CAN'T CONTAIN A NEGATIVE NUMBER\n\n"
                     : "+/- FELTET SKAL INNEHOLDE ET POSITIVT TALL\n\n";
      break;
  }
  view_.ShowMessage(text, EditionCaption(english), RECORD_MB_OK);
  return false;
}

void Cwm_MASSNMRDlg::ShowNmrShiftGroup() {
  std::vector<std::string> fields;
  // A negative result from FetchSelected leaves every field as it was.
  if (editor_.FetchSelected(fields) < 0) return;
  std::vector<std::pair<size_t, ControlId>> lines = {
      {1, IDC_MNM_NAME}, {2, IDC_MNM_COMMENT}, {3, IDC_MNM_TOLERANCE}};
  for (int k = 0; k < 45; ++k) lines.push_back({4 + k, NmrShiftField(k)});
  ShowRecordLines(*this, fields, lines);
}

void Cwm_MASSNMRDlg::EraseNmrShiftFields() {
  SetDlgItemText(IDC_MNM_NAME, "");
  SetDlgItemText(IDC_MNM_COMMENT, "");
  SetDlgItemText(IDC_MNM_TOLERANCE, "");
  for (int k = 0; k < 45; ++k) SetDlgItemText(NmrShiftField(k), "");
}

// The spectroscopy window opens this one template name for both kinds.
VALDRO_REGISTER_DIALOG(Cwm_MASSNMRDlg, "MASSNMR");
