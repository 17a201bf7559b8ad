// The core's state lasts to the very end of the program: a static object of
// the program's that was made before the core's own statics (as the
// benchmarks' running program is) may name a data root, look names up, read,
// save and evaluate in its destructor, whatever the order in which the
// statics go at exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/errors.h"
#include "core/expr.h"
#include "core/settings.h"

namespace {

namespace fs = std::filesystem;

// Made before main, and so before every static the core makes on first use
// (the data root, a thread's kept folder reads); its file is linked before
// the core's, so it is made before the core's other statics too. It goes
// after all of them, and then does what it was given.
struct GoesLast {
  std::function<void()> atEnd;
  ~GoesLast() {
    if (atEnd) atEnd();
  }
} g_GoesLast;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The child uses the core first (so its statics are made), then leaves the
// last use to the end of its exit; under the sanitizers a use of anything
// already destroyed ends it with their report instead of 0. What it wrote
// at the end tells that the end ran whole.
TEST(CoreAtExitTest, AStaticsDestructorUsesTheCoreAfterEveryOtherStaticIsGone) {
  std::string pattern = (fs::temp_directory_path() / "valdro-exit-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directory(root / "dats");
  EXPECT_EXIT(
      {
        SetDataRoot(root.string());
        {
          const SharedFolderReads reads;
          DataPath("dats\\chempar.dat");
        }
        LoadSettings();
        FormatErrorMessage(1);
        double value = 0;
        int assignment = 0;
        ExprEvaluate("1+1", value, assignment);
        g_GoesLast.atEnd = [root] {
          SetDataRoot(".");
          SetDataRoot(root.string());
          std::vector<std::string> lines;
          {
            const SharedFolderReads reads;
            ReadLines(DataPath("dats\\MISSING.DAT"), lines);
            FormatErrorMessage(2);
            lines.push_back(g_ErrorMessage);
            double sum = 0;
            int assigned = 0;
            ExprEvaluate("2+3", sum, assigned);
            lines.push_back(std::to_string(static_cast<int>(sum)));
            g_SpectroFormula = "H2O";
            SaveSettings();
          }
          WriteLinesAtomically(DataPath("dats\\at-exit.dat"), lines);
          SetDataRoot(".");
        };
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  FormatErrorMessage(2);
  EXPECT_EQ(Slurp(root / "dats" / "at-exit.dat"), g_ErrorMessage + "\r\n5\r\n");
  EXPECT_TRUE(fs::exists(root / "dats" / "chempar.dat"));
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
