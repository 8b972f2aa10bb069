/*
 * Registers the Format handler for Masks rows. It runs the mask dialog on the row's mask and asks
 * for confirmation. It then tries to update the matching Country entry and reloads that page, and
 * returns a rule holding only the new mask and range.
 */
#include "generation/forms/mask_format_dialog.h"

#include "generation/forms/format_dialog_registry.h"
#include "generation/forms/mask_dialog.h"
#include "generation/forms/variviro_window.h"
#include "generation/masks.h"
#include "platform/prompter.h"

namespace qz {

void RegisterMaskFormatDialog(TTreeForm* form, Prompter& prompter) {
  RegisterFormatDialog(
      TSelectTypez::Masks,
      [form, &prompter](QWidget* parent,
                        const FormatDialogRequest& r) -> std::optional<FormatDialogResult> {
        // Only ids starting with 'O' carry an assigned width; a non-numeric width reads as 0,
        // which means no limit.
        const bool bound = !r.id.empty() && r.id[0] == 'O';
        int assigned = 0;
        if (bound) assigned = std::atoi(r.width.c_str());
        const std::string old_mask = r.rule.format;
        MaskDialogRequest request{kEditMaskTitle, r.name, old_mask, MaskRangeOfRule(r.rule),
                                  assigned > 0 ? assigned : 0};
        std::optional<MaskDialogResult> result = RunMaskDialog(parent, request, prompter);
        if (!result) return std::nullopt;
        // Declining here returns nullopt, so nothing is written even though the dialog was
        // accepted.
        if (!prompter.AskYesNo("Update " + old_mask + " with " + result->mask + "?, are you sure"))
          return std::nullopt;
        // A null form or a failed update only reports the failure; the new rule is still returned
        // below.
        if (form && UpdateCountryEntry(form->Trees(), r.id, old_mask, result->mask, result->range))
          form->Reload(VariViroPage::Country);
        else
          prompter.Fail("Error updating mask data");
        // The range lives in Range, where the generator reads it; Start and Stop are emptied so
        // a range once kept there cannot outlive this edit.
        FormatDialogResult out;
        out.rule = {result->mask, result->range, "", "", ""};
        // A bound row keeps its own width string; otherwise the width becomes the mask's data
        // size.
        out.width = bound ? r.width : std::to_string(MaskDataSize(result->mask));
        return out;
      });
}

}  // namespace qz
