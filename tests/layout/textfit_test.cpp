// Every text of every dialog whole, in both languages: each dialog of the
// tour (the same as the screenshot script's) is opened as on screen, and
// every static text, push button, check box, radio button and group caption
// has its text measured with the control's own font against the room the
// control leaves it (its rectangle less the frame, box or indicator it
// draws, and never past the window's edge); no word may run into another
// control's text, box or field. Edit fields, lists and combos scroll their
// texts and are left out. What a dialog paints goes through a recording
// drawing context: each painted word must stay in the window, off the
// controls and off the other painted words, and a word placed inside a
// painted rectangle (a cell, a legend box) must stay inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calculators/calculator.h"
#include "core/elements.h"
#include "core/expr.h"
#include "funcplot/funcplot.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/resources.h"
#include "shell/dialogtour.h"
#include "tooltest.h"

namespace {

// Ink runs into something when they share more than a pixel's fringe each
// way (smoothed letters have a faint edge).
constexpr int kFringe = 1;
bool RunsInto(const VRect& a, const VRect& b) {
  return std::min(a.right, b.right) - std::max(a.left, b.left) > kFringe &&
         std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kFringe;
}
bool Inside(const VRect& inner, const VRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}
VRect Intersection(const VRect& a, const VRect& b) {
  VRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}
VRect Grown(const VRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }
bool Empty(const VRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// One fault: where, and the numbers that show it.
struct Finding {
  std::string dialog;
  std::string language;
  ControlId id = kNoControl;  // kNoControl for a painted text
  std::string text;
  std::string what;
  std::string Describe() const {
    std::ostringstream s;
    s << dialog << " (" << language << ") "
      << (id != kNoControl ? "control " + std::to_string(ControlIdNumber(id)) : std::string("painted"))
      << " \"" << text << "\": " << what;
    return s.str();
  }
};

// What another control puts where a word would stand: its words and box,
// or its whole rectangle when it paints it. Fields and buttons are in a
// text's way wherever they lie; a filled static, check box or radio button,
// and a group box's frame, hide only what lies below them (the first control
// of a template is on top).
struct Footprint {
  ControlId id;
  VRect rect;
  std::size_t order;  // place in the template, 0 on top
  bool onlyAbove;     // counts only for the texts below it
};

bool Field(const VControl& c) {
  switch (c.Kind()) {
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::PushButton: return true;
    case ControlKind::OwnerButton: return c.HasOwnerDraw();  // without a drawing it shows what lies below
    default: return false;
  }
}

std::string Numbers(const char* what, int need, const char* room, int have) {
  return std::string(what) + " " + std::to_string(need) + ", " + room + " " + std::to_string(have);
}

// The controls' texts of one dialog as shown.
std::vector<Finding> CheckControls(VDialog& dialog, const std::string& language) {
  std::vector<Finding> out;
  const VRect client = dialog.GetClientRect();
  struct Shown {
    VControl* control;
    VControl::TextLayout layout;
    std::size_t order;
  };
  std::vector<Shown> shown;
  std::vector<Footprint> footprints;
  const std::vector<VControl*>& controls = dialog.Controls();
  for (std::size_t order = 0; order < controls.size(); ++order) {
    VControl* c = controls[order];
    if (!c->IsWindowVisible()) continue;
    if (Field(*c) || c->FillsBackground())
      footprints.push_back({c->Id(), c->RectInDialog(), order, !Field(*c)});
    Shown s{c, {}, order};
    if (!c->GetTextLayout(&s.layout)) continue;
    if (c->Kind() == ControlKind::GroupBox) {
      // The etched frame: two pixels at the middle of the caption's line and
      // at the other three sides; it is drawn over what lies below the box.
      const VRect& r = s.layout.control;
      const int top = r.top + std::max(0, (s.layout.room.bottom - s.layout.room.top) / 2 - 1);
      for (const VRect& line :
           {VRect{r.left, top, r.right, top + 2}, VRect{r.left, top, r.left + 2, r.bottom},
            VRect{r.right - 2, top, r.right, r.bottom}, VRect{r.left, r.bottom - 2, r.right, r.bottom}})
        footprints.push_back({c->Id(), line, order, true});
    }
    for (const VRect& w : s.layout.words) footprints.push_back({c->Id(), w, order, false});
    if (!Empty(s.layout.indicator)) footprints.push_back({c->Id(), s.layout.indicator, order, false});
    shown.push_back(s);
  }
  for (const Shown& s : shown) {
    const VControl::TextLayout& t = s.layout;
    Finding f{dialog.TemplateName(), language, s.control->Id(), t.text, ""};
    auto report = [&](const std::string& what) {
      f.what = what;
      out.push_back(f);
    };
    if (!Empty(t.indicator) && !Inside(t.indicator, client)) {
      const VRect seen = Intersection(client, t.indicator);
      report(Numbers("box width", t.indicator.right - t.indicator.left, "room in the window",
                     seen.right - seen.left));
    }
    if (t.text.empty() || t.words.empty()) continue;
    const VRect room = Intersection(t.room, client);
    VRect inkArea = t.words.front();
    for (const VRect& w : t.words) {
      inkArea.left = std::min(inkArea.left, w.left);
      inkArea.top = std::min(inkArea.top, w.top);
      inkArea.right = std::max(inkArea.right, w.right);
      inkArea.bottom = std::max(inkArea.bottom, w.bottom);
    }
    if (inkArea.left + kFringe < room.left || inkArea.right - kFringe > room.right)
      report(Numbers("text width", t.extent.cx, "room", room.right - room.left));
    if (inkArea.top + kFringe < room.top || inkArea.bottom - kFringe > room.bottom)
      report(Numbers("text height", t.extent.cy, "room", room.bottom - room.top));
    std::set<ControlId> into;
    for (const VRect& w : t.words)
      for (const Footprint& p : footprints)
        if (p.id != s.control->Id() && (!p.onlyAbove || p.order < s.order) && RunsInto(w, p.rect))
          into.insert(p.id);
    for (ControlId other : into) report("runs into control " + std::to_string(ControlIdNumber(other)));
  }
  return out;
}

// Records what a paint writes: each word's cell (by the font then selected
// and the text alignment), and the rectangles drawn, in order.
class TextBoxDC : public VRecordingDC {
 public:
  explicit TextBoxDC(VSize size) : VRecordingDC(nullptr, size) {}
  struct Word {
    std::string text;  // the whole text drawn
    VRect cell;
    int call;  // which TextOut
    int rectsBefore;
  };
  std::vector<Word> words;
  std::vector<VRect> rects;

  void SelectFont(const VFontSpec& font) override {
    font_ = font;
    VRecordingDC::SelectFont(font);
  }
  int SetTextAlign(int flags) override {
    int old = align_;
    align_ = flags;
    VRecordingDC::SetTextAlign(flags);
    return old;
  }
  void Rectangle(int left, int top, int right, int bottom) override {
    rects.push_back({left, top, right, bottom});
    VRecordingDC::Rectangle(left, top, right, bottom);
  }
  void TextOut(int x, int y, const std::string& text) override {
    VRecordingDC::TextOut(x, y, text);
    const int width = GetTextExtent(text).cx;
    const int height = GetTextHeight();
    // The cell's top-left corner along and across the baseline's direction.
    int dx = 0;
    if ((align_ & TA_CENTER) == TA_CENTER)
      dx = -width / 2;
    else if (align_ & TA_RIGHT)
      dx = -width;
    int dy = 0;
    if ((align_ & TA_BASELINE) == TA_BASELINE)
      dy = -GetTextAscent();
    else if (align_ & TA_BOTTOM)
      dy = -height;
    const double angle = font_.escapement * 3.14159265358979 / 1800.0;
    const double ux = std::cos(angle), uy = -std::sin(angle);  // along the text
    const double vx = std::sin(angle), vy = std::cos(angle);   // down the cell
    for (std::size_t k = 0; k < text.size();) {
      if (text[k] == ' ') {
        ++k;
        continue;
      }
      std::size_t start = k;
      while (k < text.size() && text[k] != ' ') ++k;
      const Ink ink = InkOf(text.substr(start, k - start));
      const double a = dx + GetTextExtent(text.substr(0, start)).cx + ink.left;
      const double b = dx + GetTextExtent(text.substr(0, start)).cx + ink.right;
      double xs[4], ys[4];
      // The word is the box of its letters' ink.
      const double along[4] = {a, b, a, b}, across[4] = {double(dy + ink.top), double(dy + ink.top),
                                                         double(dy + ink.bottom), double(dy + ink.bottom)};
      for (int i = 0; i < 4; ++i) {
        xs[i] = x + along[i] * ux + across[i] * vx;
        ys[i] = y + along[i] * uy + across[i] * vy;
      }
      VRect cell{static_cast<int>(std::floor(*std::min_element(xs, xs + 4))),
                 static_cast<int>(std::floor(*std::min_element(ys, ys + 4))),
                 static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))),
                 static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)))};
      words.push_back({text, cell, calls_, static_cast<int>(rects.size())});
    }
    ++calls_;
  }

 private:
  // The rows of a word's cell that hold ink, drawn upright in the font.
  struct Ink {
    int left, top, right, bottom;
  };
  Ink InkOf(const std::string& word) {
    VFontSpec upright = font_;
    upright.escapement = upright.orientation = 0;
    VBitmap cell(GetTextExtent(word).cx + 8, GetTextHeight() + 8, 0xFFFFFF);
    VImageDC dc(cell);
    dc.SelectFont(upright);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0x000000);
    dc.TextOut(4, 4, word);
    Ink ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < cell.Height(); ++y)
      for (int x = 0; x < cell.Width(); ++x)
        if (cell.GetPixel(x, y) != 0xFFFFFF) {
          ink.left = std::min(ink.left, x - 4);
          ink.top = std::min(ink.top, y - 4);
          ink.right = std::max(ink.right, x - 4 + 1);
          ink.bottom = std::max(ink.bottom, y - 4 + 1);
        }
    if (ink.top > ink.bottom) ink = {0, 0, 0, 0};
    return ink;
  }
  VFontSpec font_;
  int align_ = 0;
  int calls_ = 0;
};

// What the dialog paints.
std::vector<Finding> CheckPainting(VDialog& dialog, const std::string& language) {
  std::vector<Finding> out;
  const VRect client = dialog.GetClientRect();
  TextBoxDC dc({client.right, client.bottom});
  dialog.PaintInto(dc);
  std::vector<VRect> covers;  // controls that hide what is painted below them
  for (VControl* c : dialog.Controls())
    if (c->IsWindowVisible() && (Field(*c) || c->FillsBackground())) covers.push_back(c->RectInDialog());
  std::set<std::string> seen;
  auto report = [&](const std::string& text, const std::string& what) {
    Finding f{dialog.TemplateName(), language, kNoControl, text, what};
    if (seen.insert(f.Describe()).second) out.push_back(f);
  };
  for (std::size_t i = 0; i < dc.words.size(); ++i) {
    const TextBoxDC::Word& w = dc.words[i];
    if (!Inside(w.cell, Grown(client, kFringe))) report(w.text, "runs out of the window");
    for (const VRect& c : covers)
      if (RunsInto(w.cell, c)) {
        report(w.text, "runs under a control");
        break;
      }
    // The innermost rectangle drawn before the text that holds its corner.
    const VRect* box = nullptr;
    for (int r = 0; r < w.rectsBefore; ++r) {
      const VRect& rect = dc.rects[r];
      VRect corner{w.cell.left, w.cell.top, w.cell.left + 1, w.cell.top + 1};
      if (Inside(corner, rect) && (!box || (rect.right - rect.left) * (rect.bottom - rect.top) <=
                                               (box->right - box->left) * (box->bottom - box->top)))
        box = &rect;
    }
    if (box && !Inside(w.cell, Grown(*box, kFringe)))
      report(w.text, Numbers("word width", w.cell.right - w.cell.left, "room", box->right - w.cell.left));
    for (std::size_t j = i + 1; j < dc.words.size(); ++j) {
      const TextBoxDC::Word& v = dc.words[j];
      if (v.call == w.call || !RunsInto(w.cell, v.cell)) continue;
      if (v.text == w.text && v.cell.left == w.cell.left && v.cell.top == w.cell.top)
        continue;  // drawn again
      report(w.text, "runs into painted \"" + v.text + "\"");
    }
  }
  return out;
}

// Dialogs whose texts are still being mended: their findings are printed
// but do not fail the test. Remove an entry once its dialog passes.
const std::set<std::string> kBeingMended = {};

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    data_.CopyShippedData();
    InstallTourHooks(nullptr, nullptr);
  }
  void TearDown() override { RemoveTourHooks(); }
  TempDataFolder data_{"valdro-textfit"};
};

// The check itself, on a small layout with known faults: a radio button
// too narrow for its text, a group caption with a radio button on it, and a
// text that fits.
TEST_F(TextFitTest, NamesTheControlTheTextWidthAndTheRoom) {
  const char kTemplate[] = R"(# the layout check's own sample
dialog TEXTFITSAMPLE
rect 0 0 200 60
style popup caption sysmenu modalframe
caption "Sample"
font 8 "Helv"
control 101 auto-radio 4 30 30 9 "Connect these points" group-start tabstop
control 102 group 4 4 150 20 "A caption of some length"
control 103 auto-radio 20 4 9 9 ""
control 104 text 100 30 90 9 "Fits"
)";
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplateText(kTemplate, &error)) << error;
  VDialog dialog;
  ASSERT_TRUE(dialog.CreateForTest("TEXTFITSAMPLE", nullptr));
  dialog.ShowWindow(SW_SHOW);
  ProcessPendingEvents();
  std::vector<Finding> found = CheckControls(dialog, "en");
  dialog.DestroyWindow();
  ProcessPendingEvents();
  UnregisterDialogTemplate("TEXTFITSAMPLE");
  std::vector<std::string> texts;
  for (const Finding& f : found) texts.push_back(f.Describe());
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(found[0].id, ControlIdFromNumber(101));
  EXPECT_NE(found[0].what.find("text width "), std::string::npos) << found[0].what;
  // 30 dialog units are 45 pixels, less the radio's indicator and spacing.
  int need = 0, room = 0;
  ASSERT_EQ(std::sscanf(found[0].what.c_str(), "text width %d, room %d", &need, &room), 2) << found[0].what;
  EXPECT_GT(need, 45);
  EXPECT_LT(room, 45 - 10);
  EXPECT_EQ(found[1].id, ControlIdFromNumber(102));
  EXPECT_EQ(found[1].what, "runs into control 103");
  EXPECT_NE(texts[0].find("TEXTFITSAMPLE (en) control 101 \"Connect these points\""), std::string::npos);
}

TEST_F(TextFitTest, EveryDialogShowsEveryTextWholeInBothLanguages) {
  std::vector<std::string> failures, allowed;
  std::map<std::string, int> opened;
  for (const TourLanguage& lang : TourLanguages()) {
    std::string error;
    ASSERT_TRUE(StoreTourLanguage(lang.code, &error)) << error;
    for (const std::string& name : TourDialogNames()) {
      std::vector<Finding> found;
      bool ok = VisitTourDialog(name, [&](VDialog& d) {
        found = CheckControls(d, lang.suffix);
        for (Finding& f : CheckPainting(d, lang.suffix)) found.push_back(f);
      });
      EXPECT_TRUE(ok) << name << " (" << lang.suffix << ") did not open";
      if (ok) ++opened[name];
      for (const Finding& f : found) (kBeingMended.count(name) ? allowed : failures).push_back(f.Describe());
    }
  }
  for (const std::string& a : allowed) std::printf("being mended: %s\n", a.c_str());
  std::string all;
  for (const std::string& f : failures) all += "  " + f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts are not whole:\n" << all;
  EXPECT_GT(opened.size(), 40u);
}

// Texts a dialog shows only once it works: each state is reached as the
// user reaches it (fields typed, buttons clicked, the window painted), or
// sets the texts a control is given, and must leave every text whole.
TEST_F(TextFitTest, TextsShownWhileWorkingFitInBothLanguages) {
  struct State {
    const char* dialog;
    std::vector<std::pair<ControlId, std::string>> typed;  // set in this order
    std::vector<ControlId> clicked;
    bool paint;
    std::map<std::int32_t, std::pair<ControlId, std::string>> shown;  // per language: a text the state shows
  };
  const State states[] = {
      // The calculator's second X caption in stop mode, and an integral
      // beside its caption.
      {"CALCULATOR",
       {},
       {IDC_CALC_STOP_MODE},
       false,
       {{kLanguageEnglish, {IDC_CALC_SECOND_LABEL, "X-stop value:"}},
        {kLanguageNorwegian, {IDC_CALC_SECOND_LABEL, "X-stoppverdi:"}}}},
      {"CALCULATOR", {{IDC_CALC_INTEGRAL, "114.592"}}, {}, false, {}},
      // The function plot's integral of 1/x across 0, and of f(x) - g(x).
      {"FUNCPLOT",
       {{IDC_FP_FUNCTION, "1/x"}},
       {IDC_FP_CALCULATE},
       true,
       {{kLanguageEnglish, {IDC_FP_INTEGRAL_VALUE, "DIVZERO-ERROR"}},
        {kLanguageNorwegian, {IDC_FP_INTEGRAL_VALUE, "DIVNULL FEIL"}}}},
      {"FUNCPLOT",
       {{IDC_FP_DATA, "1 -3\r\n2 -1\r\n3 2\r\n"}, {IDC_FP_FUNCTION, "x^2"}},
       {IDC_FP_CALCULATE},
       true,
       {{kLanguageEnglish, {IDC_FP_INTEGRAL_LABEL, "(f(x)-g(x))dx="}},
        {kLanguageNorwegian, {IDC_FP_INTEGRAL_LABEL, "(f(x)-g(x))dx="}}}},
  };
  std::vector<std::string> failures;
  for (const TourLanguage& lang : TourLanguages()) {
    std::string error;
    ASSERT_TRUE(StoreTourLanguage(lang.code, &error)) << error;
    for (const State& state : states) {
      ASSERT_TRUE(VisitTourDialog(state.dialog, [&](VDialog& d) {
        for (const auto& [id, text] : state.typed) d.SetDlgItemText(id, text);
        for (ControlId id : state.clicked) d.OnCommand(id, NOTIFY_CLICKED);
        if (state.paint) {
          VBitmap image(d.GetClientRect().right, d.GetClientRect().bottom, 0xFFFFFF);
          VImageDC dc(image);
          d.PaintInto(dc);
        }
        const auto shown = state.shown.find(lang.code);
        if (shown != state.shown.end()) {
          EXPECT_EQ(d.GetDlgItemText(shown->second.first), shown->second.second);
        }
        for (const Finding& f : CheckControls(d, lang.suffix)) failures.push_back(f.Describe());
      }));
    }
  }
  std::string all;
  for (const std::string& f : failures) all += "  " + f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts are not whole:\n" << all;
}

// The calculator's integral readout shows every error text the integral
// can give whole, in both languages: each of the evaluator's texts, the
// divergence and the evaluation budget. Two are reached by evaluating as
// the user does (1/x from -1 to 1 divides by zero; 1/(x-0.3)^2 from -1
// to 1 diverges).
TEST_F(TextFitTest, IntegralErrorTextsFitInBothLanguages) {
  std::vector<std::string> failures;
  for (const TourLanguage& lang : TourLanguages()) {
    std::string error;
    ASSERT_TRUE(StoreTourLanguage(lang.code, &error)) << error;
    const bool norwegian = lang.code == kLanguageNorwegian;
    std::vector<std::string> texts = {norwegian ? "DIVERGENS" : "DIVERGENCE",
                                      norwegian ? "ITER.FEIL" : "ITER-ERR"};
    for (int code = 1; code <= 99; ++code) {
      std::string text;
      ExprErrorText(text, code, lang.code);
      if (!text.empty()) texts.push_back(text);
    }
    ASSERT_GT(texts.size(), 15u);
    ASSERT_TRUE(VisitTourDialog("CALCULATOR", [&](VDialog& d) {
      const struct {
        const char* line;
        const char* start;
        const char* step;
        std::string shown;
      } reached[] = {{"1/x", "-1", "1", norwegian ? "DIVNULL FEIL" : "DIVZERO-ERROR"},
                     {"1/(x-0.3)^2", "-1", "1", norwegian ? "DIVERGENS" : "DIVERGENCE"}};
      for (const auto& r : reached) {
        d.GetDlgItem(IDC_CALC_LINE)->UserSetText(r.line);
        d.GetDlgItem(IDC_CALC_START)->UserSetText(r.start);
        d.GetDlgItem(IDC_CALC_SECOND)->UserSetText(r.step);
        d.GetDlgItem(IDC_CALC_POINTS)->UserSetText("3");
        d.OnCommand(IDC_CALC_CALCULATE, NOTIFY_CLICKED);
        EXPECT_EQ(d.GetDlgItemText(IDC_CALC_INTEGRAL), r.shown) << lang.suffix << " " << r.line;
        for (const Finding& f : CheckControls(d, lang.suffix)) failures.push_back(f.Describe());
      }
      for (const std::string& text : texts) {
        d.SetDlgItemText(IDC_CALC_INTEGRAL, text);
        for (const Finding& f : CheckControls(d, lang.suffix)) failures.push_back(f.Describe());
      }
    }));
  }
  std::string all;
  for (const std::string& f : failures) all += "  " + f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts are not whole:\n" << all;
}

}  // namespace
