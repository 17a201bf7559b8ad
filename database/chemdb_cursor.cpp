#include "database/chemdb_cursor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/datafile.h"
#include "core/settings.h"
#include "core/textutil.h"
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

bool ShownFile::IsUnchanged(const std::string& path) const {
  return !path.empty() && path == path_ && !letGone_ && FileHoldsBytes(path, Bytes());
}

void ShownFile::TakeRead(const std::string& path, std::string_view bytes) {
  path_ = path;
  if (bytes.data() == Bytes().data() && bytes.size() == Bytes().size()) return;  // these bytes, read again
  FileReadBuffer& buffer = ChemDbReadBuffer();
  const std::string_view read = buffer.View();
  if (bytes.data() == read.data() && bytes.size() == read.size() &&
      !FarLargerThan(buffer.Capacity(), bytes.size())) {
    Hold(std::move(buffer));
    return;
  }
  // A small file read where a large one was: copied, into the memory held
  // until now where that is not far larger too.
  FileReadBuffer copy;
  if (!FarLargerThan(bytes_.Capacity(), bytes.size())) copy = std::move(bytes_);
  copy.Clear();
  copy.Append(bytes);
  Hold(std::move(copy));
}

void ShownFile::Hold(FileReadBuffer bytes) {
  letGone_ = false;
  std::swap(bytes_, bytes);
  FileReadBuffer& buffer = ChemDbReadBuffer();
  if (bytes.Capacity() > buffer.Capacity()) std::swap(buffer, bytes);
}

void ShownFile::LetGo() {
  // The memory is kept, the larger of it and the walks' buffer going to
  // the buffer to read the file as it now is: the edit that follows
  // FILE CHANGED writes its bytes into the other (RewriteFile) instead of
  // taking the file's size anew.
  bytes_.Clear();
  FileReadBuffer& buffer = ChemDbReadBuffer();
  if (bytes_.Capacity() > buffer.Capacity()) std::swap(buffer, bytes_);
  letGone_ = true;
}

void ShownFile::Forget() {
  // Swapped with an empty one: a string assigned an empty one keeps its memory.
  std::string().swap(path_);
  Hold(FileReadBuffer());
}

bool LoadRecord(RecordSlotArray& slots, std::size_t markerEnd, LineWalker& cursor, bool withSheet) {
  for (int n = 0; n < CHEM_LAST_LINE; ++n) slots[n].clear();
  cursor.Seek(markerEnd);
  std::string_view line;
  for (int n = 2; n <= CHEM_DATA_SHEET; ++n) {
    const std::size_t start = cursor.Position();
    if (!cursor.Next(line)) return false;
    if (IsMarkerLine(line)) {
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
int SearchFile(RecordSlotArray& slots, std::string_view bytes, const ChemDbQuery& query, StepAim& aim) {
  g_ChemDbLastEdit = g_ChemDbRecordNumber;
  g_ChemDbRecordNumber = 0;
  const ChemDbRecords records(bytes);
  // The last line of a record any term or the keyless word looks at: the
  // walk goes on at the next record after it.
  int lastLineLooked = g_ChemDbDefaultSearchLine;
  if (query.hasSeparators) {
    lastLineLooked = 0;
    for (int t = 0; t < query.termCount; ++t)
      lastLineLooked = query.terms[t].line < 0 ? INT_MAX : std::max(lastLineLooked, query.terms[t].line);
  }
  lastLineLooked = std::max(lastLineLooked, static_cast<int>(CHEM_MARK));
  // Whether anything looks at a marker line: a term of any line ("?") or
  // of line 1, or the keyless word there.
  bool markerLineLooked = !query.hasSeparators && g_ChemDbDefaultSearchLine == CHEM_MARK;
  for (int t = 0; t < query.termCount; ++t)
    markerLineLooked = markerLineLooked || query.terms[t].line < 0 || query.terms[t].line == CHEM_MARK;
  // Bytes that every record the search finds holds: the keyless word, or
  // the longest value of a term of a text line. The records before the
  // next place that holds them are passed at once.
  std::string_view needle = query.hasSeparators ? std::string_view() : std::string_view(query.word);
  for (int t = 0; t < query.termCount; ++t) {
    const QueryTerm& term = query.terms[t];
    std::string_view value = term.value;
    if (term.exact && !value.empty()) value.remove_suffix(1);
    if (term.line > 0 && !IsNumericChemLine(term.line) && value.size() > needle.size()) needle = value;
  }
  std::size_t nextNeedle = needle.empty() ? std::string_view::npos : bytes.find(needle);
  ChemDbMatchState state;
  for (ChemDbRecords::Record record = records.First(); record && !records.IsEndMarker(record);) {
    g_ChemDbRecordNumber = record.number;
    const int absolute = g_ChemDbRecordsBefore + record.number;
    const bool fileStart = aim.fileStart;
    // A record that nothing of this walk looks into (not the one a step
    // goes to, or before the place a search starts) is passed at once, to
    // the next one that is.
    if (aim.passFile || (aim.record > 0 && absolute != aim.record)) {
      record =
          aim.record > absolute ? records.At(aim.record - g_ChemDbRecordsBefore) : ChemDbRecords::Record();
      continue;
    }
    const bool target = aim.record > 0 && absolute == aim.record;
    const bool matching = record.number >= g_ChemDbEditRecord + 1;
    if (!matching && !target && !fileStart) {
      record = records.At(g_ChemDbEditRecord + 1);
      continue;
    }
    if (!needle.empty() && !target && !fileStart) {
      if (nextNeedle < record.begin) nextNeedle = bytes.find(needle, record.begin);
      if (nextNeedle == std::string_view::npos) break;
      if (nextNeedle >= record.end) {
        record = records.Holding(record, nextNeedle);
        continue;
      }
    }
    // A record of no lines shows nothing, and no search finds it unless a
    // term looks at its marker line: the records with lines after it are
    // looked for at once. A step to the first record of a file passes them
    // as it would one by one: it goes on to no record by number and leaves
    // the slots of none.
    if (!record.HasLines() && (fileStart || (!target && !(matching && markerLineLooked)))) {
      if (fileStart)
        for (int n = 0; n < CHEM_LAST_LINE; ++n) slots[n].clear();
      record = records.WithLinesFrom(record);
      continue;
    }
    LineWalker cursor = records.LinesFrom(record.begin);
    std::string_view line;
    int lineNumber = 0;
    while (cursor.Position() < record.end && cursor.Next(line)) {
      ++lineNumber;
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
      const bool byFileStart = fileStart && lineNumber == CHEM_MARK;
      if (byFileStart) found = hit = true;
      // Only once a walk: loading a record goes back to its marker, so a
      // goto found on every line would read the same lines for ever.
      bool byNumber = false;
      if (aim.record > 0 && absolute == aim.record) {
        found = true;
        aim.record = 0;
        // A step to a record by its number ("<", ">>") shows that record,
        // which the step's keyless search would find on its next line
        // anyway; so also one that ends before that line (a record cut
        // short).
        byNumber = !hit && matching && !query.hasSeparators && query.word.empty();
        hit = hit || byNumber;
      }
      if (!found) {
        // Nothing further of this record is looked at.
        if (lineNumber >= lastLineLooked) break;
        continue;
      }
      // A record reached by its number only: its fields now, and the walk
      // reads on with the line number where it stands. A hit is shown,
      // also one that the file ends in before its data sheet line (a
      // damaged file): with the lines it has, and no data sheet.
      const bool whole = LoadRecord(slots, record.body, cursor, hit);
      // A marker with another right after it holds no line to show: the
      // walk goes on to the next.
      if ((byNumber || byFileStart) && !record.HasLines()) hit = false;
      if (hit) {
        if (!whole) g_DataSheetText.clear();
        return CHEMDB_WALK_DONE;
      }
    }
    record = records.After(record);
  }
  // The walk counts the end marker as a record number, and a file that
  // ends in a record, its end marker missing, as though it were there: so
  // its last record is counted too (the last record of the database among
  // them).
  g_ChemDbRecordNumber = records.Markers() == 0 ? 0 : records.Held() + 1;
  return CHEMDB_WALK_END;
}

namespace {

// Shows `record` of file `file` of the list's files, as a search that finds
// it does.
void ShowSteppedRecord(RecordSlotArray& slots, ChemDbFiles& files, const ChemDbRecords& records, int file,
                       const ChemDbRecords::Record& record, int recordsBefore) {
  g_ChemDbFileNumber = file;
  g_ChemDbRecordNumber = record.number;
  g_ChemDbEditRecord = record.number;
  g_ChemDbLastEdit = 0;
  g_ChemDbRecordsBefore = recordsBefore;
  g_ChemDbFileBaseName = BaseNameOf(files.Name(file));
  LineWalker cursor = records.LinesFrom(record.body);
  if (!LoadRecord(slots, record.body, cursor, true)) g_DataSheetText.clear();
  Shown().TakeRead(files.Path(file), records.Bytes());
}

ChemDbRecords ReadRecords(ChemDbFiles& files, int file) { return ChemDbRecords(files.Read(file)); }

// ">>": from the last file back to the one that holds the last record, then
// the files before it for their records: each file is read once, since the
// record on show keeps its file's bytes (Shown) before the others are read
// into the buffer.
bool StepToLast(ChemDbFiles& files, RecordSlotArray& slots) {
  for (int file = files.Count(); file >= 1; --file) {
    const ChemDbRecords records = ReadRecords(files, file);
    const ChemDbRecords::Record last = records.WithLinesBefore(ChemDbRecords::Record());
    if (!last) continue;
    ShowSteppedRecord(slots, files, records, file, last, 0);
    int before = 0;
    for (int f = 1; f < file; ++f) before += ReadRecords(files, f).Held();
    g_ChemDbRecordsBefore = before;
    return true;
  }
  return false;
}

// "<" and "Fil <".
bool StepBack(ChemDbStep step, ChemDbFiles& files, RecordSlotArray& slots, StepAim& aim) {
  const int count = files.Count();
  const int onShow = g_ChemDbFileNumber;
  const int number = g_ChemDbRecordNumber;
  int before = g_ChemDbRecordsBefore;
  // Nothing on show: the search shows the first record.
  if (onShow < 1 || onShow > count) return false;
  if (step == ChemDbStep::Back) {
    const ChemDbRecords records = ReadRecords(files, onShow);
    const ChemDbRecords::Record previous = records.WithLinesBefore(records.At(std::max(number, 1)));
    if (previous) {
      ShowSteppedRecord(slots, files, records, onShow, previous, before);
      return true;
    }
  }
  for (int f = onShow - 1; f >= 1; --f) {
    const ChemDbRecords records = ReadRecords(files, f);
    before -= records.Held();
    const ChemDbRecords::Record shown = step == ChemDbStep::Back
                                            ? records.WithLinesBefore(ChemDbRecords::Record())
                                            : records.WithLinesFrom(records.First());
    if (!shown) continue;
    ShowSteppedRecord(slots, files, records, f, shown, before);
    return true;
  }
  // No record before: "<" shows the record on show again, "Fil <" the first
  // record of the file on show.
  before = g_ChemDbRecordsBefore;
  if (step == ChemDbStep::BackFile) {
    const ChemDbRecords records = ReadRecords(files, onShow);
    const ChemDbRecords::Record first = records.WithLinesFrom(records.First());
    if (first) {
      ShowSteppedRecord(slots, files, records, onShow, first, before);
      return true;
    }
  }
  aim.record = before + std::max(number, 1);
  g_ChemDbRecordNumber = 0;
  return false;
}

}  // namespace

bool TakeStep(ChemDbStep step, ChemDbFiles& files, RecordSlotArray& slots, StepAim& aim) {
  // Every step, and no default: the build refuses a step left out here.
  switch (step) {
    case ChemDbStep::First: ResetChemDbPosition(); return false;
    case ChemDbStep::Next: return false;
    case ChemDbStep::Back:
    case ChemDbStep::BackFile: return StepBack(step, files, slots, aim);
    case ChemDbStep::Last: ResetChemDbPosition(); return StepToLast(files, slots);
    case ChemDbStep::NextFile: aim.passFile = true; return false;
  }
  return false;
}

}  // namespace chemdb_engine

using namespace chemdb_engine;

// ---- Looking at the bytes ----------------------------------------------------

// A marker line is a line whose first byte is kMarkerChar, as IsMarkerLine
// (core/storedline.h) says: the looks below ask that byte of many lines at
// once.

namespace {

// The lines beginning at k to k + 15 (1 <= k, k + 16 <= size) that are
// marker lines (bit i for the line at k + i), or that are lines of a record
// (not marker lines): one look at 16 bytes and the 16 before them.
unsigned LineStarts(const unsigned char* bytes, std::size_t k, char end, bool marker) {
#if defined(__SSE2__)
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k - 1));
  const __m128i starts = _mm_cmpeq_epi8(before, _mm_set1_epi8(end));
  const __m128i slash = _mm_cmpeq_epi8(here, _mm_set1_epi8(kMarkerChar));
  return static_cast<unsigned>(
      _mm_movemask_epi8(marker ? _mm_and_si128(starts, slash) : _mm_andnot_si128(slash, starts)));
#else
  unsigned mask = 0;
  for (unsigned i = 0; i < 16; ++i)
    mask |= static_cast<unsigned>(bytes[k + i - 1] == static_cast<unsigned char>(end) &&
                                  (bytes[k + i] == kMarkerChar) == marker)
            << i;
  return mask;
#endif
}

constexpr std::size_t kLook = 16;

// The marker lines that begin from k (1 <= k) up to `to`, where `to` - k
// is a multiple of 16: counted 16 at a time, a byte each, summed once for
// every 255 looks.
std::size_t CountMarkerLooks(const unsigned char* bytes, std::size_t k, std::size_t to, char end) {
  std::size_t count = 0;
#if defined(__SSE2__)
  const __m128i ends = _mm_set1_epi8(end);
  const __m128i slashes = _mm_set1_epi8(kMarkerChar);
  while (k < to) {
    const std::size_t stop = std::min(to, k + 255 * kLook);
    __m128i sums = _mm_setzero_si128();
    for (; k < stop; k += kLook) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k - 1));
      sums = _mm_sub_epi8(sums, _mm_and_si128(_mm_cmpeq_epi8(before, ends), _mm_cmpeq_epi8(here, slashes)));
    }
    const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
  }
#else
  for (; k < to; k += kLook)
    count += static_cast<std::size_t>(__builtin_popcount(LineStarts(bytes, k, end, true)));
#endif
  return count;
}

// Whether the bytes from `from` (where a line begins) to the end, whose
// lines `endChar` ends, are line ends alone: all empty lines, as LineWalker
// cuts them.
bool OnlyLineEndsFrom(std::string_view all, char endChar, std::size_t from) {
  // Only line ends: LF, CR LF, and a CR that the text ends with; in a text
  // without LF, CR alone. Any other byte, or a CR inside a line (one
  // followed by another CR where LF ends the lines), is text. Looked at a
  // block at a time without a branch a byte, so that millions of empty
  // lines cost about as much as reading them.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(all.data());
  const std::size_t size = all.size();
  if (from >= size) return true;
  const std::size_t last = size - 1;
#if defined(__SSE2__)
  // 16 bytes at a time, each with the byte after it.
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i returns = _mm_set1_epi8('\r');
  for (; from + kLook <= last; from += kLook) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const __m128i isReturn = _mm_cmpeq_epi8(here, returns);
    __m128i lineEnd = isReturn;
    if (endChar == '\n') {
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from + 1));
      lineEnd = _mm_or_si128(_mm_cmpeq_epi8(here, lineFeeds),
                             _mm_and_si128(isReturn, _mm_cmpeq_epi8(after, lineFeeds)));
    }
    if (_mm_movemask_epi8(lineEnd) != 0xFFFF) return false;
  }
#endif
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = from; at < last; at += kBlock) {
    const std::size_t end = std::min(last, at + kBlock);
    unsigned text = 0;
    if (endChar == '\n') {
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

}  // namespace

// The line end is looked for once, by the walker: a text without LF is
// looked through whole for one.
ChemDbRecords::ChemDbRecords(std::string_view bytes) : bytes_(bytes), lines_(bytes), end_(lines_.End()) {}

LineWalker ChemDbRecords::LinesFrom(std::size_t at) const {
  // A copy: a walker made anew looks through the bytes for their line end.
  LineWalker walker = lines_;
  walker.Seek(at);
  return walker;
}

// Where the first line at or after `from` (where a line begins) up to `to`
// begins that is a marker line, or a line of a record; npos for none.
std::size_t ChemDbRecords::Find(std::size_t from, std::size_t to, bool marker) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
  const auto is = [&](std::size_t k) { return (bytes[k] == kMarkerChar) == marker; };
  std::size_t k = from;
  if (k < to && is(k)) return k;
  if (marker) {
    // From backslash to backslash, which memchr finds far faster than the
    // looks below where records hold none but their markers; after one
    // inside a line the looks go on for a while, so that lines full of
    // backslashes cost the looks, not a memchr a byte.
    constexpr std::size_t kLooksAfterMiss = 16 * kLook;
    for (++k; k < to;) {
      const void* const hit = std::memchr(bytes + k, kMarkerChar, to - k);
      if (!hit) return std::string_view::npos;
      const std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
      if (bytes[at - 1] == end_) return at;
      const std::size_t stop = std::min(to, at + 1 + kLooksAfterMiss);
      for (k = at + 1; k + kLook <= stop; k += kLook)
        if (const unsigned mask = LineStarts(bytes, k, end_, true)) return k + __builtin_ctz(mask);
    }
    return std::string_view::npos;
  }
  for (++k; k + kLook <= to; k += kLook)
    if (const unsigned mask = LineStarts(bytes, k, end_, marker)) return k + __builtin_ctz(mask);
  for (; k < to; ++k)
    if (bytes[k - 1] == end_ && is(k)) return k;
  return std::string_view::npos;
}

// The last such line from `from` (where a line begins) up to `to`.
std::size_t ChemDbRecords::FindLast(std::size_t from, std::size_t to, bool marker) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
  std::size_t k = to;
  for (; k >= from + 1 + kLook; k -= kLook)
    if (const unsigned mask = LineStarts(bytes, k - kLook, end_, marker))
      return k - kLook + (31 - __builtin_clz(mask));
  for (; k > from + 1; --k)
    if (bytes[k - 2] == end_ && (bytes[k - 1] == kMarkerChar) == marker) return k - 1;
  if (k == from + 1 && from < to && (bytes[from] == kMarkerChar) == marker) return from;
  return std::string_view::npos;
}

std::size_t ChemDbRecords::CountMarkers(std::size_t from, std::size_t to) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
  std::size_t count = 0;
  std::size_t k = from;
  if (k < to && bytes[k] == kMarkerChar) ++count;
  ++k;
  if (k < to) {
    const std::size_t looks = (to - k) / kLook * kLook;
    count += CountMarkerLooks(bytes, k, k + looks, end_);
    k += looks;
  }
  for (; k < to; ++k) count += bytes[k - 1] == end_ && bytes[k] == kMarkerChar;
  return count;
}

// Where the n-th marker line (from 1) at or after `from` begins; npos when
// there are fewer.
std::size_t ChemDbRecords::NthMarker(std::size_t from, std::size_t n, std::size_t* missing) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::size_t size = bytes_.size();
  std::size_t k = from;
  if (missing) *missing = n;
  if (n == 0 || k >= size) return std::string_view::npos;
  if (bytes[k] == kMarkerChar && --n == 0) return k;
  ++k;
  // Whole runs of looks first, counted; then the run that holds it.
  constexpr std::size_t kRun = 255 * kLook;
  for (; k + kRun <= size; k += kRun) {
    const std::size_t here = CountMarkerLooks(bytes, k, k + kRun, end_);
    if (here >= n) break;
    n -= here;
  }
  for (; k + kLook <= size; k += kLook) {
    unsigned mask = LineStarts(bytes, k, end_, true);
    const std::size_t here = static_cast<std::size_t>(__builtin_popcount(mask));
    if (here < n) {
      n -= here;
      continue;
    }
    for (; n > 1; --n) mask &= mask - 1;
    return k + __builtin_ctz(mask);
  }
  for (; k < size; ++k)
    if (bytes[k - 1] == end_ && bytes[k] == kMarkerChar && --n == 0) return k;
  if (missing) *missing = n;
  return std::string_view::npos;
}

// Where the line after the one at `at` begins, as LineWalker cuts them.
std::size_t ChemDbRecords::NextLine(std::size_t at) const {
  const void* const lineEnd = std::memchr(bytes_.data() + at, end_, bytes_.size() - at);
  return lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes_.data()) + 1
                 : bytes_.size();
}

ChemDbRecords::Record ChemDbRecords::MarkerAt(std::size_t begin, int number) const {
  Record record;
  if (begin >= bytes_.size()) return record;
  record.number = number;
  record.begin = begin;
  record.body = NextLine(begin);
  const std::size_t next = Find(record.body, bytes_.size(), true);
  record.end = next == std::string_view::npos ? bytes_.size() : next;
  return record;
}

std::size_t ChemDbRecords::EndMarker() const {
  if (endMarker_ == kNotLookedFor) {
    endMarker_ = FindLast(0, bytes_.size(), true);
    if (endMarker_ != std::string_view::npos) {
      if (!OnlyLineEndsFrom(bytes_, end_, NextLine(endMarker_))) endMarker_ = std::string_view::npos;
    }
  }
  return endMarker_;
}

int ChemDbRecords::Markers() const {
  if (markers_ < 0) markers_ = static_cast<int>(CountMarkers(0, bytes_.size()));
  return markers_;
}

int ChemDbRecords::Held() const { return Markers() - (EndMarker() != std::string_view::npos ? 1 : 0); }

bool ChemDbRecords::IsEndMarker(const Record& record) const { return record && record.begin == EndMarker(); }

ChemDbRecords::Record ChemDbRecords::At(int number) const {
  if (number < 1 || (markers_ >= 0 && number > markers_)) return Record();
  std::size_t missing = 0;
  const std::size_t begin = NthMarker(0, static_cast<std::size_t>(number), &missing);
  // A look that reached the end has counted them all.
  if (begin == std::string_view::npos) markers_ = number - static_cast<int>(missing);
  return begin == std::string_view::npos ? Record() : MarkerAt(begin, number);
}

ChemDbRecords::Record ChemDbRecords::After(const Record& record) const {
  return record ? MarkerAt(record.end, record.number + 1) : Record();
}

ChemDbRecords::Record ChemDbRecords::WithLinesFrom(const Record& record) const {
  if (!record) return Record();
  Record found = record;
  if (!record.HasLines()) {
    // Every line from its marker line up to the first line of a record is
    // a marker line: the one right before it opens that record.
    const std::size_t line = Find(record.body, bytes_.size(), false);
    if (line == std::string_view::npos) return Record();
    const std::size_t begin = FindLast(record.begin, line, true);
    found = MarkerAt(begin, record.number + static_cast<int>(CountMarkers(record.body, begin + 1)));
  }
  return IsEndMarker(found) ? Record() : found;
}

ChemDbRecords::Record ChemDbRecords::Holding(const Record& record, std::size_t at) const {
  if (!record || at < record.begin || at >= bytes_.size()) return Record();
  if (at < record.end) return record;
  const std::size_t begin = FindLast(record.begin, at + 1, true);
  return MarkerAt(begin, record.number + static_cast<int>(CountMarkers(record.body, begin + 1)));
}

ChemDbRecords::Record ChemDbRecords::WithLinesBefore(const Record& record) const {
  const Record first = First();
  if (!first) return Record();
  std::size_t to = record ? record.begin : bytes_.size();
  for (;;) {
    // The last line of a record before `to`, and the marker line that
    // opens that record.
    if (to <= first.body) return Record();
    const std::size_t line = FindLast(first.body, to, false);
    if (line == std::string_view::npos) return Record();
    const std::size_t begin = FindLast(first.begin, line, true);
    const Record found = MarkerAt(begin, 1 + static_cast<int>(CountMarkers(first.body, begin + 1)));
    if (!IsEndMarker(found)) return found;
    to = found.begin;
  }
}

void ChemDbRecords::EachLine(int n, const std::function<bool(int, std::string_view)>& take) const {
  // Of each record only its lines up to line n are cut, each line's end
  // found by memchr; past them the walk goes at once to the next marker
  // line, as it passes a run of marker lines (records of no lines) and the
  // lines in front of the first marker: a file of millions of records, of
  // no line or of many, costs about a read of it.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::size_t size = bytes_.size();
  const auto lineEnd = [&](std::size_t k) {
    const void* const found = std::memchr(bytes + k, end_, size - k);
    return found ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes) : size;
  };
  const auto nextMarker = [&](std::size_t k) {
    const std::size_t found = k < size ? Find(k, size, true) : std::string_view::npos;
    return found == std::string_view::npos ? size : found;
  };
  int number = 0;
  int lineNumber = 0;
  bool endMarker = false;
  for (std::size_t start = nextMarker(0); start < size;) {
    const std::size_t end = lineEnd(start);
    if (bytes[start] == kMarkerChar) {
      ++number;
      lineNumber = 1;
      std::size_t marker = start;
      const std::size_t next = end + 1;
      if (next < size && bytes[next] == kMarkerChar) {
        const std::size_t line = Find(next, size, false);
        const std::size_t to = line == std::string_view::npos ? size : line;
        marker = FindLast(next, to, true);
        number += static_cast<int>(CountMarkers(next, to));
        endMarker = marker == EndMarker();
        start = to;
        continue;
      }
      endMarker = marker == EndMarker();
    } else {
      ++lineNumber;
    }
    if (lineNumber == n && !endMarker) {
      // As LineWalker cuts it: the CR of CR LF, or one the text ends with,
      // belongs to the line end.
      std::string_view text = bytes_.substr(start, end - start);
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      if (!take(number, text)) return;
    }
    // Nothing after line n of a record is looked at.
    start = lineNumber >= n ? nextMarker(end + 1) : end + 1;
  }
}

// ---- The file on show ----------------------------------------------------------

int FindShownChemDbRecord(const std::string& name, int nearRecord, int* records) {
  if (records) *records = 0;
  ShownFile& shown = Shown();
  const std::string path = shown.Path();
  if (path.empty()) return 0;
  std::string_view bytes = shown.Bytes();
  if (!shown.IsUnchanged(path)) {
    // The file as it now is, read into the memory the file as shown held:
    // the window shows a record of it next, and a large file is held once.
    shown.LetGo();
    FileReadBuffer& buffer = ChemDbReadBuffer();
    if (!ReadFileBytes(path, buffer)) return 0;
    bytes = buffer.View();
  }
  const ChemDbRecords file(bytes);
  if (records) *records = file.Held();
  std::string wanted = name;
  ConvertCase(wanted, 0);
  if (!HasVisibleChar(wanted)) return 0;
  int found = 0;
  file.EachLine(CHEM_NAME, [&](int number, std::string_view line) {
    std::string text = Cut(line, kRecordSlotChars);
    ConvertCase(text, 0);
    if (text == wanted && (found == 0 || std::abs(number - nearRecord) < std::abs(found - nearRecord)))
      found = number;
    return true;
  });
  return found;
}

std::vector<std::string> ShownChemDbRecordLines(int record) {
  std::vector<std::string> lines;
  const ChemDbRecords file(Shown().Bytes());
  const ChemDbRecords::Record shown = file.At(record);
  if (!shown || record > file.Held()) return lines;
  LineWalker walker = file.LinesFrom(shown.begin);
  for (std::string_view line;
       lines.size() < kChemRecordLines && walker.Position() < shown.end && walker.Next(line);)
    lines.emplace_back(line);
  return lines;
}

void ForgetShownChemDbFile() { Shown().Forget(); }

ChemDbNameList ReadChemDbNames(std::size_t limit) {
  ChemDbNameList result;
  std::vector<std::string> list;
  if (!ReadChemDbFileList(list, &result.listStatus, &result.listWhy, &result.listLine)) return result;
  ChemDbFiles files(list);
  for (int f = 1; f <= files.Count(); ++f) {
    // The window's list passes over the end entry by its name.
    if (files.Name(f).find("avslutt.dat") != std::string::npos) continue;
    ReadStatus status = ReadStatus::Read;
    FileFailure why = FileFailure::None;
    // Once the list is full, the files left are not read: only whether
    // they can be, so that a file the database leaves out is still said.
    const ChemDbRecords records(result.full ? std::string_view() : files.Read(f, &why, &status));
    if (result.full && files.Refused(f, &why)) status = ReadStatus::Failed;
    if (status == ReadStatus::Failed && result.unread++ == 0) {
      result.firstUnread = files.Name(f);
      result.firstWhy = why;
      result.firstPastLimit = files.PastLimit(f);
    }
    // Only the name lines are kept, and no more of them than the list
    // holds, so that files planted with a name every few bytes cost no
    // more than that.
    records.EachLine(CHEM_NAME, [&](int, std::string_view line) {
      if (line.empty()) return true;
      if (result.names.size() == limit) {
        result.full = true;
        return false;
      }
      result.names.emplace_back(line.substr(0, 255));
      return true;
    });
  }
  return result;
}

FileReadBuffer& ChemDbReadBuffer() {
  static FileReadBuffer buffer;
  return buffer;
}

void ReleaseChemDbMemory() {
  ForgetShownChemDbFile();
  ChemDbReadBuffer() = FileReadBuffer();
}
