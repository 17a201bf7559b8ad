// The formula information beside the chemicals database window
// ("FORMELINFO", modeless, one at a time): the result line and the
// composition table of the formula in the database window's formula field,
// computed anew at every activation. Its own texts are Norwegian in both
// languages; the lines the formula engine writes follow the language.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_FI_RESULT{10001};
inline constexpr ControlId IDC_FI_TABLE{10156};
inline constexpr ControlId IDC_FI_RESULT_LABEL{10082};
inline constexpr ControlId IDC_FI_HEADER{101};

class Cwm_FORMELINFOBaseDlg : public CSimModelessDlg {
 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserStatic m_Labels[2];
  CUserEdit m_Result;
  CUserEdit m_Table;
  CUserButton m_Close;
};

class Cwm_FORMELINFODlg : public Cwm_FORMELINFOBaseDlg {
 public:
  ~Cwm_FORMELINFODlg() override;
  void OnActivate(int state) override;
  void OnDestroy() override;
  void ShowFormulaInfo();
};

// The one window, or null.
extern Cwm_FORMELINFODlg* g_FormulaInfoWindow;
