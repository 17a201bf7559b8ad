// The chemicals database engine on database files written by the tests:
// the query language, the walk, browsing and the three edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "chemdbfixture.h"
#include "largeblocks.h"
#include "sparsefile.h"
#include "tooltest.h"
#include "typedlines.h"

namespace fs = std::filesystem;

namespace {

using namespace chemdbfixture;

std::string FileBytes(const fs::path& path) {
  std::string bytes;
  ReadFileBytes(path.string(), bytes);
  return bytes;
}

std::vector<std::string> FileLines(const fs::path& path) {
  std::vector<std::string> lines;
  ReadLines(path.string(), lines);
  return lines;
}

// Two database files of three and two records, an empty end entry, and the
// list in the layout the walk counts on.
class ChemDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteList(folder_.Path());
    WriteFile(First(), Database({Record({{2, "salt"},
                                         {3, "NATRIUMKLORID"},
                                         {4, "NATRIUMKLORID, FAST"},
                                         {5, "7647-14-5"},
                                         {8, "NaCl"},
                                         {54, "801"}},
                                        "A\aB|R1|"),
                                 Record({{3, "ACETONITRIL"}, {5, "75-05-8"}, {54, "-45"}}),
                                 Record({{3, "ACETON"}, {5, "67-64-1"}, {54, "100.9"}, {35, "1715"}})}));
    WriteFile(Second(), Database({Record({{3, "STOFF B"}, {9, "ACETAT X"}, {54, "99.2"}}),
                                  Record({{3, "STOFF C"}, {54, "101.1"}})}));
    g_ChemDbFileNumber = 0;
    g_ErrorMessage.clear();
  }

  fs::path List() const { return folder_.Path() / "dats/opendats.dat"; }
  fs::path First() const { return folder_.Path() / "dats/kjemdb/first04.dat"; }
  fs::path Second() const { return folder_.Path() / "dats/kjemdb/second04.dat"; }

  // One search as the window sends it.
  int Search(const std::string& word, const std::string& query) { return RunSearch(word, query, &counts_); }

  // A search as the window runs it; the absolute record shown.
  int Show(const std::string& query = "", const std::string& word = "s") {
    return ShowRecord([this](const std::string& w, const std::string& q) { Search(w, q); }, query, word);
  }
  static int Absolute() { return g_ChemDbRecordsBefore + g_ChemDbRecordNumber; }

  // The window's steps; the absolute record shown.
  int Step(ChemDbStep step) { return ShowStep(step, &counts_); }
  int Previous() { return Step(ChemDbStep::Back); }
  int Last() { return Step(ChemDbStep::Last); }
  int NextFile() { return Step(ChemDbStep::NextFile); }

  ChemDbEditOutcome Edit(ChemDbEditCode code) { return LimitEdit(code).outcome; }

  // An edit as the window sends it, with what it says of the files' limit.
  ChemDbResult LimitEdit(ChemDbEditCode code) {
    std::string word, text;
    int cursor = 0, start = 0;
    return ChemDbCommand(word, text, RecordSlots, code, cursor, start, &counts_);
  }

  TempDataFolder folder_{"valdro-chemdb"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, 47};
  GlobalGuard<int> searchLine_{g_ChemDbDefaultSearchLine, 2};
  GlobalGuard<float> tolerance_{g_ChemDbTolerance, 1.1f};
  GlobalGuard<signed char> auto_{g_ChemDbAutoFormulaMass, 1};
  GlobalGuard<signed char> options_{g_ChemDbFormulaOptions, 3};
  GlobalGuard<signed char> copyBack_{g_ChemDbCopyBack, 0};
  FormulaCounts counts_{};
};

// ---- Query language -------------------------------------------------------

struct ParseCase {
  const char* query;
  int status;
  const char* message;  // English message start; "" for none
};

TEST_F(ChemDbTest, ParseStatusesAndMessages) {
  GlobalGuard<std::int32_t> english(g_LanguageCode, 44);
  std::string eighteen, separators36;
  for (int k = 0; k < 18; ++k) eighteen += (k ? "|" : "") + std::to_string(k + 100) + "\\x";
  for (int k = 0; k < 18; ++k) separators36 += std::to_string(k + 100) + "\\x|";
  const std::string value51 = "na\\" + std::string(51, 'A');
  const ParseCase cases[] = {
      {"na\\X|cas", CHEMDB_MISSING_VALUE, "Error 20 :Missing argument!"},
      {"na|X", CHEMDB_BAD_SEPARATOR, "Error 43 :Erroneous argument input !"},
      {"na\\\\X", CHEMDB_EMPTY_BETWEEN, "Error 42 :Missing argument between"},
      {"xy\\1", CHEMDB_UNKNOWN_KEY, "Error 46 :Unknown topicpointer !"},
      {"cas\\1|cas\\2", CHEMDB_KEY_TWICE, "Error 45 :Topicpointer used more"},
      {value51.c_str(), CHEMDB_VALUE_TOO_LONG, "Error 40 :No. of characters in arg. must not exeed 50 !"},
      {eighteen.c_str(), CHEMDB_TOO_MANY_TERMS, "Error 47 :"},
      {separators36.c_str(), CHEMDB_TOO_MANY_SEPARATORS, "Error 41 :Number of arguments must not exeed 18 !"},
      {"sf\\C)", CHEMDB_NOT_A_FORMULA, "Error"},  // the formula engine's own message
      {"0\\x", CHEMDB_BAD_LINE_KEY, ""},
      {"200\\x", CHEMDB_BAD_LINE_KEY, ""},
      {"-3\\x", CHEMDB_BAD_LINE_KEY, ""},
      {"na\\ACE|mp\\100", CHEMDB_OK, ""},
      {"na\\"
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX",
       CHEMDB_OK, ""},  // 50
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.query);
    g_ErrorMessage.clear();
    g_ChemDbFileNumber = 3;  // a refused query reads nothing and moves nothing
    EXPECT_EQ(Search("s", c.query), c.status);
    if (c.status == CHEMDB_OK) continue;
    EXPECT_EQ(g_ChemDbFileNumber, 3);
    EXPECT_EQ(g_ErrorMessage.rfind(c.message, 0), 0u) << g_ErrorMessage;
    if (*c.message == 0) {
      EXPECT_EQ(g_ErrorMessage, "");
    }
  }
}

TEST_F(ChemDbTest, ParsedTerms) {
  struct Expect {
    const char* word;
    const char* query;
    std::vector<int> lines;
    std::vector<std::string> values;
  };
  const Expect cases[] = {
      // A value is the whole text between its separators, inner blanks
      // included; the blanks around it are not part of it.
      {"s",
       "na\\sodium  CHLORIDE |cas\\ 7647",
       {7, 9, 3, 4, 5},
       {"SODIUM  CHLORIDE", "SODIUM  CHLORIDE", "SODIUM  CHLORIDE", "SODIUM  CHLORIDE", "7647"}},
      {"sk", "na\\vann, destillert", {7, 9, 3, 4}, std::vector<std::string>(4, "VANN, DESTILLERT\n")},
      {"sk", "cas\\64-17-5", {5}, {"64-17-5\n"}},
      {"s", "ir\\1715|?\\x", {35, 36, 37, -1}, {"1715", "1715", "1715", "x"}},
      {"s", "sf\\CH3CH3", {11}, {"H6C2\n"}},
      {"s", "qu\\CH4", {39}, {"HC\n"}},
      {"s", "191\\80", {191}, {"80"}},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.query);
    std::string text = std::string(c.word) + " " + c.query + "  ";
    std::string word, digits;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    ChemDbQuery query;
    ASSERT_EQ(ParseChemDbQuery(47, digits, query, &counts_, word, 0, text, cursor, start), 0);
    EXPECT_EQ(digits, "047");
    ASSERT_EQ(query.termCount, static_cast<int>(c.lines.size()));
    for (int t = 0; t < query.termCount; ++t) {
      EXPECT_EQ(query.terms[t].line, c.lines[t]);
      EXPECT_EQ(query.terms[t].value, c.values[t]);
    }
  }
}

// The first marker line and the end marker, which the cursor finds by
// looking at bytes, are those that LineWalker cuts, line by line: texts of
// line ends, markers and text in every mix, with long runs of line ends
// (longer than a block of the look), and with LF, CR LF or CR alone. A
// marker line put in front of the lines from a place is the end marker
// exactly when only empty lines follow that place.
TEST(ChemDbRecordRules, FirstAndEndMarkerAsLineWalkerCutsThem) {
  std::mt19937 random(11);
  const char pieces[] = {'\n', '\r', '\\', 'x'};
  for (int round = 0; round < 400; ++round) {
    std::string text(static_cast<std::size_t>(random() % 9000), '\n');
    const int kinds = round % 4 == 0 ? 2 : 4;  // some of line ends alone
    for (char& c : text)
      if (random() % 50 == 0) c = pieces[random() % kinds];
    if (round % 3 == 0) std::replace(text.begin(), text.end(), '\n', '\r');  // CR alone
    SCOPED_TRACE(round);
    LineWalker walker(text);
    std::size_t start = 0, expectedFirst = text.size();
    std::vector<std::size_t> starts;
    for (std::string_view line; walker.Next(line); start = walker.Position()) {
      starts.push_back(start);
      if (expectedFirst == text.size() && !line.empty() && line[0] == '\\') expectedFirst = start;
    }
    const ChemDbRecords records(text);
    EXPECT_EQ(records.First() ? records.First().begin : text.size(), expectedFirst);
    // The marker line ends as the text's lines do, so the lines after it
    // are cut as they were.
    const std::string marker = text.find('\n') != std::string::npos ? "\\\n" : "\\\r";
    for (std::size_t k = 0; k < starts.size(); k += 1 + starts.size() / 7) {
      LineWalker rest(text, starts[k]);
      bool empty = true;
      for (std::string_view line; rest.Next(line);) empty = empty && line.empty();
      const std::string markedText = marker + text.substr(starts[k]);
      const ChemDbRecords marked(markedText);
      EXPECT_EQ(marked.IsEndMarker(marked.First()), empty) << starts[k];
    }
  }
}

// The record rules every walk shares, each read from the cursor: where the
// records are, which have lines, the end marker and the records held.
TEST(ChemDbRecordRules, AsTheCursorReadsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    int markers;
    int held;
    std::vector<int> withLines;  // the records with lines, in order
  };
  const std::vector<Case> cases = {
      {"empty", "", 0, 0, {}},
      {"no marker", "x\r\n\r\ny\r\n", 0, 0, {}},
      {"only the end marker", "\\\r\n", 1, 0, {}},
      {"one record", "\\\r\nA\r\n\\\r\n", 2, 1, {1}},
      {"blank lines after the end marker", "\\\r\nA\r\n\\\r\n\r\n\r\n", 2, 1, {1}},
      {"ends in a record", "\\\r\nA\r\n\\\r\nB", 2, 2, {1, 2}},
      {"ends in a record of one empty line and text", "\\\r\nA\r\n\\\r\n\r\nB\r\n", 2, 2, {1, 2}},
      {"records of no lines", "\\\r\n\\\r\n\\\r\nA\r\n\\\r\n", 4, 3, {3}},
      {"a record of one empty line", "\\\r\n\r\n\\\r\n", 2, 1, {1}},
      {"lines in front of the first marker", "x\r\n\\y\r\n\\\r\nA\r\n\\\r\n", 3, 2, {2}},
      {"a marker line with text", "\\ABC\r\nX\r\n\\\r\n", 2, 1, {1}},
      {"a backslash inside a line", "\\\r\nA\\B\r\n \\\r\n\\\r\n", 2, 1, {1}},
      {"CR alone", "\\\rA\r\\\r\\\rB\r\\\r", 4, 3, {1, 3}},
      {"a lone CR inside a line", "\\\nA\r\\B\n\\\n", 2, 1, {1}},
      {"no line end at the end", "\\\r\nA\r\n\\", 2, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChemDbRecords records(c.bytes);
    EXPECT_EQ(records.Markers(), c.markers);
    EXPECT_EQ(records.Held(), c.held);
    std::vector<int> forward;
    for (ChemDbRecords::Record r = records.WithLinesFrom(records.First()); r;
         r = records.WithLinesFrom(records.After(r)))
      forward.push_back(r.number);
    EXPECT_EQ(forward, c.withLines);
    std::vector<int> backward;
    for (ChemDbRecords::Record r = records.WithLinesBefore(ChemDbRecords::Record()); r;
         r = records.WithLinesBefore(r))
      backward.insert(backward.begin(), r.number);
    EXPECT_EQ(backward, c.withLines);
    if (c.markers > 0) {
      EXPECT_EQ(records.IsEndMarker(records.At(c.markers)), c.held < c.markers);
    }
    EXPECT_FALSE(records.At(c.markers + 1));
  }
}

// The cursor against the lines LineWalker cuts, on texts of line ends,
// markers and text in every mix, longer than its looks at 16 bytes, with
// LF, CR LF or CR alone: every record where its marker line is, each one's
// lines, the records with lines either way, the end marker and the count.
TEST(ChemDbRecordRules, AsLineWalkerCutsTheLines) {
  std::mt19937 random(29);
  const char pieces[] = {'\n', '\\', '\r', 'x'};
  for (int round = 0; round < 300; ++round) {
    std::string text(static_cast<std::size_t>(random() % 3000), '\n');
    for (char& c : text)
      if (random() % 3 == 0) c = pieces[random() % (round % 2 == 0 ? 2 : 4)];
    if (round % 5 == 0) std::replace(text.begin(), text.end(), '\n', '\r');
    SCOPED_TRACE(round);
    // The records as the lines give them.
    struct Expected {
      std::size_t begin;
      std::vector<std::string> lines;  // after the marker line
      bool text = false;               // a line with text among them
    };
    std::vector<Expected> expected;
    LineWalker walker(text);
    std::size_t start = 0;
    for (std::string_view line; walker.Next(line); start = walker.Position()) {
      if (!line.empty() && line[0] == '\\') {
        expected.push_back({start, {}, false});
      } else if (!expected.empty()) {
        expected.back().lines.emplace_back(line);
        expected.back().text = expected.back().text || !line.empty();
      }
    }
    const bool endMarker = !expected.empty() && !expected.back().text;
    const ChemDbRecords records(text);
    ASSERT_EQ(records.Markers(), static_cast<int>(expected.size()));
    EXPECT_EQ(records.Held(), static_cast<int>(expected.size()) - (endMarker ? 1 : 0));
    std::vector<int> withLines;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const ChemDbRecords::Record r = records.At(static_cast<int>(k) + 1);
      ASSERT_EQ(r.begin, expected[k].begin);
      EXPECT_EQ(r.HasLines(), !expected[k].lines.empty());
      EXPECT_EQ(records.IsEndMarker(r), endMarker && k + 1 == expected.size());
      if (!expected[k].lines.empty() && !records.IsEndMarker(r)) withLines.push_back(static_cast<int>(k) + 1);
    }
    std::vector<int> forward, backward;
    for (ChemDbRecords::Record r = records.WithLinesFrom(records.First()); r;
         r = records.WithLinesFrom(records.After(r)))
      forward.push_back(r.number);
    for (ChemDbRecords::Record r = records.WithLinesBefore(ChemDbRecords::Record()); r;
         r = records.WithLinesBefore(r))
      backward.insert(backward.begin(), r.number);
    EXPECT_EQ(forward, withLines);
    EXPECT_EQ(backward, withLines);
    // Line n of each record, as one look at every line gives them.
    for (int n : {2, 3}) {
      std::vector<std::pair<int, std::string>> each, expectedLines;
      records.EachLine(n, [&](int number, std::string_view line) {
        each.emplace_back(number, line);
        return true;
      });
      for (int number : withLines)
        if (expected[number - 1].lines.size() >= static_cast<std::size_t>(n - 1))
          expectedLines.emplace_back(number, expected[number - 1].lines[n - 2]);
      EXPECT_EQ(each, expectedLines) << n;
    }
  }
}

// A text placed so that it ends where a readable page ends and an
// unreadable one begins: a look one byte past its end stops the test.
class TextBeforeAnUnreadablePage {
 public:
  TextBeforeAnUnreadablePage() : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
    void* pages = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return;
    pages_ = static_cast<char*>(pages);
    if (::mprotect(pages_ + page_, page_, PROT_NONE) != 0) {
      ::munmap(pages_, 2 * page_);
      pages_ = nullptr;
    }
  }
  ~TextBeforeAnUnreadablePage() {
    if (pages_) ::munmap(pages_, 2 * page_);
  }
  bool Ok() const { return pages_ != nullptr; }
  std::size_t Room() const { return page_; }
  std::string_view Place(std::string_view text) {
    char* at = pages_ + page_ - text.size();
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
  }

 private:
  std::size_t page_;
  char* pages_ = nullptr;
};

// What every look of the cursor gives over a text: the records, each way,
// those holding each of the last bytes, lines 2 and 3, and every line.
std::vector<std::size_t> EveryLook(std::string_view text) {
  std::vector<std::size_t> seen;
  const ChemDbRecords records(text);
  seen.push_back(static_cast<std::size_t>(records.Markers()));
  seen.push_back(static_cast<std::size_t>(records.Held()));
  for (int n = 1; n <= records.Markers() + 1; ++n) {
    const ChemDbRecords::Record r = records.At(n);
    seen.insert(seen.end(), {r.begin, r.body, r.end, records.IsEndMarker(r) ? 1u : 0u});
    seen.push_back(records.After(r).begin);
    seen.push_back(records.WithLinesFrom(r).begin);
    seen.push_back(records.WithLinesBefore(r).begin);
  }
  seen.push_back(records.WithLinesBefore(ChemDbRecords::Record()).begin);
  for (const ChemDbRecords::Record& from : {records.First(), records.At(records.Markers())})
    for (std::size_t back = 1; back <= 40 && back <= text.size(); ++back)
      seen.push_back(records.Holding(from, text.size() - back).begin);
  for (int n : {2, 3})
    records.EachLine(n, [&](int number, std::string_view line) {
      seen.insert(seen.end(), {static_cast<std::size_t>(number), line.size()});
      return true;
    });
  LineWalker lines = records.LinesFrom(0);
  for (std::string_view line; lines.Next(line);) seen.push_back(line.size());
  return seen;
}

// The cursor's looks at 16 bytes at a time (runs of markers, lines of
// records, the end marker's line ends) never read past the text: over
// texts that end right before an unreadable page, each cut at every
// alignment at both ends, they give what they give over the same text
// elsewhere.
TEST(ChemDbRecordRules, NoLookReadsPastTheText) {
  TextBeforeAnUnreadablePage guarded;
  ASSERT_TRUE(guarded.Ok()) << std::strerror(errno);
  const auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int k = 0; k < times; ++k) text += piece;
    return text;
  };
  std::vector<std::string> texts = {
      repeat("\\\r\n", 60),                        // markers only
      repeat("\\\n", 70) + "A\n\\",                // a run of markers, a record, one more
      "\\\r\nA\r\n" + repeat("\\\r\n", 50) + "B",  // ends in a record's line
      "\\\r\nA\r\n\\\r\n" + repeat("\r\n", 80),    // the end marker and line ends
      "\\\nA\n\\\n" + repeat("\n", 90),            // the same with LF
      "\\\rA\r\\\r" + repeat("\r", 90),            // and with CR alone
      repeat("\\\r\nA\r\n", 30) + "\\\r\n" + repeat("\r\n", 40) + "x",
      repeat("x\r\n", 60) + "\\",  // lines before a last marker
  };
  std::mt19937 random(5);
  const char pieces[] = {'\n', '\\', '\r', 'x'};
  for (int round = 0; round < 6; ++round) {
    std::string text(200, '\n');
    for (char& c : text)
      if (random() % 3 == 0) c = pieces[random() % 4];
    if (round % 3 == 0) std::replace(text.begin(), text.end(), '\n', '\r');
    texts.push_back(text);
  }
  for (std::size_t t = 0; t < texts.size(); ++t) {
    ASSERT_LE(texts[t].size(), guarded.Room());
    for (std::size_t front = 0; front < 16; ++front)
      for (std::size_t back = 0; back < 16; ++back) {
        if (front + back > texts[t].size()) continue;
        const std::string cut = texts[t].substr(front, texts[t].size() - front - back);
        ASSERT_EQ(EveryLook(guarded.Place(cut)), EveryLook(cut))
            << "text " << t << " without its first " << front << " and last " << back << " bytes";
      }
  }
}

TEST(ChemDbNames, ExpandLanguageCode) {
  const struct {
    const char* line;
    const char* digits;
    int result;
    const char* name;
  } cases[] = {
      {"dats\\kjemi??.dat", "047", 0, "dats\\kjemi04.dat"},
      {"x???.dat", "047", 0, "x047.dat"},
      {"x????.dat", "047", 0, "x047?.dat"},
      {"x???.dat", "044", 0, "x044.dat"},
      {"* header", "047", 1, "* header"},
      {"", "047", 1, ""},
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(ExpandLanguageCode(line, c.digits), c.result) << c.line;
    EXPECT_EQ(line, c.name);
  }
}

TEST(ChemDbNames, QualityFormula) {
  const std::pair<const char*, const char*> cases[] = {
      {"H4C", "HC"}, {"H[2]2O", "H[2]O"}, {"H6C2O", "HCO"}, {"C1.5H", "CH"}, {"", ""}};
  for (const auto& [in, out] : cases) {
    std::string text = in;
    EXPECT_EQ(MakeQualityFormula(text), out) << in;
  }
}

// ---- Preparing a record for storing -----------------------------------------

TEST_F(ChemDbTest, PrepareRecord) {
  RecordSlotArray slots;
  slots[3] = "natriumklorid";
  slots[4] = " ";
  slots[7] = "\xE6rlig \xF8l \xE5";  // æ ø å
  slots[8] = "CH4";
  slots[10] = "old";
  slots[20] = "\\abc";
  slots[21] =
      "a\tb\x01"
      "c";
  slots[200] = "x";
  g_DataSheetText = "\\first\r\nsecond\t\xE6\xF8\xE5|";
  PrepareChemRecord(slots, &counts_);
  EXPECT_EQ(slots[3], "NATRIUMKLORID");
  EXPECT_EQ(slots[4], " ");
  EXPECT_EQ(slots[7], "\xC6RLIG \xD8L \xC5");
  // CH4: 16.043 g/mol (IUPAC standard atomic weights).
  EXPECT_NEAR(std::atof(slots[10].c_str()), 16.043, 0.002);
  EXPECT_EQ(slots[10].size() - slots[10].find('.'), 7u) << slots[10];  // "%f"
  EXPECT_EQ(slots[11], "H4C");
  EXPECT_EQ(slots[39], "HC");
  EXPECT_EQ(slots[20], " \\abc");
  EXPECT_EQ(slots[21], "abc");
  EXPECT_EQ(slots[200], "");
  EXPECT_EQ(g_DataSheetText, " \\first\asecond\t\xE6\xF8\xE5|");

  // With automatic formula mass off line 10 keeps its text; an empty or
  // refused formula empties the composition lines.
  GlobalGuard<signed char> manual(g_ChemDbAutoFormulaMass, 0);
  for (const char* formula : {"", " ", "C)"}) {
    slots[8] = formula;
    slots[10] = "kept";
    slots[11] = slots[39] = "x";
    PrepareChemRecord(slots, &counts_);
    EXPECT_EQ(slots[10], "kept");
    EXPECT_EQ(slots[11], "");
    EXPECT_EQ(slots[39], "");
  }
}

// No line a record is stored with begins with a backslash, which would
// read as the marker of a new record: not even one a control character
// stood in front of, which the line does not keep.
TEST_F(ChemDbTest, NoPreparedLineReadsAsAMarker) {
  const struct {
    std::string given;
    std::string stored;
  } cases[] = {
      {"\\ABC", " \\ABC"},
      {"\x01\\ZZALT", " \\ZZALT"},
      {"\r\\ZZALT", " \\ZZALT"},
      {"\x1B\t\x7F", "\x7F"},
      {"\x01\x02\\", " \\"},
      {"A\x01\\B", "A\\B"},
      {"\x01\\" + std::string(60, 'X'), " \\" + std::string(48, 'X')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.given));
    RecordSlotArray slots;
    for (int n = 2; n < CHEM_DATA_SHEET; ++n) slots[n] = c.given;
    PrepareChemRecord(slots, &counts_);
    std::vector<int> wrong;
    for (int n = 2; n < CHEM_DATA_SHEET; ++n)
      if (n != CHEM_FORMULA_MASS && n != CHEM_COMPOSITION && n != CHEM_QUALITY_FORMULA &&
          slots[n] != c.stored)
        wrong.push_back(n);
    EXPECT_TRUE(wrong.empty()) << "line " << wrong[0] << ": " << testing::PrintToString(slots[wrong[0]]);
  }
}

// An Overskrive writes a typed line and data sheet as the table of typed
// lines says, and leaves every other byte of the file as it was: no line
// reads as a marker, not even a data sheet that a control character began
// in front of a backslash. Read back, the record shows what was stored.
TEST_F(ChemDbTest, EveryTypedLineIsStoredAsTheDatabaseSays) {
  const std::vector<std::string> records[] = {
      Record({{2, "salt"}, {3, "NATRIUMKLORID"}, {8, "NaCl"}}, "A\aB|R1|"),
      Record({{3, "ACETONITRIL"}, {5, "75-05-8"}}),
  };
  for (const TypedLine& line : kTypedLines) {
    SCOPED_TRACE(line.what);
    WriteFile(First(), Database({records[0], records[1]}));
    ResetChemDbPosition();
    ASSERT_EQ(Show("na\\ACETONITRIL"), 2);
    RecordSlots[CHEM_ODOUR] = line.typed;
    g_DataSheetText = line.typed;
    ASSERT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Written);
    std::vector<std::string> stored = records[1];
    stored[CHEM_ODOUR - 1] = line.dbLine;
    stored[CHEM_DATA_SHEET - 1] = line.dbSheet;
    const std::vector<std::string> want = Database({records[0], stored});
    const std::vector<std::string> lines = FileLines(First());
    std::size_t k = 0;
    while (k < want.size() && k < lines.size() && lines[k] == want[k]) ++k;
    if (k < want.size() || k < lines.size()) {
      ADD_FAILURE() << "line " << k + 1 << " is "
                    << testing::PrintToString(k < lines.size() ? lines[k] : "(none)") << ", not "
                    << testing::PrintToString(k < want.size() ? want[k] : "(none)");
    } else {
      std::string expected;
      for (const std::string& l : want) expected += l + "\r\n";
      EXPECT_EQ(FileBytes(First()), expected);  // the line ends too
    }

    // Read back, the lines are the record's: no line of it begins another.
    ResetChemDbPosition();
    ASSERT_EQ(Show("na\\ACETONITRIL"), 2);
    EXPECT_EQ(RecordSlots[CHEM_ODOUR], line.dbLine)
        << "the database's reader cuts the record at a stored line";
    std::string sheet;
    for (char c : line.dbSheet) sheet += c == LINE_BREAK_MARK ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(g_DataSheetText, sheet);
    Step(ChemDbStep::Next);
    EXPECT_EQ(g_ChemDbFileBaseName, "second04") << "the database's reader takes a stored line for a marker";
  }
}

// A computed formula mass is stored so that the numeric search finds it,
// in the shortest text the field reads back as the mass: without its
// exponent while that is no longer, with a point before it while the
// reach of a single-precision number takes that, then with no point, which
// the reach takes up to 1E37, and nothing past that. Uranium: 238.02891
// g/mol, hydrogen 1.00794 g/mol (IUPAC).
TEST_F(ChemDbTest, AStoredMassIsFoundByTheNumericSearch) {
  const struct {
    const char* formula;
    const char* stored;
    double mass;
  } cases[] = {
      {"H2O", "18.01528", 18.01528},
      {"H1E25", "1.00794E+25", 1.00794e25},
      {"U1E24", "2.380289E+26", 2.3802891e26},
      {"U1E25", "2.3802889E+27", 2.3802891e27},
      {"U1E29", "2380289E+25", 2.3802891e31},
      {"U1E34", "2380289E+30", 2.3802891e36},
      {"U4.2E34", "9997213E+30", 9.99721422e36},
      {"U1E35", "", 2.3802891e37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    ResetChemDbPosition();
    ASSERT_EQ(Show("na\\ACETONITRIL"), 2);
    RecordSlots[CHEM_FORMULA] = c.formula;
    ASSERT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Written);
    const std::string line = FileLines(First())[kChemRecordLines + CHEM_FORMULA_MASS - 1];
    EXPECT_EQ(line, c.stored);
    if (line.empty()) continue;
    double read = 0.0;
    ASSERT_TRUE(ReadTypedNumber(line, read, NUMBER_SCAN_SINGLE)) << line;
    EXPECT_NEAR(read / c.mass, 1.0, 5e-6) << line;
    ResetChemDbPosition();
    EXPECT_EQ(Show("fm\\" + line), 2) << line;
  }
}

TEST_F(ChemDbTest, CopyBackReturnsAtMostOneSlot) {
  // The engine's rewrite of a hydrate is longer than the text typed.
  const std::string hydrate = "CuSO4*H2O*H2O*H2O*H2O*H2O*H2O*H2O*H2O*H2O*H2O";
  RecordSlotArray slots;
  for (signed char flag : {0, 1}) {
    GlobalGuard<signed char> copyBack(g_ChemDbCopyBack, flag);
    slots[8] = hydrate;
    PrepareChemRecord(slots, &counts_);
    if (flag == 0) {
      EXPECT_EQ(slots[8], hydrate);
    } else {
      EXPECT_EQ(slots[8].size(), kRecordSlotChars) << slots[8];
    }
    EXPECT_EQ(slots[11], "H20O14SCu");
  }
}

// ---- Searching ------------------------------------------------------------

TEST_F(ChemDbTest, OpeningShowsTheFirstRecordWithItsDataSheet) {
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(g_ChemDbFileNumber, 1);
  EXPECT_EQ(RecordSlots[3], "NATRIUMKLORID");
  EXPECT_EQ(g_ChemDbFileBaseName, "first04");
  EXPECT_EQ(g_DataSheetText, "A\r\nB|R1|");
}

TEST_F(ChemDbTest, SubstringSearchFindsTheNextRecordInAnyNameLine) {
  ResetChemDbPosition();
  EXPECT_EQ(Show("na\\ace"), 2);
  EXPECT_EQ(Show("na\\ace"), 3);
  EXPECT_EQ(Show("na\\ace"), 4);  // line 9 only
  EXPECT_EQ(RecordSlots[9], "ACETAT X");
  EXPECT_EQ(g_ChemDbFileBaseName, "second04");
  // The words after a blank belong to the value: STOFF B is passed over.
  ResetChemDbPosition();
  EXPECT_EQ(Show("na\\stoff c"), 5);
  // No further hit: the position runs off the end.
  ResetChemDbPosition();
  g_ChemDbFileNumber = 2;
  g_ChemDbRecordsBefore = 3;
  g_ChemDbRecordNumber = 1;
  Search("s", "na\\ace");
  EXPECT_EQ(g_ChemDbFileNumber, 0);
}

TEST_F(ChemDbTest, ExactSearchMatchesWholeLinesOnly) {
  ResetChemDbPosition();
  EXPECT_EQ(Show("na\\aceton", "sk"), 3);
  EXPECT_EQ(RecordSlots[3], "ACETON");
  EXPECT_EQ(Show("na\\aceton", "sk"), 1);  // none after it: the first record
  // A name of several words is compared whole.
  ResetChemDbPosition();
  EXPECT_EQ(Show("na\\natriumklorid, fast", "sk"), 1);
  EXPECT_NE(g_ChemDbFileNumber, 0);
  ResetChemDbPosition();
  Search("sk", "na\\natriumklorid, flytende");
  EXPECT_EQ(g_ChemDbFileNumber, 0);
}

TEST_F(ChemDbTest, NumericTermsWithinTheTolerance) {
  ResetChemDbPosition();
  EXPECT_EQ(Show("mp\\100"), 3);  // 100.9
  EXPECT_EQ(Show("mp\\100"), 4);  // 99.2
  Search("s", "mp\\100");         // 101.1 is outside
  EXPECT_EQ(g_ChemDbFileNumber, 0);
  ResetChemDbPosition();
  EXPECT_EQ(Show("ir\\1715.5"), 3);
  ResetChemDbPosition();
  Search("s", "mp\\abc");
  EXPECT_EQ(g_ChemDbFileNumber, 0);
  GlobalGuard<float> none(g_ChemDbTolerance, 0.0f);
  ResetChemDbPosition();
  Search("s", "mp\\801");
  EXPECT_EQ(g_ChemDbFileNumber, 0);
}

// A numeric line and a numeric term are read as a number field reads a
// typed number, so that every form a field accepts and stores is found by
// the value it stands for (1.5E3 is 1500, 2.5e-3 is 0.0025); a text no
// field takes is no number and never satisfies.
TEST_F(ChemDbTest, NumericLinesReadEveryFormANumberFieldAccepts) {
  struct Case {
    const char* line;
    const char* term;
    float tolerance;
    bool found;
  };
  const Case cases[] = {
      {"1.5E3", "1500", 0.001f, true},
      {"1500", "1.5E3", 0.001f, true},
      {"1.5e+3", "1499.5", 1.1f, true},
      {"1.5E3", "1498", 1.1f, false},
      {"+801", "801", 0.001f, true},
      {"801", "+801", 0.001f, true},
      {"-1.14E2", "-114", 0.001f, true},
      {"2.5e-3", "0.0025", 1e-6f, true},
      {"2.5e-3", "0.004", 0.001f, false},
      {"1 500", "1500", 0.001f, true},
      {"1,5", "1.5", 1.1f, false},
      {"1.5", "1,5", 1.1f, false},
      {"1E-4.75", "0", 1.1f, false},
      {"1.5x", "1.5", 1.1f, false},
      {"", "0", 1.1f, false},
      {"1e39", "1e39", 1.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.term);
    GlobalGuard<float> tolerance(g_ChemDbTolerance, c.tolerance);
    for (const char* command : {"s mp\\", "sk mp\\"}) {  // substring, exact
      std::string text = command + std::string(c.term), word, digits;
      int cursor = 0, start = 0;
      SplitWord(text, word, cursor, start);
      ChemDbQuery query;
      ASSERT_EQ(ParseChemDbQuery(47, digits, query, &counts_, word, 0, text, cursor, start), 0);
      ASSERT_EQ(query.terms[0].line, CHEM_MELTING_POINT);
      ChemDbMatchState state;
      EXPECT_EQ(MatchRecordField(c.line, CHEM_MELTING_POINT, query, state), c.found);
    }
  }
}

TEST_F(ChemDbTest, GroupCountsOnceAlongsideOtherTerms) {
  // NATRIUM stands in two name lines of record 1.
  ResetChemDbPosition();
  Search("s", "na\\natrium|cas\\7647");
  EXPECT_EQ(Absolute(), 1);
  EXPECT_NE(g_ChemDbFileNumber, 0);
  ResetChemDbPosition();
  Search("s", "na\\natrium|cas\\75-05");
  EXPECT_EQ(g_ChemDbFileNumber, 0);
}

TEST_F(ChemDbTest, KeylessSearchLooksInTheDefaultLine) {
  ResetChemDbPosition();
  EXPECT_EQ(Show("sal"), 1);
  EXPECT_EQ(RecordSlots[2], "salt");
  GlobalGuard<int> nameLine(g_ChemDbDefaultSearchLine, 3);
  ResetChemDbPosition();
  EXPECT_EQ(Show("STOFF"), 4);
}

// ---- Browsing ------------------------------------------------------------

TEST_F(ChemDbTest, BrowsingAcrossBothFiles) {
  EXPECT_EQ(Show(), 1);
  for (int expected : {2, 3, 4, 5, 1}) EXPECT_EQ(Show(), expected);  // ">" past the end
  EXPECT_EQ(Previous(), 1);                                          // "<" on the first record stays
  EXPECT_EQ(Last(), 5);
  EXPECT_EQ(RecordSlots[3], "STOFF C");
  EXPECT_EQ(g_ChemDbRecordNumber, 2);
  EXPECT_EQ(Previous(), 4);
  EXPECT_EQ(Previous(), 3);  // from the first record of the second file
  EXPECT_EQ(RecordSlots[3], "ACETON");
  EXPECT_EQ(Previous(), 2);
  EXPECT_EQ(Step(ChemDbStep::First), 1);
  EXPECT_EQ(g_ChemDbFileNumber, 1);
  EXPECT_EQ(g_ErrorMessage, "");
}

// A list that names one file only: ">>" shows that file's last record,
// and the other steps go from there as over a list of several.
TEST_F(ChemDbTest, StepsOverAListOfOneFile) {
  WriteFile(List(), {"*", "*", "dats\\kjemdb\\first??.dat", "*"});
  EXPECT_EQ(Last(), 3);
  EXPECT_EQ(RecordSlots[CHEM_NAME], "ACETON");
  EXPECT_EQ(g_ChemDbFileBaseName, "first04");
  EXPECT_EQ(Previous(), 2);
  EXPECT_EQ(RecordSlots[CHEM_NAME], "ACETONITRIL");
  EXPECT_EQ(Show(), 3);
  EXPECT_EQ(Show(), 1);  // past the end
  EXPECT_EQ(g_DataSheetText, "A\r\nB|R1|");
}

// "<" goes to the record shown before the one on show: a record of no lines
// (its marker right before the next, in a damaged file) shows nothing and
// is passed over, in the same file and across files, as ">" passes it; so
// does every other step.
TEST_F(ChemDbTest, EveryStepPassesOverRecordsOfNoLines) {
  const std::vector<std::string> none = {"\\"};
  // A 1, (2), B 3, (4) in the first file; (5), C 6, (7), D 8 in the second.
  WriteFile(First(), Database({Record({{3, "A"}}), none, Record({{3, "B"}}), none}));
  WriteFile(Second(), Database({none, Record({{3, "C"}}), none, Record({{3, "D"}})}));
  ResetChemDbPosition();
  for (int expected : {1, 3, 6, 8}) EXPECT_EQ(Show(), expected);
  EXPECT_EQ(RecordSlots[CHEM_NAME], "D");
  for (const auto& [expected, name] : {std::pair{6, "C"}, {3, "B"}, {1, "A"}, {1, "A"}}) {
    EXPECT_EQ(Previous(), expected);
    EXPECT_EQ(RecordSlots[CHEM_NAME], name);
  }
  // Each file begins and ends in a record of no lines: (1), A 2, B 3, (4);
  // (5), C 6, (7).
  WriteFile(First(), Database({none, Record({{3, "A"}}), Record({{3, "B"}}), none}));
  WriteFile(Second(), Database({none, Record({{3, "C"}}), none}));
  struct Row {
    const char* what;
    ChemDbStep step;
    int expected;
    const char* name;
  };
  using S = ChemDbStep;
  const Row rows[] = {
      {"<<", S::First, 2, "A"},       {">>", S::Last, 6, "C"},        {"<", S::Back, 3, "B"},
      {"Fil <", S::BackFile, 2, "A"}, {"Fil <", S::BackFile, 2, "A"}, {"Fil >", S::NextFile, 6, "C"},
      {"Fil <", S::BackFile, 2, "A"}, {"<", S::Back, 2, "A"},         {">", S::Next, 3, "B"},
      {">", S::Next, 6, "C"},         {">", S::Next, 2, "A"}};
  g_ChemDbFileNumber = 0;
  for (const Row& step : rows) {
    SCOPED_TRACE(step.what);
    Step(step.step);
    EXPECT_EQ(Absolute(), step.expected);
    EXPECT_EQ(RecordSlots[CHEM_NAME], step.name);
  }
}

// Runs of empty records that a classmate can plant (each marker right
// before the next) are passed as one by every walk: the steps, the file
// steps, a search and the name list see the records with lines around them.
TEST_F(ChemDbTest, EveryWalkPassesARunOfEmptyRecords) {
  std::vector<std::string> lines(100000, "\\");
  for (const std::string& line : Record({{3, "C"}})) lines.push_back(line);
  lines.insert(lines.end(), 50000, "\\");
  for (const std::string& line : Database({Record({{3, "D"}})})) lines.push_back(line);
  WriteFile(Second(), lines);
  const int c = 3 + 100001, d = c + 50001;
  ResetChemDbPosition();
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(NextFile(), c);
  EXPECT_EQ(RecordSlots[CHEM_NAME], "C");
  EXPECT_EQ(Show(), d);
  EXPECT_EQ(Previous(), c);
  EXPECT_EQ(Previous(), 3);
  EXPECT_EQ(Last(), d);
  EXPECT_EQ(RecordSlots[CHEM_NAME], "D");
  g_ChemDbFileNumber = 0;
  EXPECT_EQ(Show("na\\D", "sk"), d);
  const ChemDbNameList names = ReadChemDbNames(100);
  EXPECT_EQ(names.names, (std::vector<std::string>{"NATRIUMKLORID", "ACETONITRIL", "ACETON", "C", "D"}));
  EXPECT_EQ(names.unread, 0);
}

// The name list takes each record's name line however long the line
// before it: line 2 around and well past 4 KiB, with CR LF or LF alone.
TEST_F(ChemDbTest, TheNameListTakesTheNameAfterALongLine) {
  for (const char* end : {"\r\n", "\n"}) {
    SCOPED_TRACE(std::string(end).size());
    std::string bytes;
    std::vector<std::string> expected;
    for (std::size_t length : {4094u, 4095u, 4096u, 4097u, 4098u, 8194u, 65538u}) {
      const std::string name = "STOFF " + std::to_string(length);
      for (const std::string& line : Record({{2, std::string(length, 'x')}, {3, name}})) bytes += line + end;
      expected.push_back(name);
    }
    bytes += std::string("\\") + end;
    std::ofstream(First(), std::ios::binary) << bytes;
    expected.insert(expected.end(), {"STOFF B", "STOFF C"});
    const ChemDbNameList names = ReadChemDbNames(100);
    EXPECT_EQ(names.names, expected);
    EXPECT_EQ(names.unread, 0);
  }
}

// A list that names one file again, under any spelling, gives its records
// once: each walk reads it once. Files the list names that hold more bytes
// together than a database can are not read past that (a classmate's list
// of a thousand large files), and are said to be too large.
TEST_F(ChemDbTest, AListNamesEachFileOnceAndItsFilesTogetherStayWithinTheLimit) {
  WriteFile(List(),
            {"*", "*", "dats\\kjemdb\\first??.dat", "DATS\\KJEMDB\\FIRST04.DAT", "dats\\kjemdb\\second??.dat",
             "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  ResetChemDbPosition();
  for (int expected : {1, 2, 3, 4, 5, 1}) EXPECT_EQ(Show(), expected);
  EXPECT_EQ(Last(), 5);
  EXPECT_EQ(Previous(), 4);
  EXPECT_EQ(ReadChemDbNames(100).names.size(), 5u);

  for (const char* big : {"big1.dat", "big2.dat"})
    ASSERT_TRUE(MakeSparseFile((folder_.Path() / "dats/kjemdb" / big).string(), kDataFileSizeLimit));
  WriteFile(List(), {"*", "*", "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat",
                     "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  const ChemDbNameList names = ReadChemDbNames(100);
  EXPECT_TRUE(names.names.empty());
  EXPECT_EQ(names.unread, 1);
  EXPECT_EQ(names.firstUnread, "dats\\kjemdb\\first04.dat");
  EXPECT_EQ(names.firstWhy, FileFailure::TooLarge);
  EXPECT_TRUE(names.firstPastLimit);

  // A search that finds nothing, and the step to the last record, say which
  // file they could not read, and that it was for the files' limit: here
  // the files before it hold exactly as much as the database may.
  const fs::path big2 = folder_.Path() / "dats/kjemdb/big2.dat";
  ASSERT_TRUE(MakeSparseFile(big2.string(), kDataFileSizeLimit - fs::file_size(Second())));
  WriteFile(List(),
            {"*", "*", "dats\\kjemdb\\second??.dat", "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat",
             "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  for (bool last : {false, true}) {
    SCOPED_TRACE(last ? ">>" : "search");
    ResetChemDbPosition();
    std::string text = last ? "s  " : "s na\\ACETON  ", word;
    int cursor = 0, start = 0;
    SplitWord(text, word, cursor, start);
    const ChemDbResult result =
        ChemDbCommand(word, text, RecordSlots, ChemDbEditCode::None, cursor, start, &counts_,
                      last ? std::optional(ChemDbStep::Last) : std::nullopt);
    EXPECT_EQ(g_ChemDbFileNumber, last ? 1 : 0);
    EXPECT_EQ(result.file, "dats\\kjemdb\\first04.dat");
    EXPECT_EQ(result.why, FileFailure::TooLarge);
    EXPECT_TRUE(result.pastFilesLimit);
  }
  EXPECT_EQ(RecordSlots[CHEM_NAME], "STOFF C");

  // The name list fills first: the files after it are not read, and those
  // the limit leaves out are still said, the first named.
  WriteFile(List(),
            {"*", "*", "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat",
             "dats\\kjemdb\\second??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  const ChemDbNameList full = ReadChemDbNames(2);
  EXPECT_TRUE(full.full);
  EXPECT_EQ(full.names, (std::vector<std::string>{"NATRIUMKLORID", "ACETONITRIL"}));
  EXPECT_EQ(full.unread, 2);  // big2.dat, and second04.dat after it
  EXPECT_EQ(full.firstUnread, "dats\\kjemdb\\big2.dat");
  EXPECT_EQ(full.firstWhy, FileFailure::TooLarge);
  EXPECT_TRUE(full.firstPastLimit);
}

// The list's files may hold kChemDbFilesByteLimit together. An edit that
// would grow its file past what the others leave it writes nothing and
// says why, so that no file drops out of the database unsaid: here two
// large files after the edited one, 10 bytes under the limit. An edit that
// fills the room exactly is written, one byte more is not, and one that
// does not grow the file is never refused.
TEST_F(ChemDbTest, AnEditNeverTakesTheFilesTogetherPastTheirLimit) {
  WriteFile(List(), {"*", "*", "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\second??.dat",
                     "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  const std::size_t ours = fs::file_size(First()) + fs::file_size(Second());
  const fs::path big1 = folder_.Path() / "dats/kjemdb/big1.dat",
                 big2 = folder_.Path() / "dats/kjemdb/big2.dat";
  ASSERT_TRUE(MakeSparseFile(big1.string(), kDataFileSizeLimit));
  ASSERT_TRUE(MakeSparseFile(big2.string(), kChemDbFilesByteLimit - kDataFileSizeLimit - ours - 10));
  ResetChemDbPosition();
  ASSERT_EQ(Show("na\\ACETONITRIL", "sk"), 2);
  // No formula: the overwrite grows the file by what the name grows.
  const auto refused = [&](const std::string& name, ChemDbEditCode code) {
    SCOPED_TRACE(name + " " + ::testing::PrintToString(code));
    const std::string before = FileBytes(First());
    RecordSlots[CHEM_NAME] = name;
    const ChemDbResult result = LimitEdit(code);
    EXPECT_EQ(result.outcome, ChemDbEditOutcome::NotWritten);
    EXPECT_EQ(result.why, FileFailure::TooLarge);
    EXPECT_TRUE(result.pastFilesLimit);
    EXPECT_EQ(result.room.leftOut, "");
    EXPECT_EQ(result.room.parted, "");
    EXPECT_EQ(FileBytes(First()), before);
  };
  for (ChemDbEditCode code :
       {ChemDbEditCode::Overwrite, ChemDbEditCode::InsertAfter, ChemDbEditCode::InsertBefore})
    refused("ACETONITRIL12345678901", code);  // 11 bytes more
  RecordSlots[CHEM_NAME] = "ACETONITRIL1234567890";
  EXPECT_EQ(LimitEdit(ChemDbEditCode::Overwrite).outcome, ChemDbEditOutcome::Written);
  EXPECT_EQ(fs::file_size(First()) + fs::file_size(Second()) + fs::file_size(big1) + fs::file_size(big2),
            kChemDbFilesByteLimit);
  refused("ACETONITRIL12345678901", ChemDbEditCode::Overwrite);
  // The same size, and smaller.
  for (const char* name : {"ACETONITRIL0987654321", "ACETONITRIL"}) {
    RecordSlots[CHEM_NAME] = name;
    EXPECT_EQ(LimitEdit(ChemDbEditCode::Overwrite).outcome, ChemDbEditOutcome::Written) << name;
  }
  EXPECT_EQ(LimitEdit(ChemDbEditCode::Delete).outcome, ChemDbEditOutcome::Written);
  // Full before the large files, which are only opened.
  const ChemDbNameList names = ReadChemDbNames(3);
  EXPECT_EQ(names.unread, 0);
  EXPECT_EQ(names.names, (std::vector<std::string>{"NATRIUMKLORID", "ACETON", "STOFF B"}));
}

// The files are read in the list's order up to the first one the limit
// leaves out, and no edit takes them past it or further past it, however
// the files came there: another program grew a file so that a later file
// dropped out (any growth is then refused, the same size and a shrink are
// written); a file named twice, through a second link, which a save parts
// in two (refused also at the same size while the name it leaves behind
// would not fit, written once it fits, and then both are read); a delete
// that lets a file left out back in (the files after it were left out
// already, so none that was read drops out). The large files are sparse,
// and the name list, full within the first file, only opens them.
TEST_F(ChemDbTest, NoEditTakesTheFilesFurtherPastTheirLimit) {
  const fs::path kjemdb = folder_.Path() / "dats/kjemdb";
  const std::size_t first = fs::file_size(First()), second = fs::file_size(Second());
  ASSERT_TRUE(MakeSparseFile((kjemdb / "big1.dat").string(), kDataFileSizeLimit));
  const auto big2 = [&](std::size_t size) {
    ASSERT_TRUE(MakeSparseFile((kjemdb / "big2.dat").string(), static_cast<off_t>(size)));
  };
  // What the name list, full within the first file, finds left out.
  const auto unread = [] {
    const ChemDbNameList names = ReadChemDbNames(1);
    EXPECT_TRUE(names.full);
    return std::pair{names.unread, names.firstUnread};
  };
  // The record of that name shown, then the edit.
  const auto edit = [&](const std::string& shown, const std::string& name, ChemDbEditCode code,
                        ChemDbEditOutcome outcome) {
    SCOPED_TRACE(name + " " + ::testing::PrintToString(code));
    ResetChemDbPosition();
    EXPECT_EQ(Show("na\\" + shown, "sk"), 2);
    RecordSlots[CHEM_NAME] = name;
    const ChemDbResult result = LimitEdit(code);
    EXPECT_EQ(result.outcome, outcome);
    return result;
  };
  const std::string kBig2 = "dats\\kjemdb\\big2.dat";

  {
    SCOPED_TRACE("grown from outside");
    WriteFile(List(), {"*", "*", "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\second??.dat",
                       "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat", "dats\\kjemdb\\avslutt.dat", "*"});
    big2(kChemDbFilesByteLimit - kDataFileSizeLimit - first - second - 100);
    EXPECT_EQ(unread(), std::pair(0, std::string()));
    std::vector<std::string> grown = FileLines(Second());
    grown.pop_back();
    for (const std::string& line : Record({{3, "STOFF D"}})) grown.push_back(line);
    grown.push_back("\\");
    WriteFile(Second(), grown);
    ASSERT_EQ(unread(), std::pair(1, kBig2));
    const std::string before = FileBytes(First());
    for (ChemDbEditCode code : {ChemDbEditCode::InsertAfter, ChemDbEditCode::Overwrite}) {
      const ChemDbResult result = edit("ACETONITRIL", "ACETONITRIL1", code, ChemDbEditOutcome::NotWritten);
      EXPECT_EQ(result.why, FileFailure::TooLarge);
      EXPECT_TRUE(result.pastFilesLimit);
      EXPECT_EQ(result.room.leftOut, kBig2);
      EXPECT_EQ(result.room.parted, "");
    }
    EXPECT_EQ(FileBytes(First()), before);
    edit("ACETONITRIL", "ACETONITRI1", ChemDbEditCode::Overwrite, ChemDbEditOutcome::Written);
    edit("ACETONITRI1", "ACETONITRI", ChemDbEditCode::Overwrite, ChemDbEditOutcome::Written);
    EXPECT_EQ(fs::file_size(First()), first - 1);
    // A delete takes a record of some 400 bytes: big2.dat is read again.
    edit("ACETONITRI", "", ChemDbEditCode::Delete, ChemDbEditOutcome::Written);
    EXPECT_EQ(unread(), std::pair(0, std::string()));
    SetUp();  // the files as they were
  }
  {
    SCOPED_TRACE("a second link");
    const fs::path link = kjemdb / "hl.dat";
    fs::create_hard_link(First(), link);
    WriteFile(List(), {"*", "*", "dats\\kjemdb\\hl.dat", "dats\\kjemdb\\first??.dat",
                       "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat", "dats\\kjemdb\\avslutt.dat", "*"});
    big2(kChemDbFilesByteLimit - kDataFileSizeLimit - first - 300);
    const std::string before = FileBytes(First());
    for (const char* name : {"ACETONITRIL1234567890", "ACETONITRIL"}) {
      const ChemDbResult result =
          edit("ACETONITRIL", name, ChemDbEditCode::Overwrite, ChemDbEditOutcome::NotWritten);
      EXPECT_TRUE(result.pastFilesLimit);
      EXPECT_EQ(result.room.leftOut, "");
      EXPECT_EQ(result.room.parted, "dats\\kjemdb\\first04.dat");
    }
    EXPECT_EQ(FileBytes(link), before);
    EXPECT_TRUE(fs::equivalent(link, First()));
    EXPECT_EQ(unread(), std::pair(0, std::string()));
    // Room for both: the save gives hl.dat a file of its own, and
    // first04.dat, with the bytes it held, is read beside it.
    big2(kChemDbFilesByteLimit - kDataFileSizeLimit - 2 * first - 10);
    edit("ACETONITRIL", "ACETONITRIL12345678901", ChemDbEditCode::Overwrite, ChemDbEditOutcome::NotWritten);
    edit("ACETONITRIL", "ACETONITRIL1234567890", ChemDbEditCode::Overwrite, ChemDbEditOutcome::Written);
    EXPECT_FALSE(fs::equivalent(link, First()));
    EXPECT_EQ(FileBytes(First()), before);
    const ChemDbNameList names = ReadChemDbNames(5);
    EXPECT_EQ(names.names, (std::vector<std::string>{"NATRIUMKLORID", "ACETONITRIL1234567890", "ACETON",
                                                     "NATRIUMKLORID", "ACETONITRIL"}));
    EXPECT_EQ(names.unread, 0);
    fs::remove(link);
  }
  {
    SCOPED_TRACE("a shrink");
    WriteFile(List(),
              {"*", "*", "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat",
               "dats\\kjemdb\\second??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
    big2(kChemDbFilesByteLimit - kDataFileSizeLimit - first + 1);
    // second04.dat, after the file left out, is left out with it, though
    // it would fit beside the files read.
    EXPECT_EQ(unread(), std::pair(2, kBig2));
    edit("ACETONITRIL", "", ChemDbEditCode::Delete, ChemDbEditOutcome::Written);
    EXPECT_EQ(unread(), std::pair(1, std::string("dats\\kjemdb\\second04.dat")));
  }
}

// A record another program removed while it was on show gives an edit the
// lines it can store, no more: of a record of millions of empty lines, the
// 200 of a record.
TEST_F(ChemDbTest, TheLinesOfARemovedRecordAreThoseOfARecord) {
  std::vector<std::string> lines = Record({{3, "LANG"}});
  lines.insert(lines.end(), 1000000, "");
  WriteFile(Second(), Database({lines}));
  ResetChemDbPosition();
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(NextFile(), 4);
  const std::vector<std::string> asRead = ShownChemDbRecordLines(1);
  ASSERT_EQ(asRead.size(), static_cast<std::size_t>(kChemRecordLines));
  EXPECT_EQ(asRead[CHEM_NAME - 1], "LANG");
  // Closing the window gives back the copy of the file on show.
  ReleaseChemDbMemory();
  EXPECT_TRUE(ShownChemDbRecordLines(1).empty());
}

// A search finds the records a look at every line of every record finds,
// in order, however the walk passes records: on files of short records of
// a few letters and numbers, where what a term looks for also stands
// across records and in marker lines; by a name, by a term of any line
// ("?", which also looks at marker lines and compares a numeric line as a
// number), by a numeric line's key or number, and by the keyless word.
TEST_F(ChemDbTest, ASearchFindsWhatALookAtEveryLineFinds) {
  std::mt19937 random(71);
  const char* texts[] = {"AB", "BA", "A", "B", "ABA", "", "99.2", "100.9", "101.1", "100"};
  const char* values[] = {"A", "B", "AB", "BA", "ABA", "100"};
  const char* numbers[] = {"100", "99.5"};
  // The kinds of query, each of as many rounds: the keyless word, then a
  // key (fm and 10 name line 10, a numeric line) with a text or a number,
  // and at times a second term.
  const struct {
    const char* key;  // "" for the keyless word
    bool number;
    bool second;
  } kinds[] = {{"", false, false}, {"na", false, false}, {"na", false, true}, {"?", false, false},
               {"?", true, false}, {"?", true, true},    {"fm", true, false}, {"10", true, true}};
  for (int round = 0; round < 160; ++round) {
    SCOPED_TRACE(round);
    // The lines of both files, and the records as a look at every line
    // finds them.
    std::vector<std::vector<std::string>> files(2);
    for (auto& lines : files) {
      if (random() % 3 == 0) lines.push_back("AB");  // in front of the first marker
      for (int r = static_cast<int>(random() % 12); r > 0; --r) {
        lines.push_back(random() % 4 == 0 ? "\\AB" : "\\");
        // A quarter of no lines: the marker right before the next.
        for (int n = random() % 4 == 0 ? 0 : static_cast<int>(random() % 12); n > 0; --n)
          lines.push_back(texts[random() % 10]);
      }
      lines.push_back("\\");
    }
    WriteFile(First(), files[0]);
    WriteFile(Second(), files[1]);
    const auto& kind = kinds[round % 8];
    const std::string value = kind.number ? numbers[random() % 2] : values[random() % 6];
    const bool exact = round / 8 % 2 == 0;
    const bool keyed = *kind.key != 0;
    const std::string query =
        keyed ? kind.key + ("\\" + value) + (kind.second ? "|in\\" + std::string(values[random() % 6]) : "")
              : value;
    ChemDbQuery parsed;
    {
      std::string digits, word = exact ? "sk" : "s", text = word + " " + query + "  ", command;
      int cursor = 0, start = 0;
      SplitWord(text, command, cursor, start);
      ASSERT_EQ(ParseChemDbQuery(47, digits, parsed, &counts_, command, 0, text, cursor, start), CHEMDB_OK);
    }
    std::vector<int> expected;
    int number = 0;
    for (const auto& lines : files) {
      const int before = number;
      std::vector<int> found;
      int record = 0, lineNumber = 0;
      ChemDbMatchState state;
      for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '\\') {
          ++record;
          lineNumber = 1;
        } else {
          ++lineNumber;
        }
        if (record == 0 || (!found.empty() && found.back() == record)) continue;
        const bool hit = keyed ? MatchRecordField(line, lineNumber, parsed, state)
                               : lineNumber == CHEM_INDEX &&
                                     (exact ? line == value : line.find(value) != std::string::npos);
        if (hit) found.push_back(record);
      }
      for (int f : found) expected.push_back(before + f);
      number = before + record - 1;  // the end marker is no record
    }
    std::vector<int> shown;
    ResetChemDbPosition();
    for (int k = 0; k < 40 && g_ChemDbFileNumber != 0; ++k) {
      Search(exact ? "sk" : "s", query);
      if (g_ChemDbFileNumber != 0) shown.push_back(Absolute());
    }
    EXPECT_EQ(shown, expected) << query << (exact ? " (whole lines)" : "");
  }
}

TEST_F(ChemDbTest, FileSteps) {
  EXPECT_EQ(Show(), 1);
  // ">" beside the file name: the first record of the next file, then past
  // the last file the first record of the database.
  for (int expected : {4, 1}) EXPECT_EQ(NextFile(), expected);
}

// ---- Edits -----------------------------------------------------------------

TEST_F(ChemDbTest, CreateAfterThenTheNextStepShowsIt) {
  ResetChemDbPosition();
  EXPECT_EQ(Show("na\\aceton", "sk"), 3);
  RecordSlots[3] = "nytt stoff";
  g_DataSheetText = "linje 1\r\nlinje\t2 \xE6\xF8\xE5|";
  EXPECT_EQ(Edit(ChemDbEditCode::InsertAfter), ChemDbEditOutcome::Written);
  EXPECT_EQ(Show(), 4);
  EXPECT_EQ(RecordSlots[3], "NYTT STOFF");
  EXPECT_EQ(RecordSlots[5], "67-64-1");  // lines without a field came along
  EXPECT_EQ(g_DataSheetText, "linje 1\r\nlinje\t2 \xE6\xF8\xE5|");
  const auto lines = FileLines(First());
  ASSERT_EQ(lines.size(), 4u * kChemRecordLines + 1);
  EXPECT_EQ(lines[3 * kChemRecordLines + 198], "linje 1\alinje\t2 \xE6\xF8\xE5|");
  EXPECT_EQ(lines.back(), "\\");
  EXPECT_FALSE(fs::exists(First().parent_path() / "tmp.dat"));
}

TEST_F(ChemDbTest, CreateBeforeAndOverwrite) {
  EXPECT_EQ(Show(), 1);
  RecordSlots[3] = "FOER";
  EXPECT_EQ(Edit(ChemDbEditCode::InsertBefore), ChemDbEditOutcome::Written);
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(RecordSlots[3], "FOER");
  EXPECT_EQ(Show(), 2);
  EXPECT_EQ(RecordSlots[3], "NATRIUMKLORID");
  RecordSlots[3] = "NY";
  RecordSlots[4] = " ";
  EXPECT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Written);
  EXPECT_EQ(Show(), 2);
  EXPECT_EQ(RecordSlots[3], "NY");
  EXPECT_EQ(RecordSlots[4], "");       // a lone blank is written empty
  EXPECT_EQ(RecordSlots[2], "salt");   // kept as loaded
  EXPECT_EQ(RecordSlots[11], "NaCl");  // computed from the formula
  EXPECT_EQ(g_DataSheetText, "A\r\nB|R1|");
  EXPECT_EQ(FileLines(First()).size(), 4u * kChemRecordLines + 1);
}

TEST_F(ChemDbTest, DeleteShowsTheRecordThatFollowed) {
  ResetChemDbPosition();
  EXPECT_EQ(Show("na\\acetonitril", "sk"), 2);
  EXPECT_EQ(Edit(ChemDbEditCode::Delete), ChemDbEditOutcome::Written);
  EXPECT_EQ(Show(), 2);
  EXPECT_EQ(RecordSlots[3], "ACETON");
  EXPECT_EQ(FileLines(First()).size(), 2u * kChemRecordLines + 1);
}

// Another program rewrote the file of the record on show: the record is
// found again by its name, letter case ignored, the nearest of several.
TEST_F(ChemDbTest, TheRecordOnShowIsFoundAgainByItsName) {
  ResetChemDbPosition();
  ASSERT_EQ(Show("na\\aceton", "sk"), 3);
  const auto other = [](const char* name) { return Record({{3, name}}); };
  WriteFile(First(), Database({other("Aceton"), other("ETANOL"), other("B"), other("C"), other("ACETON")}));
  const struct {
    const char* name;
    int near;
    int found;
  } cases[] = {{"ACETON", 4, 5},      {"ACETON", 2, 1}, {"aceton", 1, 1}, {"ETANOL", 3, 2},
               {"ACETONITRIL", 2, 0}, {"", 2, 0},       {"  ", 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " near " + std::to_string(c.near));
    int records = -1;
    EXPECT_EQ(FindShownChemDbRecord(c.name, c.near, &records), c.found);
    EXPECT_EQ(records, 5);
  }
  fs::remove(First());
  int records = -1;
  EXPECT_EQ(FindShownChemDbRecord("ACETON", 3, &records), 0);
  EXPECT_EQ(records, 0);
}

TEST_F(ChemDbTest, DeletingTheOnlyRecordLeavesOneEmptyRecord) {
  WriteFile(First(), Database({Record({{3, "ENESTE"}})}));
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(Edit(ChemDbEditCode::Delete), ChemDbEditOutcome::Written);
  const auto lines = FileLines(First());
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines.front(), "\\");
  EXPECT_EQ(lines.back(), "\\");
  for (std::size_t k = 1; k + 1 < lines.size(); ++k) EXPECT_EQ(lines[k], "");
}

TEST_F(ChemDbTest, InsertAfterTheLastRecordKeepsTheEndMarker) {
  EXPECT_EQ(Last(), 5);
  RecordSlots[3] = "SIST";
  EXPECT_EQ(Edit(ChemDbEditCode::InsertAfter), ChemDbEditOutcome::Written);
  EXPECT_EQ(Show(), 6);
  EXPECT_EQ(RecordSlots[3], "SIST");
  const auto lines = FileLines(Second());
  ASSERT_EQ(lines.size(), 3u * kChemRecordLines + 1);
  EXPECT_EQ(lines[2 * kChemRecordLines], "\\");
  EXPECT_EQ(lines.back(), "\\");
}

// Every edit writes the lines it does not replace back exactly as read: a
// line too long to be matched, a 1 MB line, a filled line 200, lines past
// line 200 and lines in front of the first marker.
TEST_F(ChemDbTest, EditsKeepEveryOtherRecordByteForByte) {
  auto odd = Record(
      {{3, "A"}, {20, std::string(49, 'x')}, {21, std::string(48, 'y')}, {50, std::string(1 << 20, 'm')}},
      std::string(40000, 'z'));
  odd[CHEM_LAST_LINE - 1] = "line 200";
  odd.push_back("line 201");
  auto plain = Record({{3, "B"}, {5, "1-1-1"}});
  std::vector<std::string> file = {"before the first marker"};
  for (const auto& r : {odd, plain, plain}) file.insert(file.end(), r.begin(), r.end());
  file.push_back("\\");
  WriteFile(First(), file);
  // The bytes of the preamble and the odd record, each line with CR LF.
  std::size_t oddSize = file[0].size() + 2;
  for (const auto& line : odd) oddSize += line.size() + 2;
  const std::string oddBytes = FileBytes(First()).substr(0, oddSize);
  struct Case {
    ChemDbEditCode code;
    std::size_t records;  // records in the file afterwards
  };
  for (const Case& t : {Case{ChemDbEditCode::Overwrite, 3}, Case{ChemDbEditCode::InsertAfter, 4},
                        Case{ChemDbEditCode::InsertBefore, 5}, Case{ChemDbEditCode::Delete, 4}}) {
    SCOPED_TRACE(t.code);
    g_ChemDbFileNumber = 0;
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(Show(), 2);
    RecordSlots[3] = "NY";
    ASSERT_EQ(Edit(t.code), ChemDbEditOutcome::Written);
    const std::string bytes = FileBytes(First());
    EXPECT_EQ(bytes.substr(0, oddBytes.size()), oddBytes);
    EXPECT_EQ(FileLines(First()).size(), 1 + odd.size() + (t.records - 1) * kChemRecordLines + 1);
  }
}

// Line ends as everywhere else: CR LF and LF, or CR in a file without any
// LF. A file of CR only and a file of mixed LF and CR LF are searched,
// browsed and edited record by record. A lone CR inside a field line (of a
// file with LF) is data: the record keeps its 200 lines, and an edit of
// another record writes that line back as it was read.
TEST_F(ChemDbTest, LineEndsAndALoneCrInsideALine) {
  auto join = [](const std::vector<std::string>& lines, const std::string& end) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + end;
    return bytes;
  };
  const std::string sheet = "GENERELT>\aFarlig|R11|" + std::string(2200, 's');
  const auto a = Record({{3, "ALFA"}, {5, "1-1-1"}, {27, "sterk\rstikkende"}, {28, "ETTER"}}, sheet);
  const auto b = Record({{3, "BETA"}}, sheet);
  const auto c = Record({{3, "GAMMA"}}, sheet);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"CR only", join(Database({Record({{3, "ALFA"}, {5, "1-1-1"}}, sheet), b, c}), "\r")},
      {"mixed LF and CR LF", join(a, "\n") + join(b, "\r\n") + join(c, "\n") + "\\\r\n"},
      {"CR LF", join(Database({a, b, c}), "\r\n")},
  };
  const std::string second = FileBytes(Second());
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    std::ofstream(First(), std::ios::binary) << t.bytes;
    std::vector<std::string> before;
    ASSERT_TRUE(ReadLines(First().string(), before));
    EXPECT_EQ(before.size(), 3u * kChemRecordLines + 1);
    ResetChemDbPosition();
    EXPECT_EQ(Show(), 1);
    if (t.bytes.find('\n') != std::string::npos) {
      EXPECT_EQ(RecordSlots[27], "sterk\rstikkende");
      EXPECT_EQ(RecordSlots[28], "ETTER");  // not shifted one line down
      EXPECT_EQ(g_DataSheetText, "GENERELT>\r\nFarlig|R11|" + std::string(2200, 's'));
    }
    ResetChemDbPosition();
    EXPECT_EQ(Show("na\\gamma", "sk"), 3);
    EXPECT_EQ(RecordSlots[3], "GAMMA");
    EXPECT_EQ(g_DataSheetText, "GENERELT>\r\nFarlig|R11|" + std::string(2200, 's'));
    EXPECT_EQ(Last(), 5);  // the three here and the two of the second file
    // Overwrite the second record: the first and third stay line for line.
    g_ChemDbFileNumber = 0;
    EXPECT_EQ(Show(), 1);
    EXPECT_EQ(Show(), 2);
    EXPECT_EQ(RecordSlots[3], "BETA");
    RecordSlots[3] = "NY";
    ASSERT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Written);
    std::vector<std::string> after = FileLines(First());
    ASSERT_EQ(after.size(), before.size());
    const std::size_t secondStart = before.size() - 2 * kChemRecordLines - 1;
    const std::size_t thirdStart = before.size() - kChemRecordLines - 1;
    for (std::size_t k = 0; k < before.size(); ++k) {
      if (k >= secondStart && k < thirdStart) continue;
      EXPECT_EQ(after[k], before[k]) << "line " << k;
    }
    EXPECT_EQ(after[secondStart + 2], "NY");
    EXPECT_EQ(FileBytes(Second()), second);  // the edit stayed in its own file
  }
}

// The lines an edit writes end as the file's own lines end: CR LF, LF in a
// file of LF, CR in a file of CR; every other byte stays as read. The
// whole file is compared byte for byte.
TEST_F(ChemDbTest, EditsEndTheirLinesAsTheFileDoes) {
  const auto a = Record({{3, "ALFA"}, {5, "1-1-1"}}, "ark\aA|");
  const auto b = Record({{3, "BETA"}, {84, "20"}});
  auto named = [](std::vector<std::string> record, const char* name) {
    record[CHEM_NAME - 1] = name;
    return record;
  };
  struct Case {
    ChemDbEditCode code;
    std::vector<std::vector<std::string>> before, after;
  };
  const Case edits[] = {
      {ChemDbEditCode::Overwrite, {a, b}, {a, named(b, "NY")}},
      {ChemDbEditCode::InsertAfter, {a, b}, {a, b, named(b, "NY")}},
      {ChemDbEditCode::Delete, {a, b}, {a}},
      {ChemDbEditCode::Delete, {b}, {Record({})}},  // the only record: one empty record stays
  };
  for (const char* end : {"\r\n", "\n", "\r"}) {
    auto join = [end](const std::vector<std::vector<std::string>>& records) {
      std::string bytes;
      for (const std::string& line : Database(records)) bytes += line + end;
      return bytes;
    };
    for (const Case& edit : edits) {
      SCOPED_TRACE(::testing::PrintToString(edit.code) + (end[0] == '\n' ? " LF"
                                                          : end[1]       ? " CR LF"
                                                                         : " CR"));
      std::ofstream(First(), std::ios::binary | std::ios::trunc) << join(edit.before);
      ResetChemDbPosition();
      for (std::size_t k = 0; k < edit.before.size(); ++k) Show();
      ASSERT_EQ(RecordSlots[CHEM_NAME], "BETA");
      RecordSlots[CHEM_NAME] = "NY";
      ASSERT_EQ(Edit(edit.code), ChemDbEditOutcome::Written);
      EXPECT_EQ(FileBytes(First()), join(edit.after));
    }
  }
}

// A line an edit writes in place of one it read ends as that line did, in
// a file of mixed line ends too: an overwrite with nothing typed, of a
// record whose lines all end in LF in a file whose other record ends its
// lines in CR LF, writes the lines computed from the formula with LF.
TEST_F(ChemDbTest, ALineWrittenAnewEndsAsTheLineItReplaces) {
  std::string bytes;
  for (const std::string& line : Record({{3, "ALFA"}, {8, "NaCl"}, {10, "1"}})) bytes += line + "\n";
  std::string rest;
  for (const std::string& line : Record({{3, "BETA"}, {8, "H2O"}})) rest += line + "\r\n";
  rest += "\\\r\n";
  std::ofstream(First(), std::ios::binary | std::ios::trunc) << bytes + rest;
  ResetChemDbPosition();
  ASSERT_EQ(Show(), 1);
  ASSERT_EQ(RecordSlots[CHEM_NAME], "ALFA");
  ASSERT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Written);
  const std::string after = FileBytes(First());
  ASSERT_GE(after.size(), rest.size());
  const std::string record = after.substr(0, after.size() - rest.size());
  EXPECT_EQ(after.substr(record.size()), rest);
  EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), kChemRecordLines);
  EXPECT_EQ(record.find('\r'), std::string::npos);
  // The formula mass of NaCl, 58.44 g/mol, took the place of "1".
  EXPECT_NE(record.find("\n58.44"), std::string::npos);
}

// A blank line after the end marker is no record: the walk, the count, the
// steps and the edits know the file's records as without it, and an edit
// keeps the blank lines after the end marker.
TEST_F(ChemDbTest, BlankLinesAfterTheEndMarkerAreNoRecord) {
  const std::string first = FileBytes(First()), second = FileBytes(Second());
  for (const char* tail : {"\r\n", "\r\n\r\n\r\n", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(tail));
    std::ofstream(First(), std::ios::binary | std::ios::trunc) << first + tail;
    std::ofstream(Second(), std::ios::binary | std::ios::trunc) << second + tail;
    ResetChemDbPosition();
    for (int expected : {1, 2, 3, 4, 5, 1}) {
      EXPECT_EQ(Show(), expected);
      EXPECT_NE(RecordSlots[CHEM_NAME], "");
    }
    EXPECT_EQ(Last(), 5);
    EXPECT_EQ(Previous(), 4);
    EXPECT_EQ(Previous(), 3);
    int records = 0;
    EXPECT_EQ(FindShownChemDbRecord("ACETON", 3, &records), 3);
    EXPECT_EQ(records, 3);
    // No record where the end marker stands.
    g_ChemDbRecordNumber = 4;
    EXPECT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::NotThere);
    EXPECT_EQ(FileBytes(First()), first + tail);
    // A new record after the last goes in front of the end marker.
    g_ChemDbRecordNumber = 3;
    RecordSlots[CHEM_NAME] = "SIST";
    ASSERT_EQ(Edit(ChemDbEditCode::InsertAfter), ChemDbEditOutcome::Written);
    const std::string bytes = FileBytes(First());
    const std::size_t at = first.size() - 3;  // the end marker's line
    EXPECT_EQ(bytes.substr(0, at), first.substr(0, at));
    EXPECT_EQ(bytes.substr(at, 11), "\\\r\n\r\nSIST\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 3 - std::string(tail).size()), "\\\r\n" + std::string(tail));
  }
}

// An edit whose file went with its folder says that the folder is gone,
// not that another program changed the file; a file removed alone is a
// change by another program.
TEST_F(ChemDbTest, AnEditAfterTheFileOrItsFolderWentSaysWhich) {
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder removed" : "file removed");
    SetUp();
    EXPECT_EQ(Show(), 1);
    if (folder)
      fs::remove_all(First().parent_path());
    else
      fs::remove(First());
    for (ChemDbEditCode code :
         {ChemDbEditCode::Overwrite, ChemDbEditCode::Delete, ChemDbEditCode::InsertAfter}) {
      const ChemDbResult result = LimitEdit(code);
      EXPECT_EQ(result.outcome, folder ? ChemDbEditOutcome::NotWritten : ChemDbEditOutcome::Changed) << code;
      EXPECT_EQ(result.why, folder ? FileFailure::NoFolder : FileFailure::Changed) << code;
      EXPECT_FALSE(fs::exists(First()));
    }
  }
}

// Another program changed the file of the record on show: a byte near its
// start or past its first 64 KiB, or a byte more or less at its end. An
// edit writes nothing over the other program's bytes, and a step shows
// the records as the file now holds them.
TEST_F(ChemDbTest, AWalkTakesTheFileOnShowAsItNowIs) {
  const std::string longLine(100000, 'x');
  const struct {
    const char* what;
    void (*change)(std::string& bytes, std::size_t longLineAt);
    const char* name;  // of record 2 after the change
  } cases[] = {
      {"a letter of a name",
       [](std::string& b, std::size_t) { b.replace(b.find("ACETONITRIL"), 11, "ACETONITRYL"); },
       "ACETONITRYL"},
      {"a byte past the first 64 KiB", [](std::string& b, std::size_t at) { b[at + 90000] = 'y'; },
       "ACETONITRIL"},
      {"a byte more", [](std::string& b, std::size_t) { b += "\n"; }, "ACETONITRIL"},
      {"a byte less", [](std::string& b, std::size_t) { b.pop_back(); }, "ACETONITRIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(First(), Database({Record({{3, "NATRIUMKLORID"}}), Record({{3, "ACETONITRIL"}, {20, longLine}}),
                                 Record({{3, "ACETON"}})}));
    ResetChemDbPosition();
    ASSERT_EQ(Show("na\\aceton", "sk"), 3);
    std::string bytes = FileBytes(First());
    c.change(bytes, bytes.find(longLine));
    std::ofstream(First(), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Changed);
    EXPECT_EQ(FileBytes(First()), bytes);
    EXPECT_EQ(Previous(), 2);
    EXPECT_EQ(RecordSlots[CHEM_NAME], c.name);
  }
}

// A small first file and a large second one, as the shipped list with a
// large org04.dat: on every road the engine holds the large file once beside
// the file on show (after the steps, once in all, also where an edit came
// before them), and once the roads have been taken, taking them again takes
// no memory of a file's size, but for the first edit of the large file
// after steps, which needs its bytes as read and as written at once.
TEST_F(ChemDbTest, ALargeFileIsHeldOnceAndAClickReusesItsMemory) {
  const std::string longLine(std::size_t{8} << 20, 'x');
  WriteFile(Second(), Database({Record({{3, "STOFF B"}, {20, longLine}}), Record({{3, "STOFF C"}})}));
  const std::size_t large = fs::file_size(Second());
  // A byte of the long line, which no edit below moves out of it.
  const std::size_t inLongLine = FileBytes(Second()).find('x') + (std::size_t{1} << 20);
  // What earlier tests left is given back; the rest is not the engine's.
  ReleaseChemDbMemory();
  const std::size_t before = largeblocks::Held();
  const auto window = [this](const std::string& query, const std::string& word = "s") {
    ResetChemDbPosition();
    return Show(query, word);
  };
  const auto firstOfFile = [this] { return Step(ChemDbStep::BackFile); };
  const auto first = [this] { return Step(ChemDbStep::First); };
  // The record on show as the window stores it, then shows it.
  const auto edit = [this](ChemDbEditCode code) {
    RecordSlots[CHEM_EXTRA_NAME] = "NY";
    EXPECT_EQ(Edit(code), ChemDbEditOutcome::Written);
    return Show();
  };
  // Another program changes the large file; an edit finds it changed, and
  // the window finds the record on show again as FILE CHANGED does.
  const auto changed = [this, inLongLine] {
    {
      std::fstream file(Second(), std::ios::binary | std::ios::in | std::ios::out);
      file.seekg(static_cast<std::streamoff>(inLongLine));
      const char was = static_cast<char>(file.get());
      file.seekp(static_cast<std::streamoff>(inLongLine));
      file.put(was == 'x' ? 'y' : 'x');
    }
    const int shown = g_ChemDbRecordNumber;
    EXPECT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::Changed);
    EXPECT_EQ(ShownChemDbRecordLines(shown).size(), static_cast<std::size_t>(kChemRecordLines));
    const int found = FindShownChemDbRecord(RecordSlots[CHEM_NAME], shown);
    EXPECT_EQ(found, shown);
    g_ChemDbRecordNumber = found - 1;
    g_ChemDbLastEdit = 0;
    ReadChemDbNames(100);
    return Show();
  };
  const struct Road {
    const char* what;
    std::function<int()> take;
    int shows;
    bool edits;
    std::size_t takenAgain = 0;  // large blocks it takes the second time
    bool afterEdit = false;      // an edit's memory is held when it begins
  } roads[] = {
      {"the name list", [] { return ReadChemDbNames(100).names.size() == 5 ? 0 : -1; }, 0, false},
      {"the first record", [&] { return window(""); }, 1, false},
      {"Fil >", [this] { return NextFile(); }, 4, false},
      {"<<", first, 1, false},
      {">>", [this] { return Last(); }, 5, false},
      {"<< again", first, 1, false},
      {">", [this] { return Show(); }, 2, false},
      {"> again", [this] { return Show(); }, 3, false},
      {"> onto the large file", [this] { return Show(); }, 4, false},
      {"Fil <", firstOfFile, 1, false},
      {"a search in the large file", [&] { return window("na\\STOFF C", "sk"); }, 5, false},
      {"< from it", [this] { return Previous(); }, 4, false},
      {"< into the small file", [this] { return Previous(); }, 3, false},
      {"a search in the small file", [&] { return window("na\\aceton", "sk"); }, 3, false},
      {"a search back in the large file", [&] { return window("na\\STOFF B", "sk"); }, 4, false},
      {"Overskrive", [&] { return edit(ChemDbEditCode::Overwrite); }, 4, true, 1},
      {"Lagre", [&] { return edit(ChemDbEditCode::InsertAfter); }, 5, true},
      {"Slette", [&] { return edit(ChemDbEditCode::Delete); }, 5, true},
      {"FILE CHANGED", changed, 5, true},
      // The memory FILE CHANGED let go of is the edit's to write in.
      {"Lagre right after FILE CHANGED", [&] { return edit(ChemDbEditCode::InsertBefore); }, 5, true},
      {"Slette what it stored", [&] { return edit(ChemDbEditCode::Delete); }, 5, true},
      // The edit has left the large file's memory in the walks' buffer,
      // which the small file is read into: the record shown takes a copy.
      {"<< right after an edit", first, 1, false, 0, true},
  };
  for (int pass = 1; pass <= 2; ++pass) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.what) + ", pass " + std::to_string(pass));
      largeblocks::Reset();
      EXPECT_EQ(road.take(), road.shows);
      // After steps only, the large file once in all; after an edit, once
      // beside the file on show (each with the eighth a buffer takes more).
      const std::size_t copies = road.edits ? 2 : 1;
      EXPECT_LE(largeblocks::Held() - before, copies * (large + large / 5));
      EXPECT_LE(largeblocks::Peak() - before, (road.afterEdit ? 2 : copies) * (large + large / 5));
      if (pass == 2) {
        EXPECT_EQ(largeblocks::Taken(), road.takenAgain);
      }
    }
  }
  ReleaseChemDbMemory();
  EXPECT_EQ(largeblocks::Held(), before);
}

TEST_F(ChemDbTest, AFailedRewriteLeavesTheFileAndSaysSo) {
  EXPECT_EQ(Show(), 1);
  const std::string before = FileBytes(First());
  // The scratch file cannot be flushed.
  RecordSlots[3] = "NY";
  g_FileSystemCalls.fsync = [](int) { return -1; };
  for (ChemDbEditCode code : {ChemDbEditCode::Overwrite, ChemDbEditCode::InsertAfter, ChemDbEditCode::Delete})
    EXPECT_EQ(Edit(code), ChemDbEditOutcome::NotWritten) << code;
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(FileBytes(First()), before);
  // The position is where it was: the next search shows the same record.
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(RecordSlots[3], "NATRIUMKLORID");
  // No list file: nothing written, and said to be a read failure.
  fs::remove(List());
  EXPECT_EQ(Edit(ChemDbEditCode::Overwrite), ChemDbEditOutcome::ReadFailed);
  EXPECT_EQ(FileBytes(First()), before);
}

// ---- Robustness -------------------------------------------------------------

// Random queries are refused with a known status and move nothing, or show
// one of the records with its own name; damaged files
// (missing markers, a 40 000-character line, a cut record) are browsed and
// edited: the searches never write, and an edit either writes or leaves
// both files as they were.
TEST_F(ChemDbTest, RandomQueriesAndDamagedFilesGiveLegalOutcomes) {
  const std::string names[] = {"NATRIUMKLORID", "ACETONITRIL", "ACETON", "STOFF B", "STOFF C"};
  const std::string first = FileBytes(First()), second = FileBytes(Second());
  std::mt19937 rng(44);
  const std::string alphabet = "\\|?na mfcasirqude0123456789.-ACE\xE6";
  for (int k = 0; k < 300; ++k) {
    std::string query;
    const int length = static_cast<int>(rng() % 60);
    for (int c = 0; c < length; ++c) query += alphabet[rng() % alphabet.size()];
    g_ChemDbFileNumber = static_cast<int>(rng() % 4);
    int status = -1, fileBefore = -1;
    const int shown = ShowRecord(
        [&](const std::string& word, const std::string& q) {
          if (status < 0) fileBefore = g_ChemDbFileNumber;
          const int s = Search(word, q);
          if (status < 0) status = s;
        },
        query, rng() % 2 ? "s" : "sk");
    EXPECT_TRUE(status == CHEMDB_OK || (status >= CHEMDB_BAD_LINE_KEY && status <= CHEMDB_NOT_A_FORMULA) ||
                status == CHEMDB_MISSING_VALUE)
        << query << ": " << status;
    if (status != CHEMDB_OK) {
      EXPECT_EQ(g_ChemDbFileNumber, fileBefore) << query;  // a refused query moves nothing
      continue;
    }
    ASSERT_GE(shown, 1) << query;
    ASSERT_LE(shown, 5) << query;
    EXPECT_EQ(RecordSlots[3], names[shown - 1]) << query;
  }
  EXPECT_EQ(FileBytes(First()), first);
  EXPECT_EQ(FileBytes(Second()), second);

  auto lines = Database({Record({{3, "A"}}), Record({{3, "B"}}), Record({{3, "C"}})});
  lines[210] = std::string(40000, 'q');
  lines.erase(lines.begin() + 200);  // record 2 loses its marker
  lines.resize(lines.size() - 150);  // record 3 is cut
  WriteFile(First(), lines);
  const std::string damaged = FileBytes(First());
  for (int k = 0; k < 40; ++k) {
    Show(k % 3 ? "" : "na\\B");
    if (k % 7 == 0) Last();
    if (k % 5 == 0) Previous();
  }
  EXPECT_EQ(FileBytes(First()), damaged);
  EXPECT_EQ(FileBytes(Second()), second);
  RecordSlots[3] = "X";
  for (ChemDbEditCode code :
       {ChemDbEditCode::Overwrite, ChemDbEditCode::InsertAfter, ChemDbEditCode::Delete}) {
    const std::string before = FileBytes(First());
    const ChemDbEditOutcome outcome = Edit(code);
    EXPECT_NE(outcome, ChemDbEditOutcome::NotAnEdit) << code;
    if (outcome != ChemDbEditOutcome::Written) {
      EXPECT_EQ(FileBytes(First()), before) << code;
    }
    EXPECT_EQ(FileBytes(Second()), second) << code;
  }
}

}  // namespace
