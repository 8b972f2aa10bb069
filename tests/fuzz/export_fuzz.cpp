// libFuzzer target: any profile bytes the reader accepts export a few rows in every layout
// with the real generators without reading outside a value or the sink (empty values, odd
// rules, widths and formats steer the writers).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "export/export_writer.h"
#include "platform/error_log.h"
#include "profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto contents = qz::DecodeProfileFile(bytes);
  if (!contents) return 0;
  auto profile = std::make_unique<qz::DataProfile>();
  qz::FillProfile(*profile, *contents);
  qz::RandomSource random(7);
  const qz::FormatSet formats;
  qz::DateOrder order = qz::DateOrder::MonthDayYear;
  qz::ErrorLog log;
  for (const qz::LayoutInfo& layout : qz::ExportLayouts()) {
    qz::ExportSettings settings;
    settings.layout = layout.layout;
    settings.rows = 3;
    settings.table = "T";
    qz::ExportEnvironment env;
    env.context.emplace(qz::GenerationContext{random, formats, order});
    env.log = &log;
    qz::MemorySink sink;
    qz::SilentProgress progress;
    qz::RunExport(*profile, settings, sink, progress, env);
    log.Clear();
  }
  return 0;
}
