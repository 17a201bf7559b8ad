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
int SystemRename(const char* from, const char* to) { return std::rename(from, to); }

const FileSystemCalls kSystemCalls = {SystemRead, SystemFsync, SystemRename};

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
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      // A missing file is an empty one; a missing folder is told apart, as
      // no file can be written there either.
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

namespace {

// One file of a write on its way: its scratch file written and flushed,
// waiting for the rename.
struct StagedFile {
  std::string target;   // the file replaced (a symbolic link's file)
  std::string scratch;  // the scratch file beside it
  bool existed = false;  // the target was there before
  std::string backup;   // its earlier content, kept until the whole set is written
};

// A file to write, and what it held when it was read (null: not checked).
struct FileRef {
  const std::string& path;
  const std::vector<std::string>& lines;
  const std::string& scratchPath;
  const std::string* asRead;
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
    return Fail(errorNumber ? FileFailureOf(errorNumber) : FileFailure::Other, reason);
  }
  bool Report(std::string* error, FileFailure* why) const {
    if (error) *error = reason_;
    if (why) *why = failure_;
    return false;
  }

 private:
  FileFailure failure_ = FileFailure::None;
  std::string reason_;
};

// Checks the target, writes the lines into the scratch file and flushes it
// to the disk. On failure the scratch file is gone.
bool StageFile(const FileRef& file, StagedFile& staged, WriteFailure& failure) {
  staged.target = file.path;
  staged.scratch = file.scratchPath;
  if (file.path.empty() || file.scratchPath.empty() || file.path == file.scratchPath)
    return failure.Fail(FileFailure::BadName, "bad file name");
  std::error_code ec;
  if (fs::is_symlink(file.path, ec)) {
    // Rewrite the file the link points to and keep the link; the scratch
    // file goes beside that file so that the rename stays on its disk.
    fs::path resolved = fs::weakly_canonical(file.path, ec);
    if (ec)
      return failure.FailErrno(ec.value(), "cannot follow the link " + file.path + ": " + ec.message());
    staged.target = resolved.string();
    staged.scratch = (resolved.parent_path() / fs::path(file.scratchPath).filename()).string();
    if (staged.scratch == staged.target) return failure.Fail(FileFailure::BadName, "bad file name");
  }
  const std::string& target = staged.target;
  struct stat info;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  staged.existed = exists;
  if (exists) {
    const std::string refused = "no permission to write " + target;
    if (!S_ISREG(info.st_mode)) return failure.Fail(FileFailure::NotAFile, target + " is not a regular file");
    if (::access(target.c_str(), W_OK) != 0) return failure.FailErrno(errno, refused);
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return failure.Fail(FileFailure::NoPermission, refused);
  }
  // The scratch file is opened without waiting, so that a pipe of its name
  // with no reader is refused rather than waited on.
  const int fd =
      ::open(staged.scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0)
    return failure.FailErrno(errno, "cannot create " + staged.scratch + ": " + std::strerror(errno));
  std::FILE* out = ::fdopen(fd, "wb");
  if (!out) {
    ::close(fd);
    return failure.FailErrno(errno, "cannot create " + staged.scratch + ": " + std::strerror(errno));
  }
  int firstError = 0;
  auto note = [&](int errorNumber) {
    if (firstError == 0) firstError = errorNumber ? errorNumber : EIO;
  };
  if (exists && ::fchmod(fd, info.st_mode & 07777) != 0) note(errno);
  for (const std::string& line : file.lines) {
    if (firstError) break;
    if ((!line.empty() && std::fwrite(line.data(), 1, line.size(), out) != line.size()) ||
        std::fwrite("\r\n", 1, 2, out) != 2)
      note(errno);
  }
  if (std::fflush(out) != 0) note(errno);
  if (!firstError && g_FileSystemCalls.fsync(fd) != 0) note(errno);
  if (std::fclose(out) != 0) note(errno);
  if (!firstError) return true;
  fs::remove(staged.scratch, ec);
  return failure.FailErrno(firstError, "cannot write " + staged.scratch + ": " + std::strerror(firstError));
}

// Makes the renames in a folder durable; the data is safe either way.
void SyncFolderOf(const std::string& target) {
  fs::path folder = fs::path(target).parent_path();
  if (folder.empty()) folder = ".";
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    g_FileSystemCalls.fsync(dir);
    ::close(dir);
  }
}

bool WriteStaged(const std::vector<FileRef>& files, std::string* error, FileFailure* why) {
  if (why) *why = FileFailure::None;
  WriteFailure failure;
  std::vector<StagedFile> staged(files.size());
  std::error_code ec;
  auto removeScratches = [&] {
    for (const StagedFile& file : staged)
      if (!file.scratch.empty() && file.scratch != file.target) fs::remove(file.scratch, ec);
  };
  for (size_t i = 0; i < files.size(); ++i) {
    if (!StageFile(files[i], staged[i], failure)) {
      removeScratches();
      return failure.Report(error, why);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i].asRead) continue;
    // Another window or program may have written the file since the caller
    // read it: then its write stands and this one is dropped.
    std::string now;
    ReadStatus status = ReadStatus::Read;
    FileFailure readWhy = FileFailure::None;
    ReadFileBytes(staged[i].target, now, &status, &readWhy);
    if (status == ReadStatus::Failed) failure.Fail(readWhy, "cannot read " + staged[i].target);
    else if (now != *files[i].asRead)
      failure.Fail(FileFailure::Changed, staged[i].target + " was changed by another program");
    else continue;
    removeScratches();
    return failure.Report(error, why);
  }
  // Every file but the last keeps its earlier content under a second name
  // until the set is complete, so that a failed rename can be undone.
  for (size_t i = 0; i + 1 < staged.size(); ++i) {
    StagedFile& file = staged[i];
    file.backup = file.scratch + ".old";
    fs::remove(file.backup, ec);
    if (!file.existed || ::link(file.target.c_str(), file.backup.c_str()) != 0) file.backup.clear();
  }
  size_t renamed = 0;
  for (; renamed < staged.size(); ++renamed) {
    const StagedFile& file = staged[renamed];
    if (g_FileSystemCalls.rename(file.scratch.c_str(), file.target.c_str()) != 0) {
      failure.FailErrno(errno, "cannot replace " + file.target + ": " + std::strerror(errno));
      break;
    }
  }
  const bool complete = renamed == staged.size();
  for (size_t i = 0; i < staged.size(); ++i) {
    StagedFile& file = staged[i];
    if (!complete && i < renamed) {
      // Put the earlier content back; a file that was not there goes again.
      if (!file.backup.empty()) {
        if (std::rename(file.backup.c_str(), file.target.c_str()) == 0) file.backup.clear();
      } else if (!file.existed) {
        fs::remove(file.target, ec);
      }
    }
    if (!file.backup.empty()) fs::remove(file.backup, ec);
    if (i >= renamed) fs::remove(file.scratch, ec);
  }
  if (!complete) return failure.Report(error, why);
  for (const StagedFile& file : staged) SyncFolderOf(file.target);
  return true;
}

}  // namespace

bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines,
                          const std::string& scratchPath, std::string* error, FileFailure* why,
                          const std::string* asRead) {
  return WriteStaged({FileRef{path, lines, scratchPath, asRead}}, error, why);
}

bool WriteFilesAtomically(const std::vector<FileToWrite>& files, std::string* error, FileFailure* why) {
  std::vector<FileRef> refs;
  for (const FileToWrite& file : files) refs.push_back({file.path, file.lines, file.scratchPath, nullptr});
  return WriteStaged(refs, error, why);
}
