/*
 * Implements four rule dialogs: Fractions, Credit Cards, Large Numbers and Numbers to Words. Each
 * constructor builds the controls, reloads the request's earlier rule and calls Refresh, so that
 * the summary or preview and the OK button's state match the controls. Build then turns the
 * controls into a FormatDialogResult that starts from Unchanged(), or returns nullopt when it
 * refuses. Fractions and Numbers to Words get their range and ordering handling from
 * RangeOrderDialog. Credit Cards and Large Numbers read their button-group ids directly and encode
 * them as digit characters in the rule cells.
 */
#include "generation/forms/number_render_dialogs.h"

#include <QHBoxLayout>
#include <cmath>

#include "generation/frac_conv.h"
#include "generation/generation_error.h"
#include "generation/num2words.h"
#include "generation/number_format.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// A stored bound that StrToFloat rejects becomes nullopt and is passed to LoadRule in place of a
// value.
std::optional<double> ReadDecimal(const std::string& cell, char decimal) {
  try {
    return StrToFloat(cell, decimal);
  } catch (const GenerationError&) {
    return std::nullopt;
  }
}

// A value that NumberToWords rejects shows as an empty line in the preview instead of throwing out
// of Refresh.
std::string WordsOrEmpty(double v) {
  try {
    return NumberToWords(v);
  } catch (const GenerationError&) {
    return "";
  }
}
}  // namespace

// ---- Fractions ----

TFraction::TFraction(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RangeOrderDialog(request, prompter, parent, "Fractions", "TFraction",
                       {"Range", "Fraction Ordering From", 1, 9999999, 1, 0, 9999999, 9999999, 4,
                        0.1, ActiveFormatSet().decimal}),
      decimal_(ActiveFormatSet().decimal) {
  FinishLayout();
  const FormatRule& r = request.rule;
  LoadRule(r, ReadDecimal(r.start, decimal_), ReadDecimal(r.stop, decimal_));
  Refresh();
}

void TFraction::Refresh() {
  summary_->setText(
      ToQt(FractionText(start_->value()) + " " + " to " + FractionText(stop_->value())));
  // OK needs a range choice and non-negative bounds; equal bounds are caught only in Build.
  ok_->setEnabled(range_->checkedId() >= 0 && start_->value() >= 0 && stop_->value() >= 0);
}

std::optional<FormatDialogResult> TFraction::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  double a = start_->value(), b = stop_->value();
  const char* refusal = nullptr;
  // The checks run in turn, and a later one overrides an earlier message. Random and Sequential
  // Low to High need Stop above Start, while High to Low needs Start above Stop, so High to Low
  // from 0.5 to 0.5 is refused.
  if (IsRandom() && !(b > a)) refusal = "From value is greater than or equal to To value";
  if (IsSequential() && !IsHighLow() && !(b > a))
    refusal = "Start value is greater than or equal to Stop value";
  if (IsSequential() && IsHighLow() && b >= a)
    refusal = "Start value is less than or equal to Stop value";
  if (refusal) {
    prompter_.Warn(refusal);
    return std::nullopt;
  }
  FormatDialogResult out = Unchanged();
  std::string summary = FromQt(summary_->text());
  // The format cell holds the displayed fraction summary, and the bounds are stored as shortest
  // decimals using the set's decimal separator.
  out.rule = {summary, RangeCell(), ShortestDecimal(a, decimal_), ShortestDecimal(b, decimal_),
              OrderCell()};
  // Width is the summary's length in bytes, so a 15-character summary gives "15".
  out.width = std::to_string(summary.size());
  return out;
}

// ---- Credit Cards ----

TCreditCard::TCreditCard(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RuleDialog(request, prompter, parent, "Credit Cards", "TCreditCard") {
  cards_ = AddChoices(
      layout_, "Build Data For", "CardBox",
      {"All Cards", "American_Express", "Diners_Club", "Discover", "enRoute", "MasterCard", "Visa"},
      {"AllCardsRadio", "AmexRadio", "DinersRadio", "DiscoverRadio", "EnRouteRadio",
       "MasterCardRadio", "VisaRadio"});
  name_ = new QCheckBox("Include Card Name", this);
  name_->setObjectName("NameCheck");
  layout_->addWidget(name_);
  FinishLayout(false);
  const std::string& range = request.rule.range;
  // A stored range holds two characters: the card button id '0'..'6', then '1' when the card name
  // is included. Any other range leaves no card checked and OK disabled.
  if (!range.empty() && range[0] >= '0' && range[0] <= '6') {
    cards_->button(range[0] - '0')->setChecked(true);
    name_->setChecked(range.size() > 1 && range[1] == '1');
  }
  ok_->setEnabled(cards_->checkedId() >= 0);
  // Any click checks a card in the exclusive group, so OK can be enabled without a test.
  connect(cards_, &QButtonGroup::idClicked, this, [this] { ok_->setEnabled(true); });
}

std::optional<FormatDialogResult> TCreditCard::Build() {
  if (cards_->checkedId() < 0) return std::nullopt;
  FormatDialogResult out = Unchanged();
  out.id = "C";
  out.rule.format = "Credit";
  out.rule.range.assign(1, static_cast<char>('0' + cards_->checkedId()));
  out.rule.range += name_->isChecked() ? '1' : '0';
  // Width is 33 with the card name and 16 without.
  out.width = name_->isChecked() ? "33" : "16";
  return out;
}

// ---- Large Numbers ----

namespace forms {

TLargeNo::TLargeNo(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RuleDialog(request, prompter, parent, "Large Numbers", "TLargeNo") {
  auto* row = new QHBoxLayout;
  layout_->addLayout(row);
  width_ = AddChoices(row, "Char Width", "WidthBox", {" 20", " 40", " 80", "160", "320", "640"},
                      {"Width20Radio", "Width40Radio", "Width80Radio", "Width160Radio",
                       "Width320Radio", "Width640Radio"});
  sign_ = AddChoices(row, "Sign", "SignBox", {" +", " -", "+ -"},
                     {"PlusRadio", "MinusRadio", "EitherRadio"});
  FinishLayout(false);
  const FormatRule& r = request.rule;
  // Only a LargeNo rule with a single range digit '0'..'5' counts as reopened. Otherwise the
  // 20-character width is checked and no sign is.
  bool reopened =
      r.format == "LargeNo" && r.range.size() == 1 && r.range[0] >= '0' && r.range[0] <= '5';
  width_->button(reopened ? r.range[0] - '0' : 0)->setChecked(true);
  if (reopened && r.start.size() == 1 && r.start[0] >= '0' && r.start[0] <= '2')
    sign_->button(r.start[0] - '0')->setChecked(true);
  connect(width_, &QButtonGroup::idClicked, this, [this](int id) {
    // Ids 4 and 5 are the 320 and 640 widths.
    if (id >= 4)
      prompter_.Inform(
          "FYI: 320 && 640 character Large Numbers.\r\n\r\nWill consume large amounts of "
          "memory,\r\nespecially when mixed with other data within the Buildgrid!");
    Refresh();
  });
  connect(sign_, &QButtonGroup::idClicked, this, [this] { Refresh(); });
  Refresh();
}

void TLargeNo::Refresh() {
  ok_->setEnabled(width_->checkedId() >= 0 && sign_->checkedId() >= 0);
}

std::optional<FormatDialogResult> TLargeNo::Build() {
  if (width_->checkedId() < 0 || sign_->checkedId() < 0) return std::nullopt;
  FormatDialogResult out = Unchanged();
  out.rule.format = "LargeNo";
  out.rule.range = std::to_string(width_->checkedId());
  out.rule.start = std::to_string(sign_->checkedId());
  // The width doubles with each button id starting from 20: id 0 gives 20, id 3 gives 160 and id 5
  // gives 640, matching the captions.
  out.width = std::to_string(20 << width_->checkedId());
  return out;
}

}  // namespace forms

// ---- Numbers to Words ----

int WordsWidth(double larger_bound) {
  // Only the integer part counts, so 99.9 still gets 25. Up to 999 gives 40, up to 999999 gives
  // 80, up to 999999999 gives 100, and anything larger gives 120.
  double b = std::trunc(larger_bound);
  if (b <= 99) return 25;
  if (b <= 999) return 40;
  if (b <= 999999) return 80;
  if (b <= 999999999) return 100;
  return 120;
}

TNumbToWordForm::TNumbToWordForm(const FormatDialogRequest& request, Prompter& prompter,
                                 QWidget* parent)
    : RangeOrderDialog(request, prompter, parent, "Numbers to Words", "TNumbToWordForm",
                       {"Number Range", "Number Ordering From", 1, kWordsMax, 1, 1, kWordsMax,
                        kWordsMax, 2, 1, ActiveFormatSet().decimal}),
      decimal_(ActiveFormatSet().decimal) {
  preview_ = new QPlainTextEdit(this);
  preview_->setObjectName("Preview");
  preview_->setReadOnly(true);
  preview_->setMinimumSize(420, 110);
  layout_->addWidget(preview_);
  FinishLayout(false);
  const FormatRule& r = request.rule;
  LoadRule(r, ReadDecimal(r.start, decimal_), ReadDecimal(r.stop, decimal_));
  Refresh();
}

void TNumbToWordForm::Refresh() {
  std::string a = WordsOrEmpty(start_->value()), b = WordsOrEmpty(stop_->value());
  preview_->setPlainText(ToQt(IsSequential() ? a + "\nto\n" + b : a + "\n" + b));
  // OK stays disabled while the two bounds are equal.
  ok_->setEnabled(range_->checkedId() >= 0 && start_->value() != stop_->value());
}

std::optional<FormatDialogResult> TNumbToWordForm::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  double a = start_->value(), b = stop_->value();
  std::string sa = ShortestDecimal(a, decimal_), sb = ShortestDecimal(b, decimal_);
  // BoundsInOrder gets both the numbers and their stored text; nullopt follows when it rejects the
  // order.
  if (!BoundsInOrder(a, b, sa, sb)) return std::nullopt;
  FormatDialogResult out = Unchanged();
  out.rule = {"Numb2Word", RangeCell(), sa, sb, OrderCell()};
  // Width comes from the larger bound, so 5 to 1500 gives 80.
  out.width = std::to_string(WordsWidth(std::max(a, b)));
  return out;
}

}  // namespace qz
