// The text object window as the profile grid opens it: from the Format button of a
// TextObject row, writing the object's rows on Accept and re-opening the object later.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/forms/main_window.h"
#include "app/forms/profile_grid_model.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "support/test_support.h"
#include "textobjects/forms/text_object_form.h"

namespace qz {
namespace {

struct TextObjectWindowFromGrid : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<DataProfile> profile = std::make_unique<DataProfile>();
  SettingsStore settings{dir.File("settings.conf")};
  ScriptedPrompter prompter;
  std::unique_ptr<TVKV2> window;
  std::string path;

  void SetUp() override {
    window = std::make_unique<TVKV2>(*profile);
    window->SetPrompter(&prompter);
    window->SetSettingsStore(&settings);
    path = dir.File("codes.csv");
    test::WriteFile(path, "Code;Name;Qty\r\nA;Smith;1\r\nB;Lee;2\r\n");
  }
  void TearDown() override { profile->SetModified(false); }

  // Runs steps on the window once it is shown, then presses the Format button of row.
  void OpenFromRow(int row, std::function<void(TTObjForm&)> steps) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TTObjForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      ran = true;
      steps(*form);
      if (form->isVisible()) form->reject();
    });
    window->OpenFormatDialog(row);
    EXPECT_TRUE(ran);
  }
  static void Click(TTObjForm& w, const char* name) {
    w.findChild<QAbstractButton*>(name)->click();
  }
};

TEST_F(TextObjectWindowFromGrid, AcceptWritesTheObjectAndReopeningRestoresIt) {
  window->AddRow();
  profile->SetCell(Col::Name, 1, "Product code");
  profile->SetCell(Col::Type, 1, "TextObject");
  window->GridModel()->Reload();
  profile->SetModified(false);

  OpenFromRow(1, [&](TTObjForm& w) {
    ASSERT_TRUE(w.OpenFile(path));
    Click(w, "SepSemicolon");
    Click(w, "DelimNothing");
    Click(w, "HeaderInclude");
    ASSERT_TRUE(w.LoadData());
    w.ToggleColumn(1);
    w.SetKind(3, ValueKind::AsInteger);
    ASSERT_TRUE(w.AcceptObject());
  });
  ASSERT_EQ(profile->RowCount(), 2);
  EXPECT_TRUE(profile->Modified());
  EXPECT_EQ(profile->Text(Col::Id, 1), "G-0");
  EXPECT_EQ(profile->Text(Col::Name, 1), "Code");  // Use Title
  EXPECT_EQ(profile->Text(Col::Format, 1), path);
  EXPECT_EQ(profile->Text(Col::Range, 1), std::string("1|2|0|0\xB6") + "1|3");
  EXPECT_EQ(profile->Text(Col::Id, 2), "G-6");
  EXPECT_EQ(profile->Text(Col::Start, 2), "3");
  EXPECT_EQ(profile->Text(Col::Width, 2), "1");

  // The second row's button re-opens the object through its head row.
  OpenFromRow(2, [&](TTObjForm& w) {
    EXPECT_TRUE(w.findChild<QRadioButton*>("SepSemicolon")->isChecked());
    EXPECT_TRUE(w.findChild<QRadioButton*>("DelimNothing")->isChecked());
    ASSERT_TRUE(w.LoadData());
    w.ToggleColumn(2);  // add Name as well
    ASSERT_TRUE(w.AcceptObject());
  });
  ASSERT_EQ(profile->RowCount(), 3);
  EXPECT_EQ(profile->Text(Col::Format, 1), path);
  EXPECT_EQ(profile->Text(Col::Range, 1), std::string("1|2|0|0\xB6") + "1|2|3");
  EXPECT_EQ(profile->Text(Col::Id, 3), "G-6");  // the kind came back from the row
  EXPECT_EQ(profile->Text(Col::Name, 2), "Name");
}

}  // namespace
}  // namespace qz
