#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "app/forms/main_window.h"
#include "app/forms/profile_grid_model.h"
#include "profile/data_profile.h"

namespace qz {
namespace {

struct MainWindowTest : ::testing::Test {
  DataProfile profile;
  TVKV2 window{profile};
  template <typename T> T* Find(const char* name) {
    T* w = window.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

TEST_F(MainWindowTest, EmptyProfileDisablesMakeAndGrid) {
  EXPECT_EQ(window.windowTitle(), "Quintara");
  EXPECT_FALSE(Find<QSpinBox>("MakeCount")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("MR")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("FileButton")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("XMLButton")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("BulkButton")->isEnabled());
  EXPECT_EQ(Find<QLabel>("StatusPanel0")->text(), "Format: Default");
  EXPECT_TRUE(window.ProfileGrid()->isColumnHidden(0));  // Id
}

TEST_F(MainWindowTest, RowsAndCountEnableTheBottomBar) {
  Find<QAction>("NewRowAction")->trigger();
  ASSERT_EQ(profile.RowCount(), 1);
  EXPECT_TRUE(Find<QSpinBox>("MakeCount")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("FileButton")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("MR")->isEnabled());  // count still 0
  window.SetMakeCount(10);
  EXPECT_TRUE(Find<QPushButton>("MR")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("CheckAllButton")->isEnabled());
  window.SetConnectionOpen(true);
  EXPECT_FALSE(Find<QWidget>("BottomBar")->isEnabled());
}

TEST_F(MainWindowTest, TypedCountAboveTheLimitIsSetBack) {
  Find<QAction>("NewRowAction")->trigger();
  window.SetMakeCount(250000);
  EXPECT_EQ(window.MakeCount(), 100000);
}

TEST_F(MainWindowTest, EnterInTheCountRunsMakeEvenAtZero) {
  Find<QAction>("NewRowAction")->trigger();
  int requests = 0;
  QObject::connect(&window, &TVKV2::MakeRequested, [&] { ++requests; });
  Q_EMIT Find<QSpinBox>("MakeCount")->findChild<QLineEdit*>()->returnPressed();
  EXPECT_EQ(requests, 1);
}

TEST_F(MainWindowTest, GridShowsRowsInDisplayOrder) {
  for (const char* n : {"first", "second"}) profile.SetCell(Col::Name, profile.AddRow(), n);
  profile.MoveDisplayPosition(2, 1);
  window.GridModel()->Reload();
  QAbstractItemModel* m = window.ProfileGrid()->model();
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), "second");
  EXPECT_EQ(m->headerData(8, Qt::Horizontal).toString(), "Width");
  profile.SetCell(Col::Done, 1, kDoneGrayed);
  EXPECT_EQ(m->data(m->index(1, 9), Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
}

}  // namespace
}  // namespace qz
