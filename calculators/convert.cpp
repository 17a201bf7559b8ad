/*
 * Binds the dialog's 61 edit fields, 54 unit labels and 10 buttons from fixed id arrays, styles
 * them, and sends focus and Enter to two handlers. Entering a unit field blanks the other fields
 * of its group and records it in g_ActiveUnitField, a global that outlives each opening of the
 * dialog. The hidden Calculate button reads the active field, passes its number to
 * ConvertUnitValue and writes each returned text into its field. A number that does not read, a
 * temperature below absolute zero or any other refused outcome shows a message box and writes
 * nothing.
 */
#include "calculators/convert.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "calculators/unitconv.h"
#include "core/elements.h"
#include "shell/looks.h"

VALDRO_REGISTER_DIALOG(Cwm_CONVERTDlg, "CONVERT");

// Starts as kNoControl, which FindUnitField does not find, so Enter before any unit field has been
// entered does nothing.
ControlId g_ActiveUnitField = kNoControl;

namespace {

// The edit fields that no unit uses (hidden), bound for the same look.
constexpr ControlId kSpareFieldIds[19] = {
    IDC_CONVERT_TEMPERATURE_SPARE1, IDC_CONVERT_TEMPERATURE_SPARE2, IDC_CONVERT_PRESSURE_SPARE1,
    IDC_CONVERT_PRESSURE_SPARE2,    IDC_CONVERT_PRESSURE_SPARE3,    IDC_CONVERT_ENERGY_SPARE1,
    IDC_CONVERT_ENERGY_SPARE2,      IDC_CONVERT_ENERGY_SPARE3,      IDC_CONVERT_POWER_SPARE1,
    IDC_CONVERT_LENGTH_SPARE1,      IDC_CONVERT_LENGTH_SPARE2,      IDC_CONVERT_FORCE_SPARE1,
    IDC_CONVERT_FORCE_SPARE2,       IDC_CONVERT_FORCE_SPARE3,       IDC_CONVERT_FORCE_SPARE4,
    IDC_CONVERT_FORCE_SPARE5,       IDC_CONVERT_MASS_SPARE1,        IDC_CONVERT_MASS_SPARE2,
    IDC_CONVERT_MASS_SPARE3};
// The unit labels with their raised signs and symbols.
constexpr ControlId kLabelIds[54] = {IDC_CONVERT_KELVIN_LABEL,
                                     IDC_CONVERT_CELSIUS_LABEL,
                                     IDC_CONVERT_FAHRENHEIT_LABEL,
                                     IDC_CONVERT_CELSIUS_DEGREE,
                                     IDC_CONVERT_FAHRENHEIT_DEGREE,
                                     IDC_CONVERT_PASCAL_LABEL,
                                     IDC_CONVERT_PASCAL_SQUARE,
                                     IDC_CONVERT_PDL_PER_FT2_LABEL,
                                     IDC_CONVERT_PDL_PER_FT2_SQUARE,
                                     IDC_CONVERT_LBF_PER_FT2_LABEL,
                                     IDC_CONVERT_LBF_PER_FT2_SQUARE,
                                     IDC_CONVERT_MMHG_LABEL,
                                     IDC_CONVERT_IN_H2O_LABEL,
                                     IDC_CONVERT_IN_H2O_TWO,
                                     IDC_CONVERT_FT_H2O_LABEL,
                                     IDC_CONVERT_FT_H2O_TWO,
                                     IDC_CONVERT_IN_HG_LABEL,
                                     IDC_CONVERT_PSI_LABEL,
                                     IDC_CONVERT_PSI_SYMBOL,
                                     IDC_CONVERT_BAR_LABEL,
                                     IDC_CONVERT_ATMOSPHERE_LABEL,
                                     IDC_CONVERT_TONF_PER_FT2_LABEL,
                                     IDC_CONVERT_TONF_PER_FT2_SQUARE,
                                     IDC_CONVERT_TONF_PER_IN2_LABEL,
                                     IDC_CONVERT_TONF_PER_IN2_SQUARE,
                                     IDC_CONVERT_ERG_LABEL,
                                     IDC_CONVERT_HP_HOUR_LABEL,
                                     IDC_CONVERT_THERMIE_LABEL,
                                     IDC_CONVERT_THERM_LABEL,
                                     IDC_CONVERT_CALORIE_LABEL,
                                     IDC_CONVERT_BTU_LABEL,
                                     IDC_CONVERT_KWH_LABEL,
                                     IDC_CONVERT_JOULE_LABEL,
                                     IDC_CONVERT_WATT_LABEL,
                                     IDC_CONVERT_HP_LABEL,
                                     IDC_CONVERT_METRIC_HP_LABEL,
                                     IDC_CONVERT_NEWTON_LABEL,
                                     IDC_CONVERT_DYNE_LABEL,
                                     IDC_CONVERT_POUNDAL_LABEL,
                                     IDC_CONVERT_OUNCE_FORCE_LABEL,
                                     IDC_CONVERT_POUND_FORCE_LABEL,
                                     IDC_CONVERT_KILOGRAM_FORCE_LABEL,
                                     IDC_CONVERT_TON_FORCE_LABEL,
                                     IDC_CONVERT_INCH_LABEL,
                                     IDC_CONVERT_FOOT_LABEL,
                                     IDC_CONVERT_YARD_LABEL,
                                     IDC_CONVERT_MILE_LABEL,
                                     IDC_CONVERT_METRE_LABEL,
                                     IDC_CONVERT_KILOGRAM_LABEL,
                                     IDC_CONVERT_GRAIN_LABEL,
                                     IDC_CONVERT_OUNCE_LABEL,
                                     IDC_CONVERT_POUND_LABEL,
                                     IDC_CONVERT_PASCAL_SYMBOL,
                                     IDC_CONVERT_PSI_SQUARE};
// Index i of this array is index i of m_Buttons; the seven group boxes are bound as buttons too.
constexpr ControlId kButtonIds[10] = {IDC_OK,
                                      IDC_CANCEL,
                                      IDC_CONVERT_CALCULATE,
                                      IDC_CONVERT_TEMPERATURE_GROUP,
                                      IDC_CONVERT_PRESSURE_GROUP,
                                      IDC_CONVERT_ENERGY_GROUP,
                                      IDC_CONVERT_POWER_GROUP,
                                      IDC_CONVERT_FORCE_GROUP,
                                      IDC_CONVERT_LENGTH_GROUP,
                                      IDC_CONVERT_MASS_GROUP};

// A control and the English text that replaces its resource text when IsEnglish() holds at
// UserInit.
struct EnglishText {
  ControlId id;
  const char* text;
};
const EnglishText kEnglish[] = {
    {IDC_CANCEL, "Close"},
    {IDC_CONVERT_HP_HOUR_LABEL, "hp h"},
    {IDC_CONVERT_KWH_LABEL, "kWh"},
    {IDC_CONVERT_HP_LABEL, "hp"},
    {IDC_CONVERT_METRIC_HP_LABEL, "mtr.hp(ch,PS)"},
    {IDC_CONVERT_TEMPERATURE_GROUP, "Temperature"},
    {IDC_CONVERT_PRESSURE_GROUP, "Pressure - Stress - Force/area"},
    {IDC_CONVERT_ENERGY_GROUP, "Energy - Heat - Work"},
    {IDC_CONVERT_POWER_GROUP, "Power"},
    {IDC_CONVERT_FORCE_GROUP, "Force - Weight"},
    {IDC_CONVERT_LENGTH_GROUP, "Length"},
    {IDC_CONVERT_MASS_GROUP, "Mass"},
};

}  // namespace

// ---- Generated part ------------------------------------------------------------------

void Cwm_CONVERTBaseDlg::BindControls() {
  // Unit fields come first, in kUnitFields order, then the spares; adding a unit without changing
  // the spares or the size of m_Fields stops the build here.
  static_assert(std::size(kUnitFields) + std::size(kSpareFieldIds) == sizeof(m_Fields) / sizeof(m_Fields[0]));
  int field = 0;
  for (const UnitField& u : kUnitFields) m_Fields[field++].SubclassDlgItem(u.id, this);
  for (ControlId id : kSpareFieldIds) m_Fields[field++].SubclassDlgItem(id, this);
  // The literal counts 54 and 10 must match both the id arrays and m_Labels and m_Buttons, so all
  // four change together.
  for (int i = 0; i < 54; ++i) m_Labels[i].SubclassDlgItem(kLabelIds[i], this);
  for (int i = 0; i < 10; ++i) m_Buttons[i].SubclassDlgItem(kButtonIds[i], this);
}

void Cwm_CONVERTBaseDlg::StyleControls() {
  for (CUserEdit& f : m_Fields) ArialBold(f);
  for (CUserStatic& l : m_Labels) StyleStandardBold(l);
  for (int i = 0; i < 10; ++i) {
    // Matched by id, not index: OK, Close and Calculate take the fields' ArialBold, and the group
    // boxes take the labels' standard bold look.
    if (kButtonIds[i] == IDC_OK || kButtonIds[i] == IDC_CANCEL || kButtonIds[i] == IDC_CONVERT_CALCULATE)
      ArialBold(m_Buttons[i]);
    else
      StyleStandardBold(m_Buttons[i]);
  }
}

// ---- The tool ------------------------------------------------------------------------

Cwm_CONVERTDlg::Cwm_CONVERTDlg(const char* name, VWindow* parent) : Cwm_CONVERTBaseDlg(name, parent) {
  // One focus handler per unit field, with id captured by value so each lambda reports its own
  // field; the spare fields get none and so never become active.
  for (const UnitField& u : kUnitFields) {
    const ControlId id = u.id;
    MapHandler(id, NOTIFY_SETFOCUS, [this, id] { OnUnitFieldFocus(id); });
  }
  // Calculate is the hidden default button, so Enter in any field runs ConvertUnits.
  MapCommand(IDC_CONVERT_CALCULATE, &Cwm_CONVERTDlg::ConvertUnits);
}

int Cwm_CONVERTDlg::UserInit() {
  // Only the window title and the controls listed in kEnglish change; all others keep their
  // resource text.
  if (IsEnglish()) {
    SetWindowText("VALDRO Studio - CONVERSIONS");
    for (const EnglishText& t : kEnglish) SetDlgItemText(t.id, t.text);
  }
  // The degree signs and squares beside their units, as the units are laid
  // out in their own font.
  const struct {
    // raised is the small sign, base the unit label, and word the part of the base label's text
    // the sign is placed against, before or after it as place says; for example the degree goes
    // before "C)".
    ControlId raised, base;
    const char* word;
    RaisedPlace place;
  } kRaised[] = {
      {IDC_CONVERT_CELSIUS_DEGREE, IDC_CONVERT_CELSIUS_LABEL, "C)", RaisedPlace::Before},
      {IDC_CONVERT_FAHRENHEIT_DEGREE, IDC_CONVERT_FAHRENHEIT_LABEL, "F)", RaisedPlace::Before},
      {IDC_CONVERT_PASCAL_SQUARE, IDC_CONVERT_PASCAL_LABEL, "N/m", RaisedPlace::After},
      {IDC_CONVERT_PDL_PER_FT2_SQUARE, IDC_CONVERT_PDL_PER_FT2_LABEL, "pdl/ft", RaisedPlace::After},
      {IDC_CONVERT_LBF_PER_FT2_SQUARE, IDC_CONVERT_LBF_PER_FT2_LABEL, "lbf/ft", RaisedPlace::After},
      {IDC_CONVERT_PSI_SQUARE, IDC_CONVERT_PSI_LABEL, "lbf/in.", RaisedPlace::After}};
  // Placed anew at each opening from the base labels as they stand at this point.
  for (const auto& r : kRaised) PlaceRaisedText(*this, r.raised, r.base, r.word, r.place);
  // No field takes the focus on opening: the active field stays the one
  // the user last entered, also from an earlier opening.
  return 0;
}

// An id that is not a unit field changes nothing. Blanking the rest of the group means that
// entering another field after a conversion leaves only the value being typed.
void Cwm_CONVERTDlg::OnUnitFieldFocus(ControlId id) {
  const UnitField* unit = FindUnitField(id);
  if (!unit) return;
  for (ControlId other : UnitGroupFields(unit->group))
    if (other != id) SetDlgItemText(other, "");
  g_ActiveUnitField = id;
}

// Order: a non-empty active field, then its number, then the conversion, then the results written
// all together.
void Cwm_CONVERTDlg::ConvertUnits() {
  // Read from the global, so on a later opening Enter converts the field entered then, provided it
  // holds text.
  const ControlId active = g_ActiveUnitField;
  if (!FindUnitField(active)) return;
  // An empty field gives no message and no change.
  if (GetDlgItemText(active).empty()) return;
  // Norwegian only for exactly kLanguageNorwegian; every other language gets the English texts.
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  const std::string caption = EditionCaption(!norwegian);
  // The field is read whole; one that does not read gets the number box
  // with the unit's name, and nothing is written.
  const UnitField* unit = FindUnitField(active);
  double value = 0.0;
  // A unit's Norwegian name is used only in Norwegian and only when the unit has one; otherwise
  // the English name shows. On a failed read ReadNumberField has already shown its box, so this
  // just returns.
  if (!ReadNumberField(this, active, norwegian && unit->norwegian ? unit->norwegian : unit->english, value,
                       caption))
    return;
  // Filled by ConvertUnitValue with pairs of field id and the text to show there.
  std::vector<std::pair<ControlId, std::string>> results;
  // A base value beyond single precision is no number either.
  const UnitOutcome outcome = ConvertUnitValue(active, value, results);
  // A temperature below absolute zero gets its own message rather than the number error.
  if (outcome == UnitOutcome::BelowAbsoluteZero) {
    ShowMessageBox(this, BelowAbsoluteZeroText(!norwegian), caption, MB_OK);
    return;
  }
  // Every outcome other than Converted, including a base value beyond single precision, gets the
  // plain number error, and results is dropped unwritten.
  if (outcome != UnitOutcome::Converted) {
    ShowMessageBox(this, norwegian ? "TALLFEIL\n\n" : "NUMBER ERROR\n\n", caption, MB_OK);
    return;
  }
  // Fields are written only once the whole conversion has succeeded, so a refused value never
  // leaves a group half updated.
  for (const auto& r : results) SetDlgItemText(r.first, r.second);
}
