// Quintara desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <memory>

#include "app/error_log.h"
#include "app/forms/app_shell.h"
#include "app/forms/main_window.h"
#include "app/help_topics.h"
#include "app/text_pipe.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "generation/date_format.h"
#include "generation/forms/mixed_format_dialog.h"
#include "platform/forms/qt_prompter.h"
#include "platform/regional.h"
#include "settings/format_set.h"
#include "generation/name_columns.h"
#include "textobjects/text_object_load.h"
#include "settings/format_sets.h"
#include "settings/forms/options_dialog.h"
#include "settings/settings.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quintara");
  QApplication::setOrganizationName("Bellvane");
  QApplication::setApplicationVersion(QUINTARA_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription("Test data for database developers and testers.");
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption settings_option("settings", "Use this settings file.", "file");
  QCommandLineOption no_splash_option("no-splash", "Start without the splash window.");
  parser.addOption(settings_option);
  parser.addOption(no_splash_option);
  parser.addPositionalArgument("profile", "A profile file to open.");
  parser.process(app);

  qz::RegisterBuiltinFormatDialogs();
  const std::string data_folder =
      qz::DataFolder(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
  qz::UseNameData(data_folder);
  qz::UseTextObjects();
  if (parser.isSet(settings_option))
    qz::SetSettingsStorePath(parser.value(settings_option).toLocal8Bit().toStdString());
  qz::SettingsStore& settings = qz::TheSettingsStore();
  qz::QtPrompter prompter;

  // Dates are read and written in the system's short date order until a format says otherwise.
  qz::SetActiveDateOrder(qz::DateOrderOfFormat(qz::SystemRegional().Read().short_date_format));

  qz::ShellHooks hooks;
  hooks.first_run_configuration = [&settings, &prompter] {
    return qz::EnsureFirstRunConfiguration(settings, qz::SystemRegional(), prompter);
  };
  hooks.load_settings = [&prompter](std::string*) {
    // Errors were shown by the read itself; the remaining first-show steps still run.
    qz::LoadSettings(prompter);
    qz::SetTextPipeLocation(qz::TheSettings().textpipe_dir);
    qz::InstallRegionalRecheckOnActivate();
    return true;
  };
  hooks.format_set_name = [] { return qz::ActiveFormatSet().name; };
  hooks.save_window_places = [&settings] { qz::SaveWindowPlaces(settings, qz::TheSettings()); };
  qz::SetMixedFormatSaver([](const std::string& pattern) {
    return qz::AppendFormatListEntry("MixedFormats", pattern);
  });

  qz::StartOptions options;
  options.splash = !parser.isSet(no_splash_option);
  for (const QString& arg : parser.positionalArguments())
    options.profile_args.push_back(arg.toLocal8Bit().toStdString());
  options.help_folder = data_folder + "/help";

  qz::AppShell shell(qz::TheProfile(), qz::TheErrorLog(), &settings, std::move(hooks));
  if (!shell.Start(options)) return 1;
  prompter.SetParent(shell.MainWindow());
  return app.exec();
}
