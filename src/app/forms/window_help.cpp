#include "app/forms/window_help.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "app/help_topics.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Set on a help button once it opens its window's topic, so that it is wired only once.
constexpr const char* kWiredProperty = "quintaraHelpWired";
}  // namespace

int HelpTopicAt(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (int topic = WindowHelpTopic(FromQt(w->objectName()))) return topic;
  return 0;
}

WindowHelpFilter::WindowHelpFilter(Opener open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

void WindowHelpFilter::WireHelpButtons(QWidget* window) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>("HelpButton")) {
    if (b->property(kWiredProperty).toBool()) continue;
    b->setProperty(kWiredProperty, true);
    connect(b, &QAbstractButton::clicked, this, [this, b = QPointer<QAbstractButton>(b)] {
      if (b) open_(HelpTopicAt(b), b);
    });
  }
}

bool WindowHelpFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow()) WireHelpButtons(w);
  } else if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
    // A tool window shares its parent's shortcuts, and there F1 is "Contents": a window with
    // its own topic takes the key first.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier &&
        HelpTopicAt(static_cast<QWidget*>(watched))) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      auto* w = static_cast<QWidget*>(watched);
      // The key travels from the focus widget outwards: the first that has a topic answers.
      if (int topic = HelpTopicAt(w)) {
        open_(topic, w);
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qz
