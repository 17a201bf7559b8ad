#include "controlidprint.h"
#include "shell/recordeditor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/datafile.h"
#include "core/elements.h"
#include "fifo.h"
#include "readfault.h"
#include "shell/recordfile.h"
#include "shell/service.h"
#include "typedlines.h"

namespace fs = std::filesystem;

namespace {

inline constexpr ControlId KEY{1}, COMMENT{2}, NUMBER{3}, NOTE{4};

// Two texts of many lines compared line by line, each line with its end: a
// difference is reported at once, naming the first line that differs,
// where a comparison of the whole texts would work out every difference
// between the lines of a file of thousands of records first.
::testing::AssertionResult SameLines(const char* actualText, const char* expectedText,
                                     std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Where the line that holds the first difference begins, and its number.
  std::size_t from = 0, line = 1;
  for (std::size_t k = 0; k < actual.size() && k < expected.size() && actual[k] == expected[k]; ++k) {
    if (actual[k] != '\n') continue;
    from = k + 1;
    ++line;
  }
  const auto lineAt = [from](std::string_view text) {
    if (from >= text.size()) return std::string("(no more lines)");
    const std::size_t end = text.find('\n', from);
    return ::testing::PrintToString(
        std::string(text.substr(from, end == std::string_view::npos ? end : end + 1 - from)));
  };
  return ::testing::AssertionFailure() << actualText << " and " << expectedText << " differ first on line "
                                       << line << ":\n  " << lineAt(actual) << "\n  " << lineAt(expected);
}

// The dialog side, over plain members.
struct FakeView : RecordListView {
  std::vector<std::string> list;
  int sel = -1;
  std::map<ControlId, std::string> fields;
  struct Box {
    std::string text, caption;
    unsigned flags;
  };
  std::vector<Box> boxes;

  void SetListEntries(const std::vector<std::string>& keys) override { list = keys; }
  void SelectListEntry(int index) override { sel = index; }
  int ListSelection() override { return sel; }
  std::string FieldText(ControlId id) override { return fields[id]; }
  void SetFieldText(ControlId id, const std::string& text) override { fields[id] = text; }
  int ShowMessage(const std::string& text, const std::string& caption, unsigned flags) override {
    boxes.push_back({text, caption, flags});
    return RECORD_IDOK;
  }
  std::function<void()> onShow;  // the tool's double-click
  void ShowSelectedRecord() override {
    if (onShow) onShow();
  }
};

class RecordEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("valdro_records_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(Dir());
    SetDataRoot(root_.string());
    savedLanguage_ = g_LanguageCode;
    g_LanguageCode = kLanguageEnglish;
    g_DataFileChanged = 0;
  }
  void TearDown() override {
    g_LanguageCode = savedLanguage_;
    SetDataRoot(".");
    fs::remove_all(root_);
  }
  fs::path Dir() const { return root_ / "dats" / "datfiles" / "atomdata"; }
  fs::path Data() const { return Dir() / "list.dat"; }
  void CopyFixture(const std::string& name) {
    fs::copy_file(fs::path(VALDRO_SOURCE_DIR) / "tests" / "shell" / "fixtures" / name, Data(),
                  fs::copy_options::overwrite_existing);
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }

  // Marker, key, comment, an empty position, a number.
  static RecordEditorConfig RecordConfig() {
    RecordEditorConfig c;
    c.dataPath = "dats\\datfiles\\atomdata\\list.dat";
    c.fields = {{KEY, 30}, {COMMENT, 40}, {}, {NUMBER, 10, RecordFieldSpec::REMOVE_BLANKS}};
    c.keyControl = KEY;
    return c;
  }
  static RecordEditorConfig LineConfig() {
    RecordEditorConfig c;
    c.dataPath = "dats\\datfiles\\atomdata\\list.dat";
    c.lineFile = true;
    c.fields = {{KEY, 251}};
    c.keyControl = KEY;
    return c;
  }

  fs::path root_;
  int savedLanguage_ = 0;
};

// Expected file bytes, built from the entries in order.
std::string RecordBytes(const std::string& order) {
  std::string bytes;
  for (char c : order) {
    bytes += "\\\r\n";
    switch (c) {
      case 'A': bytes += "H2(g)\r\nhydrogen\r\n\r\n0\r\n"; break;
      case 'B': bytes += "O2(g)\r\noxygen\r\n\r\n0\r\n"; break;
      case 'C': bytes += "H2O(l)\r\nwater\r\n\r\n-285.83\r\n"; break;
      // The new record: the comment's backslash blanked, the number's
      // blanks removed.
      case 'X': bytes += "CO2(g)\r\n carbon dioxide\r\n\r\n-393.5\r\n"; break;
    }
  }
  return bytes + "\\\r\n";
}

std::string LineBytes(const std::string& order) {
  std::string bytes;
  for (char c : order) {
    switch (c) {
      case 'A': bytes += "H2+Cl2>HCl\r\n"; break;
      case 'B': bytes += "N2+H2>NH3\r\n"; break;
      case 'C': bytes += "CH4+O2>CO2+H2O\r\n"; break;
      case 'X': bytes += "C+O2>CO2\r\n"; break;
    }
  }
  return bytes;
}

std::vector<std::string> Keys(const std::string& order, bool lineFile) {
  std::map<char, std::string> record = {{'A', "H2(g)"}, {'B', "O2(g)"}, {'C', "H2O(l)"}, {'X', "CO2(g)"}};
  std::map<char, std::string> line = {
      {'A', "H2+Cl2>HCl"}, {'B', "N2+H2>NH3"}, {'C', "CH4+O2>CO2+H2O"}, {'X', "C+O2>CO2"}};
  std::vector<std::string> keys;
  for (char c : order) keys.push_back(lineFile ? line[c] : record[c]);
  return keys;
}

struct EditCase {
  const char* fixture;  // "empty", "one", "many"
  int selected;
  RecordOperation op;
  const char* result;  // entries after the operation
  int reselected;
};

const EditCase kEditCases[] = {
    {"empty", -1, RecordOperation::Before, "X", 0},  {"empty", -1, RecordOperation::After, "X", 0},
    {"empty", -1, RecordOperation::Replace, "X", 0}, {"empty", -1, RecordOperation::Delete, "", -1},
    {"one", 0, RecordOperation::Before, "XA", 0},    {"one", 0, RecordOperation::After, "AX", 1},
    {"one", 0, RecordOperation::Replace, "X", 0},    {"one", 0, RecordOperation::Delete, "", -1},
    {"many", 0, RecordOperation::Before, "XABC", 0}, {"many", 0, RecordOperation::After, "AXBC", 1},
    {"many", 0, RecordOperation::Replace, "XBC", 0}, {"many", 0, RecordOperation::Delete, "BC", 0},
    {"many", 1, RecordOperation::Before, "AXBC", 1}, {"many", 1, RecordOperation::After, "ABXC", 2},
    {"many", 1, RecordOperation::Replace, "AXC", 1}, {"many", 1, RecordOperation::Delete, "AC", 1},
    {"many", 2, RecordOperation::Before, "ABXC", 2}, {"many", 2, RecordOperation::After, "ABCX", 3},
    {"many", 2, RecordOperation::Replace, "ABX", 2}, {"many", 2, RecordOperation::Delete, "AB", 1},
};

TEST_F(RecordEditorTest, EveryOperationOnFirstMiddleAndLastRecord) {
  const char* opNames[] = {"Before", "After", "Replace", "Delete"};
  for (bool lineFile : {false, true}) {
    for (const EditCase& t : kEditCases) {
      SCOPED_TRACE(std::string(lineFile ? "lines_" : "records_") + t.fixture + " sel " +
                   std::to_string(t.selected) + " " + opNames[static_cast<int>(t.op)]);
      const std::string fixture = std::string(lineFile ? "lines_" : "records_") + t.fixture + ".dat";
      CopyFixture(fixture);
      const std::string before = Slurp(Data());
      FakeView view;
      RecordListEditor editor(lineFile ? LineConfig() : RecordConfig(), view);
      editor.Load();
      ASSERT_EQ(view.sel, view.list.empty() ? -1 : 0);
      view.sel = t.selected;
      if (lineFile) {
        view.fields[KEY] = "C+O2>CO2";
      } else {
        view.fields[KEY] = "CO2(g)";
        view.fields[COMMENT] = "\\carbon dioxide";
        view.fields[NUMBER] = " -393.5 ";
      }

      RecordEditResult r = editor.Run(t.op);
      EXPECT_TRUE(view.boxes.empty());
      const bool nothing = t.op == RecordOperation::Delete && std::string(t.fixture) == "empty";
      EXPECT_EQ(r, nothing ? RecordEditResult::NothingDone : RecordEditResult::Written);
      const std::string expected =
          nothing ? before : (lineFile ? LineBytes(t.result) : RecordBytes(t.result));
      EXPECT_EQ(Slurp(Data()), expected);
      EXPECT_EQ(view.list, Keys(t.result, lineFile));
      EXPECT_EQ(view.sel, t.reselected);
      EXPECT_EQ(editor.Selection(), t.reselected);
      EXPECT_FALSE(fs::exists(Dir() / "tmp.dat"));
      if (!lineFile && t.op != RecordOperation::Delete) {
        // The control keeps its backslash (only the written record is
        // blanked); the number field shows its tidied text.
        EXPECT_EQ(view.fields[COMMENT], "\\carbon dioxide");
        EXPECT_EQ(view.fields[NUMBER], "-393.5");
      }
    }
  }
}

TEST_F(RecordEditorTest, MissingFileGainsTheNewRecord) {
  for (RecordOperation op : {RecordOperation::Before, RecordOperation::After, RecordOperation::Replace}) {
    for (bool lineFile : {false, true}) {
      fs::remove(Data());
      FakeView view;
      RecordListEditor editor(lineFile ? LineConfig() : RecordConfig(), view);
      editor.Load();
      EXPECT_TRUE(view.list.empty());
      EXPECT_EQ(view.sel, -1);
      view.fields = {
          {KEY, lineFile ? "C+O2>CO2" : "CO2(g)"}, {COMMENT, "\\carbon dioxide"}, {NUMBER, "-393.5"}};
      EXPECT_EQ(editor.Add(op), RecordEditResult::Written);
      EXPECT_EQ(Slurp(Data()), lineFile ? LineBytes("X") : RecordBytes("X"));
      EXPECT_EQ(view.list, Keys("X", lineFile));
      EXPECT_EQ(view.sel, 0);
    }
  }
  // A file left empty (no marker at all) is no different.
  Put(Data(), "");
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  editor.Load();
  view.fields = {{KEY, "CO2(g)"}, {COMMENT, "\\carbon dioxide"}, {NUMBER, "-393.5"}};
  EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Written);
  EXPECT_EQ(Slurp(Data()), RecordBytes("X"));
}

TEST_F(RecordEditorTest, FailedWriteOrRenameLeavesFileAndListAlone) {
  struct Case {
    const char* what;
    FileSystemCalls calls;
  };
  FileSystemCalls flushFails = DefaultFileSystemCalls(), renameFails = DefaultFileSystemCalls();
  flushFails.fsync = [](int) {
    errno = EIO;
    return -1;
  };
  // The new copy takes the file's place by an exchange of the two names (a
  // rename where the disk has none): the disk refuses it.
  renameFails.renameat = [](int, const char*, int, const char*) {
    errno = EIO;
    return -1;
  };
  renameFails.exchangeat = renameFails.renameat;
  CopyFixture("records_many.dat");
  for (const Case& t : {Case{"the flush to disk fails", flushFails}, Case{"the rename fails", renameFails}}) {
    SCOPED_TRACE(t.what);
    FakeView view;
    RecordListEditor editor(RecordConfig(), view);
    editor.Load();
    const std::string before = Slurp(Data());
    const std::vector<std::string> list = view.list;
    for (RecordOperation op : {RecordOperation::After, RecordOperation::Replace, RecordOperation::Delete}) {
      view.sel = 1;
      view.boxes.clear();
      view.fields = {{KEY, "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
      g_FileSystemCalls = t.calls;
      const RecordEditResult r = editor.Run(op);
      g_FileSystemCalls = DefaultFileSystemCalls();
      EXPECT_EQ(r, RecordEditResult::WriteFailed);
      EXPECT_EQ(Slurp(Data()), before);
      EXPECT_EQ(view.list, list);
      EXPECT_EQ(view.sel, 1);
      EXPECT_EQ(editor.Keys(), list);
      ASSERT_EQ(view.boxes.size(), 1u);
      EXPECT_EQ(view.boxes[0].text.rfind("WRITE ERROR\n\n", 0), 0u);
      EXPECT_EQ(view.boxes[0].caption, "VALDRO");
      EXPECT_EQ(view.boxes[0].flags, RECORD_MB_OK | RECORD_MB_ICONSTOP);
      EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()),
                1);  // no scratch left
    }
  }
}

// Every save writes a scratch file of its own: one planted under a name
// the folder is known for is never written through, and two editors of the
// same folder saving at the same moment each save their own file.
TEST_F(RecordEditorTest, EverySaveHasAScratchFileOfItsOwn) {
  const fs::path victim = root_ / "victim.txt";
  Put(victim, "keep\n");
  fs::create_symlink(victim, Dir() / "tmp.dat");
  Put(Data(), RecordBytes("AB"));
  Put(Dir() / "other.dat", RecordBytes("C"));

  RecordEditorConfig otherConfig = RecordConfig();
  otherConfig.dataPath = "dats\\datfiles\\atomdata\\other.dat";
  FakeView view, otherView;
  RecordListEditor editor(RecordConfig(), view), other(otherConfig, otherView);
  editor.Load();
  other.Load();
  view.sel = otherView.sel = 0;
  view.fields = otherView.fields = {{KEY, "CO2(g)"}, {COMMENT, "\\carbon dioxide"}, {NUMBER, "-393.5"}};
  // The other editor saves while this one's scratch file is being flushed.
  static RecordListEditor* nested;
  static RecordEditResult nestedResult;
  nested = &other;
  nestedResult = RecordEditResult::NothingDone;
  g_FileSystemCalls.fsync = [](int fd) {
    if (RecordListEditor* inner = std::exchange(nested, nullptr))
      nestedResult = inner->Add(RecordOperation::After);
    return DefaultFileSystemCalls().fsync(fd);
  };
  const RecordEditResult r = editor.Add(RecordOperation::After);
  g_FileSystemCalls = DefaultFileSystemCalls();

  EXPECT_EQ(r, RecordEditResult::Written);
  EXPECT_EQ(nestedResult, RecordEditResult::Written);
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_TRUE(otherView.boxes.empty());
  EXPECT_EQ(Slurp(Data()), RecordBytes("AXB"));
  EXPECT_EQ(Slurp(Dir() / "other.dat"), RecordBytes("CX"));
  EXPECT_EQ(Slurp(victim), "keep\n");
  EXPECT_TRUE(fs::is_symlink(Dir() / "tmp.dat"));
  EXPECT_FALSE(fs::is_symlink(Data()));
  EXPECT_FALSE(fs::is_symlink(Dir() / "other.dat"));
}

TEST_F(RecordEditorTest, AFileThatCannotBeReadWholeIsNeverRewritten) {
  std::string many;  // 92 records, well beyond 2048 bytes
  for (int i = 0; i < 92; ++i)
    many += "\\\r\nKey" + std::to_string(i) + "\r\ncomment\r\n\r\n" + std::to_string(i) + "\r\n";
  many += "\\\r\n";
  struct Case {
    const char* what;
    bool injectReadError;  // else a folder of the data file's name
  };
  for (const Case& t : {Case{"read error after 2048 bytes", true}, Case{"a folder of that name", false}}) {
    SCOPED_TRACE(t.what);
    fs::remove_all(Data());
    if (t.injectReadError)
      Put(Data(), many);
    else
      fs::create_directories(Data() / "inside");
    for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
      g_LanguageCode = language;
      std::optional<ReadFault> fault;
      if (t.injectReadError) fault.emplace(2048);
      FakeView view;
      RecordListEditor editor(RecordConfig(), view);
      editor.Load();
      EXPECT_EQ(view.list, std::vector<std::string>{UnreadableFileText(language == kLanguageEnglish)});
      EXPECT_EQ(view.sel, -1);
      EXPECT_TRUE(editor.Keys().empty());
      for (RecordOperation op : {RecordOperation::Before, RecordOperation::After, RecordOperation::Replace,
                                 RecordOperation::Delete}) {
        view.sel = 0;  // even a click on the note selects no record
        view.boxes.clear();
        view.fields = {{KEY, "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
        if (fault) fault->Rearm();
        RecordEditResult r = editor.Run(op);
        // A read failure is reported as one, with its cause (Delete too).
        const bool english = language == kLanguageEnglish;
        EXPECT_EQ(r, RecordEditResult::ReadFailed);
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].text.rfind(ReadFailedText(english, t.injectReadError ? FileFailure::DiskError
                                                                                     : FileFailure::NotAFile),
                                           0),
                  0u);
        EXPECT_NE(view.boxes[0].text.find(english ? "READ ERROR" : "LESEFEIL"), std::string::npos);
        EXPECT_EQ(view.list, std::vector<std::string>{UnreadableFileText(language == kLanguageEnglish)});
      }
      if (t.injectReadError)
        EXPECT_EQ(Slurp(Data()), many);
      else
        EXPECT_TRUE(fs::is_directory(Data() / "inside"));
      EXPECT_FALSE(fs::exists(Dir() / "tmp.dat"));
    }
  }
}

TEST_F(RecordEditorTest, CrOnlyLineEndsKeepEveryRecord) {
  std::string bytes = RecordBytes("ABC");
  std::string crOnly;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] != '\n') crOnly += bytes[i];
  Put(Data(), crOnly);
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  editor.Load();
  EXPECT_EQ(view.list, Keys("ABC", false));
  view.sel = 1;
  view.fields = {{KEY, "CO2(g)"}, {COMMENT, "\\carbon dioxide"}, {NUMBER, "-393.5"}};
  ASSERT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Written);
  view.sel = 2;
  view.fields[KEY] = "CO2(g)";
  ASSERT_EQ(editor.Add(RecordOperation::Replace), RecordEditResult::Written);
  // Written with CR LF from then on.
  EXPECT_EQ(Slurp(Data()), RecordBytes("ABXC"));
}

TEST_F(RecordEditorTest, DeletingAnUnterminatedLastRecordDeletesOnlyIt) {
  RecordEditorConfig c = RecordConfig();
  c.fields = {{KEY, 30}};
  struct Case {
    const char* file;
    int sel;
    const char* left;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"\\\r\n\\\r\nG", 1, "\\\r\n\\\r\n", {""}},
      {"\\\r\nF\r\n\\\r\nG\r\n", 1, "\\\r\nF\r\n\\\r\n", {"F"}},
      {"\\\r\nG", 0, "\\\r\n", {}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.file);
    Put(Data(), t.file);
    FakeView view;
    RecordListEditor editor(c, view);
    editor.Load();
    view.sel = t.sel;
    ASSERT_EQ(editor.Delete(), RecordEditResult::Written);
    EXPECT_EQ(Slurp(Data()), t.left);
    EXPECT_EQ(view.list, t.list);
  }
}

TEST_F(RecordEditorTest, SelectionAndDuplicateBoxesInBothLanguages) {
  CopyFixture("records_many.dat");
  const std::string before = Slurp(Data());
  struct Case {
    int language;
    int sel;
    RecordOperation op;
    const char* key;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {44, -1, RecordOperation::Before, "CO2(g)",
       "MISSING HIGHLIGHT\n\nOne of the list box elements must be\nhighlighted during add/delete!", "VALDRO"},
      {47, -1, RecordOperation::Replace, "CO2(g)",
       "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!", "VALDRO"},
      {44, 0, RecordOperation::After, "O2(g)",
       "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box equation!\n\n", "VALDRO"},
      {47, 2, RecordOperation::Before, "H2O(l)",
       "DUPLIKASJONSADVARSEL\n\nFors\xF8k p\xE5 \xE5 tilf\xF8re listen en ligning\nsom fra f\xF8r befinner "
       "seg i listen!\n\n",
       "VALDRO"},
      // Replace may keep its own key but not take another entry's.
      {44, 0, RecordOperation::Replace, "O2(g)",
       "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box equation!\n\n", "VALDRO"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.key);
    g_LanguageCode = t.language;
    FakeView view;
    RecordListEditor editor(RecordConfig(), view);
    editor.Load();
    view.sel = t.sel;
    view.fields = {{KEY, t.key}, {COMMENT, "x"}, {NUMBER, " 1 "}};
    EXPECT_EQ(editor.Add(t.op), RecordEditResult::Refused);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, t.text);
    EXPECT_EQ(view.boxes[0].caption, t.caption);
    EXPECT_EQ(view.boxes[0].flags, RECORD_MB_OK);
    EXPECT_EQ(Slurp(Data()), before);
    EXPECT_EQ(view.list, Keys("ABC", false));
    EXPECT_EQ(view.fields[NUMBER], " 1 ");
  }
}

// The key names the record in the list: an empty one (or one the file
// would hold as blanks) is refused for every adding operation before the
// tool's own checks run, so that a Replace never puts an empty form over a
// record, not even through a check that makes a comment of any text.
TEST_F(RecordEditorTest, AnEmptyKeyIsRefusedByEveryAddingOperation) {
  const char* const keys[] = {"", "   ", "\\", " \t "};
  const RecordOperation ops[] = {RecordOperation::Replace, RecordOperation::Before, RecordOperation::After};
  for (bool lineFile : {false, true}) {
    for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
      for (RecordOperation op : ops) {
        for (const char* key : keys) {
          SCOPED_TRACE(std::string(lineFile ? "line file, " : "records, ") + "key '" + key + "', op " +
                       std::to_string(static_cast<int>(op)) + ", language " + std::to_string(language));
          if (lineFile)
            Put(Data(), LineBytes("AB"));
          else
            CopyFixture("records_many.dat");
          const std::string before = Slurp(Data());
          g_LanguageCode = language;
          FakeView view;
          RecordListEditor editor(lineFile ? LineConfig() : RecordConfig(), view);
          editor.Load();
          view.sel = 1;  // clicked, not loaded: the form is empty
          view.fields = {{KEY, key}};
          bool checked = false;
          const auto toComment = [&checked](std::string& k) {
            checked = true;
            k.insert(k.begin(), '"');
            return true;
          };
          EXPECT_EQ(editor.Add(op, toComment), RecordEditResult::Refused);
          EXPECT_FALSE(checked);
          ASSERT_EQ(view.boxes.size(), 1u);
          EXPECT_EQ(view.boxes[0].text, language == kLanguageEnglish
                                            ? "MISSING NAME\n\nThe list box element must have a name!"
                                            : "MANGLENDE NAVN\n\nListeelementet m\xE5 ha et navn!");
          EXPECT_EQ(view.boxes[0].caption, "VALDRO");
          EXPECT_EQ(Slurp(Data()), before);
        }
      }
    }
  }
  // A name of letters beyond ASCII is a name.
  CopyFixture("records_many.dat");
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  editor.Load();
  view.sel = 0;
  view.fields = {{KEY, "\xC5"}};
  EXPECT_EQ(editor.Add(RecordOperation::Before), RecordEditResult::Written);
  EXPECT_EQ(view.list[0], "\xC5");
}

// Each kind of box may carry its own caption; a kind without one keeps the
// editor's caption (the write-error box always does).
TEST_F(RecordEditorTest, CaptionPerKindOfBox) {
  CopyFixture("records_many.dat");
  struct Case {
    int language;
    int sel;
    const char* key;
    const char* caption;
  };
  const Case cases[] = {
      {44, -1, "CO2(g)", "Highlight EN"},
      {47, -1, "CO2(g)", "Highlight NO"},
      {44, 0, "O2(g)", "VALDRO Studio"},
      {47, 0, "O2(g)", "VALDRO Studie"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.caption);
    g_LanguageCode = t.language;
    RecordEditorConfig c = RecordConfig();
    c.captionEnglish = "Caption EN";
    c.captionNorwegian = "Caption NO";
    c.missingHighlightCaptionEnglish = "Highlight EN";
    c.missingHighlightCaptionNorwegian = "Highlight NO";
    c.duplicateCaptionEnglish = "VALDRO Studio";
    c.duplicateCaptionNorwegian = "VALDRO Studie";
    FakeView view;
    RecordListEditor editor(c, view);
    editor.Load();
    view.sel = t.sel;
    view.fields = {{KEY, t.key}, {COMMENT, "x"}, {NUMBER, "1"}};
    EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Refused);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, t.caption);
  }
  // Only the duplicate box has its own caption: the highlight box keeps the
  // editor's.
  g_LanguageCode = 47;
  RecordEditorConfig c = RecordConfig();
  c.captionNorwegian = "Caption NO";
  c.duplicateCaptionNorwegian = "VALDRO Studie";
  FakeView view;
  RecordListEditor editor(c, view);
  editor.Load();
  view.sel = -1;
  view.fields = {{KEY, "CO2(g)"}, {COMMENT, "x"}, {NUMBER, "1"}};
  EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Refused);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].caption, "Caption NO");
}

TEST_F(RecordEditorTest, ChemicalKeysAreExactNamesIgnoreCase) {
  // Formulas: "Co(g)" is cobalt, not carbon monoxide.
  Put(Data(), "\\\r\nCO(g)\r\ncarbon monoxide\r\n\r\n-110.5\r\n\\\r\n");
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  editor.Load();
  view.fields = {{KEY, "Co(g)"}, {COMMENT, "cobalt"}, {NUMBER, "424.7"}};
  EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Written);
  EXPECT_EQ(view.list, (std::vector<std::string>{"CO(g)", "Co(g)"}));
  // The fetch takes the record whose key matches exactly.
  std::vector<std::string> fields;
  view.sel = 0;
  EXPECT_EQ(editor.FetchSelected(fields), 0);
  EXPECT_EQ(fields[1], "carbon monoxide");
  view.sel = 1;
  EXPECT_EQ(editor.FetchSelected(fields), 1);
  EXPECT_EQ(fields[1], "cobalt");

  // Names a user chose: letter case (Windows-1252 letters too) is ignored,
  // but the selected entry may be replaced under its own name in another case.
  RecordEditorConfig names = RecordConfig();
  names.keyComparison = KeyComparison::IgnoreCase;
  Put(Data(), "\\\r\nEthane\r\n\r\n\r\n\r\n\\\r\n\xC6rfugl\r\n\r\n\r\n\r\n\\\r\n");
  FakeView nv;
  RecordListEditor ne(names, nv);
  ne.Load();
  for (const char* key : {"ETHANE", "\xE6RFUGL"}) {
    nv.boxes.clear();
    nv.fields = {{KEY, key}};
    EXPECT_EQ(ne.Add(RecordOperation::Before), RecordEditResult::Refused) << key;
    EXPECT_EQ(nv.boxes.size(), 1u);
  }
  nv.sel = 1;
  nv.fields = {{KEY, "\xE6rfugl"}};
  EXPECT_EQ(ne.Add(RecordOperation::Replace), RecordEditResult::Written);
  EXPECT_EQ(nv.list, (std::vector<std::string>{"Ethane", "\xE6rfugl"}));
  EXPECT_EQ(nv.sel, 1);
}

TEST_F(RecordEditorTest, LeadingBackslashesAreBlanked) {
  CopyFixture("records_one.dat");
  RecordEditorConfig c = RecordConfig();
  c.fields[1].flags |= RecordFieldSpec::BLANK_IN_CONTROL;
  FakeView view;
  RecordListEditor editor(c, view);
  editor.Load();
  view.fields = {{KEY, "\\Cu+2 + 2e- > Cu"}, {COMMENT, "\\copper"}, {NUMBER, "0.34"}};
  EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Written);
  EXPECT_EQ(view.fields[KEY], " Cu+2 + 2e- > Cu");
  EXPECT_EQ(view.fields[COMMENT], " copper");
  EXPECT_EQ(Slurp(Data()), RecordBytes("A").substr(0, RecordBytes("A").size() - 3) +
                               "\\\r\n Cu+2 + 2e- > Cu\r\n copper\r\n\r\n0.34\r\n\\\r\n");
  EXPECT_EQ(view.list, (std::vector<std::string>{"H2(g)", " Cu+2 + 2e- > Cu"}));
}

// A one-line field stores no control character: a pasted NUL or escape is
// dropped where it stands, as a multi-line field drops those it does not
// store, before the key is compared, cut to its length or blanked. DEL,
// which the field shows, is stored as typed.
TEST_F(RecordEditorTest, AOneLineFieldDropsItsControlCharacters) {
  CopyFixture("records_empty.dat");
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  editor.Load();
  view.fields = {{KEY, std::string("Z\0Z", 3)}, {COMMENT, "\x02\\red\x1B[31m\x7F\tink"}, {NUMBER, "1\x01.5"}};
  EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Written);
  EXPECT_EQ(Slurp(Data()), "\\\r\nZZ\r\n red[31m\x7Fink\r\n\r\n1.5\r\n\\\r\n");
  EXPECT_EQ(view.list, std::vector<std::string>{"ZZ"});
  view.fields[KEY] = "Z\x03Z";
  EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Refused);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text.rfind("DUPLICATION WARNING", 0), 0u);
}

// A typed text reaches the file as its kind of field stores it: a one-line
// field and a multi-line one, each as the table of typed lines says; and
// the record files' reader, and the editor's fetch through it, take the
// stored lines back as one record's fields, no line of them for a marker.
TEST_F(RecordEditorTest, EveryTypedLineIsStoredAsItsFieldSaysAndReadBack) {
  RecordEditorConfig c = RecordConfig();
  c.fields = {{KEY, 30}, {COMMENT, 40}, {NOTE, 300, RecordFieldSpec::MULTI_LINE}};
  for (const TypedLine& line : kTypedLines) {
    SCOPED_TRACE(line.what);
    Put(Data(), "\\\r\n");
    FakeView view;
    RecordListEditor editor(c, view);
    editor.Load();
    view.fields = {{KEY, "K"}, {COMMENT, line.typed}, {NOTE, line.typed}};
    ASSERT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Written);
    EXPECT_EQ(Slurp(Data()), "\\\r\nK\r\n" + line.oneLine + "\r\n" + line.multiLine + "\r\n\\\r\n");
    const std::vector<std::string> stored = {"K", line.oneLine, line.multiLine};
    RecordFile file;
    ASSERT_TRUE(file.Read(DataPath(c.dataPath)));
    ASSERT_EQ(file.RecordCount(), 1u) << "the record file's reader takes a stored line for a marker";
    EXPECT_EQ(file.Fields(0), stored);
    std::vector<std::string> fields;
    view.sel = 0;
    ASSERT_EQ(editor.FetchSelected(fields), 0);
    EXPECT_EQ(fields, stored) << "the editor fetches other lines than it stored";
  }
}

// Over a file of more records than a list shows, the editor says once that
// the list is cut, also when an edit makes it so; After on the last row
// shown is refused, since the record would land where no row selects it,
// while Before on it stores the record in sight.
TEST_F(RecordEditorTest, AListCutToItsRowsSaysSoAndKeepsEveryNewRecordInSight) {
  for (bool english : {true, false}) {
    g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
    std::string bytes;
    for (std::size_t k = 0; k < kListRowLimit; ++k) bytes += "\\\r\nK" + std::to_string(k) + "\r\n";
    Put(Data(), bytes + "\\\r\n");
    FakeView view;
    RecordListEditor editor(RecordConfig(), view);
    editor.Load();
    EXPECT_TRUE(view.boxes.empty());  // every record is listed
    const int last = static_cast<int>(kListRowLimit - 1);
    view.sel = last;
    view.fields = {{KEY, "New"}};
    EXPECT_EQ(editor.Add(RecordOperation::After), RecordEditResult::Refused);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text,
              english ? "LIST FULL\n\nThe list shows only its first 20000 entries:\n"
                        "an entry after the last of them would not be shown.\n"
                        "Add it before one of them. Nothing was saved."
                      : "LISTEN ER FULL\n\nListen viser bare sine f\xF8rste 20000 oppf\xF8ringer:\n"
                        "en oppf\xF8ring etter den siste av dem ville ikke vises.\n"
                        "Sett den inn foran en av dem. Ingenting ble lagret.");
    EXPECT_PRED_FORMAT2(SameLines, Slurp(Data()), bytes + "\\\r\n");

    view.boxes.clear();
    EXPECT_EQ(editor.Add(RecordOperation::Before), RecordEditResult::Written);
    EXPECT_EQ(view.sel, last);
    EXPECT_EQ(view.list[last], "New");
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text,
              english ? "LIST CUT\n\nThe list shows only the first 20000\nof its 20001 entries from the file "
                        "below.\n\ndats\\datfiles\\atomdata\\list.dat"
                      : "LISTEN ER AVKORTET\n\nListen viser bare de f\xF8rste 20000\nav sine 20001 "
                        "oppf\xF8ringer fra filen nedenfor.\n\ndats\\datfiles\\atomdata\\list.dat");
    view.fields = {{KEY, "Newer"}};
    EXPECT_EQ(editor.Add(RecordOperation::Replace), RecordEditResult::Written);
    EXPECT_EQ(view.list[last], "Newer");
    EXPECT_EQ(editor.Delete(), RecordEditResult::Written);
    EXPECT_PRED_FORMAT2(SameLines, Slurp(Data()), bytes + "\\\r\n");
    EXPECT_EQ(view.boxes.size(), 1u);  // said once

    // A window opened over the cut list says so at once.
    Put(Data(), bytes + "\\\r\nK\r\n\\\r\n");
    FakeView again;
    RecordListEditor reopened(RecordConfig(), again);
    reopened.Load();
    EXPECT_EQ(again.boxes.size(), 1u);
  }
}

TEST_F(RecordEditorTest, ListShowsTheKeyAsStored) {
  // A key longer than its stored width: the list shows what the file holds.
  CopyFixture("records_empty.dat");
  RecordEditorConfig c = RecordConfig();
  c.fields[0].maxLength = 5;
  FakeView view;
  RecordListEditor editor(c, view);
  editor.Load();
  view.fields = {{KEY, "Na2SO4(aq)"}};
  EXPECT_EQ(editor.Add(RecordOperation::Before), RecordEditResult::Written);
  EXPECT_EQ(view.list, (std::vector<std::string>{"Na2SO"}));
  std::vector<std::string> fields;
  EXPECT_EQ(editor.FetchSelected(fields), 0);
}

TEST_F(RecordEditorTest, MultiLineFieldsAndOneEmptyRecordLeftByLastDelete) {
  RecordEditorConfig c;
  c.dataPath = "dats\\datfiles\\atomdata\\list.dat";
  c.fields = {{KEY, 251, RecordFieldSpec::BLANK_IN_CONTROL},
              {},
              {NOTE, 30006, RecordFieldSpec::MULTI_LINE | RecordFieldSpec::BLANK_IN_CONTROL},
              {},
              {},
              {},
              {},
              {},
              {}};
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::OneEmptyRecord;
  CopyFixture("records_empty.dat");
  FakeView view;
  RecordListEditor editor(c, view);
  editor.Load();
  view.fields = {{KEY, "ethane"}, {NOTE, "C2H6\r\nburns\tclean"}};
  EXPECT_EQ(editor.Add(RecordOperation::Before), RecordEditResult::Written);
  EXPECT_EQ(Slurp(Data()),
            "\\\r\nethane\r\n\r\nC2H6\x07"
            "burns\tclean\r\n\r\n\r\n\r\n\r\n\r\n\r\n\\\r\n");
  std::vector<std::string> fields;
  ASSERT_EQ(editor.FetchSelected(fields), 0);
  EXPECT_EQ(ExpandLineBreaks(fields[2]), "C2H6\r\nburns\tclean");

  EXPECT_EQ(editor.Delete(), RecordEditResult::Written);
  EXPECT_EQ(Slurp(Data()), "\\\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\\\r\n");
  EXPECT_EQ(view.list, (std::vector<std::string>{""}));
  EXPECT_EQ(view.sel, 0);
}

TEST_F(RecordEditorTest, OwnChecksAndDataChangedFlag) {
  CopyFixture("records_many.dat");
  const std::string before = Slurp(Data());
  RecordEditorConfig c = RecordConfig();
  c.setsDataFileChanged = true;
  // Comment entries (a leading '"') skip the duplicate test.
  c.exemptFromDuplicateTest = [](const std::string& key) { return !key.empty() && key[0] == '"'; };
  FakeView view;
  RecordListEditor editor(c, view);
  editor.Load();

  // A failing check stops everything, the flag included.
  view.fields = {{KEY, "CO2(g)"}};
  EXPECT_EQ(editor.Add(RecordOperation::After, [](std::string&) { return false; }),
            RecordEditResult::Refused);
  EXPECT_EQ(Slurp(Data()), before);
  EXPECT_EQ(g_DataFileChanged, 0);

  // A check that turns the key into a comment: it goes back into the key
  // field and may equal another comment.
  auto toComment = [](std::string& key) {
    key = "\"" + key;
    return true;
  };
  for (int i = 0; i < 2; ++i) {
    view.fields = {{KEY, "H2O"}, {COMMENT, "no state"}, {NUMBER, ""}};
    EXPECT_EQ(editor.Add(RecordOperation::After, toComment), RecordEditResult::Written);
    EXPECT_EQ(view.fields[KEY], "\"H2O");
  }
  EXPECT_EQ(view.list, (std::vector<std::string>{"H2(g)", "\"H2O", "\"H2O", "O2(g)", "H2O(l)"}));
  EXPECT_EQ(g_DataFileChanged, 1);

  // Delete with entries but none selected removes nothing.
  view.sel = -1;
  const std::string now = Slurp(Data());
  EXPECT_EQ(editor.Delete(), RecordEditResult::NothingDone);
  EXPECT_EQ(Slurp(Data()), now);

  // An editor that does not signal leaves the flag alone.
  g_DataFileChanged = 0;
  FakeView quiet;
  RecordListEditor plain(RecordConfig(), quiet);
  plain.Load();
  EXPECT_EQ(plain.Delete(), RecordEditResult::Written);
  EXPECT_EQ(g_DataFileChanged, 0);
}

// Two editors on one file (two windows, or two program instances): each
// edit of the one whose list no longer matches the file is refused with a
// box, its list shows the file as it now is, and the other's work stays.
// The typed fields stay and the selection follows its record by key, so
// that the same click again saves the typed record where the user meant.
TEST_F(RecordEditorTest, AnEditorWhoseFileChangedUnderItRefusesAndReloads) {
  const char* opNames[] = {"Before", "After", "Replace", "Delete"};
  // The entries once the retry is written, per operation on C.
  const char* const retried[] = {"BXC", "BCX", "BX", "B"};
  for (bool lineFile : {false, true}) {
    for (RecordOperation op : {RecordOperation::Before, RecordOperation::After, RecordOperation::Replace,
                               RecordOperation::Delete}) {
      for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
        SCOPED_TRACE(std::string(lineFile ? "lines " : "records ") + opNames[static_cast<int>(op)]);
        g_LanguageCode = language;
        CopyFixture(lineFile ? "lines_many.dat" : "records_many.dat");
        FakeView a, b;
        RecordListEditor editorA(lineFile ? LineConfig() : RecordConfig(), a);
        RecordListEditor editorB(lineFile ? LineConfig() : RecordConfig(), b);
        editorA.Load();
        editorB.Load();
        b.sel = 0;
        ASSERT_EQ(editorB.Delete(), RecordEditResult::Written);
        const std::string afterB = Slurp(Data());
        ASSERT_EQ(afterB, lineFile ? LineBytes("BC") : RecordBytes("BC"));

        // A still shows A, B, C and means C (index 2), which is now index 1.
        a.sel = 2;
        const std::map<ControlId, std::string> typed = {
            {KEY, lineFile ? "C+O2>CO2" : "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
        a.fields = typed;
        EXPECT_EQ(editorA.Run(op), RecordEditResult::Reloaded);
        EXPECT_EQ(Slurp(Data()), afterB);
        ASSERT_EQ(a.boxes.size(), 1u);
        EXPECT_EQ(a.boxes[0].text, FileChangedText(language == kLanguageEnglish));
        EXPECT_EQ(a.list, Keys("BC", lineFile));
        EXPECT_EQ(editorA.Keys(), Keys("BC", lineFile));
        EXPECT_EQ(a.fields, typed);
        EXPECT_EQ(a.sel, 1);
        EXPECT_EQ(editorA.Selection(), 1);

        // The same click again writes the typed record at C.
        a.boxes.clear();
        EXPECT_EQ(editorA.Run(op), RecordEditResult::Written);
        EXPECT_TRUE(a.boxes.empty());
        EXPECT_EQ(a.list, Keys(retried[static_cast<int>(op)], lineFile));
      }
    }
  }
  // The record the user pointed at is gone: nothing is selected, so that a
  // retry cannot replace or delete some other record; the user points anew.
  for (RecordOperation op : {RecordOperation::Replace, RecordOperation::Delete}) {
    SCOPED_TRACE(opNames[static_cast<int>(op)]);
    g_LanguageCode = kLanguageEnglish;
    CopyFixture("records_many.dat");
    FakeView a, b;
    RecordListEditor editorA(RecordConfig(), a);
    RecordListEditor editorB(RecordConfig(), b);
    editorA.Load();
    editorB.Load();
    b.sel = 2;
    ASSERT_EQ(editorB.Delete(), RecordEditResult::Written);
    const std::string afterB = Slurp(Data());
    a.sel = 2;
    a.fields = {{KEY, "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
    EXPECT_EQ(editorA.Run(op), RecordEditResult::Reloaded);
    EXPECT_EQ(a.list, Keys("AB", false));
    EXPECT_EQ(a.sel, -1);
    EXPECT_EQ(a.fields[KEY], "CO2(g)");
    a.boxes.clear();
    EXPECT_NE(editorA.Run(op), RecordEditResult::Written);
    EXPECT_EQ(Slurp(Data()), afterB);
  }
  // A record changed under the list with its key kept (a new comment) is a
  // change too: the other editor's replace of that record, or of any other,
  // is refused, and B's edit stays.
  g_LanguageCode = kLanguageEnglish;
  for (int target : {0, 2}) {
    SCOPED_TRACE(target);
    CopyFixture("records_many.dat");
    FakeView a, b;
    RecordListEditor editorA(RecordConfig(), a);
    RecordListEditor editorB(RecordConfig(), b);
    editorA.Load();
    editorB.Load();
    b.sel = 0;
    b.fields = {{KEY, "H2(g)"}, {COMMENT, "dihydrogen"}, {NUMBER, "0"}};
    ASSERT_EQ(editorB.Add(RecordOperation::Replace), RecordEditResult::Written);
    std::string afterB = RecordBytes("ABC");
    afterB.replace(afterB.find("hydrogen"), 8, "dihydrogen");
    ASSERT_EQ(Slurp(Data()), afterB);
    a.sel = target;
    a.fields = {{KEY, target == 0 ? "H2(g)" : "CO2(g)"}, {COMMENT, "mine"}, {NUMBER, "1"}};
    EXPECT_EQ(editorA.Add(RecordOperation::Replace), RecordEditResult::Reloaded);
    ASSERT_EQ(a.boxes.size(), 1u);
    EXPECT_EQ(a.boxes[0].text, FileChangedText(true));
    EXPECT_EQ(Slurp(Data()), afterB);
  }
  // A has opened H2(g) and changes fields of it while B gives it a new
  // comment. After FILE CHANGED the fields A did not touch show the record
  // as B left it, those A changed keep A's typing (also where B changed the
  // same field), and the retry writes that: B's comment is not undone.
  struct Merge {
    const char* what;
    const char* comment;  // A's typing
    const char* number;
    const char* shownComment;  // after FILE CHANGED, and in the file after the retry
  };
  const Merge merges[] = {
      {"another field", "hydrogen", "7", "dihydrogen"},
      {"the same field", "my hydrogen", "0", "my hydrogen"},
      {"no field", "hydrogen", "0", "dihydrogen"},
  };
  for (const Merge& m : merges) {
    SCOPED_TRACE(m.what);
    CopyFixture("records_many.dat");
    FakeView a, b;
    RecordListEditor editorA(RecordConfig(), a);
    RecordListEditor editorB(RecordConfig(), b);
    a.onShow = [&] {
      std::vector<std::string> fields;
      if (editorA.FetchSelected(fields) < 0) return;
      fields.resize(4);
      a.fields = {{KEY, fields[0]}, {COMMENT, fields[1]}, {NUMBER, fields[3]}};
    };
    editorA.Load();
    editorB.Load();
    a.sel = 0;
    a.ShowSelectedRecord();
    ASSERT_EQ(a.fields[COMMENT], "hydrogen");
    b.sel = 0;
    b.fields = {{KEY, "H2(g)"}, {COMMENT, "dihydrogen"}, {NUMBER, "0"}};
    ASSERT_EQ(editorB.Add(RecordOperation::Replace), RecordEditResult::Written);
    a.fields[COMMENT] = m.comment;
    a.fields[NUMBER] = m.number;
    EXPECT_EQ(editorA.Add(RecordOperation::Replace), RecordEditResult::Reloaded);
    EXPECT_EQ(a.fields[KEY], "H2(g)");
    EXPECT_EQ(a.fields[COMMENT], m.shownComment);
    EXPECT_EQ(a.fields[NUMBER], m.number);
    a.boxes.clear();
    EXPECT_EQ(editorA.Add(RecordOperation::Replace), RecordEditResult::Written);
    std::string want = RecordBytes("ABC");
    want.replace(want.find("hydrogen\r\n\r\n0"), 13, std::string(m.shownComment) + "\r\n\r\n" + m.number);
    EXPECT_EQ(Slurp(Data()), want);
  }
}

// A pipe in place of the data file is refused with its reason, never
// waited on: the list says it cannot be read, and an edit writes nothing.
TEST_F(RecordEditorTest, APipeInPlaceOfTheDataFileIsRefused) {
  ASSERT_TRUE(MakePipe(Data().string()));
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  ASSERT_TRUE(EndsWithoutWaitingOn(Data().string(), [&] { editor.Load(); }));
  EXPECT_EQ(view.list, std::vector<std::string>{UnreadableFileText(true)});
  view.fields = {{KEY, "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
  RecordEditResult r = RecordEditResult::Written;
  ASSERT_TRUE(EndsWithoutWaitingOn(Data().string(), [&] { r = editor.Add(RecordOperation::After); }));
  EXPECT_EQ(r, RecordEditResult::ReadFailed);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].text.rfind(ReadFailedText(true, FileFailure::NotAFile), 0), 0u);
  std::vector<std::string> fields;
  ASSERT_TRUE(EndsWithoutWaitingOn(Data().string(), [&] { editor.FetchSelected(fields); }));
  EXPECT_TRUE(fs::is_fifo(Data()));
}

// A data folder removed while its list is shown: an edit says that the
// folder is gone, not that another program changed the file.
TEST_F(RecordEditorTest, AFolderRemovedUnderTheListIsAWriteErrorWithItsCause) {
  CopyFixture("records_many.dat");
  FakeView view;
  RecordListEditor editor(RecordConfig(), view);
  editor.Load();
  fs::remove_all(Dir());
  view.sel = 0;
  view.fields = {{KEY, "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
  for (RecordOperation op : {RecordOperation::After, RecordOperation::Delete}) {
    view.boxes.clear();
    EXPECT_EQ(editor.Run(op), RecordEditResult::WriteFailed);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text.rfind(WriteFailedText(true, FileFailure::NoFolder), 0), 0u);
    EXPECT_EQ(view.list, Keys("ABC", false));
  }
  EXPECT_FALSE(fs::exists(Dir()));
}

// The write-error box says why, in the face's language.
TEST_F(RecordEditorTest, TheWriteErrorBoxGivesTheReason) {
  struct Case {
    int language;
    const char* reason;
  };
  for (const Case& t :
       {Case{kLanguageEnglish, "the disk is full"}, Case{kLanguageNorwegian, "disken er full"}}) {
    SCOPED_TRACE(t.reason);
    g_LanguageCode = t.language;
    CopyFixture("records_many.dat");
    const std::string before = Slurp(Data());
    FakeView view;
    RecordListEditor editor(RecordConfig(), view);
    editor.Load();
    view.fields = {{KEY, "CO2(g)"}, {COMMENT, "c"}, {NUMBER, "1"}};
    g_FileSystemCalls.fsync = [](int) {
      errno = ENOSPC;
      return -1;
    };
    const RecordEditResult r = editor.Add(RecordOperation::After);
    g_FileSystemCalls = DefaultFileSystemCalls();
    EXPECT_EQ(r, RecordEditResult::WriteFailed);
    EXPECT_EQ(Slurp(Data()), before);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_NE(view.boxes[0].text.find(t.reason), std::string::npos) << view.boxes[0].text;
    EXPECT_EQ(
        view.boxes[0].text.rfind(WriteFailedText(t.language == kLanguageEnglish, FileFailure::DiskFull), 0),
        0u);
  }
}

}  // namespace
