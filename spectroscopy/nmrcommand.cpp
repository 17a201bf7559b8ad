#include "spectroscopy/nmrcommand.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/numscan.h"
#include "core/textutil.h"
#include "spectroscopy/nmrengine.h"
#include "spectroscopy/nmrfiles.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading digits of a word as a non-negative number (saturating).
long LeadingInteger(const std::string& word) {
  long v = 0;
  for (char c : word) {
    if (!IsDigit(c)) break;
    v = v < 100000000000L ? v * 10 + (c - '0') : v;
  }
  return v;
}

// The leading part of a word that reads as a decimal number with optional
// fraction and exponent; into *used, when given, how many characters it is.
double LeadingReal(const std::string& word, size_t* used = nullptr) {
  size_t i = 0;
  if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
  while (i < word.size() && IsDigit(word[i])) ++i;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && IsDigit(word[i])) ++i;
  }
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    size_t j = i + 1;
    if (j < word.size() && (word[j] == '-' || word[j] == '+')) ++j;
    if (j < word.size() && IsDigit(word[j])) {
      while (j < word.size() && IsDigit(word[j])) ++j;
      i = j;
    }
  }
  if (used) *used = i;
  return std::atof(word.substr(0, i).c_str());
}

// The words NmrCommand below runs as commands, the global prefix and the
// empty "?" among them.
bool IsCommandWord(const std::string& word) {
  static const char* const kWords[] = {"bye",  "par", "si", "work", "set",  "zoom", "mul", "gexp",
                                       "gsin", "gf",  "dm", "scf",  "resi", "ph",   "ph0", "ph1",
                                       "piv",  "lb",  "sw", "em",   "ft",   "bft",  "re",  "ren",
                                       "dr",   "ree", "ai", "dy",   "dx",   "?",    "/g"};
  for (const char* w : kWords)
    if (word == w) return true;
  return false;
}

template <class T>
void PrintParameter(const char* name, std::string& reply, T applied, T shown, const char* format,
                    const char* pending) {
  char text[512];
  std::snprintf(text, sizeof text, applied == shown ? format : pending, name, shown);
  std::printf("%s\n", text);
  reply += text;
}

// A command that is refused or unknown: one fragment saying what and why,
// also as a line on standard output.
void Refuse(std::string& reply, const std::string& what, const std::string& why) {
  const std::string text = " " + what + (why.empty() ? "" : ": " + why);
  std::printf("%s\n", text.c_str());
  reply += text;
}

const char* const kEmptyBuffer = "the buffer must not be empty";
const char* const kNotFinite = "it must be a finite number";

// Why a transform of n points cannot run ("" when it can).
std::string TransformRefusal(int n) {
  if (n <= 0) return kEmptyBuffer;
  if (n > NMR_FFT_MAX_POINTS || (n & (n - 1)) != 0)
    return "the point count must be a power of two up to " + std::to_string(NMR_FFT_MAX_POINTS) + ", not " +
           std::to_string(n);
  return "";
}

// Runs `run` on the current buffer, or with the global prefix on every
// buffer whose point count is above 0, each time made the current one.
template <class Run>
void ForBuffers(bool global, Run run) {
  NmrWorkspace& w = g_NmrWorkspace;
  if (!global) {
    if (w.Current().Points() > 0) run();
    return;
  }
  const int saved = w.workIndex;
  for (int k = 0; k < NMR_BUFFER_COUNT; ++k) {
    w.workIndex = k;
    if (w.Current().Points() > 0) run();
  }
  w.workIndex = saved;
}

}  // namespace

bool IsNumberStart(char c) { return IsDigit(c) || c == '-'; }

std::string FormatNumber3(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

void PrintRealParameter(const char* name, std::string& reply, double applied, double shown) {
  PrintParameter(name, reply, applied, shown, " %s=%f", " %s=(%f)");
}
void PrintFloatParameter(const char* name, std::string& reply, float applied, float shown) {
  PrintParameter<double>(name, reply, applied, shown, " %s=%f", " %s=(%f)");
}
void PrintLongParameter(const char* name, std::string& reply, long applied, long shown) {
  PrintParameter(name, reply, applied, shown, " %s=%ld", " %s=(%ld)");
}
void PrintIntParameter(const char* name, std::string& reply, int applied, int shown) {
  PrintParameter(name, reply, applied, shown, " %s=%d", " %s=(%d)");
}

void RunNmrCommandLine(std::string line, std::string& reply, std::vector<NmrTooFewPoints>* tooFew) {
  reply.clear();
  int pos = 0, start = 0;
  while (NmrCommand(line, reply, 0, pos, start, tooFew) != 9 && pos <= static_cast<int>(line.size())) {
  }
}

int NmrCommand(std::string& text, std::string& reply, int status, int& pos, int& start,
               std::vector<NmrTooFewPoints>* tooFew) {
  NmrWorkspace& w = g_NmrWorkspace;
  std::string word, arg;
  SplitWord(text, word, pos, start);
  // An argument that starts as a number must be one whole, a count in
  // digits: "lb 1,5" is no lb of 1, "si 1024x" no si of 1024. Otherwise it
  // is refused with the reason the number fields give, and badNumber set.
  bool badNumber = false;
  auto whole = [&](bool count) {
    size_t used = 0;
    if (count ? arg.find_first_not_of("0123456789") == std::string::npos
              : (LeadingReal(arg, &used), used == arg.size()))
      return true;
    Refuse(reply, word + " " + arg + " refused",
           count ? RefusedWholeNumberText(arg, true, 0, LONG_MAX)
                 : RefusedNumberText(arg, true, NUMBER_SCAN_DOUBLE));
    badNumber = true;
    return false;
  };
  // The next word as a number: false when it is none (the word put back) or
  // a refused one (badNumber). A word that is no command (and no "-5" after
  // a command without a sign) stands where the argument does: a Greek
  // letter typed after lb is refused as lb's argument, not run as "?2".
  auto number = [&](bool signedToo, bool count = false) {
    SplitWord(text, arg, pos, start);
    const bool startsAsNumber = !arg.empty() && (IsDigit(arg[0]) || (signedToo && arg[0] == '-'));
    if (startsAsNumber || (!arg.empty() && arg[0] != '-' && !IsCommandWord(arg))) return whole(count);
    pos = start;
    return false;
  };
  // A value shown for a missing argument ends the command at once, leaving
  // the global prefix as it was; a refused number ends it as any command
  // ends, the prefix spent, with nothing changed.
  auto shown = [&] {
    if (badNumber) w.globalPrefix = false;
    return status;
  };
  // The real value of the argument just read; false, refused in the reply,
  // when it is no finite number (1e999), which no later step could use.
  double real = 0;
  auto finite = [&] {
    real = LeadingReal(arg);
    if (std::isfinite(real)) return true;
    Refuse(reply, word + " " + arg + " refused", kNotFinite);
    return false;
  };
  NmrBuffer& b = w.Current();

  if (word == "bye") return 9;
  if (word == "par") {
    std::string inner = " work si resi set dm sw scf ph0 ph1 piv lb";
    int p = 0, s = 0;
    while (NmrCommand(inner, reply, 0, p, s, tooFew) != 9 && p <= static_cast<int>(inner.size())) {
    }
  } else if (word == "si") {
    if (!number(false, true)) {
      if (badNumber) return shown();
      PrintLongParameter("si", reply, b.Points(), b.Points());
      return shown();
    }
    // Only a count the transform can take: the arrays never grow past the
    // longest one, and any other count would only be refused by the next ft.
    // One point is no trace to draw.
    const long n = LeadingInteger(arg);
    const bool usable = n >= NMR_FID_MIN_POINTS && n <= NMR_FFT_MAX_POINTS && (n & (n - 1)) == 0;
    if (!usable)
      Refuse(reply, "si " + arg + " refused",
             "the count must be a power of two from " + std::to_string(NMR_FID_MIN_POINTS) + " to " +
                 std::to_string(NMR_FFT_MAX_POINTS));
    if (n < NMR_FID_MIN_POINTS && tooFew) tooFew->push_back({"si", "", false, n});
    for (int k = 0; k < NMR_BUFFER_COUNT && usable; ++k) {
      NmrBuffer& t = w.globalPrefix ? w.buffers[k] : b;
      t.size[0] = t.size[1] = static_cast<int>(n);
      if (!w.globalPrefix) break;
    }
  } else if (word == "work") {
    if (!number(false, true)) {
      if (badNumber) return shown();
      PrintLongParameter("work", reply, w.workIndex, w.workIndex);
      return shown();
    }
    if (LeadingInteger(arg) >= NMR_BUFFER_COUNT) {
      Refuse(reply, "work " + arg + " refused",
             "the buffer number must lie within 0 to " + std::to_string(NMR_BUFFER_COUNT - 1));
    } else {
      w.workIndex = static_cast<int>(LeadingInteger(arg));
      LoadBufferParameters();
    }
  } else if (word == "set") {
    if (!number(false)) {
      if (badNumber) return shown();
      PrintRealParameter("set", reply, w.setValue, w.setValue);
      return shown();
    }
    if (finite()) {
      w.setValue = real;
      if (b.Points() > NMR_FFT_MAX_POINTS) {
        Refuse(reply, "set refused",
               "the buffer must hold at most " + std::to_string(NMR_FFT_MAX_POINTS) + " points");
      } else if (AllocateBufferArrays()) {
        ScaleAndOffset(b.data[0].data(), b.data[1].data(), 0.0, w.setValue, 0, b.Points());
        b.spectrum = false;
      } else {
        Refuse(reply, "set refused", "the points cannot be given memory");
      }
    }
  } else if (word == "zoom") {
    SplitWord(text, arg, pos, start);
    if (!arg.empty() && IsDigit(arg[0])) {
      if (!whole(false)) return shown();
      const double from = LeadingReal(arg);
      if (!number(false)) {
        if (badNumber) return shown();
        b.zoomFrom = 0;
      } else {
        b.zoomFrom = from;
        b.zoomTo = LeadingReal(arg);
        if (b.zoomFrom > b.zoomTo) std::swap(b.zoomFrom, b.zoomTo);
        if (b.zoomTo > b.Points() || b.zoomFrom < 0 || b.zoomFrom == b.zoomTo) {
          b.zoomFrom = b.zoomTo = 0;
          Refuse(reply, "zoom refused",
                 "the range must be two different points from 0 to " + std::to_string(b.Points()));
        }
      }
    }
  } else if (word == "mul") {
    if (!number(true)) {
      if (badNumber) return shown();
      PrintRealParameter("mul", reply, w.mulValue, w.mulValue);
      return shown();
    }
    if (finite()) {
      w.mulValue = real;
      if (EnsureBufferArrays())
        ScaleAndOffset(b.data[0].data(), b.data[1].data(), w.mulValue, 0.0, 0, b.Points());
      else
        Refuse(reply, "mul refused", "the points cannot be given memory");
    }
  } else if (word == "gexp" || word == "gsin" || word == "gf") {
    const bool sine = word != "gexp", decay = word != "gsin";
    double* targets[3] = {};
    if (word == "gexp") targets[0] = &w.decayAmplitude, targets[1] = &w.decayConstant;
    if (word == "gsin")
      targets[0] = &w.sineAmplitude, targets[1] = &w.sineFrequency, targets[2] = &w.sinePhase;
    if (word == "gf")
      targets[0] = &w.sineAmplitude, targets[1] = &w.sineFrequency, targets[2] = &w.decayConstant;
    for (double* t : targets) {
      if (!t) continue;
      if (!number(false)) {
        if (badNumber) return shown();
        PrintIntParameter("dm", reply, w.displayMode, w.displayMode);
        return shown();
      }
      if (!finite()) {
        w.globalPrefix = false;
        return status;
      }
      *t = real;
      if (word == "gf" && t == &w.sineAmplitude) w.decayAmplitude = *t;
    }
    if (!b.owned[0]) {
      b.size[0] = b.size[1] = 256;
      if (!AllocateBufferArrays()) {
        Refuse(reply, word + " refused", "the points cannot be given memory");
        return status;
      }
      ScaleAndOffset(b.data[0].data(), b.data[1].data(), 0.0, w.setValue, 0, 256);
      b.spectrum = false;
    }
    if (sine) ApplySineBell();
    if (decay) ApplyExponentialDecay();
  } else if (word == "dm") {
    if (!number(false, true)) {
      if (badNumber) return shown();
      PrintIntParameter("dm", reply, w.displayMode, w.displayMode);
      return shown();
    }
    if (LeadingInteger(arg) > 2)
      Refuse(reply, "dm " + arg + " refused", "the display mode must be 0 real, 1 imaginary or 2 both");
    else
      w.displayMode = static_cast<int>(LeadingInteger(arg));
  } else if (word == "scf") {
    if (!number(false)) {
      if (badNumber) return shown();
      PrintFloatParameter("scf", reply, w.scf[0][w.displayMode], w.scf[0][w.displayMode]);
      return shown();
    }
    // The scale factor is single precision.
    const double v = std::fabs(LeadingReal(arg));
    if (v <= std::numeric_limits<float>::max())
      w.scf[0][w.displayMode] = w.scf[1][w.displayMode] = static_cast<float>(v);
    else
      Refuse(reply, "scf " + arg + " refused", kNotFinite);
  } else if (word == "resi") {
    if (!number(false, true)) {
      if (badNumber) return shown();
      PrintLongParameter("resi", reply, b.resi, b.resi);
      return shown();
    }
    const int n = static_cast<int>(std::min(LeadingInteger(arg), 2147483647L));
    for (int k = 0; k < NMR_BUFFER_COUNT; ++k) {
      NmrBuffer& t = w.globalPrefix ? w.buffers[k] : b;
      t.resi = n;
      if (!w.globalPrefix) break;
    }
  } else if (word == "ph") {
    if (b.Points() > 0) {
      std::printf("Phase-Corr \n");
      ApplyPhaseCorrection();
    } else {
      Refuse(reply, "ph refused", kEmptyBuffer);
    }
  } else if (word == "ph0" || word == "ph1") {
    double& pending = word == "ph0" ? w.pendingPh0 : w.pendingPh1;
    const double total = word == "ph0" ? b.ph0Total : b.ph1Total;
    if (!number(true)) {
      if (badNumber) return shown();
      PrintRealParameter(word.c_str(), reply, total, total + pending);
      return shown();
    }
    if (finite()) pending = real;
  } else if (word == "piv") {
    if (!number(true)) {
      if (badNumber) return shown();
      PrintRealParameter("piv", reply, b.piv, w.pendingPiv);
      return shown();
    }
    if (finite()) w.pendingPiv = b.piv = real;
  } else if (word == "lb") {
    if (!number(true)) {
      if (badNumber) return shown();
      PrintRealParameter("lb", reply, b.lb, b.lb + w.pendingLb);
      return shown();
    }
    // The window functions divide by the sweep width and raise e to
    // lb / (2 sw) per point: a broadening beyond the sweep width, or one
    // whose window over the buffer leaves the range of a double, would turn
    // the spectrum into nothing or noise.
    const double limit = b.sw * std::min(1.0, 1400.0 / std::max(b.Points(), 1));
    if (finite() && std::fabs(real) <= limit) {
      w.pendingLb = real;
    } else if (std::isfinite(real)) {
      char range[64];
      std::snprintf(range, sizeof range, "%G", limit);
      Refuse(reply, "lb " + arg + " refused",
             b.sw > 0 ? "it must lie within -" + std::string(range) + " to " + range + " Hz here"
                      : std::string("the buffer's sweep width must be above 0 Hz"));
    }
  } else if (word == "sw") {
    if (!number(true)) {
      if (badNumber) return shown();
      char line[512];
      std::snprintf(line, sizeof line, " sw = %f", b.sw);
      std::printf("%s\n", line);
      reply += line;
      return shown();
    }
    if (finite() && real > 0)
      b.sw = real;
    else if (std::isfinite(real))
      Refuse(reply, "sw " + arg + " refused", "the sweep width must be above 0 Hz");
  } else if (word == "em") {
    if (b.Points() > 0) {
      std::printf("Exp Mult \n");
      ApplyExponentialWindow();
    } else {
      Refuse(reply, "em refused", kEmptyBuffer);
    }
  } else if (word == "ft" || word == "bft") {
    const int mode = word == "ft" ? 0 : 1;
    std::printf("FT in progress *");
    std::string why = w.globalPrefix ? "" : TransformRefusal(b.Points());
    int skipped = 0;
    ForBuffers(w.globalPrefix, [&] {
      NmrBuffer& t = w.Current();
      if (!TransformRefusal(t.Points()).empty() || !EnsureBufferArrays()) {
        ++skipped;
        if (why.empty()) why = TransformRefusal(t.Points());
        return;
      }
      Fft(t.data[0].data(), t.data[1].data(), t.Points(), mode);
      t.spectrum = true;
    });
    if (w.globalPrefix)
      for (int k = 0; k < NMR_BUFFER_COUNT; ++k) std::printf("*");
    std::printf("\n");
    if (!why.empty() || skipped > 0) {
      if (why.empty()) why = "the points cannot be given memory";
      Refuse(
          reply,
          w.globalPrefix ? word + " refused for " + std::to_string(skipped) + " buffers" : word + " refused",
          why);
    }
  } else if (word == "re" || word == "ren") {
    SplitWord(text, arg, pos, start);
    long points = -1;
    const bool packed = word == "re";
    const std::string why = packed ? ReadPackedFidFile(arg, &points) : ReadByteOrderFidFile(arg, &points);
    if (points >= 0 && tooFew) tooFew->push_back({word, arg, packed, points});
    if (why.empty()) {
      b.zoomFrom = 0;
      b.zoomTo = b.Points();
    } else {
      Refuse(reply, word + " " + arg + " refused", why);
    }
  } else if (word == "dr") {
    if (!w.globalPrefix && b.Points() <= 0) Refuse(reply, "dr refused", kEmptyBuffer);
    ForBuffers(w.globalPrefix, [] { ComputeTraceStatistics(); });
  } else if (word == "ree") {
    std::string name;
    SplitWord(text, name, pos, start);
    if (!number(false, true)) {
      if (!badNumber)
        Refuse(reply, name.empty() ? "ree refused" : "ree " + name + " refused",
               "it must be followed by a file name with a number and the last number");
    } else {
      const size_t dot = name.find('.');
      const long first = dot == std::string::npos ? -1 : LeadingInteger(name.substr(dot + 1));
      const long last = LeadingInteger(arg);
      // Series numbers have three digits, and every buffer must exist.
      if (dot != std::string::npos && dot + 1 < name.size() && IsDigit(name[dot + 1]) && first <= 999 &&
          last <= 999 && w.workIndex + (last - first) < NMR_BUFFER_COUNT) {
        const int saved = w.workIndex;
        for (long i = first; i <= last; ++i) {
          w.workIndex = static_cast<int>(saved + (i - first));
          const std::string file = name.substr(0, dot + 1) + FormatNumber3(static_cast<int>(i));
          long points = -1;
          const std::string why = ReadPackedFidFile(file, &points);
          if (!why.empty()) Refuse(reply, "ree " + file + " refused", why);
          if (points >= 0 && tooFew) tooFew->push_back({"ree", file, true, points});
        }
        w.workIndex = saved;
      } else {
        Refuse(reply, "ree " + name + " " + arg + " refused",
               "the numbers must be 000 to 999 after the first '.', into buffers up to " +
                   std::to_string(NMR_BUFFER_COUNT - 1));
      }
    }
  } else if (word == "ai") {
    std::printf("Absolutt intensitetsskalering \n");
  } else if (word == "dy") {
    std::printf("Delta y-direction \n");
  } else if (word == "dx") {
    std::printf("Delta x-direction \n");
  } else if (!word.empty() && word != "?" && word != "/g") {
    Refuse(reply, word, "no such command");
  }
  w.globalPrefix = word == "/g";
  return status;
}
