#pragma once
// TDirectIO: the direct-export wizard. Page 0 chooses the layout, pages 1 to 4 its options
// (delimited/CSV, fixed width, SQL, XML), page 5 the file and the row count; O&K runs the
// export with a progress window and afterwards offers the file's view, CRC and TextPipe.
#include <QDialog>
#include <string>
#include <vector>

#include "export/export_settings.h"
#include "platform/prompter.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class QLCDNumber;

namespace qz {

class DataProfile;

// Opens the wizard for the profile, modal; xml preselects the XML layout. rows, when above 0,
// is proposed as the row count. The main window's "File" and "XML" buttons call this.
// profile_file: the file the profile was loaded from or saved to (empty when none); the export
// never writes over it.
void RunDirectExport(QWidget* parent, DataProfile& profile, int rows, bool xml,
                     const std::string& profile_file);

// The file of the last export (the zip command uses it).
std::string& LastExportFile();

class TDirectIO : public QDialog {
  Q_OBJECT
 public:
  enum Page { kTypePage = 0, kDelimPage, kFixedPage, kSqlPage, kXmlPage, kFilePage };

  TDirectIO(DataProfile& profile, Prompter& prompter, QWidget* parent = nullptr);

  // The XML entry point: XML chosen at once.
  void ChooseXml();
  // Automation: Delimited, Tab, no text delimiter, no header, type choices fixed, file named.
  void SetAutomation(const std::string& file_name);
  // Files the run reads (the profile's own file): refused as the target.
  void SetInputFiles(std::vector<std::string> files) { input_files_ = std::move(files); }
  // Proposes a row count on page 5 ("Other").
  void ProposeRows(qint64 rows);
  // The run starts this long after O&K (700 ms; tests use 0).
  void SetStartDelay(int ms) { start_delay_ms_ = ms; }

  // What the pages hold now.
  ExportSettings Settings() const;
  int CurrentPage() const;
  const std::string& FileName() const { return file_name_; }
  // The result of the last run: true when the file was written.
  bool LastRunWritten() const { return last_written_; }

 Q_SIGNALS:
  void RunFinished(bool written);

 private:
  QWidget* BuildTypePage();
  QWidget* BuildDelimPage();
  QWidget* BuildFixedPage();
  QWidget* BuildSqlPage();
  QWidget* BuildXmlPage();
  QWidget* BuildFilePage();
  void BuildButtons(QVBoxLayout* layout);

  void OnTypeChosen(int id);
  void OnVariantChosen(int id);
  void OnNext();
  void OnBack();
  void OnOk();
  void Run();
  // The export's parameters and the profile into the export report, when it is on.
  void ReportDirectExport(const ExportSettings& settings);
  void ChooseFile();
  void OnRowsChosen(int id);
  void ShowCrc();
  void ViewFile();
  void StartTextPipe();
  void Restart();
  void ToggleLock();
  void FillFixedTable();
  void UpdateButtons();
  bool PageComplete(int page) const;
  void SetOptionGroupsEnabled(bool enabled);
  ExportLayout ChosenLayout() const;

  DataProfile& profile_;
  Prompter& prompter_;
  QStackedWidget* pages_;
  QLabel* file_title_;
  // Page 0.
  QButtonGroup* type_group_;
  QGroupBox* type_box_;
  // Page 1.
  QButtonGroup* variant_group_;
  QButtonGroup* separator_group_;
  QButtonGroup* delimiter_group_;
  QGroupBox* separator_box_;
  QGroupBox* delimiter_box_;
  QLineEdit* other_separator_;
  QLineEdit* other_delimiter_;
  QWidget* csv_only_panel_;
  QWidget* csv_select_panel_;
  QCheckBox* csv_only_;
  QCheckBox* csv_only_quote_;
  QLineEdit* csv_char_;
  QCheckBox* csv_select_quote_;
  QCheckBox* delim_header_;
  // Page 2.
  QTableWidget* fixed_table_;
  QPushButton* lock_button_;
  QButtonGroup* align_group_;
  QCheckBox* fixed_header_;
  // Page 3.
  QLineEdit* table_name_;
  QButtonGroup* field_quote_group_;
  QButtonGroup* value_quote_group_;
  QLineEdit* terminator_;
  QCheckBox* sql_command_;
  QGroupBox* command_box_;
  QLineEdit* command_text_;
  QSpinBox* command_every_;
  // Page 4.
  QCheckBox* xml_range_;
  QCheckBox* xml_start_;
  QCheckBox* xml_stop_;
  QCheckBox* xml_order_;
  QButtonGroup* whitespace_group_;
  QLineEdit* convert_char_;
  QLineEdit* triple_quote_;
  // Page 5.
  QLineEdit* file_box_;
  QPushButton* file_button_;
  QGroupBox* rows_box_;
  QButtonGroup* rows_group_;
  QSpinBox* row_count_;
  QLCDNumber* records_;
  QPushButton* view_button_;
  QPushButton* crc_button_;
  QPushButton* pipe_button_;
  QLabel* view_label_;
  QLabel* result_label_;
  QLabel* crc_label_;
  QLabel* pipe_label_;
  // Buttons.
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* close_;
  QPushButton* restart_;

  std::string csv_separator_;
  std::string file_name_;
  bool automation_ = false;
  std::vector<std::string> input_files_;
  bool locked_ = true;
  bool last_written_ = false;
  int start_delay_ms_ = 700;
};

}  // namespace qz
