/*
 * Two option dialogs for table exports. TADOExp collects the text layout (separator, delimiter and
 * header row) and a target, which is one .TXT file or, with all tables, a folder. Its OK stays
 * disabled until both a separator and a delimiter are chosen and a target is set, and the caller
 * reads Request after exec. TInsSQL lists the tables and collects the script choices and a file or
 * folder. On Start it hands Request to the run callback and stays open, so several scripts can be
 * made in one sitting. folder_mode_ records whether the target field holds a folder, and Start is
 * enabled only when that agrees with the all-tables box.
 */
#include "database/forms/table_export_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/qt_text.h"

namespace qz {

namespace {

// The caption, name and character tables run in parallel: index i of each describes the same radio
// button, and Request maps the checked button back through that index. The third separator button,
// for example, gives '~'.
const char* const kSeparatorCaptions[4] = {"Comma", "Colon", "Tilde ~", "Tab"};
const char* const kSeparatorNames[4] = {"CommaRadio", "ColonRadio", "TildeRadio", "TabRadio"};
const char kSeparators[4] = {',', ':', '~', '\t'};
const char* const kDelimiterCaptions[3] = {"Double Quote", "Single Quote", "Blank (None)"};
const char* const kDelimiterNames[3] = {"DoubleQuoteRadio", "SingleQuoteRadio", "BlankRadio"};
// "Blank (None)" gives an empty delimiter.
const char* const kDelimiters[3] = {"\"", "'", ""};
constexpr const char* kSelectFolder = "Select a Folder";

// A file name without an extension gets the default one.
std::string WithExtension(const std::string& file, const char* extension) {
  // "out" becomes "out.TXT"; "out.csv" is left as it is.
  return std::filesystem::path(file).has_extension() ? file : file + extension;
}

}  // namespace

// No radio button starts checked, so OK starts disabled. Each group's buttons are children of
// their own group box, so each group holds one choice. The header row is on by default.
TADOExp::TADOExp(Prompter& prompter, std::string folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      prompter_(prompter),
      folder_(std::move(folder)) {
  setObjectName("TADOExp");
  setWindowTitle("Export Data With...");
  all_tables_ = new QCheckBox("Export All Table Objects", this);
  all_tables_->setObjectName("AllTablesCheck");
  all_tables_label_ = new QLabel("Using TableName as FileName *.txt", this);
  all_tables_label_->setObjectName("AllTablesLabel");
  all_tables_label_->setEnabled(false);

  auto* separator_box = new QGroupBox("Separator", this);
  separator_box->setObjectName("SeparatorGroup");
  separator_box->setToolTip("Fields separated by");
  auto* separator_layout = new QVBoxLayout(separator_box);
  for (int i = 0; i < 4; ++i) {
    separators_[i] = new QRadioButton(kSeparatorCaptions[i], separator_box);
    separators_[i]->setObjectName(kSeparatorNames[i]);
    separator_layout->addWidget(separators_[i]);
    connect(separators_[i], &QRadioButton::toggled, this, [this] { UpdateStates(); });
  }
  auto* delimiter_box = new QGroupBox("Delimiter", this);
  delimiter_box->setObjectName("DelimiterGroup");
  delimiter_box->setToolTip("Fields delimited by");
  auto* delimiter_layout = new QVBoxLayout(delimiter_box);
  for (int i = 0; i < 3; ++i) {
    delimiters_[i] = new QRadioButton(kDelimiterCaptions[i], delimiter_box);
    delimiters_[i]->setObjectName(kDelimiterNames[i]);
    delimiter_layout->addWidget(delimiters_[i]);
    connect(delimiters_[i], &QRadioButton::toggled, this, [this] { UpdateStates(); });
  }
  header_ = new QCheckBox("Create Header Row", this);
  header_->setObjectName("HeaderCheck");
  header_->setToolTip("Save first row of data as a header");
  header_->setChecked(true);
  file_ = new QLineEdit(this);
  file_->setObjectName("FileEdit");
  // Read-only, so only Browse sets the target, and the target matches the all-tables box it was
  // chosen under.
  file_->setReadOnly(true);
  browse_ = new QPushButton("...", this);
  browse_->setObjectName("BrowseButton");
  browse_->setToolTip("Select output folder destination");
  browse_->setFixedWidth(32);
  ok_ = new QPushButton("O&K", this);
  ok_->setObjectName("OkButton");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");

  auto* groups = new QHBoxLayout;
  groups->addWidget(separator_box);
  groups->addWidget(delimiter_box);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(all_tables_);
  layout->addWidget(all_tables_label_);
  layout->addLayout(groups);
  layout->addWidget(header_);
  layout->addLayout(file_row);
  layout->addLayout(buttons);

  connect(all_tables_, &QCheckBox::toggled, this, [this](bool on) {
    // The folder for every table's file is chosen with "..." (each table + ".txt").
    file_->clear();
    all_tables_label_->setEnabled(on);
    UpdateStates();
  });
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateStates();
}

// Cancelling either prompt keeps the previous target.
void TADOExp::Browse() {
  if (all_tables_->isChecked()) {
    std::optional<std::string> folder = prompter_.ChooseFolder(kSelectFolder, folder_);
    if (folder) file_->setText(ToQt(*folder));
  } else {
    std::optional<std::string> file =
        prompter_.SaveFile("Export Data With...", {{"TXT files (*.txt)", "*.TXT"}}, folder_, "");
    if (file) file_->setText(ToQt(WithExtension(*file, ".TXT")));
  }
  UpdateStates();
}

void TADOExp::UpdateStates() {
  bool separator = false, delimiter = false;
  for (QRadioButton* r : separators_) separator |= r->isChecked();
  for (QRadioButton* r : delimiters_) delimiter |= r->isChecked();
  // Needs one separator, one delimiter and a non-empty target.
  ok_->setEnabled(separator && delimiter && !file_->text().isEmpty());
}

// OK is enabled only with one button of each group checked, so an accepted dialog sets both
// separator and delimiter.
TextExportRequest TADOExp::Request() const {
  TextExportRequest r;
  r.all_tables = all_tables_->isChecked();
  for (int i = 0; i < 4; ++i)
    if (separators_[i]->isChecked()) r.choices.separator = kSeparators[i];
  for (int i = 0; i < 3; ++i)
    if (delimiters_[i]->isChecked()) r.choices.delimiter = kDelimiters[i];
  r.choices.header = header_->isChecked();
  r.target = FromQt(file_->text());
  return r;
}

// ---- TInsSQL ----------------------------------------------------------------------------

TInsSQL::TInsSQL(Prompter& prompter, std::vector<std::string> tables, std::string folder,
                 std::function<void(const ScriptRequest&, TInsSQL&)> run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      prompter_(prompter),
      folder_(std::move(folder)),
      run_(std::move(run)) {
  setObjectName("TInsSQL");
  setWindowTitle("Create SQL Insert Script(s)");
  all_tables_ = new QCheckBox("Create SQL Insert Scripts for All Table Objects", this);
  all_tables_->setObjectName("AllTablesCheck");
  all_tables_->setToolTip("Make scripts for multiple selected objects");
  all_tables_label_ =
      new QLabel("Each script file is named after its table, with the extension .SQL", this);
  all_tables_label_->setObjectName("AllTablesLabel");
  all_tables_label_->setEnabled(false);
  file_ = new QLineEdit(this);
  file_->setObjectName("FileEdit");
  file_->setReadOnly(true);
  file_->setToolTip("Either specify single filename or export folder for multiple selections");
  browse_ = new QPushButton("...", this);
  browse_->setObjectName("BrowseButton");
  browse_->setFixedWidth(32);
  list_ = new QListWidget(this);
  list_->setObjectName("TableList");
  // Starts with extended selection; Browse later narrows it to one table when a single file is
  // chosen.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSortingEnabled(true);
  for (const std::string& t : tables) list_->addItem(ToQt(t));
  list_->sortItems();
  command_check_ = new QCheckBox("Insert an SQL command into the script:", this);
  command_check_->setObjectName("CommandCheck");
  command_group_ = new QGroupBox("Command", this);
  command_group_->setObjectName("CommandGroup");
  command_group_->setEnabled(false);
  command_text_ = new QLineEdit("GO", command_group_);
  command_text_->setObjectName("CommandText");
  every_ = new QSpinBox(command_group_);
  every_->setObjectName("EveryBox");
  // The command line comes every 5 to 1000 lines, 50 by default, and stays disabled until its box
  // is checked.
  every_->setRange(5, 1000);
  every_->setValue(50);
  auto* command_layout = new QHBoxLayout(command_group_);
  command_layout->addWidget(new QLabel("Command Text", command_group_));
  command_layout->addWidget(command_text_, 1);
  command_layout->addWidget(new QLabel("On Every", command_group_));
  command_layout->addWidget(every_);
  command_layout->addWidget(new QLabel("Line(s)", command_group_));
  terminator_ = new QLineEdit(this);
  terminator_->setObjectName("TerminatorEdit");
  terminator_->setToolTip("Statement terminator, e.g. a semicolon ;");
  terminator_->setMaximumWidth(60);
  start_ = new QPushButton("&Start", this);
  start_->setObjectName("StartButton");
  start_->setToolTip("Make insert script(s)");
  start_->setEnabled(false);
  auto* close = new QPushButton("Close", this);
  close->setObjectName("CloseButton");
  status_ = new QLabel(this);
  status_->setObjectName("StatusBar");
  status_->setFrameShape(QFrame::StyledPanel);

  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse_);
  auto* terminator_row = new QHBoxLayout;
  terminator_row->addWidget(new QLabel("Terminator", this));
  terminator_row->addWidget(terminator_);
  terminator_row->addStretch();
  terminator_row->addWidget(start_);
  terminator_row->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(all_tables_);
  layout->addWidget(all_tables_label_);
  layout->addLayout(file_row);
  layout->addWidget(list_, 1);
  layout->addWidget(command_check_);
  layout->addWidget(command_group_);
  layout->addLayout(terminator_row);
  layout->addWidget(status_);

  // Turning the box on clears the target. Turning it off keeps a chosen folder with folder_mode_
  // true, so Start stays disabled until a file is chosen.
  connect(all_tables_, &QCheckBox::toggled, this, [this](bool on) {
    all_tables_label_->setEnabled(on);
    if (on) file_->clear();
    browse_->setEnabled(true);
    UpdateStates();
  });
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  connect(list_, &QListWidget::itemClicked, this, [this] { ListClicked(); });
  connect(command_check_, &QCheckBox::toggled, command_group_, &QWidget::setEnabled);
  connect(command_text_, &QLineEdit::textEdited, this, [this] { CommandEdited(); });
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Clears the list when the dialog closes, so a Request made afterwards has no tables. Runs
  // happen from Start while the dialog is open.
  connect(this, &QDialog::finished, list_, &QListWidget::clear);
  resize(460, 480);
}

// The browser starts from the current target, or from the default folder when the target is empty.
// folder_mode_ changes only when a folder is chosen.
void TInsSQL::ChooseFolder() {
  std::optional<std::string> folder = prompter_.ChooseFolder(
      kSelectFolder, FromQt(file_->text()).empty() ? folder_ : FromQt(file_->text()));
  if (folder) {
    file_->setText(ToQt(*folder));
    folder_mode_ = true;
  }
}

void TInsSQL::Browse() {
  if (all_tables_->isChecked()) {
    ChooseFolder();
  } else {
    std::optional<std::string> file = prompter_.SaveFile(
        "Create SQL Insert Script(s)", {{"SQL Files (*.sql)", "*.sql"}, {"All Files (*.*)", "*.*"}},
        folder_, "");
    if (file) {
      file_->setText(ToQt(WithExtension(*file, ".SQL")));
      folder_mode_ = false;
    }
  }
  // A file target allows one table and a folder allows many. A cancelled prompt leaves
  // folder_mode_ and the selection mode as they were.
  list_->setSelectionMode(folder_mode_ ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
  UpdateStates();
}

// Selecting three or more tables switches to one script per table. The box is checked, whose
// handler clears the target, and a folder is asked for. If that prompt is cancelled, folder_mode_
// stays false and Start stays disabled.
void TInsSQL::ListClicked() {
  if (list_->selectedItems().size() >= 3) {
    if (!all_tables_->isChecked()) {
      all_tables_->setChecked(true);
      folder_mode_ = false;
      file_->clear();
    }
    if (!folder_mode_) {
      ChooseFolder();
      list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
  }
  UpdateStates();
}

void TInsSQL::CommandEdited() {
  // The warning comes on every edit that empties the text; the text is left as typed.
  if (command_text_->text().isEmpty())
    prompter_.Inform("Invalid or blank command, command text ignored.");
}

// Example: all tables with a chosen folder enables Start, and so does a single file with the box
// off. A folder with the box off, or a file with it on, disables Start.
void TInsSQL::UpdateStates() {
  const bool has_target = !file_->text().isEmpty();
  start_->setEnabled(has_target && (all_tables_->isChecked() ? folder_mode_ : !folder_mode_));
}

// Tables follow the list's sorted order and include only the selected ones, which may be none.
ScriptRequest TInsSQL::Request() const {
  ScriptRequest r;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) r.tables.push_back(FromQt(list_->item(i)->text()));
  r.folder_mode = folder_mode_;
  r.target = FromQt(file_->text());
  r.choices.terminator = FromQt(terminator_->text());
  r.choices.insert_command = command_check_->isChecked();
  r.choices.command = FromQt(command_text_->text());
  r.choices.every = every_->value();
  return r;
}

void TInsSQL::ShowStatus(const std::string& text) {
  status_->setText(ToQt(text));
}

void TInsSQL::Start() {
  // Returns at once while the button is disabled, so even a direct call runs only with a matching
  // target.
  if (!start_->isEnabled()) return;
  if (run_) run_(Request(), *this);
}

}  // namespace qz
