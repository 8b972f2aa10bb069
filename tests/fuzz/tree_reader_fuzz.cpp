// libFuzzer target: any bytes read as a tree file give nodes whose depths the window can
// build a tree from, the file text of those nodes reads back the same, and the entries,
// status texts and sorting the VariViro window works out never read outside the tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "generation/tree_file.h"
#include "generation/variviro_trees.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  qz::TreeNodes nodes = qz::ParseTree(text);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const int deepest = i == 0 ? 0 : nodes[i - 1].depth + 1;
    if (nodes[i].depth < 0 || nodes[i].depth > deepest || nodes[i].caption.empty()) std::abort();
    if (qz::SubtreeEnd(nodes, i) <= i || qz::SubtreeEnd(nodes, i) > nodes.size()) std::abort();
  }
  if (qz::ParseTree(qz::TreeText(nodes)) != nodes) std::abort();
  for (int page = 0; page < qz::kVariViroPages; ++page)
    for (int i = -1; i <= static_cast<int>(nodes.size()); ++i)
      (void)qz::EntryStatusText(qz::EntryOf(static_cast<qz::VariViroPage>(page), nodes, i));
  qz::TreeNodes sorted = nodes;
  qz::SortTree(sorted);
  if (sorted.size() != nodes.size()) std::abort();
  return 0;
}
