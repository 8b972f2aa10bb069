#pragma once
// The DB structure stream (.dts): the connection string and every node of the data object
// tree with its field object, as little-endian length-prefixed items.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/data_object_tree.h"

namespace qz {

// Largest .dts file read, and most nodes taken from one.
inline constexpr std::size_t kMaxDtsBytes = 64u << 20;
inline constexpr std::uint32_t kMaxDtsNodes = 1u << 20;

// One stored node.
struct DtsRecord {
  std::string parent;  // "" for the root and tables
  std::string name;
  TMyRec rec;  // Precision and Position are not stored (0 when read)

  bool IsField() const {
    return rec.AdoType != 0 || rec.DateKind != 0 || rec.Size != 0 || !rec.HasDefault.empty();
  }
};

struct DtsContents {
  std::string connection_string;
  std::vector<DtsRecord> records;  // root first
};

// The bytes of a tree; the connection string is stored without its password.
std::string EncodeDts(const std::string& connection_string, const DataObjectTree& tree);
// nullopt when the bytes are not a sound stream: every length and count is checked against
// its capacity and the bytes left.
std::optional<DtsContents> DecodeDts(std::string_view bytes);

// Rebuilds the tables and fields of tree from the records after the root: a field whose
// parent table is not found is reported through missing(parent, field) and dropped.
void ApplyDtsRecords(const std::vector<DtsRecord>& records, DataObjectTree& tree,
                     const std::function<void(const std::string&, const std::string&)>& missing);

// File helpers: false with nothing changed when the file cannot be written or read, or when
// path names `input` (the database file the structure was read from).
bool SaveDtsFile(const std::string& path, const std::string& connection_string,
                 const DataObjectTree& tree, const std::string& input = {});
std::optional<DtsContents> LoadDtsFile(const std::string& path);

}  // namespace qz
