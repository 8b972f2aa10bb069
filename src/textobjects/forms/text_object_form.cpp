/*
 * Builds and runs the modal dialog that turns a delimited text file into chosen, typed columns.
 * The constructor lays out menus, option groups, preview, grid and error list, then OpenFile reads
 * the file, previews it and enables the options. LoadData reads the grid with CurrentSettings,
 * locks the options and sizes settings_ to one entry per file column, indexed column - 1. Until
 * that load settings_ is empty, so every column operation returns at once. AddColumn, RemoveColumn
 * and SetKind keep settings_ and the model's chosen flags in step, and AcceptObject checks the
 * chosen columns and either lists errors or stores result_ and accepts. RunTextObjectWindow builds
 * the request from profile rows and writes the result back.
 */
#include "textobjects/forms/text_object_form.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/text_pipe.h"
#include "platform/forms/qt_progress.h"
#include "platform/qt_text.h"
#include "profile/automation_source.h"
#include "profile/memory_check.h"
#include "settings/format_set.h"
#include "settings/settings.h"
#include "textobjects/forms/text_object_grid_model.h"
#include "textobjects/text_file_bytes.h"
#include "textobjects/text_object_load.h"

namespace qz {

namespace {

// Menu captions of the nine value kinds; BuildMenus casts each index straight to ValueKind, so the
// order must follow that enum.
constexpr const char* kKindItems[9] = {"AsDefault (String/Text)",
                                       "AsBoolean",
                                       "AsCurrency",
                                       "AsDate",
                                       "AsDateTime",
                                       "AsFloat",
                                       "AsInteger",
                                       "AsNumber",
                                       "AsTime"};
// The shortcut of the caption at the same index of kKindItems.
constexpr const char* kKindKeys[9] = {"Ctrl+S", "Ctrl+B", "Ctrl+C", "Ctrl+D", "Ctrl+T",
                                      "Ctrl+F", "Ctrl+I", "Ctrl+N", "Ctrl+M"};

// The id given here is what checkedId returns, and CurrentSettings, ApplySettings and
// UpdateOptionStates all switch on those ids.
QRadioButton* Radio(const char* caption, const char* name, QButtonGroup* group, int id,
                    QLayout* layout) {
  auto* b = new QRadioButton(caption);
  b->setObjectName(name);
  group->addButton(b, id);
  layout->addWidget(b);
  return b;
}

// The entry beside an Other choice; it starts disabled and UpdateOptionStates enables it only
// while Other (id 3) is checked.
QLineEdit* OneCharBox(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  e->setMaxLength(1);
  e->setFixedWidth(28);
  e->setEnabled(false);
  return e;
}

// The first three lines that are no data-file header lines.
QString PreviewText(const std::string& text) {
  QStringList lines;
  std::size_t from = 0;
  // Header lines are skipped and do not count, so this scans on until three kept lines are found
  // or the text ends.
  while (from < text.size() && lines.size() < 3) {
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!IsDataFileHeaderLine(line)) lines << From1252(line);
    from = end;
    // Steps over a CR, an LF or one CRLF pair, so "a\r\nb" yields the two lines "a" and "b".
    if (from < text.size() && text[from] == '\r') ++from;
    if (from < text.size() && text[from] == '\n') ++from;
  }
  return lines.join('\n');
}

// The text of the warning OpenFile shows when the file is larger than available physical memory,
// with both byte counts.
std::string FileSizeWarning(const std::string& file, std::uint64_t size, std::uint64_t available) {
  return "File size is greater than available memory.\r\n\r\n" + file + " size in bytes is " +
         std::to_string(size) + "\r\n" + "Available physical memory size in bytes is " +
         std::to_string(available) + "\r\n\r\n" + "The windows swap file may increase in size," +
         "\r\n" + "thereby slowing the overall process." + "\r\n\r\n" +
         "Tip: Specify the load rows value instead!";
}

}  // namespace

TTObjForm::TTObjForm(TextObjectWindowRequest request, Prompter& prompter, const SystemFacts* facts,
                     QWidget* parent)
    : QDialog(parent), request_(std::move(request)), prompter_(prompter), facts_(facts) {
  setObjectName("TTObjForm");
  setWindowTitle("TextObject Data");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(BuildMenus());

  file_label_ = new QLabel;
  file_label_->setObjectName("FileName");
  layout->addWidget(file_label_);
  preview_ = new QPlainTextEdit;
  preview_->setObjectName("Preview");
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  preview_->setFont(courier);
  preview_->setMaximumHeight(80);
  layout->addWidget(preview_);
  caret_label_ = new QLabel;
  caret_label_->setObjectName("CaretStatus");
  layout->addWidget(caret_label_);
  // Keeps the Col/Row/Pos label in step with the preview's caret.
  connect(preview_, &QPlainTextEdit::cursorPositionChanged, this, &TTObjForm::UpdateCaret);

  layout->addWidget(BuildOptions());

  auto* split = new QSplitter;
  grid_ = new QTableView;
  grid_->setObjectName("Grid");
  model_ = new TextObjectGridModel(this);
  grid_->setModel(model_);
  // The grid stays disabled until LoadData fills it.
  grid_->setEnabled(false);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->horizontalHeader()->setSectionsClickable(true);
  // Key presses on the grid go through eventFilter first, for the Ctrl+Left/Right jumps.
  grid_->installEventFilter(this);
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { ToggleColumn(section + 1); });
  connect(grid_, &QWidget::customContextMenuRequested, this, &TTObjForm::ShowGridMenu);
  // selectionModel is only reached after setModel above, because setModel gives the view its
  // selection model.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateCellStatus(); });
  split->addWidget(grid_);
  auto* error_box = new QGroupBox("Data Errors");
  auto* error_layout = new QVBoxLayout(error_box);
  errors_ = new QListWidget;
  errors_->setObjectName("DataErrors");
  error_layout->addWidget(errors_);
  // Picking a line in the error list moves the grid to the cell that line names.
  connect(errors_, &QListWidget::currentRowChanged, this, &TTObjForm::SelectErrorCell);
  split->addWidget(error_box);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  auto* bottom = new QHBoxLayout;
  status_label_ = new QLabel;
  status_label_->setObjectName("Status");
  cell_label_ = new QLabel;
  cell_label_->setObjectName("CellStatus");
  bottom->addWidget(status_label_, 1);
  bottom->addWidget(cell_label_);
  accept_button_ = new QPushButton("Accept");
  accept_button_->setObjectName("Accept");
  // Accept stays disabled until a column is chosen.
  accept_button_->setEnabled(false);
  cancel_button_ = new QPushButton("Cancel");
  cancel_button_->setObjectName("Cancel");
  bottom->addWidget(accept_button_);
  bottom->addWidget(cancel_button_);
  layout->addLayout(bottom);
  connect(accept_button_, &QPushButton::clicked, this, [this] { AcceptObject(); });
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);

  // Starts with no separator, delimiter or header choice and the options disabled, so nothing can
  // be loaded before a file opens.
  ResetOptions();
  resize(780, 560);

  if (!request_.format.empty()) {
    // Re-opened: the stored settings and the file come back; the notice follows.
    OpenFile(ResolveTextObjectPath(TextObjectPath(request_.format), TextObjectFolder()));
    ApplySettings(DecodeHeadRange(request_.range).settings);
    // The notice waits two seconds on the event loop, so it shows once the dialog is running
    // instead of during construction.
    QTimer::singleShot(2000, this, [this] { prompter_.Inform(kReopenNotice); });
  }
}

TTObjForm::~TTObjForm() = default;

QMenuBar* TTObjForm::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName("MenuBar");
  QMenu* file = bar->addMenu("&File");
  open_action_ = file->addAction("&Open", this, &TTObjForm::ChooseOpenFile);
  open_action_->setObjectName("OpenAction");
  pipe_action_ = file->addAction("Text&Pipe", this, [this] {
    std::string error;
    // Runs the text pipe on the open file and reports its error text when it fails; with no file
    // nothing happens.
    if (!path_.empty() && !RunTextPipe(path_, &error)) prompter_.Fail(error);
  });
  pipe_action_->setObjectName("TextPipeAction");
  // OpenFile enables this only when the text pipe program is installed.
  pipe_action_->setEnabled(false);
  file->addSeparator();
  file->addAction("E&xit", this, &QDialog::reject)->setObjectName("ExitAction");
  QMenu* action = bar->addMenu("&Action");
  reset_action_ = action->addAction("&Reset", this, &TTObjForm::ResetColumns);
  reset_action_->setObjectName("ResetAction");
  // Enabled by LoadData once a grid is loaded.
  reset_action_->setEnabled(false);

  // The grid's context menu; it is not on the menu bar, ShowGridMenu pops it up.
  grid_menu_ = new QMenu(this);
  add_action_ =
      grid_menu_->addAction("Add selected Column", this, [this] { AddColumn(CurrentColumn()); });
  add_action_->setObjectName("AddColumnAction");
  add_action_->setShortcut(QKeySequence("Ctrl+A"));
  remove_action_ = grid_menu_->addAction("Remove Selected  Column", this,
                                         [this] { RemoveColumn(CurrentColumn()); });
  remove_action_->setObjectName("RemoveColumnAction");
  remove_action_->setShortcut(QKeySequence("Ctrl+R"));
  grid_menu_->addSeparator();
  for (int k = 0; k < 9; ++k) {
    QAction* a = grid_menu_->addAction(
        kKindItems[k], this, [this, k] { SetKind(CurrentColumn(), static_cast<ValueKind>(k)); });
    a->setObjectName(QString("Kind%1Action").arg(k));
    a->setShortcut(QKeySequence(kKindKeys[k]));
    // UpdateCellStatus enables these only while the current column is chosen.
    a->setEnabled(false);
    kind_actions_.push_back(a);
  }
  // The shortcuts work while the grid has the focus.
  for (QAction* a : grid_menu_->actions()) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding each action to the dialog too lets its shortcut fire without the popup being open;
    // the context limits it to focus inside this dialog.
    addAction(a);
  }
  return bar;
}

QWidget* TTObjForm::BuildOptions() {
  options_ = new QWidget;
  auto* row = new QHBoxLayout(options_);
  row->setContentsMargins(0, 0, 0, 0);

  auto* sep_box = new QGroupBox("Separator");
  auto* sep = new QVBoxLayout(sep_box);
  separator_group_ = new QButtonGroup(this);
  // Separator ids: 0 comma, 1 semicolon, 2 tab, 3 Other with its one-character box.
  Radio("Comma", "SepComma", separator_group_, 0, sep);
  Radio("Semicolon", "SepSemicolon", separator_group_, 1, sep);
  Radio("Tab", "SepTab", separator_group_, 2, sep);
  auto* sep_other = new QHBoxLayout;
  Radio("Other", "SepOther", separator_group_, 3, sep_other);
  other_separator_ = OneCharBox("SepOtherChar");
  sep_other->addWidget(other_separator_);
  sep->addLayout(sep_other);
  row->addWidget(sep_box);

  auto* del_box = new QGroupBox("Delimiter");
  auto* del = new QVBoxLayout(del_box);
  delimiter_group_ = new QButtonGroup(this);
  // Delimiter ids: 0 double quote, 1 single quote, 2 none at all, 3 Other.
  Radio("Double Quotes", "DelimDouble", delimiter_group_, 0, del);
  Radio("Single Quote", "DelimSingle", delimiter_group_, 1, del);
  Radio("Nothing", "DelimNothing", delimiter_group_, 2, del);
  auto* del_other = new QHBoxLayout;
  Radio("Other", "DelimOther", delimiter_group_, 3, del_other);
  other_delimiter_ = OneCharBox("DelimOtherChar");
  del_other->addWidget(other_delimiter_);
  del->addLayout(del_other);
  strip_quotes_ = new QCheckBox("Strip Quotes");
  strip_quotes_->setObjectName("StripQuotes");
  del->addWidget(strip_quotes_);
  row->addWidget(del_box);

  auto* head_box = new QGroupBox("Header");
  auto* head = new QVBoxLayout(head_box);
  header_group_ = new QButtonGroup(this);
  // Header ids: 0 include, 1 skip; CurrentSettings treats every choice but Skip as a title line.
  Radio("Include", "HeaderInclude", header_group_, 0, head);
  Radio("Skip", "HeaderSkip", header_group_, 1, head);
  use_title_ = new QCheckBox("Use Title");
  use_title_->setObjectName("UseTitle");
  head->addWidget(use_title_);
  head->addStretch();
  row->addWidget(head_box);

  auto* rows_box = new QGroupBox("Load Rows");
  auto* rows = new QVBoxLayout(rows_box);
  rows_group_ = new QButtonGroup(this);
  // Rows ids: 0 all rows, 1 the count in load_count_.
  Radio("All", "LoadAll", rows_group_, 0, rows);
  Radio("Specify", "LoadSpecify", rows_group_, 1, rows);
  load_count_ = new QSpinBox;
  load_count_->setObjectName("LoadCount");
  // Specify with the value 1 is refused by LoadData, so a specified load needs at least 2.
  load_count_->setRange(1, 2147483647);
  load_count_->setValue(1);
  rows->addWidget(load_count_);
  load_button_ = new QPushButton("Load");
  load_button_->setObjectName("Load");
  rows->addWidget(load_button_);
  row->addWidget(rows_box);

  for (auto* g : {separator_group_, delimiter_group_, header_group_, rows_group_})
    connect(g, &QButtonGroup::idClicked, this, [this] { UpdateOptionStates(); });
  // Connected after the general handler above, so it runs after UpdateOptionStates: any delimiter
  // checks Strip Quotes, Nothing unchecks and disables it.
  connect(delimiter_group_, &QButtonGroup::idClicked, this, [this](int id) {
    strip_quotes_->setEnabled(id != 2);
    strip_quotes_->setChecked(id != 2);
  });
  connect(header_group_, &QButtonGroup::idClicked, this, [this](int id) {
    // Include checks Use Title, unless a connection is engaged, when Use Title stays off.
    const bool include = id == 0 && !request_.connection_engaged;
    use_title_->setEnabled(include);
    use_title_->setChecked(include);
  });
  connect(load_button_, &QPushButton::clicked, this, [this] { LoadData(); });
  // Enter in the spin box's own line edit loads as the Load button does.
  connect(load_count_->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this,
          [this] { LoadData(); });
  return options_;
}

void TTObjForm::ChooseOpenFile() {
  // The dialog starts in the current file's folder, or in the prompter's default when no file is
  // open.
  auto path = prompter_.OpenFile(
      "Open", {{"text files *.txt", "*.txt"}, {"comma separated *.csv", "*.csv"}},
      path_.empty() ? std::string() : std::filesystem::path(path_).parent_path().string());
  // When the prompter returns no path nothing changes.
  if (path) OpenFile(*path);
}

void TTObjForm::ResetOptions() {
  for (auto* g : {separator_group_, delimiter_group_, header_group_}) {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while clearing; afterwards checkedId is -1.
    g->setExclusive(false);
    for (auto* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
  }
  // The rows group is not cleared: All stays checked.
  rows_group_->button(0)->setChecked(true);
  other_separator_->clear();
  other_delimiter_->clear();
  strip_quotes_->setChecked(false);
  use_title_->setChecked(false);
  load_count_->setValue(1);
  SetOptionsEnabled(false);
}

void TTObjForm::SetOptionsEnabled(bool enabled) {
  options_->setEnabled(enabled);
  UpdateOptionStates();
}

void TTObjForm::UpdateOptionStates() {
  other_separator_->setEnabled(separator_group_->checkedId() == 3);
  // Leaving Other drops the character typed for it.
  if (separator_group_->checkedId() != 3) other_separator_->clear();
  other_delimiter_->setEnabled(delimiter_group_->checkedId() == 3);
  if (delimiter_group_->checkedId() != 3) other_delimiter_->clear();
  // A negative id means no delimiter is chosen yet: Strip Quotes is disabled but keeps its state,
  // while Nothing also unchecks it.
  if (delimiter_group_->checkedId() == 2 || delimiter_group_->checkedId() < 0) {
    strip_quotes_->setEnabled(false);
    if (delimiter_group_->checkedId() == 2) strip_quotes_->setChecked(false);
  } else {
    strip_quotes_->setEnabled(true);
  }
  const bool include = header_group_->checkedId() == 0;
  use_title_->setEnabled(include && !request_.connection_engaged);
  // Use Title can only be checked for an included header without an engaged connection.
  if (!include || request_.connection_engaged) use_title_->setChecked(false);
  load_count_->setEnabled(rows_group_->checkedId() == 1);
  // Load needs no grid loaded yet and a choice in the separator, delimiter and header groups; the
  // rows group always has one.
  load_button_->setEnabled(!loaded_ && separator_group_->checkedId() >= 0 &&
                           delimiter_group_->checkedId() >= 0 && header_group_->checkedId() >= 0);
}

TextObjectSettings TTObjForm::CurrentSettings() const {
  TextObjectSettings s;
  switch (separator_group_->checkedId()) {
    case 1:
      s.separator = ';';
      break;
    case 2:
      s.separator = '\t';
      break;
    case 3: {
      std::string other = FromQt(other_separator_->text());
      // An empty Other box falls back to a comma; otherwise its single character is the separator.
      s.separator = other.empty() ? ',' : other[0];
      break;
    }
    default:
      // Reached for Comma and also when nothing is checked.
      s.separator = ',';
  }
  switch (delimiter_group_->checkedId()) {
    case 1:
      s.delimiter = '\'';
      break;
    case 2:
      s.delimiter = std::nullopt;
      break;
    case 3: {
      std::string other = FromQt(other_delimiter_->text());
      // An empty Other box means no delimiter, the same as Nothing.
      s.delimiter = other.empty() ? std::optional<char>() : std::optional<char>(other[0]);
      break;
    }
    default:
      s.delimiter = '"';
  }
  // True for Include and also when no header choice is checked.
  s.title_line = header_group_->checkedId() != 1;
  // Stripping quotes only counts when there is a delimiter.
  s.strip_quotes = s.delimiter && strip_quotes_->isChecked();
  return s;
}

void TTObjForm::ApplySettings(const TextObjectSettings& s) {
  // Any separator other than comma, semicolon or tab maps to Other, and its character goes into
  // the Other box below.
  const int sep = s.separator == ',' ? 0 : s.separator == ';' ? 1 : s.separator == '\t' ? 2 : 3;
  separator_group_->button(sep)->setChecked(true);
  int del = !s.delimiter ? 2 : *s.delimiter == '"' ? 0 : *s.delimiter == '\'' ? 1 : 3;
  delimiter_group_->button(del)->setChecked(true);
  // Refreshes enabling before the Other characters are written, so their boxes are enabled and any
  // leftover text of a non-Other choice is cleared first.
  UpdateOptionStates();
  if (sep == 3) other_separator_->setText(From1252(std::string(1, s.separator)));
  if (del == 3) other_delimiter_->setText(From1252(std::string(1, *s.delimiter)));
  header_group_->button(s.title_line ? 0 : 1)->setChecked(true);
  // This refresh applies the header choice; Strip Quotes and Use Title are set after it so it
  // cannot uncheck them.
  UpdateOptionStates();
  strip_quotes_->setChecked(s.strip_quotes);
  use_title_->setChecked(s.title_line && !request_.connection_engaged);
}

bool TTObjForm::OpenFile(const std::string& path) {
  // The previous load is cleared before reading, so even a failed open leaves no grid, errors or
  // Accept.
  model_->Clear();
  settings_.clear();
  loaded_ = false;
  grid_->setEnabled(false);
  accept_button_->setEnabled(false);
  errors_->clear();
  std::string text, error;
  // A failed read returns the window to its empty state with a beep and false.
  if (!ReadTextObjectFile(path, text, error)) {
    ResetOptions();
    preview_->clear();
    prompter_.Beep();
    return false;
  }
  // path_ changes only on a successful read.
  path_ = path;
  preview_->setPlainText(PreviewText(text));
  file_label_->setText(PathToQt(path));
  SetOptionsEnabled(true);
  pipe_action_->setEnabled(TextPipeInstalled());
  if (facts_) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    const std::uint64_t available = facts_->Memory().available_physical;
    // An unreadable size or zero available memory skips the check; a 3 GB file with 2 GB available
    // warns and switches Load Rows to Specify.
    if (!ec && available > 0 && size > available) {
      prompter_.Beep();
      prompter_.Warn(FileSizeWarning(path, size, available));
      rows_group_->button(1)->setChecked(true);
      UpdateOptionStates();
    }
  }
  UpdateCaret();
  return true;
}

void TTObjForm::UpdateCaret() {
  QTextCursor c = preview_->textCursor();
  // Col and Row count from 1 and Pos from 0 over the whole text: the start of the second line
  // after "a,b" reads Col:1 Row:2 Pos:4.
  caret_label_->setText(QString("Col:%1 Row:%2 Pos:%3")
                            .arg(c.positionInBlock() + 1)
                            .arg(c.blockNumber() + 1)
                            .arg(c.position()));
}

std::string TTObjForm::CaretText() const {
  return FromQt(caret_label_->text());
}

bool TTObjForm::LoadData() {
  // Once loaded the options are locked; only OpenFile clears loaded_ for another load.
  if (path_.empty() || loaded_) return false;
  // Specify with a count of 1 is refused with a warning and focus on the count.
  if (rows_group_->checkedId() == 1 && load_count_->value() == 1) {
    prompter_.Beep();
    prompter_.Warn(kLoadRowsTooSmall);
    load_count_->setFocus();
    return false;
  }
  GridLoadRequest request;
  request.path = path_;
  request.settings = CurrentSettings();
  // 0 asks for all rows.
  request.load_rows = rows_group_->checkedId() == 1 ? load_count_->value() : 0;
  bool ignore_memory = false;
  // The loader can ask this whether to go on; after one low-memory question answered other than
  // Abort, ignore_memory keeps later calls in this load quiet. It captures locals by reference, so
  // it is valid only during this call.
  request.memory_ok = [this, &ignore_memory] {
    if (!facts_ || ignore_memory) return true;
    const Settings& s = TheSettings();
    MemorySettings memory{s.memory_below, s.include_virtual, s.check_memory};
    if (!IsMemoryLow(*facts_, memory)) return true;
    if (AskLowMemory(*facts_, memory, prompter_) == Answer::Abort) return false;
    ignore_memory = true;
    return true;
  };
  QProgressDialog dialog("Loading " + PathToQt(path_), "Cancel", 0, 100, this);
  dialog.setObjectName("LoadProgress");
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(300);
  // Each progress report sets the dialog to the row reached; Cancel stops the QtProgress, which
  // the loader is given.
  QtProgress progress([&dialog](int, int row) { dialog.setValue(row); });
  connect(&dialog, &QProgressDialog::canceled, this, [&progress] { progress.Stop(); });
  progress.Start();
  TextObjectGrid grid;
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = LoadTextObjectGrid(request, grid, progress, error);
  // The wait cursor is restored before any message is shown.
  QApplication::restoreOverrideCursor();
  dialog.reset();
  if (!ok) {
    // A message starting with "File " is shown as it is, any other gets the "LoadTheData " prefix;
    // a general failure line follows.
    prompter_.Fail(error.rfind("File ", 0) == 0 ? error : "LoadTheData " + error);
    prompter_.Fail("Error in loading " + path_);
    return false;
  }
  if (grid.count_error) prompter_.Warn(kCountError);
  if (grid.memory_stopped) prompter_.Warn(kNotAllLoaded);
  // Read before the grid is moved into the model.
  const bool excess = grid.excess_fields;
  model_->SetGrid(std::move(grid));
  // One unchosen setting per heading; every column method checks its 1-based column against this
  // size.
  settings_.assign(model_->Grid().headings.size(), ColumnSetting{});
  loaded_ = true;
  grid_->setEnabled(true);
  options_->setEnabled(false);
  load_button_->setEnabled(false);
  reset_action_->setEnabled(true);
  // A re-opened object's columns are chosen again with their stored kinds; Starts outside the
  // loaded headings are skipped.
  for (const auto& [start, kind] : request_.columns) {
    if (start < 1 || start > static_cast<int>(settings_.size())) continue;
    AddColumn(start);
    SetKind(start, kind);
  }
  if (model_->columnCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
  grid_->setFocus();
  if (excess) {
    // Accept stays off for a grid with excess fields, since AddColumn and RemoveColumn test the
    // same flag before enabling it.
    accept_button_->setEnabled(false);
    prompter_.Beep();
    prompter_.Warn(ExcessFieldsWarning(path_));
  }
  return true;
}

std::string TTObjForm::Heading(int column) const {
  const auto& headings = model_->Grid().headings;
  // Columns count from 1; any column outside the headings gives an empty heading.
  return column >= 1 && column <= static_cast<int>(headings.size())
             ? headings[static_cast<std::size_t>(column - 1)]
             : std::string();
}

int TTObjForm::CurrentColumn() const {
  QModelIndex i = grid_->currentIndex();
  return i.isValid() ? i.column() + 1 : 0;
}

void TTObjForm::ShowStatus(const std::string& text) {
  status_label_->setText(From1252(text));
}
std::string TTObjForm::StatusText() const {
  return FromQt(status_label_->text());
}

void TTObjForm::ToggleColumn(int column) {
  if (column < 1 || column > static_cast<int>(settings_.size())) return;
  // A chosen column is removed, an unchosen one added.
  if (settings_[static_cast<std::size_t>(column - 1)].chosen)
    RemoveColumn(column);
  else
    AddColumn(column);
}

void TTObjForm::AddColumn(int column) {
  if (column < 1 || column > static_cast<int>(settings_.size())) return;
  ColumnSetting& s = settings_[static_cast<std::size_t>(column - 1)];
  // Choosing a column twice only beeps.
  if (s.chosen) {
    prompter_.Beep();
    return;
  }
  // With a connection engaged at most one column may be chosen; a second attempt disables Add
  // until RemoveColumn enables it again.
  if (request_.connection_engaged && std::any_of(settings_.begin(), settings_.end(),
                                                 [](const ColumnSetting& c) { return c.chosen; })) {
    prompter_.Beep();
    prompter_.Inform(kOneColumnPerAutomationObject);
    add_action_->setEnabled(false);
    return;
  }
  s.chosen = true;
  s.column = column;
  model_->SetChosen(column - 1, true);
  ShowStatus("Adding: " + Heading(column));
  accept_button_->setEnabled(!model_->Grid().excess_fields);
  UpdateCellStatus();
}

void TTObjForm::RemoveColumn(int column) {
  if (column < 1 || column > static_cast<int>(settings_.size())) return;
  ColumnSetting& s = settings_[static_cast<std::size_t>(column - 1)];
  s.chosen = false;
  // Only the chosen flag and column are reset; the kind and width stay.
  s.column = -1;
  model_->SetChosen(column - 1, false);
  ShowStatus("Removing: " + Heading(column));
  accept_button_->setEnabled(!model_->Grid().excess_fields);
  if (request_.connection_engaged) add_action_->setEnabled(true);
  UpdateCellStatus();
}

void TTObjForm::SetKind(int column, ValueKind kind) {
  if (column < 1 || column > static_cast<int>(settings_.size())) return;
  ColumnSetting& s = settings_[static_cast<std::size_t>(column - 1)];
  // Setting a kind chooses the column first.
  if (!s.chosen) AddColumn(column);
  // AddColumn can refuse, under the one-column rule, and then the kind is left unchanged.
  if (!s.chosen) return;
  s.kind = kind;
  // The width is measured when the kind is set; AcceptObject measures any column still at -1.
  s.width = LongestValue(model_->Grid(), static_cast<std::size_t>(column - 1));
  UpdateCellStatus();
}

void TTObjForm::ResetColumns() {
  if (!prompter_.AskYesNo("Reset all columns, are you sure?")) return;
  for (std::size_t c = 0; c < settings_.size(); ++c) {
    // Every column goes back to unchosen with the default kind and width -1.
    settings_[c] = ColumnSetting{};
    model_->SetChosen(static_cast<int>(c), false);
  }
  UpdateCellStatus();
}

void TTObjForm::UpdateCellStatus() {
  const int column = CurrentColumn();
  // Kind actions only apply to a chosen current column, so they are enabled only then.
  const bool chosen = column > 0 && column <= static_cast<int>(settings_.size()) &&
                      settings_[static_cast<std::size_t>(column - 1)].chosen;
  for (QAction* a : kind_actions_) a->setEnabled(chosen);
  if (column <= 0 || column > static_cast<int>(settings_.size())) {
    cell_label_->clear();
    return;
  }
  const ColumnSetting& s = settings_[static_cast<std::size_t>(column - 1)];
  // Shows the column's kind name, its 1-based column and the current 1-based row.
  cell_label_->setText(QString("%1  C:%2 R:%3")
                           .arg(ValueKindName(static_cast<int>(s.kind)))
                           .arg(column)
                           .arg(grid_->currentIndex().row() + 1));
}

void TTObjForm::ShowGridMenu(const QPoint& at) {
  // No menu before a grid is loaded.
  if (!loaded_) return;
  QModelIndex i = grid_->indexAt(at);
  // A right click on a cell makes it current, so the menu's actions work on the clicked column.
  if (i.isValid()) grid_->setCurrentIndex(i);
  UpdateCellStatus();
  grid_menu_->popup(grid_->viewport()->mapToGlobal(at));
}

bool TTObjForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // Ctrl+Left and Ctrl+Right jump to the first or last column of the current row, or of row 0
    // when none is current; returning true consumes the key.
    if (ctrl && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
        model_->columnCount() > 0) {
      const int row = std::max(grid_->currentIndex().row(), 0);
      const int column = key->key() == Qt::Key_Left ? 0 : model_->columnCount() - 1;
      grid_->setCurrentIndex(model_->index(row, column));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TTObjForm::SelectErrorCell(int line) {
  // A row of -1 comes when the list is cleared or has no current line.
  if (line < 0) return;
  // "AsDate C:3 R:12": the cell of that column and row.
  const QString text = errors_->item(line)->text();
  const int c = text.indexOf(" C:"), r = text.indexOf(" R:");
  if (c < 0 || r < 0) return;
  // For a line with " C:3 R:12" the text between the two markers is "3" and the rest is "12",
  // giving model index (11, 2).
  const int column = text.mid(c + 3, r - c - 3).toInt();
  const int row = text.mid(r + 3).toInt();
  QModelIndex i = model_->index(row - 1, column - 1);
  // Lines without these numbers give 0, hence index -1, and are ignored.
  if (!i.isValid()) return;
  grid_->setCurrentIndex(i);
  grid_->scrollTo(i);
}

std::vector<std::string> TTObjForm::DataErrors() const {
  std::vector<std::string> lines;
  for (int i = 0; i < errors_->count(); ++i) lines.push_back(FromQt(errors_->item(i)->text()));
  return lines;
}

bool TTObjForm::AcceptObject() {
  std::vector<CheckedColumn> checked;
  // Chosen columns in file order, numbered from 1.
  for (std::size_t c = 0; c < settings_.size(); ++c)
    if (settings_[c].chosen) checked.push_back({static_cast<int>(c) + 1, settings_[c].kind});
  // Nothing chosen: a beep and the window stays open.
  if (checked.empty()) {
    prompter_.Beep();
    return false;
  }
  QtProgress progress;
  progress.Start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<std::string> errors =
      CheckColumns(model_->Grid(), checked, request_.text_limit, ActiveFormatSet(), progress);
  QApplication::restoreOverrideCursor();
  errors_->clear();
  for (const auto& e : errors) errors_->addItem(ToQt(e));
  errors_found_ = !errors.empty();
  if (errors_found_) {
    prompter_.Beep();
    prompter_.Warn(SourceErrorsWarning(path_));
    return false;
  }
  TextObjectAcceptance a;
  a.calling_row = request_.data_row;
  a.reopened_format = request_.format;
  a.path = path_;
  a.settings = CurrentSettings();
  a.file_columns = static_cast<int>(settings_.size());
  a.use_title = use_title_->isChecked();
  // Head widths are kept only under an automation text limit.
  a.keep_head_width = request_.text_limit > 0;
  for (const CheckedColumn& c : checked) {
    const ColumnSetting& s = settings_[static_cast<std::size_t>(c.column - 1)];
    const int width = s.width >= 0
                          ? s.width
                          : LongestValue(model_->Grid(), static_cast<std::size_t>(c.column - 1));
    a.chosen.push_back({c.column, s.kind, width, Heading(c.column)});
  }
  // result_ is set before accept(), so Result holds it when exec returns Accepted.
  result_ = std::move(a);
  accept();
  return true;
}

bool RunTextObjectWindow(QWidget* parent, DataProfile& profile, int data_row, int source_row,
                         int column_size, bool connection_engaged, Prompter& prompter) {
  TextObjectWindowRequest request;
  request.data_row = data_row;
  request.name = profile.Text(Col::Name, data_row);
  request.connection_engaged = connection_engaged;
  // The text limit applies only with an engaged connection and a positive column size.
  if (connection_engaged && column_size > 0) request.text_limit = column_size;
  const std::string format = profile.Text(Col::Format, source_row);
  // The object is re-opened only when the source row has both a Format and a Range.
  if (!format.empty() && !profile.Text(Col::Range, source_row).empty()) {
    request.format = format;
    request.range = profile.Text(Col::Range, source_row);
    // Every row from 1 with the same Format adds its Start and kind; a kind outside 0 to 8 becomes
    // 0.
    for (int r = 1; r <= profile.RowCount(); ++r) {
      if (profile.Text(Col::Format, r) != format) continue;
      const int kind = ValueKindOf(profile.Text(Col::Id, r));
      request.columns.emplace_back(profile.Cell(Col::Start, r).Int(),
                                   static_cast<ValueKind>(kind < 0 || kind > 8 ? 0 : kind));
    }
  }
  // The facts live on this stack frame, which outlasts the dialog holding a pointer to them.
  HostSystemFacts facts;
  TTObjForm window(std::move(request), prompter, &facts, parent);
  // A cancelled window, or one with no result, leaves the profile unchanged.
  if (window.exec() != QDialog::Accepted || !window.Result()) return false;
  try {
    WriteTextObjectRows(profile, *window.Result());
  } catch (const std::exception& e) {
    // A failure while writing rows is reported and counts as no change.
    prompter.Fail(e.what());
    return false;
  }
  return true;
}

}  // namespace qz
