// The profile grid as the drop target of VariViro entries.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>

#include "app/forms/main_window.h"
#include "app/forms/profile_grid_model.h"
#include "generation/forms/variviro_window.h"
#include "profile/data_profile.h"
#include "profile/forms/insert_row_dialog.h"
#include "settings/settings.h"

namespace qz {

// Drag enter and move are accepted only when the mime data carries kVariViroMimeType; returning
// false lets the event go on unhandled. A drop whose data yields no entry is left unaccepted.
bool TVKV2::HandleEntryDrag(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!drag->mimeData()->hasFormat(kVariViroMimeType)) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      std::optional<VariViroEntry> entry = EntryFromMimeData(drop->mimeData());
      if (!entry) return false;
      drop->acceptProposedAction();
      // A drop outside any cell gives an invalid index, and data row 0 is passed instead of a real
      // row.
      const QModelIndex at = grid_->indexAt(drop->position().toPoint());
      DropEntry(*entry, at.isValid() ? model_->DataRowOf(at.row()) : 0);
      return true;
    }
    default:
      return false;
  }
}

// Uses insert_chooser_ when it is set, otherwise the insert-row dialog. AfterEdit runs whatever
// the outcome. An outcome row of 0 ends there; otherwise Width may be marked, the Name mark is
// cleared and that row's Name cell becomes current.
void TVKV2::DropEntry(const VariViroEntry& entry, int data_row) {
  InsertChooser choose = insert_chooser_;
  if (!choose) choose = [this] { return RunInsertRowDialog(this); };
  const DropOutcome outcome = DropVariViroEntry(profile_, entry, data_row, *prompter_,
                                                {connection_open_, TheSettings().mismatch}, choose);
  AfterEdit();
  if (outcome.row == 0) return;
  if (outcome.width_marked) model_->SetMarked(outcome.row, Col::Width, true);
  model_->SetMarked(outcome.row, Col::Name, false);
  // DisplayPositionOf and Col count from 1 while model rows and columns count from 0, hence both
  // minus 1.
  grid_->setCurrentIndex(
      model_->index(profile_.DisplayPositionOf(outcome.row) - 1, static_cast<int>(Col::Name) - 1));
}

}  // namespace qz
