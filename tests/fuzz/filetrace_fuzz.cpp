// Finishing an interrupted set of files on any trace file: the trace lies in
// a folder that others may write, so whatever it names, only files of that
// folder are touched, and a second look at the folder finds nothing new to
// do that could fail.
// The first byte picks whether the trace is named as one on its way or as
// earlier writers named a set going back; its lines may say so too.
// "$A", "$a", "$B" and "$b" in the trace stand for what a.htm, its backup,
// b.htm and its scratch file are (their disk, inode, size and time), so
// that a trace can also match the files and be carried out.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/datafile.h"
#include "fuzz/fuzzcheck.h"

namespace {

namespace fs = std::filesystem;

fs::path g_root;  // holds pages/ (the folder of the set) and keep.txt beside it

void Put(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file as a trace names it: disk, inode, size, seconds and nanoseconds.
std::string Id(const fs::path& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return "-";
  return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
         std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + " " +
         std::to_string(info.st_mtim.tv_nsec);
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty()) {
    g_root = FuzzScratchFolder("valdro-filetrace-fuzz-", "pages");
    Put(g_root / "keep.txt", "kept");
  }
  if (size < 1) return 0;
  const fs::path pages = g_root / "pages";
  fs::remove_all(pages);
  fs::create_directory(pages);
  // A set of two pages as the writer leaves it between its renames.
  Put(pages / "a.htm", "new a");
  Put(pages / ".a.htm.fuzzfuzz.old", "old a");
  Put(pages / "b.htm", "old b");
  Put(pages / ".b.htm.fuzzfuzz.tmp", "new b");
  std::string trace(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const auto& [mark, name] : {std::pair{"$A", "a.htm"}, std::pair{"$a", ".a.htm.fuzzfuzz.old"},
                                   std::pair{"$B", "b.htm"}, std::pair{"$b", ".b.htm.fuzzfuzz.tmp"}}) {
    const std::string id = Id(pages / name);
    for (size_t at = 0; (at = trace.find(mark, at)) != std::string::npos; at += id.size())
      trace.replace(at, 2, id);
  }
  const fs::path tracePath = pages / (std::string(".valdro-set.fuzz") + (data[0] & 1 ? ".undo" : ".redo"));
  Put(tracePath, trace);
  fs::permissions(tracePath, fs::perms::owner_read | fs::perms::owner_write);

  FinishInterruptedWrites(pages.string());
  FinishInterruptedWrites(pages.string());

  FuzzCheck(Slurp(g_root / "keep.txt") == "kept", "a file outside the folder is untouched");
  size_t beside = 0;
  for (const auto& entry : fs::directory_iterator(g_root)) {
    (void)entry;
    ++beside;
  }
  FuzzCheck(beside == 2, "nothing is made outside the folder");
  for (const auto& entry : fs::directory_iterator(pages))
    FuzzCheck(entry.is_regular_file(), "the folder holds only files");
  return 0;
}
