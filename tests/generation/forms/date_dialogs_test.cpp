/*
 * Exercises the Dates, DateTimes, Times and ISO Dates format dialogs from start to finish. Each
 * test builds a dialog from a FormatDialogRequest, drives its widgets by object name and accepts
 * it. It then checks the FormatRule and width the dialog writes, and feeds that rule to the
 * matching generator to see the values it yields. The fixture pins the clock through SetDateFacts
 * so every dialog opens on 13 December 2026 09:30:15, supplies a fixed FormatSet, and records
 * messages in a ScriptedPrompter. SessionDateOrder is shared state that dialogs change when a
 * pattern is picked, so the fixture's destructor restores it and the clock after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "generation/date_format.h"
#include "generation/date_generators.h"
#include "generation/forms/date_format_dialog.h"
#include "generation/forms/datetime_format_dialog.h"
#include "generation/forms/format_dialog_registry.h"
#include "generation/forms/iso_date_dialog.h"
#include "generation/forms/rule_date_edit.h"
#include "generation/forms/time_format_dialog.h"
#include "generation/iso_date_generator.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"

namespace qz {
namespace {

// Each test gets its own pattern set, prompter, clock and random source, so changes to formats
// inside one test never reach another.
struct DateDialogTest : ::testing::Test {
  FormatSet formats;
  ScriptedPrompter prompter;
  FixedSystemFacts clock;
  RandomSource random;
  DateDialogTest() {
    // This is the local time the dialogs treat as now; the DateTimes test expects it to render as
    // 13/12/2026 09:30:15, so the leading fields are year, month, day, hour, minute and second.
    clock.local = {2026, 12, 13, 9, 30, 15, 0};
    // The clock is installed by pointer, so it must outlive every dialog and generator in the
    // test; the destructor clears it again.
    SetDateFacts(&clock);
    // Tests pick patterns by index, so this order matters: index 2 is the long month name form the
    // first test selects.
    formats.date_formats = {"dd/mm/yyyy", "mm/dd/yyyy", "dd mmmm yyyy"};
    // Index 1 is the year-first form that the DateTimes test switches to, and index 1 of the times
    // is the am/pm form.
    formats.datetime_formats = {"dd/mm/yyyy hh:nn:ss", "yyyy/mm/dd hh:nn:ss"};
    formats.time_formats = {"hh:nn:ss", "h:nn:ss ampm"};
  }
  ~DateDialogTest() override {
    SetDateFacts(nullptr);
    // Tests move the session order to DayMonthYear or YearMonthDay; resetting it here keeps the
    // outcome independent of the order the tests run in.
    SessionDateOrder() = DateOrder::MonthDayYear;
  }
  template <typename T>
  T* Find(QWidget& w, const char* name) {
    // On a missing name the expectation records a failure naming the widget, then null is
    // returned, so a caller that dereferences it stops with that name already reported.
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Saves a picture of the dialog when QZ_SHOTS names a folder (for looking at it).
  void Shot(QWidget& w, const char* name) {
    QByteArray dir = qgetenv("QZ_SHOTS");
    // With the variable unset or empty nothing is shown or saved, so normal runs stay headless.
    if (dir.isEmpty()) return;
    w.show();
    // The widget is shown and pending events are processed so layout and painting are done before
    // grab copies it.
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
  }
  std::vector<std::string> Generate(ValueGenerator& g, const FormatRule& rule, int n) {
    std::vector<std::string> out;
    // Begin must accept the rule for n values before Next is called; the same string is refilled
    // each time and a copy is kept, giving the n values in generation order.
    EXPECT_TRUE(g.Begin(rule, n));
    std::string v;
    for (int i = 0; i < n; ++i) {
      g.Next(v);
      out.push_back(v);
    }
    return out;
  }
};

// A new Dates dialog: defaults, OK disabled for equal dates, the High to Low swap, the written
// rule, the session order it sets and the values generated from it; then a reopened rule is
// repaired and a bad Random range is refused.
TEST_F(DateDialogTest, DatesRoundTripAndValidation) {
  FormatDialogRequest request;
  request.type = TSelectTypez::Dates;
  TDateFormatz dialog(request, formats, prompter);
  Shot(dialog, "dates_new");
  // A new dialog starts in Random, where ordering has no meaning, so the ordering group is
  // disabled.
  EXPECT_TRUE(Find<QRadioButton>(dialog, "RandomDates")->isChecked());
  EXPECT_FALSE(Find<QWidget>(dialog, "OrderingGroup")->isEnabled());
  Find<QComboBox>(dialog, "FormatList")->setCurrentIndex(2);  // dd mmmm yyyy
  // Start defaults to the fixed clock's date, drawn in the pattern just chosen.
  EXPECT_EQ(Find<RuleDateEdit>(dialog, "StartDate")->text(), "13 December 2026");
  Find<RuleDateEdit>(dialog, "StartDate")->setDate(QDate(2001, 12, 30));
  Find<RuleDateEdit>(dialog, "StopDate")->setDate(QDate(2001, 12, 30));
  EXPECT_FALSE(Find<QPushButton>(dialog, "OKButton")->isEnabled());  // dates equal
  Find<RuleDateEdit>(dialog, "StopDate")->setDate(QDate(2002, 1, 2));
  Find<QRadioButton>(dialog, "SequentialDates")->setChecked(true);
  // Both dates stay as typed until High to Low is picked; the swap puts the later 2 January 2002
  // into Start and 30 December 2001 into Stop.
  Find<QRadioButton>(dialog, "HighToLow")->setChecked(true);  // swaps so Start is later
  EXPECT_EQ(Find<RuleDateEdit>(dialog, "StartDate")->date(), QDate(2002, 1, 2));
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  const FormatRule& rule = dialog.Result()->rule;
  EXPECT_EQ(rule.format, "dd mmmm yyyy");
  EXPECT_EQ(rule.range, "Sequ");
  EXPECT_EQ(rule.start, "02 January 2002");
  EXPECT_EQ(rule.stop, "30 December 2001");
  EXPECT_EQ(rule.order, "HL");
  // The width matches the 12 characters of the pattern "dd mmmm yyyy", not the 15 of "02 January
  // 2002"; the other date cases below also give pattern lengths (10, 11, 12).
  EXPECT_EQ(dialog.Result()->width, "12");
  // Picking a day-first pattern moved the session order from the fixture's MonthDayYear to
  // DayMonthYear.
  EXPECT_EQ(SessionDateOrder(), DateOrder::DayMonthYear);
  // The session's order, which the dialog set, reaches the run through its context.
  GenerationContext ctx{random, formats, SessionDateOrder()};
  DatesGenerator g(ctx);
  // Sequential High to Low steps back one day at a time from Start to Stop, across the year end: 2
  // Jan, 1 Jan, 31 Dec, then Stop itself.
  EXPECT_EQ(Generate(g, rule, 4),
            (std::vector<std::string>{"02 January 2002", "01 January 2002", "31 December 2001",
                                      "30 December 2001"}));

  // Reopening shows the rule; a rule written under "-" is repaired to the set's "/".
  request.rule = {"dd-mm-yyyy", "Rand", "01-02-2003", "03-02-2003", ""};
  TDateFormatz reopened(request, formats, prompter);
  // The list shows the set's slash form, and Start is read day first: "01-02-2003" becomes 1
  // February 2003.
  EXPECT_EQ(Find<QComboBox>(reopened, "FormatList")->currentText(), "dd/mm/yyyy");
  EXPECT_EQ(Find<RuleDateEdit>(reopened, "StartDate")->date(), QDate(2003, 2, 1));
  EXPECT_TRUE(Find<QRadioButton>(reopened, "RandomDates")->isChecked());
  // Start is moved to 4 February, after the 3 February Stop, so the accept below is refused and
  // the prompter keeps its message.
  Find<RuleDateEdit>(reopened, "StartDate")->setDate(QDate(2003, 2, 4));
  reopened.accept();
  EXPECT_FALSE(reopened.Result());
  EXPECT_EQ(prompter.LastText(), "Start date is greater than or equal to Stop date");
}

// Typed dates read back exactly as typed; a date that cannot be read is refused with its
// message and the field shows the last date again.
TEST_F(DateDialogTest, TypedDatesReadBackAsTyped) {
  // Typed dates are checked when the field is left; a date that cannot be read is refused with a
  // message and the field falls back to the last good date.
  FormatDialogRequest request;
  request.type = TSelectTypez::Dates;
  TDateFormatz dialog(request, formats, prompter);
  dialog.show();
  // Focus only moves inside a shown, active window, so this is needed for setFocus and for Tab to
  // move on to the Stop field.
  QApplication::setActiveWindow(&dialog);
  // Selects the whole text of the field's inner line edit so the keys replace it, then presses Tab
  // to leave the field, which is what makes it read the text.
  auto type_into = [&](const char* field, const char* typed) {
    auto* text = Find<RuleDateEdit>(dialog, field)->findChild<QLineEdit*>("DateText");
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, typed);
    QTest::keyClick(text, Qt::Key_Tab);
  };
  type_into("StartDate", "25/12/1999");
  // Tab leaves Start for Stop's text.
  EXPECT_EQ(QApplication::focusWidget(),
            Find<RuleDateEdit>(dialog, "StopDate")->findChild<QLineEdit*>("DateText"));
  type_into("StopDate", "28/02/2020");
  // Start's text is kept exactly as typed and read day first as 25 December 1999.
  EXPECT_EQ(Find<RuleDateEdit>(dialog, "StartDate")->text(), "25/12/1999");
  EXPECT_EQ(Find<RuleDateEdit>(dialog, "StartDate")->date(), QDate(1999, 12, 25));
  EXPECT_EQ(Find<RuleDateEdit>(dialog, "StopDate")->text(), "28/02/2020");
  EXPECT_TRUE(prompter.shown.empty());

  // 31 February does not exist, so exactly one message is recorded and Stop shows the earlier
  // 28/02/2020 again.
  type_into("StopDate", "31/02/2020");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "'31/02/2020' is not a valid date");
  EXPECT_EQ(Find<RuleDateEdit>(dialog, "StopDate")->text(), "28/02/2020");

  // A date typed and confirmed with OK straight away is read too.
  auto* stop_text = Find<RuleDateEdit>(dialog, "StopDate")->findChild<QLineEdit*>("DateText");
  // The text is set with no Tab, so only clicking OK can read it; 2020 is a leap year, so 29
  // February is valid and the rule gets a width of 10.
  stop_text->setText("29/02/2020");
  Find<QPushButton>(dialog, "OKButton")->click();
  test::ExpectRule(dialog.Result(), {"dd/mm/yyyy", "Rand", "25/12/1999", "29/02/2020", ""}, "10");

  // Picking from the calendar shows the pick in the pattern.
  TDateFormatz picked(request, formats, prompter);
  auto* start = Find<RuleDateEdit>(picked, "StartDate");
  auto* calendar = start->findChild<QCalendarWidget*>("Calendar");
  ASSERT_NE(calendar, nullptr);
  // The selection is set first so the calendar's state agrees with the pick; emitting clicked then
  // stands in for a mouse click on that day.
  calendar->setSelectedDate(QDate(2001, 3, 4));
  Q_EMIT calendar->clicked(QDate(2001, 3, 4));
  EXPECT_EQ(start->text(), "04/03/2001");
}

// Reopening a rule and pressing OK leaves it as it was, byte for byte, whether or not the set
// still offers its pattern; a rule of numbers under an old separator is still repaired.
TEST_F(DateDialogTest, ReopeningARuleAndPressingOkLeavesItUnchanged) {
  // Each case pairs the patterns the set offers with a reopened rule. The second and third rules
  // use patterns the set lacks, yet they must show and be written back unchanged; each width
  // equals its pattern's length.
  struct Case {
    std::vector<std::string> offered;
    FormatRule rule;
    std::string width;
  } cases[] = {
      {{"dd/mm/yyyy", "mmmm d, yyyy"},
       {"mmmm d, yyyy", "Rand", "January 1, 1950", "March 15, 2001", ""},
       "12"},
      {{"dd/mm/yyyy"}, {"mmmm d, yyyy", "Sequ", "January 1, 1950", "March 15, 2001", "LH"}, "12"},
      {{"dd/mm/yyyy"}, {"dd mmm yyyy", "Sequ", "15 Mar 2001", "01 Jan 1950", "HL"}, "11"},
      {{"dd/mm/yyyy", "dd mmmm yyyy"},
       {"dd mmmm yyyy", "Rand", "01 January 1950", "15 March 2001", ""},
       "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule.format);
    // Only this test's fixture copy of the set is overwritten, once per case.
    formats.date_formats = c.offered;
    FormatDialogRequest request;
    request.type = TSelectTypez::Dates;
    request.rule = c.rule;
    TDateFormatz reopened(request, formats, prompter);
    // The list shows the rule's own pattern even when the set does not offer it.
    EXPECT_EQ(Find<QComboBox>(reopened, "FormatList")->currentText(), ToQt(c.rule.format));
    Find<QPushButton>(reopened, "OKButton")->click();
    test::ExpectRule(reopened.Result(), c.rule, c.width);
  }
}

// DateTimes fields are stepped by the field under the cursor, wrap within their own range, and
// survive a change of pattern and a reopening.
TEST_F(DateDialogTest, DateTimesStepFieldsAndRoundTrip) {
  FormatDialogRequest request;
  request.type = TSelectTypez::DateTimes;
  TDateTimeFormatz dialog(request, formats, prompter);
  auto* start = Find<QLineEdit>(dialog, "StartEdit");
  auto* stop = Find<QLineEdit>(dialog, "StopEdit");
  // Start is the fixed clock's time in the first datetime pattern.
  EXPECT_EQ(start->text(), "13/12/2026 09:30:15");
  // Stop opens equal to Start, as the wrap below shows, so OK starts disabled.
  EXPECT_FALSE(Find<QPushButton>(dialog, "OKButton")->isEnabled());
  // Position 4 lies in the "mm" of "dd/mm/yyyy hh:nn:ss" (characters 3 and 4).
  stop->setCursorPosition(4);  // the month
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(stop, &up);
  // Up raises month 12, which wraps to 01 without changing the year, and the cursor stays on the
  // month.
  EXPECT_EQ(stop->text(), "13/01/2026 09:30:15");  // wraps
  EXPECT_EQ(stop->cursorPosition(), 4);
  // Position 12 lies in the hour (characters 11 and 12), so a step of -1 turns 09 into 08.
  start->setCursorPosition(12);  // the hour
  Find<QWidget>(dialog, "StartDown")->metaObject();
  dialog.StepField(start, -1);
  EXPECT_EQ(start->text(), "13/12/2026 08:30:15");
  // Random needs Start before Stop, and Stop 13/01/2026 is earlier than Start 13/12/2026.
  dialog.accept();  // Random: Stop is before Start
  EXPECT_EQ(prompter.LastText(), "Start datetime is greater than or equal to Stop date");
  Find<QRadioButton>(dialog, "SequentialButton")->setChecked(true);
  // Start is already the later value, so choosing High to Low leaves both fields as they are.
  Find<QRadioButton>(dialog, "HighToLow")->setChecked(true);  // Start already later
  Find<QComboBox>(dialog, "FormatList")->setCurrentIndex(1);  // redraws year first
  // Start is redrawn year first with the stepped hour kept, and the year-first pattern sets the
  // session order to YearMonthDay.
  EXPECT_EQ(start->text(), "2026/12/13 08:30:15");
  EXPECT_EQ(SessionDateOrder(), DateOrder::YearMonthDay);
  Shot(dialog, "datetime");
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  const FormatRule& rule = dialog.Result()->rule;
  EXPECT_EQ(rule.range, "Sequ");
  EXPECT_EQ(rule.order, "HL");
  EXPECT_EQ(rule.start, "2026/12/13 08:30:15");
  // Stop keeps 09:30:15 because only Start's hour was stepped.
  EXPECT_EQ(rule.stop, "2026/01/13 09:30:15");
  EXPECT_EQ(dialog.Result()->width, "19");
  GenerationContext ctx{random, formats, SessionDateOrder()};
  DateTimesGenerator g(ctx);
  auto values = Generate(g, rule, 2);
  // The second value is Start less one day at the same time.
  EXPECT_EQ(values[1], "2026/12/12 08:30:15");

  // The written rule is fed back in, so the reopened dialog must show its Stop and its ordering.
  request.rule = rule;
  TDateTimeFormatz reopened(request, formats, prompter);
  EXPECT_EQ(Find<QLineEdit>(reopened, "StopEdit")->text(), "2026/01/13 09:30:15");
  EXPECT_TRUE(Find<QRadioButton>(reopened, "HighToLow")->isChecked());
}

// A Times dialog: no range at first, the defaults picked with Sequential, the swap, the written
// rule and the generation from it, then the refusal messages in Random and after a reopening.
TEST_F(DateDialogTest, TimesRoundTripAndMessages) {
  FormatDialogRequest request;
  request.type = TSelectTypez::Times;
  TTimeFormatz dialog(request, formats, prompter);
  Shot(dialog, "times_new");
  // A new Times dialog has no range chosen, so neither button is checked and OK stays disabled.
  EXPECT_FALSE(Find<QRadioButton>(dialog, "RandomButton")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(dialog, "SequentialButton")->isChecked());
  EXPECT_FALSE(Find<QPushButton>(dialog, "OKButton")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>(dialog, "Summary")->text(), "00:11:11 To 23:59:59");
  // Choosing Sequential also checks the Hour step and Low to High.
  Find<QRadioButton>(dialog, "SequentialButton")->setChecked(true);
  EXPECT_TRUE(Find<QRadioButton>(dialog, "HourButton")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(dialog, "LowToHigh")->isChecked());
  Find<QRadioButton>(dialog, "MinuteButton")->setChecked(true);
  Find<QSpinBox>(dialog, "StartHour")->setValue(8);
  Find<QSpinBox>(dialog, "StartMinute")->setValue(0);
  Find<QSpinBox>(dialog, "StartSecond")->setValue(0);
  Find<QSpinBox>(dialog, "StopHour")->setValue(10);
  Find<QSpinBox>(dialog, "StopMinute")->setValue(0);  // a stop on the hour can be set
  Find<QSpinBox>(dialog, "StopSecond")->setValue(0);
  // The am/pm pattern drops the hour's leading zero in the summary.
  Find<QComboBox>(dialog, "FormatList")->setCurrentIndex(1);  // h:nn:ss ampm
  EXPECT_EQ(Find<QLineEdit>(dialog, "Summary")->text(), "8:00:00 AM To 10:00:00 AM");
  // High to Low swaps the two times so Start becomes 10:00:00; the later Low to High swaps them
  // back so Start is 8:00:00 again.
  Find<QRadioButton>(dialog, "HighToLow")->setChecked(true);  // swaps
  EXPECT_EQ(Find<QSpinBox>(dialog, "StartHour")->value(), 10);
  Find<QRadioButton>(dialog, "LowToHigh")->setChecked(true);
  Shot(dialog, "times");
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  FormatRule rule = dialog.Result()->rule;
  EXPECT_EQ(rule.start, "8:00:00 AM");
  EXPECT_EQ(rule.stop, "10:00:00 AM");
  // With the Minute step and Low to High the order is written as "LH-1".
  EXPECT_EQ(rule.order, "LH-1");
  EXPECT_EQ(dialog.Result()->width, "10");
  GenerationContext ctx{random, formats, SessionDateOrder()};
  TimesGenerator g(ctx, clock);
  // Stepping by a minute from 8:00 to 10:00 gives 121 values (indices 0 to 120), so index 121
  // wraps back to Start.
  auto values = Generate(g, rule, 122);
  EXPECT_EQ(values[1], "8:01:00 AM");
  EXPECT_EQ(values[120], "10:00:00 AM");
  EXPECT_EQ(values[121], "8:00:00 AM");

  // Random refuses Start at or after Stop, in the long time form.
  Find<QRadioButton>(dialog, "RandomButton")->setChecked(true);
  EXPECT_FALSE(Find<QRadioButton>(dialog, "LowToHigh")->isChecked());
  Find<QSpinBox>(dialog, "StartHour")->setValue(11);
  dialog.accept();
  EXPECT_EQ(prompter.LastText(), "11:00:00 AM is greater than or equal to 10:00:00 AM");

  // Reopening with another separator: the rule's "." becomes the set's ":".
  request.rule = {"hh.nn.ss", "Sequ", "07.00.00", "09.30.00", "HL-2"};
  TTimeFormatz reopened(request, formats, prompter);
  EXPECT_EQ(Find<QComboBox>(reopened, "FormatList")->currentText(), "hh:nn:ss");
  EXPECT_EQ(Find<QSpinBox>(reopened, "StopMinute")->value(), 30);
  EXPECT_TRUE(Find<QRadioButton>(reopened, "HighToLow")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(reopened, "SecondButton")->isChecked());
  // With High to Low, Start 7:00:00 before Stop 9:30:00 is refused.
  reopened.accept();
  EXPECT_EQ(prompter.LastText(), "7:00:00 AM is less than or equal to 9:30:00 AM");
}

TEST_F(DateDialogTest, IsoDatesRoundTrip) {
  // The preview dates are drawn day first under this order; the fixture's destructor puts it back.
  SessionDateOrder() = DateOrder::DayMonthYear;
  FormatDialogRequest request;
  request.type = TSelectTypez::ISODates;
  TISOForm dialog(request, formats, prompter);
  // Start defaults to the fixed clock's year, 2026, and End to the year after.
  EXPECT_EQ(Find<QSpinBox>(dialog, "StartYear")->value(), 2026);
  EXPECT_EQ(Find<QSpinBox>(dialog, "EndYear")->value(), 2027);
  Find<QSpinBox>(dialog, "StartYear")->setValue(2012);
  // 1 January 2012 fell on a Sunday, which is ISO day 7 of week 52 of 2011; the preview joins the
  // date, in session order, to that text.
  EXPECT_EQ(Find<QLineEdit>(dialog, "Preview")->text(), "01/01/2012Day 7, Week 52, 2011");
  Find<QComboBox>(dialog, "MonthList")->setCurrentIndex(10);  // November
  Find<QComboBox>(dialog, "OccurList")->setCurrentIndex(4);   // Fifth
  Find<QComboBox>(dialog, "DayList")->setCurrentIndex(4);     // Thursday
  // The Thursdays of November 2012 are the 1st, 8th, 15th, 22nd and 29th, so the fifth is 29
  // November, ISO day 4 of week 48.
  EXPECT_EQ(Find<QLineEdit>(dialog, "Preview")->text(), "29/11/2012Day 4, Week 48, 2012");
  Find<QSpinBox>(dialog, "StartYear")->setValue(2011);
  // November 2011 has only four Thursdays (3rd to 24th), so there is no fifth one.
  EXPECT_EQ(Find<QLineEdit>(dialog, "Preview")->text(), "No such day");
  Find<QSpinBox>(dialog, "StartYear")->setValue(2012);
  Find<QRadioButton>(dialog, "Include1")->setChecked(true);
  Find<QRadioButton>(dialog, "DisplayText")->setChecked(true);
  Find<QRadioButton>(dialog, "IncrementYear")->setChecked(true);
  Find<QSpinBox>(dialog, "EndYear")->setValue(2014);
  Shot(dialog, "iso");
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  const FormatRule& rule = dialog.Result()->rule;
  EXPECT_EQ(rule.format, "ISODates");
  EXPECT_EQ(rule.range, "5115101");
  EXPECT_EQ(rule.start, "2012");
  EXPECT_EQ(rule.stop, "2014");
  EXPECT_EQ(rule.order, "LH");
  // The width is the length of the text form, here the 20 characters of "Day 4, Week 48, 2012".
  EXPECT_EQ(dialog.Result()->width, std::to_string(std::string("Day 4, Week 48, 2012").size()));
  GenerationContext ctx{random, formats, SessionDateOrder()};
  IsoDatesGenerator g(ctx);
  // The year goes up by one per value: 2012 has a fifth November Thursday, while 2013 and 2014
  // have only four each.
  EXPECT_EQ(Generate(g, rule, 3),
            (std::vector<std::string>{" Day 4, Week 48,2012", "No such day", "No such day"}));

  // Reopening with the written rule must bring back the month, day, options and End year.
  request.rule = rule;
  TISOForm reopened(request, formats, prompter);
  EXPECT_EQ(Find<QComboBox>(reopened, "MonthList")->currentIndex(), 10);
  EXPECT_EQ(Find<QComboBox>(reopened, "DayList")->currentIndex(), 4);
  EXPECT_TRUE(Find<QRadioButton>(reopened, "IncrementYear")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(reopened, "Include1")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(reopened, "EndYear")->value(), 2014);
}

TEST_F(DateDialogTest, EachRegisteredDialogRunsModallyAndWritesARule) {
  // The runners get no FormatSet argument, so the fixture's patterns are put in the active set for
  // them; it is emptied again at the end.
  ActiveFormatSet() = formats;
  struct Case {
    TSelectTypez type;
    const char* title;
    std::function<void(QDialog*)> edit;
  } cases[] = {
      {TSelectTypez::Dates, "Dates", [](QDialog*) {}},
      {TSelectTypez::DateTimes, "DateTime",
       [](QDialog* d) {
         auto* stop = d->findChild<QLineEdit*>("StopEdit");
         // Position 8 lies in the year of Stop's "dd/mm/yyyy", so stepping it by one puts Stop a
         // year after the equal Start and OK becomes usable.
         stop->setCursorPosition(8);  // the year
         static_cast<TDateTimeFormatz*>(d)->StepField(stop, 1);
       }},
      {TSelectTypez::Times, "Times",
       [](QDialog* d) { d->findChild<QRadioButton*>("RandomButton")->setChecked(true); }},
      {TSelectTypez::ISODates, "ISO Dates", [](QDialog*) {}},
  };
  for (const auto& c : cases) {
    const FormatDialogRunner* runner = FindFormatDialog(c.type);
    ASSERT_NE(runner, nullptr);
    QString title;
    // The runner blocks in the dialog's modal loop, so this zero-delay timer fires inside that
    // loop. It finds the modal dialog, records its title, makes the edit and clicks OK; a failed
    // ASSERT here returns only from the lambda.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      title = d->windowTitle();
      c.edit(d);
      d->findChild<QPushButton*>("OKButton")->click();
    });
    FormatDialogRequest request;
    request.type = c.type;
    // Returns only after the timer's OK click has closed the dialog.
    auto result = (*runner)(nullptr, request);
    EXPECT_EQ(title, c.title);
    ASSERT_TRUE(result) << c.title;
    // What the dialog wrote generates.
    auto g = TheGeneratorRegistry().Create(c.type, {random, formats, SessionDateOrder()});
    std::string v;
    // A single value generated from the written rule must not be empty.
    ASSERT_TRUE(g->Begin(result->rule, 1)) << c.title;
    g->Next(v);
    EXPECT_FALSE(v.empty()) << c.title;
  }
  ActiveFormatSet() = FormatSet{};
}

}  // namespace
}  // namespace qz
