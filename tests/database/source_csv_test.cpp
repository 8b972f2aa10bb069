// Source rows as CSV for the native bulk loads: each class's value in the plain form servers
// read, texts quoted with their quotes doubled, empty logicals as the loader's null text,
// and a value that does not convert named by row and field.
#include "database/source_csv.h"

#include <gtest/gtest.h>

#include "database/pump_fixture.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Writes source files in the test format and turns them into CSV through SourceRowReader and
// WriteSourceAsCsv into a MemorySink, then compares the bytes and the row count. kTypes gives the
// source column types and kFields the target fields; the AutoInc id gets no CSV column, so the
// eight types line up with the eight other fields.
const std::vector<PumpField> kFields = {
    {"id", FieldClass::AutoInc, false, 0},  {"n", FieldClass::Integer, true, 0},
    {"price", FieldClass::BCD, true, 0},    {"w", FieldClass::Float, true, 0},
    {"flag", FieldClass::Boolean, true, 0}, {"day", FieldClass::Date, true, 0},
    {"at", FieldClass::DateTime, true, 0},  {"tm", FieldClass::Time, true, 0},
    {"name", FieldClass::String, true, 40},
};
const std::vector<std::string> kTypes = {"Integers", "Number",    "FloatPoint", "Logical",
                                         "Dates",    "DateTimes", "Times",      "Mixed"};

struct Written {
  std::string csv;
  std::int64_t rows;
};

// Each call rewrites s.qzs in the same directory, so a test can call it more than once.
Written Csv(const test::TempDir& dir, const std::vector<std::vector<std::string>>& rows,
            const SourceCsvLayout& layout) {
  const std::string path = dir.File("s.qzs");
  test::WriteSource(path, kTypes, rows);
  SourceRowReader reader;
  EXPECT_TRUE(reader.Open(path));
  MemorySink sink;
  const std::int64_t n = WriteSourceAsCsv(reader, kFields, layout, sink, nullptr);
  return {sink.Bytes(), n};
}

TEST(SourceCsv, EveryClassIsWrittenInThePlainServerForm) {
  test::TempDir dir;
  EXPECT_EQ(SourceCsvColumns(kFields),
            (std::vector<std::string>{"n", "price", "w", "flag", "day", "at", "tm", "name"}));
  SourceCsvLayout layout;
  // With a comma as the decimal sign, -12,50 becomes -12.50, and an empty logical such as null is
  // written as NULL.
  layout.chars.decimal = ',';
  layout.null_text = "NULL";
  const Written w =
      Csv(dir,
          {{" 42", "-12,50", "0,25", "Yes", "13/02/2001", "2001/02/13 07:08:09", "7:08 PM",
            "say \"hi\", then"},
           {"-7", "3", "1", "no", "02/13/2001", "13/02/2001 00:00:00", "23:59:58", ""},
           {"0", "0,1", "-2", "null", "2001/2/3", "03/02/2001", "00:00", "\xE9t\xE9"}},
          layout);
  EXPECT_EQ(w.rows, 3);
  // Leading blanks are dropped, day-first, month-first and year-first dates all become yyyy-mm-dd,
  // 7:08 PM becomes 19:08:00, each text is quoted with its quotes doubled, and each line ends in
  // CRLF.
  EXPECT_EQ(w.csv,
            "42,-12.50,0.25,1,2001-02-13,2001-02-13 07:08:09,19:08:00,\"say \"\"hi\"\", then\"\r\n"
            "-7,3,1,0,2001-02-13,2001-02-13 00:00:00,23:59:58,\"\"\r\n"
            "0,0.1,-2,NULL,2001-02-03,2001-02-03 00:00:00,00:00:00,\"\xE9t\xE9\"\r\n");
  // With no null text, an empty logical is written as nothing between the commas.
  layout.null_text.clear();
  EXPECT_EQ(
      Csv(dir, {{"1", "1", "1", "Unknown", "01/01/2000", "01/01/2000", "1:00", "x"}}, layout).csv,
      "1,1,1,,2000-01-01,2000-01-01 00:00:00,01:00:00,\"x\"\r\n");
}

TEST(SourceCsv, AValueThatDoesNotConvertOrAShortRowStopsTheWrite) {
  test::TempDir dir;
  const std::vector<std::string> good = {"1",          "1",          "1",    "1",
                                         "01/01/2000", "01/01/2000", "1:00", "x"};
  struct Case {
    std::size_t column;
    const char* text;
    const char* why;
  };
  // The bad row follows one good row, so it is row 2; the message names the field and the value.
  const Case cases[] = {
      {0, "12x", "Row 2, field n: '12x' is not a valid integer"},
      {4, "31/02/2000", "Row 2, field day: '31/02/2000' is not a valid date"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> bad = good;
    bad[c.column] = c.text;
    try {
      Csv(dir, {good, bad}, {});
      ADD_FAILURE() << c.why;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.why);
    }
  }
  // A row of only two values throws ListIndexError.
  EXPECT_THROW(Csv(dir, {good, {"1", "2"}}, {}), ListIndexError);
}

}  // namespace
}  // namespace qz
