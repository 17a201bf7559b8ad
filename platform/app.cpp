/*
 * Sets up the Qt application and the services every window shares: the C numeric locale, F1
 * routing, message boxes, cursors, clipboard, printing, file dialogs and opening with the desktop.
 * Each public entry first calls EnsureApplication, so the layer works without InitApplication, for
 * example in tests. File-scope globals hold the state the calls share: the command handler, the
 * main frame, the test hooks, the message-box log, the paint depth, the cursor shape and the beep
 * count. Message boxes take one path through ShowCall, which defers boxes asked for during a
 * paint, logs every call, then answers by the hook, a headless default or a real QMessageBox.
 */
#include "platform/app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/elements.h"
#include "platform/internal.h"
#include "platform/window.h"

namespace {

// Commands no window handled end here; while it is empty RouteApplicationCommand answers false.
std::function<bool(int)> g_commandHandler;
VMainFrame* g_mainFrame = nullptr;
std::function<int(const MessageBoxCall&)> g_messageBoxHook;
std::vector<MessageBoxCall> g_messageBoxLog;
bool g_realMessageBoxes = false;
// Paint nesting depth, raised and lowered by PlatformBeginPaint/PlatformEndPaint; above zero,
// message boxes are deferred.
int g_painting = 0;
// The last shape asked for, which CurrentCursorShape reports even after Arrow has cleared Qt's
// override cursors.
VCursor g_cursor = VCursor::Arrow;
std::function<bool(const std::string&, std::string*)> g_fileDialogHook;
std::function<PrintOutcome(const VBitmap&, const std::string&)> g_printHook;
std::function<void(int)> g_waitHook;
int g_beeps = 0;

// QApplication's construction can reset the C locale from the environment, so this runs after it
// and again before exec; the C library and QLocale both then read and write numbers with '.' as
// the decimal point.
void HoldCNumericLocale() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());
}

// The low nibble picks the button set and MB_DEFBUTTON2 the second button:
// MB_YESNOCANCEL|MB_DEFBUTTON2 gives IDNO, MB_OKCANCEL alone gives IDOK, and any other set gives
// IDOK.
int DefaultAnswer(unsigned flags) {
  switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return (flags & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_OKCANCEL: return (flags & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
    default: return IDOK;
  }
}

// The width a box needs for its caption in a bold title font, beside the
// title bar's icon and buttons.
int MessageBoxCaptionRoom(const std::string& caption, const QFont& font) {
  QFont title = font;
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(QStr(caption)) + 160;
}

// The icon comes from the 0xF0 bits and the buttons from the 0x0F bits; the clicked Qt button is
// mapped back to the IDOK/IDCANCEL/IDYES/IDNO answer that callers test.
int ShowRealBox(VWindow* owner, const MessageBoxCall& call) {
  QWidget* parent = owner ? owner->Widget() : nullptr;
  QMessageBox box(parent);
  box.setWindowTitle(QStr(call.caption));
  box.setText(QString::fromStdString(call.shown));
  switch (call.flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // Each Qt button paired with its answer, in box order, so that index 1 is the second button
  // MB_DEFBUTTON2 asks for.
  struct B {
    QMessageBox::StandardButton b;
    int answer;
  };
  std::vector<B> buttons;
  auto add = [&buttons](QMessageBox::StandardButton b, int answer) { buttons.push_back(B{b, answer}); };
  switch (call.flags & 0xF) {
    case MB_OKCANCEL:
      add(QMessageBox::Ok, IDOK);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    case MB_YESNOCANCEL:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      add(QMessageBox::Cancel, IDCANCEL);
      break;
    case MB_YESNO:
      add(QMessageBox::Yes, IDYES);
      add(QMessageBox::No, IDNO);
      break;
    default: add(QMessageBox::Ok, IDOK); break;
  }
  QMessageBox::StandardButtons set;
  for (const B& b : buttons) set |= b.b;
  box.setStandardButtons(set);
  // The buttons speak the language the texts are chosen in; the English
  // face keeps the desktop's own texts.
  if (g_LanguageCode == kLanguageNorwegian) {
    static const struct {
      QMessageBox::StandardButton b;
      const char* text;
    } kNorwegian[] = {{QMessageBox::Yes, "&Ja"},
                      {QMessageBox::No, "&Nei"},
                      {QMessageBox::Ok, "OK"},
                      {QMessageBox::Cancel, "Avbryt"}};
    for (const auto& n : kNorwegian)
      if (QAbstractButton* button = box.button(n.b)) button->setText(QString::fromLatin1(n.text));
  }
  // The second button is Cancel for MB_OKCANCEL and No for the Yes/No sets; with one button the
  // flag is ignored.
  if ((call.flags & MB_DEFBUTTON2) && buttons.size() > 1) box.setDefaultButton(buttons[1].b);
  // A short text makes a narrow box, whose title bar would then show its
  // caption cut to "...": keep room for the caption beside the title bar's
  // icon and buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(MessageBoxCaptionRoom(call.caption, box.font()), 0, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  {
    // The guard lives only while the box runs, so warnings from the rest of the program still
    // reach the handler.
    const HeadlessWarningsDropped quiet;  // the box fixes its size as it shows
    box.exec();
  }
  QAbstractButton* clicked = box.clickedButton();
  for (const B& b : buttons)
    if (clicked == box.button(b.b)) return b.answer;
  // Closed without a button: Cancel when there is one, else the only answer.
  for (const B& b : buttons)
    if (b.answer == IDCANCEL) return IDCANCEL;
  // With no Cancel button, a lone OK answers IDOK and Yes/No answers IDNO.
  return buttons.size() == 1 ? IDOK : IDNO;
}

// Turns a "desc|pattern|desc|pattern" filter into Qt's form: "Data files (*.dat)|*.dat|All files
// (*.*)|*.*" becomes "Data files (*.dat);;All files (*.*)". Any bracket text in the description is
// dropped and rebuilt from the pattern, ';' between patterns becomes a space, and a description
// with no pattern after it is left out.
QString QtFilter(const std::string& filter) {
  QStringList parts = QStr(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    QString pat = parts[i + 1];
    pat.replace(';', ' ');
    if (desc.contains('(')) desc = desc.left(desc.indexOf('(')).trimmed();
    out << desc + " (" + pat + ")";
  }
  return out.join(";;");
}

// F1 anywhere in the program sends the help command to the window it was
// pressed in: a dialog or the main window gets it as a command (and passes it
// on to the application when it has no handler); from a window of the layer
// without a command table (message boxes, file dialogs) it goes to the
// window that owns it, else straight to the application.
class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Only an F1 press with no Shift, Ctrl or Alt is taken. A held key's repeats are swallowed, so
  // holding F1 sends one help command.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_F1 ||
        (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
      return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;  // the widget it goes to next answers
    if (k->isAutoRepeat()) return true;
    // Climbs from the pressed widget's window through the windows of its parents; the first dialog
    // or main frame met gets the command, so a Qt message box reaches the window that owns it.
    for (QWidget* top = w->window(); top;
         top = top->parentWidget() ? top->parentWidget()->window() : nullptr) {
      VWindow* v = VWindow::FromWidget(top);
      if (auto* d = dynamic_cast<VDialog*>(v)) {
        d->OnCommand(ControlIdFromNumber(ID_HELP), NOTIFY_CLICKED);
        return true;
      }
      if (auto* f = dynamic_cast<VMainFrame*>(v)) {
        f->OnCommand(ID_HELP);
        return true;
      }
    }
    RouteApplicationCommand(ID_HELP);
    return true;
  }
};

}  // namespace

// Each begin must be matched by an end, or message boxes stay deferred.
void PlatformBeginPaint() { ++g_painting; }
void PlatformEndPaint() { --g_painting; }

// Only the first call makes the QApplication. Closing the last window does not end the loop, the
// 11-pixel font becomes the default of every widget, and the filter installed on qApp sees key
// presses for every object.
void InitApplication(int& argc, char** argv) {
  if (!QCoreApplication::instance()) {
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    QApplication::setFont(f);
    qApp->installEventFilter(new HelpKeyFilter(qApp));
  }
  HoldCNumericLocale();
}

void EnsureApplication() {
  // Static, because QApplication keeps referring to argc and argv for as long as it exists.
  static int argc = 1;
  static char name[] = "valdro";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) InitApplication(argc, argv);
}

int RunMessageLoop() {
  EnsureApplication();
  HoldCNumericLocale();
  return QApplication::exec();
}

void QuitMessageLoop(int code) { QCoreApplication::exit(code); }

void ProcessPendingEvents() {
  EnsureApplication();
  // Deferred deletions are delivered explicitly before each round, since deleteLater objects are
  // otherwise only removed when control returns to an event loop; events posted during one round
  // are handled by the next, for up to three rounds.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

bool IsHeadless() {
  EnsureApplication();
  QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

namespace {
QtMessageHandler g_handlerBeforeDrop = nullptr;
int g_dropGuards = 0;
// Drops the three warnings the offscreen and minimal platforms print for calls they cannot do;
// every other message goes to the handler that was installed before.
void DropHeadlessWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text == QLatin1String("This plugin does not support raise()") ||
      text == QLatin1String("This plugin does not support grabbing the keyboard") ||
      text == QLatin1String("This plugin does not support propagateSizeHints()"))
    return;
  g_handlerBeforeDrop(type, context, text);  // Qt answers its own default when none was set
}
}  // namespace

// Guards nest: only the first active one installs the filter and only the last one restores the
// previous handler. On a real display a guard does nothing.
HeadlessWarningsDropped::HeadlessWarningsDropped() : active_(IsHeadless()) {
  if (active_ && g_dropGuards++ == 0) g_handlerBeforeDrop = qInstallMessageHandler(DropHeadlessWarnings);
}

HeadlessWarningsDropped::~HeadlessWarningsDropped() {
  if (active_ && --g_dropGuards == 0) qInstallMessageHandler(g_handlerBeforeDrop);
}

void SetApplicationCommandHandler(std::function<bool(int id)> handler) {
  g_commandHandler = std::move(handler);
}

bool RouteApplicationCommand(int id) { return g_commandHandler ? g_commandHandler(id) : false; }

VMainFrame* GetMainFrame() { return g_mainFrame; }

namespace {
VSize g_screenSizeForTests;
}  // namespace

VSize GetScreenSize() {
  // The test size counts only when both sides are positive, so {0, 0} gives the real screen back.
  if (g_screenSizeForTests.cx > 0 && g_screenSizeForTests.cy > 0) return g_screenSizeForTests;
  EnsureApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen the answer is {0, 0}.
  if (!screen) return {};
  QRect r = screen->geometry();
  return {r.width(), r.height()};
}

void SetScreenSizeForTests(VSize size) { g_screenSizeForTests = size; }
void SetMainFrame(VMainFrame* frame) { g_mainFrame = frame; }

namespace {

// The paint check comes before logging, so a deferred box is logged once, when it runs. The
// deferred box has no owner window, and a caller inside a paint gets IDOK whatever the buttons
// are.
int ShowCall(VWindow* owner, const MessageBoxCall& call) {
  EnsureApplication();
  if (g_painting > 0) {
    // Never from inside a paint: the box comes once the paint is over.
    QTimer::singleShot(0, [call] { ShowCall(nullptr, call); });
    return IDOK;
  }
  g_messageBoxLog.push_back(call);
  if (g_messageBoxHook) return g_messageBoxHook(call);
  if (IsHeadless() && !g_realMessageBoxes) {
    std::fprintf(stderr, "[message box] %s: %s\n", Cp1252ToUtf8(call.caption).c_str(), call.shown.c_str());
    return DefaultAnswer(call.flags);
  }
  return ShowRealBox(owner, call);
}

// One way of quoting a typed text: the bytes it was read as, and each
// character as typed, one for each byte.
struct TypedForm {
  // The form's text in Windows-1252, one byte for each typed character.
  std::string bytes;
  // The UTF-8 text of the character behind each byte.
  std::vector<std::string> typed;
  // Whether that character had no Windows-1252 byte and was read as '?'.
  std::vector<bool> lost;
  bool word = false;  // one word of the text, quoted only whole among others
};

// Letters, digits, '?' (the byte a lost character is read as) and every byte from 0x80 up count as
// word characters for word bounds.
bool InWord(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '?' || u >= 0x80;
}

// text in UTF-8, where a run of it that is a form of typedText (see
// ShowQuotingField) is given the characters typed.
std::string ShowQuotesAsTyped(const std::string& text, const QString& typedText) {
  TypedForm whole, unblanked, word;
  std::vector<TypedForm> words;
  auto endWord = [&] {
    if (std::find(word.lost.begin(), word.lost.end(), true) != word.lost.end()) words.push_back(word);
    word = TypedForm{};
    word.word = true;
  };
  // Primes the first word form; the empty form has no lost character, so it is not kept.
  endWord();
  for (char32_t c : typedText.toUcs4()) {
    const std::string utf8 = QString::fromUcs4(&c, 1).toStdString();
    std::vector<char32_t> lost;
    const std::string byte = Utf8ToCp1252(utf8, &lost);
    // A character that is not exactly one Windows-1252 byte makes the byte offsets unusable, so
    // the text is shown without quoting.
    if (byte.size() != 1) return Cp1252ToUtf8(text);
    const bool blank = byte == " " || byte == "\t" || byte == "\r" || byte == "\n";
    for (TypedForm* form : {&whole, &unblanked, &word}) {
      // Only spaces are left out of this form; tabs and line breaks stay.
      if (form == &unblanked && byte == " ") continue;
      if (form == &word && blank) {
        endWord();
        continue;
      }
      form->bytes += byte;
      form->typed.push_back(utf8);
      form->lost.push_back(!lost.empty());
    }
  }
  endWord();
  std::vector<const TypedForm*> forms = {&whole, &unblanked};
  for (const TypedForm& w : words) forms.push_back(&w);
  // A match this long counts even when the text cuts the field short: the first 20 bytes of a
  // 30-character field quote it.
  const std::size_t kShortestCut = 20;
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const TypedForm* best = nullptr;
    std::size_t bestLength = 0;
    for (const TypedForm* form : forms) {
      // A word stands apart in the text: "?2" quotes the typed word "α2",
      // the "?" of "Hva?" quotes nothing.
      if (form->word && at > 0 && InWord(text[at - 1])) continue;
      std::size_t n = 0;
      while (n < form->bytes.size() && at + n < text.size() && text[at + n] == form->bytes[n]) ++n;
      // Example: the field "α-Fe2O3" is read as "?-Fe2O3". In "Ukjent formel ?-Fe2O3." the whole
      // form matches all 7 bytes and holds the lost α, so "α-Fe2O3" is shown in its place.
      bool quoted = n > 0 && (n == form->bytes.size() || n >= kShortestCut);
      if (form->word && n == form->bytes.size() && at + n < text.size() && InWord(text[at + n]))
        quoted = false;
      const auto lostEnd = form->lost.begin() + static_cast<std::ptrdiff_t>(n);
      // A match without a lost character would show the same text, so it is skipped; the longest
      // match wins.
      if (quoted && n > bestLength && std::find(form->lost.begin(), lostEnd, true) != lostEnd) {
        best = form;
        bestLength = n;
      }
    }
    if (!best) {
      shown += Cp1252ToUtf8(text.substr(at, 1));
      ++at;
      continue;
    }
    for (std::size_t k = 0; k < bestLength; ++k) shown += best->typed[k];
    at += bestLength;
  }
  return shown;
}

}  // namespace

// When the field's typed text cannot be had, the text is only converted to UTF-8.
std::string ShowQuotingField(const std::string& text, const QWidget* field) {
  QString typed;
  return TypedWidgetText(field, &typed) ? ShowQuotesAsTyped(text, typed) : Cp1252ToUtf8(text);
}

int ShowMessageBox(VWindow* owner, const std::string& text, const std::string& caption, unsigned flags) {
  return ShowCall(owner, MessageBoxCall{text, caption, flags, Cp1252ToUtf8(text)});
}

int ShowMessageBoxQuotingField(VDialog* dialog, ControlId id, const std::string& text,
                               const std::string& caption, unsigned flags) {
  EnsureApplication();
  VControl* control = dialog ? dialog->GetDlgItem(id) : nullptr;
  return ShowCall(dialog, MessageBoxCall{text, caption, flags,
                                         ShowQuotingField(text, control ? control->Widget() : nullptr)});
}

void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook) { g_messageBoxHook = std::move(hook); }
const std::vector<MessageBoxCall>& MessageBoxLog() { return g_messageBoxLog; }
void ClearMessageBoxLog() { g_messageBoxLog.clear(); }
void SetRealMessageBoxesForTests(bool real) { g_realMessageBoxes = real; }
bool IsPainting() { return g_painting > 0; }

void MessageBeep() {
  EnsureApplication();
  ++g_beeps;
  QApplication::beep();
}

int MessageBeepCount() { return g_beeps; }

// A hook replaces the sleep entirely; zero or a negative count returns at once.
void WaitMilliseconds(int milliseconds) {
  if (g_waitHook) {
    g_waitHook(milliseconds);
    return;
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetWaitHook(std::function<void(int)> hook) { g_waitHook = std::move(hook); }

void SetCursorShape(VCursor c) {
  EnsureApplication();
  g_cursor = c;
  // Arrow pops every override cursor, so the widgets' own cursors show again.
  if (c == VCursor::Arrow) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return;
  }
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (c) {
    case VCursor::Wait: shape = Qt::WaitCursor; break;
    case VCursor::Cross: shape = Qt::CrossCursor; break;
    case VCursor::IBeam: shape = Qt::IBeamCursor; break;
    case VCursor::SizeAll: shape = Qt::SizeAllCursor; break;
    case VCursor::Hand: shape = Qt::PointingHandCursor; break;
    default: break;
  }
  // The override is changed in place rather than pushed, so the stack stays one deep and one Arrow
  // clears it.
  if (QGuiApplication::overrideCursor())
    QGuiApplication::changeOverrideCursor(QCursor(shape));
  else
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

VCursor CurrentCursorShape() { return g_cursor; }

void SetCursorPos(int x, int y) {
  EnsureApplication();
  QCursor::setPos(x, y);
}

VPoint GetCursorPos() {
  EnsureApplication();
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

bool SetClipboardText(const std::string& text) {
  EnsureApplication();
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  cb->setText(QStr(text));
  return true;
}

std::string GetClipboardText() {
  EnsureApplication();
  QClipboard* cb = QGuiApplication::clipboard();
  return cb ? FromQStr(cb->text()) : std::string();
}

bool SetClipboardImage(const VBitmap& image) {
  EnsureApplication();
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb || image.IsNull()) return false;
  cb->setImage(image.Image());
  return true;
}

bool GetClipboardImage(VBitmap* image) {
  EnsureApplication();
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  QImage img = cb->image();
  if (img.isNull()) return false;
  // The copy is made RGB32, which drops alpha; a null image pointer only tests whether an image is
  // there.
  if (image) image->Image() = img.convertToFormat(QImage::Format_RGB32);
  return true;
}

// Fills the page width and keeps proportions when that fits. A picture of 800x600 on 4800x6000
// gives 4800*600/800 = 3600, so 4800x3600. A picture of 600x800 gives 6400, which is taller than
// the page: it becomes 4800x6000 stretched, or with keepProportions 6000*600/800 = 4500, so
// 4500x6000. A width of zero or less fills the whole page; 64-bit products keep large pages from
// overflowing.
VSize PrintedPictureSize(VSize picture, VSize page, bool keepProportions) {
  int w = page.cx;
  int h = page.cy;
  if (picture.cx > 0) {
    const long long proportional = static_cast<long long>(w) * picture.cy / picture.cx;
    if (proportional < page.cy)
      h = static_cast<int>(proportional);
    else if (keepProportions && picture.cy > 0)
      w = static_cast<int>(static_cast<long long>(h) * picture.cx / picture.cy);
  }
  return {w, h};
}

// The picture is drawn at the top-left of the printable area; false when the painter cannot start
// or finish on the printer.
static bool PrintOnto(QPrinter& printer, const VBitmap& image, bool keepProportions = false) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = p.viewport();
  const VSize size =
      PrintedPictureSize({image.Width(), image.Height()}, {page.width(), page.height()}, keepProportions);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(page.x(), page.y(), size.cx, size.cy), image.Image());
  return p.end();
}

PrintOutcome PrintBitmap(const VBitmap& image, const std::string& docName, bool keepProportions) {
  EnsureApplication();
  if (g_printHook) return g_printHook(image, docName);
  // The printer is checked before the image, so a null image with no printer answers NoPrinter.
  if (QPrinterInfo::defaultPrinter().isNull()) return PrintOutcome::NoPrinter;
  if (image.IsNull()) return PrintOutcome::Failed;
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(QStr(docName));
  return PrintOnto(printer, image, keepProportions) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void SetPrintHook(std::function<PrintOutcome(const VBitmap&, const std::string&)> hook) {
  g_printHook = std::move(hook);
}

bool PrintBitmapToPdf(const VBitmap& image, const std::string& docName, const std::string& pdfPath) {
  EnsureApplication();
  if (image.IsNull()) return false;
  // Writing a PDF needs no installed printer, and the picture always fills the page width there,
  // without keepProportions.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdfPath));
  printer.setDocName(QStr(docName));
  return PrintOnto(printer, image);
}

// The hook answers first and gets only the title; a headless platform answers as if cancelled; an
// empty choice is a cancel.
static bool FileDialog(bool save, VWindow* owner, const std::string& title, const std::string& filter,
                       const std::string& initialDir, std::string* path) {
  EnsureApplication();
  if (g_fileDialogHook) return g_fileDialogHook(title, path);
  if (IsHeadless()) return false;
  QWidget* parent = owner ? owner->Widget() : nullptr;
  QString dir = QString::fromStdString(initialDir);
  QString chosen = save ? QFileDialog::getSaveFileName(parent, QStr(title), dir, QtFilter(filter))
                        : QFileDialog::getOpenFileName(parent, QStr(title), dir, QtFilter(filter));
  if (chosen.isEmpty()) return false;
  // path may be null, and the answer alone is then returned.
  if (path) *path = chosen.toStdString();
  return true;
}

bool GetOpenFileNameDialog(VWindow* owner, const std::string& title, const std::string& filter,
                           const std::string& initialDir, std::string* path) {
  return FileDialog(false, owner, title, filter, initialDir, path);
}

bool GetSaveFileNameDialog(VWindow* owner, const std::string& title, const std::string& filter,
                           const std::string& initialDir, std::string* path) {
  return FileDialog(true, owner, title, filter, initialDir, path);
}

void SetFileDialogHook(std::function<bool(const std::string& title, std::string* path)> hook) {
  g_fileDialogHook = std::move(hook);
}

bool OpenWithDesktop(const std::string& urlOrPath) {
  EnsureApplication();
  if (IsHeadless()) return false;
  // fromUserInput takes a web address or a local path alike and builds the URL the desktop opens.
  return QDesktopServices::openUrl(QUrl::fromUserInput(QStr(urlOrPath)));
}
