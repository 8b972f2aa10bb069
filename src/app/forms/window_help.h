#pragma once
// F1 in any window of the program, and a window's "&Help" button (object name "HelpButton"),
// open the help topic of that window: the topic of the nearest widget or window, from the
// one with the focus outwards, that has one (see WindowHelpTopic).
#include <QObject>
#include <functional>

class QWidget;

namespace qz {

// The topic for a widget: its own, else its nearest parent's; 0 when none has one.
int HelpTopicAt(const QWidget* widget);

class WindowHelpFilter : public QObject {
  Q_OBJECT
 public:
  // open shows the topic; from is the widget asking (its window may be modal).
  using Opener = std::function<void(int topic, QWidget* from)>;
  WindowHelpFilter(Opener open, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WireHelpButtons(QWidget* window);
  Opener open_;
};

}  // namespace qz
