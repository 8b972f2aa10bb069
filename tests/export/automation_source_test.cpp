// An automation source has no quoting, so no value may carry a tab or a line break: each
// becomes a space and every row parses back to its fields.
#include "profile/automation_source.h"

#include <gtest/gtest.h>

#include "database/stage2.h"
#include "export_test_support.h"

namespace qz {
namespace {

TEST(AutomationSource, TabsAndLineBreaksInsideValuesBecomeSpaces) {
  DataProfile profile;
  test::Fill(profile,
             {{"Note", "Characters", "a\tb|c\r\nd|e\nf"}, {"Code", "Characters", "x|y|z"}});
  auto run = test::RunToMemory(profile, AutomationExportSettings(3));
  ASSERT_TRUE(run.result.written);
  const std::string header = DataFileHeader(profile, "\t");
  ASSERT_EQ(run.bytes.substr(0, header.size()), header);
  EXPECT_EQ(run.bytes.substr(header.size()), "a b\tx\r\nc  d\ty\r\ne f\tz\r\n");
}

TEST(AutomationSource, OtherDelimitedExportsKeepTheirValues) {
  DataProfile profile;
  test::Fill(profile, {{"Note", "Characters", "a\tb"}});
  ExportSettings s = AutomationExportSettings(1);
  s.automation = false;
  EXPECT_EQ(test::RunToMemory(profile, s).bytes, "a\tb\r\n");
}

}  // namespace
}  // namespace qz
