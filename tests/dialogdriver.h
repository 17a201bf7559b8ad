// Headless test driver for dialogs built on the framework (shell/service.h).
//
// It creates a dialog without a modal loop, runs its whole initialisation
// (binding, looks, UserInit), and then acts as the user would: types texts,
// clicks buttons, selects and double-clicks list entries, presses Enter and
// Esc, closes, activates, fires timers, moves the mouse, paints and renders
// the whole dialog with its controls to an image (Render). Message
// boxes are recorded and answered from a queue, and modal dialogs that the
// dialog opens are recorded and closed at once (or handed to a callback).
// Tests run under QT_QPA_PLATFORM=offscreen (CTest sets it).
//
// A tool test, which names the controls by the IDC_ constants of the tool's
// header:
//
//   #include "dialogdriver.h"
//   #include "reactions/balanser.h"
//   TEST(BalanceTool, BalancesWater) {
//     DialogDriver d("BALANSERE");                      // the class registered for it
//     d.SetText(IDC_BAL_EQUATION, "H2 + O2 > H2O");     // raises the change notification
//     d.Click(IDC_BAL_CALCULATE);                       // or d.Enter(): the default button
//     EXPECT_EQ(d.Text(IDC_BAL_BALANCED), "2H2 + O2 = 2H2O");
//     d.AnswerMessageBoxes({IDYES});                    // next box answered Yes
//     d.DoubleClick(IDC_BAL_LIST, 0);
//     EXPECT_EQ(d.MessageBoxes().size(), 0u);
//     d.Escape();                                       // ends as Cancel
//     EXPECT_TRUE(d.Ended());
//     EXPECT_EQ(d.Result(), IDCANCEL);
//   }
//
// A dialog class the test makes itself: DialogDriver d(new MyDlg("NAME",
// nullptr)) (the driver owns it). A dialog that cannot be made (no class
// registered, no template) fails the test at the driver's construction and
// ends it there, so no test goes on to use its controls. Link the tool library whole (valdro_add_test
// ... WHOLE valdro_reactions) so that its registration is kept.
//
// A window's code that looks for a control by an id its template does not
// hold fails the running test (tests/missingcontrols.h, in for the whole
// run of every window test program); the driver's own look-ups for the test
// (Text, Visible, ...) are not counted, since a test may ask for a control
// that is not there.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "controlidprint.h"
#include "missingcontrols.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "shell/service.h"

class DialogDriver {
 public:
  // The dialog class registered for the template (VALDRO_REGISTER_DIALOG).
  explicit DialogDriver(const char* templateName, VWindow* parent = nullptr) {
    Install();
    dialog_.reset(CreateRegisteredDialog(templateName, parent));
    if (!dialog_) Refuse(std::string("no dialog class registered for ") + templateName);
    created_ = dialog_->CreateForTest();
    if (!created_) Refuse(std::string("no template ") + templateName);
  }
  // A modal dialog object made by the test; the driver owns it.
  explicit DialogDriver(CSimModalDlg* dialog) : dialog_(dialog) {
    Install();
    created_ = dialog_ && dialog_->CreateForTest();
    if (!created_)
      Refuse("the dialog " + (dialog_ ? dialog_->TemplateName() : std::string()) + " was not made");
  }
  ~DialogDriver() {
    if (dialog_ && dialog_->IsWindow()) dialog_->DestroyWindow();
    dialog_.reset();
    RemoveHooks();
    ProcessPendingEvents();
  }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  bool Ok() const { return created_; }
  CSimModalDlg& Dialog() { return *dialog_; }
  template <class D>
  D& As() {
    return *dynamic_cast<D*>(dialog_.get());
  }

  // ---- Reading controls ----
  VControl* Control(ControlId id) {
    VControl* c = Find(id);
    if (!c) ADD_FAILURE() << "no " << id;
    return c;
  }
  std::string Text(ControlId id) { return Has(id) ? Control(id)->GetWindowText() : std::string(); }
  std::string Caption() { return dialog_->GetWindowText(); }
  bool Visible(ControlId id) { return Has(id) && Control(id)->IsWindowVisible(); }
  bool Enabled(ControlId id) { return Has(id) && Control(id)->IsWindowEnabled(); }
  int Checked(ControlId id) { return Has(id) ? Control(id)->GetCheck() : 0; }
  int Count(ControlId id) { return Has(id) ? Control(id)->GetCount() : -1; }
  int Selection(ControlId id) { return Has(id) ? Control(id)->GetCurSel() : -1; }
  std::vector<std::string> Items(ControlId id) {
    std::vector<std::string> out;
    if (!Has(id)) return out;
    VControl* c = Control(id);
    for (int i = 0; i < c->GetCount(); ++i) out.push_back(c->GetItemText(i));
    return out;
  }

  // ---- Acting as the user ----
  // Types a text into an edit (or an editable combo): the change
  // notification follows.
  void SetText(ControlId id, const std::string& text) {
    if (Usable(id)) Control(id)->UserSetText(text);
  }
  // Clicks a visible, enabled button (auto check boxes and radio buttons
  // change their state first).
  void Click(ControlId id) {
    if (Usable(id)) Control(id)->UserClick();
  }
  void Select(ControlId id, int index) {
    if (Usable(id)) Control(id)->UserSelect(index);
  }
  // Selects the entry with exactly that text; false when there is none.
  bool SelectText(ControlId id, const std::string& text) {
    if (!Usable(id)) return false;
    int i = Control(id)->FindStringExact(-1, text);
    if (i < 0) return false;
    Control(id)->UserSelect(i);
    return true;
  }
  void DoubleClick(ControlId id, int index) {
    if (Usable(id)) Control(id)->UserDoubleClick(index);
  }
  void DropDown(ControlId id) {
    if (Usable(id)) Control(id)->UserDropDown();
  }
  void Focus(ControlId id) {
    if (Has(id)) Control(id)->UserFocus();
  }
  // Shown and active as on screen, so that the focus really moves and the
  // toolkit does what it does when a field is left or a list opened. Call
  // it again after a combo's list was open: the headless platform leaves
  // the dialog inactive when the list closes.
  void ShowActive() {
    dialog_->ShowWindow(SW_SHOW);
    dialog_->SetFocus();
    ProcessPendingEvents();
  }
  // On screen (ShowActive): the focus into a field (or an editable combo),
  // its text cleared, the text typed there key by key.
  void TypeKeys(ControlId id, const std::string& text) {
    if (!Usable(id)) return;
    Focus(id);
    SetText(id, "");
    Control(id)->UserTypeKeys(text);
  }
  // On screen (ShowActive): a combo's list opened with real events, and the
  // entry with that text picked in it with a click, or the list closed with
  // Esc picking nothing.
  void PickFromList(ControlId id, const std::string& text) {
    if (!Usable(id)) return;
    Control(id)->UserPickFromList(Control(id)->FindStringExact(-1, text));
    ShowActive();
  }
  void OpenListAndEscape(ControlId id) {
    if (!Usable(id)) return;
    Control(id)->UserOpenListAndEscape();
    ShowActive();
  }
  void Enter() { dialog_->PressEnter(); }
  void Escape() { dialog_->PressEscape(); }
  void CloseBox() { dialog_->OnClose(); }
  void Activate() {
    dialog_->OnActivate(WA_ACTIVE);
    dialog_->OnSetCursor();
  }
  void Deactivate() { dialog_->OnActivate(WA_INACTIVE); }
  void Timer(int id) { dialog_->OnTimer(id); }
  void MouseMove(int x, int y, unsigned flags = 0) {
    dialog_->SetCursorControlId(kNoControl);
    dialog_->OnSetCursor();
    dialog_->OnMouseMove(flags, x, y);
  }
  // The mouse in separate steps: a press, moves with the button held, the
  // release (right = the right button). Each move is a set-cursor moment over
  // the dialog itself.
  void Press(int x, int y, bool right = false) {
    if (right)
      dialog_->OnRButtonDown(MK_RBUTTON, x, y);
    else
      dialog_->OnLButtonDown(MK_LBUTTON, x, y);
  }
  void Drag(int x, int y, bool right = false) { MouseMove(x, y, right ? MK_RBUTTON : MK_LBUTTON); }
  void Release(int x, int y, bool right = false) {
    if (right)
      dialog_->OnRButtonUp(0, x, y);
    else
      dialog_->OnLButtonUp(0, x, y);
  }
  // The pointer leaves the client area (onto the caption or the border).
  void NcMouseMove() { dialog_->OnNcMouseMove(); }
  // The pointer over a control: the set-cursor moment names it.
  void HoverControl(ControlId id) {
    dialog_->SetCursorControlId(id);
    dialog_->OnSetCursor();
  }
  void LeftClickAt(int x, int y) {
    dialog_->OnLButtonDown(MK_LBUTTON, x, y);
    dialog_->OnLButtonUp(0, x, y);
  }
  void RightClickAt(int x, int y) {
    dialog_->OnRButtonDown(MK_RBUTTON, x, y);
    dialog_->OnRButtonUp(0, x, y);
  }
  // A command as a menu or a control would send it.
  void Command(ControlId id, int code = NOTIFY_CLICKED) { dialog_->OnCommand(id, code); }

  // Paints the dialog's own drawing: the calls (exact coordinates) and the
  // image. Controls are not in it; Render() gives the whole dialog.
  const VRecordingDC& Paint() {
    VRect r = dialog_->GetClientRect();
    recording_.reset();
    imageDc_.reset();
    image_ = VBitmap(r.Width(), r.Height(), dialog_->BackgroundColor());
    imageDc_ = std::make_unique<VImageDC>(image_);
    recording_ = std::make_unique<VRecordingDC>(imageDc_.get());
    dialog_->PaintInto(*recording_);
    dialog_->SetShownImage(image_);  // what the window shows, for drawing outside a paint
    ProcessPendingEvents();          // reports queued during the paint come now
    return *recording_;
  }
  // The rectangles the dialog invalidated since its last paint.
  const std::vector<VRect>& Invalidated() const { return dialog_->InvalidatedRects(); }
  // The image of Paint(): the dialog's own drawing only (background,
  // pictures, what its OnPaint draws), without the controls.
  const VBitmap& PaintedImage() const { return image_; }
  // The whole dialog as it looks on screen, every visible control drawn in
  // its place over the dialog's own paint (a grab of the widget tree; works
  // headless). Look at a layout with Render().SavePng("/tmp/dlg.png"); tests
  // read pixels of it for fills, frames and whether a text is drawn at all.
  const VBitmap& Render() {
    rendered_ = dialog_->RenderWithControls();
    ProcessPendingEvents();
    return rendered_;
  }

  // ---- The end ----
  bool Ended() const { return dialog_->Ended() || !dialog_->IsWindow(); }
  int Result() const { return dialog_->Result(); }

  // ---- Message boxes and nested dialogs ----
  // Answers for the next boxes, in order; afterwards each box gets its first
  // button (OK or Yes).
  void AnswerMessageBoxes(std::vector<int> answers) {
    for (int a : answers) answers_.push_back(a);
  }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return boxes_; }
  void ClearMessageBoxes() { boxes_.clear(); }
  // Modal dialogs opened while the driver runs: their template names.
  const std::vector<std::string>& NestedDialogs() const { return nested_; }
  // Drives them instead of cancelling them at once.
  void OnNestedDialog(std::function<int(VDialog&)> f) { nestedHandler_ = std::move(f); }

 private:
  // A dialog that was not made ends the test here, before anything uses a
  // control of it: GoogleTest reports the exception as the test's failure,
  // with the reason, and the other tests run on.
  [[noreturn]] void Refuse(const std::string& why) {
    dialog_.reset();
    RemoveHooks();
    throw std::runtime_error(why);
  }
  void Install() {
    EnsureApplication();
    ResetPictureReports();
    SetMessageBoxHook([this](const MessageBoxCall& call) -> int {
      boxes_.push_back(call);
      if (!answers_.empty()) {
        int a = answers_.front();
        answers_.pop_front();
        return a;
      }
      unsigned kind = call.flags & 0xF;
      return (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
    });
    VDialog::SetModalHook([this](VDialog& d) -> int {
      nested_.push_back(d.TemplateName());
      return nestedHandler_ ? nestedHandler_(d) : IDCANCEL;
    });
  }
  static void RemoveHooks() {
    SetMessageBoxHook(nullptr);
    VDialog::SetModalHook(nullptr);
  }
  // The driver's own look-up, for the test: not the window's.
  VControl* Find(ControlId id) {
    if (!dialog_) return nullptr;
    TestControlLookup own;
    return dialog_->GetDlgItem(id);
  }
  bool Has(ControlId id) { return Find(id) != nullptr; }
  bool Usable(ControlId id) {
    VControl* c = Control(id);
    if (!c) return false;
    if (!c->IsWindowVisible() || !c->IsWindowEnabled()) {
      ADD_FAILURE() << "control " << id << " is hidden or disabled";
      return false;
    }
    return true;
  }

  std::unique_ptr<CSimModalDlg> dialog_;
  bool created_ = false;
  std::deque<int> answers_;
  std::vector<MessageBoxCall> boxes_;
  std::vector<std::string> nested_;
  std::function<int(VDialog&)> nestedHandler_;
  VBitmap image_;
  VBitmap rendered_;
  std::unique_ptr<VImageDC> imageDc_;
  std::unique_ptr<VRecordingDC> recording_;
};
