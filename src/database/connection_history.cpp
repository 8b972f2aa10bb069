/*
 * Keeps recently used connection strings in memory and moves them to and from an INI file through
 * QSettings, removing passwords from every entry on use, read and write.
 */
#include "database/connection_history.h"

#include <QSettings>
#include <QString>
#include <algorithm>
#include <filesystem>

#include "database/connection_string.h"

namespace qz {

void ConnectionHistory::Use(const std::string& connection_string) {
  std::string entry = RemovePassword(connection_string);
  auto it = std::find(entries_.begin(), entries_.end(), entry);
  // Already first: the list stays as it is.
  if (it == entries_.begin() && it != entries_.end()) return;
  if (it != entries_.end()) entries_.erase(it);
  entries_.insert(entries_.begin(), entry);
  if (entries_.size() > kHistorySize) entries_.resize(kHistorySize);
}

void ConnectionHistory::Load(const std::string& ini_path) {
  entries_.clear();
  QSettings ini(QString::fromLocal8Bit(ini_path.c_str()), QSettings::IniFormat);
  ini.beginGroup("ConnectionStrings");
  // Load keeps up to 100 entries and does not cut them to kHistorySize; the next Use does.
  for (int key = 0; key <= kHistoryMaxKey; ++key) {
    std::string value = ini.value(QString::number(key)).toString().toLocal8Bit().toStdString();
    if (value.empty()) break;
    entries_.push_back(RemovePassword(value));
  }
}

void ConnectionHistory::Save(const std::string& ini_path) const {
  QSettings ini(QString::fromLocal8Bit(ini_path.c_str()), QSettings::IniFormat);
  // Removing the group first drops keys left from a longer list.
  ini.remove("ConnectionStrings");
  ini.beginGroup("ConnectionStrings");
  for (std::size_t i = 0; i < entries_.size(); ++i)
    ini.setValue(QString::number(i), QString::fromLocal8Bit(RemovePassword(entries_[i]).c_str()));
  ini.endGroup();
  ini.sync();
}

std::string HistoryIniPath(const std::string& settings_path) {
  std::filesystem::path p(settings_path);
  // "/cfg/app.json" gives "/cfg/app.INI".
  return (p.parent_path() / (p.stem().string() + ".INI")).string();
}

}  // namespace qz
