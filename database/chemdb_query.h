// The chemicals database engine's query and match, as the other files of
// the engine share them: what matching sees of a line, and the formula
// engine with the database's options, which a composition query and the
// storing of a record read the same way. Nothing outside the engine
// includes it: the engine's callers use chemdb.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/formula.h"
#include "database/chemdb.h"

namespace chemdb_engine {

// The name lines of a record, which are stored and searched in capitals.
inline constexpr int kNameLines[] = {7, 9, 3, 4};

// What matching sees of a line: nothing of one too long for a field.
std::string_view Matchable(std::string_view line);

// The formula engine with the database's two options from the settings. It
// works on a copy of the size that the copy-back mode may write into; only
// with the copy-back flag 1 do at most kRecordSlotChars characters of the
// rewritten text return into `formula`. Returns the engine's value.
float ParseWithDbOptions(std::string& formula, FormulaCounts* counts, std::uint8_t* isotopeFlags,
                         std::uint8_t quiet);

std::string CompactComposition(const FormulaCounts* counts, const std::uint8_t* isotopeFlags);

}  // namespace chemdb_engine
