/*
 * Implements the settings dialog "CHEMPARA", which binds and styles its controls, fills its check
 * boxes and number fields from the global settings, and writes the settings file when either save
 * button is pressed. The toggles and the arrow buttons change the globals immediately; only
 * SaveAllSettings and SaveAlertSettings write the file, and both go through SaveAndReport. The
 * start-up choice is stored as the distance between the checked radio's id and the group box's id.
 * A failed save is reported in English when the language code is 44, and in Norwegian otherwise.
 */
#include "shell/chempara.h"

#include <cstdio>
#include <string>

#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"

VALDRO_REGISTER_DIALOG(Cwm_CHEMPARADlg, "CHEMPARA");

namespace {

// The start-up radio buttons; the setting is how many places a radio's id
// lies after the group box's (IDC_SETUP_START_GROUP): "none" is 0.
ControlId StartupRadio(int setting) { return ControlIdAfter(IDC_SETUP_START_GROUP, setting); }
// The only ids that UserInit may check; a stored choice whose id is not listed here checks
// nothing.
const ControlId kStartupRadios[] = {
    IDC_SETUP_START_PERIODIC, IDC_SETUP_START_DATABASE,  IDC_SETUP_START_BALANCE,
    IDC_SETUP_START_MOLCALC,  IDC_SETUP_START_NONE,      IDC_SETUP_START_THERMO,
    IDC_SETUP_START_SOLPROD,  IDC_SETUP_START_ACID_BASE, IDC_SETUP_START_DICTIONARY};

bool IsStartupRadio(ControlId id) {
  for (ControlId r : kStartupRadios)
    if (r == id) return true;
  return false;
}

std::string Number(long value) {
  // Twenty-four bytes hold any 64-bit long in decimal, including the sign.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%ld", value);
  return buf;
}

}  // namespace

// Runs the dialog modally on the "CHEMPARA" template and answers whatever RunModalDialogOf
// returns.
int RunSetupDialog(VWindow* parent) { return RunModalDialogOf<Cwm_CHEMPARADlg>("CHEMPARA", parent); }

// ---- Generated base ----------------------------------------------------------------------
void Cwm_CHEMPARABaseDlg::BindControls() {
  // Attaches each member to the template control with that id; the members are usable only after
  // this call.
  m_StartGroup.SubclassDlgItem(IDC_SETUP_START_GROUP, this);
  m_Periodic.SubclassDlgItem(IDC_SETUP_START_PERIODIC, this);
  m_Database.SubclassDlgItem(IDC_SETUP_START_DATABASE, this);
  m_Balance.SubclassDlgItem(IDC_SETUP_START_BALANCE, this);
  m_MolCalc.SubclassDlgItem(IDC_SETUP_START_MOLCALC, this);
  m_SaveAll.SubclassDlgItem(IDC_SETUP_SAVE_ALL, this);
  m_None.SubclassDlgItem(IDC_SETUP_START_NONE, this);
  m_Thermo.SubclassDlgItem(IDC_SETUP_START_THERMO, this);
  m_SolProd.SubclassDlgItem(IDC_SETUP_START_SOLPROD, this);
  m_AcidBase.SubclassDlgItem(IDC_SETUP_START_ACID_BASE, this);
  m_Dictionary.SubclassDlgItem(IDC_SETUP_START_DICTIONARY, this);
  m_TernaryConnect.SubclassDlgItem(IDC_SETUP_TERNARY_CONNECT, this);
  m_TernaryGroup.SubclassDlgItem(IDC_SETUP_TERNARY_GROUP, this);
  m_BinaryGroup.SubclassDlgItem(IDC_SETUP_BINARY_GROUP, this);
  m_BinaryThin.SubclassDlgItem(IDC_SETUP_BINARY_THIN, this);
  m_BinaryConnect.SubclassDlgItem(IDC_SETUP_BINARY_CONNECT, this);
  m_QualityGroup.SubclassDlgItem(IDC_SETUP_QUALITY_GROUP, this);
  m_BestQuality.SubclassDlgItem(IDC_SETUP_BEST_QUALITY, this);
  m_Interval.SubclassDlgItem(IDC_SETUP_INTERVAL, this);
  m_IntervalDown.SubclassDlgItem(IDC_SETUP_INTERVAL_DOWN, this);
  m_IntervalUp.SubclassDlgItem(IDC_SETUP_INTERVAL_UP, this);
  m_Repeat.SubclassDlgItem(IDC_SETUP_REPEAT, this);
  m_RepeatUp.SubclassDlgItem(IDC_SETUP_REPEAT_UP, this);
  m_RepeatDown.SubclassDlgItem(IDC_SETUP_REPEAT_DOWN, this);
  m_RepeatLabel.SubclassDlgItem(IDC_SETUP_REPEAT_LABEL, this);
  m_IntervalLabel.SubclassDlgItem(IDC_SETUP_INTERVAL_LABEL, this);
  m_LoggerGroup.SubclassDlgItem(IDC_SETUP_LOGGER_GROUP, this);
  m_AlertGroup.SubclassDlgItem(IDC_SETUP_ALERT_GROUP, this);
  m_TimesLabel.SubclassDlgItem(IDC_SETUP_TIMES_LABEL, this);
  m_SecLabel.SubclassDlgItem(IDC_SETUP_SECONDS_LABEL, this);
  m_SaveAlert.SubclassDlgItem(IDC_SETUP_SAVE_ALERT, this);
}

void Cwm_CHEMPARABaseDlg::StyleControls() {
  // Controls that appear in both lists get ArialBold first and StyleStandard afterwards. The two
  // number fields and the save-all button get only ArialBold.
  CSimColorControl* bold[] = {&m_SaveAll,     &m_TernaryConnect, &m_TernaryGroup, &m_BinaryGroup,
                              &m_BinaryThin,  &m_BinaryConnect,  &m_Interval,     &m_IntervalDown,
                              &m_IntervalUp,  &m_Repeat,         &m_RepeatUp,     &m_RepeatDown,
                              &m_RepeatLabel, &m_IntervalLabel,  &m_LoggerGroup,  &m_AlertGroup,
                              &m_TimesLabel,  &m_SecLabel,       &m_SaveAlert};
  for (CSimColorControl* c : bold) ArialBold(*c);
  CSimColorControl* grey[] = {
      &m_StartGroup,  &m_Periodic,   &m_Database,      &m_Balance,      &m_MolCalc,        &m_None,
      &m_Thermo,      &m_SolProd,    &m_AcidBase,      &m_Dictionary,   &m_TernaryConnect, &m_TernaryGroup,
      &m_BinaryGroup, &m_BinaryThin, &m_BinaryConnect, &m_QualityGroup, &m_BestQuality,    &m_IntervalDown,
      &m_IntervalUp,  &m_RepeatUp,   &m_RepeatDown,    &m_RepeatLabel,  &m_IntervalLabel,  &m_LoggerGroup,
      &m_AlertGroup,  &m_TimesLabel, &m_SecLabel,      &m_SaveAlert};
  for (CSimColorControl* c : grey) StyleStandard(*c);
}

// ---- The dialog ------------------------------------------------------------------------------
Cwm_CHEMPARADlg::Cwm_CHEMPARADlg(const char* name, VWindow* parent) : Cwm_CHEMPARABaseDlg(name, parent) {
  // Only these buttons have handlers; the start-up radios and the two number fields have none.
  MapCommand(IDC_SETUP_SAVE_ALL, &Cwm_CHEMPARADlg::SaveAllSettings);
  MapCommand(IDC_SETUP_TERNARY_CONNECT, &Cwm_CHEMPARADlg::ToggleTernaryConnect);
  MapCommand(IDC_SETUP_BINARY_THIN, &Cwm_CHEMPARADlg::ToggleBinaryThinLine);
  MapCommand(IDC_SETUP_BINARY_CONNECT, &Cwm_CHEMPARADlg::ToggleBinaryConnect);
  MapCommand(IDC_SETUP_BEST_QUALITY, &Cwm_CHEMPARADlg::ToggleBestQuality);
  MapCommand(IDC_SETUP_INTERVAL_DOWN, &Cwm_CHEMPARADlg::IntervalDown);
  MapCommand(IDC_SETUP_INTERVAL_UP, &Cwm_CHEMPARADlg::IntervalUp);
  MapCommand(IDC_SETUP_REPEAT_DOWN, &Cwm_CHEMPARADlg::RepeatDown);
  MapCommand(IDC_SETUP_REPEAT_UP, &Cwm_CHEMPARADlg::RepeatUp);
  MapCommand(IDC_SETUP_SAVE_ALERT, &Cwm_CHEMPARADlg::SaveAlertSettings);
}

int Cwm_CHEMPARADlg::UserInit() {
  // A value of zero or less checks None. For example, 10 gives id 110, which is the
  // thermochemistry radio. A value of 5 gives id 105, which is not a radio, so nothing is checked
  // and SaveAllSettings keeps the stored 5.
  if (g_StartupFeature <= 0) {
    CheckDlgButton(IDC_SETUP_START_NONE, 1);
  } else if (IsStartupRadio(StartupRadio(g_StartupFeature))) {
    CheckDlgButton(StartupRadio(g_StartupFeature), 1);
  }
  // Only the value 3 checks the box; ToggleBestQuality alternates between 0 and 3.
  if (g_PrintQuality == 3) CheckDlgButton(IDC_SETUP_BEST_QUALITY, 1);
  if (g_TernaryConnectAll == 1) CheckDlgButton(IDC_SETUP_TERNARY_CONNECT, 1);
  if (g_BinaryThinLineAll == 1) CheckDlgButton(IDC_SETUP_BINARY_THIN, 1);
  if (g_BinaryConnectAll == 1) CheckDlgButton(IDC_SETUP_BINARY_CONNECT, 1);
  // The data logger divides by the interval: a stored value outside 1 to 10
  // is brought into range before anyone sees it.
  g_AlertIntervalSeconds = AlertIntervalInRange(g_AlertIntervalSeconds);
  // Shown after the interval is clamped, so the field never shows an out-of-range value.
  ShowNumbers();
  // Only code 44 replaces these texts; any other code keeps the template's own texts.
  if (g_LanguageCode == 44) {
    SetWindowText("VALDRO Studio - SETUP");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_SETUP_SAVE_ALL, "Save changes in settings/selections since the last start-up");
    SetDlgItemText(IDC_SETUP_QUALITY_GROUP, "Print and copy to clipboard image quality (bitmap size)");
    SetDlgItemText(IDC_SETUP_BEST_QUALITY, "Best quality");
    SetDlgItemText(IDC_SETUP_TERNARY_GROUP, "Ternary plot");
    SetDlgItemText(IDC_SETUP_TERNARY_CONNECT, "Connect - all splines");
    SetDlgItemText(IDC_SETUP_BINARY_GROUP, "Binary plot");
    SetDlgItemText(IDC_SETUP_BINARY_THIN, "Thin line - all splines");
    SetDlgItemText(IDC_SETUP_BINARY_CONNECT, "Connect - all splines");
  }
  // Answers 1 on every path.
  return 1;
}

void Cwm_CHEMPARADlg::ShowNumbers() {
  SetDlgItemText(IDC_SETUP_INTERVAL, Number(g_AlertIntervalSeconds));
  SetDlgItemText(IDC_SETUP_REPEAT, Number(g_AlertRepeatCount));
}

// Any nonzero value becomes 0, and 0 becomes 1.
void Cwm_CHEMPARADlg::ToggleTernaryConnect() { g_TernaryConnectAll = g_TernaryConnectAll == 0 ? 1 : 0; }
// This setting alternates between 1 (checked) and 2, so any value other than 1 becomes 1.
void Cwm_CHEMPARADlg::ToggleBinaryThinLine() { g_BinaryThinLineAll = g_BinaryThinLineAll == 1 ? 2 : 1; }
void Cwm_CHEMPARADlg::ToggleBinaryConnect() { g_BinaryConnectAll = g_BinaryConnectAll == 0 ? 1 : 0; }
// A stored value other than 0, such as 1, shows unchecked and becomes 0 on the first click.
void Cwm_CHEMPARADlg::ToggleBestQuality() { g_PrintQuality = g_PrintQuality == 0 ? 3 : 0; }

void Cwm_CHEMPARADlg::IntervalDown() {
  // Kept between 1 and 10; the field is rewritten even at a bound, which replaces anything typed
  // into it.
  if (g_AlertIntervalSeconds > 1) --g_AlertIntervalSeconds;
  SetDlgItemText(IDC_SETUP_INTERVAL, Number(g_AlertIntervalSeconds));
}

void Cwm_CHEMPARADlg::IntervalUp() {
  if (g_AlertIntervalSeconds < 10) ++g_AlertIntervalSeconds;
  SetDlgItemText(IDC_SETUP_INTERVAL, Number(g_AlertIntervalSeconds));
}

void Cwm_CHEMPARADlg::RepeatDown() {
  // Kept between 0 and 30 by this method and RepeatUp.
  if (g_AlertRepeatCount > 0) --g_AlertRepeatCount;
  SetDlgItemText(IDC_SETUP_REPEAT, Number(g_AlertRepeatCount));
}

void Cwm_CHEMPARADlg::RepeatUp() {
  if (g_AlertRepeatCount < 30) ++g_AlertRepeatCount;
  SetDlgItemText(IDC_SETUP_REPEAT, Number(g_AlertRepeatCount));
}

void Cwm_CHEMPARADlg::SaveAllSettings() {
  // The chosen start-up radio; later groups take precedence. With none
  // checked (a stored value that matches no button) the value is kept.
  ControlId chosen = kNoControl;
  for (ControlId id :
       {IDC_SETUP_START_PERIODIC, IDC_SETUP_START_DATABASE, IDC_SETUP_START_BALANCE, IDC_SETUP_START_MOLCALC})
    if (IsDlgButtonChecked(id)) {
      chosen = id;
      break;
    }
  // None overrides the first group and stores 0, because StartupRadio(0) is the group box itself.
  if (IsDlgButtonChecked(IDC_SETUP_START_NONE)) chosen = StartupRadio(0);  // no start-up tool
  for (ControlId id : {IDC_SETUP_START_THERMO, IDC_SETUP_START_SOLPROD, IDC_SETUP_START_ACID_BASE,
                       IDC_SETUP_START_DICTIONARY})
    if (IsDlgButtonChecked(id)) chosen = id;
  // For example, Thermo gives 110 - 100 = 10.
  if (chosen != kNoControl) g_StartupFeature = ControlIdsApart(IDC_SETUP_START_GROUP, chosen);
  SaveAndReport();
}

void Cwm_CHEMPARADlg::SaveAlertSettings() {
  // This saves the two numbers over the file as it is now. A number the user
  // left alone since the file last gave it takes the file's value, so that
  // what another instance saved meanwhile stays.
  const int interval =
      AlertIntervalInRange(ParseLeadingInt(GetDlgItemText(IDC_SETUP_INTERVAL).substr(0, 48)));
  const int repeat = AlertRepeatInRange(ParseLeadingInt(GetDlgItemText(IDC_SETUP_REPEAT).substr(0, 48)));
  g_AlertIntervalSeconds = interval;
  g_AlertRepeatCount = repeat;
  // Asked before LoadSettings, which gives the globals the file's current values. For example, if
  // the file first gave 3, the user typed 5 and another instance saved 7, then 5 is kept; had the
  // user left 3, the 7 would be kept.
  const bool ownInterval = SettingChangedSinceRead(g_AlertIntervalSeconds);
  const bool ownRepeat = SettingChangedSinceRead(g_AlertRepeatCount);
  LoadSettings();
  // Clamped again because the value reloaded from the file may lie outside the range.
  g_AlertIntervalSeconds = AlertIntervalInRange(ownInterval ? interval : g_AlertIntervalSeconds);
  g_AlertRepeatCount = AlertRepeatInRange(ownRepeat ? repeat : g_AlertRepeatCount);
  ShowNumbers();
  SaveAndReport();
}

void Cwm_CHEMPARADlg::SaveAndReport() {
  FileFailure why = FileFailure::None;
  // Nothing is shown after a successful save.
  if (SaveSettings(nullptr, &why)) return;
  // Decides whether the message adds that the old file is unchanged.
  const bool fileKept = FileLeftAsItWas(why);
  // The headline separates a file that was written but moved away from one that was not saved at
  // all.
  if (g_LanguageCode == 44) {
    ShowMessageBox(
        this,
        std::string(why == FileFailure::MovedAway ? "SETTINGS SAVED, BUT MOVED AWAY" : "SETTINGS NOT SAVED") +
            "\n\n" +
            WithFailureReason("The settings file dats\\chempar.dat could not be written", why, true) +
            (fileKept ? "\nThe old settings file is unchanged." : ""),
        EditionCaption(true), MB_OK | MB_ICONWARNING);
  } else {
    ShowMessageBox(
        this,
        std::string(why == FileFailure::MovedAway ? "INNSTILLINGENE ER LAGRET, MEN FLYTTET BORT"
                                                  : "INNSTILLINGENE ER IKKE LAGRET") +
            "\n\n" + WithFailureReason("Innstillingsfilen dats\\chempar.dat kunne ikke skrives", why, false) +
            (fileKept ? "\nDen gamle innstillingsfilen er uendret." : ""),
        EditionCaption(false), MB_OK | MB_ICONWARNING);
  }
}
