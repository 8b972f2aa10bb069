#pragma once
// Compressed output, chosen by the target's extension: a sink that compresses what it is given
// and hands the compressed bytes to the sink beneath (a FileSink, which still replaces the
// target only when the run commits). Streamed: memory stays at one buffer on each side.
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"

namespace qz {

enum class Compression { None, Gzip, Zstd };

// From the target's extension (".gz", ".zst", any case); None for any other name.
Compression CompressionOf(std::string_view target);

class CompressingSink : public ByteSink {
 public:
  ~CompressingSink() override;
  // Ends the compressed stream (its trailer) and flushes the sink beneath. Call once, after
  // the last byte; what the sink beneath then holds is a complete compressed file.
  virtual void End() = 0;

 protected:
  explicit CompressingSink(ByteSink& out);
  ByteSink& out_;
};

// The compressing sink over out; nullptr for Compression::None. out must outlive it.
std::unique_ptr<CompressingSink> MakeCompressingSink(Compression kind, ByteSink& out);

}  // namespace qz
