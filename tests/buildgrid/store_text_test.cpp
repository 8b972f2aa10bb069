#include "buildgrid/store_text.h"

#include <gtest/gtest.h>

#include <memory>

namespace qz {
namespace {

// Unquoted tab-separated text: a value holding a tab or a line break must not split its row,
// so every line keeps as many fields as there are columns.
TEST(StoreText, TabsAndLineBreaksInValuesKeepEachRowOneLine) {
  auto profile = std::make_unique<DataProfile>();
  for (const char* name : {"note", "code"}) profile->SetCell(Col::Name, profile->AddRow(), name);
  BuildStore store;
  struct Case {
    const char* value;
    const char* written;
  };
  const Case cases[] = {{"two\tfields", "two fields"},
                        {"first line\r\nsecond", "first line  second"},
                        {"lf\nonly", "lf only"},
                        {"cr\ronly", "cr only"},
                        {"plain", "plain"}};
  int row = 0;
  for (const Case& c : cases) {
    ++row;
    store.SetCellText(1, row, c.value);
    store.SetCellText(2, row, "x" + std::to_string(row));
  }
  MemorySink sink;
  WriteStoreText(store, *profile, row, sink);
  std::string expected = "note\tcode\r\n";
  row = 0;
  for (const Case& c : cases)
    expected += std::string(c.written) + "\tx" + std::to_string(++row) + "\r\n";
  EXPECT_EQ(sink.Bytes(), expected);
}

}  // namespace
}  // namespace qz
