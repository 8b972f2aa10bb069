#include "profile/profile_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/byte_sink.h"
#include "platform/read_file.h"
#include "settings/format_set.h"

namespace qz {

namespace {

constexpr int kHeaderCapacities[7] = {1, 1, 1, 1, 2, 2, 100};
constexpr int kRowCapacities[kProfileColumns] = {10, 254, 12, 254, 254, 100, 100, 4, 12, 1};
// The smallest row on disk: ten empty items of four count bytes and one length byte.
constexpr std::size_t kMinRowBytes = kProfileColumns * 5;

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutItem(std::string& out, std::string_view text, int capacity) {
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity));
  PutU32(out, static_cast<std::uint32_t>(n + 1));
  out.push_back(static_cast<char>(n));
  out.append(text.substr(0, n));
}

// Reads items from a buffer, refusing anything that does not fit.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - pos_; }

  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }

  bool Item(int capacity, std::string& text) {
    std::uint32_t count = 0;
    if (!U32(count)) return false;
    if (count == 0 || count > Left()) return false;
    std::size_t n = static_cast<unsigned char>(bytes_[pos_]);
    if (n + 1 != count || n > static_cast<std::size_t>(capacity)) return false;
    text.assign(bytes_.substr(pos_ + 1, n));
    pos_ += count;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

std::string DoneText(const ProfileCell& cell) {
  // A blank Done is written as "0": an empty item would make the file unreadable.
  if (cell.IsBlank()) return "0";
  int v = cell.Int();
  if (v < 0 || v > 9) v = 0;
  return std::string(1, static_cast<char>('0' + v));
}

// The largest sound profile file: every header item and every cell of kMaxProfileRows rows at
// its capacity. Anything larger is refused before a byte of it is read.
constexpr std::size_t MaxProfileFileBytes() {
  std::size_t bytes = 4;  // the row count
  for (int capacity : kHeaderCapacities) bytes += 5 + static_cast<std::size_t>(capacity);
  std::size_t row = 0;
  for (int capacity : kRowCapacities) row += 5 + static_cast<std::size_t>(capacity);
  return bytes + row * static_cast<std::size_t>(kMaxProfileRows);
}

std::string FolderOf(const std::string& file_path) {
  std::size_t cut = file_path.find_last_of("/\\");
  if (cut == std::string::npos) return {};
  std::string folder = file_path.substr(0, cut);
  if (folder.empty()) folder = file_path.substr(0, 1);  // the root itself
  return folder;
}

// Reads one line (without CR LF); false at the end of the file.
bool NextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The body of a one-row profile's type line: one type name (letters and digits), which has
// no delimiter beside it. A body holding any other character was written with a delimiter
// that is not the tab.
bool IsSingleTypeName(std::string_view line) {
  const std::size_t start = line.find(kTypeLineStart);
  const std::size_t at = line.find('@', start);
  if (start == std::string_view::npos || at == std::string_view::npos) return false;
  const std::string_view name =
      line.substr(start + std::strlen(kTypeLineStart), at - start - std::strlen(kTypeLineStart));
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Type names are joined by tabs; a source of one column has one name and so no tab.
bool IsTypeLine(std::string_view line) {
  return Contains(line, kTypeLineStart) && Contains(line, kTypeLineEnd) && Contains(line, "@") &&
         (Contains(line, "\t") || IsSingleTypeName(line));
}

// The check count rule: drop the six characters at each end; the digits after the first "@"
// are L; without the "@" and the digits, the characters left must number L.
bool CheckCountMatches(const std::string& line) {
  if (line.size() < 12) return false;
  std::string body = line.substr(6, line.size() - 12);
  std::size_t at = body.find('@');
  if (at == std::string::npos) return false;
  std::string digits = body.substr(at + 1);
  if (digits.empty() || digits.size() > 9) return false;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value == static_cast<long>(at);
}

}  // namespace

ProfileFileHeader MakeProfileHeader(const RegionalChars& chars, const std::string& set_name) {
  ProfileFileHeader h;
  h.date_separator = std::string(1, chars.date_separator);
  h.time_separator = std::string(1, chars.time_separator);
  h.thousands_separator = std::string(1, chars.thousands);
  h.decimal_separator = std::string(1, chars.decimal);
  h.am = chars.am.substr(0, 2);
  h.pm = chars.pm.substr(0, 2);
  h.format_set_name = set_name.substr(0, 100);
  return h;
}

ProfileFileHeader CurrentProfileHeader() {
  return MakeProfileHeader(SystemRegional().Read(), ActiveFormatSet().name);
}

std::string EncodeProfileFile(const DataProfile& profile, const ProfileFileHeader& header) {
  std::string out;
  const std::string* items[7] = {&header.date_separator,
                                 &header.time_separator,
                                 &header.thousands_separator,
                                 &header.decimal_separator,
                                 &header.am,
                                 &header.pm,
                                 &header.format_set_name};
  for (int i = 0; i < 7; ++i) PutItem(out, *items[i], kHeaderCapacities[i]);
  int rows = profile.RowCount();
  PutU32(out, static_cast<std::uint32_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kProfileColumns - 1; ++c)
      PutItem(out, profile.Text(static_cast<Col>(c + 1), r), kRowCapacities[c]);
    PutItem(out, DoneText(profile.Cell(Col::Done, r)), 1);
  }
  return out;
}

std::optional<ProfileFileContents> DecodeProfileFile(std::string_view bytes) {
  ItemReader reader(bytes);
  ProfileFileContents contents;
  ProfileFileHeader& h = contents.header;
  std::string* items[7] = {&h.date_separator,
                           &h.time_separator,
                           &h.thousands_separator,
                           &h.decimal_separator,
                           &h.am,
                           &h.pm,
                           &h.format_set_name};
  for (int i = 0; i < 7; ++i)
    if (!reader.Item(kHeaderCapacities[i], *items[i])) return std::nullopt;
  std::uint32_t count = 0;
  if (!reader.U32(count)) return std::nullopt;
  if (count > static_cast<std::uint32_t>(kMaxProfileRows)) return std::nullopt;
  if (count > reader.Left() / kMinRowBytes) return std::nullopt;
  contents.rows.resize(count);
  std::string text;
  for (ProfileRow& row : contents.rows) {
    for (int c = 0; c < kProfileColumns - 1; ++c) {
      if (!reader.Item(kRowCapacities[c], text)) return std::nullopt;
      row[c] = ProfileCell(text);
    }
    if (!reader.Item(1, text)) return std::nullopt;
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
    row[kProfileColumns - 1] = ProfileCell(text[0] - '0');
  }
  return contents;
}

bool SaveProfileFile(const std::string& path, const DataProfile& profile,
                     const ProfileFileHeader& header, std::string* error_message) {
  auto fail = [error_message](const std::string& text) {
    if (error_message) *error_message = text;
    return false;
  };
  if (path.empty()) return fail(kProfileSaveError);
  std::string bytes = EncodeProfileFile(profile, header);
  // Replaced only once whole: a failed write keeps the old file, a link stays a link.
  try {
    FileSink sink(path);
    sink.Append(bytes);
    sink.Commit();
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return true;
}

bool SaveProfileFile(const std::string& path, const DataProfile& profile,
                     std::string* error_message) {
  return SaveProfileFile(path, profile, CurrentProfileHeader(), error_message);
}

void FillProfile(DataProfile& profile, const ProfileFileContents& contents) {
  profile.Clear();
  profile.SetRowCount(static_cast<int>(contents.rows.size()));
  for (std::size_t r = 0; r < contents.rows.size(); ++r)
    profile.SetRow(static_cast<int>(r) + 1, contents.rows[r]);
}

bool LoadProfileFile(const std::string& path, DataProfile& profile, std::string* error_message,
                     std::string* reason) {
  std::string why;
  std::optional<ProfileFileContents> contents = ReadProfileFile(path, &why);
  if (!contents) {
    if (error_message) *error_message = kProfileReadError;
    if (reason)
      *reason = !why.empty() ? why
                             : "\"" + path +
                                   "\" is not a readable data profile: an item is damaged or the "
                                   "file ends early.";
    return false;
  }
  // The fresh profile is large (2500 cells): keep it off the stack.
  auto fresh = std::make_unique<DataProfile>();
  FillProfile(*fresh, *contents);
  fresh->SetModified(false);
  profile = std::move(*fresh);
  return true;
}

std::optional<ProfileFileContents> ReadProfileFile(const std::string& path, std::string* cause) {
  std::string bytes, why;
  if (!ReadRegularFile(path, MaxProfileFileBytes(), bytes, why)) {
    if (cause) *cause = why;
    return std::nullopt;
  }
  return DecodeProfileFile(bytes);
}

std::optional<ProfileFileContents> ReadProfileHeader(const std::string& path) {
  return ReadProfileFile(path, nullptr);
}

std::size_t MaxProfileFileSize() {
  return MaxProfileFileBytes();
}

std::string FileTitle(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void EnsureFolder(const std::string& file_path, Prompter& prompter) {
  std::string folder = FolderOf(file_path);
  if (folder.empty()) return;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return;
  if (!prompter.AskYesNo(folder + " folder does not exists, create this folder?")) return;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw std::runtime_error("Error creating folder " + folder);
}

std::string DataFileTypeLine(const std::vector<std::string>& types, std::string_view delimiter) {
  std::string line = kTypeLineStart;
  std::size_t count = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) line.append(delimiter);
    line += types[i];
    count += types[i].size() + (i + 1 < types.size() ? 1 : 0);
  }
  line += '@';
  line += std::to_string(count);
  line += kTypeLineEnd;
  return line;
}

std::string DataFileHeader(const DataProfile& profile, std::string_view delimiter) {
  std::vector<std::string> types;
  std::string kinds = kKindLineStart;
  for (int r = 1; r <= profile.RowCount(); ++r) {
    types.push_back(profile.Text(Col::Type, r));
    if (r > 1) kinds.append(delimiter);
    int kind = ValueKindOf(profile.Text(Col::Id, r));
    kinds += static_cast<char>('0' + (kind < 0 ? 0 : kind));
  }
  std::string out = kDataFileWarning;
  out += "\r\n";
  out += DataFileTypeLine(types, delimiter);
  out += "\r\n";
  out += kinds;
  out += "\r\n";
  return out;
}

void WriteDataFileHeader(std::ostream& out, const DataProfile& profile,
                         std::string_view delimiter) {
  out << DataFileHeader(profile, delimiter);
}

bool IsDataFileHeaderLine(std::string_view line) {
  return Contains(line, kTypeLineStart) || Contains(line, kKindLineStart) ||
         Contains(line, kDataFileWarning);
}

std::optional<std::string> ReadHeaderLine(const std::string& path) {
  // Only a regular file: a folder throws from the stream, a FIFO waits for a writer.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !NextLine(in, line)) return std::nullopt;
  if (Contains(line, kDataFileWarning) && !NextLine(in, line)) return std::nullopt;
  if (!IsTypeLine(line)) return std::nullopt;
  return line;
}

bool ValidateAutomationSource(const std::string& path, bool needs_kind_line, Prompter& prompter) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    prompter.Beep();
    prompter.Fail(path + " not a found.");
    return false;
  }
  std::string line;
  NextLine(in, line);
  if (Contains(line, kDataFileWarning) && !NextLine(in, line)) line.clear();
  if (!IsTypeLine(line)) {
    prompter.Fail("Invalid header in " + path);
    return false;
  }
  if (!CheckCountMatches(line)) {
    prompter.Fail(path + " failed checksum.");
    return false;
  }
  if (needs_kind_line) {
    std::string kinds;
    if (!NextLine(in, kinds) || !Contains(kinds, kKindLineStart)) {
      prompter.Fail("Invalid AsType header in " + path);
      return false;
    }
  }
  return true;
}

}  // namespace qz
