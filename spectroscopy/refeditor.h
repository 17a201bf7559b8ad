// What the three reference editors (IR ranges, MS fragments, NMR shifts)
// share beside the record-list editor: their looks, the English texts of the
// list operations and the showing of a fetched record.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/controlid.h"
#include "shell/looks.h"
#include "shell/service.h"

// White list and input fields, light-grey labels, group boxes and buttons,
// all in bold Arial.
template <size_t E, size_t L, size_t B>
void StyleReferenceEditor(CUserListBox& list, CUserEdit (&edits)[E], CUserStatic (&labels)[L],
                          CUserButton (&buttons)[B]) {
  StyleWhite(list, OPAQUE);
  ArialBold(list);
  for (CUserEdit& e : edits) {
    StyleWhite(e, OPAQUE);
    ArialBold(e);
  }
  for (CUserStatic& s : labels) {
    StyleStandard(s);
    ArialBold(s);
  }
  for (CUserButton& b : buttons) {
    StyleStandard(b);
    ArialBold(b);
  }
}

// The list operations' buttons, at the same ids in the three editors'
// templates.
inline constexpr ControlId IDC_REF_DELETE{10144};
inline constexpr ControlId IDC_REF_BEFORE{10173};
inline constexpr ControlId IDC_REF_AFTER{10174};
inline constexpr ControlId IDC_REF_REPLACE{10179};

// The English texts of the list operations, the erase button and Close.
void SetEnglishListButtons(VDialog& dialog, ControlId editGroupId, ControlId eraseId);

// Shows the fetched record's lines in their fields: (line, control) pairs,
// line 1 the first after the marker. A record that ends early leaves the
// fields of its missing lines as they were.
void ShowRecordLines(VDialog& dialog, const std::vector<std::string>& fields,
                     const std::vector<std::pair<size_t, ControlId>>& lineFields);
