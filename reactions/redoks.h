// The electrochemistry tool ("REDOKS"): two half-cell reactions, picked from
// the lists of redox.dat or typed, are joined into one redox reaction and
// balanced (reactions/redoxengine.h); the cell potential is E1 + E2. Two
// solvers beside it take dG = -n F E and -dG = R T ln K and compute the one
// empty field of three, and K.
#pragma once

#include <string>

#include "reactions/redoxengine.h"
#include "shell/service.h"

// Control ids of the template.
enum : int {
  IDC_RDX_LIST1 = 10120,
  IDC_RDX_CALCULATE = 10260,
  IDC_RDX_EXAMPLE1 = 10247,  // 10247 to 10250
  IDC_RDX_EXAMPLE2 = 10248,
  IDC_RDX_EXAMPLE3 = 10249,
  IDC_RDX_EXAMPLE4 = 10250,
  IDC_RDX_LIST2 = 10283,
  IDC_RDX_HALF1 = 10284,
  IDC_RDX_HALF2 = 10286,
  IDC_RDX_E1 = 10288,
  IDC_RDX_E2 = 10289,
  IDC_RDX_RESULT = 10291,
  IDC_RDX_CELL_E = 10292,
  IDC_RDX_DATA = 10293,
  IDC_RDX_TURN1 = 10294,
  IDC_RDX_TURN2 = 10295,
  IDC_RDX_TURN_ON_PICK1 = 10296,
  IDC_RDX_TURN_ON_PICK2 = 10297,
  IDC_RDX_MINUS_N = 10298,
  IDC_RDX_G_E = 10299,
  IDC_RDX_SOLVE_G = 10300,
  IDC_RDX_DELTA_G = 10301,
  IDC_RDX_T = 10302,
  IDC_RDX_LNK = 10303,
  IDC_RDX_MINUS_DELTA_G = 10304,
  IDC_RDX_SOLVE_K = 10305,
  IDC_RDX_K = 10306,
  IDC_RDX_GROUP_HALF = 10307,
  IDC_RDX_OPT_REMOVE = 10308,
  IDC_RDX_OPT_WATER = 10309,
  IDC_RDX_ERASE = 10310,
  IDC_RDX_GROUP_WATER = 10311,
  IDC_RDX_GROUP_OPTIONS = 139,
  IDC_RDX_LABEL_EXAMPLES = 115,
  IDC_RDX_DELTA_PICTURE1 = 116,
  IDC_RDX_DELTA_PICTURE2 = 117,
  // The other labels: the volt units, the two relations written out and the
  // charges of the water's ions.
  IDC_RDX_LABEL_VOLT1 = 100,
  IDC_RDX_LABEL_VOLT2 = 101,
  IDC_RDX_LABEL_CELL_VOLT = 102,
  IDC_RDX_LABEL_G_RELATION = 103,
  IDC_RDX_LABEL_G_E = 104,
  IDC_RDX_LABEL_G_E_DEGREE = 105,
  IDC_RDX_LABEL_G_JOULE = 106,
  IDC_RDX_LABEL_FARADAY = 107,
  IDC_RDX_LABEL_G_VOLT = 108,
  IDC_RDX_LABEL_K_MINUS = 109,
  IDC_RDX_LABEL_K_RELATION = 110,
  IDC_RDX_LABEL_LNK = 111,
  IDC_RDX_LABEL_K_JOULE = 112,
  IDC_RDX_LABEL_GAS_CONSTANT = 113,
  IDC_RDX_LABEL_KELVIN = 114,
  IDC_RDX_LABEL_K = 118,
  IDC_RDX_LABEL_WATER_PLUS1 = 119,
  IDC_RDX_LABEL_WATER_MINUS1 = 120,
  IDC_RDX_LABEL_WATER = 121,
  IDC_RDX_LABEL_WATER_IONS = 122,
  IDC_RDX_LABEL_WATER_PLUS2 = 123,
  IDC_RDX_LABEL_WATER_MINUS2 = 124,
};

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
  void SelectHalfReaction(int list, int half, int potential, int bit);
  void TurnHalfReaction(int half, int potential);
  void Example(int number);
  // redox.dat's read error was shown: a reload after the editor says nothing
  // more, since the editor has said it for its refused edit.
  bool unreadableSaid_ = false;
};
