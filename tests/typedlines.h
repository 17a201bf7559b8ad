// Typed texts and the line each kind of field stores them as: what the
// record editors and the chemicals database write, for control characters,
// DEL, leading backslashes, line breaks and tabs. One table for the tests of
// every writer, so that the writers are held to one rule; each test reads
// what was written back through the readers of its files too, so that a
// reader that takes a stored line for a marker fails it by name.
#pragma once

#include <string>

struct TypedLine {
  const char* what;
  std::string typed;
  std::string oneLine;    // a record editor's one-line field
  std::string multiLine;  // a record editor's multi-line field
  std::string dbLine;     // a line of a chemicals database record
  std::string dbSheet;    // the data sheet's line of a database record (199)
};

// A backslash at the start of a stored line would begin a record, so none
// is stored there: a record editor's field puts a blank in its place, a
// text of several lines and the database a blank in front of it, also when
// a control character the line does not keep stood in front of it.
inline const TypedLine kTypedLines[] = {
    {"plain", "NaCl 5 %", "NaCl 5 %", "NaCl 5 %", "NaCl 5 %", "NaCl 5 %"},
    {"leading backslash", "\\abc", " abc", " abc", " \\abc", " \\abc"},
    {"control character before a backslash", "\x01\\abc", " abc", " \\abc", " \\abc", " \\abc"},
    {"CR before a backslash", "\r\\abc", "", " \\abc", " \\abc", " \\abc"},
    {"LF before a backslash", "\n\\abc", "", "\a\\abc", " \\abc", "\a\\abc"},
    {"tab, escape and DEL", "a\tb\x1B[31mc\x7F", "ab[31mc\x7F", "a\tb[31mc\x7F", "ab[31mc\x7F",
     "a\tb[31mc\x7F"},
    {"DEL before a backslash", "\x7F\\abc", "\x7F\\abc", "\x7F\\abc", "\x7F\\abc", "\x7F\\abc"},
    {"line break", "first\r\nsecond\\", "first", "first\asecond\\", "firstsecond\\", "first\asecond\\"},
    {"NUL", std::string("A\0B", 3), "AB", "AB", "AB", "AB"},
    {"typed BEL, the stored line break", "a\ab", "ab", "ab", "ab", "ab"},
};
