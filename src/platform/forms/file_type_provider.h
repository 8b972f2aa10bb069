#pragma once
// Icons and type names for the file dialogs, taken from file name extensions only.
//
// The stock provider reads the start of every file a dialog lists to guess its type. Kernel
// files such as /proc/kmsg look like empty regular files but never answer a read, so typing
// "/proc/" into a file name box would freeze the program.
#include <QFileIconProvider>

namespace qz {

class FileTypeIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

}  // namespace qz
