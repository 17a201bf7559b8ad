// The periodic table dialog ("PERIODESYSTEMET"): the elements 1 to 103 as
// a table of cells showing one of 22 properties in category or trend
// colours (the table view), or a property against atomic number (the plot
// view). A click on a cell selects the element and shows it in the element
// properties window beside the table.
//
// The state lives in process-wide values so that it outlives the dialog: an
// English opening resets it, a Norwegian one keeps what the last opening
// left (always starting in the table view).
#pragma once

#include <cstdint>
#include <vector>

#include "core/controlid.h"
#include "periodic/ptable.h"
#include "shell/service.h"

// View state (flags are 1 on, 0 off).
extern std::uint8_t g_TableView;  // 1 table view, 0 plot view
extern std::uint8_t g_ShowSymbols;
extern std::uint8_t g_ShowPropertyText;
extern std::uint8_t g_CategoryColours;         // category colours for every property
extern std::uint8_t g_FramingChoice;           // 1..14 framed group or block, 15 none
extern std::uint8_t g_PropertiesPopUp;         // a click shows the properties window
extern std::uint8_t g_PropertiesWindowShown;   // shown by this dialog and not hidden since
extern std::uint8_t g_PropertiesWindowPlaced;  // put beside the table (large screens)
extern std::uint8_t g_LargeScreen;             // screen at least 1920 x 1080
extern int g_SelectionRect[4];                 // around the last clicked cell
extern int g_TableViewProperty;                // the table's property while the plot shows
extern int g_PlotViewProperty;                 // the plot's property while the table shows
// Cell rectangles of the last table-view paint (index Z-1), the table's top
// line and whether they have been computed.
extern int g_CellLeft[103], g_CellTop[103], g_CellRight[103], g_CellBottom[103];
extern int g_TableTop;
extern std::uint8_t g_CellsPlaced;

inline constexpr ControlId IDC_PT_FRAMING_FIRST{699};  // 699..713: g_FramingChoice = id - 698
inline constexpr ControlId IDC_PT_FRAMING_OFF{713};
constexpr int kFramingChoiceCount = 15;
// The radio of a framing choice (1 to kFramingChoiceCount, as
// g_FramingChoice counts them).
constexpr ControlId FramingRadio(int choice) { return ControlIdAfter(IDC_PT_FRAMING_FIRST, choice - 1); }
inline constexpr ControlId IDC_PT_NOTE{10970};
inline constexpr ControlId IDC_PT_SYMBOLS{10968};
inline constexpr ControlId IDC_PT_TEXT{10969};
inline constexpr ControlId IDC_PT_TRENDS{10973};
inline constexpr ControlId IDC_PT_POPUP{10980};
inline constexpr ControlId IDC_PT_GROUPS{10978};
inline constexpr ControlId IDC_PT_PLOT{10977};
inline constexpr ControlId IDC_PT_PICTURE{698};
inline constexpr ControlId IDC_PT_GRAPHICS{697};
// The property radios: a radio's id is the property's code
// (periodic/ptable.h).
constexpr ControlId PropertyRadio(int property) { return ControlIdFromNumber(property); }
inline constexpr ControlId IDC_PT_ATOMIC_NUMBER = PropertyRadio(kPropertyAtomicNumber);
inline constexpr ControlId IDC_PT_MASS = PropertyRadio(kPropertyMass);
inline constexpr ControlId IDC_PT_MELTING_POINT = PropertyRadio(kPropertyMeltingPoint);
inline constexpr ControlId IDC_PT_NAME = PropertyRadio(kPropertyName);
inline constexpr ControlId IDC_PT_BOILING_POINT = PropertyRadio(kPropertyBoilingPoint);
inline constexpr ControlId IDC_PT_DENSITY = PropertyRadio(kPropertyDensity);
inline constexpr ControlId IDC_PT_COVALENT_RADIUS = PropertyRadio(kPropertyCovalentRadius);
inline constexpr ControlId IDC_PT_ATOMIC_RADIUS = PropertyRadio(kPropertyAtomicRadius);
inline constexpr ControlId IDC_PT_ELECTRONEGATIVITY = PropertyRadio(kPropertyElectronegativity);
inline constexpr ControlId IDC_PT_IONISATION_POTENTIAL = PropertyRadio(kPropertyIonisationPotential);
inline constexpr ControlId IDC_PT_HEAT_CAPACITY = PropertyRadio(kPropertyHeatCapacity);
inline constexpr ControlId IDC_PT_HEAT_OF_VAPORIZATION = PropertyRadio(kPropertyHeatOfVaporization);
inline constexpr ControlId IDC_PT_HEAT_OF_FUSION = PropertyRadio(kPropertyHeatOfFusion);
inline constexpr ControlId IDC_PT_ELECTRICAL_CONDUCTIVITY = PropertyRadio(kPropertyElectricalConductivity);
inline constexpr ControlId IDC_PT_THERMAL_CONDUCTIVITY = PropertyRadio(kPropertyThermalConductivity);
inline constexpr ControlId IDC_PT_OXIDE = PropertyRadio(kPropertyOxide);
inline constexpr ControlId IDC_PT_STRUCTURE = PropertyRadio(kPropertyStructure);
inline constexpr ControlId IDC_PT_CONFIGURATION = PropertyRadio(kPropertyConfiguration);
inline constexpr ControlId IDC_PT_OXIDATION_STATES = PropertyRadio(kPropertyOxidationStates);
inline constexpr ControlId IDC_PT_STABLE_ISOTOPES = PropertyRadio(kPropertyStableIsotopes);
inline constexpr ControlId IDC_PT_PHASE = PropertyRadio(kPropertyPhase);
inline constexpr ControlId IDC_PT_ATOMIC_VOLUME = PropertyRadio(kPropertyAtomicVolume);
inline constexpr ControlId IDC_PT_GROUP_CAPTION{633};
inline constexpr ControlId IDC_PT_FRAMING_D_BLOCK{710};
// The raised parts of the radios' units ("o" of degrees, "-10" of *10^-10).
inline constexpr ControlId IDC_PT_MELTING_POINT_DEGREE{690};
inline constexpr ControlId IDC_PT_BOILING_POINT_DEGREE{626};
inline constexpr ControlId IDC_PT_DENSITY_CUBE{627};
inline constexpr ControlId IDC_PT_COVALENT_RADIUS_POWER{628};
inline constexpr ControlId IDC_PT_ATOMIC_RADIUS_POWER{630};
inline constexpr ControlId IDC_PT_ATOMIC_VOLUME_CUBE{641};
inline constexpr ControlId IDC_PT_HEAT_CAPACITY_PER_GRAM{632};
inline constexpr ControlId IDC_PT_HEAT_CAPACITY_PER_KELVIN{634};
inline constexpr ControlId IDC_PT_ELECTRICAL_CONDUCTIVITY_POWER{635};
inline constexpr ControlId IDC_PT_ELECTRICAL_CONDUCTIVITY_PER_OHM{637};
inline constexpr ControlId IDC_PT_ELECTRICAL_CONDUCTIVITY_PER_CM{639};
inline constexpr ControlId IDC_PT_THERMAL_CONDUCTIVITY_PER_CM{640};
inline constexpr ControlId IDC_PT_THERMAL_CONDUCTIVITY_PER_KELVIN{642};
// The group numbers above the table's columns.
inline constexpr ControlId IDC_PT_GROUP_1{629};
inline constexpr ControlId IDC_PT_GROUP_2{692};
inline constexpr ControlId IDC_PT_GROUPS_3_TO_12{631};
inline constexpr ControlId IDC_PT_GROUPS_13_TO_17{693};
inline constexpr ControlId IDC_PT_GROUP_18{695};
// Group boxes.
inline constexpr ControlId IDC_PT_PROPERTIES_GROUP{10974};
inline constexpr ControlId IDC_PT_FRAMING_GROUP{10975};
inline constexpr ControlId IDC_PT_VIEW_GROUP{10976};
// Hidden buttons that the code clicks.
inline constexpr ControlId IDC_PT_SHOW_PROPERTIES{10983};
inline constexpr ControlId IDC_PT_REFRESH_FRAMING{10971};
inline constexpr ControlId IDC_PT_POPUP_TOGGLE{10972};

class Cwm_PeriodesystemetBaseDlg : public CSimModalDlg {
 public:
  Cwm_PeriodesystemetBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_PropertyRadios[22];
  CUserButton m_FramingRadios[kFramingChoiceCount];
  CUserButton m_Checks[6];
  CUserButton m_Groups[3];
  CUserStatic m_UnitLabels[13];
  CUserStatic m_GroupNumbers[5];
  CUserStatic m_GroupCaption;
  CUserStatic m_Note;
  CUserGraphicButton m_Picture;
  CUserButton m_Graphics;
  CUserButton m_Close;
  CUserButton m_Ok;
};

class Cwm_PeriodesystemetDlg : public Cwm_PeriodesystemetBaseDlg {
 public:
  Cwm_PeriodesystemetDlg(const char* name, VWindow* parent);
  int UserInit() override;
  void OnPaint(VDC& dc, const VRect& update) override;
  void OnLButtonDown(unsigned flags, int x, int y) override;

  void PaintPeriodicTable(VDC& dc);
  void HitTestElementCell(int x, int y);
  void RefreshPropertyChoice();
  void RefreshFramingChoice();
  void SwitchPeriodicView();
  void TogglePropertiesPopUp();

 private:
  void FramingChosen(int choice);
  void Toggle(std::uint8_t& flag);
  void ToggleGroups();
  void ShowPropertiesWindow();
  void HidePropertiesWindow();
  int CheckedProperty() const;
};

// The plot view: g_PeriodicProperty against atomic number, all elements
// joined by one line, or with g_MainGroupsOnly the eight main groups side by
// side, each joined by its own line. Nothing of it lies under the controls
// given (the window's visible ones, in client pixels) or below the drawing
// surface: the plot rises above the controls below its level of 0 and its
// scale shrinks below those above it, as far as either is needed.
void PaintPropertyPlot(VDC& dc, const std::vector<VRect>& controls = {});

// The table view of the current state (g_PeriodicProperty and the view
// flags) into a drawing context: cells, symbols, value lines, legend,
// framing and selection frame. Computes the cell rectangles while
// g_CellsPlaced is 0.
void PaintPeriodicTableView(VDC& dc);
