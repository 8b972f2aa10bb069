// The bcp and SQL*Loader command lines: argument lists in their fixed order, the switch
// character by version, freebcp's own list, validity rules and the masked display.
#include "bulkcopy/bulk_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace qz {
namespace {

using Args = std::vector<std::string>;

// Settings that pass every bcp rule.
BcpSettings ValidBcp() {
  BcpSettings s;
  s.bcp_path = "/opt/mssql-tools/bin/bcp";
  s.server = "db1";
  s.database = "shop";
  s.table = "orders";
  s.owner = "dbo";
  s.login = "loader";
  s.password = "s3cret";
  s.format_file = "/tmp/orders.fmt";
  s.data_file = "/tmp/orders.txt";
  s.error_file = "/tmp/orders.err";
  s.input_file = "/tmp/orders.inp";
  s.output_file = "/tmp/orders.out";
  // These rows match a 100-record format file. Fields left unset keep their defaults, which the
  // display test shows as -m10, -b10, -a512 and -C1252.
  s.first_row = 4;
  s.last_row = 103;
  s.direction = BcpDirection::In;
  return s;
}

// The common part of every bcp list, from the rules: object, direction and data file, then
// m f e F L b n t r i o U P S with the given switch character.
Args CommonBcpArgs(const BcpSettings& s, char m, const std::string& direction,
                   const std::string& separator, const std::string& terminator) {
  // c is the one-character switch mark, '-' or '/'. Every switch below is c plus its letter and
  // its value, with no blank between them.
  const std::string c(1, m);
  // Database, owner and table join with dots into one argument, such as shop.dbo.orders. The
  // direction word and the data file follow as their own arguments.
  return {s.database + "." + s.owner + "." + s.table,
          direction,
          s.data_file,
          c + "m" + std::to_string(s.max_errors),
          c + "f" + s.format_file,
          c + "e" + s.error_file,
          c + "F" + std::to_string(s.first_row),
          c + "L" + std::to_string(s.last_row),
          c + "b" + std::to_string(s.batch_size),
          c + "n",
          c + "t" + separator,
          c + "r" + terminator,
          c + "i" + s.input_file,
          c + "o" + s.output_file,
          c + "U" + s.login,
          c + "P" + s.password,
          c + "S" + s.server};
}

// a is taken by value, so the caller's list is untouched and the extended copy is returned.
Args Concat(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each case sets the version page, direction, the six flags and the stored separator and
// terminator. It also gives the version-specific tail expected after the common part, and the
// separator and terminator the builder should put into -t and -r after filling in defaults.
struct BcpCase {
  const char* name;
  std::string active;
  BcpDirection direction;
  bool qi, trusted, regional, keep_nulls, lock, constraints;
  std::string separator, terminator;  // stored values
  Args tail;                          // what follows the common part
  std::string expect_separator, expect_terminator;
  std::string direction_word;
};

TEST(BcpCommand, ArgumentListsFollowTheFixedOrder) {
  // On v6 only /a512 follows the common part, whatever the flags. On v7 the tail is -a512, then -q
  // if quoted identifiers are on, -C1252, then -T, -R and -k for trusted, regional and keep_nulls.
  // After those comes -h, present only when table lock or check constraints is set. Its value is
  // ",,," + TABLOCK-or-empty + "," + CHECK_CONSTRAINTS-or-empty, so lock alone gives ",,,TABLOCK,"
  // and constraints alone gives ",,,,CHECK_CONSTRAINTS". Stored "t" and "0" become \t and \0, and
  // empty values become "," and \n.
  const std::vector<BcpCase> cases = {
      {"v6 in: slash switches, no 7.0 switches",
       "v6",
       BcpDirection::In,
       true,
       true,
       true,
       true,
       true,
       true,
       ";",
       "\\r\\n",
       {"/a512"},
       ";",
       "\\r\\n",
       "in"},
      {"v6 out names the data file too",
       "v6",
       BcpDirection::Out,
       false,
       false,
       false,
       false,
       false,
       false,
       ",",
       "\\n",
       {"/a512"},
       ",",
       "\\n",
       "out"},
      {"v7 every flag on",
       "v7",
       BcpDirection::In,
       true,
       true,
       true,
       true,
       true,
       true,
       "|",
       "~",
       {"-a512", "-q", "-C1252", "-T", "-R", "-k", "-h,,,TABLOCK,CHECK_CONSTRAINTS"},
       "|",
       "~",
       "in"},
      {"v7 every flag off: no hint switch",
       "v7",
       BcpDirection::Out,
       false,
       false,
       false,
       false,
       false,
       false,
       ",",
       "\\n",
       {"-a512", "-C1252"},
       ",",
       "\\n",
       "out"},
      {"v7 lock only",
       "v7",
       BcpDirection::In,
       false,
       true,
       false,
       false,
       true,
       false,
       ",",
       "\\n",
       {"-a512", "-C1252", "-T", "-h,,,TABLOCK,"},
       ",",
       "\\n",
       "in"},
      {"v7 constraints only",
       "v7",
       BcpDirection::In,
       false,
       false,
       false,
       true,
       false,
       true,
       ",",
       "\\n",
       {"-a512", "-C1252", "-k", "-h,,,,CHECK_CONSTRAINTS"},
       ",",
       "\\n",
       "in"},
      {"empty separator and terminator read as , and \\n",
       "v7",
       BcpDirection::In,
       false,
       false,
       false,
       false,
       false,
       false,
       "",
       "",
       {"-a512", "-C1252"},
       ",",
       "\\n",
       "in"},
      {"tab and null from the separator dialog",
       "v6",
       BcpDirection::In,
       false,
       false,
       false,
       false,
       false,
       false,
       "t",
       "0",
       {"/a512"},
       "\\t",
       "\\0",
       "in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = ValidBcp();
    s.active = c.active;
    s.direction = c.direction;
    s.quoted_identifiers = c.qi;
    s.trusted = c.trusted;
    s.regional = c.regional;
    s.keep_nulls = c.keep_nulls;
    s.table_lock = c.lock;
    s.check_constraints = c.constraints;
    s.field_separator = c.separator;
    s.row_terminator = c.terminator;
    std::string message;
    // The builder returns an optional command line and reports why through message when it returns
    // none.
    const auto cl = BuildBcpCommand(s, message);
    ASSERT_TRUE(cl.has_value()) << message;
    EXPECT_EQ(cl->program, s.bcp_path);
    // Only the v7 page uses '-'; any other active value gives '/'.
    const char mark = c.active == "v7" ? '-' : '/';
    EXPECT_EQ(cl->args, Concat(CommonBcpArgs(s, mark, c.direction_word, c.expect_separator,
                                             c.expect_terminator),
                               c.tail));
  }
}

TEST(BcpCommand, FreeBcpGetsItsOwnSwitches) {
  auto s = ValidBcp();
  // Whether the program counts as freebcp is decided from this path by IsFreeBcp.
  s.bcp_path = "/usr/bin/freebcp";
  s.active = "v6";  // freebcp takes "-" switches whatever the page
  s.quoted_identifiers = s.trusted = s.regional = s.keep_nulls = true;
  s.table_lock = s.check_constraints = true;
  std::string message;
  auto cl = BuildBcpCommand(s, message);
  ASSERT_TRUE(cl.has_value());
  // freebcp's tail is -A512 for the packet, -CCP1252 for the code page, and -h listing only the
  // chosen hints, comma-joined without the empty leading slots. -q, -T, -R and -k are not passed
  // even though those flags are set.
  EXPECT_EQ(cl->args, Concat(CommonBcpArgs(s, '-', "in", ",", "\\n"),
                             {"-A512", "-CCP1252", "-hTABLOCK,CHECK_CONSTRAINTS"}));

  // With code page RAW no code page switch is passed at all. With table lock off, -h carries only
  // CHECK_CONSTRAINTS.
  s.code_page = "RAW";
  s.table_lock = false;
  cl = BuildBcpCommand(s, message);
  ASSERT_TRUE(cl.has_value());
  EXPECT_EQ(cl->args,
            Concat(CommonBcpArgs(s, '-', "in", ",", "\\n"), {"-A512", "-hCHECK_CONSTRAINTS"}));
  // The check ignores case and looks at the file name only: a folder named freetds with a program
  // called bcp is not freebcp.
  EXPECT_TRUE(IsFreeBcp("/opt/FreeBCP"));
  EXPECT_FALSE(IsFreeBcp("/opt/freetds/bcp"));
}

TEST(BcpCommand, ValidityRulesAndTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(BcpSettings&)> change;
    std::string message;
  };
  // Every failure but one gives the same generic message; only an unassigned direction has its own
  // text. The edges are these: first_row equal to last_row passes while first_row one past
  // last_row fails; packet size 65535 passes while 511 and 65536 fail; max_errors and batch_size
  // of 0 fail; a copy_operation of 1 fails.
  const std::vector<Case> cases = {
      {"valid", [](BcpSettings&) {}, ""},
      {"direction not assigned", [](BcpSettings& s) { s.direction = BcpDirection::NotAssigned; },
       "BCP direction is not assigned."},
      {"no database", [](BcpSettings& s) { s.database.clear(); }, "BCP invalid settings error"},
      {"no server", [](BcpSettings& s) { s.server.clear(); }, "BCP invalid settings error"},
      {"no table", [](BcpSettings& s) { s.table.clear(); }, "BCP invalid settings error"},
      {"no owner", [](BcpSettings& s) { s.owner.clear(); }, "BCP invalid settings error"},
      {"max errors 0", [](BcpSettings& s) { s.max_errors = 0; }, "BCP invalid settings error"},
      {"no format file", [](BcpSettings& s) { s.format_file.clear(); },
       "BCP invalid settings error"},
      {"no data file", [](BcpSettings& s) { s.data_file.clear(); }, "BCP invalid settings error"},
      {"no error file", [](BcpSettings& s) { s.error_file.clear(); }, "BCP invalid settings error"},
      {"first row below 0", [](BcpSettings& s) { s.first_row = -1; }, "BCP invalid settings error"},
      {"first row after last", [](BcpSettings& s) { s.first_row = s.last_row + 1; },
       "BCP invalid settings error"},
      {"first row equal last", [](BcpSettings& s) { s.first_row = s.last_row; }, ""},
      {"packet 511", [](BcpSettings& s) { s.packet_size = 511; }, "BCP invalid settings error"},
      {"packet 65535", [](BcpSettings& s) { s.packet_size = 65535; }, ""},
      {"packet 65536", [](BcpSettings& s) { s.packet_size = 65536; }, "BCP invalid settings error"},
      {"not native", [](BcpSettings& s) { s.copy_operation = 1; }, "BCP invalid settings error"},
      {"no input file", [](BcpSettings& s) { s.input_file.clear(); }, "BCP invalid settings error"},
      {"no output file", [](BcpSettings& s) { s.output_file.clear(); },
       "BCP invalid settings error"},
      {"no login", [](BcpSettings& s) { s.login.clear(); }, "BCP invalid settings error"},
      {"no password", [](BcpSettings& s) { s.password.clear(); }, "BCP invalid settings error"},
      {"batch 0", [](BcpSettings& s) { s.batch_size = 0; }, "BCP invalid settings error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = ValidBcp();
    // view and query are filled before each build, and the checks below show the builder empties
    // them on every path, valid or not.
    s.view = "v_orders";
    s.query = "select 1";
    c.change(s);
    // message starts as "unset", so the equality check proves the builder overwrites it, with
    // empty text on success.
    std::string message = "unset";
    const auto cl = BuildBcpCommand(s, message);
    EXPECT_EQ(message, c.message);
    // A command is returned exactly when the message is empty.
    EXPECT_EQ(cl.has_value(), c.message.empty());
    EXPECT_TRUE(s.view.empty());
    EXPECT_TRUE(s.query.empty());
  }
}

TEST(BcpCommand, DisplayMasksThePasswordAndQuotesBlanks) {
  auto s = ValidBcp();
  // A blank in the program path, the data file and the password each exercise the display's
  // quoting.
  s.bcp_path = "/opt/my tools/bcp";
  s.data_file = "/tmp/my data.txt";
  s.password = "pa ss'word";
  s.active = "v7";
  s.trusted = s.keep_nulls = s.table_lock = false;
  std::string message;
  const auto cl = BuildBcpCommand(s, message);
  ASSERT_TRUE(cl.has_value());
  const auto shown = cl->Display();
  // Arguments holding a blank or a backslash are shown in single quotes, as with '-r\n'; the
  // others are shown bare. The -P value is shown as four asterisks, whatever its length. With
  // trusted, keep_nulls and table lock off, the v7 tail is only -a512 -C1252.
  EXPECT_EQ(shown,
            "'/opt/my tools/bcp' shop.dbo.orders in '/tmp/my data.txt' -m10 -f/tmp/orders.fmt "
            "-e/tmp/orders.err -F4 -L103 -b10 -n -t, '-r\\n' -i/tmp/orders.inp "
            "-o/tmp/orders.out -Uloader -P**** -Sdb1 -a512 -C1252");
  EXPECT_EQ(shown.find("pa ss"), std::string::npos);
  // The child itself gets the password, unquoted, as one argument.
  EXPECT_THAT(cl->args, ::testing::Contains("-Ppa ss'word"));
  // A crafted value stays one argument: it cannot add switches.
  s.table = "orders -T -h";
  const auto crafted = BuildBcpCommand(s, message);
  ASSERT_TRUE(crafted.has_value());
  // The object name stays whole as the first element of the list, blanks and dashes included.
  EXPECT_EQ(crafted->args[0], "shop.dbo.orders -T -h");
}

// user_id holds the user and the password joined by a slash. The other fields keep their defaults,
// which the next test shows in the argument list.
OracleSettings ValidOracle() {
  OracleSettings s;
  s.user_id = "scott/tiger";
  s.loader_path = "/opt/oracle/bin/sqlldr";
  s.control_file = "/tmp/load.ctl";
  s.log_file = "/tmp/load.log";
  s.bad_file = "/tmp/load.bad";
  s.data_file = "/tmp/load.txt";
  s.discard_file = "/tmp/load.dis";
  s.param_file = "/tmp/load.par";
  return s;
}

TEST(SqlLoaderCommand, KeywordsInOrderWithThePasswordOnInput) {
  auto s = ValidOracle();
  s.direct = "True";
  s.skip_index_maintenance = true;
  const auto cl = BuildSqlLoaderCommand(s);
  ASSERT_TRUE(cl.has_value());
  EXPECT_EQ(cl->program, "/opt/oracle/bin/sqlldr");
  // Only the part of user_id before the slash becomes the first argument. The rest are
  // keyword=value pairs in this fixed order, with the defaults filled in: discardmax, skip and
  // load as all, 0 and all; errors 50; bindsize 65536; readsize 8192. Booleans are spelled True or
  // False.
  const Args expected = {"scott",
                         "control=/tmp/load.ctl",
                         "log=/tmp/load.log",
                         "bad=/tmp/load.bad",
                         "data=/tmp/load.txt",
                         "discard=/tmp/load.dis",
                         "discardmax=all",
                         "skip=0",
                         "load=all",
                         "errors=50",
                         "rows=Conventional path 64",
                         "bindsize=65536",
                         "silent=header, feedback, errors, discards, partitions",
                         "direct=True",
                         "parfile=/tmp/load.par",
                         "parallel=False",
                         "readsize=8192",
                         "skip_unusable_indexes=False",
                         "skip_index_maintenance=True",
                         "commit_discontinued=False"};
  EXPECT_EQ(cl->args, expected);
  // The password goes to the child's standard input with one newline after it.
  EXPECT_EQ(cl->standard_input, "tiger\n");
  // The display is built from the arguments, and the password is never among them, so it cannot
  // show up.
  EXPECT_EQ(cl->Display().find("tiger"), std::string::npos);
}

TEST(SqlLoaderCommand, ValidityRules) {
  struct Case {
    const char* name;
    std::function<void(OracleSettings&)> change;
    bool valid;
  };
  // Each case moves one value away from a valid default. Only an output type of Fixed keeps the
  // settings valid; Csv, a skip of 1, discardmax or load other than all, a zero error or read
  // size, and direct-path rows are all refused.
  const std::vector<Case> cases = {
      {"valid", [](OracleSettings&) {}, true},
      {"fixed", [](OracleSettings& s) { s.output_type = "Fixed"; }, true},
      {"other type", [](OracleSettings& s) { s.output_type = "Csv"; }, false},
      {"no user id", [](OracleSettings& s) { s.user_id.clear(); }, false},
      {"no control", [](OracleSettings& s) { s.control_file.clear(); }, false},
      {"no log", [](OracleSettings& s) { s.log_file.clear(); }, false},
      {"no bad", [](OracleSettings& s) { s.bad_file.clear(); }, false},
      {"no data", [](OracleSettings& s) { s.data_file.clear(); }, false},
      {"no discard", [](OracleSettings& s) { s.discard_file.clear(); }, false},
      {"discardmax not all", [](OracleSettings& s) { s.discards = "10"; }, false},
      {"skip 1", [](OracleSettings& s) { s.skip = 1; }, false},
      {"load not all", [](OracleSettings& s) { s.load = "5"; }, false},
      {"errors 0", [](OracleSettings& s) { s.errors = 0; }, false},
      {"direct path", [](OracleSettings& s) { s.rows = "Direct path all"; }, false},
      {"no parfile", [](OracleSettings& s) { s.param_file.clear(); }, false},
      {"read size 0", [](OracleSettings& s) { s.read_size = 0; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = ValidOracle();
    c.change(s);
    // The check and the builder agree case by case: the builder gives a command only when the
    // settings are valid.
    EXPECT_EQ(SqlLoaderSettingsValid(s), c.valid);
    EXPECT_EQ(BuildSqlLoaderCommand(s).has_value(), c.valid);
  }
}

}  // namespace
}  // namespace qz
