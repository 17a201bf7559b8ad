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
// list naming one large file a thousand times costs one read of it.
// The files are held to kChemDbFilesByteLimit together by one rule, which
// the reads and the edits share: the files are read in the list's order
// for as long as their bytes together stay within the limit; the first file
// that would bring them past it, and every file after it, is left out
// (FileFailure::TooLarge, PastLimit), unopened. A file named again, and one
// that cannot be read (for its own size too), counts nothing and leaves
// nothing out. So a file left out never pushes out one after it, a file
// that shrinks never leaves one out, and a thousand large files cost no
// more than the limit; an edit is written only into the room that keeps
// every file read (RoomFor).
class ChemDbFiles {
 public:
  explicit ChemDbFiles(const std::vector<std::string>& list);
  int Count() const { return static_cast<int>(files_.size()); }
  // Its name as the list gives it, each "?" expanded.
  const std::string& Name(int file) const { return files_[static_cast<std::size_t>(file - 1)].name; }
  // Its path in the data folder ("" for a name the folder cannot hold).
  std::string Path(int file);
  // Its bytes, until the next read; empty for one missing, unreadable or
  // left out, *why and *status (when not null) then saying which.
  // The file on show that still holds the bytes shown (ShownFile) gives
  // those, not a second copy read into the buffer.
  std::string_view Read(int file, FileFailure* why = nullptr, ReadStatus* status = nullptr);
  // Whether the last look at it left it out for the limit of the files
  // together (not for its own size).
  bool PastLimit(int file) const { return LeftOutFor(files_[static_cast<std::size_t>(file - 1)]); }
  // Whether a read of it would be refused, as far as its open tells without
  // reading it (*why then saying why): a name the folder cannot hold, a
  // file the system does not open or larger than any file can be, or one
  // left out for the limit of the files together (PastLimit). A missing
  // file is an empty one.
  bool Refused(int file, FileFailure* why);
  // The first file (by number) that a read refused, 0 for none (a file
  // missing is none); *why (when not null) says why.
  int FirstRefused(FileFailure* why = nullptr) const {
    if (why) *why = firstRefusedWhy_;
    return firstRefused_;
  }
  // The first file the limit leaves out, 0 for none.
  int LeftOut();
  // The most bytes `file`, holding `holds` bytes as read, may hold after an
  // edit: the limit less the bytes of the other files up to the first one
  // it leaves out (that one counted whole), so that every file read is
  // still read; and while a file is left out, no more than the files hold
  // now, so that an edit takes them no further past the limit. A save puts
  // a new file in the name's place: a second name of the file among those
  // (PartedName) then keeps the bytes as read, which count.
  std::size_t RoomFor(int file, std::size_t holds);
  // The first later name of the list, up to the first file left out, that
  // names the same file as `file` as a second link to it (not through a
  // symbolic link, which follows the save), 0 for none.
  int PartedName(int file);

 private:
  static constexpr std::size_t kUnknown = std::string::npos;
  static constexpr std::size_t kRefused = std::string::npos - 1;   // the first file left out
  static constexpr std::size_t kRepeated = std::string::npos - 2;  // named before
  static constexpr std::size_t kBeyond = std::string::npos - 3;    // after the first left out
  struct File {
    std::string name;
    std::string path;
    bool resolved = false;
    // Its bytes within the limit, or kUnknown, kRefused, kRepeated, kBeyond.
    std::size_t admitted = kUnknown;
    std::size_t size = 0;  // its bytes as its open saw them
    // What its open said, once admitted was looked at.
    ReadStatus opened = ReadStatus::Read;
    FileFailure openWhy = FileFailure::None;
    bool identified = false;  // its disk, inode and links, once opened
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long links = 0;
  };
  static bool LeftOutFor(const File& at) { return at.admitted == kRefused || at.admitted == kBeyond; }
  // The bytes of a file that count against the limit: 0 for one missing,
  // unreadable, named before or left out.
  static std::size_t Counted(const File& at) {
    return LeftOutFor(at) || at.admitted == kRepeated ? 0 : at.admitted;
  }
  File& At(int file);
  // Looks at the files up to `file` in the list's order (opens them, up to
  // the first one left out), each against the bytes of those before it.
  void Settle(int file);
  // Leaves out `file`, found larger than the files before it leave room
  // for, and every file after it.
  void LeaveOut(int file, std::size_t size);
  std::vector<File> files_;
  int settled_ = 0;          // files 1 to settled_ are looked at
  std::size_t counted_ = 0;  // the bytes they count
  int leftOut_ = 0;          // the first file left out, once settled
  int firstRefused_ = 0;
  FileFailure firstRefusedWhy_ = FileFailure::None;
};

}  // namespace chemdb_engine
