// The phrase lists window ("PLAKAT", caption "HURTIGREDIGERING"): lists of
// standard phrases for the sections of the data sheet, one list per
// category. The user selects phrases (several at once), sees them joined in
// the preview and hands them to the data sheet window, which appends them to
// the category's section; adding and removing phrases rewrites the
// category's file at once. Modeless, at most once, in Norwegian only.
#pragma once

#include <string>
#include <vector>

#include "core/controlid.h"
#include "core/datafile.h"
#include "shell/service.h"

class Cwm_PLAKATDlg;

// The one window, null when there is none.
extern Cwm_PLAKATDlg* g_QuickEditWindow;

// What keeps two phrases apart, in the preview and where the data sheet
// appends phrases to a section's text: a line break.
extern const char kPhraseBreak[];

inline constexpr ControlId IDC_QE_PREVIEW{10090};
inline constexpr ControlId IDC_QE_LIST{10091};
inline constexpr ControlId IDC_QE_TRANSFER{10098};
inline constexpr ControlId IDC_QE_CALL_DATASHEET{10097};  // hidden; the transfer presses it
inline constexpr ControlId IDC_QE_REMOVE{10145};
inline constexpr ControlId IDC_QE_BEFORE{10146};
inline constexpr ControlId IDC_QE_NEW_PHRASE{10147};
inline constexpr ControlId IDC_QE_AFTER{10149};
inline constexpr ControlId IDC_QE_CATEGORY_GROUP{100};
inline constexpr ControlId IDC_QE_PREVIEW_LABEL{101};
// The categories' radios, in list order.
inline constexpr ControlId IDC_QE_RISK{10092};
inline constexpr ControlId IDC_QE_SAFETY{10093};
inline constexpr ControlId IDC_QE_HEALTH{10064};
inline constexpr ControlId IDC_QE_FIRE{10063};
inline constexpr ControlId IDC_QE_FIRST_AID{10099};
inline constexpr ControlId IDC_QE_PREVENTION{10100};
inline constexpr ControlId IDC_QE_STORAGE{10095};
inline constexpr ControlId IDC_QE_DISPOSAL{10096};

// One category: its radio button, its file in DATS\datfiles\fastedit\ and the
// data sheet section it feeds.
struct PhraseCategory {
  ControlId radioId;
  const char* file;
  int section;
};
constexpr int kPhraseCategories = 8;
extern const PhraseCategory kPhraseCategoryList[kPhraseCategories];

// Shows the window owned by parent: an existing one is brought to the
// front; otherwise a new one is made. Null (after "Cannot create dialog box
// PLAKAT") when it cannot be made.
Cwm_PLAKATDlg* RunQuickEditDialog(VWindow* parent);

class Cwm_PLAKATBaseDlg : public CSimModelessDlg {
 protected:
  void BindControls() override;
  void StyleControls() override;
  CUserListBox m_List;
  CUserEdit m_Preview;
  CUserButton m_Categories[kPhraseCategories];
  CUserStatic m_PreviewLabel;   // 101
  CUserButton m_CategoryGroup;  // 100
};

class Cwm_PLAKATDlg : public Cwm_PLAKATBaseDlg {
 public:
  Cwm_PLAKATDlg();
  int UserInit() override;
  // Loads the checked category's file into the list; a file that exists
  // but cannot be read leaves the list empty and says so.
  void LoadPhraseList();
  // Hands the preview text to the data sheet window.
  void TransferPhrases();
  // Rewrites the checked category's file: every phrase as it was read (the
  // list shows at most 253 characters of each), with the edit applied.
  // When nothing could be written, the box says why and false is returned
  // (with the cause in *why when it is not null).
  bool SavePhraseList(FileFailure* why = nullptr);

 private:
  const PhraseCategory& Checked() const;
  std::string CheckedName() const;  // the list's system name, as boxes show it
  std::string CheckedPath() const;
  void SelectionChanged();
  void RemovePhrases();
  void AddPhrase(bool after);
  void FillList();                                     // the list from the file, without a box
  void ListPhrases(std::vector<std::string> phrases);  // the list from these phrases
  std::vector<int> SelectedEntries();
  // Saves an edit of the list; when nothing is written, the list shows the
  // phrases before the edit (or, when another window or program changed
  // the file, the file as it now is) with the selected ones selected again.
  void SaveEdit(const std::vector<std::string>& before, const std::vector<int>& selected);
  void ShowReadFailed();
  std::vector<std::string> phrases_;          // the file's lines as read, one per list entry
  std::string shownBytes_;                    // the file as the list was read from it (or written)
  bool readFailed_ = false;                   // the file exists but could not be read
  bool listCutSaid_[kPhraseCategories] = {};  // the box of each list cut was shown
  FileFailure readWhy_ = FileFailure::None;
};
