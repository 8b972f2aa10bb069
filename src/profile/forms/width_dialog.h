#pragma once
// The width dialog ("Set Width of"): the row's name, read-only, and "Select width" 0..255.
#include <QDialog>
#include <optional>
#include <string>

class QSpinBox;

namespace qz {

class TWidthForm : public QDialog {
  Q_OBJECT
 public:
  TWidthForm(const std::string& name, int start, QWidget* parent = nullptr);
  int Width() const;

 private:
  QSpinBox* width_;
};

// nullopt on Cancel.
std::optional<int> RunWidthDialog(QWidget* parent, const std::string& name, int start);

}  // namespace qz
