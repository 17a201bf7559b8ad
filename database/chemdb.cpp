#include "database/chemdb.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "core/storedline.h"
#include "core/textutil.h"
#include "database/chemdb_cursor.h"
#include "database/chemdb_edit.h"
#include "database/chemdb_list.h"
#include "database/chemdb_query.h"

ChemDbPlace g_ChemDbPlace;
int& g_ChemDbFileNumber = g_ChemDbPlace.fileNumber;
int& g_ChemDbRecordNumber = g_ChemDbPlace.recordNumber;
int& g_ChemDbEditRecord = g_ChemDbPlace.editRecord;
int& g_ChemDbLastEdit = g_ChemDbPlace.lastEdit;
int& g_ChemDbRecordsBefore = g_ChemDbPlace.recordsBefore;
std::string& g_ChemDbFileBaseName = g_ChemDbPlace.fileBaseName;
RecordSlotArray& RecordSlots = g_ChemDbPlace.slots;

std::string g_DataSheetText;
std::string g_HealthHazardSymbol;
std::string g_FireHazardSymbol;
std::string g_EnvironmentHazardSymbol;
std::string LANGUAGE_CODE_DIGITS = "047";

int g_DataSheetState = 0;
int g_DataSheetWarning = 0;
int g_PhraseTransferPending = 0;
void (*g_PackOpenDataSheet)() = nullptr;

using namespace chemdb_engine;

namespace {

// How the walk of an edit ended.
struct EditReport {
  bool written = false;
  EditRefusal refusal = EditRefusal::None;
  bool readFailed = false;  // the database file could not be read
  FileFailure why = FileFailure::None;
};

// The walk of one file as read (ChemDbFiles::Read): a search, or an edit.
// An edit's file may hold `room` bytes (ChemDbFiles::RoomFor).
int RunWalk(RecordSlotArray& slots, const std::string& path, std::string_view bytes, ReadStatus status,
            FileFailure why, const ChemDbQuery& query, StepAim& aim, ChemDbEdit edit, const EditInput& input,
            std::size_t room, EditReport& report) {
  report = EditReport();
  report.why = why;
  bool folderGone = false;
  if (status == ReadStatus::Failed) {
    report.readFailed = true;
  } else if (status == ReadStatus::Missing) {
    // A missing file is an empty one: it holds no record, and a new record
    // may be stored in it. Its folder may have gone with it.
    folderGone = report.why == FileFailure::NoFolder;
    report.why = FileFailure::None;
  }
  // No edit is made in a file that cannot be read; a search passes over it
  // as over a file that holds no record, so that the records of the other
  // files are still shown, stepped through and found.
  if (report.readFailed && edit != ChemDbEdit::None) return CHEMDB_WALK_NOT_OPENED;
  if (edit == ChemDbEdit::None) {
    const int result = SearchFile(slots, bytes, query, aim);
    if (result == CHEMDB_WALK_DONE) Shown().TakeRead(path, bytes);
    return result;
  }

  g_ChemDbLastEdit = g_ChemDbRecordNumber;
  const bool ok = RewriteFile(slots, input, bytes, path, edit, folderGone, room, report.why, report.refusal);
  report.written = ok;
  if (ok) {
    g_ChemDbRecordNumber = g_ChemDbEditRecord;
  } else {
    // Nothing was written: the position goes back to the record the edit
    // was asked on, so that the following search shows it again.
    g_ChemDbRecordNumber = ChemDbEditCodeOf(g_ChemDbLastEdit) == ChemDbEditCode::InsertAfter
                               ? g_ChemDbEditRecord - 1
                               : g_ChemDbEditRecord;
  }
  return CHEMDB_WALK_DONE;
}

}  // namespace

void ResetChemDbPosition() {
  g_ChemDbFileNumber = 1;
  g_ChemDbRecordNumber = 0;
  g_ChemDbEditRecord = 0;
  g_ChemDbLastEdit = 0;
  g_ChemDbRecordsBefore = 0;
}

std::string& MakeQualityFormula(std::string& text) {
  std::string out;
  bool afterBracket = false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (c == '(' || c == '[') {
      out += c;
      afterBracket = true;
    } else if (digit) {
      if (afterBracket) out += c;
    } else {
      afterBracket = false;
      if (c != '.') out += c;
    }
  }
  text = out;
  return text;
}

void PrepareChemRecord(RecordSlotArray& slots, FormulaCounts* counts) {
  // The data sheet: a text of several lines, each line break stored as BEL.
  g_DataSheetText = JoinLineBreaks(g_DataSheetText, kDataSheetTextChars);

  // A line of its first kRecordSlotChars characters; one blanked as a
  // marker keeps its first kRecordSlotChars - 2 behind the blank, as
  // records have always been stored.
  for (int n = 2; n < CHEM_LAST_LINE; ++n) {
    std::string& slot = slots[n];
    slot = WithoutControlChars(std::string_view(slot).substr(0, kRecordSlotChars));
    if (BlankMarker(slot, MarkerBlank::InFront)) slot.resize(std::min(slot.size(), kRecordSlotChars - 1));
  }
  slots[CHEM_LAST_LINE].clear();

  for (int n : kNameLines)
    if (!slots[n].empty() && slots[n] != " ") ConvertCase(slots[n], 0);

  FormulaCounts local;
  if (!counts) counts = &local;
  const bool automatic = g_ChemDbAutoFormulaMass == 1;
  std::string& formula = slots[CHEM_FORMULA];
  float mass = 0.0f;
  std::uint8_t isotopeFlags[kFormulaElements] = {};
  if (!formula.empty() && formula != " ") mass = ParseWithDbOptions(formula, counts, isotopeFlags, 1);
  if (mass > 0.0f) {
    if (automatic) {
      const std::string computed = ChemDbMassText(mass);
      if (!SameChemDbMass(slots[CHEM_FORMULA_MASS], computed)) slots[CHEM_FORMULA_MASS] = computed;
    }
    // A composition too long for a field line is not stored; an older one
    // would no longer describe the formula.
    std::string composition = CompactComposition(counts, isotopeFlags);
    std::string quality = composition;
    MakeQualityFormula(quality);
    slots[CHEM_COMPOSITION] = composition.size() < 50 ? composition : std::string();
    slots[CHEM_QUALITY_FORMULA] = quality.size() < 50 ? quality : std::string();
  } else {
    if (automatic) slots[CHEM_FORMULA_MASS].clear();
    slots[CHEM_COMPOSITION].clear();
    slots[CHEM_QUALITY_FORMULA].clear();
  }
}

int WalkChemDbFile(RecordSlotArray& slots, FormulaCounts* counts, const std::string& path,
                   const ChemDbQuery& query, ChemDbEdit edit, bool* written) {
  (void)counts;
  EditReport report;
  FileFailure why = FileFailure::None;
  ReadStatus status = ReadStatus::Failed;
  FileReadBuffer& buffer = ChemDbReadBuffer();
  if (path.empty())
    why = FileFailure::BadName;
  else
    ReadFileBytes(path, buffer, &why, &status);
  const std::string_view bytes = status == ReadStatus::Read ? buffer.View() : std::string_view();
  // A file on its own: no other file takes room beside it.
  StepAim none;
  const int result = RunWalk(slots, path, bytes, status, why, query, none, edit, {&slots, &g_DataSheetText},
                             kChemDbFilesByteLimit, report);
  if (written) *written = report.written;
  return result;
}

ChemDbEditCode ChemDbEditCodeOf(int counter) {
  const auto code = static_cast<ChemDbEditCode>(counter);
  switch (code) {
    case ChemDbEditCode::Delete:
    case ChemDbEditCode::InsertAfter:
    case ChemDbEditCode::InsertBefore:
    case ChemDbEditCode::Overwrite: return code;
    case ChemDbEditCode::None: break;
  }
  return ChemDbEditCode::None;
}

namespace {

// How a file's walk makes the edit of `code`.
ChemDbEdit WalkEdit(ChemDbEditCode code) {
  switch (code) {
    case ChemDbEditCode::None: return ChemDbEdit::None;
    case ChemDbEditCode::Delete: return ChemDbEdit::Delete;
    case ChemDbEditCode::InsertAfter:
    case ChemDbEditCode::InsertBefore: return ChemDbEdit::Insert;
    case ChemDbEditCode::Overwrite: return ChemDbEdit::Overwrite;
  }
  return ChemDbEdit::None;
}

}  // namespace

ChemDbResult ChemDbCommand(std::string& commandWord, std::string& commandText, RecordSlotArray& slots,
                           ChemDbEditCode editCode, int& cursor, int& wordStart, FormulaCounts* counts,
                           std::optional<ChemDbStep> step, const std::vector<std::string>* linesAsRead) {
  ChemDbResult result;
  const ChemDbEdit edit = WalkEdit(editCode);
  const bool isEdit = edit != ChemDbEdit::None;
  if (isEdit) result.outcome = ChemDbEditOutcome::NotWritten;

  ChemDbQuery query;
  result.status = ParseChemDbQuery(g_LanguageCode, LANGUAGE_CODE_DIGITS, query, counts, commandWord, 0,
                                   commandText, cursor, wordStart);
  if (result.status != CHEMDB_OK) return result;

  std::vector<std::string> list;
  const bool listRead = ReadChemDbFileList(list, nullptr, &result.why);
  // The database's files, as every walk and step numbers them (none when
  // the list cannot be read).
  ChemDbFiles files(list);
  // A search or a step names the first database file it read that is there
  // but cannot be read: the walk passes over it as over one that holds no
  // record. A missing one is an empty one. The files before `opened` are
  // looked at by their open first.
  const auto sayRefused = [&](int opened) {
    if (isEdit) return;
    FileFailure failure = FileFailure::None;
    int refused = 0;
    for (int f = 1; f < opened && refused == 0; ++f)
      if (files.Refused(f, &failure)) refused = f;
    if (refused == 0) refused = files.FirstRefused(&failure);
    if (refused == 0) return;
    result.file = files.Name(refused);
    result.why = failure;
    result.pastFilesLimit = files.PastLimit(refused);
  };

  // A step back or to the last record reads only the files it passes;
  // the others set where the walk goes. A step sets the place also when
  // the list cannot be read.
  StepAim aim;
  if (step && !isEdit && TakeStep(*step, files, slots, aim)) {
    sayRefused(0);
    return result;
  }
  if (!listRead) {
    if (isEdit) result.outcome = ChemDbEditOutcome::ReadFailed;
    result.file = kChemDbFileList;
    // No database file is walked.
    g_ChemDbFileBaseName.clear();
    return result;
  }

  // An overwrite's record as the caller gave it, before it was prepared.
  RecordSlotArray given;
  std::string givenSheet;
  bool firstWalk = true;
  int lastWalk = -1;
  // The walk goes on from the file the position is in.
  const int walkFrom = std::max(g_ChemDbFileNumber, 1);
  for (int f = walkFrom; f <= files.Count(); ++f) {
    const std::string& name = files.Name(f);
    g_ChemDbFileBaseName = BaseNameOf(name);
    if (!firstWalk) {
      // A file of n records has n + 1 markers; one without any (a damaged
      // file) holds no record.
      g_ChemDbRecordsBefore += std::max(g_ChemDbRecordNumber - 1, 0);
      ++g_ChemDbFileNumber;
      g_ChemDbRecordNumber = 0;
      g_ChemDbEditRecord = 0;
      g_ChemDbLastEdit = 0;
    }
    firstWalk = false;

    switch (edit) {
      case ChemDbEdit::Delete:
        g_ChemDbEditRecord = g_ChemDbRecordNumber;
        g_DataSheetText.clear();
        break;
      case ChemDbEdit::Insert:
      case ChemDbEdit::Overwrite:
        g_ChemDbEditRecord = g_ChemDbRecordNumber + (editCode == ChemDbEditCode::InsertAfter ? 1 : 0);
        given = slots;
        givenSheet = g_DataSheetText;
        PrepareChemRecord(slots, counts);
        break;
      case ChemDbEdit::None:
        // After an edit the search starts at the edited place.
        g_ChemDbEditRecord = g_ChemDbRecordNumber;
        if (ChemDbEditCodeOf(g_ChemDbLastEdit) != ChemDbEditCode::None) --g_ChemDbEditRecord;
        g_ChemDbLastEdit = 0;
        break;
    }
    if (isEdit) g_ChemDbRecordNumber = static_cast<int>(editCode);
    EditReport report;
    ReadStatus read = ReadStatus::Read;
    FileFailure failure = FileFailure::None;
    const std::string_view bytes = files.Read(f, &failure, &read);
    // An edit keeps every file read in, and takes the files no further
    // past their limit: it may grow its file only into the room the
    // others leave.
    const std::size_t room = isEdit ? files.RoomFor(f, bytes.size()) : kChemDbFilesByteLimit;
    lastWalk = RunWalk(slots, files.Path(f), bytes, read, failure, query, aim, edit,
                       {&given, &givenSheet, linesAsRead}, room, report);
    if (isEdit) {
      const bool pastRoom = report.refusal == EditRefusal::PastRoom;
      if (pastRoom) {
        if (const int leftOut = files.LeftOut()) result.room.leftOut = files.Name(leftOut);
        if (const int parted = files.PartedName(f)) result.room.parted = files.Name(parted);
      }
      result.outcome = report.written                            ? ChemDbEditOutcome::Written
                       : report.readFailed                       ? ChemDbEditOutcome::ReadFailed
                       : report.why == FileFailure::Changed      ? ChemDbEditOutcome::Changed
                       : report.refusal == EditRefusal::NotThere ? ChemDbEditOutcome::NotThere
                                                                 : ChemDbEditOutcome::NotWritten;
      result.why = pastRoom ? FileFailure::TooLarge : report.why;
      result.pastFilesLimit = pastRoom || (report.readFailed && files.PastLimit(f));
      if (!report.written) result.file = name;
    }
    // "Fil >" has passed the file it began in.
    aim.fileStart = aim.fileStart || aim.passFile;
    aim.passFile = false;
    if (lastWalk == CHEMDB_WALK_DONE || lastWalk == CHEMDB_WALK_NOT_OPENED) break;
  }
  if (lastWalk != CHEMDB_WALK_DONE && lastWalk != CHEMDB_WALK_NOT_OPENED) {
    // Past the last file (the end entry, an empty file, has made the count
    // complete), or no file to walk: the database ends, and the records of
    // every file walked are counted.
    if (lastWalk == CHEMDB_WALK_END) {
      g_ChemDbFileNumber = 0;
      g_ChemDbRecordsBefore = 0;
    }
    if (firstWalk) {
      g_ChemDbFileNumber = 0;
      g_ChemDbRecordsBefore = 0;
      g_ChemDbFileBaseName.clear();
      // No file to edit in.
      if (isEdit) {
        result.outcome = ChemDbEditOutcome::NotThere;
        result.file = kChemDbFileList;
      }
    }
  }
  // A step that reached the end of the database has passed every file of
  // the list, also those before the one it began in, which the window's
  // first record does not reach: one of them that cannot be read is said.
  sayRefused(step && lastWalk == CHEMDB_WALK_END ? walkFrom : 0);
  return result;
}
