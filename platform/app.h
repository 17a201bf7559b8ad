// Process-wide services of the platform layer: the application object and
// message loop, command routing to the application, message boxes, cursors,
// clipboard, printing and file dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/types.h"

class VDialog;
class VWindow;
class VMainFrame;

// ---- Application ------------------------------------------------------------
// Creates the application object once (later calls do nothing) and holds the
// numeric locale at "C" for the whole process, also after the application
// object exists. Fonts come from Liberation.
void InitApplication(int& argc, char** argv);
// For tests and tools that need the layer without a command line.
void EnsureApplication();
int RunMessageLoop();  // until QuitMessageLoop or the main window goes
void QuitMessageLoop(int code);
void ProcessPendingEvents();  // runs what is queued (tests)
bool IsHeadless();            // offscreen or minimal platform

// Commands that no window handled go here (the application object's table).
void SetApplicationCommandHandler(std::function<bool(int id)> handler);
bool RouteApplicationCommand(int id);

VMainFrame* GetMainFrame();
void SetMainFrame(VMainFrame* frame);
// The active window: the top dialog, else the main frame (may be null).
VWindow* GetActiveWindowObject();

// ---- Screen ----------------------------------------------------------------------
// The size of the primary screen in pixels. A size set for tests answers
// instead; {0, 0} gives the real screen back.
VSize GetScreenSize();
void SetScreenSizeForTests(VSize size);

// ---- Message boxes ------------------------------------------------------------
// The answer is IDOK, IDCANCEL, IDYES or IDNO. Asked for during a paint, the
// box is queued until after the paint and IDOK is answered at once. With no
// hook on a headless platform nothing is shown: the call is logged and the
// first button's answer returned. The buttons read "Ja", "Nei", "OK" and
// "Avbryt" when g_LanguageCode is Norwegian, the desktop's texts otherwise.
int ShowMessageBox(VWindow* owner, const std::string& text, const std::string& caption, unsigned flags);
struct MessageBoxCall {
  std::string text;  // Windows-1252
  std::string caption;
  unsigned flags = 0;
  // The text the box shows, in UTF-8: text itself, unless the box quotes a
  // field whose typing Windows-1252 could not hold (below).
  std::string shown;
};
// A box whose text quotes what the user typed into control id of dialog:
// the field's text as read (a '?' for each character Windows-1252 has no
// byte for), whole or with its blanks left out, and cut to its first 20 or
// more characters. The box shows those quotes with the characters typed (a
// Greek alpha typed before "-Fe2O3" is quoted as typed, not as "?-Fe2O3");
// the rest of text is shown as it stands. Otherwise as ShowMessageBox.
int ShowMessageBoxQuotingField(VDialog* dialog, ControlId id, const std::string& text,
                               const std::string& caption, unsigned flags);
void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook);
const std::vector<MessageBoxCall>& MessageBoxLog();  // every box asked for
void ClearMessageBoxLog();
// Tests: with no hook, the real box is shown on a headless platform too.
void SetRealMessageBoxesForTests(bool real);
bool IsPainting();       // a paint is in progress
void MessageBeep();      // the warning sound
int MessageBeepCount();  // beeps asked for since the program started (tests)

// ---- Waiting ---------------------------------------------------------------------
// Blocks the calling thread for that long. A hook (tests) is told the
// milliseconds instead and the call returns at once.
void WaitMilliseconds(int milliseconds);
void SetWaitHook(std::function<void(int milliseconds)> hook);

// ---- Cursors --------------------------------------------------------------------
enum class VCursor { Arrow, Wait, Cross, IBeam, SizeAll, Hand };
void SetCursorShape(VCursor c);  // until the next SetCursorShape
VCursor CurrentCursorShape();
void SetCursorPos(int x, int y);  // screen pixels
VPoint GetCursorPos();

// ---- Clipboard ------------------------------------------------------------------
bool SetClipboardText(const std::string& text);  // Windows-1252 in
std::string GetClipboardText();
bool SetClipboardImage(const VBitmap& image);
bool GetClipboardImage(VBitmap* image);

// ---- Printing ---------------------------------------------------------------------
// Prints one page to the default printer without a dialog. The picture fills
// the page width with its proportions kept, unless it would then be taller
// than the page: it is then stretched to the page height, or, with
// keepProportions, made as high as the page and proportionally narrower.
// PrintBitmapToPdf writes the same page into a PDF file (tests).
enum class PrintOutcome { Printed, NoPrinter, Failed };
PrintOutcome PrintBitmap(const VBitmap& image, const std::string& docName, bool keepProportions = false);
bool PrintBitmapToPdf(const VBitmap& image, const std::string& docName, const std::string& pdfPath);
// The printed size of a picture on a page of that many pixels.
VSize PrintedPictureSize(VSize picture, VSize page, bool keepProportions = false);
// A hook (tests) takes every PrintBitmap instead of the printer: it receives
// the picture and the document name and answers as the printer would
// (NoPrinter when there is none). nullptr gives the printer back.
void SetPrintHook(std::function<PrintOutcome(const VBitmap& image, const std::string& docName)> hook);

// ---- File dialogs -----------------------------------------------------------------
// filter: "Data files (*.dat)|*.dat|All files (*.*)|*.*". false when cancelled.
// A hook (tests) answers instead of the dialog: it gets the title and gives
// the path, or false for cancel.
bool GetOpenFileNameDialog(VWindow* owner, const std::string& title, const std::string& filter,
                           const std::string& initialDir, std::string* path);
bool GetSaveFileNameDialog(VWindow* owner, const std::string& title, const std::string& filter,
                           const std::string& initialDir, std::string* path);
void SetFileDialogHook(std::function<bool(const std::string& title, std::string* path)> hook);

// ---- Shell ---------------------------------------------------------------------------
// Opens a web address or a local file with the desktop's default program;
// false when that fails.
bool OpenWithDesktop(const std::string& urlOrPath);
