/*
 * Runs the equation balancer dialog: it balances a typed chemical equation and keeps a list of
 * named equations in a data file chosen by language. The generated base binds and styles the
 * controls. The tool maps the buttons to handlers and, in UserInit, builds the RecordListEditor
 * that Before, After, Replace, Delete and the list's double click go through; these handlers skip
 * the editor while it is still null. Calculate runs the matrix balancer first and, for a positive
 * result without a status error, the trial balancer on the equation with its blanks removed. The
 * greyBrush_ flag, set at init and cleared on close and destroy, decides whether the three result
 * fields are painted grey.
 */
#include "reactions/balanser.h"
#include "shell/looks.h"

#include <cstring>
#include <utility>

#include "core/balance.h"
#include "core/elements.h"
#include "core/textutil.h"
#include "core/errors.h"
#include "core/reaction.h"
#include "core/settings.h"
#include "platform/app.h"
#include "shell/recordfile.h"

// These texts replace the result in the balanced-equation field when the matching status entry of
// the matrix balancer is positive.
const char* const kBalanceIsotopeError = "Error: Isotopes are not allowed.";
const char* const kBalanceSameCompoundError =
    "Error: Same compound(s) should not be present in both products and reagents.";
const char* const kBalanceIllegalCharError = "Error: Illegal character(s) in balance expr.";

namespace {

// The text of a control cut to what a buffer of `size` characters holds.
std::string ReadLimited(const VDialog& dlg, ControlId id, size_t size) {
  std::string text = dlg.GetDlgItemText(id);
  // Keeps size - 1 characters, so the text and its terminator fit a buffer of that size; a size of
  // 254 gives at most 253 characters.
  if (text.size() > size - 1) text.resize(size - 1);
  return text;
}

// Copies a text into a zero-filled buffer of `size` bytes (cut to fit).
void CopyToBuffer(std::vector<char>& buffer, size_t size, const std::string& text) {
  // Zero-filling first leaves the copy terminated whatever its length; a text of size or more
  // characters is cut to size - 1.
  buffer.assign(size, '\0');
  std::memcpy(buffer.data(), text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

}  // namespace

std::string BalanceTableHeadings(bool english) {
  // The runs of blanks place the headings: "Mol" begins at character 96 in English and at 106 in
  // Norwegian, and the mass heading at 138 and 135.
  if (english) return "Compund" + std::string(89, ' ') + "Mol" + std::string(39, ' ') + "Mass (g)";
  return "Forbindelse" + std::string(95, ' ') + "Mol" + std::string(26, ' ') + "Masse (g)";
}

std::string BalanceHelpText(bool english) {
  // The Norwegian help is this one placeholder line.
  if (!english) return std::string(17, ' ') + "norsk\n";
  std::string t;
  // Each line is its indent of blanks, the text and a line feed.
  auto line = [&t](int blanks, const char* text) {
    t += std::string(static_cast<size_t>(blanks), ' ');
    t += text;
    t += '\n';
  };
  line(17, "VALDRO Studio - Chemical Equation Balancer");
  line(0,
       "To separate reactants and products (left and right side) in an unbalanced chemical "
       "equation, use the arrow replacement '>' (greater then)");
  line(0, "Example (unbalanced):   H2  +  O2  >   H2O");
  line(0, "Example (balanced)  :  2H2  +  O2  =  2H2O");
  line(55, "FORMULA");
  line(0, "No need for subscript/superscript in formulas.");
  line(0, "Examples: Ca3(PO4)2 (Calcium phosphate)        HPO4-2  (Hydrogen phosphate ion)");
  line(32, "ARGUMENTED FORMULA - Limiting agent");
  line(0, "Limiting agent   2grams of ethane:        2gC2H6 + O2  >  CO2 + H2O");
  line(0, "Limiting agent   3moles of ethane:        3mC2H6 + O2  >  CO2 + H2O");
  line(0, "Limiting agent   4grams of C in ethane:   4gC,C2H6 + O2 > CO2 + H2O");
  line(0, "Limiting agent   2moles of H2 in ethane:  2mH2,C2H6 + O2 > CO2 + H2O");
  line(51, "PHASE SYMBOLS");
  line(0, "Legal phase symbols are: (g)-gas, (l)-liquid, (aq)-aqua and, (s)-solid");
  line(0, "Example (unbalanced):   H2(g)  +  O2(g)  >   H2O(l)");
  line(49, "IONS");
  line(8, "H+   Ca+2   Fe+3         I-   SO4-2   PO4-3  ");
  line(0, "Example (unbalanced):   AsO4-3  +  Zn  +  H+  >  AsH3  +  Zn+2  +  H2O");
  line(53, "ELECTRONS");
  line(0, "Example (unbalanced):      Cu   +  H2O  >  Cu2O   +  H+  +  e-");
  line(53, "CALCULATE");
  line(0, "To  balance, press the 'Calculate'-button or use the Enter-button on the keyboard.");
  // This is appended without a line feed, so the next line continues the same sentence on the same
  // line.
  t += "The coefficients are displayed in front of the compounds in the ";
  line(0,
       "'Balanced equation' text field and also after ('COEFFS:'/'INTEG:')in the "
       "'Matrix & Coefficients' text field.");
  line(0, "Note: If the balance expression contains ions or electrons, the");
  line(0, "Matrix & Coefficients text-field will be empty.");
  line(49, "ERROR MESSAGES");
  line(0, "Error messages will be displayed in the 'Balanced equation' text field.");
  return t;
}

RecordEditorConfig SavedEquationEditorConfig(bool english) {
  using F = RecordFieldSpec;
  // Each language reads its own data file, so each keeps its own saved equations.
  RecordEditorConfig c = MakeRecordEditorConfig(
      english ? "dats\\datfiles\\atomdata\\enbaltxt.dat" : "dats\\datfiles\\atomdata\\nobaltxt.dat",
      RecordNoun::Equation, RecordCaption::Edition);
  // Field 1, the name control, is the record's key.
  c.keyField = 1;
  c.keyControl = IDC_BAL_NAME;
  // The key's read length matches the 251 of the name field. The record has nine fields: the five
  // controls in the order below, then four default specs.
  c.keyReadLength = 251;
  // Every field is cleared of a leading backslash in its control too, for
  // every operation, so that no line of the record can pass for a marker.
  c.fields = {F(IDC_BAL_NAME, 251, F::BLANK_IN_CONTROL),
              F(IDC_BAL_EQUATION, 30006, F::BLANK_IN_CONTROL),
              F(IDC_BAL_TUTORIAL, 30006, F::MULTI_LINE | F::BLANK_IN_CONTROL),
              F(IDC_BAL_TABLE, 30006, F::MULTI_LINE | F::BLANK_IN_CONTROL),
              F(IDC_BAL_BALANCED, 30006, F::BLANK_IN_CONTROL),
              F(),
              F(),
              F(),
              F()};
  // Names are the user's own words: a name differing only in letter case is
  // a duplicate.
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::OneEmptyRecord;
  c.setsDataFileChanged = false;
  return c;
}

// ---- The generated base ------------------------------------------------------------

Cwm_BalansereBaseDlg::Cwm_BalansereBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

// Attaches each member to its control in the dialog template. Close is bound to IDC_CANCEL, the id
// that UserInit also retitles.
void Cwm_BalansereBaseDlg::BindControls() {
  m_LabelEquation.SubclassDlgItem(IDC_BAL_LABEL_EQUATION, this);
  m_Equation.SubclassDlgItem(IDC_BAL_EQUATION, this);
  m_LabelBalanced.SubclassDlgItem(IDC_BAL_LABEL_BALANCED, this);
  m_Balanced.SubclassDlgItem(IDC_BAL_BALANCED, this);
  m_Calculate.SubclassDlgItem(IDC_BAL_CALCULATE, this);
  m_Headings.SubclassDlgItem(IDC_BAL_HEADINGS, this);
  m_Table.SubclassDlgItem(IDC_BAL_TABLE, this);
  m_LabelMatrix.SubclassDlgItem(IDC_BAL_LABEL_MATRIX, this);
  m_Report.SubclassDlgItem(IDC_BAL_REPORT, this);
  m_LabelTutorial.SubclassDlgItem(IDC_BAL_LABEL_TUTORIAL, this);
  m_Tutorial.SubclassDlgItem(IDC_BAL_TUTORIAL, this);
  m_LabelName.SubclassDlgItem(IDC_BAL_LABEL_NAME, this);
  m_Name.SubclassDlgItem(IDC_BAL_NAME, this);
  m_SavedList.SubclassDlgItem(IDC_BAL_LIST, this);
  m_GroupEdit.SubclassDlgItem(IDC_BAL_GROUP_EDIT, this);
  m_GroupSave.SubclassDlgItem(IDC_BAL_GROUP_SAVE, this);
  m_Before.SubclassDlgItem(IDC_BAL_BEFORE, this);
  m_After.SubclassDlgItem(IDC_BAL_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_BAL_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_BAL_DELETE, this);
  m_Clear.SubclassDlgItem(IDC_BAL_CLEAR, this);
  m_Help.SubclassDlgItem(IDC_BAL_HELP, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  // The six example buttons take the ids that ControlIdAfter gives for offsets 0 to 5 from
  // IDC_BAL_EXAMPLE1.
  for (int i = 0; i < 6; ++i) m_Examples[i].SubclassDlgItem(ControlIdAfter(IDC_BAL_EXAMPLE1, i), this);
  m_LabelExamples.SubclassDlgItem(IDC_BAL_LABEL_EXAMPLES, this);
  m_Invisible.SubclassDlgItem(IDC_BAL_INVISIBLE, this);
  m_FileWrite.SubclassDlgItem(IDC_BAL_FILEWRITE, this);
  m_HiddenEdit.SubclassDlgItem(IDC_BAL_HIDDEN_EDIT, this);
}

void Cwm_BalansereBaseDlg::StyleControls() {
  // Labels, group boxes and buttons: the standard grey look, bold Arial.
  CSimColorControl* standard[] = {&m_LabelEquation, &m_LabelBalanced, &m_Calculate, &m_Headings,
                                  &m_LabelMatrix,   &m_LabelTutorial, &m_LabelName, &m_GroupEdit,
                                  &m_GroupSave,     &m_Before,        &m_After,     &m_Replace,
                                  &m_Delete,        &m_Clear,         &m_Help,      &m_Close,
                                  &m_LabelExamples, &m_Invisible,     &m_FileWrite};
  for (CSimColorControl* c : standard) {
    StyleStandard(*c);
    ArialBold(*c, -11);
  }
  // The example buttons are CUserButton objects outside the array above, so they get the same look
  // here.
  for (CUserButton& b : m_Examples) {
    StyleStandard(b);
    ArialBold(b, -11);
  }
  // The equation and its result in a larger bold face.
  ArialBold(m_Equation, -12);
  ArialBold(m_Balanced, -12);
  ArialBold(m_Name, -11);
  ArialBold(m_SavedList, -11);
  ArialBold(m_HiddenEdit, -11);
  // Fixed pitch, so that the tab columns of the table and the report line up.
  FixedsysTable(m_Table);
  FixedsysTable(m_Report);
  FixedsysTable(m_Tutorial);
}

// answer is never touched: the hook returns 0 for the seven edit and list controls and -1 for all
// others. The derived hook answers BALANCED, TABLE and REPORT itself, so these three cases are
// reached only when this hook is called directly.
int Cwm_BalansereBaseDlg::ColorHook(ControlId id, VControlColors* answer) {
  (void)answer;
  switch (id) {
    case IDC_BAL_BALANCED:
    case IDC_BAL_TABLE:
    case IDC_BAL_REPORT:
    case IDC_BAL_LIST:
    case IDC_BAL_TUTORIAL:
    case IDC_BAL_EQUATION:
    case IDC_BAL_NAME: return 0;
    default: return -1;
  }
}

// ---- The tool ----------------------------------------------------------------------------

Cwm_BalansereDlg::Cwm_BalansereDlg(const char* templateName, VWindow* parent)
    : Cwm_BalansereBaseDlg(templateName, parent) {
  MapCommand(IDC_BAL_CALCULATE, &Cwm_BalansereDlg::BalanceEquation);
  MapCommand(IDC_BAL_BEFORE, &Cwm_BalansereDlg::CheckSavedEquationBefore);
  MapCommand(IDC_BAL_AFTER, &Cwm_BalansereDlg::CheckSavedEquationAfter);
  MapCommand(IDC_BAL_REPLACE, &Cwm_BalansereDlg::CheckSavedEquationReplace);
  MapCommand(IDC_BAL_DELETE, &Cwm_BalansereDlg::RewriteEquationListDelete);
  // The hidden file-write button rewrites only as a Delete: a rewrite that
  // inserts a record must go through the check, which also inserts its key
  // into the list, or the list and the file would no longer match.
  MapCommand(IDC_BAL_FILEWRITE, &Cwm_BalansereDlg::RewriteEquationListDelete);
  MapNotification(IDC_BAL_LIST, NOTIFY_DBLCLK, &Cwm_BalansereDlg::LoadSavedEquation);
  MapCommand(IDC_BAL_CLEAR, &Cwm_BalansereDlg::ClearBalanceFields);
  MapCommand(IDC_BAL_HELP, &Cwm_BalansereDlg::ShowBalanceHelp);
}

// ReleaseGreyBrush only clears a flag, so calling it here again after OnClose or OnDestroy does no
// harm.
Cwm_BalansereDlg::~Cwm_BalansereDlg() { ReleaseGreyBrush(); }

int Cwm_BalansereDlg::UserInit() {
  // The flag is set before RefreshAllControlColors below, so the first repaint already gives the
  // three result fields their grey.
  greyBrush_ = true;
  const bool english = IsEnglish();
  // The editor exists only from here on, which is why every list handler checks editor_ for null.
  // It is loaded before any list command can reach it.
  editor_ = std::make_unique<RecordListEditor>(SavedEquationEditorConfig(english), view_);
  editor_->Load();
  RefreshAllControlColors();
  // Only English replaces the captions; otherwise the template's own texts stay.
  if (english) {
    SetWindowText("VALDRO Studio - BALANCE");
    SetDlgItemText(IDC_BAL_LABEL_EQUATION, "Unbalanced equation");
    SetDlgItemText(IDC_BAL_LABEL_BALANCED, "Balanced equation");
    SetDlgItemText(IDC_BAL_CALCULATE, "Calculate");
    SetDlgItemText(IDC_BAL_HEADINGS, BalanceTableHeadings(true));
    SetDlgItemText(IDC_BAL_LABEL_NAME, "Name/equation");
    SetDlgItemText(IDC_BAL_GROUP_EDIT, "Edit list box");
    SetDlgItemText(IDC_BAL_GROUP_SAVE, "Save");
    SetDlgItemText(IDC_BAL_BEFORE, "Before");
    SetDlgItemText(IDC_BAL_AFTER, "After");
    SetDlgItemText(IDC_BAL_REPLACE, "Replace");
    SetDlgItemText(IDC_BAL_DELETE, "Delete");
    SetDlgItemText(IDC_BAL_LABEL_EXAMPLES, "Examples:");
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  return 1;
}

int Cwm_BalansereDlg::ColorHook(ControlId id, VControlColors* answer) {
  // While greyBrush_ is set, the three result fields get BAL_RESULT_GREY as both text background
  // and solid brush, and the hook returns 1. Once the flag is cleared, the hook returns 0 for
  // them, the same as the base.
  if (id == IDC_BAL_BALANCED || id == IDC_BAL_TABLE || id == IDC_BAL_REPORT) {
    if (!greyBrush_) return 0;
    answer->useBkColor = true;
    answer->bkColor = BAL_RESULT_GREY;
    answer->brush = VControlColors::Solid;
    answer->brushColor = BAL_RESULT_GREY;
    return 1;
  }
  return Cwm_BalansereBaseDlg::ColorHook(id, answer);
}

void Cwm_BalansereDlg::ReleaseGreyBrush() { greyBrush_ = false; }

void Cwm_BalansereDlg::OnClose() {
  ReleaseGreyBrush();
  Cwm_BalansereBaseDlg::OnClose();
}

void Cwm_BalansereDlg::OnDestroy() {
  ReleaseGreyBrush();
  Cwm_BalansereBaseDlg::OnDestroy();
}

void Cwm_BalansereDlg::BalanceEquation() {
  // The matrix balancer first.
  std::vector<char> equation;
  // The typed equation is cut to kBalanceEquationSize - 1 characters and copied into a zero-filled
  // buffer that the balancer reads as a C string.
  CopyToBuffer(equation, kBalanceEquationSize, ReadLimited(*this, IDC_BAL_EQUATION, kBalanceEquationSize));
  std::vector<char> balanced(kBalancedTextSize, '\0');
  std::vector<char> table(kBalanceTableSize, '\0');
  std::vector<char> report(kBalanceReportSize, '\0');
  BalanceStatus status;
  // status gathers the balancer's findings; entries 5, 6 and 10 are tested below whatever the
  // result.
  int result = BalanceEquationReport(status, equation.data(), balanced.data(), table.data(), report.data());
  if (result == kBalanceOk) {
    SetDlgItemText(IDC_BAL_BALANCED, balanced.data());
    std::string t = table.data();
    ConvertLineEndsToCrLf(t);
    SetDlgItemText(IDC_BAL_TABLE, t);
    std::string r = report.data();
    ConvertLineEndsToCrLf(r);
    SetDlgItemText(IDC_BAL_REPORT, r);
  } else {
    // The table and report are emptied, but the balanced field keeps its previous text unless one
    // of the error messages below replaces it.
    SetDlgItemText(IDC_BAL_TABLE, "");
    SetDlgItemText(IDC_BAL_REPORT, "");
  }

  // The causes the user has to mend, in this order; none of them runs the
  // trial balancer.
  if (status[5] > 0) {
    SetDlgItemText(IDC_BAL_BALANCED, kBalanceIsotopeError);
    return;
  }
  if (status[6] > 0) {
    SetDlgItemText(IDC_BAL_BALANCED, kBalanceSameCompoundError);
    return;
  }
  if (status[10] > 0) {
    SetDlgItemText(IDC_BAL_BALANCED, kBalanceIllegalCharError);
    return;
  }
  // Only a positive result reaches the trial balancer; zero or below stops here, after the checks
  // above.
  if (result <= 0) return;

  // Fallback: the trial balancer, which takes ions and electrons.
  SetDlgItemText(IDC_BAL_BALANCED, "");
  SetDlgItemText(IDC_BAL_TABLE, "");
  SetDlgItemText(IDC_BAL_REPORT, "");
  // The early returns above never set the wait cursor, so only this path restores the arrow at the
  // end.
  SetCursorShape(VCursor::Wait);

  // The equation is read again, cut to 253 characters this time, and every byte of code 32 or
  // below is dropped, so "H2 + O2 > H2O" becomes "H2+O2>H2O". Bytes above 127 are kept, because
  // the test is made on the unsigned value.
  std::string typed = ReadLimited(*this, IDC_BAL_EQUATION, 254);
  // Cleared first, so that a failure shows only the message this run produces.
  g_ErrorMessage.clear();
  std::string compact;
  for (char c : typed)
    if (static_cast<unsigned char>(c) > 32) compact += c;
  std::vector<char> trialEquation;
  CopyToBuffer(trialEquation, kReactionEquationSize, compact);
  std::vector<char> trialTable(kReactionTableSize, '\0');
  char enthalpyMissing = 0;
  char entropyMissing = 0;
  float dH = 0.0f;
  float dS = 0.0f;
  // On success the balanced equation is read back from trialEquation itself. dH, dS and the two
  // missing flags are not used afterwards, and the report field stays empty on this path.
  int trial = ReactionThermodynamics(2, &enthalpyMissing, &entropyMissing, 0, g_BalMin, g_BalMid, g_BalMax,
                                     &dH, &dS, trialEquation.data(), trialTable.data());
  if (trial == kReactionOk) {
    SetDlgItemText(IDC_BAL_BALANCED, trialEquation.data());
    std::string t = trialTable.data();
    ConvertLineEndsToCrLf(t);
    SetDlgItemText(IDC_BAL_TABLE, t);
  } else {
    SetDlgItemText(IDC_BAL_BALANCED, g_ErrorMessage);
  }
  FormatErrorMessage(99, "");
  SetCursorShape(VCursor::Arrow);
}

void Cwm_BalansereDlg::LoadSavedEquation() {
  std::vector<std::string> fields;
  // With no editor or no selection nothing is loaded, but the balancer below still runs on
  // whatever the equation field holds.
  if (editor_ && editor_->FetchSelected(fields) >= 0) {
    // Resizing to five gives empty strings for any fields a short record lacks, so the five reads
    // below stay in range.
    fields.resize(5);
    SetDlgItemText(IDC_BAL_NAME, fields[0]);
    SetDlgItemText(IDC_BAL_EQUATION, fields[1]);
    // The tutorial and table are multi-line fields, so their stored line-break marks go through
    // ExpandLineBreaks before they are shown.
    SetDlgItemText(IDC_BAL_TUTORIAL, ExpandLineBreaks(fields[2]));
    SetDlgItemText(IDC_BAL_TABLE, ExpandLineBreaks(fields[3]));
    SetDlgItemText(IDC_BAL_BALANCED, fields[4]);
  }
  // The stored results are replaced by freshly computed ones.
  BalanceEquation();
}

void Cwm_BalansereDlg::CheckSavedEquation(RecordOperation op) {
  // Before, After and Replace all pass through here with their operation; nothing happens before
  // UserInit has created the editor.
  if (editor_) editor_->Add(op);
}

void Cwm_BalansereDlg::CheckSavedEquationBefore() { CheckSavedEquation(RecordOperation::Before); }
void Cwm_BalansereDlg::CheckSavedEquationAfter() { CheckSavedEquation(RecordOperation::After); }
void Cwm_BalansereDlg::CheckSavedEquationReplace() { CheckSavedEquation(RecordOperation::Replace); }

void Cwm_BalansereDlg::RewriteEquationListDelete() {
  // Delete and the hidden file-write button both end here.
  if (editor_) editor_->Delete();
}

void Cwm_BalansereDlg::ClearBalanceFields() {
  // Empties the six text fields; the name list and the data file are left as they are.
  for (ControlId id :
       {IDC_BAL_EQUATION, IDC_BAL_NAME, IDC_BAL_BALANCED, IDC_BAL_TABLE, IDC_BAL_TUTORIAL, IDC_BAL_REPORT})
    SetDlgItemText(id, "");
}

void Cwm_BalansereDlg::ShowBalanceHelp() {
  // The language is checked at each call, so the help follows the current setting.
  ShowMessageBox(this, BalanceHelpText(IsEnglish()), EditionCaption(true), MB_OK);
}

VALDRO_REGISTER_DIALOG(Cwm_BalansereDlg, "BALANSERE");
