/*
 * Reads and writes free-induction-decay files in two layouts and moves a decoded decay into the
 * current buffer of g_NmrWorkspace. The packed layout is a 768-byte header followed by 6-byte
 * points of two signed 24-bit values. The byte-order layout starts with a byte-order mark, a
 * header-length word, a block count and a point-kind word, then holds blocks of a 4-byte point
 * count followed by 8-byte points. ParsePackedFidFile and ParseByteOrderFidFile fill a FidFileData
 * and return an empty string or a reason in English or Norwegian. ReadPackedFidFile and
 * ReadByteOrderFidFile parse with the buffer's resi as the point limit, refuse decays that are too
 * short, and only then swap the points in through TakeFidIntoBuffer; the writers build the whole
 * file in memory before storing it.
 */
#include "spectroscopy/nmrfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/datafile.h"
#include "spectroscopy/nmrengine.h"

namespace {

// Every reason comes in the language asked for: English for the command
// language's replies, the face's language in the window's box.
const char* CannotOpen(bool english) {
  return english ? "the file cannot be opened" : "filen kan ikke \xE5pnes";
}
const char* CannotRead(bool english) { return english ? "the file cannot be read" : "filen kan ikke leses"; }

// An FID file opened read-only; its size is known before any byte is read,
// and only the bytes asked for are read.
class FidFile {
 public:
  // An empty path gives no descriptor and makes no open call. size_ stays -1 whenever opening or
  // fstat fails, so Opened is false then, even if a descriptor was opened; the destructor still
  // closes that descriptor.
  explicit FidFile(const std::string& path) {
    ReadStatus status = ReadStatus::Read;
    fd_ = path.empty() ? -1 : OpenRegularFileForReading(path, status, why_);
    struct stat info;
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0) size_ = info.st_size;
  }
  ~FidFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  FidFile(const FidFile&) = delete;
  FidFile& operator=(const FidFile&) = delete;

  bool Opened() const { return size_ >= 0; }
  // Why it could not be opened: a pipe, a device or a folder is not waited on.
  const char* Refusal(bool english) const {
    // Any failure but NotAFile, including None when fstat failed on an opened file, gives the
    // plain cannot-open reason.
    if (why_ != FileFailure::NotAFile) return CannotOpen(english);
    return english ? "the name is not that of a file (a folder, pipe or device)"
                   : "navnet er ikke navnet p\xE5 en fil (men p\xE5 en mappe, et r\xF8r eller en enhet)";
  }
  std::int64_t Size() const { return size_; }
  // count bytes from offset; false when the file holds fewer or a read fails.
  bool Read(std::int64_t offset, std::int64_t count, std::string& out) {
    out.clear();
    // Comparing count with size_ - offset instead of offset + count keeps the sum from
    // overflowing; bytes beyond the size seen at opening are never read.
    if (offset < 0 || count < 0 || count > size_ - offset) return false;
    // lseek must land exactly on offset, otherwise the read is refused.
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(offset)) return false;
    out.resize(static_cast<size_t>(count));
    size_t got = 0;
    while (got < out.size()) {
      const long n = g_FileSystemCalls.read(fd_, &out[got], out.size() - got);
      // A read interrupted by a signal is retried; an end of file (0) before count bytes, or any
      // other error, fails the whole read and leaves out partly filled.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_ = -1;
  std::int64_t size_ = -1;
  FileFailure why_ = FileFailure::None;
};

// The format attribute lets the compiler check each call's arguments against its printf format.
std::string Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Say(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // vsnprintf truncates anything past 511 characters, so every reason must fit that buffer to be
  // given whole.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The most points taken: the buffer's limit, within NMR_FID_MAX_POINTS.
long PointLimit(long maxPoints) {
  // For example, a limit of 0 or less, or any limit above NMR_FID_MAX_POINTS, gives
  // NMR_FID_MAX_POINTS, while a limit of 1000 gives 1000.
  return maxPoints > 0 ? std::min(maxPoints, NMR_FID_MAX_POINTS) : NMR_FID_MAX_POINTS;
}

// A sweep width or spectrometer frequency: a finite number, not negative (0:
// not given).
bool UsableRate(double v) { return std::isfinite(v) && v >= 0; }

// Why the header's sweep width or spectrometer frequency cannot be used, or "".
std::string RateRefusal(const FidFileData& fid, bool english) {
  // The sweep width is checked first, so only its reason is given when both values are unusable;
  // NaN fails std::isfinite and is refused too.
  if (!UsableRate(fid.sw))
    return Say(english
                   ? "the header gives the sweep width as %G Hz; it must be a number of 0 Hz or more"
                   : "hodet oppgir spektralbredden som %G Hz; den m\xE5 v\xE6re et tall p\xE5 0 Hz eller mer",
               fid.sw);
  if (!UsableRate(fid.spectrometerFrequency))
    return Say(
        english
            ? "the header gives the spectrometer frequency as %G MHz; it must be a number of 0 MHz or more"
            : "hodet oppgir spektrometerfrekvensen som %G MHz; den m\xE5 v\xE6re et tall p\xE5 0 MHz "
              "eller mer",
        fid.spectrometerFrequency);
  return "";
}

std::uint32_t Word32(const unsigned char* b, bool lsbFirst) {
  // The top byte is widened to uint32_t before its shift into bit 31, which a promoted int could
  // overflow; the lower bytes fit in int.
  if (lsbFirst) return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
}

float Real32(const unsigned char* b, bool lsbFirst) {
  const std::uint32_t w = Word32(b, lsbFirst);
  float f;
  // memcpy takes the four bytes as the float of the same bit pattern without breaking aliasing
  // rules, so byte order is settled in Word32 alone.
  std::memcpy(&f, &w, 4);
  return f;
}

const unsigned char* Bytes(const std::string& s, size_t at = 0) {
  return reinterpret_cast<const unsigned char*>(s.data()) + at;
}

void PutWord24(std::string& out, long v) {
  // Values outside the signed 24-bit range are clamped to its ends, then written least significant
  // byte first, the order DecodeWord24 reads.
  v = std::clamp(v, -8388608L, 8388607L);
  std::uint32_t u = static_cast<std::uint32_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>((u >> 8) & 0xFF);
  out += static_cast<char>((u >> 16) & 0xFF);
}

void PutWord32(std::string& out, std::uint32_t w, bool lsbFirst) {
  unsigned char b[4] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                        static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
  // The bytes are built most significant first and reversed for the other order.
  if (lsbFirst) std::reverse(b, b + 4);
  out.append(reinterpret_cast<const char*>(b), 4);
}

void PutReal32(std::string& out, double v, bool lsbFirst) {
  // Narrowing to float keeps only about seven significant digits.
  float f = static_cast<float>(v);
  std::uint32_t w;
  std::memcpy(&w, &f, 4);
  PutWord32(out, w, lsbFirst);
}

// The earlier file of the name is replaced only by a whole new one.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string* error) {
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace

// Reads three bytes least significant first and sign-extends bit 23: bytes FF FF FF give 0xFFFFFF
// - 0x1000000 = -1, and bytes 00 00 80 give -8388608.
int DecodeWord24(const unsigned char* b) {
  std::int32_t v = b[0] | b[1] << 8 | b[2] << 16;
  if (v & 0x800000) v -= 0x1000000;
  return v;
}

// A 37-bit two's-complement mantissa lies in the low five bits of b[4] (bits 32 to 36) and in b[0]
// to b[3] (bits 31 to 0, most significant first); an 11-bit two's-complement exponent is the top
// three bits of b[4] followed by b[5]. The value is mantissa times 2 to the (exponent - 36): bytes
// 00 00 00 00 08 01 give mantissa 2^35 and exponent 1, so 2^35 * 2^-35 = 1.0.
double DecodeReal48(const unsigned char* b) {
  std::int64_t raw = static_cast<std::int64_t>(b[4] & 0x1F) << 32 | static_cast<std::int64_t>(b[0]) << 24 |
                     b[1] << 16 | b[2] << 8 | b[3];
  // Bit 36 is the sign: subtracting 2^37 turns the unsigned field into its negative value.
  if (raw & (std::int64_t{1} << 36)) raw -= std::int64_t{1} << 37;
  int e = (b[4] >> 5) << 8 | b[5];
  // Exponent fields 1024 to 2047 stand for -1024 to -1.
  if (e >= 1024) e -= 2048;
  return std::ldexp(static_cast<double>(raw), e - 36);
}

void EncodeReal48(double value, unsigned char* out) {
  int e = 0;
  double f = std::frexp(value, &e);  // value = f * 2^e, 0.5 <= |f| < 1
  // Zero, infinities, NaN and values whose exponent does not fit 11 signed bits are all written as
  // 0.
  if (value == 0 || !std::isfinite(value) || e < -1024 || e > 1023) f = 0, e = 0;
  std::int64_t raw = std::llround(std::ldexp(f, 36));
  // A fraction just below 1 can round to 2^36, which would set the sign bit, so it is held at the
  // largest positive mantissa instead.
  if (raw == std::int64_t{1} << 36) raw -= 1;  // rounding up to 1.0
  // Masking to 37 bits keeps a negative mantissa's two's-complement bits and drops the rest of its
  // sign extension.
  std::uint64_t u = static_cast<std::uint64_t>(raw) & ((std::uint64_t{1} << 37) - 1);
  std::uint32_t ue = static_cast<std::uint32_t>(e) & 0x7FF;
  out[0] = static_cast<unsigned char>(u >> 24);
  out[1] = static_cast<unsigned char>(u >> 16);
  out[2] = static_cast<unsigned char>(u >> 8);
  out[3] = static_cast<unsigned char>(u);
  out[4] = static_cast<unsigned char>((u >> 32) & 0x1F) | static_cast<unsigned char>((ue >> 8) << 5);
  out[5] = static_cast<unsigned char>(ue & 0xFF);
}

// fid is reset only after the size and point-count checks, so a refusal before then leaves fid
// untouched. A refusal of the rates leaves its header values set but no points.
std::string ParsePackedFidFile(const std::string& path, long maxPoints, FidFileData& fid, bool english) {
  constexpr std::int64_t kHeader = 768;
  constexpr std::int64_t kLargest = kHeader + 6 * NMR_FID_MAX_POINTS;
  FidFile file(path);
  if (!file.Opened()) return file.Refusal(english);
  const long long size = file.Size();
  // A file larger than the header plus NMR_FID_MAX_POINTS points is refused before any byte is
  // read, whatever count its header gives.
  if (size > kLargest)
    return Say(english
                   ? "the file holds %lld bytes, more than a packed FID file can hold (at most %lld bytes: "
                     "the 768-byte header and up to %ld points of 6 bytes)"
                   : "filen har %lld byte, mer enn en pakket FID-fil kan ha (h\xF8yst %lld byte: hodet p\xE5 "
                     "768 byte og opptil %ld punkter p\xE5 6 byte)",
               size, static_cast<long long>(kLargest), NMR_FID_MAX_POINTS);
  if (size < kHeader)
    return Say(
        english ? "the file holds %lld bytes; a packed FID file holds a 768-byte header and then 6 bytes "
                  "for each point"
                : "filen har %lld byte; en pakket FID-fil har et hode p\xE5 768 byte og deretter 6 byte for "
                  "hvert punkt",
        size);
  std::string h;
  if (!file.Read(0, kHeader, h)) return CannotRead(english);
  // The count at byte 120 counts real and imaginary values together; halving an odd count drops
  // its last value.
  const int td = DecodeWord24(Bytes(h, 120));
  if (td < 2)
    return Say(english ? "the header gives the number of values as %d; the header of a packed FID file must "
                         "give 2 or more, a real and an imaginary value for each point"
                       : "hodet oppgir antall verdier som %d; hodet i en pakket FID-fil m\xE5 oppgi 2 eller "
                         "flere, en reell og en imagin\xE6r verdi for hvert punkt",
               td);
  const long announced = td / 2;
  // Only whole 6-byte points after the header count, and bytes after the last whole point are
  // ignored. For example, a count of 2048 announces 1024 points and needs at least 768 + 6144 =
  // 6912 bytes.
  const long present = static_cast<long>((file.Size() - kHeader) / 6);
  if (present < announced)
    return Say(
        english ? "the header announces %ld points, but the file holds only %ld points (%lld bytes); a "
                  "packed FID file of %ld points holds at least %lld bytes (the 768-byte header and 6 "
                  "bytes for each point)"
                : "hodet oppgir %ld punkter, men filen har bare %ld punkter (%lld byte); en pakket FID-fil "
                  "med %ld punkter har minst %lld byte (hodet p\xE5 768 byte og 6 byte for hvert punkt)",
        announced, present, size, announced, static_cast<long long>(kHeader + 6LL * announced));
  fid = FidFileData();
  fid.sw = DecodeReal48(Bytes(h, 159));
  fid.ph0 = DecodeWord24(Bytes(h, 183));
  fid.ph1 = DecodeWord24(Bytes(h, 186));
  fid.spectrometerFrequency = DecodeReal48(Bytes(h, 231));
  // All four header values are marked held, so TakeFidIntoBuffer copies each one into the buffer,
  // zeros included.
  fid.held = kFidSw | kFidFrequency | kFidPh0 | kFidPh1;
  if (const std::string why = RateRefusal(fid, english); !why.empty()) return why;
  // Points are read only up to the limit; the rest of an announced decay stays unread.
  const long n = std::min(announced, PointLimit(maxPoints));
  std::string points;
  if (!file.Read(kHeader, 6 * static_cast<std::int64_t>(n), points)) return CannotRead(english);
  fid.re.resize(static_cast<size_t>(n));
  fid.im.resize(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    // Each point is the real value followed by the imaginary value, each a signed 24-bit word.
    fid.re[i] = DecodeWord24(Bytes(points, 6 * i));
    fid.im[i] = DecodeWord24(Bytes(points, 6 * i + 3));
  }
  return "";
}

std::string ParseByteOrderFidFile(const std::string& path, long maxPoints, FidFileData& fid, bool english) {
  constexpr int kMaxBlocks = 9;
  FidFile file(path);
  if (!file.Opened()) return file.Refusal(english);
  const std::int64_t size = file.Size();
  std::string start;
  if (size < 16)
    return Say(english
                   ? "the file holds %lld bytes; a byte-order FID file begins with a header of at least 16 "
                     "bytes"
                   : "filen har %lld byte; en FID-fil med byterekkef\xF8lgemerke begynner med et hode p\xE5 "
                     "minst 16 byte",
               static_cast<long long>(size));
  if (!file.Read(0, 16, start)) return CannotRead(english);
  const unsigned char* m = Bytes(start);
  // Least significant first is chosen by the mark 01 02 03 04 or by four zero bytes; any other
  // mark reads as most significant first.
  const bool lsb = (m[0] == 1 && m[1] == 2 && m[2] == 3 && m[3] == 4) ||
                   (m[0] == 0 && m[1] == 0 && m[2] == 0 && m[3] == 0);
  // The length and block count are read as signed 32-bit values, so a negative one fails the range
  // checks below instead of wrapping.
  const std::int64_t h = static_cast<std::int32_t>(Word32(m + 4, lsb));
  const std::int32_t blocks = static_cast<std::int32_t>(Word32(m + 8, lsb));
  // A point-kind word of 0 means 32-bit floats; any other value means signed 32-bit integers.
  const bool reals = Word32(m + 12, lsb) == 0;
  // The header ends at 4 H + 8, where the first block begins.
  const std::int64_t headerEnd = 4 * h + 8;
  // For example, H = 120 ends the header at byte 488; an H below 2, or a header reaching past the
  // file, is refused.
  if (headerEnd < 16 || headerEnd > size)
    return Say(
        english ? "the header gives its own length as %lld bytes, but the file holds %lld bytes; the header "
                  "of a byte-order FID file is at least 16 bytes long and ends within the file"
                : "hodet oppgir sin egen lengde som %lld byte, men filen har %lld byte; hodet i en FID-fil "
                  "med byterekkef\xF8lgemerke er minst 16 byte langt og slutter innenfor filen",
        static_cast<long long>(headerEnd), static_cast<long long>(size));
  if (blocks < 1 || blocks > kMaxBlocks)
    return Say(
        english ? "the header announces %d blocks of points; a byte-order FID file holds 1 to %d blocks"
                : "hodet oppgir %d blokker med punkter; en FID-fil med byterekkef\xF8lgemerke har 1 til %d "
                  "blokker",
        blocks, kMaxBlocks);
  // The product is formed in 64 bits because the block count is multiplied by a 64-bit block size.
  const std::int64_t largest = headerEnd + blocks * (4 + 8 * static_cast<std::int64_t>(NMR_FID_MAX_POINTS));
  if (size > largest)
    return Say(english
                   ? "the file holds %lld bytes, more than a byte-order FID file of %d block(s) can hold (at "
                     "most %lld bytes: the header and up to %ld points of 8 bytes in each block)"
                   : "filen har %lld byte, mer enn en FID-fil med byterekkef\xF8lgemerke og %d blokk(er) kan "
                     "ha (h\xF8yst %lld byte: hodet og opptil %ld punkter p\xE5 8 byte i hver blokk)",
               static_cast<long long>(size), blocks, static_cast<long long>(largest), NMR_FID_MAX_POINTS);

  // fid is reset only once the layout checks pass, so earlier refusals leave it as the caller gave
  // it.
  fid = FidFileData();
  // A parameter is taken when its first byte lies inside the header.
  const struct {
    std::int64_t offset;
    double* field;
    unsigned bit;
    const char* name;
    const char* norwegian;
  } params[] = {
      {448, &fid.sw, kFidSw, "sweep width", "spektralbredden"},
      {452, &fid.spectrometerFrequency, kFidFrequency, "spectrometer frequency", "spektrometerfrekvensen"},
      {456, &fid.offsetFrequency, kFidOffset, "frequency offset", "frekvensforskyvningen"},
      {460, &fid.headerValue460, kFidValue460, "value at byte 460", "verdien ved byte 460"},
      {464, &fid.piv, kFidPiv, "pivot", "pivotpunktet"},
      {468, &fid.ph0, kFidPh0, "zero-order phase", "nulte ordens fase"},
      {472, &fid.ph1, kFidPh1, "first-order phase", "f\xF8rste ordens fase"},
      {476, &fid.lb, kFidLb, "line broadening", "linjeutvidelsen"}};
  std::string value;
  for (const auto& p : params) {
    // A short header leaves the later parameters unheld, so the buffer keeps its own values for
    // them.
    if (p.offset >= headerEnd) continue;
    if (!file.Read(p.offset, 4, value)) return CannotRead(english);
    *p.field = Real32(Bytes(value), lsb);
    // The held bit is set before the finite check, but a non-finite value ends the parse with its
    // reason anyway.
    fid.held |= p.bit;
    if (!std::isfinite(*p.field))
      return english ? Say("the %s in the header is not a number (it is infinite or undefined)", p.name)
                     : Say("%s i hodet er ikke et tall (den er uendelig eller udefinert)", p.norwegian);
  }
  if (const std::string why = RateRefusal(fid, english); !why.empty()) return why;

  // Every block replaces the one before: the buffer holds the last.
  std::int64_t at = headerEnd;
  for (int k = 1; k <= blocks; ++k) {
    if (!file.Read(at, 4, value))
      return Say(english
                     ? "the header announces %d blocks, but the file ends before block %d (it holds %lld "
                       "bytes); each block is a 4-byte point count and then 8 bytes for each point"
                     : "hodet oppgir %d blokker, men filen slutter f\xF8r blokk %d (den har %lld byte); hver "
                       "blokk er et punktantall p\xE5 4 byte og deretter 8 byte for hvert punkt",
                 blocks, k, static_cast<long long>(size));
    // Each block's count is checked against the bytes left after it, so a count that would run
    // past the file is refused before any point is read.
    const std::int64_t c = static_cast<std::int32_t>(Word32(Bytes(value), lsb));
    at += 4;
    if (c < 1 || c > NMR_FID_MAX_POINTS)
      return Say(english ? "block %d announces %lld points; a block holds 1 to %ld points"
                         : "blokk %d oppgir %lld punkter; en blokk har 1 til %ld punkter",
                 k, static_cast<long long>(c), NMR_FID_MAX_POINTS);
    if (c > (size - at) / 8)
      return Say(
          english ? "block %d announces %lld points, but the file holds only %lld points (%lld bytes) after "
                    "the block's point count; each point takes 8 bytes, so the block needs %lld bytes"
                  : "blokk %d oppgir %lld punkter, men filen har bare %lld punkter (%lld byte) etter "
                    "blokkens punktantall; hvert punkt tar 8 byte, s\xE5 blokken trenger %lld byte",
          k, static_cast<long long>(c), static_cast<long long>((size - at) / 8),
          static_cast<long long>(size - at), static_cast<long long>(8 * c));
    // Earlier blocks are only checked and skipped; their points are never decoded.
    if (k == blocks) {
      const std::int64_t n = std::min<std::int64_t>(c, PointLimit(maxPoints));
      std::string points;
      if (!file.Read(at, 8 * n, points)) return CannotRead(english);
      fid.re.resize(static_cast<size_t>(n));
      fid.im.resize(static_cast<size_t>(n));
      for (std::int64_t i = 0; i < n; ++i) {
        const unsigned char* p = Bytes(points, static_cast<size_t>(8 * i));
        // Integer points are sign-converted from 32 bits and are exact in a double; float points
        // may be NaN or infinite, which the check below refuses with a 1-based point number.
        fid.re[i] = reals ? Real32(p, lsb) : static_cast<std::int32_t>(Word32(p, lsb));
        fid.im[i] = reals ? Real32(p + 4, lsb) : static_cast<std::int32_t>(Word32(p + 4, lsb));
        if (!std::isfinite(fid.re[i]) || !std::isfinite(fid.im[i]))
          return Say(english ? "point %lld of block %d is not a number (it is infinite or undefined)"
                             : "punkt %lld i blokk %d er ikke et tall (det er uendelig eller udefinert)",
                     static_cast<long long>(i + 1), k);
      }
    }
    // The position moves past all c points, even when fewer were read under the point limit.
    at += 8 * c;
  }
  return "";
}

// Takes the points by swapping vectors, after cutting both channels to the shorter one, so fid
// afterwards holds the buffer's old arrays. A header value that fid holds overwrites the buffer's
// value; one it lacks is zeroed when fresh is true and kept otherwise. The acquisition time
// becomes points / sw when sw is not 0, so 1024 points at 5000 Hz give 0.2048 s; with sw 0 it is
// kept, or zeroed when fresh is true.
void TakeFidIntoBuffer(FidFileData& fid, bool fresh) {
  NmrBuffer& b = g_NmrWorkspace.Current();
  const size_t n = std::min(fid.re.size(), fid.im.size());
  fid.re.resize(n);
  fid.im.resize(n);
  b.data[0].swap(fid.re);
  b.data[1].swap(fid.im);
  b.size[0] = b.size[1] = static_cast<int>(n);
  b.owned[0] = b.owned[1] = 1;
  // The new points are a decay, so the buffer is no longer marked as a spectrum.
  b.spectrum = false;
  const struct {
    unsigned bit;
    double value;
    double* field;
  } values[] = {{kFidSw, fid.sw, &b.sw},
                {kFidFrequency, fid.spectrometerFrequency, &b.spectrometerFrequency},
                {kFidOffset, fid.offsetFrequency, &b.offsetFrequency},
                {kFidValue460, fid.headerValue460, &b.headerValue460},
                {kFidPiv, fid.piv, &b.piv},
                {kFidPh0, fid.ph0, &b.ph0Total},
                {kFidPh1, fid.ph1, &b.ph1Total},
                {kFidLb, fid.lb, &b.lb}};
  for (const auto& v : values)
    if (fid.held & v.bit)
      *v.field = v.value;
    else if (fresh)
      *v.field = 0;
  if (fresh) b.acquisitionTime = 0;
  if (b.sw != 0) b.acquisitionTime = b.Points() / b.sw;
}

// A decay has as many points as its shorter channel.
long FidPoints(const FidFileData& fid) { return static_cast<long>(std::min(fid.re.size(), fid.im.size())); }

// Returns an empty string once points reaches NMR_FID_MIN_POINTS; otherwise it returns the reason,
// using the singular noun for a single point.
std::string TooFewPointsToDraw(long points, bool english) {
  if (points >= NMR_FID_MIN_POINTS) return "";
  if (english)
    return Say(
        "it gives %ld %s; the FID is drawn as a line from point to point and needs at least %ld points",
        points, points == 1 ? "point" : "points", NMR_FID_MIN_POINTS);
  return Say("den gir %ld %s; FID-en tegnes som en linje fra punkt til punkt og trenger minst %ld punkter",
             points, points == 1 ? "punkt" : "punkter", NMR_FID_MIN_POINTS);
}

namespace {

// tooFew is set to -1 unless the decay parsed but was too short, in which case it receives the
// point count. Parsing gives English reasons and takes at most the current buffer's resi points.
// The buffer changes only when parsing succeeded with enough points, and then with fresh false, so
// header values the file lacks keep the buffer's earlier ones.
std::string ReadFidFile(std::string (*parse)(const std::string&, long, FidFileData&, bool),
                        const std::string& path, long* tooFew) {
  if (tooFew) *tooFew = -1;
  FidFileData fid;
  std::string why = parse(path, g_NmrWorkspace.Current().resi, fid, true);
  const long points = FidPoints(fid);
  if (why.empty() && points < NMR_FID_MIN_POINTS) {
    if (tooFew) *tooFew = points;
    return TooFewPointsToDraw(points, true);
  }
  if (why.empty()) TakeFidIntoBuffer(fid, false);
  return why;
}

}  // namespace

std::string ReadPackedFidFile(const std::string& path, long* tooFew) {
  return ReadFidFile(ParsePackedFidFile, path, tooFew);
}

std::string ReadByteOrderFidFile(const std::string& path, long* tooFew) {
  return ReadFidFile(ParseByteOrderFidFile, path, tooFew);
}

// Builds the layout that ParsePackedFidFile reads: a zero header with the value count 2 n at byte
// 120, the rates as 48-bit reals at bytes 159 and 231, and the rounded phases at bytes 183 and
// 186, followed by each point's rounded real and imaginary values. Values beyond the signed 24-bit
// range are clamped, and that includes a value count above 8388607.
bool WritePackedFidFile(const std::string& path, const FidFileData& fid, std::string* error) {
  std::string out(768, '\0');
  // Only as many points as the shorter channel holds are written.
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
  return WriteWhole(path, out, error);
}

// Writes one block after a header with H = 120, which ends at 4 * 120 + 8 = 488 bytes. The eight
// parameters fill bytes 448 to 479 in the order ParseByteOrderFidFile reads them, and 0 is written
// at byte 460.
bool WriteByteOrderFidFile(const std::string& path, const FidFileData& fid, bool realPoints,
                           bool leastSignificantFirst, std::string* error) {
  const bool lsb = leastSignificantFirst;
  // The reader takes 01 02 03 04 as least significant first; the reversed mark falls to most
  // significant first.
  std::string out = lsb ? std::string("\x01\x02\x03\x04", 4) : std::string("\x04\x03\x02\x01", 4);
  const std::uint32_t h = 120;  // the header runs to byte 488
  PutWord32(out, h, lsb);
  PutWord32(out, 1, lsb);
  // The point-kind word is 0 for float points and 1 for integer points, matching the reader's
  // test.
  PutWord32(out, realPoints ? 0 : 1, lsb);
  out.resize(448, '\0');
  for (double v :
       {fid.sw, fid.spectrometerFrequency, fid.offsetFrequency, 0.0, fid.piv, fid.ph0, fid.ph1, fid.lb})
    PutReal32(out, v, lsb);
  out.resize(4 * h + 8, '\0');
  const size_t n = std::min(fid.re.size(), fid.im.size());
  PutWord32(out, static_cast<std::uint32_t>(n), lsb);
  for (size_t i = 0; i < n; ++i) {
    if (realPoints) {
      PutReal32(out, fid.re[i], lsb);
      PutReal32(out, fid.im[i], lsb);
    } else {
      // Integer points are rounded and written as two's-complement 32-bit words.
      PutWord32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(fid.re[i]))), lsb);
      PutWord32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(fid.im[i]))), lsb);
    }
  }
  return WriteWhole(path, out, error);
}
