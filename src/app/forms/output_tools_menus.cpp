#include "app/forms/output_tools_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/forms/main_window.h"
#include "export/forms/text_sr.h"
#include "settings/settings.h"

namespace qz {

namespace {

// The menu bar entry in front of which new menus go ("&Help"); nullptr appends.
QAction* HelpMenuAction(QMenuBar* bar) {
  for (QAction* a : bar->actions())
    if (a->text() == "&Help") return a;
  return nullptr;
}

}  // namespace

void AddOutputToolMenus(TVKV2& main) {
  QMenuBar* bar = main.menuBar();
  auto* tools = new QMenu("&Tools", bar);
  tools->setObjectName("ToolsMenu");
  QAction* editor = tools->addAction("Search + &Replace");
  editor->setObjectName("SearchReplace");
  editor->setStatusTip("Search and replace text...");
  QObject::connect(editor, &QAction::triggered, &main, [&main] {
    RunTextEditor(&main, main.GetPrompter(), TheSettings().text_export_folder);
  });
  bar->insertMenu(HelpMenuAction(bar), tools);
}

}  // namespace qz
