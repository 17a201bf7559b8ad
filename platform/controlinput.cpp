// The control's side of the user's input: what it does with its widget's
// signals (connected where the widget is made, in control.cpp), raised to
// the dialog as notifications, and the entry points through which the
// layer's widgets and the test driver act as the user.
#include "platform/window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <functional>

#include "platform/internal.h"

namespace {
std::function<void(VControl&, int)>& NotifyWatch() {
  static std::function<void(VControl&, int)> watch;
  return watch;
}
}  // namespace

void VControl::SetNotifyWatch(std::function<void(VControl& control, int code)> watch) {
  NotifyWatch() = std::move(watch);
}

void VControl::Notify(int code) {
  if (suppressNotify_ > 0 || !dialog_) return;
  if (NotifyWatch()) NotifyWatch()(*this, code);
  // Not every way from Qt's signal to here clears the vector state.
  ClearUpperVectorState();
  dialog_->OnCommand(tpl_.id, code);
}

void VControl::HandleWidgetClicked() {
  if (Suppressed()) return;
  switch (tpl_.kind) {
    case ControlKind::CheckBox: {
      if (tpl_.flags & CF_AUTO) check_ = check_ ? 0 : 1;
      SetCheck(check_);  // puts the widget back where a plain check box stays
      break;
    }
    case ControlKind::RadioButton: {
      if (tpl_.flags & CF_AUTO) {
        // Exclusive within the template group of this button.
        const auto& all = dialog_->Controls();
        auto self = std::find(all.begin(), all.end(), this);
        auto first = self;
        while (first != all.begin() && !((*first)->tpl_.flags & CF_GROUP)) --first;
        for (auto it = first; it != all.end(); ++it) {
          if (it != first && ((*it)->tpl_.flags & CF_GROUP)) break;
          if ((*it)->Kind() == ControlKind::RadioButton && (*it)->tpl_.flags & CF_AUTO && *it != this)
            (*it)->SetCheck(0);
        }
        check_ = 1;
      }
      SetCheck(check_);
      break;
    }
    default: break;
  }
  Notify(NOTIFY_CLICKED);
}

namespace {

// A one-line field shows a typed or pasted line break as a blank; it becomes
// one, so that the field holds what it shows and no line break reaches a
// one-line value or a file line. (Text set from code is kept as it is.)
QString BlankLineBreaks(QString text) {
  return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

void VControl::HandleWidgetTextEdited() {
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    const QString text = BlankLineBreaks(e->text());
    if (text != e->text()) {
      const int cursor = e->cursorPosition();
      const QSignalBlocker quiet(e);
      e->setText(text);
      e->setCursorPosition(cursor);
    }
  }
  Notify(NOTIFY_CHANGE);
}

void VControl::HandleWidgetSelection(int) { Notify(NOTIFY_SELCHANGE); }

void VControl::HandleWidgetFocus(bool in) {
  if (!dialog_) return;
  if (in)
    dialog_->SetFocusId(tpl_.id);
  else if (dialog_->FocusId() == tpl_.id)
    dialog_->SetFocusId(kNoControl);
}

void VControl::UserClick() {
  if (!widget_) return;
  HandleWidgetClicked();
}

void VControl::UserSetText(const std::string& t) {
  if (tpl_.kind == ControlKind::ComboBox) {
    if (auto* c = qobject_cast<QComboBox*>(widget_); c && c->isEditable()) {
      ++suppressNotify_;
      c->setEditText(QStr(t));
      --suppressNotify_;
      Notify(NOTIFY_COMBO_EDITCHANGE);
    }
    return;
  }
  // An edit raises its change notification.
  if (qobject_cast<QLineEdit*>(widget_))
    SetWindowText(FromQStr(BlankLineBreaks(QStr(t))));
  else
    SetWindowText(t);
}

void VControl::UserSelect(int index) {
  ++suppressNotify_;
  if (tpl_.flags & CF_MULTISEL)
    SetItemSel(index, !GetItemSel(index));
  else
    SetCurSel(index);
  --suppressNotify_;
  Notify(NOTIFY_SELCHANGE);
}

void VControl::UserDoubleClick(int index) {
  UserSelect(index);
  Notify(NOTIFY_DBLCLK);
  // The button release that ends the double-click: a set-cursor moment.
  if (dialog_) {
    dialog_->SetCursorControlId(tpl_.id);
    dialog_->OnSetCursor();
  }
}

void VControl::UserDropDown() {
  Notify(NOTIFY_DROPDOWN);
  Notify(NOTIFY_CLOSEUP);
}

namespace {
void SendKey(QWidget* to, QEvent::Type type, int key) {
  QKeyEvent event(type, key, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}
// As the system delivers Enter and Esc: the shortcut check, then the press.
void SendShortcutKey(QWidget* to, int key) {
  for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease})
    SendKey(to, type, key);
}
}  // namespace

void VControl::UserPickFromList(int index, bool byKeys) {
  auto* c = qobject_cast<QComboBox*>(widget_);
  if (!c) return;
  c->showPopup();  // raises the drop-down first
  if (index < 0 || index >= c->count()) return;
  QAbstractItemView* view = c->view();
  if (byKeys) {
    for (int row = view->currentIndex().row(); row != index; row += index > row ? 1 : -1) {
      const int k = index > row ? Qt::Key_Down : Qt::Key_Up;
      SendKey(view, QEvent::KeyPress, k);
      SendKey(view, QEvent::KeyRelease, k);
    }
    SendShortcutKey(view, Qt::Key_Return);
    return;
  }
  QWidget* rows = view->viewport();
  // The row's middle within what the list shows of it: a narrow list cuts
  // a row wider than itself.
  const QPoint at = view->visualRect(view->model()->index(index, 0)).intersected(rows->rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, rows->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &event);
  }
}

void VControl::UserOpenListAndEscape() {
  auto* c = qobject_cast<QComboBox*>(widget_);
  if (!c) return;
  c->showPopup();  // raises the drop-down first
  SendShortcutKey(c->view(), Qt::Key_Escape);
}

void VControl::UserFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
  if (dialog_ && dialog_->FocusId() != tpl_.id) dialog_->SetFocusId(tpl_.id);
}

void VControl::UserHover() {
  if (!widget_) return;
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(widget_, &enter);
}

void VControl::UserKey(int virtualKey, unsigned modifiers) {
  if (!widget_) return;
  int key = virtualKey == VK_RETURN   ? Qt::Key_Return
            : virtualKey == VK_ESCAPE ? Qt::Key_Escape
            : virtualKey == VK_F1     ? Qt::Key_F1
                                      : 0;
  if (!key) return;
  QWidget* target = widget_;
  if (auto* c = qobject_cast<QComboBox*>(widget_); c && c->lineEdit()) target = c->lineEdit();
  Qt::KeyboardModifiers mods = Qt::NoModifier;
  if (modifiers & MK_CONTROL) mods |= Qt::ControlModifier;
  if (modifiers & MK_SHIFT) mods |= Qt::ShiftModifier;
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &press);
}

void VControl::UserTypeKeys(const std::string& text) { UserTypeUtf8Keys(Cp1252ToUtf8(text)); }

void VControl::UserTypeUtf8Keys(const std::string& utf8) {
  if (!widget_) return;
  QWidget* target = widget_;
  if (auto* c = qobject_cast<QComboBox*>(widget_); c && c->lineEdit()) target = c->lineEdit();
  const QString text = QString::fromUtf8(utf8.c_str(), static_cast<qsizetype>(utf8.size()));
  for (qsizetype i = 0; i < text.size();) {
    // A character beyond the first 65536 is one key of two UTF-16 units.
    const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString one = text.mid(i, units);
    i += units;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
    QApplication::sendEvent(target, &release);
  }
}
