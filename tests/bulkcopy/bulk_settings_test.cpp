// The stored bulk copy settings: every value read back as written, never a password.
#include "bulkcopy/bulk_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "support/test_support.h"

namespace qz {
namespace {

TEST(BulkSettings, BcpValuesReadBackAndNoPasswordIsStored) {
  test::TempDir dir;
  const auto path = dir.File("q.conf");
  BcpSettings s;
  s.bcp_path = "/usr/bin/freebcp";
  s.server = "db1";
  s.database = "shop";
  s.table = "orders";
  s.login = "loader";
  s.password = "Very$ecret";
  s.owner = "dbo";
  s.field_separator = ";";
  s.row_terminator = "\\r\\n";
  s.max_errors = 3;
  s.first_row = 4;
  s.last_row = 99;
  s.batch_size = 100;
  s.packet_size = 4096;
  s.format_file = "/f.fmt";
  s.data_file = "/d.txt";
  s.error_file = "/e.err";
  s.input_file = "/i.inp";
  s.output_file = "/o.out";
  s.direction = BcpDirection::Out;
  s.active = "v7";
  s.v7_operation = 2;
  s.code_page_value = 2;
  s.code_page = "RAW";
  s.quoted_identifiers = true;
  s.trusted = false;
  s.regional = true;
  s.keep_nulls = false;
  s.table_lock = false;
  s.check_constraints = true;
  {
    SettingsStore store(path);
    // A password value is put into the store before saving. The checks after the block show that
    // saving removes it, along with never writing the current password.
    store.WriteText(BcpKey(), "Password", "left by an old version");
    SaveBcpSettings(store, s);
    // Hint is derived from the flags in the form the -h switch uses. Table lock off and check
    // constraints on give ",,,,CHECK_CONSTRAINTS".
    EXPECT_EQ(store.ReadText(BcpKey(), "Hint"), ",,,,CHECK_CONSTRAINTS");
  }
  // The file is read after the first store has been destroyed at the closing brace, so these
  // checks look at the bytes on disk.
  EXPECT_EQ(test::ReadFile(path).find("ecret"), std::string::npos);
  EXPECT_EQ(test::ReadFile(path).find("old version"), std::string::npos);

  SettingsStore store(path);
  EXPECT_FALSE(store.ValueExists(BcpKey(), "Password"));
  BcpSettings back;
  // back starts fresh, so every value checked below comes from the store.
  LoadBcpSettings(store, back);
  // No password is loaded, since none was saved.
  EXPECT_TRUE(back.password.empty());
  back.password = s.password;
  EXPECT_EQ(back.bcp_path, s.bcp_path);
  EXPECT_EQ(back.server, s.server);
  EXPECT_EQ(back.database, s.database);
  EXPECT_EQ(back.table, s.table);
  EXPECT_EQ(back.login, s.login);
  EXPECT_EQ(back.owner, s.owner);
  EXPECT_EQ(back.field_separator, s.field_separator);
  EXPECT_EQ(back.row_terminator, s.row_terminator);
  EXPECT_EQ(back.max_errors, 3);
  EXPECT_EQ(back.first_row, 4);
  EXPECT_EQ(back.last_row, 99);
  EXPECT_EQ(back.batch_size, 100);
  EXPECT_EQ(back.packet_size, 4096);
  EXPECT_EQ(back.format_file, s.format_file);
  EXPECT_EQ(back.data_file, s.data_file);
  EXPECT_EQ(back.error_file, s.error_file);
  EXPECT_EQ(back.input_file, s.input_file);
  EXPECT_EQ(back.output_file, s.output_file);
  EXPECT_EQ(back.direction, BcpDirection::Out);
  EXPECT_EQ(back.active, "v7");
  EXPECT_EQ(back.v7_operation, 2);
  EXPECT_EQ(back.code_page_value, 2);
  EXPECT_EQ(back.code_page, "RAW");
  EXPECT_TRUE(back.quoted_identifiers);
  EXPECT_FALSE(back.trusted);
  EXPECT_TRUE(back.regional);
  EXPECT_FALSE(back.keep_nulls);
  EXPECT_FALSE(back.table_lock);
  EXPECT_TRUE(back.check_constraints);
}

TEST(BulkSettings, EmptySeparatorsReadBackAsCommaAndNewline) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  // Default settings hold empty separators and an unassigned direction, and these are what gets
  // saved.
  SaveBcpSettings(store, BcpSettings{});
  BcpSettings back;
  // back starts with "x" to show that loading overwrites it with the stored empty value rather
  // than leaving it as it was.
  back.field_separator = "x";
  LoadBcpSettings(store, back);
  EXPECT_EQ(back.field_separator, "");
  // The effective values fill in "," and \n for empty settings, the same defaults the bcp command
  // builder applies.
  EXPECT_EQ(EffectiveFieldSeparator(back), ",");
  EXPECT_EQ(EffectiveRowTerminator(back), "\\n");
  EXPECT_EQ(back.direction, BcpDirection::NotAssigned);
}

TEST(BulkSettings, OracleValuesAllReadBackWithoutThePassword) {
  test::TempDir dir;
  const auto path = dir.File("q.conf");
  OracleSettings s;
  s.user_id = "scott/tiger";
  s.output_type = "Fixed";
  s.loader_path = "/opt/sqlldr";
  s.method = "TRUNCATE";
  s.control_file = "/c.ctl";
  s.log_file = "/l.log";
  s.bad_file = "/b.bad";
  s.discard_file = "/d.dis";
  s.param_file = "/p.txt";
  s.skip = 2;
  s.errors = 7;
  s.read_size = 1024;
  s.load = "100";
  s.discards = "5";
  s.rows = "Direct path all";
  s.bind = "4096";
  s.direct = "True";
  s.parallel = "True";
  s.silent = "header";
  s.skip_unusable_indexes = true;
  s.skip_index_maintenance = true;
  s.commit_discontinued = true;
  {
    SettingsStore store(path);
    SaveOracleSettings(store, s);
  }
  // Only the part of user_id before the slash is written.
  EXPECT_EQ(test::ReadFile(path).find("tiger"), std::string::npos);
  SettingsStore store(path);
  OracleSettings back;
  LoadOracleSettings(store, back);
  // The user part comes back with its slash and an empty password after it.
  EXPECT_EQ(back.user_id, "scott/");
  EXPECT_EQ(back.output_type, "Fixed");
  EXPECT_EQ(back.loader_path, "/opt/sqlldr");
  EXPECT_EQ(back.method, "TRUNCATE");
  EXPECT_EQ(back.control_file, "/c.ctl");
  EXPECT_EQ(back.log_file, "/l.log");
  EXPECT_EQ(back.bad_file, "/b.bad");
  EXPECT_EQ(back.discard_file, "/d.dis");
  EXPECT_EQ(back.param_file, "/p.txt");
  EXPECT_EQ(back.skip, 2);
  EXPECT_EQ(back.errors, 7);
  EXPECT_EQ(back.read_size, 1024);
  // These were written but never read back before.
  EXPECT_EQ(back.load, "100");
  EXPECT_EQ(back.discards, "5");
  EXPECT_EQ(back.rows, "Direct path all");
  EXPECT_EQ(back.bind, "4096");
  EXPECT_EQ(back.direct, "True");
  EXPECT_EQ(back.parallel, "True");
  EXPECT_EQ(back.silent, "header");
  EXPECT_TRUE(back.skip_unusable_indexes);
  EXPECT_TRUE(back.skip_index_maintenance);
  EXPECT_TRUE(back.commit_discontinued);

  // A password typed in this session survives reading the settings.
  OracleSettings typed;
  typed.user_id = "someone/typed";
  LoadOracleSettings(store, typed);
  // Loading replaces only the user part and keeps the password already held: someone/typed becomes
  // scott/typed.
  EXPECT_EQ(typed.user_id, "scott/typed");
}

}  // namespace
}  // namespace qz

namespace qz {
namespace {

TEST(BulkSettings, ValuesSetByStoredName) {
  BcpSettings b;
  // Values are set by the names they are stored under. Trust "0" gives false, and Direction "1"
  // gives Out.
  EXPECT_TRUE(SetBcpValue(b, "Servername", "db1"));
  EXPECT_TRUE(SetBcpValue(b, "MaxErrors", "7"));
  EXPECT_TRUE(SetBcpValue(b, "Trust", "0"));
  EXPECT_TRUE(SetBcpValue(b, "Direction", "1"));
  // Password can be set here even though saving never writes it.
  EXPECT_TRUE(SetBcpValue(b, "Password", "pw"));
  EXPECT_EQ(b.server, "db1");
  EXPECT_EQ(b.max_errors, 7);
  EXPECT_FALSE(b.trusted);
  EXPECT_EQ(b.direction, BcpDirection::Out);
  EXPECT_EQ(b.password, "pw");
  // A number must parse in full, so "7x" is refused. Hint is refused because it is derived, and
  // unknown names are refused.
  EXPECT_FALSE(SetBcpValue(b, "MaxErrors", "7x"));
  EXPECT_FALSE(SetBcpValue(b, "Hint", ",,,,"));  // derived, not set
  EXPECT_FALSE(SetBcpValue(b, "Nothing", "1"));
  OracleSettings o;
  EXPECT_TRUE(SetOracleValue(o, "UserID", "scott/tiger"));
  EXPECT_TRUE(SetOracleValue(o, "Errors", "9"));
  EXPECT_TRUE(SetOracleValue(o, "DataFile", "/d.txt"));
  // UserName and Password split user_id at the slash.
  EXPECT_EQ(o.UserName(), "scott");
  EXPECT_EQ(o.Password(), "tiger");
  EXPECT_EQ(o.errors, 9);
  EXPECT_EQ(o.data_file, "/d.txt");
  // An empty text does not parse as a number and is refused.
  EXPECT_FALSE(SetOracleValue(o, "Errors", ""));
}

}  // namespace
}  // namespace qz
