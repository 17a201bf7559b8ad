// valdro_shots: writes a picture of every dialog in both languages, so that a
// layout can be checked by eye (scripts/shots.sh runs it under a virtual
// display in a scratch copy of the data folder).
//
//   valdro_shots OUTDIR [NAME...]
//
// For each language (English "en", Norwegian "no") the language is stored in
// the settings file of the working folder, then every dialog of the tour
// (shell/dialogtour.h: the start page as CLIENT, every registered dialog,
// bare templates) is opened, initialised as on screen and saved as
// OUTDIR/<NAME>-<lang>.png. NAMEs limit the run to those dialogs. Message
// boxes are answered with their first button and listed on stderr; nested
// modal dialogs are cancelled.
#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "platform/app.h"
#include "shell/dialogtour.h"

namespace {

std::string g_current;  // the dialog being shot, for the message-box log

bool Save(VDialog& dialog, const std::string& path) {
  VBitmap shot = dialog.RenderWithControls();
  if (shot.Width() == 0 || !shot.SavePng(path)) {
    std::fprintf(stderr, "%s: no picture\n", g_current.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  InitApplication(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: valdro_shots OUTDIR [NAME...]\n");
    return 2;
  }
  const std::string out = argv[1];
  std::set<std::string> only;
  for (int i = 2; i < argc; ++i) {
    std::string n = argv[i];
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    only.insert(n);
  }

  int failures = 0;
  InstallTourHooks(
      [](const MessageBoxCall& call) {
        std::fprintf(stderr, "%s: message box \"%s\"\n", g_current.c_str(), call.text.c_str());
      },
      [&failures](const MissingControl& missing) {
        std::fprintf(stderr, "%s: %s looks for control %d, which its template does not hold\n",
                     g_current.c_str(), missing.dialog.c_str(), ControlIdNumber(missing.id));
        ++failures;
      });

  for (const TourLanguage& lang : TourLanguages()) {
    std::string error;
    if (!StoreTourLanguage(lang.code, &error)) {
      std::fprintf(stderr, "cannot store the language: %s\n", error.c_str());
      return 1;
    }
    for (const std::string& n : TourDialogNames()) {
      if (!only.empty() && only.count(n) == 0) continue;
      g_current = n;
      const std::string path = out + "/" + n + "-" + lang.suffix + ".png";
      bool saved = false;
      if (!VisitTourDialog(n, [&](VDialog& d) { saved = Save(d, path); }) || !saved) ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
