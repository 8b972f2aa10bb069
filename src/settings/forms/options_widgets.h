#pragma once
// Small widget helpers shared by the options dialog's pages and its filling code.
#include <QCheckBox>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>

#include "settings/settings.h"

namespace qz::options_ui {

// A spin box offers the range the settings table declares for its value.
inline void SetRangeOf(QSpinBox* box, const char* subkey, const char* name) {
  const SettingRange range = FindSetting(subkey, name).range;
  box->setRange(range.min, range.max);
  box->setSingleStep(range.step);
}

inline QCheckBox* Check(const QString& text, const char* name) {
  auto* c = new QCheckBox(text);
  c->setObjectName(name);
  return c;
}

inline QLineEdit* ReadOnlyField(const char* name) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  e->setReadOnly(true);
  return e;
}

inline void SetGrey(QLineEdit* e, bool grey) {
  QPalette p = e->palette();
  p.setColor(QPalette::Base, grey ? e->palette().color(QPalette::Window) : QColor(Qt::white));
  e->setPalette(p);
}

}  // namespace qz::options_ui
