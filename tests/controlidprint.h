// Tests print a control id as its number, so that a failure names the
// control (gtest's messages and a test's own << alike).
#pragma once

#include <ostream>

#include "core/controlid.h"

inline std::ostream& operator<<(std::ostream& os, ControlId id) {
  return os << "control " << ControlIdNumber(id);
}
