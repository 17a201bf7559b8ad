// The chemicals database window's search/save driver, and what runs it:
// the steps through records and files, the searches, and create, overwrite
// and delete.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/datafile.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "database/kjemik1.h"
#include "database/kjemik1_internal.h"
#include "platform/window.h"
#include "shell/recordeditor.h"

using namespace chemdbwindow;

namespace {

// The record on show is not found again by its name: another window or
// program deleted or renamed it, and the user is not steered to store it
// anew, which after a rename would store the chemical twice.
const char* const kRecordGoneText =
    "POSTEN FINNES IKKE LENGER UNDER DETTE NAVNET\n\n"
    "Posten som ble vist, finnes ikke lenger i filen under\n"
    "navnet den hadde: et annet vindu eller program har\n"
    "slettet den eller gitt den et nytt navn.\n"
    "Ingenting ble endret i filen; feltene viser det du skrev.";
// An edit that would grow the file past what any read takes: every later
// open would refuse the file, so nothing is written.
std::string FileWouldBeTooLargeText() {
  return "FILEN BLIR FOR STOR\n\nEndringen ville gj\xF8re filen st\xF8rre enn en datafil kan v\xE6re (" +
         std::to_string(kDataFileSizeLimit >> 20) +
         " MiB),\nog da kunne ingen \xE5pne den igjen.\n"
         "Ingenting ble endret i filen; feltene viser det du skrev.";
}
// An edit that would grow the files together past what the database reads:
// the file, or one after it, would drop out of the database unsaid; or,
// while a file is left out, would make the files larger still. A save
// that parts a second name from the file makes that name count apart.
std::string FilesWouldBeTooLargeText(const ChemDbRoomRefusal& room) {
  std::string text = "FILENE BLIR FOR STORE\n\n";
  if (room.leftOut.empty())
    text += "Endringen ville gj\xF8re at\n" + FilesPastLimitText() +
            ",\nog da ville filen eller en fil etter den falle ut av databasen.\n";
  else
    text += "Databasen leser allerede ikke filene fra og med\n" + room.leftOut + ",\nfor " +
            FilesPastLimitText() + ".\nEndringen ville gj\xF8re filene enda st\xF8rre.\n";
  if (!room.parted.empty())
    text += "Filen st\xE5r ogs\xE5 i listen under navnet\n" + room.parted +
            ".\nLagringen gir den en ny fil, og det navnet beholder den gamle,\nsom da teller for seg.\n";
  return text + "Ingenting ble endret i filen; feltene viser det du skrev.";
}
// The file on show is left out of the database now: another window or
// program made a file before it, or it, larger, or the list longer.
std::string FileLeftOutText() {
  return "LESEFEIL\n\nDatafilen kan ikke leses n\xE5:\n" + FilesPastLimitText() +
         ".\nEt annet vindu eller program har endret filene eller listen\netter at posten ble vist.\n"
         "Ingenting ble endret i filen; feltene viser det du skrev.";
}
// What this window does after FILE CHANGED when the record on show is still
// in the file: nothing was saved; the fields the user changed keep the
// typing, the others show the record as it now stands.
const char* const kRecordChangedText =
    "FILEN ER ENDRET\n\n"
    "Datafilen er endret av et annet vindu eller program\n"
    "etter at posten ble vist. Ingenting ble lagret.\n"
    "Feltene du endret, viser det du skrev;\n"
    "de andre viser posten slik den n\xE5 er i filen.";
const char* const kRecordNotThereText =
    "POSTEN FINNES IKKE\n\nFilen har ingen post der endringen skulle gj\xF8res.\n"
    "Ingenting ble endret i filen.";

// The hazard symbols that the data sheet window picks, each with the record
// line it is stored in.
const std::pair<int, std::string*> kHazardSymbols[] = {{CHEM_ENVIRONMENT_HAZARD, &g_EnvironmentHazardSymbol},
                                                       {CHEM_HEALTH_HAZARD, &g_HealthHazardSymbol},
                                                       {CHEM_FIRE_HAZARD, &g_FireHazardSymbol}};

bool HasOnlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Whether a step is sent with the query of the search fields, as "Fil >"
// always has been: its walk passes the query by, but a query that cannot
// be sent or read refuses the step with the search's box. The others are
// sent alone.
bool StepSendsTheQuery(ChemDbStep step) {
  switch (step) {
    case ChemDbStep::NextFile: return true;
    case ChemDbStep::First:
    case ChemDbStep::Next:
    case ChemDbStep::Back:
    case ChemDbStep::Last:
    case ChemDbStep::BackFile: return false;
  }
  return false;
}

}  // namespace

// ---- The driver ------------------------------------------------------------------

// What one run of the driver carries from its edit phase to its show phase.
struct Cwm_KjemikaliedatabaseDlg::DriverRun {
  // The driver ends before it shows a record: a refused edit, an export, a
  // failed edit that leaves the window as it is, a refused search.
  bool ended = false;
  // A refused save keeps what the user typed: the fields, the data sheet
  // and the hazard symbols stay, with the record they were typed over (where
  // the file had changed, looked for again in the file as it now is)
  // standing behind them.
  bool keepTyped = false;
  bool gone = false;
  // The file had changed, and the record on show is still in it: the
  // fields the user did not change show it as it now stands.
  bool merge = false;
  // The record on show when the edit began: its number, its slots and the
  // data sheet as typed.
  int shownRecord = 0;
  RecordSlotArray shownSlots;
  std::string typedSheet;
  // The data sheet of the record the show phase loaded.
  std::string fileSheet;
  // What the show phase's command did. Its file: the list of files could
  // not be read (no record, no file, no place); else the first database
  // file the command could not read and passed over.
  ChemDbResult shown;
  // A search of the user's found nothing: the record on show stays.
  bool noHit = false;
  // A step went past the end of the database to its first record, or to
  // its last record (toLast).
  bool reachedEnd = false;
  bool toLast = false;
};

void Cwm_KjemikaliedatabaseDlg::ChemDbSearchSave() {
  SetCursorShape(VCursor::Wait);
  DriverRun run;
  if (g_ChemDbAction > CHEMDB_ACTION_SHOW) RunEditPhase(run);
  if (!run.ended) SendShowCommand(run);
  if (!run.ended) {
    if (run.noHit) {
      SayNoHit(run);
    } else {
      WriteRecordIntoWindow(run);
      if (run.reachedEnd) SayEndAmongFilesRead(run);
    }
  }
  step_.reset();
  SetCursorShape(VCursor::Arrow);
}

// ---- The edit phase ----------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::RunEditPhase(DriverRun& run) {
  const int action = g_ChemDbAction;
  run.shownRecord = g_ChemDbRecordNumber;
  run.shownSlots = RecordSlots;
  std::vector<char32_t> lost;
  const bool typedTooLong = CopyFieldsIntoSlots(action, lost);
  run.typedSheet = g_DataSheetText;
  textLost_ = !lost.empty() && action != CHEMDB_ACTION_DELETE;
  const bool refused = EditRefused(action, typedTooLong, lost);
  if (action == CHEMDB_ACTION_DELETE || (!refused && action != CHEMDB_ACTION_EXPORT)) SendEdit(action, run);
  g_ChemDbAction = CHEMDB_ACTION_SHOW;
  // A refused save leaves the record on show as it was loaded, so that
  // what the user did not type is still written as read by the next one.
  if (refused && (action == CHEMDB_ACTION_CREATE || action == CHEMDB_ACTION_OVERWRITE))
    RecordSlots = run.shownSlots;
  if (refused || action == CHEMDB_ACTION_EXPORT) {
    lastWrite_ = false;
    run.ended = true;
  }
}

bool Cwm_KjemikaliedatabaseDlg::CopyFieldsIntoSlots(int action, std::vector<char32_t>& lost) {
  TextLossWatch watch;
  // The open data sheet hands over what it shows now.
  if (g_DataSheetState != 0 && g_PackOpenDataSheet) g_PackOpenDataSheet();
  if (g_DataSheetText == g_DataSheetLoss.text) TextLossWatch::Report(g_DataSheetLoss.lost);
  // An overwrite writes a line the user left as it was loaded as it was
  // read, however long and whatever its bytes: only what was typed must
  // fit a field line. A field left alone still shows what it showed of
  // the record.
  bool typedTooLong = false;
  for (int k = 0; k < kChemDbFieldCount; ++k) {
    const ChemDbField& field = kChemDbFields[k];
    const std::string shows = GetDlgItemText(field.id);
    if (action == CHEMDB_ACTION_OVERWRITE && shows == shownFields_[k]) continue;
    RecordSlots[field.line] = Cut(shows, kFieldReadChars);
    typedTooLong = typedTooLong || RecordSlots[field.line].size() > kFieldChars;
  }
  // A symbol is shown by its first two characters: one left as shown
  // keeps its line as loaded, which an overwrite then writes as read.
  for (const auto& [line, symbol] : kHazardSymbols)
    if (action != CHEMDB_ACTION_OVERWRITE || Cut(RecordSlots[line], 2) != *symbol)
      RecordSlots[line] = *symbol;
  lost = watch.Lost();
  return typedTooLong;
}

bool Cwm_KjemikaliedatabaseDlg::EditRefused(int action, bool typedTooLong,
                                            const std::vector<char32_t>& lost) {
  if (textLost_) {
    Box(UnstorableCharactersText(false, lost), SearchSaveCaption(), MB_OK | MB_ICONWARNING);
    return true;
  }
  // What the user gives a record must fit: its fields (the symbols are
  // two characters). The lines without a field are not the user's to
  // shorten: a new record takes them from the record on show (SendEdit),
  // and an overwrite keeps them as read.
  if (action != CHEMDB_ACTION_DELETE && typedTooLong) {
    Box("TEKSTFELTINNOLD FOR STORT\n\nEtt eller flere tekstfelt\ninneholder for mye tekst.\n"
        "Reduser tekstmengden f\xF8r lagring!",
        SearchSaveCaption(), MB_OK);
    return true;
  }
  if (g_DataSheetWarning > 0 && action != CHEMDB_ACTION_DELETE) {
    const char* question =
        g_DataSheetWarning == 1 ? "RESERVERTE TEGN\n\nLagre, selv om databladets\n'|'-tegn er eller vil bli\n"
                                  "erstattet med '#'-tegn?"
        : g_DataSheetWarning == 2
            ? "TEKSTOVERSKRIDELSE\n\nLagre, selv om tekst er blitt fjernet\nfra RISIKO/SIKKERHET?"
            : "TEKSTOVERSKRIDELSE SAMT BRUK AV RESERVERTE TEGN\n\nLagre, selv om tekst er blitt "
              "fjernet fra databladet og det reserverte\ntegnet '|' erstattes med det lovlige "
              "tegnet '#' ?";
    const bool no = Box(question, SearchSaveCaption(), MB_YESNO) == IDNO;
    g_DataSheetWarning = 0;
    return no;
  }
  return false;
}

void Cwm_KjemikaliedatabaseDlg::SendEdit(int action, DriverRun& run) {
  ChemDbEditCode code = ChemDbEditCode::None;
  if (action == CHEMDB_ACTION_CREATE)
    code = g_ChemDbInsertAfter == 1 ? ChemDbEditCode::InsertAfter : ChemDbEditCode::InsertBefore;
  else if (action == CHEMDB_ACTION_OVERWRITE)
    code = ChemDbEditCode::Overwrite;
  else if (action == CHEMDB_ACTION_DELETE)
    code = ChemDbEditCode::Delete;
  // Nothing on show (a database without any record): a new record goes
  // to the start of the first file, and an overwrite or a delete finds
  // no record there.
  if (noRecord_) ResetChemDbPosition();
  // The show phase then walks on from the place the edit left, as ">"
  // does: to the record written, or the one after a deleted one.
  step_ = ChemDbStep::Next;
  std::string word, text;
  int cursor = 0, start = 0;
  // A new record takes the lines without a field (index line, fourth
  // name, IR lines, vapour-pressure temperature ...) from the record on
  // show, as its slots hold them ("Klargjøre ny post" empties only the
  // fields): a record shown and changed is stored as a copy of it. One
  // stored anew after another window or program removed it gets them as
  // they were read.
  const ChemDbResult edit =
      ChemDbCommand(word, text, RecordSlots, code, cursor, start, &counts_, std::nullopt,
                    action == CHEMDB_ACTION_CREATE && recordGone_ ? &goneRecordLines_ : nullptr);
  if (edit.outcome == ChemDbEditOutcome::Written) {
    lastWrite_ = true;
    return;
  }
  ReportFailedEdit(edit);
  lastWrite_ = false;
  run.keepTyped = true;
  if (edit.outcome == ChemDbEditOutcome::Changed) {
    FindShownRecordAgain(run);
  } else {
    // The file is as it was shown, and the record on show still
    // stands where it stood: the window stays as it is. Showing it
    // again would read a file that may just have failed to read and
    // lose the place the same click again must write at.
    g_ChemDbRecordNumber = run.shownRecord;
    if (noRecord_) g_ChemDbFileNumber = 0;
    RecordSlots = run.shownSlots;
    g_DataSheetText = run.typedSheet;
    run.ended = true;
  }
  g_ChemDbLastEdit = 0;
}

void Cwm_KjemikaliedatabaseDlg::ReportFailedEdit(const ChemDbResult& edit) {
  const ChemDbEditOutcome outcome = edit.outcome;
  const FileFailure why = edit.why;
  const std::string& file = edit.file;
  const std::string where = file.empty() ? std::string() : "\n\n" + file;
  // FILE CHANGED is said once the record on show is found again or found
  // gone (FindShownRecordAgain).
  if (outcome == ChemDbEditOutcome::Changed) return;
  if (outcome == ChemDbEditOutcome::NotThere)
    Box(kRecordNotThereText + where, SearchSaveCaption(), MB_OK | MB_ICONWARNING);
  else if (outcome == ChemDbEditOutcome::NotWritten && why == FileFailure::TooLarge)
    Box((edit.pastFilesLimit ? FilesWouldBeTooLargeText(edit.room) : FileWouldBeTooLargeText()) + where,
        SearchSaveCaption(), MB_OK | MB_ICONERROR);
  else if (outcome == ChemDbEditOutcome::ReadFailed && edit.pastFilesLimit)
    Box(FileLeftOutText() + where, SearchSaveCaption(), MB_OK | MB_ICONERROR);
  else if (outcome == ChemDbEditOutcome::ReadFailed && file == kChemDbFileList &&
           (why == FileFailure::TooManyLines || why == FileFailure::BadName))
    Box("LESEFEIL\n\n" + ListFailureText(why, LongChemDbListLine()) + "\nFilen og listen er uendret." + where,
        SearchSaveCaption(), MB_OK | MB_ICONERROR);
  else
    Box((outcome == ChemDbEditOutcome::ReadFailed ? ReadFailedText(false, why)
                                                  : WriteFailedText(false, why)) +
            where,
        SearchSaveCaption(), MB_OK | MB_ICONERROR);
}

void Cwm_KjemikaliedatabaseDlg::FindShownRecordAgain(DriverRun& run) {
  // The record on show is found again by its name, so that the same click
  // again writes over that record as it now stands. Where it is gone, the
  // place it had is shown behind the typed record.
  // Storing it anew, where it is gone, writes its lines as read, which the
  // search below no longer holds; they are taken before the file as it
  // now is is read in place of the file as shown.
  std::vector<std::string> asRead = ShownChemDbRecordLines(run.shownRecord);
  int records = 0;
  const int found = FindShownChemDbRecord(shownRecord_[CHEM_NAME], run.shownRecord, &records);
  run.gone = found == 0;
  run.merge = !run.gone;
  Box(run.gone ? kRecordGoneText : kRecordChangedText, SearchSaveCaption(), MB_OK | MB_ICONWARNING);
  if (run.gone) goneRecordLines_ = std::move(asRead);
  g_ChemDbRecordNumber = (run.gone ? std::clamp(run.shownRecord, 1, std::max(records, 1)) : found) - 1;
  // Records may have come, gone or been renamed.
  FillChemDbNameList(false);
}

// ---- The show phase: the command -----------------------------------------------------

bool Cwm_KjemikaliedatabaseDlg::BuildShowCommand(std::string& text) {
  for (int n = 0; n < CHEM_LAST_LINE; ++n) RecordSlots[n].clear();
  if (g_ChemDbFileNumber == 0) ResetChemDbPosition();
  bool searchTooLong = false;
  for (int k = 0; k < 6; ++k) {
    RecordSlots[k] = Cut(GetDlgItemText(kSearchIds[k]), kFieldReadChars);
    if (RecordSlots[k].size() > kFieldChars) searchTooLong = true;
  }
  text = g_ChemDbExactSearch == 1 ? "sk " : "s ";
  const char* formulaKeys[3] = {"mf\\", "sf\\", "qu\\"};
  RecordSlots[100] = "na\\";
  RecordSlots[101] = "cas\\";
  RecordSlots[102] = "181\\";
  RecordSlots[103] = formulaKeys[std::clamp(g_ChemDbFormulaSearchMode, 0, 2)];
  RecordSlots[104] = std::string(ChemDbPropertyKey(g_ChemDbProperty1)) + "\\";
  RecordSlots[105] = std::string(ChemDbPropertyKey(g_ChemDbProperty2)) + "\\";
  int terms = 0;
  for (int k = 0; k < 6; ++k) {
    if (HasOnlyBlanks(RecordSlots[k])) continue;
    if (terms > 0) text += "|";
    text += RecordSlots[100 + k] + RecordSlots[k];
    ++terms;
  }
  for (int k = 0; k < 6; ++k) {
    RecordSlots[k].clear();
    RecordSlots[100 + k].clear();
  }
  if (step_ && !StepSendsTheQuery(*step_)) {
    text = "s ";
    terms = 0;
  }
  if (terms > 0 && (std::count(text.begin(), text.end(), '\\') != terms ||
                    std::count(text.begin(), text.end(), '|') != terms - 1)) {
    Box("FOREKOMST AV RESERVERTE TEGN:\n\nEtt eller flere av s\xF8kefeltene\ninneholder reserverte "
        "tegn.\nFjern eller erstatt tegnene (|) og (\\)!",
        SearchSaveCaption(), MB_OK);
    return false;
  }
  if (searchTooLong) {
    Box("TEKSTFELTINNOLD FOR STORT\n\nEtt eller flere s\xF8ketekstfelt\ninneholder for mye tekst.\n"
        "Du m\xE5 redusere tekstmengden!",
        SearchSaveCaption(), MB_OK);
    return false;
  }
  return true;
}

void Cwm_KjemikaliedatabaseDlg::SendShowCommand(DriverRun& run) {
  // A record is on show, which a step may go on from past the end ("<<"
  // goes from none).
  const bool fromRecord = g_ChemDbFileNumber != 0 && step_ != ChemDbStep::First;
  run.toLast = step_ == ChemDbStep::Last;
  // A search or step that is refused changes nothing: the engine is put
  // back where it stood on the record shown, with that record's lines
  // (building the query uses its slots as scratch space, and a search
  // from the start has already left the place), so that an edit after it
  // acts on the record on show as it would have had the search not been
  // tried.
  const ChemDbPlace shownPlace = searchFrom_ ? *searchFrom_ : g_ChemDbPlace;
  std::string text;
  if (!BuildShowCommand(text)) {
    g_ChemDbPlace = shownPlace;
    run.ended = true;
    return;
  }
  text += "  ";
  int cursor = 0, start = 0;
  std::string command;
  SplitWord(text, command, cursor, start);
  lastWord_ = command;
  lastText_ = text;
  run.shown = ChemDbCommand(command, text, RecordSlots, ChemDbEditCode::None, cursor, start, &counts_, step_);
  run.reachedEnd = run.toLast;
  if (run.shown.status == CHEMDB_NOT_A_FORMULA)
    Box("FORMELFEIL I FORMELS\xD8KEFELT:\n\nFors\xF8k p\xE5 \xE5 s\xF8ke etter en ugyldig formel!\n"
        "S\xF8king i kval./kvant.-modus krever korrekt intastet formel.\n"
        "Erstatt innholdet i formels\xF8kefeltet med gyldig formel!",
        SearchSaveCaption(), MB_OK);
  if (run.shown.status != CHEMDB_OK) {
    // The query was refused before any file was read.
    g_ChemDbPlace = shownPlace;
    run.ended = true;
    return;
  }
  if (searchFrom_ && g_ChemDbFileNumber == 0) {
    // A search that finds nothing changes nothing: the window stays on
    // the record it showed and says so.
    run.noHit = true;
    g_ChemDbPlace = *searchFrom_;
  } else if (g_ChemDbFileNumber == 0) {
    // Nothing matched up to the end of the database: the first record.
    run.reachedEnd = fromRecord;
    std::string again = "s ", againWord;
    cursor = 0;
    start = 0;
    SplitWord(again, againWord, cursor, start);
    const ChemDbResult first = ChemDbCommand(againWord, again, RecordSlots, ChemDbEditCode::None, cursor,
                                             start, &counts_, ChemDbStep::First);
    // A file passed over on the way to the end stays the one said.
    if (run.shown.file.empty()) {
      run.shown.file = first.file;
      run.shown.why = first.why;
      run.shown.pastFilesLimit = first.pastFilesLimit;
    }
  }
  // A database file that cannot be read is passed over: the record
  // shown comes from another. With none shown, or no list read, no data
  // sheet stands for one.
  if (!run.shown.file.empty() && (g_ChemDbFileNumber == 0 || run.shown.file == kChemDbFileList))
    g_DataSheetText.clear();
  run.fileSheet = g_DataSheetText;
  if (run.keepTyped) {
    g_DataSheetText =
        run.merge ? MergedDataSheet(run.typedSheet, shownSheet_, run.fileSheet) : run.typedSheet;
    // The lines without a field go with the typed record when storing
    // creates it anew.
    if (run.gone) RecordSlots = run.shownSlots;
  }
}

// ---- The show phase: the record into the window ---------------------------------------

std::string Cwm_KjemikaliedatabaseDlg::FilesLeftOutText(const DriverRun& run) {
  if (run.shown.file.empty() || run.shown.file == kChemDbFileList) return "";
  return "\n\nFiler i listen som ikke kunne leses, er ikke med.\nDen f\xF8rste kunne ikke leses:\n" +
         (run.shown.pastFilesLimit ? FilesPastLimitText() : FileFailureText(run.shown.why, false)) + ".\n\n" +
         run.shown.file;
}

void Cwm_KjemikaliedatabaseDlg::SayNoHit(const DriverRun& run) {
  // Said in a box too: the message field is easily missed, and the
  // record that stays on show must not pass for a hit.
  // "-->" looks only past the record shown, which may itself be a hit.
  // Files the search could not read may hold one.
  SetDlgItemText(IDC_KDB_MESSAGE, searchOnward_ ? "Ingen flere treff" : "Ingen treff");
  Box(std::string(searchOnward_ ? "INGEN FLERE TREFF\n\nIngen post etter den som vises, svarer til s\xF8ket."
                                : "INGEN TREFF\n\nIngen post svarer til s\xF8ket.") +
          "\nPosten som vises, er den samme som f\xF8r s\xF8ket." + FilesLeftOutText(run),
      SearchSaveCaption(), MB_OK | MB_ICONINFORMATION);
}

void Cwm_KjemikaliedatabaseDlg::SayEndAmongFilesRead(const DriverRun& run) {
  // The end of the files read is not the database's end while one of its
  // files could not be read. Said in the message field: the box when the
  // window opened named the file, and every step to the end would bring
  // the box again.
  if (noRecord_ || FilesLeftOutText(run).empty()) return;
  SetDlgItemText(IDC_KDB_MESSAGE, run.toLast ? "Siste post blant filene som kunne leses"
                                             : "F\xF8rste post; ikke alle filene kunne leses");
}

void Cwm_KjemikaliedatabaseDlg::WriteRecordIntoWindow(const DriverRun& run) {
  CheckDlgButton(IDC_KDB_HAS_DATA_SHEET, HasDataSheetContent(g_DataSheetText));
  g_ErrorMessage.clear();
  const std::string formula =
      run.keepTyped ? Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars) : RecordSlots[CHEM_FORMULA];
  const bool sound = FormulaMassOf(formula, &counts_) > 0.0f;
  // No record to place: the list could not be read, or no file of it
  // that could be read holds a record (a damaged file may hold no
  // marker at all). No file, place or formula message then passes for
  // one, and where a file could not be read, the database is not said
  // to hold no record.
  const bool placed = g_ChemDbFileNumber != 0 && run.shown.file != kChemDbFileList;
  SetDlgItemText(IDC_KDB_FILE_NAME, placed ? g_ChemDbFileBaseName : std::string());
  SetDlgItemText(IDC_KDB_MESSAGE, placed                   ? (sound ? std::string() : g_ErrorMessage)
                                  : run.shown.file.empty() ? std::string("Databasen har ingen post")
                                                           : std::string());
  g_ErrorMessage.clear();
  SetDlgItemText(IDC_KDB_RECORD_POSITION,
                 placed ? std::to_string(g_ChemDbRecordsBefore + g_ChemDbRecordNumber) : std::string());
  SetDlgItemText(IDC_KDB_FILE_POSITION, placed ? std::to_string(g_ChemDbRecordNumber) : std::string());
  if (!run.keepTyped || run.merge) WriteRecordFields(run);
  noRecord_ = !placed;
  // No record on show: an edit that follows checks no file against one.
  if (noRecord_) ForgetShownChemDbFile();
  recordGone_ = run.gone;
  g_CurrentFormula = Cut(GetDlgItemText(IDC_KDB_FORMULA), kFieldReadChars);
  UpdateCompanionWindows();
  // A refused save leaves the fields as they were, its typing still
  // unsaved.
  if (!run.keepTyped) MarkWorkSaved();
}

void Cwm_KjemikaliedatabaseDlg::WriteRecordFields(const DriverRun& run) {
  // Each field shows its line of the record, and what it shows is kept:
  // a field that still shows it, the user left alone. After FILE
  // CHANGED a field or symbol the user changed keeps the typing, the
  // others show the record as it now stands.
  for (int k = 0; k < kChemDbFieldCount; ++k) {
    const ChemDbField& field = kChemDbFields[k];
    if (run.keepTyped && GetDlgItemText(field.id) != shownFields_[k]) {
      shownFields_[k].reset();
      continue;
    }
    SetDlgItemText(field.id, RecordSlots[field.line]);
    shownFields_[k] = GetDlgItemText(field.id);
  }
  for (const auto& [line, symbol] : kHazardSymbols)
    if (!run.keepTyped || *symbol == Cut(shownRecord_[line], 2)) *symbol = Cut(RecordSlots[line], 2);
  shownRecord_ = RecordSlots;
  shownSheet_ = run.fileSheet;
}

void Cwm_KjemikaliedatabaseDlg::UpdateCompanionWindows() {
  // The windows beside it follow the record shown.
  if (g_FormulaInfoOpen == 1) {
    if (VControl* button = GetDlgItem(IDC_KDB_FORMULA_INFO)) button->UserClick();
  }
  if (g_DataSheetState == 1) {
    g_DataSheetState = 2;
    if (VControl* button = GetDlgItem(IDC_KDB_DATA_SHEET)) button->UserClick();
    g_DataSheetState = 1;
  }
}

// ---- Steps -----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::Step(ChemDbStep step) {
  step_ = step;
  ChemDbSearchSave();
}

// ---- Searching -------------------------------------------------------------------

bool Cwm_KjemikaliedatabaseDlg::AnySearchData() {
  for (ControlId id : kSearchIds) {
    std::string text = Cut(GetDlgItemText(id), kFieldReadChars);
    RemoveBlanks(text);
    if (!text.empty()) return true;
  }
  SetDlgItemText(IDC_KDB_MESSAGE, "Manglende s\xF8kedata");
  return false;
}

void Cwm_KjemikaliedatabaseDlg::SearchFrom(ChemDbPlace place, bool onward) {
  searchFrom_ = &place;
  searchOnward_ = onward;
  ChemDbSearchSave();
  searchFrom_ = nullptr;
  searchOnward_ = false;
}

void Cwm_KjemikaliedatabaseDlg::SearchChemDbFromStart() {
  if (!AnySearchData()) return;
  ChemDbPlace shown = g_ChemDbPlace;
  // From the start of the database, the first record tested too: the
  // search starts before it.
  ResetChemDbPosition();
  SearchFrom(std::move(shown), false);
}

void Cwm_KjemikaliedatabaseDlg::SearchChemDbOnward() {
  if (!AnySearchData()) return;
  SearchFrom(g_ChemDbPlace, true);
}

void Cwm_KjemikaliedatabaseDlg::ClearSearchFields() {
  for (ControlId id : kSearchIds) SetDlgItemText(id, "");
}

// ---- Editing -----------------------------------------------------------------------

void Cwm_KjemikaliedatabaseDlg::StoreChemDbRecord() {
  g_ChemDbAction = CHEMDB_ACTION_CREATE;
  ChemDbSearchSave();
  if (lastWrite_ && !RecordSlots[CHEM_NAME].empty()) AddNameToList(RecordSlots[CHEM_NAME]);
}

bool Cwm_KjemikaliedatabaseDlg::RefuseWhileRecordGone() {
  if (!recordGone_) return false;
  Box(kRecordGoneText, SearchSaveCaption(), MB_OK | MB_ICONWARNING);
  return true;
}

void Cwm_KjemikaliedatabaseDlg::OverwriteChemDbRecord() {
  if (RefuseWhileRecordGone()) return;
  const std::string oldName = RecordSlots[CHEM_NAME];
  g_ChemDbAction = CHEMDB_ACTION_OVERWRITE;
  ChemDbSearchSave();
  if (!lastWrite_) return;
  RemoveNameFromList(oldName);
  if (!RecordSlots[CHEM_NAME].empty()) AddNameToList(RecordSlots[CHEM_NAME]);
}

void Cwm_KjemikaliedatabaseDlg::DeleteChemDbRecord() {
  if (RefuseWhileRecordGone()) return;
  if (g_ChemDbNoWarnings == 0 &&
      Box("SLETTING AV POST\n\nVil du virkelig slette denne posten?", kCheckCaption, MB_YESNO) == IDNO)
    return;
  const std::string oldName = RecordSlots[CHEM_NAME];
  g_ChemDbAction = CHEMDB_ACTION_DELETE;
  ChemDbSearchSave();
  if (lastWrite_) RemoveNameFromList(oldName);
}
