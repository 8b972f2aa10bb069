// libFuzzer target: the .dts reader must reject or accept any bytes without reading past
// the buffer, and a stream it accepts must rebuild a tree that encodes back to a readable one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "database/dts_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto contents = qz::DecodeDts(bytes);
  if (!contents) return 0;
  qz::DataObjectTree tree;
  tree.root = contents->records.front().name;
  qz::ApplyDtsRecords(contents->records, tree, nullptr);
  if (!qz::DecodeDts(qz::EncodeDts(contents->connection_string, tree))) std::abort();
  return 0;
}
