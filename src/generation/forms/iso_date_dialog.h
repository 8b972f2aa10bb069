/*
 * Declares the modal editor for an IsoDateRule: the combo boxes pick occurrence, weekday and
 * month, the spin boxes bound the years, and the radio pairs and the include_ group hold the
 * remaining choices. Restore fills the widgets from a request, Rule reads them back into an
 * IsoDateRule, and UpdatePreview shows the result in preview_.
 */
#pragma once
// "ISO Dates": the ISODates rule (occurrence, weekday and month between two years) with a
// preview of the first one.
#include <QDialog>

#include <optional>

#include "generation/forms/format_dialog_registry.h"
#include "generation/iso_date_generator.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qz {

class TISOForm : public QDialog {
  Q_OBJECT
 public:
  TISOForm(const FormatDialogRequest& request, const FormatSet& formats, Prompter& prompter,
           QWidget* parent = nullptr);
  // The reference points into the dialog, so it is only valid while the dialog object lives; it is
  // empty until something assigns result_.
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  void accept() override;

 private:
  void Restore(const FormatDialogRequest& request);
  void UpdatePreview();
  IsoDateRule Rule() const;

  const FormatSet& formats_;
  QComboBox* occur_;
  QComboBox* day_;
  QComboBox* month_;
  QSpinBox* start_year_;
  QSpinBox* end_year_;
  QRadioButton* by_month_;
  QRadioButton* by_year_;
  QRadioButton* as_text_;
  QRadioButton* as_date_text_;
  QRadioButton* low_high_;
  QRadioButton* high_low_;
  QRadioButton* include_[4];
  QLineEdit* preview_;
  QPushButton* ok_;
  std::optional<FormatDialogResult> result_;
};

}  // namespace qz
