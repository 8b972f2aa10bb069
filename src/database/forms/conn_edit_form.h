#pragma once
// The connection string dialog: an ODBC data source or a typed string, a builder from the
// installed drivers, and a connection test. Builds ODBC strings with the ODBC provider
// token so that Active mode is offered.
#include <QDialog>
#include <string>

#include "platform/prompter.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qz {

class TConnEditForm : public QDialog {
  Q_OBJECT
 public:
  // initial: the connection string box's text.
  TConnEditForm(const std::string& initial, Prompter& prompter, QWidget* parent = nullptr);
  // The edited string: the typed one, or the chosen data source's.
  std::string Result() const;
  // Fills the string from the chosen driver (Build...).
  void BuildFromDriver();
  // Opens and closes a connection with the result; shows the outcome.
  bool TestConnection();

 private:
  Prompter& prompter_;
  QRadioButton* use_source_;
  QRadioButton* use_string_;
  QComboBox* sources_;
  QComboBox* drivers_;
  QLineEdit* string_;
};

}  // namespace qz
