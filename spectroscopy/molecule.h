// The molecule viewer's data and its two readers: the atom styles
// (dats\mwpara.dat: radius, colour and names per element symbol) and the
// Protein Data Bank reader that turns one molecule file into the kept atoms,
// the file's descriptive lines, a per-element summary and the starting zoom.
// Also the viewer's pure picture steps: turning the atoms, ordering them by
// depth and the disc of each atom. No window here; the dialog (molview.h)
// draws what these compute.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// At most this many element styles are read.
constexpr int kMaxAtomStyles = 104;
// At most this many atoms are kept; further atom records are only counted.
constexpr int kMaxKeptAtoms = 6008;
// A line of a molecule file holds at most this many characters.
constexpr int kPdbLineMax = 253;
// Descriptive lines are cut to this many characters.
constexpr int kInfoLineMax = 96;
// The information text stays below this length.
constexpr int kInfoTextLimit = 1000;
// Summary lines are added while the summary is shorter than this.
constexpr int kSummaryTextLimit = 952;
// A window title of the file name stays below this length.
constexpr int kTitleLimit = 252;
// The too-many-atoms warning and the record total start at this many kept atoms.
constexpr int kManyAtoms = 6007;

struct AtomStyleRecord {
  std::string symbol;  // one or two characters
  int number = 0;
  float radius1 = 0;  // drawn radius
  float radius2 = 0;  // kept, not drawn
  float radius3 = 0;  // kept, not drawn
  int red = 0, green = 0, blue = 0;
  std::string name;  // in the language current when the styles were read
};

struct AtomStyleTable {
  float scale[3] = {1, 1, 1};
  std::string folder;  // read, not used
  int count = 0;
  std::array<AtomStyleRecord, kMaxAtomStyles> styles;
};

struct MoleculeAtom {
  float x = 0, y = 0, z = 0;
  int style = 0;
};

struct MoleculeData {
  std::vector<MoleculeAtom> atoms;  // the kept atoms, at most kMaxKeptAtoms
  int atomRecordCount = 0;          // ATOM and HETATM records, kept or not
  int skippedAtomRecords = 0;       // atom records left out: a coordinate is no finite number
  std::array<int, kMaxAtomStyles> countPerStyle{};
  std::string info;     // COMPND, REMARK and AUTHOR lines
  std::string summary;  // one line per style present, then the total
  std::string baseTitle;
  std::string title;
  bool newFile = false;
};

// The viewer's values that live as long as the program.
struct MolViewState {
  float zoom = 10;             // screen pixels per file unit
  float initialZoom = 1;       // the zoom the last file gave; bounds zooming
  float atomSize = 1;          // multiplies every disc radius
  float a1 = 0, a2 = 0;        // the turn the next paint applies (radians)
  float rotationStep = 0.02f;  // radians per pixel of mouse movement
  int lastX = 0, lastY = 0;
  int pressX = 0, pressY = 0;
  bool active = false;
  bool buttonDown = false;
  bool dragging = false;
  bool skipRotation = false;
};

extern AtomStyleTable g_AtomStyles;
extern MoleculeData g_Molecule;
extern MolViewState g_MolView;

// Reads dats\mwpara.dat into g_AtomStyles, names in the current language. A
// file that cannot be opened leaves the table as it was.
void LoadAtomStyles();
// The same from the file's bytes into a table.
void ParseAtomStyles(const std::string& bytes, int languageCode, AtomStyleTable& table);

// Reads the molecule file of the system name `path` ("dats\pdbfiles\x.pdb")
// into g_Molecule with g_AtomStyles and sets the zoom values and angles of
// g_MolView. Always completes: a file that cannot be opened gives a
// molecule without atoms. An atom record whose coordinates are not all
// finite numbers (a blank field, letters, "nan", beyond single precision)
// is skipped and counted.
void ReadPdbFile(const std::string& path, const std::string& baseTitle);
// The reading itself, from the file's bytes (opened = false: no file).
void ReadPdbBytes(const std::string& path, const std::string& baseTitle, bool opened,
                  const std::string& bytes, const AtomStyleTable& styles, MoleculeData& molecule,
                  MolViewState& view);

// The element symbol of one atom line ("" when it has none): columns 77-78
// when they hold a symbol of the table, else columns 13-14.
std::string AtomLineSymbol(const std::string& line, const AtomStyleTable& styles);

// Turns every kept atom about the vertical axis by a1, then about the
// horizontal axis by a2, replacing the stored coordinates.
void RotateMolecule(MoleculeData& molecule, float a1, float a2);
// The atom indexes from back to front (ascending z), sorted with the
// shared quicksort.
void DepthOrder(const MoleculeData& molecule, std::vector<std::int32_t>& order, std::vector<float>& keys);

struct DiscBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// The disc of an atom of drawn radius r (pixels) at zoom, around the centre
// (480, 343), each corner times `scale` and truncated toward zero (values
// beyond the int range, or no number, land far outside any picture).
DiscBox AtomDisc(const MoleculeAtom& atom, float r, float zoom, int scale);
// The drawn radius of an atom: 1 as a point, else its style's radius 1 times
// the zoom and the atom size factor (an atom of no style of the table is a
// point).
float AtomRadius(const MoleculeAtom& atom, const AtomStyleTable& styles, const MolViewState& view,
                 bool asPoint);

// The size buttons; each answers whether the value changed.
bool ZoomIn(MolViewState& view);
bool ZoomOut(MolViewState& view);
bool AtomsLarger(MolViewState& view);
bool AtomsSmaller(MolViewState& view);
