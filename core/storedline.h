// What a line of a data file holds of a typed text: the one definition of a
// control character and the one of a marker line, which every field and
// editor that stores typed text (the record editors, the chemicals
// database, the plots' experiment files) and every reader of records use.
//
// A control character is a code below 32. A field stores none of them as
// typed: a line feed or a carriage return would split the line, a NUL would
// end the text in a list, and the others show in a field as a gap at most,
// so that a box could name nothing the user can find. DEL (127) is not one:
// a field and a list show it as a box the user sees, and no reader ends or
// splits a line at it, so it is stored as typed. Two kinds of text keep a
// control character in another form, each for its reason:
// - A text of several lines (the chemicals database's data sheet, a record
//   editor's multi-line field, a plot's data set) keeps its tabs, which set
//   out its columns, and stores each line feed as LINE_BREAK_MARK
//   (core/datafile.h), so that its lines come back: JoinLineBreaks.
// - A plot's label, quoted in a box, shows each as a blank: the data set's
//   reader takes a control character for a blank between words, and the
//   box quotes the label as it was read.
//
// A line that begins with kMarkerChar (a backslash) begins a record, in a
// record file and in the chemicals database alike: every reader asks
// IsMarkerLine, and every writer of typed text blanks what IsMarkerLine
// would take for a marker (BlankMarker) once the control characters are
// dropped, since a backslash that one stood in front of begins the line
// when it is gone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline bool IsControlChar(char c) { return static_cast<unsigned char>(c) < 32; }

constexpr char kMarkerChar = '\\';

// True when the line begins a record.
inline bool IsMarkerLine(std::string_view line) { return !line.empty() && line.front() == kMarkerChar; }

// The text without its control characters.
std::string WithoutControlChars(std::string_view text);

enum class MarkerBlank {
  InFront,  // a blank before the line: every character typed is kept
  InPlace,  // the marker itself a blank: the line keeps its length
};

// A line about to be stored that IsMarkerLine takes for a marker gets a
// blank where `where` says; true when it did.
bool BlankMarker(std::string& line, MarkerBlank where);

// A text of several lines as one stored line: each LF becomes
// LINE_BREAK_MARK, tabs stay, every other control character (the CR of CR
// LF among them) is dropped; at most maxInput characters of the text are
// taken (0: all). A result that would begin with a backslash gets a blank in
// front (MarkerBlank::InFront).
std::string JoinLineBreaks(std::string_view text, std::size_t maxInput = 0);
