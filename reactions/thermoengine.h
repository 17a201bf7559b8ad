// The thermochemistry tools' computing, without a window: the states added
// to an equation before it is balanced, and the data editor's conversion of
// calories to joules. The balancing and the sums themselves are the core's
// (core/reaction.h).
#pragma once

#include <string>

// Longest equation the tool hands to the balancer.
constexpr int kThermoEquationLimit = 254;

// Adds "(satp)" behind every species of a blank-free equation that has no
// state symbol ("H2+O2>H2O" -> "H2(satp)+O2(satp)>H2O(satp)"); a '+' of a
// charge stays with its ion ("Na++Cl->NaCl(s)" -> "Na+(satp)+Cl-(satp)>NaCl(s)").
// False, with the text unchanged, when the result would be longer than
// kThermoEquationLimit characters.
bool AddSatpToBareSpecies(std::string& equation);

// "Cal --> J" on one field text: the value (blanks removed) times 4.1868,
// rounded to as many decimals as the input has (none without a '.', at most
// six). An empty text stays empty.
std::string ConvertCaloriesText(const std::string& text);
