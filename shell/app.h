// The application object, the main window and the routing of the menu
// commands to the tools' run functions.
//
// The main window is a fixed-size frame titled "VALDRO" with the icon
// "VDRO"; its whole client area is the start page. It is created with the
// English menu (menu 4); the start page puts the menu of the configured
// language in on its first focus (menu 4 English, menu 2 Norwegian).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class Cwm_NONAMEClientDlg;

// ---- Main window ---------------------------------------------------------------------
class Cwm_MainBaseWnd : public VMainFrame {
 public:
  Cwm_MainBaseWnd();
  ~Cwm_MainBaseWnd() override;

  // Creates the frame with title, icon and menu 4, creates the start page
  // inside it (OnCreate) and, unless the start-up ended there, shows it.
  // false (after "Cannot create window Main") when the window cannot be
  // made; false without a message when the start page ended the start-up.
  virtual bool CreateMainWindow(VWindow* parent);
  // The window class of the system has nothing to register here; kept for
  // the shape of the start-up. Always true.
  virtual bool RegisterMainWindowClass();

  void OnCreate() override;
  void OnSetFocus() override;

  // The frame's side of the framework's private message.
  struct PaneNotice {
    void* object = nullptr;
    int key = 0;
  };
  // Operation (PRIVMSG_*) and argument: for PRIVMSG_GET_PANE the key in the
  // low 16 bits, for PRIVMSG_SET_PANE a PaneNotice*, for
  // PRIVMSG_LOAD_ACCELERATORS a resource number. Answers the kept object for
  // PRIVMSG_GET_PANE, the bar-order word for PRIVMSG_GET_BAR_ORDER, else 0.
  intptr_t OnPrivateMessage(int operation, intptr_t argument);
  int AcceleratorTable() const { return accelerators_; }

 private:
  void* keptClient_ = nullptr;
  void* keptBars_[4] = {nullptr, nullptr, nullptr, nullptr};  // top, bottom, left, right
  int barOrder_ = 0;
  int accelerators_ = 0;
  void** PaneSlot(int key);
  std::unique_ptr<Cwm_NONAMEClientDlg> startPage_;  // made in OnCreate
};

class Cwm_MainWnd : public Cwm_MainBaseWnd {};

// Constructs the main window object and creates its window with the given
// parent (none at start-up). Returns the object even when its window could
// not be made.
Cwm_MainWnd* CreateMainFrame(VWindow* parent);

// Puts another menu into the main window. "NONAME", "NONAM2" and "NONAM3"
// (any case) stand for menus 2, 3 and 4; any other name is a menu resource
// of that name. The window may be the main window or its client form.
// A missing menu shows "Cannot load menu " and the name; the old menu stays.
bool SwitchMenuByName(VWindow* window, const std::string& name);

// File > Exit: asks the window to destroy itself. Answers 0.
int ExitActiveWindow(VWindow* window);

// ---- Menu commands ---------------------------------------------------------------------
struct MenuCommand {
  int id;
  int (*run)(VWindow* parent);
};
// Every command of menus 2, 3 and 4 with the function its handler calls.
const std::vector<MenuCommand>& MenuCommandTable();
// The help command (F1): opens the local manual. There is no help engine.
constexpr int kHelpCommand = 0xE146;
// The handler of one menu command: calls its function with the window that
// is active now. false for an id that is no menu command.
bool HandleMenuCommand(int id);

// ---- Application -------------------------------------------------------------------------
class Cwm_BaseApplication {
 public:
  Cwm_BaseApplication();
  virtual ~Cwm_BaseApplication();

  // Creates the platform's application object (the numeric locale stays
  // "C") and makes this object the receiver of unhandled commands.
  virtual bool InitApplication(int& argc, char** argv);
  // Creates the main window with the start page. false when the start-up
  // ends here; the main window is then freed already and ExitCode() tells
  // the process's exit code.
  virtual bool InitInstance();
  // After the message loop: frees the main window and its start page and
  // gives the exit code.
  virtual int ExitInstance();
  // Runs the message loop, then ExitInstance.
  int Run();

  // Context help asks whether a command chosen in help mode is handled: no.
  virtual int OnHelpModeCommand(int id);
  // No 3-D controls library exists here: always 0.
  virtual int SubclassDialogCtl3d(VWindow* window);

  int ExitCode() const { return exitCode_; }
  Cwm_MainWnd* MainWindow() const { return main_.get(); }
  const std::string& HelpFilePath() const { return helpFile_; }

 private:
  std::unique_ptr<Cwm_MainWnd> main_;
  int exitCode_ = 0;
  std::string helpFile_;
};

class Cwm_Application : public Cwm_BaseApplication {};

extern Cwm_Application theApp;

// ---- Start-up failure ------------------------------------------------------------------
// Set by the start page when the start-up must end (an unknown language);
// the application then ends with this code before the main window shows.
void RequestStartupExit(int code);
bool StartupExitRequested();
int StartupExitCode();
void ClearStartupExitRequest();  // tests
