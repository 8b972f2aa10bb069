#pragma once
// Reading and rewriting XML parts of a zip package (office files) with libzip and libxml2.
#include <libxml/tree.h>
#include <zip.h>

#include <optional>
#include <string>

#include "platform/scratch_file.h"

namespace qz {

using Xml = const xmlChar*;
inline Xml X(const char* s) {
  return reinterpret_cast<Xml>(s);
}

// The bytes of a part; nullopt when it is missing, unreadable or implausibly large.
std::optional<std::string> ReadEntry(zip_t* zip, const std::string& name);

// A parsed part, freed with the object.
struct Doc {
  xmlDocPtr doc = nullptr;
  Doc() = default;
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  ~Doc();
};
// Parses bytes (no network access); false when they are no XML.
bool Parse(const std::string& bytes, Doc& d);
std::string Serialize(xmlDocPtr doc);
bool IsElement(xmlNodePtr n, const char* name);
// The first child element of that local name.
xmlNodePtr Child(xmlNodePtr parent, const char* name);
std::string Attr(xmlNodePtr n, const char* name);
// Replaces the part's bytes; bytes must live until the archive is closed.
bool Replace(zip_t* zip, const std::string& name, const std::string& bytes);

// An existing package edited through a working copy of our own: the original is replaced only
// when every change has been written, so no other file is touched. The copy is removed with
// the object.
class PackageUpdate {
 public:
  explicit PackageUpdate(const std::string& path);
  PackageUpdate(const PackageUpdate&) = delete;
  PackageUpdate& operator=(const PackageUpdate&) = delete;
  ~PackageUpdate();
  // False when the file could not be copied (missing, unreadable, no room beside it).
  bool Copied() const { return copied_; }
  // The open package; nullptr when the copy is no zip package.
  zip_t* Zip() const { return zip_; }
  // Closes the package and puts it in the original's place; false when that fails.
  bool Commit();

 private:
  std::string path_;
  ScratchFile scratch_;
  bool copied_ = false;
  zip_t* zip_ = nullptr;
};

}  // namespace qz
