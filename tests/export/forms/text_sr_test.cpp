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
#include <QTest>
#include <QTextCursor>
#include <filesystem>
#include <functional>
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
// Esc, the close box and File > Exit all ask the changes question, and an unanswered question
// keeps the window with its text.
TEST(TTextSRTest, EveryWayOutAsksAboutChanges) {
  struct Way {
    const char* what;
    std::function<void(TTextSR&)> leave;
  };
  const Way ways[] = {
      {"Esc", [](TTextSR& e) { QTest::keyClick(e.Editor(), Qt::Key_Escape); }},
      {"close box", [](TTextSR& e) { e.close(); }},
      {"File > Exit", [](TTextSR& e) { Action(e, "Exit")->trigger(); }},
  };
  for (const Way& way : ways) {
    ScriptedPrompter prompter;
    TTextSR editor(prompter);
    editor.show();
    editor.Editor()->setPlainText("keep me");
    editor.Editor()->document()->setModified(true);
    prompter.answers = {Answer::Cancel, Answer::No};
    way.leave(editor);
    ASSERT_EQ(prompter.shown.size(), 1u) << way.what;
    EXPECT_EQ(prompter.LastText(),
              "The text in the Untitled file has changed.\r\n\r\nDo you want to save the changes?")
        << way.what;
    EXPECT_TRUE(editor.isVisible()) << way.what;
    EXPECT_EQ(editor.Editor()->toPlainText(), "keep me") << way.what;
    way.leave(editor);  // No: leaves without saving
    EXPECT_EQ(prompter.shown.size(), 2u) << way.what;
    EXPECT_FALSE(editor.isVisible()) << way.what;
  }
}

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

// Find starts at the caret and follows the find dialog's own options: with Match case and
// Whole word off it ignores case and finds the text inside words; Up searches back from the
// caret; no match leaves the selection and shows nothing.
TEST(TTextSRTest, FindStartsAtTheCaretAndFollowsItsOptions) {
  struct Case {
    const char* what;
    int caret;
    bool match_case, whole_word, down;
    int found;  // selection start afterwards, -1: nothing selected
  } cases[] = {
      // text: "Cat concat CAT cat"
      {"options off: case ignored, inside words", 1, false, false, true, 7},
      {"from the caret, not from the start", 12, false, false, true, 15},
      {"match case", 1, true, false, true, 7},
      {"match case and whole word", 1, true, true, true, 15},
      {"whole word, case ignored", 1, false, true, true, 11},
      {"up from the caret", 14, false, false, false, 11},
      {"up with whole word", 11, false, true, false, 0},
      {"no match after the caret", 16, true, true, true, -1},
  };
  for (const Case& c : cases) {
    ScriptedPrompter prompter;
    TTextSR editor(prompter);
    editor.Editor()->setPlainText("Cat concat CAT cat");
    QTextCursor caret = editor.Editor()->textCursor();
    caret.setPosition(c.caret);
    editor.Editor()->setTextCursor(caret);
    Action(editor, "Find")->trigger();
    TSearchDialog* f = editor.FindDialog();
    f->findChild<QLineEdit*>("FindText")->setText("cat");
    f->findChild<QCheckBox*>("MatchCase")->setChecked(c.match_case);
    f->findChild<QCheckBox*>("WholeWord")->setChecked(c.whole_word);
    f->findChild<QRadioButton*>(c.down ? "Down" : "Up")->setChecked(true);
    f->findChild<QPushButton*>("FindButton")->click();
    const QTextCursor after = editor.Editor()->textCursor();
    if (c.found < 0) {
      EXPECT_FALSE(after.hasSelection()) << c.what;
      EXPECT_EQ(after.position(), c.caret) << c.what;
    } else {
      EXPECT_EQ(after.selectionStart(), c.found) << c.what;
      EXPECT_EQ(after.selectedText().toLower(), "cat") << c.what;
    }
    EXPECT_TRUE(prompter.shown.empty()) << c.what;
  }
}

}  // namespace
}  // namespace qz
