#include "translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

#include "controls.h"

namespace orvane::toolkit {

namespace {

// Each kept text: its Japanese in one property, what was last shown from it in the other.
struct Kept {
  const char* japanese;
  const char* shown;
};
constexpr Kept kCaption{"orvaneCaption", "orvaneCaptionShown"};
constexpr Kept kTitle{"orvaneTitle", "orvaneTitleShown"};
constexpr Kept kToolTip{"orvaneToolTip", "orvaneToolTipShown"};
constexpr Kept kItems{"orvaneItems", "orvaneItemsShown"};

// A menu entry that opens a dialog ends in "..." after the caption it shares with its sibling entry.
QString Translated(const QString& japanese) {
  if (japanese.isEmpty()) return japanese;
  const QString text = Ui::tr(japanese.toUtf8().constData());
  const QLatin1String dialog("...");
  if (text != japanese || !japanese.endsWith(dialog)) return text;
  return Ui::tr(japanese.chopped(dialog.size()).toUtf8().constData()) + dialog;
}

QString CaptionOf(const QObject* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->title();
  if (const auto* menu = qobject_cast<const QMenu*>(control)) return menu->title();
  if (const auto* action = qobject_cast<const QAction*>(control)) return action->text();
  return QString();
}

void ShowCaption(QObject* control, const QString& text, bool translated) {
  if (auto* label = dynamic_cast<Label*>(control)) {
    label->SetCaptionInLanguage(text, translated);
  } else if (auto* plain = qobject_cast<QLabel*>(control)) {
    plain->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
    frame->setTitle(text);
  } else if (auto* menu = qobject_cast<QMenu*>(control)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(control)) {
    action->setText(text);
  }
}

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

void ShowItems(QComboBox* box, const QStringList& items) {
  for (int i = 0; i < box->count() && i < items.size(); ++i) box->setItemText(i, items[i]);
}

void Keep(QObject* object, const Kept& kept, const QVariant& japanese, const QVariant& shown) {
  object->setProperty(kept.japanese, japanese);
  object->setProperty(kept.shown, shown);
}

// Re-sets one kept text when the object still shows what it was given.
template <typename Current, typename Show, typename Translate>
void Retranslate(QObject* object, const Kept& kept, Current current, Show show, Translate translate) {
  const QVariant japanese = object->property(kept.japanese);
  if (!japanese.isValid() || current() != object->property(kept.shown)) return;
  const auto text = translate(japanese);
  show(text);
  object->setProperty(kept.shown, text);
}

void RetranslateObject(QObject* object) {
  Retranslate(
      object, kCaption, [&] { return QVariant(CaptionOf(object)); },
      [&](const QString& t) { ShowCaption(object, t, t != object->property(kCaption.japanese).toString()); },
      [](const QVariant& j) { return Translated(j.toString()); });
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    Retranslate(
        widget, kTitle, [&] { return QVariant(widget->windowTitle()); },
        [&](const QString& t) { widget->setWindowTitle(t); },
        [](const QVariant& j) { return Translated(j.toString()); });
    Retranslate(
        widget, kToolTip, [&] { return QVariant(widget->toolTip()); },
        [&](const QString& t) { widget->setToolTip(t); },
        [](const QVariant& j) { return Translated(j.toString()); });
  }
  if (auto* box = qobject_cast<QComboBox*>(object)) {
    Retranslate(
        box, kItems, [&] { return QVariant(ItemsOf(box)); }, [&](const QStringList& t) { ShowItems(box, t); },
        [](const QVariant& j) {
          QStringList items;
          for (const QString& item : j.toStringList()) items << Translated(item);
          return items;
        });
  }
}

QTranslator* ownTranslator = nullptr;
QTranslator* qtTranslator = nullptr;

// The folders that may hold orvane_en.qm: beside the program, where the package installs it, and the
// build tree's, so a copy of the program in a working folder of the repository finds it too.
QStringList TranslationFolders() {
  const QString programFolder = QCoreApplication::applicationDirPath();
  return {programFolder + QStringLiteral("/translations"),
          programFolder + QStringLiteral("/../share/orvane/translations"),
          QStringLiteral(ORVANE_BUILD_TRANSLATIONS)};
}

void Replace(QTranslator*& slot, QTranslator* loaded) {
  if (slot) {
    QCoreApplication::removeTranslator(slot);
    delete slot;
  }
  slot = loaded;
  if (slot) QCoreApplication::installTranslator(slot);
}

QSettings Settings() {
  return QSettings(QSettings::UserScope, QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

constexpr const char* kLanguageKey = "language";

}  // namespace

void SetCaption(QObject* control, const QString& japanese) {
  const QString text = Translated(japanese);
  ShowCaption(control, text, text != japanese);
  Keep(control, kCaption, japanese, text);
}

void SetWindowTitle(QWidget* window, const QString& japanese) {
  const QString text = Translated(japanese);
  window->setWindowTitle(text);
  Keep(window, kTitle, japanese, text);
}

void SetToolTip(QWidget* control, const QString& japanese) {
  const QString text = Translated(japanese);
  control->setToolTip(text);
  Keep(control, kToolTip, japanese, text);
}

void SetItems(QComboBox* box, const QStringList& japanese) {
  QStringList items;
  for (const QString& item : japanese) items << Translated(item);
  box->clear();
  box->addItems(items);
  Keep(box, kItems, japanese, items);
}

void ApplyLanguage(Language language) {
  SetLanguage(language);
  QTranslator* own = nullptr;
  QTranslator* qt = new QTranslator;
  if (language == Language::English) {
    own = new QTranslator;
    bool found = false;
    for (const QString& folder : TranslationFolders()) {
      if (own->load(QStringLiteral("orvane_en"), QDir::cleanPath(folder))) {
        found = true;
        break;
      }
    }
    if (!found) {
      delete own;
      own = nullptr;
    }
  }
  // Qt's own dialogs and buttons speak English untranslated.
  if (language == Language::English ||
      !qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    qt = nullptr;
  }
  Replace(ownTranslator, own);
  Replace(qtTranslator, qt);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    RetranslateObject(window);
    for (QObject* child : window->findChildren<QObject*>()) RetranslateObject(child);
  }
}

Language StartLanguage() {
  const QString chosen = Settings().value(QLatin1String(kLanguageKey)).toString();
  if (chosen == QLatin1String("en")) return Language::English;
  if (chosen == QLatin1String("ja")) return Language::Japanese;
  return CurrentLanguage();
}

void RememberLanguage(Language language) {
  Settings().setValue(QLatin1String(kLanguageKey), QString::fromLatin1(LanguageCode(language).data(), 2));
}

}  // namespace orvane::toolkit
