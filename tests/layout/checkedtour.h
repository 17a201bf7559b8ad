// The tour's hooks for a layout test: message boxes and nested dialogs are
// answered as the tour answers them, and a window's code that looks for a
// control by an id its template does not hold fails the running test,
// naming the dialog, the language and the id.
#pragma once

#include <gtest/gtest.h>

#include "core/elements.h"
#include "shell/dialogtour.h"

inline void InstallCheckedTourHooks() {
  InstallTourHooks(nullptr, [](const MissingControl& missing) {
    ADD_FAILURE() << missing.dialog << " (" << (g_LanguageCode == kLanguageEnglish ? "en" : "no")
                  << ") looks for control " << ControlIdNumber(missing.id)
                  << ", which its template does not hold";
  });
}
