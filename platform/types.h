// Basic value types and constants of the platform layer. No Qt here: tool
// code includes these headers.
//
// Colours are 0x00BBGGRR values (ColorRef). Rectangles are left, top, right,
// bottom with the right and bottom edges outside the rectangle. Texts passed
// through the layer are Windows-1252 bytes (std::string); conversion to
// Unicode happens inside the layer only.
#pragma once

#include <cstdint>

#include "core/controlid.h"

typedef uint32_t ColorRef;  // 0x00BBGGRR

constexpr ColorRef MakeRgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RgbRed(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int RgbGreen(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int RgbBlue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

struct VPoint {
  int x = 0;
  int y = 0;
};

struct VSize {
  int cx = 0;
  int cy = 0;
};

struct VRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Intersects(const VRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// ---- Dialog units --------------------------------------------------------
// Template geometry is in dialog units; pixels are x * 1.5 and y * 1.625,
// each coordinate and each extent converted on its own and rounded to the
// nearest pixel (halves away from zero).
int DialogUnitsToPixelsX(int du);
int DialogUnitsToPixelsY(int du);
// x, y, width, height in dialog units -> pixel rectangle.
VRect DialogRectToPixels(int x, int y, int cx, int cy);
// Multiply then divide, rounded to the nearest integer (halves away from
// zero); -1 when the divisor is 0.
int MulDiv(int number, int numerator, int denominator);

// ---- Control notifications (second argument of a command) -----------------
enum : int {
  NOTIFY_CLICKED = 0,           // button clicked; also menu commands
  NOTIFY_SELCHANGE = 1,         // list or combo box: the user changed the selection
  NOTIFY_DBLCLK = 2,            // list box double click
  NOTIFY_COMBO_SETFOCUS = 3,    // combo box gets the focus
  NOTIFY_COMBO_KILLFOCUS = 4,   // combo box loses the focus
  NOTIFY_COMBO_EDITCHANGE = 5,  // combo box: the user changed the edit text
  NOTIFY_DROPDOWN = 7,          // combo box list opens
  NOTIFY_CLOSEUP = 8,           // combo box list closes
  NOTIFY_SETFOCUS = 0x100,      // edit gets the focus
  NOTIFY_KILLFOCUS = 0x200,     // edit loses the focus
  NOTIFY_CHANGE = 0x300,        // edit text changed (also when set from code)
};

// The answers of message boxes and of DoModal (EndDialog's result).
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
// The OK and Cancel buttons of a template, and the commands Enter (with no
// default button) and Esc send: controls of every dialog, at the numbers of
// the answers they end a dialog with.
inline constexpr ControlId IDC_OK{1};
inline constexpr ControlId IDC_CANCEL{2};
// The help command: F1 sends it from any window of the program (to the
// window's command handler, then the application's).
enum : int { ID_HELP = 0xE146 };

// ---- Message boxes ---------------------------------------------------------
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_ICONERROR = 0x10,  // also the stop icon
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,  // exclamation
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_SYSTEMMODAL = 0x1000,
};

// ---- Drawing constants -------------------------------------------------------
enum : int { TRANSPARENT = 1, OPAQUE = 2 };  // background modes

enum : uint32_t {  // raster operations of block transfers
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  NOTSRCCOPY = 0x00330008,
};

enum : int {  // pen styles
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_NULL = 5,
};

enum : int {  // text alignment flags of TextOut
  TA_LEFT = 0,
  TA_TOP = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// Stretch modes of the picture helpers: 0 copy, 1 stretch, 2 centre.
enum : int { STRETCH_COPY = 0, STRETCH_FIT = 1, STRETCH_CENTER = 2 };

// Owner-draw records.
enum : int { ODT_BUTTON = 4 };
enum : int { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : int { ODS_SELECTED = 1, ODS_DISABLED = 4, ODS_FOCUS = 0x10 };

// Mouse key-state flags of mouse messages.
enum : unsigned { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8 };

// Activation states.
enum : int { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// Virtual keys.
enum : int { VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_F1 = 0x70 };

// Show commands.
enum : int { SW_HIDE = 0, SW_SHOW = 5 };

// Light grey of the framework's look.
constexpr ColorRef kLightGrey = 0xC0C0C0;
