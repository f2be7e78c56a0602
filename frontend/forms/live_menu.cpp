#include "live_menu.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include "form_registry.h"
#include "translation.h"

namespace orvane {

namespace {

// "言語 / Language": each language named in its own words, so either reader finds it.
void AddLanguageMenu(QMenu* view) {
  QMenu* languages = view->addMenu(QStringLiteral("言語 / Language"));
  languages->setObjectName(QStringLiteral("LanguageMenu"));
  auto* group = new QActionGroup(languages);
  struct Entry {
    const char* name;
    const char* caption;
    Language language;
  };
  static const Entry kEntries[] = {{"JapaneseAction", "日本語", Language::Japanese},
                                   {"EnglishAction", "English", Language::English}};
  for (const Entry& e : kEntries) {
    QAction* action = languages->addAction(QString::fromUtf8(e.caption));
    action->setObjectName(QString::fromLatin1(e.name));
    action->setCheckable(true);
    group->addAction(action);
    const Language language = e.language;
    QObject::connect(action, &QAction::triggered, view, [language] {
      toolkit::RememberLanguage(language);
      toolkit::ApplyLanguage(language);
    });
  }
  // Another form may have changed the language since this menu was last open.
  QObject::connect(languages, &QMenu::aboutToShow, languages, [languages] {
    for (QAction* action : languages->actions())
      action->setChecked(
          action->objectName() ==
          QLatin1String(CurrentLanguage() == Language::English ? "EnglishAction" : "JapaneseAction"));
  });
}

}  // namespace

QAction* AddViewMenu(toolkit::FormWindow& form, FormRegistry& registry) {
  QMenu* view = form.AddMenu(Ui::Ja("表示(&V)"));
  QAction* live = view->addAction(QString());
  toolkit::SetCaption(live, Ui::Ja("ライブ表示"));
  live->setObjectName(QStringLiteral("LiveAction"));
  live->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  QObject::connect(live, &QAction::triggered, &form, [&registry] { registry.ShowLive(); });
  QAction* quality = view->addAction(QString());
  toolkit::SetCaption(quality, Ui::Ja("線質表"));
  quality->setObjectName(QStringLiteral("BeamQualityAction"));
  QObject::connect(quality, &QAction::triggered, &form, [&registry] { registry.ShowBeamQuality(); });
  AddLanguageMenu(view);
  return live;
}

}  // namespace orvane
