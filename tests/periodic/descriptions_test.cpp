// The shipped element descriptions (egrstoff.dat English, ngrstoff.dat
// Norwegian): one paragraph per element at line 4Z, in Windows-1252, that
// wraps into the history page. Their facts come from the CRC Handbook ("The
// Elements"), Greenwood and Earnshaw's Chemistry of the Elements, the IUPAC
// records on element names and discoveries and the Royal Society of
// Chemistry's periodic table; the texts are the project's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "periodic/egenskap.h"
#include "periodic/elementfiles.h"
#include "platform/app.h"
#include "tooltest.h"

namespace {

// Lower case for ASCII and the Latin-1 capitals of Windows-1252.
std::string Folded(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ch = static_cast<char>(c + 0x20);
  }
  return out;
}

// Printable Windows-1252: no control characters, no DEL, none of the five
// unassigned codes.
bool PrintableWindows1252(unsigned char c) {
  if (c < 32 || c == 127) return false;
  return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

std::string NameIn(int language, int z) {
  GlobalGuard<std::int32_t> guard(g_LanguageCode, language);
  char english[16] = "";
  if (language == kLanguageEnglish && EnglishElementName(english, z)) return english;
  std::string name = g_ElementTable[z - 1].StoredName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

TEST(ShippedDescriptions, EveryElementHasAWellFormedDescriptionInBothLanguages) {
  const struct {
    const char* file;
    int language;
  } files[] = {{"egrstoff.dat", kLanguageEnglish}, {"ngrstoff.dat", kLanguageNorwegian}};
  for (const auto& f : files) {
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLines(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdef/" + f.file, lines)) << f.file;
    ASSERT_EQ(lines.size(), 412u) << f.file;
    for (int z = 1; z <= kElementCount; ++z) {
      const std::string& text = lines[4 * z - 1];
      SCOPED_TRACE(std::string(f.file) + " element " + std::to_string(z));
      ASSERT_FALSE(text.empty());
      EXPECT_LE(text.size(), 7896u);
      EXPECT_NE(Folded(text).find(Folded(NameIn(f.language, z))), std::string::npos) << NameIn(f.language, z);
      EXPECT_EQ(lines[4 * z - 4], std::to_string(z));
      EXPECT_EQ(lines[4 * z - 3], g_ElementTable[z - 1].Symbol);
      std::vector<std::string> rows;
      EXPECT_LE(WrapDescription(text, kDescriptionWidth, rows), kMaxDescriptionRows);
      // Every row breaks between words: no word of the row's full width.
      for (const std::string& row : rows) {
        EXPECT_LE(row.size(), 76u);
        size_t start = 0;
        while (start < row.size()) {
          size_t end = row.find(' ', start);
          if (end == std::string::npos) end = row.size();
          EXPECT_LT(end - start, 76u) << row;
          start = end + 1;
        }
      }
      for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        EXPECT_TRUE(PrintableWindows1252(c)) << "byte " << int(c) << " at " << i;
        if (c == 0xC3 && i + 1 < text.size()) {
          const unsigned char next = static_cast<unsigned char>(text[i + 1]);
          EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "a UTF-8 sequence at " << i;
        }
      }
    }
  }
}

TEST(ShippedDescriptions, TheHistoryPageShowsThemInTheUsersLanguage) {
  EnsureApplication();
  TempDataFolder folder("valdro-descriptions");
  folder.CopyShippedData();
  GlobalGuard<std::int32_t> language(g_LanguageCode, kLanguageNorwegian);
  GlobalGuard<int> page(g_ElementPropertiesPage, 1);
  GlobalGuard<int> selected(g_SelectedElement, 26);
  GlobalGuard<int> left(g_PropertiesWindowLeft, -1);
  GlobalGuard<int> top(g_PropertiesWindowTop, -1);
  auto history = [] {
    std::string all;
    VControl* list = g_ElementPropertiesWindow->GetDlgItem(IDC_EGP_LIST);
    for (int i = 0; i < list->GetCount(); ++i) all += list->GetItemText(i) + " ";
    return all;
  };
  ASSERT_NE(ShowElementProperties(nullptr), nullptr);
  const std::string norwegian = history();
  EXPECT_EQ(norwegian.find("Jern har v\xE6rt brukt"), 0u);
  EXPECT_GT(g_ElementPropertiesWindow->GetDlgItem(IDC_EGP_LIST)->GetCount(), 5);
  g_LanguageCode = kLanguageEnglish;
  ShowElementProperties(nullptr);
  EXPECT_EQ(history().find("Iron has been used"), 0u);
  g_ElementPropertiesWindow->DestroyWindow();
  ProcessPendingEvents();
}
