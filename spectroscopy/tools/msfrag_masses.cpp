// Fills line 2 of every record of an MS fragment file with the mass of its
// isotope formula (line 1), exactly as the fragment editor stores it: the
// formula engine's molar mass with option 3, written "%f". Lines in front of
// the first marker are kept. Usage: valdro_msfrag_masses FILE...
#include <cstdio>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/storedline.h"
#include "spectroscopy/peakassign.h"

int main(int argc, char** argv) {
  int failures = 0;
  for (int a = 1; a < argc; ++a) {
    std::vector<std::string> lines;
    if (!ReadLines(argv[a], lines)) {
      std::fprintf(stderr, "cannot read %s\n", argv[a]);
      ++failures;
      continue;
    }
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
      if (!IsMarkerLine(lines[i]) || lines[i + 1].empty() || IsMarkerLine(lines[i + 1])) continue;
      float mass = FormulaTextMass(lines[i + 1], 3);
      if (!(mass > 0.0f)) {
        std::fprintf(stderr, "%s: no mass for %s\n", argv[a], lines[i + 1].c_str());
        ++failures;
        continue;
      }
      char text[64];
      std::snprintf(text, sizeof text, "%f", mass);
      lines[i + 2] = text;
    }
    std::string error;
    if (!WriteLinesAtomically(argv[a], lines, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
