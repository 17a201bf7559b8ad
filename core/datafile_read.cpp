// Data paths and the reading of files: where a system name leads under the
// data root, how a file is opened to be read and read whole, and how a
// text's lines are split and joined.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

using namespace datafile;

std::string DataPath(const std::string& systemName) {
  // A name no path can be is refused before it is copied or walked.
  if (systemName.size() >= PATH_MAX) return "";
  std::string name = systemName;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name[0] == '/') return "";
  if (name.size() > 1 && name[1] == ':') return "";  // drive letters

  std::vector<std::string> parts;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.size() > NAME_MAX) return "";
    parts.push_back(std::move(part));
  }
  return MatchBelowDataRoot(parts);
}

bool FileExists(const std::string& path) {
  Place place;
  int error = 0;
  struct stat info;
  return Locate(path, LinkAtName::Follow, place, error) == FileFailure::None &&
         ::fstatat(place.folder.fd, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode);
}

namespace {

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

// The whole content of a regular file, read straight into memory sized from
// fstat, so that a large file costs one allocation and no copies. open(status,
// why, size) opens it and tells its size; grow(n, kept) gives memory for at
// least n bytes whose first kept bytes are those read so far; size becomes
// the count read (0 unless the whole file was read) and why tells why it
// failed. One byte more than the file lets the end show as a read of
// nothing; a file that grew since fstat still reads whole, the memory
// doubling as it fills. A file larger than kDataFileSizeLimit, by its size
// or as it grows, is refused (FileFailure::TooLarge) before memory is taken
// for more than the limit, and so is one whose memory cannot be had.
template <class Open, class Grow>
ReadStatus ReadWholeFile(Open open, Grow grow, size_t& size, FileFailure& why) {
  size = 0;
  why = FileFailure::None;
  ReadStatus status = ReadStatus::Read;
  size_t room = 0;
  const OpenFile file(open(status, why, &room));
  if (file.fd < 0) return status;
  auto tooLarge = [&] {
    why = FileFailure::TooLarge;
    return ReadStatus::Failed;
  };
  if (room > kDataFileSizeLimit) return tooLarge();
  ++room;
  size_t got = 0;
  try {
    char* memory = grow(room, got);
    while (status == ReadStatus::Read) {
      if (got == room) {
        if (room > kDataFileSizeLimit) return tooLarge();
        room = std::min(room * 2, kDataFileSizeLimit + 1);
        memory = grow(room, got);
      }
      long n = g_FileSystemCalls.read(file.fd, memory + got, room - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = ReadStatus::Failed;
        why = FileFailureOf(errno);
      }
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  } catch (const std::bad_alloc&) {
    return tooLarge();
  }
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

}  // namespace

namespace datafile {

// Opens the file name of folder to read it, as OpenRegularFileForReading
// opens one below the data root: a link at the name is refused.
int OpenRegularFileAt(int folder, const std::string& name, ReadStatus& status, FileFailure& why,
                      size_t* size) {
  const int fd = g_FileSystemCalls.openExisting(folder, name.c_str(),
                                                O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    why = errno == ENOENT ? FileFailure::None : errno == ELOOP ? FileFailure::Link : FileFailureOf(errno);
    return -1;
  }
  return RegularOnly(fd, status, why, size);
}

ReadStatus FileHoldsAt(int folder, const std::string& name, std::string_view bytes, bool& same,
                       FileFailure& why) {
  why = FileFailure::None;
  ReadStatus status = ReadStatus::Read;
  size_t size = 0;
  const OpenFile file(OpenRegularFileAt(folder, name, status, why, &size));
  same = file.fd < 0 && status == ReadStatus::Missing && bytes.empty();
  if (file.fd < 0) return status;
  return OpenFileHolds(file.fd, bytes, same, why);
}

ReadStatus OpenFileHolds(int fd, std::string_view bytes, bool& same, FileFailure& why) {
  why = FileFailure::None;
  same = false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = FileFailure::NotAFile;
    return ReadStatus::Failed;
  }
  // Of another size: no need to read it.
  if (static_cast<size_t>(info.st_size) != bytes.size()) return ReadStatus::Read;
  ReadStatus status = ReadStatus::Read;
  std::vector<char> piece(64 * 1024);
  size_t at = 0;
  same = true;
  while (same) {
    const long n = g_FileSystemCalls.read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      status = ReadStatus::Failed;
      why = FileFailureOf(errno);
    }
    if (n <= 0) break;
    const size_t got = static_cast<size_t>(n);
    same = got <= bytes.size() - at && std::memcmp(piece.data(), bytes.data() + at, got) == 0;
    at += got;
  }
  same = same && at == bytes.size();
  return status;
}

// Reads the whole regular file that fd holds open to be read, from its
// start, and leaves fd open.
ReadStatus ReadOpenFile(int fd, std::string& bytes, FileFailure& why) {
  return ReadWholeFile(
      [fd](ReadStatus& status, FileFailure& failure, size_t* size) {
        const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (own < 0) {
          status = ReadStatus::Failed;
          failure = FileFailureOf(errno);
          return -1;
        }
        return RegularOnly(own, status, failure, size);
      },
      bytes, why);
}

}  // namespace datafile

int OpenRegularFileForReading(const std::string& path, ReadStatus& status, FileFailure& why, size_t* size) {
  // The file is opened in the folder the walk holds, so no link planted on
  // its way since counts.
  Place place;
  int error = 0;
  why = Locate(path, LinkAtName::Follow, place, error);
  if (why == FileFailure::None) return OpenRegularFileAt(place.folder.fd, place.name, status, why, size);
  // A missing file is an empty one; a missing folder is told apart, as no
  // file can be written there either.
  status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  return -1;
}

bool FileHoldsBytes(const std::string& path, std::string_view bytes) {
  Place place;
  int error = 0;
  if (Locate(path, LinkAtName::Follow, place, error) != FileFailure::None) return false;
  bool same = false;
  FileFailure why = FileFailure::None;
  return FileHoldsAt(place.folder.fd, place.name, bytes, same, why) == ReadStatus::Read && same;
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

LineWalker::LineWalker(std::string_view bytes, std::size_t pos)
    : LineWalker(bytes, pos, bytes.find('\n') == std::string_view::npos ? '\r' : '\n') {}

LineWalker::LineWalker(std::string_view bytes, std::size_t pos, char end)
    : bytes_(bytes), pos_(pos), end_(end) {}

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

namespace datafile {

LineShape CountLines(std::string_view bytes, std::size_t most) {
  const char end = LineWalker(bytes).End();
  // Line end to line end with memchr: fast over long lines, and over short
  // ones it stops at the limit.
  std::size_t count = 0;
  const char* at = bytes.data();
  const char* const stop = bytes.data() + bytes.size();
  while (at < stop && count <= most) {
    const void* found = std::memchr(at, end, static_cast<std::size_t>(stop - at));
    if (!found) {
      ++count;  // a last line without its end
      break;
    }
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return {end, std::min(count, most + 1)};
}

}  // namespace datafile

namespace {

// The lines of a text as SplitFileLines gives them, the text's shape
// already counted.
bool SplitCountedLines(std::string_view bytes, LineShape shape, std::vector<std::string>& lines,
                       FileFailure* why) {
  lines.clear();
  FileFailure failure = FileFailure::None;
  if (shape.count > kDataFileLineLimit) {
    failure = FileFailure::TooManyLines;
  } else {
    try {
      lines.reserve(shape.count);
      LineWalker walker(bytes, 0, shape.end);
      for (std::string_view line; walker.Next(line);) lines.emplace_back(line);
    } catch (const std::bad_alloc&) {
      // Lines the memory cannot hold: refused as a file too large is.
      failure = FileFailure::TooLarge;
      std::vector<std::string>().swap(lines);
    }
  }
  if (why) *why = failure;
  return failure == FileFailure::None;
}

}  // namespace

bool SplitFileLines(std::string_view bytes, std::vector<std::string>& lines, FileFailure* why) {
  return SplitCountedLines(bytes, CountLines(bytes, kDataFileLineLimit), lines, why);
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, ReadStatus* status,
               FileFailure* why) {
  lines.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes, status, why)) return false;
  // A text of one line becomes that line without a copy: a file of one
  // line as long as a data file can be is held once, not twice.
  const LineShape shape = CountLines(bytes, kDataFileLineLimit);
  if (shape.count == 1) {
    if (why) *why = FileFailure::None;
    // Its line end cut as LineWalker cuts it, with the CR of CR LF.
    if (bytes.back() == shape.end) bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    lines.push_back(std::move(bytes));
    return true;
  }
  if (SplitCountedLines(bytes, shape, lines, why)) return true;
  if (status) *status = ReadStatus::Failed;
  return false;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, ReadStatus* status, FileFailure* why) {
  FileFailure failure = FileFailure::None;
  const ReadStatus result = ReadWholeFile(OpenPath(path), bytes, failure);
  if (status) *status = result;
  if (why) *why = failure;
  return result == ReadStatus::Read;
}

char* FileReadBuffer::Grow(size_t n, size_t kept) {
  if (n > capacity_) {
    // Uncleared memory: what is used is filled by its user.
    const size_t capacity = n + n / 8;
    std::unique_ptr<char[]> larger(new char[capacity]);
    std::copy(data_.get(), data_.get() + kept, larger.get());
    data_ = std::move(larger);
    capacity_ = capacity;
  }
  return data_.get();
}

void FileReadBuffer::Append(std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), Grow(size_ + bytes.size(), size_) + size_);
  size_ += bytes.size();
}

bool ReadFileBytes(const std::string& path, FileReadBuffer& buffer, FileFailure* why, ReadStatus* status) {
  buffer.size_ = 0;
  FileFailure failure = FileFailure::None;
  const ReadStatus result = ReadWholeFile(
      OpenPath(path), [&](size_t n, size_t kept) { return buffer.Grow(n, kept); }, buffer.size_, failure);
  if (why) *why = failure;
  if (status) *status = result;
  return result == ReadStatus::Read;
}
