// Automation objects: the status line, record counts, and the container (.qza) written in its
// item encoding, read back byte for byte, never holding a password, refusing damaged bytes.
#include "database/automation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "support/test_support.h"

namespace qz {
namespace {

// The item encoding, written independently of the program's encoder.
struct Bytes {
  std::string out;
  // The value is written least significant byte first. For example, 258 becomes the bytes 02 01 00
  // 00.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  }
  void Text(const std::string& t) {
    // A text item is a 4-byte length of size + 1, then one byte holding the size, then the
    // characters. "orders" becomes 07 00 00 00, 06, then the six letters.
    U32(static_cast<std::uint32_t>(t.size() + 1));
    out += static_cast<char>(t.size());
    out += t;
  }
  void Number(std::int32_t v) {
    // A number item always declares a length of 4, followed by the 4-byte value.
    U32(4);
    U32(static_cast<std::uint32_t>(v));
  }
};

// Object b sets loaded, source, id and recs, while object a leaves them at their defaults, so both
// filled and default fields are encoded.
AutomationContainer Sample() {
  AutomationContainer c;
  c.connection_string = "Driver={PostgreSQL ANSI};Server=127.0.0.1;UID=quintara";
  AutoObject a;
  a.object = "orders";
  a.profile = "/tmp/orders.qzo";
  c.objects.push_back(a);
  AutoObject b;
  b.object = "customers";
  b.loaded = 1;
  b.profile = "/tmp/customers.qzo";
  b.source = "/tmp/customers.qzs";
  b.id = "R";
  b.recs = "250";
  c.objects.push_back(b);
  return c;
}

TEST(AutomationContainer, ItemEncodingWithoutThePassword) {
  AutomationContainer c = Sample();
  // The expected bytes are built from the sample without the password, so any trace of the PWD
  // item would make the comparison fail.
  c.connection_string += ";PWD={se;cret}";
  Bytes expected;
  expected.Text("Driver={PostgreSQL ANSI};Server=127.0.0.1;UID=quintara");
  expected.Text("");
  // The object count is a bare 4-byte value with no length prefix, unlike text and number items.
  expected.U32(2);
  for (const AutoObject& o : Sample().objects) {
    expected.Text(o.object);
    expected.Number(o.loaded);
    expected.Number(o.pending);
    expected.Text(o.profile);
    expected.Text(o.source);
    expected.Text(o.id);
    expected.Text(o.recs);
  }
  const std::string bytes = EncodeContainer(c);
  EXPECT_EQ(bytes, expected.out);
  EXPECT_EQ(bytes.find("cret"), std::string::npos);
}

TEST(AutomationContainer, LongConnectionStringsSplitAt250AndItemsAreCut) {
  AutomationContainer c;
  c.connection_string = "Driver=x;" + std::string(300, 'a');
  AutoObject o;
  o.object = std::string(60, 't');
  o.recs = "123456789012";
  c.objects.push_back(o);
  auto back = DecodeContainer(EncodeContainer(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->connection_string, c.connection_string);
  // Item text is cut when decoded back: the 60-character object name returns as 50 characters, and
  // recs returns as its first 10 digits.
  EXPECT_EQ(back->objects[0].object, std::string(50, 't'));
  EXPECT_EQ(back->objects[0].recs, "1234567890");
  // Offset 4 is the size byte of the first text item. For a 309-character string it holds 250, yet
  // the round trip above restores the whole string.
  EXPECT_EQ(EncodeContainer(c).substr(4, 1), std::string(1, static_cast<char>(250)));
}

TEST(AutomationContainer, FileRoundTripIsByteExact) {
  test::TempDir dir;
  const std::string path = dir.File("set.qza");
  std::string error;
  ASSERT_TRUE(SaveContainerFile(path, Sample(), &error)) << error;
  const std::string first = test::ReadFile(path);
  auto loaded = LoadContainerFile(path, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, Sample());
  ASSERT_TRUE(SaveContainerFile(dir.File("again.qza"), *loaded, &error));
  EXPECT_EQ(test::ReadFile(dir.File("again.qza")), first);
}

TEST(AutomationContainer, DamagedBytesAreRefused) {
  const std::string good = EncodeContainer(Sample());
  // Every proper prefix is refused, and so is a single extra trailing byte.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(DecodeContainer(good.substr(0, n))) << "cut at " << n;
  EXPECT_FALSE(DecodeContainer(good + "x"));
  // Random damage never reads past the bytes (the sanitizer build would see it) and every
  // container accepted encodes back to a readable one.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string bytes = good;
    // The fixed seed 7 makes the 20000 tries repeatable, and each try overwrites three random
    // bytes.
    for (int k = 0; k < 3; ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    auto c = DecodeContainer(bytes);
    if (c) EXPECT_TRUE(DecodeContainer(EncodeContainer(*c)));
  }
  Bytes many;
  many.Text("");
  many.Text("");
  // Even with nothing following, a declared object count of 1001 makes the container invalid.
  many.U32(1001);
  EXPECT_FALSE(DecodeContainer(many.out));
}

TEST(AutomationContainer, OnlyRegularFilesOfBoundedSizeAreRead) {
  test::TempDir dir;
  std::string error;
  // A directory is refused with an error that starts with "Stream read error".
  EXPECT_FALSE(LoadContainerFile(dir.Path().string(), &error));
  EXPECT_EQ(error.rfind("Stream read error", 0), 0u);
  const std::string fifo = dir.File("pipe.qza");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(LoadContainerFile(fifo, &error));
  const std::string big = dir.File("big.qza");
  // A file one byte longer than MaxContainerBytes is refused.
  test::WriteFile(big, std::string(MaxContainerBytes() + 1, '\0'));
  EXPECT_FALSE(LoadContainerFile(big, &error));
  EXPECT_FALSE(LoadContainerFile(dir.File("missing.qza"), &error));
}

TEST(AutomationObjects, RecordCountsAndStatusLine) {
  // Only a number above 1 counts as a given record count; "0", "1" and non-numeric text give none.
  EXPECT_FALSE(GivenRecordCount("0"));
  EXPECT_FALSE(GivenRecordCount("1"));  // a count of 1 counts as not given
  EXPECT_EQ(GivenRecordCount("2"), 2);
  EXPECT_FALSE(GivenRecordCount("x"));

  std::vector<AutoObject> objects(2);
  objects[0].object = "a";
  objects[1].object = "b";
  objects[1].profile = "b.qzo";
  objects[1].source = "b.qzs";
  // The position reads column and row as "C:4 R:1". Row 1 is object a, which has no profile.
  AutomationStatus s = RefreshAutomationStatus(objects, 4, 1, AutomateMode::Confirm);
  EXPECT_EQ(s.mode, "Mode: Confirm");
  EXPECT_EQ(s.position, "C:4 R:1");
  EXPECT_EQ(s.status, "Status: Automation Profile Required");
  EXPECT_FALSE(s.stage2_enabled);
  // Row 2's object has both a profile and a source, so it reports Complete. The call also sets
  // that object's loaded to 1, so it changes the vector it is given.
  s = RefreshAutomationStatus(objects, 4, 2, AutomateMode::Auto);
  EXPECT_EQ(s.mode, "Mode: Auto");
  EXPECT_EQ(s.status, "Status: Complete");
  EXPECT_EQ(objects[1].loaded, 1);
  objects[0].profile = "a.qzo";
  // Once every object has a profile, the status reports all complete and enables stage 2.
  s = RefreshAutomationStatus(objects, 1, 1, AutomateMode::Auto);
  EXPECT_EQ(s.status, "Status: All Automation Objects are Complete");
  EXPECT_TRUE(s.stage2_enabled);
}

}  // namespace
}  // namespace qz
