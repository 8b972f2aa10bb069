/*
 * Implements the shared frame. The constructor builds the pattern list and the Range group. The
 * subclass must call LayOut after creating its Start and Stop editors, because ordering_,
 * low_high_, high_low_ and ok_ stay null until LayOut creates them. LayOut wires the list to
 * ApplyFormat, the Random button to the ordering group's enabling and to UpdateOk, and both
 * ordering buttons to SwapForOrdering. AcceptRule turns the choices into rule cells and closes the
 * dialog.
 */
#include "generation/forms/date_range_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "generation/forms/date_dialog_parts.h"
#include "platform/qt_text.h"

namespace qz {

DateRangeDialog::DateRangeDialog(const FormatSet& formats, Prompter& prompter,
                                 const std::vector<std::string>& patterns,
                                 const RangeCaptions& range, QWidget* parent)
    : QDialog(parent), formats_(formats), prompter_(prompter) {
  format_list_ = MakePatternList(this, patterns);
  range_ = new QGroupBox(range.title, this);
  range_->setObjectName("RangeGroup");
  random_ = MakeRadio(range_, range.random_name, range.random_caption);
  sequential_ = MakeRadio(range_, range.sequential_name, range.sequential_caption);
  auto* range_layout = new QVBoxLayout(range_);
  range_layout->addWidget(random_);
  range_layout->addWidget(sequential_);
}

void DateRangeDialog::LayOut(QWidget* start_row, QWidget* stop_row) {
  ordering_ = new QGroupBox("Date Ordering From", this);
  ordering_->setObjectName("OrderingGroup");
  low_high_ = MakeRadio(ordering_, "LowToHigh", "Low to High");
  high_low_ = MakeRadio(ordering_, "HighToLow", "High to Low");
  auto* ordering_layout = new QVBoxLayout(ordering_);
  ordering_layout->addWidget(low_high_);
  ordering_layout->addWidget(high_low_);

  auto* buttons = MakeOkCancel(this, &ok_);
  auto* fields = new QFormLayout;
  fields->addRow("Format", format_list_);
  fields->addRow("Start", start_row);
  fields->addRow("Stop", stop_row);
  auto* groups = new QHBoxLayout;
  groups->addWidget(range_);
  groups->addWidget(ordering_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(groups);
  layout->addWidget(buttons);

  connect(format_list_, &QComboBox::currentIndexChanged, this, [this] { ApplyFormat(); });
  // Only random_ is connected. The two buttons share a parent, so they are auto-exclusive and
  // checking Sequential also toggles Random.
  connect(random_, &QRadioButton::toggled, this, [this] {
    ordering_->setEnabled(sequential_->isChecked());
    UpdateOk();
  });
  // Both buttons fire on a change. SwapForOrdering swaps only when the values run against the
  // checked direction, so a repeat call leaves them alone.
  connect(low_high_, &QRadioButton::toggled, this, [this] { SwapForOrdering(); });
  connect(high_low_, &QRadioButton::toggled, this, [this] { SwapForOrdering(); });
}

std::string DateRangeDialog::Format() const {
  return FromQt(format_list_->currentText());
}

void DateRangeDialog::AcceptRule(const std::string& format, std::string start, std::string stop) {
  FormatDialogResult r;
  r.rule.format = format;
  r.rule.range = random_->isChecked() ? "Rand" : "Sequ";
  r.rule.start = std::move(start);
  r.rule.stop = std::move(stop);
  // Random rules store an empty order; Sequential rules store "LH" or "HL".
  r.rule.order = random_->isChecked() ? "" : (low_high_->isChecked() ? "LH" : "HL");
  // The width is the pattern's length in bytes, written as text; a 10-character pattern gives
  // "10".
  r.width = std::to_string(format.size());
  result_ = std::move(r);
  // This calls QDialog::accept, not the overridden accept, so the subclass's checks do not run a
  // second time.
  QDialog::accept();
}

}  // namespace qz
