// A data folder that others can write: a file saved there is never open
// to anyone it was not, and keeps its rights, group and ACL.
#include "shareddatafolder.h"

#include <gtest/gtest.h>

namespace {

using namespace shareddatafolder;

TEST_F(SharedDataFolderTest, ARewriteKeepsTheGroupAndNoSetIdBits) {
  const fs::path dats = root_ / "dats";
  const fs::path p = dats / "a.dat";
  struct Case {
    const char* what;
    mode_t mode;
    gid_t fileGroup;
    gid_t folderGroup;  // a set-group-ID folder's group, or none
    mode_t want;
  };
  const gid_t mine = ::getegid();
  const gid_t none = static_cast<gid_t>(-1);
  const Case cases[] = {
      {"a private file in a set-group-ID class folder", 0640, mine, kOtherGroup, 0640},
      {"a class file in an ordinary folder", 0660, kOtherGroup, none, 0660},
      {"set-user-ID, set-group-ID and sticky", 07764, mine, none, 0764},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    if ((t.fileGroup != mine || t.folderGroup != none) && !Root()) {
      std::cout << "skipped without root: " << t.what << "\n";
      continue;
    }
    if (t.folderGroup != none) {
      ASSERT_EQ(::chown(dats.c_str(), static_cast<uid_t>(-1), t.folderGroup), 0);
      ASSERT_EQ(::chmod(dats.c_str(), 02777), 0);
    }
    Put(p, "old\r\n");
    ASSERT_EQ(::chown(p.c_str(), static_cast<uid_t>(-1), t.fileGroup), 0);
    ASSERT_EQ(::chmod(p.c_str(), t.mode), 0);
    ASSERT_TRUE(WriteLinesAtomically(p.string(), {"new"}));
    struct stat info;
    ASSERT_EQ(::stat(p.c_str(), &info), 0);
    EXPECT_EQ(Slurp(p), "new\r\n");
    EXPECT_EQ(info.st_gid, t.fileGroup);
    EXPECT_EQ(info.st_mode & 07777, t.want);
    fs::remove(p);
    ASSERT_EQ(::chmod(dats.c_str(), 0777), 0);
  }
}

// Every file a save makes, and whether the other user could open one of them
// at any step: just made, or being flushed to the disk.
struct MadeFile {
  int folder;
  std::string name;
};
std::vector<MadeFile> g_Made;
int g_OpenedByOther = 0;

void TryEveryMadeFile() {
  for (const MadeFile& made : g_Made)
    if (OtherUserCanOpen(made.folder, made.name)) ++g_OpenedByOther;
}

int OpenAtWatched(int folder, const char* name, int flags, unsigned mode) {
  const int fd = DefaultFileSystemCalls().openat(folder, name, flags, mode);
  if (fd >= 0 && (flags & O_CREAT)) {
    g_Made.push_back({folder, name});
    TryEveryMadeFile();
  }
  return fd;
}

int FsyncWatched(int fd) {
  TryEveryMadeFile();
  return DefaultFileSystemCalls().fsync(fd);
}

// A classmate of the class whose folder it is opens every file a save makes
// the moment it appears: a private file's scratch file, its backup or the
// trace of a set is never open to them, whatever the folder's group and the
// umask give a new file.
TEST_F(SharedDataFolderTest, NoFileASaveMakesIsOpenToThoseTheFileIsNot) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path dats = root_ / "dats";
  ASSERT_EQ(::chown(dats.c_str(), static_cast<uid_t>(-1), kOtherGroup), 0);  // the class's
  ASSERT_EQ(::chmod(dats.c_str(), 02777), 0);
  const fs::path p = dats / "a.dat";
  for (Act act : {Act::Record, Act::Page, Act::Export}) {
    SCOPED_TRACE(static_cast<int>(act));
    for (const fs::path& file : {p, fs::path(p.string() + "1.htm")}) {
      Put(file, "private\r\n");
      ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
      ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    }
    g_Made.clear();
    g_OpenedByOther = 0;
    FileFailure why = FileFailure::None;
    g_FileSystemCalls.openat = OpenAtWatched;
    g_FileSystemCalls.fsync = FsyncWatched;
    const bool saved = Save(act, p, why);
    g_FileSystemCalls = DefaultFileSystemCalls();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(g_Made.empty());
    EXPECT_EQ(g_OpenedByOther, 0);
    struct stat info;
    ASSERT_EQ(::stat(p.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_gid, 0u);
    EXPECT_EQ(Slurp(p), "new\r\n");
  }
}

// An access ACL as the system keeps it: a version, then per entry its tag,
// its rights and whom it names.
constexpr uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10,
                   kOther = 0x20;
std::string Acl(std::initializer_list<std::array<uint32_t, 3>> entries) {
  std::string bytes;
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(2, 4);
  for (const auto& [tag, rights, id] : entries) {
    put(tag, 2);
    put(rights, 2);
    put(tag == kUser || tag == kGroup ? id : 0xffffffffu, 4);
  }
  return bytes;
}

std::string AccessAclOf(const fs::path& p) {
  std::string acl(65536, '\0');
  const ssize_t size = ::getxattr(p.c_str(), "system.posix_acl_access", acl.data(), acl.size());
  acl.resize(size < 0 ? 0 : static_cast<size_t>(size));
  return acl;
}

// New pages, of a set or saved alone, in the class's folder (set-group-ID,
// its default ACL or none) under the umask of the save: no file the save
// makes is open to a classmate until it is the page, and the page then has
// the rights any new file of the folder gets there (as one the user makes
// beside it), its group the class's.
TEST_F(SharedDataFolderTest, ANewPageGetsANewFilesRightsOnlyAsItBecomesThePage) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path dats = root_ / "dats";
  ASSERT_EQ(::chown(dats.c_str(), static_cast<uid_t>(-1), kOtherGroup), 0);
  ASSERT_EQ(::chmod(dats.c_str(), 02777), 0);
  const std::string classDefault =
      Acl({{kUserObj, 7, 0}, {kGroupObj, 5, 0}, {kGroup, 7, kOtherGroup}, {kMask, 7, 0}, {kOther, 5, 0}});
  struct Case {
    const char* what;
    mode_t umask;
    bool folderDefault;
  };
  const Case cases[] = {
      {"umask 002", 002, false}, {"umask 022", 022, false}, {"the folder's default ACL", 022, true}};
  const fs::path p = dats / "a.htm", made = dats / "made.htm";
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    ::removexattr(dats.c_str(), "system.posix_acl_default");
    if (t.folderDefault && ::setxattr(dats.c_str(), "system.posix_acl_default", classDefault.data(),
                                      classDefault.size(), 0) != 0) {
      std::cout << "skipped, the disk keeps no ACLs: " << t.what << "\n";
      continue;
    }
    const mode_t saved = ::umask(t.umask);
    for (Act act : {Act::Record, Act::Page, Act::Export}) {
      SCOPED_TRACE(static_cast<int>(act));
      for (const std::string& name : Entries(dats))
        if (name != "datfiles") fs::remove(dats / name);
      Put(made, "");
      g_Made.clear();
      g_OpenedByOther = 0;
      FileFailure why = FileFailure::None;
      g_FileSystemCalls.openat = OpenAtWatched;
      g_FileSystemCalls.fsync = FsyncWatched;
      EXPECT_TRUE(Save(act, p, why));
      g_FileSystemCalls = DefaultFileSystemCalls();
      EXPECT_FALSE(g_Made.empty());
      EXPECT_EQ(g_OpenedByOther, 0);
      struct stat page, plain;
      ASSERT_EQ(::stat(p.c_str(), &page), 0);
      ASSERT_EQ(::stat(made.c_str(), &plain), 0);
      EXPECT_EQ(page.st_mode & 07777, plain.st_mode & 07777);
      EXPECT_EQ(page.st_gid, kOtherGroup);
      EXPECT_EQ(AccessAclOf(p), AccessAclOf(made));
      EXPECT_EQ(Slurp(p), "new\r\n");
    }
    ::umask(saved);
  }
  ::removexattr(dats.c_str(), "system.posix_acl_default");
}

// A save keeps the file's own access ACL, and gives it none of the folder's
// default one: the class a default ACL lets into the folder does not get
// into a private file, and a classmate shut out of a class file stays out.
TEST_F(SharedDataFolderTest, ASaveKeepsTheFilesAclAndTakesNoneFromTheFolder) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path dats = root_ / "dats";
  const std::string classDefault =
      Acl({{kUserObj, 7, 0}, {kGroupObj, 5, 0}, {kGroup, 7, kOtherGroup}, {kMask, 7, 0}, {kOther, 5, 0}});
  const std::string shutOut =
      Acl({{kUserObj, 6, 0}, {kUser, 0, kOtherUser}, {kGroupObj, 6, 0}, {kMask, 6, 0}, {kOther, 4, 0}});
  if (::setxattr(dats.c_str(), "system.posix_acl_default", classDefault.data(), classDefault.size(), 0) != 0)
    GTEST_SKIP() << "the disk keeps no ACLs: " << std::strerror(errno);
  struct Case {
    const char* what;
    bool folderDefault;
    mode_t mode;
    gid_t group;
    std::string acl;  // the file's own
  };
  const Case cases[] = {
      {"a private file, the folder's default ACL lets the class in", true, 0640, 0, ""},
      {"a class file whose ACL shuts one classmate out", false, 0664, kOtherGroup, shutOut},
      {"both", true, 0664, kOtherGroup, shutOut},
  };
  const fs::path p = dats / "a.dat";
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    if (t.folderDefault) {
      ASSERT_EQ(
          ::setxattr(dats.c_str(), "system.posix_acl_default", classDefault.data(), classDefault.size(), 0),
          0);
    } else {
      ::removexattr(dats.c_str(), "system.posix_acl_default");
    }
    Put(p, "old\r\n");
    ::removexattr(p.c_str(), "system.posix_acl_access");  // the one it took from the folder
    ASSERT_EQ(::chown(p.c_str(), 0, t.group), 0);
    ASSERT_EQ(::chmod(p.c_str(), t.mode), 0);
    if (!t.acl.empty()) {
      ASSERT_EQ(::setxattr(p.c_str(), "system.posix_acl_access", t.acl.data(), t.acl.size(), 0), 0);
    }
    const int folder = ::open(dats.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_FALSE(OtherUserCanOpen(folder, "a.dat"));
    ASSERT_TRUE(WriteLinesAtomically(p.string(), {"new"}));
    EXPECT_EQ(Slurp(p), "new\r\n");
    EXPECT_EQ(AccessAclOf(p), t.acl);
    EXPECT_FALSE(OtherUserCanOpen(folder, "a.dat"));
    struct stat info;
    ASSERT_EQ(::stat(p.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, t.mode);
    EXPECT_EQ(info.st_gid, t.group);
    ::close(folder);
    fs::remove(p);
  }
}

// What each of kEveryone may do with the file a save replaces, and what
// was found more than that at a step of the save.
int g_Allowed[std::size(kEveryone)];
std::vector<std::string> g_Wider;

void CheckEveryMadeFile(const char* step) {
  for (const MadeFile& made : g_Made)
    for (size_t i = 0; i < std::size(kEveryone); ++i) {
      const int may = MayOpen(kEveryone[i], made.folder, made.name);
      if (may < 0 || (may & ~g_Allowed[i]) != 0)
        g_Wider.push_back(std::string(kEveryone[i].who) + " may " + std::to_string(may) + " " + made.name +
                          " after " + step);
    }
}

int OpenAtChecked(int folder, const char* name, int flags, unsigned mode) {
  const int fd = DefaultFileSystemCalls().openat(folder, name, flags, mode);
  if (fd >= 0 && (flags & O_CREAT)) g_Made.push_back({folder, name});
  CheckEveryMadeFile("openat");
  return fd;
}
int FchownChecked(int fd, unsigned owner, unsigned group) {
  const int result = DefaultFileSystemCalls().fchown(fd, owner, group);
  CheckEveryMadeFile("fchown");
  return result;
}
int FsetxattrChecked(int fd, const char* name, const void* value, unsigned long size, int flags) {
  const int result = DefaultFileSystemCalls().fsetxattr(fd, name, value, size, flags);
  CheckEveryMadeFile("fsetxattr");
  return result;
}
int FremovexattrChecked(int fd, const char* name) {
  const int result = DefaultFileSystemCalls().fremovexattr(fd, name);
  CheckEveryMadeFile("fremovexattr");
  return result;
}
int FchmodChecked(int fd, unsigned mode) {
  const int result = DefaultFileSystemCalls().fchmod(fd, mode);
  CheckEveryMadeFile("fchmod");
  return result;
}
int FsyncChecked(int fd) {
  CheckEveryMadeFile("fsync");
  return DefaultFileSystemCalls().fsync(fd);
}

// A save by a user who may not give the new file the old file's group (the
// group is not theirs): the group the new file gets instead has none of its
// rights, at no step of the save either, and the members of the old group,
// others now, get no more than they had. Where the group can be given,
// group, ACL and bits are kept.
TEST_F(SharedDataFolderTest, NoStepOfASaveOpensAFileWiderThanItWas) {
  if (!Root()) GTEST_SKIP() << "needs a second user";
  const fs::path dats = root_ / "dats";
  const fs::path p = dats / "a.dat";
  // The file's ACL lets someone in neither group read it.
  const std::string foreignAcl =
      Acl({{kUserObj, 6, 0}, {kUser, 4, kStranger.user}, {kGroupObj, 4, 0}, {kMask, 4, 0}, {kOther, 0, 0}});
  const std::string foreignAclShut =
      Acl({{kUserObj, 6, 0}, {kUser, 4, kStranger.user}, {kGroupObj, 0, 0}, {kMask, 0, 0}, {kOther, 0, 0}});
  const std::string classAcl =
      Acl({{kUserObj, 6, 0}, {kUser, 4, kStranger.user}, {kGroupObj, 6, 0}, {kMask, 6, 0}, {kOther, 0, 0}});
  const std::string foreignAclOthers =
      Acl({{kUserObj, 6, 0}, {kUser, 6, kStranger.user}, {kGroupObj, 4, 0}, {kMask, 6, 0}, {kOther, 4, 0}});
  const std::string foreignAclOthersShut =
      Acl({{kUserObj, 6, 0}, {kUser, 6, kStranger.user}, {kGroupObj, 0, 0}, {kMask, 0, 0}, {kOther, 4, 0}});
  struct Case {
    const char* what;
    bool classFolder;  // set-group-ID, of the class
    gid_t group;
    mode_t mode;
    std::string acl;
    gid_t wantGroup;
    mode_t wantMode;
    std::string wantAcl;
  };
  const Case cases[] = {
      {"an ACL'd file of a foreign group in the class folder", true, kForeign, 0640, foreignAcl, kClass, 0600,
       foreignAclShut},
      {"an ACL'd file of a foreign group that others read", false, kForeign, 0664, foreignAclOthers,
       kOtherGroup, 0604, foreignAclOthersShut},
      {"0604 of a foreign group, shut out", false, kForeign, 0604, "", kOtherGroup, 0600, ""},
      {"0604 of a foreign group, in the class folder", true, kForeign, 0604, "", kClass, 0600, ""},
      {"0664 of a foreign group", false, kForeign, 0664, "", kOtherGroup, 0604, ""},
      {"0640 of root's group", false, 0, 0640, "", kOtherGroup, 0600, ""},
      {"0664 of the class in the class folder", true, kClass, 0664, "", kClass, 0664, ""},
      {"0604 of the class in an ordinary folder", false, kClass, 0604, "", kClass, 0604, ""},
      {"an ACL'd file of the class", false, kClass, 0660, classAcl, kClass, 0660, classAcl},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    ASSERT_EQ(::chown(dats.c_str(), static_cast<uid_t>(-1), t.classFolder ? kClass : 0), 0);
    ASSERT_EQ(::chmod(dats.c_str(), t.classFolder ? 02777 : 0777), 0);
    Put(p, "old\r\n");
    ASSERT_EQ(::chown(p.c_str(), kOtherUser, t.group), 0);
    ASSERT_EQ(::chmod(p.c_str(), t.mode), 0);
    if (!t.acl.empty() &&
        ::setxattr(p.c_str(), "system.posix_acl_access", t.acl.data(), t.acl.size(), 0) != 0) {
      std::cout << "skipped, the disk keeps no ACLs: " << t.what << "\n";
      continue;
    }
    const int folder = ::open(dats.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (size_t i = 0; i < std::size(kEveryone); ++i) {
      g_Allowed[i] = MayOpen(kEveryone[i], folder, "a.dat");
      ASSERT_GE(g_Allowed[i], 0) << kEveryone[i].who;
    }

    g_Made.clear();
    g_Wider.clear();
    g_FileSystemCalls.openat = OpenAtChecked;
    g_FileSystemCalls.fchown = FchownChecked;
    g_FileSystemCalls.fsetxattr = FsetxattrChecked;
    g_FileSystemCalls.fremovexattr = FremovexattrChecked;
    g_FileSystemCalls.fchmod = FchmodChecked;
    g_FileSystemCalls.fsync = FsyncChecked;
    const bool saved = AsSavingUser([&] {
      const bool done = WriteLinesAtomically(p.string(), {"new"});
      for (const std::string& wider : g_Wider) std::cerr << "wider: " << wider << "\n";
      return done && g_Made.size() == 1 && g_Wider.empty();
    });
    g_FileSystemCalls = DefaultFileSystemCalls();
    EXPECT_TRUE(saved) << "saved, with no step wider than the file was";
    EXPECT_EQ(Slurp(p), "new\r\n");
    struct stat info;
    ASSERT_EQ(::stat(p.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, t.wantGroup);
    EXPECT_EQ(info.st_mode & 07777, t.wantMode);
    EXPECT_EQ(AccessAclOf(p), t.wantAcl);
    for (size_t i = 0; i < std::size(kEveryone); ++i) {
      const int may = MayOpen(kEveryone[i], folder, "a.dat");
      EXPECT_EQ(may & ~g_Allowed[i], 0) << kEveryone[i].who;
      // Where the group is kept, everyone keeps what they had.
      if (t.wantGroup == t.group) {
        EXPECT_EQ(may, g_Allowed[i]) << kEveryone[i].who;
      }
    }
    ::close(folder);
    fs::remove(p);
  }
  ASSERT_EQ(::chmod(dats.c_str(), 0777), 0);
}

int g_ScratchLocked = -1;  // while the scratch file was flushed: 1 locked, 0 not

int FsyncCheckingTheLock(int fd) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const int other = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    g_ScratchLocked = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (other >= 0) ::close(other);
  }
  return DefaultFileSystemCalls().fsync(fd);
}

TEST_F(SharedDataFolderTest, ASaveRemovesTheCopiesKilledSavesLeft) {
  const fs::path dats = root_ / "dats";
  const fs::path p = dats / "a.dat";
  Put(p, "old\r\n");
  // A scratch file is old a second after it was written, untouched since.
  const DataFileWriteLimits limits = g_DataFileWriteLimits;
  g_DataFileWriteLimits.youngScratchSeconds = 1;
  auto leftover = [&](const std::string& name) { Put(dats / name, "a full copy\r\n"); };
  // What a killed save leaves: its scratch file, whole or cut short.
  leftover(".a.dat.k1ll3d00.tmp");
  leftover(".a.dat.zz9a0b1c.tmp");
  // A save on its way in another instance holds its scratch file locked.
  leftover(".a.dat.l1vewr1t.tmp");
  const int live = ::open((dats / ".a.dat.l1vewr1t.tmp").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  // Not of the scratch name form of this file, or not the user's own leftover.
  leftover(".b.dat.k1ll3d00.tmp");
  leftover(".a.dat.short.tmp");
  leftover(".a.dat.K1LL3D00.tmp");
  leftover(".a.dat.k1ll3d00.old");
  leftover("notes.txt");
  ::link((dats / "notes.txt").c_str(), (dats / ".a.dat.h4rdl1nk.tmp").c_str());
  fs::create_symlink(dats / "notes.txt", dats / ".a.dat.symb0l1c.tmp");
  fs::create_directory(dats / ".a.dat.f0lder00.tmp");
  // Another user's names of the form, a scratch file's and a set's trace's:
  // the sweep looks at their owner and never opens them, however many a
  // classmate plants.
  const std::vector<std::string> planted = {".a.dat.an0ther0.tmp", ".valdro-set.an0ther0.redo"};
  if (Root()) {
    for (const std::string& name : planted) {
      leftover(name);
      ASSERT_EQ(::chown((dats / name).c_str(), kOtherUser, kOtherGroup), 0);
      ASSERT_EQ(::chmod((dats / name).c_str(), 0666), 0);
    }
  }
  // A page of the user's own that a classmate renamed to a scratch file's
  // name is no scratch file: it was written long before, and renamed since.
  Put(dats / "page.dat", "the user's whole page\r\n");
  fs::last_write_time(dats / "page.dat", fs::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(::rename((dats / "page.dat").c_str(), (dats / ".a.dat.r3nam3d0.tmp").c_str()), 0);
  // A scratch file made since the last second may be a writer's on its way
  // to the lock.
  ::usleep(1'200'000);
  Put(dats / ".a.dat.y0ung000.tmp", "");
  std::set<std::string> kept = Entries(dats);
  for (const char* gone : {".a.dat.k1ll3d00.tmp", ".a.dat.zz9a0b1c.tmp"}) kept.erase(gone);

  FolderWatch watch(dats);
  ASSERT_TRUE(watch.Watching());
  g_FileSystemCalls.fsync = FsyncCheckingTheLock;
  const bool saved = WriteLinesAtomically(p.string(), {"new"});
  g_FileSystemCalls = DefaultFileSystemCalls();
  ASSERT_TRUE(saved);
  FinishInterruptedWrites(dats.string());
  for (const std::string& name : watch.Events())
    EXPECT_EQ(std::count(planted.begin(), planted.end(), name), 0) << name << " was opened";
  EXPECT_EQ(g_ScratchLocked, 1) << "the writer holds its own scratch file locked";
  EXPECT_EQ(Slurp(p), "new\r\n");
  EXPECT_EQ(Entries(dats), kept);
  EXPECT_EQ(Slurp(dats / "notes.txt"), "a full copy\r\n");
  EXPECT_EQ(Slurp(dats / ".a.dat.r3nam3d0.tmp"), "the user's whole page\r\n");

  // Once its writer has let go (it was killed), the next save removes it.
  fs::remove(dats / ".a.dat.y0ung000.tmp");
  kept.erase(".a.dat.y0ung000.tmp");
  ::close(live);
  ASSERT_TRUE(WriteFileAtomically(p.string(), "newer\r\n"));
  kept.erase(".a.dat.l1vewr1t.tmp");
  g_DataFileWriteLimits = limits;
  EXPECT_EQ(Entries(dats), kept);
}

}  // namespace
