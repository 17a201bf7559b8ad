/*
 * Runs the ternary plot's dialog. A generated base binds each template control to a wrapper object
 * by role and styles it. The window class maps every button, radio group, combo and text edit to a
 * handler that changes the shared ternary state and then invalidates the plot rectangle; no
 * handler draws. OnPaint reads the size levels, texts and the current set's data from the
 * controls, parses the points and passes them to DrawTernaryPlot, while SyncControlsFromSettings
 * copies the state back into check boxes, radios and combos. The edit shows only the current set's
 * data, and the other sets' texts are kept in g_PlotDataText, so a set switch must save the old
 * text before it loads the new one.
 */
#include "ternaryplot/triplot.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "plots/plotdatabox.h"
#include "plots/plotgeom.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "shell/looks.h"
#include "shell/recordfile.h"
#include "ternaryplot/tripaint.h"
#include "ternaryplot/tristate.h"

using namespace ternary;

namespace {

// ---- Controls by role (ids of the template) ----

const ControlId kBoldButtons[] = {IDC_TP_CALCULATE,
                                  IDC_TP_BEFORE,
                                  IDC_TP_AFTER,
                                  IDC_TP_REPLACE,
                                  IDC_TP_DELETE_EXPERIMENT,
                                  IDC_TP_DELETE,
                                  IDC_TP_NORMALIZE,
                                  IDC_CANCEL,
                                  IDC_TP_INITIALIZE,
                                  IDC_TP_CONNECT,
                                  IDC_TP_GROUP_SPLINES,
                                  IDC_TP_GRID,
                                  IDC_TP_PERCENT,
                                  IDC_TP_GROUP_NAME,
                                  IDC_TP_GROUP_EDIT_LIST,
                                  IDC_TP_GROUP_SAVE,
                                  IDC_TP_SCALE,
                                  IDC_TP_SCALE_NUMBERS,
                                  IDC_TP_GROUP_LEGEND_SIZE,
                                  IDC_TP_DOTTED,
                                  IDC_TP_SHOW_FILLS,
                                  IDC_TP_SHOW_SPLINES,
                                  IDC_TP_SHOW_POINTS,
                                  IDC_TP_ANGLED,
                                  IDC_TP_EXTENDED,
                                  IDC_TP_TEN_STEP,
                                  IDC_TP_CROSS_AB,
                                  IDC_TP_CROSS_AC,
                                  IDC_TP_CROSS_BC,
                                  IDC_TP_LEGEND_FRAME,
                                  IDC_TP_VIEW_COORDINATES,
                                  IDC_TP_FILL_COLOR_MODE,
                                  IDC_TP_WIDTH_GROUP,
                                  IDC_TP_PERCENT_SIGN,
                                  IDC_TP_POLY,
                                  IDC_TP_SYMBOL_SIZE1,
                                  IDC_TP_SYMBOL_SIZE2,
                                  IDC_TP_SYMBOL_SIZE3,
                                  IDC_TP_SYMBOL_SIZE4,
                                  IDC_TP_LEGEND_SIZE1};
// BindControls and StyleControls walk each role table by index, and the constructor sizes each
// wrapper vector from the matching table, so wrapper i always belongs to id i. Adding an id to a
// table therefore adds its wrapper, binding and style with no other change.
const ControlId kBoldLabels[] = {IDC_TP_LABEL_DATA,        IDC_TP_LABEL_CORNERS,     IDC_TP_LABEL_ANGLED_TEXT,
                                 IDC_TP_LABEL_TITLE,       IDC_TP_LABEL_SYMBOL_SIZE, IDC_TP_LABEL_FRAME_WIDTH,
                                 IDC_TP_LABEL_ARROW_WIDTH, IDC_TP_LABEL_DATA_SET,    IDC_TP_LABEL_LEGEND_TEXT,
                                 IDC_TP_LABEL_INTERPOLATE, IDC_TP_LABEL_INTERP_WIDTH};
// These radios only receive StyleStandard. Their click handlers come from the radio group tables
// further down, which list many of the same ids again.
const ControlId kPlainRadios[] = {
    IDC_TP_SET1,          IDC_TP_SET2,          IDC_TP_SET3,          IDC_TP_SET4,
    IDC_TP_SET5,          IDC_TP_SET6,          IDC_TP_TITLE_SIZE1,   IDC_TP_TITLE_SIZE2,
    IDC_TP_TITLE_SIZE3,   IDC_TP_TITLE_SIZE4,   IDC_TP_CORNER_SIZE1,  IDC_TP_CORNER_SIZE2,
    IDC_TP_CORNER_SIZE3,  IDC_TP_CORNER_SIZE4,  IDC_TP_AXIS_SIZE1,    IDC_TP_AXIS_SIZE2,
    IDC_TP_AXIS_SIZE3,    IDC_TP_AXIS_SIZE4,    IDC_TP_LABEL_SIZE1,   IDC_TP_LABEL_SIZE2,
    IDC_TP_LABEL_SIZE3,   IDC_TP_LABEL_SIZE4,   IDC_TP_LABEL_SIZE5,   IDC_TP_LABEL_SIZE6,
    IDC_TP_INTERP_WIDTH1, IDC_TP_INTERP_WIDTH2, IDC_TP_INTERP_WIDTH3, IDC_TP_INTERP_WIDTH4,
    IDC_TP_INTERP_WIDTH5, IDC_TP_INTERP_WIDTH6, IDC_TP_CURVE_WIDTH1,  IDC_TP_CURVE_WIDTH2,
    IDC_TP_CURVE_WIDTH3,  IDC_TP_CURVE_WIDTH4,  IDC_TP_CURVE_WIDTH5,  IDC_TP_CURVE_WIDTH6,
    IDC_TP_SCALE_SIZE1,   IDC_TP_SCALE_SIZE2,   IDC_TP_SCALE_SIZE3,   IDC_TP_SCALE_SIZE4,
    IDC_TP_FRAME_WIDTH1,  IDC_TP_FRAME_WIDTH2,  IDC_TP_FRAME_WIDTH3,  IDC_TP_FRAME_WIDTH4,
    IDC_TP_ARROW_WIDTH1,  IDC_TP_ARROW_WIDTH2,  IDC_TP_ARROW_WIDTH3,  IDC_TP_ARROW_WIDTH4,
    IDC_TP_LEGEND_SIZE2,  IDC_TP_LEGEND_SIZE3,  IDC_TP_LEGEND_SIZE4,  IDC_TP_GROUP_TEXTS};
// Panels are bound and styled like the labels but get no handler.
const ControlId kPanels[] = {IDC_TP_PANEL, IDC_TP_GROUP_AXES};
// One edit or combo with the font StyleControls creates for it: height is the first argument of
// CreateControlFont, and pitchAndFamily is narrowed to unsigned char.
struct FontedControl {
  ControlId id;
  int height;
  int pitchAndFamily;
};
// Edits and combos with their "Helv" fonts (0 default pitch, 34 variable
// pitch of the Swiss family).
const FontedControl kEdits[] = {{IDC_TP_EXPERIMENT_NAME, -11, 0}, {IDC_TP_CORNER_A, -11, 0},
                                {IDC_TP_CORNER_B, -11, 0},        {IDC_TP_CORNER_C, -11, 0},
                                {IDC_TP_LEGEND_TEXT, -11, 0},     {IDC_TP_TITLE, -11, 0},
                                {IDC_TP_DATA, -11, 34},           {IDC_TP_AXIS_A, -12, 0},
                                {IDC_TP_AXIS_B, -12, 0},          {IDC_TP_AXIS_C, -12, 0}};
// Combos use the same font scheme as the edits; the interpolation combos take the variable pitch
// value 34.
const FontedControl kCombos[] = {{IDC_TP_CURVE, -11, 0},         {IDC_TP_CURVE_COLOR, -11, 0},
                                 {IDC_TP_MODE, -11, 0},          {IDC_TP_SET_STYLE, -11, 0},
                                 {IDC_TP_INTERP_COLOR, -11, 34}, {IDC_TP_INTERPOLATION, -11, 34}};
// A button drawn from images: picture is passed as the first state image and the other three
// states get empty names.
struct PictureButton {
  ControlId id;
  const char* picture;
};
const PictureButton kPictures[] = {
    {IDC_TP_COPY, "TRICOPY"}, {IDC_TP_HELP, "TERNARY2"}, {IDC_TP_PRINT, "TBPRINT"}};
// The input controls whose colour hook answers no colour (system colours).
const ControlId kHookedControls[] = {
    IDC_TP_EXPERIMENTS,   IDC_TP_CURVE,           IDC_TP_AXIS_A,   IDC_TP_AXIS_B,      IDC_TP_AXIS_C,
    IDC_TP_CORNER_A,      IDC_TP_CORNER_B,        IDC_TP_CORNER_C, IDC_TP_LEGEND_TEXT, IDC_TP_CURVE_COLOR,
    IDC_TP_TITLE,         IDC_TP_EXPERIMENT_NAME, IDC_TP_MODE,     IDC_TP_SET_STYLE,   IDC_TP_DATA,
    IDC_TP_INTERPOLATION, IDC_TP_INTERP_COLOR};

// A replacement caption. UserInit applies these only when the language is English; any other
// language keeps the template's captions.
struct EnglishText {
  ControlId id;
  const char* text;
};
const EnglishText kEnglishTexts[] = {{IDC_TP_BEFORE, "Before"},
                                     {IDC_TP_AFTER, "After"},
                                     {IDC_TP_REPLACE, "Replace"},
                                     {IDC_TP_DELETE_EXPERIMENT, "Delete"},
                                     {IDC_TP_GROUP_NAME, "Name (experiment)"},
                                     {IDC_TP_GROUP_EDIT_LIST, "Edit list box"},
                                     {IDC_TP_GROUP_SAVE, "Save"},
                                     {IDC_TP_CALCULATE, "Calculate"},
                                     {IDC_TP_LABEL_TITLE, "Title"},
                                     {IDC_TP_TITLE_SIZE3, "T-Size"},
                                     {IDC_TP_CORNER_SIZE3, "ABC-Size"},
                                     {IDC_TP_LABEL_ANGLED_TEXT, "Angled text"},
                                     {IDC_TP_AXIS_SIZE4, "Size"},
                                     {IDC_TP_LABEL_DATA, "A(%)  B(%)  Text    -    Size"},
                                     {IDC_TP_CONNECT, "Connect"},
                                     {IDC_TP_DELETE, "Delete"},
                                     {IDC_TP_GROUP_SPLINES, "Splines/Poly&&Fill"},
                                     {IDC_TP_SHOW_SPLINES, "Splines"},
                                     {IDC_TP_SHOW_FILLS, "Fill colors"},
                                     {IDC_TP_SHOW_POINTS, "Spline/fill points"},
                                     {IDC_TP_GRID, "Grid"},
                                     {IDC_TP_DOTTED, "Dot"},
                                     {IDC_TP_SCALE, "Scale"},
                                     {IDC_TP_SCALE_NUMBERS, "#Scale"},
                                     {IDC_TP_TEN_STEP, "10Step"},
                                     {IDC_TP_EXTENDED, "Extended"},
                                     {IDC_TP_ANGLED, "Angled"},
                                     {IDC_TP_CROSS_BC, "BC Cross Plot"},
                                     {IDC_TP_GROUP_LEGEND_SIZE, "Legend  Size"},
                                     {IDC_TP_NORMALIZE, "Normalize"},
                                     {IDC_CANCEL, "Close"}};

// The two entries of IDC_TP_MODE. SelectEditMode treats selection 1 as fill mode and every other
// selection as spline/poly mode.
const char* const kModesEn[] = {"spline/poly mode", "Fill mode"};
const char* const kModesNo[] = {"Splinemodus", "Fyllmodus"};
// Entries 0 to 2 set the symbol mode of the current set. Entries 3 to 5 are the same modes marked
// "(all)": SelectSetStyle subtracts 3 and writes the result to every set.
const char* const kSymbolModesEn[] = {"Symbol",      "Symbol+Line",      "Line",
                                      "Symbol(all)", "Symbol+Line(all)", "Line(all)"};
const char* const kSymbolModesNo[] = {"Symbol",       "Symbol+Linje",       "Linje",
                                      "Symbol(alle)", "Symbol+Linje(alle)", "Linje(alle)"};
// Entries 0 and 1 switch the current set's interpolation off or on. Entries 2 and 3 write 0 or 1
// to every set, and SelectInterpolation then moves the selection back to 0 or 1.
const char* const kInterpolations[] = {"Deactivate(d)", "Nat.cub.spline", "Deactivate(all)",
                                       "Nat.cub.spline(all)"};

// Radio groups, the button of value i at index i.
const ControlId kSetRadios[PLOT_SET_COUNT] = {IDC_TP_SET1, IDC_TP_SET2, IDC_TP_SET3,
                                              IDC_TP_SET4, IDC_TP_SET5, IDC_TP_SET6};
// In every size and width group below, button i is the button at index i. A value outside the
// group's range checks no button.
const ControlId kScaleSizeRadios[] = {IDC_TP_SCALE_SIZE1, IDC_TP_SCALE_SIZE2, IDC_TP_SCALE_SIZE3,
                                      IDC_TP_SCALE_SIZE4};
const ControlId kTitleSizeRadios[] = {IDC_TP_TITLE_SIZE1, IDC_TP_TITLE_SIZE2, IDC_TP_TITLE_SIZE3,
                                      IDC_TP_TITLE_SIZE4};
const ControlId kCornerSizeRadios[] = {IDC_TP_CORNER_SIZE1, IDC_TP_CORNER_SIZE2, IDC_TP_CORNER_SIZE3,
                                       IDC_TP_CORNER_SIZE4};
const ControlId kAxisSizeRadios[] = {IDC_TP_AXIS_SIZE1, IDC_TP_AXIS_SIZE2, IDC_TP_AXIS_SIZE3,
                                     IDC_TP_AXIS_SIZE4};
const ControlId kSymbolSizeRadios[] = {IDC_TP_SYMBOL_SIZE1, IDC_TP_SYMBOL_SIZE2, IDC_TP_SYMBOL_SIZE3,
                                       IDC_TP_SYMBOL_SIZE4};
const ControlId kLabelSizeRadios[] = {IDC_TP_LABEL_SIZE1, IDC_TP_LABEL_SIZE2, IDC_TP_LABEL_SIZE3,
                                      IDC_TP_LABEL_SIZE4, IDC_TP_LABEL_SIZE5, IDC_TP_LABEL_SIZE6};
const ControlId kLegendSizeRadios[] = {IDC_TP_LEGEND_SIZE1, IDC_TP_LEGEND_SIZE2, IDC_TP_LEGEND_SIZE3,
                                       IDC_TP_LEGEND_SIZE4};
// Frame, curve and interpolation widths are stored one above their button index (1..4 or 1..6), so
// the click handlers add one and SyncControlsFromSettings subtracts one. The size groups store the
// index itself.
const ControlId kFrameWidthRadios[] = {IDC_TP_FRAME_WIDTH1, IDC_TP_FRAME_WIDTH2, IDC_TP_FRAME_WIDTH3,
                                       IDC_TP_FRAME_WIDTH4};
const ControlId kArrowWidthRadios[] = {IDC_TP_ARROW_WIDTH1, IDC_TP_ARROW_WIDTH2, IDC_TP_ARROW_WIDTH3,
                                       IDC_TP_ARROW_WIDTH4};
const ControlId kCurveWidthRadios[] = {IDC_TP_CURVE_WIDTH1, IDC_TP_CURVE_WIDTH2, IDC_TP_CURVE_WIDTH3,
                                       IDC_TP_CURVE_WIDTH4, IDC_TP_CURVE_WIDTH5, IDC_TP_CURVE_WIDTH6};
const ControlId kInterpWidthRadios[] = {IDC_TP_INTERP_WIDTH1, IDC_TP_INTERP_WIDTH2, IDC_TP_INTERP_WIDTH3,
                                        IDC_TP_INTERP_WIDTH4, IDC_TP_INTERP_WIDTH5, IDC_TP_INTERP_WIDTH6};
// The curve controls that fill mode hides.
const ControlId kCurveControls[] = {IDC_TP_WIDTH_GROUP,  IDC_TP_CURVE_WIDTH1, IDC_TP_CURVE_WIDTH2,
                                    IDC_TP_CURVE_WIDTH3, IDC_TP_CURVE_WIDTH4, IDC_TP_CURVE_WIDTH5,
                                    IDC_TP_CURVE_WIDTH6, IDC_TP_CONNECT,      IDC_TP_POLY};

// SelectDataSet keeps at most this many characters of the data edit when it saves a set. OnPaint
// and Calculate cut the same text to PLOT_TEXT_READ instead.
constexpr std::size_t kDataTextMax = 30005;
// CopyField writes max + 1 bytes, including the terminator, so this limit and kFieldReadMax must
// stay below TEXT_FIELD.
constexpr std::size_t kLegendTextMax = 251;
constexpr std::size_t kFieldReadMax = 252;  // the texts the paint reads

// The entry texts, deletion texts and paint warning test for Norwegian. UserInit and
// FillSetStyleCombo test for English instead. As a result, any third language code gets English
// entry texts but the Norwegian title and mode names.
bool Norwegian() { return g_LanguageCode == kLanguageNorwegian; }

// The settings toggles: "1 -> 0, else 1" or "0 -> 1, else 0".
int FlipFromOne(int v) { return v == 1 ? 0 : 1; }
// FlipFromOne maps 1 to 0 and any other value to 1, while FlipFromZero maps 0 to 1 and any other
// value to 0. For example, a stored 2 becomes 1 under FlipFromOne and 0 under FlipFromZero, so an
// out-of-range setting returns to 0 or 1 after one click.
int FlipFromZero(int v) { return v == 0 ? 1 : 0; }

// Truncates to at most max bytes. Shorter text, including empty text, is returned unchanged.
std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// Copies the cut text and its terminating zero. Bytes of the field beyond the terminator keep
// their previous contents.
void CopyField(char (&field)[TEXT_FIELD], const std::string& text, std::size_t max) {
  std::string cut = Cut(text, max);
  std::memcpy(field, cut.c_str(), cut.size() + 1);
}

}  // namespace

// ---- The generated base ----------------------------------------------------------------

Cwm_TRIPLOTBaseDlg::Cwm_TRIPLOTBaseDlg(const char* name, VWindow* parent)
    : CSimModalDlg(name, parent),
      m_BoldButtons(std::size(kBoldButtons)),
      m_BoldLabels(std::size(kBoldLabels)),
      m_Radios(std::size(kPlainRadios)),
      m_Panels(std::size(kPanels)),
      m_Edits(std::size(kEdits)),
      m_Combos(std::size(kCombos)),
      m_Pictures(std::size(kPictures)),
      m_LegendPictures(3 * PLOT_SET_COUNT) {}

// Subclasses each control in table order. The 3 * PLOT_SET_COUNT legend pictures follow the
// experiments list.
void Cwm_TRIPLOTBaseDlg::BindControls() {
  for (std::size_t i = 0; i < m_BoldButtons.size(); ++i)
    m_BoldButtons[i].SubclassDlgItem(kBoldButtons[i], this);
  for (std::size_t i = 0; i < m_BoldLabels.size(); ++i) m_BoldLabels[i].SubclassDlgItem(kBoldLabels[i], this);
  for (std::size_t i = 0; i < m_Radios.size(); ++i) m_Radios[i].SubclassDlgItem(kPlainRadios[i], this);
  for (std::size_t i = 0; i < m_Panels.size(); ++i) m_Panels[i].SubclassDlgItem(kPanels[i], this);
  for (std::size_t i = 0; i < m_Edits.size(); ++i) m_Edits[i].SubclassDlgItem(kEdits[i].id, this);
  for (std::size_t i = 0; i < m_Combos.size(); ++i) m_Combos[i].SubclassDlgItem(kCombos[i].id, this);
  m_Experiments.SubclassDlgItem(IDC_TP_EXPERIMENTS, this);
  for (std::size_t i = 0; i < m_Pictures.size(); ++i) m_Pictures[i].SubclassDlgItem(kPictures[i].id, this);
  for (std::size_t i = 0; i < m_LegendPictures.size(); ++i) {
    // Legend picture i is the control at offset i from IDC_TP_LEGEND_PICTURE, with i = 3 * set +
    // j, the same index StyleControls uses to name its image.
    m_LegendPictures[i].SubclassDlgItem(ControlIdAfter(IDC_TP_LEGEND_PICTURE, static_cast<int>(i)), this);
  }
}

void Cwm_TRIPLOTBaseDlg::StyleControls() {
  SetBackgroundBrush(0xFFFFFF);  // the plot is drawn on white
  // Every argument is zero except the height, the weight 400, the pitch and family byte and the
  // face name.
  auto helv = [](CSimColorControl& c, int height, int pitchAndFamily) {
    c.CreateControlFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(pitchAndFamily),
                        "Helv");
  };
  // Each listed button gets Arial bold. Only the ones that are not push buttons, such as the check
  // boxes and the bold radios, also get the standard style.
  for (CUserButton& b : m_BoldButtons) {
    ArialBold(b);
    if (b.Control()->Kind() != ControlKind::PushButton) StyleStandard(b);
  }
  for (CUserStatic& s : m_BoldLabels) StyleStandardBold(s);
  for (CUserButton& b : m_Radios) StyleStandard(b);
  for (CUserStatic& s : m_Panels) StyleStandard(s);
  for (std::size_t i = 0; i < m_Edits.size(); ++i)
    helv(m_Edits[i], kEdits[i].height, kEdits[i].pitchAndFamily);
  for (std::size_t i = 0; i < m_Combos.size(); ++i)
    helv(m_Combos[i], kCombos[i].height, kCombos[i].pitchAndFamily);
  helv(m_Experiments, -11, 0);
  // The pictures use the order of kPictures, the same order in which BindControls bound them.
  for (std::size_t i = 0; i < m_Pictures.size(); ++i) {
    m_Pictures[i].SetStateImages(kPictures[i].picture, "", "", "", 1, 2);
  }
  // Image names take the set number from 1 and the picture number from 0. For example, k = 1 and j
  // = 2 gives "LEG22" for wrapper 5.
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    for (int j = 0; j < 3; ++j) {
      const std::string name = "LEG" + std::to_string(k + 1) + std::to_string(j);
      m_LegendPictures[3 * k + j].SetImage(name.c_str(), 1, 1);
    }
  }
}

// Returns 0 for any id in kHookedControls and -1 for every other id. The colours argument is never
// read or written.
int Cwm_TRIPLOTBaseDlg::ColorHook(ControlId id, VControlColors*) {
  for (ControlId hooked : kHookedControls) {
    if (hooked == id) return 0;
  }
  return -1;
}

// ---- The window ------------------------------------------------------------------------

VALDRO_REGISTER_DIALOG(Cwm_TRIPLOTDlg, "TRIPLOT");

namespace {

// Checks button `value` of a group and clears the others; a value outside
// the group clears them all.
void CheckRadioGroup(VDialog* d, const ControlId* ids, int count, int value) {
  for (int i = 0; i < count; ++i) d->CheckDlgButton(ids[i], i == value ? 1 : 0);
}
// Takes the count from the array's type so the caller cannot pass a wrong one. The RadioGroup
// table in the constructor passes its counts explicitly instead.
template <std::size_t N>
void CheckRadioGroup(VDialog* d, const ControlId (&ids)[N], int value) {
  CheckRadioGroup(d, ids, static_cast<int>(N), value);
}

}  // namespace

// Maps every command and notification once. Each state-changing handler ends with InvalidatePlot,
// so the change reaches the screen through OnPaint.
Cwm_TRIPLOTDlg::Cwm_TRIPLOTDlg(const char* name, VWindow* parent) : Cwm_TRIPLOTBaseDlg(name, parent) {
  MapCommand(IDC_TP_CALCULATE, &Cwm_TRIPLOTDlg::TernaryPlotCalculate);
  MapCommand(IDC_TP_INITIALIZE, &Cwm_TRIPLOTDlg::InitializeTernaryPlot);
  MapCommand(IDC_TP_SYNC, &Cwm_TRIPLOTDlg::SyncControlsFromSettings);
  MapCommand(IDC_TP_DELETE, &Cwm_TRIPLOTDlg::DeleteCurveOrSeed);
  MapCommand(IDC_TP_NORMALIZE, &Cwm_TRIPLOTDlg::NormalizeAbcValues);
  MapCommand(IDC_TP_HELP, &Cwm_TRIPLOTDlg::ShowTernaryHelp);
  MapCommand(IDC_TP_COPY, &Cwm_TRIPLOTDlg::TernaryPlotPrintOrCopy);
  MapCommand(IDC_TP_PRINT, &Cwm_TRIPLOTDlg::PrintTernaryPlot);
  // A selection in the experiment list loads the chosen record through LoadTernaryPlotRecord.
  experiments_.MapHandlers([this] { LoadTernaryPlotRecord(); });

  // Check boxes that flip one setting.
  struct Toggle {
    ControlId id;
    int* value;
    int (*flip)(int);
  };
  // Each check box is checked in SyncControlsFromSettings when its value is 1, except
  // IDC_TP_TEN_STEP, which is checked when g_TernaryCoarseGrid is 0. The Ten-step box therefore
  // shows the inverse of its setting.
  const Toggle toggles[] = {
      {IDC_TP_SCALE_NUMBERS, &g_TernaryScaleNumbers, FlipFromOne},
      {IDC_TP_DOTTED, &g_TernaryDottedGrid, FlipFromOne},
      {IDC_TP_SHOW_FILLS, &g_TernaryShowFillColors, FlipFromOne},
      {IDC_TP_SHOW_SPLINES, &g_TernaryShowSplines, FlipFromOne},
      {IDC_TP_SHOW_POINTS, &g_TernaryShowSplinePoints, FlipFromOne},
      {IDC_TP_ANGLED, &g_TernaryAngledScale, FlipFromZero},
      {IDC_TP_EXTENDED, &g_TernaryExtendedScale, FlipFromZero},
      {IDC_TP_TEN_STEP, &g_TernaryCoarseGrid, FlipFromZero},
      {IDC_TP_CROSS_AB, &g_TernaryCrossPlotAB, FlipFromZero},
      {IDC_TP_CROSS_AC, &g_TernaryCrossPlotAC, FlipFromZero},
      {IDC_TP_CROSS_BC, &g_TernaryCrossPlotBC, FlipFromZero},
      {IDC_TP_LEGEND_FRAME, &g_TernaryLegendFrame, FlipFromOne},
  };
  // The lambda captures t by value because the toggles array is local and ends with the
  // constructor; a capture by reference would leave every handler pointing at a destroyed entry.
  for (const Toggle& t : toggles) {
    MapHandler(t.id, NOTIFY_CLICKED, [this, t] {
      *t.value = t.flip(*t.value);
      InvalidatePlot();
    });
  }
  // Turning coordinate viewing on or off also clears g_TernaryInsideTriangle, so the next paint
  // starts without an inside-triangle flag left from earlier mouse positions.
  MapHandler(IDC_TP_VIEW_COORDINATES, NOTIFY_CLICKED, [this] {
    g_TernaryViewCoordinates = FlipFromOne(g_TernaryViewCoordinates);
    g_TernaryInsideTriangle = 0;
    InvalidatePlot();
  });
  // The set style combo holds either colours or symbol modes depending on this flag, so it is
  // refilled before the repaint.
  MapHandler(IDC_TP_FILL_COLOR_MODE, NOTIFY_CLICKED, [this] {
    g_TernaryFillColorMode = FlipFromOne(g_TernaryFillColorMode);
    FillSetStyleCombo();
    InvalidatePlot();
  });
  // Grid and Scale share line 85: 0 nothing, 1 grid, 2 grid and scale, 3 scale.
  MapHandler(IDC_TP_GRID, NOTIFY_CLICKED, [this] {
    // Grid flips the grid half of the shared mode: 0 and 1 swap, and 2 and 3 swap. For example,
    // mode 2 (grid and scale) becomes 3 (scale only). Scale below swaps 0 with 3 and 1 with 2. A
    // mode outside 0..3 is left as it is, but the plot is still invalidated.
    static const int next[4] = {1, 0, 3, 2};
    const int v = g_TernaryGridScaleMode;
    if (v >= 0 && v <= 3) g_TernaryGridScaleMode = next[v];
    InvalidatePlot();
  });
  MapHandler(IDC_TP_SCALE, NOTIFY_CLICKED, [this] {
    static const int next[4] = {3, 2, 1, 0};
    const int v = g_TernaryGridScaleMode;
    if (v >= 0 && v <= 3) g_TernaryGridScaleMode = next[v];
    InvalidatePlot();
  });
  MapHandler(IDC_TP_PERCENT, NOTIFY_CLICKED, [this] {
    g_TernaryPercentScale = FlipFromZero(g_TernaryPercentScale);
    // The percent sign box is shown only while the percent scale is 1, which matches what
    // SyncControlsFromSettings does.
    GetDlgItem(IDC_TP_PERCENT_SIGN)->ShowWindow(g_TernaryPercentScale == 1 ? SW_SHOW : SW_HIDE);
    InvalidatePlot();
  });
  MapHandler(IDC_TP_PERCENT_SIGN, NOTIFY_CLICKED, [this] {
    // A click counts only while the percent scale is on; otherwise the sign setting stays
    // unchanged.
    if (g_TernaryPercentScale == 1) g_TernaryScalePercentSign = FlipFromOne(g_TernaryScalePercentSign);
    InvalidatePlot();
  });
  MapHandler(IDC_TP_CONNECT, NOTIFY_CLICKED, [this] {
    // Connect and Poly always act on the current curve, even in fill mode, where these controls
    // are hidden.
    PlotCurve& c = g_TernaryCurves[g_TernaryCurrentCurve];
    c.Connect = FlipFromZero(c.Connect);
    InvalidatePlot();
  });
  MapHandler(IDC_TP_POLY, NOTIFY_CLICKED, [this] {
    PlotCurve& c = g_TernaryCurves[g_TernaryCurrentCurve];
    c.Poly = FlipFromZero(c.Poly);
    InvalidatePlot();
  });

  // Radio groups that set one value.
  struct RadioGroup {
    const ControlId* ids;
    int count;
    int* target;
    int first;  // value of the first button
  };
  // Every group starts at value 0, so the stored value equals the button index. Each count matches
  // the length of its table.
  const RadioGroup groups[] = {
      {kScaleSizeRadios, 4, &g_TernaryScaleTextSize, 0}, {kCornerSizeRadios, 4, &g_TernaryCornerNameSize, 0},
      {kAxisSizeRadios, 4, &g_TernaryAxisTextSize, 0},   {kSymbolSizeRadios, 4, &g_TernarySymbolSize, 0},
      {kLabelSizeRadios, 6, &g_TernaryLabelSize, 0},     {kLegendSizeRadios, 4, &g_TernaryLegendSize, 0},
      {kArrowWidthRadios, 4, &g_TernaryArrowWidth, 0},
  };
  for (const RadioGroup& g : groups) {
    for (int i = 0; i < g.count; ++i) {
      // The group and index are captured by value for the same reason as the toggles. Rechecking
      // the whole group keeps exactly one button checked.
      MapHandler(g.ids[i], NOTIFY_CLICKED, [this, g, i] {
        *g.target = g.first + i;
        CheckRadioGroup(this, g.ids, g.count, i);
        InvalidatePlot();
      });
    }
  }
  // Frame width and title size go through SelectFrameWidth and SelectTitleSize so
  // SyncControlsFromSettings can reuse them. Frame button i stores the width i + 1, and title
  // button i stores the level i.
  for (int i = 0; i < 4; ++i) {
    MapHandler(kFrameWidthRadios[i], NOTIFY_CLICKED, [this, i] { SelectFrameWidth(i + 1); });
    MapHandler(kTitleSizeRadios[i], NOTIFY_CLICKED, [this, i] { SelectTitleSize(i); });
  }
  for (int i = 0; i < 6; ++i) {
    // One click sets the current curve's width and g_TernaryThinLineAll to the same value, i + 1.
    MapHandler(kCurveWidthRadios[i], NOTIFY_CLICKED, [this, i] {
      g_TernaryCurves[g_TernaryCurrentCurve].Width = i + 1;
      g_TernaryThinLineAll = i + 1;
      CheckRadioGroup(this, kCurveWidthRadios, i);
      InvalidatePlot();
    });
    MapHandler(kInterpWidthRadios[i], NOTIFY_CLICKED, [this, i] {
      // The interpolation width belongs to the current data set, not to a curve.
      g_TernarySetInterpWidth[TernaryCurrentSetIndex()] = i + 1;
      CheckRadioGroup(this, kInterpWidthRadios, i);
      InvalidatePlot();
    });
  }
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    MapHandler(kSetRadios[k], NOTIFY_CLICKED, [this, k] { SelectDataSet(k); });
  }

  MapNotification(IDC_TP_MODE, NOTIFY_SELCHANGE, &Cwm_TRIPLOTDlg::SelectEditMode);
  MapNotification(IDC_TP_CURVE, NOTIFY_SELCHANGE, &Cwm_TRIPLOTDlg::SelectCurveOrSeed);
  MapNotification(IDC_TP_SET_STYLE, NOTIFY_SELCHANGE, &Cwm_TRIPLOTDlg::SelectSetStyle);
  MapNotification(IDC_TP_INTERPOLATION, NOTIFY_SELCHANGE, &Cwm_TRIPLOTDlg::SelectInterpolation);
  MapNotification(IDC_TP_CURVE_COLOR, NOTIFY_SELCHANGE, &Cwm_TRIPLOTDlg::SelectCurveColor);
  // A selection of -1, meaning nothing is selected, leaves the set's colour unchanged, but the
  // plot is still invalidated.
  MapHandler(IDC_TP_INTERP_COLOR, NOTIFY_SELCHANGE, [this] {
    const int sel = GetDlgItem(IDC_TP_INTERP_COLOR)->GetCurSel();
    if (sel >= 0) g_TernarySetInterpColor[TernaryCurrentSetIndex()] = sel;
    InvalidatePlot();
  });
  // Each keystroke in these edits repaints the plot, because OnPaint reads their texts again
  // through ReadPlotTexts.
  for (ControlId id : {IDC_TP_TITLE, IDC_TP_CORNER_A, IDC_TP_CORNER_B, IDC_TP_CORNER_C, IDC_TP_AXIS_A,
                       IDC_TP_AXIS_B, IDC_TP_AXIS_C, IDC_TP_LEGEND_TEXT}) {
    MapNotification(id, NOTIFY_CHANGE, &Cwm_TRIPLOTDlg::InvalidatePlot);
  }
}

// Only the plot rectangle, from the dialog origin to PLOT_RECT_RIGHT and PLOT_RECT_BOTTOM, is
// invalidated; the controls are not redrawn.
void Cwm_TRIPLOTDlg::InvalidatePlot() { InvalidateRect(VRect{0, 0, PLOT_RECT_RIGHT, PLOT_RECT_BOTTOM}); }

// Entries are numbered from 1, and numbers below 10 get an extra space so the texts line up. For
// example, curve 0 gives "1 spline/poly", and curve 9 gives "10spline/poly".
std::string Cwm_TRIPLOTDlg::CurveEntryText(int curve, bool withPoints) {
  const int k = curve + 1;
  std::string text = std::to_string(k) + (k < 10 ? " " : "") + "spline/poly";
  if (withPoints) text += Norwegian() ? " IB" : " IU";
  return text;
}

// Seed 0 gives "1   fill", and seed 9 gives "10 fill". A placed seed gets a marker after six
// spaces.
std::string Cwm_TRIPLOTDlg::SeedEntryText(int seed, bool placed) {
  const int k = seed + 1;
  std::string text = std::to_string(k) + (k < 10 ? "  " : "") + " " + (Norwegian() ? "fyll" : "fill");
  if (placed) text += Norwegian() ? "      IB" : "      IU";
  return text;
}

void Cwm_TRIPLOTDlg::ReadExperimentList() { experiments_.Load(); }

// The combos are filled before anything selects in them, and legend pictures 1 and 2 are hidden so
// only picture 0 shows until ShowLegendPictures runs. InitializeTernaryPlot then loads and syncs
// the settings, and SelectEditMode runs once more to refill the curve list. The function returns
// 1.
int Cwm_TRIPLOTDlg::UserInit() {
  ReadExperimentList();
  VControl* modes = GetDlgItem(IDC_TP_MODE);
  if (g_LanguageCode == kLanguageEnglish) {
    SetWindowText("VALDRO Studio - TERNARY PLOT");
    for (const EnglishText& e : kEnglishTexts) SetDlgItemText(e.id, e.text);
    for (const char* t : kModesEn) modes->AddString(t);
  } else {
    SetWindowText("TERN\xC6RT PLOTT");
    for (const char* t : kModesNo) modes->AddString(t);
  }
  modes->SetCurSel(0);
  VControl* interpolation = GetDlgItem(IDC_TP_INTERPOLATION);
  for (const char* t : kInterpolations) interpolation->AddString(t);
  interpolation->SetCurSel(0);
  for (ControlId id : {IDC_TP_INTERP_COLOR, IDC_TP_CURVE_COLOR}) {
    VControl* colours = GetDlgItem(id);
    // Both colour combos list g_PlotColorTable in table order. SelectCurveColor and the
    // interpolation colour handler store the selected index as the colour.
    for (const PlotColor& c : g_PlotColorTable) colours->AddString(c.name);
    colours->SetCurSel(0);
  }
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    GetDlgItem(TernaryLegendPicture(k, 1))->ShowWindow(SW_HIDE);
    GetDlgItem(TernaryLegendPicture(k, 2))->ShowWindow(SW_HIDE);
  }
  g_TernaryCurrentCurve = 0;
  FillSetStyleCombo();
  InitializeTernaryPlot();
  SelectEditMode();
  return 1;
}

// The settings are loaded first so the second ResetTernaryCurves call can use g_TernaryConnectAll.
// The mode combo is set to 0 before SelectEditMode, so the list is rebuilt with curves and the
// current curve is curve 0. SyncControlsFromSettings runs last and writes the loaded state into
// the controls.
void Cwm_TRIPLOTDlg::InitializeTernaryPlot() {
  LoadSettings();
  ResetTernaryLayout();
  ResetTernaryCurves(0);
  ResetTernaryCrossBoxes();
  GetDlgItem(IDC_TP_MODE)->SetCurSel(0);
  g_TernaryCurrentCurve = 0;
  SelectEditMode();
  ResetTernarySeeds();
  ResetTernaryCurves(g_TernaryConnectAll);
  ResetTernaryCrossBoxes();
  ResetTernaryDataSets();
  for (ControlId id :
       {IDC_TP_DATA, IDC_TP_TITLE, IDC_TP_CORNER_A, IDC_TP_CORNER_B, IDC_TP_CORNER_C, IDC_TP_AXIS_A,
        IDC_TP_AXIS_B, IDC_TP_AXIS_C, IDC_TP_LEGEND_TEXT, IDC_TP_EXPERIMENT_NAME})
    SetDlgItemText(id, "");
  // This clears the stored data text of every set, not only the current one, matching the cleared
  // data edit.
  for (std::string& slot : g_PlotDataText) slot.clear();
  SyncControlsFromSettings();
}

// In fill colour mode picture 0 of every set is shown. Otherwise the shown picture is the set's
// symbol mode, so a mode outside 0..2 hides all three.
void Cwm_TRIPLOTDlg::ShowLegendPictures() {
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    const int shown = g_TernaryFillColorMode == 1 ? 0 : g_TernarySetSymbolMode[k];
    for (int j = 0; j < 3; ++j) {
      GetDlgItem(TernaryLegendPicture(k, j))->ShowWindow(j == shown ? SW_SHOW : SW_HIDE);
    }
  }
}

// The current curve and set are read once, at the start. Every setting is then written to its
// control without changing the setting itself.
void Cwm_TRIPLOTDlg::SyncControlsFromSettings() {
  const PlotCurve& curve = g_TernaryCurves[g_TernaryCurrentCurve];
  const int set = TernaryCurrentSetIndex();
  CheckDlgButton(IDC_TP_TEN_STEP, g_TernaryCoarseGrid == 0);
  CheckDlgButton(IDC_TP_EXTENDED, g_TernaryExtendedScale == 1);
  CheckDlgButton(IDC_TP_ANGLED, g_TernaryAngledScale == 1);
  CheckDlgButton(IDC_TP_SHOW_POINTS, g_TernaryShowSplinePoints == 1);
  CheckDlgButton(IDC_TP_SHOW_SPLINES, g_TernaryShowSplines == 1);
  CheckDlgButton(IDC_TP_SHOW_FILLS, g_TernaryShowFillColors == 1);
  // Grid is checked for modes 1 and 2, and Scale for modes 2 and 3, matching the transition tables
  // in the constructor.
  CheckDlgButton(IDC_TP_GRID, g_TernaryGridScaleMode == 1 || g_TernaryGridScaleMode == 2);
  CheckDlgButton(IDC_TP_DOTTED, g_TernaryDottedGrid == 1);
  CheckDlgButton(IDC_TP_SCALE, g_TernaryGridScaleMode == 2 || g_TernaryGridScaleMode == 3);
  // A frame width in 1..4 goes through SelectFrameWidth, which also invalidates the plot. An
  // out-of-range width clears the group and keeps the stored value.
  if (g_TernaryFrameWidth >= 1 && g_TernaryFrameWidth <= 4) {
    SelectFrameWidth(g_TernaryFrameWidth);
  } else {
    CheckRadioGroup(this, kFrameWidthRadios, -1);
  }
  CheckRadioGroup(this, kArrowWidthRadios, g_TernaryArrowWidth);
  CheckDlgButton(IDC_TP_CONNECT, curve.Connect == 1);
  CheckDlgButton(IDC_TP_POLY, curve.Poly == 1);
  CheckRadioGroup(this, kSetRadios, g_TernaryCurrentSet);
  CheckDlgButton(IDC_TP_PERCENT, g_TernaryPercentScale == 1);
  GetDlgItem(IDC_TP_PERCENT_SIGN)->ShowWindow(g_TernaryPercentScale == 1 ? SW_SHOW : SW_HIDE);
  CheckDlgButton(IDC_TP_PERCENT_SIGN, g_TernaryScalePercentSign == 1);
  CheckDlgButton(IDC_TP_SCALE_NUMBERS, g_TernaryScaleNumbers == 1);
  CheckRadioGroup(this, kScaleSizeRadios, g_TernaryScaleTextSize);
  if (g_TernaryTitleSize >= 0 && g_TernaryTitleSize <= 3) {
    SelectTitleSize(g_TernaryTitleSize);
  } else {
    CheckRadioGroup(this, kTitleSizeRadios, -1);
  }
  CheckRadioGroup(this, kCornerSizeRadios, g_TernaryCornerNameSize);
  // Curve and interpolation widths are 1-based, so a width of 0 checks no button.
  CheckRadioGroup(this, kCurveWidthRadios, curve.Width - 1);
  CheckRadioGroup(this, kLabelSizeRadios, g_TernaryLabelSize);
  CheckRadioGroup(this, kInterpWidthRadios, g_TernarySetInterpWidth[set] - 1);
  ShowLegendPictures();
  CheckDlgButton(IDC_TP_FILL_COLOR_MODE, g_TernaryFillColorMode == 1);
  CheckDlgButton(IDC_TP_LEGEND_FRAME, g_TernaryLegendFrame == 1);
  CheckDlgButton(IDC_TP_VIEW_COORDINATES, g_TernaryViewCoordinates == 1);
  CheckRadioGroup(this, kAxisSizeRadios, g_TernaryAxisTextSize);
  CheckDlgButton(IDC_TP_CROSS_AB, g_TernaryCrossPlotAB == 1);
  CheckDlgButton(IDC_TP_CROSS_AC, g_TernaryCrossPlotAC == 1);
  CheckDlgButton(IDC_TP_CROSS_BC, g_TernaryCrossPlotBC == 1);
  CheckRadioGroup(this, kSymbolSizeRadios, g_TernarySymbolSize);
  CheckRadioGroup(this, kLegendSizeRadios, g_TernaryLegendSize);
  GetDlgItem(IDC_TP_CURVE_COLOR)->SetCurSel(TernaryColorIndex(curve.Color));
  GetDlgItem(IDC_TP_INTERPOLATION)->SetCurSel(g_TernarySetInterpolation[set]);
  GetDlgItem(IDC_TP_INTERP_COLOR)->SetCurSel(TernaryColorIndex(g_TernarySetInterpColor[set]));
  FillSetStyleCombo();
}

// The combo is rebuilt each time. In fill colour mode it lists the colours and selects the set's
// fill colour; otherwise it lists the six symbol modes and selects the set's mode.
void Cwm_TRIPLOTDlg::FillSetStyleCombo() {
  VControl* combo = GetDlgItem(IDC_TP_SET_STYLE);
  const int set = TernaryCurrentSetIndex();
  combo->ResetContent();
  if (g_TernaryFillColorMode == 1) {
    for (const PlotColor& c : g_PlotColorTable) combo->AddString(c.name);
    combo->SetCurSel(TernaryColorIndex(g_TernarySetFillColor[set]));
  } else {
    for (const char* t : g_LanguageCode == kLanguageEnglish ? kSymbolModesEn : kSymbolModesNo) {
      combo->AddString(t);
    }
    combo->SetCurSel(g_TernarySetSymbolMode[set]);
  }
}

// The current set's text is stored even when the check fails. In that case
// g_TernaryCalculateRequested stays 0 and nothing is invalidated. OnPaint reads the flag and
// clears it after every paint.
void Cwm_TRIPLOTDlg::TernaryPlotCalculate() {
  // A coordinate that does not read is refused before anything is drawn:
  // read as 0 it would put a point where none was typed.
  g_PlotDataText[TernaryCurrentSetIndex()] = Cut(GetDlgItemText(IDC_TP_DATA), PLOT_TEXT_READ);
  if (!CheckPlotDataSets(this, IDC_TP_DATA, 0, 0, g_TernaryPoints, "VALDRO")) return;
  g_TernaryCalculateRequested = 1;
  InvalidatePlot();
}

// Closing the window runs the same command as the Close button.
void Cwm_TRIPLOTDlg::OnClose() { OnCommand(IDC_CANCEL, NOTIFY_CLICKED); }

// Fill mode hides the width radios, Connect and Poly, because they apply only to curves.
void Cwm_TRIPLOTDlg::ShowCurveControls() {
  for (ControlId id : kCurveControls) GetDlgItem(id)->ShowWindow(g_TernaryEditMode == 1 ? SW_HIDE : SW_SHOW);
}

// Any selection other than 1, including -1, selects spline/poly mode. The list is rebuilt from the
// state, and entries are marked for placed seeds (X >= 0) and for curves that hold points (Count >
// 0).
void Cwm_TRIPLOTDlg::SelectEditMode() {
  const int sel = GetDlgItem(IDC_TP_MODE)->GetCurSel();
  g_TernaryEditMode = sel == 1 ? 1 : 0;
  VControl* list = GetDlgItem(IDC_TP_CURVE);
  list->ResetContent();
  ShowCurveControls();
  if (g_TernaryEditMode == 1) {
    for (int s = 0; s < SEED_COUNT; ++s) list->AddString(SeedEntryText(s, g_TernaryFillSeeds[s].X >= 0));
    list->SetCurSel(g_TernaryCurrentSeed);
    GetDlgItem(IDC_TP_CURVE_COLOR)
        ->SetCurSel(TernaryColorIndex(g_TernaryFillSeeds[g_TernaryCurrentSeed].Color));
  } else {
    for (int c = 0; c < CURVE_COUNT; ++c) list->AddString(CurveEntryText(c, g_TernaryCurves[c].Count > 0));
    list->SetCurSel(g_TernaryCurrentCurve);
    GetDlgItem(IDC_TP_CURVE_COLOR)
        ->SetCurSel(TernaryColorIndex(g_TernaryCurves[g_TernaryCurrentCurve].Color));
  }
  InvalidatePlot();
}

// A selection outside the list keeps the previous index, but the controls are still refreshed from
// it and the plot is repainted.
void Cwm_TRIPLOTDlg::SelectCurveOrSeed() {
  const int sel = GetDlgItem(IDC_TP_CURVE)->GetCurSel();
  if (g_TernaryEditMode == 1) {
    if (sel >= 0 && sel < SEED_COUNT) g_TernaryCurrentSeed = sel;
    GetDlgItem(IDC_TP_CURVE_COLOR)
        ->SetCurSel(TernaryColorIndex(g_TernaryFillSeeds[g_TernaryCurrentSeed].Color));
  } else {
    if (sel >= 0 && sel < CURVE_COUNT) g_TernaryCurrentCurve = sel;
    const PlotCurve& c = g_TernaryCurves[g_TernaryCurrentCurve];
    CheckDlgButton(IDC_TP_CONNECT, c.Connect != 0);
    CheckDlgButton(IDC_TP_POLY, c.Poly != 0);
    CheckRadioGroup(this, kCurveWidthRadios, c.Width - 1);
    CheckRadioGroup(this, kLabelSizeRadios, g_TernaryLabelSize);
    GetDlgItem(IDC_TP_CURVE_COLOR)->SetCurSel(TernaryColorIndex(c.Color));
  }
  InvalidatePlot();
}

// The selected index is stored directly as the colour of the current seed or curve. A selection of
// -1 changes nothing.
void Cwm_TRIPLOTDlg::SelectCurveColor() {
  const int sel = GetDlgItem(IDC_TP_CURVE_COLOR)->GetCurSel();
  if (sel >= 0) {
    if (g_TernaryEditMode == 1) {
      g_TernaryFillSeeds[g_TernaryCurrentSeed].Color = sel;
    } else {
      g_TernaryCurves[g_TernaryCurrentCurve].Color = sel;
    }
  }
  InvalidatePlot();
}

// Example: in symbol mode, selection 4 ("Symbol+Line(all)") becomes 1, the combo moves to entry 1
// and every set gets mode 1. Selections 0 to 2 change only the current set.
void Cwm_TRIPLOTDlg::SelectSetStyle() {
  VControl* combo = GetDlgItem(IDC_TP_SET_STYLE);
  int a = combo->GetCurSel();
  if (a < 0) return;
  if (g_TernaryFillColorMode == 1) {
    g_TernarySetFillColor[TernaryCurrentSetIndex()] = a;
  } else {
    if (a > 2) {
      a -= 3;
      combo->SetCurSel(a);
      for (int& mode : g_TernarySetSymbolMode) mode = a;
    } else {
      g_TernarySetSymbolMode[TernaryCurrentSetIndex()] = a;
    }
    ShowLegendPictures();
  }
  InvalidatePlot();
}

// Example: selection 3 sets every set's interpolation to 1 and moves the combo to entry 1. A
// selection of -1 changes nothing.
void Cwm_TRIPLOTDlg::SelectInterpolation() {
  VControl* combo = GetDlgItem(IDC_TP_INTERPOLATION);
  const int sel = combo->GetCurSel();
  if (sel == 0 || sel == 1) {
    g_TernarySetInterpolation[TernaryCurrentSetIndex()] = sel;
  } else if (sel == 2 || sel == 3) {
    for (int& on : g_TernarySetInterpolation) on = sel - 2;
    combo->SetCurSel(sel - 2);
  }
  InvalidatePlot();
}

// The old set's data and legend text must be saved before g_TernaryCurrentSet changes; otherwise
// they would be lost or stored under the new set. Selecting the current set again saves and
// reloads the same texts.
void Cwm_TRIPLOTDlg::SelectDataSet(int set) {
  const int old = TernaryCurrentSetIndex();
  g_PlotDataText[old] = Cut(GetDlgItemText(IDC_TP_DATA), kDataTextMax);
  CopyField(g_TernaryLegendTexts[old], GetDlgItemText(IDC_TP_LEGEND_TEXT), kLegendTextMax);
  g_TernaryCurrentSet = set;
  SetDlgItemText(IDC_TP_DATA, g_PlotDataText[set]);
  SetDlgItemText(IDC_TP_LEGEND_TEXT, g_TernaryLegendTexts[set]);
  GetDlgItem(IDC_TP_SET_STYLE)
      ->SetCurSel(g_TernaryFillColorMode == 1 ? TernaryColorIndex(g_TernarySetFillColor[set])
                                              : g_TernarySetSymbolMode[set]);
  GetDlgItem(IDC_TP_INTERPOLATION)->SetCurSel(g_TernarySetInterpolation[set]);
  GetDlgItem(IDC_TP_INTERP_COLOR)->SetCurSel(TernaryColorIndex(g_TernarySetInterpColor[set]));
  CheckRadioGroup(this, kInterpWidthRadios, g_TernarySetInterpWidth[set] - 1);
  CheckRadioGroup(this, kSetRadios, set);
  InvalidatePlot();
}

// width is 1..4. The radio index is width - 1, so other values check no button.
void Cwm_TRIPLOTDlg::SelectFrameWidth(int width) {
  g_TernaryFrameWidth = width;
  CheckRadioGroup(this, kFrameWidthRadios, width - 1);
  InvalidatePlot();
}

void Cwm_TRIPLOTDlg::SelectTitleSize(int level) {
  g_TernaryTitleSize = level;
  CheckRadioGroup(this, kTitleSizeRadios, level);
  InvalidatePlot();
}

// A seed is unplaced by setting X and Y to -1, which SelectEditMode reads as not placed, and a
// curve is emptied by setting Count to 0. The entry is then rewritten without the placed marker.
void Cwm_TRIPLOTDlg::DeleteCurveOrSeed() {
  int index;
  std::string kind;
  if (g_TernaryEditMode == 1) {
    index = g_TernaryCurrentSeed;
    g_TernaryFillSeeds[index].X = g_TernaryFillSeeds[index].Y = -1;
    kind = Norwegian() ? "fyll" : "fill";
  } else {
    index = g_TernaryCurrentCurve;
    g_TernaryCurves[index].Count = 0;
    kind = "spline/poly";
  }
  const int k = index + 1;
  RewriteEntry(index, std::to_string(k) + (k < 10 ? "  " : "") + " " + kind, true);
  InvalidatePlot();
}

// Axis and corner texts are cut twice: first to kFieldReadMax, then to the limit held in
// g_TernaryAxisTextMax or g_TernaryCornerNameMax.
void Cwm_TRIPLOTDlg::ReadPlotTexts() {
  for (int i = 0; i < 3; ++i) {
    CopyField(g_TernaryAxisTexts[i], Cut(GetDlgItemText(TernaryAxisField(i)), kFieldReadMax),
              static_cast<std::size_t>(g_TernaryAxisTextMax));
    CopyField(g_TernaryCornerNames[i], Cut(GetDlgItemText(TernaryCornerField(i)), kFieldReadMax),
              static_cast<std::size_t>(g_TernaryCornerNameMax));
  }
  CopyField(g_TernaryTitleText, GetDlgItemText(IDC_TP_TITLE), kFieldReadMax);
  CopyField(g_TernaryLegendTexts[TernaryCurrentSetIndex()], GetDlgItemText(IDC_TP_LEGEND_TEXT),
            kFieldReadMax);
}

// The order matters: the size levels are set first, then the texts, then the current set's data is
// read and parsed into g_TernaryPoints, and only then is the plot drawn. The screen paint passes
// default options, which means export scale 0.
void Cwm_TRIPLOTDlg::OnPaint(VDC& dc, const VRect& update) {
  SetTernarySizeLevels();
  ReadPlotTexts();
  g_PlotDataText[TernaryCurrentSetIndex()] = Cut(GetDlgItemText(IDC_TP_DATA), PLOT_TEXT_READ);
  ParsePlotTable(0, 0, g_TernaryPoints);
  if (DrawTernaryPlot(dc, TernaryDrawOptions{})) {
    // Shown by the layer once the paint is over.
    char text[80];
    // The reported maximum is PLOT_MAX_POINTS - 2. snprintf cuts the message to fit the 80-byte
    // buffer.
    std::snprintf(
        text, sizeof text,
        Norwegian() ? "FOR MANGE VERDIER!\n\n  Max = (A B)*%d" : "TOO MANY VALUES!\n\n  Max = (A B)*%d",
        PLOT_MAX_POINTS - 2);
    ShowMessageBox(this, text, "VALDRO", MB_OK);
  }
  // The flag is cleared after every paint, so one Calculate can raise the warning only once.
  g_TernaryCalculateRequested = 0;
  CSimModalDlg::OnPaint(dc, update);
}
