/*
 * Runs the solubility curves window: a list of substances read from the solubility data file, the
 * curve of the selected one painted from a hidden table field, and six value fields that Calculate
 * reads both ways along the curve. Double-clicking an entry fills the formula, its formula weight
 * and the table, empties the value fields and repaints. Each paint rebuilds the graph from those
 * texts and the two unit globals. Focus and change handlers on the value fields keep only the
 * value being typed. The shared g_EditorDataChanged flag, set by the data editor, makes activation
 * reload the list after the editor has written or tried to write.
 */
#include "equilibria/aqsolu1.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "core/datafile.h"
#include "core/elements.h"
#include "equilibria/aqsolu2.h"
#include "equilibria/eqtext.h"
#include "equilibria/soluprod.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

// Both unit choices are globals, not members, so a reopened window starts with the units last
// chosen; each is meant to hold 0 to 2.
int g_SolubilityTempUnit = kTempCelsius;
int g_SolubilityConcUnit = kConcGramsPer100;
// Set when a value field takes the focus; ClearOtherSolubilityFields acts only for this field.
ControlId g_SolubilityInputField = kNoControl;

// Three temperatures, then three concentrations; the index InterpolateSolubilityFields reports on
// refusal and kNames use this same order.
const ControlId kSolubilityFieldIds[kSolubilityFieldCount] = {IDC_AQ1_KELVIN,        IDC_AQ1_CELSIUS,
                                                              IDC_AQ1_FAHRENHEIT,    IDC_AQ1_MASS_PERCENT,
                                                              IDC_AQ1_GRAMS_PER_100, IDC_AQ1_MOL_PER_KG};

namespace {

const char* const kDataFile = "dats\\datfiles\\atomdata\\enaqsol.dat";
// Bound in this order to m_UnitLabels; the order matches the IDs listed beside that member in the
// header, and the count 11 is repeated in BindControls.
const ControlId kUnitLabelIds[11] = {IDC_AQ1_LABEL_CELSIUS_DEGREE,
                                     IDC_AQ1_LABEL_CELSIUS,
                                     IDC_AQ1_LABEL_KELVIN,
                                     IDC_AQ1_LABEL_FAHRENHEIT_DEGREE,
                                     IDC_AQ1_LABEL_FAHRENHEIT,
                                     IDC_AQ1_LABEL_MASS_PERCENT,
                                     IDC_AQ1_LABEL_MOL_PER_KG,
                                     IDC_AQ1_LABEL_GRAMS_PER_100,
                                     IDC_AQ1_LABEL_XY,
                                     IDC_AQ1_LABEL_SUBSTANCE,
                                     IDC_AQ1_LABEL_FW};
// The radio of each temperature unit (kTempCelsius ...), in template order,
// and of each concentration unit (kConcMassPercent ...), whose template
// order is another.
ControlId TemperatureRadio(int unit) { return ControlIdAfter(IDC_AQ1_TEMP_CELSIUS, unit); }
// Listed by unit index, so entry 1 is the grams-per-100 radio (137) and entry 2 the mol/kg radio
// (136), unlike the temperature radios reached by offset.
const ControlId kConcentrationRadios[3] = {IDC_AQ1_CONC_MASS_PERCENT, IDC_AQ1_CONC_GRAMS_PER_100,
                                           IDC_AQ1_CONC_MOL_PER_KG};
// The graph area that a new table or unit repaints.
const VRect kGraphArea{12, 10, 468, 390};

// Weight 400 is the normal GDI weight; height and escapement come from each graph text, so rotated
// labels use the same face.
VFontSpec TimesFont(int height, int escapement) {
  VFontSpec font;
  font.height = height;
  font.weight = 400;
  font.escapement = escapement;
  font.face = "Times New Roman";
  return font;
}

}  // namespace

// Draws frame, curve, crosses, then texts, so texts land on top of the lines; coordinates are used
// as given, nothing is scaled here.
void DrawSolubilityGraph(VDC& dc, const GraphDrawing& g) {
  dc.SelectPen(PS_SOLID, 1, 0x000000);
  if (g.frame) {
    // The frame is a square of side g.size from (left, top): left 12, top 10, size 400 gives
    // corners up to (412, 410).
    const int l = g.left, t = g.top, r = g.left + g.size, b = g.top + g.size;
    dc.MoveTo(l, t);
    dc.LineTo(l, b);
    dc.LineTo(r, b);
    dc.LineTo(r, t);
    dc.LineTo(l, t);
  }
  // One polyline through the points in order; a single point only moves the pen and draws nothing.
  if (!g.curve.empty()) {
    dc.MoveTo(g.curve[0].x, g.curve[0].y);
    for (std::size_t i = 1; i < g.curve.size(); ++i) dc.LineTo(g.curve[i].x, g.curve[i].y);
  }
  const int a = g.crossArm;
  // Any crossThickness above 1 gives the same strokes: two extra passes at offsets -1 and +1
  // beside the centre line; 1 or less draws the centre line only.
  const int spread = g.crossThickness > 1 ? 1 : 0;
  for (const GraphPoint& p : g.crosses) {
    for (int o : {0, -1, 1}) {
      if (o != 0 && !spread) continue;
      dc.MoveTo(p.x + o, p.y - a);
      dc.LineTo(p.x + o, p.y + a);
    }
    for (int o : {0, -1, 1}) {
      if (o != 0 && !spread) continue;
      dc.MoveTo(p.x - a, p.y + o);
      dc.LineTo(p.x + a, p.y + o);
    }
  }
  // Transparent background so a label over the curve does not blank a box around itself.
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0x000000);
  for (const GraphText& text : g.texts) {
    // A font is selected per text because height and escapement can differ from one text to the
    // next.
    dc.SelectFont(TimesFont(text.height, text.escapement));
    dc.SetTextAlign(text.rightAligned ? TA_RIGHT : TA_LEFT);
    dc.TextOut(text.x, text.y, text.text);
  }
  // Alignment goes back to left so a right-aligned last text does not carry over to later drawing
  // on this dc.
  dc.SetTextAlign(TA_LEFT);
}

// ---- The generated base ---------------------------------------------------------------

Cwm_AQSOLU1BaseDlg::Cwm_AQSOLU1BaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

// Temperature and concentration radios are bound by unit index, so element u of either array
// belongs to unit u.
void Cwm_AQSOLU1BaseDlg::BindControls() {
  m_PanelFields.SubclassDlgItem(IDC_AQ1_PANEL_FIELDS, this);
  m_PanelList.SubclassDlgItem(IDC_AQ1_PANEL_LIST, this);
  m_StripTop.SubclassDlgItem(IDC_AQ1_STRIP_TOP, this);
  m_StripLeft.SubclassDlgItem(IDC_AQ1_STRIP_LEFT, this);
  m_Title.SubclassDlgItem(IDC_AQ1_TITLE, this);
  m_GroupList.SubclassDlgItem(IDC_AQ1_GROUP_LIST, this);
  m_List.SubclassDlgItem(IDC_AQ1_LIST, this);
  m_DataOpen.SubclassDlgItem(IDC_AQ1_DATA_OPEN, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_GroupCalc.SubclassDlgItem(IDC_AQ1_GROUP_CALC, this);
  for (int i = 0; i < kSolubilityFieldCount; ++i) m_Values[i].SubclassDlgItem(kSolubilityFieldIds[i], this);
  for (int i = 0; i < 11; ++i) m_UnitLabels[i].SubclassDlgItem(kUnitLabelIds[i], this);
  m_LabelGramsMol.SubclassDlgItem(IDC_AQ1_LABEL_GRAMS_PER_MOL, this);
  for (int unit = 0; unit < 3; ++unit) {
    m_TemperatureRadios[unit].SubclassDlgItem(TemperatureRadio(unit), this);
    m_ConcentrationRadios[unit].SubclassDlgItem(kConcentrationRadios[unit], this);
  }
  m_Substance.SubclassDlgItem(IDC_AQ1_SUBSTANCE, this);
  m_FormulaWeight.SubclassDlgItem(IDC_AQ1_FORMULA_WEIGHT, this);
  m_Calculate.SubclassDlgItem(IDC_AQ1_CALCULATE, this);
}

void Cwm_AQSOLU1BaseDlg::StyleControls() {
  // The graph is painted on the dialog's own background: white.
  SetBackgroundBrush(0xFFFFFF);
  StyleWhite(m_Title);
  ArialBold(m_Title);
  for (CSimColorControl* c :
       std::initializer_list<CSimColorControl*>{&m_PanelFields, &m_StripTop, &m_StripLeft})
    StyleStandard(*c);
  for (CSimColorControl* c : std::initializer_list<CSimColorControl*>{
           &m_PanelList, &m_GroupList, &m_GroupCalc, &m_LabelGramsMol, &m_Substance, &m_FormulaWeight}) {
    StyleStandard(*c);
    ArialBold(*c);
  }
  for (CUserStatic& s : m_UnitLabels) {
    StyleStandard(s);
    ArialBold(s);
  }
  for (CUserEdit& e : m_Values) ArialBold(e);
  for (CSimColorControl* c :
       std::initializer_list<CSimColorControl*>{&m_DataOpen, &m_Calculate, &m_Close, &m_List})
    ArialBold(*c);
  for (CUserButton& r : m_TemperatureRadios) StyleStandard(r);
  for (CUserButton& r : m_ConcentrationRadios) StyleStandard(r);
}

// ---- The window --------------------------------------------------------------------------

Cwm_AQSOLU1Dlg::Cwm_AQSOLU1Dlg(const char* templateName, VWindow* parent)
    : Cwm_AQSOLU1BaseDlg(templateName, parent) {
  MapNotification(IDC_AQ1_LIST, NOTIFY_DBLCLK, &Cwm_AQSOLU1Dlg::LoadSolubilityRecord);
  MapCommand(IDC_AQ1_CALCULATE, &Cwm_AQSOLU1Dlg::InterpolateSolubility);
  MapCommand(IDC_AQ1_DATA_OPEN, &Cwm_AQSOLU1Dlg::OpenSolubilityData);
  // Focus on a field clears all six and records it; a change clears the others only for the
  // recorded field, so results that Calculate writes into other fields clear nothing.
  for (ControlId id : kSolubilityFieldIds) {
    MapHandler(id, NOTIFY_SETFOCUS, [this, id] { ClearSolubilityFields(id); });
    MapHandler(id, NOTIFY_CHANGE, [this, id] { ClearOtherSolubilityFields(id); });
  }
  for (int unit = 0; unit < 3; ++unit) {
    MapHandler(TemperatureRadio(unit), NOTIFY_CLICKED, [this, unit] { SelectTemperatureUnit(unit); });
    MapHandler(kConcentrationRadios[unit], NOTIFY_CLICKED, [this, unit] { SelectConcentrationUnit(unit); });
  }
}

// Also called from OnActivate to reread the list after the editor has written.
int Cwm_AQSOLU1Dlg::UserInit() {
  LoadSolubilityList();
  return 1;
}

void Cwm_AQSOLU1Dlg::LoadSolubilityList() {
  m_List.ResetContent();
  // Reset here so a later activation reloads only if the editor writes again.
  g_EditorDataChanged = 0;
  for (ControlId id :
       {IDC_AQ1_KELVIN, IDC_AQ1_CELSIUS, IDC_AQ1_FAHRENHEIT, IDC_AQ1_MASS_PERCENT, IDC_AQ1_TABLE})
    SetDlgItemText(id, "");
  std::vector<std::string> lines;
  ReadListFile(this, kDataFile, lines, IsEnglish(), EditionCaption(IsEnglish()));
  RecordFile file;
  file.SetLines(std::move(lines));
  // Entries are field 2 of each record, the field LoadSolubilityRecord matches against the
  // selection and the editor uses as its key.
  m_List.AddStrings(ListEntries(file, 2));
  if (file.RecordCount() > 0) m_List.SetCurSel(0);
  // listCutSaid_ records whether the box of a cut list was shown and lives as long as the window,
  // across rereads.
  SayListCut(this, kDataFile, file.RecordCount(), IsEnglish(), EditionCaption(IsEnglish()), listCutSaid_);
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - SOLUBILITY CURVES & CALCULATIONS");
    SetDlgItemText(IDC_CANCEL, "Close");
    SetDlgItemText(IDC_AQ1_DATA_OPEN, "Solubility Data");
    SetDlgItemText(IDC_AQ1_TITLE, "Solubility Curve");
    SetDlgItemText(IDC_AQ1_GROUP_CALC, "Calculate solubility by interpolation");
    SetDlgItemText(IDC_AQ1_CALCULATE, "Calculate");
    SetDlgItemText(IDC_AQ1_GROUP_LIST, "Formula - Substance");
  } else {
    // The Norwegian edition sets only the title; the other captions stay as the template has them.
    SetWindowText("VALDRO Studie - L\xD8SELIGHETSKURVER & BEREGNINGER");
  }
  // A unit outside 0 to 2 checks no radio instead of indexing past the arrays.
  if (g_SolubilityTempUnit >= 0 && g_SolubilityTempUnit <= 2)
    CheckDlgButton(TemperatureRadio(g_SolubilityTempUnit), 1);
  if (g_SolubilityConcUnit >= 0 && g_SolubilityConcUnit <= 2)
    CheckDlgButton(kConcentrationRadios[g_SolubilityConcUnit], 1);
}

void Cwm_AQSOLU1Dlg::LoadSolubilityRecord() {
  const int sel = m_List.GetCurSel();
  if (sel < 0) return;
  const std::string key = m_List.GetText(sel);
  RecordFile file;
  // A file that cannot be read leaves every field and the graph as they were.
  if (!file.Read(DataPath(kDataFile))) return;
  // A later record with the same name line stands.
  for (std::size_t k = 0; k < file.RecordCount(); ++k) {
    if (file.Field(k, 2) != key) continue;
    // The formula shown is the matching key itself, cut to 79 characters.
    const std::string formula = file.Field(k, 2).substr(0, 79);
    SetDlgItemText(IDC_AQ1_SUBSTANCE, formula);
    std::int32_t kind = 0;
    const float mass = WeighFormulaText(formula, &kind);
    // The weight is shown only for a positive mass with kind below 3; otherwise the field is
    // emptied so a previous substance's weight does not remain.
    if (mass > 0.0f && kind < 3) {
      char text[32];
      // %g keeps at most six significant digits: 58.443 stays 58.443, 1234567 becomes 1.23457e+06.
      std::snprintf(text, sizeof text, "%g", mass);
      SetDlgItemText(IDC_AQ1_FORMULA_WEIGHT, text);
    } else {
      SetDlgItemText(IDC_AQ1_FORMULA_WEIGHT, "");
    }
    // Expanding the stored line-break marks gives the multi-line table that OnPaint reads back.
    SetDlgItemText(IDC_AQ1_TABLE, ExpandLineBreaks(file.Field(k, 3)));
  }
  // Emptied after each load, so values computed from the previous table do not stay.
  for (ControlId id : kSolubilityFieldIds) SetDlgItemText(id, "");
  RepaintGraph();
}

void Cwm_AQSOLU1Dlg::InterpolateSolubility() {
  std::string fields[kSolubilityFieldCount];
  for (int i = 0; i < kSolubilityFieldCount; ++i) fields[i] = GetDlgItemText(kSolubilityFieldIds[i]);
  // A copy of the fields as typed, so that only what the interpolation changed is written back.
  const std::string before[kSolubilityFieldCount] = {fields[0], fields[1], fields[2],
                                                     fields[3], fields[4], fields[5]};
  int refused = 0;
  if (!InterpolateSolubilityFields(GetDlgItemText(IDC_AQ1_TABLE), GetDlgItemText(IDC_AQ1_FORMULA_WEIGHT),
                                   fields, &refused)) {
    // The field read is named by its unit, and the window's boxes carry the
    // edition's caption, as its read error does.
    static const char* const kNames[kSolubilityFieldCount] = {"K",
                                                              "\xB0"
                                                              "C",
                                                              "\xB0"
                                                              "F",
                                                              "w/w%",
                                                              "g/100g",
                                                              "mol/kg"};
    // Each degree name is split into two literals because a hex escape takes every following hex
    // digit and C and F are hex digits; kNames[refused] names the refused field by its unit.
    RefuseNumberField(this, kSolubilityFieldIds[refused], kNames[refused], EditionCaption(IsEnglish()));
    return;
  }
  // A field the interpolation left as it was, normally the one typed in, is not set again.
  for (int i = 0; i < kSolubilityFieldCount; ++i)
    if (fields[i] != before[i]) SetDlgItemText(kSolubilityFieldIds[i], fields[i]);
}

// Writes made in the editor reach this window through g_EditorDataChanged at its next activation.
void Cwm_AQSOLU1Dlg::OpenSolubilityData() { RunSolubilityDataDialog(this); }

void Cwm_AQSOLU1Dlg::ClearSolubilityFields(ControlId id) {
  g_SolubilityInputField = id;
  for (ControlId field : kSolubilityFieldIds) SetDlgItemText(field, "");
}

void Cwm_AQSOLU1Dlg::ClearOtherSolubilityFields(ControlId id) {
  // Changes to any field but the one that last took the focus are ignored.
  if (g_SolubilityInputField != id) return;
  for (ControlId field : kSolubilityFieldIds)
    if (field != id) SetDlgItemText(field, "");
}

void Cwm_AQSOLU1Dlg::SelectTemperatureUnit(int unit) {
  // Each radio is set by hand, so only the chosen unit's radio stays checked.
  for (int k = 0; k < 3; ++k) CheckDlgButton(TemperatureRadio(k), k == unit);
  g_SolubilityTempUnit = unit;
  RepaintGraph();
}

void Cwm_AQSOLU1Dlg::SelectConcentrationUnit(int unit) {
  for (int k = 0; k < 3; ++k) CheckDlgButton(kConcentrationRadios[k], k == unit);
  g_SolubilityConcUnit = unit;
  RepaintGraph();
}

void Cwm_AQSOLU1Dlg::RepaintGraph() { InvalidateRect(kGraphArea); }

void Cwm_AQSOLU1Dlg::OnPaint(VDC& dc, const VRect& update) {
  // The table is cut to kSolubilityTableChars; the last argument is true for every language but
  // Norwegian.
  DrawSolubilityGraph(
      dc, SolubilityCurveGraph(GetDlgItemText(IDC_AQ1_TABLE).substr(0, kSolubilityTableChars),
                               g_SolubilityTempUnit, g_SolubilityConcUnit,
                               GetDlgItemText(IDC_AQ1_FORMULA_WEIGHT), g_LanguageCode != kLanguageNorwegian));
  Cwm_AQSOLU1BaseDlg::OnPaint(dc, update);
}

void Cwm_AQSOLU1Dlg::OnActivate(int state) {
  // The editor sets 1 when it opens and 2 when a write succeeds or fails, so only 2 reloads;
  // LoadSolubilityList puts it back to 0.
  if (g_EditorDataChanged > 1) {
    g_EditorDataChanged = 0;
    UserInit();
    RepaintGraph();
  }
  Cwm_AQSOLU1BaseDlg::OnActivate(state);
}

VALDRO_REGISTER_DIALOG(Cwm_AQSOLU1Dlg, "AQSOLU1");
