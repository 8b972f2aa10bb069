/*
 * Tests for reading and writing profile files. A file holds seven header items, a four-byte row
 * count and ten items per row, and may end with an attributes extension. Each item is a four-byte
 * little-endian count, then a length byte equal to count minus one, then the text.
 * EncodeProfileFile and DecodeProfileFile work on bytes, and ReadProfileFile adds checks on the
 * file itself. LoadProfileFile and SaveProfileFile move whole profiles; a failed load must leave
 * the profile as it was, and a failed save must leave the old file.
 */
#include "profile/profile_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scripted_prompter.h"
#include "profile/data_types.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The am and pm texts exceed their capacity; the round trip shows them cut to two characters.
ProfileFileHeader SampleHeader() {
  RegionalChars chars;
  chars.am = "a.m.";
  chars.pm = "p.m.";
  return MakeProfileHeader(chars, "Default");
}

// Appends a row with the given name, type, format and Done and fixed Range, Start, Stop and Width;
// Id is left as AddRow sets it and Order blank.
void AddRowOf(DataProfile& p, const std::string& name, const std::string& type,
              const std::string& format, int done) {
  int r = p.AddRow();
  p.SetCell(Col::Name, r, name);
  p.SetCell(Col::Type, r, type);
  p.SetCell(Col::Format, r, format);
  p.SetCell(Col::Range, r, "Rand");
  p.SetCell(Col::Start, r, "1");
  p.SetCell(Col::Stop, r, "99");
  p.SetCell(Col::Width, r, "6");
  p.SetCell(Col::Done, r, done);
}

TEST(ProfileFile, RoundTripKeepsCellsUpToTheirCapacities) {
  TempDir dir;
  auto p = std::make_unique<DataProfile>();
  // The 300-character name exceeds Name's capacity and comes back as 254 characters.
  AddRowOf(*p, std::string(300, 'N'), "Integers", "Integer (-32768..32767)", kDoneChecked);
  AddRowOf(*p, "When", "Dates", "MM/dd/yyyy", kDoneGrayed);
  p->SetCell(Col::Id, 2, "G-3");
  p->SetCell(Col::Order, 2, "LHXYZ");  // Order holds 4
  p->SetCell(Col::Start, 2, std::string(150, '7'));
  // This row's blank cells are written as empty text, and its Done comes back as kDoneNot.
  p->AddRow();  // blank cells come back as empty text
  std::string path = dir.File("p.qzd");
  std::string error;
  ASSERT_TRUE(SaveProfileFile(path, *p, SampleHeader(), &error)) << error;

  auto loaded = std::make_unique<DataProfile>();
  // A successful load must clear this flag.
  loaded->SetModified(true);
  ASSERT_TRUE(LoadProfileFile(path, *loaded, &error));
  EXPECT_FALSE(loaded->Modified());
  ASSERT_EQ(loaded->RowCount(), 3);
  EXPECT_EQ(loaded->Text(Col::Name, 1), std::string(254, 'N'));
  EXPECT_EQ(loaded->Cell(Col::Done, 1), ProfileCell(kDoneChecked));
  EXPECT_EQ(loaded->Text(Col::Id, 2), "G-3");
  EXPECT_EQ(loaded->Text(Col::Order, 2), "LHXY");
  EXPECT_EQ(loaded->Text(Col::Start, 2), std::string(100, '7'));
  EXPECT_EQ(loaded->Cell(Col::Done, 2), ProfileCell(kDoneGrayed));
  EXPECT_TRUE(loaded->Cell(Col::Name, 3).IsText());
  EXPECT_EQ(loaded->Text(Col::Name, 3), "");
  EXPECT_EQ(loaded->Cell(Col::Done, 3), ProfileCell(kDoneNot));

  // ReadProfileHeader returns the header and rows without filling a profile.
  auto contents = ReadProfileHeader(path);
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->header.am, "a.");
  EXPECT_EQ(contents->header.pm, "p.");
  EXPECT_EQ(contents->header.format_set_name, "Default");
  EXPECT_EQ(contents->rows.size(), 3u);
}

TEST(ProfileFile, EmptyProfileIsHeaderAndZeroCount) {
  auto p = std::make_unique<DataProfile>();
  std::string bytes = EncodeProfileFile(*p, SampleHeader());
  // Six one- or two-character items, "Default", and R = 0.
  std::size_t expected = 4 * 6 + 2 * 7 + (4 + 1 + 7) + 4;
  ASSERT_EQ(bytes.size(), expected);
  // Count 2, length 1, then the one-character date separator.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\0\0\0\x01/", 6));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
  auto contents = DecodeProfileFile(bytes);
  ASSERT_TRUE(contents);
  EXPECT_TRUE(contents->rows.empty());
}

TEST(ProfileFile, DataOrderIsKeptAfterReordering) {
  TempDir dir;
  auto p = std::make_unique<DataProfile>();
  AddRowOf(*p, "A", "Bits", "", 1);
  AddRowOf(*p, "B", "Bits", "", 1);
  AddRowOf(*p, "C", "Bits", "", 1);
  // Only the view changes; the file keeps data order, so data row 1 is still A.
  p->MoveDisplayPosition(3, 1);  // shown C, A, B
  ASSERT_TRUE(SaveProfileFile(dir.File("o.qzd"), *p, SampleHeader(), nullptr));
  auto loaded = std::make_unique<DataProfile>();
  ASSERT_TRUE(LoadProfileFile(dir.File("o.qzd"), *loaded, nullptr));
  EXPECT_EQ(loaded->Text(Col::Name, loaded->DataRowAt(1)), "A");
  EXPECT_EQ(loaded->Text(Col::Name, loaded->DataRowAt(3)), "C");
}

TEST(ProfileFile, BlankDoneIsSavedAsZeroSoTheFileStaysReadable) {
  auto p = std::make_unique<DataProfile>();
  AddRowOf(*p, "A", "Bits", "", 0);
  p->SetCell(Col::Done, 1, ProfileCell());
  auto contents = DecodeProfileFile(EncodeProfileFile(*p, SampleHeader()));
  ASSERT_TRUE(contents);
  // Item 9 of a row is Done; a blank is written as 0, because decoding rejects an empty Done.
  EXPECT_EQ(contents->rows[0][9], ProfileCell(0));
}

// A well-formed file with one row, and the offsets of its parts, for damaging.
std::string OneRowFile() {
  DataProfile p;
  AddRowOf(p, "Amount", "Integers", "I", 1);
  return EncodeProfileFile(p, SampleHeader());
}

std::string U32(std::uint32_t v) {
  std::string s;
  // Writes v low byte first, the order the file uses for counts.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

TEST(ProfileFile, DamagedFilesAreRejectedAndLeaveTheProfileAlone) {
  const std::string good = OneRowFile();
  // Bytes before the row count, by the same arithmetic as in EmptyProfileIsHeaderAndZeroCount.
  const std::size_t header_bytes = 4 * 6 + 2 * 7 + (4 + 1 + 7);
  // Done is the only row's last item and holds one digit, so its text is the file's last byte.
  const std::size_t done_pos = good.size() - 1;  // the Done digit is the last byte
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string over_capacity = good;
  // Count and length byte agree here, so only the capacity check can reject it.
  over_capacity.replace(0, 6, U32(3) + std::string("\x02//", 3));  // date separator of 2
  std::string count_past_end = good;
  count_past_end.replace(0, 4, U32(0x7FFFFFFF));
  std::string count_mismatch = good;
  count_mismatch.replace(0, 4, U32(1));  // count 1 but length byte 1
  std::string zero_count = U32(0) + good.substr(4);
  std::string huge_rows = good;
  huge_rows.replace(header_bytes, 4, U32(0xFFFFFFFF));
  std::string rows_251 = good;
  rows_251.replace(header_bytes, 4, U32(251));
  std::string more_rows_than_bytes = good;
  more_rows_than_bytes.replace(header_bytes, 4, U32(2));
  std::string letter_done = good;
  letter_done[done_pos] = 'x';
  // Done's item starts five bytes before its digit, after four count bytes and the length byte; it
  // is rewritten as count 1 and length 0, an empty Done.
  std::string empty_done = good.substr(0, done_pos - 5) + U32(1) + std::string(1, '\0');
  const Case cases[] = {
      {"empty file", ""},
      {"truncated in the header", good.substr(0, 10)},
      {"truncated before the row count", good.substr(0, header_bytes + 2)},
      {"truncated in a row", good.substr(0, good.size() - 3)},
      {"item over its capacity", over_capacity},
      {"count past the end", count_past_end},
      {"count and length byte disagree", count_mismatch},
      {"zero count", zero_count},
      {"huge row count", huge_rows},
      {"251 rows", rows_251},
      {"more rows than the file holds", more_rows_than_bytes},
      {"letter in Done", letter_done},
      {"empty Done", empty_done},
  };
  ASSERT_TRUE(DecodeProfileFile(good));
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(DecodeProfileFile(c.bytes));
    WriteFile(dir.File("bad.qzd"), c.bytes);
    // Each load starts from a modified one-row profile. Its row, name and flag must survive, so
    // nothing may be filled before decoding succeeds.
    auto p = std::make_unique<DataProfile>();
    AddRowOf(*p, "Kept", "Bits", "", 1);
    p->SetModified(true);
    std::string error;
    EXPECT_FALSE(LoadProfileFile(dir.File("bad.qzd"), *p, &error));
    EXPECT_EQ(error, "Error reading data profile.");
    EXPECT_EQ(p->RowCount(), 1);
    EXPECT_EQ(p->Text(Col::Name, 1), "Kept");
    EXPECT_TRUE(p->Modified());
  }
  std::string error;
  auto p = std::make_unique<DataProfile>();
  // A missing file gives the same fixed message.
  EXPECT_FALSE(LoadProfileFile(dir.File("missing.qzd"), *p, &error));
  EXPECT_EQ(error, "Error reading data profile.");
}

TEST(ProfileFile, OnlyRegularFilesUpToTheLargestProfileAreRead) {
  TempDir dir;
  // The largest sound profile: 250 rows with every cell at its capacity and attributes, and a
  // full header.
  auto full = std::make_unique<DataProfile>();
  // Capacity of each text column in order, Id to Width; Done is set separately.
  const int capacities[] = {10, 254, 12, 254, 254, 100, 100, 4, 12};
  for (int r = 1; r <= kMaxProfileRows; ++r) {
    full->AddRow();
    for (int c = 0; c < 9; ++c)
      full->SetCell(static_cast<Col>(c + 1), r, std::string(capacities[c], 'x'));
    full->SetCell(Col::Done, r, kDoneChecked);
    // The largest attribute values are set too, since the extension adds bytes to the file.
    full->SetAttributes(r, {100, true});
  }
  RegionalChars chars;
  chars.am = "AM";
  chars.pm = "PM";
  std::string largest = EncodeProfileFile(*full, MakeProfileHeader(chars, std::string(100, 'S')));
  // MaxProfileFileSize equals this file's size exactly, so the largest sound file is still
  // accepted.
  EXPECT_EQ(MaxProfileFileSize(), largest.size());
  WriteFile(dir.File("largest.qzd"), largest);
  std::string cause = "unset";
  auto contents = ReadProfileFile(dir.File("largest.qzd"), &cause);
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->rows.size(), 250u);

  // One byte more is refused before reading, as is a large sparse file.
  WriteFile(dir.File("larger.qzd"), largest + "x");
  std::filesystem::create_directory(dir.File("folder.qzd"));
  { std::ofstream sparse(dir.File("sparse.qzd"), std::ios::binary); }
  // A file of 1 << 30 bytes with no data written; the size check refuses it without reading.
  std::filesystem::resize_file(dir.File("sparse.qzd"), std::uintmax_t{1} << 30);
  std::string fifo = dir.File("fifo.qzd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path, cause;
  } cases[] = {
      {dir.File("larger.qzd"), "Cannot read file \"" + dir.File("larger.qzd") +
                                   "\". Larger than the format allows (" +
                                   std::to_string(largest.size() + 1) + " bytes)"},
      {dir.File("sparse.qzd"), "Cannot read file \"" + dir.File("sparse.qzd") +
                                   "\". Larger than the format allows (1073741824 bytes)"},
      {dir.File("folder.qzd"),
       "Cannot read file \"" + dir.File("folder.qzd") + "\". Is a directory"},
      {fifo, "Cannot read file \"" + fifo + "\". Not a regular file"},  // never waits for a writer
      {"/dev/zero", "Cannot read file \"/dev/zero\". Not a regular file"},
      {dir.File("none.qzd"),
       "Cannot read file \"" + dir.File("none.qzd") + "\". No such file or directory"},
  };
  for (const auto& c : cases) {
    // Each cause is checked from ReadProfileFile and again through LoadProfileFile, which also
    // must keep the profile's row.
    cause.clear();
    EXPECT_FALSE(ReadProfileFile(c.path, &cause)) << c.path;
    EXPECT_EQ(cause, c.cause);
    auto kept = std::make_unique<DataProfile>();
    kept->AddRow();
    std::string error;
    cause.clear();
    EXPECT_FALSE(LoadProfileFile(c.path, *kept, &error, &cause));
    EXPECT_EQ(error, "Error reading data profile.");
    EXPECT_EQ(cause, c.cause);
    EXPECT_EQ(kept->RowCount(), 1);
  }
  // Bytes that are no profile have no cause of their own: only the fixed message.
  WriteFile(dir.File("bad.qzd"), "not a profile");
  // A marker value that proves the cause is left unwritten for undecodable bytes.
  cause = "unset";
  EXPECT_FALSE(ReadProfileFile(dir.File("bad.qzd"), &cause));
  EXPECT_EQ(cause, "unset");
}

// Runs save in a child process whose files may grow to at most a few bytes, as on a full
// disk; true when it reported failure there.
bool SaveFailsOnAFullDisk(const std::function<bool()>& save) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits of 16 bytes, far below any profile file's size.
    rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(save() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // True only for a normal exit with status 1; a crash or signal does not count as reported
  // failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(ProfileFile, FailedSaveKeepsThePreviousFile) {
  TempDir dir;
  auto p = std::make_unique<DataProfile>();
  AddRowOf(*p, "A", "Bits", "", 1);
  std::string path = dir.File("keep.qzd");
  ASSERT_TRUE(SaveProfileFile(path, *p, SampleHeader(), nullptr));
  const std::string before = ReadFile(path);
  // Files of the user's that merely look like temporary files are not ours to touch.
  WriteFile(path + ".~tmp", "mine");
  WriteFile(path + ".part", "mine too");
  AddRowOf(*p, "B", "Bits", "", 1);
  std::string error;
  EXPECT_TRUE(
      SaveFailsOnAFullDisk([&] { return SaveProfileFile(path, *p, SampleHeader(), &error); }));
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(ReadFile(path + ".~tmp"), "mine");
  // Three entries, keep.qzd and the two user files: the failed save left no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()),
            3);
  // A missing folder fails with an error naming the path and the system's reason.
  EXPECT_FALSE(SaveProfileFile(dir.File("no/such/folder/x.qzd"), *p, SampleHeader(), &error));
  EXPECT_EQ(error, "Cannot create \"" + dir.File("no/such/folder/x.qzd") +
                       "\": No such file or directory");
  // A profile reached through a link is saved into the file it names.
  std::filesystem::create_symlink("keep.qzd", dir.File("link.qzd"));
  ASSERT_TRUE(SaveProfileFile(dir.File("link.qzd"), *p, SampleHeader(), &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.qzd")));
  // The new two-row profile reached keep.qzd through the link.
  EXPECT_EQ(ReadProfileHeader(path)->rows.size(), 2u);
  EXPECT_EQ(ReadFile(path + ".~tmp"), "mine");
}

TEST(ProfileFile, FileTitleDropsTheFolders) {
  // Both slash and backslash end a folder name.
  EXPECT_EQ(FileTitle("/home/a/Profiles/Customers.qzd"), "Customers.qzd");
  EXPECT_EQ(FileTitle("C:\\Data\\x.qzd"), "x.qzd");
  EXPECT_EQ(FileTitle("plain.qzd"), "plain.qzd");
}

TEST(EnsureFolder, AsksAndCreatesMissingFolders) {
  TempDir dir;
  ScriptedPrompter prompter;
  // An existing folder needs no question.
  EnsureFolder(dir.File("x.qzd"), prompter);
  EXPECT_TRUE(prompter.shown.empty());

  std::string folder = dir.File("a/b");
  prompter.answers = {Answer::No};
  // Answering No leaves the folder uncreated and raises no error.
  EnsureFolder(folder + "/x.qzd", prompter);
  EXPECT_EQ(prompter.LastText(), folder + " folder does not exists, create this folder?");
  EXPECT_FALSE(std::filesystem::exists(folder));

  prompter.answers = {Answer::Yes};
  // Yes creates every missing level, here a and b.
  EnsureFolder(folder + "/x.qzd", prompter);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  WriteFile(dir.File("plainfile"), "x");
  prompter.answers = {Answer::Yes};
  try {
    // A regular file in place of a folder makes creation fail, reported by throwing
    // std::runtime_error.
    EnsureFolder(dir.File("plainfile/sub/x.qzd"), prompter);
    FAIL() << "no error for a folder that cannot be made";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Error creating folder " + dir.File("plainfile/sub"));
  }
}

// The largest profile of every type, its names holding quotes, tabs, line breaks, separators
// and the Windows-1252 letters outside ASCII, comes back cell for cell.
TEST(ProfileFile, EveryTypeAndAwkwardNamesRoundTrip) {
  TempDir dir;
  auto p = std::make_unique<DataProfile>();
  const std::string awkward[] = {"\"quoted\"",    "it's",    "tab\there",
                                 "line\r\nbreak", "a,b;c|d", "caf\xE9 \x80 \x9C\xFF",
                                 " lead",         "trail ",  "\\back\\"};
  for (int r = 1; r <= kMaxProfileRows; ++r) {
    ASSERT_EQ(p->AddRow(), r);
    // Types cycle through the ordinals by row number.
    const TypeInfo& type = TypeInfoOf(static_cast<TSelectTypez>((r - 1) % kTypeCount));
    // Appending the row number keeps every name unique.
    p->SetCell(Col::Name, r, awkward[r % std::size(awkward)] + std::to_string(r));
    p->SetCell(Col::Type, r, std::string(type.name));
    p->SetCell(Col::Format, r, "F\t\"" + std::to_string(r));
    p->SetCell(Col::Range, r, "Rand");
    p->SetCell(Col::Start, r, "-" + std::to_string(r));
    p->SetCell(Col::Stop, r, std::to_string(r * 1000));
    p->SetCell(Col::Order, r, "LH");
    p->SetCell(Col::Width, r, std::to_string(r % 100 + 1));
    // Done takes 0, 1 and 2 in turn.
    p->SetCell(Col::Done, r, r % 3);
  }
  std::string error;
  ASSERT_TRUE(SaveProfileFile(dir.File("all.qzd"), *p, SampleHeader(), &error)) << error;
  auto loaded = std::make_unique<DataProfile>();
  ASSERT_TRUE(LoadProfileFile(dir.File("all.qzd"), *loaded, &error)) << error;
  ASSERT_EQ(loaded->RowCount(), kMaxProfileRows);
  for (int r = 1; r <= kMaxProfileRows; ++r) {
    for (int c = 1; c <= kProfileColumns; ++c)
      EXPECT_EQ(loaded->Cell(static_cast<Col>(c), r), p->Cell(static_cast<Col>(c), r))
          << "row " << r << " column " << c;
  }
}

// ---- Null % and Unique ----

// The plain layout as readers before the attributes read it: seven header items, R, then R
// rows of ten items; whatever follows is never looked at. Nullopt on a damaged item.
std::optional<std::vector<std::vector<std::string>>> ReadPlainLayout(std::string_view b) {
  std::size_t at = 0;
  // Compares the remaining length rather than at + 4, which cannot wrap because at never passes
  // b.size().
  auto u32 = [&](std::uint32_t& v) {
    if (b.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= std::uint32_t(static_cast<unsigned char>(b[at + i])) << (8 * i);
    at += 4;
    return true;
  };
  auto item = [&](std::string& text) {
    std::uint32_t count = 0;
    // A zero count or one past the remaining bytes marks a damaged item, and so does a length byte
    // that is not count minus one.
    if (!u32(count) || count == 0 || count > b.size() - at) return false;
    if (static_cast<unsigned char>(b[at]) + 1u != count) return false;
    text.assign(b.substr(at + 1, count - 1));
    at += count;
    return true;
  };
  std::string text;
  for (int i = 0; i < 7; ++i)
    if (!item(text)) return std::nullopt;
  std::uint32_t rows = 0;
  if (!u32(rows)) return std::nullopt;
  // Every row must yield ten sound items, or the whole read fails.
  std::vector<std::vector<std::string>> out(rows);
  for (auto& row : out)
    for (int c = 0; c < 10; ++c) {
      if (!item(text)) return std::nullopt;
      row.push_back(text);
    }
  return out;
}

TEST(ProfileFileAttributes, RoundTripAndPlainReadersStillReadTheFile) {
  auto p = std::make_unique<DataProfile>();
  AddRowOf(*p, "Id", "Integers", "I", 1);
  AddRowOf(*p, "Note", "Characters", "C", 1);
  AddRowOf(*p, "When", "Dates", "MM/dd/yyyy", 1);
  // Encoded before any attributes are set, giving the plain layout.
  const std::string plain = EncodeProfileFile(*p, SampleHeader());
  // Without attributes the file is exactly the plain layout, and reads back as defaults.
  auto plain_read = DecodeProfileFile(plain);
  ASSERT_TRUE(plain_read);
  // Each row gets default attributes when the file has none.
  EXPECT_EQ(plain_read->attributes, std::vector<FieldAttributes>(3));

  p->SetAttributes(1, {0, true});
  p->SetAttributes(3, {37, false});
  const std::string with = EncodeProfileFile(*p, SampleHeader());
  ASSERT_GT(with.size(), plain.size());
  // The plain bytes come first, whole: a plain reader sees the same profile.
  EXPECT_EQ(with.substr(0, plain.size()), plain);
  // ReadPlainLayout stops after the rows, so it never parses the extension bytes.
  auto old_view = ReadPlainLayout(with);
  ASSERT_TRUE(old_view);
  EXPECT_EQ(*old_view, *ReadPlainLayout(plain));
  EXPECT_LE(with.size(), MaxProfileFileSize());

  auto read = DecodeProfileFile(with);
  ASSERT_TRUE(read);
  // Row 2 was never set and decodes as {0, false}.
  const std::vector<FieldAttributes> expected = {{0, true}, {0, false}, {37, false}};
  EXPECT_EQ(read->attributes, expected);
  auto loaded = std::make_unique<DataProfile>();
  FillProfile(*loaded, *read);
  EXPECT_EQ(loaded->Attributes(1), (FieldAttributes{0, true}));
  EXPECT_EQ(loaded->Attributes(3), (FieldAttributes{37, false}));
  // The attributes move with their row.
  loaded->DeleteRowAt(1);
  EXPECT_EQ(loaded->Attributes(2), (FieldAttributes{37, false}));
  EXPECT_EQ(loaded->Attributes(3), FieldAttributes{});
}

TEST(ProfileFileAttributes, ExtensionIsCheckedAndLaterVersionsRead) {
  auto p = std::make_unique<DataProfile>();
  AddRowOf(*p, "Id", "Integers", "I", 1);
  const std::string plain = EncodeProfileFile(*p, SampleHeader());
  // The extension opens with an item in the usual layout: count 4, length 3, three letters.
  const std::string marker = U32(4) + "\x03QZX";
  auto extension = [&](std::uint32_t version, std::uint32_t rows, std::uint32_t entry,
                       const std::string& entries) {
    // After the marker come the version, row count and entry size as four-byte values, then one
    // entry per row.
    return plain + marker + U32(version) + U32(rows) + U32(entry) + entries;
  };
  // A later version with longer entries: the known bytes are read, the rest skipped.
  auto later = DecodeProfileFile(extension(2, 1, 4, std::string("\x05\x01\xff\xff", 4)));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->attributes[0], (FieldAttributes{5, true}));
  // Bytes after the rows that are no extension are left alone, as before.
  auto other = DecodeProfileFile(plain + "trailing");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->attributes[0], FieldAttributes{});

  const std::string sound = extension(1, 1, 2, std::string("\x05\x01", 2));
  ASSERT_TRUE(DecodeProfileFile(sound));
  const std::string damaged[] = {
      extension(0, 1, 2, std::string("\x05\x01", 2)),  // version 0
      extension(1, 2, 2, std::string("\x05\x01", 2)),  // another row count
      extension(1, 1, 1, std::string("\x05", 1)),      // entry too short
      extension(1, 1, 2, std::string("\x65\x00", 2)),  // Null % 101
  };
  for (const std::string& bytes : damaged) EXPECT_FALSE(DecodeProfileFile(bytes));
  // Cut anywhere inside the extension.
  for (std::size_t n = plain.size() + marker.size(); n < sound.size(); ++n)
    EXPECT_FALSE(DecodeProfileFile(sound.substr(0, n))) << n;
}

}  // namespace
}  // namespace qz
