// The risk and safety data sheet of a chemicals database record: its ten
// sections as the data sheet window splits and packs them, the hazard symbol
// codes of the pick lists, and the two linked HTML pages of the export. No
// window here; the data sheet window, the phrase lists window and the
// database window call these.
//
// The data sheet text holds ten sections, each ended by "|": 0 instructions
// to health personnel, 1 risk phrases, 2 safety phrases, 3 health hazard,
// 4 fire hazard, 5 first aid, 6 preventive measures, 7 storage, 8 disposal,
// 9 other; line breaks are CR LF in memory.
#pragma once

#include <array>
#include <string>

#include "database/chemdb.h"

// The most characters a section's edit field gives to packing, and the
// running count above which packing removes a section.
constexpr std::size_t kDataSheetFieldChars = 29999;
// The most characters loading looks at when it decides whether the text has
// any content.
constexpr std::size_t kDataSheetContentWindow = 30000;

using DataSheetSections = std::array<std::string, kDataSheetSections>;

// Loading: section k is the text after the k-th "|" up to the next one (or
// the end); a text with nothing but blanks in its first 30000 characters,
// and every section the text does not reach, gives an empty section.
DataSheetSections SplitDataSheetText(const std::string& text);

// Warnings of packing (g_DataSheetWarning): which changes it had to make.
enum : int {
  DATASHEET_PACKED_AS_IS = 0,
  DATASHEET_BAR_REPLACED = 1,     // a "|" typed in a section was packed as "#"
  DATASHEET_SECTION_REMOVED = 2,  // a section was dropped to keep the limit
  DATASHEET_BOTH = 3,
};

struct PackedDataSheet {
  std::string text;  // ten sections, each ended by "|"
  int warning = DATASHEET_PACKED_AS_IS;
  std::array<bool, kDataSheetSections> removed{};  // sections dropped (emptied on screen)
};

// Packing the fields (each as read, at most kDataSheetFieldChars): every
// section counts its line feeds, one, and its length; a section that takes
// the running count above kDataSheetFieldChars is dropped and the count
// goes back, so later sections that fit are still packed. A "|" inside a
// section becomes "#" in the packed text.
PackedDataSheet PackDataSheetSections(const DataSheetSections& fields);

// The code of a hazard symbol list entry ("T+-Meget giftig" gives "T+"):
// the text up to a "-" in the second or third position; "" (no symbol) when
// there is no such "-".
std::string HazardEntryCode(const std::string& entry);
// The code as a record stores it and the lists are matched against it: a
// "+" as second character becomes "x" ("T+" -> "Tx").
std::string StoredHazardCode(const std::string& code);

// ---- HTML export ---------------------------------------------------------------

// The folder of the pages; the pictures lie in its htmutil folder.
constexpr const char* kHtmlFolder = "dats\\htmfiles\\";
constexpr std::size_t kHtmlBaseNameChars = 7;

// A base name the export writes under: 1 to 7 ASCII letters, digits, "-" or
// "_", so that both pages stay inside the HTML folder and keep at most eight
// characters before ".htm".
bool IsValidHtmlBaseName(const std::string& name);

// &, < and > as entities; everything else (line breaks included) unchanged.
std::string HtmlEscape(const std::string& text);

// The formula with its counts as subscripts: a letter, ")" or "]" followed
// by a digit or "." closes the big text, and the run of digits and "." that
// follows is written in SUB; a leading coefficient and a count after "*"
// stay in line.
std::string HtmlFormula(const std::string& formula);

// How an export ended.
enum class HtmlExportResult {
  Written,          // both pages written
  BadName,          // a name IsValidHtmlBaseName refuses: nothing written
  LinkedElsewhere,  // a page of that name belongs to another sheet: nothing written
  WriteFailed,      // a page could not be written (the earlier page stays whole, or kept
                    // beside it where it could not be put back)
};

// The page of another sheet that links to a page the export under `name`
// would write ("ab.htm" for the name "ab1", whose "ab1.htm" is the
// technical page of the sheet "ab"), or "" when there is none. A page that
// is there but cannot be read (too large, no permission) may link to it:
// its name is returned, and *unread (when not null) tells why it could not
// be read (else it is FileFailure::None).
std::string PageLinkingToExport(const std::string& name, FileFailure* unread = nullptr);

// True when the page text holds a link to `target` (HREF="target", letter
// case ignored, as the folder's names are matched).
bool PageLinksTo(const std::string& page, const std::string& target);

// Writes the record in the slots and the sections of g_DataSheetText as
// <name>.htm (the data sheet) and <name>1.htm (technical data) in the HTML
// folder, each linking the other, in ISO-8859-1 as their head declares. A
// line break inside a section is kept (as <BR> and a line break). The
// health and fire symbols are pictured under their stored codes ("T+" as
// Tx). Each page replaces its earlier one only when written whole (through
// a scratch file); the technical page goes first, so the data sheet never
// links to a page that is missing. *why (when not null) tells why a page
// could not be written; *linkingPage (when not null) names the other
// sheet's page for LinkedElsewhere; *failedPage (when not null) names the
// page a WriteFailed concerns ("abc1.htm"), empty when it concerns both;
// *replaced (when not null) names the pages a WriteFailed replaced and put
// back, and those it left holding a new page (see WriteFileSetAtomically).
HtmlExportResult ExportDataSheetHtml(const RecordSlotArray& slots, const std::string& name,
                                     FileFailure* why = nullptr, std::string* linkingPage = nullptr,
                                     std::string* failedPage = nullptr, FileSetOutcome* replaced = nullptr);

// Puts back a page pair whose export was interrupted (the program killed
// between the two pages, or an earlier page that could not be put back):
// on to the new pair when both new pages were written, else to the old one.
void FinishInterruptedHtmlExports();
