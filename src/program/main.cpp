// Quintara desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <memory>

#include "app/error_log.h"
#include "app/forms/app_shell.h"
#include "app/help_topics.h"
#include "app/text_pipe.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "settings/format_set.h"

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
  if (parser.isSet(settings_option))
    qputenv("QUINTARA_SETTINGS", parser.value(settings_option).toLocal8Bit());

  qz::RegisterBuiltinFormatDialogs();
  qz::SettingsStore settings(qz::SettingsStore::ResolvePath());

  qz::ShellHooks hooks;
  // Start-up hooks of the settings layer: first-run configuration and LoadSettings are
  // wired here once they exist.
  hooks.format_set_name = [] { return qz::ActiveFormatSet().name; };
  // Until LoadSettings exists, the TextPipe location is read here.
  qz::SetTextPipeLocation(qz::ReadTextPipeLocation(settings));

  qz::StartOptions options;
  options.splash = !parser.isSet(no_splash_option);
  for (const QString& arg : parser.positionalArguments())
    options.profile_args.push_back(arg.toLocal8Bit().toStdString());
  options.help_folder =
      qz::DataFolder(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString()) + "/help";

  qz::AppShell shell(qz::TheProfile(), qz::TheErrorLog(), &settings, std::move(hooks));
  if (!shell.Start(options)) return 1;
  return app.exec();
}
