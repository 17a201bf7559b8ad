#include "shell/chempara.h"

#include <cstdio>
#include <string>

#include "core/elements.h"
#include "core/settings.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"

VALDRO_REGISTER_DIALOG(Cwm_CHEMPARADlg, "CHEMPARA");

namespace {

// The start-up radio buttons; the setting is the id minus 100.
const int kStartupRadios[] = {101, 102, 103, 104, 106, 110, 111, 112, 113};

bool IsStartupRadio(int id) {
  for (int r : kStartupRadios)
    if (r == id) return true;
  return false;
}

std::string Number(long value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld", value);
  return buf;
}

}  // namespace

int RunSetupDialog(VWindow* parent) { return RunModalDialogOf<Cwm_CHEMPARADlg>("CHEMPARA", parent); }

// ---- Generated base ----------------------------------------------------------------------
void Cwm_CHEMPARABaseDlg::BindControls() {
  m_StartGroup.SubclassDlgItem(100, this);
  m_Periodic.SubclassDlgItem(101, this);
  m_Database.SubclassDlgItem(102, this);
  m_Balance.SubclassDlgItem(103, this);
  m_MolCalc.SubclassDlgItem(104, this);
  m_SaveAll.SubclassDlgItem(10101, this);
  m_None.SubclassDlgItem(106, this);
  m_Thermo.SubclassDlgItem(110, this);
  m_SolProd.SubclassDlgItem(111, this);
  m_AcidBase.SubclassDlgItem(112, this);
  m_Dictionary.SubclassDlgItem(113, this);
  m_TernaryConnect.SubclassDlgItem(10550, this);
  m_TernaryGroup.SubclassDlgItem(10552, this);
  m_BinaryGroup.SubclassDlgItem(10557, this);
  m_BinaryThin.SubclassDlgItem(10558, this);
  m_BinaryConnect.SubclassDlgItem(10559, this);
  m_QualityGroup.SubclassDlgItem(10610, this);
  m_BestQuality.SubclassDlgItem(10611, this);
  m_Interval.SubclassDlgItem(10957, this);
  m_IntervalDown.SubclassDlgItem(10958, this);
  m_IntervalUp.SubclassDlgItem(10959, this);
  m_Repeat.SubclassDlgItem(10960, this);
  m_RepeatUp.SubclassDlgItem(10961, this);
  m_RepeatDown.SubclassDlgItem(10962, this);
  m_RepeatLabel.SubclassDlgItem(10963, this);
  m_IntervalLabel.SubclassDlgItem(10805, this);
  m_LoggerGroup.SubclassDlgItem(116, this);
  m_AlertGroup.SubclassDlgItem(118, this);
  m_TimesLabel.SubclassDlgItem(10984, this);
  m_SecLabel.SubclassDlgItem(10985, this);
  m_SaveAlert.SubclassDlgItem(10987, this);
}

void Cwm_CHEMPARABaseDlg::StyleControls() {
  CSimColorControl* bold[] = {&m_SaveAll,      &m_TernaryConnect, &m_TernaryGroup, &m_BinaryGroup,
                              &m_BinaryThin,   &m_BinaryConnect,  &m_Interval,     &m_IntervalDown,
                              &m_IntervalUp,   &m_Repeat,         &m_RepeatUp,     &m_RepeatDown,
                              &m_RepeatLabel,  &m_IntervalLabel,  &m_LoggerGroup,  &m_AlertGroup,
                              &m_TimesLabel,   &m_SecLabel,       &m_SaveAlert};
  for (CSimColorControl* c : bold) ArialBold(*c);
  CSimColorControl* grey[] = {
      &m_StartGroup,   &m_Periodic,     &m_Database,      &m_Balance,       &m_MolCalc,
      &m_None,         &m_Thermo,       &m_SolProd,       &m_AcidBase,      &m_Dictionary,
      &m_TernaryConnect, &m_TernaryGroup, &m_BinaryGroup, &m_BinaryThin,    &m_BinaryConnect,
      &m_QualityGroup, &m_BestQuality,  &m_IntervalDown,  &m_IntervalUp,    &m_RepeatUp,
      &m_RepeatDown,   &m_RepeatLabel,  &m_IntervalLabel, &m_LoggerGroup,   &m_AlertGroup,
      &m_TimesLabel,   &m_SecLabel,     &m_SaveAlert};
  for (CSimColorControl* c : grey) StyleStandard(*c);
}

// ---- The dialog ------------------------------------------------------------------------------
Cwm_CHEMPARADlg::Cwm_CHEMPARADlg(const char* name, VWindow* parent) : Cwm_CHEMPARABaseDlg(name, parent) {
  MapCommand(10101, &Cwm_CHEMPARADlg::SaveAllSettings);
  MapCommand(10550, &Cwm_CHEMPARADlg::ToggleTernaryConnect);
  MapCommand(10558, &Cwm_CHEMPARADlg::ToggleBinaryThinLine);
  MapCommand(10559, &Cwm_CHEMPARADlg::ToggleBinaryConnect);
  MapCommand(10611, &Cwm_CHEMPARADlg::ToggleBestQuality);
  MapCommand(10958, &Cwm_CHEMPARADlg::IntervalDown);
  MapCommand(10959, &Cwm_CHEMPARADlg::IntervalUp);
  MapCommand(10962, &Cwm_CHEMPARADlg::RepeatDown);
  MapCommand(10961, &Cwm_CHEMPARADlg::RepeatUp);
  MapCommand(10987, &Cwm_CHEMPARADlg::SaveAlertSettings);
}

int Cwm_CHEMPARADlg::UserInit() {
  if (g_StartupFeature <= 0) {
    CheckDlgButton(106, 1);
  } else if (IsStartupRadio(g_StartupFeature + 100)) {
    CheckDlgButton(g_StartupFeature + 100, 1);
  }
  if (g_PrintQuality == 3) CheckDlgButton(10611, 1);
  if (g_TernaryConnectAll == 1) CheckDlgButton(10550, 1);
  if (g_BinaryThinLineAll == 1) CheckDlgButton(10558, 1);
  if (g_BinaryConnectAll == 1) CheckDlgButton(10559, 1);
  // The data logger divides by the interval: a stored value outside 1 to 10
  // is brought into range before anyone sees it.
  g_AlertIntervalSeconds = AlertIntervalInRange(g_AlertIntervalSeconds);
  ShowNumbers();
  if (g_LanguageCode == 44) {
    SetWindowText("VALDRO Studio - SETUP");
    SetDlgItemText(2, "Close");
    SetDlgItemText(10101, "Save changes in settings/selections since the last start-up");
    SetDlgItemText(10610, "Print and copy to clipboard image quality (bitmap size)");
    SetDlgItemText(10611, "Best quality");
    SetDlgItemText(10552, "Ternary plot");
    SetDlgItemText(10550, "Connect - all splines");
    SetDlgItemText(10557, "Binary plot");
    SetDlgItemText(10558, "Thin line - all splines");
    SetDlgItemText(10559, "Connect - all splines");
  }
  return 1;
}

void Cwm_CHEMPARADlg::ShowNumbers() {
  SetDlgItemText(10957, Number(g_AlertIntervalSeconds));
  SetDlgItemText(10960, Number(g_AlertRepeatCount));
}

void Cwm_CHEMPARADlg::ToggleTernaryConnect() { g_TernaryConnectAll = g_TernaryConnectAll == 0 ? 1 : 0; }
void Cwm_CHEMPARADlg::ToggleBinaryThinLine() { g_BinaryThinLineAll = g_BinaryThinLineAll == 1 ? 2 : 1; }
void Cwm_CHEMPARADlg::ToggleBinaryConnect() { g_BinaryConnectAll = g_BinaryConnectAll == 0 ? 1 : 0; }
void Cwm_CHEMPARADlg::ToggleBestQuality() { g_PrintQuality = g_PrintQuality == 0 ? 3 : 0; }

void Cwm_CHEMPARADlg::IntervalDown() {
  if (g_AlertIntervalSeconds > 1) --g_AlertIntervalSeconds;
  SetDlgItemText(10957, Number(g_AlertIntervalSeconds));
}

void Cwm_CHEMPARADlg::IntervalUp() {
  if (g_AlertIntervalSeconds < 10) ++g_AlertIntervalSeconds;
  SetDlgItemText(10957, Number(g_AlertIntervalSeconds));
}

void Cwm_CHEMPARADlg::RepeatDown() {
  if (g_AlertRepeatCount > 0) --g_AlertRepeatCount;
  SetDlgItemText(10960, Number(g_AlertRepeatCount));
}

void Cwm_CHEMPARADlg::RepeatUp() {
  if (g_AlertRepeatCount < 30) ++g_AlertRepeatCount;
  SetDlgItemText(10960, Number(g_AlertRepeatCount));
}

void Cwm_CHEMPARADlg::SaveAllSettings() {
  // The chosen start-up radio; later groups take precedence. With none
  // checked (a stored value that matches no button) the value is kept.
  int chosen = 0;
  for (int id : {101, 102, 103, 104})
    if (IsDlgButtonChecked(id)) {
      chosen = id;
      break;
    }
  if (IsDlgButtonChecked(106)) chosen = 100;
  for (int id : {110, 111, 112, 113})
    if (IsDlgButtonChecked(id)) chosen = id;
  if (chosen != 0) g_StartupFeature = chosen - 100;
  SaveAndReport();
}

void Cwm_CHEMPARADlg::SaveAlertSettings() {
  LoadSettings();
  g_AlertIntervalSeconds = AlertIntervalInRange(ParseLeadingInt(GetDlgItemText(10957).substr(0, 48)));
  g_AlertRepeatCount = AlertRepeatInRange(ParseLeadingInt(GetDlgItemText(10960).substr(0, 48)));
  ShowNumbers();
  SaveAndReport();
}

void Cwm_CHEMPARADlg::SaveAndReport() {
  FileFailure why = FileFailure::None;
  if (SaveSettings(nullptr, &why)) return;
  if (g_LanguageCode == 44) {
    ShowMessageBox(this,
                   "SETTINGS NOT SAVED\n\n" +
                       WithFailureReason("The settings file dats\\chempar.dat could not be written", why, true) +
                       "\nThe old settings file is unchanged.",
                   "VALDRO Studio", MB_OK | MB_ICONWARNING);
  } else {
    ShowMessageBox(this,
                   "INNSTILLINGENE ER IKKE LAGRET\n\n" +
                       WithFailureReason("Innstillingsfilen dats\\chempar.dat kunne ikke skrives", why, false) +
                       "\nDen gamle innstillingsfilen er uendret.",
                   "VALDRO Studie", MB_OK | MB_ICONWARNING);
  }
}
