/*
 * A modal window for building a crypto data table. The user chooses a key size (the row count) and
 * a data type, and may type a seed. BuildCryptoTable then fills table_, which CryptoGridModel
 * shows in the grid through a reference. The model keeps its own row count, set from the size
 * choice; the built table may hold fewer rows until the next build. From the built table the user
 * can save a key file, open a demo in the TLVForm viewer, and add CRC lines to a memo that can be
 * saved. On OK, the choices are encoded into the rule's start text, and loading_ keeps Load from
 * starting a build while it sets the widgets.
 */
#include "generation/forms/crypto_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "app/text_pipe.h"
#include "generation/crc32_calc.h"
#include "generation/crypto_demo.h"
#include "generation/forms/byte_glyphs.h"
#include "generation/random_source.h"
#include "platform/byte_sink.h"
#include "platform/forms/progress_window.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"
#include "profile/profile_file.h"
#include "settings/format_set.h"
#include "settings/settings.h"

namespace qz {

namespace {

constexpr const char* kRebuildQuestion = "Rebuild the Crypto data table?";
constexpr const char* kMemoHead = "Input       CRC Value";
// Save offers these in this order. SaveMemo reorders them so the text filter comes first.
const std::vector<FileFilter> kKeyFilters = {
    {"Private Key Table *.key", "*.key"}, {"Any file *.*", "*.*"}, {"Text File *.txt", "*.txt"}};

// The chosen name with a default extension when it has none.
std::string WithExtension(const std::string& path, const char* ext) {
  // The dot counts only when it lies after the last slash. For example, "out.d/a" becomes
  // "out.d/a.key", while "a.txt" stays as it is.
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + "." + ext;
}

QRadioButton* Radio(QButtonGroup* group, QLayout* into, const QString& caption, int id) {
  auto* b = new QRadioButton(caption);
  // Names the button after its group and id, for example "KeySize_4".
  b->setObjectName(QString("%1_%2").arg(group->objectName()).arg(id));
  group->addButton(b, id);
  into->addWidget(b);
  return b;
}

QPushButton* Button(const QString& caption, const char* name, const QString& hint,
                    bool enabled = true) {
  auto* b = new QPushButton(caption);
  b->setObjectName(name);
  // The hint serves as both tooltip and status tip. Status tips reach the status bar through
  // TCryptoForm::event.
  b->setToolTip(hint);
  b->setStatusTip(hint);
  b->setEnabled(enabled);
  return b;
}

}  // namespace

// ---- The grid ---------------------------------------------------------------------------

int CryptoGridModel::rowCount(const QModelIndex& parent) const {
  // Capped at kShownRows. rows_ is the chosen row count, which can differ from the built table.
  return parent.isValid() ? 0 : static_cast<int>(std::min(rows_, kShownRows));
}

int CryptoGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kCryptoCells + 1;
}

QVariant CryptoGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::int64_t row = index.row() + 1;
  // Rows past the built table show nothing, for example after a size change before the rebuild.
  if (row > table_.Rows()) return {};
  if (index.column() == 0) {
    if (role == Qt::DisplayRole) return QString::number(row);
    return {};
  }
  // Column 0 holds the row number, and column c shows cell c - 1.
  std::string_view cell = table_.Cell(row, index.column() - 1);
  if (role == Qt::DisplayRole) return ByteGlyphs(cell);
  // A lone control character is drawn in red.
  if (role == Qt::ForegroundRole && cell.size() == 1)
    return static_cast<unsigned char>(cell[0]) < 32 ? QColor(Qt::red) : QColor(Qt::black);
  return {};
}

QVariant CryptoGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return {};
  if (section == 0) return QString();
  if (section == 1) return QStringLiteral("null");
  // Column c heads byte c - 1. For example, column 66 heads byte 65, drawn as 'A'.
  return QString(ByteGlyph(static_cast<unsigned char>(section - 1)));
}

void CryptoGridModel::SetRows(std::int64_t rows) {
  // Changes the row count shown without touching the table.
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void CryptoGridModel::Refresh() {
  // An empty reset makes the view read the table again after it is cleared or rebuilt.
  beginResetModel();
  endResetModel();
}

// ---- The viewer -------------------------------------------------------------------------

TLVForm::TLVForm(const QString& title, const std::vector<std::string>& lines, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TLVForm");
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit;
  memo_->setObjectName("Memo");
  memo_->setReadOnly(true);
  QFont font("Courier");
  font.setStyleHint(QFont::TypeWriter);
  memo_->setFont(font);
  QStringList text;
  for (const std::string& line : lines) text << ByteGlyphs(line);
  memo_->setPlainText(text.join('\n'));
  layout->addWidget(memo_);
  auto* ok = new QPushButton("O&K");
  ok->setObjectName("OkButton");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
  resize(480, 420);
}

// ---- The window -------------------------------------------------------------------------

TCryptoForm::TCryptoForm(const FormatDialogRequest& request, Prompter& prompter,
                         const SystemFacts& facts, QWidget* parent)
    : QDialog(parent), request_(request), prompter_(prompter), facts_(facts) {
  setObjectName("TCryptoForm");
  setWindowTitle(kCryptoCaption);
  setMinimumSize(608, 396);
  setMaximumSize(1024, 768);
  // By default the demo is shown in a modal TLVForm. The member can be replaced to show the lines
  // another way.
  viewer_ = [](QWidget* parent, const std::vector<std::string>& lines) {
    TLVForm viewer(kDemoCaption, lines, parent);
    viewer.exec();
  };
  // Load sets widgets that BuildLayout creates, so this order is required.
  BuildLayout();
  Load(request);
  resize(900, 600);
}

TCryptoForm::~TCryptoForm() = default;

void TCryptoForm::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  auto* menu_bar = new QMenuBar;
  QMenu* file = menu_bar->addMenu("&File");
  run_textpipe_ = file->addAction("&Run Textpipe");
  run_textpipe_->setObjectName("RunTextpipe");
  run_textpipe_->setStatusTip("Run Textpipe on the output file");
  run_textpipe_->setEnabled(false);
  // The lambda reads saved_file_ when the action fires, so it uses the most recent save.
  connect(run_textpipe_, &QAction::triggered, this, [this] { RunTextPipe(saved_file_); });
  layout->setMenuBar(menu_bar);

  model_ = new CryptoGridModel(table_, this);
  grid_ = new QTableView;
  grid_->setObjectName("SG1");
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  grid_->setFont(mono);
  grid_->horizontalHeader()->setFont(mono);
  layout->addWidget(grid_, 1);

  // The controls' panel stays centred in the bottom band.
  auto* band = new QHBoxLayout;
  band->addStretch();
  auto* panel = new QHBoxLayout;
  band->addLayout(panel);
  band->addStretch();
  layout->addLayout(band);

  auto* size_box = new QGroupBox("Key Size");
  size_box->setObjectName("KeySize");
  size_box->setStatusTip("Private key size in lines");
  auto* size_layout = new QVBoxLayout(size_box);
  key_size_ = new QButtonGroup(this);
  key_size_->setObjectName("KeySize");
  const char* sizes[] = {"Small    100", "Medium   500", "Large  1,000", "Huge   5,000"};
  // Ids 0 to 3 index kCryptoKeySizes in ChoiceMade. The Other button gets kCryptoOtherKeySize.
  for (int i = 0; i < 4; ++i) Radio(key_size_, size_layout, sizes[i], i);
  auto* other_row = new QHBoxLayout;
  Radio(key_size_, other_row, "Other", kCryptoOtherKeySize);
  spin_ = new QSpinBox;
  spin_->setObjectName("spKeySize");
  spin_->setRange(1, 2147483647);
  spin_->setValue(10000);
  spin_->setEnabled(false);
  spin_->setStatusTip("Press the enter key to rebuild");
  // The filter gives Enter in the spin box its rebuild meaning, and limits the seed box to digits.
  spin_->installEventFilter(this);
  other_row->addWidget(spin_);
  size_layout->addLayout(other_row);
  panel->addWidget(size_box);

  auto* type_box = new QGroupBox("Data");
  type_box->setObjectName("CDT");
  type_box->setStatusTip("Base the transpose datatype on...");
  auto* type_layout = new QGridLayout(type_box);
  data_type_ = new QButtonGroup(this);
  data_type_->setObjectName("CDT");
  for (int i = 0; i < kCryptoDataTypeCount; ++i) {
    auto* b = new QRadioButton(kCryptoDataTypeNames[i]);
    b->setObjectName(QString("CDT_%1").arg(i));
    data_type_->addButton(b, i);
    // Four buttons per column: row i % 4, column i / 4.
    type_layout->addWidget(b, i % 4, i / 4);
  }
  panel->addWidget(type_box);

  auto* middle = new QVBoxLayout;
  middle->addWidget(new QLabel("Randseed Value"));
  seed_ = new QLineEdit(QString::number(kCryptoDefaultSeed));
  seed_->setObjectName("edRandSeed");
  seed_->setStatusTip("Set the random seed value");
  seed_->installEventFilter(this);
  middle->addWidget(seed_);
  demo_ = Button("&Demo", "btnDemo", "Show me an example", false);
  rebuild_ = Button("Rebuild", "btnRebuild", "Rebuild the crypto data table", false);
  save_ = Button("&Save as", "btnSave", "", false);
  ok_ = Button("&OK", "btnOK", "", false);
  ok_->setDefault(true);
  auto* cancel = Button("&Cancel", "btnCancel", "");
  // Only Cancel starts enabled; Load, ChoiceMade and BuildTable enable the others.
  for (QPushButton* b : {demo_, rebuild_, save_, ok_, cancel}) middle->addWidget(b);
  panel->addLayout(middle);

  auto* method = new QGroupBox("Method");
  method->setObjectName("Method");
  auto* method_layout = new QVBoxLayout(method);
  memo_ = new QPlainTextEdit(kMemoHead);
  memo_->setObjectName("moCRCVal");
  memo_->setReadOnly(true);
  memo_->setStatusTip("Right click for menu options...");
  memo_->setFont(mono);
  memo_->setContextMenuPolicy(Qt::CustomContextMenu);
  memo_save_ = new QAction("Save As", this);
  memo_save_->setObjectName("MemoSaveAs");
  memo_save_->setShortcut(QKeySequence("Ctrl+S"));
  memo_save_->setStatusTip("Save to filename...");
  memo_save_->setEnabled(false);
  memo_->addAction(memo_save_);
  connect(memo_save_, &QAction::triggered, this, &TCryptoForm::SaveMemo);
  connect(memo_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu;
    menu.addAction(memo_save_);
    menu.exec(memo_->mapToGlobal(at));
  });
  method_layout->addWidget(memo_);
  crc_ = Button("CRC", "CrcVal", "Get the CRC value for a Method", false);
  method_layout->addWidget(crc_);
  panel->addWidget(method);

  status_ = new QStatusBar;
  status_->setObjectName("StatusBar");
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);

  connect(key_size_, &QButtonGroup::idClicked, this, [this](int) { ChoiceMade(); });
  connect(data_type_, &QButtonGroup::idClicked, this, [this](int) { ChoiceMade(); });
  connect(spin_, &QSpinBox::valueChanged, this, &TCryptoForm::SpinChanged);
  connect(seed_, &QLineEdit::textChanged, this, &TCryptoForm::SeedEdited);
  connect(rebuild_, &QPushButton::clicked, this, &TCryptoForm::Rebuild);
  connect(save_, &QPushButton::clicked, this, &TCryptoForm::Save);
  connect(demo_, &QPushButton::clicked, this, &TCryptoForm::Demo);
  connect(crc_, &QPushButton::clicked, this, &TCryptoForm::AddCrc);
  connect(ok_, &QPushButton::clicked, this, &TCryptoForm::Accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCryptoForm::Load(const FormatDialogRequest& request) {
  // With no format the dialog opens fresh: nothing checked and Rebuild disabled. A loaded rule's
  // table is not built until Rebuild is pressed.
  if (request.rule.format.empty()) return;
  loading_ = true;
  if (auto choice = DecodeCryptoStart(request.rule.start)) {
    key_size_->button(choice->key_index)->setChecked(true);
    if (choice->key_index == kCryptoOtherKeySize) {
      spin_->setEnabled(true);
      spin_->setValue(static_cast<int>(choice->other_size));
      // For a fixed size, the model's row count is left unchanged until ChoiceMade runs.
      model_->SetRows(choice->other_size);
    }
    data_type_->button(choice->data_type)->setChecked(true);
    // This fires SeedEdited even while loading, so a seed that does not read is replaced here.
    seed_->setText(QString::fromStdString(choice->seed));
  }
  loading_ = false;
  rebuild_->setEnabled(true);
}

void TCryptoForm::ChoiceMade() {
  if (loading_) return;
  const int key = key_size_->checkedId();
  // A fixed size sets the rows directly. Other keeps whatever the spin box last set.
  if (key >= 0 && key < kCryptoOtherKeySize) {
    spin_->setEnabled(false);
    model_->SetRows(kCryptoKeySizes[key]);
  } else if (key == kCryptoOtherKeySize) {
    spin_->setEnabled(true);
  }
  // Both a size and a data type must be chosen before OK is enabled and a build starts.
  if (key < 0 || data_type_->checkedId() < 0) return;
  ok_->setEnabled(true);
  BuildTable();
}

void TCryptoForm::Rebuild() {
  ChoiceMade();
  // Stays disabled until the spin box or the seed changes.
  rebuild_->setEnabled(false);
}

void TCryptoForm::SpinChanged(int value) {
  if (loading_) return;
  // Only the shown row count changes; the table is rebuilt on Enter or Rebuild.
  model_->SetRows(value);
  rebuild_->setEnabled(true);
}

void TCryptoForm::SeedEdited(const QString& text) {
  // Checked while loading too: a row's seed that does not read gives way to the default.
  if (!ReadCryptoSeed(FromQt(text))) {
    prompter_.Beep();
    // The blocker keeps the reset text from running this handler again.
    QSignalBlocker block(seed_);
    seed_->setText(QString::number(kCryptoDefaultSeed));
  }
  rebuild_->setEnabled(true);
}

bool TCryptoForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == seed_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only digits are typed; every other character (Backspace too) is refused.
    if (!text.isEmpty() && !(text.size() == 1 && text[0] >= '0' && text[0] <= '9')) {
      prompter_.Beep();
      return true;
    }
  }
  if (watched == spin_ &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter here rebuilds, as the box's hint says; it never reaches the default OK button.
      if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        spin_->interpretText();
        Rebuild();
      }
      // Both the press and the release of Enter are swallowed, so neither reaches the dialog.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TCryptoForm::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    status_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

bool TCryptoForm::FitsInMemory(std::int64_t rows, CryptoDataType type) {
  const std::uint64_t need = CryptoTableBytes(rows, type);
  const std::uint64_t have = facts_.Memory().available_physical;
  // A reported zero is treated as unknown, so the build goes ahead. The sizes shown are bytes
  // shifted by 20, for example 3221225472 becomes 3072 MB.
  if (have == 0 || need <= have) return true;
  prompter_.Beep();
  prompter_.Fail("A table of " + std::to_string(rows) + " rows needs about " +
                 std::to_string(need >> 20) + " MB, but only " + std::to_string(have >> 20) +
                 " MB of memory are available. Choose a smaller key size.");
  return false;
}

void TCryptoForm::BuildTable() {
  if (data_type_->checkedId() < 0) return;
  // Any row count of 2 or more asks first; answering no keeps the old table.
  if (model_->Rows() + 1 >= 3 && !prompter_.AskYesNo(kRebuildQuestion)) return;
  const auto type = static_cast<CryptoDataType>(data_type_->checkedId());
  const std::int64_t rows = model_->Rows();
  if (!FitsInMemory(rows, type)) return;
  save_->setEnabled(false);
  RandomSource& random = TheRandom();
  // A seed text that does not read falls back to seeding from the current UTC time.
  if (auto seed = ReadCryptoSeed(FromQt(seed_->text())))
    random.SetSeed(*seed);
  else
    random.SeedFromClock(facts_.UtcNow());
  // The old table is cleared and the view reset before building, so the grid never shows stale
  // cells during progress.
  table_.Clear();
  model_->Refresh();
  TProF progress(prompter_, this);
  progress.setObjectName("CryptoProgress");
  progress.PlaceBelow(this);
  progress.BeginRun();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool done = false;
  try {
    // A throw leaves done false; the cursor and progress window are restored either way.
    done = BuildCryptoTable(random, type, rows, ActiveFormatSet().decimal, table_, progress);
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
  }
  QApplication::restoreOverrideCursor();
  progress.EndRun();
  // Saving is allowed only when BuildCryptoTable reports completion.
  save_->setEnabled(done);
  model_->Refresh();
  SizeColumns();
  crc_->setEnabled(true);
  demo_->setEnabled(true);
}

void TCryptoForm::SizeColumns() {
  const QFontMetrics metrics(grid_->font());
  // Every tenth row, and no more than a few thousand of them on very large tables.
  const std::int64_t rows = table_.Rows();
  // For example, 100000 rows give a step of 500, 5000 rows give 20, and anything under 4000 rows
  // gives 10.
  const std::int64_t step = std::max<std::int64_t>(10, rows / 2000 * 10);
  for (int c = 0; c <= kCryptoCells; ++c) {
    int widest = metrics.horizontalAdvance(
        model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (std::int64_t r = 10; r <= rows; r += step) {
      const QString text = c == 0 ? QString::number(r) : ByteGlyphs(table_.Cell(r, c - 1));
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // Tables under ten rows have no sampled row, so row 1 and the row count are measured instead.
    if (rows > 0 && rows < 10) {
      const QString text = c == 0 ? QString::number(rows) : ByteGlyphs(table_.Cell(1, c - 1));
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // 20 pixels of padding beyond the widest sample.
    grid_->setColumnWidth(c, widest + 20);
  }
}

void TCryptoForm::Save() {
  const std::string folder = TheSettings().text_export_folder;
  auto chosen = prompter_.SaveFile("Save as", kKeyFilters, folder, "");
  if (!chosen) return;
  const std::string path = WithExtension(*chosen, "key");
  const auto type = static_cast<CryptoDataType>(data_type_->checkedId());
  // Created outside the try so the catch can still end the run.
  TProF progress(prompter_, this);
  try {
    EnsureFolder(path, prompter_);
    FileSink sink(path);
    progress.PlaceBelow(this);
    progress.BeginRun();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WriteKeyFile(sink, table_, type, TheRandom(), progress);
    sink.Commit();
    QApplication::restoreOverrideCursor();
    progress.EndRun();
  } catch (const std::exception& e) {
    // A failure before setOverrideCursor, in EnsureFolder or FileSink, leaves no cursor to
    // restore.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    progress.EndRun();
    prompter_.Fail(e.what());
    return;
  }
  saved_file_ = path;
  // The menu item is enabled only after a successful save, and only when Textpipe is installed.
  run_textpipe_->setEnabled(TextPipeInstalled());
}

void TCryptoForm::AddCrc() {
  auto text =
      prompter_.Input("Enter", "Maximum of 10 alphanumeric chars", "Generate Unique CRC Value");
  if (!text) return;
  auto line = CrcToolLine(*text);
  // Text that CrcToolLine rejects adds nothing to the memo.
  if (!line) {
    prompter_.Beep();
    prompter_.Warn(CrcInvalidMessage(*text));
    return;
  }
  memo_->appendPlainText(ToQt(*line));
  // The first block is the kMemoHead line, so saving needs at least one CRC line.
  memo_save_->setEnabled(memo_->blockCount() > 1);
}

void TCryptoForm::SaveMemo() {
  if (memo_->blockCount() <= 1) return;
  auto chosen = prompter_.SaveFile("Save As", {kKeyFilters[2], kKeyFilters[0], kKeyFilters[1]},
                                   TheSettings().text_export_folder, "");
  if (!chosen) return;
  const std::string path = WithExtension(*chosen, "txt");
  try {
    EnsureFolder(path, prompter_);
    FileSink sink(path);
    for (const QString& line : memo_->toPlainText().split('\n')) {
      sink.Append(FromQt(line));
      // Every line ends in CRLF, including the last.
      sink.Append("\r\n");
    }
    sink.Commit();
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
  }
}

void TCryptoForm::Demo() {
  // The demo needs at least 100 chosen rows and a table that CanRunCryptoDemo accepts.
  if (model_->Rows() < 100 || !CanRunCryptoDemo(table_)) {
    prompter_.Inform(kDemoTooShort);
    return;
  }
  viewer_(this, CryptoDemoLines(table_, kCryptoCaption));
}

void TCryptoForm::Accept() {
  CryptoChoice choice;
  choice.key_index = key_size_->checkedId();
  choice.other_size = spin_->value();
  choice.data_type = data_type_->checkedId();
  choice.seed = FromQt(seed_->text());
  // With a choice missing, the dialog stays open.
  if (choice.key_index < 0 || choice.data_type < 0) return;
  FormatDialogResult result;
  // The request's rule is copied, and only format and start are replaced.
  result.rule = request_.rule;
  result.rule.format = "Crypto";
  result.rule.start = EncodeCryptoStart(choice);
  result_ = result;
  accept();
}

void RegisterCryptoFormatDialog() {
  RegisterFormatDialog(
      TSelectTypez::Crypto,
      [](QWidget* parent, const FormatDialogRequest& request) -> std::optional<FormatDialogResult> {
        QtPrompter prompter(parent);
        HostSystemFacts facts;
        TCryptoForm form(request, prompter, facts, parent);
        // Moves the prompter's messages over the crypto window instead of its caller.
        prompter.SetParent(&form);
        // Only an accepted dialog yields a result; Cancel or closing gives nullopt.
        if (form.exec() != QDialog::Accepted) return std::nullopt;
        return form.Result();
      });
}

}  // namespace qz
