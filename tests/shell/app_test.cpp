// The application shell end to end, headless: the main window with its
// start page and menus, command routing to the tools, the language setting,
// the start-up timer, the settings dialog and the print-points dialog.
#include <cerrno>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "controlidprint.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/app.h"
#include "shell/chempara.h"
#include "fifo.h"
#include "sparsefile.h"
#include "shell/printopt.h"
#include "shell/recordeditor.h"
#include "shell/startpage.h"

namespace fs = std::filesystem;

namespace {

// The tool each menu command opens, by its dialog template ("" for Exit).
const std::map<int, std::string> kCommandTemplates = {
    {4000, "CHEMPARA"},
    {4001, ""},
    {4002, "CALCULATOR"},
    {4003, "MOLEKYLKALKULATOR"},
    {4004, "BALANSERE"},
    {4005, "TERMODYNAMIKK"},
    {4006, "REDOKS"},
    {4007, "SOLUPROD"},
    {4008, "SYREBASE"},
    {4009, "MASSSP"},
    {4010, "FUNCPLOT"},
    {4011, "MOLVIEW"},
    {4012, "TRIPLOT"},
    {4013, "BINARY"},
    {4014, "KJEMIKALIEDATABASE"},
    {4015, "ORDLISTE"},
    {4016, "PERIODESYSTEMET"},
    {4017, "INDIKATORER"},
    {4018, "CONVERT"},
    {4019, "SOLCHART"},
    {4020, "GASEQ1"},
    {4022, "CHEMPARA"},
    {4023, ""},
    {4024, "CALCULATOR"},
    {4025, "MOLEKYLKALKULATOR"},
    {4026, "BALANSERE"},
    {4027, "TERMODYNAMIKK"},
    {4028, "REDOKS"},
    {4029, "SOLUPROD"},
    {4030, "SYREBASE"},
    {4031, "CONSCALC"},
    {4032, "MASSSP"},
    {4033, "FUNCPLOT"},
    {4034, "MOLVIEW"},
    {4035, "TRIPLOT"},
    {4036, "BINARY"},
    {4037, "AQSOLU1"},
    {4038, "ORDLISTE"},
    {4039, "SEARCHINORG1"},
    {4040, "PERIODESYSTEMET"},
    {4041, "INDIKATORER"},
    {4042, "CONVERT"},
    {4043, "SOLCHART"},
    {4044, "GASEQ1"},
    {4046, "CHEMPARA"},
    {4047, ""},
    {4048, "CALCULATOR"},
    {4049, "MOLEKYLKALKULATOR"},
    {4050, "BALANSERE"},
    {4051, "TERMODYNAMIKK"},
    {4052, "REDOKS"},
    {4053, "SOLUPROD"},
    {4054, "SYREBASE"},
    {4055, "CONSCALC"},
    {4056, "MASSSP"},
    {4057, "FUNCPLOT"},
    {4058, "MOLVIEW"},
    {4059, "TRIPLOT"},
    {4060, "AQSOLU1"},
    {4061, "ORDLISTE"},
    {4062, "SEARCHINORG1"},
    {4063, "PERIODESYSTEMET"},
    {4064, "INDIKATORER"},
    {4065, "CONVERT"},
    {4066, "SOLCHART"},
    {4067, "GASEQ1"},
};

// The tool each start-page picture button opens.
const std::map<ControlId, std::string> kButtonTemplates = {
    {IDC_START_PERIODIC, "PERIODESYSTEMET"},
    {IDC_START_MOLCALC, "MOLEKYLKALKULATOR"},
    {IDC_START_BALANCE, "BALANSERE"},
    {IDC_START_THERMO, "TERMODYNAMIKK"},
    {IDC_START_REDOX, "REDOKS"},
    {IDC_START_ACID_BASE, "SYREBASE"},
    {IDC_START_SOLPROD, "SOLUPROD"},
    {IDC_START_CONCENTRATION, "CONSCALC"},
    {IDC_START_SPECTROSCOPY, "MASSSP"},
    {IDC_START_DICTIONARY, "ORDLISTE"},
    {IDC_START_CALCULATOR, "CALCULATOR"},
    {IDC_START_CONVERSIONS, "CONVERT"},
    {IDC_START_GAS, "GASEQ1"},
    {IDC_START_MOLVIEW, "MOLVIEW"},
    {IDC_START_TERNARY, "TRIPLOT"},
    {IDC_START_BINARY, "BINARY"},
    {IDC_START_FUNCPLOT, "FUNCPLOT"},
    {IDC_START_SOLUBILITY_CURVES, "AQSOLU1"},
    {IDC_START_SOLUBILITY_CHART, "SOLCHART"},
    {IDC_START_INORGANIC_SEARCH, "SEARCHINORG1"},
    {IDC_START_FTNMR, "FTNMRDLG"},
};

// The string-table text, then one blank and the name.
const char* const kCannotCreate = "Cannot create dialog box  ";

// Fixture for the shell tests. Each test gets a fresh application, a private copy of the settings
// file under a temporary folder, and hooks that record modal dialogs instead of running them and
// answer every message box with OK. A test calls Start to run InitInstance, and TearDown undoes it
// in the program's exit order.
class ShellTest : public ::testing::Test {
 protected:
  // Order matters. InitApplication comes first, and the data root is pointed at the folder only
  // after the settings file is copied in, so loading reads the copy. remove_all runs before the
  // copy because copy_file with default options fails when the target already exists, as it would
  // after an earlier run with the same process id.
  void SetUp() override {
    // Static storage keeps argc and argv valid after SetUp returns, for any code that holds on to
    // them.
    static char arg0[] = "test_shell";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    theApp.InitApplication(argc, argv);
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing one settings file.
    root_ = fs::temp_directory_path() / ("valdro_shell_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "dats");
    fs::copy_file(fs::path(VALDRO_DATS_DIR) / "chempar.dat", File());
    SetDataRoot(root_.string());
    ClearMessageBoxLog();
    opened_.clear();
    // The hook returns IDCANCEL at once, so each tool counts as opened without a dialog loop
    // running. The template names pile up in order for Opened to report.
    VDialog::SetModalHook([this](VDialog& d) {
      opened_.push_back(d.TemplateName());
      return IDCANCEL;
    });
    // Every message box is answered with OK and not shown. The tests still read what was asked
    // through MessageBoxLog.
    SetMessageBoxHook([](const MessageBoxCall&) { return IDOK; });
  }
  // This also runs by hand between cases, so it has to cope with a start that was refused (no main
  // window) and with a frame that a test already closed. That is why the window is destroyed only
  // when it still is one.
  void TearDown() override {
    // As at the program's exit: the window goes, then the objects are freed.
    if (Cwm_MainWnd* frame = theApp.MainWindow(); frame && frame->IsWindow()) frame->DestroyWindow();
    // The window is destroyed before ExitInstance frees the application's objects, as at a real
    // exit.
    theApp.ExitInstance();
    frame_ = nullptr;
    // Clears the global main-frame pointer so the next test's start does not see this test's freed
    // frame.
    SetMainFrame(nullptr);
    VDialog::SetModalHook(nullptr);
    SetMessageBoxHook(nullptr);
    // Puts the data root back before the folder it pointed at is deleted.
    SetDataRoot(".");
    fs::remove_all(root_);
  }

  fs::path File() const { return root_ / "dats" / "chempar.dat"; }
  // Replaces one 1-based line and writes the whole file back atomically. The line number must lie
  // between 1 and the file's line count. An ASSERT failure here returns only from this helper.
  void SetLine(int line, const std::string& value) {
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLines(File().string(), lines));
    lines[line - 1] = value;
    ASSERT_TRUE(WriteLinesAtomically(File().string(), lines));
  }
  // Uses EXPECT because an ASSERT cannot return from a function that returns a value. lines.at
  // throws when asked past the end, which fails the test instead of reading beyond the vector.
  std::string Line(int line) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadLines(File().string(), lines));
    return lines.at(line - 1);
  }
  bool Start() {
    // frame_ is taken even when the start is refused, so a test can check that no window was left
    // behind.
    bool ok = theApp.InitInstance();
    frame_ = theApp.MainWindow();
    return ok;
  }
  Cwm_NONAMEClientDlg* Page() const {
    // Null when there is no frame or no client form. dynamic_cast of a null ClientForm gives null
    // too.
    return frame_ ? dynamic_cast<Cwm_NONAMEClientDlg*>(frame_->ClientForm()) : nullptr;
  }
  // What the last action opened: a dialog that ran, or the report that it
  // could not be created.
  std::vector<std::string> Opened() const {
    // Dialogs that ran come first, then the names from the creation-failure boxes in log order.
    // For example, the box text "Cannot create dialog box  MOLVIEW" passes the starts-with test
    // (rfind at 0) and yields "MOLVIEW" once the 26 characters of the prefix are cut.
    std::vector<std::string> all = opened_;
    for (const MessageBoxCall& m : MessageBoxLog()) {
      if (m.text.rfind(kCannotCreate, 0) == 0)
        all.push_back(m.text.substr(std::string(kCannotCreate).size()));
    }
    return all;
  }
  // A refused start frees the main window, never shown, at once: left to
  // the end of the process it would go after the platform's own objects.
  void ExpectMainWindowFreed() {
    // A refused start must clear both the application's own pointer and the global main frame.
    EXPECT_EQ(theApp.MainWindow(), nullptr);
    EXPECT_EQ(GetMainFrame(), nullptr);
  }
  void Forget() {
    // Empties both sources that Opened reads, so the next check sees only the next action.
    opened_.clear();
    ClearMessageBoxLog();
  }

  fs::path root_;
  Cwm_MainWnd* frame_ = nullptr;
  std::vector<std::string> opened_;
};

// The third settings line holds the language code, and 44 gives the English texts checked here.
TEST_F(ShellTest, EnglishStartShowsTheEnglishPageAndMenu) {
  SetLine(3, "44");
  ASSERT_TRUE(Start());
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(frame_->GetWindowText(), "VALDRO");
  EXPECT_TRUE(frame_->IsWindowVisible());
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_TITLE), "VALDRO Studio");
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_PERIODIC_CAPTION), "   Periodic Table");
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_MANUAL_TEXT), "Online Manual,Tutorials,Problems and Solutions");
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_LOGGER_CAPTION), "Data Logger");
  // The start page chooses the menu when it gets focus, so both focus calls come before the menu
  // is read. The empty log at the end shows that the start raised no box.
  frame_->OnSetFocus();
  Page()->OnSetFocus();
  ASSERT_NE(frame_->CurrentMenu(), nullptr);
  EXPECT_EQ(frame_->CurrentMenu()->name, "4");
  EXPECT_EQ(frame_->MenuBarTexts(),
            (std::vector<std::string>{"File", "Calculate", "Analysis", "Plot/View", "Search", "Table"}));
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(ShellTest, NorwegianStartKeepsTemplateTextsAndPutsMenuTwo) {
  // 47 gives the Norwegian texts and menu "2" on first focus.
  SetLine(3, "47");
  ASSERT_TRUE(Start());
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_TITLE), " VALDRO Studie");
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_PERIODIC_CAPTION), "  Periodesystemet");
  frame_->OnSetFocus();
  Page()->OnSetFocus();
  ASSERT_NE(frame_->CurrentMenu(), nullptr);
  EXPECT_EQ(frame_->CurrentMenu()->name, "2");
  // The menu is switched only on the first focus.
  ASSERT_TRUE(SwitchMenuByName(frame_, "NONAM2"));
  Page()->OnSetFocus();
  EXPECT_EQ(frame_->CurrentMenu()->name, "3");
  // The FT-NMR window has one face, reached from the Norwegian page too.
  EXPECT_EQ(Page()->GetDlgItemText(IDC_START_FTNMR_CAPTION), "FT-NMR");
  Forget();
  // UserClick goes through the button's own click path, as a user's click would.
  Page()->GetDlgItem(IDC_START_FTNMR)->UserClick();
  EXPECT_EQ(Opened(), std::vector<std::string>{"FTNMRDLG"});
}

TEST_F(ShellTest, UnknownLanguageEndsTheStartWithAWriteError) {
  // 45 is neither of the two codes above. The start is refused with a nonzero exit code, one
  // write-error box, and no main window left.
  SetLine(3, "45");
  EXPECT_FALSE(Start());
  EXPECT_NE(theApp.ExitCode(), 0);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].caption, "VALDRO Studio");
  EXPECT_EQ(MessageBoxLog()[0].text,
            "                        WRITE ERROR  \n\nMost probably cause of error:\n\n"
            "  1) Write protected storage medium.\n  2) Zip-file has not been extracted "
            "correctly.\n  3) Missing sub-directories.");
  ExpectMainWindowFreed();
}

// A settings file that cannot be read leaves the language unknown: the start
// ends at once with the reason, and the file stays as it was. A pipe of its
// name is never waited on; a file far larger than any settings file (a
// sparse one of 64 GiB) is refused before it is read.
TEST_F(ShellTest, AnUnreadableSettingsFileEndsTheStartWithItsReason) {
  // make creates something at the settings path, and reason is the tail the box must end with.
  struct Case {
    bool (*make)(const std::string& path);
    const char* reason;
  };
  // MakePipe fits the pointer type directly. The captureless lambda converts to the same pointer
  // type for the sparse-file maker.
  const Case cases[] = {
      {MakePipe, "a folder, pipe or device has the file's name."},
      {[](const std::string& path) { return MakeSparseFile(path); },
       "the file is larger than a data file can be (256 MiB) or than the memory holds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // gtest already ran SetUp for the first case. Each later case restarts the fixture, which also
    // deletes the previous case's pipe or sparse file with the folder.
    if (&c != cases) {
      TearDown();  // the next start from the beginning
      SetUp();
    }
    ASSERT_TRUE(c.make(File().string()));
    // The file's identity is taken before the start so it can be checked afterwards that the
    // refused start left the file as it was.
    const auto before = FileIdentity(File().string());
    bool started = true;
    // Opening a pipe for reading blocks in POSIX until a writer comes. The start therefore runs
    // under EndsWithoutWaitingOn, and the assertion requires that helper to report the start
    // returned.
    ASSERT_TRUE(EndsWithoutWaitingOn(File().string(), [&] { started = Start(); }));
    EXPECT_FALSE(started);
    EXPECT_NE(theApp.ExitCode(), 0);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text,
              std::string("SETTINGS NOT READ\n\nThe settings file dats\\chempar.dat could not be read:\n") +
                  c.reason);
    EXPECT_EQ(FileIdentity(File().string()), before);
    ExpectMainWindowFreed();
  }
}

// Menu "4" is the English one and "2" and "3" are the Norwegian ones, as the start tests show.
TEST_F(ShellTest, MenusHoldTheirItemsWithTheirIds) {
  const MenuTemplate* en = FindMenuTemplate("4");
  const MenuTemplate* no = FindMenuTemplate("2");
  const MenuTemplate* no2 = FindMenuTemplate("3");
  ASSERT_TRUE(en && no && no2);
  // Collects only plain items, not popups or other kinds, keyed by id. An id used twice in one
  // menu would count once in these sizes.
  auto items = [](const MenuTemplate* m) {
    std::map<int, std::string> all;
    for (const auto& p : m->popups)
      for (const auto& i : p.children)
        if (i.kind == MenuItemTemplate::Item) all[i.id] = i.text;
    return all;
  };
  auto e = items(en), n = items(no), n2 = items(no2);
  EXPECT_EQ(e.size(), 22u);
  EXPECT_EQ(n.size(), 21u);
  EXPECT_EQ(n2.size(), 23u);
  // A doubled ampersand is compared as it is stored in the template.
  EXPECT_EQ(e[4055], "Conc. && Dilution Calculator");
  EXPECT_EQ(e[4057], "CurveFit Func.Plot DataLogger");
  EXPECT_EQ(n[4013], "Bin\xE6rt plott");
  EXPECT_EQ(n[4014], "Kjemikaliedatabase");
  EXPECT_EQ(n[4003], "Molekylkalkulator");
  EXPECT_EQ(n2[4037], "L\xF8selighetskurver && Beregn.");
  EXPECT_EQ(n2[4031], "Kons.&& Fortynningskalkulator");
  // Every item of every menu is a known command.
  for (const auto* m : {&e, &n, &n2})
    for (const auto& kv : *m) EXPECT_EQ(kCommandTemplates.count(kv.first), 1u) << kv.first;
  std::vector<std::string> bar;
  for (const auto& p : no->popups) bar.push_back(p.text);
  EXPECT_EQ(bar,
            (std::vector<std::string>{"Fil", "Beregne", "Analyse", "Plotte/Framvise", "S\xF8ke", "Tabell"}));
}

// A click that a dialog does not handle goes on to the menu commands, so a
// control whose id is a command's would run that command. Names each such
// control of every dialog template.
std::vector<std::string> ControlsWithCommandIds() {
  // The help command is added by hand because it is not taken from MenuCommandTable. Ids are
  // compared as numbers through ControlIdNumber. Each hit is reported as "NAME control N", and an
  // empty result means no clash.
  std::set<int> commands = {kHelpCommand};
  for (const MenuCommand& c : MenuCommandTable()) commands.insert(c.id);
  std::vector<std::string> found;
  for (const std::string& name : DialogTemplateNames())
    for (const ControlTemplate& c : FindDialogTemplate(name)->controls)
      if (commands.count(ControlIdNumber(c.id)))
        found.push_back(name + " control " + std::to_string(ControlIdNumber(c.id)));
  return found;
}

TEST(MenuIds, NoControlHasTheIdOfAMenuCommand) {
  // The real templates must be free of clashes before the check is tested against one planted on
  // purpose.
  EXPECT_EQ(ControlsWithCommandIds(), std::vector<std::string>{});
  // The check finds a control that takes a command's id, and only that one
  // (beside IDCANCEL, which no command takes).
  const std::string command = std::to_string(MenuCommandTable().front().id);
  // The planted template has two controls. One uses a command's id and the other uses 2, which
  // must not be reported.
  ASSERT_TRUE(
      RegisterDialogTemplateText("dialog CLASH\nrect 0 0 50 20\nstyle popup caption\n"
                                 "caption \"x\"\nfont 8 \"Helv\"\n"
                                 "control " +
                                 command +
                                 " button 0 0 20 10 \"a\"\n"
                                 "control 2 button 20 0 20 10 \"b\"\n"));
  EXPECT_EQ(ControlsWithCommandIds(), std::vector<std::string>{"CLASH control " + command});
  // Unregistered so that later tests searching all templates do not meet CLASH.
  UnregisterDialogTemplate("CLASH");
}

TEST_F(ShellTest, EveryMenuCommandOpensItsToolOnce) {
  ASSERT_TRUE(Start());
  // The three command blocks open the same tools, for example 4000, 4022 and 4046 all open
  // CHEMPARA. The Exit entries are skipped because they would close the frame mid-loop.
  for (const auto& kv : kCommandTemplates) {
    if (kv.second.empty()) continue;  // Exit
    Forget();
    frame_->TriggerMenuCommand(kv.first);
    // A single entry means exactly one dialog ran and no creation-failure box appeared.
    EXPECT_EQ(Opened(), std::vector<std::string>{kv.second}) << "command " << kv.first;
  }
}

TEST_F(ShellTest, EveryStartPageButtonOpensItsTool) {
  ASSERT_TRUE(Start());
  for (const auto& kv : kButtonTemplates) {
    Forget();
    VControl* button = Page()->GetDlgItem(kv.first);
    ASSERT_NE(button, nullptr) << kv.first;
    // A button must be visible before its click is counted as reaching its tool.
    EXPECT_TRUE(button->IsWindowVisible()) << kv.first;
    button->UserClick();
    EXPECT_EQ(Opened(), std::vector<std::string>{kv.second}) << "button " << kv.first;
  }
  // The FT-NMR caption shows with its button; the chemicals database stays
  // on the Norwegian menu only.
  EXPECT_TRUE(Page()->GetDlgItem(IDC_START_FTNMR_CAPTION)->IsWindowVisible());
  EXPECT_TRUE(Page()->GetDlgItem(IDC_START_FTNMR)->IsWindowEnabled());
  // The database button exists on the page but is hidden and disabled here, unlike the FT-NMR
  // button just checked.
  ASSERT_NE(Page()->GetDlgItem(IDC_START_DATABASE), nullptr);
  EXPECT_FALSE(Page()->GetDlgItem(IDC_START_DATABASE)->IsWindowVisible());
  EXPECT_FALSE(Page()->GetDlgItem(IDC_START_DATABASE)->IsWindowEnabled());
}

TEST_F(ShellTest, HelpThatCannotOpenTheManualNamesItsPath) {
  ASSERT_TRUE(Start());
  // Headless there is no desktop program to open anything: F1, the manual
  // link and the tutorials link each say where the manual is (or belongs).
  const fs::path manual = fs::absolute(
      root_ / "dats" /
      (g_LanguageCode == 47 ? "valdro-studie-brukermanual.html" : "valdro-studio-user-manual.html"));
  // An ASSERT in this lambda returns only from the lambda, so the test goes on to its next check.
  // The path is normalised before it is searched for in the box text.
  auto lastBoxNamesManual = [&](const char* what) {
    ASSERT_FALSE(MessageBoxLog().empty()) << what;
    const std::string& text = MessageBoxLog().back().text;
    EXPECT_NE(text.find(manual.lexically_normal().string()), std::string::npos) << what << ": " << text;
  };
  Forget();
  // F1 is sent before the manual file exists, so the box names where the manual belongs.
  EXPECT_TRUE(HandleMenuCommand(kHelpCommand));
  lastBoxNamesManual("F1 without a manual");
  // Once the manual is copied in, the links and OpenLocalManual still fail headless, and each box
  // must name the file's path.
  fs::copy_file(fs::path(VALDRO_DATS_DIR) / manual.filename(), manual);
  for (ControlId link : {IDC_START_MANUAL_LINK, IDC_START_TUTORIALS_LINK}) {
    Forget();
    Page()->GetDlgItem(link)->UserClick();
    lastBoxNamesManual(link == IDC_START_MANUAL_LINK ? "manual link" : "tutorials link");
  }
  Forget();
  EXPECT_FALSE(OpenLocalManual());
  lastBoxNamesManual("F1 with a manual");
}

TEST_F(ShellTest, ExitDestroysTheMainWindowAndSavesNothing) {
  // The file's raw bytes are read before the start so that any write at exit would show as a
  // difference.
  const std::string before = [&] {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_TRUE(Start());
  // Flips the value between 0 and 1, so the in-memory setting differs from the file and a save at
  // exit would change the file.
  g_CalcAngleMode = 1 - g_CalcAngleMode;
  // 4047 is an Exit entry of kCommandTemplates. After it the frame is no longer a window.
  frame_->TriggerMenuCommand(4047);
  EXPECT_FALSE(frame_->IsWindow());
  // Only the application objects remain to be freed, and the call returns 0.
  EXPECT_EQ(theApp.ExitInstance(), 0);
  EXPECT_EQ(theApp.MainWindow(), nullptr);  // freed with its start page
  std::ifstream in(File(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(ShellTest, StartTimerOpensThePeriodicTableOnlyForOne) {
  // 1, 2 and 0 are written to the thirtieth settings line, the start-up choice. Only 1 must open
  // the periodic table when the timer fires.
  for (int feature : {1, 2, 0}) {
    SCOPED_TRACE(feature);
    SetLine(30, std::to_string(feature));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Page()->HasTimer(START_TIMER_ID));
    Forget();
    Page()->OnTimer(START_TIMER_ID);
    // Firing kills the timer, so it fires once.
    EXPECT_FALSE(Page()->HasTimer(START_TIMER_ID));
    if (feature == 1)
      EXPECT_EQ(Opened(), std::vector<std::string>{"PERIODESYSTEMET"});
    else
      EXPECT_TRUE(Opened().empty());
    // Closes this round's window before the next Start.
    frame_->DestroyWindow();
  }
}

TEST_F(ShellTest, SwitchMenuByNameReportsAMissingMenu) {
  ASSERT_TRUE(Start());
  // The lower-case name is accepted and puts menu "4".
  ASSERT_TRUE(SwitchMenuByName(frame_, "nonam3"));
  // An unknown name returns false, keeps the current menu and gives one box, with two spaces
  // before the name.
  EXPECT_FALSE(SwitchMenuByName(frame_, "NOSUCHMENU"));
  EXPECT_EQ(frame_->CurrentMenu()->name, "4");
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, "Cannot load menu  NOSUCHMENU");
}

TEST_F(ShellTest, PrivateMessageKeepsPanesByKey) {
  ASSERT_TRUE(Start());
  // Key 0 returns the client form, with pointers passed as intptr_t.
  EXPECT_EQ(frame_->OnPrivateMessage(PRIVMSG_GET_PANE, 0), reinterpret_cast<intptr_t>(frame_->ClientForm()));
  int bar = 0;
  // A notice pairs a pointer with a key. Key 10240 is kept and returned by the next get, while key
  // 777 is not kept and its get returns 0.
  Cwm_MainBaseWnd::PaneNotice top{&bar, 10240};
  EXPECT_EQ(frame_->OnPrivateMessage(PRIVMSG_SET_PANE, reinterpret_cast<intptr_t>(&top)), 0);
  EXPECT_EQ(frame_->OnPrivateMessage(PRIVMSG_GET_PANE, 10240), reinterpret_cast<intptr_t>(&bar));
  Cwm_MainBaseWnd::PaneNotice other{&bar, 777};
  frame_->OnPrivateMessage(PRIVMSG_SET_PANE, reinterpret_cast<intptr_t>(&other));
  EXPECT_EQ(frame_->OnPrivateMessage(PRIVMSG_GET_PANE, 777), 0);
  EXPECT_EQ(frame_->OnPrivateMessage(PRIVMSG_GET_BAR_ORDER, 0), 0);
}

// ---- Settings dialog ---------------------------------------------------------------------------
class SetupDialogTest : public ShellTest {
 protected:
  // LoadSettings runs first so the dialog starts from the file as it is now. CreateForTest builds
  // the dialog without running it modally. make_unique builds a new dialog before the assignment
  // frees the old one.
  void Open() {
    LoadSettings();
    dlg_ = std::make_unique<Cwm_CHEMPARADlg>("CHEMPARA", nullptr);
    ASSERT_TRUE(dlg_->CreateForTest());
  }
  void Click(ControlId id, int times = 1) {
    for (int k = 0; k < times; ++k) dlg_->GetDlgItem(id)->UserClick();
  }
  // The dialog goes before the shell's teardown frees the application it depends on.
  void TearDown() override {
    dlg_.reset();
    ShellTest::TearDown();
  }
  std::unique_ptr<Cwm_CHEMPARADlg> dlg_;
};

TEST_F(SetupDialogTest, ArrowsKeepTheirBounds) {
  // Interval 9 and repeat count 29 sit close to their limits so the arrows hit them.
  SetLine(178, "9");
  SetLine(179, "29");
  Open();
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_INTERVAL), "9");
  // Three presses take the interval from 9 to 10, where it stops. Twelve presses down stop at 1.
  // The repeat count goes from 29 to 30 and then down to 0. Each press updates the global and the
  // field at once.
  Click(IDC_SETUP_INTERVAL_UP, 3);
  EXPECT_EQ(g_AlertIntervalSeconds, 10);
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_INTERVAL), "10");
  Click(IDC_SETUP_INTERVAL_DOWN, 12);
  EXPECT_EQ(g_AlertIntervalSeconds, 1);
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_INTERVAL), "1");
  Click(IDC_SETUP_REPEAT_UP, 3);
  EXPECT_EQ(g_AlertRepeatCount, 30);
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_REPEAT), "30");
  Click(IDC_SETUP_REPEAT_DOWN, 40);
  EXPECT_EQ(g_AlertRepeatCount, 0);
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_REPEAT), "0");
}

TEST_F(SetupDialogTest, StoredIntervalOutsideOneToTenIsBroughtIntoRange) {
  // On opening, a stored 0 or -3 is shown as 1 and 25 as 10. Each round reloads the file through
  // Open.
  for (const auto& c : {std::pair<const char*, const char*>{"0", "1"}, {"25", "10"}, {"-3", "1"}}) {
    SetLine(178, c.first);
    Open();
    EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_INTERVAL), c.second) << c.first;
  }
}

TEST_F(SetupDialogTest, SaveAllWritesEveryInMemorySetting) {
  SetLine(30, "1");
  Open();
  EXPECT_EQ(dlg_->IsDlgButtonChecked(IDC_SETUP_START_PERIODIC), 1);
  // Set straight in memory, as another tool would. Save-all must write these values and not the
  // file's old ones.
  g_CalcAngleMode = 1;  // changed by another tool since start-up
  g_GasSiUnits = 1;
  Click(IDC_SETUP_INTERVAL_UP);
  // Read after the press, because the arrow has already moved the interval.
  const int interval = g_AlertIntervalSeconds;
  Click(IDC_SETUP_SAVE_ALL);
  // The saved file holds 1 for the two globals set above, the new interval, the start-up choice,
  // and 44 as the language code.
  EXPECT_EQ(Line(190), "1");
  EXPECT_EQ(Line(238), "1");
  EXPECT_EQ(Line(178), std::to_string(interval));
  EXPECT_EQ(Line(30), "1");
  EXPECT_EQ(Line(3), "44");
}

TEST_F(SetupDialogTest, StartUpChoiceIsStoredAsButtonMinusHundred) {
  struct Case {
    const char* stored;
    ControlId checked;  // kNoControl: none
    const char* saved;
  } cases[] = {{"0", IDC_SETUP_START_NONE, "0"},
               {"-4", IDC_SETUP_START_NONE, "0"},
               {"13", IDC_SETUP_START_DICTIONARY, "13"},
               {"3", IDC_SETUP_START_BALANCE, "3"},
               // A value that matches no button is kept, not turned into 5.
               {"7", kNoControl, "7"}};
  // Each round rewrites the start-up line and reopens. Exactly one radio button is checked, or
  // none when the stored value matches none. A negative value is saved back as 0, and 7 is saved
  // as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetLine(30, c.stored);
    Open();
    for (ControlId id : {IDC_SETUP_START_PERIODIC, IDC_SETUP_START_DATABASE, IDC_SETUP_START_BALANCE,
                         IDC_SETUP_START_MOLCALC, IDC_SETUP_START_NONE, IDC_SETUP_START_THERMO,
                         IDC_SETUP_START_SOLPROD, IDC_SETUP_START_ACID_BASE, IDC_SETUP_START_DICTIONARY})
      EXPECT_EQ(dlg_->IsDlgButtonChecked(id), id == c.checked ? 1 : 0) << id;
    Click(IDC_SETUP_SAVE_ALL);
    EXPECT_EQ(Line(30), c.saved);
  }
}

TEST_F(SetupDialogTest, SaveAlertRereadsTheFileFirst) {
  // The file has interval 3, repeat 5 and 0 for the angle mode before the dialog opens.
  SetLine(178, "3");
  SetLine(179, "5");
  SetLine(190, "0");
  Open();
  // A change elsewhere is made in memory. The alert save rereads the file first, so this value
  // goes back to the file's 0 and is not written.
  g_CalcAngleMode = 1;           // an unsaved change elsewhere
  // Worked numbers: the interval goes from 3 up to 4 and the repeat count from 5 down to 4. Both
  // are saved, and the file's 0 for the angle mode stays.
  Click(IDC_SETUP_INTERVAL_UP);  // 4 seconds
  Click(IDC_SETUP_REPEAT_DOWN);  // 4 times
  Click(IDC_SETUP_SAVE_ALERT);
  EXPECT_EQ(g_CalcAngleMode, 0);
  EXPECT_EQ(Line(190), "0");
  EXPECT_EQ(Line(178), "4");
  EXPECT_EQ(Line(179), "4");
  EXPECT_EQ(g_AlertIntervalSeconds, 4);
}

// Two instances with the dialog open on the same file: the other one saves
// one audio number after this one showed them. Only a number the user
// changed here is this instance's; the other keeps what the file holds.
TEST_F(SetupDialogTest, SaveAlertKeepsTheNumberAnotherInstanceSaved) {
  struct Case {
    const char* what;
    // Worked case: the file has 3 and 3, this instance raises the interval to 4, and the other
    // writes repeat 4. The save keeps this instance's interval and the other's repeat, giving 4
    // and 4. Pressing up and then down is no change, so the other's value stays.
    int theirLine;                  // the other instance saves this line ...
    const char* theirValue;         // ... with this value
    std::vector<ControlId> clicks;  // this instance's arrows
    bool reopen;                    // the arrows were in an earlier opening of the dialog
    const char* interval;           // saved line 178
    const char* repeat;             // saved line 179
  } cases[] = {
      {"they save repeat 4, this one the interval", 179, "4", {IDC_SETUP_INTERVAL_UP}, false, "4", "4"},
      {"they save the interval, this one repeat", 178, "7", {IDC_SETUP_REPEAT_DOWN}, false, "7", "2"},
      {"both change repeat: this one's wins",
       179,
       "4",
       {IDC_SETUP_REPEAT_UP, IDC_SETUP_REPEAT_UP},
       false,
       "3",
       "5"},
      {"up and down again is no change",
       179,
       "4",
       {IDC_SETUP_REPEAT_UP, IDC_SETUP_REPEAT_DOWN},
       false,
       "3",
       "4"},
      {"no change at all", 179, "4", {}, false, "3", "4"},
      {"changed in an earlier opening", 178, "7", {IDC_SETUP_REPEAT_UP}, true, "7", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from 3 and 3, and Open reloads that as this instance's view.
    SetLine(178, "3");
    SetLine(179, "3");
    Open();
    for (ControlId id : c.clicks) Click(id);
    if (c.reopen) {
      // The dialog is rebuilt without LoadSettings, so it starts from the in-memory values the
      // first one left. The repeat count of 4 set there still counts as this instance's change.
      dlg_.reset();
      dlg_ = std::make_unique<Cwm_CHEMPARADlg>("CHEMPARA", nullptr);
      ASSERT_TRUE(dlg_->CreateForTest());
    }
    // The other instance's write lands after this dialog showed the numbers and before the save.
    SetLine(c.theirLine, c.theirValue);
    Click(IDC_SETUP_SAVE_ALERT);
    EXPECT_EQ(Line(178), c.interval);
    EXPECT_EQ(Line(179), c.repeat);
    // After the save the fields show what was stored, not what was typed or pressed.
    EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_INTERVAL), c.interval);
    EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_REPEAT), c.repeat);
  }
  // A save counts as the file's last word: the other instance's next change
  // to a number this one saved before stays at the next save.
  SetLine(179, "6");
  Click(IDC_SETUP_SAVE_ALERT);
  EXPECT_EQ(Line(179), "6");
  EXPECT_EQ(g_AlertRepeatCount, 6);
}

TEST_F(SetupDialogTest, SaveAlertStoresARepeatCountOfZeroToThirty) {
  // Typed repeat counts are clamped to 0 through 30 on save: 99 becomes 30, -4 becomes 0, and 17
  // is kept. The clamped value goes into both the file and the field.
  for (const auto& c : {std::pair<const char*, const char*>{"99", "30"}, {"-4", "0"}, {"17", "17"}}) {
    SCOPED_TRACE(c.first);
    Open();
    dlg_->SetDlgItemText(IDC_SETUP_REPEAT, c.first);
    Click(IDC_SETUP_SAVE_ALERT);
    EXPECT_EQ(Line(179), c.second);
    EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_REPEAT), c.second);
  }
}

TEST_F(SetupDialogTest, TogglesChangeMemoryOnly) {
  // These file values make the binary-thin box open checked and the best-quality box unchecked.
  SetLine(119, "0");
  SetLine(115, "1");
  SetLine(94, "0");
  Open();
  EXPECT_EQ(dlg_->IsDlgButtonChecked(IDC_SETUP_BINARY_THIN), 1);
  EXPECT_EQ(dlg_->IsDlgButtonChecked(IDC_SETUP_BEST_QUALITY), 0);
  Click(IDC_SETUP_BEST_QUALITY);
  Click(IDC_SETUP_BINARY_THIN);
  Click(IDC_SETUP_TERNARY_CONNECT);
  EXPECT_EQ(g_PrintQuality, 3);
  EXPECT_EQ(g_BinaryThinLineAll, 2);
  EXPECT_EQ(g_TernaryConnectAll, 1);
  EXPECT_EQ(Line(119), "0");
  Click(IDC_SETUP_BEST_QUALITY);
  Click(IDC_SETUP_BINARY_THIN);
  EXPECT_EQ(g_PrintQuality, 0);
  EXPECT_EQ(g_BinaryThinLineAll, 1);
}

TEST_F(SetupDialogTest, EnglishTextsAndFailedSave) {
  Open();
  EXPECT_EQ(dlg_->GetWindowText(), "VALDRO Studio - SETUP");
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_SAVE_ALL),
            "Save changes in settings/selections since the last start-up");
  EXPECT_EQ(dlg_->GetDlgItemText(IDC_SETUP_REPEAT_LABEL), "Repeat audio alert");
  const std::string before = Line(179);
  // The sync step fails with ENOSPC, so the atomic write cannot finish.
  g_FileSystemCalls.fsync = [](int) {  // the write fails
    errno = ENOSPC;
    return -1;
  };
  // Makes the in-memory repeat count differ from the file, so an unchanged file line shows that
  // nothing was written.
  g_AlertRepeatCount = 17;
  Forget();
  Click(IDC_SETUP_SAVE_ALL);
  // The real calls come back straight after the click, before the file is read or anything else
  // touches the disk.
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(Line(179), before);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  // The box gives the cause the writer found, not a guess.
  EXPECT_EQ(MessageBoxLog()[0].text,
            "SETTINGS NOT SAVED\n\nThe settings file dats\\chempar.dat could not be written:\n"
            "the disk is full.\nThe old settings file is unchanged.");
}

// The settings saved, then moved away by another program right after they
// took the file's place: the box says they were saved, under a heading
// that says so, in both faces.
TEST_F(SetupDialogTest, SettingsSavedThenMovedAwaySayTheyWereSaved) {
  struct Case {
    int language;
    const char* text;
  };
  const Case cases[] = {
      {44,
       "SETTINGS SAVED, BUT MOVED AWAY\n\nThe save was made, but another program moved the file away or "
       "removed it right after:\nits name no longer holds the save."},
      {47,
       "INNSTILLINGENE ER LAGRET, MEN FLYTTET BORT\n\nLagringen ble gjort, men et annet program flyttet eller "
       "fjernet filen like etter:\nnavnet holder ikke lenger det som ble lagret."},
  };
  // The file is read once. Each case rewrites it with its own language code in the third line
  // before opening the dialog.
  std::vector<std::string> settings;
  ASSERT_TRUE(ReadLines(File().string(), settings));
  for (const Case& t : cases) {
    SCOPED_TRACE(t.language);
    settings[2] = std::to_string(t.language);
    ASSERT_TRUE(WriteLinesAtomically(File().string(), settings));
    Open();
    // Calls the real exchange and, when it returns 0, unlinks the destination name at once. The
    // save succeeds, but nothing is left under the settings name.
    g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
      const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
      if (result == 0) ::unlinkat(toFolder, to, 0);
      return result;
    };
    g_AlertRepeatCount = 17;
    Forget();
    Click(IDC_SETUP_SAVE_ALL);
    // The real calls come back before the checks, and the box and the vanished file are checked
    // after.
    g_FileSystemCalls = DefaultFileSystemCalls();
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, t.text);
    EXPECT_FALSE(fs::exists(File()));
    // Frees this dialog before the next case opens a new one.
    dlg_.reset();
  }
  // Writes a settings file back under the name the hook emptied.
  ASSERT_TRUE(WriteLinesAtomically(File().string(), settings));
}

// ---- Print points ---------------------------------------------------------------------------------
TEST_F(ShellTest, PrintPointsShowAutomaticForZeroOrLess) {
  struct Case {
    int stored;
    const char* shown;
  } opening[] = {{0, "Automatisk"}, {-5, "Automatisk"}, {120, "120"}};
  for (const Case& c : opening) {
    g_PrintPointsX = c.stored;
    Cwm_PRINTOPTDlg dlg("PRINTOPT", nullptr);
    ASSERT_TRUE(dlg.CreateForTest());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PRINTOPT_POINTS), c.shown) << c.stored;
  }
  struct Typed {
    const char* text;
    int stored;
    const char* shown;
    const char* box;  // the refusal's last lines; "" for none
  } typed[] = {       // Not a whole number: refused, the count and the text kept.
               {"250 points", 7, "250 points",
                "Antall utskriftspunkter i X-retning: 250 points\nIkke et heltall: \"250points\"."},
               {"1e3", 7, "1e3",
                "Antall utskriftspunkter i X-retning: 1e3\nSkriv heltallet med sifre: 1000, ikke 1e3."},
               {"2,5", 7, "2,5", "Antall utskriftspunkter i X-retning: 2,5\nIkke et heltall: \"2,5\"."},
               {"0", 0, "Automatisk", ""},
               {"-5", -5, "Automatisk", ""},
               {"Automatisk", 0, "Automatisk", ""},
               {"", 0, "Automatisk", ""},
               {" +42", 42, "42", ""}};
  // The language is switched so the refusal texts are the Norwegian ones above, and it is put back
  // once the typed cases are done.
  const std::int32_t language = g_LanguageCode;
  g_LanguageCode = kLanguageNorwegian;
  g_PrintPointsX = 7;
  Cwm_PRINTOPTDlg dlg("PRINTOPT", nullptr);
  ASSERT_TRUE(dlg.CreateForTest());
  for (const Typed& t : typed) {
    ClearMessageBoxLog();
    dlg.GetDlgItem(IDC_PRINTOPT_POINTS)->UserSetText(t.text);
    // A kill-focus notice is what makes the dialog read the field, as when the user leaves it.
    dlg.OnCommand(IDC_PRINTOPT_POINTS, NOTIFY_KILLFOCUS);
    EXPECT_EQ(g_PrintPointsX, t.stored) << t.text;
    EXPECT_EQ(dlg.GetDlgItemText(IDC_PRINTOPT_POINTS), t.shown) << t.text;
    if (!*t.box) {
      EXPECT_TRUE(MessageBoxLog().empty()) << t.text;
      continue;
    }
    ASSERT_EQ(MessageBoxLog().size(), 1u) << t.text;
    // The box starts with the shared illegal-number text, then a blank line, then the case's
    // lines.
    EXPECT_EQ(MessageBoxLog()[0].text, IllegalNumberText(false) + "\n\n" + t.box);
  }
  ClearMessageBoxLog();
  g_LanguageCode = language;
  // Its default button (OK) is disabled: Enter ends nothing and so takes
  // nothing; leaving the field still stores it.
  dlg.GotoDlgCtrl(IDC_PRINTOPT_POINTS);
  dlg.GetDlgItem(IDC_PRINTOPT_POINTS)->UserSetText("250");
  // With OK disabled, Enter neither ends the dialog nor stores. The count stays at 42 from the
  // last typed case until focus moves to Close, which stores 250.
  dlg.PressEnter();
  EXPECT_FALSE(dlg.Ended());
  EXPECT_EQ(g_PrintPointsX, 42);
  EXPECT_EQ(dlg.GetDlgItemText(IDC_PRINTOPT_POINTS), "250");
  dlg.GotoDlgCtrl(IDC_CANCEL);  // the Close button
  EXPECT_EQ(g_PrintPointsX, 250);
}

TEST_F(ShellTest, RunFunctionsOfTheShellDialogsOpenThem) {
  // Each function runs its dialog modally through the recording hook, so the names arrive in call
  // order.
  RunSetupDialog(nullptr);
  RunPrintPointsDialog(nullptr);
  EXPECT_EQ(Opened(), (std::vector<std::string>{"CHEMPARA", "PRINTOPT"}));
}

// ---- A start page that cannot be created ------------------------------------------------------
TEST_F(ShellTest, MissingStartPageLeavesAWorkingFrameWithoutClient) {
  // The template text is read from the resources first so it can be registered again at the end.
  // The registry is shared by every test in the process.
  std::ifstream in(fs::path(VALDRO_DATS_DIR) / ".." / "resources" / "dialogs" / "CLIENT.dlg",
                   std::ios::binary);
  const std::string clientTemplate((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(clientTemplate.empty());
  // With no CLIENT template the start still succeeds. The frame lives without a client form, and
  // one box names the template that could not be created.
  UnregisterDialogTemplate("CLIENT");
  const bool started = Start();
  ASSERT_NE(frame_, nullptr);
  EXPECT_TRUE(started);
  EXPECT_TRUE(frame_->IsWindow());
  EXPECT_EQ(frame_->ClientForm(), nullptr);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, std::string(kCannotCreate) + "CLIENT");
  // The menu still works, and the frame ends as usual.
  frame_->OnSetFocus();
  Forget();
  frame_->TriggerMenuCommand(4063);
  EXPECT_EQ(Opened(), std::vector<std::string>{"PERIODESYSTEMET"});
  // The Exit entry still ends the frame with no start page.
  frame_->TriggerMenuCommand(4047);
  EXPECT_FALSE(frame_->IsWindow());
  // Registers the template again and checks it can be found, so later tests get their start page.
  ASSERT_TRUE(RegisterDialogTemplateText(clientTemplate));
  ASSERT_NE(FindDialogTemplate("CLIENT"), nullptr);
}

}  // namespace
