/*
 * Binds wrapper objects to a dialog's controls by id, works out each control's colours, draws
 * picture buttons and 3-D faces, and provides the modal, modeless and client-form dialog bases. A
 * wrapper joins its dialog in SubclassDlgItem; the dialog then asks it for colours and painting
 * and clears its pointers when the controls or the dialog go, after which every wrapper call does
 * nothing. RunGeneratedInit fixes the start-up order: bind, style, colours, user init, then the
 * saved-work snapshot that ConfirmClose compares against. Number fields are read with refusal
 * boxes, and template names map to factories in a registry keyed by upper-cased name.
 */
#include "shell/service.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/textutil.h"
#include "platform/resources.h"
#include "shell/recordeditor.h"

unsigned g_BldPrivateMessage = 0xC0DE;
// Bit 0x01 switches on the grey look in RefreshControlColors, and the KindBit bits pick which
// control kinds are greyed; the starting value sets none of these bits.
unsigned char g_LookFlags = 0x80;

namespace {

std::string Upper(const char* s) {
  // A null text upper-cases to "".
  std::string u = s ? s : "";
  // The cast to unsigned char keeps toupper defined for characters above 127.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Null and "" both count as empty.
bool Empty(const char* s) { return !s || !*s; }

// The look bit of a control kind (its window class).
unsigned char KindBit(ControlKind k) {
  // Each control kind maps to the bit that g_LookFlags must hold for it to be greyed; static texts
  // and frames share one bit.
  switch (k) {
    case ControlKind::Edit: return 0x10;
    case ControlKind::ComboBox: return 0x04;
    case ControlKind::ListBox: return 0x08;
    case ControlKind::Static:
    case ControlKind::Frame: return 0x40;
    default: return 0x02;  // the button class: push, check, radio, group, owner-drawn
  }
}

void GreyAnswer(VControlColors* a) {
  *a = VControlColors();
  a->brush = VControlColors::Solid;
  a->brushColor = kLightGrey;
  a->useBkColor = true;
  a->bkColor = kLightGrey;
}

// One name can hold both a modal factory and a modeless show function; each registration
// constructor sets only its own.
struct RegistryEntry {
  ModalDialogFactory modal;
  ModelessShowFunction modeless;
};

std::map<std::string, RegistryEntry>& ClassRegistry() {
  // A function-local static is built on first use, so registrations made by static objects in
  // other files find the map ready whatever their start-up order.
  static std::map<std::string, RegistryEntry> r;
  return r;
}

std::set<std::string>& ReportedPictures() {
  static std::set<std::string> s;
  return s;
}

// Reports a picture that cannot be loaded, once per run and name.
void ReportMissingPicture(int stringId, const char* name) {
  // The key joins the message id and the upper-cased name, so a name missing as a bitmap and as an
  // icon is reported once for each, and names differing only in case count as one.
  std::string key = std::to_string(stringId) + ":" + Upper(name);
  // insert reports false when the key is already there, meaning this picture was already reported
  // during this run.
  if (!ReportedPictures().insert(key).second) return;
  ShowResourceMessage(GetActiveWindowObject(), stringId, name ? name : "", MB_ICONINFORMATION);
}

// The stand-in for a missing picture: light grey with a dark grey border.
void DrawPlaceholder(VDC& dc, int x, int y, int w, int h) {
  // Nothing is drawn for an empty or inverted size.
  if (w <= 0 || h <= 0) return;
  dc.FillSolidRect({x, y, x + w, y + h}, kLightGrey);
  const ColorRef dark = 0x808080;
  // One-pixel dark lines along the top, bottom, left and right edges, in that order.
  dc.FillSolidRect({x, y, x + w, y + 1}, dark);
  dc.FillSolidRect({x, y + h - 1, x + w, y + h}, dark);
  dc.FillSolidRect({x, y, x + 1, y + h}, dark);
  dc.FillSolidRect({x + w - 1, y, x + w, y + h}, dark);
}

void Line(VDC& dc, ColorRef pen, int x0, int y0, int x1, int y1) {
  // The pen is selected again on every call, so each line carries its own colour.
  dc.SelectPen(PS_SOLID, 1, pen);
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The picture of a state button for the item's state: disabled, pressed,
// focused, else normal, each only when it is given; null when none is.
const char* StatePicture(const VDrawItem& item, const char* normal, const char* focus, const char* pressed,
                         const char* disabled) {
  // Disabled wins over pressed and pressed over focused; a state whose picture is empty falls
  // through to the next.
  if ((item.itemState & ODS_DISABLED) && !Empty(disabled)) return disabled;
  if ((item.itemState & ODS_SELECTED) && !Empty(pressed)) return pressed;
  if ((item.itemState & ODS_FOCUS) && !Empty(focus)) return focus;
  return Empty(normal) ? nullptr : normal;
}

bool IsMarker3D(const VControl* c) {
  if (!c) return false;
  // The control's text, cut to 19 characters and upper-cased, must equal the marker text; a null
  // control is never a marker.
  std::string t = c->GetWindowText().substr(0, 19);
  return Upper(t.c_str()) == "WMP3DBUTTON";
}

}  // namespace

ColorRef StockBrushColor(int index) {
  switch (index) {
    case WHITE_BRUSH: return 0xFFFFFF;
    case LTGRAY_BRUSH: return kLightGrey;
    case GRAY_BRUSH: return 0x808080;
    case DKGRAY_BRUSH: return 0x404040;
    case BLACK_BRUSH: return 0x000000;
    // Unknown indices, NULL_BRUSH among them, give white; SetBackgroundStock deals with NULL_BRUSH
    // before calling.
    default: return 0xFFFFFF;
  }
}

bool GetGreyControlBrush(const VControl* control, VControlColors* answer) {
  if (!control) return false;
  // Only the kind's own bit is tested here, not bit 0x01; that one is checked by
  // RefreshControlColors.
  if (!(g_LookFlags & KindBit(control->Kind()))) return false;
  // answer may be null, which only asks whether the control would be greyed.
  if (answer) GreyAnswer(answer);
  return true;
}

// ---- Control objects --------------------------------------------------------------------

CSimControlBase::~CSimControlBase() {
  // Leaves the dialog without a pointer to this object once it is gone.
  if (dialog_) dialog_->RemoveControlObject(this);
}

bool CSimControlBase::SubclassDlgItem(ControlId id, CSimDialog* dialog) {
  // On failure the object keeps whatever binding it had.
  if (!dialog) return false;
  VControl* c = dialog->GetDlgItem(id);
  if (!c) return false;
  // Moving to another dialog leaves the old one; binding again to the same dialog is harmless
  // because AddControlObject ignores duplicates.
  if (dialog_ && dialog_ != dialog) dialog_->RemoveControlObject(this);
  control_ = c;
  dialog_ = dialog;
  dialog->AddControlObject(this);
  // Called last, so a subclass applies its stored settings to a control that is now bound.
  OnBound();
  return true;
}

ControlId CSimControlBase::GetDlgCtrlID() const { return control_ ? control_->Id() : kNoControl; }

// Every forwarding member below does nothing, or returns an empty or zero value, while the object
// is unbound.
void CSimControlBase::SetWindowText(const std::string& text) {
  if (control_) control_->SetWindowText(text);
}
std::string CSimControlBase::GetWindowText() const {
  return control_ ? control_->GetWindowText() : std::string();
}
void CSimControlBase::EnableWindow(bool enable) {
  if (control_) control_->EnableWindow(enable);
}
bool CSimControlBase::IsWindowEnabled() const { return control_ && control_->IsWindowEnabled(); }
void CSimControlBase::ShowWindow(int sw) {
  if (control_) control_->ShowWindow(sw);
}
bool CSimControlBase::IsWindowVisible() const { return control_ && control_->IsWindowVisible(); }
void CSimControlBase::SetFocus() {
  if (control_) control_->UserFocus();
}
void CSimControlBase::Invalidate() {
  if (control_) control_->Invalidate();
}
VRect CSimControlBase::RectInDialog() const { return control_ ? control_->RectInDialog() : VRect(); }
// The base object paints nothing and has no colours, so the dialog falls back to its own rules.
bool CSimControlBase::OnPaintChild(VDC&, const VRect&) { return false; }
bool CSimControlBase::AnswerColorRequest(VControlColors*) const { return false; }

CSimColorControl::~CSimColorControl() = default;

int CSimColorControl::CreateControlFont(int height, int width, int escapement, int orientation, int weight,
                                        unsigned char italic, unsigned char underline,
                                        unsigned char strikeOut, unsigned char, unsigned char, unsigned char,
                                        unsigned char, unsigned char pitchAndFamily, const char* faceName) {
  // Unbound, the font is neither stored nor applied and 0 is returned.
  if (!control_) return 0;
  VFontSpec f;
  f.height = height;
  f.width = width;
  f.escapement = escapement;
  f.orientation = orientation;
  f.weight = weight;
  // The character set, the precision and quality values are taken as unnamed parameters and not
  // used.
  f.italic = italic != 0;
  f.underline = underline != 0;
  f.strikeOut = strikeOut != 0;
  f.pitchAndFamily = pitchAndFamily;
  f.face = faceName ? faceName : "";
  font_ = f;
  hasFont_ = true;
  control_->SetFont(f);
  return 1;
}

// Each setter stores its choice and refreshes at once; while the object is unbound Refresh does
// nothing and OnBound applies the choice later.
int CSimColorControl::SetBackgroundColor(ColorRef color) {
  brush_ = VControlColors::Solid;
  brushColor_ = color;
  brushOwned_ = true;
  Refresh();
  return 1;
}

int CSimColorControl::SetBackgroundPattern(const char* bitmapName) {
  VBitmap b;
  // A missing name or a failed load clears any brush, so the control falls back to the dialog's
  // rules, and 0 is returned.
  if (!bitmapName || !VBitmap::LoadResource(bitmapName, &b)) {
    brush_ = VControlColors::NoBrush;
    brushOwned_ = false;
    Refresh();
    return 0;
  }
  brush_ = VControlColors::Pattern;
  pattern_ = b;
  brushOwned_ = true;
  Refresh();
  return 1;
}

int CSimColorControl::SetBackgroundStock(int stockIndex) {
  brushOwned_ = false;
  // NULL_BRUSH removes the brush and returns 0; any other index gives a solid brush of that stock
  // colour and returns 1.
  if (stockIndex == NULL_BRUSH) {
    brush_ = VControlColors::NoBrush;
  } else {
    brush_ = VControlColors::Solid;
    brushColor_ = StockBrushColor(stockIndex);
  }
  Refresh();
  return brush_ != VControlColors::NoBrush;
}

int CSimColorControl::SetColors(int useTextColor, ColorRef textColor, int useBkColor, ColorRef bkColor,
                                int bkMode) {
  useTextColor_ = useTextColor;
  textColor_ = textColor;
  useBkColor_ = useBkColor;
  bkColor_ = bkColor;
  bkMode_ = bkMode;
  // Any call marks the background mode as set, so from then on AnswerColorRequest always gives an
  // answer.
  useBkMode_ = 1;
  Refresh();
  return 1;
}

bool CSimColorControl::AnswerColorRequest(VControlColors* answer) const {
  // With nothing set the object declines and RefreshControlColors tries its own rules.
  if (brush_ == VControlColors::NoBrush && !useTextColor_ && !useBkColor_ && !useBkMode_) return false;
  VControlColors a;
  if (brush_ != VControlColors::NoBrush) {
    a.brush = brush_;
    a.brushColor = brushColor_;
    a.pattern = pattern_;
  } else if (!GetGreyControlBrush(control_, &a)) {
    a.brush = VControlColors::Solid;  // the window class has none: white
    a.brushColor = StockBrushColor(WHITE_BRUSH);
  }
  if (useTextColor_) {
    a.useTextColor = true;
    a.textColor = textColor_;
  }
  if (useBkColor_) {
    a.useBkColor = true;
    a.bkColor = bkColor_;
  }
  if (useBkMode_) {
    a.useBkMode = true;
    a.bkMode = bkMode_;
  }
  if (answer) *answer = a;
  return true;
}

// Settings made before the control was bound take effect now.
void CSimColorControl::OnBound() { Refresh(); }

void CSimColorControl::Refresh() {
  // Needs both the dialog and the control; the dialog decides the colours through
  // RefreshControlColors.
  if (dialog_ && control_) dialog_->RefreshControlColors(control_);
}

void CSimEdit::SetSel(int start, int end) {
  if (control_) control_->SetSel(start, end);
}
void CSimEdit::GetSel(int* start, int* end) const {
  if (control_) {
    control_->GetSel(start, end);
  } else {
    // Unbound, both ends report 0, and null pointers are skipped.
    if (start) *start = 0;
    if (end) *end = 0;
  }
}
void CSimEdit::ReplaceSel(const std::string& text) {
  if (control_) control_->ReplaceSel(text);
}
void CSimEdit::SetReadOnly(bool readOnly) {
  if (control_) control_->SetReadOnly(readOnly);
}
int CSimEdit::GetLineCount() const { return control_ ? control_->GetLineCount() : 0; }

// The list members give -1 while unbound, as the toolkit's list calls do for errors, except
// GetTopIndex, which gives 0.
int CSimListControl::AddString(const std::string& text) { return control_ ? control_->AddString(text) : -1; }
int CSimListControl::AddStrings(const std::vector<std::string>& texts) {
  return control_ ? control_->AddStrings(texts) : -1;
}
int CSimListControl::InsertString(int index, const std::string& text) {
  return control_ ? control_->InsertString(index, text) : -1;
}
int CSimListControl::DeleteString(int index) { return control_ ? control_->DeleteString(index) : -1; }
void CSimListControl::ResetContent() {
  if (control_) control_->ResetContent();
}
int CSimListControl::GetCount() const { return control_ ? control_->GetCount() : -1; }
int CSimListControl::GetCurSel() const { return control_ ? control_->GetCurSel() : -1; }
int CSimListControl::SetCurSel(int index) { return control_ ? control_->SetCurSel(index) : -1; }
std::string CSimListControl::GetText(int index) const {
  return control_ ? control_->GetItemText(index) : std::string();
}
int CSimListControl::FindString(int startAfter, const std::string& prefix) const {
  return control_ ? control_->FindString(startAfter, prefix) : -1;
}
int CSimListControl::FindStringExact(int startAfter, const std::string& text) const {
  return control_ ? control_->FindStringExact(startAfter, text) : -1;
}
int CSimListControl::SelectString(int startAfter, const std::string& prefix) {
  return control_ ? control_->SelectString(startAfter, prefix) : -1;
}
int CSimListControl::GetTopIndex() const { return control_ ? control_->GetTopIndex() : 0; }
void CSimListControl::SetTopIndex(int index) {
  if (control_) control_->SetTopIndex(index);
}
void CSimComboBox::ShowDropDown(bool show) {
  if (control_) control_->ShowDropDown(show);
}
void CSimButton::SetCheck(int state) {
  if (control_) control_->SetCheck(state);
}
int CSimButton::GetCheck() const { return control_ ? control_->GetCheck() : 0; }

// ---- Picture buttons ------------------------------------------------------------------------

CSimGraphicButton::~CSimGraphicButton() {
  FreeImages();
  // The draw callback captures this, so it is removed before the object goes.
  if (control_) control_->SetOwnerDraw(nullptr);
}

void CSimGraphicButton::FreeImages() {
  image_.clear();
  normal_.clear();
  focus_.clear();
  pressed_.clear();
  disabled_.clear();
}

void CSimGraphicButton::SetSingleImage(int mode, const char* name, int isBitmap, int stretchMode) {
  // Mode 1 draws the picture as the button, mode 2 paints it on the dialog behind the button; any
  // state pictures are dropped.
  FreeImages();
  mode_ = mode;
  image_ = name ? name : "";
  isBitmap_ = isBitmap;
  stretchMode_ = stretchMode;
  UpdateOwnerDraw();
}

void CSimGraphicButton::SetImage(const char* name, int isBitmap, int stretchMode) {
  SetSingleImage(1, name, isBitmap, stretchMode);
}

void CSimGraphicButton::SetBackgroundImage(const char* name, int isBitmap, int stretchMode) {
  SetSingleImage(2, name, isBitmap, stretchMode);
}

// Mode 3 chooses a picture by button state; the names are copied, so the caller's strings need not
// outlive the call.
void CSimGraphicButton::SetStateImages(const char* normal, const char* focus, const char* pressed,
                                       const char* disabled, int isBitmap, int stretchMode) {
  FreeImages();
  mode_ = 3;
  normal_ = normal ? normal : "";
  focus_ = focus ? focus : "";
  pressed_ = pressed ? pressed : "";
  disabled_ = disabled ? disabled : "";
  isBitmap_ = isBitmap;
  stretchMode_ = stretchMode;
  UpdateOwnerDraw();
}

void CSimGraphicButton::OnBound() { UpdateOwnerDraw(); }

void CSimGraphicButton::UpdateOwnerDraw() {
  if (!control_) return;
  // The callback captures this and stays installed until the mode changes or the object is
  // destroyed.
  if (mode_ == 1 || mode_ == 3)
    control_->SetOwnerDraw([this](VDrawItem& item) { DrawItem(item); });
  else
    control_->SetOwnerDraw(nullptr);  // nothing of its own: what is below shows
}

void CSimGraphicButton::DrawItem(VDrawItem& item) {
  switch (mode_) {
    case 1:
      // A single picture does not change with selection or focus, so only whole-item draws repaint
      // it.
      if (!(item.itemAction & ODA_DRAWENTIRE)) return;
      if (isBitmap_)
        DrawItemBitmap(item, image_.c_str(), stretchMode_);
      else
        DrawItemIcon(item, image_.c_str());
      return;
    case 3:
      // State pictures are drawn on every action, since a change of state changes the picture.
      if (isBitmap_)
        DrawStateBitmapButton(item, normal_.c_str(), focus_.c_str(), pressed_.c_str(), disabled_.c_str(),
                              stretchMode_);
      else
        DrawStateIconButton(item, normal_.c_str(), focus_.c_str(), pressed_.c_str(), disabled_.c_str());
      return;
    default: return;
  }
}

bool CSimGraphicButton::OnPaintChild(VDC& dc, const VRect& paintRect) {
  // Only background-picture buttons paint on the dialog; returning false lets the dialog ignore
  // the others.
  if (mode_ != 2 || !control_ || !dialog_) return false;
  if (!hiddenOnce_) {
    // The button is hidden once, the first time it is painted, so the picture drawn at its place
    // on the dialog shows; later hides would be redundant.
    control_->ShowWindow(SW_HIDE);
    hiddenOnce_ = true;
  }
  if (isBitmap_)
    DrawBitmapAtControl(dialog_, dc, paintRect, image_.c_str(), control_->Id(), stretchMode_, 1, 0, 0);
  else
    DrawIconAtControl(dialog_, dc, paintRect, image_.c_str(), control_->Id());
  return true;
}

bool CSimGraphicButton::AnswerColorRequest(VControlColors*) const { return false; }

// ---- Dialog bases ----------------------------------------------------------------------------

CSimDialog::CSimDialog() = default;

// Objects that outlive the dialog must not reach it, either when they are destroyed or when they
// are used.
CSimDialog::~CSimDialog() {
  for (CSimControlBase* o : objects_) {
    o->dialog_ = nullptr;
    o->control_ = nullptr;
  }
  objects_.clear();
}

void CSimDialog::SetBackgroundBrush(ColorRef color) {
  hasBrush_ = true;
  brushColor_ = color;
  // The colour is recorded and also handed to the framework's own background setting.
  SetBackgroundColor(color);
}

void CSimDialog::MapHandler(ControlId id, int code, std::function<void()> handler) {
  // One handler per id and notification code; a later mapping replaces the earlier one.
  handlers_[{id, code}] = std::move(handler);
}

void CSimDialog::BindControls() {}
void CSimDialog::StyleControls() {}
int CSimDialog::UserInit() { return 1; }
// -1 means no opinion, so RefreshControlColors goes on to the control object.
int CSimDialog::ColorHook(ControlId, VControlColors*) { return -1; }

void CSimDialog::RefreshControlColors(VControl* control) {
  if (!control) return;
  VControlColors a;
  int hook = ColorHook(control->Id(), &a);
  // Order of precedence: the hook's answer 1 applies its colours and 0 resets to the defaults,
  // then the control object's answer, then the grey look, then the defaults.
  if (hook == 1) {
    control->SetColors(a);
    return;
  }
  if (hook == 0) {
    control->ResetColors();
    return;
  }
  CSimControlBase* obj = ControlObject(control->Id());
  if (obj && obj->AnswerColorRequest(&a)) {
    control->SetColors(a);
    return;
  }
  // The dialog's own rules: the grey look by kind, when it is on.
  if ((g_LookFlags & 0x01) && GetGreyControlBrush(control, &a)) {
    control->SetColors(a);
    return;
  }
  control->ResetColors();
}

void CSimDialog::RefreshAllControlColors() {
  for (VControl* c : Controls()) RefreshControlColors(c);
}

CSimControlBase* CSimDialog::ControlObject(ControlId id) const {
  // The first object bound to the id is taken.
  for (CSimControlBase* o : objects_)
    if (o->control_ && o->control_->Id() == id) return o;
  return nullptr;
}

void CSimDialog::AddControlObject(CSimControlBase* object) {
  if (std::find(objects_.begin(), objects_.end(), object) == objects_.end()) objects_.push_back(object);
}

void CSimDialog::RemoveControlObject(CSimControlBase* object) {
  objects_.erase(std::remove(objects_.begin(), objects_.end(), object), objects_.end());
}

void CSimDialog::OnControlsCreated() {
  // Template buttons marked "WMP3DBUTTON" that no control object draws get a
  // plain grey 3-D face.
  for (VControl* c : Controls()) {
    // Only owner-drawn buttons are considered; the installed callback checks the marker again each
    // time it draws.
    if (c->Kind() != ControlKind::OwnerButton || !IsMarker3D(c)) continue;
    c->SetOwnerDraw([](VDrawItem& item) { DrawCaptioned3DButton(item); });
  }
}

void CSimDialog::OnControlsGoing() {
  // Objects stay listed but are unbound, so calls made on them while the controls are gone do
  // nothing.
  for (CSimControlBase* o : objects_) o->control_ = nullptr;
}

int CSimDialog::RunGeneratedInit() {
  // Start-up order: background, binding, styling, colours for every bound control, then the
  // dialog's own initialisation.
  helpId_ = 1;
  SetBackgroundBrush(kLightGrey);
  BindControls();
  StyleControls();
  RefreshAllControlColors();
  closeConfirmed_ = false;
  const int answer = UserInit();
  // The snapshot is taken after UserInit, so what it loaded counts as saved; openedWork_ keeps it
  // for MarkWorkUnsaved.
  MarkWorkSaved();
  openedWork_ = savedWork_;
  return answer;
}

int CSimDialog::OnInitDialog() { return RunGeneratedInit(); }

// The default snapshot is empty, so a dialog that does not override it never has unsaved work.
std::string CSimDialog::WorkSnapshot() { return {}; }

void CSimDialog::MarkWorkSaved() { savedWork_ = WorkSnapshot(); }

// Afterwards, work counts as unsaved whenever it differs from what the dialog held just after it
// opened, not from what was last saved.
void CSimDialog::MarkWorkUnsaved() { savedWork_ = openedWork_; }

bool CSimDialog::HasUnsavedWork() {
  // Emptied work loses nothing, even when the saved work was not empty.
  const std::string now = WorkSnapshot();
  return !now.empty() && now != savedWork_;
}

bool CSimDialog::ConfirmClose() {
  // Once Yes has been answered, later close requests pass without asking; answering No leaves the
  // flag false, so the next request asks again.
  if (closeConfirmed_ || !HasUnsavedWork()) return true;
  const bool english = AsksInEnglish();
  // No is the default button, so pressing Enter keeps the work.
  closeConfirmed_ = ShowMessageBox(this, UnsavedWorkQuestion(english), BoxCaption(english),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  return closeConfirmed_;
}

// Every language code other than Norwegian asks in English.
bool CSimDialog::AsksInEnglish() const { return g_LanguageCode != kLanguageNorwegian; }

std::string CSimDialog::BoxCaption(bool english) const { return UnsavedWorkCaption(english); }

void CSimDialog::OnCancel() {
  // Cancelling goes through the unsaved-work question before the dialog ends.
  if (ConfirmClose()) VDialog::OnCancel();
}

void CSimDialog::OnCommand(ControlId id, int code) {
  auto it = handlers_.find({id, code});
  if (it != handlers_.end()) {
    std::function<void()> handler = it->second;  // the handler may end the dialog
    handler();
    return;
  }
  // An unmapped notification goes to the framework's default handling.
  VDialog::OnCommand(id, code);
}

void CSimDialog::OnPaint(VDC& dc, const VRect& update) {
  for (VControl* c : Controls()) {
    // Each control that has an object is offered the paint; only background-picture buttons draw
    // anything.
    if (CSimControlBase* o = ControlObject(c->Id())) o->OnPaintChild(dc, update);
  }
}

CSimModalDlg::CSimModalDlg(const char* templateName, VWindow* parent)
    : name_(templateName ? templateName : ""), parentWnd_(parent) {}

int CSimModalDlg::DoModal() { return VDialog::DoModal(name_, parentWnd_); }

CSimModelessDlg::CSimModelessDlg() = default;

CSimModelessDlg::~CSimModelessDlg() {
  // Lets the owner drop its pointer before the object is gone.
  if (onDeleted_) onDeleted_();
}

bool CSimModelessDlg::Create(const char* templateName, VWindow* parent) {
  return CreateModeless(templateName ? templateName : "", parent);
}

// OK closes without asking; only Cancel goes through ConfirmClose.
void CSimModelessDlg::OnOK() { DestroyWindow(); }
void CSimModelessDlg::OnCancel() {
  if (ConfirmClose()) DestroyWindow();
}
// The object deletes itself when its window is destroyed, so it must have been created with new
// and no pointer to it may be used afterwards.
void CSimModelessDlg::PostNcDestroy() { delete this; }

CSimClientDlg::CSimClientDlg(const char* templateName) : name_(templateName ? templateName : "") {}

int CSimClientDlg::CreateInFrame(VWindow* windowInFrame) {
  if (!windowInFrame) return 0;
  VMainFrame* frame = dynamic_cast<VMainFrame*>(windowInFrame);
  // Climbs from dialog to parent dialog until a main frame is found; any other kind of window ends
  // the climb without a frame.
  for (VWindow* w = windowInFrame; !frame && w;) {
    auto* d = dynamic_cast<VDialog*>(w);
    w = d ? d->ParentWindow() : nullptr;
    frame = dynamic_cast<VMainFrame*>(w);
  }
  if (!frame || !frame->IsWindow()) return 0;
  // The frame holds one client form, so a different one that still has a window is destroyed
  // first.
  if (VDialog* old = frame->ClientForm(); old && old != this && old->IsWindow()) old->DestroyWindow();
  // A form whose window could not be made never becomes the frame's client:
  // its caller deletes it, and the frame must not keep a pointer to it.
  if (!CreateChildForm(name_, frame)) return 0;
  // Runs only after the form exists, so the frame is sized to the new client.
  frame->FitToClient();
  SetFocus();
  return 1;
}

// A client form runs the same start-up sequence as a dialog, once its form is created.
int CSimClientDlg::OnFormCreated() { return RunGeneratedInit(); }
int CSimClientDlg::OnInitDialog() { return OnFormCreated(); }

// ---- Messages and the dialog-class registry ------------------------------------------------

std::string UnsavedWorkQuestion(bool english) {
  return english ? "This window holds work that is not saved.\n\nClose it and lose the work?"
                 : "Vinduet har arbeid som ikke er lagret.\n\nLukke det og miste arbeidet?";
}

std::string UnsavedWorkCaption(bool english) { return EditionCaption(english); }

// The edition caption used for the unsaved-work box.
std::string EditionCaption(bool english) { return english ? "VALDRO Studio" : "VALDRO Studie"; }

namespace {

std::string NumberErrorText(const std::string& detail) {
  std::string text = IllegalNumberText(IsEnglish());
  // Any detail follows the fixed text after a blank line.
  if (!detail.empty()) text += "\n\n" + detail;
  return text;
}

}  // namespace

int ShowNumberErrorBox(VWindow* owner, const std::string& detail, const std::string& caption) {
  return ShowMessageBox(owner, NumberErrorText(detail), caption, MB_OK);
}

namespace {

// The one number box: where the refused text stands (a field's name, a
// table's place), the text as typed (cut to 40 characters) and the reason.
void ShowRefusal(VDialog* dialog, ControlId id, const std::string& where, const std::string& typed,
                 const std::string& reason, const std::string& caption) {
  // Example: a field typed as 60 characters appears with its first 40, after the place and a
  // colon, with the reason on the next line.
  ShowMessageBoxQuotingField(dialog, id, NumberErrorText(where + ": " + typed.substr(0, 40) + "\n" + reason),
                             caption, MB_OK);
}

}  // namespace

void RefuseFieldWithReason(VDialog* dialog, ControlId id, const std::string& name, const std::string& reason,
                           const std::string& caption) {
  // The text quoted is what the field holds now.
  ShowRefusal(dialog, id, name, dialog->GetDlgItemText(id), reason, caption);
}

void RefuseTableNumber(VDialog* dialog, ControlId id, const std::string& place, const std::string& token,
                       const std::string& caption, int precision) {
  ShowRefusal(dialog, id, place, token, RefusedNumberText(token, IsEnglish(), precision), caption);
}

namespace {

// Empty text counts as blank; only spaces and tabs are ignored.
bool IsBlankText(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

void RefuseNumberField(VDialog* dialog, ControlId id, const std::string& name, const std::string& caption,
                       int precision) {
  std::string token = dialog->GetDlgItemText(id);
  // The reason text is built from the field text without blanks, while the box quotes the field as
  // typed.
  RemoveBlanks(token);
  RefuseFieldWithReason(dialog, id, name, RefusedNumberText(token, IsEnglish(), precision), caption);
}

bool ReadNumberField(VDialog* dialog, ControlId id, const std::string& name, double& value,
                     const std::string& caption, int precision, bool* blank) {
  const std::string typed = dialog->GetDlgItemText(id);
  const bool empty = IsBlankText(typed);
  // With a blank pointer, a blank field is accepted and value is left as it was; without one, a
  // blank field is refused like any bad number.
  if (blank) {
    *blank = empty;
    if (empty) return true;
  }
  double read = 0.0;
  if (!empty && ReadTypedNumber(typed, read, precision)) {
    // value is written only on success.
    value = read;
    return true;
  }
  RefuseNumberField(dialog, id, name, caption, precision);
  return false;
}

bool ReadNumberField(VDialog* dialog, ControlId id, const std::string& name, float& value,
                     const std::string& caption, bool* blank) {
  // read starts at value, so a blank field accepted through the blank pointer leaves value as it
  // was.
  double read = value;
  if (!ReadNumberField(dialog, id, name, read, caption, NUMBER_SCAN_SINGLE, blank)) return false;
  value = static_cast<float>(read);
  return true;
}

bool ReadWholeNumberField(VDialog* dialog, ControlId id, const std::string& name, long& value, long min,
                          long max, const std::string& caption, bool* blank) {
  const std::string typed = dialog->GetDlgItemText(id);
  const bool empty = IsBlankText(typed);
  if (blank) {
    *blank = empty;
    if (empty) return true;
  }
  long read = 0;
  // min and max are inclusive: with 1 and 10, "10" is taken and "11" is refused with a reason
  // naming the range.
  if (!empty && ReadWholeNumber(typed, read) && read >= min && read <= max) {
    value = read;
    return true;
  }
  RefuseFieldWithReason(dialog, id, name, RefusedWholeNumberText(typed, IsEnglish(), min, max), caption);
  return false;
}

bool ReadWholeNumberField(VDialog* dialog, ControlId id, const std::string& name, int& value, int min,
                          int max, const std::string& caption, bool* blank) {
  // read starts at value for the same blank case, and the int bounds keep any accepted number
  // within int.
  long read = value;
  if (!ReadWholeNumberField(dialog, id, name, read, min, max, caption, blank)) return false;
  value = static_cast<int>(read);
  return true;
}

bool ReadListFile(VWindow* owner, const std::string& dataPath, std::vector<std::string>& lines, bool english,
                  const std::string& caption, bool* said) {
  ReadStatus status = ReadStatus::Read;
  FileFailure why = FileFailure::None;
  ReadLines(DataPath(dataPath), lines, &status, &why);
  // Only a failed read counts as failure; every other status returns true with the lines read.
  if (status != ReadStatus::Failed) return true;
  // said is shared by a series of reads, so only the first failure shows a box; later failures
  // return false silently, and a null said always shows one.
  if (said && *said) return false;
  ShowMessageBox(owner, ListReadFailedBoxText(english, why, dataPath), caption, MB_OK | MB_ICONERROR);
  if (said) *said = true;
  return false;
}

bool ListCutToSay(std::size_t entries, bool& said, std::size_t shown) {
  // Gives true only once per flag, and only when entries exceed shown: with shown 100, 150 entries
  // give true the first time and false afterwards.
  if (entries <= shown || said) return false;
  said = true;
  return true;
}

void SayListCut(VWindow* owner, const std::string& dataPath, std::size_t entries, bool english,
                const std::string& caption, bool& said, std::size_t shown) {
  if (!ListCutToSay(entries, said, shown)) return;
  ShowMessageBox(owner, ListCutText(english, shown, entries, dataPath), caption, MB_OK);
}

int ShowResourceMessage(VWindow* owner, int stringId, const char* name, unsigned flags) {
  std::string text;
  // stringId 0 loads nothing, so the text is the name alone after a space; a string that cannot be
  // loaded shows a fixed system-modal error instead and returns 0.
  if (stringId != 0 && !LoadResourceString(stringId, &text)) {
    ShowMessageBox(owner, "Cannot load string.", "VALDRO", MB_SYSTEMMODAL | MB_ICONERROR);
    return 0;
  }
  if (name) {
    std::string n = name;
    // The name is appended only while the whole text stays within 200 characters; otherwise it is
    // left out.
    if (text.size() + n.size() + 1 <= 200) {
      text += ' ';
      text += n;
    }
  }
  return ShowMessageBox(owner, text, "VALDRO", flags);
}

DialogClassRegistration::DialogClassRegistration(const char* templateName, ModalDialogFactory factory) {
  // Names are stored upper-cased, and a later registration of the same kind for a name replaces
  // the earlier one.
  ClassRegistry()[Upper(templateName)].modal = std::move(factory);
}

DialogClassRegistration::DialogClassRegistration(const char* templateName, ModelessShowFunction show) {
  ClassRegistry()[Upper(templateName)].modeless = std::move(show);
}

bool IsDialogClassRegistered(const char* templateName) {
  auto it = ClassRegistry().find(Upper(templateName));
  // An entry counts only when it holds a modal factory or a modeless show function.
  return it != ClassRegistry().end() && (it->second.modal || it->second.modeless);
}

std::vector<std::string> RegisteredDialogNames() {
  std::vector<std::string> names;
  // The map's order makes the names sorted and upper-cased.
  for (const auto& [name, entry] : ClassRegistry())
    if (entry.modal || entry.modeless) names.push_back(name);
  return names;
}

CSimModalDlg* CreateRegisteredDialog(const char* templateName, VWindow* parent) {
  auto it = ClassRegistry().find(Upper(templateName));
  if (it == ClassRegistry().end() || !it->second.modal) return nullptr;
  // The factory receives the name as the caller spelled it, not upper-cased.
  return it->second.modal(templateName, parent);
}

int RunModalDialog(const char* templateName, VWindow* parent) {
  const char* name = templateName ? templateName : "";
  auto it = ClassRegistry().find(Upper(name));
  // A name registered only as modeless is shown modelessly, and 1 or -1 stands in for a modal
  // result.
  if (it != ClassRegistry().end() && !it->second.modal && it->second.modeless)
    return ShowModelessDialog(name, parent) ? 1 : -1;
  int result = -1;
  // The modal factory is used only when the dialog template exists as well; the dialog object is
  // destroyed when this function returns.
  if (it != ClassRegistry().end() && it->second.modal && FindDialogTemplate(name)) {
    std::unique_ptr<CSimModalDlg> dlg(it->second.modal(name, parent));
    if (dlg) result = dlg->DoModal();
  }
  // Every -1, whether from a missing entry, a missing template, a null dialog or DoModal itself,
  // shows the message.
  if (result == -1) ShowResourceMessage(GetActiveWindowObject(), 4001, name, MB_ICONERROR);
  return result;
}

CSimModelessDlg* ShowModelessDialog(const char* templateName, VWindow* parent) {
  const char* name = templateName ? templateName : "";
  auto it = ClassRegistry().find(Upper(name));
  // A missing modeless entry shows the same message as a failed modal run and returns null.
  if (it == ClassRegistry().end() || !it->second.modeless) {
    ShowResourceMessage(GetActiveWindowObject(), 4001, name, MB_ICONERROR);
    return nullptr;
  }
  return it->second.modeless(parent);
}

// ---- Drawing helpers ---------------------------------------------------------------------------

void ResetPictureReports() { ReportedPictures().clear(); }

int DrawBitmapResource(VDC& dc, const char* name, int x, int y, int width, int height, uint32_t rop,
                       int stretchMode) {
  VBitmap bmp;
  // A missing picture is reported once per run and name, and a placeholder fills the area so the
  // space is still drawn.
  if (Empty(name) || !VBitmap::LoadResource(name, &bmp)) {
    ReportMissingPicture(4004, name);
    DrawPlaceholder(dc, x, y, width, height);
    return 0;
  }
  int bw = bmp.Width(), bh = bmp.Height();
  // A bitmap with no size draws nothing and returns 0.
  if (bw <= 0 || bh <= 0) return 0;
  // A centred picture larger than the area in either direction is stretched to fit instead.
  if (stretchMode == STRETCH_CENTER && (width < bw || height < bh)) stretchMode = STRETCH_FIT;
  if (stretchMode == STRETCH_CENTER) {
    // Example: a 40 by 20 bitmap in a 100 by 60 area starts 30 right and 20 down, and four grey
    // bands fill the rest.
    int px = x + (width - bw) / 2;
    int py = y + (height - bh) / 2;
    // Light grey around the picture, not under it.
    dc.FillSolidRect({x, y, x + width, py}, kLightGrey);
    dc.FillSolidRect({x, py + bh, x + width, y + height}, kLightGrey);
    dc.FillSolidRect({x, py, px, py + bh}, kLightGrey);
    dc.FillSolidRect({px + bw, py, x + width, py + bh}, kLightGrey);
    dc.BitBlt(px, py, bw, bh, bmp, 0, 0, rop);
  } else if (stretchMode == STRETCH_FIT) {
    dc.StretchBlt(x, y, width, height, bmp, 0, 0, bw, bh, rop);
  } else {
    // Copy mode draws from the top-left, cut to whichever of the area and the bitmap is smaller in
    // each direction.
    dc.BitBlt(x, y, std::min(width, bw), std::min(height, bh), bmp, 0, 0, rop);
  }
  return 1;
}

int DrawItemBitmap(VDrawItem& item, const char* name, int stretchMode) {
  if (!item.dc) return 0;
  const VRect& r = item.rcItem;
  // The picture fills the item's whole rectangle.
  return DrawBitmapResource(*item.dc, name, r.left, r.top, r.Width(), r.Height(), SRCCOPY, stretchMode);
}

int DrawItemIcon(VDrawItem& item, const char* name) {
  if (!item.dc) return 0;
  VBitmap icon;
  if (Empty(name) || !VBitmap::LoadIconResource(name, &icon)) {
    ReportMissingPicture(4003, name);
    return 0;
  }
  // The icon is drawn at the item DC's origin, not at rcItem.
  item.dc->BitBlt(0, 0, icon.Width(), icon.Height(), icon, 0, 0, SRCCOPY);
  return 1;
}

int DrawBitmapAtControl(VDialog* dialog, VDC& dc, const VRect& paintRect, const char* name,
                        ControlId controlId, int stretchMode, int atControl, int xOffset, int yOffset) {
  if (!dialog) return 0;
  VRect target;
  if (atControl) {
    VControl* c = dialog->GetDlgItem(controlId);
    if (!c) return 0;
    target = c->RectInDialog();
  } else {
    // Without a control the target is the whole client area, moved by the offsets only in copy
    // mode.
    target = dialog->GetClientRect();
    if (stretchMode == STRETCH_COPY) {
      target.left -= xOffset;
      target.top -= yOffset;
    }
  }
  // A target outside the area being painted counts as done and loads nothing.
  if (!target.Intersects(paintRect)) return 1;
  return DrawBitmapResource(dc, name, target.left, target.top, target.Width(), target.Height(), SRCCOPY,
                            stretchMode);
}

int DrawIconAtControl(VDialog* dialog, VDC& dc, const VRect& paintRect, const char* name,
                      ControlId controlId) {
  if (!dialog) return 0;
  VControl* c = dialog->GetDlgItem(controlId);
  if (!c) return 0;
  VRect r = c->RectInDialog();
  VBitmap icon;
  // The icon is loaded before the paint area is checked, so a missing icon is reported even when
  // its control lies outside it.
  if (Empty(name) || !VBitmap::LoadIconResource(name, &icon)) {
    ReportMissingPicture(4003, name);
    return 0;
  }
  if (!r.Intersects(paintRect)) return 1;
  dc.BitBlt(r.left, r.top, icon.Width(), icon.Height(), icon, 0, 0, SRCCOPY);
  return 1;
}

int DrawButtonFace3D(VDrawItem& item, const char* imageName, int isBitmap, int stretchMode) {
  if (item.ctlType != ODT_BUTTON || !item.dc) return 0;
  // Focus-only changes are ignored, since the face does not show focus.
  if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return 0;
  VDC& dc = *item.dc;
  bool pressed = item.itemState & ODS_SELECTED;
  bool enabled = !(item.itemState & ODS_DISABLED);
  int L = item.rcItem.left, T = item.rcItem.top;
  // The face is 6 pixels smaller than the item and starts 3 pixels in, 4 when pressed, so the
  // picture shifts down and right by one. Example: a 50 by 30 item gets a 44 by 24 face at (3, 3).
  int fw = item.rcItem.Width() - 6, fh = item.rcItem.Height() - 6;
  int fx = L + (pressed ? 4 : 3), fy = T + (pressed ? 4 : 3);
  if (Empty(imageName)) {
    dc.FillSolidRect({fx, fy, fx + fw, fy + fh}, kLightGrey);
  } else if (isBitmap) {
    if (!DrawBitmapResource(dc, imageName, fx, fy, fw, fh, SRCCOPY, stretchMode)) return 0;
  } else {
    VBitmap icon;
    // A missing icon returns 0 without a report, unlike the bitmap path.
    if (!VBitmap::LoadIconResource(imageName, &icon)) return 0;  // silently
    dc.BitBlt(fx, fy, icon.Width(), icon.Height(), icon, 0, 0, SRCCOPY);
  }
  if (!enabled) {
    // Checkerboard of light grey: odd rows from the face's first pixel, even
    // rows from its second.
    for (int y = fy; y < fy + fh; ++y)
      for (int x = fx; x < fx + fw; ++x)
        if (((x - fx) + y) % 2 != 0) dc.SetPixel(x, y, kLightGrey);
  }
  // The frame is given the face size; its right and bottom edges land on the item's last pixel
  // column and row (50 wide: 44 + 5 = 49).
  return DrawFrame3D(dc, L, T, fw, fh, pressed ? 1 : 0);
}

int DrawFrame3D(VDC& dc, int x, int y, int faceWidth, int faceHeight, int pressed) {
  const ColorRef black = 0x000000, dark = 0x7F7F7F, white = 0xFFFFFF, light = kLightGrey;
  // R and B are the last pixel column and row; the outer black lines start one pixel in, so the
  // corners stay undrawn.
  int L = x, T = y, R = x + faceWidth + 5, B = y + faceHeight + 5;
  Line(dc, black, L + 1, T, R, T);
  Line(dc, black, L + 1, B, R, B);
  Line(dc, black, L, T + 1, L, B);
  Line(dc, black, R, T + 1, R, B);
  // Raised: two white lines at the top and left, two dark ones at the bottom and right.
  if (!pressed) {
    Line(dc, white, L + 1, T + 1, R - 1, T + 1);
    Line(dc, white, L + 1, T + 2, L + 1, B - 1);
    Line(dc, white, L + 2, T + 2, R - 2, T + 2);
    Line(dc, white, L + 2, T + 3, L + 2, B - 2);
    Line(dc, dark, R - 1, B - 1, L, B - 1);
    Line(dc, dark, R - 1, B - 2, R - 1, T);
    Line(dc, dark, R - 2, B - 2, L + 1, B - 2);
    Line(dc, dark, R - 2, B - 3, R - 2, T + 1);
  } else {
    // Pressed: a second black ring on the top and left and on the bottom and right, then dark and
    // light lines inside the top and left.
    Line(dc, black, L + 1, T + 1, R, T + 1);
    Line(dc, black, L + 1, T + 2, L + 1, B);
    Line(dc, black, R - 1, B - 1, L, B - 1);
    Line(dc, black, R - 1, B - 2, R - 1, T);
    Line(dc, dark, L + 2, T + 2, R - 1, T + 2);
    Line(dc, dark, L + 2, T + 3, L + 2, B - 1);
    Line(dc, light, L + 3, T + 3, R - 1, T + 3);
    Line(dc, light, L + 3, T + 4, L + 3, B - 1);
  }
  return 1;
}

int DrawStateBitmapButton(VDrawItem& item, const char* normal, const char* focus, const char* pressed,
                          const char* disabled, int stretchMode) {
  // With only a normal picture the button gets the 3-D face; any other picture given selects one
  // by state and draws it with no frame.
  if (Empty(focus) && Empty(pressed) && Empty(disabled))
    return DrawButtonFace3D(item, normal ? normal : "", 1, stretchMode);
  const char* pick = StatePicture(item, normal, focus, pressed, disabled);
  // When no picture suits the state nothing is drawn and 1 is returned.
  return pick ? DrawItemBitmap(item, pick, stretchMode) : 1;
}

int DrawStateIconButton(VDrawItem& item, const char* normal, const char* focus, const char* pressed,
                        const char* disabled) {
  if (Empty(focus) && Empty(pressed) && Empty(disabled))
    return DrawButtonFace3D(item, normal ? normal : "", 0, 0);
  const char* pick = StatePicture(item, normal, focus, pressed, disabled);
  return pick ? DrawItemIcon(item, pick) : 1;
}

int DrawCaptioned3DButton(VDrawItem& item) {
  if (item.ctlType != ODT_BUTTON || !IsMarker3D(item.control)) return 0;
  // Every name is empty, so DrawButtonFace3D fills the face with plain grey and frames it; 1 is
  // returned whatever that call returned.
  DrawStateBitmapButton(item, "", "", "", "", 1);
  return 1;
}

void GetChildrenExtent(VDialog* dialog, int* right, int* bottom) {
  // Starting at 0 means a null dialog or no controls give 0, and extents below 0 are raised to 0.
  int r = 0, b = 0;
  if (dialog)
    for (VControl* c : dialog->Controls()) {
      VRect rc = c->RectInDialog();
      r = std::max(r, rc.right);
      b = std::max(b, rc.bottom);
    }
  if (right) *right = r;
  if (bottom) *bottom = b;
}
