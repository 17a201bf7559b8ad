// Tests print a file failure by its name, so that a failing comparison says
// which failure it met (gtest would print the enum as its bytes).
#pragma once

#include <ostream>

#include "core/datafile.h"

// Writes each failure as its qualified enumerator name, such as "FileFailure::DiskFull", and
// returns the same stream so the output can chain inside a gtest failure message.
inline std::ostream& operator<<(std::ostream& os, FileFailure why) {
  // Every listed case returns at once, so control falls past the switch only for a value that none
  // of the cases names.
  switch (why) {
    case FileFailure::None: return os << "FileFailure::None";
    case FileFailure::NoPermission: return os << "FileFailure::NoPermission";
    case FileFailure::ReadOnly: return os << "FileFailure::ReadOnly";
    case FileFailure::DiskFull: return os << "FileFailure::DiskFull";
    case FileFailure::NotAFile: return os << "FileFailure::NotAFile";
    case FileFailure::NoFolder: return os << "FileFailure::NoFolder";
    case FileFailure::BadName: return os << "FileFailure::BadName";
    case FileFailure::DiskError: return os << "FileFailure::DiskError";
    case FileFailure::Other: return os << "FileFailure::Other";
    case FileFailure::Changed: return os << "FileFailure::Changed";
    case FileFailure::Link: return os << "FileFailure::Link";
    case FileFailure::Unfinished: return os << "FileFailure::Unfinished";
    case FileFailure::TooLarge: return os << "FileFailure::TooLarge";
    case FileFailure::TooManyLines: return os << "FileFailure::TooManyLines";
    case FileFailure::NotKept: return os << "FileFailure::NotKept";
    case FileFailure::Exchanged: return os << "FileFailure::Exchanged";
    case FileFailure::MovedAway: return os << "FileFailure::MovedAway";
    case FileFailure::Hindered: return os << "FileFailure::Hindered";
  }
  // A value outside the named enumerators, such as one made by a cast, prints as its integer, for
  // example "FileFailure(42)", instead of printing nothing.
  return os << "FileFailure(" << static_cast<int>(why) << ")";
}
