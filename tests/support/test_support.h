#pragma once
// Shared helpers for the test suites.
#include <filesystem>
#include <string>

namespace qz::test {

// A fresh, empty folder under the system's temporary folder, removed when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The connection string of an SQLite database at path, made (empty) when there is none yet:
// connections never create a database file themselves.
std::string SqliteDatabaseAt(const std::string& path);

}  // namespace qz::test
