// Exports a 1,000,000-row SQLite table as text, XML and an INSERT script and reports, per
// layout, seconds and the peak resident memory, which stays flat: rows stream from the cursor
// to the file one at a time. The table is built first in a temporary file (once).
// The rows come through the export's own streaming connection (StepAPI=1 added to the
// user's string); BENCH_BUFFERED=1 reads them through the main connection as the driver
// gives them (a whole result in memory) for comparison. bench/table_export_bench.sh measures
// the command line on every server.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/connection_string.h"
#include "database/table_export.h"
#include "platform/scripted_prompter.h"

namespace {
long ResidentKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}
}  // namespace

int main() {
  using clock = std::chrono::steady_clock;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "quintara_table_export_bench";
  fs::create_directories(dir);
  const std::string db_file = (dir / "big.db").string();
  const int rows = 1000000;
  if (!fs::exists(db_file)) {
    std::string sql =
        "CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(30), amount DECIMAL(10,2), "
        "at TIMESTAMP, note TEXT);\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < " +
        std::to_string(rows) +
        ") INSERT INTO big SELECT i, 'name ' || i, "
        "i / 100.0, datetime(1700000000 + i, 'unixepoch'), CASE WHEN i % 3 = 0 THEN NULL "
        "ELSE 'a note, \"quoted\"' END FROM n;\n";
    std::ofstream((dir / "make.sql").string()) << sql;
    std::string command = "sqlite3 '" + db_file + "' < '" + (dir / "make.sql").string() + "'";
    if (std::system(command.c_str()) != 0) return 1;
  }
  qz::DbConnection db;
  const char* buffered = std::getenv("BENCH_BUFFERED");
  db.Open(qz::SqliteConnectionString(db_file));
  std::printf("before exports: resident %ld kB\n", ResidentKb("VmRSS:"));
  for (qz::TableLayout layout :
       {qz::TableLayout::Text, qz::TableLayout::Xml, qz::TableLayout::Sql}) {
    qz::TableExportOptions o;
    o.layout = layout;
    o.script.terminator = ";";
    o.streaming = !(buffered && *buffered == '1');
    qz::ScriptedPrompter prompter;
    qz::SilentProgress progress;
    auto t0 = clock::now();
    qz::TableRunReport r =
        qz::ExportTables(db, {"big"}, o, (dir / "out").string(), false, prompter, progress);
    double s = std::chrono::duration<double>(clock::now() - t0).count();
    std::printf("layout %d: %lld rows in %.2f s, %.0f MB, resident %ld kB, peak %ld kB\n",
                static_cast<int>(layout), static_cast<long long>(r.rows), s,
                static_cast<double>(fs::file_size(dir / "out")) / 1e6, ResidentKb("VmRSS:"),
                ResidentKb("VmHWM:"));
  }
  fs::remove(dir / "out");
  return 0;
}
