/*
 * Packs one file into a new ZIP archive. The entry is built in a scratch file with libzip,
 * deflated at level 9 and, when a password is given, AES-256 encrypted. Only after zip_close has
 * written the scratch archive are its bytes copied into the FileSink opened on the target and
 * committed. Every failure returns a message; success returns an empty string.
 */
#include "export/zip_export.h"

#include <zip.h>

#include <filesystem>
#include <memory>

#include "platform/byte_sink.h"
#include "platform/scratch_file.h"

namespace qz {

namespace fs = std::filesystem;

std::string ZipEntryName(const std::string& file) {
  // Relative paths are first resolved against the current directory, and generic_string gives "/"
  // separators; for example "/data/out/rows.xml" becomes the entry "data/out/rows.xml".
  std::string name = fs::absolute(file).lexically_normal().relative_path().generic_string();
  return name;
}

std::string ZipExportFile(const std::string& file, const std::string& archive,
                          const std::string& password) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return file + " is not a readable file";
  // The archive is made whole in a scratch file, then put in place through a FileSink; the
  // file being packed is never the archive it lands in.
  std::unique_ptr<FileSink> sink;
  try {
    // The sink is opened before anything is packed, so a target the FileSink refuses ends the call
    // at once with its message.
    sink = std::make_unique<FileSink>(archive, file);
  } catch (const std::exception& e) {
    return e.what();
  }
  ScratchFile scratch;
  if (scratch.Path().empty()) return "Cannot create " + archive;
  int error = 0;
  zip_t* zip = zip_open(scratch.Path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return "Cannot create " + archive;
  zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
  zip_int64_t index = source ? zip_file_add(zip, ZipEntryName(file).c_str(), source,
                                            ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE)
                             : -1;
  bool ok = index >= 0;
  // libzip takes over the source only when zip_file_add succeeds, so a failed add must free it
  // here.
  if (!ok && source) zip_source_free(source);
  if (ok)
    ok = zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) == 0;
  if (ok && !password.empty())
    ok = zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                 password.c_str()) == 0;
  if (!ok) {
    // The message is copied out before zip_discard frees the handle that owns it.
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    return why;
  }
  if (zip_close(zip) != 0) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    return why;
  }
  try {
    // This runs only once zip_close has returned success, so the sink receives the complete
    // archive.
    AppendFileBytes(*sink, scratch.Path());
    sink->Commit();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace qz
