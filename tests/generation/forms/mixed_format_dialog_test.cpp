/*
 * Tests the Mixed format dialog on both of its pages. The single-pattern page renders numbers
 * through a pattern, and the multi page builds values from letters and digits. Each test builds
 * the dialog from a Request and drives widgets by object name, then checks Result, the width and
 * the prompter's messages. Keys are sent one by one with Type so the dialog's own key handling
 * applies to them. The fixture resets ActiveFormatSet to two mixed patterns; the dialog offers
 * these first, and AskNewFormat adds to them.
 */
#include "generation/forms/mixed_format_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

using test::ExpectRule;
using test::Find;

// Sends one key press per character with no key code, only the text, so the widget sees typing
// rather than a set text and its limits on input take effect.
void Type(QWidget* w, const char* text) {
  for (const char* c = text; *c; ++c) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*c)));
    QApplication::sendEvent(w, &e);
  }
}

// By default this is a new row: an empty rule, id "G" and no assigned width.
FormatDialogRequest Request(FormatRule rule = {}, std::string id = "G", std::string width = "") {
  FormatDialogRequest r;
  r.type = TSelectTypez::Mixed;
  r.id = std::move(id);
  r.rule = std::move(rule);
  r.width = std::move(width);
  return r;
}

struct MixedDialogTest : ::testing::Test {
  MixedDialogTest() {
    // The whole active set is replaced before the patterns are set, so changes made by an earlier
    // test, such as an added pattern, are dropped.
    ActiveFormatSet() = FormatSet{};
    ActiveFormatSet().mixed_formats = {"0.00", "#,##0.000"};
  }
  ScriptedPrompter prompter;
};

TEST_F(MixedDialogTest, SingleDefaultsRenderThroughThePattern) {
  TMixedFormatz d(Request(), prompter);
  // The default Start 1.23456789 drawn through "0.00" gives 1.23; Stop 9.87654321 rounds to 9.88,
  // and both give the width of 4.
  EXPECT_EQ(Find<QLabel>(&d, "StartResult")->text(), "1.23");
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "1.23 To 9.88");
  Find<QPushButton>(&d, "OkButton")->click();
  ExpectRule(d.Result(), {"0.00", "Rand", "1.23456789", "9.87654321", ""}, "4");
}

TEST_F(MixedDialogTest, ValuesAboveTheLimitAreSetBack) {
  TMixedFormatz d(Request(), prompter);
  auto* stop = Find<QDoubleSpinBox>(&d, "StopSpin");
  // 3000000000 is above 2147483647, the largest 32-bit signed value, so the dialog warns and sets
  // the field back to that limit.
  stop->setValue(3000000000.0);
  EXPECT_EQ(prompter.LastText(), "Value greater than 2147483647");
  EXPECT_EQ(stop->value(), 2147483647.0);
}

TEST_F(MixedDialogTest, HighToLowSwapsAndRoundTrips) {
  TMixedFormatz d(Request({"0.0", "Sequ", "1", "3", "LH"}), prompter);
  // High to Low swaps 1 and 3, and the width is 3, the length of "3.0".
  Find<QRadioButton>(&d, "HighLowRadio")->click();
  Find<QPushButton>(&d, "OkButton")->click();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.start, "3");
  EXPECT_EQ(d.Result()->rule.stop, "1");
  EXPECT_EQ(d.Result()->rule.order, "HL");
  EXPECT_EQ(d.Result()->width, "3");
}

TEST_F(MixedDialogTest, ForeignSeparatorsAreReplacedWithANotice) {
  TMixedFormatz d(Request({"0.0", "Sequ", "1,5", "2,5", "LH"}), prompter);
  d.show();
  // The notice only appears once the shown dialog has processed its events, after construction.
  QApplication::processEvents();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.LastText(),
            "The decimal separator character\r\nused in this profile is different\r\nthan your "
            "regional settings.\r\n\r\nThe Start && End value(s) decimal,\r\nseparators have "
            "been modified.\r\n\r\nCheck the Format before saving.");
  d.accept();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.start, "1.5");
  EXPECT_EQ(d.Result()->rule.stop, "2.5");
}

TEST_F(MixedDialogTest, AssignedWidthIsKeptAndEnforced) {
  // Id "O3" with an assigned width of 4: Stop 20 under "0.00" is "20.00", five characters, so the
  // warning shows and accept is refused with one beep.
  TMixedFormatz d(Request({"0.00", "Rand", "1", "20", ""}, "O3", "4"), prompter);
  EXPECT_FALSE(Find<QLabel>(&d, "SingleWidthWarning")->isHidden());
  d.accept();
  EXPECT_FALSE(d.Result());
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_EQ(prompter.LastText(), "An error exist's in the format length");
  // Under "0.0" the values are "1.0" and "2.0", three characters, so they fit and the assigned
  // width 4 is kept.
  TMixedFormatz fits(Request({"0.0", "Rand", "1", "2", ""}, "O3", "4"), prompter);
  fits.accept();
  ASSERT_TRUE(fits.Result());
  EXPECT_EQ(fits.Result()->width, "4");
}

TEST_F(MixedDialogTest, NewFormatsGoFirstAndIntoTheSet) {
  TMixedFormatz d(Request(), prompter);
  // The prompter answers Yes to the confirmation, then supplies "0.000" as the typed pattern.
  prompter.answers = {Answer::Yes};
  prompter.inputs = {std::string("0.000")};
  d.AskNewFormat();
  EXPECT_EQ(prompter.shown.at(0).text, "Adding new items, do you want to continue?");
  // The new pattern goes to the top of the list and is selected, and it is also appended to the
  // active set.
  EXPECT_EQ(Find<QComboBox>(&d, "FormatList")->itemText(0), "0.000");
  EXPECT_EQ(Find<QComboBox>(&d, "FormatList")->currentText(), "0.000");
  EXPECT_EQ(ActiveFormatSet().mixed_formats.back(), "0.000");
  // A saver that fails makes the next addition end with an error message.
  SetMixedFormatSaver([](const std::string&) { return false; });
  prompter.answers = {Answer::Yes};
  prompter.inputs = {std::string("0")};
  d.AskNewFormat();
  EXPECT_EQ(prompter.LastText(), "Error in adding new item");
  // Installs a saver that appends to the active set and succeeds, so later tests can add patterns
  // again.
  SetMixedFormatSaver([](const std::string& p) {
    ActiveFormatSet().mixed_formats.push_back(p);
    return true;
  });
}

TEST_F(MixedDialogTest, MultiRuleFromLettersAndDigits) {
  TMixedFormatz d(Request({"", "", "", "", "LH"}), prompter);
  Find<QTabWidget>(&d, "Pages")->setCurrentIndex(1);
  EXPECT_FALSE(Find<QPushButton>(&d, "OkButton")->isEnabled());
  // With the limit at 3, the fourth typed letter "d" is dropped.
  Find<QSpinBox>(&d, "MaxCharsSpin")->setValue(3);
  auto* chars = Find<QLineEdit>(&d, "MultiChars");
  Type(chars, "abcd");
  EXPECT_EQ(chars->text(), "abc");  // no more than "Max No Characters"
  Find<QToolButton>(&d, "Letter_b")->click();
  // Clicking a letter's button removes it from the text and makes the button bold; typing it back
  // below clears the bold.
  EXPECT_EQ(chars->text(), "ac");
  EXPECT_TRUE(Find<QToolButton>(&d, "Letter_b")->font().bold());
  // Two digits give the range 10 to 99.
  Find<QSpinBox>(&d, "DigitsSpin")->setValue(2);
  EXPECT_EQ(Find<QSpinBox>(&d, "LowSpin")->value(), 10);
  EXPECT_EQ(Find<QSpinBox>(&d, "HighSpin")->value(), 99);
  Find<QRadioButton>(&d, "NumbersFirstRadio")->click();
  // Numbers First is refused with a mismatch message while only two letters are entered against a
  // limit of three.
  EXPECT_EQ(prompter.LastText(), "Mismatch between characters entered and No Characters");
  Type(chars, "B");
  // The typed "B" is stored lower case and added at the end.
  EXPECT_EQ(chars->text(), "acb");
  EXPECT_FALSE(Find<QToolButton>(&d, "Letter_b")->font().bold());
  Find<QPushButton>(&d, "SampleButton")->click();
  ASSERT_NE(d.SampleWindow(), nullptr);
  QStringList lines = Find<QPlainTextEdit>(d.SampleWindow(), "SampleText")
                          ->toPlainText()
                          .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 10);
  // Each sample line holds three letters and two digits, five characters, which is also the width
  // written.
  for (const QString& l : lines) EXPECT_EQ(l.size(), 5) << l.toStdString();
  Find<QPushButton>(&d, "AcceptButton")->click();
  Find<QPushButton>(&d, "OkButton")->click();
  // Order "LH" is not written.
  ExpectRule(d.Result(), {"Multi", "1", "acb", "10|99", "LH"}, "5");
}

// A "Multi" rule opens on the multi page and is written back unchanged, with a width of 3.
TEST_F(MixedDialogTest, MultiRoundTripAndAssignedWidth) {
  TMixedFormatz d(Request({"Multi", "0", "XYZ", "0|0", ""}), prompter);
  EXPECT_EQ(Find<QTabWidget>(&d, "Pages")->currentIndex(), 1);
  d.accept();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.start, "XYZ");
  EXPECT_EQ(d.Result()->rule.stop, "0|0");
  EXPECT_EQ(d.Result()->rule.range, "0");
  EXPECT_EQ(d.Result()->width, "3");
  // Two letters and three digits make five characters, more than the assigned width of 4, so
  // Accept is disabled and the warning shows.
  TMixedFormatz bound(Request({"Multi", "0", "ab", "100|999", ""}, "O2", "4"), prompter);
  EXPECT_FALSE(Find<QPushButton>(&bound, "AcceptButton")->isEnabled());
  EXPECT_FALSE(Find<QLabel>(&bound, "MultiWidthWarning")->isHidden());
}

}  // namespace
}  // namespace qz
