#include "database/dts_file.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "database/connection_string.h"
#include "platform/byte_sink.h"

namespace qz {

namespace {

constexpr std::size_t kConnectionCapacity = 255, kConnectionSplit = 250, kNameCapacity = 50,
                      kHasDefaultCapacity = 10;

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void PutText(std::string& out, const std::string& text, std::size_t capacity) {
  std::size_t n = std::min(text.size(), capacity);
  PutU32(out, static_cast<std::uint32_t>(n + 1));
  out += static_cast<char>(n);
  out.append(text, 0, n);
}

void PutNumber(std::string& out, std::int32_t v) {
  PutU32(out, 4);
  PutU32(out, static_cast<std::uint32_t>(v));
}

void PutFlag(std::string& out, bool v) {
  PutU32(out, 1);
  out += static_cast<char>(v ? 1 : 0);
}

void PutRecord(std::string& out, const std::string& parent, const std::string& name,
               const TMyRec* rec) {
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

// Reads items, refusing anything that does not fit its capacity or the bytes left.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Text(std::string& text, std::size_t capacity) {
    std::uint32_t length = 0;
    if (!U32(length) || length < 1 || length > capacity + 1 || Left() < length) return false;
    std::size_t n = static_cast<unsigned char>(bytes_[pos_]);
    if (n + 1 != length) return false;
    text.assign(bytes_.substr(pos_ + 1, n));
    pos_ += length;
    return true;
  }
  bool Number(std::int32_t& v) {
    std::uint32_t length = 0, raw = 0;
    if (!U32(length) || length != 4 || !U32(raw)) return false;
    v = static_cast<std::int32_t>(raw);
    return true;
  }
  bool Flag(bool& v) {
    std::uint32_t length = 0;
    if (!U32(length) || length != 1 || Left() < 1) return false;
    unsigned char b = static_cast<unsigned char>(bytes_[pos_++]);
    if (b > 1) return false;
    v = b != 0;
    return true;
  }
  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// The smallest record: five empty texts, three numbers and three flags.
constexpr std::size_t kMinRecordBytes = 5 * 5 + 3 * 8 + 3 * 5;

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
                 const DataObjectTree& tree) {
  try {
    FileSink sink(path);
    sink.Append(EncodeDts(connection_string, tree));
    sink.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<DtsContents> LoadDtsFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) > kMaxDtsBytes)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) return std::nullopt;
  return DecodeDts(bytes);
}

}  // namespace qz
