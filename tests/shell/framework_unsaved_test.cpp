// The framework's question before a dialog with unsaved work closes: what
// counts as unsaved, every way out (Esc, the close box, a Close button with
// the Cancel id) asks once, No keeps the dialog, Yes ends it as Cancel, in
// the face's language; modal and modeless alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controlid.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "platform/resources.h"
#include "shell/service.h"
#include "tooltest.h"

namespace {
inline constexpr ControlId IDC_FWWORK_EDIT{101};

void RegisterWorkTemplates() {
  EnsureApplication();
  std::string err;
  for (const char* name : {"FWWORK", "FWWORKLESS"}) {
    const std::string text = std::string("dialog ") + name +
                             "\nrect 0 0 160 80\nstyle popup caption sysmenu modalframe\ncaption \"Arbeid\"\n"
                             "control 2 button 110 4 40 12 \"Lukk\"\n"
                             "control 101 edit 10 20 100 12 \"\"\n";
    ASSERT_TRUE(RegisterDialogTemplateText(text, &err)) << err;
  }
}

// The work is the edit's text; the dialog may open with work in it.
std::string g_openingText;

class WorkDlg : public CSimModalDlg {
 public:
  WorkDlg() : CSimModalDlg("FWWORK", nullptr) {}
  int UserInit() override {
    SetDlgItemText(IDC_FWWORK_EDIT, g_openingText);
    return 1;
  }
  std::string WorkSnapshot() override { return GetDlgItemText(IDC_FWWORK_EDIT); }
};

class WorkModelessDlg : public CSimModelessDlg {
 public:
  std::string WorkSnapshot() override { return GetDlgItemText(IDC_FWWORK_EDIT); }
};

enum Way { ESCAPE, CLOSE_BOX, CLOSE_BUTTON };

void Leave(DialogDriver& d, Way way) {
  switch (way) {
    case ESCAPE: d.Escape(); break;
    case CLOSE_BOX: d.CloseBox(); break;
    case CLOSE_BUTTON: d.Click(IDC_CANCEL); break;
  }
}

}  // namespace

TEST(UnsavedWork, OnlyWorkChangedSinceOpeningOrSavingAndNotEmptiedIsAsked) {
  RegisterWorkTemplates();
  struct Case {
    const char* opening;
    const char* typed;
    bool saveAfterTyping;
    bool asked;
  } cases[] = {
      {"", "", false, false},          // nothing typed
      {"", "H2O", false, true},        // typed
      {"NaCl", "NaCl", false, false},  // what the dialog opened with counts as saved
      {"NaCl", "KCl", false, true},   {"NaCl", "", false, false},  // emptied: nothing left to lose
      {"", "H2O", true, false},                                    // saved after typing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opening) + " -> " + c.typed);
    g_openingText = c.opening;
    DialogDriver d(new WorkDlg());
    ASSERT_TRUE(d.Ok());
    d.SetText(IDC_FWWORK_EDIT, c.typed);
    if (c.saveAfterTyping) d.Dialog().MarkWorkSaved();
    EXPECT_EQ(d.Dialog().HasUnsavedWork(), c.asked);
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    EXPECT_EQ(d.MessageBoxes().size(), c.asked ? 1u : 0u);
    EXPECT_EQ(d.Ended(), !c.asked);
  }
  g_openingText.clear();
}

TEST(UnsavedWork, EveryWayOutAsksOnceNoKeepsTheDialogYesEndsItAsCancel) {
  RegisterWorkTemplates();
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageEnglish);
  for (Way way : {ESCAPE, CLOSE_BOX, CLOSE_BUTTON}) {
    SCOPED_TRACE(way);
    DialogDriver d(new WorkDlg());
    d.SetText(IDC_FWWORK_EDIT, "CuSO4*5H2O");
    d.AnswerMessageBoxes({IDNO});
    Leave(d, way);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Text(IDC_FWWORK_EDIT), "CuSO4*5H2O");
    const MessageBoxCall& box = d.MessageBoxes()[0];
    EXPECT_EQ(box.text, UnsavedWorkQuestion(true));
    EXPECT_EQ(box.caption, "VALDRO Studio");
    EXPECT_EQ(box.flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    d.AnswerMessageBoxes({IDYES});
    Leave(d, way);
    EXPECT_EQ(d.MessageBoxes().size(), 2u);  // one question for this closing
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(d.Result(), IDCANCEL);
  }
}

TEST(UnsavedWork, TheQuestionIsInTheFacesLanguage) {
  RegisterWorkTemplates();
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageNorwegian);
  DialogDriver d(new WorkDlg());
  d.SetText(IDC_FWWORK_EDIT, "H2SO4");
  d.AnswerMessageBoxes({IDNO});
  d.CloseBox();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "Vinduet har arbeid som ikke er lagret.\n\nLukke det og miste arbeidet?");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
  EXPECT_NE(UnsavedWorkQuestion(true), UnsavedWorkQuestion(false));
}

TEST(UnsavedWork, ModelessWindowAsksToo) {
  RegisterWorkTemplates();
  std::vector<int> answers = {IDNO, IDYES};
  int asked = 0;
  SetMessageBoxHook([&](const MessageBoxCall&) { return answers[asked++]; });
  auto* w = new WorkModelessDlg();
  ASSERT_TRUE(w->Create("FWWORKLESS", nullptr));
  w->GetDlgItem(IDC_FWWORK_EDIT)->UserSetText("NH3");
  w->PressEscape();
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(w->IsWindow());  // No: still open
  w->PressEscape();            // Yes: the window goes and the object deletes itself
  EXPECT_EQ(asked, 2);
  SetMessageBoxHook(nullptr);
  ProcessPendingEvents();
}
