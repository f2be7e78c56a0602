// Form1's fifth quantity, air kerma in µGy/mAs at 100 cm, chosen in its "表示(&V)" menu: the option
// buttons stay as laid out, and the entry and the buttons choose one quantity between them.
#include <QMenu>

#include "absolute_kerma.h"
#include "form1.h"
#include "form_registry.h"
#include "translation.h"

namespace orvane {

void Form1::BuildViewMenu() {
  auto* view = qobject_cast<QMenu*>(LiveAction->parent());
  QAction* before = nullptr;  // the language submenu
  for (QAction* action : view->actions())
    if (action->menu() && !before) before = action;
  view->insertSeparator(before);
  AbsoluteKermaAction = new QAction(view);
  toolkit::SetCaption(AbsoluteKermaAction, Ui::Ja("空気カーマ (µGy/mAs)"));
  AbsoluteKermaAction->setObjectName(QStringLiteral("AbsoluteKermaAction"));
  AbsoluteKermaAction->setCheckable(true);
  AbsoluteKermaAction->setEnabled(false);
  view->insertAction(before, AbsoluteKermaAction);
  AbsoluteKermaReason = new QAction(view);
  AbsoluteKermaReason->setObjectName(QStringLiteral("AbsoluteKermaReason"));
  AbsoluteKermaReason->setEnabled(false);
  view->insertAction(before, AbsoluteKermaReason);
  view->insertSeparator(before);
  connect(AbsoluteKermaAction, &QAction::triggered, this, &Form1::AbsoluteKermaClick);
  connect(view, &QMenu::aboutToShow, this, &Form1::UpdateViewMenu);
}

// Offered while the loaded run's conditions have an output; otherwise greyed with the reason below.
void Form1::UpdateViewMenu() {
  const Module1& module = registry_.module;
  QString reason;
  if (!module.ResultsLoaded) {
    reason = Ui::tr("計算結果が読み込まれていません");
  } else {
    const KermaScale scale = KermaScaleFor(module.Results.conditions, module.Table, module.Results.model);
    if (!scale.output) reason = QString::fromStdString(scale.reason);
  }
  AbsoluteKermaAction->setEnabled(reason.isEmpty());
  AbsoluteKermaReason->setText(QStringLiteral("    ") + reason);
  AbsoluteKermaReason->setVisible(!reason.isEmpty());
  if (!reason.isEmpty() && AbsoluteKermaAction->isChecked()) AbsoluteKermaClick(false);
}

// The entry and the option buttons choose one of four: checking the entry clears the buttons,
// clearing it chooses relative air kerma again.
void Form1::AbsoluteKermaClick(bool checked) {
  AbsoluteKermaAction->setChecked(checked);
  for (QRadioButton* option : {Option1, Option2, Option3}) {
    option->setAutoExclusive(false);
    option->setChecked(!checked && option == Option2 ? true : false);
    option->setAutoExclusive(true);
  }
  Command1->setFocus();
}

}  // namespace orvane
