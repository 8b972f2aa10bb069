/*
 * Produces ISODates values. ParseIsoRange unpacks the digit-coded Range into an IsoDateRule. Begin
 * checks the Start and Stop years and sets the starting month and year from Order. Each Next finds
 * the rule's n-th weekday in the current month, renders it with AppendIsoValue and steps the month
 * or the year, wrapping between the two years. IsoPreviewText renders the same ISO text for the
 * dialog, with a blank after the last comma.
 */
#include "generation/iso_date_generator.h"

#include <charconv>

#include "generation/generation_error.h"

namespace qz {

const char* const kOccurrenceNames[5] = {"First", "Second", "Third", "Fourth", "Fifth"};

namespace {

void AppendInt(std::string& out, int v) {
  char buf[16];
  // Sixteen bytes hold the digits and sign of any int, so to_chars always has room here.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// The ISO text of an order; comma_blank is the blank after the last comma (the dialog's
// preview has one, generated values do not).
void AppendIsoText(std::string& out, const IsoWeek& iso, DateOrder order, bool comma_blank) {
  switch (order) {
    case DateOrder::DayMonthYear:
      out += "Day ";
      AppendInt(out, iso.day);
      out += ", Week ";
      AppendInt(out, iso.week);
      out += comma_blank ? ", " : ",";
      AppendInt(out, iso.year);
      break;
    case DateOrder::MonthDayYear:
      out += "Week ";
      AppendInt(out, iso.week);
      out += ", Day ";
      AppendInt(out, iso.day);
      out += comma_blank ? ", " : ",";
      AppendInt(out, iso.year);
      break;
    // Any other order puts the year first; comma_blank has no effect on that form.
    default:
      AppendInt(out, iso.year);
      out += ", Week ";
      AppendInt(out, iso.week);
      out += ", Day ";
      AppendInt(out, iso.day);
      break;
  }
}

int YearOf(const std::string& text) {
  std::int64_t y = StrToInt64(text);
  // Years outside 1..9999 throw with the date-encode message rather than the integer one.
  if (y < 1 || y > 9999) throw GenerationError("Invalid argument to date encode");
  return static_cast<int>(y);
}

}  // namespace

IsoDateRule ParseIsoRange(std::string_view range) {
  bool digits = !range.empty();
  for (char c : range) digits = digits && c >= '0' && c <= '9';
  // Only 5 to 7 digits pass. A five-character Range has no Increment By field, which then reads 0.
  if (!digits || range.size() < 5 || range.size() > 7)
    throw GenerationError("'" + std::string(range) + "' is not a valid integer value");
  // The month is the only field that can take two characters; the Range's length says
  // whether it does, so the stored form of months 1 to 9 reads as it always did.
  std::size_t month_len = range.size() == 7 ? 2 : 1;
  auto at = [&](std::size_t i) { return range[i] - '0'; };
  IsoDateRule r;
  r.occurrence = at(0);
  // "1102110" has seven characters, so its month is "10": occurrence 1, month 10, weekday 2,
  // Include 1, Display As 1, Increment By 0.
  r.month = month_len == 2 ? at(1) * 10 + at(2) : at(1);
  std::size_t k = 1 + month_len;
  r.weekday = at(k);
  r.include = at(k + 1);
  r.display_as = at(k + 2);
  r.increment_by = k + 3 < range.size() ? at(k + 3) : 0;
  return r;
}

std::string WriteIsoRange(const IsoDateRule& rule) {
  std::string out;
  // Each field is written plainly in turn, so months 10 to 12 give a seven-character Range that
  // ParseIsoRange reads back by its length.
  for (int v : {rule.occurrence, rule.month, rule.weekday, rule.include, rule.display_as,
                rule.increment_by})
    AppendInt(out, v);
  return out;
}

std::string IsoPreviewText(std::int64_t day_number, bool with_date, DateOrder order,
                           const FormatSet& formats) {
  if (day_number == 0) return "No such day";
  std::string out;
  if (with_date)
    FormatDateTimeTo(out, static_cast<DateTimeValue>(day_number), ShortDatePattern(order), formats);
  AppendIsoText(out, IsoWeekDate(day_number), order, true);
  return out;
}

void AppendIsoValue(std::string& out, std::int64_t day_number, const IsoDateRule& rule,
                    DateOrder order, const FormatSet& formats) {
  if (day_number == 0) {
    out += "No such day";
    return;
  }
  IsoWeek iso = IsoWeekDate(day_number);
  // Only Display As 1 puts the short date first; the blank after it is added either way, so a
  // Text-only value begins with a blank.
  if (rule.display_as == 1)
    FormatDateTimeTo(out, static_cast<DateTimeValue>(day_number), ShortDatePattern(order), formats);
  out += ' ';
  switch (rule.include) {
    case 1:
      AppendIsoText(out, iso, order, false);
      break;
    case 2:
      out += "Week , ";
      AppendInt(out, iso.week);
      break;
    case 3:
      AppendInt(out, iso.year);
      break;
    // Include 0, and any value not listed, prefixes the occurrence name; kOccurrenceNames is
    // indexed by occurrence - 1, so this needs occurrence in 1..5.
    default:
      out += kOccurrenceNames[rule.occurrence - 1];
      out += ' ';
      AppendIsoText(out, iso, order, false);
      break;
  }
}

bool IsoDatesGenerator::Begin(const FormatRule& rule, std::int64_t) {
  if (rule.order != "LH" && rule.order != "HL") return false;
  order_ = ctx_.date_order;
  rule_ = ParseIsoRange(rule.range);
  start_year_ = YearOf(rule.start);
  stop_year_ = YearOf(rule.stop);
  // Called only for its check and the result discarded, so a bad occurrence, weekday or month
  // throws here before any value is written.
  NthWeekdayOfMonth(rule_.occurrence, rule_.weekday, rule_.month, start_year_);  // checks
  descending_ = rule.order == "HL";
  // Descending starts at the Stop year and ascending at the Start year; both start in the rule's
  // month.
  year_ = descending_ ? stop_year_ : start_year_;
  month_ = rule_.month;
  return true;
}

void IsoDatesGenerator::Next(std::string& out) {
  std::int64_t day = NthWeekdayOfMonth(rule_.occurrence, rule_.weekday, month_, year_);
  out.clear();
  AppendIsoValue(out, day, rule_, order_, ctx_.formats);
  // "Increment By" Year keeps the month and steps the year.
  bool by_year = rule_.increment_by == 1;
  if (!descending_) {
    // Stepping by month, December goes on to January of the next year. With Start 2010 and Stop
    // 2011 the values run January 2010 to December 2011, then January 2010 again. Stepping by
    // year, the month stays fixed and every value moves one year.
    if (by_year || ++month_ > 12) {
      if (!by_year) month_ = 1;
      ++year_;
    }
    if (year_ > stop_year_) year_ = start_year_;
  } else {
    // Mirror of the ascending step: January goes back to December of the year before, and passing
    // below the Start year wraps to the Stop year.
    if (by_year || --month_ < 1) {
      if (!by_year) month_ = 12;
      --year_;
    }
    if (year_ < start_year_) year_ = stop_year_;
  }
}

}  // namespace qz
