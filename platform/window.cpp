/*
 * Binds the layer's window objects to Qt widgets: an object attaches its widget and stores its own
 * address in a widget property, so FromWidget can find the object behind any widget. DialogWidget
 * and FrameWidget turn Qt events into their owner's virtual calls. DialogWidget paints by drawing
 * its owner into an off-screen bitmap that becomes the shown image, and its event filter routes
 * Enter, Esc and set-cursor moments. Either side may go first: a widget's destructor tells its
 * owner through WidgetGone, and an owner being destroyed first releases its widget so that nothing
 * calls back. Timers map the ids given to SetTimer to Qt timer ids, or are only recorded while
 * manual timers are on.
 */
#include "platform/window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimerEvent>

#include <algorithm>

#include "platform/app.h"
#include "platform/internal.h"

namespace {

// Only the left and right buttons, Shift and Ctrl are carried over; other buttons and modifiers
// are dropped.
unsigned MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// ---- Widgets -----------------------------------------------------------------------

class DialogWidget : public QWidget {
 public:
  // Mouse tracking makes moves arrive with no button held, which OnMouseMove and the set-cursor
  // moment need. The background is not filled automatically because the paint draws the whole
  // image.
  DialogWidget(VDialog* owner, QWidget* parent, Qt::WindowFlags flags)
      : QWidget(parent, flags), owner_(owner) {
    setMouseTracking(true);
    setAutoFillBackground(false);
  }
  ~DialogWidget() override {
    if (owner_) owner_->WidgetGone();
  }
  // After Release the destructor and every handler do nothing; the owner calls it before it
  // deletes the widget.
  void Release() { owner_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!owner_) return;
    QPainter p(this);
    if (owner_->TakeOverlayOnly()) {
      // Only something drawn outside a paint (a focus rectangle) changed.
      p.drawImage(0, 0, owner_->ShownImage().Image());
      return;
    }
    // A fresh bitmap in the dialog's background colour. The inner block closes the context before
    // the bitmap is stored and drawn, so the owner's drawing is finished first.
    VBitmap bmp(width(), height(), owner_->BackgroundColor());
    {
      VImageDC dc(bmp);
      owner_->PaintInto(dc);
    }
    owner_->SetShownImage(bmp);
    p.drawImage(0, 0, bmp.Image());
  }
  void closeEvent(QCloseEvent* e) override {
    // Qt never closes the window on its own; OnClose decides what happens.
    e->ignore();
    if (owner_) owner_->OnClose();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!owner_) return;
    // Both the main Return key and the keypad Enter go to PressEnter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      owner_->PressEnter();
      return;
    }
    if (e->key() == Qt::Key_Escape) {
      owner_->PressEscape();
      return;
    }
    QWidget::keyPressEvent(e);
  }
  bool event(QEvent* e) override {
    if (owner_) {
      // Activation reports WA_ACTIVE followed by a set-cursor moment, while deactivation reports
      // only WA_INACTIVE. The base class still handles every event.
      if (e->type() == QEvent::WindowActivate) {
        owner_->OnActivate(WA_ACTIVE);
        owner_->OnSetCursor();
      } else if (e->type() == QEvent::WindowDeactivate) {
        owner_->OnActivate(WA_INACTIVE);
      }
    }
    return QWidget::event(e);
  }
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (owner_) owner_->OnSetCursor();
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (owner_) owner_->OnSetFocus();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!owner_) return;
    // A move over the dialog itself names no control, and the set-cursor moment comes before
    // OnMouseMove.
    owner_->SetCursorControlId(kNoControl);
    owner_->OnSetCursor();
    QPoint p = e->position().toPoint();
    owner_->OnMouseMove(MouseFlags(e->buttons(), e->modifiers()), p.x(), p.y());
  }
  void leaveEvent(QEvent* e) override {
    QWidget::leaveEvent(e);
    if (owner_) owner_->OnNcMouseMove();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!owner_) return;
    QPoint p = e->position().toPoint();
    unsigned f = MouseFlags(e->buttons(), e->modifiers());
    // The flags describe the buttons held after the press, so a left press already includes
    // MK_LBUTTON.
    if (e->button() == Qt::LeftButton) owner_->OnLButtonDown(f, p.x(), p.y());
    if (e->button() == Qt::RightButton) owner_->OnRButtonDown(f, p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!owner_) return;
    // The release that ends a double-click gives a set-cursor moment over the dialog before the
    // button-up handler runs.
    if (EndsDoubleClick(e)) {
      owner_->SetCursorControlId(kNoControl);
      owner_->OnSetCursor();
    }
    QPoint p = e->position().toPoint();
    unsigned f = MouseFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton) owner_->OnLButtonUp(f, p.x(), p.y());
    if (e->button() == Qt::RightButton) owner_->OnRButtonUp(f, p.x(), p.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!owner_) return;
    // This marks the double-click so that the next release counts as a set-cursor moment.
    doubleClicked_ = true;
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
      owner_->OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), p.x(), p.y());
  }
  void timerEvent(QTimerEvent* e) override {
    if (!owner_) return;
    // Qt's timer id is mapped back to the id given to SetTimer; a timer missing from the map
    // answers -1 and is ignored.
    int id = owner_->TimerIdFor(e->timerId());
    if (id >= 0) owner_->OnTimer(id);
  }
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (!owner_) return false;
    // Double-clicks on child controls are tracked here, just as the dialog's own are tracked in
    // mouseDoubleClickEvent.
    if (e->type() == QEvent::MouseButtonDblClick) doubleClicked_ = true;
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove || EndsDoubleClick(e)) {
      // The pointer came or moves over a control, or a double-click on it
      // ends: the set-cursor moment names it (the control gets the event
      // itself).
      for (QObject* o = obj; o && o != this; o = o->parent()) {
        // The walk goes from the child up toward the dialog, and the first widget owned by a
        // VControl names the control, so a move over an inner part of a control still names it.
        if (auto* c = dynamic_cast<VControl*>(VWindow::FromWidget(qobject_cast<QWidget*>(o)))) {
          owner_->SetCursorControlId(c->Id());
          owner_->OnSetCursor();
          break;
        }
      }
      // Answering false lets the control receive the event as well.
      return false;
    }
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Enter and Esc in a drop-down list pick or close in the list, not
      // in the dialog. The list acts on the key's shortcut check, so when
      // the press itself comes the list may already be hidden: a key aimed
      // at a popup is the popup's.
      if (QApplication::activePopupWidget()) return false;
      if (auto* w = qobject_cast<QWidget*>(obj); w && w->window()->windowType() == Qt::Popup) return false;
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // A multi-line edit that wants Enter keeps it.
        for (QObject* o = obj; o && o != this; o = o->parent()) {
          VWindow* w = VWindow::FromWidget(qobject_cast<QWidget*>(o));
          if (auto* c = dynamic_cast<VControl*>(w)) {
            uint32_t fl = c->Template().flags;
            // Ctrl+Enter breaks the line in any multi-line edit, as the
            // system's edit control does, so lines can be typed where Enter
            // belongs to the default button; also in an edit that keeps
            // Enter, whose text editor would pass Ctrl+Enter on to the
            // dialog.
            if (c->Kind() == ControlKind::Edit && (fl & CF_MULTILINE) &&
                (k->modifiers() & Qt::ControlModifier)) {
              // Only a writable plain-text editor gets the line break; a read-only one falls
              // through to the want-return check.
              if (auto* pe = qobject_cast<QPlainTextEdit*>(o); pe && !pe->isReadOnly()) {
                pe->insertPlainText(QStringLiteral("\n"));
                return true;
              }
            }
            // A multi-line edit with want-return keeps Enter as an ordinary key. The first control
            // found ends the walk in every other case, and Enter goes to the dialog.
            if (c->Kind() == ControlKind::Edit && (fl & CF_MULTILINE) && (fl & CF_WANTRETURN)) return false;
            break;
          }
        }
        // Answering true consumes the key, so the control never sees it.
        owner_->PressEnter();
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        // When a combo's list is open, Esc closes the list instead of cancelling the dialog.
        if (auto* combo = qobject_cast<QComboBox*>(obj); combo && combo->view()->isVisible()) return false;
        owner_->PressEscape();
        return true;
      }
    }
    return false;
  }

 private:
  // The button release that ends a double-click is a set-cursor moment as
  // well (a tool that acts on the double-click shows its result there);
  // true once for that release.
  bool EndsDoubleClick(const QEvent* e) {
    // Only the first release after a double-click answers true, because the flag is cleared right
    // here.
    if (e->type() != QEvent::MouseButtonRelease || !doubleClicked_) return false;
    doubleClicked_ = false;
    return true;
  }

  VDialog* owner_;
  bool doubleClicked_ = false;
};

// The main frame's widget forwards close, activation (as OnSetFocus) and timers to its VMainFrame,
// and follows the same Release rule as dialogs.
class FrameWidget : public QMainWindow {
 public:
  explicit FrameWidget(VMainFrame* owner) : owner_(owner) {}
  ~FrameWidget() override {
    if (owner_) owner_->WidgetGone();
  }
  void Release() { owner_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (owner_) owner_->OnClose();
  }
  bool event(QEvent* e) override {
    if (owner_ && e->type() == QEvent::WindowActivate) owner_->OnSetFocus();
    return QMainWindow::event(e);
  }
  void timerEvent(QTimerEvent* e) override {
    if (!owner_) return;
    int id = owner_->TimerIdFor(e->timerId());
    if (id >= 0) owner_->OnTimer(id);
  }

 private:
  VMainFrame* owner_;
};

}  // namespace

// The widget starts with only its owner pointer; AttachWidget on the owner sets the property that
// FromWidget reads.
QWidget* NewDialogWidget(VDialog* owner, QWidget* parent, Qt::WindowFlags flags) {
  return new DialogWidget(owner, parent, flags);
}

QWidget* NewFrameWidget(VMainFrame* owner) { return new FrameWidget(owner); }

// Whichever of the two widget kinds it is gets detached from its owner; any other widget is left
// untouched.
void ReleaseWindowWidget(QWidget* w) {
  if (auto* d = dynamic_cast<DialogWidget*>(w)) d->Release();
  if (auto* f = dynamic_cast<FrameWidget*>(w)) f->Release();
}

// ---- VWindow -------------------------------------------------------------------------

VWindow::VWindow() = default;

// The owner property is cleared and the widget released before it is deleted, so that neither
// FromWidget nor the widget's destructor reaches this object while it is being destroyed.
VWindow::~VWindow() {
  if (widget_) {
    QWidget* w = widget_;
    widget_ = nullptr;
    w->setProperty(kOwnerProperty, QVariant());
    ReleaseWindowWidget(w);
    delete w;
  }
  delete guard_;
}

void VWindow::AttachWidget(QWidget* w) {
  widget_ = w;
  // The address is stored as an integer and FromWidget casts it back, so it is meaningful only
  // while this object lives; both teardown paths clear it.
  if (w) w->setProperty(kOwnerProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
}

void VWindow::WidgetGone() {
  // The widget's Qt timers went with it, so emptying the maps makes HasTimer and TimerPeriod
  // answer none.
  widget_ = nullptr;
  timers_.clear();
  timerPeriods_.clear();
}

VWindow* VWindow::FromWidget(const QWidget* w) {
  if (!w) return nullptr;
  QVariant v = w->property(kOwnerProperty);
  if (!v.isValid()) return nullptr;
  return reinterpret_cast<VWindow*>(v.value<quintptr>());
}

int VWindow::TimerIdFor(int layerTimer) const {
  // This is a linear search over the map's values. Manual timers hold 0, which matches no running
  // Qt timer.
  for (const auto& t : timers_)
    if (t.second == layerTimer) return t.first;
  return -1;
}

bool VWindow::IsWindow() const { return widget_ != nullptr; }

void VWindow::SetWindowText(const std::string& text) {
  if (widget_) widget_->setWindowTitle(QStr(text));
}

std::string VWindow::GetWindowText() const {
  return widget_ ? FromQStr(widget_->windowTitle()) : std::string();
}

void RaiseWindow(QWidget* w) {
  // Headless runs skip raising.
  if (!IsHeadless()) w->raise();
}

void VWindow::ShowWindow(int sw) {
  if (!widget_) return;
  if (sw == SW_HIDE) {
    widget_->hide();
  } else {
    widget_->show();
    // Only top-level windows are raised; a control is simply shown.
    if (widget_->isWindow()) RaiseWindow(widget_);
  }
}

// isHidden reads the widget's own flag, so a control of a hidden dialog still answers true.
bool VWindow::IsWindowVisible() const { return widget_ && !widget_->isHidden(); }

void VWindow::EnableWindow(bool enable) {
  if (widget_) widget_->setEnabled(enable);
}

bool VWindow::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }

void VWindow::SetFocus() {
  if (!widget_) return;
  // A top-level window is activated first so that the keyboard focus can land in it.
  if (widget_->isWindow()) widget_->activateWindow();
  widget_->setFocus(Qt::OtherFocusReason);
}

VRect VWindow::GetClientRect() const {
  if (!widget_) return {};
  // A main window's client area is its central widget's size; without one, the whole widget's size
  // is used.
  if (auto* mw = qobject_cast<QMainWindow*>(widget_)) {
    if (QWidget* c = mw->centralWidget()) return {0, 0, c->width(), c->height()};
  }
  return {0, 0, widget_->width(), widget_->height()};
}

VRect VWindow::GetWindowRect() const {
  if (!widget_) return {};
  QPoint tl = widget_->mapToGlobal(QPoint(0, 0));
  return {tl.x(), tl.y(), tl.x() + widget_->width(), tl.y() + widget_->height()};
}

void VWindow::MoveWindow(const VRect& r) {
  if (!widget_) return;
  // The right and bottom edges lie outside the rectangle, so Width and Height are the extents.
  widget_->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void VWindow::Invalidate() {
  // Any invalidation cancels a pending overlay-only repaint, even without a widget, so the next
  // paint redraws everything.
  if (auto* d = dynamic_cast<VDialog*>(this)) d->ClearOverlayOnly();
  if (!widget_) return;
  invalidated_.push_back(GetClientRect());
  widget_->update();
}

void VWindow::InvalidateRect(const VRect& r) {
  if (auto* d = dynamic_cast<VDialog*>(this)) d->ClearOverlayOnly();
  if (!widget_) return;
  invalidated_.push_back(r);
  widget_->update(r.left, r.top, r.Width(), r.Height());
}

void VWindow::UpdateWindow() {
  // The paint happens synchronously, and only for a visible widget.
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

namespace {
bool g_manualTimers = false;
}

void SetManualTimersForTests(bool manual) { g_manualTimers = manual; }

void VWindow::SetTimer(int id, int milliseconds) {
  if (!widget_) return;
  // Setting an id that already runs replaces its timer instead of adding a second one.
  KillTimer(id);
  timerPeriods_[id] = milliseconds;
  if (g_manualTimers) {
    timers_[id] = 0;
    return;
  }
  // A period of 0 or less becomes 1 ms. When startTimer answers 0, nothing is mapped for the id.
  int t = widget_->startTimer(std::max(1, milliseconds));
  if (t) timers_[id] = t;
}

void VWindow::KillTimer(int id) {
  timerPeriods_.erase(id);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // Manual timers (0) have no Qt timer to kill.
  if (widget_ && it->second) widget_->killTimer(it->second);
  timers_.erase(it);
}

// This is true for manual timers as well.
bool VWindow::HasTimer(int id) const { return timers_.count(id) != 0; }

int VWindow::TimerPeriod(int id) const {
  auto it = timerPeriods_.find(id);
  return it == timerPeriods_.end() ? 0 : it->second;
}

void VWindow::DestroyWindow() {
  if (widget_) DestroyImpl();
}

void VWindow::DestroyImpl() {
  // Unlike the destructor, this hides the widget and deletes it later through the event loop, so a
  // handler still running on it can return first.
  QWidget* w = widget_;
  widget_ = nullptr;
  timers_.clear();
  timerPeriods_.clear();
  w->setProperty(kOwnerProperty, QVariant());
  w->hide();
  w->deleteLater();
}

// By default a tick does nothing.
void VWindow::OnTimer(int) {}
