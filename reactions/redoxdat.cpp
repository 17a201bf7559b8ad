/*
 * Edits the half-cell records of redox.dat in a modal dialog. RedoxEditorConfig describes the
 * record layout to the shared RecordListEditor, to which UserInit, the buttons and the list hand
 * loading, adding, deleting and fetching. The base dialog binds each control member to its dialog
 * item and styles it. The derived dialog routes Before, After and Replace through
 * CheckRedoxRecord, so a record is added only once both number fields pass CheckNumberFields. On a
 * double-click it copies the fetched record's lines back into the edit boxes. CheckNumberFields is
 * also the number test of the thermochemical editor.
 */
#include "reactions/redoxdat.h"
#include "shell/looks.h"

#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "platform/app.h"
#include "shell/recordfile.h"

namespace {

// Parallel to m_Labels: BindControls binds m_Labels[k] to kLabelIds[k], and StyleControls gives
// indexes 1 and 4, the two degree marks, their smaller font. Reordering these ids moves that font
// to other labels.
const ControlId kLabelIds[6] = {IDC_RDD_LABEL_POTENTIAL,      IDC_RDD_LABEL_POTENTIAL_DEGREE,
                                IDC_RDD_LABEL_VOLT,           IDC_RDD_LABEL_TEMPERATURE,
                                IDC_RDD_LABEL_CELSIUS_DEGREE, IDC_RDD_LABEL_CELSIUS};

}  // namespace

// Takes the text by value, so the caller's string keeps its blanks. Blank text passes: "  "
// becomes "" and returns true, while " -0.34 " becomes "-0.34" and passes only if ReadTypedNumber
// reads it as one single-precision number.
bool IsRedoxNumberText(std::string text) {
  RemoveBlanks(text);
  if (text.empty()) return true;
  double value = 0.0;
  return ReadTypedNumber(text, value, NUMBER_SCAN_SINGLE);
}

// Checks in vector order and stops at the first field ReadNumberField refuses, so only that one is
// reported. The read value and blank flag are discarded; only pass or fail matters, and an empty
// vector returns true.
bool CheckNumberFields(VDialog& dialog, const std::vector<NamedNumberField>& fields) {
  for (const NamedNumberField& field : fields) {
    float value = 0.0f;
    bool blank = false;
    if (!ReadNumberField(&dialog, field.id, field.name, value, "VALDRO", &blank)) return false;
  }
  return true;
}

RecordEditorConfig RedoxEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig("dats\\datfiles\\atomdata\\redox.dat", RecordNoun::Equation);
  c.keyField = 1;
  c.keyControl = IDC_RDD_EQUATION;
  c.keyReadLength = 219;
  c.fields = {F(IDC_RDD_EQUATION, 219),
              F(IDC_RDD_COMMENT_EN, 251),
              F(IDC_RDD_COMMENT_NO, 251),
              F(),
              F(),
              F(),
              F(),
              F(IDC_RDD_POTENTIAL, 35, F::REMOVE_BLANKS),
              F(IDC_RDD_TEMPERATURE, 35, F::REMOVE_BLANKS)};
  // Equations are chemistry: "Co+2 ..." and "CO ..." are different records.
  c.keyComparison = KeyComparison::Exact;
  c.lastDelete = LastDeleteResult::EndMarkerOnly;
  // The thermochemical config sets this false; here saving marks the data file changed, which
  // WriteRedoxDataDelete also does on its own.
  c.setsDataFileChanged = true;
  return c;
}

int RunRedoxDataDialog(VWindow* parent) { return RunModalDialogOf<Cwm_REDOXDATDlg>("REDOXDAT", parent); }

// ---- The generated base ----------------------------------------------------------------

Cwm_REDOXDATBaseDlg::Cwm_REDOXDATBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_REDOXDATBaseDlg::BindControls() {
  m_LabelCommentEn.SubclassDlgItem(IDC_RDD_LABEL_COMMENT_EN, this);
  m_CommentEn.SubclassDlgItem(IDC_RDD_COMMENT_EN, this);
  m_LabelCommentNo.SubclassDlgItem(IDC_RDD_LABEL_COMMENT_NO, this);
  m_CommentNo.SubclassDlgItem(IDC_RDD_COMMENT_NO, this);
  m_LabelEquation.SubclassDlgItem(IDC_RDD_LABEL_EQUATION, this);
  m_Equation.SubclassDlgItem(IDC_RDD_EQUATION, this);
  m_Potential.SubclassDlgItem(IDC_RDD_POTENTIAL, this);
  m_Temperature.SubclassDlgItem(IDC_RDD_TEMPERATURE, this);
  m_List.SubclassDlgItem(IDC_RDD_LIST, this);
  m_GroupEdit.SubclassDlgItem(IDC_RDD_GROUP_EDIT, this);
  m_GroupAdd.SubclassDlgItem(IDC_RDD_GROUP_ADD, this);
  m_Before.SubclassDlgItem(IDC_RDD_BEFORE, this);
  m_After.SubclassDlgItem(IDC_RDD_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_RDD_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_RDD_DELETE, this);
  m_Erase.SubclassDlgItem(IDC_RDD_ERASE, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  for (int k = 0; k < 6; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
}

void Cwm_REDOXDATBaseDlg::StyleControls() {
  CSimColorControl* grey[] = {&m_LabelCommentEn, &m_LabelCommentNo, &m_LabelEquation, &m_GroupEdit,
                              &m_GroupAdd,       &m_Before,         &m_After,         &m_Replace,
                              &m_Delete,         &m_Erase,          &m_Close};
  for (CSimColorControl* c : grey) {
    StyleStandard(*c);
    ArialBold(*c);
  }
  CSimColorControl* white[] = {&m_CommentEn, &m_CommentNo,   &m_Equation,
                               &m_Potential, &m_Temperature, &m_List};
  for (CSimColorControl* c : white) {
    StyleWhite(*c, OPAQUE);
    ArialBold(*c);
  }
  for (CUserStatic& s : m_Labels) {
    StyleStandard(s);
    ArialBold(s);
  }
  // The raised "o" of E° and of °C.
  ArialBold(m_Labels[1], -9);
  ArialBold(m_Labels[4], -9);
}

// ---- The editor ---------------------------------------------------------------------------

Cwm_REDOXDATDlg::Cwm_REDOXDATDlg(const char* templateName, VWindow* parent)
    : Cwm_REDOXDATBaseDlg(templateName, parent), editor_(RedoxEditorConfig(), view_) {
  // editor_ is built in the initializer list from view_, which the class declares before it, so
  // the view is constructed first. The three add buttons differ only in the RecordOperation they
  // pass on.
  MapCommand(IDC_RDD_BEFORE, &Cwm_REDOXDATDlg::CheckRedoxRecordBefore);
  MapCommand(IDC_RDD_AFTER, &Cwm_REDOXDATDlg::CheckRedoxRecordAfter);
  MapCommand(IDC_RDD_REPLACE, &Cwm_REDOXDATDlg::CheckRedoxRecordReplace);
  MapCommand(IDC_RDD_DELETE, &Cwm_REDOXDATDlg::WriteRedoxDataDelete);
  MapNotification(IDC_RDD_LIST, NOTIFY_DBLCLK, &Cwm_REDOXDATDlg::LoadRedoxRecord);
  MapCommand(IDC_RDD_ERASE, &Cwm_REDOXDATDlg::EraseFields);
}

Cwm_REDOXDATDlg::~Cwm_REDOXDATDlg() = default;

int Cwm_REDOXDATDlg::UserInit() {
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - ELECTROCHEMISTRY - ELECTROCHEMICAL DATA");
    SetDlgItemText(IDC_RDD_LABEL_COMMENT_EN, "Comment:");
    SetDlgItemText(IDC_RDD_LABEL_COMMENT_NO, "Comment, misc.:");
    SetDlgItemText(IDC_RDD_LABEL_EQUATION, "Equation:");
    SetDlgItemText(IDC_RDD_GROUP_EDIT, "Edit list box");
    SetDlgItemText(IDC_RDD_GROUP_ADD, "Add formula");
    SetDlgItemText(IDC_RDD_BEFORE, "Before");
    SetDlgItemText(IDC_RDD_AFTER, "After");
    SetDlgItemText(IDC_RDD_REPLACE, "Replace");
    SetDlgItemText(IDC_RDD_DELETE, "Delete");
    SetDlgItemText(IDC_RDD_ERASE, "Erase text");
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  return 1;
}

// Add runs the lambda as its check and uses its result, and the key is left untouched here. The
// degree sign sits in its own literal because C is a hex digit, so "\xB0C" would read as one
// escape.
void Cwm_REDOXDATDlg::CheckRedoxRecord(RecordOperation op) {
  editor_.Add(op, [this](std::string&) {
    // Named as their row shows them: E with its unit, the temperature with its.
    return CheckNumberFields(*this, {{IDC_RDD_POTENTIAL, "E (V)"},
                                     {IDC_RDD_TEMPERATURE,
                                      "Temp. (\xB0"
                                      "C)"}});
  });
}

void Cwm_REDOXDATDlg::CheckRedoxRecordBefore() { CheckRedoxRecord(RecordOperation::Before); }
void Cwm_REDOXDATDlg::CheckRedoxRecordAfter() { CheckRedoxRecord(RecordOperation::After); }
void Cwm_REDOXDATDlg::CheckRedoxRecordReplace() { CheckRedoxRecord(RecordOperation::Replace); }

void Cwm_REDOXDATDlg::WriteRedoxDataDelete() {
  // Every press of Delete counts as a change, also on an empty list.
  g_DataFileChanged = 1;
  editor_.Delete();
}

// A negative FetchSelected leaves the boxes as they are. resize(9) pads a short record with empty
// strings, so indexes 7 and 8 are always valid: a record of three lines loads a blank potential
// and temperature.
void Cwm_REDOXDATDlg::LoadRedoxRecord() {
  std::vector<std::string> fields;
  if (editor_.FetchSelected(fields) < 0) return;
  fields.resize(9);
  SetDlgItemText(IDC_RDD_EQUATION, fields[0]);
  SetDlgItemText(IDC_RDD_COMMENT_EN, fields[1]);
  SetDlgItemText(IDC_RDD_COMMENT_NO, fields[2]);
  SetDlgItemText(IDC_RDD_POTENTIAL, fields[7]);
  SetDlgItemText(IDC_RDD_TEMPERATURE, fields[8]);
}

// Clears only the five edit boxes; the list and its selection stay.
void Cwm_REDOXDATDlg::EraseFields() {
  for (ControlId id :
       {IDC_RDD_EQUATION, IDC_RDD_COMMENT_EN, IDC_RDD_COMMENT_NO, IDC_RDD_POTENTIAL, IDC_RDD_TEMPERATURE})
    SetDlgItemText(id, "");
}

VALDRO_REGISTER_DIALOG(Cwm_REDOXDATDlg, "REDOXDAT");
