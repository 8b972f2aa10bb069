/*
 * Tests the application's core helpers with temporary folders, a temporary settings store and
 * injected functions. RecentFiles is checked for order, its limit of 10, and how it is saved and
 * reloaded. CompletionSound is checked for player choice and one-time logging. TextPipe is checked
 * for its settings key and path building. The memory rows are checked for their numbers. ODBC
 * driver presence is checked with a driver list made for the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/completion_sound.h"
#include "app/database_presence.h"
#include "app/memory_rows.h"
#include "app/recent_files.h"
#include "app/text_pipe.h"
#include "platform/error_log.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Sets an environment variable for one scope, putting back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is kept only if the variable was set, so the destructor knows whether to
    // restore it or unset it.
    if (const char* old = std::getenv(name)) old_ = old;
    // setenv and unsetenv are POSIX calls; the last argument 1 overwrites any existing value.
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RecentFiles, TenMostRecentFirstAndKeptInTheStore) {
  const std::string kRecentFilesKey = "Software\\Bellvane\\Quintara\\Settings\\Recent Files";
  test::TempDir dir;
  SettingsStore store(dir.File("s.conf"));
  RecentFiles recent;
  // After adding 1 to 12 the list holds 12 down to 3. Adding 5 again moves it to the front, giving
  // 5, 12, 11, 10, 9, 8, 7, 6, 4, 3, so index 9 is "3".
  for (int i = 1; i <= 12; ++i) recent.Add("/p/" + std::to_string(i) + ".qzd");
  recent.Add("/p/5.qzd");  // moves up, no duplicate
  ASSERT_EQ(recent.Paths().size(), 10u);
  EXPECT_EQ(recent.Paths()[0], "/p/5.qzd");
  EXPECT_EQ(recent.Paths()[1], "/p/12.qzd");
  EXPECT_EQ(recent.Paths()[9], "/p/3.qzd");
  recent.Save(store);
  // The entries are saved as File1, File2, and so on, with the most recent in File1.
  EXPECT_EQ(store.ReadText(kRecentFilesKey, "File1"), "/p/5.qzd");

  RecentFiles again;
  again.Load(store);
  EXPECT_EQ(again.Paths(), recent.Paths());
  // A value of another type is a damaged entry: it is left out, the others keep their order.
  store.WriteInteger(kRecentFilesKey, "File2", 7);
  again.Load(store);
  std::vector<std::string> expected = recent.Paths();
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(again.Paths(), expected);

  // A shorter list removes the older entries past its end; a repeated entry is read once.
  RecentFiles two;
  two.Add("/p/a.qzd");
  two.Add("/p/b.qzd");
  two.Save(store);
  // After saving only two entries, File3 to File10 from the earlier save of ten must be gone.
  EXPECT_FALSE(store.ValueExists(kRecentFilesKey, "File3"));
  EXPECT_FALSE(store.ValueExists(kRecentFilesKey, "File10"));
  // File3 repeats File2's path, and loading keeps only the first occurrence.
  store.WriteText(kRecentFilesKey, "File3", "/p/b.qzd");
  again.Load(store);
  EXPECT_EQ(again.Paths(), (std::vector<std::string>{"/p/b.qzd", "/p/a.qzd"}));
}

// The sound goes to the first installed of pw-play, paplay and aplay, detached; what keeps it
// from playing is logged once.
TEST(CompletionSound, FirstInstalledPlayerAndEachReasonLoggedOnce) {
  test::TempDir dir;
  const std::string wav = dir.File("done.wav");
  test::WriteFile(wav, "RIFF");
  ErrorLog log;
  std::vector<std::string> installed;
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  bool start_ok = true;
  // The first function stands in for finding a program, returning "/bin/" plus its name when it is
  // in installed and "" otherwise. The second records each start and returns start_ok.
  CompletionSound sound(
      log,
      [&](const std::string& p) {
        return std::find(installed.begin(), installed.end(), p) != installed.end() ? "/bin/" + p
                                                                                   : "";
      },
      [&](const std::string& p, const std::vector<std::string>& args) {
        started.emplace_back(p, args);
        return start_ok;
      });
  struct Case {
    std::vector<std::string> installed;
    const char* expected;
  };
  // The order of installed does not matter: pw-play wins over paplay, and paplay over aplay,
  // whenever they are present.
  const Case cases[] = {{{"aplay", "paplay", "pw-play"}, "/bin/pw-play"},
                        {{"aplay", "paplay"}, "/bin/paplay"},
                        {{"aplay"}, "/bin/aplay"}};
  for (const Case& c : cases) {
    installed = c.installed;
    started.clear();
    EXPECT_TRUE(sound.Play(wav));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, c.expected);
    // The player receives only the sound file as its argument.
    EXPECT_EQ(started[0].second, std::vector<std::string>{wav});
  }
  EXPECT_TRUE(log.Lines().empty());

  started.clear();
  // An empty path returns false without logging, unlike a missing file.
  EXPECT_FALSE(sound.Play(""));  // no sound chosen: silent
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(sound.Play(dir.File("gone.wav")));
  // Each failure is called twice, yet the expected log holds each reason once.
  EXPECT_FALSE(sound.Play(dir.File("gone.wav")));
  installed.clear();
  EXPECT_FALSE(sound.Play(wav));
  EXPECT_FALSE(sound.Play(wav));
  installed = {"aplay"};
  start_ok = false;
  EXPECT_FALSE(sound.Play(wav));
  EXPECT_FALSE(sound.Play(wav));
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "Error in External File conversion sound file " + dir.File("gone.wav") +
                    " not found, no sound played",
                "Error in External File conversion no sound player (pw-play, paplay or aplay) "
                "installed, no sound played",
                "Error in External File conversion sound player /bin/aplay could not be started"}));
}

TEST(TextPipe, LocationFromItsOwnKey) {
  test::TempDir dir;
  SettingsStore store(dir.File("s.conf"));
  EXPECT_EQ(ReadTextPipeLocation(store), "");
  // An empty location means TextPipe is not installed, and running it fails.
  SetTextPipeLocation(ReadTextPipeLocation(store));
  EXPECT_FALSE(TextPipeInstalled());
  std::string error;
  EXPECT_FALSE(RunTextPipe("/tmp/x.txt", &error));
  // The location comes from the RootDir value under TextPipe's own key.
  store.WriteText("Software\\Crystal Software\\TextPipe", "RootDir", "/opt/textpipe");
  EXPECT_EQ(ReadTextPipeLocation(store), "/opt/textpipe");
  EXPECT_EQ(TextPipeProgramPath("/opt/textpipe"), "/opt/textpipe/Textpipe.exe");
  // A trailing slash does not double the separator.
  EXPECT_EQ(TextPipeProgramPath("/opt/textpipe/"), "/opt/textpipe/Textpipe.exe");
  SetTextPipeLocation("/nonexistent/textpipe");
  // Installed follows only whether a location is set, so a folder that does not exist still
  // counts, and the failure shows only when the program is started.
  EXPECT_TRUE(TextPipeInstalled());
  EXPECT_FALSE(RunTextPipe("/tmp/x.txt", &error));  // a start failure is reported
  EXPECT_FALSE(error.empty());
  // The location is process-wide, so it is reset for the other tests.
  SetTextPipeLocation("");
}

TEST(MemoryRows, NineRowsInKilobytes) {
  MemoryStatus s;
  // 8 GiB is 8,388,608 KB; used physical memory is 8 − 2 GiB = 6,291,456 KB, which row 1 and
  // used_kb show.
  s.total_physical = 8ull * 1024 * 1024 * 1024;
  s.available_physical = 2ull * 1024 * 1024 * 1024;
  s.total_page_file = 1000ull * 1024;
  s.available_page_file = 250ull * 1024;
  s.total_virtual = 4096ull * 1024;
  s.available_virtual = 1024ull * 1024;
  MemoryRows m = MakeMemoryRows(s, ',');
  ASSERT_EQ(m.rows.size(), 9u);
  EXPECT_EQ(m.rows[0],
            (std::pair<std::string, std::string>{"Total Physical Memory", "8,388,608 KB"}));
  EXPECT_EQ(m.rows[1].second, "6,291,456 KB");
  // The paging file is (1000 − 250) / 1000 = 75% loaded, and row 7 is the used virtual memory,
  // 4096 − 1024 = 3,072 KB.
  EXPECT_EQ(m.rows[5], (std::pair<std::string, std::string>{"Paging file loaded", "75%"}));
  EXPECT_EQ(m.rows[7].second, "3,072 KB");
  EXPECT_EQ(m.used_kb, 6291456u);
  MemoryStatus no_swap;
  // With all totals zero the percentage is 0%, and there is no division by zero.
  EXPECT_EQ(MakeMemoryRows(no_swap, '.').rows[5].second, "0%");
  EXPECT_EQ(GroupThousands(999, ','), "999");
  EXPECT_EQ(GroupThousands(1000, '.'), "1.000");
}

// The driver manager reads its driver list from odbcinst.ini in ODBCSYSINI; a list of our own
// decides the answer whatever the machine has installed.
TEST(DatabasePresence, FollowsTheInstalledDriverList) {
  test::TempDir dir;
  const std::string ini = dir.File("odbcinst.ini");
  auto write_ini = [&](const std::string& text) { test::WriteFile(ini, text); };
  // Both variables are put back when the test ends, so the machine's real driver list is untouched
  // afterwards.
  ScopedEnv sys("ODBCSYSINI", dir.Path().string());
  ScopedEnv name("ODBCINSTINI", "odbcinst.ini");

  write_ini("");
  EXPECT_TRUE(InstalledOdbcDrivers().empty());
  EXPECT_FALSE(DatabaseLayerPresent());

  // Only the section names count; the Driver libraries need not exist.
  write_ini(
      "[Quintara Test One]\nDriver=/nonexistent/libone.so\n\n"
      "[Quintara Test Two]\nDriver=/nonexistent/libtwo.so\n");
  EXPECT_EQ(InstalledOdbcDrivers(),
            (std::vector<std::string>{"Quintara Test One", "Quintara Test Two"}));
  EXPECT_TRUE(DatabaseLayerPresent());
}

}  // namespace
}  // namespace qz
