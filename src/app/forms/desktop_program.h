#pragma once
// The desktop program's start: its command line, the one settings store of the process
// (chosen here, once: --settings FILE, else QUINTARA_SETTINGS, else the default file), the
// settings wiring and the shell. main() starts it and runs the event loop.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace qz {

class AppShell;
class Prompter;
class QtPrompter;
class Session;
class SettingsStore;

class DesktopProgram {
 public:
  DesktopProgram();
  ~DesktopProgram();

  // args as QCoreApplication::arguments() gives them (the program name first). prompter
  // answers the shell's and the main window's boxes (a QtPrompter when null). False when the
  // program must end.
  bool Start(const QStringList& args, Prompter* prompter = nullptr);

  AppShell& Shell() const { return *shell_; }
  SettingsStore& Store() const { return *store_; }

 private:
  std::unique_ptr<Session> session_;  // first, so every window ends before it
  std::unique_ptr<QtPrompter> own_prompter_;
  std::unique_ptr<AppShell> shell_;
  SettingsStore* store_ = nullptr;
  QPointer<QWidget> datatypes_;     // the datatype window, once the shell has made it
  QPointer<QWidget> data_objects_;  // the DataObjects window, made before the automation one
  QPointer<QWidget> automation_;    // the automation window
};

}  // namespace qz
