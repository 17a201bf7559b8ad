// The electrochemistry tool's computing, without a window: two half-cell
// reactions are joined into one redox reaction, freed of electrons, state
// symbols and coefficients, optionally tidied (species on both sides
// cancelled, H+ or H3O+ with OH- joined into water) and balanced by the trial
// balancer; the cell potential is E1 + E2.
//
// The text transformations below work on the reaction text in place;
// CombineHalfReactionTexts runs the whole Calculate chain.
#pragma once

#include <cstddef>
#include <string>

// Characters of a half reaction the chain takes.
constexpr size_t kHalfReactionChars = 93;

// Bits of the options of CombineHalfReactionTexts (g_RedoxBalanceOptions).
enum : int { REDOX_REMOVE_MULTIPLE = 1, REDOX_JOIN_WATER = 2 };

// Texts of the result fields.
extern const char* const kRedoxStringTooBig;  // "Error: String to big!"
extern const char* const kRedoxTurnError;     // "..... > ....."

// ---- Text transformations (in place) ----
// Blanks around '=', '>' and the '+' that separate species: returns 1.
int NormaliseEquationText(std::string& text);
// first becomes left1+left2>right1+right2, without blanks. Returns 0.
int JoinHalfReactions(std::string& first, const std::string& second);
// "(aq)" becomes four blanks, "(g)", "(l)", "(s)", "(x)" three. Returns the length.
int StripPhaseSymbols(std::string& text);
// Blanks every electron with its coefficient and one neighbouring '+'.
int RemoveElectrons(std::string& text);
// Removes the coefficients in front of the species; '=' becomes '>'.
int StripCoefficients(std::string& text);
// Species standing twice on one side are merged, species on both sides
// cancelled. 0; 1 when no species is left ("   ? = ?"); 2 when the reaction
// has more species or longer names than the species table holds (the message
// is then in g_ErrorMessage).
int CancelRepeatedSpecies(std::string& text);
// H+ or H3O+ with OH- on one side become water. Answers as above.
int CombineWaterIons(std::string& text);

// Limits of the species table of the two routines above.
constexpr int kRedoxTableSpecies = 12;
constexpr int kRedoxTableNameChars = 29;

// Turning a half reaction: false (text unchanged) when it does not hold
// exactly one '>'.
bool TurnHalfReactionText(std::string& text);
// Turning its potential: blanks removed; an empty text stays empty. One
// that reads as a number turns by its sign ("3.4E+1" gives "-3.4E+1",
// "-0.34" "0.34", a zero "0"); any other keeps its digits, '.' and '-' and
// turns by what they read.
std::string TurnPotentialText(const std::string& potential);
// E1 + E2 in double precision, rounded to one decimal less than the larger
// count of the two texts (characters from the last '.' on, or the whole
// length without one; at most six decimals, none when neither text has a
// '.'): "0.34" and "100" give "100.34", "0.5" and "100" give "100.50". A
// text with an exponent counts as the plain decimal it stands for ("1E-1"
// as 0.1, "3.4E+1" as 34).
std::string CellPotentialText(const std::string& e1, const std::string& e2);

// The whole Calculate chain on two half-reaction texts (either may be
// empty). On success returns 0 and the balanced reaction in *result; on
// failure non-zero and the text the result field shows.
int CombineHalfReactionTexts(const std::string& first, const std::string& second, int options,
                             std::string* result);
