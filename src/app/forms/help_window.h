#pragma once
// The help window: the contents with topic numbers, the keyword search and the topic page.
#include <QDialog>
#include <vector>

#include "app/help_topics.h"

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace qz {

class THelpForm : public QDialog {
  Q_OBJECT
 public:
  // folder: where topics.txt and the pages are.
  explicit THelpForm(const std::string& folder, QWidget* parent = nullptr);

  // Shows topic number (0: the contents page). False when there is no such topic.
  bool ShowTopic(int number);
  void ShowContents();
  void ShowSearch();
  int CurrentTopic() const { return current_; }
  const std::vector<HelpTopic>& Topics() const { return topics_; }

 private:
  void RunSearch();
  std::vector<HelpTopic> topics_;
  QTabWidget* tabs_;
  QListWidget* contents_;
  QLineEdit* search_edit_;
  QListWidget* results_;
  QTextBrowser* page_;
  int current_ = 0;
};

}  // namespace qz
