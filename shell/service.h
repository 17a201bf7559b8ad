// The dialog framework every dialog of the system is built on.
//
// Dialog bases:
//   CSimModalDlg     modal tool dialogs (run on the caller's stack)
//   CSimModelessDlg  single-instance modeless windows (made with new; the
//                    object deletes itself when its window goes)
//   CSimClientDlg    a form filling the main frame's client area (start page)
//
// Each dialog is a class pair, both written by hand. The base
// (Cwm_<Name>BaseDlg; comments call it "generated" after the fixed pattern it
// keeps, but nothing generates it) derives from one of the bases, owns one
// control object per bound control and overrides BindControls
// (SubclassDlgItem for each, in member order) and StyleControls (fonts,
// colours, pictures). The tool class (Cwm_<Name>Dlg) overrides UserInit and
// binds its handlers in its constructor. Control ids are named ControlId
// constants of the tool's header (IDC_BAL_... in reactions/balanser.h):
//
//   class Cwm_BalansereBaseDlg : public CSimModalDlg {
//    public:
//     Cwm_BalansereBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}
//    protected:
//     void BindControls() override { m_Equation.SubclassDlgItem(IDC_BAL_EQUATION, this); ... }
//     void StyleControls() override {
//       m_Equation.CreateControlFont(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 34, "Arial");
//       m_Label.SetColors(0, 0, 1, 0xC0C0C0, TRANSPARENT);
//       m_Label.SetBackgroundColor(0xC0C0C0); ... }
//     CUserEdit m_Equation;
//     CUserStatic m_Label;
//   };
//   class Cwm_BalansereDlg : public Cwm_BalansereBaseDlg {
//    public:
//     Cwm_BalansereDlg(const char* name, VWindow* parent) : Cwm_BalansereBaseDlg(name, parent) {
//       MapCommand(IDC_BAL_CALCULATE, &Cwm_BalansereDlg::BalanceEquation);  // clicked
//       MapNotification(IDC_BAL_LIST, NOTIFY_DBLCLK, &Cwm_BalansereDlg::LoadSavedEquation);
//     }
//     int UserInit() override;   // runs last, every control bound and styled
//     void BalanceEquation();
//     ...
//   };
//   VALDRO_REGISTER_DIALOG(Cwm_BalansereDlg, "BALANSERE")   // in the .cpp
//   int RunBalanceDialog(VWindow* parent) {
//     return RunModalDialogOf<Cwm_BalansereDlg>("BALANSERE", parent);
//   }
//
// Initialisation order (OnInitDialog, or OnFormCreated for the form): help
// id 1, background the light-grey brush, BindControls, StyleControls, then
// UserInit, whose answer is the answer.
//
// Commands: the handler table (control id, notification) first; then IDC_OK
// and IDC_CANCEL end the dialog (Esc and the close box send IDC_CANCEL); any
// other command goes to the application's handler as a number (menu
// commands 4000 to 4068 keep working in every dialog). Window messages are virtual overrides
// of VDialog (OnPaint, OnTimer, OnActivate, OnSetCursor, mouse, OnClose ...).
//
// Control access by id is VDialog's (GetDlgItem, SetDlgItemText,
// GetDlgItemText, CheckDlgButton ...), or through the bound control objects.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/numscan.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/window.h"

// ---- The framework's private message ------------------------------------------
extern unsigned g_BldPrivateMessage;  // the registered number (kept for reference)
enum : int {
  PRIVMSG_PAINT_CHILD = 1,
  PRIVMSG_COLOR_REQUEST = 2,
  PRIVMSG_GET_PANE = 3,
  PRIVMSG_SET_PANE = 4,
  PRIVMSG_GROW_TO_FIT = 5,
  PRIVMSG_LOAD_ACCELERATORS = 6,
  PRIVMSG_FRAME_HOOK = 7,
  PRIVMSG_GET_BAR_ORDER = 8,
};

// The grey look byte: 0x01 grey dialogs, 0x02 buttons, 0x04 combo boxes,
// 0x08 list boxes, 0x10 edit fields, 0x20 scroll bars, 0x40 statics. 0x80:
// the grey look is off.
extern unsigned char g_LookFlags;

// Stock brushes.
enum : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5
};
ColorRef StockBrushColor(int index);

class CSimDialog;

// The grey-look brush for a control kind: true (and *answer filled with the
// light-grey brush and background) only when g_LookFlags asks for grey
// controls of that kind.
bool GetGreyControlBrush(const VControl* control, VControlColors* answer);

// ---- Control objects ------------------------------------------------------------------
// Binding and window operations shared by every control object.
class CSimControlBase {
 public:
  CSimControlBase() = default;
  CSimControlBase(const CSimControlBase&) = delete;
  CSimControlBase& operator=(const CSimControlBase&) = delete;
  virtual ~CSimControlBase();

  // Binds the object to the dialog's control of that id; false when the
  // template has no such control.
  bool SubclassDlgItem(ControlId id, CSimDialog* dialog);
  bool IsBound() const { return control_ != nullptr; }
  VControl* Control() const { return control_; }
  CSimDialog* Dialog() const { return dialog_; }
  ControlId GetDlgCtrlID() const;

  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void ShowWindow(int sw);
  bool IsWindowVisible() const;
  void SetFocus();
  void Invalidate();
  VRect RectInDialog() const;

  // Paint notice from the dialog (PRIVMSG_PAINT_CHILD); true when it drew.
  virtual bool OnPaintChild(VDC& dc, const VRect& paintRect);
  // Colour request (PRIVMSG_COLOR_REQUEST); false: no colours of its own.
  virtual bool AnswerColorRequest(VControlColors* answer) const;

 protected:
  friend class CSimDialog;
  virtual void OnBound() {}
  VControl* control_ = nullptr;
  CSimDialog* dialog_ = nullptr;
};

// Fonts and colours (the colour wrappers).
class CSimColorControl : public CSimControlBase {
 public:
  ~CSimColorControl() override;
  // Font creation arguments in the system's order. 1 when the font was made
  // and set; 0 (font unchanged) when the control is not bound.
  int CreateControlFont(int height, int width, int escapement, int orientation, int weight,
                        unsigned char italic, unsigned char underline, unsigned char strikeOut,
                        unsigned char charSet, unsigned char outPrecision, unsigned char clipPrecision,
                        unsigned char quality, unsigned char pitchAndFamily, const char* faceName);
  // Background brush: a solid colour (owned), a pattern from a picture
  // resource (owned; no brush when the picture is missing), or a stock brush
  // (not owned). Non-zero when a brush is set.
  int SetBackgroundColor(ColorRef color);
  int SetBackgroundPattern(const char* bitmapName);
  int SetBackgroundStock(int stockIndex);
  // Stores the five values; the background mode is used from now on. 1.
  int SetColors(int useTextColor, ColorRef textColor, int useBkColor, ColorRef bkColor, int bkMode);
  bool AnswerColorRequest(VControlColors* answer) const override;

  bool HasBrush() const { return brush_ != VControlColors::NoBrush; }
  bool BrushOwned() const { return brushOwned_; }
  bool HasFont() const { return hasFont_; }
  const VFontSpec& FontSpec() const { return font_; }

 protected:
  void OnBound() override;
  void Refresh();
  bool hasFont_ = false;
  VFontSpec font_;
  VControlColors::BrushKind brush_ = VControlColors::NoBrush;
  ColorRef brushColor_ = 0;
  VBitmap pattern_;
  bool brushOwned_ = false;
  int useTextColor_ = 0;
  int useBkColor_ = 0;
  int useBkMode_ = 0;
  ColorRef textColor_ = 0;
  ColorRef bkColor_ = 0;
  int bkMode_ = OPAQUE;
};

class CSimStatic : public CSimColorControl {};

class CSimEdit : public CSimColorControl {
 public:
  void SetSel(int start, int end);
  void GetSel(int* start, int* end) const;
  void ReplaceSel(const std::string& text);
  void SetReadOnly(bool readOnly);
  int GetLineCount() const;
};

// List operations shared by list and combo boxes.
class CSimListControl : public CSimColorControl {
 public:
  int AddString(const std::string& text);
  int AddStrings(const std::vector<std::string>& texts);  // VControl::AddStrings
  int InsertString(int index, const std::string& text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  std::string GetText(int index) const;
  int FindString(int startAfter, const std::string& prefix) const;
  int FindStringExact(int startAfter, const std::string& text) const;
  int SelectString(int startAfter, const std::string& prefix);
  int GetTopIndex() const;
  void SetTopIndex(int index);
};

class CSimListBox : public CSimListControl {};

class CSimComboBox : public CSimListControl {
 public:
  void ShowDropDown(bool show);
};

class CSimButton : public CSimColorControl {
 public:
  void SetCheck(int state);
  int GetCheck() const;
};

// Picture buttons: mode 1 one picture, 2 a picture on the dialog's
// background (the button hides itself at the first paint), 3 a 3-D push
// button with state pictures.
class CSimGraphicButton : public CSimControlBase {
 public:
  ~CSimGraphicButton() override;
  void SetImage(const char* name, int isBitmap, int stretchMode);
  void SetBackgroundImage(const char* name, int isBitmap, int stretchMode);
  void SetStateImages(const char* normal, const char* focus, const char* pressed, const char* disabled,
                      int isBitmap, int stretchMode);
  void FreeImages();
  void DrawItem(VDrawItem& item);
  bool OnPaintChild(VDC& dc, const VRect& paintRect) override;
  bool AnswerColorRequest(VControlColors* answer) const override;

  int Mode() const { return mode_; }
  bool HiddenOnce() const { return hiddenOnce_; }
  const std::string& ImageName() const { return image_; }
  const std::string& NormalImageName() const { return normal_; }

 protected:
  void OnBound() override;
  void UpdateOwnerDraw();
  // One picture (mode 1) or a picture on the dialog's background (mode 2).
  void SetSingleImage(int mode, const char* name, int isBitmap, int stretchMode);
  std::string image_, normal_, focus_, pressed_, disabled_;
  int isBitmap_ = 0;
  int stretchMode_ = 0;
  bool hiddenOnce_ = false;
  int mode_ = 0;
};

// The member classes of the dialogs' bases.
class CUserStatic : public CSimStatic {};
class CUserEdit : public CSimEdit {};
class CUserListBox : public CSimListBox {};
class CUserComboBox : public CSimComboBox {};
class CUserButton : public CSimButton {};
class CUserGraphicButton : public CSimGraphicButton {};

// ---- Dialog bases ------------------------------------------------------------------------
class CSimDialog : public VDialog {
 public:
  ~CSimDialog() override;

  // Framework state.
  bool HasBackgroundBrush() const { return hasBrush_; }
  void SetBackgroundBrush(ColorRef color);  // not owned (the stock grey in every dialog)
  unsigned HelpId() const { return helpId_; }
  void SetHelpId(unsigned id) { helpId_ = id; }
  int DisableUnhandled() const { return disableUnhandled_; }

  // The handler table: (control id, notification) -> member function.
  // A KILLFOCUS handler also runs when Enter is pressed in its field, before
  // the button acts; one that refuses the value calls RefuseLeave().
  template <class D>
  void MapNotification(ControlId id, int code, void (D::*handler)()) {
    D* self = static_cast<D*>(this);
    MapHandler(id, code, [self, handler] { (self->*handler)(); });
  }
  template <class D>
  void MapCommand(ControlId id, void (D::*handler)()) {
    MapNotification(id, NOTIFY_CLICKED, handler);
  }
  void MapHandler(ControlId id, int code, std::function<void()> handler);

  // The generated pattern.
  virtual void BindControls();
  virtual void StyleControls();
  virtual int UserInit();
  // Colour hook of the generated base, by control id: -1 no hook for this
  // control (the control object's colours apply), 0 the hook answers none
  // (the system's default colours), 1 *answer holds the colours.
  virtual int ColorHook(ControlId id, VControlColors* answer);
  // Recomputes and applies one control's colours (after a change).
  void RefreshControlColors(VControl* control);
  void RefreshAllControlColors();

  // Bound control objects, in binding order.
  const std::vector<CSimControlBase*>& ControlObjects() const { return objects_; }
  CSimControlBase* ControlObject(ControlId id) const;
  void AddControlObject(CSimControlBase* object);
  void RemoveControlObject(CSimControlBase* object);

  // Work the user could lose. A dialog that holds typed, drawn or edited
  // work answers it in a form that compares ("" when there is nothing to
  // lose: the default). The work as it stands after UserInit, and after each
  // MarkWorkSaved (a save or a load by the dialog), counts as saved. While
  // the work differs from that, Esc, the close box and Cancel ask before the
  // dialog ends (UnsavedWorkQuestion, Yes or No, No the default); No keeps
  // the dialog open. MarkWorkUnsaved (a delete of what was stored) takes
  // the saved state back to the work as it stood after UserInit, so that
  // whatever the user has made since counts as unsaved again.
  virtual std::string WorkSnapshot();
  void MarkWorkSaved();
  void MarkWorkUnsaved();
  bool HasUnsavedWork();
  // True when the dialog may end: no unsaved work, or the user answered Yes
  // (asked once per closing: a Yes holds for the rest of that closing).
  bool ConfirmClose();
  // The language of that question: the face's, unless the window speaks
  // one language only.
  virtual bool AsksInEnglish() const;
  // Its caption: the window's boxes' caption, by default UnsavedWorkCaption.
  virtual std::string BoxCaption(bool english) const;

  // VDialog overrides.
  int OnInitDialog() override;
  void OnCommand(ControlId id, int code) override;
  void OnCancel() override;  // ends as Cancel once ConfirmClose agrees
  void OnPaint(VDC& dc, const VRect& update) override;

 protected:
  CSimDialog();
  // The binding sequence shared by OnInitDialog and OnFormCreated.
  int RunGeneratedInit();
  void OnControlsCreated() override;
  void OnControlsGoing() override;

 private:
  std::map<std::pair<ControlId, int>, std::function<void()>> handlers_;
  std::vector<CSimControlBase*> objects_;
  bool hasBrush_ = false;
  ColorRef brushColor_ = kLightGrey;
  unsigned helpId_ = 0;
  int disableUnhandled_ = 1;
  std::string savedWork_;
  std::string openedWork_;
  bool closeConfirmed_ = false;
};

class CSimModalDlg : public CSimDialog {
 public:
  CSimModalDlg(const char* templateName, VWindow* parent);
  // -1 when the dialog cannot be created; else the EndDialog result.
  int DoModal();
  // Builds and initialises without a loop (the test driver).
  bool CreateForTest() { return VDialog::CreateForTest(name_, parentWnd_); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  VWindow* parentWnd_;
};

class CSimModelessDlg : public CSimDialog {
 public:
  CSimModelessDlg();
  ~CSimModelessDlg() override;
  // Creates the window from the template; false when it cannot.
  bool Create(const char* templateName, VWindow* parent);
  void OnOK() override;           // destroys the window
  void OnCancel() override;       // destroys the window
  void PostNcDestroy() override;  // deletes the object
  // Called by the destructor (the show function's single-instance pointer).
  void SetOnDeleted(std::function<void()> f) { onDeleted_ = std::move(f); }

 private:
  std::function<void()> onDeleted_;
};

class CSimClientDlg : public CSimDialog {
 public:
  explicit CSimClientDlg(const char* templateName = nullptr);
  // Creates the form as the client of the frame that holds the window (or
  // is it), replacing the frame's previous form; the frame takes the form's
  // size. Non-zero on success.
  int CreateInFrame(VWindow* windowInFrame);
  // The form's initialisation: the binding sequence, UserInit last.
  virtual int OnFormCreated();
  int OnInitDialog() override;

 private:
  std::string name_;
};

// ---- Messages and run functions -------------------------------------------------------------------
// The question asked before a dialog with unsaved work closes, and its
// caption, in the face's language (English, or Norwegian).
std::string UnsavedWorkQuestion(bool english);
std::string UnsavedWorkCaption(bool english);
// The edition's name, the caption of the tools' boxes: "VALDRO Studio" in
// English, "VALDRO Studie" in Norwegian.
std::string EditionCaption(bool english);
// The number-error box: IllegalNumberText (shell/recordeditor.h) in the
// face's language, then, when given, a blank line and detail (what was
// wrong, or where); OK only. Returns the button pressed.
int ShowNumberErrorBox(VWindow* owner, const std::string& detail = {}, const std::string& caption = "VALDRO");

// ---- The number box: every typed number is read whole ----------------------------------------
// A number field is read by its whole text, never by the number it starts
// with ("1,5" is no 1.5 and no 1, "1e3" is no count of 1). What does not
// read is refused in this one box, and the field keeps what was typed: a
// caller that refuses draws nothing new and writes no field, so the user
// mends the one field and the rest stand.
//
// The number box for control id of dialog: IllegalNumberText heading as
// ShowNumberErrorBox, then a blank line, the field's name and its text as
// typed (cut to 40 characters), and on a line of its own why, in
// RefusedNumberText's words at the field's precision. The field's text is
// quoted with the characters the user typed, also those Windows-1252 has
// no byte for (ShowMessageBoxQuotingField). OK only.
void RefuseNumberField(VDialog* dialog, ControlId id, const std::string& name, const std::string& caption,
                       int precision = NUMBER_SCAN_DOUBLE);
// The same box with a reason of the caller's own, for a field held to a
// rule of its own beside reading as a number (a K above 0, a value that
// may carry a sign of comparison and a note).
void RefuseFieldWithReason(VDialog* dialog, ControlId id, const std::string& name, const std::string& reason,
                           const std::string& caption);
// The same box for one number of a table typed into control id (a data
// set, a list of X Y pairs): the table and the number's place in it
// ("Data set 2, line 3, column 7"), the token as typed (cut to 40
// characters) and why, in RefusedNumberText's words at the table's
// precision; a token quoting a word of the field shows the characters
// typed, those outside Windows-1252 too.
void RefuseTableNumber(VDialog* dialog, ControlId id, const std::string& place, const std::string& token,
                       const std::string& caption, int precision = NUMBER_SCAN_SINGLE);
// Reads control id's whole text as one number (ReadTypedNumber at the
// given precision: blanks read away, nothing else beside the number). On
// failure it says so in the number box and returns false with value and
// the field's text untouched. A blank field: with blank given it is no
// fault (*blank true, value untouched, true returned: the caller decides
// what an empty field means); without it, it is refused ("No number.").
bool ReadNumberField(VDialog* dialog, ControlId id, const std::string& name, double& value,
                     const std::string& caption, int precision = NUMBER_SCAN_DOUBLE, bool* blank = nullptr);
// The same for a float quantity, read at single precision.
bool ReadNumberField(VDialog* dialog, ControlId id, const std::string& name, float& value,
                     const std::string& caption, bool* blank = nullptr);
// Reads control id's text as a count: digits only after an optional sign
// (ReadWholeNumber), inside [min, max]. A fraction or an exponent that a
// leading-digit read would cut ("2.5", "1e3"), a comma and a value out of
// range are refused in the number box with RefusedWholeNumberText's
// reason; value and the field's text are then untouched. A blank field as
// ReadNumberField answers it.
bool ReadWholeNumberField(VDialog* dialog, ControlId id, const std::string& name, long& value, long min,
                          long max, const std::string& caption, bool* blank = nullptr);
// The same into an int.
bool ReadWholeNumberField(VDialog* dialog, ControlId id, const std::string& name, int& value, int min,
                          int max, const std::string& caption, bool* blank = nullptr);
// The most rows a list filled from a data file holds. A row costs the
// toolkit time and memory whatever its text (a million rows took seconds
// and hundreds of megabytes), while no list of a tool, of records or of
// lines, sensibly holds more than some thousands of entries: the shipped
// files list at most a few hundred. A window lists a file's first
// kListRowLimit (ListEntries, shell/recordfile.h); what it looks up or
// edits in the file still goes through all of it.
constexpr std::size_t kListRowLimit = 20000;

// Reads the lines of the data file a window fills a list from or looks its
// data up in (dataPath as the system spells it, "dats\\...": DataPath finds it). A missing file gives
// no lines; one that is there but cannot be read whole gives none either,
// and says so in the read-error box (ListReadFailedBoxText: the reason and
// the file's name) with the caption, OK and the stop icon. False then. A window
// that refills its list often passes said: the box comes only while *said
// is false, which it then sets, so the window says it once.
bool ReadListFile(VWindow* owner, const std::string& dataPath, std::vector<std::string>& lines, bool english,
                  const std::string& caption = "VALDRO", bool* said = nullptr);
// Whether a list of `entries` that shows the first `shown` is to say it is
// cut now: when it holds more and `said` is false, which it then sets, so
// that a window says it once. Every list cut decides so, whatever its box.
bool ListCutToSay(std::size_t entries, bool& said, std::size_t shown = kListRowLimit);
// Says that a list a window fills from dataPath ("dats\\...", or a folder
// "dats\\...\\" whose files it names) shows only the first `shown` of the
// file's `entries`, when it has more: the LIST CUT box (ListCutText,
// shell/recordeditor.h) with the caption and OK, once a window
// (ListCutToSay).
void SayListCut(VWindow* owner, const std::string& dataPath, std::size_t entries, bool english,
                const std::string& caption, bool& said, std::size_t shown = kListRowLimit);

// A message box with string-table text id (0: empty), one blank and the name
// appended when the whole fits 200 characters, caption "VALDRO". 0 when the
// string is missing (then "Cannot load string." is shown).
int ShowResourceMessage(VWindow* owner, int stringId, const char* name, unsigned flags);

// The dialog-class registry: a tool registers its dialog class for its
// template name with VALDRO_REGISTER_DIALOG (modal) or
// VALDRO_REGISTER_MODELESS_DIALOG; the libraries are linked whole so the
// registration objects are kept.
using ModalDialogFactory = std::function<CSimModalDlg*(const char* templateName, VWindow* parent)>;
using ModelessShowFunction = std::function<CSimModelessDlg*(VWindow* parent)>;
struct DialogClassRegistration {
  DialogClassRegistration(const char* templateName, ModalDialogFactory factory);
  DialogClassRegistration(const char* templateName, ModelessShowFunction show);
};
bool IsDialogClassRegistered(const char* templateName);
// Every registered template name (upper case, sorted).
std::vector<std::string> RegisteredDialogNames();
// A new object of the class registered for the name, or null.
CSimModalDlg* CreateRegisteredDialog(const char* templateName, VWindow* parent);

// Runs the registered modal dialog of that template. When no template or no
// class is registered, or the window cannot be made: ShowResourceMessage
// 4001 "Cannot create dialog box " with the name and MB_ICONERROR, and -1.
int RunModalDialog(const char* templateName, VWindow* parent);
// Shows the registered modeless window (its show function); null and the
// same message when there is none.
CSimModelessDlg* ShowModelessDialog(const char* templateName, VWindow* parent);

// The run function of one dialog class, on the stack.
template <class D>
int RunModalDialogOf(const char* templateName, VWindow* parent) {
  D dlg(templateName, parent);
  int result = dlg.DoModal();
  if (result == -1) ShowResourceMessage(GetActiveWindowObject(), 4001, templateName, MB_ICONERROR);
  return result;
}

// The show function of a single-instance modeless window: an existing
// window is shown and focused; otherwise a new one is made (the pointer is
// cleared again when the object deletes itself).
template <class D>
D* ShowSingleModeless(D*& instance, const char* templateName, VWindow* parent) {
  if (instance && instance->IsWindow()) {
    instance->ShowWindow(SW_SHOW);
    instance->SetFocus();
    return instance;
  }
  instance = new D();
  D** slot = &instance;
  instance->SetOnDeleted([slot] { *slot = nullptr; });
  if (!instance->Create(templateName, parent)) {
    delete instance;  // clears the pointer
    ShowResourceMessage(GetActiveWindowObject(), 4001, templateName, MB_ICONERROR);
    return nullptr;
  }
  instance->ShowWindow(SW_SHOW);
  return instance;
}

#define VALDRO_REG_CONCAT2(a, b) a##b
#define VALDRO_REG_CONCAT(a, b) VALDRO_REG_CONCAT2(a, b)
#define VALDRO_REGISTER_DIALOG(Class, TemplateName)                                  \
  static DialogClassRegistration VALDRO_REG_CONCAT(s_dialogRegistration_, __LINE__)( \
      TemplateName, [](const char* n, VWindow* p) -> CSimModalDlg* { return new Class(n, p); })
#define VALDRO_REGISTER_MODELESS_DIALOG(ShowFunction, TemplateName)                  \
  static DialogClassRegistration VALDRO_REG_CONCAT(s_dialogRegistration_, __LINE__)( \
      TemplateName, ModelessShowFunction([](VWindow* p) -> CSimModelessDlg* { return ShowFunction(p); }))

// ---- Drawing, picture-button helpers ----------------------------------------------------------
// A picture resource drawn into a rectangle (0 copy, 1 stretch, 2 centre on
// light grey; centre falls back to stretch when the target is smaller). A
// picture that cannot be loaded is reported once per run ("Cannot load
// bitmap " with the name, never from inside a paint) and a placeholder is
// drawn; the answer is then 0.
int DrawBitmapResource(VDC& dc, const char* name, int x, int y, int width, int height, uint32_t rop,
                       int stretchMode);
int DrawItemBitmap(VDrawItem& item, const char* name, int stretchMode);
int DrawItemIcon(VDrawItem& item, const char* name);
int DrawBitmapAtControl(VDialog* dialog, VDC& dc, const VRect& paintRect, const char* name,
                        ControlId controlId, int stretchMode, int atControl, int xOffset, int yOffset);
int DrawIconAtControl(VDialog* dialog, VDC& dc, const VRect& paintRect, const char* name,
                      ControlId controlId);
// The 3-D push button: face 6 pixels narrower and shorter than the item at
// (L+3, T+3) raised, (L+4, T+4) pressed; dithered grey when disabled.
int DrawButtonFace3D(VDrawItem& item, const char* imageName, int isBitmap, int stretchMode);
int DrawFrame3D(VDC& dc, int x, int y, int faceWidth, int faceHeight, int pressed);
int DrawStateBitmapButton(VDrawItem& item, const char* normal, const char* focus, const char* pressed,
                          const char* disabled, int stretchMode);
int DrawStateIconButton(VDrawItem& item, const char* normal, const char* focus, const char* pressed,
                        const char* disabled);
int DrawCaptioned3DButton(VDrawItem& item);
void GetChildrenExtent(VDialog* dialog, int* right, int* bottom);
// Forgets which pictures were reported (tests).
void ResetPictureReports();
