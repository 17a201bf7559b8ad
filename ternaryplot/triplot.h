// The ternary plot window: compositions of three components in a triangle,
// with grid, scales, arrows, corner names, three movable cross-plot boxes,
// user curves, flood fills, a legend and a composition readout. The window
// keeps no picture and no state of its own: handlers change the state of
// ternaryplot/tristate.h and the settings and invalidate the plot; every
// paint reads the fields, reparses the six data sets and draws.
#pragma once

#include <string>
#include <vector>

#include "core/controlid.h"
#include "plots/plotexperiments.h"
#include "shell/service.h"

class ExportSavedValues;

inline constexpr ControlId IDC_TP_DATA{102};
inline constexpr ControlId IDC_TP_HELP{104};
inline constexpr ControlId IDC_TP_ANGLED{113};
inline constexpr ControlId IDC_TP_EXPERIMENTS{10120};
inline constexpr ControlId IDC_TP_EXPERIMENT_NAME{10167};
inline constexpr ControlId IDC_TP_CALCULATE{10381};
inline constexpr ControlId IDC_TP_CONNECT{10384};
inline constexpr ControlId IDC_TP_CURVE{10385};
inline constexpr ControlId IDC_TP_AXIS_A{10387};
inline constexpr ControlId IDC_TP_DELETE{10392};
inline constexpr ControlId IDC_TP_GRID{10393};
inline constexpr ControlId IDC_TP_PERCENT{10394};
inline constexpr ControlId IDC_TP_SET1{10395};
inline constexpr ControlId IDC_TP_SET2{10396};
inline constexpr ControlId IDC_TP_SET3{10397};
inline constexpr ControlId IDC_TP_SCALE{10451};
inline constexpr ControlId IDC_TP_SET4{10453};
inline constexpr ControlId IDC_TP_CORNER_A{10454};
inline constexpr ControlId IDC_TP_SCALE_NUMBERS{10457};
inline constexpr ControlId IDC_TP_LEGEND_TEXT{10458};
inline constexpr ControlId IDC_TP_NORMALIZE{10459};
inline constexpr ControlId IDC_TP_SET5{10481};
inline constexpr ControlId IDC_TP_SET6{10483};
inline constexpr ControlId IDC_TP_COPY{10491};
inline constexpr ControlId IDC_TP_PRINT{10534};
inline constexpr ControlId IDC_TP_DOTTED{10542};
inline constexpr ControlId IDC_TP_CURVE_COLOR{10546};
inline constexpr ControlId IDC_TP_TITLE{10547};
inline constexpr ControlId IDC_TP_MODE{10548};
inline constexpr ControlId IDC_TP_SET_STYLE{10567};
inline constexpr ControlId IDC_TP_SHOW_FILLS{10570};
inline constexpr ControlId IDC_TP_SHOW_SPLINES{10571};
inline constexpr ControlId IDC_TP_SHOW_POINTS{10572};
inline constexpr ControlId IDC_TP_LEGEND_PICTURE{10592};  // 10592 + 3 * set + mode
// The picture of data set k (0 first) in symbol mode m (0..2).
constexpr ControlId TernaryLegendPicture(int k, int m) {
  return ControlIdAfter(IDC_TP_LEGEND_PICTURE, 3 * k + m);
}
inline constexpr ControlId IDC_TP_EXTENDED{10770};
inline constexpr ControlId IDC_TP_TEN_STEP{10773};
inline constexpr ControlId IDC_TP_CROSS_BC{10790};
inline constexpr ControlId IDC_TP_CROSS_AC{10791};
inline constexpr ControlId IDC_TP_CROSS_AB{10792};
inline constexpr ControlId IDC_TP_SYNC{10834};
inline constexpr ControlId IDC_TP_LEGEND_FRAME{10869};
inline constexpr ControlId IDC_TP_VIEW_COORDINATES{10870};
inline constexpr ControlId IDC_TP_FILL_COLOR_MODE{10871};
inline constexpr ControlId IDC_TP_INITIALIZE{10927};
inline constexpr ControlId IDC_TP_WIDTH_GROUP{10930};
inline constexpr ControlId IDC_TP_PERCENT_SIGN{10989};
inline constexpr ControlId IDC_TP_POLY{11041};
inline constexpr ControlId IDC_TP_INTERP_COLOR{11057};
inline constexpr ControlId IDC_TP_INTERPOLATION{11058};
inline constexpr ControlId IDC_TP_BEFORE{10173};
inline constexpr ControlId IDC_TP_AFTER{10174};
inline constexpr ControlId IDC_TP_REPLACE{10179};
inline constexpr ControlId IDC_TP_DELETE_EXPERIMENT{10144};
// Width radios, each named by the width it stands for.
inline constexpr ControlId IDC_TP_FRAME_WIDTH1{10936};
inline constexpr ControlId IDC_TP_FRAME_WIDTH2{10937};
inline constexpr ControlId IDC_TP_FRAME_WIDTH3{10938};
inline constexpr ControlId IDC_TP_FRAME_WIDTH4{10939};
inline constexpr ControlId IDC_TP_CURVE_WIDTH1{10931};
inline constexpr ControlId IDC_TP_CURVE_WIDTH2{10932};
inline constexpr ControlId IDC_TP_CURVE_WIDTH3{10933};
inline constexpr ControlId IDC_TP_CURVE_WIDTH4{10934};
inline constexpr ControlId IDC_TP_CURVE_WIDTH5{11017};
inline constexpr ControlId IDC_TP_CURVE_WIDTH6{11016};
inline constexpr ControlId IDC_TP_INTERP_WIDTH1{11059};
inline constexpr ControlId IDC_TP_INTERP_WIDTH2{11060};
inline constexpr ControlId IDC_TP_INTERP_WIDTH3{11061};
inline constexpr ControlId IDC_TP_INTERP_WIDTH4{11062};
inline constexpr ControlId IDC_TP_INTERP_WIDTH5{11063};
inline constexpr ControlId IDC_TP_INTERP_WIDTH6{11065};
inline constexpr ControlId IDC_TP_AXIS_B{10388};
inline constexpr ControlId IDC_TP_AXIS_C{10389};
inline constexpr ControlId IDC_TP_CORNER_B{10455};
inline constexpr ControlId IDC_TP_CORNER_C{10456};
// The text of axis i and the name of corner i (0 A, 1 B, 2 C).
constexpr ControlId TernaryAxisField(int i) { return ControlIdAfter(IDC_TP_AXIS_A, i); }
constexpr ControlId TernaryCornerField(int i) { return ControlIdAfter(IDC_TP_CORNER_A, i); }
// Group boxes and labels.
inline constexpr ControlId IDC_TP_PANEL{100};  // the grey panel every other control lies on
inline constexpr ControlId IDC_TP_GROUP_AXES{108};
inline constexpr ControlId IDC_TP_GROUP_LEGEND_SIZE{110};
inline constexpr ControlId IDC_TP_LABEL_CORNERS{117};
inline constexpr ControlId IDC_TP_LABEL_ANGLED_TEXT{121};
inline constexpr ControlId IDC_TP_LABEL_TITLE{122};
inline constexpr ControlId IDC_TP_GROUP_SPLINES{10386};
inline constexpr ControlId IDC_TP_LABEL_DATA{10390};
inline constexpr ControlId IDC_TP_GROUP_TEXTS{10391};
inline constexpr ControlId IDC_TP_GROUP_NAME{10400};
inline constexpr ControlId IDC_TP_GROUP_EDIT_LIST{10401};
inline constexpr ControlId IDC_TP_GROUP_SAVE{10402};
inline constexpr ControlId IDC_TP_LABEL_SYMBOL_SIZE{10863};
inline constexpr ControlId IDC_TP_LABEL_FRAME_WIDTH{10935};
inline constexpr ControlId IDC_TP_LABEL_ARROW_WIDTH{10944};
inline constexpr ControlId IDC_TP_LABEL_DATA_SET{10986};
inline constexpr ControlId IDC_TP_LABEL_LEGEND_TEXT{11028};
inline constexpr ControlId IDC_TP_LABEL_INTERPOLATE{11054};
inline constexpr ControlId IDC_TP_LABEL_INTERP_WIDTH{11064};
// The size and width radios, smallest first.
inline constexpr ControlId IDC_TP_SCALE_SIZE1{10793};
inline constexpr ControlId IDC_TP_SCALE_SIZE2{10776};
inline constexpr ControlId IDC_TP_SCALE_SIZE3{10781};
inline constexpr ControlId IDC_TP_SCALE_SIZE4{10775};
inline constexpr ControlId IDC_TP_TITLE_SIZE1{10796};
inline constexpr ControlId IDC_TP_TITLE_SIZE2{10777};
inline constexpr ControlId IDC_TP_TITLE_SIZE3{10778};
inline constexpr ControlId IDC_TP_TITLE_SIZE4{10782};
inline constexpr ControlId IDC_TP_CORNER_SIZE1{10795};
inline constexpr ControlId IDC_TP_CORNER_SIZE2{10779};
inline constexpr ControlId IDC_TP_CORNER_SIZE3{10780};
inline constexpr ControlId IDC_TP_CORNER_SIZE4{10783};
inline constexpr ControlId IDC_TP_AXIS_SIZE1{10794};
inline constexpr ControlId IDC_TP_AXIS_SIZE2{10784};
inline constexpr ControlId IDC_TP_AXIS_SIZE3{10785};
inline constexpr ControlId IDC_TP_AXIS_SIZE4{10786};
inline constexpr ControlId IDC_TP_SYMBOL_SIZE1{10815};
inline constexpr ControlId IDC_TP_SYMBOL_SIZE2{10816};
inline constexpr ControlId IDC_TP_SYMBOL_SIZE3{10818};
inline constexpr ControlId IDC_TP_SYMBOL_SIZE4{10833};
inline constexpr ControlId IDC_TP_LABEL_SIZE1{11029};
inline constexpr ControlId IDC_TP_LABEL_SIZE2{11030};
inline constexpr ControlId IDC_TP_LABEL_SIZE3{11031};
inline constexpr ControlId IDC_TP_LABEL_SIZE4{11032};
inline constexpr ControlId IDC_TP_LABEL_SIZE5{11033};
inline constexpr ControlId IDC_TP_LABEL_SIZE6{11034};
inline constexpr ControlId IDC_TP_LEGEND_SIZE1{10864};
inline constexpr ControlId IDC_TP_LEGEND_SIZE2{10865};
inline constexpr ControlId IDC_TP_LEGEND_SIZE3{10866};
inline constexpr ControlId IDC_TP_LEGEND_SIZE4{10867};
inline constexpr ControlId IDC_TP_ARROW_WIDTH1{10940};
inline constexpr ControlId IDC_TP_ARROW_WIDTH2{10941};
inline constexpr ControlId IDC_TP_ARROW_WIDTH3{10942};
inline constexpr ControlId IDC_TP_ARROW_WIDTH4{10943};

class Cwm_TRIPLOTBaseDlg : public CSimModalDlg {
 public:
  Cwm_TRIPLOTBaseDlg(const char* name, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;
  int ColorHook(ControlId id, VControlColors* answer) override;

  std::vector<CUserButton> m_BoldButtons;  // push buttons, check boxes, group boxes, radios in bold
  std::vector<CUserStatic> m_BoldLabels;
  std::vector<CUserButton> m_Radios;  // the other radios and group boxes, on grey
  std::vector<CUserStatic> m_Panels;  // panel, frame
  std::vector<CUserEdit> m_Edits;
  std::vector<CUserComboBox> m_Combos;
  CUserListBox m_Experiments;
  std::vector<CUserGraphicButton> m_Pictures;
  std::vector<CUserGraphicButton> m_LegendPictures;
};

class Cwm_TRIPLOTDlg : public Cwm_TRIPLOTBaseDlg {
 public:
  Cwm_TRIPLOTDlg(const char* name, VWindow* parent);

  int UserInit() override;  // TernaryPlotInitDialog
  void InitializeTernaryPlot();
  void SyncControlsFromSettings();
  void FillSetStyleCombo();
  void TernaryPlotCalculate();
  void OnClose() override;                              // TernaryPlotClose
  void OnPaint(VDC& dc, const VRect& update) override;  // TernaryPlotPaint

  // Option handlers.
  void SelectEditMode();     // combo 10548
  void SelectCurveOrSeed();  // combo 10385
  void SelectSetStyle();     // combo 10567
  void SelectInterpolation();
  void SelectCurveColor();
  void SelectDataSet(int set);
  void DeleteCurveOrSeed();  // button 10392
  void SelectFrameWidth(int width);
  void SelectTitleSize(int level);

  void InvalidatePlot();

  // Mouse editing of curve points and seeds, legend and box drags.
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnRButtonDown(unsigned flags, int x, int y) override;
  void OnRButtonUp(unsigned flags, int x, int y) override;
  // The pointer left the client area: every drag ends.
  void OnNcMouseMove() override;
  void NormalizeAbcValues();  // button 10459
  void ShowTernaryHelp();     // button 104
  // The export: a copy (button 10491) or, with the print target set, a
  // printout (button 10534).
  void TernaryPlotPrintOrCopy();
  void PrintTernaryPlot();

  // Saved experiments in list 10120: Before 10173, After 10174 and Replace
  // 10179 store the whole picture under the name in edit 10167, Delete
  // 10144 removes the selected one, a double click loads it.
  void LoadTernaryPlotRecord();

  // The picture as a saved experiment would hold it, without its name.
  std::string WorkSnapshot() override;
  // The window's boxes say "VALDRO" in both languages (the help box
  // excepted), the question before closing with unsaved work too.
  std::string BoxCaption(bool) const override { return "VALDRO"; }

  // Texts of the curve and seed list entries.
  static std::string CurveEntryText(int curve, bool withPoints);
  static std::string SeedEntryText(int seed, bool placed);

 private:
  void ReadExperimentList();
  void ReadPlotTexts();  // the title, corner names, axis and legend texts
  void ShowCurveControls();
  void ShowLegendPictures();
  // Rewrites entry `index` of the curve or seed list; the selection moves
  // to it or stays where it was.
  void RewriteEntry(int index, const std::string& text, bool select);
  static PlotExperimentLayout ExperimentLayout();
  std::vector<std::string> ExperimentRecordLines();

  PlotExperimentList experiments_{*this, m_Experiments, ExperimentLayout(),
                                  [this] { return ExperimentRecordLines(); }};
};

namespace ternary {
// The export at scale s: its values set through the saver (given back when
// it goes), then the picture drawn with the screen's pixel factors named.
void PrepareTernaryExport(ExportSavedValues& saved, float s);
void DrawTernaryExport(VDC& dc, float s, float screenScaleX, float screenScaleY);
}  // namespace ternary
