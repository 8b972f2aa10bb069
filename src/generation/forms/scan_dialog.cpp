/*
 * TScanForm edits a ScanFiles rule. The constructor builds the controls, fills the drive list from
 * the system facts, loads the request's rule and sets OK. The source is either the folder in path_
 * or the ticked drives, chosen by folder_form_ and echoed in the status label. Picking a folder or
 * double-clicking a non-empty path selects the folder, and ticking a drive selects the drives.
 * Control changes end in UpdateOk, which loading_ mutes while controls are filled by code. Accept
 * validates, encodes the cells into result_ and closes; the close box is ignored, so only OK and
 * Cancel end the dialog.
 */
#include "generation/forms/scan_dialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

constexpr const char* kFolderActive = "STATUS: Directory Folder is now active.";
constexpr const char* kDrivesActive = "STATUS: Drives are now active.";
constexpr const char* kBlankSpec = "Filespec is invalid, blank values not allowed!";
constexpr const char* kNoSeparator = "Multiple attributes require a separator character.";
constexpr const char* kNote =
    "The maximum number of files searched over multiple drives and directories is governed by "
    "the number of data rows that are created.  If the \"No Files\" value is less than the data "
    "rows created then the remaining rows are set to blank.";
// Ids of the spec group and the name-form group; the two groups reuse 0 and 1.
enum { kAllFiles = 0, kSelect = 1, kLongNames = 0, kShortNames = 1 };

QCheckBox* Check(const QString& caption, const char* name, QLayout* into) {
  // The box is created without a parent; adding it to a layout that sits on a widget reparents it
  // there.
  auto* c = new QCheckBox(caption);
  c->setObjectName(name);
  into->addWidget(c);
  return c;
}

void SetHint(QWidget* w, const QString& hint) {
  // The same text serves as tooltip and status tip; status tips end up in the dialog's status bar
  // through event().
  w->setToolTip(hint);
  w->setStatusTip(hint);
}

}  // namespace

TScanForm::TScanForm(const FormatDialogRequest& request, Prompter& prompter,
                     const SystemFacts& facts, QWidget* parent)
    : QDialog(parent), request_(request), prompter_(prompter), facts_(facts) {
  setObjectName("TScanForm");
  setWindowTitle("Scan System for Matching File Specs");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  BuildLayout();
  RefreshDrives();
  Load(request);
  UpdateOk();
}

void TScanForm::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  auto* folder_box = new QGroupBox("Folder Name");
  auto* folder_row = new QHBoxLayout(folder_box);
  path_ = new QLineEdit;
  path_->setObjectName("PathTo");
  path_->setReadOnly(true);
  SetHint(path_, "Directory name, double click to make active if it's not blank ");
  // The filter catches double-clicks on this read-only edit; see eventFilter.
  path_->installEventFilter(this);
  folder_row->addWidget(path_);
  auto* browse = new QPushButton("...");
  browse->setObjectName("btnPath");
  SetHint(browse, "Select folder");
  connect(browse, &QPushButton::clicked, this, &TScanForm::ChooseFolder);
  folder_row->addWidget(browse);
  grid->addWidget(folder_box, 0, 0, 1, 2);

  auto* drive_box = new QGroupBox("Drives");
  auto* drive_layout = new QVBoxLayout(drive_box);
  drive_list_ = new QListWidget;
  drive_list_->setObjectName("CheckListBox1");
  SetHint(drive_list_, "Known drives on this system, right click for more options");
  drive_list_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* refresh = new QAction("Refresh Drives", this);
  refresh->setObjectName("RefreshDrives");
  refresh->setShortcut(QKeySequence("Ctrl+R"));
  refresh->setStatusTip("Refresh known disk drives");
  // Adding the action to the list lets its Ctrl+R shortcut work without opening the context menu.
  drive_list_->addAction(refresh);
  connect(refresh, &QAction::triggered, this, &TScanForm::RefreshDrives);
  connect(drive_list_, &QWidget::customContextMenuRequested, this,
          [this, refresh](const QPoint& at) {
            QMenu menu;
            menu.addAction(refresh);
            menu.exec(drive_list_->mapToGlobal(at));
          });
  // Any user tick or untick switches the source to drives; loading_ stops RefreshDrives, Load and
  // Accept from doing so when they touch items.
  connect(drive_list_, &QListWidget::itemChanged, this, [this] {
    if (loading_) return;
    SetFolderForm(false);
  });
  drive_layout->addWidget(drive_list_);
  grid->addWidget(drive_box, 1, 0, 3, 1);

  auto* spec_box = new QGroupBox("With File Specs");
  auto* spec_layout = new QHBoxLayout(spec_box);
  specs_ = new QButtonGroup(this);
  auto* all = new QRadioButton("All Files (*.*)");
  all->setObjectName("FileSpecs_All");
  auto* select = new QRadioButton("Select");
  select->setObjectName("FileSpecs_Select");
  specs_->addButton(all, kAllFiles);
  specs_->addButton(select, kSelect);
  spec_layout->addWidget(all);
  spec_layout->addWidget(select);
  spec_ = new QLineEdit;
  spec_->setObjectName("FileSpec");
  spec_->setEnabled(false);
  spec_->setMaxLength(20);
  spec_->setValidator(new QRegularExpressionValidator(QRegularExpression("[^|/\\\\*?]*"), spec_));
  spec_->installEventFilter(this);
  spec_layout->addWidget(spec_);
  connect(specs_, &QButtonGroup::idClicked, this, &TScanForm::SpecChosen);
  connect(spec_, &QLineEdit::textChanged, this, &TScanForm::UpdateOk);
  grid->addWidget(spec_box, 1, 1);

  auto* file_box = new QGroupBox("Include File Options");
  auto* file_layout = new QHBoxLayout(file_box);
  file_options_[0] = Check("Date && &Time", "DateTime", file_layout);
  file_options_[1] = Check("&Size", "Size", file_layout);
  file_options_[2] = Check("&Attributes", "Attributes", file_layout);
  file_layout->addWidget(new QLabel("Separator"));
  separator_ = new QLineEdit("_");
  separator_->setObjectName("SepChar");
  SetHint(separator_, "File options are separated by...");
  // One character, and never the rule's own field separator.
  separator_->setMaxLength(1);
  // Empty text also passes this validator; Accept refuses an empty separator.
  separator_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[^|]?"), separator_));
  separator_->setEnabled(false);
  separator_->setMaximumWidth(40);
  file_layout->addWidget(separator_);
  grid->addWidget(file_box, 2, 1);

  auto* name_box = new QGroupBox("Filename Options");
  auto* name_layout = new QHBoxLayout(name_box);
  name_form_ = new QButtonGroup(this);
  auto* long_names = new QRadioButton("Long Filenames");
  long_names->setObjectName("LongNames");
  auto* short_names = new QRadioButton("MSDOS 8.3 Short");
  short_names->setObjectName("ShortNames");
  name_form_->addButton(long_names, kLongNames);
  name_form_->addButton(short_names, kShortNames);
  name_layout->addWidget(long_names);
  name_layout->addWidget(short_names);
  connect(name_form_, &QButtonGroup::idClicked, this, &TScanForm::UpdateOk);
  grid->addWidget(name_box, 3, 1);

  auto* other_box = new QGroupBox("Other Options");
  auto* other_layout = new QHBoxLayout(other_box);
  other_options_[0] = Check("&Upper Case", "UpperCase", other_layout);
  other_options_[1] = Check("&Include Path", "IncludePath", other_layout);
  other_options_[2] = Check("&Recurse Folders", "RecurseFolders", other_layout);
  grid->addWidget(other_box, 4, 1);
  for (QCheckBox* c : file_options_)
    connect(c, &QCheckBox::toggled, this, &TScanForm::OptionsChanged);
  for (QCheckBox* c : other_options_) connect(c, &QCheckBox::toggled, this, &TScanForm::UpdateOk);

  auto* count_row = new QHBoxLayout;
  count_row->addWidget(new QLabel("No Files"));
  no_files_ = new QSpinBox;
  no_files_->setObjectName("NoFiles");
  // Any non-negative int is allowed; 0 leaves the form incomplete in UpdateOk.
  no_files_->setRange(0, 2147483647);
  no_files_->setValue(100000);
  connect(no_files_, &QSpinBox::valueChanged, this, &TScanForm::UpdateOk);
  count_row->addWidget(no_files_);
  count_row->addStretch();
  grid->addLayout(count_row, 4, 0);

  auto* note = new QLabel(kNote);
  note->setWordWrap(true);
  layout->addWidget(note);
  status_label_ = new QLabel;
  status_label_->setObjectName("StatusLabel");
  layout->addWidget(status_label_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton("&OK");
  ok_->setObjectName("OkButton");
  ok_->setEnabled(false);
  cancel_ = new QPushButton("&Cancel");
  cancel_->setObjectName("CancelButton");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &TScanForm::Accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  status_ = new QStatusBar;
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);
}

// The list is rebuilt from ListDrives with every item unchecked, so earlier ticks are lost. Row i
// of the list and drives_[i] describe the same drive, which Load and Accept rely on. The old
// loading_ is restored so a refresh during Load stays muted.
void TScanForm::RefreshDrives() {
  const bool was = loading_;
  loading_ = true;
  drive_list_->clear();
  drives_ = ListDrives(facts_);
  for (const DriveEntry& d : drives_) {
    auto* item = new QListWidgetItem(ToQt(d.text), drive_list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  loading_ = was;
  UpdateOk();
}

void TScanForm::Load(const FormatDialogRequest& request) {
  const FormatRule& rule = request.rule;
  // With no format the defaults stay and neither radio group is checked, so the form is incomplete
  // until the user chooses.
  if (rule.format.empty()) return;
  loading_ = true;
  ScanRule scan = ReadScanRule(rule.format, rule.range);
  if (scan.folder_form) {
    // The folder is shown with a trailing "/" except for the root: "/data" appears as "/data/".
    path_->setText(ToQt(scan.folder == "/" ? scan.folder : scan.folder + "/"));
    folder_form_ = true;
    status_label_->setText(kFolderActive);
  } else {
    for (const std::string& drive : scan.drives) {
      auto it = std::find_if(drives_.begin(), drives_.end(),
                             [&](const DriveEntry& d) { return d.root == drive; });
      // A stored drive missing from the current list is reported and skipped; the remaining drives
      // are still ticked.
      if (it == drives_.end()) {
        prompter_.Warn("Drive " + drive + " not found. Try re-connecting to this drive again.");
        continue;
      }
      drive_list_->item(static_cast<int>(it - drives_.begin()))->setCheckState(Qt::Checked);
    }
    folder_form_ = false;
    status_label_->setText(kDrivesActive);
  }
  // Any mask other than "*.*" is taken as Select, with MaskExtension's result in the spec edit.
  if (scan.mask != "*.*") {
    specs_->button(kSelect)->setChecked(true);
    spec_->setEnabled(true);
    spec_->setText(ToQt(MaskExtension(scan.mask)));
  } else {
    specs_->button(kAllFiles)->setChecked(true);
  }
  // The Range by its "|" fields: name form, file options, separator, other options.
  std::vector<std::string> fields;
  std::size_t pos = 0;
  // Splits on every "|": "1|5|-|3" gives "1", "5", "-", "3"; resize pads a shorter Range with
  // empty fields and drops extra ones.
  while (true) {
    std::size_t bar = rule.range.find('|', pos);
    fields.push_back(rule.range.substr(pos, bar - pos));
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  fields.resize(4);
  // Any first field other than empty or "0" selects short names.
  name_form_->button(!fields[0].empty() && fields[0] != "0" ? kShortNames : kLongNames)
      ->setChecked(true);
  // A single digit is a bit mask read over three bits: bit 0 Date & Time, bit 1 Size, bit 2
  // Attributes; "5" ticks Date & Time and Attributes. Longer or non-digit text reads as 0, and the
  // 8 bit of "8" or "9" is ignored.
  const int file_bits =
      fields[1].size() == 1 && std::isdigit(static_cast<unsigned char>(fields[1][0]))
          ? fields[1][0] - '0'
          : 0;
  // The other options use the same encoding: bit 0 Upper Case, bit 1 Include Path, bit 2 Recurse
  // Folders.
  const int other_bits =
      fields[3].size() == 1 && std::isdigit(static_cast<unsigned char>(fields[3][0]))
          ? fields[3][0] - '0'
          : 0;
  for (int i = 0; i < 3; ++i) {
    file_options_[i]->setChecked(file_bits & (1 << i));
    other_options_[i]->setChecked(other_bits & (1 << i));
  }
  // Only the first character of the separator field is kept; an empty field leaves the edit empty.
  separator_->setText(ToQt(fields[2].substr(0, 1) == "|" ? std::string() : fields[2].substr(0, 1)));
  separator_->setEnabled(file_bits != 0);
  // The file count comes from the Stop cell; text that atoi cannot read gives 0.
  no_files_->setValue(std::atoi(rule.stop.c_str()));
  loading_ = false;
  UpdateOk();
}

void TScanForm::ChooseFolder() {
  // The chooser starts in the process's current directory; cancelling it keeps both the path and
  // the current source.
  auto folder = prompter_.ChooseFolder("Select a Folder", FromQt(QDir::currentPath()));
  if (!folder) return;
  path_->setText(ToQt(*folder));
  SetFolderForm(true);
}

void TScanForm::SetFolderForm(bool folder) {
  folder_form_ = folder;
  status_label_->setText(folder ? kFolderActive : kDrivesActive);
  UpdateOk();
}

void TScanForm::SpecChosen(int id) {
  spec_->clear();
  spec_->setEnabled(id == kSelect);
  UpdateOk();
}

void TScanForm::OptionsChanged() {
  bool any = false;
  for (QCheckBox* c : file_options_) any = any || c->isChecked();
  separator_->setEnabled(any);
  UpdateOk();
}

bool TScanForm::AnyDriveTicked() const {
  for (int i = 0; i < drive_list_->count(); ++i)
    if (drive_list_->item(i)->checkState() == Qt::Checked) return true;
  return false;
}

void TScanForm::UpdateOk() {
  if (loading_) return;
  // The source counts as given when the folder form has a path, or the drive form has at least one
  // tick.
  const bool source = folder_form_ ? !path_->text().isEmpty() : AnyDriveTicked();
  const bool select_with_ext = specs_->checkedId() == kSelect && !spec_->text().isEmpty();
  const bool complete =
      source && name_form_->checkedId() >= 0 && no_files_->value() > 0 && specs_->checkedId() >= 0;
  // OK is enabled when the form is complete, or when Select has text and a source is set. Example:
  // folder form with a path, Long Filenames, 500 files and All Files is complete; Select with
  // "txt" and a ticked drive enables OK even with no name form chosen.
  ok_->setEnabled(complete || (select_with_ext && (folder_form_ || AnyDriveTicked())));
}

bool TScanForm::eventFilter(QObject* watched, QEvent* event) {
  // A double-click on an empty path does nothing; with text, the folder becomes the source again.
  if (watched == path_ && event->type() == QEvent::MouseButtonDblClick && !path_->text().isEmpty())
    SetFolderForm(true);
  // Leaving an enabled, empty Select spec beeps, takes focus back and shows the refusal, unless
  // the dialog is hidden or focus moves to a button that decides for itself. The event is still
  // passed on.
  if (watched == spec_ && event->type() == QEvent::FocusOut && spec_->isEnabled() &&
      specs_->checkedId() == kSelect && spec_->text().isEmpty() && isVisible() &&
      !LeavingForAButtonThatDecides()) {
    prompter_.Beep();
    spec_->setFocus();
    prompter_.Fail(kBlankSpec);
  }
  return QDialog::eventFilter(watched, event);
}

// OK refuses a blank spec itself, Cancel drops it and All Files needs none: asking on the way
// to one of them would show the same box twice or keep Cancel from working.
bool TScanForm::LeavingForAButtonThatDecides() const {
  const QWidget* next = QApplication::focusWidget();
  // With no widget focused nothing is excused, so the blank spec is refused.
  return next && (next == ok_ || next == cancel_ || next == specs_->button(kAllFiles));
}

bool TScanForm::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // Status tips from the children and the action are shown in this dialog's own status bar;
    // returning true stops them there.
    status_->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QDialog::event(event);
}

void TScanForm::closeEvent(QCloseEvent* event) {
  // Only OK and Cancel close the window.
  event->ignore();
}

void TScanForm::Accept() {
  // The same blank-spec refusal as on focus-out, for OK reached without leaving the edit.
  if (specs_->checkedId() == kSelect && spec_->text().isEmpty()) {
    prompter_.Beep();
    spec_->setFocus();
    prompter_.Fail(kBlankSpec);
    return;
  }
  if (separator_->text().isEmpty()) {
    prompter_.Beep();
    separator_->setFocus();
    prompter_.Fail(kNoSeparator);
    return;
  }
  // Select with "txt" gives "*.txt", and All Files gives "*.*".
  std::string mask = "*.";
  mask += specs_->checkedId() == kSelect ? FromQt(spec_->text()) : std::string("*");
  std::string format;
  if (folder_form_) {
    std::string folder = FromQt(path_->text());
    format = ScanFolderFormat(folder, mask);
  } else {
    std::vector<std::string> roots;
    for (int i = 0; i < drive_list_->count(); ++i)
      if (drive_list_->item(i)->checkState() == Qt::Checked) roots.push_back(drives_[i].root);
    format = ScanDriveFormat(roots, mask);
  }
  int file_bits = 0, other_bits = 0;
  for (int i = 0; i < 3; ++i) {
    if (file_options_[i]->isChecked()) file_bits |= 1 << i;
    if (other_options_[i]->isChecked()) other_bits |= 1 << i;
  }
  // The separator's first character is safe to take because an empty separator was refused above.
  const std::string range = ScanRangeText(name_form_->checkedId() == kShortNames, file_bits,
                                          FromQt(separator_->text())[0], other_bits);
  // The cells written are the format, the encoded Range, Start "1", Stop as the file count, and
  // the row's own Order; the width becomes "255".
  FormatRule rule{format, range, std::string(1, '1'), std::to_string(no_files_->value()),
                  request_.rule.order};
  result_ = FormatDialogResult{std::move(rule), std::string("255"), std::nullopt};
  // The list is cleared with loading_ raised so no item handler reacts while the dialog closes.
  loading_ = true;
  drive_list_->clear();
  loading_ = false;
  accept();
}

void RegisterScanFormatDialog() {
  // The prompter and host facts live on the runner's stack for the whole modal exec; once the form
  // exists the prompter is reparented to it so its boxes sit over the dialog.
  RegisterFormatDialog(
      TSelectTypez::ScanFiles,
      [](QWidget* parent, const FormatDialogRequest& request) -> std::optional<FormatDialogResult> {
        QtPrompter prompter(parent);
        HostSystemFacts facts;
        TScanForm form(request, prompter, facts, parent);
        prompter.SetParent(&form);
        if (form.exec() != QDialog::Accepted) return std::nullopt;
        return form.Result();
      });
}

}  // namespace qz
