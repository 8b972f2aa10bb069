/*
 * Reads the fixed-record People and Business files into memory and turns single fields of a record
 * into column text. Each kind has a layout (file name, record count, record size) and a table of
 * fields giving byte offset, storage class and width; FieldOf maps a field number counted from 1
 * to its table entry. Load or Assign fills a NameData with exactly records × record_size bytes,
 * and FieldText finds a field by offset arithmetic and decodes it by class. TheNameData holds one
 * instance per kind for the whole process, so a file loaded once serves every later call.
 */
#include "generation/name_data.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "generation/date_format.h"

namespace qz {

namespace {

enum class FieldClass { Int32, Text, Date, Time, DateTime, Float32, Flag };

struct Field {
  int offset;
  FieldClass cls;
  int width;  // the field width; for texts also the capacity
};

using C = FieldClass;

// Field n is entry n - 1. A text field stores a length byte and then up to width characters, so
// {4, Text, 30} spans bytes 4 to 34 and the next field starts at 35.
constexpr Field kBusinessFields[] = {
    {0, C::Int32, 4},   {4, C::Text, 30},   {35, C::Text, 22},  {58, C::Text, 33},
    {92, C::Text, 34},  {127, C::Text, 17}, {145, C::Text, 22}, {168, C::Text, 12},
    {181, C::Text, 22}, {204, C::Text, 15}, {220, C::Text, 15}, {236, C::Text, 25},
    {262, C::Text, 30},
};

// For non-text fields the width is the column width, not the byte size: the Date at 88 is an
// 8-byte double ending before the Time at 96, and the Float32 at 136 takes 4 bytes up to 140.
constexpr Field kPeopleFields[] = {
    {0, C::Int32, 4},      {4, C::Text, 3},        {8, C::Text, 15},   {24, C::Text, 20},
    {45, C::Text, 1},      {47, C::Text, 24},      {72, C::Text, 9},   {88, C::Date, 10},
    {96, C::Time, 8},      {104, C::DateTime, 22}, {112, C::Text, 20}, {133, C::Text, 1},
    {136, C::Float32, 16}, {140, C::Int32, 3},     {144, C::Text, 15}, {160, C::Text, 10},
    {171, C::Text, 8},     {180, C::Text, 17},     {198, C::Text, 10}, {209, C::Text, 16},
    {226, C::Text, 20},    {247, C::Text, 20},     {268, C::Text, 20}, {289, C::Text, 4},
    {294, C::Text, 3},     {298, C::Text, 15},     {314, C::Text, 12}, {327, C::Text, 12},
    {340, C::Text, 12},    {353, C::Text, 12},     {366, C::Text, 14}, {381, C::Flag, 5},
    {384, C::Int32, 3},    {388, C::Float32, 6},   {392, C::Text, 32},
};

constexpr NameFileLayout kBusinessLayout{"Business.dat", 3644, 296};
constexpr NameFileLayout kPeopleLayout{"People.dat", 1000, 432};

const Field* FieldOf(NameKind kind, int field) {
  // Field numbers start at 1; zero, negatives and numbers past the table all give nullptr.
  if (field < 1) return nullptr;
  if (kind == NameKind::Business)
    return field <= static_cast<int>(std::size(kBusinessFields)) ? &kBusinessFields[field - 1]
                                                                 : nullptr;
  return field <= static_cast<int>(std::size(kPeopleFields)) ? &kPeopleFields[field - 1] : nullptr;
}

template <typename T>
T ReadLittle(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);  // the files are little-endian, as is every host we build for
  return v;
}

// A stored day number a date can be rendered from (years 1 to 9999); damaged records give
// no text rather than an error.
bool Renderable(double v) {
  return std::isfinite(v) && v >= -693593.0 && v < 2958466.0;
}

}  // namespace

const NameFileLayout& LayoutOf(NameKind kind) {
  return kind == NameKind::Business ? kBusinessLayout : kPeopleLayout;
}

int DataFieldWidth(int field, char kind) {
  const Field* f = kind == 'B'   ? FieldOf(NameKind::Business, field)
                   : kind == 'P' ? FieldOf(NameKind::People, field)
                                 : nullptr;
  return f ? f->width : 254;
}

int NameFieldCount(NameKind kind) {
  return kind == NameKind::Business ? static_cast<int>(std::size(kBusinessFields))
                                    : static_cast<int>(std::size(kPeopleFields));
}

bool NameData::Load(const std::string& folder, std::string& error) {
  // A loaded file is never read again, even when a different folder is passed.
  if (Loaded()) return true;
  const NameFileLayout& layout = LayoutOf(kind_);
  const std::string path = folder + "/" + layout.file_name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "File access error loading " + path;
    return false;
  }
  // Exactly records × record_size bytes are read; bytes past them are ignored.
  const std::size_t size = static_cast<std::size_t>(layout.records) * layout.record_size;
  std::string bytes(size, '\0');
  std::ifstream in(path, std::ios::binary);
  // A failed read is told apart by eof: a short file gets its own message, any other failure the
  // system's error text.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    error = path + ": " +
            (in.eof() ? std::string("the file is shorter than its records")
                      : std::string(std::strerror(errno)));
    return false;
  }
  // bytes_ changes only on success, so a failed Load leaves Loaded() false.
  bytes_ = std::move(bytes);
  return true;
}

bool NameData::Assign(std::string bytes) {
  const NameFileLayout& layout = LayoutOf(kind_);
  if (bytes.size() != static_cast<std::size_t>(layout.records) * layout.record_size) return false;
  bytes_ = std::move(bytes);
  return true;
}

void NameData::FieldText(int record, int field, std::string& out, const FormatSet& formats,
                         DateOrder order) const {
  out.clear();
  const Field* f = FieldOf(kind_, field);
  const NameFileLayout& layout = LayoutOf(kind_);
  // Any failed check leaves out empty, which is the "" the column shows.
  if (!f || !Loaded() || record < 1 || record > layout.records) return;
  // For People record 3, field 8 (offset 88): (3 - 1) × 432 + 88 = 952.
  const char* p =
      bytes_.data() + static_cast<std::size_t>(record - 1) * layout.record_size + f->offset;
  switch (f->cls) {
    case C::Text: {
      // A length byte past the capacity would read into the next field.
      const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(*p), f->width);
      out.assign(p + 1, length);
      break;
    }
    case C::Int32:
      out = std::to_string(ReadLittle<std::int32_t>(p));
      break;
    case C::Float32: {
      char buf[32];
      // to_chars without a precision gives the shortest text that reads back as the same float;
      // its "." is then swapped for the set's decimal character.
      const auto r = std::to_chars(buf, buf + sizeof buf, ReadLittle<float>(p));
      out.assign(buf, r.ptr);
      if (const auto dot = out.find('.'); dot != std::string::npos) out[dot] = formats.decimal;
      break;
    }
    case C::Flag:
      // Any non-zero byte counts as set.
      out = *p ? "True" : "False";
      break;
    case C::Date:
    case C::Time:
    case C::DateTime: {
      const double v = ReadLittle<double>(p);
      // An unrenderable value breaks out with out still empty.
      if (!Renderable(v)) break;
      std::string pattern;
      // Date gets the short date, Time the long time, DateTime both with a space between.
      if (f->cls != C::Time) pattern = ShortDatePattern(order);
      if (f->cls == C::DateTime) pattern += ' ';
      if (f->cls != C::Date) pattern += LongTimePattern(formats);
      FormatDateTimeTo(out, v, pattern, formats);
      break;
    }
  }
}

NameData& TheNameData(NameKind kind) {
  // Function-local statics are built on first use, and C++ makes that first construction run once
  // even across threads.
  static NameData business(NameKind::Business);
  static NameData people(NameKind::People);
  return kind == NameKind::Business ? business : people;
}

}  // namespace qz
