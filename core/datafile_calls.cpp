// The calls to the system through which the file reader and writer reach
// the disk, in one table that tests replace to inject faults.
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/datafile.h"

namespace {

// Each wrapper passes the system call's result through unchanged, so callers still see -1 with
// errno set on failure.
long SystemRead(int fd, void* buffer, unsigned long count) { return ::read(fd, buffer, count); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemRenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::renameat(fromFolder, from, toFolder, to);
}
int SystemOpenAt(int folder, const char* name, int flags, unsigned mode) {
  return ::openat(folder, name, flags, static_cast<mode_t>(mode));
}
// Gives no mode, so it suits only opens without O_CREAT or O_TMPFILE; SystemOpenAt is the one that
// creates files.
int SystemOpenExisting(int folder, const char* name, int flags) { return ::openat(folder, name, flags); }
long SystemReadLinkAt(int fd, const char* name, char* buffer, unsigned long size) {
  return ::readlinkat(fd, name, buffer, size);
}

int SystemFchown(int fd, unsigned owner, unsigned group) {
  return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
}
int SystemFsetxattr(int fd, const char* name, const void* value, unsigned long size, int flags) {
  return ::fsetxattr(fd, name, value, size, flags);
}
int SystemFremovexattr(int fd, const char* name) { return ::fremovexattr(fd, name); }
int SystemFchmod(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)); }

// getdents64 fills buffer with raw directory records and returns the bytes filled, 0 at the end of
// the directory.
long SystemGetDents(int fd, void* buffer, unsigned long size) { return ::getdents64(fd, buffer, size); }
int SystemLinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  return ::linkat(fromFolder, from, toFolder, to, flags);
}

// RENAME_EXCHANGE swaps the two names in one step, so both must already exist.
int SystemExchangeAt(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::renameat2(fromFolder, from, toFolder, to, RENAME_EXCHANGE);
}

// RENAME_NOREPLACE fails with EEXIST rather than replace a file already under the target name.
int SystemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
}

// The void* keeps struct statx out of the table's signature; callers must pass a struct statx.
int SystemLookAt(int folder, const char* name, int flags, unsigned mask, void* info) {
  return ::statx(folder, name, flags, mask, static_cast<struct statx*>(info));
}

// Aggregate initialisation fills fields in declaration order, so this order must match
// FileSystemCalls exactly.
const FileSystemCalls kSystemCalls = {
    SystemRead,       SystemFsync,  SystemRenameAt,   SystemOpenAt,          SystemOpenExisting,
    SystemReadLinkAt, SystemFchown, SystemFsetxattr,  SystemFremovexattr,    SystemFchmod,
    SystemGetDents,   SystemLinkAt, SystemExchangeAt, SystemRenameNoReplace, SystemLookAt};

}  // namespace

// The live table the reader and writer call through; it starts as a copy, so tests can overwrite
// single entries.
FileSystemCalls g_FileSystemCalls = kSystemCalls;

// Lets tests put back the real calls after replacing entries.
const FileSystemCalls& DefaultFileSystemCalls() { return kSystemCalls; }
