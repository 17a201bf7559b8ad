// The chemicals database engine's record walks: a record loaded from a
// file's bytes, the walk of a search, the steps, and the file the record on
// show was read from. Shared by the files of the engine; nothing outside it
// includes it: the engine's callers use chemdb.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/storedline.h"
#include "database/chemdb.h"
#include "database/chemdb_list.h"

namespace chemdb_engine {

inline std::string Cut(std::string_view text, std::size_t chars) {
  return std::string(text.substr(0, chars));
}

// The data sheet text of a record's line 199 as a record loads it: each BEL
// a line break (CR LF while the text stays within its limit).
std::string SheetFromLine(std::string_view line);

// Whether memory of `capacity` bytes is far more than `n` bytes need: more
// than twice as much and a mebibyte. A small file held in such memory would
// keep a large file's memory to itself.
inline bool FarLargerThan(std::size_t capacity, std::size_t n) { return capacity > 2 * n + (1u << 20); }

// The file that the record on show was read from, as it was then. An edit
// names its record by number, which names the same record only while the
// file is unchanged: another window or program may have added or removed
// records since.
//
// Its bytes and the walks' buffer (ChemDbReadBuffer) are the memory the
// engine keeps between commands, and each holds memory about the size of
// what it holds or is given back: so a large file is held once beside the
// file on show, and a click that reads it again reads it into that memory.
class ShownFile {
 public:
  const std::string& Path() const { return path_; }
  std::string_view Bytes() const { return bytes_.View(); }
  // Whether the file at `path` is this one and still holds exactly these
  // bytes: looked at piece by piece, so that a walk that reads it again
  // takes these bytes instead of a second copy of a large file.
  bool IsUnchanged(const std::string& path) const;
  // The file at `path` as a walk read it: these bytes themselves, or the
  // walks' buffer, whose memory is taken whole when it is about the size of
  // the file (Hold); a file far smaller than that memory (a small file read
  // where a large one was) is copied, so that the buffer keeps the memory
  // for the large one.
  void TakeRead(const std::string& path, std::string_view bytes);
  // Takes `bytes` (a file as read, or as an edit wrote it) as the file on
  // show; the memory held until now goes to the walks' buffer when that
  // holds less, else it is given back.
  void Hold(FileReadBuffer bytes);
  // The file at Path() no longer holds what was shown (FILE CHANGED):
  // the bytes as shown are let go, their memory kept, the larger of it and
  // the walks' buffer's going to the buffer, so that the file as it now is
  // can be read into it and the edit that follows writes into the other;
  // the file counts as changed (IsUnchanged false, no bytes) until a
  // record is shown again.
  void LetGo();
  bool LetGone() const { return letGone_; }
  // None: its memory goes as Hold gives it.
  void Forget();

 private:
  std::string path_;
  FileReadBuffer bytes_;
  bool letGone_ = false;
};
ShownFile& Shown();

// Loads the record whose marker line ends at `markerEnd`: slots 0 to 199
// emptied, lines 2 to 198 into their slots, and with `withSheet` line 199
// into g_DataSheetText. Leaves `cursor` after line 199, or where the record
// ends before it: at the end of the file, or in front of the next marker
// (a damaged file), whose lines belong to the next record and are neither
// loaded here nor passed over by the walk. Returns true when line 199 was
// reached.
bool LoadRecord(RecordSlotArray& slots, std::size_t markerEnd, LineWalker& cursor, bool withSheet);

// Where the walk of a step goes instead of to the query's next match.
struct StepAim {
  // The record of this number among the database's (from 1); 0 none.
  int record = 0;
  // "Fil >": the file the walk begins in is passed whole, and in the
  // files after it the first record with lines is shown (fileStart).
  bool passFile = false;
  bool fileStart = false;
};

// The walk of a search (no edit pending) over one file's bytes; the walk
// of a step goes where `aim` says, which it clears of a record it reached.
int SearchFile(RecordSlotArray& slots, std::string_view bytes, const ChemDbQuery& query, StepAim& aim);

// Takes `step`: shows the record it reaches and returns true, reading only
// the files the step passes (a file that is missing or cannot be read
// holds no record, as the walk counts it); or sets the place and `aim` for
// the walk that follows ("<<", ">", "Fil >", and a step with no record to
// reach) and returns false.
bool TakeStep(ChemDbStep step, ChemDbFiles& files, RecordSlotArray& slots, StepAim& aim);

}  // namespace chemdb_engine
