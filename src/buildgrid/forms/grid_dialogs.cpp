/*
 * Builds the build grid's four dialogs from Qt widgets and reads the user's choices back out of
 * them. TSortOrderForm and TTrimForm are modal forms whose getters are read after exec returns.
 * TAdvFind and TReplaceForm stay on top and write straight into a SearchFlags owned by the caller,
 * so each tick, direction or scope click changes that shared state at once. The helpers in the
 * anonymous namespace build the short list boxes and the two-button radio groups the forms share.
 * A radio click reaches the flags only through its choice's handler. Find reports through its
 * signals; Replace reports through its texts and history lists once it closes.
 */
#include "buildgrid/forms/grid_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

#include "buildgrid/replace_history.h"
#include "platform/qt_text.h"

namespace qz {

namespace {
// Caps the height at one row more than the item count plus 8 pixels, so the short fixed lists do
// not stretch: three items with 16-pixel rows give 16 * 4 + 8 = 72.
QListWidget* List(const QString& name, const QStringList& items, QWidget* parent) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  l->addItems(items);
  l->setMaximumHeight(l->sizeHintForRow(0) * (items.size() + 1) + 8);
  return l;
}
// Wraps one widget in a titled group box; the box and its layout become children of parent through
// Qt's ownership.
QGroupBox* Box(const QString& title, QWidget* inner, QWidget* parent) {
  auto* g = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(g);
  l->addWidget(inner);
  return g;
}

// One radio button of a two-way choice: its caption, object name and what choosing it does.
struct Choice {
  QString caption;
  QString name;
  // Runs only when the user clicks the button, because the group connects it to clicked, which
  // setChecked does not emit.
  std::function<void()> chosen;
};
// Holds the box and both buttons, so a caller can place the box and keep a button to read later,
// as Find's reset does with Down.
struct ChoicePair {
  QGroupBox* box;
  QRadioButton* first;
  QRadioButton* second;
};
// The search dialogs' Direction and Scope groups.
ChoicePair ChoiceGroup(QWidget* parent, const QString& title, const Choice& first,
                       const Choice& second, bool first_checked) {
  // Both buttons sit in the same box, so Qt's auto-exclusive radio buttons keep just one of them
  // checked.
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  auto add = [&](const Choice& c) {
    auto* b = new QRadioButton(c.caption, box);
    b->setObjectName(c.name);
    // parent is the connection's context object, so the handler is dropped when the dialog is
    // destroyed.
    QObject::connect(b, &QRadioButton::clicked, parent, c.chosen);
    layout->addWidget(b);
    return b;
  };
  // Checking the initial button emits no clicked, so its handler does not run: the caller must set
  // the matching flags itself, as TAdvFind does with ChooseGlobal before building its Scope group.
  ChoicePair pair{box, add(first), add(second)};
  (first_checked ? pair.first : pair.second)->setChecked(true);
  return pair;
}
}  // namespace

// The list rows are the values. Sort Order row 1 means descending, Sort As row i is SortAs value
// i, and Sort By rows 0 to 2 are cast to DateOrder. The captions in kSortAsNames and the date list
// must therefore stay in their enums' order.
TSortOrderForm::TSortOrderForm(SortAs preset, bool date_order_found, Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName("TSortOrderForm");
  setWindowTitle("Sorting");
  order_ = List("SortOrder", {"A - Z, Low - High", "Z - A, High - Low"}, this);
  order_->setCurrentRow(0);
  QStringList as;
  for (const char* n : kSortAsNames) as << n;
  sort_as_ = List("SortAs", as, this);
  sort_as_->setCurrentRow(static_cast<int>(preset));
  sort_by_ = List("SortBy", {"D/M/Y", "M/D/Y", "Y/M/D"}, this);
  // Sort By starts with no current row. Even when it is enabled, the user must pick a row before a
  // date sort is accepted. When date_order_found is false it stays disabled and no date order is
  // ever returned.
  sort_by_->setEnabled(date_order_found);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(Box("Sort Order", order_, this));
  row->addWidget(Box("Sort As", sort_as_, this));
  row->addWidget(Box("Sort By", sort_by_, this));
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("OK");
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  // OK follows whether Sort As has a current row; currentRowChanged passes -1 when that row is
  // cleared.
  ok_->setEnabled(sort_as_->currentRow() >= 0);
  connect(sort_as_, &QListWidget::currentRowChanged, this,
          [this](int r) { ok_->setEnabled(r >= 0); });
  connect(buttons, &QDialogButtonBox::accepted, this, &TSortOrderForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TSortOrderForm::reject);
  layout->addWidget(buttons);
}

// Reads the lists at call time. With no Sort As row, max clamps the row to 0. date_order stays
// empty unless Sort By is enabled and has a row.
SortChoice TSortOrderForm::Choice() const {
  SortChoice c;
  c.descending = order_->currentRow() == 1;
  c.sort_as = static_cast<SortAs>(std::max(0, sort_as_->currentRow()));
  if (sort_by_->isEnabled() && sort_by_->currentRow() >= 0)
    c.date_order = static_cast<DateOrder>(sort_by_->currentRow());
  return c;
}

// A Date or DateTime sort without a day/month order beeps, shows the question and leaves the
// dialog open. With Sort By disabled, such a choice can only be cancelled.
void TSortOrderForm::accept() {
  SortChoice c = Choice();
  if ((c.sort_as == SortAs::Date || c.sort_as == SortAs::DateTime) && !c.date_order) {
    prompter_.Beep();
    prompter_.Message(MessageKind::Confirmation, "Sort by Day or Month?", Buttons::Ok);
    return;
  }
  QDialog::accept();
}

// Nothing is trimmed here: the form only returns the width chosen, which the caller reads through
// NewWidth after exec.
TTrimForm::TTrimForm(const QString& field_name, int current_width, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TTrimForm");
  setWindowTitle("Trim Field Warning");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Possible data loss in field", this), 0, 0);
  auto* name = new QLabel(field_name, this);
  name->setObjectName("FieldName");
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  layout->addWidget(name, 0, 1);
  layout->addWidget(new QLabel("Trim field anyway?", this), 1, 0);
  auto* answers = new QHBoxLayout;
  yes_ = new QRadioButton("Yes", this);
  yes_->setObjectName("Yes");
  auto* no = new QRadioButton("No", this);
  no->setObjectName("No");
  // No is the default answer, and OK follows the Yes button's toggled signal in both directions,
  // so OK is enabled only while Yes is chosen.
  no->setChecked(true);
  answers->addWidget(yes_);
  answers->addWidget(no);
  layout->addLayout(answers, 1, 1);
  layout->addWidget(new QLabel("Current Field width is:", this), 2, 0);
  auto* current = new QLineEdit(QString::number(current_width), this);
  current->setObjectName("CurrentWidth");
  current->setReadOnly(true);
  layout->addWidget(current, 2, 1);
  layout->addWidget(new QLabel("Set Field width to:", this), 3, 0);
  width_ = new QSpinBox(this);
  width_->setObjectName("NewWidth");
  // The width can only shrink or stay the same: for a current width of 12 the spin box runs 1 to
  // 12 and starts at 12, and a width of 0 or less gives the range 1 to 1.
  width_->setRange(1, std::max(1, current_width));
  width_->setValue(std::max(1, current_width));
  layout->addWidget(width_, 3, 1);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("OK");
  ok_->setEnabled(false);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  connect(yes_, &QRadioButton::toggled, ok_, &QPushButton::setEnabled);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 4, 0, 1, 2);
}

// Meaningful after the dialog returns; the value lies between 1 and the larger of 1 and the width
// given to the constructor.
int TTrimForm::NewWidth() const {
  return width_->value();
}

// flags_ refers to the caller's SearchFlags, so every change made here outlives the dialog. It
// starts the flags searching down and global, to match the radio buttons it checks below.
TAdvFind::TAdvFind(const QString& text, SearchFlags& flags, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), flags_(flags) {
  setObjectName("TAdvFind");
  setWindowTitle("Find");
  flags_.down = true;
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Find what:", this), 0, 0);
  text_ = new QLineEdit(text, this);
  text_->setObjectName("FindText");
  layout->addWidget(text_, 0, 1, 1, 2);
  next_ = new QPushButton("Find &Next", this);
  next_->setObjectName("FindNext");
  // Find Next starts disabled; any option, direction or scope click enables it, and Reset Search
  // disables it again. As the default button it is pressed by Enter while enabled.
  next_->setEnabled(false);
  next_->setDefault(true);
  layout->addWidget(next_, 0, 3);
  auto* options = new QGroupBox(this);
  auto* ol = new QVBoxLayout(options);
  auto* match_case = new QCheckBox("&Match case", options);
  auto* whole = new QCheckBox("Match &Whole words only", options);
  auto* advanced = new QCheckBox("&Use advanced search", options);
  auto* simple = new QCheckBox("S&imple search", options);
  match_case->setObjectName("MatchCase");
  whole->setObjectName("WholeWords");
  advanced->setObjectName("Advanced");
  simple->setObjectName("Simple");
  for (auto* c : {match_case, whole, advanced, simple}) ol->addWidget(c);
  layout->addWidget(options, 1, 0, 1, 2);
  // Copies the flags onto the four boxes with their signals blocked. A Choose call can clear other
  // flags, and this makes the boxes show that at once.
  auto sync = [=, this] {
    const QSignalBlocker b1(match_case), b2(whole), b3(advanced), b4(simple);
    match_case->setChecked(flags_.exact_case);
    whole->setChecked(flags_.exact);
    advanced->setChecked(flags_.wildcards);
    simple->setChecked(flags_.contains);
  };
  sync();
  // choose is a SearchFlags member function and member the bool it governs: ticking a box calls
  // choose, unticking clears only member.
  auto option = [=, this](QCheckBox* box, auto choose, bool SearchFlags::*member) {
    connect(box, &QCheckBox::clicked, this, [=, this](bool on) {
      if (on)
        (flags_.*choose)();
      else
        flags_.*member = false;
      sync();
      next_->setEnabled(true);
    });
  };
  option(match_case, &SearchFlags::ChooseExactCase, &SearchFlags::exact_case);
  option(whole, &SearchFlags::ChooseExact, &SearchFlags::exact);
  option(advanced, &SearchFlags::ChooseWildcards, &SearchFlags::wildcards);
  option(simple, &SearchFlags::ChooseContains, &SearchFlags::contains);

  // A new direction or scope starts the search range afresh.
  auto range_changed = [this] {
    Q_EMIT RangeChanged();
    next_->setEnabled(true);
  };
  // Direction starts on Down, because first_checked is false, which matches flags_.down set above;
  // Up clears down and Down sets it.
  ChoicePair direction = ChoiceGroup(this, "Direction",
                                     {"&Up", "Up",
                                      [=, this] {
                                        flags_.down = false;
                                        range_changed();
                                      }},
                                     {"&Down", "Down",
                                      [=, this] {
                                        flags_.down = true;
                                        range_changed();
                                      }},
                                     false);
  layout->addWidget(direction.box, 1, 2);
  // Kept so that Reset Search can take the direction from the radio buttons rather than from the
  // defaults.
  QRadioButton* down = direction.second;
  // Scope's Global button starts checked without running its handler, so the flags get the same
  // choice here.
  flags_.ChooseGlobal();
  ChoicePair scope = ChoiceGroup(this, "Scope",
                                 {"&Global", "Global",
                                  [=, this] {
                                    flags_.ChooseGlobal();
                                    range_changed();
                                  }},
                                 {"&From cursor", "FromCursor",
                                  [=, this] {
                                    flags_.ChooseFromCursor();
                                    range_changed();
                                  }},
                                 true);
  layout->addWidget(scope.box, 1, 3);
  auto* reset = new QPushButton("Reset &Search", this);
  reset->setObjectName("ResetSearch");
  connect(reset, &QPushButton::clicked, this, [=, this] {
    // Defaults replace every flag except the direction, which is read back from the Down button;
    // the scope radios keep their current check.
    flags_ = SearchFlags{};
    flags_.down = down->isChecked();
    sync();
    next_->setEnabled(false);
    Q_EMIT ResetSearch();
  });
  layout->addWidget(reset, 2, 0);
  auto* close = new QPushButton("Close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(close, 2, 3);
  // Sends the text as it stands; whatever receives FindNext runs the search with the shared flags.
  connect(next_, &QPushButton::clicked, this, [this] { Q_EMIT FindNext(text_->text()); });
}

QString TAdvFind::FindText() const {
  return text_->text();
}

// Starts the shared flags forward, global and prompting, to match the Forward, Global and Prompt
// controls checked below.
TReplaceForm::TReplaceForm(const std::vector<std::string>& finds,
                           const std::vector<std::string>& replaces, const QString& heading,
                           SearchFlags& flags, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), flags_(flags) {
  setObjectName("TReplaceForm");
  setWindowTitle("Replace Text");
  flags_.down = true;
  flags_.prompt = true;
  flags_.ChooseGlobal();
  auto* layout = new QGridLayout(this);
  auto* column = new QLabel(heading, this);
  column->setObjectName("ColumnHeading");
  layout->addWidget(column, 0, 0, 1, 2);
  layout->addWidget(new QLabel("Text to find:", this), 1, 0);
  find_ = new QComboBox(this);
  find_->setObjectName("FindText");
  find_->setEditable(true);
  // An editable combo makes its first added item current, so the first history entry becomes the
  // preselected find text; the same holds for the replace list.
  for (const auto& f : finds) find_->addItem(ToQt(f));
  layout->addWidget(find_, 1, 1);
  layout->addWidget(new QLabel("Replace with", this), 2, 0);
  replace_ = new QComboBox(this);
  replace_->setObjectName("ReplaceText");
  replace_->setEditable(true);
  for (const auto& r : replaces) replace_->addItem(ToQt(r));
  layout->addWidget(replace_, 2, 1);
  find_->setMinimumWidth(220);

  auto* options = new QGroupBox(this);
  auto* ol = new QVBoxLayout(options);
  auto* match_case = new QCheckBox("&Case sensitive", options);
  auto* whole = new QCheckBox("&Whole words only", options);
  auto* wild = new QCheckBox("Wi&ld cards  *?", options);
  auto* prompt = new QCheckBox("&Prompt on replace", options);
  match_case->setObjectName("CaseSensitive");
  whole->setObjectName("WholeWords");
  wild->setObjectName("WildCards");
  prompt->setObjectName("Prompt");
  prompt->setChecked(true);
  for (auto* c : {match_case, whole, wild, prompt}) ol->addWidget(c);
  layout->addWidget(options, 3, 0, 1, 2);
  auto sync = [=, this] {
    // Prompt is not synced here; its own handler sets flags_.prompt directly.
    const QSignalBlocker b1(match_case), b2(whole), b3(wild);
    match_case->setChecked(flags_.exact_case);
    whole->setChecked(flags_.exact);
    wild->setChecked(flags_.wildcards);
  };
  sync();
  // Any change of the search makes OK and Replace All available.
  auto enable = [this] {
    // Runs only from click handlers, after the constructor has created ok_ and all_ further down,
    // so both pointers are set by then.
    ok_->setEnabled(true);
    all_->setEnabled(true);
  };
  ChoicePair direction = ChoiceGroup(this, "Direction",
                                     {"&Forward", "Forward",
                                      [=, this] {
                                        flags_.down = true;
                                        enable();
                                      }},
                                     {"&Backward", "Backward",
                                      [=, this] {
                                        flags_.down = false;
                                        enable();
                                      }},
                                     true);
  layout->addWidget(direction.box, 4, 0);
  ChoicePair scope = ChoiceGroup(this, "Scope",
                                 {"&Global", "Global",
                                  [=, this] {
                                    flags_.ChooseGlobal();
                                    enable();
                                  }},
                                 {"&From cursor", "FromCursor",
                                  [=, this] {
                                    flags_.ChooseFromCursor();
                                    enable();
                                  }},
                                 true);
  layout->addWidget(scope.box, 4, 1);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  ok_ = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok_->setObjectName("OK");
  all_ = buttons->addButton("Replace &All", QDialogButtonBox::AcceptRole);
  all_->setObjectName("ReplaceAll");
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  // Both start disabled; only a direction, scope or option click enables them.
  ok_->setEnabled(false);
  all_->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 0, 2, 5, 1);
  // Ticking an option chooses it (and clears those it excludes); unticking clears it alone.
  auto option = [=, this](QCheckBox* box, auto choose, bool SearchFlags::*member) {
    connect(box, &QCheckBox::clicked, this, [=, this](bool on) {
      if (on)
        (flags_.*choose)();
      else
        flags_.*member = false;
      sync();
      enable();
    });
  };
  option(match_case, &SearchFlags::ChooseExactCase, &SearchFlags::exact_case);
  option(whole, &SearchFlags::ChooseExact, &SearchFlags::exact);
  option(wild, &SearchFlags::ChooseWildcards, &SearchFlags::wildcards);
  // Prompt sets or clears only its own flag; the other options go through their Choose methods.
  connect(prompt, &QCheckBox::clicked, this, [=, this](bool on) {
    flags_.prompt = on;
    enable();
  });
}

// Reads the combo's edit text, which may have been typed rather than picked from the history
// items.
std::string TReplaceForm::FindText() const {
  return FromQt(find_->currentText());
}
std::string TReplaceForm::ReplaceText() const {
  return FromQt(replace_->currentText());
}

// Feeds the items to RememberText from last to first and the current text last, so the text just
// used is the last one remembered; ReplaceList does the same for the replace combo.
std::vector<std::string> TReplaceForm::FindList() const {
  std::vector<std::string> list;
  for (int i = find_->count() - 1; i >= 0; --i) RememberText(list, FromQt(find_->itemText(i)));
  RememberText(list, FindText());
  return list;
}

std::vector<std::string> TReplaceForm::ReplaceList() const {
  std::vector<std::string> list;
  for (int i = replace_->count() - 1; i >= 0; --i)
    RememberText(list, FromQt(replace_->itemText(i)));
  RememberText(list, ReplaceText());
  return list;
}

}  // namespace qz
