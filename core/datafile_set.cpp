// The write of a set of files that belong together: its trace, its backups,
// and the finishing of a set that an earlier run left unfinished.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <linux/limits.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace fs = std::filesystem;
using namespace datafile;

namespace {

// The names of a set's files: a backup of a file of a set
// "." + name + ".<random>.old", and the trace of a set on its way
// ".valdro-set.<random>.redo"; a scratch file of a set is
// "." + name + ".<random>.tmp", as a file's written alone. Each name has a
// random part of its own, so the name of a set's trace, which the class may
// see, tells no one the names its set will make. A set being put back says
// so in a line of its trace after its end; a trace that earlier writers
// renamed to ".undo" for it is read as going back too.
constexpr char kBackupEnd[] = ".old";
constexpr char kTraceBase[] = "valdro-set";
constexpr char kTraceForward[] = ".redo";
constexpr char kTraceBack[] = ".undo";
constexpr char kTraceEnd[] = "end";
constexpr char kTraceGoesBack[] = "back";
constexpr char kTraceRights[] = "rights";

// What a directory entry is: its disk and inode, and the size and time of
// the last write of what it holds; no file at all when exists is false.
// Beside what a trace keeps (what == compares), a look also tells its owner,
// its rights, its links, the last change of its rights or links (ctime) and,
// where the disk keeps it, when it was made.
struct FileId {
  bool exists = false;
  unsigned long long dev = 0, ino = 0, size = 0;
  long long seconds = 0, nanoseconds = 0;
  uid_t owner = 0;
  mode_t mode = 0;
  unsigned long long links = 0;
  long long changedSeconds = 0, changedNanoseconds = 0;
  bool born = false;  // the disk told when it was made
  long long bornSeconds = 0, bornNanoseconds = 0;
  bool operator==(const FileId& other) const {
    return exists == other.exists && dev == other.dev && ino == other.ino && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
  }
};

FileId IdOf(const struct stat& info) {
  FileId id;
  id.exists = true;
  id.dev = info.st_dev;
  id.ino = info.st_ino;
  id.size = static_cast<unsigned long long>(info.st_size);
  id.seconds = info.st_mtim.tv_sec;
  id.nanoseconds = info.st_mtim.tv_nsec;
  id.owner = info.st_uid;
  id.mode = info.st_mode;
  id.links = info.st_nlink;
  id.changedSeconds = info.st_ctim.tv_sec;
  id.changedNanoseconds = info.st_ctim.tv_nsec;
  return id;
}

// Looks at name in folder (an open file with "" and AT_EMPTY_PATH) without
// following a link, the time it was made included where the disk keeps it.
FileId IdOfEntry(int folder, const char* name, int flags) {
  struct statx info;
  if (::statx(folder, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return FileId();
  FileId id;
  id.exists = true;
  id.dev = ::makedev(info.stx_dev_major, info.stx_dev_minor);
  id.ino = info.stx_ino;
  id.size = info.stx_size;
  id.seconds = info.stx_mtime.tv_sec;
  id.nanoseconds = info.stx_mtime.tv_nsec;
  id.owner = info.stx_uid;
  id.mode = info.stx_mode;
  id.links = info.stx_nlink;
  id.changedSeconds = info.stx_ctime.tv_sec;
  id.changedNanoseconds = info.stx_ctime.tv_nsec;
  id.born = (info.stx_mask & STATX_BTIME) != 0;
  id.bornSeconds = info.stx_btime.tv_sec;
  id.bornNanoseconds = info.stx_btime.tv_nsec;
  return id;
}

// Whether two ids are one file (the same disk and inode), whatever was
// written into it since.
bool SameFile(const FileId& a, const FileId& b) {
  return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino;
}

FileId IdOf(int folder, const std::string& name) {
  return name.empty() ? FileId() : IdOfEntry(folder, name.c_str(), 0);
}

FileId IdOfOpen(int fd) { return IdOfEntry(fd, "", AT_EMPTY_PATH); }

// Whether a file the user wrote is open to no one else: only the user (and
// root) may have opened it, as it stands and at any time before. It is the
// user's, with no rights for anyone else, one link (no classmate's second
// name for it), and its rights and links unchanged since its last write
// (its ctime is its mtime): a file whose rights were once wider (a writer
// of an earlier version gave a scratch file its page's rights before its
// rename) may be held open by a classmate since, whatever its rights are
// now, and so may one that had a second link.
bool PrivateToUser(const FileId& id) {
  return id.exists && S_ISREG(id.mode) && id.owner == ::geteuid() && (id.mode & 077) == 0 && id.links == 1 &&
         id.changedSeconds == id.seconds && id.changedNanoseconds == id.nanoseconds;
}

// An id as a line of a trace: "-" for no file, else five numbers.
std::string IdText(const FileId& id) {
  if (!id.exists) return "-";
  return std::to_string(id.dev) + " " + std::to_string(id.ino) + " " + std::to_string(id.size) + " " +
         std::to_string(id.seconds) + " " + std::to_string(id.nanoseconds);
}

// Reads an id as IdText writes it. With rest, what follows the five numbers
// after a space (a scratch file's id followed by its file's rights) is left
// in *rest ("" for nothing).
bool ParseId(std::string_view text, FileId& id, std::string_view* rest = nullptr) {
  id = FileId();
  if (rest) *rest = {};
  if (text == "-") return true;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  auto number = [&](auto& value, bool last) {
    const std::from_chars_result read = std::from_chars(at, end, value);
    if (read.ec != std::errc() || read.ptr == at) return false;
    at = read.ptr;
    if (at == end) return last;
    if (*at != ' ' || (last && !rest)) return false;
    ++at;
    if (last) *rest = std::string_view(at, static_cast<size_t>(end - at));
    return true;
  };
  id.exists = number(id.dev, false) && number(id.ino, false) && number(id.size, false) &&
              number(id.seconds, false) && number(id.nanoseconds, true);
  return id.exists;
}

// The rights a file of a set is to get once it is the file, as its trace
// keeps them after its scratch file's id, so that a look after a writer
// killed between a rename and the rights can give them: its permission
// bits and group in decimal, then its access ACL in hex ("-" for none).
std::string RightsText(const StagedFile& file) {
  static const char kHex[] = "0123456789abcdef";
  std::string acl;
  for (unsigned char c : file.acl) acl += {kHex[c >> 4], kHex[c & 15]};
  return std::to_string(file.mode) + " " + std::to_string(file.group) + " " + (acl.empty() ? "-" : acl);
}

bool ParseRights(std::string_view text, StagedFile& file) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  unsigned mode = 0;
  std::from_chars_result read = std::from_chars(at, end, mode);
  if (read.ec != std::errc() || read.ptr == end || *read.ptr != ' ' || mode > 0777) return false;
  read = std::from_chars(read.ptr + 1, end, file.group);
  if (read.ec != std::errc() || read.ptr == end || *read.ptr != ' ') return false;
  const std::string_view acl(read.ptr + 1, static_cast<size_t>(end - read.ptr - 1));
  file.mode = static_cast<mode_t>(mode);
  file.acl.clear();
  if (acl == "-") return true;
  if (acl.empty() || acl.size() % 2 != 0 || acl.size() > 2 * XATTR_SIZE_MAX) return false;
  for (size_t i = 0; i < acl.size(); i += 2) {
    unsigned byte = 0;
    read = std::from_chars(acl.data() + i, acl.data() + i + 2, byte, 16);
    if (read.ec != std::errc() || read.ptr != acl.data() + i + 2) return false;
    file.acl += static_cast<char>(byte);
  }
  return true;
}

// A set's trace, held open and locked while its set is written or
// finished: its name, the bytes of the whole lines it holds, and the notes
// it holds of the files in their place whose rights the set changed (each
// one's inode and change time just after the change; the last note of an
// inode is the latest).
struct SetTrace {
  std::string name;
  int fd = -1;
  off_t size = 0;
  std::vector<FileId> settled;
};

// Adds a line to a trace after the whole lines it holds (a line cut short
// gives way), flushed to the disk with flush. Returns whether it is there.
bool AddToTrace(SetTrace& trace, const std::string& line, bool flush) {
  const std::string bytes = JoinLines({line});
  if (::ftruncate(trace.fd, trace.size) != 0 || ::lseek(trace.fd, trace.size, SEEK_SET) != trace.size)
    return false;
  if ((flush ? WriteAndFlush(trace.fd, bytes, true) : WriteAll(trace.fd, bytes)) != 0) return false;
  trace.size += static_cast<off_t>(bytes.size());
  return true;
}

// Notes in the trace the change time of a file the set has just put in its
// place (renamed there, or given one of its rights since): "rights", its
// inode and its change time. A note that does not reach the trace only
// keeps the file as private as it is (RightsAsLeft).
void NoteRights(SetTrace& trace, const FileId& id) {
  if (!id.exists) return;
  const std::string line = std::string(kTraceRights) + " " + std::to_string(id.ino) + " " +
                           std::to_string(id.changedSeconds) + " " + std::to_string(id.changedNanoseconds);
  if (AddToTrace(trace, line, false)) trace.settled.push_back(id);
}

// Reads a note as NoteRights writes it.
bool ParseNote(std::string_view text, FileId& id) {
  const std::string start = std::string(kTraceRights) + " ";
  id = FileId();
  if (text.compare(0, start.size(), start) != 0) return false;
  const char* at = text.data() + start.size();
  const char* end = text.data() + text.size();
  auto number = [&](auto& value, bool last) {
    const std::from_chars_result read = std::from_chars(at, end, value);
    if (read.ec != std::errc() || read.ptr == at) return false;
    at = read.ptr;
    if (last || at == end || *at != ' ') return last && at == end;
    ++at;
    return true;
  };
  id.exists =
      number(id.ino, false) && number(id.changedSeconds, false) && number(id.changedNanoseconds, true);
  return id.exists;
}

// Whether nobody has changed the rights of the file now since the set last
// did (renamed it into its place or gave it a right): its change time is
// the one the trace's last note of its inode keeps. A file the trace has no
// note of (its writer killed before it could note the rename, or a trace
// of an earlier version, which notes nothing) is not the set's to change.
bool RightsAsLeft(const SetTrace& trace, const FileId& now) {
  for (auto note = trace.settled.rbegin(); note != trace.settled.rend(); ++note)
    if (note->ino == now.ino)
      return note->changedSeconds == now.changedSeconds && note->changedNanoseconds == now.changedNanoseconds;
  return false;
}

// A file of a set on its way: a staged file with its backup, and what it
// was when the set began, what its scratch file is (the target once
// replaced), and what its backup is.
struct SetFile : StagedFile {
  std::string backup;  // its earlier content, until the set stands
  FileId before, after, kept;
  // Whether the file on the inode of its scratch file is the set's own, as
  // long as it is there (whatever was written into it since): while the set
  // holds its scratch files open, or none has been removed since the set
  // made them. Else that inode may be a later file's, and only the scratch
  // file as it was made is the set's.
  bool ownInode = false;
  std::string inSight;   // where a backup that could not be put back was kept (KeepInSight)
  bool renamed = false;  // this run renamed its scratch file over it (CompleteSet)
  // The rights it gets (StagedFile) are known: this run read them, or the
  // trace keeps them (traces of earlier versions do not).
  bool rightsKnown = false;
};

// Whether the backups of a set in the folder are copies, never second links:
// in a folder with the sticky bit that is not the user's, only the file's
// owner, the folder's owner and root may remove an entry, so a link to a
// classmate's file there would outlive a refused set; and no look at the
// name before the link is made tells whose file it will link, since the
// folder's owner may exchange the name meanwhile.
bool BackUpsAreCopies(int folder) {
  const uid_t user = ::geteuid();
  struct stat dir;
  return user != 0 && ::fstat(folder, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && dir.st_uid != user;
}

// Keeps a copy of a file's earlier content under its backup name, private
// to the user (0600) for as long as it is a backup. Its bytes and the rights
// the new file gets are both taken from one opening of the file, which must
// still be the file the set began with; the copy takes the new file's rights
// only when it is put back (PutBack): a name exchanged meanwhile never gives
// one file's content another's rights.
bool CopyToBackUp(int folder, SetFile& file, WriteFailure& failure) {
  ReadStatus status = ReadStatus::Read;
  FileFailure why = FileFailure::None;
  const OpenFile old(OpenRegularFileAt(folder, file.target, status, why, nullptr));
  struct stat info;
  if (old.fd >= 0 && (::fstat(old.fd, &info) != 0 || !(IdOf(info) == file.before)))
    return failure.Fail(FileFailure::Changed, file.shown + " was changed by another program");
  if (old.fd < 0 && status == ReadStatus::Missing)
    return failure.Fail(FileFailure::Changed, file.shown + " was removed by another program");
  std::string bytes;
  if (old.fd < 0 || ReadOpenFile(old.fd, bytes, why) != ReadStatus::Read)
    return failure.Fail(why, "cannot read " + file.shown);
  int error = RightsOf(old.fd, file);
  int fd = -1;
  if (!error) error = CreateNewFile(folder, file.backup, fd, true);
  if (!error) error = WriteAndFlush(fd, bytes);
  if (error && fd < 0) file.backup.clear();  // not made: an entry of that name is someone else's
  return !error || failure.FailErrno(error, "cannot keep the earlier " + file.shown);
}

// Keeps the earlier content of a file of a set under its backup name, where
// no one but the user may write it: a second link to the file the set began
// with where that is the user's own and neither its group nor others may
// write it, else a copy (so too where the disk has no links or the folder
// wants copies, BackUpsAreCopies).
//
// Another's file (where a rename may replace it: a folder without the
// sticky bit, or the user's own) is kept only as a second link: a set that
// goes back puts it back as itself, its owner's with its rights and
// whatever its owner wrote into it meanwhile, never as a copy that would be
// the user's. Where no link can be made (the system's protection of links
// refuses one to another's file the user may not read, or one with a set-id
// bit; a disk without links), the set is refused: nothing has changed.
bool BackUp(int folder, SetFile& file, WriteFailure& failure) {
  if (!BackUpsAreCopies(folder)) {
    const bool others = file.before.owner != ::geteuid();
    if (g_FileSystemCalls.linkat(folder, file.target.c_str(), folder, file.backup.c_str(), 0) == 0) {
      const FileId link = IdOf(folder, file.backup);
      const bool linked = link == file.before;
      if (linked && link.owner == file.before.owner && (others || (link.mode & (S_IWGRP | S_IWOTH)) == 0))
        return true;
      Remove(folder, file.backup);
      if (!linked) return failure.Fail(FileFailure::Changed, file.shown + " was changed by another program");
      if (others) return failure.Fail(FileFailure::Changed, file.shown + " was changed by another program");
    } else if (errno == EEXIST) {
      file.backup.clear();  // someone else's entry: not the set's to remove
      return failure.FailErrno(EEXIST, "cannot keep the earlier " + file.shown);
    } else if (others) {
      const int error = errno;
      if (error == EPERM || error == EMLINK || error == EXDEV || error == EOPNOTSUPP)
        return failure.Fail(FileFailure::NotKept, "cannot keep the earlier " + file.shown +
                                                      ", another user's: no link to it can be made");
      return failure.FailErrno(error, "cannot keep the earlier " + file.shown);
    }
  }
  return CopyToBackUp(folder, file, failure);
}

// Whether a backup is as the set made it: exactly so, or, a second link to
// another's file, that very file whatever its owner wrote into it since.
bool BackUpAsMade(const SetFile& file, const FileId& backup) {
  if (backup == file.kept) return true;
  return SameFile(file.kept, file.before) && SameFile(backup, file.kept) && backup.owner != ::geteuid();
}

// Whether the scratch file an earlier run left of a file of a set may take
// its file's place: it is as the set made it, and no one but the user can
// have opened it (a writer killed as a scratch file of its kind got wider
// rights may have let a classmate open it and keep the descriptor, which
// would then reach the page whatever rights its owner gives it).
bool ScratchMayGoForward(const FileId& scratch, const SetFile& file) {
  return scratch == file.after && PrivateToUser(scratch);
}

// Takes up the scratch file an earlier run left of a file of a set, to take
// the set forward: holds it open, while it is as made and private to the
// user, and reads the rights its file is to get, the file's the set began
// with (or a new file's).
bool TakeUpScratch(int folder, SetFile& file) {
  auto held = std::make_shared<OpenFile>(OpenForRights(folder, file.scratch));
  if (held->fd < 0 || !ScratchMayGoForward(IdOfOpen(held->fd), file)) return false;
  file.lock = held;
  if (file.before.exists) return ReadRights(folder, file) == 0;
  return NewFileRights(folder, file) == 0;
}

// Renames a scratch file of a set over its file, and only then gives it the
// file's rights, through its open descriptor: until it is the page no one
// but the user may open it, so neither a refused rename nor a kill leaves a
// scratch file someone else may hold open. Returns 0 or the errno; a file
// whose rights could not all be given is in place, open to no one wider
// than its page was, and the set goes back. The trace notes the rename and
// each right given (NoteRights), for the next look should a kill come
// between.
//
// The rename puts the file in place only when the file's name then holds
// the very file the set wrote (the descriptor's disk and inode); else the
// set goes back (ESTALE). Where others may rename the user's files, a
// classmate may have put another file under the scratch file's name just
// before: a second link to the file itself (the rename then does nothing)
// or to another one, or a file of their own, which the rename put in the
// file's place. What the rename put there goes back under the scratch
// file's name, so that the set finds the name emptied (Emptied) and puts
// the earlier file back into it.
int RenameThenGiveRights(int folder, SetFile& file, SetTrace& trace) {
  if (RenameIn(folder, file.scratch, file.target) != 0) return ErrnoOr(EIO);
  const int fd = file.lock->fd;
  const FileId written = IdOfOpen(fd), now = IdOf(folder, file.target);
  if (!SameFile(now, written)) {
    file.renamed = !SameFile(now, file.before);
    if (file.renamed && now.exists) RenameIn(folder, file.target, file.scratch);
    return ESTALE;
  }
  file.renamed = true;
  NoteRights(trace, written);
  return GiveRights(fd, file, [&] { NoteRights(trace, IdOfOpen(fd)); });
}

// What a file of a set holds now, by what its trace says the file was,
// became and was kept as.
enum class Holds {
  Old,    // its earlier content (never replaced, or put back); no file when there was none
  New,    // the set's new file
  Other,  // someone else's file, or nothing where there was a file
};

// Whether now, on the inode of the set's new file, is still that file and
// no later one the inode was given to (the new file removed meanwhile): it
// is the user's own and, where the disk tells when it was made, was made
// before the set wrote it.
bool StillTheSetsFile(const SetFile& file, const FileId& now) {
  if (!SameFile(now, file.after) || now.owner != ::geteuid()) return false;
  return !now.born || now.bornSeconds < file.after.seconds ||
         (now.bornSeconds == file.after.seconds && now.bornNanoseconds <= file.after.nanoseconds);
}

// Whether now is the file the set's backup kept, put back in its place,
// whatever was written into it since (a classmate may set its time or write
// into it once it is the page again): the backup's very inode, while that
// is the file the set began with (a second link to it) or the user's own (a
// copy, which stays the user's; an inode given to someone else's file after
// the copy was removed is theirs).
bool PutBackAsItself(const SetFile& file, const FileId& now) {
  return SameFile(now, file.kept) && (SameFile(file.kept, file.before) || now.owner == ::geteuid());
}

Holds HoldsOf(const SetFile& file, const FileId& now) {
  // The very file the set put in its place is the set's, whatever was written
  // into it since (where the class may write the user's files): its backup
  // still puts the earlier content back over it, at the next look too.
  if (now == file.after || (file.ownInode ? SameFile(now, file.after) : StillTheSetsFile(file, now)))
    return Holds::New;
  if (now == file.before || PutBackAsItself(file, now)) return Holds::Old;
  return Holds::Other;
}

// Whether the file of the set holds the set's new content now.
bool HoldsNew(int folder, const SetFile& file) {
  return HoldsOf(file, IdOf(folder, file.target)) == Holds::New;
}

// Gives a file of a set that took its place by a rename (expected: its new
// file, or a copy of its earlier content put back) the rights the set read
// for it, where a writer killed between the rename and the rights left it
// as it was born, open to the user alone (0600): the next look gives them,
// but only while nobody has changed its rights since the set last did
// (RightsAsLeft): the owner's own chmod or chgrp of it after the kill
// stays. (A set of an earlier version noted nothing in its trace; its page
// stays as it is.) Returns 0 or the errno.
int GiveLeftRights(int folder, const SetFile& file, const FileId& expected, SetTrace& trace) {
  if (!file.rightsKnown) return 0;
  const OpenFile page(OpenForRights(folder, file.target));
  if (page.fd < 0) return ErrnoOr(EIO);
  const FileId now = IdOfOpen(page.fd);
  if (!SameFile(now, expected) || now.owner != ::geteuid() || (now.mode & 07777) != 0600 ||
      !RightsAsLeft(trace, now))
    return 0;
  return GiveRights(page.fd, file, [&] { NoteRights(trace, IdOfOpen(page.fd)); });
}

// Takes a set forward: every scratch file still there takes its file's
// place, in order, given its file's rights only then; then the backups and
// the trace go. A scratch file that is gone counts as in place only while
// its file's name holds it as made (HoldsNew): one a classmate renamed away
// before its rename (where the class may rename the user's files) leaves
// the file's earlier content in place, and the set must go back, never
// stand half new. One in place that this run did not rename (a writer was
// killed after its rename) gets its rights if it has none yet
// (GiveLeftRights). When a rename fails, a scratch file is gone, or one
// exchanged before its rename put another file in its place
// (RenameThenGiveRights), everything stays and false is returned.
bool CompleteSet(int folder, std::vector<SetFile>& files, SetTrace& trace, WriteFailure* failure) {
  for (SetFile& file : files) {
    int error = 0;
    if (!Exists(folder, file.scratch)) {
      if (!HoldsNew(folder, file))
        error = ENOENT;
      else if (!file.renamed)
        error = GiveLeftRights(folder, file, file.after, trace);
    } else {
      error = file.lock || TakeUpScratch(folder, file) ? RenameThenGiveRights(folder, file, trace) : EAGAIN;
    }
    if (error) {
      if (failure) {
        failure->Blame(file.shown);
        if (error == ENOENT)
          failure->Fail(FileFailure::Changed, "the new " + file.shown + " was moved away by another program");
        else if (error == ESTALE)
          failure->Fail(FileFailure::Changed, "the new " + file.shown + " was exchanged by another program");
        else
          failure->FailErrno(error, "cannot replace " + file.shown);
      }
      return false;
    }
  }
  SyncFolder(folder);
  for (const SetFile& file : files) Remove(folder, file.backup);
  Remove(folder, trace.name);
  return true;
}

// Whether the set never put its new content in the file's place, or has
// put the earlier content back: its scratch file is still the one it made,
// or the file is still the one the set began with or its backup put back,
// whatever was written into them since. What such a file holds is no
// business of the set's: in a sticky folder it is the classmate's page the
// set's rename could not replace, changed by its owner meanwhile.
bool NeverReplaced(int folder, const SetFile& file, const FileId& now) {
  return SameFile(IdOf(folder, file.scratch), file.after) || SameFile(now, file.before) ||
         SameFile(now, file.kept);
}

// Whether the set replaced a file whose name someone emptied since (where
// the class may rename and remove the user's files), its backup as the set
// made it: the earlier content goes back into the empty name as the set
// goes back, as a backup whose rename back was refused is put back at the
// next look.
bool Emptied(int folder, const SetFile& file) {
  const FileId now = IdOf(folder, file.target);
  return file.before.exists && !now.exists && BackUpAsMade(file, IdOf(folder, file.backup)) &&
         !NeverReplaced(folder, file, now);
}

// Which way a set whose trace is whole can still end whole.
struct SetState {
  // Every file holds its new content, or its old one beside its scratch
  // file as it was made.
  bool forward = true;
  // Every file holds its old content, or its new one beside its backup as
  // it was made (or had no earlier content).
  bool back = true;
};

SetState StateOf(int folder, const std::vector<SetFile>& files) {
  SetState state;
  for (const SetFile& file : files) {
    const FileId now = IdOf(folder, file.target);
    const FileId backup = IdOf(folder, file.backup);
    switch (HoldsOf(file, now)) {
      case Holds::Old:
        state.forward = state.forward && (file.lock || ScratchMayGoForward(IdOf(folder, file.scratch), file));
        break;
      case Holds::New: state.back = state.back && (!file.before.exists || BackUpAsMade(file, backup)); break;
      case Holds::Other:
        // Someone else's file where the set was to make one is theirs, and
        // stays as the set goes back; so does a file the set never replaced,
        // as its owner has it now.
        // A file whose backup the set no longer keeps has nothing to be
        // put back: the set dropped it when it found the file never
        // replaced (UndoSet).
        // A name someone emptied since the set replaced its file gets the
        // earlier content back (Emptied).
        state.forward = false;
        if (NeverReplaced(folder, file, now) || Emptied(folder, file)) break;
        state.back = state.back && (!file.before.exists || !backup.exists);
        break;
    }
  }
  return state;
}

// Whether a file's backup is the only copy of its earlier content: the file
// holds the set's new file, or the set replaced it and someone removed it.
bool BackUpIsOnlyCopy(int folder, const SetFile& file) {
  if (!Exists(folder, file.backup)) return false;
  const FileId now = IdOf(folder, file.target);
  switch (HoldsOf(file, now)) {
    case Holds::New: return true;
    case Holds::Other: return !now.exists && !NeverReplaced(folder, file, now);
    case Holds::Old: break;
  }
  return false;
}

// Puts a file's earlier content back in its place from its backup. A
// second link is that file itself, its owner's with its rights. A copy (the
// user's own file's, private to the user until then) gets the rights of the
// set's new file that it replaces, which are those of the file it was
// copied from (CopyToBackUp), or as their owner has set them since; it gets
// them once it is the file again, through its open descriptor, so a rename
// refused or a kill before it leaves it private; the trace notes the rename
// and each right given (NoteRights). Returns 0 or the errno.
int PutBack(int folder, const SetFile& file, SetTrace& trace) {
  if (SameFile(file.kept, file.before))
    return RenameIn(folder, file.backup, file.target) == 0 ? 0 : ErrnoOr(EIO);
  const OpenFile now(OpenForRights(folder, file.target)), kept(OpenForRights(folder, file.backup));
  if (now.fd < 0 || kept.fd < 0) return ErrnoOr(EIO);
  if (HoldsOf(file, IdOfOpen(now.fd)) != Holds::New || !(IdOfOpen(kept.fd) == file.kept))
    return EAGAIN;  // exchanged meanwhile: the next look decides anew
  StagedFile rights;
  const int error = RightsOf(now.fd, rights);
  if (error) return error;
  if (RenameIn(folder, file.backup, file.target) != 0) return ErrnoOr(EIO);
  // The earlier content is back; should its rights not all be given, it
  // stays open to no one wider than the page was.
  NoteRights(trace, IdOfOpen(kept.fd));
  GiveRights(kept.fd, rights, [&] { NoteRights(trace, IdOfOpen(kept.fd)); });
  return 0;
}

// Puts a file's earlier content back from its backup into its name that
// someone emptied (Emptied): as a second link, so a file someone put there
// meanwhile stays theirs, then the backup's name goes. A copy gets the
// rights the set read for its file (GiveLeftRights), the link noted first.
// Returns 0 or the errno.
int PutBackIntoEmptyName(int folder, const SetFile& file, SetTrace& trace) {
  if (g_FileSystemCalls.linkat(folder, file.backup.c_str(), folder, file.target.c_str(), 0) != 0)
    return ErrnoOr(EIO);
  Remove(folder, file.backup);
  if (!SameFile(file.kept, file.before)) {
    NoteRights(trace, IdOf(folder, file.target));
    GiveLeftRights(folder, file, file.kept, trace);
  }
  return 0;
}

// Puts a set back: first every scratch file goes, so that the set can no
// longer go forward; then each file that holds the set's new file gets its
// backup back, or goes when there was none before. Once every file holds its
// earlier content again, the backups (copies of it then) and the trace go;
// a rename that fails leaves the trace, and the backups of the files still
// holding the new file, for the next try. The others' backups go before
// anything is put back: those files were put back or never replaced (a
// classmate's page the set could not replace), and the next look, which may
// find them changed or gone since, has nothing of theirs to put back.
void UndoSet(int folder, const std::vector<SetFile>& files, SetTrace& trace) {
  // Told before the scratch files go, which tell a file never replaced.
  std::vector<bool> emptied;
  for (const SetFile& file : files) emptied.push_back(Emptied(folder, file));
  for (const SetFile& file : files) Remove(folder, file.scratch);
  // A copy put back before a writer was killed gets its rights now.
  for (const SetFile& file : files)
    if (!SameFile(file.kept, file.before) && PutBackAsItself(file, IdOf(folder, file.target)))
      GiveLeftRights(folder, file, file.kept, trace);
  for (size_t i = 0; i < files.size(); ++i)
    if (!emptied[i] && !HoldsNew(folder, files[i])) Remove(folder, files[i].backup);
  bool whole = true;
  for (size_t i = 0; i < files.size(); ++i) {
    const SetFile& file = files[i];
    if (emptied[i]) {
      if (PutBackIntoEmptyName(folder, file, trace) != 0) whole = false;
      continue;
    }
    if (!HoldsNew(folder, file)) continue;
    if (!file.before.exists)
      Remove(folder, file.target);
    else if (PutBack(folder, file, trace) != 0)
      whole = false;
  }
  SyncFolder(folder);
  if (!whole) return;
  for (const SetFile& file : files) Remove(folder, file.backup);
  Remove(folder, trace.name);
}

// Renames a backup that cannot be put back to a name the user sees beside
// its file, "<name>.<random>.old" (inSight): a new random part, on no entry
// that is there, so no one can have planted a file of that name for it.
bool KeepInSight(int folder, SetFile& file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = file.target.substr(0, 200) + "." + RandomPart() + kBackupEnd;
    if (Exists(folder, name)) continue;
    if (RenameIn(folder, file.backup, name) != 0) return false;
    file.inSight = name;
    return true;
  }
  return false;
}

// Removes what a set made beside its files: its scratch files, its backups
// and its trace.
void DropSet(int folder, const std::vector<SetFile>& files, const std::string& trace) {
  for (const SetFile& file : files) {
    Remove(folder, file.scratch);
    Remove(folder, file.backup);
  }
  Remove(folder, trace);
}

// Adds to a trace the line that says its set goes back, flushed to the
// disk.
void RecordGoingBack(SetTrace& trace) { AddToTrace(trace, kTraceGoesBack, true); }

// Ends a set whose trace is whole. A set whose trace says it is on its way
// (forward) goes forward while every file allows it and every rename is
// done; otherwise it goes back (a rename the
// system refuses, over a classmate's file in a sticky folder, would be
// refused at every later look too), and its trace says so before anything
// is put back, so that a set once going back (one reported as failed among
// them) is never taken forward later. A set that can end whole neither way
// (someone else replaced or removed one of its files since, or a backup is
// not as it was made) loses its scratch files, backups and trace; but a
// backup that is the only copy of a file's earlier content is first kept in
// sight (KeepInSight), and should that fail, everything stays for the next
// look.
void EndSet(int folder, std::vector<SetFile>& files, SetTrace& trace, bool forward) {
  SetState state = StateOf(folder, files);
  if (forward && state.forward) {
    if (CompleteSet(folder, files, trace, nullptr)) return;
    state = StateOf(folder, files);  // as far as the renames came
  }
  if (state.back) {
    if (forward) RecordGoingBack(trace);
    UndoSet(folder, files, trace);
    return;
  }
  for (SetFile& file : files)
    if (BackUpIsOnlyCopy(folder, file) && !KeepInSight(folder, file)) return;
  DropSet(folder, files, trace.name);
}

// Creates a trace, private to this user, and locks it before anything is
// written into it. A finisher may take a trace that is still empty and not
// yet locked for one a writer left, and remove it: then (the trace has no
// name any more) another name is tried.
int CreateTrace(int folder, const std::string& name, int& fd) {
  int error = CreateNewFile(folder, name, fd, true);
  if (error) return error;
  struct stat info;
  if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0)
    error = ErrnoOr(EIO);
  else if (info.st_nlink == 0)
    error = EEXIST;
  if (error) {
    ::close(fd);
    fd = -1;
    if (error != EEXIST) Remove(folder, name);
  }
  return error;
}

std::string TracePrefix() { return std::string(".") + kTraceBase + "."; }

// The name of a set's scratch file or backup (end), which carries a random
// part of its own (sets of earlier versions took their trace's).
std::string SetFileName(const std::string& target, const std::string& random, const char* end) {
  return "." + target + "." + random + end;
}

// Whether name is a scratch file's or backup's name (end) for target, as
// SetFileName gives it.
bool IsSetFileName(const std::string& name, const std::string& target, const char* end) {
  const size_t endSize = std::strlen(end);
  return name.size() == target.size() + 2 + kRandomSize + endSize &&
         name.compare(0, target.size() + 2, "." + target + ".") == 0 &&
         IsRandomPart(std::string_view(name).substr(target.size() + 2, kRandomSize)) &&
         name.compare(name.size() - endSize, endSize, end) == 0;
}

// A file that a set it could not put back leaves holding its new content,
// and the backup that holds its earlier content, which the next look tries
// again to put back.
struct HeldBack {
  std::string target, backup;
};

std::vector<HeldBack> FinishInterruptedWritesIn(int folder);

// Stages a set in the folder (see WriteSet): makes its trace, lists in it
// every name the set will make, then writes every scratch file, keeps every
// backup and adds their ids to the trace, each scratch file's followed by
// the rights its file gets (RightsText). Each of those names carries a
// random part of its own, which no one but the user reads (in the private
// trace) before the name is made. On failure what it made goes, never an
// entry someone else made under one of its names, and false is returned;
// *traceSize is then the bytes of the trace.
bool StageSet(int folder, const std::vector<FileRef>& files, const std::vector<std::string>& names,
              const std::string& shownFolder, OpenFile& trace, std::string& traceName,
              std::vector<SetFile>& staged, off_t& traceSize, WriteFailure& failure) {
  trace = OpenFile();
  staged.assign(files.size(), SetFile());
  const int error = MakeUniqueName(kTraceBase, kTraceForward, traceName, [&](const std::string& name) {
    return CreateTrace(folder, name, trace.fd);
  });
  if (error) return failure.FailErrno(error, "cannot create a file in " + shownFolder);
  // Gives up the set: what it made goes, and the failure names the file it
  // concerns.
  auto drop = [&](const std::string& blamed) {
    if (!blamed.empty()) failure.Blame(blamed);
    DropSet(folder, staged, traceName);
    return false;
  };
  std::vector<std::string> lines = {std::to_string(files.size())};
  for (size_t i = 0; i < files.size(); ++i) {
    SetFile& file = staged[i];
    const std::string& name = names[i];
    file.target = name;
    file.before = IdOf(folder, name);
    file.scratch = SetFileName(name, RandomPart(), kScratchEnd);
    if (file.before.exists) file.backup = SetFileName(name, RandomPart(), kBackupEnd);
    lines.insert(lines.end(), {name, file.scratch, file.backup, IdText(file.before)});
  }
  const std::string listed = JoinLines(lines);
  if (const int written = WriteAll(trace.fd, listed)) {
    failure.FailErrno(written, "cannot write a file in " + shownFolder);
    return drop("");
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (!StageFile(files[i], folder, staged[i], failure)) return drop(files[i].path);
  for (size_t i = 0; i < files.size(); ++i)
    if (!staged[i].backup.empty() && !BackUp(folder, staged[i], failure)) return drop(files[i].path);

  lines.clear();
  for (SetFile& file : staged) {
    file.ownInode = true;  // held open (lock) until the set is over
    file.rightsKnown = true;
    // The new file is the one the set wrote, whatever its name holds now:
    // where others may rename the user's files, a classmate may already
    // have put another file under it.
    file.after = IdOfOpen(file.lock->fd);
    file.kept = IdOf(folder, file.backup);
    lines.push_back(IdText(file.after) + " " + RightsText(file));
    lines.push_back(IdText(file.kept));
  }
  lines.push_back(kTraceEnd);
  const std::string ids = JoinLines(lines);
  if (const int written = WriteAndFlush(trace.fd, ids, true)) {
    failure.FailErrno(written, "cannot write a file in " + shownFolder);
    return drop("");
  }
  traceSize = static_cast<off_t>(listed.size() + ids.size());
  return true;
}

// Writes a set of files of one folder. Nothing is made before the set's
// trace, created private and locked: it lists first every name the set will
// make and what each file was when the set began, then, once every scratch
// file and backup stands, what each file becomes. Only then are the files
// renamed, so a set stopped at any point leaves nothing that its trace does
// not name. The trace's lines: the number of files; for each file its name,
// its scratch file's, its backup's ("" when there was no file) and the
// file's id (IdText); for each file the ids of its scratch file and backup;
// "end"; then, as the set goes, a note of each change of a file's rights
// in its place (NoteRights) and "back" once the set goes back.
bool WriteSet(const std::vector<FileRef>& files, WriteFailure& failure, FileSetOutcome& outcome) {
  const ForgetFolderReadsAtEnd forget;
  for (const FileRef& file : files)
    if (RefuseUnreadableSize(file, failure)) return false;
  // The set's folder is walked to once, before anything is read, made or
  // removed in it: every file then lies in the folder the walk holds,
  // however that folder is renamed or exchanged meanwhile. The files are
  // written only as files of their own.
  const fs::path folderPath = FolderOf(files[0].path);
  for (const FileRef& file : files)
    if (FolderOf(file.path) != folderPath)
      return failure.Fail(FileFailure::BadName, "the files of a set lie in different folders");
  OpenFile held;
  int error = 0;
  const FileFailure reached = LocateFolder(folderPath.string(), held, error);
  if (reached != FileFailure::None) return FailToReach(reached, error, files[0].path, failure);
  const int folder = held.fd;
  std::vector<std::string> names;
  for (const FileRef& file : files) {
    names.push_back(FileNameOf(file.path));
    struct stat link;
    if (names.back().empty()) return FailToReach(FileFailure::BadName, 0, file.path, failure);
    if (::fstatat(folder, names.back().c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      failure.Blame(file.path);
      return FailToReach(FileFailure::Link, 0, file.path, failure);
    }
  }
  const std::string shownFolder = folderPath.string();
  // A set that an earlier run left unfinished here is finished (or
  // dropped) first, so that nothing of it outlives this one. One whose
  // rename back failed again keeps a file's earlier content in its backup
  // while the file holds its new content: this set does not replace that
  // file, which would make the backup look like one whose file someone
  // else replaced.
  const auto inFolder = [&](const std::string& name) { return (folderPath / name).string(); };
  for (const HeldBack& earlier : FinishInterruptedWritesIn(folder))
    for (size_t i = 0; i < files.size(); ++i) {
      if (earlier.target != names[i]) continue;
      failure.Blame(files[i].path);
      outcome.keptNew.push_back(
          {files[i].path, inFolder(earlier.backup), true, FileSetOutcome::Kept::Now::NewContent});
      return failure.Fail(FileFailure::Unfinished,
                          "an earlier save of " + files[i].path + " could not be put back");
    }

  // A name of the set's that someone else made first (a classmate's
  // watcher that makes names beside the pages) costs a start under other
  // names, as a file written alone takes another name.
  OpenFile trace;
  std::string traceName;
  std::vector<SetFile> staged;
  off_t traceSize = 0;
  for (int attempt = 0;; ++attempt) {
    WriteFailure tried;
    if (StageSet(folder, files, names, shownFolder, trace, traceName, staged, traceSize, tried)) break;
    if (!tried.NameTaken() || attempt == 99) {
      failure = tried;
      return false;
    }
  }
  SyncFolder(folder);  // the trace and the scratch files are there before the first rename
  SetTrace setTrace{traceName, trace.fd, traceSize, {}};
  if (CompleteSet(folder, staged, setTrace, &failure)) return true;
  // A set reported as failed goes back, and its trace says so before
  // anything is put back; should that line not reach the disk, the scratch
  // files go first all the same, after which the set cannot go forward.
  std::vector<size_t> replaced;
  for (size_t i = 0; i < staged.size(); ++i)
    if (staged[i].renamed || HoldsNew(folder, staged[i])) replaced.push_back(i);
  RecordGoingBack(setTrace);
  EndSet(folder, staged, setTrace, false);
  // What each file it replaced holds now, and where its earlier content is.
  for (size_t i = 0; i < staged.size(); ++i) {
    const SetFile& file = staged[i];
    if (file.inSight.empty() && std::find(replaced.begin(), replaced.end(), i) == replaced.end()) continue;
    const FileId now = IdOf(folder, file.target);
    FileSetOutcome::Kept kept{files[i].path, "", false, FileSetOutcome::Kept::Now::NewContent};
    switch (HoldsOf(file, now)) {
      case Holds::Old: outcome.putBack.push_back(files[i].path); continue;
      case Holds::New: break;
      case Holds::Other:
        kept.now = now.exists ? FileSetOutcome::Kept::Now::Other : FileSetOutcome::Kept::Now::Nothing;
        break;
    }
    if (!file.inSight.empty()) {
      kept.earlier = inFolder(file.inSight);
    } else if (Exists(folder, file.backup)) {
      kept.earlier = inFolder(file.backup);
      kept.hidden = true;
    }
    outcome.keptNew.push_back(kept);
  }
  return false;
}

bool EndsWith(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// A name the writer may list as a file of a set: a plain name of the
// folder, without a control character (nor the NUL that would end it early
// for the system).
bool PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// Reads the set a trace's lines tell of. A trace is whole when the writer
// got to its "end" line, and says that the set goes back (back) when a line
// after it does; a trace cut short gives the files it lists in full. After
// the end come the notes of the rights the set changed (NoteRights, into
// settled) and once at most the line that says it goes back. False for
// lines that are not a trace of the writer's: a name not of the form the
// writer gives, a number that is not one, a line of its own after the end.
// A scratch file's id may be followed by the rights its file gets
// (RightsText; not in the traces of earlier versions).
bool ReadTrace(const std::vector<std::string>& lines, std::vector<SetFile>& files, bool& whole, bool& back,
               std::vector<FileId>& settled) {
  whole = back = false;
  if (lines.empty()) return true;  // stopped before it wrote anything
  size_t count = 0;
  const std::string& first = lines[0];
  const std::from_chars_result read = std::from_chars(first.data(), first.data() + first.size(), count);
  // (A trace is less than 1 MiB, so it never lists more files than that.)
  if (read.ec != std::errc() || read.ptr != first.data() + first.size() || count == 0 || count > (1u << 20))
    return false;
  const size_t listed = 1 + 4 * count;  // the lines written before anything was made
  const size_t all = listed + 2 * count + 1;
  if (lines.size() >= all) {
    whole = lines[all - 1] == kTraceEnd;
    if (!whole) return false;
    for (size_t line = all; line < lines.size(); ++line) {
      FileId note;
      if (!back && lines[line] == kTraceGoesBack)
        back = true;
      else if (ParseNote(lines[line], note))
        settled.push_back(note);
      else
        return false;
    }
  }
  for (size_t i = 0; i < count && 1 + 4 * (i + 1) <= lines.size(); ++i) {
    const std::string& target = lines[1 + 4 * i];
    const std::string& backup = lines[3 + 4 * i];
    SetFile file;
    if (!PlainName(target) || !IsSetFileName(lines[2 + 4 * i], target, kScratchEnd) ||
        !(backup.empty() || IsSetFileName(backup, target, kBackupEnd)) ||
        !ParseId(lines[4 + 4 * i], file.before) || backup.empty() == file.before.exists)
      return false;
    file.target = target;
    file.scratch = lines[2 + 4 * i];
    file.backup = backup;
    files.push_back(file);
  }
  for (size_t line = listed; line < lines.size() && line < all - 1; ++line) {
    SetFile& file = files[(line - listed) / 2];
    if ((line - listed) % 2) {
      if (!ParseId(lines[line], file.kept)) return false;
      continue;
    }
    std::string_view rights;
    if (!ParseId(lines[line], file.after, &rights)) return false;
    if (rights.empty()) continue;
    if (!ParseRights(rights, file)) return false;
    file.rightsKnown = true;
  }
  return true;
}

// Finishes the set a trace of the folder tells of: see EndSet. A trace
// named ".undo" says that its set goes back. A set whose trace was cut
// short stopped before any rename and only loses what it made: its scratch
// files, backups and trace. Adds to held the files that the set leaves
// holding its new content, their backup (the only copy of their earlier
// content, which the next look tries again to put back) beside them.
void FinishSet(int folder, const std::string& trace, bool forward, std::vector<HeldBack>& held) {
  // Only a trace this user's writer made is followed: the user's own, no one
  // else may write it or reach it under another name, and no instance still
  // writing holds it (one that was removed while this waited is gone). A
  // name another planted costs a look at its owner, never an open.
  auto privateTrace = [](const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_size < (1 << 20);
  };
  struct stat info;
  if (::fstatat(folder, trace.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !privateTrace(info)) return;
  OpenFile file(::openat(folder, trace.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  auto stillPrivate = [&] { return ::fstat(file.fd, &info) == 0 && privateTrace(info); };
  if (file.fd < 0 || !stillPrivate() || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0 || !stillPrivate()) return;
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(file.fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // Only whole lines count: the writer may have stopped inside one.
  bytes.erase(bytes.rfind('\n') + 1);
  std::vector<SetFile> files;
  bool whole = false, back = false;
  SetTrace found{trace, file.fd, static_cast<off_t>(bytes.size()), {}};
  if (!ReadTrace(SplitLines(bytes), files, whole, back, found.settled)) return;
  if (!whole) return DropSet(folder, files, trace);
  // A set on its way has removed none of its scratch files yet.
  for (SetFile& left : files) left.ownInode = forward && !back;
  EndSet(folder, files, found, forward && !back);
  for (const SetFile& left : files)
    if (HoldsNew(folder, left) && Exists(folder, left.backup)) held.push_back({left.target, left.backup});
}

// Finishes every set left unfinished in the folder; gives the names of the
// files that the sets it could not end leave holding their new content
// beside their backup (see FinishSet).
std::vector<HeldBack> FinishInterruptedWritesIn(int folder) {
  const std::string start = TracePrefix();
  static_assert(sizeof kTraceForward == sizeof kTraceBack, "both endings are cut alike");
  std::vector<HeldBack> held;
  for (const std::string& name : NamesStartingWith(folder, start)) {
    if (name.size() <= start.size() + std::strlen(kTraceForward) ||
        !(EndsWith(name, kTraceForward) || EndsWith(name, kTraceBack)))
      continue;
    FinishSet(folder, name, EndsWith(name, kTraceForward), held);
  }
  return held;
}

}  // namespace

bool WriteFileSetAtomically(const std::vector<FileToWrite>& files, std::string* error, FileFailure* why,
                            std::string* failedPath, FileSetOutcome* outcome) {
  if (failedPath) failedPath->clear();
  if (outcome) *outcome = FileSetOutcome();
  std::vector<std::string> bytes;
  bytes.reserve(files.size());
  for (const FileToWrite& file : files) bytes.push_back(JoinLines(file.lines));
  std::vector<FileRef> refs;
  for (size_t i = 0; i < files.size(); ++i)
    refs.push_back({files[i].path, bytes[i], std::nullopt, LinkAtName::Refuse, true});
  if (refs.empty()) {
    if (why) *why = FileFailure::None;
    return true;
  }
  if (refs.size() == 1) {
    if (WriteOne(refs[0], error, why)) return true;
    if (failedPath) *failedPath = refs[0].path;
    return false;
  }
  if (why) *why = FileFailure::None;
  WriteFailure failure;
  FileSetOutcome unasked;
  return WriteSet(refs, failure, outcome ? *outcome : unasked) || failure.Report(error, why, failedPath);
}

void FinishInterruptedWrites(const std::string& folder) {
  const ForgetFolderReadsAtEnd forget;
  OpenFile dir;
  int error = 0;
  if (LocateFolder(folder, dir, error) == FileFailure::None) FinishInterruptedWritesIn(dir.fd);
}
