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
#include "settings/qzf_file.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "settings/settings_keys.h"

namespace qz {

namespace {
// A spin box offers the range the settings table declares for its value.
void SetRangeOf(QSpinBox* box, const char* subkey, const char* name) {
  const SettingRange range = FindSetting(subkey, name).range;
  box->setRange(range.min, range.max);
  box->setSingleStep(range.step);
}

QCheckBox* Check(const QString& text, const char* name) {
  auto* c = new QCheckBox(text);
  c->setObjectName(name);
  return c;
}

QLineEdit* ReadOnlyField(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

void SetGrey(QLineEdit* e, bool grey) {
  QPalette p = e->palette();
  p.setColor(QPalette::Base, grey ? e->palette().color(QPalette::Window) : QColor(Qt::white));
  e->setPalette(p);
}

}  // namespace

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

void TOptionsForm::Hint(QWidget* w, const QString& hint) {
  w->setToolTip(hint);
  w->setStatusTip(hint);
}

QWidget* TOptionsForm::MakeFolderGroup(FolderGroup& g, const QString& title, const QString& key,
                                       const QString& hint) {
  auto* box = new QGroupBox(title);
  box->setObjectName(key + "_group");
  g.use_default = new QRadioButton("Default");
  g.use_default->setObjectName(key + "_default");
  g.use_folder = new QRadioButton("Folder");
  g.use_folder->setObjectName(key + "_use_folder");
  auto* group = new QButtonGroup(box);
  group->addButton(g.use_default);
  group->addButton(g.use_folder);
  g.folder = new QLineEdit;
  g.folder->setObjectName(key + "_folder");
  g.browse = new QToolButton;
  g.browse->setText("...");
  g.browse->setObjectName(key + "_browse");
  if (!hint.isEmpty()) {
    Hint(g.folder, "Save " + hint + " to this folder");
    Hint(g.browse, "Set folder location");
  }
  auto* row = new QHBoxLayout(box);
  row->addWidget(g.use_default);
  row->addWidget(g.use_folder);
  row->addWidget(g.folder, 1);
  row->addWidget(g.browse);

  FolderGroup* gp = &g;
  auto apply = [this, gp](bool use_default) {
    gp->folder->setEnabled(!use_default);
    gp->browse->setEnabled(!use_default);
    SetGrey(gp->folder, use_default);
    if (use_default && !filling_) gp->folder->clear();
  };
  connect(g.use_default, &QRadioButton::toggled, this, apply);
  connect(g.browse, &QToolButton::clicked, this, [this, gp] {
    auto chosen = prompter_.ChooseFolder("Select a Folder", FromQt(gp->folder->text()));
    if (chosen) gp->folder->setText(ToQt(*chosen));
  });
  return box;
}

QWidget* TOptionsForm::BuildFoldersPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  v->addWidget(MakeFolderGroup(profiles_, "Profile Folder", "profiles", "profiles"));
  v->addWidget(MakeFolderGroup(formats_, "Format Folder", "formats", ""));
  v->addWidget(MakeFolderGroup(automation_, "Data Automation && Objects Folder", "automation", ""));
  v->addWidget(MakeFolderGroup(text_, "Text Import / Export Folder", "text", "text export files"));
  v->addWidget(MakeFolderGroup(xml_, "XML Data Folder", "xml", ""));
  v->addStretch();
  return page;
}

QWidget* TOptionsForm::BuildAutomationPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  automate_mode_ = Check("Automate Mode (None,  Auto, Confirm)", "automate_mode");
  automate_mode_->setEnabled(false);  // shown, set elsewhere
  specify_ = Check("Specify Records", "specify");
  auto* errors = new QHBoxLayout;
  errors->addWidget(new QLabel("Stop if error count equals"));
  auto_error_ = new QSpinBox;
  auto_error_->setObjectName("auto_error");
  SetRangeOf(auto_error_, "Automation", "AutoError");
  errors->addWidget(auto_error_);
  errors->addStretch();
  connect(auto_error_, &QSpinBox::valueChanged, this, [this](int v) {
    if (!filling_) settings_.auto_error = v;
  });
  make_log_ = Check("Make Log File", "make_log");
  log_file_ = new QLineEdit;
  log_file_->setObjectName("log_file");
  log_browse_ = new QToolButton;
  log_browse_->setText("...");
  log_browse_->setObjectName("log_browse");
  auto* log = new QHBoxLayout;
  log->addWidget(make_log_);
  log->addWidget(log_file_, 1);
  log->addWidget(log_browse_);
  connect(make_log_, &QCheckBox::toggled, this, &TOptionsForm::OnLogToggled);
  connect(log_browse_, &QToolButton::clicked, this, &TOptionsForm::OnBrowseLog);
  v->addWidget(automate_mode_);
  v->addWidget(specify_);
  v->addLayout(errors);
  v->addLayout(log);
  v->addStretch();
  return page;
}

QWidget* TOptionsForm::BuildRegionalPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  current_set_ = ReadOnlyField("current_set");
  set_list_ = new QListWidget;
  set_list_->setObjectName("set_list");
  set_list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  load_format_ = new QAction("Load Format", this);
  load_format_->setObjectName("load_format");
  load_format_->setShortcut(QKeySequence("Ctrl+O"));
  save_format_ = new QAction("Save Format", this);
  save_format_->setObjectName("save_format");
  save_format_->setShortcut(QKeySequence("Ctrl+A"));
  save_format_->setEnabled(false);
  set_list_->addAction(load_format_);
  set_list_->addAction(save_format_);
  addAction(load_format_);
  addAction(save_format_);
  connect(load_format_, &QAction::triggered, this, &TOptionsForm::OnLoadFormat);
  connect(save_format_, &QAction::triggered, this, &TOptionsForm::OnSaveFormat);
  connect(set_list_, &QListWidget::itemClicked, this, &TOptionsForm::OnSetClicked);

  auto* values = new QGroupBox("Format values");
  auto* form = new QFormLayout(values);
  v_currency_ = ReadOnlyField("v_currency");
  v_date_ = ReadOnlyField("v_date");
  v_time_ = ReadOnlyField("v_time");
  v_thousand_ = ReadOnlyField("v_thousand");
  v_decimal_ = ReadOnlyField("v_decimal");
  v_am_ = ReadOnlyField("v_am");
  v_pm_ = ReadOnlyField("v_pm");
  v_24hour_ = Check("24 Hour Time format", "v_24hour");
  v_24hour_->setAttribute(Qt::WA_TransparentForMouseEvents);
  v_24hour_->setFocusPolicy(Qt::NoFocus);
  form->addRow("Currency", v_currency_);
  form->addRow("Date", v_date_);
  form->addRow("Time", v_time_);
  form->addRow("Thousand", v_thousand_);
  form->addRow("Decimal", v_decimal_);
  form->addRow("AM", v_am_);
  form->addRow("PM", v_pm_);
  form->addRow(v_24hour_);

  new_set_ = new QPushButton("&New...");
  new_set_->setObjectName("new_set");
  load_now_ = new QPushButton("&Load Now...");
  load_now_->setObjectName("load_now");
  load_now_->setEnabled(false);
  show_settings_ = new QPushButton("&Settings");
  show_settings_->setObjectName("show_settings");
  connect(new_set_, &QPushButton::clicked, this, &TOptionsForm::OnNewSet);
  connect(load_now_, &QPushButton::clicked, this, &TOptionsForm::OnLoadNow);
  connect(show_settings_, &QPushButton::clicked, this, &TOptionsForm::OnShowSettings);
  next_startup_ = Check("Make this format active next startup.", "next_startup");
  next_startup_->setEnabled(false);
  connect(next_startup_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && !filling_) current_set_->setText(ToQt(SelectedSet()));
  });
  dont_disable_ = Check("Don't disable the ProfileGrid.", "dont_disable");
  connect(dont_disable_, &QCheckBox::toggled, this, &TOptionsForm::OnDontDisableToggled);

  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel("Current format"));
  current->addWidget(current_set_, 1);
  grid->addLayout(current, 0, 0, 1, 2);
  grid->addWidget(set_list_, 1, 0);
  grid->addWidget(values, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new_set_);
  buttons->addWidget(load_now_);
  buttons->addWidget(show_settings_);
  buttons->addStretch();
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->addWidget(next_startup_, 3, 0, 1, 2);
  grid->addWidget(dont_disable_, 4, 0, 1, 2);
  return page;
}

QWidget* TOptionsForm::BuildExportingPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  excel_save_ = Check("Save", "excel_save");
  word_save_ = Check("Save", "word_save");
  Hint(excel_save_, "Save spreadsheet exports automatically");
  Hint(word_save_, "Save word-processor exports automatically");
  QWidget* excel = MakeFolderGroup(excel_, "Excel", "excel", "excel files");
  QWidget* word = MakeFolderGroup(word_, "Word", "word", "word files");
  static_cast<QBoxLayout*>(excel->layout())->insertWidget(0, excel_save_);
  static_cast<QBoxLayout*>(word->layout())->insertWidget(0, word_save_);
  v->addWidget(excel);
  v->addWidget(word);
  v->addStretch();
  return page;
}

QWidget* TOptionsForm::BuildMemoryPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* below = new QHBoxLayout;
  below->addWidget(new QLabel("Warn me if the memory drops below"));
  memory_below_ = new QSpinBox;
  memory_below_->setObjectName("memory_below");
  SetRangeOf(memory_below_, "Memory", "Below");
  memory_below_->setSuffix(" %");
  below->addWidget(memory_below_);
  below->addStretch();
  disable_memory_check_ =
      Check("Disable checking memory (don't display any warning message).", "disable_memory");
  connect(disable_memory_check_, &QCheckBox::toggled, this, [this](bool off) {
    if (!filling_) settings_.check_memory = !off;
  });
  auto* virt = new QHBoxLayout;
  virt->addWidget(new QLabel("Include Virtual Memory"));
  include_virtual_ = new QComboBox;
  include_virtual_->setObjectName("include_virtual");
  include_virtual_->addItems({"No", "Yes"});
  virt->addWidget(include_virtual_);
  virt->addStretch();
  connect(include_virtual_, &QComboBox::currentIndexChanged, this, &TOptionsForm::UpdateMemoryBars);
  physical_bar_ = new QProgressBar;
  physical_bar_->setObjectName("physical_bar");
  physical_label_ = new QLabel("% of Physical Memory.");
  virtual_bar_ = new QProgressBar;
  virtual_bar_->setObjectName("virtual_bar");
  virtual_label_ = new QLabel;
  v->addLayout(below);
  v->addWidget(disable_memory_check_);
  v->addLayout(virt);
  v->addWidget(physical_bar_);
  v->addWidget(physical_label_);
  v->addWidget(virtual_bar_);
  v->addWidget(virtual_label_);
  v->addStretch();
  return page;
}

QWidget* TOptionsForm::BuildMiscPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  seed_ticked_ = Check("Seed Value", "seed_ticked");
  seed_ = new QLineEdit("0");
  seed_->setObjectName("seed");
  seed_->setValidator(new QIntValidator(0, 2147483647, seed_));
  connect(seed_ticked_, &QCheckBox::toggled, this, &TOptionsForm::OnSeedToggled);
  connect(seed_, &QLineEdit::textEdited, this, &TOptionsForm::OnSeedEdited);
  auto* seed = new QHBoxLayout;
  seed->addWidget(seed_ticked_);
  seed->addWidget(seed_, 1);
  repeatable_ = Check("Repeatable runs", "repeatable");
  Hint(repeatable_,
       "Start every build and export from the seed value, so a profile gives the "
       "same rows each time");
  seed->addWidget(repeatable_);
  auto* sound_box = new QGroupBox("Play sound when complete");
  sound_file_ = new QLineEdit;
  sound_file_->setObjectName("sound_file");
  sound_browse_ = new QToolButton;
  sound_browse_->setText("...");
  sound_browse_->setObjectName("sound_browse");
  auto* sound = new QHBoxLayout(sound_box);
  sound->addWidget(sound_file_, 1);
  sound->addWidget(sound_browse_);
  connect(sound_file_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!filling_) settings_.sound_file = FromQt(t);
  });
  connect(sound_browse_, &QToolButton::clicked, this, [this] {
    auto file = prompter_.OpenFile("Play sound when complete", {{"Sound files", "*.wav"}},
                                   FromQt(sound_file_->text()));
    if (file) sound_file_->setText(ToQt(*file));
  });
  auto* clip_box = new QGroupBox("When copying to the Clipboard");
  copy_titles_ = Check("Also copy Buildgrid column titles", "copy_titles");
  clip_ex_ = new QComboBox;
  clip_ex_->setObjectName("clip_ex");
  clip_ex_->addItems({"Comma", "Space", "Tab"});
  auto* clip = new QFormLayout(clip_box);
  clip->addRow(copy_titles_);
  clip->addRow("Clipboard Export Delimiter Char.", clip_ex_);
  auto* min_box = new QGroupBox("Application Minimize");
  minimize_ = Check("Minimize", "minimize");
  minimize_rows_ = new QSpinBox;
  minimize_rows_->setObjectName("minimize_rows");
  SetRangeOf(minimize_rows_, "Misc", "#Recs");
  connect(minimize_, &QCheckBox::toggled, minimize_rows_, &QSpinBox::setEnabled);
  auto* min = new QHBoxLayout(min_box);
  min->addWidget(minimize_);
  min->addWidget(minimize_rows_);
  min->addStretch();
  hints_ = Check("Show Application Popup Hints", "hints");
  connect(hints_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    settings_.hints = on;
    if (auto& f = TheSettingsHooks().show_hints) f(on);
  });
  adjust_cols_ = Check("Adjust Datagrid Column Widths", "adjust_cols");
  v->addLayout(seed);
  v->addWidget(sound_box);
  v->addWidget(clip_box);
  v->addWidget(min_box);
  v->addWidget(hints_);
  v->addWidget(adjust_cols_);
  v->addStretch();
  return page;
}

QWidget* TOptionsForm::BuildDataActionsPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  date_tests_ = Check("Dont test for Date, Datetime and Time fields in DataObjects", "date_tests");
  caution_ = new QLabel(
      "Caution are you sure?  When testing is off you may need to assign some datatype's "
      "objects in the dataprofile manually.  Default ADO is always datetime");
  caution_->setObjectName("caution");
  caution_->setStyleSheet("color: red");
  caution_->setWordWrap(true);
  caution_->setVisible(false);
  connect(date_tests_, &QCheckBox::toggled, caution_, &QLabel::setVisible);
  mismatch_ = Check("Always warn me when dragging mis-matched data sizes into the ProfileGrid.",
                    "mismatch");
  connect(mismatch_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) settings_.mismatch = on;
  });
  allow_lock_ = Check("Allow direct access to the Profilegrid data.", "allow_lock");
  connect(allow_lock_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    settings_.allow_lock = on;
    if (auto& f = TheSettingsHooks().enable_lock_button) f(on);
  });
  trim_db_ = Check(
      "Always check and trim if necessary when adding records on database text "
      "fields.",
      "trim_db");
  auto* reports = new QGroupBox("Reports");
  build_report_ = Check("Always build report data (default)", "build_report");
  clear_report_ =
      Check("Always clear the report data once a report is previewed or printed.", "clear_report");
  connect(clear_report_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) settings_.clear_report = on;
  });
  auto* r = new QVBoxLayout(reports);
  r->addWidget(build_report_);
  r->addWidget(clear_report_);
  auto* objects = new QGroupBox("Text Objects");
  text_blank_ = new QRadioButton("Remaining text output is blank (Null)");
  text_blank_->setObjectName("text_blank");
  text_restart_ = new QRadioButton("Restart from beginning of TextObject");
  text_restart_->setObjectName("text_restart");
  connect(text_restart_, &QRadioButton::toggled, this, [this](bool on) {
    if (!filling_) settings_.restart_text_object = on;
  });
  auto* o = new QVBoxLayout(objects);
  o->addWidget(text_blank_);
  o->addWidget(text_restart_);
  v->addWidget(date_tests_);
  v->addWidget(caution_);
  v->addWidget(mismatch_);
  v->addWidget(allow_lock_);
  v->addWidget(trim_db_);
  v->addWidget(reports);
  v->addWidget(objects);
  v->addStretch();
  return page;
}

void TOptionsForm::FillFolder(FolderGroup& g, bool use_default, const std::string& folder) {
  (use_default ? g.use_default : g.use_folder)->setChecked(true);
  g.folder->setText(use_default ? QString() : ToQt(folder));
  g.folder->setEnabled(!use_default);
  g.browse->setEnabled(!use_default);
  SetGrey(g.folder, use_default);
}

void TOptionsForm::ReadFolder(const FolderGroup& g, bool& use_default, std::string& folder) const {
  use_default = g.use_default->isChecked();
  folder = use_default ? std::string() : FromQt(g.folder->text());
}

void TOptionsForm::Fill() {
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
  OnLogToggled(s.automation_logging);
  current_set_->setText(ToQt(s.load_key));
  dont_disable_->setChecked(s.check_format);
  excel_save_->setChecked(s.excel_save);
  word_save_->setChecked(s.word_save);
  memory_below_->setValue(s.memory_below);
  disable_memory_check_->setChecked(!s.check_memory);
  include_virtual_->setCurrentIndex(s.include_virtual ? 1 : 0);
  UpdateMemoryBars();
  // "Seed Value" is ticked while a seed of the user's own is stored.
  bool seed_stored = false;
  try {
    const std::string key = SettingsKey("RandomSeed");
    seed_stored = store_.ValueExists(key, "Seed") && store_.ReadInteger(key, "Seed") > 0;
  } catch (const SettingsError&) {
  }
  seed_ticked_->setChecked(seed_stored);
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
  caution_->setVisible(s.date_tests);
  mismatch_->setChecked(s.mismatch);
  allow_lock_->setChecked(s.allow_lock);
  trim_db_->setChecked(s.trim_db_field);
  build_report_->setChecked(s.build_report);
  clear_report_->setChecked(s.clear_report);
  (s.restart_text_object ? text_restart_ : text_blank_)->setChecked(true);
  filling_ = false;
}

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

std::string TOptionsForm::SelectedSet() const {
  QListWidgetItem* item = set_list_->currentItem();
  return item && item->isSelected() ? FromQt(item->text()) : std::string();
}

void TOptionsForm::ShowSetValues(const std::string& name) {
  std::optional<FormatSetInit> init;
  try {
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
  load_now_->setEnabled(true);
  next_startup_->setEnabled(true);
  save_format_->setEnabled(true);
}

void TOptionsForm::OnNewSet() {
  if (RunFormatSetEditor(this, store_, regional_) == '0') FillFormatList();
}

void TOptionsForm::OnLoadNow() {
  const std::string name = SelectedSet();
  if (name.empty()) return;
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
      settings_.check_format = true;
    }
  }
  if (!LoadActiveFormatSet(store_, name, active_)) {
    prompter_.Beep();
    prompter_.Fail(kFormatInitsError);
    return;
  }
  if (auto& f = TheSettingsHooks().show_format_name) f(active_.name);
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
  TConfigForm overview(store_, regional_, active_, prompter_, nullptr, this);
  overview.exec();
}

void TOptionsForm::OnDontDisableToggled(bool on) {
  if (filling_) return;
  if (on) {
    prompter_.Beep();
    if (!prompter_.AskYesNo("Don't disable ProfileGrid on format error, are you sure?")) {
      filling_ = true;
      dont_disable_->setChecked(false);
      filling_ = false;
    }
  }
}

void TOptionsForm::OnLoadFormat() {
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
  if (!on) log_file_->clear();
}

void TOptionsForm::OnBrowseLog() {
  std::string start = FromQt(log_file_->text());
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
    seed_->setText(QString::number(settings_.user_seed));
  } else {
    if (!filling_) settings_.user_seed = 0;
    seed_->setText("0");
  }
}

void TOptionsForm::OnSeedEdited(const QString& text) {
  bool ok = false;
  int seed = text.toInt(&ok);
  if (!ok || seed == 0) return;
  settings_.user_seed = seed;
  TheRandom().SeedFromClock(facts_.UtcNow());
}

void TOptionsForm::UpdateMemoryBars() {
  MemoryStatus m = facts_.Memory();
  physical_bar_->setValue(MemoryPercent(m.available_physical, m.total_physical));
  physical_label_->setText("% of Physical Memory.");
  const bool with_virtual = include_virtual_->currentIndex() == 1;
  virtual_bar_->setEnabled(with_virtual);
  virtual_bar_->setValue(with_virtual ? MemoryPercent(m.available_page_file, m.total_page_file)
                                      : 0);
  virtual_label_->setText(with_virtual ? "% of Virtual Memory." : "");
}

void TOptionsForm::accept() {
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

  const bool was_building_reports = settings_.build_report;
  SaveOptionSettings(store_, s, seed_ticked_->isChecked());
  settings_ = s;

  SettingsHooks& hooks = TheSettingsHooks();
  if (!LoadActiveFormatSet(store_, active_.name, active_)) prompter_.Fail(kFormatInitsError);
  if (was_building_reports && !s.build_report && hooks.report_building_off)
    hooks.report_building_off();
  if (hooks.enable_lock_button) hooks.enable_lock_button(s.allow_lock);
  if (hooks.apply_settings) hooks.apply_settings(s);
  if (hooks.set_automate_mode) hooks.set_automate_mode(s.automate_mode);
  CheckRegionalSettings(active_, regional_);
  QDialog::accept();
}

void TOptionsForm::reject() {
  // Cancel writes nothing and leaves the program as the dialog found it: "&Load Now..." may
  // have made another set active, changed the status bar and greyed the profile grid.
  settings_.check_format = check_format_at_open_;
  if (active_.name != active_at_open_.name || LastRegionalCheckOk() != check_ok_at_open_) {
    active_ = active_at_open_;
    if (auto& f = TheSettingsHooks().show_format_name) f(active_.name);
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
