// The FT-NMR command language: a command line of words separated by blanks,
// each command word followed by its numeric or file-name arguments. The
// FT-NMR window passes its command field here and shows the reply; progress
// lines go to standard output.
//
// Running a line:
//   std::string reply; int pos = 0, start = 0;
//   while (NmrCommand(line, reply, 0, pos, start) != 9 && pos <= (int)line.size()) {}
// A command whose argument is missing (the next word is not a number, or
// the line ended) appends its current value to the reply (" si=1024") and
// puts the word back to be read as the next command. An argument is read
// whole, a count in digits: one that only starts as a number ("lb 1,5",
// "si 1024x") is refused as a value out of range is, with the reason the
// number fields give. A word that is no
// command, an argument out of range (which then changes nothing), a file that
// is no readable FID and an operation the buffer cannot take each append one
// fragment saying what was refused and why (" dm 7 refused: ...").
#pragma once

#include <string>
#include <vector>

// A command refused because the buffer would hold fewer points than a FID is
// drawn with (NMR_FID_MIN_POINTS): a file read by "re", "ren" or "ree", or a
// count given to "si". The window says these in a box, as it does for a file
// it opens.
struct NmrTooFewPoints {
  std::string command;  // "re", "ren", "ree" or "si"
  std::string file;     // the file read ("" for si)
  bool packed = false;  // the layout the file was read in
  long points = 0;      // what the buffer would have held
};

// Runs one command of `text` from the cursor `pos` (the first call, at 0,
// appends a blank to the text). Returns 9 for "bye", else `status`. Refusals
// for too few points are also added to *tooFew when it is not null.
int NmrCommand(std::string& text, std::string& reply, int status, int& pos, int& start,
               std::vector<NmrTooFewPoints>* tooFew = nullptr);

// Runs a whole line into `reply` (cleared first).
void RunNmrCommandLine(std::string line, std::string& reply, std::vector<NmrTooFewPoints>* tooFew = nullptr);

// The parameter printers: " name=value" to the reply and with a line end
// to standard output; a value not yet applied (applied != shown) in
// parentheses.
void PrintRealParameter(const char* name, std::string& reply, double applied, double shown);
void PrintFloatParameter(const char* name, std::string& reply, float applied, float shown);
void PrintLongParameter(const char* name, std::string& reply, long applied, long shown);
void PrintIntParameter(const char* name, std::string& reply, int applied, int shown);

// A decimal digit or '-'.
bool IsNumberStart(char c);
// n (0 to 999) as three digits with leading zeros.
std::string FormatNumber3(int n);
