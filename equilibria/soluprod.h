// The solubility-product calculator ("SOLUPROD") and the editor of its data
// file ("SOLUDATA").
//
// The calculator: a salt's dissociation (picked from solprod.dat or typed),
// the solvent mass and one quantity (Ksp, an ion concentration, the amount or
// mass dissolved, or Ksp with one common ion) give the solubility, the ion
// concentrations, Ksp and the amount and mass of every species, with the Ksp
// expression written out.
//
// Record of dats\datfiles\atomdata\solprod.dat, the lines after the "\"
// marker: 1 formula (the key, at most 35 characters), 2 English name, 3
// Norwegian name, 4 empty, 5 undissociated component ("2H2O" of a hydrate,
// or empty), 6 cation with its coefficient, 7 anion with its coefficient,
// 8 Ksp, 9 temperature in degrees Celsius. The last record is followed by a
// lone "\" line.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_SP_DATA_OPEN{100};
inline constexpr ControlId IDC_SP_CALCULATE{143};
inline constexpr ControlId IDC_SP_FORMULA{10193};
inline constexpr ControlId IDC_SP_NAME_EN{10194};
inline constexpr ControlId IDC_SP_NAME_NO{10195};
inline constexpr ControlId IDC_SP_CATION{10196};
inline constexpr ControlId IDC_SP_ANION{10197};
inline constexpr ControlId IDC_SP_KSP{10198};
inline constexpr ControlId IDC_SP_TEMPERATURE{10199};
inline constexpr ControlId IDC_SP_CATION_CONC{10200};
inline constexpr ControlId IDC_SP_ANION_CONC{10201};
inline constexpr ControlId IDC_SP_INPUT_CATION_EXP{10204};
inline constexpr ControlId IDC_SP_INPUT_ANION_EXP{10205};
inline constexpr ControlId IDC_SP_FOURTH{10215};
inline constexpr ControlId IDC_SP_EXPR_CATION{10223};
inline constexpr ControlId IDC_SP_EXPR_ANION{10224};
inline constexpr ControlId IDC_SP_EXPR_CATION_EXP{10225};
inline constexpr ControlId IDC_SP_EXPR_ANION_EXP{10226};
inline constexpr ControlId IDC_SP_COMMON_CATION{10228};
inline constexpr ControlId IDC_SP_COMMON_ANION{10229};
inline constexpr ControlId IDC_SP_AMOUNT{10230};
inline constexpr ControlId IDC_SP_AMOUNT_CATION{10231};
inline constexpr ControlId IDC_SP_AMOUNT_ANION{10232};
inline constexpr ControlId IDC_SP_SOLVENT{10233};
inline constexpr ControlId IDC_SP_MASS{10235};
inline constexpr ControlId IDC_SP_MASS_CATION{10236};
inline constexpr ControlId IDC_SP_MASS_ANION{10237};
inline constexpr ControlId IDC_SP_AMOUNT_FOURTH{10242};
inline constexpr ControlId IDC_SP_MASS_FOURTH{10243};
// The example buttons "1" to "6".
inline constexpr ControlId IDC_SP_EXAMPLE_1{10247};  // AgCl from Ksp
inline constexpr ControlId IDC_SP_EXAMPLE_2{10248};  // Ag2S from the amount dissolved
inline constexpr ControlId IDC_SP_EXAMPLE_3{10249};  // BaSO4 from Ksp
inline constexpr ControlId IDC_SP_EXAMPLE_4{10250};  // BaSO4 with a common anion
inline constexpr ControlId IDC_SP_EXAMPLE_5{10251};  // MgF2 from Ksp
inline constexpr ControlId IDC_SP_EXAMPLE_6{10252};  // MgF2 with a common anion
inline constexpr ControlId IDC_SP_RESULT_KSP{10272};
inline constexpr ControlId IDC_SP_RESULT_CATION{10273};
inline constexpr ControlId IDC_SP_RESULT_ANION{10274};
inline constexpr ControlId IDC_SP_RESULT_CATION_EXP{10275};
inline constexpr ControlId IDC_SP_RESULT_ANION_EXP{10276};

// The calculator's labels, group boxes and the brackets of its four
// equation rows (the Ksp expression, the common ions, the input and the
// result row).
inline constexpr ControlId IDC_SP_EQUALS_LABEL{108};
inline constexpr ControlId IDC_SP_UNDISSOCIATED_LABEL{110};
inline constexpr ControlId IDC_SP_PLUS_FOURTH_LABEL{111};
inline constexpr ControlId IDC_SP_PLUS_ANION_LABEL{112};
inline constexpr ControlId IDC_SP_NAME_EN_LABEL{113};
inline constexpr ControlId IDC_SP_NAME_NO_LABEL{114};
inline constexpr ControlId IDC_SP_TEMPERATURE_LABEL{115};
inline constexpr ControlId IDC_SP_DEGREE_LABEL{116};
inline constexpr ControlId IDC_SP_CELSIUS_LABEL{117};
inline constexpr ControlId IDC_SP_COLUMNS_LABEL{118};
inline constexpr ControlId IDC_SP_EQUATION_GROUP{119};
inline constexpr ControlId IDC_SP_INPUT_EQUALS_LABEL{122};
inline constexpr ControlId IDC_SP_INPUT_TIMES_LABEL{123};
inline constexpr ControlId IDC_SP_EXPR_EQUALS_LABEL{125};
inline constexpr ControlId IDC_SP_EXPR_TIMES_LABEL{126};
inline constexpr ControlId IDC_SP_EXPR_ANION_OPEN{127};
inline constexpr ControlId IDC_SP_EXPR_CATION_OPEN{128};
inline constexpr ControlId IDC_SP_EXPR_ANION_CLOSE{129};
inline constexpr ControlId IDC_SP_EXPR_CATION_CLOSE{130};
inline constexpr ControlId IDC_SP_COMMON_GROUP{131};
inline constexpr ControlId IDC_SP_SOLVENT_LABEL{134};
inline constexpr ControlId IDC_SP_SOLVENT_UNIT_LABEL{135};
inline constexpr ControlId IDC_SP_INPUT_CATION_OPEN{137};
inline constexpr ControlId IDC_SP_INPUT_ANION_OPEN{138};
inline constexpr ControlId IDC_SP_INPUT_CATION_CLOSE{139};
inline constexpr ControlId IDC_SP_INPUT_ANION_CLOSE{140};
inline constexpr ControlId IDC_SP_AMOUNT_LABEL{141};
inline constexpr ControlId IDC_SP_MASS_LABEL{144};
inline constexpr ControlId IDC_SP_COMMON_CATION_CLOSE{145};
inline constexpr ControlId IDC_SP_COMMON_CATION_OPEN{146};
inline constexpr ControlId IDC_SP_COMMON_ANION_CLOSE{147};
inline constexpr ControlId IDC_SP_COMMON_ANION_OPEN{148};
inline constexpr ControlId IDC_SP_RESULT_GROUP{149};
inline constexpr ControlId IDC_SP_EXAMPLES_LABEL{150};
inline constexpr ControlId IDC_SP_RESULT_CATION_OPEN{154};
inline constexpr ControlId IDC_SP_RESULT_CATION_CLOSE{155};
inline constexpr ControlId IDC_SP_RESULT_ANION_OPEN{156};
inline constexpr ControlId IDC_SP_RESULT_ANION_CLOSE{157};
inline constexpr ControlId IDC_SP_RESULT_TIMES_LABEL{158};
inline constexpr ControlId IDC_SP_RESULT_EQUALS_LABEL{159};
inline constexpr ControlId IDC_SP_KSP_K_LABEL{10221};
inline constexpr ControlId IDC_SP_KSP_SP_LABEL{10222};

inline constexpr ControlId IDC_SPD_LIST{10120};
inline constexpr ControlId IDC_SPD_DELETE{10144};
inline constexpr ControlId IDC_SPD_FORMULA{10165};
inline constexpr ControlId IDC_SPD_NAME_NO{10166};
inline constexpr ControlId IDC_SPD_NAME_EN{10167};
inline constexpr ControlId IDC_SPD_BEFORE{10173};
inline constexpr ControlId IDC_SPD_AFTER{10174};
inline constexpr ControlId IDC_SPD_ERASE{10176};
inline constexpr ControlId IDC_SPD_REPLACE{10179};
inline constexpr ControlId IDC_SPD_CATION{10189};
inline constexpr ControlId IDC_SPD_ANION{10190};
inline constexpr ControlId IDC_SPD_TEMPERATURE{10191};
inline constexpr ControlId IDC_SPD_KSP{10192};
inline constexpr ControlId IDC_SPD_FOURTH{10214};
// Labels and group boxes.
inline constexpr ControlId IDC_SPD_NAME_EN_LABEL{100};
inline constexpr ControlId IDC_SPD_NAME_NO_LABEL{101};
inline constexpr ControlId IDC_SPD_COLUMNS_LABEL{102};
inline constexpr ControlId IDC_SPD_KSP_LABEL{105};
inline constexpr ControlId IDC_SPD_TEMPERATURE_LABEL{106};
inline constexpr ControlId IDC_SPD_DEGREE_LABEL{107};
inline constexpr ControlId IDC_SPD_CELSIUS_LABEL{108};
inline constexpr ControlId IDC_SPD_EQUATION_GROUP{109};
inline constexpr ControlId IDC_SPD_KSP_SP_LABEL{110};
inline constexpr ControlId IDC_SPD_EDIT_LIST_GROUP{112};
inline constexpr ControlId IDC_SPD_EQUALS_LABEL{113};
inline constexpr ControlId IDC_SPD_PLUS_ANION_LABEL{114};
inline constexpr ControlId IDC_SPD_UNDISSOCIATED_LABEL{115};
inline constexpr ControlId IDC_SPD_PLUS_FOURTH_LABEL{119};
inline constexpr ControlId IDC_SPD_ADD_GROUP{120};

int RunSolubilityProductDataDialog(VWindow* parent);

// The record layout of solprod.dat for the shared list editor.
RecordEditorConfig SolubilityProductEditorConfig();

// The message texts of the calculator and the editor, by language.
std::string SolubilityBalanceErrorText(bool english);
std::string SolubilityFormulaErrorText(bool english);

struct DissociationSpecies;

// A number field of the equilibria windows: its name in the number box, as
// the window shows it, and whether its value must be above 0.
struct EquilibriumNumberField {
  ControlId id;
  std::string name;
  bool positive;
};

// The data editors' checks before a record is stored: the dissociation check
// with its "ILLEGAL ADD/REPLACE!" boxes, and the number check of the given
// fields (empty passes) with the number box of the first one refused
// (RefuseEquilibriumNumber). Each returns false after showing its box.
bool CheckDissociationBeforeStoring(RecordListView& view, const DissociationSpecies& species);
bool CheckNumbersBeforeStoring(VDialog& dialog, std::initializer_list<EquilibriumNumberField> fields);

// Up to 37 characters of a field, blanks removed: how the windows read a
// species.
std::string ReadQuantityField(const VDialog& dialog, ControlId id);

// The whole text of a number field, blanks removed: how the windows read a
// number, none of it cut away, as ReadNumberField reads it.
std::string ReadNumberText(const VDialog& dialog, ControlId id);
// True when the number text of a filled field is refused: it does not read
// whole, or the field is positive and its value not above 0.
bool IsRefusedNumber(const std::string& text, bool positive);
// The number box of a field IsRefusedNumber refused: ReadNumberField's,
// naming the field with its text as typed and why it does not read, or,
// for a value not above 0, the same box saying so ("K: 0" and "K must be
// above 0."). The field keeps its text.
void RefuseEquilibriumNumber(VDialog& dialog, const EquilibriumNumberField& field);

class Cwm_SOLUPRODBaseDlg : public CSimModalDlg {
 public:
  Cwm_SOLUPRODBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserComboBox m_Formula;
  std::vector<std::unique_ptr<CUserEdit>> m_Inputs, m_Results;
  std::vector<std::unique_ptr<CUserStatic>> m_Labels, m_Brackets, m_Exponents;
  std::vector<std::unique_ptr<CUserButton>> m_Groups, m_Buttons;
};

class Cwm_SOLUPRODDlg : public Cwm_SOLUPRODBaseDlg {
 public:
  Cwm_SOLUPRODDlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  void CalculateSolubilityProduct();
  void FillSolubilityProductList();
  void LoadSolubilityProductRecord();
  void ClearOnInputFocus(ControlId id);
  void ShowSolubilityProductExample(int n);

 private:
  void Message(const std::string& text);
  bool unreadableSaid_ = false;  // the data file's read error was shown
  bool listCutSaid_ = false;     // the box of a cut list was shown
  // The compound's amount and mass as the last calculation showed them
  // where they were its answers (empty where they were typed).
  std::string answerAmount_, answerMass_;
};

class Cwm_SOLUPROClicked100BaseDlg : public CSimModalDlg {
 public:
  Cwm_SOLUPROClicked100BaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  std::vector<std::unique_ptr<CUserEdit>> m_Fields;
  std::vector<std::unique_ptr<CUserStatic>> m_Labels;
  std::vector<std::unique_ptr<CUserButton>> m_Buttons;
};

class Cwm_SOLUPROClicked100Dlg : public Cwm_SOLUPROClicked100BaseDlg {
 public:
  Cwm_SOLUPROClicked100Dlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  void LoadSolubilityProductDataRecord();
  void EraseSolubilityProductFields();

 private:
  void CheckSolubilityProductDataRecord(RecordOperation op);
  bool CheckDissociationAndNumbers();
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
