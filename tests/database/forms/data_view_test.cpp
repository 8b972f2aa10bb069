// The data view and the stored procedure browser on a real SQLite file: the cached-rows
// question, paging, the filter and locate pages with their prefills, an edit that reaches
// the table, a refused edit that keeps the row, a new row posted, refused and cancelled,
// "&Empty..." and the status panels.
#include "database/forms/data_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "database/connection_string.h"
#include "database/forms/sp_form.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

class DataViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.Open(test::SqliteDatabaseAt(dir_.File("view.db")));
    db_.Execute(
        "CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, note TEXT, pic "
        "BLOB)");
    for (int i = 1; i <= 25; ++i)
      db_.Execute("INSERT INTO people VALUES (?, ?, ?, NULL)",
                  {std::to_string(i), "P" + std::to_string(i) + (i == 7 ? "'s" : ""),
                   i % 2 ? DbValue("odd") : DbValue()});
  }
  std::unique_ptr<TDataView> Open(int cache = 10) {
    auto v = std::make_unique<TDataView>(db_, "people", cache, prompter_);
    v->show();
    return v;
  }
  std::string Name(int id) {
    return db_.Query("SELECT name FROM people WHERE id = ?", {std::to_string(id)})
        .rows[0][0]
        .value_or("NULL");
  }
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
};

TEST_F(DataViewTest, FetchesInBatchesAndShowsThePosition) {
  auto v = Open(10);
  EXPECT_EQ(v->windowTitle(), "people Data");
  EXPECT_EQ(v->Model().rowCount(), 10);
  EXPECT_EQ(v->Panel(1), "1 of 10+");
  v->Navigate(3);  // Last: every row fetched
  EXPECT_EQ(v->Model().rowCount(), 25);
  EXPECT_EQ(v->Panel(1), "25 of 25");
  v->Navigate(0);
  EXPECT_EQ(v->Panel(1), "1 of 25");
  // A NULL cell marks the third panel; the first names the field's kind.
  v->Grid()->setCurrentIndex(v->Model().index(1, 2));
  EXPECT_EQ(v->Panel(2), "[NULL]");
  EXPECT_EQ(v->Panel(0), "MemoField");
  v->Grid()->setCurrentIndex(v->Model().index(0, 1));
  EXPECT_EQ(v->Panel(2), "");
  EXPECT_EQ(v->Panel(0), "StringField");
}

TEST_F(DataViewTest, FilterPrefillFromThreeRowsOnAndFiltered) {
  auto v = Open(10);
  v->Grid()->setCurrentIndex(v->Model().index(3, 1));  // row 4: the sample comes from row 7
  test::Find<QTabWidget>(v.get(), "Pages")->setCurrentIndex(1);
  auto* box = test::Find<QLineEdit>(v.get(), "FilterBox");
  EXPECT_EQ(box->text(), "name='P7''s'");
  test::Find<QCheckBox>(v.get(), "FilteredCheck")->click();
  ASSERT_EQ(v->Model().rowCount(), 1);
  EXPECT_EQ(v->Model().RowValues(0)[0], "7");
  test::Find<QCheckBox>(v.get(), "FilteredCheck")->click();
  EXPECT_GE(v->Model().rowCount(), 10);  // every fetched row again (the grid may have fetched more)
  v->Navigate(0);
  // Find First and Find Next walk the matching rows without filtering.
  box->setText("note = 'odd' AND id > 4");
  v->FindFirst();
  EXPECT_EQ(v->Grid()->currentIndex().row(), 4);
  v->FindNext();
  EXPECT_EQ(v->Grid()->currentIndex().row(), 6);
  // The second-to-last row takes its sample from the last one.
  v->Navigate(3);
  v->Grid()->setCurrentIndex(v->Model().index(23, 0));
  test::Find<QTabWidget>(v.get(), "Pages")->setCurrentIndex(0);
  test::Find<QTabWidget>(v.get(), "Pages")->setCurrentIndex(1);
  EXPECT_EQ(box->text(), "id=25");
}

TEST_F(DataViewTest, LocateByFieldAndValues) {
  auto v = Open(5);
  v->Grid()->setCurrentIndex(v->Model().index(0, 0));
  test::Find<QTabWidget>(v.get(), "Pages")->setCurrentIndex(2);
  auto* fields = test::Find<QComboBox>(v.get(), "LocateFieldsBox");
  EXPECT_EQ(fields->count(), 4);
  EXPECT_EQ(fields->itemText(0), "id");  // sorted
  EXPECT_EQ(fields->currentText(), "id");
  EXPECT_EQ(test::Find<QLineEdit>(v.get(), "LocateValuesBox")->text(), "4");
  fields->setCurrentText("name");
  test::Find<QLineEdit>(v.get(), "LocateValuesBox")->setText("P2");
  test::Find<QPushButton>(v.get(), "LocateButton")->click();
  EXPECT_EQ(v->Panel(0), "Record Found");
  EXPECT_EQ(v->Grid()->currentIndex().row(), 1);
  test::Find<QCheckBox>(v.get(), "PartialKeyCheck")->setChecked(true);
  test::Find<QLineEdit>(v.get(), "LocateValuesBox")->setText("P1");
  v->LocateNow();
  EXPECT_EQ(v->Grid()->currentIndex().row(), 0);
  test::Find<QLineEdit>(v.get(), "LocateValuesBox")->setText("Q");
  v->LocateNow();
  EXPECT_EQ(v->Panel(0), "Not found");
  fields->setCurrentText("note");
  test::Find<QCheckBox>(v.get(), "NullValueCheck")->setChecked(true);
  EXPECT_FALSE(test::Find<QLineEdit>(v.get(), "LocateValuesBox")->isEnabled());
  v->LocateNow();
  EXPECT_EQ(v->Grid()->currentIndex().row(), 1);
}

TEST_F(DataViewTest, EditReachesTheTableAndARefusedOneKeepsTheRow) {
  auto v = Open(10);
  TableDataModel& m = v->Model();
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);  // "Allow grid editing" is off
  test::Find<QCheckBox>(v.get(), "AllowEditingCheck")->setChecked(true);
  ASSERT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.setData(m.index(2, 1), QString("Zed'; DROP TABLE people; --"), Qt::EditRole));
  EXPECT_EQ(Name(3), "Zed'; DROP TABLE people; --");
  v->Grid()->setCurrentIndex(m.index(2, 1));
  EXPECT_EQ(v->Panel(0), "Orignal Value: P3");
  // NOT NULL refuses: the server's message, the old value in the grid and the table.
  EXPECT_FALSE(m.setData(m.index(4, 1), QVariant(), Qt::EditRole));
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_NE(prompter_.shown.back().text.find("NOT NULL"), std::string::npos)
      << prompter_.shown.back().text;
  EXPECT_EQ(m.RowValues(4)[1], "P5");
  EXPECT_EQ(Name(5), "P5");
  // The filter groups: the last edit is the affected row, the refused one conflicts.
  test::Find<QRadioButton>(v.get(), "AffectedRadio")->click();
  ASSERT_EQ(m.rowCount(), 1);
  EXPECT_EQ(m.RowValues(0)[0], "3");
  test::Find<QRadioButton>(v.get(), "ConflictingRadio")->click();
  ASSERT_EQ(m.rowCount(), 1);
  EXPECT_EQ(m.RowValues(0)[0], "5");
  test::Find<QRadioButton>(v.get(), "FetchedRadio")->click();
  EXPECT_EQ(m.rowCount(), 10);
}

// The navigator's Insert: a new row before the current one, typed in the grid's editor and
// the model, written by Post only; a refused row keeps its values and is posted once
// mended; Cancel drops a new row without a trace.
TEST_F(DataViewTest, InsertPostsANewRowAndCancelDropsIt) {
  auto v = Open(30);
  TableDataModel& m = v->Model();
  auto count = [this] { return db_.Query("SELECT COUNT(*) FROM people").rows[0][0]; };
  auto click = [&](const char* name) { test::Find<QToolButton>(v.get(), name)->click(); };
  ASSERT_TRUE(test::Find<QToolButton>(v.get(), "InsertButton")->isEnabled());
  v->Grid()->setCurrentIndex(m.index(2, 1));
  click("InsertButton");
  ASSERT_EQ(m.rowCount(), 26);
  EXPECT_EQ(m.InsertingRow(), 2);
  EXPECT_EQ(m.RowValues(3)[0], "3");  // the current row moved down one
  EXPECT_EQ(m.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "*");
  // The editor is open in the first column; typing goes there ("Allow grid editing" is off).
  QModelIndex at = v->Grid()->currentIndex();
  EXPECT_EQ(at.row(), 2);
  EXPECT_EQ(at.column(), 0);
  auto* editor = qobject_cast<QLineEdit*>(v->Grid()->indexWidget(at));
  ASSERT_NE(editor, nullptr);
  editor->setText("30");
  EXPECT_TRUE(m.flags(m.index(2, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.flags(m.index(3, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.setData(m.index(2, 1), QString("New'; DROP TABLE people; --"), Qt::EditRole));
  EXPECT_EQ(count(), "25");  // nothing is written before Post
  click("PostButton");
  EXPECT_FALSE(m.Inserting());
  EXPECT_EQ(count(), "26");
  EXPECT_EQ(Name(30), "New'; DROP TABLE people; --");
  EXPECT_EQ(m.RowValues(2)[0], "30");
  EXPECT_EQ(m.RowValues(2)[2], std::nullopt);  // untouched: the column's default
  EXPECT_EQ(m.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);

  // Refused (name is NOT NULL): the server's message, the row kept as typed.
  v->Grid()->setCurrentIndex(m.index(0, 0));
  click("InsertButton");
  ASSERT_EQ(m.InsertingRow(), 0);
  EXPECT_TRUE(m.setData(m.index(0, 0), QString("31"), Qt::EditRole));
  EXPECT_TRUE(m.setData(m.index(0, 2), QString("kept"), Qt::EditRole));
  click("PostButton");
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_EQ(prompter_.shown.back().kind, MessageKind::Error);
  EXPECT_NE(prompter_.shown.back().text.find("NOT NULL"), std::string::npos)
      << prompter_.shown.back().text;
  EXPECT_TRUE(m.Inserting());
  EXPECT_EQ(m.RowValues(0)[0], "31");
  EXPECT_EQ(m.RowValues(0)[2], "kept");
  EXPECT_EQ(count(), "26");
  EXPECT_TRUE(m.setData(m.index(0, 1), QString("Mended"), Qt::EditRole));
  click("PostButton");
  EXPECT_FALSE(m.Inserting());
  EXPECT_EQ(Name(31), "Mended");

  // Cancel drops a new row: the grid and the table as before.
  const int rows = m.rowCount();
  const DbValue fourth = m.RowValues(4)[0];
  v->Grid()->setCurrentIndex(m.index(4, 0));
  click("InsertButton");
  EXPECT_TRUE(m.setData(m.index(4, 0), QString("40"), Qt::EditRole));
  EXPECT_TRUE(m.setData(m.index(4, 1), QString("Gone"), Qt::EditRole));
  click("CancelButton");
  EXPECT_FALSE(m.Inserting());
  EXPECT_EQ(m.rowCount(), rows);
  EXPECT_EQ(m.RowValues(4)[0], fourth);
  EXPECT_EQ(count(), "27");
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM people WHERE id = 40").rows[0][0], "0");

  // Leaving a new row posts it, as closing the view does.
  v->Grid()->setCurrentIndex(m.index(1, 0));
  click("InsertButton");
  EXPECT_TRUE(m.setData(m.index(1, 0), QString("41"), Qt::EditRole));
  EXPECT_TRUE(m.setData(m.index(1, 1), QString("Moved"), Qt::EditRole));
  v->Grid()->setCurrentIndex(m.index(5, 0));
  EXPECT_EQ(Name(41), "Moved");
  click("InsertButton");
  EXPECT_TRUE(m.setData(m.index(5, 0), QString("42"), Qt::EditRole));
  EXPECT_TRUE(m.setData(m.index(5, 1), QString("Closed"), Qt::EditRole));
  v->accept();
  EXPECT_EQ(Name(42), "Closed");
  EXPECT_EQ(count(), "29");
  // Refresh posts a new row too; a refused one stays in the grid as typed.
  v->Grid()->setCurrentIndex(m.index(0, 0));
  click("InsertButton");
  EXPECT_TRUE(m.setData(m.index(0, 0), QString("43"), Qt::EditRole));
  click("RefreshButton");
  EXPECT_TRUE(m.Inserting());
  EXPECT_EQ(m.RowValues(0)[0], "43");
  EXPECT_TRUE(m.setData(m.index(0, 1), QString("Refreshed"), Qt::EditRole));
  click("RefreshButton");
  EXPECT_FALSE(m.Inserting());
  EXPECT_EQ(Name(43), "Refreshed");
  EXPECT_EQ(count(), "30");
}

TEST_F(DataViewTest, DeleteAsksAndEmptyShowsTheCount) {
  auto v = Open(30);
  prompter_.answers.push_back(Answer::Yes);
  v->Grid()->setCurrentIndex(v->Model().index(0, 0));
  v->Navigate(5);
  EXPECT_EQ(prompter_.shown.back().text, "Delete record?");
  EXPECT_EQ(v->Model().rowCount(), 24);
  prompter_.answers.push_back(Answer::No);
  v->EmptyTable();
  EXPECT_EQ(prompter_.shown.back().text,
            "Empty (delete) all records from people, are you sure?\r\n\r\npeople has 24 records.");
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM people").rows[0][0], "24");
  prompter_.answers.push_back(Answer::Yes);
  v->EmptyTable();
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM people").rows[0][0], "0");
  EXPECT_EQ(v->Model().rowCount(), 0);
  EXPECT_EQ(v->Panel(2), "[EMPTY]");
}

TEST_F(DataViewTest, CachedRowsAnswers) {
  int cache = 100;
  auto close_view = [] {
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<TDataView*>(QApplication::activeModalWidget())) d->accept();
    });
  };
  prompter_.answers.push_back(Answer::Yes);
  prompter_.inputs.push_back(std::string("1001"));
  close_view();
  EXPECT_TRUE(ShowDataView(nullptr, db_, "people", prompter_, cache));
  EXPECT_EQ(cache, 100);
  prompter_.answers.push_back(Answer::Yes);
  prompter_.inputs.push_back(std::string("20"));
  close_view();
  EXPECT_TRUE(ShowDataView(nullptr, db_, "people", prompter_, cache));
  EXPECT_EQ(cache, 20);
  prompter_.answers.push_back(Answer::Yes);
  prompter_.inputs.push_back(std::string("ten"));
  EXPECT_FALSE(ShowDataView(nullptr, db_, "people", prompter_, cache));
  EXPECT_EQ(prompter_.shown.back().text, "'ten' is not a valid integer value");
  prompter_.answers.push_back(Answer::No);
  EXPECT_FALSE(ShowDataView(nullptr, db_, "no_such_table", prompter_, cache));
}

TEST_F(DataViewTest, ProcedureBrowserOnAServerWithoutProcedures) {
  TSPForm form(db_, prompter_, "view.db", dir_.Path().string());
  EXPECT_EQ(form.windowTitle(), "view.db Stored Procedures");
  EXPECT_EQ(form.ProcedureCount(), 0);
  EXPECT_FALSE(test::Find<QComboBox>(form, "ProceduresBox")->isEnabled());
}

}  // namespace
}  // namespace qz
