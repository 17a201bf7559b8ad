#include "core/textutil.h"

int CharInSet(const std::string&, char) { return 0; }
int HasDigit(const std::string&) { return 0; }
int HasVisibleChar(const std::string&) { return 0; }
int FindSubstring(const std::string&, const std::string&) { return -1; }
int MatchAt(const std::string&, const std::string&, int, int) { return 0; }
int ScanNumberEnd(const std::string&, int position) { return position; }
int MatchParen(const std::string&, int) { return 0; }
int CopyRange(std::string& dest, const std::string&, int, int) { dest.clear(); return 0; }
void DeleteCharAt(std::string&, int) {}
void InsertCharAt(std::string&, char, int) {}
int DeleteRange(std::string&, int, int) { return 0; }
int InsertStringAt(std::string&, const std::string&, int) { return 0; }
void RemoveChars(std::string&, const std::string&) {}
void RemoveCharsBelow(std::string&, int) {}
int RemoveBlanks(std::string&) { return 0; }
int ReplaceAll(std::string&, const std::string&, const std::string&, int, int) { return 1; }
int ReplaceSubstrings(std::string&, const std::string&, const std::string&, int) { return 0; }
void NormaliseSigns(std::string&) {}
int ConvertCase(std::string&, int) { return 0; }
int CompactExponent(std::string&) { return 0; }
float ExtractNumber(const std::string&) { return EXTRACT_NUMBER_NONE; }
std::string SplitWord(std::string&, std::string& word, int&, int&) { word.clear(); return word; }
int SplitPhaseSuffix(std::string&, std::string& suffix) { suffix.clear(); return 1; }
int ReadInputLine(std::string& buffer, int limit, std::FILE*) { buffer.clear(); return limit; }
