// The indicator table ("INDIKATORER"): seven acid-base indicators with
// their colour-change ranges and a picture of their colours over pH 0 to 14.
// No input and no calculation.
#pragma once

#include <memory>
#include <vector>

#include "shell/service.h"

enum : int {
  IDC_IND_PICTURE = 100,
  IDC_IND_RULER = 101,  // the pH scale's text; its numbers are painted
  // The indicators' names and, 8 ids on, their ranges.
  IDC_IND_ALIZARIN_YELLOW = 102,
  IDC_IND_ETHYL_ORANGE = 103,
  IDC_IND_LITMUS = 104,
  IDC_IND_PHENOLPHTHALEIN = 105,
  IDC_IND_BROMOTHYMOL_BLUE = 106,
  IDC_IND_METHYL_RED = 107,
  IDC_IND_METHYL_ORANGE = 108,
  IDC_IND_HEADING = 109,
  IDC_IND_ALIZARIN_YELLOW_RANGE = 110,
  IDC_IND_ETHYL_ORANGE_RANGE = 111,
  IDC_IND_LITMUS_RANGE = 112,
  IDC_IND_PHENOLPHTHALEIN_RANGE = 113,
  IDC_IND_BROMOTHYMOL_BLUE_RANGE = 114,
  IDC_IND_METHYL_RED_RANGE = 115,
  IDC_IND_METHYL_ORANGE_RANGE = 116,
};

class Cwm_INDIKATORERBaseDlg : public CSimModalDlg {
 public:
  Cwm_INDIKATORERBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserGraphicButton m_Picture;
  std::vector<std::unique_ptr<CUserStatic>> m_Texts;  // IDC_IND_RULER to IDC_IND_METHYL_ORANGE_RANGE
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
