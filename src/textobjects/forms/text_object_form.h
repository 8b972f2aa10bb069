#pragma once
// The text object window TTObjForm ("TextObject Data"): the user opens a delimited text file,
// says how it is separated, quoted and headed, loads it into a grid, picks columns and their
// value kinds and accepts them; the result is what WriteTextObjectRows makes profile rows of.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/system_facts.h"
#include "profile/data_profile.h"
#include "textobjects/text_object_profile.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace qz {

class TextObjectGridModel;

inline constexpr const char* kReopenNotice =
    "FYI, Dataprofile's are dynamic in nature.\r\n\r\nTherefore any changes to an existing "
    "Object and\r\nthe attached children (text columns) may require\r\nchanges to the physical "
    "order and/or the position within\r\nthe profilegrid.";
inline constexpr const char* kOneColumnPerAutomationObject =
    "Only 1 column is permitted per automation object!\r\n\r\neg: 1 text column = 1 field/column "
    "datatype.";

// What the window is opened with.
struct TextObjectWindowRequest {
  int data_row = 0;    // the profile row whose Format button was pressed
  std::string name;    // that row's Name
  std::string format;  // the object's Format when it is re-opened, else ""
  std::string range;   // the object's head row Range
  std::vector<std::pair<int, ValueKind>> columns;  // re-opened: each row's Start and kind
  int text_limit = 0;  // automation: the longest text a value may have (0 = no limit)
  bool connection_engaged = false;
};

class TTObjForm : public QDialog {
  Q_OBJECT
 public:
  TTObjForm(TextObjectWindowRequest request, Prompter& prompter, const SystemFacts* facts,
            QWidget* parent = nullptr);
  ~TTObjForm() override;

  // The user's steps; the menus and buttons call these.
  bool OpenFile(const std::string& path);  // the preview; false when the file does not exist
  bool LoadData();
  void ToggleColumn(int column);  // a heading click; columns from 1
  void AddColumn(int column);
  void RemoveColumn(int column);
  void SetKind(int column, ValueKind kind);
  void ResetColumns();  // asks first
  bool AcceptObject();  // the checks; closes the window when they pass

  // What Accept chose, once the window was accepted.
  const std::optional<TextObjectAcceptance>& Result() const { return result_; }
  std::vector<std::string> DataErrors() const;
  std::string StatusText() const;
  std::string CaretText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ColumnSetting {
    ValueKind kind = ValueKind::AsText;
    int column = -1;
    bool chosen = false;
    int width = -1;
  };

  QMenuBar* BuildMenus();
  QWidget* BuildOptions();
  void ChooseOpenFile();
  void ResetOptions();
  void SetOptionsEnabled(bool enabled);
  void UpdateOptionStates();
  void UpdateCaret();
  void UpdateCellStatus();
  void ShowGridMenu(const QPoint& at);
  void SelectErrorCell(int line);
  TextObjectSettings CurrentSettings() const;
  void ApplySettings(const TextObjectSettings& settings);
  int CurrentColumn() const;  // from 1; 0 when there is none
  std::string Heading(int column) const;
  void ShowStatus(const std::string& text);

  TextObjectWindowRequest request_;
  Prompter& prompter_;
  const SystemFacts* facts_;
  std::string path_;
  std::vector<ColumnSetting> settings_;
  std::optional<TextObjectAcceptance> result_;
  bool loaded_ = false;
  bool errors_found_ = false;

  QAction* open_action_;
  QAction* pipe_action_;
  QAction* reset_action_;
  QAction* add_action_;
  QAction* remove_action_;
  std::vector<QAction*> kind_actions_;
  QMenu* grid_menu_;
  QLabel* file_label_;
  QPlainTextEdit* preview_;
  QLabel* caret_label_;
  QButtonGroup* separator_group_;
  QButtonGroup* delimiter_group_;
  QButtonGroup* header_group_;
  QButtonGroup* rows_group_;
  QLineEdit* other_separator_;
  QLineEdit* other_delimiter_;
  QCheckBox* strip_quotes_;
  QCheckBox* use_title_;
  QSpinBox* load_count_;
  QPushButton* load_button_;
  QWidget* options_;
  QTableView* grid_;
  TextObjectGridModel* model_;
  QListWidget* errors_;
  QLabel* status_label_;
  QLabel* cell_label_;
  QPushButton* accept_button_;
  QPushButton* cancel_button_;
};

// Opens the window from the Format button of a TextObject row: re-opens the object the row
// belongs to (its head row is source_row) and writes its rows on Accept. column_size above 0
// with a connection engaged is the automation's text length limit. True when the profile
// changed.
bool RunTextObjectWindow(QWidget* parent, DataProfile& profile, int data_row, int source_row,
                         int column_size, bool connection_engaged, Prompter& prompter);

}  // namespace qz
