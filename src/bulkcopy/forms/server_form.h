#pragma once
// TServerForm: the settings of the two outside bulk loaders, with the bcp page (its 6.0/6.5
// and 7.0 option pages) and the SQL*Loader page; builds, shows and runs their commands.
// It is given the settings and returns them; passwords stay in memory.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "bulkcopy/bulk_commands.h"
#include "bulkcopy/bulk_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qz {

class Prompter;
class SettingsStore;

enum class ServerFormMode { Interactive, StandAlone };
enum class ServerFormPage { Bcp = 0, SqlLoader = 1 };

inline constexpr const char* kBcpBetaQuestion =
    "MSSQL BCP is under beta testing, are you sure you want to continue?";
inline constexpr const char* kSqlLoaderBetaQuestion =
    "Oracle SQL*Loader is under beta testing, are you sure you want to continue?";
inline constexpr const char* kControlledText = "Controlled by Quintara";

class TServerForm : public QDialog {
  Q_OBJECT
 public:
  TServerForm(ServerFormPage page, ServerFormMode mode, BcpSettings bcp, OracleSettings oracle,
              Prompter& prompter, SettingsStore& store, QWidget* parent = nullptr);

  BcpSettings Bcp() const;
  OracleSettings Oracle() const;
  // While a program runs, closing the dialog (Cancel, Esc, its close box) stops the program
  // and keeps the dialog open.
  void reject() override;
  // The child programs are started through this (tests may replace it).
  std::function<std::string(const CommandLine&, const std::string& folder)> run_command;

 private:
  void BuildBcpPage(QWidget* page);
  void BuildOraclePage(QWidget* page);
  void ShowBcp(const BcpSettings& s);
  void ShowOracle(const OracleSettings& s);
  void UpdateButtons();
  void DirectionChosen(int index);
  void ChooseDataFile();
  void ChooseFormatFile();
  void CommandClicked();
  void ExecuteClicked();
  void SaveClicked();
  void OpenClicked();
  std::string RunAndCollect(const CommandLine& command, const std::string& folder);
  bool BcpPageActive() const;

  ServerFormMode mode_;
  Prompter& prompter_;
  SettingsStore& store_;
  QTabWidget* pages_ = nullptr;
  QTabWidget* versions_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* command_ = nullptr;
  QPushButton* execute_ = nullptr;
  QPushButton* open_ = nullptr;
  QPlainTextEdit* output_ = nullptr;
  bool running_ = false;
  bool cancel_requested_ = false;

  // bcp page
  QLineEdit *bcp_path_, *server_, *database_, *owner_, *table_, *login_, *password_;
  QComboBox* direction_;
  QLineEdit *data_file_, *format_file_, *error_file_, *input_file_, *output_file_;
  QLineEdit *field_separator_, *row_terminator_;
  QSpinBox *max_errors_, *first_row_, *last_row_, *batch_size_, *packet_size_;
  QRadioButton *v6_native_, *v6_default_, *v6_identity_;
  QPushButton *df_, *ia_;
  std::vector<QRadioButton*> v7_options_;
  QComboBox* code_page_;
  QCheckBox *qi_, *trust_, *regional_, *has_null_, *tabl_lock_, *constraint_;
  // SQL*Loader page
  QLineEdit *user_name_, *oracle_password_, *loader_path_, *control_file_, *log_file_, *bad_file_,
      *oracle_data_file_, *discard_file_, *param_file_, *load_, *discards_, *bind_, *silent_;
  QComboBox *output_type_, *method_, *rows_, *direct_, *parallel_;
  QSpinBox *skip_, *errors_, *read_size_;
  QCheckBox *skip_unusable_, *skip_maintenance_, *commit_discontinued_;
};

// Opens the dialog; the chosen settings when closed with OK.
struct ServerFormResult {
  BcpSettings bcp;
  OracleSettings oracle;
  ServerFormPage page;
};
std::optional<ServerFormResult> OpenServerForm(QWidget* parent, ServerFormPage page,
                                               ServerFormMode mode, Prompter& prompter,
                                               SettingsStore& store);

// The main window's "Bulk" button: asks which program, then opens the dialog stand-alone.
void OpenBulkStandAlone(QWidget* parent, Prompter& prompter, SettingsStore& store);

}  // namespace qz
