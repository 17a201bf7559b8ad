// The limits a molecule read from any bytes keeps, for the reader tests and
// the fuzz target: "" when all hold, else what broke.
#pragma once

#include <cmath>
#include <string>

#include "spectroscopy/molecule.h"

inline std::string MoleculeLimitBroken(const MoleculeData& m, const MolViewState& v,
                                       const AtomStyleTable& styles) {
  const int kept = static_cast<int>(m.atoms.size());
  if (kept > kMaxKeptAtoms) return "more atoms kept than the limit";
  if (m.atomRecordCount < kept) return "fewer atom records than kept atoms";
  if (m.skippedAtomRecords < 0) return "a negative count of skipped atom records";
  long long counted = 0;
  for (int c : m.countPerStyle) counted += c;
  if (counted != m.atomRecordCount) return "counts per style do not add up to the records";
  if (static_cast<int>(m.info.size()) >= kInfoTextLimit) return "information text too long";
  // Lines are added while the summary is shorter than the limit; the longest
  // line is a symbol, a count, a name of 14 and the total line.
  if (m.summary.size() > static_cast<std::size_t>(kSummaryTextLimit) + 40 + 20) return "summary too long";
  if (m.summary.find("TOTAL = ") == std::string::npos) return "summary without its total";
  if (!(std::isfinite(v.zoom) && v.zoom > 0) || v.zoom != v.initialZoom) return "zoom not a positive number";
  for (const MoleculeAtom& a : m.atoms) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return "a coordinate is no number";
    if (a.style < 0 || a.style >= kMaxAtomStyles) return "style index outside the table";
    const DiscBox b = AtomDisc(a, AtomRadius(a, styles, v, false), v.zoom, 3);
    for (int c : {b.left, b.top, b.right, b.bottom})
      if (c < -1000000 || c > 1000000) return "disc corner beyond the picture bounds";
  }
  return std::string();
}
