// The spreadsheet and document export dialogs through their controls.
#include "export/forms/office_forms.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <cstdlib>

#include "export/export_test_support.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

#ifndef QUINTARA_TEST_SOURCE_DIR
// Without the build's definition, the script path is relative to the working folder.
#define QUINTARA_TEST_SOURCE_DIR "."
#endif

namespace qz {
namespace {

void TypeColumn(QWidget& w, const QString& text) {
  // setText does not emit textEdited, so the signal is sent by hand to run the column check.
  auto* column = w.findChild<QLineEdit*>("Column");
  column->setText(text);
  Q_EMIT column->textEdited(text);
}

TEST(TSSFormTest, ColumnRuleSlownessQuestionAndExport) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  std::optional<ExcelChoice> ran;
  std::string viewed;
  // The callback stands in for the real export: it records the choice and reports 501 rows.
  TSSForm form(3, 501, prompter, dir.Path().string(), [&](const ExcelChoice& c) {
    ran = c;
    return OfficeResult{501, ""};
  });
  form.view = [&](const std::string& f) { viewed = f; };
  auto* exp = form.findChild<QPushButton*>("Export");
  // Export stays disabled until a document choice and a file are both made.
  EXPECT_FALSE(exp->isEnabled());
  form.findChild<QRadioButton*>("Document0")->click();
  prompter.inputs.push_back(dir.File("book"));
  form.findChild<QPushButton*>("FileButton")->click();
  EXPECT_TRUE(exp->isEnabled());
  // "iw" is past the 256-column limit, so a message is shown and the box is set to "IV", column
  // 256.
  TypeColumn(form, "iw");
  EXPECT_EQ(prompter.LastText(), "Column range to large, max column = 256");
  EXPECT_EQ(form.findChild<QLineEdit*>("Column")->text(), "IV");
  // "AA" is column 27, since A to Z are 1 to 26; tab index 1 becomes sheet 2.
  TypeColumn(form, "AA");
  form.findChild<QTabBar*>("Sheets")->setCurrentIndex(1);
  form.findChild<QSpinBox*>("Row")->setValue(4);
  // No to the slowness question: nothing runs.
  prompter.answers = {Answer::No};
  // Answering No to the slowness question stops the export, and the callback is never called.
  exp->click();
  EXPECT_EQ(prompter.LastText(),
            "Exporting large amounts of data to Excel can be slow, do you want to continue?");
  EXPECT_FALSE(ran);
  prompter.answers = {Answer::Yes};
  exp->click();
  ASSERT_TRUE(ran);
  // ".xlsx" is appended. After the run the view hook gets the file, Cancel reads Close and Export
  // is disabled.
  EXPECT_EQ(ran->file, dir.File("book.xlsx"));
  EXPECT_EQ(ran->target.sheet, 2);
  EXPECT_EQ(ran->target.column, 27);
  EXPECT_EQ(ran->target.row, 4);
  EXPECT_EQ(viewed, dir.File("book.xlsx"));
  EXPECT_EQ(form.findChild<QPushButton*>("Cancel")->text(), "Close");
  EXPECT_FALSE(exp->isEnabled());
}

TEST(TSSFormTest, ColumnsLeftOutAreWarnedAbout) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  // The third OfficeResult value marks data left out, which the form reports after the export;
  // view is cleared so that no viewer is called.
  TSSForm form(3, 10, prompter, dir.Path().string(), [](const ExcelChoice&) {
    return OfficeResult{10, "", true};
  });
  form.view = nullptr;
  form.findChild<QRadioButton*>("Document0")->click();
  prompter.inputs.push_back(dir.File("book"));
  form.findChild<QPushButton*>("FileButton")->click();
  TypeColumn(form, "IV");
  form.findChild<QPushButton*>("Export")->click();
  EXPECT_EQ(prompter.LastText(), "Not all data was exported!");
}

// A second "&Export" of the same dialog goes into the workbook and worksheet of the first:
// the first export's cells stay beside the second's.
TEST(TSSFormTest, ASecondExportAddsToTheFirstOnesWorksheet) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  DataProfile profile;
  test::Fill(profile, {test::Field("Name", "Characters", "x")});
  BuildStore store;
  store.SetCellText(1, 1, "one");
  store.SetCellText(1, 2, "two");
  const auto columns = ExportColumns(profile);
  SilentProgress progress;
  TSSForm form(1, 2, prompter, dir.Path().string(), [&](const ExcelChoice& c) {
    // The callback writes a new workbook until open_existing is set, as it is for the second
    // export, and then updates the existing one.
    return c.open_existing ? UpdateGridXlsx(store, columns, 2, c.file, c.target, progress)
                           : WriteGridXlsx(store, columns, 2, c.file, c.target, progress);
  });
  form.view = nullptr;
  form.findChild<QRadioButton*>("Document0")->click();
  prompter.inputs.push_back(dir.File("book"));
  form.findChild<QPushButton*>("FileButton")->click();
  auto* exp = form.findChild<QPushButton*>("Export");
  // The first export writes at the default column, A, and the second at C; typing C must enable
  // Export again.
  exp->click();
  TypeColumn(form, "C");
  ASSERT_TRUE(exp->isEnabled());
  exp->click();
  const std::string out = dir.File("cells.txt");
  // Needs /usr/bin/python3 and the read_cells.py script, which prints sheet 1's cells one per
  // line; its errors are discarded.
  ASSERT_EQ(
      std::system(("/usr/bin/python3 " QUINTARA_TEST_SOURCE_DIR "/export/data/read_cells.py " +
                   dir.File("book.xlsx") + " 1 > " + out + " 2>/dev/null")
                      .c_str()),
      0);
  // Both exports' cells are present in row order, so the second export did not replace the first.
  EXPECT_EQ(test::ReadFile(out), "A1 s one\nC1 s one\nA2 s two\nC2 s two\n");
}

TEST(TWPExportFormTest, MailMergeChoicesAndMissingOpenFile) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  std::optional<WordChoice> ran;
  TWPExportForm form(3, 10, prompter, dir.Path().string(), [&](const WordChoice& c) {
    ran = c;
    return OfficeResult{10, ""};
  });
  form.view = nullptr;
  // Choosing mail merge forces the first separator and disables that group, while Orientation
  // stays enabled.
  form.findChild<QRadioButton*>("ExportFor1")->click();
  EXPECT_TRUE(form.findChild<QRadioButton*>("SeparatedBy0")->isChecked());
  EXPECT_FALSE(form.findChild<QGroupBox*>("SeparatedBy")->isEnabled());
  EXPECT_TRUE(form.findChild<QGroupBox*>("Orientation")->isEnabled());
  form.findChild<QRadioButton*>("Orientation1")->click();
  form.findChild<QRadioButton*>("Document1")->click();
  prompter.inputs.push_back(dir.File("missing.docx"));
  form.findChild<QPushButton*>("FileButton")->click();
  // Document1 opens an existing file, so a missing one is refused with a message and no export
  // runs.
  form.findChild<QPushButton*>("Export")->click();
  EXPECT_EQ(prompter.LastText(), dir.File("missing.docx") + " file not found.");
  EXPECT_FALSE(ran);
  form.findChild<QRadioButton*>("Document0")->click();
  prompter.inputs.push_back(dir.File("merge"));
  form.findChild<QPushButton*>("FileButton")->click();
  form.findChild<QPushButton*>("Export")->click();
  ASSERT_TRUE(ran);
  // Orientation1 gave landscape, and the forced separator is a tab; ".docx" is appended to the new
  // file's name.
  EXPECT_EQ(ran->options.layout, WordLayout::MailMerge);
  EXPECT_TRUE(ran->options.landscape);
  EXPECT_EQ(ran->options.separator, "\t");
  EXPECT_EQ(ran->kind_name, "Mail Merge");
  EXPECT_EQ(ran->file, dir.File("merge.docx"));
}

}  // namespace
}  // namespace qz
