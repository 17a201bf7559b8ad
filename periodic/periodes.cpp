/*
 * Paints and drives the periodic table dialog. It shows either the table view (one cell per
 * element, coloured by category or trend, with symbol, value text, a framing outline and the
 * selection frame) or a plot of the chosen property against atomic number or over the main groups.
 * The view, the choices and the selection live in the g_ globals, shared with the element
 * properties window and the settings; each handler changes them and then invalidates, so OnPaint
 * draws from them. The first table paint fills the cell rectangles and sets g_CellsPlaced, and
 * clicks are hit-tested against those rectangles only after that. SwitchPeriodicView swaps the
 * property each view remembers and hides the table view's controls.
 */
#include "periodic/periodes.h"

#include <algorithm>
#include <cstdio>

#include "core/elements.h"
#include "core/settings.h"
#include "periodic/egenskap.h"
#include "periodic/persysgr.h"
#include "periodic/propplot.h"
#include "periodic/ptable.h"
#include "platform/app.h"
#include "shell/looks.h"

// Each flag below is 1 for on and 0 for off; the toggles turn any value other than 1 into 1.
std::uint8_t g_TableView = 1;
std::uint8_t g_ShowSymbols = 1;
std::uint8_t g_ShowPropertyText = 1;
std::uint8_t g_CategoryColours = 0;
std::uint8_t g_FramingChoice = 15;
std::uint8_t g_PropertiesPopUp = 1;
// g_PropertiesWindowShown records whether this dialog last showed the element window; a second
// click on the selected cell uses it to hide that window. g_PropertiesWindowPlaced makes the
// large-screen placement happen once.
std::uint8_t g_PropertiesWindowShown = 0;
std::uint8_t g_PropertiesWindowPlaced = 0;
std::uint8_t g_LargeScreen = 0;
// The last area invalidated around the selection: the selected cell grown by 10 pixels on each
// side. It is kept so the next click repaints the old frame away.
int g_SelectionRect[4] = {0, 0, 0, 0};
int g_TableViewProperty = kPropertyName;
int g_PlotViewProperty = kPropertyMass;
// Cell rectangles indexed by z - 1. The first table paint fills them from CellRect, and later
// paints, the legend and the hit test reuse them.
int g_CellLeft[103], g_CellTop[103], g_CellRight[103], g_CellBottom[103];
// One row step above hydrogen's cell bottom: hydrogen's bottom less the step from it to lithium's
// bottom.
int g_TableTop = 0;
std::uint8_t g_CellsPlaced = 0;

namespace {

constexpr char kTemplateName[] = "PERIODESYSTEMET";
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kGreen = MakeRgb(0, 255, 0);

struct RadioText {
  ControlId id;
  const char* english;
};
// The property radios in template order with their English texts.
const RadioText kPropertyRadios[22] = {
    {IDC_PT_NAME, "Name (standard color coding)"},
    {IDC_PT_ATOMIC_NUMBER, "Atomic number"},
    {IDC_PT_MASS, "Relative atomic mass  u"},
    {IDC_PT_MELTING_POINT, "Melting point    C"},
    {IDC_PT_BOILING_POINT, "Boiling point     C"},
    {IDC_PT_DENSITY, "Density   g/cm"},
    {IDC_PT_COVALENT_RADIUS, "Covalent radius  *10      m"},
    {IDC_PT_ATOMIC_RADIUS, "Atomic radius     *10      m"},
    {IDC_PT_ATOMIC_VOLUME, "Atomic volume  cm   /mol  (293K) *"},
    {IDC_PT_IONISATION_POTENTIAL, "First ionization potential V"},
    {IDC_PT_HEAT_CAPACITY, "Specific heat capacity       Jg      K"},
    {IDC_PT_ELECTRICAL_CONDUCTIVITY, "Electrical conductivity   *10   Ohm    cm"},
    {IDC_PT_THERMAL_CONDUCTIVITY, "Thermal conductivity    Wcm     K"},
    {IDC_PT_ELECTRONEGATIVITY, "Electronegativity Pauling"},
    {IDC_PT_HEAT_OF_FUSION, "Heat of fusion kJ/mol"},
    {IDC_PT_HEAT_OF_VAPORIZATION, "Heat of vaporization kJ/mol"},
    {IDC_PT_STABLE_ISOTOPES, "Number of stable isotopes"},
    {IDC_PT_OXIDE, "Acid-base properties of Oxides"},
    {IDC_PT_OXIDATION_STATES, "Oxidation states"},
    {IDC_PT_PHASE, "Phase  (293K)"},
    {IDC_PT_STRUCTURE, "Crystal structure"},
    {IDC_PT_CONFIGURATION, "Electron config. (standard color coding)"}};
// The raised unit parts: the template text of each, and where it stands,
// beside a word of its property's text.
struct UnitPlace {
  ControlId unit;
  const char* text;
  ControlId radio;
  const char* word;
  RaisedPlace place;
};
// The English radio texts keep blanks where these raised parts go. UserInit places each part
// beside its word, and RefreshPropertyChoice sets its text, for example "3" just after "g/cm" in
// the density radio.
const UnitPlace kUnitPlaces[13] = {
    {IDC_PT_MELTING_POINT_DEGREE, "o", IDC_PT_MELTING_POINT, "C", RaisedPlace::Before},
    {IDC_PT_BOILING_POINT_DEGREE, "o", IDC_PT_BOILING_POINT, "C", RaisedPlace::Before},
    {IDC_PT_DENSITY_CUBE, "3", IDC_PT_DENSITY, "g/cm", RaisedPlace::After},
    {IDC_PT_COVALENT_RADIUS_POWER, "-10", IDC_PT_COVALENT_RADIUS, "*10", RaisedPlace::After},
    {IDC_PT_ATOMIC_RADIUS_POWER, "-10", IDC_PT_ATOMIC_RADIUS, "*10", RaisedPlace::After},
    {IDC_PT_ATOMIC_VOLUME_CUBE, "3", IDC_PT_ATOMIC_VOLUME, "cm", RaisedPlace::After},
    {IDC_PT_HEAT_CAPACITY_PER_GRAM, "-1", IDC_PT_HEAT_CAPACITY, "Jg", RaisedPlace::After},
    {IDC_PT_HEAT_CAPACITY_PER_KELVIN, "-1", IDC_PT_HEAT_CAPACITY, "K", RaisedPlace::After},
    {IDC_PT_ELECTRICAL_CONDUCTIVITY_POWER, "6", IDC_PT_ELECTRICAL_CONDUCTIVITY, "*10", RaisedPlace::After},
    {IDC_PT_ELECTRICAL_CONDUCTIVITY_PER_OHM, "-1", IDC_PT_ELECTRICAL_CONDUCTIVITY, "Ohm", RaisedPlace::After},
    {IDC_PT_ELECTRICAL_CONDUCTIVITY_PER_CM, "-1", IDC_PT_ELECTRICAL_CONDUCTIVITY, "cm", RaisedPlace::After},
    {IDC_PT_THERMAL_CONDUCTIVITY_PER_CM, "-1", IDC_PT_THERMAL_CONDUCTIVITY, "Wcm", RaisedPlace::After},
    {IDC_PT_THERMAL_CONDUCTIVITY_PER_KELVIN, "-1", IDC_PT_THERMAL_CONDUCTIVITY, "K", RaisedPlace::After}};
// StyleControls picks out the bold checks by id, so this order only has to match m_Checks as
// BindControls binds them.
const ControlId kCheckIds[6] = {IDC_PT_PLOT,  IDC_PT_GROUPS, IDC_PT_TRENDS,
                                IDC_PT_POPUP, IDC_PT_TEXT,   IDC_PT_SYMBOLS};
const ControlId kGroupBoxIds[3] = {IDC_PT_PROPERTIES_GROUP, IDC_PT_FRAMING_GROUP, IDC_PT_VIEW_GROUP};
const ControlId kGroupNumberIds[5] = {IDC_PT_GROUP_1, IDC_PT_GROUPS_3_TO_12, IDC_PT_GROUP_2,
                                      IDC_PT_GROUPS_13_TO_17, IDC_PT_GROUP_18};
// Shown in the table view only.
const ControlId kTableOnlyIds[] = {IDC_PT_NOTE,          IDC_PT_GROUP_CAPTION,  IDC_PT_GROUP_1,
                                   IDC_PT_GROUP_2,       IDC_PT_GROUPS_3_TO_12, IDC_PT_GROUPS_13_TO_17,
                                   IDC_PT_GROUP_18,      IDC_PT_PICTURE,        IDC_PT_NAME,
                                   IDC_PT_ATOMIC_NUMBER, IDC_PT_OXIDE,          IDC_PT_OXIDATION_STATES,
                                   IDC_PT_PHASE,         IDC_PT_STRUCTURE,      IDC_PT_CONFIGURATION,
                                   IDC_PT_VIEW_GROUP,    IDC_PT_TRENDS,         IDC_PT_TEXT,
                                   IDC_PT_SYMBOLS,       IDC_PT_POPUP,          IDC_PT_FRAMING_GROUP};

const char kAtomicVolumeNote[] =
    "* Atomic volume data for gas phase elements (293K) has been replaced by liquid phase data near the "
    "boiling point.";

void Arial(CSimColorControl& control, int height, int weight) {
  control.CreateControlFont(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 34, "Arial");
}

// A "Times New Roman" font of one drawing step (positive: the cell height).
void SelectTimes(VDC& dc, int height, int weight, bool underline = false, int escapement = 0) {
  VFontSpec f;
  f.height = height;
  f.weight = weight;
  f.underline = underline;
  // Escapement and orientation are in tenths of a degree, so 900 writes upwards, as the "Period"
  // caption does.
  f.escapement = escapement;
  f.orientation = escapement;
  f.face = "Times New Roman";
  dc.SelectFont(f);
}

// Text centred on the line x by its own width.
void TextCentred(VDC& dc, double x, int top, const std::string& text) {
  // Half the measured width is taken off x before rounding down, so a 21-pixel symbol at x 100.0
  // starts at 89.
  const int w = dc.GetTextExtent(text).cx;
  dc.TextOut(static_cast<int>(x - w / 2.0), top, text);
}

VRect Grown(int z, int by) {
  // The rectangle of cell z widened by `by` on every side. z must be 1 to 103, and the cells must
  // already be placed.
  return {g_CellLeft[z - 1] - by, g_CellTop[z - 1] - by, g_CellRight[z - 1] + by, g_CellBottom[z - 1] + by};
}

void PaintLegend(VDC& dc, bool category) {
  // The notes hang below element 87's cell, the first of period 7, so that cell must already be
  // placed when element 103's cell calls this.
  const int left = g_CellLeft[86];
  const double bottom = g_CellBottom[86];
  const double pitch = kRowPitch;
  dc.SetTextColor(kBlack);
  SelectTimes(dc, 20, 700);
  dc.TextOut(left, static_cast<int>(bottom + pitch * 0.1), "NOTES:");
  SelectTimes(dc, 12, 700);
  dc.TextOut(left, static_cast<int>(bottom + pitch * 0.4), "Underlined symbols: Synthetically prepared");
  if (category) {
    dc.TextOut(left, static_cast<int>(bottom + pitch * 0.6), "Black symbols: Solid");
    dc.TextOut(left, static_cast<int>(bottom + pitch * 0.8), "Blue symbols:  Liquid");
    dc.TextOut(left, static_cast<int>(bottom + pitch * 1.0), "Red symbols:   Gas");
  }
  SelectTimes(dc, 20, 700, false, 900);
  // The vertical "Period" caption stands at x 0 just above the table's top. The period numbers
  // follow: row k at hydrogen's top plus k row pitches plus 0.3 of one.
  dc.TextOut(0, static_cast<int>(g_TableTop - pitch * 0.14), "Period");
  SelectTimes(dc, 20, 700);
  for (int k = 0; k < 7; ++k) {
    char number[8];
    std::snprintf(number, sizeof number, " %d", k + 1);
    dc.TextOut(0, static_cast<int>(k * pitch + g_CellTop[0] + pitch * 0.3), number);
  }
}

}  // namespace

void PaintPeriodicTableView(VDC& dc) {
  const int property = g_PeriodicProperty;
  const TrendValues trend = ComputeTrendValues(property);
  // Name and electron configuration always use category colours. g_CategoryColours 1 (the trends
  // check cleared) gives category colours to every property.
  const bool category =
      property == kPropertyName || property == kPropertyConfiguration || g_CategoryColours == 1;
  const bool circles = property == kPropertyCovalentRadius || property == kPropertyAtomicRadius;
  const int symbolHeight = category ? 30 : 20;
  dc.SetBkMode(TRANSPARENT);
  for (const auto& pass : kPlacementPasses) {
    for (int z = pass[0]; z <= pass[1]; ++z) {
      double cx, cy;
      CellCentre(z, &cx, &cy);
      // Only the first paint after g_CellsPlaced is cleared stores the rectangles; later paints
      // and the hit test use the stored ones.
      if (!g_CellsPlaced) {
        CellBox box = CellRect(z);
        g_CellLeft[z - 1] = box.left;
        g_CellTop[z - 1] = box.top;
        g_CellRight[z - 1] = box.right;
        g_CellBottom[z - 1] = box.bottom;
        if (z == kElementCount) g_TableTop = 2 * g_CellBottom[0] - g_CellBottom[2];
      }
      // The shape in category or trend colour, outlined by the default pen.
      const float value = trend.value[z - 1];
      // A missing value draws no shape, and in the oxidation states view a 0 does not either; the
      // symbol and text are still drawn.
      const bool noShape = value == kMissingValue || value == kMissingTemperature ||
                           (property == kPropertyOxidationStates && value == 0.0f);
      if (!noShape) {
        dc.SelectPen(PS_SOLID, 1, kBlack);
        dc.SelectSolidBrush(category ? CategoryColour(ElementCategory(z)) : TrendColour(trend, z));
        if (circles) {
          // The circle's diameter is circleScale times the radius value. The circle is centred 4
          // pixels below the cell centre, where the symbol is centred too.
          const float d = trend.circleScale * value;
          dc.Ellipse(static_cast<int>(cx - d / 2), static_cast<int>(cy + 4 - d / 2),
                     static_cast<int>(cx + d / 2), static_cast<int>(cy + 4 + d / 2));
        } else {
          dc.Rectangle(g_CellLeft[z - 1], g_CellTop[z - 1], g_CellRight[z - 1], g_CellBottom[z - 1]);
        }
      }
      if (g_ShowSymbols == 1) {
        // The legend is painted while the last cell is drawn, just after g_TableTop has been set,
        // and only when symbols are shown.
        if (z == kElementCount) PaintLegend(dc, category);
        // Technetium, promethium and the elements from 93 on are underlined, as the legend's note
        // on synthetic elements says.
        SelectTimes(dc, symbolHeight, 700, z == 43 || z == 61 || z >= 93);
        ColorRef colour = kGreen;
        if (category) {
          const int phase = PhaseAt20(z);
          // Phase 1 is painted blue, 2 red and anything else black, matching the legend's liquid,
          // gas and solid lines.
          colour = phase == 1 ? MakeRgb(0, 148, 255) : phase == 2 ? MakeRgb(255, 0, 0) : kBlack;
        }
        dc.SetTextColor(colour);
        // Over a circle, the symbol is centred on the circle's centre; in a rectangle, its top
        // sits 2 pixels below the cell centre.
        const int top = circles ? static_cast<int>(cy + 4 - symbolHeight / 2.0) : static_cast<int>(cy + 2.0);
        TextCentred(dc, cx, top, g_ElementTable[z - 1].Symbol);
      }
      if (g_ShowPropertyText == 1) {
        const std::array<std::string, 3> lines = CellValueLines(property, z, category);
        // A name too wide for its cell (Praseodymium, and in the pupils'
        // face a few more) takes the smaller face.
        SelectTimes(dc, 15, 400);
        // Element 59 under Name takes the smaller face without measuring. Other names take it only
        // when one of their lines measures wider than the cell less 2 pixels.
        bool small = z == 59 && property == kPropertyName;
        if (property == kPropertyName)
          for (const std::string& line : lines)
            if (dc.GetTextExtent(line).cx > g_CellRight[z - 1] - g_CellLeft[z - 1] - 2) small = true;
        if (small) SelectTimes(dc, 13, 400);
        dc.SetTextColor(category || circles ? kBlack : kGreen);
        const int p = small ? 1 : 0;
        const int q = circles ? CircleTextLift(z, category) : 0;
        const int a[3] = {-17, -5, 6};
        for (int i = 0; i < 3; ++i)
          if (!lines[i].empty())
            TextCentred(dc, cx, static_cast<int>(cy - symbolHeight / 2.0 + 2 + a[i] + p - q), lines[i]);
      }
    }
  }
  // The outline of the framed group or block.
  const auto outline = FramingPolylines(g_FramingChoice, g_TableTop);
  // Framing choices with no outline give an empty list and draw nothing.
  if (!outline.empty()) {
    dc.SelectPen(PS_SOLID, 9, kBlack);
    for (const auto& line : outline) {
      std::vector<VPoint> points;
      for (const CellCorner& c : line) points.push_back({c.x, c.y});
      dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
  }
  // The selection frame inside the selected cell.
  if (g_SelectedElement > 0 && g_SelectedElement <= kElementCount) {
    const int i = g_SelectedElement - 1;
    // Right and bottom are taken 1 pixel in, as the filled rectangle stops short of those edges,
    // so the white 5-pixel frame lies on the cell.
    const VPoint frame[5] = {{g_CellLeft[i], g_CellTop[i]},
                             {g_CellLeft[i], g_CellBottom[i] - 1},
                             {g_CellRight[i] - 1, g_CellBottom[i] - 1},
                             {g_CellRight[i] - 1, g_CellTop[i]},
                             {g_CellLeft[i], g_CellTop[i]}};
    dc.SelectPen(PS_SOLID, 5, kWhite);
    dc.Polyline(frame, 5);
  }
  // Set only after the whole pass, so the first paint stores every cell before any stored cell is
  // reused.
  g_CellsPlaced = 1;
}

namespace {

// The plot height of the all-elements layout by property.
int PlotHeight(int property) {
  switch (property) {
    case 605: return 600;
    case 606: return 520;
    case 608: return 500;
    case 609: return 630;
    case 610: return 450;
    case 611: return 460;
    case 612: return 520;
    case 613: return 470;
    case 614: return 630;
    case 615: return 630;
    case 623: return 520;
    case 696: return 530;
    default: return 410;  // 616, 617, 618
  }
}

std::string FormatG(float value) {
  char buffer[64];
  // %G gives six significant digits and switches to an exponent for large or small values; for
  // example, 1500000 becomes 1.5E+06.
  std::snprintf(buffer, sizeof buffer, "%G", static_cast<double>(value));
  return buffer;
}

// Where the plot stands: the level of 0 (the x axis) and the pixels per
// unit of the value. A text of the plot has its top dy pixels below the
// level of 0, less k times its value.
struct PlotScale {
  int zero;
  float k;
  // Example: zero 640 and k 2 put a symbol (dy -6) of value 100 at top 434; a negative value lands
  // below the level of 0.
  int Top(int dy, float value) const { return zero + dy - static_cast<int>(k * value); }
};

// What the plot writes: a symbol, a scale number or a caption, from left to
// right edge and with its height, at dy and value as PlotScale::Top takes them.
struct PlotText {
  int left, right, dy;
  float value;
  int height;
};

// A symbol of the plot: its element and value, its x (single precision, as
// the joining lines take it) and its main group's band (-1 for none).
struct PlotSymbol {
  int z;
  float value;
  float x;
  int band;
};

// The symbols in order of atomic number: all elements with a value spread
// evenly, or in the main-groups layout the members of the eight groups,
// each group's column moving on by kBandStep before each.
std::vector<PlotSymbol> PlacePlotSymbols(int property, bool groups, int count) {
  std::vector<PlotSymbol> out;
  int bandColumn[8];
  for (int b = 0; b < 8; ++b) bandColumn[b] = kMainGroupBands[b].start;
  // The step spreads the symbols evenly: 103 values give 11 pixels, 50 give about 22.7. x moves on
  // before the first symbol too, so that symbol stands at 55 plus one step.
  const float step = (103.0f / static_cast<float>(count)) * 11.0f;
  float x = 55.0f;
  for (int z = 1; z <= kElementCount; ++z) {
    float v;
    if (!PlotValue(property, z, &v)) continue;
    if (!groups) {
      x += step;
      out.push_back({z, v, x, -1});
      continue;
    }
    const int b = MainGroupBandOf(z);
    // Elements outside the eight main groups are skipped in this layout.
    if (b < 0) continue;
    bandColumn[b] += kBandStep;
    // Each band's column moves on by kBandStep before its member is placed, and the symbol's x is
    // twice the column.
    out.push_back({z, v, static_cast<float>(bandColumn[b] * 2), b});
  }
  return out;
}

// Moves the plot clear of the controls over it and keeps it in the window:
// a text that would lie under a control below the level of 0 (the buttons
// at the foot), or below the window's edge, lifts the whole plot by what it
// needs; one under a control above that level (the options at the top)
// shrinks the scale until it stands below the control. A lift can bring a
// text under a control above, so the rounds go on until nothing moves.
void FitPlotClearOf(PlotScale& scale, const std::vector<PlotText>& texts, const std::vector<VRect>& controls,
                    int windowBottom) {
  constexpr int kClearance = 2;
  // At most 10 rounds; a plot that would still move after them is drawn as it stands.
  for (int round = 0; round < 10; ++round) {
    bool moved = false;
    for (const PlotText& t : texts) {
      int top = scale.Top(t.dy, t.value);
      // The window's bottom is checked first. Overflowing it lifts the whole plot, moving the
      // level of 0 up by exactly the overflow.
      if (top + t.height > windowBottom) {
        scale.zero -= top + t.height - windowBottom;
        top = scale.Top(t.dy, t.value);
        moved = true;
      }
      for (const VRect& c : controls) {
        if (!c.Intersects({t.left, top, t.right, top + t.height})) continue;
        // A control whose centre lies below the level of 0 lifts the plot until the text's bottom
        // is 2 pixels above the control's top.
        if (c.top + c.bottom > 2 * scale.zero) {
          scale.zero -= top + t.height - (c.top - kClearance);
        } else if (t.value > 0) {
          // k is chosen so the text's top comes 2 pixels below the control's bottom, and k never
          // grows. Example: zero 640, dy -6, control bottom 100 and value 4 give k at most 133 and
          // top 102.
          scale.k =
              std::min(scale.k, static_cast<float>(scale.zero + t.dy - c.bottom - kClearance) / t.value);
        } else {
          continue;  // at or below the level of 0 already: no scale brings it lower
        }
        top = scale.Top(t.dy, t.value);
        moved = true;
      }
    }
    if (!moved) return;
  }
}

// "0", the maximum and (when negative) the minimum beside the y axis.
void PaintPlotAxisLabels(VDC& dc, const PlotRange& range, const PlotScale& s) {
  SelectTimes(dc, 16, 700);
  dc.TextOut(1, s.zero - 8, "0");
  dc.TextOut(1, s.Top(-7, range.maximum), FormatG(range.maximum));
  if (range.minimum < 0) dc.TextOut(1, s.Top(-7, range.minimum), FormatG(range.minimum));
}

void PaintPlotAxes(VDC& dc, const PlotScale& s, int axisTop) {
  dc.SelectPen(PS_SOLID, 1, kBlack);
  // The x axis runs from x 50 to 1200 at the level of 0. The y axis runs from there up to axisTop,
  // with a 10-pixel tick to its left.
  dc.MoveTo(50, s.zero);
  dc.LineTo(1200, s.zero);
  dc.MoveTo(50, s.zero);
  dc.LineTo(50, axisTop);
  dc.MoveTo(50, axisTop);
  dc.LineTo(40, axisTop);
}

const char kIncreasingAtomicNumber[] = "Increasing atomic number";
// Left edges of the eight group captions, used both when measuring and when painting them.
const int kCaptionX[8] = {122, 300, 450, 584, 720, 846, 972, 1118};

}  // namespace

void PaintPropertyPlot(VDC& dc, const std::vector<VRect>& controls) {
  // g_PropertyGraphProperty is left alone: it is the property graph's own
  // choice (settings line 42), and 605 is no id of that dialog.
  const int property = g_PeriodicProperty;
  const bool groups = g_MainGroupsOnly == 1;
  const PlotRange range = PlotValueRange(property, groups);
  const int count = PlotValueCount(property);
  // With no values or a flat range there is nothing to divide by, so nothing is painted.
  if (count == 0 || range.maximum == range.minimum) return;  // nothing to scale
  const float height = groups ? 380.0f : static_cast<float>(PlotHeight(property));
  // The plot starts with the level of 0 at y 640 and the height spread over the range;
  // FitPlotClearOf may then raise the level or shrink the scale.
  PlotScale s{640, height / (range.maximum - range.minimum)};
  const std::vector<PlotSymbol> symbols = PlacePlotSymbols(property, groups, count);

  // Everything the plot writes, measured in its font, fitted clear of the controls.
  std::vector<PlotText> texts;
  // Each text is measured in the font selected just before it. Its dy and value must be the ones
  // the painting below uses.
  auto add = [&](int left, int dy, float value, const std::string& text) {
    const VSize size = dc.GetTextExtent(text);
    texts.push_back({left, left + size.cx, dy, value, size.cy});
  };
  SelectTimes(dc, 16, 400);
  for (const PlotSymbol& p : symbols) add(static_cast<int>(p.x), -6, p.value, g_ElementTable[p.z - 1].Symbol);
  SelectTimes(dc, 16, 700);
  add(1, -8, 0.0f, "0");
  add(1, -7, range.maximum, FormatG(range.maximum));
  if (range.minimum < 0) add(1, -7, range.minimum, FormatG(range.minimum));
  if (groups) {
    SelectTimes(dc, 20, 700);
    for (int b = 0; b < 8; ++b) add(kCaptionX[b], -20, range.maximum, kMainGroupBands[b].caption);
  } else {
    SelectTimes(dc, 18, 700);
    add(1195, -9, 0.0f, ">");
    add(1040, 24, 0.0f, kIncreasingAtomicNumber);
  }
  // The surface's height is the bottom edge every text must stay above.
  FitPlotClearOf(s, texts, controls, dc.SurfaceSize().cy);

  // Taken after the fit, from the fitted level and scale, as are all positions below.
  const int axisTop = s.Top(0, range.maximum);
  dc.SetBkMode(TRANSPARENT);
  if (groups) {
    dc.SetTextColor(kBlack);
    PaintPlotAxes(dc, s, axisTop);
    PaintPlotAxisLabels(dc, range, s);
    const int captionTop = s.Top(-20, range.maximum);
    SelectTimes(dc, 20, 700);
    dc.SetTextColor(MakeRgb(255, 0, 0));
    for (int b = 0; b < 8; ++b) dc.TextOut(kCaptionX[b], captionTop, kMainGroupBands[b].caption);
    // Separators between the band columns, from the level of 0 up to the captions' top.
    for (int x : {230, 400, 540, 672, 802, 932, 1062, 1222}) {
      dc.MoveTo(x, s.zero);
      dc.LineTo(x, captionTop);
    }
    dc.MoveTo(1200, s.zero);
    dc.LineTo(1222, s.zero);
  }
  SelectTimes(dc, 16, 400);
  dc.SetTextColor(MakeRgb(0, 0, 255));
  dc.SelectPen(PS_SOLID, 1, kBlack);
  // The points of each main group's joining line, one list per band, drawn after all symbols.
  std::vector<VPoint> bandPoints[8];
  const PlotSymbol* previous = nullptr;
  int previousY = 0;
  for (const PlotSymbol& p : symbols) {
    const int y = s.Top(-6, p.value);
    dc.TextOut(static_cast<int>(p.x), y, g_ElementTable[p.z - 1].Symbol);
    if (groups) {
      // p.band is 0 to 7 here, because the main-groups layout skips elements with no band. Each
      // point lies 8 pixels right of and below the symbol's corner.
      bandPoints[p.band].push_back({static_cast<int>(p.x) + 8, y + 8});
      continue;
    }
    if (previous) {
      // Consecutive symbols are joined from points 16/3 pixels right of and 8 pixels below each
      // symbol's corner.
      dc.MoveTo(static_cast<int>(previous->x + 16.0f / 3), previousY + 8);
      dc.LineTo(static_cast<int>(p.x + 16.0f / 3), y + 8);
    }
    previous = &p;
    previousY = y;
  }
  // The axes are drawn over the symbols; in the main-groups layout they were also drawn before the
  // captions.
  PaintPlotAxes(dc, s, axisTop);
  if (groups) {
    for (const auto& points : bandPoints)
      if (points.size() > 1) dc.Polyline(points.data(), static_cast<int>(points.size()));
    return;
  }
  dc.SetTextColor(kBlack);
  SelectTimes(dc, 18, 700);
  dc.TextOut(1195, s.zero - 9, ">");
  dc.TextOut(1040, s.zero + 24, kIncreasingAtomicNumber);
  PaintPlotAxisLabels(dc, range, s);
}

VALDRO_REGISTER_DIALOG(Cwm_PeriodesystemetDlg, kTemplateName);

// ---- The generated base ------------------------------------------------------------

void Cwm_PeriodesystemetBaseDlg::BindControls() {
  // Each array is bound in the order of its id table, so m_PropertyRadios[i] is the radio of
  // kPropertyRadios[i] and m_UnitLabels[i] that of kUnitPlaces[i].
  for (int i = 0; i < 22; ++i) m_PropertyRadios[i].SubclassDlgItem(kPropertyRadios[i].id, this);
  for (int choice = 1; choice <= kFramingChoiceCount; ++choice)
    m_FramingRadios[choice - 1].SubclassDlgItem(FramingRadio(choice), this);
  for (int i = 0; i < 6; ++i) m_Checks[i].SubclassDlgItem(kCheckIds[i], this);
  for (int i = 0; i < 3; ++i) m_Groups[i].SubclassDlgItem(kGroupBoxIds[i], this);
  for (int i = 0; i < 13; ++i) m_UnitLabels[i].SubclassDlgItem(kUnitPlaces[i].unit, this);
  for (int i = 0; i < 5; ++i) m_GroupNumbers[i].SubclassDlgItem(kGroupNumberIds[i], this);
  m_GroupCaption.SubclassDlgItem(IDC_PT_GROUP_CAPTION, this);
  m_Note.SubclassDlgItem(IDC_PT_NOTE, this);
  m_Picture.SubclassDlgItem(IDC_PT_PICTURE, this);
  m_Graphics.SubclassDlgItem(IDC_PT_GRAPHICS, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_Ok.SubclassDlgItem(IDC_OK, this);
}

void Cwm_PeriodesystemetBaseDlg::StyleControls() {
  for (CUserButton& r : m_PropertyRadios) {
    Arial(r, -11, 400);
    StyleStandard(r);
  }
  for (CUserButton& r : m_FramingRadios) StyleStandard(r);
  for (int i = 0; i < 6; ++i) {
    // Only the plot and groups checks are bold.
    if (kCheckIds[i] == IDC_PT_PLOT || kCheckIds[i] == IDC_PT_GROUPS) Arial(m_Checks[i], -11, 700);
    StyleStandard(m_Checks[i]);
  }
  for (CUserButton& g : m_Groups) {
    Arial(g, -11, 700);
    StyleStandard(g);
  }
  for (CUserStatic& u : m_UnitLabels) {
    Arial(u, -11, 400);
    StyleStandard(u);
  }
  for (CUserStatic& g : m_GroupNumbers) {
    Arial(g, -13, 700);
    StyleStandard(g);
  }
  Arial(m_GroupCaption, -16, 700);
  StyleStandard(m_GroupCaption);
  Arial(m_Note, -11, 400);
  StyleStandard(m_Note);
  m_Picture.SetImage("A1XX", 1, 2);
  Arial(m_Graphics, -11, 700);
  Arial(m_Close, -11, 700);
  Arial(m_Ok, -11, 400);
}

// ---- The dialog ------------------------------------------------------------------------

Cwm_PeriodesystemetDlg::Cwm_PeriodesystemetDlg(const char* name, VWindow* parent)
    : Cwm_PeriodesystemetBaseDlg(name, parent) {
  // Every property radio goes to the same handler, which reads back whichever radio is checked.
  for (const RadioText& r : kPropertyRadios) MapCommand(r.id, &Cwm_PeriodesystemetDlg::RefreshPropertyChoice);
  for (int choice = 1; choice <= kFramingChoiceCount; ++choice)
    MapHandler(FramingRadio(choice), NOTIFY_CLICKED, [this, choice] { FramingChosen(choice); });
  MapHandler(IDC_PT_SYMBOLS, NOTIFY_CLICKED, [this] { Toggle(g_ShowSymbols); });
  MapHandler(IDC_PT_TEXT, NOTIFY_CLICKED, [this] { Toggle(g_ShowPropertyText); });
  MapHandler(IDC_PT_TRENDS, NOTIFY_CLICKED, [this] { Toggle(g_CategoryColours); });
  MapCommand(IDC_PT_GROUPS, &Cwm_PeriodesystemetDlg::ToggleGroups);
  MapCommand(IDC_PT_PLOT, &Cwm_PeriodesystemetDlg::SwitchPeriodicView);
  MapCommand(IDC_PT_POPUP, &Cwm_PeriodesystemetDlg::TogglePropertiesPopUp);
  MapCommand(IDC_PT_SHOW_PROPERTIES, &Cwm_PeriodesystemetDlg::ShowPropertiesWindow);
  MapHandler(IDC_PT_GRAPHICS, NOTIFY_CLICKED, [this] { RunPropertyGraphDialog(this); });
  MapCommand(IDC_PT_REFRESH_FRAMING, &Cwm_PeriodesystemetDlg::RefreshFramingChoice);
  // This id flips the pop-up flag only and leaves the element window as it is; the pop-up check's
  // own handler also hides or shows the window.
  MapHandler(IDC_PT_POPUP_TOGGLE, NOTIFY_CLICKED, [] { g_PropertiesPopUp = g_PropertiesPopUp == 1 ? 0 : 1; });
}

int Cwm_PeriodesystemetDlg::UserInit() {
  // In English, every start resets the shared choices, the selection and the window placement to
  // their defaults and clears g_CellsPlaced, so the next paint places the cells again. Otherwise
  // the previous values stand.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - PERIODIC TABLE");
    for (const RadioText& r : kPropertyRadios) SetDlgItemText(r.id, r.english);
    SetDlgItemText(IDC_PT_GROUP_CAPTION, "Group");
    SetDlgItemText(IDC_PT_GRAPHICS, "Graphics");
    SetDlgItemText(IDC_CANCEL, "Close");
    g_PeriodicProperty = kPropertyName;
    g_SelectedElement = 0;
    g_ShowSymbols = 1;
    g_ShowPropertyText = 1;
    g_CategoryColours = 0;
    g_FramingChoice = 15;
    g_PropertiesPopUp = 1;
    g_PropertiesWindowShown = 0;
    g_PropertiesWindowPlaced = 0;
    g_PropertiesWindowLeft = -1;
    g_PropertiesWindowTop = -1;
    for (int& v : g_SelectionRect) v = 0;
    g_CellsPlaced = 0;
  }
  // Every start opens in the table view.
  g_TableView = 1;
  // A stored property that is not a property id falls back to atomic number before its radio is
  // checked.
  if (!IsPropertyId(g_PeriodicProperty)) g_PeriodicProperty = kPropertyAtomicNumber;
  CheckDlgButton(PropertyRadio(g_PeriodicProperty), 1);
  // Reads the checked radio back into g_PeriodicProperty and sets the unit texts.
  RefreshPropertyChoice();
  CheckDlgButton(IDC_PT_GROUPS, g_MainGroupsOnly ? 1 : 0);
  GetDlgItem(IDC_PT_GROUPS)->ShowWindow(SW_HIDE);
  // The trends check stands for trend colouring, so it is checked when category colours are off.
  CheckDlgButton(IDC_PT_TRENDS, g_CategoryColours == 0);
  CheckDlgButton(IDC_PT_SYMBOLS, g_ShowSymbols == 1);
  CheckDlgButton(IDC_PT_TEXT, g_ShowPropertyText == 1);
  CheckDlgButton(IDC_PT_POPUP, g_PropertiesPopUp == 1);
  RefreshFramingChoice();
  for (const UnitPlace& u : kUnitPlaces) PlaceRaisedText(*this, u.unit, u.radio, u.word, u.place);
  const VSize screen = GetScreenSize();
  // A screen of at least 1920 by 1080 lets the element window open beside this dialog.
  g_LargeScreen = screen.cx >= 1920 && screen.cy >= 1080;
  const VRect r = GetWindowRect();
  // Moves the dialog to the screen's top-left corner, keeping its size.
  MoveWindow({0, 0, r.Width(), r.Height()});
  return 1;
}

int Cwm_PeriodesystemetDlg::CheckedProperty() const {
  // Atomic volume is checked first. Then the radios are tried in id order from mass to phase, and
  // the first checked one wins; with none checked, the result is atomic number.
  if (IsDlgButtonChecked(IDC_PT_ATOMIC_VOLUME)) return kPropertyAtomicVolume;
  for (int property = kPropertyMass; property <= kPropertyPhase; ++property)
    if (property != 624 && IsDlgButtonChecked(PropertyRadio(property)))
      return property;  // there is no property 624
  return kPropertyAtomicNumber;
}

void Cwm_PeriodesystemetDlg::RefreshPropertyChoice() {
  g_PeriodicProperty = CheckedProperty();
  // The unit texts are set again on every choice.
  for (const UnitPlace& u : kUnitPlaces) SetDlgItemText(u.unit, u.text);
  Invalidate();
}

void Cwm_PeriodesystemetDlg::FramingChosen(int choice) {
  g_FramingChoice = static_cast<std::uint8_t>(choice);
  RefreshFramingChoice();
}

void Cwm_PeriodesystemetDlg::RefreshFramingChoice() {
  // Exactly the radio of g_FramingChoice ends up checked; a choice outside 1 to
  // kFramingChoiceCount leaves all of them cleared.
  for (int choice = 1; choice <= kFramingChoiceCount; ++choice)
    CheckDlgButton(FramingRadio(choice), choice == g_FramingChoice);
  Invalidate();
}

void Cwm_PeriodesystemetDlg::Toggle(std::uint8_t& flag) {
  flag = flag == 1 ? 0 : 1;
  Invalidate();
}

void Cwm_PeriodesystemetDlg::ToggleGroups() {
  g_MainGroupsOnly = g_MainGroupsOnly == 1 ? 0 : 1;
  Invalidate();
}

void Cwm_PeriodesystemetDlg::ShowPropertiesWindow() {
  // ShowElementProperties gives null when the window cannot be made, and nothing else happens
  // then.
  if (Cwm_EgenskaperDlg* w = ShowElementProperties(this)) w->ShowWindow(SW_SHOW);
}

void Cwm_PeriodesystemetDlg::HidePropertiesWindow() {
  if (g_ElementPropertiesWindow) g_ElementPropertiesWindow->ShowWindow(SW_HIDE);
}

void Cwm_PeriodesystemetDlg::HitTestElementCell(int x, int y) {
  // Before the first table paint there are no cell rectangles, so a click selects nothing.
  if (!g_CellsPlaced) return;
  const int previous = g_SelectedElement;
  for (int z = 1; z <= kElementCount; ++z) {
    const int i = z - 1;
    // The comparisons are strict, so a click on a cell's border line hits no cell.
    if (!(g_CellLeft[i] < x && x < g_CellRight[i] && g_CellTop[i] < y && y < g_CellBottom[i])) continue;
    g_SelectedElement = z;
    // A second click on the selected cell, while this dialog shows the element window, hides the
    // window and clears the selection.
    if (z == previous && g_PropertiesWindowShown == 1) {
      HidePropertiesWindow();
      g_PropertiesWindowShown = 0;
      g_SelectedElement = 0;
    }
    // Repaints the new frame and the area of the old one, then remembers the new area for the next
    // click.
    if (g_SelectedElement > 0) InvalidateRect(Grown(g_SelectedElement, 10));
    InvalidateRect({g_SelectionRect[0], g_SelectionRect[1], g_SelectionRect[2], g_SelectionRect[3]});
    const VRect grown = Grown(z, 10);
    g_SelectionRect[0] = grown.left;
    g_SelectionRect[1] = grown.top;
    g_SelectionRect[2] = grown.right;
    g_SelectionRect[3] = grown.bottom;
  }
  if (g_SelectedElement > 0 && g_PropertiesPopUp == 1 && g_TableView == 1) {
    Cwm_EgenskaperDlg* w = ShowElementProperties(this);
    if (!w) return;
    w->ShowWindow(SW_SHOW);
    g_PropertiesWindowShown = 1;
    const VRect size = w->GetWindowRect();
    // Applies only when nothing was selected before this click, on a large screen, and only once:
    // the window goes just right of this dialog, level with its top.
    if (previous == 0 && g_LargeScreen == 1 && g_PropertiesWindowPlaced == 0) {
      const VRect mine = GetWindowRect();
      w->MoveWindow({mine.right, mine.top, mine.right + size.Width(), mine.top + size.Height()});
      g_PropertiesWindowPlaced = 1;
    }
    // A position saved when the window last went takes precedence over that placement. It is used
    // once and then cleared to -1.
    if (g_PropertiesWindowLeft >= 0) {
      w->MoveWindow({g_PropertiesWindowLeft, g_PropertiesWindowTop, g_PropertiesWindowLeft + size.Width(),
                     g_PropertiesWindowTop + size.Height()});
      g_PropertiesWindowLeft = -1;
      g_PropertiesWindowTop = -1;
    }
  }
}

void Cwm_PeriodesystemetDlg::OnLButtonDown(unsigned flags, int x, int y) {
  // The hit test runs before the default handling.
  HitTestElementCell(x, y);
  Cwm_PeriodesystemetBaseDlg::OnLButtonDown(flags, x, y);
}

void Cwm_PeriodesystemetDlg::SwitchPeriodicView() {
  if (g_TableView == 1) {
    g_TableView = 0;
    // The old radio is cleared before g_PeriodicProperty changes. This lets each view keep its own
    // property, with g_TableViewProperty and g_PlotViewProperty holding the property of the view
    // not shown.
    CheckDlgButton(PropertyRadio(g_PeriodicProperty), 0);
    // The element window is hidden in the plot view; returning to the table shows it again for a
    // selection when pop-ups are on.
    if (g_SelectedElement > 0 && g_PropertiesPopUp == 1 && g_PropertiesWindowShown == 1) {
      HidePropertiesWindow();
      g_PropertiesWindowShown = 0;
    }
    g_TableViewProperty = g_PeriodicProperty;
    g_PeriodicProperty = g_PlotViewProperty;
    CheckDlgButton(PropertyRadio(g_PeriodicProperty), 1);
    GetDlgItem(IDC_PT_GROUPS)->ShowWindow(SW_SHOW);
  } else {
    g_TableView = 1;
    g_PlotViewProperty = g_PeriodicProperty;
    CheckDlgButton(PropertyRadio(g_PeriodicProperty), 0);
    g_PeriodicProperty = g_TableViewProperty;
    GetDlgItem(IDC_PT_GROUPS)->ShowWindow(SW_HIDE);
    CheckDlgButton(PropertyRadio(g_PeriodicProperty), 1);
    if (g_SelectedElement > 0 && g_PropertiesPopUp == 1) {
      ShowPropertiesWindow();
      g_PropertiesWindowShown = 1;
    }
  }
  // The table-only controls and the framing radios follow the view; the groups check was shown or
  // hidden above, as it belongs to the plot view.
  for (ControlId id : kTableOnlyIds)
    if (VControl* c = GetDlgItem(id)) c->ShowWindow(g_TableView ? SW_SHOW : SW_HIDE);
  for (CUserButton& radio : m_FramingRadios) radio.ShowWindow(g_TableView ? SW_SHOW : SW_HIDE);
  Invalidate();
}

void Cwm_PeriodesystemetDlg::TogglePropertiesPopUp() {
  if (g_PropertiesPopUp == 1) {
    g_PropertiesPopUp = 0;
    // Turning pop-ups off hides a window that this dialog showed. Turning them on shows the window
    // for the selection, in the table view only.
    if (g_SelectedElement > 0 && g_PropertiesWindowShown == 1) {
      HidePropertiesWindow();
      g_PropertiesWindowShown = 0;
    }
  } else {
    g_PropertiesPopUp = 1;
    if (g_SelectedElement > 0 && g_TableView == 1) {
      ShowPropertiesWindow();
      g_PropertiesWindowShown = 1;
    }
  }
  Invalidate();
}

void Cwm_PeriodesystemetDlg::PaintPeriodicTable(VDC& dc) {
  if (g_TableView == 0) {
    std::vector<VRect> shown;
    // In the plot view, the rectangles of all visible controls go to the plot, which keeps its
    // texts clear of them.
    for (VControl* c : Controls())
      if (c->IsWindowVisible()) shown.push_back(c->RectInDialog());
    PaintPropertyPlot(dc, shown);
    return;
  }
  // The table view reads the checked radio on every paint and shows the atomic volume note only
  // for that property.
  g_PeriodicProperty = CheckedProperty();
  SetDlgItemText(IDC_PT_NOTE, g_PeriodicProperty == kPropertyAtomicVolume ? kAtomicVolumeNote : "");
  PaintPeriodicTableView(dc);
}

void Cwm_PeriodesystemetDlg::OnPaint(VDC& dc, const VRect& update) {
  // The periodic table is drawn before the default painting.
  PaintPeriodicTable(dc);
  Cwm_PeriodesystemetBaseDlg::OnPaint(dc, update);
}
