// The marker blank of a stored line, in both its forms.
#include <gtest/gtest.h>

#include <string>

#include "core/storedline.h"

namespace {

// Only a backslash in the first column counts as a marker. InFront puts a blank before it and
// keeps it, and InPlace overwrites it with a blank. A backslash later in the line, after a blank
// or after a control byte is left as it stands.
TEST(StoredLineTest, AMarkerIsBlankedInFrontOrInPlace) {
  const struct {
    std::string line, inFront, inPlace;
  } cases[] = {
      {"\\Cu", " \\Cu", " Cu"},    {"\\", " \\", " "},
      {"Cu\\", "Cu\\", "Cu\\"},    {"", "", ""},
      {" \\Cu", " \\Cu", " \\Cu"}, {"\x01\\Cu", "\x01\\Cu", "\x01\\Cu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    std::string inFront = c.line, inPlace = c.line;
    const bool front = BlankMarker(inFront, MarkerBlank::InFront);
    const bool place = BlankMarker(inPlace, MarkerBlank::InPlace);
    // Each call's result tells whether the line changed, so an untouched line must give false.
    EXPECT_EQ(front, inFront != c.line);
    EXPECT_EQ(place, inPlace != c.line);
    EXPECT_EQ(inFront, c.inFront);
    EXPECT_EQ(inPlace, c.inPlace);
    // Whether blanked or left alone, no line may still count as a marker line afterwards.
    EXPECT_FALSE(IsMarkerLine(inFront));
    EXPECT_FALSE(IsMarkerLine(inPlace));
  }
}

}  // namespace
