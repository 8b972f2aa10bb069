/*
 * Declares the options dialog, which builds seven pages of controls over a Settings object, fills
 * them from it, and lets some controls write straight into Settings or call hooks while the dialog
 * is open. The references given to the constructor are kept for the dialog's whole life. The
 * FormatSet copy and the two check flags taken at open let reject put back what Load Now changed.
 * The filling_ flag marks the time when Fill is setting controls, so their change handlers do not
 * write back into settings.
 */
#pragma once
// The options dialog TOptionsForm: seven pages over the in-memory settings. Some controls
// act on the running program at once; OK writes every value to the store, Cancel nothing.
#include <QDialog>
#include <string>

#include "settings/format_set.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace qz {

class Prompter;
class Regional;
class SettingsStore;
class SystemFacts;
struct Settings;

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  // Everything the dialog reads and changes is given; it holds references only while open.
  TOptionsForm(Settings& settings, FormatSet& active, SettingsStore& store, Prompter& prompter,
               const SystemFacts& facts, const Regional& regional,
               const QString& main_caption = "Quintara", QWidget* parent = nullptr);

  void accept() override;  // OK
  void reject() override;  // Cancel: the active format set and its check as they were

 protected:
  bool event(QEvent* e) override;

 private:
  // The four controls of one folder row: two radio buttons that choose the default location or an
  // explicit folder, the path field and its browse button. MakeFolderGroup creates them and wires
  // them together.
  struct FolderGroup {
    QRadioButton* use_default;
    QRadioButton* use_folder;
    QLineEdit* folder;
    QToolButton* browse;
  };

  QWidget* BuildFoldersPage();
  QWidget* BuildAutomationPage();
  QWidget* BuildRegionalPage();
  QWidget* BuildExportingPage();
  QWidget* BuildMemoryPage();
  QWidget* BuildMiscPage();
  QWidget* BuildDataActionsPage();
  // Puts new controls into g, names them after key, and returns the group box that holds them. A
  // non-empty hint adds status hints to the path field and the browse button.
  QWidget* MakeFolderGroup(FolderGroup& g, const QString& title, const QString& key,
                           const QString& hint);

  void Fill();
  // Fills the controls of a group from a use-default flag and a folder path, and reads them back
  // into the same pair.
  void FillFolder(FolderGroup& g, bool use_default, const std::string& folder);
  void ReadFolder(const FolderGroup& g, bool& use_default, std::string& folder) const;
  bool FillFormatList();
  void ShowSetValues(const std::string& name);
  void OnSetClicked(QListWidgetItem* item);
  std::string SelectedSet() const;
  void OnNewSet();
  void OnLoadNow();
  void OnShowSettings();
  void OnDontDisableToggled(bool on);
  void OnLoadFormat();
  void OnSaveFormat();
  void OnLogToggled(bool on);
  void OnBrowseLog();
  void OnSeedToggled(bool on);
  void OnSeedEdited(const QString& text);
  void UpdateMemoryBars();
  void Hint(QWidget* w, const QString& hint);

  Settings& settings_;
  FormatSet& active_;
  SettingsStore& store_;
  Prompter& prompter_;
  const SystemFacts& facts_;
  const Regional& regional_;
  // True while the controls are being set from settings. Every live handler on the pages checks
  // it, and while it is set none of them writes settings, calls a hook or clears a folder field.
  bool filling_ = false;
  // What "&Load Now..." may change before a Cancel.
  FormatSet active_at_open_;
  // The check flags as they were at open, put back together with active_at_open_ when the dialog
  // is cancelled.
  bool check_ok_at_open_;
  bool check_format_at_open_;

  QTabWidget* pages_;
  QStatusBar* status_;
  // One group per folder kind: the first five sit on the Folders page, excel_ and word_ on the
  // Exporting page. They are value-initialised, so their pointers start null until the pages are
  // built.
  FolderGroup profiles_{}, formats_{}, automation_{}, text_{}, xml_{}, excel_{}, word_{};
  // Automation
  QCheckBox* automate_mode_;
  QCheckBox* specify_;
  QSpinBox* auto_error_;
  QCheckBox* make_log_;
  QLineEdit* log_file_;
  QToolButton* log_browse_;
  // Regional Formats
  QLineEdit* current_set_;
  QListWidget* set_list_;
  QLineEdit* v_currency_;
  QLineEdit* v_date_;
  QLineEdit* v_time_;
  QLineEdit* v_thousand_;
  QLineEdit* v_decimal_;
  QLineEdit* v_am_;
  QLineEdit* v_pm_;
  QCheckBox* v_24hour_;
  QPushButton* new_set_;
  QPushButton* load_now_;
  QPushButton* show_settings_;
  QCheckBox* next_startup_;
  QCheckBox* dont_disable_;
  QAction* load_format_;
  QAction* save_format_;
  // Exporting
  QCheckBox* excel_save_;
  QCheckBox* word_save_;
  // Memory
  QSpinBox* memory_below_;
  QCheckBox* disable_memory_check_;
  QComboBox* include_virtual_;
  QProgressBar* physical_bar_;
  QProgressBar* virtual_bar_;
  QLabel* physical_label_;
  QLabel* virtual_label_;
  // Misc
  QCheckBox* seed_ticked_;
  QLineEdit* seed_;
  QCheckBox* repeatable_;
  QLineEdit* sound_file_;
  QToolButton* sound_browse_;
  QCheckBox* copy_titles_;
  QComboBox* clip_ex_;
  QCheckBox* minimize_;
  QSpinBox* minimize_rows_;
  QCheckBox* hints_;
  QCheckBox* adjust_cols_;
  // Data Actions
  QCheckBox* date_tests_;
  QLabel* caution_;
  QCheckBox* mismatch_;
  QCheckBox* allow_lock_;
  QCheckBox* trim_db_;
  QCheckBox* build_report_;
  QCheckBox* clear_report_;
  QRadioButton* text_blank_;
  QRadioButton* text_restart_;
};

}  // namespace qz
