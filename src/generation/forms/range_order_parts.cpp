/*
 * Builds and drives the shared range, ordering and button-row controls as free functions over
 * widgets the caller owns. The ordering group starts disabled and is switched by ShowRangeChoice
 * from the Random or Sequential choice. Wired radios call back only when they become checked. New
 * widgets are parented to the dialog or box passed in.
 */
#include "generation/forms/range_order_parts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qz {

QRadioButton* NamedRadio(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QRadioButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// An exclusive group can only be emptied with its exclusivity off.
void ClearChoice(QButtonGroup* group) {
  group->setExclusive(false);
  for (auto* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

QGroupBox* MakeOrderGroup(QWidget* dialog, const char* caption, QButtonGroup** orders,
                          QRadioButton** low_high, QRadioButton** high_low) {
  auto* box = new QGroupBox(caption, dialog);
  box->setObjectName("OrderGroup");
  auto* layout = new QVBoxLayout(box);
  *orders = new QButtonGroup(dialog);
  *low_high = NamedRadio("Low to High", "OrderLowHigh", box);
  *high_low = NamedRadio("High to Low", "OrderHighLow", box);
  (*orders)->addButton(*low_high);
  (*orders)->addButton(*high_low);
  layout->addWidget(*low_high);
  layout->addWidget(*high_low);
  // Starts disabled because no range is chosen yet; ShowRangeChoice enables it.
  box->setEnabled(false);
  return box;
}

void ShowRangeChoice(bool random, QGroupBox* order_box, QButtonGroup* orders,
                     QRadioButton* low_high) {
  if (random) {
    // Random clears any ordering, so no stale Low to High or High to Low survives the switch.
    ClearChoice(orders);
    order_box->setEnabled(false);
  } else {
    order_box->setEnabled(true);
    // An existing ordering is kept when returning to Sequential.
    if (!orders->checkedButton()) low_high->setChecked(true);
  }
}

void WhenChecked(QObject* context, std::initializer_list<QRadioButton*> buttons,
                 const std::function<void()>& chosen) {
  for (auto* b : buttons)
    QObject::connect(b, &QRadioButton::toggled, context, [chosen](bool on) {
      if (on) chosen();
    });
}

void MarkNegative(QWidget* edit, bool negative) {
  QPalette palette = edit->palette();
  // Only the Text role changes, so any other colours set on the edit's palette stay.
  palette.setColor(QPalette::Text,
                   negative ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
  edit->setPalette(palette);
}

QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton** ok) {
  *ok = new QPushButton("OK", dialog);
  (*ok)->setObjectName("OkButton");
  (*ok)->setDefault(true);
  auto* cancel = new QPushButton("Cancel", dialog);
  cancel->setObjectName("CancelButton");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(*ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace qz
