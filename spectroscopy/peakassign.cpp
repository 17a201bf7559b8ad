#include "spectroscopy/peakassign.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/formula.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/storedline.h"
#include "core/textutil.h"

namespace {

// Text limits of the report: a peak text, a section and the whole report.
constexpr size_t kIteratePeakLimit = 944;
constexpr size_t kLookupPeakLimit = 984;
constexpr size_t kGroupPeakLimit = 1018;
constexpr size_t kSectionFullAt = 29498;
constexpr size_t kSectionLimit = 30000;
constexpr size_t kReportLimit = 60010;
// Only records below this number are marked as reported.
constexpr int kMarkedRecords = 998;

// The enumeration's own limits.
constexpr int kMaxPieces = 22;
constexpr size_t kMaxSymbolChars = 16;
constexpr size_t kMaxCountChars = 19;
constexpr std::int64_t kMaxCombinations = 2147483647;

// Peak-list scanning.
constexpr size_t kScanLimit = 252;
constexpr size_t kMaxTokenChars = 36;

// Leading decimal number of a text, 0 when there is none (the standard
// conversion; the process runs in the "C" locale).
double LeadingNumber(const std::string& text) { return std::atof(text.c_str()); }

// "%G" of a value.
std::string FormatG(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%G", value);
  return buf;
}

// Blanks after a value up to `width` characters.
std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Tabs that line up a formula of `length` characters before the next column.
std::string FormulaTabs(size_t length) {
  return length > 29 ? std::string() : std::string((29 - length) / 8, '\t');
}

// A reference file read whole, then walked line by line; record numbers
// count the marker lines from 1 and lines before the first marker belong to
// record 0 (no record). A file that cannot be read walks as an empty one.
class ReferenceFile {
 public:
  explicit ReferenceFile(const std::string& path) {
    if (!path.empty()) ReadFileBytes(path, data_);
  }

  // Calls visit(record, lineInRecord, text) for every line in file order and
  // end(record) when a record is left (at the next marker or the end). Both
  // return false to stop reading.
  template <class Visit, class End>
  void Walk(Visit visit, End end) const {
    int record = 0, line = 0;  // a record of no lines (the end marker) is never ended
    LineWalker walker(data_);
    std::string_view view;
    std::string text;
    while (walker.Next(view)) {
      text.assign(view);
      if (IsMarkerLine(text)) {
        if (record > 0 && line > 0 && !end(record)) return;
        ++record;
        line = 0;
        continue;
      }
      ++line;
      if (record > 0 && !visit(record, line, text)) return;
    }
    if (record > 0 && line > 0) end(record);
  }

 private:
  std::string data_;
};

// A range low or shift line counts as defined when a digit stands among its
// first 40 characters.
bool IsDefinedLine(const std::string& text) {
  size_t n = text.size() < 40 ? text.size() : 40;
  for (size_t i = 0; i < n; ++i)
    if (text[i] >= '0' && text[i] <= '9') return true;
  return false;
}

bool MayReport(const ReportedRecordFlags& flags, int record) {
  return record >= kMarkedRecords || flags[record] == 0;
}

void MarkReported(ReportedRecordFlags& flags, int record) {
  if (record < kMarkedRecords) flags[record] = 1;
}

// Appends one IR or NMR line under the limits of both tests; false when the
// line was refused (the peak text is then at its limit).
bool AppendGroupLine(std::string& peakText, float x, int matched, int defined, const std::string& name) {
  std::string value = FormatG(x);
  if (peakText.size() + value.size() >= kGroupPeakLimit) return false;
  std::string part = PadRight(value, 5);
  part += '(' + std::to_string(matched < defined ? matched : defined) + '/' + std::to_string(defined) + ')';
  if (peakText.size() + part.size() + name.size() >= kGroupPeakLimit) return false;
  peakText += part;
  peakText += name;
  peakText += " \n";
  return true;
}

// The bracketed mass numbers of a fragment formula dropped: C[12]2H[1]5 is C2H5.
std::string WithoutIsotopes(const std::string& formula) {
  std::string out;
  int depth = 0;
  for (char c : formula) {
    if (c == '[' || c == '(') {
      ++depth;
    } else if (c == ']' || c == ')') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out += c;
    }
  }
  return out;
}

struct Piece {
  std::string symbol;
  std::int64_t bound = 2;  // counts run from 0 to bound - 1
  float mass = 0.0f;
};

// Splits the formula (blanks removed, charge cut off) into pieces: each
// capital letter starts one. Returns false for a text beyond the limits.
bool SplitPieces(const std::string& text, std::vector<Piece>& pieces) {
  size_t i = 0;
  while (i < text.size() && !(text[i] >= 'A' && text[i] <= 'Z')) ++i;
  while (i < text.size()) {
    size_t end = i + 1;
    while (end < text.size() && !(text[end] >= 'A' && text[end] <= 'Z')) ++end;
    if (static_cast<int>(pieces.size()) == kMaxPieces) return false;
    Piece piece;
    bool inBracket = false;
    size_t k = i;
    for (; k < end; ++k) {
      char c = text[k];
      if (c == '[' || c == '(') inBracket = true;
      if (c == ']' || c == ')') inBracket = false;
      if (!inBracket && c >= '0' && c <= '9') break;
      if (piece.symbol.size() == kMaxSymbolChars) return false;
      piece.symbol += c;
    }
    std::string countText = text.substr(k, end - k);
    if (countText.size() > kMaxCountChars) return false;
    std::int64_t count = 0;
    for (char c : countText) {
      if (c < '0' || c > '9') break;
      count = count * 10 + (c - '0');
      if (count > kMaxCombinations) count = kMaxCombinations;  // beyond every bound
    }
    piece.bound = count > 0 ? count + 1 : 2;
    pieces.push_back(piece);
    i = end;
  }
  return true;
}

// Appends the section text to the report, or the mark of a section that no
// longer fits.
void AppendSection(std::string& report, std::string& section) {
  ConvertLineEndsToCrLf(section);
  if (report.size() + section.size() < kReportLimit)
    report += section;
  else
    report += "....";
}

bool IsPeakSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

float FormulaTextMass(const std::string& formula, int option, int quiet, int* kind) {
  std::string buf = formula;
  buf.resize(formula.size() + 1 < 128 ? 128 : formula.size() + 1, '\0');
  FormulaCounts counts;
  std::uint8_t flags[kFormulaElements];
  std::int32_t resultKind = 0;
  float charge = 0.0f, second = 0.0f;
  float value = ParseFormulaMass(&counts, 0, buf.data(), flags, static_cast<std::uint8_t>(quiet),
                                 static_cast<std::uint8_t>(option), &resultKind, &charge, &second);
  if (kind) *kind = resultKind;
  return value;
}

std::vector<float> ParsePeakList(const std::string& text, PeakListKind kind, std::string* bad,
                                 std::size_t* badAt) {
  std::vector<float> values;
  std::string token;
  std::size_t tokenAt = 0;
  auto refuse = [&]() {
    if (!bad || !bad->empty()) return;
    *bad = token;
    if (badAt) *badAt = tokenAt;
  };
  auto endToken = [&]() {
    if (token.empty()) return;
    double v = 0.0;
    if (!ReadStrictNumber(token, v, NUMBER_SCAN_SINGLE))
      refuse();
    else if (kind == PeakListKind::AnySign || v > 0.0)
      values.push_back(static_cast<float>(v));
    token.clear();
  };
  size_t n = text.size() < kScanLimit ? text.size() : kScanLimit;
  for (size_t i = 0; i < n && static_cast<int>(values.size()) < kMaxPeaks; ++i) {
    char c = text[i];
    // A comma before a blank, a tab, a line break or the end is list punctuation
    // ("29, 43"); one inside a value ("12,5") stays in the token, which is
    // then refused.
    const bool listComma = c == ',' && (i + 1 == n || IsPeakSeparator(text[i + 1]));
    if (IsPeakSeparator(c) || listComma) {
      endToken();
    } else {
      if (token.empty()) tokenAt = i;
      token += c;
      if (token.size() >= kMaxTokenChars) {
        refuse();
        return values;
      }
    }
  }
  if (static_cast<int>(values.size()) < kMaxPeaks) endToken();
  return values;
}

int SpectroMsIterate(const std::string& formula, std::string& peakText, int showIsotopeFormula, float peak,
                     float window) {
  peakText.clear();
  std::string text;
  for (char c : formula)
    if (c != ' ') text += c;

  std::string buf = text;
  buf.resize(text.size() + 1 < 128 ? 128 : text.size() + 1, '\0');
  FormulaCounts counts;
  std::uint8_t isotopeFlags[kFormulaElements];
  std::int32_t kind = 0;
  float charge = 0.0f, second = 0.0f;
  float molar = ParseFormulaMass(&counts, 0, buf.data(), isotopeFlags, 1, kFormulaOptionCounts, &kind,
                                 &charge, &second);
  if (!(molar > 0.0f) || molar > 100000000.0f) return 5;
  int nonZero = 0;
  for (const auto& row : counts.Counts)
    for (float c : row)
      if (c != 0.0f) ++nonZero;
  if (nonZero >= 20) return 6;
  const float c0 = static_cast<float>(-charge * ELECTRON_MASS_U);

  size_t cut = text.find_first_of("+-\n");
  if (cut != std::string::npos) text.resize(cut);
  std::vector<Piece> pieces;
  if (!SplitPieces(text, pieces)) return 4;

  const float hi = peak + window;
  const float lo = peak - window;
  std::int64_t combinations = 1;
  for (Piece& piece : pieces) {
    // One atom, or one isotope when the symbol carries a mass number.
    piece.mass = FormulaTextMass(piece.symbol, kFormulaOptionCounts);
    if (!(piece.mass > 0.0f)) return 1;
    float sum = c0;
    for (std::int64_t k = 1; k < piece.bound; ++k) {
      sum += piece.mass;
      if (sum > hi) {
        piece.bound = k;
        break;
      }
    }
    combinations *= piece.bound;
    if (combinations > kMaxCombinations) return 4;
  }

  // No mass lies strictly between P - w and P + w (a window of 0, or not a
  // number): nothing to list.
  if (!(lo < hi)) return 0;

  // Odometer over the counts, the first piece fastest. The mass only rises
  // with any count (masses are positive, and so is every product and sum in
  // single precision), which lets whole runs of combinations go unvisited
  // without changing the lines or their order:
  // - a combination whose sum passes P + w is followed by the ones that only
  //   raise its first non-zero count and those before it: all pass too;
  // - one whose sum is not above P - w is followed by the ones that raise the
  //   first count: those up to the first sum above P - w give no line either.
  const size_t n = pieces.size();
  std::vector<std::int64_t> count(n, 0);
  auto sum = [&](bool& passed) {
    float v = c0;
    passed = v > hi;
    for (size_t j = 0; j < n && !passed; ++j) {
      v += static_cast<float>(count[j]) * pieces[j].mass;
      passed = v > hi;
    }
    return v;  // a partial sum once it has passed
  };
  for (;;) {
    bool passed = false;
    float v = sum(passed);
    size_t next = 0;  // the piece to raise next
    if (passed) {
      while (next < n && count[next] == 0) ++next;
      if (next == n) break;  // even the empty combination passes
      for (size_t j = 0; j <= next; ++j) count[j] = 0;
      ++next;
    } else if (!(lo < v)) {
      if (n == 0) break;
      std::int64_t low = count[0] + 1, high = pieces[0].bound - 1;
      count[0] = high;
      if (low > high || !(lo < sum(passed))) {
        count[0] = 0;
        next = 1;
      } else {
        while (low < high) {  // the first count whose sum is above P - w
          count[0] = low + (high - low) / 2;
          if (lo < sum(passed))
            high = count[0];
          else
            low = count[0] + 1;
        }
        count[0] = low;
        continue;
      }
    } else if (v < hi) {
      std::string fragment;
      for (size_t j = 0; j < n; ++j) {
        if (count[j] == 0) continue;
        fragment += pieces[j].symbol;
        if (count[j] > 1) fragment += std::to_string(count[j]);
      }
      if (showIsotopeFormula == 0) fragment = WithoutIsotopes(fragment);
      peakText += PadRight(FormatG(v), 10);
      peakText += fragment;
      peakText += FormulaTabs(fragment.size());
      peakText += " \n";
      if (peakText.size() > kIteratePeakLimit) {
        peakText += "....... \n";
        break;
      }
    }
    // Raise piece `next`, carrying into the later pieces.
    while (next < n && ++count[next] == pieces[next].bound) count[next++] = 0;
    if (next == n) break;
  }
  return 0;
}

int SpectroMsLookup(std::string& peakText, ReportedRecordFlags& flags, const std::string& path, float peak,
                    float window) {
  peakText.clear();
  ReferenceFile file(path);
  const double lo = static_cast<double>(peak) - static_cast<double>(window);
  const double hi = static_cast<double>(peak) + static_cast<double>(window);
  int status = 0;
  std::string kept;
  bool begun = false;
  file.Walk(
      [&](int record, int line, const std::string& text) {
        if (line == 1) {
          kept.clear();
          begun = false;
          if (g_SpectroShowIsotopeFormula != 0) kept = text + FormulaTabs(text.size());
        } else if (line == 2) {
          double mass = LeadingNumber(text);
          if (mass >= lo && mass <= hi && MayReport(flags, record)) {
            MarkReported(flags, record);
            std::string value = FormatG(mass);
            if (peakText.size() + value.size() + kept.size() >= kLookupPeakLimit) {
              peakText += ".... \n";
              status = 2;
              return false;
            }
            peakText += PadRight(value, 10);
            peakText += kept;
            begun = true;
          }
        } else if (line == 4 && begun) {
          peakText += text;
          peakText += " \n";
          begun = false;
        }
        return true;
      },
      [&](int) {
        // A record that ended before its assignment line still ends its line.
        if (begun) peakText += " \n";
        begun = false;
        return true;
      });
  return status;
}

int SpectroIrAssign(std::string& peakText, const std::string& path, ReportedRecordFlags& flags, float x,
                    const std::vector<float>& peaks, int leastDefined) {
  peakText.clear();
  ReferenceFile file(path);
  int status = 0;
  std::string name;
  float ends[16] = {};
  int defined = 0;
  std::vector<unsigned char> counted(peaks.size());
  file.Walk(
      [&](int record, int line, const std::string& text) {
        if (line == 1) {
          name = text;
          defined = 0;
          for (float& e : ends) e = 0.0f;
        } else if (line >= 4 && line <= 19) {
          ends[line - 4] = static_cast<float>(LeadingNumber(text));
          if (line % 2 == 0 && IsDefinedLine(text)) ++defined;
        }
        if (line != 19) return true;

        std::fill(counted.begin(), counted.end(), 0);
        int matched = 0;
        bool hit = false;
        for (int r = 0; r < 8; ++r) {
          float low = ends[2 * r], high = ends[2 * r + 1];
          int candidate = -1;
          bool taken = false;
          for (size_t p = 0; p < peaks.size(); ++p) {
            if (!(peaks[p] >= low && peaks[p] <= high)) continue;
            if (counted[p]) {
              taken = true;
              break;
            }
            if (candidate < 0) candidate = static_cast<int>(p);
          }
          if (taken || candidate < 0) continue;
          counted[candidate] = 1;
          ++matched;
          if (peaks[candidate] == x) hit = true;
        }
        if (matched > 0 && hit && defined > 0 && defined >= leastDefined && MayReport(flags, record) &&
            100 * matched / defined >= g_SpectroHitPercent) {
          MarkReported(flags, record);
          if (status == 0 && !AppendGroupLine(peakText, x, matched, defined, name)) status = 2;
        }
        return true;
      },
      [](int) { return true; });
  return status;
}

int SpectroNmrAssign(std::string& peakText, const std::string& path, ReportedRecordFlags& flags, float x,
                     const std::vector<float>& peaks, int leastDefined) {
  peakText.clear();
  ReferenceFile file(path);
  int status = 0;
  std::string name;
  float tolerance = 0.0f;
  std::vector<float> shifts;
  std::vector<float> countedPeaks;
  auto judge = [&](int record) {
    float t = tolerance;
    bool hit = false;
    for (float s : shifts)
      if (x - t <= s && s <= x + t) hit = true;
    if (!hit) return;
    countedPeaks.clear();
    for (float s : shifts) {
      for (float p : peaks) {
        if (!(p - t <= s && s <= p + t)) continue;
        bool near = false;
        for (float q : countedPeaks)
          if (p - t <= q && q <= p + t) near = true;
        if (!near) countedPeaks.push_back(p);
      }
    }
    int matched = static_cast<int>(countedPeaks.size());
    int defined = static_cast<int>(shifts.size());
    if (matched > 0 && defined >= leastDefined && MayReport(flags, record) &&
        100 * matched / defined >= g_SpectroHitPercent) {
      MarkReported(flags, record);
      if (status == 0 && !AppendGroupLine(peakText, x, matched, defined, name)) status = 2;
    }
  };
  file.Walk(
      [&](int, int line, const std::string& text) {
        if (line == 1) {
          name = text;
          tolerance = 0.0f;
          shifts.clear();
        } else if (line == 3) {
          tolerance = static_cast<float>(LeadingNumber(text));
        } else if (line >= 4 && line <= 48 && IsDefinedLine(text)) {
          shifts.push_back(static_cast<float>(LeadingNumber(text)));
        }
        return true;
      },
      [&](int record) {
        judge(record);
        name.clear();
        tolerance = 0.0f;
        shifts.clear();
        return true;
      });
  return status;
}

int SpectroAssignPeaks(const std::string& toleranceText, const std::string& formulaText, std::string& report,
                       const SpectrumPeakLists& lists, const MinReferenceCounts& least) {
  const float window = static_cast<float>(LeadingNumber(toleranceText) * ELECTRON_MASS_U);
  const bool english = g_LanguageCode != kLanguageNorwegian;
  auto reference = [&](const char* stem) {
    return DataPath(std::string("dats\\datfiles\\atomdata\\") + (english ? "en" : "no") + stem);
  };
  report.clear();

  enum Section { MS, IR, H1, C13 };
  const std::string* texts[] = {&lists.ms, &lists.ir, &lists.h1, &lists.c13};
  ReportedRecordFlags flags;
  std::string section, peakText;
  for (int s = MS; s <= C13; ++s) {
    section.clear();
    flags.fill(0);
    const std::string& listText = *texts[s];
    if (!listText.empty()) {
      const char* header = nullptr;
      switch (s) {
        case MS:
          if (g_SpectroMsLookup == 0)
            header = english
                         ? "MASS******FORMULA************************************************************"
                         : "MASSE*****FORMEL*************************************************************";
          else if (g_SpectroShowIsotopeFormula == 0)
            header = english
                         ? "MASS******MS-ASSIGNMENT******************************************************"
                         : "MASSE*****MS-TILORDNING******************************************************";
          else
            header = english
                         ? "MASS******FORMULA***************MS-ASSIGNMENT********************************"
                         : "MASSE*****FORMEL****************MS-TILORDNING********************************";
          break;
        case IR:
          header = english ? "CM-1******IR-ASSIGNMENT******************************************************"
                           : "CM-1******IR-TILORDNING******************************************************";
          break;
        case H1:
          header = english ? "PPM*******H[1]-ASSIGNMENT****************************************************"
                           : "PPM*******H[1]-TILORDNING****************************************************";
          break;
        default:
          header = english ? "PPM*******C[13]-ASSIGNMENT***************************************************"
                           : "PPM*******C[13]-TILORDNING***************************************************";
          break;
      }
      section = header;
      section += '\n';
    }
    std::vector<float> peaks =
        ParsePeakList(listText, s == MS || s == IR ? PeakListKind::Positive : PeakListKind::AnySign);
    std::string path;
    if (s == MS && g_SpectroMsLookup != 0) path = reference("msfrag.dat");
    if (s == IR) path = reference("irdata.dat");
    if (s == H1) path = reference("hnmr.dat");
    if (s == C13) path = reference("cnmr.dat");
    for (float peak : peaks) {
      if (section.size() > kSectionFullAt) break;
      switch (s) {
        case MS:
          if (g_SpectroMsLookup == 0)
            SpectroMsIterate(formulaText, peakText, g_SpectroShowIsotopeFormula, peak, window);
          else
            SpectroMsLookup(peakText, flags, path, peak, window);
          break;
        case IR: SpectroIrAssign(peakText, path, flags, peak, peaks, least.ir); break;
        case H1: SpectroNmrAssign(peakText, path, flags, peak, peaks, least.h1); break;
        default: SpectroNmrAssign(peakText, path, flags, peak, peaks, least.c13); break;
      }
      if (section.size() + peakText.size() >= kSectionLimit) break;
      section += peakText;
    }
    AppendSection(report, section);
  }
  return 0;
}
