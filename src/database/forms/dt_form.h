#pragma once
// The datatype cross-reference window: Datatypes.txt in a nine-column grid.
#include <QDialog>
#include <string>

class QTableWidget;

namespace qz {

class TDTForm : public QDialog {
  Q_OBJECT
 public:
  // file: the Datatypes.txt to show (read on the first showing).
  TDTForm(std::string file, QWidget* parent = nullptr);
  // Fills the grid once; a missing or unreadable file leaves it empty.
  void Fill();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::string file_;
  QTableWidget* grid_;
  bool filled_ = false;
};

}  // namespace qz
