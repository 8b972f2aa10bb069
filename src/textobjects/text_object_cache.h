#pragma once
// The text object cache of a build or an export: one column per TextObject profile row,
// headed by its Format, "*" and its Start, holding that file column's values line by line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct TextObjectColumn {
  std::string heading;              // Format + "*" + Start
  std::vector<std::string> values;  // line 1 first; the last one ends the file's data
};

// What a column gives for a row past its last value: the first value again (restart) or
// nothing.
class TextObjectValues {
 public:
  TextObjectValues(const TextObjectColumn& column, bool restart)
      : values_(column.values), restart_(restart) {}
  // The value of row (from 1).
  const std::string& Value(std::int64_t row) const {
    static const std::string kEmpty;
    const auto count = static_cast<std::int64_t>(values_.size());
    if (count == 0) return kEmpty;
    if (row <= count) return values_[static_cast<std::size_t>(row - 1)];
    return restart_ ? values_[static_cast<std::size_t>((row - 1) % count)] : kEmpty;
  }

 private:
  const std::vector<std::string>& values_;
  bool restart_;
};

class TextObjectCache {
 public:
  // Back to one empty column (no profile row has a text object, or before a new load).
  void Reset() { columns_.clear(); }
  // Adds a column headed Format*Start; returns its index.
  std::size_t Reserve(const std::string& format, const std::string& start);
  TextObjectColumn& Column(std::size_t index) { return columns_[index]; }
  // nullptr when no column has that heading.
  const TextObjectColumn* Find(std::string_view format, std::string_view start) const;
  std::size_t Columns() const { return columns_.size(); }

 private:
  std::vector<TextObjectColumn> columns_;
};

// The process-wide cache the build and the export load into.
TextObjectCache& TheTextObjectCache();

}  // namespace qz
