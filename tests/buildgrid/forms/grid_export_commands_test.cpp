// The build window's text and SQL exports from its entries: the wizard answered through its
// controls, the file's bytes, the view and CRC entries, and a file that cannot be created.
#include "buildgrid/forms/grid_export_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "buildgrid/forms/build_window.h"
#include "export/forms/direct_io.h"
#include "export/forms/view_file.h"
#include "generation/generation_error.h"
#include "generation/value_generator.h"
#include "platform/error_log.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Counts up from each rule's Start, one value per call, so the exported grid has known contents;
// SetUpTestSuite registers it for the two types the fixture's profile uses.
class CountGenerator : public ValueGenerator {
 public:
  // Reads Start with StrToInt64 and always succeeds; the second argument is ignored.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    next_ = StrToInt64(rule.start);
    return true;
  }
  // Writes the current value and then steps it by one, so Start "-2" gives -2, -1 and 0 over the
  // three rows.
  void Next(std::string& out) override { out = std::to_string(next_++); }

 private:
  std::int64_t next_ = 0;
};

// Runs `steps` on the modal dialog that the next event loop shows.
void OnNextDialog(std::function<void(QWidget&)> steps) {
  // The timer is queued before the action is triggered and fires inside the event loop of the
  // modal dialog the action opens, which is why activeModalWidget finds that dialog.
  QTimer::singleShot(0, [steps] {
    QWidget* w = QApplication::activeModalWidget();
    // A failed ASSERT here only leaves the lambda, so the steps are skipped and the test is marked
    // failed.
    ASSERT_NE(w, nullptr);
    steps(*w);
  });
}

// Looks the button up by object name among all descendants of w; a missing name fails the test and
// reports the name, and click() emits clicked as a user press would.
void Click(QWidget& w, const char* name) {
  auto* b = w.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  b->click();
}

class GridExportCommandsTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the registry entries it adds serve every test below.
  static void SetUpTestSuite() {
    for (auto type : {TSelectTypez::Integers, TSelectTypez::Mixed})
      TheGeneratorRegistry().Register(
          type, [](const GenerationContext&) { return std::make_unique<CountGenerator>(); });
  }
  // Three rows named Alpha, Beta and Gamma start at -2, 100 and 1000; row 3 is Mixed, which the
  // exports quote, while the two Integers rows are written bare.
  void SetUp() override {
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    const char* starts[] = {"-2", "100", "1000"};
    profile.SetRowCount(3);
    for (int r = 1; r <= 3; ++r) {
      profile.SetCell(Col::Id, r, "G");
      profile.SetCell(Col::Name, r, names[r - 1]);
      profile.SetCell(Col::Type, r, r == 3 ? "Mixed" : "Integers");
      profile.SetCell(Col::Start, r, starts[r - 1]);
      profile.SetCell(Col::Width, r, "6");
    }
    // env holds pointers to fixture members, which must outlive window; window is declared last,
    // so it is destroyed first.
    env.profile = &profile;
    env.store = &store;
    env.prompter = &prompter;
    // Keeps the history file inside the test's temporary directory.
    env.history_path = dir.File("VKFR.ini");
    window = std::make_unique<TBuildingForm>(env, 3);
    // Fills the grid before any test body runs, so every export below sees the three rows of
    // counted values.
    window->StartFill();
  }
  // The text export with the wizard's default choices into file.
  void ExportText(const std::string& file) {
    // The queued input is the answer the prompter gives when the wizard's file button asks for a
    // name.
    prompter.inputs.push_back(file);
    // Only Next, FileButton and Ok are pressed, so every other wizard choice keeps its default.
    OnNextDialog([](QWidget& w) {
      Click(w, "Next");
      Click(w, "FileButton");
      Click(w, "Ok");
    });
    // trigger returns only after Ok closes the modal dialog, so the file is complete when
    // ExportText returns.
    window->Action("ExportText")->trigger();
  }
  test::TempDir dir;
  DataProfile profile;
  BuildStore store;
  ScriptedPrompter prompter;
  BuildWindowEnv env;
  std::unique_ptr<TBuildingForm> window;
};

TEST_F(GridExportCommandsTest, TextExportWritesTheGridAndOffersViewAndCrc) {
  const std::string file = dir.File("grid.txt");
  // Crc stays disabled until an export has written a file.
  EXPECT_FALSE(window->Action("Crc")->isEnabled());
  ExportText(file);
  // The header names are quoted, lines end in CRLF, the integer columns are bare and the Mixed
  // column is quoted; each column counts up from its Start.
  EXPECT_EQ(test::ReadFile(file),
            "\"Alpha\",\"Beta\",\"Gamma\"\r\n-2,100,\"1000\"\r\n-1,101,\"1001\"\r\n"
            "0,102,\"1002\"\r\n");
  EXPECT_TRUE(window->Action("Crc")->isEnabled());
  EXPECT_TRUE(window->Action("ViewExport")->isEnabled());
  EXPECT_EQ(TheGridExportState().last_file, file);
  EXPECT_EQ(LastExportFile(), file);
  // Cleared so that the size check below sees only what Crc shows.
  prompter.shown.clear();
  window->Action("Crc")->trigger();
  ASSERT_EQ(prompter.shown.size(), 1u);  // the CRC goes to the input box, no error
  EXPECT_EQ(prompter.shown[0].text, "CRC Value is");
  // The CRC is shown with the exported file's path as its caption.
  EXPECT_EQ(prompter.shown[0].caption, file);
}

TEST_F(GridExportCommandsTest, FileThatCannotBeCreatedKeepsViewAndCrcDisabled) {
  // Cleared so that exactly one new line can be checked.
  TheErrorLog().Clear();
  // A file under /proc cannot be created, so the export fails after the wizard has been answered.
  ExportText("/proc/no-such-export.txt");
  EXPECT_FALSE(window->Action("Crc")->isEnabled());
  EXPECT_FALSE(window->Action("ViewExport")->isEnabled());
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.back().kind, MessageKind::Error);
  ASSERT_EQ(TheErrorLog().Lines().size(), 1u);
  // rfind(prefix, 0) == 0 checks that the line begins with the prefix.
  EXPECT_EQ(TheErrorLog().Lines()[0].rfind("Error in Saving to file conversion ", 0), 0u);
}

TEST_F(GridExportCommandsTest, SqlScriptFromTheDialog) {
  const std::string file = dir.File("grid.sql");
  prompter.inputs.push_back(file);
  // FileButton takes the queued name; table "t", field quote choice 0 and value quote choice 1
  // give bare field names and single-quoted text values, and ";" ends each statement.
  OnNextDialog([](QWidget& w) {
    Click(w, "FileButton");
    w.findChild<QLineEdit*>("TableName")->setText("t");
    Click(w, "FieldQuote0");
    Click(w, "ValueQuote1");
    w.findChild<QLineEdit*>("Terminator")->setText(";");
    Click(w, "Ok");
  });
  window->Action("SqlExport")->trigger();
  // Each row becomes an INSERT line and a VALUES line, each ending in CRLF; only the Mixed value
  // is quoted.
  EXPECT_EQ(test::ReadFile(file),
            "INSERT INTO t (Alpha,Beta,Gamma)\r\nVALUES(-2,100,'1000');\r\n"
            "INSERT INTO t (Alpha,Beta,Gamma)\r\nVALUES(-1,101,'1001');\r\n"
            "INSERT INTO t (Alpha,Beta,Gamma)\r\nVALUES(0,102,'1002');\r\n");
  EXPECT_EQ(TheGridExportState().last_file, file);
  EXPECT_TRUE(window->Action("Crc")->isEnabled());
}

// A finished export says what it wrote where and how long it took, in the window's status bar
// and in the log, once per run.
TEST_F(GridExportCommandsTest, ExportsEndWithTheirResultInTheStatusBarAndTheLog) {
  TheErrorLog().Clear();
  const std::string file = dir.File("grid.txt");
  ExportText(file);
  const std::string head = "3 rows written to " + file + " in ";
  // Panel 2 of the status bar holds the result; the time varies, so only the start and the " s"
  // ending are checked.
  const std::string shown = window->Panel(2)->text().toStdString();
  EXPECT_EQ(shown.rfind(head, 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 2), " s");
  ASSERT_EQ(TheErrorLog().Lines().size(), 1u);
  // The log receives the same text, once.
  EXPECT_EQ(TheErrorLog().Lines()[0], shown);
}

// With no program for the file's type, "View Export File" opens the file in the program's own
// editor instead of failing with "Cannot open".
TEST_F(GridExportCommandsTest, ViewExportFallsBackToTheEditor) {
  const std::string file = dir.File("grid.txt");
  ExportText(file);
  // The opener is saved, swapped for one that always fails, and put back right after the trigger
  // so later tests get the saved one.
  DesktopFileOpener desktop = TheDesktopFileOpener();
  TheDesktopFileOpener() = [](const std::string&) { return false; };
  prompter.shown.clear();
  QString title, text;
  OnNextDialog([&](QWidget& w) {
    title = w.windowTitle();
    if (auto* editor = w.findChild<QPlainTextEdit*>("Editor")) text = editor->toPlainText();
    // Rejecting closes the editor, which lets trigger return.
    static_cast<QDialog&>(w).reject();
  });
  window->Action("ViewExport")->trigger();
  TheDesktopFileOpener() = desktop;
  EXPECT_EQ(title.toStdString(), "Search & Replace " + file);
  // The editor's plain text has "\n" where the file has CRLF.
  EXPECT_TRUE(text.startsWith("\"Alpha\",\"Beta\",\"Gamma\"\n-2,100,")) << text.toStdString();
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace qz
