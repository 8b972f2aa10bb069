/*
 * Builds the Data Pump's native loader, a closure that opens one source, resets the row bar and
 * sends the rows to PostgreSQL or to MariaDB. For PostgreSQL, COPY takes the rows as they are fed.
 * For MariaDB, LOAD DATA reads a temporary CSV file that is written first and removed afterwards.
 * Both paths write rows through FeedSource, which checks the run flag on each row, and both pass
 * StillRunning as the load's running check. RunOf reduces either result to a NativeLoadRun.
 */
#include "bulkcopy/native_pump.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bulkcopy/mariadb_load.h"
#include "bulkcopy/pg_copy.h"
#include "database/source_csv.h"
#include "platform/byte_sink.h"
#include "platform/progress.h"

namespace qz {

namespace {

// The run flag, with the window (or Ctrl+C) given its chance to clear it.
bool StillRunning(Progress& progress) {
  progress.Pump();
  return progress.Running();
}

// Writes the source's rows, following them on the row bar; false when the run flag stopped it.
bool FeedSource(SourceRowReader& reader, const std::vector<PumpField>& fields,
                const SourceCsvLayout& layout, ByteSink& out, Progress& progress) {
  bool stopped = false;
  WriteSourceAsCsv(reader, fields, layout, out, [&](std::int64_t row) {
    // The bar and the event pump are refreshed only every 1024 rows (row & 1023 is 0 for rows 0,
    // 1024, 2048 and so on), but the run flag is read on every row, so a stop is seen at the next
    // row.
    if ((row & 1023) == 0) {
      progress.SetRowBar(reader.Percent());
      progress.Pump();
    }
    stopped = !progress.Running();
    return !stopped;
  });
  // The bar is set to 100 even when the feed was stopped.
  progress.SetRowBar(100);
  return !stopped;
}

NativeLoadRun RunOf(const BulkLoadResult& r) {
  NativeLoadRun run;
  run.loaded = r.loaded;
  run.rows = r.rows;
  run.error = r.error;
  return run;
}

NativeLoadRun CopySource(const NativeLoadSetup& setup, Progress& progress, const std::string& table,
                         const std::vector<PumpField>& fields, SourceRowReader& reader) {
  PgLogin login = PgLoginFromConnectionString(setup.connection);
  login.password = setup.password;
  // The second member is empty here but "NULL" for the LOAD DATA file in LoadSource.
  const SourceCsvLayout layout{setup.chars, ""};
  return RunOf(CopyCsvToPostgres(
      login, table, SourceCsvColumns(fields),
      [&](ByteSink& sink) {
        CopyFeed fed;
        fed.complete = FeedSource(reader, fields, layout, sink, progress);
        // Any incomplete feed counts as stopped, because FeedSource returns false only for a
        // cleared run flag; an exception from the writer leaves the lambda instead and is caught
        // by CopyCsvToPostgres.
        fed.stopped = !fed.complete;
        return fed;
      },
      [&progress] { return StillRunning(progress); }));
}

// The temporary file's bytes, written through its descriptor.
class DescriptorSink : public ByteSink {
 public:
  // Buffers 64 KiB (1 << 16) before WriteOut is called.
  explicit DescriptorSink(int fd) : ByteSink(1 << 16), fd_(fd) {}

 protected:
  void WriteOut(const char* data, std::size_t size) override {
    // write may take fewer bytes than asked, so the loop continues after the part written and
    // throws only on a negative return.
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0) throw SinkWriteError("Cannot write the temporary load file");
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
};

NativeLoadRun LoadSource(const NativeLoadSetup& setup, Progress& progress, const std::string& table,
                         const std::vector<PumpField>& fields, SourceRowReader& reader) {
  NativeLoadRun run;
  std::error_code ec;
  // With the error_code overload a failing lookup gives an empty path, so the template is then a
  // relative name in the current folder.
  std::string path = (std::filesystem::temp_directory_path(ec) / "quintara-load-XXXXXX").string();
  // mkstemp replaces the XXXXXX inside path itself, so afterwards path names the created file for
  // the remove calls.
  const int fd = mkstemp(path.data());  // created 0600: the rows are nobody else's
  if (fd < 0) {
    run.error = "Cannot create a temporary file for the load";
    return run;
  }
  bool complete = false;
  try {
    DescriptorSink sink(fd);
    complete = FeedSource(reader, fields, {setup.chars, "NULL"}, sink, progress);
    // The last buffered bytes, up to 64 KiB, reach the file only through Flush, before the
    // descriptor is closed.
    sink.Flush();
  } catch (...) {
    ::close(fd);
    // On any exception the descriptor is closed and the half-written file removed before
    // rethrowing, so no copy of the rows stays behind.
    std::filesystem::remove(path, ec);
    throw;
  }
  ::close(fd);
  // A stopped feed never connects to the server.
  if (!complete) {
    run.error = "The load was stopped.";
  } else {
    MariaDbLogin login = MariaDbLoginFromConnectionString(setup.connection);
    login.password = setup.password;
    // skip_lines is 0, so every line of the file is loaded as a row.
    const LoadDataFile file{path, SourceCsvColumns(fields), 0,
                            [&progress] { return StillRunning(progress); }};
    run = RunOf(LoadDataIntoMariaDb(login, table, file));
  }
  // The file is removed whatever the load's outcome; the error_code keeps a failing remove from
  // throwing.
  std::filesystem::remove(path, ec);
  return run;
}

}  // namespace

std::function<NativeLoadRun(const std::string&, const std::vector<PumpField>&, const std::string&)>
NativeLoader(const NativeLoadSetup& setup, Progress& progress) {
  // setup is captured by copy, but progress by reference, so the Progress must outlive the
  // returned loader.
  return [setup, &progress](const std::string& table, const std::vector<PumpField>& fields,
                            const std::string& source) {
    SourceRowReader reader;
    // A source that cannot be opened fails with no rows before any connection or file is made.
    if (!reader.Open(source)) return NativeLoadRun{false, 0, "Error opening " + source};
    progress.SetRowBar(0);
    // Any type other than MariaDbLoadData goes to COPY.
    return setup.type == PumpType::MariaDbLoadData
               ? LoadSource(setup, progress, table, fields, reader)
               : CopySource(setup, progress, table, fields, reader);
  };
}

}  // namespace qz
