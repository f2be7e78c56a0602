// English captions fit their controls: every form and the live window in English, each translated
// caption's text measured in its control's font against the room its control gives it (a label that
// sizes itself to its caption against the width it was laid out with). No caption, menus included,
// is left in Japanese.
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "controls.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "gui_test_support.h"
#include "live_window.h"
#include "translation.h"

class CaptionFitTest : public QObject {
  Q_OBJECT

 private slots:
  void englishCaptionsAreTranslatedAndFit();
  void englishConditionNamesKeepTheirSize();
};

namespace {

// The width a control gives its caption, in pixels; -1 for controls that size themselves.
int Room(const QWidget* control) {
  if (const auto* label = dynamic_cast<const orvane::toolkit::Label*>(control)) return label->LayoutWidth();
  if (const auto* radio = qobject_cast<const QRadioButton*>(control)) {
    const QStyle* style = radio->style();
    return radio->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) -
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
  }
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  }
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) return frame->width() - 16;
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->contentsRect().width();
  return -1;
}

QString Shown(const QObject* control) {
  QString text;
  if (const auto* menu = qobject_cast<const QMenu*>(control)) text = menu->title();
  if (const auto* action = qobject_cast<const QAction*>(control)) text = action->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) text = button->text();
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) text = frame->title();
  return text.remove(QLatin1Char('&'));  // the mnemonic marker is not drawn
}

bool InJapanese(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x3000) return true;  // kana, kanji, full-width forms
  return false;
}

void CheckWindow(QWidget* window, QStringList& tooWide, QStringList& untranslated, int& measured) {
  for (const orvane::toolkit::KeptCaption& kept : orvane::toolkit::KeptCaptions(window)) {
    if (InJapanese(kept.japanese) && Shown(kept.control) == QString(kept.japanese).remove(QLatin1Char('&')))
      untranslated << QStringLiteral("%1 %2: \"%3\"")
                          .arg(window->objectName(), kept.control->objectName(), kept.japanese);
    const auto* control = qobject_cast<const QWidget*>(kept.control);
    if (!control || qobject_cast<const QMenu*>(control)) continue;
    const QString text = Shown(control);
    if (text == QString(kept.japanese).remove(QLatin1Char('&'))) continue;  // laid out as it is shown
    const int room = Room(control);
    if (text.isEmpty() || room < 0) continue;
    ++measured;
    const int width = control->fontMetrics().horizontalAdvance(text);
    if (width > room)
      tooWide << QStringLiteral("%1 %2: \"%3\" is %4 px wide in %5 px")
                     .arg(window->objectName(), control->objectName(), text)
                     .arg(width)
                     .arg(room);
  }
}

}  // namespace

void CaptionFitTest::englishCaptionsAreTranslatedAndFit() {
  orvane::toolkit::ApplyLanguage(orvane::Language::English);
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  program.forms.Distribution().ShowForm();
  program.forms.Notice().ShowForm();
  orvane::LiveWindow* live = program.forms.ShowLive();
  QVERIFY(live);
  QTest::qWait(50);

  QStringList tooWide, untranslated;
  int measured = 0;
  for (QWidget* window : std::initializer_list<QWidget*>{
           &program.forms.Title(), form2, &program.forms.Distribution(), &program.forms.Notice(), live})
    CheckWindow(window, tooWide, untranslated, measured);
  QVERIFY2(measured > 40, qPrintable(QString::number(measured)));  // the captions were found at all
  for (const QString& line : tooWide) qWarning("%s", qPrintable(line));
  QVERIFY2(tooWide.isEmpty(), "captions wider than their controls (listed above)");
  for (const QString& line : untranslated) qWarning("%s", qPrintable(line));
  QVERIFY2(untranslated.isEmpty(), "captions without English (listed above)");
}

// The conditions form in English: each condition's name in the size of the others, ending left of its
// box (a longer one takes the panel's room to its left); the fixed rectifier reads "Constant potential".
void CaptionFitTest::englishConditionNamesKeepTheirSize() {
  orvane::toolkit::ApplyLanguage(orvane::Language::English);
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  const auto label = [form2](const char* name) {
    return form2->Client()->findChild<QLabel*>(QString::fromLatin1(name));
  };
  const QFont laidOut = label("Label3")->font();  // "Added Al filter" fits as laid out
  const struct {
    const char* label;
    int box;
  } kNames[] = {{"Label1_1", 1}, {"Label1_0", 5}, {"Label2_1", 2}, {"Label3", 3}, {"Label4", 4}};
  for (const auto& n : kNames) {
    QCOMPARE(label(n.label)->font().pixelSize(), laidOut.pixelSize());
    QVERIFY2(label(n.label)->geometry().right() < form2->TextBox[n.box]->x(), n.label);
    QVERIFY2(label(n.label)->x() > label("Label22")->x(), n.label);  // inside the panel
  }
  QCOMPARE(label("Label12")->text() + QLatin1Char(' ') + label("Label10")->text(),
           QStringLiteral("Constant potential"));
  orvane::toolkit::ApplyLanguage(orvane::Language::Japanese);
  QCOMPARE(label("Label1_1")->font().pixelSize(), laidOut.pixelSize());
  QCOMPARE(label("Label10")->text(), QStringLiteral("constant"));
}

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
