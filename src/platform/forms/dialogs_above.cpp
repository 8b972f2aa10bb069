#include "platform/forms/dialogs_above.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWindow>

namespace qz {

namespace {
class DialogRaiser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The show event comes before the native window is mapped.
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow() && dialog->windowModality() != Qt::NonModal)
        KeepAboveToolWindows(*dialog);
    }
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

void KeepAboveToolWindows(QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  QWindow* native = window.windowHandle();
  if (!flags.testFlag(Qt::WindowStaysOnTopHint)) {
    // setWindowFlags would hide the window and make its native window again.
    window.overrideWindowFlags(flags | Qt::WindowStaysOnTopHint);
    if (native) native->setFlags(native->flags() | Qt::WindowStaysOnTopHint);
  }
  // A window manager raises a modal dialog of one window together with that window, which
  // leaves it under a tool window raised since; as a dialog of the whole program it goes on
  // top. It still opens centred over its parent widget, which also blocks input as before.
  if (native) native->setTransientParent(nullptr);
}

void InstallDialogsAboveToolWindows(QApplication& app) {
  static DialogRaiser* raiser = nullptr;
  if (raiser) return;
  raiser = new DialogRaiser(&app);
  app.installEventFilter(raiser);
}

}  // namespace qz
