// The indicator table: texts in both languages and the colours of the
// indicator picture on both sides of each colour-change range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/elements.h"
#include "dialogdriver.h"
#include "equilibria/indikato.h"
#include "platform/dc.h"
#include "tooltest.h"

namespace {

// Each indicator's name whole inside its label: every word's ink ends
// within the label ("Bromothymol Blue" once lost its last letter).
void ExpectNamesWhole(DialogDriver& d) {
  for (ControlId id : ControlIdsThrough(IDC_IND_ALIZARIN_YELLOW, IDC_IND_METHYL_ORANGE)) {
    VControl::TextLayout t;
    ASSERT_TRUE(d.Control(id)->GetTextLayout(&t)) << id;
    for (const VRect& word : t.words) EXPECT_LE(word.right, t.room.right) << t.text;
  }
}

TEST(IndicatorTable, TextsInBothLanguages) {
  {
    GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageNorwegian};
    DialogDriver d("INDIKATORER");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Caption(), "VALDRO - INDIKATORER");
    EXPECT_EQ(d.Text(IDC_IND_ALIZARIN_YELLOW), "Alizarin-gult      ");
    EXPECT_EQ(d.Text(IDC_IND_LITMUS), "Lakmus          ");
    EXPECT_EQ(d.Text(IDC_IND_METHYL_RED),
              "Metyl-r\xF8"
              "dt ");
    EXPECT_EQ(d.Text(IDC_IND_HEADING), "Syre/base-indikatorer");
    EXPECT_FALSE(d.Visible(IDC_CANCEL));
    ExpectNamesWhole(d);
  }
  GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
  DialogDriver d("INDIKATORER");
  EXPECT_EQ(d.Caption(), "VALDRO Studio - INDICATORS");
  EXPECT_EQ(d.Text(IDC_IND_LITMUS), "Litmus");  // the Norwegian "Lakmus", range 5-8
  EXPECT_EQ(d.Text(IDC_IND_PHENOLPHTHALEIN), "Phenolphthalein");
  EXPECT_EQ(d.Text(IDC_IND_HEADING), "Acid-base indicators");
  EXPECT_EQ(d.Text(IDC_IND_PHENOLPHTHALEIN_RANGE), "(8.2-10.0)");
  EXPECT_EQ(d.Text(IDC_IND_RULER).substr(0, 6), "pH    ");
  EXPECT_EQ(d.Text(IDC_IND_BROMOTHYMOL_BLUE), "Bromothymol Blue");
  ExpectNamesWhole(d);
  d.Escape();
  EXPECT_TRUE(d.Ended());
}

TEST(IndicatorTable, PictureColoursAroundTheRanges) {
  VBitmap picture;
  ASSERT_TRUE(VBitmap::LoadResource("INDIKAT1", &picture));
  ASSERT_EQ(picture.Width(), 420);
  ASSERT_EQ(picture.Height(), 150);
  auto band = [](int n) { return 10 + 20 * n + 10; };  // middle row of band n
  auto rgb = [&](int x, int y) { return picture.GetPixel(x, y) & 0xFFFFFF; };
  // Phenolphthalein (band 3): white below pH 8.2, red above 10.0.
  for (int x = 0; x < 246; x += 5) EXPECT_EQ(rgb(x, band(3)), 0xFFFFFFu) << x;
  for (int x = 301; x < 420; x += 5) EXPECT_EQ(rgb(x, band(3)), 0x0000FFu) << x;  // COLORREF red
  // Bromothymol blue (band 4): yellow below pH 6.0, blue above 7.6.
  for (int x = 0; x < 180; x += 5) EXPECT_EQ(rgb(x, band(4)), 0x00FFFFu) << x;
  for (int x = 229; x < 420; x += 5) EXPECT_EQ(rgb(x, band(4)), 0xFF0000u) << x;
  // The ruler: a black tick every 30 pixels.
  for (int x = 0; x < 420; x += 30) EXPECT_EQ(rgb(x, 7), 0u) << x;
  EXPECT_EQ(rgb(15, 7), 0xC0C0C0u);
  EXPECT_EQ(rgb(419, 7), 0u);  // pH 14 at the last column
}

// The window as shown: the pH numbers stand over the ruler's ticks, and each
// indicator's colour change, read against those numbers, lies where the
// published transition range puts it (and where the window's own range text
// says), in both languages.
TEST(IndicatorTable, BandsReadAgainstTheRulerGiveTheTransitionRanges) {
  struct Band {
    double low, high;     // published transition range, pH
    ControlId rangeText;  // the window's text of the range
  } const bands[] = {
      {10.1, 12.0, IDC_IND_ALIZARIN_YELLOW_RANGE},
      {3.4, 4.8, IDC_IND_ETHYL_ORANGE_RANGE},
      {5.0, 8.0, IDC_IND_LITMUS_RANGE},  // as the window gives it
      {8.2, 10.0, IDC_IND_PHENOLPHTHALEIN_RANGE},
      {6.0, 7.6, IDC_IND_BROMOTHYMOL_BLUE_RANGE},
      {4.4, 6.2, IDC_IND_METHYL_RED_RANGE},
      {3.1, 4.4, IDC_IND_METHYL_ORANGE_RANGE},
  };
  for (std::int32_t language : {kLanguageNorwegian, kLanguageEnglish}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    DialogDriver d("INDIKATORER");
    ASSERT_TRUE(d.Ok());
    EXPECT_FALSE(d.Visible(IDC_IND_RULER));  // the numbers are painted on the ruler's scale
    std::vector<long long> label(15, -1);
    for (const DrawCall& call : d.Paint().CallsNamed("TextOut")) {
      for (int ph = 0; ph <= 14; ++ph)
        if (call.text == std::to_string(ph)) label[ph] = call.args[0];
    }
    for (int ph = 0; ph <= 14; ++ph) ASSERT_GE(label[ph], 0) << ph;
    const VBitmap& shown = d.Render();
    const VRect picture = d.Control(IDC_IND_PICTURE)->RectInDialog();
    auto rgb = [&](int x, int y) { return shown.GetPixel(x, y) & 0xFFFFFF; };
    // Each number stands over a black tick of the ruler (within a pixel).
    const int tickRow = picture.top + 7 * picture.Height() / 150;
    for (int ph = 0; ph <= 14; ++ph) {
      bool tick = false;
      for (long long x = label[ph] - 1; x <= label[ph] + 1; ++x) tick = tick || rgb(int(x), tickRow) == 0;
      EXPECT_TRUE(tick) << "pH " << ph << " at " << label[ph];
    }
    // One pH unit on the ruler, and the pH of a column.
    const double unit = (label[14] - label[0]) / 14.0;
    auto phAt = [&](int x) { return (x - label[0]) / unit; };
    for (int b = 0; b < 7; ++b) {
      SCOPED_TRACE(b);
      const int top = picture.top + (10 + 20 * b + 2) * picture.Height() / 150;
      const int bottom = picture.top + (10 + 20 * b + 17) * picture.Height() / 150;
      const ColorRef acid = rgb(picture.left + 2, (top + bottom) / 2);
      const ColorRef base = rgb(picture.right - 3, (top + bottom) / 2);
      // The change runs from the first column not wholly the acid
      // colour to the last not wholly the base colour.
      int first = -1, last = -1;
      for (int x = picture.left; x < picture.right; ++x) {
        bool allAcid = true, allBase = true;
        for (int y = top; y <= bottom; ++y) {
          allAcid = allAcid && rgb(x, y) == acid;
          allBase = allBase && rgb(x, y) == base;
        }
        if (!allAcid && first < 0) first = x;
        if (!allBase) last = x;
      }
      ASSERT_GE(first, 0);
      EXPECT_NEAR(phAt(first), bands[b].low, 0.25) << d.Text(bands[b].rangeText);
      EXPECT_NEAR(phAt(last), bands[b].high, 0.25) << d.Text(bands[b].rangeText);
      const std::string text = d.Text(bands[b].rangeText);
      EXPECT_NEAR(phAt(first), std::atof(text.c_str() + 1), 0.25) << text;
      EXPECT_NEAR(phAt(last), std::atof(text.c_str() + text.find('-') + 1), 0.25) << text;
    }
  }
}

}  // namespace
