// The binary plot dialog: up to six data sets typed as text on linear or
// logarithmic axes, with free curves, flood fills, per-set interpolation,
// point labels, a legend and a coordinate readout. Its state lives in
// binaryplot/binarystate.h; the dialog object owns only its controls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "binaryplot/binarystate.h"
#include "plots/plotexperiments.h"
#include "shell/service.h"

// Control ids of the template "BINARY".
enum : int {
  IDC_BP_PANEL = 100,
  IDC_BP_DATA = 101,
  IDC_BP_XMIN = 107,
  IDC_BP_YMIN = 108,
  IDC_BP_XMAX = 109,
  IDC_BP_YMAX = 110,
  IDC_BP_SET1 = 114,  // 114..119
  IDC_BP_SET5 = 118,
  IDC_BP_HELP = 125,
  IDC_BP_SYNC = 127,
  IDC_BP_CALCULATE = 10381,
  IDC_BP_XTEXT = 10461,
  IDC_BP_YTEXT = 10496,
  IDC_BP_TITLE = 10499,
  IDC_BP_LEGEND_TEXT = 10501,
  IDC_BP_EXPERIMENTS = 10502,
  IDC_BP_EXPERIMENT_NAME = 10503,
  IDC_BP_CURVE_LIST = 10504,
  IDC_BP_CONNECT = 10515,
  IDC_BP_CLEAR = 10516,
  IDC_BP_SHOW_POINTS = 10522,
  IDC_BP_SHOW_FILLS = 10524,
  IDC_BP_SHOW_CURVES = 10525,
  IDC_BP_FUNCTION = 10527,
  IDC_BP_GENERATE = 10531,
  IDC_BP_COPY = 10532,
  IDC_BP_PRINT = 10533,
  IDC_BP_STATUS = 10539,
  IDC_BP_DOTTED = 10541,
  IDC_BP_CURVE_COLOUR = 10545,
  IDC_BP_EDIT_MODE = 10553,
  IDC_BP_SYMBOL_MODE = 10564,
  IDC_BP_INTERPOLATION = 10568,
  IDC_BP_LEG_FIRST = 10574,  // 10574..10591: LEG10, LEG11, LEG12, LEG20 ...
  IDC_BP_LEGEND_FRAME = 10819,
  IDC_BP_POINTS = 10838,
  IDC_BP_FILL_COLOUR_MODE = 10871,
  IDC_BP_MARGIN_APPLY = 10924,
  IDC_BP_INITIALIZE = 10928,
  IDC_BP_XTICKS = 10990,
  IDC_BP_YTICKS = 10991,
  IDC_BP_LOG_MODE = 10992,
  IDC_BP_WIDTH_GROUP = 10998,
  IDC_BP_VIEW_COORDINATES = 11009,
  IDC_BP_STOP_FILL = 11018,
  IDC_BP_POLY = 11040,
  IDC_BP_INTERPOLATION_COLOUR = 11053,
  // The radio groups, each radio named by the value it stands for.
  IDC_BP_TITLE_SIZE1 = 10777,
  IDC_BP_TITLE_SIZE2 = 10778,
  IDC_BP_TITLE_SIZE3 = 10782,
  IDC_BP_TITLE_SIZE4 = 10844,
  IDC_BP_AXIS_TEXT_SIZE1 = 10845,
  IDC_BP_AXIS_TEXT_SIZE2 = 10846,
  IDC_BP_AXIS_TEXT_SIZE3 = 10847,
  IDC_BP_AXIS_TEXT_SIZE4 = 10848,
  IDC_BP_SCALE_TEXT_SIZE1 = 10839,
  IDC_BP_SCALE_TEXT_SIZE2 = 10840,
  IDC_BP_SCALE_TEXT_SIZE3 = 10841,
  IDC_BP_SCALE_TEXT_SIZE4 = 10842,
  IDC_BP_FRAME_WIDTH1 = 11005,
  IDC_BP_FRAME_WIDTH2 = 11006,
  IDC_BP_FRAME_WIDTH3 = 11007,
  IDC_BP_FRAME_WIDTH4 = 11008,
  IDC_BP_LEGEND_SIZE0 = 10864,
  IDC_BP_LEGEND_SIZE1 = 10865,
  IDC_BP_LEGEND_SIZE2 = 10866,
  IDC_BP_LEGEND_SIZE3 = 10867,
  IDC_BP_SYMBOL_SIZE0 = 10815,
  IDC_BP_SYMBOL_SIZE1 = 10816,
  IDC_BP_SYMBOL_SIZE2 = 10818,
  IDC_BP_SYMBOL_SIZE3 = 10833,
  IDC_BP_LABEL_SIZE0 = 11022,
  IDC_BP_LABEL_SIZE1 = 11023,
  IDC_BP_LABEL_SIZE2 = 11024,
  IDC_BP_LABEL_SIZE3 = 11025,
  IDC_BP_LABEL_SIZE4 = 11026,
  IDC_BP_LABEL_SIZE5 = 11027,
  IDC_BP_MARGIN_0 = 10915,
  IDC_BP_MARGIN_2 = 10916,
  IDC_BP_MARGIN_5 = 10917,
  IDC_BP_MARGIN_10 = 11039,
  IDC_BP_FRAME_STYLE0 = 10826,
  IDC_BP_FRAME_STYLE1 = 10824,
  IDC_BP_FRAME_STYLE2 = 10825,
  IDC_BP_FRAME_STYLE3 = 10828,
  IDC_BP_GRID_STYLE0 = 10821,
  IDC_BP_GRID_STYLE1 = 10822,
  IDC_BP_GRID_STYLE2 = 10823,
  IDC_BP_GRID_STYLE3 = 10827,
  IDC_BP_SCALE_STYLE0 = 10829,
  IDC_BP_SCALE_STYLE1 = 10830,
  IDC_BP_SCALE_STYLE2 = 10831,
  IDC_BP_SCALE_STYLE3 = 10832,
  IDC_BP_INTERPOLATION_WIDTH1 = 11000,
  IDC_BP_INTERPOLATION_WIDTH2 = 11001,
  IDC_BP_INTERPOLATION_WIDTH3 = 11002,
  IDC_BP_INTERPOLATION_WIDTH4 = 11003,
  IDC_BP_INTERPOLATION_WIDTH10 = 11036,
  IDC_BP_INTERPOLATION_WIDTH20 = 11037,
  IDC_BP_INTERPOLATION_WIDTH40 = 11038,
  IDC_BP_BEFORE = 10505,
  IDC_BP_AFTER = 10506,
  IDC_BP_REPLACE = 10507,
  IDC_BP_DELETE_EXPERIMENT = 10508,
  // The current curve's line width, 1 to 8.
  IDC_BP_CURVE_WIDTH1 = 10994,
  IDC_BP_CURVE_WIDTH2 = 10995,
  IDC_BP_CURVE_WIDTH3 = 10996,
  IDC_BP_CURVE_WIDTH4 = 10997,
  IDC_BP_CURVE_WIDTH5 = 11012,
  IDC_BP_CURVE_WIDTH6 = 11013,
  IDC_BP_CURVE_WIDTH7 = 11014,
  IDC_BP_CURVE_WIDTH8 = 11015,
  // Labels, group boxes and the unused button.
  IDC_BP_TITLE_GROUP = 102,
  IDC_BP_LEGEND_SIZE_LABEL = 123,
  IDC_BP_EXPERIMENT_GROUP = 124,
  IDC_BP_EDIT_LIST_GROUP = 10528,
  IDC_BP_SAVE_GROUP = 10529,
  IDC_BP_UNUSED_BUTTON = 10509,  // hidden and disabled
};

// The help text of the binary plot in the current language.
std::string BinaryPlotHelpText();

class Cwm_binaryBaseDlg : public CSimModalDlg {
 public:
  Cwm_binaryBaseDlg(const char* name, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;
  int ColorHook(int id, VControlColors* answer) override;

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
  // whole: a blank one gives 0, one that is no number gives NaN and sets
  // *unread, so that no limit is taken from the digits a text starts with.
  int ReadBinaryLimits(float values[4], bool* unread = nullptr);
  // Reads the four limit edits as the user sees them (X-min, X-max, Y-min,
  // Y-max) and refuses the first that holds no number in the number box,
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
