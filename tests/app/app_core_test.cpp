#include <gtest/gtest.h>

#include "app/database_presence.h"
#include "app/memory_rows.h"
#include "app/recent_files.h"
#include "app/text_pipe.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

namespace qz {
namespace {

TEST(RecentFiles, TenMostRecentFirstAndKeptInTheStore) {
  test::TempDir dir;
  SettingsStore store(dir.File("s.conf"));
  RecentFiles recent;
  for (int i = 1; i <= 12; ++i) recent.Add("/p/" + std::to_string(i) + ".qzd");
  recent.Add("/p/5.qzd");  // moves up, no duplicate
  ASSERT_EQ(recent.Paths().size(), 10u);
  EXPECT_EQ(recent.Paths()[0], "/p/5.qzd");
  EXPECT_EQ(recent.Paths()[1], "/p/12.qzd");
  EXPECT_EQ(recent.Paths()[9], "/p/3.qzd");
  recent.Save(store);
  EXPECT_EQ(store.ReadText(kRecentFilesKey, "File1"), "/p/5.qzd");

  RecentFiles again;
  again.Load(store);
  EXPECT_EQ(again.Paths(), recent.Paths());
  store.WriteInteger(kRecentFilesKey, "File2", 7);  // an integer reads as its text or is skipped
  again.Load(store);
  EXPECT_GE(again.Paths().size(), 9u);
}

TEST(TextPipe, LocationFromItsOwnKey) {
  test::TempDir dir;
  SettingsStore store(dir.File("s.conf"));
  EXPECT_EQ(ReadTextPipeLocation(store), "");
  SetTextPipeLocation(ReadTextPipeLocation(store));
  EXPECT_FALSE(TextPipeInstalled());
  std::string error;
  EXPECT_FALSE(RunTextPipe("/tmp/x.txt", &error));
  store.WriteText("Software\\Crystal Software\\TextPipe", "RootDir", "/opt/textpipe");
  EXPECT_EQ(ReadTextPipeLocation(store), "/opt/textpipe");
  EXPECT_EQ(TextPipeProgramPath("/opt/textpipe"), "/opt/textpipe/Textpipe.exe");
  EXPECT_EQ(TextPipeProgramPath("/opt/textpipe/"), "/opt/textpipe/Textpipe.exe");
  SetTextPipeLocation("/nonexistent/textpipe");
  EXPECT_TRUE(TextPipeInstalled());
  EXPECT_FALSE(RunTextPipe("/tmp/x.txt", &error));  // a start failure is reported
  EXPECT_FALSE(error.empty());
  SetTextPipeLocation("");
}

TEST(MemoryRows, NineRowsInKilobytes) {
  MemoryStatus s;
  s.total_physical = 8ull * 1024 * 1024 * 1024;
  s.available_physical = 2ull * 1024 * 1024 * 1024;
  s.total_page_file = 1000ull * 1024;
  s.available_page_file = 250ull * 1024;
  s.total_virtual = 4096ull * 1024;
  s.available_virtual = 1024ull * 1024;
  MemoryRows m = MakeMemoryRows(s, ',');
  ASSERT_EQ(m.rows.size(), 9u);
  EXPECT_EQ(m.rows[0], (std::pair<std::string, std::string>{"Total Physical Memory", "8,388,608 KB"}));
  EXPECT_EQ(m.rows[1].second, "6,291,456 KB");
  EXPECT_EQ(m.rows[5], (std::pair<std::string, std::string>{"Paging file loaded", "75%"}));
  EXPECT_EQ(m.rows[7].second, "3,072 KB");
  EXPECT_EQ(m.used_kb, 6291456u);
  MemoryStatus no_swap;
  EXPECT_EQ(MakeMemoryRows(no_swap, '.').rows[5].second, "0%");
  EXPECT_EQ(GroupThousands(999, ','), "999");
  EXPECT_EQ(GroupThousands(1000, '.'), "1.000");
}

TEST(DatabasePresence, AnswersWithoutAConnection) {
  // The machine may or may not have drivers; the test is that asking is safe.
  EXPECT_EQ(DatabaseLayerPresent(), !InstalledOdbcDrivers().empty());
}

}  // namespace
}  // namespace qz
