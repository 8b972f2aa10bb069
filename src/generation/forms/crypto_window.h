#pragma once
// TCryptoForm ("Ascii Cryptography Data Table"): builds a crypto table from a key size, a data
// type and a seed, shows it, saves it as a key file, demonstrates it and names reading methods
// by their CRC. The profile row keeps only the three choices. TLVForm is its text viewer.
#include <QAbstractTableModel>
#include <QDialog>
#include <optional>

#include "generation/crypto_table.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "platform/system_facts.h"

class QAction;
class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTableView;

namespace qz {

// The grid SG1: column 0 the row number, column b + 1 the replacement of byte b; `rows` data
// rows, of which those the table holds show their cells.
class CryptoGridModel : public QAbstractTableModel {
 public:
  explicit CryptoGridModel(const CryptoTable& table, QObject* parent = nullptr)
      : QAbstractTableModel(parent), table_(table) {}
  // The view shows at most this many rows: a grid taller than that overflows the view's pixel
  // positions. Tables that long need tens of gigabytes and are refused by the memory check.
  static constexpr std::int64_t kShownRows = 10000000;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The number of data rows (the grid's rows less its header row).
  void SetRows(std::int64_t rows);
  std::int64_t Rows() const { return rows_; }
  void Refresh();

 private:
  const CryptoTable& table_;
  std::int64_t rows_ = 1;
};

// The read-only viewer: a memo and "O&K".
class TLVForm : public QDialog {
 public:
  TLVForm(const QString& title, const std::vector<std::string>& lines, QWidget* parent = nullptr);
  QPlainTextEdit* Memo() const { return memo_; }

 private:
  QPlainTextEdit* memo_;
};

class TCryptoForm : public QDialog {
 public:
  // facts answers the memory check before a build.
  TCryptoForm(const FormatDialogRequest& request, Prompter& prompter, const SystemFacts& facts,
              QWidget* parent = nullptr);
  ~TCryptoForm() override;

  // The cells OK wrote; nullopt after Cancel.
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  const CryptoTable& Table() const { return table_; }
  const CryptoGridModel& Grid() const { return *model_; }
  // The viewer runner (tests look at the lines instead of showing it).
  using ViewerRunner = std::function<void(QWidget* parent, const std::vector<std::string>& lines)>;
  void SetViewerRunner(ViewerRunner runner) { viewer_ = std::move(runner); }

  // The handlers behind the controls (public for the program's own tests of the flows).
  void BuildTable();
  void Save();
  void AddCrc();
  void SaveMemo();
  void Demo();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void Load(const FormatDialogRequest& request);
  void ChoiceMade();
  void Rebuild();
  void SpinChanged(int value);
  void SeedEdited(const QString& text);
  void SizeColumns();
  bool FitsInMemory(std::int64_t rows, CryptoDataType type);
  void Accept();

  FormatDialogRequest request_;
  Prompter& prompter_;
  const SystemFacts& facts_;
  CryptoTable table_;
  CryptoGridModel* model_;
  QTableView* grid_;
  QButtonGroup* key_size_;
  QSpinBox* spin_;
  QButtonGroup* data_type_;
  QLineEdit* seed_;
  QPushButton* demo_;
  QPushButton* rebuild_;
  QPushButton* save_;
  QPushButton* ok_;
  QPushButton* crc_;
  QPlainTextEdit* memo_;
  QAction* memo_save_;
  QAction* run_textpipe_;
  QStatusBar* status_;
  bool loading_ = false;
  std::string saved_file_;
  ViewerRunner viewer_;
  std::optional<FormatDialogResult> result_;
};

// Registers the Crypto format dialog.
void RegisterCryptoFormatDialog();

}  // namespace qz
