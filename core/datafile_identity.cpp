// File identity: what a directory entry or an open file is (its disk and
// inode, size, times, owner and rights), and the one answer to whether a
// name holds the very file the writer made.
#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/datafile_internal.h"

namespace datafile {

namespace {

// Looks at name in folder (an open file with "" and AT_EMPTY_PATH) without
// following a link, the time it was made included where the disk keeps it.
FileId IdOfEntry(int folder, const char* name, int flags) {
  struct statx info;
  // A look at a name goes through the call table (tests act at it); a look
  // at an open file is no look at a name.
  const int looked =
      *name ? g_FileSystemCalls.lookAt(folder, name, flags | AT_SYMLINK_NOFOLLOW,
                                       STATX_BASIC_STATS | STATX_BTIME, &info)
            : ::statx(folder, name, flags | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info);
  if (looked != 0) return FileId();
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

}  // namespace

// Whether two ids are one file (the same disk and inode), whatever was
// written into it since.
bool SameFile(const FileId& a, const FileId& b) {
  return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino;
}

FileId IdOf(int folder, const std::string& name) {
  return name.empty() ? FileId() : IdOfEntry(folder, name.c_str(), 0);
}

FileId IdOfOpen(int fd) { return IdOfEntry(fd, "", AT_EMPTY_PATH); }

bool NameHolds(int folder, const std::string& name, int fd) {
  return SameFile(IdOf(folder, name), IdOfOpen(fd));
}

// The only removal of a name the writer made. What the name holds is judged
// (ours) on a look at it, then moved by a rename that replaces nothing to a
// name of its own no one knows yet, looked at again there (the very file
// judged, its disk and inode), and only then removed: a classmate's program
// that exchanges the name with another, in a loop or at any moment, never
// makes the removal take the other file, which goes back under the name
// (where that is still free; else it stays, whole, under the new name).
// What stays open is the moment between the last look and the removal, a
// stat that no watcher is told of: a program would have to learn the new
// name from the rename's event and exchange it in that moment. A disk
// without such a rename gets the removal right after the first look.
bool RemoveOwn(int folder, const std::string& name, const std::function<bool(const FileId&)>& ours) {
  const FileId now = IdOf(folder, name);
  if (!now.exists || !ours(now)) return false;
  std::string aside;
  int moved = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    aside = OwnNameStem(name) + RandomPart() + ".gone";
    moved = g_FileSystemCalls.renameNoReplace(folder, name.c_str(), folder, aside.c_str());
    if (moved == 0 || errno != EEXIST) break;
  }
  if (moved != 0) return (errno == EINVAL || errno == ENOSYS) && ::unlinkat(folder, name.c_str(), 0) == 0;
  if (SameFile(IdOf(folder, aside), now)) return ::unlinkat(folder, aside.c_str(), 0) == 0;
  g_FileSystemCalls.renameNoReplace(folder, aside.c_str(), folder, name.c_str());
  return false;
}

bool RemoveOwn(int folder, const std::string& name, int fd) {
  const FileId held = IdOfOpen(fd);
  return RemoveOwn(folder, name, [&](const FileId& now) { return SameFile(now, held); });
}

// Whether a file the user wrote is open to no one else: only the user (and
// root) may have opened it, as it stands and at any time before. It is the
// user's, with no rights for anyone else, one link (no classmate's second
// name for it), and its rights and links unchanged since its last write
// (its ctime is its mtime): a file whose rights were once wider (a writer
// of an earlier version gave a scratch file its page's rights before its
// rename) may be held open by a classmate since, whatever its rights are
// now, and so may one that had a second link.
bool PrivateToUser(const FileId& id) { return UntouchedOwn(id) && (id.mode & 077) == 0; }

// Whether a file is the user's own, of one link, and neither moved nor
// given other rights or links since its last write (its ctime is its
// mtime; a rename changes a file's ctime).
bool UntouchedOwn(const FileId& id) {
  return id.exists && S_ISREG(id.mode) && id.owner == ::geteuid() && id.links == 1 &&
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
bool ParseId(std::string_view text, FileId& id, std::string_view* rest) {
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
}  // namespace datafile
