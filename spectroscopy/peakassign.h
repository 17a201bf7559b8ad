// Peak assignment of one spectroscopy experiment: a molecular formula, an MS
// window counted in electron masses and four peak lists (MS fragment masses,
// IR wave numbers, 1H and 13C shifts) become a plain-text report that names,
// under each peak, the fragments, functional groups and proton or carbon
// environments that may cause it.
//
// The report has up to four sections (MS, IR, 1H, 13C), each a header line of
// stars followed by the lines of its peaks. Every line ends in CR LF. MS peaks
// are explained either by the sub-formulas of the molecular formula whose
// mass falls inside the window (enumeration) or by the fragments of the MS
// reference file (lookup); IR, 1H and 13C peaks by the groups of the
// reference files whose ranges or shifts the whole list covers well enough.
//
// The reference files are record files in dats\datfiles\atomdata\ (English
// "en*" or Norwegian "no*" by g_LanguageCode), opened read-only and read anew
// for every peak, so an edit in a reference editor counts at the next run.
// Options come from the settings values g_SpectroMsLookup,
// g_SpectroShowIsotopeFormula and g_SpectroHitPercent.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Electron mass in unified atomic mass units.
constexpr double ELECTRON_MASS_U = 0.00054857200242885;

// Marks the end of a peak list handed to the IR and NMR workers.
constexpr float PEAK_LIST_END = -9999999.0f;

// Most values one peak list yields.
constexpr int kMaxPeaks = 99;

// The four peak-list texts, MS, IR, 1H and 13C.
struct SpectrumPeakLists {
  std::string ms, ir, h1, c13;
};

// Least number of defined ranges (IR) or shifts (1H, 13C) of a reported group.
struct MinReferenceCounts {
  int ir = 1, h1 = 1, c13 = 1;
};

// One flag per record number of a report section: records 1 to 997 are
// reported at most once per section, later ones under every qualifying peak.
using ReportedRecordFlags = std::array<unsigned char, 1000>;

// The formula engine's value for a formula text (a copy: the engine removes
// blanks in place), with counts asked for by `option`; -1 when the text is no
// formula; `kind` receives the result kind (3 and above: an amount). The MS
// fragment masses are this with option 3, written "%f".
float FormulaTextMass(const std::string& formula, int option, int quiet = 1, int* kind = nullptr);

enum class PeakListKind { Positive, AnySign };

// The numbers of a peak-list text (at most kMaxPeaks). Blanks, tabs and line
// breaks separate values, and so does a comma followed by one of them or by
// the end of the text ("29, 43"). Each value must read whole as a number
// (ReadStrictNumber, single precision): "1715,5" or "29,43" is no peak,
// never some other number. Such a value is left out and, when `bad` is given and
// still empty, copied there, so that a caller can refuse the list and name
// it. With Positive only values above 0 are kept.
// *badAt, when given with bad, is where that token begins in the text.
std::vector<float> ParsePeakList(const std::string& text, PeakListKind kind, std::string* bad = nullptr,
                                 std::size_t* badAt = nullptr);

// Runs the whole assignment; the report replaces `report`. Returns 0.
int SpectroAssignPeaks(const std::string& toleranceText, const std::string& formulaText, std::string& report,
                       const SpectrumPeakLists& lists, const MinReferenceCounts& least);

// The sub-formulas of `formula` whose mass lies strictly inside P +/- w, one
// line each. Status: 0 done, 1 a piece has no mass, 4 too many pieces or a
// piece symbol or count too long or too many combinations, 5 molar mass not in
// (0, 1e8], 6 twenty or more non-zero atom counts. On a status other than 0
// the peak text is empty.
int SpectroMsIterate(const std::string& formula, std::string& peakText, int showIsotopeFormula, float peak,
                     float window);

// The records of the MS fragment file whose stored mass lies inside
// P +/- w (bounds included). Returns 2 when the peak text reached its limit,
// else 0.
int SpectroMsLookup(std::string& peakText, ReportedRecordFlags& flags, const std::string& path, float peak,
                    float window);

// The IR groups that the peak list covers and that peak x belongs to.
// `peaks` is the section's whole list. Returns 2 when the text reached its
// limit, else 0.
int SpectroIrAssign(std::string& peakText, const std::string& path, ReportedRecordFlags& flags, float x,
                    const std::vector<float>& peaks, int leastDefined);

// The 1H or 13C groups that the peak list covers and that peak x matches.
int SpectroNmrAssign(std::string& peakText, const std::string& path, ReportedRecordFlags& flags, float x,
                     const std::vector<float>& peaks, int leastDefined);
