// The layer under real input: Qt's test events (mouse presses, moves, keys)
// go through the widgets' own event path to the dialog, the way a user's do,
// on a shown and active dialog (offscreen).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controlidprint.h"
#include "core/controlid.h"
#include "missingcontrols.h"
#include "platform/app.h"
#include "platform/codec.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "realboxes.h"

namespace {

//   101  list of eight names, 102 drop-down list combo, 103 one-line edit of
//   40 average characters, 104 / 105 picture buttons with tab stops, 106 an
//   edit with a tab stop after them, 107 a multi-select list, 108 an
//   editable drop-down combo, 109 a multi-line edit that keeps Enter, 110 a
//   push button.
const char kTemplate[] = R"(# controls under real input
dialog PFINPUT
rect 0 0 300 200
style popup caption sysmenu modalframe
caption "Inndata"
font 8 "Helv"
control 101 list 10 10 100 90 "" border tabstop vscroll notify
control 102 combo 120 10 80 60 "" dropdown-list tabstop
control 103 edit 120 40 120 12 "" border tabstop autohscroll
control 104 owner-button 10 110 41 23 "WMP3DBUTTON" tabstop
control 105 owner-button 60 110 41 23 "WMP3DBUTTON" tabstop
control 106 edit 120 110 60 12 "" border tabstop autohscroll
control 107 list 200 40 90 60 "" border multi-select notify
control 108 combo 200 110 80 60 "" dropdown
control 109 edit 120 130 80 40 "" multiline want-return vscroll
control 110 button 210 150 40 14 "Key"
)";
inline constexpr ControlId IDC_PFI_LIST{101};
inline constexpr ControlId IDC_PFI_COMBO{102};
inline constexpr ControlId IDC_PFI_EDIT{103};
inline constexpr ControlId IDC_PFI_PICTURE_1{104};
inline constexpr ControlId IDC_PFI_PICTURE_2{105};
inline constexpr ControlId IDC_PFI_SECOND_EDIT{106};
inline constexpr ControlId IDC_PFI_MULTI_LIST{107};
inline constexpr ControlId IDC_PFI_EDIT_COMBO{108};
inline constexpr ControlId IDC_PFI_RETURN_EDIT{109};
inline constexpr ControlId IDC_PFI_KEY{110};

// Records, at each notification, what the control reports at that moment.
class Probe : public VDialog {
 public:
  struct Seen {
    ControlId id;
    int code, selection;
    ControlId cursor = kNoControl;  // at a set-cursor moment: the control it names
  };
  std::vector<Seen> seen;
  int setCursorMoments = 0;
  int nonClientMoves = 0;
  std::function<void(ControlId id, int code)> whileHandling;  // runs as a handler would
  bool keepOpen = false;                                      // IDC_OK does not end it
  void OnOK() override {
    if (!keepOpen) VDialog::OnOK();
  }
  void OnNcMouseMove() override { ++nonClientMoves; }
  void OnCommand(ControlId id, int code) override {
    int selection = -1;
    {
      TestControlLookup own;  // a command of no control (Enter's IDC_OK here) is no drift
      if (VControl* c = GetDlgItem(id)) selection = c->GetCurSel();
    }
    seen.push_back({id, code, selection});
    if (whileHandling) whileHandling(id, code);
    VDialog::OnCommand(id, code);
  }
  // A set-cursor moment is also seen, under this code, with the control it
  // names.
  static constexpr int kSetCursor = -2;
  void OnSetCursor() override {
    ++setCursorMoments;
    seen.push_back({kNoControl, kSetCursor, -1, CursorControlId()});
  }
  std::vector<Seen> Of(ControlId id, int code) const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.id == id && s.code == code) out.push_back(s);
    return out;
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    std::string err;
    ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
    ASSERT_TRUE(d.CreateForTest("PFINPUT", nullptr));
    for (const char* name :
         {"Acetone", "Benzene", "Calcite", "Dolomite", "Ethanol", "Fluorite", "Gypsum", "Halite"})
      d.GetDlgItem(IDC_PFI_LIST)->AddString(name);
    for (const char* q : {"Mol", "Mass", "S0"}) d.GetDlgItem(IDC_PFI_COMBO)->AddString(q);
    for (const char* p : {"R10", "R11", "R12", "R14"}) d.GetDlgItem(IDC_PFI_MULTI_LIST)->AddString(p);
    for (const char* u : {"mol/L", "g/L"}) d.GetDlgItem(IDC_PFI_EDIT_COMBO)->AddString(u);
    d.GetDlgItem(IDC_PFI_LIST)->SetCurSel(0);
    d.GetDlgItem(IDC_PFI_COMBO)->SetCurSel(0);
    ShowActive(d);
  }
  void TearDown() override {
    d.DestroyWindow();
    ProcessPendingEvents();
  }

 public:
  static void ShowActive(VDialog& dialog) {
    QWidget* w = dialog.Widget();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }

 protected:
  QWidget* W(ControlId id) { return d.GetDlgItem(id)->Widget(); }
  Probe d;
};

// Controls of the two built-in templates below. The platform's tests may not
// include a tool's header, so the tools' names are repeated here.
constexpr ControlId IDC_TDAT_FORMULA{10165};   // thermochemical data editor: Formula
constexpr ControlId IDC_TDAT_ENTHALPY{10168};  // the first value field
constexpr ControlId IDC_TDAT_H_DELTA{140};     // a picture in a value label
constexpr ControlId IDC_AQ2_DATA{101};         // solubility data editor: the table field

// A built-in dialog template, shown and active as on screen.
void ShowBuiltIn(VDialog& dialog, const char* name) {
  EnsureApplication();
  ASSERT_TRUE(dialog.CreateForTest(name, nullptr));
  InputTest::ShowActive(dialog);
}

// The colours of a rendered rectangle's edge, left to right along its top.
std::vector<ColorRef> TopEdge(const VBitmap& b, const VRect& r) {
  std::vector<ColorRef> out;
  for (int x = r.left; x < r.right; ++x) out.push_back(b.GetPixel(x, r.top));
  return out;
}

}  // namespace

TEST_F(InputTest, AClickedListRowIsTheSelectionWhenTheHandlerRuns) {
  auto* list = static_cast<QListWidget*>(W(IDC_PFI_LIST));
  QWidget* rows = list->viewport();
  QTest::mouseClick(rows, Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
  auto changes = d.Of(IDC_PFI_LIST, NOTIFY_SELCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].selection, 3);

  // A double click acts on the row double-clicked, not the one before it.
  d.seen.clear();
  // Through the window, as the system delivers it: press, release, press
  // (a double click), release.
  QPoint at = rows->mapTo(rows->window(), list->visualItemRect(list->item(5)).center());
  QTest::mouseDClick(rows->window()->windowHandle(), Qt::LeftButton, {}, at);
  auto doubles = d.Of(IDC_PFI_LIST, NOTIFY_DBLCLK);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].selection, 5);
  for (const auto& s : d.Of(IDC_PFI_LIST, NOTIFY_SELCHANGE)) EXPECT_EQ(s.selection, 5);

  // The keyboard moves the selection the same way.
  d.seen.clear();
  QTest::keyClick(rows, Qt::Key_Down);
  changes = d.Of(IDC_PFI_LIST, NOTIFY_SELCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].selection, 6);
}

// The release that ends a double-click is a set-cursor moment naming the
// control, after the double-click's notification, so a dialog that acts on
// the double-click shows its result at once.
TEST_F(InputTest, TheReleaseEndingADoubleClickIsASetCursorMoment) {
  auto* list = static_cast<QListWidget*>(W(IDC_PFI_LIST));
  QWidget* rows = list->viewport();
  const QPoint at = rows->mapTo(rows->window(), list->visualItemRect(list->item(2)).center());
  d.seen.clear();
  QTest::mouseDClick(rows->window()->windowHandle(), Qt::LeftButton, {}, at);
  size_t doubleClick = d.seen.size();
  for (size_t i = 0; i < d.seen.size(); ++i)
    if (d.seen[i].id == IDC_PFI_LIST && d.seen[i].code == NOTIFY_DBLCLK) doubleClick = i;
  ASSERT_LT(doubleClick, d.seen.size());
  int after = 0;
  for (size_t i = doubleClick + 1; i < d.seen.size(); ++i)
    if (d.seen[i].code == Probe::kSetCursor && d.seen[i].cursor == IDC_PFI_LIST) ++after;
  EXPECT_EQ(after, 1);
  // On the dialog's own face too, naming no control.
  d.seen.clear();
  QTest::mouseDClick(d.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(280, 290));
  ASSERT_FALSE(d.seen.empty());
  EXPECT_EQ(d.seen.back().code, Probe::kSetCursor);
  EXPECT_EQ(d.seen.back().cursor, kNoControl);
  // A plain click is no such moment.
  d.seen.clear();
  QTest::mouseClick(d.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(280, 290));
  for (const auto& s : d.seen) EXPECT_NE(s.code, Probe::kSetCursor);
}

// Ctrl+Enter starts a new line in a multi-line edit that keeps Enter, and
// the dialog is not ended by it.
TEST_F(InputTest, CtrlEnterBreaksTheLineInAnEditThatKeepsEnter) {
  QWidget* edit = W(IDC_PFI_RETURN_EDIT);
  edit->setFocus();
  QTest::keyClicks(edit, "ab");
  QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(edit, "c");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "d");
  EXPECT_EQ(d.GetDlgItem(IDC_PFI_RETURN_EDIT)->GetWindowText(), "ab\r\nc\r\nd");
  EXPECT_FALSE(d.Ended());
  EXPECT_TRUE(d.Of(IDC_OK, NOTIFY_CLICKED).empty());
}

TEST_F(InputTest, AClickOnAMultiSelectListTogglesOneRow) {
  auto* list = static_cast<QListWidget*>(W(IDC_PFI_MULTI_LIST));
  VControl* c = d.GetDlgItem(IDC_PFI_MULTI_LIST);
  auto click = [&](int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  };
  click(2);
  click(0);
  EXPECT_TRUE(c->GetItemSel(0));
  EXPECT_FALSE(c->GetItemSel(1));
  EXPECT_TRUE(c->GetItemSel(2));
  EXPECT_EQ(c->GetSelCount(), 2);
  click(2);  // a second click takes the row out again
  EXPECT_FALSE(c->GetItemSel(2));
  EXPECT_EQ(c->GetSelCount(), 1);
  EXPECT_EQ(d.Of(IDC_PFI_MULTI_LIST, NOTIFY_SELCHANGE).size(), 3u);
}

TEST_F(InputTest, AComboChoiceIsTheSelectionWhenTheHandlerRuns) {
  auto* combo = static_cast<QComboBox*>(W(IDC_PFI_COMBO));
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  auto changes = d.Of(IDC_PFI_COMBO, NOTIFY_SELCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].selection, 1);

  // Picked with the mouse from the open list.
  d.seen.clear();
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(2, 0)).center());
  changes = d.Of(IDC_PFI_COMBO, NOTIFY_SELCHANGE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].selection, 2);
}

// The close-up is where handlers read the choice made in the list, so the
// pick must already be the selection then, after its selection change.
TEST_F(InputTest, AComboCloseUpSeesTheItemPickedInTheList) {
  auto* combo = static_cast<QComboBox*>(W(IDC_PFI_COMBO));
  QAbstractItemView* view = combo->view();
  auto closeUps = [&] {
    ProcessPendingEvents();
    return d.Of(IDC_PFI_COMBO, NOTIFY_CLOSEUP);
  };
  auto changeBeforeCloseUp = [&] {
    int change = -1, closeUp = -1;
    for (int i = 0; i < static_cast<int>(d.seen.size()); ++i) {
      if (d.seen[i].id != IDC_PFI_COMBO) continue;
      if (d.seen[i].code == NOTIFY_SELCHANGE && change < 0) change = i;
      if (d.seen[i].code == NOTIFY_CLOSEUP) closeUp = i;
    }
    return change >= 0 && change < closeUp;
  };

  // With the mouse: a click on the third item of the open list. (The list
  // takes no release within a double-click time of its opening click, so it
  // is opened as the arrow's press would open it.)
  combo->setFocus();
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  EXPECT_EQ(d.Of(IDC_PFI_COMBO, NOTIFY_DROPDOWN).size(), 1u);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(2, 0)).center());
  auto seen = closeUps();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].selection, 2);
  EXPECT_TRUE(changeBeforeCloseUp());

  // With the keyboard: F4 opens the list, Up moves in it, Enter picks.
  d.seen.clear();
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_TRUE(d.Of(IDC_PFI_COMBO, NOTIFY_CLOSEUP).empty());
  QTest::keyClick(view, Qt::Key_Return);
  seen = closeUps();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].selection, 1);
  EXPECT_TRUE(changeBeforeCloseUp());
  EXPECT_TRUE(d.Of(IDC_OK, NOTIFY_CLICKED).empty());  // Enter picked; it pressed no default button

  // Closed with Esc: the close-up comes, the selection stays.
  d.seen.clear();
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Escape);
  seen = closeUps();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].selection, 1);
  EXPECT_TRUE(d.Of(IDC_PFI_COMBO, NOTIFY_SELCHANGE).empty());
}

// Only the user's pick is a selection change. The toolkit changes an
// editable combo's entry on its own: when the list opens holding an entry's
// text after it was refilled, when the edit is left or Enter pressed there
// with an entry's exact text. None of that, and nothing done from code,
// reaches the dialog; a click on an entry or keys in the open list do, once
// each, also when the entry picked is the current one.
TEST_F(InputTest, OnlyTheUsersPickIsASelectionChange) {
  VControl* c = d.GetDlgItem(IDC_PFI_EDIT_COMBO);
  auto* combo = static_cast<QComboBox*>(W(IDC_PFI_EDIT_COMBO));
  QAbstractItemView* view = combo->view();
  // Refilled each time it opens, its text kept, as the tools' lists are.
  d.whileHandling = [&](ControlId id, int code) {
    if (id != IDC_PFI_EDIT_COMBO || code != NOTIFY_DROPDOWN) return;
    const std::string kept = c->GetWindowText();
    c->ResetContent();
    for (const char* u : {"mol/L", "g/L", "mmol/L"}) c->AddString(u);
    c->SetWindowText(kept);
  };
  auto changes = [&] {
    ProcessPendingEvents();
    return d.Of(IDC_PFI_EDIT_COMBO, NOTIFY_SELCHANGE);
  };
  auto typeAnew = [&](const char* text) {
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, text);
  };
  auto openByArrow = [&] {
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  };
  // The list takes no release within a double-click time of its opening,
  // as a user's click on an entry comes later.
  auto openForClick = [&] {
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
  };

  // Opened with the arrow and closed with Esc, the text an entry's.
  typeAnew("g/L");
  openByArrow();
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_TRUE(changes().empty());
  EXPECT_EQ(c->GetWindowText(), "g/L");
  // Opened with F4 and closed with a click elsewhere.
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  combo->hidePopup();
  EXPECT_TRUE(changes().empty());

  // An entry's exact text typed and left by Tab, by a click elsewhere, by
  // Enter: it becomes the selection quietly, the text as typed.
  typeAnew("mmol/L");
  QTest::keyClick(combo, Qt::Key_Tab);
  EXPECT_NE(d.FocusId(), IDC_PFI_EDIT_COMBO);
  EXPECT_TRUE(changes().empty());
  EXPECT_EQ(c->GetWindowText(), "mmol/L");
  EXPECT_EQ(c->GetCurSel(), 2);
  typeAnew("mol/L");
  QTest::mouseClick(W(IDC_PFI_EDIT), Qt::LeftButton);
  typeAnew("g/L");
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_TRUE(changes().empty());
  EXPECT_EQ(c->GetWindowText(), "g/L");

  // Code: emptied, its first entry added, a selection set, a text set, the
  // selected entry removed; a plain list and the drop-down list alike.
  for (ControlId id : {IDC_PFI_EDIT_COMBO, IDC_PFI_COMBO, IDC_PFI_LIST}) {
    VControl* list = d.GetDlgItem(id);
    list->ResetContent();
    list->AddString("mol/L");
    list->AddString("g/L");
    list->SetCurSel(1);
    list->SetWindowText("mol/L");
    list->DeleteString(list->GetCurSel() < 0 ? 0 : list->GetCurSel());
    list->AddString("mmol/L");
    list->SetCurSel(-1);
    list->SelectString(-1, "mm");
    ProcessPendingEvents();
    EXPECT_TRUE(d.Of(id, NOTIFY_SELCHANGE).empty()) << id;
  }
  c->ResetContent();
  for (const char* u : {"mol/L", "g/L", "mmol/L"}) c->AddString(u);

  // Picks: keys in the open list, then Enter; a click on an entry; the
  // current entry picked again over a typed text.
  typeAnew("x");
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_TRUE(changes().empty());
  QTest::keyClick(view, Qt::Key_Return);
  auto picked = changes();
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(c->GetItemText(picked[0].selection), c->GetWindowText());
  for (const char* typed : {"", "HCOOH"}) {
    SCOPED_TRACE(typed);
    d.seen.clear();
    if (*typed) typeAnew(typed);
    openForClick();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 0)).center());
    picked = changes();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].selection, 2);
    EXPECT_EQ(c->GetWindowText(), "mmol/L");
  }
}

// An editable combo's text is what the user typed, key by key, even where
// an entry begins with it; Enter neither completes it nor adds it to the
// list. Picking an entry gives the entry's text.
TEST_F(InputTest, AnEditableComboKeepsWhatIsTyped) {
  VControl* c = d.GetDlgItem(IDC_PFI_EDIT_COMBO);
  for (const char* entry : {"METANAL, L\xD8SNING 37 %", "SALTSYRE 2 MOL/L",
                            "\xE6\xF8\xE5 bl\xE5"
                            "b\xE6r"})
    c->AddString(entry);
  auto* combo = static_cast<QComboBox*>(W(IDC_PFI_EDIT_COMBO));
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  ASSERT_EQ(d.FocusId(), IDC_PFI_EDIT_COMBO);
  for (const char* typed : {"METAN", "SALT", "\xE6\xF8\xE5", "sal"}) {
    SCOPED_TRACE(typed);
    combo->lineEdit()->clear();
    d.seen.clear();
    QTest::keyClicks(combo, QString::fromStdString(Cp1252ToUtf8(typed)));
    EXPECT_EQ(c->GetWindowText(), typed);
    EXPECT_EQ(d.Of(IDC_PFI_EDIT_COMBO, NOTIFY_COMBO_EDITCHANGE).size(), std::string(typed).size());
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(c->GetWindowText(), typed);
    EXPECT_EQ(c->GetCount(), 5);
  }
  c->UserPickFromList(3);
  ProcessPendingEvents();
  EXPECT_EQ(c->GetWindowText(), "SALTSYRE 2 MOL/L");
}

// Removing an entry, the selected one or another, leaves the edit text as
// the user typed or picked it; the removed selected entry leaves no
// selection behind.
TEST_F(InputTest, RemovingAnEntryLeavesAnEditableCombosText) {
  VControl* c = d.GetDlgItem(IDC_PFI_EDIT_COMBO);
  for (const char* entry : {"TINKLORID", "TINN", "VANN"}) c->AddString(entry);
  c->UserPickFromList(2);  // TINKLORID
  ProcessPendingEvents();
  ASSERT_EQ(c->GetWindowText(), "TINKLORID");
  c->DeleteString(2);
  EXPECT_EQ(c->GetWindowText(), "TINKLORID");
  EXPECT_EQ(c->GetCurSel(), -1);
  EXPECT_EQ(c->GetCount(), 4);

  c->SetCurSel(3);  // VANN
  auto* combo = static_cast<QComboBox*>(W(IDC_PFI_EDIT_COMBO));
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  QTest::keyClick(combo, Qt::Key_End);
  QTest::keyClicks(combo, "X");
  ASSERT_EQ(c->GetWindowText(), "VANNX");
  c->DeleteString(0);  // an entry before the selected one
  EXPECT_EQ(c->GetWindowText(), "VANNX");
  EXPECT_EQ(c->GetItemText(c->GetCurSel()), "VANN");
}

// Esc in an open drop-down list closes the list only; the next Esc, with the
// list closed, cancels the dialog as always. Both kinds of combo box: the
// editable one has its list from the start, so the dialog's key watch sits
// on the list too.
TEST_F(InputTest, EscWithAnOpenListClosesOnlyTheList) {
  for (ControlId id : {IDC_PFI_COMBO, IDC_PFI_EDIT_COMBO}) {
    SCOPED_TRACE(id);
    d.seen.clear();
    auto* combo = static_cast<QComboBox*>(W(id));
    QAbstractItemView* view = combo->view();
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Escape);
    ProcessPendingEvents();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(d.Of(IDC_CANCEL, NOTIFY_CLICKED).empty());
    EXPECT_EQ(d.Of(id, NOTIFY_CLOSEUP).size(), 1u);
  }
  QTest::keyClick(W(IDC_PFI_COMBO), Qt::Key_Escape);
  EXPECT_EQ(d.Of(IDC_CANCEL, NOTIFY_CLICKED).size(), 1u);
}

// Pasted lines in a one-line field show with blanks for the breaks, and the
// field's text is what it shows.
// Letters typed that Windows-1252 has no byte for read as "?", and a watch
// alive while a text is read names them: a one-line edit, a multi-line edit
// and an editable combo alike. A text read outside every watch tells none.
TEST_F(InputTest, ATextReadNamesTheCharactersItLost) {
  for (ControlId id : {IDC_PFI_EDIT, IDC_PFI_RETURN_EDIT, IDC_PFI_EDIT_COMBO}) {
    SCOPED_TRACE(id);
    VControl* c = d.GetDlgItem(id);
    c->SetWindowText("");
    c->UserFocus();
    c->UserTypeUtf8Keys("Greek \xCE\xB1\xCE\xB2 \xE2\x86\x92 \xC3\xA6");
    c->GetWindowText();  // before any watch
    TextLossWatch outer;
    EXPECT_EQ(c->GetWindowText(), "Greek ?? ? \xE6");
    {
      TextLossWatch inner;
      d.GetDlgItemText(id);
      EXPECT_EQ(inner.Lost(), (std::vector<char32_t>{0x3B1, 0x3B2, 0x2192}));
    }
    EXPECT_EQ(outer.Lost(), (std::vector<char32_t>{0x3B1, 0x3B2, 0x2192}));
    c->SetWindowText("\xE6\xF8\xE5?");
    TextLossWatch clean;
    c->GetWindowText();
    EXPECT_TRUE(clean.Clean());
  }
}

TEST_F(InputTest, APastedLineBreakInAOneLineFieldReadsAsABlank) {
  QApplication::clipboard()->setText(QStringLiteral("Lead\nsulfate\r\nX"));
  QTest::mouseClick(W(IDC_PFI_EDIT), Qt::LeftButton);
  QTest::keyClick(W(IDC_PFI_EDIT), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(d.GetDlgItem(IDC_PFI_EDIT)->GetWindowText(), "Lead sulfate  X");
}

TEST_F(InputTest, ComboBoxesReportGainingAndLosingTheFocus) {
  QTest::mouseClick(W(IDC_PFI_EDIT), Qt::LeftButton);
  QTest::keyClick(W(IDC_PFI_EDIT), Qt::Key_Backtab);  // back to the combo box
  ASSERT_EQ(d.FocusId(), IDC_PFI_COMBO);
  EXPECT_EQ(d.Of(IDC_PFI_COMBO, NOTIFY_COMBO_SETFOCUS).size(), 1u);
  EXPECT_TRUE(d.Of(IDC_PFI_COMBO, NOTIFY_COMBO_KILLFOCUS).empty());
  QTest::keyClick(W(IDC_PFI_COMBO), Qt::Key_Tab);
  EXPECT_EQ(d.FocusId(), IDC_PFI_EDIT);
  EXPECT_EQ(d.Of(IDC_PFI_COMBO, NOTIFY_COMBO_KILLFOCUS).size(), 1u);
  // Edits keep their own codes.
  EXPECT_EQ(d.Of(IDC_PFI_EDIT, NOTIFY_SETFOCUS).size(), 2u);
}

// A message box takes the keyboard from the dialog and hands it back to the
// same edit: the focus never moved within the dialog, so neither edit
// notification comes (a tool that empties a field on entry keeps its text).
// Clicking another control afterwards still moves the focus as before.
TEST_F(InputTest, ABoxTakingTheKeyboardMovesNoFocusInTheDialog) {
  QTest::mouseClick(W(IDC_PFI_EDIT), Qt::LeftButton);
  ASSERT_EQ(d.FocusId(), IDC_PFI_EDIT);
  d.seen.clear();
  bool shown = false;
  {
    RealBoxAnswerer realBoxes;
    ShowMessageBox(&d, "Refused", "VALDRO", MB_OK);
    shown = !realBoxes.Texts().empty();
  }
  ClearMessageBoxLog();
  ASSERT_TRUE(shown);
  d.Widget()->activateWindow();  // as the window system does when the box closes
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.Widget()));
  EXPECT_EQ(QApplication::focusWidget(), W(IDC_PFI_EDIT));
  EXPECT_EQ(d.FocusId(), IDC_PFI_EDIT);
  EXPECT_TRUE(d.Of(IDC_PFI_EDIT, NOTIFY_KILLFOCUS).empty());
  EXPECT_TRUE(d.Of(IDC_PFI_EDIT, NOTIFY_SETFOCUS).empty());
  QTest::mouseClick(W(IDC_PFI_SECOND_EDIT), Qt::LeftButton);
  EXPECT_EQ(d.Of(IDC_PFI_EDIT, NOTIFY_KILLFOCUS).size(), 1u);
  EXPECT_EQ(d.Of(IDC_PFI_SECOND_EDIT, NOTIFY_SETFOCUS).size(), 1u);
}

// Enter in a field raises the field's leave before it acts, the focus
// staying in the field; a leave refused there stops Enter. A real leave
// afterwards comes as before, and a field that keeps its Enter raises none.
TEST_F(InputTest, EnterTakesTheFocusedFieldBeforeItActs) {
  struct Case {
    ControlId id;
    int leave;
    bool refuse;
  } cases[] = {{IDC_PFI_EDIT, NOTIFY_KILLFOCUS, true},
               {IDC_PFI_EDIT_COMBO, NOTIFY_COMBO_KILLFOCUS, true},
               {IDC_PFI_EDIT_COMBO, NOTIFY_COMBO_KILLFOCUS, false},
               {IDC_PFI_EDIT, NOTIFY_KILLFOCUS, false}};
  d.keepOpen = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.refuse ? " refused" : " taken"));
    QWidget* field = c.id == IDC_PFI_EDIT_COMBO ? static_cast<QComboBox*>(W(c.id))->lineEdit() : W(c.id);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(d.FocusId(), c.id);
    d.GetDlgItem(c.id)->SetWindowText("");
    QTest::keyClicks(field, "48");
    d.seen.clear();
    std::string textAtLeave;
    ControlId focusAtLeave = kNoControl;
    d.whileHandling = [&](ControlId id, int code) {
      if (id != c.id || code != c.leave) return;
      textAtLeave = d.GetDlgItem(id)->GetWindowText();
      focusAtLeave = d.FocusId();
      if (c.refuse) d.RefuseLeave();
    };
    QTest::keyClick(field, Qt::Key_Return);
    d.whileHandling = nullptr;
    ASSERT_EQ(d.Of(c.id, c.leave).size(), 1u);
    EXPECT_EQ(textAtLeave, "48");
    EXPECT_EQ(focusAtLeave, c.id);
    EXPECT_EQ(d.FocusId(), c.id);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(d.Of(IDC_OK, NOTIFY_CLICKED).size(), c.refuse ? 0u : 1u);
    EXPECT_EQ(d.seen.back().code, c.refuse ? c.leave : NOTIFY_CLICKED);  // the leave came first
    EXPECT_TRUE(d.Of(c.id, c.id == IDC_PFI_EDIT ? NOTIFY_SETFOCUS : NOTIFY_COMBO_SETFOCUS).empty());
  }
  // A refusal during a real leave holds nothing: the focus goes on.
  QTest::mouseClick(W(IDC_PFI_EDIT), Qt::LeftButton);
  ASSERT_EQ(d.FocusId(), IDC_PFI_EDIT);
  d.seen.clear();
  d.whileHandling = [&](ControlId id, int code) {
    if (id == IDC_PFI_EDIT && code == NOTIFY_KILLFOCUS) d.RefuseLeave();
  };
  QTest::keyClick(W(IDC_PFI_EDIT), Qt::Key_Tab);
  d.whileHandling = nullptr;
  EXPECT_EQ(d.Of(IDC_PFI_EDIT, NOTIFY_KILLFOCUS).size(), 1u);
  EXPECT_NE(d.FocusId(), IDC_PFI_EDIT);
  // The multi-line edit that keeps Enter is not left by it.
  W(IDC_PFI_RETURN_EDIT)->setFocus();
  ProcessPendingEvents();
  d.seen.clear();
  QTest::keyClick(W(IDC_PFI_RETURN_EDIT), Qt::Key_Return);
  EXPECT_TRUE(d.Of(IDC_PFI_RETURN_EDIT, NOTIFY_KILLFOCUS).empty());
  EXPECT_TRUE(d.Of(IDC_OK, NOTIFY_CLICKED).empty());
}

// A refusal raised while a Tab or a click away left the field is that
// leave's alone: it holds nothing, and the next Enter in a field whose value
// is then taken acts. Kept over, it would make that Enter do nothing.
TEST_F(InputTest, ARefusalLeftOverFromATabDoesNotStopTheNextEnter) {
  struct Case {
    const char* what;
    ControlId field;
    int leave;
    bool byTab;         // else a click on the second edit
    ControlId enterIn;  // the field Enter is pressed in afterwards
  } cases[] = {
      {"Tab from the edit, Enter back in it", IDC_PFI_EDIT, NOTIFY_KILLFOCUS, true, IDC_PFI_EDIT},
      {"Tab from the edit, Enter in another edit", IDC_PFI_EDIT, NOTIFY_KILLFOCUS, true, IDC_PFI_SECOND_EDIT},
      {"a click away from the combo, Enter back in it", IDC_PFI_EDIT_COMBO, NOTIFY_COMBO_KILLFOCUS, false,
       IDC_PFI_EDIT_COMBO},
  };
  auto input = [this](ControlId id) -> QWidget* {
    return id == IDC_PFI_EDIT_COMBO ? static_cast<QComboBox*>(W(id))->lineEdit() : W(id);
  };
  d.keepOpen = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTest::mouseClick(input(c.field), Qt::LeftButton);
    ASSERT_EQ(d.FocusId(), c.field);
    d.seen.clear();
    d.whileHandling = [&](ControlId id, int code) {
      if (id == c.field && code == c.leave) d.RefuseLeave();
    };
    if (c.byTab)
      QTest::keyClick(input(c.field), Qt::Key_Tab);
    else
      QTest::mouseClick(W(IDC_PFI_SECOND_EDIT), Qt::LeftButton);
    d.whileHandling = nullptr;
    ASSERT_EQ(d.Of(c.field, c.leave).size(), 1u);
    ASSERT_NE(d.FocusId(), c.field);
    QTest::mouseClick(input(c.enterIn), Qt::LeftButton);
    ASSERT_EQ(d.FocusId(), c.enterIn);
    d.seen.clear();
    QTest::keyClick(input(c.enterIn), Qt::Key_Return);
    EXPECT_EQ(
        d.Of(c.enterIn, c.enterIn == IDC_PFI_EDIT_COMBO ? NOTIFY_COMBO_KILLFOCUS : NOTIFY_KILLFOCUS).size(),
        1u);
    EXPECT_EQ(d.Of(IDC_OK, NOTIFY_CLICKED).size(), 1u);
  }
}

TEST_F(InputTest, LeavingTheClientAreaIsANonClientMove) {
  QTest::mouseMove(d.Widget(), QPoint(250, 150));
  EXPECT_EQ(d.nonClientMoves, 0);
  // Onto a control inside the dialog: still the client area.
  QTest::mouseMove(W(IDC_PFI_EDIT), QPoint(5, 5));
  EXPECT_EQ(d.nonClientMoves, 0);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(d.Widget(), &leave);
  EXPECT_EQ(d.nonClientMoves, 1);
}

TEST_F(InputTest, AComboBoxKeepsTheFocusWhileItsListIsOpen) {
  W(IDC_PFI_COMBO)->setFocus();
  ProcessPendingEvents();
  ASSERT_EQ(d.FocusId(), IDC_PFI_COMBO);
  d.seen.clear();
  // Its open list takes the keyboard for a moment; the combo keeps the focus.
  auto* combo = static_cast<QComboBox*>(W(IDC_PFI_COMBO));
  combo->showPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
  combo->hidePopup();
  ProcessPendingEvents();
  EXPECT_TRUE(d.Of(IDC_PFI_COMBO, NOTIFY_COMBO_KILLFOCUS).empty());
  EXPECT_TRUE(d.Of(IDC_PFI_COMBO, NOTIFY_COMBO_SETFOCUS).empty());
  EXPECT_EQ(d.FocusId(), IDC_PFI_COMBO);
}

TEST_F(InputTest, PointerMovesOverChildControlsReachTheDialogAsSetCursor) {
  for (ControlId id : {IDC_PFI_LIST, IDC_PFI_EDIT, IDC_PFI_PICTURE_1}) {
    int before = d.setCursorMoments;
    QTest::mouseMove(W(id), QPoint(5, 5));
    QTest::mouseMove(W(id), QPoint(8, 6));
    EXPECT_GT(d.setCursorMoments, before) << id;
  }
}

// A click on a push button takes the focus from an edit, and the edit keeps
// its selection, the caret at the same end, so a button that acts on the
// selection (a keypad key replacing it) finds it when its handler runs.
TEST_F(InputTest, AnEditKeepsItsSelectionWhenAButtonTakesTheFocus) {
  struct Case {
    ControlId edit;
    bool leftwards;  // selected from the end back, the caret at its start
  } cases[] = {{IDC_PFI_EDIT, true}, {IDC_PFI_EDIT, false}, {IDC_PFI_RETURN_EDIT, true}};
  QWidget* key = W(IDC_PFI_KEY);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edit << (c.leftwards ? " leftwards" : " rightwards"));
    VControl* edit = d.GetDlgItem(c.edit);
    QWidget* field = W(c.edit);
    edit->SetWindowText("1234");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_End);
    // "34" selected with the keyboard: back from the end, or on from the 2.
    if (!c.leftwards) {
      QTest::keyClick(field, Qt::Key_Left);
      QTest::keyClick(field, Qt::Key_Left);
    }
    const Qt::Key move = c.leftwards ? Qt::Key_Left : Qt::Key_Right;
    QTest::keyClick(field, move, Qt::ShiftModifier);
    QTest::keyClick(field, move, Qt::ShiftModifier);
    int start = -1, end = -1;
    d.whileHandling = [&](ControlId id, int code) {
      if (id == IDC_PFI_KEY && code == NOTIFY_CLICKED) edit->GetSel(&start, &end);
    };
    QTest::mouseClick(key->window()->windowHandle(), Qt::LeftButton, {},
                      key->mapTo(key->window(), key->rect().center()));
    d.whileHandling = nullptr;
    EXPECT_TRUE(key->hasFocus());
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
    auto* line = qobject_cast<QLineEdit*>(field);
    const int caret =
        line ? line->cursorPosition() : static_cast<QPlainTextEdit*>(field)->textCursor().position();
    EXPECT_EQ(caret, c.leftwards ? 2 : 4);
  }
  // Tab into the edit still selects all of it.
  W(IDC_PFI_EDIT)->setFocus();
  d.GetDlgItem(IDC_PFI_EDIT)->SetSel(2, 4);
  QTest::keyClick(W(IDC_PFI_EDIT), Qt::Key_Backtab);
  QTest::keyClick(W(IDC_PFI_COMBO), Qt::Key_Tab);
  ASSERT_EQ(d.FocusId(), IDC_PFI_EDIT);
  int start = -1, end = -1;
  d.GetDlgItem(IDC_PFI_EDIT)->GetSel(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
}

TEST_F(InputTest, LongTextSetFromCodeShowsItsBeginning) {
  // 120 characters into a field about 40 wide.
  std::string text;
  for (int i = 0; text.size() < 120; ++i) text += "K4Fe(CN)6 + " + std::to_string(i) + " ";
  text.resize(120);
  d.SetDlgItemText(IDC_PFI_EDIT, text.substr(0, 12));
  VRect field = d.GetDlgItem(IDC_PFI_EDIT)->RectInDialog();
  VRect head{field.left, field.top, field.left + field.Width() / 4, field.bottom};
  QTest::qWait(1);
  VBitmap shortShot = d.RenderWithControls();
  d.SetDlgItemText(IDC_PFI_EDIT, text);
  auto* edit = static_cast<QLineEdit*>(W(IDC_PFI_EDIT));
  EXPECT_EQ(edit->cursorPosition(), 0);
  VBitmap longShot = d.RenderWithControls();
  // The field's first quarter looks as it does with only the first twelve
  // characters in it: the text starts at its left edge.
  for (int y = head.top + 2; y < head.bottom - 2; ++y)
    for (int x = head.left + 2; x < head.right; ++x)
      ASSERT_EQ(longShot.GetPixel(x, y), shortShot.GetPixel(x, y)) << x << "," << y;
}

TEST(InputTabStops, TabSkipsThePicturesOfTheDataEditor) {
  // The thermochemical data editor's own template: Formula, then a picture
  // (no tab stop) with its captions, then the first value field.
  VDialog d;
  ShowBuiltIn(d, "TERMODATA");
  d.GotoDlgCtrl(IDC_TDAT_FORMULA);
  ASSERT_TRUE(d.GetDlgItem(IDC_TDAT_FORMULA)->Widget()->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(d.GetDlgItem(IDC_TDAT_ENTHALPY)->Widget()->hasFocus());
  EXPECT_EQ(d.FocusId(), IDC_TDAT_ENTHALPY);
  // Round the whole dialog: only controls the template marks as tab stops.
  for (int i = 0; i < 30; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const VControl* c = d.GetDlgItem(d.FocusId());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Template().flags & CF_TABSTOP) << c->Id();
  }
  // A click on a picture leaves the focus where it was.
  ControlId focus = d.FocusId();
  QTest::mouseClick(d.GetDlgItem(IDC_TDAT_H_DELTA)->Widget(), Qt::LeftButton);
  EXPECT_EQ(d.FocusId(), focus);
  d.DestroyWindow();
  ProcessPendingEvents();
}

// The solubility data editor's own template: its table field keeps Enter,
// and Ctrl+Enter there starts a new line too, instead of ending the
// editor with the typed lines lost.
TEST(InputDataEditor, CtrlEnterInTheSolubilityTableStartsANewLine) {
  VDialog d;
  ShowBuiltIn(d, "AQSOLU2");
  QWidget* table = d.GetDlgItem(IDC_AQ2_DATA)->Widget();
  table->setFocus();
  QTest::keyClicks(table, "0 13.3");
  QTest::keyClick(table, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(table, "20 31.6");
  EXPECT_EQ(d.GetDlgItem(IDC_AQ2_DATA)->GetWindowText(), "0 13.3\r\n20 31.6");
  EXPECT_FALSE(d.Ended());
  d.DestroyWindow();
  ProcessPendingEvents();
}

TEST_F(InputTest, AFocusedPictureButtonShowsTheDottedFocusRectangle) {
  // Owner drawing: a plain face, nothing that marks the focus.
  for (ControlId id : {IDC_PFI_PICTURE_1, IDC_PFI_PICTURE_2})
    d.GetDlgItem(id)->SetOwnerDraw([](VDrawItem& item) { item.dc->FillSolidRect(item.rcItem, kLightGrey); });
  d.GotoDlgCtrl(IDC_PFI_PICTURE_1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(d.FocusId(), IDC_PFI_PICTURE_2);
  VBitmap shot = d.RenderWithControls();
  auto inner = [&](ControlId id) {
    VRect r = d.GetDlgItem(id)->RectInDialog();
    return VRect{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  };
  // The focused button: every other pixel of its inner rectangle's edge is
  // inverted; the other button is a plain face.
  std::vector<ColorRef> focused = TopEdge(shot, inner(IDC_PFI_PICTURE_2));
  int dots = 0;
  for (ColorRef c : focused) dots += c != kLightGrey;
  EXPECT_GE(dots, static_cast<int>(focused.size()) / 2 - 1);
  EXPECT_LE(dots, static_cast<int>(focused.size()) / 2 + 1);
  for (ColorRef c : TopEdge(shot, inner(IDC_PFI_PICTURE_1))) EXPECT_EQ(c, kLightGrey);
}

namespace {

//   201 / 202 auto radio buttons of one group, 203 an auto check box, each
//   with a short caption in a wide rectangle.
const char kButtonsTemplate[] = R"(# buttons wider than their captions
dialog PFBUTTONS
rect 0 0 200 80
style popup caption sysmenu modalframe
caption "Knapper"
font 8 "Helv"
control 201 auto-radio 10 10 150 10 "Ja" group-start tabstop
control 202 auto-radio 10 24 150 10 "Nei"
control 203 auto-check 10 38 150 10 "Vis" group-start tabstop
)";
inline constexpr ControlId IDC_PFB_YES{201};
inline constexpr ControlId IDC_PFB_NO{202};
inline constexpr ControlId IDC_PFB_SHOW{203};

// The quick edit's radio buttons of the chemicals database: Helsefare,
// Brann/fare, Førstehjelp, Lagring, Destruering.
constexpr ControlId kQuickEditRadios[] = {ControlId{10064}, ControlId{10063}, ControlId{10099},
                                          ControlId{10095}, ControlId{10096}};

// A real click in the control's rectangle near its right edge, well right
// of its caption's ink.
void ClickRightOfCaption(VDialog& d, ControlId id) {
  VControl::TextLayout layout;
  ASSERT_TRUE(d.GetDlgItem(id)->GetTextLayout(&layout));
  ASSERT_FALSE(layout.words.empty());
  QWidget* w = d.GetDlgItem(id)->Widget();
  const QPoint at(w->width() - 3, w->height() / 2);
  ASSERT_GT(at.x(), layout.words.back().right - layout.control.left + 20) << id;
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), at));
}

}  // namespace

// The dialogs were laid out for a system where the whole control rectangle
// is the button: a click right of a short caption picks the radio button
// or turns the check box, as a click on the caption does.
TEST(InputButtons, AClickAnywhereInTheRectangleWorksTheButton) {
  EnsureApplication();
  std::string err;
  ASSERT_TRUE(RegisterDialogTemplateText(kButtonsTemplate, &err)) << err;
  Probe d;
  ASSERT_TRUE(d.CreateForTest("PFBUTTONS", nullptr));
  InputTest::ShowActive(d);
  for (ControlId pick : {IDC_PFB_NO, IDC_PFB_YES}) {
    SCOPED_TRACE(pick);
    d.seen.clear();
    ClickRightOfCaption(d, pick);
    EXPECT_EQ(d.Of(pick, NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_PFB_YES), pick == IDC_PFB_YES ? 1 : 0);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_PFB_NO), pick == IDC_PFB_NO ? 1 : 0);
  }
  for (int shown : {1, 0}) {
    d.seen.clear();
    ClickRightOfCaption(d, IDC_PFB_SHOW);
    EXPECT_EQ(d.Of(IDC_PFB_SHOW, NOTIFY_CLICKED).size(), 1u);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_PFB_SHOW), shown);
  }
  d.DestroyWindow();
  ProcessPendingEvents();

  // The chemicals database's quick edit, its own template.
  VDialog quick;
  ShowBuiltIn(quick, "PLAKAT");
  for (ControlId pick : kQuickEditRadios) {
    SCOPED_TRACE(pick);
    ClickRightOfCaption(quick, pick);
    for (ControlId other : kQuickEditRadios)
      EXPECT_EQ(quick.IsDlgButtonChecked(other), other == pick ? 1 : 0);
  }
  quick.DestroyWindow();
  ProcessPendingEvents();
}

namespace {

//   301 to 303 auto radio buttons of one group and 304 / 305 auto check
//   boxes, each right below the one before, their rectangles touching.
const char kStackedButtonsTemplate[] = R"(# buttons stacked without a gap
dialog PFSTACKED
rect 0 0 200 80
style popup caption sysmenu modalframe
caption "Stablet"
font 8 "Helv"
control 301 auto-radio 10 10 150 10 "En" group-start tabstop
control 302 auto-radio 10 20 150 10 "To"
control 303 auto-radio 10 30 150 10 "Tre"
control 304 auto-check 10 40 150 10 "Fire" group-start tabstop
control 305 auto-check 10 50 150 10 "Fem"
)";
constexpr ControlId kStackedRadios[] = {ControlId{301}, ControlId{302}, ControlId{303}};
constexpr ControlId kStackedChecks[] = {ControlId{304}, ControlId{305}};

// A real click at (x, y) of the dialog's client area.
void ClickAt(VDialog& d, ControlId id, int x, int y) {
  QWidget* client = d.GetDlgItem(id)->Widget()->parentWidget();
  QTest::mouseClick(client->window()->windowHandle(), Qt::LeftButton, {},
                    client->mapTo(client->window(), QPoint(x, y)));
}

}  // namespace

// Each button takes the clicks of its own template rectangle and no more:
// a click on the top or bottom row of a radio button, at either end, picks
// that one and not the one above or below it, and the same rows of a check
// box turn it alone. A button grown over its neighbour would take the
// neighbour's clicks.
TEST(InputButtons, AClickOnAnEdgeOfStackedButtonsWorksTheButtonItHits) {
  EnsureApplication();
  std::string err;
  ASSERT_TRUE(RegisterDialogTemplateText(kStackedButtonsTemplate, &err)) << err;
  Probe d;
  ASSERT_TRUE(d.CreateForTest("PFSTACKED", nullptr));
  InputTest::ShowActive(d);
  // Where the template puts each button, in the order of its lines.
  const auto place = [](int k) { return DialogRectToPixels(10, 10 + 10 * k, 150, 10); };
  for (int k = 0; k < 5; ++k) {
    const VRect r = place(k);
    const ControlId id = k < 3 ? kStackedRadios[k] : kStackedChecks[k - 3];
    EXPECT_EQ(d.GetDlgItem(id)->Widget()->geometry(), QRect(r.left, r.top, r.Width(), r.Height())) << id;
  }
  for (bool top : {true, false}) {
    for (bool left : {true, false}) {
      SCOPED_TRACE(std::string(top ? "top" : "bottom") + (left ? " left" : " right"));
      // Radios in the order 1 2 3: each click moves the pick.
      for (int k = 0; k < 3; ++k) {
        const VRect r = place(k);
        d.seen.clear();
        ClickAt(d, kStackedRadios[k], left ? r.left + 1 : r.right - 2, top ? r.top : r.bottom - 1);
        for (ControlId other : kStackedRadios) {
          EXPECT_EQ(d.IsDlgButtonChecked(other), other == kStackedRadios[k] ? 1 : 0) << other;
          EXPECT_EQ(d.Of(other, NOTIFY_CLICKED).size(), other == kStackedRadios[k] ? 1u : 0u) << other;
        }
      }
      for (int k = 0; k < 2; ++k) {
        const VRect r = place(3 + k);
        const ControlId check = kStackedChecks[k], other = kStackedChecks[1 - k];
        const int was = d.IsDlgButtonChecked(check), otherWas = d.IsDlgButtonChecked(other);
        ClickAt(d, check, left ? r.left + 1 : r.right - 2, top ? r.top : r.bottom - 1);
        EXPECT_EQ(d.IsDlgButtonChecked(check), 1 - was) << check;
        EXPECT_EQ(d.IsDlgButtonChecked(other), otherWas) << other;
        EXPECT_EQ(d.IsDlgButtonChecked(kStackedRadios[2]), 1);
      }
    }
  }
  d.DestroyWindow();
  ProcessPendingEvents();
}
