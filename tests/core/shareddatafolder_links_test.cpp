// A data folder that others can write: the links they plant and the
// folders they exchange never send a read or a save elsewhere.
#include "shareddatafolder.h"

#include <gtest/gtest.h>

namespace {

using namespace shareddatafolder;

TEST_F(SharedDataFolderTest, ALinkIsFollowedOnlyWhereTheUserTrustsIt) {
  const fs::path record = root_ / "dats" / "datfiles" / "record.dat";
  const fs::path settings = root_ / "dats" / "chempar.dat";
  const fs::path page = root_ / "htmfiles" / "compund.htm";
  const fs::path keys = outside_ / "authorized_keys";     // the user's own file outside
  const fs::path inside = root_ / "dats" / "inside.dat";  // a data file of the user's
  struct Case {
    const char* what;
    Act act;
    fs::path name;  // where the link is planted
    fs::path to;    // what it leads to
    bool others;    // the link belongs to another user
    bool sticky;    // the folder that holds it has the sticky bit
    bool refused;
    bool classmates = false;  // the folder belongs to a classmate
  };
  const Case cases[] = {
      {"another's link at a record file, out of the root", Act::Record, record, keys, true, false, true},
      {"another's link at the settings file, out of the root", Act::Settings, settings, keys, true, false,
       true},
      {"another's link at a page name, out of the root", Act::Page, page, keys, true, false, true},
      {"another's link at a record file, inside the root", Act::Record, record, inside, true, true, true},
      {"the user's link at a record file, out of the root", Act::Record, record, keys, false, true, true},
      {"the user's link at the settings file, out of the root", Act::Settings, settings, keys, false, true,
       true},
      {"the user's link at a record file, inside the root", Act::Record, record, inside, false, true, false},
      // Anyone may write the folder and it has no sticky bit: a classmate
      // may have moved the user's link there.
      {"the user's link at a record file, inside the root, in a folder anyone may rename in", Act::Record,
       record, inside, false, false, true},
      {"the user's link at a page name, inside the root", Act::Page, page, inside, false, true, true},
      // Its owner may rename and remove anything in it, sticky or not.
      {"the user's link at a record file, inside the root, in a classmate's sticky folder", Act::Record,
       record, inside, false, true, true, true},
      // A name the user picked in a file dialog: the link gives way.
      {"another's link at an export's name", Act::Export, record, keys, true, false, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    if ((t.others || t.classmates) && !Root()) {
      std::cout << "skipped without root: " << t.what << "\n";
      continue;
    }
    Put(keys, "ssh-ed25519 mine\n");
    Put(inside, "inside\r\n");
    fs::permissions(t.name.parent_path(),
                    fs::perms::all | (t.sticky ? fs::perms::sticky_bit : fs::perms::none));
    fs::create_symlink(t.to, t.name);
    if (t.others) {
      ASSERT_EQ(::lchown(t.name.c_str(), kOtherUser, kOtherGroup), 0);
    }
    if (t.classmates) {
      ASSERT_EQ(::chown(t.name.parent_path().c_str(), kOtherUser, kOtherGroup), 0);
    }

    // A data file, a page too, is read through a link as far as the user
    // trusts it; an export only writes.
    FileFailure why = FileFailure::None;
    if (t.act != Act::Export) {
      const bool trusted = !t.others && t.to == inside && t.sticky && !t.classmates;
      std::string bytes;
      const bool read = t.act == Act::Settings ? LoadSettings(&why) == ReadStatus::Read
                                               : ReadFileBytes(t.name.string(), bytes, nullptr, &why);
      EXPECT_EQ(read, trusted);
      EXPECT_EQ(why, trusted ? FileFailure::None : FileFailure::Link);
    }

    why = FileFailure::None;
    const bool saved = Save(t.act, t.name, why);
    EXPECT_EQ(saved, !t.refused);
    EXPECT_EQ(why, t.refused ? FileFailure::Link : FileFailure::None);
    EXPECT_EQ(Slurp(keys), "ssh-ed25519 mine\n");
    if (t.act == Act::Export) {
      EXPECT_FALSE(fs::is_symlink(t.name));
      EXPECT_EQ(Slurp(t.name), "new\r\n");
    } else {
      EXPECT_TRUE(fs::is_symlink(t.name));
      EXPECT_EQ(Slurp(inside), t.refused ? "inside\r\n" : "new\r\n");
    }
    // Nothing was left beside any of the files.
    EXPECT_EQ(Entries(outside_), std::set<std::string>{"authorized_keys"});
    for (const fs::path& folder : {root_ / "dats", root_ / "dats" / "datfiles", root_ / "htmfiles"})
      for (const std::string& name : Entries(folder)) EXPECT_NE(name[0], '.') << name;
    for (const fs::path& p : {record, settings, page, inside}) fs::remove(p);
    fs::remove(page.string() + "1.htm");
    fs::permissions(t.name.parent_path(), fs::perms::all);
    if (t.classmates) {
      ASSERT_EQ(::chown(t.name.parent_path().c_str(), ::geteuid(), ::getegid()), 0);
    }
  }
}

// A classmate's new file is found by the next lookup at once, however soon
// after the last one it came (a disk with coarse times may not show the
// change in the folder's times), and so it is right after an action that
// shared its reads of the folder.
TEST_F(SharedDataFolderTest, AClassmatesNewFileIsFoundByTheNextLookup) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path folder = root_ / "dats" / "datfiles";
  for (int round = 0; round < 10; ++round) {
    const bool afterAnAction = round % 2 == 1;
    SCOPED_TRACE(std::to_string(round) + (afterAnAction ? ", after an action" : ""));
    const std::string name = "lab" + std::to_string(round) + ".dat";
    const std::string asWritten = "LAB" + std::to_string(round) + ".DAT";
    const std::string systemName = "dats\\datfiles\\" + asWritten;
    {
      std::unique_ptr<SharedFolderReads> action;
      if (afterAnAction) action = std::make_unique<SharedFolderReads>();
      EXPECT_EQ(DataPath(systemName), (folder / asWritten).string());
    }
    ASSERT_TRUE(AsOtherUser([&] { return static_cast<bool>(std::ofstream(folder / name) << "x\r\n"); }));
    EXPECT_EQ(DataPath(systemName), (folder / name).string());
  }
}

TEST_F(SharedDataFolderTest, LinksOnTheWayAndAtTheRoot) {
  const fs::path mine = outside_ / "mine.dat";
  Put(mine, "mine\r\n");
  const fs::path data = root_ / "dats" / "a.dat";
  Put(data, "old\r\n");

  // A folder on the way that leads out of the data root.
  fs::create_symlink(outside_, root_ / "dats" / "elsewhere");
  const std::string through = DataPath("dats\\elsewhere\\mine.dat");
  std::vector<std::string> lines;
  ReadStatus status = ReadStatus::Read;
  FileFailure why = FileFailure::None;
  EXPECT_FALSE(ReadLines(through, lines, &status, &why));
  EXPECT_EQ(why, FileFailure::Link);
  EXPECT_FALSE(WriteLinesAtomically(through, {"new"}, nullptr, &why));
  EXPECT_EQ(why, FileFailure::Link);
  EXPECT_EQ(Slurp(mine), "mine\r\n");

  // A link whose own text climbs out of the root again.
  fs::create_symlink("../../" + outside_.filename().string() + "/mine.dat", root_ / "dats" / "up.dat");
  EXPECT_FALSE(WriteLinesAtomically((root_ / "dats" / "up.dat").string(), {"new"}, nullptr, &why));
  EXPECT_EQ(why, FileFailure::Link);
  EXPECT_EQ(Slurp(mine), "mine\r\n");

  // A path that leaves the root by a ".." of its own, no link on the way,
  // names a file outside the root, and is refused for that.
  const std::string up = (root_ / ".." / outside_.filename() / "mine.dat").string();
  EXPECT_FALSE(ReadLines(up, lines, &status, &why));
  EXPECT_EQ(why, FileFailure::BadName);
  EXPECT_FALSE(WriteLinesAtomically(up, {"new"}, nullptr, &why));
  EXPECT_EQ(why, FileFailure::BadName);
  EXPECT_EQ(Slurp(mine), "mine\r\n");

  // The data root reached through a link: its files are inside it, and a
  // link of the user's within it is still followed (in a folder with the
  // sticky bit, where no one else may have put it).
  fs::permissions(root_ / "dats", fs::perms::all | fs::perms::sticky_bit);
  const fs::path alias = outside_ / "alias";
  fs::create_symlink(root_, alias);
  fs::create_symlink("a.dat", root_ / "dats" / "b.dat");
  SetDataRoot(alias.string());
  ASSERT_TRUE(ReadLines(DataPath("dats\\b.dat"), lines));
  EXPECT_EQ(lines, std::vector<std::string>{"old"});
  ASSERT_TRUE(WriteLinesAtomically(DataPath("dats\\b.dat"), {"new"}, nullptr, &why));
  EXPECT_EQ(Slurp(data), "new\r\n");
  EXPECT_TRUE(fs::is_symlink(root_ / "dats" / "b.dat"));

  // A file outside the data root, picked in a file dialog, is read as the
  // system finds it, link or not.
  fs::create_symlink(mine, outside_ / "picked.dat");
  EXPECT_TRUE(ReadLines((outside_ / "picked.dat").string(), lines));
  EXPECT_EQ(lines, std::vector<std::string>{"mine"});
}

// A trusted link (root's, as a teacher may set up a data folder, or the
// user's own) exchanged for a classmate's after the walk has looked at its
// owner, just before its text is read. A trusted link is followed only in a
// folder with the sticky bit where others may write, where a classmate may
// not rename it: the test plays the part of the folder's owner, root, and
// puts a link of the classmate's in its place, to hold that the link
// followed is the very one looked at.
fs::path g_LinkToExchange;
std::string g_ClassmatesText;
bool g_Exchanged = false;

long ReadLinkExchanging(int fd, const char* name, char* buffer, unsigned long size) {
  if (!g_Exchanged) {
    const fs::path planted = g_LinkToExchange.parent_path() / "classmates";
    g_Exchanged = ::symlink(g_ClassmatesText.c_str(), planted.c_str()) == 0 &&
                  ::lchown(planted.c_str(), kOtherUser, kOtherGroup) == 0 &&
                  ::rename(planted.c_str(), g_LinkToExchange.c_str()) == 0;
  }
  return DefaultFileSystemCalls().readlinkat(fd, name, buffer, size);
}

// A link is followed only as the very link whose owner was looked at: the
// classmate's link put in its place on the way (its text leading to the
// user's private folder inside the root) sends nothing there.
TEST_F(SharedDataFolderTest, ATrustedLinkExchangedOnTheWayIsFollowedAsChecked) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path datfiles = root_ / "dats" / "datfiles";
  fs::permissions(datfiles, fs::perms::all | fs::perms::sticky_bit);
  const fs::path real = datfiles / "atomdata.real";
  const fs::path priv = root_ / "dats" / "vicpriv";  // the user's own, 0700
  struct Case {
    const char* what;
    Act act;
    bool read;         // a read instead of the save
    fs::path link;     // the trusted link
    std::string text;  // what it says
    fs::path file;     // the name the program uses
    fs::path lands;    // where the file is
    std::string classmates;
    bool refused;
  };
  const Case cases[] = {
      {"a record through a folder link", Act::Record, false, datfiles / "atomdata", "atomdata.real",
       datfiles / "atomdata" / "redox.dat", real / "redox.dat", "../vicpriv", false},
      {"a read through a folder link", Act::Record, true, datfiles / "atomdata", "atomdata.real",
       datfiles / "atomdata" / "redox.dat", real / "redox.dat", "../vicpriv", false},
      {"a page through a folder link", Act::Page, false, datfiles / "atomdata", "atomdata.real",
       datfiles / "atomdata" / "redox.dat", real / "redox.dat", "../vicpriv", false},
      {"an export through a folder link", Act::Export, false, datfiles / "atomdata", "atomdata.real",
       datfiles / "atomdata" / "redox.dat", real / "redox.dat", "../vicpriv", false},
      {"a record at a link of its name", Act::Record, false, datfiles / "redox.dat",
       "atomdata.real/redox.dat", datfiles / "redox.dat", real / "redox.dat", "../vicpriv/redox.dat", false},
      {"a read at a link of its name", Act::Record, true, datfiles / "redox.dat", "atomdata.real/redox.dat",
       datfiles / "redox.dat", real / "redox.dat", "../vicpriv/redox.dat", false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    fs::create_directories(real);
    fs::create_directories(priv);
    fs::permissions(priv, fs::perms::owner_all);
    Put(real / "redox.dat", "shared\r\n");
    Put(priv / "redox.dat", "mine\r\n");
    fs::create_symlink(t.text, t.link);
    g_LinkToExchange = t.link;
    g_ClassmatesText = t.classmates;
    g_Exchanged = false;
    g_FileSystemCalls.readlinkat = ReadLinkExchanging;
    FileFailure why = FileFailure::None;
    std::string bytes;
    const bool done =
        t.read ? ReadFileBytes(t.file.string(), bytes, nullptr, &why) : Save(t.act, t.file, why);
    g_FileSystemCalls = DefaultFileSystemCalls();
    ASSERT_TRUE(g_Exchanged);
    EXPECT_EQ(done, !t.refused);
    EXPECT_EQ(why, t.refused ? FileFailure::Link : FileFailure::None);
    EXPECT_EQ(t.read ? bytes : Slurp(t.lands), t.read || t.refused ? "shared\r\n" : "new\r\n");
    EXPECT_EQ(Entries(priv), std::set<std::string>{"redox.dat"});
    EXPECT_EQ(Slurp(priv / "redox.dat"), "mine\r\n");
    fs::remove_all(real);
    fs::remove_all(priv);
    fs::remove(t.link);
  }
}

// A name the user picked in a file dialog may reach the data root through
// another spelling (their own link to the class folder): it is a name below
// the root all the same, and a folder link on its way follows the rule of
// the data files.
TEST_F(SharedDataFolderTest, TheRootSpelledThroughAnotherPathIsStillTheRoot) {
  const fs::path klasse = outside_ / "klasse";  // the user's own link to the data folder
  fs::create_symlink(root_, klasse);
  const fs::path priv = outside_ / "priv";  // the user's private folder outside the root
  fs::create_directory(priv);
  Put(priv / "out.csv", "mine\r\n");
  const fs::path link = root_ / "dats" / "export";
  fs::create_symlink(priv, link);
  const fs::path spelled = klasse / "dats" / "export" / "out.csv";
  for (bool others : {false, true}) {
    SCOPED_TRACE(others ? "a classmate's folder link" : "the user's folder link");
    if (others && !Root()) {
      std::cout << "skipped without root: a classmate's folder link\n";
      continue;
    }
    if (others) {
      ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherGroup), 0);
    }
    FileFailure why = FileFailure::None;
    EXPECT_FALSE(WriteFileAtomically(spelled.string(), "new\r\n", nullptr, &why));
    EXPECT_EQ(why, FileFailure::Link);
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(spelled.string(), bytes, nullptr, &why));
    EXPECT_EQ(why, FileFailure::Link);
    EXPECT_EQ(Entries(priv), std::set<std::string>{"out.csv"});
    EXPECT_EQ(Slurp(priv / "out.csv"), "mine\r\n");
  }
  // A file of the data folder spelled so is written where it is.
  ASSERT_TRUE(WriteFileAtomically((klasse / "dats" / "out.csv").string(), "new\r\n"));
  EXPECT_EQ(Slurp(root_ / "dats" / "out.csv"), "new\r\n");
}

// A folder below the data root that is a link leading out of it, the
// user's own or a classmate's: every save through it, an export too, is
// refused before anything is read, made or removed in the folder it leads
// to, and so is the look for sets left unfinished there.
TEST_F(SharedDataFolderTest, AFolderLinkOutOfTheRootIsRefusedBeforeAnythingIsDone) {
  const fs::path via = root_ / "dats" / "via";
  fs::create_symlink(outside_, via);
  // The user's own files, a trace of theirs and the leftover of a killed
  // save of theirs, in the folder the link leads to.
  Put(outside_ / "record.dat", "mine\r\n");
  Put(outside_ / "out.csv", "mine\r\n");
  Put(outside_ / "compund.htm", "mine\r\n");
  Put(outside_ / ".valdro-set.abcdefgh.redo", "");
  Put(outside_ / ".record.dat.k1ll3d00.tmp", "mine\r\n");
  for (const std::string& name : Entries(outside_))
    fs::permissions(outside_ / name, fs::perms::owner_read | fs::perms::owner_write);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(outside_ / ".record.dat.k1ll3d00.tmp", old);
  const std::set<std::string> before = Entries(outside_);
  struct Case {
    const char* what;
    std::function<bool(FileFailure&)> act;
    FileFailure want;  // what the act reports
  };
  const Case cases[] = {
      {"a record", [&](FileFailure& why) { return Save(Act::Record, via / "record.dat", why); },
       FileFailure::Link},
      {"a data sheet's pages", [&](FileFailure& why) { return Save(Act::Page, via / "compund.htm", why); },
       FileFailure::Link},
      {"an export (a CSV file)", [&](FileFailure& why) { return Save(Act::Export, via / "out.csv", why); },
       FileFailure::Link},
      {"a read",
       [&](FileFailure& why) {
         std::string bytes;
         return ReadFileBytes((via / "record.dat").string(), bytes, nullptr, &why);
       },
       FileFailure::Link},
      // A system name whose case differs from the file's: the lookup lists
      // no folder the walk would not enter.
      {"a record by its system name",
       [&](FileFailure& why) { return Save(Act::Record, DataPath("dats\\via\\RECORD.DAT"), why); },
       FileFailure::Link},
      {"a data sheet's pages by their system name",
       [&](FileFailure& why) { return Save(Act::Page, DataPath("dats\\via\\Compund.htm"), why); },
       FileFailure::Link},
      {"an export by its system name",
       [&](FileFailure& why) { return Save(Act::Export, DataPath("dats\\via\\Out.csv"), why); },
       FileFailure::Link},
      {"the look for unfinished sets",
       [&](FileFailure&) {
         FinishInterruptedWrites(via.string());
         return false;
       },
       FileFailure::None},
  };
  for (bool others : {false, true}) {
    if (others && !Root()) {
      std::cout << "skipped without root: a classmate's folder link\n";
      continue;
    }
    if (others) {
      ASSERT_EQ(::lchown(via.c_str(), kOtherUser, kOtherGroup), 0);
    }
    for (const Case& t : cases) {
      SCOPED_TRACE(std::string(t.what) + (others ? ", a classmate's link" : ", the user's link"));
      FolderWatch watch(outside_);
      ASSERT_TRUE(watch.Watching());
      FileFailure why = FileFailure::None;
      EXPECT_FALSE(t.act(why));
      EXPECT_EQ(why, t.want);
      EXPECT_EQ(watch.Events(), std::vector<std::string>{});
      EXPECT_EQ(Entries(outside_), before);
      EXPECT_EQ(Slurp(outside_ / "record.dat"), "mine\r\n");
      EXPECT_EQ(Slurp(outside_ / "out.csv"), "mine\r\n");
    }
  }
}

// A classmate exchanges a folder on the way with a link of theirs to the
// user's private folder, at a step of a save.
enum class SwapAt { BeforeTheCreate, AtTheFlush, BeforeTheRename };
SwapAt g_SwapAt;
fs::path g_SwapFolder, g_SwapLink;
bool g_Swapped = false;

void SwapOnce(SwapAt at) {
  if (at != g_SwapAt || g_Swapped) return;
  g_Swapped = AsOtherUser([] {
    return ::renameat2(AT_FDCWD, g_SwapFolder.c_str(), AT_FDCWD, g_SwapLink.c_str(), RENAME_EXCHANGE) == 0;
  });
}
int OpenAtSwapping(int folder, const char* name, int flags, unsigned mode) {
  if (flags & O_CREAT) SwapOnce(SwapAt::BeforeTheCreate);
  return DefaultFileSystemCalls().openat(folder, name, flags, mode);
}
int FsyncSwapping(int fd) {
  SwapOnce(SwapAt::AtTheFlush);
  return DefaultFileSystemCalls().fsync(fd);
}
int RenameSwapping(int fromFolder, const char* from, int toFolder, const char* to) {
  SwapOnce(SwapAt::BeforeTheRename);
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}
int ExchangeSwapping(int fromFolder, const char* from, int toFolder, const char* to) {
  SwapOnce(SwapAt::BeforeTheRename);
  return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
}

// Once a save has walked to its folder, a folder on the way exchanged for a
// classmate's link changes nothing of where it writes: the save ends in the
// folder it walked to, wherever that now is, and nothing outside the data
// root is made, written or removed.
TEST_F(SharedDataFolderTest, AFolderExchangedDuringASaveSendsNothingOutOfTheRoot) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path dats = root_ / "dats";
  g_SwapFolder = dats / "datfiles";
  g_SwapLink = dats / "swap";
  const std::vector<std::string> names = {"record.dat", "record.dat1.htm"};
  for (Act act : {Act::Record, Act::Page, Act::Export}) {
    for (SwapAt at : {SwapAt::BeforeTheCreate, SwapAt::AtTheFlush, SwapAt::BeforeTheRename}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(act)) + " swapped at " +
                   std::to_string(static_cast<int>(at)));
      fs::remove_all(g_SwapFolder);
      fs::remove_all(g_SwapLink);
      fs::create_directory(g_SwapFolder);
      for (const std::string& name : names) {
        Put(g_SwapFolder / name, "old\r\n");
        Put(outside_ / name, "mine\r\n");
        fs::permissions(outside_ / name, fs::perms::owner_read | fs::perms::owner_write);
      }
      fs::create_symlink(outside_, g_SwapLink);
      ASSERT_EQ(::lchown(g_SwapLink.c_str(), kOtherUser, kOtherGroup), 0);
      const std::set<std::string> before = Entries(outside_);
      g_SwapAt = at;
      g_Swapped = false;
      g_FileSystemCalls.openat = OpenAtSwapping;
      g_FileSystemCalls.fsync = FsyncSwapping;
      g_FileSystemCalls.renameat = RenameSwapping;
      g_FileSystemCalls.exchangeat = ExchangeSwapping;
      FileFailure why = FileFailure::None;
      const bool saved = Save(act, g_SwapFolder / "record.dat", why);
      g_FileSystemCalls = DefaultFileSystemCalls();
      ASSERT_TRUE(g_Swapped);
      EXPECT_TRUE(saved);
      // The real folder now has the link's name.
      EXPECT_FALSE(fs::is_symlink(g_SwapLink));
      EXPECT_EQ(Slurp(g_SwapLink / "record.dat"), "new\r\n");
      EXPECT_EQ(Entries(outside_), before);
      for (const std::string& name : names) EXPECT_EQ(Slurp(outside_ / name), "mine\r\n");
    }
  }
}

// Everything below a folder, links not followed: each entry with its kind,
// and a file's permission bits and bytes or a link's text.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.lexically_relative(folder).string();
    struct stat info;
    if (::lstat(p.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode))
      tree[name] = "-> " + fs::read_symlink(p).string();
    else if (S_ISDIR(info.st_mode))
      tree[name] = "folder";
    else
      tree[name] = std::to_string(info.st_mode & 07777) + " " + Slurp(p);
  }
  return tree;
}

// The program in a class folder that the classmate (the other user) may
// rename entries in, as a group-writable share without the sticky bit:
// klasse/prog is the working folder and the data root "."; the classmate
// has a folder of their own beside it, or a link of theirs to the user's
// private folder outside.
class WorkingFolderTest : public SharedDataFolderTest {
 protected:
  void SetUp() override {
    SharedDataFolderTest::SetUp();
    if (!Root()) GTEST_SKIP() << "needs a second user";
    ASSERT_TRUE(getcwd(saved_, sizeof saved_));
    prog_ = root_ / "prog";
    priv_ = outside_ / "priv";
    for (const fs::path& top : {prog_, priv_}) {
      fs::create_directories(top / "dats");
      fs::create_directories(top / "htmfiles");
      Put(top / "dats" / "priv.dat", top == prog_ ? "mine\r\n" : "private\r\n");
      ASSERT_EQ(::chmod((top / "dats" / "priv.dat").c_str(), 0600), 0);
    }
    ASSERT_EQ(::chdir(prog_.c_str()), 0);
    SetDataRoot(".");
  }
  void TearDown() override {
    g_FileSystemCalls = DefaultFileSystemCalls();
    if (saved_[0]) {
      ASSERT_EQ(::chdir(saved_), 0);
    }
    SharedDataFolderTest::TearDown();
  }

  // The classmate's decoy beside prog: a folder of theirs holding the same
  // names (their files open to all), or their link to the private folder.
  void PlantDecoy(bool link) {
    const fs::path decoy = root_ / "decoy";
    fs::remove_all(decoy);
    ASSERT_TRUE(AsOtherUser([&] {
      if (link) return ::symlink(priv_.c_str(), decoy.c_str()) == 0;
      std::error_code ec;
      if (!fs::create_directories(decoy / "dats", ec) || !fs::create_directories(decoy / "htmfiles", ec))
        return false;
      for (const char* name : {"dats/priv.dat", "dats/out.csv", "htmfiles/c.htm", "htmfiles/c1.htm"}) {
        Put(decoy / name, "classmate\r\n");
        ::chmod((decoy / name).c_str(), 0666);
      }
      return true;
    }));
  }

  // Puts the user's files back as they were before an act.
  void Reset() {
    Put(prog_ / "dats" / "priv.dat", "mine\r\n");
    ASSERT_EQ(::chmod((prog_ / "dats" / "priv.dat").c_str(), 0600), 0);
    for (const char* name : {"dats/out.csv", "htmfiles/c.htm", "htmfiles/c1.htm"}) fs::remove(prog_ / name);
  }

  char saved_[PATH_MAX] = {};
  fs::path prog_, priv_;
};

// What the user does with the program's own names, below the root ".";
// what it read, when it read.
enum class Use { Save, Read, Pages, Export };

bool DoUse(Use use, std::string& read, FileFailure& why) {
  std::string asRead = "mine\r\n";
  switch (use) {
    case Use::Save: return WriteLinesAtomically(DataPath("dats\\priv.dat"), {"new"}, nullptr, &why, asRead);
    case Use::Read: return ReadFileBytes(DataPath("dats\\priv.dat"), read, nullptr, &why);
    case Use::Pages: {
      SharedFolderReads action;
      return WriteFileSetAtomically(
          {{DataPath("htmfiles\\c1.htm"), {"new"}}, {DataPath("htmfiles\\c.htm"), {"new"}}}, nullptr, &why);
    }
    case Use::Export: return WriteFileAtomically("dats/out.csv", "new\r\n", nullptr, &why);
  }
  return false;
}

// What the user's own folder holds after a use: the private file, and what
// the use wrote.
std::map<std::string, std::string> Expected(Use use) {
  std::map<std::string, std::string> want = {{"dats", "folder"}, {"htmfiles", "folder"}};
  want["dats/priv.dat"] = use == Use::Save ? "384 new\r\n" : "384 mine\r\n";
  if (use == Use::Export) want["dats/out.csv"] = "420 new\r\n";
  if (use == Use::Pages) want["htmfiles/c.htm"] = want["htmfiles/c1.htm"] = "420 new\r\n";
  return want;
}

// The working folder is exchanged, by its name in the class folder, with
// the classmate's folder or link at every call the program makes to the
// system in turn: the program's names are reached from the working folder
// it opened, so the use reads and writes the user's own files alone, and
// nothing of the classmate's or outside changes.
TEST_F(WorkingFolderTest, TheWorkingFolderExchangedAtAnyCallChangesNothingElse) {
  ::umask(022);
  const fs::path exchanged = root_ / "decoy";  // where prog is once exchanged
  for (bool link : {false, true}) {
    for (Use use : {Use::Save, Use::Read, Use::Pages, Use::Export}) {
      PlantDecoy(link);
      const auto decoy = Tree(root_ / "decoy"), outside = Tree(outside_);
      bool exchangedOnce = true;
      for (int at = 0; exchangedOnce; ++at) {
        SCOPED_TRACE(std::string(link ? "a link" : "a folder") + ", use " +
                     std::to_string(static_cast<int>(use)) + ", exchanged at call " + std::to_string(at));
        Reset();
        std::string read;
        FileFailure why = FileFailure::None;
        bool done = false;
        exchangedOnce = RunExchangingAt(at, prog_, exchanged, [&] { done = DoUse(use, read, why); });
        // The user's folder, under whichever name it now has.
        const fs::path mine = exchangedOnce ? exchanged : prog_;
        EXPECT_TRUE(done);
        EXPECT_EQ(why, FileFailure::None);
        if (use == Use::Read) {
          EXPECT_EQ(read, "mine\r\n");
        }
        EXPECT_EQ(Tree(mine), Expected(use));
        EXPECT_EQ(Tree(exchangedOnce ? prog_ : exchanged), decoy);
        EXPECT_EQ(Tree(outside_), outside);
        ASSERT_TRUE(!exchangedOnce || Exchange(prog_, exchanged));
      }
    }
  }
}

// The same classmate exchanging the two in a loop of their own while the
// user saves and reads: no save lands in the classmate's folder or behind
// their link, and no read returns what is there.
TEST_F(WorkingFolderTest, AClassmateExchangingTheWorkingFolderInALoopMovesNothing) {
  PlantDecoy(false);
  const fs::path decoy = root_ / "decoy";
  const auto theirs = Tree(decoy), outside = Tree(outside_);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(go[1]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
    ::fcntl(go[0], F_SETFL, O_NONBLOCK);
    // Exchanges until the parent closes the pipe, leaving them as they were.
    for (char c; ::read(go[0], &c, 1) < 0 && errno == EAGAIN;) {
      Exchange(prog_, decoy);
      Exchange(prog_, decoy);
    }
    ::_exit(0);
  }
  ::close(go[0]);
  int misplaced = 0, misread = 0;
  for (int round = 0; round < 400; ++round) {
    std::string read;
    FileFailure why = FileFailure::None;
    if (!WriteLinesAtomically(DataPath("dats\\priv.dat"), {"new " + std::to_string(round)}, nullptr, &why))
      ++misplaced;
    if (!ReadFileBytes(DataPath("dats\\priv.dat"), read) || read != "new " + std::to_string(round) + "\r\n")
      ++misread;
  }
  ::close(go[1]);
  int result = 0;
  ASSERT_EQ(::waitpid(child, &result, 0), child);
  ASSERT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(misread, 0);
  // The classmate stopped after a pair of exchanges: the names are as before.
  EXPECT_EQ(Tree(decoy), theirs);
  EXPECT_EQ(Slurp(prog_ / "dats" / "priv.dat"), "new 399\r\n");
  EXPECT_EQ(Tree(outside_), outside);
}

// A pair of pages whose folder the classmate exchanges for a folder of
// theirs at any call of the write: both pages are written whole in one
// folder, the one the write walked to, or the pair is refused for a reason
// that is true; the classmate's folder is unchanged either way.
TEST_F(SharedDataFolderTest, APairWhoseFolderIsExchangedBetweenItsPagesStaysInOneFolder) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles", theirs = root_ / "theirs";
  fs::create_directory(theirs);
  const auto TheirPages = [&] {
    for (const fs::path& p : {theirs, theirs / "c.htm", theirs / "c1.htm"}) {
      if (p != theirs) Put(p, "classmate\r\n");
      ::chown(p.c_str(), kOtherUser, kOtherGroup);
    }
  };
  TheirPages();
  const auto before = Tree(theirs);
  bool exchangedOnce = true;
  for (int at = 0; exchangedOnce; ++at) {
    SCOPED_TRACE("exchanged at call " + std::to_string(at));
    Put(pages / "c.htm", "old\r\n");
    Put(pages / "c1.htm", "old\r\n");
    FileFailure why = FileFailure::None;
    bool saved = false;
    exchangedOnce = RunExchangingAt(at, pages, theirs, [&] {
      saved = WriteFileSetAtomically(
          {{(pages / "c1.htm").string(), {"new"}}, {(pages / "c.htm").string(), {"new"}}}, nullptr, &why);
    });
    ASSERT_TRUE(!exchangedOnce || Exchange(pages, theirs));
    // Named as before again. An exchange before the walk reached the folder
    // sends the pair into the classmate's folder, then named htmfiles: the
    // pair is whole in one of the two, and the other is as it was.
    const bool inTheirs = Slurp(theirs / "c.htm") != "classmate\r\n";
    const fs::path written = inTheirs ? theirs : pages;
    if (saved) {
      EXPECT_EQ(why, FileFailure::None);
      EXPECT_EQ(Slurp(written / "c.htm") + Slurp(written / "c1.htm"), "new\r\nnew\r\n");
    } else {
      EXPECT_NE(why, FileFailure::BadName);
      EXPECT_FALSE(inTheirs);
      EXPECT_EQ(Slurp(pages / "c.htm") + Slurp(pages / "c1.htm"), "old\r\nold\r\n");
    }
    if (inTheirs) {
      EXPECT_EQ(Slurp(pages / "c.htm") + Slurp(pages / "c1.htm"), "old\r\nold\r\n");
    } else {
      EXPECT_EQ(Tree(theirs), before);
    }
    EXPECT_EQ(Entries(pages), (std::set<std::string>{"c.htm", "c1.htm"}));
    EXPECT_EQ(Entries(theirs), (std::set<std::string>{"c.htm", "c1.htm"}));
    if (inTheirs) TheirPages();
  }
}

// Outside the data root a link in a folder others may write is followed
// only when it is the user's or root's, in a folder with the sticky bit
// that the user or root owns. A classmate's link is refused, in a folder
// the class shares and in the classmate's own folder inside the class's
// 3775 folder (the README's set-up), however the path reaches it, through a
// second mount of a folder below the root too, and the private file it
// leads to is unchanged; so is root's link in the classmate's folder, where
// the classmate may have moved it. Each case is run by root and by a pupil,
// so the user's own links and root's are told apart.
TEST_F(SharedDataFolderTest, AClassmatesLinkOutsideTheRootIsNotFollowed) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kPupil = 4242;  // the saving pupil; nobody is the classmate
  ASSERT_EQ(::chmod(outside_.c_str(), 0755), 0);
  const fs::path share = outside_ / "share";  // a folder anyone may write
  fs::create_directory(share);
  ASSERT_EQ(::chmod(share.c_str(), 01777), 0);
  // The class's folder, outside the root and below it, and the classmate's
  // own folder in each, made by the classmate.
  const fs::path classOutside = outside_ / "class", classInside = root_ / "dats" / "class";
  for (const fs::path& folder : {classOutside, classInside}) {
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 03775), 0);
    ASSERT_TRUE(AsOtherUser([&] { return ::mkdir((folder / "theirs").c_str(), 0755) == 0; }));
  }
  // A second mount of the data folder's dats.
  const fs::path mounted = outside_ / "mounted";
  fs::create_directory(mounted);
  const bool mounts = ::unshare(CLONE_NEWNS) == 0 &&
                      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                      ::mount((root_ / "dats").c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) == 0;
  const std::string noMount = mounts ? "" : std::strerror(errno);
  enum Owner { Classmate, User, TheRoot };
  struct Case {
    const char* what;
    fs::path link;  // planted by its owner, leading to the user's private folder
    Owner owner;
    fs::path spelled;  // the link as the path reaches it
    bool followed;
  };
  const Case cases[] = {
      {"a classmate's link in a shared folder", share / "export", Classmate, share / "export", false},
      {"a classmate's link in the class's folder", classOutside / "export", Classmate,
       classOutside / "export", false},
      {"the classmate's link in their own folder in the class's", classOutside / "theirs" / "export",
       Classmate, classOutside / "theirs" / "export", false},
      {"the classmate's link in their own folder, through a second mount", classInside / "theirs" / "export",
       Classmate, mounted / "class" / "theirs" / "export", false},
      {"the user's link in a shared folder", share / "export", User, share / "export", true},
      {"the user's link in the class's folder", classOutside / "export", User, classOutside / "export", true},
      {"root's link in the classmate's folder", classOutside / "theirs" / "export", TheRoot,
       classOutside / "theirs" / "export", false},
      {"root's link in the classmate's folder, through a second mount", classInside / "theirs" / "export",
       TheRoot, mounted / "class" / "theirs" / "export", false},
      {"root's link in the class's folder", classOutside / "export", TheRoot, classOutside / "export", true},
  };
  // What a child tells of its read, export and save: each done, and every
  // failure the one expected.
  constexpr int kRead = 1, kExported = 2, kSaved = 4, kAsExpected = 8;
  for (uid_t user : {uid_t{0}, kPupil}) {
    const fs::path priv = outside_ / ("priv" + std::to_string(user));  // the user's private folder
    fs::create_directory(priv);
    ASSERT_EQ(::chown(priv.c_str(), user, kOtherGroup), 0);
    ASSERT_EQ(::chmod(priv.c_str(), 0700), 0);
    for (const Case& t : cases) {
      SCOPED_TRACE(std::string(t.what) + (user == 0 ? ", saved by root" : ", saved by a pupil"));
      if (!mounts && t.spelled.string().rfind(mounted.string(), 0) == 0) {
        std::cout << "skipped, no second mount here (" << noMount << "): " << t.what << "\n";
        continue;
      }
      Put(priv / "out.csv", "mine\r\n");
      ASSERT_EQ(::chown((priv / "out.csv").c_str(), user, kOtherGroup), 0);
      const uid_t owner = t.owner == Classmate ? kOtherUser : t.owner == User ? user : 0;
      ASSERT_EQ(RunAs(owner, kOtherGroup, [&] { return ::symlink(priv.c_str(), t.link.c_str()) == 0; }), 1);
      const std::string file = (t.spelled / "out.csv").string();
      FolderWatch watch(priv);
      const int done = RunAs(user, kOtherGroup, [&] {
        const FileFailure expected = t.followed ? FileFailure::None : FileFailure::Link;
        FileFailure readWhy = FileFailure::None, exportWhy = FileFailure::None, saveWhy = FileFailure::None;
        std::string bytes;
        const bool read = ReadFileBytes(file, bytes, nullptr, &readWhy) && bytes == "mine\r\n";
        const bool exported = WriteFileAtomically(file, "new\r\n", nullptr, &exportWhy);
        const bool saved = WriteLinesAtomically(file, {"newer"}, nullptr, &saveWhy);
        const bool asExpected = readWhy == expected && exportWhy == expected && saveWhy == expected;
        return (read ? kRead : 0) | (exported ? kExported : 0) | (saved ? kSaved : 0) |
               (asExpected ? kAsExpected : 0);
      });
      EXPECT_EQ(done, t.followed ? kRead | kExported | kSaved | kAsExpected : kAsExpected);
      if (!t.followed) {
        EXPECT_EQ(watch.Events(), std::vector<std::string>{});
      }
      EXPECT_EQ(Slurp(priv / "out.csv"), t.followed ? "newer\r\n" : "mine\r\n");
      EXPECT_EQ(Entries(priv), std::set<std::string>{"out.csv"});
      fs::remove(t.link);
    }
  }
  if (mounts) ::umount2(mounted.c_str(), MNT_DETACH);
}

// The class's folder set up as the README says (3775, the data root); each
// pupil makes a folder of their own in it later, which gets no sticky bit
// (2775). A link of the user's own that a classmate moved, into the
// classmate's folder or within the user's folder, counts for nothing where
// it now stands: a read, an export and a save through it are refused, and
// the user's private file it leads to is unchanged. Where the user put
// their link themselves, in the sticky class folder or in a folder only
// they may write, it is followed; once the user's folder has the sticky
// bit too, the classmate cannot move the link at all.
TEST_F(SharedDataFolderTest, AUsersOwnLinkMovedByAClassmateIsNotFollowed) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kPupil = 4242;  // the user; nobody is the classmate
  ASSERT_EQ(::chown(root_.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(root_.c_str(), 03775), 0);
  const fs::path mine = root_ / "mine", theirs = root_ / "theirs", own = root_ / "own";
  const fs::path secret = mine / "private" / "out.csv";
  const auto asPupil = [&](auto what) { return RunAs(kPupil, kOtherGroup, what) == 1; };
  ASSERT_TRUE(asPupil([&] {
    ::umask(002);
    return ::mkdir(mine.c_str(), 0777) == 0 && ::mkdir((mine / "private").c_str(), 0700) == 0 &&
           ::mkdir((mine / "results").c_str(), 0777) == 0 && ::mkdir(own.c_str(), 0755) == 0 &&
           ::symlink("../mine/private", (mine / "shortcut").c_str()) == 0;
  }));
  ASSERT_TRUE(AsOtherUser([&] {
    ::umask(002);
    return ::mkdir(theirs.c_str(), 0777) == 0 && ::mkdir((theirs / "shared").c_str(), 0777) == 0;
  }));
  struct stat made;
  ASSERT_EQ(::stat(mine.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 02775u) << "a folder made later has no sticky bit";

  // The classmate moves the user's link to the name of a folder the user
  // exports into (the folder itself out of the way first).
  const auto moveLinkTo = [&](const fs::path& folder) {
    return AsOtherUser([&] {
      const fs::path away = folder.string() + ".away";
      return ::rename(folder.c_str(), away.c_str()) == 0 &&
             ::rename((mine / "shortcut").c_str(), folder.c_str()) == 0;
    });
  };
  const auto moveLinkBack = [&](const fs::path& folder) {
    const fs::path away = folder.string() + ".away";
    ASSERT_EQ(::rename(folder.c_str(), (mine / "shortcut").c_str()), 0);
    ASSERT_EQ(::rename(away.c_str(), folder.c_str()), 0);
  };
  struct Case {
    const char* what;
    fs::path folder;  // where the user exports to
    std::function<bool()> plant;
    std::function<void()> undo;
    bool followed;
  };
  const Case cases[] = {
      {"the user's link moved by the classmate into their folder", theirs / "shared",
       [&] { return moveLinkTo(theirs / "shared"); }, [&] { moveLinkBack(theirs / "shared"); }, false},
      {"the user's link moved by the classmate within the user's folder", mine / "results",
       [&] { return moveLinkTo(mine / "results"); }, [&] { moveLinkBack(mine / "results"); }, false},
      {"the user's link made by the user in the class's folder", root_ / "shortcut",
       [&] { return asPupil([&] { return ::symlink("mine/private", (root_ / "shortcut").c_str()) == 0; }); },
       [&] { fs::remove(root_ / "shortcut"); }, true},
      {"the user's link in a folder only the user may write", own / "shortcut",
       [&] { return asPupil([&] { return ::symlink("../mine/private", (own / "shortcut").c_str()) == 0; }); },
       [&] { fs::remove(own / "shortcut"); }, true},
  };
  constexpr int kRead = 1, kExported = 2, kSaved = 4, kAsExpected = 8;
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Put(secret, "secret\r\n");
    ASSERT_EQ(::chown(secret.c_str(), kPupil, kOtherGroup), 0);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(t.plant());
    const std::string file = (t.folder / "out.csv").string();
    const int done = RunAs(kPupil, kOtherGroup, [&] {
      const FileFailure expected = t.followed ? FileFailure::None : FileFailure::Link;
      FileFailure readWhy = FileFailure::None, exportWhy = FileFailure::None, saveWhy = FileFailure::None;
      std::string bytes;
      const bool read = ReadFileBytes(file, bytes, nullptr, &readWhy) && bytes == "secret\r\n";
      const bool exported = WriteFileAtomically(file, "", nullptr, &exportWhy);
      const bool saved = WriteLinesAtomically(file, {"newer"}, nullptr, &saveWhy);
      const bool asExpected = readWhy == expected && exportWhy == expected && saveWhy == expected;
      return (read ? kRead : 0) | (exported ? kExported : 0) | (saved ? kSaved : 0) |
             (asExpected ? kAsExpected : 0);
    });
    EXPECT_EQ(done, t.followed ? kRead | kExported | kSaved | kAsExpected : kAsExpected);
    EXPECT_EQ(Slurp(secret), t.followed ? "newer\r\n" : "secret\r\n");
    EXPECT_EQ(Entries(mine / "private"), std::set<std::string>{"out.csv"});
    t.undo();
  }

  // With the sticky bit on the user's folder, as the README says to give
  // it, the classmate may no longer move the user's link out of it.
  ASSERT_TRUE(asPupil([&] { return ::chmod(mine.c_str(), 03775) == 0; }));
  EXPECT_FALSE(moveLinkTo(theirs / "shared"));
  EXPECT_TRUE(fs::is_symlink(mine / "shortcut"));
}

}  // namespace
