// The data root held open, and the walk by descriptors to a file's folder:
// from the root, or where the system starts a path not written below it,
// by the rules for the symbolic links on the way; and the matching of
// names ignoring case in the folders such a walk holds.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace fs = std::filesystem;

namespace {

// A folder held open for looking names up in it; O_PATH needs no right to
// read the folder, only to pass through it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A folder held open, with its disk and inode, which a descriptor keeps
// for as long as it is open.
struct HeldFolder {
  datafile::OpenFile folder;
  struct stat info = {};
};

// The folder named, opened and held; null (errno set) when it cannot be.
std::shared_ptr<const HeldFolder> HoldFolder(const std::string& name) {
  auto held = std::make_shared<HeldFolder>();
  held->folder = datafile::OpenFile(g_FileSystemCalls.openExisting(AT_FDCWD, name.c_str(), kFolderFlags));
  if (held->folder.fd < 0 || ::fstat(held->folder.fd, &held->info) != 0) return nullptr;
  return held;
}

// The data root as written, and the folder it named when it was first
// opened (at SetDataRoot, or at the first use of a root that could not be
// opened then): every walk to a path written below the root starts from
// this descriptor, so renaming or exchanging the root's folder, or a folder
// that holds it, never changes which folder the program's paths lead to.
struct HeldDataRoot {
  std::mutex lock;
  std::string name = ".";
  std::shared_ptr<const HeldFolder> folder;
};

// Never destroyed: a static object made before it (the running program's)
// may name another root or read a file as it ends, at any point of the
// program's exit.
HeldDataRoot& TheDataRoot() {
  static HeldDataRoot* const root = new HeldDataRoot;
  return *root;
}

}  // namespace

void SetDataRoot(const std::string& dir) {
  HeldDataRoot& root = TheDataRoot();
  const std::string name = dir.empty() ? "." : dir;
  auto folder = HoldFolder(name);
  const std::lock_guard<std::mutex> hold(root.lock);
  root.name = name;
  root.folder = std::move(folder);
}

const std::string& DataRoot() { return TheDataRoot().name; }

namespace datafile {

namespace {

// The data root's folder, held open; null (errno set) when it cannot be
// opened.
std::shared_ptr<const HeldFolder> DataRootFolder() {
  HeldDataRoot& root = TheDataRoot();
  const std::lock_guard<std::mutex> hold(root.lock);
  if (!root.folder) root.folder = HoldFolder(root.name);
  return root.folder;
}

}  // namespace

fs::path FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

namespace {

// A read of a folder's names kept while a SharedFolderReads lives: the
// folder (disk and inode) and its change and modification times before it
// was read, a guard besides the scope against a change that shows in them.
struct FolderRead {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec changed = {}, modified = {};
  std::vector<char> records;  // as the system gave them (dirent64)
};

// The scopes that live on this thread and the reads they keep, one per
// folder, made by the outermost scope and gone with it. Nothing here is
// destroyed with the thread: a scope may still begin or end after that, in
// a static object's destructor at the program's exit.
using KeptReads = std::vector<std::shared_ptr<const FolderRead>>;
struct SharedReads {
  int scopes = 0;
  KeptReads* kept = nullptr;
};
static_assert(std::is_trivially_destructible_v<SharedReads>, "used at any point of the exit");
thread_local SharedReads t_Shared;

constexpr size_t kReadRoom = 256 * 1024;

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void VisitRecords(const char* records, size_t size, const std::function<void(const char*)>& visit) {
  for (size_t at = 0; at < size;) {
    const auto* entry = reinterpret_cast<const dirent64*>(records + at);
    visit(entry->d_name);
    at += entry->d_reclen;
  }
}

// Reads the folder's names into a read to keep; null when the folder
// cannot be read whole (what was read is visited all the same).
std::shared_ptr<const FolderRead> ReadToKeep(int folder, const struct stat& info,
                                             const std::function<void(const char*)>& visit) {
  const OpenFile dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return nullptr;
  auto read = std::make_shared<FolderRead>();
  read->dev = info.st_dev;
  read->ino = info.st_ino;
  read->changed = info.st_ctim;
  read->modified = info.st_mtim;
  std::vector<char>& records = read->records;
  // A folder's size on the disk is about that of its records.
  records.reserve(static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + kReadRoom);
  size_t size = 0;
  long n = 0;
  do {
    records.resize(size + kReadRoom);
    n = g_FileSystemCalls.getdents(dir.fd, records.data() + size, kReadRoom);
    if (n > 0) size += static_cast<size_t>(n);
  } while (n > 0);
  records.resize(size);
  if (n == 0) return read;
  VisitRecords(records.data(), size, visit);
  return nullptr;
}

}  // namespace

void ForEachName(int folder, const std::function<void(const char*)>& visit) {
  SharedReads& shared = t_Shared;
  if (!shared.kept) {
    const OpenFile dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return;
    const std::unique_ptr<char[]> buffer(new char[kReadRoom]);
    for (long n; (n = g_FileSystemCalls.getdents(dir.fd, buffer.get(), kReadRoom)) > 0;)
      VisitRecords(buffer.get(), static_cast<size_t>(n), visit);
    return;
  }
  struct stat info;
  if (::fstat(folder, &info) != 0) return;
  KeptReads& kept = *shared.kept;
  const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& read) {
    return read->dev == info.st_dev && read->ino == info.st_ino;
  });
  // Held here: visit may look at another folder, which changes what is kept.
  std::shared_ptr<const FolderRead> read;
  if (same != kept.end() && SameTime((*same)->changed, info.st_ctim) &&
      SameTime((*same)->modified, info.st_mtim)) {
    read = *same;
  } else {
    if (same != kept.end()) kept.erase(same);
    read = ReadToKeep(folder, info, visit);
    if (!read) return;
    kept.push_back(read);
  }
  VisitRecords(read->records.data(), read->records.size(), visit);
}

void ForgetFolderReads() {
  if (t_Shared.kept) t_Shared.kept->clear();
}

namespace {

// The components of a path as written ("." and empty ones left out, ".."
// kept for the walk to follow as the system does).
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start && path.compare(start, end - start, ".") != 0)
      parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Whether path is written below the data root, its components then
// reduced to those below it. Only the two spellings count: nothing is
// asked of the system, so no name is read twice.
bool PartsBelowDataRoot(const std::string& path, std::vector<std::string>& parts) {
  const std::string& rootName = DataRoot();
  if (path.empty() || (path[0] == '/') != (!rootName.empty() && rootName[0] == '/')) return false;
  const std::vector<std::string> root = PartsOf(rootName);
  parts = PartsOf(path);
  if (parts.size() < root.size() || !std::equal(root.begin(), root.end(), parts.begin())) return false;
  parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(root.size()));
  return true;
}

bool TrustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// Whether someone but the user and root may make or exchange entries in the
// folder: its owner is another user, or its group or others may write it
// (with an ACL, the group bits are its mask, which any named entry that may
// write raises).
bool OthersMayWrite(const struct stat& folder) {
  return !TrustedOwner(folder.st_uid) || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool EqualNoCase(const char* a, const std::string& b) {
  for (size_t i = 0; i < b.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;  // also where a ends first
  }
  return a[b.size()] == '\0';
}

// A walk from folder to folder, each step one name looked up in the folder
// the walk holds open, never a path: once a step is taken, renaming or
// exchanging a folder on the way (for a link of someone else's) changes
// nothing of where the later steps lead, nor of where the file is then
// made, renamed and removed.
//
// Where it starts and which links it follows, inside the data root (from
// the moment it stands at the root's own folder, known by its disk and
// inode) and outside it, is the rule at the top of core/datafile.h. The
// link followed is the very one whose owner was looked at because it is
// opened as itself and its text read from that descriptor.
class Walk {
 public:
  // Starts at the data root's folder, checked. Returns 0 or the errno.
  int StartAtRoot() {
    const std::shared_ptr<const HeldFolder> root = DataRootFolder();
    if (!root) return errno;
    at_ = OpenFile(g_FileSystemCalls.openExisting(root->folder.fd, ".", kFolderFlags));
    if (at_.fd < 0) return errno;
    root_ = root->info;
    knowsRoot_ = checked_ = true;
    depth_ = 0;
    return 0;
  }

  // Starts outside the data root, knowing the root by its disk and inode (a
  // root that cannot be opened is never met): at the top folder "/" for an
  // absolute path, else at the working folder as the system holds it.
  // Returns 0 or the errno.
  int StartOutside(bool absolute) {
    const std::shared_ptr<const HeldFolder> root = DataRootFolder();
    knowsRoot_ = root != nullptr;
    if (root) root_ = root->info;
    at_ = OpenFile(g_FileSystemCalls.openExisting(AT_FDCWD, absolute ? "/" : ".", kFolderFlags));
    if (at_.fd < 0) return errno;
    depth_ = -1;
    Reenter();
    return 0;
  }

  // Walks the names (the next one at the back): every one a folder, or with
  // atName every one but the last, which names a file in the folder reached
  // (*name) and is, at a link, followed, refused or left to give way as
  // atName says.
  FileFailure Run(std::vector<std::string> todo, const LinkAtName* atName, std::string* name, int& error) {
    written_ = todo.size();
    for (;;) {
      while (todo.size() > (atName ? 1u : 0u)) {
        const std::string part = std::move(todo.back());
        const bool written = Pop(todo);
        const FileFailure why = Step(part, written, todo, error);
        if (why != FileFailure::None) return why;
      }
      if (!atName) break;
      // A link that leads to a folder ("/", "..") names no file.
      if (todo.empty() || todo.back() == "." || todo.back() == "..") return FileFailure::NotAFile;
      *name = todo.back();
      if (*atName == LinkAtName::Replace) break;
      struct stat info;
      const OpenFile link = OpenLink(*name, info);
      if (link.fd < 0) break;
      if (*atName == LinkAtName::Refuse) return FileFailure::Link;
      Pop(todo);
      const FileFailure why = FollowLink(link.fd, info, todo, error);
      if (why != FileFailure::None) return why;
    }
    return checked_ && depth_ < 0 ? leftBy_ : FileFailure::None;
  }

  // The folder the walk holds.
  int Folder() const { return at_.fd; }
  OpenFile Take() { return std::move(at_); }

 private:
  // Takes the next name off todo: true when it is one of the path as written,
  // not of a link's text (those lie above the path's names).
  bool Pop(std::vector<std::string>& todo) {
    todo.pop_back();
    const bool written = todo.size() < written_;
    if (written) written_ = todo.size();
    return written;
  }

  // Goes up out of the data root, by a ".." of the path as written (a name
  // outside the root) or of a link's text.
  void LeaveRoot(bool written) {
    if (checked_ && depth_ >= 0) leftBy_ = written ? FileFailure::BadName : FileFailure::Link;
    depth_ = -1;
  }

  FileFailure Step(const std::string& part, bool written, std::vector<std::string>& todo, int& error) {
    if (part.empty() || part == ".") return FileFailure::None;
    const bool up = part == "..";
    OpenFile next(g_FileSystemCalls.openExisting(at_.fd, part.c_str(), kFolderFlags | (up ? 0 : O_NOFOLLOW)));
    if (next.fd < 0) {
      error = errno;
      struct stat info;
      if (!up && (error == ENOTDIR || error == ELOOP)) {
        const OpenFile link = OpenLink(part, info);
        if (link.fd >= 0) {
          error = 0;
          return FollowLink(link.fd, info, todo, error);
        }
      }
      return FileFailureOf(error);
    }
    at_ = std::move(next);
    if (up && depth_ > 0)
      --depth_;
    else if (up)
      LeaveRoot(written);
    else if (depth_ >= 0)
      ++depth_;
    if (depth_ < 0) Reenter();
    return FileFailure::None;
  }

  // The entry name of the folder held, opened as itself when it is a
  // symbolic link (info then tells its owner); else no descriptor.
  OpenFile OpenLink(const std::string& name, struct stat& info) const {
    OpenFile link(g_FileSystemCalls.openExisting(at_.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (link.fd >= 0 && (::fstat(link.fd, &info) != 0 || !S_ISLNK(info.st_mode))) return OpenFile();
    return link;
  }

  // Takes the place of a link, opened as itself (OpenLink), in the folder
  // reached by what its text names.
  FileFailure FollowLink(int link, const struct stat& info, std::vector<std::string>& todo, int& error) {
    if (!MayFollow(info.st_uid)) return FileFailure::Link;
    if (++links_ > 40) return FileFailureOf(error = ELOOP);
    std::string text(PATH_MAX, '\0');
    const long n = g_FileSystemCalls.readlinkat(link, "", text.data(), text.size());
    if (n <= 0 || static_cast<size_t>(n) >= text.size()) return FileFailure::Link;
    text.resize(static_cast<size_t>(n));
    if (text[0] == '/') {
      at_ = OpenFile(g_FileSystemCalls.openExisting(AT_FDCWD, "/", kFolderFlags));
      if (at_.fd < 0) return FileFailureOf(error = errno);
      LeaveRoot(false);
      Reenter();
    }
    std::vector<std::string> pieces;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) pieces.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    todo.insert(todo.end(), pieces.rbegin(), pieces.rend());
    return FileFailure::None;
  }

  // Whether a link of owner's in the folder held may be followed (see the
  // class): only where no one but the user and root could have put it
  // there. Its owner alone does not tell that, since whoever may rename the
  // entries of a folder may move a link of the user's out of it into a
  // folder of theirs: so a link is followed in a folder only the user and
  // root may write, or, the user's or root's, in a folder with the sticky
  // bit that the user or root owns, where no one else may rename it.
  bool MayFollow(uid_t owner) const {
    struct stat folder;
    if (::fstat(at_.fd, &folder) != 0) return false;
    if (!OthersMayWrite(folder)) return !checked_ || TrustedOwner(owner);
    return TrustedOwner(owner) && (folder.st_mode & S_ISVTX) != 0 && TrustedOwner(folder.st_uid);
  }

  // Outside the data root, a walk that comes to the root's own folder is
  // inside it, and checked from then on.
  void Reenter() {
    struct stat info;
    if (knowsRoot_ && ::fstat(at_.fd, &info) == 0 && info.st_dev == root_.st_dev &&
        info.st_ino == root_.st_ino) {
      depth_ = 0;
      checked_ = true;
    }
  }

  bool checked_ = false;
  bool knowsRoot_ = false;
  OpenFile at_;
  struct stat root_ = {};
  int depth_ = -1;  // folders below the data root; -1 outside it
  int links_ = 0;
  size_t written_ = 0;  // the names of todo (from the first) that the path as written gives
  // Why a walk that is outside the data root once inside it is refused: it
  // left by a link, or by a ".." of the path as written.
  FileFailure leftBy_ = FileFailure::Link;
};

// Starts a walk to path, whose components it gives (the next one at the
// back): at the data root's folder for a path written below the root, else
// where the system would start it. Returns 0 or the errno.
int StartWalk(Walk& walk, const std::string& path, std::vector<std::string>& parts) {
  int error = 0;
  if (PartsBelowDataRoot(path, parts)) {
    error = walk.StartAtRoot();
  } else {
    parts = PartsOf(path);
    error = walk.StartOutside(!path.empty() && path[0] == '/');
  }
  std::reverse(parts.begin(), parts.end());
  return error;
}

// The name of the folder that matches name ignoring case: name itself when
// the folder holds it, else the first match of a read of the folder, else
// name as written (a file about to be made).
std::string NameIgnoringCase(int folder, const std::string& name) {
  struct stat info;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return name;
  std::string match;
  ForEachName(folder, [&](const char* entry) {
    if (match.empty() && EqualNoCase(entry, name)) match = entry;
  });
  return match.empty() ? name : match;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const std::string last = fs::path(path).filename().string();
  return last == "." || last == ".." ? "" : last;
}

// Walks to the folder of path and the name the file has in it, from the
// data root or where the system starts path (StartWalk): at the name, a link is followed,
// refused or left to give way as atName says. *error is the errno where
// one tells the failure.
FileFailure Locate(const std::string& path, LinkAtName atName, Place& place, int& error) {
  error = 0;
  if (FileNameOf(path).empty()) return FileFailure::BadName;
  Walk walk;
  std::vector<std::string> parts;
  error = StartWalk(walk, path, parts);
  if (error) return FileFailureOf(error);
  const FileFailure why = walk.Run(std::move(parts), &atName, &place.name, error);
  place.folder = walk.Take();
  return why;
}

// Walks to a folder as Locate walks to a file's.
FileFailure LocateFolder(const std::string& path, OpenFile& folder, int& error) {
  Walk walk;
  std::vector<std::string> parts;
  error = StartWalk(walk, path, parts);
  if (error) return FileFailureOf(error);
  const FileFailure why = walk.Run(std::move(parts), nullptr, nullptr, error);
  folder = walk.Take();
  return why;
}

std::string MatchBelowDataRoot(const std::vector<std::string>& parts) {
  fs::path path(DataRoot());
  Walk walk;
  bool walking = walk.StartAtRoot() == 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string name = walking ? NameIgnoringCase(walk.Folder(), parts[i]) : parts[i];
    path /= name;
    int error = 0;
    if (walking && i + 1 < parts.size())
      walking = walk.Run({name}, nullptr, nullptr, error) == FileFailure::None;
  }
  return path.string();
}

}  // namespace datafile

SharedFolderReads::SharedFolderReads() {
  datafile::SharedReads& shared = datafile::t_Shared;
  if (shared.scopes++ == 0) shared.kept = new datafile::KeptReads;
}

SharedFolderReads::~SharedFolderReads() {
  datafile::SharedReads& shared = datafile::t_Shared;
  if (--shared.scopes == 0) {
    delete shared.kept;
    shared.kept = nullptr;
  }
}
