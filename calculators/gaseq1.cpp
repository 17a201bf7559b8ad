/*
 * Runs the gas-equations dialog: it binds and styles its controls, then routes focus, unit and
 * button events to the solver in gaslaws. Focusing a field records its equation group in
 * g_ActiveGasGroup and empties that field. Calculate reads the texts of that group only, in
 * kGroupFields order, and passes them with the chosen temperature unit and g_GasSiUnits to
 * SolveGasEquation. It then writes the returned texts back by field index, or shows the message
 * for the failed outcome. Changing the SI units or the temperature unit empties the ideal-gas
 * fields it affects, because their values are stale.
 */
#include "calculators/gaseq1.h"

#include <string>
#include <vector>

#include "calculators/gaslaws.h"
#include "calculators/unitconv.h"
#include "core/elements.h"
#include "core/settings.h"
#include "shell/looks.h"

// Registers the dialog under "GASEQ1", the name the shell uses to create it.
VALDRO_REGISTER_DIALOG(Cwm_GASEQ1Dlg, "GASEQ1");

// Written by field focus and by a temperature-unit change, and read by Calculate; it stays 0 until
// one of those happens, so Calculate does nothing before then.
int g_ActiveGasGroup = 0;

namespace {

// Characters of a field that are read.
constexpr size_t kGasFieldChars = 39;

// The fields of each group (1..5) in field order.
const std::vector<ControlId> kGroupFields[6] = {
    {},
    {IDC_GAS_PRESSURE, IDC_GAS_VOLUME, IDC_GAS_MOLES, IDC_GAS_TEMPERATURE},
    {IDC_GAS_P1, IDC_GAS_V1, IDC_GAS_T1, IDC_GAS_P2, IDC_GAS_V2, IDC_GAS_T2},
    {IDC_GAS_SPEED1, IDC_GAS_SPEED2, IDC_GAS_MASS2, IDC_GAS_MASS1},
    {IDC_GAS_ENERGY, IDC_GAS_MASS, IDC_GAS_SPEED},
    {IDC_GAS_MAXWELL_PROBABLE, IDC_GAS_MAXWELL_TEMPERATURE, IDC_GAS_MAXWELL_MOLAR_MASS, IDC_GAS_MAXWELL_MEAN,
     IDC_GAS_MAXWELL_RMS},
};

// m_Labels[i] is bound to kLabelIds[i], so this order fixes which label each array slot holds; the
// count must stay 72 to match m_Labels and the loops in BindControls and StyleControls.
constexpr ControlId kLabelIds[72] = {IDC_GAS_PRESSURE_UNIT,
                                     IDC_GAS_VOLUME_UNIT,
                                     IDC_GAS_VOLUME_EXPONENT,
                                     IDC_GAS_R_VALUE,
                                     IDC_GAS_R_FRACTION_LINE,
                                     IDC_GAS_R_UNIT,
                                     IDC_GAS_R_EXPONENT,
                                     IDC_GAS_R_DENOMINATOR,
                                     IDC_GAS_IDEAL_TIMES,
                                     IDC_GAS_IDEAL_KELVIN,
                                     IDC_GAS_IDEAL_FORMULA,
                                     IDC_GAS_P1_SYMBOL,
                                     IDC_GAS_P1_INDEX,
                                     IDC_GAS_V1_SYMBOL,
                                     IDC_GAS_V1_INDEX,
                                     IDC_GAS_P2_SYMBOL,
                                     IDC_GAS_P2_INDEX,
                                     IDC_GAS_V2_SYMBOL,
                                     IDC_GAS_V2_INDEX,
                                     IDC_GAS_T1_SYMBOL,
                                     IDC_GAS_T1_INDEX,
                                     IDC_GAS_T2_SYMBOL,
                                     IDC_GAS_T2_INDEX,
                                     IDC_GAS_COMBINED_EQUALS,
                                     IDC_GAS_P1_UNIT,
                                     IDC_GAS_V1_UNIT,
                                     IDC_GAS_V1_EXPONENT,
                                     IDC_GAS_T1_UNIT,
                                     IDC_GAS_P2_UNIT,
                                     IDC_GAS_V2_UNIT,
                                     IDC_GAS_V2_EXPONENT,
                                     IDC_GAS_T2_UNIT,
                                     IDC_GAS_SPEED1_SYMBOL,
                                     IDC_GAS_SPEED1_INDEX,
                                     IDC_GAS_SPEED2_SYMBOL,
                                     IDC_GAS_SPEED2_INDEX,
                                     IDC_GAS_SPEED1_UNIT,
                                     IDC_GAS_KINETIC_SPEED_SYMBOL,
                                     IDC_GAS_SPEED2_UNIT,
                                     IDC_GAS_MAXWELL_ROOT,
                                     IDC_GAS_MASS2_SYMBOL,
                                     IDC_GAS_MASS2_INDEX,
                                     IDC_GAS_DENSITY2_SYMBOL,
                                     IDC_GAS_DENSITY2_INDEX,
                                     IDC_GAS_MASS1_SYMBOL,
                                     IDC_GAS_MASS1_INDEX,
                                     IDC_GAS_DENSITY1_SYMBOL,
                                     IDC_GAS_DENSITY1_INDEX,
                                     IDC_GAS_MAXWELL_RMS_UNIT,
                                     IDC_GAS_MAXWELL_KELVIN,
                                     IDC_GAS_MAXWELL_RMS_FORMULA,
                                     IDC_GAS_MAXWELL_MEAN_UNIT,
                                     IDC_GAS_ENERGY_UNIT,
                                     IDC_GAS_KINETIC_HALF,
                                     IDC_GAS_MASS_UNIT,
                                     IDC_GAS_ENERGY_SYMBOL,
                                     IDC_GAS_KINETIC_EQUALS,
                                     IDC_GAS_SPEED_UNIT,
                                     IDC_GAS_MAXWELL_MOLAR_MASS_UNIT,
                                     IDC_GAS_KINETIC_FORMULA,
                                     IDC_GAS_ENERGY_INDEX,
                                     IDC_GAS_KINETIC_SQUARE,
                                     IDC_GAS_GRAHAM_ROOT,
                                     IDC_GAS_GRAHAM_EQUALS,
                                     IDC_GAS_MAXWELL_PROBABLE_UNIT,
                                     IDC_GAS_MAXWELL_PROBABLE_INDEX,
                                     IDC_GAS_MAXWELL_R,
                                     IDC_GAS_MAXWELL_MOLAR_MASS_LABEL,
                                     IDC_GAS_MAXWELL_PROBABLE_FORMULA,
                                     IDC_GAS_MAXWELL_MEAN_FORMULA,
                                     IDC_GAS_MAXWELL_R_UNIT,
                                     IDC_GAS_MAXWELL_TEMPERATURE_LABEL};
// StyleControls treats slots 4 to 8 as the group boxes, so the four buttons must stay first and
// the group boxes last.
constexpr ControlId kButtonIds[9] = {IDC_OK,
                                     IDC_CANCEL,
                                     IDC_GAS_CALCULATE,
                                     IDC_GAS_SI,
                                     IDC_GAS_IDEAL_GROUP,
                                     IDC_GAS_COMBINED_GROUP,
                                     IDC_GAS_GRAHAM_GROUP,
                                     IDC_GAS_KINETIC_GROUP,
                                     IDC_GAS_MAXWELL_GROUP};
// The exponents over the brackets.
constexpr ControlId kLargeLabels[3] = {IDC_GAS_MAXWELL_ROOT, IDC_GAS_KINETIC_SQUARE, IDC_GAS_GRAHAM_ROOT};

// One caption replaced when the interface is English; other controls keep their resource text.
struct EnglishText {
  ControlId id;
  const char* text;
};
// Applied by UserInit only when IsEnglish() holds.
const EnglishText kEnglish[] = {
    {IDC_CANCEL, "Close"},
    {IDC_GAS_IDEAL_GROUP, "The Ideal Gas Law"},
    {IDC_GAS_COMBINED_GROUP, "Combined Gas Law"},
    {IDC_GAS_GRAHAM_GROUP, "Graham's Law Of Diffusion"},
    {IDC_GAS_KINETIC_GROUP, "Kinetic Energy"},
    {IDC_GAS_MAXWELL_GROUP, "Maxwell molecular speed"},
    {IDC_GAS_MAXWELL_TEMPERATURE_LABEL, "Temperature"},
    {IDC_GAS_MAXWELL_MOLAR_MASS_LABEL, "Molecular weight"},
};

// Linear search over groups 1 to 5; the hidden fields that belong to no equation return 0, which
// OnGasFieldFocus ignores.
int GroupOf(ControlId id) {
  for (int g = 1; g <= 5; ++g)
    for (ControlId field : kGroupFields[g])
      if (field == id) return g;
  return 0;
}

}  // namespace

// ---- Generated part ------------------------------------------------------------------

void Cwm_GASEQ1BaseDlg::BindControls() {
  // Runs through m_Fields in one count across both runs, so the Maxwell fields follow the first
  // run's fields directly; the two runs together must fill exactly the 35 slots.
  int field = 0;
  for (ControlId id : ControlIdsThrough(IDC_GAS_PRESSURE, IDC_GAS_LAST_FIELD))
    m_Fields[field++].SubclassDlgItem(id, this);
  for (ControlId id : ControlIdsThrough(IDC_GAS_MAXWELL_PROBABLE, IDC_GAS_MAXWELL_RMS))
    m_Fields[field++].SubclassDlgItem(id, this);
  // Binds each label to the id in the same slot of kLabelIds.
  for (int i = 0; i < 72; ++i) m_Labels[i].SubclassDlgItem(kLabelIds[i], this);
  for (int i = 0; i < 9; ++i) m_Buttons[i].SubclassDlgItem(kButtonIds[i], this);
  m_TemperatureUnit.SubclassDlgItem(IDC_GAS_TEMPERATURE_UNIT, this);
}

// Gives every field, label and button bold Arial, except the three bracket exponents, which get a
// larger Helv font with a weight of 400.
void Cwm_GASEQ1BaseDlg::StyleControls() {
  for (CUserEdit& f : m_Fields) ArialBold(f);
  ArialBold(m_TemperatureUnit);
  for (int i = 0; i < 72; ++i) {
    StyleStandard(m_Labels[i]);
    bool large = false;
    // Checks whether this label is one of the three in kLargeLabels.
    for (ControlId id : kLargeLabels) large = large || id == kLabelIds[i];
    if (large)
      m_Labels[i].CreateControlFont(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, "Helv");
    else
      ArialBold(m_Labels[i]);
  }
  for (int i = 0; i < 9; ++i) {
    ArialBold(m_Buttons[i]);
    // Slots 4 to 8 are the group boxes, which also get the standard style after the bold font.
    if (i >= 4) StyleStandard(m_Buttons[i]);  // the group boxes
  }
}

// ---- The tool ------------------------------------------------------------------------

Cwm_GASEQ1Dlg::Cwm_GASEQ1Dlg(const char* name, VWindow* parent) : Cwm_GASEQ1BaseDlg(name, parent) {
  // Each field of groups 1 to 5 gets a focus handler; the lambda captures its own id so one method
  // serves them all.
  for (int g = 1; g <= 5; ++g)
    for (ControlId id : kGroupFields[g]) MapHandler(id, NOTIFY_SETFOCUS, [this, id] { OnGasFieldFocus(id); });
  MapCommand(IDC_GAS_CALCULATE, &Cwm_GASEQ1Dlg::GasEquationsCalculate);
  MapCommand(IDC_GAS_SI, &Cwm_GASEQ1Dlg::ToggleGasSiUnits);
  MapNotification(IDC_GAS_TEMPERATURE_UNIT, NOTIFY_SELCHANGE, &Cwm_GASEQ1Dlg::SelectGasTemperatureUnit);
}

int Cwm_GASEQ1Dlg::UserInit() {
  // Replaces the title and the captions in kEnglish only for the English interface; otherwise the
  // resource text stays.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - GAS EQUATIONS");
    for (const EnglishText& t : kEnglish) SetDlgItemText(t.id, t.text);
  }
  // The check box shows the in-memory SI state, which lasts between openings of the dialog.
  CheckDlgButton(IDC_GAS_SI, g_GasSiUnits == 1 ? 1 : 0);
  ShowGasUnitLabels();
  // The list order K, C, F must match GAS_KELVIN 0, GAS_CELSIUS 1 and GAS_FAHRENHEIT 2, because
  // the selection index is passed on as the unit.
  for (const char* unit : {"K", "C", "F"}) m_TemperatureUnit.AddString(unit);
  m_TemperatureUnit.SetCurSel(GAS_KELVIN);
  // Kept equal to the shown selection, so SelectGasTemperatureUnit can tell a real change from
  // picking the same unit again.
  temperatureUnit_ = GAS_KELVIN;
  return 1;  // the first field, P of the ideal gas law, takes the focus
}

// Only the pressure, volume and R labels of the ideal gas law change; the volume exponent is set
// by ToggleGasSiUnits, because it reads 3 in both modes.
void Cwm_GASEQ1Dlg::ShowGasUnitLabels() {
  const bool si = g_GasSiUnits == 1;
  SetDlgItemText(IDC_GAS_PRESSURE_UNIT, si ? "Pa" : "atm  *");
  SetDlgItemText(IDC_GAS_VOLUME_UNIT, si ? "   m   =" : "dm    =");
  SetDlgItemText(IDC_GAS_R_VALUE, si ? "mol*8.3144621" : "mol * 0.082057");
  SetDlgItemText(IDC_GAS_R_UNIT, si ? "        J" : "dm   * atm");
  // In SI the R unit is joules and needs no exponent; otherwise the 3 belongs to dm³.
  SetDlgItemText(IDC_GAS_R_EXPONENT, si ? "" : "3");
}

void Cwm_GASEQ1Dlg::OnGasFieldFocus(ControlId id) {
  const int group = GroupOf(id);
  // Fields outside every group leave the active group unchanged.
  if (group == 0) return;
  g_ActiveGasGroup = group;
  // The three Maxwell speeds are all results; the solver answers only when all three are empty, so
  // entering any one of them clears all three.
  if (id == IDC_GAS_MAXWELL_PROBABLE || id == IDC_GAS_MAXWELL_MEAN || id == IDC_GAS_MAXWELL_RMS) {
    for (ControlId speed : {IDC_GAS_MAXWELL_PROBABLE, IDC_GAS_MAXWELL_MEAN, IDC_GAS_MAXWELL_RMS})
      SetDlgItemText(speed, "");
  } else {
    SetDlgItemText(id, "");
  }
}

// A unit change leaves the typed temperature in the old unit, so it is emptied, and the ideal gas
// law becomes the group Calculate solves.
void Cwm_GASEQ1Dlg::SelectGasTemperatureUnit() {
  // The unit already shown, picked again, is no new unit: T stays as typed.
  const int unit = m_TemperatureUnit.GetCurSel();
  if (unit == temperatureUnit_) return;
  temperatureUnit_ = unit;
  SetDlgItemText(IDC_GAS_TEMPERATURE, "");
  g_ActiveGasGroup = GAS_IDEAL;
}

// Flips the unit mode, updates the check box and the labels, and empties the four ideal-gas
// fields, because values typed in the old units would now be read in the new ones.
void Cwm_GASEQ1Dlg::ToggleGasSiUnits() {
  g_GasSiUnits = g_GasSiUnits == 1 ? 0 : 1;
  CheckDlgButton(IDC_GAS_SI, g_GasSiUnits);
  ShowGasUnitLabels();
  SetDlgItemText(IDC_GAS_VOLUME_EXPONENT, "3");
  for (ControlId id : kGroupFields[GAS_IDEAL]) SetDlgItemText(id, "");
}

void Cwm_GASEQ1Dlg::GasEquationsCalculate() {
  const int group = g_ActiveGasGroup;
  // Group 0 means no equation field has had the focus yet, so there is nothing to solve.
  if (group < 1 || group > 5) return;
  std::vector<std::string> texts;
  // Each text is cut to its first 39 characters before it is parsed.
  for (ControlId id : kGroupFields[group]) texts.push_back(GetDlgItemText(id).substr(0, kGasFieldChars));
  const int unit = m_TemperatureUnit.GetCurSel();
  // A combo box with no selection returns a negative index, which is read as kelvin.
  const GasResult r = SolveGasEquation(group, texts, unit < 0 ? GAS_KELVIN : unit, g_GasSiUnits);
  const bool english = g_LanguageCode == kLanguageEnglish;
  const std::string caption = EditionCaption(english);
  switch (r.outcome) {
    case GasOutcome::Solved:
      // Each write holds an index into the group's field list, which is turned back into a control
      // id here; only the unknown field, or the three Maxwell speeds, are written.
      for (const auto& w : r.writes) SetDlgItemText(kGroupFields[group][w.first], w.second);
      break;
    case GasOutcome::FieldError:
      ShowMessageBox(
          this,
          english ? "One of the fields must be empty.\nThe rest of the fields must contain valid numbers."
                  : "Ett av feltene skal v\xE6re tomt.\nDe resterende feltene skal inneholde gyldige "
                    "tallverdier.",
          caption, MB_OK);
      break;
    case GasOutcome::Denominator:
      ShowMessageBox(this, english ? "Calculation Error: Denominator=0 !!" : "Beregningsfeil: Nevner=0 !!",
                     caption, MB_OK);
      break;
    case GasOutcome::BelowAbsoluteZero:
      // The same absolute-zero text serves every group, whatever the unit.
      ShowMessageBox(this, AtOrBelowAbsoluteZeroText(english), caption, MB_OK);
      break;
    case GasOutcome::NotPositive:
      // r.field is the index of the refused field in the group, which the text uses to name its
      // quantity.
      ShowMessageBox(this, GasNotPositiveText(group, r.field, english), caption, MB_OK);
      break;
    // A Maxwell combination that is not solved, or a text count that does not match the group,
    // ends silently.
    case GasOutcome::Nothing: break;
  }
}
