#include "shell/looks.h"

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
  if (control.Control()) control.Control()->SetTabStopWidth(kTableTabStopPixels);
}

void NarrowFixedTable(CSimColorControl& control) {
  // Liberation Mono's advance is 0.6 of its size: 6 pixels at 10.
  control.CreateControlFont(-10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 49, "Courier New");
  if (control.Control()) control.Control()->SetTabStopWidth(kNarrowTableTabStopPixels);
}
