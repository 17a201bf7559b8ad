/*
 * Fills a combo with the record keys of a data file and copies one record's fields into a dialog.
 * Both functions take field 1 of each record as its key and cut every text to the same maxChars.
 */
#include "equilibria/eqforms.h"

#include <utility>

#include "core/datafile.h"
#include "core/elements.h"
#include "shell/recordfile.h"

void FillRecordKeyCombo(CSimDialog& dialog, CUserComboBox& combo, const char* dataFile, std::size_t maxChars,
                        bool& unreadableSaid, bool& listCutSaid) {
  // The typed text is saved before the list is emptied and set back after it is refilled, so a
  // refill keeps what the user typed.
  const std::string kept = combo.GetWindowText().substr(0, maxChars);
  combo.ResetContent();
  std::vector<std::string> lines;
  ReadListFile(&dialog, dataFile, lines, IsEnglish(), "VALDRO", &unreadableSaid);
  RecordFile file;
  file.SetLines(std::move(lines));
  // The rows a list holds, each cut to what the field takes.
  combo.AddStrings(ListEntries(file, 1, maxChars));
  combo.SetWindowText(kept);
  SayListCut(&dialog, dataFile, file.RecordCount(), IsEnglish(), "VALDRO", listCutSaid);
}

void ShowRecordByKey(VDialog& dialog, const char* dataFile, const std::string& key, std::size_t maxChars,
                     std::initializer_list<std::pair<int, ControlId>> fields) {
  RecordFile file;
  file.Read(DataPath(dataFile));
  for (std::size_t k = 0; k < file.RecordCount(); ++k) {
    // Only the first match is shown. The field is cut but the key is not, so a key longer than
    // maxChars never matches and leaves the dialog unchanged.
    if (file.Field(k, 1).substr(0, maxChars) != key) continue;
    for (const auto& [line, id] : fields) dialog.SetDlgItemText(id, file.Field(k, line).substr(0, maxChars));
    return;
  }
}
