#pragma once
// Core text holds one byte per character; these convert at the edge to and from QString.
#include <QString>

#include <string>

namespace qz {

inline QString ToQt(const std::string& s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Characters outside one byte become '?'.
inline std::string FromQt(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace qz
