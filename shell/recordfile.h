// Record files: the text data files that most tools keep their lists in.
//
// A record begins with a marker line whose first character is a backslash;
// its fields follow one per line by position (field 1 is the first line after
// the marker, an empty position is an empty line). The last record is
// followed by a lone "\" line, so a file of n records holds n + 1 markers and
// a file of only "\" holds no records. Lines in front of the first marker
// belong to no record. A missing or unreadable file counts as a file with no
// records. Lines are read whole, whatever their length.
//
// Usage:
//   RecordFile file;
//   file.Read(DataPath("dats\\datfiles\\atomdata\\redox.dat"));
//   std::vector<std::string> keys = file.Keys(1);        // list box entries
//   int k = file.FindExact(1, selectedText);              // double-click fetch
//   if (k >= 0) SetDlgItemText(IDC_RDD_POTENTIAL, file.Field(k, 8));
//
// Multi-line texts are stored on one line with LINE_BREAK_MARK (BEL) for each
// line break: JoinLineBreaks (core/storedline.h) turns an edit field's text
// into that line, ExpandLineBreaks turns it back into CR LF for display.
// What a record's line holds of a typed text, and which line is a marker,
// is told in core/storedline.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"    // LINE_BREAK_MARK
#include "core/storedline.h"  // IsMarkerLine, JoinLineBreaks

// Set to 1 by the editors that other dialogs reload on (the half-cell data,
// the thermochemical equations, the named formulas); the dialog that shows
// such data clears it when it opens and reloads when it is activated while it
// is 1.
extern int g_DataFileChanged;

// Editor-to-window signal of the compound catalogue: the editor sets 1 when it
// opens and 2 after each rewrite; the search window reloads when it finds a
// value above 1 and resets it to 0.
extern int g_EditorDataChanged;

class RecordFile {
 public:
  // Reads the file; a missing or unreadable file leaves no records and
  // returns false.
  bool Read(const std::string& path);
  // Takes the lines of a file already read (without line ends); the records
  // are places in them, so the lines are held once.
  void SetLines(const std::vector<std::string>& lines);
  void SetLines(std::vector<std::string>&& lines);

  const std::vector<std::string>& Lines() const { return lines_; }
  size_t RecordCount() const { return records_.size(); }
  // The field lines of record k (element 0 is field 1).
  std::vector<std::string> Fields(size_t k) const;
  // Field n (from 1) of record k; "" when the record has no such line.
  std::string Field(size_t k, int n) const;
  // The same, as a view into the lines held: valid while they are.
  std::string_view FieldView(size_t k, int n) const;
  // Field n of every record in file order: the entries of the key list.
  std::vector<std::string> Keys(int n) const;
  // The first record whose field n equals key exactly (letter case included),
  // or -1.
  int FindExact(int n, const std::string& key) const;

 private:
  // Where a record's fields stand in lines_: the first and how many.
  struct Place {
    size_t first;
    size_t count;
  };
  std::vector<std::string> lines_;
  std::vector<Place> records_;
};

// The most characters of a key that a list shows. A list's entry costs the
// toolkit time and memory for each of its characters (one key of 16 MiB
// took minutes to show), and no record editor stores a key of more than a
// few hundred; a key cut so finds no record when it is picked.
constexpr size_t kListEntryChars = 1024;

// Keys as a list shows them: the first kListRowLimit (shell/service.h),
// each cut to chars (a list whose entries take fewer says so).
std::vector<std::string> ListEntries(const std::vector<std::string>& keys, size_t chars = kListEntryChars);
// Field n of the file's records as a list shows them, as
// ListEntries(file.Keys(n), chars) gives them, without taking the keys past
// the rows a list holds.
std::vector<std::string> ListEntries(const RecordFile& file, int n, size_t chars = kListEntryChars);

// Stored line to edit-field text: each LINE_BREAK_MARK becomes CR LF while
// the line's length plus the CRs already added stays below maxLength, and a
// lone LF after that (0: always CR LF).
std::string ExpandLineBreaks(const std::string& line, size_t maxLength = 30007);

// The fields of a line separated by blanks (runs of blanks count as one).
std::vector<std::string> SplitAtBlanks(const std::string& line);

// A stored multi-line text back to edit-field text of at most `capacity`
// characters: each LINE_BREAK_MARK becomes CR LF as far as room remains
// (ExpandLineBreaks), and what would pass the capacity is cut off.
std::string ExpandLineBreaksWithin(const std::string& line, size_t capacity);
