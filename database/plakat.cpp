#include "database/plakat.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "core/storedline.h"
#include "database/datablad.h"
#include "platform/window.h"
#include "shell/looks.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"

Cwm_PLAKATDlg* g_QuickEditWindow = nullptr;
const char kPhraseBreak[] = "\r\n";

const PhraseCategory kPhraseCategoryList[kPhraseCategories] = {
    {IDC_QE_RISK, "rsetn.dat", 1},       {IDC_QE_SAFETY, "ssetn.dat", 2},
    {IDC_QE_HEALTH, "hfare.dat", 3},     {IDC_QE_FIRE, "bfare.dat", 4},
    {IDC_QE_FIRST_AID, "fhjelp.dat", 5}, {IDC_QE_PREVENTION, "ftiltak.dat", 6},
    {IDC_QE_STORAGE, "lagring.dat", 7},  {IDC_QE_DISPOSAL, "destruer.dat", 8},
};

namespace {

constexpr char kTemplateName[] = "PLAKAT";
constexpr char kFolder[] = "dats\\datfiles\\fastedit\\";
constexpr std::size_t kPhraseChars = 253;      // a list line as read
constexpr std::size_t kNewPhraseChars = 251;   // a phrase typed in
constexpr std::size_t kPreviewChars = 30008;   // the joined phrases stay below this
constexpr std::size_t kTransferLimit = 29999;  // preview plus data sheet

}  // namespace

Cwm_PLAKATDlg* RunQuickEditDialog(VWindow* parent) {
  return ShowSingleModeless(g_QuickEditWindow, kTemplateName, parent);
}

VALDRO_REGISTER_MODELESS_DIALOG(RunQuickEditDialog, kTemplateName);

// ---- The generated base ------------------------------------------------------------

void Cwm_PLAKATBaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_QE_LIST, this);
  m_Preview.SubclassDlgItem(IDC_QE_PREVIEW, this);
  for (int i = 0; i < kPhraseCategories; ++i)
    m_Categories[i].SubclassDlgItem(kPhraseCategoryList[i].radioId, this);
  m_PreviewLabel.SubclassDlgItem(IDC_QE_PREVIEW_LABEL, this);
  m_CategoryGroup.SubclassDlgItem(IDC_QE_CATEGORY_GROUP, this);
}

void Cwm_PLAKATBaseDlg::StyleControls() {
  m_List.CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  StyleWhite(m_List, OPAQUE);
  m_Preview.CreateControlFont(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  for (CUserButton& radio : m_Categories) StyleStandard(radio);
  StyleStandard(m_PreviewLabel);
  StyleStandard(m_CategoryGroup);
}

// ---- The window ----------------------------------------------------------------------

Cwm_PLAKATDlg::Cwm_PLAKATDlg() {
  for (const PhraseCategory& c : kPhraseCategoryList) MapCommand(c.radioId, &Cwm_PLAKATDlg::LoadPhraseList);
  MapNotification(IDC_QE_LIST, NOTIFY_SELCHANGE, &Cwm_PLAKATDlg::SelectionChanged);
  MapCommand(IDC_QE_TRANSFER, &Cwm_PLAKATDlg::TransferPhrases);
  MapCommand(IDC_QE_REMOVE, &Cwm_PLAKATDlg::RemovePhrases);
  MapHandler(IDC_QE_BEFORE, NOTIFY_CLICKED, [this] { AddPhrase(false); });
  MapHandler(IDC_QE_AFTER, NOTIFY_CLICKED, [this] { AddPhrase(true); });
  MapHandler(IDC_QE_CALL_DATASHEET, NOTIFY_CLICKED, [this] { ShowDataSheet(this); });
}

int Cwm_PLAKATDlg::UserInit() {
  g_PhraseTransferPending = 0;
  ControlId radio = IDC_QE_RISK;
  for (const PhraseCategory& c : kPhraseCategoryList)
    if (c.section == g_PhraseSection) radio = c.radioId;
  if (radio == IDC_QE_RISK) g_PhraseSection = 1;
  for (const PhraseCategory& c : kPhraseCategoryList) CheckDlgButton(c.radioId, c.radioId == radio ? 1 : 0);
  LoadPhraseList();
  return 1;
}

const PhraseCategory& Cwm_PLAKATDlg::Checked() const {
  for (const PhraseCategory& c : kPhraseCategoryList)
    if (IsDlgButtonChecked(c.radioId)) return c;
  return kPhraseCategoryList[0];
}

std::string Cwm_PLAKATDlg::CheckedName() const { return std::string(kFolder) + Checked().file; }
std::string Cwm_PLAKATDlg::CheckedPath() const { return DataPath(CheckedName()); }

void Cwm_PLAKATDlg::LoadPhraseList() {
  FillList();
  if (readFailed_) ShowReadFailed();
  SayListCut(this, CheckedName(), phrases_.size(), false, EditionCaption(true),
             listCutSaid_[&Checked() - kPhraseCategoryList]);
}

void Cwm_PLAKATDlg::FillList() {
  g_PhraseText.clear();
  SetDlgItemText(IDC_QE_PREVIEW, "");
  g_PhraseSection = Checked().section;
  // The list on show goes before the next is read, so that two files are
  // never held at once.
  ListPhrases({});
  ReadStatus status = ReadStatus::Read;
  ReadFileBytes(CheckedPath(), shownBytes_, &status, &readWhy_);
  readFailed_ = status == ReadStatus::Failed;
  // A list file planted of line ends alone would cost a string and an entry
  // a line: one of more lines than a data file can have is not read.
  std::vector<std::string> phrases;
  if (!readFailed_ && !SplitFileLines(shownBytes_, phrases, &readWhy_)) readFailed_ = true;
  ListPhrases(std::move(phrases));
}

void Cwm_PLAKATDlg::ListPhrases(std::vector<std::string> phrases) {
  phrases_ = std::move(phrases);
  VControl* list = GetDlgItem(IDC_QE_LIST);
  list->ResetContent();
  // The first rows a list holds: an edit keeps the rows shown the file's
  // first phrases, since a phrase goes in at or right after a row shown
  // and every removed phrase is one shown.
  list->AddStrings(ListEntries(phrases_, kPhraseChars));
}

void Cwm_PLAKATDlg::ShowReadFailed() {
  ShowMessageBox(this,
                 "LESEFEIL\n\n" + WithFailureReason("Fraselisten kunne ikke leses", readWhy_, false) +
                     "\nListen kan ikke endres.\n\n" + CheckedName(),
                 EditionCaption(true), MB_OK | MB_ICONERROR);
}

void Cwm_PLAKATDlg::SelectionChanged() {
  VControl* list = GetDlgItem(IDC_QE_LIST);
  g_PhraseText.clear();
  bool tooMuch = false;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (!list->GetItemSel(i)) continue;
    // Each phrase on a line of its own, as the sheet and its page show them.
    const std::string phrase = (g_PhraseText.empty() ? "" : kPhraseBreak) + phrases_[i];
    if (g_PhraseText.size() + phrase.size() < kPreviewChars)
      g_PhraseText += phrase;
    else
      tooMuch = true;
  }
  if (tooMuch)
    ShowMessageBox(this, "TEKSTOVERSKRIDELSE\n\nOverskridelse av lovlig tekstmengde!", EditionCaption(true),
                   MB_OK);
  SetDlgItemText(IDC_QE_PREVIEW, g_PhraseText);
}

void Cwm_PLAKATDlg::TransferPhrases() {
  g_PhraseText = GetDlgItemText(IDC_QE_PREVIEW).substr(0, kTransferLimit);
  if (g_PhraseText.size() + g_DataSheetText.size() > kTransferLimit) {
    ShowMessageBox(this, "TEKSTFELTINNOLD FOR STORT\n\nReduser tekstmengden f\xF8r overf\xF8ring!",
                   EditionCaption(true), MB_OK);
    return;
  }
  g_PhraseTransferPending = 1;
  OnCommand(IDC_QE_CALL_DATASHEET, NOTIFY_CLICKED);
}

void Cwm_PLAKATDlg::RemovePhrases() {
  g_PhraseText.clear();
  VControl* list = GetDlgItem(IDC_QE_LIST);
  const std::vector<std::string> before = phrases_;
  const std::vector<int> selected = SelectedEntries();
  for (int i = list->GetCount() - 1; i >= 0; --i)
    if (list->GetItemSel(i)) {
      list->DeleteString(i);
      phrases_.erase(phrases_.begin() + i);
    }
  SetDlgItemText(IDC_QE_PREVIEW, "");
  list->SetItemSel(-1, false);
  SaveEdit(before, selected);
}

void Cwm_PLAKATDlg::AddPhrase(bool after) {
  g_PhraseText.clear();
  VControl* list = GetDlgItem(IDC_QE_LIST);
  const std::vector<int> selected = SelectedEntries();
  TextLossWatch watch;
  std::string phrase = WithoutControlChars(GetDlgItemText(IDC_QE_NEW_PHRASE)).substr(0, kNewPhraseChars);
  if (!watch.Clean()) {
    ShowMessageBox(this, UnstorableCharactersText(false, watch.Lost()), EditionCaption(true),
                   MB_OK | MB_ICONWARNING);
    return;
  }
  if (selected.size() != 1) {
    ShowMessageBox(this,
                   "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!",
                   EditionCaption(true), MB_OK);
    return;
  }
  const std::vector<std::string> before = phrases_;
  const int at = after ? selected[0] + 1 : selected[0];
  list->InsertString(at, phrase);
  phrases_.insert(phrases_.begin() + at, phrase);
  list->SetItemSel(-1, false);
  SaveEdit(before, selected);
}

bool Cwm_PLAKATDlg::SavePhraseList(FileFailure* failure) {
  // A file that could not be read is never replaced by what the list
  // holds; a failed rewrite leaves the file as it was, and so does one that
  // finds the file changed by another window or program since the list was
  // read.
  if (readFailed_) {
    ShowReadFailed();
    return false;
  }
  const std::string path = CheckedPath();
  FileFailure why = FileFailure::None;
  if (WriteLinesAtomically(path, phrases_, nullptr, &why, shownBytes_)) {
    shownBytes_ = JoinLines(phrases_);
    return true;
  }
  if (failure) *failure = why;
  if (why == FileFailure::Changed)
    ShowMessageBox(this, FileChangedText(false), EditionCaption(true), MB_OK | MB_ICONWARNING);
  else
    ShowMessageBox(this, WriteFailedText(false, why) + "\n\n" + CheckedName(), EditionCaption(true),
                   MB_OK | MB_ICONERROR);
  return false;
}

std::vector<int> Cwm_PLAKATDlg::SelectedEntries() {
  VControl* list = GetDlgItem(IDC_QE_LIST);
  std::vector<int> selected;
  for (int i = 0; i < list->GetCount(); ++i)
    if (list->GetItemSel(i)) selected.push_back(i);
  return selected;
}

void Cwm_PLAKATDlg::SaveEdit(const std::vector<std::string>& before, const std::vector<int>& selected) {
  FileFailure why = FileFailure::None;
  if (SavePhraseList(&why)) return;
  // Nothing was written. A file changed by another window or program is
  // shown as it now is; otherwise the file is as it was and so is the list
  // (a folder that has gone would read as an empty list). The typed phrase
  // stays in its field, and the phrases the edit applied to are selected
  // again where they are still listed, so that the same click saves it.
  if (readFailed_ || why == FileFailure::Changed)
    FillList();
  else
    ListPhrases(before);
  VControl* list = GetDlgItem(IDC_QE_LIST);
  std::vector<bool> taken(phrases_.size(), false);
  for (int old : selected) {
    if (old < 0 || static_cast<std::size_t>(old) >= before.size()) continue;
    int found = -1;
    for (int i = 0; i < static_cast<int>(phrases_.size()); ++i)
      if (!taken[i] && phrases_[i] == before[old] && (found < 0 || std::abs(i - old) < std::abs(found - old)))
        found = i;
    if (found < 0) continue;
    taken[found] = true;
    list->SetItemSel(found, true);
  }
  if (!selected.empty()) SelectionChanged();
}
