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
// The readers fill the current buffer of g_NmrWorkspace. They survive any
// file: a count that is negative reads as 0, one beyond what the file still
// holds is cut to it, and nothing is read past the end of the file.
#pragma once

#include <string>
#include <vector>

// Reads a PackedFidFile; a file that cannot be opened writes
// ">Cannot open "name" " to standard output and changes nothing.
void ReadPackedFidFile(const std::string& path);
// Reads a ByteOrderFidFile: 0, or 1 when the file cannot be opened.
int ReadByteOrderFidFile(const std::string& path);

// The value codings, on bytes.
int DecodeWord24(const unsigned char* b);
double DecodeReal48(const unsigned char* b);
void EncodeReal48(double value, unsigned char* out);

struct FidFileData {
  std::vector<double> re, im;
  double sw = 0, spectrometerFrequency = 0, offsetFrequency = 0;
  double ph0 = 0, ph1 = 0, piv = 0, lb = 0;
};

// Writers of both layouts (the example files and the tests use them).
// Packed points are rounded to 24-bit words. False when the file cannot be
// written.
bool WritePackedFidFile(const std::string& path, const FidFileData& fid);
bool WriteByteOrderFidFile(const std::string& path, const FidFileData& fid, bool realPoints,
                           bool leastSignificantFirst);
