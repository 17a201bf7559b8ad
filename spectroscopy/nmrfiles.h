// The two FID file layouts of the FT-NMR engine, their readers and writers.
//
// PackedFidFile: a header of 256 24-bit words (768 bytes; TD at word 40, the
// sweep width at words 53-54 and the spectrometer frequency at words 77-78
// as 48-bit reals, the zero- and first-order phase at words 61 and 62), then
// each point as a 24-bit real and a 24-bit imaginary word. 24-bit words are
// two's complement, least significant byte first. A 48-bit real is six bytes
// c0..c5: a 37-bit two's complement fraction (the low five bits of c4, then
// c0, c1, c2, c3, divided by 2^36) times 2 to the power of an 11-bit two's
// complement exponent (the top three bits of c4, then c5).
//
// ByteOrderFidFile: a byte-order mark (01 02 03 04 or four zeros: every later
// 32-bit value least significant byte first; anything else most significant
// first), the header length H (the first block starts at byte 4 H + 8), the
// block count B, the data type (0: 32-bit reals, else 32-bit two's complement
// integers), parameters at bytes 448 to 476 of the header, then B blocks of a
// point count C and C pairs of real and imaginary values.
//
// A reader takes a file only when it is a readable FID of its layout: the
// size is checked against what the layout can hold before anything is read,
// then the header values, the point counts against the bytes present and the
// values themselves. A file that fails any check is refused with a reason and
// the buffer keeps what it held. Only the bytes that are needed are read.
#pragma once

#include <string>
#include <vector>

// The most points a reader takes into one buffer: what the 24-bit data-word
// count of a packed file can announce.
constexpr long NMR_FID_MAX_POINTS = 4194303;

// The header values of a file, as bits of FidFileData::held.
enum : unsigned {
  kFidSw = 1,
  kFidFrequency = 2,
  kFidOffset = 4,
  kFidValue460 = 8,
  kFidPiv = 16,
  kFidPh0 = 32,
  kFidPh1 = 64,
  kFidLb = 128,
};

struct FidFileData {
  std::vector<double> re, im;
  double sw = 0, spectrometerFrequency = 0, offsetFrequency = 0, headerValue460 = 0;
  double ph0 = 0, ph1 = 0, piv = 0, lb = 0;
  unsigned held = 0;  // the header values the file holds (a reader sets it)
};

// The points of a reading: as many as both channels hold.
long FidPoints(const FidFileData& fid);

// Reads a file of one layout into fid, at most maxPoints points (0 or less:
// no limit beyond NMR_FID_MAX_POINTS). "" when the file is a readable FID of
// that layout; otherwise one sentence, in English or Norwegian, saying what
// the file holds and what a FID file of the layout must hold, with units.
std::string ParsePackedFidFile(const std::string& path, long maxPoints, FidFileData& fid,
                               bool english = true);
std::string ParseByteOrderFidFile(const std::string& path, long maxPoints, FidFileData& fid,
                                  bool english = true);

// Puts what a reader found into the current buffer: the points and the
// header values the file holds; with `fresh` the values it does not hold
// become 0, otherwise they keep theirs. The acquisition time becomes the point
// count divided by the sweep width (when that is not 0).
void TakeFidIntoBuffer(FidFileData& fid, bool fresh);

// The fewest points a FID is drawn with: its trace is a line from point to
// point, so a single point shows nothing at all.
constexpr long NMR_FID_MIN_POINTS = 2;

// Why a reading of `points` points cannot be drawn, in English or Norwegian
// ("it gives 1 point; ..."); "" when there are enough.
std::string TooFewPointsToDraw(long points, bool english);

// The commands' readers: parse with the buffer's resi and take the file,
// keeping the values the file does not hold. "" or the reason of a refusal
// (the buffer then is as it was). A reading of fewer points than a FID is
// drawn with is refused too, and its count put in *tooFew (when not null;
// -1 for any other outcome).
std::string ReadPackedFidFile(const std::string& path, long* tooFew = nullptr);
std::string ReadByteOrderFidFile(const std::string& path, long* tooFew = nullptr);

// The value codings, on bytes.
int DecodeWord24(const unsigned char* b);
double DecodeReal48(const unsigned char* b);
void EncodeReal48(double value, unsigned char* out);

// Writers of both layouts (the example files and the tests use them).
// Packed points are rounded to 24-bit words. An earlier file of the name is
// replaced only by a whole new one (WriteFileAtomically). False, with the
// reason in *error (when not null), when the file cannot be written.
bool WritePackedFidFile(const std::string& path, const FidFileData& fid, std::string* error = nullptr);
bool WriteByteOrderFidFile(const std::string& path, const FidFileData& fid, bool realPoints,
                           bool leastSignificantFirst, std::string* error = nullptr);
