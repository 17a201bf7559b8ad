// The indicator table ("INDIKATORER"): seven acid-base indicators with
// their colour-change ranges and a picture of their colours over pH 0 to 14.
// No input and no calculation.
#pragma once

#include <memory>
#include <vector>

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_IND_PICTURE{100};
inline constexpr ControlId IDC_IND_RULER{101};  // the pH scale's text; its numbers are painted
// The indicators' names and, 8 ids on, their ranges.
inline constexpr ControlId IDC_IND_ALIZARIN_YELLOW{102};
inline constexpr ControlId IDC_IND_ETHYL_ORANGE{103};
inline constexpr ControlId IDC_IND_LITMUS{104};
inline constexpr ControlId IDC_IND_PHENOLPHTHALEIN{105};
inline constexpr ControlId IDC_IND_BROMOTHYMOL_BLUE{106};
inline constexpr ControlId IDC_IND_METHYL_RED{107};
inline constexpr ControlId IDC_IND_METHYL_ORANGE{108};
inline constexpr ControlId IDC_IND_HEADING{109};
inline constexpr ControlId IDC_IND_ALIZARIN_YELLOW_RANGE{110};
inline constexpr ControlId IDC_IND_ETHYL_ORANGE_RANGE{111};
inline constexpr ControlId IDC_IND_LITMUS_RANGE{112};
inline constexpr ControlId IDC_IND_PHENOLPHTHALEIN_RANGE{113};
inline constexpr ControlId IDC_IND_BROMOTHYMOL_BLUE_RANGE{114};
inline constexpr ControlId IDC_IND_METHYL_RED_RANGE{115};
inline constexpr ControlId IDC_IND_METHYL_ORANGE_RANGE{116};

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
