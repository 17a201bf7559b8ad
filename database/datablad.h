// The data sheet window ("DATABLAD", caption "RISIKO/SIKKERHET"): the ten
// sections of the current record's risk and safety data sheet, each in a
// multi-line field, and the record's three hazard symbols chosen from pick
// lists. A modeless window that exists at most once, in Norwegian only. It
// reads and writes no file of the database: it exchanges the text with the
// database window through g_DataSheetText and the three symbol texts, and
// takes phrases from the phrase lists window through g_PhraseText.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "database/datasheet.h"
#include "shell/service.h"

class Cwm_DatabladDlg;

// The window's state (g_DataSheetState, shared with the database window
// through the engine's header): 0 no window, 1 idle, 2 the next activation
// loads the sections from g_DataSheetText, 3 packing the sections into it.
// g_DataSheetWarning tells what the last packing changed
// (DATASHEET_PACKED_AS_IS ... DATASHEET_BOTH).
enum : int { DATASHEET_NO_WINDOW = 0, DATASHEET_IDLE = 1, DATASHEET_LOAD = 2, DATASHEET_PACK = 3 };
// The one window, null when there is none.
extern Cwm_DatabladDlg* g_DataSheetWindow;

// Hand-over from the phrase lists window: the joined phrases and, while
// g_PhraseTransferPending is 1, the wish to append them to section
// g_PhraseSection (settings) at the data sheet window's next activation.
// Other tools may use g_PhraseText as scratch space between operations.
extern std::string g_PhraseText;

inline constexpr ControlId IDC_DB_HEALTH_LIST{10183};
inline constexpr ControlId IDC_DB_FIRE_LIST{10184};
inline constexpr ControlId IDC_DB_ENVIRONMENT_LIST{10253};
inline constexpr ControlId IDC_DB_CLEAR{10072};
inline constexpr ControlId IDC_DB_TEMPLATES{10071};
inline constexpr ControlId IDC_DB_QUICK_EDIT{10088};
// The sections' edit fields.
inline constexpr ControlId IDC_DB_MEDICAL{10060};
inline constexpr ControlId IDC_DB_RISK{10061};
inline constexpr ControlId IDC_DB_SAFETY{10062};
inline constexpr ControlId IDC_DB_FIRE{10063};
inline constexpr ControlId IDC_DB_HEALTH{10064};
inline constexpr ControlId IDC_DB_FIRST_AID{10065};
inline constexpr ControlId IDC_DB_PREVENTION{10066};
inline constexpr ControlId IDC_DB_STORAGE{10067};
inline constexpr ControlId IDC_DB_DISPOSAL{10068};
inline constexpr ControlId IDC_DB_OTHER{10074};
// The edit field of each section 0 to 9.
extern const ControlId kDataSheetFieldIds[kDataSheetSections];

// Shows the window owned by parent: an existing one is brought to the front
// and runs its activation step; otherwise a new one is made. Null (after
// "Cannot create dialog box DATABLAD") when it cannot be made.
Cwm_DatabladDlg* ShowDataSheet(VWindow* parent);

// By the window's state: 3 packs the fields into g_DataSheetText (and sets
// g_DataSheetWarning and g_DataSheetLoss), 2 loads them from it, any other
// state does nothing. A null window does nothing.
void PackDataSheetText(Cwm_DatabladDlg* window);

// What the last packing lost to the code page (characters typed that
// Windows-1252 cannot hold, packed as "?"), with the text it gave: while
// g_DataSheetText is still that text, storing it would store the "?".
struct DataSheetLoss {
  std::string text;
  std::vector<char32_t> lost;
};
extern DataSheetLoss g_DataSheetLoss;

class Cwm_DatabladBaseDlg : public CSimModelessDlg {
 protected:
  void BindControls() override;
  void StyleControls() override;
  CUserEdit m_Sections[kDataSheetSections];
  CUserStatic m_Labels[14];       // the sections' labels
  CUserStatic m_SymbolLabels[3];  // the pick lists' labels
  CUserComboBox m_HealthList;
  CUserComboBox m_FireList;
  CUserComboBox m_EnvironmentList;
  CUserButton m_Clear;
  CUserButton m_Templates;
  CUserButton m_QuickEdit;
  CUserButton m_Ok;
  CUserButton m_Close;
};

class Cwm_DatabladDlg : public Cwm_DatabladBaseDlg {
 public:
  Cwm_DatabladDlg();
  // Loads the sections and fills the three pick lists.
  int UserInit() override;
  // Packs or loads as the state says, appends a pending phrase transfer and
  // selects the symbols' entries (on activation and deactivation alike).
  void OnActivate(int state) override;
  void OnOK() override;  // the hidden OK never closes the window
  void OnDestroy() override;

 private:
  friend void PackDataSheetText(Cwm_DatabladDlg* window);
  void LoadHazardSymbolLists();
  void SelectSymbolEntries();
  void SymbolChosen(ControlId listId);
  void PackNow();
  void FillSections(const DataSheetSections& sections);
  // The text the sections were last loaded from, and what the fields then
  // showed of it, as read back from them.
  std::string loadedText_;
  std::optional<DataSheetSections> loadedFields_;
};
