// The record-list editor shared by every tool that maintains a record file:
// a list box of the records' keys in file order, edit fields for one record,
// and the operations Before, After, Replace and Delete, each of which
// rewrites the whole data file through the scratch file and then replaces it
// by an atomic rename. A failed write leaves the data file and the list as
// they were and shows a message box.
//
// The editor keeps the list of keys and the selection; it talks to the tool's
// dialog only through RecordListView. Tool dialogs use DialogRecordListView
// (shell/recordview.h), the view over a list box and the dialog's fields:
//
//   class Cwm_REDOXDATDlg : public Cwm_REDOXDATBaseDlg {
//     DialogRecordListView view_{*this, m_List};
//     RecordListEditor editor_{RedoxEditorConfig(), view_};
//   };
//   UserInit:        editor_.Load();
//   Before button:   editor_.Add(RecordOperation::Before, checkNumbers);
//   Delete button:   editor_.Delete();
//   double-click:    int k = editor_.FetchSelected(fields); ...
//
// Config for a file whose record is "\", equation, English comment, Norwegian
// comment, four empty lines, potential, temperature:
//
//   RecordEditorConfig c =
//       MakeRecordEditorConfig("dats\\datfiles\\atomdata\\redox.dat", RecordNoun::Equation);
//   using F = RecordFieldSpec;
//   c.keyField = 1;
//   c.keyControl = IDC_RDD_EQUATION;
//   c.fields = {F(IDC_RDD_EQUATION, 219), F(IDC_RDD_COMMENT_EN, 251),
//               F(IDC_RDD_COMMENT_NO, 251), F(), F(), F(), F(),
//               F(IDC_RDD_POTENTIAL, 35, F::REMOVE_BLANKS),
//               F(IDC_RDD_TEMPERATURE, 35, F::REMOVE_BLANKS)};
//   c.keyComparison = KeyComparison::Exact;   // chemical formulas, equations
//   c.setsDataFileChanged = true;
//
// A constant line is RecordFieldSpec::Constant("1"); a text of several lines
// is {controlId, 30006, RecordFieldSpec::MULTI_LINE} and is shown again with
// ExpandLineBreaks (shell/recordfile.h). A line file (one entry per line)
// sets lineFile and gives its one line as fields[0].
//
// Texts are Windows-1252 bytes, like every text of the engines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/controlid.h"
#include "core/datafile.h"

enum class RecordOperation { Before, After, Replace, Delete };

// How the duplicate test compares a new key with the listed ones. Formulas
// and equations are compared exactly ("Co(g)" and "CO(g)" are different
// records); names a user chose ignore letter case (Windows-1252 letters).
enum class KeyComparison { Exact, IgnoreCase };
// Two names alike but for the case of their letters (KeyComparison::IgnoreCase).
bool EqualIgnoringCase(const std::string& a, const std::string& b);

// What deleting the only record leaves behind.
enum class LastDeleteResult {
  EndMarkerOnly,   // the file keeps its lone "\" line; the list is emptied
  OneEmptyRecord,  // "\", empty fields, "\"; the list shows one empty entry
};

// Message-box flags and answers, with the values of the message-box call.
enum : unsigned {
  RECORD_MB_OK = 0x0000,
  RECORD_MB_YESNO = 0x0004,
  RECORD_MB_ICONSTOP = 0x0010,
  RECORD_MB_ICONEXCLAMATION = 0x0030,
};
enum : int { RECORD_IDOK = 1, RECORD_IDYES = 6, RECORD_IDNO = 7 };

// One line of the record after its marker, in layout order.
struct RecordFieldSpec {
  enum : unsigned {
    MULTI_LINE = 1,        // stored with LINE_BREAK_MARK for each line break
    REMOVE_BLANKS = 2,     // a number field: blanks removed and written back
    BLANK_IN_CONTROL = 4,  // a leading backslash is blanked in the control too
    BLANK_MARKS = 8,       // every backslash and BEL of the text becomes a blank
  };
  RecordFieldSpec() = default;  // an empty line
  RecordFieldSpec(ControlId id, size_t max = 0, unsigned fieldFlags = 0)
      : controlId(id), maxLength(max), flags(fieldFlags) {}
  // A line that is always the same text (such as "1").
  static RecordFieldSpec Constant(std::string text) {
    RecordFieldSpec field;
    field.constant = std::move(text);
    return field;
  }

  ControlId controlId = kNoControl;  // kNoControl: the line is the constant text below
  size_t maxLength = 0;              // characters taken from the control (0: all)
  unsigned flags = 0;
  std::string constant;  // the line when controlId is kNoControl (usually empty)
};

struct RecordEditorConfig {
  std::string dataPath;  // system name, resolved with DataPath
  // Line file: one entry per line, no markers; fields[0] gives the line.
  bool lineFile = false;
  std::vector<RecordFieldSpec> fields;  // the lines after the marker
  int keyField = 1;                     // field (from 1) shown in the list
  ControlId keyControl = kNoControl;    // edit field holding the key (kNoControl: the key field's)
  size_t keyReadLength = 251;           // characters of the key field read
  bool blankKeyInControl = true;        // a leading backslash becomes a blank
  KeyComparison keyComparison = KeyComparison::Exact;
  // Keys that skip the duplicate test (comment entries, for example).
  std::function<bool(const std::string& key)> exemptFromDuplicateTest;
  LastDeleteResult lastDelete = LastDeleteResult::EndMarkerOnly;
  bool setsDataFileChanged = false;  // g_DataFileChanged = 1 on every rewrite
  // A tool whose record holds more than its controls (a whole plot, say)
  // supplies the new record's lines itself: called once the checks have
  // passed and the key is in its field, it returns the lines after the
  // marker, line 1 first. `fields` is then not read for the record; the
  // lines are stored as given, so the tool keeps them free of line breaks
  // and of a leading backslash. A tool that shows the records it fetches
  // calls RecordLinesShown once it has, so that after FILE CHANGED the lines
  // the user changed since can be told from the rest (see Reloaded).
  std::function<std::vector<std::string>()> recordLines;
  // Of those lines, the ones (by index, line 1 first at 0) whose characters
  // are each an option of its own, such as a row of flags and digits. Where
  // a FILE CHANGED keeps the user's change of such a line, it keeps only the
  // characters the user changed; the others are the file's, so that one
  // user's option does not undo another's.
  std::vector<size_t> optionLines;
  // Called when an operation has passed its checks, before the fields are
  // read (also by a Delete that then finds nothing to delete): the place for
  // fields the tool computes from others and for signals to other windows.
  std::function<void(RecordOperation op)> beforeRewrite;
  // Message boxes: caption and texts per language (English when
  // g_LanguageCode is 44, Norwegian otherwise). The caption serves every box;
  // a kind of box whose own caption is set below shows that one instead.
  std::string captionEnglish = "VALDRO";
  std::string captionNorwegian = "VALDRO";
  std::string missingHighlightCaptionEnglish;  // default: the caption above
  std::string missingHighlightCaptionNorwegian;
  std::string duplicateCaptionEnglish;
  std::string duplicateCaptionNorwegian;
  std::string missingHighlightEnglish;  // default: MissingHighlightText(...)
  std::string missingHighlightNorwegian;
  std::string duplicateEnglish;  // default: the "equation" texts
  std::string duplicateNorwegian;
};

// The line that a field's text is stored as: cut to its length, one line
// (a single-line field never splits its record; a MULTI_LINE one joins its
// lines with LINE_BREAK_MARK), no leading backslash. A single-line field
// keeps its first line and drops every control character in it, as a
// MULTI_LINE one drops those it does not store, without a box (the rule and
// its reasons are in core/storedline.h). Tools that supply their record's
// lines themselves store their texts through it too.
std::string StoredLine(const RecordFieldSpec& field, const std::string& text);

// The message texts. \n is a line break.
std::string MissingHighlightText(bool english);  // "...during add/delete!"
std::string MissingHighlightBeforeUsingText();   // "...before using add/delete options!"
// nounEnglish "equation", "formula", "element"; nounNorwegian with its
// article: "en ligning", "en formel", "et navn", "et element".
std::string DuplicationWarningText(bool english, const std::string& noun);
// The box of a name that is empty or only blanks.
std::string MissingNameText(bool english);
// The number error of the editors and calculators: "ILLEGAL NUMBER" /
// "TALLFEIL" with a line on what was wrong.
std::string IllegalNumberText(bool english);
// Why a file could not be read or written, as a phrase ("the disk is
// full"); "" for FileFailure::None.
std::string FileFailureText(FileFailure why, bool english);
// "<what>:\n<reason>." or "<what>." when the reason is not known; for a
// save moved away right after it was made (FileFailure::MovedAway), which
// was made, the reason alone, as a sentence.
std::string WithFailureReason(const std::string& what, FileFailure why, bool english);
// Whether a write that failed so left the file as it was: not where
// another program's file took its place (FileFailure::Exchanged), nor
// where the save was made and moved away (FileFailure::MovedAway).
bool FileLeftAsItWas(FileFailure why);
// The heading of the box of a save that failed: "WRITE ERROR" /
// "SKRIVEFEIL", but for a save that was made and moved away right after
// (FileFailure::MovedAway), which is no write error: "SAVED, BUT MOVED
// AWAY" / "LAGRET, MEN FLYTTET BORT".
std::string WriteFailedHeading(bool english, FileFailure why);
// The boxes of a failed rewrite (the data file stays as it was), with the
// reason when one is known.
std::string WriteFailedText(bool english, FileFailure why = FileFailure::None);
// The box of an export that could not be written (a file whose name the
// user chose): whatever had that name before is unchanged.
std::string ExportFailedText(bool english, FileFailure why = FileFailure::None);
// The box of an edit that found the data file unreadable (nothing written).
std::string ReadFailedText(bool english, FileFailure why = FileFailure::None);
// The read-error box of an edit refused because its list's data file could
// not be read: ReadFailedText and, below it, the file's name as the system
// spells it ("dats\\datfiles\\atomdata\\redox.dat").
std::string ReadFailedBoxText(bool english, FileFailure why, const std::string& dataPath);
// The read-error box of a window that could not read the data file it shows
// (filling a list as it opens or reloads, or looking data up): the same
// head, then that the file is untouched and nothing of it is shown, since
// the window's list or result stays empty; the file's name below.
std::string ListReadFailedBoxText(bool english, FileFailure why, const std::string& dataPath);
// The box of an edit that found the file changed since the list was shown
// (by another window or program): nothing written, the list reloaded.
std::string FileChangedText(bool english);
// The list's one entry when the data file exists but cannot be read.
std::string UnreadableFileText(bool english);
// The box of a list that holds only the first `shown` of the `entries` a
// file gives it ("LIST CUT"), with the file's name as the system spells it;
// a name that ends in a backslash is a folder whose files the list names.
std::string ListCutText(bool english, std::size_t shown, std::size_t entries, const std::string& dataPath);
// The box of an entry to be stored after the last one a full list shows,
// where the list could not show it ("LIST FULL"): nothing was saved.
std::string ListFullText(bool english);
// The box of a save refused because what was typed holds characters that a
// data file (Windows-1252) cannot hold, which would be stored as "?": each
// named by its code point ("U+03B1"); nothing was saved.
std::string UnstorableCharactersText(bool english, const std::vector<char32_t>& lost);

// What a tool's list holds, as its duplicate warning names it: the English
// box says "list box element" for names and elements alike.
enum class RecordNoun {
  Name,      // "element" / "et navn"
  Element,   // "element" / "et element"
  Word,      // "word" / "et ord"
  Equation,  // "equation" / "en ligning"
  Formula,   // "formula" / "en formel"
};
// The caption of the editor's boxes: "VALDRO", or the edition's
// (EditionCaption in shell/service.h).
enum class RecordCaption { Plain, Edition };
// How the English missing-highlight box ends: "...during add/delete!" or
// "...before using add/delete options!" (MissingHighlightBeforeUsingText).
// The Norwegian box is the same for both.
enum class MissingHighlight { DuringEdit, BeforeUsing };

// The set-up every tool's record editor starts from: its data file and the
// captions and texts of its boxes. The tool then gives its fields and key.
RecordEditorConfig MakeRecordEditorConfig(std::string dataPath, RecordNoun noun,
                                          RecordCaption caption = RecordCaption::Plain,
                                          MissingHighlight missing = MissingHighlight::DuringEdit);

// What the editor needs from the dialog.
class RecordListView {
 public:
  virtual ~RecordListView() = default;
  // Replaces the list box's entries (file order, no sorting).
  virtual void SetListEntries(const std::vector<std::string>& keys) = 0;
  // Selects an entry, or none for -1.
  virtual void SelectListEntry(int index) = 0;
  // The selected entry, -1 for none.
  virtual int ListSelection() = 0;
  virtual std::string FieldText(ControlId controlId) = 0;
  virtual void SetFieldText(ControlId controlId, const std::string& text) = 0;
  // A message box; returns the button pressed (RECORD_IDOK, ...).
  virtual int ShowMessage(const std::string& text, const std::string& caption, unsigned flags) = 0;
  // Shows the selected record in the fields the way the tool shows a record
  // the user opens (FetchSelected and all that goes with it). A view that
  // cannot do so leaves the fields alone; after FILE CHANGED they then keep
  // everything as typed.
  virtual void ShowSelectedRecord() {}
};

enum class RecordEditResult {
  Written,      // the file was rewritten and the list updated
  Refused,      // a check showed its box; nothing changed
  NothingDone,  // Delete with an empty list or without a selection
  WriteFailed,  // the rewrite failed and was reported; nothing changed
  ReadFailed,   // the file could not be read again; reported, nothing changed
  Reloaded,     // the file had changed since the list was shown (another
                // window or program): reported, the file left as it is, the
                // list loaded from it again with the record selected before
                // selected again by its key (none when it is gone). Where
                // that is the record last shown in the fields, they show it
                // as it now stands except for the fields the user changed
                // since, which keep the typing; otherwise every field keeps
                // what was typed. A retry saves what the fields then show.
                // A tool that supplies its own record lines is handed the
                // record as it now stands with the lines the user changed
                // since in it (of an option line, the characters the user
                // changed), through FetchSelected.
};

class RecordListEditor {
 public:
  RecordListEditor(RecordEditorConfig config, RecordListView& view);

  // Fills the list from the file (file order) and selects the first entry
  // when there is one. A missing file gives an empty list; a file that
  // exists but cannot be read whole lists only UnreadableFileText, and every
  // edit then shows the read-error box and leaves file and list unchanged.
  // The list shows the first kListRowLimit entries (shell/service.h); the
  // first time it holds more, here or after an edit, the editor says so
  // (ListCutText), once.
  void Load();

  // The tool's own checks, run after the key field's leading backslash is
  // blanked and before the selection test. key holds the key field's text;
  // a check may change it (the editor then writes it back into the key
  // field after the selection test). Return false to stop; the check shows
  // its own box.
  using OwnChecks = std::function<bool(std::string& key)>;

  // Before, After or Replace: the checks, then the rewrite. A record whose
  // texts hold characters the file cannot hold is refused first, with
  // UnstorableCharactersText. A key that would be stored without anything
  // but blanks in it is refused with MissingNameText, before the tool's own
  // checks run (and after them, when a check left such a key). After on the
  // last row of a full list (kListRowLimit rows) is refused with
  // ListFullText once the selection test has passed, since the new record
  // would land where the list shows nothing: no row to select, and no
  // Replace or Delete of it.
  RecordEditResult Add(RecordOperation op, const OwnChecks& checks = {});
  // Delete the selected record (no checks).
  RecordEditResult Delete();
  // Any operation; Delete skips the checks.
  RecordEditResult Run(RecordOperation op, const OwnChecks& checks = {});

  // The fields of the first record whose key equals the selected entry
  // exactly (letter case included), read afresh from the file: fields[0] is
  // field 1 (for a line file, the line). Returns the record's index, or -1
  // with no fields. Multi-line fields come as stored (ExpandLineBreaks).
  // The record counts as shown from now on: after FILE CHANGED a field that
  // still holds what it had (see Reloaded) is shown as the file now has it.
  // While a FILE CHANGED shows the record again, the lines of a tool that
  // supplies its own come with the user's changed lines in their places.
  int FetchSelected(std::vector<std::string>& fields);
  // A tool that supplies its own record lines has shown the record it
  // fetched last: what recordLines gives now is that record as shown, and a
  // line that later differs from it is one the user changed.
  void RecordLinesShown();

  const std::vector<std::string>& Keys() const { return keys_; }
  int Selection() const { return selection_; }
  const RecordEditorConfig& Config() const { return config_; }

 private:
  // The file's lines and (when bytes is not null) its bytes.
  ReadStatus ReadFileLines(std::vector<std::string>& lines, std::string* bytes,
                           FileFailure* why = nullptr) const;
  RecordEditResult ReportWriteFailed(FileFailure why);
  RecordEditResult ReportFileChanged();
  RecordEditResult ReportReadFailed(FileFailure why);
  // The record's texts as the fields hold them lose no character to the
  // file's code page; false after the box that says which would be lost.
  bool RecordTextsStorable();
  std::vector<std::string> KeysOf(std::vector<std::string> lines) const;
  bool KeysEqual(const std::string& a, const std::string& b) const;
  // The key as the file will hold it and the list show it.
  std::string StoredKey(const std::string& key) const;
  RecordEditResult Rewrite(RecordOperation op, int count, int sel);
  std::string BuildField(const RecordFieldSpec& field);
  void Message(const std::string& english, const std::string& norwegian, const std::string& captionEnglish,
               const std::string& captionNorwegian, unsigned flags = RECORD_MB_OK);
  void SyncSelection();
  // The list on show, with the box of a cut list the first time it is cut.
  void ShowList();

  RecordEditorConfig config_;
  RecordListView& view_;
  std::vector<std::string> keys_;
  int selection_ = -1;
  std::string shownBytes_;  // the file as the list was read from it (or written)
  bool cutSaid_ = false;    // the box of a cut list was shown
  // The record last shown in the fields (fetched or written), its lines as
  // stored, field 1 first; none for a line file. For a tool that supplies
  // its own record lines they are the tool's lines of the record as shown.
  bool recordShown_ = false;
  std::string shownKey_;
  std::vector<std::string> shownRecord_;
  // For a tool that supplies its own record lines: a record fetched and not
  // yet reported shown, and the lines the user changed that a FILE CHANGED
  // puts into the record it shows again, each with the line as it was
  // shown (an option line is merged character by character).
  bool awaitingShow_ = false;
  struct ChangedLine {
    size_t index;
    std::string typed, shown;
  };
  std::vector<ChangedLine> changedLines_;
  bool IsOptionLine(size_t index) const;
};
