// The scientific calculator: an expression line built on a keypad or typed,
// named constants inserted from a list, evaluation in degrees or radians,
// and for an expression in x a table of values and the definite integral
// over a range of x.
#pragma once

#include <string>
#include <vector>

#include "core/controlid.h"
#include "calculators/calcline.h"
#include "shell/service.h"

inline constexpr ControlId IDC_CALC_LINE{10404};
inline constexpr ControlId IDC_CALC_RESULT{10405};
inline constexpr ControlId IDC_CALC_CALCULATE{10424};
inline constexpr ControlId IDC_CALC_CLEAR{10431};
inline constexpr ControlId IDC_CALC_DELETE{10432};
inline constexpr ControlId IDC_CALC_RADIANS{10447};
inline constexpr ControlId IDC_CALC_DEGREES{10448};
inline constexpr ControlId IDC_CALC_CONSTANTS{10450};
inline constexpr ControlId IDC_CALC_CONSTANTS_GROUP{125};
inline constexpr ControlId IDC_CALC_SIN{10415};
inline constexpr ControlId IDC_CALC_START{10429};
inline constexpr ControlId IDC_CALC_SECOND_LABEL{116};
inline constexpr ControlId IDC_CALC_SECOND{10430};
inline constexpr ControlId IDC_CALC_STOP_MODE{10488};
inline constexpr ControlId IDC_CALC_INTEGRAL_PICTURE{126};
inline constexpr ControlId IDC_CALC_UPPER{10486};
inline constexpr ControlId IDC_CALC_LOWER{10487};
inline constexpr ControlId IDC_CALC_INTEGRAL{10478};
inline constexpr ControlId IDC_CALC_TABLE{10428};
inline constexpr ControlId IDC_CALC_POINTS{10489};
inline constexpr ControlId IDC_CALC_HIDDEN_KEY{10073};
inline constexpr ControlId IDC_CALC_DIGIT0{100};  // to 109
// The key that types the digit (0 to 9).
constexpr ControlId CalculatorDigitKey(int digit) { return ControlIdAfter(IDC_CALC_DIGIT0, digit); }
// The keys that type a token.
inline constexpr ControlId IDC_CALC_POINT{110};
inline constexpr ControlId IDC_CALC_EXPONENT{10406};  // "E"
inline constexpr ControlId IDC_CALC_TIMES{10407};
inline constexpr ControlId IDC_CALC_DIVIDE{10408};
inline constexpr ControlId IDC_CALC_PLUS{10409};
inline constexpr ControlId IDC_CALC_MINUS{10410};
inline constexpr ControlId IDC_CALC_LN{10411};
inline constexpr ControlId IDC_CALC_EXP{10412};  // "e^"
inline constexpr ControlId IDC_CALC_LOG{10413};
inline constexpr ControlId IDC_CALC_POWER_OF_10{10414};
inline constexpr ControlId IDC_CALC_ASIN{10416};
inline constexpr ControlId IDC_CALC_COS{10417};
inline constexpr ControlId IDC_CALC_ACOS{10418};
inline constexpr ControlId IDC_CALC_TAN{10419};
inline constexpr ControlId IDC_CALC_ATAN{10420};
inline constexpr ControlId IDC_CALC_FLOOR{10421};
inline constexpr ControlId IDC_CALC_CEIL{10422};
inline constexpr ControlId IDC_CALC_ABS{10423};
inline constexpr ControlId IDC_CALC_OPEN{10425};
inline constexpr ControlId IDC_CALC_CLOSE{10426};
inline constexpr ControlId IDC_CALC_POWER{10427};
inline constexpr ControlId IDC_CALC_MCALC{10434};
inline constexpr ControlId IDC_CALC_X{10440};
inline constexpr ControlId IDC_CALC_RND{10441};
inline constexpr ControlId IDC_CALC_SINH{10442};
inline constexpr ControlId IDC_CALC_COSH{10443};
inline constexpr ControlId IDC_CALC_TANH{10444};
inline constexpr ControlId IDC_CALC_DEG_FUNCTION{10445};  // "DEG(", beside the angle mode's radio buttons
inline constexpr ControlId IDC_CALC_RAD_FUNCTION{10446};
inline constexpr ControlId IDC_CALC_SQRT{10452};
// Labels, group boxes and the unused list.
inline constexpr ControlId IDC_CALC_START_LABEL{115};
inline constexpr ControlId IDC_CALC_TABLE_HEADING{117};
inline constexpr ControlId IDC_CALC_X_GROUP{123};
inline constexpr ControlId IDC_CALC_INTEGRAL_LABEL{129};
inline constexpr ControlId IDC_CALC_INTEGRAL_GROUP{130};
inline constexpr ControlId IDC_CALC_UNUSED_COMBO{10449};  // hidden and disabled
inline constexpr ControlId IDC_CALC_POINTS_LABEL{10490};

// The constants file, read only: a record per constant, line 1 the value as
// the evaluator reads it, line 2 the English name, line 3 the Norwegian.
constexpr const char* kCalcConstantsFile = "dats\\datfiles\\atomdata\\clcconst.dat";
constexpr int kCalcMaxConstants = 100;
constexpr int kCalcConstantValueChars = 23;

// The value texts of the loaded constants, list index k is slot k.
extern std::vector<std::string> g_CalcConstantValues;
// The constant to insert at the next key call, -1 when none.
extern int g_CalcPendingConstant;

// The token keys (not digits), in the order a key call tests them.
struct CalculatorTokenKey {
  ControlId id;
  const char* token;
};
extern const CalculatorTokenKey kCalculatorTokenKeys[];
extern const int kCalculatorTokenKeyCount;

class Cwm_CALCULATORBaseDlg : public CSimModalDlg {
 public:
  Cwm_CALCULATORBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Line, m_Result, m_Start, m_Second, m_Table, m_Points;
  CUserButton m_Calculate, m_Clear, m_Delete, m_Radians, m_Degrees, m_StopMode;
  CUserButton m_Digits[10];
  std::vector<CUserButton> m_Keys = std::vector<CUserButton>(kCalculatorTokenKeyCount);
  CUserButton m_ConstantsBox, m_XBox, m_IntegralBox, m_Hidden, m_Close, m_Ok;
  CUserListBox m_Constants;
  CUserComboBox m_Unused;
  CUserStatic m_StartLabel, m_SecondLabel, m_Upper, m_Lower, m_IntegralCaption, m_Integral, m_TableHeading,
      m_PointsLabel;
  CUserGraphicButton m_IntegralSign;
};

class Cwm_CALCULATORDlg : public Cwm_CALCULATORBaseDlg {
 public:
  Cwm_CALCULATORDlg(const char* name, VWindow* parent);
  int UserInit() override;

  enum class Key { None, Digit, Token, Clear, Delete };
  // Applies one key (or, with Key::None and no pending constant, evaluates
  // the line) and puts the focus and the caret back into the line.
  void CalculatorKey(Key key, int index = 0);

 private:
  void LoadCalculatorConstants();
  void Calculate();
  void ClearLine();
  void DeleteBack();
  void SetRadians();
  void SetDegrees();
  void ToggleStopMode();
  void PointCountLeft();
  // The start, the step or stop and the count read whole before a
  // calculation (a blank bound is 0, a blank count keeps the count); false
  // after the number box.
  bool ReadCalculatorFields(double& start, double& second);
  void ConstantChosen();
  void EmptyResults();
  void ShowSecondLabel();
  bool LineHasVisibleCharacter();
};
