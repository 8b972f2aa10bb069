#pragma once
// The sound played when a build, an export or a pump completes (Misc\SoundFile). The file is
// handed to the system's player (pw-play, paplay or aplay, the first one installed) as a
// detached process: the run never waits for it.
#include <functional>
#include <string>
#include <vector>

namespace qz {

class ErrorLog;

class CompletionSound {
 public:
  // The full path of an installed program, "" when it is not installed.
  using Finder = std::function<std::string(const std::string& program)>;
  // Starts program with args without waiting; false when it could not be started.
  using Starter =
      std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

  // The players tried, in order.
  static const std::vector<std::string>& Players();

  explicit CompletionSound(ErrorLog& log, Finder find = {}, Starter start = {});

  // Plays file. An empty name plays nothing and says nothing (no sound was chosen); a missing
  // file, no installed player or a player that cannot start plays nothing and is written to
  // the error log, each reason once per process. True when a player was started.
  bool Play(const std::string& file);

  // Tests replace how players are found and started; an empty function puts the system's
  // own back.
  void SetFinder(Finder find);
  void SetStarter(Starter start);

 private:
  void TellOnce(bool& told, const std::string& message);

  ErrorLog& log_;
  Finder find_;
  Starter start_;
  bool told_missing_file_ = false;
  bool told_no_player_ = false;
  bool told_start_failed_ = false;
};

// The process-wide sound, writing to the process-wide error log.
CompletionSound& TheCompletionSound();

}  // namespace qz
