// A set's trace: the names of a set's files, the lines of its trace (what
// each file was, became and was kept as), the notes of the rights it gave,
// and the reading of a trace an earlier run left.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <linux/limits.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/datafile_internal.h"

namespace datafile {

namespace {

// The names of a set's files: a backup of a file of a set
// "." + name + ".<random>.old", and the trace of a set on its way
// ".valdro-set.<random>.redo"; a scratch file of a set is
// "." + name + ".<random>.tmp", as a file's written alone. Each name has a
// random part of its own, so the name of a set's trace, which the class may
// see, tells no one the names its set will make. A set being put back says
// so in a line of its trace after its end; a trace that earlier writers
// renamed to ".undo" for it is read as going back too.
constexpr char kTraceBase[] = "valdro-set";
constexpr char kTraceForward[] = ".redo";
constexpr char kTraceBack[] = ".undo";
constexpr char kTraceGoesBack[] = "back";
constexpr char kTraceRights[] = "rights";

bool ParseRights(std::string_view text, StagedFile& file) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  unsigned mode = 0;
  std::from_chars_result read = std::from_chars(at, end, mode);
  if (read.ec != std::errc() || read.ptr == end || *read.ptr != ' ' || mode > 0777) return false;
  read = std::from_chars(read.ptr + 1, end, file.group);
  if (read.ec != std::errc() || read.ptr == end || *read.ptr != ' ') return false;
  const std::string_view acl(read.ptr + 1, static_cast<size_t>(end - read.ptr - 1));
  file.mode = static_cast<mode_t>(mode);
  file.acl.clear();
  if (acl == "-") return true;
  if (acl.empty() || acl.size() % 2 != 0 || acl.size() > 2 * XATTR_SIZE_MAX) return false;
  for (size_t i = 0; i < acl.size(); i += 2) {
    unsigned byte = 0;
    read = std::from_chars(acl.data() + i, acl.data() + i + 2, byte, 16);
    if (read.ec != std::errc() || read.ptr != acl.data() + i + 2) return false;
    file.acl += static_cast<char>(byte);
  }
  return true;
}

// Adds a line to a trace after the whole lines it holds (a line cut short
// gives way), flushed to the disk with flush. Returns whether it is there.
bool AddToTrace(SetTrace& trace, const std::string& line, bool flush) {
  const std::string bytes = JoinLines({line});
  if (::ftruncate(trace.fd, trace.size) != 0 || ::lseek(trace.fd, trace.size, SEEK_SET) != trace.size)
    return false;
  if ((flush ? WriteAndFlush(trace.fd, bytes, true) : WriteAll(trace.fd, bytes)) != 0) return false;
  trace.size += static_cast<off_t>(bytes.size());
  return true;
}

// Reads a note as NoteRights writes it.
bool ParseNote(std::string_view text, FileId& id) {
  const std::string start = std::string(kTraceRights) + " ";
  id = FileId();
  if (text.compare(0, start.size(), start) != 0) return false;
  const char* at = text.data() + start.size();
  const char* end = text.data() + text.size();
  auto number = [&](auto& value, bool last) {
    const std::from_chars_result read = std::from_chars(at, end, value);
    if (read.ec != std::errc() || read.ptr == at) return false;
    at = read.ptr;
    if (last || at == end || *at != ' ') return last && at == end;
    ++at;
    return true;
  };
  id.exists =
      number(id.ino, false) && number(id.changedSeconds, false) && number(id.changedNanoseconds, true);
  return id.exists;
}

std::string TracePrefix() { return std::string(".") + kTraceBase + "."; }

// Whether name is a scratch file's or backup's name (end) for target, as
// SetFileName gives it.
bool IsSetFileName(const std::string& name, const std::string& target, const char* end) {
  const size_t endSize = std::strlen(end);
  return name.size() == target.size() + 2 + kRandomSize + endSize &&
         name.compare(0, target.size() + 2, "." + target + ".") == 0 &&
         IsRandomPart(std::string_view(name).substr(target.size() + 2, kRandomSize)) &&
         name.compare(name.size() - endSize, endSize, end) == 0;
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
// got to its "end" line, and says that the set goes back (back) when a line
// after it does; a trace cut short gives the files it lists in full. After
// the end come the notes of the rights the set changed (NoteRights, into
// settled) and once at most the line that says it goes back. False for
// lines that are not a trace of the writer's: a name not of the form the
// writer gives, a number that is not one, a line of its own after the end.
// A scratch file's id may be followed by the rights its file gets
// (RightsText; not in the traces of earlier versions).
bool ReadTrace(const std::vector<std::string>& lines, std::vector<SetFile>& files, bool& whole, bool& back,
               std::vector<FileId>& settled) {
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
    if (!whole) return false;
    for (size_t line = all; line < lines.size(); ++line) {
      FileId note;
      if (!back && lines[line] == kTraceGoesBack)
        back = true;
      else if (ParseNote(lines[line], note))
        settled.push_back(note);
      else
        return false;
    }
  }
  for (size_t i = 0; i < count && 1 + 4 * (i + 1) <= lines.size(); ++i) {
    const std::string& target = lines[1 + 4 * i];
    const std::string& backup = lines[3 + 4 * i];
    SetFile file;
    if (!PlainName(target) || !IsSetFileName(lines[2 + 4 * i], target, kScratchEnd) ||
        !(backup.empty() || IsSetFileName(backup, target, kBackupEnd)) ||
        !ParseId(lines[4 + 4 * i], file.before) || backup.empty() == file.before.exists)
      return false;
    file.target = target;
    file.scratch = lines[2 + 4 * i];
    file.backup = backup;
    files.push_back(file);
  }
  for (size_t line = listed; line < lines.size() && line < all - 1; ++line) {
    SetFile& file = files[(line - listed) / 2];
    if ((line - listed) % 2) {
      if (!ParseId(lines[line], file.kept)) return false;
      continue;
    }
    std::string_view rights;
    if (!ParseId(lines[line], file.after, &rights)) return false;
    if (rights.empty()) continue;
    if (!ParseRights(rights, file)) return false;
    file.rightsKnown = true;
  }
  return true;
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
    if (error != EEXIST) RemoveOwn(folder, name, fd);
    ::close(fd);
    fd = -1;
  }
  return error;
}

}  // namespace

// The rights a file of a set is to get once it is the file, as its trace
// keeps them after its scratch file's id, so that a look after a writer
// killed between a rename and the rights can give them: its permission
// bits and group in decimal, then its access ACL in hex ("-" for none).
std::string RightsText(const StagedFile& file) {
  static const char kHex[] = "0123456789abcdef";
  std::string acl;
  for (unsigned char c : file.acl) acl += {kHex[c >> 4], kHex[c & 15]};
  return std::to_string(file.mode) + " " + std::to_string(file.group) + " " + (acl.empty() ? "-" : acl);
}

// Notes in the trace the change time of a file the set has just put in its
// place (renamed there, or given one of its rights since): "rights", its
// inode and its change time. A note that does not reach the trace only
// keeps the file as private as it is (RightsAsLeft).
void NoteRights(SetTrace& trace, const FileId& id) {
  if (!id.exists) return;
  const std::string line = std::string(kTraceRights) + " " + std::to_string(id.ino) + " " +
                           std::to_string(id.changedSeconds) + " " + std::to_string(id.changedNanoseconds);
  if (AddToTrace(trace, line, false)) trace.settled.push_back(id);
}

// Whether nobody has changed the rights of the file now since the set last
// did (renamed it into its place or gave it a right): its change time is
// the one the trace's last note of its inode keeps. A file the trace has no
// note of (its writer killed before it could note the rename, or a trace
// of an earlier version, which notes nothing) is not the set's to change.
bool RightsAsLeft(const SetTrace& trace, const FileId& now) {
  for (auto note = trace.settled.rbegin(); note != trace.settled.rend(); ++note)
    if (note->ino == now.ino)
      return note->changedSeconds == now.changedSeconds && note->changedNanoseconds == now.changedNanoseconds;
  return false;
}

// Adds to a trace the line that says its set goes back, flushed to the
// disk.
void RecordGoingBack(SetTrace& trace) { AddToTrace(trace, kTraceGoesBack, true); }

// The name of a set's scratch file or backup (end), which carries a random
// part of its own (sets of earlier versions took their trace's).
std::string SetFileName(const std::string& target, const std::string& random, const char* end) {
  return "." + target + "." + random + end;
}

int MakeTrace(int folder, std::string& name, int& fd) {
  return MakeUniqueName(kTraceBase, kTraceForward, name,
                        [&](const std::string& made) { return CreateTrace(folder, made, fd); });
}

std::vector<std::pair<std::string, bool>> TraceNamesIn(int folder) {
  const std::string start = TracePrefix();
  static_assert(sizeof kTraceForward == sizeof kTraceBack, "both endings are cut alike");
  std::vector<std::pair<std::string, bool>> traces;
  for (const std::string& name : NamesStartingWith(folder, start)) {
    if (name.size() <= start.size() + std::strlen(kTraceForward) ||
        !(EndsWith(name, kTraceForward) || EndsWith(name, kTraceBack)))
      continue;
    traces.emplace_back(name, EndsWith(name, kTraceForward));
  }
  return traces;
}

// Only a trace this user's writer made is followed: the user's own, no one
// else may write it or reach it under another name, and no instance still
// writing holds it (one that was removed while this waited is gone). A
// name another planted costs a look at its owner, never an open. The trace
// is held open and locked in held; trace is what it holds (its whole lines
// and notes), files the set it tells of, whole and back as ReadTrace says.
bool ReadSetTrace(int folder, const std::string& name, OpenFile& held, SetTrace& trace,
                  std::vector<SetFile>& files, bool& whole, bool& back) {
  auto privateTrace = [](const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 && info.st_size < (1 << 20);
  };
  struct stat info;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !privateTrace(info)) return false;
  held = OpenFile(::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  auto stillPrivate = [&] { return ::fstat(held.fd, &info) == 0 && privateTrace(info); };
  if (held.fd < 0 || !stillPrivate() || ::flock(held.fd, LOCK_EX | LOCK_NB) != 0 || !stillPrivate())
    return false;
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(held.fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // Only whole lines count: the writer may have stopped inside one.
  bytes.erase(bytes.rfind('\n') + 1);
  trace = SetTrace{name, held.fd, static_cast<off_t>(bytes.size()), {}};
  return ReadTrace(SplitLines(bytes), files, whole, back, trace.settled);
}

}  // namespace datafile
