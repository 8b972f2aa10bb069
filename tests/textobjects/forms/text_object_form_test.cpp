// The text object window: open, preview, options, load, choose columns and kinds, the checks
// on Accept, re-opening, and the automation variant.
#include "textobjects/forms/text_object_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Find;

// Each test gets a fresh TempDir holding the four-line CSV written by SetUp, and a
// ScriptedPrompter that records every message shown and every beep, and returns the queued answers
// the tests set before a prompt.
class TextObjectFormTest : public ::testing::Test {
 protected:
  // The file has CRLF endings and a title line. Row A1 quotes a field that holds the separator.
  // Row B2 holds "x" and "Y", which later fail the integer and boolean checks. Row C3 holds a byte
  // that is not valid UTF-8, which the tests expect to come back as "café".
  void SetUp() override {
    path = dir.File("stock.csv");
    test::WriteFile(path,
                    "Code,Name,Qty,Ok\r\n"
                    "A1,\"Smith, J\",12,yes\r\n"
                    "B2,Lee,x,Y\r\n"
                    "C3,\"caf\xE9\",7,No\r\n");
  }
  // A default request has data_row 0, which is raised to 1 here. The system facts pointer is null;
  // the memory test builds its form directly so that it can pass FixedSystemFacts.
  std::unique_ptr<TTObjForm> Open(TextObjectWindowRequest request = {}) {
    if (request.data_row == 0) request.data_row = 1;
    return std::make_unique<TTObjForm>(request, prompter, nullptr);
  }
  // The button is looked up by object name, and click() emits the same signals a user's click
  // would, so the form's own handlers run.
  void Click(TTObjForm& w, const char* name) { Find<QAbstractButton>(w, name)->click(); }
  // Comma, double quotes, a title line; then Load.
  void LoadCsv(TTObjForm& w) {
    // ASSERT_TRUE in a void helper ends only this helper on failure. The calling test goes on, and
    // its own assertions on the grid then fail.
    ASSERT_TRUE(w.OpenFile(path));
    Click(w, "SepComma");
    Click(w, "DelimDouble");
    Click(w, "HeaderInclude");
    // The options are set before Load because loading locks them, as LoadChooseCheckAndAccept
    // checks.
    Click(w, "Load");
  }
  test::TempDir dir;
  std::string path;
  // The tests set answers before a call that asks a question. They read beeps as a count before
  // and after a refused action.
  ScriptedPrompter prompter;
};

TEST_F(TextObjectFormTest, OpenShowsThePreviewAndEnablesTheOptions) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "TextObject Data");
  // Load stays off until a file is open and a separator, a delimiter and a header choice have all
  // been picked.
  EXPECT_FALSE(Find<QPushButton>(*w, "Load")->isEnabled());
  // A missing file makes OpenFile return false and beep once.
  EXPECT_FALSE(w->OpenFile(dir.File("none.csv")));
  EXPECT_EQ(prompter.beeps, 1);
  ASSERT_TRUE(w->OpenFile(path));
  // The preview turns CRLF into LF and holds the first three lines only; the C3 line is not in it.
  EXPECT_EQ(Find<QPlainTextEdit>(*w, "Preview")->toPlainText(),
            QString::fromUtf8("Code,Name,Qty,Ok\nA1,\"Smith, J\",12,yes\nB2,Lee,x,Y"));
  // Col and Row count from 1, while Pos counts characters from 0.
  EXPECT_EQ(w->CaretText(), "Col:1 Row:1 Pos:0");
  auto* preview = Find<QPlainTextEdit>(*w, "Preview");
  QTextCursor c = preview->textCursor();
  c.setPosition(20);  // line 2, the third character
  preview->setTextCursor(c);
  EXPECT_EQ(w->CaretText(), "Col:4 Row:2 Pos:20");
  EXPECT_FALSE(Find<QPushButton>(*w, "Accept")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(*w, "Load")->isEnabled());
  // Only the "other" separator enables its character field; going back to comma disables it again.
  Click(*w, "SepOther");
  EXPECT_TRUE(Find<QLineEdit>(*w, "SepOtherChar")->isEnabled());
  Click(*w, "SepComma");
  EXPECT_FALSE(Find<QLineEdit>(*w, "SepOtherChar")->isEnabled());
  // With no delimiter there are no quotes to strip, so StripQuotes is both disabled and unchecked.
  // Picking a quote character checks it again.
  Click(*w, "DelimNothing");
  EXPECT_FALSE(Find<QCheckBox>(*w, "StripQuotes")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(*w, "StripQuotes")->isChecked());
  Click(*w, "DelimSingle");
  EXPECT_TRUE(Find<QCheckBox>(*w, "StripQuotes")->isChecked());
  // Skipping the header line disables UseTitle; including the header enables it and checks it.
  Click(*w, "HeaderSkip");
  EXPECT_FALSE(Find<QCheckBox>(*w, "UseTitle")->isEnabled());
  Click(*w, "HeaderInclude");
  EXPECT_TRUE(Find<QCheckBox>(*w, "UseTitle")->isChecked());
  // Load is enabled once all three option groups have a choice.
  EXPECT_TRUE(Find<QPushButton>(*w, "Load")->isEnabled());
}

TEST_F(TextObjectFormTest, UtfEightFileShowsItsLettersInThePreview) {
  // The file starts with the three-byte UTF-8 byte order mark, which the expected preview does not
  // contain.
  test::WriteFile(path,
                  "\xEF\xBB\xBF"
                  "Name\r\ncaf\xC3\xA9 \xE2\x82\xAC\r\n");
  auto w = Open();
  ASSERT_TRUE(w->OpenFile(path));
  EXPECT_EQ(Find<QPlainTextEdit>(*w, "Preview")->toPlainText(), QString::fromUtf8("Name\ncafé €"));
}

TEST_F(TextObjectFormTest, MemoryChecksOnOpenAndWhileLoading) {
  std::string text = "N\r\n";
  // The file is a title line "N" followed by 250 numbered lines.
  for (int i = 0; i < 250; ++i) text += std::to_string(i) + "\r\n";
  test::WriteFile(path, text);
  FixedSystemFacts facts;
  facts.memory.total_physical = 1000;
  facts.memory.available_physical = 100;  // less than the file, and 10 % free
  TextObjectWindowRequest request;
  request.data_row = 1;
  // The form is built directly, not through Open, so that the fixed memory facts reach it.
  TTObjForm w(request, prompter, &facts);
  ASSERT_TRUE(w.OpenFile(path));
  // The warning on open gives the file's byte count, taken from text.size(), and the available
  // memory of 100.
  EXPECT_EQ(prompter.LastText(),
            "File size is greater than available memory.\r\n\r\n" + path + " size in bytes is " +
                std::to_string(text.size()) +
                "\r\nAvailable physical memory size in bytes is 100\r\n\r\nThe windows swap "
                "file may increase in size,\r\nthereby slowing the overall process.\r\n\r\n"
                "Tip: Specify the load rows value instead!");
  // After the warning the form preselects LoadSpecify. The test switches back to LoadAll so that
  // the load reads until memory runs low.
  EXPECT_TRUE(Find<QRadioButton>(w, "LoadSpecify")->isChecked());
  Click(w, "LoadAll");
  Click(w, "SepComma");
  Click(w, "DelimNothing");
  Click(w, "HeaderInclude");
  // Low memory after 100 lines: Abort keeps what was loaded.
  prompter.answers = {Answer::Abort};
  // Abort still makes LoadData return true. The 100 lines read include the title line, so 99 grid
  // rows remain.
  ASSERT_TRUE(w.LoadData());
  EXPECT_EQ(prompter.LastText(), "Not all data was loaded");
  EXPECT_EQ(Find<QTableView>(w, "Grid")->model()->rowCount(), 99);
}

TEST_F(TextObjectFormTest, SpecifyOneRowIsRefused) {
  auto w = Open();
  ASSERT_TRUE(w->OpenFile(path));
  Click(*w, "SepComma");
  Click(*w, "DelimDouble");
  Click(*w, "HeaderInclude");
  Click(*w, "LoadSpecify");
  // The default row count is refused with a message, and nothing is loaded.
  EXPECT_FALSE(w->LoadData());
  EXPECT_EQ(prompter.LastText(), "Load Rows Specify Value is probably too small");
  // The count of 3 includes the title line, so two data rows appear.
  Find<QSpinBox>(*w, "LoadCount")->setValue(3);
  EXPECT_TRUE(w->LoadData());
  EXPECT_EQ(Find<QTableView>(*w, "Grid")->model()->rowCount(), 2);
}

TEST_F(TextObjectFormTest, LoadChooseCheckAndAccept) {
  auto w = Open();
  LoadCsv(*w);
  auto* grid = Find<QTableView>(*w, "Grid");
  // The title line is not a row, so 3 data rows remain. The quoted "Smith, J" stays one field with
  // its quotes stripped.
  ASSERT_EQ(grid->model()->rowCount(), 3);
  ASSERT_EQ(grid->model()->columnCount(), 4);
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "Smith, J");
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), QString::fromUtf8("café"));
  EXPECT_FALSE(Find<QWidget>(*w, "SepComma")->isEnabled());  // options lock after loading

  // A heading click chooses the column and marks it with an arrow.
  grid->horizontalHeader()->sectionClicked(0);
  // The status names the column's heading, and the heading text gains a leading down arrow.
  EXPECT_EQ(w->StatusText(), "Adding: Code");
  EXPECT_TRUE(grid->model()
                  ->headerData(0, Qt::Horizontal)
                  .toString()
                  .startsWith(QString::fromUtf8("\u2193")));
  // Accept is enabled as soon as one column is chosen.
  EXPECT_TRUE(Find<QPushButton>(*w, "Accept")->isEnabled());
  // The value kinds of the pop-up menu act on the current column.
  grid->setCurrentIndex(grid->model()->index(0, 2));
  // The kind actions work only on a chosen column; the current cell is at zero-based column 2,
  // which is Qty.
  EXPECT_FALSE(Find<QAction>(*w, "Kind6Action")->isEnabled());  // not chosen yet
  Find<QAction>(*w, "AddColumnAction")->trigger();
  EXPECT_EQ(w->StatusText(), "Adding: Qty");
  // CellStatus shows the kind, then the 1-based column and row of the current cell: index (0, 2)
  // gives C:3 R:1.
  Find<QAction>(*w, "Kind6Action")->trigger();
  EXPECT_EQ(Find<QLabel>(*w, "CellStatus")->text(), "AsInteger  C:3 R:1");
  int beeps = prompter.beeps;
  // Adding a column that is already chosen beeps and changes nothing.
  Find<QAction>(*w, "AddColumnAction")->trigger();  // already chosen
  EXPECT_EQ(prompter.beeps, beeps + 1);
  // SetKind takes a 1-based column, so 4 is Ok. It also chooses that column, since a later click
  // on section 3 reports "Removing: Ok".
  w->SetKind(4, ValueKind::AsBoolean);

  // Qty "x" and Ok "Y" do not fit: listed, and Accept is refused.
  EXPECT_FALSE(w->AcceptObject());
  // Each error reads kind, 1-based column and 1-based data row. B2 is data row 2.
  EXPECT_EQ(w->DataErrors(), (std::vector<std::string>{"AsInteger C:3 R:2", "AsBoolean C:4 R:2"}));
  EXPECT_EQ(prompter.LastText(), path + " has errors in the source data!");
  // Selecting the second error moves the grid's current cell to it, at zero-based (row 1, column
  // 3).
  Find<QListWidget>(*w, "DataErrors")->setCurrentRow(1);
  EXPECT_EQ(grid->currentIndex().column(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 1);

  // Removing the Ok column and taking Qty as text passes.
  grid->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(w->StatusText(), "Removing: Ok");
  // Switching Qty to text removes its "x" error. With Ok removed, no error is left.
  w->SetKind(3, ValueKind::AsText);
  ASSERT_TRUE(w->AcceptObject());
  const TextObjectAcceptance& a = *w->Result();
  EXPECT_EQ(a.path, path);
  EXPECT_TRUE(a.use_title);
  // file_columns counts every column in the file, not only the chosen ones.
  EXPECT_EQ(a.file_columns, 4);
  ASSERT_EQ(a.chosen.size(), 2u);
  EXPECT_EQ(a.chosen[0].column, 1);
  // The width of 2 matches Code's two-character values, not its four-letter title.
  EXPECT_EQ(a.chosen[0].width, 2);
  EXPECT_EQ(a.chosen[0].heading, "Code");
  EXPECT_EQ(a.chosen[1].column, 3);
  EXPECT_EQ(a.chosen[1].kind, ValueKind::AsText);

  DataProfile profile;
  profile.AddRow();
  WriteTextObjectRows(profile, a);
  // After the mark come the chosen columns 1 and 3. A bar follows 3 because the file has a fourth
  // column.
  EXPECT_EQ(profile.Text(Col::Range, 1), std::string("0|0|0|1\xB6") + "1|3|");
  // Row 2 is the Qty column's row, named after its heading.
  EXPECT_EQ(profile.Text(Col::Name, 2), "Qty");
}

TEST_F(TextObjectFormTest, CtrlArrowsJumpToTheFirstAndLastColumn) {
  auto w = Open();
  LoadCsv(*w);
  auto* grid = Find<QTableView>(*w, "Grid");
  grid->setCurrentIndex(grid->model()->index(1, 1));
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
  QApplication::sendEvent(grid, &right);
  // Ctrl+Right jumps to the last column and keeps the row.
  EXPECT_EQ(grid->currentIndex().column(), 3);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
  QApplication::sendEvent(grid, &left);
  EXPECT_EQ(grid->currentIndex().column(), 0);
  // Code was never given a kind and reads AsText. R:2 is zero-based row 1 counted from 1.
  EXPECT_EQ(Find<QLabel>(*w, "CellStatus")->text(), "AsText  C:1 R:2");
}

TEST_F(TextObjectFormTest, ResetAsksAndClearsEveryColumn) {
  auto w = Open();
  LoadCsv(*w);
  // Setting a kind also chooses column 2, so the reset has something to clear.
  w->SetKind(2, ValueKind::AsDate);
  prompter.answers = {Answer::No};
  // The No answer leaves the columns as they were; the Yes below clears them all.
  w->ResetColumns();
  EXPECT_EQ(prompter.LastText(), "Reset all columns, are you sure?");
  prompter.answers = {Answer::Yes};
  w->ResetColumns();
  int beeps = prompter.beeps;
  // With nothing chosen, Accept beeps instead of showing a message.
  EXPECT_FALSE(w->AcceptObject());  // nothing chosen
  EXPECT_EQ(prompter.beeps, beeps + 1);
}

TEST_F(TextObjectFormTest, ExcessFieldsWarnAndKeepAcceptOff) {
  // Without stripping quote-aware reading still keeps "1,5" together; the third field of the
  // last line is excess.
  test::WriteFile(path, "a,b\r\n\"x\",\"1,5\"\r\nc,d,e\r\n");
  auto w = Open();
  ASSERT_TRUE(w->OpenFile(path));
  Click(*w, "SepComma");
  Click(*w, "DelimDouble");
  // With the header skipped, the first line "a,b" is read as data.
  Click(*w, "HeaderSkip");
  Click(*w, "Load");
  // rfind with position 0 checks that the last message starts with the excess-fields warning shown
  // at load.
  EXPECT_EQ(prompter.shown.back().text.rfind("After importing " + path + "\r\nthere may", 0), 0u);
  // A chosen column does not enable Accept while the load reported excess fields.
  w->ToggleColumn(1);
  EXPECT_FALSE(Find<QPushButton>(*w, "Accept")->isEnabled());
}

TEST_F(TextObjectFormTest, ReopenedObjectRestoresSettingsAndColumns) {
  TextObjectWindowRequest request;
  // The request describes a stored object. format is the file's path, range holds the options and
  // the chosen columns 2 and 3 after the mark, and columns gives each chosen column with its kind.
  request.data_row = 2;
  request.format = path;
  request.range = std::string("0|0|0|1\xB6") + "2|3|";
  request.columns = {{2, ValueKind::AsText}, {3, ValueKind::AsNumber}};
  auto w = Open(request);
  // The option radios are set from the stored range, without the test opening the file.
  EXPECT_TRUE(Find<QRadioButton>(*w, "SepComma")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*w, "DelimDouble")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*w, "HeaderInclude")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(*w, "StripQuotes")->isChecked());
  // Load works without OpenFile because the form uses the path in format.
  Click(*w, "Load");
  auto* grid = Find<QTableView>(*w, "Grid");
  EXPECT_TRUE(grid->model()
                  ->headerData(1, Qt::Horizontal)
                  .toString()
                  .startsWith(QString::fromUtf8("\u2193")));
  // Only file column 2, at header index 1, is marked. Column 1 is not in the stored range.
  EXPECT_FALSE(grid->model()
                   ->headerData(0, Qt::Horizontal)
                   .toString()
                   .startsWith(QString::fromUtf8("\u2193")));
  // Qty "x" is no number: the kind came back from the row's Id.
  EXPECT_FALSE(w->AcceptObject());
  // Only Qty's "x" fails, now as AsNumber from the request's columns.
  EXPECT_EQ(w->DataErrors(), (std::vector<std::string>{"AsNumber C:3 R:2"}));
}

TEST_F(TextObjectFormTest, AutomationTakesOneColumnAndChecksTextLength) {
  TextObjectWindowRequest request;
  // With connection_engaged, one column at most may be chosen, and text_limit caps the text
  // length.
  request.connection_engaged = true;
  request.text_limit = 3;
  auto w = Open(request);
  ASSERT_TRUE(w->OpenFile(path));
  Click(*w, "SepComma");
  Click(*w, "DelimDouble");
  Click(*w, "HeaderInclude");
  // The automation variant disables and unchecks UseTitle even after the header is included.
  EXPECT_FALSE(Find<QCheckBox>(*w, "UseTitle")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(*w, "UseTitle")->isChecked());
  Click(*w, "Load");
  w->ToggleColumn(2);
  // A second column is refused with a message, and AddColumnAction is disabled once one column is
  // chosen.
  w->ToggleColumn(3);
  EXPECT_EQ(prompter.LastText(),
            "Only 1 column is permitted per automation object!\r\n\r\neg: 1 text column = 1 "
            "field/column datatype.");
  EXPECT_FALSE(Find<QAction>(*w, "AddColumnAction")->isEnabled());
  // Column 2 holds text longer than text_limit, so Accept is refused.
  EXPECT_FALSE(w->AcceptObject());
  // "Smith, J" and "café" are longer than 3; "Lee" is not.
  EXPECT_EQ(w->DataErrors(), (std::vector<std::string>{"AsText C:2 R:1", "AsText C:2 R:3"}));
}

}  // namespace
}  // namespace qz
