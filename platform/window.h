// Windows, dialogs built from templates, controls by id, and the main frame.
// No Qt here; everything is addressed by control ids (ControlId,
// core/controlid.h) and Windows-1252 texts.
//
// A VDialog is built from a dialog template (platform/resources.h): every
// control of the template exists as a VControl, found by its id. Messages
// reach the dialog as virtual calls:
//   OnInitDialog   after every control exists, before the window is shown
//   OnCommand      (id, notification) of controls, menus and keys
//   OnPaint        the whole client area, into an off-screen image that is
//                  then copied to the window; children are drawn on top
//   OnTimer, OnActivate, OnSetCursor, mouse moves, presses and releases,
//   OnClose, OnDestroy, OnSetFocus, PostNcDestroy
// The behaviour the tools rely on:
//   - SetText on an edit raises NOTIFY_CHANGE, even with the same text;
//   - only the user's pick raises NOTIFY_SELCHANGE, once GetCurSel already
//     answers the new entry: a click or keys in a list, a click or Enter in
//     a combo's open list, the keys or the wheel that step a closed combo
//     through its entries. Selection changes from code raise nothing, and
//     neither do those the toolkit makes on its own: a list refilled,
//     emptied or given its first entry, an editable combo left (or its
//     list opened) holding an entry's exact text, which quietly makes that
//     entry the selection;
//   - an editable combo's text is what the user typed or picked: a typed
//     start is never completed to an entry, Enter adds nothing to the list,
//     and removing an entry leaves the text as it was (the selected entry
//     removed, nothing is selected);
//   - text set into a single-line edit from code shows its beginning;
//   - an edit keeps its selection when it loses the focus, so a button
//     clicked after it still finds what was selected (GetSel);
//   - focus notifications follow the focus within the dialog: another
//     window taking the keyboard (a message box, another program) and
//     handing it back raises neither KILLFOCUS nor SETFOCUS;
//   - Tab moves only among the controls the template marks tabstop; a
//     focused owner-drawn button shows the dotted focus rectangle;
//   - Enter clicks the focused push button, else the default push button
//     when it is enabled (also when it is hidden), else sends IDC_OK; a
//     multi-line edit with want-return keeps Enter;
//   - before Enter acts from an edit or a combo box, it raises that field's
//     KILLFOCUS (COMBO_KILLFOCUS) while the focus stays where it is
//     (FocusId still answers the field), so a value taken when the field
//     is left is taken first; a handler that refuses the value calls
//     RefuseLeave and Enter then does nothing more. A Tab or a click away
//     raises KILLFOCUS as before, and a disabled default acts on nothing
//     and raises nothing;
//   - Esc and the caption's close box send IDC_CANCEL (the close box through
//     OnClose);
//   - auto radio buttons are exclusive within their template group;
//   - a click anywhere in a radio button's or check box's control rectangle
//     works it, also right of its short caption;
//   - OnSetCursor comes after show and activation and before each mouse move
//     over the dialog, also over its controls;
//   - a message box asked for during a paint is queued until after it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/resources.h"
#include "platform/types.h"

class QObject;
class QWidget;
class VDialog;
class VMainFrame;

// Anything with a window.
class VWindow {
 public:
  VWindow();
  VWindow(const VWindow&) = delete;
  VWindow& operator=(const VWindow&) = delete;
  virtual ~VWindow();

  bool IsWindow() const;                                // the window exists
  virtual void SetWindowText(const std::string& text);  // caption or control text
  virtual std::string GetWindowText() const;
  void ShowWindow(int sw);       // SW_SHOW, SW_HIDE
  bool IsWindowVisible() const;  // its own state (not hidden), whether
                                 // or not its dialog is on screen
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetFocus();
  VRect GetClientRect() const;      // 0, 0, width, height
  VRect GetWindowRect() const;      // screen coordinates
  void MoveWindow(const VRect& r);  // parent client (or screen)
  void Invalidate();
  void InvalidateRect(const VRect& r);
  // The rectangles invalidated since the last paint, in order (client
  // pixels; Invalidate adds the whole client area). Tests read which area a
  // handler asked to repaint; a dialog's paint clears the list.
  const std::vector<VRect>& InvalidatedRects() const { return invalidated_; }
  void UpdateWindow();                      // paint now when invalid
  void SetTimer(int id, int milliseconds);  // repeats until KillTimer
  void KillTimer(int id);
  bool HasTimer(int id) const;
  int TimerPeriod(int id) const;  // milliseconds; 0 when none
  void DestroyWindow();

  virtual void OnTimer(int id);

  QWidget* Widget() const { return widget_; }    // layer use only
  void AttachWidget(QWidget* w);                 // layer use only
  void WidgetGone();                             // layer use only (widget deleted)
  static VWindow* FromWidget(const QWidget* w);  // layer use only
  int TimerIdFor(int layerTimer) const;          // layer use only

 protected:
  // Tears the window down: the default deletes the widget.
  virtual void DestroyImpl();
  QWidget* widget_ = nullptr;
  QObject* guard_ = nullptr;
  std::map<int, int> timers_;        // id -> layer timer (0: fired by tests only)
  std::map<int, int> timerPeriods_;  // id -> milliseconds
  std::vector<VRect> invalidated_;
};

// Tests: while on, SetTimer only records its timer and period and nothing
// fires by itself; the test delivers the ticks (OnTimer).
void SetManualTimersForTests(bool manual);

// What the texts of edits and combos read while it lives lost on their way
// to Windows-1252: a user may type or paste characters that the code page
// has no byte for, and each is read as "?". Whatever writes typed texts to
// a file reads them inside a watch and refuses to write what it lost.
// Watches nest; each sees every text read in its lifetime.
class TextLossWatch {
 public:
  TextLossWatch();
  ~TextLossWatch();
  TextLossWatch(const TextLossWatch&) = delete;
  TextLossWatch& operator=(const TextLossWatch&) = delete;

  // The characters lost, each once, in the order first read.
  const std::vector<char32_t>& Lost() const { return lost_; }
  bool Clean() const { return lost_.empty(); }

  // Layer use: a text read lost these characters.
  static void Report(const std::vector<char32_t>& lost);

 private:
  std::vector<char32_t> lost_;
};

// One owner-draw request.
struct VDrawItem {
  int ctlType = ODT_BUTTON;
  ControlId ctlId = kNoControl;
  int itemAction = ODA_DRAWENTIRE;
  int itemState = 0;  // ODS_* bits
  class VControl* control = nullptr;
  VDC* dc = nullptr;
  VRect rcItem;  // in the control's own coordinates
};

// The colours a control asks for (see the control objects of the framework).
struct VControlColors {
  bool useTextColor = false;
  ColorRef textColor = 0;
  bool useBkColor = false;
  ColorRef bkColor = 0xFFFFFF;
  bool useBkMode = false;
  int bkMode = OPAQUE;
  enum BrushKind { NoBrush, Solid, Pattern } brush = NoBrush;
  ColorRef brushColor = 0xFFFFFF;
  VBitmap pattern;
};

// A control of a dialog, made from its template entry.
class VControl : public VWindow {
 public:
  VControl(VDialog* dialog, const ControlTemplate& t);
  ~VControl() override;

  ControlId Id() const { return tpl_.id; }
  ControlKind Kind() const { return tpl_.kind; }
  const ControlTemplate& Template() const { return tpl_; }
  VDialog* Dialog() const { return dialog_; }
  VRect RectInDialog() const;                            // pixels, dialog client coordinates
  void SetWindowText(const std::string& text) override;  // an edit raises NOTIFY_CHANGE
  std::string GetWindowText() const override;            // multi-line edits: CR LF
  // The text as the control shows it, in UTF-8, letters Windows-1252 lacks
  // included (GetWindowText reads each as "?").
  std::string ShownTextUtf8() const;

  // Edit fields (SetWindowText/GetWindowText hold the text).
  void SetReadOnly(bool readOnly);
  void SetSel(int start, int end);  // -1, -1: none; 0, -1: all; past the end: the end
  // The selection of an edit, start <= end; both the caret position when
  // nothing is selected (0, 0 for other controls).
  void GetSel(int* start, int* end) const;
  void ReplaceSel(const std::string& text);
  int GetLineCount() const;  // lines as shown (wrapped pieces count)
  // Multi-line edits and list boxes that use tab stops: the distance
  // between tab stops in pixels, so that tab-separated tables line up in a
  // fixed-pitch field (0: the layer's default distance, 32 dialog units).
  void SetTabStopWidth(int pixels);
  int TabStopWidth() const;  // 0 for other controls
  // List boxes that use tab stops: stops of their own, each the distance
  // in pixels from the list's left edge (increasing), so that the columns of
  // a table stand under headings placed beside the list; past the last
  // one the stops of SetTabStopWidth go on. An empty list restores those.
  void SetTabStops(const std::vector<int>& pixelsFromLeft);
  std::vector<int> TabStops() const;  // as given; empty for other controls

  // List and combo boxes. Indexes from 0; -1 (LB_ERR) for none or failure.
  // Sorted when the template says sort: by the text in ASCII lower case,
  // an entry after those equal to it; its place is found by halving.
  int AddString(const std::string& text);
  // Many entries at once, placed exactly as AddString one after the other
  // would place them, but sorted once: a fill of n entries takes n log n.
  // The number added, or -1.
  int AddStrings(const std::vector<std::string>& texts);
  int InsertString(int index, const std::string& text);  // -1: at the end
  int DeleteString(int index);                           // the remaining count, or -1
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // -1 clears; no notification
  // Multi-select list boxes: whether an entry is selected, selecting or
  // clearing one entry (index -1: every entry; no notification), and the
  // number of selected entries. GetCurSel answers the first selected one.
  bool GetItemSel(int index) const;
  int SetItemSel(int index, bool select);  // -1 for a bad index
  int GetSelCount() const;
  std::string GetItemText(int index) const;  // "" when out of range
  // The first entry after startAfter (wrapping round) that starts with the
  // prefix, or equals the text, ignoring ASCII case; in a sorted list found
  // by halving.
  int FindString(int startAfter, const std::string& prefix) const;
  int FindStringExact(int startAfter, const std::string& text) const;
  int SelectString(int startAfter, const std::string& prefix);
  int GetTopIndex() const;
  void SetTopIndex(int index);
  void ShowDropDown(bool show);

  // Check boxes and radio buttons: 0 unchecked, 1 checked.
  void SetCheck(int state);
  int GetCheck() const;

  // Looks.
  void SetFont(const VFontSpec& font);
  bool HasOwnFont() const { return hasFont_; }
  const VFontSpec& Font() const { return font_; }  // the own font or the dialog's
  void SetColors(const VControlColors& colors);
  void ResetColors();  // the dialog's default colours
  bool HasOwnColors() const { return hasColors_; }
  const VControlColors& Colors() const { return colors_; }

  // Where the control shows its text, as its widget lays it out, in dialog
  // client pixels: what layout checks measure. Static texts, push buttons,
  // check boxes, radio buttons and group boxes answer; edit fields, lists
  // and combos (their texts scroll), pictures and frames do not.
  struct TextLayout {
    std::string text;          // as shown (mnemonic marks removed)
    VRect control;             // the control's rectangle
    VRect room;                // what the text may fill: the rectangle less the
                               // frame, box or indicator the control draws
    VRect indicator;           // a check box's or radio button's box (empty otherwise)
    VSize extent;              // what the whole text's ink needs
    std::vector<VRect> words;  // each word's ink where it is drawn (not clipped)
  };
  bool GetTextLayout(TextLayout* out) const;
  // Whether the control paints its whole rectangle, hiding what lies below
  // it: fields, push buttons and controls given a background brush.
  bool FillsBackground() const;

  // Owner-drawn buttons: the function draws the button; without one nothing
  // is drawn and what lies below shows through.
  void SetOwnerDraw(std::function<void(VDrawItem&)> draw);
  bool HasOwnerDraw() const { return static_cast<bool>(ownerDraw_); }
  void DrawOwner(VDC& dc, int action, int state);  // layer and tests
  int OwnerDrawState() const;                      // current ODS_* bits

  // User actions, as the layer's widgets and the test driver produce them.
  void UserClick();                        // push, check, radio, owner buttons
  void UserSetText(const std::string& t);  // edit typed by the user
  void UserSelect(int index);              // list/combo selection by the user
                                           // (a multi-select list toggles it)
  void UserDoubleClick(int index);         // list double click, then its release's set-cursor moment
  void UserDropDown();                     // combo: drop-down and close-up
  // Combo: opens the list and picks item `index` in it as a user does, with
  // real events through the widgets: a click on the item, or (byKeys) the
  // arrow keys and Enter. The close-up comes once events are processed.
  void UserPickFromList(int index, bool byKeys = false);
  // Combo: opens the list as UserPickFromList does and closes it with Esc,
  // picking nothing. The close-up comes once events are processed.
  void UserOpenListAndEscape();
  void UserFocus();  // the user moves the focus here
  void UserHover();  // the pointer comes over the control
  // A key pressed while this control has the focus (VK_RETURN, VK_ESCAPE,
  // VK_F1), with MK_CONTROL and MK_SHIFT as held modifiers, delivered
  // through the widget as a real key would be. Enter in a multi-line edit
  // without want-return presses the default button; Ctrl+Enter there
  // breaks the line.
  void UserKey(int virtualKey, unsigned modifiers = 0);
  // Characters typed one key press each while this control has the focus,
  // delivered through the widget as real keys would be.
  void UserTypeKeys(const std::string& text);
  // The same with characters given in UTF-8, as a keyboard may type (or a
  // paste bring) letters that Windows-1252 has no byte for.
  void UserTypeUtf8Keys(const std::string& utf8);

  // Layer use: the widget's own signals land here.
  void HandleWidgetClicked();
  void HandleWidgetTextEdited();
  void HandleWidgetSelection(int index);
  void HandleWidgetFocus(bool in);
  void Notify(int code);
  bool Suppressed() const { return suppressNotify_ > 0; }
  // Tests: sees every notification a control raises, before its dialog
  // handles it (an empty function: none).
  static void SetNotifyWatch(std::function<void(VControl& control, int code)> watch);

 private:
  friend class VDialog;
  VDialog* dialog_;
  ControlTemplate tpl_;
  bool hasFont_ = false;
  VFontSpec font_;
  bool hasColors_ = false;
  VControlColors colors_;
  std::function<void(VDrawItem&)> ownerDraw_;
  int check_ = 0;
  int suppressNotify_ = 0;
  std::string text_;  // statics, buttons, group boxes: the text as set
  // A sorted list given an entry out of order by InsertString: it is then
  // walked as it stands instead of halved, until it is emptied.
  bool sortBroken_ = false;
  void ApplyLooks();
  void CreateWidget(QWidget* parent);
  int SortedIndexFor(const std::string& text) const;
  bool InSortedOrder() const;
  // An edit's text set as SetWindowText sets it, shown as utf8Shown.
  void SetEditTextShown(const std::string& text, const std::string& utf8Shown);
  int InsertEntries(int index, const std::vector<std::string>& texts);
};

// A dialog made from a template: modal, modeless or a form inside a frame.
class VDialog : public VWindow {
 public:
  VDialog();
  ~VDialog() override;

  // Modal: builds the window, runs OnInitDialog, shows it and runs a modal
  // loop until EndDialog. -1 when the template is missing or the window
  // cannot be made (the caller reports it). While a modal hook is set (tests)
  // the hook runs instead of the loop and its answer is the result.
  int DoModal(const std::string& templateName, VWindow* parent);
  // Modeless: builds, initialises and shows; false when the template is
  // missing. The window lives until DestroyWindow (then PostNcDestroy).
  bool CreateModeless(const std::string& templateName, VWindow* parent);
  // A child form filling a frame's client area; the frame takes its size.
  bool CreateChildForm(const std::string& templateName, VMainFrame* frame);
  // Builds the window and runs OnInitDialog without showing it or entering a
  // loop (the test driver's way in). false when the template is missing.
  bool CreateForTest(const std::string& templateName, VWindow* parent);

  void EndDialog(int result);  // ends the modal loop (modal dialogs)
  bool IsChildForm() const { return childForm_; }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  const DialogTemplate* Template() const { return tpl_; }
  const std::string& TemplateName() const { return templateName_; }
  VWindow* ParentWindow() const { return parent_; }

  // Controls by id (null when the template has no such id).
  VControl* GetDlgItem(ControlId id) const;
  const std::vector<VControl*>& Controls() const { return order_; }  // template order
  void SetDlgItemText(ControlId id, const std::string& text);
  std::string GetDlgItemText(ControlId id) const;
  // SetDlgItemText for an edit whose text quotes what the user typed into
  // the field typedId (a reply to a typed command): where it quotes that
  // text, or one of its words, whole, the edit shows the characters typed,
  // also those Windows-1252 has no byte for, which text holds as "?".
  // GetDlgItemText reads it back as text.
  void SetDlgItemTextQuotingField(ControlId id, const std::string& text, ControlId typedId);
  void CheckDlgButton(ControlId id, int state);
  int IsDlgButtonChecked(ControlId id) const;
  void CheckRadioButton(ControlId firstId, ControlId lastId, ControlId checkId);  // ids in that range
  ControlId GetDefaultId() const;  // the default push button's id, kNoControl when none
  void SetBackgroundColor(ColorRef c);
  ColorRef BackgroundColor() const { return background_; }
  void GotoDlgCtrl(ControlId id);  // focus to a control

  // Messages.
  virtual int OnInitDialog();  // answer: non-zero puts the focus on the first control
  // IDC_OK -> OnOK, IDC_CANCEL -> OnCancel; anything else goes on to the
  // application's commands as a number (ControlIdNumber).
  virtual void OnCommand(ControlId id, int code);
  virtual void OnOK();      // modal: EndDialog(IDOK); modeless: DestroyWindow
  virtual void OnCancel();  // modal: EndDialog(IDCANCEL); modeless: DestroyWindow
  virtual void OnPaint(VDC& dc, const VRect& update);
  virtual void OnActivate(int state);  // WA_ACTIVE, WA_CLICKACTIVE, WA_INACTIVE
  virtual void OnSetCursor();
  virtual void OnMouseMove(unsigned flags, int x, int y);
  virtual void OnLButtonDown(unsigned flags, int x, int y);
  virtual void OnLButtonUp(unsigned flags, int x, int y);
  virtual void OnLButtonDblClk(unsigned flags, int x, int y);
  virtual void OnRButtonDown(unsigned flags, int x, int y);
  virtual void OnRButtonUp(unsigned flags, int x, int y);
  // The pointer left the client area (onto the caption, the border or
  // away): the non-client mouse move.
  virtual void OnNcMouseMove();
  virtual void OnClose();  // default: OnCommand(IDC_CANCEL, NOTIFY_CLICKED)
  virtual void OnDestroy();
  virtual void OnSetFocus();
  virtual void PostNcDestroy();  // the window is gone

  // The pointer moves over the dialog itself (MK_* button flags), delivered
  // through the widget as a real move would be.
  void UserMouseMove(int x, int y, unsigned flags = 0);
  // Key handling as the dialog manager does it (the layer and the driver).
  void PressEnter();
  void PressEscape();
  // A KILLFOCUS handler that refused the field's value calls it: when Enter
  // raised the leave, Enter then does not act. A real leave ignores it.
  void RefuseLeave() { leaveRefused_ = true; }
  // Paints the whole client area into a context (the driver's and printing's
  // way to reuse the drawing).
  void PaintInto(VDC& dc);
  // The whole dialog as it looks on screen: its own paint with every
  // visible control drawn on top (a null bitmap without a window). For tests
  // and for developers who want to look at a layout; works headless.
  VBitmap RenderWithControls();

  // Tests: while set, DoModal builds and initialises the dialog, then calls
  // the hook instead of running the modal loop.
  static void SetModalHook(std::function<int(VDialog&)> hook);
  // Tests: while set, called with the dialog and the id each time a lookup
  // by id (GetDlgItem, and so every call that finds a control by its id)
  // finds no control while the dialog has its controls: the code names an
  // id its template does not hold. kNoControl is never reported.
  static void SetMissingControlHook(std::function<void(const VDialog&, ControlId)> hook);
  // Drawing on the window outside a paint: an inverting dotted focus
  // rectangle on the image the window shows (the last paint's), shown at
  // once; drawing the same rectangle again removes it, and the next paint
  // replaces the image. Nothing happens before the first paint.
  void DrawFocusRectOnWindow(const VRect& r);
  // The image the window shows now (the last paint with what was drawn on
  // it since); the layer's paint and the test driver set it.
  const VBitmap& ShownImage() const { return shown_; }
  void SetShownImage(const VBitmap& image);
  // At the set-cursor moment: the id of the child control under the
  // pointer, kNoControl when the pointer is over the dialog itself.
  ControlId CursorControlId() const { return cursorControl_; }
  void SetCursorControlId(ControlId id) { cursorControl_ = id; }  // layer and driver
  // Layer use: true while the window needs only the shown image again.
  bool TakeOverlayOnly();
  void ClearOverlayOnly() { overlayOnly_ = false; }
  // The control that has the focus (kNoControl when none).
  ControlId FocusId() const { return focusId_; }
  void SetFocusId(ControlId id);  // layer use: focus moved (raises edit and combo focus notifications)

 protected:
  // Called by the layer once the controls exist (before OnInitDialog).
  virtual void OnControlsCreated();
  // Called before the controls are deleted with the window.
  virtual void OnControlsGoing();
  void DestroyImpl() override;

 private:
  friend class VControl;
  bool Build(const std::string& templateName, VWindow* parent, int kind);
  void DestroyControls();
  ControlId focusId_ = kNoControl;
  VBitmap shown_;
  bool overlayOnly_ = false;
  ControlId cursorControl_ = kNoControl;
  bool destroying_ = false;
  bool leaveRefused_ = false;
  std::string templateName_;
  const DialogTemplate* tpl_ = nullptr;
  VWindow* parent_ = nullptr;
  std::map<ControlId, VControl*> byId_;
  std::vector<VControl*> order_;
  std::vector<std::unique_ptr<VControl>> owned_;
  bool modal_ = false;
  bool childForm_ = false;
  bool ended_ = false;
  int result_ = 0;
  ColorRef background_ = kLightGrey;
  void* loop_ = nullptr;  // the modal loop while it runs
};

// The main window: a fixed-size frame with caption, system menu and
// minimise box, a menu bar from a menu resource and one client form that
// fills it. Menu commands go to OnCommand: the client form first, then the
// application command handler (platform/app.h).
class VMainFrame : public VWindow {
 public:
  VMainFrame();
  ~VMainFrame() override;

  // Creates the window with its title, icon and menu (either may be empty or
  // null). OnCreate runs inside, before the window is shown.
  bool Create(const std::string& title, const std::string& iconName, const MenuTemplate* menu);
  void Show();
  // Replaces the menu bar; false (bar unchanged) with a null menu.
  bool SetMenu(const MenuTemplate* menu);
  const MenuTemplate* CurrentMenu() const { return menu_; }
  // Texts of the bar's pop-ups (tests).
  std::vector<std::string> MenuBarTexts() const;
  // The client form; the frame's client area takes the form's size.
  void SetClientForm(VDialog* form);
  VDialog* ClientForm() const { return client_; }

  virtual void OnCreate();
  virtual void OnCommand(int id);  // default: client form, then application
  virtual void OnSetFocus();       // default: the focus goes on to the client form
  virtual void OnClose();          // default: DestroyWindow
  virtual void OnDestroy();        // default: ends the message loop

  void TriggerMenuCommand(int id);  // as if chosen from the menu (tests)
  void FitToClient();               // layer use: frame size follows the form

 protected:
  void DestroyImpl() override;

 private:
  const MenuTemplate* menu_ = nullptr;
  VDialog* client_ = nullptr;
};
