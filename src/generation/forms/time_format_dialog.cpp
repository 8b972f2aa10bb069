/*
 * Runs the Times rule dialog. The constructor builds the format list, the Start and Stop
 * hour-minute-second spins, and the Range, Ordering and Increment radio groups. It then restores
 * any incoming rule, and only after that connects the handlers. Spin and format changes refresh a
 * read-only summary that prints Start and Stop on today's date in the chosen pattern. Range
 * changes enable or clear the Sequential-only groups, and Ordering swaps Start and Stop to match.
 * accept checks Start against Stop and packs format, range, start, stop, order and width into
 * result_, which stays empty when the dialog is cancelled.
 */
#include "generation/forms/time_format_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "generation/date_rule_edits.h"
#include "generation/forms/date_dialog_parts.h"
#include "generation/generation_error.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

// Puts the buttons into one new group owned by parent; a QButtonGroup is exclusive by default, so
// at most one of them stays checked.
QButtonGroup* GroupOf(QObject* parent, std::initializer_list<QRadioButton*> buttons) {
  auto* g = new QButtonGroup(parent);
  for (auto* b : buttons) g->addButton(b);
  return g;
}

// Unchecks every button of an exclusive group.
void ClearGroup(QButtonGroup* group) {
  // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
  // off for the loop and back on afterwards.
  group->setExclusive(false);
  for (auto* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

TTimeFormatz::TTimeFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                           Prompter& prompter, QWidget* parent)
    : QDialog(parent), formats_(formats), prompter_(prompter) {
  setObjectName("TTimeFormatz");
  setWindowTitle("Times");
  // The pattern choices come from the format set's time patterns.
  format_list_ = MakePatternList(this, TimePatternsOf(formats));

  auto* range = new QGroupBox("Time Range", this);
  random_ = MakeRadio(range, "RandomButton", "Random");
  sequential_ = MakeRadio(range, "SequentialButton", "Sequential");
  range_group_ = GroupOf(this, {random_, sequential_});
  auto* range_layout = new QVBoxLayout(range);
  range_layout->addWidget(random_);
  range_layout->addWidget(sequential_);

  QWidget* start_box = MakeTimeSpins("Start", start_);
  QWidget* stop_box = MakeTimeSpins("Stop", stop_);

  ordering_ = new QGroupBox("Ordering", this);
  low_high_ = MakeRadio(ordering_, "LowToHigh", "Low to High");
  high_low_ = MakeRadio(ordering_, "HighToLow", "High to Low");
  ordering_group_ = GroupOf(this, {low_high_, high_low_});
  auto* ordering_layout = new QVBoxLayout(ordering_);
  ordering_layout->addWidget(low_high_);
  ordering_layout->addWidget(high_low_);

  increment_ = new QGroupBox("Increment", this);
  by_hour_ = MakeRadio(increment_, "HourButton", "Hour");
  by_minute_ = MakeRadio(increment_, "MinuteButton", "Minute");
  by_second_ = MakeRadio(increment_, "SecondButton", "Second");
  increment_group_ = GroupOf(this, {by_hour_, by_minute_, by_second_});
  auto* increment_layout = new QVBoxLayout(increment_);
  for (auto* b : {by_hour_, by_minute_, by_second_}) increment_layout->addWidget(b);

  summary_ = new QLineEdit(this);
  summary_->setObjectName("Summary");
  summary_->setReadOnly(true);

  auto* buttons = MakeOkCancel(this, &ok_);
  auto* fields = new QFormLayout;
  fields->addRow("Format", format_list_);
  fields->addRow("Start Time", start_box);
  fields->addRow("Stop Time", stop_box);
  auto* groups = new QHBoxLayout;
  groups->addWidget(range);
  groups->addWidget(ordering_);
  groups->addWidget(increment_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(groups);
  layout->addWidget(summary_);
  layout->addWidget(buttons);

  // Defaults 0:11:11 to 23:59:59, no Range chosen.
  SetSpins(start_, (11 * 60 + 11) * 1000);
  // (23·60+59)·60+59 is 86399 seconds, so Stop starts at 86399000 ms, the last second of the day.
  SetSpins(stop_, ((23 * 60 + 59) * 60 + 59) * 1000);
  // Ordering and Increment apply only to Sequential, so they start disabled until Restore or
  // RangeChanged enables them.
  ordering_->setEnabled(false);
  increment_->setEnabled(false);
  // Restore runs before any connect below, so the radios it checks and the spins it sets fire no
  // handler here.
  Restore(request);

  connect(format_list_, &QComboBox::currentIndexChanged, this, [this] { UpdateSummary(); });
  connect(random_, &QRadioButton::toggled, this, [this] { RangeChanged(); });
  connect(sequential_, &QRadioButton::toggled, this, [this] { RangeChanged(); });
  connect(low_high_, &QRadioButton::toggled, this, [this] { SwapForOrdering(); });
  connect(high_low_, &QRadioButton::toggled, this, [this] { SwapForOrdering(); });
  for (QSpinBox* s : {start_.hour, start_.minute, start_.second, stop_.hour, stop_.minute,
                      stop_.second})
    connect(s, &QSpinBox::valueChanged, this, [this] { UpdateSummary(); });
  // From here RangeChanged and SwapForOrdering react. OK needs a Range choice, so a request
  // without a rule opens with OK disabled.
  loading_ = false;
  ok_->setEnabled(random_->isChecked() || sequential_->isChecked());
  UpdateSummary();
}

QWidget* TTimeFormatz::MakeTimeSpins(const char* name, TimeSpins& spins) {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  // Each spin wraps, so stepping past its maximum returns to 0. Its object name joins name and
  // part, e.g. StartHour.
  auto make = [&](const char* part, int max) {
    auto* s = new QSpinBox(box);
    s->setObjectName(QString(name) + part);
    s->setRange(0, max);
    s->setWrapping(true);
    row->addWidget(s);
    return s;
  };
  spins.hour = make("Hour", 23);
  row->addWidget(new QLabel(":", box));
  spins.minute = make("Minute", 59);
  row->addWidget(new QLabel(":", box));
  spins.second = make("Second", 59);
  row->addStretch(1);
  return box;
}

std::string TTimeFormatz::Format() const { return FromQt(format_list_->currentText()); }

std::int64_t TTimeFormatz::Ms(const TimeSpins& s) const {
  // 60LL keeps the arithmetic in 64 bits; 1:02:03 gives ((1·60+2)·60+3)·1000 = 3723000.
  return ((s.hour->value() * 60LL + s.minute->value()) * 60 + s.second->value()) * 1000;
}

DateTimeValue TTimeFormatz::Value(const TimeSpins& s) const {
  return JoinDateTime(SplitDateTime(NowValue(DateFacts())).day, Ms(s));
}

void TTimeFormatz::SetSpins(TimeSpins& s, std::int64_t ms) {
  // The inverse of Ms: 3723000 gives hour 1, minute 62 % 60 = 2 and second 3723 % 60 = 3. The hour
  // is not reduced modulo 24, so ms must lie within one day.
  s.hour->setValue(static_cast<int>(ms / 3600000));
  s.minute->setValue(static_cast<int>(ms / 60000 % 60));
  s.second->setValue(static_cast<int>(ms / 1000 % 60));
}

void TTimeFormatz::Restore(const FormatDialogRequest& request) {
  FormatRule rule = request.rule;
  // Without a format or a start, the constructor's defaults stay and no Range is checked.
  if (rule.format.empty() || rule.start.empty()) return;
  // The format, start and stop go through RepairSeparator with the set's time separator before the
  // pattern is selected.
  RepairSeparator(rule.format, rule.start, rule.stop, formats_.time_separator, true);
  SelectPattern(format_list_, rule.format);
  // When ReadRuleTime cannot read a value it throws GenerationError, which is swallowed here.
  // Spins not yet set keep their defaults; if Start fails, Stop is not tried either. Range and
  // order are still restored afterwards.
  try {
    SetSpins(start_, SplitDateTime(ReadRuleTime(rule.start, rule.format, formats_)).ms);
    SetSpins(stop_, SplitDateTime(ReadRuleTime(rule.stop, rule.format, formats_)).ms);
  } catch (const GenerationError&) {
  }
  // Any range other than Rand restores as Sequential.
  if (rule.range == "Rand") {
    random_->setChecked(true);
    return;
  }
  sequential_->setChecked(true);
  ordering_->setEnabled(true);
  increment_->setEnabled(true);
  (rule.order.starts_with("LH") ? low_high_ : high_low_)->setChecked(true);
  // The last character of order picks the step: 0 gives Hour, 1 gives Minute and any other
  // character gives Second, as in LH-1 written by accept. An empty order counts as Hour.
  char step = rule.order.empty() ? '0' : rule.order.back();
  (step == '0' ? by_hour_ : step == '1' ? by_minute_ : by_second_)->setChecked(true);
}

void TTimeFormatz::RangeChanged() {
  if (loading_) return;
  bool sequential = sequential_->isChecked();
  // Leaving Sequential unchecks both dependent groups, so accept writes no order for Random.
  if (!sequential) {
    ClearGroup(ordering_group_);
    ClearGroup(increment_group_);
  } else {
    // Entering Sequential always resets the step to Hour, and picks Low to High only when no
    // ordering is checked yet.
    by_hour_->setChecked(true);
    if (!low_high_->isChecked() && !high_low_->isChecked()) low_high_->setChecked(true);
  }
  ordering_->setEnabled(sequential);
  increment_->setEnabled(sequential);
  ok_->setEnabled(random_->isChecked() || sequential);
}

void TTimeFormatz::SwapForOrdering() {
  // Ignored until one of the two orderings is checked.
  if (loading_ || (!low_high_->isChecked() && !high_low_->isChecked())) return;
  bool ascending = low_high_->isChecked();
  std::int64_t a = Ms(start_), b = Ms(stop_);
  // Example: Start 18:00:00, Stop 06:00:00 and Low to High swap the spins to 06:00:00 and
  // 18:00:00. The spin changes then refresh the summary.
  if ((ascending && a > b) || (!ascending && a < b)) {
    SetSpins(start_, b);
    SetSpins(stop_, a);
  }
}

void TTimeFormatz::UpdateSummary() {
  std::string format = Format();
  // Both ends are printed on today's date in the selected pattern, joined by " To ".
  summary_->setText(ToQt(FormatDateTime(Value(start_), format, formats_) + " To " +
                         FormatDateTime(Value(stop_), format, formats_)));
}

void TTimeFormatz::accept() {
  std::int64_t a = Ms(start_), b = Ms(stop_);
  auto long_time = [this](const TimeSpins& s) {
    return FormatDateTime(Value(s), LongTimePattern(formats_), formats_);
  };
  // Random counts as ascending, so it needs Start strictly before Stop, while High to Low needs
  // Start strictly after Stop. Equal times fail in either case.
  bool ascending = random_->isChecked() || low_high_->isChecked();
  if (ascending && a >= b) {
    // The warning prints both times in the set's long time pattern rather than the chosen format,
    // and returning here keeps the dialog open.
    prompter_.Warn(long_time(start_) + " is greater than or equal to " + long_time(stop_));
    return;
  }
  if (!ascending && !(a > b)) {
    prompter_.Warn(long_time(start_) + " is less than or equal to " + long_time(stop_));
    return;
  }
  std::string format = Format();
  FormatDialogResult r;
  r.rule.format = format;
  r.rule.range = random_->isChecked() ? "Rand" : "Sequ";
  // Start and Stop are saved as text in the chosen format, which Restore later reads back with
  // ReadRuleTime.
  r.rule.start = FormatDateTime(Value(start_), format, formats_);
  r.rule.stop = FormatDateTime(Value(stop_), format, formats_);
  if (sequential_->isChecked()) {
    r.rule.order = low_high_->isChecked() ? "LH" : "HL";
    // The step suffix is added only when an Increment button is checked, e.g. LH-1 for Low to High
    // by Minute.
    if (increment_group_->checkedButton())
      r.rule.order += by_minute_->isChecked() ? "-1" : by_second_->isChecked() ? "-2" : "-0";
  }
  // The width is the chosen format's width from TimesWidth, stored as decimal text.
  r.width = std::to_string(TimesWidth(format));
  // result_ is filled before QDialog::accept, so it is ready once the dialog closes.
  result_ = std::move(r);
  QDialog::accept();
}

}  // namespace qz
