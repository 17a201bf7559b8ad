/*
 * Splits a file's lines into records, each held as a place (first line and line count) in the one
 * stored line vector, so fields are read without copying the file. SetLines is the only parser;
 * Read and the copying overload both end in it, and every query indexes records_ built there. The
 * free functions shape keys and stored lines for display: ListEntries cuts keys to the rows and
 * characters a list shows, and ExpandLineBreaks turns line-break marks into CR LF within a length
 * bound.
 */
#include "shell/recordfile.h"

#include <algorithm>
#include <utility>

#include "core/datafile.h"
#include "shell/service.h"

// Both start at 0, so no window reloads before an editor has set them.
int g_DataFileChanged = 0;
int g_EditorDataChanged = 0;

bool RecordFile::Read(const std::string& path) {
  std::vector<std::string> lines;
  // A failed read still replaces the held lines and records with whatever ReadLines left in the
  // vector.
  bool ok = ReadLines(path, lines);
  SetLines(std::move(lines));
  return ok;
}

void RecordFile::SetLines(const std::vector<std::string>& lines) {
  // Copies once and parses through the moving overload, so both overloads build records the same
  // way.
  SetLines(std::vector<std::string>(lines));
}

void RecordFile::SetLines(std::vector<std::string>&& lines) {
  lines_ = std::move(lines);
  // Places from the previous lines would point into the new ones, so they are dropped before
  // parsing.
  records_.clear();
  // Every marker opens a block; the block behind the last marker is the end
  // marker unless lines follow it (a file whose end marker was lost).
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Example: lines "\a", "x", "y", "\" give places {1, 2} and {4, 0}; the empty last place is
    // the end marker and is popped, leaving one record. Lines in front of the first marker are
    // skipped because records_ is still empty.
    if (IsMarkerLine(lines_[i]))
      records_.push_back({i + 1, 0});
    else if (!records_.empty())
      ++records_.back().count;
  }
  // Only the last empty place is dropped; a marker with no field lines in the middle stays as a
  // record with count 0.
  if (!records_.empty() && records_.back().count == 0) records_.pop_back();
}

std::vector<std::string> RecordFile::Fields(size_t k) const {
  // k must be below RecordCount(); it is not checked here.
  const Place& place = records_[k];
  const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(place.first);
  return std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(place.count));
}

std::string RecordFile::Field(size_t k, int n) const { return std::string(FieldView(k, n)); }

std::string_view RecordFile::FieldView(size_t k, int n) const {
  // Out-of-range k and n below 1 give an empty view rather than failing.
  if (k >= records_.size() || n < 1) return {};
  const Place& place = records_[k];
  // Example: place {4, 2} with n = 2 gives lines_[5]; n = 3 passes the count and gives an empty
  // view.
  return static_cast<size_t>(n) <= place.count ? std::string_view(lines_[place.first + n - 1])
                                               : std::string_view();
}

std::vector<std::string> RecordFile::Keys(int n) const {
  std::vector<std::string> keys;
  keys.reserve(records_.size());
  // Every record gives one entry, empty when it lacks field n, so entry k belongs to record k.
  for (size_t k = 0; k < records_.size(); ++k) keys.push_back(Field(k, n));
  return keys;
}

int RecordFile::FindExact(int n, const std::string& key) const {
  // A record without field n has it empty, as Field says.
  for (size_t k = 0; k < records_.size(); ++k) {
    const Place& place = records_[k];
    const bool has = n >= 1 && static_cast<size_t>(n) <= place.count;
    // An empty key therefore matches the first record that holds field n as an empty line or lacks
    // it altogether.
    if (has ? lines_[place.first + n - 1] == key : key.empty()) return static_cast<int>(k);
  }
  return -1;
}

std::vector<std::string> ListEntries(const std::vector<std::string>& keys, size_t chars) {
  // Only what the list shows is copied, of the keys and of each key.
  std::vector<std::string> entries;
  // Rows past kListRowLimit are never copied.
  const size_t rows = std::min(keys.size(), kListRowLimit);
  entries.reserve(rows);
  for (size_t k = 0; k < rows; ++k) entries.push_back(keys[k].substr(0, chars));
  return entries;
}

std::vector<std::string> ListEntries(const RecordFile& file, int n, size_t chars) {
  std::vector<std::string> entries;
  const size_t rows = std::min(file.RecordCount(), kListRowLimit);
  entries.reserve(rows);
  for (size_t k = 0; k < rows; ++k) {
    // Only what the list shows is copied of a key, however long.
    entries.emplace_back(file.FieldView(k, n).substr(0, chars));
  }
  return entries;
}

std::string ExpandLineBreaks(const std::string& line, size_t maxLength) {
  std::string text;
  text.reserve(line.size() + 16);
  size_t added = 0;
  for (char c : line) {
    if (c != LINE_BREAK_MARK) {
      text.push_back(c);
    } else if (maxLength == 0 || line.size() + added < maxLength) {
      text += "\r\n";
      ++added;
    } else {
      text.push_back('\n');
    }
  }
  return text;
}

std::vector<std::string> SplitAtBlanks(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

std::string ExpandLineBreaksWithin(const std::string& line, size_t capacity) {
  // With capacity + 1 as the bound, CR LF pairs are added while the expanded text stays within
  // capacity + 1 characters, and capacity 0 never selects the unbounded mode that maxLength 0
  // means.
  std::string text = ExpandLineBreaks(line, capacity + 1);
  // Cuts whatever lies past capacity, whether stored text or added CRs.
  if (text.size() > capacity) text.resize(capacity);
  return text;
}
