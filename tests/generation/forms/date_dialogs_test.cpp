#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>

#include "generation/date_format.h"
#include "generation/date_generators.h"
#include "generation/forms/date_format_dialog.h"
#include "generation/forms/datetime_format_dialog.h"
#include "generation/forms/iso_date_dialog.h"
#include "generation/forms/time_format_dialog.h"
#include "generation/iso_date_generator.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"

namespace qz {
namespace {

struct DateDialogTest : ::testing::Test {
  FormatSet formats;
  ScriptedPrompter prompter;
  FixedSystemFacts clock;
  RandomSource random;
  DateDialogTest() {
    clock.local = {2026, 12, 13, 9, 30, 15, 0};
    SetDateFacts(&clock);
    formats.date_formats = {"dd/mm/yyyy", "mm/dd/yyyy", "dd mmmm yyyy"};
    formats.datetime_formats = {"dd/mm/yyyy hh:nn:ss", "yyyy/mm/dd hh:nn:ss"};
    formats.time_formats = {"hh:nn:ss", "h:nn:ss ampm"};
  }
  ~DateDialogTest() override {
    SetDateFacts(nullptr);
    SetActiveDateOrder(DateOrder::MonthDayYear);
  }
  template <typename T>
  T* Find(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Saves a picture of the dialog when QZ_SHOTS names a folder (for looking at it).
  void Shot(QWidget& w, const char* name) {
    QByteArray dir = qgetenv("QZ_SHOTS");
    if (dir.isEmpty()) return;
    w.show();
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
  }
  std::vector<std::string> Generate(ValueGenerator& g, const FormatRule& rule, int n) {
    std::vector<std::string> out;
    EXPECT_TRUE(g.Begin(rule, n));
    std::string v;
    for (int i = 0; i < n; ++i) {
      g.Next(v);
      out.push_back(v);
    }
    return out;
  }
};

TEST_F(DateDialogTest, DatesRoundTripAndValidation) {
  FormatDialogRequest request;
  request.type = TSelectTypez::Dates;
  TDateFormatz dialog(request, formats, prompter);
  Shot(dialog, "dates_new");
  EXPECT_TRUE(Find<QRadioButton>(dialog, "RandomDates")->isChecked());
  EXPECT_FALSE(Find<QWidget>(dialog, "OrderingGroup")->isEnabled());
  Find<QComboBox>(dialog, "FormatList")->setCurrentIndex(2);  // dd mmmm yyyy
  EXPECT_EQ(Find<QDateEdit>(dialog, "StartDate")->text(), "13 December 2026");
  Find<QDateEdit>(dialog, "StartDate")->setDate(QDate(2001, 12, 30));
  Find<QDateEdit>(dialog, "StopDate")->setDate(QDate(2001, 12, 30));
  EXPECT_FALSE(Find<QPushButton>(dialog, "OKButton")->isEnabled());  // dates equal
  Find<QDateEdit>(dialog, "StopDate")->setDate(QDate(2002, 1, 2));
  Find<QRadioButton>(dialog, "SequentialDates")->setChecked(true);
  Find<QRadioButton>(dialog, "HighToLow")->setChecked(true);  // swaps so Start is later
  EXPECT_EQ(Find<QDateEdit>(dialog, "StartDate")->date(), QDate(2002, 1, 2));
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  const FormatRule& rule = dialog.Result()->rule;
  EXPECT_EQ(rule.format, "dd mmmm yyyy");
  EXPECT_EQ(rule.range, "Sequ");
  EXPECT_EQ(rule.start, "02 January 2002");
  EXPECT_EQ(rule.stop, "30 December 2001");
  EXPECT_EQ(rule.order, "HL");
  EXPECT_EQ(dialog.Result()->width, "12");
  EXPECT_EQ(ActiveDateOrder(), DateOrder::DayMonthYear);
  GenerationContext ctx{random, formats};
  DatesGenerator g(ctx);
  EXPECT_EQ(Generate(g, rule, 4), (std::vector<std::string>{"02 January 2002", "01 January 2002",
                                                            "31 December 2001", "30 December 2001"}));

  // Reopening shows the rule; a rule written under "-" is repaired to the set's "/".
  request.rule = {"dd-mm-yyyy", "Rand", "01-02-2003", "03-02-2003", ""};
  TDateFormatz reopened(request, formats, prompter);
  EXPECT_EQ(Find<QComboBox>(reopened, "FormatList")->currentText(), "dd/mm/yyyy");
  EXPECT_EQ(Find<QDateEdit>(reopened, "StartDate")->date(), QDate(2003, 2, 1));
  EXPECT_TRUE(Find<QRadioButton>(reopened, "RandomDates")->isChecked());
  Find<QDateEdit>(reopened, "StartDate")->setDate(QDate(2003, 2, 4));
  reopened.accept();
  EXPECT_FALSE(reopened.Result());
  EXPECT_EQ(prompter.LastText(), "Start date is greater than or equal to Stop date");
}

TEST_F(DateDialogTest, DateTimesStepFieldsAndRoundTrip) {
  FormatDialogRequest request;
  request.type = TSelectTypez::DateTimes;
  TDateTimeFormatz dialog(request, formats, prompter);
  auto* start = Find<QLineEdit>(dialog, "StartEdit");
  auto* stop = Find<QLineEdit>(dialog, "StopEdit");
  EXPECT_EQ(start->text(), "13/12/2026 09:30:15");
  EXPECT_FALSE(Find<QPushButton>(dialog, "OKButton")->isEnabled());
  stop->setCursorPosition(4);  // the month
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(stop, &up);
  EXPECT_EQ(stop->text(), "13/01/2026 09:30:15");  // wraps
  EXPECT_EQ(stop->cursorPosition(), 4);
  start->setCursorPosition(12);  // the hour
  Find<QWidget>(dialog, "StartDown")->metaObject();
  dialog.StepField(start, -1);
  EXPECT_EQ(start->text(), "13/12/2026 08:30:15");
  dialog.accept();  // Random: Stop is before Start
  EXPECT_EQ(prompter.LastText(), "Start datetime is greater than or equal to Stop date");
  Find<QRadioButton>(dialog, "SequentialButton")->setChecked(true);
  Find<QRadioButton>(dialog, "HighToLow")->setChecked(true);  // Start already later
  Find<QComboBox>(dialog, "FormatList")->setCurrentIndex(1);  // redraws year first
  EXPECT_EQ(start->text(), "2026/12/13 08:30:15");
  EXPECT_EQ(ActiveDateOrder(), DateOrder::YearMonthDay);
  Shot(dialog, "datetime");
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  const FormatRule& rule = dialog.Result()->rule;
  EXPECT_EQ(rule.range, "Sequ");
  EXPECT_EQ(rule.order, "HL");
  EXPECT_EQ(rule.start, "2026/12/13 08:30:15");
  EXPECT_EQ(rule.stop, "2026/01/13 09:30:15");
  EXPECT_EQ(dialog.Result()->width, "19");
  GenerationContext ctx{random, formats};
  DateTimesGenerator g(ctx);
  auto values = Generate(g, rule, 2);
  EXPECT_EQ(values[1], "2026/12/12 08:30:15");

  request.rule = rule;
  TDateTimeFormatz reopened(request, formats, prompter);
  EXPECT_EQ(Find<QLineEdit>(reopened, "StopEdit")->text(), "2026/01/13 09:30:15");
  EXPECT_TRUE(Find<QRadioButton>(reopened, "HighToLow")->isChecked());
}

TEST_F(DateDialogTest, TimesRoundTripAndMessages) {
  FormatDialogRequest request;
  request.type = TSelectTypez::Times;
  TTimeFormatz dialog(request, formats, prompter);
  Shot(dialog, "times_new");
  EXPECT_FALSE(Find<QRadioButton>(dialog, "RandomButton")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(dialog, "SequentialButton")->isChecked());
  EXPECT_FALSE(Find<QPushButton>(dialog, "OKButton")->isEnabled());
  EXPECT_EQ(Find<QLineEdit>(dialog, "Summary")->text(), "00:11:11 To 23:59:59");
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
  Find<QComboBox>(dialog, "FormatList")->setCurrentIndex(1);  // h:nn:ss ampm
  EXPECT_EQ(Find<QLineEdit>(dialog, "Summary")->text(), "8:00:00 AM To 10:00:00 AM");
  Find<QRadioButton>(dialog, "HighToLow")->setChecked(true);  // swaps
  EXPECT_EQ(Find<QSpinBox>(dialog, "StartHour")->value(), 10);
  Find<QRadioButton>(dialog, "LowToHigh")->setChecked(true);
  Shot(dialog, "times");
  dialog.accept();
  ASSERT_TRUE(dialog.Result());
  FormatRule rule = dialog.Result()->rule;
  EXPECT_EQ(rule.start, "8:00:00 AM");
  EXPECT_EQ(rule.stop, "10:00:00 AM");
  EXPECT_EQ(rule.order, "LH-1");
  EXPECT_EQ(dialog.Result()->width, "10");
  GenerationContext ctx{random, formats};
  TimesGenerator g(ctx, clock);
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
  reopened.accept();
  EXPECT_EQ(prompter.LastText(), "7:00:00 AM is less than or equal to 9:30:00 AM");
}

TEST_F(DateDialogTest, IsoDatesRoundTrip) {
  SetActiveDateOrder(DateOrder::DayMonthYear);
  FormatDialogRequest request;
  request.type = TSelectTypez::ISODates;
  TISOForm dialog(request, formats, prompter);
  EXPECT_EQ(Find<QSpinBox>(dialog, "StartYear")->value(), 2026);
  EXPECT_EQ(Find<QSpinBox>(dialog, "EndYear")->value(), 2027);
  Find<QSpinBox>(dialog, "StartYear")->setValue(2012);
  EXPECT_EQ(Find<QLineEdit>(dialog, "Preview")->text(), "01/01/2012Day 7, Week 52, 2011");
  Find<QComboBox>(dialog, "MonthList")->setCurrentIndex(10);  // November
  Find<QComboBox>(dialog, "OccurList")->setCurrentIndex(4);   // Fifth
  Find<QComboBox>(dialog, "DayList")->setCurrentIndex(4);     // Thursday
  EXPECT_EQ(Find<QLineEdit>(dialog, "Preview")->text(), "29/11/2012Day 4, Week 48, 2012");
  Find<QSpinBox>(dialog, "StartYear")->setValue(2011);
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
  EXPECT_EQ(dialog.Result()->width, std::to_string(std::string("Day 4, Week 48, 2012").size()));
  GenerationContext ctx{random, formats};
  IsoDatesGenerator g(ctx);
  EXPECT_EQ(Generate(g, rule, 3), (std::vector<std::string>{" Day 4, Week 48,2012",
                                                            "No such day", "No such day"}));

  request.rule = rule;
  TISOForm reopened(request, formats, prompter);
  EXPECT_EQ(Find<QComboBox>(reopened, "MonthList")->currentIndex(), 10);
  EXPECT_EQ(Find<QComboBox>(reopened, "DayList")->currentIndex(), 4);
  EXPECT_TRUE(Find<QRadioButton>(reopened, "IncrementYear")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(reopened, "Include1")->isChecked());
  EXPECT_EQ(Find<QSpinBox>(reopened, "EndYear")->value(), 2014);
}

TEST_F(DateDialogTest, EveryDateTypeOpensItsDialog) {
  for (auto t : {TSelectTypez::Dates, TSelectTypez::DateTimes, TSelectTypez::Times,
                 TSelectTypez::ISODates})
    EXPECT_NE(FindFormatDialog(t), nullptr);
}

}  // namespace
}  // namespace qz
