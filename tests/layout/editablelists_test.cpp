// Every editable drop-down list of every dialog, in both languages, keeps
// what is typed into it key by key: a list that holds entries beginning
// with the typed text does not complete it to one of them. The dialogs are
// opened and shown as on screen (the tour of the layout checks).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/app.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "shell/dialogtour.h"
#include "tooltest.h"

TEST(EditableLists, EveryEditableListKeepsWhatIsTypedKeyByKey) {
  EnsureApplication();
  TempDataFolder data("valdro-editablelists");
  data.CopyShippedData();
  InstallTourHooks(nullptr, nullptr);
  // Entries that begin with each typed text, as the database's names do.
  // The last one's \345 is an octal escape: a hex escape there would take
  // in the b after it.
  const char* const entries[] = {"METANAL, L\xD8SNING 37 %", "METANOL", "SALTSYRE 2 MOL/L",
                                 "\xE6\xF8\xE5 bl\345b\xE6r"};
  const char* const typed[] = {"METAN", "SALT", "\xE6\xF8\xE5"};
  std::set<std::string> visited;
  for (const TourLanguage& lang : TourLanguages()) {
    std::string error;
    ASSERT_TRUE(StoreTourLanguage(lang.code, &error)) << error;
    for (const std::string& name : TourDialogNames()) {
      const DialogTemplate* tpl = FindDialogTemplate(name);
      bool editable = false;
      if (tpl)
        for (const ControlTemplate& c : tpl->controls)
          editable = editable || (c.kind == ControlKind::ComboBox && (c.flags & (CF_DROPDOWN | CF_SIMPLE)));
      if (!editable) continue;
      const bool opened = VisitTourDialog(name, [&](VDialog& d) {
        for (VControl* c : d.Controls()) {
          if (c->Kind() != ControlKind::ComboBox || !(c->Template().flags & (CF_DROPDOWN | CF_SIMPLE)))
            continue;
          visited.insert(name + " " + std::to_string(ControlIdNumber(c->Id())));
          for (const char* entry : entries) c->AddString(entry);
          for (const char* text : typed) {
            SCOPED_TRACE(name + " " + std::to_string(ControlIdNumber(c->Id())) + " (" + lang.suffix +
                         "): " + text);
            c->SetWindowText("");
            c->UserFocus();
            c->UserTypeKeys(text);
            EXPECT_EQ(c->GetWindowText(), text);
          }
        }
      });
      EXPECT_TRUE(opened) << name;
    }
  }
  RemoveTourHooks();
  // The lists the program has: the tour reached each.
  EXPECT_EQ(visited,
            (std::set<std::string>{"BINARY 10527", "CONSCALC 10614", "CONSCALC 10678", "FTNMRDLG 10472",
                                   "KJEMIKALIEDATABASE 10143", "SOLUPROD 10193", "SYREBASE 10193"}));
}
