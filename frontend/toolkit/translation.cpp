/*
 * Keeps, for each window, the Japanese of its controls' captions, lines, titles, tooltips and
 * combo items in a CaptionBook, which is a child object of the window. The texts are shown through
 * Ui::tr, so a language switch can show them again. Each Set function records an entry and shows
 * it at once, and RetranslateCaptions drops entries whose control is gone, then shows the rest
 * again. InstallTranslations swaps the application's own translator and Qt's, held in two
 * file-scope pointers. The chosen language is stored under one user settings key.
 */
#include "translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

#include "controls.h"

namespace orvane::toolkit {

namespace {

// An empty text is given back as it is rather than looked up.
QString Translated(const QString& japanese) {
  return japanese.isEmpty() ? japanese : Ui::tr(japanese.toUtf8().constData());
}

// Line `line` of a sentence broken over several labels; a translation with fewer lines leaves the
// remaining labels empty.
QString LineOf(const QString& sentence, int line) {
  const QStringList lines = sentence.split(QLatin1Char('\n'));
  return line < lines.size() ? lines[line] : QString();
}

// Picks the setter by the control's type, trying the project's Label first because it also takes
// whether the text was translated. A control of any other type is left unchanged.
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

enum class Kind { Caption, Line, Title, ToolTip, Items };

// The captions one window keeps, a child of the window.
class CaptionBook : public QObject {
 public:
  // control is a QPointer, so an entry whose control was destroyed reads null and can be dropped.
  struct Entry {
    QPointer<QObject> control;
    Kind kind;
    QStringList japanese;  // one text; a combo box's items
    int line = 0;          // of a sentence over several labels
  };

  explicit CaptionBook(QObject* window) : QObject(window) {}

  // The window `control` lies in: its outermost parent (a menu's is the form its menu bar is on).
  static QObject* WindowOf(QObject* control) {
    while (control->parent()) control = control->parent();
    return control;
  }

  // The book of the window `control` lies in, created on first use.
  static CaptionBook& Of(QObject* control) {
    // Every control of one window shares the single book found on the top-level parent.
    QObject* window = WindowOf(control);
    if (CaptionBook* book = Find(window)) return *book;
    // The window owns the new book as its child, so Find sees it on the next call and it goes away
    // with the window.
    return *new CaptionBook(window);
  }

  static CaptionBook* Find(QObject* window) {
    for (QObject* child : window->children())
      if (auto* book = dynamic_cast<CaptionBook*>(child)) return book;
    return nullptr;
  }

  void Keep(QObject* control, Kind kind, const QStringList& japanese, int line = 0) {
    // Keeps at most one entry per control and kind, and Caption and Line also exclude each other,
    // so the last call decides how the control is captioned.
    Forget(control, kind);
    if (kind == Kind::Caption || kind == Kind::Line)
      Forget(control, kind == Kind::Caption ? Kind::Line : Kind::Caption);
    entries_.push_back({control, kind, japanese, line});
    Show(entries_.back());
  }

  void Forget(QObject* control, Kind kind) {
    std::erase_if(entries_, [&](const Entry& e) { return e.control == control && e.kind == kind; });
  }

  void Retranslate() {
    // Runs before Show, which uses the control without a null check.
    std::erase_if(entries_, [](const Entry& e) { return e.control.isNull(); });
    for (const Entry& entry : entries_) Show(entry);
  }

  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  static void Show(const Entry& e) {
    QObject* control = e.control.data();
    const QString japanese = e.japanese.value(0);
    switch (e.kind) {
      case Kind::Caption: {
        const QString text = Translated(japanese);
        // The flag is false when the catalogue gave the Japanese back unchanged.
        ShowCaption(control, text, text != japanese);
        break;
      }
      case Kind::Line: {
        const QString text = LineOf(Translated(japanese), e.line);
        // Compared with the same line of the Japanese, so a line the translation leaves as it is
        // counts as untranslated.
        ShowCaption(control, text, text != LineOf(japanese, e.line));
        break;
      }
      case Kind::Title:
        // Title and ToolTip entries are made only by SetWindowTitle and SetToolTip, which take a
        // QWidget, so the cast matches the type the entry was made with.
        static_cast<QWidget*>(control)->setWindowTitle(Translated(japanese));
        break;
      case Kind::ToolTip:
        static_cast<QWidget*>(control)->setToolTip(Translated(japanese));
        break;
      case Kind::Items: {
        auto* box = static_cast<QComboBox*>(control);
        // Stops at the shorter of the box's items and the kept texts, in case items were added or
        // removed since.
        for (int i = 0; i < box->count() && i < e.japanese.size(); ++i)
          box->setItemText(i, Translated(e.japanese[i]));
        break;
      }
    }
  }

  std::vector<Entry> entries_;
};

// The translators installed now, owned here and swapped by Replace; each is null when none is
// loaded.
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
    // Taken out of the application before it is deleted.
    QCoreApplication::removeTranslator(slot);
    delete slot;
  }
  slot = loaded;
  if (slot) QCoreApplication::installTranslator(slot);
}

QSettings Settings() {
  // A fresh object on each call; reading and writing use the same organisation and application
  // names.
  return QSettings(QSettings::UserScope, QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

constexpr const char* kLanguageKey = "language";

}  // namespace

void SetCaption(QObject* control, const QString& japanese) {
  CaptionBook::Of(control).Keep(control, Kind::Caption, {japanese});
}

void SetCaptionLines(const std::vector<QObject*>& labels, const QString& japanese) {
  // The label's index in the vector is the line it shows: labels[0] gets the first line.
  for (size_t line = 0; line < labels.size(); ++line)
    CaptionBook::Of(labels[line]).Keep(labels[line], Kind::Line, {japanese}, static_cast<int>(line));
}

void SetWindowTitle(QWidget* window, const QString& japanese) {
  CaptionBook::Of(window).Keep(window, Kind::Title, {japanese});
}

void SetToolTip(QWidget* control, const QString& japanese) {
  CaptionBook::Of(control).Keep(control, Kind::ToolTip, {japanese});
}

void SetItems(QComboBox* box, const QStringList& japanese) {
  // Filled with the Japanese first so the items exist, then Show inside Keep sets each item to its
  // translation.
  box->clear();
  box->addItems(japanese);
  CaptionBook::Of(box).Keep(box, Kind::Items, japanese);
}

void ForgetCaption(QObject* control) {
  // Only Caption and Line entries are dropped; a title, tooltip or items entry stays.
  if (CaptionBook* book = CaptionBook::Find(CaptionBook::WindowOf(control))) {
    book->Forget(control, Kind::Caption);
    book->Forget(control, Kind::Line);
  }
}

void RetranslateCaptions(QWidget* window) {
  // A window that kept no caption has no book, and nothing happens.
  if (CaptionBook* book = CaptionBook::Find(window)) book->Retranslate();
}

std::vector<KeptCaption> KeptCaptions(QWidget* window) {
  std::vector<KeptCaption> kept;
  if (const CaptionBook* book = CaptionBook::Find(window))
    for (const CaptionBook::Entry& e : book->Entries()) {
      // Entries of destroyed controls stay until the next Retranslate, so they are skipped here.
      // Titles, tooltips and items are not reported.
      if (e.control.isNull()) continue;
      if (e.kind == Kind::Caption)
        kept.push_back({e.control.data(), e.japanese.value(0)});
      else if (e.kind == Kind::Line)
        kept.push_back({e.control.data(), LineOf(e.japanese.value(0), e.line)});
    }
  return kept;
}

void InstallTranslations(Language language) {
  QTranslator* own = nullptr;
  // Made for either language, and deleted below for English or when Qt's Japanese file does not
  // load.
  QTranslator* qt = new QTranslator;
  if (language == Language::English) {
    own = new QTranslator;
    bool found = false;
    // The first folder that loads orvane_en wins. If none does, no own translator is installed and
    // the texts show in Japanese as written.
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
  // Replaced even when loading failed, so the previous language's translators are always removed.
  Replace(ownTranslator, own);
  Replace(qtTranslator, qt);
}

void ApplyLanguage(Language language) {
  SetLanguage(language);
  InstallTranslations(language);
  // The application posts QEvent::LanguageChange to every window; they take it now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

Language StartLanguage() {
  const QString chosen = Settings().value(QLatin1String(kLanguageKey)).toString();
  if (chosen == QLatin1String("en")) return Language::English;
  if (chosen == QLatin1String("ja")) return Language::Japanese;
  // Any other stored text, or none, falls back to CurrentLanguage.
  return CurrentLanguage();
}

void RememberLanguage(Language language) {
  // Stores the first two characters of LanguageCode, which StartLanguage reads back as "en" or
  // "ja".
  Settings().setValue(QLatin1String(kLanguageKey), QString::fromLatin1(LanguageCode(language).data(), 2));
}

}  // namespace orvane::toolkit
