// Where export and make write: regular files replaced only when whole, everything else written
// straight through, and targets that are not ours to destroy refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::RunCli;

// What "--seed 1 export p.qzd --rows 2" writes: the Id sequence and the Yes/No sequence.
const std::string kTwoRows = "\"Id\",\"Answer\"\r\n1,\"Yes\"\r\n2,\"No\"\r\n";

// Each test gets a temporary folder holding p.qzd with two columns; Export and Make build the
// command lines that write two rows of it to a target, and Names lists the folder so tests can
// check that no stray file is left.
class OutputTargets : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test runs without its
  // profile.
  void SetUp() override {
    DataProfile p;
    auto add = [&p](const char* name, const char* type, const char* format, const char* range,
                    const char* start, const char* stop, const char* width) {
      int r = p.AddRow();
      const char* cells[] = {"G", name, type, format, range, start, stop, "LH", width};
      for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
      p.SetCell(Col::Done, r, 1);
    };
    // The Id column counts up from 1 and Answer alternates Yes and No, which with seed 1 gives
    // kTwoRows.
    add("Id", "Integers", "Integer", "Sequ0", "1", "1000", "6");
    add("Answer", "Logical", "Yes,No", "Sequ", "", "", "3");
    std::string error;
    ASSERT_TRUE(SaveProfileFile(profile, p, &error)) << error;
  }
  // args[2] is "export" in one builder and "make" in the other, which the tests use to tell the
  // two apart in messages and checks.
  std::vector<std::string> Export(const std::string& target) const {
    return {"--seed", "1", "export", profile, "-o", target, "--rows", "2"};
  }
  std::vector<std::string> Make(const std::string& target) const {
    return {"--seed", "1", "make", profile, "--rows", "2", "-o", target};
  }
  // The expected sets in the tests also hold stdout and stderr, so RunCli's captured streams are
  // files in this folder.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.insert(e.path().filename());
    return names;
  }
  // dir is declared before profile because profile's initializer calls dir.File, and members are
  // initialized in declaration order.
  test::TempDir dir;
  std::string profile = dir.File("p.qzd");
};

// lstat, not stat, so a link to a device does not count as a device.
bool IsCharDevice(const char* path) {
  struct stat st;
  return ::lstat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

TEST_F(OutputTargets, DevicesPipesAndStandardOutputAreWrittenStraight) {
  // Another program may have replaced them; then there is nothing to test here.
  ASSERT_TRUE(IsCharDevice("/dev/null")) << "this machine's /dev/null is not a device";
  ASSERT_TRUE(IsCharDevice("/dev/full")) << "this machine's /dev/full is not a device";
  auto ordinary = test::AsOrdinaryUser();
  // The empty prefix means running as the current user; an ordinary user is added only when one is
  // available.
  std::vector<std::vector<std::string>> users = {{}};
  if (ordinary && !ordinary->empty()) users.push_back(*ordinary);
  for (const auto& user : users) {
    SCOPED_TRACE(user.empty() ? "as this user" : "as an ordinary user");
    Outcome o = RunCli(Export("/dev/null"), dir, 0, SIGINT, user);
    EXPECT_EQ(o.status, 0) << o.err;
    // Writing must not replace the device with a regular file.
    EXPECT_TRUE(IsCharDevice("/dev/null"));
    // "-", /dev/stdout and /dev/fd/1 all name standard output, so the rows appear exactly in the
    // captured out.
    for (const char* out : {"-", "/dev/stdout", "/dev/fd/1"}) {
      o = RunCli(Export(out), dir, 0, SIGINT, user);
      EXPECT_EQ(o.status, 0) << out << o.err;
      EXPECT_EQ(o.out, kTwoRows) << out;
    }
    // Every write to /dev/full fails with no space left, so both commands must report the write
    // error and exit 1 instead of claiming success.
    o = RunCli(Export("/dev/full"), dir, 0, SIGINT, user);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("Cannot write \"/dev/full\": No space left on device"), std::string::npos)
        << o.err;
    o = RunCli(Make("/dev/full"), dir, 0, SIGINT, user);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("Cannot write \"/dev/full\": No space left on device"), std::string::npos)
        << o.err;
    EXPECT_TRUE(IsCharDevice("/dev/full"));
  }
  // A FIFO gets the rows and stays a FIFO; so does make's output.
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  for (const auto& args : {Export(fifo), Make(fifo)}) {
    std::string got;
    // The reader needs its own thread since opening a FIFO blocks until the other end is opened;
    // ReadFile returns once the writer closes.
    std::thread reader([&] { got = test::ReadFile(fifo); });
    Outcome o = RunCli(args, dir);
    // Should the program never have opened the FIFO, release the waiting reader.
    int release = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    // A nonblocking write open succeeds only while a reader has the FIFO open, and closing it at
    // once gives that reader end of file, so join cannot hang.
    if (release >= 0) ::close(release);
    reader.join();
    EXPECT_EQ(o.status, 0) << o.err;
    // export writes the quoted CSV of kTwoRows; make writes tab-separated text, of which only the
    // first 14 bytes are compared.
    EXPECT_EQ(got.substr(0, args[2] == "export" ? kTwoRows.size() : 14),
              args[2] == "export" ? kTwoRows : "Id\tAnswer\r\n1\tY");
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    // Writing must not replace the FIFO with a regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
  // make to "-" writes to standard output as well.
  Outcome o = RunCli(Make("-"), dir);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.substr(0, 11), "Id\tAnswer\r\n");

  // A listening socket gets the rows through a connection.
  std::string socket_path = dir.File("sock");
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf cuts a path too long for sun_path instead of writing past it.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  std::string got;
  // Accepts one connection and collects everything until the peer closes it.
  std::thread reader([&] {
    int peer = ::accept(listener, nullptr, nullptr);
    char buffer[4096];
    for (ssize_t n; peer >= 0 && (n = ::read(peer, buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<std::size_t>(n));
    if (peer >= 0) ::close(peer);
  });
  o = RunCli(Export(socket_path), dir);
  if (o.status != 0) ::shutdown(listener, SHUT_RDWR);  // release the waiting reader
  reader.join();
  ::close(listener);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(got, kTwoRows);
}

// Each spelling of the profile's own path, direct, through a .. step, through a hard link and
// through a symbolic link, must be refused by both commands with the profile left byte for byte;
// the hard link shows the check compares files, not names.
TEST_F(OutputTargets, TheProfileBeingReadIsNeverTheTarget) {
  const std::string before = test::ReadFile(profile);
  fs::create_directory(dir.File("sub"));
  fs::create_hard_link(profile, dir.File("hard.qzd"));
  fs::create_symlink("p.qzd", dir.File("link.qzd"));
  for (const std::string& target :
       {profile, dir.File("sub/../p.qzd"), dir.File("hard.qzd"), dir.File("link.qzd")}) {
    for (const auto& args : {Export(target), Make(target)}) {
      Outcome o = RunCli(args, dir);
      EXPECT_EQ(o.status, 1) << args[2] << " " << target;
      EXPECT_NE(o.err.find("Cannot write \"" + target + "\": it is the input file"),
                std::string::npos)
          << o.err;
      EXPECT_EQ(test::ReadFile(profile), before) << args[2] << " " << target;
    }
  }
}

TEST_F(OutputTargets, AKilledRunLeavesNothingAndTouchesNoFileOfTheUsers) {
  const std::string target = dir.File("big.csv");
  test::WriteFile(target + ".part", "the user's own file");
  test::WriteFile(target, "previous");
  // SIGKILL cannot be caught, so nothing can clean up after it; status -1 is RunCli's result for
  // the killed run.
  Outcome o = RunCli({"export", profile, "-o", target, "--rows", "2000000000"}, dir, 400, SIGKILL);
  EXPECT_EQ(o.status, -1);
  // The run leaves no file of its own, and the user's existing big.csv.part is neither used nor
  // removed.
  EXPECT_EQ(Names(),
            (std::set<std::string>{"p.qzd", "stdout", "stderr", "big.csv", "big.csv.part"}));
  EXPECT_EQ(test::ReadFile(target), "previous");
  EXPECT_EQ(test::ReadFile(target + ".part"), "the user's own file");
}

// SIGTERM and SIGHUP must end the run like Ctrl-C: status 130, the stop message, and a target
// holding only whole rows.
TEST_F(OutputTargets, TermAndHangupStopLikeCtrlC) {
  for (int signal : {SIGTERM, SIGHUP}) {
    const std::string target = dir.File("big.csv");
    Outcome o = RunCli({"export", profile, "-o", target, "--rows", "2000000000"}, dir, 400, signal);
    EXPECT_EQ(o.status, 130) << signal << o.err;
    EXPECT_NE(o.err.find("VK has stopped creating data"), std::string::npos) << o.err;
    std::string bytes = test::ReadFile(target);
    // More than two rows were written before the stop.
    ASSERT_GT(bytes.size(), kTwoRows.size());
    // The comparison leaves out the last 6 bytes of kTwoRows, the "No" cell and its line end.
    EXPECT_EQ(bytes.substr(0, kTwoRows.size() - 6), kTwoRows.substr(0, kTwoRows.size() - 6));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");  // the last row is whole
  }
}

TEST_F(OutputTargets, LinksAreWrittenThroughAndPermissionsKept) {
  fs::create_directory(dir.File("real"));
  // Three kinds of link: relative, absolute, and a link to a link.
  fs::create_symlink("real/data.csv", dir.File("link.csv"));
  fs::create_symlink(dir.File("real/kept.csv"), dir.File("abs.csv"));
  fs::create_symlink("abs.csv", dir.File("chain.csv"));
  test::WriteFile(dir.File("real/data.csv"), "old");
  test::WriteFile(dir.File("real/kept.csv"), "old");
  // Owner read and write only, so the check below shows the written file keeps its mode.
  fs::permissions(dir.File("real/kept.csv"), fs::perms::owner_read | fs::perms::owner_write);
  for (const char* link : {"link.csv", "abs.csv", "chain.csv"}) {
    Outcome o = RunCli(Export(dir.File(link)), dir);
    EXPECT_EQ(o.status, 0) << o.err;
    // Each link is written through and stays a link.
    EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
  }
  EXPECT_EQ(test::ReadFile(dir.File("real/data.csv")), kTwoRows);
  EXPECT_EQ(test::ReadFile(dir.File("real/kept.csv")), kTwoRows);
  EXPECT_EQ(fs::status(dir.File("real/kept.csv")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // No extra file appears in either folder.
  EXPECT_EQ(Names(), (std::set<std::string>{"p.qzd", "stdout", "stderr", "real", "link.csv",
                                            "abs.csv", "chain.csv"}));
  std::set<std::string> real;
  for (const auto& e : fs::directory_iterator(dir.File("real"))) real.insert(e.path().filename());
  EXPECT_EQ(real, (std::set<std::string>{"data.csv", "kept.csv"}));
}

// A link naming no file is refused: creating the file it names is how a link planted in a
// shared folder makes a run write where its user never meant to.
TEST_F(OutputTargets, ALinkToNoFileIsRefusedAndCreatesNothing) {
  fs::create_directory(dir.File("real"));
  // The link points at real/data.csv, which does not exist, so following it would create that
  // file.
  fs::create_symlink("real/data.csv", dir.File("link.csv"));
  for (const auto& args : {Export(dir.File("link.csv")), Make(dir.File("link.csv"))}) {
    Outcome o = RunCli(args, dir);
    EXPECT_EQ(o.status, 1) << args[2];
    EXPECT_NE(o.err.find("Cannot write \"" + dir.File("link.csv") +
                         "\": it is a symbolic link to a file that does not exist"),
              std::string::npos)
        << o.err;
    // Neither command creates the named file or anything else in real.
    EXPECT_FALSE(fs::exists(dir.File("real/data.csv")));
    EXPECT_TRUE(fs::is_empty(dir.File("real")));
  }
}

// In a sticky folder everybody may write, the kernel follows no link another user planted
// there (fs.protected_symlinks); the run must leave that decision to it.
TEST_F(OutputTargets, ALinkPlantedInASharedFolderIsNotFollowed) {
  std::ifstream sysctl("/proc/sys/fs/protected_symlinks");
  int protected_links = 0;
  // If the file cannot be read, protected_links stays 0 and the test is skipped.
  sysctl >> protected_links;
  auto user = test::AsOrdinaryUser();
  if (protected_links != 1 || !user || user->empty())
    GTEST_SKIP() << "needs fs.protected_symlinks=1, root and setpriv";
  fs::create_directory(dir.File("shared"));
  // Both folders are opened to everybody; the sticky bit on shared is what makes the kernel refuse
  // to follow a link there owned by another user.
  fs::permissions(dir.Path(), fs::perms::all);
  fs::permissions(dir.File("shared"), fs::perms::all | fs::perms::sticky_bit);
  // The user's own file elsewhere, and a link to it planted by a third user.
  const std::string own = dir.File("own.csv");
  test::WriteFile(own, "mine");
  ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
  const std::string planted = dir.File("shared/out.csv");
  fs::create_symlink(own, planted);
  // lchown changes the owner of the link itself, not of the file it points to.
  ASSERT_EQ(::lchown(planted.c_str(), 1, 1), 0);
  Outcome o = RunCli(Export(planted), dir, 0, SIGINT, *user);
  EXPECT_EQ(o.status, 1) << o.err;
  // The kernel's refusal surfaces as Permission denied, and own keeps its contents.
  EXPECT_NE(o.err.find("Permission denied"), std::string::npos) << o.err;
  EXPECT_EQ(test::ReadFile(own), "mine");
}

TEST_F(OutputTargets, ATargetTheUserMayNotWriteIsRefused) {
  auto user = test::AsOrdinaryUser();
  if (!user) GTEST_SKIP() << "running as root without setpriv";
  // A folder everybody may write, holding a read-only file of someone else's (of root's when
  // we are root, of our own otherwise: the owner is refused too).
  fs::permissions(dir.Path(), fs::perms::all);
  // The profile stays readable by everybody, so the other user can still read it.
  fs::permissions(profile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string target = dir.File("readonly.csv");
  test::WriteFile(target, "previous");
  // Read-only for everybody including its owner, so the write must be refused rather than the file
  // being replaced inside the writable folder.
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const auto& args : {Export(target), Make(target)}) {
    Outcome o = RunCli(args, dir, 0, SIGINT, *user);
    EXPECT_EQ(o.status, 1) << args[2];
    EXPECT_NE(o.err.find("Cannot write \"" + target + "\": Permission denied"), std::string::npos)
        << o.err;
    EXPECT_EQ(test::ReadFile(target), "previous");
  }
}

TEST_F(OutputTargets, FileErrorsNameTheFileAndTheReason) {
  fs::create_directory(dir.File("adir"));
  struct Case {
    std::string target, message;
  } cases[] = {
      {dir.File("adir"), "Cannot write \"" + dir.File("adir") + "\": Is a directory"},
      {"", "Cannot create \"\": No such file or directory"},
      {dir.File("none/x.csv"),
       "Cannot create \"" + dir.File("none/x.csv") + "\": No such file or directory"},
  };
  for (const auto& c : cases) {
    for (const auto& args : {Export(c.target), Make(c.target)}) {
      Outcome o = RunCli(args, dir);
      EXPECT_EQ(o.status, 1) << args[2];
      EXPECT_NE(o.err.find(c.message), std::string::npos) << args[2] << ": " << o.err;
    }
  }
  // A directory given as the profile fails at reading, and the whole error text, both lines, is
  // checked exactly.
  Outcome o = RunCli({"export", dir.File("adir"), "-o", dir.File("x.csv"), "--rows", "1"}, dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "quintara-cli: Cannot read file \"" + dir.File("adir") +
                       "\". Is a directory\nError reading data profile.\n");
}

// A make stopped while it writes an office file keeps the old file too: the office writers
// end early on a stop, and what they made must not be put in place as if whole. A hundred
// and twenty columns of 100000 rows take the writers seconds, so the signal comes while they
// write.
TEST_F(OutputTargets, AMakeStoppedWhileWritingAnOfficeFileLeavesTheOldFile) {
  DataProfile wide;
  // 120 integer columns of random values from 1 to 30000, each 6 wide.
  for (int c = 1; c <= 120; ++c) {
    const int r = wide.AddRow();
    const std::string name = "N" + std::to_string(c);
    const char* cells[] = {"G", name.c_str(), "Integers", "Integer", "Rand", "1", "30000", "", "6"};
    for (int k = 0; k < 9; ++k) wide.SetCell(static_cast<Col>(k + 1), r, cells[k]);
    wide.SetCell(Col::Done, r, 1);
  }
  const std::string wide_profile = dir.File("wide.qzd");
  ASSERT_TRUE(SaveProfileFile(wide_profile, wide, nullptr));
  for (const char* layout : {"xlsx", "docx"}) {
    const std::string target = dir.File(std::string("made.") + layout);
    test::WriteFile(target, "previous");
    // The SIGTERM after 1000 comes while the office writer works; the run must end with 130, keep
    // the old file and leave no other file behind.
    Outcome o = RunCli(
        {"--seed", "1", "make", wide_profile, "--rows", "100000", "-o", target, "--layout", layout},
        dir, 1000, SIGTERM);
    EXPECT_EQ(o.status, 130) << layout << o.err;
    EXPECT_TRUE(test::ReadFile(target) == "previous") << layout << ": the old file was replaced";
    EXPECT_EQ(Names(), (std::set<std::string>{"p.qzd", "wide.qzd", "stdout", "stderr",
                                              std::string("made.") + layout}))
        << layout;
    // Removed so the next layout's Names check does not see this one's file.
    fs::remove(target);
  }
}

}  // namespace
}  // namespace qz
