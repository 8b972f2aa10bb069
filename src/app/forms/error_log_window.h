#pragma once
// TErrorForm, "View Last Output": the error log's lines, always on top.
#include <QDialog>

class QListWidget;

namespace qz {

class ErrorLog;

class TErrorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TErrorForm(ErrorLog& log, QWidget* parent = nullptr);
  // Shows the window with the log's current lines.
  void ShowLog();

 private:
  void Refresh();
  ErrorLog& log_;
  QListWidget* list_;
};

}  // namespace qz
