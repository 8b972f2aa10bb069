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
  if (flags.testFlag(Qt::WindowStaysOnTopHint)) return;
  // setWindowFlags would hide the window and make its native window again.
  window.overrideWindowFlags(flags | Qt::WindowStaysOnTopHint);
  if (QWindow* native = window.windowHandle())
    native->setFlags(native->flags() | Qt::WindowStaysOnTopHint);
}

void InstallDialogsAboveToolWindows(QApplication& app) {
  static DialogRaiser* raiser = nullptr;
  if (raiser) return;
  raiser = new DialogRaiser(&app);
  app.installEventFilter(raiser);
}

}  // namespace qz
