// The chemicals database window: its controls and their looks, the
// handlers' binding, the opening, the name list and the options.
#include "database/kjemik1.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <malloc.h>

#include "core/datafile.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "database/kjemik1_internal.h"
#include "platform/window.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"

using namespace chemdbwindow;

// The database window's current action; every open resets it to showing.
int g_ChemDbAction = CHEMDB_ACTION_SHOW;
// The number field whose focus loss is being checked; each number field's handler sets it to its
// own id just before the check runs.
ControlId g_ChemDbNumberFieldId = kNoControl;
// 1 while the formula information window has shown a formula; 0 after it is destroyed and at every
// open of the database window.
int g_FormulaInfoOpen = 0;
// The formula the information window describes; emptied at every open.
std::string g_CurrentFormula;

namespace {

// The buttons in binding order: m_Buttons[k] is the control kButtonIds[k].
const ControlId kButtonIds[] = {
    IDC_KDB_SEARCH,    IDC_KDB_SEARCH_ON,    IDC_KDB_CLEAR_SEARCH, IDC_KDB_FIRST,
    IDC_KDB_PREVIOUS,  IDC_KDB_NEXT,         IDC_KDB_LAST,         IDC_KDB_PREVIOUS_FILE,
    IDC_KDB_NEXT_FILE, IDC_KDB_CLEAR_RECORD, IDC_KDB_STORE,        IDC_KDB_OVERWRITE,
    IDC_KDB_DELETE,    IDC_KDB_DATA_SHEET,   IDC_KDB_HTML_EXPORT,  IDC_CANCEL};
// If a button is added to one place and not the other, the build fails instead of the binding loop
// running past an array.
static_assert(std::size(kButtonIds) == kChemDbButtonCount, "each button styled is named once");
// Order matters here too: m_Checks[k] and m_Groups[k] are bound to entry k.
const ControlId kCheckIds[5] = {IDC_KDB_EXACT, IDC_KDB_AUTO_MASS, IDC_KDB_INSERT_AFTER, IDC_KDB_WARNINGS,
                                IDC_KDB_HAS_DATA_SHEET};
const ControlId kGroupIds[5] = {IDC_KDB_SEARCH_GROUP, IDC_KDB_FORMULA_MODE_GROUP,
                                IDC_KDB_FORMULA_MESSAGES_GROUP, IDC_KDB_RECORD_GROUP, IDC_KDB_HTML_GROUP};
// Every label the window styles: the searched properties' unit labels, then
// the plain labels of the three ranges.
constexpr int kLabelCount = 60;
// Built once by an immediately invoked lambda. The six unit labels come first, then each range in
// turn. at() throws during static initialisation if the three ranges hold more than the 54
// remaining slots.
const std::array<ControlId, kLabelCount> kLabelIds = [] {
  std::array<ControlId, kLabelCount> ids{IDC_KDB_PROPERTY1_UNIT_BEFORE, IDC_KDB_PROPERTY1_UNIT,
                                         IDC_KDB_PROPERTY1_UNIT_AFTER,  IDC_KDB_PROPERTY2_UNIT_BEFORE,
                                         IDC_KDB_PROPERTY2_UNIT,        IDC_KDB_PROPERTY2_UNIT_AFTER};
  // The first free slot after the six unit labels.
  std::size_t k = 6;
  for (const auto& [first, last] :
       {std::pair<ControlId, ControlId>{IDC_KDB_SEARCH_LABEL_FIRST, IDC_KDB_SEARCH_LABEL_LAST},
        {IDC_KDB_RECORD_LABEL_FIRST, IDC_KDB_RECORD_LABEL_LAST},
        {IDC_KDB_PROPERTY_LABEL_FIRST, IDC_KDB_PROPERTY_LABEL_LAST}})
    for (ControlId id : ControlIdsThrough(first, last)) ids.at(k++) = id;
  return ids;
}();
// The step each step button takes.
const std::pair<ControlId, ChemDbStep> kStepButtons[] = {
    {IDC_KDB_FIRST, ChemDbStep::First},        {IDC_KDB_PREVIOUS, ChemDbStep::Back},
    {IDC_KDB_NEXT, ChemDbStep::Next},          {IDC_KDB_LAST, ChemDbStep::Last},
    {IDC_KDB_NEXT_FILE, ChemDbStep::NextFile}, {IDC_KDB_PREVIOUS_FILE, ChemDbStep::BackFile}};
// The radio of formula search mode 0 plain, 1 composition, 2 quality.
ControlId SearchModeRadio(int mode) { return ControlIdAfter(IDC_KDB_MODE_PLAIN, mode); }
// Labels written raised (degree marks, exponents): a smaller face.
bool IsRaisedLabel(ControlId id) {
  // A linear scan over ten ids; it runs once per label while the labels are styled.
  for (ControlId raised :
       {IDC_KDB_PROPERTY1_UNIT_BEFORE, IDC_KDB_PROPERTY1_UNIT_AFTER, IDC_KDB_PROPERTY2_UNIT_BEFORE,
        IDC_KDB_PROPERTY2_UNIT_AFTER, IDC_KDB_MELTING_POINT_DEGREE, IDC_KDB_BOILING_POINT_DEGREE,
        IDC_KDB_DENSITY_EXPONENT, IDC_KDB_FLASH_POINT_DEGREE, IDC_KDB_PERMITTIVITY_DEGREE,
        IDC_KDB_SOLUBILITY_DEGREE})
    if (id == raised) return true;
  return false;
}

// The window's face: "Helv" of cell height 11, normal weight.
void Helv(CSimColorControl& control, bool italic = false, int height = 11) {
  // 400 is the normal weight; only the height and the italic flag vary between callers.
  control.CreateControlFont(height, 0, 0, 0, 400, italic ? 1 : 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
}
// The face for grey controls: standard colours first, then the window's Helv face.
void GreyHelv(CSimColorControl& control) {
  StyleStandard(control);
  Helv(control);
}

}  // namespace

// Builds the Norwegian text for a name list that could not be read. Too many lines gets its own
// text with the line limit. An overlong line gets its own text only when its line number is known
// (longLine > 0). A BadName with longLine 0, and every other reason, goes to WithFailureReason.
std::string chemdbwindow::ListFailureText(FileFailure why, std::size_t longLine) {
  const std::string what = "Listen over databasefilene kunne ikke leses";
  if (why == FileFailure::TooManyLines)
    return what + ":\nlisten har flere linjer enn den kan ha (" + std::to_string(kChemDbListLineLimit) + ").";
  if (why == FileFailure::BadName && longLine > 0)
    return what + ":\nlinje " + std::to_string(longLine) +
           " i listen er lengre enn et filnavn kan v\xE6re (" + std::to_string(kLongestFileNameChars) +
           " tegn).";
  return WithFailureReason(what, why, false);
}

std::string chemdbwindow::FilesPastLimitText() {
  // Shifting by 20 turns bytes into MiB, rounding down, so a limit one byte over 3 MiB is shown as
  // 3.
  return "filene i listen er til sammen st\xF8rre enn en database kan v\xE6re (" +
         std::to_string(kChemDbFilesByteLimit >> 20) + " MiB)";
}

// Reads the whole list again only to learn which line is too long, and discards the names; 0 when
// no line is.
std::size_t chemdbwindow::LongChemDbListLine() {
  std::vector<std::string> list;
  std::size_t line = 0;
  ReadChemDbFileList(list, nullptr, nullptr, &line);
  return line;
}

// ---- The generated base ------------------------------------------------------------

Cwm_KjemikaliedatabaseBaseDlg::Cwm_KjemikaliedatabaseBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {
  // The base binds only the two buttons that open other windows; the derived window binds every
  // other handler.
  MapCommand(IDC_KDB_DATA_SHEET, &Cwm_KjemikaliedatabaseBaseDlg::ShowDataSheetWindow);
  MapCommand(IDC_KDB_FORMULA_INFO, &Cwm_KjemikaliedatabaseBaseDlg::ShowFormulaInfoWindow);
}

void Cwm_KjemikaliedatabaseBaseDlg::BindControls() {
  // m_Fields[k] and kChemDbFields[k] describe the same control, so code indexing one can index the
  // other.
  for (int k = 0; k < kChemDbFieldCount; ++k) m_Fields[k].SubclassDlgItem(kChemDbFields[k].id, this);
  m_NameSearch.SubclassDlgItem(IDC_KDB_NAME_SEARCH, this);
  // Only entries 1 to 5 of kSearchIds are bound here; entry 0 is skipped.
  for (int k = 0; k < 5; ++k) m_SearchFields[k].SubclassDlgItem(kSearchIds[k + 1], this);
  m_PropertyLists[0].SubclassDlgItem(IDC_KDB_PROPERTY1_LIST, this);
  m_PropertyLists[1].SubclassDlgItem(IDC_KDB_PROPERTY2_LIST, this);
  m_Tolerance.SubclassDlgItem(IDC_KDB_TOLERANCE, this);
  const ControlId displays[4] = {IDC_KDB_MESSAGE, IDC_KDB_RECORD_POSITION, IDC_KDB_FILE_NAME,
                                 IDC_KDB_FILE_POSITION};
  for (int k = 0; k < 4; ++k) m_Displays[k].SubclassDlgItem(displays[k], this);
  m_HtmlName.SubclassDlgItem(IDC_KDB_HTML_NAME, this);
  for (int k = 0; k < kChemDbButtonCount; ++k) m_Buttons[k].SubclassDlgItem(kButtonIds[k], this);
  m_FormulaButton.SubclassDlgItem(IDC_KDB_FORMULA_INFO, this);
  // Bound in mode order, so m_Radios[k] is the radio of search mode k.
  for (int k = 0; k < 3; ++k) m_Radios[k].SubclassDlgItem(SearchModeRadio(k), this);
  for (int k = 0; k < 5; ++k) m_Checks[k].SubclassDlgItem(kCheckIds[k], this);
  for (int k = 0; k < 5; ++k) m_Groups[k].SubclassDlgItem(kGroupIds[k], this);
  for (int k = 0; k < kLabelCount; ++k) m_Labels[k].SubclassDlgItem(kLabelIds[k], this);
  m_Logo.SubclassDlgItem(IDC_KDB_LOGO, this);
}

void Cwm_KjemikaliedatabaseBaseDlg::StyleControls() {
  // Raised labels get height 9, the tolerance label is italic, and every other label gets the
  // plain face of height 11.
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
  // The display fields get standard colours but no Helv face, so they keep the template's font.
  for (CUserEdit& c : m_Displays) StyleStandard(c);
  Helv(m_FormulaButton);
  m_Logo.SetImage("VDROLOGO", 1, 1);
}

// The data sheet window gets this window as its parent.
void Cwm_KjemikaliedatabaseBaseDlg::ShowDataSheetWindow() { ShowDataSheet(this); }

void Cwm_KjemikaliedatabaseBaseDlg::ShowFormulaInfoWindow() { RunFormulaInfoDialog(this); }

// ---- The window ------------------------------------------------------------------

VALDRO_REGISTER_DIALOG(Cwm_KjemikaliedatabaseDlg, "KJEMIKALIEDATABASE");

Cwm_KjemikaliedatabaseDlg::Cwm_KjemikaliedatabaseDlg(const char* templateName, VWindow* parent)
    : Cwm_KjemikaliedatabaseBaseDlg(templateName, parent) {
  using D = Cwm_KjemikaliedatabaseDlg;
  MapCommand(IDC_KDB_SEARCH, &D::SearchChemDbFromStart);
  MapCommand(IDC_KDB_SEARCH_ON, &D::SearchChemDbOnward);
  // One handler per step button; each captures its step by value, and all of them share Step.
  for (const auto& button : kStepButtons) {
    const ChemDbStep step = button.second;
    MapHandler(button.first, NOTIFY_CLICKED, [this, step] { Step(step); });
  }
  MapCommand(IDC_KDB_CLEAR_SEARCH, &D::ClearSearchFields);
  MapCommand(IDC_KDB_CLEAR_RECORD, &D::ClearChemDbRecordFields);
  MapCommand(IDC_KDB_STORE, &D::StoreChemDbRecord);
  MapCommand(IDC_KDB_OVERWRITE, &D::OverwriteChemDbRecord);
  MapCommand(IDC_KDB_DELETE, &D::DeleteChemDbRecord);
  MapCommand(IDC_KDB_HTML_EXPORT, &D::ExportChemDbHtml);
  // The three radios share one handler, which reads which radio is checked instead of which was
  // clicked.
  for (ControlId id : {IDC_KDB_MODE_PLAIN, IDC_KDB_MODE_COMPOSITION, IDC_KDB_MODE_QUALITY})
    MapCommand(id, &D::SetFormulaSearchMode);
  MapCommand(IDC_KDB_EXACT, &D::ToggleExactSearch);
  MapCommand(IDC_KDB_AUTO_MASS, &D::ToggleAutoFormulaMass);
  MapCommand(IDC_KDB_INSERT_AFTER, &D::ToggleInsertAfter);
  MapCommand(IDC_KDB_WARNINGS, &D::ToggleWarnings);
  // Each property combo refills both lists when it gets the focus and when its selection changes.
  for (ControlId id : {IDC_KDB_PROPERTY1_LIST, IDC_KDB_PROPERTY2_LIST}) {
    MapNotification(id, NOTIFY_COMBO_SETFOCUS, &D::FillPropertyCombos);
    MapNotification(id, NOTIFY_SELCHANGE, &D::FillPropertyCombos);
  }
  MapNotification(IDC_KDB_TOLERANCE, NOTIFY_KILLFOCUS, &D::CheckToleranceField);
  // The number fields: the property values and the record fields marked so.
  std::vector<ControlId> numberFields = {IDC_KDB_PROPERTY1_VALUE, IDC_KDB_PROPERTY2_VALUE};
  for (const ChemDbField& field : kChemDbFields)
    if (field.number) numberFields.push_back(field.id);
  for (ControlId id : numberFields)
    MapHandler(id, NOTIFY_KILLFOCUS, [this, id] {
      g_ChemDbNumberFieldId = id;
      ChemDbCheckNumberField();
    });
  // Leaving the formula field updates the mass field.
  MapNotification(IDC_KDB_FORMULA, NOTIFY_KILLFOCUS, &D::UpdateFormulaMassField);
}

Cwm_KjemikaliedatabaseDlg::~Cwm_KjemikaliedatabaseDlg() {
  // The names, the files' bytes, and then what the heap holds free: a
  // large database costs nothing once its window is gone.
  m_NameSearch.ResetContent();
  // Runs after the name list is emptied, so the final trim returns the freed memory of both to the
  // system.
  ReleaseChemDbMemory();
  ::malloc_trim(0);
}

int Cwm_KjemikaliedatabaseDlg::Box(const std::string& text, const std::string& caption, unsigned flags) {
  return ShowMessageBox(this, text, caption, flags);
}

// Interrupted page pairs are put back before anything else is read, so the export starts from
// whole pages. Returning 1 lets the window open.
int Cwm_KjemikaliedatabaseDlg::UserInit() {
  FinishInterruptedHtmlExports();
  LoadChemDbNameList();
  return 1;
}

void Cwm_KjemikaliedatabaseDlg::LoadChemDbNameList() {
  BuildLanguageCodeDigits();
  // Dropped so that no data sheet from an earlier open is carried over.
  g_DataSheetText.clear();
  // A list that is there but cannot be read (a folder, pipe or device in
  // its place) is reported here, once per open, with its reason.
  FillChemDbNameList(true);

  // The property lists: settings outside 1 to 8 are taken as the first two
  // properties, and the two never name the same property.
  if (g_ChemDbProperty1 < 1 || g_ChemDbProperty1 > kPropertyCount) g_ChemDbProperty1 = 1;
  if (g_ChemDbProperty2 < 1 || g_ChemDbProperty2 > kPropertyCount) g_ChemDbProperty2 = 2;
  // If both settings name the same property, the second moves to the next one and wraps at the
  // last: 3 and 3 give 4, and 8 and 8 give 8 % 8 + 1 = 1.
  if (g_ChemDbProperty2 == g_ChemDbProperty1) g_ChemDbProperty2 = g_ChemDbProperty1 % kPropertyCount + 1;
  FillPropertyCombos();

  SetDlgItemText(IDC_KDB_TOLERANCE, SingleFieldNumberText(g_ChemDbTolerance));
  // The default export name; its seven letters pass IsValidHtmlBaseName.
  SetDlgItemText(IDC_KDB_HTML_NAME, "compund");

  // Each stored option outside its allowed values gets a default: search mode plain, exact search
  // off, automatic mass on, insert after on, warnings on.
  if (g_ChemDbFormulaSearchMode < 0 || g_ChemDbFormulaSearchMode > 2) g_ChemDbFormulaSearchMode = 0;
  CheckRadioButton(IDC_KDB_MODE_PLAIN, IDC_KDB_MODE_QUALITY, SearchModeRadio(g_ChemDbFormulaSearchMode));
  if (g_ChemDbExactSearch != 0 && g_ChemDbExactSearch != 1) g_ChemDbExactSearch = 0;
  CheckDlgButton(IDC_KDB_EXACT, g_ChemDbExactSearch == 1);
  if (g_ChemDbAutoFormulaMass != 0 && g_ChemDbAutoFormulaMass != 1) g_ChemDbAutoFormulaMass = 1;
  CheckDlgButton(IDC_KDB_AUTO_MASS, g_ChemDbAutoFormulaMass == 1);
  if (g_ChemDbInsertAfter != 0 && g_ChemDbInsertAfter != 1) g_ChemDbInsertAfter = 1;
  CheckDlgButton(IDC_KDB_INSERT_AFTER, g_ChemDbInsertAfter == 1);
  if (g_ChemDbNoWarnings != 0 && g_ChemDbNoWarnings != 1) g_ChemDbNoWarnings = 0;
  // The box shows warnings being on, which is the inverse of g_ChemDbNoWarnings.
  CheckDlgButton(IDC_KDB_WARNINGS, g_ChemDbNoWarnings == 0);

  // The state shared with the data sheet, phrase list and formula windows starts over at each
  // open.
  g_DataSheetState = 0;
  g_FormulaInfoOpen = 0;
  g_CurrentFormula.clear();
  g_ChemDbDefaultSearchLine = CHEM_INDEX;
  g_ErrorMessage.clear();
  g_ChemDbRecordsBefore = 0;
  g_ChemDbFileNumber = 0;
  g_ChemDbAction = CHEMDB_ACTION_SHOW;
  g_DataSheetWarning = 0;
  g_ChemDbNumberFieldId = kNoControl;
  g_PhraseTransferPending = 0;
  // Opening ends by showing the first record.
  Step(ChemDbStep::First);
}

void Cwm_KjemikaliedatabaseDlg::FillChemDbNameList(bool reportUnreadable) {
  // The typed text is kept because the list is emptied next; it is put back at the end.
  const std::string typed = GetDlgItemText(IDC_KDB_NAME_SEARCH);
  m_NameSearch.ResetContent();
  // The names of all records, file by file as the walks number them,
  // given to the list at once: it sorts them once instead of finding each
  // one's place.
  ChemDbNameList found = ReadChemDbNames(kChemDbNameListLimit);
  // A failed list is reported only when the caller asks for it. The box ends with the list's file
  // name.
  if (found.listStatus == ReadStatus::Failed && reportUnreadable)
    Box("LESEFEIL\n\n" + ListFailureText(found.listWhy, found.listLine) + "\nIngen post kan vises.\n\n" +
            kChemDbFileList,
        SearchSaveCaption(), MB_OK | MB_ICONERROR);
  // The files that are there but cannot be read are said in one box, the
  // first of them named: a search passes over them and shows nothing of
  // them.
  const int unread = found.unread;
  // All unreadable files go into one box, which names the first of them.
  if (unread > 0 && reportUnreadable) {
    // A first file that was refused for the total size limit gets its own text; any other reason
    // uses ListReadFailedBoxText.
    std::string text = found.firstPastLimit
                           ? "LESEFEIL\n\nDatafilen kunne ikke leses:\n" + FilesPastLimitText() +
                                 ".\nFilen er uendret; ingenting fra den vises.\n\n" + found.firstUnread
                           : ListReadFailedBoxText(false, found.firstWhy, found.firstUnread);
    // The others are counted: 2 unread files give "Heller ikke 1 annen fil", and 3 give "2 andre
    // filer".
    if (unread > 1)
      text += "\n\nHeller ikke " + std::to_string(unread - 1) +
              (unread == 2 ? " annen fil" : " andre filer") + " i listen kunne leses.";
    Box(text, SearchSaveCaption(), MB_OK | MB_ICONERROR);
  }
  // The box appears if adding the names fails or if the read stopped at the name limit.
  if (m_NameSearch.AddStrings(found.names) < 0 || found.full) NameListFullBox();
  SetDlgItemText(IDC_KDB_NAME_SEARCH, typed);
}

void Cwm_KjemikaliedatabaseDlg::AddNameToList(const std::string& name) {
  // A name is refused once the list holds the limit, checked before the add is tried.
  if (static_cast<std::size_t>(m_NameSearch.GetCount()) >= kChemDbNameListLimit ||
      m_NameSearch.AddString(name) < 0)
    NameListFullBox();
}

void Cwm_KjemikaliedatabaseDlg::NameListFullBox() {
  Box("COMBOBOXINNOLD FOR STORT\n\nCombobox-tekstlisteoverskridelse\nNye tekstfelt vil bli avvist!",
      kCheckCaption, MB_OK);
}

void Cwm_KjemikaliedatabaseDlg::RemoveNameFromList(const std::string& name) {
  // The search starts from the top of the list (-1), and only the first exact match is removed; a
  // name not in the list changes nothing.
  const int index = m_NameSearch.FindStringExact(-1, name);
  if (index >= 0) m_NameSearch.DeleteString(index);
}

// ---- Options ----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::SetFormulaSearchMode() {
  // The last checked radio wins; if none is checked, the mode stays as it was.
  for (int mode = 0; mode < 3; ++mode)
    if (IsDlgButtonChecked(SearchModeRadio(mode))) g_ChemDbFormulaSearchMode = mode;
}
void Cwm_KjemikaliedatabaseDlg::ToggleExactSearch() {
  // Every toggle turns 0 into 1 and any other value into 0.
  g_ChemDbExactSearch = g_ChemDbExactSearch == 0 ? 1 : 0;
}
void Cwm_KjemikaliedatabaseDlg::ToggleAutoFormulaMass() {
  g_ChemDbAutoFormulaMass = g_ChemDbAutoFormulaMass == 0 ? 1 : 0;
}
void Cwm_KjemikaliedatabaseDlg::ToggleInsertAfter() {
  g_ChemDbInsertAfter = g_ChemDbInsertAfter == 0 ? 1 : 0;
}
// g_ChemDbNoWarnings is the inverse of the box, so checking the box sets it to 0.
void Cwm_KjemikaliedatabaseDlg::ToggleWarnings() { g_ChemDbNoWarnings = g_ChemDbNoWarnings == 0 ? 1 : 0; }
