// The front end started in an English and in a Japanese locale: CTest runs this program once in each
// (ORVANE_EXPECT names the language the locale should give). The title and conditions forms' captions
// and a refusal speak that language; "言語 / Language" switches every open form at once and is
// remembered for the next start.
#include <QSettings>
#include <QtTest>
#include <cstdlib>

#include "form2.h"
#include "form3.h"
#include "gui_test_support.h"
#include "pictures.h"
#include "translation.h"

class StartLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void startsInTheLocalesLanguage();
  void switchesAtOnceAndIsRemembered();
};

namespace {

bool ExpectEnglish() { return qgetenv("ORVANE_EXPECT") == "en"; }

struct Seen {
  const char* japanese;
  const char* english;
};

// Captions on the two forms a user sees first; a sentence over two labels is broken by its language.
const Seen kTitleCaptions[] = {{"スタート", "Start"},
                               {"ヒール効果などの検証", "Heel effect and more"},
                               {"診断Ｘ線の照射野内における", "Uniformity of dose and"},
                               {"線量，線質の均一性を調べます", "quality in an X-ray field"}};
const Seen kConditionCaptions[] = {{"Ｘ線スペクトル", "X-ray spectrum"},
                                   {"照射野内分布の計算", "Calculate field"},
                                   {"ターゲット角度", "Target angle"}};

QString Expected(const Seen& seen, bool english) {
  return QString::fromUtf8(english ? seen.english : seen.japanese);
}

void CheckCaptions(orvane::Form3& title, orvane::Form2& form2, bool english) {
  QCOMPARE(title.Command1->text(), Expected(kTitleCaptions[0], english));
  QCOMPARE(title.findChild<QLabel*>(QStringLiteral("Label16"))->text(), Expected(kTitleCaptions[1], english));
  QCOMPARE(title.findChild<QLabel*>(QStringLiteral("Label3"))->text(), Expected(kTitleCaptions[2], english));
  QCOMPARE(title.findChild<QLabel*>(QStringLiteral("Label10"))->text(), Expected(kTitleCaptions[3], english));
  QCOMPARE(form2.Command1->text(), Expected(kConditionCaptions[0], english));
  QCOMPARE(form2.Command6->text(), Expected(kConditionCaptions[1], english));
  QCOMPARE(form2.findChild<QLabel*>(QStringLiteral("Label1_0"))->text(),
           Expected(kConditionCaptions[2], english));
}

// A comma in a filter box is refused in the form's language.
void CheckRefusal(orvane::Form2& form2, bool english) {
  form2.TextBox[2]->setText(QStringLiteral("2,5"));
  orvane::test::MessageCatcher messages;
  form2.Command1->click();
  QCOMPARE(messages.texts.size(), 1);
  const QString expected = english ? QStringLiteral("Inherent (Al eq.) (Text2) holds \"2,5\"")
                                   : QStringLiteral("固有ろ過（AL当量） (Text2) に「2,5」");
  const QString nothing =
      english ? QStringLiteral("Nothing was written") : QStringLiteral("何も書き込んでいません");
  QVERIFY2(messages.texts[0].contains(expected) && messages.texts[0].contains(nothing),
           qPrintable(messages.texts[0]));
  form2.TextBox[2]->setText(QStringLiteral("2.5"));
}

QAction* LanguageEntry(orvane::Form2& form2, const char* name) {
  return form2.findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

void StartLanguageTest::initTestCase() {
  // CTest gives each run a settings folder of its own (XDG_CONFIG_HOME), emptied here.
  QSettings(QSettings::UserScope, QStringLiteral("Orvane"), QStringLiteral("Orvane")).clear();
}

void StartLanguageTest::startsInTheLocalesLanguage() {
  const bool english = ExpectEnglish();
  QCOMPARE(orvane::toolkit::StartLanguage(),
           english ? orvane::Language::English : orvane::Language::Japanese);
  orvane::toolkit::ApplyLanguage(orvane::toolkit::StartLanguage());
  QCOMPARE(qgetenv("ORVANE_LANGUAGE"), QByteArray(english ? "en" : "ja"));  // for the engine it starts

  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  CheckCaptions(program.forms.Title(), *form2, english);
  CheckRefusal(*form2, english);
}

void StartLanguageTest::switchesAtOnceAndIsRemembered() {
  const bool english = ExpectEnglish();
  orvane::toolkit::ApplyLanguage(orvane::toolkit::StartLanguage());
  orvane::test::WorkingFolder folder;
  orvane::test::Program program;
  orvane::Form2* form2 = program.Start();
  QVERIFY(form2);
  form2->TextBox[1]->setText(QStringLiteral("90"));  // typed values stay through the switch

  LanguageEntry(*form2, english ? "JapaneseAction" : "EnglishAction")->trigger();
  CheckCaptions(program.forms.Title(), *form2, !english);
  QCoreApplication::processEvents();  // the change of translation reaches the windows as a posted event
  QCOMPARE(form2->Command2->icon().pixmap(32, 32).toImage(), orvane::ExitSignPicture(!english).toImage());
  QCOMPARE(form2->TextBox[1]->text(), QStringLiteral("90"));
  QCOMPARE(orvane::toolkit::StartLanguage(),
           english ? orvane::Language::Japanese : orvane::Language::English);
  CheckRefusal(*form2, !english);

  LanguageEntry(*form2, english ? "EnglishAction" : "JapaneseAction")->trigger();
  CheckCaptions(program.forms.Title(), *form2, english);
  QCoreApplication::processEvents();
  QCOMPARE(form2->Command2->icon().pixmap(32, 32).toImage(), orvane::ExitSignPicture(english).toImage());
}

QTEST_MAIN(StartLanguageTest)
#include "start_language_test.moc"
