// What the binary and the ternary plot's saved experiments have in common for
// their tests: the list editing through the window (before, after, replace,
// delete, refused names, and whether the work on show is then unsaved) and
// the check that every shipped experiment loads, parses and saves back byte
// for byte. Each plot hands in its control ids, how to make a record, how to
// open its window and how to load a record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dialogdriver.h"
#include "plots/plotdata.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"

namespace experimentlist {

using Strings = std::vector<std::string>;

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One plot's experiment list: its controls and the caption of its refusal box.
struct ListControls {
  ControlId list, name, before, after, replace, remove;
  const char* caption;
};

// The record of an experiment of this name, marker line first; records of
// different names hold different work.
using MakeRecord = std::function<std::string(const std::string& name)>;
// A fresh window on the file as it now is (the previous one closed first).
using OpenWindow = std::function<DialogDriver&()>;

inline void CheckListEditing(const std::filesystem::path& path, const ListControls& ids,
                             const MakeRecord& record, const OpenWindow& open) {
  enum Button { kBefore, kAfter, kReplace, kDelete };
  struct Case {
    const char* what;
    const char* start;  // names in the file, "-" for a missing file
    int load;           // the entry loaded first (double click), -1 none
    int select;
    Button button;
    const char* name;
    const char* after;  // names in the file afterwards
    int selected;
    bool refused;
    bool unsaved;  // the work on show counts as unsaved afterwards (Esc asks)
  };
  const Case cases[] = {
      {"before the first", "ab", -1, 0, kBefore, "n", "nab", 0, false, false},
      {"after the last", "ab", -1, 1, kAfter, "n", "abn", 2, false, false},
      {"replace in place", "abc", -1, 1, kReplace, "n", "anc", 1, false, false},
      {"replace by itself", "abc", -1, 1, kReplace, "b", "abc", 1, false, false},
      {"delete the only one", "a", -1, 0, kDelete, "", "", -1, false, false},
      {"first into a file of only the marker", "", -1, -1, kAfter, "n", "n", 0, false, false},
      {"first into a missing file", "-", -1, -1, kBefore, "n", "n", 0, false, false},
      {"a name in other letter case", "ab", -1, 0, kAfter, "B", "ab", 0, true, false},
      {"replace by another's name", "ab", -1, 0, kReplace, "b", "ab", 0, true, false},
      {"delete the one on show", "abc", 1, 1, kDelete, "", "ac", 1, false, true},
      {"delete another than the one on show", "abc", 1, 2, kDelete, "", "ab", 1, false, false},
  };
  const ControlId buttons[] = {ids.before, ids.after, ids.replace, ids.remove};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    std::string start;
    for (char n : std::string(c.start)) start += record(std::string(1, n));
    if (std::string(c.start) != "-") std::ofstream(path, std::ios::binary) << start + "\\\r\n";
    DialogDriver& d = open();
    if (c.load >= 0) d.DoubleClick(ids.list, c.load);
    if (c.select >= 0) d.Select(ids.list, c.select);
    d.SetText(ids.name, c.name);
    d.Click(buttons[c.button]);

    const std::string bytes = Slurp(path);
    RecordFile file;
    file.Read(path.string());
    Strings names;
    for (char n : std::string(c.after)) names.emplace_back(1, n);
    EXPECT_EQ(file.Keys(1), names);
    for (size_t k = 0; k < file.RecordCount(); ++k) EXPECT_EQ(file.Fields(k).size(), 99u);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\\\r\n");
    EXPECT_EQ(d.Items(ids.list), names);
    EXPECT_EQ(d.Selection(ids.list), c.selected);
    EXPECT_EQ(d.MessageBoxes().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(bytes, start + "\\\r\n");
      EXPECT_EQ(d.MessageBoxes()[0].caption, ids.caption);
      EXPECT_NE(d.MessageBoxes()[0].text.find("list box element!"), std::string::npos);
    }
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    EXPECT_EQ(d.MessageBoxes().size(), c.unsaved ? 1u : 0u);
  }
}

// One text of an experiment: the control that shows it (0 for a text no
// control shows, such as the data of a set not on show) and its place among
// the record's lines (0 is the name).
struct RecordText {
  const char* what;
  ControlId control;
  size_t line;
};

// A record's bytes: its marker and lines.
inline std::string RecordBytes(const Strings& lines) {
  std::string bytes = "\\\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Opens a window on a file of the records `a` and `b`, loads b and saves it
// as the window writes it: the experiment on show, whose stored lines come
// back in `lines`.
inline DialogDriver& ShowAndSaveSecond(const std::filesystem::path& path, const ListControls& ids,
                                       const OpenWindow& open, const std::string& a, const std::string& b,
                                       Strings& lines) {
  std::ofstream(path, std::ios::binary) << a + b + "\\\r\n";
  DialogDriver& d = open();
  d.DoubleClick(ids.list, 1);
  d.Paint();
  d.Click(ids.replace);
  EXPECT_TRUE(d.MessageBoxes().empty());
  RecordFile file;
  EXPECT_TRUE(file.Read(path.string()));
  lines = file.RecordCount() == 2 ? file.Fields(1) : Strings();
  return d;
}

// Another instance saves the experiment on show with one text changed while
// the window changes another one, or the same, and presses Replace: FILE
// CHANGED, nothing written. The window then shows the other's text, keeps its
// own typing and counts its work as unsaved; Replace again stores the
// other's record with the window's typing in it.
inline void CheckFileChangedRetry(const std::filesystem::path& path, const ListControls& ids,
                                  const MakeRecord& record, const OpenWindow& open,
                                  const std::vector<RecordText>& texts) {
  int round = 0;
  for (const RecordText& other : texts) {
    for (const RecordText& typed : texts) {
      if (typed.control == kNoControl) continue;
      SCOPED_TRACE(std::string("theirs: ") + other.what + ", mine: " + typed.what);
      // Texts new to the record that also read as data.
      const std::string theirs = std::to_string(++round) + " 22", mine = std::to_string(round) + " 44";
      const std::string first = record("a");  // the state of the moment: made once
      Strings lines;
      DialogDriver& d = ShowAndSaveSecond(path, ids, open, first, record("b"), lines);
      ASSERT_GT(lines.size(), std::max(other.line, typed.line));
      lines[other.line] = theirs;
      const std::string saved = first + RecordBytes(lines) + "\\\r\n";
      std::ofstream(path, std::ios::binary) << saved;

      d.SetText(typed.control, mine);
      d.Paint();
      d.Click(ids.replace);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, FileChangedText(true));
      EXPECT_EQ(Slurp(path), saved);
      if (other.control != kNoControl && other.line != typed.line) {
        EXPECT_EQ(d.Text(other.control), theirs);
      }
      EXPECT_EQ(d.Text(typed.control), mine);
      d.ClearMessageBoxes();
      d.AnswerMessageBoxes({IDNO});
      d.Escape();
      EXPECT_EQ(d.MessageBoxes().size(), 1u);  // the work is not saved yet
      ASSERT_FALSE(d.Ended());

      // What follows from the typing (the view of new data, say) is the
      // window's too: the texts are compared, the rest of the record not.
      d.ClearMessageBoxes();
      d.Paint();
      d.Click(ids.replace);
      EXPECT_TRUE(d.MessageBoxes().empty());
      lines[typed.line] = mine;
      RecordFile file;
      ASSERT_TRUE(file.Read(path.string()));
      ASSERT_EQ(file.RecordCount(), 2u);
      EXPECT_EQ(Slurp(path).substr(0, first.size()), first);
      const Strings written = file.Fields(1);
      ASSERT_EQ(written.size(), lines.size());
      for (const RecordText& text : texts) EXPECT_EQ(written[text.line], lines[text.line]) << text.what;
      d.Escape();
      EXPECT_TRUE(d.Ended());
    }
  }
}

// One option of the record's option line: the control whose click changes
// it in the window, and its place in the line.
struct RecordOption {
  const char* what;
  ControlId control;
  size_t position;
};

// The option line (its place among the record's lines, 0 being the name) as
// the window would store it now.
using OptionLine = std::function<std::string()>;

// Another instance saves the experiment on show with one option changed
// while the window changes another one, or the same, and presses Replace:
// FILE CHANGED, nothing written. The window then holds the other's option
// and keeps its own, and Replace again stores both: every option of the line
// is the other's but the one the window changed.
inline void CheckFileChangedOptionRetry(const std::filesystem::path& path, const ListControls& ids,
                                        const MakeRecord& record, const OpenWindow& open, size_t line,
                                        const OptionLine& now, const std::vector<RecordOption>& options) {
  // Made once: the options of the moment are in them.
  const std::string first = record("a"), second = record("b");
  for (const RecordOption& other : options) {
    for (const RecordOption& mine : options) {
      SCOPED_TRACE(std::string("theirs: ") + other.what + ", mine: " + mine.what);
      Strings lines;
      DialogDriver& d = ShowAndSaveSecond(path, ids, open, first, second, lines);
      ASSERT_GT(lines.size(), line);
      const std::string shown = lines[line];
      ASSERT_GT(shown.size(), std::max(other.position, mine.position));
      lines[line][other.position] = shown[other.position] == '1' ? '0' : '1';
      const std::string saved = first + RecordBytes(lines) + "\\\r\n";
      std::ofstream(path, std::ios::binary) << saved;

      d.Click(mine.control);
      d.Paint();
      const std::string typed = now();
      ASSERT_NE(typed[mine.position], shown[mine.position]);
      std::string want = lines[line];
      want[mine.position] = typed[mine.position];
      d.Click(ids.replace);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, FileChangedText(true));
      EXPECT_EQ(Slurp(path), saved);
      EXPECT_EQ(now(), want);

      d.ClearMessageBoxes();
      d.Paint();
      d.Click(ids.replace);
      EXPECT_TRUE(d.MessageBoxes().empty());
      RecordFile file;
      ASSERT_TRUE(file.Read(path.string()));
      ASSERT_EQ(file.RecordCount(), 2u);
      EXPECT_EQ(Slurp(path).substr(0, first.size()), first);
      lines[line] = want;
      EXPECT_EQ(file.Fields(1), lines);
      d.AnswerMessageBoxes({IDYES});
      d.Escape();
    }
  }
}

// Loads the record's lines into the plot's state from a fresh start, checks
// that its data sets parse into the points table, and returns the lines the
// plot would save now.
using LoadRecord = std::function<Strings(const Strings& fields)>;

// Every record of the shipped files (each in both languages) loads, every
// data set that has text gives points, and it saves back as it was stored.
inline void CheckShippedExperiments(std::initializer_list<const char*> files, size_t minRecords,
                                    const LoadRecord& load, const PlotPointTable& points) {
  for (const char* name : files) {
    SCOPED_TRACE(name);
    RecordFile file;
    ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/" + name));
    EXPECT_GE(file.RecordCount(), minRecords);
    for (size_t k = 0; k < file.RecordCount(); ++k) {
      SCOPED_TRACE(file.Field(k, 1));
      const Strings saved = load(file.Fields(k));
      int sets = 0;
      for (int s = 0; s < PLOT_SET_COUNT; ++s) {
        if (g_PlotDataText[s].empty()) continue;
        ++sets;
        EXPECT_GT(points.Count[s], 0) << "set " << s + 1;
      }
      EXPECT_GT(sets, 0);
      EXPECT_EQ(saved, file.Fields(k));
    }
  }
}

}  // namespace experimentlist
