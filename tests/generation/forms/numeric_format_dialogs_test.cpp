/*
 * Tests the dialogs for integers, for the number types (Currencies, FloatPoint, Number) and for
 * scientific values. Each test builds a dialog from a Request and drives its widgets by object
 * name. It then checks the written rule and width with ExpectCells, or the single warning a
 * refused OK leaves in the prompter. The file's Generate passes a written rule through
 * TheGeneratorRegistry to check the values it produces. Integer dialogs take only a request and a
 * prompter, while the number and scientific dialogs also take a FormatSet whose patterns and
 * separators they use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>

#include "generation/forms/decimal_spin_edit.h"
#include "generation/forms/format_dialog_registry.h"
#include "generation/forms/integer_format_dialog.h"
#include "generation/forms/number_format_dialog.h"
#include "generation/forms/scientific_format_dialog.h"
#include "generation/value_generator.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

using test::Find;

// The default id "G1" is a plain row; the database test passes "O4" instead.
FormatDialogRequest Request(TSelectTypez type, FormatRule rule, std::string id = "G1") {
  FormatDialogRequest r;
  r.type = type;
  r.id = std::move(id);
  r.rule = std::move(rule);
  return r;
}

void ExpectCells(const std::optional<FormatDialogResult>& r, const FormatRule& rule,
                 const std::string& width) {
  // A fatal failure inside ExpectRule, such as an empty result, stops here before r is
  // dereferenced; the dialogs here must never write an id.
  ASSERT_NO_FATAL_FAILURE(test::ExpectRule(r, rule, width));
  EXPECT_FALSE(r->id.has_value());
}

// All six numeric types must have a registered dialog runner.
TEST(FormatDialogRegistry, NumericTypesOpenTheirDialogs) {
  for (auto t : {TSelectTypez::Integers, TSelectTypez::LongInteger, TSelectTypez::Currencies,
                 TSelectTypez::FloatPoint, TSelectTypez::Number, TSelectTypez::Scientific})
    EXPECT_NE(FindFormatDialog(t), nullptr) << static_cast<int>(t);
}

// ---- Integers

TEST(IntegerDialog, NewRowChoosesTypeValuesAndOrdering) {
  ScriptedPrompter prompter;
  TIntegerFormatz d(Request(TSelectTypez::Integers, {}), prompter);
  auto* ok = Find<QPushButton>(d, "OkButton");
  auto* start = Find<QSpinBox>(d, "StartEdit");
  auto* stop = Find<QSpinBox>(d, "StopEdit");
  // A new row opens at 1 to 1 in Random with mixed values, with no ordering, and with the unlock
  // box disabled because the id is a plain one.
  EXPECT_EQ(start->value(), 1);
  EXPECT_EQ(stop->value(), 1);
  EXPECT_TRUE(Find<QRadioButton>(d, "RangeRandom")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(d, "ValuesMixed")->isChecked());
  EXPECT_FALSE(Find<QGroupBox>(d, "OrderGroup")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(d, "UnlockType")->isEnabled());
  EXPECT_FALSE(ok->isEnabled());  // no integer type yet

  Find<QRadioButton>(d, "TypeShortInteger")->click();
  // Short Integer loads its full range, -128 to 127.
  EXPECT_EQ(start->value(), -128);
  EXPECT_EQ(stop->value(), 127);
  EXPECT_EQ(Find<QLineEdit>(d, "Summary")->text(), "-128 To 127");
  // A negative Start is drawn in red.
  EXPECT_EQ(start->palette().color(QPalette::Text), QColor(Qt::red));  // negative
  EXPECT_TRUE(ok->isEnabled());
  Find<QRadioButton>(d, "ValuesPositive")->click();
  // Positive values narrow the range to 0 to 127, so Start is clamped to 0 and is no longer red.
  EXPECT_EQ(start->minimum(), 0);
  EXPECT_EQ(stop->maximum(), 127);
  EXPECT_EQ(start->value(), 0);
  EXPECT_NE(start->palette().color(QPalette::Text), QColor(Qt::red));

  Find<QRadioButton>(d, "RangeSequential")->click();
  EXPECT_TRUE(Find<QRadioButton>(d, "OrderLowHigh")->isChecked());
  Find<QRadioButton>(d, "OrderHighLow")->click();  // swaps so that Start >= Stop
  EXPECT_EQ(start->value(), 127);
  EXPECT_EQ(stop->value(), 0);
  ok->click();
  ExpectCells(d.Result(), {"Short Integer", "Sequ2", "127", "0", "HL"}, "4");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST(IntegerDialog, RandomClearsTheOrderingAndByteForcesMixed) {
  ScriptedPrompter prompter;
  TIntegerFormatz d(Request(TSelectTypez::LongInteger, {"Long Integer", "Sequ1", "-5", "-1", "LH"}),
                    prompter);
  // The negative values of the reopened rule select Negative, and its "LH" selects Low to High.
  EXPECT_TRUE(Find<QRadioButton>(d, "ValuesNegative")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(d, "OrderLowHigh")->isChecked());
  // Random clears the ordering and disables its group.
  Find<QRadioButton>(d, "RangeRandom")->click();
  EXPECT_FALSE(Find<QRadioButton>(d, "OrderLowHigh")->isChecked());
  EXPECT_FALSE(Find<QGroupBox>(d, "OrderGroup")->isEnabled());
  // Word forces mixed values and disables the values group, loading 0 to 65535, whose five digits
  // give the width.
  Find<QRadioButton>(d, "TypeWord")->click();
  EXPECT_TRUE(Find<QRadioButton>(d, "ValuesMixed")->isChecked());
  EXPECT_FALSE(Find<QGroupBox>(d, "ValuesGroup")->isEnabled());
  Find<QPushButton>(d, "OkButton")->click();
  ExpectCells(d.Result(), {"Word", "Rand2", "0", "65535", ""}, "5");
}

TEST(IntegerDialog, ReopenedByteSequenceStaysASequence) {
  ScriptedPrompter prompter;
  // A Byte rule with range "Rand2" and order "LH" reopens as Sequential and is written back
  // exactly as given; the test further down shows a Sequential Byte rule being written this way.
  TIntegerFormatz d(Request(TSelectTypez::Integers, {"Byte", "Rand2", "250", "255", "LH"}),
                    prompter);
  EXPECT_TRUE(Find<QRadioButton>(d, "TypeByte")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(d, "RangeSequential")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(d, "StartEdit")->value(), 250);
  EXPECT_EQ(Find<QLineEdit>(d, "Summary")->text(), "250 To 255");
  Find<QPushButton>(d, "OkButton")->click();
  ExpectCells(d.Result(), {"Byte", "Rand2", "250", "255", "LH"}, "3");
}

TEST(IntegerDialog, ValidationWarningsKeepTheDialogOpen) {
  struct Case {
    FormatRule rule;
    const char* warning;
  } cases[] = {
      {{"Integer", "Sequ0", "5", "10", "HL"}, "5 is less than or equal to 10"},
      {{"Integer", "Rand0", "10", "5", ""}, "10 is greater than or equal to 5"},
      {{"Integer", "Sequ0", "10", "5", "LH"}, "10 is greater than or equal to 5"},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    TIntegerFormatz d(Request(TSelectTypez::Integers, c.rule), prompter);
    Find<QPushButton>(d, "OkButton")->click();
    EXPECT_FALSE(d.Result().has_value());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, c.warning);
    EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
  }
}

TEST(IntegerDialog, DatabaseRowsWarnAndLockTheType) {
  ScriptedPrompter prompter;
  // The "O4" id makes the row a database row, so the unlock box is usable and the types other than
  // the current one are locked.
  TIntegerFormatz d(
      Request(TSelectTypez::Integers, {"Integer", "Rand0", "-32768", "32767", ""}, "O4"), prompter);
  auto* unlock = Find<QCheckBox>(d, "UnlockType");
  EXPECT_TRUE(unlock->isEnabled());
  EXPECT_TRUE(Find<QRadioButton>(d, "TypeInteger")->isEnabled());
  EXPECT_FALSE(Find<QRadioButton>(d, "TypeWord")->isEnabled());
  // Ticking the box unlocks the other types, and unticking it locks them again.
  unlock->click();
  EXPECT_TRUE(Find<QRadioButton>(d, "TypeWord")->isEnabled());
  unlock->click();
  EXPECT_FALSE(Find<QRadioButton>(d, "TypeWord")->isEnabled());

  QElapsedTimer waited;
  waited.start();
  // The database notice arrives after construction through the event loop, so events are processed
  // every 10 ms for up to 3 seconds until it shows up.
  while (prompter.shown.empty() && waited.elapsed() < 3000) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text,
            "Database Data Objects are Active.\r\nTake care selecting the correct Integer "
            "datatype.");
}

TEST(IntegerDialog, CancelWritesNothing) {
  ScriptedPrompter prompter;
  TIntegerFormatz d(Request(TSelectTypez::Integers, {"Integer", "Rand0", "1", "9", ""}), prompter);
  Find<QPushButton>(d, "CancelButton")->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.Result().has_value());
}

// The rule a dialog writes is one the generator turns into the expected values.
std::string Generate(TSelectTypez type, const FormatRule& rule, int n, const FormatSet& formats) {
  RandomSource random;
  // The order is fixed here, since these generators do not come from a dialog that sets it.
  DateOrder date_order = DateOrder::MonthDayYear;
  GenerationContext ctx{random, formats, date_order};
  auto gen = TheGeneratorRegistry().Create(type, ctx);
  std::string all, v;
  // A rule the generator refuses gives "no path", so the comparison shows that instead of a crash.
  if (!gen->Begin(rule, n)) return "no path";
  for (int i = 0; i < n; ++i) {
    gen->Next(v);
    // Values are joined by single spaces, with none before the first.
    all += (i ? " " : "") + v;
  }
  return all;
}

TEST(IntegerDialog, ByteSequenceFromTheDialogGenerates) {
  ScriptedPrompter prompter;
  TIntegerFormatz d(Request(TSelectTypez::Integers, {}), prompter);
  Find<QRadioButton>(d, "TypeByte")->click();
  Find<QRadioButton>(d, "RangeSequential")->click();
  Find<QSpinBox>(d, "StartEdit")->setValue(250);
  Find<QPushButton>(d, "OkButton")->click();
  ASSERT_TRUE(d.Result().has_value());
  EXPECT_EQ(d.Result()->rule.range, "Rand2");
  // A Sequential run over 250 to 255 gives six values and then wraps, so values 7 and 8 are 250
  // and 251.
  EXPECT_EQ(Generate(TSelectTypez::Integers, d.Result()->rule, 8, FormatSet{}),
            "250 251 252 253 254 255 250 251");
}

// ---- Numbers

TEST(NumberDialog, NewRuleFromTheSetsFormats) {
  FormatSet formats;
  formats.number_formats = {"#,##0.00", "0.0"};
  ScriptedPrompter prompter;
  TNumberFormatz d(Request(TSelectTypez::Currencies, {}), formats, prompter);
  auto* ok = Find<QPushButton>(d, "OkButton");
  // The first pattern of the set is selected, and no range is chosen yet.
  EXPECT_EQ(Find<QComboBox>(d, "FormatCombo")->currentText(), "#,##0.00");
  EXPECT_FALSE(Find<QRadioButton>(d, "RangeRandom")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(d, "RangeSequential")->isChecked());
  EXPECT_FALSE(ok->isEnabled());  // no Range yet
  Find<DecimalSpinEdit>(d, "StartEdit")->setValue(1.5);
  Find<DecimalSpinEdit>(d, "StopEdit")->setValue(1234.5);
  // The summary draws both values through "#,##0.00".
  EXPECT_EQ(Find<QLineEdit>(d, "Summary")->text(), "1.50 To 1,234.50");
  Find<QRadioButton>(d, "RangeRandom")->click();
  EXPECT_TRUE(ok->isEnabled());
  ok->click();
  // Start and Stop are written as plain decimals, "1.5" and "1234.5"; the width is the 8
  // characters of "1,234.50".
  ExpectCells(d.Result(), {"#,##0.00", "Rand", "1.5", "1234.5", ""}, "8");
}

// Width fits the longest value, not the pattern's own length, so fixed width cuts nothing.
TEST(NumberDialog, WidthIsTheLongestValueOfTheRule) {
  struct Case {
    FormatRule rule;
    const char* width;
  } cases[] = {
      {{"0.00", "Rand", "-50.5", "99999.99", ""}, "8"},                   // 99999.99
      {{"$#,##0.00;($#,##0.00)", "Rand", "-20000", "100000", ""}, "12"},  // ($20,000.00)
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    TNumberFormatz d(Request(TSelectTypez::Currencies, c.rule), FormatSet{}, prompter);
    Find<QPushButton>(d, "OkButton")->click();
    ExpectCells(d.Result(), c.rule, c.width);
  }
}

TEST(NumberDialog, ReopenedRuleTakesTheRegionalSeparator) {
  FormatSet formats;
  // A set with a decimal comma and a dot for thousands.
  formats.decimal = ',';
  formats.thousands = '.';
  ScriptedPrompter prompter;
  TNumberFormatz d(Request(TSelectTypez::Number, {"0.00", "Sequ", "3.25", "1.5", "HL"}), formats,
                   prompter);
  EXPECT_TRUE(Find<QRadioButton>(d, "OrderHighLow")->isChecked());
  EXPECT_EQ(Find<DecimalSpinEdit>(d, "StartEdit")->text(), "3,25");
  EXPECT_EQ(Find<QLineEdit>(d, "Summary")->text(), "3,25 To 1,50");
  Find<QPushButton>(d, "OkButton")->click();
  // The reopened values are written back with the set's comma.
  ExpectCells(d.Result(), {"0.00", "Sequ", "3,25", "1,5", "HL"}, "4");
  // Stepping down by 1 from 3,25 gives 2,25; the next step, 1,25, would fall below Stop 1,5, so
  // the run wraps back to 3,25.
  EXPECT_EQ(Generate(TSelectTypez::Number, d.Result()->rule, 4, formats), "3,25 2,25 3,25 2,25");
}

TEST(NumberDialog, EmptyFormatTakesTheStopWidthAndOrderingSwaps) {
  ScriptedPrompter prompter;
  TNumberFormatz d(Request(TSelectTypez::FloatPoint, {"", "Rand", "100.25", "-3", ""}), FormatSet{},
                   prompter);
  // Sequential defaults to Low to High, which swaps 100.25 and -3 so that Start is the lower
  // value.
  Find<QRadioButton>(d, "RangeSequential")->click();  // "Low to High" swaps the two
  EXPECT_EQ(Find<DecimalSpinEdit>(d, "StartEdit")->value(), -3);
  Find<QPushButton>(d, "OkButton")->click();
  // With no pattern the width is the 6 characters of "100.25".
  ExpectCells(d.Result(), {"", "Sequ", "-3", "100.25", "LH"}, "6");
}

TEST(NumberDialog, ValidationWarnings) {
  struct Case {
    FormatRule rule;
    const char* warning;
  } cases[] = {
      {{"0.0", "Rand", "3", "1.5", ""}, "3 is greater than or equal to 1.5"},
      {{"0.0", "Sequ", "0.5", "2", "HL"}, "0.5 is less than or equal to 2"},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    TNumberFormatz d(Request(TSelectTypez::Number, c.rule), FormatSet{}, prompter);
    Find<QPushButton>(d, "OkButton")->click();
    EXPECT_FALSE(d.Result().has_value());
    EXPECT_EQ(prompter.LastText(), c.warning);
  }
}

// ---- Scientific

TEST(ScientificDialog, TestsThePatternAndWritesTheRule) {
  FormatSet formats;
  // These values fill the value list used to test the pattern, not the range.
  formats.scientific_formats = {"12345.678", "0.001"};
  ScriptedPrompter prompter;
  TScientificFormatz d(Request(TSelectTypez::Scientific, {}), formats, prompter);
  auto* test = Find<QLabel>(d, "TestLabel");
  EXPECT_EQ(Find<QLineEdit>(d, "FormatEdit")->text(), "0.0000000e+00");
  // The default pattern "0.0000000e+00" draws the first value, 12345.678, as 1.2345678e+04.
  EXPECT_EQ(test->text(), "1.2345678e+04");
  Find<QLineEdit>(d, "FormatEdit")->setText("0.00E+00");
  EXPECT_EQ(test->text(), "1.23E+04");
  Find<QComboBox>(d, "ValueCombo")->setCurrentIndex(1);
  // Index 1 picks the value 0.001, drawn under the edited pattern.
  EXPECT_EQ(test->text(), "1.00E-03");
  Find<DecimalSpinEdit>(d, "StartEdit")->setValue(1);
  Find<DecimalSpinEdit>(d, "StopEdit")->setValue(2);
  Find<QRadioButton>(d, "RangeSequential")->click();
  EXPECT_EQ(Find<QLineEdit>(d, "Summary")->text(), "1.00E+00 To 2.00E+00");
  Find<QPushButton>(d, "OkButton")->click();
  // The width is the 8 characters of "1.00E+00".
  ExpectCells(d.Result(), {"0.00E+00", "Sequ", "1", "2", "LH"}, "8");
}

TEST(ScientificDialog, ReopenedRuleKeepsItsPattern) {
  ScriptedPrompter prompter;
  TScientificFormatz d(Request(TSelectTypez::Scientific, {"0.0E+0", "Rand", "1", "5", ""}),
                       FormatSet{}, prompter);
  EXPECT_TRUE(Find<QRadioButton>(d, "RangeRandom")->isChecked());
  EXPECT_FALSE(Find<QGroupBox>(d, "OrderGroup")->isEnabled());
  Find<QPushButton>(d, "OkButton")->click();
  // The width is the 6 characters of "1.0E+0" and "5.0E+0".
  ExpectCells(d.Result(), {"0.0E+0", "Rand", "1", "5", ""}, "6");
  ScriptedPrompter p2;
  TScientificFormatz bad(Request(TSelectTypez::Scientific, {"0.0E+0", "Sequ", "1", "5", "HL"}),
                         FormatSet{}, p2);
  Find<QPushButton>(bad, "OkButton")->click();
  // High to Low with Start 1 below Stop 5 is refused.
  EXPECT_EQ(p2.LastText(), "1 is less than or equal to 5");
}

}  // namespace
}  // namespace qz
