// The format file written from a profile after the Stage 2 export, and the settings it sets.
#include "bulkcopy/profile_format_file.h"

#include <gtest/gtest.h>

#include "bulkcopy/bcp_format_file.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Adds one row of type "Characters" with the given name and width; each row becomes one field line
// of the format file.
void AddRow(DataProfile& p, const std::string& name, const std::string& width) {
  const int r = p.AddRow();
  p.SetCell(Col::Id, r, "G");
  p.SetCell(Col::Name, r, name);
  p.SetCell(Col::Type, r, "Characters");
  p.SetCell(Col::Width, r, width);
}

TEST(ProfileFormatFile, WrittenBesideTheSourceAndTakenByTheSettings) {
  test::TempDir dir;
  DataProfile profile;
  AddRow(profile, "Id", "6");
  AddRow(profile, "Last Name", "20");
  BcpSettings s;
  // "v7" gives the 7.0 header of the expected file, and "t" becomes the \t terminator of every
  // field but the last, which ends with \n.
  s.active = "v7";
  s.field_separator = "t";
  ScriptedPrompter prompter;
  const auto source = dir.File("orders.qzs");
  // With 50 exported rows the settings come to span rows 4 to 53, that is first_row 4 and last_row
  // 4 + 50 - 1.
  ASSERT_TRUE(WriteProfileFormatFile(profile, source, 50, s, prompter));
  // A successful write shows no message.
  EXPECT_TRUE(prompter.shown.empty());
  // The format file takes the source's name with .fmt in the same folder; its lines end in CR LF
  // and the last line has none.
  EXPECT_EQ(test::ReadFile(dir.File("orders.fmt")),
            "7.0\r\n2\r\n1 SQLCHAR 0 6 \"\\t\" 1 Id\r\n2 SQLCHAR 0 20 \"\\n\" 2 Last Name");
  EXPECT_EQ(s.format_file, dir.File("orders.fmt"));
  EXPECT_EQ(s.data_file, source);
  EXPECT_EQ(s.first_row, 4);
  EXPECT_EQ(s.last_row, 53);
}

TEST(ProfileFormatFile, AFailedWriteClearsTheSettingsAndSaysSo) {
  test::TempDir dir;
  DataProfile profile;
  AddRow(profile, "Id", "6");
  BcpSettings s;
  s.format_file = "old.fmt";
  s.data_file = "old.txt";
  s.first_row = 4;
  s.last_row = 9;
  ScriptedPrompter prompter;
  // The folder does not exist, so the write fails; all four settings are reset although they held
  // earlier values, and exactly one beep comes with the message.
  EXPECT_FALSE(WriteProfileFormatFile(profile, dir.File("no/folder/x.qzs"), 5, s, prompter));
  EXPECT_TRUE(s.format_file.empty());
  EXPECT_TRUE(s.data_file.empty());
  EXPECT_EQ(s.first_row, 0);
  EXPECT_EQ(s.last_row, 0);
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_EQ(prompter.LastText(), "Error creating BCP format file");
}

// A source already named with the format file's extension is never replaced by its format file.
TEST(ProfileFormatFile, ASourceCalledFmtIsNotItsOwnFormatFile) {
  test::TempDir dir;
  DataProfile profile;
  AddRow(profile, "Id", "6");
  const std::string source = dir.File("orders.fmt");
  test::WriteFile(source, "the exported rows");
  BcpSettings s;
  ScriptedPrompter prompter;
  // Swapping the extension for .fmt would give the source's own path, so the call fails and the
  // exported rows are left as they were.
  EXPECT_FALSE(WriteProfileFormatFile(profile, source, 5, s, prompter));
  EXPECT_EQ(test::ReadFile(source), "the exported rows");
  EXPECT_EQ(prompter.LastText(), "Error creating BCP format file");
}

}  // namespace
}  // namespace qz
