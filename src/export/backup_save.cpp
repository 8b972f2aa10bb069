#include "export/backup_save.h"

#include <filesystem>
#include <system_error>

#include "platform/byte_sink.h"

namespace qz {

namespace fs = std::filesystem;

std::string BackupNameOf(const std::string& path) {
  return fs::path(path).replace_extension(".bak").string();
}

std::string SaveWithBackup(const std::string& path, const std::string& bytes) {
  try {
    // The new text is complete in its temporary file before the old one is touched.
    FileSink sink(path);
    sink.Append(bytes);
    sink.Flush();
    const std::string backup = BackupNameOf(path);
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    // A file that carries the backup name is its own backup: it is just replaced.
    if (exists && !fs::equivalent(path, backup, ec)) {
      fs::remove(backup, ec);
      fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
      if (ec) {
        sink.Discard();
        return kBackupFailed;
      }
    }
    sink.Commit();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace qz
