// The chemicals database window's record fields: which record line each
// shows, the number and formula checks when a field is left, the property
// lists of the numeric search, clearing the fields and what closing would
// lose.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "database/datasheet.h"
#include "database/kjemik1.h"
#include "database/kjemik1_internal.h"
#include "platform/window.h"

using namespace chemdbwindow;

const ChemDbField kChemDbFields[kChemDbFieldCount] = {
    {IDC_KDB_NAME, CHEM_NAME, false},
    {IDC_KDB_ALTERNATIVE_NAME, CHEM_ALTERNATIVE_NAME, false},
    {IDC_KDB_ENGLISH_NAME, CHEM_ENGLISH_NAME, false},
    {IDC_KDB_FORMULA, CHEM_FORMULA, false},
    {IDC_KDB_CAS, CHEM_CAS_NUMBER, false},
    {IDC_KDB_LABEL, CHEM_LABEL, false},
    {IDC_KDB_FORMULA_MASS, CHEM_FORMULA_MASS, true},
    {IDC_KDB_MELTING_POINT_PREFIX, CHEM_MELTING_POINT_PREFIX, false},
    {IDC_KDB_MELTING_POINT, CHEM_MELTING_POINT, true},
    {IDC_KDB_BOILING_POINT_PREFIX, CHEM_BOILING_POINT_PREFIX, false},
    {IDC_KDB_BOILING_POINT, CHEM_BOILING_POINT, true},
    {IDC_KDB_DENSITY_PREFIX, CHEM_DENSITY_PREFIX, false},
    {IDC_KDB_DENSITY, CHEM_DENSITY, true},
    {IDC_KDB_VAPOUR_DENSITY_PREFIX, CHEM_VAPOUR_DENSITY_PREFIX, false},
    {IDC_KDB_VAPOUR_DENSITY, CHEM_VAPOUR_DENSITY, true},
    {IDC_KDB_VAPOUR_PRESSURE_PREFIX, CHEM_VAPOUR_PRESSURE_PREFIX, false},
    {IDC_KDB_VAPOUR_PRESSURE, CHEM_VAPOUR_PRESSURE, true},
    {IDC_KDB_FLASH_POINT_PREFIX, CHEM_FLASH_POINT_PREFIX, false},
    {IDC_KDB_FLASH_POINT, CHEM_FLASH_POINT, true},
    {IDC_KDB_FLAMMABILITY_LIMITS, CHEM_FLAMMABILITY_LIMITS, false},
    {IDC_KDB_PERMITTIVITY, CHEM_PERMITTIVITY, true},
    {IDC_KDB_PERMITTIVITY_TEMPERATURE, CHEM_PERMITTIVITY_TEMPERATURE, true},
    {IDC_KDB_SOLUBILITY, CHEM_SOLUBILITY, false},
    {IDC_KDB_SOLUBILITY_TEMPERATURE, CHEM_SOLUBILITY_TEMPERATURE, true},
    {IDC_KDB_SOLVENTS, CHEM_SOLVENTS, false},
    {IDC_KDB_COLOUR, CHEM_COLOUR, false},
    {IDC_KDB_APPEARANCE, CHEM_APPEARANCE, false},
    {IDC_KDB_ODOUR, CHEM_ODOUR, false},
    {IDC_KDB_TOXICITY, CHEM_TOXICITY, false},
    {IDC_KDB_TOXICITY_METHOD, CHEM_TOXICITY_METHOD, false},
    {IDC_KDB_ADMINISTRATIVE_NORM, CHEM_ADMINISTRATIVE_NORM, true},
    {IDC_KDB_ADMINISTRATIVE_NORM_UNIT, CHEM_ADMINISTRATIVE_NORM_UNIT, false},
    {IDC_KDB_TLV_VALUE, CHEM_TLV_VALUE, true},
    {IDC_KDB_TLV_UNIT, CHEM_TLV_UNIT, false},
    {IDC_KDB_PACKAGING, CHEM_PACKAGING, false},
    {IDC_KDB_MANUFACTURER, CHEM_MANUFACTURER, false},
    {IDC_KDB_DATA_SHEET_NUMBER, CHEM_DATA_SHEET_NUMBER, true},
    {IDC_KDB_REVISED, CHEM_REVISED, false},
    {IDC_KDB_REFERENCES, CHEM_REFERENCES, false},
    {IDC_KDB_OTHER, CHEM_OTHER, false},
};

namespace {

struct Property {
  const char* text;
  const char* key;
  const char* raised;  // before the unit, raised ("o" of degrees)
  const char* unit;
  const char* exponent;  // after the unit, raised
};
const Property kProperties[kPropertyCount] = {
    {"Formelmasse", "fm", "", "g/mol", ""}, {"Smeltepunkt", "mp", "o", "C", ""},
    {"Kokepunkt", "bp", "o", "C", ""},      {"Tetthet", "de", "", "kg/dm", "3"},
    {"Tetthet(Luft=1)", "45", "", "", ""},  {"Flammepunkt", "ip", "o", "C", ""},
    {"Damptrykk", "86", "", "kPa", ""},     {"Permittivitet", "191", "", "", ""},
};

// Unit labels of the two property values: raised part, main part, exponent.
const ControlId kUnitLabels[2][3] = {
    {IDC_KDB_PROPERTY1_UNIT_BEFORE, IDC_KDB_PROPERTY1_UNIT, IDC_KDB_PROPERTY1_UNIT_AFTER},
    {IDC_KDB_PROPERTY2_UNIT_BEFORE, IDC_KDB_PROPERTY2_UNIT, IDC_KDB_PROPERTY2_UNIT_AFTER}};

}  // namespace

float chemdbwindow::FormulaMassOf(const std::string& formula, FormulaCounts* counts) {
  char buffer[kFormulaRewriteBufferSize] = {};
  std::strncpy(buffer, formula.c_str(), sizeof buffer - 1);
  std::uint8_t isotopeFlags[kFormulaElements] = {};
  std::int32_t kind = 0;
  float charge = 0.0f, second = 0.0f;
  return ParseFormulaMass(counts, 0, buffer, isotopeFlags, 0, 3, &kind, &charge, &second);
}

const char* ChemDbPropertyKey(int property) {
  return property >= 1 && property <= kPropertyCount ? kProperties[property - 1].key : "";
}

// ---- Clearing and closing -----------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::ClearChemDbRecordFields() {
  int answer = IDYES;
  if (g_ChemDbNoWarnings == 0) {
    answer =
        Box("FJERNING AV INNHOLDET I TEKSTFELTENE\n\nVil du i denne operasjonen ogs\xE5 fjerne\n"
            "RISIKO/SIKKERHET tekstfeltinnhold?",
            kCheckCaption, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
  }
  for (const ChemDbField& field : kChemDbFields) SetDlgItemText(field.id, "");
  if (answer == IDYES) {
    g_DataSheetText.clear();
    g_HealthHazardSymbol.clear();
    g_FireHazardSymbol.clear();
    g_EnvironmentHazardSymbol.clear();
  }
  if (g_DataSheetState == 1) {
    g_DataSheetState = 2;
    if (VControl* button = GetDlgItem(IDC_KDB_DATA_SHEET)) button->UserClick();
    g_DataSheetState = 1;
  }
  // What the clearing left came from the record: only what is typed next
  // is new.
  MarkWorkSaved();
}

std::string Cwm_KjemikaliedatabaseDlg::WorkSnapshot() {
  // The open data sheet hands over what it shows now.
  if (g_DataSheetState == 1 && g_PackOpenDataSheet) g_PackOpenDataSheet();
  std::string work;
  bool any = false;
  auto add = [&](const std::string& text) {
    any = any || HasVisibleChar(text);
    work += text;
    work += '\0';
  };
  for (const ChemDbField& field : kChemDbFields) {
    if (field.id != IDC_KDB_FORMULA_MASS || g_ChemDbAutoFormulaMass != 1) {
      add(GetDlgItemText(field.id));
      continue;
    }
    // The mass a save would store: computed from the formula while the
    // automatic formula mass is ticked (the field as it shows where it
    // holds that mass), so that what is typed into the mass field then is
    // no work, and a tick alone is work only when the mass it stores
    // differs from the one the field shows.
    const std::string shown = GetDlgItemText(IDC_KDB_FORMULA_MASS);
    const std::string computed =
        ComputedChemDbMassText(Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars));
    work += SameChemDbMass(shown, computed) ? shown : computed;
    work += '\0';
  }
  for (const std::string& section : SplitDataSheetText(g_DataSheetText)) add(section);
  for (const std::string* symbol : {&g_HealthHazardSymbol, &g_FireHazardSymbol, &g_EnvironmentHazardSymbol})
    add(*symbol);
  return any ? work : std::string();
}

// ---- Fields ----------------------------------------------------------------------

namespace {

// A number field's name in the number box, as the label beside it reads.
std::string ChemDbNumberFieldName(const VDialog& dialog, ControlId id) {
  static const struct {
    ControlId id;
    const char* name;
  } kNames[] = {{IDC_KDB_TOLERANCE, "Toleranse +/-"},
                {IDC_KDB_FORMULA_MASS, "Formelmasse"},
                {IDC_KDB_MELTING_POINT, "Smeltepunkt"},
                {IDC_KDB_BOILING_POINT, "Kokepunkt"},
                {IDC_KDB_DENSITY, "Tetthet"},
                {IDC_KDB_VAPOUR_DENSITY, "Tetthet (Luft=1)"},
                {IDC_KDB_VAPOUR_PRESSURE, "Damptrykk"},
                {IDC_KDB_FLASH_POINT, "Flammepunkt"},
                {IDC_KDB_PERMITTIVITY, "Rel. permittivitet"},
                {IDC_KDB_PERMITTIVITY_TEMPERATURE, "Rel. permittivitet - temp."},
                {IDC_KDB_SOLUBILITY_TEMPERATURE, "L\xF8selighet (vann) - temp."},
                {IDC_KDB_ADMINISTRATIVE_NORM, "Adm.norm"},
                {IDC_KDB_TLV_VALUE, "TLV"},
                {IDC_KDB_DATA_SHEET_NUMBER, "DB nr."}};
  for (const auto& n : kNames)
    if (n.id == id) return n.name;
  // A property value is named by the property chosen beside it.
  const ControlId list = id == IDC_KDB_PROPERTY1_VALUE ? IDC_KDB_PROPERTY1_LIST : IDC_KDB_PROPERTY2_LIST;
  const std::string property = dialog.GetDlgItemText(list);
  return property.empty() ? "Egenskap" : property;
}

}  // namespace

void Cwm_KjemikaliedatabaseDlg::ChemDbCheckNumberField() {
  const ControlId id = g_ChemDbNumberFieldId == kNoControl ? IDC_KDB_TOLERANCE : g_ChemDbNumberFieldId;
  const std::string typed = Cut(GetDlgItemText(id), 37);
  std::string copy = typed, number;
  char following = 0;
  int rangeClass = 0, position = 0;
  double value = 0.0;
  const int error = ParseNumber(copy, number, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_SINGLE, following,
                                rangeClass, position, value);
  if (error != 0 && !typed.empty()) {
    // The text stays as typed for the user to mend.
    RefuseNumberField(this, id, ChemDbNumberFieldName(*this, id), kCheckCaption, NUMBER_SCAN_SINGLE);
    RefuseLeave();  // Enter in the field searches with no refused number
  } else {
    SetDlgItemText(id, number);
  }
  if (error == 0 && id == IDC_KDB_TOLERANCE) g_ChemDbTolerance = static_cast<float>(value);
  g_ChemDbNumberFieldId = kNoControl;
}

void Cwm_KjemikaliedatabaseDlg::UpdateFormulaMassField() {
  g_CurrentFormula = Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars);
  g_ErrorMessage.clear();
  const float mass = FormulaMassOf(g_CurrentFormula, &counts_);
  SetDlgItemText(IDC_KDB_MESSAGE, mass <= 0.0f ? g_ErrorMessage : std::string());
  if (g_ChemDbAutoFormulaMass == 1) {
    // A mass the formula gives as the record holds it stays in the form it
    // was read in (or is shown in): an overwrite then finds the field as
    // it was shown and writes the line as read, so that leaving the
    // formula field rewrites no file for the form alone ("18.015280").
    std::string text = ChemDbMassText(mass);
    std::string asRead;
    for (int k = 0; k < kChemDbFieldCount; ++k)
      if (kChemDbFields[k].id == IDC_KDB_FORMULA_MASS) asRead = shownFields_[k].value_or(std::string());
    for (const std::string& kept : {asRead, GetDlgItemText(IDC_KDB_FORMULA_MASS)}) {
      if (SameChemDbMass(kept, text)) {
        text = kept;
        break;
      }
    }
    SetDlgItemText(IDC_KDB_FORMULA_MASS, text);
  }
  g_ErrorMessage.clear();
}

void Cwm_KjemikaliedatabaseDlg::SetUnitLabels(int first, int property) {
  const Property& p = kProperties[property - 1];
  SetDlgItemText(kUnitLabels[first][0], p.raised);
  SetDlgItemText(kUnitLabels[first][1], p.unit);
  SetDlgItemText(kUnitLabels[first][2], p.exponent);
}

void Cwm_KjemikaliedatabaseDlg::FillPropertyCombos() {
  CUserComboBox& first = m_PropertyLists[0];
  CUserComboBox& second = m_PropertyLists[1];
  auto chosen = [](CUserComboBox& list, int& property) {
    const int selected = list.GetCurSel();
    if (selected < 0) return;
    const std::string text = list.GetText(selected);
    for (int p = 1; p <= kPropertyCount; ++p)
      if (text == kProperties[p - 1].text) property = p;
  };
  chosen(first, g_ChemDbProperty1);
  chosen(second, g_ChemDbProperty2);
  // A choice in one list that the other list holds moves the other one on.
  if (g_ChemDbProperty2 == g_ChemDbProperty1) g_ChemDbProperty2 = g_ChemDbProperty1 % kPropertyCount + 1;
  for (CUserComboBox* list : {&first, &second}) {
    list->ResetContent();
    for (const Property& p : kProperties) list->AddString(p.text);
  }
  SetUnitLabels(0, g_ChemDbProperty1);
  SetUnitLabels(1, g_ChemDbProperty2);
  // Each list offers every property but the one chosen in the other.
  first.DeleteString(g_ChemDbProperty2 - 1);
  second.DeleteString(g_ChemDbProperty1 - 1);
  first.SetCurSel(first.FindStringExact(-1, kProperties[g_ChemDbProperty1 - 1].text));
  second.SetCurSel(second.FindStringExact(-1, kProperties[g_ChemDbProperty2 - 1].text));
}
