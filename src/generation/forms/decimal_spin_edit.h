#pragma once
// The decimal spin edit of the Numbers and Scientific dialogs: shows its value in the
// shortest decimal form with the regional decimal separator, reads either separator back,
// and steps by 0.01.
#include <QDoubleSpinBox>

namespace qz {

class DecimalSpinEdit : public QDoubleSpinBox {
 public:
  DecimalSpinEdit(char decimal, QWidget* parent = nullptr);

  QString textFromValue(double value) const override;
  double valueFromText(const QString& text) const override;
  QValidator::State validate(QString& text, int& pos) const override;

 private:
  char decimal_;
};

}  // namespace qz
