/*
 * Gives the control objects of generated dialogs their colours and fonts, and places a small
 * raised static beside a word of another control's text. The placing reads both controls' text
 * layouts, finds the last matching word and moves the raised static so its ink meets that word.
 */
#include "shell/looks.h"

#include <algorithm>
#include <string>
#include <vector>

void StyleOn(CSimColorControl& control, ColorRef background, int backgroundMode) {
  control.SetColors(0, 0, 1, background, backgroundMode);
  control.SetBackgroundColor(background);
}

void ArialBold(CSimColorControl& control, int height) {
  control.CreateControlFont(height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 34, "Arial");
}

void Fixedsys(CSimColorControl& control, int height) {
  control.CreateControlFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 49, "Fixedsys");
}

void FixedsysTable(CSimColorControl& control) {
  Fixedsys(control);
  // The tab stops are only set when the control object is bound to a window.
  if (control.Control()) control.Control()->SetTabStopWidth(kTableTabStopPixels);
}

void NarrowFixedTable(CSimColorControl& control) {
  // Liberation Mono's advance is 0.6 of its size: 6 pixels at 10.
  control.CreateControlFont(-10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 49, "Courier New");
  if (control.Control()) control.Control()->SetTabStopWidth(kNarrowTableTabStopPixels);
}

void PlaceRaisedText(VDialog& dialog, ControlId raisedId, ControlId baseId, const std::string& word,
                     RaisedPlace place) {
  VControl* raised = dialog.GetDlgItem(raisedId);
  VControl* base = dialog.GetDlgItem(baseId);
  VControl::TextLayout text, part;
  if (!raised || !base || !base->GetTextLayout(&text) || !raised->GetTextLayout(&part) || part.words.empty())
    return;
  // The words of the base text in order, matched against the text's own.
  std::vector<std::string> names;
  // Splits the base text at blanks so that the n-th name lines up with the n-th rectangle in the
  // layout's words.
  for (std::size_t i = 0; i < text.text.size();) {
    if (text.text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.text.size() && text.text[i] != ' ') ++i;
    names.push_back(text.text.substr(start, i - start));
  }
  // When the split and the layout disagree on the word count, nothing moves.
  if (names.size() != text.words.size()) return;
  int found = -1;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == word) found = static_cast<int>(i);
  if (found < 0) return;
  const VRect& at = text.words[found];
  const VRect box = raised->RectInDialog();
  // How far the raised text's ink starts inside its own box.
  const int inkLeft = part.words.front().left - box.left;
  const int width = std::min(box.Width(), inkLeft + part.extent.cx + 1);
  // Example: word right edge 120 and inkLeft 2 give left 119, so the ink starts at 121; Before
  // with word left 50 and width 12 gives box 38 to 50.
  const int left = place == RaisedPlace::After ? at.right + 1 - inkLeft : at.left - width;
  raised->MoveWindow({left, box.top, left + width, box.bottom});
}
