// Layer-internal helpers shared by the platform's source files. Not for
// tool code.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include <cctype>
#include <string>

#include "platform/codec.h"
#include "platform/types.h"

inline QString QStr(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252).c_str()); }
inline std::string FromQStr(const QString& s) { return Utf8ToCp1252(s.toUtf8().toStdString()); }
class QWidget;
// The text an edit or combo holds as the user typed it (a multi-line
// edit's lines ending in CR LF, as read); false for other widgets.
bool TypedWidgetText(const QWidget* widget, QString* text);
// text (Windows-1252) in UTF-8, where a run of it quotes what the user
// typed into field (an edit or a combo) with the characters typed in place
// of the "?" that Windows-1252 made of those it has no byte for: the whole
// typing, the typing without its blanks, or one of its words standing
// apart, each whole or its first 20 characters or more. Runs without a lost
// character are the same either way, and so is all of text without such a
// field (null, or another kind of widget).
std::string ShowQuotingField(const std::string& text, const QWidget* field);
inline QColor QCol(ColorRef c) { return QColor(RgbRed(c), RgbGreen(c), RgbBlue(c)); }
// ASCII lower case, for face names and list lookups that ignore case.
inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct VFontSpec;
// The Qt font of a font request, the same for controls and drawing.
// Painted drawing uses it unsmoothed, so fills and masks meet exact pixels.
QFont LayerFont(const VFontSpec& font);
// The same font for the text of controls: smoothed like the desktop's text
// (the fixed-pitch system face excepted).
QFont ControlFont(const VFontSpec& font);

// Qt's AVX2 fill returns with the upper halves of the vector registers in
// use, which every SSE instruction of ours then pays for (vectorstate.cpp).
void ClearUpperVectorState();
// Clears that state when the scope ends: the first statement of a layer
// function that paints through Qt and returns to our code.
struct CleanVectorsOnReturn {
  CleanVectorsOnReturn() = default;
  CleanVectorsOnReturn(const CleanVectorsOnReturn&) = delete;
  CleanVectorsOnReturn& operator=(const CleanVectorsOnReturn&) = delete;
  ~CleanVectorsOnReturn() { ClearUpperVectorState(); }
};

// The painter's composition mode of a block transfer's raster operation.
QPainter::CompositionMode CompositionModeFor(uint32_t rop);

// Paint bracket: message boxes asked for inside are queued.
void PlatformBeginPaint();
void PlatformEndPaint();

// The property by which a widget names the layer window that owns it.
inline constexpr char kOwnerProperty[] = "valdroWindow";

class QAbstractItemDelegate;
class QObject;
class QWidget;
class VDialog;
class VMainFrame;
// The widgets behind dialogs and the main frame: they hand their events
// (keys, mouse, set-cursor, close, timers) to their owner until released.
QWidget* NewDialogWidget(VDialog* owner, QWidget* parent, Qt::WindowFlags flags);
QWidget* NewFrameWidget(VMainFrame* owner);
// Cuts a dialog's or the frame's widget loose from its owner, so that its
// going no longer reaches the owner.
void ReleaseWindowWidget(QWidget* w);

// What a headless platform (offscreen, minimal) says it cannot do at all:
// raise a window, grab the keyboard, take a window's size hints. A combo's
// list dropping down, a real message box fixing its size and the main frame
// laying itself out as it shows make Qt say it each time: lines that tell
// nothing about our code and bury the output of the tests. While a guard
// lives, under a headless platform, exactly those sentences are dropped;
// every other message goes on to the handler that was installed, and on a
// screen nothing changes. Guards may nest.
class HeadlessWarningsDropped {
 public:
  HeadlessWarningsDropped();
  ~HeadlessWarningsDropped();
  HeadlessWarningsDropped(const HeadlessWarningsDropped&) = delete;
  HeadlessWarningsDropped& operator=(const HeadlessWarningsDropped&) = delete;

 private:
  bool active_;
};

// Brings a window to the top of the others. A headless platform has no
// stacking to change and warns on every call, which would bury the
// messages that matter in the tests' output.
void RaiseWindow(QWidget* w);

// Tab stops of multi-line edits and of lists that use them: every 32
// dialog units, as the dialog manager's controls have them.
inline const int kDefaultTabStopPixels = DialogUnitsToPixelsX(32);
// Draws a list's lines with their tabs expanded to the list's tab stops,
// every kDefaultTabStopPixels until the list is given others.
QAbstractItemDelegate* NewTabStopDelegate(QObject* parent);
