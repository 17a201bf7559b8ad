// Data files: where they live and how they are read and rewritten.
//
// The program works in a data folder that holds dats/. Names in the system
// are written with backslashes ("dats\datfiles\atomdata\redox.dat"); every
// such name goes through DataPath, which turns backslashes into slashes and
// matches each component case-insensitively under the data root, so that
// "DATS\..." and "dats\..." find the same file.
//
// Files are Windows-1252 text with CR LF line ends. Readers accept CR LF and
// LF and never keep a CR; writers write CR LF. A rewrite goes through a
// scratch file that then replaces the original by an atomic rename, so a
// failed write never loses the original.
#pragma once

#include <string>
#include <vector>

// The folder that holds dats/ (default: the working directory).
void SetDataRoot(const std::string& dir);
const std::string& DataRoot();

// Resolves a system file name under the data root. Returns "" for a name
// that would leave the data root (an absolute name or a ".." component).
std::string DataPath(const std::string& systemName);

bool FileExists(const std::string& path);

// Reads every line of a file, whole, without its CR LF or LF. A last line
// without a line end is kept whole. Returns false when the file cannot be
// opened (the lines are then empty).
bool ReadLines(const std::string& path, std::vector<std::string>& lines);

// Writes the lines, each followed by CR LF, into scratchPath, checks every
// write, then renames the scratch file over path. On any failure path is left
// as it was, the scratch file is removed, and false is returned with a short
// English reason in *error (when error is not null).
bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines,
                          const std::string& scratchPath, std::string* error = nullptr);
