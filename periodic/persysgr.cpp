#include "periodic/persysgr.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/elements.h"
#include "core/settings.h"
#include "periodic/propplot.h"
#include "shell/looks.h"

namespace {

constexpr char kTemplateName[] = "PERSYSGRAF";
constexpr ColorRef kBlack = 0x000000;

struct GraphProperty {
  int radio;
  int property;  // the periodic table's id of the same property
  int step;      // x advance between symbols at different heights
  const char* english;
};
const GraphProperty kGraphProperties[15] = {
    {101, 605, 3, "Relative atomic mass  u"},
    {102, 606, 4, "Melting point   C"},
    {103, 608, 5, "Boiling point    C"},
    {104, 609, 3, "Density   g/cm"},
    {105, 610, 3, "Covalent radius   *10    m"},
    {106, 611, 3, "Atomic radius      *10     m"},
    {107, 696, 3, "Atomic volume  cm   /mol"},
    {108, 613, 3, "First ionization potential V"},
    {109, 614, 3, "Specific heat capacity       Jg    K"},
    {110, 617, 4, "Electrical conductivity    *10   Ohm   cm"},
    {111, 618, 3, "Thermal conductivity    Wcm    K"},
    {112, 612, 3, "Electronegativity Pauling"},
    {113, 616, 5, "Heat of fusion kJ/mol"},
    {114, 615, 6, "Heat of vaporization kJ/mol"},
    {115, 623, 5, "Number of stable isotopes"}};
// Where each raised unit part stands: beside a word of its property's text.
struct UnitPlace {
  int radio;
  const char* word;
  RaisedPlace place;
};
const UnitPlace kUnitPlaces[13] = {
    {102, "C", RaisedPlace::Before}, {103, "C", RaisedPlace::Before},  {104, "g/cm", RaisedPlace::After},
    {105, "*10", RaisedPlace::After}, {106, "*10", RaisedPlace::After}, {107, "cm", RaisedPlace::After},
    {109, "Jg", RaisedPlace::After},  {109, "K", RaisedPlace::After},   {110, "*10", RaisedPlace::After},
    {110, "Ohm", RaisedPlace::After}, {110, "cm", RaisedPlace::After},  {111, "K", RaisedPlace::After},
    {111, "Wcm", RaisedPlace::After}};
const char* const kUnitTexts[13] = {"o", "o", "3", "-10", "-10", "3", "-1", "-1", "6", "-1", "-1", "-1", "-1"};

const GraphProperty& GraphPropertyOf(int radio) {
  for (const GraphProperty& p : kGraphProperties)
    if (p.radio == radio) return p;
  return kGraphProperties[0];
}

}  // namespace

int RunPropertyGraphDialog(VWindow* parent) { return RunModalDialogOf<Cwm_PERSYSGRAFDlg>(kTemplateName, parent); }

VALDRO_REGISTER_DIALOG(Cwm_PERSYSGRAFDlg, kTemplateName);

void Cwm_PERSYSGRAFBaseDlg::BindControls() {
  for (int i = 0; i < 16; ++i) m_Radios[i].SubclassDlgItem(101 + i, this);
  m_MainGroups.SubclassDlgItem(10333, this);
  m_Band.SubclassDlgItem(100, this);
  for (int i = 0; i < 13; ++i) m_Units[i].SubclassDlgItem(117 + i, this);
}

void Cwm_PERSYSGRAFBaseDlg::StyleControls() {
  SetBackgroundBrush(0xFFFFFF);
  for (CUserButton& r : m_Radios) StyleStandard(r);
  StyleStandard(m_MainGroups);
  StyleStandard(m_Band);
  for (CUserStatic& u : m_Units) StyleStandard(u);
}

Cwm_PERSYSGRAFDlg::Cwm_PERSYSGRAFDlg(const char* name, VWindow* parent) : Cwm_PERSYSGRAFBaseDlg(name, parent) {
  for (const GraphProperty& p : kGraphProperties) MapCommand(p.radio, &Cwm_PERSYSGRAFDlg::RefreshPropertyGraph);
  MapCommand(10333, &Cwm_PERSYSGRAFDlg::ToggleMainGroups);
}

int Cwm_PERSYSGRAFDlg::UserInit() {
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - PERIODIC TABLE - GRAPHICS");
    SetDlgItemText(10333, "Group IA - VIIIA");
    for (const GraphProperty& p : kGraphProperties) SetDlgItemText(p.radio, p.english);
    SetDlgItemText(IDCANCEL, "Close");
  }
  if (g_PropertyGraphProperty < 101 || g_PropertyGraphProperty > 115) g_PropertyGraphProperty = 101;
  CheckDlgButton(g_PropertyGraphProperty, 1);
  CheckDlgButton(10333, g_MainGroupsOnly == 1);
  for (int i = 0; i < 13; ++i)
    PlaceRaisedText(*this, 117 + i, kUnitPlaces[i].radio, kUnitPlaces[i].word, kUnitPlaces[i].place);
  return 1;
}

void Cwm_PERSYSGRAFDlg::RefreshPropertyGraph() {
  InvalidateRect(kPropertyGraphArea);
  for (int i = 0; i < 13; ++i) m_Units[i].SetWindowText(kUnitTexts[i]);
}

void Cwm_PERSYSGRAFDlg::ToggleMainGroups() {
  g_MainGroupsOnly = g_MainGroupsOnly == 1 ? 0 : 1;
  RefreshPropertyGraph();
}

void Cwm_PERSYSGRAFDlg::OnPaint(VDC& dc, const VRect& update) {
  PaintPropertyGraph(dc);
  Cwm_PERSYSGRAFBaseDlg::OnPaint(dc, update);
}

void Cwm_PERSYSGRAFDlg::PaintPropertyGraph(VDC& dc) {
  for (const GraphProperty& p : kGraphProperties)
    if (IsDlgButtonChecked(p.radio)) g_PropertyGraphProperty = p.radio;
  const GraphProperty& chosen = GraphPropertyOf(g_PropertyGraphProperty);
  const bool groups = g_MainGroupsOnly == 1;
  const PlotRange range = PlotValueRange(chosen.property, groups);
  if (range.maximum == range.minimum) return;  // nothing to scale
  const float span = range.maximum - range.minimum;
  const int k = static_cast<int>(250 * range.maximum / span);

  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  dc.SelectPen(PS_SOLID, 1, kBlack);
  dc.MoveTo(16, 399);
  dc.LineTo(610, 399);
  dc.MoveTo(16, 399);
  dc.LineTo(16, 399 - k);
  dc.MoveTo(16, 399 - k);
  dc.LineTo(20, 399 - k);
  dc.TextOut(4, 391, "0");
  char maximum[64];
  std::snprintf(maximum, sizeof maximum, "%G", static_cast<double>(range.maximum));
  dc.TextOut(4, 379 - k, maximum);
  if (groups) {
    static const int kCaptionX[8] = {56, 140, 215, 282, 350, 413, 476, 545};
    dc.SetTextColor(MakeRgb(255, 0, 0));
    for (int b = 0; b < 8; ++b) dc.TextOut(kCaptionX[b], 379 - k, kMainGroupBands[b].caption);
    dc.SetTextColor(kBlack);
    for (int x : {115, 200, 270, 336, 401, 466, 531, 610}) {
      dc.MoveTo(x, 399);
      dc.LineTo(x, 379 - k);
    }
  } else {
    dc.TextOut(610, 391, ">");
    dc.TextOut(450, 407, IsEnglish() ? "Increasing atomic number" : "\xD8kende atomnummer");
  }

  VFontSpec font;
  font.height = 12;
  font.weight = 400;
  font.face = "Times New Roman";
  dc.SelectFont(font);
  dc.SetTextColor(MakeRgb(0, 0, 255));
  // A symbol's width on the graph: 12 for two letters, and for the W that
  // is as wide in this face; 7 for one letter.
  auto SymbolWidth = [](const char* symbol) { return symbol[1] || symbol[0] == 'W' ? 12 : 7; };
  int bandX[8];
  for (int b = 0; b < 8; ++b) bandX[b] = kMainGroupBands[b].start;
  int x = 20;
  int previousY = 0;
  for (int z = 1; z <= kElementCount; ++z) {
    float v;
    if (!PlotValue(chosen.property, z, &v)) continue;
    const int y = static_cast<int>(393 - static_cast<int>(250 * v / span));
    if (z > 1) {
      if (std::abs(y - previousY) >= 8) x += chosen.step;
      else x += SymbolWidth(g_ElementTable[z - 2].Symbol);
    }
    const char* symbol = g_ElementTable[z - 1].Symbol;
    if (!groups) {
      if (chosen.radio == 101 && z == 55) x = 20;  // Cs starts a second sweep
      if (x < 620) dc.TextOut(x, y, symbol);
    } else if (int b = MainGroupBandOf(z); b >= 0) {
      bandX[b] += kBandStep;
      dc.TextOut(bandX[b], y, symbol);
    }
    previousY = y;
  }
}
