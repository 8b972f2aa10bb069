/*
 * Compresses what a ByteSink is given and writes the result into space reserved on the sink
 * beneath. The gzip and zstd sinks run what reaches WriteOut through their codec, one kBuffer
 * chunk at a time. End must come last: it flushes what the sink still buffers, finishes the codec
 * stream and then flushes out_. CompressionOf picks the codec from the target's extension, and
 * MakeCompressingSink builds it over out_.
 */
#include "export/compressed_sink.h"

#include <zlib.h>
#include <zstd.h>

#include <cctype>
#include <stdexcept>

namespace qz {

namespace {

// This size is used both for the sink's own buffer and for each reservation made on out_.
constexpr std::size_t kBuffer = 1 << 16;

// Only text is lowered, so tail must be given in lowercase; ".GZ" then matches ".gz".
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != tail[i]) return false;
  return true;
}

// gzip through zlib's deflate with the gzip wrapper (window bits 15 + 16).
class GzipSink : public CompressingSink {
 public:
  explicit GzipSink(ByteSink& out) : CompressingSink(out) {
    // A failed start throws, so a sink without a live stream is never returned.
    if (deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
      throw std::runtime_error("Cannot start the gzip compression");
  }
  // The zlib state is released even when End was never called.
  ~GzipSink() override { deflateEnd(&z_); }

  void End() override {
    // Buffered bytes must reach deflate before Z_FINISH, or they would fall after the trailer.
    Flush();
    Pump(nullptr, 0, Z_FINISH);
    out_.Flush();
  }

 protected:
  void WriteOut(const char* data, std::size_t size) override { Pump(data, size, Z_NO_FLUSH); }

 private:
  // Each pass reserves kBuffer bytes on out_ and advances only by what deflate wrote. With
  // Z_NO_FLUSH the loop stops once deflate leaves output room, so all input has been taken.
  // Z_FINISH loops until Z_STREAM_END, because the trailer may need several passes.
  void Pump(const char* data, std::size_t size, int mode) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z_.avail_in = static_cast<uInt>(size);
    for (;;) {
      char* room = out_.Reserve(kBuffer);
      z_.next_out = reinterpret_cast<Bytef*>(room);
      z_.avail_out = static_cast<uInt>(kBuffer);
      const int rc = deflate(&z_, mode);
      if (rc == Z_STREAM_ERROR) throw std::runtime_error("gzip compression failed");
      out_.Advance(kBuffer - z_.avail_out);
      if (mode == Z_FINISH ? rc == Z_STREAM_END : z_.avail_out != 0) break;
    }
  }

  z_stream z_{};
};

// Zstandard through libzstd's streaming compressor.
class ZstdSink : public CompressingSink {
 public:
  explicit ZstdSink(ByteSink& out) : CompressingSink(out), z_(ZSTD_createCCtx()) {
    if (!z_) throw std::runtime_error("Cannot start the zstd compression");
  }
  ~ZstdSink() override { ZSTD_freeCCtx(z_); }

  void End() override {
    Flush();
    Pump(nullptr, 0, ZSTD_e_end);
    out_.Flush();
  }

 protected:
  void WriteOut(const char* data, std::size_t size) override { Pump(data, size, ZSTD_e_continue); }

 private:
  void Pump(const char* data, std::size_t size, ZSTD_EndDirective mode) {
    ZSTD_inBuffer in{data, size, 0};
    for (;;) {
      ZSTD_outBuffer o{out_.Reserve(kBuffer), kBuffer, 0};
      // left is what the codec still holds to write out. ZSTD_e_end loops until it is 0, while
      // ZSTD_e_continue loops until all input is consumed.
      const std::size_t left = ZSTD_compressStream2(z_, &o, &in, mode);
      if (ZSTD_isError(left))
        throw std::runtime_error(std::string("zstd compression failed: ") +
                                 ZSTD_getErrorName(left));
      out_.Advance(o.pos);
      if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size) break;
    }
  }

  ZSTD_CCtx* z_;
};

}  // namespace

CompressingSink::CompressingSink(ByteSink& out) : ByteSink(kBuffer), out_(out) {}
CompressingSink::~CompressingSink() = default;

// The extension must end the name, so "a.gz.txt" gives None.
Compression CompressionOf(std::string_view target) {
  if (EndsWithNoCase(target, ".gz")) return Compression::Gzip;
  if (EndsWithNoCase(target, ".zst")) return Compression::Zstd;
  return Compression::None;
}

std::unique_ptr<CompressingSink> MakeCompressingSink(Compression kind, ByteSink& out) {
  switch (kind) {
    case Compression::Gzip:
      return std::make_unique<GzipSink>(out);
    case Compression::Zstd:
      return std::make_unique<ZstdSink>(out);
    case Compression::None:
      break;
  }
  return nullptr;
}

}  // namespace qz
