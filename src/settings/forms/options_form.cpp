/*
 * Tabbed options dialog that edits the process-wide Settings and manages the stored regional
 * format sets. Fill copies the settings into the widgets with filling_ raised, so toggle handlers
 * skip their side effects, and FillFormatList lists the sets with the active one ticked. Some
 * actions change live state before OK: Load Now replaces the active set, the seed handlers write
 * user_seed, and the Dont-disable question writes check_format. accept gathers the widgets into a
 * Settings copy, saves it, reloads the active set and calls the settings hooks. reject restores
 * the active set, check_format and the regional check outcome captured at open.
 */
#include "settings/forms/options_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "generation/random_source.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "settings/format_sets.h"
#include "settings/forms/config_form.h"
#include "settings/forms/format_set_editor.h"
#include "settings/forms/options_widgets.h"
#include "settings/qzf_file.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "settings/settings_keys.h"

namespace qz {

using namespace options_ui;

// active_at_open_ copies the whole active set. check_ok_at_open_ and check_format_at_open_ record
// the rest of the state that reject restores.
TOptionsForm::TOptionsForm(Settings& settings, FormatSet& active, SettingsStore& store,
                           Prompter& prompter, const SystemFacts& facts, const Regional& regional,
                           const QString& main_caption, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      active_(active),
      store_(store),
      prompter_(prompter),
      facts_(facts),
      regional_(regional),
      active_at_open_(active),
      check_ok_at_open_(LastRegionalCheckOk()),
      check_format_at_open_(settings.check_format) {
  setObjectName("TOptionsForm");
  setWindowTitle("Options " + main_caption);
  pages_ = new QTabWidget;
  pages_->setObjectName("pages");
  // Every page must exist before Fill, since Fill writes into the widgets the pages create.
  pages_->addTab(BuildFoldersPage(), "Folders");
  pages_->addTab(BuildAutomationPage(), "Automation");
  pages_->addTab(BuildRegionalPage(), "Regional Formats");
  pages_->addTab(BuildExportingPage(), "Exporting");
  pages_->addTab(BuildMemoryPage(), "Memory");
  pages_->addTab(BuildMiscPage(), "Misc");
  pages_->addTab(BuildDataActionsPage(), "Data Actions");

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &TOptionsForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TOptionsForm::reject);
  status_ = new QStatusBar;
  status_->setSizeGripEnabled(false);
  status_->setObjectName("status");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  layout->addWidget(status_);

  setMinimumWidth(660);  // all seven page tabs in view
  Fill();
  // FillFormatList reports its own read error; this adds the general message.
  if (!FillFormatList()) prompter_.Fail("Error in loading Regional Format.");
}

bool TOptionsForm::event(QEvent* e) {
  // The status bar shows the hint of the control under the pointer.
  if (e->type() == QEvent::StatusTip) {
    status_->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return QDialog::event(e);
}

// One text serves as the hover tooltip and, through event, as the status bar line.
void TOptionsForm::Hint(QWidget* w, const QString& hint) {
  w->setToolTip(hint);
  w->setStatusTip(hint);
}
// Ticks the default or own-folder radio. The path field and browse button are enabled, and the
// stored path shown, only for an own folder.
void TOptionsForm::FillFolder(FolderGroup& g, bool use_default, const std::string& folder) {
  (use_default ? g.use_default : g.use_folder)->setChecked(true);
  g.folder->setText(use_default ? QString() : ToQt(folder));
  g.folder->setEnabled(!use_default);
  g.browse->setEnabled(!use_default);
  SetGrey(g.folder, use_default);
}

// A path typed while the default is chosen is dropped, so an empty folder is stored.
void TOptionsForm::ReadFolder(const FolderGroup& g, bool& use_default, std::string& folder) const {
  use_default = g.use_default->isChecked();
  folder = use_default ? std::string() : FromQt(g.folder->text());
}

void TOptionsForm::Fill() {
  // Raised for the whole fill so that handlers such as OnSeedToggled and OnDontDisableToggled
  // apply no side effects.
  filling_ = true;
  const Settings& s = settings_;
  FillFolder(profiles_, s.profiles_default, s.profiles_folder);
  FillFolder(formats_, s.vk_formats_default, s.vk_formats_folder);
  FillFolder(automation_, s.automation_default, s.automation_folder);
  FillFolder(text_, s.text_export_default, s.text_export_folder);
  FillFolder(xml_, s.xml_objects_default, s.xml_objects_folder);
  FillFolder(excel_, s.excel_default, s.excel_folder);
  FillFolder(word_, s.word_default, s.word_folder);
  automate_mode_->setChecked(s.automate_mode);
  specify_->setChecked(s.specify_records);
  auto_error_->setValue(s.auto_error);
  make_log_->setChecked(s.automation_logging);
  log_file_->setText(ToQt(s.automation_log_file));
  // Called after the path is set, so with logging off the field is cleared and greyed even when
  // setChecked raised no signal.
  OnLogToggled(s.automation_logging);
  current_set_->setText(ToQt(s.load_key));
  dont_disable_->setChecked(s.check_format);
  excel_save_->setChecked(s.excel_save);
  word_save_->setChecked(s.word_save);
  memory_below_->setValue(s.memory_below);
  disable_memory_check_->setChecked(!s.check_memory);
  // Index 1 means virtual memory is included; accept reads it back the same way.
  include_virtual_->setCurrentIndex(s.include_virtual ? 1 : 0);
  UpdateMemoryBars();
  // "Seed Value" is ticked while a seed of the user's own is stored.
  bool seed_stored = false;
  try {
    const std::string key = SettingsKey("RandomSeed");
    // Ticked only when a Seed value exists and is above zero. A SettingsError leaves it unticked.
    seed_stored = store_.ValueExists(key, "Seed") && store_.ReadInteger(key, "Seed") > 0;
  } catch (const SettingsError&) {
  }
  seed_ticked_->setChecked(seed_stored);
  // With filling_ raised, the off case shows "0" without clearing settings_.user_seed.
  OnSeedToggled(seed_stored);
  repeatable_->setChecked(s.repeatable_runs);
  sound_file_->setText(ToQt(s.sound_file));
  copy_titles_->setChecked(s.copy_titles);
  clip_ex_->setCurrentIndex(s.clip_ex);
  minimize_->setChecked(s.minimize);
  minimize_rows_->setValue(s.minimize_rows);
  minimize_rows_->setEnabled(s.minimize);
  hints_->setChecked(s.hints);
  adjust_cols_->setChecked(s.adjust_cols);
  date_tests_->setChecked(s.date_tests);
  // The caution label is visible only while date tests are on.
  caution_->setVisible(s.date_tests);
  mismatch_->setChecked(s.mismatch);
  allow_lock_->setChecked(s.allow_lock);
  trim_db_->setChecked(s.trim_db_field);
  build_report_->setChecked(s.build_report);
  clear_report_->setChecked(s.clear_report);
  (s.restart_text_object ? text_restart_ : text_blank_)->setChecked(true);
  filling_ = false;
}

// On a read error the list stays empty and false is returned. Each success disables the three
// set-action buttons until a set is clicked again.
bool TOptionsForm::FillFormatList() {
  set_list_->clear();
  std::vector<std::string> names;
  try {
    names = ListFormatSets(store_);
  } catch (const std::exception&) {
    prompter_.Fail("Error loading Active Regional Format Settings");
    return false;
  }
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(ToQt(name), set_list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(name == active_.name ? Qt::Checked : Qt::Unchecked);
  }
  load_now_->setEnabled(false);
  next_startup_->setEnabled(false);
  save_format_->setEnabled(false);
  return true;
}

// Empty when there is no current item or it is not selected; every caller treats empty as nothing
// to do.
std::string TOptionsForm::SelectedSet() const {
  QListWidgetItem* item = set_list_->currentItem();
  return item && item->isSelected() ? FromQt(item->text()) : std::string();
}

void TOptionsForm::ShowSetValues(const std::string& name) {
  std::optional<FormatSetInit> init;
  try {
    // An error is reported, and the fields then show a default FormatSetInit.
    init = ReadFormatSetInit(store_, name);
  } catch (const SettingsError& e) {
    prompter_.Fail(e.what());
  }
  FormatSetInit v = init.value_or(FormatSetInit{});
  v_currency_->setText(ToQt(v.currency));
  v_date_->setText(ToQt(v.date));
  v_time_->setText(ToQt(v.time));
  v_thousand_->setText(ToQt(v.thousand));
  v_decimal_->setText(ToQt(v.decimal));
  v_am_->setText(ToQt(v.am));
  v_pm_->setText(ToQt(v.pm));
  v_24hour_->setChecked(v.hour24);
  // AM and PM are disabled for a 24-hour set.
  v_am_->setEnabled(!v.hour24);
  v_pm_->setEnabled(!v.hour24);
}

void TOptionsForm::OnSetClicked(QListWidgetItem* item) {
  // Selects the entry alone and ticks only it.
  for (int i = 0; i < set_list_->count(); ++i)
    set_list_->item(i)->setCheckState(set_list_->item(i) == item ? Qt::Checked : Qt::Unchecked);
  set_list_->setCurrentItem(item);
  item->setSelected(true);
  ShowSetValues(FromQt(item->text()));
  // These actions need a selected set, so they are enabled only from here.
  load_now_->setEnabled(true);
  next_startup_->setEnabled(true);
  save_format_->setEnabled(true);
}

void TOptionsForm::OnNewSet() {
  // '0' means a set was written, so the list is rebuilt to show it.
  if (RunFormatSetEditor(this, store_, regional_) == '0') FillFormatList();
}

void TOptionsForm::OnLoadNow() {
  const std::string name = SelectedSet();
  if (name.empty()) return;
  // With check_format off, the user is offered to turn it on before the new set is loaded.
  if (!dont_disable_->isChecked()) {
    const std::string question =
        "The Dont disable the ProfileGrid checkbox is off\r\ntherefore if the current format is "
        "not equal to " +
        active_.name + " format." + "\r\n\r\n" +
        "Then the ProfileGrid will be disabled until changes are made." + "\r\n" +
        "Turn on the Dont disable the ProfileGrid checkbox now?";
    if (prompter_.AskYesNo(question)) {
      filling_ = true;  // the user has just agreed: no second question
      dont_disable_->setChecked(true);
      filling_ = false;
      // Written to the live settings at once; reject restores the value held at open.
      settings_.check_format = true;
    }
  }
  // A failed load beeps, reports and stops before the format name is shown.
  if (!LoadActiveFormatSet(store_, name, active_)) {
    prompter_.Beep();
    prompter_.Fail(kFormatInitsError);
    return;
  }
  if (auto& f = TheSettingsHooks().show_format_name) f(active_.name);
  // A set that does not match the system offers the overview.
  if (!CheckRegionalSettings(active_, regional_)) {
    prompter_.Beep();
    const std::string question =
        "A new format has been selected for use and\r\nthe system's "
        "regional settings\r\ndo not equal " +
        name + " format." + "\r\n\r\n" + "Do you want to view all settings now?";
    if (prompter_.AskYesNo(question)) OnShowSettings();
  }
}

void TOptionsForm::OnShowSettings() {
  // A null profile opens the overview without the change panel.
  TConfigForm overview(store_, regional_, active_, prompter_, nullptr, this);
  overview.exec();
}

void TOptionsForm::OnDontDisableToggled(bool on) {
  // Programmatic changes made under filling_ skip the question. Turning the box off needs no
  // confirmation.
  if (filling_) return;
  if (on) {
    prompter_.Beep();
    // Declining unticks the box again, with filling_ raised so that this handler does not run a
    // second time.
    if (!prompter_.AskYesNo("Don't disable ProfileGrid on format error, are you sure?")) {
      filling_ = true;
      dont_disable_->setChecked(false);
      filling_ = false;
    }
  }
}

void TOptionsForm::OnLoadFormat() {
  // The formats field is empty while the default is chosen, so an empty folder is passed then. The
  // list is rebuilt only after a successful load.
  if (LoadFormatSetFromFile(store_, prompter_, FromQt(formats_.folder->text()))) FillFormatList();
}

void TOptionsForm::OnSaveFormat() {
  const std::string name = SelectedSet();
  if (!name.empty()) SaveFormatSetToFile(store_, prompter_, name, FromQt(formats_.folder->text()));
}

void TOptionsForm::OnLogToggled(bool on) {
  log_file_->setEnabled(on);
  log_browse_->setEnabled(on);
  SetGrey(log_file_, !on);
  // Turning logging off discards the path, so turning it back on shows an empty field.
  if (!on) log_file_->clear();
}

void TOptionsForm::OnBrowseLog() {
  std::string start = FromQt(log_file_->text());
  // Starts the chooser in the file's folder. For example, "/logs/run/VKLog.log" starts at
  // "/logs/run".
  if (auto slash = start.find_last_of('/'); slash != std::string::npos) start.resize(slash);
  auto chosen = prompter_.ChooseFolder("Select a Folder", start);
  if (!chosen) return;  // cancelled: the path stays as it was
  std::string folder = *chosen;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  log_file_->setText(ToQt(folder + "/VKLog.log"));
}

void TOptionsForm::OnSeedToggled(bool on) {
  seed_->setReadOnly(!on);
  seed_->setEnabled(on);
  SetGrey(seed_, !on);
  if (on) {
    // Shows the seed held in the live settings.
    seed_->setText(QString::number(settings_.user_seed));
  } else {
    // Unticking clears the live seed, except during Fill.
    if (!filling_) settings_.user_seed = 0;
    seed_->setText("0");
  }
}

void TOptionsForm::OnSeedEdited(const QString& text) {
  bool ok = false;
  int seed = text.toInt(&ok);
  // Text that is not a number, or is zero, leaves the seed unchanged.
  if (!ok || seed == 0) return;
  settings_.user_seed = seed;
  // A valid value is stored at once, and the shared random source is reseeded from the current UTC
  // time.
  TheRandom().SeedFromClock(facts_.UtcNow());
}

void TOptionsForm::UpdateMemoryBars() {
  MemoryStatus m = facts_.Memory();
  physical_bar_->setValue(MemoryPercent(m.available_physical, m.total_physical));
  physical_label_->setText("% of Physical Memory.");
  // Index 0 zeroes and disables the virtual bar and blanks its label.
  const bool with_virtual = include_virtual_->currentIndex() == 1;
  virtual_bar_->setEnabled(with_virtual);
  virtual_bar_->setValue(with_virtual ? MemoryPercent(m.available_page_file, m.total_page_file)
                                      : 0);
  virtual_label_->setText(with_virtual ? "% of Virtual Memory." : "");
}

void TOptionsForm::accept() {
  // Starts from the live settings, so user_seed, already set by the seed handlers, and any field
  // this method does not read keep their values.
  Settings s = settings_;
  ReadFolder(profiles_, s.profiles_default, s.profiles_folder);
  ReadFolder(formats_, s.vk_formats_default, s.vk_formats_folder);
  ReadFolder(automation_, s.automation_default, s.automation_folder);
  ReadFolder(text_, s.text_export_default, s.text_export_folder);
  ReadFolder(xml_, s.xml_objects_default, s.xml_objects_folder);
  ReadFolder(excel_, s.excel_default, s.excel_folder);
  ReadFolder(word_, s.word_default, s.word_folder);
  s.specify_records = specify_->isChecked();
  s.auto_error = auto_error_->value();
  s.automation_logging = make_log_->isChecked();
  // The log path is kept only while logging is on.
  s.automation_log_file = s.automation_logging ? FromQt(log_file_->text()) : std::string();
  s.load_key = FromQt(current_set_->text());
  s.check_format = dont_disable_->isChecked();
  s.excel_save = excel_save_->isChecked();
  s.word_save = word_save_->isChecked();
  s.memory_below = memory_below_->value();
  s.check_memory = !disable_memory_check_->isChecked();
  s.include_virtual = include_virtual_->currentIndex() == 1;
  s.sound_file = FromQt(sound_file_->text());
  s.copy_titles = copy_titles_->isChecked();
  s.clip_ex = clip_ex_->currentIndex();
  s.minimize = minimize_->isChecked();
  s.minimize_rows = minimize_rows_->value();
  s.hints = hints_->isChecked();
  s.adjust_cols = adjust_cols_->isChecked();
  s.date_tests = date_tests_->isChecked();
  s.mismatch = mismatch_->isChecked();
  s.allow_lock = allow_lock_->isChecked();
  s.trim_db_field = trim_db_->isChecked();
  s.build_report = build_report_->isChecked();
  s.clear_report = clear_report_->isChecked();
  s.restart_text_object = text_restart_->isChecked();
  s.repeatable_runs = repeatable_->isChecked();

  // Captured before settings_ is overwritten, so report_building_off runs only when building goes
  // from on to off.
  const bool was_building_reports = settings_.build_report;
  // A failed save does not stop the dialog. The new values still replace settings_ in memory, as
  // the message says.
  if (!SaveOptionSettings(store_, s, seed_ticked_->isChecked()))
    prompter_.Fail("Cannot save the settings to " + store_.Path() +
                   "; they hold until Quintara closes");
  settings_ = s;

  SettingsHooks& hooks = TheSettingsHooks();
  // Reloads the active set under its current name from the store.
  if (!LoadActiveFormatSet(store_, active_.name, active_)) prompter_.Fail(kFormatInitsError);
  if (was_building_reports && !s.build_report && hooks.report_building_off)
    hooks.report_building_off();
  if (hooks.enable_lock_button) hooks.enable_lock_button(s.allow_lock);
  if (hooks.apply_settings) hooks.apply_settings(s);
  if (hooks.set_automate_mode) hooks.set_automate_mode(s.automate_mode);
  // The result is not used here.
  CheckRegionalSettings(active_, regional_);
  QDialog::accept();
}

void TOptionsForm::reject() {
  // Cancel writes nothing and leaves the program as the dialog found it: "&Load Now..." may
  // have made another set active, changed the status bar and greyed the profile grid.
  settings_.check_format = check_format_at_open_;
  // Nothing beyond check_format is restored unless the active set's name or the regional check
  // outcome differs from the values at open.
  if (active_.name != active_at_open_.name || LastRegionalCheckOk() != check_ok_at_open_) {
    active_ = active_at_open_;
    if (auto& f = TheSettingsHooks().show_format_name) f(active_.name);
    // When the check passed at open, it is reset and the apply hook is told it passed. Otherwise
    // the check is run again against the restored set.
    if (check_ok_at_open_) {
      ResetRegionalCheck();
      if (auto& apply = TheSettingsHooks().apply_regional_check)
        apply(true, settings_.check_format);
    } else {
      CheckRegionalSettings(active_, regional_);
    }
  }
  QDialog::reject();
}

}  // namespace qz
