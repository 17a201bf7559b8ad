// The chemicals database engine's list of files (dats\opendats.dat) as the
// other files of the engine read it. Nothing outside the engine includes
// it: the engine's callers use chemdb.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace chemdb_engine {

// A list line that names no file: empty, or a comment beginning with "*".
bool IsSkipLine(const std::string& line);

// The base name of a database file (after the last backslash, up to the
// first "."), at most 77 characters.
std::string BaseNameOf(const std::string& name);

// A language code in decimal padded with zeros to three characters.
std::string LanguageDigits(int languageCode);

// Where the database's files stand in the list: the run of lines that name
// files from the first one on, up to the line that ends the database (the
// list's closing comment line). File number n is the n-th of them, as the
// walk numbers them.
std::vector<std::size_t> DatabaseFileLines(const std::vector<std::string>& list);

}  // namespace chemdb_engine
