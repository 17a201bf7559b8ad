// The chemicals database window's data sheet and its HTML export, driven
// headless on a small database written by the test.
#include <gtest/gtest.h>

#include "kjemik1fixture.h"

namespace {

TEST_F(ChemDbWindowTest, HtmlBaseName) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const struct {
    const char* name;
    const char* box;
  } cases[] = {
      {"abcdefgh", "TEGNSTRENGOVERSKRIDELSE:"},
      {"../a", "UGYLDIG FILNAVN:"},
      {"a b", "UGYLDIG FILNAVN:"},
      {"", "UGYLDIG FILNAVN:"},
      {"abc-d_7", ""},
  };
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  for (const auto& c : cases) {
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_HTML_NAME, c.name);
    d.Click(IDC_KDB_HTML_EXPORT);
    EXPECT_EQ(LastBoxTitle(d), c.box) << c.name;
  }
  // Only the sound name was written, from the fields shown.
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(pages)) written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"abc-d_7.htm", "abc-d_71.htm"}));
  std::string page;
  ReadFileBytes((pages / "abc-d_7.htm").string(), page);
  EXPECT_NE(page.find("NATRIUMKLORID"), std::string::npos);
  EXPECT_EQ(Lines(First()).size(), 3u * kChemRecordLines + 1);  // the database is untouched
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The export says when it could not write, and refuses a name whose pages
// would replace a page another sheet links to.
TEST_F(ChemDbWindowTest, HtmlExportFailuresAndLinkedPages) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  // No folder: nothing written, and a box says why.
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  d.Click(IDC_KDB_HTML_EXPORT);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(
      d.MessageBoxes()[0].text.rfind("SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\nmappen finnes ikke.", 0),
      0u)
      << d.MessageBoxes()[0].text;
  // Both pages were refused: both are named.
  EXPECT_TRUE(EndsWith(d.MessageBoxes()[0].text, "\n\ndats\\htmfiles\\ab.htm\ndats\\htmfiles\\ab1.htm"))
      << d.MessageBoxes()[0].text;
  EXPECT_FALSE(fs::exists(pages));

  // A link of only the technical page's name: that page is named, nothing
  // is written and the link's target is untouched.
  fs::create_directories(pages);
  std::ofstream(folder_.Path() / "elsewhere.htm") << "other";
  fs::create_symlink(folder_.Path() / "elsewhere.htm", pages / "compund1.htm");
  d.ClearMessageBoxes();
  d.SetText(IDC_KDB_HTML_NAME, "compund");
  d.Click(IDC_KDB_HTML_EXPORT);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_TRUE(EndsWith(d.MessageBoxes()[0].text, "\n\ndats\\htmfiles\\compund1.htm"))
      << d.MessageBoxes()[0].text;
  EXPECT_FALSE(fs::exists(pages / "compund.htm"));
  EXPECT_EQ(FileBytes(folder_.Path() / "elsewhere.htm"), "other");
  d.SetText(IDC_KDB_HTML_NAME, "ab");

  // NATRIUMKLORID as "ab", then ETANOL as "ab1": refused, ab1.htm stays the
  // first sheet's technical page.
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_HTML_EXPORT);
  EXPECT_TRUE(d.MessageBoxes().empty());
  const std::string technical = FileBytes(pages / "ab1.htm");
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  d.SetText(IDC_KDB_HTML_NAME, "ab1");
  d.Click(IDC_KDB_HTML_EXPORT);
  EXPECT_EQ(LastBoxTitle(d), "FILNAVNET ER I BRUK:");
  EXPECT_NE(d.MessageBoxes().back().text.find("(ab.htm)"), std::string::npos);
  EXPECT_EQ(FileBytes(pages / "ab1.htm"), technical);
  EXPECT_FALSE(fs::exists(pages / "ab11.htm"));
}

// The disk refuses the rename of the data sheet page "ab.htm" (EIO), so
// that the export goes back.
int RenameRefusingTheDataSheet(int fromFolder, const char* from, int toFolder, const char* to) {
  if (std::string(to) == "ab.htm") {
    errno = EIO;
    return -1;
  }
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

// An export whose data sheet page cannot replace the earlier one goes back,
// and the box says that the technical page was written and put back. When
// even that page cannot be put back, the box says that it holds the new
// page and names the hidden file that keeps the earlier one; the next export
// is refused for it while it still cannot be put back, and the window sets
// it right once it can.
TEST_F(ChemDbWindowTest, AFailedHtmlExportSaysWhatBecameOfItsPages) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  static bool putBackFails;
  g_FileSystemCalls.renameat = RenameRefusingTheDataSheet;
  // The backup goes back by an exchange of the two names.
  g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (putBackFails) {
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  };
  const std::string head = "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\n";
  // What the box says of the technical page, its earlier one in the hidden file.
  const auto keptNew = [&] {
    std::string hidden;
    for (const auto& entry : fs::directory_iterator(pages))
      if (entry.path().filename().string().rfind(".ab1.htm.", 0) == 0)
        hidden = entry.path().filename().string();
    EXPECT_TRUE(EndsWith(hidden, ".old")) << hidden;
    return "\nab1.htm har f\xE5tt en ny side som ikke kunne settes tilbake enn\xE5;\n"
           "den forrige er tatt vare p\xE5 i den skjulte filen\ndats\\htmfiles\\" +
           hidden + ",\nsom fors\xF8kes satt tilbake ved neste lagring.\n\n";
  };
  struct Case {
    bool putBackFails;
    std::function<std::string()> box;
  };
  const Case cases[] = {
      {false,
       [&] {
         return head +
                "disken meldte en feil.\nab1.htm ble skrevet, men er satt tilbake som den var.\n\n"
                "dats\\htmfiles\\ab.htm";
       }},
      {true, [&] { return head + "disken meldte en feil." + keptNew() + "dats\\htmfiles\\ab.htm"; }},
  };
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  for (const Case& t : cases) {
    SCOPED_TRACE(t.putBackFails ? "the technical page cannot be put back" : "the technical page is put back");
    putBackFails = t.putBackFails;
    for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, t.box());
    EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
    if (!t.putBackFails) {
      EXPECT_EQ(FileBytes(pages / "ab1.htm"), "old ab1.htm");
      continue;
    }
    EXPECT_NE(FileBytes(pages / "ab1.htm").find("Tekniske data"), std::string::npos);
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, head + "en tidligere lagring av filen kunne ikke settes tilbake." +
                                            keptNew() + "dats\\htmfiles\\ab1.htm");
  }
  g_FileSystemCalls = DefaultFileSystemCalls();
  FinishInterruptedHtmlExports();
  EXPECT_EQ(FileBytes(pages / "ab1.htm"), "old ab1.htm");
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"ab.htm", "ab1.htm"}));
}

// An export whose data sheet page cannot replace the earlier one, its
// technical page removed, or replaced by a link, by another program after
// it was written, as the data sheet page's rename comes: the box says what
// is there now. A page removed gets
// its earlier content back, and the box says so; a link put in its place
// stays, and the box never says that the page was put back or holds the new
// page.
TEST_F(ChemDbWindowTest, AFailedHtmlExportSaysWhatIsThereNow) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  static fs::path technical;
  static bool link;
  technical = pages / "ab1.htm";
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) == "ab.htm") {
      fs::remove(technical);
      if (link) fs::create_symlink("/etc/passwd", technical);
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  const std::string head = "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\ndisken meldte en feil.\n";
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  for (const bool withLink : {false, true}) {
    SCOPED_TRACE(withLink ? "a link in its place" : "removed");
    link = withLink;
    for (const auto& entry : fs::directory_iterator(pages)) fs::remove(entry.path());
    for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string said = withLink ? "ab1.htm ble skrevet, men er siden byttet ut av et annet program;\n"
                                        "den forrige er ikke tatt vare p\xE5."
                                      : "ab1.htm ble skrevet, men er satt tilbake som den var.";
    EXPECT_EQ(d.MessageBoxes()[0].text, head + said + "\n\ndats\\htmfiles\\ab.htm");
    EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
    if (!withLink) {
      EXPECT_EQ(FileBytes(pages / "ab1.htm"), "old ab1.htm");
    }
  }
  g_FileSystemCalls = DefaultFileSystemCalls();
}

// A classmate (here the same process) renames a file of theirs over the
// export's backup of the technical page once it is made (as the next
// backup is made), then over the data sheet page's scratch file just
// before its rename, so that the pair goes back: the box never names their
// file as holding the earlier technical page (it says that page is not
// kept), and their file never ends under a page's name, nor is removed: it
// stays, whole, under each name they put it.
TEST_F(ChemDbWindowTest, ABackupAClassmateExchangedIsNeverNamedAsTheEarlierPage) {
  DialogDriver d("KJEMIKALIEDATABASE");
  static fs::path pages;
  pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  static const auto theirsOver = [](const std::string& name) {
    std::ofstream(pages / "theirs") << "the classmate's file";
    fs::rename(pages / "theirs", pages / name);
  };
  static std::string technicalBackup;
  technicalBackup.clear();
  g_FileSystemCalls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    const int result = DefaultFileSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
    const std::string made = to;
    if (result == 0 && made.rfind(".ab1.htm.", 0) == 0) technicalBackup = made;
    if (result == 0 && made.rfind(".ab.htm.", 0) == 0 && !technicalBackup.empty())
      theirsOver(technicalBackup);
    return result;
  };
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) == "ab.htm") theirsOver(from);
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  d.Click(IDC_KDB_HTML_EXPORT);
  g_FileSystemCalls = DefaultFileSystemCalls();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\net annet vindu eller program endret filen.\n"
            "ab1.htm har f\xE5tt en ny side som ikke kunne settes tilbake;\n"
            "den forrige er ikke tatt vare p\xE5.\n"
            "ab.htm ble skrevet, men er satt tilbake som den var.\n\ndats\\htmfiles\\ab.htm");
  EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
  EXPECT_NE(FileBytes(pages / "ab1.htm").find("ab.htm"), std::string::npos);
  // Named by what they are: the backup's and scratch file's names are new
  // at each export.
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pages)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') {
      left.insert(name);
      continue;
    }
    EXPECT_EQ(FileBytes(entry.path()), "the classmate's file") << name;
    left.insert(name.rfind(".ab1.htm.", 0) == 0 ? "the technical page's backup"
                                                : "the data sheet's scratch file");
  }
  EXPECT_EQ(left, (std::set<std::string>{"ab.htm", "ab1.htm", "the data sheet's scratch file",
                                         "the technical page's backup"}));
}

// An export whose data sheet page cannot replace the earlier one puts the
// technical page back, and a classmate (here the same process) moves that
// page away, or removes it, right after: the earlier page was put back,
// and the box says so and that it is gone from its name since (never that
// it was not kept); moved away, it stands whole under their name.
TEST_F(ChemDbWindowTest, APagePutBackThenMovedAwayIsSaidToBePutBack) {
  DialogDriver d("KJEMIKALIEDATABASE");
  static fs::path pages;
  static bool removed;
  pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  g_FileSystemCalls.renameat = RenameRefusingTheDataSheet;
  g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
    if (result == 0 && std::string(to) == "ab1.htm") MoveAwayOrRemove(pages / to, removed);
    return result;
  };
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "moved away");
    removed = remove;
    for (const auto& entry : fs::directory_iterator(pages)) fs::remove(entry.path());
    for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\ndisken meldte en feil.\n"
              "ab1.htm ble skrevet og satt tilbake som den var, men er siden flyttet eller fjernet av et "
              "annet program.\n\ndats\\htmfiles\\ab.htm");
    EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
    EXPECT_FALSE(fs::exists(pages / "ab1.htm"));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
    const std::set<std::string> expected =
        remove ? std::set<std::string>{"ab.htm"} : std::set<std::string>{"ab.htm", "moved"};
    EXPECT_EQ(left, expected);
    if (!remove) {
      EXPECT_EQ(FileBytes(pages / "moved"), "old ab1.htm");
    }
  }
  g_FileSystemCalls = DefaultFileSystemCalls();
}

// An export whose data sheet page cannot replace the earlier one, and whose
// backup of the technical page is no longer as made (written by the user's
// own hand), cannot put that page back: the box names the file, in sight,
// that keeps the earlier technical page, and the next export is written.
TEST_F(ChemDbWindowTest, AnExportThatCannotPutAPageBackNamesWhereTheEarlierOneIs) {
  DialogDriver d("KJEMIKALIEDATABASE");
  static fs::path pages;
  pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) != "ab.htm") return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
    for (const auto& entry : fs::directory_iterator(pages))
      if (entry.path().filename().string().rfind(".ab1.htm.", 0) == 0 &&
          EndsWith(entry.path().string(), ".old"))
        std::ofstream(entry.path(), std::ios::binary | std::ios::app) << " changed";
    errno = EIO;
    return -1;
  };
  for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  d.Click(IDC_KDB_HTML_EXPORT);
  g_FileSystemCalls = DefaultFileSystemCalls();
  std::string kept;
  for (const auto& entry : fs::directory_iterator(pages))
    if (entry.path().filename().string().rfind("ab1.htm.", 0) == 0) kept = entry.path().filename().string();
  EXPECT_EQ(FileBytes(pages / kept), "old ab1.htm changed");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\ndisken meldte en feil.\n"
            "ab1.htm har f\xE5tt en ny side som ikke kunne settes tilbake;\n"
            "den forrige er tatt vare p\xE5 i filen\ndats\\htmfiles\\" +
                kept + ".\n\ndats\\htmfiles\\ab.htm");
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_HTML_EXPORT);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_NE(FileBytes(pages / "ab.htm").find("ab1.htm"), std::string::npos);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"ab.htm", "ab1.htm", kept}));
}

// The class's sticky folder of pages, the user not its owner: a classmate
// (here root) has put a sparse page of 64 GiB, open to the class as a
// pupil's pages are, under a name that Lage reads: the data sheet page the
// pair replaces, of which the export keeps a copy until the pair stands,
// or the page of another sheet that may link to the pair. Lage is refused
// with the page named, says that removing it helps, and writes nothing;
// once the page is removed, Lage writes the pair.
TEST_F(ChemDbWindowTest, LageBesideAPlantedHugePageIsRefusedAndWritesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kUser = 65534;  // nobody
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  for (const fs::path& folder : {folder_.Path(), folder_.Path() / "dats", folder_.Path() / "dats/kjemdb"})
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(pages, fs::perms::all | fs::perms::sticky_bit);
  for (const char* planted : {"compund.htm", "compund11.htm"}) {
    SCOPED_TRACE(planted);
    for (const auto& entry : fs::directory_iterator(pages)) fs::remove(entry.path());
    ASSERT_TRUE(MakeSparseFile((pages / planted).string()));
    fs::permissions(pages / planted, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::group_write | fs::perms::others_read |
                                         fs::perms::others_write);
    const auto before = FileIdentity((pages / planted).string());
    DialogDriver d("KJEMIKALIEDATABASE");
    d.SetText(IDC_KDB_HTML_NAME, "compund");
    // The user, wholly (rights are looked at by the real user too); root
    // is kept aside to come back to.
    ASSERT_EQ(::setresuid(kUser, kUser, 0), 0);
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(::setresuid(0, 0, 0), 0);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        d.MessageBoxes()[0].text,
        "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\n" + FileFailureText(FileFailure::TooLarge, false) +
            ".\nFilen nedenfor er for stor til \xE5 leses; n\xE5r den er fjernet for h\xE5nd, kan sidene "
            "lagres.\n\ndats\\htmfiles\\" +
            planted);
    EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()), 1);
    EXPECT_EQ(FileIdentity((pages / planted).string()), before);
    fs::remove(pages / planted);
    d.ClearMessageBoxes();
    ASSERT_EQ(::setresuid(kUser, kUser, 0), 0);
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(::setresuid(0, 0, 0), 0);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_NE(FileBytes(pages / "compund.htm").find("compund1.htm"), std::string::npos);
  }
}

// Stands for the program being killed at a rename: nothing after it runs.
struct Killed {};

// An export interrupted between its two pages, or one whose technical page
// could not be put back, leaves the new technical page beside the old data
// sheet; the window sets the pair right when it next opens: on to the new
// pair when both new pages were written, else back to the old one. Pages
// that another program wrote since stay as they are, and an export that
// failed outright is never carried out. Nothing of the interrupted export is
// left over. The folder is one others may write.
TEST_F(ChemDbWindowTest, AnInterruptedHtmlExportIsSetRightWhenTheWindowOpens) {
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  fs::permissions(pages, fs::perms::all);
  RecordSlotArray oldSlots{}, newSlots{};
  oldSlots[CHEM_NAME] = "GAMMEL";
  oldSlots[CHEM_BOILING_POINT] = "100";
  newSlots[CHEM_NAME] = "NY";
  newSlots[CHEM_BOILING_POINT] = "78";
  auto pair = [&] { return std::make_pair(FileBytes(pages / "ab.htm"), FileBytes(pages / "ab1.htm")); };
  // The window leaves the data sheet of the record it showed behind.
  auto exportAs = [](const RecordSlotArray& slots) {
    g_DataSheetText.clear();
    return ExportDataSheetHtml(slots, "ab");
  };
  ASSERT_EQ(exportAs(newSlots), HtmlExportResult::Written);
  const auto newPair = pair();
  ASSERT_EQ(exportAs(oldSlots), HtmlExportResult::Written);
  const auto oldPair = pair();
  ASSERT_NE(oldPair.first, newPair.first);
  ASSERT_NE(oldPair.second, newPair.second);
  // Another program's export of the same name: new files renamed over the pages.
  const auto newerPair = std::make_pair(std::string("SVOVELSYRE"), std::string("SVOVELSYRE teknisk"));
  auto writeNewer = [&] {
    std::ofstream(pages / "other", std::ios::binary) << newerPair.first;
    fs::rename(pages / "other", pages / "ab.htm");
    std::ofstream(pages / "other", std::ios::binary) << newerPair.second;
    fs::rename(pages / "other", pages / "ab1.htm");
  };

  struct Case {
    const char* what;
    int (*rename)(int, const char*, int, const char*);
    bool finishesNew;
    bool failedOutright;  // nothing was replaced
    // What the disk does at the exchange that puts the technical page back.
    int (*exchange)(int, const char*, int, const char*) = nullptr;
  };
  const Case cases[] = {
      {"killed between the two pages",
       [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
         if (std::string(to) == "ab.htm") throw Killed{};
         return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
       },
       true, false},
      {"the data sheet fails and the technical page cannot be put back", RenameRefusingTheDataSheet, false,
       false,
       [](int, const char*, int, const char*) -> int {
         errno = EIO;
         return -1;
       }},
      {"every rename fails",
       [](int, const char*, int, const char*) -> int {
         errno = EIO;
         return -1;
       },
       false, true},
  };
  for (const Case& t : cases) {
    for (bool newer : {false, true}) {
      SCOPED_TRACE(std::string(t.what) + (newer ? ", then another program's export" : ""));
      g_FileSystemCalls.renameat = t.rename;
      if (t.exchange) g_FileSystemCalls.exchangeat = t.exchange;
      try {
        EXPECT_EQ(exportAs(newSlots), HtmlExportResult::WriteFailed);
      } catch (const Killed&) {
      }
      g_FileSystemCalls = DefaultFileSystemCalls();
      EXPECT_EQ(pair(), t.failedOutright ? oldPair : std::make_pair(oldPair.first, newPair.second));
      if (newer) writeNewer();
      {
        DialogDriver d("KJEMIKALIEDATABASE");
        ASSERT_TRUE(d.Ok());
      }
      EXPECT_EQ(pair(), newer ? newerPair : t.finishesNew ? newPair : oldPair);
      EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()),
                2);  // nothing left over
      ASSERT_EQ(exportAs(oldSlots), HtmlExportResult::Written);
    }
  }
}

TEST_F(ChemDbWindowTest, DataSheetCheckBoxFollowsTheContent) {
  DialogDriver d("KJEMIKALIEDATABASE");
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 1);
  d.Click(IDC_KDB_NEXT);  // no data sheet
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 0);
  d.Click(IDC_KDB_NEXT);  // only separators and a line break
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 0);
}

// ---- Data sheet -----------------------------------------------------------

TEST_F(ChemDbWindowTest, TheDataSheetFollowsAndIsStored) {
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_DATA_SHEET);
    ASSERT_NE(g_DataSheetWindow, nullptr);
    EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[0]), "Ikke farlig");
    EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[1]), "R1");
    d.Click(IDC_KDB_NEXT);  // a record without a data sheet
    EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[0]), "");
    // Typed into the open data sheet, stored with the record without another
    // activation of that window.
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], "R11");
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_EQ(Lines(First())[kChemRecordLines + 198], "|R11|||||||||");  // ten sections, each ended by "|"
    EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 1);
  }
  // It closed with the database window.
  EXPECT_EQ(g_DataSheetWindow, nullptr);
  EXPECT_EQ(g_DataSheetState, 0);
}

// A data sheet longer than its line can hold loses, when it is packed, the
// sections that do not fit: each is emptied in the data sheet window, the
// others stay, and the save asks first. No stores nothing; yes stores the
// sections that fit.
TEST_F(ChemDbWindowTest, ASectionRemovedFromTheDataSheetIsAskedAboutBeforeTheSave) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL, without a data sheet
  d.Click(IDC_KDB_DATA_SHEET);
  ASSERT_NE(g_DataSheetWindow, nullptr);
  const auto section = [](int k) { return g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[k]); };
  const auto type = [] {
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[0], "kort");
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], std::string(kDataSheetFieldChars, 'R'));
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[2], "S2");
  };
  const std::string before = FileBytes(First());
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "no" : "yes");
    type();
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({answer});
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "TEKSTOVERSKRIDELSE\n\nLagre, selv om tekst er blitt fjernet\nfra RISIKO/SIKKERHET?");
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
    EXPECT_EQ(section(0), "kort");
    EXPECT_EQ(section(1).size(), 0u);
    EXPECT_EQ(section(2), "S2");
    if (answer == IDNO) {
      EXPECT_TRUE(FileBytes(First()) == before);
    }
  }
  const std::vector<std::string> lines = Lines(First());
  EXPECT_EQ(lines[kChemRecordLines + CHEM_NAME - 1], "ETANOL");
  EXPECT_EQ(lines[kChemRecordLines + CHEM_DATA_SHEET - 1], "kort||S2|" + std::string(7, '|'));
}

// An open data sheet whose sections the user left alone hands back the
// record's data sheet as it was read, which its fields cannot all show (a
// NUL byte, more than ten sections, no closing "|"): Overskrive with
// nothing typed leaves the file byte for byte.
TEST_F(ChemDbWindowTest, AnOpenDataSheetLeftAloneKeepsItsLineAsRead) {
  const std::string sheets[] = {std::string("F\xF8rste\0NUL\aandre|R1||||||||", 26),
                                "a|b|c|d|e|f|g|h|i|j|k|l|", "uten slutt"};
  for (const std::string& sheet : sheets) {
    SCOPED_TRACE(testing::PrintToString(sheet));
    WriteFile(First(), Database({Record({{3, "ETANOL"}}, sheet)}));
    const std::string before = FileBytes(First());
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_DATA_SHEET);
    ASSERT_NE(g_DataSheetWindow, nullptr);
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(FileBytes(First()), before);
  }
}

}  // namespace
