// The fields of a line of the unstable-isotope file, for the tests that
// check the shipped lines against the evaluations and against the element
// window's headings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The lines are laid out in fixed columns under the element window's
// headings: a field starts where its column holds a character after a blank
// and runs to the next field. A line that begins with a blank holds the
// decay modes of the line above, where they are too wide for their column.
constexpr std::size_t kIsotopeColumns[9] = {0, 9, 18, 30, 34, 42, 51, 58, 66};

inline std::vector<std::string> IsotopeFields(const std::string& line) {
  std::vector<std::string> fields(9);
  std::size_t k = 0;
  auto starts = [&line](std::size_t p) {
    return p < line.size() && line[p] != ' ' && (p == 0 || line[p - 1] == ' ');
  };
  while (k < 9 && !starts(kIsotopeColumns[k])) ++k;
  while (k < 9) {
    std::size_t next = k + 1;
    while (next < 9 && !starts(kIsotopeColumns[next])) ++next;
    const std::size_t end = next < 9 ? kIsotopeColumns[next] : line.size();
    std::string& f = fields[k];
    f = line.substr(kIsotopeColumns[k], end - kIsotopeColumns[k]);
    f.erase(f.find_last_not_of(' ') + 1);
    k = next;
  }
  return fields;
}
