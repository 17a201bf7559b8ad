// The risk and safety data sheet: splitting and packing its sections, the
// hazard symbol codes, the HTML export of a fixture record, and the data
// sheet and phrase lists windows driven headless on copies of the shipped
// lists.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "database/plakat.h"
#include "platform/app.h"
#include "readfault.h"
#include "shell/recordeditor.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

std::string Sheet(const std::vector<std::string>& sections) {
  std::string text;
  for (const std::string& s : sections) text += s + "|";
  return text;
}

std::string ReadAll(const fs::path& path) {
  std::string bytes;
  ReadFileBytes(path.string(), bytes);
  return bytes;
}

// ---- Sections and codes ------------------------------------------------------------

TEST(DataSheetSections, SplitGivesEachSectionItsField) {
  DataSheetSections ten =
      SplitDataSheetText(Sheet({"a", "R10\r\nR11", "c", "d", "e", "f", "g", "h", "i", "j"}));
  EXPECT_EQ(ten[0], "a");
  EXPECT_EQ(ten[1], "R10\r\nR11");
  EXPECT_EQ(ten[9], "j");
  // Three sections fill three fields and empty the other seven.
  DataSheetSections three = SplitDataSheetText("x|y|z|");
  EXPECT_EQ(three[2], "z");
  for (int k = 3; k < 10; ++k) EXPECT_EQ(three[k], "") << k;
  // A last section without its "|" still loads.
  EXPECT_EQ(SplitDataSheetText("x|y")[1], "y");
  // Blanks only: no content, every field empty.
  DataSheetSections blank = SplitDataSheetText("   ");
  for (const std::string& s : blank) EXPECT_EQ(s, "");
}

TEST(DataSheetSections, PackingReplacesBarsAndDropsWhatPassesTheLimit) {
  DataSheetSections fields;
  fields[3] = "A|B";
  PackedDataSheet packed = PackDataSheetSections(fields);
  EXPECT_EQ(packed.text, "|||A#B|||||||");
  EXPECT_EQ(packed.warning, DATASHEET_BAR_REPLACED);

  // Counted: line feeds + 1 + length per section. 20000 + 1 fits; a second
  // 20000 does not and is dropped; a small later section still fits.
  DataSheetSections big;
  big[0] = std::string(20000, 'a');
  big[1] = std::string(20000, 'b');
  big[2] = "kort";
  big[4] = std::string(9993, 'c');  // 20001 + 5 + 1 + 9994 passes 29999
  packed = PackDataSheetSections(big);
  EXPECT_EQ(packed.warning, DATASHEET_SECTION_REMOVED);
  EXPECT_TRUE(packed.removed[1]);
  EXPECT_FALSE(packed.removed[2]);
  EXPECT_TRUE(packed.removed[4]);
  EXPECT_TRUE(packed.text == std::string(20000, 'a') + "||kort||||||||");
  big[4] = std::string(9991, 'c');  // exactly 29999: kept
  EXPECT_FALSE(PackDataSheetSections(big).removed[4]);

  // Line feeds count once more each; with a "|" as well the warning is 3.
  big[1] = "x|y\r\n";
  big[4] = std::string(9993, 'c');
  packed = PackDataSheetSections(big);
  EXPECT_EQ(packed.warning, DATASHEET_BOTH);
  EXPECT_FALSE(packed.removed[1]);
}

TEST(DataSheetSections, HazardCodesOfListEntries) {
  const struct {
    const char* entry;
    const char* code;
    const char* stored;
  } cases[] = {
      {"T+-Meget giftig", "T+", "Tx"},
      {"Xn-Helseskadelig", "Xn", "Xn"},
      {"C-Etsende", "C", "C"},
      {"F+-Ekstremt brannfarlig", "F+", "Fx"},
      {"Ingen faresymbol", "", ""},
      {"ABC-x", "", ""},
      {"-x", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HazardEntryCode(c.entry), c.code) << c.entry;
    EXPECT_EQ(StoredHazardCode(HazardEntryCode(c.entry)), c.stored) << c.entry;
  }
}

// ---- HTML export ----------------------------------------------------------------------

TEST(DataSheetHtml, FormulaCountsAreSubscripts) {
  const struct {
    const char* formula;
    const char* html;
  } cases[] = {
      {"H2SO4", "H</BIG><SUB>2</SUB><BIG>SO</BIG><SUB>4</SUB><BIG>"},
      {"Ca(OH)2", "Ca(OH)</BIG><SUB>2</SUB><BIG>"},
      {"CuSO4*5H2O", "CuSO</BIG><SUB>4</SUB><BIG>*5H</BIG><SUB>2</SUB><BIG>O"},
      {"2H2O", "2H</BIG><SUB>2</SUB><BIG>O"},
      {"H[2]2O", "H[2]</BIG><SUB>2</SUB><BIG>O"},
      {"C1.5H3", "C</BIG><SUB>1.5</SUB><BIG>H</BIG><SUB>3</SUB><BIG>"},
      {"A<2&", "A&lt;2&amp;"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlFormula(c.formula), c.html) << c.formula;
}

TEST(DataSheetHtml, OnlyPlainShortNamesAreWritten) {
  for (const char* name : {"abc", "A-1_b", "compund", "x"}) EXPECT_TRUE(IsValidHtmlBaseName(name)) << name;
  for (const char* name : {"", "../a", "..\\x", "a b", "a.b", "abcdefgh", "a/b", "\xE6rt"})
    EXPECT_FALSE(IsValidHtmlBaseName(name)) << name;
}

class HtmlExport : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Folder());
    slots_ = RecordSlotArray{};
    slots_[CHEM_NAME] = "SVOVELSYRE";
    slots_[CHEM_FORMULA] = "H2SO4";
    slots_[CHEM_DATA_SHEET_NUMBER] = "12";
    slots_[CHEM_REVISED] = "2026-12-14";
    slots_[CHEM_HEALTH_HAZARD] = "T+";
    slots_[CHEM_FIRE_HAZARD] = "x";  // small letter: no picture
    slots_[CHEM_ENVIRONMENT_HAZARD] = "N";
    slots_[CHEM_CAS_NUMBER] = "7664-93-9";
    slots_[CHEM_FORMULA_MASS] = "98.079483";
    slots_[CHEM_MELTING_POINT_PREFIX] = "ca.";  // without a melting point: empty cell
    slots_[CHEM_BOILING_POINT] = "337";
    slots_[CHEM_VAPOUR_PRESSURE] = "0.0001";
    slots_[CHEM_VAPOUR_PRESSURE_TEMPERATURE] = "20";
    slots_[CHEM_DENSITY] = "1.83";
    slots_[CHEM_PERMITTIVITY] = "100";  // without its temperature: empty cell
    slots_[CHEM_SOLUBILITY] = "blandbar";
    slots_[CHEM_SOLUBILITY_TEMPERATURE] = "20";
    slots_[CHEM_COLOUR] = "fargel\xF8s";
    g_DataSheetText = Sheet(
        {"Lege", "R35 Gir alvorlige etseskader.\r\nR36", "S26", "<5 mg & mer", "", "", "", "", "", "Annet"});
  }
  void TearDown() override { g_DataSheetText.clear(); }
  fs::path Folder() const { return data_.Path() / "dats" / "htmfiles"; }

  TempDataFolder data_{"valdro-html"};
  RecordSlotArray slots_;
};

TEST_F(HtmlExport, BothPagesAsSpecified) {
  ASSERT_EQ(ExportDataSheetHtml(slots_, "abc"), HtmlExportResult::Written);
  const std::string page1 =
      "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"
      "<!-- kommentar --><TITLE>VALDRO DATABLAD</TITLE></HEAD>"
      "<BODY><TABLE BORDER CELLSPACING=\"1\"><TR><TD><SMALL>Datablad nr.12"
      "</SMALL><TD><SMALL>Revidert:2026-12-14"
      "</SMALL></TD></TR><TR><TD ROWSPAN=3><BIG>Navn</BIG><P><BIG>Formel</BIG>"
      "<P><P><BIG>Faresymbol</BIG><P></TD><TD><P ALIGN=Left><BIG><BIG>SVOVELSYRE"
      "</BIG></BIG></TD></TR><TR><TD><P ALIGN=Left><BIG><BIG>H</BIG><SUB>2</SUB><BIG>SO</BIG><SUB>4</SUB><BIG>"
      "</BIG></BIG></TD></TR><TR><TD>"
      "<IMG WIDTH=\"64\" HEIGHT=\"75\" SRC=\"htmutil/Tx.GIF\"><IMG WIDTH=\"64\" HEIGHT=\"75\" SRC=\"htmutil/N.GIF\">"
      "</TD></TR><TR><TD><BIG>R.-setninger</BIG></TD><TD>R35 Gir alvorlige etseskader.<BR>\r\nR36"
      "</TD></TR><TR><TD><BIG>S.-setninger</BIG></TD><TD>S26"
      "</TD></TR><TR><TD><BIG>Helsefare</BIG></TD><TD>&lt;5 mg &amp; mer"
      "</TD></TR><TR><TD><BIG>Brannfare</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>F&oslash;rstehjelp</BIG><P><BIG>"
      "<IMG WIDTH=\"70\" HEIGHT=\"70\" ALIGN=\"Middle\" SRC=\"htmutil/redcross.GIF\"></BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Forebyggende</BIG><P><BIG>tiltak</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Lagring</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Destruering</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Instruksjon til</BIG><P><BIG>helsepersonell</BIG></TD><TD>Lege"
      "</TD></TR><TR><TD><BIG>Annet</BIG></TD><TD>Annet"
      "</TD></TR></TABLE><P><A HREF=\"abc1.htm\">Tekniske data</A><P><P><P><P></BODY></HTML>\r\n";
  EXPECT_EQ(ReadAll(Folder() / "abc.htm"), page1);

  const std::string page2 =
      "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"
      "<!-- kommentar --><TITLE>VALDRO DATABLAD</TITLE></HEAD><BODY>"
      "<TABLE BORDER CELLSPACING=\"1\"><CAPTION><BIG><BIG>Tekniske data</BIG></BIG>"
      "</CAPTION><TR><TD><BIG>Chem. abstr. nr</BIG>.</TD><TD>7664-93-9"
      "</TD></TR><TR><TD><BIG>Alternative navn</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Navn (Eng.)</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Formelmasse</BIG></TD><TD>98.079483 gram/mol"
      "</TD></TR><TR><TD><BIG>Smeltepunkt</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Kokepunkt</BIG></TD><TD> 337 <sup>o</sup>C"
      "</TD></TR><TR><TD><BIG>Damptrykk</BIG></TD><TD> 0.0001 kPa ved 20 <sup>o</sup>C"
      "</TD></TR><TR><TD><BIG>Tetthet (Luft=1)</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Tetthet</BIG></TD><TD> 1.83 kg/dm<sup>3</sup>"
      "</TD></TR><TR><TD><BIG>Flammepunkt</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Brennbar grense i luft</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Relativ permittivitet</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>L&oslash;selighet (vann)</BIG></TD><TD>blandbar ved 20 <sup>o</sup>C"
      "</TD></TR><TR><TD><BIG>L&oslash;sningsmidler</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Farge</BIG></TD><TD>fargel\xF8s"
      "</TD></TR><TR><TD><BIG>Utseende/konsistens</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Lukt</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Giftighet-metode</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Adm. norm</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Threshold limit value (TLV)</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Referanser</BIG></TD><TD>"
      "</TD></TR><TR><TD><BIG>Annet</BIG></TD><TD>"
      "</TD></TR></TABLE><P><A HREF=\"abc.htm\">Tilbake</A></BODY></HTML>\r\n";
  EXPECT_EQ(ReadAll(Folder() / "abc1.htm"), page2);

  // Every <BIG>, <SUB> and <SUP> is closed again, and never before it opens.
  for (const std::string& page : {page1, page2})
    for (const char* tag : {"big", "sub", "sup"}) {
      int open = 0;
      for (size_t i = 0; (i = page.find('<', i)) != std::string::npos; ++i) {
        std::string word;
        for (size_t j = i + 1; j < page.size() && page[j] != '>'; ++j)
          word += static_cast<char>(std::tolower(static_cast<unsigned char>(page[j])));
        if (word == tag) ++open;
        if (word == std::string("/") + tag) {
          EXPECT_GE(--open, 0) << tag << " closed at " << i;
        }
      }
      EXPECT_EQ(open, 0) << tag;
    }
}

TEST_F(HtmlExport, EmptySheetAndPictureCodes) {
  g_DataSheetText.clear();
  slots_[CHEM_HEALTH_HAZARD] = "Tx";
  slots_[CHEM_FIRE_HAZARD] = "F/";  // not letters and digits: no picture
  slots_[CHEM_ENVIRONMENT_HAZARD] = "3";
  ASSERT_EQ(ExportDataSheetHtml(slots_, "e"), HtmlExportResult::Written);
  std::string page = ReadAll(Folder() / "e.htm");
  EXPECT_NE(page.find("<TD><IMG WIDTH=\"64\" HEIGHT=\"75\" SRC=\"htmutil/Tx.GIF\"></TD>"), std::string::npos);
  EXPECT_EQ(page.find("F/"), std::string::npos);
  EXPECT_NE(page.find("<BIG>R.-setninger</BIG></TD><TD></TD>"), std::string::npos);
  EXPECT_NE(page.find("<BIG>Annet</BIG></TD><TD></TD>"), std::string::npos);
}

TEST_F(HtmlExport, RefusedNamesWriteNothingAnywhere) {
  for (const char* name : {"../a", "..\\x", "a b", "a.b", "abcdefgh", ""}) {
    EXPECT_EQ(ExportDataSheetHtml(slots_, name), HtmlExportResult::BadName) << name;
  }
  std::vector<fs::path> written;
  for (const auto& entry : fs::recursive_directory_iterator(data_.Path()))
    if (entry.is_regular_file()) written.push_back(entry.path());
  EXPECT_TRUE(written.empty()) << written.front();
}

// One export reads the HTML folder once: its lookups of names not there as
// written and the writer's look for unfinished sets share that read. The
// next click reads it afresh, so a page another user made a moment before,
// in capitals, that links to the pair is found.
TEST_F(HtmlExport, AnExportReadsTheFolderOnceAndTheNextAfresh) {
  static int reads = 0;
  g_FileSystemCalls.getdents = [](int fd, void* buffer, unsigned long size) {
    const long n = DefaultFileSystemCalls().getdents(fd, buffer, size);
    if (n == 0) ++reads;  // the end of a read of a folder
    return n;
  };
  const HtmlExportResult first = ExportDataSheetHtml(slots_, "abc");
  const int readsByOne = reads;
  std::ofstream(Folder() / "ABC11.HTM") << "<A HREF=\"abc1.htm\">";
  std::string linking;
  const HtmlExportResult second = ExportDataSheetHtml(slots_, "abc", nullptr, &linking);
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(first, HtmlExportResult::Written);
  EXPECT_EQ(readsByOne, 1);
  EXPECT_EQ(second, HtmlExportResult::LinkedElsewhere);
  EXPECT_EQ(linking, "abc11.htm");
}

// The pages declare the charset they are written in, and a section's line
// breaks come back when the page is read.
TEST_F(HtmlExport, PagesDeclareTheirCharsetAndKeepLineBreaks) {
  const std::string health = "GENERELT> Etsende.\r\n\xD8YE> Skyll med vann.\r\nSVELGING> Drikk vann.";
  g_DataSheetText = Sheet({"", "R35", "", health, "", "a\ab\nc\rd", "", "", "", ""});
  ASSERT_EQ(ExportDataSheetHtml(slots_, "abc"), HtmlExportResult::Written);
  for (const char* page : {"abc.htm", "abc1.htm"})
    EXPECT_NE(ReadAll(Folder() / page)
                  .find("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"),
              std::string::npos)
        << page;
  // The cell's text read back: each <BR> with its line break is a line break.
  auto cell = [&](const std::string& label) {
    const std::string page = ReadAll(Folder() / "abc.htm");
    const std::string open = "<BIG>" + label + "</BIG></TD><TD>";
    const size_t start = page.find(open) + open.size();
    std::string text = page.substr(start, page.find("</TD>", start) - start);
    for (size_t at; (at = text.find("<BR>\r\n")) != std::string::npos;) text.replace(at, 6, "\r\n");
    return text;
  };
  EXPECT_EQ(cell("Helsefare"), HtmlEscape(health));
  EXPECT_EQ(cell("F&oslash;rstehjelp</BIG><P><BIG><IMG WIDTH=\"70\" HEIGHT=\"70\" ALIGN=\"Middle\" "
                 "SRC=\"htmutil/redcross.GIF\">"),
            "a\r\nb\r\nc\r\nd");  // the stored BEL, a lone LF and a lone CR alike
}

// A page is replaced only when written whole; a failure is reported with its
// cause and leaves the earlier pages byte for byte.
TEST_F(HtmlExport, AFailedWriteKeepsTheEarlierPagesAndSaysWhy) {
  ASSERT_EQ(ExportDataSheetHtml(slots_, "abc"), HtmlExportResult::Written);
  const std::string page1 = ReadAll(Folder() / "abc.htm");
  const std::string page2 = ReadAll(Folder() / "abc1.htm");
  slots_[CHEM_NAME] = "ANNET";
  g_FileSystemCalls.fsync = [](int) {
    errno = ENOSPC;
    return -1;
  };
  FileFailure why = FileFailure::None;
  const HtmlExportResult result = ExportDataSheetHtml(slots_, "abc", &why);
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(result, HtmlExportResult::WriteFailed);
  EXPECT_EQ(why, FileFailure::DiskFull);
  EXPECT_EQ(ReadAll(Folder() / "abc.htm"), page1);
  EXPECT_EQ(ReadAll(Folder() / "abc1.htm"), page2);
  EXPECT_FALSE(fs::exists(Folder() / "tmp.dat"));

  // The disk fills between the two pages, or the second page's rename
  // fails: the pages link to each other, so both stay as they were.
  struct Case {
    const char* what;
    FileSystemCalls calls;
    FileFailure want;
  };
  static int flushes = 0;
  FileSystemCalls fullAtSecond = DefaultFileSystemCalls();
  fullAtSecond.fsync = [](int fd) {
    if (++flushes == 1) return DefaultFileSystemCalls().fsync(fd);
    errno = ENOSPC;
    return -1;
  };
  FileSystemCalls secondRenameFails = DefaultFileSystemCalls();
  secondRenameFails.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
    if (std::string(to).find("abc.htm") != std::string::npos) {
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  for (const Case& t : {Case{"disk full at the second page", fullAtSecond, FileFailure::DiskFull},
                        Case{"second rename fails", secondRenameFails, FileFailure::DiskError}}) {
    SCOPED_TRACE(t.what);
    flushes = 0;
    g_FileSystemCalls = t.calls;
    EXPECT_EQ(ExportDataSheetHtml(slots_, "abc", &why), HtmlExportResult::WriteFailed);
    g_FileSystemCalls = DefaultFileSystemCalls();
    EXPECT_EQ(why, t.want);
    EXPECT_EQ(ReadAll(Folder() / "abc.htm"), page1);
    EXPECT_EQ(ReadAll(Folder() / "abc1.htm"), page2);
    for (const auto& entry : fs::directory_iterator(Folder()))
      EXPECT_EQ(entry.path().extension(), ".htm") << entry.path();  // no scratch or backup left
  }

  // Without the folder nothing is written, and that is a failure too.
  fs::remove_all(Folder());
  EXPECT_EQ(ExportDataSheetHtml(slots_, "abc", &why), HtmlExportResult::WriteFailed);
  EXPECT_EQ(why, FileFailure::NoFolder);
  EXPECT_FALSE(fs::exists(Folder()));
}

// A name whose pages would replace a page another sheet links to is refused:
// "ab1.htm" is the technical page of the sheet "ab", and "a1.htm" the data
// sheet of the sheet "a1".
TEST_F(HtmlExport, ANameThatWouldReplaceAnotherSheetsPageIsRefused) {
  struct Case {
    const char* first;
    const char* second;
    const char* linking;
  };
  for (const Case& t :
       {Case{"ab", "ab1", "ab.htm"}, Case{"a1", "a", "a11.htm"}, Case{"AB", "ab1", "ab.htm"}}) {
    SCOPED_TRACE(t.second);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    slots_[CHEM_NAME] = "ETANOL";
    ASSERT_EQ(ExportDataSheetHtml(slots_, t.first), HtmlExportResult::Written);
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(Folder()))
      before[entry.path().filename().string()] = ReadAll(entry.path());
    slots_[CHEM_NAME] = "METANOL";
    std::string linking;
    EXPECT_EQ(ExportDataSheetHtml(slots_, t.second, nullptr, &linking), HtmlExportResult::LinkedElsewhere);
    EXPECT_EQ(linking, t.linking);
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(Folder()))
      after[entry.path().filename().string()] = ReadAll(entry.path());
    EXPECT_EQ(after, before);
    // The sheet's own name may be used again.
    EXPECT_EQ(ExportDataSheetHtml(slots_, t.first), HtmlExportResult::Written);
  }
}

// ---- The shipped pictures ----------------------------------------------------------------

TEST(DataSheetPictures, EveryPictureIsAGifOfItsSize) {
  const fs::path dir = fs::path(VALDRO_DATS_DIR) / "htmfiles" / "htmutil";
  const struct {
    const char* name;
    int width, height;
  } pictures[] = {{"Tx", 64, 75}, {"T", 64, 75},  {"Xn", 64, 75},      {"Xi", 64, 75},
                  {"C", 64, 75},  {"Fx", 64, 75}, {"F", 64, 75},       {"O", 64, 75},
                  {"E", 64, 75},  {"N", 64, 75},  {"redcross", 70, 70}};
  for (const auto& p : pictures) {
    std::string bytes = ReadAll(dir / (std::string(p.name) + ".GIF"));
    ASSERT_GE(bytes.size(), 10u) << p.name;
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a") << p.name;
    auto word = [&](size_t at) {
      return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    };
    EXPECT_EQ(word(6), p.width) << p.name;
    EXPECT_EQ(word(8), p.height) << p.name;
  }
}

// ---- The windows ------------------------------------------------------------------------

class DataSheetWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    fs::create_directories(FastEdit());
    fs::copy(fs::path(VALDRO_DATS_DIR) / "datfiles" / "fastedit", FastEdit(), fs::copy_options::recursive);
    SetMessageBoxHook([this](const MessageBoxCall& call) {
      boxes_.push_back(call);
      return IDOK;
    });
  }
  void TearDown() override {
    if (g_QuickEditWindow) g_QuickEditWindow->DestroyWindow();
    if (g_DataSheetWindow) g_DataSheetWindow->DestroyWindow();
    ProcessPendingEvents();
    SetMessageBoxHook(nullptr);
    g_DataSheetText.clear();
    g_PhraseText.clear();
  }
  fs::path FastEdit() const { return data_.Path() / "dats" / "datfiles" / "fastedit"; }
  void WriteList(const char* file, const std::vector<std::string>& lines) {
    std::ofstream out(FastEdit() / file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  std::vector<std::string> ListFile(const char* file) {
    std::vector<std::string> lines;
    ReadLines((FastEdit() / file).string(), lines);
    return lines;
  }
  static std::string Field(int section) {
    return g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[section]);
  }
  // The data sheet showing `sheet`, and the quick edit on the risk phrases.
  static Cwm_PLAKATDlg* RiskPhrasesOver(const std::string& sheet) {
    g_DataSheetText = sheet;
    if (!ShowDataSheet(nullptr)) return nullptr;
    g_PhraseSection = 1;
    return RunQuickEditDialog(nullptr);
  }

  TempDataFolder data_{"valdro-datasheet"};
  GlobalGuard<std::string> health_{g_HealthHazardSymbol, ""};
  GlobalGuard<std::string> fire_{g_FireHazardSymbol, ""};
  GlobalGuard<std::string> environment_{g_EnvironmentHazardSymbol, ""};
  GlobalGuard<int> section_{g_PhraseSection, 1};
  GlobalGuard<int> pending_{g_PhraseTransferPending, 0};
  std::vector<MessageBoxCall> boxes_;
};

TEST_F(DataSheetWindows, SectionsLoadAndPackThroughTheSharedText) {
  g_DataSheetText = Sheet({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  Cwm_DatabladDlg* w = ShowDataSheet(nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(g_DataSheetState, DATASHEET_IDLE);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Field(k), std::to_string(k));
  // No symbol: the lists' entries without a code are chosen.
  EXPECT_EQ(w->GetDlgItemText(IDC_DB_HEALTH_LIST), "Ingen faresymbol");

  // A "|" typed in a field is packed as "#"; the field keeps it.
  w->SetDlgItemText(kDataSheetFieldIds[3], "A|B");
  w->OnActivate(WA_INACTIVE);
  EXPECT_EQ(g_DataSheetText, Sheet({"0", "1", "2", "A#B", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(g_DataSheetWarning, DATASHEET_BAR_REPLACED);
  EXPECT_EQ(Field(3), "A|B");

  // The database window loads another record: three sections.
  g_DataSheetText = "x|y|z|";
  g_DataSheetState = DATASHEET_LOAD;
  EXPECT_EQ(ShowDataSheet(nullptr), w);  // the same window, brought forward
  EXPECT_EQ(g_DataSheetState, DATASHEET_IDLE);
  EXPECT_EQ(Field(2), "z");
  for (int k = 3; k < 10; ++k) EXPECT_EQ(Field(k), "") << k;

  // The template button: health hazard, first aid and disposal.
  w->OnCommand(IDC_DB_TEMPLATES, NOTIFY_CLICKED);
  EXPECT_EQ(Field(3), "GENERELT> \xD8YE> SVELGING> INN\xC5NDING> HUDKONTAKT>");
  EXPECT_EQ(Field(5), "\xD8YE> SVELGING> INN\xC5NDING> HUDKONTAKT>");
  EXPECT_EQ(Field(8), "AVFALLSGRUPPE> SPILL/S\xD8L>");
  EXPECT_EQ(Field(0), "");
  EXPECT_EQ(g_DataSheetText, Sheet({"", "", "", Field(3), "", Field(5), "", "", Field(8), ""}));

  // Closing packs what was typed and leaves no window.
  w->SetDlgItemText(kDataSheetFieldIds[9], "sist");
  w->OnCommand(IDC_CANCEL, NOTIFY_CLICKED);
  ProcessPendingEvents();
  EXPECT_EQ(g_DataSheetWindow, nullptr);
  EXPECT_EQ(g_DataSheetState, DATASHEET_NO_WINDOW);
  EXPECT_EQ(SplitDataSheetText(g_DataSheetText)[9], "sist");
}

// A symbol list that is there but cannot be read (a folder of its name)
// says so once, with its reason and name; the other lists fill as ever.
TEST_F(DataSheetWindows, AnUnreadableSymbolListSaysSo) {
  fs::remove(FastEdit() / "fsyhelse.dat");
  fs::create_directory(FastEdit() / "fsyhelse.dat");
  Cwm_DatabladDlg* w = ShowDataSheet(nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetDlgItem(IDC_DB_HEALTH_LIST)->GetCount(), 0);
  EXPECT_GT(w->GetDlgItem(IDC_DB_FIRE_LIST)->GetCount(), 0);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "LESEFEIL\n\nDatafilen kunne ikke leses:\nen mappe, et r\xF8r eller en enhet har filens navn.\n"
            "Filen er uendret; ingenting fra den vises.\n\ndats\\datfiles\\fastedit\\fsyhelse.dat");
  EXPECT_EQ(boxes_[0].caption, "VALDRO Studie");
  w->OnActivate(WA_INACTIVE);
  w->OnActivate(WA_ACTIVE);
  EXPECT_EQ(boxes_.size(), 1u);
}

// Pick lists of more lines than a list holds show their first
// kListRowLimit and say so in one box, for the first of them.
TEST_F(DataSheetWindows, PickListsOfMoreLinesThanAListHoldsSayItOnce) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k <= kListRowLimit; ++k) lines.push_back("X" + std::to_string(k) + "-Symbol");
  WriteList("fsyhelse.dat", lines);
  WriteList("fsymiljo.dat", lines);
  Cwm_DatabladDlg* w = ShowDataSheet(nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(static_cast<std::size_t>(w->GetDlgItem(IDC_DB_HEALTH_LIST)->GetCount()), kListRowLimit);
  EXPECT_EQ(static_cast<std::size_t>(w->GetDlgItem(IDC_DB_ENVIRONMENT_LIST)->GetCount()), kListRowLimit);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "LISTEN ER AVKORTET\n\nListen viser bare de f\xF8rste 20000\nav sine 20001 "
            "oppf\xF8ringer fra filen nedenfor.\n\ndats\\datfiles\\fastedit\\fsyhelse.dat");
  EXPECT_EQ(boxes_[0].caption, "VALDRO Studie");
}

TEST_F(DataSheetWindows, PickListsStoreAndFindTheCodes) {
  Cwm_DatabladDlg* w = ShowDataSheet(nullptr);
  ASSERT_NE(w, nullptr);
  VControl* health = w->GetDlgItem(IDC_DB_HEALTH_LIST);
  health->UserSelect(0);  // "T+-Meget giftig"
  EXPECT_EQ(g_HealthHazardSymbol, "Tx");
  VControl* fire = w->GetDlgItem(IDC_DB_FIRE_LIST);
  fire->UserSelect(0);
  EXPECT_EQ(g_FireHazardSymbol, "Fx");
  w->GetDlgItem(IDC_DB_ENVIRONMENT_LIST)->UserSelect(0);
  EXPECT_EQ(g_EnvironmentHazardSymbol, "N");

  // A record with Tx and O selects those entries again.
  g_HealthHazardSymbol = "Tx";
  g_FireHazardSymbol = "O";
  g_EnvironmentHazardSymbol = "";
  health->SetCurSel(3);
  w->OnActivate(WA_ACTIVE);
  EXPECT_EQ(health->GetCurSel(), 0);
  EXPECT_EQ(fire->GetItemText(fire->GetCurSel()), "O-Oksiderende");
  EXPECT_EQ(w->GetDlgItemText(IDC_DB_ENVIRONMENT_LIST), "Ingen faresymbol");
}

TEST_F(DataSheetWindows, PhraseListsJoinAddAndRemove) {
  WriteList("hfare.dat", {"en ", "to ", "tre ", "fire ", "fem "});
  g_PhraseSection = 3;
  Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->IsDlgButtonChecked(IDC_QE_HEALTH), 1);
  VControl* list = q->GetDlgItem(IDC_QE_LIST);
  ASSERT_EQ(list->GetCount(), 5);

  // Second, then first: the preview holds them in list order, each on a
  // line of its own.
  list->UserSelect(1);
  list->UserSelect(0);
  EXPECT_EQ(q->GetDlgItemText(IDC_QE_PREVIEW), "en \r\nto ");
  EXPECT_EQ(g_PhraseText, "en \r\nto ");

  // Adding needs exactly one selected phrase.
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "ny ");
  q->OnCommand(IDC_QE_AFTER, NOTIFY_CLICKED);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!");
  EXPECT_EQ(boxes_[0].caption, "VALDRO Studio");
  EXPECT_EQ(ListFile("hfare.dat").size(), 5u);

  // "Etter" on the third of five: six lines, the new one at index 3.
  list->SetItemSel(-1, false);
  list->UserSelect(2);
  q->OnCommand(IDC_QE_AFTER, NOTIFY_CLICKED);
  std::vector<std::string> expected = {"en ", "to ", "tre ", "ny ", "fire ", "fem "};
  EXPECT_EQ(ListFile("hfare.dat"), expected);
  EXPECT_EQ(list->GetSelCount(), 0);

  // "Før" on the first; then removing the first two.
  list->UserSelect(0);
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "null ");
  q->OnCommand(IDC_QE_BEFORE, NOTIFY_CLICKED);
  EXPECT_EQ(ListFile("hfare.dat").front(), "null ");
  list->UserSelect(0);
  list->UserSelect(1);
  q->OnCommand(IDC_QE_REMOVE, NOTIFY_CLICKED);
  expected = {"to ", "tre ", "ny ", "fire ", "fem "};
  EXPECT_EQ(ListFile("hfare.dat"), expected);
  EXPECT_EQ(q->GetDlgItemText(IDC_QE_PREVIEW), "");

  // A phrase stores no control character, as a record editor's field does;
  // DEL, which the field shows, stays.
  list->UserSelect(0);
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "n\x01y\x1B\x7F");
  q->OnCommand(IDC_QE_BEFORE, NOTIFY_CLICKED);
  EXPECT_EQ(ListFile("hfare.dat").front(), "ny\x7F");
  EXPECT_EQ(list->GetItemText(0), "ny\x7F");

  // Another category loads its own file and section.
  q->GetDlgItem(IDC_QE_SAFETY)->UserClick();
  EXPECT_EQ(q->IsDlgButtonChecked(IDC_QE_HEALTH), 0);
  EXPECT_EQ(g_PhraseSection, 2);
  EXPECT_EQ(list->GetItemText(0).substr(0, 3), "S1 ");
}

// A rewrite that fails leaves the file as it was, and the list with it, as
// the box says: the list is not read again from a folder that has gone. The
// typed phrase and the selection stay, so the same click saves once the
// cause is mended.
TEST_F(DataSheetWindows, AFailedRewriteLeavesTheListAsItWas) {
  struct Cause {
    const char* what;
    FileFailure why;
    std::function<void(const fs::path& folder)> make;
    std::function<void(const fs::path& folder)> mend;
  };
  const Cause causes[] = {
      // The scratch file cannot be flushed: the disk is full.
      {"disk full", FileFailure::DiskFull,
       [](const fs::path&) {
         g_FileSystemCalls.fsync = [](int) {
           errno = ENOSPC;
           return -1;
         };
       },
       [](const fs::path&) { g_FileSystemCalls = DefaultFileSystemCalls(); }},
      {"folder removed", FileFailure::NoFolder, [](const fs::path& folder) { fs::remove_all(folder); },
       [](const fs::path& folder) { fs::create_directories(folder); }},
  };
  for (const Cause& cause : causes) {
    for (bool add : {false, true}) {
      SCOPED_TRACE(std::string(cause.what) + (add ? " add" : " remove"));
      fs::create_directories(FastEdit());
      const std::string raw = ReadAll(FastEdit() / "rsetn.dat");
      const std::vector<std::string> shipped = SplitLines(raw);
      ASSERT_GT(shipped.size(), 3u);
      g_PhraseSection = 1;
      Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
      ASSERT_NE(q, nullptr);
      VControl* list = q->GetDlgItem(IDC_QE_LIST);
      ASSERT_EQ(list->GetCount(), static_cast<int>(shipped.size()));
      cause.make(FastEdit());
      boxes_.clear();
      list->UserSelect(2);
      q->SetDlgItemText(IDC_QE_NEW_PHRASE, "ny ");
      q->OnCommand(add ? IDC_QE_AFTER : IDC_QE_REMOVE, NOTIFY_CLICKED);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text.rfind(WriteFailedText(false, cause.why), 0), 0u) << boxes_[0].text;
      EXPECT_NE(boxes_[0].text.find("Filen og listen er uendret."), std::string::npos);
      ASSERT_EQ(list->GetCount(), static_cast<int>(shipped.size()));
      EXPECT_EQ(list->GetItemText(3), shipped[3].substr(0, 253));
      EXPECT_EQ(list->GetSelCount(), 1);
      EXPECT_TRUE(list->GetItemSel(2));
      EXPECT_EQ(g_PhraseText, shipped[2]);
      EXPECT_EQ(q->GetDlgItemText(IDC_QE_NEW_PHRASE), "ny ");

      // Mended, the same click is written.
      cause.mend(FastEdit());
      if (!fs::exists(FastEdit() / "rsetn.dat"))
        std::ofstream(FastEdit() / "rsetn.dat", std::ios::binary) << raw;
      boxes_.clear();
      q->OnCommand(add ? IDC_QE_AFTER : IDC_QE_REMOVE, NOTIFY_CLICKED);
      EXPECT_TRUE(boxes_.empty()) << boxes_[0].text;
      std::vector<std::string> want = shipped;
      if (add)
        want.insert(want.begin() + 3, "ny ");
      else
        want.erase(want.begin() + 2);
      EXPECT_EQ(ListFile("rsetn.dat"), want);
      std::ofstream(FastEdit() / "rsetn.dat", std::ios::binary | std::ios::trunc) << raw;
      q->DestroyWindow();
      ProcessPendingEvents();
    }
  }
}

// Another program changes a phrase list while it is shown: an edit here
// writes nothing, says so, and the list shows the file as it now is, so
// that the other program's added phrase is kept and its removed one does
// not come back.
TEST_F(DataSheetWindows, APhraseListChangedByAnotherProgramIsNotOverwritten) {
  struct Case {
    const char* what;
    std::vector<std::string> other;
  };
  for (const Case& t :
       {Case{"a phrase added", {"R0 ", "R1 ", "R2 ", "B "}}, Case{"a phrase removed", {"R0 ", "R2 "}}}) {
    SCOPED_TRACE(t.what);
    WriteList("lagring.dat", {"R0 ", "R1 ", "R2 "});
    g_PhraseSection = 7;
    Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
    ASSERT_NE(q, nullptr);
    WriteList("lagring.dat", t.other);
    boxes_.clear();
    VControl* list = q->GetDlgItem(IDC_QE_LIST);
    list->UserSelect(0);
    q->SetDlgItemText(IDC_QE_NEW_PHRASE, "A ");
    q->OnCommand(IDC_QE_AFTER, NOTIFY_CLICKED);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, FileChangedText(false));
    EXPECT_EQ(ListFile("lagring.dat"), t.other);
    ASSERT_EQ(list->GetCount(), static_cast<int>(t.other.size()));
    EXPECT_EQ(list->GetItemText(1), t.other[1]);
    // The typed phrase stays and R0 is selected again: the same click adds
    // it to the file as it now is.
    EXPECT_EQ(q->GetDlgItemText(IDC_QE_NEW_PHRASE), "A ");
    EXPECT_EQ(list->GetSelCount(), 1);
    EXPECT_TRUE(list->GetItemSel(0));
    boxes_.clear();
    q->OnCommand(IDC_QE_AFTER, NOTIFY_CLICKED);
    EXPECT_TRUE(boxes_.empty());
    std::vector<std::string> want = t.other;
    want.insert(want.begin() + 1, "A ");
    EXPECT_EQ(ListFile("lagring.dat"), want);
    q->DestroyWindow();
  }
}

// The list shows at most 253 characters of a phrase, but the file keeps
// every phrase the user did not touch exactly as it was read.
TEST_F(DataSheetWindows, PhrasesTheUserDidNotTouchAreWrittenBackAsRead) {
  const std::string longer(300, 'l');
  const std::string longest = std::string(1000, 'm') + " æøå	";
  WriteList("bfare.dat", {"a ", longer, "b ", longest});
  const std::string before = ReadAll(FastEdit() / "bfare.dat");
  g_PhraseSection = 4;
  Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
  ASSERT_NE(q, nullptr);
  VControl* list = q->GetDlgItem(IDC_QE_LIST);
  ASSERT_EQ(list->GetCount(), 4);
  EXPECT_EQ(list->GetItemText(1), longer.substr(0, 253));
  // Selected, the whole phrase goes to the preview.
  list->UserSelect(1);
  EXPECT_EQ(g_PhraseText, longer);

  // A phrase after the first: the file is the old one with one line more.
  list->SetItemSel(-1, false);
  list->UserSelect(0);
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "ny ");
  q->OnCommand(IDC_QE_AFTER, NOTIFY_CLICKED);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ReadAll(FastEdit() / "bfare.dat"), "a \r\nny \r\n" + before.substr(4));
  // Removing the third line ("b ") leaves the long ones whole.
  list->UserSelect(3);
  q->OnCommand(IDC_QE_REMOVE, NOTIFY_CLICKED);
  EXPECT_EQ(ListFile("bfare.dat"), (std::vector<std::string>{"a ", "ny ", longer, longest}));
}

// A phrase list that cannot be read says so, and no edit replaces it.
TEST_F(DataSheetWindows, AnUnreadablePhraseListSaysSoAndIsNeverRewritten) {
  std::vector<std::string> many;
  for (int i = 0; i < 200; ++i) many.push_back("R" + std::to_string(i) + " setning ");
  WriteList("destruer.dat", many);
  const std::string before = ReadAll(FastEdit() / "destruer.dat");
  g_PhraseSection = 8;
  Cwm_PLAKATDlg* q = nullptr;
  {
    ReadFault fault(1000);
    q = RunQuickEditDialog(nullptr);
  }
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "LESEFEIL\n\nFraselisten kunne ikke leses:\ndisken meldte en feil.\nListen kan ikke endres.\n\n"
            "dats\\datfiles\\fastedit\\destruer.dat");
  VControl* list = q->GetDlgItem(IDC_QE_LIST);
  EXPECT_EQ(list->GetCount(), 0);
  // A new phrase cannot be placed; the file stays whole even once it reads.
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "ny ");
  q->OnCommand(IDC_QE_REMOVE, NOTIFY_CLICKED);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text.substr(0, 8), "LESEFEIL");
  EXPECT_EQ(ReadAll(FastEdit() / "destruer.dat"), before);
  EXPECT_EQ(list->GetCount(), 200);  // read again: the list shows the file
}

// A phrase list planted of line ends alone, more lines than a data file can
// have, is refused as unread: no entry a line, and no save over it.
// A phrase list of more lines than a list holds shows its first
// kListRowLimit and says so once; an edit on the rows shown keeps every
// line of the file, and a phrase after the last row shown is listed.
TEST_F(DataSheetWindows, APhraseListOfMoreLinesThanAListHoldsShowsItsFirst) {
  std::vector<std::string> phrases;
  for (std::size_t k = 0; k < kListRowLimit + 2; ++k) phrases.push_back("P" + std::to_string(k));
  WriteList("hfare.dat", phrases);
  g_PhraseSection = 3;
  Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
  ASSERT_NE(q, nullptr);
  VControl* list = q->GetDlgItem(IDC_QE_LIST);
  ASSERT_EQ(static_cast<std::size_t>(list->GetCount()), kListRowLimit);
  EXPECT_EQ(list->GetItemText(list->GetCount() - 1), phrases[kListRowLimit - 1]);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(
      boxes_[0].text.rfind("LISTEN ER AVKORTET\n\nListen viser bare de f\xF8rste 20000\nav sine 20002 ", 0),
      0u);
  q->GetDlgItem(IDC_QE_SAFETY)->UserClick();
  q->GetDlgItem(IDC_QE_HEALTH)->UserClick();
  EXPECT_EQ(boxes_.size(), 1u);

  list->UserSelect(static_cast<int>(kListRowLimit - 1));
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "ny ");
  q->OnCommand(IDC_QE_AFTER, NOTIFY_CLICKED);
  phrases.insert(phrases.begin() + static_cast<std::ptrdiff_t>(kListRowLimit), "ny ");
  EXPECT_EQ(ListFile("hfare.dat"), phrases);
  ASSERT_EQ(static_cast<std::size_t>(list->GetCount()), kListRowLimit + 1);
  EXPECT_EQ(list->GetItemText(list->GetCount() - 1), "ny ");
  list->UserSelect(0);
  q->OnCommand(IDC_QE_REMOVE, NOTIFY_CLICKED);
  phrases.erase(phrases.begin());
  EXPECT_EQ(ListFile("hfare.dat"), phrases);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(DataSheetWindows, APhraseListOfTooManyLinesIsRefusedAsUnread) {
  {
    std::ofstream(FastEdit() / "destruer.dat", std::ios::binary) << std::string(kDataFileLineLimit + 1, '\n');
  }
  g_PhraseSection = 8;
  Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "LESEFEIL\n\nFraselisten kunne ikke leses:\nfilen har flere linjer enn en datafil kan ha (" +
                std::to_string(kDataFileLineLimit) +
                ").\nListen kan ikke endres.\n\ndats\\datfiles\\fastedit\\destruer.dat");
  EXPECT_EQ(q->GetDlgItem(IDC_QE_LIST)->GetCount(), 0);
  q->SetDlgItemText(IDC_QE_NEW_PHRASE, "ny ");
  q->OnCommand(IDC_QE_REMOVE, NOTIFY_CLICKED);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text.substr(0, 8), "LESEFEIL");
  EXPECT_EQ(fs::file_size(FastEdit() / "destruer.dat"), kDataFileLineLimit + 1);
}

// Phrases were joined with nothing between them: the sheet and its page read
// "R35 Gir alvorlige etseskader.R11 Meget brannfarlig.".
TEST_F(DataSheetWindows, PhrasesStayApartOnTheSheetInItsTextAndOnItsPage) {
  WriteList("rsetn.dat", {"R11 Meget brannfarlig.", "R34 Gir etseskader.", "R35 Gir alvorlige etseskader."});
  Cwm_PLAKATDlg* q =
      RiskPhrasesOver(Sheet({"", "R35 Gir alvorlige etseskader.", "", "", "", "", "", "", "", ""}));
  ASSERT_NE(q, nullptr);
  VControl* list = q->GetDlgItem(IDC_QE_LIST);
  list->UserSelect(0);
  list->UserSelect(1);
  EXPECT_EQ(q->GetDlgItemText(IDC_QE_PREVIEW), "R11 Meget brannfarlig.\r\nR34 Gir etseskader.");
  q->OnCommand(IDC_QE_TRANSFER, NOTIFY_CLICKED);
  const std::string apart = "R35 Gir alvorlige etseskader.\r\nR11 Meget brannfarlig.\r\nR34 Gir etseskader.";
  EXPECT_EQ(Field(1), apart);
  // A section that ends in a line break, or holds nothing, takes them as they are.
  g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[2], "S2\r\n");
  g_PhraseSection = 2;
  g_PhraseText = "S26";
  g_PhraseTransferPending = 1;
  g_DataSheetWindow->OnActivate(WA_ACTIVE);
  EXPECT_EQ(Field(2), "S2\r\nS26");
  g_PhraseSection = 3;
  g_PhraseTransferPending = 1;
  g_DataSheetWindow->OnActivate(WA_ACTIVE);
  EXPECT_EQ(Field(3), "S26");

  // Packed for the record, and on the exported page.
  g_DataSheetWindow->OnActivate(WA_INACTIVE);
  EXPECT_EQ(SplitDataSheetText(g_DataSheetText)[1], apart);
  fs::create_directories(data_.Path() / "dats" / "htmfiles");
  RecordSlotArray slots{};
  slots[CHEM_NAME] = "ETANOL";
  ASSERT_EQ(ExportDataSheetHtml(slots, "etanol"), HtmlExportResult::Written);
  EXPECT_NE(
      ReadAll(data_.Path() / "dats" / "htmfiles" / "etanol.htm")
          .find("R35 Gir alvorlige etseskader.<BR>\r\nR11 Meget brannfarlig.<BR>\r\nR34 Gir etseskader."),
      std::string::npos);
}

TEST_F(DataSheetWindows, SectionOutsideTheListsOpensOnRiskPhrases) {
  for (int section : {0, 9}) {
    g_PhraseSection = section;
    Cwm_PLAKATDlg* q = RunQuickEditDialog(nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->IsDlgButtonChecked(IDC_QE_RISK), 1) << section;
    EXPECT_EQ(g_PhraseSection, 1);
    EXPECT_EQ(q->GetDlgItem(IDC_QE_LIST)->GetItemText(0).substr(0, 3), "R1 ");
    q->DestroyWindow();
    ProcessPendingEvents();
    EXPECT_EQ(g_QuickEditWindow, nullptr);
  }
}

TEST_F(DataSheetWindows, TransferredPhrasesLandInTheirSection) {
  Cwm_PLAKATDlg* q = RiskPhrasesOver(Sheet({"", "R10 Brannfarlig. ", "", "", "", "", "", "", "", ""}));
  ASSERT_NE(q, nullptr);
  VControl* list = q->GetDlgItem(IDC_QE_LIST);
  list->UserSelect(10);  // R11
  ASSERT_EQ(g_PhraseText, "R11 Meget brannfarlig. ");
  q->OnCommand(IDC_QE_TRANSFER, NOTIFY_CLICKED);
  EXPECT_EQ(g_PhraseTransferPending, 0);
  EXPECT_EQ(Field(1), "R10 Brannfarlig. \r\nR11 Meget brannfarlig. ");

  // Too much for the data sheet: the box, and nothing is handed over.
  g_DataSheetText = std::string(29990, 'a');
  q->SetDlgItemText(IDC_QE_PREVIEW, "0123456789");
  q->OnCommand(IDC_QE_TRANSFER, NOTIFY_CLICKED);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "TEKSTFELTINNOLD FOR STORT\n\nReduser tekstmengden f\xF8r overf\xF8ring!");
  EXPECT_EQ(g_PhraseTransferPending, 0);
}

}  // namespace
