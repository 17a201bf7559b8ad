#include "core/numscan.h"

int ParseNumber(std::string&, std::string& numberText, int, int, char& followingChar, int&,
                int&, double& value) {
  numberText.clear();
  followingChar = '\0';
  value = 0.0;
  return 12;
}
int ClassifyNumberText(const std::string&, float, float) { return 6; }
int RoundToInt(double x) { return x >= 0.0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }
