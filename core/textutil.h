// Small routines over 8-bit (Windows-1252) texts shared by the engines and
// the tools: finding, matching, inserting, deleting and replacing inside a
// text, stripping characters, splitting words, changing case, picking a
// number out of a text and shortening the exponent of a formatted number.
//
// Texts are std::string values owned by the caller; the editing routines
// change them in place. A std::string grows as needed, so no routine can
// write past its buffer; the length limits that belong to the behaviour
// (ReplaceAll's limit, the 250-character guard of ReplaceSubstrings, the
// 39-character guard of CompactExponent, SplitWord's 2048 characters) are
// kept as stated on each routine. Positions are 0-based ints.
//
// A digit is '0'..'9'; a letter is an ASCII letter. Routines that report an
// error use FormatErrorMessage (core/errors.h), which fills g_ErrorMessage.
// No routine keeps state between calls.
#pragma once

#include <cstdio>
#include <string>

// ---- Searching and testing (the text is not changed) ----

// 1 when c occurs in set, else 0. The terminating NUL never matches.
int CharInSet(const std::string& set, char c);

// 1 when the text holds a digit, else 0.
int HasDigit(const std::string& text);

// 1 when the text holds a printable ASCII character other than blank
// (codes 33..126), else 0.
int HasVisibleChar(const std::string& text);

// Index of the first occurrence of pattern in text, -1 when there is none.
int FindSubstring(const std::string& text, const std::string& pattern);

// 1 when pattern occurs in text starting exactly at position, else 0.
// 0 also for a position that is negative or not below the text's length,
// for an empty text or pattern, and when the text is shorter than the
// pattern. With foldCase 1, ASCII letters match regardless of case.
int MatchAt(const std::string& text, const std::string& pattern, int position, int foldCase);

// Index just past the number that starts at position (digits, '.', and an
// exponent written with a lower-case 'e'); position itself when no number
// starts there.
int ScanNumberEnd(const std::string& text, int position);

// position is just after an opening '('. Index of the matching ')', or 0
// when the text ends before the brackets balance.
int MatchParen(const std::string& text, int position);

// dest becomes the characters of source with start <= index < end (stopping
// at the end of source; empty when start is not below source's length).
// 1 when exactly end - start > 0 characters were copied, else 0.
int CopyRange(std::string& dest, const std::string& source, int start, int end);

// ---- Editing in place ----

// Removes the character at position; nothing for an empty text or a position
// out of range.
void DeleteCharAt(std::string& text, int position);

// Inserts c before position; position == length appends; nothing when the
// position is negative or beyond the length.
void InsertCharAt(std::string& text, char c, int position);

// Removes the characters with start <= index < end. A negative start counts
// as 0, end < start are exchanged, an end beyond the length counts as the
// length; nothing when start is not below the length. Returns 0.
int DeleteRange(std::string& text, int start, int end);

// Inserts str before position; a negative position counts as 0, a position at
// or beyond the length appends. Returns 0.
int InsertStringAt(std::string& text, const std::string& str, int position);

// Removes every occurrence of every character of set.
void RemoveChars(std::string& text, const std::string& set);

// Removes every character whose code read as a signed byte (-128..127) is
// below limit. With limit 33: control characters, blanks and all bytes of
// 128 or more go.
void RemoveCharsBelow(std::string& text, int limit);

// Removes every blank (' '; tabs stay). Returns how many were removed.
int RemoveBlanks(std::string& text);

// Line ends of the engines' multi-line texts (each line ends in a blank and a
// line feed) made CR LF for a text field: the character in front of every
// line feed, except one at the very start, becomes a CR.
void ConvertLineEndsToCrLf(std::string& text);

// Replaces the occurrences of pattern from the start while the index is below
// limit; a replacement is never searched again. Stops with 0 (keeping the
// replacements made so far) when a replacement would make the text longer
// than limit; 1 when it ran to the end. A length equal to limit is allowed.
int ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement, int limit,
               int foldCase);

// Replaces the first occurrence of search, again and again from the start,
// while the result stays below 250 characters; a second replacement at the
// same index ends the loop. With dropLineFeeds 1 every LF is removed after
// each replacement. 1 when anything was replaced, else 0.
int ReplaceSubstrings(std::string& text, const std::string& search, const std::string& replacement,
                      int dropLineFeeds);

// Collapses runs of '+'/'-' into one sign, rewrites "EXP(" (any case) as
// "e^(", and drops a '+' that directly follows an upper-case 'E' (unless it
// is the last character).
void NormaliseSigns(std::string& text);

// mode 0 upper case (also æ ø å to Æ Ø Å, Windows-1252), 1 lower case (only
// A..Z), 2 first character upper and the rest lower; other modes change
// nothing. Works up to the end or the first LF: 1 when it stopped at a LF,
// else 0.
int ConvertCase(std::string& text, int mode);

// Shortens the exponent of a formatted number: "1.5E+003" -> "1.5E3",
// "1.5E-003" -> "1.5E-3". A text of 39 characters or more is left as it is
// and gives 1; otherwise 0.
int CompactExponent(std::string& text);

// ---- Extracting ----

// What ExtractNumber returns when there is no number or it is malformed:
// the largest single-precision value.
constexpr float EXTRACT_NUMBER_NONE = 3.402823466e38f;

// The first number in the text (digits, '.', '-', upper-case 'E' exponent),
// or EXTRACT_NUMBER_NONE.
float ExtractNumber(const std::string& text);

// Returns the next blank-separated word of text and stores it in word.
// Start with cursor 0 and call again with the same text and cursor; the
// first call appends one blank to text. wordStart receives the cursor as it
// stood before blanks were skipped. An empty word means the text is used up.
// A text longer than 2048 characters is emptied, the cursor set to 1 and
// error 18 reported; the word is empty.
std::string SplitWord(std::string& text, std::string& word, int& cursor, int& wordStart);

// The state symbols a species carries, lower case only: the four phases,
// and the standard ambient state that the thermochemical data file holds
// records for and the thermochemistry tool adds. Every reader and writer of
// state symbols goes by these (the reaction engine reads "(satp)" as "(x)"
// while it balances).
inline constexpr const char* kPhaseSymbols[] = {"(g)", "(l)", "(s)", "(aq)"};
inline constexpr const char* kSatpSymbol = "(satp)";

// Removes the blanks from formula and splits a trailing state symbol (one
// of kPhaseSymbols or kSatpSymbol) off it into suffix. 0 when a suffix was
// split off, 1 when there is none. A formula of 3 characters or fewer has
// no suffix.
int SplitPhaseSuffix(std::string& formula, std::string& suffix);

// One number through a C printf pattern ("%G", "%.4f", ...), as the C
// library formats it; at most 63 characters.
std::string FormatNumber(const char* format, double value);

// Reads one line (up to LF, which is consumed, or end of input) from in
// (standard input by default) into buffer. More than limit characters report
// error 18 and give an empty line. Returns limit minus the number of
// characters read (the LF not counted).
int ReadInputLine(std::string& buffer, int limit, std::FILE* in = stdin);
