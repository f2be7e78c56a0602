#include "live_menu.h"

#include <QActionGroup>
#include <QEvent>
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

// The model entries' captions in the current language. Made from the models' table, they are no kept
// captions: they are set again on a language change and whenever the menu opens.
class ModelCaptions : public QObject {
 public:
  explicit ModelCaptions(QMenu* menu) : QObject(menu), menu_(menu) {
    menu->installEventFilter(this);
    Show();
  }
  void Show() const {
    for (QAction* action : menu_->actions())
      action->setText(QString::fromStdString(ModelCaption(ModelOf(action))));
  }
  static EmissionModel ModelOf(const QAction* action) {
    return static_cast<EmissionModel>(action->data().toInt());
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) Show();
    return false;
  }

 private:
  QMenu* menu_;
};

// "TuckerModelAction" for the model "tucker".
QString ModelActionName(EmissionModel model) {
  QString name = QString::fromStdString(ModelLabel(model));
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name + QStringLiteral("ModelAction");
}

// "スペクトルモデル": the working folder's choice of emission model, one entry per model, written whole
// into its own file. A change makes the folder's results stale, as a changed input does; the spectrum is
// computed again by "Ｘ線スペクトル".
void AddModelMenu(QMenu* view, QWidget* form, FormRegistry& registry) {
  QMenu* models = view->addMenu(QString());
  toolkit::SetCaption(models, Ui::Ja("スペクトルモデル"));
  models->setObjectName(QStringLiteral("ModelMenu"));
  auto* group = new QActionGroup(models);
  for (const physics::EmissionModelEntry& entry : physics::kEmissionModels) {
    const EmissionModel model = entry.model;
    QAction* action = models->addAction(QString());
    action->setObjectName(ModelActionName(model));
    action->setData(static_cast<int>(model));
    action->setCheckable(true);
    group->addAction(action);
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
  auto* captions = new ModelCaptions(models);
  // The folder may have changed, or another form or program may have switched, since the menu was open.
  QObject::connect(models, &QMenu::aboutToShow, models, [models, captions] {
    captions->Show();
    std::optional<EmissionModel> chosen;
    try {
      chosen = ReadModelChoice();
    } catch (const std::exception&) {
    }
    for (QAction* action : models->actions())
      action->setChecked(chosen && ModelCaptions::ModelOf(action) == *chosen);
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
