#include "core/datafile.h"
#include "otheruser.h"
#include "filefailureprint.h"
#include "fifo.h"
#include "readfault.h"
#include "sparsefile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("valdro_datafile_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "dats" / "datfiles" / "atomdata");
    SetDataRoot(root_.string());
  }
  void TearDown() override {
    fs::permissions(root_ / "dats", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
    SetDataRoot(".");
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  fs::path root_;
};

int FsyncFails(int) {
  errno = EIO;
  return -1;
}

// Puts the system calls back whatever the test does.
struct FileCallsGuard {
  ~FileCallsGuard() { g_FileSystemCalls = DefaultFileSystemCalls(); }
};

TEST_F(DataFileTest, PathHelperMatchesComponentsIgnoringCase) {
  Put(root_ / "dats" / "datfiles" / "atomdata" / "redox.dat", "x\r\n");
  std::string want = (root_ / "dats" / "datfiles" / "atomdata" / "redox.dat").string();
  EXPECT_EQ(DataPath("DATS\\DATFILES\\atomdata\\REDOX.DAT"), want);
  EXPECT_EQ(DataPath("dats\\datfiles\\atomdata\\redox.dat"), want);
  // A file that does not exist yet keeps the name as written.
  EXPECT_EQ(DataPath("dats\\datfiles\\atomdata\\new.dat"),
            (root_ / "dats" / "datfiles" / "atomdata" / "new.dat").string());
  EXPECT_EQ(DataPath("dats\\..\\..\\etc\\passwd"), "");
  EXPECT_EQ(DataPath("\\etc\\passwd"), "");
  EXPECT_EQ(DataPath("C:\\x.dat"), "");
}

// Counts the reads of folders' names while it lives: a read ends with the
// call that returns 0.
struct FolderReadCount {
  static inline int reads = 0;
  FolderReadCount() {
    reads = 0;
    g_FileSystemCalls.getdents = [](int fd, void* buffer, unsigned long size) {
      const long n = DefaultFileSystemCalls().getdents(fd, buffer, size);
      if (n == 0) ++reads;
      return n;
    };
  }
  ~FolderReadCount() { g_FileSystemCalls = DefaultFileSystemCalls(); }
};

// A name longer than a path or a component longer than a file name can be
// (a line of a file that names a file, planted as megabytes) leads nowhere,
// at once; the longest that may be a name still resolves.
TEST_F(DataFileTest, ANameNoPathCanBeLeadsNowhere) {
  const std::string folder = "dats\\datfiles\\";
  EXPECT_EQ(DataPath(folder + std::string(NAME_MAX, 'a')),
            (root_ / "dats" / "datfiles" / std::string(NAME_MAX, 'a')).string());
  EXPECT_EQ(DataPath(folder + std::string(NAME_MAX + 1, 'a')), "");
  std::string deep;
  while (deep.size() < PATH_MAX) deep += "dats\\";
  EXPECT_EQ(DataPath(deep), "");
  FolderReadCount count;
  EXPECT_EQ(DataPath(folder + std::string(std::size_t{64} << 20, 'a')), "");
  EXPECT_EQ(DataPath(std::string(std::size_t{64} << 20, '\\')), "");
  EXPECT_EQ(FolderReadCount::reads, 0);
}

// Outside a SharedFolderReads every lookup reads the folder afresh: a name
// made a moment after a look is found by the next one.
TEST_F(DataFileTest, OutsideAScopeEveryLookupReadsTheFolder) {
  const fs::path folder = root_ / "dats";
  const FolderReadCount count;
  EXPECT_EQ(DataPath("dats\\NEW.DAT"), (folder / "NEW.DAT").string());
  Put(folder / "new.dat", "x\r\n");
  EXPECT_EQ(DataPath("dats\\NEW.DAT"), (folder / "new.dat").string());
  EXPECT_EQ(count.reads, 2);
}

// Inside a SharedFolderReads the looks at a folder share one read until a
// write: the lookup after it sees what it wrote. A folder whose times
// changed is read again; when the outermost scope ends, every look reads
// afresh again.
TEST_F(DataFileTest, InsideAScopeAFolderIsReadOnceUntilAWrite) {
  const fs::path folder = root_ / "dats";
  Put(folder / "old.dat", "x\r\n");
  const FolderReadCount count;
  {
    const SharedFolderReads scope;
    // An export's lookups: the page that may link to the pair, the pages.
    for (const char* name : {"A11.HTM", "A1.HTM", "A.HTM"})
      EXPECT_EQ(DataPath(std::string("dats\\") + name), (folder / name).string());
    {
      const SharedFolderReads inner;
      EXPECT_EQ(DataPath("dats\\OLD.DAT"), (folder / "old.dat").string());
    }
    EXPECT_EQ(count.reads, 1);
    // The set writer's look for unfinished sets is served from that read.
    ASSERT_TRUE(WriteFileSetAtomically(
        {{(folder / "a1.htm").string(), {"1"}}, {(folder / "a.htm").string(), {"0"}}}));
    EXPECT_EQ(count.reads, 1);
    EXPECT_EQ(DataPath("dats\\A1.HTM"), (folder / "a1.htm").string());
    EXPECT_EQ(count.reads, 2);
    // The write of one file too (its look for leftover scratch files).
    ASSERT_TRUE(WriteLinesAtomically((folder / "b.dat").string(), {"b"}));
    EXPECT_EQ(count.reads, 2);
    EXPECT_EQ(DataPath("dats\\B.DAT"), (folder / "b.dat").string());
    EXPECT_EQ(count.reads, 3);
    // Another program's name, in a folder whose times show the change.
    Put(folder / "c.dat", "x\r\n");
    const struct timespec times[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    EXPECT_EQ(DataPath("dats\\C.DAT"), (folder / "c.dat").string());
    EXPECT_EQ(count.reads, 4);
  }
  EXPECT_EQ(DataPath("dats\\D.DAT"), (folder / "D.DAT").string());
  Put(folder / "d.dat", "x\r\n");
  EXPECT_EQ(DataPath("dats\\D.DAT"), (folder / "d.dat").string());
  EXPECT_EQ(count.reads, 6);
}

TEST_F(DataFileTest, ReadsCrLfAndLfWithoutCrAndKeepsLastLine) {
  fs::path p = root_ / "dats" / "a.dat";
  Put(p, "one\r\ntwo\nthree\r\n\r\nlast");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(p.string(), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  std::string longLine(5000, 'x');
  Put(p, longLine + "\r\nnext\r\n");
  ASSERT_TRUE(ReadLines(p.string(), lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_FALSE(ReadLines((root_ / "missing.dat").string(), lines));
  EXPECT_TRUE(lines.empty());
}

TEST_F(DataFileTest, WritesCrLfThroughScratchFile) {
  fs::path p = root_ / "dats" / "a.dat";
  Put(p, "old\r\n");
  ASSERT_TRUE(WriteLinesAtomically(p.string(), {"\\", "N\xE6rmere", ""}));
  EXPECT_EQ(Slurp(p), "\\\r\nN\xE6rmere\r\n\r\n");
  EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"a.dat", "datfiles"}));  // no scratch left
}

// A folder the user may not write refuses the save, whose reason says so,
// and the file stays as it was. Root may write any folder, so run as root
// the save is another user's, in a child process of its own.
TEST_F(DataFileTest, FailedWriteLeavesOriginalUntouched) {
  fs::path p = root_ / "dats" / "a.dat";
  Put(p, "keep\r\n");
  fs::permissions(p, fs::perms::all);  // the file may be written: only its folder refuses
  fs::permissions(root_ / "dats", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto refused = [&] {
    std::string error;
    FileFailure why = FileFailure::None;
    return !WriteLinesAtomically(p.string(), {"new"}, &error, &why) && why == FileFailure::NoPermission &&
           !error.empty();
  };
  if (::geteuid() == 0)
    EXPECT_EQ(RunAs(kOtherUser, kOtherGroup, refused), 1);
  else
    EXPECT_TRUE(refused());
  EXPECT_EQ(Slurp(p), "keep\r\n");
  EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"a.dat", "datfiles"}));
}

// The new copy takes the file's place by an exchange of the two names, or
// by a rename where the disk cannot exchange them: either refused leaves
// the file as it was and nothing beside it.
TEST_F(DataFileTest, FailedRenameLeavesOriginalUntouched) {
  fs::path p = root_ / "dats" / "a.dat";
  for (bool diskExchanges : {true, false}) {
    SCOPED_TRACE(diskExchanges ? "the exchange refused" : "no exchange, the rename refused");
    Put(p, "keep\r\n");
    FileCallsGuard guard;
    g_FileSystemCalls.renameat = [](int, const char*, int, const char*) {
      errno = EIO;
      return -1;
    };
    int (*const refused)(int, const char*, int, const char*) = [](int, const char*, int, const char*) {
      errno = EIO;
      return -1;
    };
    int (*const none)(int, const char*, int, const char*) = [](int, const char*, int, const char*) {
      errno = EINVAL;
      return -1;
    };
    g_FileSystemCalls.exchangeat = diskExchanges ? refused : none;
    std::string error;
    FileFailure why = FileFailure::None;
    EXPECT_FALSE(WriteLinesAtomically(p.string(), {"x"}, &error, &why));
    EXPECT_EQ(why, FileFailure::DiskError);
    EXPECT_EQ(Slurp(p), "keep\r\n");
    EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"a.dat", "datfiles"}));
  }
}

}  // namespace

namespace {

// LF and CR LF end a line; a lone CR inside a line is data and goes back
// to the file as it was read. Only a text without any LF has CR line ends.
TEST_F(DataFileTest, OnlyLfAndCrLfEndALine) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one\rtwo\r\rthree\r\nfour\nfive\r", {"one\rtwo\r\rthree", "four", "five"}},
      {"sterk\rlukt\r\nneste\r\n", {"sterk\rlukt", "neste"}},
      {"one\rtwo\r\rthree\r", {"one", "two", "", "three"}},  // no LF at all
      {"\r\n\r\n", {"", ""}},
  };
  const fs::path p = root_ / "dats" / "a.dat";
  for (const Case& t : cases) {
    SCOPED_TRACE(t.bytes);
    Put(p, t.bytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLines(p.string(), lines));
    EXPECT_EQ(lines, t.lines);
    EXPECT_EQ(SplitLines(t.bytes), t.lines);
  }
  Put(p, "\\\r\nsterk\rlukt\r\n\\\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(p.string(), lines));
  ASSERT_TRUE(WriteLinesAtomically(p.string(), lines));
  EXPECT_EQ(Slurp(p), "\\\r\nsterk\rlukt\r\n\\\r\n");
}

// A pipe in place of a data file or an export is refused at once with its
// reason, when it is read or written.
TEST_F(DataFileTest, APipeIsRefusedNeverWaitedOn) {
  const fs::path dats = root_ / "dats";
  const fs::path pipe = dats / "pipe.dat";
  const fs::path p = dats / "a.dat";
  Put(p, "keep\r\n");
  ASSERT_TRUE(MakePipe(pipe.string()));
  std::vector<std::string> lines;
  ReadStatus status = ReadStatus::Read;
  FileFailure why = FileFailure::None;
  ASSERT_TRUE(EndsWithoutWaitingOn(pipe.string(), [&] { ReadLines(pipe.string(), lines, &status, &why); }));
  EXPECT_EQ(status, ReadStatus::Failed);
  EXPECT_EQ(why, FileFailure::NotAFile);
  std::string bytes;
  FileReadBuffer buffer;
  ASSERT_TRUE(EndsWithoutWaitingOn(pipe.string(), [&] {
    EXPECT_FALSE(ReadFileBytes(pipe.string(), bytes));
    EXPECT_FALSE(ReadFileBytes(pipe.string(), buffer));
  }));
  bool written = true;
  ASSERT_TRUE(EndsWithoutWaitingOn(
      pipe.string(), [&] { written = WriteLinesAtomically(pipe.string(), {"x"}, nullptr, &why); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(why, FileFailure::NotAFile);
  why = FileFailure::None;
  ASSERT_TRUE(EndsWithoutWaitingOn(
      pipe.string(), [&] { written = WriteFileAtomically(pipe.string(), "x", nullptr, &why); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(why, FileFailure::NotAFile);
  EXPECT_EQ(Entries(dats), (std::set<std::string>{"a.dat", "datfiles", "pipe.dat"}));
}

// A rewrite given the bytes its caller read replaces the file only while the
// file still holds exactly them: what another program wrote since stands,
// also where a large file differs only in its last byte or its length.
// Lines are written with CR LF; bytes exactly as given.
TEST_F(DataFileTest, ARewriteNeverOverwritesWhatAnotherProgramWrote) {
  const fs::path p = root_ / "dats" / "a.dat";
  struct Case {
    const char* what;
    bool exists;
    std::string read, now;
    bool written;
  };
  std::string large(300000, 'L');
  for (std::size_t k = 0; k < large.size(); k += 97) large[k] = '\n';
  std::string lastChanged = large;
  lastChanged.back() = 'M';
  const Case cases[] = {
      {"large, unchanged", true, large, large, true},
      {"large, the last byte changed", true, large, lastChanged, false},
      {"large, a byte shorter", true, large, large.substr(1), false},
      {"large, a byte longer", true, large, large + "L", false},
      {"emptied since", true, "R0\r\n", "", false},
      {"unchanged", true, "R0\r\nR1\r\n", "R0\r\nR1\r\n", true},
      {"a line added", true, "R0\r\nR1\r\n", "R0\r\nR1\r\nB\r\n", false},
      {"same lines, other line ends", true, "R0\r\nR1\r\n", "R0\nR1\n", false},
      {"one character changed", true, "R0\r\nR1\r\n", "R0\r\nR2\r\n", false},
      {"removed since", false, "R0\r\n", "", false},
      {"still missing", false, "", "", true},
      {"created since", true, "", "B\r\n", false},
  };
  for (const bool bytes : {false, true})
    for (const Case& t : cases) {
      SCOPED_TRACE(std::string(t.what) + (bytes ? ", bytes" : ", lines"));
      fs::remove(p);
      if (t.exists) Put(p, t.now);
      FileFailure why = FileFailure::Other;
      EXPECT_EQ(bytes ? WriteDataBytesAtomically(p.string(), "A\nB", nullptr, &why, t.read)
                      : WriteLinesAtomically(p.string(), {"A"}, nullptr, &why, t.read),
                t.written);
      EXPECT_EQ(why, t.written ? FileFailure::None : FileFailure::Changed);
      if (t.written)
        EXPECT_EQ(Slurp(p), bytes ? "A\nB" : "A\r\n");
      else if (t.exists)
        EXPECT_EQ(Slurp(p), t.now);
      else
        EXPECT_FALSE(fs::exists(p));
      EXPECT_EQ(Entries(root_ / "dats").size(), t.exists || t.written ? 2u : 1u);  // no scratch left
    }
  EXPECT_EQ(JoinLines({"A", "", "B"}), "A\r\n\r\nB\r\n");
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int RenameToTwoFails(int fromFolder, const char* from, int toFolder, const char* to) {
  if (std::string(to) == "two.htm") {
    errno = EIO;
    return -1;
  }
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

// Files written together are all replaced or none: a write that fails on
// any of them, or a rename that fails after others were made, leaves every
// file as it was (a file that was not there is not there afterwards), and
// a set reported as failed is not carried out later either.
TEST_F(DataFileTest, FilesWrittenTogetherAreAllOrNothing) {
  const fs::path dats = root_ / "dats";
  auto files = [&] {
    return std::vector<FileToWrite>{{(dats / "one.htm").string(), {"new one"}},
                                    {(dats / "new.htm").string(), {"new new"}},
                                    {(dats / "two.htm").string(), {"new two"}}};
  };
  Put(dats / "one.htm", "old one\r\n");
  Put(dats / "two.htm", "old two\r\n");
  int fsyncs = 0;
  static int* count = &fsyncs;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    FileFailure want;
  };
  const Case cases[] = {
      {"the disk fills at the last file",
       [] {
         *count = 0;
         g_FileSystemCalls.fsync = [](int fd) {
           if (++*count < 3) return DefaultFileSystemCalls().fsync(fd);
           errno = ENOSPC;
           return -1;
         };
       },
       FileFailure::DiskFull},
      {"the last rename fails", [] { g_FileSystemCalls.renameat = RenameToTwoFails; },
       FileFailure::DiskError},
      {"every rename fails",
       [] {
         g_FileSystemCalls.renameat = [](int, const char*, int, const char*) {
           errno = EIO;
           return -1;
         };
       },
       FileFailure::DiskError},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    {
      FileCallsGuard guard;
      t.arrange();
      FileFailure why = FileFailure::None;
      EXPECT_FALSE(WriteFileSetAtomically(files(), nullptr, &why));
      EXPECT_EQ(why, t.want);
    }
    FinishInterruptedWrites(dats.string());
    EXPECT_EQ(Slurp(dats / "one.htm"), "old one\r\n");
    EXPECT_EQ(Slurp(dats / "two.htm"), "old two\r\n");
    EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm", "two.htm"}));  // no scratch left
  }
  ASSERT_TRUE(WriteFileSetAtomically(files()));
  EXPECT_EQ(Slurp(dats / "one.htm"), "new one\r\n");
  EXPECT_EQ(Slurp(dats / "new.htm"), "new new\r\n");
  EXPECT_EQ(Slurp(dats / "two.htm"), "new two\r\n");
  EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "new.htm", "one.htm", "two.htm"}));
}

// Stands for the program being killed at a rename: nothing after it runs.
struct Killed {};

// Writes the pages as a program that knows nothing of traces does, another
// user's for one: each a new file renamed over the page.
void WriteLikeAnotherProgram(const fs::path& folder, const std::string& one, const std::string& two) {
  for (const auto& [name, bytes] : {std::pair{"one.htm", one}, std::pair{"two.htm", two}}) {
    std::ofstream(folder / "other.new", std::ios::binary) << bytes;
    fs::rename(folder / "other.new", folder / name);
  }
}

// A set interrupted part-way is finished when its folder is next looked
// at: on to the new files when it was on its way, back to the earlier ones
// when a failed rename was putting it back. Pages written since by another
// program, or by a newer set, stay as they are then, and the interrupted
// set leaves nothing behind. The folder is one others may write.
TEST_F(DataFileTest, AnInterruptedSetIsFinishedLater) {
  const fs::path dats = root_ / "dats";
  fs::permissions(dats, fs::perms::all);
  const std::vector<FileToWrite> files = {{(dats / "one.htm").string(), {"new one"}},
                                          {(dats / "two.htm").string(), {"new two"}}};
  struct Case {
    const char* what;
    int (*rename)(int, const char*, int, const char*);
    bool finishesNew;
    // What the disk does at the exchange that puts the first page back.
    int (*exchange)(int, const char*, int, const char*) = nullptr;
  };
  const Case cases[] = {
      {"killed at the first page",
       [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
         if (std::string(to) == "one.htm") throw Killed{};
         return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
       },
       true},
      {"killed between the two pages",
       [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
         if (std::string(to) == "two.htm") throw Killed{};
         return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
       },
       true},
      {"killed after both pages, before the clean-up",
       [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
         const int result = DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
         if (std::string(to) == "two.htm") throw Killed{};
         return result;
       },
       true},
      {"the second page fails and the first cannot be put back", RenameToTwoFails, false,
       [](int, const char*, int, const char*) -> int {
         errno = EIO;
         return -1;
       }},
      {"killed while putting the first page back", RenameToTwoFails, false,
       [](int, const char*, int, const char*) -> int { throw Killed{}; }},
  };
  enum class Then { Nothing, AnotherProgramWrites, ANewerSet };
  for (const Case& t : cases) {
    for (Then then : {Then::Nothing, Then::AnotherProgramWrites, Then::ANewerSet}) {
      SCOPED_TRACE(std::string(t.what) + ", then " + std::to_string(static_cast<int>(then)));
      Put(dats / "one.htm", "old one\r\n");
      Put(dats / "two.htm", "old two\r\n");
      {
        FileCallsGuard guard;
        g_FileSystemCalls.renameat = t.rename;
        if (t.exchange) g_FileSystemCalls.exchangeat = t.exchange;
        try {
          EXPECT_FALSE(WriteFileSetAtomically(files));
        } catch (const Killed&) {
        }
      }
      // Something is left over to finish; a folder without a trace is left alone.
      EXPECT_GT(Entries(dats).size(), 3u);
      FinishInterruptedWrites((dats / "datfiles").string());
      EXPECT_GT(Entries(dats).size(), 3u);
      std::string one = t.finishesNew ? "new one\r\n" : "old one\r\n";
      std::string two = t.finishesNew ? "new two\r\n" : "old two\r\n";
      if (then == Then::AnotherProgramWrites) {
        one = "newer one\r\n";
        two = "newer two\r\n";
        WriteLikeAnotherProgram(dats, one, two);
      } else if (then == Then::ANewerSet) {
        // It finishes the interrupted set first, then writes its own.
        one = "newer one\r\n";
        two = "newer two\r\n";
        ASSERT_TRUE(WriteFileSetAtomically({{files[0].path, {"newer one"}}, {files[1].path, {"newer two"}}}));
        EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm", "two.htm"}));
      }
      FinishInterruptedWrites(dats.string());
      EXPECT_EQ(Slurp(dats / "one.htm"), one);
      EXPECT_EQ(Slurp(dats / "two.htm"), two);
      EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm", "two.htm"}));
    }
  }
}

// A set whose second file cannot be replaced goes back, but the backup of
// its first file is not as the set made it (only the user or root may write
// a backup): it cannot be put back, so it is kept under a name the user
// sees, which the outcome names, with what it holds; nothing else of the
// set is left, and the next set of the pair is made.
TEST_F(DataFileTest, ABackupThatCannotBePutBackIsKeptInSight) {
  const fs::path dats = root_ / "dats";
  const std::string one = (dats / "one.htm").string(), two = (dats / "two.htm").string();
  static fs::path folder;
  folder = dats;
  FileCallsGuard guard;
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) == "two.htm") {
      for (const std::string& name : Entries(folder))
        if (name.rfind(".one.htm.", 0) == 0 && EndsWith(name, ".old"))
          std::ofstream(folder / name, std::ios::binary | std::ios::app) << "x";
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  Put(dats / "one.htm", "old one\r\n");
  Put(dats / "two.htm", "old two\r\n");
  FileFailure why = FileFailure::None;
  FileSetOutcome outcome;
  EXPECT_FALSE(
      WriteFileSetAtomically({{one, {"new one"}}, {two, {"new two"}}}, nullptr, &why, nullptr, &outcome));
  EXPECT_EQ(why, FileFailure::DiskError);
  EXPECT_TRUE(outcome.putBack.empty());
  ASSERT_EQ(outcome.keptNew.size(), 1u);
  const FileSetOutcome::Kept kept = outcome.keptNew[0];
  EXPECT_EQ(kept.path, one);
  EXPECT_FALSE(kept.hidden);
  const std::string inSight = fs::path(kept.earlier).filename().string();
  EXPECT_EQ(fs::path(kept.earlier).parent_path(), dats);
  EXPECT_EQ(inSight.rfind("one.htm.", 0), 0u) << inSight;
  EXPECT_EQ(Slurp(kept.earlier), "old one\r\nx");
  EXPECT_EQ(Slurp(dats / "one.htm"), "new one\r\n");
  EXPECT_EQ(Slurp(dats / "two.htm"), "old two\r\n");
  EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm", "two.htm", inSight}));

  g_FileSystemCalls = DefaultFileSystemCalls();
  FinishInterruptedWrites(dats.string());
  EXPECT_TRUE(WriteFileSetAtomically({{one, {"newer one"}}, {two, {"newer two"}}}, nullptr, &why));
  EXPECT_EQ(Slurp(dats / "one.htm"), "newer one\r\n");
  EXPECT_EQ(Slurp(dats / "two.htm"), "newer two\r\n");
  EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm", "two.htm", inSight}));
}

// A set whose second file cannot be replaced and whose first cannot be put
// back says so: the first holds the new content, its earlier content only
// in the set's backup. No later look and no later set drops that backup
// while the file holds the new content: a later set is refused for the
// file before it makes anything, and the first look that can put the file
// back does. A set that could put its first file back says that instead.
TEST_F(DataFileTest, AnEarlierContentOnlyABackupKeepsOutlivesLaterLooksAndSets) {
  const fs::path dats = root_ / "dats";
  const std::string one = (dats / "one.htm").string(), two = (dats / "two.htm").string();
  const std::set<std::string> pages = {"datfiles", "one.htm", "two.htm"};
  static bool putBackFails;
  FileCallsGuard guard;
  g_FileSystemCalls.renameat = RenameToTwoFails;
  g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (putBackFails) {
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  };
  const auto earlierKept = [&] {
    std::string kept;
    for (const std::string& name : Entries(dats))
      if (name.rfind(".one.htm.", 0) == 0 && EndsWith(name, ".old")) kept += Slurp(dats / name);
    return kept;
  };
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the first file cannot be put back" : "the first file is put back");
    putBackFails = fails;
    Put(dats / "one.htm", "old one\r\n");
    Put(dats / "two.htm", "old two\r\n");
    FileFailure why = FileFailure::None;
    std::string failed;
    FileSetOutcome outcome;
    EXPECT_FALSE(
        WriteFileSetAtomically({{one, {"new one"}}, {two, {"new two"}}}, nullptr, &why, &failed, &outcome));
    EXPECT_EQ(why, FileFailure::DiskError);
    EXPECT_EQ(failed, two);
    EXPECT_EQ(outcome.putBack, fails ? std::vector<std::string>{} : std::vector<std::string>{one});
    ASSERT_EQ(outcome.keptNew.size(), fails ? 1u : 0u);
    EXPECT_EQ(Slurp(dats / "one.htm"), fails ? "new one\r\n" : "old one\r\n");
    EXPECT_EQ(Slurp(dats / "two.htm"), "old two\r\n");
    if (!fails) {
      EXPECT_EQ(Entries(dats), pages);
      continue;
    }
    EXPECT_EQ(earlierKept(), "old one\r\n");
    // The box names the hidden backup, which the next look tries again to put back.
    const FileSetOutcome::Kept kept = outcome.keptNew[0];
    EXPECT_EQ(kept.path, one);
    EXPECT_TRUE(kept.hidden);
    EXPECT_EQ(Slurp(kept.earlier), "old one\r\n");
    const std::set<std::string> left = Entries(dats);

    FinishInterruptedWrites(dats.string());
    EXPECT_EQ(Entries(dats), left);
    EXPECT_EQ(earlierKept(), "old one\r\n");
    EXPECT_FALSE(WriteFileSetAtomically({{one, {"newer one"}}, {two, {"newer two"}}}, nullptr, &why, &failed,
                                        &outcome));
    EXPECT_EQ(why, FileFailure::Unfinished);
    EXPECT_EQ(failed, one);
    EXPECT_TRUE(outcome.putBack.empty());
    ASSERT_EQ(outcome.keptNew.size(), 1u);
    EXPECT_EQ(outcome.keptNew[0].path, one);
    EXPECT_EQ(outcome.keptNew[0].earlier, kept.earlier);
    EXPECT_TRUE(outcome.keptNew[0].hidden);
    EXPECT_EQ(Entries(dats), left);
    EXPECT_EQ(Slurp(dats / "one.htm"), "new one\r\n");
    EXPECT_EQ(earlierKept(), "old one\r\n");

    putBackFails = false;
    FinishInterruptedWrites(dats.string());
    EXPECT_EQ(Slurp(dats / "one.htm"), "old one\r\n");
    EXPECT_EQ(Slurp(dats / "two.htm"), "old two\r\n");
    EXPECT_EQ(Entries(dats), pages);
  }
}

// Under umask 002 every page is open to the user's group, in a folder the
// user owns too: the backup a set keeps of such a page is a copy, never a
// second link to it, and has the page's rights from the moment it has a
// name: whoever exchanges it into the page's name, the page is never one
// shut to those the page was open to.
struct BackUpSeen {
  static inline fs::path folder;
  static inline ino_t page = 0;
  static inline int seen = 0, linked = 0, open = 0;
};

TEST_F(DataFileTest, TheBackUpOfAPageTheGroupMayWriteIsACopyWithItsRights) {
  const fs::path dats = root_ / "dats";
  const std::string one = (dats / "one.htm").string(), two = (dats / "two.htm").string();
  const mode_t umask = ::umask(002);
  Put(one, "old one\r\n");
  Put(two, "old two\r\n");
  ::umask(umask);
  ASSERT_EQ(::chmod(one.c_str(), 0664), 0);
  struct stat page;
  ASSERT_EQ(::stat(one.c_str(), &page), 0);
  BackUpSeen::folder = dats;
  BackUpSeen::page = page.st_ino;
  BackUpSeen::seen = BackUpSeen::linked = BackUpSeen::open = 0;
  FileCallsGuard guard;
  // At the first rename every backup stands.
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (BackUpSeen::seen == 0)
      for (const auto& entry : fs::directory_iterator(BackUpSeen::folder)) {
        const std::string name = entry.path().filename().string();
        struct stat info;
        if (name.rfind(".one.htm.", 0) != 0 || !EndsWith(name, ".old") ||
            ::lstat(entry.path().c_str(), &info) != 0)
          continue;
        ++BackUpSeen::seen;
        if (info.st_ino == BackUpSeen::page) ++BackUpSeen::linked;
        if ((info.st_mode & 07777) == 0664) ++BackUpSeen::open;
      }
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  EXPECT_TRUE(WriteFileSetAtomically({{one, {"new one"}}, {two, {"new two"}}}));
  EXPECT_EQ(BackUpSeen::seen, 1);
  EXPECT_EQ(BackUpSeen::linked, 0);
  EXPECT_EQ(BackUpSeen::open, 1);
  EXPECT_EQ(Slurp(one), "new one\r\n");
  struct stat now;
  ASSERT_EQ(::stat(one.c_str(), &now), 0);
  EXPECT_EQ(now.st_mode & 07777, 0664u);
}

// The rename calls of a run (an exchange that puts a backup back among
// them), counted across a write and the look at its folder that follows:
// those listed fail, and the program is killed at one.
struct RenameScript {
  std::set<int> failing;
  int killAt = -1;
  int calls = 0;
};
RenameScript* g_Script = nullptr;

// Whether the scripted call fails (EIO); throws Killed at the kill.
bool ScriptedCallFails() {
  const int call = g_Script->calls++;
  if (call == g_Script->killAt) throw Killed{};
  if (!g_Script->failing.count(call)) return false;
  errno = EIO;
  return true;
}

int ScriptedRename(int fromFolder, const char* from, int toFolder, const char* to) {
  return ScriptedCallFails() ? -1 : DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

int ScriptedExchange(int fromFolder, const char* from, int toFolder, const char* to) {
  return ScriptedCallFails() ? -1 : DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
}

// Whatever renames fail (up to three, in the write or in the look at the
// folder that finishes it), wherever the program is killed, and whatever a
// classmate then writes into the scratch files a kill left: once the folder
// is looked at again, the pages are a whole old pair or a whole new pair and
// nothing else is left. A write reported as done ends new; one reported as
// failed ends old, and so does a set whose scratch file someone changed,
// since it can no longer go forward.
TEST_F(DataFileTest, EveryInterruptedSetEndsAsAWholePair) {
  const fs::path dats = root_ / "dats";
  const std::vector<FileToWrite> files = {{(dats / "one.htm").string(), {"new one"}},
                                          {(dats / "two.htm").string(), {"new two"}}};
  // Every rename a write and the look after it make together.
  constexpr int kCalls = 4;
  std::vector<std::set<int>> failings = {{}};
  for (int a = 0; a < kCalls; ++a) {
    failings.push_back({a});
    for (int b = a + 1; b < kCalls; ++b) {
      failings.push_back({a, b});
      for (int c = b + 1; c < kCalls; ++c) failings.push_back({a, b, c});
    }
  }
  struct Start {
    const char* what;
    bool one, two;  // the pages there before the write
  };
  const Start starts[] = {{"both pages there", true, true},
                          {"no page there", false, false},
                          {"only the first page there", true, false}};
  FileCallsGuard guard;
  g_FileSystemCalls.fsync = [](int) { return 0; };  // what reaches the disk is not the question here
  for (const Start& start : starts) {
    const std::map<std::string, std::string> oldPair = [&] {
      std::map<std::string, std::string> pages;
      if (start.one) pages["one.htm"] = "old one\r\n";
      if (start.two) pages["two.htm"] = "old two\r\n";
      return pages;
    }();
    const std::map<std::string, std::string> newPair = {{"one.htm", "new one\r\n"},
                                                        {"two.htm", "new two\r\n"}};
    for (const std::set<int>& failing : failings) {
      for (int killAt = -1; killAt < kCalls; ++killAt) {
        for (bool classmate : {false, true}) {
          if (failing.count(killAt) || (classmate && killAt < 0)) continue;
          std::string what = std::string(start.what) + ", renames failing:";
          for (int call : failing) what += " " + std::to_string(call);
          what += ", killed at " + std::to_string(killAt) + (classmate ? ", then a classmate" : "");
          SCOPED_TRACE(what);
          fs::remove_all(dats);
          fs::create_directory(dats);
          for (const auto& [name, bytes] : oldPair) Put(dats / name, bytes);
          RenameScript script{failing, killAt};
          g_Script = &script;
          g_FileSystemCalls.renameat = ScriptedRename;
          g_FileSystemCalls.exchangeat = ScriptedExchange;
          enum class Write { Done, Failed, Killed } written = Write::Killed;
          try {
            written = WriteFileSetAtomically(files) ? Write::Done : Write::Failed;
          } catch (const Killed&) {
          }
          bool changed = false;
          if (written == Write::Killed && classmate) {
            for (const std::string& name : Entries(dats))
              if (EndsWith(name, ".tmp")) {
                std::ofstream(dats / name, std::ios::binary | std::ios::app) << "a classmate's line\r\n";
                changed = true;
              }
          }
          try {
            FinishInterruptedWrites(dats.string());
          } catch (const Killed&) {
          }
          EXPECT_LE(script.calls, kCalls);
          g_FileSystemCalls.renameat = DefaultFileSystemCalls().renameat;
          g_FileSystemCalls.exchangeat = DefaultFileSystemCalls().exchangeat;
          FinishInterruptedWrites(dats.string());
          std::map<std::string, std::string> now;
          for (const std::string& name : Entries(dats)) now[name] = Slurp(dats / name);
          if (written == Write::Done) {
            EXPECT_EQ(now, newPair);
          } else if (written == Write::Failed || changed) {
            EXPECT_EQ(now, oldPair);
          } else {
            EXPECT_TRUE(now == oldPair || now == newPair) << now.size() << " files";
          }
        }
      }
    }
  }
}

// A set stopped anywhere before its first rename leaves nothing that the
// next look at the folder does not find. Each flush to the disk stands for
// a place it could stop: before its trace is whole the pages stay the
// earlier ones, after it they become the new ones; either way every
// scratch file and backup goes.
TEST_F(DataFileTest, ASetStoppedBeforeItsRenamesLeavesNothing) {
  const fs::path dats = root_ / "dats";
  const std::vector<FileToWrite> files = {{(dats / "one.htm").string(), {"new one"}},
                                          {(dats / "new.htm").string(), {"new new"}},
                                          {(dats / "two.htm").string(), {"new two"}}};
  static int stopAt, flushes;
  auto stop = [&](int at) {
    Put(dats / "one.htm", "old one\r\n");
    Put(dats / "two.htm", "old two\r\n");
    flushes = 0;
    stopAt = at;
    FileCallsGuard guard;
    g_FileSystemCalls.fsync = [](int fd) {
      if (++flushes == stopAt) throw Killed{};
      return DefaultFileSystemCalls().fsync(fd);
    };
    EXPECT_THROW(WriteFileSetAtomically(files), Killed);
  };
  auto expect = [&](bool finishesNew) {
    EXPECT_GT(Entries(dats).size(), 3u);
    FinishInterruptedWrites(dats.string());
    EXPECT_EQ(Slurp(dats / "one.htm"), finishesNew ? "new one\r\n" : "old one\r\n");
    EXPECT_EQ(Slurp(dats / "two.htm"), finishesNew ? "new two\r\n" : "old two\r\n");
    const std::set<std::string> pages = {"datfiles", "one.htm", "two.htm"};
    std::set<std::string> want = pages;
    if (finishesNew) want.insert("new.htm");
    EXPECT_EQ(Entries(dats), want);
    fs::remove(dats / "new.htm");
  };
  // Three scratch files, the trace, the folder.
  for (int at = 1; at <= 5; ++at) {
    SCOPED_TRACE(at);
    stop(at);
    expect(at > 3);
  }
  // Stopped after the backups were made, before the trace was whole: its
  // last lines, or part of its last line, never reached it.
  for (size_t cut : {7u, 3u}) {
    SCOPED_TRACE(cut);
    stop(4);
    fs::path trace;
    for (const std::string& name : Entries(dats))
      if (name.rfind(".valdro-set.", 0) == 0) trace = dats / name;
    ASSERT_FALSE(trace.empty());
    std::vector<std::string> lines = SplitLines(Slurp(trace));
    ASSERT_GT(lines.size(), cut);
    lines.resize(lines.size() - cut);
    std::string bytes = JoinLines(lines);
    if (cut == 3) bytes += "123";
    Put(trace, bytes);
    EXPECT_GT(Entries(dats).size(), 5u);  // the backups of both pages are there
    expect(false);
  }
  // A trace its writer made but did not get to write into, or whose first
  // line alone reached the disk.
  for (const char* bytes : {"", "3\r\n"}) {
    Put(dats / ".valdro-set.abcdefgh.redo", bytes);
    fs::permissions(dats / ".valdro-set.abcdefgh.redo", fs::perms::owner_read | fs::perms::owner_write);
    FinishInterruptedWrites(dats.string());
    EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm", "two.htm"}));
  }
}

// Replaces the whole line `from` of a trace by `to`.
std::string ReplaceLine(std::string trace, const std::string& from, const std::string& to) {
  const size_t at = trace.find(from + "\r\n");
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) trace.replace(at, from.size(), to);
  return trace;
}

// A trace is followed only when it is this user's own, private, under its
// one name, and lists only names the writer gives (a scratch file or backup
// of its own file, in its folder) and nothing after its end but the line
// that says the set goes back: else it is left alone and nothing in the
// folder is removed or renamed, neither the pages nor a private file beside
// them. A set whose trace says it goes back, or is named as earlier writers
// named such a set, is put back; the untouched trace is followed forward.
TEST_F(DataFileTest, OnlyATraceAsItsWriterLeftItIsFollowed) {
  const fs::path dats = root_ / "dats";
  fs::permissions(dats, fs::perms::all);
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const std::string& name : Entries(dats))
      if (name != "datfiles") files[name] = Slurp(dats / name);
    return files;
  };
  enum class Ends { LeftAlone, Old, New };
  struct Case {
    const char* what;
    // Changes the trace (its path, its bytes).
    std::function<void(fs::path&, std::string&)> plant;
    Ends ends;
  };
  // Replaces a line of the trace, or a part of every line that holds it;
  // {S} stands for the scratch file's name of two.htm the trace lists, {B}
  // for its backup's, {B1} for the backup's of one.htm.
  auto named = [](std::string text, const std::string& trace) {
    const std::vector<std::string> lines = SplitLines(trace);
    for (const auto& [mark, line] : {std::pair<std::string, size_t>{"{S}", 6}, {"{B}", 7}, {"{B1}", 3}})
      for (size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), lines[line]);
    return text;
  };
  const auto line = [named](const std::string& from, const std::string& to) {
    return [=](fs::path&, std::string& bytes) {
      bytes = ReplaceLine(bytes, named(from, bytes), named(to, bytes));
    };
  };
  const auto everywhere = [](const std::string& from, const std::string& to) {
    return [=](fs::path&, std::string& bytes) {
      for (size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size())
        bytes.replace(at, from.size(), to);
    };
  };
  using std::string_literals::operator""s;
  std::vector<Case> cases = {
      {"a second link to it",
       [&](fs::path& trace, std::string&) { fs::create_hard_link(trace, dats / "elsewhere"); },
       Ends::LeftAlone},
      {"the group may write it",
       [](fs::path& trace, std::string&) {
         fs::permissions(trace, fs::perms::group_write, fs::perm_options::add);
       },
       Ends::LeftAlone},
      {"others may write it",
       [](fs::path& trace, std::string&) {
         fs::permissions(trace, fs::perms::others_write, fs::perm_options::add);
       },
       Ends::LeftAlone},
      {"a name with a NUL", everywhere("two.htm", "two.htm\0.x"s), Ends::LeftAlone},
      {"a name with a control character", everywhere("two.htm", "two\x01.htm"), Ends::LeftAlone},
      {"a scratch name of another form", line("{S}", "notes.txt"), Ends::LeftAlone},
      {"a scratch name in another folder", line("{S}", "../dats/{S}"), Ends::LeftAlone},
      {"a scratch name of another file", line("{S}", ".one.htm.zzzzzzzz.tmp"), Ends::LeftAlone},
      {"a scratch name with a random part of another form", line("{S}", ".two.htm.ZZZZZZZZ.tmp"),
       Ends::LeftAlone},
      {"a backup beside another file", line("{B}", "{B1}"), Ends::LeftAlone},
  };
  if (::geteuid() == 0)
    cases.push_back(
        {"another user's",
         [](fs::path& trace, std::string&) { ASSERT_EQ(::chown(trace.c_str(), 65534, 65534), 0); },
         Ends::LeftAlone});
  const auto after = [](const std::string& more) {
    return [=](fs::path&, std::string& bytes) { bytes += more; };
  };
  const std::vector<Case> endings = {
      {"a line of its own after its end", after("more\r\n"), Ends::LeftAlone},
      {"said twice that it goes back", after("back\r\nback\r\n"), Ends::LeftAlone},
      {"says that it goes back", after("back\r\n"), Ends::Old},
      {"named as earlier writers named a set going back",
       [](fs::path& trace, std::string&) {
         fs::path undo = trace;
         undo.replace_extension(".undo");
         fs::rename(trace, undo);
         trace = undo;
       },
       Ends::Old},
      // The writer stopped inside that line: the set had not begun to go back.
      {"a going-back line cut short", after("ba"), Ends::New},
      {"untouched", [](fs::path&, std::string&) {}, Ends::New},
      // An earlier version kept no rights after a scratch file's id, and
      // noted none it gave.
      {"written by an earlier version",
       [](fs::path&, std::string& bytes) {
         std::string older;
         for (const std::string& line : SplitLines(bytes)) {
           if (line.rfind("rights ", 0) == 0) continue;
           size_t spaces = 0, at = 0;
           while (at < line.size() && (spaces += line[at] == ' ') < 5) ++at;
           older += line.substr(0, at) + "\r\n";
         }
         bytes = older;
       },
       Ends::New},
  };
  cases.insert(cases.end(), endings.begin(), endings.end());
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    for (const std::string& name : Entries(dats))
      if (name != "datfiles") fs::remove(dats / name);
    Put(dats / "one.htm", "old one\r\n");
    Put(dats / "two.htm", "old two\r\n");
    Put(dats / "notes.txt", "private");
    fs::permissions(dats / "notes.txt", fs::perms::owner_read | fs::perms::owner_write);
    {
      FileCallsGuard guard;
      g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
        if (std::string(to) == "two.htm") throw Killed{};
        return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
      };
      EXPECT_THROW(WriteFileSetAtomically({{(dats / "one.htm").string(), {"new one"}},
                                           {(dats / "two.htm").string(), {"new two"}}}),
                   Killed);
    }
    fs::path trace;
    for (const std::string& name : Entries(dats))
      if (name.rfind(".valdro-set.", 0) == 0) trace = dats / name;
    ASSERT_FALSE(trace.empty());
    std::string bytes = Slurp(trace);
    t.plant(trace, bytes);
    if (bytes != Slurp(trace)) Put(trace, bytes);
    const auto before = snapshot();
    FinishInterruptedWrites(dats.string());
    if (t.ends == Ends::LeftAlone) {
      EXPECT_EQ(snapshot(), before);
    } else {
      const std::string age = t.ends == Ends::New ? "new" : "old";
      EXPECT_EQ(snapshot(),
                (std::map<std::string, std::string>{
                    {"notes.txt", "private"}, {"one.htm", age + " one\r\n"}, {"two.htm", age + " two\r\n"}}));
    }
  }
}

TEST_F(DataFileTest, ReadErrorsAreReportedAndGiveNoLines) {
  fs::path p = root_ / "dats" / "a.dat";
  std::string content;
  for (int i = 0; i < 400; ++i) content += "line " + std::to_string(i) + "\r\n";
  Put(p, content);
  std::vector<std::string> lines;
  ReadStatus status = ReadStatus::Read;
  {
    ReadFault fault(2048);
    EXPECT_FALSE(ReadLines(p.string(), lines, &status));
  }
  EXPECT_EQ(status, ReadStatus::Failed);
  EXPECT_TRUE(lines.empty());

  // A folder of the file's name stands for a file that cannot be read (also
  // for root, whom no permission bit stops).
  fs::create_directory(root_ / "dats" / "folder.dat");
  EXPECT_FALSE(ReadLines((root_ / "dats" / "folder.dat").string(), lines, &status));
  EXPECT_EQ(status, ReadStatus::Failed);
  EXPECT_FALSE(ReadLines("", lines, &status));
  EXPECT_EQ(status, ReadStatus::Failed);
  EXPECT_FALSE(ReadLines((root_ / "dats" / "missing.dat").string(), lines, &status));
  EXPECT_EQ(status, ReadStatus::Missing);
  ASSERT_TRUE(ReadLines(p.string(), lines, &status));
  EXPECT_EQ(status, ReadStatus::Read);
  EXPECT_EQ(lines.size(), 400u);
}

// Reads that give a few bytes at a time, and a file that grows while it is
// read (past the size the reader was told at the start).
long g_ReadPiece = 0;
std::string g_GrowPath;
long ReadInPieces(int fd, void* buffer, unsigned long count) {
  if (!g_GrowPath.empty()) {
    std::ofstream(g_GrowPath, std::ios::binary | std::ios::app) << std::string(70000, 'g');
    g_GrowPath.clear();
  }
  const unsigned long piece = static_cast<unsigned long>(g_ReadPiece);
  return DefaultFileSystemCalls().read(fd, buffer, piece && piece < count ? piece : count);
}

// Both forms of the whole-file read: into a string, and into one buffer
// kept from file to file (larger, smaller, empty, growing, failing).
TEST_F(DataFileTest, WholeFileReadsInPiecesEmptyAndGrowing) {
  FileCallsGuard guard;
  g_FileSystemCalls.read = ReadInPieces;
  fs::path p = root_ / "dats" / "a.dat";
  fs::path small = root_ / "dats" / "small.dat";
  fs::path empty = root_ / "dats" / "empty.dat";
  std::string content;
  for (int i = 0; i < 9000; ++i) content += "record " + std::to_string(i) + "\r\n";
  Put(p, content);
  Put(small, "one\r\ntwo\r\n");
  Put(empty, "");
  std::string bytes;
  FileReadBuffer buffer;
  for (long piece : {0L, 7L, 65536L}) {
    g_ReadPiece = piece;
    ASSERT_TRUE(ReadFileBytes(p.string(), bytes)) << piece;
    EXPECT_EQ(bytes, content) << piece;
    ASSERT_TRUE(ReadFileBytes(p.string(), buffer)) << piece;
    EXPECT_EQ(buffer.View(), content) << piece;
    ASSERT_TRUE(ReadFileBytes(small.string(), buffer)) << piece;
    EXPECT_EQ(buffer.View(), "one\r\ntwo\r\n") << piece;
  }
  g_ReadPiece = 0;
  bytes = "old";
  ASSERT_TRUE(ReadFileBytes(empty.string(), bytes));
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(ReadFileBytes(empty.string(), buffer));
  EXPECT_TRUE(buffer.View().empty());

  g_GrowPath = p.string();
  ASSERT_TRUE(ReadFileBytes(p.string(), bytes));
  EXPECT_EQ(bytes, content + std::string(70000, 'g'));
  content += std::string(70000, 'g');
  g_GrowPath = p.string();
  ASSERT_TRUE(ReadFileBytes(p.string(), buffer));
  EXPECT_EQ(buffer.View(), content + std::string(70000, 'g'));

  EXPECT_FALSE(ReadFileBytes((root_ / "dats" / "missing.dat").string(), buffer));
  EXPECT_TRUE(buffer.View().empty());
  {
    ReadFault fault(2048);
    EXPECT_FALSE(ReadFileBytes(p.string(), buffer));
    EXPECT_TRUE(buffer.View().empty());
  }
}

// An endless file: every read fills what it is asked for.
long ReadsWithoutEnd(int, void* buffer, unsigned long count) {
  std::memset(buffer, 'x', count);
  return static_cast<long>(count);
}

// Every whole-file read refuses a file larger than any data file can be,
// before it takes memory for it: by its size (a sparse file of 64 GiB, one
// byte past the limit), and as it grows past the limit while it is read.
// A file of exactly the limit still reads whole. A rewrite of a file grown
// so since it was read finds it changed, and writes nothing.
TEST_F(DataFileTest, AFileLargerThanAnyDataFileIsRefusedBeforeItIsRead) {
  const fs::path p = root_ / "dats" / "big.dat";
  using Read = std::function<bool(ReadStatus*, FileFailure*)>;
  FileReadBuffer buffer;
  const std::pair<const char*, Read> reads[] = {
      {"ReadLines",
       [&](ReadStatus* status, FileFailure* why) {
         std::vector<std::string> lines{"kept?"};
         const bool read = ReadLines(p.string(), lines, status, why);
         EXPECT_TRUE(read || lines.empty());
         return read;
       }},
      {"ReadFileBytes",
       [&](ReadStatus* status, FileFailure* why) {
         std::string bytes = "kept?";
         const bool read = ReadFileBytes(p.string(), bytes, status, why);
         EXPECT_TRUE(read || bytes.empty());
         return read;
       }},
      {"ReadFileBytes into a kept buffer",
       [&](ReadStatus* status, FileFailure* why) {
         const bool read = ReadFileBytes(p.string(), buffer, why, status);
         EXPECT_TRUE(read || buffer.View().empty());
         return read;
       }},
  };
  const off_t limit = static_cast<off_t>(kDataFileSizeLimit);
  for (const auto& [what, read] : reads) {
    for (const off_t size : {kSparseFileSize, limit + 1}) {
      SCOPED_TRACE(std::string(what) + ", " + std::to_string(size) + " bytes");
      ASSERT_TRUE(MakeSparseFile(p.string(), size));
      const auto before = FileIdentity(p.string());
      ReadStatus status = ReadStatus::Read;
      FileFailure why = FileFailure::None;
      EXPECT_FALSE(read(&status, &why));
      EXPECT_EQ(status, ReadStatus::Failed);
      EXPECT_EQ(why, FileFailure::TooLarge);
      EXPECT_EQ(FileIdentity(p.string()), before);
      EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"big.dat", "datfiles"}));
      fs::remove(p);
    }
  }

  ASSERT_TRUE(MakeSparseFile(p.string(), limit));
  ASSERT_TRUE(ReadFileBytes(p.string(), buffer));
  EXPECT_EQ(buffer.View().size(), kDataFileSizeLimit);

  Put(p, "R0\r\n");
  const std::string asRead = "R0\r\n";
  ASSERT_TRUE(MakeSparseFile(p.string()));
  const auto grown = FileIdentity(p.string());
  FileFailure rewriteWhy = FileFailure::None;
  EXPECT_FALSE(WriteLinesAtomically(p.string(), {"A"}, nullptr, &rewriteWhy, asRead));
  EXPECT_EQ(rewriteWhy, FileFailure::Changed);
  EXPECT_EQ(FileIdentity(p.string()), grown);
  EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"big.dat", "datfiles"}));

  Put(p, "small\r\n");
  FileCallsGuard guard;
  g_FileSystemCalls.read = ReadsWithoutEnd;
  FileFailure why = FileFailure::None;
  EXPECT_FALSE(ReadFileBytes(p.string(), buffer, &why));
  EXPECT_EQ(why, FileFailure::TooLarge);
  EXPECT_TRUE(buffer.View().empty());
}

#if defined(__SANITIZE_ADDRESS__)
#define VALDRO_MEMORY_LIMIT_WORKS \
  0  // the sanitizer's shadow memory needs more address space than a limit leaves
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDRO_MEMORY_LIMIT_WORKS 0
#endif
#endif
#ifndef VALDRO_MEMORY_LIMIT_WORKS
#define VALDRO_MEMORY_LIMIT_WORKS 1
#endif

// Gives back the address space the process holds without access. The heap
// of a thread's arena reserves 64 MiB so and opens it as it grows, which no
// limit of address space stops, and malloc takes from such a heap (of a
// test's thread long gone) when the main one can have no more; without the
// reserve, that heap cannot grow.
void DropReservedAddressSpace() {
  std::vector<std::pair<unsigned long, unsigned long>> reserved;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) == 3 && std::string(perms) == "---p")
      reserved.emplace_back(start, end);
  }
  for (const auto& [start, end] : reserved) ::munmap(reinterpret_cast<void*>(start), end - start);
}

// What work() answers (0 to 255) in a child process held to `extra` bytes
// of memory more than it uses, whatever the tests before left free in its
// heaps; 100 when the limit cannot be set, 101 when work() throws.
int ExitWithMemoryRoom(rlim_t extra, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    DropReservedAddressSpace();
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) -
                        static_cast<rlim_t>(::mallinfo2().fordblks) + extra;
    const struct rlimit limit = {room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(100);
    // What escapes the work ends the child, never the test program in it.
    try {
      ::_exit(work());
    } catch (...) {
      ::_exit(101);
    }
  }
  int result = 0;
  if (::waitpid(child, &result, 0) != child) return -1;
  return WIFEXITED(result) ? WEXITSTATUS(result) : 1000 + WTERMSIG(result);
}

// Lowers the writers' limits while it lives, so that a text just past one
// is small.
struct LoweredWriteLimits {
  explicit LoweredWriteLimits(DataFileWriteLimits limits) { g_DataFileWriteLimits = limits; }
  ~LoweredWriteLimits() { g_DataFileWriteLimits = DataFileWriteLimits(); }
};

// No write makes a file that every later read refuses: bytes past the byte
// limit, or, for a file read back as lines, lines past the line limit
// (counted as a read counts them), are refused before anything is made,
// for one file and for a set; a text of exactly the limit is written. A
// file written as bytes (a chemicals database's records, read by their
// bytes) is bound by the bytes alone: a large database has millions of
// lines. The writers' limits are the reads'.
TEST_F(DataFileTest, NoWriteMakesAFileLargerThanAnyReadTakes) {
  EXPECT_EQ(DataFileWriteLimits().bytes, kDataFileSizeLimit);
  EXPECT_EQ(DataFileWriteLimits().lines, kDataFileLineLimit);
  const fs::path dats = root_ / "dats";
  const std::string one = (dats / "one.htm").string(), two = (dats / "two.htm").string();
  constexpr std::size_t kBytes = 64, kLines = 8;
  const LoweredWriteLimits lowered({kBytes, kLines});
  const auto check = [&](bool written, FileFailure why, FileFailure refused) {
    EXPECT_EQ(written, refused == FileFailure::None);
    EXPECT_EQ(why, refused);
    if (written) {
      std::vector<std::string> read;
      EXPECT_TRUE(ReadLines(one, read));
    } else {
      EXPECT_EQ(Slurp(one), "old one\r\n");
      EXPECT_EQ(Entries(dats), (std::set<std::string>{"datfiles", "one.htm"}));
    }
  };
  // One write over the old file, as the case says it ends.
  const auto attempt = [&](const char* what, FileFailure refused, const auto& write) {
    SCOPED_TRACE(what);
    Put(one, "old one\r\n");
    FileFailure why = FileFailure::Other;
    const bool written = write(why);
    check(written, why, refused);
  };
  struct Case {
    const char* what;
    std::string bytes;
    FileFailure refused;  // None: written
  };
  const Case cases[] = {
      {"bytes at the limit", std::string(kBytes - 2, 'x') + "\r\n", FileFailure::None},
      {"a byte more", std::string(kBytes - 1, 'x') + "\r\n", FileFailure::TooLarge},
      {"bytes of more lines than the limit", std::string(kLines * 4, '\n'), FileFailure::None},
  };
  for (const Case& c : cases)
    attempt(c.what, c.refused,
            [&](FileFailure& why) { return WriteDataBytesAtomically(one, c.bytes, nullptr, &why); });
  // Lines, each ended in CR LF, counted as a read counts the bytes: a line
  // end inside a line is one more line, a CR inside a text of LF is none.
  struct LinesCase {
    const char* what;
    std::vector<std::string> lines;
    FileFailure refused;
  };
  std::vector<std::string> withLf(kLines), withCr(kLines);
  withLf[3] = "a\nb";
  withCr[3] = "a\rb";
  const LinesCase linesCases[] = {
      {"lines at the limit", std::vector<std::string>(kLines), FileFailure::None},
      {"a line more", std::vector<std::string>(kLines + 1), FileFailure::TooManyLines},
      {"a line end inside a line", withLf, FileFailure::TooManyLines},
      {"a CR inside a text of LF", withCr, FileFailure::None},
      {"bytes over in lines", {std::string(kBytes - 1, 'x')}, FileFailure::TooLarge},
  };
  for (const LinesCase& c : linesCases)
    attempt(c.what, c.refused,
            [&](FileFailure& why) { return WriteLinesAtomically(one, c.lines, nullptr, &why); });
  // A set's lines each end in CR LF.
  const LinesCase setCases[] = {
      {"a set at the byte limit", {std::string(kBytes - 2, 'x')}, FileFailure::None},
      {"a set a byte over", {std::string(kBytes - 1, 'x')}, FileFailure::TooLarge},
      {"a set at the line limit", std::vector<std::string>(kLines), FileFailure::None},
      {"a set a line over", std::vector<std::string>(kLines + 1), FileFailure::TooManyLines},
  };
  for (const LinesCase& c : setCases) {
    fs::remove(two);
    attempt(c.what, c.refused, [&](FileFailure& why) {
      std::string failed;
      const bool written =
          WriteFileSetAtomically({{two, {"new two"}}, {one, c.lines}}, nullptr, &why, &failed);
      if (written) {
        fs::remove(two);
      } else {
        EXPECT_EQ(failed, one);
      }
      return written;
    });
  }
}

// Memory a read cannot have (here a process held to a little more than it
// uses) is a refusal of the file, as one too large is, never the program's
// end: for the bytes of a file below the limit, and for the lines of one
// whose bytes fit but whose lines do not.
TEST_F(DataFileTest, MemoryAReadCannotHaveIsARefusalNotAnEnd) {
  if (!VALDRO_MEMORY_LIMIT_WORKS) GTEST_SKIP() << "not under the address sanitizer";
  const fs::path big = root_ / "dats" / "big.dat";
  const fs::path longLines = root_ / "dats" / "long.dat";
  ASSERT_TRUE(MakeSparseFile(big.string(), off_t{128} << 20));
  // 64 Ki lines of 255 bytes: 16 MiB, and about 20 MiB more as strings.
  std::string line(255, 'x');
  line += '\n';
  std::string text;
  text.reserve(line.size() << 16);
  for (int i = 0; i < (1 << 16); ++i) text += line;
  Put(longLines, text);
  const int refused = ExitWithMemoryRoom(std::size_t{24} << 20, [&] {
    int result = 0;
    FileFailure why = FileFailure::None;
    ReadStatus status = ReadStatus::Read;
    std::string bytes;
    if (!ReadFileBytes(big.string(), bytes, &status, &why) && status == ReadStatus::Failed &&
        why == FileFailure::TooLarge && bytes.empty())
      result |= 1;
    FileReadBuffer buffer;
    if (!ReadFileBytes(big.string(), buffer, &why, &status) && status == ReadStatus::Failed &&
        why == FileFailure::TooLarge)
      result |= 2;
    std::vector<std::string> lines;
    if (!ReadLines(longLines.string(), lines, &status, &why) && status == ReadStatus::Failed &&
        why == FileFailure::TooLarge && lines.empty())
      result |= 4;
    return result;
  });
  EXPECT_EQ(refused, 7) << "1: the bytes, 2: the kept buffer, 4: the lines";
}

// A line costs a string however short it is: the lines are counted before
// any is held, and a text of more than kDataFileLineLimit (a record file of
// line ends alone, planted by a classmate) is refused for it, whatever ends
// its lines, while one of as many lines as the limit is read whole in one
// allocation for them.
TEST_F(DataFileTest, LinesAreCountedBeforeAnyIsHeld) {
  const std::size_t limit = kDataFileLineLimit;
  struct Case {
    const char* what;
    std::string text;
    std::size_t lines;  // 0: refused
  };
  const Case cases[] = {
      {"LF", std::string(limit, '\n'), limit},
      {"LF, one more", std::string(limit + 1, '\n'), 0},
      {"LF, a last line without one", std::string(limit, '\n') + "x", 0},
      {"CR alone", std::string(limit, '\r'), limit},
      {"CR alone, one more", std::string(limit + 1, '\r'), 0},
      {"CR in a text of LF", std::string(limit + 1, '\r') + "\n", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines{"earlier"};
    FileFailure why = FileFailure::Other;
    EXPECT_EQ(SplitFileLines(c.text, lines, &why), c.lines > 0) << c.what;
    EXPECT_EQ(lines.size(), c.lines) << c.what;
    EXPECT_EQ(why, c.lines > 0 ? FileFailure::None : FileFailure::TooManyLines) << c.what;
  }
  std::string crLf;
  for (std::size_t i = 0; i <= limit; ++i) crLf += "\\\r\n";
  Put(root_ / "dats" / "markers.dat", crLf);
  std::vector<std::string> lines;
  ReadStatus status = ReadStatus::Read;
  FileFailure why = FileFailure::None;
  EXPECT_FALSE(ReadLines((root_ / "dats" / "markers.dat").string(), lines, &status, &why));
  EXPECT_EQ(status, ReadStatus::Failed);
  EXPECT_EQ(why, FileFailure::TooManyLines);
  EXPECT_TRUE(lines.empty());
}

// What such a file costs in memory: 16 MiB of line ends is refused with
// little more than its bytes (as strings its lines would take 512 MiB), and
// a file of as many line ends as the limit is read with its bytes and a
// string a line (32 MiB), no more.
TEST_F(DataFileTest, AFileOfLineEndsCostsASmallMultipleOfItsBytes) {
  if (!VALDRO_MEMORY_LIMIT_WORKS) GTEST_SKIP() << "not under the address sanitizer";
  const fs::path planted = root_ / "dats" / "planted.dat";
  const fs::path full = root_ / "dats" / "full.dat";
  Put(planted, std::string(std::size_t{16} << 20, '\n'));
  Put(full, std::string(kDataFileLineLimit, '\n'));
  const int result = ExitWithMemoryRoom(std::size_t{44} << 20, [&] {
    int read = 0;
    std::vector<std::string> lines;
    ReadStatus status = ReadStatus::Read;
    FileFailure why = FileFailure::None;
    if (!ReadLines(planted.string(), lines, &status, &why) && why == FileFailure::TooManyLines) read |= 1;
    if (ReadLines(full.string(), lines, &status, &why) && lines.size() == kDataFileLineLimit) read |= 2;
    return read;
  });
  EXPECT_EQ(result, 3) << "1: the planted file refused for its lines, 2: the full one read";
}

// A file of one line is that line without a copy of it: one as long as a
// data file can be, planted without a line end, costs its bytes once, not
// twice. Its line ends as LineWalker ends it, whatever ends it.
TEST_F(DataFileTest, AFileOfOneLineIsHeldOnce) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"x", {"x"}},
      {"x\n", {"x"}},
      {"x\r\n", {"x"}},
      {"x\r", {"x"}},
      {"\r", {""}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"x\ry\n", {"x\ry"}},
      {"x\r\r\n", {"x\r"}},
      {"x\ry", {"x", "y"}},
  };
  const fs::path p = root_ / "dats" / "one.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    Put(p, c.bytes);
    std::vector<std::string> lines{"earlier"};
    FileFailure why = FileFailure::Other;
    ASSERT_TRUE(ReadLines(p.string(), lines, nullptr, &why));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(lines, SplitLines(c.bytes));
    EXPECT_EQ(why, FileFailure::None);
  }
  if (!VALDRO_MEMORY_LIMIT_WORKS) GTEST_SKIP() << "not under the address sanitizer";
  const std::size_t size = std::size_t{48} << 20;
  const fs::path bare = root_ / "dats" / "bare.dat";
  const fs::path ended = root_ / "dats" / "ended.dat";
  ASSERT_TRUE(MakeSparseFile(bare.string(), static_cast<off_t>(size)));
  ASSERT_TRUE(MakeSparseFile(ended.string(), static_cast<off_t>(size)));
  { std::ofstream(ended, std::ios::binary | std::ios::app) << "\r\n"; }
  const int result = ExitWithMemoryRoom(size + (std::size_t{12} << 20), [&] {
    int read = 0;
    std::vector<std::string> lines;
    if (ReadLines(bare.string(), lines) && lines.size() == 1 && lines[0].size() == size) read |= 1;
    lines.clear();
    if (ReadLines(ended.string(), lines) && lines.size() == 1 && lines[0].size() == size) read |= 2;
    return read;
  });
  EXPECT_EQ(result, 3) << "1: the line without an end, 2: the line ended by CR LF";
}

TEST_F(DataFileTest, RewriteKeepsPermissionBitsAndRefusesReadOnlyFiles) {
  fs::path p = root_ / "dats" / "a.dat";
  Put(p, "old\r\n");
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteLinesAtomically(p.string(), {"new"}));
  EXPECT_EQ(Slurp(p), "new\r\n");
  EXPECT_EQ(fs::status(p).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // No write permission: not rewritten, even by root.
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_FALSE(WriteLinesAtomically(p.string(), {"newer"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp(p), "new\r\n");
  EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"a.dat", "datfiles"}));
}

TEST_F(DataFileTest, RewriteThroughASymbolicLinkKeepsTheLink) {
  fs::create_directories(root_ / "elsewhere");
  fs::path real = root_ / "elsewhere" / "real.dat";
  fs::path link = root_ / "dats" / "a.dat";
  Put(real, "old\r\n");
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteLinesAtomically(link.string(), {"new"}));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), real);
  EXPECT_EQ(Slurp(real), "new\r\n");
  EXPECT_EQ(Entries(root_ / "elsewhere"), (std::set<std::string>{"real.dat"}));

  // A name the user chose for an export is not followed: the link itself
  // gives way to the new file, and the file it named keeps its content.
  ASSERT_TRUE(WriteFileAtomically(link.string(), "export\r\n"));
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(link), "export\r\n");
  EXPECT_EQ(Slurp(real), "new\r\n");
  EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"a.dat", "datfiles"}));
}

TEST_F(DataFileTest, AFailedFlushToDiskIsAFailedWrite) {
  fs::path p = root_ / "dats" / "a.dat";
  Put(p, "keep\r\n");
  FileCallsGuard guard;
  g_FileSystemCalls.fsync = FsyncFails;
  EXPECT_FALSE(WriteLinesAtomically(p.string(), {"new"}));
  EXPECT_FALSE(WriteFileAtomically(p.string(), "new"));
  EXPECT_EQ(Slurp(p), "keep\r\n");
  EXPECT_EQ(Entries(root_ / "dats"), (std::set<std::string>{"a.dat", "datfiles"}));
}

}  // namespace

namespace {

// Every failure names its cause, so that a box can say why nothing was saved.
TEST_F(DataFileTest, FailuresNameTheirCause) {
  const fs::path dats = root_ / "dats";
  const fs::path p = dats / "a.dat";
  Put(p, "keep\r\n");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string path;
    FileFailure want;
  };
  auto fsyncFull = [](int) {
    errno = ENOSPC;
    return -1;
  };
  const Case cases[] = {
      {"disk full at the flush to disk", [&] { g_FileSystemCalls.fsync = fsyncFull; }, p.string(),
       FileFailure::DiskFull},
      {"no write permission on the file",
       [&] { fs::permissions(p, fs::perms::owner_read | fs::perms::group_read); }, p.string(),
       FileFailure::NoPermission},
      {"folder missing", [] {}, (dats / "nofolder" / "a.dat").string(), FileFailure::NoFolder},
      {"a folder of the file's name", [&] { fs::create_directories(dats / "dir.dat"); },
       (dats / "dir.dat").string(), FileFailure::NotAFile},
      {"a folder link out of the data root",
       [&] { fs::create_directory_symlink(fs::temp_directory_path(), dats / "away"); },
       (dats / "away" / "a.dat").string(), FileFailure::Link},
      {"no name", [] {}, "", FileFailure::BadName},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    FileCallsGuard guard;
    t.arrange();
    FileFailure why = FileFailure::None;
    std::string error;
    EXPECT_FALSE(WriteLinesAtomically(t.path, {"new"}, &error, &why));
    EXPECT_EQ(why, t.want);
    EXPECT_NE(error.find(t.path), std::string::npos) << error;
    // A pair of pages, its first one at that name, fails for the same cause
    // and its message names the first page, also where the pair's folder
    // cannot be reached.
    why = FileFailure::None;
    error.clear();
    EXPECT_FALSE(WriteFileSetAtomically({{t.path, {"new"}}, {t.path + "1.htm", {"new"}}}, &error, &why));
    EXPECT_EQ(why, t.want);
    EXPECT_NE(error.find(t.path), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(t.path + "1.htm"));
    EXPECT_EQ(Slurp(p), "keep\r\n");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
  }
  FileFailure why = FileFailure::Other;
  ASSERT_TRUE(WriteLinesAtomically(p.string(), {"new"}, nullptr, &why));
  EXPECT_EQ(why, FileFailure::None);

  // Reading: an input/output error part-way, a folder, a missing file.
  std::vector<std::string> lines;
  ReadStatus status;
  {
    ReadFault fault(2);
    EXPECT_FALSE(ReadLines(p.string(), lines, &status, &why));
    EXPECT_EQ(why, FileFailure::DiskError);
  }
  EXPECT_FALSE(ReadLines((dats / "dir.dat").string(), lines, &status, &why));
  EXPECT_EQ(why, FileFailure::NotAFile);
  EXPECT_FALSE(ReadLines((dats / "missing.dat").string(), lines, &status, &why));
  EXPECT_EQ(status, ReadStatus::Missing);
  EXPECT_EQ(why, FileFailure::None);
  // A missing file in a missing folder: still an empty file, but no file
  // can be written there either.
  EXPECT_FALSE(ReadLines((dats / "gone" / "missing.dat").string(), lines, &status, &why));
  EXPECT_EQ(status, ReadStatus::Missing);
  EXPECT_EQ(why, FileFailure::NoFolder);
  EXPECT_EQ(FileFailureOf(EROFS), FileFailure::ReadOnly);
  EXPECT_EQ(FileFailureOf(EACCES), FileFailure::NoPermission);
  EXPECT_EQ(FileFailureOf(EDQUOT), FileFailure::DiskFull);
}

}  // namespace
