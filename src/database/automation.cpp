/*
 * Encodes, decodes, saves and loads automation containers: a connection string plus a bounded list
 * of automation objects, written as texts and numbers with a fixed capacity per text.
 * EncodeContainer and DecodeContainer define the byte layout. SaveContainerFile and
 * LoadContainerFile add file access, and the loader bounds the file size by MaxContainerBytes
 * before reading it. RefreshAutomationStatus builds the status texts for the grid position and
 * updates the loaded flag of the object in the current row.
 */
#include "database/automation.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>

#include "database/connection_string.h"
#include "platform/byte_sink.h"
#include "platform/length_items.h"

namespace qz {

namespace {

using namespace items;

constexpr std::size_t kConnectionCapacity = 255, kConnectionSplit = 250, kObjectCapacity = 50,
                      kPathCapacity = 255, kIdCapacity = 1, kRecsCapacity = 10;

}  // namespace

// The whole string must be a decimal number of at least 2. For example "10" gives 10, while "",
// "1", "-5", "10x" and " 10" give nothing.
std::optional<std::int64_t> GivenRecordCount(const std::string& recs) {
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(recs.data(), recs.data() + recs.size(), n);
  if (ec != std::errc() || end != recs.data() + recs.size() || n < 2) return std::nullopt;
  return n;
}

AutomationStatus RefreshAutomationStatus(std::vector<AutoObject>& objects, int column, int row,
                                         AutomateMode mode) {
  AutomationStatus s;
  s.mode = std::string("Mode: ") + (mode == AutomateMode::Auto ? "Auto" : "Confirm");
  s.position = "C:" + std::to_string(column) + " R:" + std::to_string(row);
  // An empty list never counts as complete. Stage 2 stays disabled until at least one object
  // exists and every object has a profile.
  bool all = !objects.empty();
  for (const AutoObject& o : objects) all = all && !o.profile.empty();
  if (all) {
    s.stage2_enabled = true;
    s.status = std::string("Status: ") + "All Automation Objects are" + " " + "Complete";
    return s;
  }
  // Rows are 1-based, like the grid's. A row outside 1 to size returns without a status and
  // changes no object.
  if (row < 1 || row > static_cast<int>(objects.size())) return s;
  AutoObject& o = objects[static_cast<std::size_t>(row - 1)];
  if (!o.profile.empty()) {
    s.status = std::string("Status: ") + "Complete";
    o.loaded = o.HasSource() ? 1 : 0;
  } else if (o.source == kUndefinedSource) {
    s.status = std::string("Status: ") + "Automation Profile" + " Required";
    o.loaded = 0;
  }
  return s;
}

// Mirrors EncodeContainer's layout at full capacity, counting 5 bytes of overhead per text. That
// covers two connection texts, the 4-byte count, and kMaxAutomationObjects objects of five texts
// and two 8-byte numbers each.
std::size_t MaxContainerBytes() {
  const std::size_t text = 4 + 1;
  const std::size_t object = (text + kObjectCapacity) + 2 * 8 + 2 * (text + kPathCapacity) +
                             (text + kIdCapacity) + (text + kRecsCapacity);
  return 2 * (text + kConnectionCapacity) + 4 + kMaxAutomationObjects * object;
}

std::string EncodeContainer(const AutomationContainer& c) {
  // The password is stripped before anything is written, so a saved container never holds it.
  const std::string conn = RemovePassword(c.connection_string);
  std::string out;
  // Example: a 300-character string is stored as its first 250 characters and then the remaining
  // 50. A string of 255 or fewer goes whole into the first text, with an empty second text.
  const bool split = conn.size() > kConnectionCapacity;
  PutText(out, split ? conn.substr(0, kConnectionSplit) : conn, kConnectionCapacity);
  PutText(out, split ? conn.substr(kConnectionSplit) : std::string(), kConnectionCapacity);
  PutU32(out, static_cast<std::uint32_t>(c.objects.size()));
  for (const AutoObject& o : c.objects) {
    PutText(out, o.object, kObjectCapacity);
    PutNumber(out, o.loaded);
    PutNumber(out, o.pending);
    PutText(out, o.profile, kPathCapacity);
    PutText(out, o.source, kPathCapacity);
    PutText(out, o.id, kIdCapacity);
    PutText(out, o.recs, kRecsCapacity);
  }
  return out;
}

std::optional<AutomationContainer> DecodeContainer(std::string_view bytes) {
  Reader in(bytes);
  AutomationContainer c;
  std::string part1, part2;
  std::uint32_t count = 0;
  if (!in.Text(part1, kConnectionCapacity) || !in.Text(part2, kConnectionCapacity) ||
      !in.U32(count) || count > kMaxAutomationObjects)
    return std::nullopt;
  c.connection_string = part1 + part2;
  // The smallest object: five empty texts and two numbers.
  if (in.Left() / (5 * 5 + 2 * 8) < count) return std::nullopt;
  c.objects.resize(count);
  for (AutoObject& o : c.objects) {
    if (!in.Text(o.object, kObjectCapacity) || !in.Number(o.loaded) || !in.Number(o.pending) ||
        !in.Text(o.profile, kPathCapacity) || !in.Text(o.source, kPathCapacity) ||
        !in.Text(o.id, kIdCapacity) || !in.Text(o.recs, kRecsCapacity))
      return std::nullopt;
  }
  // Trailing bytes make the container unsound, so only an exact encoding decodes.
  if (in.Left() != 0) return std::nullopt;
  return c;
}

bool SaveContainerFile(const std::string& path, const AutomationContainer& container,
                       std::string* error) {
  try {
    FileSink sink(path);
    sink.Append(EncodeContainer(container));
    sink.Commit();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = std::string(kStreamWriteError) + ": " + e.what();
    return false;
  }
}

std::optional<AutomationContainer> LoadContainerFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AutomationContainer> {
    if (error) *error = std::string(kStreamReadError) + ": " + why;
    return std::nullopt;
  };
  struct stat st {};
  // Checking with stat first refuses a missing file, a directory, or an oversized file before a
  // buffer of st_size bytes is allocated.
  if (::stat(path.c_str(), &st) != 0) return fail("cannot open " + path);
  if (!S_ISREG(st.st_mode)) return fail(path + " is not a regular file");
  if (static_cast<std::size_t>(st.st_size) > MaxContainerBytes())
    return fail(path + " is larger than any automation container");
  std::ifstream file(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read fails as well, since the buffer was sized from stat and must be filled exactly.
  if (!file || static_cast<std::size_t>(file.gcount()) != bytes.size())
    return fail("cannot read " + path);
  auto c = DecodeContainer(bytes);
  if (!c) return fail(path + " is not a sound automation container");
  return c;
}

}  // namespace qz
