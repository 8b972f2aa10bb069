/*
 * Provides two option dialogs, one for an Excel workbook and one for a Word document. Each
 * collects a New-or-Open file, a target and format options, and hands a choice struct to the run
 * callback given at construction. Every edit calls UpdateExport, which enables Export only once
 * all required choices are made. Export runs the shared ReadyToExport checks and then the
 * callback: an error beeps and fails, a short result warns, and on success Cancel becomes Close,
 * Export is disabled and the file may open through view.
 */
#include "export/forms/office_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/forms/radio_box.h"
#include "platform/qt_text.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// Hands the file to the desktop's default handler for its type; both constructors install this as
// view.
void OpenWithDesktop(const std::string& file) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(file)));
}

// The file choice of both dialogs: a save dialog for New, an open dialog for Open.
std::optional<std::string> ChooseOfficeFile(Prompter& prompter, bool open, const FileFilter& filter,
                                            const std::string& folder, const char* ext) {
  auto chosen = open ? prompter.OpenFile("Open File", {filter}, folder)
                     : prompter.SaveFile("Save File As", {filter}, folder, "");
  // A cancelled dialog or an empty path gives no result, so the caller's file box keeps its old
  // text.
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string path = *chosen;
  // A name without an extension gets ext appended: "report" becomes "report.xlsx", while
  // "report.old" keeps its own extension.
  if (std::filesystem::path(path).extension().empty()) path += ext;
  // Only a save target needs its folder made. An exception from EnsureFolder is shown, and no path
  // is returned.
  if (!open) {
    try {
      EnsureFolder(path, prompter);
    } catch (const std::exception& e) {
      prompter.Fail(e.what());
      return std::nullopt;
    }
  }
  return path;
}

// The checks before an export: the slowness question and an Open file that is missing.
bool ReadyToExport(Prompter& prompter, int rows, const char* program, bool open,
                   const std::string& file) {
  // Only counts above kSlowOfficeRows ask the question, and No stops before the file check. An
  // Open file is checked again at export time, so a file removed after it was chosen is caught
  // here.
  if (rows > kSlowOfficeRows &&
      !prompter.AskYesNo(std::string("Exporting large amounts of data to ") + program +
                         " can be slow, do you want to continue?"))
    return false;
  if (open && !std::filesystem::exists(file)) {
    prompter.Beep();
    prompter.Fail(file + " file not found.");
    return false;
  }
  return true;
}

QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// The read-only file box with its "..." button, as one row of layout.
QPushButton* AddFileRow(QVBoxLayout* layout, QLineEdit*& box, QWidget* parent) {
  auto* row = new QHBoxLayout;
  box = new QLineEdit(parent);
  box->setObjectName("FileBox");
  box->setReadOnly(true);
  auto* choose = Button("...", "FileButton", parent);
  row->addWidget(box);
  row->addWidget(choose);
  layout->addLayout(row);
  return choose;
}

}  // namespace

TSSForm::TSSForm(int columns, int rows, Prompter& prompter, std::string folder,
                 std::function<OfficeResult(const ExcelChoice&)> run, QWidget* parent)
    : QDialog(parent),
      columns_(columns),
      rows_(rows),
      prompter_(prompter),
      folder_(std::move(folder)),
      run_(std::move(run)) {
  setObjectName("TSSForm");
  setWindowTitle("Exporting to Excel");
  view = OpenWithDesktop;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      RadioBox("Document", "Document", {"New", "Open"}, document_, this, QBoxLayout::LeftToRight));
  auto* choose = AddFileRow(layout, file_box_, this);
  auto* sheet_box = new QGroupBox("WorkSheet", this);
  auto* sl = new QVBoxLayout(sheet_box);
  sheets_ = new QTabBar(sheet_box);
  sheets_->setObjectName("Sheets");
  // Creates sixteen tabs, "Sheet1" to "Sheet16". Export adds 1 to the tab index, so the first tab
  // is sheet 1.
  for (int i = 1; i <= 16; ++i) sheets_->addTab(QString("Sheet%1").arg(i));
  sheets_->setCurrentIndex(0);
  sl->addWidget(sheets_);
  layout->addWidget(sheet_box);
  auto* form = new QFormLayout;
  column_ = new QLineEdit("A", this);
  column_->setObjectName("Column");
  row_ = new QSpinBox(this);
  row_->setObjectName("Row");
  // The target row can be from 1 to 16384.
  row_->setRange(1, 16384);
  form->addRow("Column", column_);
  form->addRow("Row", row_);
  layout->addLayout(form);
  view_when_complete_ = new QCheckBox("View When Complete", this);
  view_when_complete_->setObjectName("ViewWhenComplete");
  view_when_complete_->setChecked(true);
  layout->addWidget(view_when_complete_);
  auto* buttons = new QHBoxLayout;
  export_ = Button("&Export", "Export", this);
  cancel_ = Button("&Cancel", "Cancel", this);
  buttons->addStretch();
  buttons->addWidget(export_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  // Switching between New and Open clears the path, because the two choices use different file
  // dialogs. The tooltip names the dialog that the "..." button will show.
  connect(document_, &QButtonGroup::idClicked, this, [this](int id) {
    file_box_->setToolTip(id == 0 ? "Save File As" : "Open File");
    file_box_->clear();
    UpdateExport();
  });
  connect(choose, &QPushButton::clicked, this, &TSSForm::ChooseFile);
  connect(column_, &QLineEdit::textEdited, this, &TSSForm::OnColumnEdited);
  connect(export_, &QPushButton::clicked, this, &TSSForm::Export);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  UpdateExport();
}

void TSSForm::ChooseFile() {
  const bool open = document_->checkedId() == 1;
  if (auto path = ChooseOfficeFile(prompter_, open, {"MSExcel Files (*.XLSX)", "*.xlsx"}, folder_,
                                   ".xlsx")) {
    file_box_->setText(PathToQt(*path));
    UpdateExport();
  }
}

// Keeps only ASCII letters, uppercased, and at most two of them. It beeps when anything was
// dropped, but not for lowercase input. For example, "a1" becomes "A" with a beep, "ab" becomes
// "AB" silently, and "abc" becomes "AB" with a beep. A column beyond kMaxExcelColumn is replaced
// by "IV" with a failure message. The setText call does not loop, because textEdited is raised
// only by user edits.
void TSSForm::OnColumnEdited(const QString& text) {
  QString letters;
  for (QChar c : text)
    if (c.isLetter() && c.unicode() < 128) letters += c.toUpper();
  if (letters != text.toUpper() || letters.size() > 2) prompter_.Beep();
  letters = letters.left(2);
  if (ExcelColumnNumber(FromQt(letters)) > kMaxExcelColumn) {
    letters = "IV";
    prompter_.Fail("Column range to large, max column = 256");
  }
  column_->setText(letters);
  UpdateExport();
}

// checkedId is -1 while no button in its group is checked, so Export stays disabled until New or
// Open is picked, a file is chosen and a column is typed.
void TSSForm::UpdateExport() {
  export_->setEnabled(document_->checkedId() >= 0 && !file_box_->text().isEmpty() &&
                      sheets_->currentIndex() >= 0 && !column_->text().isEmpty());
}

void TSSForm::Export() {
  ExcelChoice choice;
  choice.open_existing = document_->checkedId() == 1;
  choice.file = PathFromQt(file_box_->text());
  // The target is the 1-based sheet number, the column number converted from its letters, and the
  // row.
  choice.target = {sheets_->currentIndex() + 1, ExcelColumnNumber(FromQt(column_->text())),
                   row_->value()};
  if (!ReadyToExport(prompter_, rows_, "Excel", choice.open_existing, choice.file)) return;
  // Later exports of this dialog go into the workbook and worksheet of the first one, so a
  // second "New" export adds to the workbook just written instead of starting it again.
  if (first_ && first_->file == choice.file) {
    // For example, a first New export to book.xlsx on Sheet1 succeeds. A second export to the same
    // file with Sheet3 picked then becomes an Open of book.xlsx on Sheet1. A different file name
    // is exported as chosen.
    choice.open_existing = true;
    choice.target.sheet = first_->target.sheet;
  }
  const OfficeResult result = run_(choice);
  if (!result.error.empty()) {
    prompter_.Beep();
    prompter_.Fail(result.error);
    return;
  }
  // first_ is set only by a successful export, and only once, so the first success stays the
  // reference for later exports.
  if (!first_) first_ = choice;
  if (!result.Whole(rows_)) prompter_.Warn("Not all data was exported!");
  cancel_->setText("Close");
  // Dropping every connection from Cancel to this dialog removes the reject slot, so the renamed
  // button only accepts.
  disconnect(cancel_, nullptr, this, nullptr);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::accept);
  // Export stays off until a new file choice or a column edit calls UpdateExport again.
  export_->setEnabled(false);
  if (view_when_complete_->isChecked() && view) view(choice.file);
}

TWPExportForm::TWPExportForm(int, int rows, Prompter& prompter, std::string folder,
                             std::function<OfficeResult(const WordChoice&)> run, QWidget* parent)
    : QDialog(parent),
      rows_(rows),
      prompter_(prompter),
      folder_(std::move(folder)),
      run_(std::move(run)) {
  setObjectName("TWPExportForm");
  setWindowTitle("Exporting to Word");
  view = OpenWithDesktop;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      RadioBox("Document", "Document", {"New", "Open"}, document_, this, QBoxLayout::LeftToRight));
  auto* choose = AddFileRow(layout, file_box_, this);
  layout->addWidget(RadioBox("Export Data For", "ExportFor", {"Document Standard", "Mail Merge"},
                             kind_, this, QBoxLayout::LeftToRight));
  layout->addWidget(RadioBox("Data Separated By", "SeparatedBy", {"Tab", "Comma", "Space"},
                             separator_, this, QBoxLayout::LeftToRight));
  QGroupBox* orientation = RadioBox("Page Orientation", "Orientation", {"Portrait", "Landscape"},
                                    orientation_, this, QBoxLayout::LeftToRight);
  // Portrait starts checked, and the orientation box stays disabled until Mail Merge is chosen.
  orientation_->button(0)->setChecked(true);
  orientation->setEnabled(false);
  layout->addWidget(orientation);
  view_when_complete_ = new QCheckBox("View When Complete", this);
  view_when_complete_->setObjectName("ViewWhenComplete");
  view_when_complete_->setChecked(true);
  layout->addWidget(view_when_complete_);
  auto* buttons = new QHBoxLayout;
  export_ = Button("&Export", "Export", this);
  cancel_ = Button("&Cancel", "Cancel", this);
  buttons->addStretch();
  buttons->addWidget(export_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(document_, &QButtonGroup::idClicked, this, [this] {
    file_box_->clear();
    UpdateExport();
  });
  connect(choose, &QPushButton::clicked, this, &TWPExportForm::ChooseFile);
  connect(kind_, &QButtonGroup::idClicked, this, &TWPExportForm::OnKindChosen);
  connect(separator_, &QButtonGroup::idClicked, this, &TWPExportForm::UpdateExport);
  connect(export_, &QPushButton::clicked, this, &TWPExportForm::Export);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  UpdateExport();
}

void TWPExportForm::ChooseFile() {
  const bool open = document_->checkedId() == 1;
  if (auto path = ChooseOfficeFile(prompter_, open, {"Word Document (*.DOCX)", "*.docx"}, folder_,
                                   ".docx")) {
    file_box_->setText(PathToQt(*path));
    UpdateExport();
  }
}

// Mail Merge forces Tab (id 0) and locks the separator choice; Document Standard resets it to
// Comma (id 1) and unlocks it. Orientation can be changed only for Mail Merge. Both boxes are
// found by the object names passed to RadioBox.
void TWPExportForm::OnKindChosen(int id) {
  const bool merge = id == 1;
  separator_->button(merge ? 0 : 1)->setChecked(true);
  findChild<QGroupBox*>("SeparatedBy")->setEnabled(!merge);
  findChild<QGroupBox*>("Orientation")->setEnabled(merge);
  UpdateExport();
}

void TWPExportForm::UpdateExport() {
  export_->setEnabled(document_->checkedId() >= 0 && !file_box_->text().isEmpty() &&
                      kind_->checkedId() >= 0 && separator_->checkedId() >= 0);
}

void TWPExportForm::Export() {
  static const char* const kSeparators[] = {"\t", ",", " "};
  static const char* const kSeparatorNames[] = {"Tab", "Comma", "Space"};
  WordChoice choice;
  choice.open_existing = document_->checkedId() == 1;
  choice.file = PathFromQt(file_box_->text());
  const bool merge = kind_->checkedId() == 1;
  choice.options.layout = merge ? WordLayout::MailMerge : WordLayout::Standard;
  // The separator id indexes both tables, with 0 for Tab, 1 for Comma and 2 for Space. A -1 from
  // an unchecked group is clamped to 0, which means Tab.
  const int sep = std::max(0, separator_->checkedId());
  choice.options.separator = kSeparators[sep];
  // Landscape counts only for Mail Merge, even if the orientation buttons still hold Landscape
  // from an earlier choice.
  choice.options.landscape = merge && orientation_->checkedId() == 1;
  choice.separator_name = kSeparatorNames[sep];
  choice.kind_name = merge ? "Mail Merge" : "Document Standard";
  if (!ReadyToExport(prompter_, rows_, "Word", choice.open_existing, choice.file)) return;
  const OfficeResult result = run_(choice);
  if (!result.error.empty()) {
    prompter_.Beep();
    prompter_.Fail(result.error);
    return;
  }
  // A short export is judged by result.rows against the row count. Unlike the Excel dialog, this
  // one does not reuse the first export's file.
  if (result.rows < rows_) prompter_.Warn("Not all data was exported!");
  cancel_->setText("Close");
  disconnect(cancel_, nullptr, this, nullptr);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::accept);
  export_->setEnabled(false);
  if (view_when_complete_->isChecked() && view) view(choice.file);
}

}  // namespace qz
