#include "core/datafile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string g_DataRoot = ".";

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

}  // namespace

void SetDataRoot(const std::string& dir) { g_DataRoot = dir.empty() ? "." : dir; }

const std::string& DataRoot() { return g_DataRoot; }

std::string DataPath(const std::string& systemName) {
  std::string name = systemName;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name[0] == '/') return "";
  if (name.size() > 1 && name[1] == ':') return "";  // drive letters

  fs::path current(g_DataRoot);
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return "";
    fs::path exact = current / part;
    std::error_code ec;
    if (!fs::exists(exact, ec)) {
      // Match the component case-insensitively; keep it as written when
      // nothing matches (a file about to be created).
      for (fs::directory_iterator it(current, ec), last; !ec && it != last; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, part)) {
          exact = current / entry;
          break;
        }
      }
    }
    current = exact;
  }
  return current.string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

namespace {

// What a write does with a symbolic link at the file's name.
enum class LinkAtName {
  Follow,   // a data file: rewrites the file the link leads to, where it may
  Refuse,   // a file written only as a file of its own
  Replace,  // a name the user chose: the link gives way to the new file
};

fs::path FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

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

// The components of path below the data root, as written ("." and empty
// ones left out, ".." kept for the walk to follow as the system does);
// false when path does not lie below the root as written (a file the user
// picked elsewhere).
bool PartsBelowDataRoot(const std::string& path, std::vector<std::string>& parts) {
  std::error_code ec;
  const fs::path file = fs::absolute(path, ec);
  if (ec) return false;
  const fs::path root = fs::absolute(g_DataRoot, ec);
  if (ec) return false;
  auto names = [](const fs::path& p) {
    std::vector<std::string> out;
    for (const fs::path& part : p) {
      const std::string name = part.string();
      if (!name.empty() && name != ".") out.push_back(name);
    }
    return out;
  };
  const std::vector<std::string> rootNames = names(root);
  parts = names(file);
  if (parts.size() <= rootNames.size() || !std::equal(rootNames.begin(), rootNames.end(), parts.begin()))
    return false;
  parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(rootNames.size()));
  return true;
}

bool TrustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// A folder held open for looking names up in it; O_PATH needs no right to
// read the folder, only to pass through it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A walk from folder to folder, each step one name looked up in the folder
// the walk holds open, never a path: once a step is taken, renaming or
// exchanging a folder on the way (for a link of someone else's) changes
// nothing of where the later steps lead, nor of where the file is then
// made, renamed and removed.
//
// A checked walk (a file below the data root) starts at the data root,
// which may be reached through a link; below it, a symbolic link is
// followed only when it belongs to the user running the program (or root),
// and the walk must end inside the data root. An unchecked walk (a file
// elsewhere) follows links as the system does.
class Walk {
 public:
  explicit Walk(bool checked) : checked_(checked) {}

  // Starts at the folder named path (the data root for a checked walk).
  // Returns 0 or the errno.
  int Start(const std::string& path) {
    at_ = OpenFile(::open(path.c_str(), kFolderFlags));
    if (at_.fd < 0) return errno;
    if (checked_ && ::fstat(at_.fd, &root_) != 0) return errno;
    depth_ = 0;
    return 0;
  }

  // Walks the names (the next one at the back): every one a folder, or with
  // atName every one but the last, which names a file in the folder reached
  // (*name) and is, at a link, followed, refused or left to give way as
  // atName says.
  FileFailure Run(std::vector<std::string> todo, const LinkAtName* atName, std::string* name, int& error) {
    for (;;) {
      while (todo.size() > (atName ? 1u : 0u)) {
        const std::string part = std::move(todo.back());
        todo.pop_back();
        const FileFailure why = Step(part, todo, error);
        if (why != FileFailure::None) return why;
      }
      if (!atName) break;
      // A link that leads to a folder ("/", "..") names no file.
      if (todo.empty() || todo.back() == "." || todo.back() == "..") return FileFailure::NotAFile;
      *name = todo.back();
      struct stat info;
      if (*atName == LinkAtName::Replace ||
          ::fstatat(at_.fd, name->c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
        break;
      if (*atName == LinkAtName::Refuse) return FileFailure::Link;
      todo.pop_back();
      const FileFailure why = FollowLink(*name, info, todo, error);
      if (why != FileFailure::None) return why;
    }
    return checked_ && depth_ < 0 ? FileFailure::Link : FileFailure::None;
  }

  // The folder the walk reached.
  OpenFile Take() { return std::move(at_); }

 private:
  FileFailure Step(const std::string& part, std::vector<std::string>& todo, int& error) {
    if (part.empty() || part == ".") return FileFailure::None;
    const bool up = part == "..";
    OpenFile next(::openat(at_.fd, part.c_str(), kFolderFlags | (up ? 0 : O_NOFOLLOW)));
    if (next.fd < 0) {
      error = errno;
      struct stat info;
      if (!up && (error == ENOTDIR || error == ELOOP) &&
          ::fstatat(at_.fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        error = 0;
        return FollowLink(part, info, todo, error);
      }
      return FileFailureOf(error);
    }
    at_ = std::move(next);
    if (up)
      depth_ = depth_ > 0 ? depth_ - 1 : -1;
    else if (depth_ >= 0)
      ++depth_;
    if (depth_ < 0) Reenter();
    return FileFailure::None;
  }

  // Takes the place of the link name in the folder reached by what its
  // text names.
  FileFailure FollowLink(const std::string& name, const struct stat& link, std::vector<std::string>& todo,
                         int& error) {
    if (checked_ && !TrustedOwner(link.st_uid)) return FileFailure::Link;
    if (++links_ > 40) return FileFailureOf(error = ELOOP);
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(at_.fd, name.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<size_t>(n) >= text.size()) return FileFailure::Link;
    text.resize(static_cast<size_t>(n));
    if (text[0] == '/') {
      at_ = OpenFile(::open("/", kFolderFlags));
      if (at_.fd < 0) return FileFailureOf(error = errno);
      depth_ = -1;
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

  // Outside the data root, a walk that comes to the root's own folder is
  // inside again.
  void Reenter() {
    struct stat info;
    if (checked_ && ::fstat(at_.fd, &info) == 0 && info.st_dev == root_.st_dev && info.st_ino == root_.st_ino)
      depth_ = 0;
  }

  bool checked_;
  OpenFile at_;
  struct stat root_ = {};
  int depth_ = 0;  // folders below the data root; -1 outside it
  int links_ = 0;
};

// Where a file is: its folder, held open, and its name in it.
struct Place {
  OpenFile folder;
  std::string name;
};

// Walks to the folder of path and the name the file has in it: below the
// data root from the root, as a checked walk (at the name, a link is
// followed, refused or left to give way as atName says); elsewhere from
// the folder named, as the system finds it. *error is the errno where one
// tells the failure.
FileFailure Locate(const std::string& path, LinkAtName atName, Place& place, int& error) {
  error = 0;
  const std::string last = fs::path(path).filename().string();
  if (path.empty() || last.empty() || last == "." || last == "..") return FileFailure::BadName;
  std::vector<std::string> parts;
  const bool below = PartsBelowDataRoot(path, parts);
  Walk walk(below);
  error = walk.Start(below ? g_DataRoot : FolderOf(path).string());
  if (error) return FileFailureOf(error);
  if (!below) parts = {last};
  std::reverse(parts.begin(), parts.end());
  const FileFailure why = walk.Run(std::move(parts), &atName, &place.name, error);
  place.folder = walk.Take();
  return why;
}

// Walks to a folder as Locate walks to a file's.
FileFailure LocateFolder(const std::string& path, OpenFile& folder) {
  std::vector<std::string> parts;
  const bool below = PartsBelowDataRoot(path, parts);
  Walk walk(below);
  int error = walk.Start(below ? g_DataRoot : path);
  if (error) return FileFailureOf(error);
  std::reverse(parts.begin(), parts.end());
  const FileFailure why = below ? walk.Run(std::move(parts), nullptr, nullptr, error) : FileFailure::None;
  folder = walk.Take();
  return why;
}

long SystemRead(int fd, void* buffer, unsigned long count) { return ::read(fd, buffer, count); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::renameat(fromFolder, from, toFolder, to);
}
int SystemOpenAt(int folder, const char* name, int flags, unsigned mode) {
  return ::openat(folder, name, flags, static_cast<mode_t>(mode));
}

const FileSystemCalls kSystemCalls = {SystemRead, SystemFsync, SystemRenameAt, SystemOpenAt};

// A descriptor of a file just opened, when it is a regular file; else -1
// (closed), with why NotAFile. *size is its size.
int RegularOnly(int fd, ReadStatus& status, FileFailure& why, size_t* size) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    status = ReadStatus::Failed;
    why = FileFailure::NotAFile;
    return -1;
  }
  if (size) *size = static_cast<size_t>(info.st_size);
  return fd;
}

// Opens the file name of folder to read it, as OpenRegularFileForReading
// opens one below the data root: a link at the name is refused.
int OpenRegularFileAt(int folder, const std::string& name, ReadStatus& status, FileFailure& why,
                      size_t* size) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    why = errno == ENOENT ? FileFailure::None : errno == ELOOP ? FileFailure::Link : FileFailureOf(errno);
    return -1;
  }
  return RegularOnly(fd, status, why, size);
}

// The whole content of a regular file, read straight into memory sized from
// fstat, so that a large file costs one allocation and no copies. open(status,
// why, size) opens it and tells its size; grow(n, kept) gives memory for at
// least n bytes whose first kept bytes are those read so far; size becomes
// the count read (0 unless the whole file was read) and why tells why it
// failed. One byte more than the file lets the end show as a read of
// nothing; a file that grew since fstat still reads whole, the memory
// doubling as it fills.
template <class Open, class Grow>
ReadStatus ReadWholeFile(Open open, Grow grow, size_t& size, FileFailure& why) {
  size = 0;
  why = FileFailure::None;
  ReadStatus status = ReadStatus::Read;
  size_t room = 0;
  const int fd = open(status, why, &room);
  if (fd < 0) return status;
  ++room;
  size_t got = 0;
  char* memory = grow(room, got);
  while (status == ReadStatus::Read) {
    if (got == room) memory = grow(room *= 2, got);
    long n = g_FileSystemCalls.read(fd, memory + got, room - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = ReadStatus::Failed;
      why = FileFailureOf(errno);
    }
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (status == ReadStatus::Read) size = got;
  return status;
}

// Opens path as OpenRegularFileForReading does; no name is a bad one.
auto OpenPath(const std::string& path) {
  return [&path](ReadStatus& status, FileFailure& why, size_t* size) {
    if (!path.empty()) return OpenRegularFileForReading(path, status, why, size);
    status = ReadStatus::Failed;
    why = FileFailure::BadName;
    return -1;
  };
}

template <class Open>
ReadStatus ReadWholeFile(Open open, std::string& bytes, FileFailure& why) {
  size_t size = 0;
  ReadStatus status = ReadWholeFile(
      open,
      [&](size_t n, size_t) {
        bytes.resize(n);
        return bytes.data();
      },
      size, why);
  bytes.resize(size);
  return status;
}

// Reads the whole file name of folder, as OpenRegularFileAt opens it.
ReadStatus ReadFileAt(int folder, const std::string& name, std::string& bytes, FileFailure& why) {
  return ReadWholeFile([&](ReadStatus& status, FileFailure& failure,
                           size_t* size) { return OpenRegularFileAt(folder, name, status, failure, size); },
                       bytes, why);
}

}  // namespace

FileSystemCalls g_FileSystemCalls = kSystemCalls;

int OpenRegularFileForReading(const std::string& path, ReadStatus& status, FileFailure& why, size_t* size) {
  why = FileFailure::None;
  std::vector<std::string> parts;
  if (PartsBelowDataRoot(path, parts)) {
    // Below the data root, the file is opened in the folder the walk holds,
    // so no link planted on its way since counts.
    Place place;
    int error = 0;
    why = Locate(path, LinkAtName::Follow, place, error);
    if (why == FileFailure::None) return OpenRegularFileAt(place.folder.fd, place.name, status, why, size);
    // A missing file is an empty one; a missing folder is told apart, as
    // no file can be written there either.
    status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      status = ReadStatus::Missing;
      const fs::path folder = fs::path(path).parent_path();
      std::error_code ec;
      if (!fs::is_directory(folder.empty() ? fs::path(".") : folder, ec)) why = FileFailure::NoFolder;
    } else {
      status = ReadStatus::Failed;
      why = FileFailureOf(errno);
    }
    return -1;
  }
  return RegularOnly(fd, status, why, size);
}

FileFailure FileFailureOf(int errorNumber) {
  switch (errorNumber) {
    case 0: return FileFailure::None;
    case EACCES:
    case EPERM: return FileFailure::NoPermission;
    case EROFS: return FileFailure::ReadOnly;
    case ENOSPC:
    case EDQUOT: return FileFailure::DiskFull;
    case EISDIR:
    case ENXIO:
    case ENODEV: return FileFailure::NotAFile;
    case ENOENT:
    case ENOTDIR: return FileFailure::NoFolder;
    case ENAMETOOLONG: return FileFailure::BadName;
    case EIO: return FileFailure::DiskError;
    default: return FileFailure::Other;
  }
}

const FileSystemCalls& DefaultFileSystemCalls() { return kSystemCalls; }

LineWalker::LineWalker(std::string_view bytes, std::size_t pos)
    : bytes_(bytes), pos_(pos), end_(bytes.find('\n') == std::string_view::npos ? '\r' : '\n') {}

bool LineWalker::Next(std::string_view& line) {
  if (pos_ >= bytes_.size()) return false;
  const void* at = std::memchr(bytes_.data() + pos_, end_, bytes_.size() - pos_);
  const size_t end = at ? static_cast<size_t>(static_cast<const char*>(at) - bytes_.data()) : bytes_.size();
  line = bytes_.substr(pos_, end - pos_);
  // The CR of CR LF, and a CR that the text ends with, belong to the line end.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos_ = at ? end + 1 : end;
  return true;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  LineWalker walker(bytes);
  for (std::string_view line; walker.Next(line);) lines.emplace_back(line);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) (bytes += line) += "\r\n";
  return bytes;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, ReadStatus* status,
               FileFailure* why) {
  lines.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes, status, why)) return false;
  lines = SplitLines(bytes);
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, ReadStatus* status, FileFailure* why) {
  FileFailure failure = FileFailure::None;
  const ReadStatus result = ReadWholeFile(OpenPath(path), bytes, failure);
  if (status) *status = result;
  if (why) *why = failure;
  return result == ReadStatus::Read;
}

bool ReadFileBytes(const std::string& path, FileReadBuffer& buffer, FileFailure* why) {
  auto grow = [&](size_t n, size_t kept) {
    if (n > buffer.capacity_) {
      // Uncleared memory: the read fills what is used.
      std::unique_ptr<char[]> larger(new char[n]);
      std::copy(buffer.data_.get(), buffer.data_.get() + kept, larger.get());
      buffer.data_ = std::move(larger);
      buffer.capacity_ = n;
    }
    return buffer.data_.get();
  };
  buffer.size_ = 0;
  FileFailure failure = FileFailure::None;
  const ReadStatus result = ReadWholeFile(OpenPath(path), grow, buffer.size_, failure);
  if (why) *why = failure;
  return result == ReadStatus::Read;
}

namespace {

// What the writer leaves beside the files it writes, each under a name of
// its own: a scratch file "." + name + ".<random>.tmp", a backup of a file
// of a set "." + name + ".<random>.old", and the trace of a set on its way
// ".valdro-set.<random>.redo"; the scratch files and backups of a set carry
// the random part of its trace. A set being put back says so in its trace's
// last line; a trace that earlier writers renamed to ".undo" for it is read
// as going back too.
// Every name is one of the folder the write walked to (Locate), which it
// holds open: each file is made, renamed and removed in that folder.
constexpr char kScratchEnd[] = ".tmp";
constexpr char kBackupEnd[] = ".old";
constexpr char kTraceBase[] = "valdro-set";
constexpr char kTraceForward[] = ".redo";
constexpr char kTraceBack[] = ".undo";
constexpr char kTraceEnd[] = "end";
constexpr char kTraceGoesBack[] = "back";

constexpr size_t kRandomSize = 8;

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

// The start of every name the writer gives beside the file named base.
std::string OwnNameStem(const std::string& base) {
  // A long name is cut so that the name stays one the disk takes.
  return "." + base.substr(0, 200) + ".";
}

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

// Creates a new regular file for writing in the folder; a name that exists,
// a symbolic link or a pipe included, is never opened. A file that is to
// take the place of one that exists is born open to the user alone (0600,
// which also masks whatever a default ACL of the folder would grant),
// whatever the umask: it gets the rights of the file it replaces afterwards
// (GiveRights), so that no one who may not open that file opens this one
// in the meantime and keeps the descriptor.
int CreateNewFile(int folder, const std::string& name, int& fd, bool replacing) {
  fd = g_FileSystemCalls.openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                replacing ? 0600 : 0666);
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
int WriteAndFlush(int fd, std::string_view bytes, bool keepOpen = false) {
  int error = WriteAll(fd, bytes);
  if (!error && g_FileSystemCalls.fsync(fd) != 0) error = ErrnoOr(EIO);
  if (!keepOpen && ::close(fd) != 0 && !error) error = ErrnoOr(EIO);
  return error;
}

bool Exists(int folder, const std::string& name) {
  struct stat info;
  return !name.empty() && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

void Remove(int folder, const std::string& name) {
  if (!name.empty()) ::unlinkat(folder, name.c_str(), 0);
}

int RenameIn(int folder, const std::string& from, const std::string& to) {
  return g_FileSystemCalls.renameat(folder, from.c_str(), folder, to.c_str());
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
  const OpenFile dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return names;
  constexpr size_t kRoom = 256 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kRoom]);
  for (ssize_t n; (n = ::getdents64(dir.fd, buffer.get(), kRoom)) > 0;)
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
      if (std::strncmp(entry->d_name, start.c_str(), start.size()) == 0) names.emplace_back(entry->d_name);
      at += entry->d_reclen;
    }
  return names;
}

// The extended attribute in which the system keeps a file's access ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// What a directory entry is: its disk and inode, and the size and time of
// the last write of what it holds; no file at all when exists is false.
struct FileId {
  bool exists = false;
  unsigned long long dev = 0, ino = 0, size = 0;
  long long seconds = 0, nanoseconds = 0;
  bool operator==(const FileId& other) const {
    return exists == other.exists && dev == other.dev && ino == other.ino && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
  }
};

FileId IdOf(int folder, const std::string& name) {
  FileId id;
  struct stat info;
  if (name.empty() || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return id;
  id.exists = true;
  id.dev = info.st_dev;
  id.ino = info.st_ino;
  id.size = static_cast<unsigned long long>(info.st_size);
  id.seconds = info.st_mtim.tv_sec;
  id.nanoseconds = info.st_mtim.tv_nsec;
  return id;
}

// An id as a line of a trace: "-" for no file, else five numbers.
std::string IdText(const FileId& id) {
  if (!id.exists) return "-";
  return std::to_string(id.dev) + " " + std::to_string(id.ino) + " " + std::to_string(id.size) + " " +
         std::to_string(id.seconds) + " " + std::to_string(id.nanoseconds);
}

bool ParseId(const std::string& text, FileId& id) {
  id = FileId();
  if (text == "-") return true;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  auto number = [&](auto& value, bool last) {
    const std::from_chars_result read = std::from_chars(at, end, value);
    if (read.ec != std::errc() || read.ptr == at) return false;
    at = read.ptr;
    if (last) return at == end;
    if (at == end || *at != ' ') return false;
    ++at;
    return true;
  };
  id.exists = number(id.dev, false) && number(id.ino, false) && number(id.size, false) &&
              number(id.seconds, false) && number(id.nanoseconds, true);
  return id.exists;
}

// One file of a write on its way: its scratch file written and flushed,
// waiting for the rename. The names are the folder's the write holds.
struct StagedFile {
  std::string shown;     // the file as the caller named it, for messages
  std::string target;    // the file replaced (a symbolic link's file)
  std::string scratch;   // the scratch file beside it
  std::string backup;    // a file of a set: its earlier content, until the set stands
  bool existed = false;  // the target was there before
  // Its rights, which the new file gets: its permission bits, its group and
  // its access ACL ("" for none).
  mode_t mode = 0;
  gid_t group = 0;
  std::string acl;
  // The scratch file, held open and locked until the write is over, so that
  // no other instance takes it for a killed writer's.
  std::shared_ptr<OpenFile> lock;
  // A file of a set: what the target was when the set began, what its
  // scratch file is (the target once replaced), and what its backup is.
  FileId before, after, kept;
};

// A file to write, and what it held when it was read (null: not checked).
struct FileRef {
  const std::string& path;
  std::string_view bytes;
  const std::string* asRead;
  LinkAtName atLink;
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
    return Fail(errorNumber ? FileFailureOf(errorNumber) : FileFailure::Other,
                reason + ": " + std::strerror(errorNumber ? errorNumber : EIO));
  }
  // Names the file of a set that the first failure concerns, when it
  // concerns one file (a link of its name, a file that cannot be staged).
  bool Blame(const std::string& path) {
    if (path_.empty()) path_ = path;
    return false;
  }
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
};

// Walks to the folder of a file to write (Locate); false, with the
// failure, when the walk is refused or fails.
bool LocateToWrite(const FileRef& file, Place& place, WriteFailure& failure) {
  int error = 0;
  const FileFailure why = Locate(file.path, file.atLink, place, error);
  if (why == FileFailure::None) return true;
  if (why == FileFailure::Link) return failure.Fail(why, "may not follow the links to " + file.path);
  if (why == FileFailure::BadName) return failure.Fail(why, "bad file name");
  if (why == FileFailure::NotAFile) return failure.Fail(why, file.path + " is not a regular file");
  return failure.FailErrno(error, "cannot reach the folder of " + file.path);
}

bool IsRandomChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A writer makes its scratch file and locks it at once; one made this short
// a time ago may still be on its way to the lock.
constexpr int kScratchYoungSeconds = 10;

// Removes the scratch files of target that this user's writers left when they
// were killed: regular files of exactly the scratch name form, with one link,
// owned by the user, that no running writer holds locked.
void RemoveLeftoverScratch(int folder, const std::string& target) {
  const std::string stem = OwnNameStem(target);
  const size_t size = stem.size() + kRandomSize + std::strlen(kScratchEnd);
  const std::time_t youngSince =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - kScratchYoungSeconds;
  for (const std::string& name : NamesStartingWith(folder, stem)) {
    if (name.size() != size || name.compare(stem.size() + kRandomSize, std::string::npos, kScratchEnd) != 0)
      continue;
    const auto random = name.begin() + static_cast<std::ptrdiff_t>(stem.size());
    if (!std::all_of(random, random + kRandomSize, IsRandomChar)) continue;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    OpenFile file(::openat(folder, name.c_str(), O_RDONLY | flags));
    if (file.fd < 0 && errno == EACCES) file = OpenFile(::openat(folder, name.c_str(), O_WRONLY | flags));
    struct stat info, named;
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        info.st_uid != ::geteuid() || info.st_mtime > youngSince || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
      continue;
    // Removed while locked, and only while the name still names this file.
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == info.st_dev &&
        named.st_ino == info.st_ino)
      Remove(folder, name);
  }
}

// Reads the rights of the file a write replaces: its permission bits (never
// a set-id or sticky bit: a rewrite gives no one new rights), its group and
// its access ACL. Returns 0 or the errno.
int ReadRights(int folder, StagedFile& file) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  OpenFile old(::openat(folder, file.target.c_str(), O_RDONLY | flags));
  if (old.fd < 0 && errno == EACCES) old = OpenFile(::openat(folder, file.target.c_str(), O_WRONLY | flags));
  struct stat info;
  if (old.fd < 0 || ::fstat(old.fd, &info) != 0) return ErrnoOr(EIO);
  if (!S_ISREG(info.st_mode)) return ENXIO;
  file.mode = info.st_mode & 0777;
  file.group = info.st_gid;
  file.acl.resize(XATTR_SIZE_MAX);
  const ssize_t size = ::fgetxattr(old.fd, kAccessAcl, file.acl.data(), file.acl.size());
  file.acl.resize(size < 0 ? 0 : static_cast<size_t>(size));
  return size >= 0 || errno == ENODATA || errno == ENOTSUP ? 0 : ErrnoOr(EIO);
}

// Gives a file the writer made (born 0600, CreateNewFile) the rights of the
// file it stands for, narrowest first: the file's group, so that those who
// could read it still can (where the user may not give it that group, the
// group it got has no rights to it); the file's access ACL, or none where
// the file has none (not the default one of the folder, which the new file
// may have taken); then the permission bits. Returns 0 or the errno.
int GiveRights(int fd, StagedFile& file) {
  if (::fchown(fd, static_cast<uid_t>(-1), file.group) != 0) file.mode &= ~static_cast<mode_t>(070);
  if (!file.acl.empty()) {
    if (::fsetxattr(fd, kAccessAcl, file.acl.data(), file.acl.size(), 0) != 0) return ErrnoOr(EPERM);
  } else if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
    return ErrnoOr(EPERM);
  }
  return ::fchmod(fd, file.mode) == 0 ? 0 : ErrnoOr(EPERM);
}

// Checks the target (staged.target in the folder), writes the bytes into a
// new scratch file beside it and flushes it to the disk; the scratch file
// stays open and locked (staged.lock). On failure no scratch file is left.
// With sweep, the scratch files killed writers left of the file go first.
bool StageFile(const FileRef& file, int folder, StagedFile& staged, WriteFailure& failure,
               bool sweep = false) {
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
    const int error = ReadRights(folder, staged);
    if (error) return failure.FailErrno(error, "cannot read the rights of " + file.path);
  }
  if (sweep) RemoveLeftoverScratch(folder, target);
  auto held = std::make_shared<OpenFile>();
  int& fd = held->fd;
  // A file of a set comes with the scratch name its trace lists.
  int error = !staged.scratch.empty()
                  ? CreateNewFile(folder, staged.scratch, fd, exists)
                  : MakeUniqueName(target, kScratchEnd, staged.scratch, [&](const std::string& name) {
                      return CreateNewFile(folder, name, fd, exists);
                    });
  if (error) return failure.FailErrno(error, "cannot create a scratch file beside " + file.path);
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (exists) error = GiveRights(fd, staged);
  if (!error) error = WriteAndFlush(fd, file.bytes, true);
  if (!error) {
    staged.lock = std::move(held);
    return true;
  }
  Remove(folder, staged.scratch);  // before the lock goes
  staged.scratch.clear();
  return failure.FailErrno(error, "cannot write a scratch file beside " + file.path);
}

// Keeps the earlier content of a file of a set under its backup name: a
// second link to it, or a copy where the disk has no links.
bool BackUp(int folder, StagedFile& file, WriteFailure& failure) {
  int error = ::linkat(folder, file.target.c_str(), folder, file.backup.c_str(), 0) == 0 ? 0 : errno;
  if (error && error != EEXIST) {
    std::string bytes;
    FileFailure readWhy = FileFailure::None;
    if (ReadFileAt(folder, file.target, bytes, readWhy) != ReadStatus::Read)
      return failure.Fail(readWhy, "cannot read " + file.shown);
    int fd = -1;
    error = CreateNewFile(folder, file.backup, fd, true);
    if (!error && (error = GiveRights(fd, file)) != 0) {
      ::close(fd);
    } else if (!error) {
      error = WriteAndFlush(fd, bytes);
    }
    if (error && error != EEXIST) Remove(folder, file.backup);
  }
  return !error || failure.FailErrno(error, "cannot keep the earlier " + file.shown);
}

// Takes a set forward: every scratch file still there takes its file's
// place, in order; then the backups and the trace go. When a rename fails,
// everything stays and false is returned.
bool CompleteSet(int folder, const std::vector<StagedFile>& files, const std::string& trace,
                 WriteFailure* failure) {
  for (const StagedFile& file : files) {
    if (!Exists(folder, file.scratch)) continue;  // already in place
    if (RenameIn(folder, file.scratch, file.target) != 0) {
      const int error = errno;
      if (failure) failure->FailErrno(error, "cannot replace " + file.shown);
      return false;
    }
  }
  SyncFolder(folder);
  for (const StagedFile& file : files) Remove(folder, file.backup);
  Remove(folder, trace);
  return true;
}

// What a file of a set holds now, by what its trace says the file was,
// became and was kept as.
enum class Holds {
  Old,    // its earlier content (never replaced, or put back); no file when there was none
  New,    // the set's new content
  Other,  // what someone else wrote there, or nothing where there was a file
};

Holds HoldsOf(const StagedFile& file, const FileId& now) {
  if (now == file.after) return Holds::New;
  if (now == file.before || (file.kept.exists && now == file.kept)) return Holds::Old;
  return Holds::Other;
}

// Which way a set whose trace is whole can still end whole.
struct SetState {
  // Every file holds its new content, or its old one beside its scratch
  // file as it was made.
  bool forward = true;
  // Every file holds its old content, or its new one beside its backup as
  // it was made (or had no earlier content).
  bool back = true;
  // A backup is the only copy of a file's earlier content: its file holds
  // the new content, or someone removed it.
  bool onlyCopy = false;
};

SetState StateOf(int folder, const std::vector<StagedFile>& files) {
  SetState state;
  for (const StagedFile& file : files) {
    const FileId now = IdOf(folder, file.target);
    const FileId backup = IdOf(folder, file.backup);
    switch (HoldsOf(file, now)) {
      case Holds::Old: state.forward = state.forward && IdOf(folder, file.scratch) == file.after; break;
      case Holds::New:
        state.back = state.back && (!file.before.exists || (backup.exists && backup == file.kept));
        state.onlyCopy = state.onlyCopy || backup.exists;
        break;
      case Holds::Other:
        state.forward = state.back = false;
        state.onlyCopy = state.onlyCopy || (backup.exists && !now.exists);
        break;
    }
  }
  return state;
}

// Puts a set back: first every scratch file goes, so that the set can no
// longer go forward; then each file that holds the new content gets its
// backup back, or goes when there was none before. Once every file holds its
// earlier content again, the backups (copies of it then) and the trace go;
// a rename that fails leaves them for the next try.
void UndoSet(int folder, const std::vector<StagedFile>& files, const std::string& trace) {
  for (const StagedFile& file : files) Remove(folder, file.scratch);
  bool whole = true;
  for (const StagedFile& file : files) {
    if (HoldsOf(file, IdOf(folder, file.target)) != Holds::New) continue;
    if (!file.before.exists)
      Remove(folder, file.target);
    else if (RenameIn(folder, file.backup, file.target) != 0)
      whole = false;
  }
  SyncFolder(folder);
  if (!whole) return;
  for (const StagedFile& file : files) Remove(folder, file.backup);
  Remove(folder, trace);
}

// Removes what a set made beside its files: its scratch files, its backups
// and its trace.
void DropSet(int folder, const std::vector<StagedFile>& files, const std::string& trace) {
  for (const StagedFile& file : files) {
    Remove(folder, file.scratch);
    Remove(folder, file.backup);
  }
  Remove(folder, trace);
}

// Adds to a trace, after the size bytes of whole lines it holds (a line cut
// short gives way), the line that says its set goes back, flushed to the
// disk.
void RecordGoingBack(int fd, off_t size) {
  if (::ftruncate(fd, size) == 0 && ::lseek(fd, size, SEEK_SET) == size)
    WriteAndFlush(fd, JoinLines({kTraceGoesBack}), true);
}

// Ends a set whose trace (fd, size bytes of whole lines) is whole. A set
// whose trace says it is on its way (forward) goes forward while every file
// allows it; otherwise it goes back, and its trace says so before anything
// is put back, so that a set once going back (one reported as failed among
// them) is never taken forward later. A set that can end whole neither way (someone else wrote or
// removed one of its files since) loses its scratch files, backups and
// trace, unless a backup is the only copy of a file's earlier content: then
// everything stays as it is.
void EndSet(int folder, const std::vector<StagedFile>& files, const std::string& trace, int fd, off_t size,
            bool forward) {
  const SetState state = StateOf(folder, files);
  if (forward && state.forward) {
    CompleteSet(folder, files, trace, nullptr);
  } else if (state.back) {
    if (forward) RecordGoingBack(fd, size);
    UndoSet(folder, files, trace);
  } else if (!state.onlyCopy) {
    DropSet(folder, files, trace);
  }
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

// The names of a set's scratch file and backup, which carry the random part
// of its trace's name.
std::string SetFileName(const std::string& target, const std::string& random, const char* end) {
  return "." + target + "." + random + end;
}

void FinishInterruptedWritesIn(int folder);

// Writes a set of files of one folder. Nothing is made before the set's
// trace, created private and locked: it lists first every name the set will
// make and what each file was when the set began, then, once every scratch
// file and backup stands, what each file becomes. Only then are the files
// renamed, so a set stopped at any point leaves nothing that its trace does
// not name. The trace's lines: the number of files; for each file its name,
// its scratch file's, its backup's ("" when there was no file) and the
// file's id (IdText); for each file the ids of its scratch file and backup;
// "end"; and "back" once the set goes back.
bool WriteSet(const std::vector<FileRef>& files, WriteFailure& failure) {
  // Every file's folder passes before anything is read, made or removed in
  // it; the files are written only as files of their own.
  std::vector<Place> places(files.size());
  struct stat first, info;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!LocateToWrite(files[i], places[i], failure)) {
      // A link at a page's name concerns that page; a folder refused, the set.
      struct stat link;
      const Place& place = places[i];
      const bool atName = !place.name.empty() &&
                          ::fstatat(place.folder.fd, place.name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(link.st_mode);
      return atName && failure.Blame(files[i].path);
    }
    if (::fstat(places[i].folder.fd, i == 0 ? &first : &info) != 0)
      return failure.FailErrno(errno, "cannot reach the folder of " + files[i].path);
    if (i > 0 && (info.st_dev != first.st_dev || info.st_ino != first.st_ino))
      return failure.Fail(FileFailure::BadName, "the files of a set lie in different folders");
  }
  const int folder = places[0].folder.fd;
  const std::string shownFolder = FolderOf(files[0].path).string();
  // A set that an earlier run left unfinished here is finished (or
  // dropped) first, so that nothing of it outlives this one.
  FinishInterruptedWritesIn(folder);

  OpenFile trace;
  std::string traceName;
  int error = MakeUniqueName(kTraceBase, kTraceForward, traceName,
                             [&](const std::string& name) { return CreateTrace(folder, name, trace.fd); });
  if (error) return failure.FailErrno(error, "cannot create a file in " + shownFolder);
  const std::string random = traceName.substr(
      TracePrefix().size(), traceName.size() - TracePrefix().size() - std::strlen(kTraceForward));

  std::vector<StagedFile> staged(files.size());
  auto drop = [&] {
    DropSet(folder, staged, traceName);
    return false;
  };
  std::vector<std::string> lines = {std::to_string(files.size())};
  for (size_t i = 0; i < files.size(); ++i) {
    StagedFile& file = staged[i];
    const std::string& name = places[i].name;
    file.target = name;
    file.before = IdOf(folder, name);
    file.scratch = SetFileName(name, random, kScratchEnd);
    if (file.before.exists) file.backup = SetFileName(name, random, kBackupEnd);
    lines.insert(lines.end(), {name, file.scratch, file.backup, IdText(file.before)});
  }
  std::string bytes = JoinLines(lines);
  error = WriteAll(trace.fd, bytes);
  if (error) {
    failure.FailErrno(error, "cannot write a file in " + shownFolder);
    return drop();
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (!StageFile(files[i], folder, staged[i], failure)) return failure.Blame(files[i].path) || drop();
  for (size_t i = 0; i < files.size(); ++i)
    if (!staged[i].backup.empty() && !BackUp(folder, staged[i], failure))
      return failure.Blame(files[i].path) || drop();

  lines.clear();
  for (StagedFile& file : staged) {
    file.after = IdOf(folder, file.scratch);
    file.kept = IdOf(folder, file.backup);
    lines.push_back(IdText(file.after));
    lines.push_back(IdText(file.kept));
  }
  lines.push_back(kTraceEnd);
  const std::string ids = JoinLines(lines);
  error = WriteAndFlush(trace.fd, ids, true);
  if (error) {
    failure.FailErrno(error, "cannot write a file in " + shownFolder);
    return drop();
  }
  SyncFolder(folder);  // the trace and the scratch files are there before the first rename
  if (CompleteSet(folder, staged, traceName, &failure)) return true;
  // A set reported as failed goes back, and its trace says so before
  // anything is put back; should that line not reach the disk, the scratch
  // files go first all the same, after which the set cannot go forward.
  const off_t traceSize = static_cast<off_t>(bytes.size() + ids.size());
  RecordGoingBack(trace.fd, traceSize);
  EndSet(folder, staged, traceName, trace.fd, traceSize, false);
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
// got to its "end" line, and says that the set goes back (back) when the
// line after it does; a trace cut short gives the files it lists in full.
// False for lines that are not a trace of the writer's: a name not of the
// form the writer gives, a number that is not one, a line of its own after
// the end.
bool ReadTrace(const std::vector<std::string>& lines, const std::string& random,
               std::vector<StagedFile>& files, bool& whole, bool& back) {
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
    back = lines.size() == all + 1 && lines[all] == kTraceGoesBack;
    if (!whole || lines.size() > all + (back ? 1 : 0)) return false;
  }
  for (size_t i = 0; i < count && 1 + 4 * (i + 1) <= lines.size(); ++i) {
    const std::string& target = lines[1 + 4 * i];
    const std::string& backup = lines[3 + 4 * i];
    StagedFile file;
    if (!PlainName(target) || lines[2 + 4 * i] != SetFileName(target, random, kScratchEnd) ||
        !(backup.empty() || backup == SetFileName(target, random, kBackupEnd)) ||
        !ParseId(lines[4 + 4 * i], file.before) || backup.empty() == file.before.exists)
      return false;
    file.target = target;
    file.scratch = lines[2 + 4 * i];
    file.backup = backup;
    files.push_back(file);
  }
  for (size_t line = listed; line < lines.size() && line < all - 1; ++line) {
    StagedFile& file = files[(line - listed) / 2];
    if (!ParseId(lines[line], (line - listed) % 2 ? file.kept : file.after)) return false;
  }
  return true;
}

// Finishes the set a trace of the folder tells of: see EndSet. A trace
// named ".undo" says that its set goes back. A set whose trace was cut
// short stopped before any rename and only loses what it made: its scratch
// files, backups and trace.
void FinishSet(int folder, const std::string& trace, const std::string& random, bool forward) {
  OpenFile file(::openat(folder, trace.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  // Only a trace this user's writer made is followed: the user's own, no one
  // else may write it or reach it under another name, and no instance still
  // writing holds it (one that was removed while this waited is gone).
  auto privateTrace = [&] {
    struct stat info;
    return ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           info.st_nlink == 1 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_size < (1 << 20);
  };
  if (file.fd < 0 || !privateTrace() || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0 || !privateTrace()) return;
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(file.fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // Only whole lines count: the writer may have stopped inside one.
  bytes.erase(bytes.rfind('\n') + 1);
  std::vector<StagedFile> files;
  bool whole = false, back = false;
  if (!ReadTrace(SplitLines(bytes), random, files, whole, back)) return;
  if (whole)
    EndSet(folder, files, trace, file.fd, static_cast<off_t>(bytes.size()), forward && !back);
  else
    DropSet(folder, files, trace);
}

void FinishInterruptedWritesIn(int folder) {
  const std::string start = TracePrefix();
  static_assert(sizeof kTraceForward == sizeof kTraceBack, "both endings are cut alike");
  for (const std::string& name : NamesStartingWith(folder, start)) {
    if (name.size() <= start.size() + std::strlen(kTraceForward) ||
        !(EndsWith(name, kTraceForward) || EndsWith(name, kTraceBack)))
      continue;
    FinishSet(folder, name,
              name.substr(start.size(), name.size() - start.size() - std::strlen(kTraceForward)),
              EndsWith(name, kTraceForward));
  }
}

// Writes one file: its scratch file is renamed over it only when whole,
// flushed and, with asRead, while the file still holds what the caller read.
bool WriteOne(const FileRef& file, std::string* error, FileFailure* why) {
  if (why) *why = FileFailure::None;
  WriteFailure failure;
  Place place;
  if (!LocateToWrite(file, place, failure)) return failure.Report(error, why);
  const int folder = place.folder.fd;
  StagedFile staged;
  staged.target = place.name;
  if (!StageFile(file, folder, staged, failure, true)) return failure.Report(error, why);
  bool ok = true;
  if (file.asRead) {
    // Another window or program may have written the file since the caller
    // read it: then its write stands and this one is dropped.
    std::string now;
    FileFailure readWhy = FileFailure::None;
    if (ReadFileAt(folder, staged.target, now, readWhy) == ReadStatus::Failed)
      ok = failure.Fail(readWhy, "cannot read " + file.path);
    else if (now != *file.asRead)
      ok = failure.Fail(FileFailure::Changed, file.path + " was changed by another program");
  }
  if (ok) {
    if (RenameIn(folder, staged.scratch, staged.target) == 0) {
      SyncFolder(folder);
      return true;
    }
    const int code = errno;
    failure.FailErrno(code, "cannot replace " + file.path);
  }
  Remove(folder, staged.scratch);
  return failure.Report(error, why);
}

}  // namespace

bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines, std::string* error,
                          FileFailure* why, const std::string* asRead) {
  const std::string bytes = JoinLines(lines);
  return WriteOne({path, bytes, asRead, LinkAtName::Follow}, error, why);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         FileFailure* why) {
  return WriteOne({path, bytes, nullptr, LinkAtName::Replace}, error, why);
}

bool WriteFilesAtomically(const std::vector<FileToWrite>& files, std::string* error, FileFailure* why,
                          std::string* failedPath) {
  if (failedPath) failedPath->clear();
  std::vector<std::string> bytes;
  bytes.reserve(files.size());
  for (const FileToWrite& file : files) bytes.push_back(JoinLines(file.lines));
  std::vector<FileRef> refs;
  for (size_t i = 0; i < files.size(); ++i)
    refs.push_back({files[i].path, bytes[i], nullptr, LinkAtName::Refuse});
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
  return WriteSet(refs, failure) || failure.Report(error, why, failedPath);
}

void FinishInterruptedWrites(const std::string& folder) {
  OpenFile dir;
  if (LocateFolder(folder, dir) == FileFailure::None) FinishInterruptedWritesIn(dir.fd);
}
