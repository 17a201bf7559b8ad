/*
 * Keeps one process-wide registry: dialog and menu templates and string-table entries parsed from
 * line-based text, plus raw bytes of bitmaps and icons. RegisterEmbeddedResources only queues
 * built-in files. They are parsed on the first lookup through Loaded, and parse failures are
 * collected as messages instead of stopping the load. Names are upper-cased both when filed and
 * when looked up, so lookups ignore case. A replaced or removed template moves to a retired list
 * instead of being freed, so pointers handed out earlier stay valid.
 */
#include "platform/resources.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/codec.h"

namespace {

std::string Upper(std::string s) {
  // The cast through unsigned char keeps bytes of 0x80 and above from reaching toupper as negative
  // values, which it does not accept.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Registry {
  std::map<std::string, std::unique_ptr<DialogTemplate>> dialogs;
  std::map<std::string, std::unique_ptr<MenuTemplate>> menus;
  std::map<int, std::string> strings;
  std::map<std::string, std::vector<unsigned char>> bitmaps;
  std::map<std::string, std::vector<unsigned char>> icons;
  // These are the caller's arrays, held as pointer and count rather than copied, so they must stay
  // valid until the first lookup parses them.
  std::vector<std::pair<const EmbeddedResourceFile*, size_t>> pending;
  std::vector<std::string> errors;
  // Replaced entries stay alive: a dialog made from one may still use it.
  std::vector<std::unique_ptr<DialogTemplate>> retiredDialogs;
  std::vector<std::unique_ptr<MenuTemplate>> retiredMenus;
};

Registry& Reg() {
  // As a function-local static it is built on first use, so registrations made from other
  // translation units' static initializers find it ready.
  static Registry r;
  return r;
}

struct Token {
  std::string text;
  bool quoted = false;
};

bool Tokenize(const std::string& line, std::vector<Token>* out, std::string* err) {
  out->clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '"') {
      Token t;
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // A backslash as the last character is taken literally, and the text is then reported as
        // unterminated.
        if (d == '\\' && i + 1 < n) {
          char e = line[i + 1];
          switch (e) {
            case 'n': t.text += '\n'; break;
            case 'r': t.text += '\r'; break;
            case 't': t.text += '\t'; break;
            case '"': t.text += '"'; break;
            case '\\': t.text += '\\'; break;
            default:
              t.text += '\\';
              t.text += e;
              break;
          }
          i += 2;
          continue;
        }
        t.text += d;
        ++i;
      }
      if (!closed) {
        *err = "unterminated text";
        return false;
      }
      out->push_back(t);
      continue;
    }
    // A bare word runs up to the next whitespace or quote and is never empty, because the loop
    // starts on a non-space, non-quote character.
    Token t;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
      t.text += line[i++];
    out->push_back(t);
  }
  return true;
}

bool ToInt(const Token& t, int* v) {
  if (t.quoted || t.text.empty()) return false;
  char* end = nullptr;
  // Base 0 accepts decimal, 0x hex and leading-zero octal, so 010 reads as 8.
  long x = std::strtol(t.text.c_str(), &end, 0);
  // Trailing characters reject the token, so 12a is not a number. A quoted token is refused
  // earlier, so "5" is not a number either.
  if (*end != '\0') return false;
  *v = static_cast<int>(x);
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      // Only one CR before each LF is stripped, which handles CRLF files.
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      // Empty lines are kept so that ln + 1 in error messages matches the file's line number.
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // A last line without a newline is kept; a trailing newline adds no empty line.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

bool IsBlankOrComment(const std::vector<Token>& t) {
  // Only an unquoted first token starting with '#' makes a comment. A '#' later in the line
  // becomes an ordinary token and usually fails the statement.
  return t.empty() || (!t[0].quoted && !t[0].text.empty() && t[0].text[0] == '#');
}

struct KindWord {
  const char* word;
  ControlKind kind;
  FrameKind frame;
  uint32_t flags;
};

// Each kind word also fixes the frame style and any flags it implies, for example default-button
// adds CF_DEFAULT. Words match exactly and are case-sensitive.
const KindWord kKinds[] = {
    {"text", ControlKind::Static, FrameKind::None, 0},
    {"text-center", ControlKind::Static, FrameKind::None, CF_CENTER},
    {"text-right", ControlKind::Static, FrameKind::None, CF_RIGHT},
    {"rect-black", ControlKind::Frame, FrameKind::BlackRect, 0},
    {"rect-gray", ControlKind::Frame, FrameKind::GrayRect, 0},
    {"rect-white", ControlKind::Frame, FrameKind::WhiteRect, 0},
    {"frame-black", ControlKind::Frame, FrameKind::BlackFrame, 0},
    {"frame-gray", ControlKind::Frame, FrameKind::GrayFrame, 0},
    {"frame-white", ControlKind::Frame, FrameKind::WhiteFrame, 0},
    {"frame-etched", ControlKind::Frame, FrameKind::EtchedFrame, 0},
    {"edit", ControlKind::Edit, FrameKind::None, 0},
    {"list", ControlKind::ListBox, FrameKind::None, 0},
    {"combo", ControlKind::ComboBox, FrameKind::None, 0},
    {"button", ControlKind::PushButton, FrameKind::None, 0},
    {"default-button", ControlKind::PushButton, FrameKind::None, CF_DEFAULT},
    {"check", ControlKind::CheckBox, FrameKind::None, 0},
    {"auto-check", ControlKind::CheckBox, FrameKind::None, CF_AUTO},
    {"radio", ControlKind::RadioButton, FrameKind::None, 0},
    {"auto-radio", ControlKind::RadioButton, FrameKind::None, CF_AUTO},
    {"group", ControlKind::GroupBox, FrameKind::None, 0},
    {"owner-button", ControlKind::OwnerButton, FrameKind::None, 0},
};

struct FlagWord {
  const char* word;
  uint32_t flag;
};

// Flag words after a control's text are ORed into the flags its kind word already set.
const FlagWord kFlags[] = {
    {"hidden", CF_HIDDEN},
    {"disabled", CF_DISABLED},
    {"group-start", CF_GROUP},
    {"tabstop", CF_TABSTOP},
    {"border", CF_BORDER},
    {"no-prefix", CF_NOPREFIX},
    {"multiline", CF_MULTILINE},
    {"readonly", CF_READONLY},
    {"want-return", CF_WANTRETURN},
    {"vscroll", CF_VSCROLL},
    {"hscroll", CF_HSCROLL},
    {"autohscroll", CF_AUTOHSCROLL},
    {"password", CF_PASSWORD},
    {"uppercase", CF_UPPERCASE},
    {"number", CF_NUMBER},
    {"sort", CF_SORT},
    {"notify", CF_NOTIFY},
    {"dropdown", CF_DROPDOWN},
    {"dropdown-list", CF_DROPDOWNLIST},
    {"simple", CF_SIMPLE},
    {"use-tabstops", CF_USETABSTOPS},
    {"no-hscroll", CF_NOHSCROLL},
    {"multi-select", CF_MULTISEL},
};

std::string Where(const std::string& source, size_t line) {
  // Gives the "file:line: " prefix, for example "dialogs/A.dlg:7: ".
  return source + ":" + std::to_string(line) + ": ";
}

// Reads statements in order. Each 'dialog' line closes the template being filled and starts a new
// one. The first bad line stops the whole parse, and RegisterParsed then files none of the file's
// templates.
bool ParseDialogs(const std::string& text, const std::string& source,
                  std::vector<std::unique_ptr<DialogTemplate>>* out, std::string* error) {
  std::vector<std::string> lines = SplitLines(text);
  std::unique_ptr<DialogTemplate> cur;
  std::vector<Token> t;
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    std::string err;
    if (!Tokenize(lines[ln], &t, &err)) {
      *error = Where(source, ln + 1) + err;
      return false;
    }
    if (IsBlankOrComment(t)) continue;
    const std::string& key = t[0].text;
    // fail returns false, so "return fail(...)" both records the message and ends the parse.
    auto fail = [&](const std::string& why) {
      *error = Where(source, ln + 1) + why;
      return false;
    };
    if (key == "dialog") {
      if (t.size() != 2) return fail("dialog needs a name");
      if (cur) out->push_back(std::move(cur));
      cur = std::make_unique<DialogTemplate>();
      cur->name = t[1].text;
      continue;
    }
    if (!cur) return fail("statement before 'dialog'");
    if (key == "rect") {
      // All four numbers are required; a partial rect fails the line.
      if (t.size() != 5 || !ToInt(t[1], &cur->x) || !ToInt(t[2], &cur->y) || !ToInt(t[3], &cur->cx) ||
          !ToInt(t[4], &cur->cy))
        return fail("rect needs x y width height");
    } else if (key == "style") {
      // Caption and system menu are switched off first, so "style popup" alone gives neither. The
      // child flag changes only when child or popup is named.
      cur->caption = false;
      cur->sysmenu = false;
      for (size_t i = 1; i < t.size(); ++i) {
        const std::string& w = t[i].text;
        if (w == "child")
          cur->child = true;
        else if (w == "popup")
          cur->child = false;
        else if (w == "caption")
          cur->caption = true;
        else if (w == "sysmenu")
          cur->sysmenu = true;
        else if (w == "modalframe" || w == "3d" || w == "minimizebox" || w == "clipsiblings") {
        } else
          return fail("unknown style '" + w + "'");
      }
    } else if (key == "caption") {
      if (t.size() != 2 || !t[1].quoted) return fail("caption needs a text");
      // Captions and control texts are converted from UTF-8 to Windows-1252; the font face is
      // stored as written.
      cur->title = Utf8ToCp1252(t[1].text);
    } else if (key == "font") {
      if (t.size() != 3 || !ToInt(t[1], &cur->fontPoints) || !t[2].quoted)
        return fail("font needs points and a face");
      cur->fontFace = t[2].text;
    } else if (key == "control") {
      // Tokens past the eighth are read as flags.
      if (t.size() < 8) return fail("control needs id kind x y width height \"text\"");
      ControlTemplate c;
      int id = 0;
      if (!ToInt(t[1], &id)) return fail("bad control id");
      c.id = ControlIdFromNumber(id);
      const KindWord* kw = nullptr;
      for (const KindWord& k : kKinds)
        if (t[2].text == k.word) kw = &k;
      if (!kw) return fail("unknown control kind '" + t[2].text + "'");
      c.kind = kw->kind;
      c.frame = kw->frame;
      c.flags = kw->flags;
      if (!ToInt(t[3], &c.x) || !ToInt(t[4], &c.y) || !ToInt(t[5], &c.cx) || !ToInt(t[6], &c.cy))
        return fail("bad control rectangle");
      if (!t[7].quoted) return fail("control text must be quoted");
      c.text = Utf8ToCp1252(t[7].text);
      for (size_t i = 8; i < t.size(); ++i) {
        const FlagWord* fw = nullptr;
        for (const FlagWord& f : kFlags)
          if (t[i].text == f.word) fw = &f;
        // A quoted token is refused even if its text spells a known flag.
        if (!fw || t[i].quoted) return fail("unknown control flag '" + t[i].text + "'");
        c.flags |= fw->flag;
      }
      // A combo box with none of the three style flags becomes an editable drop-down.
      if (c.kind == ControlKind::ComboBox && !(c.flags & (CF_DROPDOWN | CF_DROPDOWNLIST | CF_SIMPLE)))
        c.flags |= CF_DROPDOWN;
      // The code finds a control by its id: of two with one id it would
      // reach only the first.
      if (cur->Find(c.id)) return fail("control id " + std::to_string(id) + " twice in " + cur->name);
      cur->controls.push_back(c);
    } else {
      return fail("unknown statement '" + key + "'");
    }
  }
  // The last template is closed here because no later 'dialog' line closes it. A file with no
  // template at all is an error.
  if (cur) out->push_back(std::move(cur));
  if (out->empty()) {
    *error = source + ": no dialog";
    return false;
  }
  return true;
}

// stack holds the children vectors of the popups still open. New entries go into the innermost
// one, or onto the bar when none is open.
bool ParseMenus(const std::string& text, const std::string& source,
                std::vector<std::unique_ptr<MenuTemplate>>* out, std::string* error) {
  std::vector<std::string> lines = SplitLines(text);
  std::unique_ptr<MenuTemplate> cur;
  std::vector<std::vector<MenuItemTemplate>*> stack;
  std::vector<Token> t;
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    std::string err;
    auto fail = [&](const std::string& why) {
      *error = Where(source, ln + 1) + why;
      return false;
    };
    if (!Tokenize(lines[ln], &t, &err)) return fail(err);
    if (IsBlankOrComment(t)) continue;
    const std::string& key = t[0].text;
    if (key == "menu") {
      if (t.size() != 2) return fail("menu needs a name");
      if (cur) {
        // A new 'menu' line while a popup is still open fails instead of filing a half-built menu.
        if (!stack.empty()) return fail("popup without end");
        out->push_back(std::move(cur));
      }
      cur = std::make_unique<MenuTemplate>();
      cur->name = t[1].text;
      stack.clear();
      continue;
    }
    if (!cur) return fail("statement before 'menu'");
    std::vector<MenuItemTemplate>* into = stack.empty() ? &cur->popups : stack.back();
    if (key == "popup") {
      if (t.size() != 2 || !t[1].quoted) return fail("popup needs a text");
      MenuItemTemplate m;
      m.kind = MenuItemTemplate::Popup;
      m.text = Utf8ToCp1252(t[1].text);
      into->push_back(m);
      // The pointer into the element just added stays valid, because nothing is appended to the
      // vector holding that element until its 'end' pops the pointer.
      stack.push_back(&into->back().children);
    } else if (key == "item") {
      MenuItemTemplate m;
      // The kind stays the default Item; the id and a quoted text are both required.
      if (t.size() != 3 || !ToInt(t[1], &m.id) || !t[2].quoted) return fail("item needs an id and a text");
      m.text = Utf8ToCp1252(t[2].text);
      into->push_back(m);
    } else if (key == "separator") {
      MenuItemTemplate m;
      m.kind = MenuItemTemplate::Separator;
      into->push_back(m);
    } else if (key == "end") {
      if (stack.empty()) return fail("end without popup");
      stack.pop_back();
    } else {
      return fail("unknown statement '" + key + "'");
    }
  }
  // A popup still open at the end of the text fails the whole file.
  if (!stack.empty()) {
    *error = source + ": popup without end";
    return false;
  }
  if (cur) out->push_back(std::move(cur));
  if (out->empty()) {
    *error = source + ": no menu";
    return false;
  }
  return true;
}

// Each line holds an id and a quoted text. A repeated id overwrites the earlier text. Lines before
// a bad line have already been written to *out when the parse stops.
bool ParseStrings(const std::string& text, const std::string& source, std::map<int, std::string>* out,
                  std::string* error) {
  std::vector<std::string> lines = SplitLines(text);
  std::vector<Token> t;
  for (size_t ln = 0; ln < lines.size(); ++ln) {
    std::string err;
    if (!Tokenize(lines[ln], &t, &err)) {
      *error = Where(source, ln + 1) + err;
      return false;
    }
    if (IsBlankOrComment(t)) continue;
    int id = 0;
    if (t.size() != 2 || !ToInt(t[0], &id) || !t[1].quoted) {
      *error = Where(source, ln + 1) + "string line needs an id and a text";
      return false;
    }
    (*out)[id] = Utf8ToCp1252(t[1].text);
  }
  return true;
}

std::string BaseNameUpper(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // Directories and the last extension are dropped: "bitmaps/Logo.png" gives LOGO and "a.b.png"
  // gives A.B.
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base = base.substr(0, dot);
  return Upper(base);
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

template <class T>
using Named = std::map<std::string, std::unique_ptr<T>>;

// Moves the entry under key (if any) to retired, so that what was made
// from it stays valid.
template <class T>
void Retire(Named<T>& entries, const std::string& key, std::vector<std::unique_ptr<T>>& retired) {
  auto it = entries.find(key);
  // The emptied map slot is left behind. The caller either assigns it a new template or erases it.
  if (it != entries.end() && it->second) retired.push_back(std::move(it->second));
}

// Parses text with parse and files every template it holds by its name,
// replacing (and retiring) an entry of the same name.
template <class T, class Parse>
bool RegisterParsed(Parse parse, const std::string& text, const std::string& source, Named<T>& entries,
                    std::vector<std::unique_ptr<T>>& retired, std::string* error) {
  std::vector<std::unique_ptr<T>> parsed;
  // Parsing fills a local list first, so a file that fails to parse changes nothing in the
  // registry.
  if (!parse(text, source, &parsed, error)) return false;
  for (auto& t : parsed) {
    std::string key = Upper(t->name);
    // A template whose name repeats one already filed, even from the same text, retires the
    // earlier one.
    Retire(entries, key, retired);
    entries[key] = std::move(t);
  }
  return true;
}

void LoadFile(Registry& r, const EmbeddedResourceFile& f) {
  std::string path = f.path;
  std::string text(reinterpret_cast<const char*>(f.data), f.size);
  std::string error;
  // The directory prefix picks the parser. Files under any other prefix are ignored without an
  // error.
  if (StartsWith(path, "dialogs/")) {
    if (!RegisterParsed(ParseDialogs, text, path, r.dialogs, r.retiredDialogs, &error))
      r.errors.push_back(error);
  } else if (StartsWith(path, "menus/")) {
    if (!RegisterParsed(ParseMenus, text, path, r.menus, r.retiredMenus, &error)) r.errors.push_back(error);
  } else if (StartsWith(path, "strings/")) {
    // This parses straight into the registry, so lines before a bad line stay registered.
    if (!ParseStrings(text, path, &r.strings, &error)) r.errors.push_back(error);
  } else if (StartsWith(path, "bitmaps/")) {
    // The extension is dropped, so LOGO.png and LOGO.bmp share one name and the file loaded later
    // wins.
    r.bitmaps[BaseNameUpper(path)] = std::vector<unsigned char>(f.data, f.data + f.size);
  } else if (StartsWith(path, "icons/")) {
    r.icons[BaseNameUpper(path)] = std::vector<unsigned char>(f.data, f.data + f.size);
  }
}

Registry& Loaded() {
  Registry& r = Reg();
  if (!r.pending.empty()) {
    // The queue is moved out and cleared, since a moved-from vector's state is unspecified. Files
    // queued afterwards load on a later lookup.
    auto pending = std::move(r.pending);
    r.pending.clear();
    for (auto& p : pending)
      for (size_t i = 0; i < p.second; ++i) LoadFile(r, p.first[i]);
  }
  return r;
}

}  // namespace

const ControlTemplate* DialogTemplate::Find(ControlId id) const {
  // The search is linear and returns the first control with that id, or null when there is none.
  for (const ControlTemplate& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

void RegisterEmbeddedResources(const EmbeddedResourceFile* files, size_t count) {
  // Nothing is parsed here; the files are read on the next lookup.
  Reg().pending.emplace_back(files, count);
}

std::vector<std::string> ResourceParseErrors() { return Loaded().errors; }

const DialogTemplate* FindDialogTemplate(const std::string& name) {
  Registry& r = Loaded();
  auto it = r.dialogs.find(Upper(name));
  return it == r.dialogs.end() ? nullptr : it->second.get();
}

// The names come in map order: upper case and sorted.
std::vector<std::string> DialogTemplateNames() {
  std::vector<std::string> names;
  for (const auto& entry : Loaded().dialogs) names.push_back(entry.first);
  return names;
}

const MenuTemplate* FindMenuTemplate(const std::string& name) {
  Registry& r = Loaded();
  auto it = r.menus.find(Upper(name));
  return it == r.menus.end() ? nullptr : it->second.get();
}

bool LoadResourceString(int id, std::string* text) {
  Registry& r = Loaded();
  auto it = r.strings.find(id);
  if (it == r.strings.end()) {
    if (text) text->clear();
    return false;
  }
  if (text) *text = it->second;
  return true;
}

const std::vector<unsigned char>* FindBitmapResource(const std::string& name) {
  Registry& r = Loaded();
  auto it = r.bitmaps.find(Upper(name));
  // This is the map's own vector; registering the same name again overwrites its contents in
  // place.
  return it == r.bitmaps.end() ? nullptr : &it->second;
}

const std::vector<unsigned char>* FindIconResource(const std::string& name) {
  Registry& r = Loaded();
  auto it = r.icons.find(Upper(name));
  return it == r.icons.end() ? nullptr : &it->second;
}

bool RegisterDialogTemplateText(const std::string& utf8Text, std::string* error) {
  Registry& r = Loaded();
  std::string err;
  // Built-ins queued so far load first, so this text replaces a same-named built-in and is not
  // overwritten by it at the next lookup. Errors begin with "template:<line>: ".
  bool ok = RegisterParsed(ParseDialogs, utf8Text, "template", r.dialogs, r.retiredDialogs, &err);
  if (!ok && error) *error = err;
  return ok;
}

bool RegisterMenuTemplateText(const std::string& utf8Text, std::string* error) {
  Registry& r = Loaded();
  std::string err;
  bool ok = RegisterParsed(ParseMenus, utf8Text, "menu", r.menus, r.retiredMenus, &err);
  if (!ok && error) *error = err;
  return ok;
}

bool RegisterStringTableText(const std::string& utf8Text, std::string* error) {
  Registry& r = Loaded();
  std::string err;
  // Parsing into a local map means a bad line registers none of this text.
  std::map<int, std::string> strings;
  if (!ParseStrings(utf8Text, "strings", &strings, &err)) {
    if (error) *error = err;
    return false;
  }
  // Ids in the text overwrite existing entries; all other ids are left as they were.
  for (auto& s : strings) r.strings[s.first] = s.second;
  return true;
}

void RegisterBitmapResource(const std::string& name, std::vector<unsigned char> bytes) {
  // The name is only upper-cased; an extension in it stays part of the name.
  Loaded().bitmaps[Upper(name)] = std::move(bytes);
}

void UnregisterDialogTemplate(const std::string& name) {
  Registry& r = Loaded();
  std::string key = Upper(name);
  // The template is retired before its slot is erased, so earlier lookups keep a valid pointer
  // while new lookups return null.
  Retire(r.dialogs, key, r.retiredDialogs);
  r.dialogs.erase(key);
}
