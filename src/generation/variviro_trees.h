#pragma once
// The four VariViro trees (Business, Country, General, People), their files and the
// commands of the Country page. The trees are read from a per-user copy in the settings
// folder first, the files shipped beside the program being the starting point; every change
// is written to the per-user copy.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "generation/tree_file.h"
#include "platform/prompter.h"
#include "profile/variviro_drop.h"

namespace qz {

class DataProfile;

inline constexpr int kVariViroPages = 4;

// "t51.dst" Business, "t54.dst" Country, "t52.dst" General, "t53.dst" People.
const char* TreeFileName(VariViroPage page);

// The entry at index with every fact a drop needs (width, mask texts, default type).
VariViroEntry EntryOf(VariViroPage page, const TreeNodes& nodes, int index);
// The status text of a clicked entry: "data size of: " + width on the Business, People and
// Country (mask name and mask) pages, "Default datatype is " + type on the General page,
// "" otherwise.
std::string EntryStatusText(const VariViroEntry& entry);

// Sorts the children of every node by caption (letter case ignored), keeping each subtree
// with its node.
void SortTree(TreeNodes& nodes);

class VariViroTrees {
 public:
  // user_folder holds the editable copies, shipped_folder the files beside the program.
  VariViroTrees(std::string user_folder, std::string shipped_folder);

  // Loads the four trees (Business, General, People, Country in that order), stopping at the
  // first that cannot be read; false with the reason in error. The Country tree is sorted.
  bool Load(std::string& error);
  // Writes one tree to the per-user copy.
  bool Save(VariViroPage page, std::string& error);

  TreeNodes& Tree(VariViroPage page) { return trees_[static_cast<int>(page)]; }
  const TreeNodes& Tree(VariViroPage page) const { return trees_[static_cast<int>(page)]; }
  std::string UserPath(VariViroPage page) const;
  std::string ShippedPath(VariViroPage page) const;

 private:
  std::string user_folder_, shipped_folder_;
  std::array<TreeNodes, kVariViroPages> trees_;
};

// The per-user folder of the tree files: the settings file's folder.
std::string VariViroUserFolder(const std::string& settings_path);

// ---- The Country page's commands ----

struct MaskDialogRequest {
  std::string title;  // "Edit Mask Format." or "Borrow (based on) Mask format."
  std::string name, mask, range;
  int assigned_width = 0;  // a database-bound row's width; 0 when none
};
struct MaskDialogResult {
  std::string name, mask, range;
};
using MaskDialogRunner = std::function<std::optional<MaskDialogResult>(const MaskDialogRequest&)>;

inline constexpr const char* kEditMaskTitle = "Edit Mask Format.";
inline constexpr const char* kBorrowMaskTitle = "Borrow (based on) Mask format.";
inline constexpr const char* kSaveTreeError = "Error saving tree data to file";

// The mask name node of a mask name (depth 2) or mask (depth 3) selection, or nullopt after
// the refusal ("Can't edit parent items", "Select the parent item first!").
std::optional<int> MaskNameNodeOf(const TreeNodes& nodes, int index, Prompter& prompter);

// "Edit": the dialog, "Overwrite existing data mask?, are you sure", the entry's texts
// replaced, every profile row holding the old mask updated, t54.dst saved. Returns whether
// the tree changed.
bool EditCountryMask(VariViroTrees& trees, int index, const MaskDialogRunner& dialog,
                     Prompter& prompter, DataProfile& profile);
// "New or Modify": a new mask name under the selection's country from the dialog's mask.
// Returns the new mask name node, or nullopt.
std::optional<int> NewCountryMask(VariViroTrees& trees, int index, const MaskDialogRunner& dialog,
                                  Prompter& prompter);
// "Insert New Country": a country with the "Default" mask "000;0;_". Returns its node.
std::optional<int> InsertCountry(VariViroTrees& trees, Prompter& prompter);
// "Delete": any node but a country (and the root), with its children.
bool DeleteCountryNode(VariViroTrees& trees, int index, Prompter& prompter);
// In-place rename of a node on any page; the tree is saved (the Country tree re-sorted).
bool RenameNode(VariViroTrees& trees, VariViroPage page, int index, const std::string& caption,
                Prompter& prompter);

// A mask changed from a profile row: the Country entry the row's Id names ("G" or "OG" and the
// index of the mask name or mask node it was dropped from) takes the new mask and range, and
// t54.dst is saved. False when the Id names no mask entry holding old_mask, or the save fails.
bool UpdateCountryEntry(VariViroTrees& trees, const std::string& row_id,
                        const std::string& old_mask, const std::string& new_mask,
                        const std::string& new_range);

}  // namespace qz
