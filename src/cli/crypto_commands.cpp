/*
 * Writes a crypto key table for `quintara-cli crypto`, to a file or to standard output.
 * AddCryptoCommands binds the options into one static CryptoOptions and registers
 * RunCryptoCommand. RunCryptoCommand opens a FileSink and writes the table through WriteKeyTable,
 * with progress shown on the error stream. It commits the sink only when the write reports it
 * finished, and discards it otherwise. The exit status is 0 on success, 130 when stopped by an
 * interrupt, and 1 for any other failure or stop.
 */
#include "cli/crypto_commands.h"

#include <memory>

#include "cli/terminal_progress.h"
#include "generation/crypto_table.h"
#include "platform/byte_sink.h"

namespace qz {

namespace {

struct CryptoOptions {
  std::int64_t size = 0;
  int type = 0;
  std::uint32_t seed = kCryptoDefaultSeed;
  std::string decimal = ".";
  std::string output;
};

int RunCryptoCommand(const CryptoOptions& o, CliContext& ctx) {
  std::unique_ptr<FileSink> sink;
  try {
    // A throwing FileSink constructor gives a message and status 1 before any progress starts.
    sink = std::make_unique<FileSink>(o.output);
  } catch (const std::exception& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  // Stays held for the whole write. A write that returns unfinished while Interrupted() is set
  // gives 130, the shell's status for SIGINT (128 + 2).
  InterruptGuard guard;
  TerminalProgress progress(ctx.err);
  progress.Start();
  bool done = false;
  try {
    // The --decimal check lets only one-character values through, so [0] is the separator.
    done = WriteKeyTable(*sink, o.size, static_cast<CryptoDataType>(o.type), o.seed, o.decimal[0],
                         progress);
    progress.Done();
    // A false result means the write stopped early; the sink is left uncommitted and discarded
    // below.
    if (done) sink->Commit();
  } catch (const std::exception& e) {
    progress.Done();
    // On an exception the partly written sink is discarded before the message is printed.
    sink->Discard();
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  if (!done) {
    sink->Discard();
    PrintMessage(ctx.err, "Stopped; nothing written to " + o.output);
    return InterruptGuard::Interrupted() ? 130 : 1;
  }
  return 0;
}

}  // namespace

void AddCryptoCommands(CliApp& cli) {
  // Static so CLI11's references into it stay valid after registration; the runner reads the same
  // object.
  static CryptoOptions options;
  CLI::App* crypto = cli.AddCommand(
      "crypto", "Write a crypto key table (the crypto window's Save as) for a size, type and seed",
      [](CliContext& ctx) { return RunCryptoCommand(options, ctx); });
  crypto->add_option("--size", options.size, "Key size: rows of the table (1 to 2147483647)")
      ->required()
      ->transform(Decimal())
      ->check(CLI::Range(std::int64_t{1}, kCryptoMaxKeySize));
  crypto
      ->add_option("--type", options.type,
                   "Data type: 0 Hex Number, 1 Ascii Char, 2 Integer, 3 Number, 4 Binary, "
                   "5 Hex Char, 6 Mixed")
      ->required()
      ->transform(Decimal())
      ->check(CLI::Range(0, kCryptoDataTypeCount - 1));
  crypto->add_option("--seed", options.seed, "Random seed (0 to 2147483647)")
      ->transform(Decimal())
      ->check(CLI::Range(std::uint32_t{0}, std::uint32_t{2147483647}));
  crypto->add_option("--decimal", options.decimal, "Decimal separator of Number entries")
      ->check([](const std::string& s) {
        // An empty string tells CLI11 the check passed; any other text is reported as the error.
        return s.size() == 1 ? std::string() : std::string("one character");
      });
  crypto->add_option("-o,--output", options.output, "Key file (- for standard output)")->required();
}

}  // namespace qz
