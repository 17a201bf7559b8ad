// The element properties window ("EGENSKAPER"): one element of the periodic
// table in a panel of 22 values from the element tables, and below it a list
// that shows one of five pages read from the element data files: 0 stable
// isotopes with their nuclear data, 1 history, 2 susceptibility, 3 unstable
// isotopes, 4 decay. The window is modeless and exists at most once; the
// periodic table tells it the element through g_SelectedElement.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "core/datafile.h"
#include "shell/service.h"

// The periodic table's selection (atomic number, 0 for none). The window
// clears it when it goes.
extern int g_SelectedElement;
// Where the window's top-left corner stood on the screen when it last went,
// -1 for none.
extern int g_PropertiesWindowLeft;
extern int g_PropertiesWindowTop;

class Cwm_EgenskaperDlg;
// The one window, null when there is none.
extern Cwm_EgenskaperDlg* g_ElementPropertiesWindow;

inline constexpr ControlId IDC_EGP_FOCUS{10104};
inline constexpr ControlId IDC_EGP_PAGE_FRAME{502};
inline constexpr ControlId IDC_EGP_RADIO_ISOTOPES{186};  // pages 0 to 4 are the radios 186 to 190
inline constexpr ControlId IDC_EGP_RADIO_HISTORY{187};
inline constexpr ControlId IDC_EGP_RADIO_SUSCEPTIBILITY{188};
inline constexpr ControlId IDC_EGP_RADIO_UNSTABLE{189};
inline constexpr ControlId IDC_EGP_RADIO_DECAY{190};
inline constexpr ControlId IDC_EGP_HELP{196};
inline constexpr ControlId IDC_EGP_LIST{10464};
inline constexpr ControlId IDC_EGP_EMPTY_EDIT{10115};
inline constexpr ControlId IDC_EGP_PICTURE{566};
inline constexpr ControlId IDC_EGP_FIRST_FIELD{100};   // panel fields 100 to 121
inline constexpr ControlId IDC_EGP_FIRST_UNIT{524};    // unit labels 524 to 557
inline constexpr ControlId IDC_EGP_OPEN_BRACKET{567};  // around the picture
inline constexpr ControlId IDC_EGP_CLOSE_BRACKET{568};
// The panel fields.
inline constexpr ControlId IDC_EGP_NAME{100};
inline constexpr ControlId IDC_EGP_MASS{101};
inline constexpr ControlId IDC_EGP_MELTING_POINT{102};
inline constexpr ControlId IDC_EGP_DENSITY{103};
inline constexpr ControlId IDC_EGP_COVALENT_RADIUS{104};
inline constexpr ControlId IDC_EGP_CONFIGURATION{105};
inline constexpr ControlId IDC_EGP_ATOMIC_VOLUME{106};
inline constexpr ControlId IDC_EGP_HEAT_OF_VAPORIZATION{107};
inline constexpr ControlId IDC_EGP_THERMAL_CONDUCTIVITY{108};
inline constexpr ControlId IDC_EGP_ACID_BASE{109};
inline constexpr ControlId IDC_EGP_OXIDATION_STATES{110};
inline constexpr ControlId IDC_EGP_SYMBOL{111};
inline constexpr ControlId IDC_EGP_ATOMIC_NUMBER{112};
inline constexpr ControlId IDC_EGP_BOILING_POINT{113};
inline constexpr ControlId IDC_EGP_ELECTRONEGATIVITY{114};
inline constexpr ControlId IDC_EGP_ATOMIC_RADIUS{115};
inline constexpr ControlId IDC_EGP_IONISATION_POTENTIAL{116};
inline constexpr ControlId IDC_EGP_HEAT_CAPACITY{117};
inline constexpr ControlId IDC_EGP_HEAT_OF_FUSION{118};
inline constexpr ControlId IDC_EGP_ELECTRICAL_CONDUCTIVITY{119};
inline constexpr ControlId IDC_EGP_STRUCTURE{120};
inline constexpr ControlId IDC_EGP_STABLE_ISOTOPES{121};
// Labels of the panel fields.
inline constexpr ControlId IDC_EGP_ACID_BASE_LABEL{500};
inline constexpr ControlId IDC_EGP_NAME_LABEL{503};
inline constexpr ControlId IDC_EGP_MASS_LABEL{504};
inline constexpr ControlId IDC_EGP_MELTING_POINT_LABEL{505};
inline constexpr ControlId IDC_EGP_DENSITY_LABEL{506};
inline constexpr ControlId IDC_EGP_COVALENT_RADIUS_LABEL{507};
inline constexpr ControlId IDC_EGP_CONFIGURATION_LABEL{508};
inline constexpr ControlId IDC_EGP_ATOMIC_VOLUME_LABEL{509};
inline constexpr ControlId IDC_EGP_HEAT_OF_VAPORIZATION_LABEL{510};
inline constexpr ControlId IDC_EGP_THERMAL_CONDUCTIVITY_LABEL{511};
inline constexpr ControlId IDC_EGP_OXIDATION_STATES_LABEL{512};
inline constexpr ControlId IDC_EGP_SYMBOL_LABEL{513};
inline constexpr ControlId IDC_EGP_ATOMIC_NUMBER_LABEL{514};
inline constexpr ControlId IDC_EGP_BOILING_POINT_LABEL{515};
inline constexpr ControlId IDC_EGP_ELECTRONEGATIVITY_LABEL{516};
inline constexpr ControlId IDC_EGP_ATOMIC_RADIUS_LABEL{517};
inline constexpr ControlId IDC_EGP_IONISATION_POTENTIAL_LABEL{518};
inline constexpr ControlId IDC_EGP_HEAT_CAPACITY_LABEL{519};
inline constexpr ControlId IDC_EGP_HEAT_OF_FUSION_LABEL{520};
inline constexpr ControlId IDC_EGP_ELECTRICAL_CONDUCTIVITY_LABEL{521};
inline constexpr ControlId IDC_EGP_STRUCTURE_LABEL{522};
inline constexpr ControlId IDC_EGP_STABLE_ISOTOPES_LABEL{523};
// The page's column headings, left to right, each in two lines.
inline constexpr ControlId IDC_EGP_HEADING1_TOP{184};
inline constexpr ControlId IDC_EGP_HEADING1_BOTTOM{185};
inline constexpr ControlId IDC_EGP_HEADING2_TOP{558};
inline constexpr ControlId IDC_EGP_HEADING2_BOTTOM{559};
inline constexpr ControlId IDC_EGP_HEADING3_TOP{560};
inline constexpr ControlId IDC_EGP_HEADING3_BOTTOM{561};
inline constexpr ControlId IDC_EGP_HEADING4_TOP{562};
inline constexpr ControlId IDC_EGP_HEADING4_BOTTOM{563};
inline constexpr ControlId IDC_EGP_HEADING5_TOP{569};
inline constexpr ControlId IDC_EGP_HEADING5_BOTTOM{570};
inline constexpr ControlId IDC_EGP_HEADING6_TOP{564};
inline constexpr ControlId IDC_EGP_HEADING6_BOTTOM{565};
inline constexpr ControlId IDC_EGP_HEADING7_TOP{571};
inline constexpr ControlId IDC_EGP_HEADING7_BOTTOM{572};
inline constexpr ControlId IDC_EGP_HEADING8_TOP{575};
inline constexpr ControlId IDC_EGP_HEADING8_BOTTOM{576};
inline constexpr ControlId IDC_EGP_HEADING9_TOP{573};
inline constexpr ControlId IDC_EGP_HEADING9_BOTTOM{574};

constexpr int kPanelFieldCount = 22;
constexpr int kHeadingCount = 18;
constexpr int kUnitLabelCount = 34;
constexpr int kElementPageCount = 5;

// The radio of a page (0 to 4, as g_ElementPropertiesPage counts them).
constexpr ControlId ElementPageRadio(int page) { return ControlIdAfter(IDC_EGP_RADIO_ISOTOPES, page); }
// The panel field i (0 to kPanelFieldCount - 1).
constexpr ControlId PanelField(int i) { return ControlIdAfter(IDC_EGP_FIRST_FIELD, i); }

// Shows the one window owned by parent: an existing one is shown, focused
// and refreshed for the current selection; otherwise a new one is made.
// Null (after "Cannot create dialog box EGENSKAPER") when it cannot be made.
Cwm_EgenskaperDlg* ShowElementProperties(VWindow* parent);

// Panel texts of element z (1 to 103) in the current language, by field id
// 100 to 121 (index id - 100).
std::string PanelFieldText(int z, ControlId fieldId);
// The legend box's text in the current language.
std::string ElementLegendText();

class Cwm_EgenskaperBaseDlg : public CSimModelessDlg {
 protected:
  void BindControls() override;
  void StyleControls() override;
  // The window is going: after the default handling, UserDestroy.
  void OnDestroy() override;
  virtual void UserDestroy() {}

  CUserEdit m_Focus;
  CUserButton m_PageFrame;
  CUserButton m_PageRadios[kElementPageCount];  // 186 to 190
  CUserButton m_Help;
  CUserButton m_Close;
  CUserButton m_Ok;
  CUserEdit m_EmptyEdit;
  CUserGraphicButton m_Picture;
  CUserStatic m_Brackets[2];
  CUserEdit m_Headings[kHeadingCount];
  CUserListBox m_List;
  CUserEdit m_Fields[kPanelFieldCount];
  CUserStatic m_Labels[kPanelFieldCount];
  CUserStatic m_Units[kUnitLabelCount];
};

class Cwm_EgenskaperDlg : public Cwm_EgenskaperBaseDlg {
 public:
  Cwm_EgenskaperDlg();
  int UserInit() override { return 1; }
  // The refresh: list, English texts, page radio, panel and page.
  void ShowElementPropertyPage();

 protected:
  void UserDestroy() override;

 private:
  void PageChosen(int page);
  void ShowLegend();
  void FillPanel(int z);
  // Each page's fill returns why its file could not be read (None when it
  // was read or is missing).
  FileFailure FillStableIsotopes(int z);
  void AlignIsotopeColumns(const std::vector<std::string>& rows);
  FileFailure FillHistory(int z);
  FileFailure FillSusceptibility(int z);
  FileFailure FillScrambled(const char* file, int z);
  // The read-error box for a file: once per file while the window is open,
  // however often its pages are shown again.
  void ReportUnreadable(const std::string& file, FileFailure why);

  std::set<std::string> reported_;
  bool listCutSaid_ = false;  // the box of a record of more rows than the list holds was shown
};
