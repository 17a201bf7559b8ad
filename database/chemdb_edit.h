// The chemicals database engine's edit walk: where a record lies in a file,
// and the rewrite of a file around the record that an overwrite, a new
// record or a delete changes. Shared by the files of the engine; nothing
// outside the engine includes it: the engine's callers use chemdb.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "database/chemdb.h"
#include "database/chemdb_cursor.h"

namespace chemdb_engine {

// Where a file's records lie (ChemDbRecords), and nothing kept of them but
// these places, so that an edit of a large file costs little more than its
// bytes.
struct RecordPlaces {
  static constexpr std::size_t kNone = std::string_view::npos;
  int held = 0;                     // the records, the end marker not counted
  std::size_t firstMarker = kNone;  // where the first marker begins
  // Record `target` (the end marker's number too): from the start of its
  // marker to the start of the next marker, or to the end of the file.
  std::size_t begin = kNone;
  std::size_t end = kNone;
};

// The places of record `target` (none for 0) and the count of records.
RecordPlaces LocateRecord(std::string_view bytes, int target);

// What the caller gave an edit, before the record was prepared for storing:
// what a line of the record on show still holds as it was loaded, the user
// did not type. A new record stored in place of one another window or
// program removed brings that record's lines as they were read
// (linesAsRead, the marker first): a line the caller still gives as it was
// loaded is written as read, unless a CR inside it would end it in the file
// as it now ends its lines.
struct EditInput {
  const RecordSlotArray* slots = nullptr;
  const std::string* sheet = nullptr;
  const std::vector<std::string>* linesAsRead = nullptr;
};

// Why a rewrite was not made, where the file itself did not refuse it.
enum class EditRefusal {
  None,
  NotThere,  // no record at the place the edit applies to
  PastRoom,  // the file would hold more than the room the other files leave it
};

// The walk of a pending edit: the whole file is written anew into the
// scratch file, which then replaces it. Returns true when the file was
// rewritten; on any failure the file stays as it was. A file that is no
// longer as the record on show was read from it is left alone
// (FileFailure::Changed); one whose folder has gone since (folderGone) is
// said to be so (FileFailure::NoFolder). An edit that would make the file
// larger than `room` (ChemDbFiles::RoomFor: what the database's other
// files leave it of their limit together) writes nothing
// (EditRefusal::PastRoom), since a file read would then drop out of the
// database, or the files go further past the limit.
bool RewriteFile(RecordSlotArray& slots, const EditInput& input, std::string_view bytes,
                 const std::string& path, ChemDbEdit edit, bool folderGone, std::size_t room,
                 FileFailure& why, EditRefusal& refusal);

}  // namespace chemdb_engine
