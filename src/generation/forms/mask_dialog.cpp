/*
 * Builds and runs the mask dialog that returns a name, a mask and an optional letter and number
 * range. The constructor fills every box from the request, splitting the stored range into four
 * boxes. It then wires Apply and the end of mask editing to a width check plus ApplyMask, and the
 * test input to ShowTest. Each range box is trimmed to the mask's letter or digit position count
 * as the user types. accept checks the width and then the range before closing, and RunMaskDialog
 * reads Result from the accepted dialog.
 */
#include "generation/forms/mask_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "generation/masks.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "settings/format_set.h"

namespace qz {

namespace {

constexpr const char* kTooManyCharacters = "Too many characters entered!";
constexpr const char* kTooManyNumbers = "Too many numbers entered!";
constexpr const char* kRangeUnusable =
    "The range cannot be used: give each Start with an End of the same length, no End "
    "character below its Start.";

// Creates a line edit owned by parent and tags it with the given object name.
QLineEdit* Box(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

TCData::TCData(const MaskDialogRequest& request, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), assigned_width_(request.assigned_width) {
  setObjectName("TCData");
  setWindowTitle(ToQt(request.title));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  name_ = Box(this, "NameEdit");
  name_->setText(ToQt(request.name));
  form->addRow("Name", name_);
  auto* mask_row = new QHBoxLayout();
  mask_ = Box(this, "MaskEdit");
  mask_->setText(ToQt(request.mask));
  auto* apply = new QPushButton("Apply", this);
  apply->setObjectName("ApplyMaskButton");
  apply->setToolTip("Apply the mask to the test input");
  mask_row->addWidget(mask_, 1);
  mask_row->addWidget(apply);
  form->addRow("Mask", mask_row);
  test_input_ = Box(this, "TestInput");
  test_input_->setToolTip("Type data characters to see them in the mask");
  form->addRow("Test input", test_input_);
  test_output_ = new QLabel(this);
  test_output_->setObjectName("TestOutput");
  test_output_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow("", test_output_);
  layout->addLayout(form);

  auto* ranges = new QGroupBox(this);
  auto* grid = new QGridLayout(ranges);
  grid->addWidget(new QLabel("Start", ranges), 0, 1);
  grid->addWidget(new QLabel("End", ranges), 0, 2);
  grid->addWidget(new QLabel("Character Range", ranges), 1, 0);
  char_start_ = Box(ranges, "CharStart");
  char_end_ = Box(ranges, "CharEnd");
  grid->addWidget(char_start_, 1, 1);
  grid->addWidget(char_end_, 1, 2);
  grid->addWidget(new QLabel("Number Range", ranges), 2, 0);
  num_start_ = Box(ranges, "NumStart");
  num_end_ = Box(ranges, "NumEnd");
  grid->addWidget(num_start_, 2, 1);
  grid->addWidget(num_end_, 2, 2);
  use_range_ = new QCheckBox("Use Range", ranges);
  use_range_->setObjectName("UseRange");
  grid->addWidget(use_range_, 3, 0);
  positions_ = new QLabel(ranges);
  positions_->setObjectName("Positions");
  grid->addWidget(positions_, 3, 1, 1, 2);
  layout->addWidget(ranges);

  // The stored range is split into its four boxes, and Use Range starts checked only when the
  // request carried a non-empty range.
  const MaskRange range = ParseMaskRange(request.range);
  char_start_->setText(ToQt(range.letter_low));
  char_end_->setText(ToQt(range.letter_high));
  num_start_->setText(ToQt(range.digit_low));
  num_end_->setText(ToQt(range.digit_high));
  use_range_->setChecked(!request.range.empty());

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  auto* cancel = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &TCData::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The width check here only warns; the mask is applied even when it is too long, and only accept
  // refuses to close.
  connect(apply, &QPushButton::clicked, this, [this] {
    MaskFits("Mask length exceeds assigned object width");
    ApplyMask();
  });
  connect(mask_, &QLineEdit::editingFinished, this, [this] {
    MaskFits("Mask length exceeds assigned object width");
    ApplyMask();
  });
  connect(test_input_, &QLineEdit::textChanged, this, &TCData::ShowTest);
  // textEdited fires only on user typing, not on setText, so the trim inside LimitBox does not
  // fire this handler again. The limit is recounted from the current mask on each keystroke.
  const auto limit = [this](QLineEdit* box, bool letters) {
    connect(box, &QLineEdit::textEdited, this, [this, box, letters] {
      const MaskPositions count = CountMaskPositions(FromQt(mask_->text()));
      LimitBox(box, letters ? count.letters : count.digits,
               letters ? kTooManyCharacters : kTooManyNumbers);
    });
  };
  limit(char_start_, true);
  limit(char_end_, true);
  limit(num_start_, false);
  limit(num_end_, false);
  // Fills the positions label and the test output for the initial mask.
  ApplyMask();
}

void TCData::ApplyMask() {
  // Counts the letter and digit positions in the mask text as typed, without waiting for Apply.
  const MaskPositions count = CountMaskPositions(FromQt(mask_->text()));
  positions_->setText(
      QString("%1 letter and %2 number positions").arg(count.letters).arg(count.digits));
  ShowTest();
}

void TCData::ShowTest() {
  // FormatMask receives the active format set's date and time separators along with the mask and
  // the test input.
  const FormatSet& set = ActiveFormatSet();
  test_output_->setText(ToQt(FormatMask(FromQt(mask_->text()), FromQt(test_input_->text()),
                                        set.date_separator, set.time_separator)));
}

bool TCData::MaskFits(const char* message) {
  // The comparison uses MaskDataSize, not the text length. For example, with width 8 and a mask
  // whose data size is 10, it beeps, warns and returns false.
  if (assigned_width_ <= 0 || MaskDataSize(FromQt(mask_->text())) <= assigned_width_) return true;
  prompter_.Beep();
  prompter_.Warn(message);
  return false;
}

void TCData::LimitBox(QLineEdit* box, int limit, const char* message) {
  // The size is counted in QString characters. For example, with limit 3 the text "ABCD" becomes
  // "ABC", followed by a beep and the warning.
  if (box->text().size() <= limit) return;
  box->setText(box->text().left(limit));
  prompter_.Beep();
  prompter_.Warn(message);
}

MaskDialogResult TCData::Result() const {
  // When Use Range is unchecked, the range stays empty, so the result carries no range.
  MaskDialogResult r{FromQt(name_->text()), FromQt(mask_->text()), ""};
  if (use_range_->isChecked())
    r.range = BuildMaskRange(FromQt(char_start_->text()), FromQt(char_end_->text()),
                             FromQt(num_start_->text()), FromQt(num_end_->text()));
  return r;
}

void TCData::accept() {
  // The width is checked before the range; on either failure the dialog stays open with its edits.
  if (!MaskFits("An error exist's in the mask length")) return;
  if (use_range_->isChecked() &&
      !MaskRangeUsable(FromQt(char_start_->text()), FromQt(char_end_->text()),
                       FromQt(num_start_->text()), FromQt(num_end_->text()))) {
    prompter_.Beep();
    prompter_.Warn(kRangeUnusable);
    return;
  }
  QDialog::accept();
}

std::optional<MaskDialogResult> RunMaskDialog(QWidget* parent, const MaskDialogRequest& request,
                                              Prompter& prompter) {
  // The dialog lives on the stack, so Result is read after exec returns and before the dialog is
  // destroyed.
  TCData dialog(request, prompter, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

}  // namespace qz
