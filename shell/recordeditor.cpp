#include "shell/recordeditor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/storedline.h"
#include "core/textutil.h"
#include "platform/window.h"
#include "shell/recordfile.h"
#include "shell/service.h"

namespace {

// Windows-1252 letters folded to lower case, for names a user chose.
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  if (c == 0x9F) return 0xFF;
  return c;
}

// A key with anything but blanks and control characters in it; letters
// beyond ASCII count, so that a word such as "\xE5" is a name.
bool NamesSomething(const std::string& key) {
  for (char c : key) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u > ' ' && u != 0x7F && u != 0xA0) return true;
  }
  return false;
}

// An option line as the file holds it, with the characters the user
// changed since it was shown (typed against shown) put in. Characters the
// file's line lacks are the user's.
std::string MergeOptionLine(const std::string& shown, const std::string& typed, const std::string& file) {
  std::string merged = typed;
  for (size_t p = 0; p < merged.size() && p < file.size(); ++p)
    if (p < shown.size() && typed[p] == shown[p]) merged[p] = file[p];
  if (file.size() > merged.size()) merged += file.substr(merged.size());
  return merged;
}

}  // namespace

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string StoredLine(const RecordFieldSpec& field, const std::string& text) {
  std::string line = text;
  if (field.flags & RecordFieldSpec::BLANK_MARKS)
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\\' || c == LINE_BREAK_MARK; }, ' ');
  if (field.flags & RecordFieldSpec::MULTI_LINE) {
    if (field.maxLength && line.size() > field.maxLength) line.resize(field.maxLength);
    // A backslash typed first becomes a blank, as in a one-line field; one
    // that a dropped control character stood in front of gets a blank in
    // front of it from JoinLineBreaks.
    BlankMarker(line, MarkerBlank::InPlace);
    return JoinLineBreaks(line);
  }
  line = WithoutControlChars(std::string_view(line).substr(0, line.find_first_of("\r\n")));
  if (field.maxLength && line.size() > field.maxLength) line.resize(field.maxLength);
  BlankMarker(line, MarkerBlank::InPlace);
  return line;
}

std::string MissingHighlightText(bool english) {
  if (english)
    return "MISSING HIGHLIGHT\n\nOne of the list box elements must be\nhighlighted during add/delete!";
  return "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!";
}

std::string MissingHighlightBeforeUsingText() {
  return "MISSING HIGHLIGHT\n\nOne of the list box elements must be\n"
         "highlighted before using add/delete options!";
}

std::string DuplicationWarningText(bool english, const std::string& noun) {
  if (english)
    return "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box " + noun + "!\n\n";
  return "DUPLIKASJONSADVARSEL\n\nFors\xF8k p\xE5 \xE5 tilf\xF8re listen " + noun +
         "\nsom fra f\xF8r befinner seg i listen!\n\n";
}

std::string MissingNameText(bool english) {
  return english ? "MISSING NAME\n\nThe list box element must have a name!"
                 : "MANGLENDE NAVN\n\nListeelementet m\xE5 ha et navn!";
}

std::string IllegalNumberText(bool english) {
  return english ? "ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!"
                 : "TALLFEIL\n\nVALDRO har registrert ugyldige tall\neller feilaktig bruk av tallfelt!";
}

std::string UnreadableFileText(bool english) {
  return english ? "The data file could not be read." : "Datafilen kunne ikke leses.";
}

std::string ListCutText(bool english, std::size_t shown, std::size_t entries, const std::string& dataPath) {
  const std::string first = std::to_string(shown), all = std::to_string(entries);
  const bool folder = !dataPath.empty() && dataPath.back() == '\\';
  if (english)
    return "LIST CUT\n\nThe list shows only the first " + first + "\nof its " + all + " entries from the " +
           (folder ? "folder" : "file") + " below.\n\n" + dataPath;
  return "LISTEN ER AVKORTET\n\nListen viser bare de f\xF8rste " + first + "\nav sine " + all +
         " oppf\xF8ringer fra " + (folder ? "mappen" : "filen") + " nedenfor.\n\n" + dataPath;
}

std::string ListFullText(bool english) {
  const std::string shown = std::to_string(kListRowLimit);
  if (english)
    return "LIST FULL\n\nThe list shows only its first " + shown +
           " entries:\nan entry after the last of them would not be shown.\n"
           "Add it before one of them. Nothing was saved.";
  return "LISTEN ER FULL\n\nListen viser bare sine f\xF8rste " + shown +
         " oppf\xF8ringer:\nen oppf\xF8ring etter den siste av dem ville ikke vises.\n"
         "Sett den inn foran en av dem. Ingenting ble lagret.";
}

RecordEditorConfig MakeRecordEditorConfig(std::string dataPath, RecordNoun noun, RecordCaption caption,
                                          MissingHighlight missing) {
  std::string english = "element", norwegian;
  switch (noun) {
    case RecordNoun::Name: norwegian = "et navn"; break;
    case RecordNoun::Element: norwegian = "et element"; break;
    case RecordNoun::Word: english = "word", norwegian = "et ord"; break;
    case RecordNoun::Equation: english = "equation", norwegian = "en ligning"; break;
    case RecordNoun::Formula: english = "formula", norwegian = "en formel"; break;
  }
  RecordEditorConfig c;
  c.dataPath = std::move(dataPath);
  if (caption == RecordCaption::Edition) {
    c.captionEnglish = EditionCaption(true);
    c.captionNorwegian = EditionCaption(false);
  }
  c.missingHighlightEnglish = missing == MissingHighlight::BeforeUsing ? MissingHighlightBeforeUsingText()
                                                                       : MissingHighlightText(true);
  c.missingHighlightNorwegian = MissingHighlightText(false);
  c.duplicateEnglish = DuplicationWarningText(true, english);
  c.duplicateNorwegian = DuplicationWarningText(false, norwegian);
  return c;
}

std::string FileFailureText(FileFailure why, bool english) {
  switch (why) {
    case FileFailure::None: return "";
    case FileFailure::NoPermission:
      return english ? "no permission for the file or its folder" : "ingen tilgang til filen eller mappen";
    case FileFailure::ReadOnly: return english ? "the disk is read-only" : "disken er skrivebeskyttet";
    case FileFailure::DiskFull: return english ? "the disk is full" : "disken er full";
    case FileFailure::NotAFile:
      return english ? "a folder, pipe or device has the file's name"
                     : "en mappe, et r\xF8r eller en enhet har filens navn";
    case FileFailure::NoFolder: return english ? "the folder does not exist" : "mappen finnes ikke";
    case FileFailure::BadName: return english ? "the file name is not valid" : "filnavnet er ugyldig";
    case FileFailure::DiskError: return english ? "the disk reported an error" : "disken meldte en feil";
    case FileFailure::Changed:
      return english ? "another window or program changed the file"
                     : "et annet vindu eller program endret filen";
    case FileFailure::Link:
      return english ? "a symbolic link on the way to the file may not be followed"
                     : "en symbolsk lenke p\xE5 veien til filen kan ikke f\xF8lges";
    case FileFailure::Unfinished:
      return english ? "an earlier save of the file could not be put back"
                     : "en tidligere lagring av filen kunne ikke settes tilbake";
    case FileFailure::TooLarge: {
      const std::string limit = std::to_string(kDataFileSizeLimit >> 20) + " MiB";
      return english
                 ? "the file is larger than a data file can be (" + limit + ") or than the memory holds"
                 : "filen er st\xF8rre enn en datafil kan v\xE6re (" + limit + ") eller enn minnet rommer";
    }
    case FileFailure::TooManyLines: {
      const std::string limit = std::to_string(kDataFileLineLimit);
      return english ? "the file has more lines than a data file can have (" + limit + ")"
                     : "filen har flere linjer enn en datafil kan ha (" + limit + ")";
    }
    case FileFailure::NotKept:
      return english
                 ? "the earlier file, another user's, could not be kept (the system makes no second "
                   "link to it), so nothing was changed"
                 : "den forrige filen, som er en annen brukers, kunne ikke tas vare p\xE5 (systemet lager "
                   "ingen ny lenke til den), s\xE5 ingenting er endret";
    case FileFailure::Exchanged:
      return english ? "another program exchanged the new copy for a file of its own just before it "
                       "became the file:\nthe file now holds that program's file, not what it held before"
                     : "et annet program byttet ut den nye kopien med en egen fil like f\xF8r den ble "
                       "filen:\nfilen holder n\xE5 det programmets fil, ikke det den holdt f\xF8r";
    case FileFailure::Hindered:
      return english ? "another program put a file in the way of the new copy as it was to become the "
                       "file:\nnothing was saved, and the file holds what it held"
                     : "et annet program la en fil i veien for den nye kopien da den skulle bli "
                       "filen:\ningenting ble lagret, og filen holder det den holdt";
    case FileFailure::MovedAway:
      return english ? "the save was made, but another program moved the file away or removed it right "
                       "after:\nits name no longer holds the save"
                     : "lagringen ble gjort, men et annet program flyttet eller fjernet filen like "
                       "etter:\nnavnet holder ikke lenger det som ble lagret";
    case FileFailure::Other:
    default: return english ? "the system refused it" : "systemet avviste det";
  }
}

std::string WithFailureReason(const std::string& what, FileFailure why, bool english) {
  std::string reason = FileFailureText(why, english);
  // A save moved away right after it took the file's place was made: its
  // box says so in place of what could not be done.
  if (why == FileFailure::MovedAway) {
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    return reason + ".";
  }
  return reason.empty() ? what + "." : what + ":\n" + reason + ".";
}

bool FileLeftAsItWas(FileFailure why) {
  return why != FileFailure::Exchanged && why != FileFailure::MovedAway;
}

std::string WriteFailedHeading(bool english, FileFailure why) {
  if (why == FileFailure::MovedAway) return english ? "SAVED, BUT MOVED AWAY" : "LAGRET, MEN FLYTTET BORT";
  return english ? "WRITE ERROR" : "SKRIVEFEIL";
}

// The last line of a failed write's box: what stayed as it was. A file
// whose new copy another program exchanged holds that program's file now,
// and one saved and moved away at once holds the save no more
// (FileLeftAsItWas), so only what the window shows stayed.
std::string WriteFailedText(bool english, FileFailure why) {
  const bool fileKept = FileLeftAsItWas(why);
  const std::string heading = WriteFailedHeading(english, why) + "\n\n";
  if (english)
    return heading + WithFailureReason("The data file could not be saved", why, true) +
           (fileKept ? "\nThe file and the list are unchanged." : "\nThe list is unchanged.");
  return heading + WithFailureReason("Datafilen kunne ikke lagres", why, false) +
         (fileKept ? "\nFilen og listen er uendret." : "\nListen er uendret.");
}

std::string ExportFailedText(bool english, FileFailure why) {
  std::string tail;
  if (FileLeftAsItWas(why))
    tail = english ? "\nNothing was written; a file of that name is unchanged."
                   : "\nIngenting ble skrevet; en fil med det navnet er uendret.";
  else if (why == FileFailure::Exchanged)
    tail = english ? "\nNothing of yours was written." : "\nIngenting av ditt ble skrevet.";
  const std::string heading = WriteFailedHeading(english, why) + "\n\n";
  if (english) return heading + WithFailureReason("The file could not be saved", why, true) + tail;
  return heading + WithFailureReason("Filen kunne ikke lagres", why, false) + tail;
}

namespace {

std::string ReadFailedHead(bool english, FileFailure why) {
  return english ? "READ ERROR\n\n" + WithFailureReason("The data file could not be read", why, true)
                 : "LESEFEIL\n\n" + WithFailureReason("Datafilen kunne ikke leses", why, false);
}

}  // namespace

std::string ReadFailedText(bool english, FileFailure why) {
  return ReadFailedHead(english, why) +
         (english ? "\nThe file and the list are unchanged." : "\nFilen og listen er uendret.");
}

std::string ReadFailedBoxText(bool english, FileFailure why, const std::string& dataPath) {
  return ReadFailedText(english, why) + "\n\n" + dataPath;
}

std::string ListReadFailedBoxText(bool english, FileFailure why, const std::string& dataPath) {
  return ReadFailedHead(english, why) +
         (english ? "\nThe file is unchanged; nothing from it is shown."
                  : "\nFilen er uendret; ingenting fra den vises.") +
         "\n\n" + dataPath;
}

std::string FileChangedText(bool english) {
  if (english)
    return "FILE CHANGED\n\nThe data file was changed by another window or program\n"
           "after the list was shown. Nothing was saved;\nthe list now shows the file as it is.";
  return "FILEN ER ENDRET\n\nDatafilen er endret av et annet vindu eller program\n"
         "etter at listen ble vist. Ingenting ble lagret;\nlisten viser n\xE5 filen slik den er.";
}

std::string UnstorableCharactersText(bool english, const std::vector<char32_t>& lost) {
  std::string names;
  for (char32_t c : lost) {
    char name[16];
    std::snprintf(name, sizeof name, "%sU+%04X", names.empty() ? "" : " ", static_cast<unsigned>(c));
    names += name;
  }
  if (english)
    return "CHARACTERS THE FILE CANNOT HOLD\n\nThe text holds characters that the data file\n"
           "cannot store (they would become \"?\"):\n" +
           names + "\nReplace or remove them and save again.\nNothing was saved.";
  return "TEGN FILEN IKKE KAN LAGRE\n\nTeksten har tegn som datafilen ikke kan\n"
         "lagre (de ville bli til \"?\"):\n" +
         names + "\nErstatt eller fjern dem og lagre p\xE5 nytt.\nIngenting ble lagret.";
}

RecordListEditor::RecordListEditor(RecordEditorConfig config, RecordListView& view)
    : config_(std::move(config)), view_(view) {
  if (config_.missingHighlightEnglish.empty()) config_.missingHighlightEnglish = MissingHighlightText(true);
  if (config_.missingHighlightNorwegian.empty())
    config_.missingHighlightNorwegian = MissingHighlightText(false);
  if (config_.duplicateEnglish.empty()) config_.duplicateEnglish = DuplicationWarningText(true, "equation");
  if (config_.duplicateNorwegian.empty())
    config_.duplicateNorwegian = DuplicationWarningText(false, "en ligning");
  for (std::string* caption : {&config_.missingHighlightCaptionEnglish, &config_.duplicateCaptionEnglish})
    if (caption->empty()) *caption = config_.captionEnglish;
  for (std::string* caption : {&config_.missingHighlightCaptionNorwegian, &config_.duplicateCaptionNorwegian})
    if (caption->empty()) *caption = config_.captionNorwegian;
  if (config_.lineFile) config_.keyField = 1;
  // Without a key control of its own the key is read where it is typed:
  // in the key field's control.
  const size_t keyIndex = static_cast<size_t>(config_.keyField - 1);
  if (config_.keyControl == kNoControl && keyIndex < config_.fields.size())
    config_.keyControl = config_.fields[keyIndex].controlId;
}

ReadStatus RecordListEditor::ReadFileLines(std::vector<std::string>& lines, std::string* bytes,
                                           FileFailure* why) const {
  std::string read;
  ReadStatus status;
  lines.clear();
  if (ReadFileBytes(DataPath(config_.dataPath), read, &status, why) && !SplitFileLines(read, lines, why)) {
    status = ReadStatus::Failed;
    read.clear();
  }
  if (bytes) *bytes = std::move(read);
  return status;
}

std::vector<std::string> RecordListEditor::KeysOf(std::vector<std::string> lines) const {
  // Each key as the list shows it, cut to kListEntryChars: a line of
  // megabytes a classmate planted is not held for the window's life. A
  // key cut so, like its entry, finds no record.
  if (config_.lineFile) {
    for (std::string& line : lines)
      if (line.size() > kListEntryChars) line = line.substr(0, kListEntryChars);
    return lines;
  }
  RecordFile file;
  file.SetLines(std::move(lines));
  std::vector<std::string> keys;
  keys.reserve(file.RecordCount());
  for (size_t k = 0; k < file.RecordCount(); ++k)
    keys.emplace_back(file.FieldView(k, config_.keyField).substr(0, kListEntryChars));
  return keys;
}

bool RecordListEditor::KeysEqual(const std::string& a, const std::string& b) const {
  return config_.keyComparison == KeyComparison::Exact ? a == b : EqualIgnoringCase(a, b);
}

void RecordListEditor::Message(const std::string& english, const std::string& norwegian,
                               const std::string& captionEnglish, const std::string& captionNorwegian,
                               unsigned flags) {
  bool en = IsEnglish();
  view_.ShowMessage(en ? english : norwegian, en ? captionEnglish : captionNorwegian, flags);
}

void RecordListEditor::SyncSelection() {
  int sel = view_.ListSelection();
  selection_ = (sel >= 0 && static_cast<size_t>(sel) < keys_.size()) ? sel : -1;
}

void RecordListEditor::Load() {
  std::vector<std::string> lines;
  const bool unreadable = ReadFileLines(lines, &shownBytes_) == ReadStatus::Failed;
  keys_ = KeysOf(std::move(lines));
  selection_ = keys_.empty() ? -1 : 0;
  // The one entry of an unreadable file is a note, not a key: no record can
  // be selected, and every edit is refused when it reads the file again.
  if (unreadable)
    view_.SetListEntries({UnreadableFileText(IsEnglish())});
  else
    ShowList();
  view_.SelectListEntry(selection_);
}

void RecordListEditor::ShowList() {
  view_.SetListEntries(keys_);
  if (!ListCutToSay(keys_.size(), cutSaid_)) return;
  Message(ListCutText(true, kListRowLimit, keys_.size(), config_.dataPath),
          ListCutText(false, kListRowLimit, keys_.size(), config_.dataPath), config_.captionEnglish,
          config_.captionNorwegian);
}

int RecordListEditor::FetchSelected(std::vector<std::string>& fields) {
  fields.clear();
  SyncSelection();
  std::string key = selection_ >= 0 ? keys_[selection_] : std::string();
  std::vector<std::string> lines;
  if (ReadFileLines(lines, nullptr) != ReadStatus::Read) return -1;
  if (config_.lineFile) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == key) {
        fields.push_back(lines[i]);
        return static_cast<int>(i);
      }
    return -1;
  }
  RecordFile file;
  file.SetLines(lines);
  int k = file.FindExact(config_.keyField, key);
  if (k >= 0) {
    fields = file.Fields(k);
    shownKey_ = key;
    shownRecord_ = fields;
    // A tool's own lines count from when the tool has shown them.
    recordShown_ = !config_.recordLines;
    awaitingShow_ = static_cast<bool>(config_.recordLines);
    for (const ChangedLine& line : changedLines_) {
      const size_t i = line.index;
      if (i >= fields.size()) fields.resize(i + 1);
      fields[i] = IsOptionLine(i) ? MergeOptionLine(line.shown, line.typed, fields[i]) : line.typed;
    }
  }
  return k;
}

bool RecordListEditor::IsOptionLine(size_t index) const {
  return std::find(config_.optionLines.begin(), config_.optionLines.end(), index) !=
         config_.optionLines.end();
}

void RecordListEditor::RecordLinesShown() {
  if (!awaitingShow_) return;
  awaitingShow_ = false;
  std::vector<std::string> lines = config_.recordLines();
  // A line the user changed before FILE CHANGED still differs from the
  // file's: it stays a change for the next one. Of an option line, only the
  // characters the user changed do.
  for (const ChangedLine& line : changedLines_) {
    const size_t i = line.index;
    if (i >= lines.size()) continue;
    const std::string file = i < shownRecord_.size() ? shownRecord_[i] : std::string();
    if (!IsOptionLine(i)) {
      lines[i] = file;
      continue;
    }
    for (size_t p = 0; p < lines[i].size() && p < line.typed.size() && p < file.size(); ++p)
      if (p >= line.shown.size() || line.typed[p] != line.shown[p]) lines[i][p] = file[p];
  }
  shownRecord_ = std::move(lines);
  recordShown_ = true;
}

RecordEditResult RecordListEditor::Run(RecordOperation op, const OwnChecks& checks) {
  return op == RecordOperation::Delete ? Delete() : Add(op, checks);
}

bool RecordListEditor::RecordTextsStorable() {
  TextLossWatch watch;
  if (config_.keyControl != kNoControl) view_.FieldText(config_.keyControl);
  if (config_.recordLines) {
    config_.recordLines();
  } else {
    for (const RecordFieldSpec& field : config_.fields)
      if (field.controlId != kNoControl) view_.FieldText(field.controlId);
  }
  if (watch.Clean()) return true;
  Message(UnstorableCharactersText(true, watch.Lost()), UnstorableCharactersText(false, watch.Lost()),
          config_.captionEnglish, config_.captionNorwegian, RECORD_MB_OK | RECORD_MB_ICONEXCLAMATION);
  return false;
}

RecordEditResult RecordListEditor::Add(RecordOperation op, const OwnChecks& checks) {
  if (op == RecordOperation::Delete) return Delete();
  SyncSelection();
  if (!RecordTextsStorable()) return RecordEditResult::Refused;

  std::string key;
  if (config_.keyControl != kNoControl) {
    std::string text = view_.FieldText(config_.keyControl);
    if (config_.blankKeyInControl && BlankMarker(text, MarkerBlank::InPlace))
      view_.SetFieldText(config_.keyControl, text);
    key = text.substr(0, config_.keyReadLength ? config_.keyReadLength : std::string::npos);
  }
  const std::string typed = key;
  // An empty key names nothing in the list, and over a record that was only
  // clicked (not loaded) a Replace would write the empty form. It is refused
  // before the tool's checks, which may turn any text into a key (a comment
  // mark in front, say), and again after them for a key a check emptied.
  auto refuseEmptyKey = [this](const std::string& k) {
    if (NamesSomething(StoredKey(k))) return false;
    Message(MissingNameText(true), MissingNameText(false), config_.captionEnglish, config_.captionNorwegian);
    return true;
  };
  if (refuseEmptyKey(key)) return RecordEditResult::Refused;
  if (checks && !checks(key)) return RecordEditResult::Refused;
  if (refuseEmptyKey(key)) return RecordEditResult::Refused;

  const int count = static_cast<int>(keys_.size());
  const int sel = selection_;
  if (count > 0 && sel < 0) {
    Message(config_.missingHighlightEnglish, config_.missingHighlightNorwegian,
            config_.missingHighlightCaptionEnglish, config_.missingHighlightCaptionNorwegian);
    return RecordEditResult::Refused;
  }
  if (op == RecordOperation::After && count > 0 && static_cast<size_t>(sel) + 1 >= kListRowLimit) {
    Message(ListFullText(true), ListFullText(false), config_.captionEnglish, config_.captionNorwegian);
    return RecordEditResult::Refused;
  }
  if (config_.keyControl != kNoControl && key != typed) view_.SetFieldText(config_.keyControl, key);

  // The duplicate test sees the key as it will be stored, so that the list
  // shows exactly what the file holds.
  const std::string stored = StoredKey(key);
  if (!(config_.exemptFromDuplicateTest && config_.exemptFromDuplicateTest(stored))) {
    for (int i = 0; i < count; ++i) {
      if (!KeysEqual(keys_[i], stored)) continue;
      if (op == RecordOperation::Replace && i == sel) continue;
      Message(config_.duplicateEnglish, config_.duplicateNorwegian, config_.duplicateCaptionEnglish,
              config_.duplicateCaptionNorwegian);
      return RecordEditResult::Refused;
    }
  }

  // The list as it will be once the key is in it: n entries, the selected
  // one at s (one further down after a Before).
  int n = count + 1;
  int s;
  if (count == 0)
    s = op == RecordOperation::Before ? 1 : -1;
  else
    s = op == RecordOperation::Before ? sel + 1 : sel;
  return Rewrite(op, n, s);
}

std::string RecordListEditor::StoredKey(const std::string& key) const {
  const size_t keyIndex = static_cast<size_t>(config_.keyField - 1);
  return keyIndex < config_.fields.size() ? StoredLine(config_.fields[keyIndex], key) : key;
}

RecordEditResult RecordListEditor::Delete() {
  SyncSelection();
  return Rewrite(RecordOperation::Delete, static_cast<int>(keys_.size()), selection_);
}

std::string RecordListEditor::BuildField(const RecordFieldSpec& field) {
  if (field.controlId == kNoControl) return field.constant;
  return StoredLine(field, view_.FieldText(field.controlId));
}

RecordEditResult RecordListEditor::ReportWriteFailed(FileFailure why) {
  const std::string where = "\n\n" + config_.dataPath;
  Message(WriteFailedText(true, why) + where, WriteFailedText(false, why) + where, config_.captionEnglish,
          config_.captionNorwegian, RECORD_MB_OK | RECORD_MB_ICONSTOP);
  return RecordEditResult::WriteFailed;
}

RecordEditResult RecordListEditor::ReportReadFailed(FileFailure why) {
  Message(ReadFailedBoxText(true, why, config_.dataPath), ReadFailedBoxText(false, why, config_.dataPath),
          config_.captionEnglish, config_.captionNorwegian, RECORD_MB_OK | RECORD_MB_ICONSTOP);
  return RecordEditResult::ReadFailed;
}

RecordEditResult RecordListEditor::ReportFileChanged() {
  Message(FileChangedText(true), FileChangedText(false), config_.captionEnglish, config_.captionNorwegian,
          RECORD_MB_OK | RECORD_MB_ICONEXCLAMATION);
  // The selection follows the record it named by its key, so that a retry
  // lands where the user meant; where that record is gone, nothing is
  // selected rather than some other record that a retried Replace would
  // overwrite.
  const int old = selection_;
  const std::string key = old >= 0 ? keys_[old] : std::string();
  // The fields the user changed since the record was shown keep the typing;
  // the others show the record as the other window or program left it, so
  // that a retry does not write back what the user never touched. This
  // needs the record on show to be the one selected.
  const bool merge = recordShown_ && old >= 0 && key == shownKey_;
  auto shownLine = [this](size_t i) { return i < shownRecord_.size() ? shownRecord_[i] : std::string(); };
  std::vector<std::pair<ControlId, std::string>> typed;
  if (merge && config_.recordLines) {
    const std::vector<std::string> lines = config_.recordLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] != shownLine(i)) changedLines_.push_back({i, lines[i], shownLine(i)});
  } else if (merge) {
    for (size_t i = 0; i < config_.fields.size(); ++i) {
      const RecordFieldSpec& field = config_.fields[i];
      if (field.controlId == kNoControl) continue;
      std::string text = view_.FieldText(field.controlId);
      if (StoredLine(field, text) != shownLine(i)) typed.emplace_back(field.controlId, std::move(text));
    }
  }
  Load();
  int follow = -1;
  if (old >= 0)
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i)
      if (KeysEqual(keys_[i], key) && (follow < 0 || std::abs(i - old) < std::abs(follow - old))) follow = i;
  selection_ = follow;
  view_.SelectListEntry(selection_);
  if (merge && follow >= 0 && keys_[follow] == shownKey_) {
    view_.ShowSelectedRecord();
    for (const auto& [id, text] : typed) view_.SetFieldText(id, text);
  }
  changedLines_.clear();
  return RecordEditResult::Reloaded;
}

RecordEditResult RecordListEditor::Rewrite(RecordOperation op, int n, int s) {
  const bool del = op == RecordOperation::Delete;
  const bool dropSelected = del || op == RecordOperation::Replace;
  if (config_.setsDataFileChanged) g_DataFileChanged = 1;
  if (config_.beforeRewrite) config_.beforeRewrite(op);

  // The file as it is now: a missing one is empty, and one that cannot be
  // read whole is never rewritten from the part that was read. A folder
  // that has gone takes no file either.
  std::vector<std::string> in;
  std::string bytes;
  FileFailure readWhy = FileFailure::None;
  const ReadStatus status = ReadFileLines(in, &bytes, &readWhy);
  if (status == ReadStatus::Failed) return ReportReadFailed(readWhy);
  if (status == ReadStatus::Missing && readWhy == FileFailure::NoFolder) return ReportWriteFailed(readWhy);
  // The list and the fields show what the file held when it was read: a
  // save must not overwrite what another window or program wrote since.
  if (bytes != shownBytes_) return ReportFileChanged();
  if (del && (n == 0 || s < 0)) return RecordEditResult::NothingDone;

  // The fields' own corrections, shown in their controls.
  for (const RecordFieldSpec& field : config_.fields) {
    if (field.controlId == kNoControl) continue;
    if (field.flags & RecordFieldSpec::BLANK_IN_CONTROL) {
      std::string text = view_.FieldText(field.controlId);
      if (BlankMarker(text, MarkerBlank::InPlace)) view_.SetFieldText(field.controlId, text);
    }
    if (!del && (field.flags & RecordFieldSpec::REMOVE_BLANKS)) {
      std::string text = view_.FieldText(field.controlId);
      RemoveBlanks(text);
      view_.SetFieldText(field.controlId, text);
    }
  }

  std::vector<std::string> record;
  if (!del && config_.recordLines) {
    record = config_.recordLines();
  } else if (!del) {
    for (const RecordFieldSpec& field : config_.fields) record.push_back(BuildField(field));
    if (config_.lineFile) record.resize(1);
  }

  std::vector<std::string> out;
  out.reserve(in.size() + record.size() + 2);
  const int d = op == RecordOperation::Before ? -1 : 1;
  const int target = s + d;
  bool written = false;

  if (config_.lineFile) {
    for (int i = 0; i < static_cast<int>(in.size()); ++i) {
      if (!del && !written && i == target) {
        out.push_back(record[0]);
        written = true;
      }
      if (!(dropSelected && i == s)) out.push_back(in[i]);
    }
    if (!del && !written) out.push_back(record[0]);
  } else if (del && n < 2 && config_.lastDelete == LastDeleteResult::OneEmptyRecord) {
    out.push_back("\\");
    out.resize(1 + config_.fields.size());
    out.push_back("\\");
  } else {
    // Markers are numbered from 0; the new record follows marker s + d and
    // is closed by a marker of its own, which then opens what followed.
    // Lines in front of the first marker belong to no record and are kept.
    // A last record without its end marker keeps its marker when it is
    // deleted: the marker then ends the record in front of it.
    int markers = 0;
    for (const std::string& line : in) markers += IsMarkerLine(line);
    const bool keepMarker = del && s == markers - 1;
    int m = -1;
    for (const std::string& line : in) {
      const bool marker = IsMarkerLine(line);
      if (marker) ++m;
      if (!(dropSelected && m >= 0 && m == s && !(keepMarker && marker))) out.push_back(line);
      if (!del && !written && m == target) {
        out.insert(out.end(), record.begin(), record.end());
        out.push_back("\\");
        ++m;
        written = true;
      }
    }
    if (!del && !written) {
      // No marker to write behind (a missing or marker-less file, or a last
      // record without its end marker): add the markers the record needs.
      while (m < target) {
        out.push_back("\\");
        ++m;
      }
      out.insert(out.end(), record.begin(), record.end());
      out.push_back("\\");
    }
  }

  std::string path = DataPath(config_.dataPath);
  FileFailure writeWhy = FileFailure::None;
  if (!WriteLinesAtomically(path, out, nullptr, &writeWhy, bytes))
    return writeWhy == FileFailure::Changed ? ReportFileChanged() : ReportWriteFailed(writeWhy);

  shownBytes_ = JoinLines(out);
  keys_ = KeysOf(std::move(out));
  // The fields now show the record as written.
  recordShown_ = !del && !config_.lineFile;
  awaitingShow_ = false;
  if (recordShown_) {
    shownRecord_ = record;
    const size_t keyIndex = static_cast<size_t>(config_.keyField - 1);
    shownKey_ = keyIndex < record.size() ? record[keyIndex] : std::string();
  }
  int next;
  switch (op) {
    case RecordOperation::Before:
    case RecordOperation::After: next = target; break;
    case RecordOperation::Replace: next = n < 2 ? 0 : s; break;
    case RecordOperation::Delete:
    default:
      if (n >= 2)
        next = s >= n - 2 ? n - 2 : s;
      else
        next = config_.lastDelete == LastDeleteResult::OneEmptyRecord && !config_.lineFile ? 0 : -1;
      break;
  }
  if (keys_.empty())
    next = -1;
  else if (next >= static_cast<int>(keys_.size()))
    next = static_cast<int>(keys_.size()) - 1;
  selection_ = next;
  ShowList();
  view_.SelectListEntry(selection_);
  return RecordEditResult::Written;
}
