/*
 * Shows the help topics loaded once from the folder. The Contents tab lists every topic with its
 * number, and the Search tab lists what SearchHelp finds. Both lists and "topic:" links lead to
 * ShowTopic, which loads that topic's file into the page. Each list item carries its topic number
 * under kTopicRole, so a click needs no lookup by text. The window opens on topic 1.
 */
#include "app/forms/help_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/qt_text.h"

namespace qz {

namespace {
// Item data role for the topic number; it is one above UserRole so it stays clear of the item's
// standard roles.
constexpr int kTopicRole = Qt::UserRole + 1;
}

THelpForm::THelpForm(const std::string& folder, QWidget* parent)
    : QDialog(parent, Qt::Window), topics_(LoadHelpTopics(folder)) {
  setObjectName("THelpForm");
  setWindowTitle("Quintara Help");
  resize(880, 600);

  tabs_ = new QTabWidget(this);
  contents_ = new QListWidget(tabs_);
  contents_->setObjectName("HelpContents");
  for (const HelpTopic& t : topics_) {
    // The number is right-aligned in four places, so topic 29 shows as "  29  Title".
    auto* item = new QListWidgetItem(QString("%1  %2").arg(t.number, 4).arg(ToQt(t.title)));
    item->setData(kTopicRole, t.number);
    contents_->addItem(item);
  }
  tabs_->addTab(contents_, "Contents");

  auto* search_page = new QWidget(tabs_);
  auto* search_layout = new QVBoxLayout(search_page);
  search_layout->addWidget(new QLabel("Type the keywords to find:", search_page));
  auto* row = new QHBoxLayout;
  search_edit_ = new QLineEdit(search_page);
  search_edit_->setObjectName("HelpSearchEdit");
  auto* find = new QPushButton("&Find", search_page);
  find->setObjectName("HelpFindButton");
  row->addWidget(search_edit_, 1);
  row->addWidget(find);
  search_layout->addLayout(row);
  results_ = new QListWidget(search_page);
  results_->setObjectName("HelpResults");
  search_layout->addWidget(results_, 1);
  tabs_->addTab(search_page, "Search");
  connect(find, &QPushButton::clicked, this, &THelpForm::RunSearch);
  connect(search_edit_, &QLineEdit::returnPressed, this, &THelpForm::RunSearch);

  page_ = new QTextBrowser(this);
  page_->setObjectName("HelpPage");
  // Link clicks come only to the handler below instead of being opened by the browser, so "topic:"
  // URLs are never loaded as pages.
  page_->setOpenLinks(false);
  connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Links between topics are "topic:NNN"; others open as files beside the pages.
    if (url.scheme() == "topic")
      ShowTopic(url.path().toInt());
    else if (url.isRelative())
      page_->setSource(url);
  });

  auto open_item = [this](QListWidgetItem* item) {
    if (item) ShowTopic(item->data(kTopicRole).toInt());
  };
  connect(contents_, &QListWidget::itemActivated, this, open_item);
  // Both a single click and an activation open the topic, so a double click may show the same
  // topic twice.
  connect(contents_, &QListWidget::itemClicked, this, open_item);
  connect(results_, &QListWidget::itemActivated, this, open_item);
  connect(results_, &QListWidget::itemClicked, this, open_item);

  auto* splitter = new QSplitter(this);
  splitter->addWidget(tabs_);
  splitter->addWidget(page_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({260, 620});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  ShowTopic(1);
}

bool THelpForm::ShowTopic(int number) {
  // Number 0 switches to the Contents tab, which in turn shows topic 1 through ShowContents.
  if (number == 0) {
    ShowContents();
    return true;
  }
  const HelpTopic* t = FindHelpTopic(topics_, number);
  if (!t) {
    // An unknown number replaces only the page; current_, the title and the contents selection
    // stay as they were.
    page_->setHtml(QString("<p>Help topic %1 is not available.</p>").arg(number));
    return false;
  }
  current_ = number;
  page_->setSource(QUrl::fromLocalFile(ToQt(t->file)));
  setWindowTitle(QString("Quintara Help - %1 (topic %2)").arg(ToQt(t->title)).arg(number));
  // The matching contents row is selected without changing the tab; if several rows carry the
  // number, the last one stays selected.
  for (int i = 0; i < contents_->count(); ++i)
    if (contents_->item(i)->data(kTopicRole).toInt() == number) contents_->setCurrentRow(i);
  return true;
}

void THelpForm::ShowContents() {
  tabs_->setCurrentIndex(0);
  ShowTopic(1);
}

void THelpForm::ShowSearch() {
  tabs_->setCurrentIndex(1);
  search_edit_->setFocus();
}

void THelpForm::RunSearch() {
  results_->clear();
  for (const HelpTopic* t : SearchHelp(topics_, FromQt(search_edit_->text()))) {
    auto* item = new QListWidgetItem(QString("%1  %2").arg(t->number, 4).arg(ToQt(t->title)));
    item->setData(kTopicRole, t->number);
    results_->addItem(item);
  }
  // This item has no kTopicRole data, so clicking it reads 0 and ShowTopic(0) goes back to the
  // contents and topic 1.
  if (results_->count() == 0) results_->addItem("No topic holds these words.");
}

}  // namespace qz
