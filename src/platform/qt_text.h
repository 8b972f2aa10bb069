#pragma once
// Core text holds one byte per character (Windows-1252); these convert at the edge to and
// from QString.
#include <QFile>
#include <QString>
#include <string>

#include "platform/windows1252.h"

namespace qz {

inline QString ToQt(const std::string& s) {
  QString q = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  // Only the bytes 0x80 to 0x9F differ from Latin-1.
  for (qsizetype i = 0; i < q.size(); ++i) {
    const char16_t c = q.at(i).unicode();
    if (c >= 0x80 && c <= 0x9F)
      q[i] = QChar(static_cast<char16_t>(Windows1252CodePoint(static_cast<unsigned char>(c))));
  }
  return q;
}

// Characters Windows-1252 lacks become '?'.
inline std::string FromQt(const QString& s) {
  std::string out;
  out.reserve(static_cast<std::size_t>(s.size()));
  for (QChar c : s) out += Windows1252Byte(c.unicode());
  return out;
}

// A file name is not text of the system but the bytes the file system holds (UTF-8 here), as
// the command line gets them: a chosen path must name the file that was chosen.
inline QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}
inline std::string PathFromQt(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace qz
