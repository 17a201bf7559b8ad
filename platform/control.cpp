#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/internal.h"

namespace {

// A static's text as shown: "&&" is one '&', a single '&' marks a mnemonic.
QString StaticDisplay(const std::string& text, bool noPrefix) {
  if (noPrefix) return QStr(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return QStr(out);
}

// Lays a text out in `room` the way QPainter::drawText does with `flags`
// (alignment, one line or wrapped at words, tabs every eight 'x'), giving
// each word's ink box and the extent of the whole text's ink.
void LayOutText(const QString& shown, const QFont& font, const QRect& room, int flags,
                VControl::TextLayout* out) {
  QString text = shown;
  if (flags & Qt::TextSingleLine) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  QFontMetrics fm(font);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::ManualWrap);
  option.setTabStopDistance(fm.horizontalAdvance(QLatin1Char('x')) * 8);
  layout.setTextOption(option);
  layout.beginLayout();
  double height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  double dy = (flags & Qt::AlignVCenter)  ? (room.height() - height) / 2
              : (flags & Qt::AlignBottom) ? room.height() - height
                                          : 0;
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine line = layout.lineAt(i);
    // The words' places along the line without the room's limit, so that a
    // word that runs past the room shows where it ends.
    QTextLayout free(text.mid(line.textStart(), line.textLength()), font);
    free.setTextOption(option);
    free.beginLayout();
    QTextLine whole = free.createLine();
    whole.setLineWidth(1e6);
    free.endLayout();
    const double lineWidth = whole.naturalTextWidth();
    double dx = (flags & Qt::AlignHCenter) ? (room.width() - lineWidth) / 2
                : (flags & Qt::AlignRight) ? room.width() - lineWidth
                                           : 0;
    int end = line.textStart() + line.textLength();
    for (int k = line.textStart(); k < end;) {
      if (text[k].isSpace()) {
        ++k;
        continue;
      }
      int start = k;
      while (k < end && !text[k].isSpace()) ++k;
      // A word is the box of its letters' ink, so that a raised digit may sit
      // close above the text it belongs to and a letter's spacing may run
      // past the room.
      const QRect ink = fm.tightBoundingRect(text.mid(start, k - start));
      const int x =
          static_cast<int>(std::floor(room.left() + dx + whole.cursorToX(start - line.textStart())));
      const int baseline = static_cast<int>(std::floor(room.top() + dy + line.y() + line.ascent()));
      VRect cell{x + ink.left(), baseline + ink.top(), x + ink.right() + 1, baseline + ink.bottom() + 1};
      out->words.push_back(cell);
      left = std::min(left, cell.left);
      right = std::max(right, cell.right);
      top = std::min(top, cell.top);
      bottom = std::max(bottom, cell.bottom);
    }
  }
  out->extent = {right > left ? right - left : 0, bottom > top ? bottom - top : 0};
}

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
std::string FromEditDisplay(const QString& s) {
  QString t = s;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromTypedText(t);
}

// A frame or filled rectangle static.
class FrameStatic : public QWidget {
 public:
  FrameStatic(FrameKind k, QWidget* parent) : QWidget(parent), kind_(k) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor c = Qt::black;
    if (kind_ == FrameKind::GrayRect || kind_ == FrameKind::GrayFrame) c = QColor(0x80, 0x80, 0x80);
    if (kind_ == FrameKind::WhiteRect || kind_ == FrameKind::WhiteFrame) c = Qt::white;
    switch (kind_) {
      case FrameKind::BlackRect:
      case FrameKind::GrayRect:
      case FrameKind::WhiteRect: p.fillRect(rect(), c); break;
      case FrameKind::EtchedFrame:
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, width() - 2, height() - 2);
        p.setPen(Qt::white);
        p.drawRect(1, 1, width() - 2, height() - 2);
        break;
      default:
        p.setPen(c);
        p.drawRect(0, 0, width() - 1, height() - 1);
        break;
    }
  }

 private:
  FrameKind kind_;
};

// A static text drawn the way the dialog manager draws one: words wrap at
// blanks only, a word longer than the line is broken, and lines below the
// box are clipped. A box that holds a single line of its font keeps its text
// on that line (clipped at the right edge) rather than moving the rest to a
// line nobody can see.
class StaticText : public QWidget {
 public:
  StaticText(QWidget* parent, Qt::Alignment align) : QWidget(parent), align_(align) {}
  void SetText(const QString& t) {
    text_ = t;
    update();
  }
  const QString& Text() const { return text_; }
  int DrawFlags() const {
    QFontMetrics fm(font());
    int lineHeight = fm.ascent() + fm.descent();
    int flags = align_ | Qt::AlignTop | Qt::TextExpandTabs;
    if (height() < 2 * lineHeight && text_.indexOf(QLatin1Char('\n')) < 0)
      flags |= Qt::TextSingleLine;
    else
      flags |= Qt::TextWordWrap;
    return flags;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setClipRect(rect());
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect(), DrawFlags(), text_);
  }

 private:
  Qt::Alignment align_;
  QString text_;
};

// A group box: only its etched frame and its title, whose background takes
// the control's colours; the inside shows whatever lies below, so controls
// listed before the group box in a template stay visible. A title wider than
// the box is clipped at the box.
class GroupFrame : public QWidget {
 public:
  GroupFrame(VControl* c, QWidget* parent) : QWidget(parent), control_(c) {}
  void Release() { control_ = nullptr; }
  void SetTitle(const QString& t) {
    title_ = t;
    update();
  }
  // Where the title may stand: from its place after the frame's corner to
  // the frame's right edge, one line of the font high.
  QRect TitleRoom() const {
    QFontMetrics fm(font());
    return QRect(kTitleLeft, 0, std::max(0, width() - kTitleLeft - 2), fm.ascent() + fm.descent());
  }
  static constexpr int kTitleLeft = 9;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setClipRect(rect());
    QFontMetrics fm(font());
    int cell = fm.ascent() + fm.descent();
    int top = std::max(0, cell / 2 - 1);
    int w = width(), h = height();
    // Etched frame: a grey line with a white one below and to the right.
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, top, w - 2, h - top - 2);
    p.setPen(Qt::white);
    p.drawLine(1, top + 1, w - 3, top + 1);
    p.drawLine(1, top + 1, 1, h - 3);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, top, w - 1, h - 1);
    if (title_.isEmpty()) return;
    int textWidth = fm.horizontalAdvance(title_);
    QRect label(8, 0, textWidth + 2, cell);
    label.setRight(std::min(label.right(), w - 1));
    QColor bg = QCol(kLightGrey);
    if (control_ && control_->Dialog()) bg = QCol(control_->Dialog()->BackgroundColor());
    QBrush brush(bg);
    QColor text = Qt::black;
    if (control_ && control_->HasOwnColors()) {
      const VControlColors& c = control_->Colors();
      if (c.brush == VControlColors::Solid)
        brush = QBrush(QCol(c.brushColor));
      else if (c.brush == VControlColors::Pattern && !c.pattern.IsNull())
        brush = QBrush(c.pattern.Image());
      else if (c.useBkColor)
        brush = QBrush(QCol(c.bkColor));
      if (c.useTextColor) text = QCol(c.textColor);
    }
    if (!isEnabled()) text = QColor(0x80, 0x80, 0x80);
    p.fillRect(label, brush);
    p.setFont(font());
    p.setPen(text);
    p.drawText(QRect(kTitleLeft, 0, std::max(textWidth, w), cell),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title_);
  }

 private:
  VControl* control_;
  QString title_;
};

class OwnerButton : public QAbstractButton {
 public:
  static constexpr int kFocusInset = 4;
  OwnerButton(VControl* c, QWidget* parent) : QAbstractButton(parent), control_(c) {}
  void Release() { control_ = nullptr; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!control_ || !control_->HasOwnerDraw()) return;  // nothing drawn: what is below shows
    ColorRef bg = control_->Dialog() ? control_->Dialog()->BackgroundColor() : kLightGrey;
    VBitmap bmp(width(), height(), bg);
    VImageDC dc(bmp);
    control_->DrawOwner(dc, ODA_DRAWENTIRE, control_->OwnerDrawState());
    // The keyboard focus shows as the dotted rectangle inside the face,
    // whatever the owner drew.
    if (hasFocus())
      dc.DrawFocusRect({kFocusInset, kFocusInset, width() - kFocusInset, height() - kFocusInset});
    QPainter p(this);
    p.drawImage(0, 0, bmp.Image());
  }

 private:
  VControl* control_;
};

class NotifyingCombo : public QComboBox {
 public:
  NotifyingCombo(VControl* c, QWidget* parent) : QComboBox(parent), control_(c) {}
  void Release() { control_ = nullptr; }
  void showPopup() override {
    if (control_) control_->Notify(NOTIFY_DROPDOWN);
    QComboBox::showPopup();
  }
  // The list closes before Qt applies the item picked in it (by a click or
  // by Enter), so the close-up is raised once the current event is done:
  // a handler of the close-up then reads the new selection, as it does after
  // the selection change the pick raised. Esc or a click elsewhere closes
  // the list without a pick and leaves the selection.
  void hidePopup() override {
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] {
      if (control_) control_->Notify(NOTIFY_CLOSEUP);
    });
  }
  // The toolkit makes the entry whose text an editable combo is left
  // holding (by the focus going, the list opening or Enter) its selection,
  // and raises that as if the user had picked it. The entry becomes the
  // selection here too, quietly: the user picked nothing, and a tool that
  // loads a record on a pick must not load one over what was typed.
  void TakeTypedEntryQuietly() {
    QLineEdit* edit = lineEdit();
    QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this] {
      const QString text = lineEdit()->text();
      if (text.isEmpty() || itemText(currentIndex()) == text) return;
      const int entry = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
      if (entry >= 0) setCurrentIndex(entry);
    });
  }

 private:
  VControl* control_;
};

// A single-line edit that never scrolls sideways: a typed or pasted text
// that would not fit the visible width is refused. Text set from code does
// not pass through a validator, so it is never limited.
class FitsWidthValidator : public QValidator {
 public:
  explicit FitsWidthValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int&) const override {
    QStyleOptionFrame option;
    option.initFrom(edit_);
    option.lineWidth =
        edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_) : 0;
    QRect text = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
    QMargins m = edit_->textMargins();
    // QLineEdit keeps a two-pixel margin on each side of its text.
    int room = text.width() - m.left() - m.right() - 4;
    return edit_->fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
  }

 private:
  QLineEdit* edit_;
};

// A one-line edit keeps its selection when the focus leaves it, as the
// desktop's edits do: a button that acts on an edit's selection (a keypad
// key replacing it) takes the focus with its click, and its handler must
// still find the selection. Qt's line edit drops it on every focus loss but
// a window switch or a popup. Tabbing into the edit still selects all of
// it, which Qt does only when nothing is selected.
class SelectionKeepingLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    const Qt::FocusReason r = e->reason();
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason) deselect();
    QLineEdit::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    const int start = selectionStart();  // -1 when nothing is selected
    const int length = selectionLength();
    const bool caretAtStart = cursorPosition() == start;
    QLineEdit::focusOutEvent(e);
    if (start < 0 || hasSelectedText()) return;
    // Back as it was, the caret at the same end.
    if (caretAtStart)
      setSelection(start + length, -length);
    else
      setSelection(start, length);
  }
};

class FocusWatcher : public QObject {
 public:
  explicit FocusWatcher(VControl* c) : control_(c) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // A popup (a combo box's list, a context menu) takes the keyboard for a
    // moment without the control losing its focus. So does another window
    // (a message box, another program): the control stays its dialog's
    // focus, and when the dialog is active again its focus comes back to
    // the same control, which has then not been entered afresh.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::PopupFocusReason) return false;
      if (e->type() == QEvent::FocusOut && QApplication::activePopupWidget()) return false;
      if (e->type() == QEvent::FocusOut && reason == Qt::ActiveWindowFocusReason) return false;
      control_->HandleWidgetFocus(e->type() == QEvent::FocusIn);
    }
    return false;
  }

 private:
  VControl* control_;
};

}  // namespace

// ---- VControl ----------------------------------------------------------------------------

VControl::VControl(VDialog* dialog, const ControlTemplate& t) : dialog_(dialog), tpl_(t), text_(t.text) {}

VControl::~VControl() {
  if (widget_) {
    QWidget* w = widget_;
    widget_ = nullptr;
    w->setProperty(kOwnerProperty, QVariant());
    if (auto* o = dynamic_cast<OwnerButton*>(w)) o->Release();
    if (auto* c = dynamic_cast<NotifyingCombo*>(w)) c->Release();
    if (auto* g = dynamic_cast<GroupFrame*>(w)) g->Release();
    w->removeEventFilter(guard_);
    // The widget may be the sender of the signal that brought us here: it
    // goes once control returns to the event loop.
    w->disconnect();
    for (QObject* child : w->findChildren<QObject*>()) child->disconnect(w);
    w->hide();
    w->deleteLater();
  }
}

void VControl::CreateWidget(QWidget* parent) {
  QWidget* w = nullptr;
  VRect r = DialogRectToPixels(tpl_.x, tpl_.y, tpl_.cx, tpl_.cy);
  uint32_t fl = tpl_.flags;
  switch (tpl_.kind) {
    case ControlKind::Static: {
      Qt::Alignment a = (fl & CF_CENTER)  ? Qt::AlignHCenter
                        : (fl & CF_RIGHT) ? Qt::AlignRight
                                          : Qt::AlignLeft;
      auto* l = new StaticText(parent, a);
      l->SetText(StaticDisplay(text_, fl & CF_NOPREFIX));
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      w = l;
      break;
    }
    case ControlKind::Frame: {
      w = new FrameStatic(tpl_.frame, parent);
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
      break;
    }
    case ControlKind::Edit: {
      if (fl & CF_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setReadOnly(fl & CF_READONLY);
        e->setVerticalScrollBarPolicy((fl & CF_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy((fl & CF_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setLineWrapMode((fl & (CF_HSCROLL | CF_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                : QPlainTextEdit::WidgetWidth);
        e->setTabChangesFocus(true);
        e->setTabStopDistance(kDefaultTabStopPixels);
        QObject::connect(e, &QPlainTextEdit::textChanged, [this] { Notify(NOTIFY_CHANGE); });
        w = e;
      } else {
        auto* e = new SelectionKeepingLineEdit(parent);
        e->setReadOnly(fl & CF_READONLY);
        e->setFrame(fl & CF_BORDER);  // an edit without the border style has no frame
        if (fl & CF_PASSWORD) e->setEchoMode(QLineEdit::Password);
        if (fl & CF_NUMBER)
          e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        else if (fl & CF_NOHSCROLL)
          e->setValidator(new FitsWidthValidator(e));
        QObject::connect(e, &QLineEdit::textEdited, [this] { HandleWidgetTextEdited(); });
        w = e;
      }
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode((fl & CF_MULTISEL) ? QAbstractItemView::MultiSelection
                                             : QAbstractItemView::SingleSelection);
      l->setUniformItemSizes(true);
      if (fl & CF_USETABSTOPS) l->setItemDelegate(NewTabStopDelegate(l));
      // A mouse press makes the row current before it selects it: notify
      // once the selection itself has changed, so GetCurSel already answers
      // the new row.
      QObject::connect(l, &QListWidget::itemSelectionChanged, [this] { HandleWidgetSelection(GetCurSel()); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, [this] { Notify(NOTIFY_DBLCLK); });
      w = l;
      break;
    }
    case ControlKind::ComboBox: {
      auto* c = new NotifyingCombo(this, parent);
      c->setEditable(fl & (CF_DROPDOWN | CF_SIMPLE));
      // The edit text is what the user typed or picked: the toolkit would
      // complete a typed start to the first entry beginning with it (and the
      // tool would then search for that entry), or add a typed text to the
      // list on Enter.
      if (c->lineEdit()) c->setCompleter(nullptr);
      c->setInsertPolicy(QComboBox::NoInsert);
      c->setMaxVisibleItems(std::max(3, r.Height() / 16));
      // Only the user's pick is a selection change: a click or Enter in the
      // open list, and the keys or the wheel that step through the entries
      // while it is closed. The toolkit changes the current entry on its
      // own too (when the list is refilled or emptied, an entry added to an
      // empty list, a typed entry's text left in the edit); none of that is
      // raised.
      QObject::connect(c, &QComboBox::activated, [this](int i) { HandleWidgetSelection(i); });
      if (c->lineEdit()) {
        c->TakeTypedEntryQuietly();
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [this] { Notify(NOTIFY_COMBO_EDITCHANGE); });
      }
      if (!(fl & CF_SIMPLE)) r.bottom = r.top + std::min(r.Height(), std::max(20, c->sizeHint().height()));
      w = c;
      break;
    }
    case ControlKind::PushButton: {
      auto* b = new QPushButton(QStr(text_), parent);
      b->setAutoDefault(false);
      b->setDefault(false);
      QObject::connect(b, &QPushButton::clicked, [this] { HandleWidgetClicked(); });
      w = b;
      break;
    }
    case ControlKind::CheckBox: {
      auto* b = new QCheckBox(QStr(text_), parent);
      QObject::connect(b, &QCheckBox::clicked, [this] { HandleWidgetClicked(); });
      w = b;
      break;
    }
    case ControlKind::RadioButton: {
      auto* b = new QRadioButton(QStr(text_), parent);
      b->setAutoExclusive(false);
      QObject::connect(b, &QRadioButton::clicked, [this] { HandleWidgetClicked(); });
      w = b;
      break;
    }
    case ControlKind::GroupBox: {
      auto* g = new GroupFrame(this, parent);
      g->SetTitle(StaticDisplay(text_, false));
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      g->setFocusPolicy(Qt::NoFocus);
      w = g;
      break;
    }
    case ControlKind::OwnerButton: {
      auto* b = new OwnerButton(this, parent);
      b->setText(QStr(text_));
      QObject::connect(b, &QAbstractButton::clicked, [this] { HandleWidgetClicked(); });
      w = b;
      break;
    }
  }
  w->setGeometry(r.left, r.top, r.Width(), r.Height());
  // Only the template's tab stops take the focus by Tab; other fields and
  // buttons take it when clicked, and a picture without a tab stop never.
  if (w->focusPolicy() != Qt::NoFocus) {
    if (fl & CF_TABSTOP)
      w->setFocusPolicy(Qt::StrongFocus);
    else
      w->setFocusPolicy(tpl_.kind == ControlKind::OwnerButton ? Qt::NoFocus : Qt::ClickFocus);
  }
  // Moves over the control reach the dialog's event filter (set-cursor).
  w->setMouseTracking(true);
  for (QWidget* child : w->findChildren<QWidget*>()) child->setMouseTracking(true);
  AttachWidget(w);
  guard_ = new FocusWatcher(this);
  w->installEventFilter(guard_);
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->installEventFilter(guard_);
  if (fl & CF_DISABLED) w->setEnabled(false);
  if (fl & CF_HIDDEN)
    w->hide();
  else
    w->show();
}

VRect VControl::RectInDialog() const {
  if (widget_) {
    QRect g = widget_->geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  }
  return DialogRectToPixels(tpl_.x, tpl_.y, tpl_.cx, tpl_.cy);
}

bool VControl::GetTextLayout(TextLayout* out) const {
  if (!widget_ || !out) return false;
  *out = TextLayout();
  const QPoint at = widget_->geometry().topLeft();
  const QFont font = widget_->font();
  QRect room;
  QRect indicator;
  int flags = 0;
  QString shown;
  switch (tpl_.kind) {
    case ControlKind::Static: {
      auto* l = static_cast<StaticText*>(widget_);
      shown = l->Text();
      room = l->rect();
      flags = l->DrawFlags();
      break;
    }
    case ControlKind::GroupBox: {
      auto* g = static_cast<GroupFrame*>(widget_);
      shown = StaticDisplay(text_, false);
      room = g->TitleRoom();
      flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
      break;
    }
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(widget_);
      QStyleOptionButton option;
      option.initFrom(b);
      option.text = b->text();
      shown = StaticDisplay(text_, false);
      QStyle* style = b->style();
      if (tpl_.kind == ControlKind::PushButton) {
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        flags = Qt::AlignCenter | Qt::TextSingleLine;
      } else {
        bool radio = tpl_.kind == ControlKind::RadioButton;
        indicator = style->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, b);
        room = style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                     &option, b);
        flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
      }
      break;
    }
    default: return false;
  }
  out->text = FromQStr(shown);
  QRect g = widget_->geometry();
  out->control = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  room.translate(at);
  out->room = {room.left(), room.top(), room.left() + room.width(), room.top() + room.height()};
  if (!indicator.isNull()) {
    indicator.translate(at);
    out->indicator = {indicator.left(), indicator.top(), indicator.left() + indicator.width(),
                      indicator.top() + indicator.height()};
  }
  if (!shown.isEmpty()) LayOutText(shown, font, room, flags, out);
  return true;
}

bool VControl::FillsBackground() const {
  if (!widget_) return false;
  switch (tpl_.kind) {
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::PushButton: return true;
    default: return widget_->autoFillBackground();
  }
}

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
    dialog_->SetFocusId(0);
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
  const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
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

// Text: statics, buttons and group boxes keep the text as set; edits and
// combos hold theirs in the widget.
void VControl::SetWindowText(const std::string& text) {
  if (!widget_) return;
  switch (tpl_.kind) {
    case ControlKind::Edit: {
      ++suppressNotify_;
      if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        e->setText(QStr(text));
        e->setCursorPosition(0);  // a text set from code shows its beginning
      }
      if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) e->setPlainText(ToEditDisplay(text));
      --suppressNotify_;
      Notify(NOTIFY_CHANGE);  // also when the text is the same
      return;
    }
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
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) return FromTypedText(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) return FromEditDisplay(e->toPlainText());
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return FromTypedText(c->currentText());
  return text_;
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

void VControl::SetFont(const VFontSpec& font) {
  hasFont_ = true;
  font_ = font;
  ApplyLooks();
}

void VControl::SetColors(const VControlColors& colors) {
  hasColors_ = true;
  colors_ = colors;
  ApplyLooks();
}

void VControl::ResetColors() {
  hasColors_ = false;
  colors_ = VControlColors();
  ApplyLooks();
}

void VControl::ApplyLooks() {
  if (!widget_) return;
  if (hasFont_) widget_->setFont(ControlFont(font_));
  QPalette pal = widget_->parentWidget() ? widget_->parentWidget()->palette() : QApplication::palette();
  bool fill = false;
  QBrush brush;
  if (hasColors_) {
    const VControlColors& c = colors_;
    if (c.brush == VControlColors::Solid) {
      brush = QBrush(QCol(c.brushColor));
      fill = true;
    } else if (c.brush == VControlColors::Pattern && !c.pattern.IsNull()) {
      brush = QBrush(c.pattern.Image());
      fill = true;
    } else if (c.useBkColor && c.useBkMode && c.bkMode == OPAQUE) {
      brush = QBrush(QCol(c.bkColor));
      fill = true;
    }
    bool field = tpl_.kind == ControlKind::Edit || tpl_.kind == ControlKind::ListBox ||
                 tpl_.kind == ControlKind::ComboBox;
    if (tpl_.kind != ControlKind::PushButton && tpl_.kind != ControlKind::OwnerButton) {
      if (fill) {
        pal.setBrush(field ? QPalette::Base : QPalette::Window, brush);
        if (field) pal.setBrush(QPalette::Window, brush);
      }
      if (c.useTextColor) {
        QColor t = QCol(c.textColor);
        pal.setColor(QPalette::WindowText, t);
        pal.setColor(QPalette::Text, t);
        pal.setColor(QPalette::ButtonText, t);
      }
      // A disabled field shows its text in the system's grey, readable on a
      // coloured background (Qt's own disabled text nearly vanishes on grey).
      if (field) pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
      widget_->setPalette(pal);
      // A group box fills only its title's background (GroupFrame).
      widget_->setAutoFillBackground(fill && !field && tpl_.kind != ControlKind::GroupBox);
    }
  } else {
    widget_->setPalette(QPalette());
    widget_->setAutoFillBackground(false);
  }
  widget_->update();
}

void VControl::SetOwnerDraw(std::function<void(VDrawItem&)> draw) {
  ownerDraw_ = std::move(draw);
  if (widget_) widget_->update();
}

void VControl::DrawOwner(VDC& dc, int action, int state) {
  if (!ownerDraw_) return;
  VDrawItem item;
  item.ctlType = ODT_BUTTON;
  item.ctlId = tpl_.id;
  item.itemAction = action;
  item.itemState = state;
  item.control = this;
  item.dc = &dc;
  VRect r = RectInDialog();
  item.rcItem = {0, 0, r.Width(), r.Height()};
  PlatformBeginPaint();
  ownerDraw_(item);
  PlatformEndPaint();
}

int VControl::OwnerDrawState() const {
  int s = 0;
  if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
    if (b->isDown()) s |= ODS_SELECTED;
    if (!b->isEnabled()) s |= ODS_DISABLED;
    if (b->hasFocus()) s |= ODS_FOCUS;
  }
  return s;
}
