/*
 * Widens dialogs to fit their title bar. An application-wide event filter catches each Show event
 * of a top-level QDialog and passes the dialog to FitTitle. FitTitle raises the maximum, minimum
 * and current width, each only when it is below TitleBarWidth.
 */
#include "platform/forms/title_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>

namespace qz {

namespace {
// Icon, minimise, maximise and close buttons, and the frame on both sides.
constexpr int kTitleBarExtras = 140;

class DialogTitleFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
        FitTitle(*dialog);
    }
    // The event is only observed, never consumed, so the dialog still shows normally.
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace

int TitleBarWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarExtras;
}

void FitTitle(QWidget& window) {
  const int need = TitleBarWidth(window.windowTitle());
  // The maximum is raised first so that the raised minimum and the resize are not capped by it.
  if (window.maximumWidth() < need) window.setMaximumWidth(need);
  if (window.minimumWidth() < need) window.setMinimumWidth(need);
  if (window.width() < need) window.resize(need, window.height());
}

void InstallDialogTitleFit(QApplication& app) {
  static DialogTitleFitter* fitter = nullptr;
  // The static pointer makes repeated calls no-ops. The filter is parented to the application, so
  // it is deleted with it.
  if (fitter) return;
  fitter = new DialogTitleFitter(&app);
  app.installEventFilter(fitter);
}

}  // namespace qz
