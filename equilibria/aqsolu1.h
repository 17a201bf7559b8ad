// The solubility curves window ("AQSOLU1"): the salts of enaqsol.dat, the
// solubility curve of the one double-clicked (mass percent against
// temperature, drawn on the white background above the value fields), and
// Calculate, which reads the curve both ways in three temperature and three
// concentration units. "Solubility Data" opens the data editor; the list is
// read again when the window is activated after the editor has saved.
#pragma once

#include "core/controlid.h"
#include "equilibria/solcurve.h"
#include "shell/service.h"

inline constexpr ControlId IDC_AQ1_DATA_OPEN{100};
inline constexpr ControlId IDC_AQ1_TABLE{101};  // hidden: the loaded data table
inline constexpr ControlId IDC_AQ1_TITLE{102};
inline constexpr ControlId IDC_AQ1_PANEL_LIST{103};
inline constexpr ControlId IDC_AQ1_PANEL_FIELDS{104};
inline constexpr ControlId IDC_AQ1_STRIP_TOP{105};
inline constexpr ControlId IDC_AQ1_STRIP_LEFT{106};
inline constexpr ControlId IDC_AQ1_KELVIN{107};
inline constexpr ControlId IDC_AQ1_CELSIUS{108};
inline constexpr ControlId IDC_AQ1_FAHRENHEIT{109};
inline constexpr ControlId IDC_AQ1_MASS_PERCENT{110};
inline constexpr ControlId IDC_AQ1_GROUP_CALC{118};
inline constexpr ControlId IDC_AQ1_CALCULATE{119};
inline constexpr ControlId IDC_AQ1_GROUP_LIST{121};
inline constexpr ControlId IDC_AQ1_LABEL_FW{124};
inline constexpr ControlId IDC_AQ1_GRAMS_PER_100{125};
inline constexpr ControlId IDC_AQ1_MOL_PER_KG{129};
inline constexpr ControlId IDC_AQ1_SUBSTANCE{130};
inline constexpr ControlId IDC_AQ1_LABEL_SUBSTANCE{131};
inline constexpr ControlId IDC_AQ1_TEMP_CELSIUS{132};
inline constexpr ControlId IDC_AQ1_TEMP_KELVIN{133};
inline constexpr ControlId IDC_AQ1_TEMP_FAHRENHEIT{134};
inline constexpr ControlId IDC_AQ1_CONC_MASS_PERCENT{135};
inline constexpr ControlId IDC_AQ1_CONC_MOL_PER_KG{136};
inline constexpr ControlId IDC_AQ1_CONC_GRAMS_PER_100{137};
inline constexpr ControlId IDC_AQ1_LIST{10502};
inline constexpr ControlId IDC_AQ1_FORMULA_WEIGHT{10733};
// The unit labels beside the fields.
inline constexpr ControlId IDC_AQ1_LABEL_KELVIN{111};
inline constexpr ControlId IDC_AQ1_LABEL_CELSIUS{112};
inline constexpr ControlId IDC_AQ1_LABEL_CELSIUS_DEGREE{113};
inline constexpr ControlId IDC_AQ1_LABEL_FAHRENHEIT{114};
inline constexpr ControlId IDC_AQ1_LABEL_FAHRENHEIT_DEGREE{115};
inline constexpr ControlId IDC_AQ1_LABEL_MASS_PERCENT{116};
inline constexpr ControlId IDC_AQ1_LABEL_XY{117};
inline constexpr ControlId IDC_AQ1_LABEL_MOL_PER_KG{126};
inline constexpr ControlId IDC_AQ1_LABEL_GRAMS_PER_MOL{127};
inline constexpr ControlId IDC_AQ1_LABEL_GRAMS_PER_100{128};

// The graph's units, kept while the program runs: temperature 0 Celsius,
// 1 Kelvin, 2 Fahrenheit; concentration 0 w/w%, 1 g per 100 g of water,
// 2 mol per kg of water.
extern int g_SolubilityTempUnit;
extern int g_SolubilityConcUnit;
// The value field that last took the focus (kNoControl: none).
extern ControlId g_SolubilityInputField;

// The six value fields in the order of SolubilityField.
extern const ControlId kSolubilityFieldIds[kSolubilityFieldCount];

// Draws a graph's frame, curve, crosses and texts (black pen, Times New
// Roman, transparent text background).
void DrawSolubilityGraph(VDC& dc, const GraphDrawing& graph);

class Cwm_AQSOLU1BaseDlg : public CSimModalDlg {
 public:
  Cwm_AQSOLU1BaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserStatic m_PanelFields, m_PanelList, m_StripTop, m_StripLeft, m_Title;
  CUserButton m_GroupList;
  CUserListBox m_List;
  CUserButton m_DataOpen, m_Close, m_GroupCalc;
  CUserEdit m_Values[kSolubilityFieldCount];
  CUserStatic m_UnitLabels[11];          // 113 112 111 115 114 116 126 128 117 131 124
  CUserStatic m_LabelGramsMol;           // 127
  CUserButton m_TemperatureRadios[3];    // 132 to 134, by temperature unit
  CUserButton m_ConcentrationRadios[3];  // 135 137 136, by concentration unit
  CUserEdit m_Substance, m_FormulaWeight;
  CUserButton m_Calculate;
};

class Cwm_AQSOLU1Dlg : public Cwm_AQSOLU1BaseDlg {
 public:
  Cwm_AQSOLU1Dlg(const char* templateName, VWindow* parent);

  int UserInit() override;
  void OnPaint(VDC& dc, const VRect& update) override;
  void OnActivate(int state) override;

  void LoadSolubilityList();
  void LoadSolubilityRecord();
  void InterpolateSolubility();
  void OpenSolubilityData();

 private:
  void ClearSolubilityFields(ControlId id);
  void ClearOtherSolubilityFields(ControlId id);
  void SelectTemperatureUnit(int unit);
  void SelectConcentrationUnit(int unit);
  void RepaintGraph();
  bool listCutSaid_ = false;  // the box of a cut list was shown
};
