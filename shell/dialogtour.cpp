#include "shell/dialogtour.h"

#include <memory>
#include <set>

#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "shell/app.h"
#include "shell/service.h"

namespace {

constexpr char kStartPage[] = "CLIENT";
// Whether the tour's hooks report a missing control (and so must take
// their hook out again).
bool g_tourReportsMissing = false;

void Visit(VDialog& dialog, const std::function<void(VDialog&)>& visit) {
  dialog.ShowWindow(SW_SHOW);
  ProcessPendingEvents();
  visit(dialog);
}

bool VisitStartPage(const std::function<void(VDialog&)>& visit) {
  Cwm_MainWnd* frame = CreateMainFrame(nullptr);
  bool ok = frame && frame->ClientForm();
  if (ok) Visit(*frame->ClientForm(), visit);
  if (frame) {
    if (frame->IsWindow()) frame->DestroyWindow();
    ProcessPendingEvents();
    delete frame;
  }
  return ok;
}

}  // namespace

const std::vector<TourLanguage>& TourLanguages() {
  static const std::vector<TourLanguage> languages = {{kLanguageEnglish, "en"}, {kLanguageNorwegian, "no"}};
  return languages;
}

std::vector<std::string> TourDialogNames() {
  // The start page's template is a form inside the main window; every other
  // template and every registration is one dialog.
  std::set<std::string> names = {kStartPage};
  for (const std::string& n : RegisteredDialogNames()) names.insert(n);
  for (const std::string& n : DialogTemplateNames()) {
    const DialogTemplate* t = FindDialogTemplate(n);
    if (t && !t->child) names.insert(n);
  }
  return {names.begin(), names.end()};
}

bool StoreTourLanguage(int code, std::string* error) {
  LoadSettings();
  g_LanguageCode = code;
  return SaveSettings(error);
}

void InstallTourHooks(std::function<void(const MessageBoxCall&)> log,
                      std::function<void(const MissingControl&)> missing) {
  SetMessageBoxHook([log](const MessageBoxCall& call) -> int {
    if (log) log(call);
    unsigned kind = call.flags & 0xF;
    return (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
  });
  VDialog::SetModalHook([](VDialog&) { return IDCANCEL; });
  g_tourReportsMissing = static_cast<bool>(missing);
  if (missing) {
    VDialog::SetMissingControlHook([missing](const VDialog& dialog, ControlId id) {
      missing({dialog.TemplateName(), id});
    });
  }
}

void RemoveTourHooks() {
  SetMessageBoxHook(nullptr);
  VDialog::SetModalHook(nullptr);
  if (g_tourReportsMissing) VDialog::SetMissingControlHook(nullptr);
  g_tourReportsMissing = false;
}

bool VisitTourDialog(const std::string& name, const std::function<void(VDialog&)>& visit) {
  LoadSettings();  // each tool starts from the stored settings
  if (name == kStartPage) return VisitStartPage(visit);
  if (!IsDialogClassRegistered(name.c_str())) {
    // A template no tool has claimed yet: its bare layout.
    CSimModalDlg bare(name.c_str(), nullptr);
    if (!bare.CreateForTest()) return false;
    Visit(bare, visit);
    return true;
  }
  std::unique_ptr<CSimModalDlg> modal(CreateRegisteredDialog(name.c_str(), nullptr));
  if (modal) {
    bool ok = modal->CreateForTest();
    if (ok) Visit(*modal, visit);
    if (modal->IsWindow()) modal->DestroyWindow();
    ProcessPendingEvents();
    return ok;
  }
  // A modeless window deletes itself once its window is gone.
  CSimModelessDlg* modeless = ShowModelessDialog(name.c_str(), nullptr);
  if (modeless) Visit(*modeless, visit);
  if (modeless && modeless->IsWindow()) modeless->DestroyWindow();
  ProcessPendingEvents();
  return modeless != nullptr;
}
