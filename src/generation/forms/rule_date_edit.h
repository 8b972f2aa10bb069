#pragma once
// The Start and Stop fields of the "Dates" dialog: a date typed in the rule's own pattern or
// picked from a calendar drop-down, always shown exactly as the rule will write it.
#include <QDate>
#include <QWidget>
#include <string>

#include "generation/date_format.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QCalendarWidget;
class QLineEdit;
class QMenu;
class QToolButton;

namespace qz {

class RuleDateEdit : public QWidget {
  Q_OBJECT
 public:
  // formats and prompter must outlive the field.
  RuleDateEdit(const FormatSet& formats, Prompter& prompter, QWidget* parent = nullptr);

  // The pattern the date is shown and read in; the shown text follows at once.
  void SetPattern(const std::string& pattern);
  DateTimeValue Day() const { return day_; }
  void SetDay(DateTimeValue day);
  QDate date() const;
  void setDate(const QDate& date);
  // The text shown (what OK writes once the typing is read).
  QString text() const;
  // Reads text typed since the date was last shown. A text that does not read as a date is
  // refused with its message and the last date shown again; then false is returned.
  bool Commit();

 Q_SIGNALS:
  void dateChanged();

 private:
  void ShowDay();

  const FormatSet& formats_;
  Prompter& prompter_;
  std::string pattern_ = "dd/mm/yyyy";
  DateTimeValue day_ = 0;
  QLineEdit* text_;
  QToolButton* drop_down_;
  QMenu* popup_;
  QCalendarWidget* calendar_;
  bool committing_ = false;  // a refusal box takes the focus; no second reading meanwhile
};

}  // namespace qz
