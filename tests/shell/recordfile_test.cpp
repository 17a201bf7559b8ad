#include "shell/recordfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/service.h"

namespace fs = std::filesystem;

namespace {

fs::path Fixture(const std::string& name) {
  return fs::path(VALDRO_SOURCE_DIR) / "tests" / "shell" / "fixtures" / name;
}

TEST(RecordFileTest, ReadsRecordsFieldsAndKeysInFileOrder) {
  RecordFile file;
  ASSERT_TRUE(file.Read(Fixture("records_many.dat").string()));
  ASSERT_EQ(file.RecordCount(), 3u);
  EXPECT_EQ(file.Keys(1), (std::vector<std::string>{"H2(g)", "O2(g)", "H2O(l)"}));
  EXPECT_EQ(file.Field(2, 2), "water");
  EXPECT_EQ(file.Field(2, 3), "");  // an empty position
  EXPECT_EQ(file.Field(2, 4), "-285.83");
  EXPECT_EQ(file.Field(2, 9), "");  // beyond the record's lines
  EXPECT_EQ(file.FindExact(1, "H2O(l)"), 2);

  // Only the end marker: no records. A missing file: no records either.
  ASSERT_TRUE(file.Read(Fixture("records_empty.dat").string()));
  EXPECT_EQ(file.RecordCount(), 0u);
  EXPECT_FALSE(file.Read(Fixture("no_such_file.dat").string()));
  EXPECT_EQ(file.RecordCount(), 0u);
}

TEST(RecordFileTest, HandEditedFiles) {
  RecordFile file;
  // Lines in front of the first marker belong to no record; keys that differ
  // only in case are found exactly, the first of two equal keys wins; a
  // last record whose end marker was lost still counts.
  file.SetLines({"header", "\\", "CO(g)", "carbon monoxide", "\\", "Co(g)", "cobalt", "\\", "CO(g)", "second",
                 "\\", "Ni(s)", "nickel"});
  ASSERT_EQ(file.RecordCount(), 4u);
  EXPECT_EQ(file.Keys(1), (std::vector<std::string>{"CO(g)", "Co(g)", "CO(g)", "Ni(s)"}));
  EXPECT_EQ(file.FindExact(1, "Co(g)"), 1);
  EXPECT_EQ(file.FindExact(1, "CO(g)"), 0);
  EXPECT_EQ(file.FindExact(1, "co(g)"), -1);
  EXPECT_EQ(file.Field(1, 2), "cobalt");
}

TEST(RecordFileTest, LongLinesAreReadWhole) {
  fs::path p = fs::temp_directory_path() / ("valdro_recordfile_" + std::to_string(::getpid()));
  std::string longField(70000, 'a');
  longField[30006] = 'b';  // past every old line buffer
  {
    std::ofstream out(p, std::ios::binary);
    out << "\\\r\nname\r\n" << longField << "\r\nnext\r\n\\\r\n";
  }
  RecordFile file;
  ASSERT_TRUE(file.Read(p.string()));
  ASSERT_EQ(file.RecordCount(), 1u);
  EXPECT_EQ(file.Field(0, 2), longField);
  EXPECT_EQ(file.Field(0, 3), "next");
  fs::remove(p);
}

// A list shows the first kListRowLimit keys, each cut to the characters
// an entry shows: a list of exactly the limit shows every key, one more
// loses the last; from keys and from a file's records alike.
TEST(RecordFileTest, ListEntriesHoldTheRowLimitExactly) {
  const std::string longKey(kListEntryChars + 5, 'k');
  for (std::size_t count : {kListRowLimit - 1, kListRowLimit, kListRowLimit + 1}) {
    std::vector<std::string> keys{longKey};
    std::vector<std::string> lines{"\\", longKey};
    for (std::size_t k = 1; k < count; ++k) {
      keys.push_back("key " + std::to_string(k));
      lines.insert(lines.end(), {"\\", keys.back()});
    }
    lines.push_back("\\");
    RecordFile file;
    file.SetLines(std::move(lines));
    ASSERT_EQ(file.RecordCount(), count);
    const std::size_t shown = std::min(count, kListRowLimit);
    for (const std::vector<std::string>& entries : {ListEntries(keys), ListEntries(file, 1)}) {
      ASSERT_EQ(entries.size(), shown) << count;
      EXPECT_EQ(entries.front(), longKey.substr(0, kListEntryChars)) << count;
      EXPECT_EQ(entries.back(), "key " + std::to_string(shown - 1)) << count;
    }
    EXPECT_EQ(ListEntries(keys, 3).back(), "key") << count;
  }
}

TEST(LineBreakMarkTest, JoinsAndExpandsMultiLineTexts) {
  // CR LF becomes one BEL, a tab stays, other control characters go, the
  // Norwegian letters (Windows-1252) stay.
  const std::string text = "Ethane burns:\r\n2C2H6 + 7O2\t> 4CO2 + 6H2O\x01\r\nbl\xE5 flamme \xE6\xF8";
  const std::string stored =
      "Ethane burns:\x07"
      "2C2H6 + 7O2\t> 4CO2 + 6H2O\x07"
      "bl\xE5 flamme \xE6\xF8";
  EXPECT_EQ(JoinLineBreaks(text), stored);
  EXPECT_EQ(ExpandLineBreaks(stored),
            "Ethane burns:\r\n2C2H6 + 7O2\t> 4CO2 + 6H2O\r\nbl\xE5 flamme \xE6\xF8");
  // Only the first characters are taken.
  EXPECT_EQ(JoinLineBreaks("ab\r\ncd", 3), "ab");
  // A text that would start with a backslash once a control character is
  // dropped must not become a marker line.
  EXPECT_EQ(JoinLineBreaks("\r\\alpha"), " \\alpha");
}

TEST(LineBreakMarkTest, ExpansionTurnsToLoneLineFeedsAtTheLimit) {
  // Length 7 with three marks, limit 9: 7+0 and 7+1 are below 9, 7+2 is not.
  EXPECT_EQ(ExpandLineBreaks("a\x07"
                             "b\x07"
                             "c\x07"
                             "d",
                             9),
            "a\r\nb\r\nc\nd");
  EXPECT_EQ(ExpandLineBreaks("a\x07"
                             "b",
                             0),
            "a\r\nb");
}

}  // namespace
