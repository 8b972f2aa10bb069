// The main window's file and editing commands.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <filesystem>

#include "app/forms/main_window.h"
#include "app/forms/memory_window.h"
#include "app/forms/profile_grid_model.h"
#include "export/export_report.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/not_available.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "profile/forms/merge_window.h"
#include "profile/profile_editing.h"
#include "profile/profile_file.h"
#include "settings/format_set.h"
#include "textobjects/forms/text_object_form.h"
#include "textobjects/text_object_load.h"

namespace qz {

namespace {
// The Open and Save As dialogs use the first filter list normally and the second in automation
// mode; the extension added by Save As follows the same choice.
const std::vector<FileFilter> kProfileFilters = {{"VK-Data Files", "*.qzd"}};
const std::vector<FileFilter> kAutomationFilters = {{"VK-Automation Object File", "*.qzo"}};

// The hourglass for the span of a file command.
class BusyCursor {
 public:
  // The cursor is restored in the destructor, so it comes back whether the scope ends normally, by
  // an early return or by an exception from the reader or writer.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// Every editing command ends here after a change: the grid model re-reads the profile, then the
// enable states are recomputed against the new rows.
void TVKV2::AfterEdit() {
  model_->Reload();
  UpdateCommandStates();
}

// Each action captures its own copy of the path, so rebuilding or reordering the recent list later
// never changes which file an existing entry loads.
void TVKV2::RefreshRecentMenu() {
  reopen_menu_->clear();
  for (const std::string& path : recent_.Paths()) {
    QAction* a = reopen_menu_->addAction(PathToQt(path));
    connect(a, &QAction::triggered, this, [this, path] { LoadProfile(path, LoadOrigin::Reopen); });
  }
  reopen_menu_->setEnabled(!recent_.Paths().empty());
}

// The save question comes first; if the user cancels it, nothing is loaded and false is returned.
bool TVKV2::LoadProfile(std::string path, LoadOrigin origin) {
  const bool was_modified = profile_.Modified();
  bool saved = false;
  // The lambda records whether the user saved during the question, so a failed load can restore
  // the right modified state.
  auto save = [this, &saved] { return saved = SaveProfile(); };
  if (!AskSaveModified(profile_, *prompter_, save)) return false;
  bool ok = false;
  {
    BusyCursor busy;
    std::string error, cause;
    // Whatever the reader meets (a folder, a device, no memory), the window keeps running.
    try {
      ok = LoadProfileFile(path, profile_, &error, &cause);
    } catch (const std::exception& e) {
      ok = false;
      cause = e.what();
      error = kProfileReadError;
    }
    if (!ok) {
      model_->Reload();
      // One failure, one box: the message and below it the failure's own text.
      prompter_->Fail(cause.empty() ? error : error + "\r\n\r\n" + cause);
    }
  }
  if (ok) ReportedProfileFile() = path;  // the report's "DP: " line
  if (!ok) {
    // The profile stayed as it was; so does its unsaved state.
    profile_.SetModified(was_modified && !saved);
    UpdateCommandStates();
    return false;
  }
  // Marks belong to the previous rows, so they are cleared before the grid re-reads the new ones.
  model_->ClearMarks();
  model_->Reload();
  SetTextObjectFolder(std::filesystem::path(path).parent_path().string());
  recent_.Add(path);
  // The list is written back only when a settings store has been wired; without one it lives only
  // in memory.
  if (settings_) recent_.Save(*settings_);
  RefreshRecentMenu();
  SetFileTitle(PathToQt(FileTitle(path)));
  loaded_ = true;
  // Only an Open of a file with rows arms Check all: a Drop or Reopen of a five-row file, or an
  // Open of an empty one, leaves it false.
  check_all_after_open_ = origin == LoadOrigin::Open && profile_.RowCount() > 0;
  // The caption, the recent list and the save path all name the file the profile came from,
  // however it was loaded: Save never writes one file's rows over another.
  open_path_ = path;
  save_path_ = path;
  UpdateCommandStates();
  if (origin == LoadOrigin::Open && profile_.RowCount() > 0) make_count_->setFocus();
  return true;
}

void TVKV2::SetAutomationMode(bool on, const std::string& automation_folder) {
  automation_mode_ = on;
  automation_folder_ = automation_folder;
}

void TVKV2::OpenProfile() {
  auto path = automation_mode_ ? prompter_->OpenFile("Open", kAutomationFilters, automation_folder_)
                               : prompter_->OpenFile("Open", kProfileFilters, profiles_folder_);
  if (path) LoadProfile(*path, LoadOrigin::Open);
}

// Folder creation may throw and is reported in one message box; a failed write falls back to the
// generic save message when the writer gave no text.
bool TVKV2::WriteProfile(const std::string& path) {
  try {
    EnsureFolder(path, *prompter_);
  } catch (const std::exception& e) {
    prompter_->Fail(e.what());
    return false;
  }
  std::string error;
  bool ok;
  {
    BusyCursor busy;
    ok = SaveProfileFile(path, profile_, &error);
  }
  if (!ok) {
    prompter_->Fail(error.empty() ? kProfileSaveError : error);
    return false;
  }
  SetFileTitle(PathToQt(FileTitle(path)));
  recent_.Add(path);
  if (settings_) recent_.Save(*settings_);
  RefreshRecentMenu();
  profile_.SetModified(false);
  UpdateCommandStates();
  // Emitted last, so listeners see the cleared modified flag, the new caption and the updated
  // recent list.
  Q_EMIT ProfileSaved(PathToQt(path));
  return true;
}

bool TVKV2::SaveProfile() {
  // The completeness check runs only while a connection is open and a check is wired; when it
  // refuses, no dialog and no write happen.
  if (connection_open_ && save_check_ && !save_check_()) return false;
  // A profile never loaded or saved has no path yet, so Save becomes Save As.
  if (save_path_.empty()) return SaveProfileAs();
  return WriteProfile(save_path_);
}

bool TVKV2::SaveProfileAs() {
  // The dialog proposes the title of the current file, or an empty name for a new profile.
  std::string name = save_path_.empty() ? std::string() : FileTitle(save_path_);
  auto path = automation_mode_
                  ? prompter_->SaveFile("Save As", kAutomationFilters, automation_folder_, name)
                  : prompter_->SaveFile("Save As", kProfileFilters, profiles_folder_, name);
  if (!path) return false;
  std::string chosen = *path;
  // The dot is searched only after the last separator: "C:\v1.2\run" gets ".qzd", "run.txt" is
  // kept. With no separator, npos + 1 wraps to 0 and the whole name is searched.
  if (chosen.find('.', chosen.find_last_of("/\\") + 1) == std::string::npos) {
    chosen += automation_mode_ ? ".qzo" : ".qzd";
    // The dialog confirmed the name without its extension; confirm the real one.
    std::error_code ec;
    if (std::filesystem::exists(chosen, ec) &&
        !prompter_->AskYesNo(chosen + " already exists.\r\nDo you want to replace it?"))
      return false;
  }
  // The path is taken before the write, so a later Save goes to this file.
  save_path_ = chosen;
  return WriteProfile(chosen);
}

void TVKV2::ShowEmptyState() {
  {
    // The blocker keeps the reset to zero from reaching the spin box's value-changed listeners.
    QSignalBlocker block(make_count_);
    make_count_->setValue(0);
  }
  save_path_.clear();
  open_path_.clear();
  loaded_ = false;
  check_all_after_open_ = false;
  SetFileTitle({});
  panels_[1]->clear();
  UpdateCommandStates();
}

void TVKV2::NewProfile(bool user_started) {
  // An empty profile makes New do nothing, not even reset the caption or paths; user_started false
  // skips the save question.
  if (profile_.RowCount() == 0) return;
  if (user_started && !AskSaveModified(profile_, *prompter_, [this] { return SaveProfile(); }))
    return;
  profile_.Clear();
  profile_.SetModified(false);
  model_->ClearMarks();
  model_->Reload();
  ShowEmptyState();
}

void TVKV2::AddRow(bool from_toolbar) {
  // Cleared even when the add is refused, since the attempt alone ends the Open-armed Check all.
  check_all_after_open_ = false;
  EditState state{connection_open_, from_toolbar};
  int row = AddProfileRow(profile_, *prompter_, state);
  // A zero row number means no row was added; only the command states are refreshed.
  if (row == 0) {
    UpdateCommandStates();
    return;
  }
  model_->Reload();
  // Display positions and columns are one-based, model indexes zero-based: a row shown third is
  // model row 2.
  QModelIndex name =
      model_->index(profile_.DisplayPositionOf(row) - 1, static_cast<int>(Col::Name) - 1);
  grid_->setCurrentIndex(name);
  grid_->edit(name);
  UpdateCommandStates();
}

void TVKV2::DeleteCurrentRow(bool from_toolbar) {
  int row = CurrentDataRow();
  // The toolbar delete is refused with a beep while a connection is open, before it is even
  // checked that a row is current.
  if (from_toolbar && connection_open_) {
    prompter_->Beep();
    return;
  }
  // Row 0 means no data row is current.
  if (row == 0) return;
  if (DeleteProfileRow(profile_, row, *prompter_, {connection_open_, from_toolbar})) {
    check_all_after_open_ = false;
    AfterEdit();
  }
}

void TVKV2::DuplicateCurrentRow() {
  int row = CurrentDataRow();
  if (row == 0) return;
  // Only a positive row number from the duplication means rows changed, so only then is the grid
  // refreshed.
  if (DuplicateProfileRow(profile_, row, *prompter_, {connection_open_, false}) > 0) AfterEdit();
}

void TVKV2::ResetWidthOfCurrentRow() {
  int row = CurrentDataRow();
  if (row == 0) return;
  ResetDefaultWidth(profile_, row, *prompter_, name_width_);
  AfterEdit();
}

void TVKV2::UndoObjectsOfCurrentRow() {
  int row = CurrentDataRow();
  if (row == 0) return;
  if (UndoObjects(profile_, row, *prompter_)) AfterEdit();
}

void TVKV2::CheckAllRows() {
  profile_.CheckAll();
  // The ticks are kept by a save, so closing must offer the save question.
  profile_.SetModified(true);
  AfterEdit();
}

void TVKV2::ToggleLock() {
  // Unlocking asks first; locking never does. The check and the text follow the model, so a
  // declined question leaves the grid locked and the entry reading "&Unlock ProfileGrid".
  if (!model_->Unlocked()) {
    if (prompter_->AskYesNo(
            "Unlock Profilegrid is recommended for experienced users only, are you sure?"))
      model_->SetUnlocked(true);
  } else {
    model_->SetUnlocked(false);
  }
  lock_action_->setChecked(model_->Unlocked());
  lock_action_->setText(model_->Unlocked() ? "&Lock ProfileGrid" : "&Unlock ProfileGrid");
}

void TVKV2::OpenMergeWindow() {
  if (connection_open_) return;
  // Not offered while a connection is open; the window deletes itself on close and refreshes the
  // grid after each merged row.
  auto* merge =
      new TMergeForm(profile_, *prompter_, profiles_folder_, ActiveFormatSet().name, this);
  merge->setAttribute(Qt::WA_DeleteOnClose);
  connect(merge, &TMergeForm::RowMerged, this, [this](int) { AfterEdit(); });
  merge->show();
}

void TVKV2::ApplyTypeChoice(int data_row, const std::string& type) {
  // The old type is read before it is overwritten, so ChangeRowType can compare the previous and
  // the new type.
  std::string previous = profile_.Text(Col::Type, data_row);
  profile_.SetCell(Col::Type, data_row, type);
  ChangeRowType(profile_, data_row, previous, *prompter_);
  AfterEdit();
}

void TVKV2::OpenFormatDialog(int data_row) {
  if (data_row < 1 || data_row > profile_.RowCount()) return;
  auto plan = PlanFormatDialog(profile_, data_row, *prompter_, {connection_open_, false});
  if (!plan) return;
  if (plan->type == TSelectTypez::TextObject) {
    // The text object window writes the rows of the whole object.
    if (RunTextObjectWindow(this, profile_, data_row, plan->source_row, plan->column_size,
                            connection_open_, *prompter_)) {
      model_->SetMarked(data_row, Col::Format, false);
      AfterEdit();
    }
    return;
  }
  const FormatDialogRunner* runner = FindFormatDialog(plan->type);
  if (!runner) {
    prompter_->Inform(
        NotAvailableMessage(std::string("The ") + TypeName(plan->type) + " format dialog"));
    return;
  }
  // The rule fields come from the plan's source row, while id and name always come from the row
  // being edited; the two rows may differ.
  const int src = plan->source_row;
  FormatDialogRequest request;
  request.type = plan->type;
  request.data_row = data_row;
  request.id = profile_.Text(Col::Id, data_row);
  request.name = profile_.Text(Col::Name, data_row);
  request.rule = {profile_.Text(Col::Format, src), profile_.Text(Col::Range, src),
                  profile_.Text(Col::Start, src), profile_.Text(Col::Stop, src),
                  profile_.Text(Col::Order, src)};
  // A positive column size from the plan wins over the row's own Width text.
  request.width = plan->column_size > 0 ? std::to_string(plan->column_size)
                                        : profile_.Text(Col::Width, data_row);
  std::optional<FormatDialogResult> result = (*runner)(this, request);
  if (!result) return;
  const FormatRule& r = result->rule;
  ApplyFormatResult(profile_, data_row, plan->type, {r.format, r.range, r.start, r.stop, r.order},
                    result->width, result->id);
  model_->SetMarked(data_row, Col::Format, false);
  model_->SetMarked(data_row, Col::Width, false);
  AfterEdit();
}

void TVKV2::OpenWidthDialog(int data_row) {
  if (data_row < 1 || data_row > profile_.RowCount()) return;
  const std::string type = profile_.Text(Col::Type, data_row);
  // A type that refuses a width beeps and explains why instead of opening the dialog.
  if (auto refusal = WidthRefusal(type)) {
    prompter_->Beep();
    prompter_->Inform(*refusal);
    return;
  }
  auto width = width_dialog_(this, profile_.Text(Col::Name, data_row),
                             WidthDialogStart(profile_.Text(Col::Width, data_row)));
  if (!width) return;
  profile_.SetCell(Col::Width, data_row, std::to_string(*width));
  model_->SetMarked(data_row, Col::Width, false);
  // The width is kept by a save, so the profile counts as modified.
  profile_.SetModified(true);
  AfterEdit();
}

void TVKV2::HandleDroppedFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // Only the first dropped file is considered; the rest are ignored.
  const std::string& path = paths.front();
  if (!IsProfileDropPath(path)) {
    prompter_->Beep();
    prompter_->Fail(UnrecognizedFileMessage(path));
    return;
  }
  LoadProfile(path, LoadOrigin::Drop);
}

void TVKV2::HandleCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return;
  // The joined arguments form a single path, so a profile path the shell split at blanks is loaded
  // as one file.
  LoadProfile(JoinCommandLine(args), LoadOrigin::CommandLine);
}

void TVKV2::ShowDataObjects() {
  if (!database_present_) return;
  // A profile that already has rows triggers a warning first; declining it stops everything,
  // including the signal.
  if (profile_.RowCount() > 0) {
    prompter_->Beep();
    if (!prompter_->AskYesNo(
            "The current data profile may require changes before you can create a valid "
            "DataObject profile!\r\n\r\nContinue anyway?"))
      return;
  }
  // The tool window may be absent; the request signal is emitted either way.
  if (data_objects_) data_objects_->show();
  Q_EMIT DatabaseRequested();
  UpdateCommandStates();
}

void TVKV2::ShowMemoryWindow() {
  // The memory window is modal and lives only for the span of exec().
  TMemoryForm memory(this);
  memory.exec();
}

}  // namespace qz
