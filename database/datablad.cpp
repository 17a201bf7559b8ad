#include "database/datablad.h"

#include <utility>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/plakat.h"
#include "platform/window.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

Cwm_DatabladDlg* g_DataSheetWindow = nullptr;
std::string g_PhraseText;
DataSheetLoss g_DataSheetLoss;

const ControlId kDataSheetFieldIds[kDataSheetSections] = {
    IDC_DB_MEDICAL,   IDC_DB_RISK,       IDC_DB_SAFETY,  IDC_DB_HEALTH,   IDC_DB_FIRE,
    IDC_DB_FIRST_AID, IDC_DB_PREVENTION, IDC_DB_STORAGE, IDC_DB_DISPOSAL, IDC_DB_OTHER};

namespace {

constexpr char kTemplateName[] = "DATABLAD";
constexpr ControlId kFirstLabelId{10220};        // the sections' labels 10220 to 10233
constexpr ControlId kFirstSymbolLabelId{10254};  // the pick lists' labels 10254 to 10256
// A section with appended phrases stays at most this long.
constexpr std::size_t kSectionWithPhrasesChars = 30005;
constexpr std::size_t kSymbolEntryChars = 253;

// What the template button puts into each section.
const char* const kTemplates[kDataSheetSections] = {
    "",
    "",
    "",
    "GENERELT> \xD8YE> SVELGING> INN\xC5NDING> HUDKONTAKT>",
    "",
    "\xD8YE> SVELGING> INN\xC5NDING> HUDKONTAKT>",
    "",
    "",
    "AVFALLSGRUPPE> SPILL/S\xD8L>",
    "",
};

struct SymbolList {
  ControlId listId;
  const char* file;
  std::string* symbol;
  const char* plusCode;  // the list code stored with "x" (D5)
};
const SymbolList kSymbolLists[] = {
    {IDC_DB_HEALTH_LIST, "dats\\datfiles\\fastedit\\fsyhelse.dat", &g_HealthHazardSymbol, "T+"},
    {IDC_DB_FIRE_LIST, "dats\\datfiles\\fastedit\\fsybrann.dat", &g_FireHazardSymbol, "F+"},
    {IDC_DB_ENVIRONMENT_LIST, "dats\\datfiles\\fastedit\\fsymiljo.dat", &g_EnvironmentHazardSymbol, nullptr},
};

}  // namespace

Cwm_DatabladDlg* ShowDataSheet(VWindow* parent) {
  const bool existed = g_DataSheetWindow && g_DataSheetWindow->IsWindow();
  Cwm_DatabladDlg* window = ShowSingleModeless(g_DataSheetWindow, kTemplateName, parent);
  // Bringing a window forward that already has the activation delivers no
  // new activation, so the step runs here: the database window and the
  // phrase lists window rely on it to load a new record or a transfer.
  if (window && existed) window->OnActivate(WA_ACTIVE);
  return window;
}

VALDRO_REGISTER_MODELESS_DIALOG(ShowDataSheet, kTemplateName);

void PackDataSheetText(Cwm_DatabladDlg* window) {
  if (!window) return;
  if (g_DataSheetState == DATASHEET_PACK) {
    DataSheetSections fields;
    TextLossWatch watch;
    for (int k = 0; k < kDataSheetSections; ++k) fields[k] = window->GetDlgItemText(kDataSheetFieldIds[k]);
    // Sections left as they were loaded hand back the text they were
    // loaded from, every byte of it (a field ends a text at a NUL byte), so
    // that a save writes the record's data sheet line as read.
    if (fields == window->loadedFields_) {
      g_DataSheetText = window->loadedText_;
      g_DataSheetWarning = DATASHEET_PACKED_AS_IS;
      g_DataSheetLoss = {};
      return;
    }
    PackedDataSheet packed = PackDataSheetSections(fields);
    for (int k = 0; k < kDataSheetSections; ++k)
      if (packed.removed[k]) window->SetDlgItemText(kDataSheetFieldIds[k], "");
    g_DataSheetText = packed.text;
    g_DataSheetWarning = packed.warning;
    g_DataSheetLoss = {packed.text, watch.Lost()};
  } else if (g_DataSheetState == DATASHEET_LOAD) {
    window->FillSections(SplitDataSheetText(g_DataSheetText));
    window->loadedText_ = g_DataSheetText;
    DataSheetSections& shown = window->loadedFields_.emplace();
    for (int k = 0; k < kDataSheetSections; ++k) shown[k] = window->GetDlgItemText(kDataSheetFieldIds[k]);
  }
}

// ---- The generated base ------------------------------------------------------------

void Cwm_DatabladBaseDlg::BindControls() {
  for (int k = 0; k < kDataSheetSections; ++k) m_Sections[k].SubclassDlgItem(kDataSheetFieldIds[k], this);
  for (int i = 0; i < 14; ++i) m_Labels[i].SubclassDlgItem(ControlIdAfter(kFirstLabelId, i), this);
  for (int i = 0; i < 3; ++i) m_SymbolLabels[i].SubclassDlgItem(ControlIdAfter(kFirstSymbolLabelId, i), this);
  m_HealthList.SubclassDlgItem(IDC_DB_HEALTH_LIST, this);
  m_FireList.SubclassDlgItem(IDC_DB_FIRE_LIST, this);
  m_EnvironmentList.SubclassDlgItem(IDC_DB_ENVIRONMENT_LIST, this);
  m_Clear.SubclassDlgItem(IDC_DB_CLEAR, this);
  m_Templates.SubclassDlgItem(IDC_DB_TEMPLATES, this);
  m_QuickEdit.SubclassDlgItem(IDC_DB_QUICK_EDIT, this);
  m_Ok.SubclassDlgItem(IDC_OK, this);
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

void Cwm_DatabladBaseDlg::StyleControls() {
  for (CUserStatic& label : m_Labels) StyleStandard(label);
  for (CUserStatic& label : m_SymbolLabels) StyleStandard(label);
  for (CUserEdit& section : m_Sections)
    section.CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
}

// ---- The window ----------------------------------------------------------------------

Cwm_DatabladDlg::Cwm_DatabladDlg() {
  for (const SymbolList& list : kSymbolLists) {
    ControlId id = list.listId;
    MapHandler(id, NOTIFY_SELCHANGE, [this, id] { SymbolChosen(id); });
  }
  MapHandler(IDC_DB_CLEAR, NOTIFY_CLICKED, [this] {
    FillSections(DataSheetSections{});
    PackNow();
  });
  MapHandler(IDC_DB_TEMPLATES, NOTIFY_CLICKED, [this] {
    DataSheetSections sections;
    for (int k = 0; k < kDataSheetSections; ++k) sections[k] = kTemplates[k];
    FillSections(sections);
    PackNow();
  });
  MapHandler(IDC_DB_QUICK_EDIT, NOTIFY_CLICKED, [this] { RunQuickEditDialog(this); });
}

int Cwm_DatabladDlg::UserInit() {
  g_PackOpenDataSheet = [] {
    if (g_DataSheetWindow) g_DataSheetWindow->PackNow();
  };
  g_DataSheetState = DATASHEET_LOAD;
  PackDataSheetText(this);
  LoadHazardSymbolLists();
  g_DataSheetState = DATASHEET_IDLE;
  SelectSymbolEntries();
  return 1;
}

void Cwm_DatabladDlg::LoadHazardSymbolLists() {
  // A list cut to the rows a list holds is said once, for the first such.
  bool cutSaid = false;
  for (const SymbolList& list : kSymbolLists) {
    VControl* box = GetDlgItem(list.listId);
    box->ResetContent();
    // A missing list stays empty; an unreadable one is said, once a list.
    std::vector<std::string> lines;
    ReadListFile(this, list.file, lines, false, EditionCaption(false));
    box->AddStrings(ListEntries(lines, kSymbolEntryChars));
    SayListCut(this, list.file, lines.size(), false, EditionCaption(false), cutSaid);
  }
}

void Cwm_DatabladDlg::SelectSymbolEntries() {
  for (const SymbolList& list : kSymbolLists) {
    VControl* box = GetDlgItem(list.listId);
    int chosen = -1;
    for (int i = 0; i < box->GetCount() && chosen < 0; ++i)
      if (StoredHazardCode(HazardEntryCode(box->GetItemText(i))) == *list.symbol) chosen = i;
    box->SetCurSel(chosen);
  }
}

void Cwm_DatabladDlg::SymbolChosen(ControlId listId) {
  for (const SymbolList& list : kSymbolLists) {
    if (list.listId != listId) continue;
    VControl* box = GetDlgItem(listId);
    std::string code = HazardEntryCode(box->GetItemText(box->GetCurSel()));
    if (list.plusCode && code == list.plusCode) code = StoredHazardCode(code);
    *list.symbol = code;
  }
}

void Cwm_DatabladDlg::OnActivate(int) {
  if (g_DataSheetState != DATASHEET_LOAD) g_DataSheetState = DATASHEET_PACK;
  PackDataSheetText(this);
  g_DataSheetState = DATASHEET_IDLE;
  if (g_PhraseTransferPending == 1) {
    if (g_PhraseSection >= 0 && g_PhraseSection < kDataSheetSections) {
      ControlId id = kDataSheetFieldIds[g_PhraseSection];
      std::string text = GetDlgItemText(id).substr(0, kDataSheetTextChars);
      // The phrases begin a line of their own after what the section holds.
      if (HasVisibleChar(text) && !g_PhraseText.empty() && text.back() != '\n') text += kPhraseBreak;
      if (text.size() + g_PhraseText.size() <= kSectionWithPhrasesChars)
        SetDlgItemText(id, text + g_PhraseText);
    }
    g_PhraseTransferPending = 0;
  }
  SelectSymbolEntries();
}

void Cwm_DatabladDlg::OnOK() { PackDataSheetText(this); }

void Cwm_DatabladDlg::OnDestroy() {
  // What was typed since the last activation reaches the database window
  // even when the window closes without losing the activation first.
  if (g_DataSheetState == DATASHEET_IDLE) PackNow();
  CSimModelessDlg::OnDestroy();
  g_DataSheetState = DATASHEET_NO_WINDOW;
  g_PackOpenDataSheet = nullptr;
}

void Cwm_DatabladDlg::PackNow() {
  g_DataSheetState = DATASHEET_PACK;
  PackDataSheetText(this);
  g_DataSheetState = DATASHEET_IDLE;
}

void Cwm_DatabladDlg::FillSections(const DataSheetSections& sections) {
  for (int k = 0; k < kDataSheetSections; ++k) SetDlgItemText(kDataSheetFieldIds[k], sections[k]);
}
