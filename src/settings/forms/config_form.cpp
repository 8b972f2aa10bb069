/*
 * Builds a dialog that shows the system's regional characters, read through Regional, beside the
 * Init values stored for the active format set, in an eight-row, two-column table that Refresh
 * fills. When a profile is given, a side panel lists the stored format sets. Choosing one shows
 * its Init values and enables seven checkboxes, which CoupleBoxes keeps consistent; any ticked box
 * enables Change. OnChange asks for confirmation, reads the chosen set again and hands the
 * profile, the active set, the chosen set and the ticked choices to ChangeFormatChars. The
 * coupling_ flag keeps the toggled signals raised inside these methods from re-entering
 * CoupleBoxes.
 */
#include "settings/forms/config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/forms/qt_prompter.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "platform/settings_store.h"
#include "profile/change_format_chars.h"
#include "profile/data_profile.h"
#include "settings/format_sets.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"

namespace qz {

namespace {

// Indexes boxes_ and values_ and matches kBoxNames entry for entry. The texts array in
// ShowSelectedSet and the Choices fields rely on this same order.
enum Box { kCurrency, kDate, kTime, kDecimal, kThousand, kAm, kPm };
constexpr const char* kBoxNames[] = {"Currency", "Date", "Time", "Decimal", "Thousand", "AM", "PM"};
// Header labels for the eight table rows. The first seven follow Box's order and the eighth is the
// 12-hour flag, matching the windows and ours arrays in Refresh.
constexpr const char* kRows[] = {
    "Currency Symbol",    "Date Separator", "Time Separator", "Decimals use",
    "Thousand Separator", "AM string",      "PM string",      "12 Hour"};

// Text for the 12 Hour row, used by both columns.
QString Bool(bool b) {
  return b ? "True" : "False";
}

}  // namespace

// view_format_, values_, boxes_ and change_ are built only when profile is non-null.
// ShowSelectedSet and CoupleBoxes test view_format_, and Choices tests boxes_[0], so those calls
// stay harmless on the narrow form.
TConfigForm::TConfigForm(SettingsStore& store, const Regional& regional, FormatSet& active,
                         Prompter& prompter, DataProfile* profile, QWidget* parent)
    : QDialog(parent),
      store_(store),
      regional_(regional),
      active_(active),
      prompter_(prompter),
      profile_(profile) {
  setObjectName("TConfigForm");
  setWindowTitle("System Configuration Settings");
  table_ = new QTableWidget(8, 2);
  table_->setObjectName("settings_table");
  table_->setHorizontalHeaderLabels({"System", "Quintara"});
  // The count of 8 must match kRows and the two arrays that Refresh builds.
  for (int r = 0; r < 8; ++r) table_->setVerticalHeaderItem(r, new QTableWidgetItem(kRows[r]));
  // The table is display only; Refresh is the only writer.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  set_name_ = new QLabel;
  set_name_->setObjectName("set_name");
  auto* refresh = new QPushButton("&Refresh");
  refresh->setObjectName("refresh");
  auto* ok = new QPushButton("O&K");
  ok->setObjectName("ok");
  connect(refresh, &QPushButton::clicked, this, &TConfigForm::Refresh);
  connect(ok, &QPushButton::clicked, this, &TConfigForm::accept);

  auto* left = new QVBoxLayout;
  left->addWidget(set_name_);
  left->addWidget(table_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(refresh);
  buttons->addStretch();
  buttons->addWidget(ok);
  left->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);

  if (profile_) {
    auto* panel = new QVBoxLayout;
    view_format_ = new QComboBox;
    view_format_->setObjectName("view_format");
    for (const std::string& name : ListFormatSets(store_)) view_format_->addItem(ToQt(name));
    auto* view = new QFormLayout;
    view->addRow("View Format", view_format_);
    panel->addLayout(view);
    auto* group = new QGroupBox("Change Format Options For");
    auto* grid = new QGridLayout(group);
    // Each grid row pairs a checkbox with a read-only field showing the selected set's value.
    // Every toggle runs CoupleBoxes, which may tick the partner box.
    for (int i = 0; i < 7; ++i) {
      values_[i] = new QLineEdit;
      values_[i]->setReadOnly(true);
      values_[i]->setObjectName(QString("value_") + kBoxNames[i]);
      values_[i]->setMaximumWidth(80);
      boxes_[i] = new QCheckBox(kBoxNames[i]);
      boxes_[i]->setObjectName(QString("box_") + kBoxNames[i]);
      grid->addWidget(boxes_[i], i, 0);
      grid->addWidget(values_[i], i, 1);
      connect(boxes_[i], &QCheckBox::toggled, this, &TConfigForm::CoupleBoxes);
    }
    panel->addWidget(group);
    change_ = new QPushButton("&Change");
    change_->setObjectName("change");
    change_->setToolTip(
        "Change active regional format settings (characters) based on the selected regional "
        "format");
    // Stays off until CoupleBoxes finds at least one box ticked.
    change_->setEnabled(false);
    connect(change_, &QPushButton::clicked, this, &TConfigForm::OnChange);
    panel->addWidget(change_);
    panel->addStretch();
    layout->addLayout(panel);
    // Connected only after the combo is filled, so adding the first item raises no ShowSelectedSet
    // call before the panel is complete.
    connect(view_format_, &QComboBox::currentIndexChanged, this, &TConfigForm::ShowSelectedSet);
    resize(640, 330);
  } else {
    resize(400, 330);
  }
  Refresh();
  // The combo's first entry is current but raised no signal, so it is shown explicitly here.
  if (profile_) ShowSelectedSet();
}

// On a missing Init it reports an error and leaves the table as it was. Any std::exception from
// either read is passed to the prompter, and the table is not touched.
void TConfigForm::Refresh() {
  try {
    RegionalChars sys = regional_.Read();
    std::optional<FormatSetInit> init = ReadFormatSetInit(store_, active_.name);
    if (!init) {
      prompter_.Fail("Error loading formats settings");
      return;
    }
    // System column. Each separator is one character turned into a one-character string. 12 Hour
    // shows True when the system has either an AM or a PM string.
    const QString windows[] = {ToQt(sys.currency),
                               QString(QChar(sys.date_separator)),
                               QString(QChar(sys.time_separator)),
                               QString(QChar(sys.decimal)),
                               QString(QChar(sys.thousands)),
                               ToQt(sys.am),
                               ToQt(sys.pm),
                               Bool(!sys.am.empty() || !sys.pm.empty())};
    // Stored column. 12 Hour is the inverse of hour24, so a set with hour24 false shows True.
    const QString ours[] = {ToQt(init->currency), ToQt(init->date),     ToQt(init->time),
                            ToQt(init->decimal),  ToQt(init->thousand), ToQt(init->am),
                            ToQt(init->pm),       Bool(!init->hour24)};
    for (int r = 0; r < 8; ++r) {
      // The table takes ownership of each new item put into a cell.
      table_->setItem(r, 0, new QTableWidgetItem(windows[r]));
      table_->setItem(r, 1, new QTableWidgetItem(ours[r]));
    }
    set_name_->setText("Active format: " + ToQt(active_.name));
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
  }
}

// A set that cannot be read shows empty fields, from a default FormatSetInit. Such a set, or the
// set named Default, disables and unticks every box.
void TConfigForm::ShowSelectedSet() {
  if (!view_format_) return;
  const std::string name = FromQt(view_format_->currentText());
  std::optional<FormatSetInit> init;
  // A read error is treated the same as a missing set.
  try {
    init = ReadFormatSetInit(store_, name);
  } catch (const std::exception&) {
  }
  FormatSetInit v = init.value_or(FormatSetInit{});
  const std::string texts[] = {v.currency, v.date, v.time, v.decimal, v.thousand, v.am, v.pm};
  for (int i = 0; i < 7; ++i) values_[i]->setText(ToQt(texts[i]));
  // The Default set is the one the others are changed from.
  const bool enabled = init && name != "Default";
  // Raised so that each setChecked(false) does not run CoupleBoxes in the middle of the loop. The
  // single call after the loop then updates Change.
  coupling_ = true;
  for (QCheckBox* b : boxes_) {
    b->setEnabled(enabled);
    if (!enabled) b->setChecked(false);
  }
  coupling_ = false;
  CoupleBoxes();
}

// Runs on every toggle. When a pair disagrees, both boxes are ticked, so unticking one box of a
// linked pair ticks it again.
void TConfigForm::CoupleBoxes() {
  if (coupling_ || !view_format_) return;
  // The setChecked calls below raise toggled, which would call back into this method; the flag
  // turns those calls away.
  coupling_ = true;
  RegionalChars sys = regional_.Read();
  std::optional<FormatSet> selected = ReadFormatSet(store_, FromQt(view_format_->currentText()));
  auto pair = [this](Box a, Box b) {
    if (boxes_[a]->isChecked() != boxes_[b]->isChecked()) {
      boxes_[a]->setChecked(true);
      boxes_[b]->setChecked(true);
    }
  };
  // Decimal and Thousand are linked only when the chosen set swaps the system's characters. For
  // example, a system with '.' decimal and ',' thousands against a set with ',' and '.'.
  if (selected && selected->decimal == sys.thousands && selected->thousands == sys.decimal)
    pair(kDecimal, kThousand);
  pair(kAm, kPm);
  // Applied after pairing, so both AM and PM end unticked whenever the active set lacks either
  // string.
  if (active_.am.empty() || active_.pm.empty()) {
    boxes_[kAm]->setChecked(false);
    boxes_[kPm]->setChecked(false);
  }
  bool any = false;
  // Change is enabled while at least one of the seven boxes is ticked.
  for (QCheckBox* b : boxes_) any = any || b->isChecked();
  change_->setEnabled(any);
  coupling_ = false;
}

FormatCharChoices TConfigForm::Choices() const {
  FormatCharChoices c;
  // Without the panel, every choice stays at FormatCharChoices' defaults.
  if (!boxes_[0]) return c;
  c.currency = boxes_[kCurrency]->isChecked();
  c.date = boxes_[kDate]->isChecked();
  c.time = boxes_[kTime]->isChecked();
  c.decimal = boxes_[kDecimal]->isChecked();
  c.thousand = boxes_[kThousand]->isChecked();
  c.am = boxes_[kAm]->isChecked();
  c.pm = boxes_[kPm]->isChecked();
  return c;
}

void TConfigForm::OnChange() {
  if (!profile_) return;
  if (!prompter_.AskYesNo("Changing format characters may alter text width values?")) return;
  // Read again from the store at the moment of the change, rather than taken from what
  // ShowSelectedSet displayed.
  std::optional<FormatSet> selected = ReadFormatSet(store_, FromQt(view_format_->currentText()));
  if (!selected) {
    prompter_.Fail("Error loading formats settings");
    return;
  }
  ChangeFormatChars(*profile_, active_, *selected, Choices());
  // Rows changed before an early stop stay changed, so the grid is repainted either way.
  if (auto& f = TheSettingsHooks().profile_changed) f();
}

// The static SystemRegional is created on the first call and shared by every later one. The form
// is modal and is destroyed when exec returns.
void OpenSettingsOverview(QWidget* parent, bool with_change_panel) {
  static SystemRegional system;
  QtPrompter prompter(parent);
  TConfigForm form(TheSettingsStore(), system, ActiveFormatSet(), prompter,
                   with_change_panel ? &TheProfile() : nullptr, parent);
  form.exec();
}

}  // namespace qz
