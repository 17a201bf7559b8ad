#include "database/chemdb_cursor.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb_edit.h"
#include "database/chemdb_list.h"
#include "database/chemdb_query.h"

namespace chemdb_engine {

namespace {

// The longest line a walk takes in (the data sheet's limit); the rest of a
// longer line is not looked at.
constexpr std::size_t kReadLineChars = kDataSheetTextChars;

}  // namespace

std::string SheetFromLine(std::string_view line) {
  line = line.substr(0, kReadLineChars);
  std::string sheet;
  sheet.reserve(line.size() + 64);
  std::size_t carriageReturns = 0;
  for (char c : line) {
    if (c == LINE_BREAK_MARK) {
      if (line.size() + carriageReturns < kDataSheetTextChars) {
        sheet += "\r\n";
        ++carriageReturns;
      } else {
        sheet += '\n';
      }
    } else {
      sheet += c;
    }
  }
  return sheet;
}

ShownFile& Shown() {
  static ShownFile shown;
  return shown;
}

bool LoadRecord(RecordSlotArray& slots, std::size_t markerEnd, LineWalker& cursor, bool withSheet) {
  for (int n = 0; n < CHEM_LAST_LINE; ++n) slots[n].clear();
  cursor.Seek(markerEnd);
  std::string_view line;
  for (int n = 2; n <= CHEM_DATA_SHEET; ++n) {
    const std::size_t start = cursor.Position();
    if (!cursor.Next(line)) return false;
    if (IsMarker(line)) {
      cursor.Seek(start);
      return false;
    }
    if (n < CHEM_DATA_SHEET)
      slots[n] = Cut(line, kRecordSlotChars);
    else if (withSheet)
      g_DataSheetText = SheetFromLine(line);
  }
  return true;
}

// The walk of a search (no edit pending).
int SearchFile(RecordSlotArray& slots, std::string_view bytes, const ChemDbQuery& query) {
  g_ChemDbLastEdit = g_ChemDbRecordNumber;
  g_ChemDbRecordNumber = 0;
  const ChemDbMarkers markers(bytes);
  LineWalker cursor(bytes, markers.Next(0));
  std::string_view line;
  std::size_t markerEnd = 0;
  int lineNumber = 0;
  bool matching = false;
  // The last marker read has a line with text after it: the file ends in a
  // record, its end marker missing.
  bool endsInRecord = false;
  ChemDbMatchState state;
  while (cursor.Next(line)) {
    if (IsMarker(line)) {
      endsInRecord = false;
      lineNumber = 1;
      ++g_ChemDbRecordNumber;
      markerEnd = cursor.Position();
      if (g_ChemDbRecordNumber >= g_ChemDbEditRecord + 1) matching = true;
      // A record that nothing of this walk looks into (before the place a
      // search starts, or not the one a step goes to) is passed at once,
      // to the next marker.
      const int absolute = g_ChemDbRecordsBefore + g_ChemDbRecordNumber;
      const bool stepsElsewhere =
          g_ChemDbGotoRecord != -1 && absolute != g_ChemDbGotoRecord && g_ChemDbFileStartMode != 2;
      const bool looked = (g_ChemDbGotoRecord > 0 && absolute == g_ChemDbGotoRecord) ||
                          g_ChemDbFileStartMode == 2 || g_ChemDbFileStartMode == 3;
      if (stepsElsewhere || (!matching && !looked)) {
        const std::size_t next = markers.Next(markerEnd);
        if (next == bytes.size()) {
          endsInRecord = !markers.OnlyEmptyLinesFrom(markerEnd);
          break;
        }
        cursor.Seek(next);
        continue;
      }
    } else {
      ++lineNumber;
      if (!line.empty() && g_ChemDbRecordNumber > 0) endsInRecord = true;
    }
    // Lines in front of the first marker belong to no record: nothing there
    // is found, so a damaged file's bytes before its first marker are never
    // loaded as a record.
    if (g_ChemDbRecordNumber == 0) continue;
    const int absolute = g_ChemDbRecordsBefore + g_ChemDbRecordNumber;
    if (g_ChemDbGotoRecord != -1 && absolute != g_ChemDbGotoRecord && g_ChemDbFileStartMode != 2) continue;
    bool found = false;
    bool hit = false;
    if (matching) {
      if (query.hasSeparators) {
        found = hit = MatchRecordField(line, lineNumber, query, state);
      } else if (lineNumber == g_ChemDbDefaultSearchLine) {
        const std::string_view seen = Matchable(line);
        found = hit = query.exact ? seen == query.word : seen.find(query.word) != std::string_view::npos;
      }
    }
    // A step to the first record of a file shows its first record with a
    // line: every record reached before it held none.
    const bool byFileStart = (g_ChemDbFileStartMode == 2 || g_ChemDbFileStartMode == 3) && IsMarker(line);
    if (byFileStart) {
      found = hit = true;
      g_ChemDbGotoRecord = -1;
    }
    // Only a record number (from 1) is gone to, and only once a walk: -1
    // (none) or -2 (looking for the last) never names a record, even where
    // a file without markers made the count before it negative. Loading a
    // record goes back to its marker, so a goto found on every line would
    // read the same lines for ever.
    bool byNumber = false;
    if (g_ChemDbGotoRecord > 0 && absolute == g_ChemDbGotoRecord) {
      found = true;
      g_ChemDbGotoRecord = -1;
      // A step to a record by its number ("<", ">>") shows that record,
      // which the step's keyless search would find on its next line anyway;
      // so also one that ends before that line (a record cut short).
      byNumber = !hit && matching && !query.hasSeparators && query.word.empty();
      hit = hit || byNumber;
    }
    if (!found) continue;
    // The end marker, with nothing or only empty lines after it, opens no
    // record: nothing of it is shown, and the file has no more lines.
    if (markers.OnlyEmptyLinesFrom(markerEnd)) break;
    // A record reached by its number only: its fields now, and the walk
    // reads on with the line number where it stands. A hit is shown, also
    // one that the file ends in before its data sheet line (a damaged
    // file): with the lines it has, and no data sheet.
    const bool whole = LoadRecord(slots, markerEnd, cursor, hit);
    // A marker with another right after it holds no line to show: the walk
    // goes on to the next.
    if ((byNumber || byFileStart) && cursor.Position() == markerEnd) hit = false;
    if (hit) {
      if (!whole) g_DataSheetText.clear();
      return CHEMDB_WALK_DONE;
    }
    // Text follows the marker: a record, which the count takes in even
    // where the file ends in it.
    endsInRecord = cursor.Position() > markerEnd;
  }
  // A file of n records has n + 1 markers, which is how the walk counts
  // them; where the end marker is missing, the file counts as though it
  // were there, so that its last record is counted too (the last record of
  // the database among them).
  if (endsInRecord) ++g_ChemDbRecordNumber;
  return CHEMDB_WALK_END;
}

namespace {

// The records of one file's bytes that a step shows: those with a line
// after their marker, among the records before record `before`. One look
// from marker to marker, which stops at that record's marker.
struct RecordsWithLines {
  int held = 0;   // the file's records, once the look has reached its end
  int first = 0;  // the first and the last such record, 0 for none
  int last = 0;
  std::size_t firstAt = 0;  // where each one's marker line ends
  std::size_t lastAt = 0;
};

RecordsWithLines ScanRecordsWithLines(std::string_view bytes, int before) {
  RecordsWithLines found;
  const ChemDbMarkers markers(bytes);
  int count = 0;
  int previous = 0;  // the one before the last, should the last be the end marker
  std::size_t previousAt = 0;
  std::size_t markerEnd = 0;
  for (std::size_t at = markers.Next(0); at < bytes.size();) {
    if (++count >= before) return found;
    LineWalker walker(bytes, at);
    std::string_view marker;
    walker.Next(marker);
    markerEnd = walker.Position();
    const std::size_t next = markers.Next(markerEnd);
    if (next > markerEnd) {  // a line between the marker and the next one (or the end)
      if (found.first == 0) {
        found.first = count;
        found.firstAt = markerEnd;
      }
      previous = found.last;
      previousAt = found.lastAt;
      found.last = count;
      found.lastAt = markerEnd;
    }
    at = next;
  }
  // The last marker with nothing but empty lines after it is the end
  // marker, which opens no record.
  found.held = count > 0 && markers.OnlyEmptyLinesFrom(markerEnd) ? count - 1 : count;
  if (found.last > found.held) {
    found.last = previous;
    found.lastAt = previousAt;
  }
  if (found.first > found.held) found.first = 0;
  return found;
}

// Shows record `record` of file `file` (its name as the list gives it,
// expanded), whose marker line ends at `markerEnd` in `bytes`, as a search
// that finds it does.
void ShowSteppedRecord(RecordSlotArray& slots, const std::string& name, std::string_view bytes, int file,
                       int record, std::size_t markerEnd, int recordsBefore) {
  g_ChemDbFileNumber = file;
  g_ChemDbRecordNumber = record;
  g_ChemDbEditRecord = record;
  g_ChemDbLastEdit = 0;
  g_ChemDbRecordsBefore = recordsBefore;
  g_ChemDbFileBaseName = BaseNameOf(name);
  LineWalker cursor(bytes);
  if (!LoadRecord(slots, markerEnd, cursor, true)) g_DataSheetText.clear();
  ShownFile& shown = Shown();
  shown.path = DataPath(name);
  shown.bytes.assign(bytes);
}

}  // namespace

bool TakeStep(int step, const std::vector<std::string>& list, RecordSlotArray& slots) {
  const std::vector<std::size_t> lines = DatabaseFileLines(list);
  const int files = static_cast<int>(lines.size());
  std::vector<std::string> names(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    names[k] = list[lines[k]];
    ExpandLanguageCode(names[k], LANGUAGE_CODE_DIGITS);
  }
  FileReadBuffer& buffer = ChemDbReadBuffer();
  const auto read = [&](int file) {
    const std::string path = DataPath(names[file - 1]);
    return !path.empty() && ReadFileBytes(path, buffer) ? buffer.View() : std::string_view();
  };
  if (step == CHEMDB_STEP_LAST) {
    // Every file once, counting the records before each.
    int before = 0, file = 0, record = 0, recordsBefore = 0;
    for (int f = 1; f <= files; ++f) {
      const RecordsWithLines found = ScanRecordsWithLines(read(f), std::numeric_limits<int>::max());
      if (found.last > 0) {
        file = f;
        record = found.last;
        recordsBefore = before;
      }
      before += found.held;
    }
    if (file == 0) return false;
    const std::string_view bytes = read(file);
    const RecordsWithLines found = ScanRecordsWithLines(bytes, record + 1);
    if (found.last != record) return false;  // changed since it was counted
    ShowSteppedRecord(slots, names[file - 1], bytes, file, record, found.lastAt, recordsBefore);
    return true;
  }
  const int onShow = g_ChemDbFileNumber;
  const int record = g_ChemDbRecordNumber;
  int before = g_ChemDbRecordsBefore;
  // Nothing on show: the search shows the first record.
  if (onShow < 1 || onShow > files) return false;
  if (step == CHEMDB_STEP_BACK) {
    const std::string_view bytes = read(onShow);
    const RecordsWithLines found = ScanRecordsWithLines(bytes, std::max(record, 1));
    if (found.last > 0) {
      ShowSteppedRecord(slots, names[onShow - 1], bytes, onShow, found.last, found.lastAt, before);
      return true;
    }
  }
  for (int f = onShow - 1; f >= 1; --f) {
    const std::string_view bytes = read(f);
    const RecordsWithLines found = ScanRecordsWithLines(bytes, std::numeric_limits<int>::max());
    before -= found.held;
    if (found.last == 0) continue;
    if (step == CHEMDB_STEP_BACK)
      ShowSteppedRecord(slots, names[f - 1], bytes, f, found.last, found.lastAt, before);
    else
      ShowSteppedRecord(slots, names[f - 1], bytes, f, found.first, found.firstAt, before);
    return true;
  }
  // No record before: "<" shows the record on show again, "Fil <" the first
  // record of the file on show.
  before = g_ChemDbRecordsBefore;
  if (step == CHEMDB_STEP_BACK_FILE) {
    const std::string_view bytes = read(onShow);
    const RecordsWithLines found = ScanRecordsWithLines(bytes, std::numeric_limits<int>::max());
    if (found.first > 0) {
      ShowSteppedRecord(slots, names[onShow - 1], bytes, onShow, found.first, found.firstAt, before);
      return true;
    }
  }
  g_ChemDbGotoRecord = before + std::max(record, 1);
  g_ChemDbRecordNumber = 0;
  return false;
}

}  // namespace chemdb_engine

using namespace chemdb_engine;

std::size_t FirstChemDbMarker(std::string_view bytes) { return ChemDbMarkers(bytes).Next(0); }

ChemDbMarkers::ChemDbMarkers(std::string_view bytes)
    : bytes_(bytes), end_(bytes.find('\n') == std::string_view::npos ? '\r' : '\n') {}

std::size_t ChemDbMarkers::Next(std::size_t from) const {
  for (std::size_t at = bytes_.find('\\', from); at != std::string_view::npos; at = bytes_.find('\\', at + 1))
    if (at == from || bytes_[at - 1] == end_) return at;
  return bytes_.size();
}

bool ChemDbMarkers::OnlyEmptyLinesFrom(std::size_t from) const {
  // Only line ends: LF, CR LF, and a CR that the text ends with; in a text
  // without LF, CR alone. Any other byte, or a CR inside a line (one
  // followed by another CR where LF ends the lines), is text. Looked at a
  // block at a time without a branch a byte, so that millions of empty
  // lines cost about as much as reading them.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::size_t size = bytes_.size();
  if (from >= size) return true;
  const std::size_t last = size - 1;
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = from; at < last; at += kBlock) {
    const std::size_t end = std::min(last, at + kBlock);
    unsigned text = 0;
    if (end_ == '\n') {
      for (std::size_t k = at; k < end; ++k) {
        const unsigned c = bytes[k];
        text |= static_cast<unsigned>(c != '\n' && c != '\r') |
                static_cast<unsigned>(c == '\r' && bytes[k + 1] != '\n');
      }
    } else {
      for (std::size_t k = at; k < end; ++k) text |= static_cast<unsigned>(bytes[k] != '\r');
    }
    if (text != 0) return false;
  }
  return bytes[last] == '\n' || bytes[last] == '\r';
}

int FindShownChemDbRecord(const std::string& name, int nearRecord, int* records) {
  if (records) *records = 0;
  std::string bytes;
  const ShownFile& shown = Shown();
  if (shown.path.empty() || !ReadFileBytes(shown.path, bytes)) return 0;
  const int held = LocateRecord(bytes, 0).held;
  if (records) *records = held;
  std::string wanted = name;
  ConvertCase(wanted, 0);
  if (!HasVisibleChar(wanted)) return 0;
  int found = 0;
  int number = 0;
  int lineNumber = 0;
  LineWalker walker(bytes);
  for (std::string_view line; walker.Next(line) && number <= held;) {
    if (IsMarker(line)) {
      ++number;
      lineNumber = 1;
      continue;
    }
    if (number == 0 || ++lineNumber != CHEM_NAME) continue;
    std::string text = Cut(line, kRecordSlotChars);
    ConvertCase(text, 0);
    if (text != wanted) continue;
    if (found == 0 || std::abs(number - nearRecord) < std::abs(found - nearRecord)) found = number;
  }
  return found;
}

std::vector<std::string> ShownChemDbRecordLines(int record) {
  std::vector<std::string> lines;
  const std::string& bytes = Shown().bytes;
  const RecordPlaces places = LocateRecord(bytes, record);
  if (record < 1 || record > places.held) return lines;
  LineWalker walker(bytes, places.begin);
  for (std::string_view line; walker.Position() < places.end && walker.Next(line);) lines.emplace_back(line);
  return lines;
}

void ForgetShownChemDbFile() { Shown() = ShownFile(); }

FileReadBuffer& ChemDbReadBuffer() {
  static FileReadBuffer buffer;
  return buffer;
}

void ReleaseChemDbMemory() {
  ForgetShownChemDbFile();
  ChemDbReadBuffer() = FileReadBuffer();
}

int ChemDbBrowse(std::string& browseCode, std::string& commandText, std::string& commandWord,
                 RecordSlotArray& slots, int& cursor, int& wordStart, FormulaCounts* counts) {
  const char code = browseCode.empty() ? '\0' : browseCode[0];
  (void)slots;
  (void)cursor;
  (void)wordStart;
  (void)counts;
  if (code == '<') {
    g_ChemDbGotoRecord = CHEMDB_STEP_BACK;
  } else if (code == 'p') {
    g_ChemDbGotoRecord = CHEMDB_STEP_BACK_FILE;
  } else if (code == 'f') {
    ResetChemDbPosition();
  } else if (code == 'l') {
    ResetChemDbPosition();
    g_ChemDbGotoRecord = CHEMDB_STEP_LAST;
  }
  commandText = "s ";
  commandWord = "s";
  browseCode.clear();
  return 0;
}
