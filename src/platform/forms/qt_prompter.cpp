#include "platform/forms/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include "platform/forms/choice_dialog.h"
#include "platform/forms/file_type_provider.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Texts use CR LF line ends; a message box wants plain line feeds.
QString BoxText(const std::string& text) {
  QString s = ToQt(text);
  s.replace("\r\n", "\n");
  return s;
}

// The window the last box belonged to. Right after a box closes the window system may not have
// handed the focus back yet; the next box of the same exchange stays with that window.
QPointer<QWidget>& LastBoxOwner() {
  static QPointer<QWidget> owner;
  return owner;
}

// Boxes belong to the window the user works in (a modal build window over the main window, a
// merge window beside it), so the window manager leaves that window on top instead of raising
// the prompter's owner.
QWidget* BoxParent(QWidget* fallback) {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = QApplication::activeWindow();
  QPointer<QWidget>& last = LastBoxOwner();
  if (!owner && last && last->isVisible()) owner = last;
  if (!owner) owner = fallback;
  last = owner;
  return owner;
}

// Questions come above every tool window, the always-on-top error log included.
void KeepOnTop(QWidget* box) {
  box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// A message box that tells whether it was closed without a button (Esc or its close box).
class AnsweredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool Dismissed() const { return dismissed_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) dismissed_ = true;
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!clickedButton()) dismissed_ = true;
    QMessageBox::closeEvent(event);
  }

 private:
  bool dismissed_ = false;
};

QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const auto& f : filters)
    parts << ToQt(f.description) + " (" + ToQt(f.patterns).replace(';', ' ') + ")";
  return parts.join(";;");
}
}  // namespace

Answer QtPrompter::Message(MessageKind kind, const std::string& text, Buttons buttons,
                           const std::string& caption) {
  AnsweredBox box(BoxParent(parent_));
  KeepOnTop(&box);
  box.setWindowTitle(ToQt(caption));
  box.setText(BoxText(text));
  switch (kind) {
    case MessageKind::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::Confirmation:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (buttons) {
    case Buttons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case Buttons::YesNoDefaultNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::No);
      break;
    case Buttons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case Buttons::AbortIgnore:
      box.setStandardButtons(QMessageBox::Abort | QMessageBox::Ignore);
      break;
  }
  int pressed = box.exec();
  // A question closed without an answer is neither Yes nor No: the caller may stay put.
  const bool yes_no = buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo;
  if (yes_no && box.Dismissed()) return Answer::Cancel;
  switch (pressed) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    case QMessageBox::Abort:
      return Answer::Abort;
    case QMessageBox::Ignore:
      return Answer::Ignore;
    default:
      return yes_no ? Answer::No : Answer::Ok;
  }
}

void QtPrompter::Beep() {
  QApplication::beep();
}

std::optional<std::string> QtPrompter::Input(const std::string& caption, const std::string& prompt,
                                             const std::string& initial) {
  QInputDialog dialog(BoxParent(parent_));
  KeepOnTop(&dialog);
  dialog.setWindowTitle(ToQt(caption));
  dialog.setLabelText(BoxText(prompt));
  dialog.setTextValue(ToQt(initial));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQt(dialog.textValue());
}

int QtPrompter::Choice(const std::string& caption, const std::string& message,
                       const std::vector<std::string>& buttons,
                       const std::vector<std::string>& hints) {
  return RunChoiceDialog(BoxParent(parent_), caption, message, buttons, hints);
}

namespace {
// A file dialog above the tool windows; nullopt when cancelled.
std::optional<std::string> RunFileDialog(QWidget* parent, const std::string& caption,
                                         const QString& start, const QString& filters,
                                         QFileDialog::AcceptMode accept,
                                         QFileDialog::FileMode mode) {
  FileTypeIconProvider types;  // outlives the dialog that uses it
  QFileDialog dialog(BoxParent(parent), ToQt(caption), start, filters);
  dialog.setIconProvider(&types);
  KeepOnTop(&dialog);
  dialog.setAcceptMode(accept);
  dialog.setFileMode(mode);
  if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return PathFromQt(dialog.selectedFiles().front());
}
}  // namespace

std::optional<std::string> QtPrompter::OpenFile(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& folder) {
  return RunFileDialog(parent_, caption, PathToQt(folder), FilterText(filters),
                       QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<std::string> QtPrompter::SaveFile(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& folder,
                                                const std::string& default_name) {
  QString start = PathToQt(folder);
  if (!default_name.empty()) start += "/" + ToQt(default_name);
  return RunFileDialog(parent_, caption, start, FilterText(filters), QFileDialog::AcceptSave,
                       QFileDialog::AnyFile);
}

std::optional<std::string> QtPrompter::ChooseFolder(const std::string& caption,
                                                    const std::string& folder) {
  return RunFileDialog(parent_, caption, PathToQt(folder), QString(), QFileDialog::AcceptOpen,
                       QFileDialog::Directory);
}

}  // namespace qz
