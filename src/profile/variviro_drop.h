#pragma once
// Dropping a VariViro entry onto the profile: the entry becomes a People, Business, Masks or
// ordinary row (or binds its data to a database-bound row). Asks through the Prompter; a
// refused or cancelled drop leaves the profile exactly as it was.
#include <functional>
#include <optional>
#include <string>

#include "platform/prompter.h"
#include "profile/data_profile.h"

namespace qz {

// The VariViro pages in their order.
enum class VariViroPage : int { Business = 0, Country = 1, General = 2, People = 3 };

// One dragged tree entry with the facts the drop needs, worked out by the tree's owner.
struct VariViroEntry {
  VariViroPage page = VariViroPage::General;
  int index = 0;  // absolute index in its page's tree (the root is 0)
  int level = 0;  // depth of the node (the root is 0)
  std::string text;
  int field_width = -1;  // Business and People: the field's width
  // Country: the mask name, the mask and its range text, and the mask's data size (-1 when
  // it cannot be worked out).
  std::string mask_name, mask, range;
  int mask_size = -1;
  std::string default_type;  // General: the entry's default type name ("" when none)
};

// Where the entry goes when the target row is in use.
enum class InsertChoice { RowAtEnd, OverwriteRow };
// Asks where to put the entry; nullopt on Cancel.
using InsertChooser = std::function<std::optional<InsertChoice>()>;

struct DropOptions {
  bool connection_open = false;  // a database connection is open
  bool mismatch = false;         // the MisMatch setting: ask when a width is too small
};

struct DropOutcome {
  int row = 0;                // the data row that took the entry; 0 when nothing changed
  bool width_marked = false;  // the too-small width was accepted: mark the Width cell red
};

inline constexpr const char* kDropWhileConnected =
    "Cant accept drag & drop action when connected to a database\r\nand Automation is not "
    "creating the data profile.\r\n\r\nTip: Drag and drop when Automation has created a data "
    "profile.";
inline constexpr const char* kUnusableSelection = "Cant't use this selection.";

// Drops the entry on data row target_row (0: below the last row). The profile is marked
// modified when the drop went through.
DropOutcome DropVariViroEntry(DataProfile& profile, const VariViroEntry& entry, int target_row,
                              Prompter& prompter, const DropOptions& options,
                              const InsertChooser& choose_insert);

// Edit of a country mask: every Masks row whose Format is old_mask takes the new mask and
// range text. Returns the number of rows changed (the profile is marked modified when any).
int UpdateMaskRows(DataProfile& profile, const std::string& old_mask, const std::string& new_mask,
                   const std::string& new_range);

}  // namespace qz
