#pragma once
// TExporter: the build grid's text export wizard. The delimited page chooses separator,
// quote and quoting mode, the fixed-width page the widths; "&Next >" shows the file choice,
// "O&K" checks the fixed-width table and closes with the choices (Choice()).
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "export/export_settings.h"
#include "export/grid_export.h"
#include "platform/prompter.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace qz {

// What the wizard is given: headings, profile Widths and the first rows' cells.
struct TextExportInput {
  std::vector<std::string> headings;
  std::vector<int> widths;
  std::vector<std::vector<std::string>> samples;  // up to five rows
  std::string main_caption;
  std::string folder;  // the "TextExport" folder
};

// What O&K gives.
struct TextExportChoice {
  GridTextSettings settings;
  std::string file;
};

class TExporter : public QDialog {
  Q_OBJECT
 public:
  TExporter(TextExportInput input, Prompter& prompter, QWidget* parent = nullptr);

  // The choices once O&K closed the wizard.
  const std::optional<TextExportChoice>& Choice() const { return choice_; }
  // The preview's lines as shown now.
  QString PreviewText() const;

 private:
  QWidget* BuildDelimPage();
  QWidget* BuildFixedPage();
  void RebuildPreview();
  void OnDelimiterChosen(int id);
  void OnOtherEdited();
  void OnQuotingChosen(int id);
  void OnCsvOnly(bool on);
  void OnPageChanged(int page);
  void OnNext();
  void OnBack();
  void OnOk();
  void ChooseFile();
  void ToggleLock();
  void ShowCaret();
  std::vector<FixedField> FixedTable() const;
  std::string Separator() const;

  TextExportInput input_;
  Prompter& prompter_;
  QTabWidget* tabs_;
  QButtonGroup* separator_group_;
  QButtonGroup* delimiter_group_;
  QButtonGroup* quoting_group_;
  QGroupBox* separator_box_;
  QGroupBox* delimiter_box_;
  QGroupBox* quoting_box_;
  QLineEdit* other_;
  QCheckBox* csv_only_;
  QCheckBox* header_;
  QTableWidget* fixed_table_;
  QPushButton* lock_;
  QPlainTextEdit* preview_;
  QLabel* caret_;
  QWidget* file_panel_;
  QLineEdit* file_box_;
  QPushButton* file_button_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::string quote_ = "\"";
  std::string file_;
  bool locked_ = true;
  std::optional<TextExportChoice> choice_;
};

}  // namespace qz
