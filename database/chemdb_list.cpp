#include "database/chemdb_list.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "database/chemdb.h"

namespace chemdb_engine {

namespace {

constexpr std::size_t kBaseNameChars = 77;

}  // namespace

bool IsSkipLine(const std::string& line) { return line.empty() || line[0] == '*'; }

std::string BaseNameOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('\\');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  if (base.size() > kBaseNameChars) base.resize(kBaseNameChars);
  return base;
}

std::string LanguageDigits(int languageCode) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", languageCode);
  return digits;
}

std::vector<std::size_t> DatabaseFileLines(const std::vector<std::string>& list) {
  std::vector<std::size_t> lines;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!IsSkipLine(list[k]))
      lines.push_back(k);
    else if (!lines.empty())
      break;
  }
  return lines;
}

}  // namespace chemdb_engine

using namespace chemdb_engine;

void BuildLanguageCodeDigits() { LANGUAGE_CODE_DIGITS = LanguageDigits(g_LanguageCode); }

int ExpandLanguageCode(std::string& line, const std::string& digits) {
  if (IsSkipLine(line)) return 1;
  std::size_t next = 0;
  for (char& c : line) {
    if (c == '?' && next < digits.size()) c = digits[next++];
  }
  return 0;
}

bool ReadChemDbFileList(std::vector<std::string>& list, ReadStatus* status, FileFailure* why) {
  list.clear();
  const auto refuse = [&](ReadStatus read, FileFailure failure) {
    list.clear();
    if (status) *status = read;
    if (why) *why = failure;
    return false;
  };
  // Into the walks' buffer, which a walk over the files it names reuses.
  FileReadBuffer& buffer = ChemDbReadBuffer();
  ReadStatus read = ReadStatus::Read;
  FileFailure failure = FileFailure::None;
  if (!ReadFileBytes(DataPath(kChemDbFileList), buffer, &failure, &read)) return refuse(read, failure);
  // Counted and checked before any line is taken.
  std::size_t count = 0;
  bool longLine = false;
  LineWalker walker(buffer.View());
  for (std::string_view line; walker.Next(line);) {
    if (++count > kChemDbListLineLimit) return refuse(ReadStatus::Failed, FileFailure::TooManyLines);
    longLine = longLine || line.size() > kLongestFileNameChars;
  }
  if (longLine) return refuse(ReadStatus::Failed, FileFailure::BadName);
  list.reserve(count);
  walker = LineWalker(buffer.View());
  for (std::string_view line; walker.Next(line);) list.emplace_back(line);
  if (status) *status = ReadStatus::Read;
  if (why) *why = FileFailure::None;
  return true;
}
