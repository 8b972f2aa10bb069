#pragma once
// "Dates": the Dates rule with a pick-only pattern list and calendar drop-downs.
#include "generation/forms/date_range_dialog.h"

namespace qz {

class RuleDateEdit;

class TDateFormatz : public DateRangeDialog {
  Q_OBJECT
 public:
  TDateFormatz(const FormatDialogRequest& request, const FormatSet& formats, Prompter& prompter,
               QWidget* parent = nullptr);
  void accept() override;

 private:
  void Restore(const FormatDialogRequest& request);
  void ApplyFormat() override;
  void SwapForOrdering() override;
  void UpdateOk() override;

  RuleDateEdit* start_;
  RuleDateEdit* stop_;
};

}  // namespace qz
