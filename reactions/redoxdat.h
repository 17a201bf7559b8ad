// The half-cell data editor ("REDOXDAT"): keeps the records of redox.dat,
// which the electrochemistry tool offers in its two lists.
//
// Half-cell record (dats\datfiles\atomdata\redox.dat), the lines after the
// "\" marker:
//   1 the half-cell reaction as written, such as "Cu+2 + 2e- > Cu" (the key,
//     at most 219 characters)
//   2 comment in English, 3 comment in Norwegian (at most 251 characters)
//   4 to 7 empty
//   8 standard potential of the reaction as written, in V (blanks removed)
//   9 temperature in degrees Celsius (blanks removed)
// The last record is followed by a lone "\" line. Saving sets
// g_DataFileChanged, on which the electrochemistry tool reloads its lists.
#pragma once

#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_RDD_LABEL_COMMENT_EN{108};
inline constexpr ControlId IDC_RDD_LABEL_COMMENT_NO{109};
inline constexpr ControlId IDC_RDD_LABEL_EQUATION{110};
inline constexpr ControlId IDC_RDD_LABEL_POTENTIAL{111};  // "E" with its raised "o"
inline constexpr ControlId IDC_RDD_LABEL_POTENTIAL_DEGREE{112};
inline constexpr ControlId IDC_RDD_LABEL_VOLT{113};
inline constexpr ControlId IDC_RDD_LABEL_TEMPERATURE{114};
inline constexpr ControlId IDC_RDD_LABEL_CELSIUS_DEGREE{115};
inline constexpr ControlId IDC_RDD_LABEL_CELSIUS{116};
inline constexpr ControlId IDC_RDD_GROUP_EDIT{119};
inline constexpr ControlId IDC_RDD_GROUP_ADD{120};
inline constexpr ControlId IDC_RDD_LIST{10120};
inline constexpr ControlId IDC_RDD_DELETE{10144};
inline constexpr ControlId IDC_RDD_EQUATION{10165};
inline constexpr ControlId IDC_RDD_COMMENT_NO{10166};
inline constexpr ControlId IDC_RDD_COMMENT_EN{10167};
inline constexpr ControlId IDC_RDD_BEFORE{10173};
inline constexpr ControlId IDC_RDD_AFTER{10174};
inline constexpr ControlId IDC_RDD_ERASE{10176};
inline constexpr ControlId IDC_RDD_REPLACE{10179};
inline constexpr ControlId IDC_RDD_TEMPERATURE{10191};
inline constexpr ControlId IDC_RDD_POTENTIAL{10192};

// Opens the editor modally over the electrochemistry dialog.
int RunRedoxDataDialog(VWindow* parent);

// The record layout of redox.dat for the shared list editor. The key is read
// with the width the file stores, so the list and the file hold the same key.
RecordEditorConfig RedoxEditorConfig();

// Whether a number field's text, blanks removed, is empty or one
// single-precision number: what the editor stores and the cell potential
// reads.
bool IsRedoxNumberText(std::string text);

// The number check of the data editors: each field, in the order given,
// must be blank or one single-precision number read whole. The first that
// is not is refused in the number box by its name, every field keeping its
// text, and false returned.
struct NamedNumberField {
  ControlId id;
  const char* name;
};
bool CheckNumberFields(VDialog& dialog, const std::vector<NamedNumberField>& fields);

class Cwm_REDOXDATBaseDlg : public CSimModalDlg {
 public:
  Cwm_REDOXDATBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserStatic m_LabelCommentEn;
  CUserEdit m_CommentEn;
  CUserStatic m_LabelCommentNo;
  CUserEdit m_CommentNo;
  CUserStatic m_LabelEquation;
  CUserEdit m_Equation;
  CUserEdit m_Potential;
  CUserEdit m_Temperature;
  CUserListBox m_List;
  CUserButton m_GroupEdit;
  CUserButton m_GroupAdd;
  CUserButton m_Before;
  CUserButton m_After;
  CUserButton m_Replace;
  CUserButton m_Delete;
  CUserButton m_Erase;
  CUserButton m_Close;
  CUserStatic m_Labels[6];  // "E", "o", "V", "Temp. :", "o", "C"
};

class Cwm_REDOXDATDlg : public Cwm_REDOXDATBaseDlg {
 public:
  Cwm_REDOXDATDlg(const char* templateName, VWindow* parent);
  ~Cwm_REDOXDATDlg() override;

  int UserInit() override;

  // Handlers.
  void CheckRedoxRecordBefore();
  void CheckRedoxRecordAfter();
  void CheckRedoxRecordReplace();
  void WriteRedoxDataDelete();
  void LoadRedoxRecord();
  void EraseFields();

 private:
  void CheckRedoxRecord(RecordOperation op);
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
