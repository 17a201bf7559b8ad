// The indicator table ("INDIKATORER"): seven acid-base indicators with
// their colour-change ranges and a picture of their colours over pH 0 to 14.
// No input and no calculation.
#pragma once

#include <memory>
#include <vector>

#include "shell/service.h"

class Cwm_INDIKATORERBaseDlg : public CSimModalDlg {
 public:
  Cwm_INDIKATORERBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserGraphicButton m_Picture;
  std::vector<std::unique_ptr<CUserStatic>> m_Texts;  // 101 to 116
  CUserButton m_Close;
};

class Cwm_INDIKATORERDlg : public Cwm_INDIKATORERBaseDlg {
 public:
  using Cwm_INDIKATORERBaseDlg::Cwm_INDIKATORERBaseDlg;
  int UserInit() override;
  void OnPaint(VDC& dc, const VRect& update) override;
};

// The pH values 0 to 14 of the picture's ruler: x of each tick in dialog
// pixels, for a picture shown in `picture` (the 420-pixel bitmap has a tick
// every 30 pixels and is stretched to the control).
std::vector<int> IndicatorRulerTicks(const VRect& picture);
