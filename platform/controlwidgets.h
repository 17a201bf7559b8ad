// Layer-internal: the widgets behind static texts and group boxes, which
// the control code makes (control.cpp) and sets its texts into
// (controltext.cpp). Not for tool code.
#pragma once

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/internal.h"
#include "platform/window.h"

// A static's text as shown: "&&" is one '&', a single '&' marks a mnemonic.
QString StaticDisplay(const std::string& text, bool noPrefix);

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
