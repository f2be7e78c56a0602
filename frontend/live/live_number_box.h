#pragma once
// A number box of the live window that reads typed text by the conditions form's own rule: full-width
// digits read, a voltage or angle beyond its range (or with no number) taken as the range's nearer
// end, a thickness that is not one number of mm, 0 or more, refused with the form's message and the
// last value kept. A thickness beyond the box's largest value is refused with the reason too, never
// clamped silently.
#include <QDoubleSpinBox>
#include <QString>

namespace orvane {

class LiveNumberBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  // `conditionBox` is the conditions form's box of the same condition (kVoltageBox .. kAngleBox);
  // `name` names this box in a refusal.
  LiveNumberBox(int conditionBox, const QString& name);

  // Why `text` is refused, or an empty text when it is used.
  QString Refusal(const QString& text) const;
  bool IsThickness() const;

 signals:
  // The text now typed is refused (`why`) or, with an empty `why`, is used again.
  void RefusalChanged(const QString& why);

 protected:
  QValidator::State validate(QString& text, int& position) const override;
  double valueFromText(const QString& text) const override;
  void fixup(QString& text) const override;

 private:
  void TextEdited(const QString& text);

  int conditionBox_;
  QString name_;
  bool refused_ = false;
};

}  // namespace orvane
