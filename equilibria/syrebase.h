// The weak acid and base calculator ("SYREBASE"): the dissociation of a weak
// acid (formula + H2O = conjugate base + H3O+) or base (formula + H2O =
// conjugate acid + OH-), typed or picked from acconst.dat, the quantities that
// are known (concentrations, K, pH, a common ion), and Calculate, which fills
// in the others and checks the equation.
//
// Record of dats\datfiles\atomdata\acconst.dat, the lines after the "\"
// marker: 1 formula (the key), 2 English name, 3 Norwegian name, 4 and 5
// empty, 6 "H3O+" or "OH-", 7 the conjugate, 8 K, 9 temperature in degrees
// Celsius. The last record is followed by a lone "\" line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/service.h"

enum : int {
  IDC_AB_DATA_OPEN = 100,
  // The example buttons "1" to "6".
  IDC_AB_EXAMPLE_1 = 160,  // acetic acid from its concentration
  IDC_AB_EXAMPLE_2 = 161,  // acetic acid from the H3O+ concentration
  IDC_AB_EXAMPLE_3 = 162,  // acetic acid from the pH
  IDC_AB_EXAMPLE_4 = 163,  // acetic acid with added acetate (a buffer)
  IDC_AB_EXAMPLE_5 = 164,  // acetic acid at pH 7
  IDC_AB_EXAMPLE_6 = 165,  // HCN with a little H3O+ given
  IDC_AB_ERASE = 167,
  IDC_AB_FORMULA = 10193,
  IDC_AB_NAME_EN = 10194,
  IDC_AB_NAME_NO = 10195,
  IDC_AB_ION = 10196,
  IDC_AB_CONJUGATE = 10197,
  IDC_AB_K = 10198,
  IDC_AB_TEMPERATURE = 10199,
  IDC_AB_EXPR_ION = 10257,
  IDC_AB_EXPR_CONJUGATE = 10258,
  IDC_AB_EXPR_FORMULA = 10259,
  IDC_AB_CALCULATE = 10260,
  IDC_AB_ION_CONC = 10261,
  IDC_AB_CONJUGATE_CONC = 10262,
  IDC_AB_UNDISSOCIATED = 10263,
  IDC_AB_PH = 10264,
  IDC_AB_ADDED_ION = 10265,
  IDC_AB_ADDED_CONJUGATE = 10266,
  IDC_AB_RESULT_PH = 10267,
  IDC_AB_RESULT_ION = 10268,
  IDC_AB_RESULT_CONJUGATE = 10269,
  IDC_AB_RESULT_UNDISSOCIATED = 10270,
  IDC_AB_RESULT_K = 10271,
  IDC_AB_RESULT_PK = 10277,
};

class Cwm_SYREBASEBaseDlg : public CSimModalDlg {
 public:
  Cwm_SYREBASEBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserComboBox m_Formula;
  std::vector<std::unique_ptr<CUserEdit>> m_Inputs, m_Displays;
  std::vector<std::unique_ptr<CUserStatic>> m_Labels, m_Signs, m_Brackets;
  std::vector<std::unique_ptr<CUserButton>> m_Groups, m_Buttons;
};

class Cwm_SYREBASEDlg : public Cwm_SYREBASEBaseDlg {
 public:
  Cwm_SYREBASEDlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  void FillAcidBaseList();
  void LoadAcidBaseRecord();
  void CalculateWeakAcidBase();
  void ShowWeakAcidBaseExample(int n);
  void EraseWeakAcidBaseInputs();

 private:
  void Message(const std::string& text);
  bool unreadableSaid_ = false;  // the data file's read error was shown
};
