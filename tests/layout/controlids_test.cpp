// The layout tour's check of control ids, on a sample window: while the
// tour's hooks are in, code that looks for a control by an id its
// window's template does not hold fails the test, naming the dialog, the
// language and the id, whichever call looked; a control the template holds
// and "no control" pass. The tour of every dialog in both languages runs
// under the same hooks in the other layout tests.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/elements.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/dialogtour.h"
#include "checkedtour.h"
#include "tooltest.h"

TEST(TourControlIds, ALookupOfAnIdTheTemplateDoesNotHoldFailsNamingIt) {
  EnsureApplication();
  const char kTemplate[] = R"(# the control id check's own sample
dialog TOURIDSAMPLE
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
  InstallCheckedTourHooks();
  {
    VDialog dialog;
    ASSERT_TRUE(dialog.CreateForTest("TOURIDSAMPLE", nullptr));
    dialog.SetDlgItemText(ControlIdFromNumber(101), "Still held");
    dialog.CheckDlgButton(ControlIdFromNumber(103), 1);
    EXPECT_EQ(dialog.GetDlgItem(kNoControl), nullptr);
    EXPECT_NONFATAL_FAILURE(dialog.SetDlgItemText(ControlIdFromNumber(102), "Drifted"),
                            "TOURIDSAMPLE (en) looks for control 102, which its template does not hold");
    EXPECT_NONFATAL_FAILURE(dialog.IsDlgButtonChecked(ControlIdFromNumber(104)),
                            "TOURIDSAMPLE (en) looks for control 104");
    dialog.DestroyWindow();
    ProcessPendingEvents();
  }
  RemoveTourHooks();
  UnregisterDialogTemplate("TOURIDSAMPLE");
}
