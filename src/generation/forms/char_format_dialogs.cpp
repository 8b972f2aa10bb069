/*
 * Two rule dialogs built on RuleDialog. TCharFormatz sets up an ASCII character rule: random over
 * the printable range, sequential between two codes from 33 to 126 in either direction, or a group
 * of distinct typed characters. TLogicalFormatz picks a comma-separated list and a random or
 * sequential order. Each constructor builds its widgets, fills them from the request's rule, and
 * only then connects signals; nearly every change ends in Refresh, which sets the summary and
 * whether OK is enabled. Build turns the widgets into a result, or nullopt when the choice is
 * incomplete or inconsistent. RegisterCharFormatDialogs ties these and the Mixed dialog to their
 * select types.
 */
#include "generation/forms/char_format_dialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <algorithm>

#include "generation/forms/mixed_format_dialog.h"
#include "platform/qt_text.h"
#include "platform/split_text.h"

namespace qz {

namespace {

// A character box: shows the character of its code spin; nothing can be typed, the up and
// down arrows step the code.
class CharBox : public QLineEdit {
 public:
  // code is the spin box whose value the arrow keys step. Its valueChanged signal runs Refresh,
  // which rewrites this box's text.
  CharBox(QSpinBox* code, QWidget* parent) : QLineEdit(parent), code_(code) {
    setReadOnly(true);
    setMaximumWidth(40);
    setAlignment(Qt::AlignCenter);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Up)
      code_->stepUp();
    else if (e->key() == Qt::Key_Down)
      code_->stepDown();
    else
      QLineEdit::keyPressEvent(e);
  }

 private:
  QSpinBox* code_;
};

// The group entry box: asks before a typed character goes in.
class GroupBox : public QLineEdit {
 public:
  GroupBox(std::function<bool(char)> allow, QWidget* parent)
      : QLineEdit(parent), allow_(std::move(allow)) {}

 protected:
  // Only single printable characters are checked. Editing keys pass straight through, and
  // duplicates from pasting are removed by the textChanged handler instead.
  void keyPressEvent(QKeyEvent* e) override {
    QString t = e->text();
    if (t.size() == 1 && t[0].isPrint() && !allow_(t[0].toLatin1())) return;
    QLineEdit::keyPressEvent(e);
  }

 private:
  std::function<bool(char)> allow_;
};

}  // namespace

TCharFormatz::TCharFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent)
    : RuleDialog(request, prompter, parent, "ASCII Characters", "TCharFormatz") {
  auto* top = new QHBoxLayout;
  layout_->addLayout(top);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  range_ = AddChoices(left, "Range", "RangeBox", {"Random Char", "Sequential Char", "Group Chars"},
                      {"RandomRadio", "SequentialRadio", "GroupRadio"});
  order_ = AddChoices(left, "Char Ordering From", "OrderBox", {"Low to High", "High to Low"},
                      {"LowHighRadio", "HighLowRadio"});

  auto* chars = new QGroupBox("Characters", this);
  chars_box_ = chars;
  auto* grid = new QVBoxLayout(chars);
  auto make_row = [&](const char* caption, const char* box_name, const char* spin_name, int code,
                      QLineEdit*& box, QSpinBox*& spin) {
    auto* row = new QHBoxLayout;
    spin = new QSpinBox(chars);
    spin->setObjectName(spin_name);
    // 33 to 126 are the printable ASCII codes without the space.
    spin->setRange(33, 126);
    spin->setValue(code);
    box = new CharBox(spin, chars);
    box->setObjectName(box_name);
    row->addWidget(new QLabel(caption, chars));
    row->addWidget(box);
    row->addWidget(spin);
    grid->addLayout(row);
  };
  make_row("Start", "StartChar", "StartCode", 33, start_char_, start_code_);
  make_row("Stop", "StopChar", "StopCode", 126, stop_char_, stop_code_);
  top->addWidget(chars);

  layout_->addWidget(new QLabel("Enter group characters", this));
  group_ = new GroupBox([this](char c) { return AllowGroupChar(c); }, this);
  group_->setObjectName("GroupEdit");
  // 94 is the number of codes from 33 to 126, so a group of distinct characters can never need
  // more.
  group_->setMaxLength(94);
  layout_->addWidget(group_);
  FinishLayout();

  // Everything starts disabled; RangeChosen enables the parts that fit the chosen range.
  chars_box_->setEnabled(false);
  // The order buttons' parent widget is disabled as a whole.
  order_->buttons().front()->parentWidget()->setEnabled(false);
  group_->setEnabled(false);
  ok_->setEnabled(false);

  // Reopening shows the rule.
  loading_ = true;
  const FormatRule& r = request.rule;
  // Takes the first byte of the stored start or stop text, with the fallback for an empty text or
  // a code outside 33 to 126. For example, "" gives 33 and "A" gives 65.
  auto code_of = [](const std::string& s, int fallback) {
    int c = s.empty() ? fallback : static_cast<unsigned char>(s[0]);
    return c < 33 || c > 126 ? fallback : c;
  };
  if (r.range == "Group") {
    range_->button(kGroup)->setChecked(true);
    group_->setText(ToQt(r.format));
  } else if (r.range == "Sequ") {
    range_->button(kSequential)->setChecked(true);
    SetCodes(code_of(r.start, 33), code_of(r.stop, 126));
    order_->button(r.order == "HL" ? 1 : 0)->setChecked(true);
  } else if (r.range == "Rand") {
    range_->button(kRandom)->setChecked(true);
  }
  loading_ = false;
  // Applies the loaded range to the controls. For Random this also resets the codes to 33 and 126.
  if (range_->checkedId() >= 0) RangeChosen();
  Refresh();

  connect(range_, &QButtonGroup::idClicked, this, [this] { RangeChosen(); });
  connect(order_, &QButtonGroup::idClicked, this, [this] { OrderChosen(); });
  connect(start_code_, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(stop_code_, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  // Replacing the text fires textChanged again with the deduplicated text, and that second call
  // runs Refresh. For example, pasting "abca" leaves "abc".
  connect(group_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Pasted text: keep the first of each character only.
    QString unique;
    for (QChar c : text)
      if (!unique.contains(c)) unique += c;
    if (unique != text) {
      group_->setText(unique);
      return;
    }
    Refresh();
  });
}

void TCharFormatz::SetCodes(int start, int stop) {
  start_code_->setValue(start);
  stop_code_->setValue(stop);
}

bool TCharFormatz::AllowGroupChar(char c) {
  // Compares against the text already in the box, before the new character goes in.
  if (FromQt(group_->text()).find(c) == std::string::npos) return true;
  prompter_.Warn(std::string("Character ") + c + " already used");
  return false;
}

void TCharFormatz::RangeChosen() {
  QWidget* order_box = order_->buttons().front()->parentWidget();
  switch (range_->checkedId()) {
    // Random always covers the full range, so the codes go back to 33 to 126 and the order is
    // cleared.
    case kRandom:
      SetCodes(33, 126);
      ClearChoice(order_);
      chars_box_->setEnabled(false);
      order_box->setEnabled(false);
      group_->setEnabled(false);
      break;
    case kSequential:
      chars_box_->setEnabled(true);
      order_box->setEnabled(true);
      // Sequential with no order yet defaults to Low to High. OrderChosen then puts the codes in
      // that direction.
      if (order_->checkedId() < 0) {
        order_->button(0)->setChecked(true);
        OrderChosen();
      }
      // Switching away from Group empties the group text.
      group_->clear();
      group_->setEnabled(false);
      break;
    case kGroup:
      chars_box_->setEnabled(false);
      order_box->setEnabled(false);
      group_->setEnabled(true);
      group_->setFocus();
      break;
  }
  Refresh();
}

void TCharFormatz::OrderChosen() {
  int a = start_code_->value(), b = stop_code_->value();
  // Swaps the two codes when they run against the chosen direction. For example, start 33 and stop
  // 126 with High to Low become start 126 and stop 33.
  if (order_->checkedId() == 1 ? a < b : a > b) SetCodes(b, a);
  Refresh();
}

void TCharFormatz::Refresh() {
  if (loading_) return;
  start_char_->setText(ToQt(StartChar()));
  stop_char_->setText(ToQt(StopChar()));
  int range = range_->checkedId();
  if (range == kGroup) {
    summary_->setText(group_->text());
    // A group needs at least two characters before OK is enabled.
    ok_->setEnabled(group_->text().size() >= 2);
  } else {
    summary_->setText(range < 0 ? QString() : ToQt(StartChar() + " To " + StopChar()));
    ok_->setEnabled(range >= 0);
  }
}

std::optional<FormatDialogResult> TCharFormatz::Build() {
  FormatDialogResult out = Unchanged();
  // Every character rule is one character wide.
  out.width = "1";
  int range = range_->checkedId();
  if (range < 0) return std::nullopt;
  if (range == kGroup) {
    std::string group = FromQt(group_->text());
    if (group.size() < 2) return std::nullopt;
    out.rule.range = "Group";
    out.rule.format = group;
    // The group's start and stop are its first and last characters, with no order.
    out.rule.start = group.substr(0, 1);
    out.rule.stop = group.substr(group.size() - 1);
    out.rule.order.clear();
    return out;
  }
  int a = start_code_->value(), b = stop_code_->value();
  bool high_low = range == kSequential && order_->checkedId() == 1;
  // Random goes through this check too, with high_low false. Equal codes are refused in both
  // directions.
  if (!high_low && a >= b) {
    prompter_.Warn(StartChar() + " is greater than or equal to " + StopChar());
    return std::nullopt;
  }
  if (high_low && b >= a) {
    prompter_.Warn(StartChar() + " is less than or equal to " + StopChar());
    return std::nullopt;
  }
  out.rule.range = range == kRandom ? "Rand" : "Sequ";
  out.rule.start = StartChar();
  out.rule.stop = StopChar();
  out.rule.order = range == kRandom ? "" : (high_low ? "HL" : "LH");
  // '!' and '~' are codes 33 and 126, the whole spin range.
  out.rule.format = range == kRandom ? "! To ~" : StartChar() + " To " + StopChar();
  return out;
}

TLogicalFormatz::TLogicalFormatz(const FormatDialogRequest& request, Prompter& prompter,
                                 QWidget* parent, const std::vector<std::string>& lists)
    : RuleDialog(request, prompter, parent, "Logical Values", "TLogicalFormatz") {
  format_ = new QComboBox(this);
  format_->setObjectName("FormatList");
  for (const auto& l : lists) format_->addItem(ToQt(l));
  layout_->addWidget(new QLabel("Format", this));
  layout_->addWidget(format_);
  auto* row = new QHBoxLayout;
  layout_->addLayout(row);
  range_ = AddChoices(row, "Range", "RangeBox", {"Random", "Sequential"},
                      {"RandomRadio", "SequentialRadio"});
  order_ = AddChoices(row, "Logical Ordering From", "OrderBox", {"Low to High", "High to Low"},
                      {"LowHighRadio", "HighLowRadio"});
  FinishLayout();
  QWidget* order_box = order_->buttons().front()->parentWidget();
  order_box->setEnabled(false);

  const FormatRule& r = request.rule;
  if (!r.format.empty()) {
    int i = format_->findText(ToQt(r.format));
    if (i < 0) {
      format_->insertItem(0, ToQt(r.format));  // a rule from elsewhere stays choosable
      i = 0;
    }
    format_->setCurrentIndex(i);
  }
  // Button 0 is Random and button 1 is Sequential, as the ids compared elsewhere assume.
  if (r.range == "Rand") range_->button(0)->setChecked(true);
  if (r.range == "Sequ") {
    range_->button(1)->setChecked(true);
    order_->button(r.order == "HL" ? 1 : 0)->setChecked(true);
    order_box->setEnabled(true);
  }
  // The order box is enabled only for Sequential, where it defaults to Low to High.
  connect(range_, &QButtonGroup::idClicked, this, [this, order_box](int id) {
    order_box->setEnabled(id == 1);
    if (id == 1 && order_->checkedId() < 0) order_->button(0)->setChecked(true);
    Refresh();
  });
  connect(order_, &QButtonGroup::idClicked, this, [this] { Refresh(); });
  connect(format_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  Refresh();
}

std::vector<std::string> TLogicalFormatz::Items() const {
  // For example, "Yes,No" gives {"Yes","No"}.
  return SplitText(FromQt(format_->currentText()), ",");
}

void TLogicalFormatz::Refresh() {
  std::string text = FromQt(format_->currentText());
  if (range_->checkedId() == 1) {
    auto items = Items();
    std::string backwards;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      backwards += (it == items.rbegin() ? "" : ",") + *it;
    // For "Yes,No", Low to High shows "Yes,No To No,Yes" and High to Low shows "No,Yes To Yes,No".
    text = order_->checkedId() == 1 ? backwards + " To " + text : text + " To " + backwards;
  }
  summary_->setText(ToQt(text));
  ok_->setEnabled(range_->checkedId() >= 0);
}

std::optional<FormatDialogResult> TLogicalFormatz::Build() {
  if (range_->checkedId() < 0) return std::nullopt;
  FormatDialogResult out = Unchanged();
  auto items = Items();
  out.rule.format = FromQt(format_->currentText());
  std::size_t width = 0;
  // The width is the longest item. For example, "Yes,No" gives "3".
  for (const auto& i : items) width = std::max(width, i.size());
  out.width = std::to_string(width);
  if (range_->checkedId() == 0) {
    out.rule.range = "Rand";  // Start, Stop and Order stay as they were
    return out;
  }
  bool high_low = order_->checkedId() == 1;
  out.rule.range = "Sequ";
  out.rule.order = high_low ? "HL" : "LH";
  // High to Low starts at the last item and stops at the first; Low to High does the reverse.
  out.rule.start = high_low ? items.back() : items.front();
  out.rule.stop = high_low ? items.front() : items.back();
  return out;
}

void RegisterCharFormatDialogs() {
  RegisterFormatDialog(TSelectTypez::Characters, DialogRunner<TCharFormatz>());
  RegisterFormatDialog(TSelectTypez::Logical, DialogRunner<TLogicalFormatz>());
  RegisterFormatDialog(TSelectTypez::Mixed, DialogRunner<TMixedFormatz>());
}

}  // namespace qz
