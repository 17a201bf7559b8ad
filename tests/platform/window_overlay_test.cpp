// Drawing on a window outside a paint (the inverting focus rectangle of a
// rubber band) and the set-cursor moment naming the control under the
// pointer, with real input events through the widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controlidprint.h"
#include "core/controlid.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

const char kTemplate[] = R"(dialog PFOVERLAY
rect 0 0 200 120
style popup caption sysmenu modalframe
caption "Overlay"
font 8 "Helv"
control 101 edit 10 10 80 12 "" border
control 106 button 100 10 40 12 "Knapp"
control 2 button 150 100 36 12 "Lukk" hidden
)";
inline constexpr ControlId IDC_PFO_EDIT{101};
inline constexpr ControlId IDC_PFO_BUTTON{106};

class CursorProbe : public VDialog {
 public:
  std::vector<ControlId> cursorIds;
  void OnSetCursor() override { cursorIds.push_back(CursorControlId()); }
};

class WindowOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    std::string err;
    ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
    ASSERT_TRUE(d.CreateForTest("PFOVERLAY", nullptr));
  }
  void TearDown() override { d.DestroyWindow(); }
  CursorProbe d;
};

int DarkPixels(const VBitmap& b, const VRect& r) {
  int n = 0;
  for (int x = r.left; x < r.right; ++x) {
    n += b.GetPixel(x, r.top) == 0;
    n += b.GetPixel(x, r.bottom - 1) == 0;
  }
  return n;
}

TEST_F(WindowOverlayTest, FocusRectangleOutsideAPaintTogglesOnTheShownImage) {
  const VRect band{20, 20, 120, 80};
  d.DrawFocusRectOnWindow(band);  // nothing shown yet: nothing happens
  EXPECT_TRUE(d.ShownImage().IsNull());
  d.SetShownImage(VBitmap(200, 150, 0xFFFFFF));
  d.DrawFocusRectOnWindow(band);
  const int dark = DarkPixels(d.ShownImage(), band);
  EXPECT_GT(dark, 40);                                    // a dotted outline
  EXPECT_LT(dark, 200);                                   // with gaps
  EXPECT_EQ(d.ShownImage().GetPixel(70, 50), 0xFFFFFFu);  // the inside stays
  EXPECT_TRUE(d.TakeOverlayOnly());
  d.DrawFocusRectOnWindow(band);
  EXPECT_EQ(DarkPixels(d.ShownImage(), band), 0);
  // An invalidation asks for a whole paint again.
  d.DrawFocusRectOnWindow(band);
  d.Invalidate();
  EXPECT_FALSE(d.TakeOverlayOnly());
}

TEST_F(WindowOverlayTest, SetCursorNamesTheControlUnderThePointer) {
  d.GetDlgItem(IDC_PFO_BUTTON)->UserHover();
  ASSERT_FALSE(d.cursorIds.empty());
  EXPECT_EQ(d.cursorIds.back(), IDC_PFO_BUTTON);
  d.GetDlgItem(IDC_PFO_EDIT)->UserHover();
  EXPECT_EQ(d.cursorIds.back(), IDC_PFO_EDIT);
  d.UserMouseMove(5, 5);
  EXPECT_EQ(d.cursorIds.back(), kNoControl);
}

}  // namespace
