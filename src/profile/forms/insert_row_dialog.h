#pragma once
// TInsertRowForm ("Insert Row"): where a dropped entry goes when the target row is in use.
#include <QDialog>
#include <optional>

#include "profile/variviro_drop.h"

class QRadioButton;

namespace qz {

class TInsertRowForm : public QDialog {
  Q_OBJECT
 public:
  explicit TInsertRowForm(QWidget* parent = nullptr);
  InsertChoice Choice() const;

 private:
  QRadioButton* at_end_;
  QRadioButton* overwrite_;
};

// nullopt on Cancel.
std::optional<InsertChoice> RunInsertRowDialog(QWidget* parent);

}  // namespace qz
