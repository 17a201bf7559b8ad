/*
 * Builds and runs the application around one main frame whose client area is the start page, and
 * routes every menu command id through a fixed table to a tool's run function. The start page can
 * call RequestStartupExit while the frame is being created; CreateMainWindow and InitInstance both
 * read that flag and end the start-up without showing the window. The required order is
 * InitApplication (which installs HandleMenuCommand as the command handler), then InitInstance
 * (which clears the flag and creates the frame), then Run (which runs the message loop and then
 * ExitInstance). The frame also stores the pane objects that the framework hands it through
 * private messages.
 */
#include "shell/app.h"

#include "core/textutil.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "shell/chempara.h"
#include "shell/runfuncs.h"
#include "shell/service.h"
#include "shell/startpage.h"

Cwm_Application theApp;

namespace {

// Written only by RequestStartupExit and ClearStartupExitRequest; InitInstance clears it first, so
// a request left from an earlier start-up does not end this one.
bool g_StartupExit = false;
int g_StartupExitCode = 0;

// The frame's title, icon and menu resource; menu "4" holds the English ids 4046 to 4067 of
// MenuCommandTable.
const char* const kMainTitle = "VALDRO";
const char* const kMainIcon = "VDRO";
const char* const kMainMenu = "4";

}  // namespace

// A second call before the flag is cleared replaces the earlier code.
void RequestStartupExit(int code) {
  g_StartupExit = true;
  g_StartupExitCode = code;
}
bool StartupExitRequested() { return g_StartupExit; }
int StartupExitCode() { return g_StartupExitCode; }
void ClearStartupExitRequest() {
  g_StartupExit = false;
  g_StartupExitCode = 0;
}

// ---- Menu commands -------------------------------------------------------------------------
const std::vector<MenuCommand>& MenuCommandTable() {
  // Built once, on the first call. The same run function appears once per menu under that menu's
  // own id. The ids 4021 and 4045 have no entry, so HandleMenuCommand answers false for them.
  static const std::vector<MenuCommand> table = {
      // Menu 2 (Norwegian).
      {4000, RunSetupDialog},
      {4001, ExitActiveWindow},
      {4002, RunCalculatorDialog},
      {4003, RunMolecularCalculatorDialog},
      {4004, RunBalanceDialog},
      {4005, RunThermochemistryDialog},
      {4006, RunElectrochemistryDialog},
      {4007, RunSolubilityProductDialog},
      {4008, RunWeakAcidBaseDialog},
      {4009, RunSpectroscopyDialog},
      {4010, RunFuncPlotDialog},
      {4011, RunMolecularViewerDialog},
      {4012, RunTernaryPlotDialog},
      {4013, RunBinaryPlotDialog},
      {4014, RunChemicalDatabaseDialog},
      {4015, RunDictionaryDialog},
      {4016, RunPeriodicTableDialog},
      {4017, RunIndicatorsDialog},
      {4018, RunConvertDialog},
      {4019, RunSolubilityChartDialog},
      {4020, RunGasEquationsDialog},
      // Menu 3 (the second Norwegian menu).
      {4022, RunSetupDialog},
      {4023, ExitActiveWindow},
      {4024, RunCalculatorDialog},
      {4025, RunMolecularCalculatorDialog},
      {4026, RunBalanceDialog},
      {4027, RunThermochemistryDialog},
      {4028, RunElectrochemistryDialog},
      {4029, RunSolubilityProductDialog},
      {4030, RunWeakAcidBaseDialog},
      {4031, RunConcCalcDialog},
      {4032, RunSpectroscopyDialog},
      {4033, RunFuncPlotDialog},
      {4034, RunMolecularViewerDialog},
      {4035, RunTernaryPlotDialog},
      {4036, RunBinaryPlotDialog},
      {4037, RunSolubilityCurvesDialog},
      {4038, RunDictionaryDialog},
      {4039, RunInorganicSearchDialog},
      {4040, RunPeriodicTableDialog},
      {4041, RunIndicatorsDialog},
      {4042, RunConvertDialog},
      {4043, RunSolubilityChartDialog},
      {4044, RunGasEquationsDialog},
      // Menu 4 (English).
      {4046, RunSetupDialog},
      {4047, ExitActiveWindow},
      {4048, RunCalculatorDialog},
      {4049, RunMolecularCalculatorDialog},
      {4050, RunBalanceDialog},
      {4051, RunThermochemistryDialog},
      {4052, RunElectrochemistryDialog},
      {4053, RunSolubilityProductDialog},
      {4054, RunWeakAcidBaseDialog},
      {4055, RunConcCalcDialog},
      {4056, RunSpectroscopyDialog},
      {4057, RunFuncPlotDialog},
      {4058, RunMolecularViewerDialog},
      {4059, RunTernaryPlotDialog},
      {4060, RunSolubilityCurvesDialog},
      {4061, RunDictionaryDialog},
      {4062, RunInorganicSearchDialog},
      {4063, RunPeriodicTableDialog},
      {4064, RunIndicatorsDialog},
      {4065, RunConvertDialog},
      {4066, RunSolubilityChartDialog},
      {4067, RunGasEquationsDialog},
  };
  return table;
}

bool HandleMenuCommand(int id) {
  // The help id is tested before the table, so it never reaches a run function.
  if (id == kHelpCommand) {
    OpenLocalManual();
    return true;
  }
  // A linear scan in which the first entry with the id wins; the run function's return value is
  // dropped.
  for (const MenuCommand& c : MenuCommandTable()) {
    if (c.id == id) {
      // The window that is active at this moment, possibly null, becomes the tool's parent.
      c.run(GetActiveWindowObject());
      return true;
    }
  }
  return false;
}

int ExitActiveWindow(VWindow* window) {
  // A null window does nothing and still answers 0.
  if (window) window->DestroyWindow();
  return 0;
}

bool SwitchMenuByName(VWindow* window, const std::string& name) {
  // Only a client form that the main frame holds right now is replaced by that frame; a child form
  // of any other frame, or a plain window, ends in false.
  VMainFrame* frame = dynamic_cast<VMainFrame*>(window);
  if (!frame) {
    // A client form stands for the frame that holds it.
    auto* form = dynamic_cast<VDialog*>(window);
    if (form && form->IsChildForm()) {
      VMainFrame* main = GetMainFrame();
      if (main && main->ClientForm() == form) frame = main;
    }
  }
  // Also false when the frame object exists but its window has already been destroyed.
  if (!frame || !frame->IsWindow()) return false;
  std::string key = name;
  // Only this converted copy is compared with the three aliases; the unconverted name is used for
  // every other resource lookup and in the message.
  ConvertCase(key, 0);
  std::string resource = name;
  // For example, "nonam2" becomes resource "3", while "5" is looked up as the resource "5".
  if (key == "NONAME")
    resource = "2";
  else if (key == "NONAM2")
    resource = "3";
  else if (key == "NONAM3")
    resource = "4";
  const MenuTemplate* menu = FindMenuTemplate(resource);
  // On a missing template, message 4002 names the menu and the frame's current menu is left in
  // place.
  if (!menu) {
    ShowResourceMessage(window, 4002, name.c_str(), MB_ICONINFORMATION);
    return false;
  }
  return frame->SetMenu(menu);
}

// ---- Main window ------------------------------------------------------------------------------
Cwm_MainBaseWnd::Cwm_MainBaseWnd() = default;
Cwm_MainBaseWnd::~Cwm_MainBaseWnd() {
  // The start page goes first; the frame must not hold it as its form then.
  if (startPage_ && ClientForm() == startPage_.get()) SetClientForm(nullptr);
}

bool Cwm_MainBaseWnd::RegisterMainWindowClass() { return true; }

bool Cwm_MainBaseWnd::CreateMainWindow(VWindow* /*parent*/) {
  RegisterMainWindowClass();
  // The result of RegisterMainWindowClass is ignored; a failed Create, or a window that does not
  // exist afterwards, gives message 4005 for "Main".
  if (!Create(kMainTitle, kMainIcon, FindMenuTemplate(kMainMenu)) || !IsWindow()) {
    ShowResourceMessage(GetActiveWindowObject(), 4005, "Main", MB_ICONINFORMATION);
    return false;
  }
  // The start page may have ended the start-up (unknown language): the
  // window is never shown then.
  if (StartupExitRequested()) return false;
  Show();
  return true;
}

void Cwm_MainBaseWnd::OnCreate() {
  // The start page is created before the base class's OnCreate runs.
  startPage_.reset(CreateStartPageView(this));
  VMainFrame::OnCreate();
}

void Cwm_MainBaseWnd::OnSetFocus() { VMainFrame::OnSetFocus(); }

// Key 0 is the client slot and four fixed keys are the bar slots. Any other key gives nullptr, so
// a GET for it answers 0 and a SET for it is ignored.
void** Cwm_MainBaseWnd::PaneSlot(int key) {
  switch (key) {
    case 0: return &keptClient_;
    case 10240: return &keptBars_[0];
    case 33280: return &keptBars_[1];
    case 5120: return &keptBars_[2];
    case 16640: return &keptBars_[3];
    default: return nullptr;
  }
}

intptr_t Cwm_MainBaseWnd::OnPrivateMessage(int operation, intptr_t argument) {
  switch (operation) {
    case PRIVMSG_GET_PANE: {
      // Only the low 16 bits select the slot; for example, the argument 0x12800 gives key 0x2800 =
      // 10240, which is keptBars_[0].
      const int key = static_cast<int>(argument & 0xFFFF);
      // While no client object has been stored, key 0 answers the frame's current client form
      // instead of null.
      if (key == 0 && !keptClient_) return reinterpret_cast<intptr_t>(ClientForm());
      void** slot = PaneSlot(key);
      return slot ? reinterpret_cast<intptr_t>(*slot) : 0;
    }
    case PRIVMSG_SET_PANE: {
      const auto* notice = reinterpret_cast<const PaneNotice*>(argument);
      // A null notice, or a notice whose key has no slot, changes nothing.
      if (notice) {
        if (void** slot = PaneSlot(notice->key)) *slot = notice->object;
      }
      return 0;
    }
    case PRIVMSG_LOAD_ACCELERATORS:
      // There are no accelerator tables among the resources; the number is
      // only remembered.
      accelerators_ = argument ? static_cast<int>(argument & 0xFFFF) : 0;
      return 0;
    case PRIVMSG_GET_BAR_ORDER: return barOrder_;
    default: return 0;
  }
}

Cwm_MainWnd* CreateMainFrame(VWindow* parent) {
  auto* frame = new Cwm_MainWnd();
  // Registered before its window exists, so GetMainFrame already answers this frame while the
  // window and the start page are being created.
  SetMainFrame(frame);
  frame->CreateMainWindow(parent);
  // The caller takes ownership; InitInstance holds it in main_.
  return frame;
}

// ---- Application --------------------------------------------------------------------------------
Cwm_BaseApplication::Cwm_BaseApplication() = default;
Cwm_BaseApplication::~Cwm_BaseApplication() = default;

bool Cwm_BaseApplication::InitApplication(int& argc, char** argv) {
  ::InitApplication(argc, argv);
  // Commands that nothing else handles go to the table lookup.
  SetApplicationCommandHandler([](int id) { return HandleMenuCommand(id); });
  return true;
}

bool Cwm_BaseApplication::InitInstance() {
  // Both are reset before the frame is made, because the start page may set the flag during
  // CreateMainFrame.
  ClearStartupExitRequest();
  exitCode_ = 0;
  main_.reset(CreateMainFrame(nullptr));
  if (StartupExitRequested() || !main_->IsWindow()) {
    // Without a main window there is nothing to run: end with a failure.
    // What was made of it goes now, while the platform still stands; left
    // to the end of the process, it would go after the platform's own
    // objects and take the process down with it.
    exitCode_ = StartupExitRequested() ? StartupExitCode() : 1;
    main_.reset();
    return false;
  }
  // Set only on a start-up that succeeded.
  helpFile_ = "VALDRO.HLP";
  return true;
}

int Cwm_BaseApplication::ExitInstance() {
  // Frees the frame, and with it the start page, before the code that Run stored is returned.
  main_.reset();
  helpFile_.clear();
  return exitCode_;
}

int Cwm_BaseApplication::Run() {
  // The message loop's result becomes the exit code that ExitInstance returns.
  exitCode_ = RunMessageLoop();
  return ExitInstance();
}

int Cwm_BaseApplication::OnHelpModeCommand(int /*id*/) { return 0; }

int Cwm_BaseApplication::SubclassDialogCtl3d(VWindow* /*window*/) { return 0; }
