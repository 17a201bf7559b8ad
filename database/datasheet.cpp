/*
 * Converts the risk and safety data sheet between its stored form (ten sections each ended by "|")
 * and the window's fields, reads hazard codes from pick-list entries, and exports a record with
 * its data sheet as two linked HTML pages. Splitting takes sections back by their bars. Packing
 * cuts each section, turns its bars into "#", and drops whole sections once the running size would
 * pass kDataSheetFieldChars. The export first asks PageLinkingToExport whether another sheet's
 * page owns the names it would write, then builds both pages from the record slots and
 * g_DataSheetText and writes them as one set.
 */
#include "database/datasheet.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/datafile.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Section k of a text: after the k-th "|" up to the next one or the end;
// empty when the text has fewer than k separators.
std::string Section(const std::string& text, int k) {
  size_t start = 0;
  for (int i = 0; i < k; ++i) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) return "";
    start = bar + 1;
  }
  // The last section runs to the text's end: for "a|b|c", k 2 gives "c" and k 3 gives empty.
  size_t end = text.find('|', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The picture of a hazard symbol: only a code of ASCII letters and digits
// that begins with a capital names a picture file.
std::string SymbolPicture(const std::string& code) {
  // A code holding "+" fails the letter-and-digit test, so the export first passes the health and
  // fire codes through StoredHazardCode: "T+" becomes "Tx" and names Tx.GIF.
  if (code.empty() || code[0] < 'A' || code[0] > 'Z') return "";
  for (char c : code)
    if (!IsAsciiLetter(c) && !IsDigit(c)) return "";
  return "<IMG WIDTH=\"64\" HEIGHT=\"75\" SRC=\"htmutil/" + code + ".GIF\">";
}

// A section's text for a table cell: escaped, each line break (CR LF, LF,
// a lone CR, or the stored BEL) kept as <BR> and a line break of the page.
std::string HtmlSection(const std::string& text) {
  std::string out;
  // Escaping adds no line-break characters, so the loop still sees every break. The LF right after
  // a CR is skipped, so "a\r\nb" gives one break while "a\n\rb" gives two.
  const std::string escaped = HtmlEscape(text);
  for (size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c == '\r' || c == '\n' || c == LINE_BREAK_MARK) {
      out += "<BR>\n";
      if (c == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// A page of the HTML folder, its lines split at its line feeds.
FileToWrite Page(const std::string& fileName, const std::string& page) {
  // Lines exclude the "\n"; a page that ends in "\n" gets a final empty line, and a page with none
  // becomes a single line.
  FileToWrite file;
  file.path = DataPath(kHtmlFolder + fileName);
  size_t start = 0;
  for (size_t end; (end = page.find('\n', start)) != std::string::npos; start = end + 1)
    file.lines.push_back(page.substr(start, end - start));
  file.lines.push_back(page.substr(start));
  return file;
}

// Head of both pages; it declares ISO-8859-1, and field text goes in byte for byte apart from the
// three escapes.
constexpr char kPageHead[] =
    "<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">"
    "<!-- kommentar --><TITLE>VALDRO DATABLAD</TITLE></HEAD>";

// ASCII-only lowering, used to compare links regardless of case.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

DataSheetSections SplitDataSheetText(const std::string& text) {
  DataSheetSections sections;
  // If the first kDataSheetContentWindow characters are all blanks, or the text is empty, the
  // result is ten empty sections even when text follows that window.
  size_t window = std::min(text.size(), kDataSheetContentWindow);
  bool content = text.find_first_not_of(' ', 0) < window;
  if (!content) return sections;
  for (int k = 0; k < kDataSheetSections; ++k) sections[k] = Section(text, k);
  return sections;
}

PackedDataSheet PackDataSheetSections(const DataSheetSections& fields) {
  PackedDataSheet packed;
  bool replaced = false, removed = false;
  // count is the running size of the kept sections: each counts its length, one per line feed, and
  // one for its bar, so "ab\ncd" counts 5 + 1 + 1 = 7.
  size_t count = 0;
  for (int k = 0; k < kDataSheetSections; ++k) {
    std::string text = fields[k].substr(0, kDataSheetFieldChars);
    size_t before = count;
    count += static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1 + text.size();
    // The count was taken before the replacement, which keeps the length the same.
    if (text.find('|') != std::string::npos) {
      std::replace(text.begin(), text.end(), '|', '#');
      replaced = true;
    }
    // An overflowing section is left out, but its bar is still written so later sections keep
    // their places. count rolls back, so a shorter later section can still fit, and the window
    // blanks the removed fields.
    if (count > kDataSheetFieldChars) {
      packed.removed[k] = true;
      removed = true;
      count = before;
    } else {
      packed.text += text;
    }
    packed.text += '|';
  }
  // Both flags may be set together.
  packed.warning = (replaced ? DATASHEET_BAR_REPLACED : 0) | (removed ? DATASHEET_SECTION_REMOVED : 0);
  return packed;
}

std::string HazardEntryCode(const std::string& entry) {
  size_t dash = entry.find('-');
  // The dash must be the first one, at index 1 or 2: "T+-text" gives "T+" and "C-text" gives "C".
  // No dash, or a first dash elsewhere, gives empty.
  if (dash != 1 && dash != 2) return "";
  return entry.substr(0, dash);
}

std::string StoredHazardCode(const std::string& code) {
  std::string stored = code;
  // Only a "+" in the second place is changed: "T+" gives "Tx", "F+" gives "Fx", and "Xn" stays as
  // it is.
  if (stored.size() >= 2 && stored[1] == '+') stored[1] = 'x';
  return stored;
}

bool IsValidHtmlBaseName(const std::string& name) {
  // Only letters, digits, "-" and "_", from 1 to kHtmlBaseNameChars characters. The name therefore
  // holds no dot or path separator, and the page names built from it stay in the HTML folder.
  if (name.empty() || name.size() > kHtmlBaseNameChars) return false;
  for (char c : name)
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-' && c != '_') return false;
  return true;
}

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Only &, < and > are replaced, and other bytes pass as they are; this is what lets HtmlSection
  // still find the breaks after escaping.
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string HtmlFormula(const std::string& formula) {
  std::string out;
  for (size_t i = 0; i < formula.size(); ++i) {
    char c = formula[i];
    out += HtmlEscape(std::string(1, c));
    // Digits and dots right after a letter, ")" or "]" become a subscript that closes and reopens
    // the caller's <BIG>: "Fe2(SO4)3" subscripts 2, 4 and 3. Leading digits stay in line.
    bool opensCount = IsAsciiLetter(c) || c == ')' || c == ']';
    if (!opensCount || i + 1 >= formula.size()) continue;
    char next = formula[i + 1];
    if (!IsDigit(next) && next != '.') continue;
    out += "</BIG><SUB>";
    while (i + 1 < formula.size() && (IsDigit(formula[i + 1]) || formula[i + 1] == '.')) out += formula[++i];
    out += "</SUB><BIG>";
  }
  return out;
}

bool PageLinksTo(const std::string& page, const std::string& target) {
  // Finds href="target" only in that exact form (double quotes, no blanks around "="), ignoring
  // ASCII case, so a link written another way is not seen.
  return Lower(page).find("href=\"" + Lower(target) + "\"") != std::string::npos;
}

std::string PageLinkingToExport(const std::string& name, FileFailure* unread) {
  // The export writes <name>.htm and <name>1.htm. Another sheet owns the
  // first when it is the sheet <name less its last "1"> (whose technical
  // page it is), and the second when it is the sheet <name>1 (whose data
  // sheet it is, linked back from <name>11.htm).
  struct Owner {
    std::string linking, linked;
  };
  std::vector<Owner> owners;
  // For "acid1" the owners checked are acid.htm (linking acid1.htm) and then acid111.htm (linking
  // acid11.htm); for "acid" only acid11.htm (linking acid1.htm) is checked.
  if (name.size() > 1 && name.back() == '1')
    owners.push_back({name.substr(0, name.size() - 1) + ".htm", name + ".htm"});
  owners.push_back({name + "11.htm", name + "1.htm"});
  if (unread) *unread = FileFailure::None;
  for (const Owner& owner : owners) {
    std::string page;
    ReadStatus status = ReadStatus::Read;
    FileFailure why = FileFailure::None;
    // An owner page that reads is checked for the link, and one that is absent is passed over. One
    // that exists but cannot be read ends the look with its name and a failure that is never None.
    if (ReadFileBytes(DataPath(kHtmlFolder + owner.linking), page, &status, &why)) {
      if (PageLinksTo(page, owner.linked)) return owner.linking;
    } else if (status == ReadStatus::Failed) {
      if (unread) *unread = why == FileFailure::None ? FileFailure::Other : why;
      return owner.linking;
    }
  }
  return "";
}

HtmlExportResult ExportDataSheetHtml(const RecordSlotArray& slots, const std::string& name, FileFailure* why,
                                     std::string* linkingPage, std::string* failedPage,
                                     FileSetOutcome* replaced) {
  if (why) *why = FileFailure::None;
  if (failedPage) failedPage->clear();
  if (replaced) *replaced = FileSetOutcome();
  // A bad name returns before any read, with the outputs as just reset.
  if (!IsValidHtmlBaseName(name)) return HtmlExportResult::BadName;
  // The page that may link to the pair, the pages' names (new ones are not
  // there as written) and the writer's look for unfinished sets share one
  // read of the HTML folder.
  const SharedFolderReads oneRead;
  FileFailure unread = FileFailure::None;
  const std::string linking = PageLinkingToExport(name, &unread);
  if (unread != FileFailure::None) {
    // Whether that page links to the pair is not known: nothing is written.
    if (why) *why = unread;
    if (failedPage) *failedPage = linking;
    return HtmlExportResult::WriteFailed;
  }
  if (linkingPage) *linkingPage = linking;
  // When another sheet owns one of the names, nothing is written, and linkingPage names the owning
  // page.
  if (!linking.empty()) return HtmlExportResult::LinkedElsewhere;
  auto field = [&](int line) { return HtmlEscape(slots[line]); };
  // The sections come from g_DataSheetText, not from slots.
  auto section = [&](int k) { return HtmlSection(Section(g_DataSheetText, k)); };
  // Page 1: the data sheet.
  std::string sheet = std::string(kPageHead) +
                      "<BODY><TABLE BORDER CELLSPACING=\"1\"><TR><TD><SMALL>Datablad nr." +
                      field(CHEM_DATA_SHEET_NUMBER) + "</SMALL><TD><SMALL>Revidert:" + field(CHEM_REVISED) +
                      "</SMALL></TD></TR><TR><TD ROWSPAN=3><BIG>Navn</BIG><P><BIG>Formel</BIG>"
                      "<P><P><BIG>Faresymbol</BIG><P></TD><TD><P ALIGN=Left><BIG><BIG>" +
                      field(CHEM_NAME) + "</BIG></BIG></TD></TR><TR><TD><P ALIGN=Left><BIG><BIG>" +
                      HtmlFormula(slots[CHEM_FORMULA]) + "</BIG></BIG></TD></TR><TR><TD>";
  // The health and fire codes pass through StoredHazardCode before they name a picture; the
  // environment code goes as stored.
  sheet += SymbolPicture(StoredHazardCode(slots[CHEM_HEALTH_HAZARD])) +
           SymbolPicture(StoredHazardCode(slots[CHEM_FIRE_HAZARD])) +
           SymbolPicture(slots[CHEM_ENVIRONMENT_HAZARD]);
  // The page order differs from the stored order: section 0 is shown second to last, just before
  // section 9.
  sheet += "</TD></TR><TR><TD><BIG>R.-setninger</BIG></TD><TD>" + section(1) +
           "</TD></TR><TR><TD><BIG>S.-setninger</BIG></TD><TD>" + section(2) +
           "</TD></TR><TR><TD><BIG>Helsefare</BIG></TD><TD>" + section(3) +
           "</TD></TR><TR><TD><BIG>Brannfare</BIG></TD><TD>" + section(4) +
           "</TD></TR><TR><TD><BIG>F&oslash;rstehjelp</BIG><P><BIG>"
           "<IMG WIDTH=\"70\" HEIGHT=\"70\" ALIGN=\"Middle\" SRC=\"htmutil/redcross.GIF\"></BIG></TD><TD>" +
           section(5) + "</TD></TR><TR><TD><BIG>Forebyggende</BIG><P><BIG>tiltak</BIG></TD><TD>" +
           section(6) + "</TD></TR><TR><TD><BIG>Lagring</BIG></TD><TD>" + section(7) +
           "</TD></TR><TR><TD><BIG>Destruering</BIG></TD><TD>" + section(8) +
           "</TD></TR><TR><TD><BIG>Instruksjon til</BIG><P><BIG>helsepersonell</BIG></TD><TD>" + section(0) +
           "</TD></TR><TR><TD><BIG>Annet</BIG></TD><TD>" + section(9) + "</TD></TR></TABLE><P><A HREF=\"" +
           name + "1.htm\">Tekniske data</A><P><P><P><P></BODY></HTML>";

  // Page 2: the technical data; a row's value only when its condition line
  // is filled.
  auto when = [&](int condition, const std::string& value) {
    // A row stays blank when its condition slot is empty, even if its prefix slot holds text.
    return slots[condition].empty() ? std::string() : value;
  };
  const std::string degrees = " <sup>o</sup>C";
  std::string vapour;
  // Built apart from when() because the temperature has its own condition: prefix ">" and value
  // "5" with no temperature give "&gt; 5 kPa".
  if (!slots[CHEM_VAPOUR_PRESSURE].empty()) {
    vapour = field(CHEM_VAPOUR_PRESSURE_PREFIX) + " " + field(CHEM_VAPOUR_PRESSURE) + " kPa";
    if (!slots[CHEM_VAPOUR_PRESSURE_TEMPERATURE].empty())
      vapour += " ved " + field(CHEM_VAPOUR_PRESSURE_TEMPERATURE) + degrees;
  }
  const std::string technical =
      std::string(kPageHead) +
      "<BODY>"
      "<TABLE BORDER CELLSPACING=\"1\"><CAPTION><BIG><BIG>Tekniske data</BIG></BIG>"
      "</CAPTION><TR><TD><BIG>Chem. abstr. nr</BIG>.</TD><TD>" +
      field(CHEM_CAS_NUMBER) + "</TD></TR><TR><TD><BIG>Alternative navn</BIG></TD><TD>" +
      field(CHEM_ALTERNATIVE_NAME) + "</TD></TR><TR><TD><BIG>Navn (Eng.)</BIG></TD><TD>" +
      field(CHEM_ENGLISH_NAME) + "</TD></TR><TR><TD><BIG>Formelmasse</BIG></TD><TD>" +
      when(CHEM_FORMULA_MASS, field(CHEM_FORMULA_MASS) + " gram/mol") +
      "</TD></TR><TR><TD><BIG>Smeltepunkt</BIG></TD><TD>" +
      when(CHEM_MELTING_POINT, field(CHEM_MELTING_POINT_PREFIX) + " " + field(CHEM_MELTING_POINT) + degrees) +
      "</TD></TR><TR><TD><BIG>Kokepunkt</BIG></TD><TD>" +
      when(CHEM_BOILING_POINT, field(CHEM_BOILING_POINT_PREFIX) + " " + field(CHEM_BOILING_POINT) + degrees) +
      "</TD></TR><TR><TD><BIG>Damptrykk</BIG></TD><TD>" + vapour +
      "</TD></TR><TR><TD><BIG>Tetthet (Luft=1)</BIG></TD><TD>" +
      when(CHEM_VAPOUR_DENSITY, field(CHEM_VAPOUR_DENSITY_PREFIX) + " " + field(CHEM_VAPOUR_DENSITY)) +
      "</TD></TR><TR><TD><BIG>Tetthet</BIG></TD><TD>" +
      when(CHEM_DENSITY, field(CHEM_DENSITY_PREFIX) + " " + field(CHEM_DENSITY) + " kg/dm<sup>3</sup>") +
      "</TD></TR><TR><TD><BIG>Flammepunkt</BIG></TD><TD>" +
      when(CHEM_FLASH_POINT, field(CHEM_FLASH_POINT_PREFIX) + " " + field(CHEM_FLASH_POINT) + degrees) +
      "</TD></TR><TR><TD><BIG>Brennbar grense i luft</BIG></TD><TD>" +
      when(CHEM_FLAMMABILITY_LIMITS, field(CHEM_FLAMMABILITY_LIMITS) + " vol.%") +
      "</TD></TR><TR><TD><BIG>Relativ permittivitet</BIG></TD><TD>" +
      when(CHEM_PERMITTIVITY_TEMPERATURE,
           field(CHEM_PERMITTIVITY) + " ved " + field(CHEM_PERMITTIVITY_TEMPERATURE) + degrees) +
      "</TD></TR><TR><TD><BIG>L&oslash;selighet (vann)</BIG></TD><TD>" +
      when(CHEM_SOLUBILITY, field(CHEM_SOLUBILITY) + " ved " + field(CHEM_SOLUBILITY_TEMPERATURE) + degrees) +
      "</TD></TR><TR><TD><BIG>L&oslash;sningsmidler</BIG></TD><TD>" + field(CHEM_SOLVENTS) +
      "</TD></TR><TR><TD><BIG>Farge</BIG></TD><TD>" + field(CHEM_COLOUR) +
      "</TD></TR><TR><TD><BIG>Utseende/konsistens</BIG></TD><TD>" + field(CHEM_APPEARANCE) +
      "</TD></TR><TR><TD><BIG>Lukt</BIG></TD><TD>" + field(CHEM_ODOUR) +
      "</TD></TR><TR><TD><BIG>Giftighet-metode</BIG></TD><TD>" +
      when(CHEM_TOXICITY, field(CHEM_TOXICITY) + " " + field(CHEM_TOXICITY_METHOD)) +
      "</TD></TR><TR><TD><BIG>Adm. norm</BIG></TD><TD>" +
      when(CHEM_ADMINISTRATIVE_NORM_UNIT,
           field(CHEM_ADMINISTRATIVE_NORM) + " " + field(CHEM_ADMINISTRATIVE_NORM_UNIT)) +
      "</TD></TR><TR><TD><BIG>Threshold limit value (TLV)</BIG></TD><TD>" +
      when(CHEM_TLV_VALUE, field(CHEM_TLV_VALUE) + " " + field(CHEM_TLV_UNIT)) +
      "</TD></TR><TR><TD><BIG>Referanser</BIG></TD><TD>" + field(CHEM_REFERENCES) +
      "</TD></TR><TR><TD><BIG>Annet</BIG></TD><TD>" + field(CHEM_OTHER) + "</TD></TR></TABLE><P><A HREF=\"" +
      name + ".htm\">Tilbake</A></BODY></HTML>";
  // The two pages link to each other: both are written, or neither.
  std::string failedPath;
  FileSetOutcome outcome;
  if (!WriteFileSetAtomically({Page(name + "1.htm", technical), Page(name + ".htm", sheet)}, nullptr, why,
                              &failedPath, &outcome)) {
    // The writer reports full paths, and pageOf keeps what follows the last "/", so the caller
    // sees names like "acid1.htm". A path with no "/" is kept whole.
    const auto pageOf = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
    if (failedPage && !failedPath.empty()) *failedPage = pageOf(failedPath);
    if (replaced) {
      for (const std::string& path : outcome.putBack) replaced->putBack.push_back(pageOf(path));
      // Each kept entry is copied with both of its paths shortened the same way.
      for (FileSetOutcome::Kept kept : outcome.keptNew) {
        kept.path = pageOf(kept.path);
        kept.earlier = pageOf(kept.earlier);
        replaced->keptNew.push_back(kept);
      }
    }
    return HtmlExportResult::WriteFailed;
  }
  return HtmlExportResult::Written;
}

// Hands FinishInterruptedWrites the same HTML folder that ExportDataSheetHtml writes its page
// pairs into.
void FinishInterruptedHtmlExports() { FinishInterruptedWrites(DataPath(kHtmlFolder)); }
