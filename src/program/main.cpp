// Quintara desktop program.
#include <QApplication>

#include "app/forms/desktop_program.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quintara");
  QApplication::setOrganizationName("Bellvane");
  QApplication::setApplicationVersion(QUINTARA_VERSION);

  // Start receives the full argument list. When it fails, the program exits with 1 and the event
  // loop never runs.
  qz::DesktopProgram program;
  if (!program.Start(QApplication::arguments())) return 1;
  return app.exec();
}
