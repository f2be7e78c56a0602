#include "live_menu.h"

#include <QKeySequence>
#include <QMenu>

#include "form_registry.h"

namespace orvane {

QAction* AddViewMenu(toolkit::FormWindow& form, FormRegistry& registry) {
  QMenu* view = form.AddMenu(QStringLiteral("表示(&V)"));
  QAction* live = view->addAction(QStringLiteral("ライブ表示"));
  live->setObjectName(QStringLiteral("LiveAction"));
  live->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  QObject::connect(live, &QAction::triggered, &form, [&registry] { registry.ShowLive(); });
  return live;
}

}  // namespace orvane
