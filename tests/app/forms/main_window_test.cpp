/*
 * Drives the main window TVKV2 over a DataProfile and checks four things. It checks how the bottom
 * bar's widgets enable from the row count, the make count and the connection state. It checks how
 * the profile grid model orders, edits and displays profile rows, and that every keyboard shortcut
 * has a single owner. Each test gets a fresh profile and window from the fixture, and widgets are
 * looked up by object name, so renaming one in the window breaks its lookup here. Changes made
 * directly on the profile reach the grid only after GridModel()->Reload().
 */
#include "app/forms/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "app/forms/profile_grid_model.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/shortcut_owners.h"

namespace qz {
namespace {

// The window is built from profile, which works only because profile is declared above it: members
// are initialised in declaration order.
struct MainWindowTest : ::testing::Test {
  DataProfile profile;
  TVKV2 window{profile};
  template <typename T>
  T* Find(const char* name) {
    // A missing widget records a non-fatal failure that names it and returns null, so the test
    // keeps running past the lookup.
    T* w = window.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

TEST_F(MainWindowTest, EmptyProfileDisablesMakeAndGrid) {
  EXPECT_EQ(window.windowTitle(), "Quintara");
  // With no rows the count box, MR and both export buttons are disabled, while BulkButton is
  // expected enabled even on an empty profile.
  EXPECT_FALSE(Find<QSpinBox>("MakeCount")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("MR")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("FileButton")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("XMLButton")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("BulkButton")->isEnabled());
  EXPECT_EQ(Find<QLabel>("StatusPanel0")->text(), "Format: Default");
  EXPECT_TRUE(window.ProfileGrid()->isColumnHidden(0));  // Id
}

TEST_F(MainWindowTest, RowsAndCountEnableTheBottomBar) {
  // Triggering the action adds a row to the profile itself; the assertion confirms that before the
  // enabled states are checked against one row.
  Find<QAction>("NewRowAction")->trigger();
  ASSERT_EQ(profile.RowCount(), 1);
  EXPECT_TRUE(Find<QSpinBox>("MakeCount")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("FileButton")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("MR")->isEnabled());  // count still 0
  // MR needs both a row and a nonzero count: the same window with one row and count 10 enables it.
  window.SetMakeCount(10);
  EXPECT_TRUE(Find<QPushButton>("MR")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("CheckAllButton")->isEnabled());
  // An open connection disables the whole BottomBar container even though rows and a count are
  // present.
  window.SetConnectionOpen(true);
  EXPECT_FALSE(Find<QWidget>("BottomBar")->isEnabled());
}

TEST_F(MainWindowTest, TypedCountAboveTheLimitIsSetBack) {
  Find<QAction>("NewRowAction")->trigger();
  // 250000 is above the count's limit, and the window clamps it to 100000 instead of refusing it.
  window.SetMakeCount(250000);
  EXPECT_EQ(window.MakeCount(), 100000);
}

TEST_F(MainWindowTest, EnterInTheCountRunsMakeEvenAtZero) {
  Find<QAction>("NewRowAction")->trigger();
  int requests = 0;
  QObject::connect(&window, &TVKV2::MakeRequested, [&] { ++requests; });
  // Emitting returnPressed on the spin box's inner line edit simulates Enter; MakeRequested fires
  // once although the count is 0 and MR is disabled.
  Q_EMIT Find<QSpinBox>("MakeCount")->findChild<QLineEdit*>()->returnPressed();
  EXPECT_EQ(requests, 1);
}

TEST_F(MainWindowTest, GridShowsRowsInDisplayOrder) {
  // AddRow returns the new row's number, 1 then 2, which SetCell writes the name into.
  for (const char* n : {"first", "second"}) profile.SetCell(Col::Name, profile.AddRow(), n);
  // Moves profile row 2 to display position 1, so model row 0 shows "second": model rows follow
  // display order while profile rows keep their numbers.
  profile.MoveDisplayPosition(2, 1);
  window.GridModel()->Reload();
  QAbstractItemModel* m = window.ProfileGrid()->model();
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), "second");
  EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), "Width");
  // After the move profile row 1 sits at model row 1; a grayed Done value must read back as
  // partially checked.
  profile.SetCell(Col::Done, 1, kDoneGrayed);
  EXPECT_EQ(m->data(m->index(1, 9), Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
}

// Every key has one owner: the menus keep their Alt accelerators (&File, &Edit, &Data,
// &Options, &Help), the commands that shared them answer to keys of their own.
TEST_F(MainWindowTest, NullPercentAndUniqueAreEditedInTheGrid) {
  for (const char* n : {"first", "second"}) profile.SetCell(Col::Name, profile.AddRow(), n);
  profile.MoveDisplayPosition(2, 1);  // "second" shown first
  window.GridModel()->Reload();
  QAbstractItemModel* m = window.ProfileGrid()->model();
  // The tested columns come from the model's own constants, so moving them in the model needs no
  // change here.
  const int null_col = ProfileGridModel::kNullPercentColumn,
            unique_col = ProfileGridModel::kUniqueColumn;
  EXPECT_EQ(m->headerData(null_col, Qt::Horizontal).toString(), "Null %");
  EXPECT_EQ(m->headerData(unique_col, Qt::Horizontal).toString(), "Unique");
  // Editable whether the grid is locked or not.
  EXPECT_TRUE(m->flags(m->index(0, null_col)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->flags(m->index(0, unique_col)) & Qt::ItemIsUserCheckable);

  // Clearing the flag first lets the later check prove that the grid edits themselves mark the
  // profile modified.
  profile.SetModified(false);
  EXPECT_TRUE(m->setData(m->index(0, null_col), 35, Qt::EditRole));
  EXPECT_TRUE(m->setData(m->index(0, unique_col), Qt::Checked, Qt::CheckStateRole));
  // Model row 0 is profile row 2, so both edits land on row 2's attributes while row 1 keeps the
  // defaults.
  EXPECT_EQ(profile.Attributes(2), (FieldAttributes{35, true}));
  EXPECT_EQ(profile.Attributes(1), FieldAttributes{});
  EXPECT_TRUE(profile.Modified());
  EXPECT_EQ(m->data(m->index(0, null_col)).toInt(), 35);
  EXPECT_EQ(m->data(m->index(0, unique_col), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(m->data(m->index(1, null_col)).isValid());  // 0 shows as an empty cell
  // Out of 0..100 is refused; an empty cell is 0.
  EXPECT_FALSE(m->setData(m->index(0, null_col), 101, Qt::EditRole));
  EXPECT_FALSE(m->setData(m->index(0, null_col), "abc", Qt::EditRole));
  EXPECT_EQ(profile.Attributes(2).null_percent, 35);
  // An empty string is accepted and stores 0, unlike "abc" above, which was refused and left 35 in
  // place.
  EXPECT_TRUE(m->setData(m->index(0, null_col), "", Qt::EditRole));
  EXPECT_EQ(profile.Attributes(2).null_percent, 0);

  // The editor is a spin box of 0..100.
  QTableView* grid = window.ProfileGrid();
  // The cell is made current before edit() opens its editor, which is then found under the grid by
  // object name.
  grid->setCurrentIndex(m->index(0, null_col));
  grid->edit(m->index(0, null_col));
  auto* spin = grid->findChild<QSpinBox*>("NullPercentSpin");
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->maximum(), 100);
  EXPECT_EQ(spin->minimum(), 0);
}

// An empty clash list from test::ShortcutClashes is required before the individual keys are
// checked.
TEST_F(MainWindowTest, EveryShortcutHasOneOwner) {
  EXPECT_EQ(test::ShortcutClashes(window), QStringList());
  struct Moved {
    const char* action;
    const char* key;
  } moved[] = {{"HideVariViro", "Alt+V"},
               {"ShowDataObjects", "Alt+G"},
               {"UndoObjectsAction", "Alt+U"},
               {"DuplicateAction", "Alt+C"}};
  // Each moved action must carry its key both as its shortcut and, in parentheses, in its status
  // tip, e.g. "(Alt+V)".
  for (const auto& m : moved) {
    auto* a = Find<QAction>(m.action);
    EXPECT_EQ(a->shortcut(), QKeySequence(m.key)) << m.action;
    EXPECT_TRUE(a->statusTip().contains(QString("(%1)").arg(m.key))) << m.action;
  }
  // The moved key reaches its command.
  QWidget variviro;
  // The tool window is registered and shown, and the main window made active, so that the Alt+V
  // click can reach HideVariViro; the assert confirms the action is enabled.
  window.SetToolWindows(&variviro, nullptr, nullptr);
  window.show();
  variviro.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(Find<QAction>("HideVariViro")->isEnabled());
  // Alt+V must reach HideVariViro rather than a menu accelerator; hiding the registered window
  // proves it did.
  QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
  EXPECT_FALSE(variviro.isVisible());
}

// Ctrl+A inside a cell editor selects the editor's text; Save As stays out of it.
TEST_F(MainWindowTest, CtrlAInACellEditorSelectsItsText) {
  profile.SetCell(Col::Name, profile.AddRow(), "Customer");
  window.GridModel()->Reload();
  ScriptedPrompter prompter;  // Save As is offered no file
  window.SetPrompter(&prompter);
  window.show();
  QApplication::setActiveWindow(&window);
  int save_as = 0;
  QObject::connect(Find<QAction>("SaveAsAction"), &QAction::triggered, [&] { ++save_as; });
  // The grid model's column for Name is its Col value minus one.
  QModelIndex name = window.GridModel()->index(0, static_cast<int>(Col::Name) - 1);
  window.ProfileGrid()->setCurrentIndex(name);
  window.ProfileGrid()->edit(name);
  auto* editor = window.ProfileGrid()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  // Deselecting first means any selection seen afterwards can only come from Ctrl+A.
  editor->deselect();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(save_as, 0);
  EXPECT_EQ(editor->selectedText(), "Customer");
  // Outside an editor Ctrl+A is still Save As.
  window.ProfileGrid()->setFocus();
  // With focus back on the grid, the same key triggers Save As exactly once.
  QTest::keyClick(window.ProfileGrid(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(save_as, 1);
}

}  // namespace
}  // namespace qz
