/*
 * Builds the two-page properties dialog for the bulk loaders and runs it. The constructor builds
 * both pages, fills them from the given settings, then connects every line edit, spin box, combo
 * box and radio button to UpdateButtons. UpdateButtons rebuilds a settings struct from the widgets
 * (Bcp or Oracle) and enables OK, Command and Execute by that page's rules. Command and Execute
 * turn the same struct into a CommandLine; Execute passes it to run_command, which by default
 * streams the child's output into the output box while a progress pump keeps the window
 * responsive. Save and Open move the active page's values to and from the settings store.
 */
#include "bulkcopy/forms/server_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "bulkcopy/forms/bcp_format_form.h"
#include "bulkcopy/forms/separator_form.h"
#include "bulkcopy/process_runner.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"

namespace qz {

namespace {

std::string Text(const QLineEdit* e) {
  return FromQt(e->text());
}
std::string Text(const QComboBox* c) {
  return FromQt(c->currentText());
}

// A file box with its "..." button that opens a file chooser with the given filters.
QLineEdit* FileRow(QWidget* owner, QFormLayout* form, const char* label, const char* name,
                   Prompter& prompter, std::vector<FileFilter> filters,
                   std::function<void(const std::string&)> chosen = {}) {
  auto* row = new QHBoxLayout;
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  auto* button = new QPushButton("...", owner);
  button->setObjectName(QString(name) + "Button");
  button->setMaximumWidth(30);
  row->addWidget(edit);
  row->addWidget(button);
  form->addRow(label, row);
  // The lambda captures prompter by reference, so the prompter must outlive the form. A chosen
  // callback, when given, replaces filling the box.
  QObject::connect(button, &QPushButton::clicked, owner, [&prompter, edit, filters, chosen] {
    const auto file = prompter.OpenFile("Open", filters, "");
    if (!file) return;
    if (chosen)
      chosen(*file);
    else
      edit->setText(ToQt(*file));
  });
  return edit;
}

QLineEdit* LineRow(QWidget* owner, QFormLayout* form, const char* label, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  form->addRow(label, edit);
  return edit;
}

QSpinBox* SpinRow(QWidget* owner, QFormLayout* form, const char* label, const char* name, int low,
                  int high, int step = 1) {
  auto* spin = new QSpinBox(owner);
  spin->setObjectName(name);
  spin->setRange(low, high);
  spin->setSingleStep(step);
  form->addRow(label, spin);
  return spin;
}

QComboBox* ChoiceRow(QWidget* owner, QFormLayout* form, const char* label, const char* name,
                     const QStringList& items) {
  auto* combo = new QComboBox(owner);
  combo->setObjectName(name);
  combo->addItems(items);  // not editable: choose from the list only
  form->addRow(label, combo);
  return combo;
}

QCheckBox* Check(QWidget* owner, QLayout* layout, const char* caption, const char* name) {
  auto* box = new QCheckBox(caption, owner);
  box->setObjectName(name);
  layout->addWidget(box);
  return box;
}

// Lines of a text file; -1 when it cannot be read.
long long CountLines(const std::string& path) {
  // Binary mode keeps line endings untranslated. getline also counts a last line that has no
  // trailing newline, so "a\nb" counts 2 and an empty file counts 0.
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  long long lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return lines;
}

std::string FolderOf(const std::string& program) {
  // A bare program name has no parent and gives ""; "/opt/x/bcp" gives "/opt/x".
  const auto parent = std::filesystem::path(program).parent_path();
  return parent.empty() ? std::string() : parent.string();
}

// Progress that keeps the window live and stops when the window asks.
class FormProgress : public Progress {
 public:
  // Holds a reference to the form's cancel flag, so the flag must outlive the progress, which
  // starts at once.
  explicit FormProgress(bool& cancel) : cancel_(cancel) { Start(); }

 protected:
  // Each pump lets the window process events, so Cancel can be clicked mid-run; the progress stops
  // once reject has set the flag.
  void DoPump() override {
    QCoreApplication::processEvents();
    if (cancel_) Stop();
  }

 private:
  bool& cancel_;
};

// The index order matters: 0 and 1 match BcpDirection In and Out, which ShowBcp and Bcp use as
// combo indexes, and DirectionChosen refuses 2 and 3.
const QStringList kDirections = {"In", "Out", "Queryout", "Format"};
// A radio's index is its v7_operation; Bcp maps indexes 1 to 4 to copy operations 3 to 6.
const QStringList kV7Options = {"Native", "Character", "Unicode", "Non Character", "6.0 && 6.5"};
const QStringList kCodePages = {"ANSI cp 1252", "OEM", "RAW"};
// Runs parallel to kCodePages: the code page value for each shown name.
const char* kCodePageValues[] = {"1252", "OEM", "RAW"};

}  // namespace

TServerForm::TServerForm(ServerFormPage page, ServerFormMode mode, BcpSettings bcp,
                         OracleSettings oracle, Prompter& prompter, SettingsStore& store,
                         QWidget* parent)
    : QDialog(parent), mode_(mode), prompter_(prompter), store_(store) {
  setObjectName("TServerForm");
  const bool bcp_page = page == ServerFormPage::Bcp;
  if (mode == ServerFormMode::Interactive) {
    setWindowTitle(bcp_page ? "MSSQL BCP Properties" : "Oracle SQL Loader Properties");
  } else {
    setWindowTitle(bcp_page ? "Beta BCP Properties" : "Beta SQL * Loader Properties");
  }
  // A replaceable member. By default it runs the child and collects its output; a function set in
  // its place receives the same command and folder.
  run_command = [this](const CommandLine& c, const std::string& folder) {
    return RunAndCollect(c, folder);
  };
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("Pages");
  auto* bcp_widget = new QWidget(pages_);
  auto* oracle_widget = new QWidget(pages_);
  BuildBcpPage(bcp_widget);
  BuildOraclePage(oracle_widget);
  pages_->addTab(bcp_widget, "MSSQL BCP");
  pages_->addTab(oracle_widget, "Oracle SQL*Loader");
  // Uses the page enum's value as the tab index, so the enum's order must match the addTab order
  // above.
  pages_->setCurrentIndex(static_cast<int>(page));
  layout->addWidget(pages_);

  output_ = new QPlainTextEdit(this);
  output_->setObjectName("OutputText");
  output_->setReadOnly(true);
  output_->setMaximumHeight(90);
  layout->addWidget(output_);

  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save Current Settings", this);
  save->setObjectName("SaveButton");
  save->setShortcut(QKeySequence("Ctrl+S"));
  open_ = new QPushButton("Open Previous Settings", this);
  open_->setObjectName("OpenButton");
  open_->setShortcut(QKeySequence("Ctrl+O"));
  ok_ = new QPushButton("O&K", this);
  ok_->setObjectName("OkButton");
  command_ = new QPushButton("Co&mmand", this);
  command_->setObjectName("CommandButton");
  execute_ = new QPushButton("&Execute", this);
  execute_->setObjectName("ExecuteButton");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  for (auto* b : {save, open_, ok_, command_, execute_, cancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  status_ = new QLabel(
      mode == ServerFormMode::Interactive ? "Mode: Interactive" : "Mode: Stand Alone", this);
  status_->setObjectName("StatusText");
  layout->addWidget(status_);

  connect(save, &QPushButton::clicked, this, &TServerForm::SaveClicked);
  connect(open_, &QPushButton::clicked, this, &TServerForm::OpenClicked);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(command_, &QPushButton::clicked, this, &TServerForm::CommandClicked);
  connect(execute_, &QPushButton::clicked, this, &TServerForm::ExecuteClicked);
  connect(cancel, &QPushButton::clicked, this, &TServerForm::reject);
  // Switching pages checks again whether the new page has saved settings, since Open loads only
  // the active page.
  connect(pages_, &QTabWidget::currentChanged, this, [this] {
    open_->setEnabled(store_.KeyExists(BcpPageActive() ? BcpKey() : OracleKey()));
    UpdateButtons();
  });

  // The pages are filled before the change signals below are connected, so the initial fill
  // triggers no UpdateButtons; one explicit call at the end applies the rules instead.
  ShowBcp(bcp);
  ShowOracle(oracle);
  open_->setEnabled(store_.KeyExists(bcp_page ? BcpKey() : OracleKey()));
  // Every change re-applies the enable rules.
  for (auto* e : findChildren<QLineEdit*>())
    connect(e, &QLineEdit::textChanged, this, &TServerForm::UpdateButtons);
  for (auto* s : findChildren<QSpinBox*>())
    connect(s, &QSpinBox::valueChanged, this, &TServerForm::UpdateButtons);
  for (auto* c : findChildren<QComboBox*>())
    connect(c, &QComboBox::currentIndexChanged, this, &TServerForm::UpdateButtons);
  for (auto* r : findChildren<QRadioButton*>())
    connect(r, &QRadioButton::toggled, this, &TServerForm::UpdateButtons);
  // Switching the version tab changes which rules apply, so it triggers a re-check too.
  connect(versions_, &QTabWidget::currentChanged, this, &TServerForm::UpdateButtons);
  UpdateButtons();
}

void TServerForm::BuildBcpPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  bcp_path_ = FileRow(page, left, "BCP program", "BcpPath", prompter_,
                      {{"BCP application (bcp, freebcp)", "bcp freebcp *bcp"}, {"All Files", "*"}});
  server_ = LineRow(page, left, "Server", "Server");
  database_ = LineRow(page, left, "Database", "Database");
  owner_ = LineRow(page, left, "Owner", "Owner");
  table_ = LineRow(page, left, "Table", "Table");
  login_ = LineRow(page, left, "Login ID", "Login");
  password_ = LineRow(page, left, "Password", "Password");
  password_->setEchoMode(QLineEdit::Password);
  direction_ = ChoiceRow(page, left, "Data Direction", "Direction", kDirections);
  connect(direction_, &QComboBox::activated, this, &TServerForm::DirectionChosen);
  field_separator_ = LineRow(page, left, "Field Separator", "FieldSeparator");
  row_terminator_ = LineRow(page, left, "Row Terminator", "RowTerminator");

  // FileRow's generic handler is replaced. A disconnect with null signal, receiver and slot drops
  // every connection of the button, so only the handler connected next runs.
  data_file_ =
      FileRow(page, right, "Data File", "DataFile", prompter_, {}, [this](const std::string&) {});
  // The data file button counts the file's lines (its own handler below).
  disconnect(findChild<QPushButton*>("DataFileButton"), nullptr, nullptr, nullptr);
  connect(findChild<QPushButton*>("DataFileButton"), &QPushButton::clicked, this,
          &TServerForm::ChooseDataFile);
  // The same replacement for the format file button, so its choice goes through ChooseFormatFile.
  format_file_ = FileRow(page, right, "Format File", "FormatFile", prompter_, {});
  disconnect(findChild<QPushButton*>("FormatFileButton"), nullptr, nullptr, nullptr);
  connect(findChild<QPushButton*>("FormatFileButton"), &QPushButton::clicked, this,
          &TServerForm::ChooseFormatFile);
  error_file_ = FileRow(
      page, right, "Error File", "ErrorFile", prompter_,
      {{"Output File *.err", "*.err"}, {"Text Files *.txt", "*.txt"}, {"All Files *.*", "*"}});
  input_file_ = FileRow(page, right, "Input File", "InputFile", prompter_,
                        {{"Input File *.inp", "*.inp"}, {"Text Files *.txt", "*.txt"}});
  output_file_ = FileRow(page, right, "Output File", "OutputFile", prompter_,
                         {{"Output File *.out", "*.out"}, {"Text Files *.txt", "*.txt"}});
  // These spin ranges bound what Bcp can return: batch size 1 to 1000, packet size 512 to 65535,
  // and row numbers up to the int maximum.
  max_errors_ = SpinRow(page, right, "Max Errors", "MaxErrors", 0, 100000);
  first_row_ = SpinRow(page, right, "First Row", "FirstRow", 0, 2147483647);
  last_row_ = SpinRow(page, right, "Last Row", "LastRow", 0, 2147483647);
  batch_size_ = SpinRow(page, right, "Batch Size", "BatchSize", 1, 1000);
  packet_size_ = SpinRow(page, right, "Packet Size", "PacketSize", 512, 65535);

  versions_ = new QTabWidget(page);
  versions_->setObjectName("Versions");
  auto* v6 = new QWidget(versions_);
  auto* v6_layout = new QGridLayout(v6);
  v6_native_ = new QRadioButton("Format Native", v6);
  v6_native_->setObjectName("FormatNative");
  v6_default_ = new QRadioButton("Default Format", v6);
  v6_default_->setObjectName("DefaultFormat");
  v6_identity_ = new QRadioButton("Identity Assigned", v6);
  v6_identity_->setObjectName("IdentityAssigned");
  df_ = new QPushButton("DF", v6);
  df_->setObjectName("DfButton");
  ia_ = new QPushButton("IA", v6);
  ia_->setObjectName("IaButton");
  v6_layout->addWidget(v6_native_, 0, 0);
  v6_layout->addWidget(v6_default_, 1, 0);
  v6_layout->addWidget(df_, 1, 1);
  v6_layout->addWidget(v6_identity_, 2, 0);
  v6_layout->addWidget(ia_, 2, 1);
  // DF and IA are enabled only while their radio is checked. Both open the separator dialog and,
  // unless it is cancelled, put its code in the Field Separator box.
  connect(v6_default_, &QRadioButton::toggled, df_, &QWidget::setEnabled);
  connect(v6_identity_, &QRadioButton::toggled, ia_, &QWidget::setEnabled);
  for (auto* b : {df_, ia_}) {
    connect(b, &QPushButton::clicked, this, [this] {
      if (auto value = AskFieldSeparator(this)) field_separator_->setText(ToQt(*value));
    });
  }
  auto* v7 = new QWidget(versions_);
  auto* v7_layout = new QGridLayout(v7);
  for (int i = 0; i < kV7Options.size(); ++i) {
    auto* radio = new QRadioButton(kV7Options[i], v7);
    // Object names V7Option0 to V7Option4 follow the index that becomes v7_operation.
    radio->setObjectName("V7Option" + QString::number(i));
    v7_options_.push_back(radio);
    v7_layout->addWidget(radio, i, 0);
  }
  auto* v7_right = new QVBoxLayout;
  v7_layout->addLayout(v7_right, 0, 1, kV7Options.size(), 1);
  code_page_ = new QComboBox(v7);
  code_page_->setObjectName("CodePage");
  code_page_->setEditable(true);
  code_page_->addItems(kCodePages);
  v7_right->addWidget(new QLabel("Code Page", v7));
  v7_right->addWidget(code_page_);
  connect(code_page_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // An emptied box goes back to 1252.
    if (code_page_->currentText().isEmpty()) {
      prompter_.Beep();
      // Index 0 is "ANSI cp 1252", which Bcp maps to the code page "1252".
      code_page_->setCurrentIndex(0);
    }
  });
  qi_ = Check(v7, v7_right, "Quoted Identifiers", "QI");
  trust_ = Check(v7, v7_right, "Trusted Connection", "Trust");
  regional_ = Check(v7, v7_right, "Regional Settings", "Regional");
  has_null_ = Check(v7, v7_right, "Allow NULLS on Empty Columns ", "HasNull");
  tabl_lock_ = Check(v7, v7_right, "Table Lock", "TablLock");
  constraint_ = Check(v7, v7_right, "Check Constraints", "Constraint");
  // Tab 0 is the 6.x page and tab 1 the 7.0 page; Bcp and ShowBcp convert between this index and
  // active.
  versions_->addTab(v6, "6.0 && 6.5");
  versions_->addTab(v7, "7.0");
  grid->addWidget(versions_, 1, 0, 1, 2);
}

void TServerForm::BuildOraclePage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  auto* left = new QFormLayout;
  auto* right = new QFormLayout;
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  user_name_ = LineRow(page, left, "User ID", "UserID");
  oracle_password_ = LineRow(page, left, "Password", "OraclePassword");
  oracle_password_->setEchoMode(QLineEdit::Password);
  // Warns when the password box loses focus empty while a user name is set, since Oracle() joins
  // the two as name/password.
  connect(oracle_password_, &QLineEdit::editingFinished, this, [this] {
    if (!user_name_->text().isEmpty() && oracle_password_->text().isEmpty()) {
      prompter_.Beep();
      prompter_.Fail("UserID error, requires a username, slash and a password.\r\neg: scott/tiger");
    }
  });
  output_type_ = ChoiceRow(page, left, "File Type", "OutputType", {"Delimited", "Fixed"});
  loader_path_ = FileRow(page, left, "Loader", "LoaderPath", prompter_,
                         {{"SQLLoader Application sqlldr", "sqlldr*"}, {"All Files", "*"}});
  method_ =
      ChoiceRow(page, left, "Load Method", "Method", {"INSERT", "APPEND", "REPLACE", "TRUNCATE"});
  control_file_ = FileRow(page, left, "Control File", "ControlFile", prompter_,
                          {{"Control File *.ctl", "*.ctl"}, {"Text Files *.txt", "*.txt"}});
  log_file_ = FileRow(page, left, "Log File", "LogFile", prompter_,
                      {{"Output File *.log", "*.log"}, {"Text Files *.txt", "*.txt"}});
  bad_file_ = FileRow(page, left, "Bad File", "BadFile", prompter_,
                      {{"Output File *.bad", "*.bad"}, {"Text Files *.txt", "*.txt"}});
  oracle_data_file_ = FileRow(page, left, "Data File", "OracleDataFile", prompter_,
                              {{"Data file *.txt", "*.txt"}, {"All Files *.*", "*"}});
  discard_file_ = FileRow(page, left, "Discard File", "DiscardFile", prompter_,
                          {{"Discard File *.dis", "*.dis"}, {"Text Files *.txt", "*.txt"}});
  param_file_ = FileRow(page, left, "Parameter File", "ParamFile", prompter_,
                        {{"Param file *.txt", "*.txt"}, {"All Files *.*", "*"}});
  skip_ = SpinRow(page, right, "Skip", "Skip", 0, 2147483647);
  errors_ = SpinRow(page, right, "Errors", "Errors", 1, 100);
  // Read size moves in steps of 512, from 512 to 16384.
  read_size_ = SpinRow(page, right, "Read Size", "Readsize", 512, 16384, 512);
  load_ = LineRow(page, right, "Load", "Load");
  discards_ = LineRow(page, right, "Discard Max", "Discards");
  rows_ = ChoiceRow(page, right, "Rows", "Rows", {"Conventional path 64", "Direct path all"});
  bind_ = LineRow(page, right, "Bind Size", "Bind");
  direct_ = ChoiceRow(page, right, "Direct", "Direct", {"True", "False"});
  parallel_ = ChoiceRow(page, right, "Parallel", "Parallel", {"True", "False"});
  silent_ = LineRow(page, right, "Silent", "Silent");
  auto* checks = new QVBoxLayout;
  grid->addLayout(checks, 1, 0, 1, 2);
  skip_unusable_ = Check(page, checks, "Skip Unusable Indexes", "SkipUnusableIndexes");
  skip_maintenance_ = Check(page, checks, "Skip Index Maintenance", "SkipIndexMaintenance");
  commit_discontinued_ = Check(page, checks, "Commit Discontinued", "CommitDiscontinued");
}

void TServerForm::ShowBcp(const BcpSettings& s) {
  bcp_path_->setText(ToQt(s.bcp_path));
  server_->setText(ToQt(s.server));
  database_->setText(ToQt(s.database));
  owner_->setText(ToQt(s.owner));
  table_->setText(ToQt(s.table));
  login_->setText(ToQt(s.login));
  password_->setText(ToQt(s.password));
  // NotAssigned is -1, which leaves the combo with no selection.
  direction_->setCurrentIndex(static_cast<int>(s.direction));
  field_separator_->setText(ToQt(s.field_separator));
  row_terminator_->setText(ToQt(s.row_terminator));
  data_file_->setText(ToQt(s.data_file));
  format_file_->setText(ToQt(s.format_file));
  error_file_->setText(ToQt(s.error_file));
  input_file_->setText(ToQt(s.input_file));
  output_file_->setText(ToQt(s.output_file));
  max_errors_->setValue(s.max_errors);
  first_row_->setValue(s.first_row);
  last_row_->setValue(s.last_row);
  batch_size_->setValue(s.batch_size);
  packet_size_->setValue(s.packet_size);
  // Any active text other than "v7" shows the 6.x tab.
  versions_->setCurrentIndex(s.active == "v7" ? 1 : 0);
  // Copy operations 3 to 6 belong to 7.0, and for them these lines set none of the 6.x radios to
  // true.
  v6_native_->setChecked(s.copy_operation == 0);
  v6_default_->setChecked(s.copy_operation == 1);
  v6_identity_->setChecked(s.copy_operation == 2);
  df_->setEnabled(s.copy_operation == 1);
  ia_->setEnabled(s.copy_operation == 2);
  // An out-of-range v7_operation, such as 9 or -1, falls back to Native (0) rather than indexing
  // past the list.
  const int v7 = s.v7_operation >= 0 && s.v7_operation < static_cast<int>(v7_options_.size())
                     ? s.v7_operation
                     : 0;
  v7_options_[v7]->setChecked(true);
  code_page_->setCurrentText(ToQt(s.code_page));
  qi_->setChecked(s.quoted_identifiers);
  trust_->setChecked(s.trusted);
  regional_->setChecked(s.regional);
  has_null_->setChecked(s.keep_nulls);
  tabl_lock_->setChecked(s.table_lock);
  constraint_->setChecked(s.check_constraints);
}

void TServerForm::ShowOracle(const OracleSettings& s) {
  user_name_->setText(ToQt(s.UserName()));
  oracle_password_->setText(ToQt(s.Password()));
  output_type_->setCurrentText(ToQt(s.output_type));
  loader_path_->setText(ToQt(s.loader_path));
  method_->setCurrentText(ToQt(s.method));
  control_file_->setText(ToQt(s.control_file));
  log_file_->setText(ToQt(s.log_file));
  bad_file_->setText(ToQt(s.bad_file));
  oracle_data_file_->setText(ToQt(s.data_file));
  discard_file_->setText(ToQt(s.discard_file));
  param_file_->setText(ToQt(s.param_file));
  skip_->setValue(s.skip);
  errors_->setValue(s.errors);
  read_size_->setValue(s.read_size);
  load_->setText(ToQt(s.load));
  discards_->setText(ToQt(s.discards));
  rows_->setCurrentText(ToQt(s.rows));
  bind_->setText(ToQt(s.bind));
  direct_->setCurrentText(ToQt(s.direct));
  parallel_->setCurrentText(ToQt(s.parallel));
  silent_->setText(ToQt(s.silent));
  skip_unusable_->setChecked(s.skip_unusable_indexes);
  skip_maintenance_->setChecked(s.skip_index_maintenance);
  commit_discontinued_->setChecked(s.commit_discontinued);
}

BcpSettings TServerForm::Bcp() const {
  BcpSettings s;
  s.bcp_path = Text(bcp_path_);
  s.server = Text(server_);
  s.database = Text(database_);
  s.owner = Text(owner_);
  s.table = Text(table_);
  s.login = Text(login_);
  s.password = Text(password_);
  const int d = direction_->currentIndex();
  // Index 2 or 3 (Queryout, Format) and no selection (-1) all give NotAssigned.
  s.direction = d == 0 ? BcpDirection::In : d == 1 ? BcpDirection::Out : BcpDirection::NotAssigned;
  s.field_separator = Text(field_separator_);
  s.row_terminator = Text(row_terminator_);
  // Boxes the interactive mode fills itself carry no file name.
  s.data_file = data_file_->text() == kControlledText ? std::string() : Text(data_file_);
  s.format_file = format_file_->text() == kControlledText ? std::string() : Text(format_file_);
  s.error_file = Text(error_file_);
  s.input_file = Text(input_file_);
  s.output_file = Text(output_file_);
  s.max_errors = max_errors_->value();
  s.first_row = first_row_->value();
  s.last_row = last_row_->value();
  s.batch_size = batch_size_->value();
  s.packet_size = packet_size_->value();
  // The version follows the visible tab, not a stored field.
  s.active = versions_->currentIndex() == 1 ? "v7" : "v6";
  // With no radio checked, v7_operation keeps its default of 0.
  for (std::size_t i = 0; i < v7_options_.size(); ++i)
    if (v7_options_[i]->isChecked()) s.v7_operation = static_cast<int>(i);
  // Example for 7.0: Unicode is radio 2 and gives copy operation 4, while Native stays 0. For 6.x,
  // no checked radio gives 2.
  if (s.active == "v7") {
    // 7.0: native is 0, the others 3 to 6.
    s.copy_operation = s.v7_operation == 0 ? 0 : s.v7_operation + 2;
  } else {
    s.copy_operation = v6_native_->isChecked() ? 0 : v6_default_->isChecked() ? 1 : 2;
  }
  // A listed name stores its index and its fixed value. Typed text such as "850" is not in the
  // list, so it stores index 0 with the typed text as the code page.
  const int page = kCodePages.indexOf(code_page_->currentText());
  s.code_page_value = page < 0 ? 0 : page;
  s.code_page = page < 0 ? Text(code_page_) : kCodePageValues[page];
  s.quoted_identifiers = qi_->isChecked();
  s.trusted = trust_->isChecked();
  s.regional = regional_->isChecked();
  s.keep_nulls = has_null_->isChecked();
  s.table_lock = tabl_lock_->isChecked();
  s.check_constraints = constraint_->isChecked();
  return s;
}

OracleSettings TServerForm::Oracle() const {
  OracleSettings s;
  // Name and password are joined as "name/password": both empty gives "", and a name alone gives
  // "name/".
  s.user_id = user_name_->text().isEmpty() && oracle_password_->text().isEmpty()
                  ? std::string()
                  : Text(user_name_) + "/" + Text(oracle_password_);
  s.output_type = Text(output_type_);
  s.loader_path = Text(loader_path_);
  s.method = Text(method_);
  s.control_file = Text(control_file_);
  s.log_file = Text(log_file_);
  s.bad_file = Text(bad_file_);
  s.data_file = Text(oracle_data_file_);
  s.discard_file = Text(discard_file_);
  s.param_file = Text(param_file_);
  s.skip = skip_->value();
  s.errors = errors_->value();
  s.read_size = read_size_->value();
  s.load = Text(load_);
  s.discards = Text(discards_);
  s.rows = Text(rows_);
  s.bind = Text(bind_);
  s.direct = Text(direct_);
  s.parallel = Text(parallel_);
  s.silent = Text(silent_);
  s.skip_unusable_indexes = skip_unusable_->isChecked();
  s.skip_index_maintenance = skip_maintenance_->isChecked();
  s.commit_discontinued = commit_discontinued_->isChecked();
  return s;
}

// While a run is in progress, Cancel and Escape only set the flag the progress pump watches; the
// dialog stays open until the run returns.
void TServerForm::reject() {
  if (running_) {
    cancel_requested_ = true;
    return;
  }
  QDialog::reject();
}

bool TServerForm::BcpPageActive() const {
  return pages_->currentIndex() == 0;
}

void TServerForm::UpdateButtons() {
  // Returns while ok_ is null, because the button updates at the end need it.
  if (!ok_) return;
  bool commandable = false;
  bool executable = false;
  if (BcpPageActive()) {
    const auto s = Bcp();
    // All five paths must be set. In interactive "In" mode, the data and format boxes hold the
    // marker text, which Bcp turns into "", so files is false there.
    const bool files = !s.data_file.empty() && !s.format_file.empty() && !s.error_file.empty() &&
                       !s.output_file.empty() && !s.bcp_path.empty();
    // Example: first 1 and last 250 pass; a first row of 0, or a first row equal to the last,
    // fails.
    const bool rows = s.first_row > 0 && s.first_row < s.last_row;
    // In interactive mode Quintara supplies the data for "In"; the user runs "Out" alone.
    const bool controlled = data_file_->text() == kControlledText;
    // Execute needs this direction: Out in interactive mode, In when stand alone.
    const BcpDirection run_direction =
        mode_ == ServerFormMode::Interactive ? BcpDirection::Out : BcpDirection::In;
    if (s.active == "v7") {
      // 7.0 allows a command only for native copies that have a code page.
      commandable = s.copy_operation == 0 && !s.code_page.empty();
      executable = commandable && s.direction == run_direction;
    } else {
      // 6.x allows a command for In with valid rows and files, or for In with the marker-filled
      // boxes of interactive mode.
      commandable = (rows && files && s.direction == BcpDirection::In) ||
                    (controlled && s.direction == BcpDirection::In);
      executable = rows && files && s.direction == run_direction;
    }
  } else {
    const auto s = Oracle();
    // skip and errors must both be nonzero, so a skip of 0, the default, keeps Command and OK off.
    commandable = !s.user_id.empty() && !s.output_type.empty() && !s.loader_path.empty() &&
                  !s.control_file.empty() && !s.log_file.empty() && !s.bad_file.empty() &&
                  !s.discard_file.empty() && !s.param_file.empty() && s.skip != 0 && s.errors != 0;
    // Execute also needs the data file, discards, load, rows, bind and a read size of at least
    // 512, but not a nonzero skip.
    executable = !s.loader_path.empty() && !s.method.empty() && !s.output_type.empty() &&
                 !s.user_id.empty() && !s.control_file.empty() && !s.log_file.empty() &&
                 !s.bad_file.empty() && !s.data_file.empty() && !s.discard_file.empty() &&
                 !s.discards.empty() && !s.load.empty() && s.errors != 0 && !s.rows.empty() &&
                 !s.bind.empty() && !s.param_file.empty() && s.read_size >= 512;
  }
  // All three buttons stay off during a run.
  ok_->setEnabled(commandable && !running_);
  command_->setEnabled(commandable && !running_);
  execute_->setEnabled(executable && !running_);
}

void TServerForm::DirectionChosen(int index) {
  // Queryout and Format are refused and the combo is emptied, which Bcp reads as NotAssigned.
  if (index >= 2) {
    prompter_.Fail("QueryOut & Format are not supported in this release.");
    direction_->setCurrentIndex(-1);
    return;
  }
  // Stand-alone mode leaves the file boxes to the user.
  if (mode_ != ServerFormMode::Interactive) return;
  // Interactive In: both file boxes show the marker text instead of a file name and are locked,
  // and the row range is zeroed and locked.
  if (index == 0) {
    for (auto* e : {data_file_, format_file_}) {
      e->setText(kControlledText);
      e->setEnabled(false);
    }
    first_row_->setValue(0);
    last_row_->setValue(0);
    first_row_->setEnabled(false);
    last_row_->setEnabled(false);
  } else {
    data_file_->setEnabled(true);
    // Only the marker is cleared; a real file name the user chose stays.
    if (data_file_->text() == kControlledText) data_file_->clear();
    format_file_->clear();
    format_file_->setEnabled(false);
    first_row_->setEnabled(true);
    last_row_->setEnabled(true);
  }
}

void TServerForm::ChooseDataFile() {
  const auto file = prompter_.OpenFile(
      "Open", {{"Text Files *.txt", "*.txt"}, {"CSV Files *.csv", "*.csv"}, {"All Files *.*", "*"}},
      "");
  if (!file) return;
  const long long lines = CountLines(*file);
  // Unreadable files (-1) and empty files (0) are refused.
  if (lines <= 0) {
    prompter_.Fail("Error getting data rows from " + *file);
    return;
  }
  data_file_->setText(ToQt(*file));
  first_row_->setValue(1);
  // The row range becomes 1 to the line count, capped at the int maximum; a 250-line file gives 1
  // to 250.
  last_row_->setValue(static_cast<int>(std::min<long long>(lines, 2147483647)));
}

void TServerForm::ChooseFormatFile() {
  const auto file =
      prompter_.OpenFile("Open", {{"SQL Format Files *.fmt", "*.fmt"}, {"All Files *.*", "*"}}, "");
  if (!file) return;
  // Stand-alone mode takes the file without showing it. Interactive mode shows its structure first
  // and keeps the file only if the user accepts it.
  if (mode_ == ServerFormMode::StandAlone) {
    prompter_.Inform("Using " + *file + " as an unverified format file.");
    format_file_->setText(ToQt(*file));
    return;
  }
  prompter_.Inform("Now verifying " + *file + " file structure");
  if (ViewFormatFile(this, prompter_, *file))
    format_file_->setText(ToQt(*file));
  else
    format_file_->clear();
}

void TServerForm::CommandClicked() {
  if (BcpPageActive()) {
    auto s = Bcp();
    std::string message;
    // BuildBcpCommand takes s by reference and empties its view and query before checking.
    const auto cl = BuildBcpCommand(s, message);
    if (!cl) {
      prompter_.Fail(message);
      return;
    }
    // Only the masked form leaves the program.
    QApplication::clipboard()->setText(ToQt(cl->Display()));
    prompter_.Inform("BCP command line parameters.\r\n\r\n" + cl->Display());
    return;
  }
  const auto cl = BuildSqlLoaderCommand(Oracle());
  // Invalid loader settings end here, and this form shows no message.
  if (!cl) return;
  prompter_.Inform("SQL*Loader command line parameters.\r\n\r\n" + cl->Display());
}

void TServerForm::ExecuteClicked() {
  if (BcpPageActive()) {
    // Asks for confirmation before any run; declining ends here.
    if (!prompter_.AskYesNo(kBcpBetaQuestion)) return;
    auto s = Bcp();
    std::string message;
    const auto cl = BuildBcpCommand(s, message);
    if (!cl) {
      prompter_.Fail(message);
      return;
    }
    // The child runs in the program's folder, and the collected text is shown when the run ends.
    prompter_.Inform(run_command(*cl, FolderOf(s.bcp_path)));
    return;
  }
  if (!prompter_.AskYesNo(kSqlLoaderBetaQuestion)) return;
  const auto s = Oracle();
  const auto cl = BuildSqlLoaderCommand(s);
  if (!cl) return;
  // A second confirmation shows the masked command before the run.
  if (!prompter_.AskYesNo("HACK " + cl->Display() + "\r\n\r\n" + " continue?")) return;
  prompter_.Inform(run_command(*cl, FolderOf(s.loader_path)));
}

std::string TServerForm::RunAndCollect(const CommandLine& command, const std::string& folder) {
  // While running_ is set, UpdateButtons keeps OK, Command and Execute off, and Cancel only
  // requests a stop. cancel_requested_ is reset so an earlier cancel does not end this run.
  running_ = true;
  cancel_requested_ = false;
  UpdateButtons();
  output_->clear();
  FormProgress progress(cancel_requested_);
  RunOptions options;
  options.working_folder = folder;
  // Each piece of output is appended at the end as it arrives, decoded with the local 8-bit codec.
  options.on_output = [this](std::string_view piece) {
    output_->moveCursor(QTextCursor::End);
    output_->insertPlainText(QString::fromLocal8Bit(piece.data(), qsizetype(piece.size())));
  };
  // Blocks here while the progress pumps events, so the window stays usable.
  const RunResult r = RunCommand(command, options, progress);
  // Cleared before the re-check so that the buttons come back on.
  running_ = false;
  UpdateButtons();
  std::string text = r.output;
  // An error replaces the exit code line. Example: output "done" with exit code 0 gives
  // "done\r\nExit code 0"; with no output the result is just "Exit code 0".
  if (!r.error.empty())
    text += (text.empty() ? "" : "\r\n") + r.error;
  else
    text += (text.empty() ? "" : "\r\n") + std::string("Exit code ") + std::to_string(r.exit_code);
  return text;
}

// Saves only the active page.
void TServerForm::SaveClicked() {
  if (BcpPageActive())
    SaveBcpSettings(store_, Bcp());
  else
    SaveOracleSettings(store_, Oracle());
  // A save creates the key, so Open is enabled without asking the store.
  open_->setEnabled(true);
}

void TServerForm::OpenClicked() {
  try {
    if (BcpPageActive()) {
      // Starts from the values on screen, so anything the store lacks, and the password, stay as
      // shown.
      auto s = Bcp();
      LoadBcpSettings(store_, s);
      ShowBcp(s);
    } else {
      auto s = Oracle();
      LoadOracleSettings(store_, s);
      ShowOracle(s);
    }
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
  }
  UpdateButtons();
}

std::optional<ServerFormResult> OpenServerForm(QWidget* parent, ServerFormPage page,
                                               ServerFormMode mode, Prompter& prompter,
                                               SettingsStore& store) {
  // Both pages start from default settings.
  TServerForm form(page, mode, BcpSettings{}, OracleSettings{}, prompter, store, parent);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  // Returns both pages' values and the page the dialog opened on, not the page that was active
  // when OK was pressed.
  return ServerFormResult{form.Bcp(), form.Oracle(), page};
}

void OpenBulkStandAlone(QWidget* parent, Prompter& prompter, SettingsStore& store) {
  const int choice = prompter.Choice(
      "Bulk Data Application", "Show the Quintara Interface for...", {"BCP", "SQLLoader", "Cancel"},
      {"Bulk copy for Microsoft BCP", "Bulk copy for Oracle SQLLoader", "Cancel action"});
  // Choices 1 and 2 open the bcp page and the loader page; any other value returns. The form's
  // result is discarded here.
  if (choice != 1 && choice != 2) return;
  OpenServerForm(parent, choice == 1 ? ServerFormPage::Bcp : ServerFormPage::SqlLoader,
                 ServerFormMode::StandAlone, prompter, store);
}

}  // namespace qz
