/*
 * Converts text between Windows-1252 bytes and UTF-8. Decoding maps each byte to a code point
 * (ASCII as is, 0x80-0x9F through kHigh, 0xA0-0xFF to the same value) and encodes it with
 * AppendUtf8. Encoding reads one UTF-8 sequence at a time, finds its byte through ByteFor's
 * reverse lookup of kHigh, and writes '?' for a malformed sequence or a character with no byte.
 * Each such loss is recorded once through Unmapped.
 */
#include "platform/codec.h"

#include <cstdint>

namespace {

// Unicode code points of the bytes 0x80-0x9F. The five bytes without a
// character keep their C1 control code point, so every byte round-trips.
const uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Picks one to four bytes by the code point's range; for example U+00E9 becomes 0xC0|3 = 0xC3,
// then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The byte of a code point; 0 when Windows-1252 has none.
char ByteFor(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  // Operators typed for the middle dot, e.g. in a hydrate "CuSO4\u22C55H2O".
  if (cp == 0x2219 || cp == 0x22C5) return static_cast<char>(0xB7);
  return 0;
}

// A linear scan keeps the list free of repeats, so it holds each character in the order of its
// first appearance; a null list records nothing.
void Unmapped(std::vector<char32_t>* unmapped, uint32_t cp) {
  if (!unmapped) return;
  for (char32_t seen : *unmapped)
    if (seen == cp) return;
  unmapped->push_back(cp);
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  // Bytes from 0x80 up grow to two or three UTF-8 bytes, hence the extra quarter.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0xA0)
      AppendUtf8(out, kHigh[c - 0x80]);
    else
      AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& utf8, std::vector<char32_t>* unmapped) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0, n = utf8.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out += '?';  // stray continuation or invalid lead byte
      Unmapped(unmapped, 0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // A sequence cut short by the end or by a byte that is not a continuation costs only its
      // lead byte; the next byte is read afresh as a new lead.
      if (i + k >= n || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (!ok) {
      out += '?';
      Unmapped(unmapped, 0xFFFD);
      ++i;
      continue;
    }
    const char byte = ByteFor(cp);
    // ByteFor's 0 also stands for U+0000, so a NUL character stays byte 0 rather than becoming
    // '?'.
    if (byte == 0 && cp != 0) {
      out += '?';
      Unmapped(unmapped, cp);
    } else {
      out += byte;
    }
    i += extra + 1;
  }
  return out;
}
