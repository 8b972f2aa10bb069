/*
 * Tests TFormatSetEditor, the dialog that writes a named format set into the settings store when
 * accepted. The name is checked before anything is written. A new name produces every subkey of a
 * complete set. Choosing an existing name loads its Init values into the fields and keeps its
 * lists on save. Writing over an existing set needs a Yes from the prompter. result() shows
 * whether accept() finished or stopped.
 */
#include "settings/forms/format_set_editor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "settings/format_sets.h"
#include "settings/settings_keys.h"
#include "support/test_support.h"

namespace qz {
namespace {

TEST(FormatSetEditor, CreatesACompleteSetAndRefusesNamesThatLeaveTheKey) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  FixedRegional regional;
  TFormatSetEditor editor(store, regional, prompter);
  auto* name = editor.findChild<QComboBox*>("set_name");
  // Backslashes would let the name climb out of the format-set key in the store, so accept()
  // refuses it with a message and the dialog stays Rejected.
  name->setCurrentText("..\\Memory");
  editor.accept();
  EXPECT_EQ(prompter.LastText(), "Enter a format set name without \\ or /.");
  EXPECT_EQ(editor.result(), QDialog::Rejected);

  name->setCurrentText("Swiss");
  editor.findChild<QLineEdit*>("thousand")->setText("'");
  editor.findChild<QLineEdit*>("currency")->setText("CHF");
  editor.findChild<QCheckBox*>("hour24")->setChecked(true);
  editor.accept();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  // Seven subkeys are created, so the new set can be read back like one written by WriteFormatSet,
  // including a non-empty NumberFormats list.
  EXPECT_EQ(store.SubKeys(FormatSetKey("Swiss")).size(), 7u);
  auto init = ReadFormatSetInit(store, "Swiss");
  ASSERT_TRUE(init);
  EXPECT_EQ(init->thousand, "'");
  EXPECT_EQ(init->currency, "CHF");
  EXPECT_TRUE(init->hour24);
  EXPECT_FALSE(ReadFormatList(store, "Swiss", "NumberFormats").empty());

  // Editing an existing set keeps its lists.
  store.WriteInteger(FormatSetKey("Swiss", "NumberFormats"), "Count", 1);
  // Count was cut to 1 beforehand, so a list of size 1 after the second accept proves the editor
  // left the stored lists alone and changed only Init.
  TFormatSetEditor again(store, regional, prompter);
  again.findChild<QComboBox*>("set_name")->setCurrentText("Swiss");
  EXPECT_EQ(again.findChild<QLineEdit*>("currency")->text(), "CHF");
  again.findChild<QLineEdit*>("currency")->setText("Fr.");
  again.accept();
  EXPECT_EQ(ReadFormatSetInit(store, "Swiss")->currency, "Fr.");
  EXPECT_EQ(ReadFormatList(store, "Swiss", "NumberFormats").size(), 1u);
}

// A new set given the name of an existing one must not replace it unasked.
TEST(FormatSetEditor, AsksBeforeReplacingAnExistingSet) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  FixedRegional regional;
  WriteFormatSet(store, FormatSetFromRegional(regional.Read(), "Default"));
  const std::string currency = ReadFormatSetInit(store, "Default")->currency;

  TFormatSetEditor editor(store, regional, prompter);
  editor.findChild<QComboBox*>("set_name")->setCurrentText("Default");
  editor.findChild<QLineEdit*>("currency")->setText("XX");
  // No is queued for the replace question, so accept() stops before writing and the stored
  // currency stays as it was.
  prompter.answers = {Answer::No};
  editor.accept();
  EXPECT_EQ(prompter.LastText(), "The Default already exists. Replace it?");
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  EXPECT_EQ(ReadFormatSetInit(store, "Default")->currency, currency);

  // The same dialog can be accepted again; this time Yes lets it overwrite Default's currency with
  // XX.
  prompter.answers = {Answer::Yes};
  editor.accept();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(ReadFormatSetInit(store, "Default")->currency, "XX");
}

}  // namespace
}  // namespace qz
