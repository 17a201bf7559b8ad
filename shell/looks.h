// The looks that generated dialogs give their control objects: colours and
// the fonts the templates name. The standard look is black text on the
// light-grey dialog background in bold Arial of height -11.
#pragma once

#include <string>

#include "shell/service.h"

// Black text on `background`, with that background as the control's brush.
void StyleOn(CSimColorControl& control, ColorRef background, int backgroundMode = TRANSPARENT);
inline void StyleStandard(CSimColorControl& control) { StyleOn(control, kLightGrey); }
inline void StyleWhite(CSimColorControl& control, int backgroundMode = TRANSPARENT) {
  StyleOn(control, 0xFFFFFF, backgroundMode);
}

void ArialBold(CSimColorControl& control, int height = -11);
// The standard look whole: black on light grey in bold Arial.
inline void StyleStandardBold(CSimColorControl& control) {
  StyleStandard(control);
  ArialBold(control);
}
// The fixed-pitch face of the result tables.
void Fixedsys(CSimColorControl& control, int height = -12);

// The engines build their tables with tabs for stops every eight
// characters, so a table field gets the fixed-pitch face and tab stops every
// eight of its 8-pixel character cells.
constexpr int kTableTabStopPixels = 64;
void FixedsysTable(CSimColorControl& control);
// The same tables in a narrower fixed-pitch face, 6-pixel cells with tab
// stops every eight of them, for a field whose column headings stand at
// those cells (the thermochemistry table: its columns at 240 and 336
// pixels, under the quantity captions, and its widest rows inside the field).
constexpr int kNarrowTableCellPixels = 6;
constexpr int kNarrowTableTabStopPixels = 8 * kNarrowTableCellPixels;
void NarrowFixedTable(CSimColorControl& control);

// A raised part of a unit (an exponent, a degree sign) is a small static of
// its own beside the text it belongs to. Sets it just after (or just before)
// the last occurrence of `word` in the base control's text, as that text is
// laid out in its own font, so that the two meet whatever the language and
// the face; the raised static keeps its height and narrows to its text.
// Nothing moves when either control or the word is missing.
enum class RaisedPlace { After, Before };
void PlaceRaisedText(VDialog& dialog, ControlId raisedId, ControlId baseId, const std::string& word,
                     RaisedPlace place);
