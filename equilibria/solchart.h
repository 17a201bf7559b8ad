// The solubility chart ("SOLCHART"): a picture of the chart of precipitates
// and one of the flame-test colours; a click on a chart cell shows its notes
// from uanalys1.dat below the chart.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_SOL_CHART{103};
inline constexpr ControlId IDC_SOL_FLAME{105};
inline constexpr ControlId IDC_SOL_FLAME_FRAME{106};
inline constexpr ControlId IDC_SOL_NOTES{10460};

class Cwm_solchartBaseDlg : public CSimModalDlg {
 public:
  using CSimModalDlg::CSimModalDlg;

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_Close;
  CUserGraphicButton m_Chart;
  CUserGraphicButton m_Flame;
  CUserButton m_FlameFrame;
  CUserEdit m_Notes;
};

class Cwm_solchartDlg : public Cwm_solchartBaseDlg {
 public:
  using Cwm_solchartBaseDlg::Cwm_solchartBaseDlg;
  int UserInit() override;
  // Both pictures lie on the window's background, so a click on the chart
  // comes here.
  void OnLButtonDown(unsigned flags, int x, int y) override;

  // Reads uanalys1.dat again and sets the English texts.
  void LoadSolubilityChart();
  // Shows the notes of the chart cell under the client point (x, y).
  void ShowSolubilityChartCell(int x, int y);
};
