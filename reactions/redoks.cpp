/*
 * Runs the electrochemistry dialog: the base class binds each template control to its member and
 * styles it, and the derived dialog's constructor maps buttons and list notifications to handlers.
 * FillLists reads redox.dat into a RecordFile and gives both lists the same keys; a pick copies
 * that record's reaction and potential into the edits and may turn them. CombineHalfReactions
 * checks both potentials, hands the two reaction texts and g_RedoxBalanceOptions to
 * CombineHalfReactionTexts and writes the result and cell potential. The two solvers each read
 * three fields and fill the one left empty. The global flags g_DataFileChanged,
 * g_TurnEquationFlags and g_RedoxBalanceOptions hold state outside the dialog object, and the last
 * two are read and flipped directly.
 */
#include "reactions/redoks.h"
#include "shell/looks.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "platform/app.h"
#include "reactions/redoxdat.h"
#include "shell/recordfile.h"

namespace {

// Read twice: by FillLists for the list keys, and again by each pick in SelectHalfReaction, so a
// pick copies from the file as it is at that moment rather than as it was when listed.
const char* const kRedoxDataFile = "dats\\datfiles\\atomdata\\redox.dat";

// Characters read from the fields (the half reactions' in
// reactions/redoxengine.h).
constexpr size_t kPotentialChars = 37;
// Limit for both the reaction and the potential read when turning, so a potential here may be
// longer than the kPotentialChars read by Calculate.
constexpr size_t kTurnChars = 253;

// A field's text cut to what the tool reads of it.
std::string ReadLimited(const VDialog& dlg, ControlId id, size_t maxChars) {
  std::string text = dlg.GetDlgItemText(id);
  // Longer text is cut, not refused: 40 characters read with maxChars 37 keep the first 37.
  if (text.size() > maxChars) text.resize(maxChars);
  return text;
}

// A solver field read whole: 0 empty (a blank text or the value 0), 1 a
// number; -1 when it is no number, refused in the number box by its name.
int ReadSolverField(VDialog& dlg, ControlId id, const char* name, float* value) {
  *value = 0.0f;
  // The caller's value is zeroed first, so a refused or blank field leaves 0 behind.
  float read = 0.0f;
  bool blank = false;
  if (!ReadNumberField(&dlg, id, name, read, "VALDRO", &blank)) return -1;
  if (blank) return 0;
  *value = read;
  // A number that reads as exactly 0, such as "0.0", counts as empty. So when exactly one field is
  // empty, the other two are nonzero and the divisions in both solvers never divide by zero.
  return *value == 0.0f ? 0 : 1;
}

// "%G" of a solver result, or the error text for a value that no longer is
// a finite number.
std::string SolverResultText(double value) { return FiniteResultText("%G", value); }

void ShowCalculationError(VWindow* owner) {
  // Chosen by g_LanguageCode alone: 47 gives the first text, any other value the second.
  const char* text =
      g_LanguageCode == 47
          ? "BEREGNINGSFEIL\n\nTo av feltene m\xE5 inneholde tall.\nDet tredje feltet skal v\xE6re tomt.\n"
          : "CALCULATION ERROR\n\nTwo of the fields must contain numeric data. \nThe third field must be "
            "empty.\n";
  ShowMessageBox(owner, text, "VALDRO", MB_OK);
}

}  // namespace

// ---- The generated base ----------------------------------------------------------------

namespace {

// Static texts of the template bound to m_Labels, in order.
constexpr int kLabelCount = 22;
// Order matters: StyleControls shrinks m_Labels by index 5, 16, 17, 20 and 21, which here are the
// degree label and the four water charges, and kLabelCount must match the size of m_Labels.
const ControlId kLabelIds[kLabelCount] = {
    IDC_RDX_LABEL_VOLT1,       IDC_RDX_LABEL_VOLT2,        IDC_RDX_LABEL_CELL_VOLT,  IDC_RDX_LABEL_G_RELATION,
    IDC_RDX_LABEL_G_E,         IDC_RDX_LABEL_G_E_DEGREE,   IDC_RDX_LABEL_G_JOULE,    IDC_RDX_LABEL_FARADAY,
    IDC_RDX_LABEL_G_VOLT,      IDC_RDX_LABEL_K_MINUS,      IDC_RDX_LABEL_K_RELATION, IDC_RDX_LABEL_LNK,
    IDC_RDX_LABEL_K_JOULE,     IDC_RDX_LABEL_GAS_CONSTANT, IDC_RDX_LABEL_KELVIN,     IDC_RDX_LABEL_K,
    IDC_RDX_LABEL_WATER_PLUS1, IDC_RDX_LABEL_WATER_MINUS1, IDC_RDX_LABEL_WATER,      IDC_RDX_LABEL_WATER_IONS,
    IDC_RDX_LABEL_WATER_PLUS2, IDC_RDX_LABEL_WATER_MINUS2};

}  // namespace

Cwm_REDOKSBaseDlg::Cwm_REDOKSBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_REDOKSBaseDlg::BindControls() {
  m_List1.SubclassDlgItem(IDC_RDX_LIST1, this);
  m_List2.SubclassDlgItem(IDC_RDX_LIST2, this);
  m_TurnOnPick1.SubclassDlgItem(IDC_RDX_TURN_ON_PICK1, this);
  m_TurnOnPick2.SubclassDlgItem(IDC_RDX_TURN_ON_PICK2, this);
  m_GroupHalf.SubclassDlgItem(IDC_RDX_GROUP_HALF, this);
  m_Half1.SubclassDlgItem(IDC_RDX_HALF1, this);
  m_E1.SubclassDlgItem(IDC_RDX_E1, this);
  m_Turn1.SubclassDlgItem(IDC_RDX_TURN1, this);
  m_Half2.SubclassDlgItem(IDC_RDX_HALF2, this);
  m_E2.SubclassDlgItem(IDC_RDX_E2, this);
  m_Turn2.SubclassDlgItem(IDC_RDX_TURN2, this);
  m_Calculate.SubclassDlgItem(IDC_RDX_CALCULATE, this);
  m_Result.SubclassDlgItem(IDC_RDX_RESULT, this);
  m_CellE.SubclassDlgItem(IDC_RDX_CELL_E, this);
  m_GroupOptions.SubclassDlgItem(IDC_RDX_GROUP_OPTIONS, this);
  m_OptRemove.SubclassDlgItem(IDC_RDX_OPT_REMOVE, this);
  m_GroupWater.SubclassDlgItem(IDC_RDX_GROUP_WATER, this);
  m_OptWater.SubclassDlgItem(IDC_RDX_OPT_WATER, this);
  m_LabelExamples.SubclassDlgItem(IDC_RDX_LABEL_EXAMPLES, this);
  // The four example buttons take consecutive ids from IDC_RDX_EXAMPLE1, matching the 10247 to
  // 10250 that the constructor maps to Example1 to Example4.
  for (int k = 0; k < 4; ++k) m_Examples[k].SubclassDlgItem(ControlIdAfter(IDC_RDX_EXAMPLE1, k), this);
  m_Erase.SubclassDlgItem(IDC_RDX_ERASE, this);
  m_Data.SubclassDlgItem(IDC_RDX_DATA, this);
  m_DeltaG.SubclassDlgItem(IDC_RDX_DELTA_G, this);
  m_MinusN.SubclassDlgItem(IDC_RDX_MINUS_N, this);
  m_GE.SubclassDlgItem(IDC_RDX_G_E, this);
  m_SolveG.SubclassDlgItem(IDC_RDX_SOLVE_G, this);
  m_MinusDeltaG.SubclassDlgItem(IDC_RDX_MINUS_DELTA_G, this);
  m_T.SubclassDlgItem(IDC_RDX_T, this);
  m_LnK.SubclassDlgItem(IDC_RDX_LNK, this);
  m_SolveK.SubclassDlgItem(IDC_RDX_SOLVE_K, this);
  m_K.SubclassDlgItem(IDC_RDX_K, this);
  m_Delta1.SubclassDlgItem(IDC_RDX_DELTA_PICTURE1, this);
  m_Delta2.SubclassDlgItem(IDC_RDX_DELTA_PICTURE2, this);
  // The close button is the template's IDC_CANCEL control.
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  for (int k = 0; k < kLabelCount; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
}

void Cwm_REDOKSBaseDlg::StyleControls() {
  CSimColorControl* grey[] = {&m_TurnOnPick1, &m_TurnOnPick2, &m_GroupHalf,     &m_Turn1,
                              &m_Turn2,       &m_Calculate,   &m_GroupOptions,  &m_OptRemove,
                              &m_GroupWater,  &m_OptWater,    &m_LabelExamples, &m_Erase,
                              &m_Data,        &m_SolveG,      &m_SolveK,        &m_Close};
  for (CSimColorControl* c : grey) {
    StyleStandard(*c);
    ArialBold(*c);
  }
  for (CUserButton& b : m_Examples) {
    StyleStandard(b);
    ArialBold(b);
  }
  CSimColorControl* white[] = {&m_List1, &m_List2,       &m_Half1, &m_E1,     &m_Half2,
                               &m_E2,    &m_Result,      &m_CellE, &m_DeltaG, &m_MinusN,
                               &m_GE,    &m_MinusDeltaG, &m_T,     &m_LnK,    &m_K};
  for (CSimColorControl* c : white) {
    // Lists, input edits and result fields are drawn opaque white; buttons, groups and labels take
    // the standard look.
    StyleWhite(*c, OPAQUE);
    ArialBold(*c);
  }
  for (CUserStatic& s : m_Labels) {
    StyleStandard(s);
    ArialBold(s);
  }
  // The raised "o" of E° and the charges of the water box are small.
  for (int k : {5, 16, 17, 20, 21}) ArialBold(m_Labels[k], -9);
  m_Delta1.SetImage("DELTA", 1, 1);
  m_Delta2.SetImage("DELTA", 1, 1);
}

// ---- The tool ----------------------------------------------------------------------------

Cwm_REDOKSDlg::Cwm_REDOKSDlg(const char* templateName, VWindow* parent)
    : Cwm_REDOKSBaseDlg(templateName, parent) {
  MapCommand(IDC_RDX_CALCULATE, &Cwm_REDOKSDlg::CombineHalfReactions);
  // A double click in either list runs Calculate like the button; a selection change only fills
  // the fields of its side.
  MapNotification(IDC_RDX_LIST1, NOTIFY_DBLCLK, &Cwm_REDOKSDlg::CombineHalfReactions);
  MapNotification(IDC_RDX_LIST2, NOTIFY_DBLCLK, &Cwm_REDOKSDlg::CombineHalfReactions);
  MapNotification(IDC_RDX_LIST1, NOTIFY_SELCHANGE, &Cwm_REDOKSDlg::SelectHalfReaction1);
  MapNotification(IDC_RDX_LIST2, NOTIFY_SELCHANGE, &Cwm_REDOKSDlg::SelectHalfReaction2);
  MapCommand(IDC_RDX_TURN1, &Cwm_REDOKSDlg::TurnHalfReaction1);
  MapCommand(IDC_RDX_TURN2, &Cwm_REDOKSDlg::TurnHalfReaction2);
  MapCommand(IDC_RDX_TURN_ON_PICK1, &Cwm_REDOKSDlg::ToggleTurnOnPick1);
  MapCommand(IDC_RDX_TURN_ON_PICK2, &Cwm_REDOKSDlg::ToggleTurnOnPick2);
  MapCommand(IDC_RDX_OPT_REMOVE, &Cwm_REDOKSDlg::ToggleRemoveMultiple);
  MapCommand(IDC_RDX_OPT_WATER, &Cwm_REDOKSDlg::ToggleWater);
  MapCommand(IDC_RDX_SOLVE_G, &Cwm_REDOKSDlg::SolveGibbsEnergy);
  MapCommand(IDC_RDX_SOLVE_K, &Cwm_REDOKSDlg::SolveEquilibriumConstant);
  MapCommand(IDC_RDX_EXAMPLE1, &Cwm_REDOKSDlg::Example1);
  MapCommand(IDC_RDX_EXAMPLE2, &Cwm_REDOKSDlg::Example2);
  MapCommand(IDC_RDX_EXAMPLE3, &Cwm_REDOKSDlg::Example3);
  MapCommand(IDC_RDX_EXAMPLE4, &Cwm_REDOKSDlg::Example4);
  MapCommand(IDC_RDX_ERASE, &Cwm_REDOKSDlg::EraseFields);
  MapCommand(IDC_RDX_DATA, &Cwm_REDOKSDlg::OpenRedoxData);
}

void Cwm_REDOKSDlg::FillLists() {
  // An unreadable file is said, or the empty lists would look like a file
  // without reactions; once a window.
  std::vector<std::string> lines;
  ReadListFile(this, kRedoxDataFile, lines, IsEnglish(), "VALDRO", &unreadableSaid_);
  RecordFile file;
  // Keys come from field 1 of each record, and both lists get the same keys.
  file.SetLines(std::move(lines));
  m_List1.ResetContent();
  m_List2.ResetContent();
  const std::vector<std::string> keys = ListEntries(file, 1);
  m_List1.AddStrings(keys);
  m_List2.AddStrings(keys);
  // With no records, no selection is set, and a later pick finds sel < 0.
  if (file.RecordCount() > 0) {
    m_List1.SetCurSel(0);
    m_List2.SetCurSel(0);
  }
  SayListCut(this, kRedoxDataFile, file.RecordCount(), IsEnglish(), "VALDRO", listCutSaid_);
}

int Cwm_REDOKSDlg::UserInit() {
  // Reset before this fill, so a change made before opening does not cause a second, redundant
  // fill on the first activation.
  g_DataFileChanged = 0;
  FillLists();
  // The ions' charges beside their formulas, as these are laid out.
  PlaceRaisedText(*this, IDC_RDX_LABEL_WATER_PLUS2, IDC_RDX_LABEL_WATER_IONS, "H3O", RaisedPlace::After);
  PlaceRaisedText(*this, IDC_RDX_LABEL_WATER_MINUS2, IDC_RDX_LABEL_WATER_IONS, "OH", RaisedPlace::After);
  // Only English replaces the template texts; otherwise they stay as the template has them.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - ELECTROCHEMISTRY");
    SetDlgItemText(IDC_RDX_TURN_ON_PICK1, "Turn eq. by selection");
    SetDlgItemText(IDC_RDX_TURN_ON_PICK2, "Turn eq. by selection");
    SetDlgItemText(IDC_RDX_GROUP_HALF, "Half cell reactions");
    SetDlgItemText(IDC_RDX_TURN1, "Turn");
    SetDlgItemText(IDC_RDX_TURN2, "Turn");
    SetDlgItemText(IDC_RDX_CALCULATE, "Calculate");
    SetDlgItemText(IDC_RDX_GROUP_OPTIONS, "Balance-Options");
    SetDlgItemText(IDC_RDX_OPT_REMOVE, "Remove mult.species");
    SetDlgItemText(IDC_RDX_GROUP_WATER, "Water");
    SetDlgItemText(IDC_RDX_LABEL_EXAMPLES, "Examples:");
    SetDlgItemText(IDC_RDX_ERASE, "Erase text");
    SetDlgItemText(IDC_RDX_DATA, "Electrochemical data");
    SetDlgItemText(IDC_RDX_SOLVE_G, "Calculate-->");
    SetDlgItemText(IDC_RDX_SOLVE_K, "Calculate-->");
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  // Bit 1 is list 1 and bit 2 list 2: a value of 3 checks both boxes and 2 checks only the second.
  CheckDlgButton(IDC_RDX_TURN_ON_PICK1, g_TurnEquationFlags == 1 || g_TurnEquationFlags == 3);
  CheckDlgButton(IDC_RDX_TURN_ON_PICK2, g_TurnEquationFlags == 2 || g_TurnEquationFlags == 3);
  // Set on every open, so the K solver starts with a temperature and needs only one of -G or ln K.
  SetDlgItemText(IDC_RDX_T, "298.15");
  // The same values 1, 2 and 3 decide the two option boxes, the remove box on 1 or 3 and the water
  // box on 2 or 3.
  CheckDlgButton(IDC_RDX_OPT_REMOVE, g_RedoxBalanceOptions == 1 || g_RedoxBalanceOptions == 3);
  CheckDlgButton(IDC_RDX_OPT_WATER, g_RedoxBalanceOptions == 2 || g_RedoxBalanceOptions == 3);
  return 1;
}

void Cwm_REDOKSDlg::OnActivate(int state) {
  ReloadHalfCellLists();
  Cwm_REDOKSBaseDlg::OnActivate(state);
}

void Cwm_REDOKSDlg::ReloadHalfCellLists() {
  // Only the value 1 reloads; any other value leaves the lists as they are.
  if (g_DataFileChanged != 1) return;
  // Cleared first: a read-error box activates this window again.
  g_DataFileChanged = 0;
  FillLists();
}

void Cwm_REDOKSDlg::CombineHalfReactions() {
  // A potential is read as the half-cell editor stores it: an empty field
  // counts as 0, anything else must be a number of single precision, so
  // the sum is always a finite number the Gibbs energy solver can take. One
  // that is no number is refused before anything is shown, and every field
  // keeps its text.
  for (const auto& [id, name] : {std::pair<ControlId, const char*>{IDC_RDX_E1, "E1"}, {IDC_RDX_E2, "E2"}}) {
    float potential = 0.0f;
    bool blank = false;
    if (!ReadNumberField(this, id, name, potential, "VALDRO", &blank)) return;
  }
  SetCursorShape(VCursor::Wait);
  std::string result;
  // Both half reactions go in cut to kHalfReactionChars, and the result text is shown whatever the
  // status.
  int status = CombineHalfReactionTexts(ReadLimited(*this, IDC_RDX_HALF1, kHalfReactionChars),
                                        ReadLimited(*this, IDC_RDX_HALF2, kHalfReactionChars),
                                        g_RedoxBalanceOptions, &result);
  SetDlgItemText(IDC_RDX_RESULT, result);
  // Status 1 leaves the cell potential fields untouched. Status 0 with at least one potential
  // writes CellPotentialText(E1, E2) into both the cell field and the Gibbs solver's E field. Any
  // other status, or two empty potentials, empties both.
  if (status != 1) {
    std::string e1 = ReadLimited(*this, IDC_RDX_E1, kPotentialChars);
    std::string e2 = ReadLimited(*this, IDC_RDX_E2, kPotentialChars);
    RemoveBlanks(e1);
    RemoveBlanks(e2);
    std::string cell;
    if (status == 0 && !(e1.empty() && e2.empty())) cell = CellPotentialText(e1, e2);
    SetDlgItemText(IDC_RDX_CELL_E, cell);
    SetDlgItemText(IDC_RDX_G_E, cell);
  }
  SetCursorShape(VCursor::Arrow);
}

void Cwm_REDOKSDlg::SelectHalfReaction(ControlId list, ControlId half, ControlId potential, ControlId box) {
  VControl* listBox = GetDlgItem(list);
  if (listBox == nullptr) return;
  int sel = listBox->GetCurSel();
  // With no selection nothing is copied, yet the turn below still runs if the box is checked.
  if (sel >= 0) {
    RecordFile file;
    file.Read(DataPath(kRedoxDataFile));
    // The key is looked up again in the fresh read; a key no longer in the file gives -1 and the
    // fields keep their text.
    int k = file.FindExact(1, listBox->GetItemText(sel));
    if (k >= 0) {
      // No more of a field than a list shows of a key: a line of megabytes
      // a classmate planted would cost the edit as much as a list.
      SetDlgItemText(half, file.Field(static_cast<size_t>(k), 1).substr(0, kListEntryChars));
      // Field 1 of the record is the reaction and field 8 its potential.
      SetDlgItemText(potential, file.Field(static_cast<size_t>(k), 8).substr(0, kListEntryChars));
    }
  }
  if (IsDlgButtonChecked(box)) TurnHalfReaction(half, potential);
}

void Cwm_REDOKSDlg::SelectHalfReaction1() {
  SelectHalfReaction(IDC_RDX_LIST1, IDC_RDX_HALF1, IDC_RDX_E1, IDC_RDX_TURN_ON_PICK1);
}

void Cwm_REDOKSDlg::SelectHalfReaction2() {
  SelectHalfReaction(IDC_RDX_LIST2, IDC_RDX_HALF2, IDC_RDX_E2, IDC_RDX_TURN_ON_PICK2);
}

void Cwm_REDOKSDlg::TurnHalfReaction(ControlId half, ControlId potential) {
  std::string text = ReadLimited(*this, half, kTurnChars);
  // When the text cannot be turned, the error goes to the result field and both the reaction and
  // the potential keep their text.
  if (!TurnHalfReactionText(text)) {
    SetDlgItemText(IDC_RDX_RESULT, kRedoxTurnError);
    return;
  }
  SetDlgItemText(half, text);
  std::string e = ReadLimited(*this, potential, kTurnChars);
  RemoveBlanks(e);
  // A text that is no potential is left as typed for Calculate to refuse;
  // turned, "0,34" would become the number -034.
  if (!e.empty() && IsRedoxNumberText(e)) SetDlgItemText(potential, TurnPotentialText(e));
}

void Cwm_REDOKSDlg::TurnHalfReaction1() { TurnHalfReaction(IDC_RDX_HALF1, IDC_RDX_E1); }
void Cwm_REDOKSDlg::TurnHalfReaction2() { TurnHalfReaction(IDC_RDX_HALF2, IDC_RDX_E2); }

namespace {
void ToggleBit(int& value, int bit) {
  // Values outside 0 to 3 are left unchanged; inside that range XOR flips one bit, so 3 with bit 1
  // becomes 2 and 2 becomes 3.
  if (value >= 0 && value <= 3) value ^= bit;
}
}  // namespace

void Cwm_REDOKSDlg::ToggleTurnOnPick1() { ToggleBit(g_TurnEquationFlags, 1); }
void Cwm_REDOKSDlg::ToggleTurnOnPick2() { ToggleBit(g_TurnEquationFlags, 2); }

void Cwm_REDOKSDlg::ToggleRemoveMultiple() {
  ToggleBit(g_RedoxBalanceOptions, REDOX_REMOVE_MULTIPLE);
  // Calculate runs again at once, so the shown result follows the new option.
  CombineHalfReactions();
}

void Cwm_REDOKSDlg::ToggleWater() {
  ToggleBit(g_RedoxBalanceOptions, REDOX_JOIN_WATER);
  CombineHalfReactions();
}

void Cwm_REDOKSDlg::SolveGibbsEnergy() {
  // Read in the order of the panel; the first that is no number is refused
  // in the number box, and nothing is written.
  float g = 0, n = 0, e = 0;
  // Each early return leaves all three fields as they were.
  const int kg = ReadSolverField(*this, IDC_RDX_DELTA_G, "G (J)", &g);
  if (kg < 0) return;
  const int kn = ReadSolverField(*this, IDC_RDX_MINUS_N, "-n (mol)", &n);
  if (kn < 0) return;
  const int ke = ReadSolverField(*this, IDC_RDX_G_E, "E (V)", &e);
  if (ke < 0) return;
  int empty = (kg == 0) + (kn == 0) + (ke == 0);
  // Zero, two or three empty fields, for example all three filled, give the error box and no
  // result.
  if (empty != 1) {
    ShowCalculationError(this);
    return;
  }
  // F is made a float, so each formula runs in single precision.
  const float f = static_cast<float>(kFaradayConstant);
  if (ke == 0) {
    // From dG = -n F E with the "-n" field as n: E = G / (-n F).
    float value = g / (n * f);
    SetDlgItemText(IDC_RDX_G_E, SolverResultText(value));
  } else if (kn == 0) {
    float value = g / (e * f);
    SetDlgItemText(IDC_RDX_MINUS_N, SolverResultText(value));
  } else {
    // For example -n = -2 and E = 0.75 give -2 * 96485 * 0.75 = -144727.5, which %G shows as
    // -144728.
    float value = n * f * e;
    SetDlgItemText(IDC_RDX_DELTA_G, SolverResultText(value));
  }
}

void Cwm_REDOKSDlg::SolveEquilibriumConstant() {
  float t = 0, g = 0, lnK = 0;
  const int kg = ReadSolverField(*this, IDC_RDX_MINUS_DELTA_G, "-G (J)", &g);
  if (kg < 0) return;
  const int kt = ReadSolverField(*this, IDC_RDX_T, "T (K)", &t);
  if (kt < 0) return;
  const int kl = ReadSolverField(*this, IDC_RDX_LNK, "ln K", &lnK);
  if (kl < 0) return;
  int empty = (kt == 0) + (kg == 0) + (kl == 0);
  const float r = static_cast<float>(kGasConstant);
  // From -dG = R T ln K with the "-G" field as g: for example T = 298.15 and ln K = 10 give -G =
  // 298.15 * 8.31451 * 10, about 24789.7.
  if (empty == 1) {
    if (kg == 0) {
      g = t * r * lnK;
      SetDlgItemText(IDC_RDX_MINUS_DELTA_G, SolverResultText(g));
    } else if (kt == 0) {
      t = g / (lnK * r);
      SetDlgItemText(IDC_RDX_T, SolverResultText(t));
    } else {
      lnK = g / (t * r);
      SetDlgItemText(IDC_RDX_LNK, SolverResultText(lnK));
    }
  }
  // K is also written when no field is empty. It then comes from the typed ln K, the error box
  // follows, and the -G and T fields are ignored. When ln K was the empty field, K comes from the
  // value just computed. For ln K = 10, K = e^10, about 22026.5.
  if (empty <= 1) {
    // K in double precision; beyond its range the field says so.
    double k = std::exp(static_cast<double>(lnK));
    SetDlgItemText(IDC_RDX_K, SolverResultText(k));
  }
  if (empty != 1) ShowCalculationError(this);
}

namespace {
// IDC_RDX_T and IDC_RDX_K are not in this list, so Erase and the examples keep the temperature and
// K.
const ControlId kExampleFields[12] = {IDC_RDX_DELTA_G, IDC_RDX_MINUS_N, IDC_RDX_G_E,    IDC_RDX_MINUS_DELTA_G,
                                      IDC_RDX_LNK,     IDC_RDX_K,       IDC_RDX_HALF1,  IDC_RDX_HALF2,
                                      IDC_RDX_E1,      IDC_RDX_E2,      IDC_RDX_CELL_E, IDC_RDX_RESULT};
struct RedoxExample {
  const char* first;
  const char* second;
  const char* e1;
  const char* e2;
  const char* minusN;
};
// The first example fills only the first half reaction. The last two also give the potentials and
// -n, leaving the G field empty for the Gibbs solver.
const RedoxExample kExamples[4] = {
    {"Fe+2 + MnO4- + H+ > Fe+3 + Mn+2 + H2O", "", "", "", ""},
    {"H2C2O4 > 2CO2 + 2H+ + 2e-", "Cr2O7-2 + 14H+ + 6e- > 2Cr+3 + 7H2O", "", "", ""},
    {"Br2 + 2e- > 2Br-", "Cu > Cu+2 + 2e- ", "1.09", "-0.34", "-2"},
    {"Fe+2 > Fe+3 + e-", "O2 + 4H+ + 4e- > 4H2O", "-0.77", "1.23", "-4"},
};
}  // namespace

void Cwm_REDOKSDlg::EraseFields() {
  for (ControlId id : kExampleFields) SetDlgItemText(id, "");
}

// The fields are cleared first, so nothing from an earlier example or typed entry remains in the
// twelve fields; the example is not calculated until Calculate is pressed.
void Cwm_REDOKSDlg::Example(int number) {
  EraseFields();
  const RedoxExample& x = kExamples[number];
  SetDlgItemText(IDC_RDX_HALF1, x.first);
  SetDlgItemText(IDC_RDX_HALF2, x.second);
  SetDlgItemText(IDC_RDX_E1, x.e1);
  SetDlgItemText(IDC_RDX_E2, x.e2);
  SetDlgItemText(IDC_RDX_MINUS_N, x.minusN);
}

void Cwm_REDOKSDlg::Example1() { Example(0); }
void Cwm_REDOKSDlg::Example2() { Example(1); }
void Cwm_REDOKSDlg::Example3() { Example(2); }
void Cwm_REDOKSDlg::Example4() { Example(3); }

void Cwm_REDOKSDlg::OpenRedoxData() {
  RunRedoxDataDialog(this);
  // The activation on return reloads the lists too; reloading here as well
  // keeps them right when no activation follows.
  ReloadHalfCellLists();
}

VALDRO_REGISTER_DIALOG(Cwm_REDOKSDlg, "REDOKS");
