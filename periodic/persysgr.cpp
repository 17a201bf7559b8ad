/*
 * Runs the property graph dialog: fifteen radios pick a numeric element property and a check box
 * limits the plot to the main groups, and the paint handler draws axes, labels and each element's
 * symbol at the height of its value. kGraphProperties ties each radio to a property code, a
 * packing step and an English caption, and kUnitPlaces sets small statics holding raised unit
 * parts beside words of those captions. The chosen radio is kept as a number in
 * g_PropertyGraphProperty and the groups switch in g_MainGroupsOnly, so both outlive the dialog.
 * UserInit checks the stored radio, clicks only invalidate the graph area, and each paint reads
 * the checked radio back and stores it again.
 */
#include "periodic/persysgr.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "periodic/graphlayout.h"
#include "periodic/periodes.h"
#include "periodic/propplot.h"
#include "shell/looks.h"

namespace {

constexpr char kTemplateName[] = "PERSYSGRAF";
constexpr ColorRef kBlack = 0x000000;

// One selectable property: its radio, the code that PlotValue and PlotValueRange take, the step
// handed to PackGraphSymbols, and the English caption, whose gaps leave room for the raised unit
// parts.
struct GraphProperty {
  ControlId radio;
  int property;  // the same property's code in the periodic table
  int step;      // x advance between symbols at different heights
  const char* english;
};
// The order matches m_Radios, because BindControls binds m_Radios[i] to entry i's radio; the first
// entry is also the fallback when the stored setting names no radio here.
const GraphProperty kGraphProperties[15] = {
    {IDC_PG_MASS, kPropertyMass, 3, "Relative atomic mass  u"},
    {IDC_PG_MELTING_POINT, kPropertyMeltingPoint, 4, "Melting point   C"},
    {IDC_PG_BOILING_POINT, kPropertyBoilingPoint, 5, "Boiling point    C"},
    {IDC_PG_DENSITY, kPropertyDensity, 3, "Density   g/cm"},
    {IDC_PG_COVALENT_RADIUS, kPropertyCovalentRadius, 3, "Covalent radius   *10    m"},
    {IDC_PG_ATOMIC_RADIUS, kPropertyAtomicRadius, 3, "Atomic radius      *10     m"},
    {IDC_PG_ATOMIC_VOLUME, kPropertyAtomicVolume, 3, "Atomic volume  cm   /mol"},
    {IDC_PG_IONISATION_POTENTIAL, kPropertyIonisationPotential, 3, "First ionization potential V"},
    {IDC_PG_HEAT_CAPACITY, kPropertyHeatCapacity, 3, "Specific heat capacity       Jg    K"},
    {IDC_PG_ELECTRICAL_CONDUCTIVITY, kPropertyElectricalConductivity, 4,
     "Electrical conductivity    *10   Ohm   cm"},
    {IDC_PG_THERMAL_CONDUCTIVITY, kPropertyThermalConductivity, 3, "Thermal conductivity    Wcm    K"},
    {IDC_PG_ELECTRONEGATIVITY, kPropertyElectronegativity, 3, "Electronegativity Pauling"},
    {IDC_PG_HEAT_OF_FUSION, kPropertyHeatOfFusion, 5, "Heat of fusion kJ/mol"},
    {IDC_PG_HEAT_OF_VAPORIZATION, kPropertyHeatOfVaporization, 6, "Heat of vaporization kJ/mol"},
    {IDC_PG_STABLE_ISOTOPES, kPropertyStableIsotopes, 5, "Number of stable isotopes"}};
// The raised unit parts, from IDC_PG_UNIT_FIRST on: the text of each, and
// where it stands, beside a word of its property's text.
struct UnitPlace {
  const char* text;
  ControlId radio;
  const char* word;
  RaisedPlace place;
};
// Entry i goes to the static GraphUnitLabel(i), so the order must follow the unit controls rather
// than the properties; a caption with two raised parts, such as the heat capacity one, has two
// entries tied to different words.
const UnitPlace kUnitPlaces[13] = {{"o", IDC_PG_MELTING_POINT, "C", RaisedPlace::Before},
                                   {"o", IDC_PG_BOILING_POINT, "C", RaisedPlace::Before},
                                   {"3", IDC_PG_DENSITY, "g/cm", RaisedPlace::After},
                                   {"-10", IDC_PG_COVALENT_RADIUS, "*10", RaisedPlace::After},
                                   {"-10", IDC_PG_ATOMIC_RADIUS, "*10", RaisedPlace::After},
                                   {"3", IDC_PG_ATOMIC_VOLUME, "cm", RaisedPlace::After},
                                   {"-1", IDC_PG_HEAT_CAPACITY, "Jg", RaisedPlace::After},
                                   {"-1", IDC_PG_HEAT_CAPACITY, "K", RaisedPlace::After},
                                   {"6", IDC_PG_ELECTRICAL_CONDUCTIVITY, "*10", RaisedPlace::After},
                                   {"-1", IDC_PG_ELECTRICAL_CONDUCTIVITY, "Ohm", RaisedPlace::After},
                                   {"-1", IDC_PG_ELECTRICAL_CONDUCTIVITY, "cm", RaisedPlace::After},
                                   {"-1", IDC_PG_THERMAL_CONDUCTIVITY, "K", RaisedPlace::After},
                                   {"-1", IDC_PG_THERMAL_CONDUCTIVITY, "Wcm", RaisedPlace::After}};

// The raised unit part i (0 to 12) of kUnitPlaces.
ControlId GraphUnitLabel(int i) { return ControlIdAfter(IDC_PG_UNIT_FIRST, i); }

// The property whose radio the setting keeps (by the radio's id), the first
// when it keeps none of them; and the setting kept for a property.
const GraphProperty& StoredGraphProperty() {
  // A stored number that matches none of the 15 radios falls through the loop to
  // kGraphProperties[0], the mass entry.
  const ControlId radio = ControlIdFromNumber(g_PropertyGraphProperty);
  for (const GraphProperty& p : kGraphProperties)
    if (p.radio == radio) return p;
  return kGraphProperties[0];
}
// Keeps the radio's id number, the same form StoredGraphProperty turns back into a ControlId.
void StoreGraphProperty(const GraphProperty& p) { g_PropertyGraphProperty = ControlIdNumber(p.radio); }

}  // namespace

int RunPropertyGraphDialog(VWindow* parent) {
  return RunModalDialogOf<Cwm_PERSYSGRAFDlg>(kTemplateName, parent);
}

VALDRO_REGISTER_DIALOG(Cwm_PERSYSGRAFDlg, kTemplateName);

// m_Radios[15] wraps the spare radio, which has no table entry, so the loops over kGraphProperties
// never reach it.
void Cwm_PERSYSGRAFBaseDlg::BindControls() {
  for (int i = 0; i < 15; ++i) m_Radios[i].SubclassDlgItem(kGraphProperties[i].radio, this);
  m_Radios[15].SubclassDlgItem(IDC_PG_SPARE_RADIO, this);
  m_MainGroups.SubclassDlgItem(IDC_PG_MAIN_GROUPS, this);
  m_Band.SubclassDlgItem(IDC_PG_BACKGROUND, this);
  for (int i = 0; i < 13; ++i) m_Units[i].SubclassDlgItem(GraphUnitLabel(i), this);
}

// White background, and the standard look for every bound control, the spare radio included.
void Cwm_PERSYSGRAFBaseDlg::StyleControls() {
  SetBackgroundBrush(0xFFFFFF);
  for (CUserButton& r : m_Radios) StyleStandard(r);
  StyleStandard(m_MainGroups);
  StyleStandard(m_Band);
  for (CUserStatic& u : m_Units) StyleStandard(u);
}

// Every property radio maps to the same handler, which only repaints; which radio is checked is
// read later, while painting.
Cwm_PERSYSGRAFDlg::Cwm_PERSYSGRAFDlg(const char* name, VWindow* parent)
    : Cwm_PERSYSGRAFBaseDlg(name, parent) {
  for (const GraphProperty& p : kGraphProperties)
    MapCommand(p.radio, &Cwm_PERSYSGRAFDlg::RefreshPropertyGraph);
  MapCommand(IDC_PG_MAIN_GROUPS, &Cwm_PERSYSGRAFDlg::ToggleMainGroups);
}

int Cwm_PERSYSGRAFDlg::UserInit() {
  // Captions switch to English only when IsEnglish holds; otherwise the texts the window already
  // has stay.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - PERIODIC TABLE - GRAPHICS");
    SetDlgItemText(IDC_PG_MAIN_GROUPS, "Group IA - VIIIA");
    for (const GraphProperty& p : kGraphProperties) SetDlgItemText(p.radio, p.english);
    SetDlgItemText(IDC_CANCEL, "Close");
  }
  const GraphProperty& chosen = StoredGraphProperty();
  // Writing the choice back turns an unmatched stored number into the mass radio's id, so after
  // opening the setting always names a radio of the table.
  StoreGraphProperty(chosen);
  CheckDlgButton(chosen.radio, 1);
  CheckDlgButton(IDC_PG_MAIN_GROUPS, g_MainGroupsOnly == 1);
  // The unit statics are placed after the captions are set, each beside its word in its radio's
  // caption.
  for (int i = 0; i < 13; ++i)
    PlaceRaisedText(*this, GraphUnitLabel(i), kUnitPlaces[i].radio, kUnitPlaces[i].word,
                    kUnitPlaces[i].place);
  return 1;
}

// Repaints only kPropertyGraphArea, below the radio band, and writes each unit static's text from
// kUnitPlaces.
void Cwm_PERSYSGRAFDlg::RefreshPropertyGraph() {
  InvalidateRect(kPropertyGraphArea);
  for (int i = 0; i < 13; ++i) m_Units[i].SetWindowText(kUnitPlaces[i].text);
}

void Cwm_PERSYSGRAFDlg::ToggleMainGroups() {
  // Flips 1 to 0 and anything else to 1, then repaints with the new layout.
  g_MainGroupsOnly = g_MainGroupsOnly == 1 ? 0 : 1;
  RefreshPropertyGraph();
}

// The graph is drawn first, then the base class paints.
void Cwm_PERSYSGRAFDlg::OnPaint(VDC& dc, const VRect& update) {
  PaintPropertyGraph(dc);
  Cwm_PERSYSGRAFBaseDlg::OnPaint(dc, update);
}

void Cwm_PERSYSGRAFDlg::PaintPropertyGraph(VDC& dc) {
  // Starts from the stored choice and takes the last checked radio, so with none checked the
  // stored one is drawn; storing it back lets the next opening check the same radio.
  const GraphProperty* checked = &StoredGraphProperty();
  for (const GraphProperty& p : kGraphProperties)
    if (IsDlgButtonChecked(p.radio)) checked = &p;
  StoreGraphProperty(*checked);
  const GraphProperty& chosen = *checked;
  const bool groups = g_MainGroupsOnly == 1;
  // PlotValueRange starts both ends at 0, so the range always contains 0 and the zero axis lies
  // between the graph base and the top.
  const PlotRange range = PlotValueRange(chosen.property, groups);
  // Equal ends can only both be 0, meaning no counted element has a non-zero value; the area is
  // then left without axes.
  if (range.maximum == range.minimum) return;  // nothing to scale
  const GraphScale scale = MakeGraphScale(range.minimum, range.maximum);
  const int zeroY = scale.zeroY, top = scale.top;

  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  dc.SelectPen(PS_SOLID, 1, kBlack);
  // Zero axis from x 16 to 610, then the value axis from the graph base up to the top, with a
  // short tick at the top for the maximum's label.
  dc.MoveTo(16, zeroY);
  dc.LineTo(610, zeroY);
  dc.MoveTo(16, kGraphBase);
  dc.LineTo(16, top);
  dc.MoveTo(16, top);
  dc.LineTo(20, top);
  dc.TextOut(4, zeroY - 8, "0");
  char label[64];
  // %G prints the maximum in its shortest form with six significant digits, e.g. 22.6 as "22.6"
  // and 1234567 as "1.23457E+06".
  std::snprintf(label, sizeof label, "%G", static_cast<double>(range.maximum));
  dc.TextOut(4, top - 20, label);
  if (range.minimum < 0) {
    // The lowest value under the foot of the value axis.
    dc.MoveTo(16, kGraphBase);
    dc.LineTo(20, kGraphBase);
    std::snprintf(label, sizeof label, "%G", static_cast<double>(range.minimum));
    dc.TextOut(4, kGraphBase + 2, label);
  }
  // Main-groups layout: red band captions at fixed x above the top, then black vertical separators
  // between the bands.
  if (groups) {
    static const int kCaptionX[8] = {56, 140, 215, 282, 350, 413, 476, 545};
    dc.SetTextColor(MakeRgb(255, 0, 0));
    for (int b = 0; b < 8; ++b) dc.TextOut(kCaptionX[b], top - 20, kMainGroupBands[b].caption);
    dc.SetTextColor(kBlack);
    for (int x : {115, 200, 270, 336, 401, 466, 531, 610}) {
      dc.MoveTo(x, kGraphBase);
      dc.LineTo(x, top - 20);
    }
  } else {
    dc.TextOut(610, zeroY - 8, ">");
    dc.TextOut(450, 407, IsEnglish() ? "Increasing atomic number" : "\xD8kende atomnummer");
  }

  VFontSpec font;
  font.height = 12;
  font.weight = 400;
  font.face = "Times New Roman";
  dc.SelectFont(font);
  dc.SetTextColor(MakeRgb(0, 0, 255));
  if (groups) {
    // Each band keeps its own x cursor from its start; elements without a band or value are
    // skipped and do not move it, and the cursor advances by kBandStep before drawing, so the
    // first drawn member of band 0 stands at 12 + 13 = 25.
    int bandX[8];
    for (int b = 0; b < 8; ++b) bandX[b] = kMainGroupBands[b].start;
    for (int z = 1; z <= kElementCount; ++z) {
      float v;
      const int b = MainGroupBandOf(z);
      if (b < 0 || !PlotValue(chosen.property, z, &v)) continue;
      bandX[b] += kBandStep;
      dc.TextOut(bandX[b], scale.SymbolTop(v), g_ElementTable[z - 1].Symbol);
    }
    return;
  }
  // Every element with a value, with its atomic number, the y of its symbol's top and its text
  // width; PackGraphSymbols chooses the x positions from the property's step, told whether the
  // mass radio is the one drawn.
  std::vector<GraphElement> elements;
  for (int z = 1; z <= kElementCount; ++z) {
    float v;
    if (PlotValue(chosen.property, z, &v))
      elements.push_back({z, scale.SymbolTop(v), dc.GetTextExtent(g_ElementTable[z - 1].Symbol).cx});
  }
  for (const PackedSymbol& s : PackGraphSymbols(elements, chosen.step, chosen.radio == IDC_PG_MASS))
    dc.TextOut(s.x, s.y, g_ElementTable[s.z - 1].Symbol);
}
