#pragma once
// The VariViro tree files (t51.dst Business, t52.dst General, t53.dst People, t54.dst
// Country): one node caption per line, the number of leading tabs being the node's depth,
// children after their parent. A node's number is its position in the file from 0.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

struct TreeNode {
  int depth = 0;
  std::string caption;
  bool operator==(const TreeNode&) const = default;
};
using TreeNodes = std::vector<TreeNode>;

// The largest tree file read; far above any tree the window edits.
inline constexpr std::size_t kMaxTreeFileBytes = 4u << 20;

// Reads the lines of a tree file's text (CR LF or LF). Blank lines are skipped, and a line
// indented more than one level below the line before it hangs one level below it, so every
// node has its parent before it.
TreeNodes ParseTree(std::string_view text);
// The file text of a tree, lines ended by CR LF.
std::string TreeText(const TreeNodes& nodes);

// Reads a tree file; nullopt with the reason in error when it is not a regular file, larger
// than kMaxTreeFileBytes or unreadable.
std::optional<TreeNodes> ReadTreeFile(const std::string& path, std::string& error);
// Writes a tree file through a FileSink, so a failed write keeps the old file and a link
// stays a link. False with the reason in error.
bool WriteTreeFile(const std::string& path, const TreeNodes& nodes, std::string& error);

// The index one past the last descendant of node i.
std::size_t SubtreeEnd(const TreeNodes& nodes, std::size_t i);

}  // namespace qz
