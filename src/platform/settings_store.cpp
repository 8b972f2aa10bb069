/*
 * Maps registry-like keys onto a QSettings INI file: a backslash key path becomes a
 * slash-separated group, and a value is an entry under that group. Integers are stored as decimal
 * text and text as "s:" plus the text, so readers tell the types apart by the prefix. A key
 * without values is kept alive by a marker entry that ValueNames hides, and every string crosses
 * to Qt through the Windows-1252 converters.
 */
#include "platform/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "platform/qt_text.h"

namespace qz {

namespace {
// Marks a key that exists without values: an INI file keeps no empty groups.
constexpr const char* kKeyMarker = "_key_";
// Text values carry a prefix so that a text of digits is never taken for an integer.
constexpr const char* kTextPrefix = "s:";

// Normalizes a key path into a group: "\A\B\\" becomes "A/B"; leading and trailing separators go,
// inner doubled ones stay.
QString Group(const std::string& key) {
  QString g = ToQt(key);
  g.replace('\\', '/');
  while (g.endsWith('/')) g.chop(1);
  while (g.startsWith('/')) g.remove(0, 1);
  return g;
}

QString Full(const std::string& key, const std::string& name) {
  return Group(key) + "/" + ToQt(name);
}

std::string TypeError(const std::string& name) {
  return "Invalid data type for '" + name + "'";
}
}  // namespace

namespace {
// Something that exists at path and is no regular file (a device, a pipe, a folder): the
// settings library would read it, block on it, or replace it with a file of its own.
bool IsNoSettingsFile(const std::string& path) {
  std::error_code ec;
  // status follows links, so a link to a regular file counts as a file; a missing path or an error
  // gives false, leaving QSettings to create the file.
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
}  // namespace

SettingsStore::SettingsStore(const std::string& path) : path_(path) {
  if (IsNoSettingsFile(path)) {
    // The values live in a private scratch file for the session and the path is left alone.
    scratch_ = std::make_unique<QTemporaryDir>();
    // QSettings then writes only inside the temporary folder, which is removed together with
    // scratch_.
    settings_ =
        std::make_unique<QSettings>(scratch_->filePath("settings.conf"), QSettings::IniFormat);
    return;
  }
  settings_ = std::make_unique<QSettings>(PathToQt(path), QSettings::IniFormat);
}

SettingsStore::~SettingsStore() {
  // Flushes pending writes on destruction; in the scratch case they reach only the temporary file.
  settings_->sync();
}

std::string SettingsStore::ResolvePath(const std::string& override_path) {
  if (!override_path.empty()) return override_path;
  // An empty environment variable counts as unset.
  if (const char* env = std::getenv("QUINTARA_SETTINGS"); env && *env) return env;
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.config";
  return (base + "/Bellvane/Quintara.conf").toStdString();
}

bool SettingsStore::KeyExists(const std::string& key) const {
  QString g = Group(key);
  // The root, an empty group, always exists.
  if (g.isEmpty()) return true;
  // A key exists when any entry lies below it, whether a value, its marker or a subkey's entry;
  // this walks every key of the file.
  for (const QString& k : settings_->allKeys())
    if (k.startsWith(g + "/")) return true;
  return false;
}

void SettingsStore::CreateKey(const std::string& key) {
  if (KeyExists(key)) return;
  settings_->setValue(Group(key) + "/" + kKeyMarker, 1);
}

void SettingsStore::DeleteKey(const std::string& key) {
  // Removes the group together with all its values and subkeys.
  settings_->remove(Group(key));
}

std::vector<std::string> SettingsStore::SubKeys(const std::string& key) const {
  settings_->beginGroup(Group(key));
  QStringList groups = settings_->childGroups();
  settings_->endGroup();
  std::vector<std::string> out;
  for (const QString& g : groups) out.push_back(FromQt(g));
  return out;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const {
  settings_->beginGroup(Group(key));
  QStringList keys = settings_->childKeys();
  settings_->endGroup();
  std::vector<std::string> out;
  for (const QString& k : keys)
    if (k != kKeyMarker) out.push_back(FromQt(k));
  return out;
}

bool SettingsStore::ValueExists(const std::string& key, const std::string& name) const {
  return settings_->contains(Full(key, name));
}

void SettingsStore::DeleteValue(const std::string& key, const std::string& name) {
  // Removing the last value would leave no entry under the group and so drop the key; a key that
  // existed before is kept by writing its marker again.
  bool keep_key = KeyExists(key);
  settings_->remove(Full(key, name));
  if (keep_key) CreateKey(key);
}

int SettingsStore::ReadInteger(const std::string& key, const std::string& name) const {
  QVariant v = settings_->value(Full(key, name));
  if (!v.isValid()) throw SettingsError(TypeError(name));
  bool ok = false;
  // Parsed from the stored text, so an integer written as "12" reads back while a text value
  // stored as "s:12" throws.
  int i = v.toString().toInt(&ok);
  if (!ok) throw SettingsError(TypeError(name));
  return i;
}

bool SettingsStore::ReadBool(const std::string& key, const std::string& name) const {
  // Any non-zero integer reads as true; a missing or text value throws as in ReadInteger.
  return ReadInteger(key, name) != 0;
}

std::string SettingsStore::ReadText(const std::string& key, const std::string& name) const {
  QVariant v = settings_->value(Full(key, name));
  if (!v.isValid()) throw SettingsError(TypeError(name));
  QString s = v.toString();
  if (!s.startsWith(kTextPrefix)) throw SettingsError(TypeError(name));
  // mid(2) drops the two-character prefix.
  return FromQt(s.mid(2));
}

void SettingsStore::WriteInteger(const std::string& key, const std::string& name, int value) {
  settings_->setValue(Full(key, name), QString::number(value));
}

void SettingsStore::WriteBool(const std::string& key, const std::string& name, bool value) {
  WriteInteger(key, name, value ? 1 : 0);
}

void SettingsStore::WriteText(const std::string& key, const std::string& name,
                              const std::string& value) {
  // Writing any entry under the group is what makes the key exist, as KeyExists sees it.
  settings_->setValue(Full(key, name), QString(kTextPrefix) + ToQt(value));
}

bool SettingsStore::Sync() {
  settings_->sync();
  // A session-only store reports false even when the temporary file was written, so callers learn
  // the values will not persist.
  return !scratch_ && settings_->status() == QSettings::NoError;
}

}  // namespace qz
