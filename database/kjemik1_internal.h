// What the files of the chemicals database window share: the window and
// its controls (kjemik1.cpp), the search/save driver with the steps and
// edits (kjemik1driver.cpp), the record's fields (kjemik1fields.cpp) and
// the data sheet (kjemik1sheet.cpp). Nothing else includes it.
#pragma once

#include <cstddef>
#include <string>

#include "core/datafile.h"
#include "core/formula.h"
#include "database/kjemik1.h"
#include "shell/service.h"

namespace chemdbwindow {

constexpr std::size_t kFieldReadChars = 49;  // a field is read with at most this
constexpr std::size_t kFieldChars = 48;      // longest field that may be stored
constexpr int kPropertyCount = 8;
// The window's boxes take two captions. What a search or a save says (a
// search refused or without a hit, a save or an export refused or failed,
// a file that cannot be read, the data sheet's questions before a save):
inline std::string SearchSaveCaption() { return EditionCaption(false); }  // "VALDRO Studie"
// Its questions before a delete or a clearing, and its checks of a typed
// number, of the HTML pages' name and of the name list's room:
inline const char* const kCheckCaption = "VALDRO";

inline constexpr ControlId kSearchIds[6] = {IDC_KDB_NAME_SEARCH,     IDC_KDB_CAS_SEARCH,
                                            IDC_KDB_LABEL_SEARCH,    IDC_KDB_FORMULA_SEARCH,
                                            IDC_KDB_PROPERTY1_VALUE, IDC_KDB_PROPERTY2_VALUE};

inline std::string Cut(const std::string& text, std::size_t chars) {
  return text.size() > chars ? text.substr(0, chars) : text;
}

// The formula engine as the window calls it (copy-back 0, quiet 0, option 3);
// the formula text is not changed.
float FormulaMassOf(const std::string& formula, FormulaCounts* counts);

// The data sheet after FILE CHANGED: each section the user changed since
// the record was shown keeps the typing, the others are as the file has them.
std::string MergedDataSheet(const std::string& typed, const std::string& shown, const std::string& file);

// Why the list of database files could not be read, as a box says it:
// "Listen over databasefilene kunne ikke leses" and the reason; a list of
// more lines than it may have is refused at its own limit, and one with a
// line longer than a file name can be names that line (longLine, from 1).
std::string ListFailureText(FileFailure why, std::size_t longLine = 0);

// Why a database file is left out when its bytes and those before it pass
// the limit of the files together: "filene i listen er til sammen større
// enn en database kan være (512 MiB)".
std::string FilesPastLimitText();

// The first line of the list longer than a file name can be (0 for none),
// as the list is now.
std::size_t LongChemDbListLine();

// A data sheet with content: a character of code above 20 other than "|".
bool HasDataSheetContent(const std::string& sheet);

}  // namespace chemdbwindow
