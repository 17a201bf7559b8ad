#include "core/datafile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string g_DataRoot = ".";

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

}  // namespace

void SetDataRoot(const std::string& dir) { g_DataRoot = dir.empty() ? "." : dir; }

const std::string& DataRoot() { return g_DataRoot; }

std::string DataPath(const std::string& systemName) {
  std::string name = systemName;
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name[0] == '/') return "";
  if (name.size() > 1 && name[1] == ':') return "";  // drive letters

  fs::path current(g_DataRoot);
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return "";
    fs::path exact = current / part;
    std::error_code ec;
    if (!fs::exists(exact, ec)) {
      // Match the component case-insensitively; keep it as written when
      // nothing matches (a file about to be created).
      for (fs::directory_iterator it(current, ec), last; !ec && it != last; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, part)) {
          exact = current / entry;
          break;
        }
      }
    }
    current = exact;
  }
  return current.string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines,
                          const std::string& scratchPath, std::string* error) {
  auto fail = [&](const std::string& why) {
    std::error_code ec;
    fs::remove(scratchPath, ec);
    if (error) *error = why;
    return false;
  };
  if (path.empty() || scratchPath.empty() || path == scratchPath) return fail("bad file name");
  std::FILE* out = std::fopen(scratchPath.c_str(), "wb");
  if (!out) return fail(std::string("cannot create ") + scratchPath + ": " + std::strerror(errno));
  bool ok = true;
  for (const std::string& line : lines) {
    if (!line.empty() && std::fwrite(line.data(), 1, line.size(), out) != line.size()) ok = false;
    if (std::fwrite("\r\n", 1, 2, out) != 2) ok = false;
    if (!ok) break;
  }
  if (std::fflush(out) != 0) ok = false;
  if (std::fclose(out) != 0) ok = false;
  if (!ok) return fail(std::string("cannot write ") + scratchPath);
  std::error_code ec;
  fs::rename(scratchPath, path, ec);
  if (ec) return fail(std::string("cannot replace ") + path + ": " + ec.message());
  return true;
}
