// Quintara desktop program.
#include <QApplication>
#include <QCommandLineParser>

#include "app/error_log.h"
#include "app/forms/error_log_window.h"
#include "app/forms/main_window.h"
#include "generation/random_source.h"
#include "platform/system_facts.h"
#include "profile/data_profile.h"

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
  if (parser.isSet(settings_option)) qputenv("QUINTARA_SETTINGS", parser.value(settings_option).toLocal8Bit());

  qz::TheRandom().SeedFromClock(qz::HostSystemFacts().UtcNow());

  qz::TVKV2 window(qz::TheProfile());
  qz::TErrorForm error_log(qz::TheErrorLog(), &window);
  window.show();
  return app.exec();
}
