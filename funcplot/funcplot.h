// The function plot, curve fit and data logger window: f(x) with its
// derivatives and integral, X Y data with interpolation or a least-squares
// fit, named plots and the serial data logger. The window keeps no picture:
// handlers change the plot state (funcplot/plotstate.h and the settings) and
// invalidate the plot; every paint reads the fields, runs the data pipeline
// and draws.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

class SerialPort;

// The named-plot file's view of the window. After FILE CHANGED it shows the
// plot on show again as the file now holds it, with the record lines the
// user changed since kept, through `show`: unlike a double click, that
// leaves the logger and the zoom as they are.
class NamedPlotView : public DialogRecordListView {
 public:
  NamedPlotView(CSimDialog& dialog, CSimListBox& list, std::function<void()> show)
      : DialogRecordListView(dialog, list), show_(std::move(show)) {}
  void ShowSelectedRecord() override { show_(); }

 private:
  std::function<void()> show_;
};

// The plot's screen pixels to the surface drawn on: the screen itself, or a
// picture s times larger whose top edge lies 6 pixels above the title.
struct PlotScale {
  double s = 1.0;
  bool picture = false;
  int X(double x) const;
  int Y(double y) const;
  // A pen width: as on the screen, or the picture's own.
  int Width(int screen, double picture) const;
  int FontHeight(int index) const;  // 0 tick labels, 1 axis texts, 2 title
  // Offsets of the 1-pixel lines that make one grid line.
  std::vector<int> GridOffsets() const;
};

inline constexpr ControlId IDC_FP_CLOSE{2};
inline constexpr ControlId IDC_FP_DATA{101};
inline constexpr ControlId IDC_FP_FIT_TEXT{102};
inline constexpr ControlId IDC_FP_R2{112};
inline constexpr ControlId IDC_FP_POINTS{114};
inline constexpr ControlId IDC_FP_XMIN{120};  // the four limits are 120 to 123 in this order
inline constexpr ControlId IDC_FP_XMAX{121};
inline constexpr ControlId IDC_FP_YMIN{122};
inline constexpr ControlId IDC_FP_YMAX{123};
// Limit field i: 0 X-min, 1 X-max, 2 Y-min, 3 Y-max.
constexpr ControlId PlotLimitField(int i) { return ControlIdAfter(IDC_FP_XMIN, i); }
inline constexpr ControlId IDC_FP_SSE{133};
inline constexpr ControlId IDC_FP_GRID{134};
inline constexpr ControlId IDC_FP_FRAME{135};
inline constexpr ControlId IDC_FP_PANEL{137};
inline constexpr ControlId IDC_FP_TITLE{139};
inline constexpr ControlId IDC_FP_XTEXT{140};
inline constexpr ControlId IDC_FP_YTEXT{141};
inline constexpr ControlId IDC_FP_FIT_GROUP{144};
inline constexpr ControlId IDC_FP_GXY{152};
inline constexpr ControlId IDC_FP_INTEGRAL_SIGN{156};
inline constexpr ControlId IDC_FP_INTEGRAL_LABEL{157};
inline constexpr ControlId IDC_FP_PLOT_LIST{10120};
inline constexpr ControlId IDC_FP_PLOT_NAME{10167};
inline constexpr ControlId IDC_FP_CALCULATE{10381};
inline constexpr ControlId IDC_FP_FUNCTION{10403};
inline constexpr ControlId IDC_FP_DERIV_Y1{10436};
inline constexpr ControlId IDC_FP_DERIV_Y2{10437};
inline constexpr ControlId IDC_FP_DERIV_Y{10438};
inline constexpr ControlId IDC_FP_RADIANS{10465};
inline constexpr ControlId IDC_FP_UPPER{10476};
inline constexpr ControlId IDC_FP_LOWER{10477};
inline constexpr ControlId IDC_FP_INTEGRAL_VALUE{10478};
inline constexpr ControlId IDC_FP_SHOW_DATA{10479};
inline constexpr ControlId IDC_FP_SHOW_FUNCTION{10480};
inline constexpr ControlId IDC_FP_INTEGRAL_ON{10494};
inline constexpr ControlId IDC_FP_DOTTED{10543};
inline constexpr ControlId IDC_FP_ADVANCED{10860};
inline constexpr ControlId IDC_FP_MODEL{10861};
inline constexpr ControlId IDC_FP_MARGIN_2{10900};
inline constexpr ControlId IDC_FP_MARGIN_0{10901};
inline constexpr ControlId IDC_FP_MARGIN_5{10905};
inline constexpr ControlId IDC_FP_MARGIN_10{10906};
inline constexpr ControlId IDC_FP_BAUD{10909};
inline constexpr ControlId IDC_FP_INITIALIZE{10922};
inline constexpr ControlId IDC_FP_DATA_TOOLS{10926};
inline constexpr ControlId IDC_FP_HELP{10850};
inline constexpr ControlId IDC_FP_POINT_COUNT{10950};
inline constexpr ControlId IDC_FP_CONDITION{10953};
inline constexpr ControlId IDC_FP_REPLACE_OLD{10879};
inline constexpr ControlId IDC_FP_STOP_AFTER{10877};
inline constexpr ControlId IDC_FP_INTERVAL{10807};
inline constexpr ControlId IDC_FP_PARAMETER{10811};
inline constexpr ControlId IDC_FP_MAX_POINTS{10853};
inline constexpr ControlId IDC_FP_CONDITION_VALUE{10858};
inline constexpr ControlId IDC_FP_LOGGER_YMIN{10897};
inline constexpr ControlId IDC_FP_LOGGER_YMAX{10898};
inline constexpr ControlId IDC_FP_COM_PORT{10857};
inline constexpr ControlId IDC_FP_LOGGER_ON{10892};
inline constexpr ControlId IDC_FP_BEFORE{10173};
inline constexpr ControlId IDC_FP_AFTER{10174};
inline constexpr ControlId IDC_FP_REPLACE_PLOT{10179};
inline constexpr ControlId IDC_FP_DELETE_PLOT{10144};
inline constexpr ControlId IDC_FP_COPY{10493};
inline constexpr ControlId IDC_FP_PRINT{10535};
inline constexpr ControlId IDC_FP_CSV{10925};
inline constexpr ControlId IDC_FP_GXY_CREATE{10954};
inline constexpr ControlId IDC_FP_GXY_TEST{10955};
inline constexpr ControlId IDC_FP_START{10798};
inline constexpr ControlId IDC_FP_RESCAN{10862};
inline constexpr ControlId IDC_FP_FEWER{10851};
inline constexpr ControlId IDC_FP_MORE{10852};
inline constexpr ControlId IDC_FP_ADVANCED_GROUP{10859};
inline constexpr ControlId IDC_FP_CLEAR_C{10956};
inline constexpr ControlId IDC_FP_AUTO_CLEAR{10988};
inline constexpr ControlId IDC_FP_PARAM_DOWN{10809};
inline constexpr ControlId IDC_FP_PARAM_UP{10810};
inline constexpr ControlId IDC_FP_INTERVAL_MINUS_60{10802};
inline constexpr ControlId IDC_FP_INTERVAL_MINUS_1{10801};
inline constexpr ControlId IDC_FP_INTERVAL_PLUS_1{10803};
inline constexpr ControlId IDC_FP_INTERVAL_PLUS_60{10804};
inline constexpr ControlId IDC_FP_CLEAR_DATA{10921};
inline constexpr ControlId IDC_FP_LOGGER_HELP{10951};
inline constexpr ControlId IDC_FP_LIMITS_GROUP{10896};
inline constexpr ControlId IDC_FP_SET_LIMITS{10899};
// Labels and group boxes.
inline constexpr ControlId IDC_FP_FIT_Y_LABEL{111};
inline constexpr ControlId IDC_FP_R_LABEL{113};
inline constexpr ControlId IDC_FP_R_SQUARE_LABEL{131};  // the 2 of R squared
inline constexpr ControlId IDC_FP_SSE_LABEL{132};
inline constexpr ControlId IDC_FP_FUNCTION_Y_LABEL{136};
inline constexpr ControlId IDC_FP_GXY_Y_LABEL{153};
inline constexpr ControlId IDC_FP_POINTS_LABEL{155};
inline constexpr ControlId IDC_FP_INTERVAL_LABEL{10805};
inline constexpr ControlId IDC_FP_PARAMETER_LABEL{10808};
inline constexpr ControlId IDC_FP_COM_PORT_LABEL{10891};
inline constexpr ControlId IDC_FP_BAUD_LABEL{10910};
inline constexpr ControlId IDC_FP_RANGE_GROUP{124};
inline constexpr ControlId IDC_FP_EDIT_LIST_GROUP{127};
inline constexpr ControlId IDC_FP_SAVE_GROUP{128};
inline constexpr ControlId IDC_FP_NAME_GROUP{129};
inline constexpr ControlId IDC_FP_DATA_GROUP{138};
inline constexpr ControlId IDC_FP_AXIS_TEXT_GROUP{142};
inline constexpr ControlId IDC_FP_FUNCTION_GROUP{145};
inline constexpr ControlId IDC_FP_DERIVATIVES_GROUP{150};
inline constexpr ControlId IDC_FP_GXY_GROUP{151};
inline constexpr ControlId IDC_FP_INTEGRAL_GROUP{158};
inline constexpr ControlId IDC_FP_LOGGER_GROUP{10800};
inline constexpr ControlId IDC_FP_TITLE_GROUP{10849};
inline constexpr ControlId IDC_FP_MARGIN_GROUP{10907};
inline constexpr ControlId IDC_FP_PORT_GROUP{10920};
inline constexpr ControlId IDC_FP_MAX_POINTS_GROUP{10952};

// The model list's rows: row i stands for this model code.
int ModelCodeOfRow(int row);
// The row of a model code (-1 for a code above 11 that has none).
int RowOfModelCode(int code);

// The box that refuses to store a plot whose f(x) or g(x,y) (name) is longer
// than its line in the named-plot file holds.
std::string StoredExpressionTooLongText(bool english, const std::string& name, std::size_t max,
                                        std::size_t length);
// The box that refuses an f(x) or g(x,y) (name) longer than the plot hands
// the evaluator (max characters).
std::string PlottedExpressionTooLongText(bool english, const std::string& name, std::size_t max,
                                         std::size_t length);

// The question the logger's help asks before its text takes the place of
// data in the X Y field.
std::string LoggerHelpOverDataQuestion(bool english);

class Cwm_FUNCPLOTBaseDlg : public CSimModalDlg {
 public:
  Cwm_FUNCPLOTBaseDlg(const char* name, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;
  int ColorHook(ControlId id, VControlColors* answer) override;

  std::vector<CUserButton> m_Buttons;  // push buttons in the bold face
  std::vector<CUserButton> m_Options;  // check boxes, radios, group boxes on grey
  std::vector<CUserButton> m_Frames;   // group boxes without text, on grey
  std::vector<CUserStatic> m_Labels;   // labels on grey
  CUserStatic m_Panel;
  CUserButton m_LoggerOn;
  std::vector<CUserEdit> m_Edits;      // input fields
  std::vector<CUserEdit> m_Results;    // fit text, R², SSE
  std::vector<CUserStatic> m_Readout;  // the integral readout
  CUserListBox m_PlotList;
  std::vector<CUserGraphicButton> m_Pictures;
};

class Cwm_FUNCPLOTDlg : public Cwm_FUNCPLOTBaseDlg {
 public:
  Cwm_FUNCPLOTDlg(const char* name, VWindow* parent);
  ~Cwm_FUNCPLOTDlg() override;

  int UserInit() override;  // FuncPlotInitDialog
  void ShowPlotOptions();
  void ApplyAutoscaleMargin();
  void ReadAxisLimitsAndReplot();
  // Calculate: the X Y data are read before the limits and the plot.
  void CalculatePlot();
  void InvalidatePlot();
  void FuncPlotInitialize();
  void OnPaint(VDC& dc, const VRect& update) override;  // FuncPlotPaint

  // Options: redraw keeping the limits, or autoscaling.
  void RedrawKeepingLimits();
  void SelectDerivative(int mode);
  void SelectFitModel();
  void ShowMouseZoomHelp();

  // Cursor and mouse zoom.
  void OnSetCursor() override;  // FuncPlotSetCursor
  void OnMouseMove(unsigned flags, int x, int y) override;
  void OnLButtonDown(unsigned flags, int x, int y) override;
  void OnLButtonUp(unsigned flags, int x, int y) override;
  void OnRButtonDown(unsigned flags, int x, int y) override;
  void OnRButtonUp(unsigned flags, int x, int y) override;
  void ZoomButtonDown(int x, int y);
  void ZoomMouseMove(int x, int y);
  void ZoomButtonUp(int x, int y);

  // The named-plot file of the language in use.
  static std::string NamedPlotFile();

  // The data logger's panel.
  void LoggerToggle();
  void LoggerEnableControls();
  void LoggerListPorts();
  // Reads the logger's fields whole (interval, condition value, points,
  // parameter, fixed Y limits) into its settings; false, with the number
  // box shown and nothing changed, when one does not read.
  bool LoggerCheckSettings();
  bool LoggerSetLimits();
  // The logger's fixed Y limits read whole (FLT_MAX for a blank field);
  // false after the number box.
  bool ReadLoggerYLimits(float fixed[2]);
  // A count field's text as its focus leaves: a whole number (0 for a blank
  // field) or false for any other text, which stays as typed.
  bool ReadCountText(ControlId id, long& value);
  // The points field read before a step button changes it: a blank field
  // as 0; any other text that is no whole number refused.
  bool ReadPointsForStep(int& value);
  void ShowLoggerHelp();
  // Acquisition.
  void LoggerStartStop();
  void OnTimer(int id) override;  // LoggerTimerTick
  void OnClose() override;
  void OnDestroy() override;

  // Named plots: a double click loads the selected one; ShowNamedPlot
  // shows it as the file holds it (and the record editor hands it).
  void PlotListLoad();
  void ShowNamedPlot();
  // The record of the plot on show: lines 1 to 19 after the marker.
  std::vector<std::string> NamedPlotRecordLines();
  // The typed and logged work: data, f(x), g(x,y), title and axis texts.
  std::string WorkSnapshot() override;
  // Printing and copying: the plot drawn again at s times the screen size
  // from what the last paint left in the stores.
  void FuncPlotPrintOrCopy();
  void DrawPicture(VDC& dc, double s);
  // CSV export and the data tools.
  int SaveDataCsv();
  void FillSortSwapList();
  void SortSwapData();
  void ApplyGxyTest();
  void ApplyGxyCreate();

 private:
  void MapLoggerHandlers();
  void InitLoggerPanel();
  void ShowAlertBox();
  void ReadConditionValue();
  void CheckConditionValueText();
  void ShowInterval();
  void EndAlert();
  void ShowLog();
  void LoggerSampleRedraw(bool firstSample);

  // Limit field i (0 X-min .. 3 Y-max) read whole as any value a float
  // holds (NUMBER_SCAN_FLOAT_VALUE), so that every limit the paint or the
  // zoom writes ("8.9999501E+37") reads back; a blank field as 0 (a free
  // limit); a text that is no number is refused in the number box (quiet:
  // not refused, only false), value untouched.
  bool ReadLimitField(int i, float& value, bool quiet = false);
  // The number box for limit field i; from then until the four fields read
  // again no paint writes any of them.
  void RefuseLimitField(int i);
  // Writes a limit the paint drew into field i, unless a refusal holds the
  // fields as typed.
  void ShowLimit(int i, const std::string& text);
  void FitIntegralReadout();
  void DrawPlot(VDC& dc, bool textsOnly, const PlotScale& m = PlotScale());
  void DrawPointSymbol(VDC& dc, float x, float y, const PlotScale& m);
  // The error texts of an f(x) or g(x,y) that failed (codes above 0).
  void DrawExpressionErrors(VDC& dc, int functionCode, int gxyCode);
  // Whether the typed text of the expression called name is longer than the
  // evaluator takes whole; such a text is refused with a box naming the
  // limit and the length: at every call when always is set, else once for
  // each text (warned holds the last one refused).
  bool RefuseTooLongExpression(const char* name, const std::string& typed, std::string& warned, bool always);
  void MakeNamedPlotEditor();
  void MapDataHandlers();
  void PaintPlotNow();
  void DrawZoomBand();
  void FinishZoom();

  std::string warnedDataText_;        // the data text a warning was shown for
  std::string warnedFunctionText_;    // the f(x) refused as too long with a box
  std::string warnedGxyText_;         // the g(x,y) refused as too long with a box
  bool limitsHeld_ = false;           // a limit was refused: the four fields stay as typed
  int gxyError_ = 0;                  // the evaluator's code for g(x,y) in the last paint
  std::unique_ptr<SerialPort> port_;  // open from Start to Stop
  std::unique_ptr<NamedPlotView> plotView_;
  std::unique_ptr<RecordListEditor> plotEditor_;
};
