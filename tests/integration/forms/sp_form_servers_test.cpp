// The stored procedure browser on the PostgreSQL and MariaDB test servers: a procedure the
// test creates is listed, chosen, its parameter rows and source shown, and saved to a file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "database/connection_string.h"
#include "database/forms/sp_form.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Creates qz_sp_form with a single integer IN parameter in each dialect's syntax. The body uses
// CRLF line ends and holds a blank line, which the form must drop.
class ServerSpForm : public ::testing::TestWithParam<test::Server> {
 protected:
  void SetUp() override {
    try {
      db_.Open(AddPassword(GetParam().connection(), test::Password()));
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    // Dropping first clears a procedure left by an earlier run.
    db_.Execute("DROP PROCEDURE IF EXISTS qz_sp_form");
    if (GetParam().dialect == test::Dialect::PostgreSQL)
      db_.Execute(
          "CREATE PROCEDURE qz_sp_form(IN qty integer) LANGUAGE plpgsql AS $$\r\nBEGIN\r\n\r\n  "
          "PERFORM qty;\r\nEND\r\n$$");
    else
      db_.Execute("CREATE PROCEDURE qz_sp_form(IN qty INT)\r\nBEGIN\r\n\r\n  SELECT qty;\r\nEND");
  }
  void TearDown() override {
    if (db_.IsOpen()) db_.Execute("DROP PROCEDURE IF EXISTS qz_sp_form");
  }
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
};

TEST_P(ServerSpForm, ChooseShowsParametersAndSourceAndSaves) {
  // The form takes the database name, which its title shows, and the directory it saves into.
  TSPForm form(db_, prompter_, "quintara_test", dir_.Path().string());
  EXPECT_EQ(form.windowTitle(), "quintara_test Stored Procedures");
  auto* box = test::Find<QComboBox>(form, "ProceduresBox");
  ASSERT_GE(box->findText("qz_sp_form"), 0);
  box->setCurrentIndex(box->findText("qz_sp_form"));
  auto* list = test::Find<QTableWidget>(form, "ParameterList");
  // One row per parameter: column 0 is its name, 2 its type, 3 its direction and 7 shows "0".
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "Attibutes");
  EXPECT_EQ(list->item(0, 0)->text(), "qty");
  EXPECT_EQ(list->item(0, 2)->text(), "adInteger");
  EXPECT_EQ(list->item(0, 3)->text(), "Input");
  EXPECT_EQ(list->item(0, 7)->text(), "0");
  const QString source = test::Find<QPlainTextEdit>(form, "SourceBox")->toPlainText();
  EXPECT_TRUE(source.contains("qz_sp_form")) << source.toStdString();
  // The blank line written into the procedure body must be gone from the shown source.
  EXPECT_FALSE(source.contains("\n\n"));  // no blank lines
  // The queued input answers the save prompt. The form appends ".TXT" to that name and writes the
  // source with CRLF line ends.
  prompter_.inputs.push_back(dir_.File("proc"));
  form.SaveSource();
  std::string saved = test::ReadFile(dir_.File("proc.TXT"));
  EXPECT_NE(saved.find("qz_sp_form"), std::string::npos);
  EXPECT_NE(saved.find("\r\n"), std::string::npos);
}

// Each case is named after its server's label.
INSTANTIATE_TEST_SUITE_P(Servers, ServerSpForm, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
