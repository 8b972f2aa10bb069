#pragma once
// The table exports of the DataObjects window: the tree pop-up's "Create SQL Insert
// Script(s)", "Text Export", "XML Export Selected Object" and "XML Export All Objects", and
// "Run TextPipe" of the "&Action" menu. Holds the text export choices and the TextPipe
// target for as long as the window lives.
#include <QObject>
#include <functional>
#include <string>

#include "database/data_objects.h"
#include "database/table_export.h"

class QAction;
class QMenu;
class QWidget;

namespace qz {

class TableExportActions : public QObject {
  Q_OBJECT
 public:
  // window: the DataObjects window (dialogs and the progress window go over it);
  // selected_table: the table node's name, "" when no table node is selected.
  TableExportActions(QWidget* window, DataObjects& session, Prompter& prompter,
                     std::function<std::string()> selected_table);

  // Adds the four pop-up entries, enabled while a table node is selected.
  void AddPopupEntries(QMenu& menu);
  QAction* RunTextPipeAction() const { return run_textpipe_; }

  // The commands (public for tests).
  void ExportSelectedXml();
  void ExportAllXml();
  void ExportText();
  void CreateInsertScripts();
  void RunTextPipeOnTarget();
  const std::string& TextPipeTarget() const { return textpipe_target_; }
  const TextExportChoices& TextChoices() const { return text_choices_; }

 private:
  TableExportOptions Options(TableLayout layout) const;
  // Runs an export under the progress window; the run's report.
  TableRunReport Run(const std::vector<std::string>& tables, const TableExportOptions& options,
                     const std::string& target, bool folder_mode, bool row_bar, QWidget* under);
  void ShowSkipped(const TableRunReport& report);
  void SetTextPipeTarget(const std::string& file);

  QWidget* window_;
  DataObjects& session_;
  Prompter& prompter_;
  std::function<std::string()> selected_table_;
  TextExportChoices text_choices_;
  std::string textpipe_target_;
  QAction* sql_scripts_;
  QAction* text_export_;
  QAction* xml_selected_;
  QAction* xml_all_;
  QAction* run_textpipe_;
};

}  // namespace qz
