/*
 * Builds the options dialog over the process-wide settings, active format set and store, and hooks
 * a regional recheck to application activation. Each entry point keeps its system adapter in a
 * function-local static, created on the first call.
 */
#include "settings/forms/options_dialog.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/forms/qt_prompter.h"
#include "platform/regional.h"
#include "platform/system_facts.h"
#include "settings/format_set.h"
#include "settings/format_sets.h"
#include "settings/forms/options_form.h"
#include "settings/settings.h"

namespace qz {

bool OpenOptionsDialog(QWidget* parent) {
  static HostSystemFacts facts;
  static SystemRegional regional;
  QtPrompter prompter(parent);
  // Falls back to "Quintara" when there is no parent window.
  QString caption = parent && parent->window() ? parent->window()->windowTitle() : "Quintara";
  TOptionsForm form(TheSettings(), ActiveFormatSet(), TheSettingsStore(), prompter, facts, regional,
                    caption, parent);
  return form.exec() == QDialog::Accepted;
}

void InstallRegionalRecheckOnActivate() {
  static SystemRegional regional;
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp,
                   [](Qt::ApplicationState state) {
                     // Each switch to the active state calls the recheck, which decides whether
                     // anything is done.
                     if (state == Qt::ApplicationActive)
                       RecheckRegionalSettingsIfFailed(ActiveFormatSet(), regional);
                   });
}

}  // namespace qz
