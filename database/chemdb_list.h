// The chemicals database engine's list of files (dats\opendats.dat) as the
// other files of the engine read it. Nothing outside the engine includes
// it: the engine's callers use chemdb.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "database/chemdb.h"

namespace chemdb_engine {

// A list line that names no file: empty, or a comment beginning with "*".
bool IsSkipLine(const std::string& line);

// The base name of a database file (after the last backslash, up to the
// first "."), at most 77 characters.
std::string BaseNameOf(const std::string& name);

// A language code in decimal padded with zeros to three characters.
std::string LanguageDigits(int languageCode);

// Where the database's files stand in the list: the run of lines that name
// files from the first one on, up to the line that ends the database (the
// list's closing comment line). File number n is the n-th of them, as the
// walk numbers them.
std::vector<std::size_t> DatabaseFileLines(const std::vector<std::string>& list);

// The database's files, as the list names them (DatabaseFileLines), for
// one command: file n is the n-th, as the walks number them. Each is read
// into the walks' buffer (ChemDbReadBuffer). A file the list names a second
// time (under any name: a link to it too) holds no record there, so that a
// list naming one large file a thousand times costs one read of it; and
// the files are held to kChemDbFilesByteLimit together: in the list's
// order, a file that would bring the bytes of those before it past it is
// not read (FileFailure::TooLarge), so that a thousand large files cost no
// more than that.
class ChemDbFiles {
 public:
  explicit ChemDbFiles(const std::vector<std::string>& list);
  int Count() const { return static_cast<int>(files_.size()); }
  // Its name as the list gives it, each "?" expanded.
  const std::string& Name(int file) const { return files_[static_cast<std::size_t>(file - 1)].name; }
  // Its path in the data folder ("" for a name the folder cannot hold).
  std::string Path(int file);
  // Its bytes, until the next read; empty for one missing, unreadable or
  // past the limit, *why and *status (when not null) then saying which.
  // The file on show that still holds the bytes shown (ShownFile) gives
  // those, not a second copy read into the buffer.
  std::string_view Read(int file, FileFailure* why = nullptr, ReadStatus* status = nullptr);
  // Whether the last read of it was refused for the limit of the files
  // together (not for its own size).
  bool PastLimit(int file) const { return files_[static_cast<std::size_t>(file - 1)].admitted == kRefused; }
  // Whether a read of it would be refused, as far as its open tells without
  // reading it (*why then saying why): a name the folder cannot hold, a
  // file the system does not open or larger than any file can be, or one
  // past the limit of the files together (PastLimit). A missing file is an
  // empty one.
  bool Refused(int file, FileFailure* why);
  // The first file (by number) that a read refused, 0 for none (a file
  // missing is none); *why (when not null) says why.
  int FirstRefused(FileFailure* why = nullptr) const {
    if (why) *why = firstRefusedWhy_;
    return firstRefused_;
  }
  // The bytes file `file` may hold with no file of the list left out that
  // its bytes now leave in: kChemDbFilesByteLimit less what the others
  // hold within it.
  std::size_t RoomFor(int file);

 private:
  static constexpr std::size_t kUnknown = std::string::npos;
  static constexpr std::size_t kRefused = std::string::npos - 1;
  static constexpr std::size_t kRepeated = std::string::npos - 2;
  struct File {
    std::string name;
    std::string path;
    bool resolved = false;
    // Its bytes within the limit, kRefused, kRepeated, or kUnknown.
    std::size_t admitted = kUnknown;
    // What its open said, once admitted was looked at.
    ReadStatus opened = ReadStatus::Read;
    FileFailure openWhy = FileFailure::None;
    bool identified = false;  // its disk and inode, once opened
    unsigned long long device = 0;
    unsigned long long inode = 0;
  };
  File& At(int file);
  // The bytes of the file that count against the limit: 0 for one missing,
  // unreadable or refused.
  std::size_t Admitted(int file);
  // The bytes the files before it leave of kChemDbFilesByteLimit.
  std::size_t Room(int file);
  std::vector<File> files_;
  int firstRefused_ = 0;
  FileFailure firstRefusedWhy_ = FileFailure::None;
};

}  // namespace chemdb_engine
