// Picture buttons and the 3-D face, and how missing pictures are reported.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/controlid.h"
#include "dialogdriver.h"
#include "platform/resources.h"
#include "shell/service.h"

namespace {

// Filling each bitmap with this colour first shows which pixels a draw left untouched.
const ColorRef kMagenta = 0xFF00FF;

// Builds an owner-draw item for a button covering (0, 0, w, h) and drawing into dc.
VDrawItem Item(VDC& dc, int w, int h, int action, int state) {
  VDrawItem it;
  it.ctlType = ODT_BUTTON;
  it.itemAction = action;
  it.itemState = state;
  it.dc = &dc;
  it.rcItem = {0, 0, w, h};
  return it;
}

// A 4 x 3 picture resource, made and registered for the test.
void RegisterPicture(const char* name, int w, int h, ColorRef c) {
  VBitmap b(w, h, c);
  // A folder of its own: other test processes register pictures at the
  // same time.
  std::string folder = (std::filesystem::temp_directory_path() / "valdro-pic-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so folder holds the unique name afterwards;
  // nullptr means no folder was made.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/pic.png";
  ASSERT_TRUE(b.SavePng(path));
  // The PNG is read back into memory and the file and folder are removed, so the resource is
  // registered from bytes, not from a path.
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<unsigned char> bytes;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(ch));
  std::fclose(f);
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
  RegisterBitmapResource(name, bytes);
}

}  // namespace

// The face is 40 - 6 = 34 by 20 - 6 = 14 pixels. It starts at (3, 3) when raised and at (4, 4)
// when pressed, so pressing shifts the picture one pixel right and down.
TEST(ButtonFace3D, RaisedAndPressedGeometry) {
  EnsureApplication();
  RegisterPicture("FWFACE", 4, 3, 0x00FF00);
  struct Case {
    int state;
    int faceX;
  } cases[] = {{0, 3}, {ODS_SELECTED, 4}};
  for (const Case& c : cases) {
    VBitmap b(40, 20, kMagenta);
    VImageDC img(b);
    VRecordingDC rec(&img);
    VDrawItem it = Item(rec, 40, 20, ODA_DRAWENTIRE, c.state);
    // Returns 1 when the button was drawn.
    EXPECT_EQ(DrawButtonFace3D(it, "FWFACE", 1, STRETCH_FIT), 1);
    auto blits = rec.CallsNamed("StretchBlt");
    ASSERT_EQ(blits.size(), 1u);
    // The picture fills a face 6 pixels narrower and shorter than the item.
    EXPECT_EQ(blits[0].args[0], c.faceX);
    EXPECT_EQ(blits[0].args[1], c.faceX);
    EXPECT_EQ(blits[0].args[2], 34);
    EXPECT_EQ(blits[0].args[3], 14);
    EXPECT_EQ(b.GetPixel(c.faceX + 1, c.faceX + 1), 0x00FF00u);
    // The four corner pixels are never drawn.
    EXPECT_EQ(b.GetPixel(0, 0), kMagenta);
    EXPECT_EQ(b.GetPixel(39, 0), kMagenta);
    EXPECT_EQ(b.GetPixel(0, 19), kMagenta);
    EXPECT_EQ(b.GetPixel(39, 19), kMagenta);
    // Black outer frame.
    EXPECT_EQ(b.GetPixel(1, 0), 0u);
    EXPECT_EQ(b.GetPixel(38, 19), 0u);
    EXPECT_EQ(b.GetPixel(0, 18), 0u);
    if (c.state == 0) {
      EXPECT_EQ(b.GetPixel(1, 1), 0xFFFFFFu);    // raised: white highlight
      EXPECT_EQ(b.GetPixel(38, 18), 0x7F7F7Fu);  // dark grey shadow
    } else {
      EXPECT_EQ(b.GetPixel(1, 1), 0u);         // pressed: black inner line
      EXPECT_EQ(b.GetPixel(3, 3), 0xC0C0C0u);  // light grey inner line
    }
  }
}

TEST(ButtonFace3D, DisabledIsDitheredAndFocusOnlyDrawsNothing) {
  EnsureApplication();
  RegisterPicture("FWFACE", 4, 3, 0x00FF00);
  VBitmap b(40, 20, kMagenta);
  VImageDC img(b);
  // The disabled state alone is set, so only the dithering differs from the raised case.
  VDrawItem it = Item(img, 40, 20, ODA_DRAWENTIRE, ODS_DISABLED);
  DrawButtonFace3D(it, "FWFACE", 1, STRETCH_FIT);
  // Face at (3, 3): odd rows grey from the first face pixel, even rows from
  // the second.
  EXPECT_EQ(b.GetPixel(3, 3), 0xC0C0C0u);
  EXPECT_EQ(b.GetPixel(4, 3), 0x00FF00u);
  EXPECT_EQ(b.GetPixel(3, 4), 0x00FF00u);
  EXPECT_EQ(b.GetPixel(4, 4), 0xC0C0C0u);
  VRecordingDC rec;
  VDrawItem focus = Item(rec, 40, 20, ODA_FOCUS, ODS_FOCUS);
  // A focus-only draw returns 0 and issues no calls at all.
  EXPECT_EQ(DrawButtonFace3D(focus, "FWFACE", 1, STRETCH_FIT), 0);
  EXPECT_TRUE(rec.Calls().empty());
}

// STRETCH_CENTER draws the picture once when the area is exactly its size. A larger area centres
// it with light grey around it; an area smaller in either dimension gets the picture stretched.
TEST(Pictures, CentreModeFillsAroundOrStretchesWhenTooSmall) {
  EnsureApplication();
  RegisterPicture("FWCENTRE", 10, 8, 0x0000FF);
  VBitmap b(30, 30, kMagenta);
  VImageDC img(b);
  // Exactly the picture's size: no grey anywhere, the picture once.
  DrawBitmapResource(img, "FWCENTRE", 5, 5, 10, 8, SRCCOPY, STRETCH_CENTER);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_NE(b.GetPixel(x, y), 0xC0C0C0u);
  EXPECT_EQ(b.GetPixel(5, 5), 0x0000FFu);
  // Larger: the picture in the middle (integer halves), light grey around.
  DrawBitmapResource(img, "FWCENTRE", 0, 0, 21, 20, SRCCOPY, STRETCH_CENTER);
  EXPECT_EQ(b.GetPixel(5, 6), 0x0000FFu);  // (21 - 10) / 2 = 5, (20 - 8) / 2 = 6
  EXPECT_EQ(b.GetPixel(4, 6), 0xC0C0C0u);
  EXPECT_EQ(b.GetPixel(15, 13), 0xC0C0C0u);
  // One pixel too short: stretched instead.
  VRecordingDC rec;
  DrawBitmapResource(rec, "FWCENTRE", 0, 0, 10, 7, SRCCOPY, STRETCH_CENTER);
  EXPECT_EQ(rec.CallsNamed("StretchBlt").size(), 1u);
  EXPECT_TRUE(rec.CallsNamed("BitBlt").empty());
}

inline constexpr ControlId IDC_FWPICS_BACKGROUND{10};

// Three paints with a missing picture log exactly one box, and the hook counts none raised during
// a paint. The report is made once and outside painting.
TEST(Pictures, MissingPictureIsReportedOnceAndNeverFromInsideAPaint) {
  EnsureApplication();
  ASSERT_TRUE(
      RegisterDialogTemplateText("dialog FWPICS\nrect 0 0 100 60\nstyle popup caption\n"
                                 "control 10 owner-button 5 5 41 23 \"WMPBKGRND\"\n"));
  struct Pics : CSimModalDlg {
    Pics() : CSimModalDlg("FWPICS", nullptr) {}
    void BindControls() override { bg.SubclassDlgItem(IDC_FWPICS_BACKGROUND, this); }
    // The missing picture is set during styling, before any paint, so the first paint is the first
    // attempt to load it.
    void StyleControls() override { bg.SetBackgroundImage("NO_SUCH_PICTURE", 1, STRETCH_FIT); }
    CUserGraphicButton bg;
  };
  auto* dlg = new Pics;
  DialogDriver d(dlg);
  ASSERT_TRUE(d.Ok());
  EXPECT_TRUE(d.Visible(IDC_FWPICS_BACKGROUND));
  size_t inPaint = 0;
  SetMessageBoxHook([&inPaint](const MessageBoxCall&) {
    if (IsPainting()) ++inPaint;
    return IDOK;
  });
  ClearMessageBoxLog();
  const VRecordingDC& rec = d.Paint();
  // After its first paint, the background picture button is hidden and a solid fill stands in for
  // the picture.
  EXPECT_FALSE(d.Visible(IDC_FWPICS_BACKGROUND));         // a background picture button hides itself
  EXPECT_FALSE(rec.CallsNamed("FillSolidRect").empty());  // the placeholder
  d.Paint();
  d.Paint();
  SetMessageBoxHook(nullptr);
  EXPECT_EQ(inPaint, 0u);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, "Cannot load bitmap  NO_SUCH_PICTURE");
  EXPECT_EQ(MessageBoxLog()[0].flags, static_cast<unsigned>(MB_ICONINFORMATION));
  ClearMessageBoxLog();
}

inline constexpr ControlId IDC_FWMARK_3D_BUTTON{10};
inline constexpr ControlId IDC_FWMARK_OTHER_BUTTON{11};

// A plain CSimModalDlg with no bound object: the lower-case mark "wmp3dbutton" still gets owner
// draw, but the mark with a trailing "X" does not.
TEST(Pictures, MarkedTemplateButtonWithoutObjectGetsAGreyFace) {
  EnsureApplication();
  ASSERT_TRUE(
      RegisterDialogTemplateText("dialog FWMARK\nrect 0 0 100 60\nstyle popup caption\n"
                                 "control 10 owner-button 5 5 41 23 \"wmp3dbutton\"\n"
                                 "control 11 owner-button 50 5 41 23 \"WMP3DBUTTONX\"\n"));
  auto* dlg = new CSimModalDlg("FWMARK", nullptr);
  DialogDriver d(dlg);
  ASSERT_TRUE(d.Ok());
  EXPECT_TRUE(d.Control(IDC_FWMARK_3D_BUTTON)->HasOwnerDraw());
  EXPECT_FALSE(d.Control(IDC_FWMARK_OTHER_BUTTON)->HasOwnerDraw());
  VRect r = d.Control(IDC_FWMARK_3D_BUTTON)->RectInDialog();
  VRecordingDC rec;
  d.Control(IDC_FWMARK_3D_BUTTON)->DrawOwner(rec, ODA_DRAWENTIRE, 0);
  auto fills = rec.CallsNamed("FillSolidRect");
  ASSERT_EQ(fills.size(), 1u);
  // The grey face is inset by 3 on each side; 12632256 is 0xC0C0C0 written in decimal.
  EXPECT_EQ(fills[0].ToString(), "FillSolidRect(3,3," + std::to_string(r.Width() - 3) + "," +
                                     std::to_string(r.Height() - 3) + ",12632256)");
}
