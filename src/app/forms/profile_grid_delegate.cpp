/*
 * Draws and handles the profile grid's in-cell controls. Width cells always, and Format cells
 * whose row Id allows it, are painted with their text narrowed by kButtonWidth and a "..." push
 * button in the freed strip. A left-button release inside ButtonRect emits the width or format
 * signal with the data row, not the model row. The Null % column edits in a spin box and the Type
 * column in a combo of every type name; all other editors come from QStyledItemDelegate. The
 * profile is held by reference and the model by pointer, so both must outlive the delegate.
 */
#include "app/forms/profile_grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QStyleOptionButton>

#include "app/forms/profile_grid_model.h"
#include "platform/qt_text.h"
#include "profile/data_profile.h"
#include "profile/data_types.h"
#include "profile/profile_editing.h"

namespace qz {

namespace {
constexpr int kButtonWidth = 22;
// Model columns count from 0 and Col values from 1.
Col ColumnOf(const QModelIndex& index) {
  return static_cast<Col>(index.column() + 1);
}
}  // namespace

ProfileGridDelegate::ProfileGridDelegate(DataProfile& profile, ProfileGridModel* model,
                                         QObject* parent)
    : QStyledItemDelegate(parent), profile_(profile), model_(model) {}

QRect ProfileGridDelegate::ButtonRect(const QRect& cell) {
  // For a cell whose right edge is x 199, the button spans x 178 to 198 (21 wide), inset one pixel
  // from the right, top and bottom.
  return QRect(cell.right() - kButtonWidth + 1, cell.top() + 1, kButtonWidth - 1,
               cell.height() - 2);
}

bool ProfileGridDelegate::HasButton(const QModelIndex& index) const {
  if (!index.isValid()) return false;
  Col col = ColumnOf(index);
  if (col == Col::Width) return true;
  if (col != Col::Format) return false;
  // Whether Format shows a button depends on the row's Id through ControlsOf, looked up via the
  // data row behind the display row.
  return ControlsOf(profile_.Text(Col::Id, model_->DataRowOf(index.row()))).format_button;
}

QWidget* ProfileGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  // Checked before ColumnOf, since this column lies past the ten profile columns and has no Col of
  // its own.
  if (index.column() == ProfileGridModel::kNullPercentColumn) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName("NullPercentSpin");
    spin->setRange(0, kMaxNullPercent);
    spin->setSuffix(" %");
    return spin;
  }
  if (ColumnOf(index) != Col::Type) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* combo = new QComboBox(parent);
  combo->setObjectName("TypeDropDown");
  combo->setToolTip("Data Types");
  combo->setMaxVisibleItems(10);
  // Items follow TSelectTypez values 0 to kTypeCount-1, and setEditorData matches by text, not by
  // index.
  for (int i = 0; i < kTypeCount; ++i) combo->addItem(TypeName(static_cast<TSelectTypez>(i)));
  return combo;
}

void ProfileGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // For text that is no type name, findText gives -1. The combo then has no selection, and
    // setModelData writes nothing back.
    int at = combo->findText(index.data(Qt::EditRole).toString());
    combo->setCurrentIndex(at);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void ProfileGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // The text goes through the model's setData, where a Type edit raises TypeChosen instead of
    // being stored.
    if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

void ProfileGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  if (!HasButton(index)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem text_option(option);
  // The text is drawn in a rect that stops where the button starts, so it never runs under the
  // button.
  text_option.rect.setRight(option.rect.right() - kButtonWidth);
  QStyledItemDelegate::paint(painter, text_option, index);
  QStyleOptionButton button;
  button.rect = ButtonRect(option.rect);
  button.text = "...";
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  const QWidget* widget = option.widget;
  // Falls back to the application style when the option carries no widget.
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool ProfileGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  // Only a left-button release inside the button rect is consumed. Presses, other buttons and
  // clicks elsewhere in the cell go to the base handler.
  if (event->type() == QEvent::MouseButtonRelease && HasButton(index)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        ButtonRect(option.rect).contains(mouse->position().toPoint())) {
      int row = model_->DataRowOf(index.row());
      if (ColumnOf(index) == Col::Width)
        Q_EMIT WidthButtonClicked(row);
      else
        Q_EMIT FormatButtonClicked(row);
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace qz
