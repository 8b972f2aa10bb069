#include "app/forms/output_tools_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "app/forms/main_window.h"
#include "export/export_report.h"
#include "export/forms/direct_io.h"
#include "export/forms/report_form.h"
#include "export/forms/text_sr.h"
#include "export/forms/zip_form.h"
#include "settings/settings.h"

namespace qz {

namespace {

// The menu bar entry in front of which new menus go ("&Help"); nullptr appends.
QAction* HelpMenuAction(QMenuBar* bar) {
  for (QAction* a : bar->actions())
    if (a->text() == "&Help") return a;
  return nullptr;
}

QAction* AddEntry(QMenu* menu, const char* name, const char* caption, const char* hint) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  a->setStatusTip(hint);
  return a;
}

void AddReportMenu(TVKV2& main, QMenuBar* bar) {
  auto* menu = new QMenu("&Report", bar);
  menu->setObjectName("ReportMenu");
  QAction* build = AddEntry(menu, "BuildReport", "Build Report", "Collect the export report");
  build->setCheckable(true);
  QAction* show = AddEntry(menu, "ShowReport", "Show Report", "View Report...");
  show->setEnabled(false);
  QObject::connect(build, &QAction::toggled, &main, [show](bool on) {
    // Ticking starts an empty report; unticking drops it.
    if (on)
      TheReport() = std::make_unique<TVKReport>(ReportDateTime());
    else
      TheReport().reset();
    show->setEnabled(false);
  });
  QObject::connect(menu, &QMenu::aboutToShow, &main,
                   [show] { show->setEnabled(TheReport() && TheReport()->Reported()); });
  QObject::connect(show, &QAction::triggered, &main, [&main, show] {
    ShowReport(&main, TheSettings().clear_report);
    show->setEnabled(TheReport() && TheReport()->Reported());
  });
  bar->insertMenu(HelpMenuAction(bar), menu);
}

void AddToolsMenu(TVKV2& main, QMenuBar* bar) {
  auto* tools = new QMenu("&Tools", bar);
  tools->setObjectName("ToolsMenu");
  QAction* editor =
      AddEntry(tools, "SearchReplace", "Search + &Replace", "Search and replace text...");
  QObject::connect(editor, &QAction::triggered, &main, [&main] {
    RunTextEditor(&main, main.GetPrompter(), TheSettings().text_export_folder);
  });
  QAction* zip = AddEntry(tools, "ZipExport", "&Zip Export File", "Zip last export file...");
  zip->setEnabled(false);
  QObject::connect(tools, &QMenu::aboutToShow, &main,
                   [zip] { zip->setEnabled(!LastExportFile().empty()); });
  QObject::connect(zip, &QAction::triggered, &main, [&main] {
    if (!LastExportFile().empty()) RunZipTool(&main, main.GetPrompter(), LastExportFile());
  });
  bar->insertMenu(HelpMenuAction(bar), tools);
}

// A toolbar button doing what a menu entry does, enabled while enabled() says so.
void AddButtonFor(TVKV2& main, QToolBar* bar, const char* name, const char* caption, QAction* entry,
                  std::function<bool()> enabled, QTimer* refresh) {
  QAction* button = bar->addAction(caption);
  button->setObjectName(name);
  button->setStatusTip(entry->statusTip());
  button->setToolTip(entry->statusTip());
  QObject::connect(button, &QAction::triggered, &main, [entry, enabled] {
    if (enabled && !enabled()) return;
    // The menu refreshes its entry only when it drops down; a disabled entry would ignore
    // the click of a button that is rightly enabled.
    entry->setEnabled(true);
    entry->trigger();
  });
  if (!enabled) return;
  button->setEnabled(enabled());
  // The states they follow change in other windows (an export, a report run): look again
  // now and then instead of wiring every one of them here.
  QObject::connect(refresh, &QTimer::timeout, button,
                   [button, enabled] { button->setEnabled(enabled()); });
}

void AddToolButtons(TVKV2& main) {
  auto* bar = main.findChild<QToolBar*>("ProfileToolBar");
  auto* show = main.findChild<QAction*>("ShowReport");
  auto* editor = main.findChild<QAction*>("SearchReplace");
  auto* zip = main.findChild<QAction*>("ZipExport");
  if (!bar || !show || !editor || !zip) return;
  auto* refresh = new QTimer(bar);
  refresh->setInterval(300);
  bar->addSeparator();
  AddButtonFor(
      main, bar, "ToolbarViewReport", "View Report", show,
      [] { return TheReport() && TheReport()->Reported(); }, refresh);
  AddButtonFor(main, bar, "ToolbarSearchReplace", "Search + Replace", editor, nullptr, refresh);
  AddButtonFor(
      main, bar, "ToolbarZipExport", "Zip Export", zip, [] { return !LastExportFile().empty(); },
      refresh);
  refresh->start();
}

}  // namespace

void AddOutputToolMenus(TVKV2& main) {
  QMenuBar* bar = main.menuBar();
  AddReportMenu(main, bar);
  AddToolsMenu(main, bar);
  AddToolButtons(main);
}

void ApplyBuildReportSetting(TVKV2& main, bool build_report) {
  static bool applied = false;
  if (applied) return;
  applied = true;
  if (auto* build = main.findChild<QAction*>("BuildReport")) build->setChecked(build_report);
}

}  // namespace qz
