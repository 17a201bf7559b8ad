// The electrochemistry tool ("REDOKS"): two half-cell reactions, picked from
// the lists of redox.dat or typed, are joined into one redox reaction, freed
// of electrons, state symbols and coefficients, optionally tidied (species on
// both sides cancelled, H+ or H3O+ with OH- joined into water) and balanced by
// the trial balancer; the cell potential is E1 + E2. Two solvers beside it
// take dG = -n F E and -dG = R T ln K and compute the one empty field of
// three, and K.
//
// The text transformations below work on the reaction text in place and are
// the tool's own; CombineHalfReactionTexts runs the whole Calculate chain
// without a window.
#pragma once

#include <string>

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
};

// Bits of g_RedoxBalanceOptions.
enum : int { REDOX_REMOVE_MULTIPLE = 1, REDOX_JOIN_WATER = 2 };

// Texts of the result fields.
extern const char* const kRedoxStringTooBig;  // "Error: String to big!"
extern const char* const kRedoxTurnError;     // "..... > ....."

// ---- Text transformations (in place) ----
// Blanks around '=', '>' and the '+' that separate species: returns 1.
int NormaliseEquationText(std::string& text);
// first becomes left1+left2>right1+right2, without blanks. Returns 0.
int JoinHalfReactions(std::string& first, const std::string& second);
// "(aq)" becomes four blanks, "(g)", "(l)", "(s)", "(x)" three. Returns the length.
int StripPhaseSymbols(std::string& text);
// Blanks every electron with its coefficient and one neighbouring '+'.
int RemoveElectrons(std::string& text);
// Removes the coefficients in front of the species; '=' becomes '>'.
int StripCoefficients(std::string& text);
// Species standing twice on one side are merged, species on both sides
// cancelled. 0; 1 when no species is left ("   ? = ?"); 2 when the reaction
// has more species or longer names than the species table holds (the message
// is then in g_ErrorMessage).
int CancelRepeatedSpecies(std::string& text);
// H+ or H3O+ with OH- on one side become water. Answers as above.
int CombineWaterIons(std::string& text);

// Limits of the species table of the two routines above.
constexpr int kRedoxTableSpecies = 12;
constexpr int kRedoxTableNameChars = 29;

// Turning a half reaction: false (text unchanged) when it does not hold
// exactly one '>'.
bool TurnHalfReactionText(std::string& text);
// Turning its potential: blanks removed; an empty text stays empty.
std::string TurnPotentialText(const std::string& potential);
// E1 + E2 in double precision, rounded to one decimal less than the larger
// count of the two texts (characters from the last '.' on, or the whole
// length without one; at most six decimals, none when neither text has a
// '.'): "0.34" and "100" give "100.34", "0.5" and "100" give "100.50".
std::string CellPotentialText(const std::string& e1, const std::string& e2);

// The whole Calculate chain on two half-reaction texts (either may be
// empty). On success returns 0 and the balanced reaction in *result; on
// failure non-zero and the text the result field shows.
int CombineHalfReactionTexts(const std::string& first, const std::string& second, int options,
                             std::string* result);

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
