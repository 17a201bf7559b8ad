/*
 * Builds dialogs from named templates: Build makes a Qt widget, sizes and places it from the
 * template in dialog units, and creates one VControl per template control in template order.
 * DoModal, CreateModeless, CreateChildForm and CreateForTest all go through Build and then
 * OnInitDialog. They differ in how the dialog ends: a modal hook or a nested event loop ends
 * through EndDialog, and other dialogs are destroyed. g_topDialogs records every open non-child
 * dialog. It is used to find the active window and the modeless dialogs a closing dialog owns.
 */
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMouseEvent>

#include <algorithm>

#include "platform/app.h"
#include "platform/internal.h"

namespace {

// When set, DoModal calls this instead of running an event loop, and its answer becomes the result
// unless the dialog already ended.
std::function<int(VDialog&)> g_modalHook;
// GetDlgItem calls this for an id it cannot find.
std::function<void(const VDialog&, ControlId)> g_missingControlHook;
// DestroyImpl and the destructor both remove the dialog, so the list never keeps a pointer to a
// deleted dialog.
std::vector<VDialog*> g_topDialogs;  // open top-level dialogs, oldest first

// Converts points to pixels at 96 per inch: the default 8 points gives MulDiv(8, 96, 72) = 11,
// stored as -11 so it is a character height. A null template gives "Helv" at 8 points.
VFontSpec DialogFontSpec(const DialogTemplate* t) {
  VFontSpec f;
  f.face = t ? t->fontFace : "Helv";
  int points = t ? t->fontPoints : 8;
  f.height = -MulDiv(points, 96, 72);
  f.weight = 400;
  return f;
}

}  // namespace

// ---- VDialog -------------------------------------------------------------------------------

VDialog::VDialog() = default;

// Setting destroying_ makes any later DestroyImpl call return at once, so a dialog deleted while
// still open loses its controls without OnDestroy or PostNcDestroy.
VDialog::~VDialog() {
  if (widget_) {
    destroying_ = true;
    OnControlsGoing();
    DestroyControls();
  }  // ~VWindow releases and deletes the widget
  g_topDialogs.erase(std::remove(g_topDialogs.begin(), g_topDialogs.end(), this), g_topDialogs.end());
}

// The hooks are global and apply to every dialog.
void VDialog::SetModalHook(std::function<int(VDialog&)> hook) { g_modalHook = std::move(hook); }
void VDialog::SetMissingControlHook(std::function<void(const VDialog&, ControlId)> hook) {
  g_missingControlHook = std::move(hook);
}

// Only kKindChild embeds the widget without window flags and stays out of g_topDialogs; kKindTest
// registers like a modal dialog but runs no loop.
enum { kKindModal = 0, kKindModeless = 1, kKindChild = 2, kKindTest = 3 };

// Fails when the dialog already has a widget or the template is unknown; otherwise resets ended_
// and result_ for the new run.
bool VDialog::Build(const std::string& templateName, VWindow* parent, int kind) {
  EnsureApplication();
  if (widget_) return false;
  templateName_ = templateName;
  tpl_ = FindDialogTemplate(templateName);
  if (!tpl_) return false;
  parent_ = parent;
  ended_ = false;
  result_ = 0;
  QWidget* parentWidget = parent ? parent->Widget() : nullptr;
  if (parentWidget && kind != kKindChild) parentWidget = parentWidget->window();
  QWidget* w;
  if (kind == kKindChild) {
    w = NewDialogWidget(this, parentWidget, Qt::Widget);
  } else {
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (tpl_->sysmenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w = NewDialogWidget(this, parentWidget, f);
    w->setWindowTitle(QStr(tpl_->title));
  }
  AttachWidget(w);
  VRect r = DialogRectToPixels(tpl_->x, tpl_->y, tpl_->cx, tpl_->cy);
  w->setFixedSize(r.Width(), r.Height());
  w->setFont(ControlFont(DialogFontSpec(tpl_)));
  if (kind != kKindChild) {
    QPoint origin(0, 0);
    if (parent && parent->Widget()) {
      QWidget* pw = parent->Widget();
      QWidget* client = pw;
      // A main window's origin is its central widget, so the template's x and y count from the
      // client area, in global coordinates.
      if (auto* mw = qobject_cast<QMainWindow*>(pw); mw && mw->centralWidget()) client = mw->centralWidget();
      origin = client->mapToGlobal(QPoint(0, 0));
    }
    w->move(origin + QPoint(r.left, r.top));
  }
  // Controls in template order; the first is on top and first in tab order.
  for (const ControlTemplate& ct : tpl_->controls) {
    auto c = std::make_unique<VControl>(this, ct);
    c->CreateWidget(w);
    if (ct.kind == ControlKind::CheckBox || ct.kind == ControlKind::RadioButton)
      static_cast<QAbstractButton*>(c->Widget())->setCheckable(true);
    // order_ and byId_ hold raw pointers owned by owned_; with a duplicate id, byId_ keeps the
    // later control while order_ lists both.
    order_.push_back(c.get());
    byId_[ct.id] = c.get();
    owned_.push_back(std::move(c));
  }
  // Raising in reverse template order leaves the first control on top.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) (*it)->Widget()->raise();
  QWidget* prev = nullptr;
  for (VControl* c : order_) {
    QWidget* cw = c->Widget();
    // Filtering each control and all its child widgets lets the dialog widget see their events
    // before they do.
    cw->installEventFilter(w);
    for (QWidget* child : cw->findChildren<QWidget*>()) child->installEventFilter(w);
    // Only controls that take Tab focus join the chain, linked in template order.
    if (cw->focusPolicy() & Qt::TabFocus) {
      if (prev) QWidget::setTabOrder(prev, cw);
      prev = cw;
    }
  }
  if (kind == kKindModal || kind == kKindModeless || kind == kKindTest) g_topDialogs.push_back(this);
  OnControlsCreated();
  return true;
}

void VDialog::OnControlsCreated() {}
void VDialog::OnControlsGoing() {}

// The lookups are cleared before owned_ deletes the controls, and focusId_ is reset so the next
// SetFocusId notifies no deleted control.
void VDialog::DestroyControls() {
  byId_.clear();
  order_.clear();
  owned_.clear();
  focusId_ = kNoControl;
}

// Focuses the first control in template order that is not hidden, is enabled and takes Tab focus.
static void FocusFirst(VDialog* d) {
  for (VControl* c : d->Controls()) {
    QWidget* w = c->Widget();
    if (w && !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      c->UserFocus();
      return;
    }
  }
}

// Returns -1 when Build fails. OnInitDialog may end the dialog itself; a nonzero return asks for
// the first focusable control. The window is destroyed before the result is returned.
int VDialog::DoModal(const std::string& templateName, VWindow* parent) {
  if (!Build(templateName, parent, kKindModal)) return -1;
  modal_ = true;
  int focus = OnInitDialog();
  if (!ended_ && focus) FocusFirst(this);
  if (!ended_ && g_modalHook) {
    int answer = g_modalHook(*this);
    // A hook that ended the dialog through EndDialog keeps that result instead of its return
    // value.
    if (!ended_) result_ = answer;
    ended_ = true;
  }
  if (!ended_ && widget_) {
    widget_->setWindowModality(Qt::ApplicationModal);
    widget_->show();
    RaiseWindow(widget_);
    widget_->activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    // Runs until EndDialog exits this loop through loop_.
    loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
  }
  int result = result_;
  DestroyWindow();
  modal_ = false;
  return result;
}

bool VDialog::CreateModeless(const std::string& templateName, VWindow* parent) {
  if (!Build(templateName, parent, kKindModeless)) return false;
  modal_ = false;
  int focus = OnInitDialog();
  // Still reports success when OnInitDialog destroyed the dialog.
  if (!widget_) return true;  // destroyed during its initialisation
  widget_->show();
  if (focus) FocusFirst(this);
  return true;
}

bool VDialog::CreateChildForm(const std::string& templateName, VMainFrame* frame) {
  if (!frame || !frame->Widget()) return false;
  if (!Build(templateName, frame, kKindChild)) return false;
  childForm_ = true;
  frame->SetClientForm(this);
  widget_->show();
  // The return value is ignored: a child form never moves focus.
  OnInitDialog();
  return true;
}

bool VDialog::CreateForTest(const std::string& templateName, VWindow* parent) {
  if (!Build(templateName, parent, kKindTest)) return false;
  // modal_ makes OnOK and OnCancel end the dialog rather than destroy it, while the test drives it
  // with no loop.
  modal_ = true;
  int focus = OnInitDialog();
  if (!ended_ && focus && widget_) FocusFirst(this);
  return true;
}

// loop_ is set only while DoModal runs its loop; only a top-level widget is hidden, and
// destruction is left to the caller.
void VDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (loop_) static_cast<QEventLoop*>(loop_)->exit(result);
  if (widget_ && widget_->isWindow()) widget_->hide();
}

void VDialog::DestroyImpl() {
  // Guards against re-entry from the destructor or from nested destruction.
  if (destroying_) return;
  destroying_ = true;
  for (auto& t : timers_)
    if (widget_ && t.second) widget_->killTimer(t.second);
  timers_.clear();
  timerPeriods_.clear();
  // Modeless windows this one owns go first, through their own destruction,
  // as owned windows do: their objects learn of it and delete themselves.
  std::vector<VDialog*> owned;
  for (VDialog* d : g_topDialogs)
    if (d != this && d->parent_ == this && !d->modal_ && !d->childForm_) owned.push_back(d);
  // Each owned dialog is looked up again before it is destroyed, since destroying one may already
  // have destroyed another.
  for (VDialog* d : owned)
    if (std::find(g_topDialogs.begin(), g_topDialogs.end(), d) != g_topDialogs.end()) d->DestroyWindow();
  OnDestroy();
  OnControlsGoing();
  DestroyControls();
  ReleaseWindowWidget(widget_);
  VWindow::DestroyImpl();
  g_topDialogs.erase(std::remove(g_topDialogs.begin(), g_topDialogs.end(), this), g_topDialogs.end());
  // Cleared before PostNcDestroy, because that call may delete this object.
  destroying_ = false;
  PostNcDestroy();  // may delete this
}

VControl* VDialog::GetDlgItem(ControlId id) const {
  auto it = byId_.find(id);
  if (it != byId_.end()) return it->second;
  // The hook is skipped for kNoControl and when the dialog has no controls, as before Build or
  // after destruction.
  if (g_missingControlHook && id != kNoControl && !order_.empty()) g_missingControlHook(*this, id);
  return nullptr;
}

void VDialog::SetDlgItemText(ControlId id, const std::string& text) {
  if (VControl* c = GetDlgItem(id)) c->SetWindowText(text);
}

std::string VDialog::GetDlgItemText(ControlId id) const {
  VControl* c = GetDlgItem(id);
  return c ? c->GetWindowText() : std::string();
}

void VDialog::CheckDlgButton(ControlId id, int state) {
  if (VControl* c = GetDlgItem(id)) c->SetCheck(state);
}

int VDialog::IsDlgButtonChecked(ControlId id) const {
  VControl* c = GetDlgItem(id);
  return c ? c->GetCheck() : 0;
}

// Sets every control whose id falls in the inclusive range, whatever its kind, and clears all but
// checkId.
void VDialog::CheckRadioButton(ControlId firstId, ControlId lastId, ControlId checkId) {
  for (VControl* c : order_)
    if (c->Id() >= firstId && c->Id() <= lastId) c->SetCheck(c->Id() == checkId ? 1 : 0);
}

ControlId VDialog::GetDefaultId() const {
  // The first push button in template order with CF_DEFAULT wins.
  for (VControl* c : order_)
    if (c->Kind() == ControlKind::PushButton && (c->Template().flags & CF_DEFAULT)) return c->Id();
  return kNoControl;
}

void VDialog::SetBackgroundColor(ColorRef c) {
  background_ = c;
  if (widget_) widget_->update();
}

void VDialog::GotoDlgCtrl(ControlId id) {
  if (VControl* c = GetDlgItem(id)) c->UserFocus();
}

void VDialog::SetFocusId(ControlId id) {
  // The focus rule (platform/window.h): notifications follow the focus
  // within the dialog only. A window that took the keyboard (a message box,
  // another program) leaves focusId_ as it was, since its focus-out is not
  // reported; the focus coming back in to the same control ends here, so it
  // raises neither KILLFOCUS nor SETFOCUS and a field cleared on entry keeps
  // what was typed.
  if (id == focusId_) return;
  ControlId old = focusId_;
  // focusId_ changes before the notifications, and the old control's kill-focus always comes
  // before the new one's set-focus.
  focusId_ = id;
  if (VControl* o = GetDlgItem(old)) {
    if (o->Kind() == ControlKind::Edit) o->Notify(NOTIFY_KILLFOCUS);
    if (o->Kind() == ControlKind::ComboBox) o->Notify(NOTIFY_COMBO_KILLFOCUS);
  }
  if (VControl* n = GetDlgItem(id)) {
    if (n->Kind() == ControlKind::Edit) n->Notify(NOTIFY_SETFOCUS);
    if (n->Kind() == ControlKind::ComboBox) n->Notify(NOTIFY_COMBO_SETFOCUS);
  }
}

int VDialog::OnInitDialog() { return 1; }

void VDialog::OnCommand(ControlId id, int code) {
  if (code != NOTIFY_CLICKED) return;
  if (id == IDC_OK) {
    OnOK();
    return;
  }
  if (id == IDC_CANCEL) {
    OnCancel();
    return;
  }
  RouteApplicationCommand(ControlIdNumber(id));
}

void VDialog::OnOK() {
  if (childForm_) return;
  if (modal_)
    EndDialog(IDOK);
  else
    DestroyWindow();
}

void VDialog::OnCancel() {
  if (childForm_) return;
  if (modal_)
    EndDialog(IDCANCEL);
  else
    DestroyWindow();
}

void VDialog::OnPaint(VDC&, const VRect&) {}
void VDialog::OnActivate(int) {}
void VDialog::OnSetCursor() {}
void VDialog::OnMouseMove(unsigned, int, int) {}
void VDialog::OnNcMouseMove() {}
void VDialog::OnLButtonDown(unsigned, int, int) {}
void VDialog::OnLButtonUp(unsigned, int, int) {}
void VDialog::OnLButtonDblClk(unsigned, int, int) {}
void VDialog::OnRButtonDown(unsigned, int, int) {}
void VDialog::OnRButtonUp(unsigned, int, int) {}
void VDialog::OnClose() { OnCommand(IDC_CANCEL, NOTIFY_CLICKED); }
void VDialog::OnDestroy() {}
void VDialog::OnSetFocus() {}
void VDialog::PostNcDestroy() {}

void VDialog::PressEnter() {
  VControl* f = GetDlgItem(focusId_);
  ControlId target = IDC_OK;
  // An enabled focused push button is clicked. Otherwise the default button is clicked, and a
  // disabled default means nothing happens. With no default button, IDC_OK is clicked.
  if (f && f->Kind() == ControlKind::PushButton && f->IsWindowEnabled()) {
    target = f->Id();
  } else if (ControlId def = GetDefaultId(); def != kNoControl) {
    VControl* d = GetDlgItem(def);
    if (d && !d->IsWindowEnabled()) return;
    target = def;
  }
  // The focused field's leave handling first: what the field shows is what
  // the button acts on, checked once, with its box when it is refused.
  const int leave = !f                                   ? 0
                    : f->Kind() == ControlKind::Edit     ? NOTIFY_KILLFOCUS
                    : f->Kind() == ControlKind::ComboBox ? NOTIFY_COMBO_KILLFOCUS
                                                         : 0;
  if (leave) {
    // leaveRefused_ is cleared before the notification and read after it, so only a refusal raised
    // by this field's leave handling stops the click.
    leaveRefused_ = false;
    f->Notify(leave);
    const bool refused = leaveRefused_;
    leaveRefused_ = false;
    if (refused) return;
  }
  OnCommand(target, NOTIFY_CLICKED);
}

// Goes the same way as the Cancel button.
void VDialog::PressEscape() { OnCommand(IDC_CANCEL, NOTIFY_CLICKED); }

void VDialog::UserMouseMove(int x, int y, unsigned flags) {
  if (!widget_) return;
  Qt::MouseButtons buttons;
  // Maps MK_ flags to the buttons held during the move; the event reports no button changing.
  if (flags & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (flags & MK_RBUTTON) buttons |= Qt::RightButton;
  const QPointF at(x, y);
  QMouseEvent move(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget_, &move);
}

void VDialog::DrawFocusRectOnWindow(const VRect& r) {
  // Draws onto the stored shown image and does nothing until SetShownImage has given one; a second
  // call on the same rectangle removes the dotted frame.
  if (shown_.IsNull()) return;
  {
    VImageDC dc(shown_);
    dc.DrawFocusRect(r);
  }
  overlayOnly_ = true;
  if (widget_) widget_->update();
}

void VDialog::SetShownImage(const VBitmap& image) {
  shown_ = image;
  overlayOnly_ = false;
}

// Reads and resets the flag, so only the next paint sees an overlay-only update.
bool VDialog::TakeOverlayOnly() {
  const bool only = overlayOnly_;
  overlayOnly_ = false;
  return only;
}

void VDialog::PaintInto(VDC& dc) {
  VRect r = GetClientRect();
  // The invalidated areas are cleared before OnPaint, and message boxes requested inside the
  // bracket are queued.
  invalidated_.clear();
  PlatformBeginPaint();
  OnPaint(dc, r);
  PlatformEndPaint();
}

VBitmap VDialog::RenderWithControls() {
  if (!widget_) return VBitmap();
  // The widget tree renders itself: the dialog's own paint first, then every
  // visible control in its stacking order, as on screen.
  widget_->ensurePolished();
  QImage shot = widget_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  VBitmap out(shot.width(), shot.height());
  // The grabbed image replaces the white fill the constructor made.
  out.Image() = shot;
  return out;
}

// ---- Active window ---------------------------------------------------------------------------

VWindow* GetActiveWindowObject() {
  // Qt's active window comes first. Otherwise the newest open dialog that has not ended is used,
  // and with none the main frame.
  EnsureApplication();
  if (QWidget* a = QApplication::activeWindow())
    if (VWindow* w = VWindow::FromWidget(a)) return w;
  for (auto it = g_topDialogs.rbegin(); it != g_topDialogs.rend(); ++it)
    if ((*it)->IsWindow() && !(*it)->Ended()) return *it;
  return GetMainFrame();
}
