// The data view on the PostgreSQL and MariaDB test servers, on a table of our own: filter,
// locate, an edit that reaches the table, a refused edit that keeps the row with the
// server's message, a new row posted through the navigator's Insert, and "&Empty...".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "database/connection_string.h"
#include "database/forms/data_view.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

class ServerDataView : public ::testing::TestWithParam<test::Server> {
 protected:
  void SetUp() override {
    try {
      db_.Open(AddPassword(GetParam().connection(), test::Password()));
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(kTable));
    db_.Execute("CREATE TABLE " + db_.Quote(kTable) +
                " (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, n INTEGER)");
    for (int i = 1; i <= 6; ++i)
      db_.Execute(
          "INSERT INTO " + db_.Quote(kTable) + " VALUES (?, ?, ?)",
          {std::to_string(i), std::string(1, static_cast<char>('a' + i - 1)), std::to_string(i)});
  }
  void TearDown() override {
    view_.reset();
    if (db_.IsOpen()) db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(kTable));
  }
  DbValue Stored(const char* column, int id) {
    return db_
        .Query("SELECT " + db_.Quote(column) + " FROM " + db_.Quote(kTable) + " WHERE id = ?",
               {std::to_string(id)})
        .rows[0][0];
  }
  const std::string kTable = "qz view 'test'";
  DbConnection db_;
  ScriptedPrompter prompter_;
  std::unique_ptr<TDataView> view_;
};

TEST_P(ServerDataView, FilterLocateEditAndEmpty) {
  view_ = std::make_unique<TDataView>(db_, kTable, 100, prompter_);
  view_->show();
  TableDataModel& m = view_->Model();
  m.FetchAll();
  ASSERT_EQ(m.rowCount(), 6);
  // Filter.
  test::Find<QLineEdit>(view_.get(), "FilterBox")->setText("n > 3");
  view_->SetFiltered(true);
  EXPECT_EQ(m.rowCount(), 3);
  view_->SetFiltered(false);
  EXPECT_EQ(m.rowCount(), 6);
  // Locate.
  view_->Grid()->setCurrentIndex(m.index(0, 1));
  test::Find<QTabWidget>(view_.get(), "Pages")->setCurrentIndex(2);
  test::Find<QLineEdit>(view_.get(), "LocateValuesBox")->setText("e");
  view_->LocateNow();
  EXPECT_EQ(view_->Panel(0), "Record Found");
  const int row = view_->Grid()->currentIndex().row();
  EXPECT_EQ(m.RowValues(row)[0], "5");
  // Edit: reaches the table.
  test::Find<QCheckBox>(view_.get(), "AllowEditingCheck")->setChecked(true);
  EXPECT_TRUE(m.setData(m.index(row, 1), QString("O'Hara"), Qt::EditRole));
  EXPECT_EQ(Stored("name", 5), "O'Hara");
  // A refused value: the server's message, the row unchanged in the grid and the table.
  EXPECT_FALSE(m.setData(m.index(row, 1), QVariant(), Qt::EditRole));
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_EQ(prompter_.shown.back().kind, MessageKind::Error);
  EXPECT_FALSE(prompter_.shown.back().text.empty());
  EXPECT_EQ(m.RowValues(row)[1], "O'Hara");
  EXPECT_EQ(Stored("name", 5), "O'Hara");
  // Empty: asks with the count, then every row goes.
  prompter_.answers.push_back(Answer::Yes);
  view_->EmptyTable();
  EXPECT_NE(prompter_.shown.back().text.find(kTable + " has 6 records."), std::string::npos);
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM " + db_.Quote(kTable)).rows[0][0], "0");
  EXPECT_EQ(m.rowCount(), 0);
}

// Insert, values typed, Post: the row reaches the server; a refused one (a key already
// taken) shows the server's message and keeps what was typed until it is mended.
TEST_P(ServerDataView, InsertedRowReachesTheServer) {
  view_ = std::make_unique<TDataView>(db_, kTable, 100, prompter_);
  view_->show();
  TableDataModel& m = view_->Model();
  auto click = [&](const char* name) { test::Find<QToolButton>(view_.get(), name)->click(); };
  view_->Grid()->setCurrentIndex(m.index(0, 0));
  click("InsertButton");
  ASSERT_EQ(m.InsertingRow(), 0);
  EXPECT_TRUE(m.setData(m.index(0, 0), QString("3"), Qt::EditRole));
  EXPECT_TRUE(m.setData(m.index(0, 1), QString("it's new"), Qt::EditRole));
  click("PostButton");
  ASSERT_FALSE(prompter_.shown.empty());
  EXPECT_EQ(prompter_.shown.back().kind, MessageKind::Error);
  EXPECT_FALSE(prompter_.shown.back().text.empty());
  EXPECT_TRUE(m.Inserting());
  EXPECT_EQ(m.RowValues(0)[1], "it's new");
  EXPECT_EQ(Stored("name", 3), "c");
  EXPECT_TRUE(m.setData(m.index(0, 0), QString("70"), Qt::EditRole));
  click("PostButton");
  EXPECT_FALSE(m.Inserting());
  EXPECT_EQ(Stored("name", 70), "it's new");
  EXPECT_EQ(Stored("n", 70), std::nullopt);
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM " + db_.Quote(kTable)).rows[0][0], "7");
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerDataView, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
