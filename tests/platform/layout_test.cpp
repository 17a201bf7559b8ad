// How dialogs look: group boxes, static texts, tab stops, the fixed-pitch
// face, the help key and the rendering of a whole dialog.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/controlid.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;

// Dialog units: x 1.5, y 1.625 pixels.
//   200  black rectangle 10..40 x 20..36 DU = pixels 15..60 x 33..59, listed
//        before the group box that surrounds it
//   201  group box 4..84 x 4..54 DU = pixels 6..126 x 7..88, title "Gruppe"
//   202  group box 100..120 x 4..30 DU = pixels 150..180 x 7..49, a title
//        three times wider than the box
//   203  multi-line edit
//   204  one-line caption box 64 x 8 DU in the dialog's "Helv" font
//   205  one-line box 164 x 19 DU for a 32-pixel bold title
//   206  one-line edit
//   207  list with tab stops 130..230 x 80..120 DU = pixels 195..345 x 130..195
//   208  list without them
//   209  disabled edit without a border 60..120 x 110..122 DU = 90..180 x 178..198
//   210  a small caption (bold 11 pixels in the tools), 6..156 x 146..161
const char kTemplate[] = R"(# looks of group boxes and texts
dialog PFLAYOUT
rect 0 0 300 140
style popup caption sysmenu modalframe
caption "Utseende"
font 8 "Helv"
control 200 rect-black 10 20 30 16 ""
control 201 group 4 4 80 50 "Gruppe"
control 202 group 100 4 20 26 "Mmmmmmmmmmmmmmmmmm"
control 203 edit 130 4 80 40 "" multiline want-return vscroll
control 204 text 0 60 64 8 "Molecular Calculator"
control 205 text 100 60 164 19 " VALDRO Studie"
control 206 edit 10 110 40 12 "" border
control 207 list 130 80 100 40 "" border use-tabstops
control 208 list 240 80 50 40 "" border
control 209 edit 60 110 60 12 "" readonly disabled
control 210 text 4 90 100 9 "Edit list box"
)";
inline constexpr ControlId IDC_PFL_GROUP{201};
inline constexpr ControlId IDC_PFL_RETURN_EDIT{203};
inline constexpr ControlId IDC_PFL_TITLE{205};
inline constexpr ControlId IDC_PFL_EDIT{206};
inline constexpr ControlId IDC_PFL_TAB_LIST{207};
inline constexpr ControlId IDC_PFL_LIST{208};
inline constexpr ControlId IDC_PFL_READONLY_EDIT{209};
inline constexpr ControlId IDC_PFL_LABEL{210};

// The tools' caption and title font.
VFontSpec ArialBold(int height) {
  VFontSpec f;
  f.face = "Arial";
  f.height = height;
  f.weight = 700;
  f.pitchAndFamily = 34;
  return f;
}

class Probe : public VDialog {
 public:
  std::vector<std::pair<ControlId, int>> commands;
  void OnCommand(ControlId id, int code) override {
    commands.emplace_back(id, code);
    VDialog::OnCommand(id, code);
  }
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    std::string err;
    ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
    ASSERT_TRUE(d.CreateForTest("PFLAYOUT", nullptr));
  }
  void TearDown() override {
    d.DestroyWindow();
    SetApplicationCommandHandler(nullptr);
    ProcessPendingEvents();
  }
  // Pixels darker than mid grey in a rectangle (text ink, black lines).
  // A background colour with a solid brush of the same colour.
  static VControlColors SolidColors(ColorRef c) {
    VControlColors colors;
    colors.useBkColor = true;
    colors.bkColor = c;
    colors.brush = VControlColors::Solid;
    colors.brushColor = c;
    return colors;
  }
  static int Ink(const VBitmap& b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        ColorRef c = b.GetPixel(x, y);
        if (c != 0xFFFFFFFF && RgbRed(c) + RgbGreen(c) + RgbBlue(c) < 3 * 0x60) ++n;
      }
    return n;
  }
  Probe d;
};

}  // namespace

TEST_F(LayoutTest, RenderingShowsTheControlsThatPaintingLeavesOut) {
  VBitmap painted(d.GetClientRect().Width(), d.GetClientRect().Height(), d.BackgroundColor());
  VImageDC dc(painted);
  d.PaintInto(dc);
  EXPECT_EQ(painted.GetPixel(37, 46), d.BackgroundColor());  // the dialog's own paint only

  VBitmap all = d.RenderWithControls();
  ASSERT_EQ(all.Width(), DialogUnitsToPixelsX(300));
  ASSERT_EQ(all.Height(), DialogUnitsToPixelsY(140));
  EXPECT_EQ(all.GetPixel(37, 46), kBlack);  // the black rectangle in its place
  EXPECT_EQ(all.GetPixel(15, 33), kBlack);  // its corners
  EXPECT_EQ(all.GetPixel(59, 58), kBlack);
  EXPECT_NE(all.GetPixel(61, 46), kBlack);
}

TEST_F(LayoutTest, GroupBoxDrawsFrameAndTitleOnlyAndShowsWhatIsInside) {
  // The framework colours a group box like every button: a solid brush.
  VControlColors colors = SolidColors(kWhite);
  colors.useBkMode = true;
  colors.bkMode = TRANSPARENT;
  d.GetDlgItem(IDC_PFL_GROUP)->SetColors(colors);
  VBitmap b = d.RenderWithControls();

  // The rectangle listed before the group box is not covered by it.
  EXPECT_EQ(b.GetPixel(37, 46), kBlack);
  // Inside, away from the rectangle and the frame: the dialog's background.
  EXPECT_EQ(b.GetPixel(100, 70), d.BackgroundColor());
  EXPECT_EQ(b.GetPixel(20, 75), d.BackgroundColor());
  // The frame: a line on the left edge below the title, and one at the bottom.
  EXPECT_NE(b.GetPixel(6, 60), d.BackgroundColor());
  EXPECT_NE(b.GetPixel(60, 87), d.BackgroundColor());
  // The title: text on the control's own (white) background, at the top left.
  EXPECT_GT(Ink(b, 6, 7, 126, 22), 10);
  int white = 0;
  for (int x = 14; x < 50; ++x) white += b.GetPixel(x, 8) == kWhite;
  EXPECT_GT(white, 20);
  // Right of the title the top edge is a frame line, not title background.
  EXPECT_NE(b.GetPixel(110, 8), kWhite);
}

TEST_F(LayoutTest, GroupTitleWiderThanItsBoxIsDrawnAndClipped) {
  VBitmap b = d.RenderWithControls();
  // Box pixels 150..180: the title's letters are there ...
  EXPECT_GT(Ink(b, 152, 7, 180, 20), 15);
  // ... and nothing of it spills beyond the box.
  EXPECT_EQ(Ink(b, 181, 7, 194, 20), 0);
}

TEST_F(LayoutTest, MultiLineEditsHaveTabStopsEvery32DialogUnits) {
  VControl* e = d.GetDlgItem(IDC_PFL_RETURN_EDIT);
  EXPECT_EQ(e->TabStopWidth(), 48);
  e->SetTabStopWidth(64);  // a tool's own distance
  EXPECT_EQ(e->TabStopWidth(), 64);
  e->SetTabStopWidth(0);  // back to the default
  EXPECT_EQ(e->TabStopWidth(), 48);
  EXPECT_EQ(d.GetDlgItem(IDC_PFL_EDIT)->TabStopWidth(), 0);  // one-line edits have none
}

TEST_F(LayoutTest, ListsThatUseTabStopsExpandTabsEvery32DialogUnits) {
  VControl* list = d.GetDlgItem(IDC_PFL_TAB_LIST);
  EXPECT_EQ(list->TabStopWidth(), 48);
  EXPECT_EQ(d.GetDlgItem(IDC_PFL_LIST)->TabStopWidth(), 0);
  list->AddString("\tW");
  EXPECT_EQ(list->GetItemText(0), "\tW");  // the line keeps its tab
  VBitmap b = d.RenderWithControls();
  // The first line: nothing before the stop, the letter just after it.
  EXPECT_EQ(Ink(b, 200, 132, 240, 146), 0);
  EXPECT_GT(Ink(b, 243, 132, 262, 146), 5);
  list->SetTabStopWidth(96);
  b = d.RenderWithControls();
  EXPECT_EQ(Ink(b, 200, 132, 288, 146), 0);
  EXPECT_GT(Ink(b, 291, 132, 310, 146), 5);
}

TEST_F(LayoutTest, EditsWithoutBorderHaveNoFrameAndDisabledTextStaysReadable) {
  d.SetDlgItemText(IDC_PFL_READONLY_EDIT, "1535.0000");
  d.GetDlgItem(IDC_PFL_READONLY_EDIT)->SetColors(SolidColors(kLightGrey));
  VBitmap b = d.RenderWithControls();
  // Pixels that are not the light-grey background.
  auto marked = [&b](int left, int top, int right, int bottom, int darkerThan = 0xC0) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (RgbRed(b.GetPixel(x, y)) < darkerThan) ++n;
    return n;
  };
  EXPECT_EQ(marked(90, 178, 91, 198), 0);          // no left frame line
  EXPECT_GT(marked(92, 180, 170, 196), 10);        // the text
  EXPECT_GT(marked(92, 180, 170, 196, 0x90), 10);  // ... in the system's grey, not Qt's faint one
  EXPECT_GT(marked(15, 180, 16, 196), 0);          // 206 has its border
}

TEST_F(LayoutTest, OneLineCaptionsKeepEveryWordOnTheirLine) {
  VBitmap b = d.RenderWithControls();
  // 204: 0..96 x 98..111 pixels; "Calculator" lies in the right half.
  EXPECT_GT(Ink(b, 50, 98, 96, 111), 20);
  // 205, " VALDRO Studie" in bold 32-pixel Arial: 150..396 x 98..129;
  // "Studie" lies right of the middle.
  d.GetDlgItem(IDC_PFL_TITLE)->SetFont(ArialBold(-32));
  b = d.RenderWithControls();
  EXPECT_GT(Ink(b, 290, 98, 396, 129), 100);
}

TEST(Fonts, HelvCaptionsFitTheBoxesLaidOutForThem) {
  // Start-page captions in "Helv" at 8 points (character height 11) and the
  // widths of their boxes in dialog units.
  VBitmap surface(10, 10);
  VImageDC dc(surface);
  VFontSpec helv;
  helv.face = "Helv";
  helv.height = -11;
  dc.SelectFont(helv);
  const struct {
    const char* text;
    int widthDu;
  } captions[] = {
      {"Molecular Calculator", 64},  {"Molecular 3-D Viewer", 69},  {"Inorganic Compounds", 71},
      {"& Calculations", 44},        {"Electrochemistry", 52},      {"  Thermochemistry", 57},
      {"Fortynningskalkulator", 67}, {" 3-D Molekylframviser", 69}, {"       Kjemikalies\xF8k", 71},
  };
  for (const auto& c : captions)
    EXPECT_LE(dc.GetTextExtent(c.text).cx, DialogUnitsToPixelsX(c.widthDu)) << c.text;
  // Same character height as Arial, narrower letters.
  VFontSpec arial = helv;
  arial.face = "Arial";
  dc.SelectFont(arial);
  int arialWidth = dc.GetTextExtent("Molecular Calculator").cx;
  dc.SelectFont(helv);
  EXPECT_LT(dc.GetTextExtent("Molecular Calculator").cx, arialWidth);
  EXPECT_EQ(dc.GetTextExtent("Mg").cy, [&] {
    dc.SelectFont(arial);
    return dc.GetTextExtent("Mg").cy;
  }());
}

TEST(Fonts, FixedsysHasAnEightPixelAdvanceAtEveryHeight) {
  VBitmap surface(10, 10);
  VImageDC dc(surface);
  for (int height : {-12, -11, 0, 15}) {
    VFontSpec f;
    f.face = "Fixedsys";
    f.height = height;
    f.pitchAndFamily = 49;
    dc.SelectFont(f);
    EXPECT_EQ(dc.GetTextExtent("0123456789").cx, 80) << height;
    EXPECT_EQ(dc.GetTextExtent("iiiiiWWWWW").cx, 80) << height;
    EXPECT_LE(dc.GetTextExtent("Mg").cy, 15) << height;
  }
}

TEST_F(LayoutTest, F1SendsTheHelpCommandFromAnyControl) {
  std::vector<int> routed;
  SetApplicationCommandHandler([&routed](int id) {
    routed.push_back(id);
    return true;
  });
  d.GetDlgItem(IDC_PFL_EDIT)->UserFocus();
  d.GetDlgItem(IDC_PFL_EDIT)->UserKey(VK_F1);
  d.GetDlgItem(IDC_PFL_RETURN_EDIT)->UserKey(VK_F1);  // a multi-line edit does not keep it
  std::vector<std::pair<ControlId, int>> help;
  for (const auto& c : d.commands)
    if (c.first == ControlIdFromNumber(ID_HELP)) help.push_back(c);
  const std::pair<ControlId, int> kHelp(ControlIdFromNumber(ID_HELP), NOTIFY_CLICKED);
  EXPECT_EQ(help, (std::vector<std::pair<ControlId, int>>{kHelp, kHelp}));
  // The dialog has no handler of its own: the application gets it.
  EXPECT_EQ(routed, (std::vector<int>{0xE146, 0xE146}));
  // Enter and Esc still do what they did.
  d.commands.clear();
  d.GetDlgItem(IDC_PFL_EDIT)->UserKey(VK_ESCAPE);
  ASSERT_FALSE(d.commands.empty());
  EXPECT_EQ(d.commands.back().first, IDC_CANCEL);
}

TEST_F(LayoutTest, InvalidatedRectanglesAreKeptUntilThePaint) {
  VBitmap image(10, 10);
  VImageDC dc(image);
  d.PaintInto(dc);
  EXPECT_TRUE(d.InvalidatedRects().empty());
  d.InvalidateRect({0, 130, 635, 426});
  d.Invalidate();
  ASSERT_EQ(d.InvalidatedRects().size(), 2u);
  EXPECT_EQ(d.InvalidatedRects()[0].top, 130);
  EXPECT_EQ(d.InvalidatedRects()[0].right, 635);
  EXPECT_EQ(d.InvalidatedRects()[1].right, d.GetClientRect().right);
  d.PaintInto(dc);
  EXPECT_TRUE(d.InvalidatedRects().empty());
}

TEST_F(LayoutTest, SmallBoldCaptionsKeepTheirWordSpaces) {
  d.GetDlgItem(IDC_PFL_LABEL)->SetFont(ArialBold(-11));
  VBitmap b = d.RenderWithControls();
  VRect r = d.GetDlgItem(IDC_PFL_LABEL)->RectInDialog();
  // Columns of the caption with ink in them, then the gaps between them.
  std::vector<bool> ink;
  for (int x = r.left; x < r.right; ++x) ink.push_back(Ink(b, x, r.top, x + 1, r.bottom) > 0);
  std::vector<int> gaps;
  int first = -1, run = 0;
  for (int x = 0; x < static_cast<int>(ink.size()); ++x) {
    if (ink[x]) {
      if (first >= 0 && run > 0) gaps.push_back(run);
      if (first < 0) first = x;
      run = 0;
    } else if (first >= 0) {
      ++run;
    }
  }
  // The two blanks are the only gaps of three clear columns or more; the
  // letters of a word stand closer.
  int wide = 0;
  for (int g : gaps) wide += g >= 3;
  EXPECT_EQ(wide, 2);
}

TEST_F(LayoutTest, LineCountOfAWrappingEditCountsTheLinesShown) {
  VControl* e = d.GetDlgItem(IDC_PFL_RETURN_EDIT);  // 120 pixels wide, wraps at blanks
  e->SetWindowText("one\r\ntwo\r\nthree");
  EXPECT_EQ(e->GetLineCount(), 3);
  e->SetWindowText("Sodium chloride dissolves in water and the solution conducts electricity\r\nend");
  EXPECT_GE(e->GetLineCount(), 4);
}
