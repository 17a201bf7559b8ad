// Quantity texts of the equilibrium calculators. Their values travel between
// the windows and the solvers as short texts: a number is read as the leading
// number of its text, and every computed number is written back with "%G", so
// a later step works on the six digits the user sees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Longest quantity text; a longer one is cut to this length.
constexpr std::size_t kQuantityTextMax = 39;

// The text cut to kQuantityTextMax characters.
std::string CutQuantityText(const std::string& text);

// The leading decimal number of the text (blanks before it skipped, an
// optional sign, digits with one point, an exponent), 0 when the text does
// not begin with one. Words such as "inf" or "nan" and hexadecimal forms are
// no numbers here: "InF3" or "NaNO3" read as 0.
double LeadingNumber(const std::string& text);

// x written with "%G"; a zero of either sign as 0.
std::string FormatG(double x);

// True when the text holds anything but blanks.
bool IsFilled(const std::string& text);

// The formula engine's value of a formula text (molar mass in g/mol, or for
// an amount prefix such as "2gNaCl" the amount or mass), -1 when it rejects
// the text; the text is cut to what the engine reads. kind, when given,
// receives the engine's result kind.
float WeighFormulaText(const std::string& text, std::int32_t* kind = nullptr);
