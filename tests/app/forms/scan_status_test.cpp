// The desktop program shows a running file scan in the main window's status bar.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "app/forms/app_shell.h"
#include "app/forms/desktop_program.h"
#include "app/forms/main_window.h"
#include "buildgrid/build_store.h"
#include "buildgrid/generate_column.h"
#include "export/data_cell.h"
#include "generation/file_scan.h"
#include "platform/error_log.h"
#include "platform/progress.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

TEST(ScanStatus, BuildAndExportScansShowInTheHintPanel) {
  test::TempDir dir;
  test::WriteFile(dir.File("only.txt"), "x");
  const QStringList args = {"quintara", "--no-splash", "--settings",
                            QString::fromStdString(dir.File("scan.conf"))};
  ScriptedPrompter prompter;
  auto program = std::make_unique<DesktopProgram>();
  ASSERT_TRUE(program->Start(args, &prompter));
  program->Shell().OnFirstShown();
  TVKV2* main = program->Shell().MainWindow();
  // StatusPanel4 is the hint panel whose text both the build scan and the export scan are expected
  // to set.
  auto* hint_panel = main->findChild<QLabel*>("StatusPanel4");
  ASSERT_NE(hint_panel, nullptr);

  DataProfile profile;
  int row = profile.AddRow();
  profile.SetCell(Col::Id, row, "S");
  profile.SetCell(Col::Name, row, "Files");
  profile.SetCell(Col::Type, row, "ScanFiles");
  profile.SetCell(Col::Format, row, ScanFolderFormat(dir.Path().string(), "*.txt"));
  profile.SetCell(Col::Range, row, "0|0|_|0");
  profile.SetCell(Col::Start, row, "1");
  profile.SetCell(Col::Stop, row, "5");
  profile.SetCell(Col::Width, row, "255");
  const QString found = QString::fromStdString("Found " + dir.File("only.txt"));

  BuildStore store;
  SilentProgress progress;
  // Running MakeColumn on this one-row profile performs the folder scan; afterwards the panel must
  // show "Found" with the full path of the only matching file.
  ASSERT_TRUE(MakeColumn(profile, 1, 5, store, progress, DefaultGenerationContext(), TheErrorLog(),
                         TheColumnSources()));
  EXPECT_EQ(hint_panel->text(), found);

  // ShowRunText is called with an empty value before the export-side scan, so matching text
  // afterwards is attributed to that scan.
  main->ShowRunText({});
  DataCellState state(profile, 5, DefaultGenerationContext(), TheErrorLog(), TheColumnSources());
  std::string value;
  state.GetDataCell(1, 1, value, progress);
  // The cell value is the bare file name, while the panel shows the full path.
  EXPECT_EQ(value, "only.txt");
  EXPECT_EQ(hint_panel->text(), found);
  main->close();
}

}  // namespace
}  // namespace qz
