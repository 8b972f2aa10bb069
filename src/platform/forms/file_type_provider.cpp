/*
 * Plain files get their icon and type name from the MIME type matched by file name extension
 * alone, while folders and other entries keep Qt's defaults.
 */
#include "platform/forms/file_type_provider.h"

#include <QMimeDatabase>

namespace qz {

namespace {

QMimeType ExtensionType(const QFileInfo& info) {
  return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon FileTypeIconProvider::icon(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::icon(info);
  return QIcon::fromTheme(ExtensionType(info).iconName(), QFileIconProvider::icon(File));
}

QString FileTypeIconProvider::type(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::type(info);
  const QMimeType mime = ExtensionType(info);
  // A type with no description falls back to its MIME name.
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

}  // namespace qz
