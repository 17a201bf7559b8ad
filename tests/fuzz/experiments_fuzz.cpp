// The plots' saved experiments: any record lines applied to the state stay
// within it (curve points, seeds, text fields, colour indices), and saving
// the result gives a record of 99 lines that cannot break the file; both
// plots read every input.
// fuzz-seeds: dats/datfiles/atomdata/*trplot.dat dats/datfiles/atomdata/*biplot.dat
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "binaryplot/binarystate.h"
#include "binaryplot/binexperiment.h"
#include "core/settings.h"
#include "fuzz/fuzzcheck.h"
#include "shell/recordfile.h"
#include "ternaryplot/triexperiment.h"
#include "ternaryplot/tristate.h"

namespace {

// Splits the input at LF into at most 120 lines and drops one trailing CR from each, so CR LF and
// LF texts give the same lines. A text ending in LF gives a last empty line: "a\nb\n" gives "a",
// "b" and "". An empty input gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size() && lines.size() < 120) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    std::string line = text.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = to + 1;
  }
  // A record's lines follow its marker.
  if (!lines.empty() && IsMarkerLine(lines[0])) lines.erase(lines.begin());
  return lines;
}

// A saved record must have exactly 99 lines. No line may start as a marker or hold CR or LF, since
// either would split or end the record when the file is read back.
void SavedRecordIsSound(const std::vector<std::string>& record) {
  FuzzCheck(record.size() == 99, "99 lines");
  for (const std::string& line : record) {
    FuzzCheck(!IsMarkerLine(line), "no line begins with a backslash");
    FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "no line breaks a line");
  }
}

// Applies the lines to the ternary plot's globals, then checks that each curve's point count, each
// colour index and each text length stays inside its table or field before saving.
void Ternary(const std::vector<std::string>& lines) {
  using namespace ternary;
  ternary::TernaryRecordTexts texts;
  ApplyTernaryRecord(lines, texts);
  for (const PlotCurve& c : g_TernaryCurves) {
    FuzzCheck(c.Count >= 0 && c.Count <= CURVE_MAX_POINTS, "at most 49 points a curve");
    FuzzCheck(c.Color >= 0 && c.Color < 23, "curve colour in the table");
  }
  for (const FillSeed& s : g_TernaryFillSeeds) FuzzCheck(s.Color >= 0 && s.Color < 23, "seed colour");
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    FuzzCheck(g_PlotDataText[k].size() <= PLOT_TEXT_READ, "a data set within its field");
    FuzzCheck(std::strlen(g_TernaryLegendTexts[k]) < TEXT_FIELD, "a legend text within its field");
  }
  // Whatever the record says, set 1 must be the current set once it is applied.
  FuzzCheck(g_TernaryCurrentSet == 0, "set 1 current");
  texts.axis[0] = texts.title;
  SavedRecordIsSound(TernaryRecordLines(texts));
}

// Does the same for the binary plot, which also requires every curve point and fill seed to be
// finite. An infinity or NaN in the record must therefore not reach the stored coordinates.
void Binary(const std::vector<std::string>& lines) {
  using namespace binaryplot;
  BinaryRecordTexts texts;
  ApplyBinaryRecord(lines, texts);
  for (const PlotCurve& c : g_BinaryCurves) {
    FuzzCheck(c.count >= 0 && c.count <= kCurveMaxPoints, "at most 49 points a curve");
    FuzzCheck(c.colour >= 0 && c.colour < 23, "curve colour in the table");
    for (int i = 0; i < c.count; ++i)
      FuzzCheck(std::isfinite(c.x[i]) && std::isfinite(c.y[i]), "finite points");
  }
  for (const FillSeed& s : g_BinaryFillSeeds) {
    FuzzCheck(s.colour >= 0 && s.colour < 23, "seed colour");
    FuzzCheck(std::isfinite(s.x) && std::isfinite(s.y), "finite seeds");
  }
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    FuzzCheck(g_PlotDataText[k].size() <= PLOT_TEXT_READ, "a data set within its field");
    FuzzCheck(std::strlen(g_BinaryLegendTexts[k]) < kTextSize, "a legend text within its field");
    FuzzCheck(std::strlen(g_BinaryFunctionTexts[k]) < kTextSize, "an f(x) text within its field");
    FuzzCheck(g_BinaryInterpolationColours[k] >= 0 && g_BinaryInterpolationColours[k] < 23, "colour");
  }
  // The index worked out from the state must agree with the stored current set.
  FuzzCheck(BinaryCurrentSetIndex() == g_BinaryCurrentSet, "a current set of the six");
  texts.name = texts.limits[0];
  SavedRecordIsSound(BinaryRecordLines(texts));
}

}  // namespace

// Both plots read the same lines, one after the other, so every input exercises both readers and
// both savers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(std::string(reinterpret_cast<const char*>(data), size));
  Ternary(lines);
  Binary(lines);
  return 0;
}
