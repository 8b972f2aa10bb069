#pragma once
// Start-up and shut-down of the desktop program: the splash, the windows in their fixed
// order (main window, error log, VariViro, DataObjects, progress, automation, datatypes),
// the first-show steps and the close sequence. Tool windows that other parts of the program
// provide are made through the factories below; until one is set a hidden placeholder
// window stands in.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qz {

class DataProfile;
class Prompter;
class ErrorLog;
class SettingsStore;
struct Settings;
class TErrorForm;
class THelpForm;
class TVKV2;

// A hidden stand-in for a tool window whose part of the program is not built in.
class ToolWindowPlaceholder : public QWidget {
  Q_OBJECT
 public:
  ToolWindowPlaceholder(const QString& class_name, const QString& caption, QWidget* parent);
};

using ToolWindowFactory = std::function<QWidget*(QWidget* parent)>;

struct ShellHooks {
  // First-run configuration, made when ConfigWindows\Done is not set; false ends the program
  // with "Error reading Windows Registry settings".
  std::function<bool()> first_run_configuration;
  // LoadSettings and the active format set, when the main window is first shown; returns
  // false with the error's text to skip the remaining first-show steps.
  std::function<bool(std::string* error)> load_settings;
  // The active format set's name for status panel 0 (after load_settings).
  std::function<std::string()> format_set_name;
  // The application became active again (the regional check repeats itself when its last
  // run failed).
  std::function<void()> on_activated;
  // Close sequence: the window places, then the name tables.
  std::function<void()> save_window_places;
  std::function<void()> release_name_tables;
  // The settings were loaded or changed (after load_settings, and on OK in the options):
  // what the tool windows made before them keep is set again.
  std::function<void(const Settings&)> settings_applied;
  // Message boxes of the shell and the main window (the main window's own by default).
  Prompter* prompter = nullptr;
  // Tool windows, in their creation order.
  ToolWindowFactory make_variviro;      // TTreeForm
  ToolWindowFactory make_data_objects;  // TADOForm
  ToolWindowFactory make_progress;      // TProF
  ToolWindowFactory make_automation;    // TStatusForm
  ToolWindowFactory make_datatypes;     // TDTForm
};

struct StartOptions {
  bool splash = true;                     // --no-splash turns it off
  std::vector<std::string> profile_args;  // the command line's profile path pieces
  std::string help_folder;                // data/help
  double splash_wait_scale = 1.0;
};

class AppShell : public QObject {
  Q_OBJECT
 public:
  AppShell(DataProfile& profile, ErrorLog& log, SettingsStore* settings, ShellHooks hooks);
  ~AppShell() override;

  // The start sequence up to the shown main window. False when the program must end.
  bool Start(const StartOptions& options);
  // The steps made when the main window is first shown (called by Start through the event
  // loop; public for tests).
  void OnFirstShown();

  TVKV2* MainWindow() const { return main_.get(); }
  TErrorForm* ErrorLogWindow() const { return error_log_; }
  // The windows created at start, in their order (main window first).
  const std::vector<QWidget*>& CreatedWindows() const { return created_; }
  THelpForm* HelpWindow();
  // Shows a help topic asked for from a window (F1 or its Help button), above that window.
  void OpenHelp(int topic, QWidget* from);
  // Pop-up hints follow the Hints setting; while a modal dialog is open they always show,
  // so the dialogs' own hints are seen.
  void SetHintsEnabled(bool enabled);
  bool HintsEnabled() const { return hints_enabled_; }
  // The settings the main window follows: the Profiles folder, AllowLock and Hints (at the
  // first show and after OK of the options dialog).
  void ApplySettings(const Settings& settings);
  // The places of the main window, its profile grid's columns and the tool windows: put back
  // at the first show, taken into settings at close (before they are saved).
  void RestoreWindowPlaces(const Settings& settings);
  void RememberWindowPlaces(Settings& settings) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWindows();
  // Wires the main window's commands to the build run, the exports and the settings windows.
  void ConnectCommands();
  void OnClosing();
  QWidget* MakeTool(const ToolWindowFactory& factory, const char* class_name, const char* caption);

  DataProfile& profile_;
  ErrorLog& log_;
  SettingsStore* settings_;
  ShellHooks hooks_;
  StartOptions options_;
  std::unique_ptr<TVKV2> main_;
  TErrorForm* error_log_ = nullptr;
  QWidget* variviro_ = nullptr;
  QWidget* data_objects_ = nullptr;
  QWidget* progress_ = nullptr;
  QWidget* automation_ = nullptr;
  QWidget* datatypes_ = nullptr;
  QPointer<THelpForm> help_;
  std::vector<QWidget*> created_;
  bool first_shown_done_ = false;
  bool hints_enabled_ = true;
};

}  // namespace qz
