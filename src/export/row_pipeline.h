#pragma once
// The rows of an export are drawn on the calling thread (the generators' running state, the
// random source and the run flag stay where the user interface is) and rendered, turned into
// bytes and written on a second thread, so the two overlap. Rows travel in batches; the bytes
// come out in row order, exactly as one thread would write them. When the writing thread is
// the slower one, the calling thread renders the first rows of each batch itself; the share
// follows whichever thread waits.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "export/data_cell.h"
#include "platform/byte_sink.h"

namespace qz {

class ExportWriter;

class RowPipeline {
 public:
  struct RowSlot {
    std::span<std::string> values;
    std::span<DrawnValue> drawn;
  };

  // The writer and the sink belong to the writing thread until Close returns; cells renders
  // the drawn values.
  RowPipeline(ExportWriter& writer, ByteSink& sink, const DataCellState& cells);
  // Writes what was handed over and joins the thread; errors are dropped here (call Close to
  // see them).
  ~RowPipeline();
  RowPipeline(const RowPipeline&) = delete;
  RowPipeline& operator=(const RowPipeline&) = delete;

  // The slots of the next row (one per column), to be filled by DrawRow before the next call.
  // Throws what the writing thread met.
  RowSlot NextRow(std::int64_t row) {
    if (filling_->rows == batch_rows_) HandOver();
    const std::size_t at = filling_->rows * columns_;
    if (filling_->rows++ == 0) filling_->first_row = row;
    return {{filling_->values.data() + at, columns_}, {filling_->drawn.data() + at, columns_}};
  }

  // Hands over the last rows and waits until every row is written. Rethrows what the
  // writing thread met (a full disk); then no further rows are written.
  void Close();

  // A value that could not be rendered ends the rows written with its row (row counted as
  // the export counts them): the caller reports it and stops drawing.
  bool RenderFailed() const { return render_failed_.load(std::memory_order_relaxed); }
  // After Close: the failure of the earliest row, and the rows written.
  const std::optional<DataCellState::RenderFailure>& Failure() const { return failure_; }
  std::int64_t RowsWritten() const { return rows_written_; }

  // Rows whose drawn values the calling thread rendered itself.
  std::int64_t RowsRenderedHere() const { return rendered_here_; }

  // Rows per batch for a row of the given number of columns.
  static std::size_t BatchRows(std::size_t columns);

 private:
  struct Batch {
    // rows x columns, kept between batches for the strings' capacity
    std::vector<std::string> values;
    std::vector<DrawnValue> drawn;
    std::size_t rows = 0;
    std::size_t rendered = 0;  // leading rows rendered by the calling thread
    std::int64_t first_row = 0;
  };
  static constexpr int kShareSteps = 16;

  void HandOver();
  // Renders rows [from, to) of batch; on a failure records it and returns the batch row
  // that failed (the last row to write).
  std::optional<std::size_t> RenderRows(Batch& batch, std::size_t from, std::size_t to);
  void RecordFailure(const Batch& batch, std::size_t from, DataCellState::RenderFailure failure);
  void WriteBatch(Batch& batch);
  void WriteLoop();
  void Shutdown();

  ExportWriter& writer_;
  ByteSink& sink_;
  const DataCellState& cells_;
  const std::size_t columns_;
  const std::size_t batch_rows_;
  std::vector<Batch> batches_;
  Batch* filling_ = nullptr;
  int share_ = 0;  // sixteenths of a batch the calling thread renders
  std::int64_t rendered_here_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch*> full_;   // waiting to be written, in row order
  std::deque<Batch*> empty_;  // written, ready to be filled again
  bool writer_waited_ = false;
  bool discarding_ = false;  // rows after a failed rendering are not written
  std::optional<DataCellState::RenderFailure> failure_;  // row: as the export counts rows
  std::atomic<bool> render_failed_{false};
  std::int64_t rows_written_ = 0;  // by the writing thread; read after Close
  bool closing_ = false;
  bool closed_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace qz
