#pragma once
// Ready-made people and business data: People.dat (1000 records of 432 bytes) and
// Business.dat (3644 records of 296 bytes), fixed-record files beside the program. A People
// ("P") or Business ("B") profile row takes one field of these records; build row i takes
// record i, wrapping after the last, so every name column of a row shows the same record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generation/date_format.h"
#include "settings/format_set.h"

namespace qz {

enum class NameKind { Business, People };

struct NameFileLayout {
  const char* file_name;
  int records;
  int record_size;
};
const NameFileLayout& LayoutOf(NameKind kind);

// The field width of a field number: the table's width, 254 outside it (the page's root is 0).
// kind is 'B' or 'P'; any other kind gives 254.
int DataFieldWidth(int field, char kind);
// The number of fields of a record (13 Business, 35 People).
int NameFieldCount(NameKind kind);

// One loaded file, kept for the program's life.
class NameData {
 public:
  explicit NameData(NameKind kind) : kind_(kind) {}
  NameKind Kind() const { return kind_; }
  bool Loaded() const { return !bytes_.empty(); }
  // Reads the file from folder; false with the message in error. A loaded file stays loaded.
  // Missing: "File access error loading " + folder + "/" + name.
  bool Load(const std::string& folder, std::string& error);
  // Takes the records from memory (tests); false when the size is not the layout's.
  bool Assign(std::string bytes);
  int Records() const { return LayoutOf(kind_).records; }
  // Field of record (both from 1) as the column shows it: texts as stored (their length byte
  // clamped to the capacity), integers in decimal, dates, times and date-times in the short
  // forms of the set (dates in order), 32-bit numbers in their shortest decimal, the flag as
  // "True"/"False". A field outside the record gives "".
  void FieldText(int record, int field, std::string& out, const FormatSet& formats,
                 DateOrder order) const;

 private:
  NameKind kind_;
  std::string bytes_;
};

// The process-wide data of each kind.
NameData& TheNameData(NameKind kind);

}  // namespace qz
