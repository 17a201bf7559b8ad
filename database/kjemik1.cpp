#include "database/kjemik1.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "platform/app.h"
#include "platform/window.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"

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

int g_ChemDbAction = CHEMDB_ACTION_SHOW;
int g_ChemDbStepOnly = 0;
int g_ChemDbNumberFieldId = 0;
int g_FormulaInfoOpen = 0;
std::string g_CurrentFormula;

namespace {

constexpr std::size_t kFieldReadChars = 49;  // a field is read with at most this
constexpr std::size_t kFieldChars = 48;      // longest field that may be stored
constexpr int kPropertyCount = 8;
const char* const kCaption = "VALDRO";
// The record on show is not found again by its name: another window or
// program deleted or renamed it, and the user is not steered to store it
// anew, which after a rename would store the chemical twice.
const char* const kRecordGoneText =
    "POSTEN FINNES IKKE LENGER UNDER DETTE NAVNET\n\n"
    "Posten som ble vist, finnes ikke lenger i filen under\n"
    "navnet den hadde: et annet vindu eller program har\n"
    "slettet den eller gitt den et nytt navn.\n"
    "Ingenting ble endret i filen; feltene viser det du skrev.";
const char* const kRecordNotThereText =
    "POSTEN FINNES IKKE\n\nFilen har ingen post der endringen skulle gj\xF8res.\n"
    "Ingenting ble endret i filen.";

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
const int kUnitLabels[2][3] = {
    {IDC_KDB_PROPERTY1_UNIT_BEFORE, IDC_KDB_PROPERTY1_UNIT, IDC_KDB_PROPERTY1_UNIT_AFTER},
    {IDC_KDB_PROPERTY2_UNIT_BEFORE, IDC_KDB_PROPERTY2_UNIT, IDC_KDB_PROPERTY2_UNIT_AFTER}};

const int kSearchIds[6] = {IDC_KDB_NAME_SEARCH,    IDC_KDB_CAS_SEARCH,      IDC_KDB_LABEL_SEARCH,
                           IDC_KDB_FORMULA_SEARCH, IDC_KDB_PROPERTY1_VALUE, IDC_KDB_PROPERTY2_VALUE};

const int kButtonIds[16] = {
    IDC_KDB_SEARCH,    IDC_KDB_SEARCH_ON,    IDC_KDB_CLEAR_SEARCH, IDC_KDB_FIRST,
    IDC_KDB_PREVIOUS,  IDC_KDB_NEXT,         IDC_KDB_LAST,         IDC_KDB_PREVIOUS_FILE,
    IDC_KDB_NEXT_FILE, IDC_KDB_CLEAR_RECORD, IDC_KDB_STORE,        IDC_KDB_OVERWRITE,
    IDC_KDB_DELETE,    IDC_KDB_DATA_SHEET,   IDC_KDB_HTML_EXPORT,  IDCANCEL};
const int kCheckIds[5] = {IDC_KDB_EXACT, IDC_KDB_AUTO_MASS, IDC_KDB_INSERT_AFTER, IDC_KDB_WARNINGS,
                          IDC_KDB_HAS_DATA_SHEET};
const int kGroupIds[5] = {IDC_KDB_SEARCH_GROUP, IDC_KDB_FORMULA_MODE_GROUP, IDC_KDB_FORMULA_MESSAGES_GROUP,
                          IDC_KDB_RECORD_GROUP, IDC_KDB_HTML_GROUP};
// Every label the window styles: the searched properties' unit labels, then
// the plain labels of the three ranges.
constexpr int kLabelCount = 60;
const std::array<int, kLabelCount> kLabelIds = [] {
  std::array<int, kLabelCount> ids{IDC_KDB_PROPERTY1_UNIT_BEFORE, IDC_KDB_PROPERTY1_UNIT,
                                   IDC_KDB_PROPERTY1_UNIT_AFTER,  IDC_KDB_PROPERTY2_UNIT_BEFORE,
                                   IDC_KDB_PROPERTY2_UNIT,        IDC_KDB_PROPERTY2_UNIT_AFTER};
  std::size_t k = 6;
  for (const auto& [first, last] :
       {std::pair<int, int>{IDC_KDB_SEARCH_LABEL_FIRST, IDC_KDB_SEARCH_LABEL_LAST},
        {IDC_KDB_RECORD_LABEL_FIRST, IDC_KDB_RECORD_LABEL_LAST},
        {IDC_KDB_PROPERTY_LABEL_FIRST, IDC_KDB_PROPERTY_LABEL_LAST}})
    for (int id = first; id <= last; ++id) ids.at(k++) = id;
  return ids;
}();
// Labels written raised (degree marks, exponents): a smaller face.
bool IsRaisedLabel(int id) {
  for (int raised : {IDC_KDB_PROPERTY1_UNIT_BEFORE, IDC_KDB_PROPERTY1_UNIT_AFTER,
                     IDC_KDB_PROPERTY2_UNIT_BEFORE, IDC_KDB_PROPERTY2_UNIT_AFTER,
                     IDC_KDB_MELTING_POINT_DEGREE, IDC_KDB_BOILING_POINT_DEGREE, IDC_KDB_DENSITY_EXPONENT,
                     IDC_KDB_FLASH_POINT_DEGREE, IDC_KDB_PERMITTIVITY_DEGREE, IDC_KDB_SOLUBILITY_DEGREE})
    if (id == raised) return true;
  return false;
}

// The window's face: "Helv" of cell height 11, normal weight.
void Helv(CSimColorControl& control, bool italic = false, int height = 11) {
  control.CreateControlFont(height, 0, 0, 0, 400, italic ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
}
void GreyHelv(CSimColorControl& control) {
  StyleStandard(control);
  Helv(control);
}

std::string FloatText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string Cut(const std::string& text, std::size_t chars) {
  return text.size() > chars ? text.substr(0, chars) : text;
}

bool HasOnlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The data sheet after FILE CHANGED: each section the user changed since
// the record was shown keeps the typing, the others are as the file has them.
std::string MergedDataSheet(const std::string& typed, const std::string& shown, const std::string& file) {
  const DataSheetSections mine = SplitDataSheetText(typed), was = SplitDataSheetText(shown),
                          now = SplitDataSheetText(file);
  if (mine == was) return file;
  if (now == was) return typed;
  std::string merged;
  for (int k = 0; k < kDataSheetSections; ++k) merged += (mine[k] != was[k] ? mine[k] : now[k]) + "|";
  return merged;
}

// A data sheet with content: a character of code above 20 other than "|".
bool HasDataSheetContent(const std::string& sheet) {
  for (char c : sheet)
    if (static_cast<unsigned char>(c) > 20 && c != '|') return true;
  return false;
}

// The formula engine as the window calls it (copy-back 0, quiet 0, option 3);
// the formula text is not changed.
float FormulaMassOf(const std::string& formula, FormulaCounts* counts) {
  char buffer[kFormulaRewriteBufferSize] = {};
  std::strncpy(buffer, formula.c_str(), sizeof buffer - 1);
  std::uint8_t isotopeFlags[kFormulaElements] = {};
  std::int32_t kind = 0;
  float charge = 0.0f, second = 0.0f;
  return ParseFormulaMass(counts, 0, buffer, isotopeFlags, 0, 3, &kind, &charge, &second);
}

}  // namespace

const char* ChemDbPropertyKey(int property) {
  return property >= 1 && property <= kPropertyCount ? kProperties[property - 1].key : "";
}

// ---- The generated base ------------------------------------------------------------

Cwm_KjemikaliedatabaseBaseDlg::Cwm_KjemikaliedatabaseBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {
  MapCommand(IDC_KDB_DATA_SHEET, &Cwm_KjemikaliedatabaseBaseDlg::ShowDataSheetWindow);
  MapCommand(IDC_KDB_FORMULA_INFO, &Cwm_KjemikaliedatabaseBaseDlg::ShowFormulaInfoWindow);
}

void Cwm_KjemikaliedatabaseBaseDlg::BindControls() {
  for (int k = 0; k < kChemDbFieldCount; ++k) m_Fields[k].SubclassDlgItem(kChemDbFields[k].id, this);
  m_NameSearch.SubclassDlgItem(IDC_KDB_NAME_SEARCH, this);
  for (int k = 0; k < 5; ++k) m_SearchFields[k].SubclassDlgItem(kSearchIds[k + 1], this);
  m_PropertyLists[0].SubclassDlgItem(IDC_KDB_PROPERTY1_LIST, this);
  m_PropertyLists[1].SubclassDlgItem(IDC_KDB_PROPERTY2_LIST, this);
  m_Tolerance.SubclassDlgItem(IDC_KDB_TOLERANCE, this);
  const int displays[4] = {IDC_KDB_MESSAGE, IDC_KDB_RECORD_POSITION, IDC_KDB_FILE_NAME,
                           IDC_KDB_FILE_POSITION};
  for (int k = 0; k < 4; ++k) m_Displays[k].SubclassDlgItem(displays[k], this);
  m_HtmlName.SubclassDlgItem(IDC_KDB_HTML_NAME, this);
  for (int k = 0; k < 16; ++k) m_Buttons[k].SubclassDlgItem(kButtonIds[k], this);
  m_FormulaButton.SubclassDlgItem(IDC_KDB_FORMULA_INFO, this);
  for (int k = 0; k < 3; ++k) m_Radios[k].SubclassDlgItem(IDC_KDB_MODE_PLAIN + k, this);
  for (int k = 0; k < 5; ++k) m_Checks[k].SubclassDlgItem(kCheckIds[k], this);
  for (int k = 0; k < 5; ++k) m_Groups[k].SubclassDlgItem(kGroupIds[k], this);
  for (int k = 0; k < kLabelCount; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
  m_Logo.SubclassDlgItem(IDC_KDB_LOGO, this);
}

void Cwm_KjemikaliedatabaseBaseDlg::StyleControls() {
  for (int k = 0; k < kLabelCount; ++k) {
    StyleStandard(m_Labels[k]);
    if (IsRaisedLabel(kLabelIds[k]))
      Helv(m_Labels[k], false, 9);
    else
      Helv(m_Labels[k], kLabelIds[k] == IDC_KDB_TOLERANCE_LABEL);
  }
  for (CUserButton& c : m_Groups) GreyHelv(c);
  for (CUserButton& c : m_Radios) GreyHelv(c);
  for (CUserButton& c : m_Checks) GreyHelv(c);
  for (CUserComboBox& c : m_PropertyLists) GreyHelv(c);
  for (CUserEdit& c : m_Displays) StyleStandard(c);
  Helv(m_FormulaButton);
  m_Logo.SetImage("VDROLOGO", 1, 1);
}

void Cwm_KjemikaliedatabaseBaseDlg::ShowDataSheetWindow() { ShowDataSheet(this); }

void Cwm_KjemikaliedatabaseBaseDlg::ShowFormulaInfoWindow() { RunFormulaInfoDialog(this); }

// ---- The window ------------------------------------------------------------------

VALDRO_REGISTER_DIALOG(Cwm_KjemikaliedatabaseDlg, "KJEMIKALIEDATABASE");

Cwm_KjemikaliedatabaseDlg::Cwm_KjemikaliedatabaseDlg(const char* templateName, VWindow* parent)
    : Cwm_KjemikaliedatabaseBaseDlg(templateName, parent) {
  using D = Cwm_KjemikaliedatabaseDlg;
  MapCommand(IDC_KDB_SEARCH, &D::SearchChemDbFromStart);
  MapCommand(IDC_KDB_SEARCH_ON, &D::SearchChemDbOnward);
  MapCommand(IDC_KDB_FIRST, &D::ShowFirstChemDbRecord);
  MapCommand(IDC_KDB_PREVIOUS, &D::ShowPreviousChemDbRecord);
  MapCommand(IDC_KDB_NEXT, &D::ShowNextChemDbRecord);
  MapCommand(IDC_KDB_LAST, &D::ShowLastChemDbRecord);
  MapCommand(IDC_KDB_PREVIOUS_FILE, &D::ShowPreviousFileFirstRecord);
  MapCommand(IDC_KDB_NEXT_FILE, &D::ShowNextFileFirstRecord);
  MapCommand(IDC_KDB_CLEAR_SEARCH, &D::ClearSearchFields);
  MapCommand(IDC_KDB_CLEAR_RECORD, &D::ClearChemDbRecordFields);
  MapCommand(IDC_KDB_STORE, &D::StoreChemDbRecord);
  MapCommand(IDC_KDB_OVERWRITE, &D::OverwriteChemDbRecord);
  MapCommand(IDC_KDB_DELETE, &D::DeleteChemDbRecord);
  MapCommand(IDC_KDB_HTML_EXPORT, &D::ExportChemDbHtml);
  for (int id : {IDC_KDB_MODE_PLAIN, IDC_KDB_MODE_COMPOSITION, IDC_KDB_MODE_QUALITY})
    MapCommand(id, &D::SetFormulaSearchMode);
  MapCommand(IDC_KDB_EXACT, &D::ToggleExactSearch);
  MapCommand(IDC_KDB_AUTO_MASS, &D::ToggleAutoFormulaMass);
  MapCommand(IDC_KDB_INSERT_AFTER, &D::ToggleInsertAfter);
  MapCommand(IDC_KDB_WARNINGS, &D::ToggleWarnings);
  for (int id : {IDC_KDB_PROPERTY1_LIST, IDC_KDB_PROPERTY2_LIST}) {
    MapNotification(id, NOTIFY_COMBO_SETFOCUS, &D::FillPropertyCombos);
    MapNotification(id, NOTIFY_SELCHANGE, &D::FillPropertyCombos);
  }
  MapNotification(IDC_KDB_TOLERANCE, NOTIFY_KILLFOCUS, &D::CheckToleranceField);
  // The number fields: the property values and the record fields marked so.
  std::vector<int> numberFields = {IDC_KDB_PROPERTY1_VALUE, IDC_KDB_PROPERTY2_VALUE};
  for (const ChemDbField& field : kChemDbFields)
    if (field.number) numberFields.push_back(field.id);
  for (int id : numberFields)
    MapHandler(id, NOTIFY_KILLFOCUS, [this, id] {
      g_ChemDbNumberFieldId = id;
      ChemDbCheckNumberField();
    });
  MapNotification(IDC_KDB_FORMULA, NOTIFY_KILLFOCUS, &D::UpdateFormulaMassField);
}

int Cwm_KjemikaliedatabaseDlg::Box(const std::string& text, const std::string& caption, unsigned flags) {
  return ShowMessageBox(this, text, caption, flags);
}

int Cwm_KjemikaliedatabaseDlg::UserInit() {
  FinishInterruptedHtmlExports();
  LoadChemDbNameList();
  return 1;
}

void Cwm_KjemikaliedatabaseDlg::LoadChemDbNameList() {
  BuildLanguageCodeDigits();
  g_DataSheetText.clear();
  // A list that is there but cannot be read (a folder, pipe or device in
  // its place) is reported here, once per open, with its reason.
  FillChemDbNameList(true);

  // The property lists: settings outside 1 to 8 are taken as the first two
  // properties, and the two never name the same property.
  if (g_ChemDbProperty1 < 1 || g_ChemDbProperty1 > kPropertyCount) g_ChemDbProperty1 = 1;
  if (g_ChemDbProperty2 < 1 || g_ChemDbProperty2 > kPropertyCount) g_ChemDbProperty2 = 2;
  if (g_ChemDbProperty2 == g_ChemDbProperty1) g_ChemDbProperty2 = g_ChemDbProperty1 % kPropertyCount + 1;
  FillPropertyCombos();

  SetDlgItemText(IDC_KDB_TOLERANCE, FloatText(g_ChemDbTolerance));
  SetDlgItemText(IDC_KDB_HTML_NAME, "compund");

  if (g_ChemDbFormulaSearchMode < 0 || g_ChemDbFormulaSearchMode > 2) g_ChemDbFormulaSearchMode = 0;
  CheckRadioButton(IDC_KDB_MODE_PLAIN, IDC_KDB_MODE_QUALITY, IDC_KDB_MODE_PLAIN + g_ChemDbFormulaSearchMode);
  if (g_ChemDbExactSearch != 0 && g_ChemDbExactSearch != 1) g_ChemDbExactSearch = 0;
  CheckDlgButton(IDC_KDB_EXACT, g_ChemDbExactSearch == 1);
  if (g_ChemDbAutoFormulaMass != 0 && g_ChemDbAutoFormulaMass != 1) g_ChemDbAutoFormulaMass = 1;
  CheckDlgButton(IDC_KDB_AUTO_MASS, g_ChemDbAutoFormulaMass == 1);
  if (g_ChemDbInsertAfter != 0 && g_ChemDbInsertAfter != 1) g_ChemDbInsertAfter = 1;
  CheckDlgButton(IDC_KDB_INSERT_AFTER, g_ChemDbInsertAfter == 1);
  if (g_ChemDbNoWarnings != 0 && g_ChemDbNoWarnings != 1) g_ChemDbNoWarnings = 0;
  CheckDlgButton(IDC_KDB_WARNINGS, g_ChemDbNoWarnings == 0);

  g_DataSheetState = 0;
  g_FormulaInfoOpen = 0;
  g_CurrentFormula.clear();
  g_ChemDbDefaultSearchLine = CHEM_INDEX;
  g_ErrorMessage.clear();
  g_ChemDbRecordsBefore = 0;
  g_ChemDbStepOnly = 1;
  g_ChemDbFileNumber = 0;
  g_ChemDbAction = CHEMDB_ACTION_SHOW;
  g_DataSheetWarning = 0;
  g_ChemDbNumberFieldId = 0;
  g_ChemDbGotoRecord = -1;
  g_ChemDbFileStartMode = 0;
  g_PhraseTransferPending = 0;
  ChemDbSearchSave();
}

void Cwm_KjemikaliedatabaseDlg::FillChemDbNameList(bool reportUnreadable) {
  const std::string typed = GetDlgItemText(IDC_KDB_NAME_SEARCH);
  m_NameSearch.ResetContent();
  // The names of all records, file by file as the list names them.
  std::vector<std::string> list;
  ReadStatus listStatus = ReadStatus::Read;
  FileFailure listWhy = FileFailure::None;
  if (!ReadLines(DataPath(kChemDbFileList), list, &listStatus, &listWhy) &&
      listStatus == ReadStatus::Failed && reportUnreadable)
    Box("LESEFEIL\n\n" + WithFailureReason("Listen over databasefilene kunne ikke leses", listWhy, false) +
            "\nIngen post kan vises.\n\n" + kChemDbFileList,
        EditionCaption(false), MB_OK | MB_ICONERROR);
  for (std::string name : list) {
    if (name.find("avslutt.dat") != std::string::npos) continue;
    if (ExpandLanguageCode(name, LANGUAGE_CODE_DIGITS) == 1) continue;
    std::vector<std::string> lines;
    const std::string path = DataPath(name);
    if (path.empty() || !ReadLines(path, lines)) continue;
    int lineNumber = 0;
    for (const std::string& line : lines) {
      if (!line.empty() && line[0] == '\\')
        lineNumber = 1;
      else
        ++lineNumber;
      if (lineNumber == CHEM_NAME && !line.empty()) AddNameToList(Cut(line, 255));
    }
  }
  SetDlgItemText(IDC_KDB_NAME_SEARCH, typed);
}

void Cwm_KjemikaliedatabaseDlg::AddNameToList(const std::string& name) {
  if (m_NameSearch.AddString(name) < 0)
    Box("COMBOBOXINNOLD FOR STORT\n\nCombobox-tekstlisteoverskridelse\nNye tekstfelt vil bli avvist!",
        kCaption, MB_OK);
}

void Cwm_KjemikaliedatabaseDlg::RemoveNameFromList(const std::string& name) {
  const int index = m_NameSearch.FindStringExact(-1, name);
  if (index >= 0) m_NameSearch.DeleteString(index);
}

// ---- The driver ------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::ChemDbSearchSave() {
  SetCursorShape(VCursor::Wait);
  bool ended = false;
  // A refused save keeps what the user typed: the fields, the data sheet
  // and the hazard symbols stay, with the record they were typed over (where
  // the file had changed, looked for again in the file as it now is)
  // standing behind them.
  bool keepTyped = false;
  bool gone = false;
  // The file had changed, and the record on show is still in it: the
  // fields the user did not change show it as it now stands.
  bool merge = false;
  std::string typedSheet, fileSheet;
  RecordSlotArray shownSlots;

  // Edit phase.
  if (g_ChemDbAction > CHEMDB_ACTION_SHOW) {
    const int action = g_ChemDbAction;
    const int shownRecord = g_ChemDbRecordNumber;
    shownSlots = RecordSlots;
    TextLossWatch watch;
    // The open data sheet hands over what it shows now.
    if (g_DataSheetState != 0 && g_PackOpenDataSheet) g_PackOpenDataSheet();
    if (g_DataSheetText == g_DataSheetLoss.text) TextLossWatch::Report(g_DataSheetLoss.lost);
    typedSheet = g_DataSheetText;
    for (const ChemDbField& field : kChemDbFields)
      RecordSlots[field.line] = Cut(GetDlgItemText(field.id), kFieldReadChars);
    RecordSlots[CHEM_ENVIRONMENT_HAZARD] = g_EnvironmentHazardSymbol;
    RecordSlots[CHEM_HEALTH_HAZARD] = g_HealthHazardSymbol;
    RecordSlots[CHEM_FIRE_HAZARD] = g_FireHazardSymbol;
    textLost_ = !watch.Clean() && action != CHEMDB_ACTION_DELETE;

    std::string code;
    if (action == CHEMDB_ACTION_CREATE)
      code = g_ChemDbInsertAfter == 1 ? "i" : "b";
    else if (action == CHEMDB_ACTION_OVERWRITE)
      code = "c";
    else if (action == CHEMDB_ACTION_DELETE)
      code = "d";

    bool refused = false;
    if (textLost_) {
      Box(UnstorableCharactersText(false, watch.Lost()), EditionCaption(false), MB_OK | MB_ICONWARNING);
      refused = true;
    }
    if (action != CHEMDB_ACTION_DELETE && !refused) {
      bool tooLong = false;
      for (int n = 1; n < kRecordSlotCount; ++n)
        if (RecordSlots[n].size() > kFieldChars) tooLong = true;
      if (tooLong) {
        Box("TEKSTFELTINNOLD FOR STORT\n\nEtt eller flere tekstfelt\ninneholder for mye tekst.\n"
            "Reduser tekstmengden f\xF8r lagring!",
            EditionCaption(false), MB_OK);
        refused = true;
      }
    }
    // A record's lines without a field are gone after a refused search:
    // overwriting now would write them empty.
    if (!refused && slotsEmpty_ && action == CHEMDB_ACTION_OVERWRITE) {
      Box("INGEN POST VIST\n\nPosten kan ikke lagres f\xF8r en post er vist.\n"
          "Vis en post (s\xF8k eller bla) og pr\xF8v igjen!",
          EditionCaption(false), MB_OK);
      refused = true;
    }
    if (g_DataSheetWarning > 0 && action != CHEMDB_ACTION_DELETE && !refused) {
      const char* question =
          g_DataSheetWarning == 1
              ? "RESERVERTE TEGN\n\nLagre, selv om databladets\n'|'-tegn er eller vil bli\n"
                "erstattet med '#'-tegn?"
          : g_DataSheetWarning == 2
              ? "TEKSTOVERSKRIDELSE\n\nLagre, selv om tekst er blitt fjernet\nfra RISIKO/SIKKERHET?"
              : "TEKSTOVERSKRIDELSE SAMT BRUK AV RESERVERTE TEGN\n\nLagre, selv om tekst er blitt "
                "fjernet fra databladet og det reserverte\ntegnet '|' erstattes med det lovlige "
                "tegnet '#' ?";
      if (Box(question, EditionCaption(false), MB_YESNO) == IDNO) refused = true;
      g_DataSheetWarning = 0;
    }
    if (action == CHEMDB_ACTION_DELETE || (!refused && action != CHEMDB_ACTION_EXPORT)) {
      // A new record holds only what the user gave it: the lines without a
      // field start empty, not as the record on show had them (its index
      // line or vapour-pressure temperature would pass for the new
      // chemical's). A record stored anew after another window or program
      // removed it keeps its own.
      if (action == CHEMDB_ACTION_CREATE && !recordGone_) {
        RecordSlotArray given;
        for (const ChemDbField& field : kChemDbFields) given[field.line] = RecordSlots[field.line];
        for (int line : {CHEM_ENVIRONMENT_HAZARD, CHEM_HEALTH_HAZARD, CHEM_FIRE_HAZARD})
          given[line] = RecordSlots[line];
        RecordSlots = given;
      }
      g_ChemDbStepOnly = 1;
      std::string word, text;
      int cursor = 0, start = 0;
      ChemDbEditOutcome outcome = ChemDbEditOutcome::NotAnEdit;
      FileFailure why = FileFailure::None;
      std::string file;
      ChemDbCommand(word, text, RecordSlots, code, cursor, start, &counts_, &outcome, &why, &file);
      if (outcome != ChemDbEditOutcome::Written) {
        const bool changed = outcome == ChemDbEditOutcome::Changed;
        const std::string where = file.empty() ? std::string() : "\n\n" + file;
        if (changed)
          Box(FileChangedText(false), EditionCaption(false), MB_OK | MB_ICONWARNING);
        else if (outcome == ChemDbEditOutcome::NotThere)
          Box(kRecordNotThereText + where, EditionCaption(false), MB_OK | MB_ICONWARNING);
        else
          Box((outcome == ChemDbEditOutcome::ReadFailed ? ReadFailedText(false, why)
                                                        : WriteFailedText(false, why)) +
                  where,
              EditionCaption(false), MB_OK | MB_ICONERROR);
        lastWrite_ = false;
        keepTyped = true;
        if (changed) {
          // The record on show is found again by its name, so that the same
          // click again writes over that record as it now stands. Where it
          // is gone, the place it had is shown behind the typed record.
          int records = 0;
          const int found = FindShownChemDbRecord(shownRecord_[CHEM_NAME], shownRecord, &records);
          gone = found == 0;
          merge = !gone;
          if (gone) Box(kRecordGoneText, EditionCaption(false), MB_OK | MB_ICONWARNING);
          g_ChemDbRecordNumber = (gone ? std::clamp(shownRecord, 1, std::max(records, 1)) : found) - 1;
          // Records may have come, gone or been renamed.
          FillChemDbNameList(false);
        } else {
          // The file is as it was shown, and the record on show still
          // stands where it stood: the window stays as it is. Showing it
          // again would read a file that may just have failed to read and
          // lose the place the same click again must write at.
          g_ChemDbRecordNumber = shownRecord;
          RecordSlots = shownSlots;
          g_DataSheetText = typedSheet;
          ended = true;
        }
        g_ChemDbLastEdit = 0;
      } else {
        lastWrite_ = true;
      }
    }
    g_ChemDbAction = CHEMDB_ACTION_SHOW;
    if (refused || action == CHEMDB_ACTION_EXPORT) {
      lastWrite_ = false;
      ended = true;
    }
  }

  // Show phase: the command.
  int result = 0;
  bool noHit = false;
  // The list of files could not be read: no record, no file, no place.
  std::string unread;
  if (!ended) {
    for (int n = 0; n < CHEM_LAST_LINE; ++n) RecordSlots[n].clear();
    if (g_ChemDbFileNumber == 0) ResetChemDbPosition();
    bool searchTooLong = false;
    for (int k = 0; k < 6; ++k) {
      RecordSlots[k] = Cut(GetDlgItemText(kSearchIds[k]), kFieldReadChars);
      if (RecordSlots[k].size() > kFieldChars) searchTooLong = true;
    }
    std::string word = g_ChemDbExactSearch == 1 ? "sk" : "s";
    std::string text = word + " ";
    const char* formulaKeys[3] = {"mf\\", "sf\\", "qu\\"};
    RecordSlots[100] = "na\\";
    RecordSlots[101] = "cas\\";
    RecordSlots[102] = "181\\";
    RecordSlots[103] = formulaKeys[std::clamp(g_ChemDbFormulaSearchMode, 0, 2)];
    RecordSlots[104] = std::string(ChemDbPropertyKey(g_ChemDbProperty1)) + "\\";
    RecordSlots[105] = std::string(ChemDbPropertyKey(g_ChemDbProperty2)) + "\\";
    int terms = 0;
    for (int k = 0; k < 6; ++k) {
      if (HasOnlyBlanks(RecordSlots[k])) continue;
      if (terms > 0) text += "|";
      text += RecordSlots[100 + k] + RecordSlots[k];
      ++terms;
    }
    for (int k = 0; k < 6; ++k) {
      RecordSlots[k].clear();
      RecordSlots[100 + k].clear();
    }
    if (g_ChemDbStepOnly == 1) {
      word = "s";
      text = "s ";
      terms = 0;
    }
    if (terms > 0 && (std::count(text.begin(), text.end(), '\\') != terms ||
                      std::count(text.begin(), text.end(), '|') != terms - 1)) {
      Box("FOREKOMST AV RESERVERTE TEGN:\n\nEtt eller flere av s\xF8kefeltene\ninneholder reserverte "
          "tegn.\nFjern eller erstatt tegnene (|) og (\\)!",
          EditionCaption(false), MB_OK);
      ended = true;
    } else if (searchTooLong) {
      Box("TEKSTFELTINNOLD FOR STORT\n\nEtt eller flere s\xF8ketekstfelt\ninneholder for mye tekst.\n"
          "Du m\xE5 redusere tekstmengden!",
          EditionCaption(false), MB_OK);
      ended = true;
    }
    if (ended) {
      slotsEmpty_ = true;
    } else {
      text += "  ";
      int cursor = 0, start = 0;
      std::string command;
      SplitWord(text, command, cursor, start);
      lastWord_ = command;
      lastText_ = text;
      std::string edit;
      result =
          ChemDbCommand(command, text, RecordSlots, edit, cursor, start, &counts_, nullptr, nullptr, &unread);
      if (result == CHEMDB_NOT_A_FORMULA)
        Box("FORMELFEIL I FORMELS\xD8KEFELT:\n\nFors\xF8k p\xE5 \xE5 s\xF8ke etter en ugyldig formel!\n"
            "S\xF8king i kval./kvant.-modus krever korrekt intastet formel.\n"
            "Erstatt innholdet i formels\xF8kefeltet med gyldig formel!",
            EditionCaption(false), MB_OK);
      if (searchFrom_ && (result != CHEMDB_OK || g_ChemDbFileNumber == 0)) {
        // A search that finds nothing changes nothing: the window stays on
        // the record it showed and says so.
        noHit = result == CHEMDB_OK;
        ReturnTo(*searchFrom_);
      } else if (g_ChemDbFileNumber == 0) {
        // Nothing matched up to the end of the database: the first record.
        ResetChemDbPosition();
        std::string again = "s ", againWord;
        cursor = 0;
        start = 0;
        SplitWord(again, againWord, cursor, start);
        ChemDbCommand(againWord, again, RecordSlots, edit, cursor, start, &counts_, nullptr, nullptr,
                      &unread);
      }
      if (!unread.empty()) g_DataSheetText.clear();
      fileSheet = g_DataSheetText;
      if (keepTyped) {
        g_DataSheetText = merge ? MergedDataSheet(typedSheet, shownSheet_, fileSheet) : typedSheet;
        // The lines without a field go with the typed record when storing
        // creates it anew.
        if (gone) RecordSlots = shownSlots;
      }
    }
  }

  // Show phase: the record into the window.
  if (!ended && noHit) {
    // Said in a box too: the message field is easily missed, and the
    // record that stays on show must not pass for a hit.
    SetDlgItemText(IDC_KDB_MESSAGE, "Ingen treff");
    Box("INGEN TREFF\n\nIngen post svarer til s\xF8ket.\nPosten som vises, er den samme som f\xF8r s\xF8ket.",
        EditionCaption(false), MB_OK | MB_ICONINFORMATION);
  } else if (!ended) {
    CheckDlgButton(IDC_KDB_HAS_DATA_SHEET, HasDataSheetContent(g_DataSheetText));
    if (result != CHEMDB_NOT_A_FORMULA) {
      g_ErrorMessage.clear();
      const std::string formula =
          keepTyped ? Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars) : RecordSlots[CHEM_FORMULA];
      const bool sound = FormulaMassOf(formula, &counts_) > 0.0f;
      const bool placed = unread.empty();
      SetDlgItemText(IDC_KDB_FILE_NAME, placed ? g_ChemDbFileBaseName : std::string());
      SetDlgItemText(IDC_KDB_MESSAGE, sound || !placed ? std::string() : g_ErrorMessage);
      g_ErrorMessage.clear();
      SetDlgItemText(IDC_KDB_RECORD_POSITION,
                     placed ? std::to_string(g_ChemDbRecordsBefore + g_ChemDbRecordNumber) : std::string());
      SetDlgItemText(IDC_KDB_FILE_POSITION, placed ? std::to_string(g_ChemDbRecordNumber) : std::string());
      std::string* const symbols[3] = {&g_EnvironmentHazardSymbol, &g_HealthHazardSymbol,
                                       &g_FireHazardSymbol};
      const int symbolLines[3] = {CHEM_ENVIRONMENT_HAZARD, CHEM_HEALTH_HAZARD, CHEM_FIRE_HAZARD};
      if (!keepTyped) {
        for (const ChemDbField& field : kChemDbFields) SetDlgItemText(field.id, RecordSlots[field.line]);
        for (int k = 0; k < 3; ++k) *symbols[k] = Cut(RecordSlots[symbolLines[k]], 2);
      } else if (merge) {
        // What still holds the record as it was shown, the user left alone.
        for (const ChemDbField& field : kChemDbFields)
          if (Cut(GetDlgItemText(field.id), kFieldReadChars) ==
              Cut(shownRecord_[field.line], kFieldReadChars))
            SetDlgItemText(field.id, RecordSlots[field.line]);
        for (int k = 0; k < 3; ++k)
          if (*symbols[k] == Cut(shownRecord_[symbolLines[k]], 2))
            *symbols[k] = Cut(RecordSlots[symbolLines[k]], 2);
      }
      if (!keepTyped || merge) {
        shownRecord_ = RecordSlots;
        shownSheet_ = fileSheet;
      }
      slotsEmpty_ = result != CHEMDB_OK;
      recordGone_ = gone;
    } else {
      slotsEmpty_ = true;
    }
    g_CurrentFormula = Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars);

    // The windows beside it follow the record shown.
    if (g_FormulaInfoOpen == 1) {
      if (VControl* button = GetDlgItem(IDC_KDB_FORMULA_INFO)) button->UserClick();
    }
    if (g_DataSheetState == 1) {
      g_DataSheetState = 2;
      if (VControl* button = GetDlgItem(IDC_KDB_DATA_SHEET)) button->UserClick();
      g_DataSheetState = 1;
    }
    // A refused formula search leaves the fields as they were, edits and
    // all; so does a refused save, whose typing is still unsaved.
    if (result != CHEMDB_NOT_A_FORMULA && !keepTyped) MarkWorkSaved();
  }

  g_ChemDbStepOnly = 0;
  SetCursorShape(VCursor::Arrow);
}

// ---- Steps -----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::ShowFirstChemDbRecord() {
  g_ChemDbStepOnly = 1;
  g_ChemDbFileNumber = 0;
  ChemDbSearchSave();
}

void Cwm_KjemikaliedatabaseDlg::ShowNextChemDbRecord() {
  g_ChemDbStepOnly = 1;
  ChemDbSearchSave();
}

void Cwm_KjemikaliedatabaseDlg::ShowPreviousChemDbRecord() {
  const bool firstOfLaterFile =
      g_ChemDbFileNumber > 1 && g_ChemDbRecordsBefore != 1 && g_ChemDbRecordNumber <= 1;
  std::string code = "<", text, word;
  int cursor = 0, start = 0;
  ChemDbBrowse(code, text, word, RecordSlots, cursor, start, &counts_);
  if (firstOfLaterFile) ShowFirstChemDbRecord();
  g_ChemDbStepOnly = 1;
  ChemDbSearchSave();
  g_ChemDbGotoRecord = -1;
}

void Cwm_KjemikaliedatabaseDlg::ShowLastChemDbRecord() {
  SetCursorShape(VCursor::Wait);
  g_ChemDbGotoRecord = -2;
  std::string code = "l", text, word;
  int cursor = 0, start = 0;
  ChemDbBrowse(code, text, word, RecordSlots, cursor, start, &counts_);
  g_ChemDbStepOnly = 1;
  g_ChemDbFileNumber = 0;
  g_ChemDbGotoRecord += 1;
  ChemDbSearchSave();
  g_ChemDbGotoRecord = -1;
  g_ChemDbStepOnly = 0;
}

void Cwm_KjemikaliedatabaseDlg::ShowNextFileFirstRecord() {
  g_ChemDbFileStartMode = 1;
  g_ChemDbGotoRecord = -2;
  ChemDbSearchSave();
  g_ChemDbFileStartMode = 0;
  g_ChemDbGotoRecord = -1;
}

void Cwm_KjemikaliedatabaseDlg::ShowPreviousFileFirstRecord() {
  g_ChemDbRecordNumber = 1;
  g_ChemDbFileStartMode = 3;
  ShowPreviousChemDbRecord();
  g_ChemDbFileStartMode = 0;
}

// ---- Searching -------------------------------------------------------------------

bool Cwm_KjemikaliedatabaseDlg::AnySearchData() {
  for (int id : kSearchIds) {
    std::string text = Cut(GetDlgItemText(id), kFieldReadChars);
    RemoveBlanks(text);
    if (!text.empty()) return true;
  }
  SetDlgItemText(IDC_KDB_MESSAGE, "Manglende s\xF8kedata");
  return false;
}

Cwm_KjemikaliedatabaseDlg::Place Cwm_KjemikaliedatabaseDlg::PlaceNow() {
  return {g_ChemDbFileNumber,    g_ChemDbRecordNumber, g_ChemDbEditRecord, g_ChemDbLastEdit,
          g_ChemDbRecordsBefore, g_ChemDbFileBaseName, RecordSlots};
}

void Cwm_KjemikaliedatabaseDlg::ReturnTo(const Place& place) {
  g_ChemDbFileNumber = place.file;
  g_ChemDbRecordNumber = place.record;
  g_ChemDbEditRecord = place.editRecord;
  g_ChemDbLastEdit = place.lastEdit;
  g_ChemDbRecordsBefore = place.before;
  g_ChemDbFileBaseName = place.fileName;
  RecordSlots = place.slots;
}

void Cwm_KjemikaliedatabaseDlg::SearchFrom(const Place& place) {
  searchFrom_ = &place;
  ChemDbSearchSave();
  searchFrom_ = nullptr;
}

void Cwm_KjemikaliedatabaseDlg::SearchChemDbFromStart() {
  if (!AnySearchData()) return;
  const Place shown = PlaceNow();
  // From the start of the database, the first record tested too: the
  // search starts before it.
  ResetChemDbPosition();
  SearchFrom(shown);
}

void Cwm_KjemikaliedatabaseDlg::SearchChemDbOnward() {
  if (!AnySearchData()) return;
  SearchFrom(PlaceNow());
}

void Cwm_KjemikaliedatabaseDlg::ClearSearchFields() {
  for (int id : kSearchIds) SetDlgItemText(id, "");
}

// ---- Editing -----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::ClearChemDbRecordFields() {
  int answer = IDYES;
  if (g_ChemDbNoWarnings == 0) {
    answer =
        Box("FJERNING AV INNHOLDET I TEKSTFELTENE\n\nVil du i denne operasjonen ogs\xE5 fjerne\n"
            "RISIKO/SIKKERHET tekstfeltinnhold?",
            kCaption, MB_YESNOCANCEL);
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
  for (const ChemDbField& field : kChemDbFields)
    // A mass computed from the formula is no typed work.
    if (field.id != IDC_KDB_FORMULA_MASS || g_ChemDbAutoFormulaMass != 1) add(GetDlgItemText(field.id));
  for (const std::string& section : SplitDataSheetText(g_DataSheetText)) add(section);
  for (const std::string* symbol : {&g_HealthHazardSymbol, &g_FireHazardSymbol, &g_EnvironmentHazardSymbol})
    add(*symbol);
  return any ? work : std::string();
}

void Cwm_KjemikaliedatabaseDlg::StoreChemDbRecord() {
  g_ChemDbAction = CHEMDB_ACTION_CREATE;
  ChemDbSearchSave();
  if (lastWrite_ && !RecordSlots[CHEM_NAME].empty()) AddNameToList(RecordSlots[CHEM_NAME]);
}

bool Cwm_KjemikaliedatabaseDlg::RefuseWhileRecordGone() {
  if (!recordGone_) return false;
  Box(kRecordGoneText, EditionCaption(false), MB_OK | MB_ICONWARNING);
  return true;
}

void Cwm_KjemikaliedatabaseDlg::OverwriteChemDbRecord() {
  if (RefuseWhileRecordGone()) return;
  const std::string oldName = RecordSlots[CHEM_NAME];
  g_ChemDbAction = CHEMDB_ACTION_OVERWRITE;
  ChemDbSearchSave();
  if (!lastWrite_) return;
  RemoveNameFromList(oldName);
  if (!RecordSlots[CHEM_NAME].empty()) AddNameToList(RecordSlots[CHEM_NAME]);
}

void Cwm_KjemikaliedatabaseDlg::DeleteChemDbRecord() {
  if (RefuseWhileRecordGone()) return;
  if (g_ChemDbNoWarnings == 0 &&
      Box("SLETTING AV POST\n\nVil du virkelig slette denne posten?", kCaption, MB_YESNO) == IDNO)
    return;
  const std::string oldName = RecordSlots[CHEM_NAME];
  g_ChemDbAction = CHEMDB_ACTION_DELETE;
  ChemDbSearchSave();
  if (lastWrite_) RemoveNameFromList(oldName);
}

void Cwm_KjemikaliedatabaseDlg::ExportChemDbHtml() {
  const std::string name = Cut(GetDlgItemText(IDC_KDB_HTML_NAME), 9);
  if (name.size() > 7) {
    Box("TEGNSTRENGOVERSKRIDELSE:\n\nFilnavn kan ikke inneholde mer enn 7 tegn!", kCaption, MB_OK);
    return;
  }
  // The pages are written into the HTML folder only.
  if (!IsValidHtmlBaseName(name)) {
    Box("UGYLDIG FILNAVN:\n\nFilnavnet kan bare inneholde bokstavene a-z og A-Z,\n"
        "sifre, '-' og '_'!",
        kCaption, MB_OK);
    return;
  }
  g_ChemDbAction = CHEMDB_ACTION_EXPORT;
  ChemDbSearchSave();
  if (textLost_) return;
  FileFailure why = FileFailure::None;
  std::string linking, failedPage;
  switch (ExportDataSheetHtml(RecordSlots, name, &why, &linking, &failedPage)) {
    case HtmlExportResult::LinkedElsewhere:
      Box("FILNAVNET ER I BRUK:\n\nEt annet datablad (" + linking +
              ") lenker til\n"
              "en side med dette navnet.\nVelg et annet filnavn!",
          kCaption, MB_OK);
      break;
    case HtmlExportResult::WriteFailed:
      // The page refused (a link of its name), or both when the pair was.
      Box("SKRIVEFEIL\n\n" + WithFailureReason("HTML-sidene kunne ikke lagres", why, false) + "\n\n" +
              (failedPage.empty() ? kHtmlFolder + name + ".htm\n" + kHtmlFolder + name + "1.htm"
                                  : kHtmlFolder + failedPage),
          EditionCaption(false), MB_OK | MB_ICONERROR);
      break;
    default: break;
  }
}

// ---- Fields ----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::ChemDbCheckNumberField() {
  const int id = g_ChemDbNumberFieldId == 0 ? IDC_KDB_TOLERANCE : g_ChemDbNumberFieldId;
  const std::string typed = Cut(GetDlgItemText(id), 37);
  std::string copy = typed, number;
  char following = 0;
  int rangeClass = 0, position = 0;
  double value = 0.0;
  const int error = ParseNumber(copy, number, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_SINGLE, following,
                                rangeClass, position, value);
  SetDlgItemText(id, number);
  if (error != 0 && !typed.empty()) {
    Box("TALLFEIL\n\nVALDRO har registrert feilaktig bruk av tallfelt!", kCaption, MB_OK);
    SetDlgItemText(id, id == IDC_KDB_TOLERANCE ? FloatText(g_ChemDbTolerance) : std::string());
  }
  if (error == 0 && id == IDC_KDB_TOLERANCE) g_ChemDbTolerance = static_cast<float>(value);
  g_ChemDbNumberFieldId = 0;
}

void Cwm_KjemikaliedatabaseDlg::UpdateFormulaMassField() {
  g_CurrentFormula = Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars);
  g_ErrorMessage.clear();
  const float mass = FormulaMassOf(g_CurrentFormula, &counts_);
  SetDlgItemText(IDC_KDB_MESSAGE, mass <= 0.0f ? g_ErrorMessage : std::string());
  if (g_ChemDbAutoFormulaMass == 1)
    SetDlgItemText(IDC_KDB_FORMULA_MASS, mass > 0.0f ? FloatText(mass) : std::string());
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

// ---- Options ----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::SetFormulaSearchMode() {
  for (int mode = 0; mode < 3; ++mode)
    if (IsDlgButtonChecked(IDC_KDB_MODE_PLAIN + mode)) g_ChemDbFormulaSearchMode = mode;
}
void Cwm_KjemikaliedatabaseDlg::ToggleExactSearch() {
  g_ChemDbExactSearch = g_ChemDbExactSearch == 0 ? 1 : 0;
}
void Cwm_KjemikaliedatabaseDlg::ToggleAutoFormulaMass() {
  g_ChemDbAutoFormulaMass = g_ChemDbAutoFormulaMass == 0 ? 1 : 0;
}
void Cwm_KjemikaliedatabaseDlg::ToggleInsertAfter() {
  g_ChemDbInsertAfter = g_ChemDbInsertAfter == 0 ? 1 : 0;
}
void Cwm_KjemikaliedatabaseDlg::ToggleWarnings() { g_ChemDbNoWarnings = g_ChemDbNoWarnings == 0 ? 1 : 0; }
