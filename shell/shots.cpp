// valdro_shots: writes a picture of every dialog in both languages, so that a
// layout can be checked by eye (scripts/shots.sh runs it under a virtual
// display in a scratch copy of the data folder).
//
//   valdro_shots OUTDIR [NAME...]
//
// For each language (English "en", Norwegian "no") the language is stored in
// the settings file of the working folder, then the start page (CLIENT) and
// every dialog that a tool has registered are opened, initialised as on
// screen and saved as OUTDIR/<NAME>-<lang>.png. A template without a
// registered class is shown bare. NAMEs limit the run to those dialogs.
// Message boxes are answered with their first button and listed on stderr;
// nested modal dialogs are cancelled.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "shell/app.h"
#include "shell/service.h"

namespace {

std::string g_current;  // the dialog being shot, for the message-box log

bool Save(VDialog& dialog, const std::string& path) {
  dialog.ShowWindow(SW_SHOW);
  ProcessPendingEvents();
  VBitmap shot = dialog.RenderWithControls();
  if (shot.Width() == 0 || !shot.SavePng(path)) {
    std::fprintf(stderr, "%s: no picture\n", g_current.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

bool ShootStartPage(const std::string& path) {
  Cwm_MainWnd* frame = CreateMainFrame(nullptr);
  bool ok = frame && frame->ClientForm() && Save(*frame->ClientForm(), path);
  if (frame) {
    if (frame->IsWindow()) frame->DestroyWindow();
    ProcessPendingEvents();
    delete frame;
  }
  return ok;
}

bool ShootDialog(const std::string& name, const std::string& path) {
  if (!IsDialogClassRegistered(name.c_str())) {
    // A template no tool has claimed yet: its bare layout.
    CSimModalDlg bare(name.c_str(), nullptr);
    return bare.CreateForTest() && Save(bare, path);
  }
  std::unique_ptr<CSimModalDlg> modal(CreateRegisteredDialog(name.c_str(), nullptr));
  if (modal) {
    bool ok = modal->CreateForTest() && Save(*modal, path);
    if (modal->IsWindow()) modal->DestroyWindow();
    ProcessPendingEvents();
    return ok;
  }
  // A modeless window deletes itself once its window is gone.
  CSimModelessDlg* modeless = ShowModelessDialog(name.c_str(), nullptr);
  bool ok = modeless && Save(*modeless, path);
  if (modeless && modeless->IsWindow()) modeless->DestroyWindow();
  ProcessPendingEvents();
  return ok;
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

  SetMessageBoxHook([](const MessageBoxCall& call) -> int {
    std::fprintf(stderr, "%s: message box \"%s\"\n", g_current.c_str(), call.text.c_str());
    unsigned kind = call.flags & 0xF;
    return (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
  });
  VDialog::SetModalHook([](VDialog&) { return IDCANCEL; });

  // The start page's template is a form inside the main window; every other
  // template and every registration is one dialog.
  std::set<std::string> names;
  for (const std::string& n : RegisteredDialogNames()) names.insert(n);
  for (const std::string& n : DialogTemplateNames()) {
    const DialogTemplate* t = FindDialogTemplate(n);
    if (t && !t->child) names.insert(n);
  }

  int failures = 0;
  const struct {
    int code;
    const char* suffix;
  } languages[] = {{kLanguageEnglish, "en"}, {kLanguageNorwegian, "no"}};
  for (const auto& lang : languages) {
    LoadSettings();
    g_LanguageCode = lang.code;
    std::string error;
    if (!SaveSettings(&error)) {
      std::fprintf(stderr, "cannot store the language: %s\n", error.c_str());
      return 1;
    }
    auto wanted = [&](const std::string& n) { return only.empty() || only.count(n) > 0; };
    if (wanted("CLIENT")) {
      g_current = "CLIENT";
      if (!ShootStartPage(out + "/CLIENT-" + lang.suffix + ".png")) ++failures;
    }
    for (const std::string& n : names) {
      if (!wanted(n)) continue;
      g_current = n;
      LoadSettings();  // each tool starts from the stored settings
      if (!ShootDialog(n, out + "/" + n + "-" + lang.suffix + ".png")) ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
