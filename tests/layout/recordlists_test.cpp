// Every record list of every tool, in both languages: each shipped record,
// fetched (a click and a double click on its entry, as the user does) and
// saved back unchanged with Replace, leaves its data file byte for byte as
// it was, its list as it was and every field showing what the fetch showed.
// The walk runs over a copy of the shipped data folder. One table over the
// tools, so this lives with the checks that link them all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "binaryplot/binary.h"
#include "calculators/conscalc.h"
#include "calculators/consdens.h"
#include "calculators/molclc2.h"
#include "core/elements.h"
#include "core/settings.h"
#include "database/ordliste.h"
#include "database/search1.h"
#include "dialogdriver.h"
#include "equilibria/aqsolu2.h"
#include "equilibria/soluprod.h"
#include "equilibria/syrekons.h"
#include "funcplot/funcplot.h"
#include "reactions/balanser.h"
#include "reactions/redoxdat.h"
#include "reactions/termodat.h"
#include "reactions/termodyn.h"
#include "shell/recordfile.h"
#include "spectroscopy/massirda.h"
#include "spectroscopy/massmsda.h"
#include "spectroscopy/massnmr.h"
#include "spectroscopy/masssp.h"
#include "ternaryplot/triplot.h"
#include "tooltest.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first line where two files part, both sides shown.
std::string FirstDifference(const std::string& was, const std::string& now) {
  size_t at = 0, line = 1;
  while (at < was.size() && at < now.size() && was[at] == now[at]) {
    if (was[at] == '\n') ++line;
    ++at;
  }
  auto lineAt = [](const std::string& s, size_t p) {
    size_t start = s.rfind('\n', p == 0 ? 0 : p - 1);
    start = start == std::string::npos || p == 0 ? 0 : start + 1;
    return s.substr(start, s.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + ": was \"" + lineAt(was, at) + "\", now \"" + lineAt(now, at) +
         "\"";
}

struct RecordList {
  const char* dialog;
  const char* english;  // its file under dats/datfiles/atomdata in the English face
  const char* norwegian;
  ControlId list, replace;
  int spectroKind;  // g_SpectroReferenceKind for the window (0: not used)
  // Keys whose save asks a Yes/No question that Yes answers by saving the
  // record as it stands (the thermochemical data's comments).
  bool (*asksYes)(const std::string& key);
  // A result computed from the file, the same before and after the walk
  // (nullptr: the bytes say it all).
  std::string (*result)();
};

bool IsThermoComment(const std::string& key) { return !key.empty() && key[0] == '"'; }

// 2 H2 + O2 -> 2 H2O with the tool's own (satp) option: the (satp) records.
std::string SatpWaterEnthalpy() {
  GlobalGuard<int> satp{g_SatpAddOption, 1};
  DialogDriver tool("TERMODYNAMIKK");
  tool.SetText(IDC_THERMO_EQUATION, "H2+O2>H2O");
  tool.Click(IDC_THERMO_CALCULATE);
  return tool.Text(IDC_THERMO_BALANCED) + " | " + tool.Text(IDC_THERMO_DH);
}

const RecordList kLists[] = {
    {"BALANSERE", "enbaltxt.dat", "nobaltxt.dat", IDC_BAL_LIST, IDC_BAL_REPLACE, 0, nullptr, nullptr},
    {"TERMODYNAMIKK", "thermequ.dat", "thermequ.dat", IDC_THERMO_LIST, IDC_THERMO_REPLACE, 0, nullptr,
     nullptr},
    {"TERMODATA", "thermody.dat", "thermody.dat", IDC_TDAT_LIST, IDC_TDAT_REPLACE, 0, IsThermoComment,
     SatpWaterEnthalpy},
    {"REDOXDAT", "redox.dat", "redox.dat", IDC_RDD_LIST, IDC_RDD_REPLACE, 0, nullptr, nullptr},
    {"MOLCLC2", "enmolclc.dat", "nomolclc.dat", IDC_MOLCLC2_LIST, IDC_MOLCLC2_REPLACE, 0, nullptr, nullptr},
    {"CONSCALC", "conctxt.dat", "conctxt.dat", IDC_CONC_COMMENT_LIST, IDC_CONC_REPLACE, 0, nullptr, nullptr},
    {"CONSDENS", "concdens.dat", "concdens.dat", IDC_CONSDENS_LIST, IDC_CONSDENS_REPLACE, 0, nullptr,
     nullptr},
    {"MASSNMR", "enhnmr.dat", "nohnmr.dat", IDC_MNM_LIST, IDC_MNM_REPLACE, 3, nullptr, nullptr},
    {"MASSNMR", "encnmr.dat", "nocnmr.dat", IDC_MNM_LIST, IDC_MNM_REPLACE, 4, nullptr, nullptr},
    {"MASSSP", "spectral.dat", "spectral.dat", IDC_MSP_LIST, IDC_MSP_REPLACE, 0, nullptr, nullptr},
    {"MASSMSDAT", "enmsfrag.dat", "nomsfrag.dat", IDC_MMS_LIST, IDC_MMS_REPLACE, 0, nullptr, nullptr},
    {"MASSIRDAT", "enirdata.dat", "noirdata.dat", IDC_MIR_LIST, IDC_MIR_REPLACE, 0, nullptr, nullptr},
    {"AQSOLU2", "enaqsol.dat", "enaqsol.dat", IDC_AQ2_LIST, IDC_AQ2_REPLACE, 0, nullptr, nullptr},
    {"SYREKONST", "acconst.dat", "acconst.dat", IDC_AK_LIST, IDC_AK_REPLACE, 0, nullptr, nullptr},
    {"SOLUDATA", "solprod.dat", "solprod.dat", IDC_SPD_LIST, IDC_SPD_REPLACE, 0, nullptr, nullptr},
    {"FUNCPLOT", "enplot.dat", "noplot.dat", IDC_FP_PLOT_LIST, IDC_FP_REPLACE_PLOT, 0, nullptr, nullptr},
    {"BINARY", "enbiplot.dat", "nobiplot.dat", IDC_BP_EXPERIMENTS, IDC_BP_REPLACE, 0, nullptr, nullptr},
    {"TRIPLOT", "entrplot.dat", "notrplot.dat", IDC_TP_EXPERIMENTS, IDC_TP_REPLACE, 0, nullptr, nullptr},
    {"ORDLISTE", "enoliste.dat", "nooliste.dat", IDC_ORD_LIST, IDC_ORD_REPLACE, 0, nullptr, nullptr},
    {"SEARCHINO2", "eninordb.dat", "eninordb.dat", IDC_SI2_LIST, IDC_SI2_REPLACE, 0, nullptr, nullptr},
};

// What the window's edit fields show.
std::vector<std::string> EditTexts(DialogDriver& d) {
  std::vector<std::string> texts;
  for (VControl* c : d.Dialog().Controls())
    if (c->Kind() == ControlKind::Edit) texts.push_back(c->GetWindowText());
  return texts;
}

// The language on line 3 of the data folder's settings file, which the
// plots read when they open.
void WriteLanguage(const fs::path& settings, int code) {
  std::string text = Slurp(settings);
  const size_t first = text.find('\n'), second = text.find('\n', first + 1);
  const size_t end = text.find('\r', second + 1);
  text.replace(second + 1, end - second - 1, std::to_string(code));
  std::ofstream(settings, std::ios::binary) << text;
}

// The file's identity: a save puts a new file in its place.
ino_t FileId(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string BoxesSaid(const DialogDriver& d) {
  std::string said;
  for (const MessageBoxCall& box : d.MessageBoxes()) said += "[" + box.caption + "] " + box.text + "\n";
  return said;
}

}  // namespace

TEST(RecordLists, EveryShippedRecordReplacedUnchangedLeavesItsFileByteForByte) {
  // The (satp) sums as published: twice the standard enthalpy of formation
  // of liquid water, 2 x -285.83 kJ.
  {
    TempDataFolder data("valdro-recordlists");
    data.CopyShippedData();
    EXPECT_EQ(SatpWaterEnthalpy(), "2H2(satp) + O2(satp) = 2H2O(satp) + 571.66kJ | -571.66 kJ");
  }
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> changed{g_DataFileChanged, 0};
  GlobalGuard<int> kind{g_SpectroReferenceKind, 3};
  TempDataFolder data("valdro-recordlists");
  data.CopyShippedData();
  for (const RecordList& l : kLists) {
    for (bool english : {true, false}) {
      const fs::path path = data.Atomdata() / (english ? l.english : l.norwegian);
      SCOPED_TRACE(std::string(l.dialog) + " " + path.filename().string() +
                   (english ? " English" : " Norwegian"));
      g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
      WriteLanguage(data.Path() / "dats" / "chempar.dat", g_LanguageCode);
      if (l.spectroKind) g_SpectroReferenceKind = l.spectroKind;
      const std::string shipped = Slurp(path);
      ASSERT_FALSE(shipped.empty());
      const std::string result = l.result ? l.result() : std::string();
      auto d = std::make_unique<DialogDriver>(l.dialog);
      ASSERT_TRUE(d->Ok());
      const std::vector<std::string> keys = d->Items(l.list);
      ASSERT_GT(keys.size(), 0u);
      EXPECT_TRUE(d->MessageBoxes().empty()) << BoxesSaid(*d);
      for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i) + " \"" + keys[i] + "\"");
        d->ClearMessageBoxes();
        d->Select(l.list, i);
        d->DoubleClick(l.list, i);
        const std::vector<std::string> shown = EditTexts(*d);
        EXPECT_TRUE(d->MessageBoxes().empty()) << "on fetching: " << BoxesSaid(*d);
        d->ClearMessageBoxes();
        const bool asks = l.asksYes && l.asksYes(keys[i]);
        if (asks) d->AnswerMessageBoxes({IDYES});
        const ino_t before = FileId(path);
        d->Click(l.replace);
        EXPECT_NE(FileId(path), before) << "no save was made";
        if (asks) {
          EXPECT_EQ(d->MessageBoxes().size(), 1u) << BoxesSaid(*d);
        } else {
          EXPECT_TRUE(d->MessageBoxes().empty()) << BoxesSaid(*d);
        }
        const std::string now = Slurp(path);
        EXPECT_EQ(d->Items(l.list), keys);
        EXPECT_EQ(d->Selection(l.list), i);
        EXPECT_EQ(EditTexts(*d), shown);
        if (now != shipped) {
          ADD_FAILURE() << "the file changed, " << FirstDifference(shipped, now);
          // The next records are walked on the file as shipped.
          d.reset();
          std::ofstream(path, std::ios::binary) << shipped;
          d = std::make_unique<DialogDriver>(l.dialog);
        }
      }
      d.reset();
      if (l.result) {
        EXPECT_EQ(l.result(), result);
      }
    }
  }
}
