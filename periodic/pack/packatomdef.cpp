// Writes a stored, scrambled element file from its plain source:
//   packatomdef SOURCE STORED
// The source is read as it stands (CR LF or LF); the stored file is written
// with CR LF through a scratch file, so a refused source leaves it untouched.
#include <cstdio>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "periodic/elementfiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: packatomdef SOURCE STORED\n");
    return 2;
  }
  std::vector<std::string> source, stored;
  if (!ReadLines(argv[1], source)) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string error;
  if (!PackScrambledSource(source, stored, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteLinesAtomically(argv[2], stored, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
