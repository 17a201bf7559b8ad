// The molecular calculator: a formula typed by the user (or one of six
// examples, or a named formula from the user's list) turned by the formula
// engine into its formula mass, or an amount or mass for a formula with an
// amount prefix, with the composition table element by element.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/service.h"

// Control ids.
inline constexpr ControlId IDC_MOLEK_CALCULATE{100};
inline constexpr ControlId IDC_MOLEK_FORMULA{10000};
inline constexpr ControlId IDC_MOLEK_RESULT{10001};
inline constexpr ControlId IDC_MOLEK_COMPOSITION{10114};
inline constexpr ControlId IDC_MOLEK_HEADING{101};
inline constexpr ControlId IDC_MOLEK_FORMULA_LABEL{102};
inline constexpr ControlId IDC_MOLEK_RESULT_LABEL{103};
inline constexpr ControlId IDC_MOLEK_EXAMPLES_LABEL{110};
// The example buttons "1" to "6".
inline constexpr ControlId IDC_MOLEK_EXAMPLE1{104};  // H2SO4
inline constexpr ControlId IDC_MOLEK_EXAMPLE2{105};  // H[2]2SO4
inline constexpr ControlId IDC_MOLEK_EXAMPLE3{106};  // 2gH2SO4
inline constexpr ControlId IDC_MOLEK_EXAMPLE4{107};  // 2mH2SO4
inline constexpr ControlId IDC_MOLEK_EXAMPLE5{108};  // 2gS,H2SO4
inline constexpr ControlId IDC_MOLEK_EXAMPLE6{109};  // 2mS,H2SO4
inline constexpr ControlId IDC_MOLEK_NAMED{10312};
inline constexpr ControlId IDC_MOLEK_LIST{10120};

class Cwm_MolekylkalkulatorBaseDlg : public CSimModalDlg {
 public:
  Cwm_MolekylkalkulatorBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_Calculate;
  CUserEdit m_Formula;
  CUserEdit m_Result;
  CUserEdit m_Composition;
  CUserStatic m_FormulaLabel;
  CUserStatic m_ResultLabel;
  CUserStatic m_Heading;
  CUserStatic m_ExamplesLabel;
  CUserButton m_Examples[6];
  CUserButton m_NamedFormulas;
  CUserListBox m_List;
  CUserButton m_Close;
};

class Cwm_MolekylkalkulatorDlg : public Cwm_MolekylkalkulatorBaseDlg {
 public:
  Cwm_MolekylkalkulatorDlg(const char* name, VWindow* parent);
  int UserInit() override;
  // Reloads the list of names when the editor has rewritten the file.
  void OnActivate(int state) override;

  void CalculateMolecularMass();
  void ShowSelectedNamedFormula();
  void OpenNamedFormulaEditor();
  void LoadNamedFormulaNames();

 private:
  bool unreadableSaid_ = false;  // the named-formula file's read error was shown
  bool listCutSaid_ = false;     // the box of a cut list was shown
  void Example1();
  void Example2();
  void Example3();
  void Example4();
  void Example5();
  void Example6();
};

// The formula as the calculator hands it to the engine: only the characters
// of codes 33 to 127 (no blanks, control characters or codes 128 to 255),
// with a hydrate's middle dot read as '*'.
std::string CleanFormulaText(const std::string& typed);
// The engine's composition table with CR LF line ends, as a multi-line edit
// field needs them: the blank before each line feed becomes a CR.
std::string CompositionWithCrLf(const std::string& table);
