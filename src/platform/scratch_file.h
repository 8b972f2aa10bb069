#pragma once
// Files made whole by a library that writes only to a file name (zip packages, workbooks):
// the library writes a scratch file of our own, and its bytes then reach the user's target
// through a FileSink, so such outputs follow the same rules as every other one (a regular
// file replaced only when whole, links followed, devices and pipes written straight through).
#include <string>

#include "platform/byte_sink.h"

namespace qz {

// A new, empty file of this process in the system's temporary folder, readable only by its
// owner; removed with the object.
class ScratchFile {
 public:
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  // Empty when no file could be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Appends the whole file at path to sink. Throws std::runtime_error naming the file when it
// cannot be read, SinkWriteError when the sink cannot take the bytes.
void AppendFileBytes(ByteSink& sink, const std::string& path);

}  // namespace qz
