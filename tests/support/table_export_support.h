#pragma once
// One table exported twice, through the main connection's rows and through the streaming
// connection of its own: the two files must hold the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "database/table_export.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "support/test_support.h"

namespace qz::test {

// The bytes of the buffered export, then of the streamed one; rows: the table's row count.
inline std::array<std::string, 2> ExportBufferedAndStreamed(DbConnection& db,
                                                            const std::string& table,
                                                            TableExportOptions options,
                                                            const TempDir& dir, Prompter& prompter,
                                                            std::int64_t rows) {
  std::array<std::string, 2> bytes;
  for (bool streaming : {false, true}) {
    options.streaming = streaming;
    SilentProgress progress;
    const std::string file = dir.File(streaming ? "streamed.out" : "buffered.out");
    TableRunReport r = ExportTables(db, {table}, options, file, false, prompter, progress);
    EXPECT_TRUE(r.skipped.empty()) << SkippedTablesText(r);
    EXPECT_EQ(r.streamed, streaming);
    EXPECT_EQ(r.rows, rows);
    bytes[streaming] = ReadFile(file);
  }
  return bytes;
}

}  // namespace qz::test
