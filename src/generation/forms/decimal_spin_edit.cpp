#include "generation/forms/decimal_spin_edit.h"

#include <charconv>
#include <string>

#include "generation/number_format.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// The number in text, read with either "." or the regional separator; nullopt when it is
// not one.
bool ReadDecimal(const QString& text, char decimal, double& value) {
  std::string s = FromQt(text.trimmed());
  for (char& c : s)
    if (c == decimal) c = '.';
  std::string_view v = s;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}
}  // namespace

DecimalSpinEdit::DecimalSpinEdit(char decimal, QWidget* parent)
    : QDoubleSpinBox(parent), decimal_(decimal) {
  setDecimals(10);  // the shown text is the shortest form, not a fixed number of places
  setSingleStep(0.01);
  setRange(-2147483647.0, 2147483646.0);
  setKeyboardTracking(true);
}

QString DecimalSpinEdit::textFromValue(double value) const {
  return ToQt(ShortestDecimal(value, decimal_));
}

double DecimalSpinEdit::valueFromText(const QString& text) const {
  double v = 0;
  return ReadDecimal(text, decimal_, v) ? v : value();
}

QValidator::State DecimalSpinEdit::validate(QString& text, int&) const {
  QString t = text.trimmed();
  if (t.isEmpty() || t == "-" || t == "+") return QValidator::Intermediate;
  double v = 0;
  // A trailing separator is a number being typed.
  QString probe = t;
  if (probe.endsWith(QChar(decimal_)) || probe.endsWith('.')) probe.chop(1);
  if (!ReadDecimal(probe, decimal_, v)) return QValidator::Invalid;
  if (v < minimum() || v > maximum()) return QValidator::Intermediate;
  return probe == t ? QValidator::Acceptable : QValidator::Intermediate;
}

}  // namespace qz
