/*
 * Declares the Times rule dialog. It is built from a request, a format set and a prompter, the
 * last two held by reference. Its Result is filled only by accept.
 */
#pragma once
// "Times": the Times rule with hour, minute and second spin edits for Start and Stop.
#include <QDialog>

#include <optional>
#include <string>

#include "generation/date_format.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qz {

class TTimeFormatz : public QDialog {
  Q_OBJECT
 public:
  TTimeFormatz(const FormatDialogRequest& request, const FormatSet& formats, Prompter& prompter,
               QWidget* parent = nullptr);
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  void accept() override;

 private:
  // One clock's three spins; Ms and SetSpins convert them to and from milliseconds since midnight.
  struct TimeSpins {
    QSpinBox* hour;
    QSpinBox* minute;
    QSpinBox* second;
  };
  QWidget* MakeTimeSpins(const char* name, TimeSpins& spins);
  void Restore(const FormatDialogRequest& request);
  void RangeChanged();
  void SwapForOrdering();
  void UpdateSummary();
  std::int64_t Ms(const TimeSpins& spins) const;
  // The time of day on today's date, as Start and Stop are printed.
  DateTimeValue Value(const TimeSpins& spins) const;
  void SetSpins(TimeSpins& spins, std::int64_t ms);
  std::string Format() const;

  // formats_ and prompter_ are references, so both must outlive the dialog.
  const FormatSet& formats_;
  Prompter& prompter_;
  // Stays true until the constructor has restored the request; RangeChanged and SwapForOrdering do
  // nothing while it is set.
  bool loading_ = true;
  QComboBox* format_list_;
  QButtonGroup* range_group_;
  QRadioButton* random_;
  QRadioButton* sequential_;
  TimeSpins start_{}, stop_{};
  QGroupBox* ordering_;
  QButtonGroup* ordering_group_;
  QRadioButton* low_high_;
  QRadioButton* high_low_;
  QGroupBox* increment_;
  QButtonGroup* increment_group_;
  QRadioButton* by_hour_;
  QRadioButton* by_minute_;
  QRadioButton* by_second_;
  QLineEdit* summary_;
  QPushButton* ok_;
  std::optional<FormatDialogResult> result_;
};

}  // namespace qz
