/*
 * Implements the VariViro window: four tree pages built from VariViroTrees, a status line and the
 * Country page's context menu. Each page is a drag source that packs the dragged node into a
 * custom MIME payload. Every tree item stores its node's absolute index under Qt::UserRole.
 * Commands, status text and drags all go back to the stored trees through that index rather than
 * the item's text. Commands that change the trees call helper functions on trees_, then rebuild
 * the page with Reload, keeping a chosen node current.
 */
#include "generation/forms/variviro_window.h"

#include <QAction>
#include <QDataStream>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "generation/forms/mask_dialog.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

// Both conversions pass the size explicitly, so bytes after an embedded NUL are kept.
QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string Text(const QByteArray& b) {
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace

QMimeData* EntryMimeData(const VariViroEntry& e) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  // This field order is the payload format. EntryFromMimeData reads the fields back in exactly
  // this order, so the two must change together.
  out << static_cast<qint32>(e.page) << qint32(e.index) << qint32(e.level) << Bytes(e.text)
      << qint32(e.field_width) << Bytes(e.mask_name) << Bytes(e.mask) << Bytes(e.range)
      << qint32(e.mask_size) << Bytes(e.default_type);
  auto* data = new QMimeData;
  data->setData(kVariViroMimeType, payload);
  // The entry's text also goes in as plain text, for drop targets that accept only text.
  data->setText(ToQt(e.text));
  return data;
}

std::optional<VariViroEntry> EntryFromMimeData(const QMimeData* data) {
  if (!data || !data->hasFormat(kVariViroMimeType)) return std::nullopt;
  QDataStream in(data->data(kVariViroMimeType));
  qint32 page = 0, index = 0, level = 0, width = 0, size = 0;
  QByteArray text, name, mask, range, type;
  in >> page >> index >> level >> text >> width >> name >> mask >> range >> size >> type;
  // A short or malformed payload sets the stream status and yields nullopt. So does a page number
  // outside the enum's range.
  if (in.status() != QDataStream::Ok || page < 0 || page >= kVariViroPages) return std::nullopt;
  return VariViroEntry{static_cast<VariViroPage>(page),
                       index,
                       level,
                       Text(text),
                       width,
                       Text(name),
                       Text(mask),
                       Text(range),
                       size,
                       Text(type)};
}

VariViroTreeView::VariViroTreeView(TTreeForm& form, VariViroPage page, QWidget* parent)
    : QTreeWidget(parent), form_(form), page_(page) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Drag-only: items can be dragged out, but nothing can be dropped onto the tree. Renames start
  // from the edit key or a click on the already selected item.
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

QTreeWidgetItem* VariViroTreeView::ItemAt(int index) const {
  // Depth-first preorder search with an explicit stack. Children are pushed in reverse so they pop
  // in tree order, and the first item whose stored index matches is returned.
  std::vector<QTreeWidgetItem*> stack;
  for (int i = topLevelItemCount() - 1; i >= 0; --i) stack.push_back(topLevelItem(i));
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    if (item->data(0, Qt::UserRole).toInt() == index) return item;
    for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
  }
  return nullptr;
}

QMimeData* VariViroTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  // Only the first selected item is dragged, and its entry is rebuilt from the stored tree rather
  // than from the item's text.
  const int index = items.front()->data(0, Qt::UserRole).toInt();
  return EntryMimeData(EntryOf(page_, form_.Trees().Tree(page_), index));
}

TTreeForm::TTreeForm(const std::string& user_folder, const std::string& shipped_folder,
                     DataProfile& profile, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      trees_(user_folder, shipped_folder),
      profile_(profile),
      prompter_(prompter) {
  setObjectName("TTreeForm");
  setWindowTitle("VariViro");
  resize(300, 460);
  // Default mask runner; SetMaskDialogRunner replaces it.
  mask_dialog_ = [this](const MaskDialogRequest& request) {
    return RunMaskDialog(this, request, prompter_);
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("VariViroPages");
  layout->addWidget(pages_, 1);
  status_ = new QLabel(this);
  status_->setObjectName("VariViroStatus");
  status_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(status_);

  MakePage(VariViroPage::Business, "Business", "Business names and addresses");
  MakePage(VariViroPage::Country, "Country", "Country masks");
  MakePage(VariViroPage::General, "General", "Datatype and size defined by user");
  MakePage(VariViroPage::People, "People", "People names and addresses");
  BuildCountryMenu();
  // The tab index is cast straight to VariViroPage, so the MakePage calls above must stay in the
  // enum's order.
  connect(pages_, &QTabWidget::currentChanged, this,
          [this](int page) { ShowStatus(static_cast<VariViroPage>(page)); });

  std::string error;
  // On a load failure the user is told, the pages stay empty and the error text is not shown.
  if (!trees_.Load(error)) {
    prompter_.Fail("Error loading Tree data");
    return;
  }
  for (int p = 0; p < kVariViroPages; ++p) Reload(static_cast<VariViroPage>(p));
}

VariViroTreeView* TTreeForm::MakePage(VariViroPage page, const char* caption, const char* hint) {
  auto* view = new VariViroTreeView(*this, page, pages_);
  view->setObjectName(QString(caption) + "Tree");
  view->setToolTip(hint);
  views_[static_cast<int>(page)] = view;
  pages_->addTab(view, caption);
  connect(view, &QTreeWidget::currentItemChanged, this, [this, page] { ShowStatus(page); });
  connect(view, &QTreeWidget::itemChanged, this,
          [this, page](QTreeWidgetItem* item) { Renamed(page, item); });
  return view;
}

void TTreeForm::BuildCountryMenu() {
  VariViroTreeView* view = PageTree(VariViroPage::Country);
  country_menu_ = new QMenu(this);
  country_menu_->setObjectName("CountryMenu");
  struct Entry {
    const char* name;
    const char* text;
    void (TTreeForm::*command)();
  };
  // Each action's triggered signal calls the member function named in its entry.
  for (Entry e : {Entry{"EditAction", "Edit", &TTreeForm::EditMask},
                  Entry{"NewOrModifyAction", "New or Modify", &TTreeForm::NewOrModify},
                  Entry{"InsertCountryAction", "Insert New Country", &TTreeForm::InsertNewCountry},
                  Entry{"DeleteAction", "Delete", &TTreeForm::DeleteItem},
                  Entry{"ExpandAction", "Expand", &TTreeForm::ExpandSelected},
                  Entry{"CollapseAction", "Collapse", &TTreeForm::CollapseSelected}}) {
    QAction* a = country_menu_->addAction(e.text);
    a->setObjectName(e.name);
    connect(a, &QAction::triggered, this, e.command);
  }
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right-click first makes the item under the cursor current, so the command acts on it. On
  // empty space, the current item stays as it was.
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
    if (QTreeWidgetItem* item = view->itemAt(at)) view->setCurrentItem(item);
    country_menu_->popup(view->viewport()->mapToGlobal(at));
  });
}

VariViroTreeView* TTreeForm::PageTree(VariViroPage page) const {
  return views_[static_cast<int>(page)];
}

void TTreeForm::Reload(VariViroPage page, int keep_index) {
  VariViroTreeView* view = PageTree(page);
  // building_ makes Renamed ignore the itemChanged signals emitted while items are created and
  // filled.
  building_ = true;
  view->clear();
  std::vector<QTreeWidgetItem*> parents;
  const TreeNodes& nodes = trees_.Tree(page);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int depth = nodes[i].depth;
    // nodes is a flat preorder list with depths, and trimming parents to depth leaves the parent
    // at depth-1 last. Example: depths 0, 1, 2, 1 put the second node under the first and the
    // third under the second. The fourth goes under the first again after trimming to one entry.
    parents.resize(static_cast<std::size_t>(depth));
    auto* item = depth == 0 ? new QTreeWidgetItem(view) : new QTreeWidgetItem(parents.back());
    item->setText(0, ToQt(nodes[i].caption));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    parents.push_back(item);
  }
  // Only top-level items are expanded; deeper levels open collapsed.
  for (int i = 0; i < view->topLevelItemCount(); ++i) view->topLevelItem(i)->setExpanded(true);
  // With keep_index -1 (the default), or an index no longer present, no item is made current.
  if (QTreeWidgetItem* keep = keep_index >= 0 ? view->ItemAt(keep_index) : nullptr) {
    view->setCurrentItem(keep);
    view->scrollToItem(keep);
  }
  building_ = false;
}

int TTreeForm::CurrentIndex(VariViroPage page) const {
  QTreeWidgetItem* item = PageTree(page)->currentItem();
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

VariViroEntry TTreeForm::CurrentEntry(VariViroPage page) const {
  const int index = CurrentIndex(page);
  // With no current item, this placeholder is returned: index, field width and mask size -1, level
  // 0 and empty texts.
  if (index < 0) return VariViroEntry{page, -1, 0, "", -1, "", "", "", -1, ""};
  return EntryOf(page, trees_.Tree(page), index);
}

QString TTreeForm::StatusText() const {
  return status_->text();
}

void TTreeForm::ShowStatus(VariViroPage page) {
  if (CurrentIndex(page) < 0) {
    status_->clear();
    return;
  }
  status_->setText(ToQt(EntryStatusText(CurrentEntry(page))));
}

void TTreeForm::Renamed(VariViroPage page, QTreeWidgetItem* item) {
  if (building_) return;
  const int index = item->data(0, Qt::UserRole).toInt();
  const TreeNodes& nodes = trees_.Tree(page);
  const std::string caption = FromQt(item->text(0));
  // Nothing happens for an index outside the nodes or when the caption did not actually change.
  if (index < 0 || static_cast<std::size_t>(index) >= nodes.size() ||
      nodes[index].caption == caption)
    return;
  RenameNode(trees_, page, index, caption, prompter_);
  // Sorting may move the node; show the tree as saved.
  int keep = index;
  // On the Country page, the new caption is searched for over all nodes and the last match becomes
  // current; other pages keep the old index.
  if (page == VariViroPage::Country)
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].caption == caption) keep = static_cast<int>(i);
  // Reload is queued rather than called here because it clears the tree, which would delete the
  // item whose itemChanged signal is still being handled.
  QMetaObject::invokeMethod(
      this, [this, page, keep] { Reload(page, keep); }, Qt::QueuedConnection);
}

void TTreeForm::EditMask() {
  const int index = CurrentIndex(VariViroPage::Country);
  if (index < 0) return;
  // ProfileChanged is emitted only when EditCountryMask reports a change, but the page is reloaded
  // either way.
  if (EditCountryMask(trees_, index, mask_dialog_, prompter_, profile_)) Q_EMIT ProfileChanged();
  Reload(VariViroPage::Country, index);
}

void TTreeForm::NewOrModify() {
  const int index = CurrentIndex(VariViroPage::Country);
  if (index < 0) return;
  std::optional<int> added = NewCountryMask(trees_, index, mask_dialog_, prompter_);
  // Selects the added node when one was created, and otherwise stays on the same index.
  Reload(VariViroPage::Country, added.value_or(index));
}

void TTreeForm::InsertNewCountry() {
  std::optional<int> added = InsertCountry(trees_, prompter_);
  // Nothing is reloaded when no country was inserted.
  if (added) Reload(VariViroPage::Country, *added);
}

void TTreeForm::DeleteItem() {
  const int index = CurrentIndex(VariViroPage::Country);
  if (index < 0) return;
  // After a delete, the node before the removed one becomes current; deleting index 0 passes -1,
  // leaving no current item.
  if (DeleteCountryNode(trees_, index, prompter_)) Reload(VariViroPage::Country, index - 1);
}

void TTreeForm::ExpandSelected() {
  VariViroTreeView* view = PageTree(VariViroPage::Country);
  if (QTreeWidgetItem* item = view->currentItem())
    view->expandRecursively(view->indexFromItem(item));
}

void TTreeForm::CollapseSelected() {
  VariViroTreeView* view = PageTree(VariViroPage::Country);
  // Collapses the current item and every descendant, so reopening it later shows its children
  // closed too.
  std::vector<QTreeWidgetItem*> stack;
  if (QTreeWidgetItem* item = view->currentItem()) stack.push_back(item);
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    item->setExpanded(false);
    for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
  }
}

}  // namespace qz
