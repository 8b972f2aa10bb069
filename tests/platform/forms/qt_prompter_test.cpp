#include "platform/forms/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/byte_sink.h"
#include "platform/forms/file_type_provider.h"
#include "support/test_support.h"

namespace qz {
namespace {

// What the box on screen looked like, read while it is open.
struct SeenBox {
  QWidget* parent = nullptr;
  bool on_top = false;
  QString object_name;
};

// Runs `act` on the box once it is the top modal window, after noting its parent and flags.
void WhenBoxShows(SeenBox& seen, std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [&seen, act] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    seen.parent = box->parentWidget();
    seen.on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.object_name = box->objectName();
    act(box);
  });
}

QAbstractButton* BoxButton(QWidget* box, QMessageBox::StandardButton which) {
  return static_cast<QMessageBox*>(box)->button(which);
}

TEST(QtPrompter, YesNoClosedWithoutAnAnswerIsCancel) {
  QtPrompter prompter;
  Prompter& asker = prompter;
  struct Case {
    const char* how;
    std::function<void(QWidget*)> act;
    Answer want;
  } cases[] = {
      {"Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }, Answer::Cancel},
      {"close box", [](QWidget* box) { box->close(); }, Answer::Cancel},
      {"Yes", [](QWidget* box) { BoxButton(box, QMessageBox::Yes)->click(); }, Answer::Yes},
      {"No", [](QWidget* box) { BoxButton(box, QMessageBox::No)->click(); }, Answer::No},
  };
  for (const auto& c : cases) {
    SeenBox seen;
    WhenBoxShows(seen, c.act);
    EXPECT_EQ(asker.Message(MessageKind::Confirmation, "Save the current Profile?", Buttons::YesNo),
              c.want)
        << c.how;
  }
  // An OK box closed with Esc is simply OK.
  SeenBox seen;
  WhenBoxShows(seen, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(asker.Message(MessageKind::Warning, "Note", Buttons::Ok), Answer::Ok);
}

// A question shown while a modal window is open over the main window belongs to that modal
// window, so the main window is not raised over it; every box stays above the tool windows.
TEST(QtPrompter, BoxesBelongToTheTopModalWindowAndStayOnTop) {
  QMainWindow main_window;
  main_window.show();
  QDialog build_window(&main_window, Qt::Window);
  build_window.setModal(true);
  build_window.show();
  QtPrompter prompter(&main_window);  // made before the modal window opened

  SeenBox message;
  WhenBoxShows(message, [](QWidget* box) { BoxButton(box, QMessageBox::Ok)->click(); });
  prompter.Warn("An error has occurred,\r\nVK has stopped creating data");
  EXPECT_EQ(message.parent, &build_window);
  EXPECT_TRUE(message.on_top);

  SeenBox choice;
  WhenBoxShows(choice, [](QWidget* box) { box->findChild<QPushButton*>("choice2")->click(); });
  EXPECT_EQ(prompter.Choice("Confirm", "Replace this occurrence of \"a\"?",
                            {"&Yes", "&No", "Cancel", "&All"}, {}),
            2);
  EXPECT_EQ(choice.object_name, "ChoiceDialog");
  EXPECT_EQ(choice.parent, &build_window);
  EXPECT_TRUE(choice.on_top);

  SeenBox input;
  WhenBoxShows(input, [](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
  EXPECT_FALSE(prompter.Input("Rename", "Rename to", "x"));
  EXPECT_EQ(input.parent, &build_window);
  EXPECT_TRUE(input.on_top);

  // With no modal window the prompter's own parent is used.
  build_window.hide();
  SeenBox plain;
  WhenBoxShows(plain, [](QWidget* box) { BoxButton(box, QMessageBox::Yes)->click(); });
  EXPECT_TRUE(prompter.AskYesNo("Save the current Profile?"));
  EXPECT_TRUE(plain.parent == &main_window || plain.parent == QApplication::activeWindow());
  EXPECT_TRUE(plain.on_top);
}

// Right after a box closes the window system may not have handed the focus back yet; the next
// box of the same exchange (a rename question after "already in use") still belongs to the tool
// window the user works in, so the main window is not raised over that window.
TEST(QtPrompter, NextBoxStaysWithTheToolWindowWhileTheFocusIsAway) {
  QMainWindow main_window;
  main_window.show();
  QMainWindow tool_window(&main_window, Qt::Window);
  tool_window.show();
  QApplication::setActiveWindow(&tool_window);
  QtPrompter prompter(&main_window);

  SeenBox first;
  WhenBoxShows(first, [](QWidget* box) { BoxButton(box, QMessageBox::Ok)->click(); });
  prompter.Inform("Quantity is already in use.");
  EXPECT_EQ(first.parent, &tool_window);

  QApplication::setActiveWindow(nullptr);  // the focus is on its way back
  SeenBox second;
  WhenBoxShows(second, [](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
  EXPECT_FALSE(prompter.Input("Quantity in use in the profile grid", "Rename to", "Quantity"));
  EXPECT_EQ(second.parent, &tool_window);

  // Once that window is gone the prompter's own parent takes the boxes again.
  tool_window.hide();
  SeenBox third;
  WhenBoxShows(third, [](QWidget* box) { BoxButton(box, QMessageBox::Ok)->click(); });
  prompter.Inform("Done");
  EXPECT_EQ(third.parent, &main_window);
}

// The file dialogs name file types from the extension without reading the files: a kernel
// file that never answers a read (/proc/kmsg) would freeze the dialog.
TEST(QtPrompter, FileDialogsNameTypesWithoutReadingFiles) {
  test::TempDir dir;
  // PNG bytes in a file without extension: read, it would pass for an image.
  test::WriteFile(dir.File("looks"), std::string("\x89PNG\r\n\x1a\n", 8) + "data");
  FileTypeIconProvider types;
  const QFileInfo file(QString::fromStdString(dir.File("looks")));
  EXPECT_EQ(QMimeDatabase().mimeTypeForFile(file).name(), "image/png");
  EXPECT_NE(types.type(file), QMimeDatabase().mimeTypeForName("image/png").comment());
  EXPECT_EQ(types.type(QFileInfo(QString::fromStdString(dir.Path().string()))), "Folder");

  QtPrompter prompter;
  bool uses_it = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    uses_it = dynamic_cast<const FileTypeIconProvider*>(dialog->iconProvider()) != nullptr;
    dialog->reject();
  });
  EXPECT_FALSE(prompter.SaveFile("Save", {{"Text", "*.txt"}}, dir.Path().string(), "x.txt"));
  EXPECT_TRUE(uses_it);
}

// A file chosen in a folder whose name is not plain ASCII is the file on disk: its path comes
// back as the file system's bytes, and the folder offered is the one on disk too.
TEST(QtPrompter, ChosenPathsNameTheFilesOnDisk) {
  test::TempDir dir;
  const std::string folder = dir.File("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9c\xac");  // UTF-8
  std::filesystem::create_directory(folder);
  QtPrompter prompter;
  QString offered;
  SeenBox seen;
  WhenBoxShows(seen, [&offered, &folder](QWidget* box) {
    auto* dialog = static_cast<QFileDialog*>(box);
    offered = dialog->directory().absolutePath();
    dialog->selectFile(QString::fromUtf8(folder + "/p\xC3\xBC.qzd"));
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept, through the base
  });
  const auto chosen = prompter.SaveFile("Save As", {{"Profiles", "*.qzd"}}, folder, "");
  EXPECT_EQ(offered, QString::fromUtf8(folder));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, folder + "/p\xC3\xBC.qzd");
  FileSink sink(*chosen);
  sink.Append("x");
  sink.Commit();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "p\xC3\xBC.qzd"));
}

}  // namespace
}  // namespace qz
