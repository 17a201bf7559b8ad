// The four readers of typed number tables (the binary and ternary plots'
// data sets, the function plot's X Y data, the data editors' pair check and
// the curves' number list) held to what they gave when this test was
// written: every shipped experiment and data file, a table of typed data
// sets and a run of generated ones go through every reader, and each
// result, each fault and each box text is compared with the record in
// datasetreaders.txt beside this file.
//
// The record is written, never edited by hand: after a change of reading
// that is meant, run the test once with VALDRO_RECORD_DATASET_READERS=1 in
// the environment, which writes the record anew, and let the diff show
// what changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/numeric.h"
#include "core/numscan.h"
#include "dialogdriver.h"
#include "funcplot/datapipeline.h"
#include "funcplot/funcplot.h"
#include "funcplotfixture.h"
#include "plots/plotdata.h"
#include "plots/plotdatabox.h"
#include "shell/recordfile.h"

namespace {

const char* const kRecordPath = VALDRO_SOURCE_DIR "/tests/funcplot/datasetreaders.txt";

std::string Float(float v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}

std::string Double(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// A text on one line of the record: bytes below 32, the backslash and
// bytes above 126 escaped.
std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 32 || c > 126 || c == '\\') {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::uint64_t Fnv(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Digest(const std::string& s) {
  char b[40];
  std::snprintf(b, sizeof b, "%016llx/%zu", static_cast<unsigned long long>(Fnv(s)), s.size());
  return b;
}

class DataSetReaders : public FuncPlotFixture {
 protected:
  void SetUp() override {
    table_ = std::make_unique<PlotPointTable>();
    scratch_ = std::make_unique<PlotPointTable>();
  }
  void TearDown() override {
    for (std::string& s : g_PlotDataText) s.clear();
  }

  // The binary or ternary plot's reading of six sets: the return, every
  // cell the parser wrote (the others hold a mark), the fault, and the box
  // Calculate shows in both languages.
  std::string PlotTable(const std::string (&sets)[PLOT_SET_COUNT], int rangeMode, int logMode, bool boxes) {
    for (int s = 0; s < PLOT_SET_COUNT; ++s) g_PlotDataText[s] = sets[s];
    for (int s = 0; s < PLOT_SET_COUNT; ++s)
      for (int i = 0; i < PLOT_POINT_SLOTS; ++i) {
        table_->X[s][i] = table_->Y[s][i] = table_->Angle[s][i] = -777.0f;
        std::strcpy(table_->Label[s][i], "~");
      }
    PlotDataFault fault;
    std::ostringstream out;
    out << "r" << ParsePlotTable(rangeMode, logMode, *table_, &fault);
    for (int s = 0; s < PLOT_SET_COUNT; ++s) {
      out << " |" << table_->Count[s];
      for (int i = 0; i < PLOT_POINT_SLOTS; ++i) {
        const bool x = table_->X[s][i] != -777.0f, y = table_->Y[s][i] != -777.0f,
                   a = table_->Angle[s][i] != -777.0f, l = std::strcmp(table_->Label[s][i], "~") != 0;
        if (!(x || y || a || l)) continue;
        out << " " << i << ":";
        if (x) out << Float(table_->X[s][i]);
        out << ",";
        if (y) out << Float(table_->Y[s][i]);
        if (a) out << "<" << Float(table_->Angle[s][i]);
        if (l) out << "'" << Shown(table_->Label[s][i]) << "'";
      }
    }
    out << " fault " << fault.set << "@" << fault.offset << (fault.halfPair ? " half " : " ") << "'"
        << Shown(fault.token) << "' '" << Shown(fault.label) << "'";
    if (boxes && fault.set >= 0) {
      for (const std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
        g_LanguageCode = language;
        box_->ClearMessageBoxes();
        CheckPlotDataSets(&box_->Dialog(), IDC_FP_DATA, rangeMode, logMode, *scratch_, "VALDRO");
        for (const MessageBoxCall& call : box_->MessageBoxes()) out << " box '" << Shown(call.text) << "'";
      }
      g_LanguageCode = kLanguageEnglish;
    }
    return out.str();
  }

  std::string PlotTableOfOne(const std::string& text, int rangeMode, int logMode, bool boxes) {
    const std::string sets[PLOT_SET_COUNT] = {text, "", "1 2", "", "", ""};
    return PlotTable(sets, rangeMode, logMode, boxes);
  }

  // The function plot's scan and the fault its boxes name.
  static std::string FunctionPlotData(const std::string& typed) {
    std::string text = typed;
    static PointList points;
    points.fill(-777.0f);
    const funcplot::PlotNumberScan scan = funcplot::ScanPlotNumbers(text, points);
    std::ostringstream out;
    out << scan.pairs << "/" << scan.numbers << (scan.rejected ? " rejected@" : " @") << scan.rejectedAt
        << " odd" << scan.oddLineNumbers << " wide" << scan.wideAxis << " " << Float(scan.wideLo) << " "
        << Float(scan.wideHi) << " :";
    for (int k = 0; k < SPLINE_STRIDE; ++k)
      if (points[k] != -777.0f || points[SPLINE_STRIDE + k] != -777.0f)
        out << " " << Float(points[k]) << "," << Float(points[SPLINE_STRIDE + k]);
    out << " text " << Digest(text);
    for (const bool english : {true, false}) {
      const funcplot::DataFault fault = funcplot::FirstDataFault(typed, english);
      out << " fault" << static_cast<int>(fault.kind) << " '" << Shown(fault.word) << "'@" << fault.offset
          << " '" << Shown(fault.text) << "'";
    }
    return out.str();
  }

  // The data editors' check of a pair table, with the pairs it reads.
  static std::string PairLines(const std::string& text) {
    std::ostringstream out;
    std::vector<NumberPairLine> pairs;
    out << "'" << Shown(NumberPairLineFault(text, true, &pairs)) << "' '"
        << Shown(NumberPairLineFault(text, false)) << "' :";
    for (const NumberPairLine& p : pairs) out << " " << Double(p.x) << "," << Double(p.y) << "@" << p.offset;
    return out.str();
  }

  // The curves' list of pairs, unsorted and sorted.
  static std::string NumberList(const std::string& typed) {
    std::ostringstream out;
    for (const int sort : {0, 1}) {
      std::string text = typed;
      static PointList points;
      points.fill(-777.0f);
      NumberListPlaces places;
      out << (sort ? " sorted " : "") << ParseNumberList(sort, text, points, &places) << " :";
      for (int k = 0; k < SPLINE_STRIDE; ++k)
        if (points[k] != -777.0f || points[SPLINE_STRIDE + k] != -777.0f)
          out << " " << Float(points[k]) << "," << Float(points[SPLINE_STRIDE + k]) << "@"
              << places.offsets[k] << "," << places.offsets[SPLINE_STRIDE + k];
      out << " lone" << places.loneX << " failed" << places.failed << "/" << places.failedCode << " text "
          << Digest(text);
    }
    return out.str();
  }

  // Every reader over one typed text, each under its own key.
  void EveryReader(const std::string& key, const std::string& text, bool boxes) {
    Add(key + " plot", PlotTableOfOne(text, 1, 0, boxes));
    Add(key + " ternary", PlotTableOfOne(text, 0, 0, false));
    Add(key + " funcplot", FunctionPlotData(text));
    Add(key + " pairs", PairLines(text));
    Add(key + " list", NumberList(text));
  }

  void Add(const std::string& key, const std::string& value) { seen_.emplace_back(key, value); }

  // The seen lines against the record, or the record written anew.
  void Compare() {
    std::string now;
    for (const auto& [key, value] : seen_) now += key + "\t" + value + "\n";
    if (std::getenv("VALDRO_RECORD_DATASET_READERS") != nullptr) {
      std::ofstream(kRecordPath, std::ios::binary) << now;
      GTEST_SKIP() << "written " << kRecordPath;
    }
    std::ifstream in(kRecordPath, std::ios::binary);
    ASSERT_TRUE(in) << kRecordPath;
    std::map<std::string, std::string> record;
    std::vector<std::string> order;
    for (std::string line; std::getline(in, line);) {
      const std::size_t tab = line.find('\t');
      ASSERT_NE(tab, std::string::npos) << line;
      record[line.substr(0, tab)] = line.substr(tab + 1);
      order.push_back(line.substr(0, tab));
    }
    int differences = 0;
    for (const auto& [key, value] : seen_) {
      const auto it = record.find(key);
      if (it == record.end()) {
        ADD_FAILURE() << "not in the record: " << key;
      } else if (it->second != value) {
        ADD_FAILURE() << key << "\n  was: " << it->second << "\n  now: " << value;
      } else {
        continue;
      }
      if (++differences == 25) FAIL() << "and more";
    }
    EXPECT_EQ(order.size(), seen_.size()) << "the record holds cases this test no longer runs";
  }

  std::unique_ptr<PlotPointTable> table_, scratch_;
  std::unique_ptr<DialogDriver> box_;
  std::vector<std::pair<std::string, std::string>> seen_;
};

// The lines of a shipped file as the record files read them (a line ends
// at LF, a CR before it is no part of it).
std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Records: the lines after each marker, up to the next.
std::vector<std::vector<std::string>> Records(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> records;
  bool in = false;
  for (const std::string& line : lines) {
    if (IsMarkerLine(line)) {
      records.emplace_back();
      in = true;
    } else if (in) {
      records.back().push_back(line);
    }
  }
  if (!records.empty() && records.back().empty()) records.pop_back();
  return records;
}

TEST_F(DataSetReaders, GiveWhatTheyGaveBefore) {
  box_ = std::make_unique<DialogDriver>("FUNCPLOT");
  const std::filesystem::path atomdata = std::filesystem::path(VALDRO_DATS_DIR) / "datfiles" / "atomdata";

  // The shipped binary and ternary experiments: record lines 69 to 74 are
  // the six sets, read together as the plot reads them, in every mode.
  for (const char* file : {"enbiplot.dat", "nobiplot.dat", "entrplot.dat", "notrplot.dat"}) {
    const auto records = Records(FileLines(atomdata / file));
    ASSERT_GT(records.size(), 1u) << file;
    for (std::size_t r = 0; r < records.size(); ++r) {
      std::string sets[PLOT_SET_COUNT];
      for (int k = 0; k < PLOT_SET_COUNT; ++k)
        if (records[r].size() > static_cast<std::size_t>(68 + k))
          sets[k] = ExpandLineBreaksWithin(records[r][68 + k], PLOT_TEXT_READ);
      const std::string key = std::string(file) + " " + std::to_string(r + 1);
      for (int log = 0; log < 4; ++log)
        Add(key + " binary log" + std::to_string(log), PlotTable(sets, 1, log, log == 0));
      Add(key + " ternary", PlotTable(sets, 0, 0, true));
    }
  }
  // The function plot's experiments: record line 13 is the X Y data.
  for (const char* file : {"enplot.dat", "noplot.dat"}) {
    const auto records = Records(FileLines(atomdata / file));
    ASSERT_GT(records.size(), 1u) << file;
    for (std::size_t r = 0; r < records.size(); ++r)
      if (records[r].size() > 12)
        EveryReader(std::string(file) + " " + std::to_string(r + 1), ExpandLineBreaks(records[r][12]), true);
  }
  // Every line of every shipped data file through every reader (the pair
  // tables of the density and solubility editors among them), a digest a
  // file and reader.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VALDRO_DATS_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".dat") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string plot, funcplotData, pairs, list;
    for (const std::string& line : FileLines(path)) {
      const std::string text = ExpandLineBreaks(line);
      plot += PlotTableOfOne(text, 1, 0, false) + "\n";
      funcplotData += FunctionPlotData(text) + "\n";
      pairs += PairLines(text) + "\n";
      list += NumberList(text) + "\n";
    }
    const std::string key = std::filesystem::relative(path, VALDRO_DATS_DIR).generic_string();
    Add(key + " plot", Digest(plot));
    Add(key + " funcplot", Digest(funcplotData));
    Add(key + " pairs", Digest(pairs));
    Add(key + " list", Digest(list));
  }

  // Typed data sets: labels, brackets, half pairs, last-line faults,
  // exponents, odd blanks and line ends.
  const std::string filler(60, 'a');
  std::string everyPrintable;
  for (int c = 32; c <= 126; ++c) everyPrintable += static_cast<char>(c);
  const std::vector<std::string> typed = {
      "",
      " ",
      "1 2 3 4",
      "1 2 3",
      "12",
      "1 2 [5]",
      "1 2 Point A 3 4 Point B",
      "1 2 Sample 5 B",
      "7 70 Vinklet tekst[_90]",
      "8 80 Tallet er[123]",
      "8 80 Tallet er [123]",
      "Tallet[5]",
      "5[3]",
      "5[3] 4",
      "1 2 a[3]b 4 5",
      "1 2 [3][4]",
      "1 2 [ 3 ]",
      "1 2 [3",
      "1 2 3]",
      "[1] 2",
      "9 90 Tekst[-s][tf][_180] mer",
      "9 90 Tekst[_-45.5e1x]",
      "9 90 [_",
      "1 2 R\xE6v \xF8l \xE5s",
      "1\t2\r\nA\x01"
      "B",
      "1 2 Red[Rs][bf] tail",
      "1 2 first 3 4 5 6 x y",
      "-1.5 2E-3 ok",
      "1 2 3rd C3S 2-methyl 4e",
      "1 3.72008E-44",
      "1E-307 1E-50",
      "1E37 9e37",
      "1 9e37 P 2e3 -5e-1 Q",
      "3.4E38 -3.40282347E+38",
      "1e-40 -1.4E-45",
      "1 +5 -.5e-3 +.25E+2",
      "+1 -2 Label",
      "60 50 Far",
      "60 50 Far[il]",
      "20 30 In -5 10 Out",
      "1,5 30 P 2",
      "?2 30 P 2",
      "3.5E38 30 P 2",
      "10 1e39",
      "10 -1e39",
      "10 1e99999",
      "Title 1 2",
      "Two words 1 2",
      "[5] 1 2",
      "4[90] 1 2",
      "8 [-23]",
      "1 Title 2",
      "1 2 Punkt -1e39",
      "1 +5x",
      "1 -.5e-3,1",
      "1 2\r\n1e5.5 3",
      "1 2 x 1e5.5",
      "1 2 1.2.3 4",
      "1 2 x-1 3",
      "1 2 pH 7 E 5",
      "1 2 E5 3 4",
      "1 2 e-3 4 5",
      "1 2 Temperature 3 4",
      "1 2\r\n3 NaN\r\n5 6\r\n7 8",
      "1 2\n3 NaN\n5 6\n7 8",
      "1 2\r\n3\r\n5 6",
      "1 2 3\r\n4 5",
      "10 20 P 1\r\n30 40 Sample 5 B",
      "10 20 P\r\n30 40 Sample 5 B",
      "1 2\r\n3 4\r\n5",
      "\r\n  7\r\n8 9",
      "1 2 Pr\xF8ve 1\r\n3 4 Pr\xF8ve 2",
      "1 2\r\n3 4\r\nNaN 6",
      "1 2\r\nNaN 6\r\n3 4",
      "10 20\n30 40\nx 80",
      "1 2\r\n3 4\r\nNaN -6.5e1\r\n\r\n",
      "1 2\r\n3 4\r\nSample A 2",
      "1 2 Note\r\n6",
      "1 2\r\n[3] 4",
      "1 2\r\n[3] 4\r\n5 6",
      "1 2\r\nSample [1] 5",
      "1 2\r\nA\r\nB 5",
      "1 2\r\n3 4\r\n5  ",
      "1 2\r\n3 4\r\nx 5 \x01",
      "1 2 Point A\r\n3 4 Point B",
      "1 2\r\n\r\n3 4\r\n",
      "1 2 x 3 4",
      "1 2 3\r\n",
      "1 2\r\nlabel on its own line\r\n3 4",
      "1 2\r\n3 4 Sample 2",
      "1 2\r\n3 4\r\nSample [2]",
      "1 2\r\n3 4\r\nSample[2]\r\n",
      "1 2\r\n3 4\r\n[3] [4]",
      "1 2\r\n3 4\r\nSample [1] [5]",
      "1 2\r\n3 4\r\nNaN 6 7",
      "1 2 3 4 NaN 6",
      "1 2 3 \x01",
      "60 \x01",
      "1 2\r\n3 4\r\nSample 1 [2]",
      "1 2\r\n3 4\r\n[x] 5",
      "1 2\r\n3 4\r\n5 x",
      "1 2\r\n3 4\r\n5\tx",
      "1 2\r3 4\r5",
      "1 2\r\r\n3 4",
      "1 2\n\r3 4",
      "1\t\t2\r\n\t3  4\t",
      "  1 2  \r\n  3 4  ",
      "1 2\xA0"
      "3 4",
      "1;2;3;4",
      "1,2,3,4",
      "1 2; 3 4",
      "0  0.000\r\n1  0.199\r\n2  0.398",
      "0 2.33\r\n184 2.08 x\r\n319",
      "1 2\r\n3 4 5 6\r\n7 8",
      "1 2 3 4\r\n5 6 7",
      "1E+06 2\r\n3 4E+1",
      "3.6E+1 2",
      "1e 2",
      "1e+ 2 3 4",
      "-- 1 2",
      ". 1 2",
      "- 1 2",
      "1 2 - 3 4",
      "1 2 . 3 4",
      "1 2 -. 3 4",
      "1 2 a- 3 4",
      "1 2 a. 3 4",
      "1 2 a.5 3 4",
      "1 2 a-5 3 4",
      "1 2 a5 3 4",
      "1 2 5a 3 4",
      "1 2 _5_ 3 4",
      "1 2 Labelled\r\n3 4 [_45]\r\n5 6 [Rs]",
      "1 2 " + filler + "[Rs]" + filler + "[3s]",
      "1 2 " + filler + filler + "[Rs][3s]",
      "1 2 " + filler + "[Rs][-t]" + filler,
      "1 2 " + filler + "[sf][il][1s][hf]" + filler,
      "1 2 " + std::string(99, 'b'),
      "1 2 " + std::string(201, 'c') + "[Rs] 3 4",
      "1 2 [" + std::string(150, '1') + "]",
      "1 2 [" + std::string(250, '1') + "] 3 4",
      "1 2 " + std::string(40, '1') + " 3 4",
      "1 2 a_b " + everyPrintable,
      "1 2 a_b " + everyPrintable.substr(0, 11) + " 3 4",
      "1 2 " + std::string(30000, ' ') + "3 4 5 6",
      "1 2\r\n3 4\r\n5 6 Sample 1 " + std::string(30000, ' ') + "3 4 5 6",
      "1 2 Fe 3+\r\n3 4",
      "1 2 Cu 2+ ion\r\n3 4 an e-\r\n5 6",
      "1 2 3+ [bf]\r\n4 33 2+ [_90]",
      "1 2 Cl -\r\n3 4",
      "1 2 [5 6]",
      "1 2 Tallet er[5\r\n6] 7 8",
      "1 2\r\nTallet er [1 000]",
      "1 2\r\n[5 6]",
      "1 2\r\n[5 6]\r\n3 4",
      "1 2\r\n3 4\r\n[1 000]",
      "1 2\r\n[1 2 x]",
      "1 2 A 3 +5",
      "1 2 A 3 -.5 B",
  };
  for (std::size_t n = 0; n < typed.size(); ++n)
    EveryReader("typed " + std::to_string(n + 1) + " '" + Shown(typed[n].substr(0, 60)) + "'", typed[n],
                true);
  {
    std::string many;
    for (int i = 0; i < 1004; ++i) many += std::to_string(i) + " " + std::to_string(2 * i) + " ";
    Add("typed 1004 pairs plot", Digest(PlotTableOfOne(many, 1, 0, true)));
    Add("typed 1004 pairs funcplot", Digest(FunctionPlotData(many)));
    Add("typed 1004 pairs list", Digest(NumberList(many)));
  }
  // The log modes and the ternary check on labelled sets.
  for (int log = 1; log < 4; ++log)
    for (const char* text : {"1 2 A 3 4 B", "-1 2 A 0 4 B", "1 -2\r\n0 0 Zero", "10 1e-3 [_90]x"}) {
      const std::string sets[PLOT_SET_COUNT] = {text, "5 6", "", "", "", ""};
      Add(std::string("log") + std::to_string(log) + " '" + Shown(text) + "'", PlotTable(sets, 1, log, true));
    }

  // Generated sets over the characters the readers tell apart.
  std::mt19937 gen(138);
  const std::vector<std::string> pieces = {
      "1",  "2",  "35", "-",   "+", ".", "e",    "E",    "[",  "]",    " ",   " ",   " ",    "\r\n", "\n",
      "\r", "\t", "x",  "NaN", ",", "_", "\x01", "\xA0", "[_", "[Rs]", "1e3", "-.5", "9e37", "1e39"};
  std::string plot, ternary, funcplotData, pairs, list;
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    const int length = 1 + static_cast<int>(gen() % 24);
    for (int k = 0; k < length; ++k) text += pieces[gen() % pieces.size()];
    plot += PlotTableOfOne(text, 1, static_cast<int>(n % 4), n % 10 == 0) + "\n";
    ternary += PlotTableOfOne(text, 0, 0, false) + "\n";
    funcplotData += FunctionPlotData(text) + "\n";
    pairs += PairLines(text) + "\n";
    list += NumberList(text) + "\n";
  }
  Add("generated plot", Digest(plot));
  Add("generated ternary", Digest(ternary));
  Add("generated funcplot", Digest(funcplotData));
  Add("generated pairs", Digest(pairs));
  Add("generated list", Digest(list));

  Compare();
}

}  // namespace
