// A plain model of a sorted list or combo's order, for the tests that hold
// the platform's lists and the windows that fill them: entries compare by
// their text with A to Z made a to z, byte by byte as unsigned (Windows-1252
// letters above 127 as they are), and an entry goes after those equal to
// it, so a list is its entries stably sorted in the order they came.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

inline std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

inline bool SortsBefore(const std::string& a, const std::string& b) {
  const std::string x = AsciiLower(a), y = AsciiLower(b);
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
    return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  });
}

inline std::vector<std::string> SortedAsAList(std::vector<std::string> entries) {
  std::stable_sort(entries.begin(), entries.end(), SortsBefore);
  return entries;
}
