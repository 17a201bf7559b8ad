// The concentration and dilution calculator: the user picks a substance of
// the density tables (concdens.dat), types one of ten concentrations or
// amounts of its solution and sees all the others at once, with the status
// line and, given a stock concentration, the instructions for making the
// solution by dilution. Every keystroke in the field being edited
// recalculates (the concentration engine does the work). Beside it: a report
// of the calculation for the clipboard, the density-table editor, and a list
// of named comments kept in conctxt.dat.
//
// conctxt.dat record (the marker line counted as line 0): line 1 the name
// (at most 78 characters), line 13 the comment on one line (LINE_BREAK_MARK
// for each line break), the other lines up to 99 empty.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

constexpr const char* kConcCommentFile = "dats\\datfiles\\atomdata\\conctxt.dat";
constexpr int kCommentRecordFields = 99;
constexpr int kCommentNameField = 1;
constexpr int kCommentTextField = 13;
constexpr size_t kCommentNameChars = 78;
constexpr size_t kCommentTextChars = 30003;

inline constexpr ControlId IDC_CONC_STOCK_UNIT{10614};
inline constexpr ControlId IDC_CONC_FORMULA{10618};
inline constexpr ControlId IDC_CONC_PROCEDURE{10620};
inline constexpr ControlId IDC_CONC_BEFORE{10624};
inline constexpr ControlId IDC_CONC_AFTER{10625};
inline constexpr ControlId IDC_CONC_REPLACE{10627};
inline constexpr ControlId IDC_CONC_DELETE{10628};
inline constexpr ControlId IDC_CONC_COMMENT_LIST{10629};
inline constexpr ControlId IDC_CONC_COMMENT_NAME{10630};
inline constexpr ControlId IDC_CONC_STOCK{10632};
inline constexpr ControlId IDC_CONC_STATUS{10650};
inline constexpr ControlId IDC_CONC_SUBSTANCE_BOX{10651};
inline constexpr ControlId IDC_CONC_CONCENTRATION_BOX{10653};
inline constexpr ControlId IDC_CONC_WEIGHT{10654};
inline constexpr ControlId IDC_CONC_COMMENT{10656};
inline constexpr ControlId IDC_CONC_DENSITY_DATA{10660};
inline constexpr ControlId IDC_CONC_SUBSTANCE{10678};
inline constexpr ControlId IDC_CONC_CLEAR{10718};
inline constexpr ControlId IDC_CONC_ERASE_TEXT{10727};
inline constexpr ControlId IDC_CONC_SOLUTION_LABEL{10726};  // the subscript of m(solution)
inline constexpr ControlId IDC_CONC_COPY{10730};
inline constexpr ControlId IDC_CONC_CLEAR_ALL{10658};
inline constexpr ControlId IDC_CONC_INFO{10619};
// The quantity fields.
inline constexpr ControlId IDC_CONC_WW{10694};
inline constexpr ControlId IDC_CONC_DENSITY{10695};
inline constexpr ControlId IDC_CONC_WV{10696};
inline constexpr ControlId IDC_CONC_MOLAR{10702};
inline constexpr ControlId IDC_CONC_MOLAL{10705};
inline constexpr ControlId IDC_CONC_FRACTION{10708};
inline constexpr ControlId IDC_CONC_SOLUTE_MASS{10709};
inline constexpr ControlId IDC_CONC_SOLUTE_MOL{10710};
inline constexpr ControlId IDC_CONC_VOLUME{10711};
inline constexpr ControlId IDC_CONC_SOLUTION_MASS{10712};
// Group boxes.
inline constexpr ControlId IDC_CONC_GROUP_DILUTION{10633};
inline constexpr ControlId IDC_CONC_GROUP_COMMENT_NAME{10637};
inline constexpr ControlId IDC_CONC_GROUP_SAVE{10638};
inline constexpr ControlId IDC_CONC_GROUP_EDIT_LIST{10639};
inline constexpr ControlId IDC_CONC_GROUP_AMOUNT{10640};
inline constexpr ControlId IDC_CONC_GROUP_PROCEDURE{10643};
inline constexpr ControlId IDC_CONC_GROUP_FORMULA{10647};
inline constexpr ControlId IDC_CONC_GROUP_STOCK{10648};
inline constexpr ControlId IDC_CONC_GROUP_WEIGHT{10655};
inline constexpr ControlId IDC_CONC_GROUP_COMMENTS{10657};
// The symbols and units beside the quantity fields.
inline constexpr ControlId IDC_CONC_LABEL_WW{10697};
inline constexpr ControlId IDC_CONC_LABEL_WV{10698};
inline constexpr ControlId IDC_CONC_LABEL_DENSITY{10700};
inline constexpr ControlId IDC_CONC_UNIT_DENSITY{10701};
inline constexpr ControlId IDC_CONC_LABEL_MOLAR{10704};
inline constexpr ControlId IDC_CONC_LABEL_MOLAL{10706};
inline constexpr ControlId IDC_CONC_LABEL_SOLUTE_MASS{10713};
inline constexpr ControlId IDC_CONC_UNIT_SOLUTE_MOL{10714};
inline constexpr ControlId IDC_CONC_LABEL_VOLUME{10715};
inline constexpr ControlId IDC_CONC_UNIT_SOLUTION_MASS{10716};
inline constexpr ControlId IDC_CONC_LABEL_FRACTION{10719};
inline constexpr ControlId IDC_CONC_UNIT_VOLUME{10720};
inline constexpr ControlId IDC_CONC_UNIT_SOLUTE_MASS{10721};
inline constexpr ControlId IDC_CONC_UNIT_MOLAR{10722};
inline constexpr ControlId IDC_CONC_UNIT_MOLAL{10723};
inline constexpr ControlId IDC_CONC_LABEL_SOLUTE_MOL{10724};
inline constexpr ControlId IDC_CONC_LABEL_SOLUTION_MASS{10725};
inline constexpr ControlId IDC_CONC_VOLUME_SOLUTION_LABEL{10729};  // the subscript of V(solution)

// The edit field of each quantity 1..10 (index 0 unused).
constexpr ControlId kConcQuantityField[11] = {kNoControl,        IDC_CONC_WW,           IDC_CONC_WV,
                                              IDC_CONC_MOLAR,    IDC_CONC_DENSITY,      IDC_CONC_MOLAL,
                                              IDC_CONC_FRACTION, IDC_CONC_SOLUTE_MASS,  IDC_CONC_SOLUTE_MOL,
                                              IDC_CONC_VOLUME,   IDC_CONC_SOLUTION_MASS};

// The texts the clipboard report is built from, as the fields hold them.
struct ConcentrationReportFields {
  std::string substance, formula, weight;
  std::string molarity, molality, fraction, ww, wv, density;
  std::string soluteMass, soluteMol, volume, solutionMass;
  std::string stock, stockUnit, procedure;
};
// The report in English or Norwegian; "" when every field is empty.
std::string ConcentrationReport(const ConcentrationReportFields& f, bool norwegian);

class Cwm_CONSCALCBaseDlg : public CSimModalDlg {
 public:
  Cwm_CONSCALCBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;
  // The ten quantity fields answer through QuantityColorHook (quantity 1..10);
  // every other control keeps its own colours.
  int ColorHook(ControlId id, VControlColors* answer) override;
  // No brush: the system's edit colours.
  virtual int QuantityColorHook(int quantity, VControlColors* answer);

  CUserButton m_Close, m_Info, m_Before, m_After, m_Replace, m_Delete, m_DensityData, m_Clear, m_EraseText,
      m_Copy;
  CUserButton m_Groups[13];
  CUserComboBox m_StockUnit, m_Substance;
  CUserEdit m_Formula, m_Procedure, m_CommentName, m_Stock, m_Weight, m_Comment;
  CUserEdit m_Quantity[10];
  CUserListBox m_CommentList;
  CUserStatic m_Labels[19];
};

class Cwm_CONSCALCDlg : public Cwm_CONSCALCBaseDlg {
 public:
  Cwm_CONSCALCDlg(const char* name, VWindow* parent);
  int UserInit() override;
  // After the density-table editor saved, everything is cleared and the
  // substance list is read again when it next opens.
  void OnActivate(int state) override;

  void OnQuantityFocus(int quantity);
  void OnQuantityChange(int quantity);
  void ShowConcentrationResults();
  void ReadStockConcentration();
  // Field 1..10 (the quantity's) or 0 (the stock's) left: a text that does
  // not read whole gets the number box, and the typing stays.
  void CheckFieldLeft(int field);
  void SelectStockUnit();
  void FillSubstanceList();
  void LoadSubstanceDensityTable();
  void ResetConcentrationFields();
  void ClearConcentrationCalculator();
  void CopyConcentrationReport();
  // A substance is loaded and the typed name (blanks around it aside,
  // letter case ignored) is not its name: a name of the user's own, its
  // formula or another substance's would put that name on the loaded
  // substance's numbers.
  bool NameIsNotPicked(const std::string& typed) const;

  void LoadConcentrationComment();
  void InsertConcentrationComment(RecordOperation op);
  void EraseCommentText();

 protected:
  int QuantityColorHook(int quantity, VControlColors* answer) override;

 private:
  DialogRecordListView view_{*this, m_CommentList};
  RecordListEditor comments_;
  std::string loadedName_;  // the entry whose record is loaded; "" for none
  bool showingResults_ = false;
  bool unreadableSaid_ = false;  // the density file's read error was shown
  bool listCutSaid_ = false;     // the box of a cut list was shown
};
