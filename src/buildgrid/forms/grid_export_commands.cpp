/*
 * Runs the build grid's export commands, each started by one of the build window's menu actions
 * that WireGridExports connects. Each command reads the grid through the window's store and
 * profile and asks its dialog for a file and options. It then writes the file with a wait cursor
 * and the window's progress window placed below the form. A successful write shows the rows and
 * seconds in status panel 2 and in the log. Text and SQL runs then pass through Finish, which
 * records the file in the shared grid export state and enables the View and CRC commands that act
 * on it.
 */
#include "buildgrid/forms/grid_export_commands.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <chrono>

#include "buildgrid/forms/build_window.h"
#include "export/chart_points.h"
#include "export/export_report.h"
#include "export/file_crc32.h"
#include "export/forms/chart_form.h"
#include "export/forms/direct_io.h"
#include "export/forms/office_forms.h"
#include "export/forms/sql_insert_form.h"
#include "export/forms/text_exporter.h"
#include "export/forms/view_file.h"
#include "export/grid_export.h"
#include "export/office_export.h"
#include "generation/value_generator.h"
#include "platform/error_log.h"
#include "platform/forms/progress_window.h"
#include "platform/qt_text.h"
#include "platform/run_result.h"
#include "settings/settings.h"

namespace qz {

namespace {

// Skips any action the window lacks; these two commands act on the last recorded file.
void SetFileCommandsEnabled(TBuildingForm& form, bool enabled) {
  for (const char* name : {"ViewExport", "Crc"})
    if (QAction* a = form.Action(name)) a->setEnabled(enabled);
}

// Bundles what the export code needs for its memory checks and digit grouping from the window's
// environment.
GridExportEnv MemoryEnv(const BuildWindowEnv& env) {
  return GridExportEnv{env.facts, env.prompter, env.settings.memory, env.regional.thousands};
}

// The result of a run that wrote its file, in the window's status bar and the log.
void ShowWritten(TBuildingForm& form, std::int64_t rows, const std::string& file,
                 std::chrono::steady_clock::time_point started) {
  // The steady clock is monotonic, so the seconds shown cannot go negative if the wall clock
  // changes during the run.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string text = RowsWrittenText(rows, file, seconds);
  form.Panel(2)->setText(ToQt(text));
  TheErrorLog().AddNote(text);
}

// The run with the window's progress window shown below it; Cancel does not stop it.
GridExportResult RunIntoFile(TBuildingForm& form, ExportWriter& writer, const std::string& file) {
  const auto started = std::chrono::steady_clock::now();
  TProF& progress = *form.ProgressWindow();
  progress.PlaceBelow(&form);
  progress.BeginRun();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Writes the grid's whole extent, GridColumns by GridRows, from the store; the result carries
  // either the row count or an error text.
  GridExportResult result = ExportGridToFile(*form.Env().store, form.GridColumns(), form.GridRows(),
                                             writer, file, progress, MemoryEnv(form.Env()));
  progress.EndRun();
  QApplication::restoreOverrideCursor();
  if (result.error.empty()) ShowWritten(form, result.rows, file, started);
  return result;
}

// After a run: a file that was written can be viewed and checked; one that could not be
// created says why.
void Finish(TBuildingForm& form, const GridExportResult& result, const std::string& file) {
  if (!result.error.empty()) {
    form.Env().prompter->Fail(result.error);
    return;
  }
  // Only a run without error records its file, so after a failed run View and CRC still act on the
  // previous file.
  TheGridExportState().last_file = file;
  SetFileCommandsEnabled(form, true);
}

}  // namespace

GridExportState& TheGridExportState() {
  return CurrentBuildGridState().grid_export;
}

// form is both the connection context and a by-reference capture, so each connection is removed
// when the window is destroyed.
void WireGridExports(TBuildingForm& form) {
  QObject::connect(form.Action("ExportText"), &QAction::triggered, &form,
                   [&form] { RunGridTextExport(form); });
  QObject::connect(form.Action("SqlExport"), &QAction::triggered, &form,
                   [&form] { RunGridSqlExport(form); });
  QObject::connect(form.Action("ViewExport"), &QAction::triggered, &form,
                   [&form] { ViewGridExportFile(form); });
  QObject::connect(form.Action("Crc"), &QAction::triggered, &form,
                   [&form] { ShowGridExportCrc(form); });
  QObject::connect(form.Action("ExcelExport"), &QAction::triggered, &form,
                   [&form] { RunGridExcelExport(form); });
  QObject::connect(form.Action("WordExport"), &QAction::triggered, &form,
                   [&form] { RunGridWordExport(form); });
  QObject::connect(form.Action("RandomChart"), &QAction::triggered, &form,
                   [&form] { RunGridChart(form); });
}

void RunGridTextExport(TBuildingForm& form) {
  const BuildWindowEnv& env = form.Env();
  // Disabled before the wizard opens, so a cancelled or failed export leaves View and CRC off
  // until a later run succeeds.
  SetFileCommandsEnabled(form, false);
  TextExportInput input;
  const auto columns = ExportColumns(*env.profile);
  for (const auto& c : columns) {
    input.headings.push_back(c.name);
    input.widths.push_back(c.width);
  }
  // Up to five sample rows for the wizard's preview, each with every grid column: a grid of 3 rows
  // gives 3 lines, one of 100 rows gives 5.
  const int samples = std::min(5, form.GridRows());
  for (int r = 1; r <= samples; ++r) {
    std::vector<std::string> line;
    for (int c = 1; c <= form.GridColumns(); ++c) line.emplace_back(env.store->CellText(c, r));
    input.samples.push_back(std::move(line));
  }
  if (env.main_window) input.main_caption = FromQt(env.main_window->windowTitle());
  input.folder = TheSettings().text_export_folder;
  TExporter wizard(input, *env.prompter, &form);
  if (wizard.exec() != QDialog::Accepted || !wizard.Choice()) return;
  TextExportChoice choice = *wizard.Choice();
  choice.settings.grouping.thousands = env.regional.thousands;
  // Negatives get parentheses when the system locale formats a currency value of -1 with a leading
  // '('.
  choice.settings.grouping.negative_parentheses =
      QLocale::system().toCurrencyString(-1.0).startsWith('(');
  auto writer = MakeGridTextWriter(columns, choice.settings);
  const GridExportResult result = RunIntoFile(form, *writer, choice.file);
  Finish(form, result, choice.file);
  if (!result.error.empty()) return;
  // The main window's zip command packs this file.
  LastExportFile() = choice.file;
  // The report records the layout; a fixed-width file has no separator or quote to record.
  const GridTextSettings& t = choice.settings;
  if (t.fixed)
    ReportToReport("Fixed Width", "", "", choice.file, result.rows, *env.profile);
  else
    ReportToReport("Delimited", t.separator, t.quote, choice.file, result.rows, *env.profile);
}

// Unlike the text export, this leaves View and CRC as they were until Finish enables them after a
// successful run.
void RunGridSqlExport(TBuildingForm& form) {
  const BuildWindowEnv& env = form.Env();
  TSQLInsert dialog(*env.prompter, TheSettings().text_export_folder, &form);
  if (dialog.exec() != QDialog::Accepted || !dialog.Choice()) return;
  const SqlScriptChoice& choice = *dialog.Choice();
  const auto columns = GridSqlColumns(*env.profile);
  auto writer = MakeGridSqlWriter(*env.profile, columns, choice.settings,
                                  ReduceCharsOf(DefaultGenerationContext().formats));
  const GridExportResult result = RunIntoFile(form, *writer, choice.file);
  Finish(form, result, choice.file);
  if (result.error.empty()) ReportToReport("SQL", "", "", choice.file, result.rows, *env.profile);
}

void ViewGridExportFile(TBuildingForm& form) {
  ViewExportFile(&form, *form.Env().prompter, TheGridExportState().last_file);
}

// Checksums the file recorded by the last successful text or SQL export; a failure result is
// reported instead of being shown.
void ShowGridExportCrc(TBuildingForm& form) {
  const std::string& file = TheGridExportState().last_file;
  const std::string crc = FileCrc32(file);
  if (IsCrcFailure(crc)) {
    form.Env().prompter->Fail("Error getting CRC value for " + file);
    return;
  }
  // Shows the file name and the value through the prompter's input box.
  form.Env().prompter->Input(file, "CRC Value is", crc);
}

// Runs an office writer with the window's progress window shown below it.
template <typename Write>
OfficeResult RunOffice(TBuildingForm& form, const std::string& file, Write write) {
  const auto started = std::chrono::steady_clock::now();
  TProF& progress = *form.ProgressWindow();
  progress.PlaceBelow(&form);
  progress.BeginRun();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // TProF is passed as its Progress base, so the office writers see only the progress interface.
  OfficeResult result = write(static_cast<Progress&>(progress));
  progress.EndRun();
  QApplication::restoreOverrideCursor();
  if (result.error.empty()) ShowWritten(form, result.rows, file, started);
  return result;
}

void RunGridExcelExport(TBuildingForm& form) {
  const BuildWindowEnv& env = form.Env();
  const auto columns = ExportColumns(*env.profile);
  // The callback runs inside the dialog, and exec keeps this function's locals alive for the
  // lambda's by-reference captures.
  TSSForm dialog(
      form.GridColumns(), form.GridRows(), *env.prompter, TheSettings().excel_folder,
      [&](const ExcelChoice& c) {
        OfficeResult r = RunOffice(form, c.file, [&](Progress& p) {
          const ReduceChars chars = ReduceCharsOf(DefaultGenerationContext().formats);
          // Open writes into the existing workbook; New makes one.
          return c.open_existing ? UpdateGridXlsx(*env.store, columns, form.GridRows(), c.file,
                                                  c.target, p, chars, MemoryEnv(env))
                                 : WriteGridXlsx(*env.store, columns, form.GridRows(), c.file,
                                                 c.target, p, chars, MemoryEnv(env));
        });
        // Only a successful write is added to the export report; the result goes back to the
        // dialog either way.
        if (r.error.empty()) ReportToReport("MSExcel", "", "", c.file, r.rows, *env.profile);
        return r;
      },
      &form);
  dialog.exec();
}

void RunGridWordExport(TBuildingForm& form) {
  const BuildWindowEnv& env = form.Env();
  const auto columns = ExportColumns(*env.profile);
  TWPExportForm dialog(
      form.GridColumns(), form.GridRows(), *env.prompter, TheSettings().word_folder,
      [&](const WordChoice& c) {
        OfficeResult r = RunOffice(form, c.file, [&](Progress& p) {
          // Open appends to the existing document; New makes one.
          return c.open_existing ? AppendGridDocx(*env.store, columns, form.GridRows(), c.file,
                                                  c.options, p, MemoryEnv(env))
                                 : WriteGridDocx(*env.store, columns, form.GridRows(), c.file,
                                                 c.options, p, MemoryEnv(env));
        });
        // The report also records the separator and kind names chosen in the dialog.
        if (r.error.empty())
          ReportToReport("MSWord", c.separator_name, c.kind_name, c.file, r.rows, *env.profile);
        return r;
      },
      &form);
  dialog.exec();
}

// Charts only the selection's left column, and the selection must span at least two rows: rows 4
// to 4 return at once, rows 4 to 9 chart six values.
void RunGridChart(TBuildingForm& form) {
  const BuildWindowEnv& env = form.Env();
  const auto sel = form.Selection();
  if (!sel || sel->bottom <= sel->top) return;
  // Maps the grid column to the profile's data row, whose id and type decide how the cells are
  // read.
  const int data_row = env.profile->DataRowAt(sel->left);
  const std::string id = env.profile->Text(Col::Id, data_row);
  const auto type = TypeFromName(env.profile->Text(Col::Type, data_row));
  const ChartRead read = ChartReadOf(id, type);
  if (read == ChartRead::NoChart) return;
  std::vector<std::string> cells;
  for (int r = sel->top; r <= sel->bottom; ++r)
    cells.emplace_back(env.store->CellText(sel->left, r));
  std::vector<double> points;
  // If ChartPoints cannot read a cell, the command ends with the error text instead of a chart.
  try {
    points = ChartPoints(read, cells, ReduceCharsOf(DefaultGenerationContext().formats));
  } catch (const ChartValueError& e) {
    env.prompter->Fail(e.what());
    return;
  }
  // Binary and integer reads draw plain values. The four numeric types pass the profile's Format
  // text as the mask, and any other type passes an empty string.
  const bool plain = read == ChartRead::Binary || read == ChartRead::Integer;
  const bool masked =
      type && (*type == TSelectTypez::Currencies || *type == TSelectTypez::FloatPoint ||
               *type == TSelectTypez::Number || *type == TSelectTypez::Scientific);
  TChartForm chart(std::move(points), plain,
                   masked ? env.profile->Text(Col::Format, data_row) : std::string(), &form);
  chart.exec();
}

}  // namespace qz
