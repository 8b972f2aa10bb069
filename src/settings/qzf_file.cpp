/*
 * Reads and writes format-set files. Saving flattens a format set from the settings store into
 * lines, wraps them as one list-box object in a TPF0 component stream and writes the file whole.
 * Loading decodes such a stream back into lines, parses them into named sections and writes those
 * into the store. A bounds-checked StreamReader and a depth-limited SkipValue let decoding step
 * over every property except Items.Strings. Both save and load ask every question, file choice and
 * error through the Prompter.
 */
#include "settings/qzf_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/byte_sink.h"
#include "platform/length_items.h"
#include "platform/prompter.h"
#include "platform/read_file.h"
#include "platform/settings_store.h"
#include "settings/format_sets.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

namespace qz {

namespace {

// Value tags of the component stream.
enum Tag : std::uint8_t {
  // Zero also serves as the terminator of lists, property runs and collections, which is why the
  // loops stop on a peeked 0.
  kNull = 0,
  kList = 1,
  kInt8 = 2,
  kInt16 = 3,
  kInt32 = 4,
  kExtended = 5,
  kString = 6,
  kIdent = 7,
  kFalse = 8,
  kTrue = 9,
  kBinary = 10,
  kSet = 11,
  kLString = 12,
  kNil = 13,
  kCollection = 14,
  kSingle = 15,
  kCurrency = 16,
  kDate = 17,
  kWString = 18,
  kInt64 = 19,
  kUtf8String = 20,
  kDouble = 21,
};

// Caps both the size of a file that will be read and the unit count of a wide string before that
// count is doubled.
constexpr std::size_t kMaxFormatFileBytes = 16 * 1024 * 1024;
// Skipping fails once nesting goes deeper than this, so deeply nested lists cannot recurse without
// bound.
constexpr int kMaxNesting = 64;

// Writes one length byte followed by the bytes. EncodeFormatFile sends lines longer than 255 bytes
// through the long-string form instead.
void PutShort(std::string& out, std::string_view s) {
  out += static_cast<char>(s.size());
  out += s;
}

// Writes the name, the kInt8 tag and one signed byte.
void PutIntProperty(std::string& out, std::string_view name, std::int8_t value) {
  PutShort(out, name);
  out += static_cast<char>(kInt8);
  out += static_cast<char>(value);
}

// Reads the stream; every read checks the bytes left and marks the reader failed instead
// of going past the end.
class StreamReader {
 public:
  explicit StreamReader(std::string_view bytes) : bytes_(bytes) {}
  bool Ok() const { return ok_; }
  bool Need(std::size_t n) {
    // pos_ never passes the end, so the subtraction cannot underflow. Once the reader has failed,
    // every later read fails too and returns zero or empty.
    if (ok_ && bytes_.size() - pos_ >= n) return true;
    ok_ = false;
    return false;
  }
  std::uint8_t Byte() { return Need(1) ? static_cast<std::uint8_t>(bytes_[pos_++]) : 0; }
  std::uint8_t Peek() { return Need(1) ? static_cast<std::uint8_t>(bytes_[pos_]) : 0; }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    const std::uint32_t v = items::LoadU32(bytes_.data() + pos_);
    pos_ += 4;
    return v;
  }
  std::string Take(std::size_t n) {
    if (!Need(n)) return {};
    std::string s(bytes_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  void Skip(std::size_t n) {
    if (Need(n)) pos_ += n;
  }
  // A one-byte length followed by that many bytes; a failed length byte reads as 0 and gives an
  // empty string.
  std::string Short() { return Take(Byte()); }
  void Fail() { ok_ = false; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

void SkipValue(StreamReader& in, std::uint8_t tag, int depth);

// Skips name/value pairs up to a zero byte, then consumes that byte.
void SkipProperties(StreamReader& in, int depth) {
  while (in.Ok() && in.Peek() != 0) {
    in.Short();
    SkipValue(in, in.Byte(), depth + 1);
  }
  in.Byte();
}

void SkipValue(StreamReader& in, std::uint8_t tag, int depth) {
  if (depth > kMaxNesting) return in.Fail();
  switch (tag) {
    case kNull:
    case kFalse:
    case kTrue:
    case kNil:
      return;
    case kInt8:
      return in.Skip(1);
    case kInt16:
      return in.Skip(2);
    case kInt32:
    case kSingle:
      return in.Skip(4);
    case kCurrency:
    case kDate:
    case kInt64:
    case kDouble:
      return in.Skip(8);
    case kExtended:
      return in.Skip(10);
    case kString:
    case kIdent:
      return in.Skip(in.Byte());
    case kBinary:
    case kLString:
    case kUtf8String:
      return in.Skip(in.U32());
    case kWString: {
      std::uint32_t n = in.U32();
      // The unit count is checked before it is doubled, so the byte count stays bounded.
      if (n > kMaxFormatFileBytes) return in.Fail();
      return in.Skip(std::size_t(n) * 2);
    }
    case kList:
      while (in.Ok() && in.Peek() != 0) SkipValue(in, in.Byte(), depth + 1);
      in.Byte();
      return;
    case kSet:
      // A set is a run of short names that ends with an empty one.
      while (in.Ok() && !in.Short().empty()) {
      }
      return;
    case kCollection:
      // A collection item may start with an integer index and must then be a property list;
      // anything else fails the read.
      while (in.Ok() && in.Peek() != 0) {
        std::uint8_t t = in.Byte();
        if (t == kInt8 || t == kInt16 || t == kInt32) {
          SkipValue(in, t, depth + 1);
          t = in.Byte();
        }
        if (t != kList) return in.Fail();
        SkipProperties(in, depth + 1);
      }
      in.Byte();
      return;
    default:
      return in.Fail();
  }
}

// Only the three string forms count as items; any other tag returns nullopt, which makes the whole
// decode fail.
std::optional<std::string> ReadItem(StreamReader& in, std::uint8_t tag) {
  switch (tag) {
    case kString:
      return in.Short();
    case kLString:
    case kUtf8String:
      return in.Take(in.U32());
    case kWString: {
      std::uint32_t n = in.U32();
      if (n > kMaxFormatFileBytes) return std::nullopt;
      std::string wide = in.Take(std::size_t(n) * 2), s;
      // Each two-byte unit maps to one byte: a unit whose second byte is zero keeps its first
      // byte, and any other unit becomes "?". For example, bytes 41 00 give "A" and bytes AC 20
      // give "?". A trailing odd byte is dropped.
      for (std::size_t i = 0; i + 1 < wide.size(); i += 2) s += wide[i + 1] == 0 ? wide[i] : '?';
      return s;
    }
    default:
      return std::nullopt;
  }
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Sorts subkeys without regard to case, so "Init" and "init" order the same way.
bool CaseBlindLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Decimal digits only, within int.
std::optional<int> ParseCount(const std::string& s) {
  // At most nine digits, so the largest value, 999999999, fits in an int. An empty string, a sign
  // or any other character returns nullopt.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// The eight Init values in the order the set editor writes them.
constexpr const char* kInitNames[] = {"Currency", "Date",   "Time",   "Thousand",
                                      "Decimal",  "TimeAM", "TimePM", "24Hour"};

// Asks before creating a missing folder, as every save does.
bool EnsureFolderOf(Prompter& prompter, const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A bare file name has no parent folder and counts as already present.
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
  if (!prompter.AskYesNo(folder.string() + " folder does not exists, create this folder?"))
    return true;  // the write then fails and says so
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    prompter.Fail("Error creating folder " + folder.string());
    return false;
  }
  return true;
}

// Replaced only once whole, so a failed write leaves the old file as it was.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  try {
    // An exception from opening, appending or committing makes the save report failure.
    FileSink sink(path);
    sink.Append(bytes);
    sink.Commit();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::string bytes, cause;
  // The cause text is discarded; the caller only learns that the read failed.
  if (!ReadRegularFile(path, kMaxFormatFileBytes, bytes, cause)) return std::nullopt;
  return bytes;
}

}  // namespace

// Writes one TListBox object with fixed geometry, the lines as Items.Strings and Visible set to
// false. Lines of up to 255 bytes use the short string tag; longer ones use a 32-bit length.
std::string EncodeFormatFile(const std::vector<std::string>& lines) {
  std::string out = "TPF0";
  PutShort(out, "TListBox");
  PutShort(out, "");
  PutIntProperty(out, "Left", 10);
  PutIntProperty(out, "Top", 10);
  PutIntProperty(out, "Width", 10);
  PutIntProperty(out, "Height", 10);
  PutShort(out, "Items.Strings");
  out += static_cast<char>(kList);
  for (const std::string& line : lines) {
    if (line.size() <= 255) {
      out += static_cast<char>(kString);
      PutShort(out, line);
    } else {
      out += static_cast<char>(kLString);
      items::PutU32(out, static_cast<std::uint32_t>(line.size()));
      out += line;
    }
  }
  // Ends the Items.Strings list.
  out += static_cast<char>(0);
  PutShort(out, "Visible");
  out += static_cast<char>(kFalse);
  out += static_cast<char>(0);  // end of properties
  out += static_cast<char>(0);  // end of children
  return out;
}

std::optional<std::vector<std::string>> DecodeFormatFile(std::string_view bytes) {
  if (bytes.substr(0, 4) != "TPF0") return std::nullopt;
  StreamReader in(bytes.substr(4));
  std::uint8_t first = in.Peek();
  if ((first & 0xF0) == 0xF0) {  // filer flags, with a child position when flagged
    in.Byte();
    if (first & 0x02) SkipValue(in, in.Byte(), 0);
  }
  in.Short();  // class name
  in.Short();  // object name
  std::optional<std::vector<std::string>> items;
  while (in.Ok() && in.Peek() != 0) {
    std::string name = in.Short();
    std::uint8_t tag = in.Byte();
    // A second Items.Strings list, or one with another tag, is skipped like any other property.
    if (name == "Items.Strings" && tag == kList && !items) {
      items.emplace();
      while (in.Ok() && in.Peek() != 0) {
        std::optional<std::string> item = ReadItem(in, in.Byte());
        if (!item || !in.Ok()) return std::nullopt;
        items->push_back(std::move(*item));
      }
      in.Byte();
    } else {
      SkipValue(in, tag, 0);
    }
  }
  // Consumes the zero byte that ends the properties; child objects are not read.
  in.Byte();
  if (!in.Ok()) return std::nullopt;
  return items;
}

// Produces the set name, then each subkey in case-blind order: Init adds its name and eight
// Name=value lines, and any other subkey adds its name, its item count and its items. For example,
// set "US" with Init and a two-item "Names" gives US, Init, eight lines, Names, 2, then the two
// items.
std::vector<std::string> FormatSetLines(const SettingsStore& store, const std::string& set) {
  std::vector<std::string> lines{set};
  std::vector<std::string> subkeys = store.SubKeys(FormatSetKey(set));
  std::stable_sort(subkeys.begin(), subkeys.end(), CaseBlindLess);
  for (const std::string& sub : subkeys) {
    lines.push_back(sub);
    if (SameText(sub, "Init")) {
      std::optional<FormatSetInit> init;
      // An Init that cannot be read still writes eight lines, filled from a default FormatSetInit.
      try {
        init = ReadFormatSetInit(store, set);
      } catch (const SettingsError&) {
      }
      FormatSetInit v = init.value_or(FormatSetInit{});
      const std::string values[] = {v.currency, v.date, v.time, v.thousand,
                                    v.decimal,  v.am,   v.pm,   v.hour24 ? "1" : "0"};
      for (int i = 0; i < 8; ++i) lines.push_back(std::string(kInitNames[i]) + "=" + values[i]);
    } else {
      std::vector<std::string> items = ReadFormatList(store, set, sub);
      lines.push_back(std::to_string(items.size()));
      lines.insert(lines.end(), items.begin(), items.end());
    }
  }
  return lines;
}

// Reads at most seven sections after the name. It stops at the first section that is too short or
// has a bad count, and keeps the sections before it.
FormatFileContents ParseFormatLines(const std::vector<std::string>& lines) {
  FormatFileContents contents;
  if (lines.empty()) return contents;
  contents.name = lines[0];
  std::size_t pos = 1;
  for (int s = 0; s < 7 && pos < lines.size(); ++s) {
    // pos is below lines.size() here, so this subtraction cannot underflow.
    const std::size_t left = lines.size() - pos - 1;  // lines after the section name
    FormatFileSection section;
    section.name = lines[pos];
    if (SameText(section.name, "Init")) {
      // An Init section needs all eight of its value lines to follow.
      if (left < 8) break;
      section.is_init = true;
      for (std::size_t i = 1; i <= 8; ++i) {
        const std::string& line = lines[pos + i];
        std::size_t eq = line.find('=');
        std::string name = line.substr(0, eq);
        std::string value;
        if (eq != std::string::npos) {
          // A value runs up to the next "=", so "Date=d=m" gives the value "d". A line with no "="
          // becomes the name with an empty value.
          std::size_t next = line.find('=', eq + 1);
          value =
              line.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        }
        section.values.emplace_back(std::move(name), std::move(value));
      }
      pos += 9;
    } else {
      if (left < 1) break;
      std::optional<int> count = ParseCount(lines[pos + 1]);
      // The count must fit within the lines left after the count line itself.
      if (!count || static_cast<std::size_t>(*count) > left - 1) break;
      section.items.assign(lines.begin() + pos + 2, lines.begin() + pos + 2 + *count);
      pos += 2 + *count;
    }
    contents.sections.push_back(std::move(section));
  }
  return contents;
}

void WriteFormatFileContents(SettingsStore& store, const FormatFileContents& contents) {
  // An unsafe set name writes nothing at all; unsafe section or value names are skipped one by
  // one.
  if (!IsSafeKeyName(contents.name)) return;
  for (const FormatFileSection& section : contents.sections) {
    if (!IsSafeKeyName(section.name)) continue;
    const std::string key = FormatSetKey(contents.name, section.name);
    if (section.is_init) {
      store.CreateKey(key);
      for (const auto& [name, value] : section.values) {
        if (!IsSafeKeyName(name)) continue;
        // 24Hour is stored as a bool: any text other than "0" is true, including an empty value.
        if (name == "24Hour")
          store.WriteBool(key, name, value != "0");
        else
          store.WriteText(key, name, value);
      }
    } else {
      WriteSettingsList(store, key, section.items);
    }
  }
  // Sync runs once, after all sections have been written.
  store.Sync();
}

bool SaveFormatSetToFile(SettingsStore& store, Prompter& prompter, const std::string& set,
                         const std::string& folder) {
  // Declining this first question returns false before any file dialog opens.
  if (!prompter.AskYesNo("Save the " + set + " format to file?")) return false;
  std::vector<std::string> lines = FormatSetLines(store, set);
  std::optional<std::string> path = prompter.SaveFile(
      "Save Format", {{kFormatFileFilterName, kFormatFilePattern}}, folder, set + ".qzf");
  if (!path || path->empty()) return false;
  // A path with no extension gets ".qzf" appended, so "us" becomes "us.qzf".
  if (std::filesystem::path(*path).extension().empty()) *path += ".qzf";
  if (!EnsureFolderOf(prompter, *path)) return false;
  if (!WriteWholeFile(*path, EncodeFormatFile(lines))) {
    prompter.Fail("Error in saving format file " + *path);
    return false;
  }
  return true;
}

bool LoadFormatSetFromFile(SettingsStore& store, Prompter& prompter, const std::string& folder) {
  std::optional<std::string> path =
      prompter.OpenFile("Load Format", {{kFormatFileFilterName, kFormatFilePattern}}, folder);
  if (!path || path->empty()) return false;
  std::optional<std::string> bytes = ReadWholeFile(*path);
  std::optional<std::vector<std::string>> lines;
  if (bytes) lines = DecodeFormatFile(*bytes);
  // A file that cannot be read or decoded, that has no lines, or whose set name is unsafe causes
  // one beep and one error message.
  if (!lines || lines->empty() || !IsSafeKeyName(lines->front())) {
    prompter.Beep();
    prompter.Fail("Error in loading format file " + *path);
    return false;
  }
  FormatFileContents contents = ParseFormatLines(*lines);
  const std::string& name = contents.name;
  std::vector<std::string> sets = ListFormatSets(store);
  // The match is exact and case-sensitive; only a set with exactly this name triggers the "already
  // exists" question.
  if (std::any_of(sets.begin(), sets.end(), [&](const std::string& s) { return s == name; })) {
    prompter.Beep();
    if (!prompter.AskYesNo("The " + name + " already exists. Load anyway?")) return false;
  }
  // This confirmation is asked for new and existing names alike, so loading a set that already
  // exists takes two yes answers.
  if (!prompter.AskYesNo("Load the " + name + " format?")) return false;
  WriteFormatFileContents(store, contents);
  return true;
}

}  // namespace qz
