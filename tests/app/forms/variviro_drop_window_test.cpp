// Entries dragged from the VariViro window onto the main window's profile grid.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <cstdlib>
#include <memory>

#include "app/forms/main_window.h"
#include "app/forms/profile_grid_model.h"
#include "generation/forms/variviro_window.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

// The data folder named by QUINTARA_DATA_DIR, or "data" relative to the working directory when the
// variable is unset.
std::string ShippedData() {
  const char* dir = std::getenv("QUINTARA_DATA_DIR");
  return dir ? dir : "data";
}

struct DropFromVariViro : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<DataProfile> profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  std::unique_ptr<TVKV2> window;
  std::unique_ptr<TTreeForm> variviro;

  // Both windows are built over the same profile; VariViro gets a user folder in the temp dir and
  // the shipped data.
  void SetUp() override {
    window = std::make_unique<TVKV2>(*profile);
    window->SetPrompter(&prompter);
    variviro = std::make_unique<TTreeForm>(dir.File("user"), ShippedData(), *profile, prompter);
  }
  // Clears the modified flag the drops set before the fixture's members are destroyed.
  void TearDown() override { profile->SetModified(false); }

  // Drags the item with this text (under parent_text, when given) from the page and drops
  // it on the grid at the given model row (-1: below the rows).
  void Drag(VariViroPage page, const QString& text, const QString& parent_text, int model_row) {
    QTreeWidget* tree = variviro->PageTree(page);
    QTreeWidgetItem* item = nullptr;
    // Of all exact matches, the last whose parent or grandparent reads parent_text is kept; an
    // empty parent_text accepts any match.
    for (QTreeWidgetItem* i : tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
      if (parent_text.isEmpty() || (i->parent() && i->parent()->text(0) == parent_text) ||
          (i->parent() && i->parent()->parent() && i->parent()->parent()->text(0) == parent_text))
        item = i;
    ASSERT_NE(item, nullptr) << text.toStdString();
    tree->setCurrentItem(item);
    // The drop carries the mime data the tree's own model makes for the item, as a real drag
    // would.
    std::unique_ptr<QMimeData> data(tree->model()->mimeData({tree->indexFromItem(item)}));
    ASSERT_NE(data, nullptr);
    QTableView* grid = window->ProfileGrid();
    // By default the point is 2 pixels above the viewport's bottom, below any row; a given model
    // row is hit at the centre of its column-1 cell.
    QPoint at(5, grid->viewport()->height() - 2);
    if (model_row >= 0) at = grid->visualRect(window->GridModel()->index(model_row, 1)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    // The enter event must be accepted first; the drop is then sent with the same point and data.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &drop);
  }
};

TEST_F(DropFromVariViro, ACustomerTableFromNamesAMaskAndACompany) {
  window->resize(900, 500);
  Drag(VariViroPage::People, "First Name", "", -1);
  Drag(VariViroPage::People, "Last Name", "", -1);
  Drag(VariViroPage::People, "City", "", -1);
  Drag(VariViroPage::Country, "Postcode", "United Kingdom", -1);
  Drag(VariViroPage::Business, "Company Name", "", -1);
  // Drops onto empty space must raise no prompt at all.
  EXPECT_TRUE(prompter.shown.empty()) << prompter.LastText();
  ASSERT_EQ(profile->RowCount(), 5);
  const char* names[] = {"First Name", "Last Name", "City", "Postcode", "Company Name"};
  const char* types[] = {"People", "People", "People", "Masks", "Business"};
  const char* widths[] = {"15", "20", "20", "8", "30"};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(profile->Text(Col::Name, r), names[r - 1]);
    EXPECT_EQ(profile->Text(Col::Type, r), types[r - 1]);
    EXPECT_EQ(profile->Text(Col::Width, r), widths[r - 1]);
    EXPECT_EQ(profile->Cell(Col::Done, r).Int(), kDoneChecked);
  }
  EXPECT_EQ(profile->Text(Col::Id, 1), "P3");
  EXPECT_EQ(profile->Text(Col::Id, 5), "B2");
  EXPECT_EQ(profile->Text(Col::Format, 4), ">LL00 0LL;1;_");
  EXPECT_EQ(profile->Text(Col::Range, 4), "AA,ZZ;10,99");
  EXPECT_EQ(window->GridModel()->rowCount(), 5);
  EXPECT_TRUE(profile->Modified());

  // Onto a used row: the insert choice, then the rename of the clashing name.
  window->SetInsertChooser([] { return std::optional(InsertChoice::RowAtEnd); });
  prompter.answers = {Answer::Ok};
  prompter.inputs = {std::string("Second Name")};
  Drag(VariViroPage::People, "First Name", "", 1);
  ASSERT_EQ(profile->RowCount(), 6);
  EXPECT_EQ(profile->Text(Col::Name, 6), "Second Name");
  // Row 2 keeps "Last Name", showing the drop went to a new last row and moved nothing.
  EXPECT_EQ(profile->Text(Col::Name, 2), "Last Name");
}

}  // namespace
}  // namespace qz
