// What the tests of a data folder others can write share: a data root
// whose folders anyone may write, a folder outside it, the users root
// acts as, and the count of the system calls a save makes.
#pragma once

#include "core/datafile.h"
#include "filefailureprint.h"
#include "otheruser.h"
#include "core/settings.h"
#include "sparsefile.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace shareddatafolder {

inline fs::path MakeTempFolder(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Whether the other user can open the entry name of folder, to read or to
// write.
inline bool OtherUserCanOpen(int folder, const std::string& name) {
  return AsOtherUser([&] {
    for (int flags : {O_RDONLY, O_WRONLY}) {
      const int fd = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) return true;
    }
    return false;
  });
}

inline std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A data root whose folders anyone may write, and a folder outside it that
// holds the user's own files.
class SharedDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempFolder("valdro-shared");
    outside_ = MakeTempFolder("valdro-outside");
    ASSERT_FALSE(root_.empty());
    ASSERT_FALSE(outside_.empty());
    for (const fs::path& folder : {root_ / "dats" / "datfiles", root_ / "htmfiles"}) {
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms::all);
    }
    fs::permissions(root_ / "dats", fs::perms::all);
    fs::permissions(root_, fs::perms::all);
    SetDataRoot(root_.string());
  }
  void TearDown() override {
    SetDataRoot(".");
    std::error_code ec;
    fs::remove_all(root_, ec);
    fs::remove_all(outside_, ec);
  }
  static bool Root() { return ::geteuid() == 0; }
  fs::path root_, outside_;
};

// How a case reaches the file at the planted name.
enum class Act { Record, Settings, Page, Export };

inline bool Save(Act act, const fs::path& name, FileFailure& why) {
  switch (act) {
    case Act::Record: return WriteLinesAtomically(name.string(), {"new"}, nullptr, &why);
    case Act::Settings: return SaveSettings(nullptr, &why);
    case Act::Page:
      return WriteFileSetAtomically({{name.string(), {"new"}}, {name.string() + "1.htm", {"new"}}}, nullptr,
                                    &why);
    case Act::Export: return WriteFileAtomically(name.string(), "new\r\n", nullptr, &why);
  }
  return false;
}

// Someone root may act as: a user in one group.
struct Someone {
  const char* who;
  uid_t user;
  gid_t group;
};
constexpr gid_t kClass = 100;   // users: the class, whose folder it is
constexpr gid_t kForeign = 50;  // staff: a group the saving user is not in
const Someone kClassmate = {"a classmate", 1, kClass};
const Someone kOldGroup = {"a member of the file's group", 2, kForeign};
const Someone kStranger = {"someone in neither", 3, 3};
const Someone kEveryone[] = {kClassmate, kOldGroup, kStranger};
constexpr int kMayRead = 1, kMayWrite = 2;

// What someone may do with the entry name of folder (kMayRead, kMayWrite).
// Works from root and from the saving user of AsSavingUser, who can take
// back root.
inline int MayOpen(const Someone& someone, int folder, const std::string& name) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::seteuid(0) != 0 || ::setgroups(1, &someone.group) != 0 || ::setgid(someone.group) != 0 ||
        ::setuid(someone.user) != 0)
      ::_exit(255);
    int may = 0;
    for (auto [flags, right] : {std::pair{O_RDONLY, kMayRead}, std::pair{O_WRONLY, kMayWrite}}) {
      const int fd = ::openat(folder, name.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) may |= right;
    }
    ::_exit(may);
  }
  int result = 0;
  return ::waitpid(child, &result, 0) == child && WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

// Runs what as the other user, a member of the class too, in a child
// process (true when it returned true); the child may take back root only
// to look as someone else (MayOpen), never for what it does.
template <class What>
bool AsSavingUser(What what) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const gid_t groups[] = {kOtherGroup, kClass};
    const bool as = ::setgroups(2, groups) == 0 && ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
                    ::setresuid(kOtherUser, kOtherUser, 0) == 0;
    ::_exit(as && what() ? 0 : 1);
  }
  int result = 0;
  return ::waitpid(child, &result, 0) == child && WIFEXITED(result) && WEXITSTATUS(result) == 0;
}

// Everything that happens in a folder since the watch began: inotify events
// of any kind (an entry read, made, written or removed).
class FolderWatch {
 public:
  explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_ALL_EVENTS);
  }
  ~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Watching() const { return fd_ >= 0; }
  // The names of the events since, "" for the folder itself.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        names.push_back(event->len ? event->name : "");
        at += sizeof(inotify_event) + event->len;
      }
    return names;
  }

 private:
  int fd_;
};

// Exchanges two entries of a folder: true when done.
inline bool Exchange(const fs::path& a, const fs::path& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}
inline bool ExchangeAsOtherUser(const fs::path& a, const fs::path& b) {
  return AsOtherUser([&] { return Exchange(a, b); });
}

// Every call through the system-call table, counted: at the call numbered
// g_ExchangeAt, the other user exchanges g_ExchangeA and g_ExchangeB.
inline int g_Calls = 0, g_ExchangeAt = -1;
inline bool g_ExchangedThem = false;
inline fs::path g_ExchangeA, g_ExchangeB;

inline void Tick() {
  if (g_Calls++ == g_ExchangeAt) g_ExchangedThem = ExchangeAsOtherUser(g_ExchangeA, g_ExchangeB);
}

// What every counted call does first (Tick unless a test says otherwise).
inline void (*g_OnCall)() = Tick;

inline FileSystemCalls CountedCalls() {
  FileSystemCalls calls = DefaultFileSystemCalls();  // a look at a name is not counted
  calls.read = [](int fd, void* buffer, unsigned long count) {
    g_OnCall();
    return DefaultFileSystemCalls().read(fd, buffer, count);
  };
  calls.fsync = [](int fd) {
    g_OnCall();
    return DefaultFileSystemCalls().fsync(fd);
  };
  calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
    g_OnCall();
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  calls.openat = [](int folder, const char* name, int flags, unsigned mode) {
    g_OnCall();
    return DefaultFileSystemCalls().openat(folder, name, flags, mode);
  };
  calls.openExisting = [](int folder, const char* name, int flags) {
    g_OnCall();
    return DefaultFileSystemCalls().openExisting(folder, name, flags);
  };
  calls.readlinkat = [](int fd, const char* name, char* buffer, unsigned long size) {
    g_OnCall();
    return DefaultFileSystemCalls().readlinkat(fd, name, buffer, size);
  };
  calls.fchown = [](int fd, unsigned owner, unsigned group) {
    g_OnCall();
    return DefaultFileSystemCalls().fchown(fd, owner, group);
  };
  calls.fsetxattr = [](int fd, const char* name, const void* value, unsigned long size, int flags) {
    g_OnCall();
    return DefaultFileSystemCalls().fsetxattr(fd, name, value, size, flags);
  };
  calls.fremovexattr = [](int fd, const char* name) {
    g_OnCall();
    return DefaultFileSystemCalls().fremovexattr(fd, name);
  };
  calls.fchmod = [](int fd, unsigned mode) {
    g_OnCall();
    return DefaultFileSystemCalls().fchmod(fd, mode);
  };
  calls.getdents = [](int fd, void* buffer, unsigned long size) {
    g_OnCall();
    return DefaultFileSystemCalls().getdents(fd, buffer, size);
  };
  calls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    g_OnCall();
    return DefaultFileSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
  };
  calls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) {
    g_OnCall();
    return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  };
  calls.renameNoReplace = [](int fromFolder, const char* from, int toFolder, const char* to) {
    g_OnCall();
    return DefaultFileSystemCalls().renameNoReplace(fromFolder, from, toFolder, to);
  };
  return calls;
}

// Runs act with every system call counted, the other user exchanging a
// and b at the call numbered at; true when they did.
inline bool RunExchangingAt(int at, const fs::path& a, const fs::path& b, const std::function<void()>& act) {
  g_Calls = 0;
  g_ExchangeAt = at;
  g_ExchangedThem = false;
  g_ExchangeA = a;
  g_ExchangeB = b;
  g_FileSystemCalls = CountedCalls();
  act();
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(g_Calls > at, g_ExchangedThem) << "the classmate could not exchange the two";
  return g_ExchangedThem;
}

}  // namespace shareddatafolder
