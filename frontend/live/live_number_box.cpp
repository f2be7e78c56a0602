#include "live_number_box.h"

#include <QLineEdit>
#include <exception>

#include "number_text.h"
#include "spectrum_model.h"
#include "translation.h"

namespace orvane {

namespace {

bool IsBlank(const QString& text) {
  return AsciiNumberText(text.toStdString()).find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

LiveNumberBox::LiveNumberBox(int conditionBox, const QString& name)
    : conditionBox_(conditionBox), name_(name) {
  setKeyboardTracking(true);
  connect(lineEdit(), &QLineEdit::textEdited, this, &LiveNumberBox::TextEdited);
}

bool LiveNumberBox::IsThickness() const { return conditionBox_ != kVoltageBox && conditionBox_ != kAngleBox; }

QString LiveNumberBox::Refusal(const QString& text) const {
  if (!IsThickness() || IsBlank(text)) return QString();
  double mm = 0;
  try {
    mm = ThicknessMm(text.toStdString(), name_.toStdString());
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
  if (mm > maximum())
    return Ui::tr("%1 に「%2」と入っていますが、この欄は %3 mm までです。%4 mm のままにします。")
        .arg(name_, text, QString::fromStdString(FormatShortest(maximum())),
             QString::fromStdString(FormatShortest(value())));
  return QString();
}

// Blank text is left to be typed on (it reads as the lower end, or 0 mm, when the box is left);
// a refused thickness is never taken, so the value stays.
QValidator::State LiveNumberBox::validate(QString& text, int&) const {
  if (IsBlank(text)) return QValidator::Intermediate;
  return Refusal(text).isEmpty() ? QValidator::Acceptable : QValidator::Intermediate;
}

double LiveNumberBox::valueFromText(const QString& text) const {
  const std::string typed = text.toStdString();
  if (!IsThickness()) return ClampedBoxNumber(typed, conditionBox_);
  try {
    return ThicknessMm(typed, name_.toStdString());
  } catch (const std::exception&) {
    return value();  // refused: validate() keeps such a text from being taken
  }
}

void LiveNumberBox::fixup(QString& text) const {
  if (IsBlank(text)) text = textFromValue(valueFromText(text));
}

void LiveNumberBox::TextEdited(const QString& text) {
  const QString why = Refusal(text);
  if (why.isEmpty() && !refused_) return;
  refused_ = !why.isEmpty();
  lineEdit()->setStyleSheet(refused_ ? QStringLiteral("color: rgb(192, 0, 0)") : QString());
  emit RefusalChanged(why);
}

}  // namespace orvane
