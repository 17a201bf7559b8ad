/*
 * Reads the list of database files and decides which of the files it names are read, under one
 * byte limit for all of them together. ChemDbFiles numbers the files from 1 in list order and
 * resolves each path on first use. Settle opens the files once each, in order, and fixes what each
 * one counts; Read, Refused, LeftOut and RoomFor all call it first. Read can leave a file out
 * later if the file has grown since Settle looked at it.
 */
#include "database/chemdb_list.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "database/chemdb.h"
#include "database/chemdb_cursor.h"

namespace chemdb_engine {

namespace {

constexpr std::size_t kBaseNameChars = 77;

}  // namespace

bool IsSkipLine(const std::string& line) { return line.empty() || line[0] == '*'; }

// Only a backslash separates folders, and the cut is at the first dot after it:
// "dats\\acids.v2.dat" gives "acids".
std::string BaseNameOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('\\');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  if (base.size() > kBaseNameChars) base.resize(kBaseNameChars);
  return base;
}

// The value is padded but never cut: 7 gives "007" and 1234 gives "1234"; 16 characters hold any
// int.
std::string LanguageDigits(int languageCode) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", languageCode);
  return digits;
}

// Skip lines before the first file are passed over, and the first skip line after one ends the
// run: for "*head","a","b","*end","c" the result is {1,2}, and "c" is never a file.
std::vector<std::size_t> DatabaseFileLines(const std::vector<std::string>& list) {
  std::vector<std::size_t> lines;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!IsSkipLine(list[k]))
      lines.push_back(k);
    else if (!lines.empty())
      break;
  }
  return lines;
}

// The digits come from the global LANGUAGE_CODE_DIGITS, so BuildLanguageCodeDigits must run before
// this; paths are left unresolved.
ChemDbFiles::ChemDbFiles(const std::vector<std::string>& list) {
  for (std::size_t line : DatabaseFileLines(list)) {
    std::string name = list[line];
    ExpandLanguageCode(name, LANGUAGE_CODE_DIGITS);
    File added;
    added.name = std::move(name);
    files_.push_back(std::move(added));
  }
}

// The file number is 1-based and not range-checked; DataPath runs once per file.
ChemDbFiles::File& ChemDbFiles::At(int file) {
  File& at = files_[static_cast<std::size_t>(file - 1)];
  if (!at.resolved) {
    at.path = DataPath(at.name);
    at.resolved = true;
  }
  return at;
}

std::string ChemDbFiles::Path(int file) { return At(file).path; }

// Each file is settled once, since settled_ only grows. After a file is left out, every later file
// becomes kBeyond without being opened. A file that does not open keeps admitted 0 and counts
// nothing.
void ChemDbFiles::Settle(int file) {
  for (; settled_ < file; ++settled_) {
    File& at = At(settled_ + 1);
    at.admitted = 0;
    if (leftOut_ != 0) {
      at.admitted = kBeyond;
      continue;
    }
    ReadStatus status = ReadStatus::Read;
    FileFailure why = FileFailure::None;
    std::size_t size = 0;
    const int fd = at.path.empty() ? -1 : OpenRegularFileForReading(at.path, status, why, &size);
    struct stat info {};
    const bool known = fd >= 0 && ::fstat(fd, &info) == 0;
    if (fd >= 0) ::close(fd);
    at.opened = status;
    at.openWhy = why;
    at.size = size;
    if (fd >= 0 && size > kDataFileSizeLimit) {
      at.opened = ReadStatus::Failed;
      at.openWhy = FileFailure::TooLarge;
    }
    if (!known) continue;
    at.device = info.st_dev;
    at.inode = info.st_ino;
    at.links = info.st_nlink;
    at.identified = true;
    // Files 1 to settled_ are the earlier ones; a match on device and inode marks this file as a
    // repeat, whatever name led to it.
    for (int f = 1; f <= settled_; ++f) {
      const File& earlier = files_[static_cast<std::size_t>(f - 1)];
      if (earlier.identified && earlier.device == at.device && earlier.inode == at.inode)
        at.admitted = kRepeated;
    }
    // One larger than any file can be is refused by its read, for its own
    // size, and counts nothing.
    if (at.admitted == kRepeated || size > kDataFileSizeLimit) continue;
    // The test is written as a subtraction so the sum cannot overflow. Example: limit 100,
    // counted_ 70, size 40: 40 > 30, so this file becomes the first left out.
    if (size <= kChemDbFilesByteLimit - counted_) {
      at.admitted = size;
      counted_ += size;
    } else {
      at.admitted = kRefused;
      leftOut_ = settled_ + 1;
    }
  }
}

// Files already settled after this one become kBeyond here; unsettled ones become kBeyond in
// Settle, because leftOut_ is now set.
void ChemDbFiles::LeaveOut(int file, std::size_t size) {
  File& at = At(file);
  at.admitted = kRefused;
  at.size = size;
  leftOut_ = file;
  for (int f = file + 1; f <= settled_; ++f) files_[static_cast<std::size_t>(f - 1)].admitted = kBeyond;
}

// Settles every file, so each file up to the first left out is opened.
int ChemDbFiles::LeftOut() {
  Settle(Count());
  return leftOut_;
}

// Only a counted file with two or more hard links can have a later name for it; the search stops
// at the first file left out.
int ChemDbFiles::PartedName(int file) {
  const int reach = LeftOut() != 0 ? LeftOut() : Count();
  const File& at = At(file);
  // A file of one link is reached by one name: others lead to it through
  // symbolic links, which the save keeps.
  if (at.admitted == kRepeated || LeftOutFor(at) || !at.identified || at.links < 2) return 0;
  for (int f = file + 1; f <= reach; ++f) {
    const File& later = files_[static_cast<std::size_t>(f - 1)];
    if (later.admitted == kRepeated && later.device == at.device && later.inode == at.inode) return f;
  }
  return 0;
}

// Example: limit 100, others 30, holds 50 gives room 70. With others 90, most is 140 and the room
// is 50, the bytes held now. With a second name, others becomes 80 and the room 20.
std::size_t ChemDbFiles::RoomFor(int file, std::size_t holds) {
  const int leftOut = LeftOut();
  if (LeftOutFor(At(file))) return holds;
  std::size_t others = 0;
  for (int f = 1; f <= (leftOut != 0 ? leftOut : Count()); ++f) {
    const File& at = files_[static_cast<std::size_t>(f - 1)];
    // The first file left out has no admitted count, so its whole open size counts.
    if (f != file) others += f == leftOut ? at.size : Counted(at);
  }
  const std::size_t most = std::max(kChemDbFilesByteLimit, others + holds);
  if (PartedName(file) != 0) others += holds;
  return most - std::min(others, most);
}

// A name the folder cannot hold is refused before any file is opened; a repeat is never refused
// for its own open.
bool ChemDbFiles::Refused(int file, FileFailure* why) {
  const File& at = At(file);
  FileFailure failure = FileFailure::None;
  if (at.path.empty()) {
    failure = FileFailure::BadName;
  } else {
    Settle(file);
    if (LeftOutFor(at))
      failure = FileFailure::TooLarge;
    else if (at.admitted != kRepeated && at.opened == ReadStatus::Failed)
      failure = at.openWhy;
  }
  if (why) *why = failure;
  return failure != FileFailure::None;
}

// A repeat returns an empty view with status Read. A file that has grown is left out only if it no
// longer fits after the files before it. Example: limit 100, earlier files 60, admitted 30: 45
// bytes now leaves it out, 35 keeps it.
std::string_view ChemDbFiles::Read(int file, FileFailure* why, ReadStatus* status) {
  FileFailure failure = FileFailure::None;
  ReadStatus read = ReadStatus::Read;
  std::string_view bytes;
  File& at = At(file);
  FileReadBuffer& buffer = ChemDbReadBuffer();
  Settle(file);
  if (at.path.empty()) {
    // A name the data folder does not hold (absolute, leaving it, or longer
    // than a path can be).
    read = ReadStatus::Failed;
    failure = FileFailure::BadName;
  } else if (at.admitted == kRepeated) {
    // Its records are those of the earlier line that names it.
  } else if (LeftOutFor(at)) {
    read = ReadStatus::Failed;
    failure = FileFailure::TooLarge;
  } else {
    // The file on show, as it still is, is not read into a second copy.
    const bool unchanged = Shown().IsUnchanged(at.path);
    if (unchanged || ReadFileBytes(at.path, buffer, &failure, &read)) {
      bytes = unchanged ? Shown().Bytes() : buffer.View();
      // Grown since its size was looked at: what it holds now counts.
      std::size_t before = 0;
      for (int f = 1; f < file; ++f) before += Counted(files_[static_cast<std::size_t>(f - 1)]);
      if (bytes.size() > at.admitted && bytes.size() > kChemDbFilesByteLimit - before) {
        LeaveOut(file, bytes.size());
        bytes = std::string_view();
        read = ReadStatus::Failed;
        failure = FileFailure::TooLarge;
      }
    }
  }
  // Reads can come in any order; the lowest-numbered refused file is the one kept.
  if (read == ReadStatus::Failed && (firstRefused_ == 0 || file <= firstRefused_)) {
    firstRefused_ = file;
    firstRefusedWhy_ = failure;
  }
  if (why) *why = failure;
  if (status) *status = read;
  return bytes;
}

}  // namespace chemdb_engine

using namespace chemdb_engine;

void BuildLanguageCodeDigits() { LANGUAGE_CODE_DIGITS = LanguageDigits(g_LanguageCode); }

int ExpandLanguageCode(std::string& line, const std::string& digits) {
  if (IsSkipLine(line)) return 1;
  std::size_t next = 0;
  for (char& c : line) {
    if (c == '?' && next < digits.size()) c = digits[next++];
  }
  return 0;
}

// Every failure clears the list. The line count and the line lengths are checked in a first pass,
// so an oversized list allocates no strings.
bool ReadChemDbFileList(std::vector<std::string>& list, ReadStatus* status, FileFailure* why,
                        std::size_t* longLine) {
  list.clear();
  if (longLine) *longLine = 0;
  const auto refuse = [&](ReadStatus read, FileFailure failure) {
    list.clear();
    if (status) *status = read;
    if (why) *why = failure;
    return false;
  };
  // Into the walks' buffer, which a walk over the files it names reuses.
  FileReadBuffer& buffer = ChemDbReadBuffer();
  ReadStatus read = ReadStatus::Read;
  FileFailure failure = FileFailure::None;
  if (!ReadFileBytes(DataPath(kChemDbFileList), buffer, &failure, &read)) return refuse(read, failure);
  // Counted and checked before any line is taken.
  std::size_t count = 0;
  std::size_t firstLong = 0;
  LineWalker walker(buffer.View());
  for (std::string_view line; walker.Next(line);) {
    if (++count > kChemDbListLineLimit) return refuse(ReadStatus::Failed, FileFailure::TooManyLines);
    if (firstLong == 0 && line.size() > kLongestFileNameChars) firstLong = count;
  }
  if (firstLong != 0) {
    // The 1-based number of the first line that is too long.
    if (longLine) *longLine = firstLong;
    return refuse(ReadStatus::Failed, FileFailure::BadName);
  }
  list.reserve(count);
  walker = LineWalker(buffer.View());
  for (std::string_view line; walker.Next(line);) list.emplace_back(line);
  if (status) *status = ReadStatus::Read;
  if (why) *why = FileFailure::None;
  return true;
}
