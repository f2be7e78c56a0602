// Takes pictures of the forms as the user first sees them: Form3, then Form2 after "スタート" and
// one press of "Ｘ線スペクトル", Form1 and Form4 empty. Runs in a folder holding "MUs-OV.dat";
// writes form3.png, form2.png, form1.png and form4.png into the folder named on the command line, or
// with "en" after it the same in English as form3_en.png and so on.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <cstdio>
#include <memory>

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form_registry.h"
#include "translation.h"

namespace {

class NoStarter : public orvane::ProgramStarter {
 public:
  orvane::StartResult StartEngine() override { return {false, QStringLiteral("not started")}; }
};

QString suffix;  // "" in Japanese, "_en" in English

bool Save(QWidget& form, const QDir& folder, const char* file) {
  QTest::qWait(200);
  const QPixmap picture = form.grab();
  QString name = QString::fromLatin1(file);
  name.insert(name.lastIndexOf(QLatin1Char('.')), suffix);
  const bool saved = picture.save(folder.filePath(name));
  if (!saved) std::fprintf(stderr, "cannot write %s\n", file);
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  const bool english = argc == 3 && QLatin1String(argv[2]) == QLatin1String("en");
  if (argc != 2 && !english) {
    std::fprintf(stderr, "usage: orvane-screenshots OUTPUT-FOLDER [en]\n");
    return 2;
  }
  orvane::toolkit::ApplyLanguage(english ? orvane::Language::English : orvane::Language::Japanese);
  if (english) suffix = QStringLiteral("_en");
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  auto module = std::make_unique<orvane::Module1>();
  NoStarter starter;
  orvane::FormRegistry forms(*module, starter);

  forms.Title().ShowForm();
  bool ok = Save(forms.Title(), folder, "form3.png");
  forms.Title().Command1->click();
  orvane::Form2* form2 = forms.ConditionsIfCreated();
  if (!form2) return 1;
  form2->Command1->click();
  ok = Save(*form2, folder, "form2.png") && ok;
  forms.Distribution().ShowForm();
  ok = Save(forms.Distribution(), folder, "form1.png") && ok;
  forms.Notice().ShowForm();
  ok = Save(forms.Notice(), folder, "form4.png") && ok;
  return ok ? 0 : 1;
}
