// The data sheet text and the hazard list lines on any input: splitting and
// packing the sections, the entry codes, and the HTML formula and escaping.
// Packing what was split gives ten sections again, each section's bars as
// "#", and escaped text holds no bare "<" or ">".
// fuzz-seeds: dats/datfiles/fastedit/*.dat
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/datasheet.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  DataSheetSections sections = SplitDataSheetText(text);
  PackedDataSheet packed = PackDataSheetSections(sections);
  size_t bars = 0;
  for (char c : packed.text) bars += c == '|';
  FuzzCheck(bars == kDataSheetSections, "ten sections packed");
  FuzzCheck(packed.text.size() <= kDataSheetFieldChars + kDataSheetSections, "packed text within its limit");

  std::string code = HazardEntryCode(text);
  FuzzCheck(code.size() <= 2, "a code of at most two characters");
  FuzzCheck(StoredHazardCode(code).size() == code.size(), "stored code as long as the code");

  FuzzCheck(HtmlEscape(text).find_first_of("<>") == std::string::npos, "no bare angle brackets");
  std::string formula = HtmlFormula(text);
  for (const char* markup : {"</BIG><SUB>", "</SUB><BIG>"})
    for (size_t at; (at = formula.find(markup)) != std::string::npos;) formula.erase(at, 11);
  FuzzCheck(formula.find_first_of("<>") == std::string::npos, "only the formula's own markup");
  (void)IsValidHtmlBaseName(text);
  return 0;
}
