// VALDRO: the program. The application object creates the main window with
// the start page; the program ends when the main window goes.
#include "shell/app.h"

int main(int argc, char** argv) {
  theApp.InitApplication(argc, argv);
  if (!theApp.InitInstance()) return theApp.ExitCode();
  return theApp.Run();
}
