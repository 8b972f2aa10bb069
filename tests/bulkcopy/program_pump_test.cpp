// The pump's runs of the outside bulk programs against our stand-in loader: the stored
// settings get each object's table and files, and a program that cannot run or refuses its
// settings says why instead of passing for a load.
#include "bulkcopy/program_pump.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "database/pump_fixture.h"

namespace qz {
namespace {

// Path of the loader program from the QUINTARA_FAKE_LOADER macro, put in as the bcp and SQL*Loader
// program.
const std::string kFake = QUINTARA_FAKE_LOADER;

// QZ_FAKE_ECHO is removed after each test so an exit code set by one test cannot reach the next.
class ProgramPump : public ::testing::Test {
 protected:
  void SetUp() override { progress_.Start(); }
  void TearDown() override { unsetenv("QZ_FAKE_ECHO"); }
  test::StopAtPump progress_{1 << 30};
};

// Settings that pass validation; clearing one of them, as the server below, makes the run refuse
// before anything starts.
BcpSettings StoredBcp() {
  BcpSettings s;
  s.bcp_path = kFake;
  s.server = "db1";
  s.database = "shop";
  s.owner = "dbo";
  s.login = "loader";
  s.password = "s3cret";
  s.error_file = "/tmp/pump.err";
  s.input_file = "/tmp/pump.inp";
  s.output_file = "/tmp/pump.out";
  s.active = "v7";
  return s;
}

TEST_F(ProgramPump, BcpLoadsTheObjectsSourceWithItsFormatFile) {
  // The value of QZ_FAKE_ECHO becomes the loader's exit code, as the 4 and 3 set below show.
  setenv("QZ_FAKE_ECHO", "0", 1);
  const ProgramRun run =
      RunBcpForObject(StoredBcp(), "orders", "/data/my rows.qzs", "/data/my rows.fmt", progress_);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.exit_code, 0);
  // rfind at position 0 checks the output starts with these lines: the table as
  // database.owner.table, the direction "in", the source path kept whole despite its blank, -m10,
  // and the format file joined to -f with no space.
  EXPECT_EQ(run.output.rfind("[shop.dbo.orders]\n[in]\n[/data/my rows.qzs]\n[-m10]\n"
                             "[-f/data/my rows.fmt]\n",
                             0),
            0u)
      << run.output;

  setenv("QZ_FAKE_ECHO", "4", 1);
  EXPECT_EQ(RunBcpForObject(StoredBcp(), "orders", "/d/a.qzs", "/d/a.fmt", progress_).exit_code, 4);
}

TEST_F(ProgramPump, AProgramThatCannotRunSaysWhy) {
  BcpSettings missing = StoredBcp();
  missing.bcp_path = "/nonexistent/bin/bcp";
  ProgramRun run = RunBcpForObject(missing, "orders", "/d/a.qzs", "/d/a.fmt", progress_);
  // A missing program yields an error starting with "Cannot start" and the quoted path, not an
  // exit code that could pass for a load.
  EXPECT_EQ(run.error.rfind("Cannot start \"/nonexistent/bin/bcp\"", 0), 0u) << run.error;

  BcpSettings invalid = StoredBcp();
  // With the server empty the run is refused with a fixed message.
  invalid.server.clear();
  run = RunBcpForObject(invalid, "orders", "/d/a.qzs", "/d/a.fmt", progress_);
  EXPECT_EQ(run.error, "SQL Server-BCP: BCP invalid settings error");

  // Default OracleSettings are refused the same way.
  EXPECT_EQ(RunSqlLoaderForObject(OracleSettings{}, "/d/a.qzs", progress_).error,
            "SQL*Loader: invalid settings");
}

TEST_F(ProgramPump, SqlLoaderLoadsTheObjectsSource) {
  OracleSettings s;
  s.user_id = "scott/tiger";
  s.loader_path = kFake;
  s.control_file = "/tmp/load.ctl";
  s.log_file = "/tmp/load.log";
  s.bad_file = "/tmp/load.bad";
  s.discard_file = "/tmp/load.dis";
  s.param_file = "/tmp/load.par";
  setenv("QZ_FAKE_ECHO", "3", 1);
  // The source reaches SQL*Loader as a data= argument, and the exit code set through QZ_FAKE_ECHO
  // comes back unchanged.
  const ProgramRun run = RunSqlLoaderForObject(s, "/data/orders.qzs", progress_);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_NE(run.output.find("[data=/data/orders.qzs]\n"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qz
