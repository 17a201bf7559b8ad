// The dictionary driven headless on small word files, and the two shipped
// word files checked whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "database/ordliste.h"
#include "dialogdriver.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

std::string Entry(const std::string& word, const std::string& explanation) {
  return "\\\r\n" + word + "\r\n\r\n" + explanation + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
}

// Four words in each language.
const std::string kFour = Entry("ACID", "Gives H+.") + Entry("base", "Takes H+.") + Entry("mole", "Amount.") +
                          Entry("salt", "Ionic.") + "\\\r\n";

// Each test gets its own data folder. SetUp copies the shipped atomdata and then overwrites the
// two word files with small ones: four English words and one Norwegian. The counts and line
// numbers the tests expect come from these files, not from the shipped lists.
class Dictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.CopyShippedAtomdata();
    Put("enoliste.dat", kFour);
    Put("nooliste.dat", Entry("syre", "Gir H+.") + "\\\r\n");
  }
  // Binary streams in Put and Slurp keep the CR LF pairs as bytes, so a whole file can be compared
  // exactly. Lines goes through ReadLines and gives the lines without their endings.
  void Put(const char* name, const std::string& bytes) {
    std::ofstream(data_.Atomdata() / name, std::ios::binary) << bytes;
  }
  std::string Slurp(const char* name) {
    std::ifstream in(data_.Atomdata() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Lines(const char* name) {
    std::vector<std::string> lines;
    ReadLines((data_.Atomdata() / name).string(), lines);
    return lines;
  }
  TempDataFolder data_{"valdro-ordliste"};
  // language_ starts each test in English; a test that needs Norwegian sets g_LanguageCode itself
  // before it makes a driver.
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
};

TEST_F(Dictionary, EachLanguageListsItsOwnFileAndTexts) {
  {
    DialogDriver d("ORDLISTE");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Caption(), "VALDRO Studio - DICTIONARY");
    // The list keeps the file's order and case ("ACID" stays upper case) and opens with the first
    // entry selected. The word field stays empty until an entry is double-clicked.
    EXPECT_EQ(d.Items(IDC_ORD_LIST), (std::vector<std::string>{"ACID", "base", "mole", "salt"}));
    EXPECT_EQ(d.Selection(IDC_ORD_LIST), 0);
    EXPECT_EQ(d.Text(IDC_ORD_ERASE), "Erase text");
    EXPECT_EQ(d.Text(IDC_ORD_GROUP_ADD), "Add word");
    EXPECT_EQ(d.Text(IDC_ORD_LABEL_WORD), "Edit word");
    EXPECT_EQ(d.Text(IDC_ORD_WORD), "");
    d.DoubleClick(IDC_ORD_LIST, 2);
    EXPECT_EQ(d.Text(IDC_ORD_WORD), "mole");
    EXPECT_EQ(d.Text(IDC_ORD_EXPLANATION), "Amount.");
    d.Click(IDC_ORD_ERASE);
    EXPECT_EQ(d.Text(IDC_ORD_WORD), "");
    EXPECT_EQ(d.Text(IDC_ORD_EXPLANATION), "");
    d.Escape();
    EXPECT_TRUE(d.Ended());
  }
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO - ORDLISTE");
  // Norwegian reads nooliste.dat, so only its one word shows.
  EXPECT_EQ(d.Items(IDC_ORD_LIST), std::vector<std::string>{"syre"});
  EXPECT_EQ(d.Text(IDC_ORD_ERASE), "Fjerne tekstfeltinnhold");
  EXPECT_EQ(d.Text(IDC_ORD_BEFORE), "F\xF8r");
}

TEST_F(Dictionary, BeforeAfterAndDeleteKeepListAndFileInStep) {
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  d.Select(IDC_ORD_LIST, 2);
  d.SetText(IDC_ORD_WORD, "ion");
  d.SetText(IDC_ORD_EXPLANATION, "Charged.");
  d.Click(IDC_ORD_BEFORE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Items(IDC_ORD_LIST), (std::vector<std::string>{"ACID", "base", "ion", "mole", "salt"}));
  EXPECT_EQ(d.Selection(IDC_ORD_LIST), 2);
  std::vector<std::string> lines = Lines("enoliste.dat");
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[20], "\\");
  EXPECT_EQ(lines[21], "ion");
  EXPECT_EQ(lines[23], "Charged.");
  EXPECT_EQ(lines[30], "\\");
  EXPECT_EQ(lines[31], "mole");

  // Delete of the last word selects the one before.
  d.Select(IDC_ORD_LIST, 4);
  // Deleting entry 4 of five removes its ten lines, so 51 lines become 41.
  d.Click(IDC_ORD_DELETE);
  EXPECT_EQ(d.Items(IDC_ORD_LIST), (std::vector<std::string>{"ACID", "base", "ion", "mole"}));
  EXPECT_EQ(d.Selection(IDC_ORD_LIST), 3);
  EXPECT_EQ(Lines("enoliste.dat").size(), 41u);
}

TEST_F(Dictionary, DeletingTheOnlyWordLeavesOneEmptyEntryThatReplaceFills) {
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  // The Norwegian file holds one word, so deleting it leaves a record of a marker and nine empty
  // lines, then the closing marker. The list shows one empty item, still selected, which Replace
  // then fills as a normal record.
  d.Click(IDC_ORD_DELETE);
  std::string oneEmpty = "\\\r\n";
  for (int i = 0; i < 9; ++i) oneEmpty += "\r\n";
  EXPECT_EQ(Slurp("nooliste.dat"), oneEmpty + "\\\r\n");
  EXPECT_EQ(d.Items(IDC_ORD_LIST), std::vector<std::string>{""});
  EXPECT_EQ(d.Selection(IDC_ORD_LIST), 0);
  d.SetText(IDC_ORD_WORD, "base");
  d.SetText(IDC_ORD_EXPLANATION, "Tar opp H+.");
  d.Click(IDC_ORD_REPLACE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Items(IDC_ORD_LIST), std::vector<std::string>{"base"});
  EXPECT_EQ(Slurp("nooliste.dat"), Entry("base", "Tar opp H+.") + "\\\r\n");
}

TEST_F(Dictionary, BoxesCarryTheirOwnCaptions) {
  struct Case {
    int language;
    int selection;
    const char* word;
    const char* text;
    const char* caption;
  };
  // Each case must raise exactly one box and leave the file's bytes unchanged. 44 is English and
  // 47 Norwegian, as the file choice below shows. The first two cases add a word that differs from
  // a listed one only in case, so duplicates are found regardless of case. The last two select
  // nothing (-1) and get the highlight error. Each language and box has its own caption.
  const Case cases[] = {
      {44, 1, "acid", "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box word!\n\n",
       "VALDRO Studio"},
      {47, 0, "SYRE",
       "DUPLIKASJONSADVARSEL\n\nFors\xF8k p\xE5 \xE5 tilf\xF8re listen et ord\nsom fra f\xF8r befinner "
       "seg i listen!\n\n",
       "VALDRO Studie"},
      {44, -1, "new",
       "MISSING HIGHLIGHT\n\nOne of the list box elements must be\n"
       "highlighted before using add/delete options!",
       "VALDRO"},
      {47, -1, "ny",
       "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!", "VALDRO"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.word);
    g_LanguageCode = t.language;
    const char* file = t.language == 44 ? "enoliste.dat" : "nooliste.dat";
    const std::string before = Slurp(file);
    DialogDriver d("ORDLISTE");
    ASSERT_TRUE(d.Ok());
    d.Select(IDC_ORD_LIST, t.selection);
    d.SetText(IDC_ORD_WORD, t.word);
    d.Click(IDC_ORD_AFTER);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, t.text);
    EXPECT_EQ(d.MessageBoxes()[0].caption, t.caption);
    EXPECT_EQ(Slurp(file), before);
  }
  // Replace of the selected word by itself in other case keeps its place.
  g_LanguageCode = 44;
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  d.Select(IDC_ORD_LIST, 0);
  d.SetText(IDC_ORD_WORD, "Acid");
  d.Click(IDC_ORD_REPLACE);
  // No box here: the selected word is not counted as its own duplicate.
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Items(IDC_ORD_LIST), (std::vector<std::string>{"Acid", "base", "mole", "salt"}));
}

// A word or an explanation typed with letters the file cannot hold is
// refused, in the face's language, with the letters named: the file and
// the list stay, and so does the typing.
TEST_F(Dictionary, LettersTheFileCannotHoldAreRefused) {
  const struct {
    int language;
    const char* file;
    const char* title;
  } faces[] = {{44, "enoliste.dat", "CHARACTERS THE FILE CANNOT HOLD\n\n"},
               {47, "nooliste.dat", "TEGN FILEN IKKE KAN LAGRE\n\n"}};
  for (const auto& face : faces) {
    SCOPED_TRACE(face.language);
    g_LanguageCode = face.language;
    const std::string before = Slurp(face.file);
    DialogDriver d("ORDLISTE");
    ASSERT_TRUE(d.Ok());
    const std::vector<std::string> items = d.Items(IDC_ORD_LIST);
    // Each field is tried in turn from a fresh start. Erase clears both fields and a plain word is
    // set. The box list is cleared before the click, so index 0 is this click's box.
    for (ControlId field : {IDC_ORD_WORD, IDC_ORD_EXPLANATION}) {
      d.Click(IDC_ORD_ERASE);
      d.SetText(IDC_ORD_WORD, "greek");
      d.Focus(field);
      // The keys are the three characters that the expected text names as U+03B1, U+03B2 and
      // U+2192, each group typed after a blank.
      d.Control(field)->UserTypeUtf8Keys(" \xCE\xB1\xCE\xB2 \xE2\x86\x92");
      d.ClearMessageBoxes();
      d.Click(IDC_ORD_AFTER);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text,
                UnstorableCharactersText(face.language == 44, {0x3B1, 0x3B2, 0x2192}));
      EXPECT_EQ(d.MessageBoxes()[0].text.find(face.title), 0u);
      EXPECT_NE(d.MessageBoxes()[0].text.find("U+03B1 U+03B2 U+2192"), std::string::npos);
      EXPECT_EQ(Slurp(face.file), before);
      EXPECT_EQ(d.Items(IDC_ORD_LIST), items);
      // Read back, each of the three typed characters is a '?' in the field, so the field still
      // holds them in the order typed.
      EXPECT_NE(d.Text(field).find("?? ?"), std::string::npos);
    }
  }
}

TEST_F(Dictionary, ExplanationsKeepTheirLinesTabsAndLetters) {
  g_LanguageCode = kLanguageNorwegian;
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  const std::string text = "F\xF8rste linje\tmed tab\r\nandre: \xE6\xF8\xE5 \xC6\xD8\xC5";
  d.SetText(IDC_ORD_WORD, "l\xF8sning");
  d.SetText(IDC_ORD_EXPLANATION, text);
  d.Click(IDC_ORD_AFTER);
  std::vector<std::string> lines = Lines("nooliste.dat");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[13],
            "F\xF8rste linje\tmed tab\x07"
            "andre: \xE6\xF8\xE5 \xC6\xD8\xC5");
  d.Click(IDC_ORD_ERASE);
  // Double-clicking entry 1 loads it back, and the 0x07 becomes CR LF again, so the field shows
  // the text as typed.
  d.DoubleClick(IDC_ORD_LIST, 1);
  EXPECT_EQ(d.Text(IDC_ORD_WORD), "l\xF8sning");
  EXPECT_EQ(d.Text(IDC_ORD_EXPLANATION), text);
}

TEST_F(Dictionary, LeadingBackslashesBlankedAndLongExplanationsCut) {
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  d.Select(IDC_ORD_LIST, 3);
  d.SetText(IDC_ORD_WORD, "\\word");
  d.SetText(IDC_ORD_EXPLANATION, "\\text");
  d.Click(IDC_ORD_AFTER);
  EXPECT_EQ(d.Text(IDC_ORD_WORD), " word");
  EXPECT_EQ(d.Text(IDC_ORD_EXPLANATION), " text");
  std::vector<std::string> lines = Lines("enoliste.dat");
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[41], " word");
  EXPECT_EQ(lines[43], " text");
  EXPECT_EQ(d.Items(IDC_ORD_LIST)[4], " word");

  d.SetText(IDC_ORD_WORD, "long");
  d.SetText(IDC_ORD_EXPLANATION, std::string(30010, 'x'));
  d.Click(IDC_ORD_AFTER);
  lines = Lines("enoliste.dat");
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[53], std::string(30006, 'x'));
}

// A data path that exists but is no readable file is never replaced.
TEST_F(Dictionary, UnreadableFileIsNeverReplaced) {
  // A directory at the file's path cannot be read as lines. The list shows one item, the
  // unreadable note, and After only raises a box whose text starts with READ ERROR (rfind from 0
  // is a prefix test).
  fs::remove(data_.Atomdata() / "enoliste.dat");
  fs::create_directory(data_.Atomdata() / "enoliste.dat");
  DialogDriver d("ORDLISTE");
  ASSERT_TRUE(d.Ok());
  const std::vector<std::string> note = {UnreadableFileText(IsEnglish())};
  EXPECT_EQ(d.Items(IDC_ORD_LIST), note);
  d.SetText(IDC_ORD_WORD, "acid");
  d.Click(IDC_ORD_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("READ ERROR", 0), 0u);
  EXPECT_TRUE(fs::is_directory(data_.Atomdata() / "enoliste.dat"));
  EXPECT_EQ(d.Items(IDC_ORD_LIST), note);
}

// True when the bytes hold a UTF-8 sequence of two to four bytes (the shipped
// files are Windows-1252, where such pairs are no Norwegian text).
bool HasUtf8Sequence(const std::string& s) {
  // Looks for a lead byte 0xC2 to 0xF4 followed by a continuation byte 0x80 to 0xBF. The pair 0xC3
  // 0xA6 is found; 0xF8 followed by 's' (0x73) is not.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    unsigned char c = s[i], n = s[i + 1];
    if (c >= 0xC2 && c <= 0xF4 && n >= 0x80 && n <= 0xBF) return true;
  }
  return false;
}

std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& ch : out) {
    unsigned char c = ch;
    // Folds case for the duplicate check. ASCII 'A' to 'Z' and bytes 0xC0 to 0xDE except 0xD7 get
    // 32 added, so "ACID" and "acid" fold alike and 0xC6 becomes 0xE6. All other bytes stay.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ch = static_cast<char>(c + 32);
  }
  return out;
}

TEST(ShippedDictionary, BothFilesAreWholeAndAlike) {
  size_t counts[2] = {0, 0};
  const char* names[2] = {"enoliste.dat", "nooliste.dat"};
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(names[f]);
    // Reads the shipped files from VALDRO_DATS_DIR, not the test's copy.
    fs::path path = fs::path(VALDRO_DATS_DIR) / "datfiles/atomdata" / names[f];
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(HasUtf8Sequence(bytes));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLines(path.string(), lines));
    ASSERT_EQ(lines.back(), "\\");
    // Every record: the marker and nine lines, after the comment lines that
    // name the sources.
    size_t first = 0;
    while (first < lines.size() && !IsMarkerLine(lines[first])) ++first;
    // At least one comment line must come before the first marker. Records are ten lines and the
    // file ends with one marker, so the lines after the comments, less one, are a multiple of ten:
    // with first 3 and two records the file has 24 lines, and 24 - 3 - 1 = 20.
    ASSERT_GT(first, 0u);
    ASSERT_EQ((lines.size() - first - 1) % 10, 0u);
    for (size_t i = first; i < lines.size(); i += 10) EXPECT_EQ(lines[i], "\\") << i;
    RecordFile file;
    file.SetLines(lines);
    counts[f] = file.RecordCount();
    std::set<std::string> seen;
    for (size_t k = 0; k < file.RecordCount(); ++k) {
      const std::vector<std::string>& r = file.Fields(k);
      // Each record has nine fields laid out as Entry lays them out: the word, an empty line, an
      // explanation of at most 30006 bytes and six empty lines. Folded words must be unique,
      // matching the dialog's refusal of duplicates regardless of case.
      ASSERT_EQ(r.size(), 9u) << k;
      SCOPED_TRACE(r[0]);
      EXPECT_FALSE(r[0].empty());
      EXPECT_TRUE(r[1].empty());
      EXPECT_FALSE(r[2].empty());
      EXPECT_LE(r[2].size(), 30006u);
      for (int i = 3; i < 9; ++i) EXPECT_TRUE(r[i].empty());
      EXPECT_TRUE(seen.insert(Folded(r[0])).second) << "duplicate word";
    }
  }
  // The English list holds at least 250 words, and the Norwegian list holds the same number.
  EXPECT_GE(counts[0], 250u);
  EXPECT_EQ(counts[0], counts[1]);
}

}  // namespace
