// Helpers the calculator windows of this folder share: binding a row of
// control objects by id, the whole-text number check of their fields, and
// the formula list read from a record file.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/service.h"

// One new control object per id, bound in the given order.
template <class T>
void BindControlObjects(std::vector<std::unique_ptr<T>>& objects, std::initializer_list<ControlId> ids,
                        CSimDialog* dialog) {
  for (ControlId id : ids) {
    objects.push_back(std::make_unique<T>());
    objects.back()->SubclassDlgItem(id, dialog);
  }
}

// Refills the combo with field 1 of every record of the data file (each cut
// to maxChars), keeping the text typed in it (cut the same way). A file that
// is there but cannot be read leaves the list empty and is said once a
// window: the read-error box over dialog, unless unreadableSaid, which it
// then sets. A file of more records than the list shows is said once a
// window too (SayListCut, with listCutSaid).
void FillRecordKeyCombo(CSimDialog& dialog, CUserComboBox& combo, const char* dataFile, std::size_t maxChars,
                        bool& unreadableSaid, bool& listCutSaid);

// Copies the fields of the first record whose field 1, cut to maxChars,
// equals key into the dialog: (field number, control id) pairs, each field
// cut to maxChars. Nothing changes when no record matches.
void ShowRecordByKey(VDialog& dialog, const char* dataFile, const std::string& key, std::size_t maxChars,
                     std::initializer_list<std::pair<int, ControlId>> fields);
