// The built program started as a user starts it: a process of its own on the
// headless platform, where a message box is answered with its first button.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "capturedoutput.h"
#include "sparsefile.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

// Runs the program in the folder and returns its wait status. One that is
// still running after a minute is killed, which the status then shows.
int RunProgramIn(const fs::path& folder) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) == 0 && ::setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0)
      ::execl(VALDRO_PROGRAM, VALDRO_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (child < 0) return -1;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status;
}

std::string ShippedSettings() {
  std::ifstream in(fs::path(VALDRO_DATS_DIR) / "chempar.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A start that the settings refuse (after its box) ends with status 1, not
// with a signal: the main window goes while the platform still stands.
TEST(ProgramTest, ARefusedStartEndsWithStatusOne) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& settings, const fs::path& elsewhere);
    const char* box;  // a piece of the box the start shows (on standard error, headless)
  };
  const Case cases[] = {
      {"a link that leads out of the data folder",
       [](const fs::path& settings, const fs::path& elsewhere) {
         std::ofstream(elsewhere, std::ios::binary) << ShippedSettings();
         fs::create_symlink(elsewhere, settings);
       },
       "SETTINGS NOT READ\n\nThe settings file dats\\chempar.dat could not be read:\na symbolic link on the way to "
       "the file may not be followed."},
      {"a folder of its name",
       [](const fs::path& settings, const fs::path&) { fs::create_directory(settings); },
       "SETTINGS NOT READ\n\nThe settings file dats\\chempar.dat could not be read:\na folder, pipe or device has "
       "the file's name."},
      {"a sparse file of 64 GiB",
       [](const fs::path& settings, const fs::path&) { MakeSparseFile(settings.string()); },
       "SETTINGS NOT READ\n\nThe settings file dats\\chempar.dat could not be read:\nthe file is larger than a "
       "data file can be (256 MiB) or than the memory holds."},
      {"an unknown language",
       [](const fs::path& settings, const fs::path&) {
         std::string bytes = ShippedSettings();
         const size_t line3 = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
         bytes.replace(line3, bytes.find("\r\n", line3) - line3, "99");
         std::ofstream(settings, std::ios::binary) << bytes;
       },
       "[message box] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder folder("program");
    TempDataFolder other("program-other");
    fs::create_directories(folder.Path() / "dats");
    c.make(folder.Path() / "dats" / "chempar.dat", other.Path() / "chempar.dat");
    CapturedOutput printed(CapturedOutput::kStderr);  // the program's, which inherits it
    const int status = RunProgramIn(folder.Path());
    EXPECT_NE(printed.Take().find(c.box), std::string::npos);
    EXPECT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}
