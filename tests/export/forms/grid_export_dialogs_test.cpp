// The text export wizard and the SQL script dialog driven through their controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "export/forms/sql_insert_form.h"
#include "export/forms/text_exporter.h"
#include "platform/scripted_prompter.h"
#include "support/cell_typing.h"
#include "support/test_support.h"

namespace qz {
namespace {

template <typename W>
W* Find(QWidget& parent, const char* name) {
  W* w = parent.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Two columns, 6 and 4 wide, with two sample rows; main_caption ends up in the window title.
TextExportInput Input() {
  TextExportInput in;
  in.headings = {"Name", "Code"};
  in.widths = {6, 4};
  in.samples = {{"abc", "12"}, {"de", "7"}};
  in.main_caption = "Quintara";
  return in;
}

TEST(TExporterTest, PreviewFollowsSeparatorQuoteAndFixedPage) {
  ScriptedPrompter prompter;
  TExporter w(Input(), prompter);
  EXPECT_EQ(w.windowTitle(), "Text Export Quintara");
  // The default preview puts every field in double quotes, separates fields with commas and ends
  // rows with "\n".
  EXPECT_EQ(w.PreviewText(), "\"abc\",\"12\"\n\"de\",\"7\"");
  // The preview shows that SeparatedBy2 is a semicolon and DelimitedBy1 is a single quote.
  Find<QRadioButton>(w, "SeparatedBy2")->click();
  Find<QRadioButton>(w, "DelimitedBy1")->click();
  EXPECT_EQ(w.PreviewText(), "'abc';'12'\n'de';'7'");
  Find<QTabWidget>(w, "Pages")->setCurrentIndex(1);
  // The fixed page right-aligns to widths 6 and 4: "   abc" is six characters and "  12" is four.
  // Going back to page 0 restores the delimited preview.
  EXPECT_EQ(w.PreviewText(), "   abc  12\n    de   7");
  Find<QTabWidget>(w, "Pages")->setCurrentIndex(0);
  EXPECT_EQ(w.PreviewText(), "'abc';'12'\n'de';'7'");
  EXPECT_EQ(Find<QLabel>(w, "CaretPanel")->text(), "Column 1 Row 1");
}

TEST(TExporterTest, OtherQuoteRefusesReservedAndIsRequired) {
  ScriptedPrompter prompter;
  TExporter w(Input(), prompter);
  Find<QRadioButton>(w, "DelimitedBy2")->click();
  auto* other = Find<QLineEdit>(w, "OtherDelimiter");
  other->setText(";");
  // setText does not emit textEdited, so the signal is sent by hand to run the reserved-character
  // check.
  Q_EMIT other->textEdited(";");
  EXPECT_EQ(prompter.LastText(), "Can't use reserved character");
  // The refused ";" left the box empty, so Next is refused and the file panel stays hidden.
  Find<QPushButton>(w, "Next")->click();
  EXPECT_EQ(prompter.LastText(), "Other field delimiter required!");
  EXPECT_FALSE(Find<QWidget>(w, "FilePanel")->isVisibleTo(&w));
  other->setText("|");
  Q_EMIT other->textEdited("|");
  // The accepted "|" wraps each field, while the comma separator stays.
  EXPECT_EQ(w.PreviewText(), "|abc|,|12|\n|de|,|7|");
}

TEST(TExporterTest, CsvOnlyChoosesNoneAndOkGivesTheChoices) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  TExporter w(Input(), prompter);
  // "None (CSV only)" needs the CSV tick.
  Find<QRadioButton>(w, "DelimitedFields0")->click();
  EXPECT_TRUE(Find<QRadioButton>(w, "DelimitedFields1")->isChecked());
  Find<QCheckBox>(w, "CsvOnly")->setChecked(true);
  EXPECT_TRUE(Find<QRadioButton>(w, "DelimitedFields0")->isChecked());
  EXPECT_FALSE(Find<QWidget>(w, "SeparatedBy")->isEnabled());
  Find<QPushButton>(w, "Next")->click();
  // Ok stays disabled until a file is chosen, and the chosen name gets ".txt" appended.
  EXPECT_FALSE(Find<QPushButton>(w, "Ok")->isEnabled());
  prompter.inputs.push_back(dir.File("out"));
  Find<QPushButton>(w, "FileButton")->click();
  EXPECT_EQ(Find<QLineEdit>(w, "FileBox")->text().toStdString(), dir.File("out.txt"));
  ASSERT_TRUE(Find<QPushButton>(w, "Ok")->isEnabled());
  Find<QPushButton>(w, "Ok")->click();
  ASSERT_TRUE(w.Choice().has_value());
  // The choice carries no quoting, a comma separator and no fixed width.
  EXPECT_EQ(w.Choice()->settings.quoting, GridQuoting::None);
  EXPECT_EQ(w.Choice()->settings.separator, ",");
  EXPECT_FALSE(w.Choice()->settings.fixed);
  EXPECT_EQ(w.Choice()->file, dir.File("out.txt"));
}

TEST(TExporterTest, GapInFixedTableKeepsTheWizardOpen) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  TExporter w(Input(), prompter);
  w.show();
  Find<QTabWidget>(w, "Pages")->setCurrentIndex(1);
  auto* table = Find<QTableWidget>(w, "FixedTable");
  // With Name 6 wide, Code's Start of 9 leaves a gap, so Ok is refused and no choice is made.
  // Start 7 closes the gap, and Ok then returns the fixed-width choice with widths 6 and 4.
  table->item(1, 1)->setText("9");
  Find<QPushButton>(w, "Next")->click();
  prompter.inputs.push_back(dir.File("f.txt"));
  Find<QPushButton>(w, "FileButton")->click();
  Find<QPushButton>(w, "Ok")->click();
  EXPECT_EQ(prompter.LastText(), "There is a gap between Name and Code");
  EXPECT_FALSE(w.Choice().has_value());
  table->item(1, 1)->setText("7");
  Find<QPushButton>(w, "Ok")->click();
  ASSERT_TRUE(w.Choice().has_value());
  EXPECT_TRUE(w.Choice()->settings.fixed);
  EXPECT_EQ(w.Choice()->settings.widths, (std::vector<int>{6, 4}));
}

// Start and Width cells take whole numbers up to 65535 as typed; other text never reaches
// the table (it would count as 0) and a number out of range keeps the cell's number.
TEST(TExporterTest, FixedTableCellsTakeWholeNumbersOnly) {
  ScriptedPrompter prompter;
  TExporter w(Input(), prompter);
  auto* table = Find<QTableWidget>(w, "FixedTable");
  struct Case {
    const char* typed;
    const char* kept;
  };
  for (int column : {1, 2}) {
    // Each case resets the cell to "4" first. "abc" and "99999" leave it at 4, "-3" keeps only the
    // digits, and "2000000000" ends as "20000".
    for (const Case c : {Case{"12", "12"}, Case{"abc", "4"}, Case{"-3", "3"}, Case{"99999", "4"},
                         Case{"2000000000", "20000"}}) {
      table->item(1, column)->setText("4");
      EXPECT_EQ(test::TypeIntoCell(table, 1, column, c.typed), c.kept) << column << " " << c.typed;
    }
  }
}

TEST(TSQLInsertTest, OkNeedsFileTableAndBothQuotes) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  TSQLInsert d(prompter, dir.Path().string());
  EXPECT_EQ(d.windowTitle(), "Quintara Create SQL Script Text");
  auto* ok = Find<QPushButton>(d, "Ok");
  prompter.inputs.push_back(dir.File("script"));
  Find<QPushButton>(d, "FileButton")->click();
  Find<QLineEdit>(d, "TableName")->setText("people");
  Find<QRadioButton>(d, "FieldQuote2")->click();
  // Ok needs a file, a table name and both quote choices; with only the field quote chosen it
  // stays disabled.
  EXPECT_FALSE(ok->isEnabled());
  Find<QRadioButton>(d, "ValueQuote1")->click();
  EXPECT_TRUE(ok->isEnabled());
  Find<QLineEdit>(d, "Terminator")->setText(";");
  ok->click();
  ASSERT_TRUE(d.Choice().has_value());
  // ".SQL" is appended to the chosen name. FieldQuote2 gives a double quote and ValueQuote1 a
  // single quote.
  EXPECT_EQ(d.Choice()->file, dir.File("script.SQL"));
  EXPECT_EQ(d.Choice()->settings.field_quote, "\"");
  EXPECT_EQ(d.Choice()->settings.value_quote, "'");
  EXPECT_EQ(d.Choice()->settings.table, "people");
  EXPECT_EQ(d.Choice()->settings.terminator, ";");
}

}  // namespace
}  // namespace qz
