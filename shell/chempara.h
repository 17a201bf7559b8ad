// The settings dialog (File > Setup): the data logger's audio-alert
// settings and the button that saves every setting. The start-up choice,
// the spline options of the plots and the print quality are in the
// template too, hidden, but still shown from and read into their settings.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

// The start-up choices: the stored choice is the id less 100.
inline constexpr ControlId IDC_SETUP_START_PERIODIC{101};
inline constexpr ControlId IDC_SETUP_START_DATABASE{102};
inline constexpr ControlId IDC_SETUP_START_BALANCE{103};
inline constexpr ControlId IDC_SETUP_START_MOLCALC{104};
// This radio does not follow the rule above: choosing it stores 0, and any stored value of 0 or
// less checks it.
inline constexpr ControlId IDC_SETUP_START_NONE{106};
// No radio has the id 105, 107, 108 or 109, so the stored values 5, 7, 8 and 9 leave every radio
// unchecked.
inline constexpr ControlId IDC_SETUP_START_THERMO{110};
inline constexpr ControlId IDC_SETUP_START_SOLPROD{111};
inline constexpr ControlId IDC_SETUP_START_ACID_BASE{112};
inline constexpr ControlId IDC_SETUP_START_DICTIONARY{113};
// Runs SaveAllSettings, which stores the start-up choice and writes the whole settings file.
inline constexpr ControlId IDC_SETUP_SAVE_ALL{10101};
inline constexpr ControlId IDC_SETUP_TERNARY_CONNECT{10550};
inline constexpr ControlId IDC_SETUP_BINARY_THIN{10558};
inline constexpr ControlId IDC_SETUP_BEST_QUALITY{10611};
// Shows g_AlertIntervalSeconds, which is kept between 1 and 10 by the arrow buttons next to it.
inline constexpr ControlId IDC_SETUP_INTERVAL{10957};
inline constexpr ControlId IDC_SETUP_INTERVAL_DOWN{10958};
inline constexpr ControlId IDC_SETUP_INTERVAL_UP{10959};
// Shows g_AlertRepeatCount, which is kept between 0 and 30 by its arrow buttons.
inline constexpr ControlId IDC_SETUP_REPEAT{10960};
inline constexpr ControlId IDC_SETUP_REPEAT_UP{10961};
inline constexpr ControlId IDC_SETUP_REPEAT_DOWN{10962};
inline constexpr ControlId IDC_SETUP_REPEAT_LABEL{10963};
// Runs SaveAlertSettings, which merges the two numbers with the file before saving.
inline constexpr ControlId IDC_SETUP_SAVE_ALERT{10987};
// Labels and group boxes.
inline constexpr ControlId IDC_SETUP_START_GROUP{100};
inline constexpr ControlId IDC_SETUP_LOGGER_GROUP{116};
inline constexpr ControlId IDC_SETUP_ALERT_GROUP{118};
inline constexpr ControlId IDC_SETUP_TERNARY_GROUP{10552};
inline constexpr ControlId IDC_SETUP_BINARY_GROUP{10557};
inline constexpr ControlId IDC_SETUP_BINARY_CONNECT{10559};
inline constexpr ControlId IDC_SETUP_QUALITY_GROUP{10610};
inline constexpr ControlId IDC_SETUP_INTERVAL_LABEL{10805};
inline constexpr ControlId IDC_SETUP_TIMES_LABEL{10984};
inline constexpr ControlId IDC_SETUP_SECONDS_LABEL{10985};

// Owns one member per template control. BindControls attaches each one by id, and StyleControls
// sets its font and look.
class Cwm_CHEMPARABaseDlg : public CSimModalDlg {
 public:
  Cwm_CHEMPARABaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_StartGroup, m_Periodic, m_Database, m_Balance, m_MolCalc, m_SaveAll, m_None, m_Thermo,
      m_SolProd, m_AcidBase, m_Dictionary;
  CUserButton m_TernaryConnect, m_TernaryGroup, m_BinaryGroup, m_BinaryThin, m_BinaryConnect;
  CUserButton m_QualityGroup, m_BestQuality;
  CUserEdit m_Interval;
  CUserButton m_IntervalDown, m_IntervalUp;
  CUserEdit m_Repeat;
  CUserButton m_RepeatUp, m_RepeatDown;
  CUserStatic m_RepeatLabel, m_IntervalLabel;
  CUserButton m_LoggerGroup, m_AlertGroup;
  CUserStatic m_TimesLabel, m_SecLabel;
  CUserButton m_SaveAlert;
};

// Maps the button commands, fills the controls from the global settings in UserInit and carries
// the handlers for the buttons.
class Cwm_CHEMPARADlg : public Cwm_CHEMPARABaseDlg {
 public:
  Cwm_CHEMPARADlg(const char* name, VWindow* parent);
  int UserInit() override;

  void SaveAllSettings();
  void SaveAlertSettings();
  void ToggleTernaryConnect();
  void ToggleBinaryThinLine();
  void ToggleBinaryConnect();
  void ToggleBestQuality();
  void IntervalDown();
  void IntervalUp();
  void RepeatDown();
  void RepeatUp();

 private:
  // Rewrites both number fields from the globals.
  void ShowNumbers();
  void SaveAndReport();
};

// The function that the Setup entry of every menu calls.
int RunSetupDialog(VWindow* parent);
