// Pins the bytes every layout writes for a ten-column profile with the real generators and a
// fixed seed, so that work on the export's speed can prove the output did not change.
#include <gtest/gtest.h>

#include <cstdint>

#include "export_test_support.h"

namespace qz {
namespace {

using test::Field;
using test::Fill;

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::string Line(const std::string& bytes, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n && at != std::string::npos; ++i) at = bytes.find('\n', at) + 1;
  std::string line = bytes.substr(at, bytes.find('\n', at) - at);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

TEST(PinnedOutput, EveryLayoutWritesTheSameBytesForASeed) {
  DataProfile profile;
  // clang-format off
  Fill(profile, {
      {"Id", "LongInteger", "Long Integer", "11", "G", "Sequ0", "1", "2147483646", "LH"},
      {"Quantity", "Integers", "Integer", "6", "G", "Rand2", "0", "32767"},
      {"Ratio", "Number", "0.00", "8", "G", "Rand", "-50.5", "99999.99"},
      {"Born", "Dates", "dd/mm/yyyy", "10", "G", "Rand", "01/01/1950", "31/12/2025"},
      {"First Name", "Mixed", "Multi", "10", "G", "0", "aeilnorst", "1|9"},
      {"Company", "Mixed", "Multi", "20", "G", "0", "AB\"CDEFGHIJKLMNOPQR", "10|99"},
      {"Active", "Logical", "True,False", "5", "G", "Rand"},
      {"Balance", "Currencies", "$#,##0.00;($#,##0.00)", "12", "G", "Rand", "-2000", "100000"},
      {"Code", "Mixed", "Multi", "7", "G", "1", "XQ", "1000|9999"},
      {"Seen", "DateTimes", "yyyy-mm-dd hh:nn:ss", "19", "G", "Rand", "2000-01-01 00:00:00",
       "2030-12-31 23:59:59"},
  });
  // clang-format on
  struct Case {
    ExportLayout layout;
    const char* line;  // the second line: the first data row (a comment in XML)
    std::uint64_t hash;
  } cases[] = {
      {ExportLayout::Csv,
       "1,27225,59960.82,04/10/"
       "1993,\"rseoalnes9\",\"GQOKCDOGPPEIAAJGMFF38\",\"True\",15673.00,\"9999XX\",\"2020-11-18 "
       "09:36:36\"",
       0x2c7ef16bfa1fc61aull},
      {ExportLayout::Delimited,
       "1\t27225\t59960.82\t04/10/"
       "1993\t\'rseoalnes9\'\t\'GQOKCDOGPPEIAAJGMFF38\'\t\'True\'\t15673.00\t\'9999XX\'\t\'2020-11-18 "
       "09:36:36\'",
       0x7626efbea26fa21full},
      {ExportLayout::FixedWidth,
       "1          27225 59960.8204101993  rseoalnes9GQOKCDOGPPEIAAJGMFF3True 15673.00    9999XX "
       "2020-11-18 09:36:36",
       0xe50ad4309bbcf9b2ull},
      {ExportLayout::Sql,
       "VALUES(1,27225,59960.82,\'04/10/"
       "1993\',\'rseoalnes9\',\'GQOKCDOGPPEIAAJGMFF38\',True,15673.00,\'9999XX\',\'2020-11-18 "
       "09:36:36\')",
       0xa4584d01b09a7d2bull},
      {ExportLayout::Xml, "<!--", 0x46ed726bde229ebeull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LayoutOf(c.layout).key);
    ExportSettings s;
    s.layout = c.layout;
    s.rows = 20000;
    if (c.layout == ExportLayout::Delimited) {
      s.separator = "\t";
      s.text_delimiter = "'";
    }
    s.table = "People";
    RandomSource random;
    random.SetSeed(4711);
    FormatSet formats;
    ErrorLog log;
    MemorySink sink;
    SilentProgress progress;
    ExportEnvironment env;
    env.context.emplace(GenerationContext{random, formats});
    env.log = &log;
    ExportResult result = RunExport(profile, s, sink, progress, env);
    ASSERT_TRUE(result.written);
    // Fixed width may cut the longer names, and says so; nothing else goes to the log.
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.rfind("Error in Setting fixed display text export conversion Values longer", 0), 0u)
          << line;
    const std::string& bytes = sink.Bytes();
    EXPECT_EQ(Line(bytes, 1), c.line);
    EXPECT_EQ(Fnv1a(bytes), c.hash) << std::hex << "0x" << Fnv1a(bytes) << "ull";
  }
}

}  // namespace
}  // namespace qz
