// The element data files: description wrap, record readers, the scrambled
// form and its packer, on small fixture files.
#include "periodic/elementfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "tooltest.h"

namespace {

class ElementFiles : public ::testing::Test {
 protected:
  ElementFiles() { std::filesystem::create_directories(Atomdef()); }
  std::filesystem::path Atomdef() const { return folder_.Path() / "dats/datfiles/atomdef"; }
  // Writes the lines with CR LF, as the shipped files are.
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(Atomdef() / name, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  void WriteRaw(const std::string& name, const std::string& bytes) {
    std::ofstream out(Atomdef() / name, std::ios::binary);
    out << bytes;
  }
  TempDataFolder folder_{"valdro-atomdef"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
};

// Runs WrapDescription and keeps only its rows, dropping the row count it returns, so tests can
// compare against a plain vector.
std::vector<std::string> Wrap(const std::string& text, int width = kDescriptionWidth) {
  std::vector<std::string> rows;
  WrapDescription(text, width, rows);
  return rows;
}

// A description file whose line 4z is descriptions[z-1].
std::vector<std::string> DescriptionFile(const std::vector<std::string>& descriptions) {
  std::vector<std::string> lines;
  for (size_t z = 1; z <= descriptions.size(); ++z) {
    lines.push_back(std::to_string(z));
    lines.push_back(g_ElementTable[z - 1].Symbol);
    lines.push_back(g_ElementTable[z - 1].StoredName);
    lines.push_back(descriptions[z - 1]);
  }
  return lines;
}

}  // namespace

// At the default width kDescriptionWidth a row holds 76 characters. The first case fits exactly,
// so nothing wraps.
TEST(DescriptionWrap, RowsHoldAtMostWidthMinusOneCharacters) {
  // 76 characters fit one row of width 77.
  std::string text76 = std::string(40, 'a') + " " + std::string(35, 'b');
  ASSERT_EQ(text76.size(), 76u);
  EXPECT_EQ(Wrap(text76), std::vector<std::string>{text76});
  // 77 characters whose 71st is a blank: rows of 70 and 6.
  std::string text77 = std::string(70, 'c') + " " + std::string(6, 'd');
  ASSERT_EQ(text77.size(), 77u);
  EXPECT_EQ(Wrap(text77), (std::vector<std::string>{std::string(70, 'c'), std::string(6, 'd')}));
  // A trailing blank is dropped; an empty text gives one empty row.
  EXPECT_EQ(Wrap("Iron is a metal. "), std::vector<std::string>{"Iron is a metal."});
  EXPECT_EQ(Wrap(""), std::vector<std::string>{""});
  // A run of blanks wraps like a word: the row keeps one of two blanks, or
  // the second begins the next row.
  EXPECT_EQ(Wrap("ab  cd", 5), (std::vector<std::string>{"ab ", "cd"}));
  EXPECT_EQ(Wrap("ab  c", 3), (std::vector<std::string>{"ab", " c"}));
}

// There is no blank within the first 76 x's, so the row is cut there. The other 24 x's join " end"
// in a 28-character second row.
TEST(DescriptionWrap, LongWordsAreCutHardAndLongTextsStopAt98Rows) {
  std::vector<std::string> rows = Wrap(std::string(100, 'x') + " end");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], std::string(76, 'x'));
  EXPECT_EQ(rows[1], std::string(24, 'x') + " end");
  // Every row of a long text fits, and the wrap stops at 98 rows.
  std::string words;
  // Each word is at most seven characters with its blank, and 2000 of them run far past 98 rows of
  // 76. So the row cap, not the text, ends the wrap.
  for (int i = 0; i < 2000; ++i) words += "word" + std::to_string(i % 97) + " ";
  rows = Wrap(words);
  EXPECT_EQ(rows.size(), static_cast<size_t>(kMaxDescriptionRows));
  for (const std::string& r : rows) EXPECT_LE(r.size(), 76u);
  // Even at width 1 the result stops at the row cap.
  EXPECT_EQ(Wrap(std::string(500, 'y'), 1).size(), static_cast<size_t>(kMaxDescriptionRows));
}

TEST_F(ElementFiles, DescriptionsComeFromTheLanguagesFileByLineNumber) {
  // A 10 000-character description is read whole and does not shift the
  // next element's line.
  Write("egrstoff.dat", DescriptionFile({"Hydrogen text.", std::string(10000, 'h'), "Lithium text."}));
  Write("ngrstoff.dat", DescriptionFile({"Hydrogen p\xE5 norsk."}));
  std::vector<std::string> rows;
  EXPECT_EQ(LoadElementText(rows, 1, kDescriptionWidth), 1);
  EXPECT_EQ(rows[0], "Hydrogen text.");
  EXPECT_EQ(LoadElementText(rows, 2, kDescriptionWidth), kMaxDescriptionRows);
  EXPECT_EQ(LoadElementText(rows, 3, kDescriptionWidth), 1);
  EXPECT_EQ(rows[0], "Lithium text.");
  // Element 4 lies past the three records written. The load returns 0 and empties rows rather than
  // leaving Lithium's text in them.
  EXPECT_EQ(LoadElementText(rows, 4, kDescriptionWidth), 0);
  EXPECT_TRUE(rows.empty());

  g_LanguageCode = kLanguageNorwegian;
  EXPECT_EQ(LoadElementText(rows, 1, kDescriptionWidth), 1);
  EXPECT_EQ(rows[0], "Hydrogen p\xE5 norsk.");
  // Without ngrstoff.dat the Norwegian load gives 0 rows. It does not fall back to the English
  // file.
  std::filesystem::remove(Atomdef() / "ngrstoff.dat");
  EXPECT_EQ(LoadElementText(rows, 1, kDescriptionWidth), 0);
}

TEST_F(ElementFiles, IsotopeKeysMatchExactlyAndTheFirstRecordWins) {
  // "Fe[57] " with its trailing blank is not the key, so its "wrong" is never read. The record
  // taken is the eight lines after the first exact "Fe[57]", so "ignored" is the ninth line and is
  // dropped. The later "second" record never wins.
  Write("isotope.dat",
        {"\\", "Fe[57] ", "wrong", "\\",      "Fe[57]", "1/2",    "",       "8.681E6", "4.25E-5", "0.0906",
         "",   "3.231",   "",      "ignored", "\\",     "Fe[57]", "second", "\\",      "C[13]",   "1/2"});
  std::vector<std::string> f;
  ReadIsotopeDataRecord("Fe[57]", f);
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f, (std::vector<std::string>{"1/2", "", "8.681E6", "4.25E-5", "0.0906", "", "3.231", ""}));
  ReadIsotopeDataRecord("C[13]", f);  // a short record leaves the rest empty
  EXPECT_EQ(f, (std::vector<std::string>{"1/2", "", "", "", "", "", "", ""}));
  // The key match is case-sensitive. A key with no record still leaves f as eight empty strings,
  // so each call resets f and does not keep C[13]'s fields.
  ReadIsotopeDataRecord("fe[57]", f);
  EXPECT_EQ(f, std::vector<std::string>(8));
}

TEST_F(ElementFiles, SusceptibilityRecordsAreCountedFromTheFirstMarker) {
  // Record numbers start at 1 with the first "\\". The "header line" before it belongs to no
  // record.
  Write("suscept.dat", {"header line", "\\", "H2", "20", "-0.0398", "\\", "He", "4.2", "-0.0188", "x", "y",
                        "z", "\\", "Li"});
  std::vector<std::string> f;
  // Record 2 has six lines (He through z). They fill f[0..5], and the rest of the twenty fields
  // stay empty.
  ReadSusceptibilityRecord(2, f);
  ASSERT_EQ(f.size(), 20u);
  EXPECT_EQ(f[0], "He");
  EXPECT_EQ(f[5], "z");
  EXPECT_EQ(f[6], "");
  ReadSusceptibilityRecord(1, f);
  EXPECT_EQ(f[2], "-0.0398");
  EXPECT_EQ(f[3], "");
  ReadSusceptibilityRecord(9, f);
  EXPECT_EQ(f, std::vector<std::string>(20));
}

TEST(ScrambledForm, ScramblingThenDescramblingGivesBackEveryByte) {
  // Line feed is left out of the test string because it ends a line for DescrambleLine, as the
  // last check below shows.
  std::string all;
  for (int c = 0; c < 256; ++c)
    if (c != '\n') all += static_cast<char>(c);
  for (int parity : {0, 1}) {
    std::string s = all;
    ScrambleLine(s, parity);
    for (size_t i = 0; i < s.size(); ++i) {
      unsigned char in = static_cast<unsigned char>(all[i]), out = static_cast<unsigned char>(s[i]);
      // Bytes below 32 or above 127 pass through unchanged. Every other byte maps into 32..127, so
      // scrambling never creates a control or high byte.
      if (in < 32 || in > 127)
        EXPECT_EQ(in, out);
      else
        EXPECT_TRUE(out >= 32 && out <= 127);
    }
    EXPECT_NE(s, all);
    DescrambleLine(s, parity);
    EXPECT_EQ(s, all) << "parity " << parity;
  }
  // The two parities scramble differently; markers are no scrambled codes.
  std::string a = "Co[60]\t5.271 y", b = a;
  ScrambleLine(a, 0);
  ScrambleLine(b, 1);
  EXPECT_NE(a, b);
  for (int parity : {0, 1}) {
    // Each marker is a high byte or a control byte other than tab, CR and LF. Since scrambling
    // leaves such bytes alone, a marker stays recognisable in a scrambled file.
    unsigned char m = static_cast<unsigned char>(ScrambledRecordMarker(parity));
    EXPECT_TRUE(m > 127 || (m < 32 && m != '\t' && m != '\r' && m != '\n'));
  }
  EXPECT_NE(ScrambledRecordMarker(0), ScrambledRecordMarker(1));
  // The line ends at its line feed.
  std::string withEnd = "abc\ndef";
  DescrambleLine(withEnd, 1);
  EXPECT_EQ(withEnd.size(), 3u);
}

TEST_F(ElementFiles, ScrambledRecordsFollowThePhysicalLineParity) {
  // Lines 1..: a marker on its own parity starts a record; one on the other
  // parity is an ordinary line.
  auto stored = [](const std::string& text, int lineNumber) {
    // lineNumber & 1 is the parity of the physical line, counted from 1. The reader uses that same
    // rule when it unscrambles each line.
    std::string s = text;
    ScrambleLine(s, lineNumber & 1);
    return s;
  };
  const std::string m1(1, ScrambledRecordMarker(1)), m0(1, ScrambledRecordMarker(0));
  std::vector<std::string> lines = {
      stored("comment", 1),                          // line 1: before every record
      m0 + "1 H",                                    // line 2, even: record 1
      stored("H line", 3),  m1 + stored("odd", 4),   // line 4 is even: an ordinary line
      m1 + "2 He",                                   // line 5, odd: record 2
      stored("He line", 6), m0 + stored("even", 7),  // line 7 is odd: an ordinary line
  };
  Write("decay.dat", lines);
  std::vector<std::string> got;
  auto sink = [&](const std::string& l) { got.push_back(l); };
  ReadScrambledRecord(kDecayFile, 1, sink);
  EXPECT_EQ(got, (std::vector<std::string>{"H line", m1 + "odd"}));
  got.clear();
  ReadScrambledRecord(kDecayFile, 2, sink);
  EXPECT_EQ(got, (std::vector<std::string>{"He line", m0 + "even"}));
  got.clear();
  // There are only two records, so asking for record 3 calls the sink zero times.
  ReadScrambledRecord(kDecayFile, 3, sink);
  EXPECT_TRUE(got.empty());
}

TEST(ScrambledForm, PackerRefusesBadSourcesAndWritesReadableRecords) {
  auto source = [] {
    std::vector<std::string> s = {"Sources: a comment line"};
    for (int z = 1; z <= kElementCount; ++z) {
      s.push_back("\\" + std::to_string(z) + " " + g_ElementTable[z - 1].Symbol);
      s.push_back("line of " + std::string(g_ElementTable[z - 1].Symbol) + "\t163.47 \xB5s");
    }
    return s;
  };
  std::vector<std::string> stored;
  std::string error;
  ASSERT_TRUE(PackScrambledSource(source(), stored, &error)) << error;
  // The source has one comment line plus a marker and a data line per element. The stored form
  // keeps one line for each source line.
  EXPECT_EQ(stored.size(), 1u + 2u * kElementCount);
  // Record 26's display line, read back through the real reader.
  TempDataFolder folder("valdro-pack");
  std::filesystem::create_directories(folder.Path() / "dats/datfiles/atomdef");
  ASSERT_TRUE(WriteLinesAtomically((folder.Path() / "dats/datfiles/atomdef/uisotope.dat").string(), stored));
  std::vector<std::string> got;
  ReadScrambledRecord(kUnstableIsotopeFile, 26, [&](const std::string& l) { got.push_back(l); });
  // The 0xB5 byte lies outside 32..127, so it survives scrambling and reading unchanged.
  EXPECT_EQ(got, std::vector<std::string>{"line of Fe\t163.47 \xB5s"});

  std::vector<std::string> bad = source();
  // Index 0 is the comment and index 1 is element 1's marker, so index 3 is element 2's marker.
  // Swapping indexes 1 and 3 puts element 2's marker ahead of element 1's.
  bad.erase(bad.begin() + 3);  // element 2's marker line
  EXPECT_FALSE(PackScrambledSource(bad, stored, &error));
  EXPECT_NE(error.find("element 2"), std::string::npos) << error;
  bad = source();
  std::swap(bad[1], bad[3]);
  EXPECT_FALSE(PackScrambledSource(bad, stored, &error));
  bad = source();
  // The two pops remove the last element's data line and marker.
  bad.pop_back();
  bad.pop_back();
  EXPECT_FALSE(PackScrambledSource(bad, stored, &error));
  EXPECT_NE(error.find("element 103 is missing"), std::string::npos) << error;
  bad = source();
  // The record has the right number but the wrong symbol, and the packer refuses it too.
  bad[3] = "\\2 H";
  EXPECT_FALSE(PackScrambledSource(bad, stored, &error));
  // Control bytes, and the record markers, which would start a record.
  const std::string refused[] = {"\x7F", "\x85", "\r", std::string(1, ScrambledRecordMarker(0)),
                                 std::string(1, ScrambledRecordMarker(1))};
  // Each refused byte goes on the end of element 1's data line. A refusal leaves stored empty, so
  // no partial output remains.
  for (const std::string& byte : refused) {
    bad = source();
    bad[2] += byte;
    EXPECT_FALSE(PackScrambledSource(bad, stored, &error)) << int(static_cast<unsigned char>(byte[0]));
    EXPECT_TRUE(stored.empty());
  }
}

TEST(ShippedElementFiles, StoredScrambledFilesEqualThePackersOutput) {
  for (const char* name : {"uisotope", "decay"}) {
    std::vector<std::string> source, stored, shipped;
    ASSERT_TRUE(ReadLines(std::string(VALDRO_SOURCE_DIR) + "/resources/atomdef/" + name + ".txt", source));
    std::string error;
    ASSERT_TRUE(PackScrambledSource(source, stored, &error)) << name << ": " << error;
    // Reading in binary keeps the CR LF endings. The comparison is byte for byte against the
    // packer's lines plus CR LF, so packing must give the same bytes on every run.
    std::ifstream in(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdef/" + name + ".dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string expected;
    for (const std::string& l : stored) expected += l + "\r\n";
    EXPECT_TRUE(bytes == expected) << name << ".dat differs from its source: rerun packatomdef";
  }
}

TEST_F(ElementFiles, RandomFileContentsNeverCrashTheReaders) {
  // The fixed seed makes every run produce the same 200 files, so a failing round can be repeated.
  std::mt19937 random(12345);
  std::vector<std::string> rows, fields;
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    // Every tenth round writes up to 19999 bytes, and the others up to 599.
    const int length = static_cast<int>(random() % (round % 10 == 0 ? 20000 : 600));
    // One round in three has no line feeds, so the whole file is one line.
    const bool lineEnds = round % 3 != 0;
    for (int i = 0; i < length; ++i) {
      // Backslash, line feed and the markers are each forced in about one pick in sixteen, so
      // record starts turn up among the random bytes.
      int pick = static_cast<int>(random() % 16);
      char c = static_cast<char>(random() % 256);
      if (pick == 0) c = '\\';
      if (lineEnds && pick == 1) c = '\n';
      if (pick == 2) c = ScrambledRecordMarker(random() & 1);
      if (!lineEnds && c == '\n') c = 'x';
      bytes += c;
    }
    // All four readers see the same bytes in the same round.
    for (const char* name : {"egrstoff.dat", "isotope.dat", "suscept.dat", "decay.dat"})
      WriteRaw(name, bytes);
    const int z = 1 + static_cast<int>(random() % kElementCount);
    // The width is random, from 1 to 100. Whatever the width or content, the row count stays
    // within the cap.
    EXPECT_LE(LoadElementText(rows, z, 1 + static_cast<int>(random() % 100)), kMaxDescriptionRows);
    ReadIsotopeDataRecord("H[1]", fields);
    ReadSusceptibilityRecord(z, fields);
    size_t lines = 0;
    ReadScrambledRecord(kDecayFile, z, [&](const std::string&) { ++lines; });
    // A file of n bytes has at most n + 1 lines, so the reader can hand the sink no more lines
    // than that.
    EXPECT_LE(lines, bytes.size() + 1);
  }
}
