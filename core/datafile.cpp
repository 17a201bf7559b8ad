#include "core/datafile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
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

long SystemRead(int fd, void* buffer, unsigned long count) { return ::read(fd, buffer, count); }
int SystemFsync(int fd) { return ::fsync(fd); }

const FileSystemCalls kSystemCalls = {SystemRead, SystemFsync};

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
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    why = FileFailureOf(errno);
    return ReadStatus::Failed;
  }
  ReadStatus status = ReadStatus::Read;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    status = ReadStatus::Failed;
    why = FileFailure::NotAFile;
  }
  size_t room = status == ReadStatus::Read ? static_cast<size_t>(info.st_size) + 1 : 0;
  size_t got = 0;
  char* memory = status == ReadStatus::Read ? grow(room, got) : nullptr;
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

bool ReadLines(const std::string& path, std::vector<std::string>& lines, ReadStatus* status,
               FileFailure* why) {
  lines.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes, status, why)) return false;
  // CR LF, LF and a lone CR each end a line.
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes, start, i - start);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes, start, std::string::npos);
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, ReadStatus* status,
                   FileFailure* why) {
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

bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines,
                          const std::string& scratchPath, std::string* error, FileFailure* why) {
  std::string target = path;
  std::string scratch = scratchPath;
  FileFailure failure = FileFailure::Other;
  auto fail = [&](const std::string& reason) {
    std::error_code ec;
    if (!scratch.empty() && scratch != target) fs::remove(scratch, ec);
    if (error) *error = reason;
    if (why) *why = failure;
    return false;
  };
  // The first failing call's errno names the failure.
  int firstError = 0;
  auto note = [&](int errorNumber) {
    if (firstError != 0) return;
    firstError = errorNumber;
    failure = errorNumber ? FileFailureOf(errorNumber) : FileFailure::Other;
  };
  if (why) *why = FileFailure::None;
  if (path.empty() || scratchPath.empty() || path == scratchPath) {
    failure = FileFailure::BadName;
    return fail("bad file name");
  }
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    // Rewrite the file the link points to and keep the link; the scratch
    // file goes beside that file so that the rename stays on its disk.
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
      note(ec.value());
      return fail(std::string("cannot follow the link ") + path + ": " + ec.message());
    }
    target = resolved.string();
    scratch = (resolved.parent_path() / fs::path(scratchPath).filename()).string();
    if (scratch == target) {
      failure = FileFailure::BadName;
      return fail("bad file name");
    }
  }
  struct stat info;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    bool refused = true;
    if (!S_ISREG(info.st_mode)) failure = FileFailure::NotAFile;
    else if (::access(target.c_str(), W_OK) != 0) note(errno);
    else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failure = FileFailure::NoPermission;
    else refused = false;
    if (refused) return fail(std::string("no permission to write ") + target);
  }
  std::FILE* out = std::fopen(scratch.c_str(), "wb");
  if (!out) {
    note(errno);
    return fail(std::string("cannot create ") + scratch + ": " + std::strerror(errno));
  }
  bool ok = !exists || ::fchmod(::fileno(out), info.st_mode & 07777) == 0;
  if (!ok) note(errno);
  for (const std::string& line : lines) {
    if (!ok) break;
    if ((!line.empty() && std::fwrite(line.data(), 1, line.size(), out) != line.size()) ||
        std::fwrite("\r\n", 1, 2, out) != 2) {
      note(errno);
      ok = false;
    }
  }
  if (std::fflush(out) != 0) {
    note(errno);
    ok = false;
  }
  if (ok && g_FileSystemCalls.fsync(::fileno(out)) != 0) {
    note(errno);
    ok = false;
  }
  if (std::fclose(out) != 0) {
    note(errno);
    ok = false;
  }
  if (!ok) return fail(std::string("cannot write ") + scratch + ": " + std::strerror(firstError));
  fs::rename(scratch, target, ec);
  if (ec) {
    note(ec.value());
    return fail(std::string("cannot replace ") + target + ": " + ec.message());
  }
  // Make the rename itself durable; the data is safe either way.
  fs::path folder = fs::path(target).parent_path();
  if (folder.empty()) folder = ".";
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    g_FileSystemCalls.fsync(dir);
    ::close(dir);
  }
  return true;
}
