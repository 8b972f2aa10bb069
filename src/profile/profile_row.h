#pragma once
// One cell of a profile row: no value, a text, or an integer (the Done cell).
#include <array>
#include <string>
#include <variant>

namespace qz {

// The ten columns of a profile row, numbered from 1 as the grid and the files number them.
enum class Col : int { Id = 1, Name, Type, Format, Range, Start, Stop, Order, Width, Done };
inline constexpr int kProfileColumns = 10;

// Done values: only kDoneChecked counts as done.
inline constexpr int kDoneNot = 0;
inline constexpr int kDoneChecked = 1;
inline constexpr int kDoneGrayed = 2;

class ProfileCell {
 public:
  ProfileCell() = default;
  ProfileCell(std::string text) : value_(std::move(text)) {}
  ProfileCell(const char* text) : value_(std::string(text)) {}
  ProfileCell(int number) : value_(number) {}

  // Blank: holds no value at all, not even empty text.
  bool IsBlank() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsInt() const { return std::holds_alternative<int>(value_); }
  // The text of the cell: "" when blank, decimal digits for an integer.
  std::string Text() const;
  // The integer of the cell: the integer, a text read as decimal, else 0.
  int Int() const;
  void Clear() { value_ = std::monostate{}; }

  bool operator==(const ProfileCell& other) const = default;

 private:
  std::variant<std::monostate, std::string, int> value_;
};

using ProfileRow = std::array<ProfileCell, kProfileColumns>;

// The two optional attributes of a profile row beside its ten cells. They travel with the row
// (delete, copy, load, save) but are no cell of it, so every reader of the ten columns stays
// as it was. Defaults change nothing in a run.
struct FieldAttributes {
  // Share of values left out: NULL in a database, empty in a file (0..100).
  int null_percent = 0;
  // No value repeats within a run: values come from a permutation of the rule's values.
  bool unique = false;

  bool IsDefault() const { return null_percent == 0 && !unique; }
  bool operator==(const FieldAttributes&) const = default;
};
inline constexpr int kMaxNullPercent = 100;

// The row kind of an Id, as the build run dispatches it: an Id of one character is its own
// code; a longer Id beginning with "O" has its second character as code and the rest as
// number; any other longer Id has its first character as code and the rest as number.
struct RowKind {
  char code = 0;       // 0 for an empty Id
  std::string number;  // the digits after the code (may be empty)
};
RowKind ParseRowKind(const std::string& id);

// The value kind of a data-file column (an Id with "-"): 0..8, or -1 when there is none.
int ValueKindOf(const std::string& id);
// "AsText" ... "AsTime" for 0..8; "" otherwise.
const char* ValueKindName(int kind);

}  // namespace qz
