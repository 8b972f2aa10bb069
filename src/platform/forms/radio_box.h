#pragma once
// A titled box of radio buttons in one exclusive group: button i is named name + i and has
// the group id i.
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

namespace qz {

inline QGroupBox* RadioBox(const QString& title, const QString& name, const QStringList& captions,
                           QButtonGroup*& group, QWidget* parent,
                           QBoxLayout::Direction direction = QBoxLayout::TopToBottom) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* layout = new QBoxLayout(direction, box);
  group = new QButtonGroup(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    b->setObjectName(name + QString::number(i));
    group->addButton(b, i);
    layout->addWidget(b);
  }
  return box;
}

}  // namespace qz
