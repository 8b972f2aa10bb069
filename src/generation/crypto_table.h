#pragma once
// Crypto tables: random substitution tables, one row per key line and one replacement text for
// every byte value 0 to 255 in each row. The same key size, data type and seed always give the
// same table, so a profile row keeps only those three choices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/random_source.h"
#include "platform/progress.h"

namespace qz {

class ByteSink;

// The kinds of replacement texts, numbered as the window lists them.
enum class CryptoDataType : int {
  HexNumber = 0,
  AsciiChar = 1,
  Integer = 2,
  Number = 3,
  Binary = 4,
  HexChar = 5,
  Mixed = 6,
};
inline constexpr int kCryptoDataTypeCount = 7;
inline constexpr int kCryptoCells = 256;

// The captions of the data types, by number.
extern const char* const kCryptoDataTypeNames[kCryptoDataTypeCount];
// The fixed key sizes Small, Medium, Large, Huge; index 4 is "Other" (the spin box).
inline constexpr int kCryptoKeySizes[4] = {100, 500, 1000, 5000};
inline constexpr int kCryptoOtherKeySize = 4;
inline constexpr std::int64_t kCryptoMaxKeySize = 2147483647;
// The seed box's default, also its reset value.
inline constexpr std::uint32_t kCryptoDefaultSeed = 19690720;

// Whether the type's key-file cells are each followed by a separator character.
bool CryptoTypeUsesSeparator(CryptoDataType type);

// The 256 replacement texts of one row. `decimal` is the regional decimal separator of Number
// entries. Draws from random exactly as the rules order them: fill the row's list, shuffle it.
void BuildCryptoRow(RandomSource& random, CryptoDataType type, char decimal,
                    std::vector<std::string>& cells);

// A built table: rows 1..Rows(), each a run of 256 cell texts kept joined to save memory.
class CryptoTable {
 public:
  CryptoTable() = default;
  // Room for rows; the table starts empty.
  void Reserve(std::int64_t rows);
  void AddRow(const std::vector<std::string>& cells);
  void Clear();
  std::int64_t Rows() const { return static_cast<std::int64_t>(texts_.size()); }
  // The replacement of byte value `byte` (0..255) in row (1..Rows()).
  std::string_view Cell(std::int64_t row, int byte) const;

 private:
  std::vector<std::string> texts_;
  std::vector<std::uint16_t> ends_;  // 256 end offsets per row
};

// Most bytes a table of `rows` rows of this type may take in memory.
std::uint64_t CryptoTableBytes(std::int64_t rows, CryptoDataType type);

// Builds rows 1..rows into table from random (already seeded by the caller). The column bar
// shows Trunc(r * 100 / rows) after each row; a cleared run flag stops the build. Returns
// true when every row was built.
bool BuildCryptoTable(RandomSource& random, CryptoDataType type, std::int64_t rows, char decimal,
                      CryptoTable& table, Progress& progress);

// One key-file line: the cells in order, each followed by a separator from
// kCryptoSeparators[Random(11)] for the types that take one, then CR LF.
inline constexpr char kCryptoSeparators[11] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 14};
void AppendKeyLine(std::string& out, const CryptoTable& table, std::int64_t row,
                   CryptoDataType type, RandomSource& random);

// The key file of a built table (separators drawn from random after the build).
void WriteKeyFile(ByteSink& sink, const CryptoTable& table, CryptoDataType type,
                  RandomSource& random, Progress& progress);

// The same bytes as building the table from `seed` and then writing its key file, without
// holding the table: one pass finds where the build leaves the random source, the second
// rebuilds each row and writes it. Returns false when the run flag was cleared.
bool WriteKeyTable(ByteSink& sink, std::int64_t rows, CryptoDataType type, std::uint32_t seed,
                   char decimal, Progress& progress);

// ---- The profile row's Start text: key-size index "|" [spin value "|"] type "|" seed -------

struct CryptoChoice {
  int key_index = 0;            // 0..3 the fixed sizes, 4 Other
  std::int64_t other_size = 0;  // the spin box value, used with Other
  int data_type = 0;            // 0..6
  std::string seed;             // the seed box text
};
std::string EncodeCryptoStart(const CryptoChoice& choice);
// nullopt when start holds no "|" or its numbers do not read.
std::optional<CryptoChoice> DecodeCryptoStart(const std::string& start);

// The seed box text as a seed: a whole number 0..2147483647, nullopt otherwise.
std::optional<std::uint32_t> ReadCryptoSeed(std::string_view text);

}  // namespace qz
