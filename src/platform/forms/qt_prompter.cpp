#include "platform/forms/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

#include "platform/forms/choice_dialog.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Texts use CR LF line ends; a message box wants plain line feeds.
QString BoxText(const std::string& text) {
  QString s = ToQt(text);
  s.replace("\r\n", "\n");
  return s;
}

QString FilterText(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const auto& f : filters)
    parts << ToQt(f.description) + " (" + ToQt(f.patterns).replace(';', ' ') + ")";
  return parts.join(";;");
}
}  // namespace

Answer QtPrompter::Message(MessageKind kind, const std::string& text, Buttons buttons,
                           const std::string& caption) {
  // During a run the progress window is modal: a box parented elsewhere would sit behind it.
  QWidget* modal = QApplication::activeModalWidget();
  QMessageBox box(modal && modal->isVisible() ? modal : parent_);
  box.setWindowTitle(ToQt(caption));
  box.setText(BoxText(text));
  switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::AbortIgnore:
      box.setStandardButtons(QMessageBox::Abort | QMessageBox::Ignore);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
  }
}

void QtPrompter::Beep() { QApplication::beep(); }

std::optional<std::string> QtPrompter::Input(const std::string& caption,
                                             const std::string& prompt,
                                             const std::string& initial) {
  bool ok = false;
  QString v = QInputDialog::getText(parent_, ToQt(caption), BoxText(prompt), QLineEdit::Normal,
                                    ToQt(initial), &ok);
  if (!ok) return std::nullopt;
  return FromQt(v);
}

int QtPrompter::Choice(const std::string& caption, const std::string& message,
                       const std::vector<std::string>& buttons,
                       const std::vector<std::string>& hints) {
  return RunChoiceDialog(parent_, caption, message, buttons, hints);
}

std::optional<std::string> QtPrompter::OpenFile(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& folder) {
  QString f = QFileDialog::getOpenFileName(parent_, ToQt(caption), ToQt(folder),
                                           FilterText(filters));
  if (f.isEmpty()) return std::nullopt;
  return FromQt(f);
}

std::optional<std::string> QtPrompter::SaveFile(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& folder,
                                                const std::string& default_name) {
  QString start = ToQt(folder);
  if (!default_name.empty()) start += "/" + ToQt(default_name);
  QString f = QFileDialog::getSaveFileName(parent_, ToQt(caption), start, FilterText(filters));
  if (f.isEmpty()) return std::nullopt;
  return FromQt(f);
}

std::optional<std::string> QtPrompter::ChooseFolder(const std::string& caption,
                                                    const std::string& folder) {
  QString f = QFileDialog::getExistingDirectory(parent_, ToQt(caption), ToQt(folder));
  if (f.isEmpty()) return std::nullopt;
  return FromQt(f);
}

}  // namespace qz
