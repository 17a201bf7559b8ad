// Making a control's widget from its template entry: the widgets behind
// each kind of control, with the input handling they hold themselves (a
// combo's drop-down and close-up and the entry it takes quietly, a line
// edit that keeps its selection or refuses typing past its width, the watch
// that raises the focus notifications) and the signals of each kind that
// are raised as notifications; the control's place and text layout, and
// its looks. What the control does with those signals, and the calls
// through which the layer and the test driver act as the user, are in
// controlinput.cpp; its text calls in controltext.cpp, its list calls in
// controllists.cpp. The behaviour the tools count on, which all of it
// keeps, is listed once, at the top of platform/window.h.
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
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/controlwidgets.h"
#include "platform/internal.h"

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

namespace {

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

// A check box or radio button that a click anywhere in its control
// rectangle works, also right of a short caption: the dialogs were laid out
// for a system where the whole rectangle is the button, while the toolkit
// takes only the indicator and the caption's own width.
template <class Button>
class WholeRectButton : public Button {
 public:
  WholeRectButton(const QString& text, QWidget* parent) : Button(text, parent) {}

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

class NotifyingCombo : public QComboBox {
 public:
  NotifyingCombo(VControl* c, QWidget* parent) : QComboBox(parent), control_(c) {}
  void Release() { control_ = nullptr; }
  void showPopup() override {
    if (control_) control_->Notify(NOTIFY_DROPDOWN);
    const HeadlessWarningsDropped quiet;  // the list can be neither raised nor given the keyboard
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
  // and raises that as if the user had picked it. Here it becomes the
  // selection without a word (the selection rule, platform/window.h).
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
      // The edit text is what the user typed or picked (platform/window.h):
      // the toolkit would complete a typed start to an entry, or add a typed
      // text to the list on Enter.
      if (c->lineEdit()) c->setCompleter(nullptr);
      c->setInsertPolicy(QComboBox::NoInsert);
      c->setMaxVisibleItems(std::max(3, r.Height() / 16));
      // The selection rule (platform/window.h): `activated` is the
      // toolkit's signal of the user's pick, and of an entry's text left in
      // an editable combo, which TakeTypedEntryQuietly takes without it; the
      // toolkit's other changes of the current entry raise nothing.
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
      auto* b = new WholeRectButton<QCheckBox>(QStr(text_), parent);
      QObject::connect(b, &QCheckBox::clicked, [this] { HandleWidgetClicked(); });
      w = b;
      break;
    }
    case ControlKind::RadioButton: {
      auto* b = new WholeRectButton<QRadioButton>(QStr(text_), parent);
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
