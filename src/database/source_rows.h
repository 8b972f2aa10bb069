#pragma once
// Reading an automation source's value rows, shared by the direct pump and the native
// loads: the header and warning lines skipped, each row's values split at its tabs.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

class SourceRowReader {
 public:
  SourceRowReader() = default;
  ~SourceRowReader();
  SourceRowReader(const SourceRowReader&) = delete;
  SourceRowReader& operator=(const SourceRowReader&) = delete;

  // False when the path is not a file that can be read.
  bool Open(const std::string& path);
  // The next row's values (valid until the next call; empty values kept); false at the end.
  bool Next(std::vector<std::string_view>& values);
  // How far through the file, 0 to 100.
  int Percent() const;

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  double size_ = 0;
  double bytes_ = 0;
};

}  // namespace qz
