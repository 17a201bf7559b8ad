// Turning typed A B C value triples into A and B percentages, the form in
// which the ternary plot reads its compositions: each triple a b c becomes
// the line "A B" with A = 100 a / (a + b + c) and B = 100 b / (a + b + c).
#pragma once

#include <cstddef>
#include <string>

namespace ternary {

enum class NormalizeResult {
  Done,        // the output holds one line per triple (none for an empty text)
  NotTriples,  // the number of values is not a multiple of 3
  Illegal,     // a character or number that is not a value, or a triple summing to 0
  TooMany,     // more than NORMALIZE_MAX_TRIPLES triples
  TooLong,     // the output would not fit a data set
};

constexpr int NORMALIZE_MAX_TRIPLES = 1001;

// Normalizes `text`; `out` holds the result only when the answer is Done.
// For Illegal, *illegalAt (when given) is where the character or the token
// that is no value begins, npos for a triple summing to 0.
NormalizeResult NormalizeAbcText(const std::string& text, std::string& out, std::size_t* illegalAt = nullptr);

// The value of `text` that holds offset `at` (an *illegalAt above): the run
// of characters around it between those that part values (blanks, control
// characters and bytes from 127 up), from begin to end.
struct AbcValueSpan {
  std::size_t begin;
  std::size_t end;
};
AbcValueSpan AbcValueAround(const std::string& text, std::size_t at);

}  // namespace ternary
