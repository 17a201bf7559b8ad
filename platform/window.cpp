#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QStyleOptionButton>
#include <QTimer>
#include <QAbstractTextDocumentLayout>
#include <QTimerEvent>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/app.h"
#include "platform/internal.h"

namespace {

const char kOwnerProperty[] = "valdroWindow";

std::function<int(VDialog&)> g_modalHook;
std::vector<VDialog*> g_topDialogs;  // open top-level dialogs, oldest first

// Tab stops of multi-line edits and of lists that use them: every 32
// dialog units, as the dialog manager's controls have them.
const int kDefaultTabStopPixels = DialogUnitsToPixelsX(32);

// Draws a list line with its tabs expanded to the list's tab stops (Qt's
// own item drawing has no tab stops of its own).
class TabStopDelegate : public QStyledItemDelegate {
 public:
  TabStopDelegate(int pixels, QObject* parent) : QStyledItemDelegate(parent), distance(pixels) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                            : QPalette::Text));
    painter->drawText(QRectF(opt.rect.adjusted(kTextInset, 0, 0, 0)), text, LineLayout(w));
    painter->restore();
  }
  // Wide enough for the line as drawn, so that the list scrolls sideways
  // only when a line really runs past it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextLayout line(opt.text, opt.font);
    line.setTextOption(LineLayout(opt.widget));
    line.beginLayout();
    QTextLine l = line.createLine();
    if (l.isValid()) l.setLineWidth(1e6);
    line.endLayout();
    if (l.isValid()) size.setWidth(kTextInset + static_cast<int>(std::ceil(l.naturalTextWidth())) + kTextInset);
    return size;
  }
  static constexpr int kTextInset = 2;
  int distance;
  std::vector<int> stops;  // from the list's left edge; empty: every `distance`

 private:
  QTextOption LineLayout(const QWidget* w) const {
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(distance);
    if (!stops.empty()) {
      // Stops are given from the list's left edge; a line starts at the
      // viewport's edge plus the inset.
      int origin = kTextInset;
      if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        origin += view->viewport()->mapTo(view, QPoint(0, 0)).x();
      QList<qreal> array;
      for (int s : stops) array.append(s - origin);
      layout.setTabArray(array);
    }
    return layout;
  }
};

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
  double dy = (flags & Qt::AlignVCenter) ? (room.height() - height) / 2 : (flags & Qt::AlignBottom) ? room.height() - height : 0;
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
                : (flags & Qt::AlignRight) ? room.width() - lineWidth : 0;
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
      const int x = static_cast<int>(std::floor(room.left() + dx + whole.cursorToX(start - line.textStart())));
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

// Multi-line edit texts are CR LF outside, LF inside the widget.
QString ToEditDisplay(const std::string& text) {
  QString s = QStr(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}
std::string FromEditDisplay(const QString& s) {
  QString t = s;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQStr(t);
}

VFontSpec DialogFontSpec(const DialogTemplate* t) {
  VFontSpec f;
  f.face = t ? t->fontFace : "Helv";
  int points = t ? t->fontPoints : 8;
  f.height = -MulDiv(points, 96, 72);
  f.weight = 400;
  return f;
}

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
  DialogWidget(VDialog* owner, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), owner_(owner) {
    setMouseTracking(true);
    setAutoFillBackground(false);
  }
  ~DialogWidget() override {
    if (owner_) owner_->WidgetGone();
  }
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
    VBitmap bmp(width(), height(), owner_->BackgroundColor());
    {
      VImageDC dc(bmp);
      owner_->PaintInto(dc);
    }
    owner_->SetShownImage(bmp);
    p.drawImage(0, 0, bmp.Image());
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (owner_) owner_->OnClose();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!owner_) return;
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
    owner_->SetCursorControlId(0);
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
    if (e->button() == Qt::LeftButton) owner_->OnLButtonDown(f, p.x(), p.y());
    if (e->button() == Qt::RightButton) owner_->OnRButtonDown(f, p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!owner_) return;
    QPoint p = e->position().toPoint();
    unsigned f = MouseFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton) owner_->OnLButtonUp(f, p.x(), p.y());
    if (e->button() == Qt::RightButton) owner_->OnRButtonUp(f, p.x(), p.y());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (!owner_) return;
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
      owner_->OnLButtonDblClk(MouseFlags(e->buttons(), e->modifiers()), p.x(), p.y());
  }
  void timerEvent(QTimerEvent* e) override {
    if (!owner_) return;
    int id = owner_->TimerIdFor(e->timerId());
    if (id >= 0) owner_->OnTimer(id);
  }
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (!owner_) return false;
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
      // The pointer came or moves over a control: the set-cursor moment
      // names it (the control gets the move itself).
      for (QObject* o = obj; o && o != this; o = o->parent()) {
        if (auto* c = dynamic_cast<VControl*>(VWindow::FromWidget(qobject_cast<QWidget*>(o)))) {
          owner_->SetCursorControlId(c->Id());
          owner_->OnSetCursor();
          break;
        }
      }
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
            if (c->Kind() == ControlKind::Edit && (fl & CF_MULTILINE) && (fl & CF_WANTRETURN)) return false;
            // Ctrl+Enter breaks the line in any multi-line edit, as the
            // system's edit control does, so lines can be typed where Enter
            // belongs to the default button.
            if (c->Kind() == ControlKind::Edit && (fl & CF_MULTILINE) &&
                (k->modifiers() & Qt::ControlModifier)) {
              if (auto* pe = qobject_cast<QPlainTextEdit*>(o); pe && !pe->isReadOnly()) {
                pe->insertPlainText(QStringLiteral("\n"));
                return true;
              }
            }
            break;
          }
        }
        owner_->PressEnter();
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        if (auto* combo = qobject_cast<QComboBox*>(obj); combo && combo->view()->isVisible()) return false;
        owner_->PressEscape();
        return true;
      }
    }
    return false;
  }

 private:
  VDialog* owner_;
};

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
      if (c.brush == VControlColors::Solid) brush = QBrush(QCol(c.brushColor));
      else if (c.brush == VControlColors::Pattern && !c.pattern.IsNull()) brush = QBrush(c.pattern.Image());
      else if (c.useBkColor) brush = QBrush(QCol(c.bkColor));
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
    if (hasFocus()) dc.DrawFocusRect({kFocusInset, kFocusInset, width() - kFocusInset, height() - kFocusInset});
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
    option.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit_) : 0;
    QRect text = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
    QMargins m = edit_->textMargins();
    // QLineEdit keeps a two-pixel margin on each side of its text.
    int room = text.width() - m.left() - m.right() - 4;
    return edit_->fontMetrics().horizontalAdvance(input) <= room ? Acceptable : Invalid;
  }

 private:
  QLineEdit* edit_;
};

class FocusWatcher : public QObject {
 public:
  explicit FocusWatcher(VControl* c) : control_(c) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // A popup (a combo box's list, a context menu) takes the keyboard for a
    // moment without the control losing its focus.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      if (static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) return false;
      if (e->type() == QEvent::FocusOut && QApplication::activePopupWidget()) return false;
      control_->HandleWidgetFocus(e->type() == QEvent::FocusIn);
    }
    return false;
  }

 private:
  VControl* control_;
};

}  // namespace

// ---- VWindow -------------------------------------------------------------------------

VWindow::VWindow() = default;

VWindow::~VWindow() {
  if (widget_) {
    QWidget* w = widget_;
    widget_ = nullptr;
    w->setProperty(kOwnerProperty, QVariant());
    if (auto* d = dynamic_cast<DialogWidget*>(w)) d->Release();
    if (auto* f = dynamic_cast<FrameWidget*>(w)) f->Release();
    delete w;
  }
  delete guard_;
}

void VWindow::AttachWidget(QWidget* w) {
  widget_ = w;
  if (w) w->setProperty(kOwnerProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
}

void VWindow::WidgetGone() {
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
  for (const auto& t : timers_)
    if (t.second == layerTimer) return t.first;
  return -1;
}

bool VWindow::IsWindow() const { return widget_ != nullptr; }

void VWindow::SetWindowText(const std::string& text) {
  if (widget_) widget_->setWindowTitle(QStr(text));
}

std::string VWindow::GetWindowText() const { return widget_ ? FromQStr(widget_->windowTitle()) : std::string(); }

void VWindow::ShowWindow(int sw) {
  if (!widget_) return;
  if (sw == SW_HIDE) {
    widget_->hide();
  } else {
    widget_->show();
    if (widget_->isWindow()) widget_->raise();
  }
}

bool VWindow::IsWindowVisible() const { return widget_ && !widget_->isHidden(); }

void VWindow::EnableWindow(bool enable) {
  if (widget_) widget_->setEnabled(enable);
}

bool VWindow::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }

void VWindow::SetFocus() {
  if (!widget_) return;
  if (widget_->isWindow()) widget_->activateWindow();
  widget_->setFocus(Qt::OtherFocusReason);
}

bool VWindow::HasFocus() const { return widget_ && widget_->hasFocus(); }

VRect VWindow::GetClientRect() const {
  if (!widget_) return {};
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
  widget_->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void VWindow::Invalidate() {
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
  if (widget_ && widget_->isVisible()) widget_->repaint();
}

namespace {
bool g_manualTimers = false;
}

void SetManualTimersForTests(bool manual) { g_manualTimers = manual; }

void VWindow::SetTimer(int id, int milliseconds) {
  if (!widget_) return;
  KillTimer(id);
  timerPeriods_[id] = milliseconds;
  if (g_manualTimers) {
    timers_[id] = 0;
    return;
  }
  int t = widget_->startTimer(std::max(1, milliseconds));
  if (t) timers_[id] = t;
}

void VWindow::KillTimer(int id) {
  timerPeriods_.erase(id);
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (widget_ && it->second) widget_->killTimer(it->second);
  timers_.erase(it);
}

bool VWindow::HasTimer(int id) const { return timers_.count(id) != 0; }

int VWindow::TimerPeriod(int id) const {
  auto it = timerPeriods_.find(id);
  return it == timerPeriods_.end() ? 0 : it->second;
}

void VWindow::DestroyWindow() {
  if (widget_) DestroyImpl();
}

void VWindow::DestroyImpl() {
  QWidget* w = widget_;
  widget_ = nullptr;
  timers_.clear();
  timerPeriods_.clear();
  w->setProperty(kOwnerProperty, QVariant());
  w->hide();
  w->deleteLater();
}

VPoint VWindow::ScreenToClient(VPoint p) const {
  if (!widget_) return p;
  QPoint q = widget_->mapFromGlobal(QPoint(p.x, p.y));
  return {q.x(), q.y()};
}

VPoint VWindow::ClientToScreen(VPoint p) const {
  if (!widget_) return p;
  QPoint q = widget_->mapToGlobal(QPoint(p.x, p.y));
  return {q.x(), q.y()};
}

void VWindow::OnTimer(int) {}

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
      Qt::Alignment a = (fl & CF_CENTER) ? Qt::AlignHCenter : (fl & CF_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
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
        auto* e = new QLineEdit(parent);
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
      if (fl & CF_USETABSTOPS) l->setItemDelegate(new TabStopDelegate(kDefaultTabStopPixels, l));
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
      c->setInsertPolicy(QComboBox::NoInsert);
      c->setMaxVisibleItems(std::max(3, r.Height() / 16));
      QObject::connect(c, &QComboBox::currentIndexChanged, [this](int i) { HandleWidgetSelection(i); });
      if (c->lineEdit())
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, [this] { Notify(NOTIFY_COMBO_EDITCHANGE); });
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
    if (fl & CF_TABSTOP) w->setFocusPolicy(Qt::StrongFocus);
    else w->setFocusPolicy(tpl_.kind == ControlKind::OwnerButton ? Qt::NoFocus : Qt::ClickFocus);
  }
  // Moves over the control reach the dialog's event filter (set-cursor).
  w->setMouseTracking(true);
  for (QWidget* child : w->findChildren<QWidget*>()) child->setMouseTracking(true);
  AttachWidget(w);
  guard_ = new FocusWatcher(this);
  w->installEventFilter(guard_);
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) c->lineEdit()->installEventFilter(guard_);
  if (fl & CF_DISABLED) w->setEnabled(false);
  if (fl & CF_HIDDEN) w->hide();
  else w->show();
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
        indicator = style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                          &option, b);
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

void VControl::Notify(int code) {
  if (suppressNotify_ > 0 || !dialog_) return;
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
  if (in) dialog_->SetFocusId(tpl_.id);
  else if (dialog_->FocusId() == tpl_.id) dialog_->SetFocusId(0);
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
  if (qobject_cast<QLineEdit*>(widget_)) SetWindowText(FromQStr(BlankLineBreaks(QStr(t))));
  else SetWindowText(t);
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
}

void VControl::UserDropDown() {
  Notify(NOTIFY_DROPDOWN);
  Notify(NOTIFY_CLOSEUP);
}

void VControl::UserPickFromList(int index, bool byKeys) {
  auto* c = qobject_cast<QComboBox*>(widget_);
  if (!c) return;
  c->showPopup();  // raises the drop-down first
  if (index < 0 || index >= c->count()) return;
  QAbstractItemView* view = c->view();
  if (byKeys) {
    auto key = [view](QEvent::Type type, int k) {
      QKeyEvent event(type, k, Qt::NoModifier);
      QApplication::sendEvent(view, &event);
    };
    for (int row = view->currentIndex().row(); row != index; row += index > row ? 1 : -1) {
      const int k = index > row ? Qt::Key_Down : Qt::Key_Up;
      key(QEvent::KeyPress, k);
      key(QEvent::KeyRelease, k);
    }
    // As the system delivers Enter: the shortcut check, then the press.
    key(QEvent::ShortcutOverride, Qt::Key_Return);
    key(QEvent::KeyPress, Qt::Key_Return);
    key(QEvent::KeyRelease, Qt::Key_Return);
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

void VControl::UserTypeKeys(const std::string& text) {
  if (!widget_) return;
  QWidget* target = widget_;
  if (auto* c = qobject_cast<QComboBox*>(widget_); c && c->lineEdit()) target = c->lineEdit();
  for (char ch : text) {
    QString one = QStr(std::string(1, ch));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
    QApplication::sendEvent(target, &release);
  }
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
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) return FromQStr(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) return FromEditDisplay(e->toPlainText());
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return FromQStr(c->currentText());
  return text_;
}

void VControl::SetReadOnly(bool readOnly) {
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) e->setReadOnly(readOnly);
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) e->setReadOnly(readOnly);
}

void VControl::SetTabStopWidth(int pixels) {
  const int distance = pixels > 0 ? pixels : kDefaultTabStopPixels;
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) e->setTabStopDistance(distance);
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) {
      d->distance = distance;
      l->viewport()->update();
    }
}

void VControl::SetTabStops(const std::vector<int>& pixelsFromLeft) {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) {
      d->stops = pixelsFromLeft;
      l->viewport()->update();
    }
}

std::vector<int> VControl::TabStops() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) return d->stops;
  return {};
}

int VControl::TabStopWidth() const {
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_))
    return static_cast<int>(e->tabStopDistance() + 0.5);
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (auto* d = dynamic_cast<TabStopDelegate*>(l->itemDelegate())) return d->distance;
  return 0;
}

void VControl::SetSel(int start, int end) {
  if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
    if (start < 0) {
      e->deselect();
    } else if (start == end) {
      e->deselect();
      e->setCursorPosition(start);
    } else {
      e->setSelection(start, (end < 0 ? static_cast<int>(e->text().size()) : end) - start);
    }
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
    QTextCursor c = e->textCursor();
    if (start < 0) {
      c.clearSelection();
    } else {
      c.setPosition(start);
      c.setPosition(end < 0 ? e->document()->characterCount() - 1 : end, QTextCursor::KeepAnchor);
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

int VControl::SortedIndexFor(const std::string& text) const {
  int n = GetCount();
  std::string key = Lower(text);
  for (int i = 0; i < n; ++i)
    if (Lower(GetItemText(i)) > key) return i;
  return n;
}

int VControl::AddString(const std::string& text) {
  int at = (tpl_.flags & CF_SORT) ? SortedIndexFor(text) : GetCount();
  return InsertString(at, text);
}

int VControl::InsertString(int index, const std::string& text) {
  ++suppressNotify_;
  int result = -1;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index < 0 || index > l->count()) index = l->count();
    l->insertItem(index, QStr(text));
    result = index;
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    QString keep = c->currentText();
    if (index < 0 || index > c->count()) index = c->count();
    bool hadNone = c->currentIndex() < 0;
    c->insertItem(index, QStr(text));
    if (hadNone) {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(keep);
    }
    result = index;
  }
  --suppressNotify_;
  return result;
}

int VControl::DeleteString(int index) {
  ++suppressNotify_;
  int result = -1;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index >= 0 && index < l->count()) {
      delete l->takeItem(index);
      result = l->count();
    }
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index >= 0 && index < c->count()) {
      c->removeItem(index);
      result = c->count();
    }
  }
  --suppressNotify_;
  return result;
}

void VControl::ResetContent() {
  ++suppressNotify_;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) l->clear();
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    c->clear();
    if (c->isEditable()) c->setEditText(QString());
  }
  --suppressNotify_;
}

int VControl::GetCount() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_)) return l->count();
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return c->count();
  return -1;
}

int VControl::GetCurSel() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    auto sel = l->selectedItems();
    return sel.isEmpty() ? -1 : l->row(sel.first());
  }
  if (auto* c = qobject_cast<QComboBox*>(widget_)) return c->currentIndex();
  return -1;
}

int VControl::SetCurSel(int index) {
  ++suppressNotify_;
  int result = -1;
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    if (index >= 0 && index < l->count()) {
      l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
      l->scrollToItem(l->item(index));
      result = index;
    } else {
      l->clearSelection();
      l->setCurrentRow(-1);
    }
  } else if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (index >= 0 && index < c->count()) {
      c->setCurrentIndex(index);
      result = index;
    } else {
      c->setCurrentIndex(-1);
      if (c->isEditable()) c->setEditText(QString());
    }
  }
  --suppressNotify_;
  return result;
}

bool VControl::GetItemSel(int index) const {
  auto* l = qobject_cast<QListWidget*>(widget_);
  return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

int VControl::SetItemSel(int index, bool select) {
  auto* l = qobject_cast<QListWidget*>(widget_);
  if (!l || index < -1 || index >= l->count()) return -1;
  ++suppressNotify_;
  if (index == -1) {
    if (select)
      l->selectAll();
    else
      l->clearSelection();
  } else {
    l->item(index)->setSelected(select);
  }
  --suppressNotify_;
  return 0;
}

int VControl::GetSelCount() const {
  auto* l = qobject_cast<QListWidget*>(widget_);
  return l ? static_cast<int>(l->selectedItems().size()) : -1;
}

std::string VControl::GetItemText(int index) const {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    return index >= 0 && index < l->count() ? FromQStr(l->item(index)->text()) : std::string();
  if (auto* c = qobject_cast<QComboBox*>(widget_))
    return index >= 0 && index < c->count() ? FromQStr(c->itemText(index)) : std::string();
  return std::string();
}

// The first entry after startAfter, wrapping round once, whose lower-case
// text passes match; -1 when none does.
template <class Match>
static int FindItem(const VControl& c, int startAfter, Match match) {
  int n = c.GetCount();
  if (n <= 0) return -1;
  int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (match(Lower(c.GetItemText(i)))) return i;
  }
  return -1;
}

int VControl::FindString(int startAfter, const std::string& prefix) const {
  std::string p = Lower(prefix);
  return FindItem(*this, startAfter, [&p](const std::string& item) { return item.compare(0, p.size(), p) == 0; });
}

int VControl::FindStringExact(int startAfter, const std::string& text) const {
  std::string t = Lower(text);
  return FindItem(*this, startAfter, [&t](const std::string& item) { return item == t; });
}

int VControl::SelectString(int startAfter, const std::string& prefix) {
  int i = FindString(startAfter, prefix);
  if (i >= 0) SetCurSel(i);
  return i;
}

int VControl::GetTopIndex() const {
  if (auto* l = qobject_cast<QListWidget*>(widget_)) {
    QListWidgetItem* it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
  }
  return 0;
}

void VControl::SetTopIndex(int index) {
  if (auto* l = qobject_cast<QListWidget*>(widget_))
    if (index >= 0 && index < l->count()) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

void VControl::ShowDropDown(bool show) {
  if (auto* c = qobject_cast<QComboBox*>(widget_)) {
    if (show) c->showPopup();
    else c->hidePopup();
  }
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

bool VControl::IsDefaultButton() const {
  return dialog_ && tpl_.kind == ControlKind::PushButton && dialog_->GetDefaultId() == tpl_.id;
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

// ---- VDialog -------------------------------------------------------------------------------

VDialog::VDialog() = default;

VDialog::~VDialog() {
  if (widget_) {
    destroying_ = true;
    OnControlsGoing();
    DestroyControls();
  }  // ~VWindow releases and deletes the widget
  g_topDialogs.erase(std::remove(g_topDialogs.begin(), g_topDialogs.end(), this), g_topDialogs.end());
}

void VDialog::SetModalHook(std::function<int(VDialog&)> hook) { g_modalHook = std::move(hook); }

enum { kKindModal = 0, kKindModeless = 1, kKindChild = 2, kKindTest = 3 };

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
  DialogWidget* w;
  if (kind == kKindChild) {
    w = new DialogWidget(this, parentWidget, Qt::Widget);
  } else {
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (tpl_->sysmenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w = new DialogWidget(this, parentWidget, f);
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
    order_.push_back(c.get());
    byId_[ct.id] = c.get();
    owned_.push_back(std::move(c));
  }
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) (*it)->Widget()->raise();
  QWidget* prev = nullptr;
  for (VControl* c : order_) {
    QWidget* cw = c->Widget();
    cw->installEventFilter(w);
    for (QWidget* child : cw->findChildren<QWidget*>()) child->installEventFilter(w);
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

void VDialog::DestroyControls() {
  byId_.clear();
  order_.clear();
  owned_.clear();
  focusId_ = 0;
}

static void FocusFirst(VDialog* d) {
  for (VControl* c : d->Controls()) {
    QWidget* w = c->Widget();
    if (w && !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      c->UserFocus();
      return;
    }
  }
}

int VDialog::DoModal(const std::string& templateName, VWindow* parent) {
  if (!Build(templateName, parent, kKindModal)) return -1;
  modal_ = true;
  int focus = OnInitDialog();
  if (!ended_ && focus) FocusFirst(this);
  if (!ended_ && g_modalHook) {
    int answer = g_modalHook(*this);
    if (!ended_) result_ = answer;
    ended_ = true;
  }
  if (!ended_ && widget_) {
    widget_->setWindowModality(Qt::ApplicationModal);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
    QEventLoop loop;
    loop_ = &loop;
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
  OnInitDialog();
  return true;
}

bool VDialog::CreateForTest(const std::string& templateName, VWindow* parent) {
  if (!Build(templateName, parent, kKindTest)) return false;
  modal_ = true;
  int focus = OnInitDialog();
  if (!ended_ && focus && widget_) FocusFirst(this);
  return true;
}

void VDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (loop_) static_cast<QEventLoop*>(loop_)->exit(result);
  if (widget_ && widget_->isWindow()) widget_->hide();
}

void VDialog::DestroyImpl() {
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
  for (VDialog* d : owned)
    if (std::find(g_topDialogs.begin(), g_topDialogs.end(), d) != g_topDialogs.end()) d->DestroyWindow();
  OnDestroy();
  OnControlsGoing();
  DestroyControls();
  if (auto* d = dynamic_cast<DialogWidget*>(widget_)) d->Release();
  VWindow::DestroyImpl();
  g_topDialogs.erase(std::remove(g_topDialogs.begin(), g_topDialogs.end(), this), g_topDialogs.end());
  destroying_ = false;
  PostNcDestroy();  // may delete this
}

VControl* VDialog::GetDlgItem(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void VDialog::SetDlgItemText(int id, const std::string& text) {
  if (VControl* c = GetDlgItem(id)) c->SetWindowText(text);
}

std::string VDialog::GetDlgItemText(int id) const {
  VControl* c = GetDlgItem(id);
  return c ? c->GetWindowText() : std::string();
}

void VDialog::CheckDlgButton(int id, int state) {
  if (VControl* c = GetDlgItem(id)) c->SetCheck(state);
}

int VDialog::IsDlgButtonChecked(int id) const {
  VControl* c = GetDlgItem(id);
  return c ? c->GetCheck() : 0;
}

void VDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (VControl* c : order_)
    if (c->Id() >= firstId && c->Id() <= lastId) c->SetCheck(c->Id() == checkId ? 1 : 0);
}

int VDialog::GetDefaultId() const {
  for (VControl* c : order_)
    if (c->Kind() == ControlKind::PushButton && (c->Template().flags & CF_DEFAULT)) return c->Id();
  return 0;
}

void VDialog::SetBackgroundColor(ColorRef c) {
  hasBackground_ = true;
  background_ = c;
  if (widget_) widget_->update();
}

void VDialog::GotoDlgCtrl(int id) {
  if (VControl* c = GetDlgItem(id)) c->UserFocus();
}

void VDialog::SetFocusId(int id) {
  if (id == focusId_) return;
  int old = focusId_;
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

void VDialog::OnCommand(int id, int code) {
  if (code != NOTIFY_CLICKED) return;
  if (id == IDOK) {
    OnOK();
    return;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return;
  }
  RouteApplicationCommand(id);
}

void VDialog::OnOK() {
  if (childForm_) return;
  if (modal_) EndDialog(IDOK);
  else DestroyWindow();
}

void VDialog::OnCancel() {
  if (childForm_) return;
  if (modal_) EndDialog(IDCANCEL);
  else DestroyWindow();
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
void VDialog::OnClose() { OnCommand(IDCANCEL, NOTIFY_CLICKED); }
void VDialog::OnDestroy() {}
void VDialog::OnSetFocus() {}
void VDialog::PostNcDestroy() {}

void VDialog::PressEnter() {
  VControl* f = GetDlgItem(focusId_);
  if (f && f->Kind() == ControlKind::PushButton && f->IsWindowEnabled()) {
    OnCommand(f->Id(), NOTIFY_CLICKED);
    return;
  }
  int def = GetDefaultId();
  if (def) {
    VControl* d = GetDlgItem(def);
    if (!d || d->IsWindowEnabled()) OnCommand(def, NOTIFY_CLICKED);
    return;
  }
  OnCommand(IDOK, NOTIFY_CLICKED);
}

void VDialog::PressEscape() { OnCommand(IDCANCEL, NOTIFY_CLICKED); }

void VDialog::UserMouseMove(int x, int y, unsigned flags) {
  if (!widget_) return;
  Qt::MouseButtons buttons;
  if (flags & MK_LBUTTON) buttons |= Qt::LeftButton;
  if (flags & MK_RBUTTON) buttons |= Qt::RightButton;
  const QPointF at(x, y);
  QMouseEvent move(QEvent::MouseMove, at, widget_->mapToGlobal(at), Qt::NoButton, buttons,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(widget_, &move);
}

void VDialog::DrawFocusRectOnWindow(const VRect& r) {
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

bool VDialog::TakeOverlayOnly() {
  const bool only = overlayOnly_;
  overlayOnly_ = false;
  return only;
}

void VDialog::PaintInto(VDC& dc) {
  VRect r = GetClientRect();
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
  out.Image() = shot;
  return out;
}

// ---- VMainFrame ------------------------------------------------------------------------------

VMainFrame::VMainFrame() = default;

VMainFrame::~VMainFrame() {
  if (GetMainFrame() == this) SetMainFrame(nullptr);
}

bool VMainFrame::Create(const std::string& title, const std::string& iconName, const MenuTemplate* menu) {
  EnsureApplication();
  if (widget_) return false;
  auto* w = new FrameWidget(this);
  w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  w->setWindowTitle(QStr(title));
  VBitmap icon;
  if (!iconName.empty() && VBitmap::LoadIconResource(iconName, &icon))
    w->setWindowIcon(QIcon(QPixmap::fromImage(icon.Image())));
  AttachWidget(w);
  SetMainFrame(this);
  if (menu) SetMenu(menu);
  OnCreate();
  FitToClient();
  return true;
}

void VMainFrame::Show() {
  if (!widget_) return;
  widget_->show();
  widget_->activateWindow();
  OnSetFocus();
}

bool VMainFrame::SetMenu(const MenuTemplate* menu) {
  if (!menu || !widget_) return false;
  auto* mw = static_cast<QMainWindow*>(widget_);
  auto* bar = new QMenuBar(mw);
  std::function<void(QMenu*, const std::vector<MenuItemTemplate>&)> fill = [&](QMenu* m,
                                                                               const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& it : items) {
      if (it.kind == MenuItemTemplate::Separator) {
        m->addSeparator();
      } else if (it.kind == MenuItemTemplate::Popup) {
        fill(m->addMenu(QStr(it.text)), it.children);
      } else {
        int id = it.id;
        QAction* a = m->addAction(QStr(it.text));
        QObject::connect(a, &QAction::triggered, [this, id] { OnCommand(id); });
      }
    }
  };
  for (const MenuItemTemplate& top : menu->popups) {
    if (top.kind == MenuItemTemplate::Popup) {
      fill(bar->addMenu(QStr(top.text)), top.children);
    } else if (top.kind == MenuItemTemplate::Item) {
      int id = top.id;
      QAction* a = bar->addAction(QStr(top.text));
      QObject::connect(a, &QAction::triggered, [this, id] { OnCommand(id); });
    }
  }
  mw->setMenuBar(bar);  // deletes the previous bar
  menu_ = menu;
  FitToClient();
  return true;
}

std::vector<std::string> VMainFrame::MenuBarTexts() const {
  std::vector<std::string> out;
  if (!menu_) return out;
  for (const MenuItemTemplate& p : menu_->popups) out.push_back(p.text);
  return out;
}

void VMainFrame::SetClientForm(VDialog* form) {
  if (!widget_) return;
  auto* mw = static_cast<QMainWindow*>(widget_);
  if (QWidget* old = mw->centralWidget(); old && (!form || old != form->Widget())) {
    mw->takeCentralWidget();
    old->hide();
  }
  client_ = form;
  if (form && form->Widget()) mw->setCentralWidget(form->Widget());
  FitToClient();
}

void VMainFrame::FitToClient() {
  if (!widget_) return;
  auto* mw = static_cast<QMainWindow*>(widget_);
  QWidget* c = mw->centralWidget();
  if (!c) return;
  int menuHeight = mw->menuWidget() ? mw->menuWidget()->sizeHint().height() : 0;
  mw->setFixedSize(c->width(), c->height() + menuHeight);
}

void VMainFrame::OnCreate() {}

void VMainFrame::OnCommand(int id) {
  if (client_ && client_->IsWindow()) {
    client_->OnCommand(id, NOTIFY_CLICKED);
    return;
  }
  RouteApplicationCommand(id);
}

void VMainFrame::OnSetFocus() {
  if (client_ && client_->IsWindow()) {
    client_->SetFocus();
    client_->OnSetFocus();
  }
}

void VMainFrame::OnClose() { DestroyWindow(); }

void VMainFrame::OnDestroy() { QuitMessageLoop(0); }

void VMainFrame::TriggerMenuCommand(int id) { OnCommand(id); }

void VMainFrame::DestroyImpl() {
  OnDestroy();
  if (client_) {
    VDialog* c = client_;
    client_ = nullptr;
    c->DestroyWindow();
  }
  if (auto* f = dynamic_cast<FrameWidget*>(widget_)) f->Release();
  VWindow::DestroyImpl();
}

// ---- Active window ---------------------------------------------------------------------------

VWindow* GetActiveWindowObject() {
  EnsureApplication();
  if (QWidget* a = QApplication::activeWindow())
    if (VWindow* w = VWindow::FromWidget(a)) return w;
  for (auto it = g_topDialogs.rbegin(); it != g_topDialogs.rend(); ++it)
    if ((*it)->IsWindow() && !(*it)->Ended()) return *it;
  return GetMainFrame();
}
