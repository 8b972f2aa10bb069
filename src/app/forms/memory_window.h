#pragma once
// TMemoryForm, "System Memory Available": a pie of free and used physical memory and the
// nine "Memory Status" rows.
#include <QDialog>

#include "platform/system_facts.h"

namespace qz {

class TMemoryForm : public QDialog {
  Q_OBJECT
 public:
  // facts: the machine's by default; tests pass fixed figures.
  explicit TMemoryForm(QWidget* parent = nullptr, const SystemFacts* facts = nullptr,
                       char thousands = 0);
};

}  // namespace qz
