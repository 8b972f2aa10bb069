/*
 * Declares the radix and Roman rule dialogs. The three range dialogs override Refresh and Build
 * from RangeOrderDialog, while the Bits dialog derives from RuleDialog and has its own Refresh.
 */
#pragma once
// "Hexdecimal" (THexFormatz), "Binary Numbers" (TBinaryFormatz), "Bits 0 - 1" (TBitFormatz)
// and "Roman Numerals" (TRoman).
#include "generation/forms/rule_dialog.h"

namespace qz {

// Hex bounds are stored as hex text, with a fixed width of 8.
class THexFormatz : public RangeOrderDialog {
 public:
  THexFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;
  void Refresh() override;
};

// Random rules keep a fixed full range; the Sequential width follows the binary length of the
// larger bound.
class TBinaryFormatz : public RangeOrderDialog {
 public:
  TBinaryFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;
  void Refresh() override;
};

// Random or sequential single bits, with a width of 1 in both cases.
class TBitFormatz : public RuleDialog {
 public:
  TBitFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;

 private:
  void Refresh();
  QButtonGroup* range_;
  QButtonGroup* start_with_;
};

class TRoman : public RangeOrderDialog {
 public:
  TRoman(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;
  void Refresh() override;
};

// Registers the dialogs of the eight rendering types.
void RegisterRadixFormatDialogs();

}  // namespace qz
