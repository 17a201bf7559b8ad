// Every list and combo of every dialog, in both languages, raises its
// selection change only when the user picks an entry. Opening a combo's
// list and closing it with Esc, its text set to one of its entries and the
// focus moved away, the focus passing through a list: none of it reaches
// the dialog as a selection change, and no field changes with it (a tool
// loads a record on the selection change). The dialogs are opened and
// shown as on screen (the tour of the layout checks).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/dialogtour.h"
#include "tooltest.h"

namespace {

bool IsList(const VControl& c) {
  return c.Kind() == ControlKind::ListBox || c.Kind() == ControlKind::ComboBox;
}

// What the user reads in the dialog's fields and texts, by control id.
std::map<ControlId, std::string> Fields(VDialog& d, ControlId except) {
  std::map<ControlId, std::string> out;
  for (VControl* c : d.Controls())
    if (c->Id() != except && (c->Kind() == ControlKind::Edit || c->Kind() == ControlKind::Static ||
                              c->Kind() == ControlKind::ComboBox))
      out[c->Id()] = c->GetWindowText();
  return out;
}

// A control to move the focus to: a push button, whose focus tells the
// dialog nothing (a field may be emptied on entry), else a field.
VControl* Elsewhere(VDialog& d, const VControl& from) {
  for (ControlKind kind : {ControlKind::PushButton, ControlKind::Edit})
    for (VControl* c : d.Controls())
      if (c != &from && c->Kind() == kind && c->IsWindowVisible() && c->IsWindowEnabled()) return c;
  return nullptr;
}

}  // namespace

TEST(ListPicks, NoListRaisesASelectionItWasNotGiven) {
  EnsureApplication();
  TempDataFolder data("valdro-listpicks");
  data.CopyShippedData();
  InstallTourHooks(nullptr, nullptr);
  std::vector<std::string> raised;
  std::string where;
  VControl::SetNotifyWatch([&](VControl& c, int code) {
    if (code == NOTIFY_SELCHANGE && IsList(c))
      raised.push_back(where + " " + std::to_string(ControlIdNumber(c.Id())));
  });
  int lists = 0;
  for (const TourLanguage& lang : TourLanguages()) {
    std::string error;
    ASSERT_TRUE(StoreTourLanguage(lang.code, &error)) << error;
    for (const std::string& name : TourDialogNames()) {
      const DialogTemplate* tpl = FindDialogTemplate(name);
      bool any = false;
      if (tpl)
        for (const ControlTemplate& c : tpl->controls)
          any = any || c.kind == ControlKind::ListBox || c.kind == ControlKind::ComboBox;
      if (!any) continue;
      const bool opened = VisitTourDialog(name, [&](VDialog& d) {
        // Active, so that the focus really moves; the headless platform
        // leaves the dialog inactive when a list closes.
        auto activate = [&] {
          d.SetFocus();
          ProcessPendingEvents();
        };
        auto openAndEscape = [&](VControl& c) {
          c.UserFocus();
          c.UserOpenListAndEscape();
          activate();
        };
        activate();
        for (VControl* c : d.Controls()) {
          if (!IsList(*c) || !c->IsWindowVisible() || !c->IsWindowEnabled()) continue;
          ++lists;
          where = name + " (" + lang.suffix + ")";
          SCOPED_TRACE(where + " " + std::to_string(ControlIdNumber(c->Id())));
          VControl* away = Elsewhere(d, *c);
          const std::map<ControlId, std::string> before = Fields(d, c->Id());
          c->UserFocus();
          if (c->Kind() == ControlKind::ComboBox) {
            openAndEscape(*c);
            // An entry's text typed into an editable combo, the focus moved
            // elsewhere, the list opened and closed again.
            if (c->GetCount() > 0 && (c->Template().flags & (CF_DROPDOWN | CF_SIMPLE))) {
              c->SetWindowText("");
              c->UserTypeKeys(c->GetItemText(c->GetCount() - 1));
              if (away) away->UserFocus();
              ProcessPendingEvents();
              openAndEscape(*c);
            }
          }
          if (away) away->UserFocus();
          ProcessPendingEvents();
          std::map<ControlId, std::string> after = Fields(d, c->Id());
          EXPECT_EQ(after, before);
        }
      });
      EXPECT_TRUE(opened) << name;
    }
  }
  VControl::SetNotifyWatch(nullptr);
  RemoveTourHooks();
  EXPECT_EQ(raised, std::vector<std::string>());
  EXPECT_GT(lists, 40);
}
