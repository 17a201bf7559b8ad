// The electrochemistry tool ("REDOKS"): two half-cell reactions, picked from
// the lists of redox.dat or typed, are joined into one redox reaction and
// balanced (reactions/redoxengine.h); the cell potential is E1 + E2. Two
// solvers beside it take dG = -n F E and -dG = R T ln K and compute the one
// empty field of three, and K.
#pragma once

#include <string>

#include "core/controlid.h"
#include "reactions/redoxengine.h"
#include "shell/service.h"

// Control ids of the template.
inline constexpr ControlId IDC_RDX_LIST1{10120};
inline constexpr ControlId IDC_RDX_CALCULATE{10260};
inline constexpr ControlId IDC_RDX_EXAMPLE1{10247};  // 10247 to 10250
inline constexpr ControlId IDC_RDX_EXAMPLE2{10248};
inline constexpr ControlId IDC_RDX_EXAMPLE3{10249};
inline constexpr ControlId IDC_RDX_EXAMPLE4{10250};
inline constexpr ControlId IDC_RDX_LIST2{10283};
inline constexpr ControlId IDC_RDX_HALF1{10284};
inline constexpr ControlId IDC_RDX_HALF2{10286};
inline constexpr ControlId IDC_RDX_E1{10288};
inline constexpr ControlId IDC_RDX_E2{10289};
inline constexpr ControlId IDC_RDX_RESULT{10291};
inline constexpr ControlId IDC_RDX_CELL_E{10292};
inline constexpr ControlId IDC_RDX_DATA{10293};
inline constexpr ControlId IDC_RDX_TURN1{10294};
inline constexpr ControlId IDC_RDX_TURN2{10295};
inline constexpr ControlId IDC_RDX_TURN_ON_PICK1{10296};
inline constexpr ControlId IDC_RDX_TURN_ON_PICK2{10297};
inline constexpr ControlId IDC_RDX_MINUS_N{10298};
inline constexpr ControlId IDC_RDX_G_E{10299};
inline constexpr ControlId IDC_RDX_SOLVE_G{10300};
inline constexpr ControlId IDC_RDX_DELTA_G{10301};
inline constexpr ControlId IDC_RDX_T{10302};
inline constexpr ControlId IDC_RDX_LNK{10303};
inline constexpr ControlId IDC_RDX_MINUS_DELTA_G{10304};
inline constexpr ControlId IDC_RDX_SOLVE_K{10305};
inline constexpr ControlId IDC_RDX_K{10306};
inline constexpr ControlId IDC_RDX_GROUP_HALF{10307};
inline constexpr ControlId IDC_RDX_OPT_REMOVE{10308};
inline constexpr ControlId IDC_RDX_OPT_WATER{10309};
inline constexpr ControlId IDC_RDX_ERASE{10310};
inline constexpr ControlId IDC_RDX_GROUP_WATER{10311};
inline constexpr ControlId IDC_RDX_GROUP_OPTIONS{139};
inline constexpr ControlId IDC_RDX_LABEL_EXAMPLES{115};
inline constexpr ControlId IDC_RDX_DELTA_PICTURE1{116};
inline constexpr ControlId IDC_RDX_DELTA_PICTURE2{117};
// The other labels: the volt units, the two relations written out and the
// charges of the water's ions.
inline constexpr ControlId IDC_RDX_LABEL_VOLT1{100};
inline constexpr ControlId IDC_RDX_LABEL_VOLT2{101};
inline constexpr ControlId IDC_RDX_LABEL_CELL_VOLT{102};
inline constexpr ControlId IDC_RDX_LABEL_G_RELATION{103};
inline constexpr ControlId IDC_RDX_LABEL_G_E{104};
inline constexpr ControlId IDC_RDX_LABEL_G_E_DEGREE{105};
inline constexpr ControlId IDC_RDX_LABEL_G_JOULE{106};
inline constexpr ControlId IDC_RDX_LABEL_FARADAY{107};
inline constexpr ControlId IDC_RDX_LABEL_G_VOLT{108};
inline constexpr ControlId IDC_RDX_LABEL_K_MINUS{109};
inline constexpr ControlId IDC_RDX_LABEL_K_RELATION{110};
inline constexpr ControlId IDC_RDX_LABEL_LNK{111};
inline constexpr ControlId IDC_RDX_LABEL_K_JOULE{112};
inline constexpr ControlId IDC_RDX_LABEL_GAS_CONSTANT{113};
inline constexpr ControlId IDC_RDX_LABEL_KELVIN{114};
inline constexpr ControlId IDC_RDX_LABEL_K{118};
inline constexpr ControlId IDC_RDX_LABEL_WATER_PLUS1{119};
inline constexpr ControlId IDC_RDX_LABEL_WATER_MINUS1{120};
inline constexpr ControlId IDC_RDX_LABEL_WATER{121};
inline constexpr ControlId IDC_RDX_LABEL_WATER_IONS{122};
inline constexpr ControlId IDC_RDX_LABEL_WATER_PLUS2{123};
inline constexpr ControlId IDC_RDX_LABEL_WATER_MINUS2{124};

// The constants of the two relations (single-precision solvers).
constexpr double kFaradayConstant = 96485.0;
constexpr double kGasConstant = 8.31451;

class Cwm_REDOKSBaseDlg : public CSimModalDlg {
 public:
  Cwm_REDOKSBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List1;
  CUserListBox m_List2;
  CUserButton m_TurnOnPick1;
  CUserButton m_TurnOnPick2;
  CUserButton m_GroupHalf;
  CUserEdit m_Half1;
  CUserEdit m_E1;
  CUserButton m_Turn1;
  CUserEdit m_Half2;
  CUserEdit m_E2;
  CUserButton m_Turn2;
  CUserButton m_Calculate;
  CUserEdit m_Result;
  CUserEdit m_CellE;
  CUserButton m_GroupOptions;
  CUserButton m_OptRemove;
  CUserButton m_GroupWater;
  CUserButton m_OptWater;
  CUserStatic m_LabelExamples;
  CUserButton m_Examples[4];
  CUserButton m_Erase;
  CUserButton m_Data;
  CUserEdit m_DeltaG;
  CUserEdit m_MinusN;
  CUserEdit m_GE;
  CUserButton m_SolveG;
  CUserEdit m_MinusDeltaG;
  CUserEdit m_T;
  CUserEdit m_LnK;
  CUserButton m_SolveK;
  CUserEdit m_K;
  CUserGraphicButton m_Delta1;
  CUserGraphicButton m_Delta2;
  CUserButton m_Close;
  CUserStatic m_Labels[22];  // units, relation labels, water-box formulas
};

class Cwm_REDOKSDlg : public Cwm_REDOKSBaseDlg {
 public:
  Cwm_REDOKSDlg(const char* templateName, VWindow* parent);

  int UserInit() override;
  void OnActivate(int state) override;

  // Handlers.
  void CombineHalfReactions();
  void SelectHalfReaction1();
  void SelectHalfReaction2();
  void TurnHalfReaction1();
  void TurnHalfReaction2();
  void ToggleTurnOnPick1();
  void ToggleTurnOnPick2();
  void ToggleRemoveMultiple();
  void ToggleWater();
  void SolveGibbsEnergy();
  void SolveEquilibriumConstant();
  void Example1();
  void Example2();
  void Example3();
  void Example4();
  void EraseFields();
  void OpenRedoxData();
  void ReloadHalfCellLists();

 private:
  void FillLists();
  void SelectHalfReaction(ControlId list, ControlId half, ControlId potential, ControlId box);
  void TurnHalfReaction(ControlId half, ControlId potential);
  void Example(int number);
  // redox.dat's read error was shown: a reload after the editor says nothing
  // more, since the editor has said it for its refused edit.
  bool unreadableSaid_ = false;
  bool listCutSaid_ = false;  // the box of a cut list was shown
};
