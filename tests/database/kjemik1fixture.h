// The chemicals database window's test fixture: a small database of two
// files written by the test, the settings the window reads held, and what
// the window's tests ask of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chemdbfixture.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "database/formelin.h"
#include "database/kjemik1.h"
#include "dialogdriver.h"
#include "fifo.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "readfault.h"
#include "shell/recordeditor.h"
#include "sortedlistmodel.h"
#include "sparsefile.h"
#include "tooltest.h"

namespace fs = std::filesystem;
using namespace chemdbfixture;

constexpr ControlId kMessage = IDC_KDB_MESSAGE;
constexpr ControlId kRecordPos = IDC_KDB_RECORD_POSITION;
constexpr ControlId kFilePos = IDC_KDB_FILE_POSITION;
constexpr ControlId kOdour = IDC_KDB_ODOUR;  // "Lukt", line 27
const std::string kGone = "POSTEN FINNES IKKE LENGER UNDER DETTE NAVNET";
const std::string kFirstFile = "\n\ndats\\kjemdb\\first04.dat";

class ChemDbWindowTest : public ::testing::Test {
 protected:
  ChemDbWindowTest() {
    WriteList(folder_.Path());
    WriteFile(
        First(),
        Database(
            {Record({{3, "NATRIUMKLORID"}, {5, "7647-14-5"}, {8, "NaCl"}, {84, "20"}, {54, "801"}},
                    "Ikke farlig|R1|"),
             // Lines 9 and 84 have no field in the window: an edit keeps them.
             Record(
                 {{3, "ETANOL"}, {5, "64-17-5"}, {8, "C2H6O"}, {9, "ETYLALKOHOL"}, {54, "-114"}, {84, "25"}}),
             Record({{3, "ACETON"}, {5, "67-64-1"}, {8, "C3H6O"}, {54, "-95"}}, "|||||||||\a|")}));
    WriteFile(Second(), Database({Record({{3, "SVOVELSYRE"}, {8, "H2SO4"}, {54, "10"}}),
                                  Record({{3, "FEIL"}, {8, "Xx2"}})}));
  }
  ~ChemDbWindowTest() override {
    if (g_FormulaInfoWindow) g_FormulaInfoWindow->DestroyWindow();
    ProcessPendingEvents();
  }
  fs::path First() const { return folder_.Path() / "dats/kjemdb/first04.dat"; }
  fs::path Second() const { return folder_.Path() / "dats/kjemdb/second04.dat"; }

  static std::string Position(DialogDriver& d) { return d.Text(kRecordPos); }
  Cwm_KjemikaliedatabaseDlg& Window(DialogDriver& d) { return d.As<Cwm_KjemikaliedatabaseDlg>(); }
  static std::string FileBytes(const fs::path& path) {
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    return bytes;
  }
  std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    ReadLines(path.string(), lines);
    return lines;
  }
  // The name line of every record of a database file.
  std::vector<std::string> Names(const fs::path& path) {
    const std::vector<std::string> lines = Lines(path);
    std::vector<std::string> names;
    for (std::size_t first = 0; first + kChemRecordLines <= lines.size(); first += kChemRecordLines)
      names.push_back(lines[first + CHEM_NAME - 1]);
    return names;
  }
  static bool InList(DialogDriver& d, ControlId id, const std::string& text) {
    const auto items = d.Items(id);
    return std::find(items.begin(), items.end(), text) != items.end();
  }
  // The box this window shows after FILE CHANGED when the record on show is
  // still in the file: what is true of this window, which has no list of
  // records, and whose changed fields keep the typing.
  static void ExpectFileChangedBox(const MessageBoxCall& box) {
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "FILEN ER ENDRET");
    EXPECT_NE(box.text.find("Ingenting ble lagret."), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Feltene du endret, viser det du skrev"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("listen"), std::string::npos) << box.text;
  }
  // The last box's first line.
  static std::string LastBoxTitle(DialogDriver& d) {
    if (d.MessageBoxes().empty()) return "";
    const std::string& text = d.MessageBoxes().back().text;
    return text.substr(0, text.find('\n'));
  }

  TempDataFolder folder_{"valdro-chemdbwin"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, 47};
  GlobalGuard<float> tolerance_{g_ChemDbTolerance, 1.1f};
  GlobalGuard<int> line_{g_ChemDbDefaultSearchLine, 8};
  GlobalGuard<int> exact_{g_ChemDbExactSearch, 0};
  GlobalGuard<int> mode_{g_ChemDbFormulaSearchMode, 0};
  GlobalGuard<int> warnings_{g_ChemDbNoWarnings, 0};
  GlobalGuard<signed char> after_{g_ChemDbInsertAfter, 1};
  GlobalGuard<signed char> auto_{g_ChemDbAutoFormulaMass, 1};
  GlobalGuard<int> property1_{g_ChemDbProperty1, 0};
  GlobalGuard<int> property2_{g_ChemDbProperty2, 0};
};

// What a classmate does right after the program wrote p: removes it, or
// moves it away to "moved" beside it.
inline void MoveAwayOrRemove(const fs::path& p, bool remove) {
  if (remove)
    fs::remove(p);
  else
    fs::rename(p, p.parent_path() / "moved");
}
