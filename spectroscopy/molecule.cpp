#include "spectroscopy/molecule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/datafile.h"
#include "core/numeric.h"
#include "core/numscan.h"
#include "core/elements.h"
#include "core/storedline.h"

AtomStyleTable g_AtomStyles;
MoleculeData g_Molecule;
MolViewState g_MolView;

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A number as the standard text conversion reads it (leading blanks, the
// number up to the first character that does not belong to it, 0 for none).
// False, with 0, for a value that is no finite single-precision number (an
// overflow, "inf", "nan"), so that no later step computes with it.
bool ReadFiniteFloat(const std::string& text, float& value) {
  const double v = std::strtod(text.c_str(), nullptr);
  const bool finite = std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
  value = finite ? static_cast<float>(v) : 0;
  return finite;
}

float ReadFloat(const std::string& text) {
  float value;
  ReadFiniteFloat(text, value);
  return value;
}

// A coordinate field: one number in single precision, blanks only around
// it. A field of blanks, or one with a letter or an inner blank, holds no
// coordinate, so its atom must not stand at 0.
bool ReadCoordinate(const std::string& field, float& value) {
  double v = 0;
  if (!ReadStrictNumber(field, v, NUMBER_SCAN_SINGLE)) return false;
  value = static_cast<float>(v);
  return true;
}

// The characters of columns first..first+count-1 (counted from 1); columns
// beyond the end of the line are blanks.
std::string Columns(const std::string& line, std::size_t first, std::size_t count) {
  std::string out(count, ' ');
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = first - 1 + i;
    if (at < line.size()) out[i] = line[at];
  }
  return out;
}

int StyleOfSymbol(const std::string& symbol, const AtomStyleTable& styles) {
  if (symbol.empty()) return -1;
  for (int i = 0; i < styles.count && i < kMaxAtomStyles; ++i) {
    if (styles.styles[i].symbol == symbol) return i;
  }
  return -1;
}

// The lines of a molecule file: a line ends at any character below 32 or
// at the end; 254 characters without an end give a line of 253, the 254th
// is dropped. Empty lines are skipped.
template <class Each>
void ForEachPdbLine(const std::string& bytes, Each each) {
  std::string line;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const bool end = i == bytes.size();
    const unsigned char c = end ? 0 : static_cast<unsigned char>(bytes[i]);
    if (end || c < 32) {
      // With its ending the line must have two characters; one left at
      // the end of the file without an ending is skipped as well.
      if (line.size() + (end ? 0 : 1) >= 2) each(line);
      line.clear();
    } else if (static_cast<int>(line.size()) == kPdbLineMax) {
      each(line);  // the 254th character is dropped
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
}

bool HasRecordName(const std::string& line, const char* name) {
  return line.substr(0, 8).find(name) != std::string::npos;
}

// A pixel coordinate: values beyond what a picture can hold, and no number,
// land far outside it.
int PixelOf(double v) {
  constexpr double kFar = 1000000.0;
  if (std::isnan(v)) return -static_cast<int>(kFar);
  return static_cast<int>(std::clamp(v, -kFar, kFar));
}

}  // namespace

void ParseAtomStyles(const std::string& bytes, int languageCode, AtomStyleTable& table) {
  int m = 0;         // marker lines read
  int position = 0;  // line position in the current record
  LineWalker walker(bytes);
  std::string_view view;
  while (walker.Next(view)) {
    if (m >= 107) break;  // a line read after the end marker
    std::string line(view.substr(0, kPdbLineMax));
    if (IsMarkerLine(line)) {
      ++m;
      position = 0;
      continue;
    }
    ++position;
    if (m == 1) {
      if (position == 2) table.scale[0] = ReadFloat(line);
      if (position == 4) table.scale[1] = ReadFloat(line);
      if (position == 6) table.scale[2] = ReadFloat(line);
      if (position == 8) table.folder = line;
    } else if (m >= 3) {
      AtomStyleRecord& s = table.styles[m - 3];
      switch (position) {
        case 1:
          s.symbol = line.substr(0, 1);
          if (line.size() > 1 && IsAsciiLetter(line[1])) s.symbol += line[1];
          break;
        case 2: s.number = ParseLeadingInt(line); break;
        case 3: s.radius1 = ReadFloat(line) * table.scale[0]; break;
        case 4: s.radius2 = ReadFloat(line) * table.scale[1]; break;
        case 5: s.radius3 = ReadFloat(line) * table.scale[2]; break;
        case 6: s.red = ParseLeadingInt(line) & 0xFF; break;
        case 7: s.green = ParseLeadingInt(line) & 0xFF; break;
        case 8: s.blue = ParseLeadingInt(line) & 0xFF; break;
        case 9:
          if (languageCode == 44 && line.size() < 15) s.name = line;
          break;
        case 10:
          if (languageCode == 47 && line.size() < 15) s.name = line;
          break;
        default: break;
      }
    }
  }
  // Records 1 and 2 and the end marker are no styles.
  if (m > 1) table.count = std::clamp(m - 3, 0, kMaxAtomStyles);
}

void LoadAtomStyles() {
  std::string bytes;
  if (!ReadFileBytes(DataPath("dats\\mwpara.dat"), bytes)) return;
  ParseAtomStyles(bytes, g_LanguageCode, g_AtomStyles);
}

std::string AtomLineSymbol(const std::string& line, const AtomStyleTable& styles) {
  // The element column: a right-justified symbol in capitals.
  std::string element;
  for (char c : Columns(line, 77, 2)) {
    if (c != ' ') element += c;
  }
  if (!element.empty() && IsAsciiLetter(element[0]) && (element.size() == 1 || IsAsciiLetter(element[1]))) {
    std::string symbol(1, Upper(element[0]));
    if (element.size() == 2) symbol += Lower(element[1]);
    if (StyleOfSymbol(symbol, styles) >= 0) return symbol;
  }
  const std::string name = Columns(line, 13, 2);
  if (IsAsciiLetter(name[0]) && IsAsciiLetter(name[1])) return std::string{name[0], Lower(name[1])};
  if (IsAsciiLetter(name[1])) return std::string(1, name[1]);
  return std::string();
}

void ReadPdbBytes(const std::string& path, const std::string& baseTitle, bool opened,
                  const std::string& bytes, const AtomStyleTable& styles, MoleculeData& molecule,
                  MolViewState& view) {
  std::string fileName;
  if (!path.empty() && static_cast<int>(path.size()) < kTitleLimit) {
    const std::size_t slash = path.rfind('\\');
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  molecule.baseTitle = baseTitle;
  molecule.title = baseTitle + " - ";
  if (static_cast<int>(molecule.title.size() + fileName.size()) < kTitleLimit) molecule.title += fileName;
  molecule.newFile = true;

  molecule.countPerStyle.fill(0);
  molecule.info.clear();
  molecule.atoms.clear();
  molecule.atoms.reserve(kMaxKeptAtoms);
  molecule.atomRecordCount = 0;
  molecule.skippedAtomRecords = 0;

  float lo[3] = {0, 0, 0};
  float hi[3] = {0, 0, 0};
  if (opened) {
    ForEachPdbLine(bytes, [&](const std::string& line) {
      if (HasRecordName(line, "COMPND") || HasRecordName(line, "REMARK") || HasRecordName(line, "AUTHOR")) {
        const std::string piece = line.substr(0, kInfoLineMax) + "\r\n";
        if (static_cast<int>(molecule.info.size() + piece.size()) < kInfoTextLimit) molecule.info += piece;
        return;
      }
      if (!HasRecordName(line, "ATOM") && !HasRecordName(line, "HETATM")) return;
      MoleculeAtom atom;
      if (!ReadCoordinate(Columns(line, 31, 8), atom.x) || !ReadCoordinate(Columns(line, 39, 8), atom.y) ||
          !ReadCoordinate(Columns(line, 47, 8), atom.z)) {
        ++molecule.skippedAtomRecords;
        return;
      }
      atom.z = -atom.z;
      atom.style = std::max(0, StyleOfSymbol(AtomLineSymbol(line, styles), styles));
      ++molecule.countPerStyle[atom.style];
      const float v[3] = {atom.x, atom.y, atom.z};
      for (int k = 0; k < 3; ++k) {
        if (molecule.atomRecordCount == 0 || v[k] < lo[k]) lo[k] = v[k];
        if (molecule.atomRecordCount == 0 || v[k] > hi[k]) hi[k] = v[k];
      }
      ++molecule.atomRecordCount;
      if (static_cast<int>(molecule.atoms.size()) < kMaxKeptAtoms) molecule.atoms.push_back(atom);
    });
  }

  const int kept = static_cast<int>(molecule.atoms.size());
  // Extents in double: the difference of two large coordinates of opposite
  // sign does not fit a float.
  double extent = 0;
  for (int k = 0; k < 3; ++k) extent = std::max(extent, double(hi[k]) - double(lo[k]));
  if (kept < 2 || extent == 0) {
    view.zoom = 100;  // also for atoms that all lie on one point
  } else {
    view.zoom = static_cast<float>(extent > 0.5 ? 200 / (extent + 0.5) : 200 / extent);
  }
  view.initialZoom = view.zoom;
  for (MoleculeAtom& a : molecule.atoms) {
    a.x = static_cast<float>(a.x - (double(lo[0]) + hi[0]) / 2);
    a.y = static_cast<float>(a.y - (double(lo[1]) + hi[1]) / 2);
    a.z = static_cast<float>(a.z - (double(lo[2]) + hi[2]) / 2);
  }
  view.a1 = 0;
  view.a2 = 0;

  molecule.summary.clear();
  char number[16];
  for (int i = 0; i < styles.count && i < kMaxAtomStyles; ++i) {
    if (molecule.countPerStyle[i] <= 0 || static_cast<int>(molecule.summary.size()) >= kSummaryTextLimit)
      continue;
    std::snprintf(number, sizeof number, "%d", molecule.countPerStyle[i]);
    molecule.summary += styles.styles[i].symbol + " = " + number + "  (" + styles.styles[i].name + ")\r\n";
  }
  std::snprintf(number, sizeof number, "%d", kept >= kManyAtoms ? molecule.atomRecordCount : kept);
  molecule.summary += std::string("TOTAL = ") + number;
}

void ReadPdbFile(const std::string& path, const std::string& baseTitle) {
  std::string bytes;
  const std::string file = DataPath(path);
  const bool opened = !file.empty() && ReadFileBytes(file, bytes);
  ReadPdbBytes(path, baseTitle, opened, bytes, g_AtomStyles, g_Molecule, g_MolView);
}

void RotateMolecule(MoleculeData& molecule, float a1, float a2) {
  const float c1 = std::cos(a1), s1 = std::sin(a1);
  const float c2 = std::cos(a2), s2 = std::sin(a2);
  for (MoleculeAtom& a : molecule.atoms) {
    const float x = a.x * c1 - a.z * s1;
    const float z = a.x * s1 + a.z * c1;
    const float y = a.y * c2 - z * s2;
    a.z = a.y * s2 + z * c2;
    a.x = x;
    a.y = y;
  }
}

void DepthOrder(const MoleculeData& molecule, std::vector<std::int32_t>& order, std::vector<float>& keys) {
  const int n = static_cast<int>(molecule.atoms.size());
  order.resize(n);
  keys.resize(n);
  for (int i = 0; i < n; ++i) {
    keys[i] = molecule.atoms[i].z;
    order[i] = i;
  }
  SortByKey(keys.data(), order.data(), 0, n - 1);
}

float AtomRadius(const MoleculeAtom& atom, const AtomStyleTable& styles, const MolViewState& view,
                 bool asPoint) {
  // An atom of no style of the table (the table is empty when no styles
  // file was ever read) is shown as a point.
  if (asPoint || atom.style < 0 || atom.style >= styles.count) return 1;
  return styles.styles[atom.style].radius1 * view.zoom * view.atomSize;
}

DiscBox AtomDisc(const MoleculeAtom& atom, float r, float zoom, int scale) {
  const float x = atom.x * zoom;
  const float y = atom.y * zoom;
  DiscBox box;
  box.left = PixelOf((double(x) - r + 480) * scale);
  box.top = PixelOf((double(y) - r + 343) * scale);
  box.right = PixelOf((double(x) + r + 480) * scale);
  box.bottom = PixelOf((double(y) + r + 343) * scale);
  return box;
}

bool ZoomIn(MolViewState& view) {
  if (double(view.zoom) * 1.5 >= 10.0 * view.initialZoom) return false;
  view.zoom = static_cast<float>(double(view.zoom) * 1.5);
  return true;
}

bool ZoomOut(MolViewState& view) {
  if (double(view.zoom) / 1.5 <= 0.1 * view.initialZoom) return false;
  view.zoom = static_cast<float>(double(view.zoom) / 1.5);
  return true;
}

bool AtomsLarger(MolViewState& view) {
  if (double(view.atomSize) * 1.1 >= 3.0) return false;
  view.atomSize = static_cast<float>(double(view.atomSize) * 1.1);
  return true;
}

bool AtomsSmaller(MolViewState& view) {
  if (double(view.atomSize) / 1.1 <= 0.3) return false;
  view.atomSize = static_cast<float>(double(view.atomSize) / 1.1);
  return true;
}
