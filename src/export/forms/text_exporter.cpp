/*
 * Runs a two-step text export wizard over a grid. The first step chooses between a delimited and a
 * fixed-width layout, with a preview built from the sample rows; the second step picks the output
 * file. The quote character lives in quote_ and is set by the delimiter buttons or the Other box.
 * The fixed-width widths come from the editable table that FixedTable reads. OnNext and OnBack
 * swap the preview and tabs for the file panel, and OnOk checks the fixed table for gaps before
 * storing the settings in choice_ and accepting.
 */
#include "export/forms/text_exporter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <filesystem>

#include "export/forms/fixed_number_delegate.h"
#include "platform/forms/radio_box.h"
#include "platform/qt_text.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// The reserved characters "Other" may not be.
bool IsReservedQuote(unsigned char c) {
  return c == '"' || c == '\'' || c == ',' || c == ':' || c == ';' || c == 160;
}

}  // namespace

TExporter::TExporter(TextExportInput input, Prompter& prompter, QWidget* parent)
    : QDialog(parent), input_(std::move(input)), prompter_(prompter) {
  setObjectName("TExporter");
  setWindowTitle(ToQt("Text Export " + input_.main_caption));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Pages");
  tabs_->addTab(BuildDelimPage(), "Delimited Text");
  tabs_->addTab(BuildFixedPage(), "Fixed Width Text");
  layout->addWidget(tabs_);

  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName("Preview");
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  preview_->setFont(QFont("Courier New"));
  preview_->setMaximumHeight(120);
  layout->addWidget(preview_);

  file_panel_ = new QWidget(this);
  file_panel_->setObjectName("FilePanel");
  auto* fl = new QVBoxLayout(file_panel_);
  fl->addWidget(new QLabel("Text Export Wizard is ready to export data to file", file_panel_));
  auto* row = new QHBoxLayout;
  file_box_ = new QLineEdit(file_panel_);
  file_box_->setObjectName("FileBox");
  file_box_->setReadOnly(true);
  file_button_ = new QPushButton("...", file_panel_);
  file_button_->setObjectName("FileButton");
  row->addWidget(file_box_);
  row->addWidget(file_button_);
  fl->addLayout(row);
  fl->addWidget(new QLabel("Click the \"OK\" button to export.", file_panel_));
  file_panel_->hide();
  layout->addWidget(file_panel_);

  auto* buttons = new QHBoxLayout;
  back_ = new QPushButton("< &Back", this);
  back_->setObjectName("Back");
  next_ = new QPushButton("&Next >", this);
  next_->setObjectName("Next");
  ok_ = new QPushButton("O&K", this);
  ok_->setObjectName("Ok");
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("Cancel");
  back_->setEnabled(false);
  ok_->setEnabled(false);
  buttons->addStretch();
  for (auto* b : {back_, next_, ok_, cancel_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  caret_ = new QLabel(this);
  caret_->setObjectName("CaretPanel");
  layout->addWidget(caret_);

  connect(back_, &QPushButton::clicked, this, &TExporter::OnBack);
  connect(next_, &QPushButton::clicked, this, &TExporter::OnNext);
  connect(ok_, &QPushButton::clicked, this, &TExporter::OnOk);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(file_button_, &QPushButton::clicked, this, &TExporter::ChooseFile);
  connect(tabs_, &QTabWidget::currentChanged, this, &TExporter::OnPageChanged);
  connect(preview_, &QPlainTextEdit::cursorPositionChanged, this, &TExporter::ShowCaret);
  // The preview is built only after both pages and preview_ exist, since it reads the separator
  // buttons, the fixed table and the tab index.
  RebuildPreview();
  ShowCaret();
}

QWidget* TExporter::BuildDelimPage() {
  auto* page = new QWidget;
  auto* layout = new QGridLayout(page);
  separator_box_ = RadioBox("Fields Separated By", "SeparatedBy",
                            {"Comma", "Colon", "Semicolon", "Tab"}, separator_group_, page);
  delimiter_box_ = RadioBox("Fields Delimited By", "DelimitedBy",
                            {"Double Quote", "Single Quote", "Other"}, delimiter_group_, page);
  other_ = new QLineEdit(delimiter_box_);
  other_->setObjectName("OtherDelimiter");
  other_->setMaxLength(1);
  other_->setEnabled(false);
  delimiter_box_->layout()->addWidget(other_);
  quoting_box_ = RadioBox("Delimited Fields", "DelimitedFields",
                          {"None (CSV only)", "Text Only", "All Fields"}, quoting_group_, page);
  // Defaults: comma separator, double quote (matching quote_'s initial value) and Text Only
  // quoting.
  separator_group_->button(0)->setChecked(true);
  delimiter_group_->button(0)->setChecked(true);
  quoting_group_->button(1)->setChecked(true);
  csv_only_ = new QCheckBox("Export data as CSV format only", page);
  csv_only_->setObjectName("CsvOnly");
  header_ = new QCheckBox("Column Names as first row", page);
  header_->setObjectName("Header");
  header_->setChecked(true);
  layout->addWidget(separator_box_, 0, 0);
  layout->addWidget(delimiter_box_, 0, 1);
  layout->addWidget(quoting_box_, 0, 2);
  layout->addWidget(csv_only_, 1, 0, 1, 2);
  layout->addWidget(header_, 2, 0, 1, 2);
  connect(separator_group_, &QButtonGroup::idClicked, this, [this] { RebuildPreview(); });
  connect(delimiter_group_, &QButtonGroup::idClicked, this, &TExporter::OnDelimiterChosen);
  connect(other_, &QLineEdit::textEdited, this, &TExporter::OnOtherEdited);
  connect(quoting_group_, &QButtonGroup::idClicked, this, &TExporter::OnQuotingChosen);
  connect(csv_only_, &QCheckBox::toggled, this, &TExporter::OnCsvOnly);
  return page;
}

QWidget* TExporter::BuildFixedPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  fixed_table_ = new QTableWidget(page);
  fixed_table_->setObjectName("FixedTable");
  fixed_table_->setColumnCount(3);
  fixed_table_->setHorizontalHeaderLabels({"Field Name", "Start", "Width"});
  // Start positions are 1-based and cumulative: widths 5 and 3 give starts 1 and 6; a heading with
  // no width gets 0.
  const auto n = static_cast<int>(input_.headings.size());
  fixed_table_->setRowCount(n);
  int start = 1;
  for (int i = 0; i < n; ++i) {
    const int width = i < static_cast<int>(input_.widths.size()) ? input_.widths[i] : 0;
    auto* name = new QTableWidgetItem(ToQt(input_.headings[i]));
    name->setFlags(Qt::ItemIsEnabled);  // names cannot be selected
    fixed_table_->setItem(i, 0, name);
    fixed_table_->setItem(i, 1, new QTableWidgetItem(QString::number(start)));
    fixed_table_->setItem(i, 2, new QTableWidgetItem(QString::number(width)));
    start += width;
  }
  // Cells stay read-only until ToggleLock unlocks the table, matching locked_ starting true.
  fixed_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UseFixedNumberCells(fixed_table_);
  lock_ = new QPushButton("Locked", page);
  lock_->setObjectName("Lock");
  layout->addWidget(fixed_table_);
  layout->addWidget(lock_);
  connect(lock_, &QPushButton::clicked, this, &TExporter::ToggleLock);
  return page;
}

std::string TExporter::Separator() const {
  static const char* const kSeparators[] = {",", ":", ";", "\t"};
  const int id = separator_group_->checkedId();
  // Any id outside 0 to 3, such as -1 when nothing is checked, falls back to a comma.
  return id >= 0 && id < 4 ? kSeparators[id] : ",";
}

void TExporter::RebuildPreview() {
  QStringList lines;
  // A null tabs_ counts as the delimited page.
  const bool fixed = tabs_ && tabs_->currentIndex() == 1;
  const auto table = FixedTable();
  for (const auto& sample : input_.samples) {
    std::string line;
    for (std::size_t i = 0; i < sample.size(); ++i) {
      if (fixed) {
        const int width = i < table.size() ? table[i].width : 0;
        const auto len = static_cast<int>(sample[i].size());
        // Fixed mode pads each value on the left to its width, so width 5 and "ab" give "   ab";
        // longer values are kept whole.
        if (len < width) line += std::string(static_cast<std::size_t>(width - len), ' ');
        line += sample[i];
      } else {
        if (i) line += Separator();
        // Delimited mode wraps every cell in quote_ whatever quoting mode is chosen, with the
        // separator between cells.
        line += quote_ + sample[i] + quote_;
      }
    }
    lines << ToQt(line);
  }
  preview_->setPlainText(lines.join('\n'));
}

QString TExporter::PreviewText() const {
  return preview_->toPlainText();
}

void TExporter::OnDelimiterChosen(int id) {
  other_->setEnabled(id == 2);
  if (id == 0) quote_ = "\"";
  if (id == 1) quote_ = "'";
  // For Other, quote_ comes from the box through OnOtherEdited, which keeps the previous quote and
  // preview while the box is empty.
  if (id == 2) {
    other_->setFocus();
    OnOtherEdited();
    return;
  }
  RebuildPreview();
}

void TExporter::OnOtherEdited() {
  const std::string text = FromQt(other_->text());
  if (text.empty()) return;
  const auto c = static_cast<unsigned char>(text[0]);
  if (IsReservedQuote(c)) {
    prompter_.Inform("Can't use reserved character");
    other_->clear();
    return;
  }
  // Anything outside printable ASCII is dropped without a message and leaves quote_ unchanged.
  if (c < '!' || c > '~') {
    other_->clear();
    return;
  }
  // Only the first character is used; setMaxLength(1) keeps the box to one.
  quote_ = text.substr(0, 1);
  RebuildPreview();
}

// Picking None without CSV-only reverts the choice to Text Only, so None is reached only through
// OnCsvOnly.
void TExporter::OnQuotingChosen(int id) {
  // "None (CSV only)" belongs to "Export data as CSV format only".
  if (id == 0 && !csv_only_->isChecked()) quoting_group_->button(1)->setChecked(true);
}

void TExporter::OnCsvOnly(bool on) {
  preview_->setEnabled(!on);
  for (auto* box : {separator_box_, delimiter_box_, quoting_box_}) box->setEnabled(!on);
  // CSV-only forces None, and turning it off restores Text Only; the preview is disabled rather
  // than rebuilt.
  quoting_group_->button(on ? 0 : 1)->setChecked(true);
}

void TExporter::OnPageChanged(int) {
  // Switching pages clears CSV-only. If it was on, its toggled signal re-enables the boxes and the
  // preview. The preview is then rebuilt in the new page's format.
  csv_only_->setChecked(false);
  RebuildPreview();
}

void TExporter::OnNext() {
  // The only check before the file step: Other must hold a character.
  if (delimiter_group_->checkedId() == 2 && other_->text().isEmpty()) {
    prompter_.Beep();
    prompter_.Warn("Other field delimiter required!");
    return;
  }
  preview_->hide();
  tabs_->setEnabled(false);
  file_panel_->show();
  next_->setEnabled(false);
  back_->setEnabled(true);
  // OK is enabled at once when a file was chosen on an earlier visit to this step.
  ok_->setEnabled(!file_.empty());
}

void TExporter::OnBack() {
  preview_->show();
  tabs_->setEnabled(true);
  file_panel_->hide();
  next_->setEnabled(true);
  back_->setEnabled(false);
  // OK is disabled on the first step even when a file is already chosen; OnNext restores it.
  ok_->setEnabled(false);
}

void TExporter::ChooseFile() {
  std::vector<FileFilter> filters = {{"TXT files", "*.TXT"}, {"CSV export", "*.CSV"}};
  // With CSV-only on, the CSV filter is offered first.
  if (csv_only_->isChecked()) std::swap(filters[0], filters[1]);
  auto chosen = prompter_.SaveFile("Save As", filters, input_.folder, "");
  if (!chosen || chosen->empty()) return;
  std::string path = *chosen;
  // A name without an extension gets ".txt".
  if (std::filesystem::path(path).extension().empty()) path += ".txt";
  // On failure the message is shown, and file_ and OK are left as they were.
  try {
    EnsureFolder(path, prompter_);
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
    return;
  }
  file_ = path;
  file_box_->setText(PathToQt(path));
  ok_->setEnabled(true);
  ok_->setFocus();
}

std::vector<FixedField> TExporter::FixedTable() const {
  std::vector<FixedField> table;
  for (int i = 0; i < fixed_table_->rowCount(); ++i) {
    auto cell = [&](int c) {
      // A missing item reads as empty text, and toInt turns empty or non-numeric text into 0.
      return fixed_table_->item(i, c) ? fixed_table_->item(i, c)->text() : QString();
    };
    table.push_back({FromQt(cell(0)), cell(1).toInt(), cell(2).toInt()});
  }
  return table;
}

void TExporter::OnOk() {
  const auto table = FixedTable();
  // The fixed table is checked for gaps on either page; each message is shown, and any single gap
  // stops the export.
  const auto gaps = FixedTableGaps(table);
  for (const auto& gap : gaps) prompter_.Fail(gap);
  if (!gaps.empty()) return;
  TextExportChoice choice;
  GridTextSettings& s = choice.settings;
  s.quote = quote_;
  if (tabs_->currentIndex() == 1) {
    s.fixed = true;
    s.header = false;
    for (const auto& f : table) s.widths.push_back(f.width);
    // The fixed layout has no header and uses the chosen separator only when there are at least
    // two fields.
    s.separator = table.size() > 1 ? Separator() : "";
  } else {
    s.header = header_->isChecked();
    s.separator = Separator();
    // A checked id of -1 is clamped to 0 before the cast.
    s.quoting = static_cast<GridQuoting>(std::max(0, quoting_group_->checkedId()));
  }
  choice.file = file_;
  choice_ = std::move(choice);
  accept();
}

void TExporter::ToggleLock() {
  locked_ = !locked_;
  lock_->setText(locked_ ? "Locked" : "UnLocked");
  // Unlocking allows every edit trigger; locking again turns them all off.
  fixed_table_->setEditTriggers(locked_ ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::AllEditTriggers);
}

void TExporter::ShowCaret() {
  const QTextCursor c = preview_->textCursor();
  // Qt positions are 0-based, so the label adds one to both; the start of the first line shows
  // Column 1 Row 1.
  caret_->setText(
      QString("Column %1 Row %2").arg(c.positionInBlock() + 1).arg(c.blockNumber() + 1));
}

}  // namespace qz
