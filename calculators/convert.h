// The unit conversions: a number typed into one of 42 unit fields is shown,
// on Enter, in every other unit of its group (the engine is unitconv.h).
// Entering a field blanks the other fields of its group and makes it the
// active field, which stays so for the rest of the program run.
#pragma once

#include "shell/service.h"

// The unit fields are named in calculators/unitconv.h.
enum : int {
  IDC_CONVERT_TEMPERATURE_GROUP = 100,
  IDC_CONVERT_PRESSURE_GROUP = 146,
  IDC_CONVERT_HP_HOUR_LABEL = 159,
  IDC_CONVERT_CALCULATE = 10380,
};

// The control id of the unit field last entered; 0 before any.
extern int g_ActiveUnitField;

class Cwm_CONVERTBaseDlg : public CSimModalDlg {
 public:
  Cwm_CONVERTBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Fields[61];     // the 42 unit fields and 19 spare ones
  CUserStatic m_Labels[54];   // the unit labels
  CUserButton m_Buttons[10];  // OK, Close, Calculate and the seven group boxes
};

class Cwm_CONVERTDlg : public Cwm_CONVERTBaseDlg {
 public:
  Cwm_CONVERTDlg(const char* name, VWindow* parent);
  int UserInit() override;

  void OnUnitFieldFocus(int id);
  void ConvertUnits();
};
