/*
 * Runs the ISO Dates dialog. It picks an nth weekday of a month (Occur, Day, Month), a start and
 * end year, the increment, the display, the order and one of four Include options. The constructor
 * builds the lists and radio groups and sets their defaults, and Restore then overwrites them from
 * a saved "ISODates" rule. The change signals are connected only after that, so restoring does not
 * update the preview on each change. UpdatePreview shows the chosen weekday's date in the start
 * year. accept packs the choices through Rule and WriteIsoRange into result_, taking the preview's
 * length as the width.
 */
#include "generation/forms/iso_date_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "generation/forms/date_dialog_parts.h"
#include "generation/generation_error.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

// items must hold at least count entries; the first entry starts selected.
QComboBox* MakeList(QWidget* parent, const char* name, const char* const* items, int count) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  for (int i = 0; i < count; ++i) list->addItem(items[i]);
  list->setCurrentIndex(0);
  return list;
}

// The buttons are created on the dialog and reparented here, so each group box forms its own
// exclusive set of radio buttons.
QGroupBox* MakeGroup(QWidget* parent, const char* title, std::initializer_list<QRadioButton*> bs) {
  auto* g = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(g);
  for (auto* b : bs) {
    b->setParent(g);
    l->addWidget(b);
  }
  return g;
}

}  // namespace

TISOForm::TISOForm(const FormatDialogRequest& request, const FormatSet& formats, Prompter&,
                   QWidget* parent)
    : QDialog(parent), formats_(formats) {
  setObjectName("TISOForm");
  setWindowTitle("ISO Dates");
  occur_ = MakeList(this, "OccurList", kOccurrenceNames, 5);
  day_ = MakeList(this, "DayList", kLongDayNames, 7);
  month_ = MakeList(this, "MonthList", kLongMonthNames, 12);
  // Both year edits accept 1000 years either side of the current local year; the defaults are this
  // year and the next.
  int year = DateFacts().LocalNow().year;
  auto make_year = [&](const char* name, int value) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(year - 1000, year + 1000);
    s->setValue(value);
    return s;
  };
  start_year_ = make_year("StartYear", year);
  end_year_ = make_year("EndYear", year + 1);

  by_month_ = MakeRadio(this, "IncrementMonth", "Month");
  by_year_ = MakeRadio(this, "IncrementYear", "Year");
  as_text_ = MakeRadio(this, "DisplayText", "Text");
  as_date_text_ = MakeRadio(this, "DisplayDateText", "Date && Text");
  low_high_ = MakeRadio(this, "LowToHigh", "Low to High");
  high_low_ = MakeRadio(this, "HighToLow", "High to Low");
  // Index i of these buttons is the include value that Restore reads and Rule writes.
  static const char* const kInclude[4] = {" +ODWY", "-O+DWY", "-OD+WY", "-ODW+Y"};
  for (int i = 0; i < 4; ++i)
    include_[i] = MakeRadio(this, ("Include" + std::to_string(i)).c_str(), kInclude[i]);

  preview_ = new QLineEdit(this);
  preview_->setObjectName("Preview");
  preview_->setReadOnly(true);
  preview_->setMinimumWidth(300);

  auto* buttons = MakeOkCancel(this, &ok_);
  auto* fields = new QFormLayout;
  fields->addRow("Occur", occur_);
  fields->addRow("Day", day_);
  fields->addRow("Month", month_);
  fields->addRow("Start Year", start_year_);
  fields->addRow("End Year", end_year_);
  auto* groups = new QHBoxLayout;
  groups->addWidget(MakeGroup(this, "Increment By", {by_month_, by_year_}));
  groups->addWidget(MakeGroup(this, "Display As", {as_text_, as_date_text_}));
  groups->addWidget(MakeGroup(this, "Ordering", {low_high_, high_low_}));
  groups->addWidget(
      MakeGroup(this, "Include", {include_[0], include_[1], include_[2], include_[3]}));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(groups);
  layout->addWidget(preview_);
  layout->addWidget(buttons);

  by_month_->setChecked(true);
  as_date_text_->setChecked(true);
  low_high_->setChecked(true);
  include_[0]->setChecked(true);
  Restore(request);

  for (QComboBox* list : {occur_, day_, month_})
    connect(list, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
  connect(start_year_, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
  // The preview shows the date only with "Date && Text", so it follows that choice too.
  connect(as_date_text_, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
  UpdatePreview();
}

void TISOForm::Restore(const FormatDialogRequest& request) {
  const FormatRule& rule = request.rule;
  // Any other format keeps the defaults, including Low to High; for an ISO rule, Order is read
  // even when the Range fails, because that step sits outside the try.
  if (rule.format != "ISODates") return;
  try {
    IsoDateRule r = ParseIsoRange(rule.range);
    // An index outside a list's range leaves the default selection in place.
    auto set = [](QComboBox* list, int index) {
      if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
    };
    set(occur_, r.occurrence - 1);
    set(month_, r.month - 1);
    set(day_, r.weekday - 1);
    if (r.include >= 0 && r.include < 4) include_[r.include]->setChecked(true);
    (r.display_as == 1 ? as_date_text_ : as_text_)->setChecked(true);
    (r.increment_by == 1 ? by_year_ : by_month_)->setChecked(true);
    // The year edits clamp the saved years to their 2000-year window.
    start_year_->setValue(static_cast<int>(StrToInt64(rule.start)));
    end_year_->setValue(static_cast<int>(StrToInt64(rule.stop)));
  } catch (const GenerationError&) {
    // A damaged rule opens with the defaults for what could not be read.
  }
  (rule.order == "HL" ? high_low_ : low_high_)->setChecked(true);
}

IsoDateRule TISOForm::Rule() const {
  IsoDateRule r;
  // The lists are 0-based and the rule values 1-based, so the first entry of each list is stored
  // as 1.
  r.occurrence = occur_->currentIndex() + 1;
  r.month = month_->currentIndex() + 1;
  r.weekday = day_->currentIndex() + 1;
  // If several buttons were checked the last one would win; as radio buttons in one group, only
  // one is.
  for (int i = 0; i < 4; ++i)
    if (include_[i]->isChecked()) r.include = i;
  r.display_as = as_date_text_->isChecked() ? 1 : 0;
  r.increment_by = by_year_->isChecked() ? 1 : 0;
  return r;
}

void TISOForm::UpdatePreview() {
  IsoDateRule r = Rule();
  // Only the start year enters the preview, so changes to End Year are not connected to it.
  std::int64_t day = NthWeekdayOfMonth(r.occurrence, r.weekday, r.month, start_year_->value());
  preview_->setText(ToQt(IsoPreviewText(day, r.display_as == 1, SessionDateOrder(), formats_)));
  // OK needs a selection in each list and a start year above zero.
  ok_->setEnabled(occur_->currentIndex() >= 0 && day_->currentIndex() >= 0 &&
                  month_->currentIndex() >= 0 && start_year_->value() > 0);
}

void TISOForm::accept() {
  FormatDialogResult r;
  r.rule.format = "ISODates";
  r.rule.range = WriteIsoRange(Rule());
  r.rule.start = std::to_string(start_year_->value());
  r.rule.stop = std::to_string(end_year_->value());
  r.rule.order = low_high_->isChecked() ? "LH" : "HL";
  // The width is the length of the preview text, so it follows the display choice and the date
  // shown for the start year.
  r.width = std::to_string(preview_->text().size());
  result_ = std::move(r);
  QDialog::accept();
}

}  // namespace qz
