#pragma once
// TTreeForm ("VariViro", always on top): the Business, Country, General and People trees
// whose entries the user drags onto the profile grid, with the Country page's pop-up menu
// and in-place renames on every page.
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <optional>

#include "generation/variviro_trees.h"

class QLabel;
class QMenu;
class QMimeData;
class QTabWidget;

namespace qz {

class DataProfile;
class Prompter;
class TTreeForm;

// The drag format of a VariViro entry.
inline constexpr const char* kVariViroMimeType = "application/x-quintara-variviro";
QMimeData* EntryMimeData(const VariViroEntry& entry);
// nullopt when the data is not a VariViro entry.
std::optional<VariViroEntry> EntryFromMimeData(const QMimeData* data);

// One page's tree: a drag source whose items carry their absolute index.
class VariViroTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  VariViroTreeView(TTreeForm& form, VariViroPage page, QWidget* parent);
  VariViroPage Page() const { return page_; }
  // The item of the node at index, or nullptr.
  QTreeWidgetItem* ItemAt(int index) const;

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

 private:
  TTreeForm& form_;
  VariViroPage page_;
};

class TTreeForm : public QWidget {
  Q_OBJECT
 public:
  // Loads the four trees (per-user copies first); "Error loading Tree data" when that fails.
  TTreeForm(const std::string& user_folder, const std::string& shipped_folder, DataProfile& profile,
            Prompter& prompter, QWidget* parent = nullptr);

  VariViroTrees& Trees() { return trees_; }
  VariViroTreeView* PageTree(VariViroPage page) const;
  // Shows the page's tree from the nodes again, keeping the node at keep_index current.
  void Reload(VariViroPage page, int keep_index = -1);
  // The mask dialog (TCData by default; tests script it).
  void SetMaskDialogRunner(MaskDialogRunner runner) { mask_dialog_ = std::move(runner); }
  // The entry of the current item of a page (level 0 and index -1 when none).
  VariViroEntry CurrentEntry(VariViroPage page) const;
  QString StatusText() const;

  // The Country page's commands on its current item.
  void EditMask();
  void NewOrModify();
  void InsertNewCountry();
  void DeleteItem();
  void ExpandSelected();
  void CollapseSelected();

 Q_SIGNALS:
  // Profile rows were changed (a mask edit updated the rows holding the old mask).
  void ProfileChanged();

 private:
  VariViroTreeView* MakePage(VariViroPage page, const char* caption, const char* hint);
  void BuildCountryMenu();
  void ShowStatus(VariViroPage page);
  void Renamed(VariViroPage page, QTreeWidgetItem* item);
  int CurrentIndex(VariViroPage page) const;

  VariViroTrees trees_;
  DataProfile& profile_;
  Prompter& prompter_;
  MaskDialogRunner mask_dialog_;
  QTabWidget* pages_;
  std::array<VariViroTreeView*, kVariViroPages> views_{};
  QLabel* status_;
  QMenu* country_menu_;
  bool building_ = false;
};

}  // namespace qz
