/*
 * Carries out each record-list view call by forwarding it to the dialog or its list box that the
 * view was built over.
 */
#include "shell/recordview.h"

#include "platform/app.h"
#include "shell/recordfile.h"

void DialogRecordListView::SetListEntries(const std::vector<std::string>& keys) {
  list_.ResetContent();
  // ListEntries limits the entries to the list's row limit and each to kListEntryChars characters.
  list_.AddStrings(ListEntries(keys));
}

void DialogRecordListView::SelectListEntry(int index) { list_.SetCurSel(index); }

int DialogRecordListView::ListSelection() { return list_.GetCurSel(); }

std::string DialogRecordListView::FieldText(ControlId controlId) { return dialog_.GetDlgItemText(controlId); }

void DialogRecordListView::SetFieldText(ControlId controlId, const std::string& text) {
  dialog_.SetDlgItemText(controlId, text);
}

int DialogRecordListView::ShowMessage(const std::string& text, const std::string& caption, unsigned flags) {
  return ShowMessageBox(&dialog_, text, caption, flags);
}

// Sends the list's own control id with the double-click code through the dialog's command
// dispatch, so the handler the tool mapped for that notification runs.
void DialogRecordListView::ShowSelectedRecord() { dialog_.OnCommand(list_.GetDlgCtrlID(), NOTIFY_DBLCLK); }
