// The DB structure stream: exact layout, round trips, the connection string split, the
// password left out, and a reader that refuses damaged files.
#include "database/dts_file.h"

#include <gtest/gtest.h>

#include <random>

#include "support/test_support.h"

namespace qz {
namespace {

// Five nodes in all: the root, orders with two fields, and Order Notes with none; placed_at copies
// order_id's record and then differs in type, date kind, position, Nullable and Skip.
DataObjectTree SampleTree() {
  DataObjectTree tree;
  tree.root = "shop";
  TMyRec id;
  id.AdoType = 3;
  id.Precision = 10;
  id.Position = 1;
  id.Catalog = "orders";
  id.CanModify = true;
  TMyRec when = id;
  when.AdoType = 135;
  when.DateKind = 1;
  when.Position = 2;
  when.Nullable = true;
  when.Skip = true;
  tree.tables.push_back({"orders", {{"order_id", id}, {"placed_at", when}}});
  tree.tables.push_back({"Order Notes", {}});
  return tree;
}

// An independent writer of one text item: 32-bit length n + 1, the byte n, the text.
std::string TextItem(const std::string& s) {
  // Example: "ab" gives 3,0,0,0, then 2, then "ab"; the single count byte only holds sizes up to
  // 255.
  std::string out;
  std::uint32_t l = static_cast<std::uint32_t>(s.size() + 1);
  // The 32-bit length is written low byte first.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((l >> (8 * i)) & 0xff);
  out += static_cast<char>(s.size());
  return out + s;
}

TEST(DtsFile, LayoutOfTheHeaderAndTheRootRecord) {
  std::string bytes = EncodeDts("DSN=shop", SampleTree());
  // The header is the connection string in two text items; "DSN=shop" fits whole in the first, so
  // the second is empty.
  std::string expected = TextItem("DSN=shop") + TextItem("");
  expected += std::string("\x04\x00\x00\x00", 4);  // five nodes minus one
  // The root record follows: an empty parent name, then the root name.
  expected += TextItem("") + TextItem("shop");
  expected += std::string("\x04\x00\x00\x00\x00\x00\x00\x00", 8);  // AdoType 0
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
}

TEST(DtsFile, RoundTripIsByteExactAndDropsPrecisionAndPosition) {
  DataObjectTree tree = SampleTree();
  std::string bytes = EncodeDts("DSN=shop", tree);
  // Five records come back: the root, two tables and two fields.
  auto back = DecodeDts(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->connection_string, "DSN=shop");
  ASSERT_EQ(back->records.size(), 5u);
  DataObjectTree rebuilt;
  rebuilt.root = back->records[0].name;
  ApplyDtsRecords(back->records, rebuilt, nullptr);
  // Re-encoding the rebuilt tree reproduces the original bytes, so the decoder loses nothing that
  // the encoder writes.
  EXPECT_EQ(EncodeDts(back->connection_string, rebuilt), bytes);
  ASSERT_EQ(rebuilt.tables.size(), 2u);
  const TMyRec& r = *rebuilt.tables[0].fields[1].rec;
  EXPECT_EQ(r.AdoType, 135);
  EXPECT_EQ(r.DateKind, 1);
  // Precision 10 and Position 2 were set in SampleTree but are not written, so both come back 0.
  EXPECT_EQ(r.Precision, 0);
  EXPECT_EQ(r.Position, 0);
  EXPECT_TRUE(r.Skip);
  EXPECT_EQ(rebuilt.tables[1].name, "Order Notes");
}

TEST(DtsFile, LongConnectionStringsSplitAt250AndPasswordsStayOut) {
  std::string s300 = "DSN=" + std::string(296, 'x');
  auto back = DecodeDts(EncodeDts(s300, {}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->connection_string, s300);
  std::string bytes = EncodeDts(s300, {});
  // 300 characters put 250 in part 1: length 251, then count byte 250.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\xfb\x00\x00\x00\xfa", 5));  // 250 characters
  std::string s255 = "DSN=" + std::string(251, 'y');
  bytes = EncodeDts(s255, {});
  // 255 characters fit whole in part 1 (length 256, count 255), so part 2 starts at 4 + 1 + 255 =
  // 260 and is empty, with length 1 and count 0.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x00\x01\x00\x00\xff", 5));    // 255 in part 1
  EXPECT_EQ(bytes.substr(260, 5), std::string("\x01\x00\x00\x00\x00", 5));  // part 2 empty

  // The PWD token is removed before encoding, and the rest of the string keeps its order.
  std::string with_password = EncodeDts("DSN=shop;UID=ann;PWD=hunter2", SampleTree());
  EXPECT_EQ(with_password.find("hunter2"), std::string::npos);
  EXPECT_EQ(DecodeDts(with_password)->connection_string, "DSN=shop;UID=ann");
}

TEST(DtsFile, FieldWithoutItsTableIsReportedAndDropped) {
  auto c = DecodeDts(EncodeDts("DSN=x", SampleTree()));
  ASSERT_TRUE(c);
  // Record 3 is placed_at, as the expected message shows; pointing it at a parent that is not in
  // the tree makes the callback report it.
  c->records[3].parent = "gone";
  DataObjectTree tree;
  tree.root = "r";
  std::vector<std::string> missing;
  ApplyDtsRecords(c->records, tree, [&](const std::string& p, const std::string& f) {
    missing.push_back(p + " object not found for " + f);
  });
  EXPECT_EQ(missing, std::vector<std::string>{"gone object not found for placed_at"});
  // orders keeps only order_id; the orphan field is attached nowhere.
  EXPECT_EQ(tree.tables[0].fields.size(), 1u);
}

TEST(DtsFile, ReaderRefusesLengthsBeyondCapacityAndCountsBeyondTheBytes) {
  std::string good = EncodeDts("DSN=x", SampleTree());
  std::string bad = good;
  // A length that is not the count plus one is refused.
  bad[0] = '\x10';  // part 1 length no longer n + 1
  EXPECT_FALSE(DecodeDts(bad));
  bad = good;
  // Length 512 with count 255 claims more than the part can hold.
  bad.replace(0, 5, std::string("\x00\x02\x00\x00\xff", 5));  // longer than its capacity
  EXPECT_FALSE(DecodeDts(bad));
  std::size_t count_at = 6 + 5 + 1;  // after "DSN=x" and the empty part 2
  bad = good;
  bad.replace(count_at, 4, std::string("\xff\xff\xff\x7f", 4));
  EXPECT_FALSE(DecodeDts(bad));
  // A stream one byte short and an empty stream both fail instead of being read past their end.
  EXPECT_FALSE(DecodeDts(good.substr(0, good.size() - 1)));
  EXPECT_FALSE(DecodeDts(""));
}

TEST(DtsFile, FuzzedStreamsNeverCrashAndWhatIsReadReencodesWithinCapacity) {
  std::string good = EncodeDts("DSN=fuzz;UID=u", SampleTree());
  // A fixed seed, so every round repeats the same way on each run.
  std::mt19937 rng(12345);
  for (int round = 0; round < 5000; ++round) {
    std::string b = good;
    // One to six random edits per round, each one overwriting a byte, truncating, or inserting a
    // byte.
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 3) {
        case 0:
          b[rng() % b.size()] = static_cast<char>(rng());
          break;
        case 1:
          b.resize(rng() % (b.size() + 1));
          break;
        case 2:
          b.insert(rng() % (b.size() + 1), 1, static_cast<char>(rng()));
          break;
      }
      // Editing stops once the stream is empty, since rng() % b.size() would then divide by zero.
      if (b.empty()) break;
    }
    auto c = DecodeDts(b);
    // A refusal is acceptable; what decodes must only stay within bounds.
    if (!c) continue;
    for (const DtsRecord& r : c->records) {
      // Every decoded name must stay within 50 bytes and every HasDefault within 10 entries, so
      // the record can be encoded again.
      EXPECT_LE(r.name.size(), 50u);
      EXPECT_LE(r.rec.HasDefault.size(), 10u);
    }
  }
}

TEST(DtsFile, FilesRoundTripAndNonRegularFilesAreRefused) {
  test::TempDir dir;
  std::string path = dir.File("shop.dts");
  ASSERT_TRUE(SaveDtsFile(path, "DSN=shop", SampleTree()));
  auto back = LoadDtsFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->records.size(), 5u);
  // A directory is not a regular file and is refused, as is a path that does not exist.
  EXPECT_FALSE(LoadDtsFile(dir.Path().string()));
  EXPECT_FALSE(LoadDtsFile(dir.File("missing.dts")));
}

}  // namespace
}  // namespace qz
