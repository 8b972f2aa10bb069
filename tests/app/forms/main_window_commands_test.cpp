/*
 * Tests the commands of the main window TVKV2, run against a real DataProfile, a settings file in
 * a temporary directory and a ScriptedPrompter that records every message box. Each test queues
 * the prompter's answers and typed inputs, in the order the window will ask for them, before the
 * command that asks. It then checks the window caption, the profile cells, the enabled state of
 * child widgets found by objectName, and the prompter's shown list. Rows and Col values are
 * 1-based in the profile and 0-based in the grid model, so the helpers convert between the two.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/forms/main_window.h"
#include "app/forms/profile_grid_model.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/completeness.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Members initialize in declaration order. dir must come before settings, whose path comes from
// dir.File. Destruction runs in reverse, so window, which was built over *profile, goes before the
// profile.
struct MainWindowCommands : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<DataProfile> profile = std::make_unique<DataProfile>();
  SettingsStore settings{dir.File("settings.conf")};
  ScriptedPrompter prompter;
  std::unique_ptr<TVKV2> window;

  // A new window for each test, wired to the prompter and the store before any command, so its
  // questions and its recent-file list go through them.
  void SetUp() override {
    window = std::make_unique<TVKV2>(*profile);
    window->SetPrompter(&prompter);
    window->SetSettingsStore(&settings);
  }
  void TearDown() override {
    profile->SetModified(false);  // no save question while the window goes away
  }
  // Looks up a child by objectName. A missing name is recorded as a failure naming it, and the
  // null pointer is still returned.
  template <typename T>
  T* Find(const char* name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // AddNamed adds a row through the window and then takes the new row count as that row's 1-based
  // number; the first call returns 1. It sets Name and Type directly in the profile, so Reload is
  // needed for the grid to show them.
  int AddNamed(const std::string& name, const std::string& type) {
    window->AddRow();
    int row = profile->RowCount();
    profile->SetCell(Col::Name, row, name);
    profile->SetCell(Col::Type, row, type);
    window->GridModel()->Reload();
    return row;
  }
  // Converts the 1-based display row and Col to a 0-based model index. For example, SelectRow(2,
  // Col::Format) selects model row 1, column Format-1.
  void SelectRow(int display_row, Col col = Col::Name) {
    window->ProfileGrid()->setCurrentIndex(
        window->GridModel()->index(display_row - 1, static_cast<int>(col) - 1));
  }
};

TEST_F(MainWindowCommands, SaveAsReopenAndNewFollowTheFile) {
  AddNamed("CustomerID", "Integers");
  AddNamed("Joined", "Dates");
  EXPECT_TRUE(Find<QAction>("SaveAction")->isEnabled());
  std::string path = dir.File("Customers");
  prompter.inputs = {path};
  // The typed path has no extension, so the saved path gets ".qzd" appended. The caption shows
  // only the file name, and Save is disabled again because the profile is no longer modified.
  ASSERT_TRUE(window->SaveProfileAs());
  EXPECT_EQ(window->windowTitle(), "Quintara - Customers.qzd");
  EXPECT_EQ(window->SavePath(), path + ".qzd");
  EXPECT_FALSE(profile->Modified());
  EXPECT_FALSE(Find<QAction>("SaveAction")->isEnabled());
  ASSERT_EQ(window->RecentPaths().size(), 1u);
  EXPECT_EQ(settings.ReadText("Software\\Bellvane\\Quintara\\Settings\\Recent Files", "File1"),
            path + ".qzd");

  window->NewProfile();
  EXPECT_EQ(profile->RowCount(), 0);
  EXPECT_EQ(window->windowTitle(), "Quintara");
  EXPECT_FALSE(Find<QSpinBox>("MakeCount")->isEnabled());
  EXPECT_FALSE(Find<QAction>("NewAction")->isEnabled());
  EXPECT_TRUE(window->SavePath().empty());

  // A new window reads the recent list from the store and reopens the file.
  TVKV2 again(*profile);
  // `again` shares *profile with window and reads the recent list from the same store file.
  // Loading through it replaces the rows that both windows show.
  again.SetPrompter(&prompter);
  again.SetSettingsStore(&settings);
  ASSERT_EQ(again.RecentPaths().size(), 1u);
  ASSERT_TRUE(again.LoadProfile(again.RecentPaths()[0], LoadOrigin::Reopen));
  EXPECT_EQ(profile->RowCount(), 2);
  EXPECT_EQ(profile->Text(Col::Name, 2), "Joined");
  EXPECT_EQ(again.SavePath(), path + ".qzd");
  EXPECT_TRUE(again.findChild<QSpinBox*>("MakeCount")->isEnabled());
}

// File names are the file system's bytes (UTF-8 here): the caption and the recent list show
// them as the user typed them.
TEST_F(MainWindowCommands, NonAsciiFileNamesShowAsTyped) {
  AddNamed("CustomerID", "Integers");
  // The path is passed as raw bytes. The caption is compared with fromUtf8 of the same bytes,
  // which holds when the file system stores names as UTF-8.
  const std::string path = dir.File("Kunden M\xC3\xBCller");
  prompter.inputs = {path};
  ASSERT_TRUE(window->SaveProfileAs());
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Quintara - Kunden M\xC3\xBCller.qzd"));
  auto* reopen = window->findChild<QMenu*>("ReopenMenu");
  ASSERT_NE(reopen, nullptr);
  ASSERT_FALSE(reopen->actions().isEmpty());
  // The Reopen menu entry shows the full path, not only the file name.
  EXPECT_EQ(reopen->actions().first()->text(), QString::fromUtf8(path + ".qzd"));
}

// A failed open shows one box: the message, and below it the failure's own text.
TEST_F(MainWindowCommands, FailedLoadKeepsTheProfileAndItsUnsavedState) {
  AddNamed("Kept", "Bits");
  test::WriteFile(dir.File("bad.qzd"), "not a profile");
  // AddNamed left the profile modified, so every load first asks whether to save. shown[0] is that
  // question and shown[1] the error.
  prompter.answers = {Answer::No};  // do not save first
  EXPECT_FALSE(window->LoadProfile(dir.File("bad.qzd"), LoadOrigin::Open));
  ASSERT_EQ(prompter.shown.size(), 2u);
  // The error box has a fixed header, a blank line made by \r\n\r\n, and then the cause the loader
  // reported.
  EXPECT_EQ(prompter.shown[1].text,
            "Error reading data profile.\r\n\r\n\"" + dir.File("bad.qzd") +
                "\" is not a readable data profile: an item is damaged or the file ends early.");
  EXPECT_EQ(prompter.shown[1].kind, MessageKind::Error);
  prompter.shown.clear();
  prompter.answers = {Answer::No};
  EXPECT_FALSE(window->LoadProfile(dir.File("missing.qzd"), LoadOrigin::Open));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].text, "Error reading data profile.\r\n\r\nCannot read file \"" +
                                        dir.File("missing.qzd") + "\". No such file or directory");
  // After both failed loads, the row, its text and the modified flag are unchanged.
  EXPECT_EQ(profile->RowCount(), 1);
  EXPECT_EQ(profile->Text(Col::Name, 1), "Kept");
  EXPECT_TRUE(profile->Modified());
}

TEST_F(MainWindowCommands, UnreadableFilesShowTheirReasonAndKeepTheProfile) {
  AddNamed("Kept", "Bits");
  // A directory with the profile extension and a device file each fail with their own cause text.
  std::filesystem::create_directory(dir.File("folder.qzd"));
  struct Case {
    std::string path, cause;
  } cases[] = {
      {dir.File("folder.qzd"),
       "Cannot read file \"" + dir.File("folder.qzd") + "\". Is a directory"},
      {"/dev/zero", "Cannot read file \"/dev/zero\". Not a regular file"},
  };
  for (const auto& c : cases) {
    prompter.shown.clear();
    prompter.answers = {Answer::No};  // do not save first
    EXPECT_FALSE(window->LoadProfile(c.path, LoadOrigin::Open)) << c.path;
    ASSERT_EQ(prompter.shown.size(), 2u) << c.path;
    EXPECT_EQ(prompter.shown.back().text, "Error reading data profile.\r\n\r\n" + c.cause);
    EXPECT_EQ(profile->RowCount(), 1);
    EXPECT_EQ(profile->Text(Col::Name, 1), "Kept");
  }
}

TEST_F(MainWindowCommands, ReopenOfAnEntryThatBecameAFolderKeepsTheProfile) {
  AddNamed("Kept", "Bits");
  std::string path = dir.File("Gone.qzd");
  prompter.inputs = {path};
  ASSERT_TRUE(window->SaveProfileAs());
  // The saved file is replaced by a directory of the same name. Reopen then asks the save question
  // first, fails, and keeps the row edited after the save.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  AddNamed("Edited", "Bits");
  prompter.shown.clear();
  prompter.answers = {Answer::No};
  EXPECT_FALSE(window->LoadProfile(window->RecentPaths()[0], LoadOrigin::Reopen));
  EXPECT_EQ(prompter.shown.front().text, "Save the current Profile?");
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown.back().text.rfind("Error reading data profile.", 0), 0u);
  EXPECT_EQ(profile->RowCount(), 2);
  EXPECT_EQ(profile->Text(Col::Name, 2), "Edited");
}

TEST_F(MainWindowCommands, FailedSaveOnCloseKeepsTheWindowOpen) {
  AddNamed("Amount", "Integers");
  window->show();
  // Answers are used in order: Yes to the save question on close, then No to the question that
  // follows the Save As path in a missing folder. The save fails, so close() returns false.
  prompter.answers = {Answer::Yes};
  prompter.inputs = {dir.File("no/such/folder/x.qzd")};
  prompter.answers.push_back(Answer::No);  // do not create the folder
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(profile->Modified());
  EXPECT_EQ(prompter.shown.front().text, "Save the current Profile?");
}

TEST_F(MainWindowCommands, DroppedFiles) {
  AddNamed("A", "Bits");
  ASSERT_TRUE(SaveProfileFile(dir.File("p.QZD"), *profile, nullptr));
  // A .txt drop gives one message naming the path and one beep. The second drop loads a profile
  // with an upper-case extension, and the caption keeps the name's case.
  window->HandleDroppedFiles({dir.File("list.txt")});
  EXPECT_EQ(prompter.LastText(), dir.File("list.txt") + " is an unrecognized file format!");
  EXPECT_EQ(prompter.beeps, 1);
  prompter.answers = {Answer::No};  // do not save the current profile
  window->HandleDroppedFiles({dir.File("p.QZD"), dir.File("list.txt")});
  EXPECT_EQ(window->windowTitle(), "Quintara - p.QZD");
  EXPECT_EQ(window->SavePath(), dir.File("p.QZD"));  // Save writes the dropped file
}

// After Open of A, a profile loaded from B (dropped, named on the command line) is saved to
// B: the caption, the recent list and the save path all name B, and A keeps its bytes.
TEST_F(MainWindowCommands, SaveWritesTheFileTheProfileCameFrom) {
  // Both cases run in the same fixture window. A is opened through OpenAction, B is then loaded
  // the case's way, and Save must write B. A's bytes are taken first to show it was not rewritten.
  struct Case {
    const char* how;
    std::function<void(TVKV2&, const std::string&)> load;
  } cases[] = {
      {"drop", [](TVKV2& w, const std::string& p) { w.HandleDroppedFiles({p}); }},
      {"command line", [](TVKV2& w, const std::string& p) { w.HandleCommandLine({p}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // a and b are used only to write the two files; the window works on the fixture's profile.
    DataProfile a, b;
    a.AddRow();
    a.SetCell(Col::Name, 1, "FromA");
    b.AddRow();
    b.SetCell(Col::Name, 1, "FromB");
    ASSERT_TRUE(SaveProfileFile(dir.File("A.qzd"), a, nullptr));
    ASSERT_TRUE(SaveProfileFile(dir.File("B.qzd"), b, nullptr));
    const std::string a_bytes = test::ReadFile(dir.File("A.qzd"));
    prompter.inputs = {dir.File("A.qzd")};
    Find<QAction>("OpenAction")->trigger();
    ASSERT_EQ(profile->Text(Col::Name, 1), "FromA");
    c.load(*window, dir.File("B.qzd"));
    ASSERT_EQ(profile->Text(Col::Name, 1), "FromB");
    EXPECT_EQ(window->windowTitle(), "Quintara - B.qzd");
    EXPECT_EQ(window->RecentPaths().front(), dir.File("B.qzd"));
    AddNamed("Added", "Bits");
    Find<QAction>("SaveAction")->trigger();
    EXPECT_EQ(test::ReadFile(dir.File("A.qzd")), a_bytes);
    DataProfile saved;
    ASSERT_TRUE(LoadProfileFile(dir.File("B.qzd"), saved, nullptr));
    ASSERT_EQ(saved.RowCount(), 2);
    EXPECT_EQ(saved.Text(Col::Name, 1), "FromB");
    EXPECT_EQ(saved.Text(Col::Name, 2), "Added");
  }
}

// A red completeness mark follows its row: deleting a marked row takes its marks along, and
// deleting a row above a marked one leaves the mark on the marked row.
TEST_F(MainWindowCommands, CompletenessMarksFollowTheirRows) {
  // Reads the Format cell's BackgroundRole from the model. A cell with no brush counts as not red.
  auto format_red = [&](int display_row) {
    QAbstractItemModel* m = window->ProfileGrid()->model();
    QVariant v =
        m->data(m->index(display_row - 1, static_cast<int>(Col::Format) - 1), Qt::BackgroundRole);
    return v.isValid() && v.value<QBrush>().color() == QColor(Qt::red);
  };
  // Fills Format, Width and Done for a row; each case then blanks the Format of one row so that
  // only that row is expected to be red.
  auto complete = [&](int row) {
    profile->SetCell(Col::Format, row, "0");
    profile->SetCell(Col::Width, row, "5");
    profile->SetCell(Col::Done, row, kDoneChecked);
  };
  struct Case {
    int incomplete;  // the row without a format
    int deleted;
    std::vector<bool> red_after;  // Format cells of the rows left, top to bottom
  } cases[] = {
      {1, 1, {false, false}},  // the marked row goes; the row moving up stays white
      {2, 1, {true, false}},   // a row above goes; the mark moves up with its row
      {2, 3, {false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deleted);
    // Marks are cleared along with the rows, so that one case's red cells do not carry into the
    // next.
    profile->Clear();
    window->GridModel()->ClearMarks();
    for (const char* n : {"First", "Second", "Third"}) complete(AddNamed(n, "Integers"));
    profile->SetCell(Col::Format, c.incomplete, ProfileCell());
    ProfileCompleteness(*profile, RegionalChars{}, TheCellMarks());
    window->GridModel()->Reload();
    ASSERT_TRUE(format_red(c.incomplete));
    SelectRow(c.deleted);
    // Deleting a row asks for confirmation first; Yes lets it go ahead.
    prompter.answers = {Answer::Yes};
    Find<QAction>("DeleteRowAction")->trigger();
    ASSERT_EQ(profile->RowCount(), 2);
    // For example, in case {2, 1} "Second" is the incomplete row and "First" is deleted. "Second"
    // moves to display row 1 and keeps its mark, giving {true, false}.
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(format_red(r), c.red_after[r - 1]) << r;
  }
}

// Esc (or the close box) on "Save the current Profile?" at exit cancels the exit.
TEST_F(MainWindowCommands, ClosingTheSaveQuestionWithoutAnAnswerCancelsTheExit) {
  AddNamed("Amount", "Integers");
  window->show();
  int closings = 0;
  QObject::connect(window.get(), &TVKV2::Closing, [&] { ++closings; });
  // A dismissed box leaves the window visible and modified, emits no Closing, and shows exactly
  // one box.
  prompter.answers = {Answer::Cancel};  // what a dismissed Yes/No box answers
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(profile->Modified());
  EXPECT_EQ(closings, 0);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Save the current Profile?");
  // No still closes without saving.
  prompter.answers = {Answer::No};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(closings, 1);
}

TEST_F(MainWindowCommands, FormatButtonWritesTheDialogResult) {
  int opened = 0;
  RegisterBuiltinFormatDialogs();  // so the stand-in below is not replaced by the real dialog
  RegisterFormatDialog(
      TSelectTypez::Logical,
      [&opened](QWidget*, const FormatDialogRequest& request) -> std::optional<FormatDialogResult> {
        ++opened;
        EXPECT_EQ(request.name, "Flag");
        FormatDialogResult r;
        r.rule = {"Yes/No", "Rand", "", "", ""};
        r.width = "3";
        return r;
      });
  int row = AddNamed("Flag", "Logical");
  int other = AddNamed("Flip", "Masks");  // no dialog for Masks yet
  profile->SetModified(false);
  // Row is marked red beforehand, so the test can see that an accepted result clears the mark.
  window->GridModel()->SetMarked(row, Col::Format, true);
  // The first field of the result's rule becomes the Format text and its width becomes the Width
  // text. Done is checked and the profile is marked modified.
  window->OpenFormatDialog(row);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(profile->Text(Col::Format, row), "Yes/No");
  EXPECT_EQ(profile->Text(Col::Width, row), "3");
  EXPECT_EQ(profile->Cell(Col::Done, row).Int(), kDoneChecked);
  EXPECT_TRUE(profile->Modified());
  EXPECT_FALSE(window->GridModel()->IsMarked(row, Col::Format));
  // Masks has no registered dialog, so Done stays kDoneNot.
  window->OpenFormatDialog(other);
  EXPECT_EQ(profile->Cell(Col::Done, other).Int(), kDoneNot);
  // An empty function leaves Logical with no runner. The next test registers the built-in dialogs
  // again before relying on them.
  RegisterFormatDialog(TSelectTypez::Logical, {});
}

// A type whose format dialog is not built says so instead of doing nothing.
TEST_F(MainWindowCommands, FormatButtonOfAnUnbuiltDialogSaysSo) {
  // The built-ins are registered first so that every other type has its dialog; removing Logical
  // afterwards sends its button down the "not available" path.
  RegisterBuiltinFormatDialogs();
  // Every type has its window now; one taken away stands for a build without it.
  RegisterFormatDialog(TSelectTypez::Logical, {});
  for (const char* type : {"Logical"}) {
    SCOPED_TRACE(type);
    int row = AddNamed(std::string("F") + type, type);
    prompter.shown.clear();
    window->OpenFormatDialog(row);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.LastText(),
              std::string("The ") + type + " format dialog is not available in this build.");
    EXPECT_EQ(profile->Cell(Col::Done, row).Int(), kDoneNot);
  }
}

// After every successful load Save As is enabled; after Open of a profile with rows "Check
// all" too, until the row count changes.
TEST_F(MainWindowCommands, LoadEnablesCheckAllAndSaveAs) {
  AddNamed("A", "Bits");
  AddNamed("B", "Bits");
  ASSERT_TRUE(SaveProfileFile(dir.File("two.qzd"), *profile, nullptr));
  DataProfile empty;
  ASSERT_TRUE(SaveProfileFile(dir.File("none.qzd"), empty, nullptr));
  profile->SetModified(false);
  // The modified flag is cleared first so that starting a new profile asks nothing. A new empty
  // profile leaves Check All disabled.
  window->NewProfile(false);
  ASSERT_FALSE(Find<QPushButton>("CheckAllButton")->isEnabled());

  prompter.inputs = {dir.File("two.qzd")};
  window->OpenProfile();
  ASSERT_EQ(profile->RowCount(), 2);
  EXPECT_EQ(Find<QSpinBox>("MakeCount")->value(), 0);
  EXPECT_TRUE(Find<QPushButton>("CheckAllButton")->isEnabled());
  EXPECT_TRUE(Find<QAction>("SaveAsAction")->isEnabled());
  Find<QPushButton>("CheckAllButton")->click();
  EXPECT_EQ(profile->Cell(Col::Done, 1).Int(), kDoneChecked);
  // Check All is disabled even though the spin box ends at its starting value of 0, so the rule
  // reacts to any change, not to the final value.
  Find<QSpinBox>("MakeCount")->setValue(5);
  Find<QSpinBox>("MakeCount")->setValue(0);
  EXPECT_FALSE(Find<QPushButton>("CheckAllButton")->isEnabled());  // the row count rule again

  profile->SetModified(false);
  // An empty profile loads unmodified and enables Save As, but with no rows Check All stays
  // disabled.
  ASSERT_TRUE(window->LoadProfile(dir.File("none.qzd"), LoadOrigin::Open));
  EXPECT_EQ(profile->RowCount(), 0);
  EXPECT_FALSE(profile->Modified());
  EXPECT_TRUE(Find<QAction>("SaveAsAction")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("CheckAllButton")->isEnabled());
}

TEST_F(MainWindowCommands, WidthDialogAndRefusal) {
  int row = AddNamed("Amount", "Integers");
  int roman = AddNamed("Numeral", "Roman");
  profile->SetCell(Col::Width, row, "6");
  profile->SetModified(false);
  int start = -1;
  // The runner receives the row's name and its width read from the Width cell ("6" becomes 6). The
  // 12 it returns is written back as "12" and marks the profile modified.
  window->SetWidthDialogRunner([&start](QWidget*, const std::string& name, int s) {
    EXPECT_EQ(name, "Amount");
    start = s;
    return std::optional<int>(12);
  });
  window->OpenWidthDialog(row);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(profile->Text(Col::Width, row), "12");
  EXPECT_TRUE(profile->Modified());
  // A Roman row refuses the width dialog with a message instead.
  window->OpenWidthDialog(roman);
  EXPECT_EQ(prompter.LastText(),
            "Can't modify the width of the Roman object.\r\nReload this object to modify the "
            "width value instead.");
}

TEST_F(MainWindowCommands, TypeDropDownAppliesTheChangeRules) {
  int row = AddNamed("Amount", "Integers");
  profile->SetCell(Col::Format, row, "I");
  profile->SetCell(Col::Done, row, kDoneChecked);
  QAbstractItemModel* model = window->ProfileGrid()->model();
  // Model row 0 is profile row 1. Changing Type through EditRole blanks the Format cell and resets
  // Done.
  model->setData(model->index(0, static_cast<int>(Col::Type) - 1), "Dates", Qt::EditRole);
  EXPECT_EQ(profile->Text(Col::Type, row), "Dates");
  EXPECT_TRUE(profile->Cell(Col::Format, row).IsBlank());
  EXPECT_EQ(profile->Cell(Col::Done, row).Int(), kDoneNot);
}

TEST_F(MainWindowCommands, TypeAndFormatCellsRefuseTyping) {
  int row = AddNamed("Amount", "Integers");
  window->show();
  // Key presses go straight to the grid. On the Type cell, Delete and x each beep and leave the
  // type as it was; on the Format cell, a beeps, making 3 beeps in all.
  auto press = [this](Qt::Key key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window->ProfileGrid(), &event);
  };
  SelectRow(1, Col::Type);
  press(Qt::Key_Delete, {});
  press(Qt::Key_X, "x");
  EXPECT_EQ(prompter.beeps, 2);
  EXPECT_EQ(profile->Text(Col::Type, row), "Integers");
  SelectRow(1, Col::Format);
  press(Qt::Key_A, "a");
  EXPECT_EQ(prompter.beeps, 3);
}

TEST_F(MainWindowCommands, EnableStatesFollowRowsConnectionAndCurrentRow) {
  // With no rows, Delete and Duplicate are disabled. With a current row they are enabled. Opening
  // the connection enables Undo Objects and disables Merge.
  EXPECT_FALSE(Find<QAction>("DeleteRowAction")->isEnabled());
  EXPECT_FALSE(Find<QAction>("DuplicateAction")->isEnabled());
  EXPECT_TRUE(Find<QAction>("MergeAction")->isEnabled());
  int row = AddNamed("cust", "Integers");
  profile->SetCell(Col::Id, row, "O");
  SelectRow(1);
  EXPECT_TRUE(Find<QAction>("DeleteRowAction")->isEnabled());
  EXPECT_TRUE(Find<QAction>("DuplicateAction")->isEnabled());
  EXPECT_FALSE(Find<QAction>("UndoObjectsAction")->isEnabled());
  window->SetConnectionOpen(true);
  EXPECT_TRUE(Find<QAction>("UndoObjectsAction")->isEnabled());
  EXPECT_FALSE(Find<QAction>("MergeAction")->isEnabled());
  // The toolbar's Add refuses while connected; the menu entry still adds.
  Find<QAction>("ToolbarNewRow")->trigger();
  EXPECT_EQ(profile->RowCount(), 1);
  EXPECT_EQ(prompter.beeps, 1);
  window->SetAllowLock(false);
  EXPECT_FALSE(Find<QAction>("LockAction")->isEnabled());
}

TEST_F(MainWindowCommands, LockAsksBeforeUnlocking) {
  AddNamed("Amount", "Integers");
  prompter.answers = {Answer::No};
  // Unlocking asks first, and No keeps the grid locked. Once the grid is unlocked the Start column
  // is editable; locking again removes that flag without asking.
  window->ToggleLock();
  EXPECT_FALSE(window->GridUnlocked());
  EXPECT_EQ(prompter.LastText(),
            "Unlock Profilegrid is recommended for experienced users only, are you sure?");
  window->ToggleLock();  // default answer Yes
  EXPECT_TRUE(window->GridUnlocked());
  QAbstractItemModel* model = window->ProfileGrid()->model();
  EXPECT_TRUE(model->flags(model->index(0, static_cast<int>(Col::Start) - 1)) & Qt::ItemIsEditable);
  std::size_t shown = prompter.shown.size();
  window->ToggleLock();  // locking asks nothing
  EXPECT_EQ(prompter.shown.size(), shown);
  EXPECT_FALSE(model->flags(model->index(0, static_cast<int>(Col::Start) - 1)) &
               Qt::ItemIsEditable);
}

TEST_F(MainWindowCommands, DataMenuTogglesToolWindows) {
  // Three plain widgets serve as the tool windows. Each Show or Hide action toggles a widget's
  // visibility, and the two actions swap their enabled states.
  QWidget variviro, objects, automation;
  window->SetToolWindows(&variviro, &objects, &automation);
  window->SetDatabasePresent(true);
  EXPECT_TRUE(Find<QAction>("ShowVariViro")->isEnabled());
  EXPECT_FALSE(Find<QAction>("HideVariViro")->isEnabled());
  Find<QAction>("ShowVariViro")->trigger();
  EXPECT_TRUE(variviro.isVisible());
  EXPECT_FALSE(Find<QAction>("ShowVariViro")->isEnabled());
  EXPECT_TRUE(Find<QAction>("HideVariViro")->isEnabled());
  Find<QAction>("HideVariViro")->trigger();
  EXPECT_FALSE(variviro.isVisible());

  // Showing DataObjects with rows asks first; it disables the DB button.
  AddNamed("Amount", "Integers");
  prompter.answers = {Answer::No};
  // With a row present, showing DataObjects asks first, and No keeps it hidden. DBButton finds no
  // queued answer, so it takes the default Yes, shows the window and disables itself.
  Find<QAction>("ShowDataObjects")->trigger();
  EXPECT_FALSE(objects.isVisible());
  Find<QPushButton>("DBButton")->click();
  EXPECT_TRUE(objects.isVisible());
  EXPECT_FALSE(Find<QPushButton>("DBButton")->isEnabled());
  EXPECT_EQ(prompter.LastText(),
            "The current data profile may require changes before you can create a valid "
            "DataObject profile!\r\n\r\nContinue anyway?");
  window->SetDatabasePresent(false);
  EXPECT_FALSE(Find<QAction>("ShowAutomation")->isEnabled());
  // Clearing the tool windows means the window keeps no pointers to these locals, which go out of
  // scope before the fixture's window is destroyed.
  window->SetToolWindows(nullptr, nullptr, nullptr);
}

TEST_F(MainWindowCommands, StatusBarShowsPositionAndValueKind) {
  AddNamed("a", "Integers");
  int row = AddNamed("b", "Dates");
  profile->SetCell(Col::Id, row, "G-3");
  SelectRow(2, Col::Format);
  // Panel 1 shows the current cell as column and row, here the Format cell of display row 2. Panel
  // 2 shows AsDate for this Dates row.
  EXPECT_EQ(Find<QLabel>("StatusPanel1")->text(), "C:3 R:2");
  EXPECT_EQ(Find<QLabel>("StatusPanel2")->text(), "AsDate");
  // A negative Start value is drawn with a red foreground.
  profile->SetCell(Col::Start, row, "-12");
  QAbstractItemModel* model = window->ProfileGrid()->model();
  EXPECT_EQ(model->data(model->index(1, static_cast<int>(Col::Start) - 1), Qt::ForegroundRole)
                .value<QBrush>()
                .color(),
            QColor(Qt::red));
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

TEST_F(MainWindowCommands, ConnectedSaveRunsTheCheckAndAutomationSavesQzo) {
  AddNamed("cust", "Mixed");
  int checks = 0;
  // ++checks makes the first call return 1 > 1, which is false, so the connected save fails. The
  // second call returns 2 > 1, which is true.
  window->SetSaveCheck([&checks] { return ++checks > 1; });  // the first check fails
  window->SetConnectionOpen(true);
  EXPECT_FALSE(window->SaveProfile());
  EXPECT_EQ(checks, 1);
  QString saved;
  QObject::connect(window.get(), &TVKV2::ProfileSaved, [&saved](const QString& p) { saved = p; });
  // In automation mode, a name typed without an extension is saved with ".qzo", and ProfileSaved
  // carries that full path.
  window->SetAutomationMode(true, dir.Path().string());
  prompter.inputs = {dir.File("cust")};
  EXPECT_TRUE(window->SaveProfile());
  EXPECT_EQ(saved.toStdString(), dir.File("cust.qzo"));
  // A name typed without its extension is confirmed again when the real file exists.
  prompter.inputs = {dir.File("cust")};
  prompter.answers = {Answer::No};
  // The typed name has no extension, but cust.qzo now exists, so Save As asks about replacing it;
  // No makes it return false.
  EXPECT_FALSE(window->SaveProfileAs());
  EXPECT_EQ(prompter.LastText(),
            dir.File("cust.qzo") + " already exists.\r\nDo you want to replace it?");
}

}  // namespace
}  // namespace qz
