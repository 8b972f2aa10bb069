#pragma once
// Profile files (.qzd, and .qzo for automation objects).
//
// A profile file is a little-endian sequence of length-prefixed short texts: a 32-bit count
// C, then one length byte n (C = n + 1) and n characters. Seven header items, a bare 32-bit
// row count R, then R rows of ten items in data-row order. Every item has a capacity; the
// writer cuts longer texts, the reader rejects any item, count or Done cell it cannot trust.
//
// The rows' Null % and Unique follow the last row as an extension, written only when some row
// has one: the item "QZX", a 32-bit version, the row count R again, the bytes per entry E,
// then R entries of E bytes (Null %, flags with bit 0 Unique; later versions append bytes).
// Readers of the plain layout stop after the R rows and never look further, so a file with
// the extension still opens there (the attributes are dropped), and a file without it is
// byte for byte what they write. One file keeps a profile and its attributes together when it
// is copied, mailed or moved beside its text objects, which a side file would not.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompter.h"
#include "platform/regional.h"
#include "profile/data_profile.h"

namespace qz {

inline constexpr const char* kProfileReadError = "Error reading data profile.";
inline constexpr const char* kProfileSaveError = "Error in saving Profile.";

// The seven header items.
struct ProfileFileHeader {
  std::string date_separator;
  std::string time_separator;
  std::string thousands_separator;
  std::string decimal_separator;
  std::string am;
  std::string pm;
  std::string format_set_name;

  bool operator==(const ProfileFileHeader&) const = default;
};

// The header a save writes: the regional characters (AM/PM cut to 2) and the set's name.
ProfileFileHeader MakeProfileHeader(const RegionalChars& chars, const std::string& set_name);
// The system's regional characters and the active format set's name.
ProfileFileHeader CurrentProfileHeader();

// A whole file read without touching any profile.
struct ProfileFileContents {
  ProfileFileHeader header;
  std::vector<ProfileRow> rows;             // data-row order; text cells, Done as an integer
  std::vector<FieldAttributes> attributes;  // one per row; defaults when the file has none
};

// The bytes of a profile file.
std::string EncodeProfileFile(const DataProfile& profile, const ProfileFileHeader& header);
// nullopt when the bytes are not a sound profile file (never reads past the buffer).
std::optional<ProfileFileContents> DecodeProfileFile(std::string_view bytes);

// Writes the profile beside path and renames it into place, so a failed write leaves the
// previous file as it was. On failure error_message (when given) gets the reason.
bool SaveProfileFile(const std::string& path, const DataProfile& profile,
                     const ProfileFileHeader& header, std::string* error_message);
bool SaveProfileFile(const std::string& path, const DataProfile& profile,
                     std::string* error_message);

// Replaces profile by the file's rows. The file is read into a fresh profile which is swapped
// in only on success; on failure profile is left untouched, error_message gets
// "Error reading data profile." and reason (when given) the failure's own text (the file's
// name and the system's reason when the file could not be read), which a window shows first.
// On success the profile is not modified.
bool LoadProfileFile(const std::string& path, DataProfile& profile, std::string* error_message,
                     std::string* reason = nullptr);

// A whole profile file; nullopt when unreadable. Only a regular file no larger than the largest
// sound profile (MaxProfileFileSize) is read; otherwise, and when reading fails, cause gets
// "Cannot read file "<path>". " and the reason (it stays empty for bytes that are no profile).
std::optional<ProfileFileContents> ReadProfileFile(const std::string& path, std::string* cause);
// The header and rows of a file, for Merge; nullopt when unreadable.
std::optional<ProfileFileContents> ReadProfileHeader(const std::string& path);
// The size of a profile with kMaxProfileRows rows of full cells.
std::size_t MaxProfileFileSize();

// Fills a profile from decoded contents (clears it first).
void FillProfile(DataProfile& profile, const ProfileFileContents& contents);

// The path without its folders (everything up to the last "\" or "/" removed).
std::string FileTitle(const std::string& path);

// The folder check made before every save: a missing folder is offered for creation
// (" folder does not exists, create this folder?"); a failed creation throws
// std::runtime_error("Error creating folder " + folder). Answering No goes on.
void EnsureFolder(const std::string& file_path, Prompter& prompter);

}  // namespace qz
