// The options dialog's pages: folders, automation, regional, exporting, memory, misc and
// data actions.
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
#include "settings/forms/options_form.h"
#include "settings/forms/options_widgets.h"
#include "settings/qzf_file.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "settings/settings_keys.h"

namespace qz {

using namespace options_ui;

// The lambdas below capture a pointer to g, so g must live as long as the widgets do; the member
// FolderGroups of the dialog meet this.
QWidget* TOptionsForm::MakeFolderGroup(FolderGroup& g, const QString& title, const QString& key,
                                       const QString& hint) {
  auto* box = new QGroupBox(title);
  // Object names are key plus a suffix: key "xml" gives xml_group, xml_default, xml_use_folder,
  // xml_folder and xml_browse.
  box->setObjectName(key + "_group");
  g.use_default = new QRadioButton("Default");
  g.use_default->setObjectName(key + "_default");
  g.use_folder = new QRadioButton("Folder");
  g.use_folder->setObjectName(key + "_use_folder");
  // The button group makes the two radio buttons exclusive, so exactly one of Default and Folder
  // stays ticked once either is set.
  auto* group = new QButtonGroup(box);
  group->addButton(g.use_default);
  group->addButton(g.use_folder);
  g.folder = new QLineEdit;
  g.folder->setObjectName(key + "_folder");
  g.browse = new QToolButton;
  g.browse->setText("...");
  g.browse->setObjectName(key + "_browse");
  // An empty hint, as the formats, automation and xml groups pass, leaves the path field and the
  // browse button without status hints.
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
  // Picking Default disables and greys the path field and the browse button, and outside Fill it
  // also empties the field, so switching back to Folder starts with a blank path.
  auto apply = [this, gp](bool use_default) {
    gp->folder->setEnabled(!use_default);
    gp->browse->setEnabled(!use_default);
    SetGrey(gp->folder, use_default);
    if (use_default && !filling_) gp->folder->clear();
  };
  // Only use_default's toggled signal is connected; because the buttons are exclusive, it fires on
  // every switch in either direction.
  connect(g.use_default, &QRadioButton::toggled, this, apply);
  connect(g.browse, &QToolButton::clicked, this, [this, gp] {
    // The chooser opens at the current field text; a cancelled choice returns nothing and leaves
    // the field as it was.
    auto chosen = prompter_.ChooseFolder("Select a Folder", FromQt(gp->folder->text()));
    if (chosen) gp->folder->setText(ToQt(*chosen));
  });
  return box;
}

QWidget* TOptionsForm::BuildFoldersPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  // Only the profiles and text-export groups pass a hint, so only their rows get status hints.
  v->addWidget(MakeFolderGroup(profiles_, "Profile Folder", "profiles", "profiles"));
  v->addWidget(MakeFolderGroup(formats_, "Format Folder", "formats", ""));
  // The doubled ampersand shows one "&" in the title instead of marking a keyboard shortcut.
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
  // The allowed range and step come from the settings table entry Automation/AutoError.
  SetRangeOf(auto_error_, "Automation", "AutoError");
  errors->addWidget(auto_error_);
  errors->addStretch();
  // The count goes into settings_ at once instead of waiting for OK; the write is skipped while
  // Fill sets the value.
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
  // Ticking or unticking the log box and picking a log file are handled by OnLogToggled and
  // OnBrowseLog.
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
  // ActionsContextMenu makes the list's right-click menu show exactly the actions added to it,
  // here Load Format and Save Format.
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
  // The actions are also added to the dialog itself, so their shortcuts work even when the list
  // does not have focus.
  addAction(load_format_);
  addAction(save_format_);
  connect(load_format_, &QAction::triggered, this, &TOptionsForm::OnLoadFormat);
  connect(save_format_, &QAction::triggered, this, &TOptionsForm::OnSaveFormat);
  // Only a mouse click on an item reaches OnSetClicked; moving the current item with the keyboard
  // does not.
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
  // The 24-hour box only displays the selected set's value: it ignores the mouse and never takes
  // focus, so the user cannot tick it.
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
  // Ticking "active next startup" copies the selected set's name into the Current format field;
  // unticking it leaves the field unchanged.
  connect(next_startup_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && !filling_) current_set_->setText(ToQt(SelectedSet()));
  });
  dont_disable_ = Check("Don't disable the ProfileGrid.", "dont_disable");
  // OnDontDisableToggled handles this box.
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
  // MakeFolderGroup lays its box out with a QHBoxLayout, so the cast holds. The Save box goes in
  // at index 0, ahead of the Default button.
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
  // The range and step come from the settings table entry Memory/Below.
  SetRangeOf(memory_below_, "Memory", "Below");
  memory_below_->setSuffix(" %");
  below->addWidget(memory_below_);
  below->addStretch();
  disable_memory_check_ =
      Check("Disable checking memory (don't display any warning message).", "disable_memory");
  // The box is the inverse of settings_.check_memory: ticked means memory is not checked.
  connect(disable_memory_check_, &QCheckBox::toggled, this, [this](bool off) {
    if (!filling_) settings_.check_memory = !off;
  });
  auto* virt = new QHBoxLayout;
  virt->addWidget(new QLabel("Include Virtual Memory"));
  include_virtual_ = new QComboBox;
  include_virtual_->setObjectName("include_virtual");
  // Index 0 is "No" and index 1 is "Yes"; any change redraws the bars through UpdateMemoryBars.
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
  // Only whole numbers from 0 up to the largest 32-bit int can be typed, and the field starts at
  // "0".
  seed_->setValidator(new QIntValidator(0, 2147483647, seed_));
  connect(seed_ticked_, &QCheckBox::toggled, this, &TOptionsForm::OnSeedToggled);
  // textEdited fires only when the user types, not on setText, so setting the field in code does
  // not call OnSeedEdited.
  connect(seed_, &QLineEdit::textEdited, this, &TOptionsForm::OnSeedEdited);
  auto* seed = new QHBoxLayout;
  seed->addWidget(seed_ticked_);
  seed->addWidget(seed_, 1);
  // The repeatable box has no live handler here and sits at the end of the seed row.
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
  // textChanged also fires when the browse button sets the text, so typing and browsing both
  // update settings_.sound_file at once.
  connect(sound_file_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!filling_) settings_.sound_file = FromQt(t);
  });
  connect(sound_browse_, &QToolButton::clicked, this, [this] {
    // Only .wav files are offered, and the dialog starts from the current path.
    auto file = prompter_.OpenFile("Play sound when complete", {{"Sound files", "*.wav"}},
                                   FromQt(sound_file_->text()));
    if (file) sound_file_->setText(ToQt(*file));
  });
  auto* clip_box = new QGroupBox("When copying to the Clipboard");
  copy_titles_ = Check("Also copy Buildgrid column titles", "copy_titles");
  clip_ex_ = new QComboBox;
  clip_ex_->setObjectName("clip_ex");
  // Delimiter indexes: 0 is Comma, 1 is Space, 2 is Tab.
  clip_ex_->addItems({"Comma", "Space", "Tab"});
  auto* clip = new QFormLayout(clip_box);
  clip->addRow(copy_titles_);
  clip->addRow("Clipboard Export Delimiter Char.", clip_ex_);
  auto* min_box = new QGroupBox("Application Minimize");
  minimize_ = Check("Minimize", "minimize");
  minimize_rows_ = new QSpinBox;
  minimize_rows_->setObjectName("minimize_rows");
  // The range and step come from the settings table entry Misc/#Recs.
  SetRangeOf(minimize_rows_, "Misc", "#Recs");
  // Toggling Minimize enables or disables the row count. There is no filling_ check here, so the
  // spin box follows the tick that Fill sets as well.
  connect(minimize_, &QCheckBox::toggled, minimize_rows_, &QSpinBox::setEnabled);
  auto* min = new QHBoxLayout(min_box);
  min->addWidget(minimize_);
  min->addWidget(minimize_rows_);
  min->addStretch();
  hints_ = Check("Show Application Popup Hints", "hints");
  // Writes settings_.hints and, when a show_hints hook is set, applies the choice to the running
  // program at once.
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
  // The caution text is visible exactly while the box is ticked; it starts hidden to match the
  // box, which starts unticked.
  connect(date_tests_, &QCheckBox::toggled, caution_, &QLabel::setVisible);
  mismatch_ = Check("Always warn me when dragging mis-matched data sizes into the ProfileGrid.",
                    "mismatch");
  connect(mismatch_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) settings_.mismatch = on;
  });
  allow_lock_ = Check("Allow direct access to the Profilegrid data.", "allow_lock");
  // Besides settings_.allow_lock, the enable_lock_button hook, when one is set, is told at once.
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
  // Only text_restart_ is connected. The two radio buttons share the group box as their parent and
  // are auto-exclusive, so picking "blank" unticks restart and writes false.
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

}  // namespace qz
