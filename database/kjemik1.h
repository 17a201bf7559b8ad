// The chemicals database window ("KJEMIKALIEDATABASE", Norwegian only): six
// search fields, steps through records and files, create, overwrite and
// delete, the data sheet and the formula information beside it, and the
// HTML export. Every search, step and edit goes through one driver,
// ChemDbSearchSave, which builds a command for the engine (database/chemdb.h)
// and shows the record the engine loaded.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "core/formula.h"
#include "database/chemdb.h"
#include "shell/service.h"

// Search.
inline constexpr ControlId IDC_KDB_NAME_SEARCH{10143};  // editable, sorted list of all names
inline constexpr ControlId IDC_KDB_CAS_SEARCH{10019};
inline constexpr ControlId IDC_KDB_LABEL_SEARCH{10078};
inline constexpr ControlId IDC_KDB_FORMULA_SEARCH{10011};
inline constexpr ControlId IDC_KDB_PROPERTY1_VALUE{10013};
inline constexpr ControlId IDC_KDB_PROPERTY2_VALUE{10014};
// The unit labels of the two property values: raised part, main part,
// exponent.
inline constexpr ControlId IDC_KDB_PROPERTY1_UNIT_BEFORE{162};
inline constexpr ControlId IDC_KDB_PROPERTY1_UNIT{190};
inline constexpr ControlId IDC_KDB_PROPERTY1_UNIT_AFTER{191};
inline constexpr ControlId IDC_KDB_PROPERTY2_UNIT_BEFORE{164};
inline constexpr ControlId IDC_KDB_PROPERTY2_UNIT{165};
inline constexpr ControlId IDC_KDB_PROPERTY2_UNIT_AFTER{163};
// The marks raised beside the record's units: degrees and an exponent.
inline constexpr ControlId IDC_KDB_MELTING_POINT_DEGREE{431};
inline constexpr ControlId IDC_KDB_BOILING_POINT_DEGREE{434};
inline constexpr ControlId IDC_KDB_DENSITY_EXPONENT{438};
inline constexpr ControlId IDC_KDB_FLASH_POINT_DEGREE{443};
inline constexpr ControlId IDC_KDB_PERMITTIVITY_DEGREE{449};
inline constexpr ControlId IDC_KDB_SOLUBILITY_DEGREE{453};
// The plain labels run through three ranges: the search part's, the
// record's left column, and its right column with the ".htm" label. The
// tolerance label is written in italics.
inline constexpr ControlId IDC_KDB_SEARCH_LABEL_FIRST{400};
inline constexpr ControlId IDC_KDB_TOLERANCE_LABEL{404};
inline constexpr ControlId IDC_KDB_SEARCH_LABEL_LAST{407};
inline constexpr ControlId IDC_KDB_RECORD_LABEL_FIRST{410};
inline constexpr ControlId IDC_KDB_RECORD_LABEL_LAST{424};
inline constexpr ControlId IDC_KDB_PROPERTY_LABEL_FIRST{430};
inline constexpr ControlId IDC_KDB_PROPERTY_LABEL_LAST{460};
// Group boxes.
inline constexpr ControlId IDC_KDB_SEARCH_GROUP{470};
inline constexpr ControlId IDC_KDB_FORMULA_MODE_GROUP{471};
inline constexpr ControlId IDC_KDB_FORMULA_MESSAGES_GROUP{472};
inline constexpr ControlId IDC_KDB_RECORD_GROUP{473};
inline constexpr ControlId IDC_KDB_HTML_GROUP{474};
inline constexpr ControlId IDC_KDB_PROPERTY1_LIST{10150};
inline constexpr ControlId IDC_KDB_PROPERTY2_LIST{10151};
inline constexpr ControlId IDC_KDB_TOLERANCE{10012};
inline constexpr ControlId IDC_KDB_SEARCH{221};
inline constexpr ControlId IDC_KDB_SEARCH_ON{224};
inline constexpr ControlId IDC_KDB_CLEAR_SEARCH{10042};
inline constexpr ControlId IDC_KDB_MODE_PLAIN{115};
inline constexpr ControlId IDC_KDB_MODE_COMPOSITION{116};
inline constexpr ControlId IDC_KDB_MODE_QUALITY{117};
inline constexpr ControlId IDC_KDB_EXACT{10039};
// Steps and position.
inline constexpr ControlId IDC_KDB_FIRST{170};
inline constexpr ControlId IDC_KDB_PREVIOUS{10075};
inline constexpr ControlId IDC_KDB_NEXT{10076};
inline constexpr ControlId IDC_KDB_LAST{10080};
inline constexpr ControlId IDC_KDB_PREVIOUS_FILE{10128};
inline constexpr ControlId IDC_KDB_NEXT_FILE{10127};
inline constexpr ControlId IDC_KDB_FILE_NAME{10126};
inline constexpr ControlId IDC_KDB_FILE_POSITION{10129};
inline constexpr ControlId IDC_KDB_RECORD_POSITION{10056};
inline constexpr ControlId IDC_KDB_MESSAGE{10054};
inline constexpr ControlId IDC_KDB_LOGO{10079};
// The record fields, each named after the record line it shows
// (CHEM_... in database/chemdb.h).
inline constexpr ControlId IDC_KDB_NAME{10017};
inline constexpr ControlId IDC_KDB_FORMULA{10034};
inline constexpr ControlId IDC_KDB_CAS{10018};
inline constexpr ControlId IDC_KDB_FORMULA_MASS{10020};
inline constexpr ControlId IDC_KDB_MELTING_POINT{10021};
inline constexpr ControlId IDC_KDB_ALTERNATIVE_NAME{10035};
inline constexpr ControlId IDC_KDB_ENGLISH_NAME{10083};
inline constexpr ControlId IDC_KDB_LABEL{10077};
inline constexpr ControlId IDC_KDB_MELTING_POINT_PREFIX{10024};
inline constexpr ControlId IDC_KDB_BOILING_POINT_PREFIX{10025};
inline constexpr ControlId IDC_KDB_BOILING_POINT{10022};
inline constexpr ControlId IDC_KDB_DENSITY_PREFIX{10110};
inline constexpr ControlId IDC_KDB_DENSITY{10109};
inline constexpr ControlId IDC_KDB_VAPOUR_DENSITY_PREFIX{10131};
inline constexpr ControlId IDC_KDB_VAPOUR_DENSITY{10130};
inline constexpr ControlId IDC_KDB_VAPOUR_PRESSURE_PREFIX{10116};
inline constexpr ControlId IDC_KDB_VAPOUR_PRESSURE{10107};
inline constexpr ControlId IDC_KDB_FLASH_POINT_PREFIX{10026};
inline constexpr ControlId IDC_KDB_FLASH_POINT{10023};
inline constexpr ControlId IDC_KDB_FLAMMABILITY_LIMITS{10134};
inline constexpr ControlId IDC_KDB_PERMITTIVITY{10124};
inline constexpr ControlId IDC_KDB_PERMITTIVITY_TEMPERATURE{10123};
inline constexpr ControlId IDC_KDB_SOLUBILITY{10030};
inline constexpr ControlId IDC_KDB_SOLUBILITY_TEMPERATURE{10140};
inline constexpr ControlId IDC_KDB_SOLVENTS{10031};
inline constexpr ControlId IDC_KDB_COLOUR{10028};
inline constexpr ControlId IDC_KDB_APPEARANCE{10029};
inline constexpr ControlId IDC_KDB_ODOUR{10053};
inline constexpr ControlId IDC_KDB_TOXICITY{10032};
inline constexpr ControlId IDC_KDB_TOXICITY_METHOD{10033};
inline constexpr ControlId IDC_KDB_ADMINISTRATIVE_NORM{10135};
inline constexpr ControlId IDC_KDB_ADMINISTRATIVE_NORM_UNIT{10136};
inline constexpr ControlId IDC_KDB_TLV_VALUE{10132};
inline constexpr ControlId IDC_KDB_TLV_UNIT{10153};
inline constexpr ControlId IDC_KDB_PACKAGING{10086};
inline constexpr ControlId IDC_KDB_MANUFACTURER{10155};
inline constexpr ControlId IDC_KDB_DATA_SHEET_NUMBER{10227};
inline constexpr ControlId IDC_KDB_REVISED{10187};
inline constexpr ControlId IDC_KDB_REFERENCES{10240};
inline constexpr ControlId IDC_KDB_OTHER{10087};
// Edits, data sheet and export.
inline constexpr ControlId IDC_KDB_CLEAR_RECORD{10043};
inline constexpr ControlId IDC_KDB_STORE{10046};
inline constexpr ControlId IDC_KDB_OVERWRITE{10050};
inline constexpr ControlId IDC_KDB_DELETE{10049};
inline constexpr ControlId IDC_KDB_AUTO_MASS{10047};
inline constexpr ControlId IDC_KDB_INSERT_AFTER{10048};
inline constexpr ControlId IDC_KDB_WARNINGS{10055};
inline constexpr ControlId IDC_KDB_DATA_SHEET{10058};
inline constexpr ControlId IDC_KDB_HAS_DATA_SHEET{10057};
inline constexpr ControlId IDC_KDB_FORMULA_INFO{10081};
inline constexpr ControlId IDC_KDB_HTML_NAME{10118};
inline constexpr ControlId IDC_KDB_HTML_EXPORT{10117};

// The most names the name search's list holds: a database of this many
// records (a few thousand are real; the benchmark's 100 000 fit) is far
// past any class's, and a list of more opens slowly and helps no one. A
// database with more names says that the list is full.
constexpr std::size_t kChemDbNameListLimit = std::size_t{1} << 17;

// The forty record fields and the record line each shows.
struct ChemDbField {
  ControlId id;
  int line;
  bool number;  // checked as a number when it loses the focus
};
constexpr int kChemDbFieldCount = 40;
extern const ChemDbField kChemDbFields[kChemDbFieldCount];

// The window's push buttons (the searches, the steps, the edits, the data
// sheet, the export and closing), each styled alike.
constexpr int kChemDbButtonCount = 16;

// What the next driver run does.
enum : int {
  CHEMDB_ACTION_SHOW = 0,
  CHEMDB_ACTION_CREATE = 1,
  CHEMDB_ACTION_OVERWRITE = 2,
  CHEMDB_ACTION_DELETE = 3,
  CHEMDB_ACTION_EXPORT = 8,
};

extern int g_ChemDbAction;
extern ControlId g_ChemDbNumberFieldId;  // the number field checked next; kNoControl the tolerance
extern int g_FormulaInfoOpen;            // 1 while the formula information exists
extern std::string g_CurrentFormula;     // the formula field as last read, at most 49 characters

// The numeric-search properties 1 to 8: query key.
const char* ChemDbPropertyKey(int property);

// The formula information beside the database window ("FORMELINFO").
class CSimModelessDlg;
CSimModelessDlg* RunFormulaInfoDialog(VWindow* parent);

class Cwm_KjemikaliedatabaseBaseDlg : public CSimModalDlg {
 public:
  Cwm_KjemikaliedatabaseBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;
  // The two buttons the generated base handles itself.
  void ShowDataSheetWindow();
  void ShowFormulaInfoWindow();

  CUserEdit m_Fields[kChemDbFieldCount];
  CUserComboBox m_NameSearch;
  CUserEdit m_SearchFields[5];  // CAS, label, formula, property 1 and 2 values
  CUserComboBox m_PropertyLists[2];
  CUserEdit m_Tolerance;
  CUserEdit m_Displays[4];  // message, record position, file name, file position
  CUserEdit m_HtmlName;
  CUserButton m_Buttons[kChemDbButtonCount];
  CUserButton m_FormulaButton;
  CUserButton m_Radios[3];
  CUserButton m_Checks[5];
  CUserButton m_Groups[5];
  CUserStatic m_Labels[69];
  CUserGraphicButton m_Logo;
};

class Cwm_KjemikaliedatabaseDlg : public Cwm_KjemikaliedatabaseBaseDlg {
 public:
  Cwm_KjemikaliedatabaseDlg(const char* templateName, VWindow* parent);
  // Gives back the memory the database's walks kept (ReleaseChemDbMemory).
  ~Cwm_KjemikaliedatabaseDlg() override;

  int UserInit() override;

  void LoadChemDbNameList();
  void ChemDbSearchSave();
  // A step button: the driver shows the record the step reaches.
  void Step(ChemDbStep step);
  void SearchChemDbFromStart();
  void SearchChemDbOnward();
  void ClearSearchFields();
  void ClearChemDbRecordFields();
  void StoreChemDbRecord();
  void OverwriteChemDbRecord();
  void DeleteChemDbRecord();
  void ExportChemDbHtml();
  void ChemDbCheckNumberField();
  void UpdateFormulaMassField();
  void FillPropertyCombos();
  void SetFormulaSearchMode();
  void ToggleExactSearch();
  void ToggleAutoFormulaMass();
  void ToggleInsertAfter();
  void ToggleWarnings();

  // What closing would lose: the record fields as shown (the formula mass
  // as a save would store it: computed from the formula while the
  // automatic mass is ticked), the data sheet's sections and its
  // hazard symbols ("" when all are empty). The record as last shown counts
  // as saved, so closing asks, in Norwegian, once any of them differs from
  // it.
  std::string WorkSnapshot() override;
  bool AsksInEnglish() const override { return false; }

  // The command the last driver run sent (for tests): word and text.
  const std::string& LastCommandWord() const { return lastWord_; }
  const std::string& LastCommandText() const { return lastText_; }

 private:
  void CheckToleranceField() {
    g_ChemDbNumberFieldId = kNoControl;
    ChemDbCheckNumberField();
  }
  bool AnySearchData();
  // The driver's phases (ChemDbSearchSave): the edit phase, then the show
  // phase, which sends the command and writes the record it loaded into
  // the window; DriverRun is what one run carries between them.
  struct DriverRun;
  void RunEditPhase(DriverRun& run);
  // The record fields and hazard symbols into the slots; true when a typed
  // field is too long for a field line. *lost: the characters the file
  // cannot hold.
  bool CopyFieldsIntoSlots(int action, std::vector<char32_t>& lost);
  // The checks before an edit, each with its box or question.
  bool EditRefused(int action, bool typedTooLong, const std::vector<char32_t>& lost);
  void SendEdit(int action, DriverRun& run);
  // The box of an edit that wrote nothing.
  void ReportFailedEdit(const ChemDbResult& edit);
  // After FILE CHANGED: the record on show in the file as it now is.
  void FindShownRecordAgain(DriverRun& run);
  // The search or step command from the search fields; false after a box
  // refused it.
  bool BuildShowCommand(std::string& text);
  void SendShowCommand(DriverRun& run);
  void SayNoHit(const DriverRun& run);
  // A step reached the end of the database (its first record again, or
  // its last) past a file it could not read: said in the message field.
  void SayEndAmongFilesRead(const DriverRun& run);
  // What a box of a search or step adds for the files it could not read
  // ("" for none).
  static std::string FilesLeftOutText(const DriverRun& run);
  void WriteRecordIntoWindow(const DriverRun& run);
  void WriteRecordFields(const DriverRun& run);
  // The formula information and the data sheet follow the record shown.
  void UpdateCompanionWindows();
  // The name list from the files as they now are; the typed search name
  // stays. A list of files that cannot be read is reported when asked.
  void FillChemDbNameList(bool reportUnreadable);
  void AddNameToList(const std::string& name);
  void NameListFullBox();
  void RemoveNameFromList(const std::string& name);
  void SetUnitLabels(int first, int property);
  int Box(const std::string& text, const std::string& caption, unsigned flags);

  FormulaCounts counts_{};
  std::string lastWord_, lastText_;
  // No record is on show: the database holds none, or its files could not
  // be read. The position then names no record an edit may apply to.
  bool noRecord_ = false;
  // While the driver runs for a search of the user's ("Søke", "-->"): where
  // the engine stood on the record shown before it, which a search that
  // finds nothing puts back whole. SearchFrom takes a copy, so that the
  // place kept is never the engine's own, which the search moves. Onward
  // ("-->"): only the records after the one shown are searched.
  const ChemDbPlace* searchFrom_ = nullptr;
  bool searchOnward_ = false;
  void SearchFrom(ChemDbPlace place, bool onward);
  // While the driver runs for a step, and for the show after an edit (">"
  // from the place the edit left): the step its show phase takes.
  std::optional<ChemDbStep> step_;
  // The last edit reached the file.
  bool lastWrite_ = false;
  // The last edit was refused as the fields or the data sheet hold
  // characters the file cannot hold (the HTML export too).
  bool textLost_ = false;
  // A save found that another window or program had removed the record on
  // show: the fields hold the user's record, the position another record,
  // which an overwrite or a delete must not hit. Storing creates it anew.
  bool recordGone_ = false;
  // Its lines as they were read, which storing it anew writes as read
  // where the user did not type them.
  std::vector<std::string> goneRecordLines_;
  bool RefuseWhileRecordGone();
  // The record as last shown, data sheet apart (and after FILE CHANGED as
  // it then stood in the file): what a field still holds of it, the user
  // has not changed.
  RecordSlotArray shownRecord_{};
  std::string shownSheet_;
  // What each record field showed of the record as last shown, as read
  // back from the field, which cannot show every byte of a line (it ends
  // the text at a NUL byte): a field that still shows it, the user left
  // alone, and an overwrite writes its line as read. None for a field whose
  // typing stayed over a record shown after FILE CHANGED.
  std::array<std::optional<std::string>, kChemDbFieldCount> shownFields_{};
};
