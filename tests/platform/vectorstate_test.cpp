// Control comes back from Qt into our code with the upper halves of the
// vector registers clean: Qt's AVX2 fill leaves them in use, and every SSE
// instruction of ours (the maths library's among them) then pays for them
// on processors that track that state.
#if defined(__x86_64__) || defined(__i386__)
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cpuid.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

// Whether the processor marks the upper halves of YMM0-15 as in use (bit 2
// of XGETBV(1)); nothing where it cannot tell.
std::optional<bool> UpperHalvesInUse() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & 4)) return std::nullopt;
  unsigned lo = 0, hi = 0;
  asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (lo & 4) != 0;
}

// Leaves them in use, as Qt's AVX2 fill does.
__attribute__((target("avx"))) void DirtyUpperHalves() {
  asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}

#define REQUIRE_STATE_READABLE() \
  if (!UpperHalvesInUse()) GTEST_SKIP() << "the processor does not report the state"

TEST(VectorState, DrawingReturnsWithCleanUpperHalves) {
  REQUIRE_STATE_READABLE();
  EnsureApplication();
  VBitmap image(200, 100, 0xFFFFFF);
  VBitmap picture(20, 20, 0x00FF00);
  VImageDC dc(image);
  const VPoint points[] = {{10, 10}, {90, 20}, {50, 80}};
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"new bitmap", [] { VBitmap fresh(300, 200, 0x808080); }},
      {"wide line",
       [&] {
         dc.SelectPen(PS_SOLID, 2, 0);
         dc.MoveTo(0, 0);
         dc.LineTo(150, 90);
       }},
      {"wide polyline",
       [&] {
         dc.SelectPen(PS_SOLID, 3, 0);
         dc.Polyline(points, 3);
       }},
      {"polygon",
       [&] {
         dc.SelectSolidBrush(0xFF0000);
         dc.Polygon(points, 3);
       }},
      {"rectangle",
       [&] {
         dc.SelectSolidBrush(0x0000FF);
         dc.Rectangle(20, 20, 180, 90);
       }},
      {"ellipse",
       [&] {
         dc.SelectSolidBrush(0x00FFFF);
         dc.Ellipse(10, 10, 190, 95);
       }},
      {"solid fill",
       [&] {
         dc.FillSolidRect({5, 5, 150, 60}, 0x123456);
       }},
      {"brush fill",
       [&] {
         dc.SelectSolidBrush(0x654321);
         dc.FillRect({5, 5, 150, 60});
       }},
      {"text", [&] { dc.TextOut(5, 5, "Best fit y = 3 exp(0.2 x)"); }},
      {"bit block", [&] { dc.BitBlt(30, 30, 20, 20, picture, 0, 0, SRCCOPY); }},
      {"stretched block", [&] { dc.StretchBlt(30, 30, 60, 40, picture, 0, 0, 20, 20, SRCCOPY); }},
  };
  for (const auto& [name, call] : calls) {
    call();
    EXPECT_EQ(UpperHalvesInUse(), false) << name;
  }
}

const char kTemplate[] = R"(# a dialog whose handlers note the state they start in
dialog VSTATE
rect 20 10 200 120
style popup caption sysmenu modalframe
caption "Vector state"
font 8 "Helv"
control 100 button 10 90 40 12 "Go"
)";
inline constexpr ControlId IDC_VSTATE_GO{100};

class Probe : public VDialog {
 public:
  std::set<std::string> ran, dirty;  // dirty: found the upper halves in use
  void Note(const char* where) {
    ran.insert(where);
    if (UpperHalvesInUse().value_or(false)) dirty.insert(where);
  }
  void OnPaint(VDC& dc, const VRect&) override {
    Note("paint");
    dc.SelectSolidBrush(0x00FF00);
    dc.Ellipse(10, 10, 120, 80);
    Note("paint after a fill");
  }
  void OnCommand(ControlId id, int code) override {
    if (id == IDC_VSTATE_GO) Note("button");
    VDialog::OnCommand(id, code);
  }
  void OnTimer(int) override { Note("timer"); }
  void OnLButtonDown(unsigned, int, int) override { Note("mouse"); }
};

TEST(VectorState, HandlersStartAndCallsThatPaintReturnClean) {
  REQUIRE_STATE_READABLE();
  EnsureApplication();
  std::string err;
  ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
  Probe d;
  ASSERT_TRUE(d.CreateForTest("VSTATE", nullptr));
  d.ShowWindow(SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d.Widget()));

  DirtyUpperHalves();
  d.Invalidate();
  d.UpdateWindow();  // the real paint, through Qt's paint event
  EXPECT_EQ(UpperHalvesInUse(), false) << "after UpdateWindow";

  DirtyUpperHalves();
  QTest::mousePress(d.Widget(), Qt::LeftButton, {}, QPoint(150, 30));
  QTest::mouseRelease(d.Widget(), Qt::LeftButton, {}, QPoint(150, 30));

  DirtyUpperHalves();
  auto* button = qobject_cast<QAbstractButton*>(d.GetDlgItem(IDC_VSTATE_GO)->Widget());
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);

  d.SetTimer(1, 1);
  DirtyUpperHalves();
  // A loaded machine may run the timer late: wait for it, not for a time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.ran.count("timer") > 0; }, 10000)) << "the timer never ran";
  d.KillTimer(1);

  DirtyUpperHalves();
  d.Invalidate();
  ProcessPendingEvents();
  EXPECT_EQ(UpperHalvesInUse(), false) << "after ProcessPendingEvents";

  EXPECT_EQ(d.ran, (std::set<std::string>{"paint", "paint after a fill", "mouse", "button", "timer"}));
  EXPECT_EQ(d.dirty, std::set<std::string>{});
  d.DestroyWindow();
}

}  // namespace

#endif  // x86
