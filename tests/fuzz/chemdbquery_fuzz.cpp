// The chemicals database query language on any command text: the first byte
// picks "s" or "sk", the rest is the text after the command word. An accepted
// query holds at most 17 terms, each value within its limit and an exact
// term's value ending in a line feed; a refused one names a known status.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/formula.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text = (data[0] & 1) ? "sk " : "s ";
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string word, digits;
  int cursor = 0, start = 0;
  SplitWord(text, word, cursor, start);
  ChemDbQuery query;
  static FormulaCounts counts;
  const int status = ParseChemDbQuery(47, digits, query, &counts, word, 0, text, cursor, start);
  switch (status) {
    case CHEMDB_OK:
      FuzzCheck(query.termCount >= 0 && query.termCount <= kMaxQueryTerms, "term count");
      for (int t = 0; t < query.termCount; ++t) {
        const QueryTerm& term = query.terms[t];
        FuzzCheck(term.line == -1 || (term.line >= 1 && term.line < kChemRecordLines), "term line");
        FuzzCheck(term.value.size() <= kRecordSlotChars + 1, "value length");
        FuzzCheck(!term.exact || (!term.value.empty() && term.value.back() == '\n'),
                  "exact value without its line feed");
      }
      FuzzCheck(digits == "047", "language digits");
      break;
    case CHEMDB_BAD_LINE_KEY:
    case CHEMDB_VALUE_TOO_LONG:
    case CHEMDB_TOO_MANY_SEPARATORS:
    case CHEMDB_EMPTY_BETWEEN:
    case CHEMDB_BAD_SEPARATOR:
    case CHEMDB_KEY_TWICE:
    case CHEMDB_UNKNOWN_KEY:
    case CHEMDB_TOO_MANY_TERMS:
    case CHEMDB_NOT_A_FORMULA:
    case CHEMDB_MISSING_VALUE: break;
    default: FuzzCheck(false, "unknown status");
  }
  return 0;
}
