// The shared print and copy of a plot picture: question, picture, delivery,
// and what every way out leaves behind.
#include "shell/plotexport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"

namespace {

// One entry per call of the print hook: the picture's size, the document name, the pixel at the
// corner and the pixel at (5, 5), where the job's draw puts its black mark.
struct Printed {
  int width = 0, height = 0;
  std::string docName;
  ColorRef corner = 0, mark = 0;
};

// A run with its boxes answered from a list and the printer replaced.
class PlotExportTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    ClearMessageBoxLog();
    // Every box is logged. Only an OK/Cancel box (low four flag bits equal to MB_OKCANCEL) gets
    // the test's chosen answer; any other box gets IDOK, so a notice such as "No printer found!"
    // cannot end a run by itself.
    SetMessageBoxHook([this](const MessageBoxCall& c) {
      boxes.push_back(c);
      return (c.flags & 0xF) == MB_OKCANCEL ? answer : IDOK;
    });
    // Nothing is sent to a printer: the picture is recorded and the case's chosen outcome is
    // returned.
    SetPrintHook([this](const VBitmap& image, const std::string& doc) {
      printed.push_back({image.Width(), image.Height(), doc, image.GetPixel(0, 0), image.GetPixel(5, 5)});
      return printer;
    });
    // Tests set g_LanguageCode, so it is saved here and restored in TearDown.
    savedLanguage = g_LanguageCode;
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetPrintHook(nullptr);
    g_LanguageCode = savedLanguage;
  }

  // A job with a 40 x 30 picture: a black mark at (5, 5), the scale set to
  // 2 while it is drawn.
  PlotExport Job(int* mode) {
    PlotExport job;
    job.printMode = mode;
    job.size = {40, 30};
    // Tests expect scale 1.0 and flag 0 once the run ends, so every value set through v must be
    // put back on every way out.
    job.prepare = [this](ExportSavedValues& v) {
      v.Set(scale, 2.0);
      v.Set(flag, 7);
    };
    // Checking the far corner (39, 29) shows whether the picture was filled white before draw ran.
    job.draw = [this](VDC& dc) {
      ++draws;
      scaleWhileDrawing = scale;
      whiteBeforeDrawing = dc.GetPixel(39, 29) == 0xFFFFFF;
      dc.SetPixel(5, 5, 0x000000);
    };
    return job;
  }

  int answer = IDOK;
  PrintOutcome printer = PrintOutcome::Printed;
  std::vector<MessageBoxCall> boxes;
  std::vector<Printed> printed;
  double scale = 1.0, scaleWhileDrawing = 0;
  int flag = 0, draws = 0;
  bool whiteBeforeDrawing = false;
  int savedLanguage = 0;
};

}  // namespace

TEST_F(PlotExportTest, QuestionInBothLanguagesAndCancelLeavesEverything) {
  struct Case {
    int language, mode;
    const char* caption;
    const char* text;
  } cases[] = {
      {44, 0, "Clipboard", "Copy a high-quality image to the clipboard?"},
      {44, 1, "Printer", "Print image?"},
      {47, 0, "Utklippstavle", "Kopiere bilde til utklippstavlen?"},
      {47, 1, "Utskrift av bilde", "Skrive ut bilde?"},
      {0, 1, "Printer", "Print image?"},  // any language but Norwegian is English
  };
  // Every question is cancelled, so each run should stop before prepare and draw.
  answer = IDCANCEL;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_LanguageCode = c.language;
    boxes.clear();
    int mode = c.mode;
    EXPECT_EQ(RunPlotExport(Job(&mode)), PlotExportResult::Cancelled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].flags, static_cast<unsigned>(MB_OKCANCEL));
    // Even a cancelled run sets the caller's mode back to 0.
    EXPECT_EQ(mode, 0);
  }
  // No case drew, printed or left the scale changed, because the cancel comes before any of them.
  EXPECT_EQ(draws, 0);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(scale, 1.0);
  EXPECT_EQ(CurrentCursorShape(), VCursor::Arrow);
}

TEST_F(PlotExportTest, PrintsOnePageNamedValdroImgAndRestoresOnEveryWayOut) {
  struct Case {
    PrintOutcome printer;
    PlotExportResult result;
    bool noPrinterBox;
  } cases[] = {
      {PrintOutcome::Printed, PlotExportResult::Printed, false},
      {PrintOutcome::Failed, PlotExportResult::PrintFailed, false},  // page rejected: not reported
      {PrintOutcome::NoPrinter, PlotExportResult::NoPrinter, true},
  };
  g_LanguageCode = 47;
  for (const Case& c : cases) {
    printer = c.printer;
    boxes.clear();
    printed.clear();
    int mode = 1;
    EXPECT_EQ(RunPlotExport(Job(&mode)), c.result);
    // The hook is called exactly once even when it reports that there is no printer.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].docName, "VALDRO.IMG");
    EXPECT_EQ(printed[0].width, 40);
    EXPECT_EQ(printed[0].height, 30);
    EXPECT_EQ(printed[0].corner, 0xFFFFFFu);
    EXPECT_EQ(printed[0].mark, 0x000000u);
    // Only the no-printer outcome shows a second box after the question.
    ASSERT_EQ(boxes.size(), c.noPrinterBox ? 2u : 1u);
    if (c.noPrinterBox) {
      EXPECT_EQ(boxes[1].text, "No printer found!");  // in both languages
      EXPECT_EQ(boxes[1].caption, "VALDRO");
    }
    EXPECT_EQ(scaleWhileDrawing, 2.0);
    EXPECT_TRUE(whiteBeforeDrawing);
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(CurrentCursorShape(), VCursor::Arrow);
  }
}

TEST_F(PlotExportTest, CopiesThePictureToTheClipboard) {
  int mode = 0;
  ASSERT_EQ(RunPlotExport(Job(&mode)), PlotExportResult::Copied);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(scale, 1.0);
  VBitmap copied;
  // The clipboard checks run only where a clipboard image can be read back.
  if (!GetClipboardImage(&copied)) GTEST_SKIP() << "no clipboard on this platform";
  EXPECT_EQ(copied.Width(), 40);
  EXPECT_EQ(copied.Height(), 30);
  EXPECT_EQ(copied.GetPixel(5, 5), 0x000000u);
  EXPECT_EQ(copied.GetPixel(6, 5), 0xFFFFFFu);
}

TEST_F(PlotExportTest, ScaleFollowsThePrintQualitySetting) {
  const int saved = g_PrintQuality;
  struct Case {
    int quality;
    double scale;
  } cases[] = {{3, 2.99}, {0, 1.99}, {2, 1.99}};
  for (const Case& c : cases) {
    g_PrintQuality = c.quality;
    EXPECT_EQ(PlotExportScale(1.99, 2.99), c.scale);
  }
  g_PrintQuality = saved;
}

TEST(PrintedPicture, FillsThePageWidthOrElseThePageHeight) {
  struct Case {
    VSize picture, page, printed;
  } cases[] = {
      {{1846, 1338}, {4960, 7016}, {4960, 3595}},  // portrait: width, proportional height
      {{1846, 1338}, {7016, 4960}, {7016, 4960}},  // landscape: too tall, stretched to the height
      {{100, 50}, {1000, 500}, {1000, 500}},       // exactly the page height: the page height
  };
  for (const Case& c : cases) {
    VSize s = PrintedPictureSize(c.picture, c.page);
    EXPECT_EQ(s.cx, c.printed.cx);
    EXPECT_EQ(s.cy, c.printed.cy);
  }
  // Kept proportions: a landscape page takes the full height and
  // 4960 * 1850 / 1375 of its width; a portrait page is filled as before.
  VSize kept = PrintedPictureSize({1850, 1375}, {7016, 4960}, true);
  // 4960 * 1850 / 1375 = 6673.45, truncated to 6673.
  EXPECT_EQ(kept.cx, 6673);
  EXPECT_EQ(kept.cy, 4960);
  kept = PrintedPictureSize({1850, 1375}, {4960, 7016}, true);
  EXPECT_EQ(kept.cx, 4960);
  // 1375 * 4960 / 1850 = 3686.49, truncated to 3686.
  EXPECT_EQ(kept.cy, 3686);
}
