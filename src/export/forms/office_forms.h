#pragma once
// TSSForm (spreadsheet export) and TWPExportForm (document export): the choices of a new or
// existing file, where the rows go, and "&Export", which runs the export the caller gives.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/office_export.h"
#include "platform/prompter.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

namespace qz {

inline constexpr int kSlowOfficeRows = 500;

struct ExcelChoice {
  bool open_existing = false;
  std::string file;
  SheetTarget target;
};

class TSSForm : public QDialog {
  Q_OBJECT
 public:
  // run writes the rows and returns the result; folder: where the file dialogs start.
  TSSForm(int columns, int rows, Prompter& prompter, std::string folder,
          std::function<OfficeResult(const ExcelChoice&)> run, QWidget* parent = nullptr);
  void Export();
  // Opens the finished file with the desktop's program; tests replace it.
  std::function<void(const std::string&)> view;

 private:
  void ChooseFile();
  void OnColumnEdited(const QString& text);
  void UpdateExport();

  int columns_, rows_;
  Prompter& prompter_;
  std::string folder_;
  std::function<OfficeResult(const ExcelChoice&)> run_;
  std::optional<ExcelChoice> first_;  // the first export written by this dialog
  QButtonGroup* document_;
  QLineEdit* file_box_;
  QTabBar* sheets_;
  QLineEdit* column_;
  QSpinBox* row_;
  QCheckBox* view_when_complete_;
  QPushButton* export_;
  QPushButton* cancel_;
};

struct WordChoice {
  bool open_existing = false;
  std::string file;
  DocxOptions options;
  std::string separator_name;  // "Tab", "Comma" or "Space" (for the report)
  std::string kind_name;       // "Document Standard" or "Mail Merge"
};

class TWPExportForm : public QDialog {
  Q_OBJECT
 public:
  TWPExportForm(int columns, int rows, Prompter& prompter, std::string folder,
                std::function<OfficeResult(const WordChoice&)> run, QWidget* parent = nullptr);
  void Export();
  std::function<void(const std::string&)> view;

 private:
  void ChooseFile();
  void OnKindChosen(int id);
  void UpdateExport();

  int rows_;
  Prompter& prompter_;
  std::string folder_;
  std::function<OfficeResult(const WordChoice&)> run_;
  QButtonGroup* document_;
  QLineEdit* file_box_;
  QButtonGroup* kind_;
  QButtonGroup* separator_;
  QButtonGroup* orientation_;
  QCheckBox* view_when_complete_;
  QPushButton* export_;
  QPushButton* cancel_;
};

}  // namespace qz
