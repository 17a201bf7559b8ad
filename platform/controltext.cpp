// The text calls of controls: the text of a field, a static, a button or a
// group box, an edit's selection and lines, a check box's state, and the
// watch over characters a typed text loses on its way to Windows-1252.
#include "platform/window.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

#include "platform/controlwidgets.h"
#include "platform/internal.h"

namespace {

// What the user typed into a field, in Windows-1252; the characters the
// code page cannot hold go to the watches.
std::string FromTypedText(const QString& s) {
  std::vector<char32_t> lost;
  std::string text = Utf8ToCp1252(s.toUtf8().toStdString(), &lost);
  if (!lost.empty()) TextLossWatch::Report(lost);
  return text;
}

// Multi-line edit texts are CR LF outside, LF inside the widget.
QString ToEditDisplay(const std::string& text) {
  QString s = QStr(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace

bool TypedWidgetText(const QWidget* widget, QString* text) {
  if (auto* e = qobject_cast<const QLineEdit*>(widget)) {
    *text = e->text();
  } else if (auto* e = qobject_cast<const QPlainTextEdit*>(widget)) {
    *text = e->toPlainText();
    text->replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  } else if (auto* c = qobject_cast<const QComboBox*>(widget)) {
    *text = c->currentText();
  } else {
    return false;
  }
  return true;
}

namespace {
std::vector<TextLossWatch*>& ActiveWatches() {
  static std::vector<TextLossWatch*> watches;
  return watches;
}
}  // namespace

TextLossWatch::TextLossWatch() { ActiveWatches().push_back(this); }

TextLossWatch::~TextLossWatch() {
  auto& watches = ActiveWatches();
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

void TextLossWatch::Report(const std::vector<char32_t>& lost) {
  for (TextLossWatch* watch : ActiveWatches())
    for (char32_t c : lost)
      if (std::find(watch->lost_.begin(), watch->lost_.end(), c) == watch->lost_.end())
        watch->lost_.push_back(c);
}

void VControl::SetEditTextShown(const std::string& text, const std::string& utf8Shown) {
  if (tpl_.kind != ControlKind::Edit) {
    SetWindowText(text);
    return;
  }
  QString shown = QString::fromUtf8(utf8Shown.c_str());
  ++suppressNotify_;
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    e->setText(shown);
    e->setCursorPosition(0);  // a text set from code shows its beginning
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    e->setPlainText(shown);
  }
  --suppressNotify_;
  Notify(NOTIFY_CHANGE);  // also when the text is the same
}

void VDialog::SetDlgItemTextQuotingField(ControlId id, const std::string& text, ControlId typedId) {
  VControl* control = GetDlgItem(id);
  if (!control || !control->Widget()) return;
  const VControl* field = GetDlgItem(typedId);
  control->SetEditTextShown(text, ShowQuotingField(text, field ? field->Widget() : nullptr));
}

// Text: statics, buttons and group boxes keep the text as set; edits and
// combos hold theirs in the widget.
void VControl::SetWindowText(const std::string& text) {
  if (!widget_) return;
  switch (tpl_.kind) {
    case ControlKind::Edit: SetEditTextShown(text, Cp1252ToUtf8(text)); return;
    case ControlKind::ComboBox: {
      auto* c = static_cast<QComboBox*>(widget_);
      ++suppressNotify_;
      if (c->isEditable()) {
        c->setEditText(QStr(text));
        c->lineEdit()->setCursorPosition(0);
      } else {
        int i = FindStringExact(-1, text);
        c->setCurrentIndex(i);
      }
      --suppressNotify_;
      return;
    }
    case ControlKind::Static:
      text_ = text;
      static_cast<StaticText*>(widget_)->SetText(StaticDisplay(text, tpl_.flags & CF_NOPREFIX));
      return;
    case ControlKind::GroupBox:
      text_ = text;
      static_cast<GroupFrame*>(widget_)->SetTitle(StaticDisplay(text, false));
      return;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::OwnerButton:
      text_ = text;
      static_cast<QAbstractButton*>(widget_)->setText(QStr(text));
      widget_->update();
      return;
    default: text_ = text; return;
  }
}

std::string VControl::GetWindowText() const {
  if (!widget_) return std::string();
  QString typed;
  if (TypedWidgetText(widget_, &typed)) return FromTypedText(typed);
  return text_;
}

std::string VControl::ShownTextUtf8() const {
  QString typed;
  if (widget_ && TypedWidgetText(widget_, &typed)) return typed.toUtf8().toStdString();
  return Cp1252ToUtf8(text_);
}

void VControl::SetReadOnly(bool readOnly) {
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) e->setReadOnly(readOnly);
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) e->setReadOnly(readOnly);
}

void VControl::SetSel(int start, int end) {
  // As the desktop's edits do, a position past the end (65535 for "the end
  // of any text") and an end of -1 mean the end of the text.
  auto within = [](int pos, int length) { return pos < 0 || pos > length ? length : pos; };
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    const int length = static_cast<int>(e->text().size());
    const int s = within(start, length), t = within(end, length);
    if (start < 0) {
      e->deselect();
    } else if (s == t) {
      e->deselect();
      e->setCursorPosition(s);
    } else {
      e->setSelection(s, t - s);
    }
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
    QTextCursor c = e->textCursor();
    const int length = e->document()->characterCount() - 1;
    if (start < 0) {
      c.clearSelection();
    } else {
      c.setPosition(within(start, length));
      c.setPosition(within(end, length), QTextCursor::KeepAnchor);
    }
    e->setTextCursor(c);
  }
}

void VControl::GetSel(int* start, int* end) const {
  int s = 0, e = 0;
  if (auto* l = qobject_cast<QLineEdit*>(widget_)) {
    if (l->hasSelectedText()) {
      s = l->selectionStart();
      e = l->selectionEnd();
    } else {
      s = e = l->cursorPosition();
    }
  }
  if (auto* p = qobject_cast<QPlainTextEdit*>(widget_)) {
    QTextCursor c = p->textCursor();
    s = c.selectionStart();
    e = c.selectionEnd();
  }
  if (start) *start = s;
  if (end) *end = e;
}

void VControl::ReplaceSel(const std::string& text) {
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    e->insert(QStr(text));
    Notify(NOTIFY_CHANGE);
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
    ++suppressNotify_;
    e->insertPlainText(ToEditDisplay(text));
    --suppressNotify_;
    Notify(NOTIFY_CHANGE);
  }
}

// Lines as shown: a multi-line edit that wraps counts each wrapped piece.
int VControl::GetLineCount() const {
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
    // A field not yet shown has its size but has not laid its text out for
    // it: the frame places its viewport, the viewport sets the text width.
    for (QWidget* part : {static_cast<QWidget*>(e), e->viewport()}) {
      if (!part->testAttribute(Qt::WA_PendingResizeEvent)) continue;
      QResizeEvent resize(part->size(), QSize());
      QApplication::sendEvent(part, &resize);
    }
    int lines = 0;
    QAbstractTextDocumentLayout* layout = e->document()->documentLayout();
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) {
      layout->blockBoundingRect(b);  // lays the block out
      lines += std::max(1, b.layout()->lineCount());
    }
    return lines;
  }
  return widget_ ? 1 : 0;
}

void VControl::SetCheck(int state) {
  check_ = state ? 1 : 0;
  ++suppressNotify_;
  if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    if (b->isCheckable()) b->setChecked(check_ != 0);
  }
  --suppressNotify_;
}

int VControl::GetCheck() const { return check_; }
