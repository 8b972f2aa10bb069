/*
 * Writes and reads the .dts structure stream. The stream holds the connection string without its
 * password, split over two length-limited texts, then a record count, then one record per tree
 * node, root first, with each table followed by its fields. EncodeDts and DecodeDts work on bytes
 * only, SaveDtsFile and LoadDtsFile add the file access, and ApplyDtsRecords rebuilds tables and
 * fields from decoded records. The stream does not mark a record as table or field: a record
 * counts as a field when its type, kind, size or HasDefault is set.
 */
#include "database/dts_file.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "database/connection_string.h"
#include "platform/byte_sink.h"
#include "platform/length_items.h"

namespace qz {

namespace {

using namespace items;

// A connection string longer than one 255-character text is split at 250, so 300 characters are
// written as 250 then 50.
constexpr std::size_t kConnectionCapacity = 255, kConnectionSplit = 250, kNameCapacity = 50,
                      kHasDefaultCapacity = 10;

void PutRecord(std::string& out, const std::string& parent, const std::string& name,
               const TMyRec* rec) {
  // Root and table records have no field object, so they are written with these zeros, which
  // DtsRecord::IsField reads back as not a field.
  static const TMyRec kBlank{0, 0, 0, 0, 0, "", "", "", false, false, false};
  const TMyRec& r = rec ? *rec : kBlank;
  PutText(out, parent, kNameCapacity);
  PutText(out, name, kNameCapacity);
  PutNumber(out, r.AdoType);
  PutNumber(out, r.DateKind);
  PutNumber(out, r.Size);
  PutText(out, r.HasDefault, kHasDefaultCapacity);
  PutText(out, r.DefaultValue, kNameCapacity);
  PutText(out, r.Catalog, kNameCapacity);
  PutFlag(out, r.Nullable);
  PutFlag(out, r.CanModify);
  PutFlag(out, r.Skip);
}

// The smallest record: five empty texts, three numbers and three flags.
constexpr std::size_t kMinRecordBytes = 5 * 5 + 3 * 8 + 3 * 5;

// Items are read in exactly the order PutRecord writes them, and && stops at the first item that
// fails.
bool ReadRecord(Reader& in, DtsRecord& r) {
  return in.Text(r.parent, kNameCapacity) && in.Text(r.name, kNameCapacity) &&
         in.Number(r.rec.AdoType) && in.Number(r.rec.DateKind) && in.Number(r.rec.Size) &&
         in.Text(r.rec.HasDefault, kHasDefaultCapacity) &&
         in.Text(r.rec.DefaultValue, kNameCapacity) && in.Text(r.rec.Catalog, kNameCapacity) &&
         in.Flag(r.rec.Nullable) && in.Flag(r.rec.CanModify) && in.Flag(r.rec.Skip);
}

}  // namespace

std::string EncodeDts(const std::string& connection_string, const DataObjectTree& tree) {
  std::string conn = RemovePassword(connection_string);
  std::string out;
  if (conn.size() <= kConnectionCapacity) {
    PutText(out, conn, kConnectionCapacity);
    PutText(out, "", kConnectionCapacity);
  } else {
    PutText(out, conn.substr(0, kConnectionSplit), kConnectionCapacity);
    PutText(out, conn.substr(kConnectionSplit), kConnectionCapacity);
  }
  // The root is always written, so that every stream the writer makes can be read back.
  std::size_t nodes = tree.NodeCount() + (tree.root.empty() ? 1 : 0);
  // The count leaves out the root record, so the decoder reads count + 1 records.
  PutU32(out, static_cast<std::uint32_t>(nodes - 1));
  PutRecord(out, "", tree.root.empty() ? kDefaultRootName : tree.root, nullptr);
  for (const TableNode& t : tree.tables) {
    PutRecord(out, "", t.name, nullptr);
    for (const FieldNode& f : t.fields) PutRecord(out, t.name, f.name, f.rec ? &*f.rec : nullptr);
  }
  return out;
}

std::optional<DtsContents> DecodeDts(std::string_view bytes) {
  if (bytes.size() > kMaxDtsBytes) return std::nullopt;
  Reader in(bytes);
  DtsContents c;
  std::string part2;
  std::uint32_t count = 0;
  if (!in.Text(c.connection_string, kConnectionCapacity) || !in.Text(part2, kConnectionCapacity) ||
      !in.U32(count))
    return std::nullopt;
  c.connection_string += part2;
  // The count is checked against the bytes left before resize, so a forged count cannot force a
  // large allocation: count 9 means 10 records, which need at least 10 × 64 = 640 bytes.
  if (count >= kMaxDtsNodes || (static_cast<std::size_t>(count) + 1) * kMinRecordBytes > in.Left())
    return std::nullopt;
  c.records.resize(static_cast<std::size_t>(count) + 1);
  for (DtsRecord& r : c.records) {
    if (!ReadRecord(in, r)) return std::nullopt;
    r.rec.Precision = 0;
    r.rec.Position = 0;
  }
  return c;
}

void ApplyDtsRecords(const std::vector<DtsRecord>& records, DataObjectTree& tree,
                     const std::function<void(const std::string&, const std::string&)>& missing) {
  // Starts at 1 because record 0 is the root. A field is attached by looking up its parent name,
  // so a field read before its table's record is reported as missing.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const DtsRecord& r = records[i];
    if (!r.IsField()) {
      tree.tables.push_back({r.name, {}});
      continue;
    }
    TableNode* table = tree.FindTable(r.parent);
    if (!table) {
      if (missing) missing(r.parent, r.name);
      continue;
    }
    table->fields.push_back({r.name, r.rec});
  }
}

bool SaveDtsFile(const std::string& path, const std::string& connection_string,
                 const DataObjectTree& tree, const std::string& input) {
  try {
    FileSink sink(path, input);
    sink.Append(EncodeDts(connection_string, tree));
    sink.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<DtsContents> LoadDtsFile(const std::string& path) {
  struct stat st {};
  // Only regular files are opened, and their size is checked from stat before any bytes are read.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) > kMaxDtsBytes)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read, such as a file truncated after stat, yields nullopt.
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) return std::nullopt;
  return DecodeDts(bytes);
}

}  // namespace qz
