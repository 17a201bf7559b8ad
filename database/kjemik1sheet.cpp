// The chemicals database window's data sheet: its sections after a save
// refused by FILE CHANGED, whether a record has one, and its HTML export.
#include <string>

#include "core/datafile.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "database/kjemik1.h"
#include "database/kjemik1_internal.h"
#include "shell/recordeditor.h"

using namespace chemdbwindow;

std::string chemdbwindow::MergedDataSheet(const std::string& typed, const std::string& shown,
                                          const std::string& file) {
  const DataSheetSections mine = SplitDataSheetText(typed), was = SplitDataSheetText(shown),
                          now = SplitDataSheetText(file);
  if (mine == was) return file;
  if (now == was) return typed;
  std::string merged;
  for (int k = 0; k < kDataSheetSections; ++k) merged += (mine[k] != was[k] ? mine[k] : now[k]) + "|";
  return merged;
}

bool chemdbwindow::HasDataSheetContent(const std::string& sheet) {
  for (char c : sheet)
    if (static_cast<unsigned char>(c) > 20 && c != '|') return true;
  return false;
}

namespace {

// Whether a page of the HTML folder is larger than any read takes.
bool PageTooLarge(const std::string& page) {
  std::string bytes;
  FileFailure why = FileFailure::None;
  return !ReadFileBytes(DataPath(kHtmlFolder + page), bytes, nullptr, &why) && why == FileFailure::TooLarge;
}

}  // namespace

void Cwm_KjemikaliedatabaseDlg::ExportChemDbHtml() {
  const std::string name = Cut(GetDlgItemText(IDC_KDB_HTML_NAME), 9);
  if (name.size() > 7) {
    Box("TEGNSTRENGOVERSKRIDELSE:\n\nFilnavn kan ikke inneholde mer enn 7 tegn!", kCheckCaption, MB_OK);
    return;
  }
  // The pages are written into the HTML folder only.
  if (!IsValidHtmlBaseName(name)) {
    Box("UGYLDIG FILNAVN:\n\nFilnavnet kan bare inneholde bokstavene a-z og A-Z,\n"
        "sifre, '-' og '_'!",
        kCheckCaption, MB_OK);
    return;
  }
  g_ChemDbAction = CHEMDB_ACTION_EXPORT;
  ChemDbSearchSave();
  if (textLost_) return;
  FileFailure why = FileFailure::None;
  std::string linking, failedPage;
  FileSetOutcome replaced;
  switch (ExportDataSheetHtml(RecordSlots, name, &why, &linking, &failedPage, &replaced)) {
    case HtmlExportResult::LinkedElsewhere:
      Box("FILNAVNET ER I BRUK:\n\nEt annet datablad (" + linking +
              ") lenker til\n"
              "en side med dette navnet.\nVelg et annet filnavn!",
          kCheckCaption, MB_OK);
      break;
    case HtmlExportResult::WriteFailed: {
      // The page refused (a link of its name, a rename refused), or both
      // when the pair was; and what became of a page the pair had replaced.
      std::string pages;
      for (const FileSetOutcome::Kept& page : replaced.keptNew) {
        const std::string earlier = kHtmlFolder + page.earlier;
        // What the page's name holds now: the new page, or what someone
        // else left there since.
        // An earlier page put back is kept, also where it was moved since.
        const std::string written =
            "\n" + page.path +
            (page.earlierPutBack ? " ble skrevet og satt tilbake som den var" : " ble skrevet");
        switch (page.now) {
          case FileSetOutcome::Kept::Now::NewContent:
            pages += "\n" + page.path + " har f\xE5tt en ny side som ikke kunne settes tilbake";
            break;
          case FileSetOutcome::Kept::Now::Nothing:
            if (page.newLostAtPutBack)
              pages +=
                  written +
                  ", men gikk tapt da den forrige skulle settes tilbake:\net annet program hadde lagt en "
                  "egen fil under navnet til kopien av den forrige, og disken kan ikke bytte om to navn";
            else if (page.earlierPutBack)
              pages += written + ", men er siden flyttet eller fjernet av et annet program";
            else
              pages += written + ", men er siden fjernet av et annet program";
            break;
          case FileSetOutcome::Kept::Now::Other:
            pages += written + ", men er siden byttet ut av et annet program";
            break;
        }
        // A file is named as holding the earlier page only when it does.
        if (page.earlier.empty())
          pages += page.earlierLost    ? ";\nden forrige er ikke tatt vare p\xE5."
                   : page.earlierMoved ? ";\nden forrige er flyttet av et annet program til et annet navn."
                                       : ".";
        else if (page.hidden)
          pages += std::string(page.now == FileSetOutcome::Kept::Now::NewContent ? " enn\xE5" : "") +
                   ";\nden forrige er tatt vare p\xE5 i den skjulte filen\n" + earlier +
                   ",\nsom fors\xF8kes satt tilbake ved neste lagring.";
        else
          pages += ";\nden forrige er tatt vare p\xE5 i filen\n" + earlier + ".";
      }
      for (const std::string& page : replaced.putBack)
        pages += "\n" + page + " ble skrevet, men er satt tilbake som den var.";
      // A page grown past what a read takes (a classmate may grow a page
      // open to the class) refuses every save of the pair until it is gone.
      if (why == FileFailure::TooLarge && !failedPage.empty() && PageTooLarge(failedPage))
        pages +=
            "\nFilen nedenfor er for stor til \xE5 leses; n\xE5r den er fjernet for h\xE5nd, kan sidene lagres.";
      Box(WriteFailedHeading(false, why) + "\n\n" +
              WithFailureReason("HTML-sidene kunne ikke lagres", why, false) + pages + "\n\n" +
              (failedPage.empty() ? kHtmlFolder + name + ".htm\n" + kHtmlFolder + name + "1.htm"
                                  : kHtmlFolder + failedPage),
          SearchSaveCaption(), MB_OK | MB_ICONERROR);
      break;
    }
    default: break;
  }
}
