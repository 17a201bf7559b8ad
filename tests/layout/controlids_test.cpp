// The check every window test program runs under (tests/missingcontrols.h),
// on a sample window opened with no driver: code that looks for a control
// by an id its window's template does not hold fails the running test,
// naming the dialog, the language and the id, whichever call looked, also
// after a tour's hooks came and went; a control the template holds, "no
// control" and a test's own look-up pass.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/elements.h"
#include "missingcontrols.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/dialogtour.h"
#include "tooltest.h"

TEST(MissingControlCheck, ALookupOfAnIdTheTemplateDoesNotHoldFailsNamingIt) {
  EnsureApplication();
  const char kTemplate[] = R"(# the control id check's own sample
dialog IDSAMPLE
rect 0 0 100 40
style popup caption sysmenu modalframe
caption "Sample"
font 8 "Helv"
control 101 text 4 4 90 9 "Held"
control 103 auto-check 4 20 90 9 "Check"
)";
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &error)) << error;
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageEnglish);
  // A tour of the layout tests leaves the check in when its hooks go.
  InstallTourHooks(nullptr, nullptr);
  RemoveTourHooks();
  {
    VDialog dialog;
    ASSERT_TRUE(dialog.CreateForTest("IDSAMPLE", nullptr));
    dialog.SetDlgItemText(ControlIdFromNumber(101), "Still held");
    dialog.CheckDlgButton(ControlIdFromNumber(103), 1);
    EXPECT_EQ(dialog.GetDlgItem(kNoControl), nullptr);
    EXPECT_NONFATAL_FAILURE(dialog.SetDlgItemText(ControlIdFromNumber(102), "Drifted"),
                            "IDSAMPLE (en) looks for control 102, which its template does not hold");
    EXPECT_NONFATAL_FAILURE(dialog.IsDlgButtonChecked(ControlIdFromNumber(104)),
                            "IDSAMPLE (en) looks for control 104");
    {
      TestControlLookup own;
      EXPECT_EQ(dialog.GetDlgItem(ControlIdFromNumber(102)), nullptr);
    }
    dialog.DestroyWindow();
    ProcessPendingEvents();
  }
  UnregisterDialogTemplate("IDSAMPLE");
}
