/*
 * Creates five actions owned by this object and connects each to an export command. Each command
 * gets its target from the Prompter, builds TableExportOptions through Options, and passes the
 * tables to ExportTables through Run, which keeps a wait cursor and a progress window up for the
 * run. The choices from the last accepted text dialog stay in text_choices_, and Options adds them
 * to every later export, whatever its layout. The last file written by a text export becomes the
 * TextPipe target, which enables "Run TextPipe" when TextPipe is installed.
 */
#include "database/forms/table_export_actions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <filesystem>

#include "app/text_pipe.h"
#include "database/forms/table_export_dialogs.h"
#include "platform/forms/progress_window.h"
#include "settings/settings.h"

namespace qz {

namespace {

// The hourglass while a run lasts.
class WaitCursor {
 public:
  // The destructor restores the cursor on every way out of the scope that holds it.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// hint serves as both tooltip and status tip. A null shortcut leaves the action without one. With
// WindowShortcut, the key works while the window the action is added to is active.
QAction* MakeAction(QObject* owner, const char* caption, const char* hint, const char* name,
                    const char* shortcut) {
  auto* a = new QAction(caption, owner);
  a->setToolTip(hint);
  a->setStatusTip(hint);
  a->setObjectName(name);
  if (shortcut) {
    a->setShortcut(QKeySequence(shortcut));
    a->setShortcutContext(Qt::WindowShortcut);
  }
  return a;
}

}  // namespace

TableExportActions::TableExportActions(QWidget* window, DataObjects& session, Prompter& prompter,
                                       std::function<std::string()> selected_table)
    : QObject(window),
      window_(window),
      session_(session),
      prompter_(prompter),
      selected_table_(std::move(selected_table)) {
  sql_scripts_ = MakeAction(this, "Create SQL Insert Script(s)",
                            "Create single/multiple SQL insert script(s) including object data...",
                            "CreateSQLInsertScriptsAction", nullptr);
  text_export_ = MakeAction(this, "Text Export", "Export object data to a text file...",
                            "TextExportAction", "Ctrl+T");
  xml_selected_ =
      MakeAction(this, "XML Export Selected Object", "Export object data to an XML file...",
                 "XMLExportSelectedObjectAction", "Ctrl+X");
  xml_all_ = MakeAction(this, "XML Export All Objects", "Export all objects data to XML file(s)",
                        "XMLExportAllObjectsAction", "Ctrl+A");
  run_textpipe_ = MakeAction(this, "Run TextPipe", "Run Textpipe on the output file",
                             "RunTextPipeAction", nullptr);
  // Stays disabled until a text export sets a target.
  run_textpipe_->setEnabled(false);
  // The short cuts work from the window while a table node is selected.
  for (QAction* a : {text_export_, xml_selected_, xml_all_}) window_->addAction(a);
  connect(sql_scripts_, &QAction::triggered, this, [this] { CreateInsertScripts(); });
  connect(text_export_, &QAction::triggered, this, [this] { ExportText(); });
  connect(xml_selected_, &QAction::triggered, this, [this] { ExportSelectedXml(); });
  connect(xml_all_, &QAction::triggered, this, [this] { ExportAllXml(); });
  connect(run_textpipe_, &QAction::triggered, this, [this] { RunTextPipeOnTarget(); });
}

// The enabled state is set from the selection each time the menu is built. The same actions carry
// the window shortcuts, so those follow the state of the last pop-up.
void TableExportActions::AddPopupEntries(QMenu& menu) {
  const bool table = !selected_table_().empty();
  for (QAction* a : {sql_scripts_, text_export_, xml_selected_, xml_all_}) {
    a->setEnabled(table);
    menu.addAction(a);
  }
}

// Backslash escapes are used only when the connection is open and its server uses them; a closed
// connection gives false.
TableExportOptions TableExportActions::Options(TableLayout layout) const {
  TableExportOptions o;
  o.layout = layout;
  o.text = text_choices_;
  o.values = CurrentTableValueFormat();
  DbConnection& db = session_.Connection();
  o.values.backslash_escapes = db.IsOpen() && ServerUsesBackslashEscapes(db.DbmsName());
  return o;
}

// row_bar shows the per-row bar, and the progress window is placed below `under`. The wait cursor
// is declared first, so it outlives the progress window.
TableRunReport TableExportActions::Run(const std::vector<std::string>& tables,
                                       const TableExportOptions& options, const std::string& target,
                                       bool folder_mode, bool row_bar, QWidget* under) {
  WaitCursor wait;
  TProF progress(prompter_, window_);
  progress.ShowRowBar(row_bar);
  progress.PlaceBelow(under);
  progress.BeginRun();
  TableRunReport report = ExportTables(session_.Connection(), tables, options, target, folder_mode,
                                       prompter_, progress);
  progress.EndRun();
  return report;
}

void TableExportActions::ShowSkipped(const TableRunReport& report) {
  std::string text = SkippedTablesText(report);
  if (!text.empty()) prompter_.Warn(text);
}

void TableExportActions::ExportSelectedXml() {
  const std::string table = selected_table_();
  if (table.empty()) return;
  std::optional<std::string> file =
      prompter_.SaveFile("XML Export Selected Object",
                         {{"XML files (*.xml)", "*.XML"}, {"TXT files (*.txt)", "*.TXT"}},
                         TheSettings().xml_objects_folder, "");
  if (!file) return;
  // A name without an extension gets ".XML".
  std::string target = std::filesystem::path(*file).has_extension() ? *file : *file + ".XML";
  TableRunReport report = Run({table}, Options(TableLayout::Xml), target, false, true, window_);
  // Any skipped table, or no file written, counts as failure, and only success is logged.
  if (!report.skipped.empty() || report.files.empty()) {
    prompter_.Fail("Error exporting to " + target + " XML format");
    return;
  }
  session_.Log().Add("XMLExport");
}

// The system-table question comes before the folder; cancelling the folder ends without an export.
// The log entry is made whatever was skipped, and any skipped tables are then listed.
void TableExportActions::ExportAllXml() {
  if (!session_.IsConnected()) return;
  const bool system = prompter_.AskYesNo("Include System tables in XML output?");
  // The XML data folder setting presets the browser.
  std::optional<std::string> folder =
      prompter_.ChooseFolder("Select a Folder", TheSettings().xml_objects_folder);
  if (!folder) return;
  std::vector<std::string> tables = session_.Connection().Tables(system);
  TableRunReport report = Run(tables, Options(TableLayout::Xml), *folder, true, false, window_);
  session_.Log().Add("AllTablesXMLExport");
  ShowSkipped(report);
}

void TableExportActions::ExportText() {
  const std::string table = selected_table_();
  if (table.empty()) return;
  TADOExp dialog(prompter_, TheSettings().text_export_folder, window_);
  if (dialog.exec() != QDialog::Accepted) return;
  TextExportRequest request = dialog.Request();
  // The choices are stored before the run, so later exports reuse them.
  text_choices_ = request.choices;
  TableExportOptions options = Options(TableLayout::Text);
  std::vector<std::string> tables{table};
  // With all tables, the selected table is replaced by every table of the connection.
  if (request.all_tables) {
    const bool system = prompter_.AskYesNo("Include System tables in Text output?");
    tables = session_.Connection().Tables(system);
  }
  TableRunReport report = Run(tables, options, request.target, request.all_tables, true, window_);
  if (!report.files.empty()) SetTextPipeTarget(report.files.back());
  // A single table's failure is an error carrying its reason. With all tables, skipped ones are
  // listed as a warning.
  if (!request.all_tables && !report.skipped.empty()) {
    prompter_.Fail("TextXport " + report.skipped.front().second);
    return;
  }
  ShowSkipped(report);
}

// The table list is read once, when the dialog opens. run is called from the dialog's Start and
// may run several times before the dialog closes. on_file captures the dialog by reference, which
// holds because every run happens inside exec. The progress window goes under the dialog.
void TableExportActions::CreateInsertScripts() {
  if (!session_.IsConnected()) return;
  const bool system = prompter_.AskYesNo("Include System tables in SQL script output?");
  std::vector<std::string> tables = session_.Connection().Tables(system);
  auto run = [this](const ScriptRequest& request, TInsSQL& dialog) {
    TableExportOptions options = Options(TableLayout::Sql);
    options.script = request.choices;
    options.on_file = [&dialog](const std::string& file) {
      dialog.ShowStatus("Writing object: " + file);
    };
    TableRunReport report =
        Run(request.tables, options, request.target, request.folder_mode, true, &dialog);
    ShowSkipped(report);
  };
  TInsSQL dialog(prompter_, tables, TheSettings().text_export_folder, run, window_);
  dialog.exec();
}

void TableExportActions::SetTextPipeTarget(const std::string& file) {
  textpipe_target_ = file;
  // An empty file leaves the action disabled.
  run_textpipe_->setEnabled(TextPipeInstalled() && !file.empty());
  run_textpipe_->setToolTip(QString::fromLocal8Bit("Run Textpipe on " + file));
  run_textpipe_->setStatusTip(run_textpipe_->toolTip());
}

void TableExportActions::RunTextPipeOnTarget() {
  if (textpipe_target_.empty()) return;
  session_.Log().Add("Run Textpipe");
  RunTextPipe(textpipe_target_);  // the shell's result is not looked at
}

}  // namespace qz
