// The binary plot dialog: up to six data sets typed as text on linear or
// logarithmic axes, with free curves, flood fills, per-set interpolation,
// point labels, a legend and a coordinate readout. Its state lives in
// binaryplot/binarystate.h; the dialog object owns only its controls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "binaryplot/binarystate.h"
#include "plots/plotexperiments.h"
#include "shell/service.h"

// Control ids of the template "BINARY".
inline constexpr ControlId IDC_BP_PANEL{100};
inline constexpr ControlId IDC_BP_DATA{101};
inline constexpr ControlId IDC_BP_XMIN{107};
inline constexpr ControlId IDC_BP_YMIN{108};
inline constexpr ControlId IDC_BP_XMAX{109};
inline constexpr ControlId IDC_BP_YMAX{110};
// Limit field i: 0 X-min, 1 Y-min, 2 X-max, 3 Y-max.
constexpr ControlId BinaryLimitField(int i) { return ControlIdAfter(IDC_BP_XMIN, i); }
inline constexpr ControlId IDC_BP_SET1{114};  // 114..119
inline constexpr ControlId IDC_BP_SET5{118};
// The radio of data set k (0 first).
constexpr ControlId BinarySetRadio(int k) { return ControlIdAfter(IDC_BP_SET1, k); }
inline constexpr ControlId IDC_BP_HELP{125};
inline constexpr ControlId IDC_BP_SYNC{127};
inline constexpr ControlId IDC_BP_CALCULATE{10381};
inline constexpr ControlId IDC_BP_XTEXT{10461};
inline constexpr ControlId IDC_BP_YTEXT{10496};
inline constexpr ControlId IDC_BP_TITLE{10499};
inline constexpr ControlId IDC_BP_LEGEND_TEXT{10501};
inline constexpr ControlId IDC_BP_EXPERIMENTS{10502};
inline constexpr ControlId IDC_BP_EXPERIMENT_NAME{10503};
inline constexpr ControlId IDC_BP_CURVE_LIST{10504};
inline constexpr ControlId IDC_BP_CONNECT{10515};
inline constexpr ControlId IDC_BP_CLEAR{10516};
inline constexpr ControlId IDC_BP_SHOW_POINTS{10522};
inline constexpr ControlId IDC_BP_SHOW_FILLS{10524};
inline constexpr ControlId IDC_BP_SHOW_CURVES{10525};
inline constexpr ControlId IDC_BP_FUNCTION{10527};
inline constexpr ControlId IDC_BP_GENERATE{10531};
inline constexpr ControlId IDC_BP_COPY{10532};
inline constexpr ControlId IDC_BP_PRINT{10533};
inline constexpr ControlId IDC_BP_STATUS{10539};
inline constexpr ControlId IDC_BP_DOTTED{10541};
inline constexpr ControlId IDC_BP_CURVE_COLOUR{10545};
inline constexpr ControlId IDC_BP_EDIT_MODE{10553};
inline constexpr ControlId IDC_BP_SYMBOL_MODE{10564};
inline constexpr ControlId IDC_BP_INTERPOLATION{10568};
inline constexpr ControlId IDC_BP_LEG_FIRST{10574};  // 10574..10591: LEG10, LEG11, LEG12, LEG20 ...
// The picture of data set k (0 first) in symbol mode m (0..2).
constexpr ControlId BinaryLegendPicture(int k, int m) { return ControlIdAfter(IDC_BP_LEG_FIRST, 3 * k + m); }
inline constexpr ControlId IDC_BP_LEGEND_FRAME{10819};
inline constexpr ControlId IDC_BP_POINTS{10838};
inline constexpr ControlId IDC_BP_FILL_COLOUR_MODE{10871};
inline constexpr ControlId IDC_BP_MARGIN_APPLY{10924};
inline constexpr ControlId IDC_BP_INITIALIZE{10928};
inline constexpr ControlId IDC_BP_XTICKS{10990};
inline constexpr ControlId IDC_BP_YTICKS{10991};
inline constexpr ControlId IDC_BP_LOG_MODE{10992};
inline constexpr ControlId IDC_BP_WIDTH_GROUP{10998};
inline constexpr ControlId IDC_BP_VIEW_COORDINATES{11009};
inline constexpr ControlId IDC_BP_STOP_FILL{11018};
inline constexpr ControlId IDC_BP_POLY{11040};
inline constexpr ControlId IDC_BP_INTERPOLATION_COLOUR{11053};
// The radio groups, each radio named by the value it stands for.
inline constexpr ControlId IDC_BP_TITLE_SIZE1{10777};
inline constexpr ControlId IDC_BP_TITLE_SIZE2{10778};
inline constexpr ControlId IDC_BP_TITLE_SIZE3{10782};
inline constexpr ControlId IDC_BP_TITLE_SIZE4{10844};
inline constexpr ControlId IDC_BP_AXIS_TEXT_SIZE1{10845};
inline constexpr ControlId IDC_BP_AXIS_TEXT_SIZE2{10846};
inline constexpr ControlId IDC_BP_AXIS_TEXT_SIZE3{10847};
inline constexpr ControlId IDC_BP_AXIS_TEXT_SIZE4{10848};
inline constexpr ControlId IDC_BP_SCALE_TEXT_SIZE1{10839};
inline constexpr ControlId IDC_BP_SCALE_TEXT_SIZE2{10840};
inline constexpr ControlId IDC_BP_SCALE_TEXT_SIZE3{10841};
inline constexpr ControlId IDC_BP_SCALE_TEXT_SIZE4{10842};
inline constexpr ControlId IDC_BP_FRAME_WIDTH1{11005};
inline constexpr ControlId IDC_BP_FRAME_WIDTH2{11006};
inline constexpr ControlId IDC_BP_FRAME_WIDTH3{11007};
inline constexpr ControlId IDC_BP_FRAME_WIDTH4{11008};
inline constexpr ControlId IDC_BP_LEGEND_SIZE0{10864};
inline constexpr ControlId IDC_BP_LEGEND_SIZE1{10865};
inline constexpr ControlId IDC_BP_LEGEND_SIZE2{10866};
inline constexpr ControlId IDC_BP_LEGEND_SIZE3{10867};
inline constexpr ControlId IDC_BP_SYMBOL_SIZE0{10815};
inline constexpr ControlId IDC_BP_SYMBOL_SIZE1{10816};
inline constexpr ControlId IDC_BP_SYMBOL_SIZE2{10818};
inline constexpr ControlId IDC_BP_SYMBOL_SIZE3{10833};
inline constexpr ControlId IDC_BP_LABEL_SIZE0{11022};
inline constexpr ControlId IDC_BP_LABEL_SIZE1{11023};
inline constexpr ControlId IDC_BP_LABEL_SIZE2{11024};
inline constexpr ControlId IDC_BP_LABEL_SIZE3{11025};
inline constexpr ControlId IDC_BP_LABEL_SIZE4{11026};
inline constexpr ControlId IDC_BP_LABEL_SIZE5{11027};
inline constexpr ControlId IDC_BP_MARGIN_0{10915};
inline constexpr ControlId IDC_BP_MARGIN_2{10916};
inline constexpr ControlId IDC_BP_MARGIN_5{10917};
inline constexpr ControlId IDC_BP_MARGIN_10{11039};
inline constexpr ControlId IDC_BP_FRAME_STYLE0{10826};
inline constexpr ControlId IDC_BP_FRAME_STYLE1{10824};
inline constexpr ControlId IDC_BP_FRAME_STYLE2{10825};
inline constexpr ControlId IDC_BP_FRAME_STYLE3{10828};
inline constexpr ControlId IDC_BP_GRID_STYLE0{10821};
inline constexpr ControlId IDC_BP_GRID_STYLE1{10822};
inline constexpr ControlId IDC_BP_GRID_STYLE2{10823};
inline constexpr ControlId IDC_BP_GRID_STYLE3{10827};
inline constexpr ControlId IDC_BP_SCALE_STYLE0{10829};
inline constexpr ControlId IDC_BP_SCALE_STYLE1{10830};
inline constexpr ControlId IDC_BP_SCALE_STYLE2{10831};
inline constexpr ControlId IDC_BP_SCALE_STYLE3{10832};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH1{11000};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH2{11001};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH3{11002};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH4{11003};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH10{11036};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH20{11037};
inline constexpr ControlId IDC_BP_INTERPOLATION_WIDTH40{11038};
inline constexpr ControlId IDC_BP_BEFORE{10505};
inline constexpr ControlId IDC_BP_AFTER{10506};
inline constexpr ControlId IDC_BP_REPLACE{10507};
inline constexpr ControlId IDC_BP_DELETE_EXPERIMENT{10508};
// The current curve's line width, 1 to 8.
inline constexpr ControlId IDC_BP_CURVE_WIDTH1{10994};
inline constexpr ControlId IDC_BP_CURVE_WIDTH2{10995};
inline constexpr ControlId IDC_BP_CURVE_WIDTH3{10996};
inline constexpr ControlId IDC_BP_CURVE_WIDTH4{10997};
inline constexpr ControlId IDC_BP_CURVE_WIDTH5{11012};
inline constexpr ControlId IDC_BP_CURVE_WIDTH6{11013};
inline constexpr ControlId IDC_BP_CURVE_WIDTH7{11014};
inline constexpr ControlId IDC_BP_CURVE_WIDTH8{11015};
// Labels, group boxes and the unused button.
inline constexpr ControlId IDC_BP_TITLE_GROUP{102};
inline constexpr ControlId IDC_BP_LEGEND_SIZE_LABEL{123};
inline constexpr ControlId IDC_BP_EXPERIMENT_GROUP{124};
inline constexpr ControlId IDC_BP_EDIT_LIST_GROUP{10528};
inline constexpr ControlId IDC_BP_SAVE_GROUP{10529};
inline constexpr ControlId IDC_BP_UNUSED_BUTTON{10509};  // hidden and disabled

// The help text of the binary plot in the current language.
std::string BinaryPlotHelpText();

class Cwm_binaryBaseDlg : public CSimModalDlg {
 public:
  Cwm_binaryBaseDlg(const char* name, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;
  int ColorHook(ControlId id, VControlColors* answer) override;

  CUserStatic m_Panel;
  std::vector<CUserButton> m_PushButtons;
  std::vector<CUserButton> m_Options;  // check boxes, radios, group boxes
  std::vector<CUserStatic> m_Labels;
  std::vector<CUserEdit> m_Edits;
  CUserListBox m_Experiments;
  std::vector<CUserComboBox> m_SwissCombos;
  std::vector<CUserComboBox> m_Combos;
  std::vector<CUserGraphicButton> m_Pictures;
};

class Cwm_binaryDlg : public Cwm_binaryBaseDlg {
 public:
  Cwm_binaryDlg(const char* name, VWindow* parent);

  int UserInit() override;  // BinaryPlotInitDialog
  void OnPaint(VDC& dc, const VRect& update) override;
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnRButtonDown(unsigned flags, int x, int y) override;
  void OnRButtonUp(unsigned flags, int x, int y) override;
  void OnNcMouseMove() override;

  int BinaryPlotInitDialog() { return UserInit(); }
  void CalculateBinaryPlot();
  void InitializeBinaryPlot();
  void SyncBinaryPlotControls();
  void ApplyBinaryMargin();
  void ShowCurrentBinaryDataSet();
  // Limits of the four edits as X-min, Y-min, X-max, Y-max (log10 on a
  // logarithmic axis); the total length of their texts. Each text is read
  // whole as the paint writes it: on a linear axis any value a float holds
  // (NUMBER_SCAN_FLOAT_VALUE, "1E+37"), on a logarithmic one the value of
  // the logarithm kept, at double precision ("3.16228E+40"). A blank one
  // gives 0, one that is no number gives NaN and sets *unread, so that no
  // limit is taken from the digits a text starts with.
  int ReadBinaryLimits(float values[4], bool* unread = nullptr);
  // Reads the four limit edits as the user sees them (X-min, X-max, Y-min,
  // Y-max), as ReadBinaryLimits reads them, and refuses the first that holds
  // no number in the number box,
  // its text kept. False then: the action that asked draws nothing. Into
  // typed, when given, the limits read in that order, none for a blank one.
  bool CheckBinaryLimitFields(std::array<std::optional<double>, 4>* typed = nullptr);
  void WriteBinaryLimits(const float values[4]);

  // Draws the whole plot into dc at the magnification of the print scale
  // factors; exportMode draws the picture of the print and copy export.
  void RenderBinaryPlot(VDC& dc, bool exportMode);

  // Option handlers and shared routines.
  void SelectBinaryDataSet(int set);
  void FillSymbolModeCombo();
  void SetLegendSizeRadios();
  void SetSymbolSizeRadios();
  void SetLabelSizeRadios();
  void SetScaleTextSizeRadios();
  void SetTitleSizeRadios();
  void SetAxisTextSizeRadios();
  void SetFrameWidthRadios();
  void SetInterpolationWidthRadios();
  void ShowSymbolModePictures();
  void RedrawPlot();

  // Mouse editing and the curve list.
  void SetBinaryEditMode();
  void SelectBinaryCurveOrSeed();
  void ClearBinaryCurveOrSeed();
  void SetCurveWidthRadios();
  std::string CurveItemText(int index) const;
  void RewriteCurveItem(int index, bool select);
  void FinishBinaryZoom();

  // Generator and help.
  void GenerateFunctionPlot();
  void ShowBinaryPlotHelp();

  // Export.
  void BinaryPlotPrintOrCopy();
  void PrintBinaryPlot();

  // Saved experiments in list 10502: Before 10505, After 10506 and Replace
  // 10507 store the whole plot under the name in edit 10503, Delete 10508
  // removes the selected one, a double click loads it.
  void LoadBinaryPlotRecord();

  // The plot as a saved experiment would hold it, without its name.
  std::string WorkSnapshot() override;

 private:
  static PlotExperimentLayout ExperimentLayout();
  std::vector<std::string> ExperimentRecordLines();

  PlotExperimentList experiments_{*this, m_Experiments, ExperimentLayout(),
                                  [this] { return ExperimentRecordLines(); }};
};
