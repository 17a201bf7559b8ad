/*
 * Turns typed text into what a stored line may hold: control characters dropped, a leading
 * backslash blanked, and a text of several lines folded into one.
 */
#include "core/storedline.h"

#include "core/datafile.h"  // LINE_BREAK_MARK

std::string WithoutControlChars(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text)
    if (!IsControlChar(c)) kept.push_back(c);
  return kept;
}

bool BlankMarker(std::string& line, MarkerBlank where) {
  if (!IsMarkerLine(line)) return false;
  if (where == MarkerBlank::InFront)
    line.insert(line.begin(), ' ');
  else
    line.front() = ' ';
  return true;
}

std::string JoinLineBreaks(std::string_view text, std::size_t maxInput) {
  // The cut counts typed characters, before any are dropped.
  if (maxInput != 0) text = text.substr(0, maxInput);
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      line.push_back(LINE_BREAK_MARK);
    else if (c == '\t' || !IsControlChar(c))
      line.push_back(c);
  }
  // This runs after the control characters are gone, since "\x01\\a" only begins with a backslash
  // once the \x01 is dropped; it then becomes " \\a".
  BlankMarker(line, MarkerBlank::InFront);
  return line;
}
