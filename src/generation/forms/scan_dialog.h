#pragma once
// TScanForm ("Scan System for Matching File Specs"): the rule of a ScanFiles row, a folder or
// a set of mounted file systems, a file mask, the entry options and the number of files.
#include <QDialog>
#include <optional>
#include <vector>

#include "generation/file_scan.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "platform/system_facts.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStatusBar;

namespace qz {

class TScanForm : public QDialog {
 public:
  TScanForm(const FormatDialogRequest& request, Prompter& prompter, const SystemFacts& facts,
            QWidget* parent = nullptr);
  // The cells OK wrote; nullopt after Cancel.
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  // The roots of the drive list, in its order.
  const std::vector<DriveEntry>& DriveList() const { return drives_; }
  void RefreshDrives();
  bool FolderForm() const { return folder_form_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void Load(const FormatDialogRequest& request);
  void ChooseFolder();
  void SetFolderForm(bool folder);
  void SpecChosen(int id);
  void OptionsChanged();
  void UpdateOk();
  bool AnyDriveTicked() const;
  bool LeavingForAButtonThatDecides() const;
  void Accept();

  FormatDialogRequest request_;
  Prompter& prompter_;
  const SystemFacts& facts_;
  std::vector<DriveEntry> drives_;
  bool folder_form_ = false;
  bool loading_ = false;
  QLineEdit* path_;
  QListWidget* drive_list_;
  QButtonGroup* specs_;
  QLineEdit* spec_;
  QCheckBox* file_options_[3];
  QLineEdit* separator_;
  QButtonGroup* name_form_;
  QCheckBox* other_options_[3];
  QSpinBox* no_files_;
  QLabel* status_label_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QStatusBar* status_;
  std::optional<FormatDialogResult> result_;
};

// Registers the ScanFiles format dialog.
void RegisterScanFormatDialog();

}  // namespace qz
