// The search window of the inorganic compounds ("SEARCHINORG1"): the list of
// names, twelve search fields of which the last focused one is searched, the
// options and the result text; "Edit Compounds" opens the editor
// ("SEARCHINO2", database/search1.h), after whose save the window reloads
// when it is activated again.
#pragma once

#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_SIN_LIST{10502};
inline constexpr ControlId IDC_SIN_NAME{10734};
inline constexpr ControlId IDC_SIN_FORMULA{10661};
inline constexpr ControlId IDC_SIN_CAS{10748};
inline constexpr ControlId IDC_SIN_APPEARANCE{10752};
inline constexpr ControlId IDC_SIN_FORMULA_WEIGHT{10733};
inline constexpr ControlId IDC_SIN_MELTING{10739};
inline constexpr ControlId IDC_SIN_BOILING{10741};
inline constexpr ControlId IDC_SIN_DENSITY{10750};
inline constexpr ControlId IDC_SIN_SOLUBILITY{10743};
inline constexpr ControlId IDC_SIN_QUALITATIVE{10745};
inline constexpr ControlId IDC_SIN_MISC1{10758};
inline constexpr ControlId IDC_SIN_MISC2{10759};
inline constexpr ControlId IDC_SIN_NUMERIC{10767};
inline constexpr ControlId IDC_SIN_TOLERANCE{10738};
inline constexpr ControlId IDC_SIN_SEARCH{10755};
inline constexpr ControlId IDC_SIN_ERASE{10754};
inline constexpr ControlId IDC_SIN_EDIT{110};
inline constexpr ControlId IDC_SIN_HELP{10459};
inline constexpr ControlId IDC_SIN_CASE{10766};
inline constexpr ControlId IDC_SIN_COMPRESSED{10769};
inline constexpr ControlId IDC_SIN_RESULT{10747};
inline constexpr ControlId IDC_SIN_GROUP_LIST{10764};
inline constexpr ControlId IDC_SIN_LABEL_RESULT{122};
inline constexpr ControlId IDC_SIN_GROUP_NUMERIC_FIELDS{121};
// The signs and units beside the fields.
inline constexpr ControlId IDC_SIN_TOLERANCE_SIGN{109};
inline constexpr ControlId IDC_SIN_UNIT_FORMULA_WEIGHT{107};
inline constexpr ControlId IDC_SIN_DEGREE_MELTING{115};
inline constexpr ControlId IDC_SIN_CELSIUS_MELTING{116};
inline constexpr ControlId IDC_SIN_DEGREE_BOILING{120};
inline constexpr ControlId IDC_SIN_CELSIUS_BOILING{117};
inline constexpr ControlId IDC_SIN_UNIT_DENSITY{119};
inline constexpr ControlId IDC_SIN_UNIT_SOLUBILITY{118};

// The labels of the twelve fields, which the compound editor's template
// (database/search1.h) gives the same ids.
inline constexpr ControlId IDC_COMPOUND_LABEL_NAME{10735};
inline constexpr ControlId IDC_COMPOUND_LABEL_FORMULA{10736};
inline constexpr ControlId IDC_COMPOUND_LABEL_CAS{10749};
inline constexpr ControlId IDC_COMPOUND_LABEL_APPEARANCE{10753};
inline constexpr ControlId IDC_COMPOUND_LABEL_FORMULA_WEIGHT{10737};
inline constexpr ControlId IDC_COMPOUND_LABEL_MELTING{10740};
inline constexpr ControlId IDC_COMPOUND_LABEL_BOILING{10742};
inline constexpr ControlId IDC_COMPOUND_LABEL_DENSITY{10751};
inline constexpr ControlId IDC_COMPOUND_LABEL_SOLUBILITY{10744};
inline constexpr ControlId IDC_COMPOUND_LABEL_QUALITATIVE{10746};
inline constexpr ControlId IDC_COMPOUND_LABEL_MISC1{10760};
inline constexpr ControlId IDC_COMPOUND_LABEL_MISC2{10761};

// The search field of record field 2 to 13, in record order.
extern const ControlId kCompoundFieldIds[12];

// The label of record field 2 to 13 and its English text, in record order,
// in both windows (the editor says more of the formula weight).
struct CompoundFieldLabel {
  ControlId id;
  const char* english;
};
extern const CompoundFieldLabel kCompoundFieldLabels[12];

// The field (2 to 13) that last received the focus, 0 for none. It outlives
// the window; every opening starts with empty fields.
extern int g_CompoundSearchKey;

// Opens the compound editor modally over the search window.
int RunCompoundEditorDialog(VWindow* parent);

class Cwm_SEARCHINORG1BaseDlg : public CSimModalDlg {
 public:
  Cwm_SEARCHINORG1BaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  CUserEdit m_Fields[12];
  CUserEdit m_Tolerance;
  CUserEdit m_Result;
  CUserButton m_Buttons[5];  // Search, Erase text, Edit Compounds, Help, Close
  CUserButton m_Checks[3];   // numeric, case, compressed
  CUserButton m_Groups[2];
  CUserStatic m_Labels[21];  // the fields' (kCompoundFieldLabels), then the others
};

class Cwm_SEARCHINORG1Dlg : public Cwm_SEARCHINORG1BaseDlg {
 public:
  Cwm_SEARCHINORG1Dlg(const char* templateName, VWindow* parent);

  int UserInit() override;
  void OnActivate(int state) override;

  void LoadCompoundNames();
  void SelectSearchKey(int field);
  void ClearOtherSearchFields(int keptField);
  void SearchCompounds();
  void ShowCompoundRecord();
  void TrackSearchTolerance();
  // Takes the tolerance field's text on leaving it (also before Enter
  // searches); one that is not a number is refused with the number box and
  // the tolerance it had on entry comes back.
  void CommitSearchTolerance();
  void ToggleCaseSensitive();
  void ToggleNumericSearch();
  void ToggleCompressedView();
  void ReloadCompoundSearch();
  void ShowCompoundSearchHelp();
  void EditCompounds();
  void ClearFieldsForErase();

 private:
  template <int Field>
  void Focused() {
    SelectSearchKey(Field);
  }
  void RememberTolerance();
  // The tolerance field's text into the tolerance, when it is a number.
  bool ReadTypedTolerance();
  // The catalogue's lines; false, and the read-error box the first time in
  // this window, when the file is there but cannot be read.
  bool ReadCompoundFile(std::vector<std::string>& lines);
  int toleranceOnEntry_ = 0;  // the tolerance when its field got the focus
  bool unreadableSaid_ = false;
  bool listCutSaid_ = false;  // the box of a cut list was shown
};
