/*
 * Runs the dictionary dialog, where each entry is a word with an explanation.
 * DictionaryEditorConfig describes the record layout of the current language's file to the shared
 * RecordListEditor. The base dialog binds and styles the controls, and the derived dialog maps its
 * buttons and the list's double-click to calls on that editor. UserInit loads the list, and in
 * English it also relabels the window and buttons. A double-click copies the selected record into
 * the word and explanation edits, while Before, After, Replace and Delete pass straight to the
 * editor.
 */
#include "database/ordliste.h"

#include "core/elements.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

namespace {

// The word's limit serves both as the key length the list compares and as the stored field's
// length.
constexpr size_t kWordLength = 251;
constexpr size_t kExplanationLength = 30006;
// The explanation is shown with a 30007-byte line buffer.
constexpr size_t kShownLength = 30007;

}  // namespace

// The path is chosen from IsEnglish at each call, so a config keeps the file of whichever language
// was current when it was built.
const char* DictionaryPath() {
  return IsEnglish() ? "dats\\datfiles\\atomdata\\enoliste.dat" : "dats\\datfiles\\atomdata\\nooliste.dat";
}

RecordEditorConfig DictionaryEditorConfig() {
  using F = RecordFieldSpec;
  RecordEditorConfig c = MakeRecordEditorConfig(DictionaryPath(), RecordNoun::Word, RecordCaption::Plain,
                                                MissingHighlight::BeforeUsing);
  // Field numbers count from 1, and the word is on the record's first line.
  c.keyField = 1;
  c.keyControl = IDC_ORD_WORD;
  c.keyReadLength = kWordLength;
  // There are nine specs, one per record line. The first binds the word edit and the third binds
  // the explanation; the empty specs keep the other lines in place.
  c.fields = {F(IDC_ORD_WORD, kWordLength),
              F(),
              F(IDC_ORD_EXPLANATION, kExplanationLength, F::MULTI_LINE | F::BLANK_IN_CONTROL),
              F(),
              F(),
              F(),
              F(),
              F(),
              F()};
  // Words are names a user chose.
  c.keyComparison = KeyComparison::IgnoreCase;
  c.lastDelete = LastDeleteResult::OneEmptyRecord;
  c.duplicateCaptionEnglish = EditionCaption(true);
  c.duplicateCaptionNorwegian = EditionCaption(false);
  return c;
}

// ---- The generated base ----------------------------------------------------------------

Cwm_ORDLISTEBaseDlg::Cwm_ORDLISTEBaseDlg(const char* templateName, VWindow* parent)
    : CSimModalDlg(templateName, parent) {}

void Cwm_ORDLISTEBaseDlg::BindControls() {
  m_List.SubclassDlgItem(IDC_ORD_LIST, this);
  m_Word.SubclassDlgItem(IDC_ORD_WORD, this);
  m_Explanation.SubclassDlgItem(IDC_ORD_EXPLANATION, this);
  m_Before.SubclassDlgItem(IDC_ORD_BEFORE, this);
  m_After.SubclassDlgItem(IDC_ORD_AFTER, this);
  m_Replace.SubclassDlgItem(IDC_ORD_REPLACE, this);
  m_Delete.SubclassDlgItem(IDC_ORD_DELETE, this);
  m_Erase.SubclassDlgItem(IDC_ORD_ERASE, this);
  m_GroupEdit.SubclassDlgItem(IDC_ORD_GROUP_EDIT, this);
  m_GroupAdd.SubclassDlgItem(IDC_ORD_GROUP_ADD, this);
  m_LabelWord.SubclassDlgItem(IDC_ORD_LABEL_WORD, this);
  // The close button is bound through IDC_CANCEL.
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
}

void Cwm_ORDLISTEBaseDlg::StyleControls() {
  // The buttons and the label get the standard look, while the list and the two edits are styled
  // white below.
  CSimColorControl* grey[] = {&m_Before,    &m_After,    &m_Replace,   &m_Delete, &m_Erase,
                              &m_GroupEdit, &m_GroupAdd, &m_LabelWord, &m_Close};
  for (CSimColorControl* c : grey) {
    StyleStandard(*c);
    ArialBold(*c);
  }
  StyleWhite(m_List, OPAQUE);
  ArialBold(m_List);
  StyleWhite(m_Word, OPAQUE);
  ArialBold(m_Word);
  StyleWhite(m_Explanation, OPAQUE);
  // The explanation uses a fixed-width font.
  Fixedsys(m_Explanation, -11);
}

// ---- The dictionary -----------------------------------------------------------------------

Cwm_ORDLISTEDlg::Cwm_ORDLISTEDlg(const char* templateName, VWindow* parent)
    : Cwm_ORDLISTEBaseDlg(templateName, parent), editor_(DictionaryEditorConfig(), view_) {
  MapCommand(IDC_ORD_BEFORE, &Cwm_ORDLISTEDlg::AddDictionaryWordBefore);
  MapCommand(IDC_ORD_AFTER, &Cwm_ORDLISTEDlg::AddDictionaryWordAfter);
  MapCommand(IDC_ORD_REPLACE, &Cwm_ORDLISTEDlg::AddDictionaryWordReplace);
  // The Delete button is routed to WriteDictionary.
  MapCommand(IDC_ORD_DELETE, &Cwm_ORDLISTEDlg::WriteDictionary);
  MapCommand(IDC_ORD_ERASE, &Cwm_ORDLISTEDlg::EraseFields);
  MapNotification(IDC_ORD_LIST, NOTIFY_DBLCLK, &Cwm_ORDLISTEDlg::ShowDictionaryEntry);
}

int Cwm_ORDLISTEDlg::UserInit() {
  LoadDictionaryList();
  return 1;
}

void Cwm_ORDLISTEDlg::LoadDictionaryList() {
  editor_.Load();
  // In Norwegian the window keeps the texts of its template.
  if (!IsEnglish()) return;
  SetWindowText("VALDRO Studio - DICTIONARY");
  SetDlgItemText(IDC_ORD_BEFORE, "Before");
  SetDlgItemText(IDC_ORD_AFTER, "After");
  SetDlgItemText(IDC_ORD_REPLACE, "Replace");
  SetDlgItemText(IDC_ORD_DELETE, "Delete");
  SetDlgItemText(IDC_ORD_ERASE, "Erase text");
  SetDlgItemText(IDC_ORD_GROUP_EDIT, "Edit list box");
  SetDlgItemText(IDC_ORD_GROUP_ADD, "Add word");
  SetDlgItemText(IDC_ORD_LABEL_WORD, "Edit word");
  SetDlgItemText(IDC_CANCEL, "Close");
}

void Cwm_ORDLISTEDlg::AddDictionaryWordBefore() { editor_.Add(RecordOperation::Before); }
void Cwm_ORDLISTEDlg::AddDictionaryWordAfter() { editor_.Add(RecordOperation::After); }
void Cwm_ORDLISTEDlg::AddDictionaryWordReplace() { editor_.Add(RecordOperation::Replace); }
void Cwm_ORDLISTEDlg::WriteDictionary() { editor_.Delete(); }

void Cwm_ORDLISTEDlg::ShowDictionaryEntry() {
  std::vector<std::string> fields;
  // A negative result leaves both edits as they were.
  if (editor_.FetchSelected(fields) < 0) return;
  // Padding to three fields lets a short record be shown without reading past its end. A record of
  // only a word shows an empty explanation.
  fields.resize(3);
  SetDlgItemText(IDC_ORD_WORD, fields[0]);
  // The stored break marks are turned back into line breaks, limited to the display buffer.
  SetDlgItemText(IDC_ORD_EXPLANATION, ExpandLineBreaks(fields[2], kShownLength));
}

void Cwm_ORDLISTEDlg::EraseFields() {
  SetDlgItemText(IDC_ORD_WORD, "");
  SetDlgItemText(IDC_ORD_EXPLANATION, "");
}

VALDRO_REGISTER_DIALOG(Cwm_ORDLISTEDlg, "ORDLISTE");
