/*
 * A modal plain-text editor and its two search dialogs. TSearchDialog only gathers the find text,
 * the replace text and the options, then emits FindRequested or ReplaceRequested. TTextSR turns
 * those signals into SearchText and ReplaceText calls on a snapshot of the editor's text and
 * selection, and writes the result back through Apply and SelectFound. Files come in through
 * LoadFile, which turns CRLF into LF, and go out through Save, which writes each LF as CRLF and
 * keeps a backup through SaveWithBackup. The document's modified flag drives the status panel and
 * the changes question asked before Open and on closing, so loading and saving both clear it.
 */
#include "export/forms/text_sr.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "export/backup_save.h"
#include "platform/forms/progress_window.h"
#include "platform/qt_text.h"
#include "platform/read_file.h"

namespace qz {

namespace {

// Files larger than this (64 MiB) are refused before they are read, and ReadRegularFile is given
// the same cap.
constexpr std::uintmax_t kMaxEditorBytes = 64u * 1024 * 1024;
// From this length on Replace All shows its progress and can be stopped.
constexpr std::size_t kLongText = 1024 * 1024;

// Creates a push button parented to parent and gives it an object name, so QObject::findChild can
// reach it by that name.
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// Turns the editor's LF line ends into the CRLF the files are written with, the reverse of the
// replace in LoadFile: "a\nb" becomes "a\r\nb".
std::string ToFileText(const QString& text) {
  std::string out;
  for (char c : FromQt(text)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

// replace picks the layout: only the replace dialog gets the replace box and the Replace and
// Replace All buttons, so replace_ stays null in the find dialog.
TSearchDialog::TSearchDialog(bool replace, QWidget* parent) : QDialog(parent) {
  setObjectName(replace ? "ReplaceDialog" : "FindDialog");
  setWindowTitle(replace ? "Replace" : "Find");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  find_ = new QLineEdit(this);
  find_->setObjectName("FindText");
  grid->addWidget(new QLabel("Fi&nd what:", this), 0, 0);
  grid->addWidget(find_, 0, 1);
  if (replace) {
    replace_ = new QLineEdit(this);
    replace_->setObjectName("ReplaceText");
    grid->addWidget(new QLabel("Re&place with:", this), 1, 0);
    grid->addWidget(replace_, 1, 1);
  }
  layout->addLayout(grid);
  match_case_ = new QCheckBox("Match &case", this);
  match_case_->setObjectName("MatchCase");
  whole_word_ = new QCheckBox("Match &whole word only", this);
  whole_word_->setObjectName("WholeWord");
  auto* direction = new QGroupBox("Direction", this);
  auto* dl = new QHBoxLayout(direction);
  auto* up = new QRadioButton("&Up", direction);
  up->setObjectName("Up");
  down_ = new QRadioButton("&Down", direction);
  down_->setObjectName("Down");
  dl->addWidget(up);
  dl->addWidget(down_);
  down_->setChecked(true);
  // Whole word starts checked in the find dialog and unchecked in the replace dialog; Down is the
  // starting direction in both.
  whole_word_->setChecked(!replace);
  layout->addWidget(match_case_);
  layout->addWidget(whole_word_);
  layout->addWidget(direction);
  auto* buttons = new QHBoxLayout;
  auto* find = Button("&Find Next", "FindButton", this);
  // As the default button, Find Next is pressed by Enter in either box.
  find->setDefault(true);
  buttons->addWidget(find);
  connect(find, &QPushButton::clicked, this, &TSearchDialog::FindRequested);
  if (replace) {
    auto* one = Button("&Replace", "ReplaceButton", this);
    auto* all = Button("Replace &All", "ReplaceAllButton", this);
    buttons->addWidget(one);
    buttons->addWidget(all);
    // Both buttons share one signal, and the flag tells Replace (false) from Replace All (true).
    connect(one, &QPushButton::clicked, this, [this] { Q_EMIT ReplaceRequested(false); });
    connect(all, &QPushButton::clicked, this, [this] { Q_EMIT ReplaceRequested(true); });
  }
  auto* cancel = Button("Cancel", "CancelButton", this);
  buttons->addWidget(cancel);
  // Cancel only hides the dialog, so it keeps its texts and options for the next Find or Replace.
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
  layout->addLayout(buttons);
}

std::string TSearchDialog::FindText() const {
  return FromQt(find_->text());
}
std::string TSearchDialog::ReplaceText() const {
  // The find dialog has no replace box and answers an empty string.
  return replace_ ? FromQt(replace_->text()) : std::string();
}
SearchOptions TSearchDialog::Options() const {
  // The braces fill SearchOptions in its member order: direction down, match case, whole word.
  return {down_->isChecked(), match_case_->isChecked(), whole_word_->isChecked()};
}

// Builds the menu, the editor and the status row, then the two search dialogs as children, and
// wires caret and modified changes to the status row; folder is kept only as the start folder of
// the file dialogs.
TTextSR::TTextSR(Prompter& prompter, std::string folder, QWidget* parent)
    : QDialog(parent), prompter_(prompter), folder_(std::move(folder)) {
  setObjectName("TTextSR");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu("&File");
  connect(AddAction(file, "Open", "&Open...", "Ctrl+O"), &QAction::triggered, this,
          &TTextSR::OpenCommand);
  connect(AddAction(file, "Save", "&Save", "Ctrl+S"), &QAction::triggered, this, &TTextSR::Save);
  connect(AddAction(file, "SaveAs", "Save &As...", ""), &QAction::triggered, this,
          &TTextSR::SaveAs);
  connect(AddAction(file, "Exit", "E&xit", ""), &QAction::triggered, this, &QDialog::close);
  QMenu* edit = bar->addMenu("&Edit");
  // Find and Replace each hide the other search dialog before showing their own.
  connect(AddAction(edit, "Find", "&Find...", "Ctrl+F"), &QAction::triggered, this, [this] {
    replace_dialog_->hide();
    find_dialog_->show();
  });
  connect(AddAction(edit, "FindNext", "Find &Next", "F3"), &QAction::triggered, this,
          &TTextSR::FindNext);
  connect(AddAction(edit, "Replace", "&Replace...", "Ctrl+R"), &QAction::triggered, this, [this] {
    find_dialog_->hide();
    replace_dialog_->show();
  });
  // Word Wrap starts unchecked, which matches the SetWordWrap(false) call below.
  QAction* wrap = AddAction(edit, "WordWrap", "&Word Wrap", "");
  wrap->setCheckable(true);
  connect(wrap, &QAction::toggled, this, &TTextSR::SetWordWrap);

  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName("Editor");
  editor_->setFont(QFont("Courier New"));
  SetWordWrap(false);
  layout->addWidget(editor_);
  auto* status = new QHBoxLayout;
  modified_panel_ = new QLabel(this);
  modified_panel_->setObjectName("ModifiedPanel");
  modified_panel_->setFixedWidth(100);
  caret_panel_ = new QLabel(this);
  caret_panel_->setObjectName("CaretPanel");
  caret_panel_->setFixedWidth(300);
  status->addWidget(modified_panel_);
  status->addWidget(caret_panel_);
  status->addStretch();
  layout->addLayout(status);

  find_dialog_ = new TSearchDialog(false, this);
  replace_dialog_ = new TSearchDialog(true, this);
  connect(find_dialog_, &TSearchDialog::FindRequested, this, &TTextSR::FindFromDialog);
  connect(replace_dialog_, &TSearchDialog::FindRequested, this, &TTextSR::SearchFromReplaceDialog);
  connect(replace_dialog_, &TSearchDialog::ReplaceRequested, this, &TTextSR::ReplaceFromDialog);
  // The status row follows both the caret and the document's modified flag; the direct calls at
  // the end fill it before any signal arrives.
  connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &TTextSR::UpdateStatus);
  connect(editor_, &QPlainTextEdit::modificationChanged, this, &TTextSR::UpdateStatus);
  UpdateCaption();
  UpdateStatus();
  resize(700, 500);
}

// Adds a named menu entry; an empty keys string gives it no shortcut, as for Save As and Exit.
QAction* TTextSR::AddAction(QMenu* menu, const char* name, const char* caption, const char* keys) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (*keys) a->setShortcut(QKeySequence(keys));
  return a;
}

void TTextSR::SetWordWrap(bool on) {
  // Wrapping at the widget's width leaves nothing to scroll sideways, so the horizontal bar is
  // hidden while wrap is on and shown as needed while it is off.
  editor_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TTextSR::UpdateCaption() {
  // A text with no file yet, before the first load or Save As, shows Untitled.
  const std::string name = file_.empty() ? "Untitled" : file_;
  setWindowTitle(ToQt("Search & Replace " + name));
}

void TTextSR::UpdateStatus() {
  modified_panel_->setText(editor_->document()->isModified() ? "Modified" : "");
  const QTextCursor c = editor_->textCursor();
  // Column and row count from 1, the position from 0 in the document: with the caret at the start
  // of the second line of "ab\ncd", this reads Col:1 Row:2 Pos:3.
  caret_panel_->setText(QString("Col:%1 Row:%2 Pos:%3")
                            .arg(c.positionInBlock() + 1)
                            .arg(c.blockNumber() + 1)
                            .arg(c.position()));
}

bool TTextSR::LoadFile(const std::string& path) {
  std::error_code ec;
  // A size that cannot be read sets ec, and that case goes to the Cannot open message below
  // instead of the too-large one.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxEditorBytes) {
    prompter_.Fail("File is too large to open in the editor.");
    return false;
  }
  // Read without waiting: a kernel file such as /proc/kmsg would never end.
  std::string bytes, cause;
  if (ec || !ReadRegularFile(path, kMaxEditorBytes, bytes, cause)) {
    prompter_.Fail("Cannot open " + path);
    return false;
  }
  // The wait cursor is shown only while the bytes are converted and put into the editor, and it is
  // restored before the flag and the caption change.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString text = ToQt(bytes);
  // Line ends become LF inside the editor; ToFileText puts the CR back on saving.
  text.replace("\r\n", "\n");
  editor_->setPlainText(text);
  QApplication::restoreOverrideCursor();
  // Loading does not count as a change, so leaving a freshly opened file asks nothing.
  editor_->document()->setModified(false);
  // file_ changes only after a successful load, so a refused or unreadable file leaves the
  // previous name and text in place.
  file_ = path;
  UpdateCaption();
  UpdateStatus();
  return true;
}

bool TTextSR::Save() {
  // An untitled text goes through Save As, which sets file_ and then calls back here.
  if (file_.empty()) return SaveAs();
  // SaveWithBackup answers an empty string on success and otherwise the message to show; the
  // modified flag is cleared only on success.
  const std::string error = SaveWithBackup(file_, ToFileText(editor_->toPlainText()));
  if (!error.empty()) {
    prompter_.Fail(error);
    return false;
  }
  editor_->document()->setModified(false);
  UpdateStatus();
  return true;
}

bool TTextSR::SaveAs() {
  auto chosen = prompter_.SaveFile("Save As", {{"Text files", "*.txt"}, {"All files", "*.*"}},
                                   folder_, file_);
  // A cancelled or empty choice saves nothing.
  if (!chosen || chosen->empty()) return false;
  std::string path = *chosen;
  // A name without an extension gets .txt: "notes" is saved as "notes.txt", while "notes.log"
  // stays as it is.
  if (std::filesystem::path(path).extension().empty()) path += ".txt";
  // file_ is switched before Save so that Save writes to the new path, and it is restored if
  // writing fails, so the caption and later saves keep the old name.
  const std::string before = file_;
  file_ = path;
  if (!Save()) {
    file_ = before;
    return false;
  }
  UpdateCaption();
  return true;
}

bool TTextSR::LeaveChanges() {
  // An unmodified text needs no question.
  if (!editor_->document()->isModified()) return true;
  const std::string name = file_.empty() ? "Untitled" : file_;
  const Answer answer = prompter_.Message(
      MessageKind::Confirmation,
      "The text in the " + name + " file has changed.\r\n\r\n" + "Do you want to save the changes?",
      Buttons::YesNo);
  // The question closed without an answer (Esc, its close box) keeps the editor and its text.
  if (answer == Answer::Cancel) return false;
  // No goes on without saving. Yes goes on only when Save succeeds, and a Save that passes through
  // Save As can still be cancelled, which keeps the editor open.
  return answer == Answer::No || Save();
}

void TTextSR::OpenCommand() {
  // The changes question comes before the Open dialog, so cancelling Open after answering No
  // leaves the old text loaded.
  if (!LeaveChanges()) return;
  auto chosen =
      prompter_.OpenFile("Open", {{"Text files", "*.txt"}, {"All files", "*.*"}}, folder_);
  // LoadFile reports its own failures.
  if (chosen && !chosen->empty()) LoadFile(*chosen);
}

// Every way out (Esc, the close box, File > Exit) comes here: the close box and Exit through
// QDialog::closeEvent, which keeps the window when it is still shown afterwards.
void TTextSR::reject() {
  if (LeaveChanges()) QDialog::reject();
}

// A snapshot of the whole text, with the selection given as start and length; with no selection
// the length is 0 and the start is the caret.
EditedText TTextSR::Current() const {
  const QTextCursor c = editor_->textCursor();
  const auto start = static_cast<std::size_t>(c.selectionStart());
  const auto end = static_cast<std::size_t>(c.selectionEnd());
  return {FromQt(editor_->toPlainText()), start, end - start};
}

void TTextSR::SelectFound(std::size_t start, std::size_t length) {
  QTextCursor c = editor_->textCursor();
  // Placing the anchor first and then moving with KeepAnchor selects from start to start plus
  // length; ensureCursorVisible scrolls the match into view.
  c.setPosition(static_cast<int>(start));
  c.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
  editor_->setTextCursor(c);
  editor_->ensureCursorVisible();
}

void TTextSR::Apply(const EditedText& edited, bool text_changed) {
  if (text_changed) {
    // One edit step, so that the document counts as modified and Undo takes it back.
    QTextCursor all(editor_->document());
    all.select(QTextCursor::Document);
    all.insertText(ToQt(edited.text));
  }
  // The selection is set whether or not the text changed, so the selection in edited is shown even
  // when the text is left as it was.
  SelectFound(edited.selection_start, edited.selection_length);
}

void TTextSR::FindFromDialog() {
  const std::string find = find_dialog_->FindText();
  const EditedText now = Current();
  // A match selects the found text and hands focus back to the editor; no match changes nothing
  // and shows no message, unlike Find in the replace dialog.
  if (auto at = SearchText(now, find, find_dialog_->Options())) {
    SelectFound(*at, find.size());
    editor_->setFocus();
  }
}

void TTextSR::FindNext() {
  // F3 with nothing to search for opens the find dialog instead; otherwise it always searches with
  // the find dialog's text and options, never the replace dialog's.
  if (find_dialog_->FindText().empty()) {
    find_dialog_->show();
    return;
  }
  FindFromDialog();
}

void TTextSR::SearchFromReplaceDialog() {
  const std::string find = replace_dialog_->FindText();
  if (auto at = SearchText(Current(), find, replace_dialog_->Options()))
    SelectFound(*at, find.size());
  else
    prompter_.Fail("Cannot find " + find);
}

void TTextSR::ReplaceFromDialog(bool all) {
  EditedText edited = Current();
  // The text as it was before replacing, so that Apply writes the text back, marking it modified
  // and adding an Undo step, only when ReplaceText changed something.
  const std::string before = edited.text;
  // A long text shows the progress window, whose Esc (or Cancel) stops Replace All with the
  // replacements made so far.
  TProF progress(prompter_, this);
  // Stays empty for a single Replace and for a text shorter than kLongText, so no progress window
  // is shown then.
  KeepReplacing keep_going;
  if (all && before.size() >= kLongText) {
    progress.PlaceBelow(this);
    progress.BeginRun();
    keep_going = [&progress](std::size_t done, std::size_t total) {
      // Percent done from ReplaceText's counts, with total raised to at least 1: 250000 of 1000000
      // gives 25. Pump keeps the window responsive, and Running tells ReplaceText whether to go
      // on.
      progress.SetColumnBar(static_cast<int>(done * 100 / std::max<std::size_t>(total, 1)));
      progress.Pump();
      return progress.Running();
    };
  }
  const ReplaceOutcome r =
      ReplaceText(edited, replace_dialog_->FindText(), replace_dialog_->ReplaceText(),
                  replace_dialog_->Options(), all, keep_going);
  // EndRun is called whether or not the progress run was begun.
  progress.EndRun();
  Apply(edited, edited.text != before);
  // An error is shown as a failure, any other non-empty message as information, and an empty
  // message shows nothing.
  if (r.error)
    prompter_.Fail(r.message);
  else if (!r.message.empty())
    prompter_.Inform(r.message);
}

// Runs the editor modally with no file loaded; the editor is destroyed when exec returns.
void RunTextEditor(QWidget* parent, Prompter& prompter, const std::string& folder) {
  TTextSR editor(prompter, folder, parent);
  editor.exec();
}

}  // namespace qz
