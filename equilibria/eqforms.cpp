#include "equilibria/eqforms.h"

#include "core/numscan.h"

bool IsWholeNumberText(std::string text) {
  std::string number;
  char following = 0;
  int rangeClass = 0, position = 0;
  double value = 0.0;
  return ParseNumber(text, number, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_DOUBLE, following,
                     rangeClass, position, value) == 0;
}
