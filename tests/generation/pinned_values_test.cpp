// Long seeded runs of every optimised generator path, checked value by value against the
// rules worked out again in this file (the random sequence, the draws, the orderings; the
// renderers are the ones tested against their own tables). The first values stay in the
// clear, and a hash over the whole run guards work on speed; when it fails the message names
// the first value that differs from the rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generation/date_format.h"
#include "generation/value_generator.h"
#include "support/rule_values.h"

namespace qz {
namespace {

// One pinned case: the generator type, the format rule it is given and the seed. The five readable
// values let a failure be checked by eye, and the hash covers the whole run.
struct PinnedCase {
  const char* label;
  TSelectTypez type;
  FormatRule rule;
  std::uint32_t seed;
  const char* first;   // the first five values, joined by " | "
  std::uint64_t hash;  // FNV-1a over the first kRun values, each followed by a newline
};

// Each case draws this many values. The hash always spans all of them, while the comparison with
// the rule stops at the first value that differs.
constexpr int kRun = 200000;

// Folds each byte into the 64-bit FNV-1a state (xor, then multiply by the FNV prime, wrapping
// modulo 2^64) and then a newline. The newline keeps value boundaries in the hash, so "ab","c" and
// "a","bc" hash differently.
void HashInto(std::uint64_t& h, const std::string& text) {
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  h = (h ^ '\n') * 0x100000001b3ull;
}

// clang-format off
const PinnedCase kCases[] = {
    {"long integer sequence", TSelectTypez::LongInteger,
     {"Long Integer", "Sequ0", "1", "2147483646", "LH"}, 1,
     "1 | 2 | 3 | 4 | 5",
     0xfda0bf25595e548full},
    {"integers positive spread", TSelectTypez::Integers,
     {"Integer", "Rand2", "0", "32767", ""}, 7,
     "7197 | 27493 | 8249 | 22771 | 2098",
     0xc20fef9095ee4bc5ull},
    {"integers mixed spread", TSelectTypez::Integers,
     {"Integer", "Rand", "-5000", "90000", ""}, 8,
     "57685 | 67627 | 75065 | 33040 | 60041",
     0xeab9463e7f02b4beull},
    {"number two places", TSelectTypez::Number,
     {"0.00", "Rand", "0", "99999.99", ""}, 11,
     "34517.15 | 61789.96 | 65897.78 | 59283.47 | 96001.63",
     0x24831fcfaa0fd5ddull},
    {"number signed, grouped, three places", TSelectTypez::Number,
     {"#,##0.000", "Rand", "-1500.25", "1234.5678", ""}, 12,
     "-471.561 | 1,123.288 | -1,343.249 | -309.391 | -1,464.173",
     0x38fae68695a65721ull},
    {"number sections", TSelectTypez::Number,
     {"0.0;(0.0);\"zero\"", "Rand", "-3.5", "2.75", ""}, 13,
     "(1.6) | (2.1) | (1.1) | (2.7) | (3.7)",
     0x843aff4977d72286ull},
    {"number sequence", TSelectTypez::Number,
     {"0.00", "Sequ", "-2.5", "100000.5", "HL"}, 14,
     "100000.50 | 99999.50 | 99998.50 | 99997.50 | 99996.50",
     0xf727d87c017e4683ull},
    {"scientific", TSelectTypez::Scientific,
     {"0.00E+00", "Rand", "0.001", "98765.4321", ""}, 15,
     "4.65E+04 | 9.72E+04 | 2.51E+04 | 9.53E+04 | 1.72E+04",
     0xd6f26530a04ad4c1ull},
    {"currencies", TSelectTypez::Currencies,
     {"$#,##0.00", "Rand", "0", "100000", ""}, 16,
     "$50,207.00 | $32,556.00 | $65,265.00 | $80,835.00 | $22,720.00",
     0xed7bc0d6adfd8e3cull},
    {"dates random", TSelectTypez::Dates,
     {"dd/mm/yyyy", "Rand", "01/01/1950", "31/12/2025", ""}, 21,
     "31/01/2000 | 15/07/1984 | 12/07/1952 | 29/08/2001 | 14/02/1999",
     0x119f0cc05f4b0f3dull},
    {"dates names", TSelectTypez::Dates,
     {"dddd d mmmm yy 'week' ddd mmm", "Rand", "1/1/1600", "31/12/2400", ""}, 22,
     "Saturday 23 December 52 week Sat Dec | Monday 23 July 27 week Mon Jul | Saturday 10 March 00 week Sat Mar | Wednesday 22 October 00 week Wed Oct | Friday 1 February 36 week Fri Feb",
     0xa00a001722f8187ull},
    {"dates sequence", TSelectTypez::Dates,
     {"yyyy-mm-dd", "Sequ", "1999/12/25", "2000/03/05", "LH"}, 23,
     "1999-12-25 | 1999-12-26 | 1999-12-27 | 1999-12-28 | 1999-12-29",
     0x92fe947d4f1dc6daull},
    {"date-times random", TSelectTypez::DateTimes,
     {"dd/mm/yyyy hh:nn:ss", "Rand", "01/01/1950 06:30:00", "31/12/2025 18:45:10", ""}, 24,
     "28/03/2007 18:03:34 | 25/05/1954 17:24:50 | 11/01/2014 08:57:25 | 16/01/1992 09:06:10 | 03/10/1999 08:40:42",
     0x7119c86f084f6b24ull},
    {"times random", TSelectTypez::Times,
     {"h:nn:ss am/pm", "Rand", "1:15:00 am", "11:59:59 pm", ""}, 25,
     "7:05:47 pm | 6:50:13 pm | 10:20:02 am | 11:06:50 pm | 6:44:11 am",
     0xae0ca6ac4ea85d0eull},
    {"mixed multi", TSelectTypez::Mixed,
     {"Multi", "0", "aeilnorst", "1|9", ""}, 31,
     "trnlornra7 | ittoiostt8 | ittslooes6 | eorlatras7 | eeornrtls1",
     0x669ad36b9de568f4ull},
    {"mixed multi wide", TSelectTypez::Mixed,
     {"Multi", "0", "ABCDEFGHIJKLMNOPQR", "10|99", ""}, 32,
     "AKOIAGFQBHLJMPJEGG57 | CGOJMJMINFNPGBOFIC99 | APDKDFQIOINQFHPDRR94 | BJKAQPRJNGKNGOCRBI87 | NJHEPBEIHRNQQOLMGR15",
     0x8370078b671874c9ull},
    {"mixed multi numbers first", TSelectTypez::Mixed,
     {"Multi", "1", "XQ", "1000|9999", ""}, 33,
     "2316XX | 1238QX | 2355XX | 2353XX | 8675XX",
     0xcab619584464a378ull},
    {"mixed multi long pool", TSelectTypez::Mixed,
     {"Multi", "0", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopq", "5|7", ""}, 34,
     "fsLUd1pzo6I5uwaOspUj1R5Geoalsnnbka3PldEjrxqJ8bS5ZUVC1kD2Bm6mHBYt0Mdkg5B1mpCzOmn7 | c2x8UQoL5rUlo7juiUcohmOZQlErZ9ByT7eOpdVMPhddEfzlhfc8wwhAEjeDv26AmTdhaP1hMce1e8f7 | VUnuDe60itGGHMqPCKtbgTjAS9dHzdku7UABSo8tLkaEgQ5SKpFatrCfjtotSlAa4oa8OxjxPNc1qoL6 | KkaajoHlfTqNrlB3Upsmy2L1HGCj4YPWehmrkTbPpmJmlsXampYfOyfjWeEhIsb3ZJQaKgQpcOI4wLN7 | mGKkkS1j2hmTqmn9zgF9iaqopMqBbjiyjgKcXlSiKAlm8VkrhDQeeugzqed8qDFbVtbVkqByngpbePm7",
     0x72899fa43b5bafdfull},
    {"mixed random", TSelectTypez::Mixed,
     {"0.00", "Rand", "0", "5000", ""}, 35,
     "492.17 | 3323.68 | 4137.16 | 1988.11 | 153.15",
     0xe382bcf6a6995b5bull},
    {"logical random", TSelectTypez::Logical,
     {"True,False", "Rand", "", "", ""}, 41,
     "True | True | False | True | False",
     0x5b3a560b0be7e364ull},
    {"logical sequence", TSelectTypez::Logical,
     {"Y,N,Maybe", "Sequ", "", "", "HL"}, 42,
     "Maybe | N | Y | Maybe | N",
     0x95ebda572389e8cbull},
};
// clang-format on

TEST(PinnedValues, EveryOptimisedPathFollowsItsRuleForASeed) {
  // A single FormatSet serves every case. It is handed both to the generator's context and to
  // RuleValuesOf, so both sides render with the same formats.
  FormatSet formats;
  for (const auto& c : kCases) {
    // Tags every failure raised in this iteration with the case label.
    SCOPED_TRACE(c.label);
    // Each case gets a fresh source seeded with its own seed, so no case depends on the draws of
    // an earlier one.
    RandomSource random;
    random.SetSeed(c.seed);
    // The date order is held fixed, so the dates cases render the same way on every run.
    DateOrder date_order = DateOrder::MonthDayYear;
    GenerationContext ctx{random, formats, date_order};
    // A null generator means the registry has nothing for this type, and ASSERT ends the test
    // there.
    auto gen = TheGeneratorRegistry().Create(c.type, ctx);
    ASSERT_NE(gen, nullptr);
    ASSERT_TRUE(gen->Begin(c.rule, kRun));
    // Built from the same type, rule and formats as the generator. A false result means no
    // reference rule exists for this case.
    test::RuleValues rule = test::RuleValuesOf(c.type, c.rule, formats);
    ASSERT_TRUE(rule) << "no rule written out for this case";
    // The reference random is seeded like the generator's source but steps on its own. Equal
    // values therefore show that the optimised path makes the same draws in the same order.
    test::ReferenceRandom reference{c.seed};
    std::string first, value, differs;
    // The 64-bit FNV-1a offset basis.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < kRun; ++i) {
      gen->Next(value);
      // Joins the first five values in the same " | " form as the case's first field.
      if (i < 5) first += (i ? " | " : "") + value;
      HashInto(hash, value);
      // After the first mismatch the reference is no longer called, because it would be out of
      // step from then on. Only the first difference is reported, while hashing goes on to the end
      // of the run.
      if (differs.empty()) {
        std::string expected = rule(reference);
        // The message counts values from 1.
        if (value != expected)
          differs = "value " + std::to_string(i + 1) + " is \"" + value + "\", the rule gives \"" +
                    expected + "\"";
      }
    }
    EXPECT_EQ(differs, "");
    EXPECT_EQ(first, c.first);
    // Prints the actual hash in the literal form used in kCases. The suffix tells a changed hash
    // whose values all still follow the rule apart from one where a value broke it.
    EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << "ull"
                            << (differs.empty() ? "; every value follows the rule"
                                                : "; " + differs);
  }
}

}  // namespace
}  // namespace qz
