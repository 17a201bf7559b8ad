#include "database/chemdb.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb_edit.h"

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

int g_ChemDbGotoRecord = -1;
int g_ChemDbFileStartMode = 0;

int g_DataSheetState = 0;
int g_DataSheetWarning = 0;
int g_PhraseTransferPending = 0;
void (*g_PackOpenDataSheet)() = nullptr;

using namespace chemdb_engine;

namespace {

// A line of this many characters or more (without its line end) counts as
// empty for matching.
constexpr std::size_t kUselessLineChars = kFieldLineChars + 1;
// The longest line a walk takes in (the data sheet's limit); the rest of a
// longer line is not looked at.
constexpr std::size_t kReadLineChars = kDataSheetTextChars;
constexpr std::size_t kBaseNameChars = 77;

// What matching sees of a line.
std::string_view Matchable(std::string_view line) {
  return line.size() >= kUselessLineChars ? std::string_view() : line;
}

// The number check of the numeric lines, stricter than a typed number's: a
// plain decimal (digits with at most one point, an optional leading minus)
// inside the single-precision range. The lines are compared as stored, so a
// blank, a '+' or an exponent makes a line or a term no number.
bool ReadPlainDecimal(std::string_view text, double& value) {
  const std::string copy(text);
  const int cls = ClassifyNumberText(copy, -FLT_MAX, FLT_MAX);
  if (cls != 0 && cls != 1) return false;
  value = std::strtod(copy.c_str(), nullptr);
  return true;
}

// The formula engine with the database's two options from the settings. It
// works on a copy of the size that the copy-back mode may write into; only
// with the copy-back flag 1 do at most kRecordSlotChars characters of the
// rewritten text return into `formula`. Returns the engine's value.
float ParseWithDbOptions(std::string& formula, FormulaCounts* counts, std::uint8_t* isotopeFlags,
                         std::uint8_t quiet) {
  char buffer[kFormulaRewriteBufferSize] = {};
  std::strncpy(buffer, formula.c_str(), sizeof buffer - 1);
  std::int32_t kind = 0;
  float charge = 0.0f;
  float second = 0.0f;
  const float mass =
      ParseFormulaMass(counts, static_cast<std::uint8_t>(g_ChemDbCopyBack), buffer, isotopeFlags, quiet,
                       static_cast<std::uint8_t>(g_ChemDbFormulaOptions), &kind, &charge, &second);
  buffer[sizeof buffer - 1] = '\0';
  if (g_ChemDbCopyBack == 1) formula = Cut(buffer, kRecordSlotChars);
  return mass;
}

std::string CompactComposition(const FormulaCounts* counts, const std::uint8_t* isotopeFlags) {
  std::vector<char> text(kCompositionTextSize);
  FormulaCompositionText(counts, text.data(), isotopeFlags, 1, text.size());
  return std::string(text.data());
}

bool IsSkipLine(const std::string& line) { return line.empty() || line[0] == '*'; }

std::string BaseNameOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('\\');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  if (base.size() > kBaseNameChars) base.resize(kBaseNameChars);
  return base;
}

// The line keys of the query language.
struct KeyEntry {
  const char* key;
  int line;
  int groupSize;  // 0 for a single line
  int exact;      // 1 when the key always compares whole lines
};
const KeyEntry kKeys[] = {
    {"in", 2, 0, 0},  {"cas", 5, 0, 0}, {"mf", 8, 0, 0},  {"sf", 11, 0, 1}, {"fm", 10, 0, 0},
    {"co", 14, 0, 0}, {"ir", 35, 3, 0}, {"qu", 39, 0, 1}, {"de", 41, 0, 0}, {"mp", 54, 0, 0},
    {"bp", 73, 0, 0}, {"ip", 88, 0, 0}, {"na", 7, 4, 0},
};
const int kIrLines[] = {35, 36, 37};
const int kNameLines[] = {7, 9, 3, 4};

bool IsNameLine(int line) { return line == 3 || line == 4 || line == 7 || line == 9; }

// A key word: fills `lines` with the line(s) it names (-1 for "?") and the
// kind; returns a parse status.
int ParseQueryKey(const std::string& word, std::vector<int>& lines, int& exactKey) {
  lines.clear();
  exactKey = 0;
  if (word == "?") {
    lines.push_back(-1);
    return CHEMDB_OK;
  }
  for (const KeyEntry& entry : kKeys) {
    if (word != entry.key) continue;
    exactKey = entry.exact;
    if (entry.groupSize == 3)
      lines.assign(std::begin(kIrLines), std::end(kIrLines));
    else if (entry.groupSize == 4)
      lines.assign(std::begin(kNameLines), std::end(kNameLines));
    else
      lines.push_back(entry.line);
    return CHEMDB_OK;
  }
  // A whole number names its line.
  std::size_t k = (!word.empty() && word[0] == '-') ? 1 : 0;
  if (k == word.size()) return CHEMDB_UNKNOWN_KEY;
  long long number = 0;
  for (; k < word.size(); ++k) {
    if (word[k] < '0' || word[k] > '9') return CHEMDB_UNKNOWN_KEY;
    if (number < 1000000) number = number * 10 + (word[k] - '0');
  }
  if (word[0] == '-') number = -number;
  if (number < 1 || number >= kChemRecordLines) return CHEMDB_BAD_LINE_KEY;
  lines.push_back(static_cast<int>(number));
  return CHEMDB_OK;
}

// A value word for the term(s) of one key; fills `value`.
int ParseQueryValue(const std::string& word, int line, int exact, FormulaCounts* counts, std::string& value) {
  if (word.size() > kMaxQueryValueChars) return CHEMDB_VALUE_TOO_LONG;
  value = word;
  if (line == CHEM_COMPOSITION || line == CHEM_QUALITY_FORMULA) {
    std::uint8_t isotopeFlags[kFormulaElements] = {};
    if (ParseWithDbOptions(value, counts, isotopeFlags, 0) <= 0.0f) return CHEMDB_NOT_A_FORMULA;
    value = Cut(CompactComposition(counts, isotopeFlags), kRecordSlotChars);
    if (line == CHEM_QUALITY_FORMULA) MakeQualityFormula(value);
  }
  if (exact) value += '\n';
  return CHEMDB_OK;
}

void ReportStatus(int status) {
  switch (status) {
    case CHEMDB_VALUE_TOO_LONG: FormatErrorMessage(40, "50"); break;
    case CHEMDB_TOO_MANY_SEPARATORS: FormatErrorMessage(41, "18"); break;
    case CHEMDB_EMPTY_BETWEEN: FormatErrorMessage(42); break;
    case CHEMDB_BAD_SEPARATOR: FormatErrorMessage(43); break;
    case CHEMDB_KEY_TWICE: FormatErrorMessage(45); break;
    case CHEMDB_UNKNOWN_KEY: FormatErrorMessage(46); break;
    case CHEMDB_TOO_MANY_TERMS: FormatErrorMessage(47); break;
    case CHEMDB_MISSING_VALUE: FormatErrorMessage(20); break;
    default: break;  // 0, 1 and 9 add no message of their own
  }
}

}  // namespace

namespace chemdb_engine {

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

}  // namespace chemdb_engine

namespace {

// Loads the record whose marker line ends at `markerEnd`: slots 0 to 199
// emptied, lines 2 to 198 into their slots, and with `withSheet` line 199
// into g_DataSheetText. Leaves `cursor` after line 199, or where the record
// ends before it: at the end of the file, or in front of the next marker
// (a damaged file), whose lines belong to the next record and are neither
// loaded here nor passed over by the walk. Returns true when line 199 was
// reached.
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

// How the walk of an edit ended.
struct EditReport {
  bool written = false;
  bool notThere = false;                     // no record at the place the edit applies to
  bool readFailed = false;                   // the database file could not be read
  ReadStatus readStatus = ReadStatus::Read;  // missing, or there and unreadable
  FileFailure why = FileFailure::None;
};

int RunWalk(RecordSlotArray& slots, const std::string& path, const ChemDbQuery& query, ChemDbEdit edit,
            const EditInput& input, EditReport& report) {
  report = EditReport();
  FileReadBuffer& buffer = ChemDbReadBuffer();
  std::string_view bytes;
  bool folderGone = false;
  if (path.empty()) {
    // A name the data folder does not hold (absolute, leaving it, or longer
    // than a path can be).
    report.readFailed = true;
    report.readStatus = ReadStatus::Failed;
    report.why = FileFailure::BadName;
  } else if (ReadFileBytes(path, buffer, &report.why, &report.readStatus)) {
    bytes = buffer.View();
  } else if (report.readStatus != ReadStatus::Missing) {
    report.readFailed = true;
  } else {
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
    const int result = SearchFile(slots, bytes, query);
    if (result == CHEMDB_WALK_DONE) {
      // Into the memory the last copy had, as the buffer above is reused.
      ShownFile& shown = Shown();
      shown.path = path;
      shown.bytes.assign(bytes);
    }
    return result;
  }

  g_ChemDbLastEdit = g_ChemDbRecordNumber;
  const bool ok = RewriteFile(slots, input, bytes, path, edit, folderGone, report.why, report.notThere);
  report.written = ok;
  if (ok) {
    g_ChemDbRecordNumber = g_ChemDbEditRecord;
  } else {
    // Nothing was written: the position goes back to the record the edit
    // was asked on, so that the following search shows it again.
    g_ChemDbRecordNumber =
        g_ChemDbLastEdit == CHEMDB_EDIT_INSERT_AFTER ? g_ChemDbEditRecord - 1 : g_ChemDbEditRecord;
  }
  return CHEMDB_WALK_DONE;
}

}  // namespace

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

bool IsNumericChemLine(int line) {
  switch (line) {
    case 10:
    case 35:
    case 36:
    case 37:
    case 41:
    case 45:
    case 54:
    case 73:
    case 86:
    case 88:
    case 191: return true;
    default: return false;
  }
}

namespace {
std::string LanguageDigits(int languageCode) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", languageCode);
  return digits;
}
}  // namespace

void BuildLanguageCodeDigits() { LANGUAGE_CODE_DIGITS = LanguageDigits(g_LanguageCode); }

void ResetChemDbPosition() {
  g_ChemDbFileNumber = 1;
  g_ChemDbRecordNumber = 0;
  g_ChemDbEditRecord = 0;
  g_ChemDbLastEdit = 0;
  g_ChemDbRecordsBefore = 0;
}

int ExpandLanguageCode(std::string& line, const std::string& digits) {
  if (IsSkipLine(line)) return 1;
  std::size_t next = 0;
  for (char& c : line) {
    if (c == '?' && next < digits.size()) c = digits[next++];
  }
  return 0;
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
  // The data sheet: printable characters, tabs and line feeds; each line
  // break stored as BEL.
  std::string sheet;
  const std::size_t limit = std::min(g_DataSheetText.size(), kDataSheetTextChars);
  for (std::size_t k = 0; k < limit; ++k) {
    const unsigned char c = static_cast<unsigned char>(g_DataSheetText[k]);
    if (c == '\n')
      sheet += LINE_BREAK_MARK;
    else if (c >= 32 || c == '\t')
      sheet += static_cast<char>(c);
  }
  if (!sheet.empty() && sheet[0] == '\\') sheet.insert(sheet.begin(), ' ');
  g_DataSheetText = sheet;

  for (int n = 2; n < CHEM_LAST_LINE; ++n) {
    std::string& slot = slots[n];
    if (!slot.empty() && slot[0] == '\\') slot = " " + slot.substr(0, kRecordSlotChars - 2);
    std::string kept;
    for (std::size_t k = 0; k < slot.size() && k < kRecordSlotChars; ++k)
      if (static_cast<unsigned char>(slot[k]) >= 32) kept += slot[k];
    slot = kept;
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
      char text[64];
      std::snprintf(text, sizeof text, "%f", mass);
      slots[CHEM_FORMULA_MASS] = Cut(text, kRecordSlotChars);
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

int ParseChemDbQuery(int languageCode, std::string& digits, ChemDbQuery& query, FormulaCounts* counts,
                     std::string& commandWord, int maintenanceMode, std::string& commandText, int& cursor,
                     int& wordStart) {
  (void)maintenanceMode;  // no maintenance commands exist
  query = ChemDbQuery();
  query.exact = commandWord == "sk";
  FormulaCounts local;
  if (!counts) counts = &local;

  // The query is the rest of the text, blanks inside it included: a value
  // such as a name of several words is searched for as typed. Only the
  // blanks around it, and around each key and value, are not part of it.
  const auto blank = [](char c) { return c == ' '; };
  std::size_t begin = std::min<std::size_t>(commandText.size(), cursor > 0 ? cursor : 0);
  std::size_t end = commandText.size();
  while (begin < end && blank(commandText[begin])) ++begin;
  while (end > begin && blank(commandText[end - 1])) --end;
  wordStart = static_cast<int>(begin);
  query.word = commandText.substr(begin, end - begin);
  commandWord = query.word;

  // The separators: "\" and "|" alternate, never two in a row, at most 35.
  int status = CHEMDB_OK;
  std::vector<std::size_t> separatorsAt;
  for (std::size_t k = begin; k < end && status == CHEMDB_OK; ++k) {
    const char c = commandText[k];
    if (c != '\\' && c != '|') continue;
    const int count = static_cast<int>(separatorsAt.size()) + 1;
    const char following = k + 1 < commandText.size() ? commandText[k + 1] : '\0';
    if (count > kMaxQuerySeparators)
      status = CHEMDB_TOO_MANY_SEPARATORS;
    else if (following == '\\' || following == '|')
      status = CHEMDB_EMPTY_BETWEEN;
    else if (count % 2 == 1 && c == '|')
      status = CHEMDB_BAD_SEPARATOR;
    else
      separatorsAt.push_back(k);
  }
  query.hasSeparators = !separatorsAt.empty() || status != CHEMDB_OK;

  if (status == CHEMDB_OK && query.hasSeparators) {
    // Key and value in turn, each the text between two separators; a group
    // key yields one term per line.
    const auto piece = [&](std::size_t w) {
      std::size_t from = w == 0 ? begin : separatorsAt[w - 1] + 1;
      std::size_t to = w < separatorsAt.size() ? separatorsAt[w] : end;
      while (from < to && blank(commandText[from])) ++from;
      while (to > from && blank(commandText[to - 1])) --to;
      return commandText.substr(from, to - from);
    };
    bool lastWasKey = false;
    std::vector<int> lines;
    int exactKey = 0;
    const std::size_t words = separatorsAt.size() + 1;
    for (std::size_t w = 0; w < words && status == CHEMDB_OK; ++w) {
      if (query.termCount >= kMaxQueryTerms) {
        status = CHEMDB_TOO_MANY_TERMS;
        break;
      }
      commandWord = piece(w);
      if (w % 2 == 0) {
        status = ParseQueryKey(commandWord, lines, exactKey);
        lastWasKey = true;
        continue;
      }
      lastWasKey = false;
      const int exact = (query.exact || exactKey) ? 1 : 0;
      // Only a single term or a group's last member is checked for a line
      // that an earlier term already names.
      for (int t = 0; t < query.termCount; ++t)
        if (query.terms[t].line == lines.back()) status = CHEMDB_KEY_TWICE;
      if (status != CHEMDB_OK) break;
      std::string value;
      status = ParseQueryValue(commandWord, lines.back(), exact, counts, value);
      if (status != CHEMDB_OK) break;
      const int size = lines.size() > 1 ? static_cast<int>(lines.size()) : 0;
      for (std::size_t m = 0; m < lines.size(); ++m) {
        if (query.termCount >= kMaxQueryTerms) {
          status = CHEMDB_TOO_MANY_TERMS;
          break;
        }
        QueryTerm& term = query.terms[query.termCount++];
        term.line = lines[m];
        term.value = value;
        term.exact = exact;
        term.groupSize = size;
        term.groupRest = size ? size - static_cast<int>(m) : 0;
      }
    }
    for (int t = 0; t < query.termCount; ++t)
      if (IsNameLine(query.terms[t].line)) ConvertCase(query.terms[t].value, 0);
    if (status == CHEMDB_OK && lastWasKey) status = CHEMDB_MISSING_VALUE;
  }
  if (status == CHEMDB_OK) {
    digits = LanguageDigits(languageCode);
  }
  ReportStatus(status);
  cursor = static_cast<int>(std::min(end + 1, commandText.size()));
  return status;
}

bool MatchRecordField(std::string_view line, int lineNumber, const ChemDbQuery& query,
                      ChemDbMatchState& state) {
  if (IsMarker(line)) state = ChemDbMatchState();
  const std::string_view seen = Matchable(line);
  const bool numeric = IsNumericChemLine(lineNumber);
  for (int t = 0; t < query.termCount; ++t) {
    const QueryTerm& term = query.terms[t];
    if (term.line != lineNumber && term.line != -1) continue;
    if (state.flagged[t]) continue;
    bool satisfied;
    if (numeric) {
      std::string_view value = term.value;
      if (!value.empty() && value.back() == '\n') value.remove_suffix(1);
      double lineValue = 0.0;
      double termValue = 0.0;
      satisfied = ReadPlainDecimal(seen, lineValue) && ReadPlainDecimal(value, termValue);
      if (satisfied) {
        const float difference = static_cast<float>(lineValue - termValue);
        satisfied = difference > -g_ChemDbTolerance && difference < g_ChemDbTolerance;
      }
    } else if (term.exact) {
      satisfied =
          term.value.size() == seen.size() + 1 && std::string_view(term.value).substr(0, seen.size()) == seen;
    } else {
      satisfied = seen.find(term.value) != std::string_view::npos;
    }
    if (!satisfied) continue;
    if (term.groupSize == 0) {
      state.flagged[t] = true;
      state.satisfied += 1;
    } else {
      // The group counts once, with all its members; its other members are
      // not tested again in this record.
      const int first = t - (term.groupSize - term.groupRest);
      for (int m = first; m < first + term.groupSize; ++m) state.flagged[m] = true;
      state.satisfied += term.groupSize;
      t = first + term.groupSize - 1;
    }
  }
  return query.termCount > 0 && state.satisfied == query.termCount;
}

namespace {

// Where the database's files stand in the list: the run of lines that name
// files from the first one on, up to the line that ends the database (the
// list's closing comment line). File number n is the n-th of them, as the
// walk numbers them.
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

// Takes a step of g_ChemDbGotoRecord (CHEMDB_STEP_...): shows the record it
// reaches and returns true, reading only the files the step passes (a file
// that is missing or cannot be read holds no record, as the walk counts
// it); or, with no record to reach, sets the place for the search that
// follows and returns false.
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

}  // namespace

int WalkChemDbFile(RecordSlotArray& slots, FormulaCounts* counts, const std::string& path,
                   const ChemDbQuery& query, ChemDbEdit edit, bool* written) {
  (void)counts;
  EditReport report;
  const int result = RunWalk(slots, path, query, edit, {&slots, &g_DataSheetText}, report);
  if (written) *written = report.written;
  return result;
}

int ChemDbCommand(std::string& commandWord, std::string& commandText, RecordSlotArray& slots,
                  std::string& editCode, int& cursor, int& wordStart, FormulaCounts* counts,
                  ChemDbEditOutcome* outcome, FileFailure* why, std::string* file,
                  const std::vector<std::string>* linesAsRead) {
  if (why) *why = FileFailure::None;
  if (file) file->clear();
  const char code = editCode.empty() ? '\0' : editCode[0];
  const bool isEdit = code == 'd' || code == 'c' || code == 'i' || code == 'b';
  if (outcome) *outcome = isEdit ? ChemDbEditOutcome::NotWritten : ChemDbEditOutcome::NotAnEdit;

  ChemDbQuery query;
  const int status = ParseChemDbQuery(g_LanguageCode, LANGUAGE_CODE_DIGITS, query, counts, commandWord, 0,
                                      commandText, cursor, wordStart);
  if (status != CHEMDB_OK) return status;

  std::vector<std::string> list;
  if (!ReadChemDbFileList(list, nullptr, why)) {
    if (isEdit && outcome) *outcome = ChemDbEditOutcome::ReadFailed;
    if (file) *file = kChemDbFileList;
    // No database file is walked.
    g_ChemDbFileBaseName.clear();
    return CHEMDB_OK;
  }

  // A step back or to the last record reads only the files it passes.
  const int step = g_ChemDbGotoRecord;
  if (!isEdit && (step == CHEMDB_STEP_BACK || step == CHEMDB_STEP_BACK_FILE || step == CHEMDB_STEP_LAST)) {
    g_ChemDbGotoRecord = -1;
    if (TakeStep(step, list, slots)) return CHEMDB_OK;
  }

  // The walk goes on from the file the position is in.
  std::size_t next = 0;
  if (g_ChemDbFileNumber > 1) {
    const std::vector<std::size_t> files = DatabaseFileLines(list);
    next = static_cast<std::size_t>(g_ChemDbFileNumber) <= files.size() ? files[g_ChemDbFileNumber - 1]
                                                                        : list.size();
  } else if (g_ChemDbFileNumber != 1) {
    next = static_cast<std::size_t>(std::max(0, g_ChemDbFileNumber + 1));
  }
  // An overwrite's record as the caller gave it, before it was prepared.
  RecordSlotArray given;
  std::string givenSheet;
  bool firstWalk = true;
  int lastWalk = -1;
  // Past the last file: the records of every file walked are counted.
  bool ended = false;
  const auto endOfDatabase = [&ended] {
    if (g_ChemDbGotoRecord == -2)
      g_ChemDbGotoRecord = g_ChemDbRecordsBefore + std::max(g_ChemDbRecordNumber - 1, 0);
    g_ChemDbFileNumber = 0;
    g_ChemDbRecordsBefore = 0;
    ended = true;
  };
  for (; next < list.size(); ++next) {
    std::string name = list[next];
    if (ExpandLanguageCode(name, LANGUAGE_CODE_DIGITS) == 1) {
      // The end entry, an empty file, has made the count complete.
      if (lastWalk == CHEMDB_WALK_END && !ended) endOfDatabase();
      continue;
    }
    ended = false;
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

    ChemDbEdit edit = ChemDbEdit::None;
    switch (code) {
      case 'd':
        g_ChemDbEditRecord = g_ChemDbRecordNumber;
        g_ChemDbRecordNumber = CHEMDB_EDIT_DELETE;
        g_DataSheetText.clear();
        edit = ChemDbEdit::Delete;
        break;
      case 'c':
      case 'i':
      case 'b':
        g_ChemDbEditRecord = g_ChemDbRecordNumber + (code == 'i' ? 1 : 0);
        g_ChemDbRecordNumber = code == 'i'   ? CHEMDB_EDIT_INSERT_AFTER
                               : code == 'b' ? CHEMDB_EDIT_INSERT_BEFORE
                                             : CHEMDB_EDIT_OVERWRITE;
        edit = code == 'c' ? ChemDbEdit::Overwrite : ChemDbEdit::Insert;
        given = slots;
        givenSheet = g_DataSheetText;
        PrepareChemRecord(slots, counts);
        break;
      default:
        // After an edit the search starts at the edited place.
        g_ChemDbEditRecord = g_ChemDbRecordNumber;
        if (g_ChemDbLastEdit >= CHEMDB_EDIT_OVERWRITE && g_ChemDbLastEdit <= -1) --g_ChemDbEditRecord;
        g_ChemDbLastEdit = 0;
        break;
    }
    EditReport report;
    lastWalk = RunWalk(slots, DataPath(name), query, edit, {&given, &givenSheet, linesAsRead}, report);
    if (isEdit && outcome)
      *outcome = report.written                       ? ChemDbEditOutcome::Written
                 : report.readFailed                  ? ChemDbEditOutcome::ReadFailed
                 : report.why == FileFailure::Changed ? ChemDbEditOutcome::Changed
                 : report.notThere                    ? ChemDbEditOutcome::NotThere
                                                      : ChemDbEditOutcome::NotWritten;
    if (isEdit && why) *why = report.why;
    if (isEdit && file && !report.written) *file = name;
    // A search names the first database file that is there but cannot be
    // read; a missing one is an empty one.
    if (!isEdit && file && file->empty() && report.readFailed && report.readStatus != ReadStatus::Missing)
      *file = name;
    if (g_ChemDbFileStartMode == 1) g_ChemDbFileStartMode = 2;
    if (lastWalk == CHEMDB_WALK_DONE || lastWalk == CHEMDB_WALK_NOT_OPENED) break;
  }
  if (next >= list.size() && lastWalk != CHEMDB_WALK_DONE && lastWalk != CHEMDB_WALK_NOT_OPENED) {
    // The list ended without its closing line (or names no file at all, or
    // no longer the file the position was in): the database ends here too.
    if (lastWalk == CHEMDB_WALK_END && !ended) endOfDatabase();
    if (firstWalk) {
      g_ChemDbFileNumber = 0;
      g_ChemDbRecordsBefore = 0;
      g_ChemDbFileBaseName.clear();
      // No file to edit in.
      if (isEdit && outcome) *outcome = ChemDbEditOutcome::NotThere;
      if (isEdit && file) *file = kChemDbFileList;
    }
  }
  return CHEMDB_OK;
}

bool ReadChemDbFileList(std::vector<std::string>& list, ReadStatus* status, FileFailure* why) {
  list.clear();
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
  bool longLine = false;
  LineWalker walker(buffer.View());
  for (std::string_view line; walker.Next(line);) {
    if (++count > kChemDbListLineLimit) return refuse(ReadStatus::Failed, FileFailure::TooManyLines);
    longLine = longLine || line.size() > kLongestFileNameChars;
  }
  if (longLine) return refuse(ReadStatus::Failed, FileFailure::BadName);
  list.reserve(count);
  walker = LineWalker(buffer.View());
  for (std::string_view line; walker.Next(line);) list.emplace_back(line);
  if (status) *status = ReadStatus::Read;
  if (why) *why = FileFailure::None;
  return true;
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
