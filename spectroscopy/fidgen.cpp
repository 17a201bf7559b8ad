/*
 * Turns the tool's arguments into a FidGenRequest, builds the decay from it, and writes it out.
 * ParseFidGenArguments resets the request, reads the options, then the output path, then one or
 * more lines. SynthesizeFid sums one damped complex tone per multiplet member into real and
 * imaginary arrays of request.points samples, then adds seeded normal noise. WriteGeneratedFid
 * chains the two and picks the packed or byte-order writer from the layout.
 */
#include "spectroscopy/fidgen.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <random>

#include "spectroscopy/nmrengine.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The summed amplitude of all lines at t = 0, shared out by each line's fraction of the total
// intensity.
constexpr double kFirstPoint = 4000000.0;

// The whole text must be a number: trailing characters ("3.5x"), out-of-range values (errno set)
// and infinities or NaN are all refused.
bool ToNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(value);
}

// Parsed as a double, so "2.0" passes and "2.5" fails; bounds are inclusive.
bool ToInt(const std::string& text, long low, long high, long& value) {
  double v = 0;
  if (!ToNumber(text, v) || v != std::floor(v) || v < low || v > high) return false;
  value = static_cast<long>(v);
  return true;
}

// "PPM:INTENSITY[:LINES:J]"
bool ParseLine(const std::string& text, FidGenLine& line) {
  // Split at every colon: "1.2:3" gives two parts, "1.2:3:2:7" four. Any other count is refused,
  // and an empty part (a trailing colon) fails ToNumber.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
    parts.push_back(text.substr(start, colon - start));
  parts.push_back(text.substr(start));
  if (parts.size() != 2 && parts.size() != 4) return false;
  long lines = 1;
  if (!ToNumber(parts[0], line.ppm) || !ToNumber(parts[1], line.intensity) || line.intensity < 0)
    return false;
  // Only a four-part line has a count, 1 to 20, and a coupling; the coupling may be any finite
  // number, negative too.
  if (parts.size() == 4 && (!ToInt(parts[2], 1, 20, lines) || !ToNumber(parts[3], line.couplingHz)))
    return false;
  line.lines = static_cast<int>(lines);
  return true;
}

}  // namespace

bool ParseFidGenArguments(const std::vector<std::string>& args, FidGenRequest& request, std::string& error) {
  request = FidGenRequest();
  size_t i = 0;
  // An argument counts as an option when a non-digit follows its dash. So "-1.5:2" ends the
  // options and is taken as the path or a line.
  for (; i < args.size() && args[i].size() > 1 && args[i][0] == '-' &&
         !std::isdigit(static_cast<unsigned char>(args[i][1]));
       ++i) {
    const std::string& option = args[i];
    if (option == "-msb") {
      request.mostSignificantFirst = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = option + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    long n = 0;
    double x = 0;
    bool ok = true;
    if (option == "-layout") {
      if (value == "float")
        request.layout = FidLayout::ByteOrderFloat;
      else if (value == "int")
        request.layout = FidLayout::ByteOrderInteger;
      else if (value == "packed")
        request.layout = FidLayout::Packed;
      else
        ok = false;
    } else if (option == "-points") {
      ok = ToInt(value, 1, NMR_FFT_MAX_POINTS, n);
      request.points = static_cast<int>(n);
    } else if (option == "-seed") {
      ok = ToInt(value, 0, 4294967295L, n);
      request.seed = static_cast<unsigned>(n);
    } else if (option == "-sw" || option == "-sf" || option == "-t2") {
      ok = ToNumber(value, x) && x > 0;
      (option == "-sw" ? request.sw : option == "-sf" ? request.sf : request.t2) = x;
    } else if (option == "-offset") {
      ok = ToNumber(value, request.offsetHz);
    } else if (option == "-noise") {
      ok = ToNumber(value, request.noise) && request.noise >= 0;
    } else {
      error = "unknown option " + option;
      return false;
    }
    if (!ok) {
      error = "bad value for " + option + ": " + value;
      return false;
    }
  }
  if (i >= args.size()) {
    error = "no output file";
    return false;
  }
  // The first non-option argument is the output file, and every argument after it must be a line.
  request.path = args[i++];
  for (; i < args.size(); ++i) {
    FidGenLine line;
    if (!ParseLine(args[i], line)) {
      error = "bad line " + args[i] + " (PPM:INTENSITY or PPM:INTENSITY:LINES:J)";
      return false;
    }
    request.lines.push_back(line);
  }
  if (request.lines.empty()) {
    error = "no lines";
    return false;
  }
  return true;
}

FidFileData SynthesizeFid(const FidGenRequest& request) {
  FidFileData fid;
  fid.sw = request.sw;
  fid.spectrometerFrequency = request.sf;
  fid.offsetFrequency = request.offsetHz;
  // A negative point count gives empty arrays.
  const size_t n = static_cast<size_t>(std::max(request.points, 0));
  fid.re.assign(n, 0.0);
  fid.im.assign(n, 0.0);
  double total = 0;
  for (const FidGenLine& line : request.lines) total += line.intensity;
  // When every intensity is 0, the arrays stay all zero and no noise is added.
  if (total <= 0) return fid;
  for (const FidGenLine& line : request.lines) {
    // Binomial weights of the multiplet, summing to 1.
    std::vector<double> weight(static_cast<size_t>(line.lines), 0.0);
    // Pascal's triangle built in place. For a triplet, [1,0,0] becomes [1,1,0], then [1,2,1].
    // Dividing by 2^(lines-1) = 4 gives 0.25, 0.5, 0.25.
    weight[0] = 1;
    for (size_t row = 1; row < weight.size(); ++row)
      for (size_t k = row; k > 0; --k) weight[k] += weight[k - 1];
    const double sum = std::ldexp(1.0, line.lines - 1);
    for (int k = 0; k < line.lines; ++k) {
      // Members are spaced J apart around the centre; a triplet's k = 0, 1, 2 sit at -J, 0 and +J.
      // With sf 300, ppm 1 and offset 0, the centre is -300 Hz.
      const double hz =
          request.offsetHz - line.ppm * request.sf + (k - (line.lines - 1) / 2.0) * line.couplingHz;
      const double amplitude = kFirstPoint * line.intensity / total * weight[static_cast<size_t>(k)] / sum;
      // Phase advance per sample, since samples lie 1/sw seconds apart.
      const double step = 2 * kPi * hz / request.sw;
      for (size_t t = 0; t < n; ++t) {
        // t/sw is the sample's time in seconds, so the amplitude falls by 1/e every t2 seconds.
        const double decay = amplitude * std::exp(-static_cast<double>(t) / request.sw / request.t2);
        fid.re[t] += decay * std::cos(step * static_cast<double>(t));
        fid.im[t] += decay * std::sin(step * static_cast<double>(t));
      }
    }
  }
  if (request.noise > 0) {
    // Box-Muller on the portable Mersenne twister: the same noise everywhere.
    std::mt19937 random(request.seed);
    // Shifting by 0.5 before dividing by 2^32 keeps the value inside (0,1), so the log never sees
    // 0.
    auto uniform = [&random] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
    const double sigma = request.noise * kFirstPoint;
    for (size_t t = 0; t < n; ++t) {
      const double r = sigma * std::sqrt(-2 * std::log(uniform())), a = 2 * kPi * uniform();
      fid.re[t] += r * std::cos(a);
      fid.im[t] += r * std::sin(a);
    }
  }
  return fid;
}

bool WriteGeneratedFid(const FidGenRequest& request, std::string* error) {
  const FidFileData fid = SynthesizeFid(request);
  // The byte-order writer gets float or integer from the layout, and least-significant-first
  // unless -msb was given.
  if (request.layout == FidLayout::Packed) return WritePackedFidFile(request.path, fid, error);
  return WriteByteOrderFidFile(request.path, fid, request.layout == FidLayout::ByteOrderFloat,
                               !request.mostSignificantFirst, error);
}
