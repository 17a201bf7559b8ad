// Windows-1252 <-> UTF-8. Engines and files work on Windows-1252 bytes; the
// layer converts at its boundary only.
//
// Every byte 0x00-0xFF round-trips: the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters
// of the same value. The bullet and dot operators (U+2219, U+22C5) become the
// middle dot 0xB7 they look like; any other character with no Windows-1252
// byte becomes '?'.
#pragma once

#include <string>
#include <vector>

std::string Cp1252ToUtf8(const std::string& bytes);
// With unmapped given, names what did not convert: each character with no
// Windows-1252 byte (and so written as '?') is added to *unmapped, once, in
// the order of its first appearance; a '?' that stood in the text is no loss.
std::string Utf8ToCp1252(const std::string& utf8, std::vector<char32_t>* unmapped = nullptr);
