#pragma once
// Cell controls of the profile grid: the type drop-down and the "..." buttons of the Format
// and Width cells.
#include <QStyledItemDelegate>

namespace qz {

class DataProfile;
class ProfileGridModel;

class ProfileGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  ProfileGridDelegate(DataProfile& profile, ProfileGridModel* model, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // The "..." button's place inside a cell.
  static QRect ButtonRect(const QRect& cell);
  bool HasButton(const QModelIndex& index) const;

 Q_SIGNALS:
  void FormatButtonClicked(int data_row);
  void WidthButtonClicked(int data_row);

 private:
  DataProfile& profile_;
  ProfileGridModel* model_;
};

}  // namespace qz
