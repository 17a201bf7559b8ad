/*
 * Drives a dialog built from a text template through the calls a user or the program makes, and
 * checks what the dialog reports back. Each DialogTest case registers kTemplate, creates a fresh
 * Probe from it and destroys it afterwards. Probe records every command pair, so a test counts
 * notifications by control and code. The ModalDialog cases run DoModal either against a modal hook
 * that stands in for the event loop, or as real nested loops driven by timers. The Resources cases
 * parse menu, string and dialog template text and check that a parse error names its line.
 */
#include "controlidprint.h"
#include "core/controlid.h"
#include "platform/window.h"

#include <QString>
#include <QTest>
#include <QWidget>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/resources.h"
#include "qtmessages.h"

namespace {

// Each control line gives an id, a kind, x, y, width and height in dialog units, then the text and
// flags. The 200 by 150 dialog rect is what yields the 300-pixel client width checked below. The
// flags are the cases the tests exercise: want-return only on 102, sort on 104, multi-select on
// 107, group-start splitting the radios into A/B and C/D, and no-hscroll only on 140.
const char kTemplate[] = R"(# a dialog with every behaviour the tools rely on
dialog PFTEST
rect 20 10 200 150
style popup caption sysmenu modalframe
caption "Prøve"
font 8 "Helv"
control 1 button 4 2 15 11 "OK" hidden disabled
control 2 button 187 1 36 12 "Lukk" hidden
control 100 default-button 10 107 41 23 "Beregn" hidden
control 101 edit 10 10 80 12 "" border
control 102 edit 10 30 80 40 "" multiline want-return vscroll
control 103 edit 10 75 80 40 "" multiline
control 104 list 100 10 80 50 "" sort
control 105 combo 100 70 80 60 "" dropdown-list
control 106 button 100 130 40 12 "Knapp"
control 107 list 200 10 40 50 "" multi-select
control 110 auto-radio 150 10 40 10 "A" group-start
control 111 auto-radio 150 20 40 10 "B"
control 120 auto-radio 150 40 40 10 "C" group-start
control 121 auto-radio 150 50 40 10 "D"
control 130 auto-check 150 70 40 10 "E" group-start
control 131 text 150 90 40 8 "Salt && pepper"
control 140 edit 150 100 30 12 "" border no-hscroll
control 141 edit 150 115 30 12 "" border
)";
inline constexpr ControlId IDC_PF_CALCULATE{100};  // the hidden default button
inline constexpr ControlId IDC_PF_EDIT{101};
inline constexpr ControlId IDC_PF_RETURN_EDIT{102};  // multi-line, keeps its Enter
inline constexpr ControlId IDC_PF_MULTILINE{103};
inline constexpr ControlId IDC_PF_SORTED_LIST{104};
inline constexpr ControlId IDC_PF_COMBO{105};
inline constexpr ControlId IDC_PF_BUTTON{106};
inline constexpr ControlId IDC_PF_MULTI_LIST{107};
inline constexpr ControlId IDC_PF_RADIO_A{110};
inline constexpr ControlId IDC_PF_RADIO_B{111};
inline constexpr ControlId IDC_PF_RADIO_C{120};
inline constexpr ControlId IDC_PF_RADIO_D{121};
inline constexpr ControlId IDC_PF_CHECK{130};
inline constexpr ControlId IDC_PF_TEXT{131};
inline constexpr ControlId IDC_PF_NO_HSCROLL{140};
inline constexpr ControlId IDC_PF_HSCROLL{141};

// Each command is stored before it is handed to VDialog::OnCommand, so the base behaviour, such as
// ending on cancel, still runs after the record is taken.
class Probe : public VDialog {
 public:
  std::vector<std::pair<ControlId, int>> commands;
  // Counts OnInitDialog calls, so a test can see that creation ran initialisation exactly once.
  int inits = 0;
  int OnInitDialog() override {
    ++inits;
    return 1;
  }
  void OnCommand(ControlId id, int code) override {
    commands.emplace_back(id, code);
    VDialog::OnCommand(id, code);
  }
  // Adds one for each recorded pair whose id and code both match; the comparison's bool counts as
  // 0 or 1.
  int Count(ControlId id, int code) const {
    int n = 0;
    for (auto& c : commands) n += c.first == id && c.second == code;
    return n;
  }
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application must exist before any widget is made, and the template must register before
    // creation can find it.
    EnsureApplication();
    std::string err;
    ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
    // The template is named PFTEST but created here as pftest.
    ASSERT_TRUE(d.CreateForTest("pftest", nullptr));  // names ignore case
  }
  // Destroys the window that SetUp created; gtest builds a new fixture, and so a new Probe, for
  // every test.
  void TearDown() override { d.DestroyWindow(); }
  Probe d;
};

}  // namespace

// Dialog units scale by 1.5 across and 13/8 down. Control 100 at 10,107, sized 41 by 23, lands at
// 15,174 and is 62 by 37 pixels. The 200 by 150 dialog gets a 300 by 244 client area, since 150 *
// 13 / 8 = 243.75 rounds to 244.
TEST_F(DialogTest, ControlsLandOnTheirDialogUnitRectangles) {
  EXPECT_EQ(d.inits, 1);
  VRect r = d.GetDlgItem(IDC_PF_CALCULATE)->RectInDialog();
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 174);
  EXPECT_EQ(r.Width(), 62);
  EXPECT_EQ(r.Height(), 37);
  VRect c = d.GetClientRect();
  EXPECT_EQ(c.Width(), 300);
  EXPECT_EQ(c.Height(), MulDiv(150, 13, 8));
  // The caption comes back as single-byte code-page text, not UTF-8, so ø is one byte here.
  EXPECT_EQ(d.GetWindowText(), "Pr\xF8ve");
}

TEST_F(DialogTest, EnterPressesTheHiddenDefaultButton) {
  // With no button focused, Enter clicks the default button even though it is hidden; each later
  // step raises the expected count by one or leaves it.
  d.PressEnter();
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 1);
  // A real Enter key in a single-line edit goes to the default button too.
  d.GetDlgItem(IDC_PF_EDIT)->UserKey(VK_RETURN);
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 2);
  // A multi-line edit without want-return passes Enter on as well.
  d.GetDlgItem(IDC_PF_MULTILINE)->UserKey(VK_RETURN);
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 3);
  // One that wants Enter keeps it as a new line.
  d.GetDlgItem(IDC_PF_RETURN_EDIT)->UserKey(VK_RETURN);
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 3);
  // Ctrl+Enter breaks the line in the one without want-return, and not in a
  // single-line edit.
  d.GetDlgItem(IDC_PF_MULTILINE)->SetWindowText("12");
  d.GetDlgItem(IDC_PF_MULTILINE)->SetSel(1, 1);
  // The caret sits between "1" and "2", so Ctrl+Enter inserts the CR LF pair there.
  d.GetDlgItem(IDC_PF_MULTILINE)->UserKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(d.GetDlgItem(IDC_PF_MULTILINE)->GetWindowText(), "1\r\n2");
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 3);
  // And in the one that keeps Enter.
  d.GetDlgItem(IDC_PF_RETURN_EDIT)->SetWindowText("34");
  d.GetDlgItem(IDC_PF_RETURN_EDIT)->SetSel(1, 1);
  d.GetDlgItem(IDC_PF_RETURN_EDIT)->UserKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(d.GetDlgItem(IDC_PF_RETURN_EDIT)->GetWindowText(), "3\r\n4");
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 3);
  // A single-line edit has no line to break, so Ctrl+Enter still reaches the default button,
  // taking the count from 3 to 4.
  d.GetDlgItem(IDC_PF_EDIT)->UserKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 4);
  // Clicking the default button only notifies; it does not end the dialog.
  EXPECT_FALSE(d.Ended());
}

TEST_F(DialogTest, EnterGoesToTheFocusedButtonAndNotToADisabledDefault) {
  // A focused push button takes Enter itself, ahead of the default button.
  d.GetDlgItem(IDC_PF_BUTTON)->UserFocus();
  d.PressEnter();
  EXPECT_EQ(d.Count(IDC_PF_BUTTON, NOTIFY_CLICKED), 1);
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 0);
  d.GetDlgItem(IDC_PF_EDIT)->UserFocus();
  // The edit holds focus again, and the default is now disabled, so Enter finds nothing to press.
  d.GetDlgItem(IDC_PF_CALCULATE)->EnableWindow(false);
  d.PressEnter();
  EXPECT_EQ(d.Count(IDC_PF_CALCULATE, NOTIFY_CLICKED), 0);
  EXPECT_EQ(d.Count(IDC_PF_EDIT, NOTIFY_KILLFOCUS), 0);  // nothing acts, so nothing is taken
  EXPECT_FALSE(d.Ended());
}

TEST_F(DialogTest, EscapeAndTheCloseBoxEndAsCancel) {
  // Escape pressed in an edit reaches the dialog as a click on IDC_CANCEL, which ends it with
  // IDCANCEL.
  d.GetDlgItem(IDC_PF_EDIT)->UserKey(VK_ESCAPE);
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), IDCANCEL);
  EXPECT_EQ(d.Count(IDC_CANCEL, NOTIFY_CLICKED), 1);
  Probe other;
  ASSERT_TRUE(other.CreateForTest("PFTEST", nullptr));
  // The close box goes the same way and yields the same result.
  other.OnClose();
  EXPECT_EQ(other.Result(), IDCANCEL);
}

TEST_F(DialogTest, SettingAnEditTextFromCodeRaisesTheChangeNotification) {
  // Every text set from code notifies, even when the text does not change, so two identical sets
  // give two changes.
  d.SetDlgItemText(IDC_PF_EDIT, "NaCl");
  d.SetDlgItemText(IDC_PF_EDIT, "NaCl");  // the same text again
  EXPECT_EQ(d.Count(IDC_PF_EDIT, NOTIFY_CHANGE), 2);
  EXPECT_EQ(d.GetDlgItemText(IDC_PF_EDIT), "NaCl");
  // A multi-line edit keeps the CR LF pair as given.
  d.SetDlgItemText(IDC_PF_RETURN_EDIT, "a\r\nb");
  EXPECT_EQ(d.Count(IDC_PF_RETURN_EDIT, NOTIFY_CHANGE), 1);
  EXPECT_EQ(d.GetDlgItemText(IDC_PF_RETURN_EDIT), "a\r\nb");
}

TEST_F(DialogTest, EditFocusNotifications) {
  // Moving focus from one edit to the other gives the first a set and a kill and the second a set;
  // combo boxes report with their own codes.
  d.GetDlgItem(IDC_PF_EDIT)->UserFocus();
  d.GetDlgItem(IDC_PF_RETURN_EDIT)->UserFocus();
  EXPECT_EQ(d.Count(IDC_PF_EDIT, NOTIFY_SETFOCUS), 1);
  EXPECT_EQ(d.Count(IDC_PF_EDIT, NOTIFY_KILLFOCUS), 1);
  EXPECT_EQ(d.Count(IDC_PF_RETURN_EDIT, NOTIFY_SETFOCUS), 1);
  // Combo boxes: gained 3, lost 4.
  d.GetDlgItem(IDC_PF_COMBO)->UserFocus();
  d.GetDlgItem(IDC_PF_EDIT)->UserFocus();
  EXPECT_EQ(d.Count(IDC_PF_COMBO, NOTIFY_COMBO_SETFOCUS), 1);
  EXPECT_EQ(d.Count(IDC_PF_COMBO, NOTIFY_COMBO_KILLFOCUS), 1);
  EXPECT_EQ(d.Count(IDC_PF_RETURN_EDIT, NOTIFY_KILLFOCUS), 1);
}

TEST_F(DialogTest, ListSelectionNotifiesOnlyForTheUser) {
  VControl* l = d.GetDlgItem(IDC_PF_SORTED_LIST);
  // Insertion into a sorted list ignores case, so b, C, a are stored as a, b, C.
  l->AddString("b");
  l->AddString("C");
  l->AddString("a");  // sorted ignoring case
  ASSERT_EQ(l->GetCount(), 3);
  EXPECT_EQ(l->GetItemText(0), "a");
  EXPECT_EQ(l->GetItemText(2), "C");
  // Selection from code returns the index and sends nothing; only UserSelect notifies.
  EXPECT_EQ(l->SetCurSel(1), 1);
  EXPECT_EQ(d.Count(IDC_PF_SORTED_LIST, NOTIFY_SELCHANGE), 0);
  l->UserSelect(2);
  EXPECT_EQ(d.Count(IDC_PF_SORTED_LIST, NOTIFY_SELCHANGE), 1);
  EXPECT_EQ(l->GetCurSel(), 2);
  l->UserDoubleClick(0);
  EXPECT_EQ(d.Count(IDC_PF_SORTED_LIST, NOTIFY_DBLCLK), 1);
  // FindStringExact matches "c" to "C" ignoring case; FindString matches a prefix, so "B" finds
  // "b" at 1.
  EXPECT_EQ(l->FindStringExact(-1, "c"), 2);
  EXPECT_EQ(l->FindString(-1, "B"), 1);
  // DeleteString answers with the number of items left. An index out of range reads as empty text,
  // and SetCurSel with one returns -1 and clears the selection.
  EXPECT_EQ(l->DeleteString(0), 2);
  EXPECT_EQ(l->GetItemText(5), "");
  EXPECT_EQ(l->SetCurSel(7), -1);
  EXPECT_EQ(l->GetCurSel(), -1);
}

TEST_F(DialogTest, MultiSelectListKeepsSeveralEntriesSelected) {
  VControl* l = d.GetDlgItem(IDC_PF_MULTI_LIST);
  for (const char* p : {"a", "b", "c"}) l->AddString(p);
  // In a multi-select list, each user click toggles one item and leaves the others.
  l->UserSelect(2);
  l->UserSelect(0);
  EXPECT_EQ(d.Count(IDC_PF_MULTI_LIST, NOTIFY_SELCHANGE), 2);
  EXPECT_EQ(l->GetSelCount(), 2);
  EXPECT_TRUE(l->GetItemSel(0) && l->GetItemSel(2));
  l->UserSelect(2);  // toggled off
  EXPECT_FALSE(l->GetItemSel(2));
  // SetItemSel answers 0 on success and -1 for an index past the end; index -1 applies to every
  // item.
  EXPECT_EQ(l->SetItemSel(1, true), 0);
  EXPECT_EQ(l->SetItemSel(3, true), -1);
  EXPECT_EQ(l->GetSelCount(), 2);
  l->SetItemSel(-1, false);
  EXPECT_EQ(l->GetSelCount(), 0);
  // The three notifications are the three user clicks, including the one that toggled item 2 off.
  EXPECT_EQ(d.Count(IDC_PF_MULTI_LIST, NOTIFY_SELCHANGE), 3);  // changes from code notify nothing
}

TEST_F(DialogTest, ComboListTakesItsTextFromTheSelection) {
  VControl* c = d.GetDlgItem(IDC_PF_COMBO);
  c->AddString("mol/L");
  c->AddString("g/L");
  EXPECT_EQ(c->GetCurSel(), -1);
  // Picking an item copies its text into the combo's own text.
  c->UserSelect(1);
  EXPECT_EQ(d.Count(IDC_PF_COMBO, NOTIFY_SELCHANGE), 1);
  EXPECT_EQ(c->GetWindowText(), "g/L");
  // One user drop-down reports both the opening and the closing.
  c->UserDropDown();
  EXPECT_EQ(d.Count(IDC_PF_COMBO, NOTIFY_DROPDOWN), 1);
  EXPECT_EQ(d.Count(IDC_PF_COMBO, NOTIFY_CLOSEUP), 1);
}

TEST_F(DialogTest, RadioButtonsAreExclusiveOnlyWithinTheirGroup) {
  // The group-start flags on A and C make two groups, so checking C leaves A checked.
  d.GetDlgItem(IDC_PF_RADIO_A)->UserClick();
  d.GetDlgItem(IDC_PF_RADIO_C)->UserClick();
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_A), 1);
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_C), 1);
  d.GetDlgItem(IDC_PF_RADIO_B)->UserClick();
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_A), 0);
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_B), 1);
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_C), 1);
  d.GetDlgItem(IDC_PF_RADIO_B)->UserClick();  // clicking a checked one keeps it
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_B), 1);
  EXPECT_EQ(d.Count(IDC_PF_RADIO_B, NOTIFY_CLICKED), 2);
  d.GetDlgItem(IDC_PF_CHECK)->UserClick();
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_CHECK), 1);
  d.GetDlgItem(IDC_PF_CHECK)->UserClick();
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_CHECK), 0);
  // CheckRadioButton checks the last id within the range from C to D and clears the other one in
  // it.
  d.CheckRadioButton(IDC_PF_RADIO_C, IDC_PF_RADIO_D, IDC_PF_RADIO_D);
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_C), 0);
  EXPECT_EQ(d.IsDlgButtonChecked(IDC_PF_RADIO_D), 1);
}

TEST_F(DialogTest, StaticTextKeepsItsTemplateText) {
  // Static text keeps the doubled ampersand as written; the default id comes from the
  // default-button kind of control 100.
  EXPECT_EQ(d.GetDlgItemText(IDC_PF_TEXT), "Salt && pepper");
  EXPECT_EQ(d.GetDefaultId(), IDC_PF_CALCULATE);
}

TEST_F(DialogTest, TypingStopsAtTheVisibleWidthOnlyWithoutHorizontalScrolling) {
  // Sixty W's are wider than the 30-dialog-unit field, so the no-hscroll edit stops short while
  // the other takes them all.
  const std::string keys(60, 'W');
  d.GetDlgItem(IDC_PF_NO_HSCROLL)->UserTypeKeys(keys);
  d.GetDlgItem(IDC_PF_HSCROLL)->UserTypeKeys(keys);
  std::string limited = d.GetDlgItemText(IDC_PF_NO_HSCROLL);
  EXPECT_GT(limited.size(), 0u);
  EXPECT_LT(limited.size(), keys.size());
  EXPECT_EQ(d.GetDlgItemText(IDC_PF_HSCROLL), keys);
  // Typing on into a full field adds nothing; text from code is not limited.
  d.GetDlgItem(IDC_PF_NO_HSCROLL)->UserTypeKeys("W");
  EXPECT_EQ(d.GetDlgItemText(IDC_PF_NO_HSCROLL), limited);
  // Text set from code is not limited by the width.
  d.SetDlgItemText(IDC_PF_NO_HSCROLL, keys);
  EXPECT_EQ(d.GetDlgItemText(IDC_PF_NO_HSCROLL), keys);
}

TEST_F(DialogTest, EditSelectionReadsBackAsStartAndEnd) {
  d.SetDlgItemText(IDC_PF_EDIT, "12345");
  int s = -1, e = -1;
  d.GetDlgItem(IDC_PF_EDIT)->SetSel(1, 3);
  d.GetDlgItem(IDC_PF_EDIT)->GetSel(&s, &e);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(e, 3);
  // Equal start and end read back as a caret with no selection.
  d.GetDlgItem(IDC_PF_EDIT)->SetSel(4, 4);
  d.GetDlgItem(IDC_PF_EDIT)->GetSel(&s, &e);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(e, 4);
}

// A position past the end (65535, "the end of any text") places the caret
// at the end, quietly: Qt itself warns about such a position and ignores it.

TEST_F(DialogTest, SelectionPastTheEndMeansTheEndWithoutAWarning) {
  d.SetDlgItemText(IDC_PF_EDIT, "12345");
  // CR LF counts as one position, so "ab\r\ncd" ends at 5, not 6. As an end, -1 also means the
  // end.
  d.SetDlgItemText(IDC_PF_RETURN_EDIT, "ab\r\ncd");
  // QtMessages collects Qt's messages from here on; Take hands them over, and any message fails
  // the test below.
  QtMessages qt;
  struct Case {
    ControlId id;
    int start, end, wantStart, wantEnd;
  } cases[] = {
      {IDC_PF_EDIT, 65535, 65535, 5, 5},    {IDC_PF_EDIT, 2, 65535, 2, 5},
      {IDC_PF_EDIT, 0, -1, 0, 5},           {IDC_PF_RETURN_EDIT, 65535, 65535, 5, 5},
      {IDC_PF_RETURN_EDIT, 1, 65535, 1, 5}, {IDC_PF_RETURN_EDIT, 0, -1, 0, 5},
  };
  for (const Case& c : cases) {
    d.GetDlgItem(c.id)->SetSel(c.start, c.end);
    int s = -1, e = -1;
    d.GetDlgItem(c.id)->GetSel(&s, &e);
    EXPECT_EQ(s, c.wantStart) << c.id << " " << c.start << "," << c.end;
    EXPECT_EQ(e, c.wantEnd) << c.id << " " << c.start << "," << c.end;
  }
  for (const std::string& m : qt.Take()) ADD_FAILURE() << m;
}

// Showing a window headless says nothing: the test output is left to the
// messages that matter.
TEST_F(DialogTest, ShowingADialogHeadlessPrintsNothing) {
  // Captures only from here on, so the messages caused by showing and the events it queues are all
  // that get checked.
  QtMessages qt;
  d.ShowWindow(SW_SHOW);
  ProcessPendingEvents();
  for (const std::string& m : qt.Take()) ADD_FAILURE() << m;
}

// Nor does a combo's list dropping down headless, opened as the user opens
// it (and picked from, or left with Esc) or from code, though the platform
// can neither raise it nor give it the keyboard.
TEST_F(DialogTest, OpeningAListHeadlessPrintsNothing) {
  VControl* combo = d.GetDlgItem(IDC_PF_COMBO);
  combo->AddString("one");
  combo->AddString("two");
  // The dialog is shown and its events handled before capture starts, so only the lists' own
  // messages are caught.
  d.ShowWindow(SW_SHOW);
  ProcessPendingEvents();
  QtMessages qt;
  combo->UserOpenListAndEscape();
  ProcessPendingEvents();
  combo->UserPickFromList(1);
  ProcessPendingEvents();
  combo->ShowDropDown(true);
  combo->ShowDropDown(false);
  ProcessPendingEvents();
  // A message of another kind is still captured; this proves the empty result is not a capture
  // that heard nothing.
  qWarning("after the lists");  // what is no popup's warning still comes through
  const std::vector<std::string> said = qt.Take();
  // The pick from the list keeps item 1 selected after the code-driven open and close.
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_EQ(said, std::vector<std::string>{"after the lists"});
}

TEST(ModalDialog, MissingTemplateAnswersMinusOne) {
  EnsureApplication();
  Probe p;
  // An unknown template name makes DoModal answer -1 without creating a window.
  EXPECT_EQ(p.DoModal("NO_SUCH_TEMPLATE", nullptr), -1);
  EXPECT_FALSE(p.IsWindow());
}

TEST(ModalDialog, TheModalHookDrivesTheDialogInsteadOfALoop) {
  EnsureApplication();
  ASSERT_TRUE(RegisterDialogTemplateText(kTemplate));
  // The hook runs in place of the modal loop once the dialog is initialised. If the dialog ended
  // inside the hook, DoModal answers the dialog's result, not the hook's 99.
  VDialog::SetModalHook([](VDialog& dlg) {
    dlg.PressEscape();
    return 99;
  });
  Probe p;
  EXPECT_EQ(p.DoModal("PFTEST", nullptr), IDCANCEL);  // ended inside: its result
  EXPECT_EQ(p.inits, 1);
  EXPECT_FALSE(p.IsWindow());
  // When the dialog is not ended, the hook's return value becomes the result.
  VDialog::SetModalHook([](VDialog&) { return 7; });
  Probe q;
  EXPECT_EQ(q.DoModal("PFTEST", nullptr), 7);
  // The hook is set through the class and is not tied to one dialog, so it must be cleared here
  // for later DoModal calls to run a real loop.
  VDialog::SetModalHook(nullptr);
}

// A dialog opened by a click in another modal dialog runs its own loop
// inside the first one's click handler; it must be shown and painted there,
// not only once the outer loop gets control back. The inner dialog closes
// itself once painted, or after a few ticks whatever happened, so a fault
// ends the test instead of hanging it.
namespace {

// Ends with IDOK once it has been painted, or after 50 ticks without a paint, so a missing paint
// fails the test instead of hanging it.
class PaintProbe : public VDialog {
 public:
  int paints = 0;
  int ticks = 0;
  int OnInitDialog() override {
    SetTimer(1, 20);
    return 1;
  }
  void OnPaint(VDC&, const VRect&) override { ++paints; }
  void OnTimer(int) override {
    if (paints > 0 || ++ticks > 50) EndDialog(IDOK);
  }
};

// Its first tick clicks the button through Qt. OnCommand then runs the inner DoModal inside that
// click, and that call returns only when the inner dialog ends. After that the outer dialog ends
// with IDCANCEL.
class NestingProbe : public VDialog {
 public:
  PaintProbe inner;
  int innerResult = 0;
  int OnInitDialog() override {
    SetTimer(1, 20);
    return 1;
  }
  void OnTimer(int) override {
    // Killed first, so a tick that comes while the inner loop runs cannot click again.
    KillTimer(1);
    // A real click on the button, delivered inside this dialog's loop.
    QWidget* button = GetDlgItem(IDC_PF_BUTTON)->Widget();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EndDialog(IDCANCEL);
  }
  void OnCommand(ControlId id, int code) override {
    if (id == IDC_PF_BUTTON && code == NOTIFY_CLICKED) {
      // Blocks here until the inner dialog ends, then keeps its result for the test.
      innerResult = inner.DoModal("PFTEST", this);
      return;
    }
    VDialog::OnCommand(id, code);
  }
};

}  // namespace

TEST(ModalDialog, ADialogOpenedFromAModalDialogIsPaintedWhileItIsOpen) {
  EnsureApplication();
  ASSERT_TRUE(RegisterDialogTemplateText(kTemplate));
  NestingProbe outer;
  EXPECT_EQ(outer.DoModal("PFTEST", nullptr), IDCANCEL);
  EXPECT_EQ(outer.innerResult, IDOK);
  EXPECT_GT(outer.inner.paints, 0) << "ticks without a paint: " << outer.inner.ticks;
  EXPECT_FALSE(outer.inner.IsWindow());
}

// Popups nest and each one is closed by end; the children of "Fil" are the item, the separator and
// the popup "Mer".
TEST(Resources, TemplatesMenusAndStringsParse) {
  std::string err;
  EXPECT_TRUE(
      RegisterMenuTemplateText("menu 77\npopup \"Fil\"\n item 4000 \"Oppsett\"\n separator\n"
                               " popup \"Mer\"\n  item 4001 \"Avslutt\"\n end\nend\n",
                               &err))
      << err;
  const MenuTemplate* m = FindMenuTemplate("77");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->popups.size(), 1u);
  ASSERT_EQ(m->popups[0].children.size(), 3u);
  EXPECT_EQ(m->popups[0].children[1].kind, MenuItemTemplate::Separator);
  EXPECT_EQ(m->popups[0].children[2].children[0].id, 4001);
  // An escaped quote becomes a quote, and the trailing space inside the quotes is kept.
  EXPECT_TRUE(RegisterStringTableText("9001 \"a \\\"b\\\" c \"\n"));
  std::string s;
  EXPECT_TRUE(LoadResourceString(9001, &s));
  EXPECT_EQ(s, "a \"b\" c ");
  EXPECT_FALSE(LoadResourceString(9002, &s));
  // Errors name the line.
  EXPECT_FALSE(RegisterDialogTemplateText("dialog X\ncontrol 1 knob 0 0 1 1 \"\"\n", &err));
  EXPECT_NE(err.find(":2:"), std::string::npos) << err;
  // A menu that is never closed fails, and nothing is registered under its number.
  EXPECT_FALSE(RegisterMenuTemplateText("menu 5\npopup \"A\"\n", &err));
  EXPECT_EQ(FindMenuTemplate("5"), nullptr);
}

// The code finds a control by its id, so an id stands once in its template;
// another template may use it again.
TEST(Resources, AControlIdStandsOnceInItsTemplate) {
  std::string err;
  EXPECT_FALSE(
      RegisterDialogTemplateText("dialog TWICE\ncontrol 10901 edit 0 0 9 9 \"\"\n"
                                 "control 10901 button 0 9 9 9 \"\"\n",
                                 &err));
  EXPECT_NE(err.find(":3:"), std::string::npos) << err;
  EXPECT_NE(err.find("10901"), std::string::npos) << err;
  EXPECT_EQ(FindDialogTemplate("TWICE"), nullptr);
  EXPECT_TRUE(
      RegisterDialogTemplateText("dialog ONCE\ncontrol 10901 edit 0 0 9 9 \"\"\n"
                                 "dialog AGAIN\ncontrol 10901 button 0 9 9 9 \"\"\n",
                                 &err))
      << err;
  EXPECT_NE(FindDialogTemplate("AGAIN"), nullptr);
  // Removed again so these names are gone from the registry the other tests use.
  UnregisterDialogTemplate("ONCE");
  UnregisterDialogTemplate("AGAIN");
}
