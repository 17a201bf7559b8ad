/*
 * Binds and runs the IR reference editor. IrRangeEditorConfig tells the shared record editor which
 * file to use and which control fills which record line. The base class subclasses and styles the
 * controls, and the dialog sends the four list buttons to editor_.Run with CheckRanges as the
 * check. CheckRanges reads the sixteen range fields and refuses the first faulty range with a
 * message; when every range passes, it swaps any reversed pair on screen. A double-click on the
 * list copies the selected record back into the fields, and Erase clears them.
 */
#include "spectroscopy/massirda.h"

#include <cstdlib>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "spectroscopy/refeditor.h"
#include "shell/service.h"

namespace {

// Index k binds m_Labels[k], so the two captions come first and the eight dashes follow in range
// order.
const ControlId kLabelIds[10] = {IDC_MIR_LABEL_NAME, IDC_MIR_LABEL_COMMENT, IDC_MIR_DASH_1, IDC_MIR_DASH_2,
                                 IDC_MIR_DASH_3,     IDC_MIR_DASH_4,        IDC_MIR_DASH_5, IDC_MIR_DASH_6,
                                 IDC_MIR_DASH_7,     IDC_MIR_DASH_8};
// Index k binds m_Buttons[k]; the order here is the order the buttons are passed on for styling.
const ControlId kButtonIds[9] = {IDC_MIR_RANGE_GROUP, IDC_MIR_EDIT_GROUP, IDC_MIR_ADD_GROUP,
                                 IDC_MIR_BEFORE,      IDC_MIR_AFTER,      IDC_MIR_REPLACE,
                                 IDC_MIR_DELETE,      IDC_MIR_ERASE,      IDC_CANCEL};

}  // namespace

bool IsReferenceNumberError(const std::string& blankFree, double& value) {
  // Any refusal by ReadTypedNumber counts as an error, whatever it left in value.
  if (!ReadTypedNumber(blankFree, value, NUMBER_SCAN_SINGLE)) return true;
  // A text that scans to zero passes here, since value is then 0.0. Only a non-zero scan that atof
  // reads as 0 is refused.
  return value != 0.0 && std::atof(blankFree.c_str()) == 0.0;
}

RecordEditorConfig IrRangeEditorConfig() {
  using F = RecordFieldSpec;
  // The file name is picked each time the config is built, so the language at that moment decides
  // which file is edited.
  RecordEditorConfig c = MakeRecordEditorConfig(
      IsEnglish() ? "dats\\datfiles\\atomdata\\enirdata.dat" : "dats\\datfiles\\atomdata\\noirdata.dat",
      RecordNoun::Element, RecordCaption::Edition);
  c.keyField = 1;
  c.keyControl = IDC_MIR_NAME;
  c.fields = {F(IDC_MIR_NAME, 251), F(), F(IDC_MIR_COMMENT, 251)};
  for (int i = 0; i < 16; ++i) c.fields.push_back(F(IrRangeField(i), 35));
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  return c;
}

// ---- The generated base --------------------------------------------------------------------

Cwm_MASSIRDATBaseDlg::Cwm_MASSIRDATBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_MASSIRDATBaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_MIR_LIST, this);
  m_Edits[0].SubclassDlgItem(IDC_MIR_NAME, this);
  m_Edits[1].SubclassDlgItem(IDC_MIR_COMMENT, this);
  // m_Edits[2 + k] holds range end k, so m_Edits[2] is the low end of range 1 and m_Edits[17] the
  // high end of range 8.
  for (int k = 0; k < 16; ++k) m_Edits[2 + k].SubclassDlgItem(IrRangeField(k), this);
  for (int k = 0; k < 10; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
  for (int k = 0; k < 9; ++k) m_Buttons[k].SubclassDlgItem(kButtonIds[k], this);
}

void Cwm_MASSIRDATBaseDlg::StyleControls() { StyleReferenceEditor(m_List, m_Edits, m_Labels, m_Buttons); }

// ---- The editor ----------------------------------------------------------------------------

Cwm_MASSIRDATDlg::Cwm_MASSIRDATDlg(const char* templateName, VWindow* parent)
    : Cwm_MASSIRDATBaseDlg(templateName, parent), editor_(IrRangeEditorConfig(), view_) {
  // All four buttons share one callback, CheckRanges, which ignores the string it is handed.
  MapHandler(IDC_MIR_BEFORE, NOTIFY_CLICKED, [this] { AddIrRangeGroup(RecordOperation::Before); });
  MapHandler(IDC_MIR_AFTER, NOTIFY_CLICKED, [this] { AddIrRangeGroup(RecordOperation::After); });
  MapHandler(IDC_MIR_REPLACE, NOTIFY_CLICKED, [this] { AddIrRangeGroup(RecordOperation::Replace); });
  MapHandler(IDC_MIR_DELETE, NOTIFY_CLICKED, [this] { AddIrRangeGroup(RecordOperation::Delete); });
  MapNotification(IDC_MIR_LIST, NOTIFY_DBLCLK, &Cwm_MASSIRDATDlg::ShowIrRangeGroup);
  MapCommand(IDC_MIR_ERASE, &Cwm_MASSIRDATDlg::EraseIrRangeFields);
}

Cwm_MASSIRDATDlg::~Cwm_MASSIRDATDlg() = default;

int Cwm_MASSIRDATDlg::UserInit() {
  editor_.Load();
  // Only the English run rewrites the captions; otherwise the texts are left as they are.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SPECTROSCOPY - IR DATA");
    SetDlgItemText(IDC_MIR_LABEL_NAME, "Assignment :");
    SetDlgItemText(IDC_MIR_LABEL_COMMENT, "Comment :");
    SetDlgItemText(IDC_MIR_RANGE_GROUP, "Absorb.area (wave numbers)");
    SetDlgItemText(IDC_MIR_ADD_GROUP, "Add assignment");
    SetEnglishListButtons(*this, IDC_MIR_EDIT_GROUP, IDC_MIR_ERASE);
  }
  return 1;
}

void Cwm_MASSIRDATDlg::AddIrRangeGroup(RecordOperation op) {
  editor_.Run(op, [this](std::string&) { return CheckRanges(); });
}

// Range by range, stopping at the first range with a finding; within a range
// a later finding replaces an earlier one. Only when every range passed are
// reversed ranges put in order on the screen.
bool Cwm_MASSIRDATDlg::CheckRanges() {
  enum { NONE, NUMBER_ERROR, TOO_LOW, MISSING } finding = NONE;
  int refused = 0;  // the range end whose number error is the finding
  std::string texts[16];
  for (int k = 0; k < 16; ++k) {
    // Each field is cut to 35 characters, the stored length, and its blanks are removed before any
    // check.
    texts[k] = GetDlgItemText(IrRangeField(k)).substr(0, 35);
    RemoveBlanks(texts[k]);
  }
  // The outer loop stops after the first range with a finding. For example, if range 2 has a bad
  // number and range 5 a negative one, only range 2 is reported.
  for (int r = 0; r < 8 && finding == NONE; ++r) {
    for (int k = 2 * r; k <= 2 * r + 1; ++k) {
      if (texts[k].empty()) continue;
      double value = 0.0;
      if (IsReferenceNumberError(texts[k], value)) {
        finding = NUMBER_ERROR;
        refused = k;
      }
      // This runs after the error test, so a negative value on either end overrides a number error
      // found earlier in the same range. refused still names the earlier field.
      if (value < 0.0) finding = TOO_LOW;
    }
    // A range with only one end filled is MISSING; a range with both ends empty passes.
    if (finding == NONE && texts[2 * r].empty() != texts[2 * r + 1].empty()) finding = MISSING;
  }
  if (finding == NONE) {
    for (int r = 0; r < 8; ++r) {
      const std::string& low = texts[2 * r];
      const std::string& high = texts[2 * r + 1];
      // The comparison uses atof, not the scanned values. For example, low "900" and high "400"
      // put "400" in the low field and "900" in the high field. Equal ends stay as they are.
      if (std::atof(high.c_str()) >= std::atof(low.c_str())) continue;
      SetDlgItemText(IrRangeField(2 * r), high);
      SetDlgItemText(IrRangeField(2 * r + 1), low);
    }
    return true;
  }
  const bool english = IsEnglish();
  if (finding == NUMBER_ERROR) {
    // Named by its row as the window shows it; the reason is the one for
    // the text that was checked (its first 35 characters, blanks read away).
    const int range = refused / 2 + 1;
    const bool low = refused % 2 == 0;
    const std::string name = english ? "Range " + std::to_string(range) + (low ? ", from" : ", to")
                                     : "Omr\xE5"
                                       "de " +
                                           std::to_string(range) + (low ? ", fra" : ", til");
    RefuseFieldWithReason(this, IrRangeField(refused), name,
                          RefusedNumberText(texts[refused], english, NUMBER_SCAN_SINGLE),
                          EditionCaption(english));
    return false;
  }
  const char* text = "";
  switch (finding) {
    // The default case can only be MISSING, since NONE and NUMBER_ERROR have already returned.
    case TOO_LOW: text = english ? "NUMBER TO LOW \n\n" : "FOR LAV TALLVERDI\n\n"; break;
    default: text = english ? "MISSING WAVE NUMBER(S)\n\n" : "MANGLENDE B\xD8LGETALL\n\n"; break;
  }
  view_.ShowMessage(text, EditionCaption(english), RECORD_MB_OK);
  return false;
}

void Cwm_MASSIRDATDlg::ShowIrRangeGroup() {
  std::vector<std::string> fields;
  // A negative result means nothing was fetched, and the fields are left untouched.
  if (editor_.FetchSelected(fields) < 0) return;
  std::vector<std::pair<size_t, ControlId>> lines = {{1, IDC_MIR_NAME}, {3, IDC_MIR_COMMENT}};
  for (int k = 0; k < 16; ++k) lines.push_back({4 + k, IrRangeField(k)});
  ShowRecordLines(*this, fields, lines);
}

void Cwm_MASSIRDATDlg::EraseIrRangeFields() {
  SetDlgItemText(IDC_MIR_NAME, "");
  SetDlgItemText(IDC_MIR_COMMENT, "");
  for (int k = 0; k < 16; ++k) SetDlgItemText(IrRangeField(k), "");
}

VALDRO_REGISTER_DIALOG(Cwm_MASSIRDATDlg, "MASSIRDAT");
