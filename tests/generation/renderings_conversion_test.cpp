/*
 * Table tests for the text conversions: Roman numerals, fractions, numbers in words, card number
 * checks, large random numbers, binary and hex text, and logical lists read from the settings
 * store. Inputs out of range must throw GenerationError, and the tests match its message word for
 * word. The large-number test seeds its own RandomSource, and the logical lists test uses a
 * temporary settings file, so no test depends on another.
 */
#include <gtest/gtest.h>

#include "generation/creditc.h"
#include "generation/frac_conv.h"
#include "generation/generation_error.h"
#include "generation/large_no.h"
#include "generation/logical_lists.h"
#include "generation/num2words.h"
#include "generation/radix_generators.h"
#include "generation/romans.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Covers the subtractive pairs (IV, IX, XL, CM, XC) and the upper end, 3999.
TEST(ToRoman, Table) {
  struct Case {
    long long n;
    const char* roman;
  };
  for (auto c : {Case{1, "I"}, Case{4, "IV"}, Case{9, "IX"}, Case{14, "XIV"}, Case{40, "XL"},
                 Case{1994, "MCMXCIV"}, Case{2024, "MMXXIV"}, Case{3999, "MMMCMXCIX"}})
    EXPECT_EQ(ToRoman(c.n), c.roman) << c.n;
}

// 0, 4000 and negative numbers all throw, and the message embeds the number as given.
TEST(ToRoman, OutsideTheRangeFailsWithItsMessage) {
  for (long long n : {0LL, 4000LL, -3LL}) {
    try {
      ToRoman(n);
      FAIL() << n;
    } catch (const GenerationError& e) {
      EXPECT_EQ(std::string(e.what()), "Error convert " + std::to_string(n) + " to roman value");
    }
  }
}

TEST(ToFraction, Table) {
  struct Case {
    double x;
    const char* text;
  };
  // 0.00001 comes out as "0/1". Values as large as 1e12 or 3000000000.5 come back as "-1/-1"
  // rather than throwing.
  for (auto c : {Case{0.5, "1/2"}, Case{2, "2/1"}, Case{1.25, "5/4"}, Case{0.00001, "0/1"},
                 Case{0.3, "3/10"}, Case{12.5, "25/2"}, Case{-0.75, "-3/4"},
                 Case{-2, "-2/1"},  // a whole negative number keeps its sign
                 Case{1e12, "-1/-1"}, Case{3000000000.5, "-1/-1"}})
    EXPECT_EQ(FractionText(c.x), c.text) << c.x;
}

TEST(NumberToWords, Table) {
  struct Case {
    double x;
    const char* words;
  };
  // A tens or hundreds word with nothing below it keeps a trailing space. Cents follow as "and
  // NN/100": 1.999 gives 100/100 with no carry into the whole part, and 2.125 gives 12/100.
  for (auto c :
       {Case{1, "one"}, Case{13, "thirteen"}, Case{19, "nineteen"}, Case{20, "twenty "},
        Case{21, "twenty one"}, Case{100, "one hundred "}, Case{115, "one hundred fifteen"},
        Case{20000, "twenty thousand "}, Case{1001, "one thousand one"},
        Case{100100100.5, "one hundred million one hundred thousand one hundred and 50/100"},
        Case{1.999, "one and 100/100"}, Case{2.125, "two and 12/100"},
        Case{4294967295.99,
             "four billion two hundred ninety four million nine hundred sixty seven "
             "thousand two hundred ninety five and 99/100"}})
    EXPECT_EQ(NumberToWords(c.x), c.words) << c.x;
}

TEST(NumberToWords, ZeroNegativesAndTooLargeFail) {
  struct Case {
    double x;
    const char* message;
  };
  // The accepted range is 1..4294967295.99. Each message starts with the input as it prints.
  for (auto c : {Case{0, "0 Invalid number range 1..4294967295.99"},
                 Case{-5.5, "-5.5 Invalid number range 1..4294967295.99"},
                 Case{0.5, "0.5 Invalid number range 1..4294967295.99"},
                 Case{5000000000, "5000000000 Invalid number range 1..4294967295.99"}}) {
    try {
      NumberToWords(c.x);
      FAIL() << c.x;
    } catch (const GenerationError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(CardCheck, VerdictsAndMessages) {
  struct Case {
    const char* number;
    bool valid;
    const char* message;
  };
  for (auto c : {
           // An empty number counts as valid with an empty message. Spaces and hyphens inside a
           // number are skipped.
           Case{"", true, ""},
           Case{"4111 1111-1111 1111", true, "number ok: card type: Visa"},
           Case{"4111111111111112", false, "bad checksum"},
           Case{"4222222222222", true, "number ok: card type: Visa"},
           Case{"378282246310005", true, "number ok: card type: American_Express"},
           Case{"3782822463100050", false, "number length incorrect"},  // AmEx with 16 digits
           Case{"30569309025904", true, "number ok: card type: Diners_Club"},
           Case{"5555555555554444", true, "number ok: card type: MasterCard"},
           Case{"6011111111111117", true, "number ok: card type: Discover"},
           Case{"201400000000009", false, "number length incorrect"},  // enRoute: no length
           Case{"41111", false, "number length incorrect"},
           Case{"4111x", false, "Invalid Characters in Input"},
           Case{"9111111111111111", false, "Unknown Card Type "},
           Case{"41111111111111111111111111111", false, "Number is too long "},
       }) {
    CardVerdict v = CardCheck(c.number);
    EXPECT_EQ(v.valid, c.valid) << c.number;
    EXPECT_EQ(v.message, c.message) << c.number;
  }
}

TEST(LargeNo, WidthsSignsAndLeadingDigit) {
  RandomSource random;
  random.SetSeed(42);
  // Size s gives a text of 20 << s characters, from 20 up to 640. Sign 0 gives only unsigned
  // texts, 1 gives only a leading minus, and 2 gives both. The first character is never '0', and
  // size 6 is refused with a throw.
  for (int size = 0; size <= 5; ++size) {
    for (int sign = 0; sign <= 2; ++sign) {
      TLargeNo number(size, sign, random);
      bool saw_minus = false, saw_plus = false;
      for (int i = 0; i < 40; ++i) {
        number.Randomise();
        std::string text(number.Text());
        ASSERT_EQ(text.size(), static_cast<std::size_t>(20 << size));
        EXPECT_NE(text[0], '0');
        EXPECT_EQ(text.find_first_not_of("0123456789", 1), std::string::npos) << text;
        (text[0] == '-' ? saw_minus : saw_plus) = true;
        // Clears the number before the next Randomise in the loop.
        number.Clear();
      }
      EXPECT_EQ(saw_minus, sign != 0);
      EXPECT_EQ(saw_plus, sign != 1);
    }
  }
  EXPECT_THROW(TLargeNo(6, 0, random), GenerationError);
}

// HexText pads to the width given, and HexToInt64 accepts either case. An empty text or a non-hex
// digit throws.
TEST(RadixText, BinaryAndHex) {
  EXPECT_EQ(BinaryText(0), "0");
  EXPECT_EQ(BinaryText(5), "101");
  EXPECT_EQ(HexText(254), "FE");
  EXPECT_EQ(HexText(10, 4), "000A");
  EXPECT_EQ(HexToInt64("7FFFFFFF"), 2147483647);
  EXPECT_EQ(HexToInt64("fe"), 254);
  EXPECT_THROW(HexToInt64("G1"), GenerationError);
  EXPECT_THROW(HexToInt64(""), GenerationError);
}

// With no entries in the store the defaults come back. Count gives the highest numbered key to
// read, a missing key is skipped, and spaces inside an entry are kept.
TEST(LogicalLists, FromTheSettingsWithDefaults) {
  test::TempDir dir;
  SettingsStore store(dir.File("s.conf"));
  EXPECT_EQ(ReadLogicalLists(store), DefaultLogicalLists());
  EXPECT_EQ(DefaultLogicalLists().front(), "True,False");
  const std::string kLogicalListsKey = "Software\\Bellvane\\Quintara\\Settings\\Logical";
  store.WriteInteger(kLogicalListsKey, "Count", 3);
  store.WriteText(kLogicalListsKey, "1", "Yes,No,Maybe");
  store.WriteText(kLogicalListsKey, "3", "Ja, Nein");  // "2" missing: skipped
  EXPECT_EQ(ReadLogicalLists(store), (std::vector<std::string>{"Yes,No,Maybe", "Ja, Nein"}));
}

}  // namespace
}  // namespace qz
