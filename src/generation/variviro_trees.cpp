/*
 * Holds the four VariViro trees and the Country page's commands, each tree a flat list of
 * depth-and-caption nodes in which every node's descendants follow it directly. VariViroTrees
 * loads each tree from the user folder when a file is there, otherwise from the shipped folder,
 * and writes changes back only to the user folder. In the Country tree, depth 1 is a country, 2 a
 * mask name, 3 its mask and 4 an optional range. Each Country command changes the held tree,
 * re-sorts it by caption and saves it at once. The Country commands that use SaveCountry undo the
 * change when the save fails.
 */
#include "generation/variviro_trees.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "generation/general_types.h"
#include "generation/masks.h"
#include "generation/name_data.h"
#include "platform/ascii_case.h"
#include "profile/data_profile.h"

namespace qz {

namespace {

// The mask name and mask that InsertCountry gives every new country.
constexpr const char* kNewCountryMaskName = "Default";
constexpr const char* kNewCountryMask = "000;0;_";

bool InTree(const TreeNodes& nodes, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < nodes.size();
}

// A node's parent is the nearest earlier node with a smaller depth; with depths [0,1,2,3,2], index
// 4 gives 1. Returns -1 for a node with no shallower node before it.
int ParentOf(const TreeNodes& nodes, int index) {
  for (int i = index - 1; i >= 0; --i)
    if (nodes[i].depth < nodes[index].depth) return i;
  return -1;
}

// A node's first child can only be the very next node, one level deeper; a leaf or the last node
// gives -1.
int FirstChildOf(const TreeNodes& nodes, int index) {
  const std::size_t next = static_cast<std::size_t>(index) + 1;
  return next < nodes.size() && nodes[next].depth == nodes[index].depth + 1 ? static_cast<int>(next)
                                                                            : -1;
}

// Sorts the sibling subtrees in [begin, end), all at the same depth, and then each one's
// children.
void SortSiblings(TreeNodes& nodes, std::size_t begin, std::size_t end) {
  // Each subtree is copied out whole so that sorting moves a node together with its descendants;
  // stable_sort keeps captions that differ only in case in their old order.
  std::vector<TreeNodes> subtrees;
  for (std::size_t i = begin; i < end;) {
    const std::size_t j = SubtreeEnd(nodes, i);
    subtrees.emplace_back(nodes.begin() + static_cast<std::ptrdiff_t>(i),
                          nodes.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  std::stable_sort(subtrees.begin(), subtrees.end(), [](const TreeNodes& a, const TreeNodes& b) {
    return AsciiLower(a.front().caption) < AsciiLower(b.front().caption);
  });
  std::size_t at = begin;
  for (const TreeNodes& t : subtrees) {
    std::copy(t.begin(), t.end(), nodes.begin() + static_cast<std::ptrdiff_t>(at));
    // The children of the subtree just placed start one past its head and end with it, so the
    // recursion sorts them as the next level's siblings.
    if (t.size() > 1) SortSiblings(nodes, at + 1, at + t.size());
    at += t.size();
  }
}

// A country tree that cannot be written goes back to what it was before the command, so the
// window, the tree held and the file keep agreeing and a later save writes no change the user
// was told had failed.
bool SaveCountry(VariViroTrees& trees, Prompter& prompter, TreeNodes before) {
  std::string error;
  if (trees.Save(VariViroPage::Country, error)) return true;
  // The tree is restored before the failure is shown; the save's own error text is dropped, and
  // the user sees only kSaveTreeError.
  trees.Tree(VariViroPage::Country) = std::move(before);
  prompter.Fail(kSaveTreeError);
  return false;
}

// Looks only at direct children inside parent's subtree; with duplicate captions, the first one
// wins.
int FindChild(const TreeNodes& nodes, int parent, const std::string& caption) {
  const std::size_t end = SubtreeEnd(nodes, static_cast<std::size_t>(parent));
  for (std::size_t i = parent + 1; i < end; ++i)
    if (nodes[i].depth == nodes[parent].depth + 1 && nodes[i].caption == caption)
      return static_cast<int>(i);
  return -1;
}

// Puts the mask and range texts under a mask name node, making or removing the range node.
void SetMaskTexts(TreeNodes& nodes, int name_node, const std::string& mask,
                  const std::string& range) {
  int mask_node = FirstChildOf(nodes, name_node);
  if (mask_node < 0) {
    // A name without a mask node gets one right after it, so FirstChildOf finds it as the first
    // child.
    mask_node = name_node + 1;
    nodes.insert(nodes.begin() + mask_node, TreeNode{nodes[name_node].depth + 1, mask});
  }
  nodes[mask_node].caption = mask;
  const int range_node = FirstChildOf(nodes, mask_node);
  // An empty range removes the range node together with anything under it; a non-empty one
  // replaces the caption or is inserted directly after the mask.
  if (range_node >= 0 && range.empty()) {
    nodes.erase(nodes.begin() + range_node,
                nodes.begin() + static_cast<std::ptrdiff_t>(SubtreeEnd(nodes, range_node)));
  } else if (range_node >= 0) {
    nodes[range_node].caption = range;
  } else if (!range.empty()) {
    nodes.insert(nodes.begin() + mask_node + 1, TreeNode{nodes[mask_node].depth + 1, range});
  }
}

}  // namespace

const char* TreeFileName(VariViroPage page) {
  switch (page) {
    case VariViroPage::Business:
      return "t51.dst";
    case VariViroPage::General:
      return "t52.dst";
    case VariViroPage::People:
      return "t53.dst";
    case VariViroPage::Country:
      return "t54.dst";
  }
  // Reached only for a value outside the four pages.
  return "";
}

VariViroEntry EntryOf(VariViroPage page, const TreeNodes& nodes, int index) {
  VariViroEntry e;
  e.page = page;
  e.index = index;
  // An index outside the tree yields an entry with only page and index set.
  if (!InTree(nodes, index)) return e;
  e.level = nodes[index].depth;
  e.text = nodes[index].caption;
  switch (page) {
    case VariViroPage::Business:
      e.field_width = DataFieldWidth(index, 'B');
      break;
    case VariViroPage::People:
      e.field_width = DataFieldWidth(index, 'P');
      break;
    case VariViroPage::General: {
      const auto type = GeneralDefaultType(index);
      e.default_type = type ? TypeName(*type) : "";
      break;
    }
    case VariViroPage::Country: {
      int mask_node = -1;
      // A mask name (level 2) reads its mask from its first child; a selected mask (level 3) takes
      // its name from its parent. Other levels carry no mask texts.
      if (e.level == 2) {
        e.mask_name = e.text;
        mask_node = FirstChildOf(nodes, index);
      } else if (e.level == 3) {
        e.mask_name = nodes[ParentOf(nodes, index)].caption;
        mask_node = index;
      }
      if (mask_node >= 0) {
        e.mask = nodes[mask_node].caption;
        const int range_node = FirstChildOf(nodes, mask_node);
        if (range_node >= 0) e.range = nodes[range_node].caption;
        const int size = MaskDataSize(e.mask);
        // A mask whose data size is not positive reports -1, which EntryStatusText then shows as
        // "data size of: -1".
        e.mask_size = size > 0 ? size : -1;
      }
      break;
    }
  }
  return e;
}

std::string EntryStatusText(const VariViroEntry& e) {
  switch (e.page) {
    case VariViroPage::Business:
    case VariViroPage::People:
      return "data size of: " + std::to_string(e.field_width);
    case VariViroPage::Country:
      if (e.level == 2 || e.level == 3) return "data size of: " + std::to_string(e.mask_size);
      return "";
    case VariViroPage::General:
      return e.level >= 1 ? "Default datatype is " + e.default_type : "";
  }
  return "";
}

void SortTree(TreeNodes& nodes) {
  // The whole list is handled as one row of siblings, so a single root is placed and then its
  // children sorted below it.
  if (!nodes.empty()) SortSiblings(nodes, 0, nodes.size());
}

VariViroTrees::VariViroTrees(std::string user_folder, std::string shipped_folder)
    : user_folder_(std::move(user_folder)), shipped_folder_(std::move(shipped_folder)) {}

std::string VariViroTrees::UserPath(VariViroPage page) const {
  return user_folder_ + "/" + TreeFileName(page);
}

std::string VariViroTrees::ShippedPath(VariViroPage page) const {
  return shipped_folder_ + "/" + TreeFileName(page);
}

bool VariViroTrees::Load(std::string& error) {
  for (VariViroPage page : {VariViroPage::Business, VariViroPage::General, VariViroPage::People,
                            VariViroPage::Country}) {
    std::error_code ec;
    const std::string user = UserPath(page);
    // The user copy is used only when the user folder is set and the file there is a regular file;
    // an error from the check counts as no file.
    const std::string path = !user_folder_.empty() && std::filesystem::is_regular_file(user, ec)
                                 ? user
                                 : ShippedPath(page);
    std::optional<TreeNodes> nodes = ReadTreeFile(path, error);
    // Trees read before the failing one stay replaced; the later ones keep what they held.
    if (!nodes) return false;
    Tree(page) = std::move(*nodes);
  }
  // Only the Country tree is sorted on load; the other three keep their file order.
  SortTree(Tree(VariViroPage::Country));
  return true;
}

bool VariViroTrees::Save(VariViroPage page, std::string& error) {
  std::error_code ec;
  // The user folder is created on first save, so a user without copies starts from the shipped
  // files.
  std::filesystem::create_directories(user_folder_, ec);
  if (ec) {
    error = user_folder_ + ": " + ec.message();
    return false;
  }
  return WriteTreeFile(UserPath(page), Tree(page), error);
}

std::string VariViroUserFolder(const std::string& settings_path) {
  std::filesystem::path folder = std::filesystem::path(settings_path).parent_path();
  // A settings path with no folder, such as "app.ini", gives "./VariViro"; "cfg/app.ini" gives
  // "cfg/VariViro".
  if (folder.empty()) folder = ".";
  return (folder / "VariViro").string();
}

std::optional<int> MaskNameNodeOf(const TreeNodes& nodes, int index, Prompter& prompter) {
  if (!InTree(nodes, index)) return std::nullopt;
  const int depth = nodes[index].depth;
  if (depth <= 1) {
    prompter.Beep();
    prompter.Warn("Can't edit parent items");
    return std::nullopt;
  }
  if (depth >= 4) {
    prompter.Beep();
    prompter.Warn("Select the parent item first!");
    return std::nullopt;
  }
  // A mask (depth 3) maps to its mask name, a mask name to itself.
  return depth == 2 ? index : ParentOf(nodes, index);
}

bool EditCountryMask(VariViroTrees& trees, int index, const MaskDialogRunner& dialog,
                     Prompter& prompter, DataProfile& profile) {
  TreeNodes& nodes = trees.Tree(VariViroPage::Country);
  const std::optional<int> name_node = MaskNameNodeOf(nodes, index, prompter);
  if (!name_node) return false;
  const VariViroEntry entry = EntryOf(VariViroPage::Country, nodes, *name_node);
  std::optional<MaskDialogResult> result =
      dialog({kEditMaskTitle, entry.mask_name, entry.mask, entry.range, 0});
  if (!result) return false;
  if (!prompter.AskYesNo("Overwrite existing data mask?, are you sure")) return false;
  // The snapshot is taken only after the user confirms, right before the tree changes.
  TreeNodes before = nodes;
  nodes[*name_node].caption = result->name;
  SetMaskTexts(nodes, *name_node, result->mask, result->range);
  SortTree(nodes);
  if (!SaveCountry(trees, prompter, std::move(before))) return false;
  // Profile rows are changed only after the tree is saved, and they are matched by the old mask
  // captured before the edit.
  UpdateMaskRows(profile, entry.mask, result->mask, result->range);
  return true;
}

std::optional<int> NewCountryMask(VariViroTrees& trees, int index, const MaskDialogRunner& dialog,
                                  Prompter& prompter) {
  TreeNodes& nodes = trees.Tree(VariViroPage::Country);
  const std::optional<int> name_node = MaskNameNodeOf(nodes, index, prompter);
  if (!name_node) return std::nullopt;
  const VariViroEntry entry = EntryOf(VariViroPage::Country, nodes, *name_node);
  std::optional<MaskDialogResult> result =
      dialog({kBorrowMaskTitle, entry.mask_name, entry.mask, entry.range, 0});
  if (!result) return std::nullopt;
  if (!prompter.AskYesNo("A new category is required, create now?")) return std::nullopt;
  std::optional<std::string> caption = prompter.Input("New Category", "Caption?", "");
  if (!caption || caption->empty()) return std::nullopt;
  // The country's caption is kept because sorting moves nodes, and after the save the new name is
  // found again by that caption; if two countries share it, the first is searched.
  const std::string country = nodes[ParentOf(nodes, *name_node)].caption;
  const int country_node = ParentOf(nodes, *name_node);
  const auto at = nodes.begin() + static_cast<std::ptrdiff_t>(SubtreeEnd(nodes, country_node));
  TreeNodes before = nodes;
  // The new mask name goes at the end of its country's subtree with its mask and, when given, its
  // range at fixed depths 2, 3 and 4.
  TreeNodes added{{2, *caption}, {3, result->mask}};
  if (!result->range.empty()) added.push_back({4, result->range});
  nodes.insert(at, added.begin(), added.end());
  SortTree(nodes);
  if (!SaveCountry(trees, prompter, std::move(before))) return std::nullopt;
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].depth == 1 && nodes[i].caption == country)
      return FindChild(nodes, static_cast<int>(i), *caption);
  return std::nullopt;
}

std::optional<int> InsertCountry(VariViroTrees& trees, Prompter& prompter) {
  std::optional<std::string> caption = prompter.Input("New Country", "Caption?", "");
  if (!caption || caption->empty()) return std::nullopt;
  TreeNodes& nodes = trees.Tree(VariViroPage::Country);
  // The snapshot precedes the root added to an empty tree, so a failed save also takes that root
  // away.
  TreeNodes before = nodes;
  if (nodes.empty()) nodes.push_back({0, "Country"});
  const auto at = nodes.begin() + static_cast<std::ptrdiff_t>(SubtreeEnd(nodes, 0));
  const TreeNodes added{{1, *caption}, {2, kNewCountryMaskName}, {3, kNewCountryMask}};
  nodes.insert(at, added.begin(), added.end());
  SortTree(nodes);
  if (!SaveCountry(trees, prompter, std::move(before))) return std::nullopt;
  return FindChild(nodes, 0, *caption);
}

bool DeleteCountryNode(VariViroTrees& trees, int index, Prompter& prompter) {
  TreeNodes& nodes = trees.Tree(VariViroPage::Country);
  if (!InTree(nodes, index)) return false;
  // The root and the countries cannot be deleted; mask names, masks and ranges can.
  if (nodes[index].depth <= 1) {
    prompter.Beep();
    prompter.Warn("Can't delete Country item");
    return false;
  }
  if (!prompter.AskYesNo("Delete this item and any child items?")) return false;
  TreeNodes before = nodes;
  // Removing a whole subtree keeps the remaining order, so no re-sort is needed.
  nodes.erase(nodes.begin() + index,
              nodes.begin() + static_cast<std::ptrdiff_t>(SubtreeEnd(nodes, index)));
  return SaveCountry(trees, prompter, std::move(before));
}

bool RenameNode(VariViroTrees& trees, VariViroPage page, int index, const std::string& caption,
                Prompter& prompter) {
  TreeNodes& nodes = trees.Tree(page);
  // An empty caption, one with a line break, or one that starts with a tab is refused without a
  // prompt.
  if (!InTree(nodes, index) || caption.empty() || caption.find('\n') != std::string::npos ||
      caption.find('\r') != std::string::npos || caption.front() == '\t')
    return false;
  nodes[index].caption = caption;
  // Only the Country tree is kept sorted; the other pages keep their order.
  if (page == VariViroPage::Country) SortTree(nodes);
  std::string error;
  if (trees.Save(page, error)) return true;
  prompter.Fail(kSaveTreeError);
  return false;
}

bool UpdateCountryEntry(VariViroTrees& trees, const std::string& row_id,
                        const std::string& old_mask, const std::string& new_mask,
                        const std::string& new_range) {
  TreeNodes& nodes = trees.Tree(VariViroPage::Country);
  // The row's Id is "G" (or "OG" when database-bound) and the index of the node it was
  // dropped from: the mask name or the mask. Names and masks repeat across countries, so
  // they cannot tell the entries apart.
  const RowKind kind = ParseRowKind(row_id);
  // At most six digits, so the index fits an int.
  if (kind.code != 'G' || kind.number.empty() || kind.number.size() > 6) return false;
  int index = 0;
  // Digits are read up to the first non-digit: "12x" gives 12, and a number with no leading digit
  // gives 0.
  for (char c : kind.number) {
    if (c < '0' || c > '9') break;
    index = index * 10 + (c - '0');
  }
  if (!InTree(nodes, index)) return false;
  // A mask node stands for its parent; any other node must itself be a mask name at depth 2.
  const int name_node = nodes[index].depth == 3 ? ParentOf(nodes, index) : index;
  if (name_node < 0 || nodes[name_node].depth != 2) return false;
  // An Id left behind by a tree changed since the drop names another entry: refused.
  const int mask_node = FirstChildOf(nodes, name_node);
  if (mask_node < 0 || nodes[mask_node].caption != old_mask) return false;
  SetMaskTexts(nodes, name_node, new_mask, new_range);
  SortTree(nodes);
  std::string error;
  // The save's error text is dropped; callers see only false.
  return trees.Save(VariViroPage::Country, error);
}

}  // namespace qz
