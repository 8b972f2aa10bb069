#pragma once
// The build grid's dialogs: sorting (TSortOrderForm), trimming (TTrimForm), Find (TAdvFind)
// and Replace (TReplaceForm). Each is given what it shows and returns what the user chose.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "buildgrid/grid_search.h"
#include "buildgrid/grid_sort.h"
#include "platform/prompter.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qz {

struct SortChoice {
  bool descending = false;
  SortAs sort_as = SortAs::Text;
  std::optional<DateOrder> date_order;
};

class TSortOrderForm : public QDialog {
  Q_OBJECT
 public:
  // date_order_found enables "Sort By"; the prompter asks "Sort by Day or Month?".
  TSortOrderForm(SortAs preset, bool date_order_found, Prompter& prompter,
                 QWidget* parent = nullptr);
  SortChoice Choice() const;
  void accept() override;

 private:
  Prompter& prompter_;
  QListWidget* order_;
  QListWidget* sort_as_;
  QListWidget* sort_by_;
  QPushButton* ok_;
};

class TTrimForm : public QDialog {
  Q_OBJECT
 public:
  TTrimForm(const QString& field_name, int current_width, QWidget* parent = nullptr);
  int NewWidth() const;

 private:
  QRadioButton* yes_;
  QSpinBox* width_;
  QPushButton* ok_;
};

// Find: stays on top; "Find &Next" calls on_find with the text (the flags are the shared ones).
class TAdvFind : public QDialog {
  Q_OBJECT
 public:
  TAdvFind(const QString& text, SearchFlags& flags, QWidget* parent = nullptr);
  QString FindText() const;

 Q_SIGNALS:
  void FindNext(const QString& text);
  void ResetSearch();
  void RangeChanged();  // a direction or scope was chosen: the search state is cleared

 private:
  SearchFlags& flags_;
  QLineEdit* text_;
  QPushButton* next_;
};

// Replace: the two combo lists from the history, the options; OK and "Replace &All" both
// accept with the texts (the flags are the shared ones).
class TReplaceForm : public QDialog {
  Q_OBJECT
 public:
  TReplaceForm(const std::vector<std::string>& finds, const std::vector<std::string>& replaces,
               const QString& column_heading, SearchFlags& flags, QWidget* parent = nullptr);
  std::string FindText() const;
  std::string ReplaceText() const;
  // The lists as they stand, the texts used first.
  std::vector<std::string> FindList() const;
  std::vector<std::string> ReplaceList() const;

 private:
  SearchFlags& flags_;
  QComboBox* find_;
  QComboBox* replace_;
  QPushButton* ok_;
  QPushButton* all_;
};

}  // namespace qz
