/*
 * Builds the controls the date and time dialogs share and registers those dialogs with the format
 * dialog registry. MakePatternList and SelectPattern fill and position a pick-only pattern list.
 * MakeRadio and MakeOkCancel give their widgets object names so they can be found by name.
 * RegisterDateFormatDialogs maps four select types to RunDateDialog instantiations.
 */
#include "generation/forms/date_dialog_parts.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include "generation/forms/date_format_dialog.h"
#include "generation/forms/datetime_format_dialog.h"
#include "generation/forms/iso_date_dialog.h"
#include "generation/forms/time_format_dialog.h"
#include "platform/qt_text.h"

namespace qz {

QComboBox* MakePatternList(QWidget* parent, const std::vector<std::string>& patterns) {
  auto* list = new QComboBox(parent);
  list->setObjectName("FormatList");
  list->setEditable(false);  // pick-only
  for (const auto& p : patterns) list->addItem(ToQt(p));
  list->setCurrentIndex(0);
  list->setMinimumContentsLength(22);
  return list;
}

// The match is exact and case-sensitive. A stored pattern the list lacks is inserted at index 0
// rather than dropped, so Format() still returns it.
void SelectPattern(QComboBox* list, const std::string& pattern) {
  int i = list->findText(ToQt(pattern), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i < 0) {
    list->insertItem(0, ToQt(pattern));
    i = 0;
  }
  list->setCurrentIndex(i);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QRadioButton(caption, parent);
  b->setObjectName(name);
  return b;
}

// The Ok button is taken from the box after it is created and handed back through ok, so the
// caller can enable or disable it.
QDialogButtonBox* MakeOkCancel(QDialog* dialog, QPushButton** ok) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  *ok = box->button(QDialogButtonBox::Ok);
  (*ok)->setObjectName("OKButton");
  box->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

void RegisterDateFormatDialogs() {
  RegisterFormatDialog(TSelectTypez::Dates, RunDateDialog<TDateFormatz>);
  RegisterFormatDialog(TSelectTypez::DateTimes, RunDateDialog<TDateTimeFormatz>);
  RegisterFormatDialog(TSelectTypez::Times, RunDateDialog<TTimeFormatz>);
  RegisterFormatDialog(TSelectTypez::ISODates, RunDateDialog<TISOForm>);
}

}  // namespace qz
