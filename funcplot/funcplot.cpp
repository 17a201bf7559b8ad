#include "funcplot/funcplot.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/expr.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "funcplot/datapipeline.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"
#include "platform/serial.h"
#include "plots/plotpictures.h"
#include "shell/looks.h"

using namespace funcplot;

namespace {

// ---- Controls by role (ids of the template) ----

const int kBoldButtons[] = {IDCANCEL,
                            IDC_FP_CALCULATE,
                            IDC_FP_BEFORE,
                            IDC_FP_AFTER,
                            IDC_FP_REPLACE_PLOT,
                            IDC_FP_DELETE_PLOT,
                            IDC_FP_START,
                            IDC_FP_INTERVAL_MINUS_1,
                            IDC_FP_INTERVAL_MINUS_60,
                            IDC_FP_INTERVAL_PLUS_1,
                            IDC_FP_INTERVAL_PLUS_60,
                            IDC_FP_PARAM_DOWN,
                            IDC_FP_PARAM_UP,
                            IDC_FP_FEWER,
                            IDC_FP_MORE,
                            IDC_FP_SET_LIMITS,
                            IDC_FP_CLEAR_DATA,
                            IDC_FP_INITIALIZE,
                            IDC_FP_LOGGER_HELP};
const int kGreyOptions[] = {IDC_FP_GRID,
                            IDC_FP_DOTTED,
                            IDC_FP_RADIANS,
                            IDC_FP_FRAME,
                            IDC_FP_POINTS,
                            IDC_FP_MARGIN_0,
                            IDC_FP_MARGIN_2,
                            IDC_FP_MARGIN_5,
                            IDC_FP_MARGIN_10,
                            IDC_FP_SHOW_DATA,
                            IDC_FP_SHOW_FUNCTION,
                            IDC_FP_DERIV_Y,
                            IDC_FP_DERIV_Y1,
                            IDC_FP_DERIV_Y2,
                            IDC_FP_INTEGRAL_ON,
                            IDC_FP_REPLACE_OLD,
                            IDC_FP_STOP_AFTER,
                            IDC_FP_ADVANCED,
                            IDC_FP_AUTO_CLEAR,
                            IDC_FP_TITLE_GROUP,
                            IDC_FP_AXIS_TEXT_GROUP,
                            IDC_FP_RANGE_GROUP,
                            IDC_FP_GXY_GROUP,
                            IDC_FP_MARGIN_GROUP,
                            IDC_FP_FIT_GROUP,
                            IDC_FP_DERIVATIVES_GROUP,
                            IDC_FP_NAME_GROUP,
                            IDC_FP_EDIT_LIST_GROUP,
                            IDC_FP_SAVE_GROUP,
                            IDC_FP_LIMITS_GROUP,
                            IDC_FP_LOGGER_GROUP,
                            IDC_FP_ADVANCED_GROUP,
                            IDC_FP_GXY_CREATE,
                            IDC_FP_GXY_TEST,
                            IDC_FP_CLEAR_C};
const int kGreyFrames[] = {IDC_FP_DATA_GROUP, IDC_FP_FUNCTION_GROUP, IDC_FP_INTEGRAL_GROUP,
                           IDC_FP_PORT_GROUP};
const int kGreyLabels[] = {IDC_FP_FIT_Y_LABEL,     IDC_FP_R_LABEL,          IDC_FP_R_SQUARE_LABEL,
                           IDC_FP_SSE_LABEL,       IDC_FP_FUNCTION_Y_LABEL, IDC_FP_GXY_Y_LABEL,
                           IDC_FP_POINTS_LABEL,    IDC_FP_INTEGRAL_LABEL,   IDC_FP_INTERVAL_LABEL,
                           IDC_FP_PARAMETER_LABEL, IDC_FP_COM_PORT_LABEL,   IDC_FP_BAUD_LABEL,
                           IDC_FP_POINT_COUNT};
const int kEdits[] = {IDC_FP_DATA,      IDC_FP_XMIN,       IDC_FP_XMAX,           IDC_FP_YMIN,
                      IDC_FP_YMAX,      IDC_FP_TITLE,      IDC_FP_XTEXT,          IDC_FP_YTEXT,
                      IDC_FP_GXY,       IDC_FP_PLOT_NAME,  IDC_FP_FUNCTION,       IDC_FP_INTERVAL,
                      IDC_FP_PARAMETER, IDC_FP_MAX_POINTS, IDC_FP_CONDITION_VALUE};
const int kResults[] = {IDC_FP_FIT_TEXT, IDC_FP_R2, IDC_FP_SSE};
const int kReadout[] = {IDC_FP_UPPER, IDC_FP_LOWER, IDC_FP_INTEGRAL_VALUE};
struct PictureButton {
  int id;
  const char* picture;
};
const PictureButton kPictures[] = {{IDC_FP_INTEGRAL_SIGN, "IGRLSYMB"}, {IDC_FP_COPY, "PLOTCOPY"},
                                   {IDC_FP_PRINT, "TBPRINT"},          {IDC_FP_HELP, "BINARY2"},
                                   {IDC_FP_RESCAN, "SCANPORT"},        {IDC_FP_CSV, "CSVFILE"}};
// The input controls whose colour hook answers no colour (system colours).
const int kHookedControls[] = {IDC_FP_PLOT_LIST,  IDC_FP_DATA,      IDC_FP_TITLE,       IDC_FP_XTEXT,
                               IDC_FP_YTEXT,      IDC_FP_GXY,       IDC_FP_XMIN,        IDC_FP_YMIN,
                               IDC_FP_YMAX,       IDC_FP_XMAX,      IDC_FP_PLOT_NAME,   IDC_FP_FUNCTION,
                               IDC_FP_MAX_POINTS, IDC_FP_COM_PORT,  IDC_FP_MODEL,       IDC_FP_BAUD,
                               IDC_FP_DATA_TOOLS, IDC_FP_CONDITION, IDC_FP_LOGGER_YMIN, IDC_FP_LOGGER_YMAX};

// English texts set at initialisation.
struct EnglishText {
  int id;
  const char* text;
};
const EnglishText kEnglishTexts[] = {{IDCANCEL, "Close"},
                                     {IDC_FP_BEFORE, "Before"},
                                     {IDC_FP_AFTER, "After"},
                                     {IDC_FP_REPLACE_PLOT, "Replace"},
                                     {IDC_FP_DELETE_PLOT, "Delete"},
                                     {IDC_FP_EDIT_LIST_GROUP, "Edit list box"},
                                     {IDC_FP_SAVE_GROUP, "Save"},
                                     {IDC_FP_NAME_GROUP, "Name (X Y data)"},
                                     {IDC_FP_POINTS, "Points"},
                                     {IDC_FP_GRID, "Grid"},
                                     {IDC_FP_DOTTED, "Dot"},
                                     {IDC_FP_FRAME, "Frame"},
                                     {IDC_FP_FIT_GROUP, "Interpolation && Curve Fit"},
                                     {IDC_FP_CALCULATE, "Calculate"},
                                     {IDC_FP_DERIVATIVES_GROUP, "Derivatives"},
                                     {IDC_FP_GXY_GROUP, "Data Manipulation g(x,y)"},
                                     {IDC_FP_AXIS_TEXT_GROUP, "X Y axis text"},
                                     {IDC_FP_TITLE_GROUP, "Title"},
                                     {IDC_FP_SHOW_FUNCTION, "Plot function f(x)"},
                                     {IDC_FP_RADIANS, "Radians"}};
const char* const kEnglishCaption = "VALDRO Studio  -  CURVE FIT    FUNCTION PLOT    DATA LOGGER";

const char* const kDataTools[] = {"Sort X Low->High", "Swap XY", "Sort & Swap"};
const char* const kConditions[] = {"Conditional statement OFF", "Log if | Y(i) - Y(i-1) | >= | c |",
                                   "Log if Y  !=  c",           "Stop if Y  >=  c",
                                   "Stop if Y  <=  c",          "Red Alert if Y  >=  c",
                                   "Red Alert if Y  <=  c"};
const char* const kModels[] = {
    "De-activated",       "Polyline", "Nat. cubic spline", "Vertical lines:  XiYi  to  Xi(Yi=0)",
    "Best fit",           "Y=A+B*X",  "Y=A*exp(B*X)",      "Y=A*X^B",
    "Y=A+B*ln(X)",        "Y=A/X+B",  "Y=(A+B*X)/(1+C*X)", "Y=A+B*X+C*X^2",
    "Y=A+B*X+C*X^2+D*X^3"};

// Texts of the fields are read up to these lengths.
constexpr std::size_t kFieldTextMax = 251;
constexpr std::size_t kLimitTextMax = 37;
// Beyond this many characters the data field warns.
constexpr std::size_t kDataTextWarnLength = 28106;

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// A pixel coordinate from a store value; values that are not usable numbers
// land far outside the window instead of reaching an undefined conversion.
int Pixel(double v) {
  if (!(std::fabs(v) < 1e8)) return v > 0 ? 100000000 : -100000000;
  return static_cast<int>(v);
}

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

int ModelCodeOfRow(int row) {
  static const int kHead[] = {FIT_NONE, FIT_POLYLINE, FIT_NATURAL_SPLINE, FIT_VERTICAL_LINES, FIT_BEST};
  if (row >= 0 && row <= 4) return kHead[row];
  return row - 1;
}

int RowOfModelCode(int code) {
  switch (code) {
    case FIT_NONE: return 0;
    case FIT_POLYLINE: return 1;
    case FIT_NATURAL_SPLINE: return 2;
    case FIT_VERTICAL_LINES: return 3;
    case FIT_BEST: return 4;
    default: return code > FIT_CUBIC ? -1 : code + 1;
  }
}

// ---- The generated base ----------------------------------------------------------------

Cwm_FUNCPLOTBaseDlg::Cwm_FUNCPLOTBaseDlg(const char* name, VWindow* parent)
    : CSimModalDlg(name, parent),
      m_Buttons(std::size(kBoldButtons)),
      m_Options(std::size(kGreyOptions)),
      m_Frames(std::size(kGreyFrames)),
      m_Labels(std::size(kGreyLabels)),
      m_Edits(std::size(kEdits)),
      m_Results(std::size(kResults)),
      m_Readout(std::size(kReadout)),
      m_Pictures(std::size(kPictures)) {}

void Cwm_FUNCPLOTBaseDlg::BindControls() {
  m_Panel.SubclassDlgItem(IDC_FP_PANEL, this);
  for (std::size_t i = 0; i < m_Buttons.size(); ++i) m_Buttons[i].SubclassDlgItem(kBoldButtons[i], this);
  for (std::size_t i = 0; i < m_Options.size(); ++i) m_Options[i].SubclassDlgItem(kGreyOptions[i], this);
  for (std::size_t i = 0; i < m_Frames.size(); ++i) m_Frames[i].SubclassDlgItem(kGreyFrames[i], this);
  for (std::size_t i = 0; i < m_Labels.size(); ++i) m_Labels[i].SubclassDlgItem(kGreyLabels[i], this);
  m_LoggerOn.SubclassDlgItem(IDC_FP_LOGGER_ON, this);
  for (std::size_t i = 0; i < m_Edits.size(); ++i) m_Edits[i].SubclassDlgItem(kEdits[i], this);
  for (std::size_t i = 0; i < m_Results.size(); ++i) m_Results[i].SubclassDlgItem(kResults[i], this);
  for (std::size_t i = 0; i < m_Readout.size(); ++i) m_Readout[i].SubclassDlgItem(kReadout[i], this);
  m_PlotList.SubclassDlgItem(IDC_FP_PLOT_LIST, this);
  for (std::size_t i = 0; i < m_Pictures.size(); ++i) m_Pictures[i].SubclassDlgItem(kPictures[i].id, this);
}

void Cwm_FUNCPLOTBaseDlg::StyleControls() {
  auto helv = [](CSimColorControl& c, int height) {
    c.CreateControlFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 34, "Helv");
  };
  for (CUserButton& b : m_Buttons) ArialBold(b);
  for (CUserButton& b : m_Options) {
    ArialBold(b);
    StyleStandard(b);
  }
  for (CUserStatic& s : m_Labels) {
    ArialBold(s);
    StyleStandard(s);
  }
  for (CUserButton& b : m_Frames) StyleStandard(b);
  StyleStandard(m_Panel);
  ArialBold(m_LoggerOn, -13);
  m_LoggerOn.SetColors(1, 0xFF0000, 1, kLightGrey, TRANSPARENT);  // blue text (BGR)
  m_LoggerOn.SetBackgroundColor(kLightGrey);
  for (CUserEdit& e : m_Edits) helv(e, e.GetDlgCtrlID() == IDC_FP_DATA ? -12 : -11);
  for (CUserEdit& e : m_Results) {
    helv(e, -11);
    StyleStandard(e);
  }
  for (CUserStatic& s : m_Readout) {
    helv(s, -11);
    StyleStandard(s);
  }
  helv(m_PlotList, -11);
  m_Pictures[0].SetImage(kPictures[0].picture, 1, 1);
  for (std::size_t i = 1; i < m_Pictures.size(); ++i) {
    m_Pictures[i].SetStateImages(kPictures[i].picture, "", "", "", 1, 1);
  }
}

int Cwm_FUNCPLOTBaseDlg::ColorHook(int id, VControlColors*) {
  for (int hooked : kHookedControls) {
    if (hooked == id) return 0;
  }
  return -1;
}

// ---- The window ------------------------------------------------------------------------

VALDRO_REGISTER_DIALOG(Cwm_FUNCPLOTDlg, "FUNCPLOT");

Cwm_FUNCPLOTDlg::Cwm_FUNCPLOTDlg(const char* name, VWindow* parent) : Cwm_FUNCPLOTBaseDlg(name, parent) {
  MapCommand(IDC_FP_CALCULATE, &Cwm_FUNCPLOTDlg::ReadAxisLimitsAndReplot);
  // Options that toggle a state value and redraw with the limits shown.
  struct Toggle {
    int id;
    int* value;
    int onValue;  // the value that the click turns into the other one
  };
  const Toggle toggles[] = {{IDC_FP_POINTS, &g_ShowPoints, 1},  {IDC_FP_GRID, &g_ShowGrid, 1},
                            {IDC_FP_FRAME, &g_ShowFrame, 1},    {IDC_FP_DOTTED, &g_GridLineSolid, 1},
                            {IDC_FP_RADIANS, &g_UseRadians, 0}, {IDC_FP_INTEGRAL_ON, &g_IntegralOff, 0}};
  for (const Toggle& t : toggles) {
    MapHandler(t.id, NOTIFY_CLICKED, [this, t] {
      // 1/0 toggles as "1 when it was not 1"; 0/1 as "1 when it was 0".
      *t.value = t.onValue == 1 ? (*t.value != 1 ? 1 : 0) : (*t.value == 0 ? 1 : 0);
      RedrawKeepingLimits();
    });
  }
  // The show mode's bit 0 hides the data, bit 1 the function.
  MapHandler(IDC_FP_SHOW_DATA, NOTIFY_CLICKED, [this] {
    g_PlotShowMode ^= 1;
    RedrawKeepingLimits();
  });
  MapHandler(IDC_FP_SHOW_FUNCTION, NOTIFY_CLICKED, [this] {
    g_PlotShowMode ^= 2;
    RedrawKeepingLimits();
  });
  MapHandler(IDC_FP_DERIV_Y, NOTIFY_CLICKED, [this] { SelectDerivative(0); });
  MapHandler(IDC_FP_DERIV_Y1, NOTIFY_CLICKED, [this] { SelectDerivative(1); });
  MapHandler(IDC_FP_DERIV_Y2, NOTIFY_CLICKED, [this] { SelectDerivative(2); });
  MapNotification(IDC_FP_MODEL, NOTIFY_SELCHANGE, &Cwm_FUNCPLOTDlg::SelectFitModel);
  MapHandler(IDC_FP_DATA, NOTIFY_CHANGE, [] { g_PlotScaleState = SCALE_AUTO; });
  for (int id : {IDC_FP_TITLE, IDC_FP_XTEXT, IDC_FP_YTEXT}) {
    MapNotification(id, NOTIFY_CHANGE, &Cwm_FUNCPLOTDlg::InvalidatePlot);
  }
  MapCommand(IDC_FP_HELP, &Cwm_FUNCPLOTDlg::ShowMouseZoomHelp);
  MapCommand(IDC_FP_INITIALIZE, &Cwm_FUNCPLOTDlg::FuncPlotInitialize);
  const int margins[4] = {IDC_FP_MARGIN_0, IDC_FP_MARGIN_2, IDC_FP_MARGIN_5, IDC_FP_MARGIN_10};
  for (int i = 0; i < 4; ++i) {
    MapHandler(margins[i], NOTIFY_CLICKED, [this, i] {
      g_MarginIndex = i;
      ApplyAutoscaleMargin();
    });
  }
  MapLoggerHandlers();
  MapDataHandlers();
}

std::string Cwm_FUNCPLOTDlg::NamedPlotFile() {
  return g_LanguageCode == kLanguageNorwegian ? "dats\\datfiles\\atomdata\\noplot.dat"
                                              : "dats\\datfiles\\atomdata\\enplot.dat";
}

int Cwm_FUNCPLOTDlg::UserInit() {
  SetBackgroundBrush(0xFFFFFF);
  plotEditor_->Load();
  for (int i = 0; i < 4; ++i) {
    g_PlotLimits[i] = 0.0f;
    g_PrevPlotLimits[i] = 0.0f;
  }
  VControl* tools = GetDlgItem(IDC_FP_DATA_TOOLS);
  for (const char* t : kDataTools) tools->AddString(t);
  tools->SetCurSel(2);
  VControl* conditions = GetDlgItem(IDC_FP_CONDITION);
  for (const char* t : kConditions) conditions->AddString(t);
  conditions->SetCurSel(0);
  VControl* models = GetDlgItem(IDC_FP_MODEL);
  for (const char* t : kModels) models->AddString(t);
  if (IsEnglish()) {
    SetWindowText(kEnglishCaption);
    for (const EnglishText& e : kEnglishTexts) SetDlgItemText(e.id, e.text);
  }
  // The square of R stands just after the R of its caption.
  PlaceRaisedText(*this, IDC_FP_R_SQUARE_LABEL, IDC_FP_R_LABEL, "R", RaisedPlace::After);
  ShowPlotOptions();
  InitLoggerPanel();
  return 1;
}

void Cwm_FUNCPLOTDlg::ShowPlotOptions() {
  CheckDlgButton(IDC_FP_POINTS, g_ShowPoints == 1);
  CheckDlgButton(IDC_FP_GRID, g_ShowGrid == 1);
  CheckDlgButton(IDC_FP_FRAME, g_ShowFrame == 1);
  CheckDlgButton(IDC_FP_DERIV_Y, g_DerivativeMode == 0);
  CheckDlgButton(IDC_FP_DERIV_Y1, g_DerivativeMode == 1);
  CheckDlgButton(IDC_FP_DERIV_Y2, g_DerivativeMode == 2);
  if (g_UseRadians != 1) g_UseRadians = 0;
  CheckDlgButton(IDC_FP_RADIANS, g_UseRadians);
  if (g_PlotShowMode < 0 || g_PlotShowMode > 2) g_PlotShowMode = 3;
  CheckDlgButton(IDC_FP_SHOW_DATA, g_PlotShowMode == 0 || g_PlotShowMode == 2);
  CheckDlgButton(IDC_FP_SHOW_FUNCTION, g_PlotShowMode == 0 || g_PlotShowMode == 1);
  if (g_IntegralOff != 0) g_IntegralOff = 1;
  CheckDlgButton(IDC_FP_INTEGRAL_ON, g_IntegralOff == 0);
  ApplyAutoscaleMargin();
  if (g_GridLineSolid != 0) g_GridLineSolid = 1;
  CheckDlgButton(IDC_FP_DOTTED, g_GridLineSolid == 0);
  GetDlgItem(IDC_FP_MODEL)->SetCurSel(RowOfModelCode(g_FitModelCode));
  for (float& limit : g_LoggerFixedLimits) limit = PLOT_NOT_SET;
  CheckDlgButton(IDC_FP_ADVANCED, g_LoggerAdvanced == 1);
  CheckDlgButton(IDC_FP_REPLACE_OLD, g_LoggerReplaceOld == 1);
  CheckDlgButton(IDC_FP_STOP_AFTER, g_LoggerReplaceOld != 1);
  SetDlgItemText(IDC_FP_INTERVAL, FormatNumber("%.0f", g_LoggerIntervalMs / 1000));
  SetDlgItemText(IDC_FP_PARAMETER, std::to_string(g_LoggerParameter));
  SetDlgItemText(IDC_FP_MAX_POINTS, std::to_string(g_LoggerMaxPoints));
}

void Cwm_FUNCPLOTDlg::ApplyAutoscaleMargin() {
  const int radios[4] = {IDC_FP_MARGIN_0, IDC_FP_MARGIN_2, IDC_FP_MARGIN_5, IDC_FP_MARGIN_10};
  const float fractions[4] = {0.0f, 0.01f, 0.025f, 0.05f};
  for (int i = 0; i < 4; ++i) CheckDlgButton(radios[i], g_MarginIndex == i);
  g_AutoscaleMargin =
      g_MarginIndex >= 0 && g_MarginIndex <= 3 ? fractions[g_MarginIndex] : g_MarginIndex * 0.01f;
  ReadAxisLimitsAndReplot();
}

std::string Cwm_FUNCPLOTDlg::FiniteLimitText(int i) {
  // nan, inf, 1e309 or 1e39 would become a limit without a value: the plot
  // would stay empty and the fields and a stored plot would say NAN or INF.
  const std::string text = GetDlgItemText(IDC_FP_XMIN + i);
  if (std::fabs(std::atof(Cut(text, kLimitTextMax).c_str())) <= FLT_MAX) {
    limitTexts_[i] = text;
  } else {
    SetDlgItemText(IDC_FP_XMIN + i, limitTexts_[i]);
  }
  return limitTexts_[i];
}

void Cwm_FUNCPLOTDlg::ShowLimit(int i, const std::string& text) {
  SetDlgItemText(IDC_FP_XMIN + i, text);
  limitTexts_[i] = text;
}

void Cwm_FUNCPLOTDlg::ReadAxisLimitsAndReplot() {
  g_PlotScaleState = g_PlotScaleState == SCALE_VIEW_CHANGED ? SCALE_KEEP : SCALE_AUTO;
  for (int i = 0; i < 4; ++i) {
    const std::string text = Cut(FiniteLimitText(i), kLimitTextMax);
    g_PlotLimits[i] = static_cast<float>(std::atof(text.c_str()));
    if (g_PlotLimits[i] != g_PrevPlotLimits[i]) g_PlotScaleState = SCALE_KEEP;
  }
  InvalidatePlot();
}

void Cwm_FUNCPLOTDlg::InvalidatePlot() {
  const int* r = g_PlotInvalidRect;
  InvalidateRect(VRect{r[0], r[1], r[2], r[3]});
}

void Cwm_FUNCPLOTDlg::FuncPlotInitialize() {
  g_LoggerOn = 0;
  CheckDlgButton(IDC_FP_LOGGER_ON, 0);
  if (g_LoggerRunning == 1) {
    LoggerStartStop();
    CheckDlgButton(IDC_FP_LOGGER_ON, 0);
  }
  g_LoggerSwitchedOn = 0;
  g_LoggerAlertOn = 0;
  LoggerResetRun(g_Logger);
  g_Logger.alertTicks = 0;
  g_Logger.runIntervalMs = 1000;
  g_Logger.autoscale = true;
  g_Logger.conditionValue = FLT_MAX;
  g_PrintToPrinter = 0;
  ResetZoomState();
  g_FunctionSampleStatus = 0;
  g_HaveFunction = 0;
  for (int id : {IDC_FP_XMIN, IDC_FP_XMAX, IDC_FP_YMIN, IDC_FP_YMAX, IDC_FP_TITLE, IDC_FP_XTEXT, IDC_FP_YTEXT,
                 IDC_FP_PLOT_NAME, IDC_FP_DATA, IDC_FP_FUNCTION, IDC_FP_GXY, IDC_FP_CONDITION_VALUE,
                 IDC_FP_LOGGER_YMIN, IDC_FP_LOGGER_YMAX}) {
    SetDlgItemText(id, "");
  }
  GetDlgItem(IDC_FP_COM_PORT)->ResetContent();
  const int keptLoggerOn = g_LoggerOn;
  LoadSettings();
  ShowPlotOptions();
  g_LoggerOn = keptLoggerOn;
  LoggerEnableControls();
  g_LoggerCondition = 0;
  GetDlgItem(IDC_FP_CONDITION)->SetCurSel(0);
}

void Cwm_FUNCPLOTDlg::RedrawKeepingLimits() {
  g_PlotScaleState = SCALE_VIEW_CHANGED;
  ReadAxisLimitsAndReplot();
}

void Cwm_FUNCPLOTDlg::SelectDerivative(int mode) {
  g_DerivativeMode = mode;
  CheckDlgButton(IDC_FP_DERIV_Y, mode == 0);
  CheckDlgButton(IDC_FP_DERIV_Y1, mode == 1);
  CheckDlgButton(IDC_FP_DERIV_Y2, mode == 2);
  g_PlotScaleState = SCALE_AUTO;
  ReadAxisLimitsAndReplot();
}

void Cwm_FUNCPLOTDlg::SelectFitModel() {
  const int row = GetDlgItem(IDC_FP_MODEL)->GetCurSel();
  if (row >= 0) g_FitModelCode = ModelCodeOfRow(row);
  RedrawKeepingLimits();
}

void Cwm_FUNCPLOTDlg::ShowMouseZoomHelp() {
  // In English in both languages.
  const std::string text =
      "                       MOUSE ZOOM\n"
      "Zoom in by moving the mouse cursor with the right mouse button depressed.\n"
      "Un-zoom by clicking the right mouse button.\n\n"
      "         DATA MANIPULATION: (g(x,y)=)\n"
      "Select Test or Create after inserting a function Y=sin(x) or e.g. Y=x\n"
      "If data exist in the data/text field, it is possible to manipulate data e.g. Y=xy \n"
      "Test = View result graphically without changing the data/text field content\n"
      "Create = Change text field content\n\n"
      "         PLOT  FUNCTION: f(x)\n"
      "Plot a function e.g. Y=sin(x)\n";
  ShowMessageBox(this, text, EditionCaption(true), MB_OK);
}

void Cwm_FUNCPLOTDlg::OnSetCursor() {
  const int id = CursorControlId();
  g_CursorOverOtherControl = id == 0 || id == IDC_FP_DATA ? 0 : 1;
  CSimModalDlg::OnSetCursor();
}

void Cwm_FUNCPLOTDlg::OnMouseMove(unsigned, int x, int y) { ZoomMouseMove(x, y); }
void Cwm_FUNCPLOTDlg::OnLButtonDown(unsigned, int x, int y) { ZoomButtonDown(x, y); }
void Cwm_FUNCPLOTDlg::OnLButtonUp(unsigned, int x, int y) { ZoomButtonUp(x, y); }
void Cwm_FUNCPLOTDlg::OnRButtonDown(unsigned, int x, int y) { ZoomButtonDown(x, y); }
void Cwm_FUNCPLOTDlg::OnRButtonUp(unsigned, int x, int y) { ZoomButtonUp(x, y); }

void Cwm_FUNCPLOTDlg::ZoomButtonDown(int x, int y) {
  g_ZoomAnchor = {x, y};
  g_ZoomCorner = {x, y};
  g_ZoomButtonDown = 1;
  if (InsidePlotFrame(x, y)) {
    if (g_ZoomActive == 0) {
      for (int i = 0; i < 4; ++i) g_ZoomSavedLimits[i] = g_PlotLimits[i];
    }
    g_ZoomCrossCursor = 1;
    g_ZoomBandDrawn = 1;
  }
}

void Cwm_FUNCPLOTDlg::DrawZoomBand() {
  const VRect band{std::min(g_ZoomAnchor.x, g_ZoomCorner.x), std::min(g_ZoomAnchor.y, g_ZoomCorner.y),
                   std::max(g_ZoomAnchor.x, g_ZoomCorner.x), std::max(g_ZoomAnchor.y, g_ZoomCorner.y)};
  DrawFocusRectOnWindow(band);
}

void Cwm_FUNCPLOTDlg::ZoomMouseMove(int x, int y) {
  // Nothing to zoom: no data point and no function.
  if (!(g_PlotPoints[0][1] > 0.0f || g_HaveFunction == 1)) return;
  const bool inside = InsidePlotFrame(x, y);
  SetCursorShape(inside ? VCursor::Cross : VCursor::Arrow);
  g_ZoomCrossCursor = inside ? 1 : 0;
  if (inside && InsidePlotFrame(g_ZoomAnchor.x, g_ZoomAnchor.y) && g_ZoomButtonDown == 1) {
    DrawZoomBand();
    g_ZoomCorner = {x, y};
    DrawZoomBand();
    g_ZoomBandDrawn = 1;
  }
  if (!inside && g_ZoomButtonDown == 1 && g_ZoomBandDrawn == 1) {
    // Leaving the frame with the button held zooms to the last corner inside.
    FinishZoom();
    g_ZoomBandDrawn = 0;
    g_ZoomButtonDown = 0;
    g_ZoomCrossCursor = 0;
  }
}

void Cwm_FUNCPLOTDlg::ZoomButtonUp(int x, int y) {
  if (g_ZoomButtonDown == 1 && InsidePlotFrame(x, y) && (g_ZoomBandDrawn == 1 || g_ZoomActive == 1)) {
    FinishZoom();
  }
  g_ZoomBandDrawn = 0;
  g_ZoomButtonDown = 0;
}

void Cwm_FUNCPLOTDlg::FinishZoom() {
  const ZoomResult zoom = ComputeZoom(g_ZoomAnchor, g_ZoomCorner, g_PlotLimits, g_ZoomSavedLimits);
  for (int i = 0; i < 4; ++i) SetDlgItemText(IDC_FP_XMIN + i, zoom.limits[i]);
  if (!zoom.zoomed) g_PlotScaleState = SCALE_VIEW_CHANGED;
  ReadAxisLimitsAndReplot();
}

// ---- The paint --------------------------------------------------------------------------

void Cwm_FUNCPLOTDlg::OnPaint(VDC& dc, const VRect& update) {
  SetCursorShape(VCursor::Wait);
  ResetPlotStores();
  g_HaveFunction = 0;
  float* limits = g_PlotLimits;

  // Limits given the wrong way round are exchanged in the fields.
  for (int pair = 0; pair < 2; ++pair) {
    float& lo = limits[2 * pair];
    float& hi = limits[2 * pair + 1];
    if (lo > hi) {
      std::swap(lo, hi);
      ShowLimit(2 * pair, LimitText(lo, hi - lo));
      ShowLimit(2 * pair + 1, LimitText(hi, hi - lo));
    }
  }
  const bool xFlat = limits[0] == limits[1];
  const bool yFlat = limits[2] == limits[3];
  const bool allZero = limits[0] == 0 && limits[1] == 0 && limits[2] == 0 && limits[3] == 0;
  if (allZero || xFlat != yFlat) g_PlotScaleState = SCALE_AUTO;

  const bool showData = g_PlotShowMode == 0 || g_PlotShowMode == 2;
  const bool showFunction = g_PlotShowMode == 0 || g_PlotShowMode == 1;
  const std::string fieldData = Cut(GetDlgItemText(IDC_FP_DATA), PLOT_DATA_TEXT_MAX);
  g_PlotDataText = fieldData;
  // f(x) and g(x,y) reach the evaluator whole or not at all: cut, each would
  // be another expression, plotted or applied to the data as if it were the
  // one typed.
  const std::string typedFunction = showFunction ? GetDlgItemText(IDC_FP_FUNCTION) : "";
  const std::string function = typedFunction.size() > kFieldTextMax ? "" : typedFunction;
  g_PlotTitle = Cut(GetDlgItemText(IDC_FP_TITLE), kFieldTextMax);
  g_XAxisText = Cut(GetDlgItemText(IDC_FP_XTEXT), kFieldTextMax);
  g_YAxisText = Cut(GetDlgItemText(IDC_FP_YTEXT), kFieldTextMax);
  const std::string typedGxy = GetDlgItemText(IDC_FP_GXY);
  const std::string gxy = typedGxy.size() > kFieldTextMax ? "" : typedGxy;

  g_HaveFunction = HasVisibleChar(function);
  const bool gGiven = HasVisibleChar(gxy) != 0;
  bool dataGiven = HasDigit(g_PlotDataText) != 0;
  g_FunctionSampleStatus = 1;

  if (!dataGiven && (gGiven || g_HaveFunction) && g_PlotScaleState == SCALE_AUTO && limits[0] == limits[1]) {
    SetDlgItemText(IDC_FP_XMIN, "-10");
    SetDlgItemText(IDC_FP_XMIN + 1, "10");
    limits[0] = -10.0f;
    limits[1] = 10.0f;
  }
  gxyError_ = 0;
  if (gGiven && !dataGiven) {
    // g(x,y) alone: a table of g over the X range becomes the data, in the
    // plot's own angle unit; a g that fails leaves the field as it was.
    gxyError_ = ExprTable(g_PlotDataText, gxy, (static_cast<double>(limits[1]) - limits[0]) / 1000.0,
                          limits[0], limits[1], PLOT_DATA_TEXT_MAX + 1, 1001, g_UseRadians);
    if (gxyError_ != 0) {
      g_PlotDataText.clear();
    } else {
      dataGiven = true;
      SetDlgItemText(IDC_FP_DATA, g_PlotDataText);
      if (showData) {
        SetDlgItemText(IDC_FP_XMIN + 2, Cut(GetDlgItemText(IDC_FP_XMIN), kLimitTextMax));
        SetDlgItemText(IDC_FP_XMIN + 3, Cut(GetDlgItemText(IDC_FP_XMIN + 1), kLimitTextMax));
      } else {
        g_PlotDataText.clear();
      }
    }
  }
  if (!showData || !HasMoreDataPairsThan(g_PlotDataText, g_DerivativeMode)) {
    dataGiven = false;
    g_PlotDataText.clear();
  }

  // f(x): its Y range sets the view when it is plotted alone, or widens the
  // data's range.
  double fSum = 0.0, fAbs = 0.0, unusedValue = 0.0;
  float yRange[2] = {0.0f, 0.0f};
  FunctionRange fx;
  if (g_HaveFunction && (!dataGiven || !showData)) {
    if (g_PlotScaleState == SCALE_AUTO) limits[2] = limits[3] = 0.0f;
    // f's Y range is the one over the X range the axis will show, which the
    // pipeline decides from these limits.
    float sampled[4] = {limits[0], limits[1], limits[2], limits[3]};
    ShownAxisRange(sampled[0], sampled[1]);
    g_FunctionSampleStatus =
        SampleExpressionCurve(1, g_UseRadians, g_DerivativeMode, 1, function, fSum, fAbs, 0.0f, 0.0f,
                              unusedValue, sampled, yRange, g_PlotFrame, g_PlotCurves);
    if (g_PlotScaleState == SCALE_AUTO) {
      const float pad = (yRange[1] - yRange[0]) / 40.0f;
      limits[2] = yRange[0] - pad;
      limits[3] = yRange[1] + pad;
      g_PlotScaleState = SCALE_KEEP;
    }
  } else if (g_PlotShowMode == 0 && dataGiven && g_HaveFunction) {
    if (g_PlotScaleState == SCALE_AUTO) {
      const float m = g_AutoscaleMargin;
      const float d = (limits[1] - limits[0]) * (1.0f + m) / (1.0f + 2.0f * m);
      limits[0] += d;
      limits[1] -= d;
    }
    g_FunctionSampleStatus =
        SampleExpressionCurve(1, g_UseRadians, g_DerivativeMode, 1, function, fSum, fAbs, 0.0f, 0.0f,
                              unusedValue, limits, yRange, g_PlotFrame, g_PlotCurves);
    if (g_PlotScaleState == SCALE_AUTO) fx = {yRange[0], yRange[1], 1.0f};
  }

  PlotDataResult data;
  FuncPlotDataEngine(g_PlotDataText, gxy, fx, data);
  if (data.gxyStatus != 0) gxyError_ = data.gxyStatus;
  const int lastIndex = static_cast<int>(g_PlotPoints[0][1]);
  SetDlgItemText(IDC_FP_POINT_COUNT, "Points: " + std::to_string(std::max(lastIndex - 1, 0)));
  if (lastIndex > 0 || g_HaveFunction) {
    // The limits become the range the axes show, also where a tiny span was
    // widened for the ticks: the limit fields, the integral and the zoom go
    // by the range the plot is drawn against.
    limits[LIMIT_XMIN] = data.shown.xmin;
    limits[LIMIT_XMAX] = data.shown.xmax;
    limits[LIMIT_YMIN] = data.shown.ymin;
    limits[LIMIT_YMAX] = data.shown.ymax;
  }

  // The integral runs over the interpolated part of the data, else the view.
  double lo = data.firstX, hi = data.lastX;
  const double lo0 = lo, hi0 = hi;
  if (lo != hi && g_FitModelCode > 1000) {
    if (limits[1] <= hi) hi = limits[1];
    if (limits[0] >= lo) lo = limits[0];
  } else {
    lo = limits[0];
    hi = limits[1];
  }
  double fInt = 0.0;
  int integralStatus = 0;
  std::string integralMessage;
  if (g_FunctionSampleStatus == 0) {
    // Drawn against the range the pipeline drew the axes, points and fit by;
    // a view in which f has no value at all is said like any other failure.
    const float view[4] = {data.view.xmin, data.view.xmax, data.view.ymin, data.view.ymax};
    g_FunctionSampleStatus = SampleExpressionCurve(1, g_UseRadians, g_DerivativeMode, 1, function, fSum, fAbs,
                                                   static_cast<float>(lo), static_cast<float>(hi),
                                                   unusedValue, view, yRange, g_PlotFrame, g_PlotCurves);
  }
  if (g_FunctionSampleStatus == 0) {
    if (g_DerivativeMode == 0 && g_IntegralOff == 0) {
      integralStatus = ExprIntegrate(function, integralMessage, fInt, g_UseRadians, lo, hi);
    }
  }

  // Warnings, once for each data text that deserves one; none while the
  // logger fills the field (a box would stop nothing and hide the plot).
  const bool english = g_LanguageCode != kLanguageNorwegian;
  RefuseTooLongExpression("f(x)", typedFunction, warnedFunctionText_, false);
  RefuseTooLongExpression("g(x,y)", typedGxy, warnedGxyText_, false);
  if (g_LoggerRunning == 1) {
    warnedDataText_ = fieldData;
  } else if (lastIndex > 1002 || g_PlotDataText.size() > kDataTextWarnLength) {
    if (fieldData != warnedDataText_) {
      warnedDataText_ = fieldData;
      if (lastIndex > 1002) {
        const std::string text =
            english ? "Possible input error or\n\nTOO MANY X,Y-points\n\nMax 1000 X,Y-points!"
                    : "FOR MANGE X,Y-punkter\n\nMax 1000 X,Y-punkter!";
        ShowMessageBox(this, text, "VALDRO", MB_OK);
      } else if (english) {
        ShowMessageBox(this, "TOO MANY CHARACTERS IN DATA: (X Y) EDIT FIELD", EditionCaption(true), MB_OK);
      } else {
        ShowMessageBox(this, "FOR MANGE TEGN I EDITERINGSFELTET DATA: (X Y)", EditionCaption(false), MB_OK);
      }
    }
  } else {
    warnedDataText_.clear();
  }

  // The readout starts empty and the fit's texts are written at every paint
  // (empty without a fit), so that nothing of an earlier data set stays
  // beside the plot of this one.
  if (g_IntegralOff == 0) {
    SetDlgItemText(IDC_FP_INTEGRAL_LABEL, "    ?(x)dx  =");
    SetDlgItemText(IDC_FP_INTEGRAL_VALUE, "");
    SetDlgItemText(IDC_FP_UPPER, "");
    SetDlgItemText(IDC_FP_LOWER, "");
  }
  const bool textsOnly = lastIndex == 0 && !g_HaveFunction;
  SetDlgItemText(IDC_FP_FIT_TEXT, data.fitTexts.function);
  SetDlgItemText(IDC_FP_R2, data.fitTexts.rSquared);
  SetDlgItemText(IDC_FP_SSE, data.fitTexts.sse);
  if (!textsOnly && g_IntegralOff == 0) {
    // As the limit fields write the X range.
    const double xSpan = static_cast<double>(limits[1]) - limits[0];
    SetDlgItemText(IDC_FP_UPPER, LimitText(hi, xSpan));
    SetDlgItemText(IDC_FP_LOWER, LimitText(lo, xSpan));
    double gInt = data.splineIntegral;
    if (!data.fitTexts.function.empty() && integralStatus == 0 && g_FitModelCode < 1000) {
      // The fit as drawn, not its text, whose rounded coefficients cannot
      // carry a polynomial far from X = 0.
      integralStatus =
          ExprIntegrate(FitFunctionExpression(data.function), integralMessage, gInt, g_UseRadians, lo, hi);
    }
    const double dSum = data.curveSums.sum, dAbs = data.curveSums.absSum;
    // A zigzagging f(x) has no trapezoid sum worth showing.
    const bool oscillating = fSum == CURVE_OSCILLATION_MARK;
    double fIntUsed = g_DerivativeMode == 0 ? fInt : fSum;
    const bool fUsesSum = g_DerivativeMode != 0;
    if (dAbs != 0.0 && std::fabs(dSum) / dAbs < 1e-6) gInt = 0.0;
    if (!oscillating && fAbs != 0.0 && std::fabs(fSum) / fAbs < 1e-6) fIntUsed = 0.0;
    const bool exact = g_DerivativeMode == 0;
    std::string label;
    std::string value;
    bool outside = false;
    bool unknown = false;
    const bool functionOk = g_HaveFunction && g_FunctionSampleStatus == 0;
    if (lastIndex > 2 && functionOk) {
      label = exact ? "(f(x)-g(x))dx=" : "(f(x)-g(x))dx~";
      if (oscillating) {
        unknown = true;
      } else if (std::fabs(fSum - dSum) / (fAbs + dAbs) < 1e-5) {
        value = "0.0000";
      } else {
        value = FormatNumber("%f", fIntUsed - gInt);
      }
      outside = (hi0 < lo || lo0 > hi) && g_FitModelCode > 1000;
    } else if (lastIndex > 2) {
      label = exact ? "    g(x)dx  =" : "    g(x)dx  ~";
      value = FormatNumber("%f", gInt);
      outside = (hi0 < lo || lo0 > hi) && g_FitModelCode > 1000;
    } else if (functionOk) {
      label = exact ? "    f(x)dx  =" : "    f(x)dx  ~";
      if (oscillating && fUsesSum)
        unknown = true;
      else
        value = FormatNumber("%f", fIntUsed);
    }
    if (data.fitTexts.function.empty() && g_FitModelCode < 1000) {
      if (g_FunctionSampleStatus == 0 && !(oscillating && fUsesSum)) {
        label = exact ? "    f(x)dx  =" : "    f(x)dx  ~";
        value = FormatNumber("%G", fIntUsed);
      } else {
        unknown = true;
      }
    }
    if (unknown) {
      label = "    ?(x)dx  =";
      value.clear();
    }
    if (!label.empty()) SetDlgItemText(IDC_FP_INTEGRAL_LABEL, label);
    if (!value.empty()) {
      // Four decimals, rounded both ways; the shorter text wins.
      const double v = std::atof(value.c_str());
      const std::string a = FormatNumber("%.5G", std::ceil(v * 10000.0 - 0.1) / 10000.0 + 0.0);
      const std::string b = FormatNumber("%.5G", std::ceil(v * 10000.0 + 0.1) / 10000.0 + 0.0);
      value = a.size() < b.size() ? a : b;
      if (outside) {
        SetDlgItemText(IDC_FP_UPPER, "");
        SetDlgItemText(IDC_FP_LOWER, "");
        SetDlgItemText(IDC_FP_INTEGRAL_LABEL, english ? "X OUTSIDE" : "X   UTENF.");
        SetDlgItemText(IDC_FP_INTEGRAL_VALUE, english ? " INTERP.AREA" : " INTERP.OMR.");
      } else if (integralStatus > 0 && g_DerivativeMode == 0) {
        SetDlgItemText(IDC_FP_INTEGRAL_VALUE, integralMessage);
      } else {
        SetDlgItemText(IDC_FP_INTEGRAL_VALUE, value);
      }
    }
  }

  DrawPlot(dc, textsOnly);
  DrawExpressionErrors(dc, g_HaveFunction ? g_FunctionSampleStatus : 0, gxyError_);
  g_PlotScaleState = SCALE_KEEP;
  if (g_IntegralOff != 0) {
    SetDlgItemText(IDC_FP_INTEGRAL_LABEL, "INTEGRAL");
    SetDlgItemText(IDC_FP_INTEGRAL_VALUE, english ? "DEACTIVATED" : "DEAKTIVERT");
    SetDlgItemText(IDC_FP_UPPER, "");
    SetDlgItemText(IDC_FP_LOWER, "");
  }
  FitIntegralReadout();
  SetCursorShape(VCursor::Arrow);
  CSimModalDlg::OnPaint(dc, update);
}

void Cwm_FUNCPLOTDlg::FitIntegralReadout() {
  // The caption's first letter just clear of the integral sign (its leading
  // blanks behind it), the caption as wide as its text, and the value from
  // there to the readout's edge: a long value ("DIVZERO-ERROR") has room,
  // and neither ever covers the other.
  VControl* sign = GetDlgItem(IDC_FP_INTEGRAL_SIGN);
  VControl* caption = GetDlgItem(IDC_FP_INTEGRAL_LABEL);
  VControl* value = GetDlgItem(IDC_FP_INTEGRAL_VALUE);
  if (!sign || !caption || !value) return;
  const VRect c = caption->RectInDialog();
  const VRect v = value->RectInDialog();
  // Measured from the sign on the whole row, where no word of it wraps.
  const int left = sign->RectInDialog().right;
  caption->MoveWindow({left, c.top, v.right, c.bottom});
  VControl::TextLayout text;
  int inkLeft = left + 2, inkRight = left;
  if (caption->GetTextLayout(&text) && !text.words.empty()) {
    inkLeft = text.words.front().left;
    for (const VRect& word : text.words) inkRight = std::max(inkRight, word.right);
  }
  const int shift = left + 2 - inkLeft;
  const int split = std::min(inkRight + shift + 5, v.right);
  caption->MoveWindow({left + shift, c.top, split, c.bottom});
  value->MoveWindow({split, v.top, v.right, v.bottom});
}

bool Cwm_FUNCPLOTDlg::RefuseTooLongExpression(const char* name, const std::string& typed, std::string& warned,
                                              bool always) {
  if (typed.size() <= kFieldTextMax) {
    warned.clear();
    return false;
  }
  if (always || typed != warned) {
    warned = typed;
    const bool english = g_LanguageCode != kLanguageNorwegian;
    ShowMessageBox(this, PlottedExpressionTooLongText(english, name, kFieldTextMax, typed.size()), "VALDRO",
                   MB_OK | MB_ICONWARNING);
  }
  return true;
}

void Cwm_FUNCPLOTDlg::DrawExpressionErrors(VDC& dc, int functionCode, int gxyCode) {
  // The evaluator's own words, in red across the middle of the frame where
  // the curve would be.
  std::vector<std::string> lines;
  for (const auto& [code, name] :
       {std::pair<int, const char*>{functionCode, "f(x): "}, {gxyCode, "g(x,y): "}}) {
    if (code <= 0) continue;
    std::string text;
    ExprErrorText(text, code, g_LanguageCode);
    if (text.empty()) ExprErrorText(text, EXPR_ERROR_TOO_LONG, g_LanguageCode);
    lines.push_back(name + text);
  }
  if (lines.empty()) return;
  const int left = g_PlotFrame[FRAME_LEFT];
  const int width = g_PlotFrame[FRAME_WIDTH];
  const int middle = g_PlotFrame[FRAME_BOTTOM] - g_PlotFrame[FRAME_HEIGHT] / 2;
  dc.SelectFont(PlotFont(g_PlotFontHeights[2], 0, 700));
  dc.SetBkMode(TRANSPARENT);
  const ColorRef before = dc.SetTextColor(0x0000FF);
  const int step = dc.GetTextHeight() + 4;
  int y = middle - step * static_cast<int>(lines.size()) / 2;
  for (const std::string& line : lines) {
    dc.TextOut(left + (width - dc.GetTextExtent(line).cx) / 2, y, line);
    y += step;
  }
  dc.SetTextColor(before);
}

void Cwm_FUNCPLOTDlg::DrawPlot(VDC& dc, bool textsOnly, const PlotScale& m) {
  const int left = g_PlotFrame[FRAME_LEFT];
  const int bottom = g_PlotFrame[FRAME_BOTTOM];
  const int width = g_PlotFrame[FRAME_WIDTH];
  const int height = g_PlotFrame[FRAME_HEIGHT];
  const int right = left + width;
  const int top = bottom - height;
  int leftmostLabel = left;
  auto line = [&](double x0, double y0, double x1, double y1) {
    dc.MoveTo(m.X(x0), m.Y(y0));
    dc.LineTo(m.X(x1), m.Y(y1));
  };
  if (!textsOnly) {
    if (g_LoggerAlertOn == 1 && !m.picture) {
      dc.SelectSolidBrush(0x0000FF);
      dc.Rectangle(left, top, right, bottom);
    }
    const int xLast = g_PlotTicks[0][1];
    const int yLast = g_PlotTicks[2][1];
    if (g_ShowGrid == 1) {
      // In a picture each grid line is two or three 1-pixel lines side by side.
      dc.SelectPen(g_GridLineSolid == 1 ? PS_SOLID : PS_DOT, 1, 0x000000);
      for (int offset : m.GridOffsets()) {
        for (int k = 2; k <= xLast && k < PLOT_TICK_CAPACITY; ++k) {
          const int x = m.X(g_PlotTicks[0][k]) + offset;
          dc.MoveTo(x, m.Y(g_PlotTicks[1][k]));
          dc.LineTo(x, m.Y(top));
        }
        for (int k = 2; k <= yLast && k < PLOT_TICK_CAPACITY; ++k) {
          const int y = m.Y(g_PlotTicks[3][k]) + offset;
          dc.MoveTo(m.X(g_PlotTicks[2][k]), y);
          dc.LineTo(m.X(right), y);
        }
      }
    }
    for (int i = 0; i < 4; ++i) {
      // To a thousandth of the span: also a plot whose span is tiny against
      // its size says the range it shows, and keeps it when read again.
      const std::string text =
          LimitText(g_PlotLimits[i], static_cast<double>(g_PlotLimits[i | 1]) - g_PlotLimits[i & 2]);
      ShowLimit(i, text);
      g_PrevPlotLimits[i] = static_cast<float>(std::atof(text.c_str()));
    }
    const int thick = m.Width(2, 2 * m.s + 2);
    if (g_ShowFrame == 1) {
      dc.SelectPen(PS_SOLID, thick, 0x000000);
      line(left, top, right, top);
      line(left, bottom, right, bottom);
      line(left, top, left, bottom);
      line(right, top, right, bottom);
    }

    const int lastPoint = std::min(static_cast<int>(g_PlotPoints[0][1]), PLOT_POINT_CAPACITY - 1);
    auto inside = [&](int k) {
      const float x = g_PlotPoints[0][k];
      const float y = g_PlotPoints[1][k];
      return y > 0.0f && x >= left && x <= right && y >= top && y <= bottom;
    };
    bool allInside = true;
    for (int k = 2; k <= lastPoint; ++k) allInside = allInside && inside(k);
    auto drawCurve = [&](int row) {
      const int count = static_cast<int>(g_PlotCurves[row][1]);
      for (int k = 2; k < count + 2 && k + 1 < PLOT_CURVE_CAPACITY; ++k) {
        const float x0 = g_PlotCurves[row][k], x1 = g_PlotCurves[row][k + 1];
        const float y0 = g_PlotCurves[row + 1][k], y1 = g_PlotCurves[row + 1][k + 1];
        if (y0 <= 0.0f || x0 == PLOT_NOT_SET || x1 == PLOT_NOT_SET) continue;
        line(x0, y0, x1, y1);
      }
    };
    dc.SelectPen(PS_SOLID, thick, 0x000000);
    if (g_FitModelCode == FIT_POLYLINE && allInside) {
      for (int k = 2; k < lastPoint; ++k) {
        line(g_PlotPoints[0][k], g_PlotPoints[1][k], g_PlotPoints[0][k + 1], g_PlotPoints[1][k + 1]);
      }
    } else {
      drawCurve(0);
    }
    if (g_FunctionSampleStatus <= 0 && g_HaveFunction) {
      dc.SelectPen(PS_SOLID, thick, 0x0000FF);
      drawCurve(2);
    }
    if (g_ShowPoints == 1) {
      for (int k = 2; k <= lastPoint; ++k) {
        if (inside(k)) DrawPointSymbol(dc, g_PlotPoints[0][k], g_PlotPoints[1][k], m);
      }
    }
    if (g_FitModelCode == FIT_VERTICAL_LINES) {
      dc.SelectPen(PS_SOLID, m.Width(2, 2 * m.s), 0x000000);
      const int zero = std::clamp(Pixel(g_ZeroLineY), top, bottom);
      for (int k = 2; k <= lastPoint; ++k) {
        const float x = g_PlotPoints[0][k];
        if (x < left || x > right) continue;
        line(x, std::clamp(Pixel(g_PlotPoints[1][k]), top, bottom), x, zero);
      }
    }

    dc.SelectFont(PlotFont(m.FontHeight(0)));
    dc.SelectPen(PS_SOLID, m.Width(1, m.s), 0x000000);
    for (int k = 2; k <= xLast && k < PLOT_TICK_CAPACITY; ++k) {
      const int x = g_PlotTicks[0][k], y = g_PlotTicks[1][k];
      line(x, y, x, y + 5);
      const std::string label = g_PlotTickLabels[0][k];
      const int a = (Contains(label, '.') ? 2 : 0) + (Contains(label, '-') ? 2 : 0);
      dc.TextOut(m.X(x - 4 * static_cast<int>(label.size()) + a), m.Y(y + 5), label);
    }
    for (int k = 2; k <= yLast && k < PLOT_TICK_CAPACITY; ++k) {
      const int x = g_PlotTicks[2][k], y = g_PlotTicks[3][k];
      line(x, y, x - 5, y);
      const std::string label = g_PlotTickLabels[1][k];
      const int a = (Contains(label, '.') ? 4 : 0) + (Contains(label, '-') ? 2 : 0);
      const int labelX = x - 8 * static_cast<int>(label.size()) - 5 + a;
      dc.TextOut(m.X(labelX), m.Y(y - 8), label);
      leftmostLabel = std::min(leftmostLabel, labelX);
    }
  }
  // Title, X-axis text and the rotated Y-axis text, placed by their widths
  // in screen pixels.
  dc.SelectFont(PlotFont(m.FontHeight(2)));
  double textWidth = dc.GetTextExtent(g_PlotTitle).cx / m.s;
  dc.TextOut(m.X(static_cast<int>(left + width / 2.0 - textWidth / 2.0)), m.Y(25), g_PlotTitle);
  dc.SelectFont(PlotFont(m.FontHeight(1)));
  textWidth = dc.GetTextExtent(g_XAxisText).cx / m.s;
  dc.TextOut(m.X(static_cast<int>(left + width / 2.0 - textWidth / 2.0)), m.Y(bottom + 24), g_XAxisText);
  dc.SelectFont(PlotFont(m.FontHeight(1), 900));
  textWidth = dc.GetTextExtent(g_YAxisText).cx / m.s;
  const int yTextX = leftmostLabel - 28 > 0 ? leftmostLabel - 5 - 28 : -4;
  dc.TextOut(m.X(yTextX), m.Y(static_cast<int>(bottom - height / 2.0 + textWidth / 2.0)), g_YAxisText);
}

// ---- The picture ----------------------------------------------------------------------------

int PlotScale::X(double x) const { return Pixel(picture ? x * s : x); }
int PlotScale::Y(double y) const { return Pixel(picture ? y * s - (25 * s - 6) : y); }
int PlotScale::Width(int screen, double pictureWidth) const {
  return picture ? static_cast<int>(pictureWidth) : screen;
}
int PlotScale::FontHeight(int index) const {
  return picture ? static_cast<int>(g_PlotFontHeights[index] * s) : g_PlotFontHeights[index];
}
std::vector<int> PlotScale::GridOffsets() const {
  if (!picture) return {0};
  std::vector<int> offsets;
  if (s > 0.98) offsets.push_back(-1);
  if (s > 1.98) offsets.push_back(0);
  if (s > 2.98) offsets.push_back(1);
  return offsets;
}

void Cwm_FUNCPLOTDlg::DrawPointSymbol(VDC& dc, float x, float y, const PlotScale& m) {
  if (!m.picture) {
    static VBitmap symbol;
    static const bool loaded = VBitmap::LoadResource("BA_CO7", &symbol);
    if (loaded) dc.BitBlt(Pixel(x - 3.0f + 0.5f), Pixel(y - 3.0f), 7, 7, symbol, 0, 0, SRCCOPY);
    return;
  }
  // The 64-pixel symbol shrunk to 16 x 16; its white pixels leave the
  // picture as it is.
  static const PlotPicture* const symbol = FindPlotPicture(PlotSymbolName(0, 64));
  if (!symbol) return;
  DrawPlotPicture(dc, *symbol, Pixel(x * m.s - 8 + 0.5), Pixel(y * m.s - 8 + 0.5 - (25 * m.s - 6)), 16, 16);
}

void Cwm_FUNCPLOTDlg::DrawPicture(VDC& dc, double s) {
  const bool textsOnly = !(g_PlotPoints[0][1] > 0.0f || g_HaveFunction == 1);
  DrawPlot(dc, textsOnly, PlotScale{s, true});
}

void Cwm_FUNCPLOTDlg::PaintPlotNow() {
  const VRect r = GetClientRect();
  VBitmap image(std::max(r.Width(), 1), std::max(r.Height(), 1), 0xFFFFFF);
  VImageDC dc(image);
  PaintInto(dc);
}
