#include "calculators/gaseq1.h"

#include <string>
#include <vector>

#include "calculators/gaslaws.h"
#include "calculators/unitconv.h"
#include "core/elements.h"
#include "core/settings.h"
#include "shell/looks.h"

VALDRO_REGISTER_DIALOG(Cwm_GASEQ1Dlg, "GASEQ1");

int g_ActiveGasGroup = 0;

namespace {

// Characters of a field that are read.
constexpr size_t kGasFieldChars = 39;

// The fields of each group (1..5) in field order.
const std::vector<int> kGroupFields[6] = {
    {},
    {101, 102, 103, 104},
    {106, 107, 108, 109, 110, 111},
    {112, 113, 114, 115},
    {116, 117, 118},
    {217, 218, 219, 220, 221},
};

constexpr int kEditIds[35] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                              113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
                              125, 126, 127, 128, 129, 130, 217, 218, 219, 220, 221};
constexpr int kLabelIds[72] = {131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146,
                               147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
                               162, 163, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177,
                               178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192,
                               193, 194, 195, 197, 215, 216, 222, 223, 224, 225, 226, 235};
constexpr int kButtonIds[9] = {IDOK, IDCANCEL, IDC_GAS_CALCULATE, IDC_GAS_SI, 141, 164, 196, 208, 234};
// The exponents over the brackets.
constexpr int kLargeLabels[3] = {172, 194, 195};

struct EnglishText {
  int id;
  const char* text;
};
const EnglishText kEnglish[] = {
    {IDCANCEL, "Close"},       {141, "The Ideal Gas Law"},
    {164, "Combined Gas Law"}, {196, "Graham's Law Of Diffusion"},
    {208, "Kinetic Energy"},   {234, "Maxwell molecular speed"},
    {235, "Temperature"},      {223, "Molecular weight"},
};

int GroupOf(int id) {
  for (int g = 1; g <= 5; ++g)
    for (int field : kGroupFields[g])
      if (field == id) return g;
  return 0;
}

}  // namespace

// ---- Generated part ------------------------------------------------------------------

void Cwm_GASEQ1BaseDlg::BindControls() {
  for (int i = 0; i < 35; ++i) m_Fields[i].SubclassDlgItem(kEditIds[i], this);
  for (int i = 0; i < 72; ++i) m_Labels[i].SubclassDlgItem(kLabelIds[i], this);
  for (int i = 0; i < 9; ++i) m_Buttons[i].SubclassDlgItem(kButtonIds[i], this);
  m_TemperatureUnit.SubclassDlgItem(IDC_GAS_TEMPERATURE_UNIT, this);
}

void Cwm_GASEQ1BaseDlg::StyleControls() {
  for (CUserEdit& f : m_Fields) ArialBold(f);
  ArialBold(m_TemperatureUnit);
  for (int i = 0; i < 72; ++i) {
    StyleStandard(m_Labels[i]);
    bool large = false;
    for (int id : kLargeLabels) large = large || id == kLabelIds[i];
    if (large)
      m_Labels[i].CreateControlFont(-24, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, "Helv");
    else
      ArialBold(m_Labels[i]);
  }
  for (int i = 0; i < 9; ++i) {
    ArialBold(m_Buttons[i]);
    if (i >= 4) StyleStandard(m_Buttons[i]);  // the group boxes
  }
}

// ---- The tool ------------------------------------------------------------------------

Cwm_GASEQ1Dlg::Cwm_GASEQ1Dlg(const char* name, VWindow* parent) : Cwm_GASEQ1BaseDlg(name, parent) {
  for (int g = 1; g <= 5; ++g)
    for (int id : kGroupFields[g]) MapHandler(id, NOTIFY_SETFOCUS, [this, id] { OnGasFieldFocus(id); });
  MapCommand(IDC_GAS_CALCULATE, &Cwm_GASEQ1Dlg::GasEquationsCalculate);
  MapCommand(IDC_GAS_SI, &Cwm_GASEQ1Dlg::ToggleGasSiUnits);
  MapNotification(IDC_GAS_TEMPERATURE_UNIT, NOTIFY_SELCHANGE, &Cwm_GASEQ1Dlg::SelectGasTemperatureUnit);
}

int Cwm_GASEQ1Dlg::UserInit() {
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - GAS EQUATIONS");
    for (const EnglishText& t : kEnglish) SetDlgItemText(t.id, t.text);
  }
  CheckDlgButton(IDC_GAS_SI, g_GasSiUnits == 1 ? 1 : 0);
  ShowGasUnitLabels();
  for (const char* unit : {"K", "C", "F"}) m_TemperatureUnit.AddString(unit);
  m_TemperatureUnit.SetCurSel(GAS_KELVIN);
  return 1;  // the first field, P of the ideal gas law, takes the focus
}

void Cwm_GASEQ1Dlg::ShowGasUnitLabels() {
  const bool si = g_GasSiUnits == 1;
  SetDlgItemText(IDC_GAS_PRESSURE_UNIT, si ? "Pa" : "atm  *");
  SetDlgItemText(IDC_GAS_VOLUME_UNIT, si ? "   m   =" : "dm    =");
  SetDlgItemText(IDC_GAS_R_VALUE, si ? "mol*8.3144621" : "mol * 0.082057");
  SetDlgItemText(IDC_GAS_R_UNIT, si ? "        J" : "dm   * atm");
  SetDlgItemText(IDC_GAS_R_EXPONENT, si ? "" : "3");
}

void Cwm_GASEQ1Dlg::OnGasFieldFocus(int id) {
  const int group = GroupOf(id);
  if (group == 0) return;
  g_ActiveGasGroup = group;
  if (id == 217 || id == 220 || id == 221) {
    for (int speed : {217, 220, 221}) SetDlgItemText(speed, "");
  } else {
    SetDlgItemText(id, "");
  }
}

void Cwm_GASEQ1Dlg::SelectGasTemperatureUnit() {
  SetDlgItemText(IDC_GAS_TEMPERATURE, "");
  g_ActiveGasGroup = GAS_IDEAL;
}

void Cwm_GASEQ1Dlg::ToggleGasSiUnits() {
  g_GasSiUnits = g_GasSiUnits == 1 ? 0 : 1;
  CheckDlgButton(IDC_GAS_SI, g_GasSiUnits);
  ShowGasUnitLabels();
  SetDlgItemText(IDC_GAS_VOLUME_EXPONENT, "3");
  for (int id : kGroupFields[GAS_IDEAL]) SetDlgItemText(id, "");
}

void Cwm_GASEQ1Dlg::GasEquationsCalculate() {
  const int group = g_ActiveGasGroup;
  if (group < 1 || group > 5) return;
  std::vector<std::string> texts;
  for (int id : kGroupFields[group]) texts.push_back(GetDlgItemText(id).substr(0, kGasFieldChars));
  const int unit = m_TemperatureUnit.GetCurSel();
  const GasResult r = SolveGasEquation(group, texts, unit < 0 ? GAS_KELVIN : unit, g_GasSiUnits);
  const bool english = g_LanguageCode == kLanguageEnglish;
  const std::string caption = EditionCaption(english);
  switch (r.outcome) {
    case GasOutcome::Solved:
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
      ShowMessageBox(this, AbsoluteZeroText(english), caption, MB_OK);
      break;
    case GasOutcome::NotPositive:
      ShowMessageBox(this, GasNotPositiveText(group, r.field, english), caption, MB_OK);
      break;
    case GasOutcome::Nothing: break;
  }
}
