// A tour of every dialog the program has, in each language, opened and
// initialised as on screen: the start page (as "CLIENT"), every dialog a
// tool has registered and every template no tool has claimed yet (shown
// bare). The picture maker of scripts/shots.sh and the layout checks walk
// the same tour.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/window.h"

struct TourLanguage {
  int code;            // the settings' language code
  const char* suffix;  // "en", "no"
};
// English, then Norwegian.
const std::vector<TourLanguage>& TourLanguages();

// "CLIENT" and every other dialog name, sorted.
std::vector<std::string> TourDialogNames();

// Stores the language in the settings file of the working data folder, as a
// user's choice would; false with the reason when it cannot be written.
bool StoreTourLanguage(int code, std::string* error);

// A window's code looked for a control by an id that its template does
// not hold (a number that drifted from the template's): the window's
// template name and the id.
struct MissingControl {
  std::string dialog;
  ControlId id;
};

// While a tour runs: message boxes are answered with their first button
// (Yes or OK) and handed to `log`; nested modal dialogs are cancelled; and
// each control a window looks for in vain is handed to `missing` (with no
// `missing`, whatever reports a missing control already stays in: a test
// program's own check).
void InstallTourHooks(std::function<void(const MessageBoxCall&)> log,
                      std::function<void(const MissingControl&)> missing);
void RemoveTourHooks();

// Opens one dialog of the tour from the stored settings, shows it, hands it
// to `visit` and closes it again; false when it could not be opened.
bool VisitTourDialog(const std::string& name, const std::function<void(VDialog&)>& visit);
