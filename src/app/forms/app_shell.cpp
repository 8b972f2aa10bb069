/*
 * Builds and runs the application's windows around one profile. The constructor installs
 * application-wide event filters. Start shows an optional splash, runs first-run configuration,
 * seeds the random source and creates the main window with its tool windows and error log. It then
 * leaves settings loading to OnFirstShown on the first pass of the event loop. ConnectCommands
 * ties the main window's command signals to build, export and bulk functions, and fills the
 * process-wide settings hooks with callbacks into this shell. OnClosing records window places and
 * closes what was created.
 */
#include "app/forms/app_shell.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/database_presence.h"
#include "app/forms/error_log_window.h"
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "app/forms/memory_window.h"
#include "app/forms/output_tools_menus.h"
#include "app/forms/profile_grid_model.h"
#include "app/forms/splash_window.h"
#include "app/forms/window_help.h"
#include "app/forms/window_places.h"
#include "buildgrid/forms/build_window.h"
#include "bulkcopy/forms/server_form.h"
#include "export/forms/direct_io.h"
#include "generation/random_source.h"
#include "platform/error_log.h"
#include "platform/forms/dialogs_above.h"
#include "platform/forms/title_fit.h"
#include "platform/not_available.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "settings/forms/config_form.h"
#include "settings/forms/options_dialog.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"

namespace qz {

// A window shown in place of a tool that has no factory. It carries the requested object name and
// caption, shows the not-available message and starts hidden.
ToolWindowPlaceholder::ToolWindowPlaceholder(const QString& class_name, const QString& caption,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(class_name);
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(ToQt(NotAvailableMessage(FromQt(caption))), this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  resize(360, 160);
  hide();
}

AppShell::AppShell(DataProfile& profile, ErrorLog& log, SettingsStore* settings, ShellHooks hooks)
    : profile_(profile), log_(log), settings_(settings), hooks_(std::move(hooks)) {
  // qobject_cast returns null when the instance is not a QApplication. In that case no filters are
  // installed and activation is not watched.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    app->installEventFilter(this);
    // The help filter passes the topic and the widget it came from to OpenHelp.
    app->installEventFilter(
        new WindowHelpFilter([this](int topic, QWidget* from) { OpenHelp(topic, from); }, this));
    InstallDialogTitleFit(*app);
    InstallDialogsAboveToolWindows(*app);
    // on_activated runs each time the application becomes the active one, not just the first time.
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
      if (s == Qt::ApplicationActive && hooks_.on_activated) hooks_.on_activated();
    });
  }
}

void AppShell::SetHintsEnabled(bool enabled) {
  hints_enabled_ = enabled;
}

// With hints off, tooltip events are swallowed (returning true stops them), except while a modal
// dialog is active, so dialogs keep their tooltips.
bool AppShell::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && !hints_enabled_ && !QApplication::activeModalWidget())
    return true;
  return QObject::eventFilter(watched, event);
}

AppShell::~AppShell() = default;

// A missing factory, or one that returns null, gets a placeholder instead. Every tool is parented
// to main_, so CreateWindows must create main_ first. Each tool starts hidden and is recorded in
// created_.
QWidget* AppShell::MakeTool(const ToolWindowFactory& factory, const char* class_name,
                            const char* caption) {
  QWidget* w = factory ? factory(main_.get()) : nullptr;
  if (!w) w = new ToolWindowPlaceholder(class_name, caption, main_.get());
  w->hide();
  created_.push_back(w);
  return w;
}

// main_ must exist before the error log and tool windows are made, since each takes it as parent.
// SetToolWindows then receives three of the tool pointers.
void AppShell::CreateWindows() {
  main_ = std::make_unique<TVKV2>(profile_);
  if (hooks_.prompter) main_->SetPrompter(hooks_.prompter);
  created_.push_back(main_.get());
  error_log_ = new TErrorForm(log_, main_.get());
  created_.push_back(error_log_);
  variviro_ = MakeTool(hooks_.make_variviro, "TTreeForm", "VariViro");
  data_objects_ = MakeTool(hooks_.make_data_objects, "TADOForm", "DataObjects");
  progress_ = MakeTool(hooks_.make_progress, "TProF", "Progress");
  automation_ = MakeTool(hooks_.make_automation, "TStatusForm", "Automation");
  datatypes_ = MakeTool(hooks_.make_datatypes, "TDTForm", "Datatypes");
  main_->SetSettingsStore(settings_);
  main_->SetToolWindows(variviro_, data_objects_, automation_);

  connect(main_.get(), &TVKV2::HelpTopicRequested, this, [this](int topic) {
    THelpForm* help = HelpWindow();
    help->ShowTopic(topic);
    help->show();
    help->raise();
  });
  connect(main_.get(), &TVKV2::HelpSearchRequested, this, [this] {
    THelpForm* help = HelpWindow();
    help->ShowSearch();
    help->show();
    help->raise();
  });
  connect(main_.get(), &TVKV2::Closing, this, &AppShell::OnClosing);
  ConnectCommands();
}

void AppShell::ConnectCommands() {
  TVKV2* main = main_.get();
  connect(main, &TVKV2::MakeRequested, this, [this, main] {
    BuildWindowCommands commands;
    commands.show_error_log = [this] { error_log_->ShowLog(); };
    commands.open_settings_overview = [](QWidget* parent) { OpenSettingsOverview(parent, false); };
    commands.open_options = [](QWidget* parent) { OpenOptionsDialog(parent); };
    commands.show_memory = [](QWidget* parent) {
      TMemoryForm memory(parent);
      memory.exec();
    };
    // Uses the store given to the shell, or the process-wide store when none was given.
    RunMakeRows(main, profile_, main->MakeCount(), settings_ ? *settings_ : TheSettingsStore(),
                TheSettings(), commands);
    main->GridModel()->Reload();  // the completeness check may have marked cells red
  });
  connect(main, &TVKV2::FileExportRequested, this, [this, main] {
    RunDirectExport(main, profile_, main->MakeCount(), false, main->SavePath());
    main->GridModel()->Reload();  // the completeness check may have marked cells red
  });
  connect(main, &TVKV2::XmlExportRequested, this, [this, main] {
    RunDirectExport(main, profile_, main->MakeCount(), true, main->SavePath());
    main->GridModel()->Reload();
  });
  connect(main, &TVKV2::ConfigurationRequested, this, [main] { OpenOptionsDialog(main); });
  AddOutputToolMenus(*main);
  connect(main, &TVKV2::BulkRequested, this, [this, main] {
    OpenBulkStandAlone(main, main->GetPrompter(), settings_ ? *settings_ : TheSettingsStore());
  });

  // These hooks are process-wide: they call into this shell and its main window until something
  // replaces them.
  SettingsHooks& hooks = TheSettingsHooks();
  hooks.show_format_name = [main](const std::string& name) { main->ShowFormatSetName(ToQt(name)); };
  hooks.apply_regional_check = [main](bool ok, bool keep_grid) {
    // keep_grid leaves the grid's enabled state as it is, whatever the check found.
    if (keep_grid) return;
    main->ProfileGrid()->setEnabled(ok);
  };
  hooks.enable_lock_button = [main](bool enabled) { main->SetAllowLock(enabled); };
  hooks.show_hints = [this](bool show) { SetHintsEnabled(show); };
  hooks.apply_settings = [this](const Settings& settings) { ApplySettings(settings); };
  hooks.profile_changed = [main] {
    main->GridModel()->Reload();
    main->UpdateCommandStates();
  };
}

// Created on first request and reused afterwards. It is parented to main_, so it needs
// CreateWindows to have run.
THelpForm* AppShell::HelpWindow() {
  if (!help_) help_ = new THelpForm(options_.help_folder, main_.get());
  return help_;
}

void AppShell::OpenHelp(int topic, QWidget* from) {
  THelpForm* help = nullptr;
  QWidget* modal = QApplication::activeModalWidget();
  // The request counts as coming from the modal dialog when the asking widget's window is the
  // dialog or the dialog contains that widget.
  if (modal && from && (from->window() == modal || modal->isAncestorOf(from))) {
    // A modal dialog blocks every other window: the page opens as the dialog's own window,
    // so it can be read, scrolled and searched while the dialog waits.
    help = new THelpForm(options_.help_folder, modal);
    help->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    help = HelpWindow();
  }
  // Asked for from a window that stays on top (the tool windows) or a dialog over one, the
  // page must not open underneath it.
  bool on_top = modal != nullptr;
  // Walks from the asking window up through its parents until one stays on top. For example, a
  // tool window with that flag makes the page stay on top; the main window with no modal dialog
  // does not.
  for (QWidget* w = from ? from->window() : nullptr; w && !on_top; w = w->parentWidget())
    on_top = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  // The flag is set only when it differs, because changing window flags hides a visible window;
  // the show() below brings it back.
  if (help->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on_top)
    help->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
  help->ShowTopic(topic);
  help->show();
  help->raise();
  help->activateWindow();
}

bool AppShell::Start(const StartOptions& options) {
  options_ = options;
  std::unique_ptr<TSplashForm> splash;
  if (options.splash) {
    splash = std::make_unique<TSplashForm>(TheRandom());
    splash->show();
    splash->activateWindow();
    splash->setFocus();
    QApplication::processEvents();
  }
  // Without a settings store, the shell always counts as not yet configured.
  const bool configured = settings_ && ReadFirstRunDone(*settings_);
  // When first-run configuration fails, the windows are still created, because the failure is
  // reported through the main window's prompter. Start then returns false.
  if (!configured && hooks_.first_run_configuration && !hooks_.first_run_configuration()) {
    splash.reset();
    CreateWindows();
    main_->GetPrompter().Fail("Error reading Windows Registry settings");
    return false;
  }
  // Seeded after configuration and before the splash animates; the splash was given this same
  // random source.
  TheRandom().SeedFromClock(HostSystemFacts().UtcNow());
  if (splash) {
    splash->Animate();
    splash->ShowNameAndWait(options.splash_wait_scale);
  }
  CreateWindows();
  splash.reset();
  main_->show();
  // A zero-delay single shot runs OnFirstShown once the event loop turns, after the main window is
  // shown.
  QTimer::singleShot(0, this, &AppShell::OnFirstShown);
  return true;
}

void AppShell::OnFirstShown() {
  // The guard makes every later call do nothing.
  if (first_shown_done_) return;
  first_shown_done_ = true;
  if (hooks_.load_settings) {
    std::string error;
    // A failed load reports the error and stops there: settings are not applied, places are not
    // restored and the command line is not handled.
    if (!hooks_.load_settings(&error)) {
      main_->GetPrompter().Fail(error);
      return;
    }
  }
  ApplySettings(TheSettings());
  RestoreWindowPlaces(TheSettings());
  main_->HandleCommandLine(options_.profile_args);
  if (hooks_.format_set_name) main_->ShowFormatSetName(ToQt(hooks_.format_set_name()));
  // A missing database layer only warns; the rest of start-up has already run.
  bool present = DatabaseLayerPresent();
  main_->SetDatabasePresent(present);
  if (!present) main_->GetPrompter().Warn(kNoDatabaseLayer);
}

void AppShell::ApplySettings(const Settings& settings) {
  main_->SetProfilesFolder(settings.profiles_folder);
  main_->SetAllowLock(settings.allow_lock);
  SetHintsEnabled(settings.hints);
  ApplyBuildReportSetting(*main_, settings.build_report);
  if (hooks_.settings_applied) hooks_.settings_applied(settings);
}

namespace {
// The tool windows with their places in the settings.
struct ToolPlace {
  // Points to the window whose place is restored or recorded; it may be null.
  QWidget* window;
  // A pointer to member that picks this window's own field in Settings.
  WindowPlace Settings::*place;
};
}  // namespace

void AppShell::RestoreWindowPlaces(const Settings& settings) {
  ApplyPlace(*main_, settings.main_screen);
  ApplyColumnWidths(*main_->ProfileGrid(), settings.col_widths);
  // Windows that are null are skipped.
  for (ToolPlace t :
       {ToolPlace{variviro_, &Settings::tree}, ToolPlace{data_objects_, &Settings::data_objects},
        ToolPlace{automation_, &Settings::status}})
    if (t.window) ApplyPlace(*t.window, settings.*t.place);
}

void AppShell::RememberWindowPlaces(Settings& settings) const {
  settings.main_screen = PlaceOf(*main_);
  ReadColumnWidths(*main_->ProfileGrid(), settings.col_widths);
  // A tool window never shown has no place of its own: its stored one stays.
  for (ToolPlace t :
       {ToolPlace{variviro_, &Settings::tree}, ToolPlace{data_objects_, &Settings::data_objects},
        ToolPlace{automation_, &Settings::status}})
    if (t.window && t.window->windowHandle()) settings.*t.place = PlaceOf(*t.window);
}

// Places are recorded before any window closes; the save hook runs after recording them.
void AppShell::OnClosing() {
  RememberWindowPlaces(TheSettings());
  if (hooks_.save_window_places) hooks_.save_window_places();
  if (hooks_.release_name_tables) hooks_.release_name_tables();
  for (QWidget* w : {variviro_, automation_})
    if (w) w->close();
  if (error_log_) {
    error_log_->close();
    // The log is cleared only when its window exists.
    log_.Clear();
  }
  if (data_objects_) data_objects_->close();
  if (help_) help_->close();
}

}  // namespace qz
