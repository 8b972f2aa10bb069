#pragma once
// The merge window ("Quintara - Data Profile Merge"): shows another profile file's header and
// rows and copies chosen rows into the profile.
#include <QMainWindow>
#include <optional>
#include <string>

#include "profile/profile_file.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QTableWidget;

namespace qz {

class DataProfile;
class Prompter;

class TMergeForm : public QMainWindow {
  Q_OBJECT
 public:
  // active_set_name: the active format set's name, compared with the file's.
  TMergeForm(DataProfile& profile, Prompter& prompter, std::string profiles_folder,
             std::string active_set_name, QWidget* parent = nullptr);

  // Shows a file (the "&Open" command after its dialog). False when unreadable.
  bool OpenFile(const std::string& path);
  // Copies the selected file row ("&Copy Row"); returns the new data row or 0.
  int CopySelectedRow();
  QTableWidget* Grid() const { return grid_; }

 Q_SIGNALS:
  // A row was added to the profile: the main window repaints and updates its commands.
  void RowMerged(int data_row);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OpenWithDialog();
  void ShowHeader(const ProfileFileHeader& header);
  QLabel* AddField(QFormLayout* form, const char* caption, const char* object_name);

  DataProfile& profile_;
  Prompter& prompter_;
  std::string profiles_folder_;
  std::string active_set_name_;
  std::optional<ProfileFileContents> contents_;
  QTableWidget* grid_;
  QLabel* date_;
  QLabel* time_;
  QLabel* thousand_;
  QLabel* decimal_;
  QLabel* am_;
  QLabel* pm_;
  QCheckBox* hour24_;
  QLabel* set_name_;
};

}  // namespace qz
