/*
 * Plays a completion sound by looking for the first installed player in a fixed list and starting
 * it detached, with the file as its only argument. Finding and starting go through replaceable
 * functions that default to a PATH search and a detached process start. Each failure reason is
 * logged at most once per instance, through its own flag. TheCompletionSound builds a new instance
 * whenever the process-wide error log object changes.
 */
#include "app/completion_sound.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <filesystem>
#include <memory>

#include "platform/error_log.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Returns an empty string when the program is not on PATH; Play treats that as not installed.
std::string FindOnPath(const std::string& program) {
  return FromQt(QStandardPaths::findExecutable(ToQt(program)));
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << ToQt(a);
  return QProcess::startDetached(ToQt(program), list);
}
}  // namespace

const std::vector<std::string>& CompletionSound::Players() {
  static const std::vector<std::string> players = {"pw-play", "paplay", "aplay"};
  return players;
}

CompletionSound::CompletionSound(ErrorLog& log, Finder find, Starter start) : log_(log) {
  SetFinder(std::move(find));
  SetStarter(std::move(start));
}

void CompletionSound::SetFinder(Finder find) {
  // An empty function falls back to the PATH search, so find_ is never empty when it is called.
  find_ = find ? std::move(find) : Finder(FindOnPath);
}

void CompletionSound::SetStarter(Starter start) {
  start_ = start ? std::move(start) : Starter(StartDetached);
}

void CompletionSound::TellOnce(bool& told, const std::string& message) {
  if (told) return;
  told = true;
  log_.Add(ErrorKind::ExternalFile, message);
}

bool CompletionSound::Play(const std::string& file) {
  if (file.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    TellOnce(told_missing_file_, "sound file " + file + " not found, no sound played");
    return false;
  }
  // Only the first player found is tried: if it fails to start, Play returns false without trying
  // the later ones.
  for (const std::string& player : Players()) {
    const std::string path = find_(player);
    if (path.empty()) continue;
    if (start_(path, {file})) return true;
    TellOnce(told_start_failed_, "sound player " + path + " could not be started");
    return false;
  }
  TellOnce(told_no_player_,
           "no sound player (pw-play, paplay or aplay) installed, no sound played");
  return false;
}

CompletionSound& TheCompletionSound() {
  // Tells the running session's log: a new session gets a sound of its own, so none keeps
  // the log of a session that has ended.
  static std::unique_ptr<CompletionSound> sound;
  static const ErrorLog* log = nullptr;
  // A new instance also starts with fresh once-only flags.
  if (!sound || log != &TheErrorLog()) {
    log = &TheErrorLog();
    sound = std::make_unique<CompletionSound>(TheErrorLog());
  }
  return *sound;
}

}  // namespace qz
