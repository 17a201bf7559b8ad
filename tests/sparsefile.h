// A file far larger than any memory that takes no disk: what anyone who may
// write a data file, or add one to a shared folder, makes with one truncate.
// Its bytes cannot be compared cheaply, so a test compares what it is (its
// inode, size and time of the last write) before and after.
#pragma once

#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

constexpr off_t kSparseFileSize = off_t{64} << 30;  // 64 GiB

// Makes path (or takes the file there) a sparse file of size bytes.
inline bool MakeSparseFile(const std::string& path, off_t size = kSparseFileSize) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  const bool made = ::ftruncate(fd, size) == 0;
  return ::close(fd) == 0 && made;
}

// What a file is, to tell whether anything wrote it: inode, size, last write.
inline std::tuple<ino_t, off_t, long long, long> FileIdentity(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size, static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec};
}
