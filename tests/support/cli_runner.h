#pragma once
// Runs the built quintara-cli as a user runs it: its own process, stdout and stderr caught in
// files, optionally a signal after a while, optionally as an ordinary user.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace qz::test {

inline std::string CliPath() {
  auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "bin" / "quintara-cli").string();
}

struct Outcome {
  int status = -1;  // exit status; -1 when ended by a signal
  std::string out, err;
};

// Runs quintara-cli with args; stop_after_ms > 0 sends `signal` after that long. prefix runs
// the program through another (e.g. setpriv to drop root).
inline Outcome RunCli(const std::vector<std::string>& args, const TempDir& dir,
                      int stop_after_ms = 0, int signal = SIGINT,
                      const std::vector<std::string>& prefix = {}) {
  std::string out = dir.File("stdout"), err = dir.File("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = prefix;
  all.push_back(CliPath());
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  Outcome o;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return o;
  if (stop_after_ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(stop_after_ms));
    kill(pid, signal);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

// The prefix that runs a program as an ordinary user: none when we are not root, setpriv to
// user nobody when we are; nullopt when root cannot drop its rights here.
inline std::optional<std::vector<std::string>> AsOrdinaryUser() {
  if (::geteuid() != 0) return std::vector<std::string>{};
  for (const char* setpriv : {"/usr/bin/setpriv", "/bin/setpriv"})
    if (::access(setpriv, X_OK) == 0)
      return std::vector<std::string>{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
  return std::nullopt;
}

}  // namespace qz::test
