// What the files of the data-file code share among themselves; the
// interface is core/datafile.h. Each concern is a file of its own:
//   datafile_calls.cpp  the system-call seam (g_FileSystemCalls)
//   datafile_read.cpp   data paths, opening and reading files, lines
//   datafile_walk.cpp   the data root and the walk by descriptors to a
//                       file's folder
//   datafile_write.cpp  the atomic write of one file
//   datafile_set.cpp    the write of a set of files, its trace and backups,
//                       and the finishing of a set left unfinished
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
void Remove(int folder, const std::string& name);
int RenameIn(int folder, const std::string& from, const std::string& to);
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

}  // namespace datafile
