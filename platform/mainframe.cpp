/*
 * Builds a top-level Qt window from a title, an icon resource and a menu template, registers it as
 * the main frame, and hosts one client form as its central widget. Menu actions go through
 * OnCommand, which passes the id to a live client form as a click notification, or else to
 * application routing. FitToClient fixes the window size to the client plus the menu bar and runs
 * again after each menu or client change. Teardown runs OnDestroy, which quits the message loop,
 * then destroys the client and releases the widget.
 */
#include "platform/window.h"

#include <QMainWindow>
#include <QMenuBar>

#include "platform/app.h"
#include "platform/internal.h"

// ---- VMainFrame ------------------------------------------------------------------------------

VMainFrame::VMainFrame() = default;

VMainFrame::~VMainFrame() {
  // The global pointer is cleared only if it still names this frame, so a frame registered later
  // is left in place.
  if (GetMainFrame() == this) SetMainFrame(nullptr);
}

bool VMainFrame::Create(const std::string& title, const std::string& iconName, const MenuTemplate* menu) {
  EnsureApplication();
  // A second Create returns false and leaves the first window untouched.
  if (widget_) return false;
  QWidget* w = NewFrameWidget(this);
  // The title-bar buttons are listed explicitly; maximize is not among them, and FitToClient also
  // fixes the size.
  w->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  w->setWindowTitle(QStr(title));
  VBitmap icon;
  if (!iconName.empty() && VBitmap::LoadIconResource(iconName, &icon))
    w->setWindowIcon(QIcon(QPixmap::fromImage(icon.Image())));
  // The widget must be attached before SetMenu, which does nothing while widget_ is null.
  // FitToClient runs last so it measures any client that OnCreate set.
  AttachWidget(w);
  SetMainFrame(this);
  if (menu) SetMenu(menu);
  OnCreate();
  FitToClient();
  return true;
}

void VMainFrame::Show() {
  if (!widget_) return;
  {
    const HeadlessWarningsDropped quiet;  // the frame's layout sets its least size as it shows
    widget_->show();
  }
  widget_->activateWindow();
  OnSetFocus();
}

bool VMainFrame::SetMenu(const MenuTemplate* menu) {
  if (!menu || !widget_) return false;
  auto* mw = static_cast<QMainWindow*>(widget_);
  auto* bar = new QMenuBar(mw);
  // This is a std::function so that the lambda can call itself, by reference, for nested popups.
  std::function<void(QMenu*, const std::vector<MenuItemTemplate>&)> fill =
      [&](QMenu* m, const std::vector<MenuItemTemplate>& items) {
        for (const MenuItemTemplate& it : items) {
          if (it.kind == MenuItemTemplate::Separator) {
            m->addSeparator();
          } else if (it.kind == MenuItemTemplate::Popup) {
            fill(m->addMenu(QStr(it.text)), it.children);
          } else {
            int id = it.id;
            QAction* a = m->addAction(QStr(it.text));
            QObject::connect(a, &QAction::triggered, [this, id] { OnCommand(id); });
          }
        }
      };
  // Separators at bar level are skipped; only popups and plain items go on the bar.
  for (const MenuItemTemplate& top : menu->popups) {
    if (top.kind == MenuItemTemplate::Popup) {
      fill(bar->addMenu(QStr(top.text)), top.children);
    } else if (top.kind == MenuItemTemplate::Item) {
      int id = top.id;
      QAction* a = bar->addAction(QStr(top.text));
      QObject::connect(a, &QAction::triggered, [this, id] { OnCommand(id); });
    }
  }
  mw->setMenuBar(bar);  // deletes the previous bar
  // Only the pointer is kept, so the template must outlive the frame.
  menu_ = menu;
  FitToClient();
  return true;
}

std::vector<std::string> VMainFrame::MenuBarTexts() const {
  std::vector<std::string> out;
  if (!menu_) return out;
  for (const MenuItemTemplate& p : menu_->popups) out.push_back(p.text);
  return out;
}

void VMainFrame::SetClientForm(VDialog* form) {
  if (!widget_) return;
  auto* mw = static_cast<QMainWindow*>(widget_);
  // takeCentralWidget releases the old form's widget so setCentralWidget does not delete it. The
  // step is skipped when the same form is set again.
  if (QWidget* old = mw->centralWidget(); old && (!form || old != form->Widget())) {
    mw->takeCentralWidget();
    old->hide();
  }
  client_ = form;
  if (form && form->Widget()) mw->setCentralWidget(form->Widget());
  FitToClient();
}

void VMainFrame::FitToClient() {
  if (!widget_) return;
  auto* mw = static_cast<QMainWindow*>(widget_);
  QWidget* c = mw->centralWidget();
  if (!c) return;
  // Example: a 300x200 client under a menu bar hinting 22 pixels gives a fixed 300x222 window.
  // With no client the size is left unchanged.
  int menuHeight = mw->menuWidget() ? mw->menuWidget()->sizeHint().height() : 0;
  mw->setFixedSize(c->width(), c->height() + menuHeight);
}

void VMainFrame::OnCreate() {}

void VMainFrame::OnCommand(int id) {
  ClearUpperVectorState();  // as for a control's notification
  if (client_ && client_->IsWindow()) {
    client_->OnCommand(ControlIdFromNumber(id), NOTIFY_CLICKED);
    return;
  }
  RouteApplicationCommand(id);
}

void VMainFrame::OnSetFocus() {
  if (client_ && client_->IsWindow()) {
    client_->SetFocus();
    client_->OnSetFocus();
  }
}

void VMainFrame::OnClose() { DestroyWindow(); }

void VMainFrame::OnDestroy() { QuitMessageLoop(0); }

void VMainFrame::TriggerMenuCommand(int id) { OnCommand(id); }

void VMainFrame::DestroyImpl() {
  OnDestroy();
  // client_ is cleared before the client is destroyed, so calls made during its teardown no longer
  // reach it.
  if (client_) {
    VDialog* c = client_;
    client_ = nullptr;
    c->DestroyWindow();
  }
  ReleaseWindowWidget(widget_);
  VWindow::DestroyImpl();
}
