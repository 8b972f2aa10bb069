/*
 * Implements the Hexdecimal, Binary, Bits and Roman rule dialogs, and registers them along with
 * the four dialogs from number_render_dialogs under their type selections. The range dialogs keep
 * integer bounds in double spin boxes and reload an earlier rule by parsing its stored start and
 * stop cells. Each Refresh redraws the summary from the spins, and Build truncates the spins to
 * integers before writing the rule cells and width. The Bits dialog builds its own two choice
 * groups instead of the shared range controls.
 */
#include "generation/forms/radix_format_dialogs.h"

#include <QHBoxLayout>

#include "generation/forms/number_render_dialogs.h"
#include "generation/generation_error.h"
#include "generation/radix_generators.h"
#include "generation/romans.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Truncates toward zero through long long, so 12.7 gives "12".
std::string IntText(double v) {
  return std::to_string(static_cast<long long>(v));
}

// Reads a stored whole number for a spin; nullopt when the cell does not hold one.
template <typename F>
std::optional<double> ReadCell(const std::string& cell, F read) {
  try {
    return static_cast<double>(read(cell));
  } catch (const GenerationError&) {
    return std::nullopt;
  }
}
}  // namespace

// ---- Hexdecimal ----

THexFormatz::THexFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RangeOrderDialog(request, prompter, parent, "Hexdecimal", "THexFormatz",
                       {"Hexdecimal Range", "Hexdecimal Ordering From", 0, 2147483647, 0, 0,
                        2147483647, 2147483647, 0, 1}) {
  FinishLayout();
  const FormatRule& r = request.rule;
  // Hex rules store their bounds as hex text, so they are parsed back with HexToInt64; an
  // unreadable cell gives nullopt.
  LoadRule(r, ReadCell(r.start, HexToInt64), ReadCell(r.stop, HexToInt64));
  Refresh();
}

void THexFormatz::Refresh() {
  auto hex = [](double v) { return HexText(static_cast<std::int64_t>(v)); };
  start_text_->setText(ToQt(hex(start_->value())));
  stop_text_->setText(ToQt(hex(stop_->value())));
  summary_->setText(ToQt(hex(start_->value()) + " To " + hex(stop_->value())));
  // OK accepts equal bounds here; BoundsInOrder in Build decides on the order.
  ok_->setEnabled(range_->checkedId() >= 0);
}

std::optional<FormatDialogResult> THexFormatz::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  double a = start_->value(), b = stop_->value();
  // The order is checked on the decimal text of the truncated values, while the rule stores their
  // hex forms.
  if (!BoundsInOrder(a, b, IntText(a), IntText(b))) return std::nullopt;
  FormatDialogResult out = Unchanged();
  out.rule = {"Hexdecimals", RangeCell(), HexText(static_cast<std::int64_t>(a)),
              HexText(static_cast<std::int64_t>(b)), OrderCell()};
  // The width is fixed at 8, since the spin maximum 2147483647 needs eight hex digits.
  out.width = "8";
  return out;
}

// ---- Binary ----

TBinaryFormatz::TBinaryFormatz(const FormatDialogRequest& request, Prompter& prompter,
                               QWidget* parent)
    : RangeOrderDialog(
          request, prompter, parent, "Binary Numbers", "TBinaryFormatz",
          {"Binary Range", "Binary Ordering From", 0, 2147483647, 0, 0, 2147483647, 1, 0, 1}) {
  FinishLayout();
  const FormatRule& r = request.rule;
  LoadRule(r, ReadCell(r.start, StrToInt64), ReadCell(r.stop, StrToInt64));
  // Choosing Random resets the bounds to 1 and 2147483647 and locks both spins; Sequential unlocks
  // them without changing their values.
  connect(range_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == kRandom) {
      start_->setValue(1);
      stop_->setValue(2147483647);
    }
    start_->setEnabled(id != kRandom);
    stop_->setEnabled(id != kRandom);
  });
  // Matches the lock to a reloaded Random rule, because the click handler only runs on later
  // clicks.
  start_->setEnabled(!IsRandom());
  stop_->setEnabled(!IsRandom());
  Refresh();
}

void TBinaryFormatz::Refresh() {
  auto bin = [](double v) { return BinaryText(static_cast<std::int64_t>(v)); };
  summary_->setText(ToQt(bin(start_->value()) + " To " + bin(stop_->value())));
  // OK stays off while start equals stop.
  ok_->setEnabled(range_->checkedId() >= 0 && start_->value() != stop_->value());
}

std::optional<FormatDialogResult> TBinaryFormatz::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  double a = start_->value(), b = stop_->value();
  FormatDialogResult out = Unchanged();
  if (IsRandom()) {
    // A Random rule is written as a fixed full range with width 31. The stop spin and the ordering
    // are ignored, and only the start spin's value is kept.
    out.rule = {"0 To 2147483647", "Rand", IntText(a), "2147483647", ""};
    out.width = "31";
    return out;
  }
  if (!BoundsInOrder(a, b, IntText(a), IntText(b))) return std::nullopt;
  out.rule = {FromQt(summary_->text()), "Sequ", IntText(a), IntText(b), OrderCell()};
  // The Sequential width is the binary digit count of the larger bound, so 5 to 20 gives "10100"
  // and width 5.
  out.width = std::to_string(BinaryText(static_cast<std::int64_t>(std::max(a, b))).size());
  return out;
}

// ---- Bits ----

TBitFormatz::TBitFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RuleDialog(request, prompter, parent, "Bits 0 - 1", "TBitFormatz") {
  auto* row = new QHBoxLayout;
  layout_->addLayout(row);
  range_ = AddChoices(row, "Bit range", "RangeBox", {"Random Bit", "Sequential Bit"},
                      {"RandomRadio", "SequentialRadio"});
  start_with_ = AddChoices(row, "Start with", "StartWithBox", {"0", "1"},
                           {"StartZeroRadio", "StartOneRadio"});
  FinishLayout();
  // The group box holding the Start with buttons is found through the first button's parent, and
  // it is this box that gets enabled and disabled.
  QWidget* start_box = start_with_->buttons().front()->parentWidget();
  const FormatRule& r = request.rule;
  // Only the "RandBit" and "INRBit" ranges restore a choice; any other range leaves both groups
  // empty and OK disabled.
  if (r.range == "RandBit") range_->button(0)->setChecked(true);
  if (r.range == "INRBit") {
    range_->button(1)->setChecked(true);
    start_with_->button(r.start.starts_with("1") ? 1 : 0)->setChecked(true);
  }
  start_box->setEnabled(range_->checkedId() == 1);
  connect(range_, &QButtonGroup::idClicked, this, [this, start_box](int id) {
    start_box->setEnabled(id == 1);
    // Switching to Sequential checks 0 when no start has been chosen yet, so a start choice is
    // always shown.
    if (id == 1 && start_with_->checkedId() < 0) start_with_->button(0)->setChecked(true);
    Refresh();
  });
  connect(start_with_, &QButtonGroup::idClicked, this, [this] { Refresh(); });
  Refresh();
}

void TBitFormatz::Refresh() {
  bool one = range_->checkedId() == 1 && start_with_->checkedId() == 1;
  summary_->setText(one ? "1 To 0" : "0 To 1");
  ok_->setEnabled(range_->checkedId() >= 0);
}

std::optional<FormatDialogResult> TBitFormatz::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  FormatDialogResult out = Unchanged();
  out.width = "1";
  // Random writes the fixed cells "1", "0" and "0 To 1", whatever Start with shows.
  if (range_->checkedId() == 0) {
    out.rule.range = "RandBit";
    out.rule.start = "1";
    out.rule.stop = "0";
    out.rule.format = "0 To 1";
    return out;
  }
  // Sequential stores start and stop as opposite bits, so Start with 1 gives start "1", stop "0"
  // and format "1 To 0".
  bool one = start_with_->checkedId() == 1;
  out.rule.range = "INRBit";
  out.rule.start = one ? "1" : "0";
  out.rule.stop = one ? "0" : "1";
  out.rule.format = one ? "1 To 0" : "0 To 1";
  return out;
}

// ---- Roman ----

TRoman::TRoman(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RangeOrderDialog(request, prompter, parent, "Roman Numerals", "TRoman",
                       {"Numeral Range", "Ordering From", 1, 3999, 1, 1, 3999, 3999, 0, 1}) {
  FinishLayout();
  const FormatRule& r = request.rule;
  LoadRule(r, ReadCell(r.start, StrToInt64), ReadCell(r.stop, StrToInt64));
  Refresh();
}

void TRoman::Refresh() {
  auto roman = [](double v) { return ToRoman(static_cast<long long>(v)); };
  summary_->setText(ToQt(roman(start_->value()) + " to " + roman(stop_->value())));
  // The enable test uses the same 1..3999 bounds as the spins.
  ok_->setEnabled(range_->checkedId() >= 0 && start_->value() > 0 && stop_->value() < 4000);
}

std::optional<FormatDialogResult> TRoman::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  double a = start_->value(), b = stop_->value();
  // Returns nullopt when InOrder refuses; it is given one message for each direction of a bad
  // order.
  if (!InOrder(a, b, "From value is greater than or equal to To value",
               "To value is less than or equal to From value"))
    return std::nullopt;
  FormatDialogResult out = Unchanged();
  std::string summary = FromQt(summary_->text());
  out.rule = {summary, RangeCell(), IntText(a), IntText(b), OrderCell()};
  // Width is the summary's byte count, so it depends on the lengths of both numerals plus the four
  // characters of " to ".
  out.width = std::to_string(summary.size());
  return out;
}

void RegisterRadixFormatDialogs() {
  // Each type selection gets a runner for its dialog class; the entries from Fraction through
  // Numb2Word come from number_render_dialogs.h.
  RegisterFormatDialog(TSelectTypez::Hexdecimals, DialogRunner<THexFormatz>());
  RegisterFormatDialog(TSelectTypez::Binary, DialogRunner<TBinaryFormatz>());
  RegisterFormatDialog(TSelectTypez::Bits, DialogRunner<TBitFormatz>());
  RegisterFormatDialog(TSelectTypez::Roman, DialogRunner<TRoman>());
  RegisterFormatDialog(TSelectTypez::Fraction, DialogRunner<TFraction>());
  RegisterFormatDialog(TSelectTypez::Credit, DialogRunner<TCreditCard>());
  RegisterFormatDialog(TSelectTypez::LargeNo, DialogRunner<forms::TLargeNo>());
  RegisterFormatDialog(TSelectTypez::Numb2Word, DialogRunner<TNumbToWordForm>());
}

}  // namespace qz
