#include "platform/qt/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace {

void AddItems(QMenu& menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
    } else if (!item.submenu.empty()) {
      AddItems(*menu.addMenu(QString::fromStdString(item.text)), item.submenu);
    } else {
      QAction* action = menu.addAction(QString::fromStdString(item.text));
      action->setData(item.id);
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
    }
  }
}

}  // namespace

int RunPopupMenu(const Menu& menu, QPoint at) {
  QMenu popup;
  AddItems(popup, menu.items);
  const QAction* chosen = popup.exec(at);
  return chosen != nullptr ? chosen->data().toInt() : 0;
}
