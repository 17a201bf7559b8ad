#include "database/chemdb_edit.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/datafile.h"
#include "core/settings.h"

namespace chemdb_engine {

namespace {

// The line end of the lines a rewrite writes: the file's own. CR in a file
// that only CR ends, LF in one where no LF follows a CR, else (and in a file
// without lines) CR LF.
std::string_view LineEndOf(std::string_view bytes) {
  if (bytes.find('\n') == std::string_view::npos)
    return bytes.find('\r') == std::string_view::npos ? "\r\n" : "\r";
  return bytes.find("\r\n") == std::string_view::npos ? "\n" : "\r\n";
}

// The bytes of a rewritten file, made in `out`: the lines kept as they were
// read, line ends included, and the lines written anew, each ended as the
// file ends its lines. Its memory is taken once, for the whole file.
class RewrittenBytes {
 public:
  RewrittenBytes(std::string_view original, FileReadBuffer& out, std::size_t room)
      : out_(out), end_(LineEndOf(original)) {
    out_.Clear();
    out_.Reserve(room);
  }
  void Raw(std::string_view raw) {
    EndLastLine();
    out_.Append(raw);
  }
  void Line(std::string_view text) { Line(text, end_); }
  // A line written in place of one read ends as that one did.
  void Line(std::string_view text, std::string_view end) {
    EndLastLine();
    out_.Append(text);
    out_.Append(end);
  }
  // Whether a line stays one line where it is written: a CR, data inside a
  // line of a file that LF ends, ends the line in a file that CR alone ends.
  bool StaysOneLine(std::string_view text) const {
    return end_ != "\r" || text.find('\r') == std::string_view::npos;
  }

 private:
  // A last line the file ended in without a line end gets one before
  // another line follows it: it stays the line it was.
  void EndLastLine() {
    const std::string_view made = out_.View();
    if (made.empty() || made.back() == '\n' || (end_ == "\r" && made.back() == '\r')) return;
    out_.Append(made.back() == '\r' ? std::string_view("\n") : end_);
  }
  FileReadBuffer& out_;
  std::string_view end_;
};

// A record line that storing computes from the formula.
bool IsComputedLine(int line) {
  return (line == CHEM_FORMULA_MASS && g_ChemDbAutoFormulaMass == 1) || line == CHEM_COMPOSITION ||
         line == CHEM_QUALITY_FORMULA;
}

// Whether line n as read (`text`, without its line end) is what the caller
// still gives for it as it was loaded: then the user did not type it, and it
// is written as read, however long and whatever it holds.
bool GivenAsRead(const EditInput& input, int n, std::string_view text) {
  if (n == CHEM_DATA_SHEET) return input.sheet && *input.sheet == SheetFromLine(text);
  return !IsComputedLine(n) && input.slots && (*input.slots)[n] == Cut(text, kRecordSlotChars);
}

}  // namespace

RecordPlaces LocateRecord(std::string_view bytes, int target) {
  RecordPlaces places;
  const ChemDbRecords records(bytes);
  places.held = records.Held();
  if (const ChemDbRecords::Record first = records.First()) places.firstMarker = first.begin;
  if (const ChemDbRecords::Record record = records.At(target)) {
    places.begin = record.begin;
    places.end = record.end;
  }
  return places;
}

bool RewriteFile(RecordSlotArray& slots, const EditInput& input, std::string_view bytes,
                 const std::string& path, ChemDbEdit edit, bool folderGone, std::size_t room,
                 FileFailure& why, EditRefusal& refusal) {
  ShownFile& shown = Shown();
  const bool checked = shown.Path() == path;
  if (checked && (shown.LetGone() || bytes != shown.Bytes())) {
    why = folderGone ? FileFailure::NoFolder : FileFailure::Changed;
    return false;
  }
  // A new record goes before record 1 at the latest.
  if (edit == ChemDbEdit::Insert && g_ChemDbEditRecord < 1) g_ChemDbEditRecord = 1;
  const int target = g_ChemDbEditRecord;
  const RecordPlaces places = LocateRecord(bytes, target);
  // The record the edit applies to must be there; a new record may also go
  // after the last one.
  if (target < 1 || target > (edit == ChemDbEdit::Insert ? places.held + 1 : places.held)) {
    refusal = EditRefusal::NotThere;
    return false;
  }

  // Every line the edit does not replace is written back as it was read,
  // however long, line end included, so that an edit never changes another
  // record nor a byte the user did not type.
  const auto line = [&](int n) {
    return n == CHEM_DATA_SHEET ? std::string_view(g_DataSheetText) : std::string_view(slots[n]);
  };
  std::size_t recordRoom = 0;
  for (int n = CHEM_MARK; n <= CHEM_LAST_LINE; ++n) recordRoom += line(n).size() + 2;
  // Made in the walks' buffer, which a later edit of the file makes its
  // bytes in again, unless that holds the bytes read or is far larger than
  // the file (a small file's bytes would keep a large one's memory).
  const std::size_t size = bytes.size() + recordRoom + 2;
  FileReadBuffer& buffer = ChemDbReadBuffer();
  FileReadBuffer own;
  FileReadBuffer& written =
      bytes.data() != buffer.View().data() && !FarLargerThan(buffer.Capacity(), size) ? buffer : own;
  RewrittenBytes out(bytes, written, size);
  const auto insert = [&] {
    slots[CHEM_MARK] = "\\";
    const std::vector<std::string>* read = input.linesAsRead;
    for (int n = CHEM_MARK; n <= CHEM_LAST_LINE; ++n) {
      // The lines were read from the file as it was on show, which may
      // have ended its lines otherwise: one that would part here, and what
      // follows its CR read as a line of its own (a marker, it may be), is
      // stored as prepared.
      const bool asRead = read && n > CHEM_MARK && static_cast<std::size_t>(n) <= read->size() &&
                          GivenAsRead(input, n, (*read)[n - 1]) && out.StaysOneLine((*read)[n - 1]);
      out.Line(asRead ? std::string_view((*read)[n - 1]) : line(n));
    }
  };
  if (edit == ChemDbEdit::Delete) {
    if (places.held == 1) {
      // No record left: the file keeps one empty record.
      out.Raw(bytes.substr(0, places.firstMarker));
      out.Line("\\");
      for (int n = 2; n <= CHEM_LAST_LINE; ++n) out.Line("");
      out.Line("\\");
    } else {
      out.Raw(bytes.substr(0, places.begin));
      out.Raw(bytes.substr(places.end));
    }
  } else if (edit == ChemDbEdit::Insert) {
    if (places.begin != RecordPlaces::kNone) {
      out.Raw(bytes.substr(0, places.begin));
      insert();
      out.Raw(bytes.substr(places.begin));
    } else {
      // After the last record of a file that ends in one (or holds none).
      out.Raw(bytes);
      insert();
      out.Line("\\");
    }
  } else {
    // The record overwritten gets all its lines, also those a damaged
    // file cut off: every typed field is stored. A line the user left as
    // it was loaded stays as read, however long and whatever it holds.
    out.Raw(bytes.substr(0, places.begin));
    LineWalker walker(bytes, places.begin);
    std::string_view text;
    std::size_t start = places.begin;
    const auto next = [&](std::string_view& raw) {
      if (walker.Position() >= places.end || !walker.Next(text)) return false;
      raw = bytes.substr(start, walker.Position() - start);
      start = walker.Position();
      return true;
    };
    std::string_view raw;
    next(raw);
    out.Raw(raw);  // the marker
    for (int n = 2; n <= CHEM_LAST_LINE; ++n) {
      const bool read = next(raw);
      const bool asRead = read && GivenAsRead(input, n, text);
      const std::string_view anew = n == CHEM_DATA_SHEET ? std::string_view(g_DataSheetText)
                                    : slots[n] == " "    ? std::string_view()
                                                         : std::string_view(slots[n]);
      if (asRead)
        out.Raw(raw);
      else if (read)
        out.Line(anew, raw.substr(text.size()));
      else
        out.Line(anew);
    }
    // Lines past line 200, and the records after it.
    out.Raw(bytes.substr(start));
  }
  // The file is replaced only while it holds what was read above, and
  // never by one larger than any read takes (FileFailure::TooLarge). The
  // room is never less than the file holds, but for a save that parts a
  // second name from it, which then counts too.
  if (written.View().size() > room) {
    refusal = EditRefusal::PastRoom;
    return false;
  }
  if (!WriteDataBytesAtomically(path, written.View(), nullptr, &why, bytes)) return false;
  if (checked) shown.Hold(std::move(written));
  // The inserted record has gone to the file; its slots are emptied (they
  // stay when the write failed).
  if (edit == ChemDbEdit::Insert)
    for (int n = CHEM_MARK; n <= CHEM_LAST_LINE; ++n) slots[n].clear();
  return true;
}

}  // namespace chemdb_engine
