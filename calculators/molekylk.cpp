/*
 * The molecular calculator window binds and styles its controls, routes buttons and list
 * notifications to handlers, and fills its list with the names from the named-formula file. A
 * calculation cleans the typed formula, hands it to the formula engine, and shows either the
 * formatted result line and the composition table or the engine's error text. Picking a name looks
 * up its formula in the file, and a double-click calculates. The editor opened from here sets
 * g_DataFileChanged when it rewrites the file, and OnActivate then clears and reloads the list,
 * which is why UserInit clears the flag first.
 */
#include "calculators/molekylk.h"
#include "shell/looks.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "calculators/molclc2.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/textutil.h"
#include "core/errors.h"
#include "core/formula.h"
#include "shell/recordfile.h"

VALDRO_REGISTER_DIALOG(Cwm_MolekylkalkulatorDlg, "MOLEKYLKALKULATOR");

namespace {

// The six examples: a plain formula, an isotope, 2 g and 2 mol of the
// compound, 2 g and 2 mol of sulphur within the compound.
const char* const kExamples[6] = {"H2SO4", "H[2]2SO4", "2gH2SO4", "2mH2SO4", "2gS,H2SO4", "2mS,H2SO4"};

// Characters of the formula field taken: as many as the engine could ever
// accept plus one, so that a longer formula gets the engine's own "too long"
// error instead of being cut to something shorter that parses.
constexpr size_t kFormulaFieldChars = kFormulaMaxChars + 1;

}  // namespace

// Each character goes through HydrateStar before the range test, so a converted character is
// judged by its new code. For example, " H2 SO4\t" becomes "H2SO4" because the blanks (32) and the
// tab (9) fall below 33.
std::string CleanFormulaText(const std::string& typed) {
  std::string clean;
  clean.reserve(typed.size());
  for (char ch : typed) {
    // The unsigned cast makes characters of codes 128 to 255 compare as such, so the upper bound
    // drops them.
    unsigned char c = static_cast<unsigned char>(HydrateStar(ch));
    if (c >= 33 && c <= 127) clean.push_back(static_cast<char>(c));
  }
  return clean;
}

std::string CompositionWithCrLf(const std::string& table) {
  std::string text = table;
  // The conversion works on a copy, so the caller's table stays as the engine wrote it.
  ConvertLineEndsToCrLf(text);
  return text;
}

// ---- Generated part ------------------------------------------------------------------

void Cwm_MolekylkalkulatorBaseDlg::BindControls() {
  m_Calculate.SubclassDlgItem(IDC_MOLEK_CALCULATE, this);
  m_Formula.SubclassDlgItem(IDC_MOLEK_FORMULA, this);
  m_Result.SubclassDlgItem(IDC_MOLEK_RESULT, this);
  m_Composition.SubclassDlgItem(IDC_MOLEK_COMPOSITION, this);
  m_FormulaLabel.SubclassDlgItem(IDC_MOLEK_FORMULA_LABEL, this);
  m_ResultLabel.SubclassDlgItem(IDC_MOLEK_RESULT_LABEL, this);
  m_Heading.SubclassDlgItem(IDC_MOLEK_HEADING, this);
  m_ExamplesLabel.SubclassDlgItem(IDC_MOLEK_EXAMPLES_LABEL, this);
  const ControlId examples[6] = {IDC_MOLEK_EXAMPLE1, IDC_MOLEK_EXAMPLE2, IDC_MOLEK_EXAMPLE3,
                                 IDC_MOLEK_EXAMPLE4, IDC_MOLEK_EXAMPLE5, IDC_MOLEK_EXAMPLE6};
  // The buttons are bound in order, so m_Examples[i] is example button i + 1 and matches
  // kExamples[i].
  for (int i = 0; i < 6; ++i) m_Examples[i].SubclassDlgItem(examples[i], this);
  m_NamedFormulas.SubclassDlgItem(IDC_MOLEK_NAMED, this);
  m_List.SubclassDlgItem(IDC_MOLEK_LIST, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

void Cwm_MolekylkalkulatorBaseDlg::StyleControls() {
  ArialBold(m_Calculate);
  for (CUserButton& b : m_Examples) ArialBold(b);
  ArialBold(m_NamedFormulas);
  ArialBold(m_Close);
  ArialBold(m_List);
  // The four static labels all get the same bold face on light grey, like the read-only result
  // fields below.
  for (CUserStatic* label : {&m_FormulaLabel, &m_ResultLabel, &m_Heading, &m_ExamplesLabel}) {
    ArialBold(*label);
    StyleOn(*label, kLightGrey);
  }
  ArialBold(m_Formula);
  StyleOn(m_Formula, MakeRgb(255, 255, 255));
  ArialBold(m_Result);
  StyleOn(m_Result, kLightGrey);
  // The table's columns line up only in a fixed-pitch face.
  FixedsysTable(m_Composition);
  StyleOn(m_Composition, kLightGrey);
}

// ---- The calculator ------------------------------------------------------------------

Cwm_MolekylkalkulatorDlg::Cwm_MolekylkalkulatorDlg(const char* name, VWindow* parent)
    : Cwm_MolekylkalkulatorBaseDlg(name, parent) {
  MapCommand(IDC_MOLEK_CALCULATE, &Cwm_MolekylkalkulatorDlg::CalculateMolecularMass);
  MapCommand(IDC_MOLEK_EXAMPLE1, &Cwm_MolekylkalkulatorDlg::Example1);
  MapCommand(IDC_MOLEK_EXAMPLE2, &Cwm_MolekylkalkulatorDlg::Example2);
  MapCommand(IDC_MOLEK_EXAMPLE3, &Cwm_MolekylkalkulatorDlg::Example3);
  MapCommand(IDC_MOLEK_EXAMPLE4, &Cwm_MolekylkalkulatorDlg::Example4);
  MapCommand(IDC_MOLEK_EXAMPLE5, &Cwm_MolekylkalkulatorDlg::Example5);
  MapCommand(IDC_MOLEK_EXAMPLE6, &Cwm_MolekylkalkulatorDlg::Example6);
  // A selection change only copies the name's formula into the formula field. A double-click runs
  // the calculation on whatever that field holds.
  MapNotification(IDC_MOLEK_LIST, NOTIFY_SELCHANGE, &Cwm_MolekylkalkulatorDlg::ShowSelectedNamedFormula);
  MapNotification(IDC_MOLEK_LIST, NOTIFY_DBLCLK, &Cwm_MolekylkalkulatorDlg::CalculateMolecularMass);
  MapCommand(IDC_MOLEK_NAMED, &Cwm_MolekylkalkulatorDlg::OpenNamedFormulaEditor);
}

int Cwm_MolekylkalkulatorDlg::UserInit() {
  // The flag is cleared before the list is loaded just below, so a change made before this window
  // opened does not cause a second load at the first activation.
  g_DataFileChanged = 0;
  LoadNamedFormulaNames();
  // In the other language the dialog keeps the texts it was created with.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - MOLECULAR CALCULATOR");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_MOLEK_EXAMPLES_LABEL, "Examples:");
    SetDlgItemText(IDC_MOLEK_FORMULA_LABEL, "Formula");
    SetDlgItemText(IDC_MOLEK_CALCULATE, "Calculate");
    SetDlgItemText(IDC_MOLEK_RESULT_LABEL, "Calculated values");
    SetDlgItemText(IDC_MOLEK_HEADING,
                   "Atom           Mol                                      Mass(g)"
                   "                            Mass(%)");
    SetDlgItemText(IDC_MOLEK_NAMED, "Name and formula");
  }
  return 1;
}

// The names are appended to whatever the list already holds, so a reload must empty the list
// first, as OnActivate does.
void Cwm_MolekylkalkulatorDlg::LoadNamedFormulaNames() {
  // An unreadable file is said once a window, also when the list is read
  // again after the editor saved.
  std::vector<std::string> lines;
  ReadListFile(this, NamedFormulaFileName(), lines, IsEnglish(), EditionCaption(IsEnglish()),
               &unreadableSaid_);
  RecordFile file;
  file.SetLines(std::move(lines));
  m_List.AddStrings(ListEntries(file, kNamedFormulaNameField));
  // Select the first name only when the file holds a whole record (its end
  // marker included); the formula field is not touched.
  int markers = 0;
  for (const std::string& line : file.Lines())
    if (IsMarkerLine(line)) ++markers;
  // With a single marker line no record is complete, so nothing is selected even though the list
  // may show an entry.
  if (markers > 1 && m_List.GetCount() > 0) m_List.SetCurSel(0);
  SayListCut(this, NamedFormulaFileName(), file.RecordCount(), IsEnglish(), EditionCaption(IsEnglish()),
             listCutSaid_);
}

void Cwm_MolekylkalkulatorDlg::CalculateMolecularMass() {
  SetCursorShape(VCursor::Wait);
  // The table is emptied first, so a failed calculation leaves only the error text on screen.
  SetDlgItemText(IDC_MOLEK_COMPOSITION, "");

  std::string clean = CleanFormulaText(GetDlgItemText(IDC_MOLEK_FORMULA));
  // Cutting to one character more than the engine accepts keeps an overlong formula overlong.
  // Shorter text passes whole.
  if (clean.size() > kFormulaFieldChars) clean.resize(kFormulaFieldChars);
  // The zero fill ends the copied text with a NUL, and the engine gets this fixed-size buffer to
  // rewrite rather than the string.
  char formula[kFormulaRewriteBufferSize] = {};
  std::memcpy(formula, clean.data(), clean.size());

  FormulaCounts counts;
  std::uint8_t isotopeFlags[kFormulaElements];
  std::int32_t kind = 0;
  float charge = 0.0f;
  float second = 0.0f;
  float result =
      ParseFormulaMass(&counts, kFormulaModeNormal, formula, isotopeFlags, 0, 3, &kind, &charge, &second);
  // The engine returns -1 or less on failure, with its words in g_ErrorMessage. Any larger value
  // is a result to format.
  if (result > -1.0f) {
    char line[kMassResultTextSize] = {};
    FormatMassResult(&kind, &second, &result, line);
    SetDlgItemText(IDC_MOLEK_RESULT, line);
    std::vector<char> table(kCompositionTextSize, '\0');
    // The table buffer is zero-filled, so table.data() is a terminated string even if the engine
    // writes nothing.
    FormulaCompositionText(&counts, table.data(), isotopeFlags, 0, table.size());
    SetDlgItemText(IDC_MOLEK_COMPOSITION, CompositionWithCrLf(table.data()));
  } else {
    SetDlgItemText(IDC_MOLEK_RESULT, g_ErrorMessage);
  }
  // A later failure that words no message of its own shows the generic one.
  FormatErrorMessage(99, "");
  SetCursorShape(VCursor::Arrow);
}

void Cwm_MolekylkalkulatorDlg::ShowSelectedNamedFormula() {
  int sel = m_List.GetCurSel();
  // No selection (GetCurSel below 0) leaves the formula field unchanged.
  if (sel < 0) return;
  std::string name = m_List.GetText(sel);
  RecordFile file;
  // The file is read again on every selection, so the formula shown is the one on disk now. An
  // unreadable file or a name that no record holds leaves the field as it is.
  if (!file.Read(DataPath(NamedFormulaFileName()))) return;
  int k = file.FindExact(kNamedFormulaNameField, name);
  if (k >= 0) SetDlgItemText(IDC_MOLEK_FORMULA, file.Field(k, kNamedFormulaFormulaField));
}

void Cwm_MolekylkalkulatorDlg::OpenNamedFormulaEditor() { RunNamedFormulaDialog(this); }

void Cwm_MolekylkalkulatorDlg::OnActivate(int state) {
  if (g_DataFileChanged) {
    // The list is emptied because LoadNamedFormulaNames appends, and without this step each reload
    // would duplicate every name.
    m_List.ResetContent();
    LoadNamedFormulaNames();
    g_DataFileChanged = 0;
  }
  Cwm_MolekylkalkulatorBaseDlg::OnActivate(state);
}

// Each example button only fills the formula field. Calculate must still be pressed.
void Cwm_MolekylkalkulatorDlg::Example1() { SetDlgItemText(IDC_MOLEK_FORMULA, kExamples[0]); }
void Cwm_MolekylkalkulatorDlg::Example2() { SetDlgItemText(IDC_MOLEK_FORMULA, kExamples[1]); }
void Cwm_MolekylkalkulatorDlg::Example3() { SetDlgItemText(IDC_MOLEK_FORMULA, kExamples[2]); }
void Cwm_MolekylkalkulatorDlg::Example4() { SetDlgItemText(IDC_MOLEK_FORMULA, kExamples[3]); }
void Cwm_MolekylkalkulatorDlg::Example5() { SetDlgItemText(IDC_MOLEK_FORMULA, kExamples[4]); }
void Cwm_MolekylkalkulatorDlg::Example6() { SetDlgItemText(IDC_MOLEK_FORMULA, kExamples[5]); }
