/*
 * Installs, for the whole test run, a hook that fails the running test whenever a dialog looks for
 * an id its template lacks, naming template, language and id.
 */
#include "missingcontrols.h"

#include <gtest/gtest.h>

#include "controlidprint.h"
#include "core/elements.h"
#include "platform/window.h"

namespace {

class MissingControlCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    VDialog::SetMissingControlHook([](const VDialog& dialog, ControlId id) {
      // Look-ups made while a TestControlLookup is alive may miss on purpose and are not counted.
      if (TestControlLookup::Active()) return;
      ADD_FAILURE() << dialog.TemplateName() << " (" << (IsEnglish() ? "en" : "no") << ") looks for " << id
                    << ", which its template does not hold";
    });
  }
  // Clears the hook when the run ends.
  void TearDown() override { VDialog::SetMissingControlHook(nullptr); }
};

// Registered before main runs, so that it is in from the first test on.
[[maybe_unused]] ::testing::Environment* const g_missingControlCheck =
    ::testing::AddGlobalTestEnvironment(new MissingControlCheck);

}  // namespace
