/*
 * Turns a profile and its header into the bytes of a profile file and back, and moves those bytes
 * to and from disk. EncodeProfileFile writes the seven header items, the row count, ten items per
 * row and, when any row has attributes, the extension. DecodeProfileFile reads the same order and
 * checks every count and Done cell before trusting it. ReadProfileFile caps the file size with
 * MaxProfileFileBytes before decoding. LoadProfileFile fills a fresh profile and moves it over the
 * caller's only on success.
 */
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
#include "platform/length_items.h"
#include "platform/read_file.h"
#include "settings/format_set.h"

namespace qz {

namespace {

// Capacities in writing order: date, time, thousands and decimal separators, AM, PM, format set
// name; MakeProfileHeader cuts to the same sizes.
constexpr int kHeaderCapacities[7] = {1, 1, 1, 1, 2, 2, 100};
// Indexed by column minus one; the last entry (Done) is used only in the size bound, since Done is
// written and read apart with capacity 1.
constexpr int kRowCapacities[kProfileColumns] = {10, 254, 12, 254, 254, 100, 100, 4, 12, 1};
// The attributes' extension: its marker item, version and the bytes of one entry.
constexpr std::string_view kExtensionMarker = "QZX";
constexpr std::uint32_t kExtensionVersion = 1;
constexpr std::uint32_t kExtensionEntryBytes = 2;
constexpr unsigned char kUniqueFlag = 1;
// The largest entry a reader accepts: later versions may add bytes, not kilobytes.
constexpr std::uint32_t kMaxExtensionEntryBytes = 64;
// The smallest row on disk: ten empty items of four count bytes and one length byte.
constexpr std::size_t kMinRowBytes = kProfileColumns * 5;

void PutItem(std::string& out, std::string_view text, int capacity) {
  items::PutText(out, text, static_cast<std::size_t>(capacity));
}

std::string DoneText(const ProfileCell& cell) {
  // A blank Done is written as "0": an empty item would make the file unreadable.
  if (cell.IsBlank()) return "0";
  // A text Done that does not read as an integer gives 0; a value outside 0..9 is also written as
  // "0", so 12 becomes "0" and 2 becomes "2".
  int v = cell.Int();
  if (v < 0 || v > 9) v = 0;
  return std::string(1, static_cast<char>('0' + v));
}

// The largest sound profile file: every header item and every cell of kMaxProfileRows rows at
// its capacity. Anything larger is refused before a byte of it is read.
constexpr std::size_t MaxProfileFileBytes() {
  // Each item costs five bytes beyond its capacity: 147 for the header (4 + 35 + 108), 1051 per
  // full row (50 + 1001).
  std::size_t bytes = 4;  // the row count
  for (int capacity : kHeaderCapacities) bytes += 5 + static_cast<std::size_t>(capacity);
  std::size_t row = 0;
  for (int capacity : kRowCapacities) row += 5 + static_cast<std::size_t>(capacity);
  const std::size_t extension = 5 + kExtensionMarker.size() + 12 +
                                kExtensionEntryBytes * static_cast<std::size_t>(kMaxProfileRows);
  return bytes + row * static_cast<std::size_t>(kMaxProfileRows) + extension;
}

void PutExtension(std::string& out, const DataProfile& profile) {
  const int rows = profile.RowCount();
  PutItem(out, kExtensionMarker, static_cast<int>(kExtensionMarker.size()));
  items::PutU32(out, kExtensionVersion);
  items::PutU32(out, static_cast<std::uint32_t>(rows));
  items::PutU32(out, kExtensionEntryBytes);
  // Entries are written in data-row order, one per row, matching the row count written just
  // before.
  for (int r = 1; r <= rows; ++r) {
    const FieldAttributes& a = profile.Attributes(r);
    out.push_back(static_cast<char>(a.null_percent));
    out.push_back(static_cast<char>(a.unique ? kUniqueFlag : 0));
  }
}

// Reads the extension after the rows, when there is one. Bytes that do not begin with its
// marker are left alone, as the plain layout leaves them; a damaged extension fails.
bool ReadExtension(items::Reader& reader, ProfileFileContents& contents) {
  // Defaults for every row come first, so attributes always has one entry per row even when the
  // file has no extension.
  contents.attributes.assign(contents.rows.size(), FieldAttributes{});
  if (reader.Left() == 0 || !reader.NextTextIs(kExtensionMarker)) return true;
  std::uint32_t version = 0, count = 0, entry = 0;
  if (!reader.U32(version) || !reader.U32(count) || !reader.U32(entry)) return false;
  // The count must repeat the row count exactly; a mismatch means the extension belongs to another
  // profile or is damaged.
  if (version < 1 || count != contents.rows.size()) return false;
  // Entries shorter than the two bytes read below are refused, and the upper cap keeps one damaged
  // size from consuming the rest of the buffer.
  if (entry < kExtensionEntryBytes || entry > kMaxExtensionEntryBytes) return false;
  for (FieldAttributes& a : contents.attributes) {
    std::string_view bytes;
    // Only the first two bytes of each entry are used; bytes added by later versions are read and
    // skipped.
    if (!reader.Bytes(entry, bytes)) return false;
    const int null_percent = static_cast<unsigned char>(bytes[0]);
    // The profile is not yet filled here, so a bad entry only makes the whole decode fail.
    if (null_percent > kMaxNullPercent) return false;
    a.null_percent = null_percent;
    a.unique = (static_cast<unsigned char>(bytes[1]) & kUniqueFlag) != 0;
  }
  return true;
}

std::string FolderOf(const std::string& file_path) {
  // Both separators are accepted: "C:\a\b.qzd" gives "C:\a", and "b.qzd" gives an empty folder.
  std::size_t cut = file_path.find_last_of("/\\");
  if (cut == std::string::npos) return {};
  std::string folder = file_path.substr(0, cut);
  // For "/b.qzd" the cut is at position 0, so the folder is "/".
  if (folder.empty()) folder = file_path.substr(0, 1);  // the root itself
  return folder;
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
  const std::string* fields[7] = {&header.date_separator,
                                  &header.time_separator,
                                  &header.thousands_separator,
                                  &header.decimal_separator,
                                  &header.am,
                                  &header.pm,
                                  &header.format_set_name};
  for (int i = 0; i < 7; ++i) PutItem(out, *fields[i], kHeaderCapacities[i]);
  int rows = profile.RowCount();
  items::PutU32(out, static_cast<std::uint32_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kProfileColumns - 1; ++c)
      PutItem(out, profile.Text(static_cast<Col>(c + 1), r), kRowCapacities[c]);
    PutItem(out, DoneText(profile.Cell(Col::Done, r)), 1);
  }
  // Without attributes nothing follows the rows, so the file matches the plain layout byte for
  // byte.
  if (profile.HasAttributes()) PutExtension(out, profile);
  return out;
}

std::optional<ProfileFileContents> DecodeProfileFile(std::string_view bytes) {
  items::Reader reader(bytes);
  ProfileFileContents contents;
  ProfileFileHeader& h = contents.header;
  std::string* fields[7] = {&h.date_separator,
                            &h.time_separator,
                            &h.thousands_separator,
                            &h.decimal_separator,
                            &h.am,
                            &h.pm,
                            &h.format_set_name};
  for (int i = 0; i < 7; ++i)
    if (!reader.Text(*fields[i], static_cast<std::size_t>(kHeaderCapacities[i])))
      return std::nullopt;
  std::uint32_t count = 0;
  if (!reader.U32(count)) return std::nullopt;
  // Both limits are checked before resize: with 100 bytes left at most 2 rows (100 / 50) can be
  // present, so a huge count cannot force a large allocation.
  if (count > static_cast<std::uint32_t>(kMaxProfileRows)) return std::nullopt;
  if (count > reader.Left() / kMinRowBytes) return std::nullopt;
  contents.rows.resize(count);
  std::string text;
  for (ProfileRow& row : contents.rows) {
    for (int c = 0; c < kProfileColumns - 1; ++c) {
      if (!reader.Text(text, static_cast<std::size_t>(kRowCapacities[c]))) return std::nullopt;
      row[c] = ProfileCell(text);
    }
    if (!reader.Text(text, 1)) return std::nullopt;
    // Done must be exactly one digit; it is stored as an integer cell, not as text.
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
    row[kProfileColumns - 1] = ProfileCell(text[0] - '0');
  }
  if (!ReadExtension(reader, contents)) return std::nullopt;
  return contents;
}

bool SaveProfileFile(const std::string& path, const DataProfile& profile,
                     const ProfileFileHeader& header, std::string* error_message) {
  auto fail = [error_message](const std::string& text) {
    if (error_message) *error_message = text;
    return false;
  };
  // An empty path fails at once with the generic save message, before any encoding.
  if (path.empty()) return fail(kProfileSaveError);
  std::string bytes = EncodeProfileFile(profile, header);
  // Replaced only once whole: a failed write keeps the old file, a link stays a link.
  try {
    FileSink sink(path);
    sink.Append(bytes);
    sink.Commit();
  } catch (const std::exception& e) {
    // The sink's own message is passed on, so the caller sees why the write failed.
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
  for (std::size_t r = 0; r < contents.rows.size(); ++r) {
    profile.SetRow(static_cast<int>(r) + 1, contents.rows[r]);
    // The check allows contents built elsewhere with fewer attributes than rows; those rows keep
    // what Clear left them.
    if (r < contents.attributes.size())
      profile.SetAttributes(static_cast<int>(r) + 1, contents.attributes[r]);
  }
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
  // Cleared after filling, so a freshly loaded profile reads as unmodified.
  fresh->SetModified(false);
  // The caller's profile is replaced only here, after every check has passed.
  profile = std::move(*fresh);
  return true;
}

std::optional<ProfileFileContents> ReadProfileFile(const std::string& path, std::string* cause) {
  std::string bytes, why;
  // ReadRegularFile fills why only when the file itself cannot be read; a decode failure leaves
  // cause untouched.
  if (!ReadRegularFile(path, MaxProfileFileBytes(), bytes, why)) {
    if (cause) *cause = why;
    return std::nullopt;
  }
  return DecodeProfileFile(bytes);
}

std::optional<ProfileFileContents> ReadProfileHeader(const std::string& path) {
  // Reads and decodes the whole file, rows included, but reports no cause.
  return ReadProfileFile(path, nullptr);
}

std::size_t MaxProfileFileSize() {
  return MaxProfileFileBytes();
}

std::string FileTitle(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\");
  // "a/b\c.qzd" gives "c.qzd"; a path with no separator is returned whole.
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

void EnsureFolder(const std::string& file_path, Prompter& prompter) {
  std::string folder = FolderOf(file_path);
  // A bare file name has no folder to check.
  if (folder.empty()) return;
  std::error_code ec;
  // The error code makes a failed check count as a missing folder instead of throwing.
  if (std::filesystem::is_directory(folder, ec)) return;
  // Answering No returns without creating, and the save then goes ahead.
  if (!prompter.AskYesNo(folder + " folder does not exists, create this folder?")) return;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw std::runtime_error("Error creating folder " + folder);
}

}  // namespace qz
