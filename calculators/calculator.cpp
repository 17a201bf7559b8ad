/*
 * Runs the calculator window. The base class binds and styles the controls, and the derived class
 * maps keys, buttons and the constants list to handlers. Every edit and evaluation passes through
 * CalculatorKey, which reads the line and selection and picks a token from a digit, a token-table
 * entry or a pending constant. It then applies ApplyCalculatorKey, or, for Key::None, reads the x
 * fields and writes EvaluateCalculatorLine's outcome into the controls. The shared angle mode,
 * range mode, point count and loaded constants link the handlers, and constants exist only after
 * UserInit has loaded them.
 */
#include "calculators/calculator.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

VALDRO_REGISTER_DIALOG(Cwm_CALCULATORDlg, "CALCULATOR");

// One value text per loaded constant, its index matching the list box entry; cleared and refilled
// on each load.
std::vector<std::string> g_CalcConstantValues;
// Set when a constant is chosen and consumed by the next non-digit key call, which inserts the
// constant instead of acting on its own key.
int g_CalcPendingConstant = -1;

// Position i ties together m_Keys[i], the index the key's handler passes and the inserted token,
// so the order here decides which button types which text.
const CalculatorTokenKey kCalculatorTokenKeys[] = {
    {IDC_CALC_POINT, "."},
    {IDC_CALC_EXPONENT, "E"},
    {IDC_CALC_TIMES, "*"},
    {IDC_CALC_DIVIDE, "/"},
    {IDC_CALC_PLUS, "+"},
    {IDC_CALC_MINUS, "-"},
    {IDC_CALC_LOG, "LOG("},
    {IDC_CALC_POWER_OF_10, "10^"},
    {IDC_CALC_LN, "LN("},
    {IDC_CALC_EXP, "e^"},
    {IDC_CALC_SQRT, "SQRT("},
    {IDC_CALC_SIN, "SIN("},
    {IDC_CALC_ASIN, "ASIN("},
    {IDC_CALC_COS, "COS("},
    {IDC_CALC_ACOS, "ACOS("},
    {IDC_CALC_TAN, "TAN("},
    {IDC_CALC_ATAN, "ATAN("},
    {IDC_CALC_SINH, "SINH("},
    {IDC_CALC_COSH, "COSH("},
    {IDC_CALC_TANH, "TANH("},
    {IDC_CALC_DEG_FUNCTION, "DEG("},
    {IDC_CALC_RAD_FUNCTION, "RAD("},
    {IDC_CALC_ABS, "ABS("},
    {IDC_CALC_FLOOR, "FLOOR("},
    {IDC_CALC_CEIL, "CEIL("},
    {IDC_CALC_RND, "RND("},
    {IDC_CALC_X, "X"},
    {IDC_CALC_OPEN, "("},
    {IDC_CALC_CLOSE, ")"},
    {IDC_CALC_POWER, "^"},
    {IDC_CALC_MCALC, "MCALC("},
};
// Derived from the array, so m_Keys and the binding and handler loops always follow its length.
const int kCalculatorTokenKeyCount = sizeof kCalculatorTokenKeys / sizeof kCalculatorTokenKeys[0];

// ---- Generated part ------------------------------------------------------------------

void Cwm_CALCULATORBaseDlg::BindControls() {
  // Each member is attached to its existing dialog control by id; nothing is created here.
  m_Line.SubclassDlgItem(IDC_CALC_LINE, this);
  m_Result.SubclassDlgItem(IDC_CALC_RESULT, this);
  m_Calculate.SubclassDlgItem(IDC_CALC_CALCULATE, this);
  m_Clear.SubclassDlgItem(IDC_CALC_CLEAR, this);
  m_Delete.SubclassDlgItem(IDC_CALC_DELETE, this);
  // Digit keys have consecutive ids starting at IDC_CALC_DIGIT0, so digit d binds to m_Digits[d].
  for (int digit = 0; digit < 10; ++digit) m_Digits[digit].SubclassDlgItem(CalculatorDigitKey(digit), this);
  for (int i = 0; i < kCalculatorTokenKeyCount; ++i)
    m_Keys[i].SubclassDlgItem(kCalculatorTokenKeys[i].id, this);
  m_Radians.SubclassDlgItem(IDC_CALC_RADIANS, this);
  m_Degrees.SubclassDlgItem(IDC_CALC_DEGREES, this);
  m_ConstantsBox.SubclassDlgItem(IDC_CALC_CONSTANTS_GROUP, this);
  m_Constants.SubclassDlgItem(IDC_CALC_CONSTANTS, this);
  m_XBox.SubclassDlgItem(IDC_CALC_X_GROUP, this);
  m_StartLabel.SubclassDlgItem(IDC_CALC_START_LABEL, this);
  m_Start.SubclassDlgItem(IDC_CALC_START, this);
  m_SecondLabel.SubclassDlgItem(IDC_CALC_SECOND_LABEL, this);
  m_Second.SubclassDlgItem(IDC_CALC_SECOND, this);
  m_StopMode.SubclassDlgItem(IDC_CALC_STOP_MODE, this);
  m_IntegralBox.SubclassDlgItem(IDC_CALC_INTEGRAL_GROUP, this);
  m_IntegralSign.SubclassDlgItem(IDC_CALC_INTEGRAL_PICTURE, this);
  m_Upper.SubclassDlgItem(IDC_CALC_UPPER, this);
  m_Lower.SubclassDlgItem(IDC_CALC_LOWER, this);
  m_IntegralCaption.SubclassDlgItem(IDC_CALC_INTEGRAL_LABEL, this);
  m_Integral.SubclassDlgItem(IDC_CALC_INTEGRAL, this);
  m_TableHeading.SubclassDlgItem(IDC_CALC_TABLE_HEADING, this);
  m_Table.SubclassDlgItem(IDC_CALC_TABLE, this);
  m_PointsLabel.SubclassDlgItem(IDC_CALC_POINTS_LABEL, this);
  m_Points.SubclassDlgItem(IDC_CALC_POINTS, this);
  m_Hidden.SubclassDlgItem(IDC_CALC_HIDDEN_KEY, this);
  m_Unused.SubclassDlgItem(IDC_CALC_UNUSED_COMBO, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_Ok.SubclassDlgItem(IDC_OK, this);
}

void Cwm_CALCULATORBaseDlg::StyleControls() {
  // Every button gets the bold Arial font. Labels, group boxes and the radio and check buttons
  // also get the standard colours, and the edits get white.
  for (CUserButton* b : {&m_Calculate, &m_Clear, &m_Delete, &m_Hidden, &m_Close, &m_Ok}) ArialBold(*b);
  for (CUserButton& b : m_Digits) ArialBold(b);
  for (CUserButton& b : m_Keys) ArialBold(b);
  ArialBold(m_Constants);
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{
           &m_StartLabel, &m_SecondLabel, &m_TableHeading, &m_PointsLabel, &m_IntegralCaption,
           &m_ConstantsBox, &m_XBox, &m_IntegralBox, &m_Radians, &m_Degrees, &m_StopMode}) {
    ArialBold(*c);
    StyleStandard(*c);
  }
  for (CUserEdit* e : {&m_Line, &m_Start, &m_Second, &m_Points, &m_Table}) {
    ArialBold(*e);
    StyleWhite(*e);
  }
  ArialBold(m_Result, -16);
  StyleStandard(m_Result);
  for (CUserStatic* s : {&m_Upper, &m_Lower, &m_Integral}) {
    // The three integral texts use a separate small Helv font rather than the bold Arial of the
    // rest.
    s->CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, "Helv");
    StyleStandard(*s);
  }
  m_IntegralSign.SetImage("IGRLSYMB", 1, 1);
}

// ---- The calculator ------------------------------------------------------------------

Cwm_CALCULATORDlg::Cwm_CALCULATORDlg(const char* name, VWindow* parent)
    : Cwm_CALCULATORBaseDlg(name, parent) {
  // Each lambda captures its digit, so a single CalculatorKey entry point serves all ten keys.
  for (int digit = 0; digit < 10; ++digit)
    MapHandler(CalculatorDigitKey(digit), NOTIFY_CLICKED,
               [this, digit] { CalculatorKey(Key::Digit, digit); });
  for (int i = 0; i < kCalculatorTokenKeyCount; ++i)
    MapHandler(kCalculatorTokenKeys[i].id, NOTIFY_CLICKED, [this, i] { CalculatorKey(Key::Token, i); });
  MapCommand(IDC_CALC_CLEAR, &Cwm_CALCULATORDlg::ClearLine);
  MapCommand(IDC_CALC_DELETE, &Cwm_CALCULATORDlg::DeleteBack);
  MapCommand(IDC_CALC_CALCULATE, &Cwm_CALCULATORDlg::Calculate);
  MapCommand(IDC_CALC_RADIANS, &Cwm_CALCULATORDlg::SetRadians);
  MapCommand(IDC_CALC_DEGREES, &Cwm_CALCULATORDlg::SetDegrees);
  MapCommand(IDC_CALC_STOP_MODE, &Cwm_CALCULATORDlg::ToggleStopMode);
  // The point count is applied when the field loses focus, not on each keystroke.
  MapNotification(IDC_CALC_POINTS, NOTIFY_KILLFOCUS, &Cwm_CALCULATORDlg::PointCountLeft);
  MapNotification(IDC_CALC_CONSTANTS, NOTIFY_SELCHANGE, &Cwm_CALCULATORDlg::ConstantChosen);
  // The hidden key sends Key::None, which evaluates the line or, with a constant pending, inserts
  // that constant.
  MapHandler(IDC_CALC_HIDDEN_KEY, NOTIFY_CLICKED, [this] { CalculatorKey(Key::None); });
}

int Cwm_CALCULATORDlg::UserInit() {
  LoadCalculatorConstants();
  return 1;
}

void Cwm_CALCULATORDlg::LoadCalculatorConstants() {
  // Both are reset so a reload never mixes old values in or inserts a constant chosen from a
  // previous list.
  g_CalcConstantValues.clear();
  g_CalcPendingConstant = -1;
  // An unreadable file is said, or the empty list would look like a file
  // without constants.
  std::vector<std::string> lines;
  ReadListFile(this, kCalcConstantsFile, lines, IsEnglish(), EditionCaption(IsEnglish()));
  RecordFile file;
  file.SetLines(std::move(lines));
  // Records past the slots are ignored, names included, so that list index
  // and value slot stay one; the list says so.
  const size_t count = std::min<size_t>(file.RecordCount(), kCalcMaxConstants);
  // Field 1 holds the value; the name comes from field 2 in English and from field 3 otherwise.
  const int nameField = IsEnglish() ? 2 : 3;
  for (size_t k = 0; k < count; ++k) {
    // Values are cut to kCalcConstantValueChars and names to kListEntryChars before storing.
    g_CalcConstantValues.push_back(file.Field(k, 1).substr(0, kCalcConstantValueChars));
    m_Constants.AddString(file.Field(k, nameField).substr(0, kListEntryChars));
  }
  // The first constant is selected only when at least one was loaded.
  if (count > 0) m_Constants.SetCurSel(0);
  bool cutSaid = false;  // the list is filled once a window
  // The full record count is passed, so the report can cover records beyond kCalcMaxConstants.
  SayListCut(this, kCalcConstantsFile, file.RecordCount(), IsEnglish(), EditionCaption(IsEnglish()), cutSaid,
             kCalcMaxConstants);

  // A point count outside its range (0 without a settings file) would give
  // a table of no rows or a division by zero in stop mode.
  g_CalcPointCount = ClampPointCount(g_CalcPointCount);
  // The fields start at 0 and 1 whatever the saved settings, while the point count shows the
  // clamped setting.
  SetDlgItemText(IDC_CALC_START, "0");
  SetDlgItemText(IDC_CALC_SECOND, "1");
  SetDlgItemText(IDC_CALC_POINTS, std::to_string(g_CalcPointCount));
  GotoDlgCtrl(IDC_CALC_LINE);

  // Only the English edition relabels the controls; otherwise the labels keep their existing
  // texts.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - CALCULATOR");
    SetDlgItemText(IDC_CALC_X_GROUP, "X-Calculations");
    SetDlgItemText(IDC_CALC_START_LABEL, "X-start value:");
    SetDlgItemText(IDC_CALC_STOP_MODE, "Stop value->");
    SetDlgItemText(IDC_CALC_TABLE_HEADING, "X-value        Result");
    SetDlgItemText(IDC_CALC_CONSTANTS_GROUP, "Constants");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_CALC_CALCULATE, "Calculate");
    SetDlgItemText(IDC_CALC_DEGREES, "DEG");
    SetDlgItemText(IDC_CALC_RADIANS, "RAD");
    SetDlgItemText(IDC_CALC_POINTS_LABEL, "  No. of X,Y points:");
  }
  ShowSecondLabel();
  // The radio buttons follow the saved angle mode, any nonzero value meaning radians.
  CheckDlgButton(IDC_CALC_RADIANS, g_CalcAngleMode != 0);
  CheckDlgButton(IDC_CALC_DEGREES, g_CalcAngleMode == 0);
  CheckDlgButton(IDC_CALC_STOP_MODE, g_CalcXRangeMode == 1);
}

// Sets the second field's label to step or stop according to g_CalcXRangeMode, in English or
// Norwegian; every mode change must call it.
void Cwm_CALCULATORDlg::ShowSecondLabel() {
  const bool stop = g_CalcXRangeMode == 1;
  if (IsEnglish())
    SetDlgItemText(IDC_CALC_SECOND_LABEL, stop ? "X-stop value:" : "X-step value:");
  else
    SetDlgItemText(IDC_CALC_SECOND_LABEL, stop ? "X-stoppverdi:" : "X-stegverdi:");
}

void Cwm_CALCULATORDlg::CalculatorKey(Key key, int index) {
  CalcLineState state;
  // The selection and text come from the line edit as it stands, after any typing.
  m_Line.GetSel(&state.start, &state.end);
  state.line = m_Line.GetWindowText().substr(0, kCalcLineReadChars);

  std::string token;
  // A digit always inserts itself and leaves a pending constant waiting.
  if (key == Key::Digit) {
    token = std::string(1, static_cast<char>('0' + index));
  } else if (g_CalcPendingConstant >= 0) {
    if (g_CalcPendingConstant < static_cast<int>(g_CalcConstantValues.size()))
      token = g_CalcConstantValues[g_CalcPendingConstant];
    g_CalcPendingConstant = -1;
    key = Key::Token;
  } else if (key == Key::Token) {
    // index must be a table position below kCalculatorTokenKeyCount, which is all the token
    // handlers pass.
    token = kCalculatorTokenKeys[index].token;
  }

  CalcLineState after;
  switch (key) {
    case Key::Digit:
    case Key::Token: after = ApplyCalculatorKey(state, CalcKeyKind::Insert, token); break;
    case Key::Clear: after = ApplyCalculatorKey(state, CalcKeyKind::Clear); break;
    case Key::Delete: after = ApplyCalculatorKey(state, CalcKeyKind::Delete); break;
    case Key::None: {
      // The start, the step or stop and the count are read whole: read by
      // the number it starts with, "1,5" would be a start of 1 nobody
      // typed. A field that does not read is named in the number box, and
      // no result and no field is written.
      double start = 0.0, second = 0.0;
      // A failing field returns before the focus reset, leaving the line, caret and outputs
      // untouched.
      if (!ReadCalculatorFields(start, second)) return;
      CalcOutcome out = EvaluateCalculatorLine(state.line, start, second);
      SetDlgItemText(IDC_CALC_RESULT, out.result);
      SetDlgItemText(IDC_CALC_TABLE, out.table);
      SetDlgItemText(IDC_CALC_INTEGRAL, out.integral);
      // The bound labels are written only when evaluation reached the limits, so after an error
      // they keep their last values.
      if (out.setLimits) {
        SetDlgItemText(IDC_CALC_LOWER, out.lower);
        SetDlgItemText(IDC_CALC_UPPER, out.upper);
      }
      // A start that equals zero, such as "0.0" or "-0", is rewritten as "0".
      if (out.startShownAsZero) SetDlgItemText(IDC_CALC_START, "0");
      // After an evaluation the line is unchanged and the caret collapses to the start of the
      // selection.
      const int s = std::min(state.start, state.end);
      after = {state.line, s, s};
      break;
    }
  }
  // The text is written only when it changed; focus and selection are restored on every call.
  if (after.line != state.line) m_Line.SetWindowText(after.line);
  GotoDlgCtrl(IDC_CALC_LINE);
  m_Line.SetSel(after.start, after.end);
}

// Reads the current line text, so after a key it sees the edited line.
bool Cwm_CALCULATORDlg::LineHasVisibleCharacter() { return HasVisibleCharacter(m_Line.GetWindowText()); }

void Cwm_CALCULATORDlg::EmptyResults() {
  SetDlgItemText(IDC_CALC_RESULT, "");
  SetDlgItemText(IDC_CALC_TABLE, "");
  SetDlgItemText(IDC_CALC_INTEGRAL, "");
}

// A blank line empties the outputs instead of evaluating.
void Cwm_CALCULATORDlg::Calculate() {
  if (LineHasVisibleCharacter())
    CalculatorKey(Key::None);
  else
    EmptyResults();
}

// The line and all three outputs are emptied; the bound labels keep their values.
void Cwm_CALCULATORDlg::ClearLine() {
  CalculatorKey(Key::Clear);
  EmptyResults();
}

// The outputs are emptied only when the deletion left no visible character.
void Cwm_CALCULATORDlg::DeleteBack() {
  CalculatorKey(Key::Delete);
  if (!LineHasVisibleCharacter()) EmptyResults();
}

void Cwm_CALCULATORDlg::SetRadians() {
  // The mode is set before re-evaluating so the new angle unit is used; a blank line is not
  // evaluated.
  g_CalcAngleMode = 1;
  if (LineHasVisibleCharacter()) CalculatorKey(Key::None);
}

void Cwm_CALCULATORDlg::SetDegrees() {
  g_CalcAngleMode = 0;
  if (LineHasVisibleCharacter()) CalculatorKey(Key::None);
}

void Cwm_CALCULATORDlg::ToggleStopMode() {
  // Flips between 1 and 0; any other stored value becomes 1.
  g_CalcXRangeMode = g_CalcXRangeMode == 1 ? 0 : 1;
  ShowSecondLabel();
  if (LineHasVisibleCharacter()) CalculatorKey(Key::None);
}

// Each field reports its own failure through the read helpers; the first failure returns false and
// leaves later fields unread.
bool Cwm_CALCULATORDlg::ReadCalculatorFields(double& start, double& second) {
  const bool english = g_LanguageCode == kLanguageEnglish;
  const std::string caption = EditionCaption(english);
  const bool stop = g_CalcXRangeMode == 1;
  const std::string secondName =
      english ? (stop ? "X-stop value" : "X-step value") : (stop ? "X-stoppverdi" : "X-stegverdi");
  // An empty bound is 0, as it always was.
  bool blank = false;
  if (!ReadNumberField(this, IDC_CALC_START, english ? "X-start value" : "X-startverdi", start, caption,
                       NUMBER_SCAN_DOUBLE, &blank))
    return false;
  if (blank) start = 0.0;
  if (!ReadNumberField(this, IDC_CALC_SECOND, secondName, second, caption, NUMBER_SCAN_DOUBLE, &blank))
    return false;
  if (blank) second = 0.0;
  long count = 0;
  // The count is accepted over the full long range and then clamped, so 5000 becomes 1001 rather
  // than being refused, while a blank count keeps g_CalcPointCount.
  if (!ReadWholeNumberField(this, IDC_CALC_POINTS, english ? "Points" : "Punkter", count, LONG_MIN, LONG_MAX,
                            caption, &blank))
    return false;
  if (!blank) g_CalcPointCount = ClampPointCount(count);
  return true;
}

void Cwm_CALCULATORDlg::PointCountLeft() {
  // A whole number is held to the range and shown so; any other text stays
  // as typed, and the count with it, for the calculation to refuse.
  long count = 0;
  std::string text = GetDlgItemText(IDC_CALC_POINTS);
  // A blank field reads as 0, which the clamp turns into 2.
  if (text.find_first_not_of(" \t") == std::string::npos) text = "0";
  if (!ReadWholeNumber(text, count)) return;
  g_CalcPointCount = ClampPointCount(count);
  SetDlgItemText(IDC_CALC_POINTS, std::to_string(g_CalcPointCount));
  // The line is re-evaluated with the new count only when it has a visible character.
  if (LineHasVisibleCharacter()) CalculatorKey(Key::None);
}

void Cwm_CALCULATORDlg::ConstantChosen() {
  // The chosen index is stored and consumed at once by Key::None, which inserts the value at the
  // caret instead of evaluating.
  g_CalcPendingConstant = m_Constants.GetCurSel();
  CalculatorKey(Key::None);
}
