// The one pass over a typed table of numbers: the plots' data sets, the
// function plot's X Y data, the data editors' pair tables and the curves'
// number lists are each read as a short grammar over the tokens it gives.
//
// A token is a run of characters between separators, a view into the
// typed text (the text must outlive its tokens), with where it stands
// (offset, line and column) and what the number scanner reads of it. Every
// reader walks the tokens once, in order, taking them one at a time, and
// holds only what its grammar needs of them. Which characters separate is
// the reader's:
//   - Blanks: blanks and tabs, as the data editors part a line's numbers; a
//     CR is a line end only before a line feed or at the end of the text.
//   - Whitespace: blanks and every control character (a line break among
//     them), as the plots' data sets part their words; a NUL ends the text.
//   - NonNumber: everything but digits, '.', '-', 'e' and 'E', and '+' right
//     after an exponent mark ("3.6E+1" is one token), as the curves' lists
//     and the function plot part their numbers, whatever the user typed
//     between them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/numscan.h"

enum class TableSeparators { Blanks, Whitespace, NonNumber };

// A number in brackets ("[12]", "[5 6]") is a word like any other here:
// only the plots' data sets read brackets, as label text (plots/plotdata.h).
enum class TableTokenKind {
  Number,  // reads whole as a number
  Label,   // any other word
};

struct TableToken {
  std::string_view text;  // as typed, within the text read
  std::size_t offset = 0;
  // What ParseNumber reads of the text: its value, and its result in
  // code, 0 for a number.
  double value = 0.0;
  int line = 1;    // counted from 1 at each line feed
  int column = 1;  // from 1, in characters from the line's start
  int code = 13;
  TableTokenKind kind = TableTokenKind::Label;
  // The token ends where the rule's limit ends the reading: the reader
  // decides whether a token that may be cut so counts.
  bool atLimit = false;

  std::size_t End() const { return offset + text.size(); }
  bool IsNumber() const { return kind == TableTokenKind::Number; }
};

struct TableTokenRule {
  TableSeparators separators = TableSeparators::Blanks;
  int precision = NUMBER_SCAN_SINGLE;     // what the scanner reads the tokens at
  std::size_t limit = std::string::npos;  // characters read
  char alsoSeparates = '\0';              // one more character that separates (the plots' '_')
  bool nulEnds = false;                   // a NUL ends the text (else it is the separators' or a token's)
  // The scanner reads each token; a reader that needs only where its words
  // stand, and reads the few it keeps itself, leaves it out (every token a
  // Label of value 0 then).
  bool scan = true;
};

// The tokens of text one at a time, in order; it holds nothing but its
// place, so a reading takes no memory however long the text.
class TableTokenReader {
 public:
  TableTokenReader(std::string_view text, const TableTokenRule& rule);
  // The next token into token; false when none is left.
  bool Next(TableToken& token);

 private:
  std::string_view text_;
  TableTokenRule rule_;
  std::size_t end_;  // the characters read: the text to the limit
  std::size_t at_ = 0, lineStart_ = 0;
  int line_ = 1;
  bool separates_[256] = {};  // the characters that may part tokens
};

// How far a text is read when a NUL ends it: to its first NUL or limit
// characters, looking no further (a text may be megabytes long).
std::size_t TextReadEnd(std::string_view text, std::size_t limit);

// The scanner's result for a token read whole at the given precision (a
// plain decimal read without the scanner's walk, with the same value).
int ScanTableToken(std::string_view token, int precision, double& value);

// The lines of a table of pairs, one check for every reader: the first
// line holding an odd count of numbers (a pair there would take its X from
// one line and its Y from the next, so its X waits at the line's end).
// Numbers that all stand on one line are a list read across, whatever
// their count: the check finds no line then (its line is 0), and a reader
// that wants whole pairs there counts them itself. The reader feeds it
// where each of its numbers stands, in order, as it reads them, and keeps
// no list of them.
struct NumberPlace {
  int line = 1;
  std::size_t offset = 0;
};
struct OddLine {
  int line = 0;            // 0: none (every line holds whole pairs, or all stand on one)
  int count = 0;           // the numbers on it
  std::size_t last = 0;    // the index in numbers of its last number, the waiting X
  std::size_t offset = 0;  // where that X stands
};
class OddLineCheck {
 public:
  void Add(const NumberPlace& number);
  // The first odd line of the numbers added.
  OddLine Result() const;

 private:
  int firstLine_ = 0;  // the first line of numbers; 0 before any
  OddLine odd_;        // the first line a later one followed with an odd count
  OddLine open_;       // the line numbers are still added to
  std::size_t added_ = 0;
};

// Every character before end that the NonNumber rule takes for a separator
// made a blank, as the number lists and the function plot's scan leave
// their text.
void BlankNonNumberCharacters(std::string& text, std::size_t end);
