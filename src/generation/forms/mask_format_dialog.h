#pragma once
// The Format button of a Masks row: the mask dialog on the row's mask, then the question
// whether the Country entry is updated too.
namespace qz {

class Prompter;
class TTreeForm;

// Registers the Masks format dialog; form (may be null) holds the Country tree to update.
void RegisterMaskFormatDialog(TTreeForm* form, Prompter& prompter);

}  // namespace qz
