/*
 * Reads the element data files line by line and, for the scrambled ones, turns stored lines into
 * display text and back. Every reader goes through ForEachLine, which loads the whole file and
 * feeds its lines to a lambda that counts record lines and returns false to stop early. The record
 * readers fill fixed-size field vectors, so absent fields stay empty. DescrambleLine and
 * ScrambleLine share the per-parity shift and the permutation. PackScrambledSource checks a plain
 * source and writes its stored form with the same parity rule the readers use.
 */
#include "periodic/elementfiles.h"

#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/storedline.h"

const char kNorwegianTextFile[] = "dats\\datfiles\\atomdef\\ngrstoff.dat";
const char kEnglishTextFile[] = "dats\\datfiles\\atomdef\\egrstoff.dat";
const char kIsotopeDataFile[] = "dats\\datfiles\\atomdef\\isotope.dat";
const char kSusceptibilityFile[] = "dats\\datfiles\\atomdef\\suscept.dat";
const char kUnstableIsotopeFile[] = "dats\\datfiles\\atomdef\\uisotope.dat";
const char kDecayFile[] = "dats\\datfiles\\atomdef\\decay.dat";

namespace {

// Calls line(text) for each line of the file, whole and without its line
// end, until it answers false. Nothing happens when the file cannot be
// opened; *why (when not null) then says why a file that is there could not
// be read, and is FileFailure::None otherwise.
template <class F>
void ForEachLine(const std::string& systemName, FileFailure* why, F line) {
  // Set first, so the caller sees None when the file is missing or read, whatever *why held
  // before.
  if (why) *why = FileFailure::None;
  std::string path = DataPath(systemName);
  std::vector<std::string> lines;
  ReadStatus status = ReadStatus::Missing;
  FileFailure failure = FileFailure::None;
  // An empty path or a missing file returns quietly. Only ReadStatus::Failed sets *why, and a
  // failure with no reason of its own is reported as Other, so the caller still sees that reading
  // failed.
  if (path.empty() || !ReadLines(path, lines, &status, &failure)) {
    if (why && status == ReadStatus::Failed)
      *why = failure == FileFailure::None ? FileFailure::Other : failure;
    return;
  }
  // All lines are read before the first call, so stopping early only saves the remaining calls,
  // not the read.
  for (const std::string& text : lines)
    if (!line(text)) return;
}

// The scrambled form: codes 32..127 are shifted by a per-parity amount
// modulo 96 and then pass one fixed permutation.
constexpr int kFirstCode = 32;
constexpr int kCodeCount = 96;
constexpr int kShift[2] = {37, 59};
constexpr unsigned char kPermutation[kCodeCount] = {
    36, 35, 72, 65, 90, 63, 51, 50, 37, 42, 60, 33, 76, 80, 48, 46, 0,  26, 2,  40, 5,  88, 17, 31,
    29, 6,  61, 1,  62, 86, 49, 22, 69, 92, 16, 34, 67, 64, 32, 12, 74, 54, 45, 71, 58, 59, 93, 56,
    24, 19, 68, 18, 41, 53, 95, 55, 82, 47, 94, 44, 57, 28, 20, 79, 25, 27, 84, 75, 81, 77, 13, 89,
    8,  23, 52, 66, 91, 73, 78, 14, 15, 3,  85, 83, 7,  70, 38, 10, 87, 21, 30, 4,  9,  43, 39, 11};
// Section sign for odd lines, pilcrow for even ones.
constexpr unsigned char kMarker[2] = {0xB6, 0xA7};

// Built at compile time from kPermutation, so that table[v] is the index whose entry is v. It is
// exact only while kPermutation holds each of 0 to 95 once; a value it lacks leaves that entry 0.
struct InversePermutation {
  unsigned char table[kCodeCount] = {};
  constexpr InversePermutation() {
    for (int i = 0; i < kCodeCount; ++i) table[kPermutation[i]] = static_cast<unsigned char>(i);
  }
};
constexpr InversePermutation kInverse;

bool IsScrambledCode(unsigned char c) { return c >= kFirstCode && c < kFirstCode + kCodeCount; }

}  // namespace

int WrapDescription(const std::string& text, int width, std::vector<std::string>& rows) {
  rows.clear();
  const int length = static_cast<int>(text.size());
  if (length == 0) {
    rows.emplace_back();
    return 1;
  }
  // A row holds at most width-1 characters; at least one, so the wrap ends.
  const int limit = width > 2 ? width - 1 : 1;
  int start = 0;
  // Stops at kMaxDescriptionRows and drops the rest of the text.
  while (start < length && static_cast<int>(rows.size()) < kMaxDescriptionRows) {
    int end = -1;  // the last word end that fits
    // t is a word end when the next character is a blank or t is the last character. A blank
    // followed by a blank is one too, which is how a run of blanks wraps like a word. The first
    // end past the limit ends the search, because later ends are only longer.
    for (int t = start; t < length; ++t) {
      if (t + 1 < length && text[t + 1] != ' ') continue;
      if (t - start + 1 > limit) break;
      end = t;
    }
    int next;
    if (end < 0) {
      next = start + limit;  // one word longer than a row: cut hard
    } else if (end == length - 1) {
      next = length;
    } else {
      // Example: width 10 (limit 9) and "ab cd efghij" give 4 as the last end that fits, so next
      // is 6. The row "ab cd " then loses its blank, and the second row is "efghij", ending at the
      // text's end.
      next = end + 2;  // just past the blank after the word
    }
    std::string row = text.substr(start, next - start);
    if (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
    start = next;
  }
  return static_cast<int>(rows.size());
}

// Any language code other than Norwegian reads the English file.
const char* ElementTextFile() {
  return g_LanguageCode == kLanguageNorwegian ? kNorwegianTextFile : kEnglishTextFile;
}

int LoadElementText(std::vector<std::string>& rows, int z, int width, FileFailure* why) {
  rows.clear();
  if (why) *why = FileFailure::None;
  if (z < 1) return 0;
  const long wanted = 4L * z;
  long number = 0;
  bool found = false;
  std::string description;
  ForEachLine(ElementTextFile(), why, [&](const std::string& line) {
    if (++number < wanted) return true;
    description = line;
    found = true;
    return false;
  });
  if (!found) return 0;
  return WrapDescription(description, width, rows);
}

void ReadIsotopeDataRecord(const std::string& key, std::vector<std::string>& fields, FileFailure* why) {
  fields.assign(kIsotopeFieldCount, std::string());
  enum { Searching, Inside } state = Searching;
  // n counts lines from the last "\" line, which is 0. So n 1 is the key line and n 2 to 9 fill
  // fields 0 to 7.
  int n = 0;
  ForEachLine(kIsotopeDataFile, why, [&](const std::string& line) {
    if (IsMarkerLine(line)) {
      if (state == Inside) return false;  // the matching record has ended
      n = 0;
    }
    // The first matching record wins, because the next marker after it stops the read.
    if (n == 1 && line == key) state = Inside;
    if (state == Inside && n >= 2 && n <= kIsotopeFieldCount + 1) fields[n - 2] = line;
    ++n;
    return true;
  });
}

void ReadSusceptibilityRecord(int z, std::vector<std::string>& fields, FileFailure* why) {
  fields.assign(kSusceptibilityFieldCount, std::string());
  // record counts "\" lines, so the z-th one starts record z. n restarts at 0 on it, and n 1 to 20
  // fill fields 0 to 19.
  int record = 0;
  int n = 0;
  ForEachLine(kSusceptibilityFile, why, [&](const std::string& line) {
    if (IsMarkerLine(line)) {
      if (record == z) return false;
      n = 0;
      ++record;
    }
    if (record == z && n >= 1 && n <= kSusceptibilityFieldCount) fields[n - 1] = line;
    ++n;
    return true;
  });
}

void ReadScrambledRecord(const std::string& systemName, int z,
                         const std::function<void(const std::string&)>& sink, FileFailure* why) {
  // parity flips before each line is looked at, so the file's first line has parity 1, the same
  // rule PackScrambledSource writes with. The marker byte and each data line are taken with their
  // own line's parity.
  int parity = 0;
  int record = 0;
  int n = 0;
  ForEachLine(systemName, why, [&](const std::string& line) {
    parity ^= 1;
    if (!line.empty() && line[0] == ScrambledRecordMarker(parity)) {
      if (record == z) return false;
      n = 0;
      ++record;
    }
    // n 0 is the marker line itself, which is never handed to sink.
    if (record == z && n >= 1) {
      std::string text = line;
      DescrambleLine(text, parity);
      // A damaged file can leave a lone CR inside a line; a list row never shows one.
      for (char& c : text)
        if (c == '\r') c = ' ';
      sink(text);
    }
    ++n;
    return true;
  });
}

char ScrambledRecordMarker(int parity) { return static_cast<char>(kMarker[parity & 1]); }

void DescrambleLine(std::string& line, int parity) {
  std::string::size_type end = line.find('\n');
  if (end != std::string::npos) line.resize(end);
  const int shift = kShift[parity & 1];
  for (char& ch : line) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!IsScrambledCode(c)) continue;
    // Example: byte 100 on a parity-0 line (shift 37) gives (68 + 37) % 96 = 9, and the output
    // byte is 32 plus kPermutation[9].
    int shifted = (c - kFirstCode + shift) % kCodeCount;
    ch = static_cast<char>(kFirstCode + kPermutation[shifted]);
  }
}

void ScrambleLine(std::string& line, int parity) {
  const int shift = kShift[parity & 1];
  for (char& ch : line) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!IsScrambledCode(c)) continue;
    int shifted = kInverse.table[c - kFirstCode];
    // The table gives the index that the substitution came from. Adding kCodeCount before the
    // modulo keeps the value non-negative, since index minus shift is at least -59.
    ch = static_cast<char>(kFirstCode + (shifted - shift + kCodeCount) % kCodeCount);
  }
}

bool PackScrambledSource(const std::vector<std::string>& source, std::vector<std::string>& stored,
                         std::string* error) {
  stored.clear();
  auto fail = [&](size_t index, const std::string& why) {
    if (error) *error = "line " + std::to_string(index + 1) + ": " + why;
    stored.clear();
    return false;
  };
  int expected = 1;
  for (size_t i = 0; i < source.size(); ++i) {
    const std::string& line = source[i];
    for (char ch : line) {
      // Bytes from 160 on are stored as they are ("\xB5s" for microseconds);
      // the record markers among them would start a record.
      unsigned char c = static_cast<unsigned char>(ch);
      // Byte 127 is refused although it is a scrambled code. TAB passes and, being below 32, goes
      // through ScrambleLine unchanged.
      const bool text = (c >= 32 && c <= 126) || (c >= 160 && c != kMarker[0] && c != kMarker[1]);
      if (c != '\t' && !text) return fail(i, "byte " + std::to_string(c) + " is not allowed");
    }
    // Each source line gives exactly one stored line, so the reader's physical line count yields
    // the same parity.
    const int parity = static_cast<int>((i + 1) & 1);  // line 1 is odd
    std::string out = line;
    if (IsMarkerLine(line)) {
      std::string rest = line.substr(1);
      // Digits stop being read once z reaches 1000, so a long run of digits cannot grow z without
      // bound; "\26 Fe" gives z 26 and symbol "Fe".
      int z = 0;
      size_t p = 0;
      while (p < rest.size() && rest[p] >= '0' && rest[p] <= '9' && z < 1000) z = z * 10 + (rest[p++] - '0');
      while (p < rest.size() && rest[p] == ' ') ++p;
      std::string symbol = rest.substr(p);
      while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
      // z is checked against expected before the symbol lookup. Comment lines before element 1
      // pass, and each element must come once and in order.
      if (z != expected) return fail(i, "element " + std::to_string(expected) + " expected");
      if (symbol != g_ElementTable[z - 1].Symbol)
        return fail(i, "symbol of element " + std::to_string(z) + " expected");
      ++expected;
      ScrambleLine(rest, parity);
      // Only the first byte becomes the marker. The rest, number and symbol, is scrambled like a
      // data line and is never handed on by ReadScrambledRecord.
      out = std::string(1, ScrambledRecordMarker(parity)) + rest;
    } else {
      ScrambleLine(out, parity);
    }
    stored.push_back(out);
  }
  // A source that stops early is reported at the line after its last one.
  if (expected != kElementCount + 1)
    return fail(source.size(), "element " + std::to_string(expected) + " is missing");
  return true;
}
