/*
 * Implements the DateTime rule dialog. Start and Stop are plain text edits in the chosen pattern,
 * and up/down arrow buttons and the Up/Down keys step the field under the caret. shown_format_
 * records the pattern the texts are currently written in: ApplyFormat reads them with it and
 * rewrites them with the new pattern, and StepField and SwapForOrdering parse with it. The
 * constructor fills both edits with now, lets Restore apply the stored rule and clears loading_
 * last. OK reads both texts with the chosen pattern, checks their order and stores the texts as
 * typed.
 */
#include "generation/forms/datetime_format_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "generation/date_format.h"
#include "generation/date_rule_edits.h"
#include "generation/forms/date_dialog_parts.h"
#include "generation/generation_error.h"
#include "platform/qt_text.h"

namespace qz {

TDateTimeFormatz::TDateTimeFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                                   Prompter& prompter, QWidget* parent)
    : DateRangeDialog(
          formats, prompter, DateTimePatternsOf(formats),
          {"DateTime Range", "RandomButton", "Random", "SequentialButton", "Sequential"}, parent) {
  setObjectName("TDateTimeFormatz");
  setWindowTitle("DateTime");
  QWidget* start_box = MakeSpinEdit("Start", &start_);
  QWidget* stop_box = MakeSpinEdit("Stop", &stop_);
  LayOut(start_box, stop_box);
  connect(start_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(stop_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });

  // shown_format_ is set before the texts are written, so it matches them from the start.
  shown_format_ = Format();
  std::string now = FormatDateTime(NowValue(DateFacts()), shown_format_, formats_);
  start_->setText(ToQt(now));
  // Both edits start with the same text, so OK stays disabled until one of them changes.
  stop_->setText(ToQt(now));
  random_->setChecked(true);
  low_high_->setChecked(true);
  Restore(request);
  ordering_->setEnabled(sequential_->isChecked());
  loading_ = false;
  UpdateOk();
}

QWidget* TDateTimeFormatz::MakeSpinEdit(const char* name, QLineEdit** edit) {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  *edit = new QLineEdit(box);
  (*edit)->setObjectName(QString(name) + "Edit");
  (*edit)->setMinimumWidth(200);
  (*edit)->installEventFilter(this);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  QLineEdit* target = *edit;
  // Builds the up button (delta 1) and then the down button (delta -1), stacked beside the edit.
  for (int delta : {1, -1}) {
    auto* b = new QToolButton(box);
    b->setObjectName(QString(name) + (delta > 0 ? "Up" : "Down"));
    b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setFixedSize(18, 12);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);  // the caret stays in the edit
    connect(b, &QToolButton::clicked, this, [this, target, delta] { StepField(target, delta); });
    arrows->addWidget(b);
  }
  row->addWidget(*edit, 1);
  row->addLayout(arrows);
  return box;
}

void TDateTimeFormatz::Restore(const FormatDialogRequest& request) {
  const FormatRule& rule = request.rule;
  if (rule.format.empty() || rule.start.empty()) return;
  SelectPattern(format_list_, rule.format);
  // The stored texts are written in rule.format, so shown_format_ must follow it for later reads
  // and steps to parse them.
  shown_format_ = rule.format;
  start_->setText(ToQt(rule.start));
  stop_->setText(ToQt(rule.stop));
  (rule.range == "Rand" && rule.order.empty() ? random_ : sequential_)->setChecked(true);
  (rule.order == "HL" ? high_low_ : low_high_)->setChecked(true);
}

void TDateTimeFormatz::ApplyFormat() {
  std::string format = Format();
  // SelectPattern in Restore can fire this. The texts are not rewritten at that point, because
  // they are already in the stored pattern.
  if (loading_) {  // showing a stored rule is not a change of Format
    shown_format_ = format;
    return;
  }
  SessionDateOrder() = DateOrderOfFormat(format);
  // Redraw both texts with the new pattern; a text that does not read stays as typed.
  for (QLineEdit* edit : {start_, stop_}) {
    try {
      DateTimeValue v =
          ReadRuleDateTime(FromQt(edit->text()), shown_format_, SessionDateOrder(), formats_);
      edit->setText(ToQt(FormatDateTime(v, format, formats_)));
    } catch (const GenerationError&) {
    }
  }
  shown_format_ = format;
}

void TDateTimeFormatz::StepField(QLineEdit* edit, int delta) {
  int caret = edit->cursorPosition();
  auto text = StepDateTimeField(FromQt(edit->text()), caret, delta, shown_format_,
                                SessionDateOrder(), formats_);
  // StepDateTimeField gives no text when the step cannot be made. The dialog then beeps and leaves
  // the edit unchanged.
  if (!text) {
    prompter_.Beep();
    return;
  }
  edit->setText(ToQt(*text));
  // The caret is put back where it was, so repeated steps keep hitting the same field.
  edit->setCursorPosition(caret);
}

bool TDateTimeFormatz::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == start_ || watched == stop_)) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      StepField(static_cast<QLineEdit*>(watched), key == Qt::Key_Up ? 1 : -1);
      // Returning true consumes the key, so the edit does not handle it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TDateTimeFormatz::SwapForOrdering() {
  if (loading_) return;
  // If either text does not read, both edits stay as they are.
  try {
    DateTimeValue a =
        ReadRuleDateTime(FromQt(start_->text()), shown_format_, SessionDateOrder(), formats_);
    DateTimeValue b =
        ReadRuleDateTime(FromQt(stop_->text()), shown_format_, SessionDateOrder(), formats_);
    bool ascending = low_high_->isChecked();
    if ((ascending && a > b) || (!ascending && a < b)) {
      QString t = start_->text();
      start_->setText(stop_->text());
      stop_->setText(t);
    }
  } catch (const GenerationError&) {
  }
}

void TDateTimeFormatz::UpdateOk() {
  // This compares the texts, not the values, so two spellings of one instant still enable OK;
  // accept then refuses them through InOrder.
  ok_->setEnabled(start_->text() != stop_->text() &&
                  (random_->isChecked() || sequential_->isChecked()));
}

void TDateTimeFormatz::accept() {
  std::string format = Format();
  SessionDateOrder() = DateOrderOfFormat(format);
  DateTimeValue start, stop;
  try {
    // The texts are read with the list's pattern. A text left in an earlier pattern, because
    // ApplyFormat could not read it, fails here.
    start = ReadRuleDateTime(FromQt(start_->text()), format, SessionDateOrder(), formats_);
    stop = ReadRuleDateTime(FromQt(stop_->text()), format, SessionDateOrder(), formats_);
  } catch (const GenerationError& e) {
    // The read error's message is shown and the dialog stays open.
    prompter_.Warn(e.what());
    return;
  }
  if (!InOrder(start, stop, "Start datetime is greater than or equal to Stop date",
               "Stop datetime is less than or equal to Start date"))
    return;
  // The texts are stored exactly as typed, not re-formatted from the values read.
  AcceptRule(format, FromQt(start_->text()), FromQt(stop_->text()));
}

}  // namespace qz
