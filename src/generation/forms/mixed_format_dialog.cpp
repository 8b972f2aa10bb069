/*
 * Edits a Mixed rule on two tabs. The single tab holds a start and stop number shown through a
 * chosen format, random or sequential. The multi tab holds a letter pool plus a digit range. The
 * constructor builds both tabs and loads the stored rule while loading_ suppresses the refresh
 * handlers, then refreshes once. Build turns the current tab into a result; on the multi tab OK is
 * enabled only after Accept. New format patterns are handed to a process-wide saver.
 */
#include "generation/forms/mixed_format_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "generation/generation_error.h"
#include "generation/mixed_generator.h"
#include "generation/number_format.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// The largest 32-bit int; ValueEdited refuses any spin value above it.
constexpr double kValueLimit = 2147483647;

// A function-local static shared by every dialog. By default it appends the pattern to the active
// format set's mixed formats and reports success; SetMixedFormatSaver replaces it.
MixedFormatSaver& Saver() {
  static MixedFormatSaver saver = [](const std::string& pattern) {
    ActiveFormatSet().mixed_formats.push_back(pattern);
    return true;
  };
  return saver;
}

// Calls back on a double click of the watched widget.
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(QObject* parent, std::function<void()> on_double)
      : QObject(parent), on_double_(std::move(on_double)) {}
  // A double click is consumed so the watched widget never handles it; every other event passes
  // on.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      on_double_();
      return true;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> on_double_;
};

// Low and High of each "No Digits" choice.
std::pair<int, int> DigitLimits(int digits) {
  // For example, 3 digits give 100 to 999. Ten or more are clamped to 1000000000 to 2147483647,
  // because a ten-digit maximum of all nines would not fit in an int.
  if (digits <= 0) return {0, 0};
  if (digits >= 10) return {1000000000, 2147483647};
  int low = 1;
  for (int i = 1; i < digits; ++i) low *= 10;
  return {low, low * 10 - 1};
}

// Replaces the first "," and the first "." that are not the decimal separator.
bool FixSeparators(std::string& text, char decimal) {
  bool changed = false;
  for (char other : {',', '.'}) {
    if (other == decimal) continue;
    auto at = text.find(other);
    if (at != std::string::npos) {
      text[at] = decimal;
      changed = true;
    }
  }
  return changed;
}
}  // namespace

void SetMixedFormatSaver(MixedFormatSaver saver) {
  Saver() = std::move(saver);
}

TMixedFormatz::TMixedFormatz(const FormatDialogRequest& request, Prompter& prompter,
                             QWidget* parent)
    : RuleDialog(request, prompter, parent, "Mixed Strings", "TMixedFormatz"),
      decimal_(ActiveFormatSet().decimal) {
  // A negative width is clamped to 0, which like an unbound row means no width limit.
  if (request.id.starts_with("O")) assigned_width_ = std::max(0, std::atoi(request.width.c_str()));
  pages_ = new QTabWidget(this);
  pages_->setObjectName("Pages");
  auto* single = new QWidget;
  single->setObjectName("SinglePage");
  auto* multi = new QWidget;
  multi->setObjectName("MultiPage");
  pages_->addTab(single, "Single Mixed");
  pages_->addTab(multi, "Multi Mixed");
  layout_->addWidget(pages_);
  // The build and LoadRule emit value and text signals; loading_ makes the refresh handlers ignore
  // them until the explicit refreshes below.
  loading_ = true;
  BuildSinglePage(single);
  BuildMultiPage(multi);
  FinishLayout();
  LoadRule(request.rule);
  loading_ = false;
  // Switching tabs refreshes both pages so OK and the summary follow the page now shown.
  connect(pages_, &QTabWidget::currentChanged, this, [this] {
    RefreshSingle();
    RefreshMulti();
  });
  RefreshSingle();
  RefreshMulti();
}

void TMixedFormatz::BuildSinglePage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  v->addLayout(top);
  range_ = AddChoices(top, "Range", "RangeBox", {"Random Number", "Sequential Number"},
                      {"RandomRadio", "SequentialRadio"});
  order_ = AddChoices(top, "Mixed Ordering From", "OrderBox", {"Low to High", "High to Low"},
                      {"LowHighRadio", "HighLowRadio"});
  range_->button(0)->setChecked(true);
  order_->button(0)->setChecked(true);
  v->addWidget(new QLabel("Select / Enter / Add Format", page));
  format_ = new QComboBox(page);
  format_->setObjectName("FormatList");
  format_->setEditable(true);
  format_->setInsertPolicy(QComboBox::NoInsert);
  for (const auto& f : ActiveFormatSet().mixed_formats) format_->addItem(ToQt(f));
  // The filter sits on the editable combo and on its line edit, since the line edit receives the
  // clicks on the text area.
  auto* filter = new DoubleClickFilter(this, [this] { AskNewFormat(); });
  format_->installEventFilter(filter);
  format_->lineEdit()->installEventFilter(filter);
  v->addWidget(format_);
  auto add_value = [&](const char* caption, const char* name, const char* result_name, double value,
                       QLabel*& result) {
    // The upper limit lets a typed value above 2147483647 through to be refused.
    QDoubleSpinBox* spin =
        AddSpin(v, caption, name, -2147483647, 9999999999.0, value, 8, 0.01, decimal_);
    result = new QLabel(page);
    result->setObjectName(result_name);
    v->addWidget(result);
    return spin;
  };
  start_ = add_value("Start value", "StartSpin", "StartResult", 1.23456789, start_result_);
  stop_ = add_value("Stop value", "StopSpin", "StopResult", 9.87654321, stop_result_);
  single_warning_ = new QLabel("Length exceeds assigned object width", page);
  single_warning_->setObjectName("SingleWidthWarning");
  single_warning_->setStyleSheet("color: red");
  single_warning_->hide();
  v->addWidget(single_warning_);
  v->addStretch();

  connect(range_, &QButtonGroup::idClicked, this, [this] { RefreshSingle(); });
  connect(order_, &QButtonGroup::idClicked, this, [this] { OrderChosen(); });
  connect(format_, &QComboBox::currentTextChanged, this, [this] { RefreshSingle(); });
  connect(start_, &QDoubleSpinBox::valueChanged, this, [this] { ValueEdited(start_); });
  connect(stop_, &QDoubleSpinBox::valueChanged, this, [this] { ValueEdited(stop_); });
}

void TMixedFormatz::BuildMultiPage(QWidget* page) {
  auto* v = new QVBoxLayout(page);
  auto* chars_box = new QGroupBox("Characters", page);
  auto* cv = new QVBoxLayout(chars_box);
  auto* row = new QHBoxLayout;
  cv->addLayout(row);
  row->addWidget(new QLabel("Max No Characters", chars_box));
  max_chars_ = new QSpinBox(chars_box);
  max_chars_->setObjectName("MaxCharsSpin");
  max_chars_->setRange(0, 26);
  row->addWidget(max_chars_);
  case_ = new QCheckBox("Case", chars_box);
  case_->setObjectName("CaseCheck");
  row->addWidget(case_);
  row->addStretch();
  auto* entry = new QHBoxLayout;
  cv->addLayout(entry);
  chars_ = new QLineEdit(chars_box);
  chars_->setObjectName("MultiChars");
  // The length cap is reset to the Max No Characters value once the spin box is wired up.
  chars_->setMaxLength(0);
  // Only ASCII letters are accepted; the case is forced later by CharsEdited.
  chars_->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z]*"), chars_));
  char_count_ = new QLabel("0", chars_box);
  char_count_->setObjectName("CharCount");
  entry->addWidget(chars_, 1);
  entry->addWidget(char_count_);
  auto* grid = new QGridLayout;
  cv->addLayout(grid);
  for (int i = 0; i < 26; ++i) {
    auto* b = new QToolButton(chars_box);
    b->setObjectName(QString("Letter_%1").arg(QChar('a' + i)));
    b->setText(QString(QChar('a' + i)));
    b->setMinimumWidth(26);
    letters_[static_cast<std::size_t>(i)] = b;
    // The letters a to z fill two rows of 13; letters_ is indexed 0 for 'a' through 25 for 'z'.
    grid->addWidget(b, i / 13, i % 13);
    connect(b, &QToolButton::clicked, this, [this, i] { LetterPressed(i); });
  }
  v->addWidget(chars_box);

  auto* numbers = new QGroupBox("Numbers", page);
  auto* nv = new QHBoxLayout(numbers);
  nv->addWidget(new QLabel("No Digits", numbers));
  digits_ = new QSpinBox(numbers);
  digits_->setObjectName("DigitsSpin");
  digits_->setRange(0, 10);
  nv->addWidget(digits_);
  nv->addWidget(new QLabel("Low", numbers));
  low_ = new QSpinBox(numbers);
  low_->setObjectName("LowSpin");
  // Low and High stay at 0 to 0 and disabled until DigitsChanged sets a digit count.
  low_->setRange(0, 0);
  nv->addWidget(low_);
  nv->addWidget(new QLabel("High", numbers));
  high_ = new QSpinBox(numbers);
  high_->setObjectName("HighSpin");
  high_->setRange(0, 0);
  high_->setMinimumWidth(110);
  nv->addWidget(high_);
  low_->setEnabled(false);
  high_->setEnabled(false);
  v->addWidget(numbers);

  auto* bottom = new QHBoxLayout;
  v->addLayout(bottom);
  first_ = AddChoices(bottom, "First Entries are", "FirstBox", {"Characters", "Numbers"},
                      {"CharsFirstRadio", "NumbersFirstRadio"});
  // The group box holding the two radios; RefreshMulti enables it only when both letters and
  // digits are present.
  first_box_ = first_->buttons().front()->parentWidget();
  first_box_->setEnabled(false);
  auto* actions = new QVBoxLayout;
  bottom->addLayout(actions);
  auto* sample = new QPushButton("Sample", page);
  sample->setObjectName("SampleButton");
  accept_ = new QPushButton("Accept", page);
  accept_->setObjectName("AcceptButton");
  actions->addWidget(sample);
  actions->addWidget(accept_);
  multi_warning_ = new QLabel("Length exceeds assigned object width", page);
  multi_warning_->setObjectName("MultiWidthWarning");
  multi_warning_->setStyleSheet("color: red");
  multi_warning_->hide();
  v->addWidget(multi_warning_);
  v->addStretch();

  connect(max_chars_, &QSpinBox::valueChanged, this, [this](int n) {
    chars_->setMaxLength(n);  // also cuts a longer entry
    RefreshMulti();
  });
  chars_->setMaxLength(max_chars_->value());
  connect(case_, &QCheckBox::toggled, this, [this] { CharsEdited(); });
  connect(chars_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    // A typed letter clears the mark of its button.
    for (QChar c : typed) {
      // The index comes from the lowercase letter; any character outside a to z falls out of range
      // and is skipped.
      int i = c.toLower().unicode() - 'a';
      if (i >= 0 && i < 26) {
        QFont f = letters_[static_cast<std::size_t>(i)]->font();
        f.setBold(false);
        f.setUnderline(false);
        letters_[static_cast<std::size_t>(i)]->setFont(f);
      }
    }
    CharsEdited();
  });
  connect(digits_, &QSpinBox::valueChanged, this, [this](int d) { DigitsChanged(d); });
  connect(low_, &QSpinBox::valueChanged, this, [this] { RefreshMulti(); });
  connect(high_, &QSpinBox::valueChanged, this, [this] { RefreshMulti(); });
  connect(first_, &QButtonGroup::idClicked, this, [this] { FirstChosen(); });
  connect(sample, &QPushButton::clicked, this, [this] { ShowSample(); });
  connect(accept_, &QPushButton::clicked, this, [this] {
    // The flag enables OK on the multi page; no later edit in this file clears it.
    accepted_ = true;
    RefreshMulti();
  });
}

void TMixedFormatz::LoadRule(const FormatRule& r) {
  // The multi form is stored as the pool in start, "low|high" in stop, and "1" in range when
  // numbers come first.
  if (r.format == "Multi") {
    pages_->setCurrentIndex(1);
    max_chars_->setValue(static_cast<int>(std::min<std::size_t>(r.start.size(), 26)));
    chars_->setMaxLength(max_chars_->value());
    chars_->setText(ToQt(r.start));
    auto bar = r.stop.find('|');
    long long low = 0, high = 0;
    if (bar != std::string::npos) {
      low = std::atoll(r.stop.substr(0, bar).c_str());
      high = std::atoll(r.stop.substr(bar + 1).c_str());
    }
    // The digit count is the decimal length of High. For example, a stop of "100|999" gives 3
    // digits; a missing bar or "0|0" gives 0.
    int digits = high <= 0 ? 0 : static_cast<int>(std::to_string(high).size());
    digits_->setValue(std::min(digits, 10));
    // DigitsChanged resets Low and High to the full range, so the stored values are applied after
    // it.
    DigitsChanged(digits_->value());
    low_->setValue(static_cast<int>(low));
    high_->setValue(static_cast<int>(std::min<long long>(high, 2147483647)));
    // With range "1", Numbers is checked. Otherwise Characters is checked only when both parts
    // exist, and no radio is set by this code.
    if (r.range == "1")
      first_->button(1)->setChecked(true);
    else if (digits > 0 && !r.start.empty())
      first_->button(0)->setChecked(true);
    accepted_ = true;  // a stored rule stands as it was accepted
    return;
  }
  // An empty format keeps the list's current item. Any range other than "Sequ" leaves Random
  // checked, and any order other than "HL" selects Low to High.
  if (!r.format.empty()) format_->setCurrentText(ToQt(r.format));
  if (r.range == "Sequ") range_->button(1)->setChecked(true);
  order_->button(r.order == "HL" ? 1 : 0)->setChecked(true);
  std::string start = r.start, stop = r.stop;
  bool fixed_a = FixSeparators(start, decimal_);
  bool fixed_b = FixSeparators(stop, decimal_);
  // The flag is consumed by showEvent, which reports the change once.
  separator_changed_ = fixed_a || fixed_b;
  // StrToFloat throws GenerationError on text it cannot read; a start that parsed before the throw
  // keeps its new value.
  try {
    if (!start.empty()) start_->setValue(StrToFloat(start, decimal_));
    if (!stop.empty()) stop_->setValue(StrToFloat(stop, decimal_));
  } catch (const GenerationError&) {
    // An unreadable value leaves the default in the spin edit.
  }
}

void TMixedFormatz::showEvent(QShowEvent* e) {
  RuleDialog::showEvent(e);
  if (!separator_changed_) return;
  separator_changed_ = false;
  // The zero-delay timer posts the message after the show event finishes, so the dialog is on
  // screen first.
  QTimer::singleShot(0, this, [this] {
    prompter_.Inform(
        "The decimal separator character\r\nused in this profile is different\r\nthan your "
        "regional settings.\r\n\r\nThe Start && End value(s) decimal,\r\nseparators have been "
        "modified.\r\n\r\nCheck the Format before saving.");
  });
}

// The number is shown through whatever pattern the combo currently holds, typed or selected.
std::string TMixedFormatz::Render(double v) const {
  return FormatNumber(v, FromQt(format_->currentText()), ActiveFormatSet());
}

void TMixedFormatz::AskNewFormat() {
  if (!prompter_.AskYesNo("Adding new items, do you want to continue?")) return;
  // A cancelled or empty input adds nothing. A new pattern is put at the top of the list and
  // selected before saving; if the saver fails, the item stays in the list.
  std::optional<std::string> pattern = prompter_.Input("Input New Format", "Prompt", "");
  if (!pattern || pattern->empty()) return;
  format_->insertItem(0, ToQt(*pattern));
  format_->setCurrentIndex(0);
  if (!Saver()(*pattern)) prompter_.Fail("Error in adding new item");
}

void TMixedFormatz::ValueEdited(QDoubleSpinBox* spin) {
  // setValue emits valueChanged again, which re-enters this method at exactly the limit and
  // refreshes from there.
  if (spin->value() > kValueLimit) {
    prompter_.Fail("Value greater than 2147483647");
    spin->setValue(kValueLimit);
    return;
  }
  RefreshSingle();
}

void TMixedFormatz::OrderChosen() {
  double a = start_->value(), b = stop_->value();
  // High to Low needs start ≥ stop, Low to High needs start ≤ stop. For example, Low to High with
  // start 9 and stop 1 swaps them. loading_ stops the two setValue calls from each refreshing, and
  // one refresh follows.
  if (order_->checkedId() == 1 ? a < b : a > b) {
    loading_ = true;
    start_->setValue(b);
    stop_->setValue(a);
    loading_ = false;
  }
  RefreshSingle();
}

void TMixedFormatz::RefreshSingle() {
  if (loading_) return;
  std::string a = Render(start_->value()), b = Render(stop_->value());
  start_result_->setText(ToQt(a));
  stop_result_->setText(ToQt(b));
  summary_->setText(ToQt(a + " To " + b));
  // The width check compares the byte length of the longer of the two rendered strings.
  bool too_long = assigned_width_ > 0 &&
                  std::max(a.size(), b.size()) > static_cast<std::size_t>(assigned_width_);
  single_warning_->setVisible(too_long);
  // The ordering box is enabled only for Sequential Number (id 1).
  order_->buttons().front()->parentWidget()->setEnabled(range_->checkedId() == 1);
  // OK stays enabled on the single page; the order and width checks run in Build.
  if (!IsMulti()) ok_->setEnabled(true);
}

void TMixedFormatz::DigitsChanged(int digits) {
  auto [low, high] = DigitLimits(digits);
  // The previous state is restored rather than cleared, so a call from LoadRule keeps loading_
  // set.
  bool was = loading_;
  loading_ = true;
  low_->setRange(low, high);
  high_->setRange(low, high);
  low_->setValue(low);
  high_->setValue(high);
  loading_ = was;
  low_->setEnabled(digits > 0);
  high_->setEnabled(digits > 0);
  RefreshMulti();
}

void TMixedFormatz::LetterPressed(int i) {
  QToolButton* b = letters_[static_cast<std::size_t>(i)];
  QFont f = b->font();
  // Bold and underline toggle together as the button's mark. Either way, the letter is removed
  // from the pool in both cases.
  f.setBold(!f.bold());
  f.setUnderline(f.bold());
  b->setFont(f);
  QString text = chars_->text();
  text.remove(QChar('a' + i), Qt::CaseInsensitive);
  chars_->setText(text);
  CharsEdited();
}

void TMixedFormatz::CharsEdited() {
  // The whole pool follows the Case box, upper when checked and lower otherwise, and setText runs
  // only when the text actually changes.
  QString text = case_->isChecked() ? chars_->text().toUpper() : chars_->text().toLower();
  if (text != chars_->text()) chars_->setText(text);
  for (int i = 0; i < 26; ++i) {
    QChar c('a' + i);
    letters_[static_cast<std::size_t>(i)]->setText(case_->isChecked() ? c.toUpper() : c);
  }
  RefreshMulti();
}

void TMixedFormatz::FirstChosen() {
  // The mismatch only warns; the choice stays.
  if (chars_->text().size() != max_chars_->value())
    prompter_.Warn("Mismatch between characters entered and No Characters");
  RefreshMulti();
}

void TMixedFormatz::RefreshMulti() {
  if (loading_) return;
  char_count_->setText(QString::number(chars_->text().size()));
  first_box_->setEnabled(digits_->value() > 0 && !chars_->text().isEmpty());
  // The width test uses Max No Characters plus the digit count, not the length of the pool typed
  // so far.
  bool too_long = assigned_width_ > 0 && max_chars_->value() + digits_->value() > assigned_width_;
  multi_warning_->setVisible(too_long);
  accept_->setEnabled(!too_long);
  if (IsMulti()) ok_->setEnabled(accepted_);
  // The summary line is hidden on the multi page.
  summary_->setVisible(!IsMulti());  // the summary speaks of the single form only
}

void TMixedFormatz::ShowSample() {
  std::string pool = FromQt(chars_->text());
  bool numbers_first = first_->checkedId() == 1;
  QString lines;
  std::string value;
  // Ten sample values are drawn from the shared random source into one reused buffer.
  for (int i = 0; i < 10; ++i) {
    MakeMultiValue(TheRandom(), pool, low_->value(), high_->value(), numbers_first, value);
    if (digits_->value() == 0) value.resize(pool.size());  // no number part without digits
    lines += ToQt(value) + "\n";
  }
  // The sample window is created once and reused, and shown without blocking the dialog.
  if (!sample_) {
    sample_ = new QDialog(this);
    sample_->setObjectName("SampleData");
    sample_->setWindowTitle("Sample Data");
    auto* v = new QVBoxLayout(sample_);
    auto* text = new QPlainTextEdit(sample_);
    text->setObjectName("SampleText");
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->addWidget(text);
    sample_->resize(320, 260);
  }
  sample_->findChild<QPlainTextEdit*>("SampleText")->setPlainText(lines);
  sample_->show();
  sample_->raise();
}

std::optional<FormatDialogResult> TMixedFormatz::Build() {
  FormatDialogResult out = Unchanged();
  if (IsMulti()) {
    // On the multi page nothing is returned until Accept has been pressed.
    if (!accepted_) return std::nullopt;
    int digits = digits_->value();
    std::string pool = FromQt(chars_->text());
    if (assigned_width_ > 0 && max_chars_->value() + digits > assigned_width_) {
      prompter_.Beep();
      prompter_.Warn("An error exist's in the format length");
      return std::nullopt;
    }
    out.rule.format = "Multi";
    out.rule.range = first_->checkedId() == 1 ? "1" : "0";
    out.rule.start = pool;
    // For example, Low 100 and High 999 store "100|999"; no digits store "0|0", which LoadRule
    // reads back as 0 digits.
    out.rule.stop =
        digits == 0 ? "0|0" : std::to_string(low_->value()) + "|" + std::to_string(high_->value());
    if (assigned_width_ == 0)
      out.width = std::to_string(pool.size() + static_cast<std::size_t>(digits));
    return out;
  }
  double a = start_->value(), b = stop_->value();
  std::string sa = ShortestDecimal(a, decimal_), sb = ShortestDecimal(b, decimal_);
  bool random = range_->checkedId() != 1;
  // Random ignores the ordering radios and always needs stop greater than start.
  bool high_low = !random && order_->checkedId() == 1;
  // For example, Low to High with start 5 and stop 5 is refused with a warning.
  if (!high_low && !(b > a)) {
    prompter_.Warn(sa + " is greater than or equal to " + sb);
    return std::nullopt;
  }
  if (high_low && b >= a) {
    prompter_.Warn(sa + " is less than or equal to " + sb);
    return std::nullopt;
  }
  std::string ra = Render(a), rb = Render(b);
  // The longer rendered value decides both the width check and, for an unbound row, the stored
  // width.
  std::size_t longest = std::max(ra.size(), rb.size());
  if (assigned_width_ > 0 && longest > static_cast<std::size_t>(assigned_width_)) {
    prompter_.Beep();
    prompter_.Warn("An error exist's in the format length");
    return std::nullopt;
  }
  out.rule.format = FromQt(format_->currentText());
  out.rule.range = random ? "Rand" : "Sequ";
  out.rule.start = sa;
  out.rule.stop = sb;
  // A random range stores no order.
  out.rule.order = random ? "" : (high_low ? "HL" : "LH");
  if (assigned_width_ == 0) out.width = std::to_string(longest);
  return out;
}

}  // namespace qz
