/*
 * Parses the command line, starts the session and fills the shell's hooks with closures that the
 * shell calls later, during Start and at the first show, then starts the shell. The tool-window
 * factories record what they make in the QPointer members. The automation factory reads
 * data_objects_, so it gives a window only when the DataObjects factory has run before it, and
 * settings_applied reaches only the windows recorded there. The closures capture the prompter
 * pointer, which is either the caller's or own_prompter_, and a reference to the object
 * TheSettingsStore() returns rather than to a local. After a successful start, the main window
 * becomes the owned prompter's parent and the target of scan status texts.
 */
#include "app/forms/desktop_program.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/forms/app_shell.h"
#include "app/forms/main_window.h"
#include "app/forms/profile_grid_model.h"
#include "app/help_topics.h"
#include "app/text_pipe.h"
#include "database/connection_history.h"
#include "database/forms/ado_form.h"
#include "database/forms/dt_form.h"
#include "database/forms/status_form.h"
#include "generation/date_format.h"
#include "generation/forms/format_dialog_registry.h"
#include "generation/forms/mask_format_dialog.h"
#include "generation/forms/mixed_format_dialog.h"
#include "generation/forms/variviro_window.h"
#include "generation/name_data.h"
#include "generation/variviro_trees.h"
#include "platform/error_log.h"
#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "session/session.h"
#include "settings/format_set.h"
#include "settings/format_sets.h"
#include "settings/forms/options_dialog.h"
#include "settings/settings.h"

namespace qz {

DesktopProgram::DesktopProgram() = default;
DesktopProgram::~DesktopProgram() = default;

bool DesktopProgram::Start(const QStringList& args, Prompter* prompter) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Test data for database developers and testers.");
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption settings_option("settings", "Use this settings file.", "file");
  QCommandLineOption no_splash_option("no-splash", "Start without the splash window.");
  parser.addOption(settings_option);
  parser.addOption(no_splash_option);
  parser.addPositionalArgument("profile", "A profile file to open.");
  // process() ends the program by itself on --help, --version or a bad option, so the lines below
  // run only for a real start.
  parser.process(args);

  RegisterBuiltinFormatDialogs();
  // Datatypes.txt, the help pages and the VariViro data are all looked up under this one folder.
  const std::string data_folder =
      DataFolder(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
  ShellHooks hooks;
  // A given prompter answers the main window's boxes too; else the window keeps its own.
  hooks.prompter = prompter;
  // From here prompter is never null; every closure below dereferences it without a check.
  if (!prompter) {
    own_prompter_ = std::make_unique<QtPrompter>();
    prompter = own_prompter_.get();
  }
  SessionWiring wiring;
  wiring.data_folder = data_folder;
  // The one store of the session: every window and run below works on it.
  if (parser.isSet(settings_option))
    wiring.settings_file = parser.value(settings_option).toLocal8Bit().toStdString();
  // The date order is read once from the system's short date format at start and is not followed
  // afterwards.
  wiring.date_order = DateOrderOfFormat(SystemRegional().Read().short_date_format);
  // The scan texts go to the main window, which the shell makes further down.
  auto scan_window = std::make_shared<QPointer<TVKV2>>();
  // Each scan report becomes a message box with an OK button only, shown through the chosen
  // prompter.
  wiring.scan_report = [prompter](MessageKind kind, const std::string& text) {
    prompter->Message(kind, text, Buttons::Ok);
  };
  wiring.scan_status = [scan_window](const std::string& text) {
    if (*scan_window) (*scan_window)->ShowRunText(ToQt(text));
  };
  session_ = StartSession(wiring);
  store_ = &TheSettingsStore();

  SettingsStore& store = *store_;
  hooks.first_run_configuration = [&store, prompter] {
    return EnsureFirstRunConfiguration(store, SystemRegional(), *prompter);
  };
  hooks.load_settings = [prompter](std::string*) {
    // Errors were shown by the read itself; the remaining first-show steps still run.
    LoadSettings(*prompter);
    // The text pipe location and the regional recheck use the settings just read, so they must
    // come after LoadSettings.
    SetTextPipeLocation(TheSettings().textpipe_dir);
    InstallRegionalRecheckOnActivate();
    return true;
  };
  hooks.settings_applied = [this](const Settings& s) {
    // The casts fail when the factory has not run, when the window was destroyed or when it is of
    // another type. Each window is then skipped instead of being dereferenced.
    if (auto* ado = qobject_cast<TADOForm*>(data_objects_.data())) {
      ado->SetFolders(s.text_export_folder, s.automation_folder);
      ado->Session().Log().SetFile(s.automation_log_file);
    }
    if (auto* status = qobject_cast<TStatusForm*>(automation_.data()))
      status->SetFolders(s.automation_folder, s.text_export_folder, s.specify_records);
  };
  hooks.format_set_name = [] { return ActiveFormatSet().name; };
  hooks.save_window_places = [&store] { SaveWindowPlaces(store, TheSettings()); };
  // Each mixed pattern that is saved is appended to the "MixedFormats" list.
  SetMixedFormatSaver(
      [](const std::string& pattern) { return AppendFormatListEntry("MixedFormats", pattern); });

  hooks.make_datatypes = [this, data_folder](QWidget* parent) {
    // The form is kept in datatypes_ so the DataObjects window's show_datatypes can reach it. It
    // is made last, so before then that command does nothing.
    datatypes_ = new TDTForm(data_folder + "/Datatypes.txt", parent);
    return datatypes_.data();
  };
  hooks.make_data_objects = [this, &store, prompter](QWidget* parent) -> QWidget* {
    // The cast is null when the parent is not the main window; every closure below tests main
    // before it uses it.
    auto* main = qobject_cast<TVKV2*>(parent);
    AdoFormHooks ado;
    ado.profile = &TheProfile();
    // The folders and the log file come with the settings, loaded after the windows are made.
    ado.settings = &store;
    ado.on_engage = [main](bool on) {
      if (!main) return;
      main->SetConnectionOpen(on);
      // While engaged, profiles are saved as automation object files and offered for binding.
      main->SetAutomationMode(on, TheSettings().automation_folder);
    };
    ado.new_layout = [main] {
      if (main) main->NewProfile(false);
    };
    ado.profile_changed = [main] {
      if (main) main->GridModel()->Reload();
    };
    ado.show_datatypes = [this] {
      if (datatypes_) datatypes_->show();
    };
    ado.pumping = [main](bool running) {
      // The whole main window is disabled while a pump runs and enabled again when it stops.
      if (main) main->setEnabled(!running);
    };
    // The connection history file is derived from the settings store's path, so each settings file
    // has its own history.
    auto* form = new TADOForm(*prompter, HistoryIniPath(store.Path()), std::move(ado), parent);
    data_objects_ = form;
    return form;
  };
  hooks.make_automation = [this, prompter](QWidget* parent) -> QWidget* {
    auto* ado = qobject_cast<TADOForm*>(data_objects_.data());
    auto* main = qobject_cast<TVKV2*>(parent);
    // Without a DataObjects window there are no objects or mode to show, so no automation window
    // is made.
    if (!ado) return nullptr;
    StatusFormHooks st;
    st.profile = &TheProfile();
    st.new_layout = [main] {
      if (main) main->NewProfile(false);
    };
    st.create = [ado, main](const AutoObject& o) {
      // The profile is made from the automation object through the DataObjects session; its
      // callback resets the main window's layout without asking.
      return ado->Session().MakeProfile(TheProfile(), o.object, [main] {
        if (main) main->NewProfile(false);
      });
    };
    st.view = [main](const std::string& path) {
      if (main) main->LoadProfile(path, LoadOrigin::Automation);
    };
    st.staged = [ado](bool all) {
      // The pump page opens only when every object is staged; a partial staging does nothing here.
      if (all) ado->ShowPumpPage(true);
    };
    auto* form = new TStatusForm(*prompter, ado->Objects(), ado->Mode(), std::move(st), parent);
    // The DataObjects window is told of this window so each of them reaches the other.
    ado->SetAutomationWindow(form);
    automation_ = form;
    // Each profile the main window saves is offered to the automation window for binding.
    if (main)
      QObject::connect(main, &TVKV2::ProfileSaved, form,
                       [form](const QString& path) { form->OfferBinding(PathFromQt(path)); });
    return form;
  };

  hooks.make_variviro = [prompter, &store, data_folder](QWidget* parent) -> QWidget* {
    // This window is not recorded in a member, so settings_applied never reaches it.
    auto* form = new TTreeForm(VariViroUserFolder(store.Path()), data_folder, TheProfile(),
                               *prompter, parent);
    RegisterMaskFormatDialog(form, *prompter);
    if (auto* main = qobject_cast<TVKV2*>(parent)) {
      // A change made in VariViro reloads the grid and refreshes the command states.
      QObject::connect(form, &TTreeForm::ProfileChanged, main, [main] {
        main->GridModel()->Reload();
        main->UpdateCommandStates();
      });
    }
    return form;
  };

  StartOptions options;
  options.splash = !parser.isSet(no_splash_option);
  for (const QString& arg : parser.positionalArguments())
    options.profile_args.push_back(arg.toLocal8Bit().toStdString());
  options.help_folder = data_folder + "/help";

  // The hooks move into the shell, which from then on is the only owner of the closures.
  shell_ = std::make_unique<AppShell>(TheProfile(), TheErrorLog(), store_, std::move(hooks));
  // On failure the owned prompter keeps no parent and scan texts keep going nowhere.
  if (!shell_->Start(options)) return false;
  if (own_prompter_) own_prompter_->SetParent(shell_->MainWindow());
  *scan_window = shell_->MainWindow();
  shell_->MainWindow()->SetNameWidthLookup(
      [](char kind, int field) -> std::optional<int> { return DataFieldWidth(field, kind); });
  return true;
}

}  // namespace qz
