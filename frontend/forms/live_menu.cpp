#include "live_menu.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <optional>

#include "form_registry.h"
#include "message.h"
#include "model_choice.h"
#include "run_lock.h"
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

// "スペクトルモデル": the working folder's choice of emission model, written whole into its own file. A
// change makes the folder's results stale, as a changed input does; the spectrum is computed again by
// "Ｘ線スペクトル".
void AddModelMenu(QMenu* view, QWidget* form, FormRegistry& registry) {
  QMenu* models = view->addMenu(QString());
  toolkit::SetCaption(models, Ui::Ja("スペクトルモデル"));
  models->setObjectName(QStringLiteral("ModelMenu"));
  auto* group = new QActionGroup(models);
  struct Entry {
    const char* name;
    const char* caption;
    EmissionModel model;
  };
  static const Entry kEntries[] = {
      {"TuckerModelAction", Ui::Ja("tucker: Tucker の半経験式（既定）"), EmissionModel::kTucker},
      {"NistModelAction", Ui::Ja("nist: Seltzer–Berger の断面積（測定に近い）"), EmissionModel::kNist}};
  for (const Entry& e : kEntries) {
    QAction* action = models->addAction(QString());
    toolkit::SetCaption(action, QString::fromUtf8(e.caption));
    action->setObjectName(QString::fromLatin1(e.name));
    action->setCheckable(true);
    group->addAction(action);
    const EmissionModel model = e.model;
    QObject::connect(action, &QAction::triggered, form, [form, model, &registry] {
      try {
        ChooseModel(model);  // under the inputs lock; a damaged choice is replaced
      } catch (const std::exception& error) {
        toolkit::ShowError(
            form,
            Ui::tr("スペクトルモデルを切り替えられませんでした:\n%1").arg(QString::fromUtf8(error.what())));
        return;
      }
      registry.ModelChanged();
      toolkit::ShowMessage(
          form, Ui::tr("スペクトルモデルを %1 にしました。「Ｘ線スペクトル」を押してから計算し直して"
                       "ください。これまでの計算結果は前のモデルのものです。")
                    .arg(QString::fromStdString(ModelDescription(model))));
    });
  }
  // The folder may have changed, or another form or program may have switched, since the menu was open.
  QObject::connect(models, &QMenu::aboutToShow, models, [models] {
    std::optional<EmissionModel> chosen;
    try {
      chosen = ReadModelChoice();
    } catch (const std::exception&) {
    }
    for (QAction* action : models->actions())
      action->setChecked(chosen && action->objectName() == QLatin1String(*chosen == EmissionModel::kNist
                                                                             ? "NistModelAction"
                                                                             : "TuckerModelAction"));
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
  AddModelMenu(view, &form, registry);
  AddLanguageMenu(view);
  return live;
}

}  // namespace orvane
