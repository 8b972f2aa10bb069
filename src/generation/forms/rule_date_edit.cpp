/*
 * Implements a date field: a line edit showing the held day through the rule's pattern, plus a
 * drop-down calendar. The held day is the single source of truth. SetDay stores it, rewrites the
 * text and emits dateChanged only when the value really changes. Commit parses typed text back
 * into a day when editing finishes or the calendar opens, and restores the text on failure.
 */
#include "generation/forms/rule_date_edit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "generation/generation_error.h"
#include "platform/qt_text.h"

namespace qz {

RuleDateEdit::RuleDateEdit(const FormatSet& formats, Prompter& prompter, QWidget* parent)
    : QWidget(parent), formats_(formats), prompter_(prompter) {
  text_ = new QLineEdit(this);
  text_->setObjectName("DateText");
  drop_down_ = new QToolButton(this);
  drop_down_->setObjectName("CalendarButton");
  drop_down_->setArrowType(Qt::DownArrow);
  drop_down_->setPopupMode(QToolButton::InstantPopup);
  drop_down_->setStyleSheet("QToolButton::menu-indicator { image: none; }");
  drop_down_->setFocusPolicy(Qt::NoFocus);  // Tab goes from Start's text to Stop's
  drop_down_->setToolTip("Pick the date from a calendar");
  popup_ = new QMenu(drop_down_);
  calendar_ = new QCalendarWidget(popup_);
  calendar_->setObjectName("Calendar");
  calendar_->setLocale(QLocale::c());  // the names the pattern renderer writes
  // The calendar offers dates only from 1600 through 3000.
  calendar_->setDateRange(QDate(1600, 1, 1), QDate(3000, 12, 31));
  auto* holder = new QWidgetAction(popup_);
  holder->setDefaultWidget(calendar_);
  popup_->addAction(holder);
  drop_down_->setMenu(popup_);
  // Focus given to the widget goes to the text.
  setFocusProxy(text_);
  setMinimumWidth(200);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(text_, 1);
  layout->addWidget(drop_down_);

  connect(text_, &QLineEdit::editingFinished, this, [this] { Commit(); });
  // Pending typed text is committed first, so the calendar opens on the typed day instead of the
  // previous one.
  connect(popup_, &QMenu::aboutToShow, this, [this] {
    Commit();
    calendar_->setSelectedDate(date());
  });
  connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& picked) {
    popup_->close();
    setDate(picked);
  });
  ShowDay();
}

void RuleDateEdit::SetPattern(const std::string& pattern) {
  pattern_ = pattern;
  ShowDay();
}

void RuleDateEdit::SetDay(DateTimeValue day) {
  // Setting the same day still rewrites the text, which discards unparsed typing, but emits
  // nothing.
  bool changed = day != day_;
  day_ = day;
  ShowDay();
  if (changed) Q_EMIT dateChanged();
}

QDate RuleDateEdit::date() const {
  CivilDate c = DecodeDate(SplitDateTime(day_).day);
  return QDate(c.year, c.month, c.day);
}

void RuleDateEdit::setDate(const QDate& date) {
  // A date that EncodeDate rejects becomes day value 0.
  SetDay(static_cast<DateTimeValue>(EncodeDate(date.year(), date.month(), date.day()).value_or(0)));
}

QString RuleDateEdit::text() const {
  return text_->text();
}

void RuleDateEdit::ShowDay() {
  text_->setText(ToQt(FormatDateTime(day_, pattern_, formats_)));
}

bool RuleDateEdit::Commit() {
  // A nested call made while a commit is running reports success without parsing.
  if (committing_) return true;
  const std::string typed = FromQt(text_->text());
  // Text that still matches the rendered day is not parsed again, so leaving the field untouched
  // never raises an error.
  if (typed == FormatDateTime(day_, pattern_, formats_)) return true;
  committing_ = true;
  bool read = true;
  try {
    // Only the day counts: a time of day typed along with it is not part of a Dates rule.
    SetDay(static_cast<DateTimeValue>(
        SplitDateTime(ReadRuleDate(typed, pattern_, SessionDateOrder(), formats_)).day));
  } catch (const GenerationError& e) {
    read = false;
    prompter_.Beep();
    prompter_.Fail(e.what());
    // On failure the held day is kept and its text restored, and the field is refocused with all
    // text selected for retyping.
    ShowDay();
    text_->setFocus();
    text_->selectAll();
  }
  committing_ = false;
  return read;
}

}  // namespace qz
