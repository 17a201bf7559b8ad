#include "platform/app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "capturedoutput.h"
#include "core/elements.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "qtmessages.h"

TEST(Application, NumericLocaleIsCAfterTheApplicationObjectExists) {
  EnsureApplication();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%G", 2.5);
  EXPECT_STREQ(buf, "2.5");
  EXPECT_DOUBLE_EQ(std::strtod("0.125", nullptr), 0.125);
}

TEST(Application, MessageBoxesAreHookedAndLogged) {
  EnsureApplication();
  ClearMessageBoxLog();
  SetMessageBoxHook([](const MessageBoxCall& c) { return (c.flags & 0xF) == MB_YESNO ? IDNO : IDOK; });
  EXPECT_EQ(ShowMessageBox(nullptr, "Delete?", "VALDRO", MB_YESNO | MB_ICONQUESTION), IDNO);
  SetMessageBoxHook(nullptr);
  // Headless without a hook: logged and written on standard error, the
  // first button answers.
  CapturedOutput printed(CapturedOutput::kStderr);
  EXPECT_EQ(ShowMessageBox(nullptr, "Sure?", "VALDRO", MB_YESNO), IDYES);
  EXPECT_EQ(printed.Take(), "[message box] VALDRO: Sure?\n");
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_EQ(MessageBoxLog()[0].text, "Delete?");
  EXPECT_EQ(MessageBoxLog()[0].flags, MB_YESNO | MB_ICONQUESTION);
  ClearMessageBoxLog();
}

// The real box through the platform: its buttons read in the face's language,
// and a click on one gives that button's answer.
TEST(Application, QuestionBoxButtonsFollowTheLanguage) {
  EnsureApplication();
  SetRealMessageBoxesForTests(true);
  const struct Case {
    int language;
    unsigned flags;
    std::vector<std::string> texts;  // sorted, without the mnemonic marks
    const char* click;
    int answer;
  } cases[] = {
      {kLanguageNorwegian, MB_YESNO | MB_ICONQUESTION, {"Ja", "Nei"}, "Nei", IDNO},
      {kLanguageNorwegian, MB_YESNO, {"Ja", "Nei"}, "Ja", IDYES},
      {kLanguageNorwegian, MB_OKCANCEL, {"Avbryt", "OK"}, "Avbryt", IDCANCEL},
      {kLanguageNorwegian, MB_YESNOCANCEL, {"Avbryt", "Ja", "Nei"}, "Nei", IDNO},
      {kLanguageNorwegian, MB_OK, {"OK"}, "OK", IDOK},
      {kLanguageEnglish, MB_YESNO, {"No", "Yes"}, "No", IDNO},
      {kLanguageEnglish, MB_OKCANCEL, {"Cancel", "OK"}, "Cancel", IDCANCEL},
      {kLanguageEnglish, MB_YESNOCANCEL, {"Cancel", "No", "Yes"}, "Yes", IDYES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " flags " + std::to_string(c.flags) + " " + c.click);
    g_LanguageCode = c.language;
    std::vector<std::string> seen;
    bool clicked = false;
    // Once the box is up (its own loop runs the timer), read and click it.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QMessageBox* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
      if (!box || clicked) return;
      QAbstractButton* target = nullptr;
      for (QAbstractButton* b : box->buttons()) {
        std::string text = b->text().remove(QLatin1Char('&')).toStdString();
        seen.push_back(text);
        if (text == c.click) target = b;
      }
      clicked = true;
      if (target)
        QTest::mouseClick(target, Qt::LeftButton);
      else
        box->reject();
    });
    poll.start();
    const int answer = ShowMessageBox(nullptr, "Lagre endringene?", "VALDRO", c.flags);
    poll.stop();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, c.texts);
    EXPECT_EQ(answer, c.answer);
  }
  g_LanguageCode = kLanguageNorwegian;
  SetRealMessageBoxesForTests(false);
  ClearMessageBoxLog();
}

// "No printer found!" made a box so narrow that its title bar showed the
// caption as "...": every box leaves room for its caption in a bold title
// font beside the title bar's icon and buttons.
TEST(Application, ABoxIsWideEnoughForItsCaption) {
  EnsureApplication();
  SetRealMessageBoxesForTests(true);
  for (const char* caption : {"VALDRO", "Help - VALDRO Studio search"}) {
    int width = 0, room = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          QFont bold = box->font();
          bold.setBold(true);
          room = QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)) + 150;
          width = box->width();
          box->accept();
        }
    });
    poll.start();
    ShowMessageBox(nullptr, "No printer found!", caption, MB_OK);
    poll.stop();
    ASSERT_GT(room, 0) << caption;
    EXPECT_GE(width, room) << caption;
  }
  SetRealMessageBoxesForTests(false);
  ClearMessageBoxLog();
}

// A real box fixes its size as it shows, and the main frame's layout sets its
// least size: the headless platform, which takes no size hints, would say so
// each time. What is no such warning still comes through.
TEST(Application, ARealBoxAndTheMainFrameShowHeadlessSayingNothing) {
  EnsureApplication();
  ASSERT_TRUE(IsHeadless());
  SetRealMessageBoxesForTests(true);
  QtMessages qt;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->accept();
  });
  poll.start();
  EXPECT_EQ(ShowMessageBox(nullptr, "No printer found!", "VALDRO", MB_OK), IDOK);
  poll.stop();
  {
    VMainFrame frame;
    ASSERT_TRUE(frame.Create("VALDRO", "", nullptr));
    frame.Show();
    ProcessPendingEvents();
  }
  qWarning("after the windows");
  const std::vector<std::string> said = qt.Take();
  SetRealMessageBoxesForTests(false);
  ClearMessageBoxLog();
  EXPECT_EQ(said, std::vector<std::string>{"after the windows"});
}

TEST(Application, ClipboardCarriesWindows1252Text) {
  EnsureApplication();
  ASSERT_TRUE(SetClipboardText("Fortynning \xE6\xF8\xE5 \x80"));
  EXPECT_EQ(GetClipboardText(), "Fortynning \xE6\xF8\xE5 \x80");
}

TEST(Application, PrintsAPageToPdf) {
  EnsureApplication();
  VBitmap img(60, 40, 0xFFFFFF);
  VImageDC dc(img);
  dc.FillSolidRect({10, 10, 50, 30}, 0x0000FF);
  // One name per process: test runs of several checkouts may share the folder.
  std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("valdro_print_test_" + std::to_string(getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  ASSERT_TRUE(PrintBitmapToPdf(img, "VALDRO.IMG", pdf.string()));
  EXPECT_GT(std::filesystem::file_size(pdf), 100u);
  std::filesystem::remove(pdf);
}

TEST(Application, CursorShapeIsKeptUntilChanged) {
  EnsureApplication();
  SetCursorShape(VCursor::Wait);
  EXPECT_EQ(CurrentCursorShape(), VCursor::Wait);
  SetCursorShape(VCursor::Arrow);
  EXPECT_EQ(CurrentCursorShape(), VCursor::Arrow);
}

TEST(Application, ScreenSizeIsTheScreensUnlessATestSetsOne) {
  EnsureApplication();
  const VSize real = GetScreenSize();
  EXPECT_GT(real.cx, 0);
  EXPECT_GT(real.cy, 0);
  SetScreenSizeForTests({1920, 1080});
  EXPECT_EQ(GetScreenSize().cx, 1920);
  EXPECT_EQ(GetScreenSize().cy, 1080);
  SetScreenSizeForTests({0, 0});
  EXPECT_EQ(GetScreenSize().cx, real.cx);
}
