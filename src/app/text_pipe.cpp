/*
 * Reads the outside program's folder from the settings store, keeps it in the session's shared
 * settings state, and starts the program detached on a file. Every reader and writer of the
 * location goes through that same state field.
 */
#include "app/text_pipe.h"

#include <QProcess>
#include <QString>

#include "platform/settings_store.h"
#include "settings/settings_session.h"

namespace qz {

namespace {
std::string& Location() {
  return CurrentSettingsState().text_pipe_location;
}
}  // namespace

std::string ReadTextPipeLocation(const SettingsStore& store) {
  // A missing key, a missing value or a read error gives an empty location, which callers treat as
  // not installed.
  if (!store.KeyExists(kTextPipeKey) || !store.ValueExists(kTextPipeKey, "RootDir")) return {};
  try {
    return store.ReadText(kTextPipeKey, "RootDir");
  } catch (const SettingsError&) {
    return {};
  }
}

const std::string& TextPipeLocation() {
  return Location();
}
void SetTextPipeLocation(const std::string& location) {
  Location() = location;
}

std::string TextPipeProgramPath(const std::string& location) {
  if (location.empty()) return kTextPipeProgram;
  char last = location.back();
  // A separator is added only when the location does not already end in a slash or backslash.
  return location + (last == '/' || last == '\\' ? "" : "/") + kTextPipeProgram;
}

bool RunTextPipe(const std::string& file_name, std::string* error_message) {
  const std::string& location = TextPipeLocation();
  if (location.empty()) {
    if (error_message) *error_message = "TextPipe is not installed on this system.";
    return false;
  }
  // The file is passed as one argument, never through a shell.
  QString program = QString::fromLocal8Bit(TextPipeProgramPath(location));
  QStringList args{QString::fromLocal8Bit(file_name)};
  if (!QProcess::startDetached(program, args, QString::fromLocal8Bit(location))) {
    if (error_message) *error_message = "Cannot start " + TextPipeProgramPath(location) + ".";
    return false;
  }
  return true;
}

}  // namespace qz
