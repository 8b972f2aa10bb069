#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "database/connection_string.h"

namespace qz::test {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("quintara-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::string SqliteDatabaseAt(const std::string& path) {
  // An empty file is an empty SQLite database; an existing one is kept as it is.
  std::ofstream(path, std::ios::binary | std::ios::app);
  return SqliteConnectionString(path);
}

}  // namespace qz::test
