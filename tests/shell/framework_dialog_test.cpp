// The dialog framework: run and show functions, the generated initialisation
// order, command routing, colours, and the framework's messages.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controlid.h"
#include "dialogdriver.h"
#include "platform/resources.h"
#include "shell/service.h"

namespace {

// FWTEST holds a hidden, disabled OK button (id 1), a hidden Close button (id 2) and a hidden
// default button (id 100). It also holds an edit, a text and a list that the generated base binds
// by id. Its two owner-buttons carry the mark "wmp3dbutton" in lower case and an upper-case mark
// with an extra "X", so the framework's matching of that mark is exercised.
const char kTemplate[] = R"(dialog FWTEST
rect 10 10 200 120
style popup caption sysmenu modalframe
caption "FWTEST"
font 8 "Helv"
control 1 button 4 2 15 11 "OK" hidden disabled
control 2 button 187 1 36 12 "Lukk" hidden
control 100 default-button 10 20 40 12 "Beregn" hidden
control 101 edit 10 40 80 12 ""
control 102 text 10 60 80 8 "Etikett"
control 103 list 100 40 80 50 ""
control 104 owner-button 10 80 41 23 "wmp3dbutton"
control 105 owner-button 60 80 41 23 "WMP3DBUTTONX"
)";
// The ids the tests address.
inline constexpr ControlId IDC_FW_CALCULATE{100};  // the hidden default button
// FWMODELESS also has an edit with number 101, so the same id reaches the edit of either window.
inline constexpr ControlId IDC_FW_EDIT{101};       // also FWMODELESS's
inline constexpr ControlId IDC_FW_LABEL{102};
inline constexpr ControlId IDC_FW_LIST{103};
// Cwm_FwDriftedDlg's handler asks for this id, which FWTEST lacks, so that the driver's failure
// report can be checked.
inline constexpr ControlId IDC_FW_DRIFTED{106};  // no control of FWTEST
// A command of the menus, which no control of FWTEST has.
constexpr int kMenuCommand = 4049;

// Every test calls this first, so registering a template whose name is already registered must
// keep succeeding. An ASSERT here returns only from this helper: the test is marked failed but
// goes on running.
void RegisterFixtures() {
  EnsureApplication();
  std::string err;
  ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
  ASSERT_TRUE(RegisterDialogTemplateText(
      "dialog FWMODELESS\nrect 0 0 100 60\nstyle popup caption sysmenu\ncaption \"Vindu\"\n"
      "control 2 button 50 1 36 12 \"Lukk\"\ncontrol 101 edit 10 20 60 12 \"\"\n",
      &err))
      << err;
}

// The generated base: binds and styles.
class Cwm_FwtestBaseDlg : public CSimModalDlg {
 public:
  Cwm_FwtestBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  // Attaches each member object to the template's control with that id. UserInit later checks
  // IsBound on all three, so any id not found in FWTEST would show as sawBound being false.
  void BindControls() override {
    m_Edit.SubclassDlgItem(IDC_FW_EDIT, this);
    m_Label.SubclassDlgItem(IDC_FW_LABEL, this);
    m_List.SubclassDlgItem(IDC_FW_LIST, this);
  }
  // Runs after BindControls and before UserInit: UserInit sees the -12 font height, the red text
  // colour and the text "styled" that are set here.
  void StyleControls() override {
    m_Edit.CreateControlFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 34, "Arial");
    m_Label.SetColors(1, 0xFF0000, 1, 0xC0C0C0, TRANSPARENT);
    m_Label.SetBackgroundColor(0xC0C0C0);
    // UserInit reads this text back and then overwrites it. The test then expects UserInit's text,
    // so nothing in the framework rewrites the label after UserInit.
    m_Label.SetWindowText("styled");
  }

 public:
  CUserEdit m_Edit;
  CUserStatic m_Label;
  CUserListBox m_List;
};

// The hand-written class: handlers and UserInit.
class Cwm_FwtestDlg : public Cwm_FwtestBaseDlg {
 public:
  // Mapping the hidden default button (100) lets Enter reach Calculate. NOTIFY_CHANGE on the edit
  // counts every change of its text, whether typed or set by code.
  Cwm_FwtestDlg(const char* name, VWindow* parent) : Cwm_FwtestBaseDlg(name, parent) {
    MapCommand(IDC_FW_CALCULATE, &Cwm_FwtestDlg::Calculate);
    MapNotification(IDC_FW_EDIT, NOTIFY_CHANGE, &Cwm_FwtestDlg::EditChanged);
  }
  // Records what the controls look like when UserInit runs and returns 1. The test uses that state
  // to prove binding and styling came first.
  int UserInit() override {
    sawBound = m_Edit.IsBound() && m_Label.IsBound() && m_List.IsBound();
    sawFont = m_Edit.Control()->HasOwnFont() && m_Edit.Control()->Font().height == -12;
    sawColors = m_Label.Control()->HasOwnColors() && m_Label.Control()->Colors().textColor == 0xFF0000;
    sawStyledText = m_Label.GetWindowText() == "styled";
    m_Label.SetWindowText("from UserInit");
    m_List.AddString("H2O");
    ++s_inits;
    return 1;
  }
  void Calculate() { ++calculated; }
  void EditChanged() { ++changes; }

  bool sawBound = false, sawFont = false, sawColors = false, sawStyledText = false;
  int calculated = 0;
  int changes = 0;
  // A static count, because RunModalDialog makes and ends its own instance; a test can only
  // compare the count before and after the call.
  static int s_inits;
};
int Cwm_FwtestDlg::s_inits = 0;

// Ties the name FWTEST to this class. RunModalDialog("fwtest") in lower case still reaches it, so
// the lookup ignores case.
VALDRO_REGISTER_DIALOG(Cwm_FwtestDlg, "FWTEST");

// A single-instance modeless window and its show function.
class Cwm_FwModelessDlg : public CSimModelessDlg {
 public:
  int UserInit() override {
    ++s_made;
    return 1;
  }
  static int s_made;
};
int Cwm_FwModelessDlg::s_made = 0;
// ShowSingleModeless keeps this pointer while the window is open. The tests expect it to be
// nullptr again once the window is closed by Escape, by DestroyWindow or with its owner.
Cwm_FwModelessDlg* g_FwModeless = nullptr;
// A second call while the window exists returns the same object and makes no new one: s_made grows
// by one only.
CSimModelessDlg* ShowFwModeless(VWindow* parent) {
  return ShowSingleModeless(g_FwModeless, "FWMODELESS", parent);
}

// A window whose handler writes into a control its template does not hold
// (a number drifted from the template's).
class Cwm_FwDriftedDlg : public CSimModalDlg {
 public:
  Cwm_FwDriftedDlg() : CSimModalDlg("FWTEST", nullptr) {
    MapCommand(IDC_FW_CALCULATE, &Cwm_FwDriftedDlg::Calculate);
  }
  // Writes to id 106, which FWTEST lacks. Under DialogDriver this becomes a nonfatal test failure
  // rather than a silent no-op.
  void Calculate() { SetDlgItemText(IDC_FW_DRIFTED, "1"); }
};

}  // namespace

// Each of the three failures returns -1 and shows one error box. The text has two blanks before
// the name: the resource string already ends in a blank, and a joining blank follows.
TEST(Framework, MissingTemplateOrClassReportsCannotCreateDialogBox) {
  RegisterFixtures();
  ClearMessageBoxLog();
  // Answering IDOK keeps the boxes from waiting for a user; each call is still logged.
  SetMessageBoxHook([](const MessageBoxCall&) { return IDOK; });
  EXPECT_EQ(RunModalDialog("NOSUCHDIALOG", nullptr), -1);
  // A class registered for a name whose template is missing.
  DialogClassRegistration reg(
      "FWGONE", [](const char* n, VWindow* p) -> CSimModalDlg* { return new Cwm_FwtestDlg(n, p); });
  EXPECT_EQ(RunModalDialog("FWGONE", nullptr), -1);
  // The run function of one class with a missing template.
  EXPECT_EQ(RunModalDialogOf<Cwm_FwtestDlg>("FWALSOGONE", nullptr), -1);
  // The hook is removed before the log is checked, so a failing ASSERT below does not leave it
  // set.
  SetMessageBoxHook(nullptr);
  ASSERT_EQ(MessageBoxLog().size(), 3u);
  EXPECT_EQ(MessageBoxLog()[0].text, "Cannot create dialog box  NOSUCHDIALOG");
  EXPECT_EQ(MessageBoxLog()[0].caption, "VALDRO");
  EXPECT_EQ(MessageBoxLog()[0].flags, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(MessageBoxLog()[1].text, "Cannot create dialog box  FWGONE");
  EXPECT_EQ(MessageBoxLog()[2].text, "Cannot create dialog box  FWALSOGONE");
  ClearMessageBoxLog();
}

// The modal hook runs once the dialog is in its modal loop. Pressing Escape there ends it as
// IDCANCEL, and s_inits rising by one shows that the registered class, not a plain dialog, ran.
TEST(Framework, RunModalDialogRunsTheRegisteredClassAndEscEndsAsCancel) {
  RegisterFixtures();
  int inits = Cwm_FwtestDlg::s_inits;
  VDialog::SetModalHook([](VDialog& d) {
    d.PressEscape();
    return 0;
  });
  EXPECT_EQ(RunModalDialog("fwtest", nullptr), IDCANCEL);
  VDialog::SetModalHook(nullptr);
  EXPECT_EQ(Cwm_FwtestDlg::s_inits, inits + 1);
}

TEST(Framework, UserInitRunsLastWithEveryControlBoundAndStyled) {
  RegisterFixtures();
  DialogDriver d("FWTEST");
  ASSERT_TRUE(d.Ok());
  auto& dlg = d.As<Cwm_FwtestDlg>();
  EXPECT_TRUE(dlg.sawBound);
  EXPECT_TRUE(dlg.sawFont);
  EXPECT_TRUE(dlg.sawColors);
  EXPECT_TRUE(dlg.sawStyledText);
  EXPECT_EQ(d.Text(IDC_FW_LABEL), "from UserInit");  // not overwritten by the binding
  EXPECT_EQ(d.Items(IDC_FW_LIST), std::vector<std::string>{"H2O"});
  EXPECT_EQ(dlg.HelpId(), 1u);
  EXPECT_TRUE(dlg.HasBackgroundBrush());
  EXPECT_EQ(dlg.BackgroundColor(), 0xC0C0C0u);
}

// Enter presses the hidden default button, so Calculate runs once and the dialog stays open.
TEST(Framework, EnterPressesTheHiddenDefaultButtonAndCodeTextRaisesChange) {
  RegisterFixtures();
  DialogDriver d("FWTEST");
  auto& dlg = d.As<Cwm_FwtestDlg>();
  d.Enter();
  EXPECT_EQ(dlg.calculated, 1);
  EXPECT_FALSE(d.Ended());
  dlg.m_Edit.SetWindowText("CO2");
  // The text is already "CO2", yet changes still reaches 2: setting text by code raises the change
  // notification even when the text is equal.
  dlg.SetDlgItemText(IDC_FW_EDIT, "CO2");
  EXPECT_EQ(dlg.changes, 2);
  d.SetText(IDC_FW_EDIT, "CH4");
  EXPECT_EQ(dlg.changes, 3);
  d.Escape();
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), IDCANCEL);
}

// EXPECT_NONFATAL_FAILURE passes only if the Enter press produces exactly one nonfatal failure
// whose message holds this text.
TEST(Framework, AWindowThatLooksForAnIdItsTemplateLacksFailsTheDriversTest) {
  RegisterFixtures();
  DialogDriver d(new Cwm_FwDriftedDlg);
  EXPECT_NONFATAL_FAILURE(d.Enter(), "looks for control 106, which its template does not hold");
  // The test's own questions through the driver are not the window's.
  EXPECT_EQ(d.Text(IDC_FW_DRIFTED), "");
  EXPECT_FALSE(d.Visible(IDC_FW_DRIFTED));
}

// The application handler records each command it gets and returns true. A number with no mapping
// in the dialog reaches it; the mapped Calculate is handled by the dialog and does not.
TEST(Framework, UnhandledCommandsReachTheApplication) {
  RegisterFixtures();
  std::vector<int> seen;
  SetApplicationCommandHandler([&seen](int id) {
    seen.push_back(id);
    return true;
  });
  DialogDriver d("FWTEST");
  d.Command(ControlIdFromNumber(kMenuCommand));
  d.Command(IDC_FW_CALCULATE);  // the dialog's own handler: not passed on
  SetApplicationCommandHandler(nullptr);
  EXPECT_EQ(seen, std::vector<int>{kMenuCommand});
  EXPECT_EQ(d.As<Cwm_FwtestDlg>().calculated, 1);
}

TEST(Framework, ModelessWindowExistsOnceAndIsMadeAfreshAfterClosing) {
  RegisterFixtures();
  int made = Cwm_FwModelessDlg::s_made;
  CSimModelessDlg* first = ShowFwModeless(nullptr);
  ASSERT_NE(first, nullptr);
  CSimModelessDlg* again = ShowFwModeless(nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(Cwm_FwModelessDlg::s_made, made + 1);
  // Escape closes the window, and the object deletes itself; g_FwModeless being nullptr right
  // after shows the pointer is cleared at once.
  first->PressEscape();  // closes the window; the object deletes itself
  EXPECT_EQ(g_FwModeless, nullptr);
  CSimModelessDlg* fresh = ShowFwModeless(nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Cwm_FwModelessDlg::s_made, made + 2);
  fresh->DestroyWindow();
  EXPECT_EQ(g_FwModeless, nullptr);
  // Runs events queued by the closings so that none is left over for the next test.
  ProcessPendingEvents();
}

// The driver's owner dialog is destroyed at the end of the block; the modeless window shown with
// it as parent closes with it.
TEST(Framework, ClosingTheOwnerClosesItsModelessWindow) {
  RegisterFixtures();
  {
    DialogDriver owner(new Cwm_FwtestDlg("FWTEST", nullptr));
    ASSERT_TRUE(owner.Ok());
    ASSERT_NE(ShowFwModeless(&owner.Dialog()), nullptr);
  }
  // The object learnt of it and deleted itself.
  EXPECT_EQ(g_FwModeless, nullptr);
  ProcessPendingEvents();
}

// ShowResourceMessage joins the string with this id, a blank and the name. Id 0 gives no string,
// so only " CLIENT" remains.
TEST(Framework, ShowResourceMessageJoinsTextAndName) {
  EnsureApplication();
  ClearMessageBoxLog();
  SetMessageBoxHook([](const MessageBoxCall&) { return IDOK; });
  ShowResourceMessage(nullptr, 4001, "CLIENT", MB_ICONERROR);
  ShowResourceMessage(nullptr, 0, "CLIENT", MB_ICONINFORMATION);
  // "Cannot load bitmap " has 19 characters: with 180 more and the blank
  // the whole is 200 and fits; one more and the text stands alone.
  ShowResourceMessage(nullptr, 4004, std::string(180, 'X').c_str(), MB_ICONINFORMATION);
  ShowResourceMessage(nullptr, 4004, std::string(181, 'X').c_str(), MB_ICONINFORMATION);
  // An id with no string returns 0 and shows its own error text, with flags other than the MB_OK
  // passed in.
  EXPECT_EQ(ShowResourceMessage(nullptr, 3999, "X", MB_OK), 0);
  SetMessageBoxHook(nullptr);
  ASSERT_EQ(MessageBoxLog().size(), 5u);
  EXPECT_EQ(MessageBoxLog()[0].text, "Cannot create dialog box  CLIENT");
  EXPECT_EQ(MessageBoxLog()[1].text, " CLIENT");
  EXPECT_EQ(MessageBoxLog()[2].text.size(), 200u);
  EXPECT_EQ(MessageBoxLog()[3].text, "Cannot load bitmap ");
  EXPECT_EQ(MessageBoxLog()[4].text, "Cannot load string.");
  EXPECT_EQ(MessageBoxLog()[4].flags, 0x1010u);
  ClearMessageBoxLog();
}

TEST(Framework, BuiltInResourcesAreWellFormed) {
  EnsureApplication();
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(ResourceParseErrors().empty()) << ResourceParseErrors().front();
  const char* texts[] = {"Cannot run ",       "Cannot create dialog box ", "Cannot load menu ",
                         "Cannot load icon ", "Cannot load bitmap ",       "Cannot create window "};
  // Ids 4000 to 4005 map to texts[id - 4000]; each string ends in a blank so a name can follow.
  for (int id = 4000; id <= 4005; ++id) {
    std::string s;
    EXPECT_TRUE(LoadResourceString(id, &s)) << id;
    EXPECT_EQ(s, texts[id - 4000]);
  }
}

TEST(Framework, ColoursFollowTheControlObjectThenTheGreyLook) {
  RegisterFixtures();
  DialogDriver d("FWTEST");
  auto& dlg = d.As<Cwm_FwtestDlg>();
  // No colours of its own: the defaults apply.
  EXPECT_FALSE(dlg.m_Edit.Control()->HasOwnColors());
  VControlColors a;
  // With no colours of its own, the control answers false, and the caller keeps the default
  // colours.
  EXPECT_FALSE(dlg.m_Edit.AnswerColorRequest(&a));
  // Solid brush set twice, then a stock brush: owned, owned, not owned.
  dlg.m_List.SetBackgroundColor(0xFFFFFF);
  EXPECT_TRUE(dlg.m_List.BrushOwned());
  // A stock brush is not owned by the control; the light grey stock brush answers as 0xC0C0C0.
  dlg.m_List.SetBackgroundStock(LTGRAY_BRUSH);
  EXPECT_FALSE(dlg.m_List.BrushOwned());
  ASSERT_TRUE(dlg.m_List.AnswerColorRequest(&a));
  EXPECT_EQ(a.brushColor, 0xC0C0C0u);
  // Colours but no brush: white, unless the grey look asks for the kind.
  dlg.m_Edit.SetColors(0, 0, 0, 0, TRANSPARENT);
  ASSERT_TRUE(dlg.m_Edit.AnswerColorRequest(&a));
  EXPECT_EQ(a.brushColor, 0xFFFFFFu);
  EXPECT_FALSE(a.useTextColor);
  EXPECT_TRUE(a.useBkMode);
  unsigned char keep = g_LookFlags;
  // With these look flags the edit's brush turns light grey. GetGreyControlBrush then answers for
  // the edit but not for the static.
  g_LookFlags = 0x11;
  ASSERT_TRUE(dlg.m_Edit.AnswerColorRequest(&a));
  EXPECT_EQ(a.brushColor, 0xC0C0C0u);
  VControlColors grey;
  EXPECT_TRUE(GetGreyControlBrush(d.Control(IDC_FW_EDIT), &grey));
  EXPECT_FALSE(GetGreyControlBrush(d.Control(IDC_FW_LABEL), &grey));  // statics need 0x40
  // Puts the global look flags back for later tests.
  g_LookFlags = keep;
}
