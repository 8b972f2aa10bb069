/*
 * Browses a connection's stored procedures. A drop-down lists their names, and choosing one fills
 * the read-only parameter table and, below a splitter, the procedure's source text. The source
 * box's context menu saves that text to a file, and OK clears the source before accepting.
 */
#include "database/forms/sp_form.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "database/stored_procedures.h"
#include "platform/byte_sink.h"
#include "platform/qt_text.h"
#include "profile/profile_file.h"

namespace qz {

TSPForm::TSPForm(DbConnection& db, Prompter& prompter, const std::string& root, std::string folder,
                 QWidget* parent)
    : QDialog(parent), db_(db), prompter_(prompter), folder_(std::move(folder)) {
  setObjectName("TSPForm");
  setWindowTitle(ToQt(root + " Stored Procedures"));
  procedures_ = new QComboBox(this);
  procedures_->setObjectName("ProceduresBox");
  procedures_->setMinimumWidth(260);
  // The eight columns are filled in ChooseProcedure in the same order as these labels.
  parameters_ = new QTableWidget(0, 8, this);
  parameters_->setObjectName("ParameterList");
  parameters_->setHorizontalHeaderLabels({"Name", "Attibutes", "Datatype", "Direction",
                                          "NumbericScale", "Precision", "Size", "Value"});
  parameters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  parameters_->verticalHeader()->hide();
  source_ = new QPlainTextEdit(this);
  source_->setObjectName("SourceBox");
  source_->setReadOnly(true);
  source_->setFont(QFont("Monospace"));
  source_->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  source_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Builds a fresh menu on each request; its only entry saves the shown source.
  connect(source_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* save = menu.addAction("Save Stored Procedure", this, [this] { SaveSource(); });
    save->setToolTip("Write the stored procedure to file...");
    menu.exec(source_->mapToGlobal(at));
  });
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(parameters_);
  splitter->addWidget(source_);
  auto* ok = new QPushButton("O&K", this);
  ok->setObjectName("OkButton");
  connect(ok, &QPushButton::clicked, this, [this] {
    source_->clear();
    accept();
  });
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Stored Procedures", this));
  top->addWidget(procedures_, 1);
  top->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);
  resize(720, 520);

  std::vector<std::string> names;
  // A connection error leaves the list empty and the drop-down disabled.
  try {
    names = StoredProcedureNames(db_);
  } catch (const DbError&) {
    names.clear();
  }
  for (const std::string& n : names) procedures_->addItem(ToQt(n));
  procedures_->setEnabled(!names.empty());
  // This is connected after the names are added, so filling the box loads no procedure per item;
  // the first procedure is then loaded explicitly.
  connect(procedures_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { ChooseProcedure(FromQt(name)); });
  if (!names.empty()) ChooseProcedure(names.front());
}

int TSPForm::ProcedureCount() const {
  return procedures_->count();
}

void TSPForm::ChooseProcedure(const std::string& name) {
  // Both views are cleared first, so after a failure partway they hold only the new procedure's
  // data.
  source_->clear();
  parameters_->setRowCount(0);
  try {
    for (const ProcedureParameterRow& p : StoredProcedureParameters(db_, name)) {
      int row = parameters_->rowCount();
      parameters_->insertRow(row);
      const std::string cells[8] = {p.name,  p.attributes, p.datatype, p.direction,
                                    p.scale, p.precision,  p.size,     p.value};
      for (int c = 0; c < 8; ++c)
        parameters_->setItem(row, c, new QTableWidgetItem(ToQt(cells[c])));
    }
    for (const std::string& line : StoredProcedureSource(db_, name))
      source_->appendPlainText(ToQt(line));
  } catch (const std::exception&) {
    // What was filled so far stays.
  }
}

void TSPForm::SaveSource() {
  std::optional<std::string> file =
      prompter_.SaveFile("Save Stored Procedure", {{"Text File *. TXT", "*.TXT"}}, folder_, "");
  if (!file) return;
  // Adds .TXT only when the chosen name has no extension: proc becomes proc.TXT, while proc.sql
  // stays as it is.
  std::string path = std::filesystem::path(*file).has_extension() ? *file : *file + ".TXT";
  EnsureFolder(path, prompter_);
  try {
    FileSink sink(path);
    // Every line, the last one too, is written with a CRLF ending; an empty source still splits
    // into one empty line and writes a single CRLF.
    const QStringList lines = source_->toPlainText().split('\n');
    for (const QString& line : lines) {
      sink.Append(FromQt(line));
      sink.Append("\r\n");
    }
    // Any exception from the sink, Commit included, is reported through Fail.
    sink.Commit();
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
  }
}

}  // namespace qz
