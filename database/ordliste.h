// The dictionary ("ORDLISTE"): chemical words with an explanation of each,
// one file per language, looked up by a double-click and maintained with
// the shared record-list editor.
//
// Dictionary record (dats\datfiles\atomdata\enoliste.dat in English,
// nooliste.dat in Norwegian), the lines after the "\" marker:
//   1 the word (the list key, at most 251 characters, compared without
//     regard to letter case)
//   2 empty
//   3 the explanation, its line breaks stored as LINE_BREAK_MARK (at most
//     30006 characters as taken from its field)
//   4 to 9 empty
// The last record is followed by a lone "\" line. Deleting the only word
// leaves one empty record.
#pragma once

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_ORD_ERASE{100};
inline constexpr ControlId IDC_ORD_GROUP_EDIT{101};
inline constexpr ControlId IDC_ORD_LABEL_WORD{102};
inline constexpr ControlId IDC_ORD_GROUP_ADD{105};
inline constexpr ControlId IDC_ORD_LIST{10120};
inline constexpr ControlId IDC_ORD_DELETE{10144};
inline constexpr ControlId IDC_ORD_WORD{10165};
inline constexpr ControlId IDC_ORD_EXPLANATION{10166};
inline constexpr ControlId IDC_ORD_BEFORE{10173};
inline constexpr ControlId IDC_ORD_AFTER{10174};
inline constexpr ControlId IDC_ORD_REPLACE{10179};

// The dictionary file of the current language (system name).
const char* DictionaryPath();

// The record layout of the dictionary for the shared list editor, with the
// file of the current language.
RecordEditorConfig DictionaryEditorConfig();

class Cwm_ORDLISTEBaseDlg : public CSimModalDlg {
 public:
  Cwm_ORDLISTEBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  CUserEdit m_Word;
  CUserEdit m_Explanation;
  CUserButton m_Before;
  CUserButton m_After;
  CUserButton m_Replace;
  CUserButton m_Delete;
  CUserButton m_Erase;
  CUserButton m_GroupEdit;
  CUserButton m_GroupAdd;
  CUserStatic m_LabelWord;
  CUserButton m_Close;
};

class Cwm_ORDLISTEDlg : public Cwm_ORDLISTEBaseDlg {
 public:
  Cwm_ORDLISTEDlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  // Handlers.
  void LoadDictionaryList();
  void AddDictionaryWordBefore();
  void AddDictionaryWordAfter();
  void AddDictionaryWordReplace();
  void WriteDictionary();  // Delete
  void ShowDictionaryEntry();
  void EraseFields();

 private:
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
