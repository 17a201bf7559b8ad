// The windows of several tools that show a data file without editing it,
// with that file there but unreadable (a folder in its place): each says so
// once a window, in the read-error box with the reason and the file's name,
// however often it reads the file again, and shows nothing that would pass
// for the file's content (no empty search result, no missing-data message).
// One table over the tools, so this lives with the checks that link them all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "calculators/calculator.h"
#include "calculators/conscalc.h"
#include "calculators/molekylk.h"
#include "core/elements.h"
#include "database/searchin.h"
#include "dialogdriver.h"
#include "reactions/termodyn.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace {

struct UnreadableCase {
  const char* dialog;
  const char* english;    // the file under dats/datfiles/atomdata in the English face
  const char* norwegian;  // and in the Norwegian
  const char* caption;    // "" for the edition's caption of the face
  // What makes the window read the file again (twice over): a reload, a
  // drop-down, a search, a calculation.
  std::function<void(DialogDriver&)> readAgain;
  // What the window shows with the file unread.
  std::function<void(DialogDriver&, bool english)> check;
};

void Calculate(DialogDriver& d) {
  d.SetText(IDC_THERMO_EQUATION, "H2(g) + O2(g) > H2O(l)");
  d.Click(IDC_THERMO_CALCULATE);
}

const UnreadableCase kCases[] = {
    {"CALCULATOR", "clcconst.dat", "clcconst.dat", "", [](DialogDriver& d) { d.Activate(); },
     [](DialogDriver& d, bool) { EXPECT_EQ(d.Count(IDC_CALC_CONSTANTS), 0); }},
    // Reloaded as after the named-formula editor saved.
    {"MOLEKYLKALKULATOR", "enmolclc.dat", "nomolclc.dat", "",
     [](DialogDriver& d) {
       g_DataFileChanged = 1;
       d.Activate();
     },
     [](DialogDriver& d, bool) { EXPECT_EQ(d.Count(IDC_MOLEK_LIST), 0); }},
    {"CONSCALC", "concdens.dat", "concdens.dat", "", [](DialogDriver& d) { d.DropDown(IDC_CONC_SUBSTANCE); },
     [](DialogDriver& d, bool) { EXPECT_EQ(d.Count(IDC_CONC_SUBSTANCE), 0); }},
    {"SEARCHINORG1", "eninordb.dat", "eninordb.dat", "VALDRO",
     [](DialogDriver& d) {
       d.Focus(IDC_SIN_NAME);
       d.SetText(IDC_SIN_NAME, "Na");
       d.Click(IDC_SIN_SEARCH);
     },
     [](DialogDriver& d, bool english) {
       EXPECT_EQ(d.Count(IDC_SIN_LIST), 0);
       EXPECT_EQ(d.Text(IDC_SIN_RESULT), UnreadableFileText(english));
     }},
    {"TERMODYNAMIKK", "thermody.dat", "thermody.dat", "VALDRO", Calculate,
     [](DialogDriver& d, bool english) {
       // Not code 51, the compounds' data missing: the file was not read.
       EXPECT_EQ(d.Text(IDC_THERMO_BALANCED), UnreadableFileText(english));
       EXPECT_EQ(d.Text(IDC_THERMO_DH), "");
       EXPECT_EQ(d.Text(IDC_THERMO_TABLE), "");
       EXPECT_GT(d.Count(IDC_THERMO_LIST), 0);  // its equations are another file
     }},
};

}  // namespace

TEST(UnreadableListFile, EachWindowSaysItOnceWithTheFilesName) {
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> changed{g_DataFileChanged, 0};
  GlobalGuard<int> editorChanged{g_EditorDataChanged, 0};
  GlobalGuard<int> searchKey{g_CompoundSearchKey, 0};
  for (const UnreadableCase& c : kCases) {
    for (bool english : {true, false}) {
      const std::string file = english ? c.english : c.norwegian;
      SCOPED_TRACE(std::string(c.dialog) + (english ? " English" : " Norwegian"));
      g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
      TempDataFolder data("valdro-unreadable");
      data.CopyShippedData();
      std::filesystem::remove(data.Atomdata() / file);
      std::filesystem::create_directory(data.Atomdata() / file);

      DialogDriver d(c.dialog);
      ASSERT_TRUE(d.Ok());
      c.readAgain(d);
      c.readAgain(d);
      c.check(d, english);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text,
                ListReadFailedBoxText(english, FileFailure::NotAFile, "dats\\datfiles\\atomdata\\" + file));
      // It says what is true of a window that only reads the file.
      EXPECT_NE(d.MessageBoxes()[0].text.find(english ? "\nThe file is unchanged; nothing from it is shown.\n"
                                                      : "\nFilen er uendret; ingenting fra den vises.\n"),
                std::string::npos);
      EXPECT_EQ(d.MessageBoxes()[0].caption, *c.caption ? c.caption : EditionCaption(english));
    }
  }
}
