// Sorted lists and combos: where an entry goes (by its text in ASCII lower
// case, after the entries equal to it), whether added one by one or many at
// once, and what the finds answer; checked against the plain model of
// tests/sortedlistmodel.h and a walk written here, and under real clicks and keys.
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "controlidprint.h"
#include "core/controlid.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "sortedlistmodel.h"

namespace {

const char kTemplate[] = R"(# sorted lists
dialog PFSORTED
rect 0 0 300 200
style popup caption sysmenu modalframe
caption "Sortert"
font 8 "Helv"
control 101 list 10 10 100 90 "" border sort tabstop vscroll notify
control 102 combo 120 10 80 90 "" dropdown sort tabstop
control 103 combo 210 10 80 90 "" dropdown-list sort tabstop
control 104 list 10 110 100 60 "" border tabstop
)";
inline constexpr ControlId IDC_PFS_LIST{101};
inline constexpr ControlId IDC_PFS_EDIT_COMBO{102};
inline constexpr ControlId IDC_PFS_COMBO{103};
inline constexpr ControlId IDC_PFS_PLAIN_LIST{104};
const ControlId kSortedIds[] = {IDC_PFS_LIST, IDC_PFS_EDIT_COMBO, IDC_PFS_COMBO};

// A list that is walked from the top: an entry goes before the first entry
// greater than it; a find takes the first match after startAfter, wrapping.
int WalkPlace(const std::vector<std::string>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (SortsBefore(text, items[i])) return static_cast<int>(i);
  return static_cast<int>(items.size());
}
int WalkFind(const std::vector<std::string>& items, int startAfter, const std::string& text, bool prefix) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  const int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
  const std::string t = AsciiLower(text);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    const std::string item = AsciiLower(items[i]);
    if (prefix ? item.compare(0, t.size(), t) == 0 : item == t) return i;
  }
  return -1;
}

// Names with many ties: equal but for case, prefixes of each other, empty,
// blanks and letters above 127 (æ and Æ are different letters here).
std::vector<std::string> ManyNames(int count, std::uint32_t seed) {
  static const char* const kParts[] = {"a", "A", "b", "B", " ", "\xE6", "\xC6", "1", "-"};
  std::mt19937 random(seed);
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) {
    std::string name;
    for (std::uint32_t length = random() % 5, p = 0; p < length; ++p) name += kParts[random() % 9];
    names.push_back(name);
  }
  return names;
}

const std::vector<std::string> kNamedEntries = {
    "natrium", "Natrium", "NATRIUM", "na",  "Na2", "",   "\xE6ter", "\xC6TER", "ZINK", "zink", "b",
    "a b",     "a",       "ab",      "a-b", "1",   "10", "9",       "~x",      "Zn",   "NA",   "A"};

class SortedListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    std::string err;
    ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &err)) << err;
    ASSERT_TRUE(d.CreateForTest("PFSORTED", nullptr));
    VControl::SetNotifyWatch([this](VControl& control, int code) {
      notes.push_back({control.Id(), code, control.GetCurSel()});
    });
  }
  void TearDown() override {
    VControl::SetNotifyWatch(nullptr);
    d.DestroyWindow();
    ProcessPendingEvents();
  }
  static std::vector<std::string> Items(const VControl& c) {
    std::vector<std::string> items;
    for (int i = 0; i < c.GetCount(); ++i) items.push_back(c.GetItemText(i));
    return items;
  }
  int SelectionChanges(ControlId id) const {
    int n = 0;
    for (const Note& note : notes) n += note.id == id && note.code == NOTIFY_SELCHANGE;
    return n;
  }
  void ShowActive() {
    QWidget* w = d.Widget();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  struct Note {
    ControlId id;
    int code, selection;
  };
  std::vector<Note> notes;
  VDialog d;
};

}  // namespace

// One by one, all at once, in two batches, or mixed: every way of filling
// gives the order of the model, equal entries in the order they came.
TEST_F(SortedListTest, EveryFillPlacesEntriesAfterTheirEquals) {
  const std::vector<std::vector<std::string>> inputs = {kNamedEntries, ManyNames(3000, 7)};
  for (ControlId id : kSortedIds) {
    VControl* c = d.GetDlgItem(id);
    for (const std::vector<std::string>& input : inputs) {
      const std::vector<std::string> expected = SortedAsAList(input);
      const std::size_t half = input.size() / 2, third = input.size() / 3;
      const std::vector<std::string> firstHalf(input.begin(), input.begin() + half);
      const std::vector<std::string> secondHalf(input.begin() + half, input.end());
      struct Fill {
        const char* name;
        std::function<void()> run;
      };
      const Fill fills[] = {
          {"one by one",
           [&] {
             for (const std::string& e : input) {
               const int at = c->AddString(e);
               ASSERT_GE(at, 0);
               EXPECT_EQ(c->GetItemText(at), e);
             }
           }},
          {"at once", [&] { EXPECT_EQ(c->AddStrings(input), static_cast<int>(input.size())); }},
          {"in two batches",
           [&] {
             EXPECT_EQ(c->AddStrings(firstHalf), static_cast<int>(half));
             EXPECT_EQ(c->AddStrings(secondHalf), static_cast<int>(input.size() - half));
           }},
          {"mixed",
           [&] {
             for (std::size_t k = 0; k < third; ++k) c->AddString(input[k]);
             c->AddStrings(std::vector<std::string>(input.begin() + third, input.end() - 3));
             for (std::size_t k = input.size() - 3; k < input.size(); ++k) c->AddString(input[k]);
           }},
      };
      for (const Fill& fill : fills) {
        SCOPED_TRACE(std::to_string(ControlIdNumber(id)) + " " + fill.name + " " +
                     std::to_string(input.size()));
        c->ResetContent();
        fill.run();
        EXPECT_EQ(Items(*c), expected);
      }
    }
  }
  // An unsorted list keeps the order given, at once or one by one.
  VControl* plain = d.GetDlgItem(IDC_PFS_PLAIN_LIST);
  plain->AddString("z");
  EXPECT_EQ(plain->AddStrings({"b", "a"}), 2);
  EXPECT_EQ(Items(*plain), (std::vector<std::string>{"z", "b", "a"}));
  EXPECT_EQ(plain->AddStrings({}), 0);
}

// The finds answer what a walk from the entry after startAfter, wrapping
// round, answers: prefixes and whole texts, present, absent, any case.
TEST_F(SortedListTest, FindsAnswerWhatAWalkAnswers) {
  std::vector<std::string> input = ManyNames(400, 11);
  input.insert(input.end(), kNamedEntries.begin(), kNamedEntries.end());
  const std::vector<std::string> texts = {"",   "a",    "A",  "ab", "aB ", "b",       "\xE6", "\xC6",
                                          "1-", "NAtr", "na", "zz", "~x",  "natrium", "Zn",   "-"};
  for (ControlId id : kSortedIds) {
    VControl* c = d.GetDlgItem(id);
    c->ResetContent();
    c->AddStrings(input);
    const std::vector<std::string> items = Items(*c);
    const int n = static_cast<int>(items.size());
    for (const std::string& text : texts)
      for (int startAfter : {-7, -1, 0, 1, 2, n / 3, n / 2, n - 2, n - 1, n, n + 4}) {
        SCOPED_TRACE(std::to_string(ControlIdNumber(id)) + " \"" + text + "\" after " +
                     std::to_string(startAfter));
        EXPECT_EQ(c->FindString(startAfter, text), WalkFind(items, startAfter, text, true));
        EXPECT_EQ(c->FindStringExact(startAfter, text), WalkFind(items, startAfter, text, false));
      }
    for (const std::string& text : texts) {
      const int expected = WalkFind(items, 5, text, true);
      EXPECT_EQ(c->SelectString(5, text), expected) << text;
      if (expected >= 0) {
        EXPECT_EQ(c->GetCurSel(), expected) << text;
      }
    }
  }
  VControl* empty = d.GetDlgItem(IDC_PFS_LIST);
  empty->ResetContent();
  EXPECT_EQ(empty->FindString(-1, ""), -1);
  EXPECT_EQ(empty->FindStringExact(-1, "a"), -1);
  EXPECT_EQ(empty->SelectString(-1, "a"), -1);
}

// An entry the caller puts out of order: the list is then walked as it
// stands, as before, until it is emptied.
TEST_F(SortedListTest, AnEntryPutOutOfOrderMakesTheListAWalkedOne) {
  VControl* c = d.GetDlgItem(IDC_PFS_LIST);
  c->AddStrings({"b", "d", "f", "h"});
  // In order where it is put: the list still halves.
  EXPECT_EQ(c->InsertString(2, "E"), 2);
  std::vector<std::string> model = {"b", "d", "E", "f", "h"};
  EXPECT_EQ(Items(*c), model);
  // Out of order.
  EXPECT_EQ(c->InsertString(0, "zz"), 0);
  model.insert(model.begin(), "zz");
  for (const std::string text : {"g", "a", "zz", "c"}) {
    model.insert(model.begin() + WalkPlace(model, text), text);
    c->AddString(text);
    EXPECT_EQ(Items(*c), model) << text;
  }
  const std::vector<std::string> batch = {"e", "A", "zzz"};
  for (const std::string& text : batch) model.insert(model.begin() + WalkPlace(model, text), text);
  EXPECT_EQ(c->AddStrings(batch), 3);
  EXPECT_EQ(Items(*c), model);
  for (const std::string text : {"zz", "e", "a", "q"})
    for (int startAfter : {-1, 0, 3, 8}) {
      EXPECT_EQ(c->FindStringExact(startAfter, text), WalkFind(model, startAfter, text, false)) << text;
      EXPECT_EQ(c->FindString(startAfter, text), WalkFind(model, startAfter, text, true)) << text;
    }
  // Emptied, it sorts again.
  c->ResetContent();
  c->AddStrings({"c", "zz", "a"});
  c->AddString("b");
  EXPECT_EQ(Items(*c), (std::vector<std::string>{"a", "b", "c", "zz"}));
}

// Entries added at once keep what the user sees: the typed text of an
// editable combo, the selected entry (now at its new place), and they raise
// no selection change.
TEST_F(SortedListTest, AFillAtOnceKeepsTheTextAndTheSelection) {
  VControl* edit = d.GetDlgItem(IDC_PFS_EDIT_COMBO);
  edit->SetWindowText("typed");
  edit->AddStrings({"m", "c"});
  EXPECT_EQ(edit->GetWindowText(), "typed");
  EXPECT_EQ(edit->GetCurSel(), -1);
  for (ControlId id : kSortedIds) {
    VControl* c = d.GetDlgItem(id);
    c->ResetContent();
    c->AddStrings({"m", "c"});
    c->SetCurSel(1);  // "m"
    c->AddStrings({"a", "z", "M", "b"});
    EXPECT_EQ(Items(*c), (std::vector<std::string>{"a", "b", "c", "m", "M", "z"})) << id;
    EXPECT_EQ(c->GetCurSel(), 3) << id;
    if (id != IDC_PFS_LIST) {
      EXPECT_EQ(c->GetWindowText(), "m") << id;
    }
    EXPECT_EQ(SelectionChanges(id), 0) << id;
  }
}

// A filled sorted combo under real input: a click on an entry and the
// arrow keys with Enter pick the entry shown there, and say so.
TEST_F(SortedListTest, RealPicksTakeTheEntryShown) {
  ShowActive();
  const std::vector<std::string> input = {"SVOVELSYRE", "aceton",        "ETANOL",
                                          "Aceton",     "natriumklorid", "FEIL"};
  const std::vector<std::string> expected = SortedAsAList(input);
  ASSERT_EQ(expected[0], "aceton");
  for (ControlId id : {IDC_PFS_EDIT_COMBO, IDC_PFS_COMBO}) {
    VControl* c = d.GetDlgItem(id);
    c->AddStrings(input);
    for (bool byKeys : {false, true})
      for (int pick : {0, 1, 4}) {
        SCOPED_TRACE(std::to_string(ControlIdNumber(id)) + (byKeys ? " keys " : " click ") +
                     std::to_string(pick));
        notes.clear();
        c->UserPickFromList(pick, byKeys);
        ProcessPendingEvents();
        EXPECT_EQ(c->GetCurSel(), pick);
        EXPECT_EQ(c->GetWindowText(), expected[pick]);
        // Each selection change raised already answers the entry picked.
        EXPECT_GE(SelectionChanges(id), 1);
        for (const Note& note : notes)
          if (note.code == NOTIFY_SELCHANGE) {
            EXPECT_EQ(note.selection, pick);
          }
      }
  }
  // A sorted list: a click on a row selects that row's entry.
  VControl* list = d.GetDlgItem(IDC_PFS_LIST);
  list->AddStrings(input);
  auto* rows = static_cast<QListWidget*>(list->Widget());
  for (int row : {2, 5}) {
    notes.clear();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
    EXPECT_EQ(SelectionChanges(IDC_PFS_LIST), 1);
    EXPECT_EQ(list->GetCurSel(), row);
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), expected[row]);
  }
}
