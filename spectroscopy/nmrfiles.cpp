#include "spectroscopy/nmrfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/datafile.h"
#include "spectroscopy/nmrengine.h"

namespace {

// A file read from its start; a byte beyond the end reads as FF.
struct ByteStream {
  const std::string& bytes;
  size_t pos = 0;
  unsigned char Next() { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : (++pos, 0xFF); }
  size_t Left() const { return pos < bytes.size() ? bytes.size() - pos : 0; }
  void Get(unsigned char* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = Next();
  }
  std::uint32_t Word32(bool lsbFirst) {
    unsigned char b[4];
    Get(b, 4);
    if (lsbFirst) return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
  }
  std::int32_t Int32(bool lsbFirst) { return static_cast<std::int32_t>(Word32(lsbFirst)); }
  float Real32(bool lsbFirst) {
    std::uint32_t w = Word32(lsbFirst);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
  }
};

void PutWord24(std::string& out, long v) {
  v = std::clamp(v, -8388608L, 8388607L);
  std::uint32_t u = static_cast<std::uint32_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>((u >> 8) & 0xFF);
  out += static_cast<char>((u >> 16) & 0xFF);
}

void PutWord32(std::string& out, std::uint32_t w, bool lsbFirst) {
  unsigned char b[4] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                        static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
  if (lsbFirst) std::reverse(b, b + 4);
  out.append(reinterpret_cast<const char*>(b), 4);
}

void PutReal32(std::string& out, double v, bool lsbFirst) {
  float f = static_cast<float>(v);
  std::uint32_t w;
  std::memcpy(&w, &f, 4);
  PutWord32(out, w, lsbFirst);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int DecodeWord24(const unsigned char* b) {
  std::int32_t v = b[0] | b[1] << 8 | b[2] << 16;
  if (v & 0x800000) v -= 0x1000000;
  return v;
}

double DecodeReal48(const unsigned char* b) {
  std::int64_t raw = static_cast<std::int64_t>(b[4] & 0x1F) << 32 |
                     static_cast<std::int64_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
  if (raw & (std::int64_t{1} << 36)) raw -= std::int64_t{1} << 37;
  int e = (b[4] >> 5) << 8 | b[5];
  if (e >= 1024) e -= 2048;
  return std::ldexp(static_cast<double>(raw), e - 36);
}

void EncodeReal48(double value, unsigned char* out) {
  int e = 0;
  double f = std::frexp(value, &e);  // value = f * 2^e, 0.5 <= |f| < 1
  if (value == 0 || !std::isfinite(value) || e < -1024 || e > 1023) f = 0, e = 0;
  std::int64_t raw = std::llround(std::ldexp(f, 36));
  if (raw == std::int64_t{1} << 36) raw -= 1;  // rounding up to 1.0
  std::uint64_t u = static_cast<std::uint64_t>(raw) & ((std::uint64_t{1} << 37) - 1);
  std::uint32_t ue = static_cast<std::uint32_t>(e) & 0x7FF;
  out[0] = static_cast<unsigned char>(u >> 24);
  out[1] = static_cast<unsigned char>(u >> 16);
  out[2] = static_cast<unsigned char>(u >> 8);
  out[3] = static_cast<unsigned char>(u);
  out[4] = static_cast<unsigned char>((u >> 32) & 0x1F) | static_cast<unsigned char>((ue >> 8) << 5);
  out[5] = static_cast<unsigned char>(ue & 0xFF);
}

void ReadPackedFidFile(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    std::printf(">Cannot open \"%s\" \n", path.c_str());
    return;
  }
  NmrBuffer& b = g_NmrWorkspace.Current();
  ByteStream in{bytes};
  unsigned char h[768];
  in.Get(h, 768);
  const int td = DecodeWord24(h + 120);
  b.sw = DecodeReal48(h + 159);
  b.ph0Total = DecodeWord24(h + 183);
  b.ph1Total = DecodeWord24(h + 186);
  b.spectrometerFrequency = DecodeReal48(h + 231);
  long n = td > 0 ? td / 2 : 0;
  n = std::min<long>(n, static_cast<long>(in.Left() / 6));
  if (b.resi > 0 && n >= b.resi) n = b.resi;
  b.size[0] = b.size[1] = static_cast<int>(n);
  if (!AllocateBufferArrays()) {
    b.size[0] = b.size[1] = 0;
    return;
  }
  unsigned char w[6];
  for (long i = 0; i < n; ++i) {
    in.Get(w, 6);
    b.data[0][i] = DecodeWord24(w);
    b.data[1][i] = DecodeWord24(w + 3);
  }
}

int ReadByteOrderFidFile(const std::string& path) {
  NmrBuffer& b = g_NmrWorkspace.Current();
  std::string bytes;
  int result = 0;
  if (ReadFileBytes(path, bytes)) {
    ByteStream in{bytes};
    unsigned char mark[4];
    in.Get(mark, 4);
    const bool lsb = (mark[0] == 1 && mark[1] == 2 && mark[2] == 3 && mark[3] == 4) ||
                     (mark[0] == 0 && mark[1] == 0 && mark[2] == 0 && mark[3] == 0);
    const std::int64_t h = in.Int32(lsb);
    const std::int32_t blocks = in.Int32(lsb);
    const std::int32_t type = in.Int32(lsb);
    // The unused words run to byte 80; the header ends at 4 H + 8. A
    // parameter is taken when its first byte lies inside the header.
    const std::int64_t headerEnd = 4 * h + 8;
    struct Param {
      size_t offset;
      double* field;
    } params[] = {{448, &b.sw},  {452, &b.spectrometerFrequency}, {456, &b.offsetFrequency},
                  {460, &b.headerValue460}, {464, &b.piv}, {468, &b.ph0Total},
                  {472, &b.ph1Total}, {476, &b.lb}};
    in.pos = 80;
    for (const Param& p : params)
      if (static_cast<std::int64_t>(p.offset) < headerEnd) {
        in.pos = p.offset;
        *p.field = in.Real32(lsb);
      }
    const std::int64_t blockStart = std::max<std::int64_t>(headerEnd, static_cast<std::int64_t>(in.pos));
    in.pos = static_cast<size_t>(std::min<std::int64_t>(blockStart, static_cast<std::int64_t>(bytes.size())));
    for (int k = 0; blocks >= 0 && blocks < 10 && k < blocks && in.Left() > 0; ++k) {
      std::int64_t c = in.Int32(lsb);
      c = std::clamp<std::int64_t>(c, 0, static_cast<std::int64_t>(in.Left() / 8));
      std::int64_t n = (b.resi > 0 && b.resi <= c) ? b.resi : c;
      b.size[0] = b.size[1] = static_cast<int>(n);
      if (!AllocateBufferArrays()) {
        b.size[0] = b.size[1] = 0;
        break;
      }
      for (std::int64_t i = 0; i < n; ++i) {
        b.data[0][i] = type == 0 ? in.Real32(lsb) : in.Int32(lsb);
        b.data[1][i] = type == 0 ? in.Real32(lsb) : in.Int32(lsb);
      }
      in.pos += static_cast<size_t>(c - n) * 8;
    }
  } else {
    result = 1;
  }
  if (b.sw != 0) b.acquisitionTime = b.Points() / b.sw;
  return result;
}

bool WritePackedFidFile(const std::string& path, const FidFileData& fid) {
  std::string out(768, '\0');
  const size_t n = std::min(fid.re.size(), fid.im.size());
  std::string word;
  PutWord24(word, static_cast<long>(2 * n));
  out.replace(120, 3, word);
  unsigned char r[6];
  EncodeReal48(fid.sw, r);
  out.replace(159, 6, reinterpret_cast<const char*>(r), 6);
  EncodeReal48(fid.spectrometerFrequency, r);
  out.replace(231, 6, reinterpret_cast<const char*>(r), 6);
  word.clear();
  PutWord24(word, std::lround(fid.ph0));
  PutWord24(word, std::lround(fid.ph1));
  out.replace(183, 6, word);
  for (size_t i = 0; i < n; ++i) {
    PutWord24(out, std::lround(fid.re[i]));
    PutWord24(out, std::lround(fid.im[i]));
  }
  return WriteWhole(path, out);
}

bool WriteByteOrderFidFile(const std::string& path, const FidFileData& fid, bool realPoints,
                           bool leastSignificantFirst) {
  const bool lsb = leastSignificantFirst;
  std::string out = lsb ? std::string("\x01\x02\x03\x04", 4) : std::string("\x04\x03\x02\x01", 4);
  const std::uint32_t h = 120;  // the header runs to byte 488
  PutWord32(out, h, lsb);
  PutWord32(out, 1, lsb);
  PutWord32(out, realPoints ? 0 : 1, lsb);
  out.resize(448, '\0');
  for (double v : {fid.sw, fid.spectrometerFrequency, fid.offsetFrequency, 0.0, fid.piv, fid.ph0,
                   fid.ph1, fid.lb})
    PutReal32(out, v, lsb);
  out.resize(4 * h + 8, '\0');
  const size_t n = std::min(fid.re.size(), fid.im.size());
  PutWord32(out, static_cast<std::uint32_t>(n), lsb);
  for (size_t i = 0; i < n; ++i) {
    if (realPoints) {
      PutReal32(out, fid.re[i], lsb);
      PutReal32(out, fid.im[i], lsb);
    } else {
      PutWord32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(fid.re[i]))), lsb);
      PutWord32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(fid.im[i]))), lsb);
    }
  }
  return WriteWhole(path, out);
}
