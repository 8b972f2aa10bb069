#include "export/zip_export.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace qz {

namespace fs = std::filesystem;

std::string ZipEntryName(const std::string& file) {
  std::string name = fs::absolute(file).lexically_normal().relative_path().generic_string();
  return name;
}

std::string ZipExportFile(const std::string& file, const std::string& archive,
                          const std::string& password) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return file + " is not a readable file";
  // A unique name in the archive's folder, replaced by the finished archive.
  const fs::path target = fs::absolute(archive);
  std::string temp_name =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> temp(temp_name.begin(), temp_name.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) return "Cannot create " + archive;
  close(fd);
  const std::string temp_path(temp.data());
  auto fail = [&](const std::string& why) {
    std::remove(temp_path.c_str());
    return why;
  };
  int error = 0;
  zip_t* zip = zip_open(temp_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return fail("Cannot create " + archive);
  zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
  zip_int64_t index = source ? zip_file_add(zip, ZipEntryName(file).c_str(), source,
                                            ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE)
                             : -1;
  bool ok = index >= 0;
  if (!ok && source) zip_source_free(source);
  if (ok)
    ok = zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) == 0;
  if (ok && !password.empty())
    ok = zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                 password.c_str()) == 0;
  if (!ok) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    return fail(why);
  }
  if (zip_close(zip) != 0) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    return fail(why);
  }
  fs::rename(temp_path, target, ec);
  if (ec) return fail(ec.message());
  return {};
}

}  // namespace qz
