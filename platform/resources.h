// Resources: dialog templates, menus, the string table and pictures, kept as
// data files under resources/ and built into the program. Adding a file
// needs no CMake edit: the next build picks it up.
//
// Layout of resources/ (all texts UTF-8; the layer turns them into
// Windows-1252 on loading):
//   dialogs/<NAME>.dlg   one dialog template per file
//   menus/<NAME>.menu    one menu bar per file
//   strings/*.str        string-table lines:   <id> "<text>"
//   bitmaps/<NAME>.png   pictures (also .bmp); the resource name is the file
//                        name without extension, upper case
//   icons/<NAME>.png     icons (also .ico), named like bitmaps
//
// Dialog template format (one statement per line; '#' starts a comment line;
// texts in double quotes with the escapes \" \\ \n \r \t; "&&" is one '&' on
// screen, a single '&' marks a mnemonic as usual):
//
//   dialog CHEMPARA                       the template name (looked up
//                                         ignoring case)
//   rect 422 43 246 255                   x y width height, dialog units
//   style popup caption sysmenu modalframe    or: child (a client form)
//   caption "VALDRO - OPPSETT"
//   font 8 "Helv"                         points and face of the dialog font
//   control <id> <kind> <x> <y> <w> <h> "<text>" [flags...]
//                                         an id stands once in its template:
//                                         a template that repeats one is
//                                         refused, naming the line
//
// Control kinds:
//   text, text-center, text-right         static text
//   rect-black, rect-gray, rect-white,    filled static rectangles and frames
//   frame-black, frame-gray, frame-white, frame-etched
//   edit                                  edit field (single line unless the
//                                         flag multiline is given)
//   list                                  list box
//   combo                                 combo box; flag dropdown (editable,
//                                         the default), dropdown-list or simple;
//                                         its height is the box's with the list
//                                         dropped: the closed box is as high as
//                                         the toolkit draws it (at least 20
//                                         pixels, at most the height given),
//                                         the open list shows up to an entry
//                                         per 16 pixels of the height, at
//                                         least 3 (a simple combo's box keeps
//                                         the whole height)
//   button, default-button                push buttons
//   check, auto-check                     check boxes
//   radio, auto-radio                     radio buttons
//   group                                 group box
//   owner-button                          owner-drawn push button (picture
//                                         buttons: "WMPGRAPHIC", "WMP3DBUTTON",
//                                         "WMPBKGRND" as the text)
// Flags:
//   hidden disabled                       initial state (default: visible, enabled)
//   group-start                           first control of a group; radio
//                                         buttons are exclusive within a group
//                                         (from one group-start to the next)
//   tabstop border no-prefix
//   multiline readonly want-return vscroll hscroll autohscroll password
//                                         uppercase number (edit fields)
//   no-hscroll                            single-line edit: typing stops once
//                                         the text fills the visible width
//                                         (text set from code is not limited)
//   sort notify                           list and combo boxes
//   use-tabstops                          list box: tabs in its lines expand to
//                                         stops every 32 dialog units
//   dropdown dropdown-list simple         combo box styles
//
// Menu format:
//   menu 4                                the menu name ("2", "4", "NONAME")
//   popup "File"                          a pop-up; popups nest
//     item 4046 "Setup"
//     separator
//     item 4047 "Exit"
//   end
//
// String table lines:   4001 "Cannot create dialog box "
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/controlid.h"

enum class ControlKind {
  Static,  // text
  Frame,   // filled rectangle or frame (see FrameKind)
  Edit,
  ListBox,
  ComboBox,
  PushButton,  // also the default push button (flag CF_DEFAULT)
  CheckBox,
  RadioButton,
  GroupBox,
  OwnerButton,  // owner-drawn push button
};

enum class FrameKind { None, BlackRect, GrayRect, WhiteRect, BlackFrame, GrayFrame, WhiteFrame, EtchedFrame };

// Control flags of a template.
enum : uint32_t {
  CF_HIDDEN = 1u << 0,
  CF_DISABLED = 1u << 1,
  CF_GROUP = 1u << 2,
  CF_TABSTOP = 1u << 3,
  CF_BORDER = 1u << 4,
  CF_AUTO = 1u << 5,     // auto check box / auto radio button
  CF_DEFAULT = 1u << 6,  // default push button
  CF_NOPREFIX = 1u << 7,
  CF_CENTER = 1u << 8,  // static text alignment
  CF_RIGHT = 1u << 9,
  CF_MULTILINE = 1u << 10,
  CF_READONLY = 1u << 11,
  CF_WANTRETURN = 1u << 12,
  CF_VSCROLL = 1u << 13,
  CF_HSCROLL = 1u << 14,
  CF_AUTOHSCROLL = 1u << 15,
  CF_PASSWORD = 1u << 16,
  CF_UPPERCASE = 1u << 17,
  CF_NUMBER = 1u << 18,
  CF_SORT = 1u << 19,
  CF_NOTIFY = 1u << 20,
  CF_DROPDOWN = 1u << 21,      // editable combo with a drop-down list
  CF_DROPDOWNLIST = 1u << 22,  // non-editable combo
  CF_SIMPLE = 1u << 23,        // combo with the list always shown
  CF_USETABSTOPS = 1u << 24,   // list box expanding tabs at its tab stops
  CF_NOHSCROLL = 1u << 25,     // single-line edit that never scrolls sideways
  CF_MULTISEL = 1u << 26,      // list box in which a click toggles an entry (several selected)
};

struct ControlTemplate {
  ControlId id = kNoControl;
  ControlKind kind = ControlKind::Static;
  FrameKind frame = FrameKind::None;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string text;                  // Windows-1252
  uint32_t flags = 0;
};

struct DialogTemplate {
  std::string name;                  // as written in the file
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  bool child = false;                // a client form (style child)
  bool caption = true;
  bool sysmenu = true;
  std::string title;  // Windows-1252
  int fontPoints = 8;
  std::string fontFace = "Helv";
  std::vector<ControlTemplate> controls;  // template order = z-order = tab order
  const ControlTemplate* Find(ControlId id) const;
};

struct MenuItemTemplate {
  enum Kind { Item, Separator, Popup } kind = Item;
  int id = 0;
  std::string text;                        // Windows-1252, "&&" as stored
  std::vector<MenuItemTemplate> children;  // popup items
};

struct MenuTemplate {
  std::string name;
  std::vector<MenuItemTemplate> popups;  // the bar: normally all Popup
};

// ---- Registry -----------------------------------------------------------------
// Lookups ignore case. The built-in resources are loaded on first use.
const DialogTemplate* FindDialogTemplate(const std::string& name);
// Every dialog template's name (upper case, sorted).
std::vector<std::string> DialogTemplateNames();
const MenuTemplate* FindMenuTemplate(const std::string& name);
// The string of that id; false (and "" in *text) when there is none.
bool LoadResourceString(int id, std::string* text);
// Raw bytes of a picture resource (bitmaps/ or icons/); null when missing.
const std::vector<unsigned char>* FindBitmapResource(const std::string& name);
const std::vector<unsigned char>* FindIconResource(const std::string& name);

// Parses and registers a template, menu or string table given as text (the
// formats above), replacing an entry of the same name. Tests use these to
// add fixtures. Returns false with a reason (file line) in *error.
bool RegisterDialogTemplateText(const std::string& utf8Text, std::string* error = nullptr);
bool RegisterMenuTemplateText(const std::string& utf8Text, std::string* error = nullptr);
bool RegisterStringTableText(const std::string& utf8Text, std::string* error = nullptr);
void RegisterBitmapResource(const std::string& name, std::vector<unsigned char> bytes);
// Removes a template (tests: "missing template" cases).
void UnregisterDialogTemplate(const std::string& name);

// Built-in files, as the resources library embeds them. path is relative to
// resources/ ("dialogs/CHEMPARA.dlg").
struct EmbeddedResourceFile {
  const char* path;
  const unsigned char* data;
  size_t size;
};
void RegisterEmbeddedResources(const EmbeddedResourceFile* files, size_t count);
// Problems found while parsing built-in files (file and line), for a test
// that keeps resources/ well-formed.
std::vector<std::string> ResourceParseErrors();
