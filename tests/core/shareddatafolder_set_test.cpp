// A data folder that others can write: a pair of pages saved there ends
// whole, and says what it left, whatever a classmate does meanwhile.
#include "shareddatafolder.h"

#include <gtest/gtest.h>

namespace {

using namespace shareddatafolder;

// A pair of pages refused in the class's sticky folder because a classmate
// made a file under one page's name first (open to the class, as a pupil's
// umask makes it; the user may write it but not replace it): the pair ends
// as it was, the classmate's file unchanged and still theirs, and nothing
// is left beside the pages, above all no backup the user could not remove.
TEST_F(SharedDataFolderTest, ASetRefusedForAClassmatesFileLeavesNothingBehind) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kClassmateUser = 4242;  // the saving user is nobody
  const fs::path pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(pages.c_str(), 03775), 0);
  struct Case {
    const char* theirs;  // the page the classmate made
    const char* mine;    // the user's own earlier page, or null
  };
  const Case cases[] = {{"c1.htm", nullptr}, {"c.htm", nullptr}, {"c1.htm", "c.htm"}, {"c.htm", "c1.htm"}};
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string("the classmate's ") + t.theirs +
                 (t.mine ? ", the user's " + std::string(t.mine) : ""));
    const fs::path theirs = pages / t.theirs;
    Put(theirs, "the classmate's\r\n");
    ASSERT_EQ(::chown(theirs.c_str(), kClassmateUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0664), 0);
    std::set<std::string> before = {t.theirs};
    if (t.mine) {
      ASSERT_EQ(RunAs(kOtherUser, kOtherGroup,
                      [&] {
                        Put(pages / t.mine, "mine\r\n");
                        return true;
                      }),
                1);
      before.insert(t.mine);
    }
    const int refused = RunAs(kOtherUser, kOtherGroup, [&] {
      FileFailure why = FileFailure::None;
      const bool saved = WriteFileSetAtomically(
          {{(pages / "c1.htm").string(), {"new"}}, {(pages / "c.htm").string(), {"new"}}}, nullptr, &why);
      return !saved && why == FileFailure::NoPermission;
    });
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(Entries(pages), before);
    EXPECT_EQ(Slurp(theirs), "the classmate's\r\n");
    struct stat info;
    ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kClassmateUser);
    if (t.mine) {
      EXPECT_EQ(Slurp(pages / t.mine), "mine\r\n");
    }
    for (const std::string& name : Entries(pages)) fs::remove(pages / name);
  }
}

// A classmate plants a sparse page of 64 GiB under one page's name in the
// class's sticky folder, where the set keeps a copy of every page it
// replaces: the set is refused as too large before the copy takes any
// memory (never the program's end), and nothing is written: the user's own
// page keeps its bytes, the planted one is as it was, nothing beside them.
TEST_F(SharedDataFolderTest, ASetBesideAPlantedHugePageIsRefusedAndWritesNothing) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kClassmateUser = 4242;  // the saving user is nobody
  const fs::path pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(pages.c_str(), 03775), 0);
  const fs::path theirs = pages / "c.htm", mine = pages / "c1.htm";
  ASSERT_TRUE(MakeSparseFile(theirs.string()));
  ASSERT_EQ(::chown(theirs.c_str(), kClassmateUser, kOtherGroup), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0664), 0);
  ASSERT_EQ(RunAs(kOtherUser, kOtherGroup,
                  [&] {
                    Put(mine, "mine\r\n");
                    return true;
                  }),
            1);
  const auto planted = FileIdentity(theirs.string());
  const int refused = RunAs(kOtherUser, kOtherGroup, [&] {
    FileFailure why = FileFailure::None;
    std::string failed;
    const bool saved = WriteFileSetAtomically({{mine.string(), {"new"}}, {theirs.string(), {"new"}}}, nullptr,
                                              &why, &failed);
    return !saved && why == FileFailure::TooLarge && failed == theirs.string();
  });
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(Entries(pages), (std::set<std::string>{"c.htm", "c1.htm"}));
  EXPECT_EQ(Slurp(mine), "mine\r\n");
  EXPECT_EQ(FileIdentity(theirs.string()), planted);
}

// Stands for the program being killed at a rename: nothing after it runs.
struct Killed {};

// A save of the two pages killed between them, then a classmate (another
// user) tries to change the scratch file of the page not yet replaced:
// writing into it is refused (it is the user's alone until it is the page),
// and the next look takes the set on to the new pair; a file of their own
// put in its place, or the scratch file renamed away (the folder has no
// sticky bit), stops the set going forward, and the next look puts the
// first page back. The pages end as a whole pair, still the user's own,
// with nothing of the set's beside; the classmate's file stays under the
// scratch file's name, whole and theirs.
TEST_F(SharedDataFolderTest, AKilledSetWhoseScratchFileAClassmateChangedGoesBack) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles";
  enum class Meddle { WriteInto, Replace, RenameAway };
  for (Meddle meddle : {Meddle::WriteInto, Meddle::Replace, Meddle::RenameAway}) {
    const bool replaces = meddle != Meddle::WriteInto;
    SCOPED_TRACE(meddle == Meddle::Replace      ? "a file of the classmate's in its place"
                 : meddle == Meddle::RenameAway ? "renamed away"
                                                : "written into");
    for (const char* name : {"one.htm", "two.htm"}) {
      Put(pages / name, std::string("old ") + name + "\r\n");
      ASSERT_EQ(::chmod((pages / name).c_str(), 0666), 0);
    }
    g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
      if (std::string(to) == "two.htm") throw Killed{};
      return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
    };
    EXPECT_THROW(WriteFileSetAtomically({{(pages / "one.htm").string(), {"new one"}},
                                         {(pages / "two.htm").string(), {"new two"}}}),
                 Killed);
    g_FileSystemCalls = DefaultFileSystemCalls();
    fs::path scratch;
    for (const std::string& name : Entries(pages))
      if (name.rfind(".two.htm.", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
        scratch = pages / name;
    ASSERT_FALSE(scratch.empty());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool done = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0;
      if (done && meddle == Meddle::RenameAway) {
        done = ::rename(scratch.c_str(), (pages / "moved.htm").c_str()) == 0;
      } else if (done && replaces) {
        const fs::path mine = pages / "classmate.htm";
        std::ofstream(mine, std::ios::binary) << "the classmate's page\r\n";
        done = ::rename(mine.c_str(), scratch.c_str()) == 0;
      } else if (done) {
        done = ::open(scratch.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC) < 0 && errno == EACCES;
      }
      ::_exit(done ? 0 : 1);
    }
    int result = 0;
    ASSERT_EQ(::waitpid(child, &result, 0), child);
    ASSERT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0);

    FinishInterruptedWrites(pages.string());
    std::set<std::string> left = {"one.htm", "two.htm"};
    if (meddle == Meddle::RenameAway) left.insert("moved.htm");
    if (meddle == Meddle::Replace) {
      left.insert(scratch.filename().string());
      EXPECT_EQ(Slurp(scratch), "the classmate's page\r\n");
      struct stat info;
      ASSERT_EQ(::lstat(scratch.c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, kOtherUser);
    }
    EXPECT_EQ(Entries(pages), left);
    fs::remove(pages / "moved.htm");
    fs::remove(scratch);
    for (const char* name : {"one.htm", "two.htm"}) {
      const std::string now = replaces                         ? std::string("old ") + name
                              : name == std::string("one.htm") ? "new one"
                                                               : "new two";
      EXPECT_EQ(Slurp(pages / name), now + "\r\n");
      struct stat info;
      ASSERT_EQ(::stat((pages / name).c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, ::geteuid());
      fs::remove(pages / name);
    }
  }
}

// A classmate who owns a sticky folder of the class may exchange any two of
// its entries. The user writes a pair of pages there, one of them over the
// classmate's page (open to the class); the classmate exchanges that page
// with the user's private file at a call of the save, in turn at every
// call. The copy the set keeps of the page is never a file the classmate
// may read that holds the user's secret, at any later call either.
constexpr uid_t kFolderOwner = 4242;
fs::path g_BackUpFolder;
int g_BackUpCalls = 0, g_BackUpSwapAt = -1;
bool g_BackUpSwapped = false, g_SecretSeen = false;

// Runs what as user from the saving user's child, who may take back root
// only to become them; what it returned (0 to 254), or -1.
template <class What>
int FromSavingUserAs(uid_t user, What what) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::seteuid(0) != 0 || ::setgroups(1, &kOtherGroup) != 0 || ::setgid(kOtherGroup) != 0 ||
        ::setuid(user) != 0)
      ::_exit(255);
    ::_exit(static_cast<int>(what()));
  }
  int result = 0;
  return ::waitpid(child, &result, 0) == child && WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

template <class What>
int AsFolderOwner(What what) {
  return FromSavingUserAs(kFolderOwner, what);
}

// Whether the folder's owner can read the secret in any file of the folder.
bool OwnerReadsTheSecret() {
  return AsFolderOwner([] {
           for (const auto& entry : fs::directory_iterator(g_BackUpFolder)) {
             const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
             if (fd < 0) continue;
             char buffer[256];
             const ssize_t n = ::read(fd, buffer, sizeof buffer);
             ::close(fd);
             if (n > 0 && std::string(buffer, static_cast<size_t>(n)).find("secret") != std::string::npos)
               return 1;
           }
           return 0;
         }) == 1;
}

void BackUpSwapTick() {
  if (g_BackUpCalls++ == g_BackUpSwapAt)
    g_BackUpSwapped =
        AsFolderOwner([] { return Exchange(g_BackUpFolder / "c.htm", g_BackUpFolder / "private.htm"); }) == 1;
  if (g_BackUpSwapped && OwnerReadsTheSecret()) g_SecretSeen = true;
}

TEST_F(SharedDataFolderTest, AFileExchangedDuringASetsBackupNeverOpensTheSecret) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_BackUpFolder = root_ / "htmfiles";
  ASSERT_EQ(::chown(g_BackUpFolder.c_str(), kFolderOwner, kOtherGroup), 0);
  ASSERT_EQ(::chmod(g_BackUpFolder.c_str(), 03775), 0);
  const auto put = [](const char* name, const char* bytes, uid_t owner, mode_t mode) {
    const fs::path p = g_BackUpFolder / name;
    Put(p, bytes);
    return ::chown(p.c_str(), owner, kOtherGroup) == 0 && ::chmod(p.c_str(), mode) == 0;
  };
  constexpr int kSwapped = 1, kSeen = 2, kLastCall = 4;
  for (int at = 0;; ++at) {
    SCOPED_TRACE("exchanged at call " + std::to_string(at));
    for (const std::string& name : Entries(g_BackUpFolder)) fs::remove(g_BackUpFolder / name);
    ASSERT_TRUE(put("c.htm", "the classmate's page\r\n", kFolderOwner, 0664));
    ASSERT_TRUE(put("private.htm", "my secret\r\n", kOtherUser, 0600));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgroups(1, &kOtherGroup) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
          ::setresuid(kOtherUser, kOtherUser, 0) != 0)
        ::_exit(255);
      g_BackUpCalls = 0;
      g_BackUpSwapAt = at;
      g_OnCall = BackUpSwapTick;
      g_FileSystemCalls = CountedCalls();
      WriteFileSetAtomically(
          {{(g_BackUpFolder / "c1.htm").string(), {"new"}}, {(g_BackUpFolder / "c.htm").string(), {"new"}}});
      g_FileSystemCalls = DefaultFileSystemCalls();
      if (g_BackUpSwapped && OwnerReadsTheSecret()) g_SecretSeen = true;
      ::_exit((g_BackUpSwapped ? kSwapped : 0) | (g_SecretSeen ? kSeen : 0) |
              (g_BackUpCalls <= at ? kLastCall : 0));
    }
    int result = 0;
    ASSERT_EQ(::waitpid(child, &result, 0), child);
    ASSERT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) != 255);
    const int done = WEXITSTATUS(result);
    if (done & kLastCall) break;
    EXPECT_TRUE(done & kSwapped) << "the classmate could not exchange the two";
    EXPECT_FALSE(done & kSeen) << "the classmate could read the secret";
    for (const std::string& name : Entries(g_BackUpFolder)) EXPECT_NE(name[0], '.') << name;
  }
}

// What a classmate does to their own page: appends a byte to it, only sets
// its time, or puts a new file of theirs in its place.
enum class Change { Append, Touch, Replace };
constexpr uid_t kPageOwner = 4242;  // the classmate; the saving user is nobody
constexpr time_t kTouchedAt = 1000000000;

bool ChangePage(Change change, const fs::path& page) {
  switch (change) {
    case Change::Append:
      return static_cast<bool>(std::ofstream(page, std::ios::binary | std::ios::app) << "x");
    case Change::Touch: {
      const struct timespec times[2] = {{kTouchedAt, 0}, {kTouchedAt, 0}};
      return ::utimensat(AT_FDCWD, page.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
    }
    case Change::Replace: {
      const fs::path made = page.parent_path() / "classmate.new";
      Put(made, "the classmate's new page\r\n");
      return ::chmod(made.c_str(), 0664) == 0 && ::rename(made.c_str(), page.c_str()) == 0;
    }
  }
  return false;
}

// The page as the classmate has it after the change.
std::string Changed(Change change, const std::string& page) {
  switch (change) {
    case Change::Append: return page + "x";
    case Change::Touch: return page;
    case Change::Replace: return "the classmate's new page\r\n";
  }
  return page;
}

const char* ChangeName(Change change) {
  switch (change) {
    case Change::Append: return "a byte appended";
    case Change::Touch: return "only its time set";
    case Change::Replace: return "a new file in its place";
  }
  return "";
}

// The classmate's change, made from the saving user's child right after
// the save's backup copy of their page appears.
Change g_Change;
fs::path g_TheirPage;
bool g_Changed = false;

void ChangeTheirPageAtItsBackUp(const std::string& made) {
  const std::string backups = "." + g_TheirPage.filename().string() + ".";
  if (made.rfind(backups, 0) == 0 && made.size() > 4 && made.compare(made.size() - 4, 4, ".old") == 0)
    g_Changed = FromSavingUserAs(kPageOwner, [] { return ChangePage(g_Change, g_TheirPage); }) == 1;
}

int OpenAtChangingTheirPage(int folder, const char* name, int flags, unsigned mode) {
  const int fd = DefaultFileSystemCalls().openat(folder, name, flags, mode);
  if (fd >= 0) ChangeTheirPageAtItsBackUp(name);
  return fd;
}

// A copy is made without a name, and appears as it is linked under it.
int LinkAtChangingTheirPage(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  const int result = DefaultFileSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
  if (result == 0) ChangeTheirPageAtItsBackUp(to);
  return result;
}

// In the class's sticky folder the user saves a pair of pages whose second
// is a classmate's (open to the class, as a pupil's umask makes it), and the
// classmate changes their page right after the user's backup copy of it
// appears. The rename over it is refused, so the set goes back: the user's
// first page is put back as it was, and the save says so; the classmate's
// page stays as they left it, still theirs; nothing is left beside the
// pages, save after save.
TEST_F(SharedDataFolderTest, AClassmateChangingTheirPageDuringASaveKeepsItAsTheyLeftIt) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(pages.c_str(), 03775), 0);
  const fs::path mine = pages / "compund1.htm", theirs = pages / "compund.htm";
  g_TheirPage = theirs;
  const auto owner = [](const fs::path& p) {
    struct stat info;
    return ::stat(p.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
  };
  for (Change change : {Change::Append, Change::Touch, Change::Replace}) {
    SCOPED_TRACE(ChangeName(change));
    for (const std::string& name : Entries(pages)) fs::remove(pages / name);
    const auto put = [](uid_t user, const fs::path& p, const char* bytes) {
      return RunAs(user, kOtherGroup, [&] {
        ::umask(002);
        Put(p, bytes);
        return fs::exists(p);
      });
    };
    ASSERT_EQ(put(kOtherUser, mine, "my old page\r\n"), 1);
    ASSERT_EQ(put(kPageOwner, theirs, "the classmate's page\r\n"), 1);
    std::string expected = Slurp(theirs);
    for (int save = 1; save <= 3; ++save) {
      SCOPED_TRACE("save " + std::to_string(save));
      g_Change = change;
      EXPECT_TRUE(AsSavingUser([&] {
        g_FileSystemCalls.openat = OpenAtChangingTheirPage;
        g_FileSystemCalls.linkat = LinkAtChangingTheirPage;
        FileFailure why = FileFailure::None;
        std::string failed;
        FileSetOutcome outcome;
        const bool saved =
            WriteFileSetAtomically({{mine.string(), {"new technical"}}, {theirs.string(), {"new sheet"}}},
                                   nullptr, &why, &failed, &outcome);
        return g_Changed && !saved && why == FileFailure::NoPermission && failed == theirs.string() &&
               outcome.putBack == std::vector<std::string>{mine.string()} && outcome.keptNew.empty();
      }));
      expected = Changed(change, expected);
      EXPECT_EQ(Entries(pages), (std::set<std::string>{"compund.htm", "compund1.htm"}));
      EXPECT_EQ(Slurp(mine), "my old page\r\n");
      EXPECT_EQ(owner(mine), kOtherUser);
      EXPECT_EQ(Slurp(theirs), expected);
      EXPECT_EQ(owner(theirs), kPageOwner);
    }
  }
}

// A pair of pages in the class's sticky folder, the user's save killed
// between its renames, beside a page a classmate made under the second
// page's name: before the save (the set kept a copy of it, and the
// classmate may change their page after the kill), or after the kill, where
// the set was to make a page. The rename over the classmate's page is
// refused at every look, so the set cannot go forward: the next look puts
// it back. The user's first page is as it was, the classmate's page is as
// they left it and still theirs, and nothing is left beside them, after
// that look and after a later save.
TEST_F(SharedDataFolderTest, AKilledSetBesideAClassmatesPageInAStickyFolderGoesBack) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kClassmateUser = 4242;  // the saving user is nobody
  const fs::path pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(pages.c_str(), 03775), 0);
  const fs::path mine = pages / "c.htm", theirs = pages / "c1.htm";
  const auto asUser = [&](auto what) { return RunAs(kOtherUser, kOtherGroup, what); };
  const auto plant = [&] {
    return RunAs(kClassmateUser, kOtherGroup, [&] {
             ::umask(002);
             Put(theirs, "the classmate's\r\n");
             return fs::exists(theirs);
           }) == 1;
  };
  const std::set<std::string> pair = {"c.htm", "c1.htm"};
  struct Case {
    bool plantedFirst;
    const Change* change;  // made to the classmate's page after the kill, or null
  };
  const Change kAppend = Change::Append, kTouch = Change::Touch, kReplace = Change::Replace;
  const Case cases[] = {
      {true, nullptr}, {false, nullptr}, {true, &kAppend}, {true, &kTouch}, {true, &kReplace}};
  for (const Case& t : cases) {
    const bool plantedFirst = t.plantedFirst;
    SCOPED_TRACE(std::string(plantedFirst ? "the classmate's page made before the save"
                                          : "the classmate's page made after the kill") +
                 (t.change ? std::string(", then ") + ChangeName(*t.change) : ""));
    ASSERT_EQ(asUser([&] {
                Put(mine, "my old page\r\n");
                return true;
              }),
              1);
    if (plantedFirst) {
      ASSERT_TRUE(plant());
    }
    const int killed = asUser([&] {
      g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
        if (std::string(to) == "c1.htm") ::_exit(7);  // killed: nothing after it runs
        return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
      };
      WriteFileSetAtomically({{mine.string(), {"new c"}}, {theirs.string(), {"new c1"}}});
      return 0;
    });
    ASSERT_EQ(killed, 7);
    ASSERT_EQ(Slurp(mine), "new c\r\n");
    if (!plantedFirst) {
      ASSERT_TRUE(plant());
    }
    if (t.change) {
      ASSERT_EQ(RunAs(kClassmateUser, kOtherGroup, [&] { return ChangePage(*t.change, theirs); }), 1);
    }

    EXPECT_EQ(asUser([&] {
                FinishInterruptedWrites(pages.string());
                return true;
              }),
              1);
    EXPECT_EQ(Entries(pages), pair);
    EXPECT_EQ(Slurp(mine), "my old page\r\n");
    EXPECT_EQ(Slurp(theirs), t.change ? Changed(*t.change, "the classmate's\r\n") : "the classmate's\r\n");
    struct stat info;
    ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kClassmateUser);
    ASSERT_EQ(::stat(mine.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);

    // A later save of the pair is refused for the classmate's page, and
    // leaves nothing beside them either.
    EXPECT_EQ(asUser([&] {
                FileFailure why = FileFailure::None;
                return !WriteFileSetAtomically({{mine.string(), {"new c"}}, {theirs.string(), {"new c1"}}},
                                               nullptr, &why) &&
                       why == FileFailure::NoPermission;
              }),
              1);
    EXPECT_EQ(Entries(pages), pair);
    EXPECT_EQ(Slurp(mine), "my old page\r\n");
    for (const std::string& name : Entries(pages)) fs::remove(pages / name);
  }
}

// What a classmate does to a file they may write: appends a byte, sets its
// time to now, or cuts it to nothing.
enum class Write { Append, Touch, Truncate };

bool WriteInto(Write how, const fs::path& p) {
  if (how == Write::Touch) return ::utimensat(AT_FDCWD, p.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0;
  const int flags =
      O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (how == Write::Append ? O_APPEND : O_TRUNC);
  const int fd = ::open(p.c_str(), flags);
  const bool done = fd >= 0 && (how == Write::Truncate || ::write(fd, "x", 1) == 1);
  if (fd >= 0) ::close(fd);
  return done;
}

// The classmate's writes during a save: at the moment numbered g_WriteAt (0
// once the backups are made, before the first file is given its rights for
// its rename; n right after the nth rename) they write into every file of the folder but their own
// page. g_SetFilesWritten counts the files the save made beside the pages
// (its scratch files, backups and trace) that they could write, but for the
// scratch file whose rename was just refused: it had its page's rights for
// that rename and is private again, then removed, right after; and but for
// the new technical page the put-back's exchange has just taken out of the
// page's name into the backup's, open to the class as the page was, and
// removed right after; and but for the backup of the technical page, which
// has the page's rights from the moment it has a name.
Write g_How;
fs::path g_Pages;
int g_Renames = 0, g_WriteAt = -1, g_SetFilesWritten = 0;
bool g_Wrote = false;

void ClassmateWritesIntoEverything(bool refused, const char* to) {
  g_Wrote = true;
  for (const std::string& name : Entries(g_Pages)) {
    if (name == "compund.htm") continue;  // their own
    const bool newPageOut = name[0] == '.' && Slurp(g_Pages / name) == "new technical\r\n";
    const bool wrote = FromSavingUserAs(kPageOwner, [&] { return WriteInto(g_How, g_Pages / name); }) == 1;
    const bool refusedScratch = refused && name.rfind("." + std::string(to) + ".", 0) == 0;
    const bool backup = name.size() > 4 && name.compare(name.size() - 4, 4, ".old") == 0;
    if (wrote && name[0] == '.' && !refusedScratch && !newPageOut && !backup) ++g_SetFilesWritten;
  }
}

// The first file's rights are given just before its rename: the backups are
// all made by then.
int FchownWithClassmate(int fd, unsigned owner, unsigned group) {
  if (g_WriteAt == 0 && !g_Wrote) ClassmateWritesIntoEverything(false, "");
  return DefaultFileSystemCalls().fchown(fd, owner, group);
}

// After a rename, or the exchange that puts a backup back.
int AfterARenameWithClassmate(int result, const char* to) {
  const int error = errno;
  if (++g_Renames == g_WriteAt) ClassmateWritesIntoEverything(result != 0, to);
  errno = error;
  return result;
}

int RenameAtWithClassmate(int fromFolder, const char* from, int toFolder, const char* to) {
  return AfterARenameWithClassmate(DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to), to);
}

int ExchangeAtWithClassmate(int fromFolder, const char* from, int toFolder, const char* to) {
  return AfterARenameWithClassmate(DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to), to);
}

// Runs what as the saving user of AsSavingUser, with the umask 002 of a
// class whose pages are open to the class; what it returned (0 to 254).
template <class What>
int AsSavingPupil(What what) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const gid_t groups[] = {kOtherGroup, kClass};
    ::umask(002);
    if (::setgroups(2, groups) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, 0) != 0)
      ::_exit(255);
    ::_exit(static_cast<int>(what()));
  }
  int result = 0;
  return ::waitpid(child, &result, 0) == child && WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

// In the class's sticky folder under umask 002 (every page 664), a classmate
// has made the pair's data sheet page, so the user's save of the pair is
// refused for it and goes back; at each moment of the save (once the
// backups are made, after each rename, the put-back among them) the
// classmate writes into every file they may. Nothing the save makes is
// theirs to write but the backup, which has its page's rights (its scratch
// files and trace are the user's alone), the user's earlier technical page
// is put back whatever was written into the new one, as the class left it,
// the box's outcome says so, and
// nothing is left beside the pages: once the classmate's page is gone, the
// next save of the pair is made.
TEST_F(SharedDataFolderTest, AClassmatesWritesDuringASaveNeverCostTheEarlierPage) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_Pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(g_Pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(g_Pages.c_str(), 03775), 0);
  const fs::path mine = g_Pages / "compund1.htm", theirs = g_Pages / "compund.htm";
  const std::string old = "VICTIM OLD\r\n";
  const std::vector<FileToWrite> pair = {{mine.string(), {"new technical"}},
                                         {theirs.string(), {"new sheet"}}};
  constexpr int kAsExpected = 1, kWrote = 2, kSetFileWritten = 4;
  constexpr int kRenames = 3;  // the technical page, the data sheet (refused), the technical page back
  for (Write how : {Write::Append, Write::Touch, Write::Truncate}) {
    for (int at = 0; at <= kRenames; ++at) {
      SCOPED_TRACE("write " + std::to_string(static_cast<int>(how)) + " at moment " + std::to_string(at));
      for (const std::string& name : Entries(g_Pages)) fs::remove(g_Pages / name);
      ASSERT_EQ(AsSavingPupil([&] {
                  Put(mine, old);
                  return 1;
                }),
                1);
      ASSERT_EQ(RunAs(kPageOwner, kOtherGroup,
                      [&] {
                        ::umask(002);
                        Put(theirs, "the classmate's page\r\n");
                        return 1;
                      }),
                1);
      struct stat info;
      ASSERT_EQ(::stat(mine.c_str(), &info), 0);
      ASSERT_EQ(info.st_mode & 07777, 0664u);
      const int done = AsSavingPupil([&] {
        g_How = how;
        g_Renames = 0;
        g_WriteAt = at;
        g_FileSystemCalls.renameat = RenameAtWithClassmate;
        g_FileSystemCalls.exchangeat = ExchangeAtWithClassmate;
        g_FileSystemCalls.fchown = FchownWithClassmate;
        FileFailure why = FileFailure::None;
        std::string failed;
        FileSetOutcome outcome;
        const bool saved = WriteFileSetAtomically(pair, nullptr, &why, &failed, &outcome);
        const bool asExpected = !saved && why == FileFailure::NoPermission && failed == theirs.string() &&
                                outcome.putBack == std::vector<std::string>{mine.string()} &&
                                outcome.keptNew.empty() && g_Renames == kRenames;
        return (asExpected ? kAsExpected : 0) | (g_Wrote ? kWrote : 0) |
               (g_SetFilesWritten ? kSetFileWritten : 0);
      });
      EXPECT_EQ(done, kAsExpected | kWrote);
      EXPECT_EQ(Entries(g_Pages), (std::set<std::string>{"compund.htm", "compund1.htm"}));
      // The earlier page is put back as the class may have written it: its
      // backup (once it has a name) and the page put back have the page's
      // rights, so what the classmate wrote into either is in it.
      const std::string written = how == Write::Append     ? old + "x"
                                  : how == Write::Truncate ? std::string()
                                                           : old;
      EXPECT_EQ(Slurp(mine), at == 0 ? old : written);
      ASSERT_EQ(::stat(mine.c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, kOtherUser);
      EXPECT_EQ(info.st_gid, kOtherGroup);
      EXPECT_EQ(info.st_mode & 07777, 0664u);

      ASSERT_EQ(RunAs(kPageOwner, kOtherGroup, [&] { return ::unlink(theirs.c_str()) == 0; }), 1);
      EXPECT_EQ(AsSavingPupil([&] { return WriteFileSetAtomically(pair); }), 1);
      EXPECT_EQ(Slurp(mine), "new technical\r\n");
      EXPECT_EQ(Slurp(theirs), "new sheet\r\n");
      EXPECT_EQ(Entries(g_Pages), (std::set<std::string>{"compund.htm", "compund1.htm"}));
    }
  }
}

// The set's own files beside the pages (scratch files, backups, trace):
// the entries whose name begins with a dot.
std::vector<std::string> SetFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const std::string& name : Entries(folder))
    if (name[0] == '.') names.push_back(name);
  return names;
}

// Whether no one but its owner may open the entry: none of the group's and
// others' bits.
bool OwnerAlone(const fs::path& p) {
  struct stat info;
  return ::lstat(p.c_str(), &info) == 0 && (info.st_mode & 077) == 0;
}

// What the disk does at the rename back of a backup (one whose name ends in
// ".old") and at a rename over the classmate's page: refuses it, or the
// program dies there.
enum class AtPutBack { Refused, Killed };
AtPutBack g_AtPutBack;
std::string g_RefusedTarget;

// Whether the disk refuses a rename (or exchange) from from to to (EIO).
bool RefusedAtThePutBack(const char* from, const char* to) {
  const std::string name = from;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".old") == 0) {
    if (g_AtPutBack == AtPutBack::Killed) ::_exit(7);
    errno = EIO;
    return true;
  }
  if (to != g_RefusedTarget) return false;
  errno = EIO;
  return true;
}

int RenameAtRefusingThePutBack(int fromFolder, const char* from, int toFolder, const char* to) {
  return RefusedAtThePutBack(from, to) ? -1
                                       : DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

int ExchangeAtRefusingThePutBack(int fromFolder, const char* from, int toFolder, const char* to) {
  return RefusedAtThePutBack(from, to) ? -1
                                       : DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
}

// In the class folder under umask 002 (pages 664), with and without the
// sticky bit, the user saves a pair whose data sheet page is a classmate's:
// its rename is refused, the set goes back, and the disk refuses the rename
// back of the user's technical page, or the program dies there. The
// earlier page, in its hidden backup, is the user's alone (the classmate
// cannot cut it short) and the box names it; no copy of the classmate's page
// is left in the user's name. Whatever the classmate then does (sets the
// time of the user's new page or writes into it, removes their own page, or,
// without the sticky bit, removes the user's new page), the next look puts
// the earlier page back, as the box says, the user's with its rights.
TEST_F(SharedDataFolderTest, AnEarlierPageNotPutBackStaysTheUsersAndComesBack) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles";
  const fs::path mine = pages / "compund1.htm", theirs = pages / "compund.htm";
  const std::string old = "VICTIM OLD\r\n";
  const std::vector<FileToWrite> pair = {{mine.string(), {"new technical"}},
                                         {theirs.string(), {"new sheet"}}};
  enum class Then { Nothing, TouchMine, AppendToMine, RemoveTheirs, RemoveMine };
  for (const bool sticky : {true, false})
    for (const AtPutBack at : {AtPutBack::Refused, AtPutBack::Killed})
      for (const Then then :
           {Then::Nothing, Then::TouchMine, Then::AppendToMine, Then::RemoveTheirs, Then::RemoveMine}) {
        if (sticky && then == Then::RemoveMine) continue;  // there only its owner may
        SCOPED_TRACE(std::string(sticky ? "sticky" : "not sticky") +
                     (at == AtPutBack::Refused ? ", put-back refused" : ", killed at the put-back") +
                     ", then " + std::to_string(static_cast<int>(then)));
        for (const std::string& name : Entries(pages)) fs::remove(pages / name);
        ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
        ASSERT_EQ(::chmod(pages.c_str(), sticky ? 03775 : 02775), 0);
        ASSERT_EQ(AsSavingPupil([&] {
                    Put(mine, old);
                    return 1;
                  }),
                  1);
        ASSERT_EQ(RunAs(kPageOwner, kOtherGroup,
                        [&] {
                          ::umask(002);
                          Put(theirs, "the classmate's page\r\n");
                          return 1;
                        }),
                  1);
        const int saved = AsSavingPupil([&] {
          g_AtPutBack = at;
          // Without the sticky bit the disk refuses the rename over their page.
          g_RefusedTarget = sticky ? "" : "compund.htm";
          g_FileSystemCalls.renameat = RenameAtRefusingThePutBack;
          g_FileSystemCalls.exchangeat = ExchangeAtRefusingThePutBack;
          FileFailure why = FileFailure::None;
          FileSetOutcome outcome;
          if (WriteFileSetAtomically(pair, nullptr, &why, nullptr, &outcome)) return 0;
          // The box's outcome: the technical page holds the new page, its
          // earlier one is in the hidden backup.
          const std::vector<std::string> set = SetFilesIn(pages);
          const auto backup = std::find_if(set.begin(), set.end(), [](const std::string& name) {
            return name.rfind(".compund1.htm.", 0) == 0;
          });
          return outcome.putBack.empty() && outcome.keptNew.size() == 1 &&
                         outcome.keptNew[0].path == mine.string() && outcome.keptNew[0].hidden &&
                         outcome.keptNew[0].now == FileSetOutcome::Kept::Now::NewContent &&
                         backup != set.end() && outcome.keptNew[0].earlier == (pages / *backup).string()
                     ? 1
                     : 0;
        });
        EXPECT_EQ(saved, at == AtPutBack::Refused ? 1 : 7);
        EXPECT_EQ(Slurp(mine), "new technical\r\n");
        // Nothing the set left beside the pages is open to the class but
        // the hidden backup, which holds the earlier page, the user's with
        // the page's rights (the class may write it as they may the page);
        // and no copy of the classmate's page is kept.
        for (const std::string& name : SetFilesIn(pages)) {
          SCOPED_TRACE(name);
          EXPECT_NE(name.rfind(".compund.htm.", 0), 0u);
          if (name.rfind(".compund1.htm.", 0) == 0 && name.compare(name.size() - 4, 4, ".old") == 0) {
            EXPECT_EQ(Slurp(pages / name), old);
            struct stat info;
            ASSERT_EQ(::stat((pages / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_uid, kOtherUser);
            EXPECT_EQ(info.st_mode & 07777, 0664u);
            continue;
          }
          EXPECT_TRUE(OwnerAlone(pages / name));
          EXPECT_EQ(RunAs(kPageOwner, kOtherGroup, [&] { return WriteInto(Write::Truncate, pages / name); }),
                    0);
        }

        const auto asClassmate = [&](auto what) { return RunAs(kPageOwner, kOtherGroup, what); };
        switch (then) {
          case Then::Nothing: break;
          case Then::TouchMine:
            ASSERT_EQ(asClassmate([&] { return WriteInto(Write::Touch, mine); }), 1);
            break;
          case Then::AppendToMine:
            ASSERT_EQ(asClassmate([&] { return WriteInto(Write::Append, mine); }), 1);
            break;
          case Then::RemoveTheirs:
            ASSERT_EQ(asClassmate([&] { return ::unlink(theirs.c_str()) == 0; }), 1);
            break;
          case Then::RemoveMine:
            ASSERT_EQ(asClassmate([&] { return ::unlink(mine.c_str()) == 0; }), 1);
            break;
        }
        // The next look (an open of the window, or the next save's first
        // step) with the disk taking the rename back.
        EXPECT_EQ(AsSavingPupil([&] {
                    FinishInterruptedWrites(pages.string());
                    return 1;
                  }),
                  1);
        EXPECT_EQ(Slurp(mine), old);
        struct stat info;
        ASSERT_EQ(::stat(mine.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kOtherUser);
        EXPECT_EQ(info.st_mode & 07777, 0664u);
        const std::set<std::string> both = {"compund.htm", "compund1.htm"}, left = {"compund1.htm"};
        EXPECT_EQ(Entries(pages), then == Then::RemoveTheirs ? left : both);
      }
}

// A scratch file the set makes is the user's alone until it is the page: a
// save killed at any moment of its renames and rights leaves nothing
// beside the pages that the class may open, and the next look gives a page
// renamed before the kill its rights. A scratch file once open to the class
// (as a writer of an earlier version, killed after giving it its page's
// rights, left it) is not taken forward, whatever its rights are now: the
// class may hold it open, or have a second link to it, and would then reach
// the page whatever rights its owner gives it since. The set goes back, and
// the page stays the user's earlier one, as private as they made it.
int g_KillAtCall = 0;

int RenameAtKilling(int fromFolder, const char* from, int toFolder, const char* to) {
  if (--g_KillAtCall == 0) ::_exit(7);
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

int ExchangeAtKilling(int fromFolder, const char* from, int toFolder, const char* to) {
  if (--g_KillAtCall == 0) ::_exit(7);
  return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
}

// The rights given once a page is renamed (the backups' copies get theirs
// before, as they are made).
bool g_RenamedOnce = false;

int RenameAtNoting(int fromFolder, const char* from, int toFolder, const char* to) {
  g_RenamedOnce = true;
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

int FchmodKilling(int fd, unsigned mode) {
  if (g_RenamedOnce && --g_KillAtCall == 0) ::_exit(7);
  return DefaultFileSystemCalls().fchmod(fd, mode);
}

TEST_F(SharedDataFolderTest, AScratchFileOpenToTheClassIsNeverTakenForward) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(pages.c_str(), 03775), 0);
  const fs::path sheet = pages / "c.htm", technical = pages / "c1.htm";
  const std::vector<FileToWrite> pair = {{technical.string(), {"new c1"}}, {sheet.string(), {"new c"}}};
  const auto plant = [&] {
    for (const std::string& name : Entries(pages)) fs::remove(pages / name);
    return AsSavingPupil([&] {
      Put(technical, "old c1\r\n");
      Put(sheet, "old c\r\n");
      return 1;
    });
  };
  // Killed at each rename and at each change of rights: nothing the class
  // may open is left beside the pages.
  for (const bool atRights : {false, true})
    for (int call = 1; call <= 2; ++call) {
      SCOPED_TRACE(std::string(atRights ? "killed at rights " : "killed at rename ") + std::to_string(call));
      ASSERT_EQ(plant(), 1);
      EXPECT_EQ(AsSavingPupil([&] {
                  g_KillAtCall = call;
                  g_RenamedOnce = false;
                  if (atRights) {
                    g_FileSystemCalls.fchmod = FchmodKilling;
                    g_FileSystemCalls.renameat = RenameAtNoting;
                  } else {
                    g_FileSystemCalls.renameat = RenameAtKilling;
                  }
                  g_FileSystemCalls.exchangeat = ExchangeAtKilling;
                  WriteFileSetAtomically(pair);
                  return 0;
                }),
                7);
      // A backup has its page's rights from the moment it has a name;
      // nothing else the set made is open to the class.
      for (const std::string& name : SetFilesIn(pages))
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".old") != 0) {
          EXPECT_TRUE(OwnerAlone(pages / name)) << name;
        }
      EXPECT_EQ(AsSavingPupil([&] {
                  FinishInterruptedWrites(pages.string());
                  return 1;
                }),
                1);
      EXPECT_EQ(Entries(pages), (std::set<std::string>{"c.htm", "c1.htm"}));
      EXPECT_EQ(Slurp(technical), "new c1\r\n");
      EXPECT_EQ(Slurp(sheet), "new c\r\n");
      // A page renamed before the kill gave it its rights gets them now.
      for (const fs::path& page : {technical, sheet}) {
        struct stat info;
        ASSERT_EQ(::stat(page.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0664u) << page;
      }
    }

  // A scratch file left open to the class (as a writer of an earlier
  // version, killed after giving it its page's rights, left it), the pages
  // made private since: still open to the group, or made private again too
  // (a classmate may hold it open, or have made a second link to it).
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> left;
  };
  const Case cases[] = {
      {"664", [](const fs::path& p) { return ::chmod(p.c_str(), 0664) == 0; }},
      {"660", [](const fs::path& p) { return ::chmod(p.c_str(), 0660) == 0; }},
      {"664, then private again",
       [](const fs::path& p) { return ::chmod(p.c_str(), 0664) == 0 && ::chmod(p.c_str(), 0600) == 0; }},
      {"664 with a classmate's link, then private again",
       [&](const fs::path& p) {
         return ::chmod(p.c_str(), 0664) == 0 &&
                RunAs(kPageOwner, kOtherGroup,
                      [&] { return ::link(p.c_str(), (outside_ / p.filename()).c_str()) == 0; }) == 1 &&
                ::chmod(p.c_str(), 0600) == 0;
       }},
  };
  ASSERT_EQ(::chmod(outside_.c_str(), 0777), 0);
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    ASSERT_EQ(plant(), 1);
    EXPECT_EQ(AsSavingPupil([&] {
                g_KillAtCall = 1;
                g_FileSystemCalls.renameat = RenameAtKilling;
                g_FileSystemCalls.exchangeat = ExchangeAtKilling;
                WriteFileSetAtomically(pair);
                return 0;
              }),
              7);
    for (const std::string& name : SetFilesIn(pages))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
        ASSERT_TRUE(t.left(pages / name));
      }
    struct stat before;
    ASSERT_EQ(::chmod(technical.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(sheet.c_str(), 0600), 0);
    ASSERT_EQ(::stat(technical.c_str(), &before), 0);
    EXPECT_EQ(AsSavingPupil([&] {
                FinishInterruptedWrites(pages.string());
                return 1;
              }),
              1);
    EXPECT_EQ(Entries(pages), (std::set<std::string>{"c.htm", "c1.htm"}));
    EXPECT_EQ(Slurp(technical), "old c1\r\n");
    EXPECT_EQ(Slurp(sheet), "old c\r\n");
    struct stat after;
    ASSERT_EQ(::stat(technical.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    for (const std::string& name : Entries(outside_)) fs::remove(outside_ / name);
  }
}

// In a folder without the sticky bit (the README's folder for files the
// class edits together), a set that replaced a classmate's page and then
// goes back puts back their page itself: theirs, with its rights and group,
// whatever those are, never a copy in the user's name.
TEST_F(SharedDataFolderTest, AClassmatesPageASetPutsBackIsStillTheirs) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(pages.c_str(), 02775), 0);
  const fs::path theirs = pages / "c.htm", mine = pages / "c1.htm";
  struct Case {
    const char* what;
    mode_t mode;
    gid_t group;
  };
  const Case cases[] = {
      {"666 of the classmate's own group", 0666, kPageOwner},
      {"660 of the class", 0660, kOtherGroup},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    for (const std::string& name : Entries(pages)) fs::remove(pages / name);
    Put(theirs, "the classmate's page\r\n");
    ASSERT_EQ(::chown(theirs.c_str(), kPageOwner, t.group), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), t.mode), 0);
    ASSERT_EQ(AsSavingPupil([&] {
                Put(mine, "my page\r\n");
                return 1;
              }),
              1);
    struct stat before;
    ASSERT_EQ(::stat(theirs.c_str(), &before), 0);
    EXPECT_EQ(
        AsSavingPupil([&] {
          g_AtPutBack = AtPutBack::Refused;
          g_RefusedTarget = "c1.htm";
          g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
            if (std::string(to) == g_RefusedTarget) {
              errno = EIO;
              return -1;
            }
            return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
          };
          FileSetOutcome outcome;
          return !WriteFileSetAtomically({{theirs.string(), {"new c"}}, {mine.string(), {"new c1"}}}, nullptr,
                                         nullptr, nullptr, &outcome) &&
                 outcome.putBack == std::vector<std::string>{theirs.string()} && outcome.keptNew.empty();
        }),
        1);
    struct stat after;
    ASSERT_EQ(::stat(theirs.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kPageOwner);
    EXPECT_EQ(after.st_gid, t.group);
    EXPECT_EQ(after.st_mode & 07777, t.mode);
    EXPECT_EQ(Slurp(theirs), "the classmate's page\r\n");
    EXPECT_EQ(Slurp(mine), "my page\r\n");
    EXPECT_EQ(Entries(pages), (std::set<std::string>{"c.htm", "c1.htm"}));
  }
}

// In a folder without the sticky bit (the README's folder for files the
// class edits together), pages open to the class (umask 002), a classmate
// acts at a moment of a save: as one of the save's files is made, just
// before a rename, right after one, or as the disk refuses one. The table
// holds each moment and what the classmate does then, and what the save
// must say (its failure, the file it names, the pages put back and those
// not, each with what its name holds and where its earlier content is) and
// leave (the folder's entries, each page's bytes, and every earlier page
// back as the user's with its rights).
enum class Moment {
  ScratchMade,      // a scratch file of the page is made
  BackupMade,       // the backup of the page is made (a copy, or a second link)
  BackupOpening,    // just before the save opens the backup (to check it and put it back)
  BackupOpened,     // right after that opening (a watcher's event for it)
  BeforeRename,     // just before the rename (or exchange) to the page
  AfterRename,      // right after the rename (or exchange) to the page
  AtRefusedRename,  // the disk refuses the rename to the page (EIO)
  FolderSynced,     // the save makes its folder's renames durable (before its first rename, and
                    // before it removes its backups and trace, as the pair stands or is back)
};
enum class Deed {
  LinkToOldPage,  // a second link to the old page goes under the entry's name (a rename then does nothing)
  OwnFile,        // a file of their own goes under the entry's name
  RenameAway,     // the entry is renamed to "moved"
  Remove,         // the entry is removed
  LinkInPlace,    // the entry is removed and a symbolic link of theirs put in its place
  Exchange,       // the entry and another name (with; nullptr: a file of their own) exchanged
  Loop,           // from then on the entry and with are exchanged just before each look the
                  // save takes at the entry's name (an exchange loop that runs between any two
                  // of the save's looks at it), up to kLoopExchanges times
};
constexpr int kLoopExchanges = 64;
struct Step {
  Moment moment;
  const char* page;
  Deed deed;
  // What the deed works on: the file of the moment (nullptr: the file made,
  // or the file renamed), a page, or a scratch file (".<page>.*.tmp").
  const char* entry = nullptr;
  int nth = 1;                 // at the nth such moment of the page
  const char* with = nullptr;  // the second name of an exchange (a pattern with one '*')
};
std::vector<Step> g_Steps;
std::vector<bool> g_StepsDone;

// The exchange loop running (Deed::Loop): the two names, the step, and how
// many exchanges are left.
struct Loop {
  std::string entry, with;
  size_t step = 0;
  int left = 0;
};
Loop g_Loop;

// The entry of the folder that a name with one '*' matches.
std::string Matching(const std::string& pattern) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return pattern;
  const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
  for (const std::string& name : Entries(g_Pages))
    if (name.size() >= head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
        name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
      return name;
  return "";
}

bool ClassmateActs(const Step& step, const std::string& name) {
  const fs::path entry = g_Pages / name, other = g_Pages / "other";
  switch (step.deed) {
    case Deed::LinkToOldPage:
      return ::link((g_Pages / step.page).c_str(), other.c_str()) == 0 &&
             ::rename(other.c_str(), entry.c_str()) == 0;
    case Deed::OwnFile:
      Put(other, "the classmate's file\r\n");
      return ::rename(other.c_str(), entry.c_str()) == 0;
    case Deed::RenameAway: return ::rename(entry.c_str(), (g_Pages / "moved").c_str()) == 0;
    case Deed::Remove: return ::unlink(entry.c_str()) == 0;
    case Deed::LinkInPlace:
      return ::unlink(entry.c_str()) == 0 && ::symlink("/etc/passwd", entry.c_str()) == 0;
    case Deed::Exchange: {
      fs::path second = other;
      if (step.with)
        second = g_Pages / Matching(step.with);
      else
        Put(other, "the classmate's file\r\n");
      return ::renameat2(AT_FDCWD, entry.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
    }
    case Deed::Loop: break;  // armed by the save's own process (AtMoment)
  }
  return false;
}

// A look of the save's at a name: the loop, where one runs over that name,
// exchanges its two names first.
int LookAtInALoop(int folder, const char* name, int flags, unsigned mask, void* info) {
  if (g_Loop.left > 0 && name == g_Loop.entry) {
    --g_Loop.left;
    const fs::path a = g_Pages / g_Loop.entry, b = g_Pages / g_Loop.with;
    if (FromSavingUserAs(kPageOwner, [&] {
          return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
        }) == 1)
      g_StepsDone[g_Loop.step] = true;
  }
  return DefaultFileSystemCalls().lookAt(folder, name, flags, mask, info);
}

// Takes every step of moment whose page is page, not yet taken, as the
// classmate; file is the file of the moment. A step is taken once, at the
// nth moment of its kind, and counts as taken when the classmate's deed
// succeeded.
std::vector<bool> g_StepsTried;
std::map<std::pair<Moment, std::string>, int> g_Moments;

void AtMoment(Moment moment, const std::string& page, const std::string& file) {
  const int nth = ++g_Moments[{moment, page}];
  for (size_t i = 0; i < g_Steps.size(); ++i) {
    const Step& step = g_Steps[i];
    if (g_StepsTried[i] || step.moment != moment || page != step.page || step.nth != nth) continue;
    g_StepsTried[i] = true;
    const std::string name = step.entry ? Matching(step.entry) : file;
    if (step.deed == Deed::Loop) {
      g_Loop = {name, Matching(step.with), i, kLoopExchanges};
      continue;
    }
    g_StepsDone[i] = FromSavingUserAs(kPageOwner, [&] { return ClassmateActs(step, name); }) == 1;
  }
}

// The page of the steps whose scratch file (end ".tmp") or backup (".old")
// name is; "" for none.
std::string PageOf(const std::string& name, const char* end) {
  if (name.size() <= 4 || name.compare(name.size() - 4, 4, end) != 0) return "";
  for (const Step& step : g_Steps)
    if (name.rfind("." + std::string(step.page) + ".", 0) == 0) return step.page;
  return "";
}

// A scratch file or a backup of a page of the steps was made under name.
void Made(const std::string& made) {
  if (const std::string page = PageOf(made, ".tmp"); !page.empty()) AtMoment(Moment::ScratchMade, page, made);
  if (const std::string page = PageOf(made, ".old"); !page.empty()) AtMoment(Moment::BackupMade, page, made);
}

int OpenAtAMoment(int folder, const char* name, int flags, unsigned mode) {
  const int fd = DefaultFileSystemCalls().openat(folder, name, flags, mode);
  if (fd >= 0 && (flags & O_CREAT)) Made(name);
  return fd;
}

int OpenExistingAtAMoment(int folder, const char* name, int flags) {
  const std::string page = PageOf(name, ".old");
  if (!page.empty()) AtMoment(Moment::BackupOpening, page, name);
  const int fd = DefaultFileSystemCalls().openExisting(folder, name, flags);
  const int error = errno;
  if (fd >= 0 && !page.empty()) AtMoment(Moment::BackupOpened, page, name);
  errno = error;
  return fd;
}

int FsyncAtAMoment(int fd) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    std::set<std::string> pages;
    for (const Step& step : g_Steps) pages.insert(step.page);
    for (const std::string& page : pages) AtMoment(Moment::FolderSynced, page, "");
  }
  return DefaultFileSystemCalls().fsync(fd);
}

int LinkAtAMoment(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  const int result = DefaultFileSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
  const int error = errno;
  if (result == 0) Made(to);
  errno = error;
  return result;
}

int RenameAtAMoment(int fromFolder, const char* from, int toFolder, const char* to) {
  AtMoment(Moment::BeforeRename, to, from);
  for (const Step& step : g_Steps)
    if (step.moment == Moment::AtRefusedRename && std::string(to) == step.page) {
      AtMoment(Moment::AtRefusedRename, to, from);
      errno = EIO;
      return -1;
    }
  const int result = DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  const int error = errno;
  if (result == 0) AtMoment(Moment::AfterRename, to, from);
  errno = error;
  return result;
}

// Whether the disk of a case can exchange two names.
bool g_DiskExchanges = true;

int ExchangeAtAMoment(int fromFolder, const char* from, int toFolder, const char* to) {
  if (!g_DiskExchanges) {
    errno = EINVAL;
    return -1;
  }
  AtMoment(Moment::BeforeRename, to, from);
  const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  const int error = errno;
  if (result == 0) AtMoment(Moment::AfterRename, to, from);
  errno = error;
  return result;
}

// A disk that cannot exchange two names has no rename that replaces nothing
// either.
int RenameNoReplaceAtAMoment(int fromFolder, const char* from, int toFolder, const char* to) {
  if (!g_DiskExchanges) {
    errno = EINVAL;
    return -1;
  }
  return DefaultFileSystemCalls().renameNoReplace(fromFolder, from, toFolder, to);
}

// A page the save could not put back: its name, what it holds now,
// whether the box names a file (the set's hidden backup) as holding the
// earlier page, and whether it says that the earlier page is not kept, that
// it was put back (and someone moved it since), or that the put-back cost
// the new page.
struct NotBack {
  const char* page;
  FileSetOutcome::Kept::Now now;
  bool hiddenEarlier;
  bool lost;
  bool putBack = false;
  bool newLost = false;
  bool moved = false;  // the earlier page is whole under a name someone moved it to
};

struct MomentCase {
  const char* what;
  std::vector<Step> steps;
  bool alone;  // c.htm saved alone, else the pair c1.htm then c.htm
  FileFailure why;
  const char* failed;  // the page the failure names
  std::vector<const char*> putBack;
  std::vector<NotBack> notBack;
  // What the folder holds after it, and the pages' bytes (nullptr: not a
  // regular file).
  std::set<std::string> entries = {"c.htm", "c1.htm"};
  const char* technical = "old c1\r\n";
  const char* sheet = "old c\r\n";
  mode_t mode = 0664;  // the pages' rights (644: the backups are second links)
  // The save leaves its trace for the next look, which ends it: the
  // entries are those after that look.
  bool nextLook = false;
  const char* moved = nullptr;  // what the classmate's "moved" holds (nullptr: not checked)
  // Names of the save's (each a pattern with one '*') under which what the
  // classmate put there stays, each with what it holds.
  std::vector<std::pair<const char*, const char*>> kept = {};
  bool diskExchanges = true;
  MomentCase& Pages(mode_t rights) {
    mode = rights;
    return *this;
  }
  MomentCase& ForTheNextLook() {
    nextLook = true;
    return *this;
  }
  MomentCase& Moved(const char* bytes) {
    moved = bytes;
    return *this;
  }
  MomentCase& Keeping(const char* name, const char* bytes) {
    kept.emplace_back(name, bytes);
    return *this;
  }
  MomentCase& OnADiskWithoutExchange() {
    diskExchanges = false;
    return *this;
  }
  MomentCase& Leaving(std::set<std::string> left, const char* c1, const char* c) {
    entries = std::move(left);
    technical = c1;
    sheet = c;
    return *this;
  }
};

MomentCase Pair(const char* what, std::vector<Step> steps, FileFailure why, const char* failed,
                std::vector<const char*> putBack, std::vector<NotBack> notBack = {}) {
  return {what, std::move(steps), false, why, failed, std::move(putBack), std::move(notBack)};
}

MomentCase Alone(const char* what, std::vector<Step> steps, FileFailure why, const char* sheet) {
  return MomentCase{what, std::move(steps), true, why, "", {}, {}}.Leaving({"c.htm"}, nullptr, sheet);
}

TEST_F(SharedDataFolderTest, AClassmateAtAMomentOfASaveNeverMakesItsOutcomeUntrue) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_Pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(g_Pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(g_Pages.c_str(), 02775), 0);
  const char *oldC1 = "old c1\r\n", *oldC = "old c\r\n", *theirs = "the classmate's file\r\n";
  using Now = FileSetOutcome::Kept::Now;
  const FileFailure changed = FileFailure::Changed, eio = FileFailure::DiskError,
                    exchanged = FileFailure::Exchanged, movedAway = FileFailure::MovedAway,
                    hindered = FileFailure::Hindered, none = FileFailure::None;
  const MomentCase cases[] = {
      // A scratch file renamed away right after the other page's rename.
      Pair("the data sheet's scratch file renamed away",
           {{Moment::AfterRename, "c1.htm", Deed::RenameAway, ".c.htm.*.tmp"}}, changed, "c.htm", {"c1.htm"})
          .Leaving({"c.htm", "c1.htm", "moved"}, oldC1, oldC),
      // A scratch file exchanged as soon as it is made, or just before its
      // rename: a second link to the old page makes the rename do nothing,
      // a file of the classmate's own is put in the page's place by it and
      // goes back under the scratch file's name.
      Pair("made: a link to the old data sheet", {{Moment::ScratchMade, "c.htm", Deed::LinkToOldPage}},
           changed, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.tmp", oldC),
      Pair("made: the classmate's file for the data sheet", {{Moment::ScratchMade, "c.htm", Deed::OwnFile}},
           changed, "c.htm", {"c1.htm", "c.htm"})
          .Keeping(".c.htm.*.tmp", theirs),
      Pair("made: a link to the old technical page", {{Moment::ScratchMade, "c1.htm", Deed::LinkToOldPage}},
           changed, "c1.htm", {})
          .Keeping(".c1.htm.*.tmp", oldC1),
      Pair("made: the classmate's file for the technical page",
           {{Moment::ScratchMade, "c1.htm", Deed::OwnFile}}, changed, "c1.htm", {"c1.htm"})
          .Keeping(".c1.htm.*.tmp", theirs),
      Pair("before its rename: a link to the old data sheet",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage}}, changed, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.tmp", oldC),
      Pair("before its rename: the classmate's file for the data sheet",
           {{Moment::BeforeRename, "c.htm", Deed::OwnFile}}, changed, "c.htm", {"c1.htm", "c.htm"})
          .Keeping(".c.htm.*.tmp", theirs),
      Pair("before its rename: a link to the old technical page",
           {{Moment::BeforeRename, "c1.htm", Deed::LinkToOldPage}}, changed, "c1.htm", {})
          .Keeping(".c1.htm.*.tmp", oldC1),
      Pair("before its rename: the classmate's file for the technical page",
           {{Moment::BeforeRename, "c1.htm", Deed::OwnFile}}, changed, "c1.htm", {"c1.htm"})
          .Keeping(".c1.htm.*.tmp", theirs),
      // The user's new page removed, or a link put in its place, as the
      // second rename is refused: a page gone gets its earlier page back
      // into its empty name; what someone put there stays theirs, and no
      // earlier page is named.
      Pair("the new technical page removed", {{Moment::AtRefusedRename, "c.htm", Deed::Remove, "c1.htm"}},
           eio, "c.htm", {"c1.htm"}),
      Pair("a link in the new technical page's place",
           {{Moment::AtRefusedRename, "c.htm", Deed::LinkInPlace, "c1.htm"}}, eio, "c.htm", {},
           {{"c1.htm", Now::Other, false, true}})
          .Leaving({"c.htm", "c1.htm"}, nullptr, oldC),
      // The classmate's file put under the name of the technical page's
      // backup as the link is made, the page untouched: the name is taken,
      // and the pair starts again under other names.
      Pair("644: the technical page's backup as its link is made",
           {{Moment::BackupMade, "c1.htm", Deed::OwnFile}}, none, "", {})
          .Pages(0644)
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n")
          .Keeping(".c1.htm.*.old", theirs),
      // The technical page and its backup exchanged by the classmate right
      // after the set's rename of the page, or at the put-back's own
      // exchange: the backup has the page's rights from the moment it has a
      // name, the set never moves it out of the page's name, and it is put
      // back as the user's with its rights.
      Pair("664: the technical page and its backup exchanged right after its rename",
           {{Moment::AfterRename, "c1.htm", Deed::Exchange, "c1.htm", 1, ".c1.htm.*.old"}}, changed, "c1.htm",
           {"c1.htm"}),
      Pair("644: the technical page and its backup exchanged right after its rename",
           {{Moment::AfterRename, "c1.htm", Deed::Exchange, "c1.htm", 1, ".c1.htm.*.old"}}, changed, "c1.htm",
           {})
          .Pages(0644),
      // Exchanged once the set has looked at the page, as the data sheet is
      // renamed: the names are as before the page's rename, and the set
      // exchanges them again before its backups go.
      Pair("664: the technical page and its backup exchanged as the data sheet is renamed",
           {{Moment::BeforeRename, "c.htm", Deed::Exchange, "c1.htm", 1, ".c1.htm.*.old"}}, none, "", {})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n"),
      Pair("644: the technical page and its backup exchanged as the data sheet is renamed",
           {{Moment::BeforeRename, "c.htm", Deed::Exchange, "c1.htm", 1, ".c1.htm.*.old"}}, none, "", {})
          .Pages(0644)
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n"),
      // The technical page exchanged with its copy as the copy appears: the
      // copy is then in the page's name (the page's rename drops it) and the
      // earlier page itself under the backup's name, which is the earlier
      // content as itself: the pair goes back and puts it back.
      Pair("664: the technical page exchanged with its copy as the copy appears, then the data sheet's "
           "scratch file",
           {{Moment::BackupMade, "c1.htm", Deed::Exchange, "c1.htm", 2, ".c1.htm.*.old"},
            {Moment::BeforeRename, "c.htm", Deed::OwnFile}},
           changed, "c.htm", {"c1.htm", "c.htm"})
          .Keeping(".c.htm.*.tmp", theirs),
      // Exchanged just before the set's backups go, after its last look.
      Pair("664: the technical page and its backup exchanged just before the backups go",
           {{Moment::FolderSynced, "c1.htm", Deed::Exchange, "c1.htm", 2, ".c1.htm.*.old"}}, none, "", {})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n"),
      Pair("664: the technical page and its backup exchanged at the put-back's exchange",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::AfterRename, "c1.htm", Deed::Exchange, "c1.htm", 2, ".c1.htm.*.old"}},
           changed, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.tmp", oldC),
      Pair("644: the technical page and its backup exchanged at the put-back's exchange",
           {{Moment::BeforeRename, "c.htm", Deed::OwnFile},
            {Moment::AfterRename, "c1.htm", Deed::Exchange, "c1.htm", 2, ".c1.htm.*.old"}},
           changed, "c.htm", {"c1.htm", "c.htm"})
          .Pages(0644)
          .Keeping(".c.htm.*.tmp", theirs),
      // A loop exchanging the technical page and its backup between the
      // set's looks at the page, from the moment the pair goes back: the set
      // never removes the earlier page (each removal is judged on the file
      // it removes), gives up putting it back while the names keep coming
      // back as they were, and says so: the page holds the new page, the
      // earlier one is in the hidden backup, and the next look puts it back.
      Pair("664: a loop exchanging the technical page and its backup as the pair goes back",
           {{Moment::AtRefusedRename, "c.htm", Deed::Loop, "c1.htm", 1, ".c1.htm.*.old"}}, eio, "c.htm", {},
           {{"c1.htm", Now::NewContent, true, false}})
          .ForTheNextLook(),
      Pair("644: a loop exchanging the technical page and its backup as the pair goes back",
           {{Moment::AtRefusedRename, "c.htm", Deed::Loop, "c1.htm", 1, ".c1.htm.*.old"}}, eio, "c.htm", {},
           {{"c1.htm", Now::NewContent, true, false}})
          .Pages(0644)
          .ForTheNextLook(),
      // The technical page's copy moved to a name of the classmate's as it
      // appears, then the data sheet's scratch file taken: the earlier page
      // is whole under their name, and the box says it was moved, not that
      // it is not kept.
      Pair("664: the technical page's copy moved away as it appears, then the data sheet's scratch file",
           {{Moment::BackupMade, "c1.htm", Deed::RenameAway, nullptr, 2},
            {Moment::BeforeRename, "c.htm", Deed::OwnFile}},
           changed, "c.htm", {"c.htm"}, {{"c1.htm", Now::NewContent, false, false, false, false, true}})
          .Leaving({"c.htm", "c1.htm", "moved"}, "new c1\r\n", oldC)
          .Moved(oldC1)
          .Keeping(".c.htm.*.tmp", theirs),
      // The backup of the technical page (a second link to a 644 page, or a
      // copy of a 664 one) exchanged for the classmate's file once made (as
      // the next backup is made) or the moment the copy appears, then the
      // data sheet's scratch file, so that the pair goes back: no file is
      // named as holding the earlier technical page, which is not kept, and
      // their file never goes into a page's name; the data sheet, its name
      // emptied, gets its earlier page back.
      Pair("644: the technical page's backup once made, then the data sheet's scratch file",
           {{Moment::BackupMade, "c.htm", Deed::OwnFile, ".c1.htm.*.old"},
            {Moment::BeforeRename, "c.htm", Deed::OwnFile}},
           changed, "c.htm", {"c.htm"}, {{"c1.htm", Now::NewContent, false, true}})
          .Pages(0644)
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", oldC)
          .Keeping(".c.htm.*.tmp", theirs)
          .Keeping(".c1.htm.*.old", theirs),
      Pair("664: the technical page's copy as it appears, then the data sheet's scratch file",
           {{Moment::BackupMade, "c1.htm", Deed::OwnFile, nullptr, 2},
            {Moment::BeforeRename, "c.htm", Deed::OwnFile}},
           changed, "c.htm", {"c.htm"}, {{"c1.htm", Now::NewContent, false, true}})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", oldC)
          .Keeping(".c.htm.*.tmp", theirs)
          .Keeping(".c1.htm.*.old", theirs),
      // The backup exchanged alone: the pair stands all the same.
      Pair("the technical page's copy alone", {{Moment::BackupMade, "c1.htm", Deed::OwnFile, nullptr, 2}},
           none, "", {})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n")
          .Keeping(".c1.htm.*.old", theirs),
      // The classmate's file put under the backup's name as the put-back
      // opens it (a watcher's event), or just before the exchange that puts
      // the earlier page back, with 664 pages (a copy) or 644 (a second
      // link): the exchange is checked and made again, so their file goes
      // out of the page's name at once and the new page stays in it; no file
      // is named as holding the earlier page, which their file took the
      // place of.
      Pair("664: the technical page's backup as the put-back opens it",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::BackupOpened, "c1.htm", Deed::OwnFile}},
           changed, "c.htm", {}, {{"c1.htm", Now::NewContent, false, true}})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", oldC)
          .ForTheNextLook()
          .Keeping(".c.htm.*.tmp", oldC)
          .Keeping(".c1.htm.*.old", theirs),
      Pair("644: the technical page's backup as the put-back opens it",
           {{Moment::BeforeRename, "c.htm", Deed::OwnFile}, {Moment::BackupOpened, "c1.htm", Deed::OwnFile}},
           changed, "c.htm", {"c.htm"}, {{"c1.htm", Now::NewContent, false, true}})
          .Pages(0644)
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", oldC)
          .ForTheNextLook()
          .Keeping(".c.htm.*.tmp", theirs)
          .Keeping(".c1.htm.*.old", theirs),
      Pair("the technical page's backup just before its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::BeforeRename, "c1.htm", Deed::OwnFile, nullptr, 2}},
           changed, "c.htm", {}, {{"c1.htm", Now::NewContent, false, true}})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", oldC)
          .ForTheNextLook()
          .Keeping(".c.htm.*.tmp", oldC)
          .Keeping(".c1.htm.*.old", theirs),
      // Their file put under the backup's name right after the exchange,
      // over the new page it took there: the earlier page is back, and
      // their file never takes the page's name.
      Pair("the technical page's backup right after its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::AfterRename, "c1.htm", Deed::OwnFile, ".c1.htm.*.old", 2}},
           changed, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.tmp", oldC)
          .Keeping(".c1.htm.*.old", theirs),
      // On a disk that cannot exchange two names the put-back is a rename:
      // it carries their file over the new page, which is then gone, and
      // moves it back at once; the box says what took the new page.
      Pair("no exchange: the technical page's backup just before its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::BeforeRename, "c1.htm", Deed::OwnFile, nullptr, 2}},
           changed, "c.htm", {}, {{"c1.htm", Now::Nothing, false, true, false, true}})
          .OnADiskWithoutExchange()
          .Leaving({"c.htm"}, nullptr, oldC)
          .ForTheNextLook()
          .Keeping(".c.htm.*.tmp", oldC)
          .Keeping(".c1.htm.*.old", theirs),
      // The backup exchanged just before the put-back opens it: the backup
      // is checked as opened, so their file never takes the page's name,
      // over the new page or into a name someone emptied.
      Pair("the technical page's backup just before the put-back opens it",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::BackupOpening, "c1.htm", Deed::OwnFile}},
           changed, "c.htm", {}, {{"c1.htm", Now::NewContent, false, true}})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", oldC)
          .ForTheNextLook()
          .Keeping(".c.htm.*.tmp", oldC)
          .Keeping(".c1.htm.*.old", theirs),
      Pair("a name emptied and its backup exchanged before it is opened",
           {{Moment::AtRefusedRename, "c.htm", Deed::Remove, "c1.htm"},
            {Moment::BackupOpening, "c1.htm", Deed::OwnFile}},
           eio, "c.htm", {}, {{"c1.htm", Now::Nothing, false, true}})
          .Leaving({"c.htm"}, nullptr, oldC)
          .ForTheNextLook()
          .Keeping(".c1.htm.*.old", theirs),
      Pair("a name emptied and its backup exchanged as it is opened",
           {{Moment::AtRefusedRename, "c.htm", Deed::Remove, "c1.htm"},
            {Moment::BackupOpened, "c1.htm", Deed::OwnFile}},
           eio, "c.htm", {}, {{"c1.htm", Now::Nothing, false, true}})
          .Leaving({"c.htm"}, nullptr, oldC)
          .ForTheNextLook()
          .Keeping(".c1.htm.*.old", theirs),
      // The earlier page moved away (or removed) right after the put-back:
      // it was put back, and stands whole under the classmate's name; the
      // box never says it was not kept.
      Pair("664: the technical page moved away right after its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::AfterRename, "c1.htm", Deed::RenameAway, "c1.htm", 2}},
           changed, "c.htm", {}, {{"c1.htm", Now::Nothing, false, false, true}})
          .Leaving({"c.htm", "moved"}, nullptr, oldC)
          .Moved(oldC1)
          .Keeping(".c.htm.*.tmp", oldC),
      Pair("644: the technical page moved away right after its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::OwnFile},
            {Moment::AfterRename, "c1.htm", Deed::RenameAway, "c1.htm", 2}},
           changed, "c.htm", {"c.htm"}, {{"c1.htm", Now::Nothing, false, false, true}})
          .Pages(0644)
          .Leaving({"c.htm", "moved"}, nullptr, oldC)
          .Moved(oldC1)
          .Keeping(".c.htm.*.tmp", theirs),
      Pair("no exchange: the technical page moved away right after its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::AfterRename, "c1.htm", Deed::RenameAway, "c1.htm", 2}},
           changed, "c.htm", {}, {{"c1.htm", Now::Nothing, false, false, true}})
          .OnADiskWithoutExchange()
          .Leaving({"c.htm", "moved"}, nullptr, oldC)
          .Moved(oldC1)
          .Keeping(".c.htm.*.tmp", oldC),
      Pair("the technical page removed right after its put-back",
           {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage},
            {Moment::AfterRename, "c1.htm", Deed::Remove, "c1.htm", 2}},
           changed, "c.htm", {}, {{"c1.htm", Now::Nothing, false, false, true}})
          .Leaving({"c.htm"}, nullptr, oldC)
          .Keeping(".c.htm.*.tmp", oldC),
      // A file of the classmate's renamed over a name the save made, just
      // before the save removes that name: as the pair stands (its backups
      // and trace go), or as it goes back (its scratch files and the backup
      // of the page it never replaced go first, then its trace). Their file
      // stays, whole and theirs, and the save ends as it would without it.
      Pair("664: the technical page's copy as the pair stands",
           {{Moment::FolderSynced, "c1.htm", Deed::OwnFile, ".c1.htm.*.old", 2}}, none, "", {})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n")
          .Keeping(".c1.htm.*.old", theirs),
      Pair("644: the technical page's backup as the pair stands",
           {{Moment::FolderSynced, "c1.htm", Deed::OwnFile, ".c1.htm.*.old", 2}}, none, "", {})
          .Pages(0644)
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n")
          .Keeping(".c1.htm.*.old", theirs),
      Pair("the pair's trace as the pair stands",
           {{Moment::FolderSynced, "c1.htm", Deed::OwnFile, ".valdro-set.*.redo", 2}}, none, "", {})
          .Leaving({"c.htm", "c1.htm"}, "new c1\r\n", "new c\r\n")
          .Keeping(".valdro-set.*.redo", theirs),
      Pair("the data sheet's scratch file as its rename is refused",
           {{Moment::AtRefusedRename, "c.htm", Deed::OwnFile, ".c.htm.*.tmp"}}, eio, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.tmp", theirs),
      Pair("the data sheet's backup as its rename is refused",
           {{Moment::AtRefusedRename, "c.htm", Deed::OwnFile, ".c.htm.*.old"}}, eio, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.old", theirs),
      Pair("the pair's trace as the pair is back",
           {{Moment::AtRefusedRename, "c.htm", Deed::OwnFile, ".c.htm.*.tmp"},
            {Moment::FolderSynced, "c.htm", Deed::OwnFile, ".valdro-set.*.redo", 2}},
           eio, "c.htm", {"c1.htm"})
          .Keeping(".c.htm.*.tmp", theirs)
          .Keeping(".valdro-set.*.redo", theirs),
      // A file saved alone is not reported as written; its box says what
      // its name holds: the old page (a link to it made the rename do
      // nothing), or the classmate's file that the rename put there.
      // A file saved alone takes the page's place by an exchange of the two
      // names, judged by the files it carried: what someone put under the
      // scratch file's name (a link to the old page, a file of theirs, or
      // one exchanged with the scratch file) goes back there at once, the
      // page is as it was, and the box says nothing was saved.
      Alone("alone, made: a link to the old page", {{Moment::ScratchMade, "c.htm", Deed::LinkToOldPage}},
            hindered, oldC)
          .Keeping(".c.htm.*.tmp", oldC),
      Alone("alone, made: the classmate's file", {{Moment::ScratchMade, "c.htm", Deed::OwnFile}}, hindered,
            oldC)
          .Keeping(".c.htm.*.tmp", theirs),
      Alone("alone, before its rename: a link to the old page",
            {{Moment::BeforeRename, "c.htm", Deed::LinkToOldPage}}, hindered, oldC)
          .Keeping(".c.htm.*.tmp", oldC),
      Alone("alone, before its rename: the classmate's file",
            {{Moment::BeforeRename, "c.htm", Deed::OwnFile}}, hindered, oldC)
          .Keeping(".c.htm.*.tmp", theirs),
      Alone("alone, made: the scratch file exchanged with the classmate's file",
            {{Moment::ScratchMade, "c.htm", Deed::Exchange}}, hindered, oldC)
          .Leaving({"c.htm", "other"}, nullptr, oldC)
          .Keeping(".c.htm.*.tmp", theirs),
      Alone("alone, before its rename: the scratch file exchanged with the classmate's file",
            {{Moment::BeforeRename, "c.htm", Deed::Exchange}}, hindered, oldC)
          .Leaving({"c.htm", "other"}, nullptr, oldC)
          .Keeping(".c.htm.*.tmp", theirs),
      // The page replaced by a file of the classmate's while the save was
      // under way: the save's exchange displaced a file other than the one
      // it began with, which goes back at once; theirs stays the page, and
      // nothing is saved.
      Alone("alone, made: the page replaced by the classmate's file",
            {{Moment::ScratchMade, "c.htm", Deed::OwnFile, "c.htm"}}, changed, theirs),
      // The scratch file and the page exchanged just before the save's own
      // exchange, or right after it: the names hold what they held before
      // it, and the save exchanges them again.
      Alone("alone, before its rename: the scratch file exchanged with the page",
            {{Moment::BeforeRename, "c.htm", Deed::Exchange, nullptr, 1, "c.htm"}}, none, "new c\r\n"),
      Alone("alone, after its rename: the page exchanged with the scratch file",
            {{Moment::AfterRename, "c.htm", Deed::Exchange, "c.htm", 1, ".c.htm.*.tmp"}}, none, "new c\r\n"),
      // A loop exchanging the page and the scratch file between the save's
      // looks: the names keep coming back as they were, and the save gives
      // up with the page as it was.
      Alone("alone, a loop exchanging the page and the scratch file",
            {{Moment::ScratchMade, "c.htm", Deed::Loop, "c.htm", 1, ".c.htm.*.tmp"}}, hindered, oldC),
      // On a disk that cannot exchange two names the save is a rename: it
      // carries the classmate's file over the page, and the box says so.
      Alone("alone, no exchange, before its rename: the classmate's file",
            {{Moment::BeforeRename, "c.htm", Deed::OwnFile}}, exchanged, theirs)
          .OnADiskWithoutExchange(),
      // A save moved away or removed right after its rename was made: the
      // box says so, never that the name holds another program's file; the
      // save stands whole under the classmate's name.
      Alone("alone, after its rename: the file moved away",
            {{Moment::AfterRename, "c.htm", Deed::RenameAway, "c.htm"}}, movedAway, nullptr)
          .Leaving({"moved"}, nullptr, nullptr)
          .Moved("new c\r\n"),
      Alone("alone, after its rename: the file removed",
            {{Moment::AfterRename, "c.htm", Deed::Remove, "c.htm"}}, movedAway, nullptr)
          .Leaving({}, nullptr, nullptr),
  };
  const auto path = [&](const std::string& page) { return (g_Pages / page).string(); };
  for (const MomentCase& t : cases) {
    SCOPED_TRACE(t.what);
    for (const std::string& name : Entries(g_Pages)) fs::remove(g_Pages / name);
    ASSERT_EQ(AsSavingPupil([&] {
                if (!t.alone) Put(g_Pages / "c1.htm", "old c1\r\n");
                Put(g_Pages / "c.htm", "old c\r\n");
                return (t.alone || ::chmod((g_Pages / "c1.htm").c_str(), t.mode) == 0) &&
                       ::chmod((g_Pages / "c.htm").c_str(), t.mode) == 0;
              }),
              1);
    g_Steps = t.steps;
    g_StepsDone.assign(t.steps.size(), false);
    g_StepsTried = g_StepsDone;
    g_Moments.clear();
    // 1 when every step was taken and the save said what the row says.
    const int done = AsSavingPupil([&] {
      const auto saved = [&](bool asRowSays) {
        return asRowSays && std::find(g_StepsDone.begin(), g_StepsDone.end(), false) == g_StepsDone.end();
      };
      g_FileSystemCalls.openat = OpenAtAMoment;
      g_FileSystemCalls.openExisting = OpenExistingAtAMoment;
      g_FileSystemCalls.renameat = RenameAtAMoment;
      g_FileSystemCalls.exchangeat = ExchangeAtAMoment;
      g_FileSystemCalls.linkat = LinkAtAMoment;
      g_FileSystemCalls.fsync = FsyncAtAMoment;
      g_FileSystemCalls.lookAt = LookAtInALoop;
      g_FileSystemCalls.renameNoReplace = RenameNoReplaceAtAMoment;
      g_Loop = Loop();
      g_DiskExchanges = t.diskExchanges;
      FileFailure why = FileFailure::None;
      if (t.alone)
        return saved(WriteLinesAtomically(path("c.htm"), {"new c"}, nullptr, &why) == (t.why == none) &&
                     why == t.why);
      std::string failed;
      FileSetOutcome outcome;
      const bool written = WriteFileSetAtomically({{path("c1.htm"), {"new c1"}}, {path("c.htm"), {"new c"}}},
                                                  nullptr, &why, &failed, &outcome);
      if (written != (t.why == FileFailure::None)) return false;
      std::vector<std::string> putBack;
      for (const char* page : t.putBack) putBack.push_back(path(page));
      bool notBack = outcome.keptNew.size() == t.notBack.size();
      for (size_t i = 0; notBack && i < t.notBack.size(); ++i) {
        const FileSetOutcome::Kept& kept = outcome.keptNew[i];
        const std::string& earlier = kept.earlier;
        const std::string hiddenStart = path("." + std::string(t.notBack[i].page) + ".");
        notBack = kept.path == path(t.notBack[i].page) && kept.now == t.notBack[i].now &&
                  kept.hidden == t.notBack[i].hiddenEarlier && kept.earlierLost == t.notBack[i].lost &&
                  kept.earlierPutBack == t.notBack[i].putBack &&
                  kept.newLostAtPutBack == t.notBack[i].newLost && kept.earlierMoved == t.notBack[i].moved &&
                  (t.notBack[i].hiddenEarlier ? earlier.rfind(hiddenStart, 0) == 0 : earlier.empty());
      }
      return saved(why == t.why && failed == (*t.failed ? path(t.failed) : "") &&
                   outcome.putBack == putBack && notBack);
    });
    EXPECT_EQ(done, 1);
    if (t.nextLook) {
      std::set<std::string> pages;
      for (const std::string& name : Entries(g_Pages))
        if (name[0] != '.') pages.insert(name);
      EXPECT_EQ(pages, t.entries);
      ASSERT_EQ(AsSavingPupil([&] {
                  FinishInterruptedWrites(g_Pages.string());
                  return 1;
                }),
                1);
    }
    // What the classmate put under a name of the save's stays, whole and
    // theirs (a file of their own stays the classmate's).
    std::set<std::string> left = Entries(g_Pages);
    for (const auto& [pattern, bytes] : t.kept) {
      const std::string kept = Matching(pattern);
      EXPECT_FALSE(kept.empty()) << "the save removed what the classmate put under " << pattern;
      if (kept.empty()) continue;
      EXPECT_EQ(Slurp(g_Pages / kept), bytes) << kept;
      struct stat info;
      ASSERT_EQ(::lstat((g_Pages / kept).c_str(), &info), 0);
      if (std::string(bytes) == theirs) {
        EXPECT_EQ(info.st_uid, kPageOwner) << kept;
      }
      left.erase(kept);
    }
    EXPECT_EQ(left, t.entries);
    if (t.moved) {
      EXPECT_EQ(Slurp(g_Pages / "moved"), t.moved);
    }
    const std::pair<const char*, const char*> pages[] = {{"c1.htm", t.technical}, {"c.htm", t.sheet}};
    for (const auto& [page, bytes] : pages) {
      if (!bytes) continue;
      SCOPED_TRACE(page);
      EXPECT_EQ(Slurp(g_Pages / page), bytes);
      // An earlier page is the user's, with its rights.
      if (std::string(bytes).rfind("old", 0) != 0) continue;
      struct stat info;
      ASSERT_EQ(::stat((g_Pages / page).c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, kOtherUser);
      EXPECT_EQ(info.st_mode & 07777, t.mode);
    }
  }
}

// The user's technical page beside a data sheet page a classmate made, both
// open to the class (664): a pair the user saves there goes back.
bool MyPageBesideTheirs(const fs::path& mine, const fs::path& theirs) {
  return AsSavingPupil([&] {
           Put(mine, "old c1\r\n");
           return 1;
         }) == 1 &&
         RunAs(kPageOwner, kOtherGroup, [&] {
           ::umask(002);
           Put(theirs, "the classmate's page\r\n");
           return 1;
         }) == 1;
}

// In the class's sticky folder (pages 664) the data sheet's page is a
// classmate's, so the pair goes back; right after the technical page is
// back, with its rights, the classmate sets its time or writes into it. The
// box's outcome says the page was put back, which it is.
Write g_AfterPutBack;

int ExchangeThenClassmateWrites(int fromFolder, const char* from, int toFolder, const char* to) {
  const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  if (++g_Renames == 3)
    FromSavingUserAs(kPageOwner, [] { return WriteInto(g_AfterPutBack, g_Pages / "c1.htm"); });
  return result;
}

int RenameAtCounted(int fromFolder, const char* from, int toFolder, const char* to) {
  ++g_Renames;
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

int ExchangeAtCounted(int fromFolder, const char* from, int toFolder, const char* to) {
  ++g_Renames;
  return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
}

TEST_F(SharedDataFolderTest, APagePutBackIsSaidToBeBackWhateverAClassmateWritesIntoIt) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_Pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(g_Pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(g_Pages.c_str(), 03775), 0);
  const fs::path mine = g_Pages / "c1.htm", theirs = g_Pages / "c.htm";
  for (Write how : {Write::Touch, Write::Append}) {
    SCOPED_TRACE(how == Write::Touch ? "touch" : "append");
    for (const std::string& name : Entries(g_Pages)) fs::remove(g_Pages / name);
    ASSERT_TRUE(MyPageBesideTheirs(mine, theirs));
    const int done = AsSavingPupil([&] {
      g_AfterPutBack = how;
      g_Renames = 0;
      g_FileSystemCalls.renameat = RenameAtCounted;
      g_FileSystemCalls.exchangeat = ExchangeThenClassmateWrites;
      FileSetOutcome outcome;
      const bool saved = WriteFileSetAtomically({{mine.string(), {"new c1"}}, {theirs.string(), {"new c"}}},
                                                nullptr, nullptr, nullptr, &outcome);
      return !saved && g_Renames == 3 && outcome.putBack == std::vector<std::string>{mine.string()} &&
                     outcome.keptNew.empty()
                 ? 1
                 : 0;
    });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Slurp(mine), how == Write::Append ? "old c1\r\nx" : "old c1\r\n");
    EXPECT_EQ(SetFilesIn(g_Pages), std::vector<std::string>{});
  }
}

// A classmate's watcher makes, before the save does, the names the save is
// about to give its scratch files and backups (at the first try of each,
// and the names a set of an earlier version took from its trace's name).
// The set starts again under other names, as a file saved alone does: the
// pair is written, the planted files stay as their owner made them, and the
// save leaves nothing of its own. So in the class's sticky folder (backups
// are copies) and in one without the sticky bit (the user's 644 pages are
// kept as second links).
std::set<std::string> g_Planted, g_TriedKinds;

void PlantFirst(const char* name) {
  const std::string taken = name;
  std::vector<std::string> plant;
  const bool setName = taken.size() > 12 && (taken.compare(taken.size() - 4, 4, ".tmp") == 0 ||
                                             taken.compare(taken.size() - 4, 4, ".old") == 0);
  if (taken.rfind(".valdro-set.", 0) == 0) {
    const std::string random = taken.substr(12, 8);
    for (const char* page : {".c.htm.", ".c1.htm."})
      for (const char* end : {".tmp", ".old"}) plant.push_back(page + random + end);
  } else if (setName &&
             g_TriedKinds.insert(taken.substr(0, taken.size() - 12) + taken.substr(taken.size() - 4))
                 .second) {
    plant.push_back(taken);  // the first try of each kind of name
  }
  for (const std::string& p : plant)
    if (FromSavingUserAs(kPageOwner, [&] {
          const int fd = ::open((g_Pages / p).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
          return fd >= 0 && ::close(fd) == 0;
        }) == 1)
      g_Planted.insert(p);
}

int OpenAtAfterAWatcher(int folder, const char* name, int flags, unsigned mode) {
  if (flags & O_CREAT) PlantFirst(name);
  return DefaultFileSystemCalls().openat(folder, name, flags, mode);
}

int LinkAtAfterAWatcher(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  PlantFirst(to);
  return DefaultFileSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
}

TEST_F(SharedDataFolderTest, ASetWhoseNamesAWatcherTakesStartsAgainUnderOthers) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_Pages = root_ / "htmfiles";
  const fs::path technical = g_Pages / "c1.htm", sheet = g_Pages / "c.htm";
  for (const bool sticky : {true, false}) {
    SCOPED_TRACE(sticky ? "sticky" : "without the sticky bit");
    for (const std::string& name : Entries(g_Pages)) fs::remove(g_Pages / name);
    ASSERT_EQ(::chown(g_Pages.c_str(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(g_Pages.c_str(), sticky ? 03775 : 02775), 0);
    ASSERT_EQ(AsSavingPupil([&] {
                ::umask(022);
                Put(technical, "old c1\r\n");
                Put(sheet, "old c\r\n");
                return 1;
              }),
              1);
    g_Planted.clear();
    g_TriedKinds.clear();
    const int saved = AsSavingPupil([&] {
      g_FileSystemCalls.openat = OpenAtAfterAWatcher;
      g_FileSystemCalls.linkat = LinkAtAfterAWatcher;
      FileFailure why = FileFailure::None;
      const bool written = WriteFileSetAtomically(
          {{technical.string(), {"new c1"}}, {sheet.string(), {"new c"}}}, nullptr, &why);
      // What the watcher planted, for the parent to see.
      std::string planted;
      for (const std::string& p : g_Planted) planted += p + "\n";
      Put(g_Pages.parent_path() / "planted", planted);
      return written && why == FileFailure::None ? 1 : 0;
    });
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Slurp(technical), "new c1\r\n");
    EXPECT_EQ(Slurp(sheet), "new c\r\n");
    std::set<std::string> planted;
    const std::string list = Slurp(g_Pages.parent_path() / "planted");
    for (size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1)
      planted.insert(list.substr(at, end - at));
    EXPECT_GE(planted.size(), 6u);  // four from the trace's name, then a first try of each kind
    std::set<std::string> expected = planted;
    expected.insert({"c.htm", "c1.htm"});
    EXPECT_EQ(Entries(g_Pages), expected);
    for (const std::string& p : planted) {
      struct stat info;
      ASSERT_EQ(::lstat((g_Pages / p).c_str(), &info), 0) << p;
      EXPECT_EQ(info.st_uid, kPageOwner) << p;
      EXPECT_EQ(info.st_size, 0) << p;
    }
  }
}

// In a folder without the sticky bit the pair's data sheet page is a
// classmate's that the user may write: a set keeps such a page only as a
// second link, and the system refuses one to a page the user may not read,
// or with a set-id bit (protected_hardlinks); so does a disk without links
// (the seam). The save is refused before anything is renamed, and says that
// the earlier page could not be kept: both pages stay as they were, the
// classmate's as its owner has it, and nothing of the set's is left. Once
// the classmate has removed their page, the pair is written.
TEST_F(SharedDataFolderTest, AClassmatesPageThatCannotBeKeptRefusesTheSetUnchanged) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path pages = root_ / "htmfiles";
  const fs::path mine = pages / "c1.htm", theirs = pages / "c.htm";
  const bool protectedLinks = Slurp("/proc/sys/fs/protected_hardlinks") == "1\n";
  struct Case {
    const char* what;
    mode_t mode;
    int refusedLink;  // the errno the seam gives a link; 0: the system's own
  };
  std::vector<Case> cases = {{"the disk makes no link (seam)", 0666, EMLINK},
                             {"the system refuses a link (seam)", 0666, EPERM}};
  if (protectedLinks) cases.insert(cases.end(), {{"620", 0620, 0}, {"4666", 04666, 0}, {"2676", 02676, 0}});
  static int g_RefusedLink = 0;
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    for (const std::string& name : Entries(pages)) fs::remove(pages / name);
    ASSERT_EQ(::chown(pages.c_str(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(pages.c_str(), 02775), 0);
    ASSERT_EQ(AsSavingPupil([&] {
                Put(mine, "my page\r\n");
                return 1;
              }),
              1);
    Put(theirs, "the classmate's page\r\n");
    ASSERT_EQ(::chown(theirs.c_str(), kPageOwner, kOtherGroup), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), t.mode), 0);
    struct stat before, mineBefore;
    ASSERT_EQ(::stat(theirs.c_str(), &before), 0);
    ASSERT_EQ(::stat(mine.c_str(), &mineBefore), 0);
    g_RefusedLink = t.refusedLink;
    const int done = AsSavingPupil([&] {
      if (g_RefusedLink)
        g_FileSystemCalls.linkat = [](int, const char*, int, const char*, int) {
          errno = g_RefusedLink;
          return -1;
        };
      FileFailure why = FileFailure::None;
      std::string failed;
      FileSetOutcome outcome;
      const bool saved = WriteFileSetAtomically({{mine.string(), {"new c1"}}, {theirs.string(), {"new c"}}},
                                                nullptr, &why, &failed, &outcome);
      return !saved && why == FileFailure::NotKept && failed == theirs.string() && outcome.putBack.empty() &&
                     outcome.keptNew.empty()
                 ? 1
                 : 0;
    });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Entries(pages), (std::set<std::string>{"c.htm", "c1.htm"}));
    struct stat after, mineAfter;
    ASSERT_EQ(::stat(theirs.c_str(), &after), 0);
    ASSERT_EQ(::stat(mine.c_str(), &mineAfter), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kPageOwner);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Slurp(theirs), "the classmate's page\r\n");
    EXPECT_EQ(mineAfter.st_ino, mineBefore.st_ino);
    EXPECT_EQ(Slurp(mine), "my page\r\n");
    ASSERT_EQ(RunAs(kPageOwner, kOtherGroup, [&] { return ::unlink(theirs.c_str()) == 0; }), 1);
    EXPECT_EQ(
        AsSavingPupil([&] {
          return WriteFileSetAtomically({{mine.string(), {"new c1"}}, {theirs.string(), {"new c"}}}) ? 1 : 0;
        }),
        1);
    EXPECT_EQ(Slurp(theirs), "new c\r\n");
  }
  // Where no link to the user's own page can be made, a copy keeps it.
  g_RefusedLink = EMLINK;
  for (const std::string& name : Entries(pages)) fs::remove(pages / name);
  EXPECT_EQ(
      AsSavingPupil([&] {
        ::umask(022);
        Put(mine, "my page\r\n");
        Put(theirs, "my sheet\r\n");
        g_FileSystemCalls.linkat = [](int, const char*, int, const char*, int) {
          errno = g_RefusedLink;
          return -1;
        };
        return WriteFileSetAtomically({{mine.string(), {"new c1"}}, {theirs.string(), {"new c"}}}) ? 1 : 0;
      }),
      1);
  EXPECT_EQ(Slurp(theirs), "new c\r\n");
}

// The program killed right after the exchange that put an earlier page
// back: the copy had the page's rights (the class's 664) before it moved,
// so the page has them at once, and the next look leaves the pages so.
int ExchangeAtKillingAfter(int fromFolder, const char* from, int toFolder, const char* to) {
  const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  if (++g_Renames == g_KillAtCall) ::_exit(7);
  return result;
}

TEST_F(SharedDataFolderTest, APagePutBackBeforeAKillHasItsRights) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_Pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(g_Pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(g_Pages.c_str(), 03775), 0);
  const fs::path mine = g_Pages / "c1.htm", theirs = g_Pages / "c.htm";
  ASSERT_TRUE(MyPageBesideTheirs(mine, theirs));
  EXPECT_EQ(AsSavingPupil([&] {
              g_Renames = 0;
              g_KillAtCall = 3;  // killed: the earlier page is back
              g_FileSystemCalls.renameat = RenameAtCounted;
              g_FileSystemCalls.exchangeat = ExchangeAtKillingAfter;
              WriteFileSetAtomically({{mine.string(), {"new c1"}}, {theirs.string(), {"new c"}}});
              return 0;
            }),
            7);
  struct stat info;
  ASSERT_EQ(::stat(mine.c_str(), &info), 0);
  EXPECT_EQ(Slurp(mine), "old c1\r\n");
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  EXPECT_EQ(AsSavingPupil([&] {
              FinishInterruptedWrites(g_Pages.string());
              return 1;
            }),
            1);
  EXPECT_EQ(Slurp(mine), "old c1\r\n");
  ASSERT_EQ(::stat(mine.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  EXPECT_EQ(info.st_uid, kOtherUser);
  EXPECT_EQ(Entries(g_Pages), (std::set<std::string>{"c.htm", "c1.htm"}));
}

// Waits until a change made now gets a later change time than the file has
// (a disk may keep times in the clock's coarse ticks).
void WaitPastChangeOf(const fs::path& p, const fs::path& probe) {
  struct stat file, now;
  ASSERT_EQ(::stat(p.c_str(), &file), 0);
  Put(probe, "");
  for (int tries = 0; tries < 1000; ++tries) {
    ASSERT_EQ(::chmod(probe.c_str(), 0600), 0);
    ASSERT_EQ(::stat(probe.c_str(), &now), 0);
    if (now.st_ctim.tv_sec > file.st_ctim.tv_sec ||
        (now.st_ctim.tv_sec == file.st_ctim.tv_sec && now.st_ctim.tv_nsec > file.st_ctim.tv_nsec))
      return;
    ::usleep(1000);
  }
  FAIL() << "the clock did not pass " << p;
}

// The program killed after a page's rename, before it had all its rights
// (a new page, as the set went forward), or right after the exchange that
// put the earlier page back, and the page's owner then sets its rights
// their own way: the next look leaves them so. Only a trace this version wrote tells that nobody has
// changed a page's rights since the set's rename: a page the same trace
// without its notes (as an earlier version wrote it) names stays as it is
// too.
TEST_F(SharedDataFolderTest, AnOwnersRightsSetAfterAKillStay) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  g_Pages = root_ / "htmfiles";
  ASSERT_EQ(::chown(g_Pages.c_str(), 0, kOtherGroup), 0);
  ASSERT_EQ(::chmod(g_Pages.c_str(), 03775), 0);
  const fs::path mine = g_Pages / "c1.htm", theirs = g_Pages / "c.htm";
  struct Change {
    const char* what;
    std::function<bool(const fs::path&)> change;
    gid_t group;
    bool chmods = false;
  };
  const Change changes[] = {
      {"chmod 600", [](const fs::path& p) { return ::chmod(p.c_str(), 0600) == 0; }, kOtherGroup, true},
      {"chmod go=",
       [](const fs::path& p) {
         struct stat info;
         return ::stat(p.c_str(), &info) == 0 && ::chmod(p.c_str(), info.st_mode & 07700) == 0;
       },
       kOtherGroup, true},
      {"chgrp", [](const fs::path& p) { return ::chown(p.c_str(), static_cast<uid_t>(-1), kClass) == 0; },
       kClass},
      {"none, the trace without its notes",
       [](const fs::path&) {
         for (const std::string& name : Entries(g_Pages)) {
           if (name.rfind(".valdro-set.", 0) != 0) continue;
           std::string older;
           for (const std::string& line : SplitLines(Slurp(g_Pages / name)))
             if (line.rfind("rights ", 0) != 0) older += line + "\r\n";
           Put(g_Pages / name, older);
           return true;
         }
         return false;
       },
       kOtherGroup},
  };
  for (const bool putBack : {false, true})
    for (const Change& t : changes) {
      SCOPED_TRACE(std::string(putBack ? "put back, " : "new, ") + t.what);
      for (const std::string& name : Entries(g_Pages)) fs::remove(g_Pages / name);
      if (putBack) {
        ASSERT_TRUE(MyPageBesideTheirs(mine, theirs));
      } else {
        ASSERT_EQ(AsSavingPupil([&] {
                    Put(mine, "old c1\r\n");
                    Put(theirs, "old c\r\n");
                    return 1;
                  }),
                  1);
      }
      // Killed at the technical page's rights after its rename, or right
      // after the exchange that put it back (the data sheet's refused
      // between).
      g_KillAtCall = putBack ? 3 : 1;
      EXPECT_EQ(AsSavingPupil([&] {
                  g_Renames = 0;
                  g_FileSystemCalls.renameat = RenameAtCounted;
                  g_FileSystemCalls.exchangeat = putBack ? ExchangeAtKillingAfter : ExchangeAtCounted;
                  g_FileSystemCalls.fchmod = [](int fd, unsigned mode) {
                    if (g_Renames == g_KillAtCall) ::_exit(7);
                    return DefaultFileSystemCalls().fchmod(fd, mode);
                  };
                  WriteFileSetAtomically({{mine.string(), {"new c1"}}, {theirs.string(), {"new c"}}});
                  return 0;
                }),
                7);
      WaitPastChangeOf(mine, outside_ / "probe");
      EXPECT_EQ(AsSavingPupil([&] { return t.change(mine); }), 1);
      EXPECT_EQ(AsSavingPupil([&] {
                  FinishInterruptedWrites(g_Pages.string());
                  return 1;
                }),
                1);
      EXPECT_EQ(Slurp(mine), putBack ? "old c1\r\n" : "new c1\r\n");
      struct stat info;
      ASSERT_EQ(::stat(mine.c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, kOtherUser);
      EXPECT_EQ(info.st_gid, t.group);
      // The page put back had its rights as it moved; a new page killed
      // before its rights was still private.
      EXPECT_EQ(info.st_mode & 07777, putBack && !t.chmods ? 0664u : 0600u);
      EXPECT_EQ(SetFilesIn(g_Pages), std::vector<std::string>{});
    }
}

}  // namespace
