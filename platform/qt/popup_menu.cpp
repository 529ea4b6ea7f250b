/*
 * Turns plain menu data into Qt menus, either run once as a blocking popup or kept and relabelled
 * in place. Items and actions are matched by position, and a command's id travels in its action's
 * data, where both the popup's result and the layout check read it. UpdateMenu checks the whole
 * tree before it changes anything, so a mismatch leaves the menu as it was.
 */
#include "platform/qt/popup_menu.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWindow>

#include "platform/qt/ui_text.h"

namespace {

void SetState(QAction& action, const MenuItem& item) {
  action.setText(UiText(item.text));
  // Checkable only while checked: Qt toggles a checkable action when it is triggered, so an
  // unchecked item would otherwise gain a mark by itself.
  action.setCheckable(item.checked);
  action.setChecked(item.checked);
  action.setEnabled(item.enabled);
}

void AddItems(QMenu& menu, const std::vector<MenuItem>& items, const std::function<void(int)>& chosen) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
    } else if (!item.submenu.empty()) {
      QMenu* submenu = menu.addMenu(UiText(item.text));
      submenu->setEnabled(item.enabled);
      AddItems(*submenu, item.submenu, chosen);
    } else {
      QAction* action = menu.addAction(QString());
      action->setData(item.id);
      SetState(*action, item);
      if (chosen) QObject::connect(action, &QAction::triggered, action, [chosen, id = item.id] { chosen(id); });
    }
  }
}

// Compares kind, order and command id but not texts or states, which Update may change. A menu of
// commands 5 and 7 does not line up with items 7 and 5, though the counts agree.
bool LinesUp(const QMenu& menu, const std::vector<MenuItem>& items) {
  const QList<QAction*> actions = menu.actions();
  if (actions.size() != static_cast<qsizetype>(items.size())) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QAction& action = *actions[static_cast<qsizetype>(i)];
    const MenuItem& item = items[i];
    if (item.separator != action.isSeparator()) return false;
    if (!item.submenu.empty()) {
      if (action.menu() == nullptr || !LinesUp(*action.menu(), item.submenu)) return false;
    } else if (!item.separator && (action.menu() != nullptr || action.data().toInt() != item.id)) {
      return false;
    }
  }
  return true;
}

// Needs LinesUp to have returned true for the same items: it indexes actions and dereferences
// submenus unchecked.
void Update(QMenu& menu, const std::vector<MenuItem>& items) {
  const QList<QAction*> actions = menu.actions();
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction& action = *actions[static_cast<qsizetype>(i)];
    const MenuItem& item = items[i];
    if (item.separator) continue;
    if (!item.submenu.empty()) {
      action.menu()->setTitle(UiText(item.text));
      action.menu()->setEnabled(item.enabled);
      Update(*action.menu(), item.submenu);
    } else {
      SetState(action, item);
    }
  }
}

}  // namespace

void FillMenu(QMenu& target, const Menu& data, const std::function<void(int)>& chosen) {
  AddItems(target, data.items, chosen);
}

bool UpdateMenu(QMenu& target, const Menu& data) {
  if (!LinesUp(target, data.items)) return false;
  Update(target, data.items);
  return true;
}

void AwaitFocusLoss() {
  const QWindow* focus = QGuiApplication::focusWindow();
  if (focus == nullptr || focus->isVisible()) return;
  // Bounded, in case the display server never says that the focus left.
  constexpr int kLongestWaitMs = 300;
  QEventLoop wait;
  QTimer::singleShot(kLongestWaitMs, &wait, &QEventLoop::quit);
  // Whichever comes first, a focus change or the timer, ends the wait.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &wait, &QEventLoop::quit);
  wait.exec();
}

int RunPopupMenu(const Menu& menu, QPoint at, const QWidget* owner) {
  QMenu popup;
  FillMenu(popup, menu);
  // Without a parent of its own Qt names its hidden helper window as the
  // popup's parent, which mutter rejects (and logs) as invalid.
  if (owner != nullptr && owner->isVisible() && owner->windowHandle() != nullptr) {
    // Asking for the id creates the native window, without which windowHandle() would be null
    // here.
    popup.winId();
    if (QWindow* window = popup.windowHandle()) window->setTransientParent(owner->windowHandle());
  }
  const QAction* chosen = popup.exec(at);
  return chosen != nullptr ? chosen->data().toInt() : 0;
}
