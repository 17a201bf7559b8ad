#include "equilibria/solgrid.h"

#include <algorithm>

#include "core/datafile.h"
#include "core/storedline.h"

// A note is one file line, which the reader cuts before it reaches a store.
static_assert(kSolLineChars <= kSolNoteChars);

SolubilityChartData g_SolubilityChart;

const char* const kSolubilityChartFile = "dats\\datfiles\\atomdata\\uanalys1.dat";

void ReadSolubilityChart(const std::vector<std::string>& lines, bool english, SolubilityChartData& data) {
  data = SolubilityChartData();
  const int notesSection = english ? 2 : 3;
  int section = 0, row = 0, note = 0;
  for (const std::string& whole : lines) {
    const std::string line = whole.substr(0, kSolLineChars);
    if (IsMarkerLine(line)) {
      ++section;
      continue;
    }
    if (section == 1) {
      if (row >= kSolGridRows) continue;
      // Tokens are separated by exactly one blank: two blanks leave an empty cell.
      size_t start = 0;
      for (int column = 0; column < kSolGridColumns; ++column) {
        const size_t end = line.find(' ', start);
        data.grid[row][column] =
            line.substr(start, std::min({end, line.size(), start + kSolTokenChars}) - start);
        if (end == std::string::npos) break;
        start = end + 1;
      }
      ++row;
    } else if (section == notesSection && note < kSolNoteCount) {
      data.notes[note++] = line;  // already cut to kSolLineChars, within a note's store
    }
  }
}

bool LoadSolubilityChartFile(const std::string& path, bool english) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  ReadSolubilityChart(lines, english, g_SolubilityChart);
  return true;
}

int SolubilityChartColumn(int x) { return x < 49 ? 0 : (x - 18) / 31; }
int SolubilityChartRow(int y) { return y < 35 ? 0 : (y - 4) / 31; }

std::string SolubilityChartCellText(const SolubilityChartData& data, int x, int y) {
  const int column = SolubilityChartColumn(x), row = SolubilityChartRow(y);
  if (column >= kSolGridColumns || row >= kSolGridRows) return "";
  const std::string& cell = data.grid[row][column];
  std::string text;
  for (size_t i = 0; i < 6 && i < cell.size(); i += 2) {
    // Each two characters are one note number; a short or non-numeric pair
    // counts only its leading digits, as a decimal reading would.
    int n = 0;
    for (size_t k = i; k < i + 2 && k < cell.size() && cell[k] >= '0' && cell[k] <= '9'; ++k)
      n = n * 10 + (cell[k] - '0');
    if (n >= 1 && n <= kSolNoteCount && !data.notes[n - 1].empty()) text += data.notes[n - 1] + "\r\n";
  }
  return text;
}
