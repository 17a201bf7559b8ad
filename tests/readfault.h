// A read error injected into the file reader for tests: while the object
// lives, every read fails with an I/O error once the file has given `limit`
// bytes; then the system's calls come back.
#pragma once

#include <cerrno>

#include "core/datafile.h"
#include "filefailureprint.h"

class ReadFault {
 public:
  explicit ReadFault(long limit) : limit_(limit) {
    given_ = 0;
    s_limit = limit;
    g_FileSystemCalls.read = Read;
  }
  ~ReadFault() { g_FileSystemCalls = DefaultFileSystemCalls(); }
  ReadFault(const ReadFault&) = delete;
  ReadFault& operator=(const ReadFault&) = delete;

  // Counts from the start again, for the next read of a file.
  void Rearm() {
    given_ = 0;
    s_limit = limit_;
  }

 private:
  static long Read(int fd, void* buffer, unsigned long count) {
    const long left = s_limit - given_;
    if (left <= 0) {
      errno = EIO;
      return -1;
    }
    long n = DefaultFileSystemCalls().read(fd, buffer, count < (unsigned long)left ? count : left);
    if (n > 0) given_ += n;
    return n;
  }
  static inline long s_limit = 0;
  static inline long given_ = 0;
  long limit_;
};
