// The indicator table: texts in both languages and the colours of the
// indicator picture on both sides of each colour-change range.
#include <gtest/gtest.h>

#include "core/elements.h"
#include "dialogdriver.h"
#include "platform/dc.h"
#include "tooltest.h"

namespace {

TEST(IndicatorTable, TextsInBothLanguages) {
    {
        GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageNorwegian};
        DialogDriver d("INDIKATORER");
        ASSERT_TRUE(d.Ok());
        EXPECT_EQ(d.Caption(), "VALDRO - INDIKATORER");
        EXPECT_EQ(d.Text(102), "Alizarin-gult      ");
        EXPECT_EQ(d.Text(104), "Lakmus          ");
        EXPECT_EQ(d.Text(107), "Metyl-r\xF8" "dt ");
        EXPECT_EQ(d.Text(109), "Syre/base-indikatorer");
        EXPECT_FALSE(d.Visible(IDCANCEL));
    }
    GlobalGuard<std::int32_t> language{g_LanguageCode, kLanguageEnglish};
    DialogDriver d("INDIKATORER");
    EXPECT_EQ(d.Caption(), "VALDRO Studio - INDICATORS");
    EXPECT_EQ(d.Text(105), "Phenolphthalein");
    EXPECT_EQ(d.Text(109), "Acid-base indicators");
    EXPECT_EQ(d.Text(113), "(8.2-10.0)");
    EXPECT_EQ(d.Text(101).substr(0, 6), "pH    ");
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
}

}  // namespace
