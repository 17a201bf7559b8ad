// The chemicals database window ("KJEMIKALIEDATABASE", Norwegian only): six
// search fields, steps through records and files, create, overwrite and
// delete, the data sheet and the formula information beside it, and the
// HTML export. Every search, step and edit goes through one driver,
// ChemDbSearchSave, which builds a command for the engine (database/chemdb.h)
// and shows the record the engine loaded.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/formula.h"
#include "database/chemdb.h"
#include "shell/service.h"

enum : int {
  // Search.
  IDC_KDB_NAME_SEARCH = 10143,  // editable, sorted list of all names
  IDC_KDB_CAS_SEARCH = 10019,
  IDC_KDB_LABEL_SEARCH = 10078,
  IDC_KDB_FORMULA_SEARCH = 10011,
  IDC_KDB_PROPERTY1_VALUE = 10013,
  IDC_KDB_PROPERTY2_VALUE = 10014,
  // The unit labels of the two property values: raised part, main part,
  // exponent.
  IDC_KDB_PROPERTY1_UNIT_BEFORE = 162,
  IDC_KDB_PROPERTY1_UNIT = 190,
  IDC_KDB_PROPERTY1_UNIT_AFTER = 191,
  IDC_KDB_PROPERTY2_UNIT_BEFORE = 164,
  IDC_KDB_PROPERTY2_UNIT = 165,
  IDC_KDB_PROPERTY2_UNIT_AFTER = 163,
  // The marks raised beside the record's units: degrees and an exponent.
  IDC_KDB_MELTING_POINT_DEGREE = 431,
  IDC_KDB_BOILING_POINT_DEGREE = 434,
  IDC_KDB_DENSITY_EXPONENT = 438,
  IDC_KDB_FLASH_POINT_DEGREE = 443,
  IDC_KDB_PERMITTIVITY_DEGREE = 449,
  IDC_KDB_SOLUBILITY_DEGREE = 453,
  // The plain labels run through three ranges: the search part's, the
  // record's left column, and its right column with the ".htm" label. The
  // tolerance label is written in italics.
  IDC_KDB_SEARCH_LABEL_FIRST = 400,
  IDC_KDB_TOLERANCE_LABEL = 404,
  IDC_KDB_SEARCH_LABEL_LAST = 407,
  IDC_KDB_RECORD_LABEL_FIRST = 410,
  IDC_KDB_RECORD_LABEL_LAST = 424,
  IDC_KDB_PROPERTY_LABEL_FIRST = 430,
  IDC_KDB_PROPERTY_LABEL_LAST = 460,
  // Group boxes.
  IDC_KDB_SEARCH_GROUP = 470,
  IDC_KDB_FORMULA_MODE_GROUP = 471,
  IDC_KDB_FORMULA_MESSAGES_GROUP = 472,
  IDC_KDB_RECORD_GROUP = 473,
  IDC_KDB_HTML_GROUP = 474,
  IDC_KDB_PROPERTY1_LIST = 10150,
  IDC_KDB_PROPERTY2_LIST = 10151,
  IDC_KDB_TOLERANCE = 10012,
  IDC_KDB_SEARCH = 221,
  IDC_KDB_SEARCH_ON = 224,
  IDC_KDB_CLEAR_SEARCH = 10042,
  IDC_KDB_MODE_PLAIN = 115,
  IDC_KDB_MODE_COMPOSITION = 116,
  IDC_KDB_MODE_QUALITY = 117,
  IDC_KDB_EXACT = 10039,
  // Steps and position.
  IDC_KDB_FIRST = 170,
  IDC_KDB_PREVIOUS = 10075,
  IDC_KDB_NEXT = 10076,
  IDC_KDB_LAST = 10080,
  IDC_KDB_PREVIOUS_FILE = 10128,
  IDC_KDB_NEXT_FILE = 10127,
  IDC_KDB_FILE_NAME = 10126,
  IDC_KDB_FILE_POSITION = 10129,
  IDC_KDB_RECORD_POSITION = 10056,
  IDC_KDB_MESSAGE = 10054,
  IDC_KDB_LOGO = 10079,
  // The record fields, each named after the record line it shows
  // (CHEM_... in database/chemdb.h).
  IDC_KDB_NAME = 10017,
  IDC_KDB_FORMULA = 10034,
  IDC_KDB_CAS = 10018,
  IDC_KDB_FORMULA_MASS = 10020,
  IDC_KDB_MELTING_POINT = 10021,
  IDC_KDB_ALTERNATIVE_NAME = 10035,
  IDC_KDB_ENGLISH_NAME = 10083,
  IDC_KDB_LABEL = 10077,
  IDC_KDB_MELTING_POINT_PREFIX = 10024,
  IDC_KDB_BOILING_POINT_PREFIX = 10025,
  IDC_KDB_BOILING_POINT = 10022,
  IDC_KDB_DENSITY_PREFIX = 10110,
  IDC_KDB_DENSITY = 10109,
  IDC_KDB_VAPOUR_DENSITY_PREFIX = 10131,
  IDC_KDB_VAPOUR_DENSITY = 10130,
  IDC_KDB_VAPOUR_PRESSURE_PREFIX = 10116,
  IDC_KDB_VAPOUR_PRESSURE = 10107,
  IDC_KDB_FLASH_POINT_PREFIX = 10026,
  IDC_KDB_FLASH_POINT = 10023,
  IDC_KDB_FLAMMABILITY_LIMITS = 10134,
  IDC_KDB_PERMITTIVITY = 10124,
  IDC_KDB_PERMITTIVITY_TEMPERATURE = 10123,
  IDC_KDB_SOLUBILITY = 10030,
  IDC_KDB_SOLUBILITY_TEMPERATURE = 10140,
  IDC_KDB_SOLVENTS = 10031,
  IDC_KDB_COLOUR = 10028,
  IDC_KDB_APPEARANCE = 10029,
  IDC_KDB_ODOUR = 10053,
  IDC_KDB_TOXICITY = 10032,
  IDC_KDB_TOXICITY_METHOD = 10033,
  IDC_KDB_ADMINISTRATIVE_NORM = 10135,
  IDC_KDB_ADMINISTRATIVE_NORM_UNIT = 10136,
  IDC_KDB_TLV_VALUE = 10132,
  IDC_KDB_TLV_UNIT = 10153,
  IDC_KDB_PACKAGING = 10086,
  IDC_KDB_MANUFACTURER = 10155,
  IDC_KDB_DATA_SHEET_NUMBER = 10227,
  IDC_KDB_REVISED = 10187,
  IDC_KDB_REFERENCES = 10240,
  IDC_KDB_OTHER = 10087,
  // Edits, data sheet and export.
  IDC_KDB_CLEAR_RECORD = 10043,
  IDC_KDB_STORE = 10046,
  IDC_KDB_OVERWRITE = 10050,
  IDC_KDB_DELETE = 10049,
  IDC_KDB_AUTO_MASS = 10047,
  IDC_KDB_INSERT_AFTER = 10048,
  IDC_KDB_WARNINGS = 10055,
  IDC_KDB_DATA_SHEET = 10058,
  IDC_KDB_HAS_DATA_SHEET = 10057,
  IDC_KDB_FORMULA_INFO = 10081,
  IDC_KDB_HTML_NAME = 10118,
  IDC_KDB_HTML_EXPORT = 10117,
};

// The forty record fields and the record line each shows.
struct ChemDbField {
  int id;
  int line;
  bool number;  // checked as a number when it loses the focus
};
constexpr int kChemDbFieldCount = 40;
extern const ChemDbField kChemDbFields[kChemDbFieldCount];

// What the next driver run does.
enum : int {
  CHEMDB_ACTION_SHOW = 0,
  CHEMDB_ACTION_CREATE = 1,
  CHEMDB_ACTION_OVERWRITE = 2,
  CHEMDB_ACTION_DELETE = 3,
  CHEMDB_ACTION_EXPORT = 8,
};

extern int g_ChemDbAction;
extern int g_ChemDbStepOnly;          // 1: the driver shows the next record ("s ")
extern int g_ChemDbNumberFieldId;     // the number field checked next; 0 the tolerance
extern int g_FormulaInfoOpen;         // 1 while the formula information exists
extern std::string g_CurrentFormula;  // the formula field as last read, at most 49 characters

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
  CUserButton m_Buttons[16];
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

  int UserInit() override;

  void LoadChemDbNameList();
  void ChemDbSearchSave();
  void ShowFirstChemDbRecord();
  void ShowNextChemDbRecord();
  void ShowPreviousChemDbRecord();
  void ShowLastChemDbRecord();
  void ShowNextFileFirstRecord();
  void ShowPreviousFileFirstRecord();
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
  // only when it is typed, not computed), the data sheet's sections and its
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
    g_ChemDbNumberFieldId = 0;
    ChemDbCheckNumberField();
  }
  bool AnySearchData();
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
  // The slots no longer hold the record shown (a refused search emptied
  // them): storing is refused until a record has been shown again.
  bool slotsEmpty_ = false;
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
  // The last edit reached the file.
  bool lastWrite_ = false;
  // The last edit was refused as the fields or the data sheet hold
  // characters the file cannot hold (the HTML export too).
  bool textLost_ = false;
  // A save found that another window or program had removed the record on
  // show: the fields hold the user's record, the position another record,
  // which an overwrite or a delete must not hit. Storing creates it anew.
  bool recordGone_ = false;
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
