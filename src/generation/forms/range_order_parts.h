#pragma once
// Controls the "Integers" and "Numbers" dialogs share: Random or Sequential with the
// ordering of sequences, the red negative Start and the OK/Cancel row.
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QObject;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qz {

QRadioButton* NamedRadio(const char* caption, const char* name, QWidget* parent);
// Unchecks every button of an exclusive group.
void ClearChoice(QButtonGroup* group);
// "Low to High" ("OrderLowHigh") and "High to Low" ("OrderHighLow") in the exclusive group
// box "OrderGroup", disabled until Sequential is chosen.
QGroupBox* MakeOrderGroup(QWidget* dialog, const char* caption, QButtonGroup** orders,
                          QRadioButton** low_high, QRadioButton** high_low);
// Random empties and disables the ordering; Sequential enables it, Low to High when none
// is chosen yet.
void ShowRangeChoice(bool random, QGroupBox* order_box, QButtonGroup* orders,
                     QRadioButton* low_high);
// Runs chosen whenever one of buttons becomes checked.
void WhenChecked(QObject* context, std::initializer_list<QRadioButton*> buttons,
                 const std::function<void()>& chosen);
// Shows edit's text red while negative, in the application's text colour otherwise.
void MarkNegative(QWidget* edit, bool negative);
// OK ("OkButton", the default button) and Cancel ("CancelButton", rejects dialog) pushed to
// the right of a row; the caller connects OK.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton** ok);

}  // namespace qz
