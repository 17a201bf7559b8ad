// The start page: the form that fills the main window, with the logo, the
// title, two links and a picture button for each tool. Its initialisation
// reads the settings (the language takes effect here), and a one-shot timer
// may open the periodic table right after start-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/service.h"

constexpr int START_TIMER_ID = 4096;

inline constexpr ControlId IDC_START_TITLE{104};
inline constexpr ControlId IDC_START_MANUAL_TEXT{138};
inline constexpr ControlId IDC_START_MANUAL_LINK{139};
inline constexpr ControlId IDC_START_TUTORIALS_LINK{156};
inline constexpr ControlId IDC_START_PERIODIC_CAPTION{10157};
inline constexpr ControlId IDC_START_FTNMR_CAPTION{132};
inline constexpr ControlId IDC_START_LOGGER_CAPTION{154};
inline constexpr ControlId IDC_START_LOGO{103};
inline constexpr ControlId IDC_START_TUTORIALS_TEXT{157};
// The captions under the other picture buttons; some take two lines.
inline constexpr ControlId IDC_START_DATABASE_CAPTION{10159};
inline constexpr ControlId IDC_START_THERMO_CAPTION{10160};
inline constexpr ControlId IDC_START_BALANCE_CAPTION{10161};
inline constexpr ControlId IDC_START_MOLCALC_CAPTION{10162};
inline constexpr ControlId IDC_START_SOLPROD_CAPTION{10239};
inline constexpr ControlId IDC_START_DICTIONARY_CAPTION{10278};
inline constexpr ControlId IDC_START_REDOX_CAPTION{10282};
inline constexpr ControlId IDC_START_ACID_BASE_CAPTION{112};
inline constexpr ControlId IDC_START_SPECTROSCOPY_CAPTION{115};
inline constexpr ControlId IDC_START_CURVE_FIT_CAPTION{117};
inline constexpr ControlId IDC_START_MOLVIEW_CAPTION{119};
inline constexpr ControlId IDC_START_CONVERSIONS_CAPTION{121};
inline constexpr ControlId IDC_START_GAS_CAPTION{123};
inline constexpr ControlId IDC_START_TERNARY_CAPTION{125};
inline constexpr ControlId IDC_START_CALCULATOR_CAPTION{127};
inline constexpr ControlId IDC_START_FUNCPLOT_CAPTION{128};
inline constexpr ControlId IDC_START_SOLUBILITY_CHART_CAPTION{130};
inline constexpr ControlId IDC_START_BINARY_CAPTION{134};
inline constexpr ControlId IDC_START_CONCENTRATION_CAPTION_TOP{136};
inline constexpr ControlId IDC_START_CONCENTRATION_CAPTION_BOTTOM{137};
inline constexpr ControlId IDC_START_SOLUBILITY_CURVES_CAPTION_TOP{149};
inline constexpr ControlId IDC_START_SOLUBILITY_CURVES_CAPTION_BOTTOM{150};
inline constexpr ControlId IDC_START_INORGANIC_SEARCH_CAPTION_TOP{152};
inline constexpr ControlId IDC_START_INORGANIC_SEARCH_CAPTION_BOTTOM{153};
// The tools' picture buttons.
inline constexpr ControlId IDC_START_PERIODIC{105};
inline constexpr ControlId IDC_START_MOLCALC{108};
inline constexpr ControlId IDC_START_BALANCE{107};
inline constexpr ControlId IDC_START_THERMO{109};
inline constexpr ControlId IDC_START_REDOX{10281};
inline constexpr ControlId IDC_START_ACID_BASE{111};
inline constexpr ControlId IDC_START_SOLPROD{110};
inline constexpr ControlId IDC_START_CONCENTRATION{135};
inline constexpr ControlId IDC_START_SPECTROSCOPY{114};
inline constexpr ControlId IDC_START_DICTIONARY{113};
inline constexpr ControlId IDC_START_CALCULATOR{126};
inline constexpr ControlId IDC_START_CONVERSIONS{120};
inline constexpr ControlId IDC_START_GAS{122};
inline constexpr ControlId IDC_START_MOLVIEW{118};
inline constexpr ControlId IDC_START_TERNARY{124};
inline constexpr ControlId IDC_START_BINARY{133};
inline constexpr ControlId IDC_START_FUNCPLOT{116};
inline constexpr ControlId IDC_START_SOLUBILITY_CURVES{148};
inline constexpr ControlId IDC_START_SOLUBILITY_CHART{129};
inline constexpr ControlId IDC_START_INORGANIC_SEARCH{151};
inline constexpr ControlId IDC_START_DATABASE{106};
inline constexpr ControlId IDC_START_FTNMR{131};

// 1 from the start page's initialisation until its first focus, which puts
// the menu of the language into the main window.
extern int g_MenuSwitchPending;

class Cwm_NONAMEClientBaseDlg : public CSimClientDlg {
 public:
  Cwm_NONAMEClientBaseDlg();
  ~Cwm_NONAMEClientBaseDlg() override;

 protected:
  void BindControls() override;
  void StyleControls() override;
  // The bound control objects, in binding order.
  std::vector<std::unique_ptr<CSimControlBase>> controls_;
  CSimControlBase* Object(ControlId id) const;
};

class Cwm_NONAMEClientDlg : public Cwm_NONAMEClientBaseDlg {
 public:
  Cwm_NONAMEClientDlg();
  int UserInit() override;
  void OnSetFocus() override;
  void OnTimer(int id) override;
  void OpenOnlineManual();
  void OpenVideoTutorials();
};

// Creates the start page inside the frame; null (after "Cannot create
// dialog box CLIENT") when it cannot be made.
Cwm_NONAMEClientDlg* CreateStartPageView(VMainFrame* frame);

// One picture button of the start page: its picture and the run function
// its click calls with the start page as parent.
struct StartPageButton {
  ControlId id;
  const char* picture;
  int (*run)(VWindow* parent);
};
const std::vector<StartPageButton>& StartPageButtons();

// The local manual page of the current language: in the data folder dats/,
// else beside it in the working folder. "" when neither exists.
std::string LocalManualPath();
// Opens the local manual with the desktop's program (the help command and
// F1). false when there is none or it cannot be opened; the user is then
// told the manual's path in a message box.
bool OpenLocalManual();
// The same at a section of the manual (null: its top).
bool OpenManualSection(const char* section);

// The web addresses of the manuals and tutorials. There is no web site, so
// the online addresses are empty and the local manual is opened directly;
// the tutorials link opens the local manual's tutorials section.
extern const char* const kOnlineManualEnglish;
extern const char* const kOnlineManualNorwegian;
