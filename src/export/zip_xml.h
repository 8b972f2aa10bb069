#pragma once
// Reading and rewriting XML parts of a zip package (office files) with libzip and libxml2.
#include <libxml/tree.h>
#include <zip.h>

#include <optional>
#include <string>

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

}  // namespace qz
