// The atomic write of one file: a scratch file of its own beside it, given
// the file's rights, written, flushed and renamed over it.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace datafile {

std::string RandomPart() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), static_cast<unsigned>(::getpid()),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937_64(seed);
  }();
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string part(kRandomSize, 'a');
  for (char& c : part) c = kChars[engine() % (sizeof kChars - 1)];
  return part;
}

bool IsRandomPart(std::string_view text) {
  return text.size() == kRandomSize && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

// The start of every name the writer gives beside the file named base.
std::string OwnNameStem(const std::string& base) {
  // A long name is cut so that the name stays one the disk takes.
  return "." + base.substr(0, 200) + ".";
}

// Creates a new regular file for writing in the folder; a name that exists,
// a symbolic link or a pipe included, is never opened. A private one is born
// open to the user alone (0600, which also masks whatever a default ACL of
// the folder would grant), whatever the umask: a scratch file gets the
// rights of its file just before it is renamed over it (PutInPlace; a set's
// only after, see datafile_set.cpp), so that no one opens it, and keeps the
// descriptor, while it is not yet about to be that file; a backup and a
// trace stay so.
int CreateNewFile(int folder, const std::string& name, int& fd, bool privately) {
  fd = g_FileSystemCalls.openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                privately ? 0600 : 0666);
  return fd < 0 ? errno : 0;
}

int ErrnoOr(int fallback) { return errno ? errno : fallback; }

// Writes the bytes; returns 0 or the first errno.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? ErrnoOr(EIO) : EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Writes the bytes, flushes them to the disk and closes fd (unless keepOpen);
// returns 0 or the first errno.
int WriteAndFlush(int fd, std::string_view bytes, bool keepOpen) {
  int error = WriteAll(fd, bytes);
  if (!error && g_FileSystemCalls.fsync(fd) != 0) error = ErrnoOr(EIO);
  if (!keepOpen && ::close(fd) != 0 && !error) error = ErrnoOr(EIO);
  return error;
}

bool Exists(int folder, const std::string& name) {
  struct stat info;
  return !name.empty() && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int RenameIn(int folder, const std::string& from, const std::string& to) {
  return g_FileSystemCalls.renameat(folder, from.c_str(), folder, to.c_str());
}

int ExchangeIn(int folder, const std::string& a, const std::string& b) {
  return g_FileSystemCalls.exchangeat(folder, a.c_str(), folder, b.c_str());
}

// Moves what the name from of the folder holds to the name to, which must
// be free: a rename that replaces nothing (where the disk has none, a
// second link, then from goes while it holds that very file). Returns 0,
// or -1 with errno.
int MoveOutOf(int folder, const std::string& from, const std::string& to) {
  if (g_FileSystemCalls.renameNoReplace(folder, from.c_str(), folder, to.c_str()) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  const FileId moving = IdOf(folder, from);
  if (!moving.exists || g_FileSystemCalls.linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return -1;
  if (!SameFile(IdOf(folder, to), moving)) return -1;
  RemoveOwn(folder, from, [&](const FileId& now) { return SameFile(now, moving) && now.links > 1; });
  return 0;
}

// Makes the renames in a folder durable; the data is safe either way.
void SyncFolder(int folder) {
  const OpenFile dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd >= 0) g_FileSystemCalls.fsync(dir.fd);
}

// The names of the folder that begin with start, in one read of the
// folder straight from the system (no entry is looked at twice, nor made
// into a path); a name that does not begin so costs one compare.
std::vector<std::string> NamesStartingWith(int folder, const std::string& start) {
  std::vector<std::string> names;
  ForEachName(folder, [&](const char* name) {
    if (std::strncmp(name, start.c_str(), start.size()) == 0) names.emplace_back(name);
  });
  return names;
}

// Records why a walk to path (Locate, LocateFolder) failed, the errno
// where one tells it; returns false.
bool FailToReach(FileFailure why, int error, const std::string& path, WriteFailure& failure) {
  if (why == FileFailure::Link) return failure.Fail(why, "may not follow the links to " + path);
  if (why == FileFailure::BadName) return failure.Fail(why, "bad file name");
  if (why == FileFailure::NotAFile) return failure.Fail(why, path + " is not a regular file");
  return failure.FailErrno(error, "cannot reach the folder of " + path);
}

// Walks to the folder of a file to write (Locate); false, with the
// failure, when the walk is refused or fails.
bool LocateToWrite(const FileRef& file, Place& place, WriteFailure& failure) {
  int error = 0;
  const FileFailure why = Locate(file.path, file.atLink, place, error);
  return why == FileFailure::None || FailToReach(why, error, file.path, failure);
}

namespace {

// The extended attribute in which the system keeps a file's access ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// Removes the scratch files of target that this user's writers left when they
// were killed: regular files of exactly the scratch name form, with one link,
// owned by the user, neither renamed nor given other rights since their last
// write (a scratch file is written and flushed, and only then given its
// rights and renamed; a file of the user's that someone renamed to such a
// name has a change time of its own), that no running writer holds locked.
void RemoveLeftoverScratch(int folder, const std::string& target) {
  const std::string stem = OwnNameStem(target);
  const size_t size = stem.size() + kRandomSize + std::strlen(kScratchEnd);
  const std::time_t youngSince = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) -
                                 g_DataFileWriteLimits.youngScratchSeconds;
  const uid_t user = ::geteuid();
  const auto leftover = [&](const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == user &&
           info.st_mtime <= youngSince && info.st_ctim.tv_sec == info.st_mtim.tv_sec &&
           info.st_ctim.tv_nsec == info.st_mtim.tv_nsec;
  };
  for (const std::string& name : NamesStartingWith(folder, stem)) {
    if (name.size() != size || name.compare(stem.size() + kRandomSize, std::string::npos, kScratchEnd) != 0)
      continue;
    if (!IsRandomPart(std::string_view(name).substr(stem.size(), kRandomSize))) continue;
    // Names others planted cost a look at their owner, never an open.
    struct stat info;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !leftover(info)) continue;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    OpenFile file(::openat(folder, name.c_str(), O_RDONLY | flags));
    if (file.fd < 0 && errno == EACCES) file = OpenFile(::openat(folder, name.c_str(), O_WRONLY | flags));
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !leftover(info) ||
        ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
      continue;
    // Removed while locked, and only while the name still names this file.
    RemoveOwn(folder, name, file.fd);
  }
}

// An access ACL as the system keeps it: a version, then entries of a tag,
// rights and whom the entry names, little-endian; the tags used here.
constexpr size_t kAclHeader = 4, kAclEntry = 8;
constexpr unsigned kAclGroupObj = 0x04, kAclMask = 0x10, kAclOther = 0x20;

unsigned AclField(const std::string& acl, size_t at) {
  return static_cast<unsigned char>(acl[at]) | static_cast<unsigned>(static_cast<unsigned char>(acl[at + 1]))
                                                   << 8;
}

void SetAclField(std::string& acl, size_t at, unsigned value) {
  acl[at] = static_cast<char>(value & 0xff);
  acl[at + 1] = static_cast<char>((value >> 8) & 0xff);
}

// The rights the members of a file's group have: the group's bits (with an
// ACL, its mask) within the ACL's entry for the group.
mode_t GroupRights(mode_t mode, const std::string& acl) {
  mode_t rights = (mode >> 3) & 07;
  for (size_t at = kAclHeader; at + kAclEntry <= acl.size(); at += kAclEntry)
    if (AclField(acl, at) == kAclGroupObj) rights &= AclField(acl, at + 2);
  return rights;
}

// The rights of a new file that cannot be given the group of the file it
// stands for. The group it has instead gets none: neither its entry nor the
// mask of the ACL (which would give the named entries theirs) grants
// anything, so no step of GiveRights opens it to that group. The members of
// the old group are others now: others get at most what both others and the
// old group had, so no one the old file shut out gets in.
void ShutGroupOut(mode_t& mode, std::string& acl) {
  mode = (mode & 0700) | (mode & GroupRights(mode, acl));
  for (size_t at = kAclHeader; at + kAclEntry <= acl.size(); at += kAclEntry) {
    const unsigned tag = AclField(acl, at);
    if (tag == kAclGroupObj || tag == kAclMask) SetAclField(acl, at + 2, 0);
    if (tag == kAclOther) SetAclField(acl, at + 2, mode & 07);
  }
}

}  // namespace

// Opens a file of the folder to read its rights: to read, or to write where
// the user may only write it. -1 with errno where neither is allowed.
int OpenForRights(int folder, const std::string& name) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const int fd = g_FileSystemCalls.openExisting(folder, name.c_str(), O_RDONLY | flags);
  return fd < 0 && errno == EACCES ? g_FileSystemCalls.openExisting(folder, name.c_str(), O_WRONLY | flags)
                                   : fd;
}

// Reads the rights of the file a write replaces (StageFile) by its name in
// the folder.
int ReadRights(int folder, StagedFile& file) {
  const OpenFile old(OpenForRights(folder, file.target));
  return old.fd < 0 ? ErrnoOr(EIO) : RightsOf(old.fd, file);
}

// Reads the rights a new file of the folder gets (the folder's group where
// it passes it on, the umask or the folder's default ACL) from a file the
// system makes without a name, which no one else can open. Returns 0, or the
// errno where the disk makes no such file.
int NewFileRights(int folder, StagedFile& file) {
  const OpenFile probe(g_FileSystemCalls.openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  return probe.fd < 0 ? ErrnoOr(EOPNOTSUPP) : RightsOf(probe.fd, file);
}

// Reads the rights of an opened file: its permission bits (never a set-id
// or sticky bit: a rewrite gives no one new rights), its group and its
// access ACL. Returns 0 or the errno.
int RightsOf(int fd, StagedFile& file) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return ErrnoOr(EIO);
  if (!S_ISREG(info.st_mode)) return ENXIO;
  file.mode = info.st_mode & 0777;
  file.group = info.st_gid;
  file.acl.resize(XATTR_SIZE_MAX);
  const ssize_t size = ::fgetxattr(fd, kAccessAcl, file.acl.data(), file.acl.size());
  file.acl.resize(size < 0 ? 0 : static_cast<size_t>(size));
  return size >= 0 || errno == ENODATA || errno == ENOTSUP ? 0 : ErrnoOr(EIO);
}

// Gives a file the writer made (born 0600, CreateNewFile) the rights of the
// file it stands for, narrowest first: the file's group, so that those who
// could read it still can; the file's access ACL, or none where the file has
// none (not the default one of the folder, which the new file may have
// taken); then the permission bits. Where the user may not give it that
// group, it has none of the group's rights at any step (ShutGroupOut).
// changed (when given) is called after each step but the last.
// Returns 0 or the errno.
int GiveRights(int fd, const StagedFile& file, const std::function<void()>& changed) {
  mode_t mode = file.mode;
  std::string acl = file.acl;
  if (g_FileSystemCalls.fchown(fd, static_cast<unsigned>(-1), file.group) != 0) ShutGroupOut(mode, acl);
  if (changed) changed();
  if (!acl.empty()) {
    if (g_FileSystemCalls.fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) != 0) return ErrnoOr(EPERM);
  } else if (g_FileSystemCalls.fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
    return ErrnoOr(EPERM);
  }
  if (changed) changed();
  return g_FileSystemCalls.fchmod(fd, mode) == 0 ? 0 : ErrnoOr(EPERM);
}

// Checks the target (staged.target in the folder), reads the rights it is to
// keep (a new file's where there is none), writes the bytes into a new
// scratch file beside it, private to the user, and flushes it to the disk;
// the scratch file stays open and locked (staged.lock). On failure no
// scratch file is left. With sweep, the scratch files killed writers left of
// the file go first.
bool StageFile(const FileRef& file, int folder, StagedFile& staged, WriteFailure& failure, bool sweep) {
  staged.shown = file.path;
  const std::string& target = staged.target;
  // A link that gives way is no file that was there.
  struct stat info;
  const bool exists = ::fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                      !(S_ISLNK(info.st_mode) && file.atLink == LinkAtName::Replace);
  staged.existed = exists;
  if (exists) {
    const std::string refused = "no permission to write " + file.path;
    if (!S_ISREG(info.st_mode))
      return failure.Fail(FileFailure::NotAFile, file.path + " is not a regular file");
    if (::faccessat(folder, target.c_str(), W_OK, 0) != 0) {
      const int error = errno;
      return failure.FailErrno(error, refused);
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return failure.Fail(FileFailure::NoPermission, refused);
    auto earlier = std::make_shared<OpenFile>(OpenForRights(folder, target));
    const int error = earlier->fd < 0 ? ErrnoOr(EIO) : RightsOf(earlier->fd, staged);
    if (error) return failure.FailErrno(error, "cannot read the rights of " + file.path);
    staged.earlier = std::move(earlier);
  }
  // Where the disk cannot tell a new file's rights beforehand, the scratch
  // file of a new file is born with them.
  const bool privately = exists || NewFileRights(folder, staged) == 0;
  if (sweep) RemoveLeftoverScratch(folder, target);
  auto held = std::make_shared<OpenFile>();
  int& fd = held->fd;
  // A file of a set comes with the scratch name its trace lists.
  int error = !staged.scratch.empty()
                  ? CreateNewFile(folder, staged.scratch, fd, privately)
                  : MakeUniqueName(target, kScratchEnd, staged.scratch, [&](const std::string& name) {
                      return CreateNewFile(folder, name, fd, privately);
                    });
  if (error) {
    staged.scratch.clear();  // not made: an entry of that name is someone else's
    return failure.FailErrno(error, "cannot create a scratch file beside " + file.path);
  }
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (!privately) error = RightsOf(fd, staged);
  if (!error) error = WriteAndFlush(fd, file.bytes, true);
  if (!error) {
    staged.lock = std::move(held);
    return true;
  }
  RemoveOwn(folder, staged.scratch, fd);  // before the lock goes
  staged.scratch.clear();
  return failure.FailErrno(error, "cannot write a scratch file beside " + file.path);
}

// Gives a staged scratch file the rights of its file, then renames it over
// the file; one that does not become the file (its rights not all given,
// or its rename refused) is private to the user again at once. Returns 0 or
// the errno.
int PutInPlace(int folder, const StagedFile& staged) {
  int error = GiveRights(staged.lock->fd, staged);
  if (!error && RenameIn(folder, staged.scratch, staged.target) != 0) error = ErrnoOr(EIO);
  if (error) g_FileSystemCalls.fchmod(staged.lock->fd, 0600);
  return error;
}

// Refuses bytes larger than any read takes, or, for a file read back as
// lines, of more lines than a read of lines takes (counted as
// SplitFileLines counts them: each LF, or each CR in a text without LF, and
// a last line without its end): the program would write a file that it,
// and every later read, then refuses.
bool RefuseUnreadableSize(const FileRef& file, WriteFailure& failure) {
  const std::string_view bytes = file.bytes;
  if (bytes.size() > g_DataFileWriteLimits.bytes) {
    failure.Blame(file.path);
    failure.Fail(FileFailure::TooLarge, file.path + " would be larger than a data file can be");
    return true;
  }
  if (!file.readAsLines) return false;
  if (CountLines(bytes, g_DataFileWriteLimits.lines).count <= g_DataFileWriteLimits.lines) return false;
  failure.Blame(file.path);
  failure.Fail(FileFailure::TooManyLines, file.path + " would have more lines than a data file can have");
  return true;
}

namespace {

// How many times a save's own exchange is made again where the two names
// are found as they were before it (another program exchanged them back,
// or exchanges them in a loop).
constexpr int kExchangeTries = 3;

// What a save's exchange of its scratch file with the file it replaces
// carried, judged by the identities: the file the save wrote (held open as
// ours) and the file it replaces (held open as earlier, the very file whose
// bytes were checked), never by what a name held before it.
enum class Carried {
  Saved,      // the file's name holds the save; the earlier file went under the scratch name
  MovedAway,  // the save took the name, which another program emptied right after
  AsBefore,   // the two names hold what they held before the exchange
  Hindered,   // it brought another program's file, which went back: the file holds what it held
  Other,      // the file's name holds another program's file that no exchange of the save's brought
  Replaced,   // it displaced a file another program put in the file's place since the save began,
              // which went back: the file holds that file
};

Carried JudgeExchange(int folder, const StagedFile& staged, int ours, int earlier) {
  const FileId now = IdOf(folder, staged.target);
  const FileId saved = IdOfOpen(ours), before = IdOfOpen(earlier);
  if (SameFile(now, saved)) {
    // The file it displaced must be the one whose bytes were checked: one
    // someone put in the file's place since is exchanged back, theirs as
    // they left it, and nothing is saved.
    const FileId displaced = IdOf(folder, staged.scratch);
    if (!displaced.exists || SameFile(displaced, before) || SameFile(displaced, saved)) return Carried::Saved;
    if (ExchangeIn(folder, staged.scratch, staged.target) == 0 &&
        SameFile(IdOf(folder, staged.target), displaced))
      return Carried::Replaced;
    return Carried::Saved;
  }
  if (!now.exists) return Carried::MovedAway;
  const FileId scratch = IdOf(folder, staged.scratch);
  if (SameFile(now, before)) return SameFile(scratch, saved) ? Carried::AsBefore : Carried::Hindered;
  // A file not the save's in the file's place, the earlier file under the
  // scratch file's name: the exchange brought it from there (someone put
  // it under the scratch file's name before), and takes it back.
  if (SameFile(scratch, before) && ExchangeIn(folder, staged.scratch, staged.target) == 0 &&
      SameFile(IdOf(folder, staged.target), before))
    return Carried::Hindered;
  return Carried::Other;
}

// Puts a staged scratch file in the place of the file it replaces, held open
// as earlier (the file whose bytes were checked), by an exchange of the two
// names, so that no file is dropped by the save's own step: the earlier
// file goes under the scratch file's name, and goes only while that holds
// it. The step is judged afterwards by what it carried (JudgeExchange): a
// file of another program's it brought into the file's place goes back at
// once. Returns the failure (None for a save made) and sets code to the
// errno of a refused exchange (EINVAL where the disk has none).
FileFailure ExchangeIntoPlace(int folder, const StagedFile& staged, int earlier, int& code) {
  const int ours = staged.lock->fd;
  code = GiveRights(ours, staged);
  for (int tries = 0; !code && tries < kExchangeTries; ++tries) {
    if (ExchangeIn(folder, staged.scratch, staged.target) != 0) {
      code = ErrnoOr(EIO);
      break;
    }
    switch (JudgeExchange(folder, staged, ours, earlier)) {
      case Carried::Saved:
        RemoveOwn(folder, staged.scratch, earlier);  // the earlier file, only while that name holds it
        return FileFailure::None;
      case Carried::MovedAway: RemoveOwn(folder, staged.scratch, earlier); return FileFailure::MovedAway;
      case Carried::AsBefore: continue;
      case Carried::Hindered: return FileFailure::Hindered;
      case Carried::Other: return FileFailure::Exchanged;
      case Carried::Replaced: return FileFailure::Changed;
    }
  }
  if (code) g_FileSystemCalls.fchmod(ours, 0600);
  return code ? FileFailure::None : FileFailure::Hindered;
}

}  // namespace

// Writes one file: its scratch file takes the file's place only when
// whole, flushed and, with asRead, while the file still holds what the
// caller read.
bool WriteOne(const FileRef& file, std::string* error, FileFailure* why) {
  const ForgetFolderReadsAtEnd forget;
  if (why) *why = FileFailure::None;
  WriteFailure failure;
  if (RefuseUnreadableSize(file, failure)) return failure.Report(error, why);
  Place place;
  if (!LocateToWrite(file, place, failure)) return failure.Report(error, why);
  const int folder = place.folder.fd;
  StagedFile staged;
  staged.target = place.name;
  if (!StageFile(file, folder, staged, failure, true)) return failure.Report(error, why);
  const int ours = staged.lock->fd;
  // The file the save replaces, held open since its rights were read,
  // before the scratch file was made: the bytes as read are checked on it,
  // and the save's step is judged by it.
  OpenFile earlier;
  if (staged.earlier) earlier = std::move(*staged.earlier);
  bool ok = true;
  if (file.asRead) {
    // Another window or program may have written the file since the caller
    // read it: then its write stands and this one is dropped. A file the
    // user may only write is read by its name, which refuses it.
    bool same = false;
    FileFailure readWhy = FileFailure::None;
    const bool readable = earlier.fd >= 0 && (::fcntl(earlier.fd, F_GETFL) & O_ACCMODE) != O_WRONLY;
    if ((readable ? OpenFileHolds(earlier.fd, *file.asRead, same, readWhy)
                  : FileHoldsAt(folder, staged.target, *file.asRead, same, readWhy)) == ReadStatus::Failed)
      ok = failure.Fail(readWhy, "cannot read " + file.path);
    else if (!same)
      ok = failure.Fail(FileFailure::Changed, file.path + " was changed by another program");
  }
  if (ok && earlier.fd >= 0) {
    int code = 0;
    const FileFailure carried = ExchangeIntoPlace(folder, staged, earlier.fd, code);
    if (!code || (code != EINVAL && code != ENOSYS)) {
      if (!code && carried == FileFailure::None) {
        SyncFolder(folder);
        return true;
      }
      // A name gone before the exchange (someone moved the scratch file, or
      // the file, away) is no fault of the disk's.
      if (code == ENOENT)
        failure.Fail(SameFile(IdOf(folder, staged.target), IdOfOpen(earlier.fd)) ? FileFailure::Hindered
                                                                                 : FileFailure::Changed,
                     file.path + " or its new copy was moved away by another program");
      else if (code)
        failure.FailErrno(code, "cannot replace " + file.path);
      else if (carried == FileFailure::MovedAway)
        failure.Fail(carried, file.path + " was saved, then moved away by another program");
      else if (carried == FileFailure::Hindered)
        failure.Fail(carried, "another program put a file in the way of " + file.path);
      else if (carried == FileFailure::Changed)
        failure.Fail(carried, file.path + " was replaced by another program");
      else
        failure.Fail(carried, file.path + " now holds another program's file");
      if (carried != FileFailure::MovedAway) RemoveOwn(folder, staged.scratch, ours);
      return failure.Report(error, why);
    }
    // A disk that cannot exchange two names gets the rename below.
  }
  if (ok) {
    const FileId before = earlier.fd >= 0 ? IdOfOpen(earlier.fd) : FileId();
    const int code = PutInPlace(folder, staged);
    // The name must hold the very file the save wrote: where others may
    // rename the user's files, a classmate may put another file under the
    // scratch file's name just before its rename (a second link to the
    // file, which makes the rename do nothing, or a file of their own,
    // which the rename puts in the file's place).
    if (!code && NameHolds(folder, staged.target, ours)) {
      SyncFolder(folder);
      return true;
    }
    const FileId now = IdOf(folder, staged.target);
    // A save that took the file's place and was moved away or removed
    // right after was made: nothing is touched, and the failure says so.
    if (!code && !now.exists) {
      failure.Fail(FileFailure::MovedAway, file.path + " was saved, then moved away by another program");
      return failure.Report(error, why);
    }
    // What a rename brought into a new file's name that is not the save's
    // goes back out of it (into the scratch file's name, which the rename
    // emptied), so the name is as it was: empty. An earlier file a rename
    // replaced (on a disk that cannot exchange names) is gone, and the
    // failure says so.
    if (code) {
      failure.FailErrno(code, "cannot replace " + file.path);
    } else if (SameFile(now, before)) {
      failure.Fail(FileFailure::Changed, file.path + " was exchanged by another program");
    } else if (!before.exists && !staged.existed && MoveOutOf(folder, staged.target, staged.scratch) == 0) {
      failure.Fail(FileFailure::Hindered, "another program put a file in the way of " + file.path);
    } else {
      failure.Fail(FileFailure::Exchanged, file.path + " now holds another program's file");
    }
  }
  RemoveOwn(folder, staged.scratch, ours);
  return failure.Report(error, why);
}

}  // namespace datafile

using namespace datafile;

DataFileWriteLimits g_DataFileWriteLimits;

bool WriteDataBytesAtomically(const std::string& path, std::string_view bytes, std::string* error,
                              FileFailure* why, std::optional<std::string_view> asRead) {
  return WriteOne({path, bytes, asRead, LinkAtName::Follow}, error, why);
}

bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines, std::string* error,
                          FileFailure* why, std::optional<std::string_view> asRead) {
  return WriteOne({path, JoinLines(lines), asRead, LinkAtName::Follow, true}, error, why);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         FileFailure* why) {
  return WriteOne({path, bytes, std::nullopt, LinkAtName::Replace}, error, why);
}
