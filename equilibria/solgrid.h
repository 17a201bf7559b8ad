// The solubility chart's data: a grid of note numbers over the chart picture
// (row 0 the cations' heading row, column 0 the anions' heading column) and
// the notes of the current language, both read from uanalys1.dat each time
// the chart opens, and the mapping from a click on the picture to the notes
// of the cell under it.
#pragma once

#include <string>
#include <vector>

constexpr int kSolGridColumns = 50;
constexpr int kSolGridRows = 30;
constexpr int kSolTokenChars = 7;  // a cell keeps this much of its token
constexpr int kSolNoteCount = 20;
constexpr int kSolNoteChars = 255;
constexpr int kSolLineChars = 253;  // a longer file line is cut here

struct SolubilityChartData {
  std::string grid[kSolGridRows][kSolGridColumns];  // each at most kSolTokenChars
  std::string notes[kSolNoteCount];                 // note n at n - 1
};

// The process-wide stores, empty at program start.
extern SolubilityChartData g_SolubilityChart;

extern const char* const kSolubilityChartFile;  // "dats\datfiles\atomdata\uanalys1.dat"

// Fills data from the file's lines: section 1 (after the first backslash
// line) the grid, section 2 the English notes, section 3 the Norwegian ones;
// only the notes of the given language are kept. Lines before the first
// backslash and sections after the third are ignored, and so is whatever does
// not fit the stores (more rows, tokens, notes or characters).
void ReadSolubilityChart(const std::vector<std::string>& lines, bool english, SolubilityChartData& data);

// Reads the file into g_SolubilityChart; a missing or unreadable file leaves
// the stores as they were and returns false.
bool LoadSolubilityChartFile(const std::string& path, bool english);

// The chart cell under a point of the picture, in its pixels: the heading
// column is 49 pixels wide, the heading row 35 high, every other cell 31
// pixels square.
int SolubilityChartColumn(int x);
int SolubilityChartRow(int y);

// The notes of the cell under (x, y), each followed by CR LF; "" for a cell
// without notes or outside the grid. Note numbers the stores do not hold are
// passed over.
std::string SolubilityChartCellText(const SolubilityChartData& data, int x, int y);
