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

enum : int {
  IDC_PT_FRAMING_FIRST = 699,  // 699..713: g_FramingChoice = id - 698
  IDC_PT_FRAMING_OFF = 713,
  IDC_PT_NOTE = 10970,
  IDC_PT_SYMBOLS = 10968,
  IDC_PT_TEXT = 10969,
  IDC_PT_TRENDS = 10973,
  IDC_PT_POPUP = 10980,
  IDC_PT_GROUPS = 10978,
  IDC_PT_PLOT = 10977,
  IDC_PT_PICTURE = 698,
  IDC_PT_GRAPHICS = 697,
  // The property radios: a radio's id is the property's code
  // (periodic/ptable.h).
  IDC_PT_ATOMIC_NUMBER = kPropertyAtomicNumber,
  IDC_PT_MASS = kPropertyMass,
  IDC_PT_MELTING_POINT = kPropertyMeltingPoint,
  IDC_PT_NAME = kPropertyName,
  IDC_PT_BOILING_POINT = kPropertyBoilingPoint,
  IDC_PT_DENSITY = kPropertyDensity,
  IDC_PT_COVALENT_RADIUS = kPropertyCovalentRadius,
  IDC_PT_ATOMIC_RADIUS = kPropertyAtomicRadius,
  IDC_PT_ELECTRONEGATIVITY = kPropertyElectronegativity,
  IDC_PT_IONISATION_POTENTIAL = kPropertyIonisationPotential,
  IDC_PT_HEAT_CAPACITY = kPropertyHeatCapacity,
  IDC_PT_HEAT_OF_VAPORIZATION = kPropertyHeatOfVaporization,
  IDC_PT_HEAT_OF_FUSION = kPropertyHeatOfFusion,
  IDC_PT_ELECTRICAL_CONDUCTIVITY = kPropertyElectricalConductivity,
  IDC_PT_THERMAL_CONDUCTIVITY = kPropertyThermalConductivity,
  IDC_PT_OXIDE = kPropertyOxide,
  IDC_PT_STRUCTURE = kPropertyStructure,
  IDC_PT_CONFIGURATION = kPropertyConfiguration,
  IDC_PT_OXIDATION_STATES = kPropertyOxidationStates,
  IDC_PT_STABLE_ISOTOPES = kPropertyStableIsotopes,
  IDC_PT_PHASE = kPropertyPhase,
  IDC_PT_ATOMIC_VOLUME = kPropertyAtomicVolume,
  IDC_PT_GROUP_CAPTION = 633,
  IDC_PT_FRAMING_D_BLOCK = 710,
  // The raised parts of the radios' units ("o" of degrees, "-10" of *10^-10).
  IDC_PT_MELTING_POINT_DEGREE = 690,
  IDC_PT_BOILING_POINT_DEGREE = 626,
  IDC_PT_DENSITY_CUBE = 627,
  IDC_PT_COVALENT_RADIUS_POWER = 628,
  IDC_PT_ATOMIC_RADIUS_POWER = 630,
  IDC_PT_ATOMIC_VOLUME_CUBE = 641,
  IDC_PT_HEAT_CAPACITY_PER_GRAM = 632,
  IDC_PT_HEAT_CAPACITY_PER_KELVIN = 634,
  IDC_PT_ELECTRICAL_CONDUCTIVITY_POWER = 635,
  IDC_PT_ELECTRICAL_CONDUCTIVITY_PER_OHM = 637,
  IDC_PT_ELECTRICAL_CONDUCTIVITY_PER_CM = 639,
  IDC_PT_THERMAL_CONDUCTIVITY_PER_CM = 640,
  IDC_PT_THERMAL_CONDUCTIVITY_PER_KELVIN = 642,
  // The group numbers above the table's columns.
  IDC_PT_GROUP_1 = 629,
  IDC_PT_GROUP_2 = 692,
  IDC_PT_GROUPS_3_TO_12 = 631,
  IDC_PT_GROUPS_13_TO_17 = 693,
  IDC_PT_GROUP_18 = 695,
  // Group boxes.
  IDC_PT_PROPERTIES_GROUP = 10974,
  IDC_PT_FRAMING_GROUP = 10975,
  IDC_PT_VIEW_GROUP = 10976,
  // Hidden buttons that the code clicks.
  IDC_PT_SHOW_PROPERTIES = 10983,
  IDC_PT_REFRESH_FRAMING = 10971,
  IDC_PT_POPUP_TOGGLE = 10972,
};

class Cwm_PeriodesystemetBaseDlg : public CSimModalDlg {
 public:
  Cwm_PeriodesystemetBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_PropertyRadios[22];
  CUserButton m_FramingRadios[15];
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
  void FramingChosen(int id);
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
