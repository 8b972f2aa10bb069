#pragma once
// The automation window "Quintara Automation": the object grid TDGrid with its cell
// buttons, spin and pop-up menu, "Stage2", "Re-Enable Stage 2" and the three-panel status
// line. The objects belong to the DataObjects window; this window shows and edits them.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "database/automation.h"
#include "platform/prompter.h"
#include "profile/data_profile.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qz {

struct StatusFormHooks {
  DataProfile* profile = nullptr;                 // Stage 2 loads each object's profile here
  std::function<void()> new_layout;               // main window: new, empty layout
  std::function<bool(const AutoObject&)> create;  // CreateProfile for an object
  std::function<void(const std::string&)> view;   // load a profile into the main window
  std::function<void()> objects_changed;          // enables "Save Automation Profile"
  std::function<void(bool all_profiles)> staged;  // after Stage 2: the pumping set-up
  std::function<void()> reenabled;                // "Re-Enable Stage 2"
  std::string automation_folder;
  std::string export_folder;  // where Stage 2 writes the sources
  bool specify_records = false;
};

class TStatusForm : public QWidget {
  Q_OBJECT
 public:
  TStatusForm(Prompter& prompter, std::vector<AutoObject>& objects, AutomateMode& mode,
              StatusFormHooks hooks, QWidget* parent = nullptr);

  // The settings it uses, given again once they are loaded or changed.
  void SetFolders(const std::string& automation_folder, const std::string& export_folder,
                  bool specify_records) {
    hooks_.automation_folder = automation_folder;
    hooks_.export_folder = export_folder;
    hooks_.specify_records = specify_records;
  }
  // Shows the objects again (after they changed elsewhere).
  void Reload();
  void RefreshStatus();
  QTableWidget* Grid() const { return grid_; }

  // The commands (public for tests and the DataObjects window).
  void ProfileButton(int row);
  void SourceButton(int row);
  void RemoveObject(int row);
  void UnbindProfile(int row);
  void UnbindSource(int row);
  void ViewObject(int row);
  void SetRecords(int row, int value);
  void Stage2();
  void ReEnableStage2();
  // Binding a profile file saved from the main window ("Bind ... now?").
  void OfferBinding(const std::string& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillRow(int row);
  void Changed(int row);
  int SelectedRow() const;

  Prompter& prompter_;
  std::vector<AutoObject>& objects_;
  AutomateMode& mode_;
  StatusFormHooks hooks_;
  bool staging_ = false;
  QTableWidget* grid_;
  QPushButton* stage2_;
  QCheckBox* reenable_;
  QLabel* panels_[3];
};

}  // namespace qz
