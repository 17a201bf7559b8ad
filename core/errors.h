// The bilingual error catalogue. Engines report failures as small numbered
// codes; FormatErrorMessage words a code (with an optional argument text) in
// the current language into g_ErrorMessage, which the calling tool shows.
#pragma once

#include <string>

// The message of the latest FormatErrorMessage call; empty at start and
// after a call whose code has no text. Never destroyed, as none of the
// core's state is: a static object's destructor may use it at any point of
// the program's exit.
extern std::string& g_ErrorMessage;

// Empties g_ErrorMessage, then, when the code has a text, sets it to
// "Error <code> :<text> !" (English) or "Feil <code> :<text> !" (Norwegian,
// g_LanguageCode 47). Code 54 ends without " !". Some texts take the
// argument at a fixed place.
void FormatErrorMessage(int code, const std::string& argument = std::string());

// What a tool shows in place of a result that is not a finite number (an
// overflow, the root of a negative number): "Error" ("Feil" in Norwegian),
// short enough for every result field, and no number, so no field that is
// read again takes it for one. g_ErrorMessage holds the catalogue's general
// error, code 99, afterwards.
std::string NonFiniteResultText();

// The value in the printf format (one double conversion, "%G" and the like),
// or NonFiniteResultText() when the value is infinite or not a number.
std::string FiniteResultText(const char* format, double value);
