// A generator of free-induction decays for the example files and the tests:
// the sum of decaying complex tones, one per line of a spectrum, written in
// either FID layout.
//
// A line at a chemical shift of d ppm is the tone of frequency
// offset - d * sf Hz (sf in MHz): the transform of the FT-NMR engine, with
// the halves exchanged, puts it on the point the window's ppm axis labels d.
// A multiplet of k lines with coupling J Hz splits the line's intensity in
// binomial parts (1:2:1, 1:3:3:1 ...) centred on d.
#pragma once

#include <string>
#include <vector>

#include "spectroscopy/nmrfiles.h"

struct FidGenLine {
  double ppm = 0;
  double intensity = 1;  // relative area, for instance the number of nuclei
  int lines = 1;         // 1 singlet, 2 doublet, 3 triplet ...
  double couplingHz = 0;
};

enum class FidLayout { ByteOrderFloat, ByteOrderInteger, Packed };

struct FidGenRequest {
  std::string path;
  FidLayout layout = FidLayout::ByteOrderFloat;
  bool mostSignificantFirst = false;
  int points = 4096;
  double sw = 5000;     // Hz
  double sf = 300;      // MHz
  double offsetHz = 0;  // the frequency in the middle of the spectrum
  double t2 = 0.3;      // s
  double noise = 0;     // standard deviation as a fraction of the first point
  unsigned seed = 1;
  std::vector<FidGenLine> lines;
};

// Reads the tool's arguments (without the program name):
//   [-layout float|int|packed] [-msb] [-points N] [-sw HZ] [-sf MHZ]
//   [-offset HZ] [-t2 S] [-noise F] [-seed N] OUT PPM:INTENSITY[:LINES:J]...
// False with a one-line reason in `error` for anything it cannot use.
bool ParseFidGenArguments(const std::vector<std::string>& args, FidGenRequest& request, std::string& error);

// The decay: the first point's real part is the scale of the largest
// possible sum (4 000 000, well inside a 24-bit word), split over the lines
// by intensity; the noise is normal with a fixed seed, so a file is made the
// same on every run.
FidFileData SynthesizeFid(const FidGenRequest& request);

// Writes the file of the request; false, with the reason in *error (when not
// null), when it cannot be written.
bool WriteGeneratedFid(const FidGenRequest& request, std::string* error = nullptr);
