// The text editor through its menus and dialogs: open, Replace All with its message, the
// status panels, Save with the backup, Save As to a new name, and the changes question.
#include "export/forms/text_sr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <optional>

#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

QAction* Action(QWidget& w, const char* name) {
  auto* a = w.findChild<QAction*>(name);
  EXPECT_NE(a, nullptr) << name;
  return a;
}

TEST(TTextSRTest, ReplaceAllThenSaveKeepsABackup) {
  test::TempDir dir;
  const std::string file = dir.File("data.txt");
  test::WriteFile(file, "cat,1\r\nconcatenate\r\ncat");
  ScriptedPrompter prompter;
  TTextSR editor(prompter);
  ASSERT_TRUE(editor.LoadFile(file));
  EXPECT_EQ(editor.windowTitle().toStdString(), "Search & Replace " + file);
  EXPECT_EQ(editor.findChild<QLabel*>("CaretPanel")->text(), "Col:1 Row:1 Pos:0");
  EXPECT_EQ(editor.findChild<QLabel*>("ModifiedPanel")->text(), "");

  Action(editor, "Replace")->trigger();
  TSearchDialog* d = editor.ReplaceDialog();
  EXPECT_TRUE(d->isVisible());
  d->findChild<QLineEdit*>("FindText")->setText("cat");
  d->findChild<QLineEdit*>("ReplaceText")->setText("dog");
  d->findChild<QCheckBox*>("WholeWord")->setChecked(true);
  d->findChild<QPushButton*>("ReplaceAllButton")->click();
  EXPECT_EQ(prompter.LastText(), "Replaced 2 occurences of cat with dog");
  EXPECT_EQ(editor.Editor()->toPlainText(), "dog,1\nconcatenate\ndog");
  EXPECT_EQ(editor.findChild<QLabel*>("ModifiedPanel")->text(), "Modified");

  d->findChild<QPushButton*>("FindButton")->click();
  EXPECT_EQ(prompter.LastText(), "Cannot find cat");

  Action(editor, "Save")->trigger();
  EXPECT_EQ(test::ReadFile(file), "dog,1\r\nconcatenate\r\ndog");
  EXPECT_EQ(test::ReadFile(dir.File("data.bak")), "cat,1\r\nconcatenate\r\ncat");
  EXPECT_EQ(editor.findChild<QLabel*>("ModifiedPanel")->text(), "");
}

TEST(TTextSRTest, SaveAsNewNameAndTheChangesQuestion) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  TTextSR editor(prompter);
  EXPECT_EQ(editor.windowTitle(), "Search & Replace Untitled");
  editor.Editor()->setPlainText("hello");
  editor.Editor()->document()->setModified(true);
  // No: go on without saving.
  prompter.answers = {Answer::No};
  EXPECT_TRUE(editor.LeaveChanges());
  EXPECT_EQ(prompter.LastText(),
            "The text in the Untitled file has changed.\r\n\r\nDo you want to save the changes?");
  // Yes: Save As to a name that does not exist yet; no backup is needed.
  prompter.answers = {Answer::Yes};
  prompter.inputs.push_back(dir.File("new"));
  EXPECT_TRUE(editor.LeaveChanges());
  EXPECT_EQ(test::ReadFile(dir.File("new.txt")), "hello");
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.bak")));
  EXPECT_EQ(editor.FileName(), dir.File("new.txt"));
}

// Closing with unsaved text: a question closed without an answer and a save that fails both
// keep the window open with its text.
TEST(TTextSRTest, CloseKeepsTheTextUnlessSavedOrDropped) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("folder.txt"));
  struct Case {
    const char* what;
    Answer answer;
    std::optional<std::string> save_to;
    bool closes;
  };
  const Case cases[] = {
      {"Esc on the question", Answer::Cancel, std::nullopt, false},
      {"save dialog cancelled", Answer::Yes, std::nullopt, false},
      {"saved onto a folder", Answer::Yes, dir.File("folder.txt"), false},
      {"saved where no folder is", Answer::Yes, "/proc/no such/x.txt", false},
      {"not saved", Answer::No, std::nullopt, true},
  };
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    TTextSR editor(prompter);
    editor.show();
    editor.Editor()->setPlainText("keep me");
    editor.Editor()->document()->setModified(true);
    prompter.answers = {c.answer};
    if (c.answer == Answer::Yes) prompter.inputs.push_back(c.save_to);
    editor.close();
    EXPECT_EQ(editor.isVisible(), !c.closes) << c.what;
    if (!c.closes) {
      EXPECT_EQ(editor.Editor()->toPlainText(), "keep me") << c.what;
      EXPECT_TRUE(editor.Editor()->document()->isModified()) << c.what;
      EXPECT_EQ(editor.FileName(), "") << c.what;
    }
    if (c.save_to) EXPECT_NE(prompter.LastText().find(*c.save_to), std::string::npos) << c.what;
  }
}

// Opening a folder, a missing file or a kernel file that never ends fails at once with a
// message; a kernel file that reports no size still shows its text.
TEST(TTextSRTest, OpeningWhatIsNoTextFileFailsAtOnce) {
  test::TempDir dir;
  ScriptedPrompter prompter;
  TTextSR editor(prompter);
  for (const std::string& path : {dir.Path().string(), dir.File("missing.txt")}) {
    EXPECT_FALSE(editor.LoadFile(path)) << path;
    EXPECT_EQ(prompter.LastText(), "Cannot open " + path);
  }
  ASSERT_TRUE(editor.LoadFile("/proc/self/status"));
  EXPECT_TRUE(editor.Editor()->toPlainText().startsWith("Name:"));
  // Readable by the super user only; it waits for kernel messages when read to its end.
  if (access("/proc/kmsg", R_OK) == 0) {
    EXPECT_FALSE(editor.LoadFile("/proc/kmsg"));
    EXPECT_EQ(prompter.LastText(), "Cannot open /proc/kmsg");
  }
}

TEST(TTextSRTest, FindDialogStartsDownWithWholeWordAndFindNextRepeats) {
  ScriptedPrompter prompter;
  TTextSR editor(prompter);
  editor.Editor()->setPlainText("concat cat cat");
  TSearchDialog* f = editor.FindDialog();
  EXPECT_TRUE(f->findChild<QRadioButton*>("Down")->isChecked());
  EXPECT_TRUE(f->findChild<QCheckBox*>("WholeWord")->isChecked());
  f->findChild<QLineEdit*>("FindText")->setText("cat");
  f->findChild<QPushButton*>("FindButton")->click();
  EXPECT_EQ(editor.Editor()->textCursor().selectionStart(), 7);
  Action(editor, "FindNext")->trigger();
  EXPECT_EQ(editor.Editor()->textCursor().selectionStart(), 11);
  Action(editor, "WordWrap")->trigger();
  EXPECT_EQ(editor.Editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
}  // namespace qz
