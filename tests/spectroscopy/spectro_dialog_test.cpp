// The spectroscopy window and its three reference editors, driven headless
// on temporary copies of the shipped files.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bilingualnames.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "spectroscopy/massirda.h"
#include "spectroscopy/massmsda.h"
#include "spectroscopy/massnmr.h"
#include "spectroscopy/masssp.h"
#include "tooltest.h"

namespace {

struct SpectroDialogs : ::testing::Test {
  TempDataFolder data{"valdro-spectro-dlg"};
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> lookup{g_SpectroMsLookup, 0};
  GlobalGuard<int> iso{g_SpectroShowIsotopeFormula, 0};
  GlobalGuard<int> hit{g_SpectroHitPercent, 1};
  GlobalGuard<int> leastIr{g_SpectroMinIrRanges, 1};
  GlobalGuard<int> leastH{g_SpectroMinHShifts, 1};
  GlobalGuard<int> leastC{g_SpectroMinCShifts, 1};
  GlobalGuard<int> window{g_SpectroMsTolerance, 0};
  GlobalGuard<std::string> formula{g_SpectroFormula, ""};
  GlobalGuard<int> kind{g_SpectroReferenceKind, 0};

  SpectroDialogs() {
    data.CopyShippedAtomdata({"spectral.dat", "enirdata.dat", "noirdata.dat", "enhnmr.dat", "nohnmr.dat",
                              "encnmr.dat", "nocnmr.dat", "enmsfrag.dat", "nomsfrag.dat"});
  }
  std::string PathOf(const std::string& name) { return (data.Atomdata() / name).string(); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::vector<std::string> FileLines(const std::string& name) {
    std::vector<std::string> lines;
    ReadLines(PathOf(name), lines);
    return lines;
  }
  static std::string LastBox(DialogDriver& d) {
    return d.MessageBoxes().empty() ? "" : d.MessageBoxes().back().text;
  }
};

// ---- IR editor -----------------------------------------------------------------------------------

struct IrEditor : SpectroDialogs {
  IrEditor() {
    std::string empty14;
    for (int i = 0; i < 14; ++i) empty14 += "\r\n";
    Write("enirdata.dat", "\\\r\nKetone\r\n\r\nC=O\r\n1705\r\n1725\r\n" + empty14 + "\\\r\n");
  }
  void Ranges(DialogDriver& d, std::vector<std::string> values) {
    values.resize(16);
    for (int k = 0; k < 16; ++k) d.SetText(IrRangeField(k), values[k]);
  }
};

TEST_F(IrEditor, ReversedRangeIsSwappedAndStored) {
  DialogDriver d("MASSIRDAT");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SPECTROSCOPY - IR DATA");
  EXPECT_EQ(d.Items(IDC_MIR_LIST), std::vector<std::string>{"Ketone"});
  d.SetText(IDC_MIR_NAME, "Ester");
  d.SetText(IDC_MIR_COMMENT, "\\comment");
  Ranges(d, {"1700", "1650", "1 650", "1 700"});
  d.Click(IDC_MIR_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty()) << LastBox(d);
  EXPECT_EQ(d.Text(IDC_MIR_FIRST_RANGE), "1650");
  EXPECT_EQ(d.Text(IrRangeField(1)), "1700");
  EXPECT_EQ(d.Text(IDC_MIR_COMMENT), "\\comment");
  std::vector<std::string> lines = FileLines("enirdata.dat");
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[20], "\\");
  EXPECT_EQ(lines[21], "Ester");
  EXPECT_EQ(lines[23], " comment");
  EXPECT_EQ(lines[24], "1650");
  EXPECT_EQ(lines[25], "1700");
  EXPECT_EQ(lines[26], "1 650");  // passed the check, stored as typed
  EXPECT_EQ(lines[27], "1 700");
  EXPECT_EQ(d.Items(IDC_MIR_LIST), (std::vector<std::string>{"Ketone", "Ester"}));
}

// Every finding refuses the record with one box, in the window's language,
// and stores nothing; no field loses what was typed. A text that does not
// read gets the number box naming the range end as its row shows it, the
// text as typed and why (read as a single-precision value, blanks away).
TEST_F(IrEditor, RangeFindings) {
  const std::string kEnglishHead = "ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!\n\n";
  const std::string kNorwegianHead =
      "TALLFEIL\n\nVALDRO har registrert ugyldige tall\neller feilaktig bruk av tallfelt!\n\n";
  struct Case {
    std::vector<std::string> ranges;
    std::string english, norwegian;
  } cases[] = {
      {{"1700", "1750", "abc", "1800", "", "", "", "", "-1", "5"},
       kEnglishHead + "Range 2, from: abc\nNot a number: \"abc\".",
       kNorwegianHead + "Omr\xE5"
                        "de 2, fra: abc\nIkke et tall: \"abc\"."},
      {{"abc", "-3"}, "NUMBER TO LOW \n\n", "FOR LAV TALLVERDI\n\n"},
      {{"-3", "abc"},
       kEnglishHead + "Range 1, to: abc\nNot a number: \"abc\".",
       kNorwegianHead + "Omr\xE5"
                        "de 1, til: abc\nIkke et tall: \"abc\"."},
      {{"1650", "1700", "", "", "", "", "", "", "", "", "", "", "", "", "2 900", "3 0,5"},
       kEnglishHead + "Range 8, to: 3 0,5\nA decimal comma: write 30.5, not 30,5.",
       kNorwegianHead + "Omr\xE5"
                        "de 8, til: 3 0,5\nDesimalkomma: skriv 30.5, ikke 30,5."},
      // 38 + 1 is past the 37 a single-precision value may reach.
      {{"1e38", "1700"},
       kEnglishHead + "Range 1, from: 1e38\nBeyond what this field reads: the exponent plus the characters "
                      "before the E must be at most 37 (here 39).",
       kNorwegianHead + "Omr\xE5"
                        "de 1, fra: 1e38\nUtenfor det feltet leser: eksponenten pluss tegnene foran E "
                        "m\xE5 v\xE6re h\xF8yst 37 (her 39)."},
      {{"1650", ""}, "MISSING WAVE NUMBER(S)\n\n", "MANGLENDE B\xD8LGETALL\n\n"},
      {{"", "", "", "1650"}, "MISSING WAVE NUMBER(S)\n\n", "MANGLENDE B\xD8LGETALL\n\n"},
  };
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    const std::string file = english ? "enirdata.dat" : "noirdata.dat";
    const std::vector<std::string> before = FileLines(file);
    for (const Case& c : cases) {
      SCOPED_TRACE((english ? "en " : "no ") + c.ranges[0] + "|" + c.ranges[1]);
      DialogDriver d("MASSIRDAT");
      d.SetText(IDC_MIR_NAME, "New");
      d.SetText(IDC_MIR_COMMENT, "note");
      Ranges(d, c.ranges);
      d.Click(IDC_MIR_AFTER);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, english ? c.english : c.norwegian);
      EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
      EXPECT_EQ(FileLines(file), before);
      EXPECT_EQ(d.Text(IDC_MIR_NAME), "New");
      EXPECT_EQ(d.Text(IDC_MIR_COMMENT), "note");
      std::vector<std::string> ranges = c.ranges;
      ranges.resize(16);
      for (int k = 0; k < 16; ++k) EXPECT_EQ(d.Text(IrRangeField(k)), ranges[k]) << "range end " << k;
    }
  }
}

TEST_F(IrEditor, CaptionsDuplicatesAndTheOnlyRecord) {
  g_LanguageCode = kLanguageNorwegian;
  Write("noirdata.dat", "\\\r\nKeton\r\n\r\n\r\n1705\r\n1725\r\n\\\r\n");
  DialogDriver d("MASSIRDAT");
  EXPECT_EQ(d.Caption(), "VALDRO - SPEKTROSKOPI - IR DATA");
  d.SetText(IDC_MIR_NAME, "KETON");
  d.Click(IDC_MIR_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
  EXPECT_NE(d.MessageBoxes()[0].text.find("DUPLIKASJONSADVARSEL"), std::string::npos);
  // Delete of the only record leaves the end marker alone.
  d.Click(IDC_MIR_DELETE);
  EXPECT_EQ(FileLines("noirdata.dat"), std::vector<std::string>{"\\"});
  EXPECT_EQ(d.Count(IDC_MIR_LIST), 0);
  d.Click(IDC_MIR_ERASE);
  d.SetText(IDC_MIR_NAME, "Alken");
  d.Click(IDC_MIR_BEFORE);
  std::vector<std::string> lines = FileLines("noirdata.dat");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "\\");
  EXPECT_EQ(lines[1], "Alken");
  EXPECT_EQ(lines[20], "\\");
  // With entries and none selected: the highlight box, with this editor's caption.
  d.Select(IDC_MIR_LIST, -1);
  d.SetText(IDC_MIR_NAME, "Alkyn");
  d.Click(IDC_MIR_AFTER);
  EXPECT_EQ(d.MessageBoxes().back().caption, "VALDRO Studie");
}

// ---- NMR editor ----------------------------------------------------------------------------------

// The last finding in field order is the one shown; a refused record is
// not stored and every field keeps its typing. A text that does not read
// gets the number box naming the field as the window shows it (the
// tolerance by its label, a shift by its column and row).
TEST_F(SpectroDialogs, NmrFindingsInFieldOrder) {
  g_SpectroReferenceKind = 3;
  const std::string kEnglishHead = "ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!\n\n";
  const std::string kNorwegianHead =
      "TALLFEIL\n\nVALDRO har registrert ugyldige tall\neller feilaktig bruk av tallfelt!\n\n";
  struct Case {
    std::vector<std::pair<ControlId, std::string>> fields;
    std::string english, norwegian;  // "" accepted
  } cases[] = {
      {{{IDC_MNM_TOLERANCE, "-0.5"}},
       "THE +/- FIELD CAN'T CONTAIN A NEGATIVE NUMBER\n\n",
       "+/- FELTET SKAL INNEHOLDE ET POSITIVT TALL\n\n"},
      {{{IDC_MNM_TOLERANCE, "-2000"}},
       "THE +/- FIELD CAN'T CONTAIN A NEGATIVE NUMBER\n\n",
       "+/- FELTET SKAL INNEHOLDE ET POSITIVT TALL\n\n"},
      {{{IDC_MNM_TOLERANCE, "abc"}, {NmrShiftField(22), "2000"}},
       "NUMBER TO HIGH/LOW \n\n",
       "FOR H\xD8Y/LAV TALLVERDI\n\n"},
      {{{NmrShiftField(2), "2000"}, {NmrShiftField(32), "abc"}},
       kEnglishHead + "Resonance range, column 3, row 3: abc\nNot a number: \"abc\".",
       kNorwegianHead + "Resonansomr\xE5"
                        "de, kolonne 3, rad 3: abc\nIkke et tall: \"abc\"."},
      {{{IDC_MNM_TOLERANCE, "0,5"}},
       kEnglishHead + "+/-: 0,5\nA decimal comma: write 0.5, not 0,5.",
       kNorwegianHead + "+/-: 0,5\nDesimalkomma: skriv 0.5, ikke 0,5."},
      {{{IDC_MNM_TOLERANCE, "-1"}, {IDC_MNM_FIRST_SHIFT, "1,5"}, {NmrShiftField(44), "7.2"}},
       kEnglishHead + "Resonance range, column 1, row 1: 1,5\nA decimal comma: write 1.5, not 1,5.",
       kNorwegianHead + "Resonansomr\xE5"
                        "de, kolonne 1, rad 1: 1,5\nDesimalkomma: skriv 1.5, ikke 1,5."},
      {{{NmrShiftField(29), "7 . 2 6x"}},
       kEnglishHead + "Resonance range, column 2, row 15: 7 . 2 6x\nNot a number: \"7.26x\".",
       kNorwegianHead + "Resonansomr\xE5"
                        "de, kolonne 2, rad 15: 7 . 2 6x\nIkke et tall: \"7.26x\"."},
      {{{NmrShiftField(2), "1000.5"}}, "NUMBER TO HIGH/LOW \n\n", "FOR H\xD8Y/LAV TALLVERDI\n\n"},
      {{{IDC_MNM_TOLERANCE, "0.1"}, {IDC_MNM_FIRST_SHIFT, "1000"}, {NmrShiftField(44), "-1000"}}, "", ""},
      {{}, "", ""},
  };
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    const std::string file = english ? "enhnmr.dat" : "nohnmr.dat";
    const size_t shipped = FileLines(file).size();
    int added = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE((english ? "en " : "no ") + (c.fields.empty() ? "" : c.fields.back().second));
      DialogDriver d("MASSNMR");
      const std::vector<std::string> before = FileLines(file);
      const std::string name = "Group " + std::to_string(added);
      d.SetText(IDC_MNM_NAME, name);
      d.SetText(IDC_MNM_COMMENT, "note");
      for (const auto& f : c.fields) d.SetText(f.first, f.second);
      d.Click(IDC_MNM_AFTER);
      const std::string& box = english ? c.english : c.norwegian;
      if (box.empty()) {
        EXPECT_TRUE(d.MessageBoxes().empty()) << LastBox(d);
        ++added;
        continue;
      }
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, box);
      EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
      EXPECT_EQ(FileLines(file), before);
      EXPECT_EQ(d.Text(IDC_MNM_NAME), name);
      EXPECT_EQ(d.Text(IDC_MNM_COMMENT), "note");
      std::vector<std::string> typed(46);
      for (const auto& f : c.fields)
        typed[f.first == IDC_MNM_TOLERANCE ? 0 : ControlIdsApart(IDC_MNM_FIRST_SHIFT, f.first) + 1] =
            f.second;
      EXPECT_EQ(d.Text(IDC_MNM_TOLERANCE), typed[0]);
      for (int k = 0; k < 45; ++k) EXPECT_EQ(d.Text(NmrShiftField(k)), typed[k + 1]) << "shift " << k;
    }
    // The two accepted records, 50 lines each.
    EXPECT_EQ(FileLines(file).size(), shipped + 2u * 50u);
  }
  // 64 shipped English records and the two accepted ones.
  EXPECT_EQ(FileLines("enhnmr.dat").size(), 3u + 66u * 50u + 1u);
}

TEST_F(SpectroDialogs, ReferenceButtonsOpenTheMatchingEditor) {
  struct Seen {
    std::string title, first;
  };
  std::vector<Seen> seen;
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    DialogDriver d("MASSSP");
    d.OnNestedDialog([&](VDialog& nested) {
      VControl* list = nested.GetDlgItem(IDC_MNM_LIST);  // the IR and MS editors' lists have its id too
      seen.push_back({nested.GetWindowText(), list ? list->GetItemText(0) : ""});
      return IDCANCEL;
    });
    d.Click(IDC_MSP_H1_DATA);
    EXPECT_EQ(g_SpectroReferenceKind, 3);
    d.Click(IDC_MSP_C13_DATA);
    EXPECT_EQ(g_SpectroReferenceKind, 4);
    d.Click(IDC_MSP_IR_DATA);
    EXPECT_EQ(g_SpectroReferenceKind, 1);
    d.Click(IDC_MSP_MS_DATA);
    EXPECT_EQ(g_SpectroReferenceKind, 1);
    EXPECT_EQ(d.NestedDialogs(), (std::vector<std::string>{"MASSNMR", "MASSNMR", "MASSIRDAT", "MASSMSDAT"}));
  }
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[0].title, "VALDRO Studio - SPECTROSCOPY - H[1] DATA");
  EXPECT_EQ(seen[0].first, "Tetramethylsilane, reference");
  EXPECT_EQ(seen[1].title, "VALDRO Studio - SPECTROSCOPY - C[13] DATA");
  EXPECT_EQ(seen[2].first, "Alcohol O-H, free (dilute solution)");
  EXPECT_EQ(seen[3].first, "C[12]H[1]2+");
  EXPECT_EQ(seen[4].title, "SPEKTROSKOPI - H[1] DATA");
  EXPECT_EQ(seen[4].first, "Tetrametylsilan, referanse");
  EXPECT_EQ(seen[5].title, "SPEKTROSKOPI - C[13] DATA");
  EXPECT_EQ(seen[6].title, "VALDRO - SPEKTROSKOPI - IR DATA");
}

// ---- MS editor -------------------------------------------------------------------------------------

TEST_F(SpectroDialogs, MsMassIsShownAndStoredAsText) {
  Write("enmsfrag.dat", "\\\r\nC[12]O[16]+\r\n27.994366\r\n\r\nCO+\r\n\r\n\r\n\r\n\r\n\r\n\\\r\n");
  DialogDriver d("MASSMSDAT");
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SPECTROSCOPY - MS DATA");
  // Cobalt is not carbon monoxide: a different key.
  d.SetText(IDC_MMS_FORMULA, "Co+");
  d.SetText(IDC_MMS_NAME, "cobalt ion");
  d.Click(IDC_MMS_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty()) << LastBox(d);
  EXPECT_EQ(d.Text(IDC_MMS_MASS), "58.932652");
  std::vector<std::string> lines = FileLines("enmsfrag.dat");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[11], "Co+");
  EXPECT_EQ(lines[12], "58.932652");
  EXPECT_EQ(lines[14], "cobalt ion");
  // A duplicate: refused, but the mass field already shows its mass.
  d.Click(IDC_MMS_ERASE);
  d.SetText(IDC_MMS_FORMULA, "C[12]O[16]+");
  d.Click(IDC_MMS_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_NE(d.MessageBoxes()[0].text.find("list box formula!"), std::string::npos);
  EXPECT_EQ(d.Text(IDC_MMS_MASS), "27.994366");
  // Refused formulas and amounts change nothing; an empty one is a missing
  // key before it is a formula.
  for (const char* bad : {"Xq+", "2gNaCl", "0gNaCl", ""}) {
    d.ClearMessageBoxes();
    d.SetText(IDC_MMS_FORMULA, bad);
    d.Click(IDC_MMS_AFTER);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << bad;
    EXPECT_EQ(d.MessageBoxes()[0].text,
              *bad ? "FORMULA ERROR\n\n" : "MISSING NAME\n\nThe list box element must have a name!");
    EXPECT_EQ(d.Text(IDC_MMS_MASS), "27.994366");
    EXPECT_EQ(d.Count(IDC_MMS_LIST), 2);
    EXPECT_EQ(FileLines("enmsfrag.dat").size(), 21u);
  }
  // Showing a record shows the stored mass text.
  d.DoubleClick(IDC_MMS_LIST, 1);
  EXPECT_EQ(d.Text(IDC_MMS_MASS), "58.932652");
}

// ---- The window ------------------------------------------------------------------------------------

TEST_F(SpectroDialogs, OptionsRecomputeAtOnce) {
  g_SpectroFormula = "C3H6O";
  g_SpectroMsTolerance = 300;
  DialogDriver d("MASSSP");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SPECTROSCOPY");
  EXPECT_EQ(d.Text(IDC_MSP_ITERATE), "Iterate ->");
  EXPECT_EQ(d.Checked(IDC_MSP_ITERATE), 1);
  EXPECT_EQ(d.Checked(IDC_MSP_HIT_ANY), 1);
  EXPECT_EQ(d.Text(IDC_MSP_FORMULA), "C3H6O");
  EXPECT_EQ(d.Text(IDC_MSP_WINDOW), "300");
  EXPECT_EQ(d.Text(IDC_MSP_REPORT), "");
  d.SetText(IDC_MSP_MS, "43 58");
  d.SetText(IDC_MSP_IR, "1715");
  d.Click(IDC_MSP_ITERATE);
  EXPECT_EQ(g_SpectroMsLookup, 1);
  EXPECT_NE(d.Text(IDC_MSP_REPORT).find("CH3CO+ acetyl"), std::string::npos);
  d.Click(IDC_MSP_SHOW_ISO);
  EXPECT_EQ(g_SpectroShowIsotopeFormula, 1);
  EXPECT_NE(d.Text(IDC_MSP_REPORT).find("C[12]2H[1]3O[16]+"), std::string::npos);
  d.Click(IDC_MSP_HIT100);
  EXPECT_EQ(g_SpectroHitPercent, 100);
  EXPECT_EQ(d.Text(IDC_MSP_REPORT).find("Ketone, saturated"), std::string::npos);
  d.Click(IDC_MSP_HIT50);
  EXPECT_NE(d.Text(IDC_MSP_REPORT).find("1715 (1/2)Ketone, saturated (C=O)"), std::string::npos);
  // Remove spect.data: no recomputation; name, formula and window stay.
  d.SetText(IDC_MSP_NAME, "mine");
  std::string report = d.Text(IDC_MSP_REPORT);
  d.Click(IDC_MSP_REMOVE);
  for (ControlId id : {IDC_MSP_MS, IDC_MSP_IR, IDC_MSP_H1, IDC_MSP_C13}) EXPECT_EQ(d.Text(id), "");
  EXPECT_EQ(d.Text(IDC_MSP_REPORT), report);
  EXPECT_EQ(d.Text(IDC_MSP_NAME), "mine");
  EXPECT_EQ(d.Text(IDC_MSP_FORMULA), "C3H6O");
  EXPECT_EQ(d.Text(IDC_MSP_WINDOW), "300");
  // Enter runs Calculate.
  d.Enter();
  EXPECT_EQ(d.Text(IDC_MSP_REPORT), "");
}

// A pasted tab or line break parts peaks as a blank does, and so does a
// comma of a typed list ("29, 43"). A peak holding a comma or another stray
// character is named with its field in the number box, with why, and
// nothing is assigned: it would otherwise be read as some other peak
// ("1715,5" as 17155, "2.17<TAB>9.79" as 2.179). The report stays.
TEST_F(SpectroDialogs, PeakFieldsPartAtTabsAndRefuseStrayCharacters) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    DialogDriver d("MASSSP");
    d.SetText(IDC_MSP_H1, "2.17,\t9.79\r\n");
    d.Click(IDC_MSP_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << LastBox(d);
    const std::string report = d.Text(IDC_MSP_REPORT);
    EXPECT_NE(report.find(english ? "2.17 (1/1)Methyl ketone" : "2.17 (1/1)"), std::string::npos) << report;
    EXPECT_NE(report.find("9.79 (1/1)"), std::string::npos) << report;
    d.SetText(IDC_MSP_H1, "");
    auto place = [&](int line, int column) {
      return (english ? "line " : "linje ") + std::to_string(line) + (english ? ", column " : ", kolonne ") +
             std::to_string(column);
    };
    const struct {
      ControlId id;
      const char* typed;
      std::string named;
    } cases[] = {
        {IDC_MSP_IR, "1715,5",
         "IR (cm-1), " + place(1, 1) + ": 1715,5\n" +
             std::string(english ? "A decimal comma: write 1715.5, not 1715,5."
                                 : "Desimalkomma: skriv 1715.5, ikke 1715,5.")},
        {IDC_MSP_MS, "43, 58,15",
         std::string(english ? "MS (fragment mass), " : "MS (fragmentmasser), ") + place(1, 5) + ": 58,15\n" +
             RefusedNumberText("58,15", english, NUMBER_SCAN_SINGLE)},
        {IDC_MSP_H1, "7.3\t1.2x",
         "NMR H[1] (ppm), " + place(1, 5) + ": 1.2x\n" +
             std::string(english ? "Not a number: \"1.2x\"." : "Ikke et tall: \"1.2x\".")},
        {IDC_MSP_C13, "206 12,5",
         "NMR C[13] (ppm), " + place(1, 5) + ": 12,5\n" +
             RefusedNumberText("12,5", english, NUMBER_SCAN_SINGLE)},
    };
    for (const auto& c : cases) {
      d.SetText(c.id, c.typed);
      d.Click(IDC_MSP_CALCULATE);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << c.typed;
      EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(english) + "\n\n" + c.named);
      EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
      EXPECT_EQ(d.Text(IDC_MSP_REPORT), report) << c.typed;
      d.SetText(c.id, "");
      d.ClearMessageBoxes();
    }
  }
}

TEST_F(SpectroDialogs, FieldsCorrectThemselvesOnLeaving) {
  DialogDriver d("MASSSP");
  struct Case {
    ControlId id;
    const char* typed;
    const char* shown;
    int* value;
    int stored;
  } cases[] = {
      {IDC_MSP_LEAST_IR, "0", "1", &g_SpectroMinIrRanges, 1},
      {IDC_MSP_LEAST_H1, "2", "2", &g_SpectroMinHShifts, 2},
      {IDC_MSP_LEAST_C13, "3", "3", &g_SpectroMinCShifts, 3},
      {IDC_MSP_WINDOW, "-3", "0", &g_SpectroMsTolerance, 0},
      {IDC_MSP_WINDOW, " 40 ", "40", &g_SpectroMsTolerance, 40},
      // No whole number: the text stays for the calculation to refuse,
      // and the count stays as it was.
      {IDC_MSP_LEAST_H1, "word", "word", &g_SpectroMinHShifts, 2},
      {IDC_MSP_WINDOW, "2.7", "2.7", &g_SpectroMsTolerance, 40},
      {IDC_MSP_WINDOW, "12,5", "12,5", &g_SpectroMsTolerance, 40},
  };
  for (const Case& c : cases) {
    d.SetText(c.id, c.typed);
    d.Command(c.id, NOTIFY_KILLFOCUS);
    EXPECT_EQ(d.Text(c.id), c.shown) << c.typed;
    EXPECT_EQ(*c.value, c.stored) << c.typed;
  }
  d.SetText(IDC_MSP_FORMULA, std::string(75, 'C'));
  d.Command(IDC_MSP_FORMULA, NOTIFY_KILLFOCUS);
  EXPECT_EQ(g_SpectroFormula, std::string(69, 'C'));
}

// The mass window and the least counts are read whole when the report is
// made: one that is no whole number is refused in the number box naming
// it, and the report and every field stay as they were.
TEST_F(SpectroDialogs, CountFieldsAreRefusedUnlessWhole) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    const std::string least = english ? "LPHV" : "LPTV";
    const struct {
      ControlId id;
      const char* typed;
      std::string named;
    } cases[] = {
        {IDC_MSP_WINDOW, "12,5",
         "+/- me-: 12,5\n" + RefusedWholeNumberText("12,5", english, INT_MIN, INT_MAX)},
        {IDC_MSP_WINDOW, "2.7", "+/- me-: 2.7\n"},
        {IDC_MSP_LEAST_IR, "1,5",
         least + " IR: 1,5\n" + RefusedWholeNumberText("1,5", english, INT_MIN, INT_MAX)},
        {IDC_MSP_LEAST_H1, "two", least + " H1: two\n"},
        {IDC_MSP_LEAST_C13, "2.5", least + " C13: 2.5\n"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      DialogDriver d("MASSSP");
      d.DoubleClick(IDC_MSP_LIST, 4);  // acetone, every field filled, calculated
      const std::string report = d.Text(IDC_MSP_REPORT);
      ASSERT_FALSE(report.empty());
      d.SetText(c.id, c.typed);
      d.Command(c.id, NOTIFY_KILLFOCUS);
      EXPECT_TRUE(d.MessageBoxes().empty());
      auto texts = [&d] {
        std::vector<std::string> shown;
        for (ControlId id :
             {IDC_MSP_WINDOW, IDC_MSP_LEAST_IR, IDC_MSP_LEAST_H1, IDC_MSP_LEAST_C13, IDC_MSP_MS})
          shown.push_back(d.Text(id));
        return shown;
      };
      const std::vector<std::string> typed = texts();
      d.Click(IDC_MSP_CALCULATE);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_NE(d.MessageBoxes()[0].text.find(c.named), std::string::npos) << d.MessageBoxes()[0].text;
      EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
      EXPECT_EQ(d.Text(IDC_MSP_REPORT), report);
      EXPECT_EQ(texts(), typed);
    }
  }
}

// The report is made with the mass window as it is read whole: "2 00" is
// 200, as leaving the field shows it, and not the 2 it starts with.
TEST_F(SpectroDialogs, TheReportUsesTheMassWindowReadWhole) {
  DialogDriver d("MASSSP");
  d.DoubleClick(IDC_MSP_LIST, 4);  // acetone, every field filled
  const auto reportWith = [&d](const char* window) {
    d.SetText(IDC_MSP_WINDOW, window);
    d.Click(IDC_MSP_CALCULATE);
    return d.Text(IDC_MSP_REPORT);
  };
  const std::string wide = reportWith("200");
  ASSERT_NE(reportWith("2"), wide);  // the two windows tell apart
  EXPECT_EQ(reportWith("2 00"), wide);
  EXPECT_EQ(d.Text(IDC_MSP_WINDOW), "2 00");
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// Enter in a field taken on leaving calculates with what the field shows:
// the report is the one leaving the field and clicking Calculate gives, and
// not the one before.
TEST_F(SpectroDialogs, EnterCalculatesWithTheFieldItIsPressedIn) {
  DialogDriver d("MASSSP");
  const struct {
    ControlId id;
    const char* typed;
  } cases[] = {{IDC_MSP_LEAST_IR, "99"},
               {IDC_MSP_LEAST_H1, "99"},
               {IDC_MSP_LEAST_C13, "99"},
               {IDC_MSP_WINDOW, "0"},
               {IDC_MSP_FORMULA, "C2H6O"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(ControlIdNumber(c.id)) + " " + c.typed);
    d.DoubleClick(IDC_MSP_LIST, 4);  // acetone, every field filled, calculated
    const std::string loaded = d.Text(IDC_MSP_REPORT);
    const std::string kept = d.Text(c.id);
    d.Focus(c.id);
    d.SetText(c.id, c.typed);
    d.Enter();
    const std::string entered = d.Text(IDC_MSP_REPORT);
    EXPECT_NE(entered, loaded);
    d.Focus(IDC_MSP_NAME);
    d.Click(IDC_MSP_CALCULATE);
    EXPECT_EQ(entered, d.Text(IDC_MSP_REPORT));
    d.Focus(c.id);
    d.SetText(c.id, kept);
    d.Focus(IDC_MSP_NAME);
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(SpectroDialogs, ExperimentsLoadAndEdit) {
  DialogDriver d("MASSSP");
  std::vector<std::string> names = d.Items(IDC_MSP_LIST);
  ASSERT_GE(names.size(), 12u);
  EXPECT_EQ(d.Selection(IDC_MSP_LIST), 0);
  // Double-click loads the record, keeps formula and window, recomputes.
  d.DoubleClick(IDC_MSP_LIST, 4);
  EXPECT_EQ(d.Text(IDC_MSP_NAME), "Acetone (aceton)");
  EXPECT_EQ(d.Text(IDC_MSP_FORMULA), "C3H6O");
  EXPECT_EQ(g_SpectroFormula, "C3H6O");
  EXPECT_EQ(g_SpectroMsTolerance, 300);
  EXPECT_NE(d.Text(IDC_MSP_REPORT).find("2.17 (1/1)Methyl ketone"), std::string::npos);
  // The file changed elsewhere: a missing name keeps the fields, recomputes.
  Write("spectral.dat", "\\\r\n");
  d.SetText(IDC_MSP_H1, "9.79");
  d.DoubleClick(IDC_MSP_LIST, 4);
  EXPECT_EQ(d.Text(IDC_MSP_NAME), "Acetone (aceton)");
  EXPECT_NE(d.Text(IDC_MSP_REPORT).find("9.79 (1/1)Aldehyde CHO"), std::string::npos);
}

TEST_F(SpectroDialogs, DeletingAndDuplicates) {
  Write("spectral.dat",
        "\\\r\nOne\r\nCH4\r\n1\r\n\r\n16\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
        "\\\r\nTwo\r\nH2O\r\n1\r\n\r\n18\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\\\r\n");
  DialogDriver d("MASSSP");
  d.SetText(IDC_MSP_NAME, "ONE");
  d.Click(IDC_MSP_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_NE(d.MessageBoxes()[0].text.find("list box equation!"), std::string::npos);
  d.Select(IDC_MSP_LIST, 1);
  d.Click(IDC_MSP_DELETE);
  EXPECT_EQ(d.Items(IDC_MSP_LIST), std::vector<std::string>{"One"});
  EXPECT_EQ(d.Selection(IDC_MSP_LIST), 0);
  d.Click(IDC_MSP_DELETE);
  EXPECT_EQ(d.Count(IDC_MSP_LIST), 0);
  EXPECT_EQ(FileLines("spectral.dat"), std::vector<std::string>{"\\"});
  // A leading backslash: blanked in the name field, only in the file for the others.
  d.SetText(IDC_MSP_NAME, "\\New");
  d.SetText(IDC_MSP_FORMULA, "\\CH4");
  d.Click(IDC_MSP_BEFORE);
  EXPECT_EQ(d.Text(IDC_MSP_NAME), " New");
  EXPECT_EQ(d.Text(IDC_MSP_FORMULA), "\\CH4");
  std::vector<std::string> lines = FileLines("spectral.dat");
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[1], " New");
  EXPECT_EQ(lines[2], " CH4");
}

// Every shipped experiment, in both faces: named in both languages, and
// assigned in each of its four sections.
TEST_F(SpectroDialogs, EveryShippedExperimentIsAssigned) {
  std::vector<std::string> lines;
  ReadLines(PathOf("spectral.dat"), lines);
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    for (int mode : {0, 1}) {
      g_SpectroMsLookup = mode;
      DialogDriver d("MASSSP");
      int n = d.Count(IDC_MSP_LIST);
      ASSERT_GE(n, 12);
      ASSERT_LE(n, 20);
      for (int k = 0; k < n; ++k) {
        d.Select(IDC_MSP_LIST, k);
        d.DoubleClick(IDC_MSP_LIST, k);
        std::string report = d.Text(IDC_MSP_REPORT);
        const std::string name = d.Text(IDC_MSP_NAME);
        // One file serves both faces: each name is English with the Norwegian after it.
        EXPECT_TRUE(NamesBothLanguages(name)) << name;
        // Each header is followed by at least one assignment line.
        const ControlId ids[] = {IDC_MSP_MS, IDC_MSP_IR, IDC_MSP_H1, IDC_MSP_C13};
        int sections = 0;
        for (ControlId id : ids)
          if (!d.Text(id).empty()) ++sections;
        EXPECT_EQ(sections, 4) << name;
        size_t pos = 0;
        for (int s = 0; s < 4; ++s) {
          size_t header = report.find("******", pos);
          ASSERT_NE(header, std::string::npos) << name << " section " << s << "\n" << report;
          size_t end = report.find("\r\n", header);
          ASSERT_NE(end, std::string::npos);
          size_t next = report.find("******", end);
          EXPECT_TRUE(next == std::string::npos ? end + 2 < report.size()
                                                : next > end + 2 && report.find("\r\n", end + 2) < next)
              << name << " mode " << mode << " language " << language << " section " << s << "\n"
              << report;
          pos = end;
        }
      }
    }
  }
}

}  // namespace
