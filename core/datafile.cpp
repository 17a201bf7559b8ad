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
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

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

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder == "/" ? folder + name : folder + "/" + name;
}

bool TrustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

// Walks the parts below the root from where the root really is, as the
// system would, following every symbolic link met (to the file it names,
// with its own links checked the same way). target becomes the file reached,
// a name with no link in it. Returns FileFailure::Link when a link met
// belongs to someone else than the user or root, or the file reached lies
// outside the data root.
FileFailure WalkLinksBelowRoot(std::vector<std::string> parts, std::string& target) {
  char* real = ::realpath(g_DataRoot.c_str(), nullptr);
  if (!real) return FileFailureOf(errno);
  const std::string root = real;
  std::free(real);
  std::reverse(parts.begin(), parts.end());  // the next part at the back
  std::string current = root;
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      const size_t slash = current.rfind('/');
      current = slash == 0 || slash == std::string::npos ? "/" : current.substr(0, slash);
      continue;
    }
    const std::string next = JoinPath(current, part);
    struct stat info;
    // What does not exist (yet) is taken as named; the open or the write
    // then finds it missing.
    if (::lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      current = next;
      continue;
    }
    if (!TrustedOwner(info.st_uid)) return FileFailure::Link;
    if (++links > 40) return FileFailureOf(ELOOP);
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(next.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<size_t>(n) >= text.size()) return FileFailure::Link;
    text.resize(static_cast<size_t>(n));
    if (text[0] == '/') current = "/";
    std::vector<std::string> more;
    for (const fs::path& piece : fs::path(text)) more.push_back(piece.string());
    for (auto it = more.rbegin(); it != more.rend(); ++it)
      if (*it != "/") parts.push_back(*it);
  }
  if (root != "/" && current.compare(0, root.size() + 1, root + "/") != 0) return FileFailure::Link;
  target = current;
  return FileFailure::None;
}

// Where a file below the data root really is, checked against links planted
// in a shared data folder: target is path itself when no symbolic link lies
// on its way below the root, else the file the links lead to (see
// WalkLinksBelowRoot). A name elsewhere is left as it is, and below is then
// false.
FileFailure CheckedDataTarget(const std::string& path, std::string& target, bool& below) {
  target = path;
  std::vector<std::string> parts;
  below = PartsBelowDataRoot(path, parts);
  if (!below) return FileFailure::None;
  // Most files have no link on their way: one lstat per part shows it.
  std::string current = g_DataRoot;
  for (const std::string& part : parts) {
    if (part == "..") return WalkLinksBelowRoot(parts, target);
    current = JoinPath(current, part);
    struct stat info;
    if (::lstat(current.c_str(), &info) != 0) break;  // the rest does not exist
    if (S_ISLNK(info.st_mode)) return WalkLinksBelowRoot(parts, target);
  }
  return FileFailure::None;
}

long SystemRead(int fd, void* buffer, unsigned long count) { return ::read(fd, buffer, count); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRename(const char* from, const char* to) { return std::rename(from, to); }
int SystemOpenAt(int folder, const char* name, int flags, unsigned mode) {
  return ::openat(folder, name, flags, static_cast<mode_t>(mode));
}

const FileSystemCalls kSystemCalls = {SystemRead, SystemFsync, SystemRename, SystemOpenAt};

// The whole content of a regular file, read straight into memory sized from
// fstat, so that a large file costs one allocation and no copies. grow(n,
// kept) gives memory for at least n bytes whose first kept bytes are those
// read so far; size becomes the count read (0 unless the whole file was
// read) and why tells why it failed. One byte more than the file lets the
// end show as a read of nothing; a file that grew since fstat still reads
// whole, the memory doubling as it fills.
template <class Grow>
ReadStatus ReadWholeFile(const std::string& path, Grow grow, size_t& size, FileFailure& why) {
  size = 0;
  why = FileFailure::None;
  if (path.empty()) {
    why = FileFailure::BadName;
    return ReadStatus::Failed;
  }
  ReadStatus status = ReadStatus::Read;
  size_t room = 0;
  const int fd = OpenRegularFileForReading(path, status, why, &room);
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

ReadStatus ReadWholeFile(const std::string& path, std::string& bytes, FileFailure& why) {
  size_t size = 0;
  ReadStatus status = ReadWholeFile(
      path,
      [&](size_t n, size_t) {
        bytes.resize(n);
        return bytes.data();
      },
      size, why);
  bytes.resize(size);
  return status;
}

}  // namespace

FileSystemCalls g_FileSystemCalls = kSystemCalls;

int OpenRegularFileForReading(const std::string& path, ReadStatus& status, FileFailure& why, size_t* size) {
  std::string target;
  bool below = false;
  why = CheckedDataTarget(path, target, below);
  if (why != FileFailure::None) {
    status = ReadStatus::Failed;
    return -1;
  }
  // A file below the data root is opened where the check found it; should a
  // link have been planted at its name since, the open fails.
  int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (below ? O_NOFOLLOW : 0));
  if (fd < 0) {
    if (below && errno == ELOOP) {
      status = ReadStatus::Failed;
      why = FileFailure::Link;
    } else if (errno == ENOENT) {
      // A missing file is an empty one; a missing folder is told apart, as
      // no file can be written there either.
      status = ReadStatus::Missing;
      const fs::path folder = fs::path(target).parent_path();
      std::error_code ec;
      if (!fs::is_directory(folder.empty() ? fs::path(".") : folder, ec)) why = FileFailure::NoFolder;
    } else {
      status = ReadStatus::Failed;
      why = FileFailureOf(errno);
    }
    return -1;
  }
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
  const ReadStatus result = ReadWholeFile(path, bytes, failure);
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
  const ReadStatus result = ReadWholeFile(path, grow, buffer.size_, failure);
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

fs::path FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The start of every name the writer gives beside the file named base.
std::string OwnNameStem(const std::string& base) {
  // A long name is cut so that the name stays one the disk takes.
  return "." + base.substr(0, 200) + ".";
}

// Makes a new entry under a name of its own in folder: make(path) creates
// it exclusively and returns 0 or the errno; a name that is taken is tried
// again under another. path is "" unless 0 is returned.
template <class Make>
int MakeUniqueName(const fs::path& folder, const std::string& base, const char* end, std::string& path,
                   Make make) {
  const std::string stem = OwnNameStem(base);
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    path = (folder / (stem + RandomPart() + end)).string();
    error = make(path);
  }
  if (error) path.clear();
  return error;
}

// Creates a new regular file for writing; a name that exists, a symbolic
// link or a pipe included, is never opened. A file that is to take the
// place of one that exists is born open to the user alone (0600, which
// also masks whatever a default ACL of the folder would grant), whatever
// the umask: it gets the rights of the file it replaces afterwards
// (GiveRights), so that no one who may not open that file opens this one
// in the meantime and keeps the descriptor.
int CreateNewFile(const std::string& path, int& fd, bool replacing) {
  fd = g_FileSystemCalls.openat(AT_FDCWD, path.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                replacing ? 0600 : 0666);
  return fd < 0 ? errno : 0;
}

int ErrnoOr(int fallback) { return errno ? errno : fallback; }

// The extended attribute in which the system keeps a file's access ACL.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// The access ACL of a file, as the system keeps it; "" when it has none
// (or its disk keeps none). Returns 0 or the errno.
int ReadAccessAcl(const std::string& path, std::string& acl) {
  acl.resize(XATTR_SIZE_MAX);
  const ssize_t size = ::lgetxattr(path.c_str(), kAccessAcl, acl.data(), acl.size());
  acl.resize(size < 0 ? 0 : static_cast<size_t>(size));
  return size >= 0 || errno == ENODATA || errno == ENOTSUP ? 0 : ErrnoOr(EIO);
}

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

bool Exists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

void Remove(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

// A descriptor closed when it goes out of scope.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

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

FileId IdOf(const std::string& path) {
  FileId id;
  struct stat info;
  if (path.empty() || ::lstat(path.c_str(), &info) != 0) return id;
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
// waiting for the rename.
struct StagedFile {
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

// What a write does with a symbolic link at the file's name.
enum class LinkAtName {
  Follow,   // a data file: rewrites the file the link leads to, where it may
  Refuse,   // a file written only as a file of its own
  Replace,  // a name the user chose: the link gives way to the new file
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

bool IsRandomChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A writer makes its scratch file and locks it at once; one made this short
// a time ago may still be on its way to the lock.
constexpr int kScratchYoungSeconds = 10;

// Removes the scratch files of target that this user's writers left when they
// were killed: regular files of exactly the scratch name form, with one link,
// owned by the user, that no running writer holds locked.
void RemoveLeftoverScratch(const std::string& target) {
  const fs::path folder = FolderOf(target);
  const std::string stem = OwnNameStem(fs::path(target).filename().string());
  const size_t size = stem.size() + kRandomSize + std::strlen(kScratchEnd);
  std::vector<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != size || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(stem.size() + kRandomSize, std::string::npos, kScratchEnd) != 0)
      continue;
    const auto random = name.begin() + static_cast<std::ptrdiff_t>(stem.size());
    if (std::all_of(random, random + kRandomSize, IsRandomChar)) found.push_back(it->path().string());
  }
  const std::time_t youngSince =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - kScratchYoungSeconds;
  for (const std::string& path : found) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    OpenFile file;
    file.fd = ::open(path.c_str(), O_RDONLY | flags);
    if (file.fd < 0 && errno == EACCES) file.fd = ::open(path.c_str(), O_WRONLY | flags);
    struct stat info, named;
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
        info.st_uid != ::geteuid() || info.st_mtime > youngSince || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
      continue;
    // Removed while locked, and only while the name still names this file.
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
      Remove(path);
  }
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

// Checks the target, writes the bytes into a new scratch file beside it and
// flushes it to the disk; the scratch file stays open and locked
// (staged.lock). On failure no scratch file is left. With sweep, the
// scratch files killed writers left of the file go first.
bool StageFile(const FileRef& file, StagedFile& staged, WriteFailure& failure, bool sweep = false) {
  staged.target = file.path;
  if (file.path.empty() || fs::path(file.path).filename().empty())
    return failure.Fail(FileFailure::BadName, "bad file name");
  struct stat info;
  const bool link = ::lstat(file.path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  if (link && file.atLink == LinkAtName::Refuse)
    return failure.Fail(FileFailure::Link, file.path + " is a symbolic link");
  if (file.atLink != LinkAtName::Replace) {
    bool below = false;
    const FileFailure refused = CheckedDataTarget(file.path, staged.target, below);
    if (refused != FileFailure::None)
      return failure.Fail(refused, "may not follow the links to " + file.path);
    if (link && !below) {
      // A file elsewhere is rewritten where its link leads, as the system
      // follows it.
      std::error_code ec;
      fs::path resolved = fs::weakly_canonical(file.path, ec);
      if (ec) return failure.FailErrno(ec.value(), "cannot follow the link " + file.path);
      staged.target = resolved.string();
    }
  }
  // The file the link leads to is rewritten beside it (the rename stays on
  // its disk); a link that gives way is no file that was there.
  const std::string& target = staged.target;
  const bool exists = !(link && file.atLink == LinkAtName::Replace) && ::lstat(target.c_str(), &info) == 0;
  staged.existed = exists;
  if (exists) {
    const std::string refused = "no permission to write " + target;
    if (!S_ISREG(info.st_mode)) return failure.Fail(FileFailure::NotAFile, target + " is not a regular file");
    if (::access(target.c_str(), W_OK) != 0) {
      const int error = errno;
      return failure.FailErrno(error, refused);
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return failure.Fail(FileFailure::NoPermission, refused);
    // Never a set-id or sticky bit: a rewrite gives no one new rights.
    staged.mode = info.st_mode & 0777;
    staged.group = info.st_gid;
    const int error = ReadAccessAcl(target, staged.acl);
    if (error) return failure.FailErrno(error, "cannot read the rights of " + target);
  }
  if (sweep) RemoveLeftoverScratch(target);
  auto held = std::make_shared<OpenFile>();
  int& fd = held->fd;
  // A file of a set comes with the scratch name its trace lists.
  int error = !staged.scratch.empty()
                  ? CreateNewFile(staged.scratch, fd, exists)
                  : MakeUniqueName(FolderOf(target), fs::path(target).filename().string(), kScratchEnd,
                                   staged.scratch,
                                   [&](const std::string& path) { return CreateNewFile(path, fd, exists); });
  if (error) return failure.FailErrno(error, "cannot create a scratch file beside " + target);
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (exists) error = GiveRights(fd, staged);
  if (!error) error = WriteAndFlush(fd, file.bytes, true);
  if (!error) {
    staged.lock = std::move(held);
    return true;
  }
  Remove(staged.scratch);  // before the lock goes
  staged.scratch.clear();
  return failure.FailErrno(error, "cannot write a scratch file beside " + target);
}

// Makes the renames in a folder durable; the data is safe either way.
void SyncFolder(const fs::path& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    g_FileSystemCalls.fsync(dir);
    ::close(dir);
  }
}

// Keeps the earlier content of a file of a set under its backup name: a
// second link to it, or a copy where the disk has no links.
bool BackUp(StagedFile& file, WriteFailure& failure) {
  int error = ::link(file.target.c_str(), file.backup.c_str()) == 0 ? 0 : errno;
  if (error && error != EEXIST) {
    std::string bytes;
    FileFailure readWhy = FileFailure::None;
    if (!ReadFileBytes(file.target, bytes, nullptr, &readWhy))
      return failure.Fail(readWhy, "cannot read " + file.target);
    int fd = -1;
    error = CreateNewFile(file.backup, fd, true);
    if (!error && (error = GiveRights(fd, file)) != 0) {
      ::close(fd);
    } else if (!error) {
      error = WriteAndFlush(fd, bytes);
    }
    if (error && error != EEXIST) Remove(file.backup);
  }
  return !error || failure.FailErrno(error, "cannot keep the earlier " + file.target);
}

// Takes a set forward: every scratch file still there takes its file's
// place, in order; then the backups and the trace go. When a rename fails,
// everything stays and false is returned.
bool CompleteSet(const std::vector<StagedFile>& files, const std::string& trace, WriteFailure* failure) {
  for (const StagedFile& file : files) {
    if (!Exists(file.scratch)) continue;  // already in place
    if (g_FileSystemCalls.rename(file.scratch.c_str(), file.target.c_str()) != 0) {
      const int error = errno;
      if (failure) failure->FailErrno(error, "cannot replace " + file.target);
      return false;
    }
  }
  SyncFolder(FolderOf(trace));
  for (const StagedFile& file : files) Remove(file.backup);
  Remove(trace);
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

SetState StateOf(const std::vector<StagedFile>& files) {
  SetState state;
  for (const StagedFile& file : files) {
    const FileId now = IdOf(file.target);
    const FileId backup = IdOf(file.backup);
    switch (HoldsOf(file, now)) {
      case Holds::Old: state.forward = state.forward && IdOf(file.scratch) == file.after; break;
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
void UndoSet(const std::vector<StagedFile>& files, const std::string& trace) {
  for (const StagedFile& file : files) Remove(file.scratch);
  bool whole = true;
  for (const StagedFile& file : files) {
    if (HoldsOf(file, IdOf(file.target)) != Holds::New) continue;
    if (!file.before.exists)
      Remove(file.target);
    else if (g_FileSystemCalls.rename(file.backup.c_str(), file.target.c_str()) != 0)
      whole = false;
  }
  SyncFolder(FolderOf(trace));
  if (!whole) return;
  for (const StagedFile& file : files) Remove(file.backup);
  Remove(trace);
}

// Removes what a set made beside its files: its scratch files, its backups
// and its trace.
void DropSet(const std::vector<StagedFile>& files, const std::string& trace) {
  for (const StagedFile& file : files) {
    Remove(file.scratch);
    Remove(file.backup);
  }
  Remove(trace);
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
void EndSet(const std::vector<StagedFile>& files, const std::string& trace, int fd, off_t size,
            bool forward) {
  const SetState state = StateOf(files);
  if (forward && state.forward) {
    CompleteSet(files, trace, nullptr);
  } else if (state.back) {
    if (forward) RecordGoingBack(fd, size);
    UndoSet(files, trace);
  } else if (!state.onlyCopy) {
    DropSet(files, trace);
  }
}

// Creates a trace, private to this user, and locks it before anything is
// written into it. A finisher may take a trace that is still empty and not
// yet locked for one a writer left, and remove it: then (the trace has no
// name any more) another name is tried.
int CreateTrace(const std::string& path, int& fd) {
  int error = CreateNewFile(path, fd, true);
  if (error) return error;
  struct stat info;
  if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &info) != 0)
    error = ErrnoOr(EIO);
  else if (info.st_nlink == 0)
    error = EEXIST;
  if (error) {
    ::close(fd);
    fd = -1;
    if (error != EEXIST) Remove(path);
  }
  return error;
}

std::string TracePrefix() { return std::string(".") + kTraceBase + "."; }

// The names of a set's scratch file and backup, which carry the random part
// of its trace's name.
std::string SetFileName(const std::string& target, const std::string& random, const char* end) {
  return "." + target + "." + random + end;
}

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
  const fs::path folder = FolderOf(files[0].path);
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(folder, ec);
  for (const FileRef& file : files) {
    if (file.path.empty() || fs::path(file.path).filename().empty())
      return failure.Fail(FileFailure::BadName, "bad file name");
    if (fs::weakly_canonical(FolderOf(file.path), ec) != canonical)
      return failure.Fail(FileFailure::BadName, "the files of a set lie in different folders");
    if (fs::is_symlink(file.path, ec))
      return failure.Fail(FileFailure::Link, file.path + " is a link") || failure.Blame(file.path);
  }
  // A set that an earlier run left unfinished here is finished (or
  // dropped) first, so that nothing of it outlives this one.
  FinishInterruptedWrites(folder.string());

  OpenFile trace;
  std::string tracePath;
  int error = MakeUniqueName(folder, kTraceBase, kTraceForward, tracePath,
                             [&](const std::string& path) { return CreateTrace(path, trace.fd); });
  if (error) return failure.FailErrno(error, "cannot create a file in " + folder.string());
  const std::string traceName = fs::path(tracePath).filename().string();
  const std::string random = traceName.substr(
      TracePrefix().size(), traceName.size() - TracePrefix().size() - std::strlen(kTraceForward));

  std::vector<StagedFile> staged(files.size());
  auto drop = [&] {
    DropSet(staged, tracePath);
    return false;
  };
  std::vector<std::string> lines = {std::to_string(files.size())};
  for (size_t i = 0; i < files.size(); ++i) {
    StagedFile& file = staged[i];
    const std::string name = fs::path(files[i].path).filename().string();
    file.before = IdOf(files[i].path);
    file.scratch = (folder / SetFileName(name, random, kScratchEnd)).string();
    if (file.before.exists) file.backup = (folder / SetFileName(name, random, kBackupEnd)).string();
    lines.insert(lines.end(),
                 {name, fs::path(file.scratch).filename().string(),
                  file.backup.empty() ? "" : fs::path(file.backup).filename().string(), IdText(file.before)});
  }
  std::string bytes = JoinLines(lines);
  error = WriteAll(trace.fd, bytes);
  if (error) {
    failure.FailErrno(error, "cannot write a file in " + folder.string());
    return drop();
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (!StageFile(files[i], staged[i], failure)) return failure.Blame(files[i].path) || drop();
  for (size_t i = 0; i < files.size(); ++i)
    if (!staged[i].backup.empty() && !BackUp(staged[i], failure))
      return failure.Blame(files[i].path) || drop();

  lines.clear();
  for (StagedFile& file : staged) {
    file.after = IdOf(file.scratch);
    file.kept = IdOf(file.backup);
    lines.push_back(IdText(file.after));
    lines.push_back(IdText(file.kept));
  }
  lines.push_back(kTraceEnd);
  const std::string ids = JoinLines(lines);
  error = WriteAndFlush(trace.fd, ids, true);
  if (error) {
    failure.FailErrno(error, "cannot write a file in " + folder.string());
    return drop();
  }
  SyncFolder(folder);  // the trace and the scratch files are there before the first rename
  if (CompleteSet(staged, tracePath, &failure)) return true;
  // A set reported as failed goes back, and its trace says so before
  // anything is put back; should that line not reach the disk, the scratch
  // files go first all the same, after which the set cannot go forward.
  const off_t traceSize = static_cast<off_t>(bytes.size() + ids.size());
  RecordGoingBack(trace.fd, traceSize);
  EndSet(staged, tracePath, trace.fd, traceSize, false);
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
bool ReadTrace(const std::vector<std::string>& lines, const fs::path& folder, const std::string& random,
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
    file.target = (folder / target).string();
    file.scratch = (folder / lines[2 + 4 * i]).string();
    if (!backup.empty()) file.backup = (folder / backup).string();
    files.push_back(file);
  }
  for (size_t line = listed; line < lines.size() && line < all - 1; ++line) {
    StagedFile& file = files[(line - listed) / 2];
    if (!ParseId(lines[line], (line - listed) % 2 ? file.kept : file.after)) return false;
  }
  return true;
}

// Finishes the set a trace tells of: see EndSet. A trace named ".undo" says
// that its set goes back. A set whose trace was cut short stopped before
// any rename and only loses what it made: its scratch files, backups and
// trace.
void FinishSet(const std::string& trace, const std::string& random, bool forward) {
  OpenFile file;
  file.fd = ::open(trace.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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
  if (!ReadTrace(SplitLines(bytes), FolderOf(trace), random, files, whole, back)) return;
  if (whole)
    EndSet(files, trace, file.fd, static_cast<off_t>(bytes.size()), forward && !back);
  else
    DropSet(files, trace);
}

// Writes one file: its scratch file is renamed over it only when whole,
// flushed and, with asRead, while the file still holds what the caller read.
bool WriteOne(const FileRef& file, std::string* error, FileFailure* why) {
  if (why) *why = FileFailure::None;
  WriteFailure failure;
  StagedFile staged;
  if (!StageFile(file, staged, failure, true)) return failure.Report(error, why);
  bool ok = true;
  if (file.asRead) {
    // Another window or program may have written the file since the caller
    // read it: then its write stands and this one is dropped.
    std::string now;
    ReadStatus status = ReadStatus::Read;
    FileFailure readWhy = FileFailure::None;
    ReadFileBytes(staged.target, now, &status, &readWhy);
    if (status == ReadStatus::Failed)
      ok = failure.Fail(readWhy, "cannot read " + staged.target);
    else if (now != *file.asRead)
      ok = failure.Fail(FileFailure::Changed, staged.target + " was changed by another program");
  }
  if (ok) {
    if (g_FileSystemCalls.rename(staged.scratch.c_str(), staged.target.c_str()) == 0) {
      SyncFolder(FolderOf(staged.target));
      return true;
    }
    const int code = errno;
    failure.FailErrno(code, "cannot replace " + staged.target);
  }
  Remove(staged.scratch);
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
  const std::string start = TracePrefix();
  std::vector<std::string> traces;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > start.size() + std::strlen(kTraceForward) && name.rfind(start, 0) == 0 &&
        (EndsWith(name, kTraceForward) || EndsWith(name, kTraceBack)))
      traces.push_back(it->path().string());
  }
  static_assert(sizeof kTraceForward == sizeof kTraceBack, "both endings are cut alike");
  for (const std::string& trace : traces) {
    const std::string name = fs::path(trace).filename().string();
    FinishSet(trace, name.substr(start.size(), name.size() - start.size() - std::strlen(kTraceForward)),
              EndsWith(name, kTraceForward));
  }
}
