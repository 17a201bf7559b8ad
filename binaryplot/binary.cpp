/*
 * Runs the binary plot window, whose settings and data live in shared g_Binary* globals and
 * g_PlotDataText. The base class sizes one object vector per control kind from the window's
 * template, binds each control to its object in template order, and sets their fonts and pictures.
 * The constructor maps every control to a handler that writes a global and then invalidates the
 * plot rectangle, so painting happens later. UserInit fills the captions and lists and then calls
 * InitializeBinaryPlot, which resets the globals, loads the settings and syncs the controls to
 * them. The limit fields read and write values as exponents on logarithmic axes.
 */
#include "binaryplot/binary.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "core/settings.h"
#include "platform/resources.h"
#include "plots/plotdatabox.h"
#include "shell/looks.h"

using namespace binaryplot;

namespace {

// Controls that keep the dialog font and the system colours (no object).
const std::set<ControlId> kUnbound = {IDC_OK,        IDC_BP_SYNC,   IDC_BP_UNUSED_BUTTON, IDC_BP_MARGIN_APPLY,
                                      IDC_BP_XTICKS, IDC_BP_YTICKS, IDC_BP_LOG_MODE};
// Push buttons in bold Arial.
const std::set<ControlId> kPushButtons = {IDC_CANCEL,   IDC_BP_CALCULATE, IDC_BP_BEFORE,
                                          IDC_BP_AFTER, IDC_BP_REPLACE,   IDC_BP_DELETE_EXPERIMENT,
                                          IDC_BP_CLEAR, IDC_BP_GENERATE,  IDC_BP_INITIALIZE};
// Combos in "Helv" of proportional Swiss pitch; the other bound combos take
// the default pitch.
const std::set<ControlId> kSwissCombos = {IDC_BP_CURVE_LIST, IDC_BP_INTERPOLATION_COLOUR};
// The 22 input controls whose colour hook leaves their colours unchanged.
const std::set<ControlId> kHooked = {IDC_BP_DATA,
                                     IDC_BP_XMIN,
                                     IDC_BP_YMIN,
                                     IDC_BP_XMAX,
                                     IDC_BP_YMAX,
                                     IDC_BP_XTEXT,
                                     IDC_BP_YTEXT,
                                     IDC_BP_TITLE,
                                     IDC_BP_LEGEND_TEXT,
                                     IDC_BP_EXPERIMENTS,
                                     IDC_BP_EXPERIMENT_NAME,
                                     IDC_BP_CURVE_LIST,
                                     IDC_BP_FUNCTION,
                                     IDC_BP_CURVE_COLOUR,
                                     IDC_BP_EDIT_MODE,
                                     IDC_BP_SYMBOL_MODE,
                                     IDC_BP_INTERPOLATION,
                                     IDC_BP_POINTS,
                                     IDC_BP_XTICKS,
                                     IDC_BP_YTICKS,
                                     IDC_BP_LOG_MODE,
                                     IDC_BP_INTERPOLATION_COLOUR};

// Pairs a control with the caption it takes when the language is English.
struct EnglishText {
  ControlId id;
  const char* text;
};
// Applied by UserInit only when g_LanguageCode is kLanguageEnglish; in every other language the
// template's own captions stay. Two different controls both read "Delete".
const EnglishText kEnglishTexts[] = {{IDC_BP_GENERATE, "Generate plot"},
                                     {IDC_BP_SHOW_FILLS, "Fill colors"},
                                     {IDC_BP_TITLE_GROUP, "Title - Axis"},
                                     {IDC_BP_CALCULATE, "Calculate"},
                                     {IDC_BP_CLEAR, "Delete"},
                                     {IDC_BP_CONNECT, "Connect"},
                                     {IDC_BP_POLY, "Poly"},
                                     {IDC_BP_LEGEND_SIZE_LABEL, "Legend  size"},
                                     {IDC_BP_BEFORE, "Before"},
                                     {IDC_BP_AFTER, "After"},
                                     {IDC_BP_REPLACE, "Replace"},
                                     {IDC_BP_DELETE_EXPERIMENT, "Delete"},
                                     {IDC_BP_EXPERIMENT_GROUP, "Name - Experiment"},
                                     {IDC_BP_EDIT_LIST_GROUP, "Edit list box"},
                                     {IDC_BP_SAVE_GROUP, "Save"},
                                     {IDC_BP_SHOW_POINTS, "Spline/fill points"},
                                     {IDC_BP_SHOW_CURVES, "Splines"},
                                     {IDC_BP_DOTTED, "Dot"},
                                     {IDC_CANCEL, "Close"}};

// The edit-mode list: two entries, filled with entry 0 selected.
const char* const kEditModesEn[] = {"spline/poly mode", "Fill mode"};
const char* const kEditModesNo[] = {"Splinemodus", "Fyllmodus"};
// Entries 0 to 2 set the current set's symbol mode; the "(all)" entries 3 to 5 set every set to
// the entry three places earlier.
const char* const kSymbolModesEn[] = {"Symbol",      "Symbol+Line",      "Line",
                                      "Symbol(all)", "Symbol+Line(all)", "Line(all)"};
const char* const kSymbolModesNo[] = {"Symbol",       "Symbol+Linje",       "Linje",
                                      "Symbol(alle)", "Symbol+Linje(alle)", "Linje(alle)"};
// A row's index is the value of g_BinaryLogMode: 1 and 3 make X logarithmic, 2 and 3 make Y
// logarithmic.
const char* const kLogModesEn[] = {"X  Y  Plot", "log(X)   Y", "X   log(Y)", "log(X)log(Y)"};
const char* const kLogModesNo[] = {"X  Y  Plott", "log(X)   Y", "X   log(Y)", "log(X)log(Y)"};
// Ten entries: 0 to 4 set the current set's interpolation mode, and 5 to 9 set every set to the
// entry five places earlier.
const char* const kInterpolationEn[] = {
    "Deactivate(d)",   "Nat.cub.spline",      "Polyline",      "Polyline Unsort.",      "XiYi  to  Xi(Yi=0)",
    "Deactivate(all)", "Nat.cub.spline(all)", "Polyline(all)", "Polyline Unsort.(all)", "XiYi to XiY0(all)"};
const char* const kInterpolationNo[] = {
    "Deaktiver(t)",         "Nat.kub.spline",     "Polylinje",
    "Polylinje Usortert",   "XiYi  to  Xi(Yi=0)", "Deaktivert(alle)",
    "Nat.kub.spline(alle)", "Polylinje(alle)",    "Polylinje Usortert(alle)",
    "XiYi to XiY0(all)"};
// Fifteen properties. UserInit turns each into three function-list entries, stored in
// g_BinaryPropertyNames at 3k, 3k+1 and 3k+2, which makes 45 in all.
const char* const kPropertiesEn[15] = {"Relative atomic mass(u)",
                                       "Melting point(C)",
                                       "Boiling point(C)",
                                       "Density(g/cm3)",
                                       "Covalent radius(10^-10m)",
                                       "Atomic radius(10^-10m)",
                                       "Atomic volume(10^-10m)",
                                       "First ionization potential(V)",
                                       "Specific heat capacity(J/(gK))",
                                       "El.conductivity(10^6/(Ohm*cm))",
                                       "Therm. conductivity(W/(cm*K))",
                                       "Electronegativity(Pauling)",
                                       "Heat of fusion(kJ/mol)",
                                       "Heat of vaporization(kJ/mol)",
                                       "Number of stable-isotopes"};
const char* const kPropertiesNo[15] = {"Relativ atommasse(u)",
                                       "Smeltepunkt(C)",
                                       "Kokepunkt(C)",
                                       "Tetthet(g/cm3)",
                                       "Kovalent radius(10^-10m)",
                                       "Atomradius(10^-10m)",
                                       "Atom (volum)(10^-10m)",
                                       "F\xF8rste ionisasjonspotensial(V)",
                                       "Spesifikk varmekapasitet(J/(gK))",
                                       "Elektrisk ledningsevne(10^6/(Ohm*cm))",
                                       "Termisk konduktivitet(W/(cm*K))",
                                       "Elektronegativitet(Pauling)",
                                       "Smeltevarme(kJ/mol)",
                                       "Fordampningsvarme(kJ/mol)",
                                       "Antall stabile isotoper"};

// Radio groups: the radios in the order of their values.
const ControlId kTitleSizeRadios[] = {IDC_BP_TITLE_SIZE1, IDC_BP_TITLE_SIZE2, IDC_BP_TITLE_SIZE3,
                                      IDC_BP_TITLE_SIZE4};
// Axis-text size radios, for values 1 to 4 (see PlaceFromOne).
const ControlId kAxisTextSizeRadios[] = {IDC_BP_AXIS_TEXT_SIZE1, IDC_BP_AXIS_TEXT_SIZE2,
                                         IDC_BP_AXIS_TEXT_SIZE3, IDC_BP_AXIS_TEXT_SIZE4};
const ControlId kScaleTextSizeRadios[] = {IDC_BP_SCALE_TEXT_SIZE1, IDC_BP_SCALE_TEXT_SIZE2,
                                          IDC_BP_SCALE_TEXT_SIZE3, IDC_BP_SCALE_TEXT_SIZE4};
const ControlId kFrameWidthRadios[] = {IDC_BP_FRAME_WIDTH1, IDC_BP_FRAME_WIDTH2, IDC_BP_FRAME_WIDTH3,
                                       IDC_BP_FRAME_WIDTH4};
const ControlId kLegendSizeRadios[] = {IDC_BP_LEGEND_SIZE0, IDC_BP_LEGEND_SIZE1, IDC_BP_LEGEND_SIZE2,
                                       IDC_BP_LEGEND_SIZE3};
const ControlId kSymbolSizeRadios[] = {IDC_BP_SYMBOL_SIZE0, IDC_BP_SYMBOL_SIZE1, IDC_BP_SYMBOL_SIZE2,
                                       IDC_BP_SYMBOL_SIZE3};
// Six label-size radios, for values 0 to 5, where the other size groups have four.
const ControlId kLabelSizeRadios[] = {IDC_BP_LABEL_SIZE0, IDC_BP_LABEL_SIZE1, IDC_BP_LABEL_SIZE2,
                                      IDC_BP_LABEL_SIZE3, IDC_BP_LABEL_SIZE4, IDC_BP_LABEL_SIZE5};
// Index i of this array pairs with kInterpolationWidths[i]: the fifth radio is a 10-pixel pen.
const ControlId kInterpolationWidthRadios[] = {IDC_BP_INTERPOLATION_WIDTH1,  IDC_BP_INTERPOLATION_WIDTH2,
                                               IDC_BP_INTERPOLATION_WIDTH3,  IDC_BP_INTERPOLATION_WIDTH4,
                                               IDC_BP_INTERPOLATION_WIDTH10, IDC_BP_INTERPOLATION_WIDTH20,
                                               IDC_BP_INTERPOLATION_WIDTH40};
// The pen widths in pixels that the interpolation-width radios set for the current data set.
const int kInterpolationWidths[] = {1, 2, 3, 4, 10, 20, 40};
// The radio index is g_BinaryMargin; CalculateBinaryPlot turns it into a divisor, and
// ApplyBinaryMargin checks the last radio for any value outside 0 to 2.
const ControlId kMarginRadios[] = {IDC_BP_MARGIN_0, IDC_BP_MARGIN_2, IDC_BP_MARGIN_5, IDC_BP_MARGIN_10};
const ControlId kFrameStyleRadios[] = {IDC_BP_FRAME_STYLE0, IDC_BP_FRAME_STYLE1, IDC_BP_FRAME_STYLE2,
                                       IDC_BP_FRAME_STYLE3};
const ControlId kGridStyleRadios[] = {IDC_BP_GRID_STYLE0, IDC_BP_GRID_STYLE1, IDC_BP_GRID_STYLE2,
                                      IDC_BP_GRID_STYLE3};
const ControlId kScaleStyleRadios[] = {IDC_BP_SCALE_STYLE0, IDC_BP_SCALE_STYLE1, IDC_BP_SCALE_STYLE2,
                                       IDC_BP_SCALE_STYLE3};
// The radio at index i stands for curve width i+1, from 1 to 8.
const ControlId kCurveWidthRadios[] = {IDC_BP_CURVE_WIDTH1, IDC_BP_CURVE_WIDTH2, IDC_BP_CURVE_WIDTH3,
                                       IDC_BP_CURVE_WIDTH4, IDC_BP_CURVE_WIDTH5, IDC_BP_CURVE_WIDTH6,
                                       IDC_BP_CURVE_WIDTH7, IDC_BP_CURVE_WIDTH8};

// CopyText writes up to this many characters plus a terminating zero, so a destination needs at
// least 253 bytes.
constexpr int kLegendTextMax = 252;

// Truncates by bytes; shorter text comes back unchanged.
std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// Copies at most max characters and always a terminating zero, so out must hold max+1 bytes: 50
// for the property names, which pass 49.
void CopyText(char* out, const std::string& text, std::size_t max) {
  std::string t = Cut(text, max);
  std::memcpy(out, t.c_str(), t.size() + 1);
}

// The tick list entries: "X  Auto" and four ever denser rows of bars.
std::string TickEntry(char axis, int entry) {
  // The axis letter and two spaces, e.g. "X  ".
  std::string s(1, axis);
  s += "  ";
  if (entry == 0) return s + "Auto";
  // Entry must be 0 to 4. For example, entry 2 gives 8 bars with 2 spaces between them, 3+8+14 =
  // 25 characters. Entry 4 gives 30 bars with no gaps.
  static const int kBars[] = {6, 8, 13, 30};
  static const int kGaps[] = {3, 2, 1, 0};
  for (int i = 0; i < kBars[entry - 1]; ++i) {
    if (i > 0) s += std::string(kGaps[entry - 1], ' ');
    s += '|';
  }
  return s;
}

}  // namespace

// ---- The generated base ----------------------------------------------------------------

Cwm_binaryBaseDlg::Cwm_binaryBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

// Two passes over the template: the first counts the controls of each kind and sizes the vectors,
// and the second subclasses them in the same order. Both passes must classify every control alike,
// or the second pass's indexes would run past a vector's end.
void Cwm_binaryBaseDlg::BindControls() {
  const DialogTemplate* t = Template();
  // With no template, nothing is bound.
  if (!t) return;
  // Objects are made here, once, in template order.
  if (m_PushButtons.empty() && m_Options.empty()) {
    // Counts only. The vectors are sized once, so a later call rebinds the same objects without
    // reallocating them.
    std::size_t push = 0, options = 0, labels = 0, edits = 0, swiss = 0, combos = 0, pictures = 0;
    for (const ControlTemplate& c : t->controls) {
      // The panel and the experiments list have members of their own and get no slot in a vector.
      if (kUnbound.count(c.id) || c.id == IDC_BP_PANEL || c.id == IDC_BP_EXPERIMENTS) continue;
      switch (c.kind) {
        // A push button outside kPushButtons is counted, bound and styled as an option, in bold
        // standard.
        case ControlKind::PushButton: (kPushButtons.count(c.id) ? push : options)++; break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox: options++; break;
        case ControlKind::Static: labels++; break;
        case ControlKind::Edit: edits++; break;
        case ControlKind::ComboBox: (kSwissCombos.count(c.id) ? swiss : combos)++; break;
        case ControlKind::OwnerButton: pictures++; break;
        default: break;
      }
    }
    m_PushButtons = std::vector<CUserButton>(push);
    m_Options = std::vector<CUserButton>(options);
    m_Labels = std::vector<CUserStatic>(labels);
    m_Edits = std::vector<CUserEdit>(edits);
    m_SwissCombos = std::vector<CUserComboBox>(swiss);
    m_Combos = std::vector<CUserComboBox>(combos);
    m_Pictures = std::vector<CUserGraphicButton>(pictures);
  }
  // The counters start again from zero; each one ends exactly at the size the first pass gave its
  // vector.
  std::size_t push = 0, options = 0, labels = 0, edits = 0, swiss = 0, combos = 0, pictures = 0;
  for (const ControlTemplate& c : t->controls) {
    if (kUnbound.count(c.id)) continue;
    // Handled before the kind switch, matching the first pass's skip of these two controls.
    if (c.id == IDC_BP_PANEL) {
      m_Panel.SubclassDlgItem(c.id, this);
      continue;
    }
    if (c.id == IDC_BP_EXPERIMENTS) {
      m_Experiments.SubclassDlgItem(c.id, this);
      continue;
    }
    switch (c.kind) {
      case ControlKind::PushButton:
        if (kPushButtons.count(c.id))
          m_PushButtons[push++].SubclassDlgItem(c.id, this);
        else
          m_Options[options++].SubclassDlgItem(c.id, this);
        break;
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
      case ControlKind::GroupBox: m_Options[options++].SubclassDlgItem(c.id, this); break;
      case ControlKind::Static: m_Labels[labels++].SubclassDlgItem(c.id, this); break;
      case ControlKind::Edit: m_Edits[edits++].SubclassDlgItem(c.id, this); break;
      case ControlKind::ComboBox:
        if (kSwissCombos.count(c.id))
          m_SwissCombos[swiss++].SubclassDlgItem(c.id, this);
        else
          m_Combos[combos++].SubclassDlgItem(c.id, this);
        break;
      case ControlKind::OwnerButton: m_Pictures[pictures++].SubclassDlgItem(c.id, this); break;
      default: break;
    }
  }
}

// Fonts by group: push buttons in bold Arial, options and labels in the standard bold, and edits,
// the experiment list and the Swiss combos in 11-pixel "Helv" with pitch 34. The other combos get
// pitch 0.
void Cwm_binaryBaseDlg::StyleControls() {
  auto helv = [](CSimColorControl& c, int pitch) {
    c.CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, pitch, "Helv");
  };
  StyleStandard(m_Panel);
  for (CUserButton& b : m_PushButtons) ArialBold(b);
  for (CUserButton& b : m_Options) StyleStandardBold(b);
  for (CUserStatic& s : m_Labels) StyleStandardBold(s);
  for (CUserEdit& e : m_Edits) helv(e, 34);
  helv(m_Experiments, 34);
  for (CUserComboBox& c : m_SwissCombos) helv(c, 34);
  for (CUserComboBox& c : m_Combos) helv(c, 0);
  // Help, copy and print get named images; every other picture button is a legend picture.
  for (CUserGraphicButton& p : m_Pictures) {
    ControlId id = p.GetDlgCtrlID();
    if (id == IDC_BP_HELP)
      p.SetStateImages("BINARY2", "", "", "", 1, 1);
    else if (id == IDC_BP_COPY)
      p.SetStateImages("PLOTCOPY", "", "", "", 1, 1);
    else if (id == IDC_BP_PRINT)
      p.SetStateImages("TBPRINT", "", "", "", 1, 1);
    else {
      // The picture's distance from IDC_BP_LEG_FIRST picks its image, three per data set. For
      // example, k = 7 gives "LEG31" (7/3+1 = 3, 7%3 = 1).
      int k = ControlIdsApart(IDC_BP_LEG_FIRST, id);
      char name[32];
      std::snprintf(name, sizeof name, "LEG%d%d", k / 3 + 1, k % 3);
      p.SetImage(name, 1, 1);
    }
  }
}

// Returns 0 for the 22 ids in kHooked and -1 for every other id; the colours argument is never
// touched.
int Cwm_binaryBaseDlg::ColorHook(ControlId id, VControlColors*) { return kHooked.count(id) ? 0 : -1; }

// ---- The dialog ----------------------------------------------------------------------------

VALDRO_REGISTER_DIALOG(Cwm_binaryDlg, "BINARY");

// Only maps handlers. Each lambda reads or writes the globals when its control reports, not now.
Cwm_binaryDlg::Cwm_binaryDlg(const char* name, VWindow* parent) : Cwm_binaryBaseDlg(name, parent) {
  MapCommand(IDC_BP_CALCULATE, &Cwm_binaryDlg::CalculateBinaryPlot);
  MapCommand(IDC_BP_INITIALIZE, &Cwm_binaryDlg::InitializeBinaryPlot);
  MapCommand(IDC_BP_SYNC, &Cwm_binaryDlg::SyncBinaryPlotControls);
  MapCommand(IDC_BP_MARGIN_APPLY, &Cwm_binaryDlg::ApplyBinaryMargin);
  // k is captured by value, so each radio selects its own set.
  for (int k = 0; k < PLOT_SET_COUNT; ++k)
    MapHandler(BinarySetRadio(k), NOTIFY_CLICKED, [this, k] { SelectBinaryDataSet(k); });
  // Putting the focus in the function combo makes the next Calculate generate the plot instead of
  // reading the typed data.
  MapHandler(IDC_BP_FUNCTION, NOTIFY_COMBO_SETFOCUS, [] { g_BinaryGenerateOnCalculate = 1; });
  // Enter takes the field without leaving it: the focus, and so the flag, stay.
  MapHandler(IDC_BP_FUNCTION, NOTIFY_COMBO_KILLFOCUS, [this] {
    // The flag is cleared only when the focus has really left the combo.
    if (FocusId() != IDC_BP_FUNCTION) g_BinaryGenerateOnCalculate = 0;
  });
  // Titles redraw and say which changed; limits only note the typing.
  const ControlId titles[] = {IDC_BP_TITLE, IDC_BP_XTEXT, IDC_BP_YTEXT};
  // g_BinaryEditedText becomes 1 for the title, 2 for the X text and 3 for the Y text.
  for (int i = 0; i < 3; ++i) {
    MapHandler(titles[i], NOTIFY_CHANGE, [this, i] {
      g_BinaryEditedText = i + 1;
      RedrawPlot();
    });
  }
  // The flag makes CalculateBinaryPlot turn autoscaling off, so the typed limits are used.
  for (ControlId id : {IDC_BP_XMIN, IDC_BP_XMAX, IDC_BP_YMIN, IDC_BP_YMAX})
    MapHandler(id, NOTIFY_CHANGE, [] { g_BinaryLimitsEdited = 1; });
  // Radio groups that set a size option and show the group.
  struct SizeGroup {
    const ControlId* radios;
    int count;
    int* option;
    // Value of the group's first radio: radio i sets firstValue+i, matching the PlaceFromOne and
    // PlaceFromZero reads in the Set...Radios methods.
    int firstValue;
    void (Cwm_binaryDlg::*show)();
  };
  // Title, axis text, scale text and frame width run from 1; legend, symbol and label sizes run
  // from 0.
  const SizeGroup sizes[] = {
      {kTitleSizeRadios, 4, &g_BinaryTitleSize, 1, &Cwm_binaryDlg::SetTitleSizeRadios},
      {kAxisTextSizeRadios, 4, &g_BinaryAxisTextSize, 1, &Cwm_binaryDlg::SetAxisTextSizeRadios},
      {kScaleTextSizeRadios, 4, &g_BinaryScaleTextSize, 1, &Cwm_binaryDlg::SetScaleTextSizeRadios},
      {kFrameWidthRadios, 4, &g_BinaryFrameWidth, 1, &Cwm_binaryDlg::SetFrameWidthRadios},
      {kLegendSizeRadios, 4, &g_BinaryLegendSize, 0, &Cwm_binaryDlg::SetLegendSizeRadios},
      {kSymbolSizeRadios, 4, &g_BinarySymbolSize, 0, &Cwm_binaryDlg::SetSymbolSizeRadios},
      {kLabelSizeRadios, 6, &g_BinaryLabelSize, 0, &Cwm_binaryDlg::SetLabelSizeRadios}};
  for (const SizeGroup& g : sizes) {
    for (int i = 0; i < g.count; ++i) {
      // Copied out of g, because the sizes array is local and gone once the constructor returns,
      // while the lambdas live on.
      int* option = g.option;
      int value = g.firstValue + i;
      auto show = g.show;
      MapHandler(g.radios[i], NOTIFY_CLICKED, [this, option, value, show] {
        *option = value;
        (this->*show)();
      });
    }
  }
  // Sets only the current data set's pen width, then rechecks the group and redraws.
  for (int i = 0; i < 7; ++i) {
    MapHandler(kInterpolationWidthRadios[i], NOTIFY_CLICKED, [this, i] {
      g_BinaryInterpolationWidths[BinaryCurrentSetIndex()] = kInterpolationWidths[i];
      SetInterpolationWidthRadios();
    });
  }
  for (int i = 0; i < 4; ++i) {
    // Stores the radio's index, then ApplyBinaryMargin rechecks the group and runs
    // CalculateBinaryPlot.
    MapHandler(kMarginRadios[i], NOTIFY_CLICKED, [this, i] {
      g_BinaryMargin = i;
      ApplyBinaryMargin();
    });
  }
  // Style groups: the value, its radio checked and the other three cleared.
  struct StyleGroup {
    const ControlId* radios;
    int* option;
  };
  const StyleGroup styles[] = {{kFrameStyleRadios, &g_BinaryFrameStyle},
                               {kGridStyleRadios, &g_BinaryGridStyle},
                               {kScaleStyleRadios, &g_BinaryScaleStyle}};
  for (const StyleGroup& g : styles) {
    for (int i = 0; i < 4; ++i) {
      // The radios pointer points into a namespace-level array, which outlives the handler.
      const ControlId* radios = g.radios;
      int* option = g.option;
      MapHandler(radios[i], NOTIFY_CLICKED, [this, radios, option, i] {
        *option = i;
        // Checks the clicked radio and clears the other three by hand.
        for (int j = 0; j < 4; ++j) CheckDlgButton(radios[j], j == i);
        RedrawPlot();
      });
    }
  }
  // Toggles: "1 when it was not 1" or "1 when it was 0".
  struct Toggle {
    ControlId id;
    int* option;
    bool fromZero;
  };
  // For each flag, fromZero true turns 0 into 1 and any other value into 0; fromZero false turns 1
  // into 0 and any other value into 1. A stored 2 thus becomes 0 or 1 depending on the flag.
  const Toggle toggles[] = {{IDC_BP_LEGEND_FRAME, &g_BinaryLegendFrame, false},
                            {IDC_BP_DOTTED, &g_BinaryDottedGrid, false},
                            {IDC_BP_STOP_FILL, &g_BinaryStopFillAtLines, true},
                            {IDC_BP_SHOW_POINTS, &g_BinaryShowCurvePoints, false},
                            {IDC_BP_SHOW_FILLS, &g_BinaryShowFills, false},
                            {IDC_BP_SHOW_CURVES, &g_BinaryShowCurves, false}};
  for (const Toggle& t : toggles) {
    // t is copied into the lambda, because the toggles array is local.
    MapHandler(t.id, NOTIFY_CLICKED, [this, t] {
      *t.option = t.fromZero ? (*t.option == 0 ? 1 : 0) : (*t.option != 1 ? 1 : 0);
      RedrawPlot();
    });
  }
  MapHandler(IDC_BP_VIEW_COORDINATES, NOTIFY_CLICKED, [this] {
    // This toggle also sets its own check mark, which the toggles above leave to the control.
    g_BinaryViewCoordinates = g_BinaryViewCoordinates == 0 ? 1 : 0;
    CheckDlgButton(IDC_BP_VIEW_COORDINATES, g_BinaryViewCoordinates);
    RedrawPlot();
  });
  MapHandler(IDC_BP_FILL_COLOUR_MODE, NOTIFY_CLICKED, [this] {
    // Switching the mode refills the symbol combo between colour names and symbol modes.
    g_BinaryFillColourMode = g_BinaryFillColourMode != 1 ? 1 : 0;
    FillSymbolModeCombo();
    RedrawPlot();
  });
  MapHandler(IDC_BP_POLY, NOTIFY_CLICKED, [this] {
    // Acts on the curve selected for mouse editing, not on the data set.
    PlotCurve& c = g_BinaryCurves[g_BinaryCurrentCurve];
    c.poly = c.poly == 0 ? 1 : 0;
    RedrawPlot();
  });
  MapHandler(IDC_BP_CONNECT, NOTIFY_CLICKED, [this] {
    PlotCurve& c = g_BinaryCurves[g_BinaryCurrentCurve];
    c.connect = c.connect ? 0 : 1;
    RedrawPlot();
  });
  MapHandler(IDC_BP_SYMBOL_MODE, NOTIFY_SELCHANGE, [this] {
    int s = GetDlgItem(IDC_BP_SYMBOL_MODE)->GetCurSel();
    int k = BinaryCurrentSetIndex();
    // In fill-colour mode, the row is a colour index for the current set.
    if (g_BinaryFillColourMode == 1) {
      g_BinaryFillColours[k] = s;
    } else {
      if (s >= 0 && s <= 2) {
        g_BinarySymbolModes[k] = s;
      } else if (s >= 3 && s <= 5) {
        GetDlgItem(IDC_BP_SYMBOL_MODE)->SetCurSel(s - 3);
        for (int& m : g_BinarySymbolModes) m = s - 3;
      }
      ShowSymbolModePictures();
    }
    RedrawPlot();
  });
  MapHandler(IDC_BP_INTERPOLATION, NOTIFY_SELCHANGE, [this] {
    int s = GetDlgItem(IDC_BP_INTERPOLATION)->GetCurSel();
    int k = BinaryCurrentSetIndex();
    // Rows 0 to 4 set the current set only, and rows 5 to 9 set every set to the row less 5.
    if (s >= 0 && s < 5)
      g_BinaryInterpolationModes[k] = s;
    else if (s >= 5)
      for (int& m : g_BinaryInterpolationModes) m = s - 5;
    // Shows the current set's mode again, so an "(all)" row never stays selected: row 6 leaves row
    // 1 shown.
    GetDlgItem(IDC_BP_INTERPOLATION)->SetCurSel(g_BinaryInterpolationModes[k]);
    RedrawPlot();
  });
  MapHandler(IDC_BP_INTERPOLATION_COLOUR, NOTIFY_SELCHANGE, [this] {
    g_BinaryInterpolationColours[BinaryCurrentSetIndex()] =
        GetDlgItem(IDC_BP_INTERPOLATION_COLOUR)->GetCurSel();
    RedrawPlot();
  });
  MapHandler(IDC_BP_LOG_MODE, NOTIFY_SELCHANGE, [this] {
    g_BinaryLogMode = GetDlgItem(IDC_BP_LOG_MODE)->GetCurSel();
    // A new log mode turns autoscaling on, since limits typed for the old scale no longer fit.
    g_BinaryAutoScale = 1;
    RedrawPlot();
  });
  MapHandler(IDC_BP_XTICKS, NOTIFY_SELCHANGE, [this] {
    g_BinaryTickModeX = static_cast<unsigned char>(GetDlgItem(IDC_BP_XTICKS)->GetCurSel());
    RedrawPlot();
  });
  MapHandler(IDC_BP_YTICKS, NOTIFY_SELCHANGE, [this] {
    g_BinaryTickModeY = static_cast<unsigned char>(GetDlgItem(IDC_BP_YTICKS)->GetCurSel());
    RedrawPlot();
  });
  MapHandler(IDC_BP_CURVE_COLOUR, NOTIFY_SELCHANGE, [this] {
    int s = GetDlgItem(IDC_BP_CURVE_COLOUR)->GetCurSel();
    // In edit mode 1 the colour goes to the current fill seed; otherwise it goes to the current
    // curve.
    if (g_BinaryEditMode == 1)
      g_BinaryFillSeeds[g_BinaryCurrentSeed].colour = s;
    else
      g_BinaryCurves[g_BinaryCurrentCurve].colour = s;
    RedrawPlot();
  });
  for (int i = 0; i < 8; ++i) {
    // Radio i sets width i+1 and clears the other seven.
    MapHandler(kCurveWidthRadios[i], NOTIFY_CLICKED, [this, i] {
      g_BinaryCurves[g_BinaryCurrentCurve].width = i + 1;
      for (int j = 0; j < 8; ++j) CheckDlgButton(kCurveWidthRadios[j], j == i);
      RedrawPlot();
    });
  }
  // Mouse editing's controls.
  MapNotification(IDC_BP_CURVE_LIST, NOTIFY_SELCHANGE, &Cwm_binaryDlg::SelectBinaryCurveOrSeed);
  MapCommand(IDC_BP_CLEAR, &Cwm_binaryDlg::ClearBinaryCurveOrSeed);
  MapNotification(IDC_BP_EDIT_MODE, NOTIFY_SELCHANGE, &Cwm_binaryDlg::SetBinaryEditMode);
  MapNotification(IDC_BP_LEGEND_TEXT, NOTIFY_CHANGE, &Cwm_binaryDlg::RedrawPlot);
  // Generator, help and export.
  MapCommand(IDC_BP_GENERATE, &Cwm_binaryDlg::GenerateFunctionPlot);
  MapCommand(IDC_BP_HELP, &Cwm_binaryDlg::ShowBinaryPlotHelp);
  MapCommand(IDC_BP_COPY, &Cwm_binaryDlg::BinaryPlotPrintOrCopy);
  MapCommand(IDC_BP_PRINT, &Cwm_binaryDlg::PrintBinaryPlot);
  // Choosing an experiment loads its record.
  experiments_.MapHandlers([this] { LoadBinaryPlotRecord(); });
}

// The numbered steps run in this order and end with InitializeBinaryPlot, which needs the lists
// filled above. Always returns 1.
int Cwm_binaryDlg::UserInit() {
  SetBackgroundBrush(0xFFFFFF);
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  // 1. Experiment names, in file order.
  experiments_.Load();
  // 2. Texts.
  if (g_LanguageCode == kLanguageEnglish) {
    SetWindowText("VALDRO Studio - BINARY PLOT");
    for (const EnglishText& e : kEnglishTexts) SetDlgItemText(e.id, e.text);
  } else {
    SetWindowText("BIN\xC6RT PLOTT");
  }
  // 3. Lists.
  auto fill = [this](ControlId id, const char* const* entries, int count, int select) {
    VControl* c = GetDlgItem(id);
    c->ResetContent();
    for (int i = 0; i < count; ++i) c->AddString(entries[i]);
    c->SetCurSel(select);
  };
  fill(IDC_BP_EDIT_MODE, norwegian ? kEditModesNo : kEditModesEn, 2, 0);
  fill(IDC_BP_LOG_MODE, norwegian ? kLogModesNo : kLogModesEn, 4, g_BinaryLogMode);
  for (ControlId id : {IDC_BP_XTICKS, IDC_BP_YTICKS}) {
    VControl* c = GetDlgItem(id);
    c->ResetContent();
    // Five entries each, from TickEntry, with entry 0 ("Auto") selected.
    for (int e = 0; e < 5; ++e) c->AddString(TickEntry(id == IDC_BP_XTICKS ? 'X' : 'Y', e));
    c->SetCurSel(0);
  }
  fill(IDC_BP_INTERPOLATION, norwegian ? kInterpolationNo : kInterpolationEn, 10,
       g_BinaryDefaultInterpolation);
  // 4. Only the symbol pictures beside the data-set radios show.
  for (int n = 0; n < PLOT_SET_COUNT; ++n) {
    GetDlgItem(BinaryLegendPicture(n, 1))->ShowWindow(SW_HIDE);
    GetDlgItem(BinaryLegendPicture(n, 2))->ShowWindow(SW_HIDE);
  }
  // 5. The element properties: plain, "+Symbol", "+Name".
  VControl* fx = GetDlgItem(IDC_BP_FUNCTION);
  fx->ResetContent();
  // Three entries per property: the plain name, "+Symbol" and "+Name". Each is copied into
  // g_BinaryPropertyNames at no more than 49 characters, and the combo gets that copy.
  for (int k = 0; k < 15; ++k) {
    std::string plain = norwegian ? kPropertiesNo[k] : kPropertiesEn[k];
    std::string named = plain + (norwegian ? "+Navn" : "+Name");
    // The English name of the last property loses its hyphen in the "+Name" entry only.
    if (!norwegian && k == 14) named = "Number of stable isotopes+Name";
    const std::string entries[3] = {plain, plain + "+Symbol", named};
    for (int j = 0; j < 3; ++j) {
      CopyText(g_BinaryPropertyNames[3 * k + j], entries[j], 49);
      fx->AddString(g_BinaryPropertyNames[3 * k + j]);
    }
  }
  // 6. to 8.
  g_BinaryZoomX = g_BinaryZoomY = 1.0f;
  // The plot rectangle, 930 by 691, that RedrawPlot invalidates.
  const int rect[4] = {0, 0, 930, 691};
  std::memcpy(g_BinaryPlotRect, rect, sizeof rect);
  g_BinaryCurrentCurve = 0;
  for (ControlId id : {IDC_BP_CURVE_COLOUR, IDC_BP_INTERPOLATION_COLOUR}) {
    VControl* c = GetDlgItem(id);
    c->ResetContent();
    // Both colour combos list every row of g_PlotColorTable, starting on row 0.
    for (const PlotColor& colour : g_PlotColorTable) c->AddString(colour.name);
    c->SetCurSel(0);
  }
  // The frame corners in order: (130,80), (880,80), (880,600), (130,600).
  const float fx4[4] = {130, 880, 880, 130}, fy4[4] = {80, 80, 600, 600};
  std::memcpy(g_BinaryFrameX, fx4, sizeof fx4);
  std::memcpy(g_BinaryFrameY, fy4, sizeof fy4);
  // 9.
  InitializeBinaryPlot();
  return 1;
}

void Cwm_binaryDlg::RedrawPlot() {
  // Only invalidates the plot rectangle; the paint comes later from the window system.
  InvalidateRect({g_BinaryPlotRect[0], g_BinaryPlotRect[1], g_BinaryPlotRect[2], g_BinaryPlotRect[3]});
}

// Checks run first, and each returns before any flag or setting changes: the limits, then the
// current set's data. When g_BinaryGenerateOnCalculate is 1, the data check is skipped and
// GenerateFunctionPlot runs instead.
void Cwm_binaryDlg::CalculateBinaryPlot() {
  // A limit that is no number is refused before anything changes.
  if (!CheckBinaryLimitFields()) return;
  // So is a coordinate that does not read: read as 0 it would put a point
  // where none was typed. A generated set is the plot's own writing.
  if (g_BinaryGenerateOnCalculate != 1) {
    // The typed data is cut to PLOT_TEXT_READ characters and stored for the current set before it
    // is checked.
    g_PlotDataText[BinaryCurrentSetIndex()] = GetDlgItemText(IDC_BP_DATA).substr(0, PLOT_TEXT_READ);
    if (!CheckPlotDataSets(this, IDC_BP_DATA, 1, g_BinaryLogMode, g_BinaryPoints,
                           EditionCaption(g_LanguageCode != kLanguageNorwegian)))
      return;
  }
  g_BinaryCalculated = 1;
  // Indexed by g_BinaryMargin: margin 2 gives a divisor of 40. Any value outside 0 to 3 keeps the
  // divisor as it was.
  static const float kDivisors[] = {BINARY_NO_MARGIN, 100.0f, 40.0f, 20.0f};
  if (g_BinaryMargin >= 0 && g_BinaryMargin <= 3) g_BinaryMarginDivisor = kDivisors[g_BinaryMargin];
  if (g_BinaryGenerateOnCalculate == 1)
    GenerateFunctionPlot();
  else
    g_BinaryAutoScale = g_BinaryLimitsEdited == 1 ? 0 : 1;
  RedrawPlot();
}

// Resets the flags and the drawing state, then loads the saved settings.
void Cwm_binaryDlg::InitializeBinaryPlot() {
  g_BinaryTickModeX = g_BinaryTickModeY = 0;
  g_BinaryPrintScaleX = g_BinaryPrintScaleY = 1.0f;
  g_BinaryMarginDivisor = BINARY_NO_MARGIN;
  g_BinaryCurrentSeed = 0;
  g_BinaryEditMode = 0;
  g_BinaryCurrentCurve = 0;
  g_BinaryCalculated = 0;
  g_BinaryLimitsEdited = 0;
  g_BinaryAutoScale = 0;
  g_BinaryLimitsFromData = 0;
  g_BinaryPrintMode = 0;
  g_BinaryGenerateOnCalculate = 0;
  g_BinaryEditedText = 0;
  ResetBinaryDrawingState();
  LoadSettings();
  // Ends in ApplyBinaryMargin and so in CalculateBinaryPlot, which runs before the texts and
  // fields below are cleared.
  SyncBinaryPlotControls();
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    g_BinarySymbolModes[k] = 0;
    g_PlotDataText[k].clear();
    g_BinaryLegendTexts[k][0] = 0;
    g_BinaryFunctionTexts[k][0] = 0;
    // Clears every point slot's label and angle in every set.
    for (int i = 0; i < PLOT_POINT_SLOTS; ++i) {
      g_BinaryPoints.Label[k][i][0] = 0;
      g_BinaryPoints.Angle[k][i] = 0;
    }
  }
  std::memset(g_BinaryFillSeeds, 0, sizeof g_BinaryFillSeeds);
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    g_BinaryInterpolationModes[k] = g_BinaryDefaultInterpolation;
    g_BinaryInterpolationWidths[k] = g_BinaryDefaultInterpolationWidth;
  }
  for (PlotCurve& c : g_BinaryCurves) {
    // Each curve is zeroed, then given the thin line width from the settings.
    std::memset(&c, 0, sizeof c);
    c.width = g_BinaryThinLineAll;
  }
  std::memset(g_BinaryOriginalView, 0, sizeof g_BinaryOriginalView);
  g_BinaryZoomX = g_BinaryZoomY = 1.0f;
  // Set k starts with colour row k.
  for (int k = 0; k < PLOT_SET_COUNT; ++k) g_BinaryInterpolationColours[k] = k;
  for (ControlId id :
       {IDC_BP_TITLE, IDC_BP_XTEXT, IDC_BP_YTEXT, IDC_BP_XMIN, IDC_BP_XMAX, IDC_BP_YMIN, IDC_BP_YMAX,
        IDC_BP_POINTS, IDC_BP_FUNCTION, IDC_BP_DATA, IDC_BP_LEGEND_TEXT, IDC_BP_EXPERIMENT_NAME})
    SetDlgItemText(id, "");
  // Runs after the fields are emptied, so the current set is shown from the cleared globals.
  SetBinaryEditMode();
  ShowCurrentBinaryDataSet();
}

void Cwm_binaryDlg::SyncBinaryPlotControls() {
  // While this flag is set, the Set...Radios methods skip their own RedrawPlot. The
  // ApplyBinaryMargin call at the end still calculates and redraws once.
  g_BinarySyncingControls = 1;
  CheckDlgButton(IDC_BP_VIEW_COORDINATES, g_BinaryViewCoordinates == 1);
  CheckDlgButton(IDC_BP_SHOW_FILLS, g_BinaryShowFills == 1);
  CheckDlgButton(IDC_BP_DOTTED, g_BinaryDottedGrid == 1);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kFrameStyleRadios[i], g_BinaryFrameStyle == i);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kGridStyleRadios[i], g_BinaryGridStyle == i);
  for (int k = 0; k < PLOT_SET_COUNT; ++k) CheckDlgButton(BinarySetRadio(k), g_BinaryCurrentSet == k);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kScaleStyleRadios[i], g_BinaryScaleStyle == i);
  CheckDlgButton(IDC_BP_SHOW_CURVES, g_BinaryShowCurves == 1);
  CheckDlgButton(IDC_BP_LEGEND_FRAME, g_BinaryLegendFrame != 0);
  CheckDlgButton(IDC_BP_FILL_COLOUR_MODE, g_BinaryFillColourMode != 0);
  FillSymbolModeCombo();
  SetLegendSizeRadios();
  SetSymbolSizeRadios();
  SetLabelSizeRadios();
  SetScaleTextSizeRadios();
  SetFrameWidthRadios();
  SetInterpolationWidthRadios();
  SetTitleSizeRadios();
  SetAxisTextSizeRadios();
  CheckDlgButton(IDC_BP_SHOW_POINTS, g_BinaryShowCurvePoints == 1);
  CheckDlgButton(IDC_BP_STOP_FILL, g_BinaryStopFillAtLines == 1);
  // Uses the current curve's connect and poly values as check states.
  CheckDlgButton(IDC_BP_CONNECT, g_BinaryCurves[g_BinaryCurrentCurve].connect);
  CheckDlgButton(IDC_BP_POLY, g_BinaryCurves[g_BinaryCurrentCurve].poly);
  ApplyBinaryMargin();
  g_BinarySyncingControls = 0;
}

void Cwm_binaryDlg::ApplyBinaryMargin() {
  for (int i = 0; i < 4; ++i) CheckDlgButton(kMarginRadios[i], 0);
  // Any margin outside 0 to 2 checks the last radio: for example, -1 checks radio 3.
  int m = g_BinaryMargin >= 0 && g_BinaryMargin <= 2 ? g_BinaryMargin : 3;
  CheckDlgButton(kMarginRadios[m], 1);
  CalculateBinaryPlot();
}

// Fills the fields, combos and radios from the stored values of the current set, then redraws.
void Cwm_binaryDlg::ShowCurrentBinaryDataSet() {
  int k = BinaryCurrentSetIndex();
  SetDlgItemText(IDC_BP_FUNCTION, g_BinaryFunctionTexts[k]);
  SetDlgItemText(IDC_BP_DATA, g_PlotDataText[k]);
  SetDlgItemText(IDC_BP_LEGEND_TEXT, g_BinaryLegendTexts[k]);
  GetDlgItem(IDC_BP_INTERPOLATION)->SetCurSel(g_BinaryInterpolationModes[k]);
  GetDlgItem(IDC_BP_INTERPOLATION_COLOUR)->SetCurSel(g_BinaryInterpolationColours[k]);
  GetDlgItem(IDC_BP_SYMBOL_MODE)
      ->SetCurSel(g_BinaryFillColourMode == 1 ? g_BinaryFillColours[k] : g_BinarySymbolModes[k]);
  for (int i = 0; i < PLOT_SET_COUNT; ++i) CheckDlgButton(BinarySetRadio(i), i == k);
  SetInterpolationWidthRadios();
  RedrawPlot();
}

// Stores the old set's data, legend and function text before switching, or the text typed for it
// would be lost. Legend and function text keep at most 252 characters.
void Cwm_binaryDlg::SelectBinaryDataSet(int set) {
  int old = BinaryCurrentSetIndex();
  g_PlotDataText[old] = Cut(GetDlgItemText(IDC_BP_DATA), PLOT_TEXT_READ);
  CopyText(g_BinaryLegendTexts[old], GetDlgItemText(IDC_BP_LEGEND_TEXT), kLegendTextMax);
  CopyText(g_BinaryFunctionTexts[old], GetDlgItemText(IDC_BP_FUNCTION), kLegendTextMax);
  g_BinaryCurrentSet = set;
  ShowCurrentBinaryDataSet();
}

void Cwm_binaryDlg::FillSymbolModeCombo() {
  VControl* c = GetDlgItem(IDC_BP_SYMBOL_MODE);
  c->ResetContent();
  // Fill-colour mode lists the colours and selects the set's fill colour.
  if (g_BinaryFillColourMode == 1) {
    for (const PlotColor& colour : g_PlotColorTable) c->AddString(colour.name);
    c->SetCurSel(g_BinaryFillColours[BinaryCurrentSetIndex()]);
  } else {
    const char* const* entries = g_LanguageCode == kLanguageEnglish ? kSymbolModesEn : kSymbolModesNo;
    for (int i = 0; i < 6; ++i) c->AddString(entries[i]);
    // In symbol mode the selection is always row 0, not the set's mode; ShowCurrentBinaryDataSet
    // selects that.
    c->SetCurSel(0);
  }
}

void Cwm_binaryDlg::ShowSymbolModePictures() {
  for (int n = 0; n < PLOT_SET_COUNT; ++n) {
    // Picture m of set n shows only when the set's symbol mode is m; a mode outside 0 to 2 hides
    // all three.
    for (int m = 0; m < 3; ++m)
      GetDlgItem(BinaryLegendPicture(n, m))->ShowWindow(g_BinarySymbolModes[n] == m ? SW_SHOW : SW_HIDE);
  }
}

namespace {
// Clears a radio group and checks the radio of the value's place (none for
// a place outside the group).
void CheckRadioOfGroup(VDialog* d, const ControlId* radios, int count, int place) {
  // A place of -1 clears the whole group.
  for (int i = 0; i < count; ++i) d->CheckDlgButton(radios[i], i == place);
}
// Groups whose values run 1..n: 1 or less is the first radio.
int PlaceFromOne(int value, int count) { return value <= 1 ? 0 : (value <= count ? value - 1 : -1); }
// For example, PlaceFromOne(0,4) is 0, PlaceFromOne(3,4) is 2 and PlaceFromOne(5,4) is -1;
// PlaceFromZero gives -1 outside 0 to count-1.
int PlaceFromZero(int value, int count) { return value >= 0 && value < count ? value : -1; }
}  // namespace

void Cwm_binaryDlg::SetLegendSizeRadios() {
  CheckRadioOfGroup(this, kLegendSizeRadios, 4, PlaceFromZero(g_BinaryLegendSize, 4));
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetSymbolSizeRadios() {
  int place = PlaceFromZero(g_BinarySymbolSize, 4);
  CheckRadioOfGroup(this, kSymbolSizeRadios, 4, place);
  if (place >= 0) {
    // Symbol sizes 0 to 3 give 0, 7, 14 and 21 pixels. A size outside the group leaves the pixels
    // as they were.
    g_BinarySymbolPixels = 7 * place;
    g_BinarySymbolPixelsLess = g_BinarySymbolPixels - 1;
  }
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetLabelSizeRadios() {
  CheckRadioOfGroup(this, kLabelSizeRadios, 6, PlaceFromZero(g_BinaryLabelSize, 6));
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetScaleTextSizeRadios() {
  CheckRadioOfGroup(this, kScaleTextSizeRadios, 4, PlaceFromOne(g_BinaryScaleTextSize, 4));
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetTitleSizeRadios() {
  CheckRadioOfGroup(this, kTitleSizeRadios, 4, PlaceFromOne(g_BinaryTitleSize, 4));
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetAxisTextSizeRadios() {
  CheckRadioOfGroup(this, kAxisTextSizeRadios, 4, PlaceFromOne(g_BinaryAxisTextSize, 4));
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetFrameWidthRadios() {
  CheckRadioOfGroup(this, kFrameWidthRadios, 4, PlaceFromOne(g_BinaryFrameWidth, 4));
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetInterpolationWidthRadios() {
  int w = g_BinaryInterpolationWidths[BinaryCurrentSetIndex()];
  int place = -1;
  // The last match wins. A width of 1 or less checks radio 0, 10 checks radio 4, and a width not
  // in kInterpolationWidths, such as 5, checks none.
  for (int i = 0; i < 7; ++i) {
    if (w == kInterpolationWidths[i] || (i == 0 && w <= 1)) place = i;
  }
  CheckRadioOfGroup(this, kInterpolationWidthRadios, 7, place);
  if (!g_BinarySyncingControls) RedrawPlot();
}

void Cwm_binaryDlg::SetCurveWidthRadios() {
  int w = g_BinaryCurves[g_BinaryCurrentCurve].width;
  // Unlike the other groups, this one does not redraw.
  CheckRadioOfGroup(this, kCurveWidthRadios, 8, w >= 1 && w <= 8 ? w - 1 : -1);
}

namespace {

// For x, modes 1 and 3 are logarithmic; for y, any mode of 2 or more is.
bool LogAxis(bool x) { return x ? g_BinaryLogMode == 1 || g_BinaryLogMode == 3 : g_BinaryLogMode >= 2; }

// How a limit field of an axis is read, so that what the paint writes into
// it reads back: on a linear axis any value a float holds ("1E+37"); on a
// logarithmic one the value whose logarithm the plot keeps, which a margin
// takes beyond the float range ("3.16228E+40", "1E-46").
int LimitPrecision(bool logAxis) { return logAxis ? NUMBER_SCAN_DOUBLE : NUMBER_SCAN_FLOAT_VALUE; }

}  // namespace

// BinaryLimitField(i) with an even i is an x field. Each text is cut to 37 characters. A blank
// field reads as 0, and on a logarithmic axis log10(0) gives minus infinity. The return value is
// the total length of the four cut texts.
int Cwm_binaryDlg::ReadBinaryLimits(float values[4], bool* unread) {
  int total = 0;
  if (unread) *unread = false;
  for (int i = 0; i < 4; ++i) {
    const bool logAxis = LogAxis(i % 2 == 0);
    std::string t = Cut(GetDlgItemText(BinaryLimitField(i)), 37);
    double v = 0.0;
    if (HasVisibleChar(t) && !ReadTypedNumber(t, v, LimitPrecision(logAxis))) {
      // "0,5" is no limit of 0: the paint keeps the text and draws no limit.
      v = std::nan("");
      if (unread) *unread = true;
    }
    // A logarithmic axis keeps the exponent: "100" is stored as 2.
    values[i] = static_cast<float>(logAxis ? std::log10(v) : v);
    total += static_cast<int>(t.size());
  }
  return total;
}

// Blank fields are skipped and stay empty in the result. The first field that does not read makes
// ReadNumberField's call return false, and then typed is left untouched.
bool Cwm_binaryDlg::CheckBinaryLimitFields(std::array<std::optional<double>, 4>* typed) {
  // In the order of the fields on the panel, each named as its heading.
  static const struct {
    ControlId id;
    const char* name;
  } kFields[] = {
      {IDC_BP_XMIN, "X-min"}, {IDC_BP_XMAX, "X-max"}, {IDC_BP_YMIN, "Y-min"}, {IDC_BP_YMAX, "Y-max"}};
  const std::string caption = EditionCaption(g_LanguageCode != kLanguageNorwegian);
  std::array<std::optional<double>, 4> read;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!HasVisibleChar(Cut(GetDlgItemText(kFields[i].id), 37))) continue;
    double value = 0.0;
    // Indexes 0 and 1 are the X fields, so i < 2 picks the x axis's precision.
    if (!ReadNumberField(this, kFields[i].id, kFields[i].name, value, caption,
                         LimitPrecision(LogAxis(i < 2))))
      return false;
    read[i] = value;
  }
  if (typed) *typed = read;
  return true;
}

// Writes the inverse of ReadBinaryLimits: an exponent on a logarithmic axis goes back out as 10 to
// that power.
void Cwm_binaryDlg::WriteBinaryLimits(const float values[4]) {
  bool logX = g_BinaryLogMode == 1 || g_BinaryLogMode == 3;
  bool logY = g_BinaryLogMode == 2 || g_BinaryLogMode == 3;
  for (int i = 0; i < 4; ++i) {
    double v = values[i];
    if ((i % 2 == 0 && logX) || (i % 2 == 1 && logY)) v = std::pow(10.0, v);
    char text[40];
    // %G gives six significant digits: 2 on a log axis is written as "100", and 40.5 as
    // "3.16228E+40".
    std::snprintf(text, sizeof text, "%G", v);
    SetDlgItemText(BinaryLimitField(i), text);
  }
}
