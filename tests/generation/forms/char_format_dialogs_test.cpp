/*
 * Drives the character and logical format dialogs as a user would, by clicking radio buttons,
 * setting spin boxes and sending key events, while a ScriptedPrompter records every message they
 * raise. Each dialog is built from a FormatDialogRequest holding the type and the rule to reopen.
 * After OK, its Result carries the rule's format, range, start, stop and order cells and a width
 * where one is set. A final check asserts that FindFormatDialog returns a dialog for each listed
 * type.
 */
#include "generation/forms/char_format_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

using test::ExpectRule;
using test::Find;

// The key code is left 0 so the box sees only the typed text, as for a plain character.
void Type(QWidget* w, char c) {
  QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
  QApplication::sendEvent(w, &e);
}

// A default rule opens the dialog empty; initializer fields follow format, range, start, stop and
// order.
FormatDialogRequest Request(TSelectTypez type, FormatRule rule = {}) {
  FormatDialogRequest r;
  r.type = type;
  r.rule = std::move(rule);
  return r;
}

TEST(TCharFormatz, SequentialSwapsForHighToLow) {
  ScriptedPrompter prompter;
  // A fresh dialog keeps OK disabled until a mode is chosen.
  TCharFormatz d(Request(TSelectTypez::Characters), prompter);
  EXPECT_EQ(d.windowTitle(), "ASCII Characters");
  EXPECT_FALSE(Find<QPushButton>(&d, "OkButton")->isEnabled());
  Find<QRadioButton>(&d, "SequentialRadio")->click();
  EXPECT_TRUE(Find<QRadioButton>(&d, "LowHighRadio")->isChecked());
  Find<QSpinBox>(&d, "StartCode")->setValue('x');
  Find<QSpinBox>(&d, "StopCode")->setValue('z');
  // Switching to high-to-low swaps the two characters, so x..z becomes z To x.
  Find<QRadioButton>(&d, "HighLowRadio")->click();
  EXPECT_EQ(Find<QLineEdit>(&d, "StartChar")->text(), "z");
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "z To x");
  // The arrow keys in a character box step its code.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(Find<QLineEdit>(&d, "StopChar"), &down);
  // Down lowers the code by one, from x to w.
  EXPECT_EQ(Find<QLineEdit>(&d, "StopChar")->text(), "w");
  Find<QPushButton>(&d, "OkButton")->click();
  // The summary with the stepped stop becomes the rule's format cell.
  ExpectRule(d.Result(), {"z To w", "Sequ", "z", "w", "HL"}, "1");
}

TEST(TCharFormatz, EqualCharactersAreRefused) {
  ScriptedPrompter prompter;
  // Start and stop are both x, and equal bounds are refused on OK rather than on opening.
  TCharFormatz d(Request(TSelectTypez::Characters, {"", "Sequ", "x", "x", "LH"}), prompter);
  Find<QPushButton>(&d, "OkButton")->click();
  // A refused OK leaves no result.
  EXPECT_FALSE(d.Result());
  EXPECT_EQ(prompter.LastText(), "x is greater than or equal to x");
}

TEST(TCharFormatz, GroupRefusesRepeatsAndNeedsTwoCharacters) {
  ScriptedPrompter prompter;
  TCharFormatz d(Request(TSelectTypez::Characters), prompter);
  Find<QRadioButton>(&d, "GroupRadio")->click();
  auto* group = Find<QLineEdit>(&d, "GroupEdit");
  Type(group, 'A');
  // One character is not yet a group.
  EXPECT_FALSE(Find<QPushButton>(&d, "OkButton")->isEnabled());
  Type(group, 'B');
  Type(group, 'A');
  // The repeated A is refused with a message and is not typed into the box.
  EXPECT_EQ(prompter.LastText(), "Character A already used");
  EXPECT_EQ(group->text(), "AB");
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "AB");
  Find<QPushButton>(&d, "OkButton")->click();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.range, "Group");
  EXPECT_EQ(d.Result()->rule.format, "AB");
  // Start and stop are the first and last characters of the group.
  EXPECT_EQ(d.Result()->rule.start, "A");
  EXPECT_EQ(d.Result()->rule.stop, "B");
}

TEST(TCharFormatz, RandomRoundTripClearsOrder) {
  ScriptedPrompter prompter;
  TCharFormatz d(Request(TSelectTypez::Characters, {"! To ~", "Rand", "!", "~", "LH"}), prompter);
  // Random mode has no order, so its box is disabled and the order cell comes back empty.
  EXPECT_FALSE(Find<QWidget>(&d, "OrderBox")->isEnabled());
  Find<QPushButton>(&d, "OkButton")->click();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.format, "! To ~");
  EXPECT_EQ(d.Result()->rule.range, "Rand");
  EXPECT_EQ(d.Result()->rule.order, "");
}

TEST(TLogicalFormatz, SequentialSummaryAndBounds) {
  ScriptedPrompter prompter;
  // The last argument lists the known value lists, and the first one is selected on opening.
  TLogicalFormatz d(Request(TSelectTypez::Logical), prompter, nullptr,
                    {"Yes,No,Maybe", "True,False"});
  EXPECT_EQ(Find<QComboBox>(&d, "FormatList")->currentText(), "Yes,No,Maybe");
  EXPECT_FALSE(Find<QPushButton>(&d, "OkButton")->isEnabled());
  Find<QRadioButton>(&d, "SequentialRadio")->click();
  Find<QRadioButton>(&d, "HighLowRadio")->click();
  // High-to-low reverses the list, and the reversed list is the start side of the summary.
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "Maybe,No,Yes To Yes,No,Maybe");
  Find<QPushButton>(&d, "OkButton")->click();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.format, "Yes,No,Maybe");
  // Start is the last value and stop the first, taken from the reversed list.
  EXPECT_EQ(d.Result()->rule.start, "Maybe");
  EXPECT_EQ(d.Result()->rule.stop, "Yes");
  EXPECT_EQ(d.Result()->rule.order, "HL");
  // The width is the length of the longest value, Maybe, which is 5.
  EXPECT_EQ(d.Result()->width, "5");
}

TEST(TLogicalFormatz, RandomKeepsOrderAndBoundsAndReopensUnknownLists) {
  ScriptedPrompter prompter;
  TLogicalFormatz d(Request(TSelectTypez::Logical, {"Ja,Nein", "Sequ", "Ja", "Nein", "LH"}),
                    prompter, nullptr, {"True,False"});
  // A list not among the known ones is still shown when its rule is reopened.
  EXPECT_EQ(Find<QComboBox>(&d, "FormatList")->currentText(), "Ja,Nein");
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "Ja,Nein To Nein,Ja");
  Find<QRadioButton>(&d, "RandomRadio")->click();
  // In random mode the summary is the list alone, yet order and bounds keep their values, unlike
  // in the character dialog.
  EXPECT_EQ(Find<QLineEdit>(&d, "Summary")->text(), "Ja,Nein");
  Find<QPushButton>(&d, "OkButton")->click();
  ASSERT_TRUE(d.Result());
  EXPECT_EQ(d.Result()->rule.range, "Rand");
  EXPECT_EQ(d.Result()->rule.order, "LH");
  EXPECT_EQ(d.Result()->rule.start, "Ja");
  // Nein gives the width of 4.
  EXPECT_EQ(d.Result()->width, "4");
}

TEST(FormatDialogs, EveryTypeOfTheFamilyHasItsDialog) {
  // Each type must map to a dialog, and the type's name labels any failure.
  for (auto t : {TSelectTypez::Characters, TSelectTypez::Logical, TSelectTypez::Mixed,
                 TSelectTypez::Hexdecimals, TSelectTypez::Binary, TSelectTypez::Bits,
                 TSelectTypez::Roman, TSelectTypez::Fraction, TSelectTypez::Credit,
                 TSelectTypez::LargeNo, TSelectTypez::Numb2Word})
    EXPECT_NE(FindFormatDialog(t), nullptr) << TypeName(t);
}

}  // namespace
}  // namespace qz
