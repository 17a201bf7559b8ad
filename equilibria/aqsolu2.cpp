/*
 * Runs the editor of the solubility data file: a record editor built from SolubilityEditorConfig
 * keeps the list and the file, while this dialog fills the formula and table boxes, checks them
 * and previews the curve. Before, After and Replace put the typed table into its stored form, then
 * hand the editor a check that refuses a formula weighing nothing or a table whose lines are not
 * number pairs; Delete goes to the editor without a check. A write, or a failed one, sets
 * g_EditorDataChanged to 2, which the curves window reads on activation to reload its list. The
 * preview is drawn with the curves window's own routine.
 */
#include "equilibria/aqsolu2.h"

#include <initializer_list>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "equilibria/aqsolu1.h"
#include "equilibria/eqtext.h"
#include "equilibria/solcurve.h"
#include "equilibria/soluprod.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

namespace {

// The preview square widened by 30 pixels on every side.
const VRect kPreviewArea{8, 30, 168, 190};
// Only the first 78 characters of the formula are weighed when a record is checked.
constexpr std::size_t kFormulaCheckChars = 78;
// Lengths handed to the editor: the key up to 251 characters, the table up to 30005.
constexpr std::size_t kKeyChars = 251;
constexpr std::size_t kDataChars = 30005;

// Backslashes and line-break marks typed into the table become blanks, so
// that no stored line can be taken for a marker or a line break.
std::string TableAsStored(std::string data) {
  for (char& c : data)
    if (c == '\\' || c == LINE_BREAK_MARK) c = ' ';
  return data;
}

}  // namespace

RecordEditorConfig SolubilityEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig("dats\\datfiles\\atomdata\\enaqsol.dat", RecordNoun::Name,
                                                RecordCaption::Edition);
  // Field specs run from the record's first field: it has no control, the second is the formula
  // and key, the third the table; resize(19) gives the rest default specs.
  c.keyField = 2;
  c.keyControl = IDC_AQ2_FORMULA;
  c.keyReadLength = kKeyChars;
  c.fields = {F(), F(IDC_AQ2_FORMULA, kKeyChars, F::REMOVE_BLANKS),
              F(IDC_AQ2_DATA, kDataChars, F::MULTI_LINE)};
  c.fields.resize(19);
  // Formulas: "CoS" and "COS" are different substances.
  c.keyComparison = KeyComparison::Exact;
  return c;
}

// The curves window discards this result.
int RunSolubilityDataDialog(VWindow* parent) { return RunModalDialogOf<Cwm_AQSOLU2Dlg>("AQSOLU2", parent); }

// ---- The generated base ---------------------------------------------------------------

Cwm_AQSOLU2BaseDlg::Cwm_AQSOLU2BaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_AQSOLU2BaseDlg::BindControls() {
  m_GroupCurve.SubclassDlgItem(IDC_AQ2_GROUP_CURVE, this);
  m_Draw.SubclassDlgItem(IDC_AQ2_DRAW, this);
  m_GroupData.SubclassDlgItem(IDC_AQ2_GROUP_DATA, this);
  m_Heading.SubclassDlgItem(IDC_AQ2_HEADING, this);
  m_Data.SubclassDlgItem(IDC_AQ2_DATA, this);
  m_Convert.SubclassDlgItem(IDC_AQ2_CONVERT, this);
  m_GroupFormula.SubclassDlgItem(IDC_AQ2_GROUP_FORMULA, this);
  m_Formula.SubclassDlgItem(IDC_AQ2_FORMULA, this);
  m_List.SubclassDlgItem(IDC_AQ2_LIST, this);
  m_Before.SubclassDlgItem(IDC_AQ2_BEFORE, this);
  m_After.SubclassDlgItem(IDC_AQ2_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_AQ2_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_AQ2_DELETE, this);
  m_Erase.SubclassDlgItem(IDC_AQ2_ERASE, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

void Cwm_AQSOLU2BaseDlg::StyleControls() {
  for (CSimColorControl* c :
       std::initializer_list<CSimColorControl*>{&m_GroupCurve, &m_GroupData, &m_GroupFormula, &m_Heading}) {
    StyleStandard(*c);
    ArialBold(*c);
  }
  for (CSimColorControl* c :
       std::initializer_list<CSimColorControl*>{&m_Draw, &m_Convert, &m_Before, &m_After, &m_Replace,
                                                &m_Delete, &m_Erase, &m_Close, &m_Data, &m_List})
    ArialBold(*c);
  // The formula box alone gets a normal-weight (400) Arial font instead of ArialBold.
  m_Formula.CreateControlFont(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, "Arial");
}

// ---- The editor ---------------------------------------------------------------------------

Cwm_AQSOLU2Dlg::Cwm_AQSOLU2Dlg(const char* templateName, VWindow* parent)
    : Cwm_AQSOLU2BaseDlg(templateName, parent), editor_(SolubilityEditorConfig(), view_) {
  MapNotification(IDC_AQ2_LIST, NOTIFY_DBLCLK, &Cwm_AQSOLU2Dlg::LoadSolubilityDataRecord);
  MapCommand(IDC_AQ2_DRAW, &Cwm_AQSOLU2Dlg::RedrawSolubilityPreview);
  // Before, After and Replace share one check and differ only in the operation passed to the
  // editor.
  MapHandler(IDC_AQ2_BEFORE, NOTIFY_CLICKED, [this] { CheckSolubilityDataRecord(RecordOperation::Before); });
  MapHandler(IDC_AQ2_AFTER, NOTIFY_CLICKED, [this] { CheckSolubilityDataRecord(RecordOperation::After); });
  MapHandler(IDC_AQ2_REPLACE, NOTIFY_CLICKED,
             [this] { CheckSolubilityDataRecord(RecordOperation::Replace); });
  MapHandler(IDC_AQ2_DELETE, NOTIFY_CLICKED, [this] { RewriteSolubilityData(); });
  MapCommand(IDC_AQ2_CONVERT, &Cwm_AQSOLU2Dlg::ConvertToMassPercent);
  MapCommand(IDC_AQ2_ERASE, &Cwm_AQSOLU2Dlg::EraseSolubilityDataFields);
}

int Cwm_AQSOLU2Dlg::UserInit() {
  // 1 marks the editor as opened; the curves window reloads only at 2, which NoteRewrite sets.
  g_EditorDataChanged = 1;
  editor_.Load();
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SOLUBILITY CURVES & CALCULATIONS - SOLUBILITY DATA");
    SetDlgItemText(IDC_AQ2_GROUP_CURVE, "Solubility Curve");
    SetDlgItemText(IDC_AQ2_DRAW, "Draw Curve");
    SetDlgItemText(IDC_AQ2_GROUP_DATA, "Solubility data");
    SetDlgItemText(IDC_AQ2_GROUP_FORMULA, "Formula - Substance");
    SetDlgItemText(IDC_AQ2_BEFORE, "Before");
    SetDlgItemText(IDC_AQ2_AFTER, "After");
    SetDlgItemText(IDC_AQ2_REPLACE, "Replace");
    SetDlgItemText(IDC_AQ2_DELETE, "Delete");
    SetDlgItemText(IDC_AQ2_ERASE, "Erase text");
    SetDlgItemText(IDC_CANCEL, "Close");
  } else {
    SetWindowText("VALDRO Studie - L\xD8SELIGHETSKURVER & BEREGNINGER - L\xD8SELIGHETSDATA");
  }
  return 1;
}

void Cwm_AQSOLU2Dlg::LoadSolubilityDataRecord() {
  std::vector<std::string> fields;
  // A negative result leaves both boxes as they are.
  if (editor_.FetchSelected(fields) < 0) return;
  // resize(3) makes fields[1] and fields[2] valid for a record with fewer fields, which then shows
  // empty boxes.
  fields.resize(3);
  SetDlgItemText(IDC_AQ2_FORMULA, fields[1]);
  SetDlgItemText(IDC_AQ2_DATA, ExpandLineBreaks(fields[2]));
  InvalidateRect(kPreviewArea);
}

void Cwm_AQSOLU2Dlg::RedrawSolubilityPreview() {
  // A table that storing refuses is refused here in the same box, and the
  // preview draws nothing new.
  const bool english = IsEnglish();
  // The check runs on the stored form, so the preview refuses exactly what storing would refuse.
  const std::string fault = NumberPairLineFault(TableAsStored(GetDlgItemText(IDC_AQ2_DATA)), english);
  if (!fault.empty()) {
    ShowNumberErrorBox(this, fault, EditionCaption(english));
    return;
  }
  InvalidateRect(kPreviewArea);
}

void Cwm_AQSOLU2Dlg::NoteRewrite(RecordEditResult result) {
  // A failed write counts too, so the curves window rereads the file however the write ended.
  if (result == RecordEditResult::Written || result == RecordEditResult::WriteFailed) g_EditorDataChanged = 2;
}

void Cwm_AQSOLU2Dlg::CheckSolubilityDataRecord(RecordOperation op) {
  const std::string typed = GetDlgItemText(IDC_AQ2_DATA);
  const std::string data = TableAsStored(typed);
  // Written back first, so the check below reads the blanks that will be stored and the user sees
  // them.
  if (data != typed) SetDlgItemText(IDC_AQ2_DATA, data);

  // The check returns false after its message box, refusing the record; true lets the editor carry
  // on.
  NoteRewrite(editor_.Add(op, [this](std::string&) {
    std::string formula = GetDlgItemText(IDC_AQ2_FORMULA).substr(0, kFormulaCheckChars);
    RemoveBlanks(formula);
    const bool english = IsEnglish();
    // A formula is accepted only if it weighs more than zero.
    if (WeighFormulaText(formula) <= 0.0f) {
      view_.ShowMessage(english ? "CHEMICAL FORMULA ERROR\n\n" : "FEIL I KJEMISK FORMEL\n\n",
                        EditionCaption(english), RECORD_MB_OK);
      return false;
    }
    // Each line a temperature and a mass percent: the curve's reader would
    // take "45,5 40" as three numbers and pair them wrongly.
    const std::string fault = NumberPairLineFault(GetDlgItemText(IDC_AQ2_DATA), english);
    if (!fault.empty()) {
      ShowNumberErrorBox(this, fault, EditionCaption(english));
      return false;
    }
    return true;
  }));
}

// Delete goes straight to the editor with no check here.
void Cwm_AQSOLU2Dlg::RewriteSolubilityData() { NoteRewrite(editor_.Delete()); }

void Cwm_AQSOLU2Dlg::ConvertToMassPercent() {
  // A row that cannot be converted leaves the table as typed, so that no
  // typing is lost and a later Replace cannot store an empty table.
  const bool english = IsEnglish();
  const MassPercentRows converted = ConvertRowsToMassPercent(GetDlgItemText(IDC_AQ2_DATA), english);
  if (!converted.fault.empty()) {
    ShowNumberErrorBox(this, converted.fault, EditionCaption(english));
    return;
  }
  // The text is replaced only after every row converted.
  SetDlgItemText(IDC_AQ2_DATA, converted.rows);
}

void Cwm_AQSOLU2Dlg::EraseSolubilityDataFields() {
  SetDlgItemText(IDC_AQ2_FORMULA, "");
  SetDlgItemText(IDC_AQ2_DATA, "");
}

void Cwm_AQSOLU2Dlg::OnPaint(VDC& dc, const VRect& update) {
  // The preview uses the stored form, as the check does, so a typed backslash draws as a blank.
  DrawSolubilityGraph(dc, SolubilityPreviewGraph(TableAsStored(GetDlgItemText(IDC_AQ2_DATA))));
  Cwm_AQSOLU2BaseDlg::OnPaint(dc, update);
}

VALDRO_REGISTER_DIALOG(Cwm_AQSOLU2Dlg, "AQSOLU2");
