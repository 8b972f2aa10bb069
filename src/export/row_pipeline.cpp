#include "export/row_pipeline.h"

#include <algorithm>

#include "export/export_writer.h"

namespace qz {

namespace {
// Small enough that the batches in flight stay in the processors' caches.
constexpr std::size_t kBatchCells = 8192;
constexpr std::size_t kBatches = 3;  // one filling, one writing, one waiting
}  // namespace

std::size_t RowPipeline::BatchRows(std::size_t columns) {
  return std::clamp<std::size_t>(kBatchCells / std::max<std::size_t>(columns, 1), 16, 4096);
}

RowPipeline::RowPipeline(ExportWriter& writer, ByteSink& sink, const DataCellState& cells)
    : writer_(writer),
      sink_(sink),
      cells_(cells),
      columns_(cells.Columns().size()),
      batch_rows_(BatchRows(columns_)),
      batches_(kBatches) {
  for (auto& b : batches_) {
    b.values.resize(batch_rows_ * columns_);
    b.drawn.resize(batch_rows_ * columns_);
  }
  filling_ = &batches_[0];
  for (std::size_t i = 1; i < batches_.size(); ++i) empty_.push_back(&batches_[i]);
  thread_ = std::thread([this] { WriteLoop(); });
}

RowPipeline::~RowPipeline() {
  Shutdown();
}

std::optional<std::size_t> RowPipeline::RenderRows(Batch& batch, std::size_t from, std::size_t to) {
  if (!cells_.RendersLater() || from >= to) return std::nullopt;
  const std::size_t at = from * columns_, count = (to - from) * columns_;
  auto failure =
      cells_.RenderRows({batch.values.data() + at, count}, {batch.drawn.data() + at, count});
  if (!failure) return std::nullopt;
  const std::size_t row = from + static_cast<std::size_t>(failure->row);
  RecordFailure(batch, from, std::move(*failure));
  return row;
}

void RowPipeline::RecordFailure(const Batch& batch, std::size_t from,
                                DataCellState::RenderFailure failure) {
  failure.row += batch.first_row + static_cast<std::int64_t>(from);
  std::lock_guard lock(mutex_);
  if (!failure_ || failure.row < failure_->row) failure_ = std::move(failure);
  render_failed_.store(true, std::memory_order_relaxed);
}

void RowPipeline::HandOver() {
  Batch* batch = filling_;
  batch->rendered = batch->rows * static_cast<std::size_t>(share_) / kShareSteps;
  if (auto failed = RenderRows(*batch, 0, batch->rendered))
    batch->rows = batch->rendered = *failed + 1;  // the rows after it are not written
  rendered_here_ += static_cast<std::int64_t>(batch->rendered);
  std::unique_lock lock(mutex_);
  if (error_) std::rethrow_exception(error_);
  full_.push_back(batch);
  changed_.notify_all();
  // Whoever waited is the faster side: the calling thread takes more of the rendering when it
  // has to wait for a batch, less when the writing thread had to wait for one.
  if (empty_.empty())
    share_ = std::min(share_ + 1, kShareSteps);
  else if (writer_waited_)
    share_ = std::max(share_ - 1, 0);
  writer_waited_ = false;
  changed_.wait(lock, [this] { return !empty_.empty() || error_; });
  if (error_) {
    filling_ = nullptr;
    std::rethrow_exception(error_);
  }
  filling_ = empty_.front();
  empty_.pop_front();
  filling_->rows = 0;
}

void RowPipeline::WriteBatch(Batch& batch) {
  // Rendered in slices, so the texts are still in the cache when they are written.
  constexpr std::size_t kSlice = 64;
  std::span<const std::string> values(batch.values);
  for (std::size_t from = 0; from < batch.rows; from += kSlice) {
    std::size_t to = std::min(batch.rows, from + kSlice);
    if (auto failed = RenderRows(batch, std::max(from, batch.rendered), to)) {
      to = *failed + 1;  // the run ends with the row that failed
      discarding_ = true;
    }
    for (std::size_t r = from; r < to; ++r) {
      rows_written_ = batch.first_row + static_cast<std::int64_t>(r);
      writer_.WriteRow(sink_, rows_written_, values.subspan(r * columns_, columns_));
    }
    if (discarding_) return;
  }
}

void RowPipeline::WriteLoop() {
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (full_.empty() && !closing_) writer_waited_ = true;
      changed_.wait(lock, [this] { return !full_.empty() || closing_; });
      if (full_.empty()) return;  // closing with nothing left
      batch = full_.front();
    }
    try {
      if (!discarding_) WriteBatch(*batch);
    } catch (...) {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
      full_.clear();
      changed_.notify_all();
      return;
    }
    std::lock_guard lock(mutex_);
    full_.pop_front();
    empty_.push_back(batch);
    changed_.notify_all();
  }
}

void RowPipeline::Shutdown() {
  if (closed_) return;
  closed_ = true;
  Batch* last = filling_;
  filling_ = nullptr;
  // After a failed rendering the rows drawn since are not written.
  if (last && last->rows > 0 && !render_failed_.load(std::memory_order_relaxed)) {
    last->rendered = 0;
    std::lock_guard lock(mutex_);
    if (!error_) full_.push_back(last);
  }
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

void RowPipeline::Close() {
  Shutdown();
  if (error_) std::rethrow_exception(error_);
}

}  // namespace qz
