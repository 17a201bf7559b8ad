// The shipped chemicals database and the phrase and hazard symbol lists of
// the data sheet: read the way the program reads them, with spot checks
// against published values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/formula.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "chemdbfixture.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDats = VALDRO_DATS_DIR;
const fs::path kFastEdit = kDats / "datfiles" / "fastedit";

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadLines(path.string(), lines)) << path;
  return lines;
}

// The code of a hazard symbol list entry: its text up to a "-" in the second
// or third position, with a "+" as second character read as "x"; no such
// "-" means the entry stands for no symbol.
std::string SymbolCode(const std::string& entry) {
  size_t dash = entry.find('-');
  if (dash != 1 && dash != 2) return "";
  std::string code = entry.substr(0, dash);
  if (code.size() == 2 && code[1] == '+') code[1] = 'x';
  return code;
}

// The codes a phrase list holds: each line starts with its letter and number.
std::set<std::string> PhraseCodes(const char* file, char letter) {
  std::set<std::string> codes;
  for (const std::string& line : Lines(kFastEdit / file)) {
    size_t blank = line.find(' ');
    EXPECT_EQ(line[0], letter) << line;
    EXPECT_NE(blank, std::string::npos) << line;
    EXPECT_TRUE(codes.insert(line.substr(1, blank - 1)).second) << "twice: " << line;
  }
  return codes;
}

// A number as a numeric search compares it.
bool IsNumber(const std::string& text) { return ClassifyNumberText(text, -3.4028235E38f, 3.4028235E38f) < 2; }

struct Record {
  std::string file;
  std::vector<std::string> lines;  // lines[n] is line n; lines[0] unused
};

std::vector<Record> ShippedRecords() {
  std::vector<Record> records;
  for (const char* file : {"uorg04.dat", "org04.dat"}) {
    std::vector<std::string> lines = Lines(kDats / "kjemdb" / file);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) continue;
    // n records of 200 lines each and the end marker.
    EXPECT_EQ(lines.size() % 200, 1u) << file;
    EXPECT_EQ(lines.back(), "\\") << file;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      EXPECT_EQ(!lines[i].empty() && lines[i][0] == '\\', i % 200 == 0) << file << " line " << i + 1;
    for (size_t start = 0; start + 200 < lines.size(); start += 200) {
      Record r{file, {""}};
      r.lines.insert(r.lines.end(), lines.begin() + start, lines.begin() + start + 200);
      records.push_back(r);
    }
  }
  return records;
}

const Record* Find(const std::vector<Record>& records, const std::string& name) {
  for (const Record& r : records)
    if (r.lines[3] == name) return &r;
  return nullptr;
}

TEST(ShippedChemicalDatabase, ListFileHasTheLayoutTheWalkCountsOn) {
  std::vector<std::string> list = Lines(kDats / "opendats.dat");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0][0], '*');
  EXPECT_EQ(list[1][0], '*');
  EXPECT_EQ(list[2], "dats\\kjemdb\\uorg??.dat");
  EXPECT_EQ(list[3], "dats\\kjemdb\\org??.dat");
  EXPECT_EQ(list[4], "dats\\kjemdb\\avslutt.dat");
  EXPECT_EQ(list[5], "*");
  for (const std::string& line : list) EXPECT_LE(line.size() + 1, 77u) << line;
  // Both languages fill "??" with "04": one set of files serves both.
  EXPECT_TRUE(fs::is_regular_file(kDats / "kjemdb" / "uorg04.dat"));
  EXPECT_TRUE(fs::is_regular_file(kDats / "kjemdb" / "org04.dat"));
  // The end entry opens and holds nothing, not even a line feed.
  EXPECT_EQ(fs::file_size(kDats / "kjemdb" / "avslutt.dat"), 0u);
}

TEST(ShippedChemicalDatabase, EveryRecordIsWholeAndConsistent) {
  std::vector<Record> records = ShippedRecords();
  EXPECT_GE(records.size(), 100u);
  EXPECT_LE(records.size(), 150u);

  std::set<std::string> health, fire, environment;
  for (const std::string& e : Lines(kFastEdit / "fsyhelse.dat")) health.insert(SymbolCode(e));
  for (const std::string& e : Lines(kFastEdit / "fsybrann.dat")) fire.insert(SymbolCode(e));
  for (const std::string& e : Lines(kFastEdit / "fsymiljo.dat")) environment.insert(SymbolCode(e));
  std::set<std::string> riskCodes = PhraseCodes("rsetn.dat", 'R');
  std::set<std::string> safetyCodes = PhraseCodes("ssetn.dat", 'S');

  const int numericLines[] = {10, 41, 45, 54, 73, 84, 86, 88, 159, 180, 190, 191};
  std::set<std::string> names;
  std::set<std::string> sheetNumbers;
  for (const Record& r : records) {
    const std::vector<std::string>& L = r.lines;
    SCOPED_TRACE(r.file + ": " + L[3]);
    for (int n = 2; n <= 200; ++n) EXPECT_LE(L[n].size(), n == 199 ? 30007u : 48u) << "line " << n;
    EXPECT_TRUE(L[200].empty());
    // Names are stored in capitals (æ, ø and å too).
    for (int n : {3, 4, 7, 9}) {
      std::string upper = L[n];
      ConvertCase(upper, 0);
      EXPECT_EQ(L[n], upper);
    }
    EXPECT_TRUE(names.insert(L[3]).second) << "name twice";
    EXPECT_TRUE(sheetNumbers.insert(L[159]).second) << "data sheet number twice";
    for (int n : numericLines) EXPECT_TRUE(L[n].empty() || IsNumber(L[n])) << "line " << n << ": " << L[n];
    // CAS number: its check digit is the weighted sum of the other digits.
    std::string digits;
    for (char c : L[5]) {
      if (c != '-') digits += c;
    }
    ASSERT_GE(digits.size(), 5u);
    int sum = 0;
    for (size_t i = 0; i + 1 < digits.size(); ++i)
      sum += static_cast<int>(digits.size() - 1 - i) * (digits[i] - '0');
    EXPECT_EQ(sum % 10, digits.back() - '0') << L[5];

    std::string formula = L[8];
    formula.resize(kFormulaRewriteBufferSize - 1);
    std::int32_t kind = 0;
    float charge = 0, second = 0;
    EXPECT_GT(ParseFormulaMass(nullptr, 0, formula.data(), nullptr, 1, 0, &kind, &charge, &second), 0.0f)
        << L[8];

    EXPECT_EQ(health.count(L[170]), 1u) << L[170];
    EXPECT_EQ(fire.count(L[171]), 1u) << L[171];
    EXPECT_EQ(environment.count(L[169]), 1u) << L[169];

    // The data sheet: ten sections each ended by "|", breaks stored as BEL.
    const std::string& sheet = L[199];
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '|'), 10);
    EXPECT_EQ(sheet.back(), '|');
    EXPECT_EQ(sheet.find_first_of("\r\n\\"), std::string::npos);
    std::vector<std::string> sections(1);
    for (char c : sheet) {
      if (c == '|') {
        sections.emplace_back();
      } else {
        sections.back() += c;
      }
    }
    for (int k : {0, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(sections[k].empty()) << "section " << k;
    // Each phrase of sections 1 and 2 starts with its code; a combined code
    // such as R36/38 is taken apart and each part must be in the list.
    for (int k : {1, 2}) {
      const std::set<std::string>& known = k == 1 ? riskCodes : safetyCodes;
      size_t start = 0;
      while (start < sections[k].size()) {
        size_t end = sections[k].find('\a', start);
        if (end == std::string::npos) end = sections[k].size();
        std::string phrase = sections[k].substr(start, end - start);
        EXPECT_EQ(phrase[0], k == 1 ? 'R' : 'S') << phrase;
        std::string code = phrase.substr(1, phrase.find(' ') - 1) + "/";
        for (size_t p = 0, q; (q = code.find('/', p)) != std::string::npos; p = q + 1)
          EXPECT_EQ(known.count(code.substr(p, q - p)), 1u) << phrase;
        start = end + 1;
      }
    }
    // A record that carries a symbol names at least one phrase.
    EXPECT_TRUE((L[169] + L[170] + L[171]).empty() || !sections[1].empty());
  }
}

TEST(ShippedChemicalDatabase, SpotChecksAgainstPublishedValues) {
  std::vector<Record> records = ShippedRecords();
  const Record* ethanol = Find(records, "ETANOL");
  ASSERT_NE(ethanol, nullptr);
  EXPECT_EQ(ethanol->lines[5], "64-17-5");
  EXPECT_NEAR(std::atof(ethanol->lines[73].c_str()), 78.0, 0.5);
  EXPECT_NEAR(std::atof(ethanol->lines[88].c_str()), 13.0, 0.5);
  EXPECT_NEAR(std::atof(ethanol->lines[10].c_str()), 46.07, 0.01);
  EXPECT_EQ(ethanol->lines[171], "F");

  const Record* sulfuric = Find(records, "SVOVELSYRE, KONSENTRERT");
  ASSERT_NE(sulfuric, nullptr);
  EXPECT_EQ(sulfuric->lines[5], "7664-93-9");
  EXPECT_NEAR(std::atof(sulfuric->lines[41].c_str()), 1.83, 0.005);
  EXPECT_NEAR(std::atof(sulfuric->lines[10].c_str()), 98.08, 0.01);

  const Record* hydroxide = Find(records, "NATRIUMHYDROKSID");
  ASSERT_NE(hydroxide, nullptr);
  EXPECT_EQ(hydroxide->lines[5], "1310-73-2");
  EXPECT_EQ(hydroxide->lines[170], "C");

  // Codes as stored: T+ as Tx, F+ as Fx.
  const Record* bromine = Find(records, "BROM");
  ASSERT_NE(bromine, nullptr);
  EXPECT_EQ(bromine->lines[170], "Tx");
  const Record* ether = Find(records, "DIETYLETER");
  ASSERT_NE(ether, nullptr);
  EXPECT_EQ(ether->lines[171], "Fx");
  EXPECT_NEAR(std::atof(ether->lines[73].c_str()), 34.6, 0.5);
}

// The shipped database walked by the engine as the database window walks it.
class ShippedDatabaseWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.CopyShippedData();
    g_ChemDbFileNumber = 0;
  }
  // A search as the window runs it (the position reset when it is unset,
  // the first record when nothing matched); the absolute record shown.
  int Show(const std::string& query = "", const std::string& word = "s") {
    return chemdbfixture::ShowRecord([this](const std::string& w, const std::string& q) { Search(w, q); },
                                     query, word);
  }
  void Search(const std::string& word, const std::string& query) {
    EXPECT_EQ(chemdbfixture::RunSearch(word, query, &counts_), 0) << query;
  }
  // A step as the window takes it; the absolute record shown.
  int Step(ChemDbStep step) { return chemdbfixture::ShowStep(step, &counts_); }

  TempDataFolder data_{"valdro-shipped-chemdb"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageNorwegian};
  GlobalGuard<int> searchLine_{g_ChemDbDefaultSearchLine, 2};
  GlobalGuard<signed char> auto_{g_ChemDbAutoFormulaMass, 1};
  FormulaCounts counts_{};
};

TEST_F(ShippedDatabaseWalk, EveryRecordLoadsAndIsStoredUnchanged) {
  std::vector<Record> records = ShippedRecords();
  ASSERT_FALSE(records.empty());
  const int total = static_cast<int>(records.size());
  for (int n = 1; n <= total; ++n) {
    const Record& r = records[n - 1];
    ASSERT_EQ(Show(), n);
    SCOPED_TRACE(r.lines[3]);
    for (int line = 2; line <= 198; ++line) EXPECT_EQ(RecordSlots[line], r.lines[line]) << line;
    std::string sheet = r.lines[199];
    ASSERT_FALSE(sheet.empty());
    std::string expected;
    for (char c : sheet) expected += c == '\a' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(g_DataSheetText, expected);
    // Preparing the record for storing changes no line.
    RecordSlotArray stored = RecordSlots;
    PrepareChemRecord(stored, &counts_);
    for (int line = 2; line <= 200; ++line) {
      if (line == 199) continue;
      EXPECT_EQ(stored[line], r.lines[line]) << "line " << line;
    }
    EXPECT_EQ(g_DataSheetText, sheet);
  }
  EXPECT_EQ(Show(), 1);  // ">" on the last record shows the first
}

TEST_F(ShippedDatabaseWalk, EveryRecordIsFoundByItsName) {
  std::vector<Record> records = ShippedRecords();
  for (const Record& r : records) {
    const std::string& name = r.lines[3];
    // A query value ends at a blank: search the name's longest word and
    // step onward through its hits.
    std::string word, longest;
    for (char c : name + " ") {
      if (c != ' ') {
        word += c;
        continue;
      }
      if (word.size() > longest.size()) longest = word;
      word.clear();
    }
    g_ChemDbFileNumber = 0;
    bool found = false;
    for (size_t hits = 0; hits < records.size() && !found; ++hits) {
      Show("na\\" + longest);
      found = RecordSlots[3] == name;
    }
    EXPECT_TRUE(found) << name;
  }
}

TEST_F(ShippedDatabaseWalk, LastRecordAndFileSteps) {
  std::vector<Record> records = ShippedRecords();
  size_t first = 0;
  while (first < records.size() && records[first].file == records[0].file) ++first;
  ASSERT_LT(first, records.size());

  // ">>": the last record, numbered with the count of all records.
  EXPECT_EQ(Show(), 1);
  EXPECT_EQ(Step(ChemDbStep::Last), static_cast<int>(records.size()));
  EXPECT_EQ(RecordSlots[3], records.back().lines[3]);

  // The file steps: the first record of the second file, then of the first.
  g_ChemDbFileNumber = 0;
  EXPECT_EQ(Show(), 1);
  for (size_t expected : {first + 1, size_t{1}}) {
    EXPECT_EQ(Step(ChemDbStep::NextFile), static_cast<int>(expected));
    EXPECT_EQ(RecordSlots[3], records[expected - 1].lines[3]);
  }
  EXPECT_EQ(g_ChemDbFileBaseName, "uorg04");
}

TEST(ShippedPhraseLists, EveryLineHasTheFormItsReaderExpects) {
  // R and S phrases: every phrase of the directive's annexes, by number.
  std::set<std::string> risk = PhraseCodes("rsetn.dat", 'R');
  std::set<std::string> safety = PhraseCodes("ssetn.dat", 'S');
  for (int n = 1; n <= 68; ++n)
    EXPECT_EQ(risk.count(std::to_string(n)), n == 13 || n == 47 ? 0u : 1u) << "R" << n;
  for (int n = 1; n <= 64; ++n) {
    bool withdrawn = n == 10 || n == 11 || n == 19 || n == 31 || n == 32 || n == 34 || n == 44 || n == 54 ||
                     n == 55 || n == 58;
    EXPECT_EQ(safety.count(std::to_string(n)), withdrawn ? 0u : 1u) << "S" << n;
  }
  // Phrases end with a blank so that phrases joined in the preview stay apart.
  for (const char* file : {"rsetn.dat", "ssetn.dat", "hfare.dat", "bfare.dat", "fhjelp.dat", "ftiltak.dat",
                           "lagring.dat", "destruer.dat"}) {
    std::vector<std::string> lines = Lines(kFastEdit / file);
    SCOPED_TRACE(file);
    EXPECT_GE(lines.size(), 12u);
    if (std::string(file) == "hfare.dat") {
      EXPECT_LE(lines.size(), 25u);
    }
    for (const std::string& line : lines) {
      EXPECT_GE(line.size(), 4u);
      EXPECT_LE(line.size(), 253u);
      EXPECT_EQ(line.back(), ' ');
      EXPECT_NE(line[0], ' ');
    }
  }
  // Hazard symbol lists: "code-description", one entry without a code.
  const std::map<std::string, std::vector<std::string>> symbols = {
      {"fsyhelse.dat", {"Tx", "T", "Xn", "Xi", "C", ""}},
      {"fsybrann.dat", {"Fx", "F", "O", "E", ""}},
      {"fsymiljo.dat", {"N", ""}},
  };
  for (const auto& [file, codes] : symbols) {
    std::vector<std::string> lines = Lines(kFastEdit / file);
    ASSERT_EQ(lines.size(), codes.size()) << file;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(SymbolCode(lines[i]), codes[i]) << lines[i];
      EXPECT_LE(lines[i].size(), 252u);
    }
  }
}

}  // namespace
