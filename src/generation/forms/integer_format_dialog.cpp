/*
 * Runs the Integers dialog. The constructor builds the controls, loads the row's rule with
 * loading_ set so the handlers stay quiet, locks the integer type for database-bound rows, then
 * refreshes. Choosing a type or a Values spread resets both spin edits' limits through
 * ApplyBounds, which moves Start and Stop to those limits and reapplies the ordering. OkPressed
 * checks Start against Stop for the chosen direction. It then writes the caption, a Range code,
 * the bounds, the Order and the type's fixed width into result_, which RunIntegerFormatDialog
 * returns once exec ends.
 */
#include "generation/forms/integer_format_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "generation/forms/range_order_parts.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Indexed by IntegerType, so the rows must keep the enum's order; width is the Width cell written
// on OK, e.g. 11 for Long Integer, the length of "-2147483646".
const IntegerTypeInfo kTypes[] = {
    {"Short Integer", -128, 127, 4},
    {"Integer", -32768, 32767, 6},
    {"Long Integer", -2147483646, 2147483646, 11},
    {"Byte", 0, 255, 3},
    {"Word", 0, 65535, 5},
};
// Object names of the type buttons, matched by index with kTypes.
const char* const kTypeNames[] = {"TypeShortInteger", "TypeInteger", "TypeLongInteger", "TypeByte",
                                  "TypeWord"};

bool IsByteOrWord(IntegerType t) {
  return t == IntegerType::Byte || t == IntegerType::Word;
}

}  // namespace

const IntegerTypeInfo& InfoOf(IntegerType type) {
  return kTypes[static_cast<int>(type)];
}

// Only the first letter counts, so a caption written on OK, such as "Long Integer", maps back to
// its type; an empty or unknown format gives nullopt, and LoadRule then keeps the defaults.
std::optional<IntegerType> IntegerTypeOfFormat(std::string_view format) {
  if (format.empty()) return std::nullopt;
  switch (format.front()) {
    case 'S':
      return IntegerType::ShortInteger;
    case 'I':
      return IntegerType::Integer;
    case 'L':
      return IntegerType::LongInteger;
    case 'B':
      return IntegerType::Byte;
    case 'W':
      return IntegerType::Word;
    default:
      return std::nullopt;
  }
}

TIntegerFormatz::TIntegerFormatz(const FormatDialogRequest& request, Prompter& prompter,
                                 QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName("TIntegerFormatz");
  setWindowTitle("Integers");
  BuildControls();
  LoadRule(request);

  // Rows bound to a database table keep the table's integer type unless unlocked.
  database_bound_ = !request.id.empty() && request.id.front() == 'O';
  unlock_->setEnabled(database_bound_);
  if (database_bound_) {
    // locked_type_ keeps the saved type, so RestrictTypes can still lock to it when no type button
    // is checked.
    locked_type_ = IntegerTypeOfFormat(request.rule.format);
    RestrictTypes(true);
    // A single-shot timer shows the warning once, 500 ms later, from the event loop that exec
    // runs.
    warning_timer_ = new QTimer(this);
    warning_timer_->setObjectName("DatabaseWarningTimer");
    warning_timer_->setSingleShot(true);
    connect(warning_timer_, &QTimer::timeout, this, [this] {
      prompter_.Warn(
          "Database Data Objects are Active.\r\nTake care selecting the correct Integer "
          "datatype.");
    });
    warning_timer_->start(500);
  }
  Refresh();
}

void TIntegerFormatz::BuildControls() {
  auto* type_box = new QGroupBox("Integer Type", this);
  type_box->setObjectName("IntegerType");
  auto* type_layout = new QVBoxLayout(type_box);
  types_ = new QButtonGroup(this);
  // Button ids 0 to 4 equal the IntegerType values, which ChosenType depends on; no type is
  // checked by default.
  for (int i = 0; i < 5; ++i) {
    type_buttons_[i] = NamedRadio(kTypes[i].caption, kTypeNames[i], type_box);
    types_->addButton(type_buttons_[i], i);
    type_layout->addWidget(type_buttons_[i]);
  }
  type_layout->addStretch();

  auto* range_box = new QGroupBox("Range", this);
  range_box->setObjectName("RangeGroup");
  auto* range_layout = new QVBoxLayout(range_box);
  random_ = NamedRadio("Random", "RangeRandom", range_box);
  sequential_ = NamedRadio("Sequential", "RangeSequential", range_box);
  range_layout->addWidget(random_);
  range_layout->addWidget(sequential_);
  random_->setChecked(true);

  values_box_ = new QGroupBox("Values", this);
  values_box_->setObjectName("ValuesGroup");
  auto* values_layout = new QVBoxLayout(values_box_);
  mixed_ = NamedRadio("Mixed", "ValuesMixed", values_box_);
  negative_ = NamedRadio("Negative", "ValuesNegative", values_box_);
  positive_ = NamedRadio("Positive", "ValuesPositive", values_box_);
  values_layout->addWidget(mixed_);
  values_layout->addWidget(negative_);
  values_layout->addWidget(positive_);
  mixed_->setChecked(true);

  order_box_ = MakeOrderGroup(this, "Integer Ordering From", &orders_, &low_high_, &high_low_);

  start_ = new QSpinBox(this);
  start_->setObjectName("StartEdit");
  stop_ = new QSpinBox(this);
  stop_->setObjectName("StopEdit");
  for (auto* s : {start_, stop_}) {
    // Until a type is chosen, both edits take the Long Integer limits and start at 1, so Start
    // equals Stop and OK stays disabled.
    s->setRange(static_cast<int>(kTypes[2].min), static_cast<int>(kTypes[2].max));
    s->setValue(1);
    s->setMinimumWidth(120);
  }
  summary_ = new QLineEdit(this);
  summary_->setObjectName("Summary");
  summary_->setReadOnly(true);
  unlock_ = new QCheckBox("Unlock \"Integer Type\"", this);
  unlock_->setObjectName("UnlockType");
  QHBoxLayout* buttons = MakeOkCancelRow(this, &ok_);

  auto* grid = new QGridLayout;
  grid->addWidget(type_box, 0, 0, 3, 1);
  grid->addWidget(range_box, 0, 1);
  grid->addWidget(values_box_, 1, 1);
  grid->addWidget(order_box_, 2, 1);
  auto* bounds = new QGridLayout;
  bounds->addWidget(new QLabel("Start", this), 0, 0);
  bounds->addWidget(start_, 0, 1);
  bounds->addWidget(new QLabel("Stop", this), 1, 0);
  bounds->addWidget(stop_, 1, 1);
  bounds->addWidget(summary_, 2, 0, 1, 3);
  bounds->setColumnStretch(2, 1);
  grid->addLayout(bounds, 3, 0, 1, 2);
  grid->addWidget(unlock_, 4, 0, 1, 2);
  grid->addLayout(buttons, 5, 0, 1, 2);
  setLayout(grid);

  // idClicked and clicked fire only on user clicks, so the setChecked calls in LoadRule and
  // TypeChosen do not start these handlers.
  connect(types_, &QButtonGroup::idClicked, this, [this] { TypeChosen(); });
  for (auto* b : {mixed_, negative_, positive_})
    connect(b, &QRadioButton::clicked, this, [this] { ValuesChosen(); });
  WhenChecked(this, {random_, sequential_}, [this] { RangeChosen(); });
  WhenChecked(this, {low_high_, high_low_}, [this] { OrderChosen(); });
  connect(start_, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(stop_, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  // Checking Unlock lifts the type restriction and unchecking it restores the restriction;
  // RestrictTypes does nothing for rows that are not database-bound.
  connect(unlock_, &QCheckBox::toggled, this, [this](bool on) { RestrictTypes(!on); });
  connect(ok_, &QPushButton::clicked, this, [this] { OkPressed(); });
}

void TIntegerFormatz::LoadRule(const FormatDialogRequest& request) {
  const FormatRule& rule = request.rule;
  auto type = IntegerTypeOfFormat(rule.format);
  if (!type) return;  // a new row: the defaults stand
  loading_ = true;
  type_buttons_[static_cast<int>(*type)]->setChecked(true);
  // The last character of Range is the Values digit: "Rand1" gives Negative, "Sequ2" Positive, and
  // any other digit above 1 also Positive; '0', an empty Range, a non-digit, Byte or Word give
  // Mixed.
  char digit = rule.range.empty() ? '0' : rule.range.back();
  if (IsByteOrWord(*type) || digit == '0' || digit < '0' || digit > '9')
    mixed_->setChecked(true);
  else if (digit == '1')
    negative_->setChecked(true);
  else
    positive_->setChecked(true);
  values_box_->setEnabled(!IsByteOrWord(*type));
  // Byte and Word store "Rand2" for every rule, so their sequences show by Order alone;
  // reading Range alone would turn a reopened sequence into a random rule on OK.
  bool sequence = rule.range.find("Rand") == std::string::npos ||
                  (IsByteOrWord(*type) && (rule.order == "LH" || rule.order == "HL"));
  (sequence ? sequential_ : random_)->setChecked(true);
  order_box_->setEnabled(sequence);
  // On a sequence, an empty Order counts as Low to High.
  if (sequence)
    (rule.order == "LH" || rule.order.empty() ? low_high_ : high_low_)->setChecked(true);
  // With loading_ set, ApplyBounds only sets the limits; the saved Start and Stop that follow are
  // clamped to them, and a value that does not parse leaves the edit unchanged.
  ApplyBounds();
  bool ok_start = false, ok_stop = false;
  int start = ToQt(rule.start).trimmed().toInt(&ok_start);
  int stop = ToQt(rule.stop).trimmed().toInt(&ok_stop);
  if (ok_start) start_->setValue(start);
  if (ok_stop) stop_->setValue(stop);
  loading_ = false;
}

std::optional<IntegerType> TIntegerFormatz::ChosenType() const {
  int id = types_->checkedId();
  if (id < 0) return std::nullopt;
  return static_cast<IntegerType>(id);
}

// 0 is Mixed, 1 Negative and 2 Positive, the same digit OkPressed appends to Range and LoadRule
// reads back.
int TIntegerFormatz::ValuesMode() const {
  if (negative_->isChecked()) return 1;
  if (positive_->isChecked()) return 2;
  return 0;
}

// Sets both spin edits' limits to the bounds of the chosen type and Values; outside loading
// Start and Stop move to the lower and upper bound.
void TIntegerFormatz::ApplyBounds() {
  auto type = ChosenType();
  if (!type) return;
  const IntegerTypeInfo& info = InfoOf(*type);
  // Integer with Negative gives limits -32768 to 0; with Positive they are 0 to 32767.
  std::int64_t lo = info.min, hi = info.max;
  if (ValuesMode() == 1) hi = 0;
  if (ValuesMode() == 2) lo = 0;
  for (auto* s : {start_, stop_}) s->setRange(static_cast<int>(lo), static_cast<int>(hi));
  if (loading_) return;
  // Outside loading, Start moves to the lower limit and Stop to the upper.
  start_->setValue(static_cast<int>(lo));
  stop_->setValue(static_cast<int>(hi));
  OrderChosen();  // a chosen "High to Low" keeps Start above Stop
}

void TIntegerFormatz::TypeChosen() {
  if (loading_) return;
  auto type = ChosenType();
  if (!type) return;
  // Byte and Word have no sign choice, so Values is forced to Mixed before the limits are
  // recomputed.
  if (IsByteOrWord(*type)) mixed_->setChecked(true);
  values_box_->setEnabled(!IsByteOrWord(*type));
  ApplyBounds();
  Refresh();
}

void TIntegerFormatz::ValuesChosen() {
  if (loading_) return;
  ApplyBounds();
  Refresh();
}

void TIntegerFormatz::RangeChosen() {
  if (loading_) return;
  ShowRangeChoice(random_->isChecked(), order_box_, orders_, low_high_);
  Refresh();
}

void TIntegerFormatz::OrderChosen() {
  if (loading_) return;
  int a = start_->value(), b = stop_->value();
  // High to Low with Start -128 and Stop 127 becomes Start 127, Stop -128.
  if ((low_high_->isChecked() && a > b) || (high_low_->isChecked() && a < b)) {
    start_->setValue(b);
    stop_->setValue(a);
  }
  Refresh();
}

void TIntegerFormatz::RestrictTypes(bool restrict) {
  if (!database_bound_) return;
  // keep is the checked type, or the saved type when none is checked; when neither exists, no
  // button is disabled.
  auto keep = ChosenType() ? ChosenType() : locked_type_;
  for (int i = 0; i < 5; ++i)
    type_buttons_[i]->setEnabled(!restrict || !keep || static_cast<int>(*keep) == i);
}

void TIntegerFormatz::Refresh() {
  if (loading_) return;
  summary_->setText(QString::number(start_->value()) + " To " + QString::number(stop_->value()));
  MarkNegative(start_, start_->value() < 0);
  // OK needs a chosen type and differing bounds; the direction of the bounds is checked only in
  // OkPressed.
  ok_->setEnabled(start_->value() != stop_->value() && ChosenType().has_value());
}

void TIntegerFormatz::OkPressed() {
  auto type = ChosenType();
  if (!type) return;
  std::string start = std::to_string(start_->value());
  std::string stop = std::to_string(stop_->value());
  // With High to Low, Stop must be below Start; otherwise Start must be below Stop, so equal
  // bounds always warn.
  if (high_low_->isChecked()) {
    if (stop_->value() >= start_->value()) {
      prompter_.Beep();
      prompter_.Warn(start + " is less than or equal to " + stop);
      return;
    }
  } else if (start_->value() >= stop_->value()) {
    prompter_.Beep();
    prompter_.Warn(start + " is greater than or equal to " + stop);
    return;
  }
  FormatDialogResult r;
  r.rule.format = InfoOf(*type).caption;
  bool random = random_->isChecked();
  // Byte and Word always store "Rand2", whether Random or Sequential is chosen, and LoadRule tells
  // their sequences apart by Order; Sequential Integer with Negative stores "Sequ1".
  if (IsByteOrWord(*type))
    r.rule.range = "Rand2";
  else
    r.rule.range = std::string(random ? "Rand" : "Sequ") + std::to_string(ValuesMode());
  r.rule.start = start;
  r.rule.stop = stop;
  r.rule.order = random ? "" : (high_low_->isChecked() ? "HL" : "LH");
  r.width = std::to_string(InfoOf(*type).width);
  result_ = r;
  accept();
}

std::optional<FormatDialogResult> RunIntegerFormatDialog(QWidget* parent,
                                                         const FormatDialogRequest& request) {
  // The prompter exists before the dialog it is passed to, and is given the dialog as its parent
  // once the dialog is built.
  QtPrompter prompter(parent);
  TIntegerFormatz dialog(request, prompter, parent);
  prompter.SetParent(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // result_ is set only by OkPressed just before it accepts, so an accepted dialog returns the
  // cells it built.
  return dialog.Result();
}

}  // namespace qz
