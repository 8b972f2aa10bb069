#include "buildgrid/forms/build_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/completion_sound.h"
#include "buildgrid/forms/build_grid_model.h"
#include "buildgrid/forms/grid_dialogs.h"
#include "generation/generation_error.h"
#include "generation/value_generator.h"
#include "platform/forms/progress_window.h"
#include "platform/scripted_prompter.h"
#include "support/shortcut_owners.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Writes Start, Start + 1, ... (negative Starts give red cells).
class CountGenerator : public ValueGenerator {
 public:
  bool Begin(const FormatRule& rule, std::int64_t) override {
    next_ = StrToInt64(rule.start);
    return true;
  }
  void Next(std::string& out) override { out = std::to_string(next_++); }

 private:
  std::int64_t next_ = 0;
};

class BuildWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (auto type : {TSelectTypez::Integers, TSelectTypez::Mixed})
      TheGeneratorRegistry().Register(
          type, [](const GenerationContext&) { return std::make_unique<CountGenerator>(); });
  }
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
    env.profile = &profile;
    env.store = &store;
    env.prompter = &prompter;
    env.history_path = dir.File("VKFR.ini");
  }
  std::unique_ptr<TBuildingForm> Open(int rows) {
    auto w = std::make_unique<TBuildingForm>(env, rows);
    w->StartFill();
    return w;
  }
  test::TempDir dir;
  DataProfile profile;
  BuildStore store;
  ScriptedPrompter prompter;
  BuildWindowEnv env;
};

TEST_F(BuildWindowTest, FillsTheGridAndLeavesTheClipboardAlone) {
  QApplication::clipboard()->setText("copied before");
  auto w = Open(20);
  EXPECT_EQ(QApplication::clipboard()->text(), "copied before");
  EXPECT_TRUE(w->Action("Paste")->isEnabled());  // the clipboard holds text
  EXPECT_TRUE(w->Filled());
  EXPECT_TRUE(prompter.shown.empty());
  auto* model = w->Model();
  EXPECT_EQ(model->rowCount(), 20);
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Beta");
  EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), "-2");
  EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
            QColor(Qt::red));
  EXPECT_FALSE(model->data(model->index(2, 0), Qt::ForegroundRole).isValid());  // "0"
  EXPECT_EQ(model->data(model->index(19, 1), Qt::DisplayRole).toString(), "119");
  for (const char* name : {"ExportText", "WordExport", "ExcelExport", "SqlExport"})
    EXPECT_TRUE(w->Action(name)->isEnabled()) << name;
  // Editing a cell writes the store.
  model->setData(model->index(4, 2), "edited", Qt::EditRole);
  EXPECT_EQ(store.CellText(3, 5), "edited");
  // Closing empties every cell of the build.
  w->close();
  EXPECT_EQ(store.CellText(2, 20), "");
  EXPECT_EQ(store.ColumnsInUse(), 0);
}

TEST_F(BuildWindowTest, CommandStatesFollowTheSelection) {
  auto w = Open(10);
  EXPECT_FALSE(w->Action("Copy")->isEnabled());
  EXPECT_FALSE(w->Action("Sort")->isEnabled());
  EXPECT_TRUE(w->Action("SelectAll")->isEnabled());
  w->SelectCells({1, 1, 2, 5});
  EXPECT_TRUE(w->Action("Copy")->isEnabled());
  EXPECT_TRUE(w->Action("Sort")->isEnabled());
  EXPECT_TRUE(w->Action("Shuffle")->isEnabled());
  EXPECT_TRUE(w->Action("RandomChart")->isEnabled());  // Integers
  EXPECT_FALSE(w->Action("TrimFields")->isEnabled());
  w->SelectCells({3, 3, 2, 5});  // Mixed: trim, no chart
  EXPECT_TRUE(w->Action("TrimFields")->isEnabled());
  EXPECT_FALSE(w->Action("RandomChart")->isEnabled());
  w->SelectCells({1, 2, 2, 5});  // two numeric columns
  EXPECT_FALSE(w->Action("Sort")->isEnabled());
  EXPECT_FALSE(w->Action("Shuffle")->isEnabled());
  EXPECT_TRUE(w->Action("Copy")->isEnabled());
  w->SelectCells({1, 1, 3, 3});  // one row only
  EXPECT_FALSE(w->Action("Copy")->isEnabled());
  w->Action("UnselectAll")->setEnabled(true);
  w->Action("UnselectAll")->trigger();
  EXPECT_FALSE(w->Action("UnselectAll")->isEnabled());
  EXPECT_TRUE(w->Action("SelectAll")->isEnabled());
  w->SetCurrentCell(2, 7);
  EXPECT_EQ(w->Panel(0)->text(), "C:2 R:7");
  EXPECT_TRUE(w->Action("Find")->isEnabled());
  EXPECT_TRUE(w->Action("Replace")->isEnabled());
}

TEST_F(BuildWindowTest, CopyCutAndPasteThroughTheClipboard) {
  env.settings.clip_ex = ClipDelimiter::Comma;
  env.settings.copy_titles = true;
  profile.SetCell(Col::Name, 3, "Gam,ma");
  auto w = Open(4);
  w->SelectCells({2, 3, 1, 2});
  w->CopySelection(false);
  EXPECT_EQ(QApplication::clipboard()->text(), "Beta,\"Gam,ma\"\r\n100,1000\r\n101,1001\r\n");
  w->CopySelection(true);
  EXPECT_EQ(store.CellText(2, 1), "");
  EXPECT_EQ(store.CellText(3, 2), "");
  EXPECT_EQ(store.CellText(3, 3), "1002");
  // Paste two lines of three fields at column 2, row 3: what falls outside the grid is dropped.
  QApplication::clipboard()->setText("a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
  w->SelectCells({2, 2, 3, 3});
  w->PasteClipboard();
  EXPECT_EQ(store.CellText(2, 3), "a");
  EXPECT_EQ(store.CellText(3, 4), "e");
  EXPECT_EQ(store.CellText(4, 3), "");
  EXPECT_EQ(store.CellText(2, 5), "");
  // Without a selection nothing is pasted.
  w->Grid()->clearSelection();
  w->PasteClipboard();
  EXPECT_EQ(prompter.LastText(), "Incorrect paste column and row");
}

// Where the rows are records (here the first column belongs to a database table), the column
// sort warns first and No leaves the grid as it was; "Sort rows by this column" moves whole
// rows by the selected column's values.
TEST_F(BuildWindowTest, SortRowsKeepsRecordsWholeAndColumnSortWarnsFirst) {
  profile.SetCell(Col::Id, 1, "O");
  auto w = Open(6);
  auto row = [&](int r) {
    return std::string(store.CellText(1, r)) + "," + std::string(store.CellText(2, r)) + "," +
           std::string(store.CellText(3, r));
  };
  ASSERT_EQ(row(1), "-2,100,1000");
  w->SelectCells({2, 2, 1, 6});
  EXPECT_TRUE(w->Action("SortRows")->isEnabled());
  EXPECT_EQ(w->Action("SortRows")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(w->Action("Sort")->shortcut(), QKeySequence("Ctrl+S"));

  prompter.answers = {Answer::No};
  QTimer guard;  // a sort dialog opened after No would be a fault: close it
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  guard.start(50);
  w->Action("Sort")->trigger();
  guard.stop();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
  EXPECT_NE(prompter.LastText().find("Sort this column alone?"), std::string::npos);
  EXPECT_EQ(row(1), "-2,100,1000");

  prompter.shown.clear();
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->findChild<QListWidget*>("SortOrder")->setCurrentRow(1);  // Z - A, High - Low
    d->findChild<QPushButton*>("OK")->click();
  });
  w->Action("SortRows")->trigger();
  EXPECT_TRUE(prompter.shown.empty());
  for (int r = 1; r <= 6; ++r)
    EXPECT_EQ(row(r), std::to_string(4 - r) + "," + std::to_string(106 - r) + "," +
                          std::to_string(1006 - r));
}

TEST_F(BuildWindowTest, SortShuffleTrimFindAndReplace) {
  auto w = Open(6);
  w->SelectCells({2, 2, 1, 6});
  w->SortSelection(true, std::nullopt);
  EXPECT_EQ(store.CellText(2, 1), "105");
  EXPECT_EQ(store.CellText(2, 6), "100");
  w->ShuffleSelection();
  EXPECT_NE(store.CellText(2, 1), "105");
  w->SelectCells({3, 3, 1, 3});
  w->TrimSelection(2);
  EXPECT_EQ(store.CellText(3, 1), "10");
  EXPECT_EQ(store.CellText(3, 4), "1003");
  EXPECT_EQ(profile.Text(Col::Width, 3), "2");
  // Find moves the current cell; Replace with "&All" replaces the match under the cursor too.
  TheSearchFlags() = SearchFlags{};
  TheSearchFlags().ChooseExactCase();
  TheSearchFlags().ChooseGlobal();
  w->SetCurrentCell(3, 1);
  w->Find("1004");
  EXPECT_EQ(w->CurrentRow(), 5);
  TheSearchFlags().ChooseContains();
  TheSearchFlags().prompt = false;
  prompter.choices = {4};
  w->SetCurrentCell(3, 1);
  w->Replace("100", "X");
  EXPECT_EQ(store.CellText(3, 4), "X3");
  EXPECT_EQ(store.CellText(3, 1), "10");  // trimmed, no match
}

TEST_F(BuildWindowTest, CancelDuringTheFirstColumnKeepsItAndAsksAboutTheLog) {
  bool log_shown = false;
  env.show_error_log = [&] { log_shown = true; };
  prompter.answers = {Answer::Yes, Answer::Ok, Answer::Yes};  // stop, stopped, view log
  TBuildingForm w(env, 100000);
  QTimer::singleShot(0, &w,
                     [&] { w.ProgressWindow()->findChild<QPushButton*>("Cancel")->click(); });
  w.StartFill();
  ASSERT_EQ(prompter.shown.size(), 3u);
  EXPECT_EQ(prompter.shown[0].text, "Stop Quintara?");
  EXPECT_EQ(prompter.shown[1].text, "An error has occurred,\r\nVK has stopped creating data");
  EXPECT_EQ(prompter.shown[2].text, "View error message?");
  EXPECT_TRUE(log_shown);
  EXPECT_EQ(store.CellText(1, 100000), "99997");
  EXPECT_EQ(store.CellText(2, 1), "");
  EXPECT_FALSE(w.ProgressWindow()->isVisible());
  EXPECT_TRUE(w.Action("ExportText")->isEnabled());
}

TEST_F(BuildWindowTest, AdjustColumnsSamplesEveryTenthRowAboveAThousand) {
  auto w = Open(1001);
  std::string wide(60, 'W');
  store.SetCellText(1, 12, wide);  // not sampled: rows 1, 11, 21, ...
  w->AdjustColumns();
  int narrow = w->Grid()->columnWidth(0);
  store.SetCellText(1, 11, wide);
  w->AdjustColumns();
  EXPECT_GT(w->Grid()->columnWidth(0), narrow + 100);
  // Character advances summed: within rounding of the shaped text's width.
  EXPECT_NEAR(w->Grid()->columnWidth(0),
              w->Grid()->fontMetrics().horizontalAdvance(QString(60, 'W')) + 20, 20);
}

TEST(GridDialogsTest, SortDialogAsksForTheDateOrder) {
  ScriptedPrompter prompter;
  TSortOrderForm dialog(SortAs::Date, false, prompter);
  EXPECT_FALSE(dialog.findChild<QListWidget*>("SortBy")->isEnabled());
  dialog.show();
  dialog.accept();
  EXPECT_EQ(prompter.LastText(), "Sort by Day or Month?");
  EXPECT_TRUE(dialog.isVisible());  // kept open
  dialog.findChild<QListWidget*>("SortAs")->setCurrentRow(static_cast<int>(SortAs::Text));
  dialog.findChild<QListWidget*>("SortOrder")->setCurrentRow(1);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Choice().descending);

  TSortOrderForm dated(SortAs::Date, true, prompter);
  dated.findChild<QListWidget*>("SortBy")->setCurrentRow(1);
  EXPECT_EQ(dated.Choice().date_order, DateOrder::MDY);
}

TEST(GridDialogsTest, TrimDialogOkNeedsYes) {
  TTrimForm dialog("Field", 10);
  auto* ok = dialog.findChild<QPushButton*>("OK");
  EXPECT_FALSE(ok->isEnabled());
  dialog.findChild<QRadioButton*>("Yes")->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.NewWidth(), 10);
}

TEST(GridDialogsTest, ReplaceDialogListsKeepTheTextsUsedFirst) {
  SearchFlags flags;
  TReplaceForm dialog({"old", "older"}, {"new"}, "Col", flags);
  EXPECT_TRUE(flags.prompt);
  EXPECT_TRUE(flags.global);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("ReplaceAll")->isEnabled());
  EXPECT_EQ(dialog.FindText(), "old");
  EXPECT_EQ(dialog.FindList(), (std::vector<std::string>{"old", "older"}));
}

TEST(GridDialogsTest, DirectionAndScopeChoicesSetTheSharedFlags) {
  struct Case {
    const char* button;
    bool down, global;
  } find_cases[] = {{"Up", false, true},
                    {"FromCursor", false, false},
                    {"Down", true, false},
                    {"Global", true, true}},
    replace_cases[] = {{"Backward", false, true},
                       {"FromCursor", false, false},
                       {"Forward", true, false},
                       {"Global", true, true}};
  SearchFlags flags;
  TAdvFind find("x", flags);
  int range_changes = 0;
  QObject::connect(&find, &TAdvFind::RangeChanged, [&] { ++range_changes; });
  for (const auto& c : find_cases) {
    find.findChild<QRadioButton*>(c.button)->click();
    EXPECT_EQ(flags.down, c.down) << c.button;
    EXPECT_EQ(flags.global, c.global) << c.button;
  }
  EXPECT_EQ(range_changes, 4);
  TReplaceForm replace({"old"}, {"new"}, "Col", flags);
  for (const auto& c : replace_cases) {
    replace.findChild<QRadioButton*>(c.button)->click();
    EXPECT_EQ(flags.down, c.down) << c.button;
    EXPECT_EQ(flags.global, c.global) << c.button;
  }
  EXPECT_TRUE(replace.findChild<QPushButton*>("ReplaceAll")->isEnabled());
  if (QByteArray dir = qgetenv("QZ_SHOTS"); !dir.isEmpty()) {
    find.grab().save(dir + "/find.png");
    replace.grab().save(dir + "/replace.png");
  }
}

// The Settings and View entries open their windows over the build window.
TEST_F(BuildWindowTest, SettingsAndMemoryEntriesOpenTheirWindows) {
  std::vector<std::pair<std::string, QWidget*>> opened;
  env.open_settings_overview = [&](QWidget* p) { opened.emplace_back("overview", p); };
  env.open_options = [&](QWidget* p) { opened.emplace_back("options", p); };
  env.show_memory = [&](QWidget* p) { opened.emplace_back("memory", p); };
  auto w = Open(3);
  w->Action("AllSettings")->trigger();
  w->Action("Options")->trigger();
  w->Action("SystemMemory")->trigger();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], (std::pair<std::string, QWidget*>{"overview", w.get()}));
  EXPECT_EQ(opened[1], (std::pair<std::string, QWidget*>{"options", w.get()}));
  EXPECT_EQ(opened[2], (std::pair<std::string, QWidget*>{"memory", w.get()}));
}

// After the fill the chosen sound is handed to the first installed player without waiting.
TEST_F(BuildWindowTest, CompletionSoundPlaysThroughTheSystemPlayer) {
  const std::string wav = dir.File("done.wav");
  test::WriteFile(wav, "RIFF");
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  CompletionSound& sound = TheCompletionSound();
  sound.SetFinder([](const std::string& p) { return p == "aplay" ? "/usr/bin/aplay" : ""; });
  sound.SetStarter([&](const std::string& p, const std::vector<std::string>& args) {
    started.emplace_back(p, args);
    return true;
  });
  env.settings.sound_file = wav;
  auto w = Open(2);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, "/usr/bin/aplay");
  EXPECT_EQ(started[0].second, std::vector<std::string>{wav});

  env.settings.sound_file.clear();  // no sound chosen: nothing starts
  Open(2);
  EXPECT_EQ(started.size(), 1u);
  sound.SetFinder({});
  sound.SetStarter({});
}

TEST_F(BuildWindowTest, MinimisingTheWindowMinimisesTheApplication) {
  QWidget main_window;
  main_window.show();
  env.main_window = &main_window;
  auto w = Open(5);
  w->show();
  ASSERT_FALSE(main_window.isMinimized());
  w->showMinimized();
  QApplication::processEvents();
  EXPECT_TRUE(main_window.isMinimized());
}

// Ctrl+C and Ctrl+V typed in the grid run the window's Copy and Paste, not the grid's own
// one-cell copy: the whole selection goes to the clipboard and comes back from it.
TEST_F(BuildWindowTest, CopyAndPasteKeysTypedInTheGridUseTheSelection) {
  env.settings.clip_ex = ClipDelimiter::Tab;
  env.settings.copy_titles = false;
  auto w = Open(4);
  w->show();
  w->Grid()->setFocus();
  w->SelectCells({2, 3, 1, 2});
  QTest::keyClick(w->Grid(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "100\t1000\r\n101\t1001\r\n");
  w->SelectCells({2, 2, 3, 3});
  QTest::keyClick(w->Grid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(store.CellText(2, 3), "100");
  EXPECT_EQ(store.CellText(3, 3), "1000");
  EXPECT_EQ(store.CellText(2, 4), "101");
  EXPECT_EQ(store.CellText(3, 4), "1001");
}

// Once the fill is over and the progress window gone, the keys go to the grid again: the
// build window is the active window with the grid focused.
TEST_F(BuildWindowTest, TheGridTakesTheKeysAfterTheFill) {
  auto w = std::make_unique<TBuildingForm>(env, 5);
  w->show();
  QApplication::setActiveWindow(w.get());
  w->StartFill();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), w.get());
  EXPECT_EQ(QApplication::focusWidget(), w->Grid());
}

TEST_F(BuildWindowTest, EscapeKeepsTheWindowAndItsGrid) {
  auto w = Open(5);
  w->show();
  w->Grid()->setFocus();
  QTest::keyClick(w->Grid(), Qt::Key_Escape);
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Rejected);  // never set by a rejection
  EXPECT_EQ(store.CellText(2, 5), "104");
  // Exit still closes the window and empties the grid.
  w->Action("Exit")->trigger();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(store.CellText(2, 5), "");
}

// Answers the Replace dialog through its controls: wild cards, global scope, the find and
// replace texts, OK.
void AnswerReplaceDialog(const QString& find, const QString& replacement) {
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<TReplaceForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* wild = dialog->findChild<QCheckBox*>("WildCards");
    if (!wild->isChecked()) wild->click();
    dialog->findChild<QRadioButton*>("Global")->click();  // OK opens once a choice is made
    dialog->findChild<QComboBox*>("FindText")->setEditText(find);
    dialog->findChild<QComboBox*>("ReplaceText")->setEditText(replacement);
    dialog->findChild<QPushButton*>("OK")->click();
  });
}

TEST_F(BuildWindowTest, ReplaceAllInTheConfirmationReplacesTheRestWithoutAsking) {
  auto w = Open(6);  // Beta holds 100 ... 105
  w->show();
  TheSearchFlags() = SearchFlags{};
  w->SetCurrentCell(2, 1);
  struct Case {
    std::deque<int> choices;  // the answers to "Confirm": 1 Yes, 2 No, 3 Cancel, 4 All
    std::vector<std::string> cells;
    std::size_t questions;
  } cases[] = {
      {{2, 4}, {"100", "X1", "X2", "X3", "X4", "X5"}, 2},            // No, then All for the rest
      {{4}, {"X0", "X1", "X2", "X3", "X4", "X5"}, 1},                // All at once
      {{2, 2, 1, 3}, {"100", "101", "X2", "103", "104", "105"}, 4},  // each asked, then Cancel
  };
  for (const auto& c : cases) {
    for (int r = 1; r <= 6; ++r) store.SetCellText(2, r, std::to_string(99 + r));
    prompter.shown.clear();
    prompter.choices = c.choices;
    w->SetCurrentCell(2, 1);
    AnswerReplaceDialog("10*", "X");
    w->Action("Replace")->trigger();
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(store.CellText(2, r), c.cells[r - 1]) << r;
    EXPECT_EQ(prompter.shown.size(), c.questions);
    for (const auto& box : prompter.shown)
      EXPECT_EQ(box.text, "Replace this occurrence of \"10*\"?");
  }
}

// A minimised run borrows the main window's caption ("Working", "Done") and gives it back,
// file name and all, when the application is restored; restoring the application also
// brings a minimised build window back.
TEST_F(BuildWindowTest, RestoringTheApplicationRestoresTheCaptionAndTheBuildWindow) {
  QWidget main_window;
  main_window.setWindowTitle("Quintara - B.qzd");
  main_window.show();
  env.main_window = &main_window;
  env.settings.minimize = true;
  env.settings.minimize_above = 2;
  TBuildingForm w(env, 5, &main_window);
  w.show();
  w.StartFill();
  EXPECT_TRUE(main_window.isMinimized());
  EXPECT_EQ(main_window.windowTitle(), "Done");
  main_window.showNormal();
  QApplication::processEvents();
  EXPECT_EQ(main_window.windowTitle(), "Quintara - B.qzd");

  w.showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(main_window.isMinimized());
  main_window.showNormal();
  QApplication::processEvents();
  EXPECT_FALSE(w.isMinimized());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(main_window.windowTitle(), "Quintara - B.qzd");
}

// Every key has one owner: the menus keep their Alt accelerators (&File, &Search, &ClipBoard,
// &Export, &Grid, &View); the commands that shared them answer to keys of their own.
TEST_F(BuildWindowTest, EveryShortcutHasOneOwner) {
  auto w = Open(3);
  EXPECT_EQ(test::ShortcutClashes(*w), QStringList());
  struct Moved {
    const char* action;
    const char* key;
  } moved[] = {{"AllSettings", "Alt+I"}, {"ViewExport", "Alt+P"}, {"AdjustColumns", "Alt+J"}};
  for (const auto& m : moved) {
    EXPECT_EQ(w->Action(m.action)->shortcut(), QKeySequence(m.key)) << m.action;
    EXPECT_TRUE(w->Action(m.action)->statusTip().contains(QString("(%1)").arg(m.key))) << m.action;
  }
}

}  // namespace
}  // namespace qz
