/*
 * Drives each radix and number-format dialog the way a user would. It builds the dialog from a
 * FormatDialogRequest with a ScriptedPrompter, finds child widgets by object name, sets values,
 * presses OK and compares Result() with ExpectRule. A refusal is read back from the prompter's
 * last message, and Result() is left empty. ExpectRoundTrip opens a dialog on an existing rule and
 * accepts it untouched, so the controls must restore every field and the expected width, with no
 * message shown.
 */
#include "generation/forms/radix_format_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "generation/forms/number_render_dialogs.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

using test::ExpectRule;
using test::Find;

// Width is preset to "7" on every request, so each different expected width checked below ("8",
// "31", "1") shows the dialog writes its own width instead of passing the request's through.
FormatDialogRequest Request(TSelectTypez type, FormatRule rule = {}) {
  FormatDialogRequest r;
  r.type = type;
  r.rule = std::move(rule);
  r.width = "7";
  return r;
}

// Opens the dialog on a rule and presses OK: the rule comes back unchanged.
template <typename D>
void ExpectRoundTrip(TSelectTypez type, const FormatRule& rule, const std::string& width) {
  ScriptedPrompter prompter;
  D d(Request(type, rule), prompter);
  d.accept();
  ExpectRule(d.Result(), rule, width);
  EXPECT_TRUE(prompter.shown.empty()) << prompter.LastText();
}

// 254 and 257 are FE and 101 in hexadecimal; the label, the summary and the stored bounds all use
// the hex text. The round trip then restores a high-to-low rule whose start exceeds its stop.
TEST(THexFormatz, SequentialWritesHexadecimalBounds) {
  ScriptedPrompter prompter;
  THexFormatz d(Request(TSelectTypez::Hexdecimals), prompter);
  Find<QRadioButton>(&d, "SequentialRadio")->click();
  Find<QDoubleSpinBox>(&d, "StartSpin")->setValue(254);
  Find<QDoubleSpinBox>(&d, "StopSpin")->setValue(257);
  EXPECT_EQ(Find<QLabel>(&d, "StartText")->text(), "FE");
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "FE To 101");
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"Hexdecimals", "Sequ", "FE", "101", "LH"}, "8");
  ExpectRoundTrip<THexFormatz>(TSelectTypez::Hexdecimals,
                               {"Hexdecimals", "Sequ", "101", "FE", "HL"}, "8");
}

// Both bounds are hex 10, which is 16 in decimal; with HL order the start must exceed the stop,
// and the refusal quotes the values in decimal, not as typed.
TEST(THexFormatz, RefusalsInDecimal) {
  ScriptedPrompter prompter;
  THexFormatz d(Request(TSelectTypez::Hexdecimals, {"Hexdecimals", "Sequ", "10", "10", "HL"}),
                prompter);
  d.accept();
  EXPECT_FALSE(d.Result());
  EXPECT_EQ(prompter.LastText(), "16 is less than or equal to 16");
}

// Random disables the start spin and falls back to 1..2147483647; 2147483647 is 31 ones in binary,
// hence width 31. In the round trip 2..5 reads "10 To 101", with width 3 from the three digits of
// 101. A HL rule with 2 below 5 is refused.
TEST(TBinaryFormatz, RandomAndSequentialRules) {
  ScriptedPrompter prompter;
  TBinaryFormatz d(Request(TSelectTypez::Binary), prompter);
  Find<QRadioButton>(&d, "RandomRadio")->click();
  EXPECT_FALSE(Find<QDoubleSpinBox>(&d, "StartSpin")->isEnabled());
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"0 To 2147483647", "Rand", "1", "2147483647", ""}, "31");
  ExpectRoundTrip<TBinaryFormatz>(TSelectTypez::Binary, {"10 To 101", "Sequ", "2", "5", "LH"}, "3");
  ScriptedPrompter p2;
  TBinaryFormatz bad(Request(TSelectTypez::Binary, {"", "Sequ", "2", "5", "HL"}), p2);
  bad.accept();
  EXPECT_EQ(p2.LastText(), "2 is less than or equal to 5");
}

// The start-with box stays disabled until Sequential is chosen; start-with-one writes the kind
// INRBit and the summary "1 To 0", while the random bit rule round-trips as RandBit.
TEST(TBitFormatz, StartWithOneAndRandom) {
  ScriptedPrompter prompter;
  TBitFormatz d(Request(TSelectTypez::Bits), prompter);
  EXPECT_FALSE(Find<QWidget>(&d, "StartWithBox")->isEnabled());
  Find<QRadioButton>(&d, "SequentialRadio")->click();
  Find<QRadioButton>(&d, "StartOneRadio")->click();
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "1 To 0");
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"1 To 0", "INRBit", "1", "0", ""}, "1");
  ExpectRoundTrip<TBitFormatz>(TSelectTypez::Bits, {"0 To 1", "RandBit", "1", "0", ""}, "1");
}

// 9..12 with High-Low is stored with its bounds swapped, 12 then 9, and summarised in Roman
// numerals. A random rule with equal bounds, 7 and 7, is refused.
TEST(TRoman, SwapsAndRefuses) {
  ScriptedPrompter prompter;
  TRoman d(Request(TSelectTypez::Roman), prompter);
  Find<QRadioButton>(&d, "SequentialRadio")->click();
  Find<QDoubleSpinBox>(&d, "StartSpin")->setValue(9);
  Find<QDoubleSpinBox>(&d, "StopSpin")->setValue(12);
  Find<QRadioButton>(&d, "HighLowRadio")->click();
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "XII to IX");
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"XII to IX", "Sequ", "12", "9", "HL"}, "9");
  ScriptedPrompter p2;
  TRoman bad(Request(TSelectTypez::Roman, {"", "Rand", "7", "7", ""}), p2);
  bad.accept();
  EXPECT_EQ(p2.LastText(), "From value is greater than or equal to To value");
}

// Sequential bounds are stored as decimals and shown as fractions, 2.5 as 5/2. Each Case below is
// refused with its own message: equal bounds in LH order, and a start below its stop in HL order.
TEST(TFraction, SummaryAndRefusals) {
  ScriptedPrompter prompter;
  TFraction d(Request(TSelectTypez::Fraction), prompter);
  Find<QRadioButton>(&d, "RandomRadio")->click();
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "1/1  to 9999999/1");
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"1/1  to 9999999/1", "Rand", "1", "9999999", ""}, "17");
  ExpectRoundTrip<TFraction>(TSelectTypez::Fraction, {"5/2  to 1/2", "Sequ", "2.5", "0.5", "HL"},
                             "11");
  struct Case {
    FormatRule rule;
    const char* message;
  };
  for (const auto& c :
       {Case{{"", "Sequ", "2.5", "2.5", "LH"},
             "Start value is greater than or equal to Stop value"},
        Case{{"", "Sequ", "2", "3", "HL"}, "Start value is less than or equal to Stop value"}}) {
    ScriptedPrompter p;
    TFraction bad(Request(TSelectTypez::Fraction, c.rule), p);
    bad.accept();
    EXPECT_FALSE(bad.Result());
    EXPECT_EQ(p.LastText(), c.message);
  }
}

// OK stays disabled until a card type is picked; Amex with the name box ticked writes kind "11"
// and width 33, and sets the result id to "C".
TEST(TCreditCard, WritesTheIdCAndTheCardDigits) {
  ScriptedPrompter prompter;
  TCreditCard d(Request(TSelectTypez::Credit), prompter);
  EXPECT_FALSE(Find<QPushButton>(&d, "OkButton")->isEnabled());
  Find<QRadioButton>(&d, "AmexRadio")->click();
  Find<QCheckBox>(&d, "NameCheck")->setChecked(true);
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"Credit", "11", "", "", ""}, "33");
  EXPECT_EQ(d.Result()->id, "C");
  ExpectRoundTrip<TCreditCard>(TSelectTypez::Credit, {"Credit", "60", "", "", ""}, "16");
}

// Width 20 is the default and OK waits for a sign choice; choosing 320 shows the memory notice at
// once, and Minus with 320 writes "4" and "1".
TEST(TLargeNo, WarnsForWideNumbersAndNeedsASign) {
  ScriptedPrompter prompter;
  forms::TLargeNo d(Request(TSelectTypez::LargeNo), prompter);
  EXPECT_TRUE(Find<QRadioButton>(&d, "Width20Radio")->isChecked());
  EXPECT_FALSE(Find<QPushButton>(&d, "OkButton")->isEnabled());
  Find<QRadioButton>(&d, "Width320Radio")->click();
  EXPECT_EQ(prompter.LastText(),
            "FYI: 320 && 640 character Large Numbers.\r\n\r\nWill consume large amounts of "
            "memory,\r\nespecially when mixed with other data within the Buildgrid!");
  Find<QRadioButton>(&d, "MinusRadio")->click();
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"LargeNo", "4", "1", "", ""}, "320");
  ExpectRoundTrip<forms::TLargeNo>(TSelectTypez::LargeNo, {"LargeNo", "0", "2", "", ""}, "20");
}

// Start 100 and stop 20000 preview as words. The random round trip keeps fractional bounds and
// width 120. WordsWidth gives 25 for 99.9, 40 for 999 and 100 for 1000000.
TEST(TNumbToWordForm, PreviewWidthAndRefusal) {
  ScriptedPrompter prompter;
  TNumbToWordForm d(Request(TSelectTypez::Numb2Word), prompter);
  Find<QRadioButton>(&d, "SequentialRadio")->click();
  Find<QDoubleSpinBox>(&d, "StartSpin")->setValue(100);
  Find<QDoubleSpinBox>(&d, "StopSpin")->setValue(20000);
  EXPECT_EQ(Find<QPlainTextEdit>(&d, "Preview")->toPlainText(),
            "one hundred \nto\ntwenty thousand ");
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"Numb2Word", "Sequ", "100", "20000", "LH"}, "80");
  ExpectRoundTrip<TNumbToWordForm>(TSelectTypez::Numb2Word,
                                   {"Numb2Word", "Rand", "1.5", "4294967295.99", ""}, "120");
  ScriptedPrompter p2;
  TNumbToWordForm bad(Request(TSelectTypez::Numb2Word, {"", "Sequ", "3", "7.25", "HL"}), p2);
  bad.accept();
  EXPECT_EQ(p2.LastText(), "3 is less than or equal to 7.25");
  EXPECT_EQ(WordsWidth(99.9), 25);
  EXPECT_EQ(WordsWidth(999), 40);
  EXPECT_EQ(WordsWidth(1000000), 100);
}

}  // namespace
}  // namespace qz
