/*
 * Reserve and Find build the same Format*Start heading, so a lookup matches only that exact pair,
 * by a linear scan of the columns.
 */
#include "textobjects/text_object_cache.h"

#include "textobjects/textobjects_session.h"

namespace qz {

namespace {
std::string Heading(std::string_view format, std::string_view start) {
  std::string h(format);
  h += '*';
  h += start;
  return h;
}
}  // namespace

std::size_t TextObjectCache::Reserve(const std::string& format, const std::string& start) {
  columns_.push_back({Heading(format, start), {}});
  // Callers keep this index rather than a reference, because a later push_back can move the
  // columns.
  return columns_.size() - 1;
}

const TextObjectColumn* TextObjectCache::Find(std::string_view format,
                                              std::string_view start) const {
  const std::string heading = Heading(format, start);
  for (const auto& c : columns_)
    if (c.heading == heading) return &c;
  return nullptr;
}

TextObjectCache& TheTextObjectCache() {
  return CurrentTextObjectState().cache;
}

}  // namespace qz
