// The main frame with its menu bar and client form, and command routing from
// menus through the form to the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources.h"
#include "shell/service.h"

namespace {
// A command of the form's own, on its menu.
constexpr int kOwnCommand = 4100;

// A client form that handles command 4100 itself and counts its UserInit calls and own commands.
class FormDlg : public CSimClientDlg {
 public:
  explicit FormDlg(const char* name) : CSimClientDlg(name) {
    MapCommand(ControlIdFromNumber(kOwnCommand), &FormDlg::OwnCommand);
  }
  int UserInit() override {
    ++inits;
    return 1;
  }
  void OwnCommand() { ++own; }
  int inits = 0;
  int own = 0;
};

// SetUp registers a child form template, plus a menu holding the form's 4100 and the unmapped
// 4101, and routes application commands into appCommands. TearDown removes that handler before the
// fixture, which it captures, is gone.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    std::string err;
    ASSERT_TRUE(
        RegisterDialogTemplateText("dialog FWFORM\nrect 0 0 416 320\nstyle child\nfont 8 \"Helv\"\n"
                                   "control 10 text 10 10 60 8 \"Hei\"\n",
                                   &err))
        << err;
    ASSERT_TRUE(
        RegisterMenuTemplateText("menu FWMENU1\npopup \"Fil\"\n item 4100 \"Egen\"\n"
                                 " item 4101 \"App\"\nend\npopup \"Tabell\"\n item 4102 \"X\"\nend\n",
                                 &err))
        << err;
    ASSERT_TRUE(RegisterMenuTemplateText("menu FWMENU2\npopup \"File\"\n item 4101 \"App\"\nend\n", &err))
        << err;
    SetApplicationCommandHandler([this](int id) {
      appCommands.push_back(id);
      return true;
    });
  }
  void TearDown() override {
    SetApplicationCommandHandler(nullptr);
    ProcessPendingEvents();
  }
  std::vector<int> appCommands;
};

}  // namespace

TEST_F(FrameTest, MenuBarComesFromAMenuResourceAndCanBeReplaced) {
  VMainFrame frame;
  ASSERT_TRUE(frame.Create("VALDRO", "VDRO", FindMenuTemplate("FWMENU1")));
  EXPECT_EQ(frame.GetWindowText(), "VALDRO");
  EXPECT_EQ(frame.MenuBarTexts(), (std::vector<std::string>{"Fil", "Tabell"}));
  // The menu lookup ignores case, as "fwmenu2" shows.
  EXPECT_TRUE(frame.SetMenu(FindMenuTemplate("fwmenu2")));
  EXPECT_EQ(frame.MenuBarTexts(), std::vector<std::string>{"File"});
  // A menu name with no template makes SetMenu return false and leaves the menu bar as it was.
  EXPECT_FALSE(frame.SetMenu(FindMenuTemplate("NOSUCHMENU")));
  EXPECT_EQ(frame.MenuBarTexts(), std::vector<std::string>{"File"});  // unchanged
  frame.DestroyWindow();
}

TEST_F(FrameTest, ClientFormFillsTheFrameAndCommandsGoFormFirstThenApplication) {
  VMainFrame frame;
  ASSERT_TRUE(frame.Create("VALDRO", "", FindMenuTemplate("FWMENU1")));
  auto* form = new FormDlg("FWFORM");
  ASSERT_EQ(form->CreateInFrame(&frame), 1);
  EXPECT_EQ(form->inits, 1);
  EXPECT_EQ(form->HelpId(), 1u);
  EXPECT_EQ(frame.ClientForm(), form);
  VRect c = frame.GetClientRect();
  // 416 and 320 dialog units come to 624 and 520 pixels, that is 416 * 3 / 2 and 320 * 13 / 8.
  EXPECT_EQ(c.Width(), 624);   // 416 dialog units
  EXPECT_EQ(c.Height(), 520);  // 320 dialog units
  // 4100 is mapped by the form and stops there; 4101 is not mapped and goes on to the application
  // handler.
  frame.TriggerMenuCommand(kOwnCommand);
  frame.TriggerMenuCommand(4101);
  EXPECT_EQ(form->own, 1);
  EXPECT_EQ(appCommands, std::vector<int>{4101});
  // A second form replaces the first one.
  auto* second = new FormDlg("FWFORM");
  // Given the first form as parent, CreateInFrame finds the frame through it. The new form
  // replaces it and destroys the first form's window but not its object, which the test deletes.
  ASSERT_EQ(second->CreateInFrame(form), 1);  // found through the first form
  EXPECT_EQ(frame.ClientForm(), second);
  EXPECT_FALSE(form->IsWindow());
  delete form;
  frame.DestroyWindow();
  delete second;
}

TEST_F(FrameTest, FormWithAMissingTemplateIsNotCreated) {
  VMainFrame frame;
  ASSERT_TRUE(frame.Create("VALDRO", "", nullptr));
  FormDlg form("NOSUCHFORM");
  // A missing template returns 0 before UserInit, so inits stays 0.
  EXPECT_EQ(form.CreateInFrame(&frame), 0);
  EXPECT_EQ(form.inits, 0);
  FormDlg orphan("FWFORM");
  // With no frame to place it in, CreateInFrame returns 0.
  EXPECT_EQ(orphan.CreateInFrame(nullptr), 0);
  frame.DestroyWindow();
}
