// The report window (grid, print to PDF, ClearReport) and the zip tool through its controls.
#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>

#include "export/export_report.h"
#include "export/forms/report_form.h"
#include "export/forms/zip_form.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Builds a profile with one field row (Id "G", Name "Amount", type Integers, width 6), so the
// report has a field line to show in the grid.
DataProfile OneRowProfile() {
  DataProfile p;
  const int r = p.AddRow();
  p.SetCell(Col::Id, r, "G");
  p.SetCell(Col::Name, r, "Amount");
  p.SetCell(Col::Type, r, "Integers");
  p.SetCell(Col::Width, r, "6");
  return p;
}

TEST(ReportWindowTest, GridPrintAndClearReport) {
  test::TempDir dir;
  // The report is global, so a fresh one is installed first to keep other tests' lines out of the
  // grid. It is reset at the end so later tests start without one.
  TheReport() = std::make_unique<TVKReport>("today");
  // Adds one SQL export entry with target "/tmp/x.sql" and 1000 rows; the grid check at row 7,
  // column 3 looks for that target.
  ReportToReport("SQL", "", "", "/tmp/x.sql", 1000, OneRowProfile());
  const std::string file = dir.File("report.txt");
  // The window reads the report back from this file, so the grid must get one row per report line,
  // as the row count check requires.
  test::WriteFile(file, ReportText(TheReport()->Lines()));
  TRF window(file, "12/13/2026");
  EXPECT_EQ(window.windowTitle(), "Quintara DataProfile's created on 12/13/2026");
  QTableWidget* grid = window.Grid();
  ASSERT_EQ(grid->rowCount(), static_cast<int>(TheReport()->Lines().size()));
  EXPECT_EQ(grid->item(2, 8)->text(), "AsDataType");
  EXPECT_EQ(grid->item(3, 0)->text(), "DP: Unknown");
  EXPECT_EQ(grid->item(4, 0)->text(), "Amount");
  EXPECT_EQ(grid->item(7, 3)->text(), "/tmp/x.sql");
  EXPECT_EQ(grid->columnWidth(2), 210);

  // A PDF printer writes a real file. After Print has set landscape, its first four bytes are
  // checked for the PDF signature.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = dir.File("report.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  window.Print(printer);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(test::ReadFile(pdf).substr(0, 4), "%PDF");

  // Showing with ClearReport on restarts the report.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  ShowReport(nullptr, true);
  // After ClearReport the report is back to three lines and is not marked as reported.
  EXPECT_EQ(TheReport()->Lines().size(), 3u);
  EXPECT_FALSE(TheReport()->Reported());
  TheReport().reset();
}

TEST(ZipFormTest, ExistingArchiveNoKeepsZipDisabledYesZipsWithPassword) {
  test::TempDir dir;
  const std::string file = dir.File("export.txt");
  test::WriteFile(file, "a,b\r\n1,2\r\n");
  const std::string archive = dir.File("export.zip");
  test::WriteFile(archive, "old");
  ScriptedPrompter prompter;
  TZipForm form(file, prompter);
  EXPECT_EQ(form.windowTitle(), "Zip Last Export File");
  // The scripted prompter drives the chooser: each click takes the next path from inputs and the
  // next answer for the overwrite question.
  auto* zip = form.findChild<QPushButton*>("Zip");
  prompter.inputs.push_back(archive);
  // Answering No leaves the old archive's bytes as they were and keeps Zip disabled.
  prompter.answers = {Answer::No};
  form.findChild<QPushButton*>("ChooseArchive")->click();
  EXPECT_EQ(prompter.LastText(), "Overwrite Existing File: " + archive + "?");
  EXPECT_FALSE(zip->isEnabled());
  EXPECT_EQ(test::ReadFile(archive), "old");
  prompter.inputs.push_back(archive);
  prompter.answers = {Answer::Yes};
  form.findChild<QPushButton*>("ChooseArchive")->click();
  ASSERT_TRUE(zip->isEnabled());
  form.findChild<QCheckBox*>("Password")->setChecked(true);
  // Replaces the password dialog with a function that returns "pw", so no real dialog opens.
  form.ask_password = [] { return std::optional<std::string>("pw"); };
  zip->click();
  EXPECT_EQ(prompter.LastText(), archive + " saved successfully.");
  int error = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr);
  // Reads entry 0 with the password "pw"; its contents must equal the 10 bytes of the exported
  // file.
  zip_file_t* f = zip_fopen_index_encrypted(z, 0, 0, "pw");
  ASSERT_NE(f, nullptr);
  // The buffer is zero-filled and larger than the 10 bytes read, so it stays null-terminated for
  // the string comparison.
  char buf[64] = {};
  EXPECT_EQ(zip_fread(f, buf, sizeof buf), 10);
  EXPECT_EQ(std::string(buf), "a,b\r\n1,2\r\n");
  zip_fclose(f);
  // zip_discard closes the read-only archive without writing anything back.
  zip_discard(z);
}

}  // namespace
}  // namespace qz
