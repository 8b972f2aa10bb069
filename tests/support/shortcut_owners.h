#pragma once
// Every key a window answers to, with what claims it: the shortcuts of its actions, the
// Alt+letter accelerators of its menu bar's menus and of its buttons. Qt fires nothing for a
// key claimed twice ("Ambiguous shortcut overload"), so a window test asserts that no key has
// two owners.
#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <map>

namespace qz::test {

// Key text ("Alt+H") -> the owners' descriptions, for the keys of window.
inline std::map<QString, QStringList> ShortcutOwners(QWidget& window) {
  std::map<QString, QStringList> owners;
  auto claim = [&](const QKeySequence& key, const QString& owner) {
    if (!key.isEmpty()) owners[key.toString(QKeySequence::PortableText)] << owner;
  };
  QSet<QAction*> seen;
  auto add_action = [&](QAction* a) {
    if (seen.contains(a) || a->menu()) return;
    seen.insert(a);
    for (const QKeySequence& key : a->shortcuts()) claim(key, "action " + a->objectName());
  };
  for (QAction* a : window.findChildren<QAction*>()) add_action(a);
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Widgets of another top-level window (a dialog owned by this one) answer their own keys.
    if (w->window() != &window && !qobject_cast<QMenu*>(w)) continue;
    for (QAction* a : w->actions()) add_action(a);
    if (auto* bar = qobject_cast<QMenuBar*>(w))
      for (QAction* m : bar->actions())
        claim(QKeySequence::mnemonic(m->text()), "menu " + m->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && w->window() == &window)
      claim(QKeySequence::mnemonic(button->text()), "button " + button->text());
  }
  for (QAction* a : window.actions()) add_action(a);
  return owners;
}

// "key: owner, owner" for every key with more than one owner; empty when none.
inline QStringList ShortcutClashes(QWidget& window) {
  QStringList clashes;
  for (const auto& [key, list] : ShortcutOwners(window))
    if (list.size() > 1) clashes << key + ": " + list.join(", ");
  return clashes;
}

}  // namespace qz::test
