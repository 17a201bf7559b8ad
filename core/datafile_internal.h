// What the files of the data-file code share among themselves; the
// interface is core/datafile.h. Each concern is a file of its own:
//   datafile_calls.cpp  the system-call seam (g_FileSystemCalls)
//   datafile_read.cpp   data paths, opening and reading files, lines
//   datafile_walk.cpp   the data root and the walk by descriptors to a
//                       file's folder
//   datafile_write.cpp  the atomic write of one file
//   datafile_identity.cpp  file identity: what an entry is, whether a
//                       name holds the very file the writer made, and the
//                       removal of a name only while it does
//   datafile_trace.cpp  a set's trace: its names, its lines, its notes
//   datafile_set.cpp    the write of a set of files: its backups, scratch
//                       files and trace made, then its way forward
//   datafile_setend.cpp a set's way forward and back, and the finishing of
//                       a set left unfinished
// Each piece is described where it is defined.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "core/datafile.h"

namespace datafile {

// A descriptor closed when it goes out of scope.
struct OpenFile {
  int fd = -1;
  OpenFile() = default;
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  OpenFile(OpenFile&& other) noexcept : fd(other.fd) { other.fd = -1; }
  OpenFile& operator=(OpenFile&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

// ---- Reading (datafile_read.cpp)

int OpenRegularFileAt(int folder, const std::string& name, ReadStatus& status, FileFailure& why,
                      size_t* size);
// Whether the file name of folder holds exactly bytes (a missing one holds
// ""), read a piece at a time: a check that costs no copy of the file.
ReadStatus FileHoldsAt(int folder, const std::string& name, std::string_view bytes, bool& same,
                       FileFailure& why);
// The same of a regular file held open to be read (fd), read from where
// fd stands (a fresh descriptor: its start).
ReadStatus OpenFileHolds(int fd, std::string_view bytes, bool& same, FileFailure& why);
ReadStatus ReadOpenFile(int fd, std::string& bytes, FileFailure& why);

// ---- The walk (datafile_walk.cpp)

// What a write does with a symbolic link at the file's name.
enum class LinkAtName {
  Follow,   // a data file: rewrites the file the link leads to, where it may
  Refuse,   // a file written only as a file of its own
  Replace,  // a name the user chose: the link gives way to the new file
};

// Where a file is: its folder, held open, and its name in it.
struct Place {
  OpenFile folder;
  std::string name;
};

std::filesystem::path FolderOf(const std::string& path);
FileFailure Locate(const std::string& path, LinkAtName atName, Place& place, int& error);
FileFailure LocateFolder(const std::string& path, OpenFile& folder, int& error);
// The name a path gives its file in its folder; "" for a path that names
// no file ("", ".", "..", one that ends in "/").
std::string FileNameOf(const std::string& path);
// The path below the data root that the names lead to, each matched
// ignoring case in the folder a walk from the root holds (see DataPath).
std::string MatchBelowDataRoot(const std::vector<std::string>& names);
// Calls visit with every name of the folder, in one read of the folder
// straight from the system, or, while a SharedFolderReads lives on this
// thread, from the read of the same folder it keeps.
void ForEachName(int folder, const std::function<void(const char*)>& visit);
// Drops the kept reads: called once a write may have changed a folder.
void ForgetFolderReads();
// Forgets the kept reads when it goes out of scope, at the end of a write.
struct ForgetFolderReadsAtEnd {
  ~ForgetFolderReadsAtEnd() { ForgetFolderReads(); }
};

// ---- The write of one file (datafile_write.cpp)

// What the writer leaves beside the files it writes, each under a name of
// its own: a scratch file "." + name + ".<random>.tmp" (and, for a set, the
// names of datafile_set.cpp). Every name is one of the folder the write
// walked to (Locate), which it holds open: each file is made, renamed and
// removed in that folder.
constexpr char kScratchEnd[] = ".tmp";
constexpr size_t kRandomSize = 8;

std::string RandomPart();
// Whether text is a random part RandomPart gives.
bool IsRandomPart(std::string_view text);
std::string OwnNameStem(const std::string& base);

// Makes a new entry under a name of its own in the folder: make(name)
// creates it exclusively and returns 0 or the errno; a name that is taken
// is tried again under another. name is "" unless 0 is returned.
template <class Make>
int MakeUniqueName(const std::string& base, const char* end, std::string& name, Make make) {
  const std::string stem = OwnNameStem(base);
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    name = stem + RandomPart() + end;
    error = make(name);
  }
  if (error) name.clear();
  return error;
}

int CreateNewFile(int folder, const std::string& name, int& fd, bool privately);
int ErrnoOr(int fallback);
int WriteAll(int fd, std::string_view bytes);
int WriteAndFlush(int fd, std::string_view bytes, bool keepOpen = false);
bool Exists(int folder, const std::string& name);
int RenameIn(int folder, const std::string& from, const std::string& to);
// Exchanges the two names of the folder; 0, or -1 with errno (EINVAL where
// the disk cannot).
int ExchangeIn(int folder, const std::string& a, const std::string& b);
// Moves what from holds to to, replacing nothing there; 0, or -1 with
// errno.
int MoveOutOf(int folder, const std::string& from, const std::string& to);
void SyncFolder(int folder);
std::vector<std::string> NamesStartingWith(int folder, const std::string& start);

// One file of a write on its way: its scratch file written and flushed,
// private to the user, waiting for the rename. The names are the folder's
// the write holds.
struct StagedFile {
  std::string shown;     // the file as the caller named it, for messages
  std::string target;    // the file replaced (a symbolic link's file)
  std::string scratch;   // the scratch file beside it
  bool existed = false;  // the target was there before
  // Its rights, which the new file gets at its rename: its permission bits,
  // its group and its access ACL ("" for none); a new file's where there was
  // none.
  mode_t mode = 0;
  gid_t group = 0;
  std::string acl;
  // The scratch file, held open and locked until the write is over, so that
  // no other instance takes it for a killed writer's.
  std::shared_ptr<OpenFile> lock;
  // The file it replaces, as its rights were read from it: opened before the
  // scratch file is made, so that no exchange of names can make it the
  // scratch file.
  std::shared_ptr<OpenFile> earlier;
};

// A file to write, and what it held when it was read (none: not checked).
struct FileRef {
  const std::string& path;
  std::string_view bytes;
  std::optional<std::string_view> asRead;
  LinkAtName atLink;
  // Read back as lines, so bound by the line limit as well as the byte
  // limit; a file read by its bytes (a chemicals database's records) is
  // bound by its bytes alone.
  bool readAsLines = false;
};

// Where a write failed, and why: the first failing call's errno names it.
class WriteFailure {
 public:
  bool Fail(FileFailure failure, const std::string& reason) {
    if (failure_ == FileFailure::None) {
      failure_ = failure;
      reason_ = reason;
    }
    return false;
  }
  bool FailErrno(int errorNumber, const std::string& reason) {
    if (failure_ == FileFailure::None) nameTaken_ = errorNumber == EEXIST;
    return Fail(errorNumber ? FileFailureOf(errorNumber) : FileFailure::Other,
                reason + ": " + std::strerror(errorNumber ? errorNumber : EIO));
  }
  // Names the file of a set that the first failure concerns, when it
  // concerns one file (a link of its name, a file that cannot be staged).
  void Blame(const std::string& path) {
    if (path_.empty()) path_ = path;
  }
  // Whether the first failure was a name of the write's own that someone
  // else had taken: another name may do.
  bool NameTaken() const { return nameTaken_; }
  bool Report(std::string* error, FileFailure* why, std::string* path = nullptr) const {
    if (error) *error = reason_;
    if (why) *why = failure_;
    if (path) *path = path_;
    return false;
  }

 private:
  FileFailure failure_ = FileFailure::None;
  std::string reason_;
  std::string path_;
  bool nameTaken_ = false;
};

// How a text's lines end and how many it has, as LineWalker ends them: at
// each LF, or each CR in a text without LF, and once more for a last line
// without its end. The text is looked at once, and the count stops past
// `most`: a text of more lines has count most + 1, which is all a limit
// needs to know, so refusing a text of line ends alone costs no more than
// the lines up to the limit.
struct LineShape {
  char end;
  std::size_t count;
};
LineShape CountLines(std::string_view bytes, std::size_t most);

bool FailToReach(FileFailure why, int error, const std::string& path, WriteFailure& failure);
bool LocateToWrite(const FileRef& file, Place& place, WriteFailure& failure);
int OpenForRights(int folder, const std::string& name);
int RightsOf(int fd, StagedFile& file);
int ReadRights(int folder, StagedFile& file);
int NewFileRights(int folder, StagedFile& file);
int GiveRights(int fd, const StagedFile& file, const std::function<void()>& changed = nullptr);
bool StageFile(const FileRef& file, int folder, StagedFile& staged, WriteFailure& failure,
               bool sweep = false);
int PutInPlace(int folder, const StagedFile& staged);
bool RefuseUnreadableSize(const FileRef& file, WriteFailure& failure);
bool WriteOne(const FileRef& file, std::string* error, FileFailure* why);

// ---- File identity (datafile_identity.cpp)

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

// What an open file is (fd), and what the entry name of folder is, links
// not followed ("" names no file).
FileId IdOfOpen(int fd);
FileId IdOf(int folder, const std::string& name);
// Whether two ids are one file (the same disk and inode), whatever was
// written into it since.
bool SameFile(const FileId& a, const FileId& b);
// Whether the entry name of folder holds the very file open as fd (its disk
// and inode): the one question of whether a name holds the file the writer
// made, asked after each rename of a scratch file or a backup, and before
// each removal (RemoveOwn). Where others may rename the user's files, any
// name may hold another file by the time it is looked at.
bool NameHolds(int folder, const std::string& name, int fd);
// Removes the entry name of the folder only while it holds what the writer
// made there: ours is asked of what the name holds, looked at right before
// the removal; the second form takes the file held open as fd. Where others
// may rename the user's files, a classmate may have put a file of theirs
// under any name the writer made (a scratch file's, a backup's, a trace's),
// and it stays theirs. Returns whether the name was removed.
bool RemoveOwn(int folder, const std::string& name, const std::function<bool(const FileId&)>& ours);
bool RemoveOwn(int folder, const std::string& name, int fd);
// Whether a file the user wrote is open to no one else (see its definition).
bool PrivateToUser(const FileId& id);
// Whether a file is the user's own and untouched since its last write (see
// its definition).
bool UntouchedOwn(const FileId& id);
// An id as a line of a trace, and read back (with rest, what follows it).
std::string IdText(const FileId& id);
bool ParseId(std::string_view text, FileId& id, std::string_view* rest = nullptr);

// ---- A set's trace (datafile_trace.cpp)

// A set's backup of a file is "." + name + ".<random>.old" (its other
// names: datafile_trace.cpp).
constexpr char kBackupEnd[] = ".old";
// The line after which a set's trace is whole (see WriteSet).
constexpr char kTraceEnd[] = "end";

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
  // This run put its earlier content back (PutBack), which then counts as
  // kept whatever someone does to the file since.
  bool putBack = false;
  // This run's rename back of its backup, on a disk that cannot exchange two
  // names, carried a file someone put under the backup's name over its new
  // content, which is gone (MoveOwnBackUp).
  bool lostAtPutBack = false;
  // The rights it gets (StagedFile) are known: this run read them, or the
  // trace keeps them (traces of earlier versions do not).
  bool rightsKnown = false;
  // The file the set began with, and its backup, held open (O_PATH) by the
  // run that made them: their link counts tell whether they still have a
  // name anywhere, whatever names someone gave them since. Null at a later
  // look, which has only the trace's ids.
  std::shared_ptr<OpenFile> beforeHeld, keptHeld;
};

// The trace's lines, each told where it is written.
std::string RightsText(const StagedFile& file);
void NoteRights(SetTrace& trace, const FileId& id);
bool RightsAsLeft(const SetTrace& trace, const FileId& now);
void RecordGoingBack(SetTrace& trace);
// Makes a new trace under a name of its own (name), created private and
// locked (fd); returns 0 or the errno.
int MakeTrace(int folder, std::string& name, int& fd);
std::string SetFileName(const std::string& target, const std::string& random, const char* end);
// The names of the folder that may be a set's trace, each with whether it
// says its set is on its way (forward).
std::vector<std::pair<std::string, bool>> TraceNamesIn(int folder);
// Opens, locks and reads the trace name of folder (see its definition):
// false for a trace that is not to be followed.
bool ReadSetTrace(int folder, const std::string& name, OpenFile& held, SetTrace& trace,
                  std::vector<SetFile>& files, bool& whole, bool& back);

// ---- A set's way forward and back (datafile_setend.cpp)

// What a file of a set holds now, by what its trace says the file was,
// became and was kept as.
enum class Holds {
  Old,    // its earlier content (never replaced, or put back); no file when there was none
  New,    // the set's new file
  Other,  // someone else's file, or nothing where there was a file
};

// A file that a set it could not put back leaves holding its new content,
// and the backup that holds its earlier content, which the next look tries
// again to put back.
struct HeldBack {
  std::string target, backup;
};

Holds HoldsOf(const SetFile& file, const FileId& now);
bool HoldsNew(int folder, const SetFile& file);
// Whether a file's backup name holds the very backup the set made (kept),
// whatever was written into it since: asked before a backup is named or
// kept, never trusted from its name alone.
bool HoldsBackUp(int folder, const SetFile& file);
bool CompleteSet(int folder, std::vector<SetFile>& files, SetTrace& trace, WriteFailure* failure);
void EndSet(int folder, std::vector<SetFile>& files, SetTrace& trace, bool forward);
void DropSet(int folder, const std::vector<SetFile>& files, const SetTrace& trace);
std::vector<HeldBack> FinishInterruptedWritesIn(int folder);

}  // namespace datafile
