/*
 * Opens an export file for viewing. A file that is missing or not a regular file is reported. A
 * file the desktop accepts is left to the desktop, and any other is loaded into a modal TTextSR
 * whose file dialogs start in the file's folder.
 */
#include "export/forms/view_file.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "export/forms/text_sr.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"

namespace qz {

DesktopFileOpener& TheDesktopFileOpener() {
  // A function-local static, so a test that assigns a new opener through the returned reference
  // changes it for every later call.
  static DesktopFileOpener opener = [](const std::string& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(file)));
  };
  return opener;
}

void ViewExportFile(QWidget* parent, Prompter& prompter, const std::string& file) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    prompter.Fail("Cannot open " + file);
    return;
  }
  if (TheDesktopFileOpener()(file)) return;
  TTextSR editor(prompter, std::filesystem::path(file).parent_path().string(), parent);
  // The editor is shown only when the file has loaded; LoadFile has already reported why it did
  // not.
  if (editor.LoadFile(file)) editor.exec();
}

}  // namespace qz
