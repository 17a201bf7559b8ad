// The property graph dialog ("PERSYSGRAF"): one of 15 numeric element
// properties against atomic number, each value at its height inside the
// frame: all elements packed from left to right in order of atomic number
// (periodic/graphlayout.h), or with g_MainGroupsOnly the main groups in
// eight bands. The periodic table's
// "Graphics" button opens it.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_PG_MAIN_GROUPS{10333};
// The property radios 101 to 115, in this order.
inline constexpr ControlId IDC_PG_MASS{101};
inline constexpr ControlId IDC_PG_MELTING_POINT{102};
inline constexpr ControlId IDC_PG_BOILING_POINT{103};
inline constexpr ControlId IDC_PG_DENSITY{104};
inline constexpr ControlId IDC_PG_COVALENT_RADIUS{105};
inline constexpr ControlId IDC_PG_ATOMIC_RADIUS{106};
inline constexpr ControlId IDC_PG_ATOMIC_VOLUME{107};
inline constexpr ControlId IDC_PG_IONISATION_POTENTIAL{108};
inline constexpr ControlId IDC_PG_HEAT_CAPACITY{109};
inline constexpr ControlId IDC_PG_ELECTRICAL_CONDUCTIVITY{110};
inline constexpr ControlId IDC_PG_THERMAL_CONDUCTIVITY{111};
inline constexpr ControlId IDC_PG_ELECTRONEGATIVITY{112};
inline constexpr ControlId IDC_PG_HEAT_OF_FUSION{113};
inline constexpr ControlId IDC_PG_HEAT_OF_VAPORIZATION{114};
inline constexpr ControlId IDC_PG_STABLE_ISOTOPES{115};
inline constexpr ControlId IDC_PG_SPARE_RADIO{116};  // hidden and disabled
// The raised parts of the radios' units, 117 to 129 in the order of the
// places the window gives them.
inline constexpr ControlId IDC_PG_UNIT_FIRST{117};
inline constexpr ControlId IDC_PG_BACKGROUND{100};  // the text behind the radios

// Runs the dialog modally over parent; -1 (after "Cannot create dialog box
// PERSYSGRAF") when it cannot be made.
int RunPropertyGraphDialog(VWindow* parent);

// The area below the option band that a new choice repaints.
constexpr VRect kPropertyGraphArea = {0, 130, 635, 426};

class Cwm_PERSYSGRAFBaseDlg : public CSimModalDlg {
 public:
  Cwm_PERSYSGRAFBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_Radios[16];  // 101..115 in the order of the properties, then 116
  CUserButton m_MainGroups;  // 10333
  CUserStatic m_Band;        // 100
  CUserStatic m_Units[13];   // 117..129
};

class Cwm_PERSYSGRAFDlg : public Cwm_PERSYSGRAFBaseDlg {
 public:
  Cwm_PERSYSGRAFDlg(const char* name, VWindow* parent);
  int UserInit() override;
  void OnPaint(VDC& dc, const VRect& update) override;
  void PaintPropertyGraph(VDC& dc);

 private:
  void RefreshPropertyGraph();
  void ToggleMainGroups();
};
