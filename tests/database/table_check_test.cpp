// The table check's results and messages, and the pairing of source values with fields.
#include "database/table_check.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "profile/automation_source.h"

namespace qz {
namespace {

using F = FieldClass;

TEST(TableCheck, TypeNamesOfTheTypeLine) {
  // Only the type names "Dates" and "Integers" must come out of the framed line. A line built by
  // DataFileTypeLine with a tab separator must read back to the names it was given, and the last
  // line must give none.
  EXPECT_EQ(SourceTypeNames("SVK2AHDates\tIntegers@14EVK2AH"),
            (std::vector<std::string>{"Dates", "Integers"}));
  EXPECT_EQ(SourceTypeNames(DataFileTypeLine({"Logical", "Mixed", "Number"}, "\t")),
            (std::vector<std::string>{"Logical", "Mixed", "Number"}));
  EXPECT_TRUE(SourceTypeNames("SVK2AH@0EVK2AH").empty());
}

TEST(TableCheck, ReadOnlyAndDatalessFieldsTakeNoValue) {
  // The third member marks a field writable. TakingFields returns the indexes of writable fields
  // whose class holds data: id is read-only, and Blob and GUID take no value, which leaves 1 and
  // 3.
  std::vector<PumpField> fields = {{"id", F::Integer, false},
                                   {"name", F::String, true},
                                   {"pic", F::Blob, true},
                                   {"n", F::Largeint, true},
                                   {"g", F::GUID, true}};
  EXPECT_EQ(TakingFields(fields), (std::vector<std::size_t>{1, 3}));
  // A field object marked Skip takes no value either, writable or not.
  fields[3].skip = true;
  EXPECT_EQ(TakingFields(fields), (std::vector<std::size_t>{1}));
  const std::vector<std::string> names = {"Mixed"};
  ScriptedPrompter prompter;
  // One source name pairs with the one remaining taking field, so the check ignores the other four
  // fields.
  EXPECT_EQ(CheckTableAgainstSource(names, fields, "t", prompter), TableCheck::Ok);
}

TEST(TableCheck, ResultsAndMessages) {
  // id is read-only, so the source names pair with day (Date) and qty (Integer) only.
  const std::vector<PumpField> fields = {
      {"id", F::Integer, false}, {"day", F::Date, true}, {"qty", F::Integer, true}};
  struct Case {
    std::vector<std::string> names;
    std::vector<PumpField> fields;
    TableCheck expected;
    std::vector<std::string> messages;
  } cases[] = {
      {{"Dates", "Integers"}, fields, TableCheck::Ok, {}},
      {{"Dates", "Integers", "Mixed"}, fields, TableCheck::Count, {}},
      {{"Times", "Logical"},
       fields,
       TableCheck::Mismatch,
       {"A mis-matched datatype of Times was found in the automation source when compared to "
        "adDate in orders",
        "A mis-matched datatype of Logical was found in the automation source when compared to "
        "adInteger in orders"}},
      {{"Dates"}, {{"pic", F::Blob, true}}, TableCheck::Internal, {}},
      {{"Dates"}, {}, TableCheck::NilFields, {}},
  };
  // A new prompter per case keeps each case's messages and beeps separate; every mismatch shows
  // one message and gives one beep.
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    EXPECT_EQ(CheckTableAgainstSource(c.names, c.fields, "orders", prompter), c.expected);
    std::vector<std::string> shown;
    for (const auto& s : prompter.shown) shown.push_back(s.text);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(prompter.beeps, static_cast<int>(c.messages.size()));
  }
  // Each failing result has a fixed message.
  EXPECT_STREQ(TableCheckMessage(TableCheck::Count), "Count error.");
  EXPECT_STREQ(TableCheckMessage(TableCheck::Mismatch), "Mismatched Datatypes.");
  EXPECT_STREQ(TableCheckMessage(TableCheck::Internal), "Internal error.");
  EXPECT_STREQ(TableCheckMessage(TableCheck::NilFields), "Nil Fieldtype error.");
}

TEST(TableCheck, FewerNamesThanFieldsIsAListIndexError) {
  ScriptedPrompter prompter;
  // Fewer names than taking fields throws ListIndexError, whereas more names than fields returns
  // Count.
  EXPECT_THROW(CheckTableAgainstSource({"Dates"}, {{"a", F::Date}, {"b", F::Date}}, "t", prompter),
               ListIndexError);
}

}  // namespace
}  // namespace qz
