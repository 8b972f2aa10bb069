#pragma once
// TTextSR: a plain-text editor for export files with find and replace dialogs of its own,
// Word Wrap, the changes question and saving with a backup of the previous version.
#include <QDialog>
#include <string>

#include "export/text_search.h"
#include "platform/prompter.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace qz {

// The find dialog (replace = false) and the replace dialog: find text, options and buttons.
class TSearchDialog : public QDialog {
  Q_OBJECT
 public:
  TSearchDialog(bool replace, QWidget* parent);
  std::string FindText() const;
  std::string ReplaceText() const;
  SearchOptions Options() const;

 Q_SIGNALS:
  void FindRequested();
  void ReplaceRequested(bool all);

 private:
  QLineEdit* find_;
  QLineEdit* replace_ = nullptr;
  QCheckBox* match_case_;
  QCheckBox* whole_word_;
  QRadioButton* down_;
};

class TTextSR : public QDialog {
  Q_OBJECT
 public:
  // folder: where the file dialogs start.
  TTextSR(Prompter& prompter, std::string folder = {}, QWidget* parent = nullptr);

  // Loads path (the changes question is not asked). False when it could not be read.
  bool LoadFile(const std::string& path);
  // Save and Save As; false when nothing was saved.
  bool Save();
  bool SaveAs();
  // The leave-changes question; true when the caller may go on.
  bool LeaveChanges();
  // The find dialog's search, and the replace dialog's Find, Replace and Replace All.
  void FindFromDialog();
  void SearchFromReplaceDialog();
  void ReplaceFromDialog(bool all);

  QPlainTextEdit* Editor() const { return editor_; }
  TSearchDialog* FindDialog() const { return find_dialog_; }
  TSearchDialog* ReplaceDialog() const { return replace_dialog_; }
  const std::string& FileName() const { return file_; }

 public Q_SLOTS:
  void reject() override;

 private:
  QAction* AddAction(QMenu* menu, const char* name, const char* caption, const char* keys);
  void OpenCommand();
  void FindNext();
  void SetWordWrap(bool on);
  void UpdateCaption();
  void UpdateStatus();
  EditedText Current() const;
  void Apply(const EditedText& edited, bool text_changed);
  void SelectFound(std::size_t start, std::size_t length);

  Prompter& prompter_;
  std::string folder_;
  std::string file_;
  QPlainTextEdit* editor_;
  QLabel* modified_panel_;
  QLabel* caret_panel_;
  TSearchDialog* find_dialog_;
  TSearchDialog* replace_dialog_;
};

// Opens the editor modally (the main window's "Search + &Replace").
void RunTextEditor(QWidget* parent, Prompter& prompter, const std::string& folder = {});

}  // namespace qz
