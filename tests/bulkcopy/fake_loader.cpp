// A stand-in for an outside bulk loader, for the runner's tests. The first argument picks
// what it does; it writes through unbuffered calls so its pieces arrive apart.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  // Standing in for a real loader with its own arguments: prints them, ends with the code.
  if (const char* code = std::getenv("QZ_FAKE_ECHO")) {
    for (int i = 1; i < argc; ++i) std::cout << "[" << argv[i] << "]\n";
    return std::atoi(code);
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "pieces") {
    const int n = argc > 2 ? std::atoi(argv[2]) : 3;
    for (int i = 1; i <= n; ++i) {
      const std::string line = "piece " + std::to_string(i) + "\n";
      (void)!write(1, line.data(), line.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return 0;
  }
  if (mode == "stderr") {
    (void)!write(1, "to out\n", 7);
    (void)!write(2, "to err\n", 7);
    return 0;
  }
  if (mode == "exit") return argc > 2 ? std::atoi(argv[2]) : 0;
  if (mode == "hang") {
    (void)!write(1, "waiting\n", 8);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::cout << "[" << argv[i] << "]\n";
    return 0;
  }
  if (mode == "stdin") {
    // Reads to the end: hangs unless the runner closes the input.
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    std::cout << "got:" << text << "|\n";
    return 0;
  }
  if (mode == "env") {
    const char* value = argc > 2 ? std::getenv(argv[2]) : nullptr;
    std::cout << (value ? value : "(unset)") << "\n";
    return 0;
  }
  if (mode == "cwd") {
    char buffer[4096];
    std::cout << (getcwd(buffer, sizeof buffer) ? buffer : "?") << "\n";
    return 0;
  }
  if (mode == "crash") std::abort();
  return 2;
}
