// The function-plot window itself: its controls and their looks, the
// initialisation, the option handlers and Initialize.
#include "funcplot/funcplot.h"

#include <algorithm>
#include <cfloat>
#include <initializer_list>

#include "core/elements.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "funcplot/datapipeline.h"
#include "funcplot/loggerengine.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"
#include "platform/serial.h"
#include "shell/looks.h"

using namespace funcplot;

namespace {

// ---- Controls by role (ids of the template) ----

const ControlId kBoldButtons[] = {IDC_CANCEL,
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
// Each option here gets the bold font and the standard look in StyleControls. BindControls binds
// m_Options[i] to the id at the same index, and the constructor sizes m_Options from this array,
// so adding an id here is enough to bind and style it.
const ControlId kGreyOptions[] = {IDC_FP_GRID,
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
// Frames only get the standard look, not the bold font that options and labels get.
const ControlId kGreyFrames[] = {IDC_FP_DATA_GROUP, IDC_FP_FUNCTION_GROUP, IDC_FP_INTEGRAL_GROUP,
                                 IDC_FP_PORT_GROUP};
const ControlId kGreyLabels[] = {IDC_FP_FIT_Y_LABEL,     IDC_FP_R_LABEL,          IDC_FP_R_SQUARE_LABEL,
                                 IDC_FP_SSE_LABEL,       IDC_FP_FUNCTION_Y_LABEL, IDC_FP_GXY_Y_LABEL,
                                 IDC_FP_POINTS_LABEL,    IDC_FP_INTEGRAL_LABEL,   IDC_FP_INTERVAL_LABEL,
                                 IDC_FP_PARAMETER_LABEL, IDC_FP_COM_PORT_LABEL,   IDC_FP_BAUD_LABEL,
                                 IDC_FP_POINT_COUNT};
// All these edits get the Helv font. IDC_FP_DATA gets height -12 and the rest get -11, so the data
// field keeps a larger type than the others.
const ControlId kEdits[] = {IDC_FP_DATA,      IDC_FP_XMIN,       IDC_FP_XMAX,           IDC_FP_YMIN,
                            IDC_FP_YMAX,      IDC_FP_TITLE,      IDC_FP_XTEXT,          IDC_FP_YTEXT,
                            IDC_FP_GXY,       IDC_FP_PLOT_NAME,  IDC_FP_FUNCTION,       IDC_FP_INTERVAL,
                            IDC_FP_PARAMETER, IDC_FP_MAX_POINTS, IDC_FP_CONDITION_VALUE};
// The three fields that show the fit's function, R squared and residual-sum texts. They are styled
// like the readout statics.
const ControlId kResults[] = {IDC_FP_FIT_TEXT, IDC_FP_R2, IDC_FP_SSE};
const ControlId kReadout[] = {IDC_FP_UPPER, IDC_FP_LOWER, IDC_FP_INTEGRAL_VALUE};
// Pairs a control id with the name of the picture it shows.
struct PictureButton {
  ControlId id;
  const char* picture;
};
// The integral sign must stay first. StyleControls gives entry 0 a single image through SetImage
// and every later entry state images with empty names for the other states.
const PictureButton kPictures[] = {{IDC_FP_INTEGRAL_SIGN, "IGRLSYMB"}, {IDC_FP_COPY, "PLOTCOPY"},
                                   {IDC_FP_PRINT, "TBPRINT"},          {IDC_FP_HELP, "BINARY2"},
                                   {IDC_FP_RESCAN, "SCANPORT"},        {IDC_FP_CSV, "CSVFILE"}};
// The input controls whose colour hook answers no colour (system colours).
const ControlId kHookedControls[] = {
    IDC_FP_PLOT_LIST, IDC_FP_DATA,       IDC_FP_TITLE,      IDC_FP_XTEXT,       IDC_FP_YTEXT,
    IDC_FP_GXY,       IDC_FP_XMIN,       IDC_FP_YMIN,       IDC_FP_YMAX,        IDC_FP_XMAX,
    IDC_FP_PLOT_NAME, IDC_FP_FUNCTION,   IDC_FP_MAX_POINTS, IDC_FP_COM_PORT,    IDC_FP_MODEL,
    IDC_FP_BAUD,      IDC_FP_DATA_TOOLS, IDC_FP_CONDITION,  IDC_FP_LOGGER_YMIN, IDC_FP_LOGGER_YMAX};

// English texts set at initialisation.
struct EnglishText {
  ControlId id;
  const char* text;
};
// Applied in UserInit only when IsEnglish() holds, over the texts the template already carries.
const EnglishText kEnglishTexts[] = {{IDC_CANCEL, "Close"},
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
// Set as the window caption only in the English case, together with kEnglishTexts.
const char* const kEnglishCaption = "VALDRO Studio  -  CURVE FIT    FUNCTION PLOT    DATA LOGGER";

// UserInit selects row 2, "Sort & Swap", as the starting tool.
const char* const kDataTools[] = {"Sort X Low->High", "Swap XY", "Sort & Swap"};
// Row 0 switches the condition off. UserInit selects it, and FuncPlotInitialize selects it again
// while setting g_LoggerCondition to 0.
const char* const kConditions[] = {"Conditional statement OFF", "Log if | Y(i) - Y(i-1) | >= | c |",
                                   "Log if Y  !=  c",           "Stop if Y  >=  c",
                                   "Stop if Y  <=  c",          "Red Alert if Y  >=  c",
                                   "Red Alert if Y  <=  c"};
// Rows 0 to 4 are mapped through ModelCodeOfRow's head table and rows 5 to 12 by row - 1. So this
// order must match the model codes: row 5, "Y=A+B*X", is code 4 (FIT_LINE), and row 12, the cubic,
// is code 11.
const char* const kModels[] = {
    "De-activated",       "Polyline", "Nat. cubic spline", "Vertical lines:  XiYi  to  Xi(Yi=0)",
    "Best fit",           "Y=A+B*X",  "Y=A*exp(B*X)",      "Y=A*X^B",
    "Y=A+B*ln(X)",        "Y=A/X+B",  "Y=(A+B*X)/(1+C*X)", "Y=A+B*X+C*X^2",
    "Y=A+B*X+C*X^2+D*X^3"};

}  // namespace

// Maps a row of the model list to a model code. The caller passes only rows of 0 or more, since
// the list answers a negative row when nothing is selected.
int ModelCodeOfRow(int row) {
  static const int kHead[] = {FIT_NONE, FIT_POLYLINE, FIT_NATURAL_SPLINE, FIT_VERTICAL_LINES, FIT_BEST};
  // The first five rows carry codes that are not consecutive (2, 1001, 1002, 1003, 1). Only rows
  // from 5 on follow the fitted codes by an offset of one.
  if (row >= 0 && row <= 4) return kHead[row];
  return row - 1;
}

// Inverse of ModelCodeOfRow for the codes the list shows, used to select the row of the stored
// model code.
int RowOfModelCode(int code) {
  switch (code) {
    case FIT_NONE: return 0;
    case FIT_POLYLINE: return 1;
    case FIT_NATURAL_SPLINE: return 2;
    case FIT_VERTICAL_LINES: return 3;
    case FIT_BEST: return 4;
    // Fitted codes move down one row: FIT_POWER (6) gives row 7, "Y=A*X^B". Codes above FIT_CUBIC
    // give -1.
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

// StyleControls tells the data edit from the others by its control id, so these bindings are made
// before styling. Each loop pairs vector element i with array entry i.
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

// Sets fonts, looks and pictures on the bound controls. The helv lambda builds a normal-weight
// (400) "Helv" font of the given height.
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
  // Only the data edit uses height -12. The other edits, results, readouts and the plot list use
  // -11.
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
  // Entry 0, the integral sign, only shows a picture. The others are buttons with state images for
  // their picture.
  m_Pictures[0].SetImage(kPictures[0].picture, 1, 1);
  for (std::size_t i = 1; i < m_Pictures.size(); ++i) {
    m_Pictures[i].SetStateImages(kPictures[i].picture, "", "", "", 1, 1);
  }
}

// Answers 0 for the input controls listed in kHookedControls and -1 for every other id, by a
// linear search of the 20 ids.
int Cwm_FUNCPLOTBaseDlg::ColorHook(ControlId id, VControlColors*) {
  for (ControlId hooked : kHookedControls) {
    if (hooked == id) return 0;
  }
  return -1;
}

// ---- The window ------------------------------------------------------------------------

VALDRO_REGISTER_DIALOG(Cwm_FUNCPLOTDlg, "FUNCPLOT");

// Wires the plot options, derivative radios, model list, text fields, margins, help and Initialize
// to their handlers. The logger and data handlers are wired by the two Map calls at the end.
Cwm_FUNCPLOTDlg::Cwm_FUNCPLOTDlg(const char* name, VWindow* parent) : Cwm_FUNCPLOTBaseDlg(name, parent) {
  MapCommand(IDC_FP_CALCULATE, &Cwm_FUNCPLOTDlg::CalculatePlot);
  // Options that toggle a state value and redraw with the limits shown.
  struct Toggle {
    ControlId id;
    int* value;
    int onValue;  // the value that the click turns into the other one
  };
  const Toggle toggles[] = {{IDC_FP_POINTS, &g_ShowPoints, 1},  {IDC_FP_GRID, &g_ShowGrid, 1},
                            {IDC_FP_FRAME, &g_ShowFrame, 1},    {IDC_FP_DOTTED, &g_GridLineSolid, 1},
                            {IDC_FP_RADIANS, &g_UseRadians, 0}, {IDC_FP_INTEGRAL_ON, &g_IntegralOff, 0}};
  for (const Toggle& t : toggles) {
    // t is captured by value because toggles is a local array that ends with the constructor. A
    // reference to it would dangle when the handler runs.
    MapHandler(t.id, NOTIFY_CLICKED, [this, t] {
      // 1/0 toggles as "1 when it was not 1"; 0/1 as "1 when it was 0".
      *t.value = t.onValue == 1 ? (*t.value != 1 ? 1 : 0) : (*t.value == 0 ? 1 : 0);
      RedrawKeepingLimits();
    });
  }
  // The show mode's bit 0 hides the data, bit 1 the function.
  MapHandler(IDC_FP_SHOW_DATA, NOTIFY_CLICKED, [this] {
    // Starting from mode 0, with both shown, a click here gives 1: data hidden, function shown. A
    // second click gives 0 again.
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
  // A data edit only sets the scale state to SCALE_AUTO. It does not redraw, so the new scale
  // applies at the next plot.
  MapHandler(IDC_FP_DATA, NOTIFY_CHANGE, [] { g_PlotScaleState = SCALE_AUTO; });
  // Title and axis texts only invalidate the plot, without reading the axis limits again.
  for (ControlId id : {IDC_FP_TITLE, IDC_FP_XTEXT, IDC_FP_YTEXT}) {
    MapNotification(id, NOTIFY_CHANGE, &Cwm_FUNCPLOTDlg::InvalidatePlot);
  }
  MapCommand(IDC_FP_HELP, &Cwm_FUNCPLOTDlg::ShowMouseZoomHelp);
  MapCommand(IDC_FP_INITIALIZE, &Cwm_FUNCPLOTDlg::FuncPlotInitialize);
  const ControlId margins[4] = {IDC_FP_MARGIN_0, IDC_FP_MARGIN_2, IDC_FP_MARGIN_5, IDC_FP_MARGIN_10};
  for (int i = 0; i < 4; ++i) {
    // i is captured by value for the same reason as t above. ApplyAutoscaleMargin re-checks the
    // radios from g_MarginIndex and replots.
    MapHandler(margins[i], NOTIFY_CLICKED, [this, i] {
      g_MarginIndex = i;
      ApplyAutoscaleMargin();
    });
  }
  MapLoggerHandlers();
  MapDataHandlers();
}

// Chooses the named-plot file by language: the Norwegian file when g_LanguageCode is
// kLanguageNorwegian, the English one otherwise.
std::string Cwm_FUNCPLOTDlg::NamedPlotFile() {
  return g_LanguageCode == kLanguageNorwegian ? "dats\\datfiles\\atomdata\\noplot.dat"
                                              : "dats\\datfiles\\atomdata\\enplot.dat";
}

// The lists are filled before ShowPlotOptions runs, because it selects the model row from
// g_FitModelCode and that row must already exist. Returns 1.
int Cwm_FUNCPLOTDlg::UserInit() {
  SetBackgroundBrush(0xFFFFFF);
  plotEditor_->Load();
  // The current and previous four plot limits both start at 0.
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
  // ShowPlotOptions also replots through ApplyAutoscaleMargin, so the plot is drawn before
  // InitLoggerPanel runs.
  ShowPlotOptions();
  InitLoggerPanel();
  return 1;
}

// Normalises the stored plot and logger options to the values the controls can show, then checks
// the controls to match. It is called at start and again after Initialize reloads the settings.
void Cwm_FUNCPLOTDlg::ShowPlotOptions() {
  CheckDlgButton(IDC_FP_POINTS, g_ShowPoints == 1);
  CheckDlgButton(IDC_FP_GRID, g_ShowGrid == 1);
  CheckDlgButton(IDC_FP_FRAME, g_ShowFrame == 1);
  CheckDlgButton(IDC_FP_DERIV_Y, g_DerivativeMode == 0);
  CheckDlgButton(IDC_FP_DERIV_Y1, g_DerivativeMode == 1);
  CheckDlgButton(IDC_FP_DERIV_Y2, g_DerivativeMode == 2);
  // Any value other than 1 counts as degrees and is stored as 0.
  if (g_UseRadians != 1) g_UseRadians = 0;
  CheckDlgButton(IDC_FP_RADIANS, g_UseRadians);
  // Any value outside 0..2 becomes 3, which leaves both show boxes unchecked (data and function
  // hidden). For example, 7 becomes 3 and 3 stays 3.
  if (g_PlotShowMode < 0 || g_PlotShowMode > 2) g_PlotShowMode = 3;
  CheckDlgButton(IDC_FP_SHOW_DATA, g_PlotShowMode == 0 || g_PlotShowMode == 2);
  CheckDlgButton(IDC_FP_SHOW_FUNCTION, g_PlotShowMode == 0 || g_PlotShowMode == 1);
  // Any nonzero value counts as off and is stored as 1, so the toggle's 0/1 logic holds.
  if (g_IntegralOff != 0) g_IntegralOff = 1;
  CheckDlgButton(IDC_FP_INTEGRAL_ON, g_IntegralOff == 0);
  ApplyAutoscaleMargin();
  if (g_GridLineSolid != 0) g_GridLineSolid = 1;
  CheckDlgButton(IDC_FP_DOTTED, g_GridLineSolid == 0);
  // A code above FIT_CUBIC gives row -1 here.
  GetDlgItem(IDC_FP_MODEL)->SetCurSel(RowOfModelCode(g_FitModelCode));
  // The logger's fixed limits are cleared to PLOT_NOT_SET on every call, including after
  // Initialize.
  for (float& limit : g_LoggerFixedLimits) limit = PLOT_NOT_SET;
  CheckDlgButton(IDC_FP_ADVANCED, g_LoggerAdvanced == 1);
  CheckDlgButton(IDC_FP_REPLACE_OLD, g_LoggerReplaceOld == 1);
  // Replace-old and stop-after are shown as two sides of one flag: exactly one of them is checked.
  CheckDlgButton(IDC_FP_STOP_AFTER, g_LoggerReplaceOld != 1);
  // The settings file or a named plot may hold a logger value out of its
  // range (an interval of 0): the fields show it held to the range, as
  // Start reads them, so the program never offers a value it refuses.
  g_LoggerIntervalMs = std::clamp(g_LoggerIntervalMs / 1000, 1, 9999) * 1000;
  g_LoggerParameter = std::clamp(g_LoggerParameter, 1, 9);
  g_LoggerMaxPoints = std::clamp(g_LoggerMaxPoints, 3, 1000);
  SetDlgItemText(IDC_FP_INTERVAL, FormatNumber("%.0f", g_LoggerIntervalMs / 1000));
  SetDlgItemText(IDC_FP_PARAMETER, std::to_string(g_LoggerParameter));
  SetDlgItemText(IDC_FP_MAX_POINTS, std::to_string(g_LoggerMaxPoints));
}

// Checks the radio of g_MarginIndex, sets the autoscale margin fraction and replots with the axis
// limits read again.
void Cwm_FUNCPLOTDlg::ApplyAutoscaleMargin() {
  const ControlId radios[4] = {IDC_FP_MARGIN_0, IDC_FP_MARGIN_2, IDC_FP_MARGIN_5, IDC_FP_MARGIN_10};
  const float fractions[4] = {0.0f, 0.01f, 0.025f, 0.05f};
  for (int i = 0; i < 4; ++i) CheckDlgButton(radios[i], g_MarginIndex == i);
  g_AutoscaleMargin =
      g_MarginIndex >= 0 && g_MarginIndex <= 3 ? fractions[g_MarginIndex] : g_MarginIndex * 0.01f;
  ReadAxisLimitsAndReplot();
}

// Returns the window to its starting state. It stops a running logger, clears the logger, zoom and
// function state and empties the text fields and the port list. It then reloads the settings and
// shows them.
void Cwm_FUNCPLOTDlg::FuncPlotInitialize() {
  g_LoggerOn = 0;
  CheckDlgButton(IDC_FP_LOGGER_ON, 0);
  // LoggerStartStop is called only when the logger runs, to stop it. The logger box is cleared
  // again after the stop.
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
  for (ControlId id : {IDC_FP_XMIN, IDC_FP_XMAX, IDC_FP_YMIN, IDC_FP_YMAX, IDC_FP_TITLE, IDC_FP_XTEXT,
                       IDC_FP_YTEXT, IDC_FP_PLOT_NAME, IDC_FP_DATA, IDC_FP_FUNCTION, IDC_FP_GXY,
                       IDC_FP_CONDITION_VALUE, IDC_FP_LOGGER_YMIN, IDC_FP_LOGGER_YMAX}) {
    SetDlgItemText(id, "");
  }
  GetDlgItem(IDC_FP_COM_PORT)->ResetContent();
  // The logger-on value held before LoadSettings is put back after ShowPlotOptions. A value the
  // settings file holds therefore never switches the logger on here.
  const int keptLoggerOn = g_LoggerOn;
  LoadSettings();
  ShowPlotOptions();
  g_LoggerOn = keptLoggerOn;
  LoggerEnableControls();
  // Set after LoadSettings, so the condition always ends off whatever the settings held.
  g_LoggerCondition = 0;
  GetDlgItem(IDC_FP_CONDITION)->SetCurSel(0);
}

// Checks the radio of the chosen derivative (0 is Y, 1 is Y', 2 is Y'') and forces autoscale
// before replotting.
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
  // A row of -1, when nothing is selected, keeps the stored model code, but the plot is still
  // redrawn.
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
  // The text is the same in both languages. It is shown with the edition caption in a box with
  // only an OK button.
  ShowMessageBox(this, text, EditionCaption(true), MB_OK);
}
