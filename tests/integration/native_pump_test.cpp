// The Data Pump's native loads against the test servers: "PostgreSQL COPY" and "MariaDB LOAD
// DATA" pump a source into a table of our own through the whole pump run, the rows are read
// back and compared, and a row the server refuses leaves the table empty.
#include "bulkcopy/native_pump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "database/connection_string.h"
#include "database/pump_fixture.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

struct NativeServer {
  const test::Server* server;
  PumpType type;
};

std::string Utf8(const std::string& latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Row r of the source, day first with "/" as the pump's default characters read it.
std::vector<std::string> SourceRow(int r) {
  const std::string names[] = {"plain", "say \"hi\", then", "Zo\xEB"};
  return {
      std::to_string(r), names[r % 3], std::to_string(r * 7) + ".5" + std::to_string(r % 10),
      std::to_string(10 + r) + "/0" + std::to_string(1 + r % 9) + "/20" + std::to_string(10 + r),
      "0" + std::to_string(1 + r % 9) + "/" + std::to_string(10 + r) + "/2001 0" +
          std::to_string(r % 10) + ":05:09"};
}

std::string Two(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// The same row as the server keeps it. The time stamp's date reads day first unless its second
// part cannot be a month.
std::string StoredRow(int r) {
  const std::vector<std::string> s = SourceRow(r);
  const int a = 1 + r % 9, b = 10 + r;
  const int month = b <= 12 ? b : a, day = b <= 12 ? a : b;
  return s[0] + "|" + Utf8(s[1]) + "|" + s[2] + "|20" + std::to_string(10 + r) + "-" + Two(a) +
         "-" + std::to_string(10 + r) + "|2001-" + Two(month) + "-" + Two(day) + " " + Two(r % 10) +
         ":05:09";
}

class NativePump : public ::testing::TestWithParam<NativeServer> {
 protected:
  void SetUp() override {
    connection_ = GetParam().server->connection();
    try {
      db_.Open(AddPassword(connection_, test::Password()));
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam().server->label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    table_ = "qz_native_" + std::to_string(::getpid());
    const bool pg = GetParam().type == PumpType::PostgresCopy;
    db_.Execute("DROP TABLE IF EXISTS " + table_);
    db_.Execute("CREATE TABLE " + table_ +
                " (id INTEGER PRIMARY KEY, name VARCHAR(40), price DECIMAL(8,2), day DATE, at " +
                (pg ? "TIMESTAMP" : "DATETIME") + ")");
  }
  void TearDown() override {
    if (db_.IsOpen() && !table_.empty()) db_.Execute("DROP TABLE IF EXISTS " + table_);
  }
  PumpState Pump(const std::vector<std::vector<std::string>>& rows) {
    const std::string source = dir_.File("rows.qzs");
    test::WriteSource(source, {"Integers", "Mixed", "Number", "Dates", "DateTimes"}, rows);
    AutoObject o;
    o.object = table_;
    o.profile = dir_.File("rows.qzo");
    test::WriteFile(o.profile, "");
    o.source = source;
    o.id = kIdReady;
    test::StopAtPump progress(1000000);
    PumpEnvironment env{prompter_, progress, &log_};
    env.type = GetParam().type;
    env.native_load = NativeLoader({env.type, connection_, test::Password(), env.chars}, progress);
    PumpState state;
    RunPump({o}, db_, env, state);
    return state;
  }
  std::string Stored() {
    std::string out;
    for (const auto& row :
         db_.Query("SELECT id, name, price, day, at FROM " + table_ + " ORDER BY id").rows) {
      std::string line;
      for (const auto& v : row) line += (line.empty() ? "" : "|") + v.value_or("NULL");
      out += line + "\n";
    }
    return out;
  }
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
  EventLog log_;
  std::string connection_;
  std::string table_;
};

TEST_P(NativePump, RowsArriveAsWrittenAndARefusedRowKeepsNothing) {
  std::vector<std::vector<std::string>> rows;
  std::string want;
  for (int r = 1; r <= 5; ++r) {
    rows.push_back(SourceRow(r));
    want += StoredRow(r) + "\n";
  }
  PumpState state = Pump(rows);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK") << prompter_.LastText();
  EXPECT_EQ(state.rows[0].records, 5);
  EXPECT_EQ(state.counters.total_records, 5);
  EXPECT_EQ(Stored(), want);

  db_.Execute("DELETE FROM " + table_);
  rows.push_back(SourceRow(2));  // the key again: the server refuses the row
  state = Pump(rows);
  EXPECT_EQ(state.rows[0].status, "Pump...,# 0 rows kept");
  EXPECT_EQ(state.counters.exceptions, 1);
  EXPECT_EQ(state.counters.total_records, 0);
  EXPECT_EQ(Stored(), "");
}

INSTANTIATE_TEST_SUITE_P(Servers, NativePump,
                         ::testing::Values(NativeServer{&test::kServers[0], PumpType::PostgresCopy},
                                           NativeServer{&test::kServers[1],
                                                        PumpType::MariaDbLoadData}),
                         [](const auto& info) { return std::string(info.param.server->label); });

}  // namespace
}  // namespace qz
