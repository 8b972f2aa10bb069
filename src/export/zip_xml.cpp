/*
 * Helpers for editing the XML parts of a zip package. ReadEntry fetches a part's bytes, Parse
 * turns them into a libxml2 document owned by a Doc, Child and Attr walk and read that document,
 * Serialize turns it back into UTF-8 bytes, and Replace queues those bytes into the archive.
 * PackageUpdate runs these steps on a private scratch copy, and Commit writes the copy over the
 * original. Bytes passed to Replace must outlive Commit, because libzip reads them only when the
 * archive is closed.
 */
#include "export/zip_xml.h"

#include <libxml/parser.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace qz {

std::optional<std::string> ReadEntry(zip_t* zip, const std::string& name) {
  zip_stat_t st;
  // The buffer is sized from the recorded size, so a part whose size the archive does not record
  // is refused.
  if (zip_stat(zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  if (st.size > 512u * 1024 * 1024) return std::nullopt;
  zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
  if (!f) return std::nullopt;
  std::string bytes(st.size, '\0');
  const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
  zip_fclose(f);
  // A short read, for example from a damaged compressed stream, counts as unreadable.
  if (n != static_cast<zip_int64_t>(st.size)) return std::nullopt;
  return bytes;
}

Doc::~Doc() {
  if (doc) xmlFreeDoc(doc);
}

bool Parse(const std::string& bytes, Doc& d) {
  // XML_PARSE_NONET forbids fetching external resources, and XML_PARSE_NOBLANKS drops blank text
  // nodes between elements.
  d.doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  return d.doc != nullptr;
}

std::string Serialize(xmlDocPtr doc) {
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &mem, &size, "UTF-8");
  // size is the byte count of the dump, so the string is built from it rather than from a
  // terminating NUL.
  std::string out(reinterpret_cast<char*>(mem), static_cast<std::size_t>(size));
  xmlFree(mem);
  return out;
}

bool IsElement(xmlNodePtr n, const char* name) {
  return n && n->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

xmlNodePtr Child(xmlNodePtr parent, const char* name) {
  // Only direct children are searched, and only element nodes can match; a null parent gives
  // nullptr.
  for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
    if (IsElement(c, name)) return c;
  return nullptr;
}

std::string Attr(xmlNodePtr n, const char* name) {
  xmlChar* v = xmlGetProp(n, X(name));
  // A missing attribute and an empty one both give "".
  std::string s = v ? reinterpret_cast<char*>(v) : "";
  if (v) xmlFree(v);
  return s;
}

bool Replace(zip_t* zip, const std::string& name, const std::string& bytes) {
  const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
  // The final 0 tells libzip not to free the buffer, which is why bytes must stay alive until the
  // archive is closed.
  zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  if (index < 0 || !src) return false;
  // After a successful replace the archive owns src; it is freed here only on failure.
  if (zip_file_replace(zip, static_cast<zip_uint64_t>(index), src, 0) != 0) {
    zip_source_free(src);
    return false;
  }
  return true;
}

PackageUpdate::PackageUpdate(const std::string& path) : path_(path) {
  std::error_code ec;
  // Any failure here leaves copied_ false and zip_ null, so Commit returns false.
  if (scratch_.Path().empty() || !std::filesystem::is_regular_file(path, ec) ||
      !std::filesystem::copy_file(path, scratch_.Path(),
                                  std::filesystem::copy_options::overwrite_existing, ec))
    return;
  copied_ = true;
  int error = 0;
  // zip_ stays nullptr when the copy opens but is no zip package; the libzip error code is not
  // kept.
  zip_ = zip_open(scratch_.Path().c_str(), 0, &error);
}

PackageUpdate::~PackageUpdate() {
  if (zip_) zip_discard(zip_);
}

bool PackageUpdate::Commit() {
  if (!zip_) return false;
  const bool closed = zip_close(zip_) == 0;
  if (!closed) return false;  // the destructor discards the package
  // The handle is cleared only after a successful close, because libzip frees it then and the
  // destructor must not discard it a second time.
  zip_ = nullptr;
  // Through a FileSink: the original is replaced only when whole, a link stays a link and the
  // file keeps its permissions.
  try {
    FileSink sink(path_);
    // The scratch copy now holds every change written by zip_close; copying it whole into the sink
    // keeps the original untouched until sink.Commit.
    AppendFileBytes(sink, scratch_.Path());
    sink.Commit();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace qz
